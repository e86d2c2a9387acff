/*
 * Gives a button without a window its state, colours, mouse handling and painting inside a host
 * window. The host passes mouse messages in: a press takes the pressed state and the host's
 * capture, and a release inside sends NM_CLICK to the target, whose answer decides whether a check
 * or radio button changes. A state change draws at once on the host. Drawing first gathers state,
 * colours, image and text into a T_ButtonFace and then hands it to the painter. The menu button
 * differs in that its arrow clicks on the press, not on the release.
 */
#include "controls/custom/WndRectButton.h"

#include <memory>
#include <set>

#include "platform/gui/ClientDC.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/GdiPlus.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/Wnd.h"
#include "controls/custom/WindowlessButtonRules.h"

// Construction -----------------------------------------------------------------------------------

CWndRectButton::CWndRectButton(CRectButtonWndInterface* pHost) : m_pHost(pHost)
{
  Init(nullptr, 0, CString(), nullptr, nullptr, nullptr, nullptr, CString());
  // The host is told during construction: for a derived button the derived part does not exist
  // yet, so virtual calls made from there reach this class.
  if (m_pHost) m_pHost->OnButtonCreated(this);
}

CWndRectButton::CWndRectButton(CRectButtonWndInterface* pHost, CWnd* pTarget, WORD nID, const CString& strText,
                               const CString& strTip)
    : m_pHost(pHost)
{
  Init(pTarget, nID, strText, nullptr, nullptr, nullptr, nullptr, strTip);
  if (m_pHost) m_pHost->OnButtonCreated(this);
}

CWndRectButton::CWndRectButton(CRectButtonWndInterface* pHost, CWnd* pTarget, WORD nID, Gdiplus::Image* pNormal,
                               Gdiplus::Image* pPressed, Gdiplus::Image* pFocus, Gdiplus::Image* pDisabled,
                               const CString& strTip)
    : m_pHost(pHost)
{
  Init(pTarget, nID, CString(), pNormal, pPressed, pFocus, pDisabled, strTip);
  if (m_pHost) m_pHost->OnButtonCreated(this);
}

CWndRectButton::CWndRectButton(CRectButtonWndInterface* pHost, CWnd* pTarget, WORD nID, const CString& strText,
                               Gdiplus::Image* pNormal, Gdiplus::Image* pPressed, Gdiplus::Image* pFocus,
                               Gdiplus::Image* pDisabled, const CString& strTip)
    : m_pHost(pHost)
{
  Init(pTarget, nID, strText, pNormal, pPressed, pFocus, pDisabled, strTip);
  if (m_pHost) m_pHost->OnButtonCreated(this);
}

CWndRectButton::CWndRectButton(CRectButtonWndInterface* pHost, CWnd* pTarget, WORD nID, wchar_t chGlyph,
                               const CString& strTip)
    : m_pHost(pHost)
{
  Init(pTarget, nID, CString(chGlyph, 1), nullptr, nullptr, nullptr, nullptr, strTip);
  // Has to follow Init, which clears the flag.
  m_bGlyph = TRUE;
}

CWndRectButton::~CWndRectButton()
{
  // The group holds bare pointers that unchecking calls through, so the button must leave it
  // before it goes; the group therefore has to outlive its buttons.
  if (m_pGroup) RemoveFromGroup(m_pGroup, this);
  // One image may serve several states: each is deleted once.
  std::set<Gdiplus::Image*> images{m_pImgNormal, m_pImgPressed, m_pImgFocus, m_pImgDisabled};
  // The button owns its images, so one image must not be given to two buttons. Null entries in the
  // set are harmless to delete.
  for (Gdiplus::Image* image : images) delete image;
}

void CWndRectButton::Init(CWnd* pTarget, WORD nID, const CString& strText, Gdiplus::Image* pNormal,
                          Gdiplus::Image* pPressed, Gdiplus::Image* pFocus, Gdiplus::Image* pDisabled,
                          const CString& strTip)
{
  m_pTarget = pTarget;
  m_nID = nID;
  m_strText = strText;
  m_strTip = strTip;
  m_pImgNormal = pNormal;
  m_pImgPressed = pPressed;
  m_pImgFocus = pFocus;
  m_pImgDisabled = pDisabled;
  // While the rectangle is empty, Redraw returns at once, so setting up the colours below draws
  // nothing.
  m_rect.SetRectEmpty();
  m_nState = ERBS_Normal;
  m_nKind = ERBK_Push;
  m_pGroup = nullptr;
  m_bChecked = FALSE;
  m_bGlyph = FALSE;
  m_nSpare = -1;
  m_nDrawStyle = 0;
  m_bClickFirst = FALSE;
  m_bInButtonUp = FALSE;

  buttonrules::CreateButtonFont(m_font);
  buttonrules::MakeDefaultColors(
      [this](int part, int index, COLORREF clr, const wchar_t* base) { ApplyStateColorKeys(part, index, clr, base); },
      [this](int part, int state, int index, COLORREF clr) { SetColor(part, state, index, clr, CString()); });
}

// Settings ---------------------------------------------------------------------------------------

void CWndRectButton::SetRect(const CRect& rect, BOOL bRedraw)
{
  m_rect = rect;
  m_rect.NormalizeRect();
  // A side above 2000 pixels empties the rectangle: the button is then neither drawn nor hit,
  // since an empty rectangle contains no point.
  if (m_rect.Width() > 2000 || m_rect.Height() > 2000) m_rect.SetRectEmpty();
  if (bRedraw) Redraw();
}

BOOL CWndRectButton::SetText(const CString& strText)
{
  if (m_strText == strText) return FALSE;
  m_strText = strText;
  Redraw();
  return TRUE;
}

void CWndRectButton::SetFont(CFont* pFont)
{
  LOGFONT lf = {};
  // Only the description is copied into a font of the button's own, so the caller may delete its
  // font afterwards. Null or an unreadable font leaves the old one in place.
  if (!pFont || !pFont->GetLogFont(&lf)) return;
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
}

void CWndRectButton::SetImages(Gdiplus::Image* pNormal, Gdiplus::Image* pPressed, Gdiplus::Image* pFocus,
                               Gdiplus::Image* pDisabled)
{
  m_pImgNormal = pNormal;
  m_pImgPressed = pPressed;
  m_pImgFocus = pFocus;
  m_pImgDisabled = pDisabled;
}

void CWndRectButton::GetImages(Gdiplus::Image** ppNormal, Gdiplus::Image** ppPressed, Gdiplus::Image** ppFocus,
                               Gdiplus::Image** ppDisabled) const
{
  // The pointers handed out still belong to the button, which deletes them; an output the caller
  // does not want may be null.
  if (ppNormal) *ppNormal = m_pImgNormal;
  if (ppPressed) *ppPressed = m_pImgPressed;
  if (ppFocus) *ppFocus = m_pImgFocus;
  if (ppDisabled) *ppDisabled = m_pImgDisabled;
}

// State ------------------------------------------------------------------------------------------

BOOL CWndRectButton::HoldsCapture() const { return m_pHost && m_pHost->GetCapturedButton() == this; }

BOOL CWndRectButton::IsCheckedLook() const
{
  // A check mark left over from another kind does not show on a push button, and a disabled button
  // hides it without losing it.
  return m_nState != ERBS_Disable && (m_nKind == ERBK_Radio || m_nKind == ERBK_Check) && m_bChecked;
}

void CWndRectButton::Redraw()
{
  CWnd* host = m_pHost ? m_pHost->GetHostWnd() : nullptr;
  // Draws straight to the host's client area without waiting for a paint message. Before the host
  // has a window there is nothing to draw on, and the first paint shows the current state.
  if (m_rect.IsRectEmpty() || !host || !host->GetSafeHwnd()) return;
  CClientDC dc(host);
  Draw(&dc);
}

void CWndRectButton::RedrawWithFrame()
{
  Redraw();
  CWnd* host = m_pHost ? m_pHost->GetHostWnd() : nullptr;
  if (host && host->GetSafeHwnd() && !m_rect.IsRectEmpty()) {
    CRect rc = m_rect;
    // The host also repaints 2 pixels around the button, before this call returns: (10, 10, 50,
    // 30) becomes (8, 8, 52, 32).
    rc.InflateRect(2, 2);
    host->RedrawWindow(&rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

void CWndRectButton::SetState(int nState, BOOL bForce)
{
  // A pressed button does not fall back to the focus look unless forced. An unchanged state is not
  // redrawn.
  if (m_nState == ERBS_PressSelected && nState == ERBS_Focus && !bForce) return;
  if (m_nState == nState) return;
  m_nState = nState;
  RedrawWithFrame();
}

void CWndRectButton::SetKind(int nKind, CMapPtrToWord* pGroup)
{
  // Leaves the old group even when the new kind is radio again, so a button is never left in two
  // groups by this call.
  if (m_nKind == ERBK_Radio && m_pGroup) {
    RemoveFromGroup(m_pGroup, this);
    m_pGroup = nullptr;
  }
  m_nKind = nKind;
  if (nKind == ERBK_Radio && pGroup) {
    m_pGroup = pGroup;
    // The newcomer joins unchecked, so a member that is already checked keeps its mark.
    SetCheck(FALSE);
    AddToGroup(pGroup, this);
  }
}

void CWndRectButton::SetCheck(BOOL bCheck)
{
  if (m_nKind != ERBK_Radio && m_nKind != ERBK_Check) return;
  // Reduced to TRUE or FALSE, so that a value such as 2 does not count as a change from TRUE.
  bCheck = bCheck ? TRUE : FALSE;
  if (m_bChecked != bCheck) {
    m_bChecked = bCheck;
    RedrawWithFrame();
  }
  // Runs even when this button was checked already, which repairs a group with two marks. The
  // calls do not recurse further, because the others are set to FALSE and stop before this step.
  if (m_nKind == ERBK_Radio && m_bChecked && m_pGroup) UncheckOthers(m_pGroup, this);
}

void CWndRectButton::EnableButton(BOOL bEnable)
{
  // A press in progress loses the capture first, even when the enabled state stays the same.
  if (HoldsCapture()) m_pHost->ReleaseCapturedButton(this);
  // Enabling an enabled button changes nothing, so a focus or pressed look is not reset to normal.
  if (bEnable && !IsEnabled())
    SetState(ERBS_Normal);
  else if (!bEnable && IsEnabled())
    SetState(ERBS_Disable);
}

// Colours ----------------------------------------------------------------------------------------

BOOL CWndRectButton::GetColor(int nPart, int nState, int nIndex, COLORREF& clr)
{
  // Looks for the exact key, then the normal state with the same index, then the normal state with
  // index 0. For the text part, pressed, index 1, these are 0x20201, 0x20001 and 0x20000.
  const DWORD fallback = MakeColorKey(nPart, ERBS_Normal, 0);
  if (!buttonrules::FindColor(m_colors, {MakeColorKey(nPart, nState, nIndex), MakeColorKey(nPart, ERBS_Normal, nIndex), fallback},
                              clr))
    clr = m_colors[fallback].clrColor;  // made black, without a name
  return TRUE;
}

COLORREF CWndRectButton::GetColor(int nPart, int nState, int nIndex)
{
  COLORREF clr = 0;
  GetColor(nPart, nState, nIndex, clr);
  return clr;
}

void CWndRectButton::SetColor(int nPart, int nState, int nIndex, COLORREF clr, const CString& strName, BOOL bRedraw)
{
  // A redraw follows only when an existing entry changed its colour and belongs to the state now
  // shown; a newly made entry does not redraw.
  if (buttonrules::StoreColor(m_colors, MakeColorKey(nPart, nState, nIndex), clr, strName, this) && bRedraw &&
      nState == m_nState)
    Redraw();
}

void CWndRectButton::ApplyStateColorKeys(int nPart, int nIndex, COLORREF clr, const CString& strBaseName,
                                         BOOL bRedraw)
{
  const CString base =
      strBaseName.IsEmpty() ? ButtonColorDefaultName(MakeColorKey(nPart, ERBS_Normal, nIndex)) : strBaseName;
  // Relies on the states being consecutive numbers, normal first and disabled last. Each entry is
  // named after the base name and its state.
  for (int state = ERBS_Normal; state <= ERBS_Disable; ++state)
    SetColor(nPart, state, nIndex, clr, base + ButtonStateName(state), bRedraw);
}

void CWndRectButton::CopyColors(const CRectButtonColorMap& colors, BOOL bRedraw)
{
  if (buttonrules::TakeColors(m_colors, colors) && bRedraw) Redraw();
}

// Radio groups -----------------------------------------------------------------------------------

void CWndRectButton::AddToGroup(CMapPtrToWord* pGroup, CWndRectButton* pButton)
{
  buttonrules::AddToGroup(pGroup, pButton);
}

void CWndRectButton::RemoveFromGroup(CMapPtrToWord* pGroup, CWndRectButton* pButton)
{
  buttonrules::RemoveFromGroup(pGroup, pButton);
}

void CWndRectButton::UncheckOthers(CMapPtrToWord* pGroup, CWndRectButton* pButton)
{
  // Null must stop here: UncheckGroup takes a null exception to mean that the whole group is
  // unchecked.
  if (pButton) buttonrules::UncheckGroup(pGroup, pButton);
}

void CWndRectButton::UncheckAll(CMapPtrToWord* pGroup) { buttonrules::UncheckGroup<CWndRectButton>(pGroup, nullptr); }

// Mouse and clicks -------------------------------------------------------------------------------

void CWndRectButton::OnMouseMove(UINT, int x, int y)
{
  if (!IsEnabled()) return;
  // A pressed button stays pressed while it holds the capture: the user may come back before releasing.
  buttonrules::MoveRule(this, m_rect.PtInRect(CPoint(x, y)) != FALSE, HoldsCapture() || m_bInButtonUp);
}

void CWndRectButton::OnLButtonDown(UINT, int x, int y)
{
  // Takes the press only inside the rectangle; the pressed state set next is what lets the release
  // count as a click.
  if (!IsEnabled() || !m_rect.PtInRect(CPoint(x, y))) return;
  SetState(ERBS_PressSelected);
  if (m_pHost) m_pHost->SetCapturedButton(this);
}

void CWndRectButton::OnLButtonUp(UINT, int x, int y)
{
  // Given back before the click, so the command runs without the mouse captured, and also for a
  // button disabled in the meantime.
  if (m_pHost) m_pHost->ReleaseCapturedButton(this);
  if (!IsEnabled()) return;
  // The capture is already gone, so this flag keeps a click-first button pressed if moves outside
  // it arrive while the command runs. The command must not delete the button, because the flag is
  // cleared on it afterwards.
  m_bInButtonUp = TRUE;
  buttonrules::ReleaseRule(this, m_rect.PtInRect(CPoint(x, y)) != FALSE, m_nKind == ERBK_Radio && m_bChecked,
                           m_bClickFirst || m_nKind == ERBK_Check, [&] { OnClick(x, y); });
  m_bInButtonUp = FALSE;
}

// Neither the state nor the rectangle matters here: the host has already picked the button, and
// SendNotify drops the message for a disabled one.
LRESULT CWndRectButton::OnRButtonUp(UINT, int, int) { return SendNotify(NM_RCLICK, 0); }

LRESULT CWndRectButton::OnClick(int x, int y)
{
  if (!m_rect.PtInRect(CPoint(x, y))) return 0;
  // The check mark is passed as it was before the notification. If the target itself checks an
  // unchecked check button and answers non-zero, the toggle sets it to checked again and does not
  // undo it.
  return buttonrules::ClickRule(this, m_nKind, m_bChecked, [this] { return SendNotify(NM_CLICK, 0); });
}

LRESULT CWndRectButton::SendNotify(int nCode, int iParam)
{
  // Without a live target the answer is 0, so a check button does not toggle either.
  if (!m_pTarget || !::IsWindow(m_pTarget->GetSafeHwnd()) || !IsEnabled()) return 0;
  CWnd* host = m_pHost ? m_pHost->GetHostWnd() : nullptr;
  T_RectButtonNotify nm;
  nm.hdr.hwndFrom = host ? host->GetSafeHwnd() : nullptr;
  nm.hdr.idFrom = host && host->GetSafeHwnd() ? (UINT_PTR)host->GetDlgCtrlID() : 0;
  nm.hdr.code = (UINT)nCode;
  nm.wButtonID = m_nID;
  nm.pButton = this;
  nm.iParam = iParam;
  // Sent, not posted: the structure lives on this stack, and the target may read it only while it
  // handles the message.
  return m_pTarget->SendMessage(WM_NOTIFY, (WPARAM)nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Sizes ------------------------------------------------------------------------------------------

CSize CWndRectButton::MeasureText(CDC* pDC, const CString& strText)
{
  // Holds a DC made here until the function ends; a DC passed in stays the caller's.
  std::unique_ptr<CClientDC> own;
  if (!pDC) {
    CWnd* host = m_pHost ? m_pHost->GetHostWnd() : nullptr;
    if (!host || !host->GetSafeHwnd()) return CSize(0, 0);
    own = std::make_unique<CClientDC>(host);
    pDC = own.get();
  }
  CFont* old = pDC->SelectObject(&m_font);
  const CSize size = pDC->GetTextExtent(strText);
  // The old font goes back before the DC is released or returned, so m_font can be deleted later
  // without still being selected.
  pDC->SelectObject(old);
  return size;
}

CSize CWndRectButton::GetPreferredSize(CDC* pDC)
{
  // An empty text still needs a line height, so a sample is measured and only its height kept. A
  // text of 30 x 12 gives 30 x 16, an empty one 4 x 16.
  CSize size = MeasureText(pDC, m_strText.IsEmpty() ? CString(L"高度测试") : m_strText);
  size.cy += 4;
  if (m_strText.IsEmpty()) size.cx = 4;
  if (m_nKind == ERBK_Separator) size.cx = 2;
  return size;
}

CSize CWndRectButton::GetContentSize(CDC* pDC, BOOL* pbHasImage)
{
  if (pbHasImage) *pbHasImage = FALSE;
  if (m_pImgNormal) {
    if (pbHasImage) *pbHasImage = TRUE;
    // An image decides the size alone, whatever the text or kind: 16 x 16 gives 18 x 20 because of
    // the least height, 32 x 32 gives 34 x 34.
    return CSize((int)m_pImgNormal->GetWidth() + 2, std::max<int>((int)m_pImgNormal->GetHeight() + 2, 20));
  }
  if (m_nKind == ERBK_Separator) return CSize(2, MeasureText(pDC, L"测试H").cy + 6);
  CSize size = MeasureText(pDC, m_strText);
  // A text of 30 x 12 gives 44 x 18.
  return CSize(size.cx + 14, size.cy + 6);
}

// Painting ---------------------------------------------------------------------------------------

Gdiplus::Image* CWndRectButton::ImageForState() const
{
  // A state without its own image uses the normal one, which may be null too.
  if (m_nState == ERBS_Disable && m_pImgDisabled) return m_pImgDisabled;
  if (m_nState == ERBS_PressSelected && m_pImgPressed) return m_pImgPressed;
  if (m_nState == ERBS_Focus && m_pImgFocus) return m_pImgFocus;
  return m_pImgNormal;
}

T_ButtonFace CWndRectButton::MakeFace()
{
  T_ButtonFace face;
  const BOOL checked = IsCheckedLook();
  const BOOL pressed = checked || m_nState == ERBS_PressSelected;
  // A checked button borrows the pressed colours, though its real state may be normal or focus.
  const int state = checked ? ERBS_PressSelected : m_nState;
  face.rect = m_rect;
  face.nDrawStyle = m_nDrawStyle == 1 ? 1 : 0;
  face.bSeparator = m_nKind == ERBK_Separator;
  face.bPressedLook = pressed;
  face.bRaisedLook = m_nState == ERBS_Focus && !checked;
  face.clrEdge = GetColor(ERBC_Background, state, 0);
  face.clrMiddle = GetColor(ERBC_Background, state, 1);
  face.clrBorder = GetColor(ERBC_Border, state, 0);
  face.clrText = GetColor(ERBC_Text, state, 0);
  Gdiplus::Image* image = ImageForState();
  // The rounded look shows a checked button with its pressed image, or with none.
  if (checked && face.nDrawStyle == 0) image = m_pImgPressed;
  face.pImage = image;
  // Greying and shifting stand in for missing images: a disabled button is greyed only without a
  // disabled image, a pressed one shifted only without a pressed image.
  face.bGreyImage = m_nState == ERBS_Disable && !m_pImgDisabled;
  face.bShiftImage = pressed && !m_pImgPressed;
  face.strText = m_strText;
  face.bGlyph = m_bGlyph;
  // The face points at the button's font and image, so it must not outlive the button.
  face.pFont = &m_font;
  return face;
}

void CWndRectButton::Draw(CDC* pDC) { PaintButtonFace(pDC, MakeFace()); }

// CWndRectMenuButton -----------------------------------------------------------------------------

CWndRectMenuButton::CWndRectMenuButton(CRectButtonWndInterface* pHost, CWnd* pTarget, WORD nID,
                                       const CString& strText, const CString& strTip, BOOL bSplit)
    : CWndRectButton(pHost, pTarget, nID, strText, strTip), m_bSplit(bSplit)
{
  // Index 1 of the text part is the arrow's colour. The base constructor has filled the table by
  // now, so this adds entries for all four states.
  ApplyStateColorKeys(ERBC_Text, 1, RGB(127, 127, 127), L"文字右侧");
}

CWndRectMenuButton::~CWndRectMenuButton() = default;

CRect CWndRectMenuButton::GetArrowRect() const
{
  CRect rc = m_rect;
  // With an arrow 16 wide, a button from 100 to 160 has its arrow from 144 to 160. A button no
  // wider than the arrow is all arrow.
  if (rc.Width() > m_nArrowWidth) rc.left = rc.right - m_nArrowWidth;
  return rc;
}

LRESULT CWndRectMenuButton::OnClick(int x, int y)
{
  if (!m_rect.PtInRect(CPoint(x, y))) return 0;
  // Kept for OnMouseMove, which must know whether the current press began on the arrow.
  m_ptLastClick = CPoint(x, y);
  m_bArrowClicked = FALSE;
  if (!GetArrowRect().PtInRect(CPoint(x, y))) return CWndRectButton::OnClick(x, y);
  // The target shows its drop-down menu while it handles this notification.
  m_bArrowClicked = TRUE;
  // The 1 tells the target that the arrow was clicked; the text part sends 0. This path skips the
  // check and radio rules.
  return SendNotify(NM_CLICK, 1);
}

CSize CWndRectMenuButton::GetPreferredSize(CDC* pDC)
{
  CSize size = CWndRectButton::GetPreferredSize(pDC);
  // A text 30 wide with an arrow of 16 needs 47.
  if (size.cx > 0) size.cx += m_nArrowWidth + 1;
  return size;
}

void CWndRectMenuButton::Draw(CDC* pDC)
{
  T_ButtonFace face = MakeFace();
  // The drop-down look follows the state alone.
  face.clrEdge = GetColor(ERBC_Background, m_nState, 0);
  face.clrMiddle = GetColor(ERBC_Background, m_nState, 1);
  face.clrBorder = GetColor(ERBC_Border, m_nState, 0);
  face.clrText = GetColor(ERBC_Text, m_nState, 0);
  // Replaces the choice MakeFace made for a checked button.
  face.pImage = ImageForState();
  PaintMenuButtonFace(pDC, face, GetColor(ERBC_Text, m_nState, 1), m_nArrowWidth, m_nState == ERBS_Focus);
}

void CWndRectMenuButton::OnLButtonDown(UINT nFlags, int x, int y)
{
  const CPoint pt(x, y);
  // The arrow takes no capture: the whole click is over when this handler returns. Elsewhere only
  // a split button reacts to the press.
  if (IsEnabled() && GetArrowRect().PtInRect(pt)) {
    // The drop-down runs inside OnClick, between the pressed and the normal look. Only for an enabled
    // button: a disabled one would come out of it in the normal state, enabled.
    SetState(ERBS_PressSelected);
    OnClick(x, y);
    SetState(ERBS_Normal);
  } else if (m_bSplit) {
    CWndRectButton::OnLButtonDown(nFlags, x, y);
  }
}

void CWndRectMenuButton::OnLButtonUp(UINT nFlags, int x, int y)
{
  m_ptLastClick = CPoint(x, y);
  // A release over the arrow does nothing, since the press there already sent the click.
  if (!GetArrowRect().PtInRect(m_ptLastClick) && m_bSplit) CWndRectButton::OnLButtonUp(nFlags, x, y);
}

void CWndRectMenuButton::OnMouseMove(UINT nFlags, int x, int y)
{
  const CPoint pt(x, y);
  const bool outsideArrow = !GetArrowRect().PtInRect(pt);
  // The base rule applies off the button, or on the text part of a split one, but not while a
  // press on the arrow is still running. So the button stays pressed when the mouse moves away
  // from an open drop-down; in the remaining cases an unpressed button takes the focus look.
  const bool baseHandles = outsideArrow && (!m_rect.PtInRect(pt) || m_bSplit) &&
                           (!GetArrowRect().PtInRect(m_ptLastClick) || m_nState != ERBS_PressSelected);
  if (baseHandles)
    CWndRectButton::OnMouseMove(nFlags, x, y);
  else if (m_nState != ERBS_PressSelected)
    SetState(ERBS_Focus);
}

#include "controls/toolbar/TBWndButton.h"

#include <algorithm>
#include <cstdlib>

#include "controls/custom/WindowlessButtonRules.h"
#include "controls/toolbar/TBWndBase.h"
#include "platform/gui/Brush.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/GdiPlus.h"
#include "platform/gui/Pen.h"
#include "platform/gui/SystemInfo.h"


// Construction -----------------------------------------------------------------------------------

CTBWndButton::CTBWndButton(CTBWndBase* pOwner) : m_pOwner(pOwner)
{
  Init(nullptr, 0, CString(), nullptr, nullptr, nullptr, nullptr, CString());
  if (m_pOwner) m_pOwner->OnButtonCreated(this);
}

CTBWndButton::CTBWndButton(CTBWndBase* pOwner, CWnd* pNotifyWnd, WORD nID, const CString& strCaption,
                           const CString& strTip)
    : m_pOwner(pOwner)
{
  Init(pNotifyWnd, nID, strCaption, nullptr, nullptr, nullptr, nullptr, strTip);
  if (m_pOwner) m_pOwner->OnButtonCreated(this);
}

CTBWndButton::CTBWndButton(CTBWndBase* pOwner, CWnd* pNotifyWnd, WORD nID, Gdiplus::Image* pNormal,
                           Gdiplus::Image* pPressed, Gdiplus::Image* pHover, Gdiplus::Image* pDisabled,
                           const CString& strTip)
    : m_pOwner(pOwner)
{
  Init(pNotifyWnd, nID, CString(), pNormal, pPressed, pHover, pDisabled, strTip);
  if (m_pOwner) m_pOwner->OnButtonCreated(this);
}

CTBWndButton::CTBWndButton(CTBWndBase* pOwner, CWnd* pNotifyWnd, WORD nID, const CString& strCaption,
                           Gdiplus::Image* pNormal, Gdiplus::Image* pPressed, Gdiplus::Image* pHover,
                           Gdiplus::Image* pDisabled, const CString& strTip)
    : m_pOwner(pOwner)
{
  Init(pNotifyWnd, nID, strCaption, pNormal, pPressed, pHover, pDisabled, strTip);
  if (m_pOwner) m_pOwner->OnButtonCreated(this);
}

CTBWndButton::CTBWndButton(CTBWndBase* pOwner, CWnd* pNotifyWnd, WORD nID, wchar_t chGlyph, const CString& strTip)
    : m_pOwner(pOwner)
{
  Init(pNotifyWnd, nID, CString(chGlyph, 1), nullptr, nullptr, nullptr, nullptr, strTip);
  m_bGlyph = TRUE;
}

CTBWndButton::~CTBWndButton()
{
  if (m_pGroup) RemoveFromGroup(m_pGroup, this);
  const bool sharedTriple = m_pImgNormal && m_pImgNormal == m_pImgPressed && m_pImgNormal == m_pImgHover;
  if (m_pImgDisabled && m_pImgDisabled != m_pImgNormal && m_pImgDisabled != m_pImgPressed &&
      m_pImgDisabled != m_pImgHover)
    delete m_pImgDisabled;
  if (sharedTriple) delete m_pImgNormal;
}

void CTBWndButton::Init(CWnd* pNotifyWnd, WORD nID, const CString& strCaption, Gdiplus::Image* pNormal,
                        Gdiplus::Image* pPressed, Gdiplus::Image* pHover, Gdiplus::Image* pDisabled,
                        const CString& strTip)
{
  m_pNotifyWnd = pNotifyWnd;
  m_nID = nID;
  m_strCaption = strCaption;
  m_strTip = strTip;
  m_pImgNormal = pNormal;
  m_pImgPressed = pPressed;
  m_pImgHover = pHover;
  m_pImgDisabled = pDisabled;
  m_rect.SetRectEmpty();
  m_nState = ETBS_Normal;
  m_nStyle = ETBT_Push;
  m_pGroup = nullptr;
  m_bChecked = FALSE;
  m_bGlyph = FALSE;
  m_nGroupId = -1;
  m_nDrawStyle = 0;
  m_bClickBeforeReset = FALSE;
  m_bInButtonUp = FALSE;

  buttonrules::CreateButtonFont(m_font);
  buttonrules::MakeDefaultColors(
      [this](int part, int index, COLORREF clr, const wchar_t* base) { SetColorAllStates(part, index, clr, base); },
      [this](int part, int state, int index, COLORREF clr) { SetColor(part, state, index, clr, CString()); });
}

// State ------------------------------------------------------------------------------------------

void CTBWndButton::RedrawWithFrame()
{
  Redraw();
  if (m_pOwner && m_pOwner->GetSafeHwnd() && !m_rect.IsRectEmpty()) {
    CRect rc = m_rect;
    rc.InflateRect(2, 2);
    m_pOwner->RedrawWindow(&rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

void CTBWndButton::SetState(int nState, BOOL bForce)
{
  if (m_nState == ETBS_Press && nState == ETBS_Focus && !bForce) return;
  if (m_nState == nState) return;
  m_nState = nState;
  RedrawWithFrame();
}

void CTBWndButton::SetStyle(int nStyle, CMapPtrToWord* pGroup)
{
  if (m_nStyle == ETBT_Radio && m_pGroup) {
    RemoveFromGroup(m_pGroup, this);
    m_pGroup = nullptr;
  }
  m_nStyle = nStyle;
  if (nStyle == ETBT_Radio) {
    m_pGroup = pGroup;
    if (pGroup) {
      m_bChecked = FALSE;
      AddToGroup(pGroup, this);
    }
  }
}

void CTBWndButton::SetCheck(BOOL bCheck)
{
  if (m_nStyle != ETBT_Radio && m_nStyle != ETBT_Check) return;
  bCheck = bCheck ? TRUE : FALSE;
  if (m_bChecked != bCheck) {
    m_bChecked = bCheck;
    RedrawWithFrame();
  }
  if (m_nStyle == ETBT_Radio && m_bChecked && m_pGroup) UncheckGroupExcept(m_pGroup, this);
}

void CTBWndButton::EnableButton(BOOL bEnable)
{
  if (m_pOwner && m_pOwner->GetCaptureButton() == this) m_pOwner->ReleaseButtonCapture(this);
  if (bEnable && m_nState == ETBS_Disable)
    SetState(ETBS_Normal);
  else if (!bEnable && m_nState != ETBS_Disable)
    SetState(ETBS_Disable);
}

void CTBWndButton::SetRect(const CRect& rect, BOOL bRedraw)
{
  m_rect = rect;
  m_rect.NormalizeRect();
  if (m_rect.Width() > 2000 || m_rect.Height() > 2000) m_rect.SetRectEmpty();
  if (bRedraw) Redraw();
}

void CTBWndButton::Redraw()
{
  if (m_rect.IsRectEmpty() || !m_pOwner || !m_pOwner->GetSafeHwnd()) return;
  CClientDC dc(m_pOwner);
  Draw(&dc);
}

void CTBWndButton::SetImages(Gdiplus::Image* pNormal, Gdiplus::Image* pPressed, Gdiplus::Image* pHover,
                             Gdiplus::Image* pDisabled)
{
  m_pImgNormal = pNormal;
  m_pImgPressed = pPressed;
  m_pImgHover = pHover;
  m_pImgDisabled = pDisabled;
}

void CTBWndButton::GetImages(Gdiplus::Image** ppNormal, Gdiplus::Image** ppPressed, Gdiplus::Image** ppHover,
                             Gdiplus::Image** ppDisabled) const
{
  if (ppNormal) *ppNormal = m_pImgNormal;
  if (ppPressed) *ppPressed = m_pImgPressed;
  if (ppHover) *ppHover = m_pImgHover;
  if (ppDisabled) *ppDisabled = m_pImgDisabled;
}

void CTBWndButton::SetCaption(const CString& strCaption)
{
  if (m_strCaption == strCaption) return;
  m_strCaption = strCaption;
  Redraw();
}

void CTBWndButton::CopyFont(CFont* pFont)
{
  LOGFONT lf = {};
  if (!pFont || !pFont->GetLogFont(&lf)) return;
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
}

// Colours ----------------------------------------------------------------------------------------

BOOL CTBWndButton::GetColor(int nRole, int nState, int nIndex, COLORREF& clr) const
{
  if (buttonrules::FindColor(m_mapColor, {MakeColorKey(nRole, nState, nIndex), MakeColorKey(nRole, 0, nIndex), MakeColorKey(nRole, 0, 0)},
                             clr))
    return TRUE;
  clr = 0;
  return FALSE;
}

COLORREF CTBWndButton::GetColor(int nRole, int nState, int nIndex) const
{
  COLORREF clr = 0;
  GetColor(nRole, nState, nIndex, clr);
  return clr;
}

void CTBWndButton::SetColor(int nRole, int nState, int nIndex, COLORREF clr, const CString& strDesc, BOOL bRedraw)
{
  if (buttonrules::StoreColor(m_mapColor, MakeColorKey(nRole, nState, nIndex), clr, strDesc, this) && bRedraw &&
      nState == m_nState)
    Redraw();
}

void CTBWndButton::SetColorAllStates(int nRole, int nIndex, COLORREF clr, const CString& strDesc, BOOL bRedraw)
{
  const CString base = strDesc.IsEmpty() ? ButtonColorDefaultName(MakeColorKey(nRole, 0, nIndex)) : strDesc;
  for (int state = 0; state < 4; ++state) SetColor(nRole, state, nIndex, clr, base + ButtonStateName(state), bRedraw);
}

void CTBWndButton::ApplyColors(const CTBColorMap& map, BOOL bRedraw)
{
  if (buttonrules::TakeColors(m_mapColor, map) && bRedraw) Redraw();
}

// Radio groups -----------------------------------------------------------------------------------

void CTBWndButton::AddToGroup(CMapPtrToWord* pGroup, CTBWndButton* pButton) { buttonrules::AddToGroup(pGroup, pButton); }

void CTBWndButton::RemoveFromGroup(CMapPtrToWord* pGroup, CTBWndButton* pButton)
{
  buttonrules::RemoveFromGroup(pGroup, pButton);
}

void CTBWndButton::UncheckGroupExcept(CMapPtrToWord* pGroup, CTBWndButton* pButton)
{
  if (pButton) buttonrules::UncheckGroup(pGroup, pButton);
}

void CTBWndButton::UncheckGroup(CMapPtrToWord* pGroup) { buttonrules::UncheckGroup<CTBWndButton>(pGroup, nullptr); }

// Mouse and clicks -------------------------------------------------------------------------------

void CTBWndButton::OnMouseMove(UINT, CPoint point)
{
  if (!IsEnabled()) return;
  const bool holdsCapture = m_pOwner && m_pOwner->GetCaptureButton() == this;
  buttonrules::MoveRule(this, m_rect.PtInRect(point) != FALSE, holdsCapture || m_bInButtonUp);
}

void CTBWndButton::OnLButtonDown(UINT, CPoint point)
{
  if (!IsEnabled() || !m_rect.PtInRect(point)) return;
  SetState(ETBS_Press);
  if (m_pOwner) m_pOwner->CaptureButton(this);
}

void CTBWndButton::OnLButtonUp(UINT, CPoint point)
{
  if (m_pOwner) m_pOwner->ReleaseButtonCapture(this);
  if (!IsEnabled()) return;
  m_bInButtonUp = TRUE;
  buttonrules::ReleaseRule(this, m_rect.PtInRect(point) != FALSE, m_nStyle == ETBT_Radio && m_bChecked,
                           m_bClickBeforeReset || m_nStyle == ETBT_Check, [&] { OnClick(point); });
  m_bInButtonUp = FALSE;
}

LRESULT CTBWndButton::OnRButtonUp(UINT, CPoint) { return SendNotify(NM_RCLICK, 0); }

LRESULT CTBWndButton::OnClick(CPoint point)
{
  if (!m_rect.PtInRect(point)) return 0;
  return buttonrules::ClickRule(this, m_nStyle, m_bChecked, [this] { return SendNotify(NM_CLICK, 0); });
}

LRESULT CTBWndButton::SendNotify(int nCode, DWORD_PTR dwData)
{
  if (!m_pNotifyWnd || !::IsWindow(m_pNotifyWnd->GetSafeHwnd()) || !IsEnabled()) return 0;
  T_TBWndNotify nm;
  nm.hdr.hwndFrom = m_pOwner ? m_pOwner->GetSafeHwnd() : nullptr;
  nm.hdr.idFrom = m_pOwner ? (UINT_PTR)m_pOwner->GetDlgCtrlID() : 0;
  nm.hdr.code = (UINT)nCode;
  nm.wButtonID = m_nID;
  nm.pButton = this;
  nm.dwData = dwData;
  return m_pNotifyWnd->SendMessage(WM_NOTIFY, (WPARAM)nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Sizes ------------------------------------------------------------------------------------------

CSize CTBWndButton::GetSize(CDC* pDC)
{
  std::unique_ptr<CClientDC> own;
  if (!pDC) {
    if (!m_pOwner || !m_pOwner->GetSafeHwnd()) return CSize(0, 0);
    own = std::make_unique<CClientDC>(m_pOwner);
    pDC = own.get();
  }
  CFont* old = pDC->SelectObject(&m_font);
  CSize size = pDC->GetTextExtent(m_strCaption.IsEmpty() ? CString(L"高度测试") : m_strCaption);
  pDC->SelectObject(old);
  size.cy += 4;
  if (m_strCaption.IsEmpty()) size.cx = 4;
  if (IsSeparator()) size.cx = 2;
  return size;
}

CSize CTBWndButton::CalcFitSize(CDC* pDC, BOOL* pbImage)
{
  if (pbImage) *pbImage = FALSE;
  std::unique_ptr<CClientDC> own;
  if (!pDC) {
    if (!m_pOwner || !m_pOwner->GetSafeHwnd()) return CSize(0, 0);
    own = std::make_unique<CClientDC>(m_pOwner);
    pDC = own.get();
  }
  if (m_pImgNormal) {
    if (pbImage) *pbImage = TRUE;
    return CSize((int)m_pImgNormal->GetWidth() + 2, std::max<int>((int)m_pImgNormal->GetHeight() + 2, 20));
  }
  CFont* old = pDC->SelectObject(&m_font);
  CSize size;
  if (IsSeparator()) {
    size = CSize(2, pDC->GetTextExtent(CString(L"测试H")).cy + 6);
  } else {
    size = pDC->GetTextExtent(m_strCaption);
    size.cx += 14;
    size.cy += 6;
  }
  pDC->SelectObject(old);
  return size;
}

// Painting ---------------------------------------------------------------------------------------

BOOL CTBWndButton::IsDrawnPressed() const
{
  if (m_nState == ETBS_Press) return TRUE;
  return m_nState != ETBS_Disable && (m_nStyle == ETBT_Radio || m_nStyle == ETBT_Check) && m_bChecked;
}

Gdiplus::Image* CTBWndButton::ImageForState() const
{
  if (m_nState == ETBS_Disable && m_pImgDisabled) return m_pImgDisabled;
  if (IsDrawnPressed() && m_pImgPressed) return m_pImgPressed;
  if (m_nState == ETBS_Focus && m_pImgHover) return m_pImgHover;
  return m_pImgNormal;
}

T_ButtonFace CTBWndButton::MakeFace()
{
  T_ButtonFace face;
  const BOOL pressed = IsDrawnPressed();
  const int state = pressed ? ETBS_Press : m_nState;
  face.rect = m_rect;
  face.nDrawStyle = m_nDrawStyle == 1 ? 1 : 0;
  face.bSeparator = IsSeparator();
  face.bPressedLook = pressed;
  face.bRaisedLook = m_nState == ETBS_Focus && !m_bChecked;
  face.clrEdge = GetColor(ETBCR_Background, state, 0);
  face.clrMiddle = GetColor(ETBCR_Background, state, 1);
  face.clrBorder = GetColor(ETBCR_Border, state, 0);
  face.clrText = GetColor(ETBCR_Text, state, 0);
  face.pImage = ImageForState();
  face.bGreyImage = m_nState == ETBS_Disable && !m_pImgDisabled;
  face.bShiftImage = pressed && !m_pImgPressed;
  face.strText = m_strCaption;
  face.bGlyph = m_bGlyph;
  face.pFont = &m_font;
  return face;
}

void CTBWndButton::Draw(CDC* pDC) { PaintButtonFace(pDC, MakeFace()); }

// Command update ---------------------------------------------------------------------------------

void CTBWndButtonCmdUI::Enable(BOOL bOn)
{
  CCmdUI::Enable(bOn);
  if (m_pButton) m_pButton->EnableButton(bOn);
}

void CTBWndButtonCmdUI::SetCheck(int nCheck)
{
  CCmdUI::SetCheck(nCheck);
  if (m_pButton) m_pButton->SetCheck(nCheck == 1);
}

void CTBWndButtonCmdUI::SetRadio(BOOL bOn)
{
  CCmdUI::SetCheck(bOn ? 1 : 0);
  if (m_pButton) m_pButton->SetCheck(bOn);
}

void CTBWndButtonCmdUI::SetText(LPCTSTR lpszText)
{
  CCmdUI::SetText(lpszText);
  if (m_pButton) m_pButton->SetCaptionText(lpszText ? CString(lpszText) : CString());
}

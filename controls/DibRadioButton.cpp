/*
 * Draws a radio button from a strip of pictures and keeps the check mark itself, since the window
 * underneath is an owner-drawn button. Clicks and the space key send BM_SETCHECK to the button,
 * and DefWindowProc answers it by storing the check, asking the rest of the group to uncheck and
 * repainting. Two picture states work together: m_iState is the one shown now, and m_iRestingState
 * is the one shown again when the pointer leaves. DrawItem turns the current state into a place in
 * the strip.
 */
#include "controls/DibRadioButton.h"

#include <algorithm>

#include "controls/ControlFont.h"
#include "controls/ProgramPictures.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/ControlWnd.h"
#include "platform/gui/DC.h"
#include "platform/gui/GdiPlus.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TrackMouseEvent.h"

namespace {

// The grey of a disabled caption.
const COLORREF kDisabledText = 0x007F7F7F;

}  // namespace

void DrawParentBackground(CWnd*, CDC*) {}

CDibRadioButton::CDibRadioButton() : m_uPictureId(IDP_DIBRADIO_STATES), m_logFont(platform::DefaultGuiLogFont())
{
  controls::RemakeFont(m_font, m_logFont);
  AddMessageHandler(WM_MOUSEHOVER, &CDibRadioButton::OnMouseHover);
  AddMessageHandler(UM_DIBRADIO_UNCHECK, &CDibRadioButton::OnUncheck);
}

CDibRadioButton::~CDibRadioButton()
{
  // Destroyed here because the overrides of this class no longer apply once the base destructor
  // runs.
  if (m_hWnd) DestroyWindow();
}

BOOL CDibRadioButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  // Whatever button type the caller passes is replaced; the other style bits are kept.
  return CButton::Create(lpszCaption, (dwStyle & ~BS_TYPEMASK) | BS_AUTORADIOBUTTON, rect, pParentWnd, nID);
}

void CDibRadioButton::PreSubclassWindow()
{
  GetWindowText(m_strCaption);
  // The check and the type must be read before the last line makes the button owner-drawn and
  // overwrites its type bits. The base is asked directly, because this class's DefWindowProc would
  // answer from m_bChecked, the value being set.
  m_bChecked = CButton::DefWindowProc(BM_GETCHECK, 0, 0) == BST_CHECKED;
  m_iType = (int)(GetStyle() & 0xFF);
  if (m_iType == BS_AUTORADIOBUTTON || m_iType == 13) m_iType = BS_RADIOBUTTON;
  Gdiplus::Image* picture = nullptr;
  // If loading fails, m_pPicture is left as it was, and without a picture DrawItem draws just the
  // caption.
  if (LoadImageFromResource(m_uPictureId, L"PNG", &picture)) m_pPicture.reset(picture);
  CButton::PreSubclassWindow();
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

void CDibRadioButton::SetFont(int iHeight, LPCTSTR lpszFaceName, BOOL bRedraw)
{
  m_logFont.lfHeight = -iHeight;
  wcsncpy(m_logFont.lfFaceName, lpszFaceName ? lpszFaceName : L"", LF_FACESIZE - 1);
  m_logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  controls::RemakeFont(m_font, m_logFont);
  if (bRedraw && m_hWnd) Repaint();
}

void CDibRadioButton::SetTextColor(COLORREF clr)
{
  // Lasts until the focus next changes, when the focus or the normal colour replaces it.
  m_clrText = clr;
  Repaint();
}

void CDibRadioButton::SetNormalTextColor(COLORREF clr)
{
  m_clrNormalText = m_clrText = clr;
  Repaint();
}

void CDibRadioButton::SetFocusTextColor(COLORREF clr)
{
  // Takes effect at the next OnSetFocus; a button that already has the focus keeps its present
  // colour.
  m_clrFocusText = clr;
  Repaint();
}

void CDibRadioButton::Repaint()
{
  if (m_hWnd) Invalidate(FALSE);
}

void CDibRadioButton::UncheckGroup()
{
  CWnd* start = GetGroupStart(this);
  for (CWnd* w = start; w; w = GetNextSibling(w)) {
    // The group ends where the next WS_GROUP window begins; the start is exempt because it may
    // carry that style itself. With A and D marked and B and C between them, checking B posts to A
    // and C and stops at D. As the messages are posted, A may still report itself checked until it
    // has processed its own.
    if (w != start && (w->GetStyle() & WS_GROUP)) break;
    if (w != this) w->PostMessage(UM_DIBRADIO_UNCHECK, 0, 0);
  }
}

LRESULT CDibRadioButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case BM_SETCHECK:
      // Any value other than zero counts as checked. The message stops here, because an
      // owner-drawn button keeps no check of its own.
      m_bChecked = wParam != 0;
      if (m_bChecked) {
        UncheckGroup();
        m_iState = m_iRestingState = STATE_CHECKED;
      } else {
        m_iState = m_iRestingState = STATE_UNCHECKED;
      }
      Repaint();
      return 0;
    case BM_GETCHECK:
      return m_bChecked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETSTYLE:
      // A style change from outside may not undo the owner drawing, or DrawItem would no longer be
      // called.
      return CButton::DefWindowProc(message, (wParam & ~(WPARAM)BS_TYPEMASK) | BS_OWNERDRAW, lParam);
    case WM_SETTEXT: {
      // A caption given after the button was made (a dialog's language texts) is the one drawn.
      const LRESULT result = CButton::DefWindowProc(message, wParam, lParam);
      GetWindowText(m_strCaption);
      Repaint();
      return result;
    }
    default:
      return CButton::DefWindowProc(message, wParam, lParam);
  }
}

LRESULT CDibRadioButton::OnUncheck(WPARAM, LPARAM)
{
  if (m_bChecked) {
    m_bChecked = FALSE;
    m_iState = m_iRestingState = STATE_UNCHECKED;
    Repaint();
  }
  return 0;
}

void CDibRadioButton::OnMouseMove(UINT nFlags, CPoint point)
{
  // Tracking is requested once per visit of the pointer; OnMouseLeave clears the flag for the next
  // one. The hover picture appears only after the pointer has rested for the system's hover time.
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE | TME_HOVER;
    tme.hwndTrack = m_hWnd;
    tme.dwHoverTime = HOVER_DEFAULT;
    m_bTracking = TrackMouseEvent(&tme);
  }
  CButton::OnMouseMove(nFlags, point);
}

LRESULT CDibRadioButton::OnMouseHover(WPARAM, LPARAM)
{
  m_iState = m_bChecked ? STATE_CHECKED_HOVER : STATE_UNCHECKED_HOVER;
  Repaint();
  return 0;
}

void CDibRadioButton::OnMouseLeave()
{
  m_bTracking = FALSE;
  m_iState = m_iRestingState;
  Repaint();
  CButton::OnMouseLeave();
}

// A disabled button takes no input: the layer hands a disabled window its mouse and keys as any other.
void CDibRadioButton::OnLButtonDown(UINT nFlags, CPoint point)
{
  if (!IsWindowEnabled()) return;
  m_iState = STATE_PRESSED;
  m_bPressed = TRUE;
  Repaint();
  CButton::OnLButtonDown(nFlags, point);
}

// The standard button processing takes a double click as a press; the press look is not shown again.
void CDibRadioButton::OnLButtonDblClk(UINT nFlags, CPoint point)
{
  if (IsWindowEnabled()) Default();
}

void CDibRadioButton::OnLButtonUp(UINT nFlags, CPoint point)
{
  if (m_bPressed && IsWindowEnabled()) {
    CRect rc;
    GetClientRect(&rc);
    // Released elsewhere, the pressed picture stays until the pointer's leave shows the resting one.
    if (rc.PtInRect(point) && m_iType == BS_RADIOBUTTON) {
      SendMessage(BM_SETCHECK, TRUE);
      // Must follow the BM_SETCHECK, which sets both states to the plain checked picture; the
      // pointer is still over the button, so the hover one is shown.
      m_iState = STATE_CHECKED_HOVER;
      m_iRestingState = STATE_CHECKED;
    }
  }
  m_bPressed = FALSE;
  Repaint();
  CButton::OnLButtonUp(nFlags, point);
}

void CDibRadioButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  if (!IsWindowEnabled()) return;
  if (nChar == VK_SPACE && m_iType == BS_RADIOBUTTON) SendMessage(BM_SETCHECK, TRUE);
  CButton::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CDibRadioButton::OnSetFocus(CWnd* pOldWnd)
{
  m_clrText = m_clrFocusText;
  Repaint();
  CButton::OnSetFocus(pOldWnd);
}

void CDibRadioButton::OnKillFocus(CWnd* pNewWnd)
{
  if (CWnd::GetCapture() == this) ReleaseCapture();
  // With the press forgotten, a mouse button released after the focus has gone no longer checks
  // the button.
  m_bPressed = FALSE;
  m_clrText = m_clrNormalText;
  Repaint();
  CButton::OnKillFocus(pNewWnd);
}

HBRUSH CDibRadioButton::CtlColor(CDC* pDC, UINT)
{
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_clrText);
  pDC->SelectObject(&m_font);
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void CDibRadioButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  CRect rc;
  GetClientRect(&rc);
  // Measured with the font the device context arrives with; the caption box below takes the larger
  // of this size and the one in m_font.
  const CSize text = pDC->GetTextExtent(m_strCaption);
  const int y = (rc.Height() - PICTURE_SIZE) / 2;
  m_bDisabledLook = (lpDrawItemStruct->itemState & ODS_DISABLED) ? TRUE : FALSE;
  if (m_bDisabledLook)
    m_iState = STATE_DISABLED;
  else if (m_iState == STATE_DISABLED)
    m_iState = m_iRestingState;  // enabled again: not left looking disabled until the pointer passes
  if (m_bParentBackground) DrawParentBackground(this, pDC);
  if (m_pPicture) {
    Gdiplus::Graphics graphics(pDC);
    const Gdiplus::Rect dest(0, y, PICTURE_SIZE, PICTURE_SIZE);
    // All rows lie side by side in one strip: row 1 with 6 pictures per row and state 2 starts 8
    // picture widths from the left.
    const int first = m_iPictureRow * m_iPicturesPerRow;
    graphics.DrawImage(m_pPicture.get(), dest, PICTURE_SIZE * (first + m_iState), 0, PICTURE_SIZE, PICTURE_SIZE,
                       Gdiplus::UnitPixel);
    if (m_bDisabledLook && m_bChecked) {
      m_iState = STATE_DISABLED;
      graphics.DrawImage(m_pPicture.get(), dest, PICTURE_SIZE * (first + STATE_DISABLED_CHECKED), 0, PICTURE_SIZE,
                         PICTURE_SIZE, Gdiplus::UnitPixel);
    }
  }
  if (m_strCaption.IsEmpty()) return;
  CFont* old = pDC->SelectObject(&m_font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_bDisabledLook ? kDisabledText : m_clrText);
  const CSize measured = pDC->GetTextExtent(m_strCaption);
  CRect caption(m_iGap + PICTURE_SIZE, y, m_iGap + PICTURE_SIZE + std::max(text.cx, measured.cx),
                y + std::max(text.cy, measured.cy));
  pDC->DrawText(m_strCaption, &caption, DT_LEFT | DT_NOCLIP);
  // The earlier font goes back in, since a font still selected into a device context should not be
  // deleted, as RemakeFont does with m_font.
  pDC->SelectObject(old);
}

#include "app/MainFrameCaption.h"

#include <cstdlib>

#include "app/MainFrame.h"
#include "common/Language.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Pen.h"
#include "platform/gui/SystemInfo.h"

namespace {

// Button kinds.
enum { KKindMin = 0, KKindMax = 1, KKindRestore = 2, KKindClose = 3 };
// Looks.
enum { KLookNormal = 0, KLookHot = 1, KLookPressed = 2 };

}  // namespace

BOOL CMainFrameCaption::CreateCaption(CWnd* pParent)
{
  if (!CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 22), pParent, 0)) return FALSE;
  return TRUE;
}

void CMainFrameCaption::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  LayoutButtons(cx, cy);
}

void CMainFrameCaption::LayoutButtons(int cx, int cy)
{
  const int s = kButtonSize;
  const int d = (cy - s) / 2;
  m_rcClose = CRect(cx - 3 - s, d, cx - 3, d + s);
  m_rcMax = CRect(m_rcClose.left - 2 - s, d, m_rcClose.left - 2, d + s);
  m_rcMin = CRect(m_rcMax.left - 2 - s, d, m_rcMax.left - 2, d + s);
}

int CMainFrameCaption::CaptionHitTest(CPoint pt) const
{
  if (m_rcClose.PtInRect(pt)) return KHitClose;
  if (m_rcMax.PtInRect(pt)) return KHitMaximize;
  if (m_rcMin.PtInRect(pt)) return KHitMinimize;
  CRect rc;
  GetClientRect(&rc);
  return rc.PtInRect(pt) ? KHitCaption : KHitNone;
}

CString CMainFrameCaption::GetToolTipText(CPoint pt) const
{
  const BOOL zoomed = m_pFrame && m_pFrame->IsZoomed();
  const BOOL iconic = m_pFrame && m_pFrame->IsIconic();
  switch (CaptionHitTest(pt)) {
    case KHitMinimize:
      return iconic ? GetLanguageText(L"MainFrm_7992_0", L"向上还原") : GetLanguageText(L"MainFrm_7996_0", L"最小化");
    case KHitMaximize:
      return zoomed ? GetLanguageText(L"MainFrm_8010_0", L"向下还原") : GetLanguageText(L"MainFrm_8014_0", L"最大化");
    case KHitClose:
      return GetLanguageText(L"MainFrm_8026_0", L"退出程序");
    default:
      return CString();
  }
}

void CMainFrameCaption::SetButtonState(int state)
{
  if (state == m_iButtonState) return;
  m_iButtonState = state;
  Invalidate(FALSE);
}

void CMainFrameCaption::OnMouseMove(UINT nFlags, CPoint point)
{
  if (m_bMoveArmed) {
    if (!(nFlags & MK_LBUTTON)) {
      m_bMoveArmed = FALSE;
    } else if (std::abs(point.x - m_ptMovePress.x) >= GetSystemMetrics(SM_CXDRAG) ||
               std::abs(point.y - m_ptMovePress.y) >= GetSystemMetrics(SM_CYDRAG)) {
      m_bMoveArmed = FALSE;
      if (m_pFrame && !m_pFrame->IsZoomed()) m_pFrame->StartSystemMove();
      return;
    }
  }
  int state = 0;
  switch (CaptionHitTest(point)) {
    case KHitClose: state = m_bPressed && m_iPressHit == KHitClose ? 7 : 3; break;
    case KHitMaximize: state = 1; break;
    case KHitMinimize: state = 2; break;
    default: break;
  }
  SetButtonState(state);
  if (m_pFrame) m_pFrame->SetMenuBarCornerToolTip(GetToolTipText(point));
  CWnd::OnMouseMove(nFlags, point);
}

void CMainFrameCaption::OnMouseLeave()
{
  SetButtonState(0);
  CWnd::OnMouseLeave();
}

void CMainFrameCaption::OnLButtonDown(UINT nFlags, CPoint point)
{
  m_iPressHit = CaptionHitTest(point);
  m_bPressed = TRUE;
  switch (m_iPressHit) {
    case KHitClose: SetButtonState(7); break;
    case KHitMaximize: SetButtonState(5); break;
    case KHitMinimize: SetButtonState(6); break;
    default:
      SetButtonState(0);
      // Dragging by the strip moves the window, once the pointer leaves the press point.
      m_bPressed = FALSE;
      m_iPressHit = KHitNone;
      m_bMoveArmed = m_pFrame && !m_pFrame->IsZoomed();
      m_ptMovePress = point;
      return;
  }
  SetCapture();
  (void)nFlags;
}

void CMainFrameCaption::OnLButtonUp(UINT nFlags, CPoint point)
{
  const int pressHit = m_iPressHit;
  const BOOL wasPressed = m_bPressed;
  m_bPressed = FALSE;
  m_bMoveArmed = FALSE;
  m_iPressHit = KHitNone;
  if (CWnd::GetCapture() == this) ReleaseCapture();
  SetButtonState(0);
  if (!m_pFrame) return;
  switch (CaptionHitTest(point)) {
    case KHitClose:
      if (wasPressed && pressHit == KHitClose) m_pFrame->PostMessage(WM_CLOSE);
      break;
    case KHitMinimize:
      m_pFrame->ShowWindow(SW_MINIMIZE);
      break;
    case KHitMaximize:
      m_pFrame->ShowWindow(m_pFrame->IsZoomed() ? SW_RESTORE : SW_MAXIMIZE);
      break;
    default:
      break;
  }
  (void)nFlags;
}

void CMainFrameCaption::OnLButtonDblClk(UINT /*nFlags*/, CPoint /*point*/)
{
  // Wherever it lands, buttons included: the buttons are drawn into this window, so their double clicks
  // arrive here too and toggle like one on the title.
  m_bMoveArmed = FALSE;
  if (m_pFrame) m_pFrame->PostMessage(UM_MainFrame_ToggleMaximize);
}

void CMainFrameCaption::OnRButtonUp(UINT /*nFlags*/, CPoint point)
{
  SetButtonState(0);
  if (!m_pFrame) return;
  ClientToScreen(&point);
  m_pFrame->ShowToolBarMenu(point);
}

void CMainFrameCaption::PaintHeldBack()
{
  if (!m_bPaintHeld || !GetSafeHwnd()) return;
  m_bPaintHeld = FALSE;
  Invalidate(FALSE);
}

void CMainFrameCaption::OnPaint(CDC* pDC)
{
  // While pages are being built or the frame is closing, the strip keeps its last picture: the half-made
  // layout is not worth a repaint, and the closing frame is not to flash a fresh one.
  if (m_pFrame && (m_pFrame->IsLoadingLayout() || m_pFrame->IsExiting())) {
    m_bPaintHeld = TRUE;
    return;
  }
  CRect rc;
  GetClientRect(&rc);
  // Background: a light vertical grey gradient.
  const int h = std::max(1, (int)rc.Height());
  for (int y = 0; y < h; ++y) {
    const int v = 246 - (y * 22) / h;
    pDC->FillSolidRect(rc.left, rc.top + y, rc.Width(), 1, RGB(v, v, v));
  }

  // Title: the application's name, centred in the room left of the buttons.
  m_bTitleDrawn = FALSE;
  CRect area(rc.left, rc.top, m_rcMin.left - 2, rc.bottom);
  CFont font;
  font.CreateFont(-14, 0, 0, 0, 600, 0, 0, 0, 134, 0, 0, 0, 0, L"Arial");
  CFont* old = pDC->SelectObject(&font);
  const CString title = m_pFrame ? m_pFrame->GetAppName() : CString();
  const CSize size = pDC->GetTextExtent(title);
  if (!title.IsEmpty() && size.cx <= area.Width()) {
    const BOOL active = m_pFrame && CWnd::GetActiveWindow() == m_pFrame;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(active ? RGB(255, 0, 0) : RGB(127, 127, 127));
    // Centred, then 17 pixels to the right, past the program's mark at the strip's left.
    CRect text(area.left + (area.Width() - size.cx) / 2 + 17, area.top, area.right, area.bottom);
    pDC->DrawText(title, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    m_bTitleDrawn = TRUE;
  }
  pDC->SelectObject(old);

  const BOOL zoomed = m_pFrame && m_pFrame->IsZoomed();
  const auto look = [this](int hot, int pressed) {
    return m_iButtonState == pressed ? KLookPressed : (m_iButtonState == hot ? KLookHot : KLookNormal);
  };
  DrawButton(pDC, m_rcMin, KKindMin, look(2, 6));
  DrawButton(pDC, m_rcMax, zoomed ? KKindRestore : KKindMax, look(1, 5));
  DrawButton(pDC, m_rcClose, KKindClose, look(3, 7));
}

void CMainFrameCaption::DrawButton(CDC* pDC, const CRect& rc, int kind, int lookState)
{
  if (rc.IsRectEmpty()) return;
  if (lookState != KLookNormal) {
    const COLORREF back = kind == KKindClose ? (lookState == KLookPressed ? RGB(160, 20, 20) : RGB(220, 50, 50))
                                             : (lookState == KLookPressed ? RGB(170, 170, 170) : RGB(210, 210, 210));
    pDC->FillSolidRect(&rc, back);
  }
  const COLORREF ink = (kind == KKindClose && lookState != KLookNormal) ? RGB(255, 255, 255) : RGB(60, 60, 60);
  CPen pen(PS_SOLID, 1, ink);
  CPen* oldPen = pDC->SelectObject(&pen);
  const int l = rc.left + 5, t = rc.top + 5, r = rc.right - 5, b = rc.bottom - 5;
  switch (kind) {
    case KKindMin:
      pDC->FillSolidRect(l, b - 2, r - l, 2, ink);
      break;
    case KKindMax:
      pDC->FillSolidRect(l, t, r - l, 2, ink);
      pDC->FillSolidRect(l, t, 1, b - t, ink);
      pDC->FillSolidRect(r - 1, t, 1, b - t, ink);
      pDC->FillSolidRect(l, b - 1, r - l, 1, ink);
      break;
    case KKindRestore:
      pDC->FillSolidRect(l + 2, t, r - l - 2, 1, ink);
      pDC->FillSolidRect(r - 1, t, 1, b - t - 2, ink);
      pDC->FillSolidRect(l, t + 2, r - l - 2, 2, ink);
      pDC->FillSolidRect(l, t + 2, 1, b - t - 2, ink);
      pDC->FillSolidRect(r - 3, t + 2, 1, b - t - 2, ink);
      pDC->FillSolidRect(l, b - 1, r - l - 2, 1, ink);
      break;
    case KKindClose:
      for (int k = 0; k <= r - l - 1; ++k) {
        pDC->FillSolidRect(l + k, t + k, 2, 1, ink);
        pDC->FillSolidRect(r - 2 - k, t + k, 2, 1, ink);
      }
      break;
    default:
      break;
  }
  pDC->SelectObject(oldPen);
}

/*
 * Routes a window's mouse, paint, tool tip and idle messages to buttons that have no window of
 * their own. Handlers ask GetButtons for a fresh list, and the two kept pointers, hover and
 * captured, are checked against it before a left-button or move message uses them. A button asks
 * for the capture when pressed and gives it back when released; until then it receives the moves
 * and the release wherever the pointer is.
 */
#include "controls/custom/RectButtonWndSimpleImpl.h"

#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/TrackMouseEvent.h"
#include "platform/gui/WinApp.h"
#include "controls/custom/WindowlessButtonRules.h"

// Capture ----------------------------------------------------------------------------------------

BOOL CRectButtonWndSimpleImpl::SetCapturedButton(CWndRectButton* pButton)
{
  if (!pButton) return FALSE;
  // Recorded even before the window exists; a later button simply takes the place of an earlier
  // one.
  m_pCapturedButton = pButton;
  if (m_hWnd) SetCapture();
  return TRUE;
}

BOOL CRectButtonWndSimpleImpl::ReleaseCapturedButton(CWndRectButton* pButton)
{
  // Only the holder may release. With no holder recorded the call goes on and succeeds, so
  // releasing twice does no harm.
  if (!pButton || (m_pCapturedButton && m_pCapturedButton != pButton)) return FALSE;
  // Cleared first: the release sends WM_CAPTURECHANGED back here at once, which then finds nothing to do.
  m_pCapturedButton = nullptr;
  if (m_hWnd && GetCapture() == this) ::ReleaseCapture();
  return TRUE;
}

// Buttons are the derived window's: a pointer kept here is used only while GetButtons still lists it (a
// button the window has deleted would otherwise be called: a crash).
void CRectButtonWndSimpleImpl::ForgetUnlistedButtons()
{
  CRectButtonArray arr;
  GetButtons(arr);
  // The kept pointers are only compared here, never followed, because the button behind them may
  // already be deleted.
  bool hoverListed = false;
  bool capturedListed = false;
  for (INT_PTR i = 0; i < arr.GetSize(); ++i) {
    hoverListed = hoverListed || arr[i] == m_pHoverButton;
    capturedListed = capturedListed || arr[i] == m_pCapturedButton;
  }
  if (!hoverListed) m_pHoverButton = nullptr;
  if (!capturedListed && m_pCapturedButton) {
    m_pCapturedButton = nullptr;
    if (m_hWnd && GetCapture() == this) ::ReleaseCapture();
  }
}

CWndRectButton* CRectButtonWndSimpleImpl::HitEnabledButton(CPoint point)
{
  CRectButtonArray arr;
  GetButtons(arr);
  return buttonrules::FirstEnabledAt<CWndRectButton>(arr, point);
}

CWndRectButton* CRectButtonWndSimpleImpl::CapturedOrHit(CPoint point)
{
  ForgetUnlistedButtons();
  return m_pCapturedButton ? m_pCapturedButton : HitEnabledButton(point);
}

// Window -----------------------------------------------------------------------------------------

int CRectButtonWndSimpleImpl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  const int result = CWnd::OnCreate(lpCreateStruct);
  EnableToolTips(TRUE);
  return result;
}

void CRectButtonWndSimpleImpl::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout(FALSE);
}

void CRectButtonWndSimpleImpl::OnPaint(CDC* pDC)
{
  if (pDC) DrawButtons(pDC);
}

void CRectButtonWndSimpleImpl::DrawButtons(CDC* pDC)
{
  CRectButtonArray arr;
  GetButtons(arr);
  for (INT_PTR i = arr.GetSize() - 1; i >= 0; --i)
    if (arr[i] && arr[i]->GetRect().Width() > 0) arr[i]->Draw(pDC);
}

void CRectButtonWndSimpleImpl::OnMouseMove(UINT nFlags, CPoint point)
{
  CWnd::OnMouseMove(nFlags, point);
  ForgetUnlistedButtons();
  if (m_pCapturedButton) {
    // The captured button gets the moves outside its rectangle too, and the hover button stays
    // unchanged until the capture ends.
    m_pCapturedButton->OnMouseMove(nFlags, point.x, point.y);
    return;
  }
  CWndRectButton* hit = HitEnabledButton(point);
  // The new button takes its focus look first; TrackHover then resets the previous one and renews
  // the leave tracking.
  if (hit) hit->OnMouseMove(nFlags, point.x, point.y);
  buttonrules::TrackHover(m_hWnd, hit, m_pHoverButton, nFlags,
                          [](CWndRectButton* b, UINT flags, CPoint pt) { b->OnMouseMove(flags, pt.x, pt.y); });
}

void CRectButtonWndSimpleImpl::OnLButtonDown(UINT nFlags, CPoint point)
{
  CWnd::OnLButtonDown(nFlags, point);
  if (CWndRectButton* button = CapturedOrHit(point)) button->OnLButtonDown(nFlags, point.x, point.y);
}

void CRectButtonWndSimpleImpl::RouteLButtonUp(UINT nFlags, CPoint point)
{
  // Kept apart from OnLButtonUp so that a lost capture can end a press without passing a false
  // button-up to the base class.
  if (CWndRectButton* button = CapturedOrHit(point)) button->OnLButtonUp(nFlags, point.x, point.y);
}

void CRectButtonWndSimpleImpl::OnLButtonUp(UINT nFlags, CPoint point)
{
  CWnd::OnLButtonUp(nFlags, point);
  RouteLButtonUp(nFlags, point);
}

void CRectButtonWndSimpleImpl::OnRButtonUp(UINT nFlags, CPoint point)
{
  CWnd::OnRButtonUp(nFlags, point);
  if (CWndRectButton* hit = HitEnabledButton(point)) hit->OnRButtonUp(nFlags, point.x, point.y);
}

void CRectButtonWndSimpleImpl::OnCaptureChanged(CWnd* pWnd)
{
  // The capture was taken away: a captured button returns to normal without a click (the point lies
  // outside every button), and is released when it still holds the capture.
  RouteLButtonUp(0, CPoint(-1, -1));
  if (m_pCapturedButton) ReleaseCapturedButton(m_pCapturedButton);
  CWnd::OnCaptureChanged(pWnd);
}

INT_PTR CRectButtonWndSimpleImpl::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
  // A tool found by the base class wins; the buttons are searched only when it finds none.
  const INT_PTR base = CWnd::OnToolHitTest(point, pTI);
  if (base != -1 || !pTI) return base;
  CRectButtonArray arr;
  // GetButtons is not const, while this override has to be.
  const_cast<CRectButtonWndSimpleImpl*>(this)->GetButtons(arr);
  return buttonrules::HitButtonTool(arr, point, m_hWnd, pTI, [](CWndRectButton* b) { return b->GetTipText(); });
}

BOOL CRectButtonWndSimpleImpl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  CRectButtonArray arr;
  GetButtons(arr);
  // The tool id is the button's position in the list, so GetButtons must keep its order between
  // the hit test and this request, or the tip shows another button's text.
  if (buttonrules::AnswerButtonTip(arr, reinterpret_cast<NMHDR*>(lParam),
                                   [](CWndRectButton* b) { return b->GetTipText(); })) {
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

LRESULT CRectButtonWndSimpleImpl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_MOUSELEAVE) {
    ForgetUnlistedButtons();
    // A point outside the buttons takes the focus look away. Windows ends leave tracking with this
    // message, so the next move has to find no hover button and start it again.
    if (m_pHoverButton && m_pHoverButton->IsEnabled()) m_pHoverButton->OnMouseMove(0, -1, -1);
    m_pHoverButton = nullptr;
    return CWnd::WindowProc(message, wParam, lParam);
  }
  if (message == WM_IDLEUPDATECMDUI) {
    CWnd* owner = GetOwner();
    // An owner that is a frame comes first; otherwise the parent frame serves the update, and
    // without either nothing is updated.
    CFrameWnd* target = owner ? dynamic_cast<CFrameWnd*>(owner) : nullptr;
    if (!target) target = GetParentFrame();
    if (target) OnUpdateCmdUI(target, (BOOL)wParam);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

#include "controls/custom/RectButtonWndSimpleImpl.h"

#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/TrackMouseEvent.h"
#include "platform/gui/WinApp.h"

// Capture ----------------------------------------------------------------------------------------

BOOL CRectButtonWndSimpleImpl::SetCapturedButton(CWndRectButton* pButton)
{
  if (!pButton) return FALSE;
  m_pCapturedButton = pButton;
  if (m_hWnd) SetCapture();
  return TRUE;
}

BOOL CRectButtonWndSimpleImpl::ReleaseCapturedButton(CWndRectButton* pButton)
{
  if (!pButton || (m_pCapturedButton && m_pCapturedButton != pButton)) return FALSE;
  // Cleared first: the release sends WM_CAPTURECHANGED back here at once, which then finds nothing to do.
  m_pCapturedButton = nullptr;
  if (m_hWnd && GetCapture() == this) ::ReleaseCapture();
  return TRUE;
}

// Buttons are the derived window's: a pointer kept here is used only while GetButtons still lists it.
void CRectButtonWndSimpleImpl::ForgetUnlistedButtons()
{
  CRectButtonArray arr;
  GetButtons(arr);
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
  for (INT_PTR i = 0; i < arr.GetSize(); ++i)
    if (arr[i] && arr[i]->GetRect().PtInRect(point) && arr[i]->IsEnabled()) return arr[i];
  return nullptr;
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
    m_pCapturedButton->OnMouseMove(nFlags, point.x, point.y);
    return;
  }
  CWndRectButton* hit = HitEnabledButton(point);
  if (hit) hit->OnMouseMove(nFlags, point.x, point.y);
  const bool changed = hit != m_pHoverButton;
  if (changed) {
    if (m_pHoverButton && m_pHoverButton->IsEnabled()) m_pHoverButton->OnMouseMove(nFlags, -1, -1);
    m_pHoverButton = hit;
  }
  if (m_pHoverButton && m_hWnd) {
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = 16;
    tme.dwFlags = TME_LEAVE | (changed ? TME_HOVER : 0);
    tme.hwndTrack = m_hWnd;
    tme.dwHoverTime = 300;
    ::TrackMouseEvent(&tme);
  }
}

void CRectButtonWndSimpleImpl::OnLButtonDown(UINT nFlags, CPoint point)
{
  CWnd::OnLButtonDown(nFlags, point);
  ForgetUnlistedButtons();
  if (m_pCapturedButton)
    m_pCapturedButton->OnLButtonDown(nFlags, point.x, point.y);
  else if (CWndRectButton* hit = HitEnabledButton(point))
    hit->OnLButtonDown(nFlags, point.x, point.y);
}

void CRectButtonWndSimpleImpl::RouteLButtonUp(UINT nFlags, CPoint point)
{
  ForgetUnlistedButtons();
  if (m_pCapturedButton)
    m_pCapturedButton->OnLButtonUp(nFlags, point.x, point.y);
  else if (CWndRectButton* hit = HitEnabledButton(point))
    hit->OnLButtonUp(nFlags, point.x, point.y);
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
  const INT_PTR base = CWnd::OnToolHitTest(point, pTI);
  if (base != -1 || !pTI) return base;
  CRectButtonArray arr;
  const_cast<CRectButtonWndSimpleImpl*>(this)->GetButtons(arr);
  for (INT_PTR i = 0; i < arr.GetSize(); ++i) {
    CWndRectButton* button = arr[i];
    if (!button || !button->GetRect().PtInRect(point) || button->GetTipText().IsEmpty()) continue;
    pTI->hwnd = m_hWnd;
    pTI->uFlags = 0;
    pTI->uId = (UINT_PTR)i;
    pTI->rect = button->GetRect();
    pTI->lpszText = LPSTR_TEXTCALLBACK;
    return i;
  }
  return -1;
}

BOOL CRectButtonWndSimpleImpl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && (header->code == TTN_NEEDTEXTW || header->code == TTN_NEEDTEXTA) && header->idFrom <= 0xFFFF) {
    CRectButtonArray arr;
    GetButtons(arr);
    const INT_PTR index = (INT_PTR)header->idFrom;
    FillToolTipText(header, index >= 0 && index < arr.GetSize() && arr[index] ? arr[index]->GetTipText() : CString());
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

LRESULT CRectButtonWndSimpleImpl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_MOUSELEAVE) {
    ForgetUnlistedButtons();
    if (m_pHoverButton && m_pHoverButton->IsEnabled()) m_pHoverButton->OnMouseMove(0, -1, -1);
    m_pHoverButton = nullptr;
    return CWnd::WindowProc(message, wParam, lParam);
  }
  if (message == WM_IDLEUPDATECMDUI) {
    CWnd* owner = GetOwner();
    CFrameWnd* target = owner ? dynamic_cast<CFrameWnd*>(owner) : nullptr;
    if (!target) target = GetParentFrame();
    if (target) OnUpdateCmdUI(target, (BOOL)wParam);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

/*
 * Keeps a list of windows of which at most one is current, and resizes them all with the bar.
 * AddWindow hides a newcomer and lays it out, ShowWindowInBar swaps the current one, and
 * GetCurrentWindow turns the shared index into a pointer, with -1 meaning none. Windows added
 * early get their parent in OnCreate.
 */
#include "controls/docking/MyContainerBar.h"

#include <algorithm>

#include "platform/gui/DC.h"
#include "platform/gui/Messages.h"

#ifndef WM_CHANGEUISTATE
#define WM_CHANGEUISTATE 0x0127
#endif
#ifndef WM_QUERYUISTATE
#define WM_QUERYUISTATE 0x0129
#endif
#ifndef UIS_SET
#define UIS_SET 1
#endif

IMPLEMENT_DYNAMIC(CMyContainerBar, CMyControlBar)

CWnd* CMyContainerBar::GetCurrentWindow() const
{
  if (m_nCurrent < 0 || m_nCurrent >= (int)m_windows.size()) return nullptr;
  return m_windows[m_nCurrent];
}

void CMyContainerBar::AddWindow(CWnd* pWnd)
{
  if (!pWnd) return;
  pWnd->ShowWindow(SW_HIDE);
  // A window added twice keeps one entry, but is hidden and laid out again.
  if (std::find(m_windows.begin(), m_windows.end(), pWnd) == m_windows.end()) m_windows.push_back(pWnd);
  if (m_hWnd) {
    pWnd->SetParent(this);
    // The keyboard cues (underlined mnemonics, focus rectangles) follow the bar's.
    const LRESULT state = SendMessage(WM_QUERYUISTATE, 0, 0);
    // The action sits in the low word and the flags in the high word: state 3 gives 0x30001.
    const WPARAM change = (WPARAM)((state << 16) + UIS_SET);
    SendMessage(WM_CHANGEUISTATE, change, 0);
    pWnd->SendMessage(WM_CHANGEUISTATE, change, 0);
  }
  LayoutChild(pWnd, nullptr);
}

void CMyContainerBar::RemoveWindow(CWnd* pWnd)
{
  auto it = std::find(m_windows.begin(), m_windows.end(), pWnd);
  if (it == m_windows.end()) return;
  const int index = (int)(it - m_windows.begin());
  m_windows.erase(it);
  // With three windows and index 2 shown, removing the first makes the index 1.
  if (index == m_nCurrent)
    m_nCurrent = -1;
  else if (index < m_nCurrent)
    --m_nCurrent;  // else the index would name another window than the one shown
}

int CMyContainerBar::ShowWindowInBar(CWnd* pWnd)
{
  if (!pWnd) {
    for (CWnd* w : m_windows) w->ShowWindow(SW_HIDE);
    m_nCurrent = -1;
    return -1;
  }
  auto it = std::find(m_windows.begin(), m_windows.end(), pWnd);
  if (it == m_windows.end()) return -1;
  const int index = (int)(it - m_windows.begin());
  // Asking for the window already current skips the hiding, yet still shows and raises it.
  if (index != m_nCurrent) {
    if (CWnd* current = GetCurrentWindow()) current->ShowWindow(SW_HIDE);
    m_nCurrent = index;
  }
  pWnd->ShowWindow(SW_SHOW);
  pWnd->BringWindowToTop();
  return index;
}

void CMyContainerBar::LayoutChild(CWnd* pWnd, const RECT* pRect)
{
  if (!pWnd) return;
  if (pRect) {
    pWnd->MoveWindow(pRect, TRUE);
    return;
  }
  CRect rc;
  if (m_hWnd) {
    GetClientRect(&rc);
    rc.top += MYBAR_SIZING_EDGE;
    // A bar 2 pixels high would give top 4 and bottom 2; this makes the rectangle empty instead of
    // inverted.
    rc.bottom = std::max(rc.bottom, rc.top);
  }
  pWnd->MoveWindow(&rc, TRUE);
}

int CMyContainerBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CMyControlBar::OnCreate(lpCreateStruct) == -1) return -1;
  for (CWnd* w : m_windows) w->SetParent(this);
  return 0;
}

void CMyContainerBar::OnSize(UINT nType, int cx, int cy)
{
  CMyControlBar::OnSize(nType, cx, cy);
  CRect rc(0, 0, cx, cy);
  // Docked, the band above the window is the bar's sizing edge.
  if (!(m_dwStyle & CBRS_FLOATING)) {
    rc.top += MYBAR_SIZING_EDGE;
    rc.bottom = std::max(rc.bottom, rc.top);
  }
  // Hidden windows are sized too, so ShowWindowInBar needs no layout.
  for (CWnd* w : m_windows) w->MoveWindow(&rc, TRUE);
}

void CMyContainerBar::OnPaint(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  for (int i = 0; i < 4; ++i) pDC->FillSolidRect(rc.left, rc.top + i, rc.Width(), 1, kBandColors[i]);
}

BOOL CMyContainerBar::OnEraseBkgnd(CDC* pDC) { return GetCurrentWindow() ? TRUE : FALSE; }

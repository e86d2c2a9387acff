/*
 * Sizes and stacks control bars along the edges of a frame, and houses a floating bar in a small
 * frame of its own. A dock bar and its bars point at each other without ownership, so AddBar,
 * RemoveBar and a bar's OnDestroy have to keep both sides in step. A size change of the dock bar
 * leads to LayoutBars, which asks the visible bars for their size through CalcDynamicLayout and
 * places them one after another. Switching between docked and floating is left to the dock site,
 * which CDockContext calls.
 */
#include "platform/gui/ControlBar.h"

#include <QWidget>

#include <algorithm>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)
IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CFrameWnd)

// CControlBar ------------------------------------------------------------------------------------------

CControlBar::CControlBar() = default;

CControlBar::~CControlBar()
{
  // Leaves the dock bar or small frame while this is still a control bar.
  if (m_hWnd) DestroyWindow();
  // A bar can be listed in a dock bar without having a window; there is nothing to destroy then,
  // so it is unlisted here.
  if (m_pDockBar) m_pDockBar->RemoveBar(this);
}

BOOL CControlBar::Create(LPCTSTR lpszTitle, DWORD dwStyle, CWnd* pParentWnd, UINT nID)
{
  // Only the CBRS bits are kept in m_dwStyle. Of the window bits just WS_VISIBLE is passed on
  // below; the rest of dwStyle is dropped.
  m_dwStyle = dwStyle & CBRS_ALL;
  return CreateEx(0, nullptr, lpszTitle, WS_CHILD | WS_CLIPSIBLINGS | (dwStyle & WS_VISIBLE), CRect(0, 0, 0, 0),
                  pParentWnd, nID);
}

void CControlBar::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

// isHidden() is the bar's own state, unlike Qt's isVisible(), which is also false while a parent
// is hidden. Bars can thus be laid out before their frame is shown.
BOOL CControlBar::IsVisible() const
{
  const QWidget* w = GetWidget();
  return w && !w->isHidden() ? TRUE : FALSE;
}

// 32767 stands for "as long as there is room"; LayoutBars cuts it down to the client length.
CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
  const QWidget* w = GetWidget();
  const int cx = w ? w->width() : 0;
  const int cy = w ? w->height() : 0;
  return bHorz ? CSize(bStretch ? 32767 : cx, cy) : CSize(cx, bStretch ? 32767 : cy);
}

CSize CControlBar::CalcDynamicLayout(int /*nLength*/, DWORD nMode)
{
  // Of the mode only LM_STRETCH and LM_HORZ matter here; a bar that wants other sizes for docked
  // or floating states overrides this.
  return CalcFixedLayout((nMode & LM_STRETCH) ? TRUE : FALSE, (nMode & LM_HORZ) ? TRUE : FALSE);
}

LRESULT CControlBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_IDLEUPDATECMDUI) {
    // The frame whose handlers decide: the owner (the dock site, also while floating), else the frame around.
    CWnd* owner = GetOwner();
    CFrameWnd* target = owner && owner->IsFrameWnd() ? static_cast<CFrameWnd*>(owner) : GetParentFrame();
    if (target) OnUpdateCmdUI(target, (BOOL)wParam);
    return 0;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CControlBar::OnDestroy()
{
  if (m_pDockBar) {
    m_pDockBar->RemoveBar(this);
    m_pDockBar = nullptr;
  }
  // The frame drops its pointer so that its OnSize and OnClose no longer reach this bar. The
  // GetBar() test spares a frame that already holds another bar.
  if (IsFloating())
    if (auto* floatingFrame = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, GetParentFrame()))
      if (floatingFrame->GetBar() == this) floatingFrame->RemoveBar();
  CWnd::OnDestroy();
}

// CDockBar ---------------------------------------------------------------------------------------------

BOOL CDockBar::Create(CFrameWnd* pParentWnd, UINT nID)
{
  m_dwStyle = 0;
  if (!CreateEx(0, nullptr, nullptr, WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
  // AlignStyle reads the control ID from the window, so this can only follow a successful
  // CreateEx.
  m_dwStyle = AlignStyle();
  m_pDockSite = pParentWnd;
  // It lies where the frame keeps its bars and client (for a frame with a page area, beside that area).
  QWidget* area = pParentWnd->DockAreaWidget();
  if (area && area != GetWidget()->parentWidget()) GetWidget()->setParent(area);
  return TRUE;
}

DWORD CDockBar::AlignStyle() const
{
  switch (GetDlgCtrlID()) {
    case AFX_IDW_DOCKBAR_TOP: return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_BOTTOM: return CBRS_ALIGN_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT: return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT: return CBRS_ALIGN_RIGHT;
    default: return 0;
  }
}

void CDockBar::AddBar(CControlBar* pBar)
{
  // Adding a bar twice keeps one entry. The order of m_bars is the order in which bars are
  // stacked.
  if (std::find(m_bars.begin(), m_bars.end(), pBar) == m_bars.end()) m_bars.push_back(pBar);
  pBar->m_pDockBar = this;
}

void CDockBar::RemoveBar(CControlBar* pBar)
{
  m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), pBar), m_bars.end());
  // The back pointer is cleared only if it still means this dock bar, so a bar already added to
  // another one keeps its new link.
  if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
}

int CDockBar::VisibleBarCount() const
{
  return (int)std::count_if(m_bars.begin(), m_bars.end(), [](CControlBar* b) { return b->m_hWnd && b->IsVisible(); });
}

// Thickness is the sum over the visible bars: heights of 26 and 30 give 56. The skipping and the
// modes must match LayoutBars, or the space reserved would differ from the space used.
CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL /*bHorz*/)
{
  const bool horz = IsHorizontal();
  int thickness = 0;
  for (CControlBar* bar : m_bars) {
    if (!bar->m_hWnd || !bar->IsVisible()) continue;
    const CSize s = bar->CalcDynamicLayout(-1, horz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
    thickness += std::max(0, horz ? (int)s.cy : (int)s.cx);
  }
  const int length = bStretch ? 32767 : 0;
  return horz ? CSize(length, thickness) : CSize(thickness, length);
}

void CDockBar::LayoutBars()
{
  CRect client;
  GetClientRect(&client);
  const bool horz = IsHorizontal();
  int at = 0;
  for (CControlBar* bar : m_bars) {
    if (!bar->m_hWnd || !bar->IsVisible()) continue;
    const CSize s = bar->CalcDynamicLayout(-1, horz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
    if (horz) {
      // A length of 0 or one beyond the client takes the full width: in a client 800 wide, 200
      // stays 200, while 0 and 32767 both become 800.
      const int cx = s.cx > 0 && s.cx < client.Width() ? (int)s.cx : client.Width();
      bar->MoveWindow(0, at, cx, (int)std::max<LONG>(s.cy, 0), TRUE);
      at += (int)std::max<LONG>(s.cy, 0);
    } else {
      const int cy = s.cy > 0 && s.cy < client.Height() ? (int)s.cy : client.Height();
      bar->MoveWindow(at, 0, (int)std::max<LONG>(s.cx, 0), cy, TRUE);
      at += (int)std::max<LONG>(s.cx, 0);
    }
  }
}

void CDockBar::OnSize(UINT nType, int cx, int cy)
{
  CControlBar::OnSize(nType, cx, cy);
  LayoutBars();
}

// CDockContext -----------------------------------------------------------------------------------------

CDockContext::CDockContext(CControlBar* pBar) : m_pBar(pBar), m_pDockSite(pBar ? pBar->m_pDockSite : nullptr) {}

void CDockContext::ToggleDocking()
{
  if (!m_pBar || !m_pDockSite) return;
  if (m_pBar->IsFloating()) {
    m_pDockSite->DockControlBar(m_pBar, m_uMRUDockID);
    return;
  }
  CPoint at = m_ptMRUFloatPos;
  // A negative coordinate counts as no remembered position, and the bar then floats where it now
  // stands on screen.
  if (at.x < 0 || at.y < 0) {
    CRect r;
    m_pBar->GetWindowRect(&r);
    at = r.TopLeft();
  }
  m_pDockSite->FloatControlBar(m_pBar, at);
}

// CMiniDockFrameWnd ------------------------------------------------------------------------------------

BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD /*dwBarStyle*/)
{
  // The size is only a start value; AddBar fits the frame to its bar.
  return CreateEx(WS_EX_TOOLWINDOW, nullptr, L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                  CRect(0, 0, 100, 40), pParent, 0);
}

void CMiniDockFrameWnd::AddBar(CControlBar* pBar)
{
  m_pBar = pBar;
  pBar->SetParent(this);
  const CSize s = pBar->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH);
  // Window size minus client size is the decoration. With a 100x40 window and a 92x14 client, a
  // 200x30 bar needs 208x56.
  CRect frame;
  GetWindowRect(&frame);
  CRect client;
  GetClientRect(&client);
  // The client area takes the bar's size; the decoration stays as it is.
  SetWindowPos(nullptr, 0, 0, std::max<LONG>(s.cx, 1) + frame.Width() - client.Width(),
               std::max<LONG>(s.cy, 1) + frame.Height() - client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The client is read again because the resize above changed it.
  GetClientRect(&client);
  pBar->MoveWindow(&client, TRUE);
  CString title;
  pBar->GetWindowText(title);
  SetWindowText(title);
}

// Only forgets the bar; its window, its parent and this frame stay as they are.
void CMiniDockFrameWnd::RemoveBar() { m_pBar = nullptr; }

void CMiniDockFrameWnd::OnSize(UINT nType, int cx, int cy)
{
  CFrameWnd::OnSize(nType, cx, cy);
  if (m_pBar && m_pBar->m_hWnd) m_pBar->MoveWindow(0, 0, cx, cy, TRUE);
}

// The base OnClose is not called, so closing does not destroy the frame.
void CMiniDockFrameWnd::OnClose()
{
  // Closing a floating bar hides it; it stays floating for when it is shown again.
  if (m_pBar && m_pBar->m_pDockSite)
    m_pBar->m_pDockSite->ShowControlBar(m_pBar, FALSE, FALSE);
  else
    ShowWindow(SW_HIDE);
}

// The frame deletes itself once its window is gone, so it must be created with new and not be used
// after that.
void CMiniDockFrameWnd::PostNcDestroy() { delete this; }

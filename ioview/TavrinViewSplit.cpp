// CTavrinView: splitting by command and by dragging from an edge of the page, the view's own commands and
// the layout dialog.
#include <algorithm>

#include "common/Language.h"
#include "controls/tabs/TabSplitWnd.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "platform/gui/Messages.h"
#include "platform/gui/MessageBox.h"

namespace {

// The view's commands: splits (new view right, left, above, below, as a tab), close pane, layout dialog.
constexpr UINT KCmdSplitRight = 32773;
constexpr UINT KCmdSplitLeft = 32774;
constexpr UINT KCmdSplitTop = 32775;
constexpr UINT KCmdSplitBottom = 32776;
constexpr UINT KCmdSplitTab = 32777;
constexpr UINT KCmdClosePane = 32778;
constexpr UINT KCmdLayoutDialog = 32779;
constexpr UINT KCmdMinSizeLock = 46001;

// Split cursor resources.
constexpr UINT KCursorSplitNS = 290;
constexpr UINT KCursorSplitRight = 291;
constexpr UINT KCursorSplitLeft = 292;
constexpr UINT KCursorNoRight = 293;
constexpr UINT KCursorNoLeft = 294;
constexpr UINT KCursorNoNS = 295;

// Caption for the warnings and title for the page of an empty view; an empty string when there is
// no main frame.
CString SplitAppName()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  return frame ? frame->GetAppName() : CString();
}

}  // namespace

// Maps the ids to system cursors. Left and right share a shape, but the ids stay apart so that
// GetLastSplitCursor can tell them from each other. Cursors loaded with a null instance are shared
// by the system and must not be destroyed.
HCURSOR CTavrinView::LoadSplitCursor(UINT nID)
{
  switch (nID)
  {
    case KCursorSplitNS: return ::LoadCursor(nullptr, IDC_SIZENS);
    case KCursorSplitRight:
    case KCursorSplitLeft: return ::LoadCursor(nullptr, IDC_SIZEWE);
    case KCursorNoRight:
    case KCursorNoLeft:
    case KCursorNoNS: return ::LoadCursor(nullptr, IDC_NO);
    default: return nullptr;
  }
}

void CTavrinView::ShowSplitCursor(UINT nID)
{
  // The id is recorded even when it has no cursor; the pointer then keeps its present shape.
  m_nLastCursor = nID;
  if (HCURSOR cursor = LoadSplitCursor(nID)) ::SetCursor(cursor);
}

BOOL CTavrinView::IsPageZoomed()
{
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this);
  // Answering TRUE without a page makes SplitView, OpenLayoutDialog and the layout part of the
  // callers refuse through the same test as a zoomed page.
  return page ? page->IsViewMaximized() : TRUE;
}

BOOL CTavrinView::IsZoomedMaxView()
{
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this);
  return page && IsWindowVisible() && page->GetMaximizedView() == this;
}

// Outside a page IsPageZoomed is TRUE and IsZoomedMaxView is FALSE, so the command is offered
// there as well.
BOOL CTavrinView::CanToggleMinMaxLock() { return m_bMinMax || (IsPageZoomed() && !IsZoomedMaxView()); }

// Checks type, zoom and size in that order, then leaves the actual change of the layout to the
// page. Callers must expect null; each refusal except a bad type has already told the user why.
CTavrinView* CTavrinView::SplitView(int iType, double dRatio)
{
  // Relies on the layout types being consecutive numbers from ELITab up to ELIBottom.
  if (iType < ELITab || iType > ELIBottom) return nullptr;
  CLanguage* language = CLanguage::Instance();
  if (IsPageZoomed())
  {
    MessageBox(language->GetText(L"TavrinView_219_0", L"最大化时, 不允许再切分时图"), SplitAppName(), MB_ICONWARNING);
    return nullptr;
  }
  CRect rc;
  GetClientRect(&rc);
  // Only the side being divided counts: a view 100 px wide is refused a left or right split, one
  // of 101 px is accepted. A new tab divides nothing, so it passes both size tests.
  if ((iType == ELILeft || iType == ELIRight) && rc.Width() <= 100)
  {
    MessageBox(language->GetText(L"TavrinView_225_0", L"视图尺寸过小,不能切分!"), SplitAppName(), MB_ICONWARNING);
    return nullptr;
  }
  if ((iType == ELITop || iType == ELIBottom) && rc.Height() <= 100)
  {
    MessageBox(language->GetText(L"TavrinView_233_0", L"视图尺寸过小,不能切分!"), SplitAppName(), MB_ICONWARNING);
    return nullptr;
  }
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this);
  return page ? page->InsertViewToLayout(this, iType, dRatio) : nullptr;
}

void CTavrinView::OpenLayoutDialog()
{
  if (IsPageZoomed()) return;
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->OpenLayoutDialog(this);
}

BOOL CTavrinView::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  // The command ids do not follow the order of the layout types (32773 is right, while left is
  // type 1), so each is mapped by name. Command splits give both panes half. These ids count as
  // handled even when the split is refused; others go to CWnd.
  switch (id)
  {
    case KCmdSplitRight: SplitView(ELIRight, 0.5); return TRUE;
    case KCmdSplitLeft: SplitView(ELILeft, 0.5); return TRUE;
    case KCmdSplitTop: SplitView(ELITop, 0.5); return TRUE;
    case KCmdSplitBottom: SplitView(ELIBottom, 0.5); return TRUE;
    case KCmdSplitTab: SplitView(ELITab, 0.5); return TRUE;
    case KCmdClosePane:
      if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this)) page->DelIoViewFromLayout(this);
      return TRUE;
    case KCmdLayoutDialog: OpenLayoutDialog(); return TRUE;
    case KCmdMinSizeLock: ToggleMinMaxLock(); return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
  }
}

// ---- edge-drag splitting ----

CRect CTavrinView::GetPageEdgeRect()
{
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this);
  // Without a page there are no edges, so the rectangle is empty.
  if (!page) return CRect(0, 0, 0, 0);
  // The layout's area: the page's client rectangle below the caption band.
  CRect rc;
  if (CWnd* root = page->GetLayoutRoot())
  {
    root->GetWindowRect(&rc);
    // The root is measured on the screen and brought into page coordinates, the system in which
    // PreTranslateMouse compares the pointer with the edges.
    page->ScreenToClient(&rc);
  }
  else
  {
    page->GetClientRect(&rc);
  }
  // Climbs from the view towards the page and stops at the nearest tabbed splitter; splitters
  // further out do not change the rectangle.
  for (CWnd* wnd = GetParent(); wnd && wnd != page; wnd = wnd->GetParent())
    if (auto* tabs = dynamic_cast<CTabSplitWnd*>(wnd))
    {
      if (!tabs->IsStripHidden() && tabs->m_wndTab.GetSafeHwnd() && tabs->m_wndTab.IsWindowVisible())
      {
        CRect bar;
        tabs->m_wndTab.GetWindowRect(&bar);
        // With a layout bottom at 600 and a tab bar 24 px high, the lower edge moves to 576, so
        // the bar's own area lies beyond the edge line.
        rc.bottom -= bar.Height();
      }
      break;
    }
  return rc;
}

// Resets the drag state and undoes the preview. It may be called at any time: when no drag is
// running it clears the flags and stops, which matters because plain mouse moves away from the
// edges come through here too.
void CTavrinView::EndSplitDrag()
{
  // Kept in a local because the member is cleared before the test that needs it.
  const int mode = m_iDragMode;
  m_bEdgeHover = FALSE;
  m_bDragPressed = FALSE;
  m_bDragValid = FALSE;
  m_iDragMode = 0;
  if (mode == 0) return;
  // The container was hidden under the preview; its current view comes back.
  if (m_IoViewManager.GetSafeHwnd()) m_IoViewManager.ShowWindow(SW_SHOW);
  const int i = m_IoViewManager.GetCurTab();
  // An empty container, or one without a current tab, has no view to bring back.
  if (i >= 0 && i < m_IoViewManager.GetIoViewCount())
  {
    m_IoViewManager.SelectIoView(i);
    m_IoViewManager.OnTabChanged();
  }
  // Views that locked their drawing while the drag ran draw again.
  for (int v = 0; v < m_IoViewManager.GetIoViewCount(); ++v)
    if (CIoViewBase* view = m_IoViewManager.GetIoView(v); view && view->GetSafeHwnd() && view->IsWindowVisible())
      view->UnLockRedraw();
  if (m_hWnd) Invalidate(FALSE);
}

void CTavrinView::DrawSplitLine(int x, int y, int iMode)
{
  // The preview covers the container: it is hidden while the drag lasts and OnPaint draws the line.
  m_ptDrag = CPoint(x, y);
  // The visibility test means that the container is hidden once, not again on every move.
  if (iMode != 0 && m_IoViewManager.GetSafeHwnd() && m_IoViewManager.IsWindowVisible())
    m_IoViewManager.ShowWindow(SW_HIDE);
  Invalidate(FALSE);
}

// Runs the drag as a small state machine: a move near an edge sets the hover flag, a press there
// picks the mode and takes the capture, further moves set m_bDragValid and the preview point, and
// the release splits and resets. Presses and moves that belong to a drag or hover are consumed;
// the rest carry on to their window.
BOOL CTavrinView::PreTranslateMouse(MSG* pMsg)
{
  const UINT msg = pMsg->message;
  if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP) return FALSE;
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this);
  if (!page) return FALSE;
  CWnd* target = CWnd::FromHandle(pMsg->hwnd);
  if (!target) return FALSE;
  // The casts to short keep the sign, since a captured mouse can lie left of or above the window:
  // 0xFFFB must read as -5, not 65531.
  CPoint screen((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
  target->ClientToScreen(&screen);
  // The message may be addressed to a child window, so the point goes through screen coordinates.
  // p, in the page, decides which edge is near; v, in this view, decides where the split falls.
  CPoint p = screen, v = screen;
  page->ScreenToClient(&p);
  ScreenToClient(&v);
  const CRect P = GetPageEdgeRect();
  // The zone includes its limit and whatever lies beyond it: with a left edge at 0 and a right
  // edge at 800, x up to 3 is left and x from 797 is right.
  const bool left = p.x <= P.left + KEdgeZone;
  const bool right = p.x >= P.right - KEdgeZone;
  const bool top = p.y <= P.top + KEdgeZone;
  const bool bottom = p.y >= P.bottom - KEdgeZone;
  const BOOL zoomed = IsPageZoomed();
  CRect client;
  GetClientRect(&client);
  const int W = client.Width(), H = client.Height();

  if (msg == WM_MOUSEMOVE)
  {
    if (zoomed) return FALSE;
    if (!m_bDragPressed)
    {
      if (left)
      {
        ShowSplitCursor(KCursorSplitLeft);
        m_bEdgeHover = TRUE;
      }
      else if (right)
      {
        ShowSplitCursor(KCursorSplitRight);
        m_bEdgeHover = TRUE;
      }
      else if (top || bottom)
      {
        ShowSplitCursor(KCursorSplitNS);
        m_bEdgeHover = TRUE;
      }
      else
      {
        m_bEdgeHover = FALSE;
      }
    }
    else if (m_iDragMode != 0)
    {
      const bool across = m_iDragMode == 1 || m_iDragMode == 2;
      const int pos = across ? v.x : v.y;
      const int size = across ? W : H;
      // In a view 400 px wide, positions 50 to 350 are valid. Outside that range the drag goes on,
      // but the refusal cursor shows and a release would not split.
      const bool valid = pos >= KDragMargin && pos <= size - KDragMargin;
      // Both tables are indexed by the drag mode; entry 0 is a filler, as this branch runs only
      // with a mode set.
      static const UINT kValid[5] = {0, KCursorSplitRight, KCursorSplitLeft, KCursorSplitNS, KCursorSplitNS};
      static const UINT kInvalid[5] = {0, KCursorNoRight, KCursorNoLeft, KCursorNoNS, KCursorNoNS};
      ShowSplitCursor(valid ? kValid[m_iDragMode] : kInvalid[m_iDragMode]);
      m_bDragValid = valid;
      DrawSplitLine(v.x, v.y, m_iDragMode);
    }
    // During a drag the flag is still set from the press, so moves are consumed even far from the
    // edge.
    if (m_bEdgeHover) return TRUE;
    EndSplitDrag();
    return FALSE;
  }

  if (msg == WM_LBUTTONDOWN)
  {
    // Comes before the zoom test, so clicking an empty view makes it the frame's target on a
    // zoomed page as well.
    if (IsIoViewManagerEmpty())
    {
      page->SetChildFrameTitle(SplitAppName(), FALSE);
      if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->SetTargetMainView(this);
    }
    if (zoomed) return FALSE;
    m_bDragPressed = TRUE;
    int mode = 0;
    // Later tests win where zones overlap: a press in the lower right corner ends up as mode 3, a
    // split from the bottom.
    if (left) mode = 2;
    if (right) mode = 1;
    if (top) mode = 4;
    if (bottom) mode = 3;
    m_iDragMode = mode;
    // A press away from the edges is no drag and passes on to the window it was meant for.
    if (mode == 0)
    {
      m_bDragPressed = FALSE;
      return FALSE;
    }
    // A press at an edge is over the edge whether or not a move came first.
    m_bEdgeHover = TRUE;
    m_ptDrag = v;
    page->SetActiveMainView(this);
    // Capture brings the later moves and the release here even when the pointer leaves the view.
    SetCapture();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
  }

  // WM_LBUTTONUP
  if (CWnd::GetCapture() == this) ::ReleaseCapture();
  // m_bDragValid is set only by a move, so a press and release on the spot splits nothing.
  if (m_bDragValid && m_bDragPressed && m_iDragMode != 0 && !zoomed && v.x >= 0 && v.y >= 0 && W > 0 && H > 0)
  {
    const int mode = m_iDragMode;
    m_IoViewManager.OnTabChanged();
    // The release point is checked again, as it may differ from the last move. The ratio is the
    // share of the left or upper pane: released at x 300 of 400 from the right edge, this view
    // keeps 0.75 and the new one gets the rest.
    if (mode == 1 && v.x >= KDragMargin + 1)
      SplitView(ELIRight, (double)v.x / W);
    else if (mode == 2 && W - v.x >= KDragMargin + 1)
      SplitView(ELILeft, (double)v.x / W);
    else if (mode == 3 && H - v.y >= KDragMargin + 1)
      SplitView(ELIBottom, (double)v.y / H);
    else if (mode == 4 && v.y >= KDragMargin + 1)
      SplitView(ELITop, (double)v.y / H);
  }
  // Runs on every release that gets this far, so the hidden container comes back even when the
  // split was refused or the point was invalid.
  EndSplitDrag();
  RedrawEmptyHint();
  return FALSE;
}

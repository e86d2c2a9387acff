/*
 * Implements a docking bar that is as wide as its frame when docked, can be resized by its edge,
 * and can be maximized, restored, hidden or floated. PreTranslateMessage starts a docked resize in
 * the drag context, which captures the mouse; WindowProc then feeds that input to MoveResize until
 * EndResize or CancelResize. Both sides share CalcDynamicLayout: tracking writes m_szTrack, and
 * only a commit copies it to the docked or floating size. In these sizes a negative value means
 * not set yet, and the default size stands in.
 */
#include "controls/docking/MyControlBar.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Messages.h"
#include "platform/gui/SystemInfo.h"

#ifndef SM_XVIRTUALSCREEN
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#endif

IMPLEMENT_DYNAMIC(CMyControlBar, CControlBar)
IMPLEMENT_DYNCREATE(CMyMiniDockFrameWnd, CMiniDockFrameWnd)

namespace {

// The resize feedback: a one-pixel dotted line of white and black dots, visible on any background.
class DottedLine : public QWidget
{
public:
  explicit DottedLine(QWidget* parent) : QWidget(parent)
  {
    // The line lies under the pointer during a drag, so it must not take mouse input itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    // The parity of x + y picks the colour: (0,0) is white, (1,0) and (0,1) are black, (1,1) is
    // white again.
    for (int x = 0; x < width(); ++x)
      for (int y = 0; y < height(); ++y) p.fillRect(x, y, 1, 1, ((x + y) & 1) ? Qt::black : Qt::white);
  }
};

// The screen point of a mouse message of any window.
CPoint ScreenPointOf(const MSG* pMsg)
{
  // The macros keep the sign, which matters for points left of or above the window. The point is
  // relative to the window the message was sent to, perhaps a child of the bar, so that window
  // does the conversion.
  CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
  if (CWnd* wnd = CWnd::FromHandle(pMsg->hwnd)) wnd->ClientToScreen(&pt);
  return pt;
}

}  // namespace

// CMyDockContext -----------------------------------------------------------------------------------------

CMyDockContext::CMyDockContext(CControlBar* pBar) : CDockContext(pBar) {}

CMyDockContext::~CMyDockContext() { EraseFeedback(); }

void CMyDockContext::StartDrag(CPoint pt)
{
  // Docked bars stay where they are; floating bars move with their small frame.
  if (!m_pBar->IsFloating() && !m_bDragWhenDocked) return;
  CDockContext::StartDrag(pt);
}

void CMyDockContext::StartResize(int nHitTest, CPoint pt)
{
  if (m_pBar->IsFloating()) {
    CDockContext::StartResize(nHitTest, pt);
    return;
  }
  if (!(m_pBar->GetBarStyle() & CBRS_SIZE_DYNAMIC)) return;
  // Another window's capture is left alone: a resize depends on the bar receiving all mouse input.
  if (CWnd::GetCapture()) return;
  CRect window;
  m_pBar->GetWindowRect(&window);
  // With length 0 and no LM_LENGTHY a docked bar reports its current size, so the feedback starts
  // at the present height and m_szTrack stays untouched.
  const CSize size = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH);
  m_rectDragHorz = CRect(window.TopLeft(), size);
  m_rectDragVert = m_rectDragHorz;
  m_rectFrameDragHorz = m_rectDragHorz;
  // Points are screen coordinates here and in MoveResize, since the offset is the difference of
  // the two.
  m_ptLast = pt;
  m_nHitTest = nHitTest;
  m_bTracking = TRUE;
  m_pBar->SetCapture();
  DrawFeedback();
}

void CMyDockContext::MoveResize(CPoint pt)
{
  if (!m_bTracking) return;
  const CSize offset = pt - m_ptLast;
  int length;
  DWORD mode;
  if (m_nHitTest == HTLEFT || m_nHitTest == HTRIGHT) {
    if (m_nHitTest == HTLEFT)
      m_rectDragHorz.left += offset.cx;
    else
      m_rectDragHorz.right += offset.cx;
    length = m_rectDragHorz.Width();
    mode = LM_HORZ;
  } else {
    // Dragging the top edge up by 30 on a bar from 500 to 700 moves top to 470, and the length
    // becomes 230.
    if (m_nHitTest == HTTOP)
      m_rectDragHorz.top += offset.cy;
    else
      m_rectDragHorz.bottom += offset.cy;
    length = m_rectDragHorz.Height();
    mode = LM_HORZ | LM_LENGTHY;
  }
  // Dragging the top past the bottom gives a negative height. CalcDynamicLayout would ignore it
  // and return the old docked height; 0 makes it apply the minimum height.
  length = std::max(length, 0);
  const CSize size = m_pBar->CalcDynamicLayout(length, mode);
  const CRect virtualScreen(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                            GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                            GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN));
  CRect frame = m_rectFrameDragHorz;
  // The edge opposite the dragged one stays fixed: with bottom 700 and a height of 230 the top
  // becomes 470. The size comes from the layout, so minimum heights already show in the feedback.
  if (m_nHitTest == HTLEFT || m_nHitTest == HTTOP) {
    frame.left = frame.right - size.cx;
    frame.top = frame.bottom - size.cy;
  } else {
    frame.right = frame.left + size.cx;
    frame.bottom = frame.top + size.cy;
  }
  CRect visible;
  // A frame that would lie wholly off the screens is dropped and the last one kept. An empty
  // virtual screen means the metrics gave nothing to test against, so the frame is accepted.
  if (visible.IntersectRect(&frame, &virtualScreen) || virtualScreen.IsRectEmpty()) {
    m_rectFrameDragHorz = frame;
    m_rectDragHorz = frame;
  }
  // Offsets are counted from the previous move, not from the start of the drag.
  m_ptLast = pt;
  DrawFeedback();
}

void CMyDockContext::EndResize()
{
  if (!m_bTracking) return;
  EndLoop();
  // For a docked bar the commit ignores the length passed here and takes the height tracked in
  // m_szTrack. It must come before RecalcLayout, which needs the new docked size.
  m_pBar->CalcDynamicLayout(m_rectDragHorz.Width(), LM_HORZ | LM_COMMIT);
  if (m_pDockSite) m_pDockSite->RecalcLayout(TRUE);
}

void CMyDockContext::CancelResize()
{
  // No commit is made, so m_szDocked keeps the height it had before the drag.
  if (m_bTracking) EndLoop();
}

void CMyDockContext::EndLoop()
{
  m_bTracking = FALSE;  // before the grab goes: losing it must not cancel again
  EraseFeedback();
  // Capture that has already passed to another window is not released.
  if (CWnd::GetCapture() == m_pBar) ReleaseCapture();
}

void CMyDockContext::DrawFeedback()
{
  CWnd* top = m_pBar->GetTopLevelParent();
  QWidget* host = top ? top->GetWidget() : nullptr;
  if (!host) return;
  // One line widget serves the whole drag and is moved on each call; EraseFeedback deletes it and
  // clears the pointer, so the next drag makes a new one.
  if (!m_pLine) m_pLine = new DottedLine(host);
  // The line marks only the top of the tracked frame, converted from screen to top-level widget
  // coordinates.
  const QPoint at = host->mapFromGlobal(QPoint(m_rectFrameDragHorz.left, m_rectFrameDragHorz.top));
  m_pLine->setGeometry(at.x(), at.y(), std::max<int>(m_rectFrameDragHorz.Width(), 1), 1);
  m_pLine->raise();
  m_pLine->show();
  m_pLine->update();
}

void CMyDockContext::EraseFeedback()
{
  delete m_pLine;
  m_pLine = nullptr;
}

// CMyControlBar ------------------------------------------------------------------------------------------

CMyControlBar::CMyControlBar() = default;

CMyControlBar::~CMyControlBar()
{
  // The window goes first, while the context and the other members still exist for messages sent
  // during destruction.
  if (m_hWnd) DestroyWindow();
  // The unique_ptr frees the context after this body, so the base class must not be left pointing
  // at it.
  if (m_pDockContext == m_pMyContext.get()) m_pDockContext = nullptr;
}

BOOL CMyControlBar::Create(LPCTSTR lpszTitle, DWORD dwStyle, CWnd* pParentWnd, UINT nID)
{
  return CControlBar::Create(lpszTitle, dwStyle, pParentWnd, nID);
}

int CMyControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CControlBar::OnCreate(lpCreateStruct) == -1) return -1;
  m_pMyContext = std::make_unique<CMyDockContext>(this);
  // StartDrag checks this flag and refuses to drag a docked bar; ToggleBarDocking can still float
  // it.
  m_pMyContext->m_bDragWhenDocked = FALSE;
  m_pDockContext = m_pMyContext.get();
  return 0;
}

void CMyControlBar::SetDefaultSize(int cx, int cy)
{
  if (m_szDefault != CSize(cx, cy)) m_szDefault = CSize(cx, cy);
}

CSize CMyControlBar::GetBarSize() const
{
  if (!m_hWnd) return m_szDefault;
  CRect rc;
  GetClientRect(&rc);
  return rc.Size();
}

CSize CMyControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
  CFrameWnd* frame = m_pDockSite ? m_pDockSite : GetParentFrame();
  CRect client;
  if (frame) frame->GetClientRect(&client);
  // Unstretched, the bar spans the client width of its frame at the default height; without a
  // frame the width is 0.
  if (!bStretch) return CSize(client.Width(), m_szDefault.cy);
  return bHorz ? CSize(MYBAR_MAXIMIZED_HEIGHT, m_szDefault.cy) : CSize(m_szDefault.cx, MYBAR_MAXIMIZED_HEIGHT);
}

CSize CMyControlBar::CalcDynamicLayout(int nLength, DWORD nMode)
{
  if (nMode & LM_STRETCH) return CalcFixedLayout(TRUE, (nMode & LM_HORZ) != 0);
  CFrameWnd* frame = m_pDockSite ? m_pDockSite : GetParentFrame();
  CRect client;
  if (frame) frame->GetClientRect(&client);
  const int w = client.Width();
  // Each dimension is filled in separately, so a width that was tracked survives when only the
  // height is unset.
  auto orDefault = [this](CSize& s) {
    if (s.cx < 0) s.cx = m_szDefault.cx;
    if (s.cy < 0) s.cy = m_szDefault.cy;
  };

  if (!IsFloating()) {
    // Ends a docked resize: the tracked height becomes the docked one. If nothing was ever
    // tracked, the default height is committed.
    if (nMode & LM_COMMIT) {
      if (m_szTrack.cy < 0) m_szTrack.cy = m_szDefault.cy;
      m_szDocked.cy = m_szTrack.cy;
      return CSize(w, m_szTrack.cy);
    }
    // Only the tracked height changes while dragging; m_szDocked is left alone so that a cancel
    // needs no undo.
    if (nLength >= 0 && (nMode & LM_LENGTHY)) {
      m_szTrack.cy = std::max(nLength, MYBAR_MIN_DOCKED_HEIGHT);
      return CSize(w, m_szTrack.cy);
    }
    return CSize(w, m_szDocked.cy >= 0 ? m_szDocked.cy : m_szDefault.cy);
  }

  if (nMode & LM_MRUWIDTH) {
    orDefault(m_szFloat);
    return m_szFloat;
  }
  // The commit of a floating resize changes one dimension, the height with LM_LENGTHY and
  // otherwise the width, and keeps the other as tracked. A length of 0 or less commits the tracked
  // size as it is.
  if (nMode & LM_COMMIT) {
    orDefault(m_szTrack);
    if ((nMode & LM_LENGTHY) && nLength > 0)
      m_szTrack.cy = nLength;
    else if (nLength > 0)
      m_szTrack.cx = nLength;
    m_szFloat = m_szTrack;
    return m_szFloat;
  }
  // Asked while floating for the size it would have docked: the width of the dock site, or else of
  // the top-level window, and the last docked height.
  if (nMode & LM_HORZDOCK) {
    CWnd* top = GetTopLevelParent();
    CRect topClient;
    if (m_pDockSite)
      m_pDockSite->GetClientRect(&topClient);
    else if (top)
      top->GetClientRect(&topClient);
    return CSize(topClient.Width(), m_szDocked.cy >= 0 ? m_szDocked.cy : m_szDefault.cy);
  }
  if (nLength < 1) return m_szDefault;
  if (nMode & LM_LENGTHY)
    m_szTrack.cy = std::max(nLength, MYBAR_MIN_FLOAT_HEIGHT);
  else
    m_szTrack.cx = std::max(nLength, MYBAR_MIN_FLOAT_WIDTH);
  orDefault(m_szTrack);
  return m_szTrack;
}

void CMyControlBar::SetBarSize(int cx, int cy)
{
  // Negative values are refused because they stand for unset in the stored sizes.
  if (cx < 0 || cy < 0) return;
  if (!m_hWnd) {
    m_szDefault = CSize(cx, cy);
    return;
  }
  // Floating and docked sizes are kept apart, so a bar that changes between the two finds its
  // former size again.
  if (IsFloating())
    m_szFloat = CSize(cx, cy);
  else
    m_szDocked = CSize(cx, cy);
  // A hidden bar only stores the size; no layout is run for it here.
  if (IsWindowVisible()) {
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout(TRUE);
    if (m_pDockSite) m_pDockSite->RecalcLayout(TRUE);
  }
}

CMDIFrameWnd* CMyControlBar::GetMDIFrame() const
{
  // Walks up the parents first; if none is an MDI frame, as can happen while the bar floats in its
  // small frame, the dock site is tried.
  for (CWnd* w = GetParent(); w; w = w->GetParent())
    if (auto* mdi = DYNAMIC_DOWNCAST(CMDIFrameWnd, w)) return mdi;
  return DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pDockSite);
}

BOOL CMyControlBar::MaximizeBar()
{
  CMDIFrameWnd* mdi = GetMDIFrame();
  if (!mdi || IsFloating()) return FALSE;
  // The bars already leave the pages no height.
  if (mdi->GetClientAreaRect().Height() == 0 && IsWindowVisible()) return TRUE;
  // A hidden bar comes back first, so the size kept for the restore is the one it shows. Shown after the
  // size is kept, the restore of the showing would clear it, and the bar could never be restored.
  if (IsBarHidden() && m_pDockSite) m_pDockSite->ShowControlBar(this, TRUE, FALSE);
  const CSize current = GetBarSize();
  // Only the first maximize records the size. Maximizing again would otherwise store the maximized
  // height as the one to restore.
  if (m_szRestore.cy <= 0) m_szRestore = current;
  SetBarSize(current.cx, MYBAR_MAXIMIZED_HEIGHT);
  return TRUE;
}

BOOL CMyControlBar::RestoreBar()
{
  if (!GetMDIFrame()) return FALSE;
  BOOL done = FALSE;
  if (IsBarHidden()) {
    // IsBarHidden is true only with a dock site, so the pointer is set here.
    m_pDockSite->ShowControlBar(this, TRUE, FALSE);
    done = TRUE;
  }
  if (IsBarMaximized()) {
    SetBarSize(GetBarSize().cx, m_szRestore.cy);
    // Clearing the kept size is what ends the maximized state, as IsBarMaximized tests it. A bar
    // maximized at height 200 holds 200 here until this line.
    m_szRestore = CSize(-1, -1);
    done = TRUE;
  }
  return done;
}

BOOL CMyControlBar::HideBar()
{
  if (!m_pDockSite) return FALSE;
  m_pDockSite->ShowControlBar(this, FALSE, FALSE);
  return TRUE;
}

BOOL CMyControlBar::IsBarMaximized() const { return GetMDIFrame() && m_szRestore.cy > 0; }

BOOL CMyControlBar::IsBarHidden() const { return m_pDockSite && !IsWindowVisible(); }

BOOL CMyControlBar::ToggleBarDocking()
{
  if (!m_pMyContext || !m_pDockSite) return FALSE;
  // The press of a double click on the sizing edge may have started a resize: it ends here unchanged.
  m_pMyContext->CancelResize();
  if (!IsFloating()) {
    // A maximized bar must be restored before it can float.
    if (IsBarMaximized()) return FALSE;
    // A negative coordinate is taken as no remembered position, and the bar is centred on its
    // top-level window: a centre x of 500 and a default width of 300 give 350.
    if (m_pMyContext->m_ptMRUFloatPos.x < 0 || m_pMyContext->m_ptMRUFloatPos.y < 0) {
      CRect frame;
      (GetTopLevelParent() ? GetTopLevelParent() : m_pDockSite)->GetWindowRect(&frame);
      m_pMyContext->m_ptMRUFloatPos =
        CPoint(frame.CenterPoint().x - m_szDefault.cx / 2, frame.CenterPoint().y - m_szDefault.cy / 2);
    }
  }
  m_pMyContext->ToggleDocking();
  return TRUE;
}

CRect CMyControlBar::GetSizingEdge() const
{
  // An empty rectangle means no resizing by the edge; PreTranslateMessage and OnSetCursor both
  // rely on that.
  if (!m_hWnd || IsFloating() || !(m_dwStyle & CBRS_SIZE_DYNAMIC)) return CRect();
  CRect window;
  GetWindowRect(&window);
  if (m_dwStyle & CBRS_ALIGN_BOTTOM) return CRect(window.left, window.top, window.right, window.top + MYBAR_SIZING_EDGE);
  if (m_dwStyle & CBRS_ALIGN_TOP)
    return CRect(window.left, window.bottom - MYBAR_SIZING_EDGE, window.right, window.bottom);
  return CRect();
}

BOOL CMyControlBar::PreTranslateMessage(MSG* pMsg)
{
  const CRect edge = GetSizingEdge();
  if (!IsBarMaximized() && !edge.IsRectEmpty()) {
    if (pMsg->message == WM_MOUSEMOVE && edge.PtInRect(ScreenPointOf(pMsg))) {
      const HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
      // Only the first cursor is saved: on later moves the previous cursor is already the sizing
      // one.
      if (!m_hSavedCursor) m_hSavedCursor = previous;
    } else if (pMsg->message == WM_LBUTTONDOWN && m_pMyContext) {
      // A press inside the top 4 pixels of the window moves the top edge, whichever side the bar is on.
      CRect top;
      GetWindowRect(&top);
      top.bottom = top.top + MYBAR_SIZING_EDGE;
      if (!top.PtInRect(ScreenPointOf(pMsg))) return CControlBar::PreTranslateMessage(pMsg);
      m_pMyContext->StartResize(HTTOP, ScreenPointOf(pMsg));
      if (m_hSavedCursor) ::SetCursor(m_hSavedCursor);
      m_hSavedCursor = nullptr;
      // The press is consumed, so a child window under the edge does not see it.
      return TRUE;
    }
  }
  return CControlBar::PreTranslateMessage(pMsg);
}

BOOL CMyControlBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
  CPoint pt;
  GetCursorPos(&pt);
  // TRUE stops further cursor handling, which could replace the sizing cursor set in
  // PreTranslateMessage.
  if (!IsBarMaximized() && GetSizingEdge().PtInRect(pt)) return TRUE;
  return CControlBar::OnSetCursor(pWnd, nHitTest, message);
}

LRESULT CMyControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  // While a docked resize runs the bar holds the mouse: its input drives the resize.
  if (m_pMyContext && m_pMyContext->IsTracking()) {
    CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
      case WM_MOUSEMOVE:
        // Captured mouse messages carry the bar's client coordinates, while MoveResize works in
        // screen ones.
        ClientToScreen(&pt);
        m_pMyContext->MoveResize(pt);
        return 0;
      case WM_LBUTTONUP:
        m_pMyContext->EndResize();
        return 0;
      case WM_RBUTTONDOWN:
        m_pMyContext->CancelResize();
        return 0;
      case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
          m_pMyContext->CancelResize();
          return 0;
        }
        break;
      // Capture taken away by another window cancels the resize, and the base class still gets the
      // message. EndLoop's own release does not arrive here, as tracking is already off by then.
      case WM_CAPTURECHANGED:
        m_pMyContext->CancelResize();
        break;
      default:
        break;
    }
  }
  return CControlBar::WindowProc(message, wParam, lParam);
}

void CMyControlBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CMyControlBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
  const bool inDock = m_pDockBar || IsFloating();
  // A hit test of -1 means no tool lies under the point, so double clicks on a tool go to the base
  // class.
  if (inDock && OnToolHitTest(point, nullptr) == -1) {
    ToggleBarDocking();
    return;
  }
  CControlBar::OnLButtonDblClk(nFlags, point);
}

// CMyMiniDockFrameWnd ------------------------------------------------------------------------------------

int CMyMiniDockFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CMiniDockFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The same minimums as CalcDynamicLayout applies to a floating bar, so the frame cannot shrink
  // below what the bar reports.
  GetWidget()->setMinimumSize(MYBAR_MIN_FLOAT_WIDTH, MYBAR_MIN_FLOAT_HEIGHT);
  return 0;
}

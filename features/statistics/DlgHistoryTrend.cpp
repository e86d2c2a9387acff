/*
 * Runs a modal window with a chart and a trade list for one day, and lets the user change the day,
 * the split and the chart's visibility. PreTranslateMessage sees keys and mouse messages before
 * the two child views do, and drives nearly everything: page keys go through StepDay to ChangeDay,
 * mouse actions change m_SizeList or the chart's visibility and then call Layout. m_ptDrag is
 * shared by hovering, dragging, painting and the cursor, with x = -1 meaning that the pointer is
 * not on the strip. The merchandise and day must be set before DoModal, because OnInitDialog reads
 * them.
 */
#include "features/statistics/DlgHistoryTrend.h"

#include <algorithm>

#include "common/Language.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewTrend.h"
#include "ioview/tradeflow/IoViewTimeSale.h"
#include "model/KLineSearch.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/Keys.h"

CDlgHistoryTrend::CDlgHistoryTrend(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetDialogFont(L"宋体", 10);
  SetInitialSize(700, 500);
}

CDlgHistoryTrend::~CDlgHistoryTrend()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgHistoryTrend::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  CViewData* hub = CIoViewBase::GetDocumentViewData();
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_NOTIFY;
  m_pList = std::make_unique<CIoViewTimeSale>();
  m_pList->SetViewData(hub);
  m_pList->Create(style, this, CRect(0, 0, 0, 0), IDC_HISTORY_LIST);
  m_pList->SetHistoryDate(m_Day);
  m_pChart = std::make_unique<CIoViewTrend>();
  m_pChart->SetViewData(hub);
  m_pChart->Create(style, this, CRect(0, 0, 0, 0), IDC_HISTORY_CHART);
  m_pChart->SetHistoryDay(m_Day);
  if (hub && m_pMerch) {
    hub->OnViewMerchChanged(m_pList.get(), m_pMerch);
    hub->OnViewMerchChanged(m_pChart.get(), m_pMerch);
  }
  // The day again now that the views hold the merchandise (its market gives the day's sessions).
  m_pList->SetHistoryDate(m_Day);
  m_pChart->SetHistoryDay(m_Day);
  m_DragLine.Create(this, CRect(0, 0, 0, 0), IDC_HISTORY_DRAG_LINE, WS_CHILD);
  m_pChart->SetFocus();
  ModifyStyle(WS_MINIMIZEBOX, WS_MAXIMIZEBOX);
  // The title comes from the chart, so it is set only after the chart has its merchandise and day.
  SetWindowText(m_pChart->GetHistoryTrendTitle(m_Day));
  MoveWindow(CRect(0, 0, 700, 500));
  CenterWindow(GetParent());
  Layout();
  return TRUE;
}

void CDlgHistoryTrend::Layout()
{
  // Emptied first, so that the early return and the list-only layout leave no strip to paint or to
  // grab. OnSize can arrive before the views exist, hence the checks that follow.
  m_RectSplitter.SetRectEmpty();
  if (!m_pChart || !m_pList || !m_pChart->GetSafeHwnd() || !m_pList->GetSafeHwnd()) return;
  CRect c;
  GetClientRect(&c);
  // IsWindowVisible is also false for a child whose parent is hidden. While the dialog is not yet
  // shown both views report hidden, and the second test then still picks the split layout.
  if (m_pChart->IsWindowVisible() || !m_pList->IsWindowVisible()) {
    // Zero means that no width has been chosen yet; the list is asked for one, with
    // KDefaultListWidth as the fallback.
    if (m_SizeList.cx == 0) {
      int width = 0;
      m_SizeList.cx = m_pList->GetColumnGroupWidth(width) && width > 0 ? width : KDefaultListWidth;
    }
    // With a client 700 wide and a list of 200, the list spans 500 to 700, the strip 498 to 500
    // and the chart 0 to 498. In a client narrower than the list, the list starts at the left edge
    // and the chart gets zero width.
    const CRect list(std::max<LONG>(c.right - m_SizeList.cx, c.left), c.top, c.right, c.bottom);
    m_pList->MoveWindow(list);
    m_RectSplitter = CRect(list.left - KStripWidth, c.top, list.left, c.bottom);
    m_pChart->MoveWindow(CRect(c.left, c.top, std::max<LONG>(list.left - KStripWidth, c.left), c.bottom));
  } else {
    m_pList->MoveWindow(c);
  }
}

void CDlgHistoryTrend::OnSize(UINT nType, int cx, int cy)
{
  CDialogEx::OnSize(nType, cx, cy);
  Layout();
  // The erase handler paints nothing, so the strip has to be redrawn at its new place by a full
  // repaint.
  Invalidate();
}

void CDlgHistoryTrend::OnPaint(CDC* pDC)
{
  if (!pDC) return;
  CRect c;
  GetClientRect(&c);
  const COLORREF strip = CHistoryDragLine::LineColour();
  if (!m_RectSplitter.IsRectEmpty()) pDC->FillSolidRect(m_RectSplitter, strip);
  // The line that follows the pointer during a drag over the strip's place (over the views it is the line
  // window's own).
  if (m_bDragging && m_ptDrag.x >= 0) pDC->FillSolidRect(CRect(m_ptDrag.x, c.top, m_ptDrag.x + KStripWidth, c.bottom), strip);
}

void CDlgHistoryTrend::PlaceDragLine(int x)
{
  if (!m_DragLine.GetSafeHwnd()) return;
  if (x < 0) {
    m_DragLine.ShowWindow(SW_HIDE);
    return;
  }
  CRect c;
  GetClientRect(&c);
  // wndTop raises the line above both views, which would otherwise cover it; SWP_NOACTIVATE leaves
  // the activation as it was.
  m_DragLine.SetWindowPos(&CWnd::wndTop, x, c.top, KStripWidth, c.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  m_DragLine.Invalidate();
}

COLORREF CHistoryDragLine::LineColour()
{
  return CFaceScheme::Instance() ? CFaceScheme::Instance()->GetSysColor(2) : RGB(128, 0, 0);
}

BOOL CHistoryDragLine::OnEraseBkgnd(CDC* pDC)
{
  CRect c;
  GetClientRect(&c);
  if (pDC) pDC->FillSolidRect(c, LineColour());
  return TRUE;
}

void CHistoryDragLine::OnPaint(CDC* pDC) { OnEraseBkgnd(pDC); }

BOOL CDlgHistoryTrend::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
  if (CWnd::GetCapture() == this || m_ptDrag.x != -1) {
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    // TRUE ends the handling here, so the default code does not put another cursor back.
    return TRUE;
  }
  return CDialogEx::OnSetCursor(pWnd, nHitTest, message);
}

void CDlgHistoryTrend::PostNcDestroy()
{
  // The views are freed here, after the window is gone, and GetChart and GetList return null from
  // then on. The dialog itself is not deleted, because it lives on the stack of
  // ShowHistoryTrendDialog.
  m_pChart.reset();
  m_pList.reset();
  CDialogEx::PostNcDestroy();
}

bool CDlgHistoryTrend::StepDay(int iStep)
{
  if (!m_pMerch) return false;
  int index = -1;
  CMerchKLineNode* node = nullptr;
  if (!m_pMerch->FindMerchKLineNode(EKTBDay, index, node) || !node || node->m_aKLines.GetSize() == 0) return false;
  const int shown = FindKLineIndex(node->m_aKLines, m_Day, false);
  if (shown < 0) return false;
  const int last = (int)node->m_aKLines.GetSize() - 1;
  // With five bars and the last one shown (index 4), a step of +1 is clamped back to 4 and
  // reported as no change; a step of -1 goes to 3.
  const int next = std::clamp(shown + iStep, 0, last);
  if (next == shown) return false;
  ChangeDay(node->m_aKLines[next].m_TimeCurrent);
  return true;
}

// Only sets the day and the title. The data requests are left to the key-up branch of
// PreTranslateMessage.
void CDlgHistoryTrend::ChangeDay(CGmtTime day)
{
  m_Day = day;
  if (m_pChart) {
    m_pChart->SetHistoryDay(day);
    SetWindowText(m_pChart->GetHistoryTrendTitle(day));
  }
  if (m_pList) m_pList->SetHistoryDate(day);
}

CRect CDlgHistoryTrend::WidenedSplitter() const
{
  CRect rc = m_RectSplitter;
  // Makes the 2-pixel strip 4 pixels wide for the mouse: 498 to 500 becomes 497 to 501. An empty
  // strip stays empty, so nothing can be grabbed while the chart is hidden.
  if (!rc.IsRectEmpty()) rc.InflateRect(1, 0);
  return rc;
}

CPoint CDlgHistoryTrend::ClientPoint(const MSG* pMsg) const
{
  // The message may belong to a child view, whose coordinates start at its own corner, so the
  // point goes through screen coordinates. The macros keep the sign, which matters when a captured
  // pointer leaves the window to the left.
  CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
  if (CWnd* target = CWnd::FromHandle(pMsg->hwnd)) target->ClientToScreen(&pt);
  ScreenToClient(&pt);
  return pt;
}

BOOL CDlgHistoryTrend::PreTranslateMessage(MSG* pMsg)
{
  // Escape cancels the dialog as a dialog's key handling does, also while a view holds the focus (the views
  // take every key they are given, so the key would never reach the dialog).
  if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    OnCancel();
    return TRUE;
  }
  if (!pMsg || !m_pMerch) return CDialogEx::PreTranslateMessage(pMsg);
  const bool pageKey = pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT;
  if (pMsg->message == WM_KEYDOWN && pageKey) {
    // The flag is set only if the day really moved, so a key press at either end of the bars
    // requests nothing. The key is consumed in both cases. Holding PageUp over 30 bars changes the
    // day 30 times but makes one request per view on release.
    if (StepDay(pMsg->wParam == VK_PRIOR ? -1 : 1)) m_bPendingRequest = TRUE;
    return TRUE;
  }
  if (pMsg->message == WM_KEYUP && pageKey) {
    if (m_bPendingRequest) {
      m_bPendingRequest = FALSE;
      if (m_pChart) m_pChart->RequestViewData();
      if (m_pList) m_pList->RequestViewData();
    }
    return TRUE;
  }
  CRect c;
  GetClientRect(&c);
  switch (pMsg->message) {
    case WM_LBUTTONDOWN:
      if (m_pList && WidenedSplitter().PtInRect(ClientPoint(pMsg))) {
        // Capture brings the later moves and the button release to the dialog even when the
        // pointer is over a view. No line is drawn until the first move, as the drag point is
        // reset to -1.
        SetCapture();
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        m_ptDrag = CPoint(-1, -1);
        m_bDragging = true;
        return TRUE;
      }
      if (CWnd* clicked = CWnd::FromHandle(pMsg->hwnd)) clicked->SetFocus();
      break;
    case WM_MOUSEMOVE:
      if (CWnd::GetCapture() == this) {
        m_ptDrag = ClientPoint(pMsg);
        PlaceDragLine(m_ptDrag.x);
        Invalidate();
        return TRUE;
      }
      m_ptDrag = CPoint(-1, -1);
      if (WidenedSplitter().PtInRect(ClientPoint(pMsg))) {
        m_ptDrag = ClientPoint(pMsg);
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
      }
      break;
    case WM_LBUTTONUP:
      if (pMsg->hwnd == m_hWnd && CWnd::GetCapture() == this) {
        ReleaseCapture();
        ::SetCursor(nullptr);
        m_bDragging = false;
        PlaceDragLine(-1);
        // Releasing at x = 450 in a client 700 wide gives a list of 250. Beyond the right edge the
        // difference is negative and becomes 1; a zero would make Layout fall back to the initial
        // width.
        m_SizeList.cx = std::max<LONG>(1, c.right - ClientPoint(pMsg).x);
        m_ptDrag = CPoint(-1, -1);
        Layout();
        Invalidate();
        return TRUE;
      }
      break;
    case WM_LBUTTONDBLCLK:
      if (m_pList && m_pChart && (pMsg->hwnd == m_pList->GetSafeHwnd() ||
                                  m_pList->IsChild(CWnd::FromHandle(pMsg->hwnd)))) {
        // The visibility is switched before Layout, which reads it to choose between the split and
        // the list alone.
        m_pChart->ShowWindow(m_pChart->IsWindowVisible() ? SW_HIDE : SW_SHOW);
        Layout();
        Invalidate();
        return TRUE;
      }
      break;
    default: break;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

int ShowHistoryTrendDialog(CIoViewBase* pView, const CGmtTime& day)
{
  if (!pView || !pView->GetMerch() || day.GetYear() <= 1900) return IDCANCEL;
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CDlgHistoryTrend dialog(frame ? frame->GetMainFrameWnd() : nullptr);
  dialog.SetMerchAndDay(pView->GetMerch(), day);
  return (int)dialog.DoModal();
}

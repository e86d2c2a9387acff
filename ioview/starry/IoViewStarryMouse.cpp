// The scatter chart's mouse and keys: the hovered star's figures, the zoom selection (none, anchored,
// selected, zoomed), the filtered list, the keys and the keyboard wizard's choice.
#include "ioview/starry/IoViewStarry.h"

#include "common/HotKey.h"
#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "controls/grid/GridCellSymbol.h"
#include "controls/grid/GridTypes.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "model/Merch.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Keys.h"
#include "platform/gui/TrackMouseEvent.h"

namespace {

// A selection must be wider and higher than this.
constexpr int kStarryMinSelection = 2;

CString StarryMouseText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

// The selection's rectangle with its far edge included, for point tests.
CRect StarryInclusive(const CRect& rc) { return CRect(rc.left, rc.top, rc.right + 1, rc.bottom + 1); }

}  // namespace

// ---- geometry of the selection ----

bool CIoViewStarry::IsInChart(CPoint pt) const
{
  // Both far edges count as inside, unlike CRect::PtInRect. With an empty chart rectangle no point
  // is inside, so every selection state then reads as none.
  return !m_rcChart.IsRectEmpty() && pt.x >= m_rcChart.left && pt.x <= m_rcChart.right && pt.y >= m_rcChart.top &&
         pt.y <= m_rcChart.bottom;
}

CPoint CIoViewStarry::ClampToChart(CPoint pt) const
{
  // std::clamp needs its low bound not above its high one, so the high bound is raised where a
  // rectangle is inverted: with left 50 and right 40 both bounds become 50 and x comes out as 50.
  return CPoint(std::clamp<int>(pt.x, m_rcChart.left, std::max<int>(m_rcChart.left, m_rcChart.right)),
                std::clamp<int>(pt.y, m_rcChart.top, std::max<int>(m_rcChart.top, m_rcChart.bottom)));
}

// Puts the two corners in order, so a selection may be drawn in any direction. The result is true
// only when both ends are set. rc is written even when it is false, so callers must test the
// result before using rc.
bool CIoViewStarry::GetSelectionRect(CRect& rc) const
{
  rc = CRect(std::min(m_ptZoomStart.x, m_ptZoomEnd.x), std::min(m_ptZoomStart.y, m_ptZoomEnd.y),
             std::max(m_ptZoomStart.x, m_ptZoomEnd.x), std::max(m_ptZoomStart.y, m_ptZoomEnd.y));
  return IsInChart(m_ptZoomStart) && IsInChart(m_ptZoomEnd);
}

// Gives the rectangle from the anchor to the pointer while the second corner is still open. The
// pointer is clamped, so dragging past the chart stretches the rectangle only to its edge. As with
// GetSelectionRect, rc is filled even when the result is false.
bool CIoViewStarry::GetDragRect(CPoint pt, CRect& rc) const
{
  const CPoint p = ClampToChart(pt);
  rc = CRect(std::min(m_ptZoomStart.x, p.x), std::min(m_ptZoomStart.y, p.y), std::max(m_ptZoomStart.x, p.x),
             std::max(m_ptZoomStart.y, p.y));
  return IsInChart(m_ptZoomStart);
}

CIoViewStarry::E_SelectState CIoViewStarry::GetSelectState() const
{
  // The state is not stored but read from the two points, where (-1, -1) means unset: start unset
  // is none, start alone is anchored, both are selected. Zooming is kept apart in m_bZoomed.
  if (!IsInChart(m_ptZoomStart)) return ESSNone;
  return IsInChart(m_ptZoomEnd) ? ESSSelected : ESSAnchored;
}

void CIoViewStarry::CancelSelection(CPoint pt, BOOL bRedraw)
{
  // Only the points are cleared: m_bZoomed and the axis ranges stay, so a selection made inside a
  // zoomed chart can be dropped without leaving the zoom.
  m_ptZoomStart = m_ptZoomEnd = CPoint(-1, -1);
  if (bRedraw) DrawCursorOverlay(pt.x, pt.y);
}

void CIoViewStarry::CancelZoom()
{
  // A selection begun while zoomed goes too, because its pixels refer to the ranges that are about
  // to be recalculated.
  m_ptZoomStart = m_ptZoomEnd = CPoint(-1, -1);
  m_bZoomed = 0;
  RecalcRange(TRUE);
}

void CIoViewStarry::FinishSelection(CPoint pt)
{
  m_ptZoomEnd = ClampToChart(pt);
  CRect rc;
  // The end point must be stored first, as GetSelectionRect reads it. Both sides must exceed the
  // minimum: from (100, 100) to (102, 180) the width is 2 and the selection is cancelled, while
  // 103 gives 3 and passes.
  if (!GetSelectionRect(rc) || rc.Width() <= kStarryMinSelection || rc.Height() <= kStarryMinSelection) {
    CancelSelection(pt, TRUE);
    return;
  }
  FillList();
  DrawCursorOverlay(pt.x, pt.y);
}

void CIoViewStarry::ApplyZoom()
{
  CRect rc;
  const bool selected = GetSelectionRect(rc);
  // Set on the strength of the selection alone. If a corner then fails to convert to values, the
  // CancelZoom at the end sets it back to 0.
  m_bZoomed = selected ? 1 : 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (selected && PointToValue(rc.left, rc.top, &x1, &y1) && PointToValue(rc.right, rc.bottom, &x2, &y2)) {
    // The corners are already converted to values here, so the pixel points can go. They would
    // mark a different area once the ranges change.
    CancelSelection(m_ptCursor, FALSE);
    // Screen y grows downward, so the bottom edge's value y2 is passed before the top edge's y1.
    SetRange(x1, x2, y2, y1, TRUE);
    return;
  }
  CancelZoom();
}

// ---- merchandise ----

void CIoViewStarry::SelectMerch(CMerch* pMerch, BOOL bRedraw)
{
  // Null clears the selection and tells nobody. Anything else is also passed to
  // OnVDataMerchChanged, which makes it the current merchandise and may start the timer that
  // requests its price.
  m_pSelectedMerch = pMerch;
  if (bRedraw) DrawCursorOverlay(m_ptCursor.x, m_ptCursor.y);
  if (pMerch) OnVDataMerchChanged(pMerch->m_iMarketId, pMerch->m_StrCode, pMerch);
}

void CIoViewStarry::OpenMerch(CMerch* pMerch)
{
  // Null is accepted so that a hit test's result can be passed straight in, as the double click
  // does.
  if (!pMerch) return;
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->ChangeViewMerch(pMerch, this);
}

CString CIoViewStarry::PriceText(CMerch* pMerch, float fPrevClose) const
{
  // pMerch must not be null here, since its number of decimals is read directly.
  return FloatToSignedString((float)GetAxisValue(pMerch, 6), fPrevClose, pMerch->m_iSaveDec, FALSE, TRUE, FALSE, FALSE);
}

// ---- the hovered star ----

void CIoViewStarry::UpdateHoverInfo(CPoint pt)
{
  CMerch* merch = HitTest(pt);
  // Moves within one star, or across empty space, end here, so the panel is written only when the
  // hovered star changes. Moving off a star gives null, which goes on and blanks the six texts.
  if (merch == m_pHoverMerch) return;
  m_pHoverMerch = merch;
  // Null is not reported, so the last hovered star stays the current merchandise after the pointer
  // has left it.
  if (merch) OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrCode, merch);
  if (!m_GridInfo.GetSafeHwnd()) return;
  const CRealtimePrice* price = merch ? merch->m_pRealtimePrice.get() : nullptr;
  CString texts[6];
  if (price) {
    texts[0] = CUtilTool::GetMerchName(merch, 0);
    texts[1] = merch->m_StrCode;
    texts[2] = PriceText(merch, price->m_fPricePrevClose);
    texts[3] = FloatToSignedString((float)GetAxisValue(merch, 15), 0, merch->m_iSaveDec, FALSE, FALSE, TRUE, FALSE);
    double x = 0, y = 0;
    // Without coordinates the last two texts stay empty, while the name, code and figures are
    // still shown.
    if (GetStarXY(merch, &x, &y)) {
      texts[4] = FloatToString((float)x, merch->m_iSaveDec, TRUE, FALSE, FALSE);
      texts[5] = FloatToString((float)y, merch->m_iSaveDec, TRUE, FALSE, FALSE);
    }
  }
  // Rows 6 and 7 take texts[2] and texts[3], since text i goes to row 4 + i. They are turned into
  // symbol cells before the texts are written, and only row 7 gets the minus flag.
  for (int row = 6; row <= 7; ++row) {
    m_GridInfo.SetCellType(row, 1, RUNTIME_CLASS(CGridCellSymbol));
    if (auto* cell = dynamic_cast<CGridCellSymbol*>(m_GridInfo.GetCell(row, 1))) {
      cell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
      cell->SetSignFlags(row == 6 ? 0 : GCS_SHOW_MINUS);
    }
  }
  for (int i = 0; i < 6; ++i) SetPanelCell(m_GridInfo, 4 + i, 1, texts[i]);
  m_GridInfo.Refresh();
}

// ---- the selection's figures and list ----

void CIoViewStarry::UpdateSelectionInfo(CPoint pt)
{
  CRect r;
  // A finished selection comes first, then the open one that follows the pointer. With no anchor
  // the rectangle is empty, which gives bare axis labels and a count of 0.
  if (!GetSelectionRect(r) && !GetDragRect(pt, r)) r.SetRectEmpty();
  // Runs on each mouse move, so the star count and the grid writes are skipped while the rectangle
  // stays the same.
  if (r == m_rcLastSelection) return;
  const int n = r.IsRectEmpty() ? 0 : CountStarsIn(r);
  CString rowX = StarryMouseText(L"IoViewStarry_4118_0", L"X轴: ");
  CString rowY = StarryMouseText(L"IoViewStarry_4118_1", L"Y轴: ");
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!r.IsRectEmpty() && PointToAxisValue(r.left, r.top, &x1, &y1) && PointToAxisValue(r.right, r.bottom, &x2, &y2)) {
    rowX = CString::Formatted(StarryMouseText(L"IoViewStarry_4139_0", L"X轴: %0.2f —— %0.2f"), x1, x2);
    // The bottom edge's value comes first, so that the range reads from low to high in the usual
    // direction of a chart.
    rowY = CString::Formatted(StarryMouseText(L"IoViewStarry_4140_0", L"Y轴: %0.2f —— %0.2f"), y2, y1);
  }
  m_rcLastSelection = r;
  if (!m_GridZoom.GetSafeHwnd()) return;
  SetPanelCell(m_GridZoom, 0, 0, rowX);
  SetPanelCell(m_GridZoom, 1, 0, rowY);
  SetPanelCell(m_GridZoom, 2, 0, CString::Formatted(StarryMouseText(L"IoViewStarry_4154_0", L"共筛选: %d 个商品"), n));
  m_GridZoom.Refresh();
}

void CIoViewStarry::WriteListRow(int iRow, CMerch* pMerch, float fPrevClose)
{
  m_GridList.SetItemText(iRow, 0, CUtilTool::GetMerchName(pMerch, 0));
  m_GridList.SetItemFormat(iRow, 0, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  // The pointer kept in column 0 is the row's identity: FindListRow compares it and OnNotify reads
  // it back.
  m_GridList.SetItemData(iRow, 0, (LPARAM)pMerch);
  // The cell must become a symbol cell first, or the cast below may yield null and the price would
  // not be written.
  m_GridList.SetCellType(iRow, 1, RUNTIME_CLASS(CGridCellSymbol));
  if (auto* cell = dynamic_cast<CGridCellSymbol*>(m_GridList.GetCell(iRow, 1))) {
    cell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    cell->SetSignFlags(0);
    cell->SetText(PriceText(pMerch, fPrevClose));
  }
}

// Rebuilds the list from the stars whose centre lies in the selection; without a finished
// selection it comes out empty. PtInRect leaves out the right and bottom edges, so in a selection
// from 100 to 200 a centre at 199 counts and one at 200 does not. The array is filled even when
// the grid has no window.
void CIoViewStarry::FillList()
{
  m_aListMerchs.RemoveAll();
  CRect sel;
  if (GetSelectionRect(sel))
    for (const auto& [merch, rc] : m_mapStars)
      if (sel.PtInRect(rc.CenterPoint())) m_aListMerchs.Add(merch);
  if (!m_GridList.GetSafeHwnd()) return;
  // Painting is held back until the rows are complete and must be switched on again below, before
  // the final refresh.
  m_GridList.SendMessage(WM_SETREDRAW, FALSE, 0);
  m_GridList.DeleteAllItems();
  m_GridList.SetRowCount((int)m_aListMerchs.GetSize());
  m_GridList.SetColumnCount(2);
  // The old rows are gone, so the selected merchandise is forgotten with them.
  m_pSelectedMerch = nullptr;
  m_GridList.BeginUpdate();
  for (int i = 0; i < m_aListMerchs.GetSize(); ++i) {
    CMerch* merch = m_aListMerchs[i];
    if (merch->m_pRealtimePrice) WriteListRow(i, merch, merch->m_pRealtimePrice->m_fPricePrevClose);
  }
  m_GridList.EndUpdate();
  if (m_GridList.GetRowCount() > 0) m_GridList.EnsureVisible(0, 0);
  m_GridList.AutoSizeRows();
  m_GridList.SendMessage(WM_SETREDRAW, TRUE, 0);
  m_GridList.ExpandColumnsToFit();
  m_GridList.Refresh();
}

int CIoViewStarry::FindListRow(CMerch* pMerch) const
{
  if (!m_GridList.GetSafeHwnd()) return -1;
  // Rows are matched by pointer, not by code, and -1 means no such row or no grid window.
  for (int row = 0; row < m_GridList.GetRowCount(); ++row)
    if (m_GridList.GetItemData(row, 0) == (LPARAM)pMerch) return row;
  return -1;
}

void CIoViewStarry::UpdateListRow(CMerch* pMerch)
{
  const int row = FindListRow(pMerch);
  const CRealtimePrice* snapshot = PriceOf(pMerch);
  // Called for every price of a block member, listed or not, so a merchandise without a row simply
  // ends here.
  if (row < 0 || !snapshot) return;
  WriteListRow(row, pMerch, snapshot->m_fPricePrevClose);
  m_GridList.RedrawRow(row);
}

void CIoViewStarry::FocusListRow(int iRow)
{
  m_GridList.SetFocusCell(iRow, 0);
  m_GridList.SetSelectedRange(iRow, 0, iRow, 1, FALSE);
  m_GridList.EnsureVisible(iRow, 0);
}

// Returns the focused row, or -1 for a merchandise that is neither listed nor shown as a star. An
// added row joins m_aListMerchs as well, so the list may hold stars from outside the selection.
int CIoViewStarry::FindOrAddListRow(CMerch* pMerch)
{
  int row = FindListRow(pMerch);
  if (row < 0) {
    if (!m_mapStars.count(pMerch) || !m_GridList.GetSafeHwnd()) return -1;
    row = m_GridList.InsertRow(CUtilTool::GetMerchName(pMerch, 0));
    if (row < 0) return -1;
    // The pointer must be stored before UpdateListRow below, which finds the row by it and then
    // fills in the price.
    m_GridList.SetItemData(row, 0, (LPARAM)pMerch);
    m_aListMerchs.Add(pMerch);
  }
  FocusListRow(row);
  UpdateListRow(pMerch);
  return row;
}

// ---- mouse ----

void CIoViewStarry::OnMouseMove(UINT nFlags, CPoint point)
{
  UpdateHoverInfo(point);
  UpdateSelectionInfo(point);
  DrawCursorOverlay(point.x, point.y);
  CRect sel;
  if (GetSelectionRect(sel) && StarryInclusive(sel).PtInRect(point))
    ::SetCursor(LoadCursor(nullptr, IDC_HAND));
  else if (IsInChart(point))
    ::SetCursor(nullptr);  // the cross-hair stands in for the cursor
  // Windows drops a leave request once it has been delivered, so it is made anew on each move;
  // otherwise OnMouseLeave would not come again after the first time.
  TRACKMOUSEEVENT track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = m_hWnd;
  TrackMouseEvent(&track);
  CIoViewBase::OnMouseMove(nFlags, point);
}

void CIoViewStarry::OnMouseLeave()
{
  DrawCursorOverlay(-1, -1);
  CIoViewBase::OnMouseLeave();
}

BOOL CIoViewStarry::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
  CRect sel;
  // TRUE keeps the base class from setting a cursor, which would undo the hand or the hidden
  // cursor chosen in OnMouseMove. The message carries no position, hence m_ptCursor.
  if ((GetSelectionRect(sel) && StarryInclusive(sel).PtInRect(m_ptCursor)) || IsInChart(m_ptCursor)) return TRUE;
  return CIoViewBase::OnSetCursor(pWnd, nHitTest, message);
}

void CIoViewStarry::OnLButtonDown(UINT nFlags, CPoint point)
{
  // With a finished selection, a press inside zooms into it and one outside drops it without
  // starting another. With only an anchor set, the press is the second click and closes the
  // selection.
  if (IsInChart(m_ptZoomStart)) {
    CRect sel;
    if (GetSelectionRect(sel)) {
      if (StarryInclusive(sel).PtInRect(point))
        ApplyZoom();
      else
        CancelSelection(point, TRUE);
    } else {
      FinishSelection(point);
    }
  } else {
    // A press outside the chart anchors at the nearest edge, because the point is clamped rather
    // than refused.
    m_ptZoomStart = ClampToChart(point);
    m_ptZoomEnd = CPoint(-1, -1);
  }
  CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewStarry::OnLButtonUp(UINT nFlags, CPoint point)
{
  // Holds only while the second corner is open, so a release after the press that finished, zoomed
  // or cancelled a selection does nothing here. A release outside the chart leaves the anchor
  // waiting.
  if (IsInChart(m_ptZoomStart) && !IsInChart(m_ptZoomEnd) && IsInChart(point)) {
    // A release where the button went down is a click: the anchor waits for the second click. A release
    // elsewhere ends a drag (and one too narrow or too low cancels it).
    const CPoint p = ClampToChart(point);
    // From (100, 100), a release at (102, 101) is a click and keeps the anchor. One at (130, 101)
    // is a drag, but its height of 1 makes FinishSelection cancel it.
    const bool click = std::abs(p.x - m_ptZoomStart.x) <= kStarryMinSelection &&
                       std::abs(p.y - m_ptZoomStart.y) <= kStarryMinSelection;
    if (!click) FinishSelection(point);
  }
  CIoViewBase::OnLButtonUp(nFlags, point);
}

void CIoViewStarry::OnLButtonDblClk(UINT nFlags, CPoint point)
{
  OpenMerch(HitTest(point));
  CIoViewBase::OnLButtonDblClk(nFlags, point);
}

BOOL CIoViewStarry::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return CIoViewBase::OnNotify(wParam, lParam, pResult);
  if (header->hwndFrom == m_TabAxes.GetSafeHwnd() || header->hwndFrom == m_TabBlocks.GetSafeHwnd()) {
    if (header->code == TCN_SELCHANGE) {
      OnTabSelChange((UINT)header->idFrom);
      if (pResult) *pResult = 1;
      return TRUE;
    }
    return CIoViewBase::OnNotify(wParam, lParam, pResult);
  }
  if (header->hwndFrom != m_GridList.GetSafeHwnd()) return CIoViewBase::OnNotify(wParam, lParam, pResult);
  // The longer grid structure may be read only now that the sender is known to be the list; other
  // controls send different structures.
  const auto* notify = reinterpret_cast<const T_GridNotify*>(lParam);
  const int code = (int)header->code;
  if (code == GVN_SELCHANGED || code == GVN_DBLCLICK) {
    // The row is checked against the grid before its data is read, as a notification may name no
    // valid row.
    CMerch* merch = notify->iRow >= 0 && notify->iRow < m_GridList.GetRowCount()
                        ? reinterpret_cast<CMerch*>(m_GridList.GetItemData(notify->iRow, 0))
                        : nullptr;
    // The stored pointer is looked up among the current stars before it is used, so a row whose
    // star is gone does nothing. The notification still counts as handled.
    if (merch && m_mapStars.count(merch)) {
      if (code == GVN_SELCHANGED)
        SelectMerch(merch, TRUE);
      else
        OpenMerch(merch);
    }
    if (pResult) *pResult = 1;
    return TRUE;
  }
  return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

// ---- keys ----

BOOL CIoViewStarry::PreTranslateMessage(MSG* pMsg)
{
  // A move over one of the child windows (the tab bars, the panel) is the pointer leaving the chart: the
  // layer tells a window of the leave only when the pointer leaves the window with its children.
  if (pMsg->message == WM_MOUSEMOVE && pMsg->hwnd != m_hWnd && m_ptCursor.x >= 0 && m_ptCursor.y >= 0)
    DrawCursorOverlay(-1, -1);
  if (pMsg->message == WM_KEYDOWN) {
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (pMsg->wParam) {
      case VK_ADD:
      case VK_SUBTRACT:
        // Without Ctrl the key goes on to the base class.
        if (!ctrl) break;
        ChangeStarSize(pMsg->wParam == VK_ADD);
        return TRUE;
      case VK_ESCAPE:
        // Zoom comes before selection. CancelZoom clears the points too, so a single press ends
        // both when a selection was begun inside the zoom.
        if (m_bZoomed) {
          CancelZoom();
          return TRUE;
        }
        if (IsInChart(m_ptZoomStart)) {
          CancelSelection(m_ptCursor, TRUE);
          return TRUE;
        }
        break;
      case VK_SPACE:
        if (m_bZoomed) {
          CancelZoom();
          return TRUE;
        }
        // A cancelled selection lets the key go on.
        if (IsInChart(m_ptZoomStart)) CancelSelection(m_ptCursor, TRUE);
        break;
      default: break;
    }
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

LRESULT CIoViewStarry::OnKeyboardWizardChoice(WPARAM wParam, LPARAM lParam)
{
  // The message hands over a heap record that this method must free or pass on; each path below
  // does exactly one of the two.
  auto* posted = reinterpret_cast<CHotKey*>(wParam);
  if (!posted) return 0;
  if (posted->m_eHotKeyType != CHotKey::EHKTMerch) {
    // The frame takes the record over and frees it; freed here when it cannot be posted.
    IIoViewMainFrame* frame = GetIoViewMainFrame();
    CWnd* wnd = frame ? frame->GetMainFrameWnd() : nullptr;
    if (!wnd || !wnd->PostMessage(UM_KEYBOARD_WIZARD_CHOICE, wParam, lParam)) delete posted;
    return 0;
  }
  // Copied and freed at once, so that the early returns below need no clean-up.
  const CHotKey hotKey = *posted;
  delete posted;
  CMerch* merch = nullptr;
  if (!m_pViewData || !m_pViewData->m_MerchManager.FindMerch(hotKey.m_StrParam1, hotKey.m_iParam1, merch)) return 1;
  if (!merch) return 0;
  // A merchandise that is neither listed nor a star is not selected, yet the page and the wizard's
  // owner are still set below.
  if (FindOrAddListRow(merch) >= 0) SelectMerch(merch, TRUE);
  if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this))
    if (auto* main = dynamic_cast<CTavrinView*>(GetParentTavrinView())) page->ActivateFirstView(main);
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->SetKeyboardWizardOwner(this, KKeyboardWizardModeView);
  return 1;
}

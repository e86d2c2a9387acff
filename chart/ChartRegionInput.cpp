// CChartRegion: mouse and key input: picking by colour, selection of curves and user-drawn lines, the handlers
// the region tree dispatches, curves dropped on other regions, moved lines, range selection and the hand-over to
// the self-draw input and the cross cursor.
#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartRegionViewParam.h"
#include "chart/ChartViewHost.h"
#include "chart/MemDCEx.h"
#include "chart/NodeSequence.h"
#include "chart/SelfDrawCurve.h"
#include "chart/SelfDrawTool.h"
#include "controls/XTipWnd.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Keys.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/Wnd.h"

namespace {

// Every chart region of the tree a region belongs to.
void ChartRegionsOfTree(CRegion* pAny, CArray<CChartRegion*, CChartRegion*>& out)
{
  // A region without a root serves as its own root.
  CRegion* root = pAny->GetRoot() ? pAny->GetRoot() : pAny;
  CArray<CRegion*, CRegion*> all;
  root->GetAllRegions(root, all);
  for (INT_PTR i = 0; i < all.GetSize(); i++)
    if (auto* chart = dynamic_cast<CChartRegion*>(all[i])) out.Add(chart);
}

}  // namespace

// Selection -----------------------------------------------------------------------------------------------------

void CChartRegion::SelectChartCurve(CChartCurve* pCurve, const CNodeData& node)
{
  // The old selection is cleared in the whole tree, so at most one chart curve stays selected
  // across its regions. A null pCurve only clears. Self-drawn lines are left alone;
  // SelectSelfDrawLine handles them.
  CArray<CChartRegion*, CChartRegion*> regions;
  ChartRegionsOfTree(this, regions);
  for (INT_PTR r = 0; r < regions.GetSize(); r++) {
    for (int i = 0; i < regions[r]->GetCurveCount(); i++) {
      regions[r]->GetCurve(i)->m_iFlag &= ~(uint32_t)CDrawingCurve::KSelected;
      regions[r]->GetCurve(i)->m_iSelectValue = -1;
    }
  }
  if (!pCurve) return;
  pCurve->m_iFlag |= (uint32_t)CDrawingCurve::KSelected;
  // This is the ID of the node, not its index; -1 marks a curve without a selected value.
  pCurve->m_iSelectValue = (int)node.m_iID;
}

void CChartRegion::SelectSelfDrawLine(CSelfDrawCurve* pLine)
{
  CArray<CChartRegion*, CChartRegion*> regions;
  ChartRegionsOfTree(this, regions);
  for (INT_PTR r = 0; r < regions.GetSize(); r++) {
    auto& lines = regions[r]->GetSelfDrawCurves();
    for (INT_PTR i = 0; i < lines.GetSize(); i++) lines[i]->m_iFlag &= ~(uint32_t)CDrawingCurve::KSelected;
  }
  if (pLine) pLine->m_iFlag |= (uint32_t)CDrawingCurve::KSelected;
}

// Finds the curve or line under a point and, with bSelect, makes it the selection. Callers must
// check m_iCurveType before casting outCurve, and must not expect node data for a self-drawn line.
BOOL CChartRegion::HitTest(int x, int y, CDrawingCurve*& outCurve, CNodeSequence*& outNodes, CNodeData& outNode,
                           BOOL bSelect)
{
  outCurve = nullptr;
  outNodes = nullptr;
  outNode = CNodeData();
  if (!GetMainCurve() || !m_rect.PtInRect(CPoint(x, y))) return FALSE;
  // Clearing comes before the pick, so a click on empty ground inside the region deselects
  // everything, while a point outside m_rect has already returned and leaves the selection as it
  // was.
  if (bSelect) {
    SelectChartCurve(nullptr, CNodeData());
    SelectSelfDrawLine(nullptr);
  }
  CDrawingCurve* picked = PickAt(x, y);
  if (!picked || (picked->m_iFlag & CChartCurve::KNeverPicked)) return FALSE;
  // Type 1 is what makes the cast to CSelfDrawCurve valid. outNodes stays null and outNode stays
  // default for a line.
  if (picked->m_iCurveType == 1) {
    auto* line = static_cast<CSelfDrawCurve*>(picked);
    if (bSelect) SelectSelfDrawLine(line);
    outCurve = line;
    return TRUE;
  }
  auto* curve = static_cast<CChartCurve*>(picked);
  // A curve of another region is refused, because x is converted with the m_rect of this one.
  if (curve->GetParentRegion() != this) return FALSE;
  int index = -1;
  CNodeSequence* nodes = curve->GetNodes();
  if (!curve->XToNodeIndex(x - m_rect.left, index) || !nodes) return FALSE;
  outNodes = nodes;
  // outNodes is already set here, so it can be non-null on a FALSE return; outCurve is still null
  // then.
  if (!nodes->GetAt(index, outNode)) return FALSE;
  if (bSelect) SelectChartCurve(curve, outNode);
  outCurve = curve;
  return TRUE;
}

// Handles at most one object per call, chart curves before self-drawn lines. A chart curve is not
// deleted here: the view is told that it was dropped on no region. A line is owned by
// m_aSelfDrawCurves and is destroyed here.
void CChartRegion::DeleteSelected()
{
  for (INT_PTR i = 0; i < m_aCurves.GetSize(); i++) {
    if (m_aCurves[i]->m_iFlag & (uint32_t)CDrawingCurve::KSelected) {
      if (m_pChartViewParam) m_pChartViewParam->OnCurveDropped(this, m_aCurves[i], nullptr);
      return;
    }
  }
  for (INT_PTR i = 0; i < m_aSelfDrawCurves.GetSize(); i++) {
    CSelfDrawCurve* line = m_aSelfDrawCurves[i];
    if (!(line->m_iFlag & (uint32_t)CDrawingCurve::KSelected)) continue;
    IChartViewHost* host = ChartViewHostOf(GetView());
    // The host and the press state may still point to this line, so both are cleared before the
    // delete; otherwise a later drag would use freed memory.
    if (host && host->GetSelectedSelfDraw() == line) host->SetSelectedSelfDraw(nullptr);
    if (m_pChartViewParam && m_pChartViewParam->m_pPressedLine == line) m_pChartViewParam->m_pPressedLine = nullptr;
    m_aSelfDrawCurves.RemoveAt(i);
    delete line;
    SetDrawFlag(KDrawFrame | KDrawCurves);
    if (CWnd* view = GetView(); view && view->GetSafeHwnd()) view->Invalidate(TRUE);
    // Returning at once also keeps the loop from going on with an array that has just become
    // shorter.
    return;
  }
}

// Confines the pointer to the plot while a self-drawn line is pressed, so the line cannot be
// dragged past the last node. OnLButtonUp lifts the limit again.
void CChartRegion::ClipCursorToNodes()
{
  CWnd* view = GetView();
  CChartCurve* main = GetMainCurve();
  if (!view || !main || m_aCurves.GetSize() == 0) return;
  CRect clip = m_rcPlot;
  clip.right -= 2;
  CNodeSequence* nodes = main->GetNodes();
  if (nodes && nodes->GetSize() > 0) {
    const CNodeData& last = nodes->m_aNodes[nodes->GetSize() - 1];
    int x = 0;
    int y = 0;
    // The node's x counts from the region's left edge: with m_rect.left 60 and x 300 the limit is
    // 360. If the node cannot be placed, the plot edge less 2 pixels stays.
    if (NodeValueToPoint(last.m_iID, last.m_fClose, x, y)) clip.right = x + m_rect.left;
  }
  // ClipCursor expects screen coordinates.
  view->ClientToScreen(&clip);
  ::ClipCursor(&clip);
}

// The point a handler takes, moved into the rectangle the pointer is confined to.
static void ClampToClip(CWnd* view, int& x, int& y)
{
  RECT clip;
  if (!view || !::GetClipCursor(&clip)) return;
  // The clip rectangle is in screen coordinates, so the point is converted, clamped and converted
  // back. Without a view or a readable clip rectangle, x and y stay unchanged.
  POINT p{x, y};
  view->ClientToScreen(&p);
  ::ClampToCursorClip(&p);
  view->ScreenToClient(&p);
  x = p.x;
  y = p.y;
}

// Mouse -----------------------------------------------------------------------------------------------------------

void CChartRegion::OnLButtonDown(int x, int y, int nPass)
{
  CChartRegionViewParam* vp = m_pChartViewParam;
  if (!vp) return;
  // Pass 0 only forgets the previous press. It has to come before the acting pass, or a line or
  // curve pressed earlier would be dragged again by the next move.
  if (nPass == 0) {
    vp->m_pPressedCurve = nullptr;
    vp->m_pPressedLine = nullptr;
    vp->m_pPressRegion = nullptr;
    vp->m_bResizeDrag = 0;
    return;
  }
  vp->m_ptPress = CPoint(x, y);
  // Both points start equal, so GetRangeSelectionFrame finds no rectangle until the pointer has
  // moved.
  vp->m_ptLastDrag = CPoint(x, y);
  if (m_dwFlags & KIgnoreMouse) return;
  const bool inRegion = m_rect.PtInRect(CPoint(x, y)) != FALSE;
  CWnd* view = GetView();
  IChartViewHost* host = ChartViewHostOf(view);
  if (inRegion && m_bTitleButtons) {
    if (const int button = TitleButtonAt(x, y)) {
      if (host) host->SetPickedRegion(this);
      // Posted, not sent, so the view handles the button after this handler has returned.
      if (view && view->GetSafeHwnd()) view->PostMessage(KMsgChartTitleButton, (WPARAM)(INT_PTR)button, 0);
      return;
    }
  }
  if ((m_dwFlags & KHorzAxisRegion) && inRegion) vp->m_bResizeDrag = 1;
  if ((m_dwFlags & (KMainRegion | KVertAxisRegion)) && inRegion) vp->OnRegionLButtonDown(this, x, y, 0);
  CSelfDrawState& tool = CSelfDrawState::Instance();
  // An active drawing tool takes the whole click: it sets the third point if one is awaited,
  // otherwise it starts a new line. Selection and the main region's handler are not reached.
  if ((m_dwFlags & KMainRegion) && tool.HasTool()) {
    if (tool.IsClickPending())
      PlaceThirdPoint(x, y);
    else
      BeginSelfDraw(x, y);
    return;
  }
  CDrawingCurve* hit = nullptr;
  CNodeSequence* nodes = nullptr;
  CNodeData node;
  if (HitTest(x, y, hit, nodes, node, TRUE)) {
    if (hit->m_iCurveType == 1) {
      auto* line = static_cast<CSelfDrawCurve*>(hit);
      line->HitTest(this, x, y);
      vp->m_pPressedLine = line;
      vp->m_pPressRegion = this;
      if (host) host->SetSelectedSelfDraw(line);
      // Only a pressed line confines the pointer. A pressed curve must stay free to travel, since
      // it can be dropped on another region.
      ClipCursorToNodes();
    } else {
      vp->m_pPressedCurve = static_cast<CChartCurve*>(hit);
      vp->m_pPressRegion = this;
      if (host) host->SetSelectedSelfDraw(nullptr);
    }
  }
  CChartCurve* main = GetMainCurve();
  if (host && host->GetMainRegion() == this && main) {
    int index = -1;
    main->XToNodeIndex(x - m_rect.left, index);
    // A nonzero answer means the view has taken the click, so the pressed state and the mouse
    // capture are given up and the redraw below is skipped. index is -1 if no node was found.
    if (vp->OnMainLButtonDown(x, y, index)) {
      vp->m_dwTreeState &= ~(DWORD)CRegionViewParam::KStatePressed;
      ::ReleaseCapture();
      return;
    }
  }
  // Redrawn even without a hit, because HitTest may have removed a selection.
  SetDrawFlag(KDrawAll);
  if (view && view->GetSafeHwnd()) view->Invalidate(TRUE);
}

void CChartRegion::OnLButtonUp(int x, int y) { ::ClipCursor(nullptr); }

void CChartRegion::OnLButtonDblClk(int x, int y)
{
  if (m_dwFlags & KCrossByDblClk) {
    if (!m_bActiveCross) {
      // Set before the OnMouseMove call, which draws the cross only while this flag is on.
      m_bActiveCross = TRUE;
      m_ptCross = CPoint(x, y);
      OnMouseMove(x, y);
      m_bFlushWhole = TRUE;
      FlushScreenBuffer();
    } else {
      m_bActiveCross = FALSE;
      UpdateCrossTitles(0, 0, TRUE);
      if (m_pChartViewParam) m_pChartViewParam->OnCrossNode(this, 0, CNodeData(), 0.0f, 0.0f, 0);
    }
  }
  CChartCurve* main = GetMainCurve();
  // The view hears of the double click whether or not it also toggled the cross.
  if (m_rect.PtInRect(CPoint(x, y)) && main && m_pChartViewParam) {
    int index = -1;
    main->XToNodeIndex(x - m_rect.left, index);
    m_pChartViewParam->OnRegionDblClk(x, y, index);
  }
}

void CChartRegion::OnRButtonDown(int x, int y)
{
  CChartRegionViewParam* vp = m_pChartViewParam;
  if (!vp || (m_dwFlags & KIgnoreMouse) || !m_rect.PtInRect(CPoint(x, y))) return;
  CWnd* view = GetView();
  IChartViewHost* host = ChartViewHostOf(view);
  CChartCurve* main = GetMainCurve();
  // The view gets the first say in its main region; a nonzero answer ends the click before HitTest
  // can change the selection.
  if (host && host->GetMainRegion() == this && main) {
    int index = -1;
    main->XToNodeIndex(x - m_rect.left, index);
    if (vp->OnMainRButtonDown(x, y, index)) return;
  }
  CDrawingCurve* hit = nullptr;
  CNodeSequence* nodes = nullptr;
  CNodeData node;
  const BOOL found = HitTest(x, y, hit, nodes, node, TRUE);
  if (found) {
    SetDrawFlag(KDrawFrame | KDrawCurves);
    if (view && view->GetSafeHwnd()) view->Invalidate(TRUE);
  }
  if (found && hit->m_iCurveType == 1) {
    vp->OnSelfDrawRButtonDown(this, static_cast<CSelfDrawCurve*>(hit), x, y);
    return;
  }
  // Also called when nothing was hit, with a null curve and a null node.
  vp->OnRegionRButtonDown(this, found ? static_cast<CChartCurve*>(hit) : nullptr, nodes, found ? &node : nullptr, x,
                          y);
}

void CChartRegion::OnMouseMove(int x, int y)
{
  // The move the region caused itself by placing the pointer is no user input.
  if (m_dwFlags & KMovingPointer) return;
  // Kept even while no cross is shown; DrawCrossOverlay reads it for redraws.
  m_ptCross = CPoint(x, y);
  CWnd* view = GetView();
  IChartViewHost* host = ChartViewHostOf(view);
  const bool isViewMain = host && host->GetMainRegion() == this;
  // Only the view's main region touches the tip, so a move handled by another region does not hide
  // it.
  if (m_pTipWnd && m_pTipWnd->GetSafeHwnd() && isViewMain && m_pChartViewParam) {
    CString title;
    CString text;
    // A tip shows when the view answers with a title; any other answer hides it.
    if (m_pChartViewParam->GetTipText(x, y, title, text) && !title.IsEmpty()) {
      T_TipInfo info;
      info.pt = CPoint(x, y);
      info.pszTitle = title.GetString();
      info.pszText = text.GetString();
      m_pTipWnd->ShowTip(info);
    } else {
      m_pTipWnd->HideTip();
    }
  }
  CRect viewRect = m_rect;
  if (m_pViewParam) m_pViewParam->GetViewRect(&viewRect);
  // The test area has the width of the region but the height of the view. A region spanning 300 to
  // 400 in a view 600 high still follows a pointer at y 50, so its vertical line moves along with
  // the pointer over another region.
  viewRect.left = m_rect.left;
  viewRect.right = m_rect.right;
  if ((m_dwFlags & KCrossByDblClk) && m_bActiveCross && viewRect.PtInRect(CPoint(x, y))) {
    UpdateCrossTitles(x, y, FALSE);
    if (CChartCurve* main = GetMainCurve()) {
      int current = 0;
      int index = 0;
      // If x is already the column of the current node, the index stays; converting x back could
      // pick another node that shares the same pixel column.
      const bool atCurrent = main->NodeIndexToX(m_iCrossIndex, current) && current == x - m_rect.left;
      if (!atCurrent && main->XToNodeIndex(x - m_rect.left, index)) m_iCrossIndex = index;
    }
    if (m_pViewParam) DrawCross(m_pViewParam->GetScreenBufferDC(), x, y, 0);
  }
  CSelfDrawState& tool = CSelfDrawState::Instance();
  if (!tool.HasTool() && m_rect.PtInRect(CPoint(x, y))) {
    const bool sizing = (m_dwFlags & KHorzAxisRegion) && (m_dwFlags & KHorzDrag);
    ::SetCursor(::LoadCursor(nullptr, sizing ? IDC_SIZEWE : IDC_ARROW));
  }
  if ((m_dwFlags & KMainRegion) && tool.HasTool() && tool.IsClickPending()) PreviewThirdPoint(x, y);
}

void CChartRegion::OnMouseHover(int x, int y)
{
  // While the cross is on, hovering reports no curve.
  if (m_bActiveCross || !m_rect.PtInRect(CPoint(x, y))) return;
  CDrawingCurve* hit = nullptr;
  CNodeSequence* nodes = nullptr;
  CNodeData node;
  if (!HitTest(x, y, hit, nodes, node, FALSE)) return;
  SetDrawFlag(KDrawFrame | KDrawCurves);
  if (CWnd* view = GetView(); view && view->GetSafeHwnd()) view->Invalidate(TRUE);
  if (hit->m_iCurveType == 0 && m_pChartViewParam)
    m_pChartViewParam->OnCurveHover(this, static_cast<CChartCurve*>(hit), nodes, &node, x, y, 0);
}

void CChartRegion::OnMouseLeave(int x, int y)
{
  // A null curve tells the view that no curve is under the pointer any more.
  if (m_rect.PtInRect(CPoint(x, y)) && m_pChartViewParam)
    m_pChartViewParam->OnCurveHover(this, nullptr, nullptr, nullptr, x, y, 0);
}

// The first match wins: the drawing tool, then a pressed line or curve, then axis sizing and range
// selection. A pressed object therefore never stretches a range rectangle as well.
void CChartRegion::OnDragMove(int x, int y)
{
  CChartRegionViewParam* vp = m_pChartViewParam;
  if (!vp || (m_dwFlags & KIgnoreMouse)) return;
  ClampToClip(GetView(), x, y);
  if ((m_dwFlags & KMainRegion) && CSelfDrawState::Instance().HasTool()) {
    DragSelfDraw(x, y);
    return;
  }
  if (vp->m_pPressRegion) {
    // A line is moved only by the region it was pressed in, whereas the cursor for a pressed curve
    // is set by the region under the pointer, which may be a different one.
    if (vp->m_pPressedLine && vp->m_pPressRegion == this)
      vp->m_pPressedLine->OnDragMove(this, vp->GetScreenBufferDC(), nullptr, x, y);
    if (vp->m_pPressedCurve && (vp->m_pPressedCurve->m_iFlag & CChartCurve::KDroppable) &&
        m_rect.PtInRect(CPoint(x, y))) {
      const bool overAxis = this != vp->m_pPressRegion && (m_dwFlags & (KHorzAxisRegion | KVertAxisRegion | KDrawWhenSmall));
      ::SetCursor(LoadChartCursor(overAxis ? IDC_CHART_DROP_AXIS : IDC_CHART_MOVE_LINE));
    }
    return;
  }
  if ((m_dwFlags & KHorzAxisRegion) && (m_dwFlags & KHorzDrag) && vp->m_bResizeDrag)
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
  if (m_dwFlags & KRangeSelect) {
    vp->m_ptLastDrag = CPoint(x, y);
    DrawRangeSelection(vp->GetScreenBufferDC());
  }
}

void CChartRegion::OnDragEnd(int x, int y)
{
  CChartRegionViewParam* vp = m_pChartViewParam;
  if (!vp || (m_dwFlags & KIgnoreMouse)) return;
  ClampToClip(GetView(), x, y);
  // Only the region that holds the clamped release point finishes the drag.
  if (!m_rect.PtInRect(CPoint(x, y))) return;
  if ((m_dwFlags & KMainRegion) && CSelfDrawState::Instance().HasTool()) {
    EndSelfDraw(x, y);
    return;
  }
  if (vp->m_pPressRegion) {
    if (vp->m_pPressedLine && vp->m_pPressRegion == this)
      vp->m_pPressedLine->OnDragEnd(this, vp->GetScreenBufferDC(), vp->GetPickBufferDC(), x, y);
    else if (vp->m_pPressedCurve && vp->m_pPressRegion != this)
      vp->OnCurveDropped(vp->m_pPressRegion, vp->m_pPressedCurve, this);
    return;
  }
  CChartCurve* main = GetMainCurve();
  IChartViewHost* host = ChartViewHostOf(GetView());
  if (!main || !host) return;
  // The range ends where the button was released: moves are tracked only while the rectangle is shown, so a Ctrl
  // drag over a region without range selection would run the statistics over the pressed node alone (a plainly
  // wrong result).
  vp->m_ptLastDrag = CPoint(x, y);
  int first = -1;
  int second = -1;
  if (!main->XToNodeIndex(vp->m_ptPress.x - m_rect.left, first) ||
      !main->XToNodeIndex(vp->m_ptLastDrag.x - m_rect.left, second))
    return;
  int shown = 0;
  int end = 0;
  host->GetShowRange(shown, end);
  // XToNodeIndex counts from the first shown node, the host from the first of all. With shown 120,
  // indices 5 and 30 become 125 and 150. After a drag to the left first is the larger one, and the
  // pair is passed on unsorted.
  first += shown;
  second += shown;
  // A negative state means the key is down. Ctrl goes before zooming, so statistics also work in a
  // region without range selection.
  if (::GetKeyState(VK_CONTROL) < 0)
    host->IntervalStatistics(first, second);
  else if (m_dwFlags & KRangeSelect)
    host->ZoomToRange(first, second);
  else
    return;
  // Makes the two points equal again, so the redraw finds no range rectangle.
  vp->m_ptLastDrag = vp->m_ptPress;
  if (CWnd* view = GetView(); view && view->GetSafeHwnd()) view->Invalidate(TRUE);
}

void CChartRegion::DrawRangeSelection(CDC* pDC)
{
  auto* mem = dynamic_cast<CMemDCEx*>(pDC);
  CRect frame;
  // The cast also yields null for a null pDC, so that case ends here too.
  if (!mem || !GetRangeSelectionFrame(frame)) return;
  mem->DrawFrame(frame.left, frame.top, frame.right, frame.bottom, 0x6E6E6E);
}

BOOL CChartRegion::GetRangeSelectionFrame(CRect& frame) const
{
  const CChartRegionViewParam* vp = m_pChartViewParam;
  if (!(m_dwFlags & KRangeSelect) || !vp) return FALSE;
  const CPoint a = vp->m_ptPress;
  const CPoint b = vp->m_ptLastDrag;
  // A drag with no width or no height gives no frame, nor does a negative x in either point.
  if (a.x == b.x || a.y == b.y || a.x < 0 || b.x < 0) return FALSE;
  // Sorted, so the drag may go in any direction: from (300, 80) to (120, 200) gives 120, 80, 300,
  // 200.
  frame = CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  return TRUE;
}

// Keys and region messages ------------------------------------------------------------------------------------------

BOOL CChartRegion::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  if (nChar == VK_ESCAPE) {
    // Read before SwitchCrossOff clears it. Escape counts as handled only if there was a cross to
    // remove, though the cleanup runs in both cases.
    const BOOL wasOn = m_bActiveCross;
    SwitchCrossOff();
    FlushChartBuffer(FALSE);
    FlushScreenBuffer();
    UpdateCrossTitles(0, 0, TRUE);
    if (CWnd* view = GetView(); view && view->GetSafeHwnd()) view->Invalidate(TRUE);
    return wasOn;
  }
  if (nChar == VK_DELETE) {
    CChartCurve* main = GetMainCurve();
    if (!main || !main->GetNodes()) return FALSE;
    DeleteSelected();
    // TRUE even when nothing was selected; only a region without a main curve or its nodes passes
    // the key on.
    return TRUE;
  }
  return FALSE;
}

void CChartRegion::OnRegionMessage(int nCode, int nParam)
{
  // Just the state changes and the view is informed; no redraw happens here. Other codes have no
  // effect.
  if (nCode == 5) SwitchCrossOff();
}

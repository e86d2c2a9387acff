/*
 * Keeps two full sets of nine cells, K-line and trend charts, alive together and shows one set at
 * a time; the child type picks the set, and CellAt hides that choice from most of the code.
 * Merchandise enters through ShowMerchList, which finds it in the grid or refills the cells by
 * walking the order of the view that OrderView returns; PageMerchs moves that page. Both sets
 * share one active index, so a switch keeps the position. Two one-shot timers do the first fill
 * and add the K-line sub-charts. PreTranslateMessage takes the grid's keys and clicks before the
 * cells' windows get them.
 */
#include "ioview/IoViewDuoGuTongLie.h"

#include <tinyxml.h>

#include <cstring>

#include "chart/ChartRegion.h"
#include "common/HotKey.h"
#include "controls/toolbar/TBWndSpecial.h"
#include "hub/ViewData.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/IoViewTrend.h"
#include "ioview/MPIChildFrame.h"
#include "common/UtilTool.h"
#include "model/Merch.h"
#include "platform/gui/DC.h"
#include "platform/gui/Keys.h"

IMPLEMENT_DYNCREATE(CIoViewDuoGuTongLie, CIoViewBase)

namespace {

// The command whose indicator a new sub-chart of the K-line cells shows ("个股操盘" of the feature bar).
constexpr int KDuoGuSubChartFeature = 35111;

// hWnd is pAncestor's window or lies inside it.
bool DuoGuWindowWithin(HWND hWnd, const CWnd* pAncestor)
{
  if (!pAncestor || !pAncestor->GetSafeHwnd()) return false;
  // The test starts with hWnd itself and climbs through its parents, so a control nested several
  // levels deep in a cell still counts as part of that cell.
  for (CWnd* w = CWnd::FromHandle(hWnd); w; w = w->GetParent())
    if (w == pAncestor) return true;
  return false;
}

}  // namespace

CIoViewDuoGuTongLie::CIoViewDuoGuTongLie()
{
  AddMessageHandler(UM_KEYBOARD_WIZARD_CHOICE, [this](WPARAM w, LPARAM l) { return OnKeyboardWizardChoice(w, l); });
}

CIoViewDuoGuTongLie::~CIoViewDuoGuTongLie() { DestroyChildren(); }

// Right and bottom of a CRect are exclusive, so ending a cell one short of the next one's start
// leaves a one pixel gap for the lines of OnPaint. A client area of 300 x 200 gives w = 100 and h
// = 66: columns start at 0, 100 and 200 and end at 99, 199 and 299, rows start at 0, 66 and 132
// and end at 65, 131 and 200. The last row and column are measured from the far edge and take what
// the division by three leaves over.
void CIoViewDuoGuTongLie::LayoutCells(const CRect& rc, CRect aCells[KCellCount])
{
  const int h = rc.Height() / 3, w = rc.Width() / 3;
  int top = rc.top;
  for (int r = 0; r < 3; r++) {
    const int bottom = r == 2 ? rc.bottom : top + h - 1;
    int left = rc.left;
    for (int c = 0; c < 3; c++) {
      const int right = c == 2 ? rc.right - 1 : left + w - 1;
      aCells[r * 3 + c] = CRect(left, top, right, bottom);
      left = right + 1;
    }
    top = bottom + 1;
  }
}

// Out of range gives null, and so does any index before OnCreate has filled the arrays or after
// DestroyChildren has emptied them. Callers test the result instead of tracking the state of the
// window.
CIoViewKLine* CIoViewDuoGuTongLie::GetKLineCell(int i) const
{
  return i >= 0 && i < m_aKLines.GetSize() ? m_aKLines[i] : nullptr;
}

CIoViewTrend* CIoViewDuoGuTongLie::GetTrendCell(int i) const
{
  return i >= 0 && i < m_aTrends.GetSize() ? m_aTrends[i] : nullptr;
}

CIoViewBase* CIoViewDuoGuTongLie::CellAt(int i) const
{
  if (m_iChildType == KChildKLine) return GetKLineCell(i);
  return GetTrendCell(i);
}

// Lists only the set on show; LockRedraw and UnLockRedraw use it and so leave the hidden set
// alone.
void CIoViewDuoGuTongLie::GetCurrentChildren(CArray<CIoViewBase*, CIoViewBase*>& aViews) const
{
  aViews.RemoveAll();
  const int n = m_iChildType == KChildKLine ? (int)m_aKLines.GetSize() : (int)m_aTrends.GetSize();
  for (int i = 0; i < n; i++) aViews.Add(CellAt(i));
}

// The cells are created without WS_VISIBLE and with an empty rectangle: SetChildType shows one set
// and OnSize gives both their places. Both arrays are filled row by row, so index 5 is row 1,
// column 2 in either, with the window ids 773 and 1029.
int CIoViewDuoGuTongLie::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  const CRect empty(0, 0, 0, 0);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      auto* kline = new CIoViewKLine;
      kline->SetViewData(GetViewData());
      kline->Create(WS_CHILD, this, empty, 768 + i * 3 + j);
      // The cells start with their bars and MA alone: timer 1116 gives each the one sub-chart it has room for.
      kline->StartWithMainIndexOnly(L"MA");
      m_aKLines.Add(kline);
      auto* trend = new CIoViewTrend;
      trend->SetViewData(GetViewData());
      trend->Create(WS_CHILD, this, empty, 1024 + i * 3 + j);
      m_aTrends.Add(trend);
    }
  CopyFaceToChildren();
  SetChildType(m_iChildType, FALSE);
  SetActiveChild(m_iActiveChild);
  return 0;
}

void CIoViewDuoGuTongLie::OnDestroy()
{
  DestroyChildren();
  CIoViewBase::OnDestroy();
}

// Runs from OnDestroy and again from the destructor; the emptied arrays leave the second pass no
// cells to delete. The view withdraws its registration while the cells still exist, and each
// window is destroyed before its object is deleted.
void CIoViewDuoGuTongLie::DestroyChildren()
{
  RegisterAsActiveMultiView(FALSE);
  for (int i = 0; i < m_aKLines.GetSize(); i++) {
    if (m_aKLines[i]->GetSafeHwnd()) m_aKLines[i]->DestroyWindow();
    delete m_aKLines[i];
  }
  m_aKLines.RemoveAll();
  for (int i = 0; i < m_aTrends.GetSize(); i++) {
    if (m_aTrends[i]->GetSafeHwnd()) m_aTrends[i]->DestroyWindow();
    delete m_aTrends[i];
  }
  m_aTrends.RemoveAll();
}

// Each cell holds its own colours and fonts, so a change in the view's must be copied to both
// sets, the hidden one too, or F5 would bring up cells with the old look. Where the view has no
// font for a key the cell keeps its own.
void CIoViewDuoGuTongLie::CopyFaceToChildren()
{
  auto copy = [this](CIoViewBase* cell) {
    for (int key = 0; key < ESCCount; key++) cell->SetIoViewColor(key, GetIoViewColor(key));
    for (int f = 0; f < ESFCount; f++)
      if (const LOGFONT* lf = GetIoViewFont(f)) cell->SetIoViewFont(f, *lf);
  };
  for (int i = 0; i < m_aKLines.GetSize(); i++) copy(m_aKLines[i]);
  for (int i = 0; i < m_aTrends.GetSize(); i++) copy(m_aTrends[i]);
}

void CIoViewDuoGuTongLie::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  CRect rc;
  GetClientRect(&rc);
  CRect cells[KCellCount];
  LayoutCells(rc, cells);
  // Both sets are moved, hidden or not, so a switch of the child type needs no new layout.
  for (int i = 0; i < KCellCount; i++) {
    if (CIoViewKLine* k = GetKLineCell(i)) k->MoveWindow(&cells[i]);
    if (CIoViewTrend* t = GetTrendCell(i)) t->MoveWindow(&cells[i]);
  }
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewDuoGuTongLie::OnPaint(CDC* pDC)
{
  // While a splitter is dragged the grid locks itself and its visible cells and draws nothing; the
  // first paint after the drag unlocks them.
  if (IsParentInSplitDrag()) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  CRect rc;
  GetClientRect(&rc);
  // The same division as in LayoutCells, so that the lines fall into the gaps between the cells: a
  // width of 300 puts them at x = 99, 199 and 299.
  const int h = rc.Height() / 3, w = rc.Width() / 3;
  const COLORREF line = GetIoViewColor(ESCChartAxisLine);
  pDC->FillSolidRect(rc.left, rc.top + h - 1, rc.Width(), 1, line);
  pDC->FillSolidRect(rc.left, rc.top + 2 * h - 1, rc.Width(), 1, line);
  pDC->FillSolidRect(rc.left + w - 1, rc.top, 1, rc.Height(), line);
  pDC->FillSolidRect(rc.left + 2 * w - 1, rc.top, 1, rc.Height(), line);
  pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), line);
}

// Works in three passes: the old cells are noted and hidden, the new ones filled, then shown, so a
// new cell has been given its merchandise before it appears. Any command other than KChildKLine
// selects the trend cells.
void CIoViewDuoGuTongLie::SetChildType(int iViewCmd, BOOL bCarryMerchs)
{
  const int old = m_iChildType;
  m_iChildType = iViewCmd == KChildKLine ? KChildKLine : KChildTrend;
  CMerch* carried[KCellCount] = {};
  for (int i = 0; i < KCellCount; i++) {
    CIoViewBase* out = old == KChildKLine ? (CIoViewBase*)GetKLineCell(i) : (CIoViewBase*)GetTrendCell(i);
    if (!out) continue;
    // Read before the cell is hidden, since only a visible cell counts. IsWindowVisible is also
    // false while a parent is hidden, and then nothing is carried over.
    if (bCarryMerchs && out->GetSafeHwnd() && out->IsWindowVisible()) carried[i] = out->GetMerch();
    if (out->GetSafeHwnd()) out->ShowWindow(SW_HIDE);
  }
  for (int i = 0; i < KCellCount; i++) {
    CIoViewBase* in = CellAt(i);
    if (!in) continue;
    if (bCarryMerchs && carried[i]) FillCell(in, carried[i]);
  }
  for (int i = 0; i < KCellCount; i++)
    if (CIoViewBase* in = CellAt(i); in && in->GetSafeHwnd()) in->ShowWindow(SW_SHOW);
  SetActiveChild(m_iActiveChild);
  // OnSubRegionTimer does its work after this call has returned; for trend cells it returns at
  // once.
  if (GetSafeHwnd()) SetTimer(KTimerSubRegion, 10);
}

// An index without a cell changes nothing. The new cell takes m_bActive and not plain TRUE, so a
// grid that is not the active view marks no cell as active; OnIoViewActive sets the flag later.
void CIoViewDuoGuTongLie::SetActiveChild(int iIndex)
{
  CIoViewBase* cell = CellAt(iIndex);
  if (!cell) return;
  auto redraw = [](CIoViewBase* v) {
    if (auto* chart = dynamic_cast<CIoViewChart*>(v))
      chart->ScheduleRedraw();
    else if (v->GetSafeHwnd())
      v->Invalidate();
  };
  if (CIoViewBase* old = CellAt(m_iActiveChild); old && old != cell) {
    old->SetActiveFlag(FALSE);
    redraw(old);
  }
  cell->SetActiveFlag(m_bActive);
  m_iActiveChild = iIndex;
  redraw(cell);
}

// Gives the cell the notice of a changed merchandise and then has it request its data. With a null
// argument the cell keeps what it shows.
void CIoViewDuoGuTongLie::FillCell(CIoViewBase* pCell, CMerch* pMerch)
{
  if (!pCell || !pMerch) return;
  pCell->OnVDataMerchChanged(pMerch->m_iMarketId, pMerch->m_StrCode, pMerch);
  pCell->ForceRequestViewData();
}

// Changes as little as it can: if the active cell shows pMerch nothing is refilled, if another
// cell shows it that cell becomes active, and only otherwise is the page rebuilt with pMerch in
// cell 0. Setting m_pFirstMerch marks the grid as filled for the timers and the keyboard wizard.
void CIoViewDuoGuTongLie::ShowMerchList(CMerch* pMerch)
{
  if (!pMerch) return;
  m_pFirstMerch = pMerch;
  int target = m_iActiveChild;
  if (GetSafeHwnd() && CellAt(0)) {
    CIoViewBase* active = CellAt(m_iActiveChild);
    if (!active || active->GetMerch() != pMerch) {
      int found = -1;
      for (int i = 0; i < KCellCount && found < 0; i++)
        if (CellAt(i) && CellAt(i)->GetMerch() == pMerch) found = i;
      if (found >= 0)
        target = found;
      else {
        CIoViewBase* order = OrderView();
        CMerch* p = pMerch;
        for (int i = 0; i < KCellCount; i++) {
          FillCell(CellAt(i), p);
          p = StepThroughOrder(order, p, FALSE);
        }
        target = 0;
      }
    }
  }
  SetActiveChild(target);
}

// With an order A B C D and a page starting at C the cells become C D A B C D A B C: D has no next
// one, so the walk goes back from D to A. A merchandise alone in the order yields itself, so a
// non-null pMerch never gives null.
CMerch* CIoViewDuoGuTongLie::StepThroughOrder(CIoViewBase* pOrder, CMerch* pMerch, BOOL bPrev)
{
  if (CMerch* next = pOrder->GetNextMerch(pMerch, bPrev)) return next;
  // Where the order ends inside a page the remaining cells go on from its other end: its start going
  // forwards, its end going backwards.
  CMerch* end = pMerch;
  // The limit and the comparison with pMerch end the walk even if the order runs in a circle.
  for (int guard = 0; guard < KOrderWalkLimit; guard++) {
    CMerch* other = pOrder->GetNextMerch(end, !bPrev);
    if (!other || other == pMerch) break;
    end = other;
  }
  return end;
}

// Starts at the edge cell on the side it moves to, nine steps a page. If the cells show positions
// 10 to 18, one page back goes from 10 to 1 and fills cells 0 to 8 with 1 to 9; one page forwards
// goes from 18 to 27 and fills cells 8 down to 0 with 27 down to 19.
void CIoViewDuoGuTongLie::PageMerchs(int iPages)
{
  if (iPages == 0 || !CellAt(0) || !CellAt(KCellCount - 1)) return;
  const BOOL bBack = iPages > 0;
  const int steps = 9 * (bBack ? iPages : -iPages);
  CIoViewBase* order = OrderView();
  CMerch* p = (bBack ? CellAt(0) : CellAt(KCellCount - 1))->GetMerch();
  // Uses GetNextMerch directly, without the wrap of StepThroughOrder: if the order ends before the
  // steps are done, p is null and the page stays as it is.
  for (int s = 0; s < steps && p; s++) p = order->GetNextMerch(p, bBack);
  if (!p) return;
  for (int k = 0; k < KCellCount && p; k++) {
    const int cell = bBack ? k : KCellCount - 1 - k;
    FillCell(CellAt(cell), p);
    p = StepThroughOrder(order, p, !bBack);
  }
}

void CIoViewDuoGuTongLie::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  const int row = m_iActiveChild / 3, col = m_iActiveChild % 3;
  switch (nChar) {
    case VK_PRIOR: PageMerchs(1); break;
    case VK_NEXT: PageMerchs(-1); break;
    // Left and right follow the reading order and wrap at the ends: left from cell 3 gives ((1 +
    // 2) % 3) * 3 + 2 = 2, left from cell 0 gives 8, and right from cell 8 gives 0.
    case VK_LEFT: SetActiveChild(col > 0 ? m_iActiveChild - 1 : ((row + 2) % 3) * 3 + 2); break;
    case VK_RIGHT: SetActiveChild(col < 2 ? m_iActiveChild + 1 : ((row + 1) % 3) * 3); break;
    case VK_UP:
    case VK_DOWN:
      // Up and down go to all the K-line cells, not just the active one; trend cells ignore them.
      if (m_iChildType == KChildKLine)
        for (int i = 0; i < m_aKLines.GetSize(); i++) {
          if (nChar == VK_UP)
            m_aKLines[i]->OnKeyUpArrow();
          else
            m_aKLines[i]->OnKeyDownArrow();
        }
      break;
    default: break;
  }
  CIoViewBase::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CIoViewDuoGuTongLie::OnLButtonDown(UINT nFlags, CPoint point)
{
  for (int i = 0; i < KCellCount; i++) {
    CIoViewBase* cell = CellAt(i);
    if (!cell || !cell->GetSafeHwnd()) continue;
    CRect rc;
    cell->GetWindowRect(&rc);
    ScreenToClient(&rc);
    // A point on a dividing line lies in no cell and leaves the active one unchanged.
    if (rc.PtInRect(point)) {
      if (i != m_iActiveChild) SetActiveChild(i);
      break;
    }
  }
  CIoViewBase::OnLButtonDown(nFlags, point);
}

BOOL CIoViewDuoGuTongLie::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
  // Integer division: a delta of 240 goes back two pages, one of -120 forwards one, and anything
  // smaller than 120 gives 0, on which PageMerchs does nothing.
  PageMerchs(zDelta / 120);
  return TRUE;
}

void CIoViewDuoGuTongLie::OnLButtonDblClk(UINT nFlags, CPoint point)
{
  OpenActiveChild();
  CIoViewBase::OnLButtonDblClk(nFlags, point);
}

int CIoViewDuoGuTongLie::CellOfWindow(HWND hWnd) const
{
  for (int i = 0; i < KCellCount; i++) {
    CIoViewBase* cell = CellAt(i);
    if (!cell || !cell->GetSafeHwnd()) continue;
    if (DuoGuWindowWithin(hWnd, cell)) return i;
  }
  return -1;
}

BOOL CIoViewDuoGuTongLie::PreTranslateMessage(MSG* pMsg)
{
  const bool own = DuoGuWindowWithin(pMsg->hwnd, this);
  if (own && pMsg->message == WM_KEYDOWN) {
    switch (pMsg->wParam) {
      case VK_F5: SetChildType(m_iChildType == KChildTrend ? KChildKLine : KChildTrend, TRUE); return TRUE;
      case VK_RETURN: OpenActiveChild(); return TRUE;
      // The paging and cell keys are the grid's also while a cell has the focus.
      case VK_PRIOR:
      case VK_NEXT:
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        // Only keys aimed at a cell are redirected here, and TRUE keeps the cell from acting on
        // them as well. Those for the view's own window take the normal way to OnKeyDown.
        if (pMsg->hwnd != GetSafeHwnd()) {
          OnKeyDown((UINT)pMsg->wParam, 1, 0);
          return TRUE;
        }
        break;
      default: break;
    }
  }
  // The cells cover the view: a click in one makes it the active cell, a double click opens it.
  if (own && pMsg->hwnd != GetSafeHwnd()) {
    // A single click is not consumed, so the cell becomes active and still receives it. A double
    // click ends here and the cell does not see it.
    const int cell = CellOfWindow(pMsg->hwnd);
    if (cell >= 0 && pMsg->message == WM_LBUTTONDOWN && cell != m_iActiveChild) SetActiveChild(cell);
    if (cell >= 0 && pMsg->message == WM_LBUTTONDBLCLK) {
      if (cell != m_iActiveChild) SetActiveChild(cell);
      OpenActiveChild();
      return TRUE;
    }
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

// The list must still have a live window; without one, or when this grid is itself the active
// view, the order is this view's own.
CIoViewBase* CIoViewDuoGuTongLie::OrderView()
{
  CIoViewBase* list = GetIoViewActive();
  if (list && list != this && ::IsWindow(list->GetSafeHwnd())) return list;
  return this;
}

void CIoViewDuoGuTongLie::RegisterAsActiveMultiView(BOOL bOn)
{
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->RegisterActiveMultiView(this, bOn);
}

// The record belongs to this method from the start, so each path deletes it or posts it on. An
// index choice is taken here only while K-line cells are shown. The result is 1 for a choice
// carried out here and 0 for a null record, one passed on or a merchandise that is not found.
LRESULT CIoViewDuoGuTongLie::OnKeyboardWizardChoice(WPARAM wParam, LPARAM lParam)
{
  auto* posted = reinterpret_cast<CHotKey*>(wParam);
  if (!posted) return 0;
  const bool here = posted->m_eHotKeyType == CHotKey::EHKTMerch ||
                    (posted->m_eHotKeyType == CHotKey::EHKTIndex && m_iChildType == KChildKLine);
  if (!here) {
    // The frame takes the record over (and frees it); when it cannot be posted it is freed here.
    IIoViewMainFrame* frame = GetIoViewMainFrame();
    CWnd* wnd = frame ? frame->GetMainFrameWnd() : nullptr;
    if (!wnd || !wnd->PostMessage(UM_KEYBOARD_WIZARD_CHOICE, wParam, lParam)) delete posted;
    return 0;
  }
  // Copied so that the heap record can be freed once, ahead of the early return below.
  const CHotKey hotKey = *posted;
  delete posted;
  RegisterAsActiveMultiView(TRUE);
  if (hotKey.m_eHotKeyType == CHotKey::EHKTMerch) {
    CViewData* hub = GetViewData();
    CMerch* merch = nullptr;
    if (!hub || !hub->m_MerchManager.FindMerch(hotKey.m_StrParam1, hotKey.m_iParam1, merch) || !merch) return 0;
    // An empty grid starts from the chosen merchandise; a filled one shows it in the active cell.
    if (!m_pFirstMerch)
      ShowMerchList(merch);
    else
      FillCell(CellAt(m_iActiveChild), merch);
  } else {
    const CString name = hotKey.m_StrParam1.IsEmpty() ? hotKey.m_StrSummary : hotKey.m_StrParam1;
    for (int i = 0; i < m_aKLines.GetSize(); i++) m_aKLines[i]->ShowIndexByName(name, true, false);
  }
  return 1;
}

// A K-line source gives K-line cells, another grid gives the opposite of its own type, and
// anything else gives trend cells. This view as its own source counts as none: the grid turns to
// trend cells and keeps its merchandise.
void CIoViewDuoGuTongLie::SyncFromView(CIoViewBase* pSource)
{
  if (!pSource)
    if (IIoViewMainFrame* frame = GetIoViewMainFrame()) pSource = frame->GetActiveIoView();
  if (pSource == this) pSource = nullptr;
  int type = KChildTrend;
  auto* multi = dynamic_cast<CIoViewDuoGuTongLie*>(pSource);
  auto* kline = dynamic_cast<CIoViewKLine*>(pSource);
  if (multi)
    type = multi->GetChildType() == KChildKLine ? KChildTrend : KChildKLine;
  else if (kline)
    type = KChildKLine;
  // The type comes before the merchandise, because ShowMerchList fills only the set on show.
  SetChildType(type, FALSE);
  CMerch* merch = pSource ? pSource->GetMerch() : nullptr;
  if (!merch) return;
  ShowMerchList(merch);
  if (!kline) return;
  CStringArray names;
  kline->GetMainAndFirstSubIndexNames(names);
  for (int i = 0; i < m_aKLines.GetSize(); i++) {
    CIoViewKLine* cell = m_aKLines[i];
    cell->TakePeriodFrom(*kline);
    cell->TakeTipsFrom(*kline);
    for (int n = 0; n < names.GetSize(); n++) cell->ShowIndexByName(names[n], false, false);
  }
  for (int i = 0; i < m_aKLines.GetSize(); i++)
    if (m_aKLines[i]->GetSafeHwnd()) m_aKLines[i]->ShowWindow(SW_SHOW);
}

void CIoViewDuoGuTongLie::OpenActiveChild()
{
  CIoViewBase* cell = CellAt(m_iActiveChild);
  CMerch* merch = cell ? cell->GetMerch() : nullptr;
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (!merch || !frame) return;
  frame->ChangeActiveViewMerch(merch->m_iMarketId, merch->m_StrCode, m_iChildType);
  auto* source = dynamic_cast<CIoViewKLine*>(cell);
  // Asked for after the change, so this is the view active once the frame has switched. If it is
  // no K-line view, or is the cell itself, nothing is copied.
  auto* target = dynamic_cast<CIoViewKLine*>(frame->GetActiveIoView());
  if (m_iChildType != KChildKLine || !source || !target || target == source) return;
  target->TakePeriodFrom(*source);
  target->ScheduleRedraw();
  CStringArray names;
  source->GetShownIndexNames(names);
  for (int n = 0; n < names.GetSize(); n++) target->ShowIndexByName(names[n], false, false);
}

// Both timers work once, as each is killed before its action. The first fill tests m_pFirstMerch
// again because ShowMerchList may have filled the grid during the wait.
void CIoViewDuoGuTongLie::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerFirstFill) {
    KillTimer(nIDEvent);
    if (!m_pFirstMerch)
      if (CMerch* merch = GetMerch()) ShowMerchList(merch);
  } else if (nIDEvent == KTimerSubRegion) {
    KillTimer(nIDEvent);
    OnSubRegionTimer();
  }
  CIoViewBase::OnTimer(nIDEvent);
}

// The first cell stands for all nine: once its first sub-chart has a curve nothing is added, so
// switching back and forth with F5 does not pile up sub-charts.
void CIoViewDuoGuTongLie::OnSubRegionTimer()
{
  if (m_iChildType != KChildKLine || !m_pFirstMerch || m_aKLines.IsEmpty()) return;
  const CIoViewKLine* first = m_aKLines[0];
  const auto& subs = first->GetSubRegions();
  if (!subs.IsEmpty() && subs[0].m_pSubRegionMain && subs[0].m_pSubRegionMain->GetCurveCount() > 0) return;
  const CString name = GetFeatureString(KDuoGuSubChartFeature);
  for (int i = 0; i < m_aKLines.GetSize(); i++) {
    CIoViewKLine* cell = m_aKLines[i];
    // Added as a restored one: a third of the main region (at most 120 pixels), whatever the cell's height; only a
    // cell that already has six sub-charts refuses it, which ends the walk.
    if (!cell->AddSubRegion(TRUE, TRUE)) break;
    // The indicator goes into the new sub-chart, not over the one the cell had current.
    cell->SetCurrentSubRegion((int)cell->GetSubRegions().GetSize() - 1);
    if (!name.IsEmpty()) cell->ShowIndexByName(name, true, false);
  }
}

BOOL CIoViewDuoGuTongLie::FromXml(TiXmlElement* pElement)
{
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  int market = -1;
  CString code;
  CMerch* merch = nullptr;
  if (!ReadCommonXml(pElement, market, code, merch)) return FALSE;
  CopyFaceToChildren();
  // The saved merchandise does not change a filled grid; an empty one starts from it, or a page restored from its
  // file would lose what it showed and open with nine empty cells.
  if (merch) OnVDataMerchChanged(market, code, merch);
  return TRUE;
}

CString CIoViewDuoGuTongLie::ToXml()
{
  // The closing bracket of the opening tag is added here, after the colours and fonts, which are
  // therefore attributes of the element. The child type is not added at this point.
  return BeginXmlElement() + L" " + SaveColorsToXml() + SaveFontsToXml() + L">\n</IoView>\n";
}

CString CIoViewDuoGuTongLie::GetDefaultXML() { return MakeDefaultXml(CIoViewManager::GetIoViewString(this)); }

void CIoViewDuoGuTongLie::OnIoViewActive()
{
  CIoViewBase::OnIoViewActive();
  // Called on the view being activated: it and its active cell are the active ones now.
  m_bActive = TRUE;
  if (CIoViewBase* cell = CellAt(m_iActiveChild)) {
    cell->SetActiveFlag(TRUE);
    if (auto* chart = dynamic_cast<CIoViewChart*>(cell)) chart->ScheduleRedraw();
  }
  RegisterAsActiveMultiView(TRUE);
  RequestLastIgnoredReqData();
  SetChildFrameTitle();
  if (GetSafeHwnd()) {
    Invalidate();
    SetFocus();
  }
}

// The view's flag falls together with the cell's, because SetActiveChild copies it to whichever
// cell is picked next.
void CIoViewDuoGuTongLie::OnIoViewDeactive()
{
  m_bActive = FALSE;
  if (CIoViewBase* cell = CellAt(m_iActiveChild)) cell->SetActiveFlag(FALSE);
  RegisterAsActiveMultiView(FALSE);
  CIoViewBase::OnIoViewDeactive();
  if (GetSafeHwnd()) Invalidate();
}

// The fallback serves a grid whose active cell is still empty; the first-fill timer gets its
// starting merchandise this way.
CMerch* CIoViewDuoGuTongLie::GetMerch()
{
  if (CIoViewBase* cell = CellAt(m_iActiveChild))
    if (CMerch* merch = cell->GetMerch()) return merch;
  return m_pMerchXml;
}

CIoViewBase* CIoViewDuoGuTongLie::GetActiveSubIoView() { return CellAt(m_iActiveChild); }

// Only moves the active cell: unlike ShowMerchList it never refills the page, so a merchandise not
// on show, or null, changes nothing.
void CIoViewDuoGuTongLie::LocateMerch(CMerch* pMerch)
{
  for (int i = 0; i < KCellCount; i++)
    if (CellAt(i) && pMerch && CellAt(i)->GetMerch() == pMerch) {
      SetActiveChild(i);
      return;
    }
}

void CIoViewDuoGuTongLie::LockRedraw()
{
  if (m_bLockRedraw) return;
  if (GetSafeHwnd() && IsWindowVisible()) {
    CArray<CIoViewBase*, CIoViewBase*> cells;
    GetCurrentChildren(cells);
    for (int i = 0; i < cells.GetSize(); i++)
      if (cells[i]->GetSafeHwnd() && cells[i]->IsWindowVisible()) cells[i]->LockRedraw();
  }
  m_bLockRedraw = TRUE;
}

void CIoViewDuoGuTongLie::UnLockRedraw()
{
  // OnPaint calls this on each normal paint; without this return the Invalidate below would cause
  // one paint after another.
  if (!m_bLockRedraw) return;
  if (GetSafeHwnd() && IsWindowVisible()) {
    Invalidate();
    CArray<CIoViewBase*, CIoViewBase*> cells;
    GetCurrentChildren(cells);
    for (int i = 0; i < cells.GetSize(); i++)
      if (cells[i]->GetSafeHwnd() && cells[i]->IsWindowVisible()) cells[i]->UnLockRedraw();
  }
  m_bLockRedraw = FALSE;
}

void CIoViewDuoGuTongLie::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  CopyFaceToChildren();
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewDuoGuTongLie::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  CopyFaceToChildren();
  if (GetSafeHwnd()) Invalidate();
}

// Records the merchandise and changes no cell itself. Only an empty grid is then filled, 50 ms
// later by the timer; a new notice within that time restarts the wait, and the latest merchandise
// is used.
void CIoViewDuoGuTongLie::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  if (!pMerch || pMerch == m_pMerchXml) return;
  SetMerchXml(iMarketId, StrMerchCode, pMerch);
  SetChildFrameTitle();
  if (!m_pFirstMerch && GetSafeHwnd()) SetTimer(KTimerFirstFill, 50);
}

void CIoViewDuoGuTongLie::SetChildFrameTitle()
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this);
  if (!record) return;
  CString title = record->m_StrLongName;
  if (m_pMerchXml) title += L" " + CUtilTool::GetMerchName(m_pMerchXml, 0);
  // The page may be several levels up, so the climb goes on to the nearest CMPIChildFrame; without
  // one no title is set.
  for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
    if (auto* page = dynamic_cast<CMPIChildFrame*>(parent)) {
      page->SetChildFrameTitle(title, FALSE);
      return;
    }
}

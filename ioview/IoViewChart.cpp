/*
 * Runs a chart view from creation to destruction: it builds the regions and the floating node-info
 * grid, splits the regions at the first size with an area, passes input to the main region and
 * paints through it. Redraw requests are gathered as draw flags on the main region or as a pending
 * mark, and short timers turn them into one paint. Each merchandise shown has a record in
 * m_aMerchDatas, the main one marked by bMainMerch. The curves in the regions delete the node
 * sequences of those records, so records must be deleted while the regions still exist.
 */
#include "ioview/IoViewChart.h"

#include <algorithm>
#include <cstdlib>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartRegionViewParam.h"
#include "chart/NodeSequence.h"
#include "chart/SelfDrawCurve.h"
#include "chart/SelfDrawData.h"
#include "ioview/formula/library/IndexParamData.h"
#include "model/Merch.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewShare.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/KeyRepeatLimiter.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Keys.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/TrackMouseEvent.h"

namespace {

// Pixels between the tick chart's title texts and its value grid.
constexpr int kNodeInfoGridGap = 4;

// The keys the limiter holds back: Down, Up and the two wheel pseudo-keys.
const long KThrottledKeys[] = {40, 38, -2, -1};

}  // namespace

// A time of -1 means that the mark is not set; OnKeySpace and ClearTimeMarks use the same value.
CIoViewChart::CIoViewChart() : m_TimeMarkBegin(-1), m_TimeMarkEnd(-1) {}

CIoViewChart::~CIoViewChart()
{
  // A view destroyed without WM_DESTROY (never created) still frees its records.
  while (!m_aMerchDatas.IsEmpty()) DeleteMerchData(0);
}

// ---- window -------------------------------------------------------------------------------------------------

int CIoViewChart::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  // What the window erases (a strip that moved or shrank uncovers the chart) takes the chart's background.
  SetBackgroundColor(GetIoViewColor(ESCBackground));
  m_TipWnd.Create(this);

  // The node-info grid floats over the chart and the user drags it by its body; the K-line and tick charts keep
  // it in place.
  const bool bFixed = m_iChartType == KKLine || m_iChartType == KTick;
  if (!m_GridNodeInfo.Create(CRect(0, 0, 0, 0), this, KNodeInfoGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return -1;
  if (bFixed)
    m_GridNodeInfo.EnableSelection(FALSE);
  else
    m_GridNodeInfo.SetMoveByBody(TRUE);
  m_GridNodeInfo.SetCallBack(this);
  // The grid was created visible, and this call hides it; the other flags mask position, size and
  // order, so the zeros have no effect. It has no cells to show yet.
  m_GridNodeInfo.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  m_GridNodeInfo.SetListMode(FALSE);
  if (CGridCellBase* cell = m_GridNodeInfo.GetDefaultCell(FALSE, FALSE)) {
    cell->SetBackClr(GetIoViewColor(ESCBackground));
    cell->SetTextClr(GetIoViewColor(ESCText));
    cell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  m_GridNodeInfo.SetGridBkColor(GetIoViewColor(ESCBackground));
  // The K-line shows its values as a strip one row high, the other kinds as a list one column
  // wide.
  if (m_iChartType == KKLine) {
    m_GridNodeInfo.SetRowCount(1);
  } else {
    m_GridNodeInfo.SetColumnCount(1);
  }

  CreateRegions();

  AddMessageHandler(KMsgChartFitAxisSizes, [this](WPARAM, LPARAM) {
    FitAxisSizes();
    return (LRESULT)1;
  });
  // The picked curve may be gone by the time the message arrives, so it is tested here and not
  // when the message is sent.
  AddMessageHandler(KMsgChartSelfDrawColor, [this](WPARAM wParam, LPARAM) {
    if (m_pSelfDrawPick && m_pSelfDrawPick->GetDrawData()) m_pSelfDrawPick->GetDrawData()->m_clrLine = (COLORREF)wParam;
    ScheduleRedraw();
    return (LRESULT)0;
  });

  m_pKeyThrottle = std::make_unique<CKeyRepeatLimiter>();
  // The count must match the number of entries in KThrottledKeys.
  m_pKeyThrottle->RegisterKeys(KThrottledKeys, 4);
  return 0;
}

void CIoViewChart::OnDestroy()
{
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.DestroyWindow();
  m_GridNodeInfo.SetRowCount(0);
  m_GridNodeInfo.SetColumnCount(0);
  // The records go first, because DeleteMerchData searches the regions for the curves that draw a
  // record and removes them there. With the regions destroyed before it, that search would walk
  // freed memory.
  if (m_pRegionMain) {
    while (!m_aMerchDatas.IsEmpty()) DeleteMerchData(0);
    if (m_pViewParam) m_pViewParam->ReleaseMemDC();
    if (m_iRegionFlags & KRegionsLaidOut) {
      CRegion::DestroyRegionTree(m_pRegionMain);
    } else {
      // Never joined into a tree: each region stands alone.
      for (CChartRegion* r : {m_pRegionMain, m_pRegionSplit, m_pRegionXAxis, m_pRegionLeftY, m_pRegionRightY,
                              m_pRegionLeftBottom, m_pRegionRightBottom})
        delete r;
    }
    // The input, paint and timer handlers test m_pRegionMain before they use it, so clearing the
    // pointers keeps a late message away from the freed regions.
    m_pRegionMain = m_pRegionSplit = m_pRegionXAxis = nullptr;
    m_pRegionLeftY = m_pRegionRightY = m_pRegionLeftBottom = m_pRegionRightBottom = nullptr;
    m_aSubRegions.RemoveAll();
    m_pRegionPick = nullptr;
    m_pCurvePick = nullptr;
  }
  CIoViewBase::OnDestroy();
}

void CIoViewChart::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  // The split into bands needs a real area, so it waits for the first size that has one. Once
  // KRegionsLaidOut is set, later sizes go straight to the resize below.
  if (cx > 0 && cy > 0 && (m_iRegionFlags & KRegionsCreated) && !(m_iRegionFlags & KRegionsLaidOut)) {
    SplitRegions();
    RestoreRegionIndexes();
  }
  if (m_pRegionMain && (m_iRegionFlags & KRegionsLaidOut)) {
    UpdateAxisLayout(FALSE);
    // Whether the bands still have the heights the restored proportions gave them: asked before the resize.
    const std::vector<int> kept = m_aRestoredHeights;
    // A different number of bands counts as touched too. With restored heights 120 and 80 and
    // present heights 120 and 95, the second band was changed, so the restored proportions are
    // forgotten; with 120 and 80 they are applied again to the new height.
    bool untouched = !kept.empty() && kept.size() == (size_t)m_aSubRegions.GetSize();
    for (size_t i = 0; untouched && i < kept.size(); i++)
      untouched = m_aSubRegions[(INT_PTR)i].m_pSubRegionMain->GetRect().Height() == kept[i];
    m_pRegionMain->OnViewSize();
    if (untouched) {
      KeepRestoredProportions(cy);
    } else {
      m_aRestoredRatios.clear();
      m_aRestoredHeights.clear();
    }
    SetRedrawFlags(KRedrawAll);
    // Stopping and setting the timer restarts the wait, so a run of size messages ends in one full
    // repaint after the last of them.
    KillTimer(KTimerIdChartResize);
    SetTimer(KTimerIdChartResize, KChartResizeMs);
  }
  if (cx > 0 && cy > 0 && m_GridNodeInfo.GetSafeHwnd() && m_GridNodeInfo.IsWindowVisible()) {
    CRect rc;
    m_GridNodeInfo.GetClientRect(&rc);
    // The client rectangle starts at 0, 0; the offset moves it to the place the grid has on the
    // chart.
    rc.OffsetRect(m_ptGridOffset);
    SetChartRect(&rc);
  }
}

void CIoViewChart::OnPaint(CDC* pDC)
{
  if (!IsWindowVisible()) return;
  // While the parent's splitter is dragged or the pane is collapsed, drawing is locked instead of
  // done. The next paint outside these states unlocks it and draws.
  if (IsParentInSplitDrag() || m_bHideInCollapsedPane) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  DrawChart();
}

// Within one paint the base class is asked once and its answer is reused. If the remembered serial
// is 6 and the paint has serial 7, the base is asked and 7 is stored; further calls in paint 7
// return the stored answer, so the whole paint shows one state. Outside a paint the base is asked
// on every call.
BOOL CIoViewChart::IsActiveIoView() const
{
  if (!m_pViewParam || !m_pViewParam->m_bPainting) return CIoViewBase::IsActiveIoView();
  if (m_nActivePaint != m_pViewParam->m_nPaintSerial) {
    m_nActivePaint = m_pViewParam->m_nPaintSerial;
    m_bActiveInPaint = CIoViewBase::IsActiveIoView();
  }
  return m_bActiveInPaint;
}

void CIoViewChart::DrawChart()
{
  // Until the regions are laid out there is nothing to draw, so the client area just gets the
  // background colour.
  if (!m_pRegionMain || !(m_iRegionFlags & KRegionsLaidOut)) {
    CRect rc;
    GetClientRect(&rc);
    CClientDC dc(this);
    dc.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
    return;
  }
  const COLORREF clrBack = GetIoViewColor(ESCBackground);
  const COLORREF clrLine = GetIoViewColor(ESCChartAxisLine);
  const COLORREF clrText = GetIoViewColor(ESCText);
  CFont* pFont = GetIoViewFontObject(ESFNormal);
  // The regions' own copy of the label font is made anew only for a font other than the one given last (or for a
  // region that has none yet).
  LOGFONT labelFont{};
  if (pFont) pFont->GetLogFont(&labelFont);
  const bool sameLabelFont = pFont && m_bLabelFontGiven && SameLogFont(labelFont, m_LabelFontGiven);
  // Gives one region the view's present colours and fonts. It runs at every paint, so a changed
  // colour or font reaches the regions without a separate update. Regions that do not exist are
  // passed over.
  auto face = [&](CChartRegion* r, bool bText) {
    if (!r) return;
    r->SetBkColor(clrBack);
    r->SetLineColor(clrLine);
    if (bText) r->SetTextColor(clrText);
    r->SetDrawColor(3, clrLine);
    r->SetDrawColor(4, GetIoViewColor(ESCFall));
    r->SetDrawColor(5, clrLine);
    r->SetDrawColor(6, 0xC08080);
    r->SetDrawColor(7, 0xC0FFFF);
    r->SetCrossColor(GetIoViewColor(ESCKMouseCursor));
    r->SetTitleFont(pFont);
    if (!sameLabelFont || !r->GetLabelFont()) r->SetLabelFont(pFont);
    r->SetAxisFont(pFont);
  };
  // The main region of a tick chart keeps the text colour it already has.
  face(m_pRegionMain, m_iChartType != KTick);
  for (CChartRegion* r : {m_pRegionXAxis, m_pRegionLeftY, m_pRegionRightY, m_pRegionLeftBottom, m_pRegionRightBottom})
    face(r, true);
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) {
    face(m_aSubRegions[i].m_pSubRegionMain, true);
    face(m_aSubRegions[i].m_pSubRegionYLeft, true);
    face(m_aSubRegions[i].m_pSubRegionYRight, true);
  }
  if (m_pRegionSplit) m_pRegionSplit->SetLineColor(clrLine);
  // Stored only after all regions were served, since the comparison above needs the earlier font.
  // Without a font the mark is cleared, so the next real font is handed out again.
  m_LabelFontGiven = labelFont;
  m_bLabelFontGiven = pFont != nullptr;

  CalcLayoutRegions(FALSE);
  // A paint of everything is what a deferred redraw asked for comes to.
  if ((m_pRegionMain->GetDrawFlag() & KRedrawAll) == KRedrawAll) m_bFullRedrawDue = FALSE;
  m_pRegionMain->Paint();
  // The grid is a child window lying over the chart, so it is repainted after the regions have
  // drawn.
  if (m_GridNodeInfo.GetSafeHwnd() && m_GridNodeInfo.IsWindowVisible()) m_GridNodeInfo.Invalidate();
}

// The three redraw timers are finished here and return; the remaining ids, known or not, go on to
// the main region and the base class at the end.
void CIoViewChart::OnTimer(UINT_PTR nIDEvent)
{
  auto redrawAll = [this]() {
    SetRedrawFlags(KRedrawAll);
  };
  switch (nIDEvent) {
    case KTimerIdChartResize:
      // The left button is still held, probably in a drag of the border. The timer is left
      // running, so it asks again after the next interval and repaints once the button is up.
      if (GetKeyState(VK_LBUTTON) & 0x8000) return;
      KillTimer(nIDEvent);
      redrawAll();
      Invalidate(FALSE);
      return;
    case KTimerIdChartRedraw:
      KillTimer(nIDEvent);
      UpdateAxisLayout(FALSE);
      // Pushes alone since the last full paint: the paint redraws what they changed (all, should the axes move),
      // if a paint in between has not already.
      if (m_bFullRedrawDue) redrawAll();
      m_bFullRedrawDue = FALSE;
      Invalidate(FALSE);
      return;
    case KTimerIdChartRepaint:
      KillTimer(nIDEvent);
      redrawAll();
      Invalidate(FALSE);
      return;
    case KTimerIdChartLeaveCheck: {
      CPoint pt;
      ::GetCursorPos(&pt);
      CRect rcGrid;
      const bool bGridShown = m_GridNodeInfo.GetSafeHwnd() && m_GridNodeInfo.IsWindowVisible();
      if (bGridShown) m_GridNodeInfo.GetWindowRect(&rcGrid);
      // Nothing happens while the cursor is over the grid or the grid holds the mouse capture, as
      // in a drag that outruns it. Otherwise leave tracking is requested again, so that the chart
      // gets the leave message it put off in OnMouseLeave.
      if (!bGridShown || (!rcGrid.PtInRect(pt) && CWnd::GetCapture() != &m_GridNodeInfo)) {
        if (!m_bTrackingLeave) {
          TRACKMOUSEEVENT tme;
          tme.dwFlags = TME_LEAVE;
          tme.hwndTrack = GetSafeHwnd();
          m_bTrackingLeave = ::TrackMouseEvent(&tme);
        } else {
          KillTimer(nIDEvent);
        }
      }
      break;
    }
    case KTimerIdKLineStep:
      if (m_iChartType == KKLine) OnKLineTimer();
      break;
    case KTimerIdChartCmpUpdate:
      KillTimer(nIDEvent);
      OnPendingCmpMerchsTimer();
      break;
    case KTimerIdChartAutoCmp:
      KillTimer(nIDEvent);
      // The index is looked up when the timer fires, not when it was set, so it fits the
      // merchandise shown by then.
      AddCmpMerch(GetIndexMerch(m_pMerchXml), false, true);
      break;
    default:
      break;
  }
  if (m_pRegionMain) m_pRegionMain->Timer((UINT)nIDEvent);
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewChart::OnLButtonDown(UINT nFlags, CPoint point)
{
  if (IsParentInSplitDrag()) return;
  if (m_pRegionMain) m_pRegionMain->LButtonDown(nFlags, point.x, point.y);
}

void CIoViewChart::OnLButtonUp(UINT nFlags, CPoint point)
{
  if (IsParentInSplitDrag()) return;
  if (m_pRegionMain) m_pRegionMain->LButtonUp(nFlags, point.x, point.y);
}

void CIoViewChart::OnLButtonDblClk(UINT nFlags, CPoint point)
{
  if (m_pRegionMain) m_pRegionMain->LButtonDblClk(nFlags, point.x, point.y);
}

void CIoViewChart::OnRButtonDown(UINT nFlags, CPoint point)
{
  if (m_pRegionMain) m_pRegionMain->RButtonDown(nFlags, point.x, point.y);
}

// Walks up from the window that got the press, so a child window inside the grid counts as the
// grid. The walk stops at this view.
BOOL CIoViewChart::PreTranslateMessage(MSG* pMsg)
{
  // The node-info grid (the K-line's value strip under the main title) lies over the main region: a right press
  // on it is the region's, so it opens the menu the region opens at that point.
  if (pMsg->message == WM_RBUTTONDOWN && m_pRegionMain && m_GridNodeInfo.GetSafeHwnd() && !IsEnableRightMenu(pMsg))
    for (CWnd* wnd = CWnd::FromHandle(pMsg->hwnd); wnd && wnd != this; wnd = wnd->GetParent())
      if (wnd == &m_GridNodeInfo) {
        // The coordinates are signed 16-bit values: the word 0xFFF6 means -10, and without the
        // cast it would read as 65526. They belong to the pressed window and go through screen
        // coordinates to become this view's.
        CPoint point((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
        CWnd::FromHandle(pMsg->hwnd)->ClientToScreen(&point);
        ScreenToClient(&point);
        OnRButtonDown((UINT)pMsg->wParam, point);
        // Returning TRUE stops the message here, so the grid does not handle the same press again.
        return TRUE;
      }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewChart::OnRButtonUp(UINT nFlags, CPoint point)
{
  if (m_pRegionMain) m_pRegionMain->RButtonUp(nFlags, point.x, point.y);
}

void CIoViewChart::OnRButtonDblClk(UINT nFlags, CPoint point)
{
  if (m_pRegionMain) m_pRegionMain->RButtonDblClk(nFlags, point.x, point.y);
}

void CIoViewChart::OnMouseMove(UINT nFlags, CPoint point)
{
  m_bKeyCross = 0;
  m_ptLastMouse = point;
  if (IsParentInSplitDrag()) return;
  // The cursor is on the chart itself again, so the check that watches it over the grid is no
  // longer needed.
  KillTimer(KTimerIdChartLeaveCheck);
  // The system drops a tracking request once it has sent the leave message, so it must be made
  // anew after each leave; the flag avoids repeating it on every move.
  if (!m_bTrackingLeave) {
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = GetSafeHwnd();
    tme.dwHoverTime = 1;
    m_bTrackingLeave = ::TrackMouseEvent(&tme);
  }
  if (m_pRegionMain) m_pRegionMain->MouseMove(nFlags, point.x, point.y);
}

// Moving onto the grid also counts as leaving the chart, because the grid is a window of its own.
// In that case the cross and the node values stay, and a timer watches for the cursor to leave the
// grid.
void CIoViewChart::OnMouseLeave()
{
  m_bTrackingLeave = 0;
  if (m_GridNodeInfo.GetSafeHwnd() && m_GridNodeInfo.IsWindowVisible()) {
    CRect rcGrid;
    m_GridNodeInfo.GetWindowRect(&rcGrid);
    // The last mouse position is only the fallback for when the cursor position can't be read.
    CPoint pt = m_ptLastMouse;
    ClientToScreen(&pt);
    CPoint cursor;
    if (::GetCursorPos(&cursor)) pt = cursor;
    if (rcGrid.PtInRect(pt)) {
      SetTimer(KTimerIdChartLeaveCheck, KChartLeaveCheckMs);
      return;
    }
  }
  if (m_pRegionMain) {
    SwitchCrossOff();
    // The point -1, -1 lies outside the client area, so the regions see the mouse as gone.
    m_pRegionMain->MouseMove(0, -1, -1);
  }
  ShowLastNodeInfo();
}

BOOL CIoViewChart::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
  // A chart nested in another view leaves the wheel to the base class.
  if (dynamic_cast<CIoViewBase*>(GetParent()) || zDelta == 0) return CIoViewBase::OnMouseWheel(nFlags, zDelta, pt);
  const bool away = zDelta > 0;
  // The wheel has no key code, so the two directions use -1 and -2, which are registered in
  // KThrottledKeys. A turn that comes too soon is swallowed with TRUE and not passed on.
  if (m_pKeyThrottle && m_pKeyThrottle->IsTooSoon(away ? -1L : -2L)) return TRUE;
  if (away)
    OnKeyUpArrow();
  else
    OnKeyDownArrow();
  return TRUE;
}

// FALSE also when there is no manager or no active view, so a chart standing alone still takes its
// keys.
BOOL CIoViewChart::IsInContainerButNotActive() const
{
  CIoViewManager* manager = GetIoViewManager();
  if (!manager) return FALSE;
  CIoViewBase* active = manager->GetActiveIoView();
  return active && active != this;
}

// The result tells whether the key was used. A key held back by the limiter gives FALSE, unlike a
// wheel turn held back in OnMouseWheel.
BOOL CIoViewChart::OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  if (IsInContainerButNotActive()) return FALSE;
  if (m_pKeyThrottle && m_pKeyThrottle->IsTooSoon((long)nChar)) return FALSE;
  const bool bCtrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool bCrossOff = !m_pRegionMain || !m_pRegionMain->IsActiveCross();
  switch (nChar) {
    case VK_SPACE: OnKeySpace(); break;
    case VK_END: OnKeyEnd(); break;
    case VK_HOME: OnKeyHome(); break;
    case VK_LEFT:
      // Ctrl with an arrow has its own handler only while the cross is off; with the cross on, the
      // key acts as the plain arrow.
      if (bCtrl && bCrossOff)
        OnKeyLeftAndCtrl((int)nRepCnt);
      else
        OnKeyLeft();
      break;
    case VK_UP: OnKeyUpArrow(); break;
    case VK_RIGHT:
      if (bCtrl && bCrossOff)
        OnKeyRightAndCtrl((int)nRepCnt);
      else
        OnKeyRight();
      break;
    case VK_DOWN: OnKeyDownArrow(); break;
    default:
      // Keys without a case here are offered to the main region, whose answer becomes the result.
      if (!m_pRegionMain) return FALSE;
      return m_pRegionMain->KeyDown(nChar, nRepCnt, nFlags);
  }
  return TRUE;
}

BOOL CIoViewChart::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  // Both ends of the two id ranges belong to them; an id outside both goes to the base class.
  if (id >= KCmdSelfDrawColor && id <= KCmdSelfDrawLast) {
    OnSelfDrawCommand(id);
    return TRUE;
  }
  if (id >= KCmdUserBlockFirst && id <= KCmdUserBlockLast) {
    OnUserBlockCommand(id);
    return TRUE;
  }
  return CIoViewBase::OnCommand(wParam, lParam);
}

// ---- CIoViewBase operations ---------------------------------------------------------------------------------

void CIoViewChart::OnIoViewActive()
{
  // While the frame builds its pages, views are activated one after the other as they are made; taking the
  // focus and firing the deferred requests then would do it for views about to be covered.
  if (IIoViewMainFrame* frame = GetIoViewMainFrame(); frame && frame->IsViewActivationLocked()) return;
  m_bActive = IsActiveIoView();
  UpdateFrameColor(TRUE);
  SetFocus();
  SetChildFrameTitle();
  RequestLastIgnoredReqData();
  // Updates put off earlier are caught up now. The mark is cleared before the call, so one that is
  // set again during the update is kept for the next activation.
  if (m_iRegionFlags & KTickPending) {
    m_iRegionFlags &= ~KTickPending;
    OnVDataMerchTimeSalesUpdate(m_pMerchXml);
  }
  if (m_iRegionFlags & KKLinePending) {
    m_iRegionFlags &= ~KKLinePending;
    OnVDataMerchKLineUpdate(m_pMerchXml);
  }
  if (m_GridNodeInfo.GetSafeHwnd() && m_GridNodeInfo.IsWindowVisible()) {
    CRect rc;
    m_GridNodeInfo.GetClientRect(&rc);
    rc.OffsetRect(m_ptGridOffset);
    SetChartRect(&rc);
  }
}

void CIoViewChart::OnIoViewDeactive()
{
  m_bActive = FALSE;
  UpdateFrameColor(FALSE);
  HideRegionTips();
  // RDW_UPDATENOW repaints before the call returns instead of waiting for the next paint message.
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

BOOL CIoViewChart::IsEnableRightMenu(MSG*)
{
  // TRUE only while the layout is unfinished or there are no records. PreTranslateMessage
  // therefore hands a right press on the grid to the region just when this returns FALSE.
  return !((m_iRegionFlags & KLayoutDone) && !m_aMerchDatas.IsEmpty());
}

void CIoViewChart::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // A null or unchanged merchandise is ignored, so records, attend list and timers stay as they
  // are.
  if (!pMerch || pMerch == m_pMerchXml) return;
  CMerch* pOld = m_pMerchXml;
  SetMerchXml(iMarketId, StrMerchCode, pMerch);

  // The attend list keeps the new merchandise in place of the old one.
  CSmartAttendMerchArray attends = GetSmartAttendMerchs();
  // Runs from the end, because RemoveAt moves the later entries down. The work is done on a local
  // list that is set back as a whole at the end.
  for (INT_PTR i = attends.GetSize() - 1; i >= 0; i--)
    if (attends[i].m_pMerch == pOld) attends.RemoveAt(i);

  // Keeps the automatic comparison with the index in step. Going from a merchandise of index A to
  // one of index B removes A and lets the timer add B; within the same index, the timer is set
  // only if the index is not shown yet. A merchandise that is its own index is not compared with
  // itself.
  if (m_bAutoCmpExp) {
    CMerch* pOldIndex = pOld ? GetIndexMerch(pOld) : nullptr;
    CMerch* pNewIndex = GetIndexMerch(pMerch);
    if (pOldIndex != pNewIndex) {
      if (pOldIndex) RemoveCmpMerch(pOldIndex);
      if (pNewIndex && pNewIndex != pMerch) SetTimer(KTimerIdChartAutoCmp, KChartAutoCmpMs);
    } else if (pNewIndex && pNewIndex != pMerch) {
      bool bShown = false;
      for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++)
        if (!m_aMerchDatas[i]->bMainMerch && m_aMerchDatas[i]->m_pMerchNode == pNewIndex) bShown = true;
      if (!bShown) SetTimer(KTimerIdChartAutoCmp, KChartAutoCmpMs);
    }
  }
  // The new main merchandise may already be shown as a comparison; that one is removed so it does
  // not appear twice. The loop ends at once, since the removal changes the array it walks.
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++)
    if (!m_aMerchDatas[i]->bMainMerch && m_aMerchDatas[i]->m_pMerchNode == pMerch) {
      RemoveCmpMerch(pMerch);
      break;
    }

  attends.Add(CSmartAttendMerch(pMerch, m_iAttendDataKinds, 1));
  SetAttendMerchs(attends);
  HideRegionTips();
}

void CIoViewChart::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  // Axis sizes follow the size of their texts, so they are fitted again before the redraw.
  FitAxisSizes();
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
  Invalidate(FALSE);
}

void CIoViewChart::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  // The highlight is derived from the background, so a new background needs a new highlight in the
  // main region and in each band.
  const COLORREF clrHigh = HighlightColor(GetIoViewColor(ESCBackground));
  if (m_pRegionMain) m_pRegionMain->SetHighlightColor(clrHigh);
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) m_aSubRegions[i].m_pSubRegionMain->SetHighlightColor(clrHigh);
  m_GridNodeInfo.SetGridBkColor(GetIoViewColor(ESCBackground));
  SetBackgroundColor(GetIoViewColor(ESCBackground));
  SetRedrawFlags(KRedrawAll);
  Invalidate(FALSE);
}

void CIoViewChart::OnGridMove(int x, int y)
{
  // The offset is kept because OnSize and OnIoViewActive use it to report the grid's rectangle
  // again.
  m_ptGridOffset = CPoint(x, y);
  if (!m_GridNodeInfo.GetSafeHwnd()) return;
  CRect rc;
  m_GridNodeInfo.GetClientRect(&rc);
  rc.OffsetRect(m_ptGridOffset);
  SetChartRect(&rc);
}

// ---- IChartViewHost -----------------------------------------------------------------------------------------

CChartRegion* CIoViewChart::GetSubChartRegion(int nIndex) const
{
  if (nIndex < 0 || nIndex >= m_aSubRegions.GetSize()) return nullptr;
  return m_aSubRegions[nIndex].m_pSubRegionMain;
}

CNodeSequence* CIoViewChart::GetDataSetNodes(int nIndex) const
{
  if (nIndex < 0 || nIndex >= m_aMerchDatas.GetSize() || !m_aMerchDatas[nIndex]) return nullptr;
  return m_aMerchDatas[nIndex]->m_pKLinesShow;
}

// On FALSE the three outputs are left untouched, so a caller must set them beforehand or test the
// result, as GetDataSetIntervalText does.
BOOL CIoViewChart::GetDataSetInterval(int nIndex, int& nInterval, int& nUserMinutes, int& nUserDays) const
{
  if (nIndex < 0 || nIndex >= m_aMerchDatas.GetSize() || !m_aMerchDatas[nIndex]) return FALSE;
  const T_MerchNodeUserData* data = m_aMerchDatas[nIndex];
  nInterval = data->m_eTimeIntervalFull;
  nUserMinutes = data->m_iTimeUserMultipleMinutes;
  nUserDays = data->m_iTimeUserMultipleDays;
  return TRUE;
}

BOOL CIoViewChart::GetDataSetIntervalText(int nIndex, CString& text) const
{
  int interval = -1, minutes = 0, days = 0;
  if (!GetDataSetInterval(nIndex, interval, minutes, days)) return FALSE;
  text = TimeInterval2String(interval, minutes, days);
  return TRUE;
}

void CIoViewChart::OnChartRegionRemoved(CChartRegion* pRegion)
{
  // The picked region must not outlive its removal, or a later use of the pick would reach a freed
  // region.
  if (m_pRegionPick == pRegion) m_pRegionPick = nullptr;
  // The region's private formula copy goes with it (indicators still computing with it keep their share).
  m_mapRegionFormula.erase(pRegion);
}

// The range is half open: with position 100 and 60 nodes shown it gives 100 and 160, and node 160
// is no longer in it. Without data both are 0.
void CIoViewChart::GetShowRange(int& nFirst, int& nEnd) const
{
  nFirst = nEnd = 0;
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || m_aMerchDatas[0]->m_aKLinesFull.IsEmpty()) return;
  nFirst = m_aMerchDatas[0]->m_iShowPosInFullList;
  nEnd = nFirst + m_aMerchDatas[0]->m_iShowCountInFullList;
}

// ---- contract defaults --------------------------------------------------------------------------------------

void CIoViewChart::OnKeySpace()
{
  if (!m_pRegionMain || !m_pRegionMain->IsActiveCross() || m_aMerchDatas.IsEmpty()) return;
  const T_MerchNodeUserData* pData = m_aMerchDatas[0];
  if (!pData || !pData->m_pKLinesShow) return;
  const int index = m_pRegionMain->GetCrossIndex();
  CNodeData node;
  if (index < 0 || !pData->m_pKLinesShow->GetAt(index, node)) return;
  const CGmtTime t(node.m_iID);
  // The first press sets the begin, the second the end; further presses do nothing until
  // ClearTimeMarks.
  if (m_TimeMarkBegin.GetTime() == -1)
    m_TimeMarkBegin = t;
  else if (m_TimeMarkEnd.GetTime() == -1)
    m_TimeMarkEnd = t;
  else
    return;
  // The marks can be set in either order: a press at 500 and then at 300 ends with begin 300 and
  // end 500.
  if (m_TimeMarkBegin.GetTime() != -1 && m_TimeMarkEnd.GetTime() != -1 &&
      m_TimeMarkBegin.GetTime() > m_TimeMarkEnd.GetTime())
    std::swap(m_TimeMarkBegin, m_TimeMarkEnd);
}

void CIoViewChart::ClearTimeMarks()
{
  m_TimeMarkBegin = CGmtTime(-1);
  m_TimeMarkEnd = CGmtTime(-1);
}

// ---- data records -------------------------------------------------------------------------------------------

T_MerchNodeUserData* CIoViewChart::CreateMerchData(CMerch* pMerch, bool bMain, int& iReused)
{
  // Tells the caller whether the returned record is an existing one, emptied, or a new one.
  iReused = 0;
  T_MerchNodeUserData* pMain = nullptr;
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++)
    if (m_aMerchDatas[i]->bMainMerch) {
      pMain = m_aMerchDatas[i];
      break;
    }
  if (!bMain) {
    // A comparison copies its interval from the main record, so it can't exist without one. A
    // merchandise that already has a record, the main one included, is refused with null.
    if (!pMain) return nullptr;
    for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++)
      if (m_aMerchDatas[i]->m_pMerchNode == pMerch) return nullptr;
    auto* pData = new T_MerchNodeUserData;
    pData->m_pViewData = m_pViewData;
    pData->m_pMerchNode = pMerch;
    pData->bMainMerch = false;
    pData->m_eTimeIntervalFull = pMain->m_eTimeIntervalFull;
    pData->m_eTimeIntervalCompare = pMain->m_eTimeIntervalCompare;
    pData->m_iTimeUserMultipleDays = pMain->m_iTimeUserMultipleDays;
    pData->m_iTimeUserMultipleMinutes = pMain->m_iTimeUserMultipleMinutes;
    m_aMerchDatas.Add(pData);
    return pData;
  }
  if (pMain) {
    // The main record is emptied in place and not replaced: the node sequences stay the same
    // objects, so curves already drawing them remain valid and just find no nodes until the data
    // is filled in again.
    pMain->m_bNeedCalcAll = true;
    pMain->m_aTicks.RemoveAll();
    pMain->m_aKLinesFull.RemoveAll();
    pMain->m_aKLinesCompare.RemoveAll();
    if (pMain->m_pKLinesShow) pMain->m_pKLinesShow->RemoveAll();
    pMain->m_pMerchNode = m_pMerchXml;
    ClearIndexNodes(pMain);
    iReused = 1;
    return pMain;
  }
  auto* pData = new T_MerchNodeUserData;
  pData->m_pViewData = m_pViewData;
  pData->m_bNeedCalcAll = true;
  pData->m_pMerchNode = pMerch;
  pData->bMainMerch = true;
  m_aMerchDatas.Add(pData);
  return pData;
}

bool CIoViewChart::DeleteMerchData(int iIndex)
{
  if (iIndex < 0 || iIndex >= m_aMerchDatas.GetSize()) return false;
  T_MerchNodeUserData* pData = m_aMerchDatas[iIndex];
  if (pData) {
    pData->m_aTicks.RemoveAll();
    pData->m_aKLinesFull.RemoveAll();
    pData->m_aKLinesCompare.RemoveAll();
    // Curves that draw the record's sequences go first; the last curve of a sequence deletes it.
    CArray<CNodeSequence*, CNodeSequence*> sequences;
    if (pData->m_pKLinesShow) sequences.Add(pData->m_pKLinesShow);
    for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++)
      for (INT_PTR j = 0; j < pData->aIndexs[i]->m_aIndexLines.GetSize(); j++)
        if (pData->aIndexs[i]->m_aIndexLines[j].m_pNodesShow) sequences.Add(pData->aIndexs[i]->m_aIndexLines[j].m_pNodesShow);
    CArray<CChartRegion*, CChartRegion*> regions;
    CollectLayoutRegions(regions);
    // The list holds bare addresses and is only compared with, because a sequence is already
    // deleted once its last curve is gone. Curves are walked from the last to the first, since
    // each removal shifts those behind it.
    for (INT_PTR s = 0; s < sequences.GetSize(); s++)
      for (INT_PTR r = 0; r < regions.GetSize(); r++)
        for (int c = regions[r]->GetCurveCount() - 1; c >= 0; c--)
          if (regions[r]->GetCurve(c)->GetNodes() == sequences[s]) regions[r]->RemoveCurve(regions[r]->GetCurve(c));
    for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++) delete pData->aIndexs[i];
    pData->aIndexs.RemoveAll();
  }
  // Later records move down by one, which is why the loops that delete everything keep deleting
  // index 0.
  m_aMerchDatas.RemoveAt(iIndex);
  delete pData;
  return true;
}

int CIoViewChart::FindAttendIndex(CMerch* pMerch) const
{
  const CSmartAttendMerchArray& attends = GetSmartAttendMerchs();
  for (INT_PTR i = 0; i < attends.GetSize(); i++)
    if (attends[i].m_pMerch == pMerch) return (int)i;
  return -1;
}

// Empties the indicator lines but keeps their sequence objects, which curves may still draw.
void CIoViewChart::ClearIndexNodes(T_MerchNodeUserData* pData)
{
  if (!pData) return;
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++)
    for (INT_PTR j = 0; j < pData->aIndexs[i]->m_aIndexLines.GetSize(); j++)
      if (CNodeSequence* nodes = pData->aIndexs[i]->m_aIndexLines[j].m_pNodesShow) nodes->RemoveAll();
}

// Moves by data nodes and not by clock time, so gaps without data are stepped over. The result
// stays within the data: with 100 nodes, the nearest at 98 and a step of 5, index 103 is held at
// 99. Without nodes the time is unchanged.
void CIoViewChart::MoveTimeByNodes(CGmtTime& time, int iDelta)
{
  if (!m_pRegionMain || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pKLinesShow) return;
  const CNodeSequence* nodes = m_aMerchDatas[0]->m_pKLinesShow;
  const int count = nodes->GetSize();
  if (count <= 0) return;
  int index = nodes->NearestIndexOfId(time.GetTime());
  if (index < 0) return;
  index += iDelta;
  if (index < 0) index = 0;
  if (index > count - 1) index = count - 1;
  CNodeData node;
  if (nodes->GetAt(index, node)) time = CGmtTime(node.m_iID);
}

// A call made inside a live push asks only for the live parts; any other call marks a full redraw,
// which OnTimer applies. The timer starts again at each call, so a burst of requests ends in one
// paint.
void CIoViewChart::ScheduleRedraw()
{
  if (m_iLivePushDepth > 0)
    SetRedrawFlags(CRegion::KDrawLive);
  else
    m_bFullRedrawDue = TRUE;
  KillTimer(KTimerIdChartRedraw);
  SetTimer(KTimerIdChartRedraw, KChartRedrawMs);
}

void CIoViewChart::SetRedrawFlags(DWORD dwFlags)
{
  // Only the exact request for everything is reduced during a live push; narrower flags pass
  // unchanged.
  if (m_iLivePushDepth > 0 && dwFlags == KRedrawAll) dwFlags = CRegion::KDrawLive;

  if (m_pRegionMain) m_pRegionMain->AddDrawFlag(dwFlags);
}

void CIoViewChart::PlaceNodeInfoGrid()
{
  if (!m_GridNodeInfo.GetSafeHwnd() || m_GridNodeInfo.GetRowCount() <= 0 || m_GridNodeInfo.GetColumnCount() <= 0)
    return;
  m_GridNodeInfo.AutoSize();
  const int w = m_GridNodeInfo.GetVirtualWidth();
  const int h = m_GridNodeInfo.GetVirtualHeight();
  CRect client;
  GetClientRect(&client);
  CRect rc(0, 0, 0, 0);
  if (m_iChartType == KKLine) {
    // The strip starts one text line down, below the title; 18 stands in for the line height while
    // there is no axis region.
    rc.top = client.top + (m_pRegionXAxis ? m_pRegionXAxis->GetTextLineHeight() : 18);
    rc.left = client.left;
    rc.right = rc.left + w;
    if (m_pRegionMain) {
      const int plotWidth = m_pRegionMain->GetPlotRect().Width();
      // The strip takes the plot's width rather than that of its contents, as long as the plot
      // fits in the view: contents 900 wide over a plot of 700 in a view of 800 give 700.
      if (client.Width() >= plotWidth) rc.right = rc.left + plotWidth;
    }
    rc.bottom = rc.top + h;
  } else if (m_iChartType == KTick) {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetIoViewFontObject(ESFNormal));
    CString text = m_pMerchXml ? m_pMerchXml->m_StrName : CString();
    text += L"闪电图  均线   ";
    CSize size = dc.GetTextExtent(text);
    // The earlier font goes back before the device context is destroyed, so the view's font is not
    // left selected in it.
    dc.SelectObject(old);
    // A longer title (the days of a multi-day chart, a long name) pushes the grid right, clear of its texts.
    if (m_pRegionMain) size.cx = std::max<int>(size.cx, m_pRegionMain->GetTitleLineExtent(&dc) + kNodeInfoGridGap);
    rc = CRect(client.left + size.cx, client.top + 1, client.left + size.cx + w, client.top + 1 + h);
    // The right edge is cut at the plot: a title of 150 and a grid of 90 reach 240, but a plot
    // ending at 200 leaves the grid 50 wide.
    if (m_pRegionMain && rc.right > m_pRegionMain->GetPlotRect().right) rc.right = m_pRegionMain->GetPlotRect().right;
  }
  m_GridNodeInfo.MoveWindow(rc.left, rc.top, rc.Width(), rc.Height(), FALSE);
}

CRect CIoViewChart::PlaceNodeInfoGridAt(CPoint corner)
{
  m_GridNodeInfo.AutoSize();
  // The corner is remembered as the grid's offset, so later reports of its rectangle agree with
  // this placement.
  m_ptGridOffset = corner;
  const CRect rc(m_ptGridOffset.x, m_ptGridOffset.y, m_ptGridOffset.x + m_GridNodeInfo.GetVirtualWidth(),
                 m_ptGridOffset.y + m_GridNodeInfo.GetVirtualHeight());
  m_GridNodeInfo.MoveWindow(rc.left, rc.top, rc.Width(), rc.Height(), FALSE);
  return rc;
}

void CIoViewChart::ResizeNodeInfoGrid()
{
  if (!m_GridNodeInfo.GetSafeHwnd()) return;
  CRect rc;
  m_GridNodeInfo.GetWindowRect(&rc);
  // A width of zero means that the grid was never placed, so it gets its full placement; otherwise
  // its corner stays and only the size changes.
  if (rc.Width() == 0) {
    PlaceNodeInfoGrid();
    return;
  }
  ScreenToClient(&rc);
  // Only the first column and the height of the first row are measured, so this fits a grid of one
  // column with equal rows: 8 rows of 18 give a height of 144.
  const int w = m_GridNodeInfo.GetColumnCount() > 0 ? m_GridNodeInfo.GetColumnWidth(0) : 0;
  const int h = m_GridNodeInfo.GetRowCount() > 0 ? m_GridNodeInfo.GetRowCount() * m_GridNodeInfo.GetRowHeight(0) : 0;
  m_GridNodeInfo.MoveWindow(rc.left, rc.top, w, h, FALSE);
}

// ---- pure rules -----------------------------------------------------------------------------------------------

COLORREF CIoViewChart::HighlightColor(COLORREF clrBackground)
{
  // Works on one colour channel so that the result differs from the background by at least 30. A
  // channel 30 or more away from 180 becomes 180; a closer one moves off: 0 gives 180, 190 gives
  // 220 and 170 gives 210. Black thus gets the grey 180, 180, 180.
  auto byte = [](int c) {
    if (std::abs(c - 180) >= 30) return 180;
    if (c > 180 && c < 210) return c + 30;
    return 210;  // 150 < c <= 180
  };
  return RGB(byte(GetRValue(clrBackground)), byte(GetGValue(clrBackground)), byte(GetBValue(clrBackground)));
}

int CIoViewChart::DefaultSubRegionHeight(int iMainHeight, int iChartType)
{
  // A band takes a third of the main height up to a cap: a height of 450 gives 150 for a trend
  // chart but 120 for the other kinds.
  const int cap = iChartType == KTrend ? 200 : 120;
  const int h = iMainHeight / 3;
  return h > cap ? cap : h;
}

// ---- helpers ----------------------------------------------------------------------------------------------

void CIoViewChart::HideRegionTips()
{
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.HideTip();
  if (m_pRegionMain && m_pRegionMain->GetTipWnd()) m_pRegionMain->GetTipWnd()->HideTip();
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
    if (CXTipWnd* tip = m_aSubRegions[i].m_pSubRegionMain->GetTipWnd()) tip->HideTip();
}

void CIoViewChart::BeforeMenu()
{
  HideRegionTips();
  // The hover timer is stopped as well, so a hover that began earlier does not bring a tip up over
  // the menu.
  if (GetSafeHwnd()) KillTimer(CRegionViewParam::KHoverTimerId);
}

// Adds to the list without emptying it first. Regions not created are left out, so the callers
// need no null test.
void CIoViewChart::CollectLayoutRegions(CArray<CChartRegion*, CChartRegion*>& out) const
{
  for (CChartRegion* r : {m_pRegionMain, m_pRegionXAxis, m_pRegionSplit, m_pRegionLeftY, m_pRegionRightY,
                          m_pRegionLeftBottom, m_pRegionRightBottom})
    if (r) out.Add(r);
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
    for (CChartRegion* r : {m_aSubRegions[i].m_pSubRegionMain, m_aSubRegions[i].m_pSubRegionYLeft,
                            m_aSubRegions[i].m_pSubRegionYRight})
      if (r) out.Add(r);
}

// ---- region formula copies --------------------------------------------------------------------------------

CFormularContent* CIoViewChart::GetRegionFormula(CChartRegion* pRegion) const
{
  // The pointer is only lent: it holds as long as the map or another owner keeps its share, so it
  // should not be stored past a change of the region's entry.
  const auto it = m_mapRegionFormula.find(pRegion);
  return it == m_mapRegionFormula.end() ? nullptr : it->second.get();
}

void CIoViewChart::SetRegionFormula(CChartRegion* pRegion, std::shared_ptr<CFormularContent> pCopy)
{
  // An entry already there is replaced and gives up its share; a null region is ignored.
  if (pRegion) m_mapRegionFormula[pRegion] = std::move(pCopy);
}

// Does nothing for a region that has no copy of its own.
void CIoViewChart::RemoveRegionFormula(CChartRegion* pRegion) { m_mapRegionFormula.erase(pRegion); }

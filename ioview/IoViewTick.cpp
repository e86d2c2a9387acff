// The tick chart's class, regions and data window, its data flow (merchandise change, notices, requests and the
// paging of the time-and-sales), its days, keys, commands and region menu 540.

#include "ioview/IoViewTick.h"

#include <algorithm>

#include "chart/ChartCurve.h"
#include "chart/ChartDrawer.h"
#include "chart/ChartRegion.h"
#include "chart/MemDCEx.h"
#include "chart/NodeSequence.h"
#include "common/Language.h"
#include "common/MenuResources.h"
#include "common/NumberFormat.h"
#include "controls/grid/GridCellSymbol.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/ComputeRegionIndex.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/IoViewShare.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/MerchNodeUserData.h"
#include "ioview/formula/library/FormularLib.h"
#include "model/KLineSearch.h"
#include "chart/SelfDrawTool.h"
#include "chart/NodeDrawer.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"
#include "platform/gui/WinApp.h"
#include "ui/DlgTrendInterval.h"

// Drives the tick chart of one merchandise, from its change notice to the drawn curves. A
// merchandise change builds the main record, entry 0 of m_aMerchDatas, whose price, average and
// x-axis curves share one node sequence. Data notices, zoom changes and day changes go through
// OnVDataMerchTimeSalesUpdate, which has UpdateMainMerchData rebuild the bars and, when that
// succeeds, lets ReqNext ask for the next older page. m_aTickDayTimes lists the trading days
// newest first, and m_ReqTimeSales remembers the range asked for last. ReqStart must therefore
// have run for the merchandise before ReqNext can go on from it.
IMPLEMENT_DYNCREATE(CIoViewTick, CIoViewBase)

namespace {

constexpr DWORD KTickMainFlags = 0x8071;
constexpr DWORD KTickXAxisFlags = 0x20082;
constexpr DWORD KTickSplitFlags = 0x8;
constexpr DWORD KTickCornerFlags = 0x30008;
constexpr DWORD KTickLeftYFlags = 0x11004;
constexpr DWORD KTickRightYFlags = 0x10004;
constexpr uint32_t KTickPriceCurveFlags = 0x210803;
constexpr uint32_t KTickAvgCurveFlags = 0x300800;
constexpr uint32_t KTickXAxisCurveFlags = 0x10813;
// Set on the price region and on both Y axes alike, so the axes leave the same space at the top as
// the plot they belong to.
constexpr int KTickTopMargin = 50;

bool TickCtrlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// The table is built on the first call and lives as long as the program, so callers may keep the
// reference. The codes -5 and -6 are the ones OnRegionButton tells apart. The index is not checked
// here; GetTitleButton does that.
const CIoViewTitleButtonInfo& TickTitleButton(int i)
{
  static const CIoViewTitleButtonInfo buttons[2] = {
      {-5, L"+", GetLanguageText(L"IoViewTick_51_1", L"增加副图"), {0, 0, 0}},
      {-6, L"×", GetLanguageText(L"IoViewTick_52_1", L"删除当前副图"), {0, 0, 0}},
  };
  return buttons[i];
}

}  // namespace

// Only markets 2001 to 2020, both ends included, can give true. There the listed trade types are
// the standard ones and the rest is non-standard: type 7 gives true in market 2001 but false in
// market 2000, and type 5 gives false in both.
bool IsNonStandardTrade(int iTradeType, int iMarketId)
{
  if (iMarketId < 2001 || iMarketId > 2020) return false;
  switch (iTradeType) {
    case 5:
    case 6:
    case 8:
    case 21:
    case 40:
    case 200: return false;
    default: return true;
  }
}

CIoViewTick::CIoViewTick() : CChartRegionViewParam(nullptr)
{
  SetViewWnd(this);
  m_iAttendDataKinds = 38;
  m_StrViewName = L"IoViewTick";
  m_iChartType = KTick;
  m_iAxisYType = 0;
  m_bEnableRightY = 1;
  m_bEnableLeftY = 0;
  // The view is its own parameter object and its own draw listener, so neither pointer can outlive
  // what it points to.
  m_pViewParam = this;
  m_pDrawNotify = this;
  // Starts empty but grows by 100 elements at a time, so appending ticks one by one does not
  // reallocate for each of them.
  m_aMainTicks.SetSize(0, 100);
}

CIoViewTick::~CIoViewTick()
{
  // Destroyed here, while the object is still a CIoViewTick: once the base destructors run, the
  // overrides of this class are no longer reached.
  if (GetSafeHwnd()) DestroyWindow();
}

// ---- window -------------------------------------------------------------------------------------------------

int CIoViewTick::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewChart::OnCreate(lpCreateStruct) == -1) return -1;
  // The handlers capture this view and stay registered with it. The title button's code arrives in
  // wParam and is passed on unchanged, so the negative codes of TickTitleButton must survive the
  // cast back to int.
  AddMessageHandler(KMsgChartTitleButton, [this](WPARAM wParam, LPARAM) {
    OnRegionButton((int)(INT_PTR)wParam);
    return (LRESULT)0;
  });
  AddMessageHandler(KMsgChartRedoKLineUpdate, [this](WPARAM, LPARAM) {
    ScheduleRedraw();
    return (LRESULT)0;
  });
  // A tick chart shows the trade side of every stick: opening one turns the volume colours on for every chart
  // of the program (saved with the settings, and told to the open charts when it was off).
  SetShowVolBuySellColor(TRUE);
  // Does nothing while the grid has no window. ShowLastNodeInfo, OnCrossNode and OnCrossNoData
  // look at m_bNodeInfoLabelsSet and catch up later.
  InitNodeInfoGrid(&m_GridNodeInfo);
  return 0;
}

void CIoViewTick::OnDestroy()
{
  ReleaseMemDC();
  CIoViewChart::OnDestroy();
}

BOOL CIoViewTick::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  if (id == CDlgTrendInterval::KCmdIntervalStatistic) {
    OnIntervalStatisticCommand();
    return TRUE;
  }
  // Both ends of the ranges belong to them. An id in here counts as handled even when
  // OnTickMenuCommand finds nothing to do for it, so the base class does not see it. Ids outside
  // go on: 32780 of the region menu lies one below the first range and reaches the base class.
  const bool mine = (id >= 32781 && id <= 32880) || (id >= 33497 && id <= 33524) || id == KCmdTrendChart ||
                    (id >= KCmdDaysFirst && id <= KCmdZoomReset) || id == KCmdVolColor;
  if (mine) {
    OnTickMenuCommand(id);
    return TRUE;
  }
  return CIoViewChart::OnCommand(wParam, lParam);
}

BOOL CIoViewTick::PreTranslateMessage(MSG* pMsg)
{
  // This is a key only for keyboard messages; the uses below are therefore tied to a test of the
  // message first.
  const UINT key = (UINT)pMsg->wParam;
  // Alt+digit chooses the days on its key press, ahead of the frame's accelerators; the character that follows is
  // swallowed.
  if (pMsg->message == WM_SYSKEYDOWN && key >= '0' && key <= '9') {
    SetTickDayCount(key == '0' ? 10 : (int)(key - '0'), true);
    return TRUE;
  }
  if (pMsg->message == WM_SYSCHAR && key >= '0' && key <= '9') return TRUE;
  if (pMsg->message == WM_KEYDOWN) {
    // The key is consumed at the limits too: with 10 days shown, Ctrl+Up gives 11, nothing
    // changes, and the key still goes no further.
    if ((key == VK_UP || key == VK_DOWN) && TickCtrlDown()) {
      const int days = m_iTickDayCount + (key == VK_UP ? 1 : -1);
      if (days >= 1 && days <= 10) SetTickDayCount(days, true);
      return TRUE;
    }
    // Posted rather than called, so the command runs from the message loop after this key message
    // is finished, by the same way through OnCommand as a menu choice.
    if (key == VK_F8 && !platform::IsAnyModifierDown()) {
      PostMessage(WM_COMMAND, KCmdTrendChart, 0);
      return TRUE;
    }
    // Space is taken only while a zoom is in force and then restores the full view. Without a zoom
    // it goes on to the base class.
    if (key == VK_SPACE && IsZoomed()) {
      PostMessage(WM_COMMAND, KCmdZoomReset, 0);
      return TRUE;
    }
  }
  return CIoViewChart::PreTranslateMessage(pMsg);
}

// ---- regions and data window ----------------------------------------------------------------------------------

void CIoViewTick::CreateRegions()
{
  CIoViewChart::CreateRegions();
  CreateMemDC();
  // The pointer returned by new is dropped: the code relies on the constructor to put the region
  // into the member passed as second argument, which is used on the next line. The regions created
  // below work the same way.
  new CChartRegion(this, m_pRegionMain, GetLanguageText(L"IoViewTick_198_0", L"k线"), KTickMainFlags);
  m_pRegionMain->SetTopMargin(KTickTopMargin);
  m_pRegionMain->SetBottomMargin(0);
  m_pRegionMain->AddDrawNotify(this, CChartRegion::KPhaseBeforeCurves | CChartRegion::KPhaseAfterTitle | 4);

  new CChartRegion(this, m_pRegionXAxis, GetLanguageText(L"IoViewTick_212_0", L"x轴"), KTickXAxisFlags);
  m_pRegionXAxis->AddDrawNotify(this, CChartRegion::KPhaseBeforeCurves);

  new CChartRegion(this, m_pRegionSplit, L"split", KTickSplitFlags);
  m_pRegionSplit->AddDrawNotify(this, CChartRegion::KPhaseAfterTitle);

  new CChartRegion(this, m_pRegionLeftBottom, GetLanguageText(L"IoViewTick_225_0", L"左下角"), KTickCornerFlags);
  new CChartRegion(this, m_pRegionRightBottom, GetLanguageText(L"IoViewTick_232_0", L"右下角"), KTickCornerFlags);
  for (CChartRegion* corner : {m_pRegionLeftBottom, m_pRegionRightBottom})
    corner->AddDrawNotify(this, CChartRegion::KPhaseBeforeCurves | CChartRegion::KPhaseAfterTitle);

  new CChartRegion(this, m_pRegionLeftY, GetLanguageText(L"IoViewTick_239_0", L"左y轴"), KTickLeftYFlags);
  new CChartRegion(this, m_pRegionRightY, GetLanguageText(L"IoViewTick_251_0", L"右y轴"), KTickRightYFlags);
  // The tie runs both ways: the price region knows the axis as a linked region, and the axis takes
  // the price region as the source of its data. With only one half of it, axis and plot could not
  // follow each other.
  for (CChartRegion* axis : {m_pRegionLeftY, m_pRegionRightY}) {
    axis->SetTopMargin(KTickTopMargin);
    axis->SetBottomMargin(0);
    m_pRegionMain->AddLinkedRegion(axis);
    axis->SetDataRegion(m_pRegionMain);
    axis->AddDrawNotify(this, CChartRegion::KPhaseBeforeCurves | CChartRegion::KPhaseAfterTitle);
  }
}

BOOL CIoViewTick::SplitRegions()
{
  const BOOL done = CIoViewChart::SplitRegions();
  // Comes after the base class has split the window; made earlier, the memory DC would belong to
  // the layout before the split.
  CreateMemDC();
  return done;
}

const CIoViewTitleButtonInfo* CIoViewTick::GetTitleButton(int iIndex)
{
  // Gives nullptr for indexes outside 0 and 1, which also keeps TickTitleButton from reading past
  // its two entries.
  if (iIndex < 0 || iIndex >= 2) return nullptr;
  return &TickTitleButton(iIndex);
}

void CIoViewTick::RestoreRegionIndexes()
{
  // The first layout restores what a page saved and runs the change of a merchandise the page gave the view
  // before it had regions (that makes the main record); the default sub-chart follows.
  if (m_bFirstLayout)
    CIoViewChart::RestoreRegionIndexes();
  else
    UpdateAxisLayout(FALSE);
  // A page that restored its own sub-charts keeps them; the default one is added only when there
  // are none. The list is tested again below, since adding may fail.
  if (m_aSubRegions.IsEmpty()) AddSubRegion(TRUE, TRUE);
  RecalcTree();
  if (m_aSubRegions.IsEmpty()) return;
  CChartRegion* first = m_aSubRegions[0].m_pSubRegionMain;
  // Curves restored into the first sub-chart win over the default indicator.
  if (first->GetCurveCount() > 0) return;
  m_PendingIndex.m_iRegionNumber = 0;
  m_PendingIndex.m_pRegion = first;
  m_PendingIndex.m_StrIndexName = L"VOLFS";
  // Without a merchandise or its main record the indicator just stays pending. OnVDataMerchChanged
  // and OnVDataFormulaChanged both call ApplyPendingIndex again, so it is added as soon as record
  // and formula are there.
  if (m_pMerchXml && !m_aMerchDatas.IsEmpty()) ApplyPendingIndex();
}

void CIoViewTick::ApplyPendingIndex()
{
  // A negative region number means that nothing is pending, so callers may call this at any time
  // without a test of their own. The number is set to -1 only after the indicator has been added;
  // a failed try leaves it waiting.
  if (m_PendingIndex.m_iRegionNumber < 0 || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
  // Kept pending while the formula library cannot give the indicator yet (it is loaded after the login).
  T_IndexParam* pIndex = AddIndexToRegion(m_PendingIndex.m_pRegion, m_PendingIndex.m_StrIndexName);
  if (!pIndex) return;
  m_PendingIndex.m_iRegionNumber = -1;
  T_MerchNodeUserData* pData = m_aMerchDatas[0];
  // The bounds are positions in the full list, the second one past the last shown bar: position
  // 100 with 50 bars gives 100 and 150. UpdateShowData comes after the computation, so the shown
  // part is refreshed with the results already there.
  ComputeRegionIndex(this, this, m_PendingIndex.m_pRegion, pData, pIndex, pData->m_iShowPosInFullList,
                     pData->m_iShowPosInFullList + pData->m_iShowCountInFullList, 1);
  pData->UpdateShowData(pData->m_iShowPosInFullList, pData->m_iShowCountInFullList);
}

void CIoViewTick::OnBeforeToXml()
{
  // These values stand when there is no main record: -1 for the interval and the drawing kind, 0
  // for the number of nodes. Setting them first keeps values from an earlier save from being
  // written again.
  m_iKLineInterval = -1;
  m_iKLineDrawType = -1;
  m_iNodeNumber = 0;
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
  const T_MerchNodeUserData* pData = m_aMerchDatas[0];
  m_iKLineInterval = pData->m_eTimeIntervalFull;
  if (m_pRegionMain && m_pRegionMain->GetMainCurve())
    if (const CNodeDrawer* drawer = m_pRegionMain->GetMainCurve()->GetNodeDrawer()) m_iKLineDrawType = drawer->GetKind();
  m_iNodeNumber = pData->m_pKLinesShow ? pData->m_pKLinesShow->GetSize() : 0;
}

void CIoViewTick::InitNodeInfoGrid(CGridCtrl* pGrid)
{
  if (!pGrid || !pGrid->GetSafeHwnd() || m_bNodeInfoLabelsSet) return;
  // The flag makes repeated calls cheap, and OnLanguageChanged clears it to have the labels
  // written anew. It is set only once the grid has a window, so an early call does not use up the
  // single run.
  m_bNodeInfoLabelsSet = 1;
  pGrid->SetRowCount(1);
  pGrid->SetColumnCount(6);
  // The row holds label and value in turns: labels in columns 0, 2 and 4, values in 1, 3 and 5.
  // TickGridValues relies on this order.
  for (int col : {1, 3}) pGrid->SetCellType(0, col, RUNTIME_CLASS(CGridCellSymbol));
  for (int col = 0; col < 6; col++) pGrid->SetItemFormat(0, col, 0x824);
  pGrid->SetItemText(0, 0, GetLanguageText(L"IoViewTick_153_0", L"即时"));
  pGrid->SetItemText(0, 2, GetLanguageText(L"IoViewTick_158_0", L"成交价"));
  pGrid->SetItemText(0, 4, GetLanguageText(L"IoViewTick_184_0", L"单量"));
  pGrid->SetItemText(0, 5, GetLanguageText(L"IoViewTick_184_0", L"单量"));
  pGrid->SetItemFgColour(0, 5, GetIoViewColor(ESCText));
  PlaceTickGrid();
}

void CIoViewTick::PlaceTickGrid()
{
  if (!m_GridNodeInfo.GetSafeHwnd()) return;
  // Sized to its texts, right of the titles, ending at least 2 pixels left of the price chart's right edge; the
  // chart's buffer flushes keep off its rectangle.
  PlaceNodeInfoGrid();
  CRect rc;
  m_GridNodeInfo.GetWindowRect(&rc);
  ScreenToClient(&rc);
  // Cuts the grid at the plot's right edge but never to a negative width. With a plot right edge
  // of 400, a grid from 100 to 420 ends at 398; a grid that starts at 450 gets the width 0.
  if (m_pRegionMain && rc.right > m_pRegionMain->GetPlotRect().right - 2) {
    rc.right = std::max(rc.left, m_pRegionMain->GetPlotRect().right - 2);
    m_GridNodeInfo.MoveWindow(rc.left, rc.top, rc.Width(), rc.Height(), FALSE);
  }
  m_GridNodeInfo.ShowWindow(SW_SHOW);
  // Must get the rectangle after the cut above. With the earlier, wider one the chart would leave
  // a strip beside the grid unpainted.
  SetFlushExcludeRect(TRUE, &rc);
  m_GridNodeInfo.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CIoViewTick::SetChartRect(CRect* pRect) { SetFlushExcludeRect(TRUE, pRect); }

namespace {

// The data window's three values; the price signed against the reference.
void TickGridValues(CGridCtrl& grid, const CKLine& kline, float fReference, const CString& StrTime, int iDecimals,
                    COLORREF clrVolume)
{
  // Writes the value columns only; the labels in the even columns stay as InitNodeInfoGrid set
  // them.
  grid.SetItemText(0, 1, StrTime);
  grid.SetItemText(0, 3, FloatToSignedString(kline.m_fPriceClose, fReference, iDecimals, FALSE, TRUE, FALSE, FALSE));
  grid.SetItemText(0, 5, FloatToShortString(kline.m_fVolume, 0, FALSE, FALSE));
  grid.SetItemFgColour(0, 5, clrVolume);
}

}  // namespace

void CIoViewTick::ShowLastNodeInfo()
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_pMerchXml || !m_GridNodeInfo.GetSafeHwnd()) return;
  const CArray<CKLine>& full = m_aMerchDatas[0]->m_aKLinesFull;
  // The last trade, signed against the one before; empty and mark bars are no trades, and taking one would show a
  // price of 0.
  int last = -1;
  int before = -1;
  // Walks back from the newest bar until two trades are found. With bars 10.1, empty, 10.2, mark,
  // the mark is skipped, 10.2 becomes the last trade and 10.1 the reference. A bar is skipped only
  // when price and volume are both 0. With fewer than two trades the grid keeps what it shows.
  for (INT_PTR i = full.GetSize() - 1; i >= 0 && before < 0; i--) {
    if (full[i].m_fPriceClose == 0.0f && full[i].m_fVolume == 0.0f) continue;
    if (last < 0)
      last = (int)i;
    else
      before = (int)i;
  }
  if (last < 0 || before < 0) return;
  if (!m_bNodeInfoLabelsSet) InitNodeInfoGrid(&m_GridNodeInfo);
  const CGmtTime t = full[last].m_TimeCurrent;
  TickGridValues(m_GridNodeInfo, full[last], full[before].m_fPriceClose,
                 CString::Formatted(L"%02d:%02d:%02d", t.GetHour(), t.GetMinute(), t.GetSecond()), m_pMerchXml->m_iSaveDec,
                 GetIoViewColor(ESCText));
  PlaceTickGrid();
}

void CIoViewTick::OnCrossNode(CChartRegion* pRegion, int nIndex, const CNodeData& node, float fPrevValue,
                              float fCursorValue, int bShow)
{
  (void)nIndex;
  (void)fPrevValue;
  if (m_aMerchDatas.IsEmpty()) return;
  // When the cross goes away the grid returns to the last trade. This comes before the region
  // test, so it happens whichever region reports it.
  if (!bShow) {
    ShowLastNodeInfo();
    return;
  }
  // Nodes of other regions hold other values than prices and would put a wrong figure under the
  // price label.
  if (pRegion != m_pRegionMain) return;
  NodeData2Tick(node, m_TickCross);
  CKLine kline;
  NodeData2KLine(node, kline);
  // The node's id is its time in seconds, which is why it can be turned into a clock text
  // directly.
  const CGmtTime t(node.m_iID);
  if (!m_bNodeInfoLabelsSet) InitNodeInfoGrid(&m_GridNodeInfo);
  if (!m_GridNodeInfo.GetSafeHwnd()) return;
  // The price is signed against the base price here, while ShowLastNodeInfo signs it against the
  // trade before. The same price may therefore show a different sign once the cross is gone.
  TickGridValues(m_GridNodeInfo, kline, GetBasePrice(),
                 CString::Formatted(L"%02d:%02d:%02d", t.GetHour(), t.GetMinute(), t.GetSecond()),
                 m_pMerchXml ? m_pMerchXml->m_iSaveDec : 2, GetIoViewColor(ESCText));
  (void)fCursorValue;
  PlaceTickGrid();
}

void CIoViewTick::OnCrossNoData(CString strTimeText, int bShow)
{
  if (!m_GridNodeInfo.GetSafeHwnd()) return;
  if (!m_bNodeInfoLabelsSet) InitNodeInfoGrid(&m_GridNodeInfo);
  // Only the time changes at a place without data; price and volume stay those written last.
  m_GridNodeInfo.SetItemText(0, 1, strTimeText + L" ");
  if (!bShow) {
    ShowLastNodeInfo();
    return;
  }
  m_GridNodeInfo.ShowWindow(SW_SHOW);
  m_GridNodeInfo.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// ---- data flow ----------------------------------------------------------------------------------------------

void CIoViewTick::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // Being told the merchandise already shown must change nothing: going on would drop the zoom and
  // shorten the day list to one day again.
  if (pMerch == m_pMerchXml) return;
  CIoViewChart::OnVDataMerchChanged(iMarketId, StrMerchCode, pMerch);
  if (!pMerch || !m_pViewData) return;
  // The zoom is kept as two bar times of the old merchandise, which mean nothing in the bars of
  // the new one.
  ClearZoom();
  // The list restarts with the newest day alone. OnVDataMerchKLineUpdate adds the earlier ones
  // once day bars are there, up to m_iTickDayCount.
  m_aTickDayTimes.RemoveAll();
  CMarketIOCTimeInfo day;
  const bool hasDay = pMerch->m_pMarket && pMerch->m_pMarket->GetRecentTradeDay(m_pViewData->GetServerTime(), day);
  // Without a trading day an empty layout stands in for it.
  m_aTickDayTimes.Add(day);

  int reused = 0;
  T_MerchNodeUserData* pData = CreateMerchData(pMerch, true, reused);
  if (!pData) return;
  pData->m_eTimeIntervalFull = 0;
  if (hasDay) {
    pData->m_TrendTradingDayInfo.Set(pMerch, day);
    pData->m_TrendTradingDayInfo.RecalcPrice(pMerch);
    pData->m_TrendTradingDayInfo.RecalcHold(pMerch);
  }
  // Nodes and curves are made once per record. A reused record has them already, and creating them
  // again would draw the price and the average twice.
  if (!reused && !pData->m_pKLinesShow && m_pRegionMain) {
    // One sequence serves the three curves below, so a node index means the same bar in the price,
    // the average and the x-axis; the drawers alone decide what is drawn from it.
    pData->m_pKLinesShow = CreateNodes();
    pData->m_pKLinesShow->SetUserData(pData);
    // The price must be created before the average: OnLanguageChanged renames curve 0 as the price
    // and curve 1 as the average.
    CChartCurve* price = m_pRegionMain->CreateCurve(KTickPriceCurveFlags);
    price->m_StrTitle = GetLanguageText(L"IoViewTick_377_0", L"闪电图 ");
    price->SetNodeDrawer(new CChartDrawer(this, CChartDrawer::KTickLine));
    price->AttachNodes(pData->m_pKLinesShow);
    // The arrow keys and the menu commands work on the main curve and do nothing when there is
    // none.
    price->SetAsMainCurve();
    CChartCurve* avg = m_pRegionMain->CreateCurve(KTickAvgCurveFlags);
    avg->m_StrTitle = GetLanguageText(L"IoViewTick_392_0", L"均线 ");
    avg->SetNodeDrawer(new CChartDrawer(this, CChartDrawer::KAvgLine));
    avg->AttachNodes(pData->m_pKLinesShow);
    if (m_pRegionXAxis) m_pRegionXAxis->CreateCurve(KTickXAxisCurveFlags)->AttachNodes(pData->m_pKLinesShow);
  }
  // Waits until here because the indicator is computed from the main record, which CreateMerchData
  // has just supplied.
  ApplyPendingIndex();
  UpdateTitle();
  if (IsCreateFinished() || !IsCreatedFromXml()) OnVDataMerchTimeSalesUpdate(pMerch);
  ShowLastNodeInfo();
  SetCurveTitle(pData);
  UpdateAxisLayout(TRUE);
  SetRedrawFlags(KRedrawAll);
  Invalidate(FALSE);
}

void CIoViewTick::ForceRequestViewData()
{
  if (!m_pRegionMain) return;
  if (!m_aMerchDatas.IsEmpty() && m_aMerchDatas[0] && m_pViewData) {
    T_MerchNodeUserData* pData = m_aMerchDatas[0];
    const CGmtTime init = pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit.m_Time;
    const CGmtTime now = m_pViewData->GetServerTime();
    // The day runs for 24 hours from its initialisation time. With one at 06:00:00, 05:59:59 of
    // the next morning still belongs to it and 06:00:00 starts a new day. A server time before the
    // initialisation also counts as a change.
    if (now < init || now > init + CGmtTimeSpan(0, 23, 59, 59)) {
      // A new trading day: everything shown belongs to the old one.
      ClearLocalData(true);
      CMerch* merch = pData->m_pMerchNode;
      CMarketIOCTimeInfo day;
      if (merch && merch->m_pMarket && merch->m_pMarket->GetRecentTradeDay(now, day)) {
        pData->m_TrendTradingDayInfo.Set(merch, day);
        pData->m_TrendTradingDayInfo.RecalcPrice(merch);
      }
      m_aTickDayTimes.RemoveAll();
      // Without an initialised trading day the list stays empty, and ReqStart and ReqNext then
      // send nothing.
      if (pData->m_TrendTradingDayInfo.m_bInit) m_aTickDayTimes.Add(pData->m_TrendTradingDayInfo.m_MarketIOCTime);
      if (m_pMerchXml) {
        // Goes first because it completes the day list from the day bars already held; the ticks
        // are then taken for the full set of days.
        OnVDataMerchKLineUpdate(m_pMerchXml);
        OnVDataMerchTimeSalesUpdate(m_pMerchXml);
      }
    }
  }
  CIoViewChart::ForceRequestViewData();
  RequestViewData();
  SetRedrawFlags(KRedrawAll);
  Invalidate(FALSE);
}

void CIoViewTick::OnVDataFormulaChanged(int iKind, const CString& StrName)
{
  CIoViewChart::OnVDataFormulaChanged(iKind, StrName);
  // A change of the formulas may bring the one that was missing, so a waiting indicator gets
  // another try before the data is computed again.
  ApplyPendingIndex();
  if (m_pMerchXml) OnVDataMerchTimeSalesUpdate(m_pMerchXml);
}

void CIoViewTick::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml) return;
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    if (!pData || pData->m_pMerchNode != pMerch) continue;
    T_TrendTradingDayInfo& info = pData->m_TrendTradingDayInfo;
    // Both at 0 means the previous day's prices are not known yet. Once one of them is there,
    // later price notices skip this, and a redraw is asked for only when the reference price
    // really moved.
    if (info.m_fPricePrevClose == 0.0f && info.m_fPricePrevAvg == 0.0f) {
      const float before = info.GetPrevReferPrice();
      info.RecalcPrice(pMerch);
      if (info.GetPrevReferPrice() != before) ScheduleRedraw();
    }
  }
  // While the cross is active the grid belongs to the node under it; a new trade must not
  // overwrite that.
  if (!m_pRegionMain || !m_pRegionMain->IsActiveCross()) ShowLastNodeInfo();
}

void CIoViewTick::OnVDataMerchTimeSalesUpdate(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml) return;
  // A view from a page asks for its ticks once its creation has finished.
  if (!IsCreateFinished() && IsCreatedFromXml()) return;
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    if (!pData) continue;
    // Each record gets its title again, but only record 0 is rebuilt here.
    SetCurveTitle(pData);
    if (pData->m_pMerchNode != pMerch || i != 0) continue;
    // This drives the paging: an answer raises this notice, the bars are rebuilt, and ReqNext asks
    // for the next older page, whose answer comes back here. The chain ends when
    // UpdateMainMerchData returns false or ReqNext finds no older range.
    if (UpdateMainMerchData(pData)) {
      ReqNext();
      ScheduleRedraw();
    }
  }
}

void CIoViewTick::OnVDataForceUpdate()
{
  CIoViewChart::OnVDataForceUpdate();
  if (m_pMerchXml) OnVDataMerchTimeSalesUpdate(m_pMerchXml);
}

// Empties the records but keeps the record objects, their node sequences and the curves attached
// to them, so the chart can be filled again without being rebuilt. Without bAll only records
// marked as main are emptied. Bars, shown nodes and indicator nodes go together, since positions
// in one refer to the others.
void CIoViewTick::ClearLocalData(bool bAll)
{
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    if (!pData || (!bAll && !pData->bMainMerch)) continue;
    // The ticks belong to the main record alone and go with it; the bars built from them must not
    // outlive them.
    if (i == 0) m_aMainTicks.RemoveAll();
    pData->m_aKLinesFull.RemoveAll();
    pData->m_aKLinesShowDataFlag.RemoveAll();
    if (pData->m_pKLinesShow) pData->m_pKLinesShow->RemoveAll();
    ClearIndexNodes(pData);
  }
  m_aBarTimes.RemoveAll();
}

// The title is stored as the name of the node sequence, not on a curve, so it changes nothing for
// a record that has no sequence yet. The main record shows name and code, an overlaid one its name
// and the overlay word.
void CIoViewTick::SetCurveTitle(T_MerchNodeUserData* pData)
{
  if (!pData) return;
  const bool main = !m_aMerchDatas.IsEmpty() && pData == m_aMerchDatas[0];
  CString title;
  if (pData->m_pMerchNode) {
    title = main ? GetMerchDisplayName(pData->m_pMerchNode) + L" " + pData->m_pMerchNode->m_StrCode + L"  "
                 : GetMerchDisplayName(pData->m_pMerchNode) + GetLanguageText(L"IoViewTick_563_0", L" 叠加 ");
  } else {
    title = main ? GetLanguageText(L"IoViewTick_548_1", L" (无)") : GetLanguageText(L"IoViewTick_552_0", L"(无)");
  }
  if (pData->m_pKLinesShow) pData->m_pKLinesShow->m_StrName = title;
}

void CIoViewTick::SetChildFrameTitle()
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this);
  if (!record) return;
  CString title = record->m_StrLongName;
  if (m_pMerchXml) title += L" " + GetMerchDisplayName(m_pMerchXml);
  // Climbs the parents and stops at the first page frame; a view that sits in no page leaves all
  // titles alone.
  for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
    if (auto* page = dynamic_cast<CMPIChildFrame*>(parent)) {
      page->SetChildFrameTitle(title, FALSE);
      return;
    }
}

void CIoViewTick::OnIoViewDeactive()
{
  CIoViewChart::OnIoViewDeactive();
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.HideTip();
  if (m_pRegionRightY) m_pRegionRightY->SetDrawFlag(KRedrawAll);
  ScheduleRedraw();
}

bool CIoViewTick::OnLanguageChanged()
{
  if (m_pRegionMain) {
    m_pRegionMain->SetName(GetLanguageText(L"IoViewTick_198_0", L"k线"));
    // The curves are found by position: 0 is the price and 1 the average, in the order
    // OnVDataMerchChanged creates them.
    if (m_pRegionMain->GetCurveCount() > 0) m_pRegionMain->GetCurve(0)->m_StrTitle = GetLanguageText(L"IoViewTick_377_0", L"闪电图 ");
    if (m_pRegionMain->GetCurveCount() > 1) m_pRegionMain->GetCurve(1)->m_StrTitle = GetLanguageText(L"IoViewTick_392_0", L"均线 ");
  }
  if (m_pRegionXAxis) m_pRegionXAxis->SetName(GetLanguageText(L"IoViewTick_212_0", L"x轴"));
  if (m_pRegionLeftBottom) m_pRegionLeftBottom->SetName(GetLanguageText(L"IoViewTick_225_0", L"左下角"));
  if (m_pRegionRightBottom) m_pRegionRightBottom->SetName(GetLanguageText(L"IoViewTick_232_0", L"右下角"));
  if (m_pRegionLeftY) m_pRegionLeftY->SetName(GetLanguageText(L"IoViewTick_239_0", L"左y轴"));
  if (m_pRegionRightY) m_pRegionRightY->SetName(GetLanguageText(L"IoViewTick_251_0", L"右y轴"));
  // Cleared first, because InitNodeInfoGrid returns at once while the labels count as set.
  m_bNodeInfoLabelsSet = 0;
  InitNodeInfoGrid(&m_GridNodeInfo);
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
  Invalidate(FALSE);
  return true;
}

// ---- days and paging ----------------------------------------------------------------------------------------

void CIoViewTick::RequestViewData()
{
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    if (!pData || !pData->m_pMerchNode) continue;
    CMerch* merch = pData->m_pMerchNode;
    CGmtTime dayStart = pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit.m_Time;
    // The day bars are counted from the start of the date, not from the initialisation time within
    // it.
    TruncateToDay(dayStart);
    CMmiReqMerchKLine days;
    days.m_iMarketId = merch->m_iMarketId;
    days.m_StrCode = merch->m_StrCode;
    days.m_eKLineTypeBase = EKTBDay;
    days.m_eReqType = ERTCountBefore;
    days.m_TimeStart = dayStart;
    // One bar more than the days shown: 5 days ask for 6 bars. The earlier days can then be found
    // whether or not the newest day has a bar of its own.
    days.m_iCount = m_iTickDayCount + 1;
    DoRequestViewData(days);
    CMmiReqRealtimePrice price;
    price.m_iMarketId = merch->m_iMarketId;
    price.m_StrCode = merch->m_StrCode;
    DoRequestViewData(price);
  }
  // The ticks come last. ReqStart puts the paging back to the newest session, from which ReqNext
  // works backwards again.
  ReqStart();
}

void CIoViewTick::ReqStart()
{
  if (!m_pMerchXml || m_aTickDayTimes.IsEmpty()) return;
  const CMarketIOCTimeInfo& day = m_aTickDayTimes[0];
  m_ReqTimeSales.m_iMarketId = m_pMerchXml->m_iMarketId;
  m_ReqTimeSales.m_StrCode = m_pMerchXml->m_StrCode;
  m_ReqTimeSales.m_eReqType = ERTTimeRange;
  m_ReqTimeSales.m_TimeEnd = day.m_TimeEnd.m_Time;
  // The times come in pairs of session start and end, so entry n - 2 starts the last session. With
  // 9:00, 11:30, 13:00 and 15:00, n is 4 and the first page starts at 13:00. With no pair at all
  // it starts at the day's initialisation.
  const INT_PTR n = day.m_aOCTimes.GetSize();
  m_ReqTimeSales.m_TimeStart = n >= 2 ? day.m_aOCTimes[n - 2] : day.m_TimeInit.m_Time;
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    if (!pData || !pData->m_pMerchNode) continue;
    // Each record asks with a copy under its own market and code. m_ReqTimeSales keeps those of
    // the main merchandise, which ReqNext compares.
    CMmiReqMerchTimeSales range = m_ReqTimeSales;
    range.m_iMarketId = pData->m_pMerchNode->m_iMarketId;
    range.m_StrCode = pData->m_pMerchNode->m_StrCode;
    DoRequestViewData(range);
    // The last trades of the day, whatever the range answer holds.
    CMmiReqMerchTimeSales last = range;
    last.m_eReqType = ERTCountBefore;
    // A count request counts back from its start time, so the end of the range moves there and the
    // end time is cleared.
    last.m_TimeStart = m_ReqTimeSales.m_TimeEnd;
    last.m_TimeEnd = CGmtTime();
    last.m_iCount = 50;
    DoRequestViewData(last);
  }
}

void CIoViewTick::ReqNext()
{
  if (!m_pMerchXml || m_aTickDayTimes.IsEmpty()) return;
  // The remembered range belongs to the merchandise of the last ReqStart. After a change, going on
  // from it would ask for the wrong hours, so nothing is sent until ReqStart has run again.
  if (m_pMerchXml->m_iMarketId != m_ReqTimeSales.m_iMarketId || m_pMerchXml->m_StrCode != m_ReqTimeSales.m_StrCode) return;
  // The new page ends where the last one began. This changes the remembered range even if no
  // request follows, which the test further down relies on.
  m_ReqTimeSales.m_TimeEnd = m_ReqTimeSales.m_TimeStart;
  const CGmtTime end = m_ReqTimeSales.m_TimeEnd;
  for (INT_PTR d = 0; d < m_aTickDayTimes.GetSize(); d++) {
    const CMarketIOCTimeInfo& day = m_aTickDayTimes[d];
    if (!(day.m_TimeOpen.m_Time < end)) continue;
    // With sessions at 9:00 and 13:00 and a last page from 13:00, the 13:00 start is not before
    // the end, so this page runs from the initialisation time to 13:00. The next call finds the
    // opening no longer before its end and moves to the previous day, beginning with that day's
    // last session.
    m_ReqTimeSales.m_TimeStart = day.m_TimeInit.m_Time;
    // One session a page; the first session of a day is covered from the day's initialisation.
    for (INT_PTR k = day.m_aOCTimes.GetSize() - 2; k >= 2; k -= 2)
      if (day.m_aOCTimes[k] < end) {
        m_ReqTimeSales.m_TimeStart = day.m_aOCTimes[k];
        break;
      }
    break;
  }
  // When no listed day opened before the end, start and end are still equal from above and the
  // paging stops. The range stays at the oldest point reached, so a day added to the list later is
  // picked up from there.
  if (!(m_ReqTimeSales.m_TimeStart < m_ReqTimeSales.m_TimeEnd)) return;
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    if (!pData || !pData->m_pMerchNode) continue;
    CMmiReqMerchTimeSales page = m_ReqTimeSales;
    page.m_iMarketId = pData->m_pMerchNode->m_iMarketId;
    page.m_StrCode = pData->m_pMerchNode->m_StrCode;
    // Reaches a minute into the page before it, so no trade at the seam is missed: a page ending
    // at 13:00 is asked for up to 13:01. Only the copy is widened; the remembered range stays
    // exact, or the pages would drift.
    page.m_TimeEnd = m_ReqTimeSales.m_TimeEnd + CGmtTimeSpan(60);
    DoRequestViewData(page);
  }
}

void CIoViewTick::OnVDataMerchKLineUpdate(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml) return;
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    if (!pData || pData->m_pMerchNode != pMerch) continue;
    T_TrendTradingDayInfo& info = pData->m_TrendTradingDayInfo;
    if (info.m_fPricePrevClose == 0.0f && info.m_fPricePrevAvg == 0.0f) {
      const float before = info.GetPrevReferPrice();
      info.RecalcPrice(pMerch);
      if (info.GetPrevReferPrice() != before) ScheduleRedraw();
    }
    break;
  }
  // Runs only while the list differs from the wanted number of days. An empty list is left alone,
  // because entry 0 is the anchor from which the earlier days are counted.
  if (!m_aTickDayTimes.IsEmpty() && m_aTickDayTimes.GetSize() != m_iTickDayCount && pMerch->m_pMarket) {
    int index = -1;
    CMerchKLineNode* node = nullptr;
    pMerch->FindMerchKLineNode(EKTBDay, index, node);
    if (node) {
      const CKLine* bars = node->m_aKLines.GetData();
      const int count = (int)node->m_aKLines.GetSize();
      const int n = (int)m_aTickDayTimes.GetSize();
      const CGmtTime init = m_aTickDayTimes[0].m_TimeInit.m_Time;
      int at = FindKLineAtOrBefore(bars, count, init);
      if (at >= n - 1 && at < count) {
        // Today has no day bar yet: the newest bar is the day before.
        if (bars[at].m_TimeCurrent < init) at++;
        // Goes back through the day bars, past the n days already listed. With five bars, one
        // listed day and no bar for today, the search gives 4, the step above makes it 5, and r
        // starts at 4, the newest bar. If today's bar is the fifth, r starts at 3. The position
        // may equal count after the step but is not read itself.
        for (int r = at - n; r >= 0 && m_aTickDayTimes.GetSize() < m_iTickDayCount; r--) {
          CGmtTime t = bars[r].m_TimeCurrent;
          // The market is asked for the trading day by date, without the bar's clock time. A bar
          // for which it gives no day is skipped and the next older one is tried.
          TruncateToDay(t);
          CMarketIOCTimeInfo day;
          if (pMerch->m_pMarket->GetRecentTradeDay(t, day)) m_aTickDayTimes.Add(day);
        }
      }
    }
  }
  // Called in any case, as the day list may just have grown and the chart and the paging must take
  // in the added days. The title follows, since it names the number of days.
  OnVDataMerchTimeSalesUpdate(pMerch);
  UpdateTitle();
}

void CIoViewTick::SetTickDayCount(int iDays, bool bRequest)
{
  iDays = std::clamp(iDays, 1, 10);
  // Comes before the comparison of the counts: choosing the 3 days already shown on a zoomed chart
  // does nothing but remove the zoom.
  if (IsZoomed()) {
    ClearZoom();
    if (m_pMerchXml) OnVDataMerchTimeSalesUpdate(m_pMerchXml);
    FullRedraw();
  }
  if (iDays == m_iTickDayCount) return;
  m_iTickDayCount = iDays;
  // The newest day is first, so cutting the end drops the oldest days. A larger count leaves the
  // list as it is; OnVDataMerchKLineUpdate fills it when the day bars requested below arrive.
  if (m_aTickDayTimes.GetSize() > iDays) m_aTickDayTimes.SetSize(iDays);
  UpdateTitle();
  if (bRequest && m_pRegionMain && m_pMerchXml) {
    OnVDataMerchTimeSalesUpdate(m_pMerchXml);
    RequestViewData();
    FullRedraw();
  }
}

void CIoViewTick::UpdateTitle()
{
  if (!m_pRegionMain) return;
  CString title;
  // The title counts the days in the list, not the days asked for, so it may show a smaller number
  // until the day bars have come in.
  if (m_pMerchXml && m_aTickDayTimes.GetSize() > 1) {
    const CString format = m_aTickDayTimes.GetSize() >= 10 ? LanguageFormat(L"IoViewTick_5983_0", L"%s【最近%d日】")
                                                            : LanguageFormat(L"IoViewTick_5983_1", L"%s【最近%d日】");
    // Only the number is formatted: nothing in the name is a conversion.
    const int at = format.Find(L"%s");
    // Skips the two characters of the name's place. From "%s【最近%d日】" with 5 days the rest gives
    // 【最近5日】, and the name is put before it. A text without that place is formatted whole and the
    // name is left out.
    CString rest = at >= 0 ? format.Mid(at + 2) : format;
    title = (at >= 0 ? format.Left(at) + GetMerchDisplayName(m_pMerchXml) : CString()) +
            CString::Formatted(rest.GetString(), (int)m_aTickDayTimes.GetSize());
  } else if (m_pMerchXml) {
    title = GetMerchDisplayName(m_pMerchXml) + L" ";
  } else {
    title = GetLanguageText(L"IoViewTick_5992_0", L"闪电图");
  }
  m_pRegionMain->SetTitle(title);
  // The value grid sits right of the title's texts, which have just changed length.
  if (m_bNodeInfoLabelsSet) PlaceTickGrid();
  SetRedrawFlags(KRedrawAll);
  Invalidate(FALSE);
}

CString CIoViewTick::GetMainRegionTitle() const { return m_pRegionMain ? m_pRegionMain->GetTitle() : CString(); }

// ---- keys ---------------------------------------------------------------------------------------------------

void CIoViewTick::OnKeyLeftAndCtrl(int iRepeat)
{
  if (!IsZoomed() || m_aMerchDatas.IsEmpty() || !m_pRegionMain) return;
  // Moves the zoom window to older bars. Its width stays at the number of nodes now shown, and the
  // window itself is known only by the times of its first and last bar.
  const int c = (int)m_pRegionMain->GetXAxisNodes().GetSize();
  if (c <= 0) return;
  int i = -1;
  if (!FindBarTimeIndex((long)m_TimeZoomStart.GetTime(), i)) return;
  const int T = (int)m_aBarTimes.GetSize();
  // Several bars may share a time, so the index found for the start can be the wrong one of them.
  // It is checked against the window's end: for 20 bars from 100, bar 119 must carry the end time.
  // If not, and the end is found at 121, the start becomes 102, provided its time fits.
  if (i + c - 1 >= T || m_aBarTimes[i + c - 1] != (long)m_TimeZoomEnd.GetTime()) {
    int e = -1;
    if (!FindBarTimeIndex((long)m_TimeZoomEnd.GetTime(), e)) return;
    if (e - c + 1 >= 0 && m_aBarTimes[e - c + 1] == (long)m_TimeZoomStart.GetTime()) i = e - c + 1;
  }
  if (i < 1) return;
  // Five bars per repeat and never before the first: from 100 the window goes to 95, from 3 it
  // goes to 0. OnKeyLeft passes its own step as the repeat, so with Ctrl held one press moves 25
  // bars.
  const int start = std::max(0, i - 5 * std::max(iRepeat, 1));
  if (start + c - 1 >= T) return;
  SetZoomWindow(CGmtTime(m_aBarTimes[start]), CGmtTime(m_aBarTimes[start + c - 1]));
  // The window has to be set before the data is rebuilt, and the axes are laid out from the
  // rebuilt data; only then is the chart painted.
  if (m_pMerchXml) OnVDataMerchTimeSalesUpdate(m_pMerchXml);
  UpdateAxisLayout(TRUE);
  FullRedraw();
}

// Moves the zoom window to newer bars and checks the start index as OnKeyLeftAndCtrl does. The
// last possible start is T - c: with 500 bars, 20 shown and a start of 478, five bars further
// would be 483, so the window stops at 480 and ends with bar 499.
void CIoViewTick::OnKeyRightAndCtrl(int iRepeat)
{
  if (!IsZoomed() || m_aMerchDatas.IsEmpty() || !m_pRegionMain) return;
  const int c = (int)m_pRegionMain->GetXAxisNodes().GetSize();
  if (c <= 0) return;
  int i = -1;
  if (!FindBarTimeIndex((long)m_TimeZoomStart.GetTime(), i)) return;
  const int T = (int)m_aBarTimes.GetSize();
  if (i + c - 1 >= T || m_aBarTimes[i + c - 1] != (long)m_TimeZoomEnd.GetTime()) {
    int e = -1;
    if (!FindBarTimeIndex((long)m_TimeZoomEnd.GetTime(), e)) return;
    if (e - c + 1 >= 0 && m_aBarTimes[e - c + 1] == (long)m_TimeZoomStart.GetTime()) i = e - c + 1;
  }
  if (i + c >= T) return;
  const int start = std::min(T - c, i + 5 * std::max(iRepeat, 1));
  SetZoomWindow(CGmtTime(m_aBarTimes[start]), CGmtTime(m_aBarTimes[start + c - 1]));
  if (m_pMerchXml) OnVDataMerchTimeSalesUpdate(m_pMerchXml);
  UpdateAxisLayout(TRUE);
  FullRedraw();
}

// Moves the cross to a node without repainting the window. An index that has no place on the plot
// ends it before anything is changed. The chart is flushed first, then the cross is drawn into the
// screen buffer and that is flushed; in another order the chart would cover the new cross.
void CIoViewTick::DrawCrossByKey(int iIndex)
{
  CChartCurve* main = m_pRegionMain ? m_pRegionMain->GetMainCurve() : nullptr;
  int x = 0;
  if (!main || !main->NodeIndexToX(iIndex, x)) return;
  m_pRegionMain->SetCrossIndex(iIndex);
  m_pRegionMain->FlushChartBuffer(TRUE);
  if (CDC* screen = GetScreenBufferDC()) m_pRegionMain->DrawCrossAtNode(screen, iIndex, 2);
  m_pRegionMain->FlushScreenBuffer();
  RefreshAtCursor();
}

void CIoViewTick::OnKeyLeft()
{
  if (!m_pRegionMain || !m_pRegionMain->GetMainCurve()) return;
  CNodeSequence* nodes = m_pRegionMain->GetMainCurve()->GetNodes();
  const int n = nodes ? nodes->GetSize() : 0;
  if (n <= 0) return;
  const int step = TickCtrlDown() ? 5 : 1;
  int index;
  if (m_pRegionMain->IsActiveCross()) {
    index = m_pRegionMain->GetCrossIndex() - step;
  } else {
    // The first key press only brings up the cross, in the price region and the sub-charts
    // together, at the newest node. OnKeyRight starts at the oldest one.
    m_pRegionMain->SetActiveCross(TRUE);
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) m_aSubRegions[i].m_pSubRegionMain->SetActiveCross(TRUE);
    index = n - 1;
  }
  if (index >= n - 1) index = n - 1;
  // Past the left edge the zoom window is moved instead and the cross stays on the first node.
  // Without a zoom OnKeyLeftAndCtrl returns at once and the cross simply stops there.
  if (index < 0) {
    m_pRegionMain->SetCrossIndex(0);
    OnKeyLeftAndCtrl(step);
    index = 0;
  }
  if (!m_pRegionMain->MoveCrossToValidNode(index, TRUE)) return;
  DrawCrossByKey(m_pRegionMain->GetCrossIndex());
}

// The mirror of OnKeyLeft: past the right edge it moves the zoom window to newer bars and keeps
// the cross on the last node. The flag given to MoveCrossToValidNode is FALSE here and TRUE there,
// following the direction of the key.
void CIoViewTick::OnKeyRight()
{
  if (!m_pRegionMain || !m_pRegionMain->GetMainCurve()) return;
  CNodeSequence* nodes = m_pRegionMain->GetMainCurve()->GetNodes();
  const int n = nodes ? nodes->GetSize() : 0;
  if (n <= 0) return;
  const int step = TickCtrlDown() ? 5 : 1;
  int index;
  if (m_pRegionMain->IsActiveCross()) {
    index = m_pRegionMain->GetCrossIndex() + step;
  } else {
    m_pRegionMain->SetActiveCross(TRUE);
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) m_aSubRegions[i].m_pSubRegionMain->SetActiveCross(TRUE);
    index = 0;
  }
  if (index >= n) {
    m_pRegionMain->SetCrossIndex(n - 1);
    OnKeyRightAndCtrl(step);
    // Read again because moving the window rebuilds the nodes, which makes the count taken at the
    // top out of date. With no nodes left the index becomes -1 and the test below ends the method.
    const int now = m_pRegionMain->GetMainCurve()->GetNodes() ? m_pRegionMain->GetMainCurve()->GetNodes()->GetSize() : 0;
    index = now - 1;
  }
  if (index < 0 || !m_pRegionMain->MoveCrossToValidNode(index, FALSE)) return;
  DrawCrossByKey(m_pRegionMain->GetCrossIndex());
}

void CIoViewTick::SetCrossIndexForTest(int iIndex)
{
  if (!m_pRegionMain) return;
  m_pRegionMain->SetActiveCross(iIndex >= 0);
  m_pRegionMain->SetCrossIndex(iIndex);
}

// Fills m_aIntervalTicks with the ticks between two bars of the full list, given in either order,
// and m_fIntervalPrevPrice with the price just before them. Positions outside the list leave the
// interval empty and the price 0.
void CIoViewTick::CollectIntervalTicks(int iFirst, int iLast)
{
  m_aIntervalTicks.RemoveAll();
  m_fIntervalPrevPrice = 0.0f;
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
  const CArray<CKLine>& full = m_aMerchDatas[0]->m_aKLinesFull;
  if (iFirst > iLast) std::swap(iFirst, iLast);
  if (iFirst < 0 || iLast >= full.GetSize()) return;
  // Positions count empty and mark bars too: the interval is the ticks between the two bars' times.
  const int64_t from = full[iFirst].m_TimeCurrent.GetTime();
  const int64_t to = full[iLast].m_TimeCurrent.GetTime();
  int before = -1;
  for (INT_PTR i = 0; i < m_aMainTicks.GetSize(); i++) {
    // Both ends belong to the interval. With ticks at 10:00:01, 10:00:03 and 10:00:05 and bars
    // from 10:00:03 to 10:00:05, the last two are taken and the first gives the previous price.
    // The loop stops at the first later tick, so the ticks must be in time order. Without an
    // earlier tick the first one serves as its own reference.
    const int64_t t = m_aMainTicks[i].m_TimeCurrent.m_Time.GetTime();
    if (t < from) {
      before = (int)i;
      continue;
    }
    if (t > to) break;
    m_aIntervalTicks.Add(m_aMainTicks[i]);
  }
  if (!m_aIntervalTicks.IsEmpty())
    m_fIntervalPrevPrice = before >= 0 ? m_aMainTicks[before].m_fPrice : m_aIntervalTicks[0].m_fPrice;
}

void CIoViewTick::OnKeySpace()
{
  CIoViewChart::OnKeySpace();
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
  // A time of -1 means that the mark is not set. With one mark set it only needs to be drawn; the
  // analysis waits for the second.
  if (m_TimeMarkBegin.GetTime() == -1 || m_TimeMarkEnd.GetTime() == -1) {
    if (m_TimeMarkBegin.GetTime() != -1 || m_TimeMarkEnd.GetTime() != -1) ScheduleRedraw();
    return;
  }
  const CArray<CKLine>& full = m_aMerchDatas[0]->m_aKLinesFull;
  const int first = ::FindKLineIndex(full.GetData(), (int)full.GetSize(), m_TimeMarkBegin, false);
  const int last = ::FindKLineIndex(full.GetData(), (int)full.GetSize(), m_TimeMarkEnd, false);
  // Marks that enclose fewer than two shown ticks, or that are no longer found in the bars, are
  // removed, so the next press starts a new range.
  if (first < 0 || last < 0 || first >= last || !TakeShownIntervalTicks(first, last)) {
    ClearRangeMarks();
    return;
  }
  ScheduleRedraw();
  OpenIntervalAnalysis();
  // The marks the dialog left on the chart are drawn.
  if (m_TimeMarkBegin.GetTime() != -1 || m_TimeMarkEnd.GetTime() != -1) ScheduleRedraw();
}

// Narrows the range to the bars on the screen before collecting. With bars 100 to 149 shown, a
// range of 90 to 200 becomes 100 to 149. It returns true only for two ticks or more, and the ticks
// stay in m_aIntervalTicks for the command and the dialog.
bool CIoViewTick::TakeShownIntervalTicks(int iFirst, int iLast)
{
  m_aIntervalTicks.RemoveAll();
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return false;
  int shown = 0;
  int end = 0;
  GetShowRange(shown, end);
  iFirst = std::max(iFirst, shown);
  iLast = std::min(iLast, end - 1);
  const int size = (int)m_aMerchDatas[0]->m_aKLinesFull.GetSize();
  if (iFirst < 0 || iFirst >= size) return false;
  if (iLast < 0 || iLast >= size) iLast = size - 1;
  CollectIntervalTicks(iFirst, iLast);
  return m_aIntervalTicks.GetSize() > 1;
}

void CIoViewTick::OnIntervalStatistic(int iFirst, int iLast)
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || iFirst >= iLast) return;
  // Taken before the menu opens, because OnIntervalStatisticCommand has no range of its own and
  // works on the ticks collected here.
  if (!TakeShownIntervalTicks(iFirst, iLast)) return;
  if (CDlgTrendInterval::TrackIntervalMenu(this, L"IoViewKLine_9331_0")) OnIntervalStatisticCommand();
  ScheduleRedraw();
}

void CIoViewTick::OnIntervalStatisticCommand()
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_pMerchXml || m_aIntervalTicks.IsEmpty()) return;
  // The marks go to the first and last tick really taken, so the chart shows the range the dialog
  // computes, not the one first picked.
  SetRangeStart(m_aIntervalTicks[0].m_TimeCurrent.m_Time);
  SetRangeEnd(m_aIntervalTicks[m_aIntervalTicks.GetSize() - 1].m_TimeCurrent.m_Time);
  ScheduleRedraw();
  OpenIntervalAnalysis();
}

void CIoViewTick::OpenIntervalAnalysis()
{
  CDlgTrendInterval dialog;
  dialog.SetData(this, m_pMerchXml, m_fIntervalPrevPrice, m_aIntervalTicks);
  dialog.DoModal();
}

// ---- commands, menu 540 and region buttons --------------------------------------------------------------------

void CIoViewTick::FullRedraw()
{
  if (!m_pRegionMain) return;
  // Set before RedrawWindow, which paints at once because of RDW_UPDATENOW; flags set afterwards
  // would only take effect at the next paint.
  SetRedrawFlags(KRedrawAll);
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CIoViewTick::BuildTickMenu540()
{
  // One registration serves all tick charts of the process. The builder captures nothing, so it
  // stays usable after the view that registered it is gone.
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterMenuResource(L"540", [](CMenu& menu) {
    auto t = [](const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); };
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    CMenu split;
    split.CreatePopupMenu();
    split.AppendMenu(MF_STRING, 34008, t(L"IoViewTick_menu_34008", L"水平(上)"));
    split.AppendMenu(MF_STRING, 34009, t(L"IoViewTick_menu_34009", L"水平(下)"));
    split.AppendMenu(MF_STRING, 34010, t(L"IoViewTick_menu_34010", L"垂直(左)"));
    split.AppendMenu(MF_STRING, 34011, t(L"IoViewTick_menu_34011", L"垂直(右)"));
    popup.AppendMenu(MF_POPUP, (UINT_PTR)split.m_hMenu, t(L"IoViewTick_menu_split", L"切割(&S)"));
    popup.AppendMenu(MF_STRING, 34013, t(L"IoViewTick_menu_34013", L"删除(&D)"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 46969, t(L"IoViewTick_menu_46969", L"复制(&C)\tCtrl+C"));
    popup.AppendMenu(MF_STRING, 46988, t(L"IoViewTick_menu_46988", L"贴上(&P)\tCtrl+V"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    // F7 zooms everywhere; Ctrl+Z, which a view with a merchandise takes for 加入自选板块, would be a wrong label.
    popup.AppendMenu(MF_STRING, 34005, t(L"IoViewTick_menu_34005", L"放大(&Z)\tF7"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 46070, t(L"IoViewTick_menu_46070", L"原始大小\tSPACE"));
    popup.AppendMenu(MF_STRING, 46075, t(L"IoViewTick_menu_46075", L"颜色区分显示成交量"));
    CMenu days;
    days.CreatePopupMenu();
    // The keys of the days are Alt and the digit (PreTranslateMessage), as the time-sharing chart's are: a label
    // naming Ctrl and the digit would show a key that does something else.
    days.AppendMenu(MF_STRING, 46060, t(L"IoViewTick_menu_46060", L"当日闪电图(&1)\tAlt+1"));
    days.AppendMenu(MF_SEPARATOR, 0, L"");
    // The id carries the number of days: 2 gives 46061 and 10 gives 46069, and the command handler
    // subtracts 46059 again. For 10 the key shown is 0, as in PreTranslateMessage.
    for (int d = 2; d <= 10; d++)
      days.AppendMenu(MF_STRING, 46059 + d, CString::Formatted(L"最近%d日(&%d)\tAlt+%d", d, d % 10, d % 10));
    popup.AppendMenu(MF_POPUP, (UINT_PTR)days.m_hMenu, t(L"IoViewTick_menu_days", L"多日闪电图"));
    CMenu marks;
    marks.CreatePopupMenu();
    marks.AppendMenu(MF_STRING, 46012, t(L"IoViewTick_menu_46012", L"取消标记"));
    marks.AppendMenu(MF_SEPARATOR, 0, L"");
    marks.AppendMenu(MF_STRING, 46013, t(L"IoViewTick_menu_46013", L"标记文字    CTRL+Q"));
    const wchar_t* circled[6] = {L"①", L"②", L"③", L"④", L"⑤", L"⑥"};
    for (int i = 0; i < 6; i++) marks.AppendMenu(MF_STRING, 46014 + i, CString(L"标记") + circled[i]);
    marks.AppendMenu(MF_SEPARATOR, 0, L"");
    marks.AppendMenu(MF_STRING, 46020, t(L"IoViewTick_menu_46020", L"标记管理"));
    popup.AppendMenu(MF_POPUP, (UINT_PTR)marks.m_hMenu, t(L"IoViewTick_menu_marks", L"标记当前商品"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 34015, t(L"IoViewTick_menu_34015", L"寻找(&F)\tCtrl+F"));
    popup.AppendMenu(MF_STRING, 32780, t(L"IoViewTick_menu_32780", L"风格设置(&O)\tAlt+O"));
    // The whole menu hangs at position 0 of the bar, where OnRegionRButtonDown fetches it.
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, t(L"IoViewTick_menu_title", L"闪电图"));
  });
}

// Opens the menu for the price region and the sub-charts only. Region, curve and nodes under the
// mouse are remembered first, because commands such as deleting a curve and the region button
// codes work on them after the menu has closed. The node itself is copied, not kept as a pointer.
void CIoViewTick::OnRegionRButtonDown(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes,
                                      CNodeData* pNode, int x, int y)
{
  m_aIndexMenuNames.RemoveAll();
  if (m_pRegionMain) m_pRegionMain->BroadcastMessage(5, 0);
  if (!(m_iRegionFlags & KLayoutDone) || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode)
    return;
  bool ours = pRegion == m_pRegionMain;
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
    if (m_aSubRegions[i].m_pSubRegionMain == pRegion) ours = true;
  if (!ours) return;
  m_pRegionPick = pRegion;
  m_pCurvePick = pCurve;
  m_pNodesPick = pNodes;
  if (pNode) m_NodeCross = *pNode;
  BuildTickMenu540();
  CNewMenu menu;
  menu.LoadMenu(L"540");
  CMenu* popup = menu.GetSubMenuAt(0);
  if (!popup) return;
  for (UINT id = KCmdDaysFirst; id <= KCmdDaysLast; id++)
    popup->CheckMenuItem(id, MF_BYCOMMAND | ((int)(id - 46059) == m_iTickDayCount ? MF_CHECKED : MF_UNCHECKED));
  CPoint pt(x, y);
  ClientToScreen(&pt);
  CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  BeforeMenu();
  // With TPM_RETURNCMD the choice comes back as the result, 0 when the menu is dismissed. It is
  // sent only after the menu has been destroyed, and to the main window when there is one.
  const UINT chosen = popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_RETURNCMD, pt.x, pt.y, owner);
  menu.DestroyMenu();
  if (chosen) (owner == this ? this : owner)->SendMessage(WM_COMMAND, chosen, 0);
}

void CIoViewTick::OnTickMenuCommand(UINT nID)
{
  // Without a main curve that has a drawer, none of the commands below does anything.
  CChartCurve* main = m_pRegionMain ? m_pRegionMain->GetMainCurve() : nullptr;
  if (!main || !main->GetNodeDrawer()) return;
  if (nID == KCmdExportExcel) {
    ExportNodesToExcel();
  } else if (nID == KCmdDeleteCurve) {
    if (m_pCurvePick && m_pRegionPick) {
      DeleteCurve(m_pCurvePick);
      FullRedraw();
    }
  } else if (nID == KCmdEditFormula) {
    EditIndexFormula();
  } else if (nID == KCmdIndexHelp) {
    ShowIndexHelp();
  } else if (nID == KCmdIndexParams) {
    ModifyIndexParams();
  } else if (nID == KCmdDrawHollow || nID == KCmdDrawSolid) {
    // The candle commands of the other charts: giving the average curve the price line's drawer would draw the
    // prices under the title 均线, so both curves keep their drawers.
    FullRedraw();
  } else if (nID >= 32870 && nID <= 32879) {
    OnUserBlockCommand(nID);
  } else if (nID >= KCmdSelfDrawToolFirst && nID <= KCmdSelfDrawToolLast) {
    SelectSelfDrawTool((int)(nID - KCmdSelfDrawToolFirst), this);
  } else if (nID == KCmdSelfDrawClear) {
    RemoveSelfDrawCurves();
  } else if (nID == KCmdTrendChart) {
    if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->ShowMerchInView(33350, m_pMerchXml);
  } else if (nID >= KCmdDaysFirst && nID <= KCmdDaysLast) {
    SetTickDayCount((int)(nID - 46059), true);
  } else if (nID == KCmdZoomReset) {
    if (IsZoomed()) {
      ClearZoom();
      if (m_pMerchXml) OnVDataMerchTimeSalesUpdate(m_pMerchXml);
    }
    // Also runs when there was no zoom to remove, so the command always ends in a fresh picture.
    FullRedraw();
  } else if (nID == KCmdVolColor) {
    SetShowVolBuySellColor(!IsShowVolBuySellColor());
  }
}

void CIoViewTick::FillIndexNameList()
{
  // Emptied first, so without a formula library or a main record callers find an empty list, not
  // the names of an earlier menu.
  m_aIndexMenuNames.RemoveAll();
  CFormularLib* lib = CFormularLib::Instance();
  if (!lib || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
  lib->GetIndexNames((uint32_t)GetTimeIntervalFlag(m_aMerchDatas[0]->m_eTimeIntervalFull) | 0x200000u, m_aIndexMenuNames,
                     GetMerchKind(m_pMerchXml));
}

void CIoViewTick::OnRegionButton(int iCode)
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || iCode == 0) return;
  T_MerchNodeUserData* pData = m_aMerchDatas[0];
  // The same two steps in the same order as in ApplyPendingIndex, followed by a repaint.
  auto compute = [&](CChartRegion* pRegion, T_IndexParam* pIndex) {
    ComputeRegionIndex(this, this, pRegion, pData, pIndex, pData->m_iShowPosInFullList,
                       pData->m_iShowPosInFullList + pData->m_iShowCountInFullList, 1);
    pData->UpdateShowData(pData->m_iShowPosInFullList, pData->m_iShowCountInFullList);
    FullRedraw();
  };
  if (iCode == -5) {
    if (!AddSubRegion(FALSE, TRUE) || m_aSubRegions.IsEmpty()) return;
    CChartRegion* added = m_aSubRegions[m_aSubRegions.GetSize() - 1].m_pSubRegionMain;
    FillIndexNameList();
    // A copy from before the names in use are taken out, kept as the last resort when each of them
    // is in use already.
    const CStringArray all = [&] {
      CStringArray copy;
      copy.Copy(m_aIndexMenuNames);
      return copy;
    }();
    CStringArray used;
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) {
      CStringArray names;
      GetRegionIndexNames(m_aSubRegions[i].m_pSubRegionMain, names);
      used.Append(names);
    }
    RemoveNames(m_aIndexMenuNames, used);
    CString choice;
    auto has = [&](const wchar_t* name) {
      for (INT_PTR i = 0; i < m_aIndexMenuNames.GetSize(); i++)
        if (m_aIndexMenuNames[i] == name) return true;
      return false;
    };
    // Picks a name not shown yet, MACD before KDJ before the first of the rest. With VOLFS, MACD
    // and KDJ known and the first two shown, KDJ is taken; with all three shown it is VOLFS again.
    // With no names at all the new sub-chart stays without an indicator.
    if (has(L"MACD"))
      choice = L"MACD";
    else if (has(L"KDJ"))
      choice = L"KDJ";
    else if (!m_aIndexMenuNames.IsEmpty())
      choice = m_aIndexMenuNames[0];
    else if (!all.IsEmpty())
      choice = all[0];
    m_aIndexMenuNames.RemoveAll();
    if (choice.IsEmpty()) return;
    if (T_IndexParam* pIndex = AddIndexToRegion(added, choice)) compute(added, pIndex);
    return;
  }
  if (!m_pRegionPick) return;
  if (iCode == -6) {
    CChartRegion* pick = m_pRegionPick;
    DeleteRegionCurves(pick);
    DelSubRegion(pick, TRUE);
    // An indicator still waiting for this region is given up with it; ApplyPendingIndex would
    // otherwise add it to a region that is no longer there.
    if (m_PendingIndex.m_pRegion == pick && m_PendingIndex.m_iRegionNumber >= 0) m_PendingIndex.m_iRegionNumber = -1;
    FullRedraw();
    return;
  }
  if (iCode != -7 && iCode != -8) return;
  FillIndexNameList();
  CStringArray shown;
  GetRegionIndexNames(m_pRegionPick, shown);
  int target = 0;
  if (shown.GetSize() > 0) {
    // Code -7 goes to the previous name and -8 to the next. With A, B, C listed and B shown, they
    // give A and C; there is no wrap, so A with -7 or C with -8 changes nothing. A region showing
    // nothing, or an indicator not in the list, starts at the first name.
    for (INT_PTR i = 0; i < m_aIndexMenuNames.GetSize(); i++) {
      if (m_aIndexMenuNames[i] != shown[0]) continue;
      if (iCode == -7) {
        if (i == 0) return;
        target = (int)i - 1;
      } else {
        if (i == m_aIndexMenuNames.GetSize() - 1) return;
        target = (int)i + 1;
      }
    }
  }
  if (target >= m_aIndexMenuNames.GetSize()) return;
  const CString name = m_aIndexMenuNames[target];
  // Goes backwards and checks the count again, because removing one indicator may take several
  // curves. With five curves, the last three of one indicator, c = 4 leaves two; 3 and 2 are then
  // skipped and 1 is next.
  for (int c = m_pRegionPick->GetCurveCount() - 1; c >= 0; c--) {
    if (c >= m_pRegionPick->GetCurveCount()) continue;
    T_IndexParam* pIndex = GetIndexOfCurve(m_pRegionPick->GetCurve(c));
    if (!pIndex) continue;
    CArray<CChartCurve*, CChartCurve*> curves;
    GetIndexCurves(pIndex, curves);
    for (INT_PTR k = 0; k < curves.GetSize(); k++)
      if (curves[k] && curves[k]->GetParentRegion()) curves[k]->GetParentRegion()->RemoveCurve(curves[k]);
    // Deleted last: its curves are looked up through it, and they may lie in other regions than
    // the picked one.
    DeleteIndexParam(pIndex);
  }
  m_aIndexMenuNames.RemoveAll();
  if (T_IndexParam* pIndex = AddIndexToRegion(m_pRegionPick, name)) compute(m_pRegionPick, pIndex);
}

void CIoViewTick::OnCurveDropped(CChartRegion* pSource, CChartCurve* pCurve, CChartRegion* pTarget)
{
  (void)pSource;
  // Dropping a curve outside the regions gives no target and means deleting it. The update
  // afterwards computes the chart for the new arrangement.
  if (pTarget)
    MoveIndexToRegion(pCurve, pTarget);
  else
    DeleteCurve(pCurve);
  if (m_pMerchXml) OnVDataMerchTimeSalesUpdate(m_pMerchXml);
}

#pragma once
// CIoViewTick: the tick chart ("闪电图"). Every trade of one merchandise is one node over one to ten trading
// days: the trade price as a line, a running average per day, empty positions for the minutes without trades,
// day and session marks on the time axis, a volume sub-chart coloured by trade side, zoom by keys, by dragging
// and by the K-line tools bar.
//
// The trades arrive page by page: one trading session per time-and-sales request, newest first, the next page
// asked each time the ticks of the main record were taken over. A notice rebuilds the series (IoViewTickSeries.cpp)
// and schedules the base's deferred redraw; nothing is painted inside a notice.
//
// Files: IoViewTick.cpp (class, regions, data window, data flow, days and paging, keys, commands and menu 540),
// IoViewTickSeries.cpp (tick bars, series, zoom), IoViewTickAxis.cpp (axes, ranges, drawing, tips).
//
// UI thread only.

#include <algorithm>

#include "chart/ChartRegionViewParam.h"
#include "chart/Region.h"
#include "ioview/IoViewChart.h"
#include "model/KLine.h"
#include "model/MarketIOCTimeInfo.h"
#include "model/MmiCommQuote.h"
#include "model/Tick.h"

class CMarket;

// Whether a trade-type code of a market is a non-standard trade (Hong Kong markets 2001..2020, codes other
// than 5, 6, 8, 21, 40 and 200); such trades are drawn at the nearest standard trade's price.
bool IsNonStandardTrade(int iTradeType, int iMarketId);

class CIoViewTick : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify
{
  DECLARE_DYNCREATE(CIoViewTick)

public:
  // Bar flags of the series.
  static constexpr DWORD KBarEmpty = 0x1;      // an empty minute (no trade)
  static constexpr DWORD KBarMark = 0x3;       // an axis mark, or an empty minute after the last trade
  static constexpr DWORD KBarDayEnd = 0x10;    // the last bar of a day followed by a later day
  enum : UINT
  {
    KCmdExportExcel = 32781,
    KCmdDeleteCurve = 32784,
    KCmdEditFormula = 32786,
    KCmdDrawHollow = 32805,
    KCmdDrawSolid = 32806,
    KCmdIndexHelp = 32811,
    KCmdIndexParams = 32812,
    KCmdTrendChart = 46058,
    KCmdDaysFirst = 46060,
    KCmdDaysLast = 46069,
    KCmdZoomReset = 46070,
    KCmdVolColor = 46075,
    KCmdSelfDrawToolFirst = 33497,
    KCmdSelfDrawToolLast = 33522,
    KCmdSelfDrawClear = 33523,
  };
  static constexpr int KMinZoomNodes = 30;
  static constexpr int KMinDragNodes = 20;

  CIoViewTick();
  ~CIoViewTick() override;

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- CIoViewBase ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void RequestViewData() override;
  void ForceRequestViewData() override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override;
  void OnVDataFormulaChanged(int iKind, const CString& StrName) override;
  void OnVDataForceUpdate() override;
  bool OnVDataAddCompareMerch(CMerch*) override { return true; }
  void SetChildFrameTitle() override;
  void OnIoViewDeactive() override;
  bool OnLanguageChanged() override;

  // ---- CIoViewChart ----
  void CalcLayoutRegions(BOOL bMainOnly) override;
  void CreateRegions() override;
  BOOL SplitRegions() override;
  void RestoreRegionIndexes() override;
  void OnBeforeToXml() override;
  void SetCurveTitle(T_MerchNodeUserData* pData) override;
  void InitNodeInfoGrid(CGridCtrl* pGrid) override;
  void SetNodeInfoGridPrice(CGridCtrl*, float, int) override {}
  void SetChartRect(CRect* pRect) override;
  void ShowLastNodeInfo() override;
  void ClearLocalData(bool bAll) override;
  void OnKeyHome() override { ZoomIn(); }
  void OnKeyEnd() override { ZoomOut(); }
  void OnKeyUpArrow() override { ZoomIn(); }
  void OnKeyDownArrow() override { ZoomOut(); }
  void OnKeyLeft() override;
  void OnKeyRight() override;
  void OnKeyLeftAndCtrl(int iRepeat) override;
  void OnKeyRightAndCtrl(int iRepeat) override;
  void OnKeyLeftAndCtrlOnce() override { OnKeyLeftAndCtrl(1); }
  void OnKeyRightAndCtrlOnce() override { OnKeyRightAndCtrl(1); }
  void OnKeySpace() override;
  void OnSelectNodeRange(int iFirst, int iLast) override;
  // A Ctrl-drag over node positions: the ticks between the two bars' times, offered as "区间统计".
  void OnIntervalStatistic(int iFirst, int iLast) override;
  // Command 9999: the interval marked on the chart and its analysis dialog.
  void OnIntervalStatisticCommand();
  int GetTitleButtonCount() override { return 2; }
  const CIoViewTitleButtonInfo* GetTitleButton(int iIndex) override;

  // ---- IChartViewHost: the engine's drags over the nodes (positions, in either order) ----
  void ZoomToRange(int nFirst, int nEnd) override { OnSelectNodeRange(nFirst, nEnd); }
  void IntervalStatistics(int nFirst, int nEnd) override
  {
    OnIntervalStatistic(std::min(nFirst, nEnd), std::max(nFirst, nEnd));
  }

  // ---- IChartBarView: 大 and 小 of the K-line tools bar ----
  void ZoomIn() override { ZoomInNodes(); }
  void ZoomOut() override { ZoomOutNodes(); }

  // ---- CChartRegionViewParam ----
  void OnNodesReleased(CChartRegion*, CChartCurve*, CNodeSequence*) override {}
  void OnCurveHover(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x, int y,
                    int nReserved) override;
  void OnRegionRButtonDown(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x,
                           int y) override;
  void OnSelfDrawRButtonDown(CChartRegion* pRegion, CSelfDrawCurve* pLine, int x, int y) override
  {
    OnSelfDrawCurveRButton(pRegion, pLine, x, y);
  }
  void OnCurveDropped(CChartRegion* pSource, CChartCurve* pCurve, CChartRegion* pTarget) override;
  void OnCurveCountChanged(CChartRegion*, int) override {}
  void OnCrossNode(CChartRegion* pRegion, int nIndex, const CNodeData& node, float fPrevValue, float fCursorValue,
                   int bShow) override;
  void OnCrossText(CString, int) override {}
  void OnCrossNoData(CString strTimeText, int bShow) override;
  CWnd* GetView() override { return this; }
  BOOL CanExtendBackward(CChartRegion* pRegion, CNodeSequence* pNodes, int64_t id, int nReserved) override;
  BOOL CanExtendForward(CChartRegion* pRegion, CNodeSequence* pNodes, int64_t id, int nReserved) override;
  CString GetNodeTimeText(const CNodeData& node) override;
  CString FormatValue(float fValue, int nAdjust, BOOL bUseViewDecimals) override;
  void OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& nodes,
                   CArray<CAxisDivide, CAxisDivide&>& divides) override;
  void OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& divides) override;
  CString GetRegionKey(CChartRegion* pRegion) override { return GetRegionKeyText(pRegion); }

  // ---- CRegionDrawNotify ----
  void OnRegionDraw(CDC* pDC, CDC* pPickDC, CRegion* pRegion, DWORD dwPhase) override;

  // ---- days and paging (IoViewTick.cpp) ----
  void ReqStart();
  void ReqNext();
  // 1..10 days; request asks for the data of the new count.
  void SetTickDayCount(int iDays, bool bRequest);
  int GetTickDayCount() const { return m_iTickDayCount; }
  void UpdateTitle();
  const CArray<CMarketIOCTimeInfo, CMarketIOCTimeInfo&>& GetTickDayTimes() const { return m_aTickDayTimes; }
  CArray<CMarketIOCTimeInfo, CMarketIOCTimeInfo&>& TickDayTimesForTest() { return m_aTickDayTimes; }
  const CMmiReqMerchTimeSales& GetReqTimeSales() const { return m_ReqTimeSales; }
  CString GetMainRegionTitle() const;

  // ---- tick bars, series and zoom (IoViewTickSeries.cpp) ----
  // The ticks of the main merchandise as one bar each, non-standard trades at the nearest standard price.
  bool UpdateMainMerchTick(T_MerchNodeUserData* pData);
  // The bars of the ticks, in order; substitute applies the non-standard trade rule.
  static void TicksToBars(const CArray<CTick>& ticks, bool bSubstitute, int iMarketId, CArray<CKLine>& bars);
  static void CalcDayAverage(CArray<CKLine>& bars);
  void BuildTickSeries(const CArray<CKLine>& tickBars, CArray<CKLine>& series, CArray<DWORD>& flags);
  void UpdateTickSeries();
  int UpdateMainMerchData(T_MerchNodeUserData* pData);
  bool IsZoomed() const;
  void ClearZoom();
  bool GetZoomTimeRange(CGmtTime& from, CGmtTime& to) const;
  bool GetFullTimeRange(CGmtTime& from, CGmtTime& to) const;
  bool GetShowTimeRange(CGmtTime& from, CGmtTime& to) const;
  bool ZoomInNodes();
  bool ZoomOutNodes();
  void SetZoomWindow(CGmtTime from, CGmtTime to);
  void FillAxisMinuteNodes(const CArray<CNodeData>& nodes, CArray<CNodeData>& out) const;
  float GetBasePrice() const;
  bool FindBarTimeIndex(long lTime, int& iIndex) const;
  const CArray<long, long>& GetBarTimes() const { return m_aBarTimes; }
  const CArray<CTick>& GetMainTicks() const { return m_aMainTicks; }
  const CTick& GetTickCross() const { return m_TickCross; }
  // The ticks between the times of two node positions (the interval handed to the analysis).
  void CollectIntervalTicks(int iFirst, int iLast);
  const CArray<CTick>& GetIntervalTicks() const { return m_aIntervalTicks; }
  float GetIntervalPrevPrice() const { return m_fIntervalPrevPrice; }

  // ---- axes (IoViewTickAxis.cpp) ----
  int GetAxisLineHeight();
  static int TickMainAxisRows(int iHeight, int iLineHeight);
  static int TickSubAxisRows(int iHeight, int iLineHeight);

  // Test access.
  CChartRegion* GetRegionLeftBottomForTest() const { return m_pRegionLeftBottom; }
  void SetCrossIndexForTest(int iIndex);

protected:
  void BuildTickMenu540();
  // The cross moved by a key: drawn on the screen buffer at the node (the pointer follows), then the curve
  // titles of every region take the values under it.
  void DrawCrossByKey(int iIndex);
  // The interval analysis dialog on the interval's ticks, modal.
  void OpenIntervalAnalysis();
  // The ticks between two bar positions cut to the shown window; false (no interval) unless there are two.
  bool TakeShownIntervalTicks(int iFirst, int iLast);
  void OnTickMenuCommand(UINT nID);
  void OnRegionButton(int iCode);
  void FullRedraw();
  // Puts the waiting default indicator into its sub-chart once there is a main record and the library has it.
  void ApplyPendingIndex();
  void PlaceTickGrid();
  void RebuildAfterZoom(bool bMarkZoom);
  bool PlaceCrossAt(int iExpected, int64_t iTime);
  int ShownNodeCount() const;
  bool NodeTime(int iIndex, int64_t& iTime) const;
  // The time's index among the main record's bars; -1 off the main and axis regions or when not found.
  int MainRecordPosition(CChartRegion* pRegion, int64_t id) const;
  void CalcTickXAxis(CArray<CAxisNode, CAxisNode&>& nodes, CArray<CAxisDivide, CAxisDivide&>& divides);
  void CalcTickYAxis(CArray<CAxisDivide, CAxisDivide&>& divides);
  void CalcTickSubYAxis(CChartRegion* pRegion, CArray<CAxisDivide, CAxisDivide&>& divides);
  void FillIndexNameList();

  CTick m_TickCross;
  int m_iTickDayCount = 1;
  CArray<CMarketIOCTimeInfo, CMarketIOCTimeInfo&> m_aTickDayTimes;
  CGmtTime m_TimeZoomStart;
  CGmtTime m_TimeZoomEnd;
  CArray<long, long> m_aBarTimes;
  CMmiReqMerchTimeSales m_ReqTimeSales;
  CArray<CTick> m_aIntervalTicks;
  float m_fIntervalPrevPrice = 0.0f;
  CArray<CTick> m_aMainTicks;  // the main record's tick list
  int m_iAxisLineHeight = 0;
  CArray<CAxisDivide, CAxisDivide&> m_aMainYDividesCopy;
};

#pragma once
// CIoViewTrend: the time-sharing (intraday trend) chart of one merchandise. One node per trading minute of the
// day shown: the price line and the average-price line over a percentage axis symmetric around the previous
// reference price (prices on the left, unsigned percentages on the right), a volume sub-chart under it, the
// floating data window under the cross cursor and the region menu 416.
//
// The view lives on the minute K-lines the hub keeps in the model. It never paints on a notice: a notice
// rebuilds the minute series (IoViewTrendSeries.cpp), sets the redraw flags and schedules the base's deferred
// redraw. The series walk, the day windows and the axis rules are static where they can be, so the expanded
// trend view shares them instead of copying them.
//
// Files: IoViewTrend.cpp (class, regions, data flow, keys), IoViewTrendSeries.cpp (minute series),
// IoViewTrendAxis.cpp (axes and ranges), IoViewTrendDraw.cpp (grid and labels), IoViewTrendMenu.cpp (menu,
// commands, title buttons, tips, data window).
//
// UI thread only.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <algorithm>

#include "chart/ChartRegionViewParam.h"
#include "chart/Region.h"
#include "hub/LandMineStruct.h"
#include "ioview/IoViewChart.h"
#include "model/KLine.h"
#include "model/MarketIOCTimeInfo.h"

class CMarket;
class CNodeSequence;
struct T_GeneralNormal;
class CMerchKLineNode;

// One session of the time axis; day 0 is the oldest day shown.
struct T_TrendAxisSession
{
  CGmtTime open;
  CGmtTime close;  // the session's last trading minute
  int day = 0;
};

// What one walk over the trading minutes needs; the time-sharing views fill it from their state.
struct T_TrendSeriesWalk
{
  // The days walked, element 0 the newest (walked from the last element to the first).
  const CArray<CMarketIOCTimeInfo, CMarketIOCTimeInfo&>* pDays = nullptr;
  // Half-session mode: only [m_SessionOpen, m_SessionClose] is walked (nothing when m_bHasSession is false).
  bool m_bHalfSession = false;
  bool m_bHasSession = false;
  CGmtTime m_SessionOpen;
  CGmtTime m_SessionClose;
  CGmtTime m_Now;          // no minute after it is written
  CGmtTime m_FirstOpen;    // the time of the synthetic first record
  float m_fBase = 0.0f;    // open, close, average, high and low of the synthetic first record
  float m_fPrevHold = 0.0f;
  int m_iCapacityHint = 0; // minutes of the record's own day, when the day list holds none
};

// What a trend button puts into the second sub-chart.
enum E_TrendBtnType : int32_t
{
  ETBVolume = 0,
  ETBAmount,
  ETBIndex,
  ETBVolRatio,
  ETBBuySellForce,
  ETBAuction,
  ETBLongShort,
  ETBRiseFall,
  ETBPriceModel,
  ETBNone,
};

// The caption of a button type ("" outside 0..8).
CString GetTrendBtnName(int iType);

// One button of the bar under the chart.
struct T_TrendBtn
{
  T_TrendBtn() = default;
  T_TrendBtn(E_TrendBtnType eType, int iMerchKind);

  CRect m_rcBtn;  // client coordinates; empty until the bar is laid out
  CString m_StrName;
  E_TrendBtnType m_eType = ETBNone;
  int m_iMerchKind = 15;
};

class CIoViewTrend : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify
{
  DECLARE_DYNCREATE(CIoViewTrend)

public:
  // Window timers of the view.
  enum : UINT_PTR
  {
    KTimerKLineRefresh = 10007,   // 60 s: rerun the K-line update inside a session
    KTimerTrendButton = 10023,    // 20 ms: apply the chosen button once a merchandise is there
    KTimerSidePush = 10024,
    KTimerLandMine = 10025,
    KTimerMinuteBS = 10026,
  };
  // Node flags of the minute series.
  static constexpr DWORD KFlagNoTradeYet = 0x1;
  static constexpr DWORD KFlagDayEnd = 0x10;
  // The commands of the region menu the view answers itself.
  enum : UINT
  {
    KCmdExportExcel = 32781,
    KCmdDeleteCurve = 32784,
    KCmdEditFormula = 32786,
    KCmdIndexHelp = 32811,
    KCmdIndexParams = 32812,
    KCmdHalfSession = 35150,
    KCmdDaysFirst = 35151,
    KCmdDaysLast = 35160,
    KCmdCmpAdd = 46003,
    KCmdCmpAuto = 46004,
    KCmdCmpClear = 46005,
    KCmdShowLimit = 46006,
    KCmdLimitAxis = 46007,
    KCmdPercentAxis = 46008,
    KCmdInterval = 46051,
    KCmdTickChart = 46057,
    KCmdVolColor = 46075,
    KCmdTrendIndexFirst = 34020,
    KCmdTrendIndexLast = 34219,
    KCmdIndexMenuFirst = 34221,
    KCmdIndexMenuLast = 34420,
    KCmdSelfDrawToolFirst = 33497,
    KCmdSelfDrawToolLast = 33522,
  };

  CIoViewTrend();
  ~CIoViewTrend() override;

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;

  // ---- CIoViewBase ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void RequestViewData() override;
  void ForceRequestViewData() override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  // Whether the market can now name the trading day the chart shows (the server's clock and the market's days known).
  bool CanPlaceTradingDay(CMerch* pMerch) const;
  // The trading day the chart shows for the merchandise: the history day, or the market's day at tRef.
  bool FindShownTradingDay(CMerch* pMerch, CGmtTime tRef, CMarketIOCTimeInfo& day) const;
  void OnVDataFormulaChanged(int iKind, const CString& StrName) override;
  void OnVDataMinuteBSUpdate(CMerch* pMerch) override;
  void OnVDataGeneralNormalUpdate(CMerch* pMerch) override;
  void OnVDataGeneralFinanceUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTrendIndexUpdate(CMerch* pMerch) override;
  void OnVDataMerchAuctionUpdate(CMerch* pMerch) override;
  void OnVDataLandMineUpdate(CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return true; }

  // ---- CIoViewChart ----
  void CalcLayoutRegions(BOOL bMainOnly) override;
  void CreateRegions() override;
  BOOL SplitRegions() override;
  void UpdateAxisLayout(BOOL bRedraw) override;
  void RestoreRegionIndexes() override;
  void OnBeforeToXml() override;
  void SetCurveTitle(T_MerchNodeUserData* pData) override;
  void InitNodeInfoGrid(CGridCtrl* pGrid) override;
  void SetNodeInfoGridPrice(CGridCtrl* pGrid, float fValue, int iDecimals) override;
  void SetChartRect(CRect* pRect) override;
  void OnKeyHome() override;
  void OnKeyEnd() override;
  void OnKeyLeft() override;
  void OnKeyRight() override;
  void OnKeySpace() override;
  // A Ctrl-drag over node positions of a one-day chart: the minutes between them, offered as "区间统计" (the
  // expanded view offers nothing).
  void OnIntervalStatistic(int iFirst, int iLast) override;
  void IntervalStatistics(int nFirst, int nEnd) override
  {
    OnIntervalStatistic(std::min(nFirst, nEnd), std::max(nFirst, nEnd));
  }
  // Command 9999: the stretch marked on the chart and its analysis dialog.
  void OnIntervalStatisticCommand();
  int GetTitleButtonCount() override { return 2; }
  const CIoViewTitleButtonInfo* GetTitleButton(int iIndex) override;
  void ClearLocalData(bool bAll) override;
  void DrawChart() override;
  BOOL FromXmlExtra(TiXmlElement* pElement) override;
  CString GetXmlExtraAttributes() override { return CString(); }
  CString GetXmlExtraElements() override;

  // ---- CUpdateShowDataChangeListener ----
  void OnShowDataTimeRangeChanged(T_MerchNodeUserData* pData) override;

  // ---- IChartViewHost ----
  BOOL GetTitleLimitPrices(float& fUpper, float& fLower) const override;
  // The minute under the cross, "%02d:%02d" as the data window shows it.
  CString GetCrossTimeText(const CNodeData& node) const override;
  BOOL GetRegionLeadingTitle(const CChartRegion* pRegion, CString& text) const override;

  // ---- CRegionViewParam ----
  // The client rectangle less the button bar.
  BOOL GetViewRect(CRect* pRect) override;

  // ---- CChartRegionViewParam ----
  void OnNodesReleased(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes) override {}
  void OnCurveHover(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x, int y,
                    int nReserved) override;
  void OnRegionRButtonDown(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x,
                           int y) override;
  void OnSelfDrawRButtonDown(CChartRegion* pRegion, CSelfDrawCurve* pLine, int x, int y) override
  {
    OnSelfDrawCurveRButton(pRegion, pLine, x, y);
  }
  void OnCurveDropped(CChartRegion* pSource, CChartCurve* pCurve, CChartRegion* pTarget) override;
  void OnCurveCountChanged(CChartRegion* pRegion, int nCount) override {}
  void OnCrossNode(CChartRegion* pRegion, int nIndex, const CNodeData& node, float fPrevValue, float fCursorValue,
                   int bShow) override;
  void OnCrossText(CString strText, int nFlag) override {}
  void OnCrossNoData(CString strTimeText, int bShow) override;
  CWnd* GetView() override { return this; }
  CString GetNodeTimeText(const CNodeData& node) override;
  CString FormatValue(float fValue, int nAdjust, BOOL bUseViewDecimals) override;
  void OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& nodes,
                   CArray<CAxisDivide, CAxisDivide&>& divides) override;
  void OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& divides) override;
  CString GetRegionKey(CChartRegion* pRegion) override { return GetRegionKeyText(pRegion); }
  // The value text of a side curve of the second sub-chart.
  BOOL GetCurveValueText(CChartCurve* pCurve, int x, int y, BOOL bAtLast, CString& text) override;
  // The titles of the information mines under the point.
  BOOL GetTipText(int x, int y, CString& title, CString& text) override;
  // A double click on a mine mark opens the list of its minute.
  void OnRegionDblClk(int x, int y, int nNodeIndex) override;

  // ---- CRegionDrawNotify ----
  void OnRegionDraw(CDC* pDC, CDC* pPickDC, CRegion* pRegion, DWORD dwPhase) override;

  // ---- data (IoViewTrend.cpp) ----
  // Whether the hub's server time lies inside a session of the merchandise's market (both ends count).
  bool IsInTradeSession(CMerch* pMerch) const;
  static bool IsTimeInSessions(const CMarket* pMarket, int iHour, int iMinute);
  // The base price of the view: record 0's previous reference price, else the quote's previous close (previous
  // settlement for markets of kind 0); 0 without a record.
  float GetTrendBasePrice() const;
  // The day's information-mine list of a record's merchandise (through the hub's news entry).
  void RequestLandMine(T_MerchNodeUserData* pData);
  // The minute buy/sell records of the main merchandise and, while it trades, their push (renewed by timer
  // 10026); nothing while the buy/sell colouring is off.
  void RequestMinuteBS();
  // Renews the side-data push registrations; false when there is nothing to register.
  bool RenewSidePushes();
  // Sends the minute K-lines of the days shown for a record; for the main record the day list is rebuilt from
  // the day K-lines the model holds.
  void RequestTrendKLines(T_MerchNodeUserData* pData);

  // ---- days (IoViewTrendDays.cpp) ----
  // A past day; the caller then requests the data.
  void SetHistoryDay(CGmtTime day);
  CString GetHistoryTrendTitle(CGmtTime day) const;
  // 1..20 trading days; reset starts the day list again from the day shown; request asks for the data.
  void SetTrendDays(int iDays, bool bReset, bool bRequest);
  // Adds the older days the day K-lines now give and requests their minute K-lines.
  void ExtendTrendDays();
  bool CanHalfSession() const;
  void SetHalfSession(bool bOn);
  // The main region's title: the name, the days shown or the session of the half-session mode.
  void UpdateTrendTitle();
  void SetChildFrameTitle() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The overlay title of "[name price mark]": built in two steps so that nothing in the name is a format.
  static CString MakeOverlayTitle(const CString& StrName, int iDecimals, float fLatest, float fPrevRefer);

  // ---- overlays (IoViewTrendOverlay.cpp) ----
  // Up to three overlays, each in the colour of (records before it - 1) mod 3; a duplicate or a fourth is
  // refused (with a message box when prompted).
  bool AddCmpMerch(CMerch* pMerch, bool bPrompt, bool bRequest) override;
  void RemoveCmpMerch(CMerch* pMerch) override;
  void ClearCmpMerchs() override;
  // The price, the day K-lines and the minute K-lines of the days shown of an overlay.
  void RequestCmpData(CMerch* pMerch);
  // Command 46003: the automatic index overlay off (asking), then one merchandise from the choice dialog.
  void ChooseAndAddCmpMerch();
  // Green, brown and grey.
  static COLORREF OverlayColor(int iIndex);

  // The button bar, the side data, the auction, the placeholder minutes and the mine marks; the expanded trend
  // view has none of them.
  virtual bool HasTrendExtras() const { return true; }
  // The decimals of the axis labels and the data window: the merchandise's.
  virtual int GetValueDecimals() const;
  // The colour of the time labels under the chart.
  virtual COLORREF GetXAxisLabelColor() { return GetIoViewColor(ESCXCoordinate); }

  // ---- trend buttons (IoViewTrendButtons.cpp) ----
  // The buttons of a merchandise kind, left to right (kinds other than 0, 1 and 3 take kind 15's).
  static std::vector<E_TrendBtnType> TrendBtnTypesOfKind(int iMerchKind);
  void InitTrendBtns();
  E_TrendBtnType GetCurTrendBtnType() const;
  CString GetCurTrendBtnName() const;
  // The 17-pixel bar at the bottom (none in history mode, without buttons or inside another view); relayout
  // fits the regions to what is left when the bar's height changed.
  void RecalcTrendBtnRects(bool bRelayout);
  void DrawTrendBtns();
  // Applies the chosen button to the second sub-chart; request also asks for the button's data.
  void OnTrendBtnChanged(bool bRequest);
  // Keeps m_StrTrendIndexName a sub-chart formula of the library for the merchandise (else the first one);
  // false when the library has none.
  bool CheckTrendIndexName();
  void ShowTrendIndex(const CString& StrName);
  // Removes the second sub-chart with its indicators.
  void ClearTrendSubRegion();
  // The region menu's indicator lists: the library's groups (commands 34020 on) and the flat list (34221 on).
  bool AppendTrendIndexGroupMenus(CMenu* pMenu);
  int AppendTrendIndexMenu(CMenu* pMenu);
  // The side curves of the chosen button in the second sub-chart.
  void CreateTrendSideCurves();
  CChartCurve* FindTrendSideCurve(int iId) const;
  // Recomputes the side data of the chosen button and the main region's breadth curves.
  void UpdateTrendSideData();
  // The side curves a button shows (ids 1..8) and their names.
  static std::vector<int> TrendSideCurveIds(E_TrendBtnType eType);
  static CString TrendSideCurveName(int iId);

  const CArray<T_TrendBtn, const T_TrendBtn&>& GetTrendBtns() const { return m_aTrendBtns; }
  int GetTrendBtnCur() const { return m_iTrendBtnCur; }
  void SetTrendBtnCur(int iIndex) { m_iTrendBtnCur = iIndex; }
  const CString& GetTrendIndexName() const { return m_StrTrendIndexName; }
  const CStringArray& GetTrendIndexMenuNames() const { return m_aTrendIndexMenuNames; }
  const std::map<long, long>& GetTrendBtnCurMap() const { return m_mapTrendBtnCur; }
  const std::map<long, CString>& GetTrendIndexNameMap() const { return m_mapTrendIndexName; }
  const CArray<double, double>& GetSubRegionHeightRatios() const { return m_aSubRegionHeightRatios; }

  // ---- side data (IoViewTrendSide.cpp) ----
  // 000001 of market 0 and 399001 of market 1000.
  static bool IsBreadthIndexMerch(const CMerch* pMerch);
  bool RequestTrendBtnData();
  bool RequestTrendBtnPush();
  // Keeps only the nodes inside the current segment of the day.
  void TrimToCurSegment(CNodeSequence* pNodes) const;
  void UpdateLongShortData();
  void UpdateRiseFallData();
  void UpdateVolRatioData();
  void UpdateBuySellForceData();
  bool EnsureLongShortCurve();
  void UpdateLongShortCurve();
  void UpdateGeneralNormalCurve();
  void ShowGeneralNormalCurve();
  void UpdateMainBreadthCurves();
  CChartCurve* GetLongShortCurve() const { return m_pLongShortCurve; }
  CChartCurve* GetGeneralNormalCurve() const { return m_pGeneralNormalCurve; }

  // ---- information mines (IoViewTrendMines.cpp) ----
  using CLandMineList = std::multimap<CString, T_LandMineTitle>;
  // The key form of the mine list: "%04d-%02d-%02d %02d:%02d:%02d" of a market time.
  static CString MineTimeText(CGmtTime t);
  void CopyLandMines(CMerch* pMerch);
  // The magenta marks above the main region, one per X-axis node that has items.
  void DrawInfoMineMarks(CDC* pDC);
  const CLandMineList& GetLandMines() const { return m_mapLandMine; }
  const std::map<CString, CRect>& GetMineMarkRects() const { return m_mapMineMarkRects; }

  // ---- opening (IoViewTrendAuction.cpp) ----
  // 09:15:00 to 09:25:30 (market time) of the trading day shown, for a merchandise of kind 1 with a day.
  bool GetAuctionWindow(CGmtTime& start, CGmtTime& end) const;
  bool IsInAuctionWindow(CGmtTime time) const;
  bool EnsureAuctionNodes();
  void RebuildAuctionNodes();
  const CNodeSequence* GetAuctionNodes() const { return m_pAuctionNodes.get(); }
  int GetMainTradingDay(CMarketIOCTimeInfo& out) const;
  // The day is over (59 s after its end) and the merchandise did not trade in it.
  bool IsNoTradeYet() const;
  void BlankIndexNodesFromDayEnd();
  // The minutes of a day without trades at the previous close (up to the server time and the window shown);
  // nothing when a later day's minute is there.
  void FillNoTradeMinutes();
  void UpdateNoTradeYet();
  // Widens the Y ranges while the auction strip shows: prices as percent values around the base for the main
  // region, volumes from 0 for the others.
  bool GetAuctionPriceRange(CChartCurve* pCurve, float& low, float& high) const;
  bool GetAuctionVolumeRange(bool bUse, float& low, float& high) const;
  // The auction strip left of the main region (price line with dots) and of the volume sub-chart (sticks by
  // direction).
  void DrawAuction(CDC* pDC, CChartRegion* pRegion);
  // The line from the first minute's open to its close across the free column.
  void DrawOpenPriceLink(CDC* pDC);
  COLORREF TrendStripBackground() const;

  // ---- minute series (IoViewTrendSeries.cpp) ----
  int BuildTrendSeries(T_MerchNodeUserData* pData, CGmtTime now, const CKLine* pSrc, int iCount);
  // The walk itself; out and flags are sized once and cut to the minutes written. Returns the record count.
  static int WalkTrendMinutes(const T_TrendSeriesWalk& walk, const CKLine* pSrc, int iCount,
                              CArray<CKLine>& out, CArray<DWORD>& flags);
  // Minutes of a day's sessions (each (close - open) / 60 + 1).
  static int CountDayMinutes(const CMarketIOCTimeInfo& day);
  // Average repair: a first average of 0 becomes (high + low) / 2, later zeros take the last non-zero one.
  static void RepairAverages(CArray<CKLine>& lines);
  int GetTrendTimeRange(CGmtTime& begin, CGmtTime& end) const;
  int GetCurSessionRange(CGmtTime& open, CGmtTime& close) const;
  int GetCurSegmentRange(CGmtTime& begin, CGmtTime& end) const;
  // The segment of the day holding now: segment k runs from session k's open (the day's start for k = 0) to
  // session k + 1's open (the day's end for the last); the session's open and close through the last two.
  static bool FindDaySegment(const CMarketIOCTimeInfo& day, CGmtTime now, bool bFromOpen, CGmtTime& segBegin,
                             CGmtTime& segEnd, CGmtTime& sessionOpen, CGmtTime& sessionClose);
  int UpdateMainTrendData();
  int UpdateCmpTrendData(T_MerchNodeUserData* pData);
  // Colours the "VOLFS" sticks by the minute buy/sell records: seller-initiated above buyer-initiated by more than
  // 0.1 in the fall colour, the reverse in the rise colour, else the keep colour.
  void ColourVolumeByMinuteBS(T_MerchNodeUserData* pData);

  // ---- axes and ranges (IoViewTrendAxis.cpp) ----
  int CalcTrendXAxis(CArray<CAxisNode, CAxisNode&>& nodes, CArray<CAxisDivide, CAxisDivide&>& divides);
  // The time axis over the sessions walked (oldest first) between the pixels left and right: one node per
  // minute, divisions by level; a free column of one step at the left when asked (the call-auction area).
  static int LayoutTrendXAxis(const std::vector<T_TrendAxisSession>& sessions, int days, bool bHalfSession, int iLeft,
                              int iRight, bool bFreeColumn, COLORREF clrText, CArray<CAxisNode, CAxisNode&>& nodes,
                              CArray<CAxisDivide, CAxisDivide&>& divides);
  // The call-auction column is shown: one day, not history, not half-session, a mainland stock or one of the two
  // breadth index codes.
  bool IsAuctionAreaShown() const;
  void CalcMainYAxis(CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& divides);
  void CalcSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& divides);
  // Each sub-region's curves take the union of their data ranges (the opening strip's in the first).
  void CalcSubRegionRanges();
  // Widens [lo, hi] (has: whether it holds anything yet) by the data ranges of the region's shown curves.
  static void WidenByCurveRanges(const CChartRegion* pRegion, bool& has, float& lo, float& hi);
  // The Y axes' width from the widest label of the price axis (a layout follows when it changes).
  void FitYAxisWidths(const CArray<CAxisDivide, CAxisDivide&>& divides);
  bool GetCurveBaseValue(CChartCurve* pCurve, float& fBase) const;
  bool GetLimitPrices(float& fUp, float& fDown) const;
  // The limit prices of a name and previous close (none for a name starting with "N"; 5 % for "ST").
  static bool LimitPricesFor(const CString& StrName, float fPrevClose, float& fUp, float& fDown);
  // The axis line height: the height of "测试值" in the normal font plus 12.
  int GetAxisLineHeight();
  // Row count of the price axis for a plot height: H / L + 1 when even, else H / L.
  static int MainAxisRows(int iHeight, int iLineHeight);
  // Rows of a sub-chart's value axis: H / L + 1, between 2 and 3.
  static int SubAxisRows(int iHeight, int iLineHeight);
  // The values of a sub-chart's axis from min to max in rows equal steps with their labels.
  static void SubAxisValues(float fMin, float fMax, int iRows, int iDecimals,
                            std::vector<std::pair<float, CString>>& out);
  // Minimum half range of the price axis, in price units (one tick per row on each side).
  static float MinHalfRange(int iRows, int iDecimals, float fBase);

  // ---- menu and commands (IoViewTrendMenu.cpp) ----
  void OnTrendMenuCommand(UINT nID);
  LRESULT OnRegionButton(WPARAM wParam);
  // Menu 416 as the view shows it now (checks and deletions by state); the caller tracks and destroys it.
  virtual void BuildRegionMenu(CNewMenu& menu);
  // Whether a right click shows the view's own region menu (else the framework's default menu).
  virtual bool HasOwnRegionMenu() const { return HasTrendExtras(); }
  // Whether a right click on the sub-region of that number (1 the first) shows the short indicator menu.
  virtual bool IsIndexMenuRegion(int iNumber) const { return iNumber == 2 && GetCurTrendBtnType() == ETBIndex; }
  // The short indicator menu of the second sub-chart while 指标 is chosen.
  void BuildTrendIndexMenu(CNewMenu& menu);
  static void RegisterTrendMenu416();
  void UpdateNodeInfoGridValues(const CKLine& kline, float fReference, const CString& StrDate,
                                const CString& StrTime, int iDecimals);

  // ---- accessors ----
  int GetTrendDayCount() const { return m_iTrendDayCount; }
  const CArray<CMarketIOCTimeInfo, CMarketIOCTimeInfo&>& GetTrendDayTimes() const { return m_aTrendDayTimes; }
  BOOL IsShowRiseFallMax() const { return m_bShowRiseFallMax; }
  BOOL IsLimitPriceAxis() const { return m_bLimitPriceAxis; }
  BOOL IsHalfSession() const { return m_bHalfSession; }
  void SetHalfSessionForTest(BOOL bHalf) { m_bHalfSession = bHalf; }
  void SetTrendDayCountForTest(int n) { m_iTrendDayCount = n; }
  CString GetMainRegionTitleForTest() const;
  CArray<CMarketIOCTimeInfo, CMarketIOCTimeInfo&>& TrendDayTimesForTest() { return m_aTrendDayTimes; }
  const CArray<CKLine>& GetIntervalKLines() const { return m_aIntervalKLines; }
  float GetIntervalPrevClose() const { return m_fIntervalPrevClose; }

  // Curve titles; the expanded view reads the same texts under its own keys.
  CString PriceCurveTitle() const;
  CString AvgCurveTitle() const;
  CString VolumeCurveTitle() const;
  // A text of the chart's language table: the time-sharing chart's key, or the expanded view's own.
  CString TrendText(const wchar_t* key, const wchar_t* expKey, const wchar_t* text) const;

protected:
  // The index of the newest day K-line before the day shown (-1 without one) and the day K-lines.
  int NewestEarlierDayKLine(const CMerchKLineNode*& pDays) const;
  // Appends the day of a day K-line when it is older than the oldest day listed; begin takes its start.
  bool AppendOlderDay(const CKLine& dayKLine, CGmtTime& begin);
  // The interval analysis dialog on the stretch's minutes, modal.
  void OpenIntervalAnalysis();
  // The minutes between two node positions cut to the shown range, with the close before them; false (nothing
  // kept) unless there are two.
  bool TakeIntervalKLines(int iFirst, int iLast);
  void MoveCross(int iIndex);
  CArray<T_GeneralNormal>* BreadthRecords() const;
  CChartCurve* FindAvgCurve() const;
  // Two side curves and the sticks of their half difference around the middle of their common range.
  void FillPairWithMiddle(CNodeSequence* pFirst, CNodeSequence* pSecond, CChartCurve* pSticks,
                          const std::vector<std::pair<int64_t, std::pair<float, float>>>& values) const;
  // The first K-line of the main record at or after the trading day's end, -1 without one.
  int FirstKLineFromDayEnd() const;
  // Index in the minute series of the first minute at or after the shown trading day's first open (-1: none).
  int FirstKLineFromDayOpen() const;
  // Flags every indicator node of the main record from that index of the minute series on as empty.
  void BlankIndexNodesFrom(int from);

  int m_bHistoryTrend = 0;
  CGmtTime m_TimeHistory;
  int m_iTrendDayCount = 1;
  CArray<CMarketIOCTimeInfo, CMarketIOCTimeInfo&> m_aTrendDayTimes;
  int m_bHalfSession = 0;
  int m_bShowRiseFallMax = 1;
  int m_bLimitPriceAxis = 0;
  CArray<CAxisDivide, CAxisDivide&> m_aMainYDivides;
  CArray<CAxisDivide, CAxisDivide&> m_aSubYDivides;
  CArray<CKLine> m_aIntervalKLines;
  float m_fIntervalPrevClose = 0.0f;
  int m_iAxisLineHeight = 0;

  // Trend buttons.
  CArray<T_TrendBtn, const T_TrendBtn&> m_aTrendBtns;
  int m_iTrendBtnCur = 0;
  std::map<long, long> m_mapTrendBtnCur;      // merchandise kind -> button chosen last
  std::map<long, CString> m_mapTrendIndexName;  // merchandise kind -> indicator chosen last
  CString m_StrTrendIndexName;
  CStringArray m_aTrendIndexMenuNames;
  CArray<double, double> m_aSubRegionHeightRatios;
  std::map<int, int> m_mapTrendCurveNo;  // side-curve id -> the engine id of its curve
  CChartCurve* m_pLongShortCurve = nullptr;      // main region; owned by it
  CChartCurve* m_pGeneralNormalCurve = nullptr;  // main region; owned by it
  std::unique_ptr<CNodeSequence> m_pAuctionNodes;
  CLandMineList m_mapLandMine;                  // the merchandise's information mines by time text
  std::map<CString, CRect> m_mapMineMarkRects;  // time text -> hit rectangle of its mark, as last drawn
};

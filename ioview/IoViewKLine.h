#pragma once
// CIoViewKLine: the K-line chart of one merchandise in one of thirteen periods (1, 5, 10, 15, 30 and 60 minutes,
// N minutes, day, N days, week, month, quarter, year), unadjusted or adjusted forward or backward for ex-rights
// events, with indicators in the main region and in sub-charts, a value strip for one bar, zooming that pages
// further back in history, scrolling and a cross cursor.
//
// Road of a chart: the hub changes the merchandise (OnVDataMerchChanged: main record, main curve, the bars already
// in the merchandise's cache shown at once) and calls ForceRequestViewData; the answers come back through
// OnVDataMerchKLineUpdate and OnVDataPublicFileUpdate, which rebuild the main record (UpdateMainMerchKLine:
// ex-rights, period combination, shown window, indicators); a deferred redraw (the base's timer 102) then lays the
// regions out (CalcLayoutRegions) and paints them (OnRegionDraw). The view never paints inside a notification and
// never waits for the server.
//
// Each record keeps the bars as delivered ("native" bars, of the base kind the period is built from) in
// m_aKLinesCompare with their period in m_eTimeIntervalCompare, and the bars of its own period in m_aKLinesFull.
//
// UI thread only.

#include "ioview/UserCycleOwner.h"
#include "ui/DlgKLineInteval.h"
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CCmdUI;

#include "chart/ChartRegionViewParam.h"
#include "hub/LandMineStruct.h"
#include "chart/PriceToAxisYObject.h"
#include "chart/Region.h"
#include "controls/toolbar/ChartBarView.h"
#include "ioview/IoViewChart.h"
#include "model/KLine.h"
#include "model/KLineCombine.h"
#include "model/MerchKLineNode.h"
#include "model/MmiCommQuote.h"
#include "ioview/trend/SaneIndex.h"
#include "platform/gui/GdiPlus.h"

class CChartDrawer;
class CExpertTrade;
class CFormularContent;
class CFormulaRunState;
class CMerch;
class CWeightData;

// What one request pass asks of one record (pure rule; see PlanKLineRequest).
struct T_KLineRequestPlan
{
  bool bMapped = false;    // the period maps to a base kind
  bool bRequest = false;   // a K-line request is due
  E_KLineTypeBase eBase = EKTBDay;
  int iBuiltFrom = 1;      // the period of the native bars
  int iMultiple = 1;       // native bars per shown bar
  int iCount = 0;          // bars asked for
  bool bFromOldest = false;  // counted back from the oldest native bar held (else from the server time)
  bool bEndsPass = false;    // history is missing for a record holding fewer bars than it shows
};

class CIoViewKLine : public CIoViewChart,
                     public CChartRegionViewParam,
                     public CRegionDrawNotify,
                     public IUserCycleOwner,
                     public IKLineIntervalOwner
{
  DECLARE_DYNCREATE(CIoViewKLine)

public:
  // Shown bars: the default, the bounds and the caps of the zooms.
  static constexpr int KDefaultNodeNumber = 200;
  static constexpr int KMinNodeNumber = 10;
  static constexpr int KMaxNodeNumber = 10000;
  static constexpr int KMerchChangeNodeCap = 450;
  static constexpr int KMaxZoomStep = 500;
  static constexpr int KSaneTestedBars = 200;  // the bars the trend-signal back-test looks at
  // The period commands of the K-line menu and the period bar: 32790 + period.
  static constexpr UINT KCmdIntervalFirst = 32790;
  static constexpr UINT KCmdIntervalLast = 32802;
  // Draw types 0..4 and the engine's drawer kinds.
  static int DrawTypeToDrawerKind(int iDrawType);

  CIoViewKLine();
  ~CIoViewKLine() override;

  // Messages the view posts to itself: the chip-distribution notice (a T_ChouMaNotify record it owns) and a
  // rebuild of the main record asked from inside a paint.
  static constexpr UINT KMsgChouMaNotify = 1466;
  static constexpr UINT KMsgRebuildMain = WM_USER + 0x7B1;
  // The next-bar check's period.
  static constexpr UINT KNextBarCheckMs = 500;

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

  // ---- CIoViewBase ----
  CString GetDefaultXML() override;
  BOOL FromXmlExtra(TiXmlElement* pElement) override;
  CString GetXmlExtraAttributes() override;
  void SetChildFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void ForceRequestViewData() override;
  void RequestViewData() override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override;
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override;
  void OnVDataFormulaChanged(int iKind, const CString& StrName) override;
  // The ex-rights mode changed (the hub tells every view): every record is adjusted anew and titled for the mode.
  void OnVDataPublicFileDataUpdate() override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataForceUpdate() override;

  // ---- IChartViewHost ----
  void CalcLayoutRegions(BOOL bRecalcAxes) override;
  // The date of the bar under the cross: "%02d/%02d %02d:%02d" for minute periods, "%04d/%02d/%02d(%s)" with the
  // weekday for days and longer; empty without a record or a main region.
  CString GetCrossTimeText(const CNodeData& node) const override;

  // ---- CIoViewChart ----
  // The region's curve with the main-curve flag (the main region's when null): the indicator-parameter command
  // takes it when no curve was picked.
  CChartCurve* FindMainCurve(CChartRegion* pRegion) override;

  // ---- CIoViewChart ----
  void CreateRegions() override;
  void RestoreRegionIndexes() override;
  // Before the first layout: the view starts with this indicator in its main chart and no sub-chart, in place of
  // a new view's MA, RSI and VOL (the small charts of the multi-merchandise view, which add their one sub-chart
  // themselves).
  void StartWithMainIndexOnly(const CString& StrName);
  // The information-mine marks sit in the 10 pixels above the plot: the value strip ends above them, so that it
  // never covers a mark. A small chart (under 150 pixels high, the cells of a small multi-merchandise view) shows
  // no value strip and keeps the title line alone above its bars.
  int GetMainTopMargin(int iTitleHeight, BOOL bStrip) override;
  BOOL IsSmallChart() const;
  int GetTitleButtonCount() override { return 2; }
  const CIoViewTitleButtonInfo* GetTitleButton(int iIndex) override;
  void InitNodeInfoGrid(CGridCtrl* pGrid) override;
  void OnKeyUpArrow() override { ShowFewerBars(); }
  void OnKeyDownArrow() override { ShowMoreBars(); }
  // The newest bar in the value strip (the cross cursor went off).
  void ShowLastNodeInfo() override { ShowLastBarInStrip(); }
  void OnKeyLeft() override { MoveCross(-1); }
  void OnKeyRight() override { MoveCross(1); }
  // Ctrl+Left / Ctrl+Right with the cross off scroll by the key's repeat count.
  void OnKeyLeftAndCtrl(int iRepeat) override { ScrollLeft(iRepeat); }
  void OnKeyRightAndCtrl(int iRepeat) override { ScrollRight(iRepeat); }
  void OnKeyLeftAndCtrlOnce() override { ScrollLeft(1); }
  void OnKeyRightAndCtrlOnce() override { ScrollRight(1); }
  void OnKLineTimer() override;

  // ---- CChartRegionViewParam ----
  void OnNodesReleased(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes) override;
  void OnCurveHover(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x, int y,
                    int nReserved) override;
  BOOL GetTipText(int x, int y, CString& title, CString& text) override { return GetMarkTip(x, y, text, title); }
  void OnRegionDblClk(int x, int y, int nNodeIndex) override;
  void OnRegionRButtonDown(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence*, CNodeData*, int, int) override;
  // A left button in a region (the engine's activation call): a sub-chart or its left axis becomes current.
  void OnRegionLButtonDown(CChartRegion* pRegion, int x, int y, int nReserved) override;
  void OnSelfDrawRButtonDown(CChartRegion* pRegion, CSelfDrawCurve* pLine, int x, int y) override;
  void OnCurveDropped(CChartRegion* pSource, CChartCurve* pCurve, CChartRegion* pTarget) override;
  void OnCurveCountChanged(CChartRegion*, int) override {}
  void OnCrossNode(CChartRegion* pRegion, int nIndex, const CNodeData& node, float fPrevValue, float fCursorValue,
                   int bShow) override;
  void OnCrossText(CString, int) override {}
  CWnd* GetView() override { return this; }
  CString GetNodeTimeText(const CNodeData& node) override;
  CString FormatValue(float fValue, int nAdjust, BOOL bUseViewDecimals) override;
  void OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& nodes,
                   CArray<CAxisDivide, CAxisDivide&>& divides) override;
  void OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& divides) override;
  CString GetRegionKey(CChartRegion* pRegion) override { return GetRegionKeyText(pRegion); }
  void OffsetNodeId(int64_t& id, int nDelta) override;

  // ---- CRegionDrawNotify ----
  void OnRegionDraw(CDC* pDC, CDC* pPickDC, CRegion* pRegion, DWORD dwPhase) override;
  // The value axes' ticks, labels and frames (IoViewKLineAxisParts.cpp).
  BOOL GetAxisRegionPieces(CChartRegion* pAxis, CDC* pDC, CChartAxisPieces& pieces) override;

  // ---- IChartBarView ----
  int GetPeriodIndex() const override;
  void ShowContinuousContract(int periodIndex) override { SwitchC0Interval(periodIndex); }
  BOOL IsGridLines() const override { return m_bGridLine; }
  void SetGridLines(BOOL bShow) override;
  BOOL IsActiveCross() const override;
  void SetActiveCross(BOOL bActive) override;
  void ZoomIn() override { ShowFewerBars(); }
  void ZoomOut() override { ShowMoreBars(); }
  void MoveLeft() override { ScrollLeft(20); }
  void MoveRight() override { ScrollRight(20); }

  // ---- requests (IoViewKLineRequest.cpp) ----
  // The plan of one record: W = max(300 M, N M) native bars wanted, C = W - held missing; a forced pass asks W from
  // the server time; otherwise a missing count below 2 N M is doubled and counted back from the oldest bar held
  // when the chart shows bars. Counts below 300 become 300, above 10000 become 9999.
  static T_KLineRequestPlan PlanKLineRequest(int iInterval, int iUserMinutes, int iUserDays, int iNodeNumber,
                                             int iNativeHeld, int iShownNodes, bool bForce);
  // 0 unchanged, 1 the last bar changed (or, at 10000 bars, the window moved on by one), 2 one bar appended,
  // 3 anything else or either empty.
  static int CompareKLines(const CArray<CKLine>& held, const CArray<CKLine>& fresh);
  // Report types without ex-rights and finance files: 0, 2, 5, 8, 10, 11.
  static bool IsFuturesReportType(int iReportType);
  static bool IsFuturesLike(const CMerch* pMerch);
  void RequestWeightFiles();
  // The information mines of the main record's merchandise (not of a futures market), at most once per five
  // minutes of the hub's server time per record; the start-date requests share the clock.
  void RequestMainMines(T_MerchNodeUserData* pData, CGmtTime serverTime);
  virtual void SwitchToNextInterval();
  static int NextIntervalInCycle(int iInterval);
  // The continuous contract of the current code's first three characters in the same market, then the period.
  void SwitchC0Interval(int iInterval);

  // ---- rebuild (IoViewKLineRefresh.cpp) ----
  // The native bars turned into bars of the period (adjusted first when weights are given and the mode asks).
  // With starts given, a combined period gives there the first native bar of each of its bars (else it is emptied).
  static bool BuildFinalBars(const CArray<CKLine>& native, int iInterval, int iUserMinutes, int iUserDays,
                             const CMerch* pMerch, int iWeightType, bool bAdjustVolume, CArray<CKLine>& out,
                             CArray<int>* starts = nullptr);
  // Where the window goes: at the end when it was there (or the old first bar is too near the end), else it keeps
  // its first bar. Returns false for no bars.
  static bool PlaceWindow(int iBars, int iNodeNumber, bool bAtEnd, int iOldFirstIndex, int& iFirst, int& iCount);
  // Virtual: a view whose main bars are built from other records (the arbitrage spread) builds them itself.
  virtual int UpdateMainMerchKLine(T_MerchNodeUserData* pData, bool bForce);
  // The tail of a main rebuild: the window (at the end when bAtEnd, else from the bar at oldFirst), the indicators,
  // the shown nodes, layout and redraw over the record's final bars. 0 when the window could not be placed.
  int ShowMainFinalBars(T_MerchNodeUserData* pData, bool bAtEnd, CGmtTime oldFirst);
  // An overlay's bars (ex-rights without volumes, the same period) and its window following the main window in
  // time. 0 for the main record or nothing to show.
  int UpdateSubMerchKLine(T_MerchNodeUserData* pData, bool bForce);
  // Every overlay's window follows the main window again.
  void RealignOverlays();
  // The main record's native bars adjusted for ex-rights in the process-wide mode (the native bars themselves
  // without weights or with mode 2). Kept between rebuilds: iFront, the number of native bars at the front that
  // are those of the rebuild before (0 when not known), leaves them as they were adjusted and adjusts the rest;
  // without it, appended bars and older bars put in front are adjusted alone. iSameFront gets the number of bars at
  // the front of the result that are those of the result before (0 when not known).
  const CArray<CKLine>& AdjustedNativeBars(T_MerchNodeUserData* pData, int iFront, int& iSameFront);
  // Bars put through the ex-rights adjustment so far (a kept bar is not counted again).
  int64_t GetBarsAdjusted() const { return m_iBarsAdjusted; }
  // Source bars the main record's period combination has gone over so far (kept period bars are not gone over again).
  int64_t GetBarsCombined() const { return m_iBarsCombined; }
  int SetInterval(T_MerchNodeUserData* pData, int iInterval);
  void SetIntervalAll(int iInterval);
  // A period command (32790 + period) of the menu or the period bar; the user periods ask their count first.
  void OnIntervalCommand(UINT nID);

  // ---- commands (IoViewKLineCommands.cpp) ----
  static constexpr UINT KCmdIntervalStatistics = 46051;
  static constexpr UINT KCmdStatisticsAgain = 9999;
  static constexpr UINT KCmdWeightForward = 34807;
  static constexpr UINT KCmdWeightBackward = 34808;
  static constexpr UINT KCmdWeightNone = 34809;
  // Commands of the K-line menu: export, the draw types, the zooms, the current indicator's formula, help and
  // parameters, overlays, the history recall of a day bar, the axis types and the self-draw tools.
  static constexpr UINT KCmdExport = 32781;
  static constexpr UINT KCmdEditFormula = 32786;
  static constexpr UINT KCmdDrawTypeFirst = 32805;
  static constexpr UINT KCmdDrawTypeLast = 32809;
  static constexpr UINT KCmdIndexHelp = 32811;
  static constexpr UINT KCmdIndexParams = 32812;
  static constexpr UINT KCmdZoomOut = 32814;
  static constexpr UINT KCmdZoomIn = 32815;
  static constexpr UINT KCmdSelfDrawFirst = 33497;
  static constexpr UINT KCmdSelfDrawAll = 33523;
  static constexpr UINT KCmdAddOverlay = 46003;
  static constexpr UINT KCmdRemoveOverlays = 46005;
  static constexpr UINT KCmdHistoryRecall = 46052;
  static constexpr UINT KCmdAxisTypeFirst = 46054;
  static constexpr UINT KCmdAxisTypeLast = 46056;
  // TRUE when the id is one of these commands (and it ran).
  BOOL OnKLineCommandId(UINT nID);
  void OnKLineMenuCommand(UINT nID);
  // A draw type command (out of range: 0): the process-wide draw type and this chart's.
  void SetDrawTypeCommand(int iType);
  void SetDefaultDrawType(int iType);
  // The final bar picked by the last K-line menu in the main region (-1 none).
  int m_iMenuBarIndex = -1;
  // 46051: the statistics of the bars in the window.
  void OnIntervalStatistics();
  // 9999: the last statistics again, marked on the chart.
  void OnIntervalStatisticsAgain();
  // 34807..34809: the process-wide ex-rights mode (forward, backward, none); a change rebuilds every K-line view.
  void OnWeightCommand(UINT nID);
  void OnKeySpace() override;
  void ShowTimeRange(CGmtTime first, CGmtTime last) override;
  void ClearIntervalMarks() override;
  // A mouse drag over bars from..to (indices into the final bars): the window fits them; with Ctrl the stretch is
  // offered for its statistics ("区间统计" at the mouse).
  void ZoomToRange(int nFirst, int nEnd) override { ShowBarRange(nFirst, nEnd); }
  void IntervalStatistics(int nFirst, int nEnd) override { OfferIntervalStatistics(nFirst, nEnd); }
  bool ShowBarRange(int iFrom, int iTo);
  void OfferIntervalStatistics(int iFrom, int iTo);
  // The stretch from..to cut to the shown window and the bars held; false when nothing of it is left.
  bool CutStretch(int& iFrom, int& iTo) const;
  // The statistics bars become from..to, with the close before them.
  void TakeStatisticsBars(int iFrom, int iTo);
  const CArray<CKLine>& GetStatisticsKLines() const { return m_aStatisticsKLines; }

  // ---- axis menu 740 (IoViewKLineMenu.cpp) ----
  static constexpr UINT KCmdAxisDefaultY = 47043;
  static constexpr UINT KCmdAxisHigh = 47044;
  static constexpr UINT KCmdAxisLow = 47045;
  static constexpr UINT KCmdAxisStep = 47046;
  static constexpr UINT KCmdAxisDefaultStep = 47047;
  static constexpr UINT KCmdAxisDefaultGap = 47048;
  static constexpr UINT KCmdAxisGap = 47049;
  // The parameters' bar width that turns a gap in bars into pixels.
  static constexpr int KGapBarWidth = CKLineBParam::KGapBarWidth;
  static void RegisterAxisMenu740();
  // A right click on a price axis: menu 740 with its checks (nothing while overlays are shown). False when none.
  bool ShowAxisMenu(int x, int y);
  // Menu 149 ("KLine菜单"): a right click in the main region or a sub-region. Items whose commands this view does not
  // carry out yet are greyed. False when nothing was shown.
  static constexpr UINT KCmdStartDate = 34219;
  static void RegisterKLineMenu149();
  bool ShowKLineMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y);
  // The short menu of a curve (edit formula, usage notes, parameters, delete). False when nothing was shown.
  bool ShowCurveMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y);
  // Command 34219 "设定初始K线": the start date/time dialog over the K-line parameters' start flags and texts.
  void OnStartDateCommand();
  // ---- the start date and the zooms that keep it (IoViewKLineStart.cpp) ----
  // The start is kept in the parameters as typed ("YYYY-MM-DD", "HH:MM:SS"), on the bars' own clock.
  static constexpr UINT KTimerLocate = 10976;
  // An indicator of the visible window (screenum, showh, showl) that failed to compute: the main record is rebuilt
  // with recomputation every 500 ms until it computes.
  static constexpr UINT KTimerFormulaRefresh = 489668;
  static constexpr UINT KFormulaRefreshMs = 500;
  static constexpr UINT KLocateMs = 200;
  // Start-bar requests after the first one, and the ticks a request waits for its answer before the next.
  static constexpr int KMaxLocateRetries = 12;
  static constexpr int KLocateAnswerTicks = 15;
  // The bar time the start names: date and time as typed; a date alone the market's first open of that day
  // (iOpenMinute); a time alone on today's date. False when neither is set or a text does not read.
  static bool StartTargetTime(int bUseDay, const CString& StrDay, int bUseTime, const CString& StrTime,
                              int iOpenMinute, CGmtTime today, CGmtTime& out);
  // The first time of a start request iDaysBack days before the start date (a day below 1 is the 28th of the
  // month before); a date alone from 00:00.
  static bool StartRequestTime(int bUseDay, const CString& StrDay, int bUseTime, const CString& StrTime,
                               int iDaysBack, CGmtTime today, CGmtTime& out);
  // True when the parameters hold a start for the view's main merchandise.
  bool HasStartPosition() const;
  // The index of the last final bar at or before the start, -1 when none.
  int FindStartIndex() const;
  // Range requests from the start (moved iDaysBack days back) to the oldest bar held; 1 when sent.
  int RequestFromStart(int iDaysBack);
  // 1 (state 3) when the start bar is held, else the retry count grows.
  int CheckStartLoaded();
  // The window from the start bar to the newest; 1 when shown.
  int LocateStart();
  void LocateStartBar() { LocateStart(); }
  void StartLocateTimer();
  void StopLocateTimer();
  bool IsLocateTimerOn() const { return m_uLocateTimer != 0; }
  int GetLocateRetries() const { return m_iLocateRetries; }
  bool IsLocateAwaitingAnswer() const { return m_bLocateAwaiting != 0; }
  // One step of the locate (the timer's tick).
  void OnLocateTimer();
  // More (out) or fewer (in) bars while a start is set: no window begins before the start bar; with the cross
  // cursor the bar under it stays in the middle. 1 when the window changed.
  int ZoomOutFromStart();
  int ZoomInFromStart();

  // ---- Home / End, pointer modes, language ----
  // After a language change: the six fixed regions' names again and the value strip set up anew.
  bool OnLanguageChanged() override;
  // The current sub-chart's indicator steps to the previous or next formula of its list, wrapping.
  virtual void CycleRegionIndex(BOOL bPrevious);
  void OnKeyHome() override { OnHomeEnd(true); }
  void OnKeyEnd() override { OnHomeEnd(false); }
  void OnHomeEnd(bool bHome);
  // Two exclusive pointer modes, each with its cursor (292 and 293).
  static constexpr UINT KCursorPointerA = 292;
  static constexpr UINT KCursorPointerB = 293;
  void SetPointerModeA(BOOL bOn);
  void SetPointerModeB(BOOL bOn);
  bool IsPointerModeA() const { return m_bPointerModeA != 0; }
  bool IsPointerModeB() const { return m_bPointerModeB != 0; }
  UINT GetPointerCursorId() const { return m_uPointerCursor; }

  // The sub-region last clicked (-1: none); the menu's "删除副图" is offered only for a valid one.
  int m_iCurSubRegionIndex = 0;
  void OnAxisMenuCommand(UINT nID);
  // The stored axis parameters of a merchandise into m_KLineBParam (defaults without any), and back to the
  // parameter manager for the shown merchandise.
  void TakeKLineBParam(int iMarketId, const CString& StrMerchCode);
  void StoreKLineBParam();
  void OnUpdateAxisMenuCommand(CCmdUI* pCmdUI);
  // The right-hand gap in bars (the default 5 when not in use); the shown bar count follows.
  void SetRightSpace(BOOL bUse, float fBars);
  // Grows (direction 0) or shrinks (1) the shown bar count by a width in pixels; 1 when the window changed.
  int ShiftRightSpace(int iPixels, int iDirection);
  const T_KLineBParam& GetKLineBParam() const { return m_KLineBParam; }
  T_KLineBParam& KLineBParam() { return m_KLineBParam; }
  // Every ShiftRightSpace call (pixels, direction), for tests.
  std::vector<std::pair<int, int>> m_aShiftRightSpaceCalls;
  float GetStatisticsPrevClose() const { return m_fStatisticsPrevClose; }
  void SetUserCycle(int iKind, int iValue) override;
  int GetShownTimeRange(CGmtTime& first, CGmtTime& last) const;
  virtual void SetMerchTitle(T_MerchNodeUserData* pData);
  void ClearMerchData(T_MerchNodeUserData* pData);
  // The shown bars, the windows and the indicator nodes, the full and compared bars kept.
  void ClearShownData(T_MerchNodeUserData* pData);
  // Moves the window to count bars from first (clamped), recomputes the indicators and lays out again. Virtual:
  // the arbitrage view places its spread window by its own rules.
  virtual bool SetShowRange(int iFirst, int iCount);
  void ShowLastBarInStrip();
  // The rows of the grid's side-panel layout (nothing for the one-row strip, which has no label cell): 26 for a
  // stock with turnover and circulating shares, 22 otherwise; the amount label reads 持仓量 for futures.
  void UpdateValueStripRows();

  // The marker file "ZLMM" in the working folder and the indicator "ZLMM" shown by the record.
  bool HasZlmmIndex(T_MerchNodeUserData* pData) const;

  // Enter in the main view: on a day chart with the cross cursor the frame shows the history trend of the bar
  // under it; on any other chart nothing. 1 when the frame was asked.
  int OnEnterKey();

  // ---- navigation (IoViewKLineNavigate.cpp) ----
  void ScrollLeft(int iBars);
  void ScrollRight(int iBars);
  int ScrollStep(int iBars) const;
  bool ShowMoreBars();
  bool ShowFewerBars();
  void PlaceAtNewestBar(int iCount);
  // The window of a zoom to iCount bars: centred on iCrossBar (an index of the final bars, -1 without the cross),
  // else kept at its first bar or placed at the newest bar.
  void PlaceZoomedWindow(int iCount, bool bCentreKeepsInside, int iCrossBar);
  // The index among the final bars of the bar under the active cross cursor; -1 without one.
  int CrossBarIndex() const;
  // After a zoom under the active cross: the cross stays on its bar (iFullIndex, an index of the final bars). The
  // new window is painted at once, so that the cross line, its time box, the titles and the value strip are put
  // at that bar's place in it.
  void KeepCrossOnBar(int iFullIndex);
  void MoveCross(int iDelta);
  // After a key moved the cross index: the bar goes to the value strip and the cross is drawn at it, or, when the
  // window moved, the chart is painted anew with the cross at the bar.
  void PlaceCrossByKey(bool bRepaint);
  // The bar under the cross cursor, false without an active cross.
  bool GetCrossKLine(CKLine& kline) const;

  // ---- value strip ----
  struct T_StripData
  {
    CKLine kline;
    float fPrevClose = 0.0f;
    CString StrDate;
    CString StrTime;
    int iDecimals = 2;
    float fCursorValue = 0.0f;  // the value under the cross (the close without a cross)
  };
  // The strip's cells: how many, their texts, and which take the rise and fall colours by their sign.
  virtual int ValueStripColumns() const { return 8; }
  virtual void ValueStripCellTexts(const T_StripData& data, CString* texts) const { ValueStripTexts(data, texts); }
  // The colour of a cell: rise and fall by the direction mark of the price cells, the text colour elsewhere.
  virtual COLORREF ValueStripCellColour(int iColumn, const CString& text, const T_StripData& data) const;
  void InitValueStrip(CGridCtrl* pGrid);
  void FillValueStrip(const T_StripData& data);
  // Moves the strip under the title line at its cells' size and gives the plot (and both value axes beside it) the
  // top margin that leaves the strip and the marks' gap above it, for the fonts and cells as they are now.
  void PlaceValueStrip();
  void PlaceNodeInfoGrid() override;
  // The chart base's handling, then the strip sized and placed anew in the new fonts, the plot's top with it.
  void OnIoViewFontChanged() override;
  // The eight cell texts of the strip for a bar against the previous close.
  static void ValueStripTexts(const T_StripData& data, CString texts[8]);

  // ---- axes (IoViewKLineAxes.cpp) ----
  // The bar width for a plot width and a bar count: whole pixels from 3 up (3.7 -> 3), fractions kept below 3.
  static float CalcBarWidth(int iPlotWidth, int iBars);
  // The label mode of the time axis: 1 minutes by the hour, 3 days, 4 months, 5 and 0 none after the first.
  static int TimeLabelMode(int iInterval, int iUserMinutes);
  // The X-axis nodes of the bars at times in iSlots columns of the plot (the gap takes the rest), and their
  // divisions in the label mode.
  // The bar slots of the time axis for iShown bars: N, or the shown bars when more.
  int XAxisSlots(int iShown) const;
  static void LayoutXAxis(const CRect& plot, int iSlots, const CArray<int64_t>& times, int iMode, COLORREF clrText,
                          CArray<CAxisNode, CAxisNode&>& nodes, CArray<CAxisDivide, CAxisDivide&>& divides);
  // The nodes alone: node k from the previous node's right edge + 1 to the plot's left + round((k + 1) u) - 1.
  // With bFreeSlots the slots beyond the times are nodes too, without a time.
  static void LayoutXAxisNodes(const CRect& plot, int iSlots, const CArray<int64_t>& times,
                               CArray<CAxisNode, CAxisNode&>& nodes, bool bFreeSlots = false);
  // The main axis's nodes that stand under a shown bar (the free slots after a short window's newest bar left out).
  int ShownAxisNodes() const;
  // A time label at a node's centre (level 1 long, 3 short).
  static void AddTimeDivide(const CAxisNode& node, int iLevel, const CString& StrText, COLORREF clrText,
                            CArray<CAxisDivide, CAxisDivide&>& divides);
  // The times of the main record's shown bars for the main region (true); another region gets a copy of the main
  // region's nodes and divisions (false), as does nothing without bars.
  bool MainXAxisTimes(CChartRegion* pRegion, CArray<CAxisNode, CAxisNode&>& nodes,
                      CArray<CAxisDivide, CAxisDivide&>& divides, CArray<int64_t>& times);
  // "2024/01/02(二)".
  static CString TimeAxisDateLabel(CGmtTime t);
  // The whole-number scale of three steps (37 -> 35, 34 -> 30); false for a zero step or a negative bound.
  static bool WholeNumberScale(float fLo, float fHi, CArray<float>& out);
  // Percentage divisions: up from the base to the top (then the top), down from one step below the base.
  static void PercentScale(float fLo, float fHi, float fBase, int n, CArray<float>& out);
  // Whether division i's label is left out: it sits at the last division's place while the last two lie at
  // least 1 and less than iLimit pixels apart.
  static bool LeaveOutAxisLabel(const CArray<int>& positions, int i, int iLimit);
  struct T_TimeLabel
  {
    int x = 0;
    int iWidth = 0;
    int iFormat = 0;
    int iLevel = 0;
  };
  // The labels that fit, by level, into the free spans of the band (indices into labels).
  static void FitTimeLabels(int iBandLeft, int iBandRight, const CArray<T_TimeLabel>& labels, CArray<int>& placed);
  // The base value of a curve's percentage or ratio axis; true without one on a plain axis.
  bool GetAxisBaseValue(CChartCurve* pCurve, float& fBase);
  // Gives the region's curves its common range; false when no curve has values. The range itself goes to pLo
  // and pHi when given.
  bool CalcRegionYRange(CChartRegion* pRegion, bool bMain, float* pLo = nullptr, float* pHi = nullptr);
  // Each indicator of a sub-chart gets the range of its own lines, after CalcRegionYRange gave the region's
  // (regionFound, regionLo, regionHi: what it answered).
  void CalcIndexYRanges(CChartRegion* pRegion, bool regionFound, float regionLo, float regionHi);
  float GetRawMax() const { return m_fRawMax; }
  float GetRawMin() const { return m_fRawMin; }

  // ---- trend signals and the next-bar check (IoViewKLineSignals.cpp) ----
  // The notice record of message 1466: 0 activation, 1 plot or transform changed, 3 K-line data rebuilt.
  struct T_ChouMaNotify
  {
    int iKind = 0;
    CIoViewKLine* pView = nullptr;
    float fPrice = 0.0f;  // kind 2: the price at the cursor
    int32_t iTime = 0;    // kind 2: the time of the bar under the cursor
  };
  struct T_SaneNodeTip
  {
    CRect rc;
    int iBar = -1;
  };
  bool PostChouMaNotify(int iKind, float fPrice = 0.0f, int32_t iTime = 0);
  // With each X-axis computation of the main region: kind 2 with the price and bar under the pointer when the
  // pointer is over this view's chart, else kind 4. Nothing while the cross cursor is shown (its own notices
  // tell the chip views where it is).
  void NotifyChouMaAtCursor();
  // Whether the desktop has this view on top at the pointer (screen, and client in the view's coordinates) over
  // the bar of time iBar: asked of the desktop, or the answer of the last asking (m_PointerWindow).
  bool PointerOverThisView(POINT screen, CPoint client, int64_t iBar);
  void OnChouMaNotify(T_ChouMaNotify* pNotify);
  int GetChouMaNotifyCount() const { return m_iChouMaNotices; }
  void SetDrawSaneIndex(bool bOn);
  bool IsDrawSaneIndex() const { return m_bDrawSaneIndex != 0; }
  // Brings the signal states up to date after a rebuild: c as CompareKLines gives it for the old and new bars.
  // True when the view is to be redrawn.
  bool UpdateSaneSignals(T_MerchNodeUserData* pData, int c);
  void ArmNextBarCheck();
  void ResetNextBarCheck();
  void RestartNextBarCheckFor(T_MerchNodeUserData* pData, bool bWasEmpty, CGmtTime oldLastTime);
  void OnNextBarTimer(UINT_PTR id);
  bool IsNextBarArmed() const { return m_bNextBarArmed != 0; }
  CGmtTime GetNextBarEnd() const { return m_TimeNextBarEnd; }
  const CArray<T_SaneIndexNode>& GetSaneNodes() const { return m_aSaneNodes; }
  // Tests: the states cut to their first count, as states that have not caught up with the bars are.
  void CutSaneNodesForTest(int count)
  {
    if (count >= 0 && count < m_aSaneNodes.GetSize()) m_aSaneNodes.SetSize(count);
  }
  struct T_SaneStatistics
  {
    int m_iTestedBars = 0;
    int m_iTrades = 0;
    int m_iWins = 0;
    int m_iLosses = 0;
    float m_fWinRate = 0.f;
    float m_fSumReturn = 0.f;
    float m_fSumProfit = 0.f;
  };
  const T_SaneStatistics& GetSaneStatistics() const { return m_SaneStatistics; }
  void RecalcSaneStatistics(const CArray<CKLine>& bars);
  const CArray<T_SaneNodeTip>& GetSaneTips() const { return m_aSaneTips; }
  bool GetSaneNode(int iIndex, T_SaneIndexNode& out) const;
  bool GetSaneText(CString& out, int iIndex) const;
  // The pen colour of a trend-signal line kind: 0 red, 1 blue, 2 green, 3 yellow.
  static COLORREF SaneLineColor(int iKind);

  // ---- placing and removing indicators (IoViewKLineIndex.cpp) ----
  static constexpr UINT KCmdAddSubRegion = 32782;
  static constexpr UINT KCmdDeleteSubRegion = 32783;
  static constexpr UINT KCmdDeleteCurrentIndex = 32784;
  static constexpr UINT KCmdClearIndexes = 32813;
  static constexpr uint32_t KFormulaMainChart = 0x100000;
  static constexpr uint32_t KFormulaSubChart = 0x200000;
  int PutIndexInMainRegion(const CString& StrName);
  int PutIndexInSubRegion(const CString& StrName, bool bAllowDuplicate, int iSubIndex);
  int PutIndexInRegion(const CString& StrName, CChartRegion* pRegion);
  int AddSubRegionWithDefault();
  // A new sub-chart carries the region title buttons ("×", "+", the indicator steps and "指") whose requests
  // OnKLineTitleButton answers; a variant without view title buttons answers its own requests and leaves them off.
  BOOL AddSubRegion(BOOL bRestoring, BOOL bShowMessage) override;
  void RemoveIndexByName(const CString& StrName);
  void ClearRegionIndexes(CChartRegion* pRegion, bool bWithTips, bool bAll);
  void ClearActiveRegionIndexes();
  int DeleteCurrentIndex();
  int DeleteSubRegion();
  void ClearColorKLine() { SetColorKLineFormula(nullptr); }
  void ClearTradingSystem() { SetTradingSystem(nullptr); }
  void ClearAllTips();
  // A sub-chart title button's request: -5 a new sub-chart, -6 the active sub-chart deleted.
  LRESULT OnKLineTitleButton(WPARAM wParam);
  int GetCurrentSubRegion() const { return m_iCurSubRegionIndex; }
  void SetCurrentSubRegion(int iIndex) { m_iCurSubRegionIndex = iIndex; }

  // ---- indicator menus and choice (IoViewKLineIndexMenu.cpp) ----
  static constexpr UINT KCmdAllIndexFirst = 34020;
  static constexpr UINT KCmdAllIndexLast = 34218;  // 34219 is the start date
  static constexpr UINT KCmdCommonIndexFirst = 34221;
  static constexpr int KMaxCommonIndexItems = 200;
  static constexpr UINT KCmdTrendFirst = 34422;
  static constexpr UINT KCmdTrendSignals = 34424;
  static constexpr UINT KCmdTrendLast = 34425;
  static constexpr UINT KCmdExpertBase = 34426;  // 34426 + system (1..5)
  static constexpr UINT KCmdExpertLast = 34500;
  static constexpr UINT KCmdOverlayIndex = 32816;
  static constexpr UINT KCmdChooseColorKLine = 35103;
  static constexpr UINT KCmdChooseTradingSystem = 35104;
  static constexpr UINT KCmdClearAllTips = 35105;
  // True for the commands of this section (the K-line menu offers them).
  static bool IsIndexChoiceCommand(UINT nID);
  // The kind the formulas' restriction is tested with: 1 an index, 2 any other merchandise, 0 none.
  virtual int FormulaMerchKind() const;
  // Item texts: the name and the description in 28 columns.
  static CString IndexMenuItemText(const CString& StrName, const CString& StrDesc);
  // Items 34020 + n from the library's system sub-groups, then the user's, one pop-up per sub-group; 1.
  int BuildAllIndexMenu(CMenu* pPopup);
  // At most 200 items 34221 + n from the names for the active region; -1 without main record or merchandise.
  int BuildCommonIndexMenu(CMenu* pPopup);
  // The same from the library's feature group, less the names shown in the main region.
  int BuildLibraryCommonIndexMenu(CMenu* pPopup);
  using CIoViewChart::GetRegionIndexNames;
  // The library's names fitting the region, the interval and the merchandise (with those shown there when asked),
  // the volume group moved to the end; iSplit: the first moved name, -1 when none.
  void GetRegionIndexNames(CChartRegion* pRegion, CStringArray& names, int& iSplit, bool bMergeShown);
  // Shows the formula where its flags put it; 0 when it cannot be shown.
  int ShowIndexByName(const CString& StrName, bool bClearFirst, bool bSwitchMerch, int iContext = 0);
  void ReplaceIndex(const CString& StrOld, const CString& StrNew, bool bClearFirst, bool bSwitchMerch, bool bSameType);
  // 32816: a formula chosen in the formula manager drawn in the active region beside its indicators; 1 when added.
  int AddOverlayIndex();
  // Ctrl+K / 35103 and Ctrl+E / 35104: the colour-K-line or trading-system formula chosen by the user.
  void ChooseColorKLine();
  void ChooseTradingSystem();
  // The names of the indicators shown (every record, each once), then the colour-K-line and trading formulas.
  void GetShownIndexNames(CStringArray& out) const;
  // After a merchandise change: formulas that do not fit the new merchandise give way to "MA" or "MACD".
  void ReplaceUnfitFormulas();
  // Fills the indicator and expert pop-ups of menu 149 (added when the menu lacks them).
  void FillKLineIndexPopups(CMenu* pPopup);
  // The five expert systems as items 34427..34431, the shown one checked.
  void BuildExpertMenu(CMenu* pPopup);
  BOOL OnIndexChoiceCommand(UINT nID);
  const CStringArray& GetAllIndexNames() const { return m_aAllIndexNames; }
  const CStringArray& GetCommonIndexNames() const { return m_aCommonIndexNames; }
  // The formula manager in its selection mode for 32816; tests answer through the hook.
  std::function<std::shared_ptr<CFormularContent>()> m_fnChooseOverlayFormula;

  // ---- tips on the bars (IoViewKLineMarks.cpp) ----
  static constexpr UINT KCmdVolumeAtPrice = 32788;
  void SetColorKLineFormula(std::shared_ptr<CFormularContent> pFormula);
  bool SetColorKLineByName(const CString& StrName);
  bool HasColorFormula() const;
  CString GetColorFormulaName() const;
  void SetTradingSystem(std::shared_ptr<CFormularContent> pFormula);
  // 1..5 one of the expert systems, 0 none. The system measures turnover against the merchandise's share
  // capital as its finance record gives it when the system is picked.
  void SetExpertTrade(int iKind);
  int GetExpertTradeKind() const;
  // The bar times the expert system marks (none without one).
  int GetExpertTradeSignals(CArray<uint32_t>& out) const;
  void SetVolumeAtPrice(bool bOn);
  bool IsVolumeAtPrice() const { return m_bVolumeAtPrice != 0; }
  // Colours the candles of bars first .. first + count - 1 by the colour-K-line formula.
  void ApplyColorFormula(T_MerchNodeUserData* pData, int iFirst, int iCount);
  // The volume-at-price rows (bottom row first) and how often they were computed.
  const std::vector<float>& GetVolumeAtPriceRows() const { return m_VolumeAtPrice.aRows; }
  int GetVolumeAtPriceRuns() const { return m_iVolumeAtPriceRuns; }

  // ---- tips and marks' questions (IoViewKLineTips.cpp) ----
  // The tip of the mark under the point: trend signal, ex-rights event, diary notes, information mines; false when
  // none.
  bool GetMarkTip(int x, int y, CString& text, CString& title);
  // The date line and a line per positive figure of an ex-rights event.
  static CString WeightTipText(const CWeightData& w);
  // The bar or indicator tip last made (for the tip window and tests).
  const CString& GetNodeTipText() const { return m_StrNodeTipText; }
  const CString& GetNodeTipTitle() const { return m_StrNodeTipTitle; }
  // "●" under the bars of the merchandise's diary notes (day interval only).
  void DrawNoteMarks(CDC* pDC);
  const std::map<int, CRect>& GetNoteMarks() const { return m_mapNoteMarks; }
  // A double click on a diary or mine mark opens the note pad (mode 1 or 0) at the mark's time; 1 when it did.
  int OnNodeDblClk(int x, int y, int iBar);
  // The note pad of the merchandise; tests answer through the hook.
  int ShowNotePad(int iMode, const CGmtTime& time);
  std::function<int(int, const CGmtTime&)> m_fnShowNotePad;
  std::vector<std::pair<int, CGmtTime>> m_aNotePadCalls;
  // Every K-line curve of the main region draws as the main curve does.
  void ShareMainCurveDrawerKind();

  // ---- overlays and marks (IoViewKLineOverlay.cpp) ----
  // Curve flags of an overlay: OHLC values, a K-line curve placed by id, title rebuilt, cross snap.
  static constexpr DWORD KOverlayCurveFlags = 0x11182;
  // The colour of an overlay added after iRecordsBefore records (the main one included).
  static COLORREF OverlayColor(int iRecordsBefore);
  // 1 when added; with bAsk the refusals are told and the percentage axis offered.
  int AddOverlayMerch(CMerch* pMerch, BOOL bAsk, BOOL bRequest);
  void RemoveOverlayMerch(CMerch* pMerch);
  void RemoveAllOverlayMerchs();
  void RequestOverlayKLine(CMerch* pMerch, BOOL bAtLeast500);
  bool AddCmpMerch(CMerch* pMerch, bool bPrompt, bool bAuto) override;
  void RemoveCmpMerch(CMerch* pMerch) override;
  void ClearCmpMerchs() override;
  const CMmiReqMerchKLine* GetLastOverlayRequest() const { return m_pLastOverlayRequest.get(); }
  void DrawWeightMarks(CDC* pDC);
  void DrawLandMineMarks(CDC* pDC);
  void OnVDataLandMineUpdate(CMerch* pMerch) override;
  // One rectangle per ex-rights record of the last draw (empty for a record without a mark).
  const CArray<CRect>& GetWeightMarkRects() const { return m_aWeightMarkRects; }
  struct T_MineMark
  {
    CString key;
    CRect rect;
  };
  const std::vector<T_MineMark>& GetMineMarks() const { return m_aMineMarks; }
  const std::multimap<CString, T_LandMineTitle>& GetMineCopy() const { return m_mapMines; }
  // The time of the mine whose mark holds the point; false when none, or its key is no valid time.
  bool FindMineMarkTime(int x, int y, CGmtTime& time) const;
  // Reads a mine key "%d-%d-%d %d:%d:%d": fields it lacks count as 0; false for fewer than three fields or a date
  // or time out of range.
  static bool ParseMineKey(const CString& key, CGmtTime& time);

  // ---- accessors ----
  int GetNodeNumber() const { return m_iNodeNumber; }
  void SetNodeNumber(int n) { m_iNodeNumber = n; }
  int GetMainInterval() const;
  void SetSizeFromWidth(bool b) { m_bSizeFromWidth = b; }
  int GetDrawType() const { return m_iDrawType; }
  // The user counts of periods 7 and 8.
  int GetUserMinutes() const { return m_iUserMinutes; }
  int GetUserDays() const { return m_iUserDays; }
  // Takes another K-line view's period (with its user minutes for period 7, its user days for period 8) when
  // it differs from this view's, and asks for the bars.
  void TakePeriodFrom(const CIoViewKLine& source);
  // Takes the trend switches, the expert system and the colour-K-line formula another view has set.
  void TakeTipsFrom(const CIoViewKLine& source);
  // The indicator names of the main region and of the first sub-chart, last added first.
  void GetMainAndFirstSubIndexNames(CStringArray& out) const;
  void SetDrawType(int iType);
  CChartCurve* GetKLineCurve() const { return m_pCurveKLine; }
  int GetRequestPasses() const { return m_iRequestPasses; }
  int GetKLineRequestCount() const { return m_iKLineRequests; }
  int GetMineRequestCount() const { return m_iMineRequests; }
  const CMmiReqMerchKLine* GetLastKLineRequest() const { return m_pLastKLineRequest.get(); }
  bool IsStripSetUp() const { return m_bStripSetUp; }

protected:
  T_MerchNodeUserData* MainData() const { return m_aMerchDatas.IsEmpty() ? nullptr : m_aMerchDatas[0]; }
  void ComputeIndexes(T_MerchNodeUserData* pData);
  void DrawGridLines(CDC* pDC, CChartRegion* pRegion);
  void DrawYAxisLabels(CDC* pDC, CChartRegion* pAxis, CChartRegion* pData, bool bSub);
  // The ticks and labels DrawYAxisLabels draws, in its order, measured on pDC in its font.
  void YAxisLabelPieces(CDC* pDC, CChartRegion* pAxis, CChartRegion* pData, bool bSub, CChartAxisPieces& pieces);
  // The heights the value axes' labels and rows take in the view's normal font, kept while that font stays: a label
  // measured once is not measured again at each paint.
  struct T_AxisLabelHeight
  {
    CString text;
    UINT nFormat = 0;
    int iWidth = 0;
    int iHeight = 0;
  };
  struct T_AxisMeasures
  {
    LOGFONT font{};
    bool bFont = false;
    int iRowHeight = 0;
    std::vector<T_AxisLabelHeight> labels;
    std::vector<std::pair<CString, int>> widths;  // of the time axis's labels
  };
  T_AxisMeasures m_AxisMeasures;
  // Makes the kept heights those of pDC's font now (the view's normal font, selected in it).
  void KeepAxisMeasuresFor(CDC* pDC);
  int AxisLabelHeight(CDC* pDC, const CString& text, UINT nFormat, int iWidth);
  int AxisLabelWidth(CDC* pDC, const CString& text);
  bool IsRightAxisRegion(CChartRegion* pRegion) const;
  bool HasOverlays() const;
  int AxisRowHeight(CDC* pDC, bool bMain);
  // The height of an axis label row: the sample text's height in the small font and 12 pixels.
  int AxisTextRowHeight(CDC* pDC, const CString& StrSample);
  void CalcMainYAxis(CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& divides);
  // The main chart's value divisions of one branch (0 plain, 1 percentage, 2 logarithmic) with D decimals and rows
  // of height R; with bViewScales the plain branch tries the user's clip and the chart base's scales first. False
  // when the main curve has no range (or no base for a percentage or logarithmic branch).
  bool BuildMainYDivides(int iBranch, int D, int R, bool bViewScales, CArray<CAxisDivide, CAxisDivide&>& divides);
  void CalcSubYAxis(CDC* pDC, CChartRegion* pSub, CArray<CAxisDivide, CAxisDivide&>& divides);
  // Value-axis label texts: a price fitted to the axis (6 characters here), the decimals of the sub-chart labels
  // (the main merchandise's) and a sub-chart label that is no volume.
  virtual CString AxisFitText(float fValue, int iDecimals);
  virtual int SubAxisDecimals();
  virtual CString SubAxisText(float fValue, int iDecimals);
  void NoticePlotChange();
  void DrawTrendSignals(CDC* pDC);
  void DrawTradeSystemMarks(CDC* pDC);
  void DrawExpertTradeMarks(CDC* pDC);
  bool MarkPreconditions() const;
  CRect LowerMarkRect(int iAxisNode) const;
  void RemoveOverlayRecord(int iIndex);
  void DrawVolumeAtPrice(CDC* pDC);
  bool CalcVolumeAtPrice();
  void ComputeTipFormulas(T_MerchNodeUserData* pData);
  bool MarkGeometry(int i, const CArray<CAxisNode, CAxisNode&>& axis, int& x, int& yLow, int& yHigh) const;
  bool MarksLagBehind();
  void LoadImages();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DrawTimeAxis(CDC* pDC, CChartRegion* pRegion);
  void DrawSubAxis(CDC* pDC, CChartRegion* pRegion);
  // The region's curves' value range over the shown nodes; false when none.
  static bool RegionValueRange(CChartRegion* pRegion, float& fMin, float& fMax);
  CChartRegion* DataRegionOf(CChartRegion* pRegion) const;

  int m_iDrawType = 1;
  int m_bForceRequest = 0;
  int m_bFullRecompute = 0;
  // An indicator of the visible window failed to compute: timer KTimerFormulaRefresh runs.
  int m_bFormulaRefresh = 0;
  int m_bSizeFromWidth = 0;
  int m_bStripSetUp = 0;
  // The strip's cells as FillValueStrip last sized them (texts, colours, formats, fonts, rows, columns and their
  // sizes): the same again needs no measuring.
  std::wstring m_StrStripFitted;
  int m_iRequestPasses = 0;
  int m_iKLineRequests = 0;
  int m_iMineRequests = 0;
  CChartCurve* m_pCurveKLine = nullptr;
  std::map<const T_MerchNodeUserData*, CGmtTime> m_mapMineTime;
  std::unique_ptr<CMmiReqMerchKLine> m_pLastKLineRequest;
  std::unique_ptr<CMmiReqMerchKLine> m_pLastOverlayRequest;
  CArray<CRect> m_aWeightMarkRects;
  std::vector<T_MineMark> m_aMineMarks;
  std::multimap<CString, T_LandMineTitle> m_mapMines;  // the view's copy of its merchandise's information mines
  CString m_StrColorFormula;
  CStringArray m_aAllIndexNames;
  CString m_StrNodeTipText;
  CString m_StrNodeTipTitle;
  std::map<int, CRect> m_mapNoteMarks;
  CStringArray m_aCommonIndexNames;
  LRESULT OnIndexMenuRequest(int iRequest);
  UINT TrackIndexPopup(CMenu* pPopup);

  // Trend signals and the next-bar check.
  std::unique_ptr<T_IndexOutArray> m_pSaneResult;
  std::shared_ptr<CFormulaRunState> m_pSaneRun;  // the trend-signal formula's kept run (made on first use)
  CArray<T_SaneIndexNode> m_aSaneNodes;
  CArray<T_SaneNodeTip> m_aSaneTips;
  std::vector<T_SaneNodeTip> m_aSaneTipRoom;  // DrawTrendSignals' room for them, and for their images
  std::vector<int> m_aSaneTipImages;
  // The back-test over the last bars, run after every change of the trend-signal states.
  T_SaneStatistics m_SaneStatistics;
  int m_bNextBarArmed = 0;
  CGmtTime m_TimeNextBarEnd{0};
  CArray<CMerch*> m_aNotifiedMerchs;
  int m_bRebuildPosted = 0;
  // The number of full bars for which a paint that found the trend-signal states lagging asked for a rebuild
  // (-1: none since the states were last cleared). The same bars do not ask twice: where the states cannot be
  // worked out (no trend-signal formula, too few bars) each rebuild would only bring the next paint.
  int m_iSaneRebuildBars = -1;
  // The tip images in the order 380, 381, 376, 377, 423, 422 and the expert-trade mark 518 (null when missing).
  std::unique_ptr<Gdiplus::Image> m_apTipImages[6];
  std::unique_ptr<Gdiplus::Image> m_pExpertImage;

  // Tips on the bars.
  std::shared_ptr<CFormularContent> m_pColorFormula;
  std::unique_ptr<T_IndexOutArray> m_pColorResult;
  std::shared_ptr<CFormularContent> m_pTradeFormula;
  std::unique_ptr<T_IndexOutArray> m_pTradeResult;
  std::unique_ptr<CExpertTrade> m_pExpertTrade;
  int m_bVolumeAtPrice = 0;
  int m_iVolumeAtPriceRuns = 0;
  // The histogram's rows and what they were computed for.
  struct T_VolumeAtPrice
  {
    bool bValid = false;
    int iFirst = -1;
    int iCount = 0;
    CRect rcPlot;
    float fLo = 0, fHi = 0, fLastVolume = 0, fLastHigh = 0, fLastLow = 0;
    float fLargest = 0;
    std::vector<float> aRows;
    bool SameKey(const T_VolumeAtPrice& o) const
    {
      return iFirst == o.iFirst && iCount == o.iCount && rcPlot == o.rcPlot && fLo == o.fLo && fHi == o.fHi &&
             fLastVolume == o.fLastVolume && fLastHigh == o.fLastHigh && fLastLow == o.fLastLow;
    }
  };
  T_VolumeAtPrice m_VolumeAtPrice;
  // The main record's adjusted native bars and the terms they were adjusted with.
  struct T_WeightCache
  {
    CArray<CKLine> aBars;  // adjusted
    CArray<CKLine> aRaw;   // the native bars they were adjusted from
    const CMerch* pMerch = nullptr;
    int iMode = -1;
    int iWeights = 0;
    uint32_t uiCrc = 0;
    CGmtTime TimeWeights{0};
    int iInterval = -1;
    // The record of the rebuild before, and whether it used the native bars themselves (the cache held none).
    const T_MerchNodeUserData* pData = nullptr;
    bool bNative = false;
  };
  T_WeightCache m_WeightCache;
  // The main record's combined period bars of the rebuild before: the combination, the first source bar of each
  // period bar and the last of them, so that a push combines again only the last period bars.
  struct T_CombineCache
  {
    const T_MerchNodeUserData* pData = nullptr;
    T_KLineCombination how;
    CArray<int> aStarts;
    CKLine last;
  };
  T_CombineCache m_CombineCache;
  int64_t m_iBarsCombined = 0;
  int64_t m_iBarsAdjusted = 0;
  int m_iChouMaNotices = 0;
  // What the chip views were last told by this view's notices: the cursor's bar and price (kind 2, the pointer's or
  // the cross's); the pointer's notice of the last paint (the bar under the pointer, covered or not, the kind, price
  // and bar told), until another notice of the cursor follows it; and the bars the last data notice (kinds 0, 3 and
  // 4 alike) stood for. A paint's pointer or cross notice that would tell the same again is not posted.
  struct T_ChouMaTold
  {
    bool bCursor = false;
    float fCursorPrice = 0.0f;
    int32_t iCursorTime = 0;
    bool bPointer = false;
    int64_t iBarUnder = 0;
    int iKind = 0;
    float fPrice = 0.0f;
    int32_t iTime = 0;
    bool bData = false;
    INT_PTR iBars = 0;
    CKLine first, last;
  };
  T_ChouMaTold m_ChouMaTold;
  // Which window the desktop had on top under the pointer when it was last asked: a repaint of pushed changes alone
  // takes the answer again while the pointer, the view's place on the screen and the bar under the pointer are
  // those it was asked for (any other paint asks anew).
  struct T_PointerWindow
  {
    bool bAsked = false;
    POINT screen = {0, 0};
    CPoint origin;
    int64_t iBar = 0;
    bool bOurs = false;
  };
  T_PointerWindow m_PointerWindow;
  // Axes: the main chart's raw value range, the plot and transform last seen, the fixed-step re-layout guard.
  float m_fRawMax = 0.0f;
  float m_fRawMin = 0.0f;
  CRect m_rcLastPlot;
  CPriceToAxisYObject m_LastTransform;
  int m_bYClipRelayout = 0;
  int m_iFitAskedWidth = 0;
  CChartAxisPieces m_YAxisPieces;  // DrawYAxisLabels' pieces, kept for their storage
  // What the main region's X axis was last laid out from, and how many layouts there have been: a paint whose
  // plot, bar times, gap and label mode are as before (a pushed price) keeps the nodes and divisions as they are,
  // and another region keeps its copy of them while no layout came after it was taken.
  struct T_XAxisBasis
  {
    CRect plot;
    int iSlots = 0;
    int iMode = -1;
    COLORREF clrText = 0;
    std::vector<int64_t> aTimes;
    INT_PTR iNodes = -1;    // what the layout left in the main region's arrays
    INT_PTR iDivides = -1;
  };
  T_XAxisBasis m_XAxisBasis;
  uint64_t m_iXAxisLayouts = 0;
  std::map<const CChartRegion*, uint64_t> m_XAxisCopies;

  // The start-date locate.
  UINT_PTR m_uLocateTimer = 0;
  int m_iLocateRetries = 0;
  int m_bLocateAwaiting = 0;
  int m_iLocateWaitTicks = 0;
  // Pointer modes.
  int m_bPointerModeA = 0;
  int m_bPointerModeB = 0;
  UINT m_uPointerCursor = 0;

  // The bars of the last interval statistics and the close before them.
  CArray<CKLine> m_aStatisticsKLines;
  float m_fStatisticsPrevClose = 0.0f;
  void ShowIntervalDialog();
  bool AskAxisValue(const wchar_t* titleKey, const wchar_t* title, const wchar_t* descKey, const wchar_t* desc,
                    const wchar_t* rangeKey, const wchar_t* range, float fBound, int bBoundIsMin, int& bUse,
                    float& fValue);
};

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

#include <map>
#include <memory>

#include "chart/ChartRegionViewParam.h"
#include "chart/Region.h"
#include "controls/toolbar/ChartBarView.h"
#include "ioview/IoViewChart.h"
#include "model/KLine.h"
#include "model/MerchKLineNode.h"
#include "model/MmiCommQuote.h"

class CChartDrawer;
class CMerch;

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
};

class CIoViewKLine : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify
{
  DECLARE_DYNCREATE(CIoViewKLine)

public:
  // Shown bars: the default, the bounds and the caps of the zooms.
  static constexpr int KDefaultNodeNumber = 200;
  static constexpr int KMinNodeNumber = 10;
  static constexpr int KMaxNodeNumber = 10000;
  static constexpr int KMerchChangeNodeCap = 450;
  static constexpr int KMaxZoomStep = 500;
  // The period commands of the K-line menu and the period bar: 32790 + period.
  static constexpr UINT KCmdIntervalFirst = 32790;
  static constexpr UINT KCmdIntervalLast = 32802;
  // Draw types 0..4 and the engine's drawer kinds.
  static int DrawTypeToDrawerKind(int iDrawType);

  CIoViewKLine();
  ~CIoViewKLine() override;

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
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void ForceRequestViewData() override;
  void RequestViewData() override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override;
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataForceUpdate() override;

  // ---- IChartViewHost ----
  void CalcLayoutRegions(BOOL bRecalcAxes) override;

  // ---- CIoViewChart ----
  void CreateRegions() override;
  void RestoreRegionIndexes() override;
  int GetTitleButtonCount() override { return 2; }
  const CIoViewTitleButtonInfo* GetTitleButton(int iIndex) override;
  void InitNodeInfoGrid(CGridCtrl* pGrid) override;
  void OnKeyHome() override {}
  void OnKeyEnd() override {}
  void OnKeyUpArrow() override { ShowFewerBars(); }
  void OnKeyDownArrow() override { ShowMoreBars(); }
  void OnKeyLeft() override { MoveCross(-1); }
  void OnKeyRight() override { MoveCross(1); }
  void OnKeyLeftAndCtrlOnce() override { ScrollLeft(1); }
  void OnKeyRightAndCtrlOnce() override { ScrollRight(1); }
  void OnKLineTimer() override;

  // ---- CChartRegionViewParam ----
  void OnNodesReleased(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes) override;
  void OnCurveHover(CChartRegion*, CChartCurve*, CNodeSequence*, CNodeData*, int, int, int) override {}
  void OnRegionRButtonDown(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence*, CNodeData*, int, int) override;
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
  void SwitchToNextInterval();
  static int NextIntervalInCycle(int iInterval);
  // The continuous contract of the current code's first three characters in the same market, then the period.
  void SwitchC0Interval(int iInterval);

  // ---- rebuild (IoViewKLineRefresh.cpp) ----
  // The native bars turned into bars of the period (adjusted first when weights are given and the mode asks).
  static bool BuildFinalBars(const CArray<CKLine>& native, int iInterval, int iUserMinutes, int iUserDays,
                             const CMerch* pMerch, int iWeightType, bool bAdjustVolume, CArray<CKLine>& out);
  // Where the window goes: at the end when it was there (or the old first bar is too near the end), else it keeps
  // its first bar. Returns false for no bars.
  static bool PlaceWindow(int iBars, int iNodeNumber, bool bAtEnd, int iOldFirstIndex, int& iFirst, int& iCount);
  int UpdateMainMerchKLine(T_MerchNodeUserData* pData, bool bForce);
  int SetInterval(T_MerchNodeUserData* pData, int iInterval);
  void SetIntervalAll(int iInterval);
  void SetUserCycle(int iKind, int iValue);
  int GetShownTimeRange(CGmtTime& first, CGmtTime& last) const;
  void SetMerchTitle(T_MerchNodeUserData* pData);
  void ClearMerchData(T_MerchNodeUserData* pData);
  // Moves the window to count bars from first (clamped), recomputes the indicators and lays out again.
  bool SetShowRange(int iFirst, int iCount);
  void ShowLastBarInStrip();

  // Enter in the main view: on a day chart with the cross cursor the frame shows the history trend of the bar
  // under it; on any other chart nothing. 1 when the frame was asked.
  int OnEnterKey();

  // ---- navigation (IoViewKLineNavigate.cpp) ----
  void ScrollLeft(int iBars);
  void ScrollRight(int iBars);
  void ShowMoreBars();
  void ShowFewerBars();
  void MoveCross(int iDelta);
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
  };
  void InitValueStrip(CGridCtrl* pGrid);
  void FillValueStrip(const T_StripData& data);
  // The eight cell texts of the strip for a bar against the previous close.
  static void ValueStripTexts(const T_StripData& data, CString texts[8]);

  // ---- axes (IoViewKLineAxes.cpp) ----
  // The bar width for a plot width and a bar count: whole pixels from 3 up (3.7 -> 3), fractions kept below 3.
  static float CalcBarWidth(int iPlotWidth, int iBars);
  // Y divisions between min and max for a plot: whole-number steps of 1, 2, 2.5, 5 x 10^k (at most iMaxCount).
  static void CalcNiceSteps(float fMin, float fMax, int iMaxCount, CArray<float>& out);

  // ---- chip views (IoViewKLineChouMa.cpp) ----
  // Posts notice kind (0 activated, 1 axes, 2 cursor with price and bar time, 3 bars, 4 cursor left) to
  // this view as message 1466; its handler passes it to NotifyChouMaViews and frees it.
  void PostChouMaNotify(int iKind, float fPrice = 0.0f, int32_t iTime = 0);
  LRESULT OnChouMaNotify(WPARAM wParam, LPARAM lParam);
  int GetChouMaNoticesPosted() const { return m_iChouMaPosted; }

  // ---- accessors ----
  int GetNodeNumber() const { return m_iNodeNumber; }
  void SetNodeNumber(int n) { m_iNodeNumber = n; }
  int GetMainInterval() const;
  void SetSizeFromWidth(bool b) { m_bSizeFromWidth = b; }
  int GetDrawType() const { return m_iDrawType; }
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
  void DrawGridAndPriceAxis(CDC* pDC, CChartRegion* pRegion);
  void DrawTimeAxis(CDC* pDC, CChartRegion* pRegion);
  void DrawSubAxis(CDC* pDC, CChartRegion* pRegion);
  // The region's curves' value range over the shown nodes; false when none.
  static bool RegionValueRange(CChartRegion* pRegion, float& fMin, float& fMax);
  CChartRegion* DataRegionOf(CChartRegion* pRegion) const;

  int m_iDrawType = 1;
  int m_bForceRequest = 0;
  int m_bFullRecompute = 0;
  int m_bSizeFromWidth = 0;
  int m_bStripSetUp = 0;
  int m_iRequestPasses = 0;
  int m_iKLineRequests = 0;
  int m_iMineRequests = 0;
  CChartCurve* m_pCurveKLine = nullptr;
  std::map<const T_MerchNodeUserData*, CGmtTime> m_mapMineTime;
  std::unique_ptr<CMmiReqMerchKLine> m_pLastKLineRequest;
  CString m_StrColorFormula;
  int m_iPickSubRegion = -1;
  int m_iChouMaPosted = 0;
};

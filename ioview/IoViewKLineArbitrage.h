#pragma once
// CIoViewKLineArbitrage "套利K线": the K-line chart of an arbitrage model (two legs, or three for a butterfly)
// drawn as one spread series: a line of the spread closes or averages, spread bars, or the legs A and B overlaid in
// percent of their first shown value. It is the K-line view with the main record's bars built from the legs
// (regions, axes, indicators, navigation and drawing stay the K-line view's code).
//
// Road of a model: the frame calls SetArbitrage; every instrument of the model gets a leg record and an attend
// entry and is asked for its K-lines (RequestLegsData); each leg's answer converts the leg's bars to the period
// (UpdateSubMerchKLine) and starts the one-shot timer 10086 (10 ms), whose tick builds the spread bars through the
// model's formula (UpdateArbitrageKLine), so several legs arriving at once rebuild once. The view does not follow
// the page's merchandise; the model manager's change notice brings a modified model.
//
// UI thread only.

#include <memory>
#include <vector>

#include "features/alarms/Arbitrage.h"
#include "features/alarms/ArbitrageManage.h"
#include "ioview/IoViewKLine.h"
#include "ioview/arbitrage/ArbitrageView.h"

class CIoViewKLineArbitrage : public CIoViewKLine, public CArbitrageNotify, public IArbitrageView
{
  DECLARE_DYNCREATE(CIoViewKLineArbitrage)

public:
  static constexpr UINT_PTR KTimerIdArbitrage = 10086;
  static constexpr UINT KArbitrageTimerMs = 10;
  static constexpr int KMaxArbNodeNumber = 5000;
  // Show types (XML "ArbShowType", menu commands 46789 + type).
  enum E_ArbShowType { EASTClose = 0, EASTAvg = 1, EASTKLine = 2, EASTLegs = 3, EASTCount = 4 };
  static constexpr UINT KCmdShowTypeFirst = 46789;

  // The record of one instrument of the model: its bars as delivered and converted to the period.
  struct T_LegRecord
  {
    CMerch* m_pMerch = nullptr;  // not owned
    CArray<CKLine> m_aNative;
    CArray<CKLine> m_aFinal;
  };

  CIoViewKLineArbitrage();
  ~CIoViewKLineArbitrage() override;

  // ---- the model ----
  // Shows a model: the leg records and attend entries, at most 450 bars, the bars the legs already hold, the
  // spread, and the requests. TRUE.
  BOOL SetArbitrage(const T_Arbitrage& model) override;
  // The model when it is complete (legs A and B, and C of a butterfly).
  BOOL GetArbitrage(T_Arbitrage& out) const override;
  const T_Arbitrage& GetModel() const { return m_Arbitrage; }
  // Every instrument of a complete model (legs and the instruments their formulas use); FALSE and empty else.
  static BOOL GetArbMerchs(const T_Arbitrage& model, CArray<CMerch*, CMerch*>& out);
  static CString GetArbShowTypeName(int iType);
  static CString GetArbTypeName(int iType);
  void SetArbShowType(int iType);
  int GetArbShowType() const { return m_iArbShowType; }
  // The node the last right-button menu was opened on.
  const CNodeData& GetPickedNode() const { return m_NodeCross; }

  // ---- legs and spread ----
  // The K-lines of every leg: C = max(300 M, (2 N - G) M) bars, N more for an instrument only a formula uses,
  // 300..10000; without full, counted back from the oldest bar held. Then a price request per leg.
  void RequestLegsData(BOOL bFull);
  // A leg's bars from its instrument's cache, ex-rights adjusted and converted to the period; the timer starts
  // when they changed. FALSE for no leg or an unmapped period.
  BOOL UpdateSubMerchKLine(T_LegRecord& leg, BOOL bForce);
  // The spread bars of the legs' final bars into the main record (cleared when the model is incomplete or the
  // build fails); TRUE when built.
  BOOL UpdateArbitrageKLine();
  T_LegRecord* GetLegMerchData(CMerch* pMerch);
  const std::vector<std::unique_ptr<T_LegRecord>>& GetLegs() const { return m_aLegs; }
  CNodeSequence* GetLegBNodes() const { return m_pNodesLegB; }
  CChartCurve* GetLegBCurve() const { return m_pCurveLegB; }
  int GetNodeNumber() const { return m_iNodeNumber; }
  void SetNodeNumber(int n) { m_iNodeNumber = n; }
  // The period after iInterval in F8's cycle, which leaves out 10 minutes.
  static int NextArbIntervalInCycle(int iInterval);
  // The request count of one leg (pure rule of RequestLegsData).
  static int LegRequestCount(int iNodeNumber, int iGap, int iMultiple, bool bFormulaOnly);

  // ---- CArbitrageNotify ----
  void OnArbitrageAdd(const T_Arbitrage*) override {}
  void OnArbitrageDel(const T_Arbitrage*) override {}
  void OnArbitrageModify(const T_Arbitrage* pOld, const T_Arbitrage* pNew) override;

  // ---- the K-line view's slots this view answers ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override;
  void OnVDataRealtimePriceUpdate(CMerch*) override {}
  void OnVDataPublicFileUpdate(CMerch*, int) override {}
  bool OnVDataAddCompareMerch(CMerch*) override { return true; }
  void ForceRequestViewData() override;
  void RequestViewData() override;
  // Leg A's instrument while the model has one, else the merchandise last handed over.
  CMerch* GetMerch() override;
  int UpdateMainMerchKLine(T_MerchNodeUserData* pData, bool bForce) override;
  void SwitchToNextInterval() override;
  void SetMerchTitle(T_MerchNodeUserData* pData) override;
  void OnIoViewColorChanged() override;
  int GetTitleButtonCount() override { return 0; }
  const CIoViewTitleButtonInfo* GetTitleButton(int) override { return nullptr; }
  BOOL FromXmlExtra(TiXmlElement* pElement) override;
  CString GetXmlExtraAttributes() override;
  CString GetDefaultXML() override;
  // The chart base's saved interval, node number and draw type from the spread record before writing.
  void OnBeforeToXml() override;
  CString ToXml() override;
  // N of a view read from a page: the saved node count; outside 10..5000 the default 200.
  static int NodeNumberFromSaved(int iSaved);
  static constexpr int KArbGapBars = 4;
  static constexpr int KArbDefaultNodeNumber = 200;

  // ---- menus, commands and keys ----
  // Menu 150 "KLine套利菜单" as a menu resource.
  static void RegisterArbMenu150();
  void OnRegionRButtonDown(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x,
                           int y) override;
  // The region menu: the axis pop-up on the left y-axis, menu 150 on the main region and the sub-charts, nothing
  // elsewhere. FALSE when no menu was shown.
  bool ShowArbRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, CNodeData* pNode, int x, int y);
  // Message 1339: 0 the period pop-up, 1 the common indicators, -5 a sub-chart added, -6 the current one removed.
  LRESULT OnArbViewCommand(WPARAM wParam);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Esc shows the arbitrage report of the model; the default route only when the frame cannot.
  BOOL CanEscBack() override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  bool IsOwnPageKeys() override { return true; }
  int FormulaMerchKind() const override { return 0; }

  // ---- the value strip: date, time, then value, open, close and average each after its label ----
  void InitNodeInfoGrid(CGridCtrl* pGrid) override;
  int ValueStripColumns() const override { return 10; }
  void ValueStripCellTexts(const T_StripData& data, CString* texts) const override;
  // The value cells in the rise or fall colour against the bar before; a spread's numbers keep their own sign.
  COLORREF ValueStripCellColour(int iColumn, const CString& text, const T_StripData& data) const override;

  // ---- tips: the spread bar's time, open, close and average, an indicator's time and value ----
  void OnCurveHover(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x, int y,
                    int nReserved) override;
  // The text of the tip over a curve's node (empty for no tip).
  CString ArbNodeTipText(const CChartCurve* pCurve, const CNodeSequence* pNodes, const CNodeData& node) const;
  // No point tips (marks) in this view.
  BOOL GetTipText(int, int, CString&, CString&) override { return FALSE; }

  // ---- the main chart's value axis ----
  // Every curve of the main chart in the axis type's mode over one range; in the two-legs show type a plain axis
  // draws the curves in percent of their own first shown open, so both legs start together.
  void CalcLayoutRegions(BOOL bMainOnly) override;
  // The main chart's divisions by the axis type alone (a plain axis labels leg A's values even while the curves
  // are drawn in percent) with the model's decimals; the sub-charts' as the K-line view's.
  void OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& divides) override;
  // Axis labels in the model's decimals, fitted to the axis width less one character (main and sub-charts).
  CString AxisFitText(float fValue, int iDecimals) override;
  int SubAxisDecimals() override { return std::max(0, m_Arbitrage.m_iSaveDec); }
  CString SubAxisText(float fValue, int iDecimals) override { return AxisFitText(fValue, iDecimals); }
  // The mode every main-chart curve is drawn in: the axis type, percentage for two legs on a plain axis.
  static int ArbCurveAxisMode(int iAxisType, bool bHasBase, int iShowType);
  // The base of a main-chart curve: the open of its first valid node, for a logarithmic axis the close of the
  // second-last valid node (the open of the last without one). False without valid nodes.
  static bool ArbAxisBase(const CChartCurve* pCurve, int iAxisType, float& fBase);

  // ---- the time axis, the cross time and the curve value texts ----
  // What the time axis labels after the first bar: 1 day changes, 2 month changes, 3 year changes alone, 0
  // nothing (yearly bars), -1 no axis (an unmapped period).
  static int ArbTimeLabelKind(int iInterval);
  // The divisions over the nodes of bars at times: the first bar and each new year long, day or month changes
  // short.
  static void ArbTimeLabels(const CArray<CAxisNode, CAxisNode&>& nodes, int iKind, COLORREF clrText,
                            CArray<CAxisDivide, CAxisDivide&>& divides);
  // The shown bars and the right gap (4 at the newest bar, else 0) share the plot; other regions copy the main's.
  void OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& nodes,
                   CArray<CAxisDivide, CAxisDivide&>& divides) override;
  // The cross's time: "03/02 10:30" for minute periods, "2026/03/02(一)" else; empty without a spread.
  CString GetNodeTimeText(const CNodeData& node) override;
  static CString ArbCrossTimeText(CGmtTime t, int iInterval);
  // ":" and the close under the cursor (or the last) with the model's decimals behind a main-chart curve title.
  BOOL GetCurveValueText(CChartCurve* pCurve, int x, int y, BOOL bAtLast, CString& text) override;

  // ---- chart-engine callbacks ----
  // A sub-chart is made current only by the right button, not by a press.
  void OnRegionLButtonDown(CChartRegion*, int, int, int) override {}
  // An indicator curve taken out of its region (the Delete key) is removed; dropped on another region, it stays.
  void OnCurveDropped(CChartRegion* pSource, CChartCurve* pCurve, CChartRegion* pTarget) override;

  // ---- indicators ----
  // A sub-chart with MACD, else KDJ, else the first sub-chart formula not shown elsewhere.
  int AddSubChart();
  void RestoreRegionIndexes() override;
  // Home and End (Ctrl up, no cross): the current sub-chart shows the sub-chart formula before or after its own,
  // over every formula kind, wrapping at both ends; the first when it shows none.
  void CycleRegionIndex(BOOL bPrevious) override;
  // The name a cycle moves to from current in names (the first when current is not among them; empty for none).
  static CString NextCycledIndex(const CStringArray& names, const CString& current, bool bPrevious);
  const T_PendingIndex& GetPendingIndex() const { return m_PendingIndex; }

  // ---- periods and navigation ----
  // The period of the spread record and every leg, the legs emptied, N from the main view's width; FALSE when
  // the period does not map.
  bool SetArbInterval(int iInterval);
  void SetUserCycle(int iKind, int iValue) override;
  // N for a main view of the given width: width / 15 within 10..5000.
  static int NodeNumberForWidth(int iWidth);
  // The zoom rules: the bars shown after a zoom in, N after a zoom out (N itself when nothing changes).
  static int ZoomInCount(int iShown);
  static int ZoomOutCount(int iNodeNumber);
  // The window a zoom leaves (S, K) over iSize spread bars; FALSE when nothing is shown.
  static bool ArbAtEndWindow(int iSize, int iNodeNumber, int iGap, int& iFirst, int& iCount);
  // The window of a rebuilt spread: at the newest bar N - 4 bars (the right gap's four free slots fill the plot to
  // N), else the old window kept from its first bar (iOldFirst, its index among the new bars, -1 when gone) with
  // its count; a window that no longer fits goes to the newest bar. FALSE without bars.
  static bool PlaceSpreadWindow(int iSize, int iNodeNumber, bool bAtEnd, int iOldFirst, int iOldCount, int& iFirst,
                                int& iCount);
  // The right gap G: 4 free slots while the window reaches the newest bar (or there is none), else 0.
  int RightGap() const;
  // Every move of the window (scrolls, a time range, a stretch) keeps to the spread's window rules.
  bool SetShowRange(int iFirst, int iCount) override;
  void ZoomIn() override { ArbZoomIn(); }
  void ZoomOut() override { ArbZoomOut(); }
  void OnKeyUpArrow() override { ArbZoomIn(); }
  void OnKeyDownArrow() override { ArbZoomOut(); }
  void MoveLeft() override { ScrollLeft(1); }
  void MoveRight() override { ScrollRight(1); }
  bool ArbZoomIn();
  bool ArbZoomOut();
  // A drag over the bars [iStart, iEnd] (indices of the spread bars) shows just that stretch.
  bool ArbZoomToRange(int iStart, int iEnd);
  void ZoomToRange(int nFirst, int nEnd) override { ArbZoomToRange(nFirst, nEnd); }

private:
  // The main record on a placeholder instrument that no leg uses (made when missing and the regions exist).
  T_MerchNodeUserData* SpreadRecord();
  void ClearSpread();
  void ApplyShowType();
  void StartSpreadTimer();
  bool IsLegOfModel(const CMerch* pMerch) const;

  T_Arbitrage m_Arbitrage;
  int m_iArbShowType = EASTClose;
  std::vector<std::unique_ptr<T_LegRecord>> m_aLegs;
  CNodeSequence* m_pNodesLegB = nullptr;  // owned by the view parameter
  CChartCurve* m_pCurveLegB = nullptr;    // owned by the main region
  CArbitrageNotifyRegistration m_Registration;
  bool m_bRestored = false;  // read from a page
  // Indicators of a restored view that wait for the first model (names and region numbers).
  CStringArray m_aWaitingIndexNames;
  CArray<long, long> m_aWaitingIndexRegions;

  void OnArbIntervalCommand(UINT nID);
  void PutListedIndex(const CStringArray& names, INT_PTR iIndex, CChartRegion* pRegion);
  bool ArbCommand(UINT nID);
  void TrackArbPopup(CMenu* pPopup, bool bToView);
  void PlaceDefaultIndex();
  void PlaceWaitingIndexes();
  bool ApplyArbWindow(int iFirst, int iCount, bool bWasAtEnd);
  // Shows exactly bars [iFirst, iFirst + iCount) of the spread: indicators, shown nodes, layout and redraw.
  bool ShowSpreadWindow(T_MerchNodeUserData* pSpread, int iFirst, int iCount);
  bool IsSpreadAtEnd() const;
};

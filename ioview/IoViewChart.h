#pragma once
// CIoViewChart: the base of every chart view (time-sharing, tick, K-line and arbitrage charts). A business view
// that owns a region tree of the chart engine, one data record per merchandise shown (the main one first, then
// the overlays), the indicators computed into those records, the floating node-info grid that follows the cross
// cursor, the saved layout read from the page and the timers that batch redraws.
//
// The base draws nothing of its own: a derived view adds CChartRegionViewParam and CRegionDrawNotify as further
// bases, points m_pViewParam and m_pDrawNotify at them in its constructor, builds its regions in CreateRegions
// and answers the engine's questions. Data never paint directly: a view rebuilds its nodes, sets the tree's
// redraw flags and starts one of the one-shot timers (102 after 3 ms, 101 100 ms after a resize), so a burst of
// notices makes one paint.
//
// Life: constructor, window creation (face, tip window, node-info grid, CreateRegions, key limiter), FromXml for
// a view restored from a page, the first non-empty WM_SIZE (SplitRegions, RestoreRegionIndexes), data and paints,
// WM_DESTROY (records and region tree deleted).
//
// Runs on the UI thread; window timers only, no locks.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "chart/ChartViewHost.h"
#include "chart/NodeData.h"
#include "controls/XTipWnd.h"
#include "controls/toolbar/ChartBarView.h"
#include "controls/grid/GridCtrlCB.h"
#include "controls/grid/GridCtrlSys.h"
#include "features/userdata/KLineBParam.h"
#include "ioview/IoViewBase.h"
#include "ioview/MerchNodeUserData.h"
#include "ioview/UpdateShowDataChangeGuard.h"
#include "model/GmtTime.h"

class CChartCurve;
class CChartRegion;
class CChartRegionViewParam;
class CFormularContent;
class CNewMenu;
class CIndexParamData;
struct T_SelfDrawData;
class CNodeSequence;
class CRegionDrawNotify;
class CSelfDrawCurve;
struct T_IndexParam;

// One sub-chart: the region and its left and right Y-axis regions.
struct T_SubRegionParam
{
  CChartRegion* m_pSubRegionMain = nullptr;
  CChartRegion* m_pSubRegionYLeft = nullptr;
  CChartRegion* m_pSubRegionYRight = nullptr;
};

// Static description of a view-title button.
struct CIoViewTitleButtonInfo
{
  int m_iId = 0;
  CString m_StrCaption;
  CString m_StrTip;
  int m_iReserved[3] = {0, 0, 0};
};

// An indicator a derived view puts into a region once a merchandise is shown.
struct T_PendingIndex
{
  CString m_StrText;
  CString m_StrIndexName;
  CChartRegion* m_pRegion = nullptr;
  int m_iRegionNumber = -1;
  CString m_StrExtra;
};

// Window timers and messages of the chart views.
enum : UINT_PTR
{
  KTimerIdChartResize = 101,        // 100 ms after a resize, waits while the left button is held
  KTimerIdChartRedraw = 102,        // 3 ms, one shot: the deferred redraw
  KTimerIdChartRepaint = 103,       // one shot, started by the derived views
  KTimerIdChartLeaveCheck = 505,    // 200 ms while the mouse rests over the node-info grid
  KTimerIdChartCmpUpdate = 45535,   // one shot: the waiting overlays' K-line updates
  KTimerIdChartAutoCmp = 45536,     // 10 ms, one shot: the automatic overlay of the market index
  KTimerIdKLineStep = 489667,       // the K-line view's own timer
};
constexpr UINT KChartResizeMs = 100;
constexpr UINT KChartRedrawMs = 3;
constexpr UINT KChartLeaveCheckMs = 200;
constexpr UINT KChartAutoCmpMs = 10;
constexpr UINT KMsgChartRedoKLineUpdate = 1356;
constexpr UINT KMsgChartFitAxisSizes = 1357;
constexpr UINT KMsgChartSelfDrawColor = 1287;
constexpr UINT KNodeInfoGridId = 20219;
constexpr UINT KCmdUserBlockFirst = 32870;  // .. 32879: add the merchandise to a user block of the name list
constexpr UINT KCmdUserBlockLast = 32879;
// Commands of a user line's menu and "删除全部".
constexpr UINT KCmdSelfDrawColor = 33491;
constexpr UINT KCmdSelfDrawCoords = 33492;
constexpr UINT KCmdSelfDrawDelete = 33493;
constexpr UINT KCmdSelfDrawLast = 33494;
constexpr UINT KCmdSelfDrawDeleteAll = 33523;
// The most sub-charts a chart view keeps.
constexpr int KMaxSubRegions = 6;

class CIoViewChart : public CIoViewBase,
                     public CGridCtrlCB,
                     public CUpdateShowDataChangeListener,
                     public IChartViewHost,
                     public IChartBarView
{
public:
  // The tip window of bars, curves and marks.
  CXTipWnd& GetTipWnd() { return m_TipWnd; }

  // ---- IChartBarView: what the K-line tool bars do to any chart view; the K-line and tick views answer
  // the period, zoom and moves themselves ----
  int GetPeriodIndex() const override { return 13; }
  void ShowContinuousContract(int periodIndex) override {}
  BOOL IsGridLines() const override { return m_bGridLine; }
  void SetGridLines(BOOL bShow) override;
  BOOL IsActiveCross() const override;
  void SetActiveCross(BOOL bActive) override;
  void ZoomIn() override {}
  void ZoomOut() override {}
  void MoveLeft() override {}
  void MoveRight() override {}

  // Redraw flags of the whole region tree: axes, background, curves.
  static constexpr DWORD KRedrawAll = 0x70000000;

  // Chart kinds (m_iChartType).
  enum
  {
    KTrend = 0,
    KKLine = 1,
    KTick = 2,
    KExpTrend = 3,
    KKLineArbitrage = 4,
    KTrendArbitrage = 5,
  };
  // Region flags of m_iRegionFlags.
  enum
  {
    KRegionsCreated = 0x1,
    KRegionsLaidOut = 0x2,
    KLayoutDone = 0x8,
    KKLinePending = 0x10,
    KTickPending = 0x20,
  };

  CIoViewChart();
  ~CIoViewChart() override;

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnRButtonDown(UINT nFlags, CPoint point) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnRButtonUp(UINT nFlags, CPoint point) override;
  void OnRButtonDblClk(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  // A wheel notch away from the user acts as the Up key (fewer, wider bars), towards the user as Down (more bars),
  // each held back as the wheel's pseudo-key (-1, -2) is; a chart inside another view leaves the wheel to it.
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  // The key operation: FALSE when the view is not its container's active view or the limiter rejects the key.
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // ---- CIoViewBase operations ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  BOOL IsEnableRightMenu(MSG* pMsg) override;
  void ForceRequestViewData() override {}
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch* pMerch) override;
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override;
  void OnVDataClearCompareMerchs() override;
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;
  void OnVDataGridHeaderChanged(int iReportType) override {}
  void OnVDataMarketInfoUpdate(int iMarketId) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override {}
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override {}
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override {}
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override {}
  void OnVDataReportSortUpdate(int iMarketId, int iSortType, int iDesc, int iStart, int iKeyCount,
                               const CArray<CMerch*, CMerch*>& aMerchs) override {}
  void OnVDataConfigReloaded() override {}

  // ---- CGridCtrlCB: the node-info grid ----
  void OnFixedRowClick(CCellID& cell) override {}
  void OnFixedColumnClick(CCellID& cell) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMove(int x, int y) override;
  int OnEndEdit(int row, int col, CString oldText, CString newText) override { return 0; }

  // ---- CUpdateShowDataChangeListener ----
  void OnShowDataTimeRangeChanged(T_MerchNodeUserData* pData) override {}

  // ---- IChartViewHost: what the engine reads of the view ----
  int GetChartKind() const override { return m_iChartType; }
  CChartRegion* GetMainRegion() const override { return m_pRegionMain; }
  CChartRegion* GetPriceMarkerRegion() const override { return m_pRegionMain; }
  CChartCurve* GetHotCurve() const override { return m_pCurvePick; }
  void SetHotCurve(CChartCurve* pCurve) override { m_pCurvePick = pCurve; }
  int GetSubChartCount() const override { return (int)m_aSubRegions.GetSize(); }
  CChartRegion* GetSubChartRegion(int nIndex) const override;
  int GetDataSetCount() const override { return (int)m_aMerchDatas.GetSize(); }
  CNodeSequence* GetDataSetNodes(int nIndex) const override;
  // The K-line period of a record (the main one is 0), with its user minutes and days.
  BOOL GetDataSetInterval(int nIndex, int& nInterval, int& nUserMinutes, int& nUserDays) const override;
  BOOL GetDataSetIntervalText(int nIndex, CString& text) const override;
  BOOL GetIndexLineText(void* pOwnerRecord, const CChartRegion* pRegion, const CChartCurve* pCurve,
                        CString& text) const override;
  int IsPriceRising() const override { return 0; }
  int IsCrossReportSuppressed() const override { return 0; }
  void OnChartRegionRemoved(CChartRegion* pRegion) override;
  COLORREF GetIoViewColor(int nKey) const override { return CIoViewBase::GetIoViewColor(nKey); }
  CFont* GetIoViewFontObject(int nIndex) override { return CIoViewBase::GetIoViewFontObject(nIndex); }
  const LOGFONT* GetIoViewFont(int nIndex) const override { return CIoViewBase::GetIoViewFont(nIndex); }
  // Within one paint the view's standing does not change: the regions asking take the paint's first answer.
  BOOL IsActiveIoView() const override;
  CMerch* GetCurrentMerch() const override { return m_pMerchXml; }
  void GetShowRange(int& nFirst, int& nEnd) const override;
  void SetPickedRegion(CChartRegion* pRegion) override { m_pRegionPick = pRegion; }
  void CalcLayoutRegions(BOOL bRecalcAxes) override {}
  CChartRegion* GetTimeAxisRegion() const override { return m_pRegionXAxis; }

  // ================= the chart views' own operations, in slot order =================
  virtual BOOL FromXmlExtra(TiXmlElement* pElement) { return TRUE; }
  virtual CString GetXmlExtraAttributes() { return CString(); }
  virtual CString GetXmlExtraElements() { return CString(); }
  // (CalcLayoutRegions: IChartViewHost above.)
  virtual void DrawChart();
  virtual void CreateRegions() { m_iRegionFlags |= KRegionsCreated; }
  virtual BOOL SplitRegions();
  virtual BOOL AddSubRegion(BOOL bRestoring, BOOL bShowMessage);
  virtual BOOL DelSubRegion(CChartRegion* pRegion, BOOL bUsePicked);
  virtual T_IndexParam* AddIndexToRegion(CChartRegion* pRegion, const CString& StrName);
  // A new indicator of that name in the region, computed over the shown window (null: no such formula). An overlay
  // is not the region's own indicator: its lines get a scale of their own and none becomes the region's main curve.
  T_IndexParam* CreateRegionIndex(CChartRegion* pRegion, const CString& StrName, bool bOverlay);
  virtual void UpdateAxisLayout(BOOL bRedraw);
  virtual void RestoreRegionIndexes();
  virtual void OnFromXmlDone() {}
  virtual void OnBeforeToXml() {}
  virtual void SetCurveTitle(T_MerchNodeUserData* pData) {}
  virtual void InitNodeInfoGrid(CGridCtrl* pGrid) {}
  virtual void SetNodeInfoGridPrice(CGridCtrl* pGrid, float fValue, int iDecimals) {}
  virtual void UpdateNodeInfoGrid(CGridCtrl* pGrid, const CNodeData& node) {}
  virtual void SetChartRect(CRect* pRect) {}
  virtual void ShowLastNodeInfo() {}
  // The formula's reference lines, dotted blue across the region at the values its main curve can place.
  virtual void DrawIndexExtra(CDC* pDC, CChartRegion* pRegion, CFormularContent* pFormula);
  virtual void DrawMainRegionExtra(CDC* pDC) {}
  virtual void OnKeyHome() {}
  virtual void OnKeyEnd() {}
  virtual void OnKeyUpArrow() {}
  virtual void OnKeyDownArrow() {}
  virtual void OnKeyLeft() {}
  virtual void OnKeyRight() {}
  virtual void OnKeyLeftAndCtrl(int iRepeat) { OnKeyLeftAndCtrlOnce(); }
  virtual void OnKeyLeftAndCtrlOnce() {}
  virtual void OnKeyRightAndCtrl(int iRepeat) { OnKeyRightAndCtrlOnce(); }
  virtual void OnKeyRightAndCtrlOnce() {}
  virtual void OnKeySpace();
  virtual int GetTitleButtonCount() { return 0; }
  virtual const CIoViewTitleButtonInfo* GetTitleButton(int iIndex) { return nullptr; }
  virtual BOOL GetNodeTimeText(CString& StrText, const CString& StrNodeText)
  {
    StrText = StrNodeText;
    return TRUE;
  }
  virtual void OnSelectNodeRange(int iFirst, int iLast) {}
  virtual void OnIntervalStatistic(int iFirst, int iLast) {}
  virtual int GetAxisTextMaxChars(int iReduce) { return 7 - iReduce > 0 ? 7 - iReduce : 0; }
  virtual bool AddCmpMerch(CMerch* pMerch, bool bPrompt, bool bAuto) { return false; }
  virtual void RemoveCmpMerch(CMerch* pMerch) {}
  virtual void ClearCmpMerchs() {}
  virtual void ClearLocalData(bool bAll) {}
  virtual void SetShowRangeByTime(CGmtTime from, CGmtTime to) {}
  virtual CChartCurve* FindMainCurve(CChartRegion* pRegion) { return nullptr; }

  // The K-line view's timer step (timer 489667 reaches it in K-line charts only).
  virtual void OnKLineTimer() {}
  // Timer 45535: the waiting overlays' K-line updates.
  virtual void OnPendingCmpMerchsTimer() { FlushPendingCmpMerchs(TRUE); }

  // ---- overlays ----
  // The automatic overlay of the market index; FALSE only when the user declined to switch it off.
  BOOL SetAutoCmpExp(BOOL bOn, BOOL bAsk);
  BOOL IsAutoCmpExp() const { return m_bAutoCmpExp; }
  // Every overlay waits for a refresh 50 ms later (timer 45535); two changes within that time refresh once.
  void ScheduleCmpMerchRefresh();
  void RefreshCmpMerchs(BOOL bRedraw);
  void FlushPendingCmpMerchs(BOOL bRedraw);
  int RemovePendingCmpMerch(CMerch* pMerch);
  // Fits the right axes to their widest text plus 3 and the X axis to its text height (message 1357, font
  // changes); FitAxisSizesTo is the step after the measuring; TRUE when a size changed.
  virtual void FitAxisSizes();
  BOOL FitAxisSizesTo(int iWidth, int iXAxisHeight, BOOL bRedraw);
  // The main region's top margin: the title line, then the value strip when it is shown (bStrip) and 2 pixels.
  virtual int GetMainTopMargin(int iTitleHeight, BOOL bStrip);

  // ---- indicators ----
  // The first indicator of that name in any record (exact comparison), null when none.
  T_IndexParam* FindIndexByName(const CString& StrName) const;
  // The indicator one of whose lines the curve draws, null when none.
  T_IndexParam* GetIndexOfCurve(const CChartCurve* pCurve) const;
  // For each output line, the first curve that draws it.
  void GetIndexCurves(T_IndexParam* pIndex, CArray<CChartCurve*, CChartCurve*>& curves) const;
  // Removes the indicator from its record and deletes it (its curves are the caller's); false when no record
  // holds it.
  bool DeleteIndexParam(T_IndexParam* pIndex);
  // An indicator's curve takes the whole indicator with it (a sub-chart's next indicator becomes its main one);
  // an overlay's curve removes the overlay; the main region's main curve is refused.
  bool DeleteCurve(CChartCurve* pCurve);
  // Deletes the region's curves as DeleteCurve allows, walking a snapshot so a refused curve ends the walk.
  void DeleteRegionCurves(CChartRegion* pRegion);
  bool DeleteCmpMerchCurve(CChartCurve* pCurve);
  void MoveIndexToRegion(CChartCurve* pCurve, CChartRegion* pTarget);
  // The title button -6 (删除当前副图): the picked sub-chart goes with its indicators; a pick on any other region
  // (the main region after a right click there) changes nothing.
  void DeletePickedSubRegion();
  // The reactions to the formula-change notice: parameters changed, formula edited, formula deleted.
  void RecomputeIndexByName(const CString& StrName);
  void ReloadIndexFormula(const CString& StrName);
  void DeleteIndexByName(const CString& StrName);
  void OnVDataFormulaChanged(int iKind, const CString& StrName) override;
  // The region menu's parameter command for the picked indicator; 0.
  int ModifyIndexParams();
  // The formula editor on the picked indicator's library entry; on OK the library is saved and the change
  // broadcast (2 edited text, 1 edited parameters); 0.
  int EditIndexFormula();
  // The picked indicator's help text in a message box; 0.
  int ShowIndexHelp();
  // A translated format is used only when its conversions are those of the built-in text, so a language file
  // cannot make a format read arguments it was not given.
  static CString PickLanguageFormat(const CString& StrTranslated, const CString& StrBuiltIn);
  static CString LanguageFormat(const wchar_t* key, const wchar_t* builtIn);
  // The parameter dialog on a formula copy; TRUE for OK. Tests put an answer in m_fnEditParams.
  virtual BOOL EditFormulaParams(CFormularContent* pFormula);
  std::function<BOOL(CFormularContent*)> m_fnEditParams;
  // The axis-value text of the view's merchandise decimals (fit: shortened to GetAxisTextMaxChars(0)).
  CString ValueToText(float fValue, bool bZeroAsDash, bool bFit);
  // DrawIndexExtra for every indicator drawn in the region.
  void DrawIndexExtraForRegion(CDC* pDC, CChartRegion* pRegion);
  // IChartViewHost: the indicator of a curve and its curves, for the engine.
  void* GetCurveIndex(const CChartCurve* pCurve) const override;
  void GetIndexCurves(void* pIndex, CArray<CChartCurve*, CChartCurve*>& curves) const override;

  // ---- services ----
  void DrawCornerFrames(CDC* pDC);
  // Dotted vertical lines (every third pixel, 0x00FFFF) at the two marked node times.
  void DrawRangeMarks(CDC* pDC, CChartRegion* pRegion);
  // The x of a marked time in a region, -1 when it is not one of its shown nodes.
  int RangeMarkX(CChartRegion* pRegion, CGmtTime t) const;
  void SetRangeStart(CGmtTime t);
  void SetRangeEnd(CGmtTime t);
  void ClearRangeMarks();
  // The region key of the chart views ("null" when it cannot be built).
  CString GetRegionKeyText(CChartRegion* pRegion) const;
  void SetAxisYType(int iType);
  void SetEnableRightY(BOOL bEnable);
  void SetGridLine(int bGridLine);
  // The setting "ShowVolBuySellColor" of section "IoViewTrend"; a change is sent to every window of the main
  // frame as message 1356.
  BOOL IsShowVolBuySellColor() const override;
  static void SetShowVolBuySellColor(BOOL bShow);
  void RefreshAtCursor();
  // The cross after a key moved it to node nIndex of the main curve: the titles of every region follow the node,
  // the main region draws its cross in keyboard mode (snapped to the close, the pointer moved there) and every
  // sub-region its line at the same x, over the chart buffer, and the whole picture is shown.
  void ShowKeyboardCross(int nIndex);
  // Every region's cross goes off as the engine switches it off (the view hears of it), and the titles show the
  // last node again.
  void SwitchCrossOff();
  void HideTips() { HideRegionTips(); }
  // Before one of the view's menus opens: the tips go, and the resting mouse brings none up over the menu (the
  // next move over the chart starts the hover again).
  void BeforeMenu();
  void GetRegionIndexNames(CChartRegion* pRegion, CStringArray& out) const;
  static BOOL ContainsName(const CString& StrName, const CStringArray& list);
  static void RemoveNames(CStringArray& list, const CStringArray& exclude);
  // The names of the volume group move to the end; *pSplit: where they start, -1 when none moved.
  static void MoveVolumeIndexesToEnd(CStringArray& list, int* pSplit);
  T_MerchNodeUserData* GetMainMerchData() const;
  // The nodes command 32781 exports: the curve picked with the last region menu, else the main curve's.
  CNodeSequence* GetExportNodes() const;
  // Disabled until the information views' Excel export exists: FALSE.
  BOOL ExportNodesToExcel();

  // ---- user lines ----
  // The name of a line type in menus ("自画线" for types outside the table).
  static CString GetSelfDrawTypeName(int iType);
  // Menu 285 with its placeholders replaced by the three line commands.
  void BuildSelfDrawMenu(CNewMenu& menu, CSelfDrawCurve* pLine);
  void OnSelfDrawCurveRButton(CChartRegion* pRegion, CSelfDrawCurve* pLine, int x, int y);
  void OnSelfDrawCommand(UINT nID);
  // "删除全部": every line of the current merchandise, in one region or in all.
  void RemoveRegionSelfDrawCurves(CChartRegion* pRegion);
  void RemoveSelfDrawCurves();
  CSelfDrawCurve* GetSelectedSelfDraw() const override;
  void SetSelectedSelfDraw(CSelfDrawCurve* pLine) override;
  // The text dialog "输入内容" over the view; TRUE for OK.
  BOOL AskSelfDrawNoteText(CString& text) override;
  // The saved lines into their regions, each to the merchandise it was drawn on.
  void RestoreSelfDrawCurves();
  // The colour dialog on a line's colour; TRUE for OK.
  virtual BOOL ChooseSelfDrawColor(COLORREF& colour);
  // The coordinates of a line's anchors, edited between the region's lowest and highest value in the line
  // settings dialog; TRUE for OK. A hook set here answers in its place.
  virtual BOOL EditSelfDrawCoordinates(T_SelfDrawData& data, T_MerchNodeUserData* pMain, double lower, double upper);
  std::function<BOOL(T_SelfDrawData&, T_MerchNodeUserData*, double, double)> m_fnEditCoordinates;

  // ---- data records ----
  T_MerchNodeUserData* CreateMerchData(CMerch* pMerch, bool bMain, int& iReused);
  bool DeleteMerchData(int iIndex);
  int FindAttendIndex(CMerch* pMerch) const;
  void ClearIndexNodes(T_MerchNodeUserData* pData);
  // Moves a node time by delta nodes of record 0's main sequence, clamped to its ends.
  void MoveTimeByNodes(CGmtTime& time, int iDelta);
  // The deferred redraw: of everything, or, asked for while a push is handled (CLivePushScope), of what the push
  // changed, which the regions find out themselves (CRegion::KDrawLive).
  void ScheduleRedraw();
  // Auto-sizes the node-info grid and moves it where the chart kind keeps it; a view that lays out the chart
  // around its grid places it itself.
  virtual void PlaceNodeInfoGrid();
  void ResizeNodeInfoGrid();
  // The time-sharing charts' data window (the base's placement leaves theirs at no size): auto-sized and moved with
  // its top left corner to the given point of the view, which becomes its offset. Its rectangle.
  CRect PlaceNodeInfoGridAt(CPoint corner);
  // Redraw flags on the main region's tree (the root keeps them for every region). A redraw of everything asked
  // for while a push is handled becomes one of what the push changed.
  void SetRedrawFlags(DWORD dwFlags);
  // While it lives, the view handles a pushed price or bar: the redraws it asks for are of what changed.
  class CLivePushScope
  {
  public:
    // bLive false: the push is drawn in full (the view shows something the push changes all over the page).
    explicit CLivePushScope(CIoViewChart& view, bool bLive = true) : m_View(view), m_bLive(bLive)
    {
      if (m_bLive) m_View.m_iLivePushDepth++;
    }
    ~CLivePushScope()
    {
      if (m_bLive) m_View.m_iLivePushDepth--;
    }
    CLivePushScope(const CLivePushScope&) = delete;
    CLivePushScope& operator=(const CLivePushScope&) = delete;

  private:
    CIoViewChart& m_View;
    bool m_bLive;
  };

  // ---- rules as pure functions ----
  // The highlight colour of the regions for a background colour: each byte c becomes 180 when |c - 180| >= 30,
  // c + 30 when 180 < c < 210 and 210 when 150 < c <= 180.
  static COLORREF HighlightColor(COLORREF clrBackground);
  // The default height of a new sub-chart for a main region height: a third, capped at 120 (200 time-sharing).
  static int DefaultSubRegionHeight(int iMainHeight, int iChartType);

  // ---- axis scale steps ----
  // Label values of an even-step scale for [fMin, fMax], with max appended when the last label lies below it;
  // false (empty list) for non-positive bounds, an inverted range or one too wide for the step table. The
  // price unit is 10^-decimals of the view's merchandise (2 decimals without one).
  BOOL CalcAxisScales(float fMin, float fMax, CArray<float>& out, BOOL bReduce);
  static BOOL CalcAxisScalesFor(float fMin, float fMax, CArray<float>& out, BOOL bReduce, int iDecimals);
  // Labels from fMin in the user's fixed step until max is reached or passed; false when the step is off.
  BOOL CalcUserAxisScales(float fMin, float fMax, CArray<float>& out);
  static int DigitCount(int n);
  static int RoundDownToHalfStep(int n);
  static int RoundUpToStep(int n, int ref);

  // The K-line axis parameters of the shown merchandise (features/userdata/KLineBParam.h).
  using T_KLineBParam = CKLineBParam;
  T_KLineBParam m_KLineBParam;

  // The view's type name in its element: the registry's, else the name the derived constructor set.
  CString GetXmlTypeName() const;
  // 0 for the main region, i for the i-th sub-chart (from 1), -1 for any other region.
  int GetRegionNumber(const CChartRegion* pRegion) const;
  // The region of a number as GetRegionNumber gives it; null for any other number.
  CChartRegion* GetRegionByNumber(long nNumber) const;
  // The region's private formula copy with edited parameters, null when none.
  CFormularContent* GetRegionFormula(CChartRegion* pRegion) const;
  void SetRegionFormula(CChartRegion* pRegion, std::shared_ptr<CFormularContent> pCopy);
  void RemoveRegionFormula(CChartRegion* pRegion);

  // ---- accessors ----
  int GetChartType() const { return m_iChartType; }
  int GetRegionFlags() const { return m_iRegionFlags; }
  int GetAxisYType() const { return m_iAxisYType; }
  CChartRegion* GetRegionXAxis() const { return m_pRegionXAxis; }
  CChartRegion* GetRegionSplit() const { return m_pRegionSplit; }
  CChartRegion* GetRegionLeftY() const { return m_pRegionLeftY; }
  CChartRegion* GetRegionRightY() const { return m_pRegionRightY; }
  const CArray<T_SubRegionParam, T_SubRegionParam&>& GetSubRegions() const { return m_aSubRegions; }
  CChartRegion* GetRegionPick() const { return m_pRegionPick; }
  const CArray<T_MerchNodeUserData*, T_MerchNodeUserData*>& GetMerchDatas() const { return m_aMerchDatas; }
  CGridCtrlSys& GetNodeInfoGrid() { return m_GridNodeInfo; }
  CPoint GetNodeInfoGridOffset() const { return m_ptGridOffset; }
  CGmtTime GetTimeMarkBegin() const { return m_TimeMarkBegin; }
  CGmtTime GetTimeMarkEnd() const { return m_TimeMarkEnd; }
  void ClearTimeMarks();
  CKeyRepeatLimiter* GetKeyLimiter() const { return m_pKeyThrottle.get(); }

  // ---- user blocks (IoViewChartUserBlocks.cpp) ----
  // The view's user-block names behind commands 32870-32879 (filled from the user-block store when a
  // command finds it empty; a region menu may empty it).
  CArray<CString>& GetUserBlockNames() { return m_aUserBlockNames; }
  // Adds the view's merchandise to a user block; the store saves its file and tells its observers.
  // False without a merchandise, for an unknown block or a member already there.
  bool AddToUserBlock(const CString& StrBlockName);
  // 32870-32879: the block at index id - 32870 of the name list.
  void OnUserBlockCommand(UINT nID);
  void OnUpdateMerchCmdUI(CCmdUI* pCmdUI) override;

protected:
  void RemoveIndexCurves(T_IndexParam* pIndex);
  void CollectPendingCmpMerchs();
  // The hub's group operation that removes an overlay from every view of the group.
  void HubRemoveCompareMerch(CMerch* pMerch);
  // Sends the formula-change notice to every view (to this one alone without a hub).
  void BroadcastFormulaChange(int iKind, const CString& StrName);
  // Hides the view's tip window and those of the main region and every sub-region.
  void HideRegionTips();
  // Every chart region of the layout: main, its axes and corners, the split region and the sub-charts.
  void CollectLayoutRegions(CArray<CChartRegion*, CChartRegion*>& out) const;
  // The region to pass mouse and key input to: the root of the tree.
  BOOL IsInContainerButNotActive() const;
  // The top and bottom of a sub-chart band (the region and its two Y axes move together).
  static void SetBand(const T_SubRegionParam& band, int iTop, int iBottom);
  void SetMainBand(int iTop, int iBottom);
  // Relayout from the current rectangles.
  void RecalcTree();
  // Sub-charts restored from the proportions of a page file keep them, to the pixel, over the sizes the view
  // goes through before it has its own (the engine's relayout of a resize rounds every band down); the
  // proportions are given up once a band no longer has the height they gave it (a drag, an added sub-chart).
  void KeepRestoredProportions(int cy);
  // After a restore or a kept resize: the heights the proportions gave (none when no proportions are kept).
  void NoteRestoredHeights();

  CArray<T_MerchNodeUserData*, T_MerchNodeUserData*> m_aMerchDatas;  // owned
  CChartRegion* m_pRegionMain = nullptr;
  CChartRegion* m_pRegionSplit = nullptr;
  CChartRegion* m_pRegionXAxis = nullptr;
  CChartRegion* m_pRegionLeftY = nullptr;
  CChartRegion* m_pRegionRightY = nullptr;
  CChartRegion* m_pRegionLeftBottom = nullptr;
  CChartRegion* m_pRegionRightBottom = nullptr;
  CArray<T_SubRegionParam, T_SubRegionParam&> m_aSubRegions;
  CChartRegion* m_pRegionPick = nullptr;
  CChartCurve* m_pCurvePick = nullptr;
  CNodeData m_NodeCross;
  CNodeSequence* m_pNodesPick = nullptr;
  int m_iAxisYType = 0;
  int m_iRegionFlags = 0;
  // Pushes being handled (CLivePushScope), and whether a redraw of everything is due with the deferred redraw.
  int m_iLivePushDepth = 0;
  BOOL m_bFullRedrawDue = FALSE;
  int m_iChartType = 0;
  CXTipWnd m_TipWnd;
  CGridCtrlSys m_GridNodeInfo;
  CPoint m_ptGridOffset{1, 1};
  int m_iAttendDataKinds = 0;
  CString m_StrViewName;
  CStringArray m_aIndexMenuNames;
  void* m_pCellAmountLabel = nullptr;
  CChartRegionViewParam* m_pViewParam = nullptr;  // the derived view's own base
  // The paint (its serial) IsActiveIoView answered for, and its answer.
  mutable uint64_t m_nActivePaint = 0;
  mutable BOOL m_bActiveInPaint = FALSE;
  // The font DrawChart last gave the regions for their labels: a region holding one is given it again only when the
  // view's font changed.
  LOGFONT m_LabelFontGiven{};
  bool m_bLabelFontGiven = false;
  CRegionDrawNotify* m_pDrawNotify = nullptr;     // the derived view's own base
  CString m_StrKLineExtra;
  int m_iSavedSubRegionCount = 0;
  CStringArray m_aSavedIndexNames;
  CArray<long, long> m_aSavedIndexRegions;
  CArray<long, long> m_aSavedRegionHeights;
  CArray<double, double> m_aSavedRegionRatios;
  std::vector<double> m_aRestoredRatios;  // of the sub-charts, top to bottom, while they are kept
  std::vector<int> m_aRestoredHeights;    // the heights the proportions gave last
  std::vector<std::unique_ptr<CIndexParamData>> m_aSavedIndexParams;  // null where none was saved
  std::map<int, std::vector<std::unique_ptr<T_SelfDrawData>>> m_mapSavedSelfDraws;
  int m_iKLineInterval = -1;
  int m_bDrawTrendIndex = 0;
  int m_bDrawSaneIndex = 0;
  int m_iKLineDrawType = -1;
  int m_iNodeNumber = 0;
  int m_iUserMinutes = 10;
  int m_iUserDays = 10;
  CSelfDrawCurve* m_pSelfDrawPick = nullptr;
  int m_bTrackingLeave = 0;
  int m_bNodeInfoLabelsSet = 0;
  CArray<CMerch*, CMerch*> m_aPendingCmpMerchs;
  int m_bAutoCmpExp = 0;
  int m_bEnableRightY = 0;
  int m_bEnableLeftY = 0;
  int m_bFirstLayout = 1;
  T_PendingIndex m_PendingIndex;
  std::unique_ptr<CKeyRepeatLimiter> m_pKeyThrottle;
  int m_bKeyCross = 0;
  CGmtTime m_TimeMarkBegin;
  CGmtTime m_TimeMarkEnd;
  int m_bGridLine = 1;
  std::map<CChartRegion*, std::shared_ptr<CFormularContent>> m_mapRegionFormula;
  CPoint m_ptLastMouse{-1, -1};
  CArray<CString> m_aUserBlockNames;
};

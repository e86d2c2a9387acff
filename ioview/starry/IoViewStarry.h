#pragma once
// CIoViewStarry: the scatter chart ("星空图"). Every merchandise of one block is a small circle, a star, at the
// point of two of its measures (circulating capital against price, change against volume ratio, ...), coloured
// by rise and fall, on a normal or a logarithmic scale. The block comes from a tab bar of block collections,
// the measures from a tab bar of five preset pairs and a custom pair. The panel on the right shows the hovered
// star's figures; a rectangle dragged over the chart counts and lists the stars inside it and a click inside it
// zooms there; own stocks (members of any user block) may blink; the stars go into a user block on export.
//
// Data: the view registers no pushes. It asks for prices in batches of at most 20 attend entries, one batch
// after the answers of the last (or 60 s later), and checks every five minutes whether the block must be
// fetched again; finance files are asked for with the prices. The hub hands it every price answer (the
// view's all-prices property); the axis values come from the copies of the answers the view keeps.
//
// Drawing: a chart buffer holds the whole picture and an overlay buffer a copy of it with the cursor
// decorations (cross-hair, value boxes, zoom frame, selected star); a mouse move restores and repaints only
// what those decorations covered before and cover now. Both buffers are made once at the screen's size.
//
// The view has no view-type record: pages hold it by its class name (type "IoViewStarry"); the frame
// forwards commands 33600 to 33650 to it while it is the active view.
//
// Runs on the UI thread.

#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlSys.h"
#include "controls/tabs/GuiTabWnd.h"
#include "features/blocks/BlockConfig.h"
#include "ioview/IoViewBase.h"
#include "ioview/starry/StarHitGrid.h"
#include "model/BlockDesc.h"
#include "model/RealtimePrice.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"

class CHotKey;
class CMenu;

// The first-data message the view posts to itself at creation.
constexpr UINT UM_StarryFirstData = 1640;

// Timers (ids and periods in ms).
constexpr UINT_PTR KTimerIdStarryRefresh = 100005;  // 300000: refresh check
constexpr UINT_PTR KTimerIdStarryRange = 100006;    // 200, one shot: ranges again
constexpr UINT_PTR KTimerIdStarryPlace = 100007;    // 1000, one shot: pending stars
constexpr UINT_PTR KTimerIdStarryBlink = 100008;    // 750: blink phase
constexpr UINT_PTR KTimerIdStarryBatch = 100009;    // 150, one shot: next batch
constexpr UINT_PTR KTimerIdStarryStall = 100010;    // 60000, one shot: starts 100009
constexpr UINT_PTR KTimerIdStarryRefill = 100011;   // 2000: batches of a refresh until the queue is empty
constexpr UINT_PTR KTimerIdStarryAttend = 100012;   // 200, one shot: the view's own merchandise
constexpr UINT KTimerPeriodStarryRefresh = 300000;
constexpr UINT KTimerPeriodStarryRange = 200;
constexpr UINT KTimerPeriodStarryPlace = 1000;
constexpr UINT KTimerPeriodStarryBlink = 750;
constexpr UINT KTimerPeriodStarryBatch = 150;
constexpr UINT KTimerPeriodStarryStall = 60000;
constexpr UINT KTimerPeriodStarryRefill = 2000;
constexpr UINT KTimerPeriodStarryAttend = 200;

// Child windows.
constexpr UINT KStarryBlockTabId = 39320;
constexpr UINT KStarryAxisTabId = 39321;
constexpr UINT KStarryInfoGridId = 131589;
constexpr UINT KStarryZoomGridId = 131590;
constexpr UINT KStarryListGridId = 131591;
constexpr UINT KStarryListBarId = 131592;

// The view's commands (the frame forwards 33600..33650 to it).
constexpr UINT KStarryCmdFirst = 33600;
constexpr UINT KStarryCmdLast = 33650;
constexpr UINT KStarryCmdCancelZoom = 33601;
constexpr UINT KStarryCmdBlink = 33602;
constexpr UINT KStarryCmdExport = 33603;
constexpr UINT KStarryCmdNormal = 33604;
constexpr UINT KStarryCmdLog = 33605;
constexpr UINT KStarryCmdGrow = 33606;
constexpr UINT KStarryCmdShrink = 33607;

// The width of the information panel on the right.
constexpr int KStarryPanelWidth = 160;
// At most this many attend entries are asked for at a time.
constexpr int KStarryBatchLimit = 20;
// The measures of the custom pair.
constexpr int KStarryCustomMeasureCount = 23;

// One axis pair: two report column ids and a short name. Equal when both columns are.
struct T_XYAxisType
{
  int m_iXAxis = 78;
  int m_iYAxis = 6;
  CString m_StrName = L"价盘";

  bool operator==(const T_XYAxisType& other) const
  {
    return m_iXAxis == other.m_iXAxis && m_iYAxis == other.m_iYAxis;
  }
  bool operator!=(const T_XYAxisType& other) const { return !(*this == other); }
};

class CIoViewStarry;

// The callback of one of the chart's tab bars: it tells the chart which bar asks.
class CStarryTabRelay : public CGuiTabWndCB
{
public:
  CStarryTabRelay(CIoViewStarry* pView, CGuiTabWnd* pBar) : m_pView(pView), m_pBar(pBar) {}
  void OnRightClickTab(int x, int y, int iTab) override {}
  BOOL BeforeLeftClickTab(int x, int y, int iTab) override;
  BOOL BeforeRightClickTab(int iTab) override { return FALSE; }

private:
  CIoViewStarry* m_pView;
  CGuiTabWnd* m_pBar;
};

class CIoViewStarry : public CIoViewBase, public CBlockConfigListener
{
  DECLARE_DYNCREATE(CIoViewStarry)

public:
  // The zoom selection's states.
  enum E_SelectState
  {
    ESSNone = 0,      // no anchor
    ESSAnchored = 1,  // anchor set, the frame follows the mouse
    ESSSelected = 2,  // anchor and end set
  };

  CIoViewStarry();
  ~CIoViewStarry() override;

  // ---- model, axis values and block ----
  // The value of one measure (a report column id) of a merchandise, from the kept price copy and the finance
  // figures; 0 for a column the chart does not know.
  double GetAxisValue(CMerch* pMerch, int iColumn) const;
  // Both values of the current pair; false without a price answer or a model price, before the view is
  // ready, or when a value is not finite.
  bool GetStarXY(CMerch* pMerch, double* pX, double* pY) const;
  static bool IsFinanceAxis(int iColumn) { return iColumn >= 77 && iColumn <= 87; }
  bool HasFinanceAxis() const { return IsFinanceAxis(m_AxisType.m_iXAxis) || IsFinanceAxis(m_AxisType.m_iYAxis); }
  int GetXAxisId(CString* pName = nullptr) const;
  int GetYAxisId(CString* pName = nullptr) const;
  CString GetAxisTypeName() const { return m_AxisType.m_StrName; }
  const T_XYAxisType& GetAxisType() const { return m_AxisType; }
  const T_XYAxisType& GetCustomAxisType() const { return m_CustomAxisType; }
  const CArray<T_XYAxisType>& GetAxisTypes() const { return m_aAxisTypes; }
  void SetAxes(int iXAxis, int iYAxis);
  // Makes the block current: members of merchandise kinds 1, 3 and 4 only.
  void SetBlock(const T_BlockDesc& block, BOOL bRequest);
  const T_BlockDesc& GetBlock() const { return m_Block; }
  int GetBlockId() const { return m_iBlockId; }
  BOOL IsReady() const { return m_bReady; }

  // ---- requests and refresh ----
  void RequestForAttends(const CSmartAttendMerchArray& aEntries);
  void AddAttends(const CArray<CMerch*>& aMerchs, BOOL bRequest);
  void AddAttend(CMerch* pMerch, BOOL bRequest);
  void RemoveAttendKind(CMerch* pMerch, int iKinds);
  void RemoveAllAttends();
  void RestartRequests();
  void BuildRequestQueue();
  void SendNextBatch();
  bool IsRequestable(CMerch* pMerch) const;
  // The five-minute check (timer 100005): whether the block is fetched again.
  void RefreshCheck();
  const std::vector<CMerch*>& GetRequestQueue() const { return m_aRequestQueue; }
  BOOL IsRefreshActive() const { return m_bRefreshActive; }
  bool HasPriceSnapshot(CMerch* pMerch) const { return m_mapPrices.count(pMerch) != 0; }
  // The server time a merchandise's last price answer came at, or the time of its last request (0: none).
  CGmtTime GetPriceTime(CMerch* pMerch) const;
  CGmtTime GetRequestTime(CMerch* pMerch) const;
  // The last close the refresh check measures the block against; false when no market has a trading day.
  bool GetRefreshClose(CGmtTime now, CGmtTime& close) const;

  // ---- scales and stars ----
  void RecalcRange(BOOL bRedraw);
  void SetRange(double dXMin, double dXMax, double dYMin, double dYMax, BOOL bRedraw);
  bool CheckRangeExtend(CMerch* pMerch, BOOL bSchedule);
  void SetCoordinate(int iMode, BOOL bRedraw);
  int GetCoordinate() const { return m_iCoordinate; }
  bool ValueToPoint(double dX, double dY, CPoint& pt) const;
  bool PointToValue(int x, int y, double* pX, double* pY) const;
  bool PointToAxisValue(int x, int y, double* pX, double* pY) const;
  bool GetStarCenter(CMerch* pMerch, CPoint& pt) const;
  bool GetStarRect(CMerch* pMerch, CRect& rc) const;
  bool PlaceStar(CMerch* pMerch);
  int PlaceStars(const CArray<CMerch*>& aMerchs);
  bool FindStarRect(CMerch* pMerch, CRect& rc) const;
  // The first star in the star map's order whose rectangle holds the point (right and bottom excluded).
  CMerch* HitTest(CPoint pt);
  void ChangeStarSize(BOOL bGrow);
  int GetStarRadius() const { return m_iStarRadius; }
  static CString GetUnitCaption(double dUnit);
  double GetXMin() const { return m_dXMin; }
  double GetXMax() const { return m_dXMax; }
  double GetYMin() const { return m_dYMin; }
  double GetYMax() const { return m_dYMax; }
  double GetXUnit() const { return m_dXUnit; }
  double GetYUnit() const { return m_dYUnit; }
  // Ordered by merchandise object identity, as the hit test walks it.
  const std::map<CMerch*, CRect>& GetStarMap() const { return m_mapStars; }
  // The merchandise list: the block's kept members.
  const CArray<CMerch*>& GetMerchList() const { return m_Block.m_aMerchs; }

  // ---- layout and drawing ----
  void RecalcLayout();
  void RefreshAll();
  void RefreshInfoPanel();
  void ShowStarCount();
  void DrawCursorOverlay(int x, int y);
  void RedrawOwnStocks();
  void ToggleBlink();
  BOOL IsBlinking() const { return m_bBlinking; }
  int GetBlinkPhase() const { return m_iBlinkPhase; }
  // The chart's grid cells: rows, columns and their sizes; false when the chart is empty.
  bool GetGridCellSize(int& iRows, int& iRowHeight, int& iCols, int& iColWidth) const;
  // The horizontal strip's label cells: count and step.
  void GetXLabelCells(int& iCount, int& iStep) const;
  const CRect& GetChartRect() const { return m_rcChart; }
  const CRect& GetXStripRect() const { return m_rcXAxis; }
  const CRect& GetYStripRect() const { return m_rcYAxis; }
  const CRect& GetPanelRect() const { return m_rcPanel; }
  CGuiTabWnd& GetBlockTabs() { return m_TabBlocks; }
  CGuiTabWnd& GetAxisTabs() { return m_TabAxes; }
  CGridCtrlSys& GetInfoGrid() { return m_GridInfo; }
  CGridCtrlSys& GetZoomGrid() { return m_GridZoom; }
  CGridCtrlSys& GetListGrid() { return m_GridList; }
  // The rectangles the last overlay flush copied to the window (client coordinates).
  const std::vector<CRect>& GetLastFlushRects() const { return m_aLastFlush; }
  int GetFullPaintCount() const { return m_iFullPaints; }

  // ---- hover, zoom and list ----
  bool IsInChart(CPoint pt) const;
  CPoint ClampToChart(CPoint pt) const;
  bool GetSelectionRect(CRect& rc) const;
  bool GetDragRect(CPoint pt, CRect& rc) const;
  void CancelSelection(CPoint pt, BOOL bRedraw);
  void CancelZoom();
  void ApplyZoom();
  void SelectMerch(CMerch* pMerch, BOOL bRedraw);
  void OpenMerch(CMerch* pMerch);
  void FillList();
  void UpdateListRow(CMerch* pMerch);
  int FindOrAddListRow(CMerch* pMerch);
  void UpdateHoverInfo(CPoint pt);
  void UpdateSelectionInfo(CPoint pt);
  E_SelectState GetSelectState() const;
  BOOL IsZoomed() const { return m_bZoomed; }
  CMerch* GetHoverMerch() const { return m_pHoverMerch; }
  CMerch* GetSelectedMerch() const { return m_pSelectedMerch; }
  const CArray<CMerch*>& GetListedMerchs() const { return m_aListMerchs; }
  CPoint GetZoomAnchor() const { return m_ptZoomStart; }
  CPoint GetZoomEnd() const { return m_ptZoomEnd; }
  // The number of stars whose centre lies in the rectangle (right and bottom excluded).
  int CountStarsIn(const CRect& rc) const;

  // ---- blocks, axes, menus, XML ----
  // The tabs of the collection ids; a collection name ending in the suffix (by its text key) loses it.
  void RebuildBlockTabs(const wchar_t* pszSuffixKey = L"IoViewStarry_5066_0");
  void RebuildOwnStocks();
  const CArray<CMerch*>& GetOwnStocks() const { return m_aOwnStocks; }
  const CArray<long>& GetCollectionIds() const { return m_aCollectionIds; }
  // The block menu of a collection tab; the chosen block (id and record) or false.
  bool ShowBlockMenu(int iCollection, CPoint pt, int& iBlockId, T_BlockDesc& block);
  // 0 nothing chosen, 1 the custom x column changed, 2 the y column.
  int ShowCustomAxisMenu(CPoint pt, T_XYAxisType& custom);
  // The items at positions 15, 30, 45 ... start a new column.
  static void BreakMenuColumns(CMenu* pMenu);
  // The measures of the custom pair in menu order, and the texts the menus show (empty names left out).
  static const int* GetCustomMeasures();
  void ExportToUserBlock();
  void OnStarryCommand(UINT nID);
  void OnUpdateStarryCommand(CCmdUI* pCmdUI);
  // The right-button menu's popup, as it is tracked (tests read it through the menu hook).
  void BuildContextMenu(CMenu& popup);
  // The page title: the view's tab name from the container's table.
  static CString GetViewDisplayName();

  // ---- the tab bars ----
  // Before a left press on a tab of a bar: non-zero vetoes the change (the block menu closed without a choice).
  BOOL OnTabBeforeLeftClick(CGuiTabWnd* pBar, int iTab);
  void OnTabSelChange(UINT nCtrlId);

  // ---- CBlockConfigListener ----
  void OnBlockChanged(int iBlockId, int iKind) override;
  void OnBlockConfigReload(int iStage) override;

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  void OnContextMenu(CWnd* pWnd, CPoint pos) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override { return FALSE; }

  // ---- view contract ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  int GetSupportedDataKinds() override { return 0; }
  bool IsOwnPageKeys() override { return true; }
  BOOL IsEnableRightMenu(MSG* pMsg) override { return FALSE; }
  void LockRedraw() override;
  void UnLockRedraw() override;
  void ForceRequestViewData() override;
  void RequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return false; }
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int iReportType) override {}
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;
  void OnVDataMarketInfoUpdate(int iMarketId) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override {}
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}

private:
  // ---- creation helpers ----
  void CreateTabBars();
  void BuildAxisTypes();
  void CreatePanel();
  void CreatePanelTexts();
  LRESULT OnFirstData(WPARAM, LPARAM);
  LRESULT OnKeyboardWizardChoice(WPARAM wParam, LPARAM lParam);
  LRESULT OnScreensChanged(WPARAM, LPARAM);
  // The collection ids as at creation: missing, empty or foreign collections left out.
  void FilterCollectionIds(CArray<long>& aIds) const;
  void ReadCollectionIds();
  static CBlockConfig* Config();
  // The block a configured block stands for, with its members.
  static bool ReadConfigBlock(int iBlockId, T_BlockDesc& out);
  // The tab of the collection holding a block, or -1.
  int FindCollectionTab(int iBlockId) const;
  // The axis tab of the current pair (the custom tab when no preset matches).
  int FindAxisTab() const;

  // ---- data helpers ----
  const CRealtimePrice* PriceOf(CMerch* pMerch) const;
  int FindAttendIndex(CMerch* pMerch) const;
  void StopBatchTimers();
  void AddPending(CMerch* pMerch);

  // ---- drawing helpers ----
  bool EnsureBuffer(CDC& dc, CBitmap& bitmap, CDC* pTarget);
  void DropBuffers();
  void BlitExcluding(CDC* pTarget, CDC* pSource, const std::vector<CRect>* pAreas);
  void DrawXAxisLabels(CDC* pDC);
  void DrawYAxisLabels(CDC* pDC);
  void DrawChart(CDC* pDC);
  void DrawStar(CDC* pDC, CMerch* pMerch, const CRect& rc, BOOL bUseColor, COLORREF clr);
  void DrawStarHighlighted(CMerch* pMerch, CDC* pDC, int iRadius, BOOL bUseColor, COLORREF clr);
  COLORREF StarColor(CMerch* pMerch) const;
  CString AxisCaption(int iColumn, double dUnit) const;
  // The cursor decorations at a point: drawn into the DC when given; their rectangles appended to pAreas.
  void DrawDecorations(CDC* pDC, int x, int y, std::vector<CRect>* pAreas);
  void FlushOverlay(const std::vector<CRect>* pAreas);
  void SetPanelCell(CGridCtrlSys& grid, int iRow, int iCol, const CString& StrText);

  // ---- hover helpers ----
  void FinishSelection(CPoint pt);
  CString PriceText(CMerch* pMerch, float fPrevClose) const;
  void WriteListRow(int iRow, CMerch* pMerch, float fPrevClose);
  int FindListRow(CMerch* pMerch) const;
  void FocusListRow(int iRow);

  // ---- menu helpers ----
  void AppendContextItems(CMenu& popup);

  // model
  int m_iBlockId = 0;
  T_BlockDesc m_Block;
  std::unordered_set<CMerch*> m_setBlockMembers;
  CArray<long> m_aCollectionIds;
  CArray<T_XYAxisType> m_aAxisTypes;
  T_XYAxisType m_AxisType;
  T_XYAxisType m_CustomAxisType;
  int m_iStarRadius = 5;
  int m_iCoordinate = 0;
  double m_dXMin = 0, m_dXMax = 0, m_dYMin = 0, m_dYMax = 0;
  int m_bXValid = 0, m_bYValid = 0;
  double m_dXUnit = 1.0, m_dYUnit = 1.0;
  std::map<CMerch*, CRect> m_mapStars;
  CStarHitGrid m_HitGrid;
  std::map<CMerch*, CRealtimePrice> m_mapPrices;
  std::map<CMerch*, CGmtTime> m_mapPriceTimes;
  std::map<CMerch*, CGmtTime> m_mapRequestTimes;
  std::vector<CMerch*> m_aRequestQueue;  // front first
  CArray<CMerch*> m_aPending;
  CArray<CMerch*> m_aOwnStocks;
  CArray<CMerch*> m_aListMerchs;
  CMerch* m_pHoverMerch = nullptr;
  CMerch* m_pSelectedMerch = nullptr;
  CPoint m_ptZoomStart{-1, -1};
  CPoint m_ptZoomEnd{-1, -1};
  CPoint m_ptCursor{-1, -1};
  int m_bZoomed = 0;
  CRect m_rcLastSelection;
  BOOL m_bReady = FALSE;
  BOOL m_bRefreshActive = FALSE;
  BOOL m_bBlinking = FALSE;
  int m_iBlinkPhase = 0;

  // windows
  CGuiTabWnd m_TabBlocks;
  CGuiTabWnd m_TabAxes;
  CStarryTabRelay m_RelayBlocks{this, &m_TabBlocks};
  CStarryTabRelay m_RelayAxes{this, &m_TabAxes};
  CGridCtrlSys m_GridInfo;
  CGridCtrlSys m_GridZoom;
  CGridCtrlSys m_GridList;
  CXScrollBar m_XSBList;
  bool m_bListening = false;

  // layout and buffers
  CRect m_rcYAxis;
  CRect m_rcXAxis;
  CRect m_rcChart;
  CRect m_rcPanel;
  CDC m_dcChart;
  CBitmap m_bmpChart;
  CDC m_dcOverlay;
  CBitmap m_bmpOverlay;
  // What the overlay shows over the chart buffer now (the decorations of the last overlay), and what the
  // next overlay must bring from the chart buffer besides (own stocks redrawn into it).
  std::vector<CRect> m_aOverlayDecorations;
  std::vector<CRect> m_aOverlayExtra;
  bool m_bOverlayStale = true;
  std::vector<CRect> m_aLastFlush;
  int m_iFullPaints = 0;
};

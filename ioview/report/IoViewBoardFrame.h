#pragma once
// CIoViewBoardFrame: what the report boards (warrants, A/H, Hong Kong futures) share. The client area holds
// one virtual-mode report grid (CGridCtrlNormalSys, control id 0x20205) and two of the program's scroll
// bars (vertical 10203, horizontal 10204); the grid asks the board for every cell it paints, the board
// answers from its rows and the live model and requests data only for the rows on screen. The frame
// draws nothing itself.
//
// Where the boards differ (fixed rows and columns, grid lines, bar management, the right-button menu and
// whether timer 100005 re-requests) is a T_BoardOptions the board passes to the constructor.
//
// Messages: 1622 (deferred initialisation, posted at the end of creation), 1623 (menu request with the
// cursor's screen position packed in wParam), 1704 (a scroll bar moved; wParam its window). Timers: 1006
// (50 ms one shot after the vertical bar moved: the visible rows are requested once per burst), 100005
// (120 s: visible rows again while their markets trade, when the options ask for it).
//
// Runs on the UI thread.

#include <functional>
#include <initializer_list>

#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlCB.h"
#include "controls/grid/GridCtrlNormalSys.h"
#include "ioview/IoViewBase.h"

struct T_GridItem;
struct T_CellValue;
class CEdit;
class CMmiReqRealtimePrice;

constexpr UINT UM_Board_Created = 1622;
constexpr UINT UM_Board_Menu = 1623;
constexpr UINT UM_XScrollBarChanged = 1704;
constexpr UINT_PTR KTimerIdBoardScroll = 1006;
constexpr UINT KTimerPeriodBoardScroll = 50;
constexpr UINT_PTR KTimerIdBoardRefresh = 100005;
constexpr UINT KTimerPeriodBoardRefresh = 120000;
constexpr UINT KBoardGridId = 0x20205;
constexpr UINT KBoardVertBarId = 10203;
constexpr UINT KBoardHorzBarId = 10204;
constexpr int KBoardBarThickness = 18;

struct T_BoardOptions
{
  int iFixedRows = 1;
  int iFixedCols = 2;
  BOOL bGridLines = FALSE;
  // Scroll-bar state 3 and a partly visible column counting as visible (A/H and futures boards).
  BOOL bManageBothBars = FALSE;
  // The menu resource, opened on the right button (or on message 1623 when bMenuOnMessage); 0: none.
  UINT uMenuId = 0;
  BOOL bMenuOnMessage = FALSE;
  // Timer 100005 requests the visible rows again while their markets trade.
  BOOL bRefreshOnTimer = TRUE;
};

class CIoViewBoardFrame : public CIoViewBase, public CGridCtrlCB
{
  DECLARE_DYNAMIC(CIoViewBoardFrame)

public:
  explicit CIoViewBoardFrame(const T_BoardOptions& options);
  ~CIoViewBoardFrame() override;

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

  // ---- frame operations ----
  // Visible row count from the height of "行高度测试" in font 0, then the grid and the bars placed; a
  // grown row count requests the visible rows.
  void LayoutBoard();
  // Every shown column as wide as "测试高宽" in font 0 times 1.15, at least 70 pixels, or as its header.
  void AdjustColumnWidths();
  // Widens the columns to the texts of one row (the header row included) with a gap of two digits between
  // neighbours, never narrowing one: the uniform widths above cut longer names, dates and headers.
  void GrowColumnsToRow(int iRow);
  // Double click and Enter: in the frame's lock mode the page follows the merchandise.
  void OpenMerchInPage(CMerch* pMerch);
  // A null bar means the board's own horizontal bar; returns the bar attached before.
  CXScrollBar* SetHScrollBar(CXScrollBar* pBar);
  CXScrollBar* GetHScrollBar() const { return m_pHScrollBar; }
  int GetVisibleRowCount() const { return m_iVisibleRowCount; }
  BOOL IsBoardCreated() const { return m_bBoardCreated; }
  CGridCtrlNormalSys& GetGrid() { return m_GridCtrl; }
  CXScrollBar& GetVertBar() { return m_XSBVert; }

  // ---- the view contract (frame behaviour) ----
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void OnIoViewColorChanged() override;
  void OnIoViewFontChanged() override;
  void LockRedraw() override;
  void UnLockRedraw() override;
  bool IsOwnPageKeys() override { return true; }
  BOOL IsEnableRightMenu(MSG*) override { return FALSE; }
  CMerch* GetMerch() override;
  void SetChildFrameTitle() override {}
  bool OnVDataAddCompareMerch(CMerch*) override { return false; }
  void OnVDataRemoveCompareMerch(CMerch*) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataMarketInfoUpdate(int) override {}
  void OnVDataRealtimeLevel2Update(CMerch*) override {}
  void OnVDataRealtimeTickUpdate(CMerch*) override {}
  void OnVDataMerchKLineUpdate(CMerch*) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch*) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}

  // ---- grid callbacks ----
  void OnFixedRowClick(CCellID& cell) override;
  void OnFixedColumnClick(CCellID&) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMove(int, int) override {}
  int OnEndEdit(int, int, CString, CString) override { return 0; }

protected:
  // The board's page element: type, merchandise code and market, the board's extra attributes (written and
  // escaped by the board, each followed by a blank), then the colours and fonts.
  CString BoardToXml(const CString& StrExtraAttributes);
  // The board's element read back: fonts, colours, the merchandise key (the rows fitted to the fonts either
  // way); FALSE for an element of another view type.
  BOOL ReadBoardXml(TiXmlElement* pElement, int& iMarketId, CString& StrCode, CMerch*& pMerch);
  // What each board adds.
  virtual void InitColumns() = 0;
  virtual void RequestVisibleData() = 0;
  // The board's part of the display request (the record's item data already cleared).
  virtual void OnGetDisplayInfo(T_GridItem& item) = 0;
  // The merchandise of a data row (column 0's item data), null when none.
  virtual CMerch* GetRowMerch(int iRow);
  // Timer 1006's tick.
  virtual void OnScrollSettled() { RequestVisibleData(); }
  // The board's cells after a colour or language change.
  virtual void ResetBoardCells() {}
  // The merchandise whose trading time timer 100005 checks.
  virtual void GetRefreshMerchs(CArray<CMerch*, CMerch*>& aMerchs);
  // The board's menu at a screen point.
  virtual void ShowBoardMenu(CPoint ptScreen);
  // Loads a registered menu with the tool-bar icons and tracks its first pop-up at a screen point; the
  // chosen command goes to the main window.
  void TrackBoardMenu(UINT uMenuId, CPoint ptScreen);

  LRESULT OnBoardCreated(WPARAM, LPARAM);
  LRESULT OnBoardMenu(WPARAM wParam, LPARAM);
  LRESULT OnScrollBarChanged(WPARAM wParam, LPARAM);
  void SetBarColours();
  // The view's cell font (the big one) to the grid's four default cells.
  void ApplyCellFont();
  // The one-row grid of a spot (and futures) quote beside a board's code box: a plain grid with grid lines,
  // right-aligned values under centred, wrapping headers, the given horizontal bar and no vertical one, the
  // board as callback. Colours, counts and further options are the board's.
  void CreateSpotGridOf(CGridCtrlNormalSys& grid, CXScrollBar& bar, UINT uGridId, UINT uBarId);
  // A board's cached cell into the grid's display record.
  static void CopyCellToItem(const T_CellValue& value, T_GridItem& item);
  // Rows at even positions of the grid's row order: Background plus (2, 12, 22), mirrored at 0 and 255.
  void ShadeEvenRow(T_GridItem& item);
  // Every merchandise attended for prices and asked for in one request (the first as the request's own key),
  // then the hub's pushes rebuilt; nothing when the list is empty.
  void RequestAndAttendPrices(const CArray<CMerch*, CMerch*>& aMerchs);
  // One price request for the list; false when it is empty.
  static bool MakePriceRequest(const CArray<CMerch*, CMerch*>& aMerchs, CMmiReqRealtimePrice& req);
  // The grid's shown column widths into the report type's scheme.
  void SaveSchemeColumnWidths(int iReportType);
  static void SetDefaultCellsFont(CGridCtrl& grid, const LOGFONT* pFont);
  // A code box's text, and a text put into it all selected.
  static CString GetEditText(const CEdit& edit);
  static void SetEditTextSelected(CEdit& edit, const CString& StrText);
  // The paint of a board with a header of its own (futures, options): nothing while hidden, the redraw lock
  // while the page's splitter is dragged; else the client area filled with Background in a memory DC with
  // the font, the text colour Text and a transparent background, the board's drawing, one copy to the window.
  void PaintThroughMemoryDC(CDC* pDC, CFont* pFont, const std::function<void(CDC& dc)>& draw);
  // WM_SETREDRAW to each visible child window of a board beyond the frame's own, when the board is visible.
  void SetChildrenRedraw(std::initializer_list<CWnd*> children, BOOL bRedraw);
  // The width of a sample text in font 0.
  CSize MeasureFont0(const CString& text);

  T_BoardOptions m_Options;
  CGridCtrlNormalSys m_GridCtrl;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CXScrollBar* m_pHScrollBar = nullptr;  // the attached horizontal bar (the board's own), not owned
  int m_iVisibleRowCount = 0;
  BOOL m_bBoardCreated = FALSE;
};

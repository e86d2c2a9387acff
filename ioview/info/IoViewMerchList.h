#pragma once
// CIoViewMerchList: the merchandise list ("商品列表", type name "IoViewMerchList", command 33385) of the
// special-information menu: the merchandise of one block, or of a whole market for an id that names no block,
// in a report grid with live prices. A title bar above the grid shows the list's name, the market date and, for
// the index constituent lists (7700..7702), a ticker of three indices; the new listings (7800) have two tabs,
// main-board stocks and warrants.
//
// Runs on the UI thread.

#include <vector>

#include "controls/XScrollBar.h"
#include "controls/toolbar/ChartBarView.h"
#include "controls/grid/GridCtrlSys.h"
#include "features/blocks/BlockConfig.h"
#include "ioview/IoViewBase.h"

class CMenu;

constexpr int KMerchListViewCmd = 33385;
constexpr UINT_PTR KTimerIdMerchListRefresh = 1;
constexpr UINT KTimerPeriodMerchListRefresh = 500;
constexpr int KMerchListMaxColumnWidth = 2000;  // widths read from a page are clamped to 0..this

// The block a special-information command lists (0 for another command).
int MerchListBlockOfCommand(UINT uCommand);

class CIoViewMerchList : public CIoViewBase, public CBlockConfigListener, public IGridLineBarView
{
  DECLARE_DYNCREATE(CIoViewMerchList)

public:
  CIoViewMerchList();
  ~CIoViewMerchList() override;

  // Block kinds, by the id alone.
  static bool IsIndexBlock(int iBlockId);
  static bool IsTabbedBlock(int iBlockId);
  static bool IsNumberedBlock(int iBlockId);
  // The report type whose columns a block shows: -2 the index set, -1 the default set, else 0..14.
  static int BlockToReportType(int iBlockId);
  // How many ticker cells fit (0: none drawn) and their width, for the free width of the title bar, the
  // measured cell width and the number of ticker merchandise.
  static int TickerCellCount(int iAvailable, int iCellWidth, int iMerchCount, int& iCellWidthOut);
  // The shortened ask of the bid/ask pair.
  static CString ShortAsk(const CString& StrAsk, int iDecimals, int iMarketKind, float fAsk);
  // Menu 638 as the list shows it: without the zoom item and the separator after it.
  static void PrepareMenu(CMenu& popup);

  virtual void RequestListData(int iUnused);
  void SetBlockId(int iBlockId);
  int GetBlockId() const { return m_iBlockId; }
  int GetShowLine() const { return m_iShowLine; }
  void SetShowLine(int iShow);
  // IGridLineBarView: the tool bars' grid-line buttons flip the list's lines.
  BOOL IsGridLines() const override { return m_iShowLine ? TRUE : FALSE; }
  void SetGridLines(BOOL bShow) override { SetShowLine(bShow ? 1 : 0); }
  int GetMainBlock() const { return m_iMainBlock; }
  // Selects the main-board (1) or the warrant tab (0) of the new listings; the tab shown already does nothing.
  void SwitchTab(int iMainBlock);

  void BuildColumns(int iReportType);
  // Shows the given columns (default widths) in place of the block's set.
  void UseColumns(const std::vector<int>& aColumns);
  // Whether the grid numbers its rows (the numbered blocks).
  BOOL IsRowNumbering() const { return m_bNumbered; }
  void BuildGrid();
  void BuildRows();
  void BuildTicker();
  void UpdateRows(CMerch* pMerch);
  void FillRow(int iRow, CMerch* pMerch);
  void CalcTitleHeight();
  void CalcTotalWeight();
  void RecalcLayout();
  CString GetTitleText() const;
  int FindGridRow(CMerch* pMerch);
  // The timer's refresh (also what timer 1 does): refreshes the grid when a row was filled since.
  void OnRefreshTimer();

  const std::vector<CMerch*>& GetRows() const { return m_aRows; }
  const std::vector<CMerch*>& GetTicker() const { return m_aTicker; }
  const std::vector<int>& GetColumns() const { return m_aColumns; }
  const std::vector<long>& GetWidths() const { return m_aWidths; }
  const std::vector<long>& GetUserSized() const { return m_aUserSized; }
  int GetFixedColumns() const { return m_iFixedCols; }
  CMerch* GetIndexMerch() const { return m_pIndexMerch; }
  float GetTotalWeight() const { return m_fTotalWeight; }
  BOOL IsDirty() const { return m_bDirty; }
  CRect GetTitleRect() const { return m_rcTitle; }
  CRect GetTabRect(int i) const { return m_rcTabs[i]; }
  int GetTitleHeight() const { return m_iTitleHeight; }
  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  // Where the ticker cells were drawn in the last title bar (tests).
  int GetDrawnTickerCells() const { return m_iDrawnTickerCells; }
  void SetServerTime(CGmtTime t) { m_ServerTime = t; }
  // A left-button release at a point of the view (client coordinates): the tab clicks. TRUE when consumed.
  BOOL OnTitleClick(CPoint pt);

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnDestroy() override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override { return FALSE; }
  bool OnLanguageChanged() override;

  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  CMerch* GetMerch() override;
  BOOL IsEnableRightMenu(MSG* pMsg) override { return FALSE; }
  void LockRedraw() override;
  void UnLockRedraw() override;
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;

  void ForceRequestViewData() override { RequestListData(1); }
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return true; }
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int iReportType) override {}
  void OnVDataMarketInfoUpdate(int iMarketId) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override {}
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}

  // CBlockConfigListener
  void OnBlockChanged(int iBlockId, int iKind) override {}
  void OnBlockConfigReload(int iStage) override;

  // The grid's double click and column-resize notices.
  void OnGridDblClick(int iRow);
  void OnColumnResized(int iColumn);

private:
  void SetBarColours();
  void ApplyRowNumbering();
  void LoadTabCaptions();
  void CalcTabRects();
  void DrawTitleBar(CDC* pDC);
  void RedrawTitle();
  void GrowFreeColumnsToRow(int iRow);
  void AutoSizeFreeColumns();
  CBlockLikeMarket* FindConfigBlock(int iBlockId) const;

  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CGridCtrlSys m_GridCtrl;
  CRect m_rcClient;
  CRect m_rcTitle;
  CRect m_rcGrid;
  int m_iTitleHeight = 0;
  CGmtTime m_ServerTime;
  int m_iBlockId = -1;
  CMerch* m_pIndexMerch = nullptr;
  float m_fTotalWeight = 0;
  std::vector<CMerch*> m_aRows;
  std::vector<CMerch*> m_aTicker;
  std::vector<int> m_aColumns;
  std::vector<long> m_aWidths;
  std::vector<long> m_aUserSized;
  BOOL m_bAutoSize = FALSE;
  BOOL m_bDirty = FALSE;
  int m_iShowLine = 0;
  int m_iFixedCols = 0;
  int m_iMainBlock = 0;
  CRect m_rcTabs[2];
  CString m_StrTabs[2];  // "主板", "认股证" in the UI language
  bool m_bListening = false;
  BOOL m_bNumbered = FALSE;
  int m_iDrawnTickerCells = 0;
};

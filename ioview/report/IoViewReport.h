#pragma once
// CIoViewReport: the quote report ("商品报价", command 33357, type name "IoViewReport"). One row per
// merchandise of the block it shows (a market, a user group, a system block, a screening result or a
// configured block), one column per column of its column set, filled live from the model.
//
// It stands on the report board frame: a virtual grid whose cells come from GetReportCellValue through a
// per-merchandise cache. Only the rows on screen are attended: 50 ms after a scroll, resize or rebuild
// (timer 100002) the report attends them, sends one price request for all of them with four day bars
// each (and the finance files when finance columns show) and lets the hub register their pushes. A push
// with its change set refills only the columns whose source fields changed; changed cells are queued for
// the grid's 50 ms repaint and flash for two seconds in the update colour.
//
// Sorting: a header click on a server-sortable column of a market asks the server for the whole market
// sorted (CMmiReqReport) and repeats the request every 5 s (timer 100001); a configured block asks for
// its block page (CMmiReqBlockReport) the same way; every other column and block sorts in the grid. The
// rows of a user group end with an empty input row.
//
// The report keeps one tab for its block in a tab window that stays hidden (a zero-height strip at the
// bottom): the tab's caption follows the block, and a change of its current tab rebuilds the report.
//
// Runs on the UI thread.

#include <climits>
#include <map>
#include <utility>
#include <vector>

#include "controls/tabs/GuiTabWnd.h"
#include "features/userdata/MerchMarkManager.h"
#include "ioview/report/CellValueCache.h"
#include "ioview/report/IoViewBoardFrame.h"
#include "ioview/report/ReportBlock.h"
#include "ioview/report/ReportScheme.h"
#include "ioview/report/ReportTabClass.h"
#include "model/MmiCommPlugIn.h"
#include "model/MmiCommQuote.h"

class CHotKey;
class CNewMenu;
class CRealtimePrice;
struct T_ReportFillContext;
struct T_ReportNameMark;

constexpr UINT UM_Report_DeferredSetup = 1376;
constexpr UINT_PTR KTimerIdReportServerSort = 100001;
constexpr UINT KTimerPeriodReportServerSort = 5000;
constexpr UINT_PTR KTimerIdReportRequest = 100002;
constexpr UINT_PTR KTimerIdReportSort = 100003;
constexpr UINT KTimerPeriodReportShort = 50;
// One-shot after a refill of every row: the grid goes to the Excel synchronisation under the block's name.
constexpr UINT_PTR KTimerIdReportExcelSync = 100004;
constexpr UINT KTimerPeriodReportExcelSync = 500;
constexpr UINT_PTR KTimerIdReportLatestPrice = 100008;
constexpr UINT KTimerPeriodReportLatestPrice = 30000;
constexpr UINT_PTR KTimerIdReportFlash = 100010;
constexpr UINT KTimerPeriodReportFlash = 500;
constexpr int KReportFlashCount = 5;  // a changed price shows normally at 5, in reverse from 4 down to 1
constexpr UINT KReportTabWndId = 39321;
constexpr int KReportTabStyle = GUITAB_STYLE_TOP;
constexpr UINT_PTR KTimerIdReportAutoPage = 5000;
constexpr UINT KTimerPeriodReportAutoPage = 1000;
// One-shot: shortly after the first prices of a new report, its columns are widened to their texts.
constexpr UINT_PTR KTimerIdReportFitColumns = 100011;
constexpr UINT KTimerPeriodReportFitColumns = 300;
// One-shot: while the rows are sorted in the grid by a column, the values that came in are put in order
// again once this much after the first of them (so a row stays out of place for a second at most).
constexpr UINT_PTR KTimerIdReportResort = 100012;
constexpr UINT KTimerPeriodReportResort = 1000;
constexpr UINT KReportCmdToggleAutoPage = 35163;
constexpr UINT KReportCmdFollowAutoPage = 35164;
constexpr UINT KReportKeyMinus = 189;
constexpr UINT KReportCmdChooseGroupFirst = 35168;  // + index of the user group
constexpr UINT KReportCmdSchemeFirst = 35269;       // + index in the menu's scheme list
constexpr UINT KReportCmdSaveToGroupFirst = 35370;  // + index of the user group
// Block commands and list editing.
constexpr UINT UM_Report_EndGridEdit = 1335;
constexpr UINT UM_Report_TabWndRequest = 1339;
constexpr UINT UM_Report_VScrollPos = 1704;
constexpr int KReportInsertMode = 0x8888;  // keyboard result: insert before the focused row (else replace)
constexpr int KReportMaxUserMerchs = 200;

class CIoViewReport : public CIoViewBoardFrame, public CGuiTabWndCB, public CReportSchemeNotify,
                      public CMerchMarkChangeListener
{
  DECLARE_DYNCREATE(CIoViewReport)

public:
  CIoViewReport();
  ~CIoViewReport() override;

  // ---- server sort fields ----
  // The server's sort field of a column id; false (and -1) when the server cannot sort by it.
  static bool GetServerSortField(int iColumnId, int& iField);
  // The first column id whose field is iField; false (and 0) when none.
  static bool GetHeaderOfServerSortField(int iField, int& iColumnId);
  // Whether a pushed change set touches the sources of a column (ids 34 and 124 always refill).
  static bool IsColumnChanged(int iColumnId, bool bFuturesLike, const int* pChangeSet);
  static bool IsMainlandExchangeMerch(CMerch* pMerch);

  // ---- block and columns ----
  E_BlockType GetBlockType() const { return m_BlockDesc.m_eType; }
  const T_BlockDesc& GetBlockDesc() const { return m_BlockDesc; }
  bool ValidateBlockDesc(T_BlockDesc& desc);
  // Shows a block; false when it does not validate or is the block already shown.
  bool SetBlock(const T_BlockDesc& desc);
  // The same with a server sort field asked for at once (-1: the block's own order).
  bool SetBlockSorted(const T_BlockDesc& desc, int iSortField, BOOL bDesc);
  void SetHeadInfo(const T_HeadInfoGroup& group);
  const T_HeadInfoGroup& GetHeadInfo() const { return m_HeadInfo; }
  void RebuildTabs();
  void RebuildReport();
  void FillRows();
  void SetRowsFromReply(const CArray<CMerch*, CMerch*>& aMerchs);
  // The rows sorted in the grid by a column (not by the server) are put in order again on the values they
  // show now; the selection stays on its merchandise. Nothing without such a sort.
  void ResortRows();
  bool IsSortedLocally() const;
  // The shown block's rows become the list (a screening result): the grid is refilled keeping the selected
  // cell range and the local sort, then the visible rows are asked for again.
  void ReplaceRows(const CArray<CMerch*, CMerch*>& aMerchs);
  // The grid column ids: the column set's, and the appended column of the block's sort field.
  int GetColumnId(int iCol) const;
  int GetColumnSortField(int iCol) const;
  // Data rows in list order (the input row of a user group not counted).
  const CArray<CMerch*, CMerch*>& GetRowMerchs() const { return m_aRows; }
  bool HasInputRow() const { return m_BlockDesc.m_eType == EBTUserBlock; }
  // The merchandise shown in grid row iRow (through the grid's order), null for the input row.
  CMerch* GetRowMerch(int iRow) override;

  // ---- data ----
  virtual void UpdateAttendMerchs();
  void RequestRealtimeData();
  // The four day bars before the server's day of every attended merchandise (the previous-day volumes).
  void RequestPrevDayBars();
  void StartRequestTimer();
  void StartSortTimer();
  void StartServerSort();
  void StopServerSort();
  // Sends the server sort of the shown market or configured block (the plug-in sort while the sort column is
  // 短线 or 中线); 0 when server sorting is off.
  int RequestServerSort(bool bSend);
  // The plug-in service's sort kind of a column: 132 for 短线 (74), 133 for 中线 (75), found; 135 for any other
  // column, not found.
  static int GetSortKindOfHeader(int iColumnId, bool* pFound = nullptr);
  // Asks the plug-in service for the whole ranking by the sort column's signal; 0 when server sorting is off.
  int RequestPlugInSort(bool bSend);
  const CMmiReqMerchSort& GetMerchSortRequest() const { return m_reqMerchSort; }
  // While a plug-in sort runs the ranking's answers come here; the rows take the ranking's order (the block's
  // own merchandise only, the rest after them).
  bool IsPluginPushAttended() override;
  void OnVDataPluginPushUpdate(const CMmiCommBase* pAnswer) override;
  // Refills one row (or every row) and queues the changed cells; pChangeSet limits the columns.
  void UpdateCells(BOOL bAll, CMerch* pMerch, BOOL bFlash, const int* pChangeSet);
  void RefreshLatestPriceColumn();
  // The extent of the grid's nine-character sample in font 0, as the last fill measured it.
  CSize GetSampleTextExtent() const { return m_sizeSampleText; }
  bool IsServerSort() const { return m_bServerSort != 0; }
  int GetSortColumn() const { return m_iSortColumn; }
  const CMmiReqBlockReport& GetBlockReportRequest() const { return m_reqBlockReport; }
  // Sort replies applied since creation (tests and tracing).
  int GetSortReplyCount() const { return m_iSortReplies; }
  // The flashing cells still lit (tests and tracing).
  bool IsCellFlashing(CMerch* pMerch, int iColumnId) const;
  int GetFlashingCount() const { return (int)m_mapFlash.size(); }
  // The flash count left of a cell: 5 just changed, 0 not flashing.
  int GetFlashCount(CMerch* pMerch, int iColumnId) const;
  const CCellValueCache& GetCellCache() const { return m_CellCache; }
  // The visible data rows' merchandise (the attend list's order).
  void GetVisibleMerchs(CArray<CMerch*, CMerch*>& aMerchs);
  float GetPrevDayVolume(CMerch* pMerch) const;
  // ---- automatic paging ----
  // The paging settings shared by every report (section "IoViewReport" of "etcConfig.xml", read once per
  // run): the enabled flag is returned, the period (seconds, 8 when absent) filled in.
  static int GetAutoPageSettings(int& iPeriod);
  static void SetAutoPageSettings(int iEnabled, int iPeriod);
  // Forgets the values read (tests).
  static void ResetAutoPageSettings();
  // bAsk: the user confirms first; a confirmed start enables the setting.
  void StartAutoPage(bool bAsk);
  void StopAutoPage();
  bool IsAutoPaging() const { return m_iAutoPagePeriod != INT_MAX; }
  // One page forward (iDelta < 0): the rows after the last visible one, back to the first page at the end.
  void ScrollPage(short iDelta);
  int GetPageFirstRow() const { return m_iPageFirstRow; }
  int GetPageLastRow() const { return m_iPageLastRow; }
  void SetPageRange(int iFirst, int iLast)
  {
    m_iPageFirstRow = iFirst;
    m_iPageLastRow = iLast;
  }
  // The horizontal scroll position the last page turn kept (0 after a forced request).
  void SetHScrollPos(int iPos) { m_iPageHScrollPos = iPos; }
  int GetPageHScrollPos() const { return m_iPageHScrollPos; }

  // The user groups' source; null until the store exists.
  static void SetUserBlocks(IReportUserBlocks* pBlocks);
  static IReportUserBlocks* GetUserBlocks();

  // ---- the view contract ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  // A derived report's own part of its page element: read from the element after the colours and fonts,
  // written right after the opening tag. The report itself has none.
  virtual BOOL ReadExtraXml(TiXmlElement* pElement);
  virtual CString GetExtraXml();
  // Also puts the columns back to the first one: what comes is a new round of the same report.
  void ForceRequestViewData() override;
  bool IsNeedPriceDetail() override { return true; }
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnVDataGridHeaderChanged(int) override { RebuildReport(); }
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataRealtimePriceDetailUpdate(CMerch* pMerch, const CRealtimePrice* pDetail) override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override;
  void OnVDataReportSortUpdate(int iMarketId, int iSortType, int iDesc, int iStart, int iKeyCount,
                               const CArray<CMerch*, CMerch*>& aMerchs) override;
  void OnVDataBlockSortUpdate(int iBlockId, int iSortType, int iDesc, int iStart, int iKeyCount,
                              const CArray<CMerch*, CMerch*>& aMerchs) override;
  void OnVDataReportUpdate() override;
  bool OnLanguageChanged() override;

  // ---- keys, double click and editing ----
  // Selects the first or the last instrument row (and brings it into sight); false while the focus cell is
  // being edited.
  bool SelectEdgeRow(bool bLast);
  // PageDown (a key-down for the grid): the grid turns the page, but not past the list. The row after the
  // last instrument (the empty row, a group's input row) is no page of its own: a turn that would show
  // nothing else keeps the last page, and the selection stops on the last instrument.
  void PageDownRows(const MSG& msg);
  // Enter (scan codes 28 and 284) ends an in-place edit, or opens the selected merchandise in lock mode.
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // Only the Code column of a user group can be edited (the column count when it has none); none elsewhere.
  void GetEditableColumns(CArray<long, long>& aColumns);
  void ApplyEditableColumns();
  // In lock mode a double click outside the editable columns makes the row's merchandise the page's.
  void OnGridDblClick(int iRow, int iCol);
  // An in-place edit begins: in the Code column of a group the keyboard wizard opens under the cell, owned by
  // the report, and the edit stays open while the wizard has the focus; elsewhere an open wizard is closed.
  void OnGridBeginEdit(int iRow, int iCol);
  // Each change of the edit's text goes to the wizard the report opened; the end of the edit closes that one.
  int OnEditTextChanged(int iRow, int iCol, CString* pText) override;
  int OnEndEdit(int iRow, int iCol, CString StrOld, CString StrNew) override;
  // The base's activation first: the report becomes the list whose rows PageUp and PageDown walk in any view.
  void OnIoViewActive() override;
  // Also closes the keyboard wizard the report owns and ends an in-place edit.
  void OnIoViewDeactive() override;

  // ---- right-button menu ----
  // The popup of menu 285 filled for the shown block (placeholders removed).
  void BuildReportMenu(CNewMenu& menu);
  // The shown schemes in menu order: the default first, system schemes, the others, the custom one last.
  void GetSchemeMenuNames(CStringArray& aNames) const;
  void ShowBoardMenu(CPoint ptScreen) override;

  // ---- navigation and display ----
  CMerch* GetSelectedMerch();
  void SelectMerchRow(CMerch* pMerch);
  CMerch* GetMerch() override;
  CMerch* GetNextMerch(CMerch* pMerch, BOOL bPrev) override;
  void GetShowingMerchs(CArray<CMerch*, CMerch*>& aMerchs) override;
  void LocateMerch(CMerch* pMerch) override;
  void OpenSelectedMerch();
  void SetChildFrameTitle() override;
  void UnLockRedraw() override;
  void OnIoViewColorChanged() override;
  // Font 0 to the grid's cells, rows sized again, and every column the user has not sized fitted to its
  // texts (the cells keep their values).
  void OnIoViewFontChanged() override;
  // Fits every column the user has not sized to its texts (header and rows), keeping a gap of two digits;
  // growOnly leaves a column that is wide enough as it is, and the name column as the scheme has it.
  void FitUndraggedColumns(bool growOnly);
  // The hidden tab window that carries the block's tab.
  CGuiTabWnd& GetTabWnd() { return m_GuiTabWnd; }
  void UpdateRowsPerPage();
  int GetRowsPerPage() const { return m_iRowsPerPage; }
  // The strip above the grid of a configured block ("%s 板块" with its name); empty for other blocks.
  const CRect& GetTitleStripRect() const { return m_RectTitle; }
  CString GetTitleStripText() const;
  // The report keeps one tab: both answer TRUE and change nothing.
  BOOL SelectBlockTab(const CString&) { return TRUE; }
  BOOL SelectUserBlockTab(BOOL) { return TRUE; }

  // ---- scheme and grid callbacks ----
  void OnSchemeRemoved(const CString&) override {}
  void OnSchemeChanged(int iReportType, const CString& StrName) override;
  void OnFixedRowClick(CCellID& cell) override;
  void OnVScrolled() override { StartRequestTimer(); }
  // The tab window asks before it reacts to a click: every action is allowed.
  void OnRightClickTab(int, int, int) override {}

  // ---- tab classes, block commands and list editing (IoViewReportTabs.cpp, IoViewReportBlocks.cpp) ----
  void LoadTabClass();
  // Switches to another class; false when it is the class shown or there is no such class.
  bool SelectTabClass(int iClassId);
  int GetTabClassId() const { return m_iTabClassId; }
  const CString& GetTabClassName() const { return m_strTabClassName; }
  const std::vector<T_SimpleTabInfo>& GetTabs() const { return m_arrTabs; }
  bool IsLogicBlockShown() const { return m_BlockDesc.m_eType == EBTLogicBlock; }
  // The block chooser (CBlockSelect) on the shown block; OK shows the chosen block.
  void ChooseBlock();
  void RefreshBlock() { RebuildTabs(); }
  // The keyboard wizard's choice: select a shown merchandise, else insert it before the focused row
  // (KReportInsertMode) or replace the focused row's. A user group's edit is written to the user-block store.
  void OnKeyboardResult(const CHotKey* pResult, int iMode);
  void InsertMerch(CMerch* pMerch);
  void DeleteRow(int iRow);
  void DeleteSelectedRow();
  void MoveSelectedRow(bool bUp);
  void CloseKeyboardWizard();
  // A user-block store notice (1: members changed, 2: groups added, deleted or renamed).
  void OnUserBlockChanged(int iCode);
  // Hands a store notice to every report there is.
  static void NotifyUserBlockChanged(int iCode);
  // The block configuration changed: a configured block (kind 1 members or name, 2 removed), or every block
  // after a reload (id -2). Reports showing a configured block take its members again.
  static void NotifyBlockConfigChanged(int iBlockId, int iKind);
  void OnBlockConfigChanged(int iBlockId, int iKind);
  // A mark of a merchandise changed: its row is refilled unless it still has a numbered mark of the same type.
  void OnMerchMarkChanged(int iMarketId, const CString& StrCode, const T_MarkData& oldMark) override;

  // The XML text of a block element (attribute values escaped).
  static CString MakeBlockXml(const T_BlockDesc& desc);

protected:
  void InitColumns() override;
  void RequestVisibleData() override { RequestRealtimeData(); }
  void OnScrollSettled() override { RequestRealtimeData(); }
  void OnGetDisplayInfo(T_GridItem& item) override;
  void ResetBoardCells() override;
  LRESULT OnDeferredSetup(WPARAM, LPARAM);
  LRESULT OnKeyboardResultMessage(WPARAM, LPARAM);
  LRESULT OnEndGridEditMessage(WPARAM, LPARAM);
  LRESULT OnTabWndRequest(WPARAM, LPARAM);
  LRESULT OnVScrollPosMessage(WPARAM, LPARAM);
  // The commands of the block menus and the list editing; FALSE for any other id.
  BOOL OnBlockCommand(UINT nID);
  void RegisterBlockHandlers();
  void UnregisterBlockHandlers();

private:
  struct T_Column
  {
    int iId = 125;
    int iField = -1;
    int iWidth = 70;
    CString StrHead;
  };
  void GetCellValue(CMerch* pMerch, int iColumnId, int iRow, T_CellValue& item);
  void MakeFillContext(CMerch* pMerch, int iColumnId, int iRow, T_ReportFillContext& context, T_ReportNameMark& mark);
  BOOL CompareRows(int iRowA, int iRowB);
  // Sorts the grid's rows by a column on a snapshot of the values they show now (stable: equal rows keep
  // their order).
  void SortRowsOnValues(int iCol, BOOL bAscending);
  // The selected merchandise and the focus column, to find again after the rows moved.
  struct T_KeptSelection
  {
    CMerch* pMerch = nullptr;
    int iFocusCol = -1;
  };
  T_KeptSelection KeepSelection();
  void RestoreSelection(const T_KeptSelection& kept);
  // A header click's sort starts without a focus cell or a selection; with bAwaitAnswer also the server's first
  // answer in the new order, which finds none to keep (what was read as the merchandise meanwhile selected the
  // first row shown in the old order).
  void ClearSelectionForSort(bool bAwaitAnswer);
  // A value of a row changed: a local sort puts the rows in order again shortly.
  void NoteValueChanged();
  int FindVisibleRow(CMerch* pMerch);
  void ApplySortReply(const CArray<CMerch*, CMerch*>& aMerchs, int iCount);
  void ExpireFlashes(bool bAll);
  bool LoadDefaultScheme();
  void LayoutTitleStrip();
  void LayoutTabWnd();
  // Scroll bars and tab window on the view's background colour.
  void SetReportColours();

  T_BlockDesc m_BlockDesc;
  T_HeadInfoGroup m_HeadInfo;
  CGuiTabWnd m_GuiTabWnd;
  BOOL m_bTabSwitching = FALSE;  // the report itself makes its tab current: the change notice is ours
  CArray<T_Column, const T_Column&> m_aColumns;  // grid columns, the appended sort column last
  CArray<CMerch*, CMerch*> m_aRows;              // data rows in list (or server) order, not owned
  int m_iSortColumn = 0;
  CMmiReqBlockReport m_reqBlockReport;
  CMmiReqMerchSort m_reqMerchSort;
  int m_bServerSort = 0;
  int m_iSortReplies = 0;
  bool m_bSortClicked = false;  // a header click's server sort waits for its first answer
  int m_bShowGridLine = 0;
  // Set by a rebuild with rows: the first prices that arrive widen the columns their numbers do not fit.
  bool m_bFitOnFirstPrices = false;
  int m_iTabClassId = 0;
  int m_iLatestPriceCol = -1;
  CSize m_sizeSampleText{0, 0};
  LOGFONT m_SampleTextFont;  // the font m_sizeSampleText was measured in
  bool m_bSampleTextMeasured = false;
  void StoreSampleTextExtent();
  int m_iRowsPerPage = 0;
  CRect m_RectTitle;
  int m_iPageHScrollPos = 0;
  int m_iPageFirstRow = 0;
  int m_iPageLastRow = 99;
  int m_iAutoPagePeriod = INT_MAX;
  int m_iAutoPageCountdown = 0;
  std::map<CString, float> m_mapPrevDayVolume;
  CCellValueCache m_CellCache;
  std::vector<T_CellValue> m_aSortValues;  // the sort column's values while a local sort runs
  bool m_bResortPending = false;            // the re-sort timer runs
  std::map<std::pair<CMerch*, int>, int> m_mapFlash;  // cell -> flash count left
  // Tab classes and list editing.
  CString m_strTabClassName;
  std::vector<T_SimpleTabInfo> m_arrTabs;
  bool m_bWritingUserBlock = false;  // our own edit is being written to the store: its notice is ours
  // Writes the shown user group's list to the store; false when the block is no user group or the store
  // has no such group.
  bool StoreUserBlockList();
  void SelectRow(int iRow, int iCol);
  int FindRowOfMerch(CMerch* pMerch);
};

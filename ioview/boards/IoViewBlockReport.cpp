/*
 * Shows a table of market blocks, one row per block, in which the view keeps only block ids; the
 * figures live in the blocks of the shared CBlockConfig and are read whenever the virtual grid
 * asks for a cell. OnCreate posts a start message, and its handler selects the tab, fills the rows
 * and applies a saved sort. A sort is either the server's, where the answer reorders the id list,
 * or local, where the grid permutes row numbers through CompareBlockRows. Statistics that arrive
 * are written into the shared blocks first, and the affected rows are redrawn afterwards. Timers
 * repeat the requests and keep the date in the title current.
 */
#include "ioview/boards/IoViewBlockReport.h"

#include <tinyxml.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <set>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "controls/grid/GridCellNormalSys.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/boards/BlockReportRows.h"
#include "ioview/quote/QuotePageShared.h"
#include "ioview/report/ReportCellFill.h"
#include "model/BlockDesc.h"
#include "model/Market.h"
#include "model/MarketTime.h"
#include "model/Merch.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"

IMPLEMENT_DYNCREATE(CIoViewBlockReport, CIoViewBase)

namespace {

constexpr UINT kBlockRight = 0x826;  // right, vertically centred, single line, no prefix
// The same flags without DT_RIGHT (0x002), which leaves left alignment; GetCellItem gives it to
// column 1.
constexpr UINT kBlockLeft = 0x824;
// With one header row, data row n reads m_aRows[n - 1]. Several methods write that offset as a
// plain 1, so a change here has to be made there as well.
constexpr int kBlockFixedRows = 1;
constexpr int kBlockFixedCols = 2;
constexpr int kBlockBarHeight = 18;
// Width factors (over 16 of the font sample) of columns 0..10; the last two belong to no shown column.
constexpr int kBlockWidthFactors[13] = {40, 120, 90, 90, 90, 90, 90, 90, 90, 90, 120, 90, 90};
// The broker-names item of menu 565.
constexpr UINT kBlockMenuBrokerNames = 46963;
constexpr UINT kBlockMenuFind = 34015;

CString BlockText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

}  // namespace

CIoViewBlockReport::CIoViewBlockReport() : m_GridCtrl(0, 0, 0, 0)
{
  m_ReqBlockSort.m_iMarketId = -1;
  m_ReqBlockSort.m_bDescSort = 1;
  m_ReqBlockSort.m_iStart = 0;
  m_ReqBlockSort.m_iCount = -1;
  m_ReqBlockSort.m_eSortType = 201;
  // Handles the message that OnCreate posts to itself, so OnCreated runs only after OnCreate has
  // finished.
  AddMessageHandler(UM_BlockReportStart, [this](WPARAM, LPARAM) {
    OnCreated();
    return (LRESULT)0;
  });
}

CIoViewBlockReport::~CIoViewBlockReport()
{
  // The main frame and the block config both hold a plain pointer to this view and would call a
  // dead object if it stayed there. The wizard owner is cleared only if it is still this view, and
  // the listener only if it was really added.
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (frame->GetKeyboardWizardOwner() == this) frame->SetKeyboardWizardOwner(nullptr, 6);
  if (m_bListening)
    if (CBlockConfig* config = CBlockConfig::Peek()) config->RemoveListener(this);
}

CBlockConfig* CIoViewBlockReport::Config() { return CBlockConfig::Peek(); }

// ---- creation ----

int CIoViewBlockReport::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);

  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, this, CRect(0, 0, 0, 0), 10203);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), 10204);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  m_XSBHorz.SetScrollRange(0, 10, TRUE);

  m_GridCtrl.Create(CRect(0, 0, 0, 0), this, KBlockReportGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_GridCtrl.SetTextColor(CLR_DEFAULT);
  m_GridCtrl.SetFixedTextColor(CLR_DEFAULT);
  m_GridCtrl.SetTextBkColor(CLR_DEFAULT);
  m_GridCtrl.SetGridBkColor(CLR_DEFAULT);
  m_GridCtrl.SetFixedBkColor(CLR_DEFAULT);
  m_GridCtrl.SetDefCellWidth(60);
  m_GridCtrl.SetChangedCellTimer(0);
  // In virtual mode the grid stores no texts: it sends GVN_GETDISPINFO for a cell and GetCellItem
  // fills it in.
  m_GridCtrl.SetVirtualMode(TRUE);
  // The two numbers are stored data rows, not screen positions, so CompareBlockRows can hand them
  // straight to RowBlock.
  m_GridCtrl.SetCompareFunction(GridVirtualCompare([this](int a, int b) { return CompareBlockRows(a, b); }));
  m_GridCtrl.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
  m_GridCtrl.SetDoubleBuffering(TRUE);
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFormat(kBlockRight);

  m_XSBVert.SetOwner(&m_GridCtrl);
  m_XSBHorz.SetOwner(&m_GridCtrl);
  m_GridCtrl.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);

  m_GridCtrl.SetAutoResort(FALSE);
  m_GridCtrl.SetCallBack(this);
  m_GridCtrl.EnableGridLines(0);
  m_GridCtrl.SetFirstSortAscendingFlag(FALSE);
  m_GridCtrl.SetSingleRowSelection(TRUE);
  m_GridCtrl.SetListMode(TRUE);
  m_GridCtrl.SetFixedRowCount(kBlockFixedRows);
  m_GridCtrl.SetFixedColumnCount(kBlockFixedCols);
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));

  InitColumns();
  // Posted, not called: the tabs, timers and listener set up below are in place before OnCreated
  // selects a tab.
  PostMessage(UM_BlockReportStart, 0, 0);
  BuildTabs();
  SetTimer(KTimerIdBlockStats, KTimerPeriodBlockReport);
  SetTimer(KTimerIdBlockDate, KTimerPeriodBlockReport);
  if (m_pViewData) MarketTimeOr(m_pViewData->GetServerTime()).GetGmtTm(&m_tmToday);
  // No repaint is asked for, because LayoutBlockReport has yet to give the title its rectangle.
  UpdateTodayDate(false);
  if (CBlockConfig* config = CBlockConfig::Instance()) {
    config->AddListener(this);
    m_bListening = true;
  }
  m_XSBVert.SetBkColor(GetIoViewColor(ESCBackground));
  m_XSBHorz.SetBkColor(GetIoViewColor(ESCBackground));
  return 0;
}

void CIoViewBlockReport::OnCreated()
{
  m_bCreated = 1;
  // SelectTab resets the header and the server flag and ends with its own sort by column 2, which
  // may also change the direction in the request. All three are therefore read before it runs.
  const int header = m_iSortHeader;
  const int serverSorted = m_bServerSorted;
  const int desc = m_ReqBlockSort.m_bDescSort;
  // SelectTab's own sort clears the pending one: keep the saved sort first.
  const int pendingHeader = m_iPendingSortHeader, pendingDir = m_iPendingSortDir;
  SelectTab(0);
  // A sort read by FromXml wins over the one the view had. For example, SORTHEADER 4 with
  // SORTHEADER_DESC -1 becomes SortByColumn(4, -1).
  if (pendingHeader != -1) {
    SortByColumn(pendingHeader, pendingDir);
  } else if (serverSorted && header >= 0) {
    SortByColumn(header, desc ? 1 : -1);
  }
}

void CIoViewBlockReport::InitColumns()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  CStringArray texts;
  T_BlockDataPseudo::GetDefaultHeaderNames(texts);
  m_GridCtrl.SetFixedRowCount(kBlockFixedRows);
  m_GridCtrl.SetFixedColumnCount(kBlockFixedCols);
  m_GridCtrl.ClearNonFixedRows();
  m_GridCtrl.SetColumnCount((int)texts.GetSize());
  // Needs the column count set just above: SetColumnWidths returns at once while the grid has no
  // columns.
  SetColumnWidths();
  m_GridCtrl.AutoSizeRows();
  m_GridCtrl.Refresh();
}

void CIoViewBlockReport::SetColumnWidths()
{
  if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetColumnCount() <= 0) return;
  // The sample extent is taken as a positive width. With a sample of 24 pixels, a factor of 120
  // gives 24 * 120 / 16 = 180 pixels; multiplying first keeps the integer division from losing
  // more than a fraction of a pixel.
  const int w = std::abs((int)m_GridCtrl.GetFontSampleExtent(GetIoViewFont(0), TRUE).cx);
  for (int c = 0; c < m_GridCtrl.GetColumnCount() && c < (int)std::size(kBlockWidthFactors); ++c)
    m_GridCtrl.SetColumnWidth(c, w * kBlockWidthFactors[c] / 16);
  // Has to follow the loop, which sets the base widths again and so drops what earlier calls had
  // added.
  GrowColumnsToShownRows();
}

// Measures the header row and the rows now on screen, not the whole list, so the cost follows the
// window height. A row scrolled into view later is measured at the next call.
void CIoViewBlockReport::GrowColumnsToShownRows()
{
  if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() <= 0) return;
  // The factors count square characters; latin letters and digits of a proportional face, and the cell's own
  // margins, take more than they allow, and a figure cut at its first digits reads as another figure. The room
  // of two digits stands for the margins, as on the boards.
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFBig));
  const int gap = dc.GetTextExtent(CString(L"00")).cx;
  dc.SelectObject(old);
  bool grew = m_GridCtrl.GrowColumnsToRow(0, gap) != FALSE;
  const CCellRange visible = m_GridCtrl.GetVisibleNonFixedCellRange();
  // The call stands to the left of || so that a row is still measured after an earlier one has
  // widened a column. An invalid range ends the loop before its first pass.
  for (int row = visible.GetMinRow(); visible.IsValid() && row <= visible.GetMaxRow(); ++row)
    grew = (m_GridCtrl.GrowColumnsToRow(row, gap) != FALSE) || grew;
  if (grew) m_GridCtrl.Invalidate();
}

// ---- tabs and rows ----

void CIoViewBlockReport::BuildTabs()
{
  // The flag is held at 0 while the tabs are rebuilt and put back at the end. The new tabs start
  // with empty id lists and no scroll position; SelectTab fills the list of the tab it shows.
  const int created = m_bCreated;
  m_bCreated = 0;
  m_aTabs.clear();
  T_BlockReportTab all;
  // The id -2 marks the tab that gathers the blocks of many collections; SelectTab and
  // GetAttendMarketDataArray test for it.
  all.m_iClassId = -2;
  all.m_StrName = BlockText(L"IoViewBlockReport_1250_0", L"所有板块");
  m_aTabs.push_back(all);
  CArray<long> ids;
  // Counts the collections before the filters below, while m_aTabs also holds the all-blocks tab.
  // With 5 collections that all pass there are 6 tabs and the class is kept; if one is skipped
  // there are 5, and 5 >= 5 sets the class back to -2.
  int collectionCount = 0;
  if (CBlockConfig* config = Config()) {
    collectionCount = config->GetCollectionIds(ids);
    bool skippedTypeOne = false;
    for (int i = 0; i < ids.GetSize(); ++i) {
      CBlockCollection* collection = config->FindCollection((int)ids[i]);
      if (!collection) continue;
      // Only the first collection with a classification block is left out; a later one goes
      // through the ordinary tests.
      if (!skippedTypeOne && collection->HasClassificationBlock()) {
        skippedTypeOne = true;
        continue;
      }
      // An empty collection has no front block to read the type from, so this test must come
      // first. The first block's type stands for the whole collection.
      if (collection->m_aBlocks.empty()) continue;
      const int type = collection->m_aBlocks.front()->GetType();
      if (type != 0 && type != 10000) continue;
      T_BlockReportTab tab;
      tab.m_iClassId = collection->m_iId;
      tab.m_StrName = collection->m_StrName;
      m_aTabs.push_back(tab);
    }
  }
  // Unless every collection became a tab, the board falls back to all blocks.
  if (collectionCount >= (int)m_aTabs.size()) m_iCurClassId = -2;
  // -1 means no current tab; CancelSort, ApplyBlockSortAnswer and GetAttendMarketDataArray then do
  // nothing with the tabs.
  if (m_iCurTab >= (int)m_aTabs.size()) m_iCurTab = -1;
  m_bCreated = created;
}

BOOL CIoViewBlockReport::ShowBlockList(int iIndex)
{
  // The board has no tab window: every list index shows the all-blocks tab.
  if (iIndex < 0 || m_aTabs.empty()) return FALSE;
  SelectTab(0);
  if (GetSafeHwnd()) InvalidateRect(&m_rcTitle, FALSE);
  return TRUE;
}

void CIoViewBlockReport::SelectTab(int iTab)
{
  (void)iTab;
  const int tab = 0;  // no tab window: always the all-blocks tab
  if (m_aTabs.empty()) BuildTabs();
  // The scroll position of the tab being left has to be saved before the rows are refilled below,
  // since it is read from the grid.
  if (m_iCurTab >= 0 && m_iCurTab < (int)m_aTabs.size() && m_GridCtrl.GetSafeHwnd()) {
    const CCellID topLeft = m_GridCtrl.GetTopleftNonFixedCell();
    if (m_GridCtrl.IsValid(topLeft)) {
      m_aTabs[m_iCurTab].m_iTopRow = topLeft.row;
      m_aTabs[m_iCurTab].m_iLeftCol = topLeft.col;
    }
  }
  m_iPrevTab = m_iCurTab;
  m_iCurTab = tab;
  T_BlockReportTab& current = m_aTabs[tab];
  m_iCurClassId = current.m_iClassId;
  // Resetting the sort here, without CancelSort, means the sort at the end finds no earlier column
  // and does not copy the tab's old id list over the new rows.
  m_iSortHeader = -1;
  m_bServerSorted = 0;
  m_aRows.RemoveAll();
  CBlockConfig* config = Config();
  if (config && current.m_iClassId == -2) {
    // Starts at 1 to pass over the all-blocks tab itself. Two class ids and the collections whose
    // first block is not of type 0 add nothing, so a collection can have a tab and still be absent
    // from these rows.
    for (size_t t = 1; t < m_aTabs.size(); ++t) {
      const int classId = m_aTabs[t].m_iClassId;
      if (classId == blockreport::KSkippedClassA || classId == blockreport::KSkippedClassB) continue;
      CBlockCollection* collection = config->FindCollection(classId);
      if (!collection || collection->m_aBlocks.empty() || collection->m_aBlocks.front()->GetType() != 0) continue;
      CArray<long> blockIds;
      collection->GetBlockIds(blockIds);
      blockreport::AppendAllTabIds(blockIds, m_aRows);
    }
  } else if (config) {
    if (CBlockCollection* collection = config->FindCollection(current.m_iClassId)) collection->GetBlockIds(m_aRows);
  }
  // This copy is the unsorted order. CancelSort restores the rows from it and ApplyBlockSortAnswer
  // arranges its ids, so it must be taken before any sort touches m_aRows.
  current.m_aBlockIds.Copy(m_aRows);
  FillRows();
  if (m_GridCtrl.GetSafeHwnd()) {
    int row = current.m_iTopRow, col = current.m_iLeftCol;
    // A tab never scrolled, or one whose list has become shorter, has no usable position; the view
    // then starts at the first cell that is not fixed, row 1, column 2.
    if (row < kBlockFixedRows || col < kBlockFixedCols || !m_GridCtrl.IsValid(row, col)) {
      row = kBlockFixedRows;
      col = kBlockFixedCols;
    }
    ScrollToCell(row, col);
  }
  RequestLogicBlock();
  // Each tab opens sorted by column 2 with direction 1. This also clears a pending sort, which is
  // why OnCreated reads that one beforehand.
  SortByColumn(2, 1);
}

void CIoViewBlockReport::ScrollToCell(int iRow, int iCol)
{
  if (!m_GridCtrl.GetSafeHwnd() || !m_GridCtrl.IsValid(iRow, iCol)) return;
  m_GridCtrl.ScrollCellToTopLeft(iRow, iCol);
  // The focus cell is more than a marker: GetMerch reads its row to find the current block. The
  // selection covers the full row, while the focus is on one cell.
  m_GridCtrl.SetFocusCell(iRow, iCol);
  m_GridCtrl.SetSelectedRange(CCellRange(iRow, 0, iRow, m_GridCtrl.GetColumnCount() - 1), FALSE, TRUE);
}

void CIoViewBlockReport::FillRows()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.ClearNonFixedRows();
  m_GridCtrl.SetRowCount(kBlockFixedRows + (int)m_aRows.GetSize());
  // A permutation left by a local sort belongs to the old list and would lead positions to the
  // wrong ids, so it is dropped together with the old rows.
  m_GridCtrl.ResetRowOrder();
  GrowColumnsToShownRows();
  m_GridCtrl.Refresh();
}

// Takes a stored data row counted from 1, not a screen position; callers that have a position
// translate it with GetOrderedRow first. The header row, a row past the end and a missing config
// all give null.
CBlockLikeMarket* CIoViewBlockReport::RowBlock(int iDataRow) const
{
  CBlockConfig* config = Config();
  if (!config || iDataRow < 1 || iDataRow > (int)m_aRows.GetSize()) return nullptr;
  return config->FindBlock((int)m_aRows[iDataRow - 1]);
}

// Column and header numbers are the same here. GetCellItem and CompareBlockRows go through this
// method, but the sorting methods use the column directly, so another column order would need
// changes there too.
int CIoViewBlockReport::ColumnHeader(int iCol) const { return iCol; }

// ---- sorting ----

void CIoViewBlockReport::SortByColumn(int iColumn, int iDirection)
{
  CStringArray texts;
  T_BlockDataPseudo::GetDefaultHeaderNames(texts);
  // The bound comes from the header names and not from the grid, so a sort can be recorded before
  // the grid window exists.
  if (iColumn < 0 || iColumn >= (int)texts.GetSize()) return;
  SortByHeader(CCellID(0, iColumn), iDirection);
}

// For a local sort a positive direction means descending and a negative one ascending. 0, which a
// header click passes, flips the order if the column is already sorted locally and otherwise
// starts descending.
void CIoViewBlockReport::SortByHeader(const CCellID& cell, int iDirection)
{
  if (cell.row < 0 || cell.col < 0 || (m_GridCtrl.GetSafeHwnd() && !m_GridCtrl.IsValid(cell))) return;
  m_iPendingSortHeader = -1;
  m_iPendingSortDir = 0;
  // Column 0 holds the running number, so choosing it ends the sort and brings back the unsorted
  // list from the top.
  if (cell.col == 0) {
    if (m_iSortHeader != -1) CancelSort(true);
    m_iSortHeader = -1;
    return;
  }
  // DecideSort gets -1 as the current server column while the present sort is local or absent, so
  // a local sort on the same column does not count as a server sort already running.
  const blockreport::T_SortDecision d = blockreport::DecideSort(
      cell.col, m_iCurClassId, m_bServerSorted ? m_iSortHeader : -1, m_ReqBlockSort.m_bDescSort, iDirection);
  if (d.m_bServerSort) {
    if (m_iSortHeader != -1 && m_iSortHeader != cell.col) CancelSort(false);
    // The ids in the old order are replaced by a placeholder id until the answer comes. The row
    // count stays, and ApplyBlockSortAnswer rebuilds the list from the tab's m_aBlockIds.
    for (int i = 0; i < m_aRows.GetSize(); ++i) m_aRows[i] = CBlockConfig::GetUserBlockId();
    // Repeats the request every period so that the order follows the market; CancelSort stops it.
    if (GetSafeHwnd()) SetTimer(KTimerIdBlockSortResend, KTimerPeriodBlockReport);
    m_ReqBlockSort.m_eSortType = d.m_iSortKind;
    m_ReqBlockSort.m_bDescSort = d.m_bDesc;
    m_bServerSorted = 1;
    m_iSortHeader = cell.col;
    if (m_GridCtrl.GetSafeHwnd()) {
      // In a server sort the order lies in m_aRows itself, so the grid's own sorting is switched
      // off and its permutation reset. The sort column is set again when the answer arrives.
      m_GridCtrl.SetSortColumn(-1);
      m_GridCtrl.SetAutoResort(FALSE);
      m_GridCtrl.ResetRowOrder();
      m_GridCtrl.EnsureVisible(kBlockFixedRows, cell.col);
      m_GridCtrl.Refresh();
    }
    // Must come after m_bServerSorted is set, since RequestBlockSort sends nothing without it.
    RequestBlockSort();
    return;
  }
  // A local sort: the grid orders its rows with CompareBlockRows.
  if (m_iSortHeader != -1 && m_iSortHeader != cell.col) CancelSort(false);
  // After a change of column CancelSort has set the header to -1, and after a server sort the flag
  // is still set, so both cases count as a new column and start descending.
  const bool sameColumn = !m_bServerSorted && m_iSortHeader == cell.col;
  m_bServerSorted = 0;
  m_iSortHeader = cell.col;
  // The column is recorded even when there is no grid or nothing to order; only the sorting itself
  // is left out.
  if (!m_GridCtrl.GetSafeHwnd() || m_aRows.GetSize() < 2) return;
  BOOL ascending = FALSE;
  if (iDirection > 0) ascending = FALSE;
  else if (iDirection < 0) ascending = TRUE;
  else ascending = sameColumn ? !m_GridCtrl.GetSortAscending() : FALSE;
  m_GridCtrl.SetAutoResort(TRUE);
  m_GridCtrl.SortItems(cell.col, ascending);
  m_GridCtrl.Refresh();
}

// Puts the tab's unsorted ids back and forgets the sort. With bRestore the rows are filled anew
// and the view goes to the first cell; without it, as when another column is about to be sorted,
// the scroll position is not moved on purpose.
void CIoViewBlockReport::CancelSort(bool bRestore)
{
  if (m_iCurTab < 0 || m_iCurTab >= (int)m_aTabs.size()) return;
  if (GetSafeHwnd()) KillTimer(KTimerIdBlockSortResend);
  m_iSortHeader = -1;
  m_bServerSorted = 0;
  T_BlockReportTab& tab = m_aTabs[m_iCurTab];
  m_aRows.Copy(tab.m_aBlockIds);
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.SetSortColumn(-1);
  m_GridCtrl.SetAutoResort(FALSE);
  if (bRestore) {
    tab.m_iTopRow = kBlockFixedRows;
    tab.m_iLeftCol = kBlockFixedCols;
    FillRows();
    ScrollToCell(kBlockFixedRows, kBlockFixedCols);
  } else {
    m_GridCtrl.SetRowCount(kBlockFixedRows + (int)m_aRows.GetSize());
    m_GridCtrl.ResetRowOrder();
    m_GridCtrl.Refresh();
  }
}

// Puts a locally sorted list in order again after its figures have changed. Columns 0 and 1 are
// left alone, and so is a server sort, whose order comes only from an answer.
void CIoViewBlockReport::ResortLocal()
{
  if (m_iSortHeader < 2 || m_bServerSorted || !m_GridCtrl.GetSafeHwnd()) return;
  const CCellID focus = m_GridCtrl.GetFocusCell();
  m_GridCtrl.SortItems(m_iSortHeader, m_GridCtrl.GetSortAscending());
  // The focus returns to the same screen position, not to the same block: if another block moves
  // there, GetMerch answers for that one.
  if (m_GridCtrl.IsValid(focus)) m_GridCtrl.SetFocusCell(focus);
  m_GridCtrl.Refresh();
}

bool CIoViewBlockReport::CompareBlockRows(int iRowA, int iRowB) const
{
  // The column the grid is sorting by comes first, and m_iSortHeader serves while the grid has
  // none. The direction plays no part here; SortItems receives it separately.
  const int header = ColumnHeader(m_GridCtrl.GetSortColumn() >= 0 ? m_GridCtrl.GetSortColumn() : m_iSortHeader);
  return blockreport::CompareBlocks(RowBlock(iRowA), RowBlock(iRowB), header) != 0;
}

void CIoViewBlockReport::OnFixedRowClick(CCellID& cell) { SortByHeader(cell, 0); }

// ---- requests and answers ----

void CIoViewBlockReport::RequestBlockSort()
{
  // A tick of the resend timer that arrives after the sort has ended therefore sends nothing.
  if (!m_bServerSorted) return;
  m_ReqBlockSort.m_iMarketId = -1;
  m_ReqBlockSort.m_iStart = 0;
  m_ReqBlockSort.m_iCount = -1;
  if (m_pViewData) DoRequestViewData(m_ReqBlockSort);
}

void CIoViewBlockReport::RequestLogicBlock()
{
  CBlockConfig* config = Config();
  // The statistics are not requested while the current class is a user collection.
  if (CBlockConfig::IsUserCollectionId(m_iCurClassId)) return;
  (void)config;
  CMmiReqLogicBlock req;
  req.m_iBlockParam = -1;
  if (m_pViewData) DoRequestViewData(req);
  if (GetSafeHwnd()) KillTimer(KTimerIdBlockLogic);
}

void CIoViewBlockReport::ForceRequestViewData()
{
  if (m_bServerSorted) RequestBlockSort();
  else RequestLogicBlock();
}

void CIoViewBlockReport::OnVDataPluginPushUpdate(const CMmiCommBase* pAnswer)
{
  if (!pAnswer || pAnswer->m_eCommType != ECTRespPlugIn) return;
  const auto* plugIn = dynamic_cast<const CMmiCommBasePlugIn*>(pAnswer);
  if (!plugIn) return;
  // A requested answer and an unasked push of block statistics share one path. The cast is checked
  // in each case, so a message whose class does not match its type number is ignored.
  switch (plugIn->m_ePlugInType) {
    case EPTRespBlockSort:
      if (const auto* sort = dynamic_cast<const CMmiRespBlockSort*>(pAnswer)) ApplyBlockSortAnswer(*sort);
      return;
    case EPTRespLogicBlock:
    case EPTPushLogicBlock:
      if (const auto* stats = dynamic_cast<const CMmiRespLogicBlock*>(pAnswer)) ApplyBlockData(stats->m_aBlockStats);
      return;
    default: return;
  }
}

void CIoViewBlockReport::ApplyBlockSortAnswer(const CMmiRespBlockSort& answer)
{
  if (m_bTodayOfMachine) UpdateTodayDate(true);
  // Drops an answer that no longer fits the request. If the user sorts by one column and then by
  // another, the first answer carries the old sort type and must not reorder the rows. The
  // directions are compared as true or false because any nonzero value means descending.
  if (answer.m_iStart != m_ReqBlockSort.m_iStart || answer.m_eSortType != m_ReqBlockSort.m_eSortType ||
      (answer.m_bDescSort != 0) != (m_ReqBlockSort.m_bDescSort != 0))
    return;
  // An empty answer leaves the rows as they are.
  if (m_iCurTab < 0 || m_iCurTab >= (int)m_aTabs.size() || answer.m_aBlockIds.GetSize() == 0) return;
  blockreport::OrderRowsByAnswer(m_aTabs[m_iCurTab].m_aBlockIds, answer.m_aBlockIds, m_aRows);
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.SetRowCount(kBlockFixedRows + (int)m_aRows.GetSize());
    // m_aRows now holds the answered order, so the grid's own order goes back to row n at position
    // n. The column and direction are set only to match the request; SortByHeader had cleared the
    // column.
    m_GridCtrl.ResetRowOrder();
    m_GridCtrl.SetSortColumn(m_iSortHeader);
    m_GridCtrl.SetSortAscending(m_ReqBlockSort.m_bDescSort ? FALSE : TRUE);
  }
  // The sort answer gives an order and not the figures, so the statistics are requested after it.
  // This is also why the statistics timer can stay idle during a server sort.
  RequestLogicBlock();
  GrowColumnsToShownRows();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
}

void CIoViewBlockReport::ApplyBlockData(const CArray<T_BlockStatItem>& aStats)
{
  if (m_bTodayOfMachine) UpdateTodayDate(true);
  CBlockConfig* config = Config();
  if (!config) return;
  CArray<long> changed;
  for (int i = 0; i < aStats.GetSize(); ++i) {
    // The figures go into the blocks of the shared config, not into this view. An id the config
    // does not know is passed over and is not reported as changed.
    CBlockLikeMarket* block = config->FindBlock(aStats[i].m_iBlockId);
    if (!block) continue;
    blockreport::ApplyBlockStats(aStats[i], *block);
    changed.Add(aStats[i].m_iBlockId);
  }
  if (changed.GetSize() > 0) {
    // New figures and leading stocks: a longer name widens its column before the rows are drawn.
    GrowColumnsToShownRows();
    RedrawChangedBlocks(changed);
  }
}

// Repaints the rows of changed blocks that are on screen and then sorts again if the sort is
// local, because new figures can change the order.
int CIoViewBlockReport::RedrawChangedBlocks(const CArray<long>& aIds)
{
  if (!m_GridCtrl.GetSafeHwnd()) return 0;
  const CCellRange visible = m_GridCtrl.GetVisibleNonFixedCellRange();
  if (!visible.IsValid()) return 0;
  std::set<long> shown;
  for (int i = 0; i < m_aRows.GetSize(); ++i) shown.insert(m_aRows[i]);
  std::vector<long> selected;
  const int tested = (int)std::min<INT_PTR>(m_aRows.GetSize(), aIds.GetSize());
  for (int i = 0; i < tested; ++i)
    if (shown.count(aIds[i])) selected.push_back(aIds[i]);
  // Each id is looked for in all visible positions, so 20 ids over 30 rows cost 600 lookups; above
  // 20 the whole grid is refreshed instead.
  if (selected.size() <= 20) {
    for (long id : selected)
      for (int pos = visible.GetMinRow(); pos <= visible.GetMaxRow(); ++pos) {
        int stored = -1;
        // pos is a place on the screen and stored is the data row shown there. After a local sort,
        // position 1 may hold stored row 7, whose id is m_aRows[6].
        if (!m_GridCtrl.GetOrderedRow(pos, &stored) || stored < 1 || stored > (int)m_aRows.GetSize()) continue;
        if (m_aRows[stored - 1] == id) m_GridCtrl.RedrawRow(pos);
      }
  } else {
    m_GridCtrl.Refresh();
  }
  if (!selected.empty()) ResortLocal();
  return (int)selected.size();
}

// ---- cells ----

void CIoViewBlockReport::GetCellItem(T_GridItem& item)
{
  // lParam ends up as the header number for a header cell and as the block id for a data cell.
  item.lParam = 0;
  const int row = item.row, col = item.col;
  if (row < 0 || row > (int)m_aRows.GetSize()) return;
  // One shared cell object serves many cells, so its flags are cleared on every call; otherwise
  // the sign flags of a rise column would carry over to the next cell drawn.
  auto* shared = dynamic_cast<CGridCellSymbol*>(m_GridCtrl.GetSharedCell());
  if (shared) shared->SetSignFlags(0);
  if (col == 1) item.nFormat = kBlockLeft;
  const int header = ColumnHeader(col);
  if (row < kBlockFixedRows) {
    if (col == 0) item.strText = L"          ";
    else T_BlockDataPseudo::GetHeaderName((T_BlockDataPseudo::E_Header)header, item.strText);
    item.lParam = header;
    return;
  }
  const long id = m_aRows[row - 1];
  item.lParam = id;
  if (header == T_BlockDataPseudo::EHNo) {
    int pos = row;
    // item.row is the stored row, so the number shown is looked up as its position in the current
    // order. The list therefore counts 1, 2, 3 from the top however it is sorted.
    m_GridCtrl.FindRowInOrder(row, &pos);
    item.strText.Format(L"%d  ", pos);
    return;
  }
  CBlockConfig* config = Config();
  CBlockLikeMarket* block = config ? config->FindBlock((int)id) : nullptr;
  if (!block) return;
  // A known block shows this dash in every column but the number until its statistics arrive; an
  // id without a block leaves the text untouched.
  item.strText = L" -";
  if (!block->m_bHasStats) return;
  const T_BlockDataPseudo data = *block;
  float value = 0;
  data.GetValue((T_BlockDataPseudo::E_Header)header, m_pViewData, &value);
  switch (header) {
    case T_BlockDataPseudo::EHName: item.strText = block->m_blockInfo.m_StrBlockName; break;
    case T_BlockDataPseudo::EHAvgRise:
    case T_BlockDataPseudo::EHWeightRise:
    case T_BlockDataPseudo::EHCapitalFlow: {
      if (shared) shared->SetSignFlags(4);
      // The two rises are fractions and are shown in percent: 0.0123 becomes 1.23. The flow is an
      // amount and is not scaled.
      const float shown = header == T_BlockDataPseudo::EHCapitalFlow ? value : value * 100.0f;
      // Flows take units (K, M, B): a flow of ten digits cut at its first ones by the column reads as another figure.
      item.strText = FloatToSignedString(shown, 0, 2, header == T_BlockDataPseudo::EHCapitalFlow, FALSE, FALSE, FALSE);
      // The colour of the sign, whatever colour an earlier cell left.
      item.crFgClr = GetIoViewColor(item.strText.Left(1) == L"+" ? ESCRise : item.strText.Left(1) == L"-" ? ESCFall : ESCKeep);
      break;
    }
    case T_BlockDataPseudo::EHTotalAmount:
      item.crFgClr = GetIoViewColor(ESCVolume);
      item.strText = FloatToString(value, 2, TRUE, TRUE, FALSE);
      break;
    case T_BlockDataPseudo::EHMarketRate: item.strText = FloatToString(value * 100.0f, 2, FALSE, TRUE, FALSE); break;
    // Unlike the market rate above, these two are shown as they come, without the factor of 100.
    case T_BlockDataPseudo::EHChangeRate:
    case T_BlockDataPseudo::EHPeDynamic: item.strText = FloatToString(value, 2, FALSE, TRUE, FALSE); break;
    case T_BlockDataPseudo::EHRiseFallRate:
      // The second figure is the size of the block's member list, not a sum of risers and fallers:
      // 12 risers in a block of 40 read 12/40.
      item.strText.Format(L"%d/%d", data.m_iRiseCount, (int)block->m_blockInfo.m_aSubMerchs.GetSize());
      break;
    case T_BlockDataPseudo::EHLeadMerch: {
      item.crFgClr = GetIoViewColor(ESCVolume);
      CMerch* lead = block->m_blockInfo.FindMerchByCode(data.m_StrLeadMerch);
      if (lead) {
        T_ReportNameMark mark;
        if (IReportMarkSource* marks = GetReportMarkSource(); marks && marks->GetMark(lead, mark)) item.mark = mark.cellMark;
        item.strText = CUtilTool::GetMerchName(lead, 0);
      } else {
        // When the block's members do not include the leading code, the code itself is shown in
        // place of the name, without a mark.
        item.strText = data.m_StrLeadMerch;
      }
      break;
    }
    default: break;
  }
}

// ---- layout and drawing ----

void CIoViewBlockReport::LayoutBlockReport()
{
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  m_rcTitle = client;
  m_iVisibleRows = 0;
  int titleHeight = 16, rowHeight = 16;
  {
    // Both heights are measured with the current font, so they follow a font change. The font is
    // selected back before the DC is released at the end of this scope.
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetIoViewFontObject(0));
    titleHeight = (int)dc.GetTextExtent(BlockText(L"IoViewBlockReport_1351_0", L"标题高度测试")).cy;
    rowHeight = std::max<int>(1, (int)dc.GetTextExtent(BlockText(L"IoViewBlockReport_1381_0", L"行高度测试")).cy);
    dc.SelectObject(old);
  }
  // Text 16 pixels high gives a title of 21, but never one that reaches past the client area.
  m_rcTitle.bottom = std::min<int>(client.bottom, m_rcTitle.top + titleHeight + 5);
  CRect grid(client.left, m_rcTitle.bottom, client.right, client.bottom);
  // The horizontal bar shows only if the columns do not fit, and it takes its height from the
  // grid. In a client area 400 high with a title of 21, the bar covers 382 to 400 and the grid is
  // left with 21 to 382.
  if (m_GridCtrl.GetSafeHwnd() && m_GridCtrl.GetVirtualWidth() < client.Width()) {
    m_XSBHorz.ShowWindow(SW_HIDE);
  } else if (m_XSBHorz.GetSafeHwnd()) {
    CRect bar(grid.left, std::max<int>(grid.top, grid.bottom - kBlockBarHeight), grid.right, grid.bottom);
    m_XSBHorz.MoveBar(bar);
    m_XSBHorz.ShowWindow(SW_SHOW);
    grid.bottom = bar.top;
  }
  if (m_XSBVert.GetSafeHwnd()) m_XSBVert.ShowWindow(SW_HIDE);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.MoveWindow(&grid, TRUE);
  // The extra one counts a row that is only partly visible: 361 pixels at 16 per row give 22 + 1 =
  // 23.
  m_iVisibleRows = std::max<int>(0, grid.Height() / rowHeight + 1);
}

void CIoViewBlockReport::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  LayoutBlockReport();
}

CString CIoViewBlockReport::GetDateText() const
{
  const CString weekdays = BlockText(L"IoViewBlockReport_203_0", L"日一二三四五六");
  const int len = std::max<int>(1, weekdays.GetLength());
  // tm_wday is 0 on Sunday, which is why the text starts with that day; Wednesday, 3, takes the
  // fourth character. The double remainder keeps the index inside a translated text shorter than
  // seven characters, and an empty text gives a blank.
  const wchar_t day = weekdays.GetLength() > 0 ? weekdays[((m_tmToday.tm_wday % len) + len) % len] : L' ';
  return CString::Formatted(BlockText(L"IoViewBlockReport_222_0", L"今日: %04d-%02d-%02d, %c").GetString(),
                            m_tmToday.tm_year + 1900, m_tmToday.tm_mon + 1, m_tmToday.tm_mday, day);
}

// Draws only the title band, since the grid is a child window that paints itself. The band is
// composed in a memory DC and copied in one step, which avoids flicker.
void CIoViewBlockReport::OnPaint(CDC* pDC)
{
  if (!IsWindowVisible()) return;
  // During a split drag or a delayed request nothing is drawn and redrawing is locked; the first
  // paint after that unlocks it.
  if (IsParentInSplitDrag() || IsDelayRequest()) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  if (m_rcTitle.IsRectEmpty()) return;
  CRect client;
  GetClientRect(&client);
  const CRect rc(0, 0, std::max<int>(client.Width(), m_rcTitle.Width()), m_rcTitle.Height());
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return;
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, rc.Width(), rc.Height());
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  CFont* oldFont = memory.SelectObject(GetIoViewFontObject(0));
  memory.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  memory.SetBkMode(TRANSPARENT);
  memory.SetTextColor(GetIoViewColor(ESCText));
  const CString title = BlockText(L"IoViewBlockReport_218_0", L"热门板块分析");
  CRect text(rc.left + 10, rc.top, rc.right, rc.bottom);
  memory.DrawText(title, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // Ten pixels of left margin and ten of gap: a title 120 pixels wide ends at 130 and the date
  // starts at 140. Without room to the right of that the date is left out.
  const int x = (int)memory.GetTextExtent(title).cx + 20;
  if (x < rc.right) {
    CRect date(x, rc.top, rc.right, rc.bottom);
    memory.DrawText(GetDateText(), -1, &date, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  memory.FillSolidRect(CRect(0, rc.bottom - 1, client.Width(), rc.bottom), GetIoViewColor(ESCChartAxisLine));
  pDC->BitBlt(m_rcTitle.left, m_rcTitle.top, rc.Width(), rc.Height(), &memory, 0, 0, SRCCOPY);
  // The old objects go back first because the bitmap is destroyed before the DC, and GDI does not
  // delete a bitmap that is still selected.
  memory.SelectObject(oldFont);
  memory.SelectObject(oldBitmap);
}

void CIoViewBlockReport::UpdateTodayDate(bool bRepaint)
{
  if (!m_pViewData) return;
  // Until the first quotes bring the server's time, the machine's clock gives the day: the server's time of 0
  // would date the title 1970-01-01 (a plainly wrong figure). The board's next answer then takes the server's
  // day instead of waiting for the minute timer.
  const CGmtTime server = m_pViewData->GetServerTime();
  // While this flag is set, each sort or statistics answer calls this method again, so the date
  // moves to the server's day soon after its clock is known.
  m_bTodayOfMachine = server.GetTime() <= 0;
  CGmtTime now = MarketTimeOr(server);
  CMerch* index = nullptr;
  // A recent trade day from this index's market replaces the clock, so on a day without trading
  // the title can show an earlier date. If the index or its market is not loaded, the clock's day
  // stays.
  if (m_pViewData->m_MerchManager.FindMerch(L"000001", 0, index) && index && index->m_pMarket) {
    CMarketIOCTimeInfo day;
    if (index->m_pMarket->GetRecentTradeDay(now, day)) now = day.m_TimeInit.m_Time;
  }
  struct tm fields {};
  now.GetGmtTm(&fields);
  // The same day of the same year needs no repaint. The test for year 0 lets the first date
  // through when m_tmToday is still zeroed.
  if (fields.tm_yday == m_tmToday.tm_yday && fields.tm_year == m_tmToday.tm_year && m_tmToday.tm_year != 0) return;
  m_tmToday = fields;
  if (bRepaint && GetSafeHwnd()) InvalidateRect(&m_rcTitle, FALSE);
}

// ---- timers, notices, menu ----

void CIoViewBlockReport::OnTimer(UINT_PTR nIDEvent)
{
  switch (nIDEvent) {
    case KTimerIdBlockSortResend: RequestBlockSort(); break;
    case KTimerIdBlockStats:
      // During a server sort the sort answer asks for the statistics itself, so this timer sends
      // nothing then.
      if (!m_bServerSorted) RequestLogicBlock();
      break;
    case KTimerIdBlockDate: UpdateTodayDate(true); break;
    default: break;
  }
  CIoViewBase::OnTimer(nIDEvent);
}

BOOL CIoViewBlockReport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Only the grid's notifications are handled here. All of them are reported as handled, including
  // the codes that have no case below.
  if (!header || header->hwndFrom != m_GridCtrl.GetSafeHwnd()) return CIoViewBase::OnNotify(wParam, lParam, pResult);
  switch ((int)header->code) {
    case GVN_GETDISPINFO: GetCellItem(reinterpret_cast<T_GridItemNotify*>(lParam)->item); return TRUE;
    case GVN_DBLCLICK: {
      const auto* notify = reinterpret_cast<const T_GridNotify*>(lParam);
      int stored = -1;
      // The row in the notice is a screen position and has to be translated before it can index
      // m_aRows. A double click on the header opens nothing.
      if (notify->iRow >= kBlockFixedRows && m_GridCtrl.GetOrderedRow(notify->iRow, &stored) && stored >= 1 &&
          stored <= (int)m_aRows.GetSize())
        OpenBlock(m_aRows[stored - 1]);
      return TRUE;
    }
    default: return TRUE;
  }
}

void CIoViewBlockReport::PrepareContextMenu(CMenu& popup)
{
  popup.RemoveMenu(kBlockMenuFind, MF_BYCOMMAND);
  popup.RemoveMenu(kBlockMenuBrokerNames, MF_BYCOMMAND);
  // The separator that stood before the broker-names item would now end the menu.
  const int count = popup.GetMenuItemCount();
  if (count > 0 && (popup.GetMenuState(count - 1, MF_BYPOSITION) & MF_SEPARATOR))
    popup.RemoveMenu(count - 1, MF_BYPOSITION);
}

void CIoViewBlockReport::OnContextMenu(CWnd* pWnd, CPoint point)
{
  (void)pWnd;
  RegisterMenuResource565();
  CNewMenu menu;
  if (!menu.LoadMenu(L"565")) return;
  menu.LoadToolBar(kMenuIconTable);
  CMenu* popup = menu.GetSubMenu(0);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  // The main frame owns the menu, so the chosen command is sent there and not to this view;
  // without a frame no menu opens.
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  if (popup && owner) {
    PrepareContextMenu(*popup);
    CPoint at = point;
    // Windows passes (-1, -1) when the menu is called from the keyboard, and the cursor position
    // is used then.
    if (at.x == -1 && at.y == -1) GetCursorPos(&at);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, at.x, at.y, owner);
  }
  menu.DestroyMenu();
}

void CIoViewBlockReport::OpenBlock(long lBlockId)
{
  CBlockConfig* config = Config();
  CBlockLikeMarket* block = config ? config->FindBlock((int)lBlockId) : nullptr;
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (!block || !frame) return;
  T_BlockDesc desc;
  desc.m_StrBlockName = block->m_blockInfo.m_StrBlockName;
  desc.m_aMerchs.Copy(block->m_blockInfo.m_aSubMerchs);
  // A block of a user collection is described by its name and members alone; any other block also
  // passes its id. The member list is copied into the description.
  if (block->m_pCollection && block->m_pCollection->IsUserCollection()) {
    desc.m_eType = EBTUserBlock;
  } else {
    desc.m_eType = EBTLogicBlock;
    desc.m_iId = (int)lBlockId;
  }
  frame->ShowHotBlock(desc);
}

void CIoViewBlockReport::OnBlockChanged(int iBlockId, int iKind)
{
  (void)iBlockId;
  (void)iKind;
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewBlockReport::OnBlockConfigReload(int iStage)
{
  // Only stage 1 of a reload rebuilds the tabs; other stages are ignored.
  if (iStage != 1) return;
  BuildTabs();
}

// ---- merchandise, activation, face, language ----

CMerch* CIoViewBlockReport::GetMerch()
{
  if (m_GridCtrl.GetSafeHwnd()) {
    const CCellID focus = m_GridCtrl.GetFocusCell();
    int stored = -1;
    if (focus.row >= kBlockFixedRows && m_GridCtrl.GetOrderedRow(focus.row, &stored))
      if (CBlockLikeMarket* block = RowBlock(stored); block && block->m_bHasStats && !block->m_StrLeadMerch.IsEmpty())
        if (CMerch* lead = block->m_blockInfo.FindMerchByCode(block->m_StrLeadMerch)) return lead;
  }
  return CIoViewBase::GetMerch();
}

void CIoViewBlockReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // A repeated notice for the merchandise already held stops here, so it is not linked again.
  if (!pMerch || pMerch == m_pMerchXml) return;
  SetMerchXml(iMarketId, StrMerchCode, pMerch);
  LinkSingleReportMerch(pMerch);
}

void CIoViewBlockReport::GetAttendMarketDataArray(CArray<T_AttendMarketData, const T_AttendMarketData&>& aAttends)
{
  aAttends.RemoveAll();
  CBlockConfig* config = Config();
  if (!config || m_iCurTab < 0 || m_iCurTab >= (int)m_aTabs.size()) return;
  std::vector<CBlockCollection*> collections;
  if (m_aTabs[m_iCurTab].m_iClassId == -2) {
    // Takes in the collections of all tabs, also those SelectTab leaves out of the all-blocks
    // rows, so the markets may be more than the rows shown need.
    for (size_t t = 1; t < m_aTabs.size(); ++t)
      if (CBlockCollection* c = config->FindCollection(m_aTabs[t].m_iClassId)) collections.push_back(c);
  } else if (CBlockCollection* c = config->FindCollection(m_aTabs[m_iCurTab].m_iClassId)) {
    collections.push_back(c);
  }
  // Blocks share many members and markets; the set reduces them to one entry per market, in rising
  // order of id.
  std::set<int> markets;
  for (CBlockCollection* collection : collections)
    for (CBlockLikeMarket* block : collection->m_aBlocks) {
      const int type = block->GetType();
      if (type != 0 && type != 1 && type != 10000 && type != 10001) continue;
      for (int i = 0; i < block->m_blockInfo.m_aSubMerchs.GetSize(); ++i)
        if (CMerch* m = block->m_blockInfo.m_aSubMerchs[i]) markets.insert(m->m_iMarketId);
    }
  for (int market : markets) {
    T_AttendMarketData attend;
    attend.m_iMarketId = market;
    attend.m_iDataTypes = 1;
    aAttends.Add(attend);
  }
}

void CIoViewBlockReport::SetChildFrameTitle()
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this);
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this);
  if (record && page) page->SetWindowText(record->m_StrLongName);
}

void CIoViewBlockReport::OnIoViewActive()
{
  m_bActive = IsActiveIoView();
  UpdateFrameColor(TRUE);
  RequestLastIgnoredReqData();
  SetChildFrameTitle();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetFocus();
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewBlockReport::OnIoViewDeactive()
{
  m_bActive = FALSE;
  UpdateFrameColor(FALSE);
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewBlockReport::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  if (m_XSBVert.GetSafeHwnd()) m_XSBVert.SetBkColor(GetIoViewColor(ESCBackground));
  if (m_XSBHorz.GetSafeHwnd()) m_XSBHorz.SetBkColor(GetIoViewColor(ESCBackground));
  if (GetSafeHwnd()) Invalidate();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
}

void CIoViewBlockReport::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  if (m_GridCtrl.GetSafeHwnd()) {
    for (BOOL fixedRow : {FALSE, TRUE})
      for (BOOL fixedCol : {FALSE, TRUE}) m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
    // The new fonts must be in the default cells first, and the layout has to come after this,
    // because the title height and the need for a horizontal bar depend on the measured widths and
    // heights.
    SetColumnWidths();
    m_GridCtrl.AutoSizeRows();
  }
  LayoutBlockReport();
  if (GetSafeHwnd()) Invalidate();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
}

bool CIoViewBlockReport::OnLanguageChanged()
{
  // Reloaded before the grid is refreshed, because GetCellItem reads the header texts from there
  // on each draw.
  T_BlockDataPseudo::ReloadHeaderNames();
  if (GetSafeHwnd()) InvalidateRect(&m_rcTitle, FALSE);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
  return false;
}

// ---- element ----

BOOL CIoViewBlockReport::FromXml(TiXmlElement* pElement)
{
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  SetFontsFromXml(pElement);
  SetColorsFromXml(pElement);
  if (const char* classId = pElement->Attribute("CURCLASSID")) m_iCurClassId = std::atoi(classId);
  if (const char* header = pElement->Attribute("SORTHEADER")) {
    // The sort is only noted here; OnCreated applies it once the rows exist. A positive
    // SORTHEADER_DESC means descending and any other value ascending, which matches the 1 and -1
    // that ToXml writes.
    m_iPendingSortHeader = std::atoi(header);
    if (m_iPendingSortHeader != -1)
      if (const char* desc = pElement->Attribute("SORTHEADER_DESC")) m_iPendingSortDir = std::atoi(desc) > 0 ? 1 : -1;
  }
  // A saved class that no longer has a tab falls back to all blocks. The same happens while no
  // tabs have been built, since the loop then finds nothing.
  bool known = false;
  for (const T_BlockReportTab& tab : m_aTabs) known = known || tab.m_iClassId == m_iCurClassId;
  if (!known) m_iCurClassId = -2;
  if (m_XSBVert.GetSafeHwnd()) m_XSBVert.SetBkColor(GetIoViewColor(ESCBackground));
  if (m_XSBHorz.GetSafeHwnd()) m_XSBHorz.SetBkColor(GetIoViewColor(ESCBackground));
  return TRUE;
}

CString CIoViewBlockReport::ToXml()
{
  CString out;
  // Without a sort the header is written as -1, which FromXml reads back as no pending sort. The
  // type name is escaped because it stands inside an attribute.
  out.Format(L"<IoView IoViewType=\"%s\" CURCLASSID=\"%d\" SORTHEADER=\"%d\" SORTHEADER_DESC=\"%s\" ",
             EscapeXmlText(CIoViewManager::GetIoViewString(this)).GetString(), m_iCurClassId, m_iSortHeader,
             m_ReqBlockSort.m_bDescSort ? L"1" : L"-1");
  out += SaveColorsToXml() + SaveFontsToXml() + L">\n</IoView>\n";
  return out;
}

CString CIoViewBlockReport::GetDefaultXML()
{
  return L"<IoView IoViewType=\"IoViewBlockReport\" MerchCode=\"\" MakretId=\"-1\" >\n</IoView>\n";
}

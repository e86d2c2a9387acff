/*
 * Fills a quote grid with the merchandise of a configured block, or of a market when no block has
 * the id, and keeps it current. The block id picks the column set; BuildColumns prepares column
 * ids and widths, BuildGrid puts them on the grid, BuildRows collects the merchandise and
 * registers them as attended, and RequestListData asks for data on that attended list, so the
 * order matters. Price and finance notices lead to UpdateRows, which rewrites one row or refills
 * them all. Full refills wait behind a redraw lock while the pane is collapsed or a splitter is
 * dragged. Block, widths and flags are kept in an XML element.
 */
#include "ioview/info/IoViewMerchList.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/Language.h"
#include "controls/grid/GridCellSys.h"
#include "controls/grid/GridTypes.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/info/InfoGrid.h"
#include "ioview/info/InfoElementXml.h"
#include "ioview/report/IoViewSort20.h"
#include "ioview/report/ReportScheme.h"
#include "model/FinanceData.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"

IMPLEMENT_DYNCREATE(CIoViewMerchList, CIoViewBase)

namespace {

using RHML = CReportScheme;

constexpr UINT kMlRight = 0x826;
// Height reserved at the bottom of the client area for the horizontal scroll bar; RecalcLayout
// takes it off the grid.
constexpr int kMlBarHeight = 18;
constexpr int kMlAttendKinds = 9;  // real-time price and public file
// Used by BuildGrid for a column that has no entry in m_aWidths, which happens when a saved width
// list is shorter than the column list.
constexpr int kMlWidthDefault = 100;

// One entry of a built-in column set: a report header id and its starting width.
struct T_MlColumn
{
  int id;
  long width;
};

// Columns for report type -1 and for types outside 0..14, such as a market listed by its id.
const T_MlColumn kMlDefaultSet[] = {
    {RHML::ERHRowNo, 32},     {RHML::ERHTime, 104},     {RHML::ERHCode, 59},      {RHML::ERHName, 84},
    {RHML::ERHPriceNew, 80},  {RHML::ERHBuyPrice, 60},  {RHML::ERHSellPrice, 80}, {RHML::ERHPriceOpen, 80},
    {RHML::ERHPriceHigh, 80}, {RHML::ERHPriceLow, 70},  {RHML::ERHPrevClose, 70}, {RHML::ERHRiseFall, 75},
    {RHML::ERHVolumeTotal, 76}, {RHML::ERHRange, 75},   {RHML::ERHVolumeCur, 60},
};

// Columns for report type -2, the index blocks 7700 to 7702; unlike the default set it has the
// index contribution column.
const T_MlColumn kMlIndexSet[] = {
    {RHML::ERHRowNo, 40},        {RHML::ERHTime, 110},         {RHML::ERHCode, 65},     {RHML::ERHName, 80},
    {RHML::ERHPriceNew, 80},     {RHML::ERHRiseFall, 60},      {RHML::ERHIndexContribute, 80},
    {RHML::ERHBuyPrice, 80},     {RHML::ERHSellPrice, 80},     {RHML::ERHPriceOpen, 70}, {RHML::ERHPriceHigh, 70},
    {RHML::ERHPriceLow, 75},     {RHML::ERHPrevClose, 70},     {RHML::ERHVolumeTotal, 75}, {RHML::ERHRange, 60},
};

// The special-information commands and their lists.
struct T_MlCommand
{
  UINT command;
  int block;
};
// Maps a command to the block it opens, for example 33379 to 7800, the list with the two tabs.
const T_MlCommand kMlCommands[] = {{47020, 7700}, {47021, 7701}, {47022, 7702}, {33379, 7800}, {46977, 8000},
                                   {33381, 8200}, {47023, 8100}, {47024, 8101}, {47025, 8102}};

// Forces a width into 0..KMerchListMaxColumnWidth, so a negative number from the saved element
// becomes 0.
long ClampWidth(long w) { return std::clamp<long>(w, 0, KMerchListMaxColumnWidth); }

}  // namespace

// Returns 0 for a command that opens none of these lists, so 0 must not be used as a block id in
// the table.
int MerchListBlockOfCommand(UINT uCommand)
{
  for (const T_MlCommand& c : kMlCommands)
    if (c.command == uCommand) return c.block;
  return 0;
}

// ---- block kinds ----

bool CIoViewMerchList::IsIndexBlock(int iBlockId) { return iBlockId >= 7700 && iBlockId <= 7702; }

// Tabbed lists split their members by market in BuildRows and react to title clicks; the other
// lists ignore m_iMainBlock.
bool CIoViewMerchList::IsTabbedBlock(int iBlockId) { return iBlockId == 7800; }

// Decides whether ApplyRowNumbering turns the grid's own row numbers on. Block 8102 has a report
// type but is not numbered.
bool CIoViewMerchList::IsNumberedBlock(int iBlockId)
{
  switch (iBlockId) {
    case 7700: case 7701: case 7702: case 7800: case 8000: case 8200: case 8100: case 8101: return true;
    default: return false;
  }
}

// The result selects the columns in BuildColumns: 0 and above is a scheme type, -2 the index set
// and -1 the default set. Blocks that share a value, such as 8100 and 8101, also share their
// columns when the user moves between them.
int CIoViewMerchList::BlockToReportType(int iBlockId)
{
  switch (iBlockId) {
    case 7700: case 7701: case 7702: return -2;
    case 7800: return 1;
    case 8000: return 6;
    case 8100: case 8101: return 2;
    case 8102: return 9;
    case 8200: return 3;
    default: return -1;
  }
}

// ---- construction ----

CIoViewMerchList::CIoViewMerchList() : m_GridCtrl(0, 0, 0, 0) { m_bNoMerchOnCreate = TRUE; }

// The block configuration holds a plain pointer to this view once SetBlockId has registered it, so
// it must be taken out before the view is gone. Peek can return null, in which case there is
// nothing to leave.
CIoViewMerchList::~CIoViewMerchList()
{
  if (m_bListening)
    if (CBlockConfig* config = CBlockConfig::Peek()) config->RemoveListener(this);
}

// Columns come before the grid, which is sized from them, and rows before the request, which reads
// the attended list that BuildRows sets. The view data has to be in place first because the ticker
// and a market's rows are looked up through it.
int CIoViewMerchList::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  (void)lpCreateStruct;
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  InitialIoViewFace(this);
  CalcTitleHeight();
  SetTimer(KTimerIdMerchListRefresh, KTimerPeriodMerchListRefresh);
  BuildTicker();
  BuildColumns(BlockToReportType(m_iBlockId));
  LoadTabCaptions();
  BuildGrid();
  BuildRows();
  RequestListData(1);
  return 0;
}

void CIoViewMerchList::LoadTabCaptions()
{
  CLanguage* lang = CLanguage::Instance();
  m_StrTabs[0] = lang->GetText(L"IoViewMerchList_469_0", L"主板");
  m_StrTabs[1] = lang->GetText(L"IoViewMerchList_470_0", L"认股证");
}

void CIoViewMerchList::SetBarColours()
{
  SetInfoGridColours(m_GridCtrl, *this, m_XSBVert, m_XSBHorz);
}

// Sets the title height to the text height in the view font plus 8. RecalcLayout uses the result,
// so it has to run after this for a new height to take effect.
void CIoViewMerchList::CalcTitleHeight()
{
  if (!GetSafeHwnd()) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(0));
  m_iTitleHeight = dc.GetTextExtent(L"测试").cy + 8;
  // The previous font goes back into the DC before the DC is destroyed, since a DC should not be
  // released with a foreign font still selected.
  dc.SelectObject(old);
}

// ---- columns and grid ----

void CIoViewMerchList::BuildColumns(int iReportType)
{
  m_aColumns.clear();
  m_aWidths.clear();
  m_aUserSized.clear();
  m_iFixedCols = 0;
  // Appends a built-in set to the id and width lists together, which keeps both at the same length
  // and in the same order.
  auto take = [this](const T_MlColumn* set, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      m_aColumns.push_back(set[i].id);
      m_aWidths.push_back(set[i].width);
    }
  };
  if (iReportType == -2) {
    take(kMlIndexSet, std::size(kMlIndexSet));
  } else if (iReportType < 0 || iReportType > 14) {
    take(kMlDefaultSet, std::size(kMlDefaultSet));
  } else {
    CArray<T_HeadInfo, const T_HeadInfo&> heads;
    int fixed = 0;
    if (CReportScheme* scheme = CReportScheme::Instance()) {
      scheme->GetHeadInfo(iReportType, heads, fixed);
      // A type without saved headings falls back to the scheme named "默认栏目", including its number
      // of fixed columns.
      if (heads.GetSize() == 0) {
        T_HeadInfoGroup group;
        scheme->GetScheme(L"默认栏目", group);
        heads.Copy(group.m_aHeadInfos);
        fixed = group.m_iFixCol;
      }
    } else {
      // Without the document's scheme store, the type's own set.
      CReportScheme::GetDefaultHeadInfo(iReportType, heads, fixed);
    }
    for (int i = 0; i < heads.GetSize(); ++i) {
      m_aColumns.push_back(CReportScheme::GetReportHeaderByName(heads[i].m_StrHeadName));
      m_aWidths.push_back(heads[i].m_iHeadWidth);
    }
    m_iFixedCols = fixed;
  }
  // New columns start with no user-sized marks, one per column; FromXml puts saved marks back
  // afterwards.
  m_aUserSized.assign(m_aColumns.size(), 0);
}

// Does nothing until the view has a window. The grid and its bars are created on the first call;
// later calls reuse them, empty the grid and apply the current columns. The data rows are left to
// BuildRows.
void CIoViewMerchList::BuildGrid()
{
  if (!GetSafeHwnd()) return;
  if (!m_GridCtrl.GetSafeHwnd()) {
    CreateInfoGrid(m_GridCtrl, *this, 1, kMlRight, TRUE);
    CreateInfoGridBars(m_GridCtrl, *this, m_XSBVert, m_XSBHorz);
  }
  m_GridCtrl.DeleteAllItems();
  m_GridCtrl.SetColumnCount((int)m_aColumns.size());
  m_GridCtrl.SetFixedRowCount(1);
  // Keeps at least the header row, because the captions below are written into row 0.
  m_GridCtrl.SetRowCount(std::max(1, m_GridCtrl.GetRowCount()));
  // The fixed count from a scheme may exceed the columns really present, so it is capped at their
  // number.
  m_GridCtrl.SetFixedColumnCount(std::min<int>(m_iFixedCols, (int)m_aColumns.size()));
  // Numbering is switched off on each rebuild, so ApplyRowNumbering has to run after this method
  // to bring it back.
  m_GridCtrl.SetRowNumbering(FALSE);
  m_GridCtrl.EnableGridLines(m_iShowLine);
  m_GridCtrl.SetOptionE(1);
  m_GridCtrl.SetSingleRowSelection(FALSE);
  m_GridCtrl.SetSelectionStyle(1);
  m_GridCtrl.SetOptionG(1);
  for (int c = 0; c < (int)m_aColumns.size(); ++c) {
    if (CGridCellBase* cell = m_GridCtrl.GetCell(0, c)) {
      cell->SetFormat(kMlRight);
      if (auto* sys = dynamic_cast<CGridCellSys*>(cell)) sys->SetTextClrIndex(ESCText);
      const CString caption = CReportScheme::GetHeaderName(m_aColumns[c]);
      // The caption serves as both lookup key and default, so a heading without a translation
      // still shows its own name.
      cell->SetText(CLanguage::Instance()->GetText(caption, caption));
    }
    m_GridCtrl.SetColumnWidth(c, c < (int)m_aWidths.size() ? m_aWidths[c] : kMlWidthDefault);
  }
  if (m_bAutoSize) m_GridCtrl.AutoSizeRows();
}

void CIoViewMerchList::ApplyRowNumbering()
{
  m_bNumbered = IsNumberedBlock(m_iBlockId) ? TRUE : FALSE;
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetRowNumbering(m_bNumbered);
}

// Replaces the columns with a given list at default widths. User-sized marks and fixed columns are
// dropped because they belonged to the previous list.
void CIoViewMerchList::UseColumns(const std::vector<int>& aColumns)
{
  m_aColumns = aColumns;
  m_aWidths.clear();
  for (int id : aColumns) m_aWidths.push_back(CReportScheme::GetDefaultColumnWidth(id));
  m_aUserSized.assign(aColumns.size(), 0);
  m_iFixedCols = 0;
  BuildGrid();
  BuildRows();
}

// Any nonzero value is stored as 1, the form ToXml writes. Before the grid exists only the member
// changes, and BuildGrid applies it later.
void CIoViewMerchList::SetShowLine(int iShow)
{
  m_iShowLine = iShow ? 1 : 0;
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.EnableGridLines(m_iShowLine);
    m_GridCtrl.Refresh();
  }
}

// ---- block, rows and requests ----

CBlockLikeMarket* CIoViewMerchList::FindConfigBlock(int iBlockId) const
{
  CBlockConfig* config = CBlockConfig::Peek();
  return config ? config->FindBlock(iBlockId) : nullptr;
}

// Moves the view to another list. It may run before the window exists: the grid steps then do
// nothing, and the id is kept for OnCreate.
void CIoViewMerchList::SetBlockId(int iBlockId)
{
  const int oldType = BlockToReportType(m_iBlockId);
  const int newType = BlockToReportType(iBlockId);
  m_iBlockId = iBlockId;
  // The new listings open on the main board; any other list drops the tabs.
  if (IsTabbedBlock(iBlockId)) m_iMainBlock = 1;
  RecalcLayout();
  // Only a list that comes from the block configuration needs its reload notices; a market listed
  // by id does not.
  if (FindConfigBlock(iBlockId)) {
    CBlockConfig::Instance()->AddListener(this);
    m_bListening = true;
  } else if (m_bListening) {
    if (CBlockConfig* config = CBlockConfig::Peek()) config->RemoveListener(this);
    m_bListening = false;
  }
  // Columns are rebuilt only when the report type differs. Going from 7700 to 7702 stays at -2, so
  // the columns and any widths the user set remain.
  if (oldType != newType) {
    BuildColumns(newType);
    BuildGrid();
  }
  if (m_pViewData) {
    CMerch* index = nullptr;
    // The Hang Seng lists 7700 and 7701 both take HSI as their index, while 7702 takes HSCEI.
    // RequestListData adds this merchandise to the price request.
    if (iBlockId == 7700 || iBlockId == 7701) m_pViewData->m_MerchManager.FindMerch(L"HSI", 2005, index);
    if (iBlockId == 7702) m_pViewData->m_MerchManager.FindMerch(L"HSCEI", 2005, index);
    if (iBlockId >= 7700 && iBlockId <= 7702) m_pIndexMerch = index;
  }
  BuildRows();
  RequestListData(1);
  ApplyRowNumbering();
  RedrawTitle();
}

// Rebuilds the row list, the attended list and the ticker for the current block. The row pointers
// are borrowed from the block or market and are not freed here. With id -1 it returns before
// changing anything.
void CIoViewMerchList::BuildRows()
{
  if (m_iBlockId == -1) return;
  m_aRows.clear();
  ClearAttendMerchs();
  if (CBlockLikeMarket* block = FindConfigBlock(m_iBlockId)) {
    const CArray<CMerch*>& members = block->m_blockInfo.m_aSubMerchs;
    for (int i = 0; i < members.GetSize(); ++i) {
      CMerch* merch = members[i];
      if (!merch) continue;
      // The main board tab keeps market 2002 and the other tab keeps the rest. With m_iMainBlock
      // 1, a member of market 2002 gives true != true and stays; one from another market gives
      // false != true and is skipped.
      if (IsTabbedBlock(m_iBlockId) && (merch->m_iMarketId == 2002) != (m_iMainBlock != 0)) continue;
      m_aRows.push_back(merch);
    }
  } else if (m_pViewData) {
    // An id that names no block may name a market; one that names neither lists nothing.
    CMarket* market = nullptr;
    if (m_pViewData->m_MerchManager.FindMarket(m_iBlockId, market) && market)
      for (const auto& merch : market->m_aMerchs) m_aRows.push_back(merch.get());
  }
  CSmartAttendMerchArray attends;
  for (CMerch* merch : m_aRows) attends.Add(CSmartAttendMerch(merch, kMlAttendKinds));
  // The index ticker does not depend on the rows: it shows while the constituents are still unknown.
  m_aTicker.clear();
  if (IsIndexBlock(m_iBlockId)) {
    BuildTicker();
    for (CMerch* merch : m_aTicker) attends.Add(CSmartAttendMerch(merch, kMlAttendKinds));
  }
  SetAttendMerchs(attends);
  CalcTotalWeight();
  if (m_GridCtrl.GetSafeHwnd()) {
    // One row more than the merchandise, for the header in row 0; m_aRows[0] therefore starts out
    // in grid row 1.
    m_GridCtrl.SetRowCount((int)m_aRows.size() + 1);
    m_GridCtrl.SetFixedRowCount(1);
  }
  UpdateRows(nullptr);
}

// Collects up to three index merchandises: HSI, then HSCCI for block 7701 or HSCEI for any other,
// then HSIC0. A code that is not found is left out. The choice depends on the block id, so
// BuildRows runs it again for index blocks.
void CIoViewMerchList::BuildTicker()
{
  m_aTicker.clear();
  if (!m_pViewData) return;
  for (const wchar_t* code : {L"HSI", m_iBlockId == 7701 ? L"HSCCI" : L"HSCEI", L"HSIC0"}) {
    CMerch* merch = nullptr;
    if (m_pViewData->m_MerchManager.FindMerchByCode(code, merch) && merch) m_aTicker.push_back(merch);
  }
}

// Sends one finance file request per attended merchandise, then a single price request for the
// whole list. With three attended, the first becomes the request's own key and the other two go
// into m_aMerchMore, followed by the index merchandise if there is one; three file requests go out
// before it.
void CIoViewMerchList::RequestListData(int iUnused)
{
  (void)iUnused;
  if (m_iBlockId == -1) return;
  const CSmartAttendMerchArray& attends = GetSmartAttendMerchs();
  CMmiReqRealtimePrice price;
  bool first = true;
  for (int i = 0; i < attends.GetSize(); ++i) {
    CMerch* merch = attends[i].m_pMerch;
    if (!merch) continue;
    if (first) {
      first = false;
      price.m_iMarketId = merch->m_iMarketId;
      price.m_StrCode = merch->m_StrCode;
    } else {
      price.m_aMerchMore.Add(CMerchKey(merch->m_iMarketId, merch->m_StrCode));
    }
  }
  if (m_pIndexMerch && attends.GetSize() > 0)
    price.m_aMerchMore.Add(CMerchKey(m_pIndexMerch->m_iMarketId, m_pIndexMerch->m_StrCode));
  for (int i = 0; i < attends.GetSize(); ++i) {
    CMerch* merch = attends[i].m_pMerch;
    if (!merch) continue;
    CMmiReqPublicFile file;
    file.m_iMarketId = merch->m_iMarketId;
    file.m_StrCode = merch->m_StrCode;
    file.m_eFileType = EPFTFinance;
    DoRequestViewData(file);
  }
  DoRequestViewData(price);
  // Push registrations are rebuilt here because the attended list may have changed since the last
  // request.
  if (m_pViewData) m_pViewData->RebuildPushRegistrations();
}

// Sums the market value over the rows. Rows whose finance record has not arrived count as nothing,
// so the total grows as files come in; it is recalculated on each public file notice.
void CIoViewMerchList::CalcTotalWeight()
{
  m_fTotalWeight = 0;
  for (CMerch* merch : m_aRows)
    if (merch && merch->m_pFinanceData) m_fTotalWeight += merch->m_pFinanceData->m_afFigures[EFFMarketValue];
}

// Finds a merchandise by the pointer kept as item data in column 0 rather than by its place in
// m_aRows, so it still works when the grid order differs. Returns -1 without a grid or a match.
int CIoViewMerchList::FindGridRow(CMerch* pMerch)
{
  if (!m_GridCtrl.GetSafeHwnd()) return -1;
  for (int r = 1; r < m_GridCtrl.GetRowCount(); ++r)
    if ((CMerch*)m_GridCtrl.GetItemData(r, 0) == pMerch) return r;
  return -1;
}

// With a merchandise, rewrites its row alone and ignores one that is not listed. With null,
// refills all rows, unless the pane is collapsed or a splitter is being dragged.
void CIoViewMerchList::UpdateRows(CMerch* pMerch)
{
  if (pMerch) {
    const auto it = std::find(m_aRows.begin(), m_aRows.end(), pMerch);
    if (it == m_aRows.end()) return;
    int row = FindGridRow(pMerch);
    // If no grid row carries the pointer yet, the position in m_aRows is used: index 4 goes to row
    // 5, after the header.
    if (row < 0) row = (int)(it - m_aRows.begin()) + 1;
    FillRow(row, pMerch);
    GrowFreeColumnsToRow(row);
    return;
  }
  // Hidden or dragged panes skip the costly refill. Nothing is lost, since UnLockRedraw refills
  // all rows when the lock ends.
  if (IsHideInCollapsedPane() || IsParentInSplitDrag()) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  if (!m_GridCtrl.GetSafeHwnd()) return;
  for (int r = 1; r < m_GridCtrl.GetRowCount(); ++r) {
    // Grid rows beyond the end of m_aRows are filled with null, so the index never runs past the
    // vector.
    FillRow(r, r - 1 < (int)m_aRows.size() ? m_aRows[r - 1] : nullptr);
    if (r - 1 < (int)m_aRows.size()) GrowFreeColumnsToRow(r);
  }
  if (m_bAutoSize) {
    m_GridCtrl.AutoSizeRows();
    m_GridCtrl.Refresh();
  }
}

// Repaints at most once per timer period, however many changes set m_bDirty in between, and does
// nothing when none did.
void CIoViewMerchList::OnRefreshTimer()
{
  if (!m_bDirty) return;
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
  m_bDirty = FALSE;
}

void CIoViewMerchList::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdMerchListRefresh) OnRefreshTimer();
}

// Switches between main board (nonzero) and the other tab (0). Choosing the tab already shown
// returns early, which avoids another round of requests. Rows are rebuilt first because the
// request covers the new attended list.
void CIoViewMerchList::SwitchTab(int iMainBlock)
{
  const int main = iMainBlock ? 1 : 0;
  if (!IsTabbedBlock(m_iBlockId) || main == m_iMainBlock) return;
  m_iMainBlock = main;
  BuildRows();
  RequestListData(1);
  RedrawTitle();
}

// ---- notices ----

void CIoViewMerchList::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  if (!pMerch || !(pMerch->GetInfoFlags() & CMerchInfo::KInfoFlagQuotePage)) return;
  SetMerchXml(iMarketId, StrMerchCode, pMerch);
  LinkSingleReportMerch(pMerch);
}

// A null merchandise makes UpdateRows refill the whole list. The server time is taken before the
// title is redrawn.
void CIoViewMerchList::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (m_pViewData) m_ServerTime = m_pViewData->GetServerTime();
  UpdateRows(pMerch);
  RedrawTitle();
}

void CIoViewMerchList::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind)
{
  (void)iFileKind;
  CalcTotalWeight();
  UpdateRows(pMerch);
}

// Acts on stage 1 only, and only if the configuration has this block. Old rows are deleted before
// BuildRows reads the members again, so no grid row keeps a pointer from the previous list.
void CIoViewMerchList::OnBlockConfigReload(int iStage)
{
  if (iStage != 1 || !FindConfigBlock(m_iBlockId)) return;
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.DeleteNonFixedRows();
  BuildRows();
  RequestListData(1);
}

// Returns the merchandise of the last selected row. With no selection it selects the top visible
// row, so a call can change the selection. A grid holding only its header gives null, and before
// the grid exists the base class answers.
CMerch* CIoViewMerchList::GetMerch()
{
  if (!m_GridCtrl.GetSafeHwnd()) return CIoViewBase::GetMerch();
  if (m_GridCtrl.GetRowCount() <= 1) return nullptr;
  int row = -1;
  POSITION pos = m_GridCtrl.GetFirstSelectedRowPosition();
  while (pos) row = m_GridCtrl.GetNextSelectedRow(pos);
  if (row < 1) {
    const CCellID top = m_GridCtrl.GetTopleftNonFixedCell();
    row = std::max(1, (int)top.row);
    m_GridCtrl.SelectRow(row);
  }
  return (CMerch*)m_GridCtrl.GetItemData(row, 0);
}

// ---- redraw locking, face and language ----

void CIoViewMerchList::LockRedraw()
{
  if (m_bLockRedraw) return;
  m_bLockRedraw = TRUE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, 0, 0);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SendMessage(WM_SETREDRAW, 0, 0);
}

void CIoViewMerchList::UnLockRedraw()
{
  if (!m_bLockRedraw) return;
  // Cleared before the UpdateRows call at the end, which calls this method again; the early return
  // above then ends the recursion.
  m_bLockRedraw = FALSE;
  const BOOL visible = GetSafeHwnd() && IsWindowVisible();
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, 1, 0);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SendMessage(WM_SETREDRAW, 1, 0);
  // Enabling the redraw shows a window; one that was hidden stays hidden.
  if (GetSafeHwnd() && !visible) ShowWindow(SW_HIDE);
  UpdateRows(nullptr);
}

void CIoViewMerchList::OnIoViewActive()
{
  CIoViewBase::OnIoViewActive();
  SetBarColours();
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewMerchList::OnIoViewDeactive()
{
  CIoViewBase::OnIoViewDeactive();
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewMerchList::GrowFreeColumnsToRow(int iRow)
{
  // The widths of the list's element fit a smaller font: a longer name or a date and time widens its column
  // (never one the user sized), since a cell cut at its first digits shows another price or time.
  if (!m_GridCtrl.GetSafeHwnd()) return;
  // A column without an entry in m_aUserSized counts as free. The grid is repainted only if some
  // column really grew.
  if (m_GridCtrl.GrowColumnsToRow(iRow, 4, [this](int c) { return c >= (int)m_aUserSized.size() || !m_aUserSized[c]; }))
    m_GridCtrl.Invalidate();
}

// Fits the columns to their content but leaves those the user sized by hand. The caller must make
// sure that the grid exists.
void CIoViewMerchList::AutoSizeFreeColumns()
{
  for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c)
    if (c >= (int)m_aUserSized.size() || !m_aUserSized[c]) m_GridCtrl.AutoSizeColumn(c);
}

// The new title height must be known before RecalcLayout places the grid under it. Setting
// m_bAutoSize makes later full refills fit the row heights as well.
void CIoViewMerchList::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  if (m_GridCtrl.GetSafeHwnd()) SetInfoGridFont(m_GridCtrl, *this);
  CalcTitleHeight();
  RecalcLayout();
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.AutoSizeRows();
    AutoSizeFreeColumns();
    m_GridCtrl.Refresh();
  }
  m_bAutoSize = TRUE;
  RedrawTitle();
}

void CIoViewMerchList::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  SetBarColours();
  UpdateRows(nullptr);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

bool CIoViewMerchList::OnLanguageChanged()
{
  if (m_GridCtrl.GetSafeHwnd() && m_GridCtrl.GetRowCount() > 0)
    for (int c = 0; c < (int)m_aColumns.size() && c < m_GridCtrl.GetColumnCount(); ++c)
      if (CGridCellBase* cell = m_GridCtrl.GetCell(0, c)) {
        const CString caption = CReportScheme::GetHeaderName(m_aColumns[c]);
        cell->SetText(CLanguage::Instance()->GetText(caption, caption));
        if (auto* sys = dynamic_cast<CGridCellSys*>(cell)) sys->SetTextClrIndex(ESCText);
      }
  LoadTabCaptions();
  CalcTabRects();
  UpdateRows(nullptr);
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return true;
}

// ---- layout and input ----

void CIoViewMerchList::RecalcLayout()
{
  if (!GetSafeHwnd()) return;
  CRect c;
  GetClientRect(&c);
  m_rcClient = c;
  m_rcTitle = CRect(c.left, c.top, c.right, c.top + m_iTitleHeight);
  // A client height of 400 with a title of 24 gives a grid from 24 to 382 and the bar from 382 to
  // 400. At a height of 30 the bottom would be 12, above the title's edge, so the maximum makes
  // the grid empty instead of inverted.
  m_rcGrid = CRect(c.left, m_rcTitle.bottom, c.right, std::max<int>(m_rcTitle.bottom, c.bottom - kMlBarHeight));
  CalcTabRects();
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.MoveWindow(&m_rcGrid, TRUE);
    m_XSBHorz.MoveBar(CRect(c.left, c.bottom - kMlBarHeight, c.right, c.bottom), TRUE);
    m_XSBHorz.ShowWindow(SW_SHOW);
    m_GridCtrl.Refresh();
  }
}

void CIoViewMerchList::OnSize(UINT nType, int cx, int cy)
{
  (void)nType;
  (void)cx;
  (void)cy;
  RecalcLayout();
}

// Draws nothing itself; a paint on a visible view is used to bring the redraw lock in line with
// the pane's state, which refills the rows once the pane is open again.
void CIoViewMerchList::OnPaint(CDC* pDC)
{
  (void)pDC;
  if (!IsWindowVisible()) return;
  if (IsHideInCollapsedPane() || IsParentInSplitDrag())
    LockRedraw();
  else
    UnLockRedraw();
}

void CIoViewMerchList::RedrawTitle()
{
  if (GetSafeHwnd() && !m_rcTitle.IsRectEmpty())
    RedrawWindow(&m_rcTitle, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

// Removes by position from the higher to the lower: taking out item 6 first would move the
// separator from 7 to 6.
void CIoViewMerchList::PrepareMenu(CMenu& popup)
{
  popup.RemoveMenu(7, MF_BYPOSITION);  // the separator after the zoom item
  popup.RemoveMenu(6, MF_BYPOSITION);  // "放大 F7"
}

// The tab index runs opposite to m_iMainBlock: tab 0 is the main board, value 1, and tab 1 is the
// warrants, value 0. A click on the tab already shown is not handled and returns FALSE.
BOOL CIoViewMerchList::OnTitleClick(CPoint pt)
{
  if (!IsTabbedBlock(m_iBlockId)) return FALSE;
  if (m_rcTabs[0].PtInRect(pt) && m_iMainBlock == 0) {
    SwitchTab(1);
    return TRUE;
  }
  if (m_rcTabs[1].PtInRect(pt) && m_iMainBlock != 0) {
    SwitchTab(0);
    return TRUE;
  }
  return FALSE;
}

BOOL CIoViewMerchList::PreTranslateMessage(MSG* pMsg)
{
  switch (pMsg->message) {
    // The right click is always consumed here. The menu is tracked with the main frame as owner,
    // so its commands go there; without a frame no menu appears.
    case WM_RBUTTONDOWN: {
      RegisterMenuResource638();
      CNewMenu menu;
      if (!menu.LoadMenu(L"638")) return TRUE;
      menu.LoadToolBar(kMenuIconTable);
      CMenu* popup = menu.GetSubMenu(0);
      IIoViewMainFrame* frame = GetIoViewMainFrame();
      CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
      if (popup) {
        PrepareMenu(*popup);
        CPoint at;
        GetCursorPos(&at);
        if (owner) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, at.x, at.y, owner);
      }
      menu.DestroyMenu();
      return TRUE;
    }
    case WM_LBUTTONUP: {
      CPoint pt;
      // The message may belong to a child window with its own coordinates, so the cursor position
      // is converted to this view's client area, where the tab rectangles lie. Clicks outside the
      // tabs return FALSE and reach the grid as usual.
      GetCursorPos(&pt);
      ScreenToClient(&pt);
      return OnTitleClick(pt);
    }
    default: return FALSE;
  }
}

// Reads the merchandise from the row's item data, then announces it to the view data before
// bringing the main view to the front. Header clicks and rows past the list are ignored.
void CIoViewMerchList::OnGridDblClick(int iRow)
{
  if (!m_pViewData || iRow < 1 || iRow > (int)m_aRows.size()) return;
  CMerch* merch = (CMerch*)m_GridCtrl.GetItemData(iRow, 0);
  if (!merch) return;
  m_pViewData->OnViewMerchChanged(this, merch);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* mainView = GetParentTavrinView();
  if (frame && mainView) {
    frame->ActivatePage(mainView);
    if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this)) page->SetActiveMainView(mainView);
  }
}

// From here on automatic sizing leaves this column alone. The mark is saved by ToXml and lost when
// the columns are rebuilt.
void CIoViewMerchList::OnColumnResized(int iColumn)
{
  if (iColumn < 0 || iColumn >= (int)m_aUserSized.size()) return;
  m_aUserSized[iColumn] = 1;
}

BOOL CIoViewMerchList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header || header->hwndFrom != m_GridCtrl.GetSafeHwnd()) return CIoViewBase::OnNotify(wParam, lParam, pResult);
  // The structure is a T_GridNotify only for messages from this grid, so its fields are read after
  // the sender check; other senders go to the base class.
  const auto* notify = reinterpret_cast<const T_GridNotify*>(lParam);
  switch ((int)header->code) {
    case GVN_DBLCLICK: OnGridDblClick(notify->iRow); return TRUE;
    case GVN_COLUMNWIDTHCHANGED: OnColumnResized(notify->iColumn); return TRUE;
    default: return CIoViewBase::OnNotify(wParam, lParam, pResult);
  }
}

// ---- element ----

BOOL CIoViewMerchList::FromXml(TiXmlElement* pElement)
{
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  SetFontsFromXml(pElement);
  SetColorsFromXml(pElement);
  if (const char* block = pElement->Attribute("blockid")) SetBlockId(std::atoi(block));
  // Read after the block id, because SetBlockId sets a tabbed list back to the main board.
  if (const char* main = pElement->Attribute("mainblock")) m_iMainBlock = std::atoi(main) ? 1 : 0;
  // SetBlockId keeps the columns when the report type is unchanged, so they are built again here
  // to start from default widths and marks before the saved ones are applied.
  BuildColumns(BlockToReportType(m_iBlockId));
  if (const char* widths = pElement->Attribute("widths")) {
    // The saved list replaces all widths. If it has two entries for fifteen columns, BuildGrid
    // gives the other thirteen kMlWidthDefault.
    m_aWidths.clear();
    // Widths come from a file the user can edit: a grid column is never made wider than the clamp.
    for (long w : SplitInfoNumberList(widths)) m_aWidths.push_back(ClampWidth(w));
  }
  if (const char* flags = pElement->Attribute("flags")) {
    const std::vector<long> read = SplitInfoNumberList(flags);
    // Missing flags count as 0 and surplus ones are ignored, so there is still one mark per
    // column.
    for (size_t i = 0; i < m_aUserSized.size(); ++i) m_aUserSized[i] = i < read.size() ? read[i] : 0;
  }
  if (const char* line = pElement->Attribute("showline")) m_iShowLine = std::atoi(line) ? 1 : 0;
  BuildGrid();
  BuildRows();
  ApplyRowNumbering();
  SetBarColours();
  CalcTitleHeight();
  RecalcLayout();
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.AutoSizeRows();
    m_GridCtrl.Refresh();
  }
  m_bAutoSize = TRUE;
  RedrawTitle();
  return TRUE;
}

CString CIoViewMerchList::ToXml()
{
  std::vector<long> widths = m_aWidths;
  if (m_GridCtrl.GetSafeHwnd()) {
    // The live grid holds widths the user dragged or that grew with the content, so they replace
    // m_aWidths; without a grid the stored list is written.
    widths.clear();
    for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c) widths.push_back(m_GridCtrl.GetColumnWidth(c));
  }
  CMerch* merch = m_pMerchXml;
  const T_InfoXmlAttrs attrs = {
      {GetXmlAttrIoViewType(), CIoViewManager::GetIoViewString(this)},
      {GetXmlAttrMerchCode(), merch ? merch->m_StrCode : CString()},
      {GetXmlAttrMarketId(), merch ? CString::Formatted(L"%d", merch->m_iMarketId) : CString()},
      {"blockid", CString::Formatted(L"%d", m_iBlockId)},
      {"widths", JoinInfoNumberList(widths)},
      {"flags", JoinInfoNumberList(m_aUserSized)},
      {"showline", CString::Formatted(L"%d", m_iShowLine)},
      {"mainblock", CString::Formatted(L"%d", m_iMainBlock)},
  };
  return WriteInfoViewElement(attrs, SaveColorsToXml() + SaveFontsToXml());
}

CString CIoViewMerchList::GetDefaultXML()
{
  // The element ToXml writes, for a list without a block.
  const int block = m_iBlockId;
  // ToXml reads the id from the member, so it is swapped for the call and put back. It is assigned
  // directly because SetBlockId would rebuild the list and send requests.
  m_iBlockId = -1;
  const CString text = ToXml();
  m_iBlockId = block;
  return text;
}

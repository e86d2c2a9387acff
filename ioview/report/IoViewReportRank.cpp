/*
 * Shows a small ranking board: a title line above a three-column grid with the name, the price and
 * the ranked figure of the leading merchandise of one block. SetRank, SetBlock and the timers all
 * end in RequestRankData, which fills m_Request and sends it through the view data. The answer
 * comes back in OnVDataBlockSortUpdate, is checked against m_Request, and refills m_aRows. The
 * grid is virtual and holds no texts of its own: it asks for them through OnNotify, and
 * GetCellItem works them out from m_aRows and the current prices. The right-button menu and the
 * XML element change the same two settings, m_iBlockId and m_Rank.
 */
#include "ioview/report/IoViewReportRank.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "controls/grid/GridCellNormalSys.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/report/ReportCellFill.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"

IMPLEMENT_DYNCREATE(CIoViewReportRank, CIoViewBase)

namespace {

constexpr UINT kRankLeft = 0x824, kRankRight = 0x826;
constexpr int kRankPriceKind = 8;

struct T_RankEntry
{
  // The same numbers are the cases of the third column in GetCellItem. A field added to the table
  // without a case there shows " -" in that column.
  int iField;
  int iDesc;
  // Null means that the text is not translated and stands as it is in every language.
  const wchar_t* pszKey;
  const wchar_t* pszText;
};

// The order counts: SelectRankByIndex takes a position in this table, and a new board starts with
// entry 0. Fields 0, 2 and 17 appear twice, so a ranking is identified by field and direction
// together, not by the field alone.
const T_RankEntry kRankEntries[] = {
    {0, 1, nullptr, L"今日涨幅排名"},
    {0, 0, L"IoViewReportRank_114_0", L"今日跌幅排名"},
    {15, 1, L"IoViewReportRank_119_0", L"今日振幅排名"},
    {2, 1, L"IoViewReportRank_124_0", L"5分钟涨速排名"},
    {2, 0, L"IoViewReportRank_129_0", L"5分钟跌速排名"},
    {16, 1, L"IoViewReportRank_134_0", L"今日量比排名"},
    {17, 1, L"IoViewReportRank_139_0", L"今日委比前排名"},
    {17, 0, L"IoViewReportRank_144_0", L"今日委比后排名"},
    {14, 1, L"IoViewReportRank_149_0", L"今日总金额排名"},
};

std::vector<CIoViewReportRank::T_Header>& RankCatalogue()
{
  // One list shared by all ranking boards. Boards copy their entry into m_Rank, so a later change
  // of a name here does not reach them by itself.
  static std::vector<CIoViewReportRank::T_Header> catalogue;
  return catalogue;
}

CString RankText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

CString RankEntryName(const T_RankEntry& e) { return e.pszKey ? RankText(e.pszKey, e.pszText) : CString(e.pszText); }

}  // namespace

// ---- the catalogue ----

const std::vector<CIoViewReportRank::T_Header>& CIoViewReportRank::GetCatalogue()
{
  auto& catalogue = RankCatalogue();
  // Filled on first use. The names are stored as text of the language set at that moment, which is
  // why a language change has to go through ReloadCatalogueNames.
  if (catalogue.empty())
    for (const T_RankEntry& e : kRankEntries) catalogue.push_back(T_Header{e.iField, e.iDesc, RankEntryName(e)});
  return catalogue;
}

void CIoViewReportRank::ReloadCatalogueNames()
{
  auto& catalogue = RankCatalogue();
  if (catalogue.empty()) {
    GetCatalogue();
    return;
  }
  // Starts at 1 because entry 0 has no language key. The names are replaced in place and the
  // entries keep their positions, so indexes into the catalogue stay valid.
  for (size_t i = 1; i < catalogue.size() && i < std::size(kRankEntries); ++i)
    catalogue[i].m_StrName = RankEntryName(kRankEntries[i]);
}

// ---- construction ----

namespace {

// Hands the user-group store's notices to one ranking board.
class CRankUserBlockObserver : public CObserverUserBlock
{
public:
  // The board owns its observer through m_pUserBlockObserver, so the plain pointer back to the
  // board does not need to be released here.
  explicit CRankUserBlockObserver(CIoViewReportRank* board) : m_board(board) {}
  void OnUserBlockUpdate(int iCode) override { m_board->OnUserBlockChanged(iCode); }

private:
  CIoViewReportRank* m_board;
};

}  // namespace

CIoViewReportRank::CIoViewReportRank()
    : m_GridCtrl(0, 0, 0, 0), m_pUserBlockObserver(std::make_unique<CRankUserBlockObserver>(this))
{
  // GetCatalogue fills an empty list before returning it, so entry 0 exists even for the first
  // board created.
  m_Rank = GetCatalogue()[0];
  m_iBlockId = CBlockConfig::GetDefaultBlockId();
  // Answers the message OnCreate posts to itself. This is where a new board sends its first
  // ranking request, by setting its own block again.
  AddMessageHandler(UM_RankDeferredStart, [this](WPARAM, LPARAM) {
    m_bInitialised = 1;
    SetBlock(m_iBlockId);
    return (LRESULT)0;
  });
}

CIoViewReportRank::~CIoViewReportRank()
{
  // The frame keeps a pointer to the wizard's owner. It is cleared here, or it would still point
  // to this board after the board is gone.
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (frame->GetKeyboardWizardOwner() == this) frame->SetKeyboardWizardOwner(nullptr, 6);
  // The flag is set only after AddListener in OnCreate, so a board whose window was never created
  // does not try to remove itself.
  if (m_bListening)
    if (CBlockConfig* config = CBlockConfig::Peek()) config->RemoveListener(this);
}

CBlockConfig* CIoViewReportRank::Config() { return CBlockConfig::Peek(); }

void CIoViewReportRank::OnUserBlockChanged(int iCode)
{
  // Only these two codes lead to a repaint. Repainting is enough, because GetCellItem looks up the
  // group colour of a name each time the cell is drawn; the ranking itself does not depend on the
  // user's groups.
  if (iCode != 1 && iCode != 2) return;
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Invalidate(FALSE);
}

LRESULT CIoViewReportRank::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  return CIoViewBase::WindowProc(message, wParam, lParam);
}

int CIoViewReportRank::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  // View data the host has already set is kept; the document's is only the fallback. Without
  // either, RequestRankData sends nothing.
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  m_GridCtrl.Create(CRect(0, 0, 0, 0), this, KRankGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_GridCtrl.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
  m_GridCtrl.SetDefCellWidth(50);
  // With virtual mode on, each cell's content is fetched by GVN_GETDISPINFO when it is needed, so
  // a price change needs only a redraw and no copying of texts into cells.
  m_GridCtrl.SetVirtualMode(TRUE);
  m_GridCtrl.SetDoubleBuffering(TRUE);
  m_GridCtrl.SetChangedCellTimer(0);
  m_GridCtrl.GetDefaultCell(FALSE, FALSE)->SetTextClr(CLR_DEFAULT);
  m_GridCtrl.GetDefaultCell(FALSE, FALSE)->SetBackClr(CLR_DEFAULT);
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) {
      m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFormat(kRankLeft);
      m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
    }
  m_GridCtrl.SetRowNumbering(FALSE);
  m_GridCtrl.EnableGridLines(0);
  m_GridCtrl.SetSingleRowSelection(TRUE);
  m_GridCtrl.SetColumnCount(3);
  // Posted rather than called, so the first request waits until the creating code is back in the
  // message loop. Sizing done in between has then set m_iVisibleRows, which becomes the request's
  // row count.
  PostMessage(UM_RankDeferredStart, 0, 0);
  SetTimer(KTimerIdRankRefresh, KTimerPeriodRankRefresh);
  if (CBlockConfig* config = CBlockConfig::Instance()) {
    config->AddListener(this);
    m_bListening = true;
  }
  return 0;
}

// ---- host operations ----

BOOL CIoViewReportRank::SelectRankByIndex(int iIndex)
{
  const auto& catalogue = GetCatalogue();
  // With the nine entries of the table, 0 to 8 are accepted; any other index returns FALSE and
  // leaves the board as it is.
  if (iIndex < 0 || iIndex >= (int)catalogue.size()) return FALSE;
  SetRank(catalogue[iIndex]);
  return TRUE;
}

void CIoViewReportRank::SetRank(const T_Header& header)
{
  m_Rank = header;
  // Setting the same block again is what sends the request for the new ranking.
  SetBlock(m_iBlockId);
}

void CIoViewReportRank::SetBlock(int iBlockId)
{
  CBlockConfig* config = Config();
  // An unknown block id, or no block configuration, changes nothing and sends nothing.
  if (!config || !config->FindBlock(iBlockId)) return;
  m_iBlockId = iBlockId;
  // The merchandise of the old ranking is no longer attended from here on. m_aRows keeps the old
  // rows until the answer arrives, so the grid is not emptied in the meantime.
  ClearAttendMerchs();
  RequestRankData();
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewReportRank::SetShowBlockName(int iShow)
{
  // Reduced to 0 or 1 first, so that 1 followed by 5 compares as equal and causes no repaint.
  const int show = iShow ? 1 : 0;
  if (show == m_bShowBlockName) return;
  m_bShowBlockName = show;
  if (GetSafeHwnd()) Invalidate();
}

BOOL CIoViewReportRank::GetVisibleCellSpan(int& iRows, int& iCols)
{
  iRows = iCols = 0;
  if (!m_GridCtrl.GetSafeHwnd()) return FALSE;
  const CCellRange range = m_GridCtrl.GetVisibleNonFixedCellRange();
  if (!range.IsValid()) return FALSE;
  iRows = range.GetRowSpan();
  iCols = range.GetColSpan();
  return TRUE;
}

BOOL CIoViewReportRank::SelectRowInView(int iRow, int iCol, BOOL bFocus)
{
  if (!m_GridCtrl.GetSafeHwnd()) return FALSE;
  const CCellRange range = m_GridCtrl.GetVisibleNonFixedCellRange();
  // Only a cell already in view is accepted; the grid is not scrolled to reach one. The focus goes
  // to the given column, while the selection covers the whole row.
  if (!range.IsValid() || !range.InRange(iRow, iCol)) return FALSE;
  if (bFocus) m_GridCtrl.SetFocus();
  m_GridCtrl.SetFocusCell(iRow, iCol);
  m_GridCtrl.SetSelectedRange(CCellRange(iRow, 0, iRow, m_GridCtrl.GetColumnCount() - 1), FALSE, TRUE);
  return TRUE;
}

BOOL CIoViewReportRank::GetFocusCellPos(int& iRow, int& iCol)
{
  const CCellID cell = m_GridCtrl.GetFocusCell();
  if (!m_GridCtrl.IsValid(cell)) return FALSE;
  iRow = cell.row;
  iCol = cell.col;
  return TRUE;
}

CMerch* CIoViewReportRank::GetSelectedMerch()
{
  if (!m_GridCtrl.GetSafeHwnd()) return nullptr;
  const CCellRange range = m_GridCtrl.GetSelectedCellRange();
  if (!range.IsValid()) return nullptr;
  const int row = range.GetMinRow();
  // Grid row r shows m_aRows[r]. The range check covers a selection that lies beyond the present
  // rows, for instance after a shorter answer.
  return row >= 0 && row < (int)m_aRows.size() ? m_aRows[row] : nullptr;
}

void CIoViewReportRank::OpenSelectedMerch()
{
  CMerch* merch = GetSelectedMerch();
  // The view data is told of the choice, with this board as its source; the board opens nothing
  // itself.
  if (merch && m_pViewData) m_pViewData->OnViewMerchChanged(this, merch);
}

CMerch* CIoViewReportRank::GetMerch()
{
  if (CMerch* selected = GetSelectedMerch()) return selected;
  return m_pMerchXml;
}

// ---- requests and answers ----

void CIoViewReportRank::RequestRankData()
{
  // Stops the timer RecalcLayout starts, which makes it fire only once. A request sent for another
  // reason also makes a waiting one needless, since it carries the latest m_iVisibleRows.
  if (GetSafeHwnd()) KillTimer(KTimerIdRankGrow);
  // The request is kept in a member because the answer is compared with it field by field.
  // Changing m_Request without sending it would make the board refuse the answer still on its way.
  m_Request.m_eSortType = (E_ReportSort)m_Rank.m_iSortField;
  m_Request.m_bDescSort = m_Rank.m_iDesc;
  m_Request.m_iStart = 0;
  m_Request.m_iCount = m_iVisibleRows;
  m_Request.m_iBlockId = m_iBlockId;
  if (m_pViewData) DoRequestViewData(m_Request);
}

void CIoViewReportRank::OnVDataBlockSortUpdate(int iKey, int iSortType, int iDesc, int iStart, int iKeyCount,
                                               const CArray<CMerch*, CMerch*>& aMerchs)
{
  CBlockConfig* config = Config();
  CBlockLikeMarket* block = config ? config->FindBlock(m_iBlockId) : nullptr;
  // Answers to earlier settings and to other boards are dropped here. Block, field, direction and
  // start must match, but the count may be larger: for a request of 20 rows an answer for 30 is
  // taken, one for 15 is not.
  if (!block || iKey != m_Request.m_iBlockId || iSortType != (int)m_Request.m_eSortType ||
      (iDesc != 0) != (m_Request.m_bDescSort != 0) || iStart != m_Request.m_iStart || iKeyCount < m_Request.m_iCount)
    return;
  m_aRows.clear();
  // Entries that are null or not in the block are skipped but still use up a position. With
  // m_iVisibleRows at 20, positions 0 to 20 are looked at, giving at most 21 rows.
  for (int i = 0; i < aMerchs.GetSize() && i <= m_iVisibleRows; ++i)
    if (aMerchs[i] && block->m_blockInfo.HasMerchPtr(aMerchs[i])) m_aRows.push_back(aMerchs[i]);
  RebuildGrid();
  CSmartAttendMerchArray attends;
  CMmiReqRealtimePrice req;
  for (size_t i = 0; i < m_aRows.size(); ++i) {
    attends.Add(CSmartAttendMerch(m_aRows[i], kRankPriceKind));
    // One request fetches the prices of all rows: the first merchandise goes into the request's
    // own fields, the others into its list of further keys.
    if (i == 0) {
      req.m_iMarketId = m_aRows[i]->m_iMarketId;
      req.m_StrCode = m_aRows[i]->m_StrCode;
    } else {
      req.m_aMerchMore.Add(CMerchKey(m_aRows[i]->m_iMarketId, m_aRows[i]->m_StrCode));
    }
  }
  // Done for an empty answer too, which leaves nothing attended. It must come before the
  // registrations are rebuilt below, so that they see the new rows.
  SetAttendMerchs(attends);
  if (!m_aRows.empty()) DoRequestViewData(req);
  // The server pushes only the merchandise registered with it: the new rows are registered now, so that their
  // figures move with the market until the next ranking instead of standing at the answer's prices (old
  // prices shown as current: a plainly wrong figure).
  if (m_pViewData) m_pViewData->RebuildPushRegistrations();
}

void CIoViewReportRank::RebuildGrid()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.SetColumnCount(3);
  m_GridCtrl.SetRowCount((int)m_aRows.size());
  m_GridCtrl.AutoSizeRows();
  m_GridCtrl.ExpandColumnsToFit();
  m_GridCtrl.Refresh();
  // A selection the user has made is left alone at every refresh; only a grid without one gets its
  // first row. The selection belongs to the row, so after a new ranking it may stand on another
  // merchandise.
  if (!m_GridCtrl.GetSelectedCellRange().IsValid() && !m_aRows.empty()) {
    m_GridCtrl.SetFocusCell(0, 0);
    m_GridCtrl.SetSelectedRange(CCellRange(0, 0, 0, 2), FALSE, TRUE);
  }
}

void CIoViewReportRank::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (!pMerch || !m_GridCtrl.GetSafeHwnd()) return;
  // The rows held and the rows of the grid are bounded separately, so no row is redrawn that the
  // grid does not have. The order stays as it is: a new price moves a merchandise only with the
  // next ranking answer.
  const int limit = m_GridCtrl.GetRowCount() - m_GridCtrl.GetFixedRowCount();
  for (int r = 0; r < (int)m_aRows.size() && r < limit; ++r)
    if (m_aRows[r] == pMerch) m_GridCtrl.RedrawRow(r);
}

void CIoViewReportRank::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // This merchandise only serves as the fallback in GetMerch while no row is selected; rows and
  // ranking are not touched.
  if (pMerch != m_pMerchXml) SetMerchXml(iMarketId, StrMerchCode, pMerch);
}

void CIoViewReportRank::GetAttendMarketDataArray(CArray<T_AttendMarketData, const T_AttendMarketData&>& aAttends)
{
  aAttends.RemoveAll();
  CBlockConfig* config = Config();
  CBlockLikeMarket* block = config ? config->FindBlock(m_iBlockId) : nullptr;
  if (!block) return;
  const int type = block->GetType();
  // For blocks of other types the list stays empty, so the board attends no market on their
  // behalf.
  if (type != 0 && type != 1 && type != 10000 && type != 10001) return;
  // The map has one entry for each market, so a market with many merchandises in the block is
  // still added once. The count is not needed.
  for (const auto& [market, count] : block->m_blockInfo.m_mapMarketCounts) {
    (void)count;
    T_AttendMarketData attend;
    attend.m_iMarketId = (int)market;
    attend.m_iDataTypes = 1;
    aAttends.Add(attend);
  }
}

// ---- cells ----

void CIoViewReportRank::GetCellItem(T_GridItem& item)
{
  // A row without merchandise leaves the item as the grid passed it in.
  if (item.row < 0 || item.row >= (int)m_aRows.size() || !m_aRows[item.row]) return;
  CMerch* merch = m_aRows[item.row];
  // Works on a copy. A merchandise without a price object gets a default one, so the cases below
  // need no null checks.
  const CRealtimePrice price = merch->m_pRealtimePrice ? *merch->m_pRealtimePrice : CRealtimePrice();
  auto* shared = dynamic_cast<CGridCellSymbol*>(m_GridCtrl.GetSharedCell());
  UINT signFlags = 0;
  auto percent = [](float v) { return FloatToSignedString(v, 0, 2, FALSE, FALSE, FALSE, FALSE); };
  switch (item.col) {
    case 0: {
      item.nFormat = kRankLeft;
      item.strText = CUtilTool::GetMerchName(merch, 0);
      item.crFgClr = GetIoViewColor(ESCProductName);
      COLORREF groupColour = 0;
      // The colour of the user's group, where there is one, replaces the normal name colour.
      if (CUserBlockManager::GetMerchBlockColor(merch, groupColour)) item.crFgClr = groupColour;
      T_ReportNameMark mark;
      if (IReportMarkSource* marks = GetReportMarkSource(); marks && marks->GetMark(merch, mark)) item.mark = mark.cellMark;
      item.lParam = (LPARAM)merch;
      break;
    }
    case 1:
      item.nFormat = kRankRight;
      // A price or previous close of 0 counts as missing and shows " -". The third column applies
      // the same rule, which also keeps it from dividing by a zero close.
      item.strText = price.m_fPriceNew != 0 && price.m_fPricePrevClose != 0
                         ? FloatToSignedString(price.m_fPriceNew, price.m_fPricePrevClose, 2, FALSE, TRUE, FALSE, FALSE)
                         : CString(L" -");
      break;
    case 2: {
      item.nFormat = kRankRight;
      const float pc = price.m_fPricePrevClose;
      switch (m_Rank.m_iSortField) {
        case 0:
          signFlags = 4;
          // With a previous close of 10.00 and a price of 10.50 this gives (10.50 - 10.00) / 10.00
          // * 100 = 5 percent.
          item.strText = price.m_fPriceNew != 0 && pc != 0 ? percent((price.m_fPriceNew - pc) / pc * 100.0f) : CString(L" -");
          break;
        case 2:
          signFlags = 4;
          item.strText = percent(price.m_fSpeedRiseFall);
          break;
        case 14: item.strText = FloatToString(price.m_fAmount, 2, TRUE, TRUE, FALSE); break;
        case 15:
          signFlags = 4;
          // The day's range is measured against the previous close, not against the low: high
          // 10.80, low 10.20 and close 10.00 give 6 percent.
          item.strText = price.m_fPriceHigh != 0 && price.m_fPriceLow != 0 && pc != 0
                             ? percent((price.m_fPriceHigh - price.m_fPriceLow) / pc * 100.0f)
                             : CString(L" -");
          break;
        // The reference passed is 1.0, where the price column passes the previous close.
        case 16: item.strText = FloatToSignedString(price.m_fVolumeRate, 1.0f, 2, FALSE, TRUE, FALSE, FALSE); break;
        case 17: {
          // The ratio's sign is part of the figure (bid against ask), not a mark against a reference: it is
          // kept, or a board of negative ratios reads as large positive ones (a plainly wrong figure).
          signFlags = 4;
          int bid = 0, ask = 0;
          for (int i = 0; i < 5; ++i) {
            bid = (int)((float)bid + price.m_astBuyPrices[i].m_fVolume);
            ask = (int)((float)ask + price.m_astSellPrices[i].m_fVolume);
          }
          // Bids of 600 against asks of 400 over the five levels give 200 * 100 / 1000 = 20; the
          // reverse gives -20. With both sides empty the ratio is 0, which avoids the division by
          // zero.
          const float ratio = bid + ask != 0 ? (float)(bid - ask) * 100.0f / (float)(bid + ask) : 0.0f;
          item.strText = FloatToSignedString(ratio, 0, 2, FALSE, TRUE, FALSE, FALSE);
          break;
        }
        default: item.strText = L" -"; break;
      }
      break;
    }
    default: break;
  }
  // The shared cell serves one cell after another, so the flags are set every time, 0 included;
  // otherwise a cell would be drawn with the flags of the one before it.
  if (shared) shared->SetSignFlags(signFlags);
}

// ---- layout and drawing ----

void CIoViewReportRank::RecalcLayout()
{
  if (!GetSafeHwnd()) return;
  CRect c;
  GetClientRect(&c);
  int rowHeight = 16;
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetIoViewFontObject(0));
    // The height of a row follows the height of text in font 0. At least 1 is kept, because the
    // client height is divided by it below.
    rowHeight = std::max<int>(1, (int)dc.GetTextExtent(RankText(L"IoViewReportRank_650_0", L"行高度测试")).cy);
    dc.SelectObject(old);
  }
  // The extra row stands for one cut off at the bottom. A client height of 410 with rows of 20
  // gives 20 + 1 = 21.
  const int visible = std::max<int>(0, c.Height() / rowHeight + 1);
  // More rows need a new request, but not at every step of a resize: each further growth restarts
  // the timer, so the request follows when the size has settled. A smaller window already has the
  // rows it needs.
  if (visible > m_iVisibleRows) SetTimer(KTimerIdRankGrow, KTimerPeriodRankGrow);
  m_iVisibleRows = visible;
  m_rcTitle = CRect(c.left, c.top, c.right, c.top + rowHeight + 8);
  if (m_GridCtrl.GetSafeHwnd()) {
    // In a window lower than its title the grid's top is held at the bottom edge, so its height
    // becomes 0 and not negative.
    CRect grid(c.left, std::min<int>(c.bottom, m_rcTitle.bottom), c.right, c.bottom);
    m_GridCtrl.MoveWindow(&grid);
    m_GridCtrl.ExpandColumnsToFit();
  }
}

void CIoViewReportRank::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

CString CIoViewReportRank::GetTitleText() const
{
  CBlockConfig* config = Config();
  // If the block can no longer be found, the ranking's name stands alone.
  if (m_bShowBlockName && config && config->FindBlock(m_iBlockId))
    return CString::Formatted(L"%s  %s", config->GetBlockName(m_iBlockId).GetString(), m_Rank.m_StrName.GetString());
  return m_Rank.m_StrName;
}

void CIoViewReportRank::OnPaint(CDC* pDC)
{
  if (!IsWindowVisible()) return;
  // Nothing is drawn while requests are delayed or the parent's splitter is being dragged;
  // redrawing is locked instead.
  if (IsDelayRequest() || IsParentInSplitDrag()) {
    LockRedraw();
    return;
  }
  CFont* old = pDC->SelectObject(GetIoViewFontObject(0));
  pDC->SetBkColor(GetIoViewColor(ESCBackground));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetIoViewColor(ESCVolume));
  pDC->FillSolidRect(&m_rcTitle, GetIoViewColor(ESCBackground));
  CRect title = m_rcTitle;
  pDC->DrawText(GetTitleText(), -1, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The mark of the active view, a square of 2 by 2 pixels in the upper left corner.
  if (m_bActive) pDC->FillSolidRect(CRect(3, 3, 5, 5), GetIoViewColor(ESCVolume));
  pDC->SelectObject(old);
}

// ---- timers, notices, menu ----

void CIoViewReportRank::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdRankGrow) {
    RequestRankData();
    return;
  }
  if (nIDEvent == KTimerIdRankRefresh) {
    CBlockConfig* config = Config();
    CBlockLikeMarket* block = config ? config->FindBlock(m_iBlockId) : nullptr;
    // The count is checked first because the next line reads entry 0. The block's first
    // merchandise stands for all of it: outside its trading time the periodic refresh sends
    // nothing.
    if (block && block->m_blockInfo.GetMerchCount() > 0) {
      CMerch* first = block->m_blockInfo.m_aSubMerchs[0];
      if (IsInTradeTime(first, TRUE)) RequestRankData();
    }
    return;
  }
  CIoViewBase::OnTimer(nIDEvent);
}

BOOL CIoViewReportRank::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header || header->hwndFrom != m_GridCtrl.GetSafeHwnd()) return CIoViewBase::OnNotify(wParam, lParam, pResult);
  switch ((int)header->code) {
    case GVN_GETDISPINFO: GetCellItem(reinterpret_cast<T_GridItemNotify*>(lParam)->item); return TRUE;
    case GVN_RCLICK: {
      CPoint pt;
      GetCursorPos(&pt);
      ShowRankMenu(pt.x, pt.y);
      return TRUE;
    }
    case GVN_DBLCLICK: OpenSelectedMerch(); return TRUE;
    // Every other notice of the grid ends here and is not passed to the base class.
    default: return TRUE;
  }
}

void CIoViewReportRank::OnContextMenu(CWnd* pWnd, CPoint point)
{
  CRect window;
  GetWindowRect(&window);
  if (window.PtInRect(point)) {
    // The grid's own click goes on to the host (the comprehensive-ranking window offers its blocks there);
    // the grid's notice shows this board's menu.
    if (pWnd == &m_GridCtrl) {
      CIoViewBase::OnContextMenu(pWnd, point);
      return;
    }
    ShowRankMenu(point.x, point.y);
    return;
  }
  // A point outside the window comes, for example, from the keyboard's menu key, which Windows
  // reports as (-1, -1). The menu then opens at the board's upper left corner.
  ShowRankMenu(window.left, window.top);
}

// The item ids carry the meaning of a choice: 1 opens the selected merchandise, 10 + i is
// aMarkets[i], 1000 + i is aRanks[i], and higher ids belong to the main frame. OnRankMenuChoice
// decodes them, so both lists must reach it unchanged.
void CIoViewReportRank::BuildRankMenu(CNewMenu& menu, std::vector<CBlockLikeMarket*>& aMarkets, std::vector<int>& aRanks)
{
  aMarkets.clear();
  aRanks.clear();
  menu.CreatePopupMenu();
  if (CBlockConfig* config = Config()) {
    // The blocks of every collection holding a block of type 1, without the shown one.
    for (CBlockCollection* collection : config->GetCollections()) {
      if (!collection->HasClassificationBlock()) continue;
      for (CBlockLikeMarket* block : collection->m_aBlocks)
        if (block->m_blockInfo.m_iBlockId != m_iBlockId) aMarkets.push_back(block);
    }
  }
  if (CMerch* selected = GetSelectedMerch()) {
    menu.AppendMenu(MF_STRING, 1,
                    CString::Formatted(RankText(L"IoViewReportRank_1155_0", L"打开商品[%s]"),
                                       CUtilTool::GetMerchName(selected, 0).GetString()));
    menu.SetDefaultItem(1, FALSE);
    menu.AppendMenu(MF_SEPARATOR, 0, L"");
  }
  if (!aMarkets.empty()) {
    CMenu markets;
    markets.CreatePopupMenu();
    for (size_t i = 0; i < aMarkets.size(); ++i)
      markets.AppendMenu(MF_STRING, 10 + (UINT)i, aMarkets[i]->m_blockInfo.m_StrBlockName);
    // Detach hands the popup over to the parent menu, which destroys it with itself. Without it
    // the local CMenu would destroy the popup at the end of this block.
    menu.AppendMenu(MF_POPUP, (UINT_PTR)markets.Detach(), RankText(L"IoViewReportRank_1172_0", L"选择市场"));
  }
  const auto& catalogue = GetCatalogue();
  // The shown ranking is left out, so positions in aRanks differ from those in the catalogue. With
  // entry 0 shown, aRanks holds 1 to 8 and id 1000 means entry 1.
  for (int i = 0; i < (int)catalogue.size(); ++i)
    if (catalogue[i].m_StrName != m_Rank.m_StrName) aRanks.push_back(i);
  if (!aRanks.empty()) {
    CMenu ranks;
    ranks.CreatePopupMenu();
    for (size_t i = 0; i < aRanks.size(); ++i)
      ranks.AppendMenu(MF_STRING, 1000 + (UINT)i, catalogue[aRanks[i]].m_StrName);
    menu.AppendMenu(MF_POPUP, (UINT_PTR)ranks.Detach(), RankText(L"IoViewReportRank_1187_0", L"选择排行"));
  }
  menu.AppendMenu(MF_SEPARATOR, 0, L"");
  menu.AppendMenu(MF_STRING, 34006, RankText(L"IoViewReportRank_1192_0", L"字体放大 CTRL+↑"));
  menu.AppendMenu(MF_STRING, 34007, RankText(L"IoViewReportRank_1193_0", L"字体缩小 CTRL+↓"));
  // The merchandise and layout commands every view offers; their ids lie above the ranking items, so the
  // choice goes to the main frame.
  AppendIoViewMenu(&menu);
  if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this); page && page->IsLockSplit())
    CMPIChildFrame::RemoveLayoutMenuItems(&menu);
}

void CIoViewReportRank::OnRankMenuChoice(int iChoice, const std::vector<CBlockLikeMarket*>& aMarkets,
                                         const std::vector<int>& aRanks)
{
  if (iChoice <= 0) return;
  // Tested before the ranking range, which keeps the index into aRanks valid: with eight rankings
  // offered, 1000 to 1007 are the board's and 1008 upwards goes to the frame. It is posted as a
  // command because the menu only returns the id.
  if (iChoice >= 1000 + (int)aRanks.size()) {
    IIoViewMainFrame* frame = GetIoViewMainFrame();
    if (CWnd* main = frame ? frame->GetMainFrameWnd() : nullptr) main->PostMessage(WM_COMMAND, (WPARAM)iChoice, 0);
    return;
  }
  if (iChoice <= 9) {
    OpenSelectedMerch();
    return;
  }
  if (iChoice >= 1000) {
    SetRank(GetCatalogue()[aRanks[iChoice - 1000]]);
    return;
  }
  const int market = iChoice - 10;
  if (market >= 0 && market < (int)aMarkets.size()) SetBlock(aMarkets[market]->m_blockInfo.m_iBlockId);
}

void CIoViewReportRank::ShowRankMenu(int x, int y)
{
  // Only inside a page: the comprehensive-ranking window shows no menu.
  if (!CMPIChildFrame::FindPageOf(this) || !GetParentTavrinView()) return;
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  if (!owner) return;
  CNewMenu menu;
  std::vector<CBlockLikeMarket*> markets;
  std::vector<int> ranks;
  BuildRankMenu(menu, markets, ranks);
  menu.LoadToolBar(kMenuIconTable);
  // TPM_RETURNCMD makes the call return the chosen id instead of sending a command to the owner; 0
  // means the menu was closed without a choice.
  const int choice = (int)menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, x, y, owner);
  menu.DestroyMenu();
  OnRankMenuChoice(choice, markets, ranks);
}

void CIoViewReportRank::OnBlockChanged(int iBlockId, int iKind)
{
  (void)iBlockId;
  (void)iKind;
  // The title may show a block's name, so any change of a block repaints it. No new ranking is
  // requested.
  if (GetSafeHwnd()) Invalidate();
}

// ---- activation, face, language ----

void CIoViewReportRank::SetChildFrameTitle()
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this);
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this);
  if (record && page) page->SetWindowText(record->m_StrLongName);
}

void CIoViewReportRank::OnIoViewActive()
{
  // The container calls this when the view becomes its page's current view; hosted in a window outside
  // the pages the board is never the active view and draws no mark.
  m_bActive = IsActiveIoView();
  UpdateFrameColor(TRUE);
  RequestLastIgnoredReqData();
  SetChildFrameTitle();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetFocus();
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewReportRank::OnIoViewDeactive()
{
  // The condition needs the old value of m_bActive, so it comes before the reset. Invalidate only
  // asks for a later paint, which then finds the flag cleared and leaves the mark out.
  if (m_bActive && GetSafeHwnd()) Invalidate();
  m_bActive = FALSE;
  UpdateFrameColor(FALSE);
}

void CIoViewReportRank::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  if (m_GridCtrl.GetSafeHwnd())
    for (BOOL fixedRow : {FALSE, TRUE})
      for (BOOL fixedCol : {FALSE, TRUE}) m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
  // The row height comes from the font, so the title's height and the number of visible rows have
  // to be worked out again. A smaller font can thus lead to a request for more rows.
  RecalcLayout();
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewReportRank::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  if (GetSafeHwnd()) Invalidate();
}

bool CIoViewReportRank::OnLanguageChanged()
{
  // The catalogue's names follow the interface language; the shown ranking is found by field and direction.
  ReloadCatalogueNames();
  for (const T_Header& h : GetCatalogue())
    if (h.m_iSortField == m_Rank.m_iSortField && (h.m_iDesc != 0) == (m_Rank.m_iDesc != 0)) {
      // m_Rank is a copy and needs the new name itself. BuildRankMenu recognises the shown ranking
      // by its name, so with the old one the menu would offer the ranking already on show.
      m_Rank.m_StrName = h.m_StrName;
      break;
    }
  if (GetSafeHwnd()) Invalidate();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
  return true;
}

// ---- element ----

BOOL CIoViewReportRank::FromXml(TiXmlElement* pElement)
{
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  SetFontsFromXml(pElement);
  SetColorsFromXml(pElement);
  CBlockConfig* config = Config();
  if (const char* block = pElement->Attribute("BLOCKID")) {
    const int id = std::atoi(block);
    // An id the configuration does not know leaves the board's present block in place.
    if (config && config->FindBlock(id)) m_iBlockId = id;
  }
  const char* field = pElement->Attribute("RANKFIELD");
  const char* desc = pElement->Attribute("RANKDESC");
  // A missing field counts as 0 and a missing direction as descending, so an element without these
  // attributes, such as the one from GetDefaultXML, selects the first entry of the catalogue.
  const int f = field ? std::atoi(field) : 0;
  const int d = desc ? (std::atoi(desc) != 0 ? 1 : 0) : 1;
  // A pair the catalogue does not hold, such as field 15 ascending, keeps the present ranking.
  for (const T_Header& h : GetCatalogue())
    if (h.m_iSortField == f && h.m_iDesc == d) {
      m_Rank = h;
      break;
    }
  SetBlock(m_iBlockId);
  return TRUE;
}

CString CIoViewReportRank::ToXml()
{
  CString out;
  // BLOCKID, RANKFIELD and RANKDESC are the names FromXml reads back, so the two must change
  // together. No merchandise is saved: the code is written empty and the market as -1.
  out.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\"   %s=\"%d\" %s=\"%d\" %s=\"%d\" ", L"IoView", L"IoViewType",
             EscapeXmlText(CIoViewManager::GetIoViewString(this)).GetString(), L"MerchCode", L"", L"MakretId", L"-1",
             L"BLOCKID", m_iBlockId, L"RANKFIELD", m_Rank.m_iSortField, L"RANKDESC", m_Rank.m_iDesc ? 1 : 0);
  out += SaveColorsToXml() + SaveFontsToXml() + L">\n</IoView>\n";
  return out;
}

CString CIoViewReportRank::GetDefaultXML()
{
  CString out;
  out.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\"   >\n</%s>\n", L"IoView", L"IoViewType",
             EscapeXmlText(CIoViewManager::GetIoViewString(this)).GetString(), L"MerchCode", L"", L"MakretId", L"-1",
             L"IoView");
  return out;
}

/*
 * Shows one merchandise in a single large grid whose cells carry the header, prices, ten price
 * levels, broker queues, texts, key figures and linked codes, arranged by one of two sets of
 * merged blocks for a stock or a warrant. OnVDataMerchChanged drives a change: it swaps the block
 * set when the kind differs, clears old values, rebuilds the attended list, sends the requests and
 * fills the cells from the model; later hub updates refill the cells they concern. Rows and
 * columns are fixed numbers, so the block tables, BuildLabels, SetCellBorders and the Update
 * methods must be changed together. While m_iBrokerMode is set, the quote grid is hidden and two
 * broker grids take its place, asked again by a timer until LeaveBrokerMode.
 */
#include "ioview/quote/IoViewSingleReportEx.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "controls/grid/GridCellComplex.h"
#include "controls/grid/GridCellSys.h"
#include "platform/gui/ClientDC.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "model/BrokerInfo.h"
#include "model/Breed.h"
#include "model/FinanceData.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchTimeSales.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/RealtimeLevel2.h"
#include "platform/gui/ClientDC.h"
#include "model/RealtimePrice.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"

IMPLEMENT_DYNCREATE(CIoViewSingleReportEx, CIoViewBase)

namespace {

constexpr UINT kSrxLeft = 0x824, kSrxCentre = 0x825, kSrxRight = 0x826, kSrxTop = 0x820;
// RecalcLayout gives each bar a strip of this many pixels and takes it off the grid only when that
// bar is shown.
constexpr int kSrxBarSize = 18;
// Column factors over 16 of the width of "一": the first five, then the queue columns with names or
// numbers.
constexpr int kSrxFactors[5] = {80, 50, 70, 96, 96};
// SetColumnWidths picks the wide factor when the queue cells show names and the narrow one when
// they show numbers.
constexpr int kSrxQueueWide = 88, kSrxQueueNarrow = 50;
// Attended data kinds: public file, time-and-sales, real-time price, level 2 and tick; for the indices public
// file and price.
constexpr int kSrxMerchKinds = 1 | 4 | 8 | 16 | 32;
constexpr int kSrxIndexKinds = 1 | 8;
// Upper limit of summary characters in row 17. UpdateSummaryText applies it after the count that
// fits the width, so a very wide window still cuts a longer summary and offers the rest in the
// tip.
constexpr int kSrxSummaryMax = 36;

CString SrxText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

// A value in short form with its thousands grouped: only a whole number is grouped, for the grouping counts
// every character and would split "110.00M" into "1,10.,00M".
CString GroupedShortValue(float value)
{
  const CString text = FloatToShortString(value, 0, TRUE, FALSE);
  // One character that is not a digit, be it a point, a unit letter or a minus, sends the text
  // back as it is: "12345" goes on to the grouping, "110.00M" and "-12345" do not.
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < L'0' || text[i] > L'9') return text;
  return InsertThousandsSeparators(text);
}

// A block of cells to merge, given by its top left and bottom right corners. Text for the block
// belongs in the top left cell, which is the one the Update methods write to.
struct T_SrxBlock
{
  // Both corners are included: {2, 5, 2, 12} is row 2 from column 5 through column 12.
  int r1, c1, r2, c2;
};

// The merged blocks of the stock layout.
const std::vector<T_SrxBlock>& SrxStockBlocks()
{
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. The list serves both for merging and for undoing the merge, which is why the two can't
  // drift apart.
  static const std::vector<T_SrxBlock> blocks = [] {
    std::vector<T_SrxBlock> b;
    for (int r : {0, 1})
      for (auto [c1, c2] : {std::pair{0, 1}, {2, 3}, {4, 8}, {9, 10}, {11, 12}}) b.push_back({r, c1, r, c2});
    // The buy and sell cells in columns 3 and 4 take rows 4 to 6 here, so the ten levels start at
    // row 7. The queue captions take rows 4 and 5, which puts the first queue row at 6. Row 17
    // leaves its last column free for the cell that carries the full summary as a tip.
    b.insert(b.end(), {{2, 5, 2, 12}, {3, 5, 3, 12}, {4, 3, 6, 3}, {4, 4, 6, 4}, {4, 5, 5, 8}, {4, 9, 5, 12},
                       {8, 0, 8, 1}, {9, 0, 9, 1}, {12, 1, 12, 2}, {16, 5, 16, 8}, {16, 9, 16, 12}, {17, 0, 17, 11}});
    // Rows 18 and 19 hold three pairs each: labels at columns 0, 4 and 8, values at 2, 6 and 11.
    for (int r : {18, 19})
      for (auto [c1, c2] : {std::pair{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 10}, {11, 12}}) b.push_back({r, c1, r, c2});
    // The link rows: column 0 stays single for the caption and the two page buttons, and the rest
    // is one wide cell that holds many codes.
    for (int r : {20, 21, 22}) b.push_back({r, 1, r, 12});
    return b;
  }();
  return blocks;
}

// The merged blocks of the warrant layout.
const std::vector<T_SrxBlock>& SrxWarrantBlocks()
{
  static const std::vector<T_SrxBlock> blocks = [] {
    std::vector<T_SrxBlock> b;
    for (int r : {0, 1})
      for (auto [c1, c2] : {std::pair{0, 1}, {2, 3}, {4, 8}, {9, 10}, {11, 12}}) b.push_back({r, c1, r, c2});
    // The buy and sell cells end at row 5 here, one row earlier than on the stock page, so the
    // levels run from row 6 to 15. Rows 14 and 15 are merged over the first three columns for the
    // two parts of the free text.
    b.insert(b.end(), {{2, 5, 2, 8}, {2, 9, 2, 12}, {3, 5, 3, 8}, {3, 9, 3, 12}, {4, 3, 5, 3}, {4, 4, 5, 4},
                       {4, 5, 5, 8}, {4, 9, 5, 12}, {9, 1, 9, 2}, {14, 0, 14, 2}, {15, 0, 15, 2}});
    // Three label and value pairs: labels at 0, 4 and 9, values at 2, 7 and 11.
    for (auto [c1, c2] : {std::pair{0, 1}, {2, 3}, {4, 6}, {7, 8}, {9, 10}, {11, 12}}) b.push_back({16, c1, 16, c2});
    // Two pairs with long labels: labels at 0 and 5, values at 3 and 10.
    for (int r : {17, 18})
      for (auto [c1, c2] : {std::pair{0, 2}, {3, 4}, {5, 9}, {10, 12}}) b.push_back({r, c1, r, c2});
    // The links need rows 19 to 21; row 22 is left over on this layout and is kept empty.
    for (int r : {19, 20, 21, 22}) b.push_back({r, 1, r, 12});
    return b;
  }();
  return blocks;
}

}  // namespace

// The grids start with no rows or columns; OnCreate gives them their sizes once their windows
// exist.
CIoViewSingleReportEx::CIoViewSingleReportEx()
    : m_GridCtrl(0, 0, 0, 0), m_GridBrokerBuy(0, 0, 0, 0), m_GridBrokerSell(0, 0, 0, 0)
{
  // Receives the message that OnCreate posts as its last step but one, so the second half of the
  // set-up runs in OnCreateFinished.
  AddMessageHandler(UM_SingleReportCreated, &CIoViewSingleReportEx::OnCreateFinished);
}

CIoViewSingleReportEx::~CIoViewSingleReportEx() = default;

// Without an argument, or with null, the answer is for the current merchandise, and a page with
// none counts as a stock page. A caller that passes a null merchandise therefore asks about the
// present page, not about an empty one.
BOOL CIoViewSingleReportEx::IsStockPage(const CMerch* pMerch) const
{
  if (!pMerch) pMerch = m_pMerchXml;
  return !pMerch || pMerch->m_iMarketId == 2000 || pMerch->m_iMarketId == 2002;
}

// Empties the page's merchandise without touching the cells. Afterwards SendBrokerRequest falls
// back to market 2002, and Esc leaves the broker view through the first entry of the buy list. The
// pointer and the stored market and code describe the same merchandise, so they are reset
// together.
void CIoViewSingleReportEx::ClearMerchForBrokerView()
{
  m_pMerchXml = nullptr;
  m_MerchXml.m_iMarketId = -1;
  m_MerchXml.m_StrCode.Empty();
  m_pUnderlying = nullptr;
}

// This lookup decides which index is attended and which price updates are acted on, while
// FindShownIndex decides what the cell displays. An index found here only in another market is
// thus followed but never shown in the cell.
CMerch* CIoViewSingleReportEx::FindIndex(const wchar_t* code) const
{
  // Attended and watched by its code in any market (market 2005 first).
  if (!m_pViewData) return nullptr;
  if (CMerch* merch = FindShownIndex(code)) return merch;
  CMerch* merch = nullptr;
  if (m_pViewData->m_MerchManager.FindMerchByCode(code, merch)) return merch;
  return nullptr;
}

CMerch* CIoViewSingleReportEx::FindShownIndex(const wchar_t* code) const
{
  // The index cell shows the index of market 2005 only; without one its half stays as it is.
  CMerch* merch = nullptr;
  if (m_pViewData && m_pViewData->m_MerchManager.FindMerch(code, 2005, merch)) return merch;
  return nullptr;
}

// ---- creation and layout ----

void CIoViewSingleReportEx::CreateGrid(CGridCtrlSys& grid, UINT nId)
{
  // A grid that already has its window is left alone, so a second call changes nothing.
  if (grid.GetSafeHwnd()) return;
  grid.Create(CRect(0, 0, 0, 0), this, nId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  grid.SetTextColor(CLR_DEFAULT);
  grid.SetFixedTextColor(CLR_DEFAULT);
  grid.SetTextBkColor(CLR_DEFAULT);
  grid.SetGridBkColor(CLR_DEFAULT);
  grid.SetFixedBkColor(CLR_DEFAULT);
  grid.SetChangedCellTimer(1);
  LOGFONT font = *GetIoViewFont(0);
  // The lowest two bits of this field are the pitch; they are replaced by fixed pitch and the
  // family bits are kept. It is done on a copy, so the view's own font stays as it is.
  font.lfPitchAndFamily = (BYTE)((font.lfPitchAndFamily & ~0x03) | FIXED_PITCH);
  // The four combinations reach each of the grid's default cells: the body, the fixed rows, the
  // fixed columns and the corner where both meet.
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) {
      grid.GetDefaultCell(fixedRow, fixedCol)->SetFormat(kSrxRight);
      grid.GetDefaultCell(fixedRow, fixedCol)->SetFont(&font);
    }
  grid.SetRowNumbering(FALSE);
  grid.EnableSelection(FALSE);
  grid.EnableGridLines(0);
  grid.AutoSize();
}

int CIoViewSingleReportEx::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  // Needed before the attended list and the index lookups below, which find nothing without the
  // view data.
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  MeasureTitleHeight();
  CreateGrid(m_GridCtrl, 1);
  CreateGrid(m_GridBrokerBuy, 2);
  CreateGrid(m_GridBrokerSell, 3);
  // The page owns the two scroll bars as its children, but the grid is set as their owner further
  // down and is given both, so it is the grid that scrolls while RecalcLayout here decides on
  // their place and visibility.
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, this, CRect(0, 0, 0, 0), 10203);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), 10204);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  m_XSBHorz.SetScrollRange(0, 10, TRUE);
  m_XSBVert.SetOwner(&m_GridCtrl);
  m_XSBHorz.SetOwner(&m_GridCtrl);
  m_GridCtrl.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
  SetBarColours();

  // Rows and columns must exist before the merges, labels, link counts and borders below, since
  // those address cells by number or read the column count.
  m_GridCtrl.SetRowCount(KRows);
  m_GridCtrl.SetColumnCount(KCols);
  for (CGridCtrlSys* g : {&m_GridBrokerBuy, &m_GridBrokerSell}) {
    g->SetRowCount(KBrokerRows);
    g->SetColumnCount(KBrokerCols);
  }
  // Nothing is shown yet: whether the quote grid or the broker grids appear is decided in
  // OnCreateFinished.
  for (CWnd* w : std::initializer_list<CWnd*>{&m_GridCtrl, &m_XSBVert, &m_XSBHorz, &m_GridBrokerBuy, &m_GridBrokerSell})
    w->ShowWindow(SW_HIDE);

  InitMerges();
  for (CGridCtrlSys* g : {&m_GridCtrl, &m_GridBrokerBuy, &m_GridBrokerSell}) g->EnableTitleTips(TRUE);
  BuildLabels();
  // One more code per row than the grid has columns, and three rows to a page: with 13 columns
  // that is 14 codes in a row and 42 on a page.
  m_iLinksPerRow = m_GridCtrl.GetColumnCount() + 1;
  m_iLinkPageSize = 3 * m_iLinksPerRow;
  SetCellBorders();
  m_GridCtrl.SetCallBack(this);
  m_GridCtrl.Refresh();
  SetBarColours();

  RebuildAttendList();
  UpdateIndexCell();
  // Posted, not sent, so it is handled from the message queue after this creation call has
  // returned. A broker view or a restored merchandise set in the meantime is then taken into
  // account.
  PostMessage(UM_SingleReportCreated, 0, 0);
  // This timer notices the end of the trading day even when no price update arrives, and changes
  // the price label then.
  SetTimer(KTimerIdSingleReportDay, KTimerPeriodSingleReportDay);
  return 0;
}

LRESULT CIoViewSingleReportEx::OnCreateFinished(WPARAM, LPARAM)
{
  // The broker view may have been entered before this message arrived; the page then only sets the
  // windows' visibility again and leaves the quote cells for later.
  if (m_iBrokerMode) {
    m_GridCtrl.ShowWindow(SW_HIDE);
    m_XSBVert.ShowWindow(SW_HIDE);
    m_XSBHorz.ShowWindow(SW_HIDE);
    m_GridBrokerBuy.ShowWindow(SW_SHOW);
    m_GridBrokerSell.ShowWindow(SW_SHOW);
    return 0;
  }
  m_GridCtrl.ShowWindow(SW_SHOW);
  m_XSBVert.ShowWindow(SW_SHOW);
  m_XSBHorz.ShowWindow(SW_SHOW);
  m_GridBrokerBuy.ShowWindow(SW_HIDE);
  m_GridBrokerSell.ShowWindow(SW_HIDE);
  // The merchandise restored from the page is shown through a full merchandise change.
  CMerch* merch = m_pMerchXml;
  const int marketId = m_MerchXml.m_iMarketId;
  // Market and code are copied because OnVDataMerchChanged takes the code by reference and stores
  // new values in m_MerchXml, which would otherwise be the very object it reads from.
  const CString code = m_MerchXml.m_StrCode;
  // Set to null so that OnVDataMerchChanged doesn't take the restored merchandise for the one
  // already shown and return early. With null the page counts as a stock page, so a restored
  // warrant is also seen as a change of kind and gets its own layout.
  m_pMerchXml = nullptr;
  BuildLabels();
  if (merch) OnVDataMerchChanged(marketId, code, merch);
  SetColumnWidths(!m_bShowBrokerNumbers);
  if (m_pMerchXml) m_GridCtrl.AutoSizeRows();
  MeasureTitleHeight();
  // Comes after the column widths and row heights, because the need for scroll bars is judged from
  // the grid's total size.
  RecalcLayout(FALSE);
  RedrawWindow();
  // Runs again after the layout: how many characters fit depends on the final column widths.
  UpdateSummaryText(FALSE);
  m_GridCtrl.Refresh();
  // The positions read by FromXml are applied last, when the grid has its content and size.
  m_XSBHorz.SetScrollPos(m_iSavedScrollX, TRUE);
  m_XSBVert.SetScrollPos(m_iSavedScrollY, TRUE);
  return 0;
}

// Height of one text line in the view's first font plus 10 pixels. RecalcLayout reserves twice
// this for the title band of the broker view, so it has to be measured again after each font
// change.
void CIoViewSingleReportEx::MeasureTitleHeight()
{
  CClientDC dc(this);
  CFont font;
  CFont* old = nullptr;
  if (font.CreateFontIndirect(GetIoViewFont(0))) old = dc.SelectObject(&font);
  m_iTitleHeight = dc.GetTextExtent(CString(L"测试")).cy + 10;
  // The font object is destroyed before the device context at the end of this function, and a font
  // must not be deleted while selected, so the earlier one goes back first.
  if (old) dc.SelectObject(old);
}

void CIoViewSingleReportEx::SetBarColours()
{
  const COLORREF bk = GetIoViewColor(ESCBackground);
  if (m_XSBVert.GetSafeHwnd()) m_XSBVert.SetBkColor(bk);
  if (m_XSBHorz.GetSafeHwnd()) m_XSBHorz.SetBkColor(bk);
}

// Starts with the stock blocks whatever the merchandise is. m_bStockLayout records which set is
// merged at present, not which kind is wanted; SwitchPageLayout relies on it to undo the right
// set.
void CIoViewSingleReportEx::InitMerges()
{
  SetColumnWidths(!m_bShowBrokerNumbers);
  for (const T_SrxBlock& b : SrxStockBlocks()) m_GridCtrl.MergeCells(b.r1, b.c1, b.r2, b.c2);
  m_bStockLayout = TRUE;
  m_GridCtrl.SetOptionG(1);
}

void CIoViewSingleReportEx::SwitchPageLayout()
{
  // Texts are cleared while the old blocks still stand, so none is left behind in a cell that a
  // different block covers or uncovers.
  for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r)
    for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c)
      if (CGridCellBase* cell = m_GridCtrl.GetCell(r, c)) cell->SetText(L"");
  SetColumnWidths(!m_bShowBrokerNumbers);
  const BOOL toStock = IsStockPage();
  // Both empty the texts, but the blocks are only rebuilt when the merged set differs from the one
  // the current merchandise needs. Callers must write labels and values again in either case.
  if (toStock == m_bStockLayout) return;
  // Every block of the layout left is undone, then the blocks of the new one are made.
  for (const T_SrxBlock& b : m_bStockLayout ? SrxStockBlocks() : SrxWarrantBlocks())
    m_GridCtrl.UnMergeCells(b.r1, b.c1, b.r2, b.c2);
  // The new blocks may overlap the old ones, so the whole old set has to be undone first. The buy
  // cell shrinks from rows 4 to 6 down to rows 4 and 5, for instance, and row 6 becomes the first
  // level.
  for (const T_SrxBlock& b : toStock ? SrxStockBlocks() : SrxWarrantBlocks())
    m_GridCtrl.MergeCells(b.r1, b.c1, b.r2, b.c2);
  m_bStockLayout = toStock;
  if (!toStock) {
    SetCellText(22, 0, L"");
    SetCellText(22, 1, L"");
  }
}

// Widths are sixteenths of one sample character's width, so they follow the font. With a character
// 16 pixels wide the first five columns get 80, 50, 70, 96 and 96 pixels, and each queue column 88
// with names or 50 with numbers. Callers pass the opposite of m_bShowBrokerNumbers.
void CIoViewSingleReportEx::SetColumnWidths(BOOL bNamesShown)
{
  if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetColumnCount() <= 0) return;
  const int w = std::abs((int)m_GridCtrl.GetFontSampleExtent(GetIoViewFont(0), TRUE).cx);
  const int count = std::min(m_GridCtrl.GetColumnCount(), KCols);
  for (int i = 0; i < count; ++i) {
    const int f = i < 5 ? kSrxFactors[i] : (bNamesShown ? kSrxQueueWide : kSrxQueueNarrow);
    m_GridCtrl.SetColumnWidth(i, w * f / 16);
  }
}

// Resolves a position inside a merged block to the cell that holds the block's text: on the stock
// page (5, 7) leads to (4, 5). A position whose owner is not given, with a negative row or column,
// is used as it stands.
CGridCellBase* CIoViewSingleReportEx::OwnerCell(int iRow, int iCol)
{
  const CCellID owner = m_GridCtrl.GetMergeOwner(iRow, iCol);
  if (owner.row >= 0 && owner.col >= 0) return m_GridCtrl.GetCell(owner.row, owner.col);
  return m_GridCtrl.GetCell(iRow, iCol);
}

// Goes through the block's owner, so a label may be addressed by any cell of its block. SetValue
// and SetCellText do not do this; code that shows a text through them has to name the block's
// first cell.
BOOL CIoViewSingleReportEx::SetLabelCell(int iRow, int iCol, const CString& StrText, COLORREF clrText, UINT nFormat)
{
  const CCellID owner = m_GridCtrl.GetMergeOwner(iRow, iCol);
  const int row = owner.row >= 0 ? owner.row : iRow, col = owner.col >= 0 ? owner.col : iCol;
  CGridCellBase* cell = m_GridCtrl.GetCell(row, col);
  if (!cell) return FALSE;
  const COLORREF bk = GetIoViewColor(ESCBackground);
  cell->SetBackClr(bk);
  cell->SetFormat(nFormat);
  cell->SetTextClr(clrText);
  m_GridCtrl.SetItemBkColour(row, col, bk);
  cell->SetText(StrText);
  return TRUE;
}

BOOL CIoViewSingleReportEx::SetCellText(int iRow, int iCol, const CString& StrText)
{
  CGridCellBase* cell = m_GridCtrl.GetCell(iRow, iCol);
  if (!cell) return FALSE;
  cell->SetText(StrText);
  return TRUE;
}

// Sets format and colours along with the text on each call, so a cell that changes its role
// between the two layouts needs no separate reset. A cell that doesn't exist is skipped silently.
void CIoViewSingleReportEx::SetValue(int iRow, int iCol, const CString& StrText, UINT nFormat, COLORREF clr,
                                     BOOL bFlash)
{
  CGridCellBase* cell = m_GridCtrl.GetCell(iRow, iCol);
  if (!cell) return;
  cell->SetFormat(nFormat);
  cell->SetTextClr(clr);
  cell->SetBackClr(GetIoViewColor(ESCBackground));
  // Figures that move with trading are written through SetTextChanged, the others through plain
  // SetText.
  if (bFlash)
    cell->SetTextChanged(StrText, TRUE);
  else
    cell->SetText(StrText);
}

// Writes the fixed texts for the current kind of page and gives special cells their classes. The
// matching blocks must already be merged. It also empties the link cells at the end, so a caller
// that keeps the same merchandise has to fill the cells again, as the colour and language handlers
// do with FillAll.
void CIoViewSingleReportEx::BuildLabels()
{
  if (m_GridCtrl.GetRowCount() <= 0 || m_GridCtrl.GetColumnCount() <= 0) return;
  const COLORREF name = GetIoViewColor(ESCStock_Name), price = GetIoViewColor(ESCPriceField);
  const COLORREF mvpe = GetIoViewColor(ESCStockMvPE), spread = GetIoViewColor(ESCSpreadsTrading);
  const COLORREF other = GetIoViewColor(ESCOtherFilds), bk = GetIoViewColor(ESCBackground);
  const BOOL stock = IsStockPage();
  SetLabelCell(0, 9, SrxText(L"IoViewSingleReport_978_1", L"买卖单位"), name, kSrxLeft);
  SetLabelCell(1, 9, SrxText(L"IoViewSingleReport_1046_1", L"货币"), name, kSrxLeft);
  SetLabelCell(2, 0, SrxText(L"IoViewSingleReport_2574_1", L"今日最高"), price, kSrxLeft);
  SetLabelCell(3, 0, SrxText(L"IoViewSingleReport_2581_1", L"今日最低"), price, kSrxLeft);
  SetLabelCell(4, 0, SrxText(L"IoViewSingleReport_2588_1", L"上日收市"), price, kSrxLeft);
  // The state is stored before the label is written because WriteTradeDayLabel reads it, and the
  // day timer later compares against it.
  m_bTradeDayLabel = ComputeTradeDayOver();
  WriteTradeDayLabel();
  SetLabelCell(6, 0, SrxText(L"IoViewSingleReport_2602_1", L"成交股数"), price, kSrxLeft);
  SetLabelCell(7, 0, SrxText(L"IoViewSingleReport_2609_1", L"成交金额"), price, kSrxLeft);
  SetLabelCell(2, 3, SrxText(L"IoViewSingleReport_2633_1", L"涨跌"), price, kSrxRight);
  SetLabelCell(3, 3, SrxText(L"IoViewSingleReport_2640_1", L"涨跌幅"), price, kSrxRight);
  // The average and the spread sit three rows lower on the stock page, where rows 8 to 10 are
  // taken by market value, price-earnings ratio and yield.
  SetLabelCell(stock ? 11 : 8, 0, SrxText(L"IoViewSingleReport_2617_1", L"均价"), spread, kSrxLeft);
  SetLabelCell(stock ? 12 : 9, 0, SrxText(L"IoViewSingleReport_2624_1", L"差价"), spread, kSrxLeft);
  SetLabelCell(4, 5, SrxText(L"IoViewSingleReport_1194_1", L"买入经纪编号"), GetIoViewColor(ESCBuyBrokerage), kSrxCentre);
  SetLabelCell(4, 9, SrxText(L"IoViewSingleReport_1230_1", L"卖出经纪编号"), GetIoViewColor(ESCSellBrokerage),
               kSrxCentre);
  // First of the three link rows: the caption, then the previous page button, then the next page
  // button. OnQuoteGridSelChanging recognises the buttons by these same offsets.
  const int linkRow = stock ? 20 : 19;
  SetLabelCell(linkRow, 0, SrxText(L"IoViewSingleReport_1438_1", L"认股证页:"), other, kSrxLeft);
  SetLabelCell(linkRow + 1, 0, SrxText(L"IoViewSingleReport_1666_0", L"前页"), other, kSrxLeft);
  SetLabelCell(linkRow + 2, 0, SrxText(L"IoViewSingleReport_1708_0", L"后页"), other, kSrxLeft);

  // The buy and sell cells keep their own objects: format, colour, background and title.
  m_GridCtrl.SetCellType(4, 3, RUNTIME_CLASS(CGridCellSelBuy));
  m_GridCtrl.SetCellType(4, 4, RUNTIME_CLASS(CGridCellSelBuy));
  // The cell is fetched again after its class was set, and the cast keeps the title from being
  // written to a cell of another class.
  if (auto* buy = dynamic_cast<CGridCellSelBuy*>(m_GridCtrl.GetCell(4, 3))) {
    buy->SetFormat(kSrxRight);
    buy->SetTextClr(spread);
    buy->SetBackClr(bk);
    buy->SetUpperText(SrxText(L"IoViewSingleReport_2649_1", L"买入"));
  }
  if (auto* sell = dynamic_cast<CGridCellSelBuy*>(m_GridCtrl.GetCell(4, 4))) {
    sell->SetFormat(kSrxCentre);
    sell->SetTextClr(spread);
    sell->SetBackClr(bk);
    sell->SetUpperText(SrxText(L"IoViewSingleReport_2657_1", L"卖出") + L"  ");
  }
  // Runs to the last row, so on a warrant page the unused row 22 gets an emptied link cell too.
  for (int r = linkRow; r < m_GridCtrl.GetRowCount(); ++r) {
    m_GridCtrl.SetCellType(r, 1, RUNTIME_CLASS(CGridCellComplex));
    if (auto* links = dynamic_cast<CGridCellComplex*>(m_GridCtrl.GetCell(r, 1))) {
      links->ClearComplexItemList();
      links->SetFormat(kSrxLeft);
      links->SetBackClr(bk);
    }
  }
  if (stock) {
    SetLabelCell(8, 0, SrxText(L"IoViewSingleReport_1087_0", L"  市 值（百万元）:"), mvpe, kSrxLeft);
    SetLabelCell(9, 0, SrxText(L"IoViewSingleReport_1098_0", L"  市盈率（倍）: "), mvpe, kSrxLeft);
    SetLabelCell(10, 0, SrxText(L"IoViewSingleReport_1113_0", L"周息（厘）: "), mvpe, kSrxLeft);
    SetLabelCell(18, 0, SrxText(L"IoViewSingleReport_1289_1", L"52周高价:"), other, kSrxLeft);
    SetLabelCell(18, 4, SrxText(L"IoViewSingleReport_1316_1", L"十天均线:"), other, kSrxCentre);
    SetLabelCell(18, 8, SrxText(L"IoViewSingleReport_1343_1", L"十天强弱指数:"), other, kSrxCentre);
    SetLabelCell(19, 0, SrxText(L"IoViewSingleReport_1370_1", L"52周低价:"), other, kSrxLeft);
    SetLabelCell(19, 4, SrxText(L"IoViewSingleReport_1392_1", L"五十天均线:"), other, kSrxCentre);
    SetLabelCell(19, 8, SrxText(L"IoViewSingleReport_1415_1", L"十天摆动指数:"), other, kSrxCentre);
    // The two index cells draw six texts and a two-sided scale, which an ordinary cell has no room
    // for; they exist on the stock page only.
    m_GridCtrl.SetCellType(2, 5, RUNTIME_CLASS(CGridCellIndex));
    m_GridCtrl.SetCellType(3, 5, RUNTIME_CLASS(CGridCellIndexScale));
    for (int r : {2, 3})
      if (CGridCellBase* cell = m_GridCtrl.GetCell(r, 5)) {
        cell->SetFormat(kSrxCentre);
        cell->SetTextClr(spread);
        cell->SetBackClr(bk);
      }
  } else {
    // On a warrant page these two places carry plain label texts, so a class left from a stock
    // page has to be replaced.
    m_GridCtrl.SetCellType(2, 5, RUNTIME_CLASS(CGridCellSys));
    m_GridCtrl.SetCellType(3, 5, RUNTIME_CLASS(CGridCellSys));
    SetLabelCell(16, 0, SrxText(L"IoViewSingleReport_1455_0", L"到     期     日:"), other, kSrxLeft);
    SetLabelCell(16, 4, SrxText(L"IoViewSingleReport_1475_0", L"已发行金额:"), other, kSrxLeft);
    SetLabelCell(16, 9, SrxText(L"IoViewSingleReport_1501_0", L"市值:"), other, kSrxLeft);
    SetLabelCell(17, 0, SrxText(L"IoViewSingleReport_1524_0", L"52周 高/低 价:"), other, kSrxLeft);
    SetLabelCell(17, 5, SrxText(L"IoViewSingleReport_1544_0", L"十天 / 五十天 平均线:"), other, kSrxLeft);
    SetLabelCell(18, 0, SrxText(L"IoViewSingleReport_1578_0", L"正     股      价:"), other, kSrxLeft);
    SetLabelCell(18, 5, SrxText(L"IoViewSingleReport_1603_0", L"十天强弱指数（正股 / 认股证）:"), other, kSrxLeft);
    // The four labels of rows 2-3 carry their figures.
    UpdateFinanceCells(FALSE);
  }
  m_GridCtrl.SetGridBkColor(bk);
  // The list of linked merchandise is kept, but the page position is reset, so the next
  // UpdateLinkCells starts at the first page.
  ClearLinkCells(TRUE);
}

// Uses the server's time, not the local clock. Without a merchandise or a server time the day
// counts as still running.
BOOL CIoViewSingleReportEx::ComputeTradeDayOver()
{
  CGmtTime now;
  if (!m_pMerchXml || !GetViewDataServerTime(now)) return FALSE;
  return IsTradeDayClosedAt(m_pMerchXml, now);
}

// Writes the stored state only; callers work out m_bTradeDayLabel first.
void CIoViewSingleReportEx::WriteTradeDayLabel()
{
  SetLabelCell(5, 0,
               m_bTradeDayLabel ? SrxText(L"IoViewSingleReport_2468_1", L"收盘价")
                                : SrxText(L"IoViewSingleReport_2595_1", L"成交价"),
               GetIoViewColor(ESCPriceField), kSrxLeft);
}

// Needed on a merchandise change because the Update methods return early when their record is
// missing: without this step the previous merchandise's figures would stay under the new name.
void CIoViewSingleReportEx::ClearValueCells()
{
  const BOOL stock = IsStockPage();
  for (int r = 2; r <= 11; ++r) SetCellText(r, 2, L"");
  SetCellText(12, 1, L"");
  for (int r = 13; r <= 15; ++r)
    for (int c = 0; c <= 2; ++c) SetCellText(r, c, L"");
  for (int r : {5, 7, 8, 9, 10, 11, 12, 13, 14, 15})
    for (int c : {3, 4})
      if (!dynamic_cast<CGridCellSelBuy*>(m_GridCtrl.GetCell(r, c)) && m_GridCtrl.GetMergeOwner(r, c) == CCellID(r, c))
        SetCellText(r, c, L"-");
  // Row 16 of the stock page still holds the fourth latest trade and the tenth level (7 + 9). On a
  // warrant page that row begins the lower labels, so it must not be cleared here.
  if (stock) {
    for (int c = 0; c <= 2; ++c) SetCellText(16, c, L"");
    SetCellText(16, 3, L"-");
    SetCellText(16, 4, L"-");
  } else {
    SetCellText(22, 0, L"");
    SetCellText(22, 1, L"");
  }
  // The best bid and ask of the merchandise shown before go too: a new one without a price record would
  // otherwise show them as its own (a plainly wrong figure).
  for (int c : {3, 4})
    if (auto* best = dynamic_cast<CGridCellSelBuy*>(m_GridCtrl.GetCell(4, c))) best->SetLowerText(CString());
  SetCellBorders();
}

void CIoViewSingleReportEx::SetCellBorders()
{
  const int rows = m_GridCtrl.GetRowCount(), cols = m_GridCtrl.GetColumnCount();
  if (rows < KRows || cols < KCols) return;
  auto add = [&](int r, int c, UINT flags) {
    if (auto* cell = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(r, c))) cell->SetBorderFlags(flags, FALSE);
  };
  // All lines are taken off first, since the two layouts put them at different rows and a line of
  // the former layout would otherwise remain.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (auto* cell = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(r, c))) cell->SetBorderFlags(0, TRUE);
  const BOOL stock = IsStockPage();
  // First row of the lower part: the summary on a stock page, the maturity row on a warrant page.
  const int b = stock ? 17 : 16;
  for (int c = 0; c < cols; ++c) {
    add(1, c, GCB_DOT_BOTTOM);
    add(b, c, GCB_DOT_TOP);
  }
  for (int c = 5; c <= 12; ++c) {
    add(4, c, GCB_DOT_TOP);
    add(5, c, GCB_DOT_BOTTOM);
    add(6, c, GCB_DOT_TOP);
    if (stock) add(16, c, GCB_DOT_TOP);
  }
  // The vertical line between the levels and the right half ends just above the lower part: row 16
  // on a stock page, row 15 on a warrant page.
  for (int r = 2; r <= b - 1; ++r) add(r, 5, GCB_DOT_LEFT);
  for (int r = 4; r <= 15; ++r) add(r, 9, GCB_DOT_LEFT);
}

// Places the windows for the mode in force, so m_iBrokerMode must be set before the call. With
// bKeepGrid the quote grid keeps its rectangle and only the bars are placed, which OnAutoSized
// uses when the grid's content has changed but the window has not.
void CIoViewSingleReportEx::RecalcLayout(BOOL bKeepGrid)
{
  if (!GetSafeHwnd() || !m_GridCtrl.GetSafeHwnd() || !m_XSBVert.GetSafeHwnd()) return;
  CRect c;
  GetClientRect(&c);
  // An empty client area, as in a minimised window, would give rectangles of no use; the former
  // layout stays.
  if (c.IsRectEmpty()) return;
  if (m_iBrokerMode) {
    m_RectBrokerTitle = c;
    m_RectBrokerTitle.bottom = c.top + 2 * m_iTitleHeight;
    // A client area 600 wide gives the buy grid 0 to 299 and the sell grid 301 to 600. The gap is
    // where DrawBrokerTitle draws the dividing line; likewise one pixel stays free under the title
    // band.
    m_RectBrokerBuy = CRect(c.left, m_RectBrokerTitle.bottom + 1, c.left + c.Width() / 2 - 1, c.bottom);
    m_RectBrokerSell = CRect(m_RectBrokerBuy.right + 2, m_RectBrokerTitle.bottom + 1, c.right, c.bottom);
    m_GridBrokerBuy.MoveWindow(&m_RectBrokerBuy);
    m_GridBrokerSell.MoveWindow(&m_RectBrokerSell);
    m_GridBrokerBuy.AutoSize();
    m_GridBrokerSell.AutoSize();
    // The buy grid decides for both sides: only when its columns fit are the columns of the two
    // grids stretched.
    if (m_RectBrokerBuy.Width() >= m_GridBrokerBuy.GetVirtualWidth()) {
      m_GridBrokerBuy.ExpandColumnsToFit();
      m_GridBrokerSell.ExpandColumnsToFit();
    }
  } else {
    CRect horz(c.left, c.bottom - kSrxBarSize, c.right, c.bottom);
    CRect vert(c.right - kSrxBarSize, c.top, c.right, c.bottom - kSrxBarSize);
    CRect grid = c;
    // Each test compares against the client area less the other bar's strip, whether or not that
    // other bar is shown. With a height of 500 the vertical bar thus appears once the grid is
    // higher than 482.
    const bool showVert = vert.Height() < m_GridCtrl.GetVirtualHeight();
    const bool showHorz = horz.Width() < m_GridCtrl.GetVirtualWidth();
    if (showVert) grid.right = vert.left;
    if (showHorz) grid.bottom = horz.top;
    // Without a horizontal bar the vertical one fills the corner as well.
    if (showVert && !showHorz) vert.bottom = c.bottom;
    if (!bKeepGrid) m_GridCtrl.MoveWindow(&grid);
    // A bar is placed even when it is hidden right after; EraseScrollBarAreas reads the strip from
    // the hidden bar's window.
    m_XSBVert.MoveBar(vert);
    m_XSBHorz.MoveBar(horz);
    m_XSBVert.ShowWindow(showVert ? SW_SHOW : SW_HIDE);
    m_XSBHorz.ShowWindow(showHorz ? SW_SHOW : SW_HIDE);
  }
  SetBarColours();
}

void CIoViewSingleReportEx::UpdateScrollBars()
{
  if (!m_GridCtrl.GetSafeHwnd() || !m_XSBVert.GetSafeHwnd()) return;
  CRect client;
  m_GridCtrl.GetClientRect(&client);
  m_XSBVert.ShowWindow(client.Height() < m_GridCtrl.GetVirtualHeight() ? SW_SHOW : SW_HIDE);
  m_XSBHorz.ShowWindow(client.Width() < m_GridCtrl.GetVirtualWidth() ? SW_SHOW : SW_HIDE);
}

// Acts only when the grid's total size really differs from the last one handled, so repeated
// reports of the same size cost nothing.
void CIoViewSingleReportEx::OnAutoSized()
{
  const int w = m_GridCtrl.GetVirtualWidth(), h = m_GridCtrl.GetVirtualHeight();
  if (w == m_iGridExtentX && h == m_iGridExtentY) return;
  UpdateScrollBars();
  RecalcLayout(TRUE);
  m_iGridExtentX = w;
  m_iGridExtentY = h;
}

void CIoViewSingleReportEx::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout(FALSE);
}

void CIoViewSingleReportEx::EraseScrollBarAreas(CDC* pDC)
{
  const COLORREF bk = GetIoViewColor(ESCBackground);
  for (CXScrollBar* bar : {&m_XSBVert, &m_XSBHorz}) {
    // A visible bar paints its own strip, so only the strips of hidden ones are filled.
    if (!bar->GetSafeHwnd() || bar->IsWindowVisible()) continue;
    CRect r;
    // The rectangle comes in screen coordinates and has to be turned into the page's own before
    // painting.
    bar->GetWindowRect(&r);
    ScreenToClient(&r);
    pDC->FillSolidRect(&r, bk);
  }
}

BOOL CIoViewSingleReportEx::OnEraseBkgnd(CDC* pDC)
{
  if (m_iBrokerMode)
    DrawBrokerTitle(pDC);
  else
    EraseScrollBarAreas(pDC);
  // TRUE tells Windows that the background is done, so the default erase doesn't paint over it.
  return TRUE;
}

void CIoViewSingleReportEx::OnPaint(CDC* pDC)
{
  if (!IsWindowVisible()) return;
  // While a splitter is dragged or the pane is collapsed, painting is held back; the next regular
  // paint lifts the lock again below.
  if (IsParentInSplitDrag() || IsHideInCollapsedPane()) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  if (m_iBrokerMode) {
    // The title band is drawn with the background.
    OnEraseBkgnd(pDC);
    m_GridBrokerBuy.RedrawWindow();
    m_GridBrokerSell.RedrawWindow();
  } else {
    EraseScrollBarAreas(pDC);
    if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.RedrawWindow();
  }
}

void CIoViewSingleReportEx::OnDestroy()
{
  KillTimer(KTimerIdSingleReportBroker);
  CIoViewBase::OnDestroy();
}

// ---- data ----

void CIoViewSingleReportEx::RebuildAttendList()
{
  // Built anew from an empty list each time, so a merchandise no longer shown drops out. It must
  // run after m_pMerchXml and m_pUnderlying have their new values.
  ClearAttendMerchs();
  if (m_pMerchXml) AddAttendMerch(CSmartAttendMerch(m_pMerchXml, kSrxMerchKinds));
  if (!m_pViewData) return;
  for (const wchar_t* code : {L"HSI", L"HSCEI"})
    if (CMerch* index = FindIndex(code)) AddAttendMerch(CSmartAttendMerch(index, kSrxIndexKinds));
  // On a merchandise change the underlying isn't known yet and is null here; RebuildLinkMerchs
  // adds it when the linked list arrives.
  if (m_pUnderlying && !IsStockPage()) AddAttendMerch(CSmartAttendMerch(m_pUnderlying, kSrxMerchKinds));
}

void CIoViewSingleReportEx::RequestQuoteData(int iForce)
{
  (void)iForce;
  if (!m_pMerchXml || !m_pViewData) return;
  // The shared helper builds the requests and hands each to the lambda, which sends it through
  // this view. iForce makes no difference here: 0 and 1 send the same.
  quotepage::SendQuotePageRequests(m_pMerchXml, m_pViewData->GetServerTime(), true,
                                   [this](CMmiCommBase& req) { DoRequestViewData(req); });
  // Follows the attended list, so OnVDataMerchChanged and FromXml rebuild that list before they
  // call this method.
  m_pViewData->RebuildPushRegistrations();
}

void CIoViewSingleReportEx::FillAll(BOOL bDisplayOrder)
{
  // The first order serves a change of colours or language and includes the broker lists; the
  // second serves a new merchandise, after the broker view was left. In both, UpdateHeader must
  // precede UpdateQuoteCells, since the header writes the bare "I EP" and "I EV" and the quote
  // step adds their figures.
  if (bDisplayOrder) {
    UpdateHeader();
    UpdateFreeTextCells(FALSE);
    UpdateSummaryText(FALSE);
    UpdateSpreadCell(FALSE);
    UpdateFinanceCells(FALSE);
    UpdateLinkCells(FALSE);
    UpdateQuoteCells(FALSE);
    UpdateLatestTicks();
    UpdateBrokerQueue(TRUE, FALSE);
    UpdateBrokerQueue(FALSE, FALSE);
    UpdateBrokerList(TRUE);
    UpdateBrokerList(FALSE);
  } else {
    UpdateHeader();
    UpdateQuoteCells(FALSE);
    UpdateSpreadCell(FALSE);
    UpdateSummaryText(FALSE);
    UpdateLatestTicks();
    UpdateFreeTextCells(FALSE);
    UpdateFinanceCells(FALSE);
    UpdateBrokerQueue(TRUE, FALSE);
    UpdateBrokerQueue(FALSE, FALSE);
    UpdateLinkCells(FALSE);
  }
}

void CIoViewSingleReportEx::ForceRequestViewData()
{
  BuildLabels();
  UpdateHeader();
  RequestQuoteData(1);
}

void CIoViewSingleReportEx::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // A merchandise this page can't show leaves the present one in place, and even an open broker
  // view stays.
  if (pMerch && !(pMerch->GetInfoFlags() & CMerchInfo::KInfoFlagQuotePage)) return;
  // Has to be asked before SetMerchXml replaces the current merchandise. For a null pMerch both
  // calls speak of the current one and the result is FALSE; the comparison with m_bStockLayout
  // below catches the change in that case.
  const BOOL kindChanged = IsStockPage(pMerch) != IsStockPage();
  // Comes before the test for the same merchandise, so choosing the one already loaded still
  // closes the broker view. Nobody is notified, because the change has already come from outside.
  LeaveBrokerMode(iMarketId, StrMerchCode, FALSE);
  if (pMerch && pMerch == m_pMerchXml) return;
  // The old underlying must go before the attended list is rebuilt and the figures are filled, or
  // it would be followed and shown under the new warrant.
  m_pUnderlying = nullptr;
  SetMerchXml(iMarketId, StrMerchCode, pMerch);
  if (kindChanged || m_bStockLayout != IsStockPage()) {
    SwitchPageLayout();
    BuildLabels();
  }
  ClearValueCells();
  RebuildAttendList();
  ClearQueueCells();
  // The list goes too, as it belongs to the previous merchandise; the new one arrives with
  // OnVDataLinkMerchsUpdate.
  ClearLinkCells(FALSE);
  RequestQuoteData(0);
  // Shows at once what the model already holds; the answers to the requests above fill in the rest
  // through the update handlers.
  FillAll(FALSE);
  m_bTradeDayLabel = ComputeTradeDayOver();
  WriteTradeDayLabel();
  m_GridCtrl.Refresh();
}

void CIoViewSingleReportEx::PriceUpdate(CMerch* pMerch, BOOL bWithSpread)
{
  if (!pMerch) return;
  // While the connection is being restored the last figures stay on screen.
  if (m_pViewData && m_pViewData->IsReconnectingNotReady()) return;
  // The underlying counts too: a warrant page shows its price and change in row 18.
  if (pMerch == m_pMerchXml || (m_pUnderlying && pMerch == m_pUnderlying)) {
    UpdateQuoteCells(TRUE);
    UpdateFinanceCells(TRUE);
    if (bWithSpread) UpdateSpreadCell(FALSE);
  }
  // An index is not the page's merchandise, but its figures are refreshed as part of the quote
  // cells.
  if (pMerch == FindIndex(L"HSI") || pMerch == FindIndex(L"HSCEI")) UpdateQuoteCells(TRUE);
}

void CIoViewSingleReportEx::OnVDataRealtimePriceUpdate(CMerch* pMerch) { PriceUpdate(pMerch, TRUE); }

void CIoViewSingleReportEx::OnVDataRealtimePriceDetailUpdate(CMerch* pMerch, const CRealtimePrice* pDetail)
{
  (void)pDetail;
  // The detail record isn't read; the cells take their values from the price record held by the
  // merchandise itself.
  PriceUpdate(pMerch, FALSE);
}

void CIoViewSingleReportEx::OnVDataRealtimeLevel2Update(CMerch* pMerch)
{
  if (m_pViewData && m_pViewData->IsReconnectingNotReady()) return;
  if (!pMerch || pMerch != m_pMerchXml) return;
  // The first call skips the redraw because the second one repaints columns 5 to 12, which covers
  // both queues.
  UpdateBrokerQueue(TRUE, FALSE);
  UpdateBrokerQueue(FALSE, TRUE);
}

void CIoViewSingleReportEx::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind)
{
  (void)iFileKind;
  if (!pMerch || (pMerch != m_pMerchXml && pMerch != m_pUnderlying)) return;
  // The currency of the header comes with the finance record too.
  if (pMerch == m_pMerchXml) {
    UpdateHeader();
    m_GridCtrl.RedrawCellRange(CCellID(0, 0), CCellID(1, 12));
  }
  // Also reached for the underlying, whose strength index stands beside the warrant's own.
  UpdateFinanceCells(TRUE);
}

void CIoViewSingleReportEx::OnVDataMerchTimeSalesUpdate(CMerch* pMerch)
{
  if (pMerch && pMerch == m_pMerchXml) UpdateLatestTicks();
}

void CIoViewSingleReportEx::OnVDataLinkMerchsUpdate(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml) return;
  RebuildLinkMerchs();
  UpdateLinkCells(TRUE);
}

void CIoViewSingleReportEx::OnVDataMerchNewsTitleUpdate(CMerch* pMerch)
{
  if (pMerch && pMerch == m_pMerchXml) UpdateFreeTextCells(TRUE);
}

void CIoViewSingleReportEx::OnVDataMerchTextUpdate(CMerch* pMerch)
{
  if (pMerch && pMerch == m_pMerchXml) UpdateSummaryText(TRUE);
}

void CIoViewSingleReportEx::OnVDataSpreadTableUpdate(int iMarketId)
{
  (void)iMarketId;
  UpdateSpreadCell(TRUE);
}

void CIoViewSingleReportEx::OnVDataMarketSnapshotUpdate(int iBrokerNumber)
{
  // An answer for a broker that was left or replaced meanwhile is ignored. The number is -1
  // outside the broker view, and the second test keeps a -1 from matching it.
  if (iBrokerNumber != m_iBrokerNumber || m_iBrokerNumber < 0) return;
  UpdateBrokerList(TRUE);
  UpdateBrokerList(FALSE);
  m_GridCtrl.Refresh();
}

void CIoViewSingleReportEx::RebuildLinkMerchs()
{
  if (!m_pMerchXml) return;
  // A copy, so the filter below removes entries from the page's list and not from the model's.
  m_aLinkMerchs.Copy(m_pMerchXml->m_aLinkMerchs);
  if (IsStockPage()) {
    // Only linked merchandise of markets 2003 and 2004 stays on a stock page. The loop runs
    // backwards so that RemoveAt doesn't shift entries still to be looked at. Null entries pass
    // the filter and are skipped when the cells are filled.
    for (int i = (int)m_aLinkMerchs.GetSize() - 1; i >= 0; --i) {
      CMerch* m = m_aLinkMerchs[i];
      if (m && m->m_iMarketId != 2003 && m->m_iMarketId != 2004) m_aLinkMerchs.RemoveAt(i);
    }
    return;
  }
  if (m_aLinkMerchs.GetSize() == 0) return;
  CMerch* first = m_aLinkMerchs[0];
  // The first linked entry becomes the underlying unless its code begins with something other than
  // 0; in that case the page keeps the underlying it has, if any.
  if (!first || (!first->m_StrCode.IsEmpty() && first->m_StrCode[0] != L'0')) return;
  m_pUnderlying = first;
  // RebuildAttendList ran before the linked list was known, so the underlying has to be added here
  // to receive its updates.
  AddAttendMerch(CSmartAttendMerch(first, kSrxMerchKinds));
  UpdateFinanceCells(TRUE);
  // The page's own requests were sent for the warrant; price and finance record of the underlying
  // are asked for separately.
  CMmiReqRealtimePrice price;
  price.m_iMarketId = first->m_iMarketId;
  price.m_StrCode = first->m_StrCode;
  DoRequestViewData(price);
  CMmiReqPublicFile file;
  file.m_iMarketId = first->m_iMarketId;
  file.m_StrCode = first->m_StrCode;
  file.m_eFileType = EPFTFinance;
  file.m_uiCrc32 = 0;
  DoRequestViewData(file);
}

// ---- cell contents ----

void CIoViewSingleReportEx::UpdateHeader()
{
  const COLORREF clr = GetIoViewColor(ESCStock_Name);
  CMerch* merch = m_pMerchXml;
  CString date, code, name, name2, lot, currency;
  // Without a merchandise the texts all stay empty, and writing them clears the header.
  if (merch) {
    CGmtTime now;
    if (GetViewDataServerTime(now))
      date = CString::Formatted(L"%02d/%02d/%04d", now.GetDay(), now.GetMonth(), now.GetYear());
    code = quotepage::CodeWithoutLeadingZeros(merch->m_StrCode);
    name = merch->m_StrName.IsEmpty() ? merch->m_StrCode : merch->m_StrName;
    lot = CString::Formatted(L"%d", merch->GetLotSize());
    // The second name line is for the non-English languages only; in English it stays empty.
    if (!CLanguage::Instance()->IsEnglish()) {
      name2 = CUtilTool::GetMerchName(merch, 0);
      name2.Trim();
    }
    // The currency comes with the finance record, which may arrive after the merchandise change,
    // so OnVDataPublicFileUpdate calls this method again.
    if (merch->m_pFinanceData) currency = merch->m_pFinanceData->m_StrText1;
  }
  SetLabelCell(0, 0, date, clr, kSrxLeft);
  SetLabelCell(0, 2, code, clr, kSrxCentre);
  SetLabelCell(0, 4, name, clr, kSrxCentre);
  SetLabelCell(0, 11, lot, clr, kSrxRight);
  SetLabelCell(1, 0, merch ? CString(L"I EP") : CString(), clr, kSrxLeft);
  SetLabelCell(1, 2, merch ? CString(L"I EV") : CString(), clr, kSrxCentre);
  SetLabelCell(1, 4, name2, clr, kSrxCentre);
  SetLabelCell(1, 11, currency, clr, kSrxRight);
}

// Four outcomes: no price record gives "-" for both texts; a latest price with a previous close
// gives the price and the signed difference; a latest price of 0 with a close of 16500 gives
// "16500.00" and "-"; without a previous close the change is a blank.
void CIoViewSingleReportEx::FormatIndexTexts(const CMerch* pIndex, CString& StrPrice, CString& StrChange) const
{
  if (!pIndex || !pIndex->m_pRealtimePrice) {
    StrPrice = L"-";
    StrChange = L"-";
    return;
  }
  const CRealtimePrice& p = *pIndex->m_pRealtimePrice;
  StrPrice = CString::Formatted(L"%.2f", (double)p.m_fPriceNew);
  StrChange = L" ";
  if (p.m_fPriceNew != 0 && p.m_fPricePrevClose != 0)
    StrChange = FloatToSignedString(p.m_fPriceNew - p.m_fPricePrevClose, 0, 2, FALSE, TRUE, FALSE, FALSE);
  else if (p.m_fPriceNew == 0 && p.m_fPricePrevClose != 0) {
    StrPrice = CString::Formatted(L"%.2f", (double)p.m_fPricePrevClose);
    StrChange = L"-";
  }
}

// An index that isn't found keeps the texts its half of the cell already has. Texts 1 to 3 belong
// to HSI, 4 to 6 to HSCEI.
void CIoViewSingleReportEx::UpdateIndexCell()
{
  if (!IsStockPage()) return;
  auto* cell = dynamic_cast<CGridCellIndex*>(m_GridCtrl.GetCell(2, 5));
  if (!cell) return;
  if (CMerch* hsi = FindShownIndex(L"HSI")) {
    CString price, change;
    FormatIndexTexts(hsi, price, change);
    cell->SetText1(CUtilTool::GetMerchName(hsi, 0));
    cell->SetText2(price);
    cell->SetText3(change);
  }
  if (CMerch* hscei = FindShownIndex(L"HSCEI")) {
    CString price, change;
    FormatIndexTexts(hscei, price, change);
    cell->SetText4(CUtilTool::GetMerchName(hscei, 0));
    cell->SetText5(price);
    cell->SetText6(change);
  }
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.RedrawCellRange(CCellID(2, 5), CCellID(2, 12));
}

// Fills the prices, levels and what depends on them from one price record. Returns 1 only when the
// cells were filled without being repainted, so that the caller still has to paint; the early
// exits and the repainting paths return 0.
int CIoViewSingleReportEx::UpdateQuoteCells(BOOL bRedraw)
{
  if (m_iBrokerMode || m_GridCtrl.GetRowCount() < KRows || m_GridCtrl.GetColumnCount() < KCols) return 0;
  CMerch* merch = m_pMerchXml;
  // No price record: the other cells are left as they are, but the indices have records of their
  // own and are still refreshed.
  if (!merch || !merch->m_pRealtimePrice) {
    UpdateIndexCell();
    return 0;
  }
  // Works on a copy, so all cells below come from the same set of figures.
  const CRealtimePrice price = *merch->m_pRealtimePrice;
  const int d = merch->m_iSaveDec;
  const BOOL stock = IsStockPage();
  const COLORREF name = GetIoViewColor(ESCStock_Name), pf = GetIoViewColor(ESCPriceField);
  const COLORREF buyClr = GetIoViewColor(ESCBuyBrokerage), sellClr = GetIoViewColor(ESCSellBrokerage);

  // 1. The auction figures.
  CString ep = L"I EP", ev = L"I EV";
  const float auctionPrice = price.GetAuctionPrice(), auctionVolume = price.GetAuctionVolume();
  // Both -1 and 0 count as no auction figure, and then the bare caption stands alone.
  if (auctionPrice != -1 && auctionPrice != 0) {
    const CString text = FloatToString(auctionPrice, d, FALSE, TRUE, FALSE);
    if (text != L"-") ep += L"      " + text;
  }
  if (auctionVolume != -1 && auctionVolume != 0) ev += L"      " + VolumeToString(auctionVolume, d, TRUE);
  SetValue(1, 0, ep, kSrxLeft, name, FALSE);
  SetValue(1, 2, ev, kSrxCentre, name, FALSE);

  // 2. The day's prices.
  const float ref = quotepage::ReferencePrice(merch, price);
  SetValue(2, 2, FloatToChineseUnitString(price.m_fPriceHigh, d, FALSE, TRUE, FALSE), kSrxRight, pf, FALSE);
  SetValue(3, 2, FloatToChineseUnitString(price.m_fPriceLow, d, FALSE, TRUE, FALSE), kSrxRight, pf, FALSE);
  SetValue(4, 2, FloatToChineseUnitString(ref, d, FALSE, TRUE, FALSE), kSrxRight, pf, FALSE);
  SetValue(5, 2, FloatToChineseUnitString(price.m_fPriceNew, d, FALSE, TRUE, FALSE), kSrxRight, pf, TRUE);
  SetValue(6, 2, FloatToShortString(price.m_fVolumeTotal, d, TRUE, FALSE), kSrxRight, pf, TRUE);
  SetValue(7, 2, FloatToShortString(price.m_fAmount, d, TRUE, FALSE), kSrxRight, pf, TRUE);
  // 3. The average price.
  SetValue(stock ? 11 : 8, 2, FloatToString(price.m_fPriceAvg, d, FALSE, TRUE, FALSE), kSrxRight,
           GetIoViewColor(ESCSpreadsTrading), FALSE);
  // 4.
  UpdateSpreadCell(bRedraw);
  UpdateLatestTicks();
  UpdateFreeTextCells(FALSE);
  // 5. Change and percentage. Without a reference price the change is "-": the latest price itself shown as
  // the day's change would be a plainly wrong figure.
  SetValue(2, 4, quotepage::ChangeText(price.m_fPriceNew, ref, d) + L"  ", kSrxRight, pf, TRUE);
  SetValue(3, 4, quotepage::ChangePercentText(price.m_fPriceNew, ref, d) + L"  ", kSrxRight, pf, TRUE);
  // 6. Order-count widths.
  auto countWidth = [](const T_PriceLevel* levels) {
    // One width for all ten levels of a side, so the brackets line up: a single level with 120
    // orders gives three places to each count of that side, and without a count above 99 two are
    // enough.
    for (int k = 0; k < 10; ++k)
      if (levels[k].m_iCount > 99) return 3;
    return 2;
  };
  const int bidWidth = countWidth(price.m_astBuyPrices), askWidth = countWidth(price.m_astSellPrices);
  // 7./8. Buy and sell cells and the ten levels.
  const COLORREF bk = GetIoViewColor(ESCBackground);
  if (auto* buy = dynamic_cast<CGridCellSelBuy*>(m_GridCtrl.GetCell(4, 3))) {
    buy->SetBackClr(bk);
    buy->SetTextClr(buyClr);
    buy->SetLowerText(FloatToString(price.m_fBuyPrice, d, TRUE, TRUE, FALSE));
  }
  if (auto* sell = dynamic_cast<CGridCellSelBuy*>(m_GridCtrl.GetCell(4, 4))) {
    sell->SetBackClr(bk);
    sell->SetTextClr(sellClr);
    sell->SetLowerText(FloatToString(price.m_fSellPrice, d, TRUE, TRUE, FALSE));
  }
  // The level rows begin right under the buy and sell cells and end at row 16 on a stock page, at
  // row 15 on a warrant page.
  const int firstLevelRow = stock ? 7 : 6;
  float bidSum = 0, askSum = 0;
  for (int n = 1; n <= 10; ++n) {
    const T_PriceLevel& bid = price.m_astBuyPrices[n - 1];
    const T_PriceLevel& ask = price.m_astSellPrices[n - 1];
    SetValue(firstLevelRow + n - 1, 3,
             CString::Formatted(L"%s(%s)", VolumeToString(bid.m_fVolume, d, TRUE).GetString(),
                                FormatOrderCount(bid.m_iCount, bidWidth).GetString()),
             kSrxRight, buyClr, TRUE);
    SetValue(firstLevelRow + n - 1, 4,
             CString::Formatted(L"%s(%s)", VolumeToString(ask.m_fVolume, d, TRUE).GetString(),
                                FormatOrderCount(ask.m_iCount, askWidth).GetString()) + L"  ",
             kSrxRight, sellClr, TRUE);
    // Volume over all ten levels of each side; the scale cell of the stock page sets the two sums
    // against each other.
    bidSum += bid.m_fVolume;
    askSum += ask.m_fVolume;
  }
  if (stock) {
    UpdateIndexCell();
    if (auto* scale = dynamic_cast<CGridCellIndexScale*>(m_GridCtrl.GetCell(3, 5))) {
      scale->SetColorA(buyClr);
      scale->SetColorB(sellClr);
      scale->SetValueA(bidSum);
      scale->SetValueB(askSum);
    }
    if (bRedraw && m_GridCtrl.GetSafeHwnd()) {
      m_GridCtrl.RedrawCellRange(CCellID(2, 5), CCellID(3, 12));
      m_GridCtrl.RedrawCellRange(CCellID(1, 0), CCellID(16, 4));
      return 0;
    }
  } else if (bRedraw && m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.RedrawCellRange(CCellID(1, 0), CCellID(15, 4));
    return 0;
  }
  return bRedraw ? 0 : 1;
}

void CIoViewSingleReportEx::UpdateSpreadCell(BOOL bRedraw)
{
  CMerch* merch = m_pMerchXml;
  // Without a price record the cell keeps its text; ClearValueCells has emptied it on a
  // merchandise change.
  if (!merch || !merch->m_pRealtimePrice) return;
  const int row = IsStockPage() ? 12 : 9;
  // Each side's step on its own: a known buy step stands beside an unknown sell step.
  float buy = 0, sell = 0;
  quotepage::SpreadSteps(m_pViewData, merch, *merch->m_pRealtimePrice, buy, sell);
  // A step of 0 means unknown: 0.01 for buying and 0 for selling read "0.01/-".
  auto step = [](float v) { return v > 0 ? CString::Formatted(L"%g", (double)v) : CString(L"-"); };
  SetValue(row, 1, step(buy) + L"/" + step(sell), kSrxRight, GetIoViewColor(ESCPriceField), FALSE);
  if (bRedraw && m_GridCtrl.GetSafeHwnd()) m_GridCtrl.RedrawCellRange(CCellID(row, 1), CCellID(row, 1));
}

void CIoViewSingleReportEx::UpdateLatestTicks()
{
  if (m_iBrokerMode || m_GridCtrl.GetRowCount() < KRows || !m_pMerchXml) return;
  // First of the four rows of latest trades, which sit directly under the spread row on both
  // layouts.
  const int r = IsStockPage() ? 13 : 10;
  const COLORREF clr = GetIoViewColor(ESCRelatedStocks), bk = GetIoViewColor(ESCBackground);
  for (int row = r; row <= r + 3; ++row)
    for (int col = 0; col <= 2; ++col)
      if (CGridCellBase* cell = m_GridCtrl.GetCell(row, col)) cell->SetBackClr(bk);
  // Back from the newest tick while the ticks are of the trading day (the list's first one untested), oldest
  // first.
  CGmtTime now;
  GetViewDataServerTime(now);
  // Holds positions in the merchandise's tick list, at most four of them.
  const std::vector<int> shown = quotepage::LatestTicksOfDay(m_pMerchXml, now, 4, false, false);
  const int d = m_pMerchXml->m_iSaveDec;
  for (int i = 0; i < 4; ++i) {
    const int row = r + i;
    // With fewer than four trades the remaining rows at the bottom are written empty, which also
    // removes trades of an earlier state.
    if (i < (int)shown.size()) {
      const CTick& tick = m_pMerchXml->m_pTimeSales->m_aTicks[shown[i]];
      const CGmtTime t = tick.m_TimeCurrent.m_Time;
      SetValue(row, 0, CString::Formatted(L"%02d:%02d", t.GetHour(), t.GetMinute()) + TradeKindText(&tick), kSrxLeft,
               clr, FALSE);
      SetValue(row, 1, VolumeToString(tick.m_fVolume, d, FALSE), kSrxCentre, clr, TRUE);
      SetValue(row, 2, FloatToString(tick.m_fPrice, d, FALSE, TRUE, FALSE), kSrxRight, clr, FALSE);
    } else {
      SetValue(row, 0, CString(), kSrxLeft, clr, FALSE);
      SetValue(row, 1, CString(), kSrxCentre, clr, FALSE);
      SetValue(row, 2, CString(), kSrxRight, clr, FALSE);
    }
  }
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.RedrawCellRange(CCellID(r, 0), CCellID(r + 3, 2));
}

void CIoViewSingleReportEx::UpdateFreeTextCells(BOOL bRedraw)
{
  if (m_iBrokerMode || m_GridCtrl.GetRowCount() < KRows || !m_pMerchXml) return;
  const CString& text = m_pMerchXml->m_StrFreeText;
  const BOOL stock = IsStockPage();
  // The text is cut at one position and both halves are taken from it, so no character is lost or
  // doubled. The stock page puts them side by side in row 16, the warrant page one under the other
  // in rows 14 and 15.
  const int split = quotepage::FreeTextFirstPart(text);
  const CString first = text.Left(split), second = text.Mid(split);
  const COLORREF clr = GetIoViewColor(ESCNews);
  if (stock) {
    SetValue(16, 5, first, kSrxTop, clr, FALSE);
    SetValue(16, 9, second, kSrxTop, clr, FALSE);
  } else {
    SetValue(14, 0, first, kSrxTop, clr, FALSE);
    SetValue(15, 0, second, kSrxTop, clr, FALSE);
  }
  if (bRedraw && m_GridCtrl.GetSafeHwnd()) {
    if (stock)
      m_GridCtrl.RedrawCellRange(CCellID(16, 5), CCellID(16, 12));
    else
      m_GridCtrl.RedrawCellRange(CCellID(14, 0), CCellID(15, 2));
  }
}

void CIoViewSingleReportEx::UpdateSummaryText(BOOL bRedraw)
{
  const int last = m_GridCtrl.GetColumnCount() - 1;
  if (last < 1 || m_GridCtrl.GetRowCount() < KRows) return;
  // A warrant page shows no summary, and its row 17 holds price ranges and averages. Only the tip
  // that a stock page may have left on the last cell is removed.
  if (!IsStockPage()) {
    if (CGridCellBase* cell = m_GridCtrl.GetCell(17, last)) cell->SetTipText(L"");
    return;
  }
  if (!m_pMerchXml) return;
  const CString text = m_pMerchXml->m_StrSummary;
  const int length = text.GetLength();
  // Stays 0 when the cell rectangles can't be had; a summary then shows as "..." alone and its
  // full text is in the tip.
  int fit = 0;
  CRect first, end;
  if (m_GridCtrl.GetCellRect(17, 0, &first) && m_GridCtrl.GetCellRect(17, last - 1, &end)) {
    CClientDC dc(&m_GridCtrl);
    CFont font;
    CFont* old = nullptr;
    if (font.CreateFontIndirect(GetIoViewFont(0))) old = dc.SelectObject(&font);
    const int cw = dc.GetTextExtent(CString(L"一")).cx;
    if (old) dc.SelectObject(old);
    // Each character is counted as one full-width character plus 2 pixels, and one place is given
    // up. 600 pixels and 16-pixel characters give 600 / 18 - 1 = 32; at 900 pixels the result of
    // 49 is cut to 36.
    fit = (end.right - first.left) / (cw + 2) - 1;
    fit = std::min(fit, kSrxSummaryMax);
  }
  // A very narrow grid makes the count negative, which is raised to 0 before it is used as a
  // length.
  const int n = std::max(0, std::min(length, fit));
  const COLORREF clr = GetIoViewColor(ESCOtherFilds);
  CGridCellBase* more = m_GridCtrl.GetCell(17, last);
  if (n < length) {
    SetValue(17, 0, text.Left(n) + L"...", kSrxLeft, clr, FALSE);
    // The inserted breaks count towards the next 80: the first line has 80 characters, and each
    // full line after it has 78.
    CString tip = text;
    // A break before every 80th character of the tip as it grows.
    for (int at = 80; at < tip.GetLength(); at += 80) tip.Insert(at, L"\r\n");
    if (more) {
      LOGFONT small = *GetIoViewFont(1);
      // The face store's second font is preferred to the view's own. Either way the height is then
      // set to 12 pixels of character height, small enough for the last cell.
      if (CFaceScheme* faces = CFaceScheme::Instance())
        if (const T_SysFont* sys = faces->GetSysFont(1)) small = *sys;
      small.lfHeight = -12;
      more->SetFont(&small);
      more->SetTextClr(clr);
      more->SetFormat(kSrxRight);
      more->SetText(SrxText(L"IoViewSingleReport_2467_1", L"[详细]"));
      more->SetTipText(tip);
      more->SetTipOffset(last, 0);
    }
  } else {
    SetValue(17, 0, text, kSrxLeft, clr, FALSE);
    if (more) {
      // The summary fits, so the marker and the tip that a longer one left here are taken away.
      more->SetTextClr(clr);
      more->SetFormat(kSrxRight);
      more->SetText(L" ");
      more->SetTipText(L"");
    }
  }
  if (bRedraw && m_GridCtrl.GetSafeHwnd()) m_GridCtrl.RedrawCellRange(CCellID(17, 0), CCellID(17, 12));
}

void CIoViewSingleReportEx::UpdateFinanceCells(BOOL bRedraw)
{
  if (m_GridCtrl.GetRowCount() < KRows || m_GridCtrl.GetColumnCount() < KCols) return;
  CMerch* merch = m_pMerchXml;
  const CFinanceData* finance = merch ? merch->m_pFinanceData.get() : nullptr;
  const int d = merch ? merch->m_iSaveDec : 0;
  // Without a finance record a figure reads as 0; the helpers below then show an empty text, so
  // that 0 is never taken for a real value.
  auto fig = [&](int key) { return finance ? finance->m_afFigures[key] : 0.0f; };
  auto plain = [&](float value) { return FloatToString(value, d, FALSE, TRUE, FALSE); };
  const COLORREF mvpe = GetIoViewColor(ESCStockMvPE), other = GetIoViewColor(ESCOtherFilds);
  if (IsStockPage()) {
    auto put = [&](int r, int c, const CString& text, UINT format, COLORREF clr) {
      SetValue(r, c, finance ? text : CString(), format, clr, FALSE);
    };
    // The label gives the unit as millions, hence the division: 2500000000 shows as "2,500".
    put(8, 2, InsertThousandsSeparators(FloatToString(fig(EFFMarketValue) / 1000000.0f, 0, FALSE, TRUE, FALSE)),
        kSrxRight, mvpe);
    put(9, 2, plain(fig(EFFPriceEarnings)), kSrxRight, mvpe);
    put(10, 2, plain(fig(EFFYield)), kSrxRight, mvpe);
    put(18, 2, plain(fig(EFFHigh52Week)), kSrxLeft, other);
    put(18, 6, plain(fig(EFFMa10)), kSrxLeft, other);
    put(18, 11, plain(fig(EFFStrength10)), kSrxRight, other);
    put(19, 2, plain(fig(EFFLow52Week)), kSrxLeft, other);
    put(19, 6, plain(fig(EFFMa50)), kSrxLeft, other);
    put(19, 11, plain(fig(EFFOscillator10)), kSrxRight, other);
    if (bRedraw && m_GridCtrl.GetSafeHwnd()) {
      m_GridCtrl.RedrawCellRange(CCellID(2, 5), CCellID(5, 12));
      m_GridCtrl.RedrawCellRange(CCellID(17, 0), CCellID(19, 12));
    }
    return;
  }
  // In rows 2 and 3 label and value share one cell, so the label has to be written again with each
  // new value, and it stands alone while there is no finance record.
  auto label = [&](int r, int c, const wchar_t* key, const wchar_t* text, const CString& value) {
    SetValue(r, c, SrxText(key, text) + (finance ? value : CString()), kSrxLeft, mvpe, FALSE);
  };
  label(2, 5, L"IoViewSingleReport_1130_0", L"  换股比率：", plain(fig(EFFConversionRatio)));
  label(2, 9, L"IoViewSingleReport_1146_0", L"溢            价：", plain(fig(EFFPremium)));
  // The strike price belongs to the merchandise itself, yet it too appears only once the finance
  // record is there, as label adds no value before that.
  label(3, 5, L"IoViewSingleReport_1161_0", L"  换  股  价：", merch ? plain(merch->GetStrikePrice()) : CString());
  label(3, 9, L"IoViewSingleReport_1177_0", L"杠杆（倍）：", plain(fig(EFFLeverage)));
  SetValue(16, 2, merch ? CString::Formatted(L"%d", merch->GetMaturityDate()) : CString(), kSrxLeft, other, FALSE);
  SetValue(16, 7,
           finance ? InsertThousandsSeparators(FloatToString(fig(EFFIssuedAmount), 0, FALSE, TRUE, FALSE)) : CString(),
           kSrxLeft, other, FALSE);
  SetValue(16, 11, finance ? GroupedShortValue(fig(EFFMarketValue)) : CString(), kSrxRight, other, FALSE);
  SetValue(17, 3,
           finance ? CString::Formatted(L"%.2f / %.2f  ", (double)fig(EFFHigh52Week), (double)fig(EFFLow52Week))
                   : CString(),
           kSrxLeft, other, FALSE);
  SetValue(17, 10,
           finance ? CString::Formatted(L"%s / %s", plain(fig(EFFMa10)).GetString(), plain(fig(EFFMa50)).GetString())
                   : CString(),
           kSrxRight, other, FALSE);
  CString underlyingPrice;
  if (m_pUnderlying && m_pUnderlying->m_pRealtimePrice) {
    const CRealtimePrice& p = *m_pUnderlying->m_pRealtimePrice;
    // The underlying's price and change use its own number of decimals, which may differ from the
    // warrant's.
    const int ud = m_pUnderlying->m_iSaveDec;
    underlyingPrice = CString::Formatted(L"%s（%s）  ", FloatToString(p.m_fPriceNew, ud, FALSE, TRUE, FALSE).GetString(),
                                         FloatToString(p.m_fPriceNew - p.m_fPricePrevClose, ud, FALSE, TRUE, FALSE).GetString());
  }
  SetValue(18, 3, underlyingPrice, kSrxLeft, other, FALSE);
  const CFinanceData* underFinance = m_pUnderlying ? m_pUnderlying->m_pFinanceData.get() : nullptr;
  // Underlying first, then the warrant. A missing record of the underlying leaves "-" in its
  // place, while a missing record of the warrant empties the whole cell.
  const CString strengthUnder = underFinance ? plain(underFinance->m_afFigures[EFFStrength10]) : CString(L"-");
  const CString strengthOwn = finance ? plain(fig(EFFStrength10)) : CString(L"-");
  SetValue(18, 10, finance ? CString::Formatted(L"%s / %s", strengthUnder.GetString(), strengthOwn.GetString()) : CString(),
           kSrxRight, other, FALSE);
  if (bRedraw && m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.RedrawCellRange(CCellID(2, 5), CCellID(5, 12));
    m_GridCtrl.RedrawCellRange(CCellID(16, 0), CCellID(18, 12));
  }
}

void CIoViewSingleReportEx::UpdateBrokerQueue(BOOL bBuySide, BOOL bRedraw)
{
  // Filled while the page is hidden too: nothing refills the queue when its tab comes back, so a skipped
  // answer would leave an earlier queue shown as the current one (a plainly wrong result).
  if (m_iBrokerMode || !m_GridCtrl.GetSafeHwnd() || !m_pMerchXml || !m_pMerchXml->m_pBrokerQueue) return;
  // The queue cells are addressed by fixed positions, so a grid that hasn't its full size yet is
  // left alone.
  if (m_GridCtrl.GetRowCount() < KRows || m_GridCtrl.GetColumnCount() < KCols) return;
  const CBrokerNodeArray& queue =
      bBuySide ? m_pMerchXml->m_pBrokerQueue->m_aBrokerQueue1 : m_pMerchXml->m_pBrokerQueue->m_aBrokerQueue2;
  const COLORREF clr = GetIoViewColor(bBuySide ? ESCBuyBrokerage : ESCSellBrokerage);
  const int firstCol = bBuySide ? 5 : 9;
  const int n = (int)queue.GetSize();
  // Forty places a side, filled downwards in four columns of ten: entry 23 goes to row 9, in
  // column 7 for the buy side and column 11 for the sell side.
  for (int p = 0; p < 40; ++p) {
    const int row = 6 + p % 10, col = firstCol + p / 10;
    CGridCellBase* cell = m_GridCtrl.GetCell(row, col);
    if (!cell) continue;
    // A place past the end of the queue is emptied, and its data of 0 keeps a double click from
    // opening a broker view there.
    if (p >= n) {
      cell->SetText(L"");
      cell->SetTipText(L"");
      cell->SetData(0);
      continue;
    }
    const T_BrokerNode& node = queue[p];
    CString text, tip;
    UINT format = m_bShowBrokerNumbers ? kSrxCentre : kSrxLeft;
    // TRUE marks a real broker, whose number is kept as the cell's data for the double click.
    // Other entries get -1 and can't be opened.
    if (quotepage::BrokerQueueTexts(m_pViewData, node, bBuySide != 0, m_bShowBrokerNumbers != 0, text, tip)) {
      cell->SetData(node.m_iValue);
      cell->SetState(cell->GetState() | 0x800);
    } else {
      cell->SetData(-1);
    }
    cell->SetTextClr(clr);
    cell->SetBackClr(GetIoViewColor(ESCBackground));
    cell->SetTextChanged(text, TRUE);
    cell->SetTipText(tip);
    cell->SetFormat(format);
  }
  if (bRedraw) m_GridCtrl.RedrawCellRange(CCellID(6, 5), CCellID(15, 12));
}

// UpdateBrokerQueue does nothing while a merchandise has no queue record, so without this the
// brokers of the previous one would remain.
void CIoViewSingleReportEx::ClearQueueCells()
{
  for (int r = 6; r <= 15 && r < m_GridCtrl.GetRowCount(); ++r)
    for (int c = 5; c < m_GridCtrl.GetColumnCount(); ++c)
      if (CGridCellBase* cell = m_GridCtrl.GetCell(r, c)) {
        cell->SetText(L"");
        cell->SetTipText(L"");
        cell->SetData(0);
      }
}

void CIoViewSingleReportEx::ToggleBrokerNames()
{
  m_bShowBrokerNumbers = !m_bShowBrokerNumbers;
  SetColumnWidths(!m_bShowBrokerNumbers);
  UpdateBrokerQueue(TRUE, FALSE);
  UpdateBrokerQueue(FALSE, FALSE);
  // Wider or narrower queue columns: the scroll bars follow the grid's new width, or the sell queue would lie
  // past the window's edge with no bar to reach it (its brokers lost from view).
  if (!m_iBrokerMode) RecalcLayout(FALSE);
  m_GridCtrl.Refresh();
}

void CIoViewSingleReportEx::ClearLinkCells(BOOL bKeepList)
{
  // -1 tells UpdateLinkCells to work out the first page anew.
  m_iFirstLink = -1;
  m_iLastLink = -1;
  if (!bKeepList) m_aLinkMerchs.RemoveAll();
  for (int r = LinkFirstRow(); r < m_GridCtrl.GetRowCount(); ++r)
    for (int c = 1; c < m_GridCtrl.GetColumnCount(); ++c)
      if (CGridCellBase* cell = m_GridCtrl.GetCell(r, c)) {
        if (auto* links = dynamic_cast<CGridCellComplex*>(cell)) links->ClearComplexItemList();
        cell->SetText(L"");
        cell->SetData(0);
      }
}

void CIoViewSingleReportEx::UpdateLinkCells(BOOL bRedraw)
{
  if (m_GridCtrl.GetRowCount() < KRows) return;
  const int n = (int)m_aLinkMerchs.GetSize();
  // With an empty list the last index becomes -1 again, so the first page is worked out once more
  // when the list arrives.
  if (m_iFirstLink == -1 || m_iLastLink == -1) {
    m_iFirstLink = 0;
    m_iLastLink = std::min(m_iLinkPageSize - 1, n - 1);
  }
  const int r = LinkFirstRow();
  const COLORREF clr = GetIoViewColor(ESCOtherFilds), bk = GetIoViewColor(ESCBackground);
  for (int row = r; row < r + 3; ++row) m_GridCtrl.SetCellType(row, 1, RUNTIME_CLASS(CGridCellComplex));
  CGridCellComplex* rowCell = nullptr;
  // Walks all places of the page, not just the filled ones, so each of the three rows is reached
  // and emptied even when the list is short. With 14 codes to a row, place 30 falls into the third
  // row.
  for (int k = m_iFirstLink; k < m_iFirstLink + m_iLinkPageSize; ++k) {
    const int offset = k - m_iFirstLink;
    const int row = r + offset / m_iLinksPerRow;
    if (offset % m_iLinksPerRow == 0) {
      rowCell = dynamic_cast<CGridCellComplex*>(m_GridCtrl.GetCell(row, 1));
      if (rowCell) {
        rowCell->ClearComplexItemList();
        rowCell->SetFormat(kSrxLeft);
        rowCell->SetTextClr(clr);
        rowCell->SetColumnCount(m_iLinksPerRow);
        rowCell->SetBackClr(bk);
        m_GridCtrl.SetItemBkColour(row, 1, bk);
      }
    }
    // Null entries are passed over without leaving a gap in the row.
    if (rowCell && k <= m_iLastLink && k >= 0 && k < n && m_aLinkMerchs[k]) {
      CComplexItem item;
      item.SetText(m_aLinkMerchs[k]->m_StrCode);
      // The cell keeps the plain pointer, which a double click turns back into the merchandise.
      // The object isn't owned here, so the items must be cleared whenever the list is.
      item.SetItemData((INT_PTR)m_aLinkMerchs[k]);
      rowCell->AddComplexItem(item);
    }
  }
  UpdatePageButtons();
  if (bRedraw && m_GridCtrl.GetSafeHwnd()) m_GridCtrl.RedrawCellRange(CCellID(r, 0), CCellID(r + 2, 12));
}

// The last page is kept full by moving its start back. With 100 links and 42 to a page, going
// forward shows 0 to 41, 42 to 83 and then 58 to 99; going back from there shows 16 to 57 and then
// 0 to 41.
void CIoViewSingleReportEx::TurnLinkPage(BOOL bPrevious)
{
  const int s = m_iLinkPageSize, n = (int)m_aLinkMerchs.GetSize();
  if (bPrevious) {
    m_iFirstLink = std::max(m_iFirstLink - s, 0);
    m_iLastLink = std::min(m_iFirstLink + s - 1, n - 1);
  } else {
    const int oldFirst = m_iFirstLink;
    m_iFirstLink = oldFirst + s;
    m_iLastLink = oldFirst + 2 * s - 1;
    if (m_iLastLink > n - 1) {
      m_iLastLink = n - 1;
      m_iFirstLink = std::max(n - s, 0);
    }
  }
  UpdateLinkCells(TRUE);
}

void CIoViewSingleReportEx::UpdatePageButtons()
{
  const int r = LinkFirstRow(), n = (int)m_aLinkMerchs.GetSize();
  const COLORREF active = GetIoViewColor(ESCOtherFilds), grey = ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION);
  // "前页" always reads as a button (on the first page it shows the first page again); "后页" greys on the last.
  if (CGridCellBase* prev = m_GridCtrl.GetCell(r + 1, 0)) prev->SetTextClr(active);
  // Only the colour changes: the button still reacts on the last page, and TurnLinkPage then
  // arrives at the same entries again.
  if (CGridCellBase* next = m_GridCtrl.GetCell(r + 2, 0)) next->SetTextClr(m_iLastLink < n - 1 ? active : grey);
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.RedrawCellRange(CCellID(r + 1, 0), CCellID(r + 1, 0));
    m_GridCtrl.RedrawCellRange(CCellID(r + 2, 0), CCellID(r + 2, 0));
  }
}

// ---- broker view ----

void CIoViewSingleReportEx::SendBrokerRequest()
{
  CMmiReqBrokerBuySell request;
  request.m_aBrokerIds.Add(m_iBrokerNumber);
  // The broker view can be opened without a merchandise; the request then names market 2002.
  request.m_aMarketIds.Add(m_pMerchXml ? m_pMerchXml->m_iMarketId : 2002);
  DoRequestViewData(request);
}

// The mode is set first because painting and layout choose their branch by it, and the number
// before the request and the lists, which both read it.
void CIoViewSingleReportEx::EnterBrokerMode(int iBrokerNumber)
{
  m_iBrokerMode = 1;
  m_GridCtrl.ShowWindow(SW_HIDE);
  m_XSBVert.ShowWindow(SW_HIDE);
  m_XSBHorz.ShowWindow(SW_HIDE);
  m_iBrokerNumber = iBrokerNumber;
  SendBrokerRequest();
  m_GridBrokerBuy.ShowWindow(SW_SHOW);
  m_GridBrokerSell.ShowWindow(SW_SHOW);
  // Shows at once what is already known of this broker; the answer to the request refills the
  // lists through OnVDataMarketSnapshotUpdate.
  UpdateBrokerList(TRUE);
  UpdateBrokerList(FALSE);
  RecalcLayout(FALSE);
  RedrawWindow();
  // The hidden quote grid may have had the focus: the page keeps it, for Esc.
  if (GetSafeHwnd() && IsWindowVisible()) m_GridBrokerBuy.SetFocus();
  // Entering again for another broker sets the same timer id anew, so there is never a second
  // timer running.
  SetTimer(KTimerIdSingleReportBroker, KTimerPeriodSingleReportBroker);
}

// Goes back to the quote grid. The merchandise named by market and code is handed to the hub when
// bNotify is set; if it can't be found, the current one is used. Outside the broker view the call
// has no effect, so OnVDataMerchChanged can make it each time.
void CIoViewSingleReportEx::LeaveBrokerMode(int iMarketId, const CString& StrCode, BOOL bNotify)
{
  if (!m_iBrokerMode) return;
  // Cleared before the layout, so that RecalcLayout places the quote grid and its bars again.
  m_iBrokerMode = 0;
  KillTimer(KTimerIdSingleReportBroker);
  CMerch* merch = nullptr;
  if (m_pViewData) merch = FindMerch(iMarketId, StrCode);
  if (!merch) merch = m_pMerchXml;
  m_GridBrokerBuy.ShowWindow(SW_HIDE);
  m_GridBrokerSell.ShowWindow(SW_HIDE);
  m_iBrokerNumber = -1;
  RecalcLayout(FALSE);
  m_GridCtrl.ShowWindow(SW_SHOW);
  UpdateScrollBars();
  RedrawWindow();
  if (m_pViewData && bNotify) m_pViewData->OnViewMerchChanged(this, merch);
}

void CIoViewSingleReportEx::UpdateBrokerList(BOOL bBuySide)
{
  CGridCtrlSys& grid = bBuySide ? m_GridBrokerBuy : m_GridBrokerSell;
  const int rows = grid.GetRowCount(), cols = grid.GetColumnCount();
  if (rows <= 0 || cols <= 0) return;
  // Stays empty when no broker is chosen or no record is filled in; the loop below then blanks all
  // cells.
  T_BrokerInfo broker;
  if (m_pViewData && m_iBrokerNumber >= 0) m_pViewData->GetBrokerRecord(m_iBrokerNumber, broker);
  const CArray<T_BrokerBSItem>& items = bBuySide ? broker.m_aBuyItems : broker.m_aSellItems;
  const COLORREF clr = GetIoViewColor(bBuySide ? ESCBuyBrokerage : ESCSellBrokerage);
  const COLORREF bk = GetIoViewColor(ESCBackground);
  // Fills column by column: with 20 rows, entry 23 goes to row 3 of column 1.
  for (int p = 0; p < rows * cols; ++p) {
    CGridCellBase* cell = grid.GetCell(p % rows, p / rows);
    if (!cell) continue;
    CString text, tip;
    if (p < (int)items.GetSize()) {
      const T_BrokerBSItem& e = items[p];
      text = e.m_StrCode;
      // A count above 1 follows the code after a dash, as in "12345-3"; whoever reads the code
      // back has to cut it off there.
      if (e.m_iCount > 1) text = CString::Formatted(L"%s-%d", e.m_StrCode.GetString(), e.m_iCount);
      // A separator is no merchandise: its -1 stops double clicks and Esc from using it. An entry
      // "2" reads "-2s" in the buy grid and "+2s" in the sell grid.
      if (e.m_iSeparator) {
        cell->SetData(-1);
        text = CString(bBuySide ? L"-" : L"+") + text + L"s";
      } else {
        // The market is kept as the cell's data because code and market together are needed to
        // find the merchandise later.
        cell->SetData(e.m_iMarketId);
        if (m_pViewData)
          if (CMerch* m = FindMerch(e.m_iMarketId, e.m_StrCode))
            tip = CString::Formatted(L"[%s] %s", e.m_StrCode.GetString(), CUtilTool::GetMerchName(m, 0).GetString());
      }
    } else {
      cell->SetData(0);
    }
    cell->SetTextClr(clr);
    cell->SetBackClr(bk);
    cell->SetText(text);
    cell->SetTipText(tip);
    cell->SetFormat(kSrxLeft);
  }
  grid.Refresh();
  // A row lower than 10 pixels means the grid hasn't been given usable heights; one new layout
  // sizes all rows, so the search stops there.
  for (int r = 0; r < rows; ++r)
    if (grid.GetRowHeight(r) < 10) {
      RecalcLayout(FALSE);
      break;
    }
}

CString CIoViewSingleReportEx::GetBrokerTitle() const
{
  CString name = L" ";
  if (m_pViewData) {
    T_BrokerInfo broker;
    m_pViewData->GetBrokerRecord(m_iBrokerNumber, broker);
    name = CUtilTool::GetBrokerName(broker);
  }
  // The number is padded to four places: broker 123 reads "[0123 - " and then the name. Without
  // view data the name is a blank.
  return CString::Formatted(L"[%04d - %s]", m_iBrokerNumber, name.GetString());
}

void CIoViewSingleReportEx::DrawBrokerTitle(CDC* pDC)
{
  // No layout for the broker view has been made yet, so there is no band to draw.
  if (m_RectBrokerTitle.IsRectEmpty()) return;
  CRect client;
  GetClientRect(&client);
  // Everything is drawn in memory and copied in one go, so the band doesn't flicker when the view
  // is refreshed.
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return;
  CBitmap bitmap;
  // Made to match the target and not the memory context, which starts with a monochrome bitmap and
  // would give a picture without colours.
  bitmap.CreateCompatibleBitmap(pDC, client.Width(), client.Height());
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  CDC* dc = &memory;
  CFont font;
  CFont* oldFont = nullptr;
  if (font.CreateFontIndirect(GetIoViewFont(0))) oldFont = dc->SelectObject(&font);
  dc->FillSolidRect(&client, GetIoViewColor(ESCBackground));
  dc->SetTextColor(GetIoViewColor(ESCPriceField));
  dc->SetBkMode(TRANSPARENT);
  CPen pen(PS_DOT, 1, GetIoViewColor(ESCSeparator));
  CPen* oldPen = dc->SelectObject(&pen);
  dc->MoveTo(m_RectBrokerTitle.left, m_RectBrokerTitle.bottom);
  dc->LineTo(m_RectBrokerTitle.right, m_RectBrokerTitle.bottom);
  dc->MoveTo(m_RectBrokerBuy.right, m_RectBrokerBuy.top);
  dc->LineTo(m_RectBrokerBuy.right, m_RectBrokerBuy.bottom);
  // Pen, font and bitmap are each taken out of the context before they are destroyed; GDI objects
  // must not be deleted while selected.
  dc->SelectObject(oldPen);
  // The title uses only the upper half of the band, which is two title heights high.
  CRect line(m_RectBrokerTitle.left, m_RectBrokerTitle.top, m_RectBrokerTitle.right,
             m_RectBrokerTitle.top + m_iTitleHeight);
  dc->DrawText(GetBrokerTitle(), &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (oldFont) dc->SelectObject(oldFont);
  // Copies the whole client area, the places of the two grids included, so OnPaint redraws the
  // grids after this.
  pDC->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(oldBitmap);
}

// ---- input ----

void CIoViewSingleReportEx::OnQuoteGridDblClick(int iRow, int iCol, CPoint ptClient)
{
  // The area of both queues. Only a positive number opens the broker view: 0 stands for an empty
  // place and -1 for an entry that is no broker.
  if (iRow >= 6 && iRow <= 15 && iCol >= 5 && iCol <= 12) {
    const LPARAM data = m_GridCtrl.GetItemData(iRow, iCol);
    if (data > 0) EnterBrokerMode((int)data);
    return;
  }
  const int r = LinkFirstRow();
  if (iRow < r || iRow > r + 2 || iCol < 1) return;
  // Column 1 whatever column was hit, because the whole link row is one block and its items live
  // in the first cell.
  auto* links = dynamic_cast<CGridCellComplex*>(m_GridCtrl.GetCell(iRow, 1));
  if (!links) return;
  const CPoint rel = m_GridCtrl.GetPointClicked(iRow, 1, ptClient);
  // GetData is read only after a hit, when it gives the merchandise of the item under the point.
  if (!links->HitTestItem(rel.x, rel.y)) return;
  auto* merch = reinterpret_cast<CMerch*>(links->GetData());
  if (merch && m_pViewData) m_pViewData->OnViewMerchChanged(this, merch);
}

void CIoViewSingleReportEx::OnBrokerGridDblClick(BOOL bBuy, int iRow, int iCol)
{
  CGridCtrlSys& grid = bBuy ? m_GridBrokerBuy : m_GridBrokerSell;
  CGridCellBase* cell = grid.GetCell(iRow, iCol);
  // Separators carry -1 and are ignored. An empty cell has 0 and no code; if no merchandise is
  // found for that, LeaveBrokerMode simply returns to the current one.
  if (!cell || cell->GetData() == -1) return;
  // The merchandise of the entry is its code, not the text with a count after it.
  CString code = cell->GetText();
  const int dash = code.Find(L'-');
  if (dash > 0) code = code.Left(dash);
  LeaveBrokerMode((int)cell->GetData(), code, TRUE);
}

// The page buttons react to the selection moving onto them, not to a click message. Column 0 in
// any other row does nothing.
void CIoViewSingleReportEx::OnQuoteGridSelChanging(int iRow, int iCol)
{
  if (iCol != 0) return;
  const int r = LinkFirstRow();
  if (iRow == r + 1) TurnLinkPage(TRUE);
  else if (iRow == r + 2) TurnLinkPage(FALSE);
}

BOOL CIoViewSingleReportEx::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return CIoViewBase::OnNotify(wParam, lParam, pResult);
  // Only the sender is known at this point; the larger structure is read further down, once the
  // quote grid is confirmed as the sender.
  const auto* notify = reinterpret_cast<const T_GridNotify*>(lParam);
  if (header->hwndFrom == m_GridCtrl.GetSafeHwnd()) {
    if ((int)header->code == GVN_SELCHANGING) OnQuoteGridSelChanging(notify->iRow, notify->iColumn);
    // All notifications of the quote grid end here, also those that aren't acted on.
    return TRUE;
  }
  return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

BOOL CIoViewSingleReportEx::PreTranslateMessage(MSG* pMsg)
{
  switch (pMsg->message) {
    case WM_LBUTTONDOWN:
      // A click anywhere in the page makes its main view the active one. The message is not
      // consumed, so the grid still gets the click.
      if (CWnd* mainView = GetParentTavrinView())
        if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this)) page->SetActiveMainView(mainView);
      return FALSE;
    case WM_LBUTTONDBLCLK: {
      // Double clicks on the three grids (the grids tell their owner of double clicks only in list mode).
      for (CGridCtrlSys* grid : {&m_GridCtrl, &m_GridBrokerBuy, &m_GridBrokerSell}) {
        if (pMsg->hwnd != grid->GetSafeHwnd()) continue;
        // The position is relative to the window the message is for, which was just matched with
        // this grid. The casts keep the sign of coordinates left of or above it.
        const CPoint pt((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
        const CCellID cell = grid->GetCellFromPt(pt);
        if (cell.row < 0 || cell.col < 0) return FALSE;
        if (grid == &m_GridCtrl)
          OnQuoteGridDblClick(cell.row, cell.col, pt);
        else
          OnBrokerGridDblClick(grid == &m_GridBrokerBuy, cell.row, cell.col);
        return TRUE;
      }
      return FALSE;
    }
    case WM_RBUTTONDOWN: {
      CPoint pt;
      GetCursorPos(&pt);
      ShowQuoteMenu(pt);
      // The right click is consumed, so the grid doesn't handle it as well.
      return TRUE;
    }
    // Esc is consumed only when it really closed the broker view; otherwise it goes on to whoever
    // handles it next.
    case WM_KEYDOWN: return pMsg->wParam == VK_ESCAPE && LeaveBrokerModeByKey();
    default: return FALSE;
  }
}

BOOL CIoViewSingleReportEx::LeaveBrokerModeByKey()
{
  if (!m_iBrokerMode) return FALSE;
  // Returns to the merchandise shown before and notifies the hub of it.
  if (m_pMerchXml) {
    LeaveBrokerMode(m_pMerchXml->m_iMarketId, m_pMerchXml->m_StrCode, TRUE);
    return TRUE;
  }
  // Opened from the frame without a merchandise: the first entry of the buy list.
  CGridCellBase* first = m_GridBrokerBuy.GetCell(0, 0);
  // When the list begins with a separator there is nothing to go to, and the broker view stays
  // open.
  if (!first || first->GetData() == -1) return FALSE;
  CString code = first->GetText();
  const int dash = code.Find(L'-');
  if (dash > 0) code = code.Left(dash);
  LeaveBrokerMode((int)first->GetData(), code, TRUE);
  return TRUE;
}

BOOL CIoViewSingleReportEx::OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  (void)nRepCnt;
  (void)nFlags;
  // Keys reach the page through its container too when the focus is elsewhere (the broker view hides the
  // quote grid that had it).
  return nChar == VK_ESCAPE && LeaveBrokerModeByKey();
}

// A missing frame is passed on as null. The lambda sets the check mark of the broker names item
// from the present state before the menu is shown.
void CIoViewSingleReportEx::ShowQuoteMenu(CPoint ptScreen)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  TrackQuoteMenu(frame ? frame->GetMainFrameWnd() : nullptr, ptScreen, [&](CMenu& popup) {
    CheckBrokerNamesItem(popup, m_bShowBrokerNumbers);
  });
}

void CIoViewSingleReportEx::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdSingleReportBroker) {
    // The request is repeated as long as the broker view is open; a tick that still arrives after
    // it was left just stops the timer.
    if (m_iBrokerMode)
      SendBrokerRequest();
    else
      KillTimer(KTimerIdSingleReportBroker);
    return;
  }
  if (nIDEvent == KTimerIdSingleReportDay) {
    if (!m_iBrokerMode && m_pMerchXml) {
      const BOOL over = ComputeTradeDayOver();
      // The label is rewritten only when the state has flipped, so the regular ticks don't repaint
      // the grid.
      if (over != m_bTradeDayLabel) {
        m_bTradeDayLabel = over;
        WriteTradeDayLabel();
        m_GridCtrl.Invalidate();
      }
    }
    return;
  }
  CIoViewBase::OnTimer(nIDEvent);
}

// ---- face and language ----

void CIoViewSingleReportEx::OnIoViewActive()
{
  CIoViewBase::OnIoViewActive();
  SetBarColours();
  if (m_XSBVert.GetSafeHwnd()) m_XSBVert.Invalidate();
  if (m_XSBHorz.GetSafeHwnd()) m_XSBHorz.Invalidate();
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewSingleReportEx::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  // New cells take their font from these defaults, so they are changed for all four kinds in each
  // of the three grids.
  for (CGridCtrlSys* g : {&m_GridCtrl, &m_GridBrokerBuy, &m_GridBrokerSell})
    if (g->GetSafeHwnd())
      for (BOOL fixedRow : {FALSE, TRUE})
        for (BOOL fixedCol : {FALSE, TRUE}) g->GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
  // The steps build on one another: the widths come from the new font, the row heights from the
  // widths, the title height and layout from both, and the summary is cut last to what then fits.
  SetColumnWidths(!m_bShowBrokerNumbers);
  if (m_pMerchXml && m_GridCtrl.GetSafeHwnd()) m_GridCtrl.AutoSizeRows();
  MeasureTitleHeight();
  RecalcLayout(FALSE);
  if (GetSafeHwnd()) RedrawWindow();
  UpdateSummaryText(FALSE);
  m_GridCtrl.Refresh();
}

void CIoViewSingleReportEx::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  // Colours are stored in the cells, so labels and values must be written again; a repaint alone
  // would show the old ones. As BuildLabels empties the link cells, FillAll is also what brings
  // the links back, from their first page.
  BuildLabels();
  FillAll(TRUE);
  m_GridCtrl.Refresh();
  SetBarColours();
  if (GetSafeHwnd()) Invalidate();
}

bool CIoViewSingleReportEx::OnLanguageChanged()
{
  // Label texts are looked up when they are written, so they are written again in the new
  // language, and the values, names and links after them.
  BuildLabels();
  FillAll(TRUE);
  m_GridCtrl.Refresh();
  return true;
}

// ---- element ----

BOOL CIoViewSingleReportEx::FromXml(TiXmlElement* pElement)
{
  // A foreign element changes nothing.
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  int marketId = -1;
  CString code;
  CMerch* merch = nullptr;
  // Nothing of the page has been changed by the code here at this point, so a failure leaves the
  // current merchandise in place.
  if (!ReadCommonXml(pElement, marketId, code, merch)) return FALSE;
  // The page's fonts become the face store's current ones, as the style dialog shows them.
  if (CFaceScheme* store = CFaceScheme::Instance()) store->SetCurFonts(m_aIoViewFont);
  // A missing attribute keeps the present setting. A text that is no number reads as 0, which
  // means names for this one and the start position for the two below.
  if (const char* v = pElement->Attribute("showname")) m_bShowBrokerNumbers = std::atoi(v) != 0;
  if (const char* v = pElement->Attribute("scrollx")) m_iSavedScrollX = std::atoi(v);
  if (const char* v = pElement->Attribute("scrolly")) m_iSavedScrollY = std::atoi(v);
  // Positions from copied page files are kept inside the bars' ranges (a stored position is outside input:
  // unchecked it would scroll the grid past its cells).
  auto clampTo = [](CXScrollBar& bar, int& pos) {
    // Before the window exists there is no range to check against; the value is kept as read and
    // applied in OnCreateFinished.
    if (!bar.GetSafeHwnd()) return;
    int lo = 0, hi = 0;
    bar.GetScrollRange(&lo, &hi);
    // std::clamp needs a lower bound that isn't above the upper one, which max ensures for a bar
    // with a reversed range.
    pos = std::clamp(pos, lo, std::max(lo, hi));
    bar.SetScrollPos(pos, TRUE);
  };
  clampTo(m_XSBHorz, m_iSavedScrollX);
  clampTo(m_XSBVert, m_iSavedScrollY);
  // A page file may name a merchandise this page does not show (an index, a mainland stock): the page then
  // stays empty, as it does when a group hands it one.
  if (merch && !(merch->GetInfoFlags() & CMerchInfo::KInfoFlagQuotePage)) {
    merch = nullptr;
    marketId = -1;
    code.Empty();
  }
  SetMerchXml(marketId, code, merch);
  // Done before the request below, which also renews the push registrations.
  RebuildAttendList();
  SetColumnWidths(!m_bShowBrokerNumbers);
  MeasureTitleHeight();
  RequestQuoteData(1);
  return TRUE;
}

CString CIoViewSingleReportEx::ToXml()
{
  // The live position counts once the bar exists. Before that the position read from the page is
  // written back, so saving a page that was never shown doesn't lose it.
  const int x = m_XSBHorz.GetSafeHwnd() ? m_XSBHorz.GetScrollPos() : m_iSavedScrollX;
  const int y = m_XSBVert.GetSafeHwnd() ? m_XSBVert.GetScrollPos() : m_iSavedScrollY;
  // The attribute names must stay the same as those FromXml reads. BeginXmlElement opens the
  // element, and the closing tag is written here.
  return BeginXmlElement() +
         CString::Formatted(L" showname=\"%d\" scrollx=\"%d\" scrolly=\"%d\" ", m_bShowBrokerNumbers ? 1 : 0, x, y) +
         SaveColorsToXml() + SaveFontsToXml() + L">\n</IoView>\n";
}

CString CIoViewSingleReportEx::GetDefaultXML() { return MakeDefaultXml(CIoViewManager::GetIoViewString(this)); }

/*
 * Lists the futures contracts found for a code typed into an edit box, with a small grid for their
 * spot merchandise and the total volume and open interest beside it. A search empties the group,
 * refills it from the merchandise manager, sizes the rows and then sends price and finance
 * requests. List cells are computed in the display callback and kept in a value cache, which price
 * pushes refresh and row or column resets clear; a second cache and a timer make changed figures
 * flash. The spot headings sit in a static table shared between boards. Grids must exist before
 * headings and columns are set, and a search saved in the page waits for the board's created
 * message.
 */
#include "ioview/boards/IoViewHKFuturesReport.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>

#include "common/HotKey.h"
#include "common/Language.h"
#include "common/MenuResources.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "controls/ColorGradient.h"
#include "controls/grid/GridCellNormalSys.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/report/ReportColumnValues.h"
#include "model/FinanceData.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"

IMPLEMENT_DYNCREATE(CIoViewHKFuturesReport, CIoViewBoardFrame)

namespace {

// DrawText flag sets: single line, vertically centred, no prefix, left / centred / right; word-break left and
// centred.
constexpr UINT kFormatLeft = 2084;
// DT_NOPREFIX (2048), DT_SINGLELINE (32) and DT_VCENTER (4) make 2084; DT_CENTER adds 1 and
// DT_RIGHT adds 2.
constexpr UINT kFormatCenter = 2085;
constexpr UINT kFormatRight = 2086;
// DT_WORDBREAK (16) takes the place of DT_SINGLELINE (32), hence 2084 - 16 = 2068.
constexpr UINT kFormatLeftWrap = 2068;
constexpr UINT kFormatCenterWrap = 2069;

// Key and fallback of the text that is measured for row height and font scale. The fallback has
// five characters, and GetFontScale divides the measured width by 5 to get one character's width.
constexpr const wchar_t* kRowHeightKey = L"IoViewTimeSaleStatistic_979_0";
constexpr const wchar_t* kRowHeightSample = L"行高度测试";
// Serves as both the language key and the fallback text of the volume heading for "HSI".
constexpr const wchar_t* kVolumeWithAmount = L"总成交量/额";

// The language key and fallback text of one spot heading, kept apart from s_aSpotHeadItems so that
// a heading can be looked up again after its displayed name was replaced.
struct T_SpotHeadText
{
  const wchar_t* key;
  const wchar_t* text;
};
// Indexed like s_aSpotHeadItems, so both tables must keep the same order. Entry 0 has no key
// because that column's heading stays blank, and RefreshHeaderTexts therefore starts at 1.
const T_SpotHeadText kSpotHeadTexts[KFuturesSpotColumns] = {
    {nullptr, L""},
    {L"IoViewHKFuturesReport_88_0", L"开市价"},
    {L"IoViewHKFuturesReport_89_0", L"最高"},
    {L"IoViewHKFuturesReport_90_0", L"最低"},
    {L"IoViewHKFuturesReport_91_0", L"成交价"},
    {L"IoViewHKFuturesReport_92_0", L"总成交量"},
    {L"IoViewHKFuturesReport_93_0", L"昨收价"},
    {L"IoViewHKFuturesReport_94_0", L"升跌"},
};

// The spot row's header, shared by every futures board of the process: an "HSI" search retitles the volume
// column of all of them.
T_SpotHeadItem s_aSpotHeadItems[KFuturesSpotColumns] = {
    {L"", 0, 80, kFormatCenter},         {L"开市价", 1, 80, kFormatCenter}, {L"最高", 2, 80, kFormatCenter},
    {L"最低", 3, 80, kFormatCenter},     {L"成交价", 4, 80, kFormatCenter}, {L"总成交量", 5, 95, kFormatCenter},
    {L"昨收价", 6, 80, kFormatCenter},   {L"升跌", 7, 80, kFormatCenter},
};

// The columns whose leading minus stays: 涨跌, 涨跌幅%, 振幅%, 资金流向.
bool KeepsMinusSign(int id)
{
  return id == CReportScheme::ERHRiseFall || id == CReportScheme::ERHRange || id == CReportScheme::ERHSwing ||
         id == CReportScheme::ERHCapitalFlow;
}

// The columns that flash after a change: 最新, 涨跌, 涨跌幅%, 买价, 卖价.
constexpr int kFlashColumns[] = {CReportScheme::ERHPriceNew, CReportScheme::ERHRiseFall, CReportScheme::ERHRange,
                                 CReportScheme::ERHBuyPrice, CReportScheme::ERHSellPrice};

// Zero stands for "no price" in the callers. The tolerance lets a price of 0.01 count while a
// rounding remainder such as 0.000001 does not.
bool IsNonZero(float v) { return v > 0.00001f || v < -0.00001f; }

CString SpotPriceText(float value, int decimals) { return FloatToString(value, decimals, FALSE, TRUE, FALSE); }

// Stores the number next to the text and raises bValue, the flag that the exchange rate branch of
// GetCellValue tests to see whether a figure was supplied.
void SetCellValue(T_CellValue& item, float v)
{
  item.fValue = v;
  item.bValue = TRUE;
}

}  // namespace

CIoViewHKFuturesReport::CIoViewHKFuturesReport()
    : CIoViewBoardFrame({.iFixedRows = 1, .iFixedCols = 2, .bGridLines = TRUE, .bManageBothBars = TRUE, .uMenuId = KHKFuturesMenuId})
{
  m_bNoMerchOnCreate = TRUE;
  // The created message goes to OnDeferredInit, which calls the frame's OnBoardCreated itself
  // before it restores the saved search.
  AddMessageHandler(UM_Board_Created, &CIoViewHKFuturesReport::OnDeferredInit);
  AddMessageHandler(UM_KEYBOARD_WIZARD_CHOICE, &CIoViewHKFuturesReport::OnWizardChoice);
  AddMessageHandler(UM_KEYBOARD_WIZARD_CLOSED, &CIoViewHKFuturesReport::OnWizardClosed);
  // Must be paired with UnregisterNotify in the destructor, otherwise the scheme would keep a
  // pointer to a destroyed board.
  if (CReportScheme* scheme = CReportScheme::Instance()) scheme->RegisterNotify(this);
}

CIoViewHKFuturesReport::~CIoViewHKFuturesReport()
{
  if (CReportScheme* scheme = CReportScheme::Instance()) scheme->UnregisterNotify(this);
  // Detaches the spot grid from its bars while both still exist; the members are destroyed after
  // this body has ended.
  m_GridSpot.SetScrollBars(nullptr, nullptr);
}

// ---------------------------------------------------------------- creation

int CIoViewHKFuturesReport::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  // The frame comes first because it creates the list grid, which SetupListGrid and InitSpotGrid
  // work on. A return of -1 makes the window creation fail.
  if (CIoViewBoardFrame::OnCreate(lpCreateStruct) == -1) return -1;
  // Keeps the board's own painting from drawing over the edit box, the grids and the bars.
  ModifyStyle(0, WS_CLIPCHILDREN);
  // The font has to exist before the edit box is given it below; UpdateEditFont skips the box as
  // long as it has no window.
  UpdateEditFont();
  // Created with an empty rectangle; LayoutBoard gives it its place once the sizes are known.
  m_EditInput.Create(WS_CHILD | WS_VISIBLE | ES_UPPERCASE | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, KHKFuturesEditId);
  m_EditInput.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  m_EditInput.SetFont(&m_FontEdit);
  CreateSpotGrid();
  SetupListGrid();
  SetBarColours();
  // Fills the heading names before InitSpotGrid copies them into the cells.
  RefreshHeaderTexts();
  InitSpotGrid(true);
  return 0;
}

// Builds a grid of two rows, the headings and one row of figures, whose fixed first column holds
// the row label. Names and colours follow in InitSpotGrid.
void CIoViewHKFuturesReport::CreateSpotGrid()
{
  CreateSpotGridOf(m_GridSpot, m_XSBSpotHorz, KHKFuturesSpotGridId, KHKFuturesSpotBarId);
  // No colours of its own: the face's apply. Both bars managed, a partly visible column counted as visible.
  m_GridSpot.SetDoubleBufferCellRedraw(1);
  m_GridSpot.SetTextColor(CLR_DEFAULT);
  m_GridSpot.SetGridBkColor(CLR_DEFAULT);
  m_GridSpot.SetFirstSortAscending(FALSE);
  m_GridSpot.SetScrollBarState(3);
  m_GridSpot.SetOptionH(0);
  m_GridSpot.SetColumnCount(KFuturesSpotColumns);
  m_GridSpot.SetRowCount(2);
  m_GridSpot.SetFixedColumnCount(1);
  m_GridSpot.SetFixedRowCount(1);
}

// The two flags of GetDefaultCell select fixed rows and fixed columns. Data cells stay on a single
// line and cells in fixed rows may wrap, but for row 0 OnGetDisplayInfo replaces the format with
// the centred one.
void CIoViewHKFuturesReport::SetupListGrid()
{
  // The frame made the list; the futures board's formats are its own.
  m_GridCtrl.GetDefaultCell(FALSE, FALSE)->SetFormat(kFormatLeft);
  m_GridCtrl.GetDefaultCell(FALSE, TRUE)->SetFormat(kFormatLeft);
  m_GridCtrl.GetDefaultCell(TRUE, FALSE)->SetFormat(kFormatLeftWrap);
  m_GridCtrl.GetDefaultCell(TRUE, TRUE)->SetFormat(kFormatLeftWrap);
  ApplyFontToGrids();
}

void CIoViewHKFuturesReport::ApplyFontToGrids()
{
  for (CGridCtrlNormalSys* grid : {&m_GridCtrl, &m_GridSpot}) SetDefaultCellsFont(*grid, GetIoViewFont(ESFBig));
}

// The old font is deleted first because a CFont holds one handle at a time. The edit box must then
// be given the font again, since it still refers to the deleted handle. OnPaint uses the same font
// for the label and the totals.
void CIoViewHKFuturesReport::UpdateEditFont()
{
  m_FontEdit.DeleteObject();
  m_FontEdit.CreateFontIndirect(GetIoViewFont(ESFBig));
  if (m_EditInput.GetSafeHwnd()) m_EditInput.SetFont(&m_FontEdit);
}

// Completes the start once the board exists: without a saved input the rows are just laid out
// blank, otherwise the saved search is run again.
LRESULT CIoViewHKFuturesReport::OnDeferredInit(WPARAM wParam, LPARAM lParam)
{
  OnBoardCreated(wParam, lParam);
  if (m_Group.m_StrInput.IsEmpty()) {
    ResetFuturesRows();
    return 0;
  }
  // The text must go into the box first: SearchFutures clears m_Group.m_StrInput through
  // ResetSearch and then reads the box, so the saved input would be lost without this step.
  SetInputText(m_Group.m_StrInput);
  SetVolumeHeaderLabel(KFuturesVolumeColumn, m_Group.m_StrInput.CompareNoCase(L"HSI") == 0);
  SearchFutures();
  return 0;
}

// ---------------------------------------------------------------- search

CString CIoViewHKFuturesReport::GetInputText() const { return GetEditText(m_EditInput); }

void CIoViewHKFuturesReport::SetInputText(const CString& StrText) { SetEditTextSelected(m_EditInput, StrText); }

// Runs when the input timer fires. An empty box leaves the present list alone, whereas calling
// SearchFutures directly with an empty box would clear it.
void CIoViewHKFuturesReport::ApplyInputText()
{
  const CString text = GetInputText();
  if (text.IsEmpty()) return;
  SetInputText(text);
  SetVolumeHeaderLabel(KFuturesVolumeColumn, text.CompareNoCase(L"HSI") == 0);
  SearchFutures();
}

// Rebuilds the whole group from the text in the box. With an empty box it stops after the reset,
// so the board is left blank and no last input remains for the page file.
void CIoViewHKFuturesReport::SearchFutures()
{
  ResetSearch();
  const CString text = GetInputText();
  if (text.IsEmpty()) return;
  ++m_iSearchCount;
  m_Group.m_StrInput = text;
  // Without view data nothing can be looked up; the group stays empty and the message for "not
  // found" is set below.
  if (m_pViewData) {
    T_FuturesSearch found = SearchFuturesContracts(m_pViewData->m_MerchManager, text);
    m_Group.m_pSpot = found.pSpot;
    m_Group.m_aFutures = std::move(found.aFutures);
  }
  // Either a spot or one contract is enough to count as a hit; the message appears when both are
  // absent.
  if (!m_Group.m_pSpot && m_Group.m_aFutures.empty())
    m_Group.m_StrMessage = GetLanguageText(L"IoViewHKFuturesReport_2561_0", L"没有找到商品");
  // Kept even when nothing was found, so ToXml writes the text and the next start repeats the
  // search.
  m_Group.m_StrLastInput = text;
  // Needs the filled group, because the row count and the spot row are taken from it.
  ResetFuturesRows();
  // Asks for contracts that have no price yet; the next call then requests prices for the full
  // list with the spot and renews the attended merchandise.
  RequestMissingData(false);
  RequestVisibleData();
  if (!m_RectSpotText.IsRectEmpty()) InvalidateRect(&m_RectSpotText, FALSE);
  Invalidate();
}

// Returns the board to its state before a search. The group is emptied before the grids are
// refreshed, so the rows drawn afterwards find no contract and show blanks.
void CIoViewHKFuturesReport::ResetSearch()
{
  m_Group.m_aFutures.clear();
  m_Group.m_pSpot = nullptr;
  m_Group.m_StrMessage.Empty();
  m_Group.m_StrLastInput.Empty();
  m_Group.m_StrInput.Empty();
  m_FlashCache.Clear();
  m_ValueCache.Clear();
  // Also forgets the failed spot lookups that GetSpotOfFuture stored as null, so a new search
  // tries them again.
  m_mapSpotOfFuture.clear();
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.SetRowCount(m_GridCtrl.GetFixedRowCount() + KFuturesMinDataRows);
    // Goes back to the first data cell, since a scroll position from a long list may lie beyond
    // the shorter one.
    m_GridCtrl.ScrollCellToTopLeft(m_GridCtrl.GetFixedRowCount(), m_GridCtrl.GetFixedColumnCount());
  }
  FillSpotRow(nullptr, 1);
  if (m_GridSpot.GetSafeHwnd()) m_GridSpot.RedrawRow(1);
  RedrawAll();
}

// Fits the grids to the current group without searching. The list has at least KFuturesMinDataRows
// data rows, and those beyond the contracts are filler for which ContractOfRow returns null.
void CIoViewHKFuturesReport::ResetFuturesRows()
{
  // Cached values carry colours and texts, so they must go whenever colours, language or contracts
  // change; the callers rely on this.
  m_ValueCache.Clear();
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.SetRowCount(m_GridCtrl.GetFixedRowCount() +
                           std::max((int)m_Group.m_aFutures.size(), KFuturesMinDataRows));
    m_GridCtrl.Refresh();
  }
  FillSpotRow(m_Group.m_pSpot, 1);
  if (m_GridSpot.GetSafeHwnd()) m_GridSpot.RedrawRow(1);
  // The base for the next font change: OnIoViewFontChanged compares its new sample with this one.
  m_SizeFontSample = MeasureListFontSample();
  // Zeroed so that UpdateTotalVolume and UpdateTotalHold report a change at the first non-zero
  // sum. The painted totals do not depend on these fields, as OnPaint sums them itself.
  m_Group.m_fTotalVolume = 0;
  m_Group.m_fTotalHold = 0;
}

// ---------------------------------------------------------------- requests

void CIoViewHKFuturesReport::CollectListedMerchs(CArray<CMerch*, CMerch*>& aMerchs) const
{
  aMerchs.RemoveAll();
  // Contracts go first and the spot last, so the first contract becomes the main key of the price
  // request built from this list.
  for (CMerch* merch : m_Group.m_aFutures) aMerchs.Add(merch);
  if (m_Group.m_pSpot) aMerchs.Add(m_Group.m_pSpot);
}

// Resolves a contract's spot through its spot code and remembers the answer by pointer, because
// price updates ask for it again and again.
CMerch* CIoViewHKFuturesReport::GetSpotOfFuture(CMerch* pFuture)
{
  if (!pFuture || !m_pViewData) return nullptr;
  auto it = m_mapSpotOfFuture.find(pFuture);
  if (it != m_mapSpotOfFuture.end()) return it->second;
  CMerch* spot = nullptr;
  if (!pFuture->GetSpotCode().IsEmpty()) m_pViewData->m_MerchManager.FindMerchByCode(pFuture->GetSpotCode(), spot);
  // A miss is stored as null too, so a code without a match is not looked up again until
  // ResetSearch clears the map.
  m_mapSpotOfFuture[pFuture] = spot;
  return spot;
}

bool CIoViewHKFuturesReport::IsPremiumColumnShown() const
{
  for (int i = 0; i < m_aHeadInfo.GetSize(); ++i)
    if (m_aHeadInfo[i].m_eReportHeader == CReportScheme::ERHPremiumsAndDiscounts) return true;
  return false;
}

namespace {

// Adds a merchandise to one price request: the first becomes the request's own key.
void AddToPriceRequest(CMmiReqRealtimePrice& req, bool& hasMain, const CMerch* merch)
{
  // Null merchandise is skipped, so callers may pass the result of GetSpotOfFuture unchecked. With
  // contracts A, B and C, A fills the request's own fields and B and C go into m_aMerchMore.
  if (!merch) return;
  if (!hasMain) {
    req.m_iMarketId = merch->m_iMarketId;
    req.m_StrCode = merch->m_StrCode;
    hasMain = true;
  } else {
    req.m_aMerchMore.Add(CMerchKey(merch->m_iMarketId, merch->m_StrCode));
  }
}

// A finance time of 0 is taken as "no finance data received yet".
bool LacksFinance(const CMerch* merch) { return merch->m_TimeFinanceData.GetTime() == 0; }

}  // namespace

// Covers the whole list and the spot, not just the rows in view. It replaces the attended
// merchandise, gathers the prices into one request and sends a finance request for those that lack
// the data.
void CIoViewHKFuturesReport::RequestVisibleData()
{
  CArray<CMerch*, CMerch*> merchs;
  CollectListedMerchs(merchs);
  ClearAttendMerchs();
  const bool premium = IsPremiumColumnShown();
  CMmiReqRealtimePrice prices;
  bool hasMain = false;
  for (int i = 0; i < merchs.GetSize(); ++i) {
    CMerch* merch = merchs[i];
    AddAttendMerch(CSmartAttendMerch(merch, 8, 0));
    AddToPriceRequest(prices, hasMain, merch);
    // The premium column needs the price of each contract's own spot, which may differ from the
    // spot in the grid above.
    if (premium) AddToPriceRequest(prices, hasMain, GetSpotOfFuture(merch));
    // A public file request names a single merchandise, so these go out one by one while the
    // prices are batched.
    if (LacksFinance(merch)) {
      CMmiReqPublicFile finance;
      finance.m_iMarketId = merch->m_iMarketId;
      finance.m_StrCode = merch->m_StrCode;
      finance.m_eFileType = EPFTFinance;
      DoRequestViewData(finance);
    }
  }
  if (!hasMain) return;
  DoRequestViewData(prices);
  // Has to follow the loop, which has just refilled the attended merchandise.
  if (m_pViewData) m_pViewData->RebuildPushRegistrations();
}

// Asks for contracts without a price or finance data, or for all of them when bAll is set. The
// spot of the upper grid is left to RequestVisibleData.
void CIoViewHKFuturesReport::RequestMissingData(bool bAll)
{
  const bool premium = IsPremiumColumnShown();
  CMmiReqRealtimePrice prices;
  bool hasMain = false;
  for (CMerch* merch : m_Group.m_aFutures) {
    if (bAll || !merch->m_pRealtimePrice) AddToPriceRequest(prices, hasMain, merch);
    if (premium) {
      CMerch* spot = GetSpotOfFuture(merch);
      if (spot && (bAll || !spot->m_pRealtimePrice)) AddToPriceRequest(prices, hasMain, spot);
    }
    if (bAll || LacksFinance(merch)) {
      CMmiReqPublicFile finance;
      finance.m_iMarketId = merch->m_iMarketId;
      finance.m_StrCode = merch->m_StrCode;
      finance.m_eFileType = EPFTFinance;
      DoRequestViewData(finance);
    }
  }
  if (hasMain) DoRequestViewData(prices);
}

bool CIoViewHKFuturesReport::IsAttendData(CMerch* pMerch, int iKinds)
{
  // The kinds are compared as whole values, not as bits: 8 and 1 are answered here for listed
  // merchandise, while a 9 would go on to the frame.
  if ((iKinds == 8 || iKinds == 1) && pMerch) {
    if (pMerch == m_Group.m_pSpot) return true;
    if (std::find(m_Group.m_aFutures.begin(), m_Group.m_aFutures.end(), pMerch) != m_Group.m_aFutures.end()) return true;
  }
  return CIoViewBoardFrame::IsAttendData(pMerch, iKinds);
}

// ---------------------------------------------------------------- columns

void CIoViewHKFuturesReport::LoadColumnHeads(CArray<T_HeadInfo, const T_HeadInfo&>& aHeads, int& iFixCols)
{
  // Cleared first, so without a scheme the caller gets no columns and no fixed columns instead of
  // old ones.
  aHeads.RemoveAll();
  iFixCols = 0;
  if (CReportScheme* scheme = CReportScheme::Instance()) scheme->GetHeadInfo(m_iReportType, aHeads, iFixCols);
}

// Takes over the scheme's columns. Before the grid has a window just the column data is renewed,
// and InitSpotGrid sets up the grid later.
void CIoViewHKFuturesReport::ReloadColumns()
{
  int fixCols = 0;
  LoadColumnHeads(m_aHeadInfo, fixCols);
  // Keeps the frame's options in step with the grid's fixed columns.
  m_Options.iFixedCols = fixCols;
  m_ValueCache.Clear();
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.SetFixedColumnCount(fixCols);
  // Must come before ApplyListColumnWidths, which does nothing while the grid's column count
  // differs from the number of heads.
  m_GridCtrl.SetColumnCount(m_aHeadInfo.GetSize());
  ApplyListColumnWidths(1.0f);
  m_GridCtrl.Refresh();
}

void CIoViewHKFuturesReport::SaveColumnWidths()
{
  if (m_GridCtrl.GetSafeHwnd() && m_GridCtrl.GetColumnCount() > 0) SaveSchemeColumnWidths(m_iReportType);
}

// Notices about other report types are ignored, as they do not touch this board's columns.
void CIoViewHKFuturesReport::OnSchemeChanged(int iReportType, const CString&)
{
  if (iReportType == m_iReportType) ReloadColumns();
}

void CIoViewHKFuturesReport::OnVDataGridHeaderChanged(int iReportType)
{
  if (iReportType == m_iReportType) ReloadColumns();
}

// ---------------------------------------------------------------- spot row

const T_SpotHeadItem& CIoViewHKFuturesReport::GetSpotHeadItem(int i) { return s_aSpotHeadItems[i]; }

// Changes the shared table, not the cells, so SetSpotHeaderCell must run afterwards to show the
// names. The volume title is reset as well; at creation OnDeferredInit puts the "HSI" title on
// later.
void CIoViewHKFuturesReport::RefreshHeaderTexts()
{
  for (int i = 1; i < KFuturesSpotColumns; ++i)
    s_aSpotHeadItems[i].m_StrName = GetLanguageText(kSpotHeadTexts[i].key, kSpotHeadTexts[i].text);
}

void CIoViewHKFuturesReport::SetSpotHeaderCell(int iColumn)
{
  const T_SpotHeadItem& item = s_aSpotHeadItems[iColumn];
  m_GridSpot.SetColumnWidth(iColumn, item.m_iWidth);
  m_GridSpot.SetItemBkColour(0, iColumn, GetIoViewColor(ESCBackground));
  m_GridSpot.SetItemFgColour(0, iColumn, GetIoViewColor(ESCText));
  m_GridSpot.SetItemText(0, iColumn, item.m_StrName);
  // The index stored here tells FillSpotRow which figure belongs under the heading.
  m_GridSpot.SetItemData(0, iColumn, item.m_iIndex);
  m_GridSpot.SetItemFormat(0, iColumn, item.m_iFormat);
  if (auto* cell = dynamic_cast<CGridCellSymbol*>(m_GridSpot.GetCell(0, iColumn))) cell->SetFixedTextClr(TRUE);
}

// With bResize, as at creation, it sets up both grids in full and starts the flash timer. Without
// it, after a colour or language change or a forced request, it renews the spot headings and row
// label and leaves the columns and rows of the list as they are.
void CIoViewHKFuturesReport::InitSpotGrid(bool bResize)
{
  if (!m_GridSpot.GetSafeHwnd() || !m_GridCtrl.GetSafeHwnd()) return;
  if (bResize) {
    m_GridSpot.SetColumnCount(KFuturesSpotColumns);
    m_GridSpot.SetRowCount(2);
  }
  for (int i = 0; i < KFuturesSpotColumns; ++i) SetSpotHeaderCell(i);
  m_GridSpot.SetItemBkColour(1, 0, GetIoViewColor(ESCBackground));
  m_GridSpot.SetItemFgColour(1, 0, GetIoViewColor(ESCText));
  m_GridSpot.SetItemText(1, 0, GetLanguageText(L"IoViewHKFuturesReport_979_0", L"现货"));
  if (auto* cell = dynamic_cast<CGridCellSymbol*>(m_GridSpot.GetCell(1, 0))) cell->SetFixedTextClr(TRUE);
  m_GridSpot.Refresh();
  if (bResize) {
    int fixCols = 0;
    LoadColumnHeads(m_aHeadInfo, fixCols);
    m_Options.iFixedCols = fixCols;
    m_GridCtrl.SetFixedColumnCount(fixCols);
    m_GridCtrl.SetFixedRowCount(1);
    m_GridCtrl.ClearNonFixedRows();
    // Both bars go back to the start because the list's rows and columns are being set up anew.
    m_XSBVert.SetScrollPos(0, TRUE);
    m_XSBHorz.SetScrollPos(0, TRUE);
    m_GridCtrl.SetColumnCount(m_aHeadInfo.GetSize());
    // The flash columns are registered before the timer starts that drives their ticks in OnTimer.
    for (int id : kFlashColumns) m_FlashCache.SetFlashColumn(id, KFuturesFlashTicks);
    SetTimer(KTimerIdFuturesFlash, KTimerPeriodFuturesFlash);
    ApplyListColumnWidths(1.0f);
    m_GridCtrl.AutoSizeRows();
  }
  m_GridSpot.Refresh();
  m_GridCtrl.Refresh();
}

// Titles a column in the shared table and then in this board's cell. The table is changed even
// when the grid is not ready, so a later InitSpotGrid picks up the name.
void CIoViewHKFuturesReport::SetVolumeHeaderLabel(int iColumn, bool bHSI)
{
  if (iColumn < 0 || iColumn >= KFuturesSpotColumns) return;
  s_aSpotHeadItems[iColumn].m_StrName =
      bHSI ? GetLanguageText(kVolumeWithAmount, kVolumeWithAmount)
           : GetLanguageText(kSpotHeadTexts[iColumn].key, kSpotHeadTexts[iColumn].text);
  if (!m_GridSpot.GetSafeHwnd() || m_GridSpot.GetColumnCount() != KFuturesSpotColumns) return;
  SetSpotHeaderCell(iColumn);
  m_GridSpot.RedrawCell(0, iColumn);
}

void CIoViewHKFuturesReport::FillSpotRow(CMerch* pSpot, int iRow)
{
  // Rejects the heading row and rows outside the grid. This lets ResetSearch call it without
  // checking that the grid has a window.
  if (!m_GridSpot.GetSafeHwnd() || iRow < m_GridSpot.GetFixedRowCount() || iRow >= m_GridSpot.GetRowCount()) return;
  const int columns = m_GridSpot.GetColumnCount();
  if (!pSpot) {
    // Starts at 1 so that the row label in column 0 survives.
    for (int j = 1; j < columns; ++j) m_GridSpot.SetItemText(iRow, j, L"");
    return;
  }
  // Without a price record a default one takes its place, so the figures below need no null
  // checks.
  const CRealtimePrice none;
  const CRealtimePrice p = pSpot->m_pRealtimePrice ? *pSpot->m_pRealtimePrice : none;
  const int decimals = pSpot->m_iSaveDec;
  for (int j = 0; j < columns; ++j) {
    const int index = (int)m_GridSpot.GetItemData(0, j);
    CString text;
    switch (index) {
      // Inside the switch, "continue" goes on with the next column, which skips SetItemText and
      // leaves the label untouched.
      case 0: continue;  // "现货"
      case 1: text = SpotPriceText(p.m_fPriceOpen, decimals); break;
      case 2: text = SpotPriceText(p.m_fPriceHigh, decimals); break;
      case 3: text = SpotPriceText(p.m_fPriceLow, decimals); break;
      case 4: text = SpotPriceText(p.m_fPriceNew, decimals); break;
      case 5: text = FloatToShortString(p.m_fVolumeTotal, 0, TRUE, FALSE); break;
      case 6: text = SpotPriceText(p.m_fPricePrevClose, decimals); break;
      case 7:
        // Both prices must be present. With 20100 now and 20000 before, the change is 100; with no
        // previous close the cell stays empty instead of showing 20100 as a rise.
        if (IsNonZero(p.m_fPriceNew) && IsNonZero(p.m_fPricePrevClose))
          text = L" " + FloatToSignedString(p.m_fPriceNew - p.m_fPricePrevClose, 0, decimals, FALSE, FALSE, FALSE, FALSE);
        break;
      default: break;
    }
    m_GridSpot.SetItemText(iRow, j, text);
    m_GridSpot.SetItemFgColour(iRow, j, GetIoViewColor(ESCText));
    if (index == 7) m_GridSpot.RedrawCell(iRow, j);
  }
  m_GridSpot.SetGridBkColor(GetIoViewColor(ESCBackground));
}

// ---------------------------------------------------------------- cells

void CIoViewHKFuturesReport::GetCellValue(CMerch* pFuture, int iColumnId, T_CellValue& value)
{
  // Starts from a blank value, so nothing from an earlier cell remains and a null contract gives
  // an empty cell.
  value = T_CellValue();
  if (!pFuture) return;
  const CRealtimePrice none;
  const CRealtimePrice& p = pFuture->m_pRealtimePrice ? *pFuture->m_pRealtimePrice : none;
  const int decimals = pFuture->m_iSaveDec;
  auto shortForm = [&](float v) {
    value.strText = FloatToShortString(v, 0, TRUE, FALSE);
    value.crFgClr = GetIoViewColor(ESCText);
    value.nFormat = kReportFormatRight;
    SetCellValue(value, v);
  };
  // The board's own column set has 持仓量 and 仓差: whole contracts in the volume colour, as the quote report
  // shows them for futures (the warrants' value function has no content for them).
  auto contracts = [&](float v) {
    value.strText = FloatToString(v, 0, FALSE, TRUE, FALSE);
    value.crFgClr = GetIoViewColor(ESCVolumn2);
    value.nFormat = kReportFormatRight;
    SetCellValue(value, v);
  };
  switch (iColumnId) {
    case CReportScheme::ERHHold: contracts(p.m_fHold); break;
    // Holdings of 1200 now and 1000 before give 200; a fall gives a negative number.
    case CReportScheme::ERHDifferenceHold: contracts(p.m_fHold - p.m_fHoldPrev); break;
    case CReportScheme::ERHGrossOI: shortForm(p.m_fHold); break;
    case CReportScheme::ERHNetOI: shortForm(p.m_fHoldCur); break;
    case CReportScheme::ERHPremiumsAndDiscounts: {
      const CMerch* spot = GetSpotOfFuture(pFuture);
      // A missing spot or a spot without a price counts as 0, which the next line treats as "no
      // premium". A future at 20150 over a spot at 20100 gives 50, whereas without the spot price
      // the result is 0 and not 20150.
      const float spotNew = spot && spot->m_pRealtimePrice ? spot->m_pRealtimePrice->m_fPriceNew : 0.0f;
      const float diff = IsNonZero(p.m_fPriceNew) && IsNonZero(spotNew) ? p.m_fPriceNew - spotNew : 0.0f;
      // "+" before a premium, the number's own "-" before a discount, " -" for none.
      value.strText = FloatToSignedString(diff, 0, decimals, FALSE, TRUE, FALSE, TRUE);
      value.nFormat = kReportFormatRight;
      SetCellValue(value, diff);
      break;
    }
    case CReportScheme::ERHPremium:
    case CReportScheme::ERHLeverRate:
    case CReportScheme::ERHVolWildGoodsM: {
      // Without finance data the figure is 0 instead of a read through a null pointer.
      const float* fig = pFuture->m_pFinanceData ? pFuture->m_pFinanceData->m_afFigures : nullptr;
      const float v = !fig ? 0.0f
                      : iColumnId == CReportScheme::ERHPremium   ? fig[EFFPremium]
                      : iColumnId == CReportScheme::ERHLeverRate ? fig[EFFLeverage]
                                                                 : fig[EFFStreetVolume];
      value.strText = iColumnId == CReportScheme::ERHVolWildGoodsM ? FloatToShortString(v, 2, TRUE, FALSE)
                                                                  : FloatToString(v, 2, TRUE, TRUE, FALSE);
      value.nFormat = kReportFormatRight;
      SetCellValue(value, v);
      break;
    }
    case CReportScheme::ERHExchangeRate: {
      T_ReportValueContext context;
      context.pFace = this;
      GetReportCellValue(pFuture, iColumnId, context, value);
      // When the report function supplies no number, 0 is stored so that the cell still counts as
      // having a value.
      if (!value.bValue) SetCellValue(value, 0);
      break;
    }
    // Warrant and option figures a futures contract has not.
    case 42:
    case 43:
    case 46:
    case 47:
    case 62:
    case 63:
    // These cells get an alignment but neither text nor number, so they stay blank.
    case 111: value.nFormat = kReportFormatRight; break;
    default: {
      T_ReportValueContext context;
      context.pFace = this;
      GetReportCellValue(pFuture, iColumnId, context, value);
      break;
    }
  }
  // Gives a lone dash the leading space that the premium column uses for its empty value.
  if (value.strText == L"-") value.strText = L" -";
}

// Turns a grid row into a contract. With one fixed row, row 1 is the first contract; the heading
// row and the filler rows below the last contract give null.
CMerch* CIoViewHKFuturesReport::ContractOfRow(int iRow) const
{
  const int k = iRow - m_GridCtrl.GetFixedRowCount();
  return k >= 0 && k < (int)m_Group.m_aFutures.size() ? m_Group.m_aFutures[(size_t)k] : nullptr;
}

CMerch* CIoViewHKFuturesReport::GetRowMerch(int iRow) { return m_GridCtrl.GetSafeHwnd() ? ContractOfRow(iRow) : nullptr; }

void CIoViewHKFuturesReport::OnGetDisplayInfo(T_GridItem& item)
{
  // The column set can change apart from the grid, so a column beyond the heads is left unfilled.
  if (m_aHeadInfo.GetSize() == 0 || item.col < 0 || item.col >= m_aHeadInfo.GetSize()) return;
  auto* shared = dynamic_cast<CGridCellNormalSys*>(m_GridCtrl.GetSharedCell());
  if (!shared) return;
  // The same cell object serves one cell after another, so the flag that a flashing cell set must
  // be taken back before the next is drawn.
  shared->SetFixedTextClr(FALSE);
  const T_HeadInfo& column = m_aHeadInfo[item.col];
  const int id = column.m_eReportHeader;
  if (item.row == 0) {
    item.nFormat = kFormatCenter;
    item.crFgClr = GetIoViewColor(ESCText);
    item.crBkClr = GetIoViewColor(ESCGridFixedBk);
    item.lParam = id;
    item.strText = GetLanguageText(column.m_StrHeadName, column.m_StrHeadName);
    return;
  }
  CMerch* contract = ContractOfRow(item.row);
  if (contract) {
    item.lParam = (LPARAM)contract;
    T_CellValue value;
    // The value is computed on the first request and then read from the cache until a reset, an
    // erase or a price update changes it.
    if (const T_CellValue* cached = m_ValueCache.Find(contract, id)) {
      value = *cached;
    } else {
      GetCellValue(contract, id, value);
      m_ValueCache.Update(contract, id, value);
    }
    CopyCellToItem(value, item);
  }
  ShadeEvenRow(item);
  if (KeepsMinusSign(id)) shared->SetSignFlags(4);
  if (!contract) {
    // Filler rows get a blank text after the shading, so the striped background runs on below the
    // last contract.
    item.strText = L" ";
    return;
  }
  // Comes last, because the flash colour must replace the one copied from the value. The row is
  // handed over as well, since OnFlashTick later redraws through the row stored in the flash cell.
  if (m_FlashCache.Update(contract, id, item.strText, item.row)) {
    item.crFgClr = GetIoViewColor(ESCRealtimeUpdates);
    shared->SetFixedTextClr(TRUE);
  }
}

// Called from the flash cache's tick, with the board passed as pUser. It translates the column id
// into its present position; if the column is no longer shown, nothing is redrawn.
void CIoViewHKFuturesReport::OnFlashTick(CMerch* pMerch, const T_FlashCell& cell, void* pUser)
{
  auto* self = static_cast<CIoViewHKFuturesReport*>(pUser);
  if (!pMerch || !self) return;
  for (int col = 0; col < self->m_aHeadInfo.GetSize(); ++col)
    if (self->m_aHeadInfo[col].m_eReportHeader == cell.iColumnId) {
      self->m_GridCtrl.QueueRedrawCell(cell.iRow, col);
      return;
    }
}

// ---------------------------------------------------------------- updates

bool CIoViewHKFuturesReport::UpdateTotalVolume()
{
  // Sums afresh and returns whether the total moved, so the caller can leave the totals area alone
  // when it did not.
  const float sum = GetTotalVolume();
  if (sum == m_Group.m_fTotalVolume) return false;
  m_Group.m_fTotalVolume = sum;
  return true;
}

bool CIoViewHKFuturesReport::UpdateTotalHold()
{
  const float sum = GetTotalHold();
  if (sum == m_Group.m_fTotalHold) return false;
  m_Group.m_fTotalHold = sum;
  return true;
}

void CIoViewHKFuturesReport::OnVDataRealtimePriceDetailUpdate(CMerch* pMerch, const CRealtimePrice* pDetail)
{
  // A detail without a record behaves like the plain notice; with one its mask decides about the totals.
  OnPriceChanged(pMerch, pDetail);
}

// Handles a price push for the spot, for a listed contract, or for another merchandise that is the
// spot of listed contracts.
void CIoViewHKFuturesReport::OnPriceChanged(CMerch* pMerch, const CRealtimePrice* pDetail)
{
  if (!pMerch || !m_GridCtrl.GetSafeHwnd()) return;
  const bool premium = IsPremiumColumnShown();
  if (pMerch == m_Group.m_pSpot) {
    FillSpotRow(pMerch, 1);
    m_GridSpot.RedrawRow(1);
    // The spot's price reaches the list through the premium column, so without that column the
    // work is done.
    if (!premium) return;
  }
  const CCellRange visible = m_GridCtrl.GetVisibleCellRange(nullptr, FALSE, TRUE);
  if (!visible.IsValid()) return;
  const int fixedCols = m_GridCtrl.GetFixedColumnCount();
  bool own = false;
  for (int row = visible.GetMinRow(); row <= visible.GetMaxRow(); ++row) {
    int position = row;
    CMerch* contract = ContractOfRow(row);
    (void)position;
    if (!contract) continue;
    const bool self = contract == pMerch;
    // A row may depend on the pushed merchandise through its spot alone; in that case just its
    // premium cell is recalculated.
    const bool viaSpot = !self && premium && GetSpotOfFuture(contract) == pMerch;
    if (!self && !viaSpot) continue;
    for (int col = 0; col < m_aHeadInfo.GetSize(); ++col) {
      const int id = m_aHeadInfo[col].m_eReportHeader;
      if (id == 0) continue;
      if (viaSpot && id != CReportScheme::ERHPremiumsAndDiscounts) continue;
      // Fixed columns stay in view while the rest scroll, so they count as visible whatever the
      // scroll range says.
      if (col < fixedCols || (col >= visible.GetMinCol() && col <= visible.GetMaxCol())) {
        T_CellValue value;
        GetCellValue(contract, id, value);
        // A redraw is queued only if the cache reports a change, which spares cells whose value
        // stayed the same.
        if (m_ValueCache.Update(contract, id, value)) m_GridCtrl.QueueRedrawCell(row, col);
      } else {
        // Columns out of view are not computed now; dropping the entry makes OnGetDisplayInfo
        // compute it when the column scrolls into view.
        m_ValueCache.Erase(contract, id);
      }
    }
    // Names, times and volumes are wider than the scheme's widths: the row's texts keep them whole, since a volume
    // or price cut at its first digits reads as another figure.
    GrowColumnsToRow(row);
    // The search ends at the contract's own row. After a match through the spot it goes on,
    // because several contracts can share one spot.
    if (self) {
      own = true;
      break;
    }
  }
  if (!own) {
    // A contract scrolled out of view still moves the totals.
    own = std::find(m_Group.m_aFutures.begin(), m_Group.m_aFutures.end(), pMerch) != m_Group.m_aFutures.end();
  }
  // The detail record decides whether volume or holdings could have moved, so other pushes skip
  // the summing.
  if (!own || !PriceMaskTouchesTotals(pDetail)) return;
  // Both updates are stored before the test. Written directly into the "||", the second would be
  // skipped whenever the volume changed, leaving the stored hold total behind.
  const bool volume = UpdateTotalVolume();
  const bool hold = UpdateTotalHold();
  if ((volume || hold) && !m_RectTotals.IsRectEmpty()) InvalidateRect(&m_RectTotals, FALSE);
}

void CIoViewHKFuturesReport::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind)
{
  if (iFileKind != 1 || !pMerch || !m_GridCtrl.GetSafeHwnd()) return;
  const CCellRange visible = m_GridCtrl.GetVisibleCellRange(nullptr, FALSE, TRUE);
  for (int row = visible.GetMinRow(); visible.IsValid() && row <= visible.GetMaxRow(); ++row)
    if (ContractOfRow(row) == pMerch) {
      // The new file can affect any column of the contract, so its cached cells are dropped and
      // the queued redraw computes them again.
      for (int col = 0; col < m_aHeadInfo.GetSize(); ++col) m_ValueCache.Erase(pMerch, m_aHeadInfo[col].m_eReportHeader);
      m_GridCtrl.QueueRedrawRow(row);
      return;
    }
}

// ---------------------------------------------------------------- layout and painting

CSize CIoViewHKFuturesReport::MeasureFont(int iFont, const CString& StrText)
{
  // Gives a zero size without a window; LayoutBoard allows for a height of 0 when it divides.
  if (!GetSafeHwnd()) return CSize(0, 0);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(iFont));
  const CSize size = dc.GetTextExtent(StrText);
  // The old font must be selected back before the DC goes, as a font still selected into a DC
  // cannot be deleted properly.
  dc.SelectObject(old);
  return size;
}

CSize CIoViewHKFuturesReport::MeasureListFontSample()
{
  if (!m_GridCtrl.GetSafeHwnd()) return CSize(0, 0);
  return m_GridCtrl.GetFontSampleExtent(GetIoViewFont(ESFBig), FALSE);
}

// Compares the current font with a base of 16 by 18 pixels per character. A sample 100 wide and 27
// high gives 100 / 5 = 20 and so sx = 1.25, with sy = 27 / 18 = 1.5. Without a window both stay 1.
void CIoViewHKFuturesReport::GetFontScale(float& sx, float& sy)
{
  sx = sy = 1.0f;
  if (!GetSafeHwnd()) return;
  const CSize size = MeasureFont(ESFBig, GetLanguageText(kRowHeightKey, kRowHeightSample));
  sx = (float)(size.cx / 5) / 16.0f;
  sy = (float)size.cy / 18.0f;
}

// Scales from the table's base widths, not from the current ones, so repeated font changes do not
// add up: 80 at 1.25 gives 100 each time.
void CIoViewHKFuturesReport::ApplySpotColumnWidths(float fScale)
{
  if (m_GridSpot.GetColumnCount() != KFuturesSpotColumns) return;
  for (int i = 0; i < KFuturesSpotColumns; ++i) m_GridSpot.SetColumnWidth(i, (int)((float)s_aSpotHeadItems[i].m_iWidth * fScale));
}

void CIoViewHKFuturesReport::ApplyListColumnWidths(float fScale)
{
  // Heads and grid columns can differ for a moment while columns are reloaded; widths are then
  // left alone, as an index might not exist in the grid.
  if (m_GridCtrl.GetColumnCount() != m_aHeadInfo.GetSize()) return;
  for (int i = 0; i < m_aHeadInfo.GetSize(); ++i) m_GridCtrl.SetColumnWidth(i, (int)((float)m_aHeadInfo[i].m_iHeadWidth * fScale));
}

void CIoViewHKFuturesReport::OnSize(UINT nType, int cx, int cy)
{
  // Calls CIoViewBase directly instead of the frame's handler, because LayoutBoard places the list
  // and bars itself.
  CIoViewBase::OnSize(nType, cx, cy);
  LayoutBoard();
}

void CIoViewHKFuturesReport::LayoutBoard()
{
  // Sizes can arrive during creation, before both grids have windows.
  if (!GetSafeHwnd() || !m_GridCtrl.GetSafeHwnd() || !m_GridSpot.GetSafeHwnd()) return;
  m_RectLabel.SetRectEmpty();
  m_RectSpotText.SetRectEmpty();
  m_RectTotals.SetRectEmpty();
  const int h = MeasureFont(ESFBig, GetLanguageText(kRowHeightKey, kRowHeightSample)).cy;
  float sx = 1, sy = 1;
  GetFontScale(sx, sy);
  auto X = [sx](int a) { return (int)((float)a * sx); };
  auto Y = [sy](int a) { return (int)((float)a * sy); };
  CRect c;
  GetClientRect(&c);

  const int top = 15;
  m_RectLabel = CRect(c.left, top, X(48), top + Y(22));
  const CRect edit(m_RectLabel.right + 5, top, m_RectLabel.right + 5 + X(86), top + Y(22));
  m_EditInput.MoveWindow(edit, TRUE);
  // The spot text lies one scaled line below the edit box and is X(17) wider. Setting it here also
  // undoes the left edge that OnPaint moves for a longer text.
  m_RectSpotText = CRect(edit.left, edit.top, edit.right + X(17), edit.bottom);
  m_RectSpotText.OffsetRect(0, Y(22) + 2);

  CRect spot(edit.right + 24, top, c.right, Y(65) - 5);
  if (spot.Width() > X(655)) spot.right = spot.left + X(655);
  // The grid is placed twice: first at a provisional height so that its rows can be sized, then at
  // the height those rows need.
  m_GridSpot.MoveWindow(spot, TRUE);
  m_GridSpot.AutoSizeRows();
  // With two rows of 22, v becomes 25 + 44 = 69. The grid then ends at 64, which is 49 below its
  // top at 15, and the list starts 69 below the top of the client area.
  int v = 25;
  for (int row = 0; row < m_GridSpot.GetRowCount(); ++row) v += m_GridSpot.GetRowHeight(row);
  spot.bottom = v - 5;
  m_GridSpot.MoveWindow(spot, TRUE);

  m_RectTotals = CRect(spot.right + 90, spot.top, c.right, spot.bottom);
  // In a narrow window no room is left on the right; the empty rectangle makes OnPaint and the
  // price updates skip the totals.
  if (m_RectTotals.Width() < 1) m_RectTotals.SetRectEmpty();

  CRect list = c;
  // Limits the top to the client area, so a very low window gives an empty list and not a negative
  // height.
  list.top = std::min(c.bottom, c.top + v);
  const int old = m_iPageRows;
  // Counts one row extra for a partly visible line: a height of 400 with h = 18 gives 22 + 1 = 23.
  // If the text could not be measured, one row is assumed.
  m_iPageRows = std::max(0, h > 0 ? (int)list.Height() / h + 1 : 1);
  m_iVisibleRowCount = m_iPageRows;

  const int b = Y(18);
  // Leaves a strip of b on the right and at the bottom for the bars; the horizontal bar runs
  // through the corner and the vertical one stops above it.
  m_GridCtrl.MoveWindow(CRect(list.left, list.top, list.right - b, list.bottom - b), TRUE);
  m_XSBHorz.MoveBar(CRect(list.left, list.bottom - b, list.right, list.bottom), TRUE);
  m_XSBVert.MoveBar(CRect(list.right - b, list.top, list.right, list.bottom - b), TRUE);
  // Data is asked for when the page has grown; a smaller or equal page sends nothing.
  if (m_iPageRows > old) RequestVisibleData();
}

void CIoViewHKFuturesReport::RedrawAll()
{
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
  if (m_GridSpot.GetSafeHwnd()) m_GridSpot.Refresh();
  for (CWnd* w : {(CWnd*)&m_EditInput, (CWnd*)&m_XSBVert, (CWnd*)&m_XSBHorz})
    if (w->GetSafeHwnd()) w->Invalidate();
  if (GetSafeHwnd()) Invalidate();
}

CString CIoViewHKFuturesReport::GetSpotText(bool& bAppended) const
{
  return BuildFuturesSpotText(m_Group.m_StrMessage, m_Group.m_pSpot, m_Group.m_aFutures, bAppended);
}

void CIoViewHKFuturesReport::OnPaint(CDC* pDC)
{
  PaintThroughMemoryDC(pDC, &m_FontEdit, [&](CDC& memory) {
    if (!m_RectLabel.IsRectEmpty()) {
      CRect r = m_RectLabel;
      memory.DrawText(GetLanguageText(L"IoViewHKFuturesReport_311_0", L"期货"), -1, &r, kFormatRight);
    }
    if (!m_RectSpotText.IsRectEmpty()) {
      // The spot text uses the normal font, so the edit font must be selected again afterwards for
      // the totals.
      memory.SelectObject(GetIoViewFontObject(ESFNormal));
      bool appended = false;
      const CString text = GetSpotText(appended);
      // A longer text starts under the label (until the next layout).
      if (appended) m_RectSpotText.left = 4;
      CRect r = m_RectSpotText;
      memory.DrawText(text, -1, &r, kFormatCenter);
      memory.SelectObject(&m_FontEdit);
    }
    if (m_RectTotals.Height() > 0 && m_RectTotals.Width() > 0) {
      const CRect& t = m_RectTotals;
      // Volume goes into the upper half of the rectangle and open holdings into the lower half.
      const int middle = t.top + t.Height() / 2;
      const CString volume = GetLanguageText(L"IoViewHKFuturesReport_331_0", L"总成交量") + L": " +
                             FloatToShortString(GetTotalVolume(), 0, TRUE, FALSE);
      const CString hold = GetLanguageText(L"IoViewHKFuturesReport_332_0", L"总未平仓") + L": " +
                           FloatToShortString(GetTotalHold(), 0, TRUE, FALSE);
      CRect upper(t.left, t.top, t.right, middle), lower(t.left, middle, t.right, t.bottom);
      memory.DrawText(volume, -1, &upper, kFormatLeft);
      memory.DrawText(hold, -1, &lower, kFormatLeft);
    }
  });
}

// ---------------------------------------------------------------- timers and keys

void CIoViewHKFuturesReport::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdFuturesInput) {
    // A window timer repeats until it is killed, so it is stopped first to make one key press lead
    // to one search.
    KillTimer(KTimerIdFuturesInput);
    ApplyInputText();
    return;
  }
  if (nIDEvent == KTimerIdFuturesFlash) {
    m_FlashCache.Tick(&CIoViewHKFuturesReport::OnFlashTick, this);
    return;
  }
  CIoViewBoardFrame::OnTimer(nIDEvent);
}

BOOL CIoViewHKFuturesReport::PreTranslateMessage(MSG* pMsg)
{
  // Limited to keys typed in the code box. Return just starts the timer and passes on to the
  // frame, whereas F7 is consumed.
  if (pMsg->message == WM_KEYDOWN && m_EditInput.GetSafeHwnd() && pMsg->hwnd == m_EditInput.GetSafeHwnd()) {
    if (pMsg->wParam == VK_RETURN) {
      // Two presses within 50 ms end in one search: each restarts the timer.
      SetTimer(KTimerIdFuturesInput, KTimerPeriodFuturesInput);
    } else if (pMsg->wParam == VK_F7) {
      if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->ToggleMaximizeView(nullptr);
      return TRUE;
    }
  }
  return CIoViewBoardFrame::PreTranslateMessage(pMsg);
}

BOOL CIoViewHKFuturesReport::OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  // While the code box has the focus, key strokes belong to its text and are not offered to the
  // board's own key handling.
  if (m_EditInput.GetSafeHwnd() && CWnd::GetFocus() == &m_EditInput) return FALSE;
  return CIoViewBoardFrame::OnTestKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT CIoViewHKFuturesReport::OnWizardChoice(WPARAM wParam, LPARAM)
{
  // The final receiver of the wizard's record: it goes when this handler returns, whatever the path.
  std::unique_ptr<CHotKey> key(reinterpret_cast<CHotKey*>(wParam));
  // Done before the checks below, so the wizard is told to close even when the choice cannot be
  // used.
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (IKeyboardWizard* wizard = frame->GetKeyboardWizard()) wizard->SetClosing(TRUE);
  if (!key || !m_pViewData) return 0;
  CMerch* merch = nullptr;
  if (!m_pViewData->m_MerchManager.FindMerch(key->m_StrParam1, key->m_iParam1, merch) || !merch) return 0;
  const CString text = merch->GetFuturesClassCode();
  // A merchandise without a futures class code leaves the box as it was and returns 0; 1 means
  // that the code was put into the box.
  if (text.IsEmpty()) return 0;
  SetInputText(text);
  SetVolumeHeaderLabel(KFuturesVolumeColumn, text.CompareNoCase(L"HSI") == 0);
  return 1;
}

// ---------------------------------------------------------------- view contract

void CIoViewHKFuturesReport::OnIoViewActive()
{
  RequestLastIgnoredReqData();
  SetChildFrameTitle();
  // Set before the focus is moved, so the code box takes the focus only if this view really is the
  // active one.
  m_bActive = IsActiveIoView();
  UpdateFrameColor(TRUE);
  SetBarColours();
  if (m_bActive && m_EditInput.GetSafeHwnd()) m_EditInput.SetFocus();
  Invalidate();
}

void CIoViewHKFuturesReport::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  // Recolours the spot headings. ResetFuturesRows must follow, since the cached cell values still
  // hold the old text colours.
  InitSpotGrid(false);
  ResetFuturesRows();
  SetBarColours();
  RedrawAll();
}

void CIoViewHKFuturesReport::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  // The fonts are replaced before anything is measured, because the layout, the scale and the
  // column widths below depend on the new ones.
  UpdateEditFont();
  ApplyFontToGrids();
  LayoutBoard();
  float sx = 1, sy = 1;
  GetFontScale(sx, sy);
  ApplySpotColumnWidths(sx);
  ApplyListColumnWidths(sx);
  const CSize sample = MeasureListFontSample();
  // The ratio of the new to the previous sample width: from 60 to 75 gives 1.25. Without an
  // earlier sample it stays at 1.
  const float factor = m_SizeFontSample.cx > 0 ? (float)sample.cx / (float)m_SizeFontSample.cx : 1.0f;
  if (sample.cx != m_SizeFontSample.cx) {
    m_GridCtrl.AutoSizeColumnsScaled(factor);
    // Moves the base along, so that the next change is measured against the font now in use.
    m_SizeFontSample = sample;
  }
  m_GridCtrl.AutoSizeRows();
  m_GridCtrl.Refresh();
  m_GridSpot.Refresh();
  Invalidate();
}

void CIoViewHKFuturesReport::LockRedraw()
{
  // Read before the frame's call can change it. A repeated lock then does not switch the
  // children's redraw off again.
  const BOOL wasLocked = m_bLockRedraw;
  CIoViewBoardFrame::LockRedraw();
  if (!wasLocked) SetChildrenRedraw({&m_GridSpot, &m_EditInput, &m_XSBSpotHorz}, FALSE);
}

void CIoViewHKFuturesReport::UnLockRedraw()
{
  const BOOL wasLocked = m_bLockRedraw;
  CIoViewBoardFrame::UnLockRedraw();
  // Redraw returns to the children only when a lock was in force, mirroring LockRedraw.
  if (wasLocked) SetChildrenRedraw({&m_GridSpot, &m_EditInput, &m_XSBSpotHorz}, TRUE);
}

bool CIoViewHKFuturesReport::OnLanguageChanged()
{
  RefreshHeaderTexts();
  // Copies the translated names into the cells; the reset after it drops cached values so that
  // list texts are built again.
  InitSpotGrid(false);
  ResetFuturesRows();
  RedrawAll();
  return true;
}

void CIoViewHKFuturesReport::ForceRequestViewData()
{
  InitSpotGrid(false);
  ResetFuturesRows();
  // After a reconnect the listed contracts are asked for again, with or without a merchandise of the view:
  // a board without one would show the prices of before the break as current (a plainly wrong figure).
  RequestVisibleData();
  RedrawAll();
}

void CIoViewHKFuturesReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // The merchandise serves the page file only; the list follows the code box.
  if (pMerch && pMerch != m_pMerchXml) SetMerchXml(iMarketId, StrMerchCode, pMerch);
}

CString CIoViewHKFuturesReport::ToXml()
{
  // Writing the page also stores the list's current column widths in the scheme, so this call does
  // more than return text.
  SaveColumnWidths();
  CString extra;
  // Without a completed search the attribute is left out, and the board then starts blank when the
  // page is loaded.
  if (!m_Group.m_StrLastInput.IsEmpty())
    extra = CString::Formatted(L"%s=\"%s\" ", L"lastInput", EscapeXmlText(m_Group.m_StrLastInput).GetString());
  return BoardToXml(extra);
}

BOOL CIoViewHKFuturesReport::FromXml(TiXmlElement* pElement)
{
  int marketId = -1;
  CString code;
  CMerch* merch = nullptr;
  // If the common part cannot be read, the function ends before it changes the saved input or the
  // merchandise.
  if (!ReadBoardXml(pElement, marketId, code, merch)) return FALSE;
  // The text is merely stored here. OnDeferredInit puts it into the box and searches, so the page
  // must be read before the created message is handled.
  if (const char* last = pElement->Attribute("lastInput")) m_Group.m_StrInput = CString(platform::Utf8ToWide(last).c_str());
  if (merch) SetMerchXml(marketId, code, merch);
  SetBarColours();
  return TRUE;
}

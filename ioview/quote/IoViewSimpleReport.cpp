/*
 * Shows the quote of one merchandise in a fixed grid: prices and finance figures on the left, ten
 * book levels on the right and the latest four trades at the bottom left. A new merchandise enters
 * through OnVDataMerchChanged, which stores it, blanks the old values, sends the requests and
 * fills in what is already held. Later data callbacks check that they concern this merchandise and
 * then run UpdateQuoteCells or UpdateLatestTrades, which read from m_pMerchXml. Labels are written
 * separately by BuildLabels, and a timer watches for the end of the trading day, which changes one
 * of them. The writers return early until OnCreate has given the grid its full size.
 */
#include "ioview/quote/IoViewSimpleReport.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "controls/grid/GridCellComplex.h"
#include "controls/grid/GridCellSys.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/quote/QuotePageShared.h"
#include "model/Breed.h"
#include "model/FinanceData.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/RealtimePrice.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"

// Lets the view be created through its runtime class, which relies on the constructor without
// arguments.
IMPLEMENT_DYNCREATE(CIoViewSimpleReport, CIoViewBase)

namespace {

constexpr UINT kSimpleLeft = 0x824, kSimpleCentre = 0x825, kSimpleRight = 0x826;
constexpr int kSimpleBarSize = 18;
// Relative column widths, one entry for each column; SetColumnWidths scales them by the font.
constexpr int kSimpleFactors[5] = {100, 50, 100, 96, 96};
// The attended data kinds: public file, time-and-sales, real-time price and tick.
constexpr int kSimpleAttendKinds = 1 | 4 | 8 | 32;

CString SimpleText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

}  // namespace

CIoViewSimpleReport::CIoViewSimpleReport() : m_GridCtrl(0, 0, 0, 0) {}

CIoViewSimpleReport::~CIoViewSimpleReport() = default;

// ---- creation and layout ----

int CIoViewSimpleReport::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  // A view data object set beforehand is kept; the document's is only taken when there is none.
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  if (!m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.Create(CRect(0, 0, 0, 0), this, 1, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_GridCtrl.SetTextColor(CLR_DEFAULT);
    m_GridCtrl.SetFixedTextColor(CLR_DEFAULT);
    m_GridCtrl.SetTextBkColor(CLR_DEFAULT);
    m_GridCtrl.SetGridBkColor(CLR_DEFAULT);
    m_GridCtrl.SetFixedBkColor(CLR_DEFAULT);
    m_GridCtrl.SetChangedCellTimer(1);
    // The grid keeps separate default cells for the fixed and non-fixed combinations of row and
    // column, so all four need the format, and the font further down.
    for (BOOL fixedRow : {FALSE, TRUE})
      for (BOOL fixedCol : {FALSE, TRUE}) m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFormat(kSimpleRight);
    m_GridCtrl.SetRowNumbering(FALSE);
    m_GridCtrl.EnableSelection(FALSE);
    m_GridCtrl.EnableGridLines(0);
    for (BOOL fixedRow : {FALSE, TRUE})
      for (BOOL fixedCol : {FALSE, TRUE}) m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
  }
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, this, CRect(0, 0, 0, 0), 10203);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), 10204);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  m_XSBHorz.SetScrollRange(0, 10, TRUE);
  // The bars are children of this view but are owned by the grid, whose scrolling they control.
  // That is why they have to exist before SetScrollBarCtrls connects them.
  m_XSBVert.SetOwner(&m_GridCtrl);
  m_XSBHorz.SetOwner(&m_GridCtrl);
  m_GridCtrl.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
  SetBarColours();

  // The size comes first: the merges and cell types below need their cells, and BuildLabels
  // returns without writing while the grid is smaller than KRows by KCols.
  m_GridCtrl.SetRowCount(KRows);
  m_GridCtrl.SetColumnCount(KCols);
  m_GridCtrl.SetCallBack(this);
  SetColumnWidths();
  for (int col = 0; col < KCols; ++col)
    if (auto* cell = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(1, col))) cell->SetBorderFlags(GCB_DOT_BOTTOM, FALSE);
  // Rows 5 and 6 become one tall cell in each of the columns 3 and 4, holding a heading above a
  // price. The cell type has to be set before BuildLabels, whose casts would otherwise give null
  // and leave the headings out.
  m_GridCtrl.MergeCells(5, 3, 6, 3);
  m_GridCtrl.MergeCells(5, 4, 6, 4);
  m_GridCtrl.SetCellType(5, 3, RUNTIME_CLASS(CGridCellSelBuy));
  m_GridCtrl.SetCellType(5, 4, RUNTIME_CLASS(CGridCellSelBuy));
  BuildLabels();
  // No callback in this class reports the end of the trading day, so OnTimer checks for it.
  SetTimer(KTimerIdSimpleReportDay, KTimerPeriodSimpleReportDay);
  return 0;
}

// The window checks allow a call before the bars have been created.
void CIoViewSimpleReport::SetBarColours()
{
  const COLORREF bk = GetIoViewColor(ESCBackground);
  if (m_XSBVert.GetSafeHwnd()) m_XSBVert.SetBkColor(bk);
  if (m_XSBHorz.GetSafeHwnd()) m_XSBHorz.SetBkColor(bk);
}

void CIoViewSimpleReport::SetColumnWidths()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  const int w = std::abs((int)m_GridCtrl.GetFontSampleExtent(GetIoViewFont(0), TRUE).cx);
  const int count = std::min(m_GridCtrl.GetColumnCount(), KCols);
  // Multiplies before dividing, so that the integer division loses less. A sample width of 80
  // gives columns of 500, 250, 500, 480 and 480.
  for (int i = 0; i < count; ++i) m_GridCtrl.SetColumnWidth(i, w * kSimpleFactors[i] / 16);
}

// Decides which bars are needed, gives the remaining area to the grid and places the bars. With
// bMoveGrid FALSE the grid keeps its position and only the bars are updated.
void CIoViewSimpleReport::RecalcLayout(BOOL bMoveGrid)
{
  if (!m_GridCtrl.GetSafeHwnd() || !m_XSBVert.GetSafeHwnd()) return;
  CRect c;
  GetClientRect(&c);
  CRect horz(c.left, c.bottom - kSimpleBarSize, c.right, c.bottom);
  CRect vert(c.right - kSimpleBarSize, c.top, c.right, c.bottom - kSimpleBarSize);
  CRect grid = c;
  // The height compared here is already reduced by the horizontal bar: in a client area 400 high,
  // the vertical bar appears once the content is higher than 382.
  const bool showVert = vert.Height() < m_GridCtrl.GetVirtualHeight();
  const bool showHorz = horz.Width() < m_GridCtrl.GetVirtualWidth();
  if (showVert) grid.right = vert.left;
  if (showHorz) grid.bottom = c.bottom - kSimpleBarSize;
  // With no horizontal bar below it, the vertical bar runs down to the bottom edge.
  if (showVert && !showHorz) vert.bottom = c.bottom;
  if (bMoveGrid) m_GridCtrl.MoveWindow(&grid);
  SetBarColours();
  m_XSBVert.MoveBar(vert);
  m_XSBHorz.MoveBar(horz);
  m_XSBVert.ShowWindow(showVert ? SW_SHOW : SW_HIDE);
  m_XSBHorz.ShowWindow(showHorz ? SW_SHOW : SW_HIDE);
}

void CIoViewSimpleReport::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout(TRUE);
}

// Fills only the places of hidden bars, and returns TRUE so that the rest is not erased before the
// grid paints over it, which would flicker.
BOOL CIoViewSimpleReport::OnEraseBkgnd(CDC* pDC)
{
  const COLORREF bk = GetIoViewColor(ESCBackground);
  for (CXScrollBar* bar : {&m_XSBVert, &m_XSBHorz}) {
    if (!bar->GetSafeHwnd() || bar->IsWindowVisible()) continue;
    CRect r;
    bar->GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates, while the device context draws in those of this
    // view.
    ScreenToClient(&r);
    pDC->FillSolidRect(&r, bk);
  }
  return TRUE;
}

void CIoViewSimpleReport::OnPaint(CDC* pDC)
{
  (void)pDC;
  // Painting is left out while the splitter moves or the pane is collapsed, as in the price
  // panel's update.
  if (IsParentInSplitDrag() || IsHideInCollapsedPane()) return;
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.RedrawWindow();
}

// ---- cells ----

void CIoViewSimpleReport::SetLabel(int iRow, int iCol, const CString& StrText, UINT nFormat, int iColorKey)
{
  CGridCellBase* cell = m_GridCtrl.GetCell(iRow, iCol);
  if (!cell) return;
  cell->SetText(StrText);
  cell->SetFormat(nFormat);
  cell->SetTextClr(GetIoViewColor(iColorKey));
  cell->SetBackClr(GetIoViewColor(ESCBackground));
}

// bFlash selects SetTextChanged, which hands the new text to the grid as a changed value;
// otherwise the text is simply replaced. The colours are looked up here and stored in the cell as
// fixed values, so a change of the colour scheme needs all cells written again.
void CIoViewSimpleReport::SetValue(int iRow, int iCol, const CString& StrText, UINT nFormat, int iColorKey, BOOL bFlash)
{
  CGridCellBase* cell = m_GridCtrl.GetCell(iRow, iCol);
  if (!cell) return;
  if (bFlash)
    cell->SetTextChanged(StrText, TRUE);
  else
    cell->SetText(StrText);
  cell->SetFormat(nFormat);
  cell->SetTextClr(GetIoViewColor(iColorKey));
  cell->SetBackClr(GetIoViewColor(ESCBackground));
}

// Can be run again at any time: it rewrites the fixed texts in the current language and colours
// and leaves the values alone.
void CIoViewSimpleReport::BuildLabels()
{
  if (m_GridCtrl.GetRowCount() < KRows || m_GridCtrl.GetColumnCount() < KCols) return;
  SetLabel(0, 2, SimpleText(L"IoViewSingleReport_752_0", L"买卖单位"), kSimpleRight, ESCStock_Name);
  SetLabel(1, 2, SimpleText(L"IoViewSingleReport_818_0", L"货币"), kSimpleRight, ESCStock_Name);
  SetLabel(2, 0, SimpleText(L"IoViewSingleReport_1780_0", L"今日最高"), kSimpleLeft, ESCPriceField);
  SetLabel(3, 0, SimpleText(L"IoViewSingleReport_1786_0", L"今日最低"), kSimpleLeft, ESCPriceField);
  // Without a merchandise the flag keeps its last value, and WriteTradeLabel uses that.
  if (m_pMerchXml) m_bTradeDayOver = ComputeTradeDayOver();
  WriteTradeLabel();
  SetLabel(5, 0, SimpleText(L"IoViewSingleReport_1804_0", L"成交股数"), kSimpleLeft, ESCPriceField);
  SetLabel(6, 0, SimpleText(L"IoViewSingleReport_1810_0", L"成交金额"), kSimpleLeft, ESCPriceField);
  SetLabel(7, 0, SimpleText(L"IoViewSingleReport_1817_0", L"均价"), kSimpleLeft, ESCSpreadsTrading);
  SetLabel(8, 0, SimpleText(L"IoViewSingleReport_1823_0", L"差价"), kSimpleLeft, ESCSpreadsTrading);
  SetLabel(9, 0, SimpleText(L"IoViewSimpleReport_680_0", L"市盈值(百万元)"), kSimpleLeft, ESCSpreadsTrading);
  SetLabel(10, 0, SimpleText(L"IoViewSimpleReport_687_0", L"市盈率(倍)"), kSimpleLeft, ESCSpreadsTrading);
  SetLabel(11, 0, SimpleText(L"IoViewSimpleReport_694_0", L"周息(厘)"), kSimpleLeft, ESCSpreadsTrading);
  SetLabel(12, 0, SimpleText(L"IoViewSimpleReport_701_0", L"52周高/低"), kSimpleLeft, ESCSpreadsTrading);
  SetLabel(2, 3, SimpleText(L"IoViewSingleReport_1830_0", L"涨跌"), kSimpleRight, ESCPriceField);
  SetLabel(3, 3, SimpleText(L"IoViewSingleReport_1836_0", L"涨跌幅"), kSimpleRight, ESCPriceField);
  SetLabel(4, 3, SimpleText(L"IoViewSingleReport_1792_0", L"上日收市"), kSimpleRight, ESCPriceField);
  if (auto* bid = dynamic_cast<CGridCellSelBuy*>(m_GridCtrl.GetCell(5, 3))) {
    bid->SetUpperText(SimpleText(L"IoViewSingleReport_2649_1", L"买入"));
    bid->SetFormat(kSimpleRight);
    bid->SetTextClr(GetIoViewColor(ESCBuyBrokerage));
    bid->SetBackClr(GetIoViewColor(ESCBackground));
  }
  if (auto* ask = dynamic_cast<CGridCellSelBuy*>(m_GridCtrl.GetCell(5, 4))) {
    // The two spaces are the same padding that UpdateQuoteCells adds to the values in this column.
    ask->SetUpperText(SimpleText(L"IoViewSingleReport_2657_1", L"卖出") + L"  ");
    ask->SetFormat(kSimpleRight | kSimpleCentre);
    ask->SetTextClr(GetIoViewColor(ESCSellBrokerage));
    ask->SetBackClr(GetIoViewColor(ESCBackground));
  }
  m_GridCtrl.SetGridBkColor(GetIoViewColor(ESCBackground));
}

// Answers FALSE without a merchandise or a server time, so the label then reads as it does during
// trading.
BOOL CIoViewSimpleReport::ComputeTradeDayOver()
{
  CGmtTime now;
  if (!m_pMerchXml || !GetViewDataServerTime(now)) return FALSE;
  return IsTradeDayClosedAt(m_pMerchXml, now);
}

void CIoViewSimpleReport::WriteTradeLabel()
{
  SetLabel(4, 0,
           m_bTradeDayOver ? SimpleText(L"IoViewSingleReport_2468_1", L"收盘价")
                           : SimpleText(L"IoViewSingleReport_2595_1", L"成交价"),
           kSimpleLeft, ESCPriceField);
}

// Blanks the values of the previous merchandise while keeping the labels. Rows 0 and 1 lie outside
// the loop; UpdateQuoteCells rewrites their values.
void CIoViewSimpleReport::ClearValueCells()
{
  for (int row = 2; row < KRows && row < m_GridCtrl.GetRowCount(); ++row)
    for (int col = 0; col < KCols; ++col) {
      // Labels stand in column 0 down to row 12 and in column 3 down to row 4. Column 0 from row
      // 13 on holds trade times, so it is cleared.
      const bool label = (col == 0 && row <= 12) || (col == 3 && row <= 4);
      if (label) continue;
      // A merged cell holds a heading and a price together, so only its lower half is emptied.
      if (auto* merged = dynamic_cast<CGridCellSelBuy*>(m_GridCtrl.GetCell(row, col))) {
        merged->SetLowerText(CString());
        continue;
      }
      if (CGridCellBase* cell = m_GridCtrl.GetCell(row, col)) cell->SetText(L"");
    }
}

// Writes first what is known without a quote (name, code, lot size and currency), then the prices,
// the finance figures, the trades and the book. It can be called for any kind of new data, since
// it reads everything afresh from the merchandise.
void CIoViewSimpleReport::UpdateQuoteCells()
{
  if (m_GridCtrl.GetRowCount() < KRows || m_GridCtrl.GetColumnCount() < KCols || !m_pMerchXml) return;
  CMerch* merch = m_pMerchXml;
  const int d = merch->m_iSaveDec;
  CString name = CUtilTool::GetMerchName(merch, 0);
  name.Trim();
  if (CLanguage::Instance()->IsEnglish()) name.Empty();
  SetValue(0, 0, name, kSimpleLeft, ESCStock_Name, FALSE);
  SetValue(1, 0, quotepage::CodeWithoutLeadingZeros(merch->m_StrCode), kSimpleLeft, ESCStock_Name, FALSE);
  SetValue(0, 4, CString::Formatted(L"%d", merch->GetLotSize()), kSimpleRight, ESCStock_Name, FALSE);
  SetValue(1, 4, merch->m_pFinanceData ? merch->m_pFinanceData->m_StrText1 : CString(), kSimpleRight, ESCStock_Name,
           FALSE);
  // The price cells stay as they were, which after a change of merchandise means blank.
  if (!merch->m_pRealtimePrice) {
    m_GridCtrl.Refresh();
    return;
  }
  const CRealtimePrice price = *merch->m_pRealtimePrice;
  // One reference serves the change, the percentage and the cell in row 4, so the three agree with
  // each other.
  const float ref = quotepage::ReferencePrice(merch, price);
  SetValue(2, 2, FloatToChineseUnitString(price.m_fPriceHigh, d, FALSE, TRUE, FALSE), kSimpleRight, ESCPriceField, FALSE);
  SetValue(3, 2, FloatToChineseUnitString(price.m_fPriceLow, d, FALSE, TRUE, FALSE), kSimpleRight, ESCPriceField, FALSE);
  SetValue(4, 2, FloatToChineseUnitString(price.m_fPriceNew, d, FALSE, TRUE, FALSE), kSimpleRight, ESCPriceField, TRUE);
  SetValue(5, 2, FloatToShortString(price.m_fVolumeTotal, d, TRUE, FALSE), kSimpleRight, ESCPriceField, TRUE);
  SetValue(6, 2, FloatToShortString(price.m_fAmount, d, TRUE, FALSE), kSimpleRight, ESCPriceField, TRUE);
  SetValue(7, 2, FloatToString(price.m_fPriceAvg, d, FALSE, TRUE, FALSE), kSimpleRight, ESCSpreadsTrading, FALSE);
  SetValue(8, 2, quotepage::SpreadText(m_pViewData, merch, price), kSimpleRight, ESCSpreadsTrading, FALSE);
  if (const CFinanceData* finance = merch->m_pFinanceData.get()) {
    const float* f = finance->m_afFigures;
    // The label gives the unit as millions: a market value of 2500000000 is shown as 2,500.
    SetValue(9, 2, InsertThousandsSeparators(FloatToString(f[EFFMarketValue] / 1000000.0f, 0, FALSE, TRUE, FALSE)),
             kSimpleRight, ESCSpreadsTrading, TRUE);
    SetValue(10, 2, FloatToString(f[EFFPriceEarnings], d, FALSE, TRUE, FALSE), kSimpleRight, ESCSpreadsTrading, TRUE);
    SetValue(11, 2, FloatToString(f[EFFYield], d, FALSE, TRUE, FALSE), kSimpleRight, ESCSpreadsTrading, TRUE);
    SetValue(12, 2, CString::Formatted(L"%.2f / %.2f", (double)f[EFFHigh52Week], (double)f[EFFLow52Week]),
             kSimpleRight, ESCSpreadsTrading, TRUE);
  } else {
    // Blanks the four finance rows, so that no earlier figures remain when there is no record.
    for (int row = 9; row <= 12; ++row) SetValue(row, 2, CString(), kSimpleRight, ESCSpreadsTrading, TRUE);
  }
  UpdateLatestTrades();
  SetValue(2, 4, quotepage::ChangeText(price.m_fPriceNew, ref, d) + L"  ", kSimpleRight, ESCPriceField, TRUE);
  SetValue(3, 4, quotepage::ChangePercentText(price.m_fPriceNew, ref, d) + L"  ", kSimpleRight, ESCPriceField, TRUE);
  SetValue(4, 4, FloatToChineseUnitString(ref, d, FALSE, TRUE, FALSE), kSimpleRight, ESCPriceField, FALSE);
  if (auto* bid = dynamic_cast<CGridCellSelBuy*>(m_GridCtrl.GetCell(5, 3)))
    bid->SetLowerText(FloatToString(price.m_astBuyPrices[0].m_fPrice, d, TRUE, TRUE, FALSE));
  if (auto* ask = dynamic_cast<CGridCellSelBuy*>(m_GridCtrl.GetCell(5, 4)))
    ask->SetLowerText(FloatToString(price.m_astSellPrices[0].m_fPrice, d, TRUE, TRUE, FALSE));
  // Finds the width for the order counts of one side: 3 as soon as one of the ten levels has more
  // than 99 orders, otherwise 2. Counts of 5, 12 and 120 give 3, and the whole side is formatted
  // with that width.
  auto countWidth = [](const T_PriceLevel* levels) {
    for (int k = 0; k < 10; ++k)
      if (levels[k].m_iCount > 99) return 3;
    return 2;
  };
  const int bidWidth = countWidth(price.m_astBuyPrices), askWidth = countWidth(price.m_astSellPrices);
  // Level k goes to row 6 + k, so the ten levels fill rows 7 to 16. The last four of them share
  // their rows with the trades in columns 0 to 2.
  for (int k = 1; k <= 10; ++k) {
    const T_PriceLevel& bid = price.m_astBuyPrices[k - 1];
    const T_PriceLevel& ask = price.m_astSellPrices[k - 1];
    SetValue(6 + k, 3,
             CString::Formatted(L"%s(%s)", VolumeToString(bid.m_fVolume, 0, TRUE).GetString(),
                                quotepage::FormatOrderCount(bid.m_iCount, bidWidth).GetString()) + L"  ",
             kSimpleRight, ESCBuyBrokerage, TRUE);
    SetValue(6 + k, 4,
             CString::Formatted(L"%s(%s)", VolumeToString(ask.m_fVolume, 0, TRUE).GetString(),
                                quotepage::FormatOrderCount(ask.m_iCount, askWidth).GetString()) + L"  ",
             kSimpleRight, ESCSellBrokerage, TRUE);
  }
  Invalidate();
}

// Separate from UpdateQuoteCells because new ticks arrive through their own callback and touch
// only rows 13 to 16.
void CIoViewSimpleReport::UpdateLatestTrades()
{
  if (m_GridCtrl.GetRowCount() < KRows || m_GridCtrl.GetColumnCount() < KCols || !m_pMerchXml) return;
  for (int row = 13; row <= 16; ++row)
    for (int col = 0; col <= 2; ++col)
      if (CGridCellBase* cell = m_GridCtrl.GetCell(row, col)) cell->SetBackClr(GetIoViewColor(ESCBackground));
  CGmtTime now;
  GetViewDataServerTime(now);
  // Back from the newest tick while the ticks are of the day of the trading day's last close.
  const std::vector<int> shown = quotepage::LatestTicksOfDay(m_pMerchXml, now, 4, true, true);
  const int d = m_pMerchXml->m_iSaveDec;
  for (int i = 0; i < 4; ++i) {
    const int row = 13 + i;
    // The entries of shown are indices into m_aTicks. With fewer than four the remaining rows are
    // blanked: two ticks fill rows 13 and 14 and empty rows 15 and 16. The tick list is only
    // dereferenced when there is an entry.
    if (i < (int)shown.size()) {
      const CTick& tick = m_pMerchXml->m_pTimeSales->m_aTicks[shown[i]];
      const CGmtTime t = tick.m_TimeCurrent.m_Time;
      SetValue(row, 0, CString::Formatted(L"%02d:%02d", t.GetHour(), t.GetMinute()) + quotepage::GetTradeTypeMark(tick.m_iFlag),
               kSimpleLeft, ESCRelatedStocks, FALSE);
      SetValue(row, 1, VolumeToString(tick.m_fVolume, 0, FALSE), kSimpleCentre, ESCRelatedStocks, TRUE);
      SetValue(row, 2, FloatToString(tick.m_fPrice, d, FALSE, TRUE, FALSE), kSimpleRight, ESCRelatedStocks, FALSE);
    } else {
      SetValue(row, 0, CString(), kSimpleLeft, ESCRelatedStocks, FALSE);
      SetValue(row, 1, CString(), kSimpleCentre, ESCRelatedStocks, FALSE);
      SetValue(row, 2, CString(), kSimpleRight, ESCRelatedStocks, FALSE);
    }
  }
  // Redraws just the twelve trade cells instead of the whole grid.
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.RedrawCellRange(CCellID(13, 0), CCellID(16, 2));
}

// ---- data ----

void CIoViewSimpleReport::RequestQuoteData(int iForce)
{
  (void)iForce;
  if (!m_pMerchXml || !m_pViewData) return;
  // The pushes are registered again once the price is asked for, before the other requests.
  bool first = true;
  // The helper hands over the requests one by one, so first is captured by reference to hold its
  // value between the calls.
  quotepage::SendQuotePageRequests(m_pMerchXml, m_pViewData->GetServerTime(), false, [&](CMmiCommBase& req) {
    DoRequestViewData(req);
    if (first) m_pViewData->RebuildPushRegistrations();
    first = false;
  });
}

void CIoViewSimpleReport::ForceRequestViewData()
{
  BuildLabels();
  RequestQuoteData(1);
}

void CIoViewSimpleReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // A merchandise without the quote page flag is ignored, and the view goes on showing the one it
  // has.
  if (pMerch && !(pMerch->GetInfoFlags() & CMerchInfo::KInfoFlagQuotePage)) return;
  // A repeated selection does nothing. When both pointers are null they are equal whatever was
  // chosen, so the code decides: a different code is still taken over.
  if (pMerch == m_pMerchXml && (pMerch || m_MerchXml.m_StrCode == StrMerchCode)) return;
  // Has to come before the steps below, as the day check, the requests and the cell writers all
  // read m_pMerchXml.
  SetMerchXml(iMarketId, StrMerchCode, pMerch);
  ClearAttendMerchs();
  if (pMerch) AddAttendMerch(CSmartAttendMerch(pMerch, kSimpleAttendKinds));
  // Needed because UpdateQuoteCells stops early when there is no quote yet, which would leave the
  // previous merchandise's prices under the new name.
  ClearValueCells();
  // Worked out at once, as the timer would correct the label only on its next tick.
  m_bTradeDayOver = ComputeTradeDayOver();
  WriteTradeLabel();
  RequestQuoteData(0);
  // Shows what the merchandise already holds without waiting for the replies.
  UpdateQuoteCells();
  UpdateLatestTrades();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.RedrawWindow();
}

void CIoViewSimpleReport::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind)
{
  (void)iFileKind;
  if (pMerch && pMerch == m_pMerchXml) UpdateQuoteCells();
}

void CIoViewSimpleReport::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (pMerch && pMerch == m_pMerchXml) UpdateQuoteCells();
}

void CIoViewSimpleReport::OnVDataSpreadTableUpdate(int iMarketId)
{
  // A spread table belongs to a whole market, so the test is on the market and not on the
  // merchandise. The spread in row 8 is the cell that depends on it.
  if (m_pMerchXml && m_pMerchXml->m_iMarketId == iMarketId) UpdateQuoteCells();
}

void CIoViewSimpleReport::OnVDataMerchTimeSalesUpdate(CMerch* pMerch)
{
  if (pMerch && pMerch == m_pMerchXml) UpdateLatestTrades();
}

void CIoViewSimpleReport::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdSimpleReportDay && m_pMerchXml) {
    const BOOL over = ComputeTradeDayOver();
    // The label is rewritten only when the state flips, so most ticks cause no redraw.
    if (over != m_bTradeDayOver) {
      m_bTradeDayOver = over;
      WriteTradeLabel();
      if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Invalidate();
    }
  }
  CIoViewBase::OnTimer(nIDEvent);
}

// ---- face and language ----

void CIoViewSimpleReport::OnIoViewActive()
{
  CIoViewBase::OnIoViewActive();
  SetBarColours();
  if (m_XSBVert.GetSafeHwnd()) m_XSBVert.Invalidate();
  if (m_XSBHorz.GetSafeHwnd()) m_XSBHorz.Invalidate();
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewSimpleReport::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
  // Follows the font change because the widths are measured from the font. The row heights come
  // next and the layout last, since RecalcLayout compares the resulting total size with the client
  // area to decide on the bars.
  SetColumnWidths();
  if (m_pMerchXml && m_GridCtrl.GetSafeHwnd()) m_GridCtrl.AutoSizeRows();
  RecalcLayout(TRUE);
  if (GetSafeHwnd()) RedrawWindow();
}

void CIoViewSimpleReport::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  // Labels and values both carry stored colours, so each writer has to run again before the
  // redraw.
  BuildLabels();
  UpdateQuoteCells();
  UpdateLatestTrades();
  SetBarColours();
  if (GetSafeHwnd()) RedrawWindow();
}

bool CIoViewSimpleReport::OnLanguageChanged()
{
  BuildLabels();
  // The values depend on the language too: the name cell, for one, is empty in English.
  UpdateQuoteCells();
  if (GetSafeHwnd()) Invalidate();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
  return true;
}

// ---- menu ----

BOOL CIoViewSimpleReport::PreTranslateMessage(MSG* pMsg)
{
  // Caught before the message is dispatched, so a right click on the grid opens the menu as well.
  // Returning TRUE ends its handling here.
  if (pMsg->message == WM_RBUTTONDOWN) {
    CPoint pt;
    GetCursorPos(&pt);
    ShowQuoteMenu(pt);
    return TRUE;
  }
  return CControlBase::PreTranslateMessage(pMsg);
}

void CIoViewSimpleReport::ShowQuoteMenu(CPoint ptScreen)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  TrackQuoteMenu(frame ? frame->GetMainFrameWnd() : nullptr, ptScreen, [&](CMenu& popup) {
    // The find item and the separator before it belong to the grid page.
    popup.RemoveMenu(8, MF_BYPOSITION);
    // Removed after position 8, because taking out 7 first would move the find item from 8 to 7.
    popup.RemoveMenu(7, MF_BYPOSITION);
  });
}

// ---- element ----

BOOL CIoViewSimpleReport::FromXml(TiXmlElement* pElement)
{
  int marketId = -1;
  CString code;
  CMerch* merch = nullptr;
  // On failure the method leaves before the merchandise is switched.
  if (!ReadCommonXml(pElement, marketId, code, merch)) return FALSE;
  // Takes the same path as a selection by the user, including the filter on the quote page flag
  // and the data requests.
  OnVDataMerchChanged(marketId, code, merch);
  // Elements written by ToXml carry colours and fonts, so the widths, labels and bar colours are
  // set again after reading one.
  SetColumnWidths();
  BuildLabels();
  SetBarColours();
  return TRUE;
}

CString CIoViewSimpleReport::ToXml()
{
  // The start tag is still open after BeginXmlElement, so colours and fonts are added as
  // attributes before the bracket closes it.
  return BeginXmlElement() + L" " + SaveColorsToXml() + SaveFontsToXml() + L">\n</IoView>\n";
}

CString CIoViewSimpleReport::GetDefaultXML() { return MakeDefaultXml(CIoViewManager::GetIoViewString(this)); }

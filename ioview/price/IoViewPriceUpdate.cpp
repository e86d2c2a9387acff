// The price panel's quote update: every value cell of the layout rewritten from the merchandise's quote,
// finance record and breadth lists.

#include <cmath>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "controls/grid/GridCellSymbol.h"
#include "hub/ViewData.h"
#include "ioview/price/IoViewPrice.h"
#include "model/FinanceData.h"
#include "model/Market.h"
#include "model/Merch.h"

namespace {

// Both cell writers below apply this format to each cell they fill, so symbol cells and plain
// cells line up on the right edge.
constexpr UINT kPriceCellFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

// The caller chooses what the value is measured against. Prices pass the reference price, while
// changes and percentages pass 0 because they are already differences and only their own sign
// matters.
CString PriceSignedText(float value, float reference, int decimals, BOOL units, BOOL dash, BOOL percent = FALSE)
{
  return FloatToSignedString(value, reference, decimals, units, dash, percent, FALSE);
}

CString PriceFitText(float value, int decimals)
{
  CString out;
  FloatToStringFit(out, value, decimals, 6, TRUE, TRUE, TRUE, FALSE);
  return out;
}

// A null merchandise and one without a finance record take the same route: ReadShareCapital
// receives a null pointer in both cases.
T_ShareCapital ReadShareCapitalOf(const CMerch* pMerch)
{
  return ReadShareCapital(pMerch ? pMerch->m_pFinanceData.get() : nullptr);
}

}  // namespace

// Turns the cell into a symbol cell and writes it. The first test only asks whether the cell
// exists, so positions outside the current layout are skipped.
void CIoViewPrice::SetSymbolCell(int iRow, int iCol, const CString& StrText, UINT nSignFlags)
{
  if (!SysCell(m_GridQuote, iRow, iCol)) return;
  m_GridQuote.SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellSymbol));
  // Fetched after the type change, because the cell found before it need not be the object now in
  // the grid. The cast gives null if the cell is not a symbol cell, and nothing is written then.
  auto* cell = dynamic_cast<CGridCellSymbol*>(m_GridQuote.GetCell(iRow, iCol));
  if (!cell) return;
  cell->SetSignFlags(nSignFlags);
  cell->SetFormat(kPriceCellFormat);
  cell->SetTextClr(CGridCellSys::kNoColour);
  cell->SetText(StrText);
}

// Writes a cell whose colour comes from a colour key instead of from a comparison with a
// reference. With bMakePlain set, the cell is first turned back into a CGridCellSys, in case an
// earlier layout or fill made it something else.
void CIoViewPrice::SetPlainCell(int iRow, int iCol, const CString& StrText, int iColorKey, BOOL bMakePlain)
{
  if (!SysCell(m_GridQuote, iRow, iCol)) return;
  if (bMakePlain) m_GridQuote.SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellSys));
  // Looked up again here because SetCellType may just have changed the cell behind this position.
  CGridCellSys* cell = SysCell(m_GridQuote, iRow, iCol);
  if (!cell) return;
  cell->SetFormat(kPriceCellFormat);
  cell->SetTextClr(CGridCellSys::kNoColour);
  cell->SetTextClrIndex(iColorKey);
  cell->SetText(StrText);
}

// Sets the flag and does not clear it elsewhere, so rows marked by an earlier call keep their
// line. Rows beyond the grid yield no cell and are passed over.
void CIoViewPrice::SetBottomLines(CGridCtrl& grid, const std::vector<int>& aRows)
{
  for (int row : aRows)
    for (int col = 0; col < grid.GetColumnCount(); ++col)
      if (CGridCellSys* cell = SysCell(grid, row, col)) cell->SetBorderFlags(GCB_BOTTOM, TRUE);
}

void CIoViewPrice::RedrawQuote()
{
  if (!m_GridQuote.GetSafeHwnd() || m_bLockRedraw) return;
  m_GridQuote.Refresh();
}

// Any attended merchandise can trigger the update, but the figures are read from m_pMerchXml and
// not from pMerch. While the pane is collapsed or the splitter is dragged, the update is dropped
// before any cell is written, and the panel catches up with the next update that gets through.
void CIoViewPrice::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (IsHideInCollapsedPane())
  {
    LockRedraw();
    return;
  }
  // Lifts the lock that an earlier dropped update may have left. Without this RedrawQuote would go
  // on returning early once the pane is open again.
  UnLockRedraw();
  if (IsParentInSplitDrag())
  {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  if (!pMerch || !m_pMerchXml || !m_GridQuote.GetSafeHwnd()) return;
  bool attended = false;
  for (const CSmartAttendMerch& entry : GetSmartAttendMerchs())
    if (entry.m_pMerch == pMerch) attended = true;
  if (!attended && pMerch != m_pMerchXml) return;

  CMerch* merch = m_pMerchXml;
  // Copied by value, so one fill works on one set of figures. A merchandise without a quote is
  // still filled, from a default constructed price.
  const CRealtimePrice price = merch->m_pRealtimePrice ? *merch->m_pRealtimePrice : CRealtimePrice();
  const T_ShareCapital capital = ReadShareCapitalOf(merch);
  // FillStock reads this array by index, so the order here must not change without changing the
  // indices there.
  const float capitalFields[4] = {capital.m_fTotalShares, capital.m_fCircShares, capital.m_fEarningsPerShare,
                                  capital.m_fNetAssetsPerShare};
  const int dec = merch->m_iSaveDec;
  const int kind = GetMerchKind(merch);
  // Kind 0 is measured against the previous balance price, each other kind against the previous
  // close. With a latest price of 3050 and a reference of 3000 the change cells show 50 and 1.67
  // percent.
  const float refer = kind == 0 ? price.m_fPricePrevBalance : price.m_fPricePrevClose;

  // The fill methods write to fixed row numbers, so the table of the right kind has to stand
  // before they run. m_iTableKind moves on only when the build succeeds, which means that a failed
  // build is tried again on the next update.
  if (kind != m_iTableKind && BuildFieldTable(kind)) m_iTableKind = kind;

  if (kind == 1)
  {
    static const wchar_t* const keys[] = {L"IoViewPrice_1074_0", L"IoViewPrice_1078_0", L"IoViewPrice_1082_0",
                                          L"IoViewPrice_1086_0"};
    static const wchar_t* const texts[] = {L"收益㈠", L"收益㈡", L"收益㈢", L"收益㈣"};
    // Used as an index into the four labels, hence the range check below. A value of 2 gives 收益㈢;
    // anything outside 0 to 3 gives an empty label.
    const int quarter = price.m_iStateCode;
    const CString label = quarter >= 0 && quarter <= 3 ? CLanguage::Instance()->GetText(keys[quarter], texts[quarter])
                                                       : CString();
    // The label is rewritten only when its text differs, as this runs on each quote update.
    if (CGridCellSys* cell = SysCell(m_GridQuote, 18, 0); cell && CString(cell->GetText()) != label)
      SetLabelText(m_GridQuote, 18, 0, label);
  }

  // A kind without a layout leaves through the default branch, with no cell written and no redraw.
  switch (kind)
  {
    case 1:
    case 4: FillStock(price, capitalFields, dec, refer, kind); break;
    case 3:
    case 10: FillIndex(price, dec, refer); break;
    case 6:
    case 7: FillWarrant(price, dec, refer); break;
    case 2: FillForex(price, dec, refer); break;
    case 0:
    case 5:
    case 8:
    case 9:
    case 11: FillFutures(price, dec, refer, kind); break;
    default: return;
  }
  RedrawQuote();
}

namespace {

// The order imbalance of the five book levels: sums as real numbers, or truncated integer sums.
void PriceBookSums(const CRealtimePrice& price, bool integral, float& sb, float& sa)
{
  double b = 0, a = 0;
  long long ib = 0, ia = 0;
  for (int i = 0; i < 5; ++i)
  {
    b += price.m_astBuyPrices[i].m_fVolume;
    a += price.m_astSellPrices[i].m_fVolume;
    // Truncates after each addition and not once at the end, so fractions are lost level by level.
    // Volumes of 1.6 and 1.6 run 1, then 2 (from 2.6), while the real sum is 3.2.
    ib = (long long)((double)ib + price.m_astBuyPrices[i].m_fVolume);
    ia = (long long)((double)ia + price.m_astSellPrices[i].m_fVolume);
  }
  sb = integral ? (float)ib : (float)b;
  sa = integral ? (float)ia : (float)a;
}

// Share of the surplus side in the whole book, as a percentage. Buy 300 against sell 100 gives 200
// / 400 * 100 = 50; with no sell volume it is 100. An empty book returns 0 instead of dividing by
// zero.
float PriceOrderRatio(float sb, float sa) { return sb + sa != 0 ? (sb - sa) / (sb + sa) * 100.0f : 0.0f; }

}  // namespace

// The value kinds every layout shares.
#define QLNX_PRICE(row, col, x) SetSymbolCell(row, col, PriceSignedText(x, fRefer, iDec, FALSE, TRUE), 0)
// These macros read price, fRefer and iDec from the method that uses them, so those names must
// exist there. A latest price of 0 means that there is none yet: the cell gets a dash, since the
// subtraction would show minus the whole reference price.
#define QLNX_CHANGE(row, col)                                                                              \
  SetSymbolCell(row, col,                                                                                 \
                price.m_fPriceNew == 0 ? CString(L" -") : PriceSignedText(price.m_fPriceNew - fRefer, 0, iDec, FALSE, FALSE), \
                GCS_SHOW_MINUS)
// Also tests the reference, which is the divisor. A latest price of 10.5 against 10 gives 5.00.
#define QLNX_CHANGE_PCT(row, col)                                                                          \
  SetSymbolCell(row, col,                                                                                 \
                price.m_fPriceNew == 0 || fRefer == 0                                                     \
                    ? CString(L" -")                                                                      \
                    : PriceSignedText((price.m_fPriceNew - fRefer) / fRefer * 100.0f, 0, 2, FALSE, FALSE, TRUE), \
                GCS_SHOW_MINUS)
#define QLNX_VOLUME(row, col, x, units) \
  SetPlainCell(row, col, FloatToString(x, 0, units, TRUE, FALSE), ESCVolume)
#define QLNX_NUMBER(row, col, x, n, units) \
  SetPlainCell(row, col, FloatToString(x, n, units, TRUE, FALSE), ESCText)
// The reference lies below zero, so a volume of zero or more counts as above it and the outer
// volume is drawn in the rise colour.
#define QLNX_OUTER(row, col, units) \
  SetSymbolCell(row, col, PriceSignedText(price.m_fSellVolumn, -100000.0f, 0, units, TRUE), 0)
// The inner volume is drawn against 100,000,000: in the fall colour below it, in the rise colour above it.
#define QLNX_INNER(row, col, units) \
  SetSymbolCell(row, col, PriceSignedText(price.m_fBuyVolumn, 100000000.0f, 0, units, TRUE), 0)

// Rows 1-15 of the stock and warrant layouts: the five levels on each side, then the day's prices, volumes and
// the outer and inner volumes.
void CIoViewPrice::FillBookAndDayRows(const CRealtimePrice& price, int iDec, float fRefer)
{
  // The sell side is mirrored so that level 0 of both sides meets in the middle: sell levels 0 to
  // 4 go to rows 5 up to 1, buy levels 0 to 4 to rows 6 down to 10.
  for (int i = 0; i < 5; ++i)
  {
    QLNX_PRICE(5 - i, 1, price.m_astSellPrices[i].m_fPrice);
    QLNX_VOLUME(5 - i, 3, price.m_astSellPrices[i].m_fVolume, FALSE);
    QLNX_PRICE(6 + i, 1, price.m_astBuyPrices[i].m_fPrice);
    QLNX_VOLUME(6 + i, 3, price.m_astBuyPrices[i].m_fVolume, FALSE);
  }
  QLNX_PRICE(11, 1, price.m_fPriceNew);
  QLNX_PRICE(11, 3, price.m_fPriceOpen);
  QLNX_CHANGE(12, 1);
  QLNX_PRICE(12, 3, price.m_fPriceHigh);
  QLNX_CHANGE_PCT(13, 1);
  QLNX_PRICE(13, 3, price.m_fPriceLow);
  QLNX_VOLUME(14, 1, price.m_fVolumeTotal, TRUE);
  QLNX_NUMBER(14, 3, price.m_fVolumeRate, 2, FALSE);
  QLNX_OUTER(15, 1, TRUE);
  QLNX_INNER(15, 3, TRUE);
}

void CIoViewPrice::FillStock(const CRealtimePrice& price, const float* pCapital, int iDec, float fRefer, int /*iKind*/)
{
  float sb = 0, sa = 0;
  // The stock layout takes the real sums; the warrant, forex and futures layouts ask for the
  // truncated ones.
  PriceBookSums(price, false, sb, sa);
  SetSymbolCell(0, 1, PriceSignedText(PriceOrderRatio(sb, sa), 0, 2, FALSE, TRUE) + L"%", GCS_SHOW_MINUS);
  SetSymbolCell(0, 3, PriceSignedText(sb - sa, 0, 0, FALSE, TRUE), GCS_SHOW_MINUS);
  FillBookAndDayRows(price, iDec, fRefer);
  SetPlainCell(16, 1, FloatToString(price.m_fChangeRate, 2, TRUE, TRUE, FALSE) + L"%", ESCText);
  // The indices are those of capitalFields: 0 total shares, 1 circulating shares, 2 earnings per
  // share, 3 net assets per share. The cells do not follow that order.
  SetPlainCell(16, 3, PriceFitText(pCapital[0], 0), ESCText);
  QLNX_NUMBER(17, 1, pCapital[3], 2, TRUE);
  SetPlainCell(17, 3, PriceFitText(pCapital[1], 0), ESCText);
  SetPlainCell(18, 1, PriceFitText(pCapital[2], 3), ESCText);
  SetPlainCell(18, 3, PriceFitText(price.m_fMarketWinRate, 2), ESCText);
  SetBottomLines(m_GridQuote, {0, 5, 10, 14, 15, 18});
}

// The breadth lists take the first n rows and everything else is placed relative to n. With 9
// lists the latest value lands in row 9 and the low in row 17.
void CIoViewPrice::FillIndex(const CRealtimePrice& price, int iDec, float fRefer)
{
  const int n = (int)m_aBreadthLists.size();
  for (int i = 0; i < n; ++i)
  {
    // Tested before the sum, so that a list without a row in the table is not added up for
    // nothing.
    if (!SysCell(m_GridQuote, i, 1)) continue;
    QLNX_VOLUME(i, 1, SumListAmount(m_aBreadthLists[(size_t)i]), TRUE);
  }
  QLNX_PRICE(n, 1, price.m_fPriceNew);
  QLNX_PRICE(n + 1, 1, price.m_fPriceOpen);
  QLNX_PRICE(n + 2, 1, price.m_fPricePrevClose);
  // Without a latest value there is no change to show: the difference from the close would read as a fall of
  // the whole index (a plainly wrong figure).
  if (price.m_fPriceNew == 0)
  {
    SetSymbolCell(n + 3, 1, L" -", 0);
    SetSymbolCell(n + 4, 1, L" -", 0);
  }
  else
  {
    SetSymbolCell(n + 3, 1, PriceSignedText(price.m_fPriceNew - fRefer, 0, iDec, FALSE, TRUE), 0);
    // A zero reference is passed on as 0 percent, which keeps the division defined.
    const float pct = fRefer != 0 ? (price.m_fPriceNew - fRefer) / fRefer * 100.0f : 0.0f;
    SetSymbolCell(n + 4, 1, PriceSignedText(pct, 0, 2, FALSE, TRUE, TRUE), 0);
  }
  QLNX_VOLUME(n + 5, 1, price.m_fVolumeTotal, TRUE);
  QLNX_VOLUME(n + 6, 1, price.m_fAmount, TRUE);
  QLNX_PRICE(n + 7, 1, price.m_fPriceHigh);
  QLNX_PRICE(n + 8, 1, price.m_fPriceLow);
  // One line closes the breadth block. Without lists n - 1 would be -1, so row 0 is used.
  std::vector<int> lines = {n >= 1 ? n - 1 : 0, n + 8};
  if (!IsBreadthIndex())
  {
    lines.push_back(n + 9);
    lines.push_back(n + 10);
  }
  SetBottomLines(m_GridQuote, lines);
  SetBottomLines(m_GridBreadth, {0});
}

void CIoViewPrice::FillWarrant(const CRealtimePrice& price, int iDec, float fRefer)
{
  float sb = 0, sa = 0;
  PriceBookSums(price, true, sb, sa);
  SetSymbolCell(0, 1, PriceSignedText(PriceOrderRatio(sb, sa), 0, 2, FALSE, TRUE, TRUE), 0);
  SetSymbolCell(0, 3, L"-", 0);
  FillBookAndDayRows(price, iDec, fRefer);
  // No limit price reaches the terminal: both limit cells show a dash. The warrant's terms below are not
  // filled by the quote update either: each value cell shows a dash.
  SetPlainCell(16, 1, L"-", ESCText);
  SetPlainCell(16, 3, L"-", ESCText);
  SetPlainCell(17, 1, L"-", ESCText);
  SetPlainCell(17, 3, L"-", ESCText);
  SetPlainCell(18, 3, L"-", ESCText);
  SetPlainCell(19, 1, L"-", ESCText);
  SetSymbolCell(19, 3, L"-", 0);
  SetPlainCell(20, 1, L"-", ESCText);
  SetSymbolCell(20, 3, L"-", 0);
  SetBottomLines(m_GridQuote, {0, 5, 10, 14, 15, 18, 20});
}

void CIoViewPrice::FillForex(const CRealtimePrice& price, int iDec, float fRefer)
{
  float sb = 0, sa = 0;
  PriceBookSums(price, true, sb, sa);
  // Only level 0 of each side has a cell here, though the ratio in row 8 is taken over all five
  // levels.
  QLNX_PRICE(0, 1, price.m_astSellPrices[0].m_fPrice);
  SetSymbolCell(0, 3, L"-", 0);
  QLNX_PRICE(1, 1, price.m_astBuyPrices[0].m_fPrice);
  SetSymbolCell(1, 3, L"-", 0);
  QLNX_PRICE(2, 1, price.m_fPriceNew);
  QLNX_PRICE(2, 3, price.m_fPriceAvg);
  QLNX_CHANGE(3, 1);
  QLNX_PRICE(3, 3, price.m_fPricePrevClose);
  QLNX_CHANGE_PCT(4, 1);
  QLNX_PRICE(4, 3, price.m_fPriceOpen);
  QLNX_VOLUME(5, 1, price.m_fVolumeTotal, TRUE);
  QLNX_PRICE(5, 3, price.m_fPriceHigh);
  QLNX_VOLUME(6, 1, price.m_fVolumeCur, TRUE);
  QLNX_PRICE(6, 3, price.m_fPriceLow);
  SetPlainCell(7, 1, FloatToString(price.m_fAmount, 0, TRUE, TRUE, FALSE), ESCAmount);
  QLNX_NUMBER(7, 3, price.m_fVolumeRate, 2, FALSE);
  SetSymbolCell(8, 1, PriceSignedText(PriceOrderRatio(sb, sa), 0, 2, FALSE, TRUE, TRUE), 0);
  QLNX_OUTER(9, 1, TRUE);
  QLNX_INNER(9, 3, TRUE);
  SetBottomLines(m_GridQuote, {1, 7, 8, 9});
}

// Serves three layouts: the five-level book, which is finished inside its own branch, kind 0 with
// an imbalance row on top, and the other kinds without that row.
void CIoViewPrice::FillFutures(const CRealtimePrice& price, int iDec, float fRefer, int iKind)
{
  // Negative when the holding has shrunk since the previous figure.
  const float deltaHold = price.m_fHold - price.m_fHoldPrev;
  if (IsFiveLevelFutures())
  {
    for (int i = 0; i < 5; ++i)
    {
      // One row higher than in the stock layout, as there is no imbalance row: level 0 sits in row
      // 4 for sell and row 5 for buy.
      QLNX_PRICE(4 - i, 1, price.m_astSellPrices[i].m_fPrice);
      QLNX_VOLUME(4 - i, 3, price.m_astSellPrices[i].m_fVolume, FALSE);
      QLNX_PRICE(5 + i, 1, price.m_astBuyPrices[i].m_fPrice);
      QLNX_VOLUME(5 + i, 3, price.m_astBuyPrices[i].m_fVolume, FALSE);
    }
    QLNX_PRICE(10, 1, price.m_fPriceNew);
    QLNX_PRICE(10, 3, price.m_fPriceAvg);
    QLNX_CHANGE(11, 1);
    QLNX_PRICE(11, 3, price.m_fPricePrevBalance);
    QLNX_CHANGE_PCT(12, 1);
    QLNX_PRICE(12, 3, price.m_fPriceOpen);
    QLNX_VOLUME(13, 1, price.m_fVolumeTotal, TRUE);
    QLNX_PRICE(13, 3, price.m_fPriceHigh);
    QLNX_VOLUME(14, 1, price.m_fVolumeCur, FALSE);
    QLNX_PRICE(14, 3, price.m_fPriceLow);
    QLNX_VOLUME(15, 1, price.m_fHold, TRUE);
    SetPlainCell(15, 3, FloatToString(deltaHold, 0, TRUE, TRUE, FALSE), ESCVolume, TRUE);
    QLNX_OUTER(16, 1, TRUE);
    QLNX_INNER(16, 3, TRUE);
    SetBottomLines(m_GridQuote, {4, 9, 13, 14, 16});
    return;
  }
  // Shifts the shared rows down by one when row 0 is taken by the imbalance. The latest price is
  // in row 3 for kind 0 and in row 2 otherwise.
  const int r = iKind == 0 ? 1 : 0;
  if (iKind == 0)
  {
    float sb = 0, sa = 0;
    PriceBookSums(price, true, sb, sa);
    SetSymbolCell(0, 1, PriceSignedText(PriceOrderRatio(sb, sa), 0, 2, FALSE, FALSE, TRUE), 0);
    SetSymbolCell(0, 3, PriceSignedText(sb - sa, 0, 0, FALSE, FALSE), 0);
  }
  QLNX_PRICE(r, 1, price.m_astSellPrices[0].m_fPrice);
  SetPlainCell(r, 3, FloatToString(price.m_astSellPrices[0].m_fVolume, 0, FALSE, FALSE, FALSE), ESCVolume);
  QLNX_PRICE(r + 1, 1, price.m_astBuyPrices[0].m_fPrice);
  QLNX_VOLUME(r + 1, 3, price.m_astBuyPrices[0].m_fVolume, FALSE);
  QLNX_PRICE(r + 2, 1, price.m_fPriceNew);
  QLNX_PRICE(r + 2, 3, price.m_fPriceAvg);
  QLNX_CHANGE(r + 3, 1);
  QLNX_PRICE(r + 3, 3, price.m_fPricePrevBalance);
  QLNX_CHANGE_PCT(r + 4, 1);
  QLNX_PRICE(r + 4, 3, price.m_fPriceOpen);
  QLNX_VOLUME(r + 5, 1, price.m_fVolumeTotal, FALSE);
  QLNX_PRICE(r + 5, 3, price.m_fPriceHigh);
  QLNX_VOLUME(r + 6, 1, price.m_fVolumeCur, FALSE);
  QLNX_PRICE(r + 6, 3, price.m_fPriceLow);
  QLNX_VOLUME(r + 7, 1, price.m_fHold, FALSE);
  SetPlainCell(r + 7, 3, FloatToString(deltaHold, 0, FALSE, TRUE, FALSE), ESCVolume, TRUE);
  QLNX_OUTER(r + 8, 1, FALSE);
  QLNX_INNER(r + 8, 3, FALSE);
  std::vector<int> lines = {r + 1, r + 6, r + 7, r + 8};
  if (iKind == 0)
  {
    lines.push_back(0);
    // For kind 0 the shared rows end at r + 8 = 9, so the tick rows start directly below, at row
    // 10.
    if (IsShowFutureCnTick())
    {
      SetSymbolCell(10, 1, PriceSignedText(price.m_fHoldCur, 0, 0, FALSE, FALSE), GCS_SHOW_MINUS);
      SetPlainCell(10, 3, m_strLastTickKind, m_iLastTickKindColor);
      // Splits the total volume into two parts whose sum is the volume and whose difference is the
      // change in holding. A volume of 1000 with a change of 200 gives 600 here and 400 in the
      // next cell.
      SetPlainCell(11, 1, FloatToString((price.m_fVolumeTotal + deltaHold) / 2, 0, TRUE, FALSE, FALSE), ESCVolume);
      SetPlainCell(11, 3, FloatToString((price.m_fVolumeTotal - deltaHold) / 2, 0, TRUE, FALSE, FALSE), ESCVolume);
      ShowTickStats(FALSE);
      lines.push_back(13);
    }
  }
  SetBottomLines(m_GridQuote, lines);
}

#undef QLNX_PRICE
#undef QLNX_CHANGE
#undef QLNX_CHANGE_PCT
#undef QLNX_VOLUME
#undef QLNX_NUMBER
#undef QLNX_OUTER
#undef QLNX_INNER

/*
 * Keeps one holding per product, derived from the borrowed trade book, and shows it as a grid row.
 * Apply does the main work: it scans the product's trades for averages and sums, then updates the
 * units, cost, values and profits of the holding. AddTransaction applies one new trade, while
 * RebuildHolding and RemoveTransaction reset the holding and apply its trades again in book order.
 * The scans read the book itself, so the book must be changed before these methods are called.
 * UpdatePrices revalues the stored holdings without going back to the trades.
 */
#include "features/profitloss/GridCtrlHoldings.h"

#include <cmath>

#include "features/profitloss/ProfitLossGridLayout.h"

namespace {

// A price cut to three decimals: (p + 0.0005) x 1000 truncated, / 1000.
double RoundPrice(double price)
{
  // Adding 0.0005 first makes the cut a rounding for positive prices: 1.2346 becomes 1235.1, is
  // cut to 1235 and gives 1.235. A positive price below 0.0005 gives 0, which MarketPriceOf treats
  // as no price.
  return std::trunc((price + 0.0005) * 1000) / 1000;
}

bool SameProduct(const CString& a, const CString& b)
{
  return a.CompareNoCase(b) == 0;
}


}  // namespace

CGridCtrlHoldings::CGridCtrlHoldings()
{
  CModleHoldings prototype;
  prototype.InitTableHead();
  m_pTable = std::make_unique<CTableHoldings>(prototype);
}

CGridCtrlHoldings::~CGridCtrlHoldings() = default;

BOOL CGridCtrlHoldings::InitGrid()
{
  profitloss_grid::InitGrid(*this, profitloss_grid::EGKHoldings);
  return TRUE;
}

BOOL CGridCtrlHoldings::InitHeader()
{
  return profitloss_grid::InitHeader(*this, m_pTable.get(), m_pTable->GetColumnCount());
}

BOOL CGridCtrlHoldings::RefreshRows(int first, int last)
{
  const int records = m_pTable->GetCount();
  // PrepareRows also settles first and last, so a -1 has become a real row before the loop uses
  // it. Records start at grid row 1, hence record r - 1 for row r.
  if (!profitloss_grid::PrepareRows(*this, records, true, first, last)) return FALSE;
  for (int r = first; r <= last; ++r)
    if (const CModleHoldings* record = m_pTable->GetAt(r - 1)) FillRow(record, r);
  profitloss_grid::FinishRows(*this);
  return TRUE;
}

CString CGridCtrlHoldings::BuildValueFormat(const CString& code) const
{
  return profitloss_grid::BuildValueFormat(code);
}

void CGridCtrlHoldings::FillRow(const CModleHoldings* record, int row)
{
  if (!record) return;
  using profitloss_grid::kFormatLeft;
  using profitloss_grid::kFormatRight;
  const CString format = BuildValueFormat(record->GetProductCode());
  auto value = [&format](double v) { return CString::Formatted(format.GetString(), v); };
  const bool perUnit = record->GetPerUnitFeeMode();
  const int units = record->GetStickNums();
  // The order here is the column order. Per-unit holdings leave the paid and market value cells
  // blank, and a short holding shows no market value either. Only a positive count needs its sign
  // added: 60 shows as +60, -60 as -60 and 0 as 0.
  const CString texts[8] = {
      record->GetProductCode(),
      units > 0 ? CString::Formatted(L"+%d", units) : CString::Formatted(L"%d", units),
      perUnit ? CString() : value(record->GetPayValue()),
      value(record->GetBlanValue()),
      value(record->GetBuyValue()),
      perUnit || units < 0 ? CString() : value(record->GetMarkValue()),
      value(record->GetWinValue()),
      value(record->GetBadValue()),
  };
  for (int col = 0; col < 8; ++col)
    if (!profitloss_grid::SetCell(*this, row, col, col < 6 ? kFormatRight : kFormatLeft, texts[col])) return;
}

CModleHoldings* CGridCtrlHoldings::FindHolding(const CString& code, int& index) const
{
  for (int i = 0; i < m_pTable->GetCount(); ++i) {
    CModleHoldings* holding = m_pTable->GetAt(i);
    if (SameProduct(holding->GetProductCode(), code)) {
      index = i;
      return holding;
    }
  }
  return nullptr;
}

bool CGridCtrlHoldings::RemoveHolding(int index)
{
  return m_pTable->RemoveAt(index);
}

double CGridCtrlHoldings::MarketPriceOf(const CModleTransaction& t) const
{
  const double q = RoundPrice(m_pTable->GetCurrentPrice(t.GetProductCode()));
  // With no usable latest price the trade's own price stands in, and that one is not cut to three
  // decimals.
  return q > 0 ? q : t.GetBuyValue();
}

const std::vector<const CModleTransaction*>& CGridCtrlHoldings::TradesOf(const CString& product)
{
  // The result is a reference, so the empty list has to outlive the call; being static it does.
  static const std::vector<const CModleTransaction*> kNone;
  return m_pTransactions ? m_pTransactions->TradesOf(product) : kNone;
}

// Average price of one side over the merchandise's trades: sells (n p x - f) / (n x), buys (f + n p x) / (n x).
// The scan stops after the trade of that side with t's key; trades of the other side never stop it.
double CGridCtrlHoldings::AverageTradePrice(const CModleTransaction& t, bool sells)
{
  // Cleared on entry whichever side is asked for, so a call for the sells leaves 0 here.
  m_iBoughtUnits = 0;
  if (!m_pTransactions) return 0;
  // Buys of 100 at 10 and 100 at 11, each with fee 5 and rate 1, give (1005 + 1105) / 200 = 10.55.
  // The fee raises a buy average and lowers a sell average.
  double amount = 0, units = 0;
  for (const CModleTransaction* s : TradesOf(t.GetProductCode())) {
    if (s->GetBuyOrSell() != sells) continue;
    const double n = s->GetStickNums(), p = s->GetBuyValue(), x = s->GetExchangeRate(), f = s->GetHandValue();
    if (sells) {
      amount += n * p * x - f;
    } else {
      amount += f + n * p * x;
      m_iBoughtUnits += s->GetStickNums();
    }
    units += n * x;
    if (s->GetTradeKey() == t.GetTradeKey()) break;
  }
  return units > 0 ? amount / units : 0;
}

// Unlike AverageTradePrice, one scan covers both sides and stops at t whichever side it is on. If
// t's key is not in the book, the sums cover all trades of the product.
CGridCtrlHoldings::T_Sums CGridCtrlHoldings::SumsUpTo(const CModleTransaction& t)
{
  T_Sums sums;
  if (!m_pTransactions) return sums;
  for (const CModleTransaction* s : TradesOf(t.GetProductCode())) {
    const double n = s->GetStickNums(), p = s->GetBuyValue(), x = s->GetExchangeRate(), f = s->GetHandValue();
    if (s->GetBuyOrSell()) {
      sums.sellAmount += n * p * x - f;
      sums.sellUnits += n * x;
      sums.received += s->GetGetValue();
    } else {
      sums.buyAmount += f + n * p * x;
      sums.buyUnits += n * x;
      sums.paid += s->GetPayValue();
    }
    if (s->GetTradeKey() == t.GetTradeKey()) break;
  }
  return sums;
}

// What the sells brought is taken off the cost of the units left. After buying 100 at 10 with fee
// 5 and selling 40 at 12 with fee 4, at rate 1, the result is (1005 - 476) / 60 = 8.82. Equal
// units on both sides give 0 instead of a division by zero.
double CGridCtrlHoldings::AverageLongCost(const CModleTransaction& t)
{
  const T_Sums s = SumsUpTo(t);
  const double units = s.buyUnits - s.sellUnits;
  return units != 0 ? (s.buyAmount - s.sellAmount) / units : 0;
}

double CGridCtrlHoldings::AverageShortPrice(const CModleTransaction& t)
{
  const T_Sums s = SumsUpTo(t);
  const double units = s.sellUnits - s.buyUnits;
  return units != 0 ? (s.sellAmount - s.buyAmount) / units : 0;
}

double CGridCtrlHoldings::NetCashInvested(const CModleTransaction& t)
{
  const T_Sums s = SumsUpTo(t);
  return s.paid - s.received;
}

void CGridCtrlHoldings::ResetHolding(CModleHoldings& holding)
{
  // The row and the object stay in the table, so pointers to the holding remain valid and Apply
  // finds it again by its product code.
  CModleHoldings fresh;
  fresh.SetProductCode(holding.GetProductCode());
  fresh.SetGroupTag(holding.GetGroupTag());
  holding = fresh;
}

CModleHoldings* CGridCtrlHoldings::ApplyTransaction(CModleTransaction t, int& row, bool create, bool refresh)
{
  return Apply(t, row, create, refresh);
}

// Applies one trade in a fixed order: averages from the book, then units and paid amount, then
// average price, market value, realised and unrealised profit. The later steps depend on the unit
// count and prices set by the earlier ones. On return row is the 1-based grid row, or -1 when
// there is no holding and create is false.
CModleHoldings* CGridCtrlHoldings::Apply(const CModleTransaction& t, int& row, bool create, bool refresh)
{
  const int n = t.GetStickNums();
  const double x = t.GetExchangeRate();
  const bool sell = t.GetBuyOrSell();
  // K: what the sells brought over what the buys cost, for the units bought; the buys call last, so that
  // the bought units are its.
  const double sellAverage = AverageTradePrice(t, true);
  const double buyAverage = AverageTradePrice(t, false);
  const double k = (sellAverage - buyAverage) * m_iBoughtUnits;

  int index = -1;
  CModleHoldings* h = FindHolding(t.GetProductCode(), index);
  std::unique_ptr<CModleHoldings> created;
  const bool isNew = h == nullptr;
  if (isNew) {
    if (!create) {
      row = -1;
      return nullptr;
    }
    created = std::make_unique<CModleHoldings>();
    h = created.get();
  }
  const bool perUnit = t.GetPerUnitFeeMode();
  h->SetPerUnitFeeMode(perUnit);
  h->SetExchangeRate(x);

  if (isNew) {
    h->SetStickNums(sell ? -n : n);
    h->SetPayValue(sell ? -t.GetGetValue() : t.GetPayValue());
    h->SetProductCode(t.GetProductCode());
  } else {
    // Units are signed, so a sell can carry a long holding through 0 into a short one: 100 held
    // less 150 sold leaves -50.
    h->SetStickNums(h->GetStickNums() + (sell ? -n : n));
    h->SetPayValue(h->GetPayValue() + (sell ? -t.GetGetValue() : t.GetPayValue()));
  }
  const int c = h->GetStickNums();

  // Per-unit holdings use the net average of what is left, the others the plain average of the
  // side they are on. In the case of 100 bought and 40 sold above, that is 8.82 against 10.05.
  if (perUnit)
    h->SetBlanValue(c > 0 ? AverageLongCost(t) : c < 0 ? AverageShortPrice(t) : 0);
  else if (isNew)
    h->SetBlanValue(sell ? AverageTradePrice(t, true) : AverageTradePrice(t, false));
  else
    h->SetBlanValue(c > 0 ? AverageTradePrice(t, false) : c < 0 ? AverageTradePrice(t, true) : 0);

  const double m = MarketPriceOf(t);
  h->SetBuyValue(m);
  if (isNew)
    h->SetMarkValue(sell ? 0 : n * m);
  else if (sell)
    h->SetMarkValue(c > 0 ? c * m : 0);
  else
    h->SetMarkValue(c > 0 ? c * t.GetBuyValue() : 0);  // the trade price until the next revaluation

  // A per-unit holding shows a realised profit only once it is back at 0 units. A sell that leaves
  // units open clears it, and a buy that does so keeps the former figure.
  if (perUnit) {
    if (c == 0)
      h->SetWinValue(k * x);
    else if (isNew || sell)
      h->SetWinValue(0);
  } else if (isNew) {
    // If a new holding starts with a sell and the book has no buys of the product, m_iBoughtUnits
    // was 0 and so k is 0.
    h->SetWinValue(sell ? k : 0);
  } else if (sell) {
    // The cost of the units left less the net cash put in gives the profit of the units sold. With
    // 1005 paid, 476 received and 60 units left at 10.05, that is 603 - 529 = 74. A sell that
    // leaves nothing long takes k.
    h->SetWinValue(c > 0 ? c * AverageTradePrice(t, false) - NetCashInvested(t) : k);
  } else if (c <= 0) {
    // Reached by a buy that closes or only reduces a short holding; a buy that ends long leaves
    // the realised profit alone.
    h->SetWinValue(k);
  }

  if (perUnit) {
    const double a = c > 0 ? AverageLongCost(t) : AverageShortPrice(t);
    // The signed count makes a falling price a gain for a short holding: (11 - 11.96) x -60 = 57.6
    // at rate 1. At 0 units the product is 0 whatever the average.
    h->SetBadValue((h->GetBuyValue() - a) * c * x);
  } else {
    h->SetBadValue((h->GetBuyValue() - h->GetBlanValue()) * c);
  }

  if (isNew) {
    m_pTable->Add(created.release());  // the table owns it from here on
    row = m_pTable->GetCount();
  } else {
    row = index + 1;
  }
  if (row > 0 && refresh) RefreshRows(row, row);
  return h;
}

CModleHoldings* CGridCtrlHoldings::AddTransaction(CModleTransaction t)
{
  int row = -1;
  return ApplyTransaction(t, row, true, true);
}

CModleHoldings* CGridCtrlHoldings::RebuildHolding(CModleTransaction /*before*/, CModleTransaction after)
{
  if (!m_pTransactions) return nullptr;
  int index = -1;
  if (CModleHoldings* holding = FindHolding(after.GetProductCode(), index)) ResetHolding(*holding);
  CModleHoldings* last = nullptr;
  int row = 0;
  // The list is copied because Apply calls TradesOf again while this loop runs. Refreshing is left
  // until after the loop, so the row is filled once, with the final figures.
  const std::vector<const CModleTransaction*> trades = TradesOf(after.GetProductCode());
  for (const CModleTransaction* s : trades) last = Apply(*s, row, true, false);
  RefreshRows(row, row);
  return last;
}

CModleHoldings* CGridCtrlHoldings::RemoveTransaction(CModleTransaction t)
{
  if (!m_pTransactions) return nullptr;
  int index = -1;
  CModleHoldings* holding = FindHolding(t.GetProductCode(), index);
  if (holding) ResetHolding(*holding);
  CModleHoldings* last = nullptr;
  int row = 0;
  const std::vector<const CModleTransaction*> trades = TradesOf(t.GetProductCode());
  for (const CModleTransaction* s : trades)
    if (s->GetTradeKey() != t.GetTradeKey()) last = Apply(*s, row, true, false);
  // If a trade was applied, the holding lives on. Otherwise nothing has touched the table since
  // FindHolding, so index still names the row to remove.
  if (last) {
    RefreshRows(-1, -1);
    return last;
  }
  if (holding) {
    RemoveHolding(index);
    RefreshRows(-1, -1);
  }
  return nullptr;
}

void CGridCtrlHoldings::UpdatePrices()
{
  int first = -1, last = -1;
  for (int i = 0; i < m_pTable->GetCount(); ++i) {
    CModleHoldings* h = m_pTable->GetAt(i);
    const double p = m_pTable->GetCurrentPrice(h->GetProductCode());
    // Without a price the old figures stay. The comparison uses the uncut price while Apply stores
    // a cut one, so 1.23456 counts as a change once after a trade.
    if (p <= 0 || p == h->GetBuyValue()) continue;
    h->SetBuyValue(p);
    if (first < 0) first = i;
    last = i;
    const int units = h->GetStickNums();
    h->SetMarkValue(h->GetPerUnitFeeMode() || units > 0 ? units * p : 0);
    double bad = (RoundPrice(p) - h->GetBlanValue()) * units;
    if (h->GetPerUnitFeeMode()) bad *= h->GetExchangeRate();
    h->SetBadValue(bad);
  }
  // One range spans the first to the last changed row, so unchanged rows between them are filled
  // again too.
  if (first >= 0) RefreshRows(first + 1, last + 1);
}

void CGridCtrlHoldings::GetTotals(double& marketValue, double& realised, double& unrealised) const
{
  marketValue = realised = unrealised = 0;
  for (int i = 0; i < m_pTable->GetCount(); ++i) {
    const CModleHoldings* h = m_pTable->GetAt(i);
    marketValue += h->GetMarkValue();
    realised += h->GetWinValue();
    unrealised += h->GetBadValue();
  }
}

int CGridCtrlHoldings::TidyRecords()
{
  if (!m_pTransactions) return 0;
  int removed = 0;
  // Both loops run backwards, so a removal does not shift the entries still to be visited.
  for (int i = m_pTable->GetCount() - 1; i >= 0; --i) {
    const CModleHoldings* h = m_pTable->GetAt(i);
    if (h->GetStickNums() != 0) continue;
    const CString product = h->GetProductCode();
    for (int j = m_pTransactions->GetCount() - 1; j >= 0; --j) {
      if (SameProduct(m_pTransactions->GetAt(j)->GetProductCode(), product)) {
        m_pTransactions->RemoveAt(j);
        ++removed;
      }
    }
    m_pTable->RemoveAt(i);
  }
  RefreshRows(-1, -1);
  return removed;
}

/*
 * Works out the realised profit of each sell that closes long units and keeps the results as
 * records in a grid. Inserts, edits and deletes all lead to RebuildRecords, which replays the
 * product's trades from the borrowed book with a running average cost. It then replaces the
 * product's records in the table and refreshes the rows. The book must already hold the change
 * when these methods are called.
 */
#include "features/profitloss/GridCtrlProfitLoss.h"

#include <vector>

#include "features/profitloss/ProfitLossGridLayout.h"

CGridCtrlProfitLoss::CGridCtrlProfitLoss()
{
  CModleProfitLoss prototype;
  prototype.InitTableHead();
  m_pTable = std::make_unique<CTableProfitLoss>(prototype);
}

CGridCtrlProfitLoss::~CGridCtrlProfitLoss() = default;

BOOL CGridCtrlProfitLoss::InitGrid()
{
  profitloss_grid::InitGrid(*this, profitloss_grid::EGKProfitLoss);
  return TRUE;
}

BOOL CGridCtrlProfitLoss::InitHeader()
{
  return profitloss_grid::InitHeader(*this, m_pTable.get(), m_pTable->GetColumnCount() - 1);
}

BOOL CGridCtrlProfitLoss::RefreshRows(int first, int last)
{
  const int records = m_pTable->GetCount();
  if (!profitloss_grid::PrepareRows(*this, records, true, first, last)) return FALSE;
  for (int r = first; r <= last; ++r)
    if (const CModleProfitLoss* record = m_pTable->GetAt(r - 1)) FillRow(record, r);
  profitloss_grid::FinishRows(*this);
  return TRUE;
}

void CGridCtrlProfitLoss::FillRow(const CModleProfitLoss* record, int row)
{
  if (!record) return;
  const CString texts[9] = {
      record->GetProductCode(),
      CString::Formatted(L"%d", record->GetStickNums()),
      CString::Formatted(L"%.3f", (double)record->GetPayValue()),
      CString::Formatted(L"%.2f", (double)record->GetSellValue()),
      CString::Formatted(L"%.2f", (double)record->GetProfitlossValue()),
      CString::Formatted(L"%.2f", (double)record->GetBuyHandValue()),
      CString::Formatted(L"%.2f", (double)record->GetSellHandValue()),
      CString::Formatted(L"%.2f", (double)record->GetFlValue()),
      record->GetStrDateTime(),
  };
  for (int col = 0; col < 9; ++col) {
    const UINT format = col == 0 ? profitloss_grid::kFormatLeft : profitloss_grid::kFormatRight;
    if (!profitloss_grid::SetCell(*this, row, col, format, texts[col])) return;
  }
}

bool CGridCtrlProfitLoss::RemoveRecord(int index)
{
  return m_pTable->RemoveAt(index);
}

CModleProfitLoss* CGridCtrlProfitLoss::FindRecord(const CString& code, int id, int& index) const
{
  for (int i = 0; i < m_pTable->GetCount(); ++i) {
    CModleProfitLoss* record = m_pTable->GetAt(i);
    // Both parts are compared, since a product can have one record for each of several sells.
    if (record->GetProductCode().CompareNoCase(code) == 0 && record->GetTrnsID() == id) {
      index = i;
      return record;
    }
  }
  return nullptr;
}

bool CGridCtrlProfitLoss::UpdateFromTransaction(CModleTransaction before, CModleTransaction after)
{
  // A trade moved to another product changes the results of both, so the former product is
  // replayed too; a mere change of case does not count as a move.
  if (before.GetProductCode().CompareNoCase(after.GetProductCode()) != 0) RebuildRecords(before.GetProductCode());
  RebuildRecords(after.GetProductCode());
  return before.GetBuyOrSell();
}

bool CGridCtrlProfitLoss::RemoveForTransaction(CModleTransaction t)
{
  int index = -1;
  // Looked up before the rebuild, which drops the record of the deleted sell. For a buy the lookup
  // is skipped and the result is false.
  const bool had = t.GetBuyOrSell() && FindRecord(t.GetProductCode(), t.GetID(), index) != nullptr;
  RebuildRecords(t.GetProductCode());
  return had;
}

// The records of a product are made again from its trades after every change: rewritten field by field, an
// edited sell's record would take the sell's paid amount (0) as its profit (a plainly wrong figure).
void CGridCtrlProfitLoss::RebuildRecords(const CString& product)
{
  std::vector<CModleProfitLoss> made;
  if (m_pTransactions) {
    // The long holding as the book builds it up: units, their cost without fees and their buy fees.
    double units = 0, cost = 0, fees = 0;
    for (const CModleTransaction* t : m_pTransactions->TradesOf(product)) {
      const double n = t->GetStickNums();
      if (!t->GetBuyOrSell()) {
        units += n;
        cost += n * t->GetBuyValue();
        fees += t->GetHandValue();
        continue;
      }
      // Sells with nothing long to close make no record, and the test also keeps units from being
      // 0 in the divisions below.
      if (units <= 0 || n <= 0) continue;
      // A sell larger than the holding closes only what is held: with 100 held and 150 sold,
      // closed is 100. The other 50 are not carried forward, so a later buy starts a new long
      // holding with its full count.
      const double closed = n < units ? n : units;
      const double averagePrice = cost / units;
      const double feeShare = fees * closed / units;
      if (t->GetID() != -1) {
        CModleProfitLoss record;
        // After a buy of 100 at 10 with fee 5, a sell of 40 at 12 with fee 4 makes a profit of 80.
        // The buy fee share is 5 x 40 / 100 = 2, so the net figure is 80 - 2 - 4 = 74.
        const double profit = (t->GetBuyValue() - averagePrice) * closed;
        record.SetProductCode(t->GetProductCode());
        record.SetStickNums((int)closed);
        record.SetPayValue((float)((cost + fees) / units));
        record.SetSellValue((float)t->GetBuyValue());
        record.SetProfitlossValue((float)profit);
        record.SetBuyHandValue((float)feeShare);
        record.SetSellHandValue((float)t->GetHandValue());
        record.SetFlValue((float)(profit - feeShare - t->GetHandValue()));
        record.SetStrDateTime(t->GetStrDateTime());
        record.SetTrnsID(t->GetID());
        made.push_back(record);
      }
      // Done for sells without an id too, as they still use up the holding. In the example cost
      // falls to 600, fees to 3 and units to 60, which leaves the average price at 10.
      cost -= averagePrice * closed;
      fees -= feeShare;
      units -= closed;
    }
  }
  std::vector<int> held;
  for (int i = 0; i < m_pTable->GetCount(); ++i)
    if (m_pTable->GetAt(i)->GetProductCode().CompareNoCase(product) == 0) held.push_back(i);
  // Without a book, made is empty, so any records of the product are removed further down.
  if (held.size() == made.size()) {
    // As many records as before: they keep their places and only their rows are filled again.
    for (size_t k = 0; k < held.size(); ++k) {
      *m_pTable->GetAt(held[k]) = made[k];
      RefreshRows(held[k] + 1, held[k] + 1);
    }
    return;
  }
  // The indexes were collected in rising order; removing from the highest down keeps the remaining
  // ones valid. The new records then go to the end of the table.
  for (auto it = held.rbegin(); it != held.rend(); ++it) m_pTable->RemoveAt(*it);
  for (const CModleProfitLoss& record : made) m_pTable->Add(new CModleProfitLoss(record));  // owned by the table
  RefreshRows(-1, -1);
}

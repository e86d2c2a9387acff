/*
 * Keeps the trade book and shows each trade as a grid row. AddTransaction is the way in: it gives
 * a trade without an id its key and number, hands the record to the table and fills the new row.
 * The key and id are what other code uses to find a trade again, so they are set before the record
 * enters the book.
 */
#include "features/profitloss/GridCtrlTransaction.h"

#include "common/Language.h"
#include "features/profitloss/ProfitLossGridLayout.h"
#include "platform/core/Guid.h"

CGridCtrlTransaction::CGridCtrlTransaction()
{
  CModleTransaction prototype;
  prototype.InitTableHead();
  m_pTable = std::make_unique<CTableTransaction>(prototype);
}

CGridCtrlTransaction::~CGridCtrlTransaction() = default;

BOOL CGridCtrlTransaction::InitGrid()
{
  profitloss_grid::InitGrid(*this, profitloss_grid::EGKTransaction);
  return TRUE;
}

BOOL CGridCtrlTransaction::InitHeader()
{
  return profitloss_grid::InitHeader(*this, m_pTable.get(), m_pTable->GetColumnCount());
}

BOOL CGridCtrlTransaction::RefreshRows(int first, int last)
{
  const int records = m_pTable->GetCount();
  // Passing false keeps the row count from shrinking, so a removed trade's row has to be deleted
  // separately.
  if (!profitloss_grid::PrepareRows(*this, records, false, first, last)) return FALSE;
  for (int r = first; r <= last; ++r)
    if (const CModleTransaction* record = m_pTable->GetAt(r - 1)) FillRow(record, r);
  // The columns keep the widths of the trade record's column descriptions: a long product text is cut at the
  // end of its 100 pixels.
  profitloss_grid::FinishRows(*this);
  return TRUE;
}

CString CGridCtrlTransaction::BuildValueFormat(const CString& code) const
{
  return profitloss_grid::BuildValueFormat(code);
}

void CGridCtrlTransaction::FillRow(const CModleTransaction* record, int row)
{
  if (!record) return;
  using profitloss_grid::kFormatLeft;
  using profitloss_grid::kFormatRight;
  const CString format = BuildValueFormat(record->GetProductCode());
  auto value = [&format](double v) { return CString::Formatted(format.GetString(), v); };
  const bool sell = record->GetBuyOrSell();
  const bool perUnit = record->GetPerUnitFeeMode();
  const CString direction = sell ? CLanguage::Instance()->GetText(L"GridCtrlTransaction_246_0", L"卖出")
                                 : CLanguage::Instance()->GetText(L"GridCtrlTransaction_248_0", L"买入");
  // The sixth column holds the fee per unit or the fee rate, depending on the trade's mode. A buy
  // fills only the paid cell and a sell only the received one; per-unit trades leave both blank.
  const CString texts[10] = {
      record->GetProductCode(),
      record->GetStrDateTime(),
      direction,
      CString::Formatted(L"%d", record->GetStickNums()),
      value(record->GetBuyValue()),
      value(perUnit ? record->GetPerUnitFee() : record->GetHandLV()),
      value(record->GetHandValue()),
      !perUnit && !sell ? value(record->GetPayValue()) : CString(),
      !perUnit && sell ? value(record->GetGetValue()) : CString(),
      record->GetDesText(),
  };
  for (int col = 0; col < 10; ++col) {
    const bool left = col == 0 || col == 1 || col == 9;
    if (!profitloss_grid::SetCell(*this, row, col, left ? kFormatLeft : kFormatRight, texts[col])) return;
  }
}

CString CGridCtrlTransaction::NewTradeKey()
{
  GUID guid;
  if (!CoCreateGuid(&guid)) return CString();
  // The text is 38 characters long with leading zeros kept, so a Data1 of 0x1A prints as 0000001A.
  // The third group is in lower case, unlike the others.
  return CString::Formatted(L"{%08X-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2,
                            guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                            guid.Data4[5], guid.Data4[6], guid.Data4[7]);
}

BOOL CGridCtrlTransaction::AddTransaction(CModleTransaction* t)
{
  if (!t) return FALSE;
  // A trade that already has an id keeps both its id and its key.
  if (t->GetID() == -1) {
    const CString key = NewTradeKey();
    // If no key could be made, the trade goes in with the key it came with.
    if (!key.IsEmpty()) t->SetTradeKey(key);
    // And the next free id: the realised records name their closing sell by its id, and with every new trade at
    // -1 a record would be taken for any sell's (a wrong result).
    int largest = 0;
    for (int i = 0; i < m_pTable->GetCount(); ++i)
      if (m_pTable->GetAt(i)->GetID() > largest) largest = m_pTable->GetAt(i)->GetID();
    // An empty book gives 1, and ids 1, 2 and 5 give 6. Gaps are not filled, but the number of a
    // removed last trade can be given out again.
    t->SetID(largest + 1);
  }
  const int row = m_pTable->Add(t);  // the table owns it from here on
  if (row > 0) RefreshRows(row, row);
  return TRUE;
}

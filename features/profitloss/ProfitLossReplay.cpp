/*
 * Walks the trade book once and, at the first trade of each product key, has the holdings and then
 * the realised records rebuilt.
 */
#include "features/profitloss/ProfitLossReplay.h"

#include <string>
#include <unordered_set>

#include "features/profitloss/GridCtrlHoldings.h"
#include "features/profitloss/GridCtrlProfitLoss.h"
#include "features/profitloss/GridCtrlTransaction.h"

int ApplyBookAgain(CGridCtrlTransaction& trades, CGridCtrlHoldings& holdings, CGridCtrlProfitLoss& losses)
{
  std::unordered_set<std::wstring> done;
  CTableTransaction* book = trades.GetTable();
  for (int i = 0; i < book->GetCount(); ++i) {
    const CModleTransaction* trade = book->GetAt(i);
    if (!done.insert(CTableTransaction::ProductKey(trade->GetProductCode())).second) continue;
    // Both grids get a copy, so neither argument refers to the book's own record while they work.
    const CModleTransaction copy = *trade;
    holdings.RebuildHolding(copy, copy);
    losses.UpdateFromTransaction(copy, copy);
  }
  return (int)done.size();
}

#pragma once
// CGridCtrlHoldings: the calculator's holdings grid. One row per merchandise held or once held; every holding is
// derived from the trade book (the transaction grid's table, borrowed): a trade is applied to the holding of its
// merchandise, an edit or a delete rebuilds that holding from all its trades, live prices revalue the rows.
// A display surface: it reads nothing back from its cells. UI thread only.

#include <memory>
#include <vector>

#include "controls/grid/GridCtrl.h"
#include "features/profitloss/TableHoldings.h"
#include "features/profitloss/TableTransaction.h"

class CFile;

class CGridCtrlHoldings : public CGridCtrl
{
public:
  CGridCtrlHoldings();
  ~CGridCtrlHoldings() override;

  BOOL InitGrid();
  BOOL InitHeader();
  // Matches the row count to the table and refills rows first..last (-1: the first / the last record).
  BOOL RefreshRows(int first, int last);
  void FillRow(const CModleHoldings* record, int row);
  CString BuildValueFormat(const CString& code) const;
  BOOL ReloadAll() { return RefreshRows(-1, -1); }
  bool SaveTo(CFile* file) const { return m_pTable->SaveTo(file); }
  bool LoadFrom(CFile* file) { return m_pTable->LoadFrom(file); }
  CTableHoldings* GetTable() const { return m_pTable.get(); }

  void SetTransactionTable(CTableTransaction* table) { m_pTransactions = table; }
  // The first holding of the product (ignoring case) and its index; null, index untouched, when none.
  CModleHoldings* FindHolding(const CString& code, int& index) const;
  bool RemoveHolding(int index);

  // After a trade was appended to the book.
  CModleHoldings* AddTransaction(CModleTransaction t);
  // After a trade was edited (before is not consulted: a changed merchandise leaves the former holding as it was).
  CModleHoldings* RebuildHolding(CModleTransaction before, CModleTransaction after);
  // After a trade was removed from the book.
  CModleHoldings* RemoveTransaction(CModleTransaction t);
  CModleHoldings* ApplyTransaction(CModleTransaction t, int& row, bool create, bool refresh);

  // Running figures of t's merchandise over the book (see the .cpp).
  double AverageTradePrice(const CModleTransaction& t, bool sells);
  double AverageLongCost(const CModleTransaction& t);
  double AverageShortPrice(const CModleTransaction& t);
  double NetCashInvested(const CModleTransaction& t);

  // Revalues every holding at the latest prices; refills the rows that changed.
  void UpdatePrices();
  void GetTotals(double& marketValue, double& realised, double& unrealised) const;
  // Removes the trades of every merchandise whose holding is 0, with its holding row; returns the number of
  // trades removed (the window then refills the transaction grid).
  int TidyRecords();

private:
  // Every value of a new holding, keeping the product text and the group tag.
  static void ResetHolding(CModleHoldings& holding);
  // The market price of a trade: the latest price cut to three decimals, or the trade's own price.
  double MarketPriceOf(const CModleTransaction& t) const;
  struct T_Sums
  {
    double buyAmount = 0, buyUnits = 0, sellAmount = 0, sellUnits = 0, paid = 0, received = 0;
  };
  // The sums of t's merchandise up to and including the trade with t's key.
  T_Sums SumsUpTo(const CModleTransaction& t);
  // ApplyTransaction on a trade of the book itself, without copying it (rebuilds apply every trade again).
  CModleHoldings* Apply(const CModleTransaction& t, int& row, bool create, bool refresh);
  // The trades of a product in book order (the book's index).
  const std::vector<const CModleTransaction*>& TradesOf(const CString& product);

  std::unique_ptr<CTableHoldings> m_pTable;
  CTableTransaction* m_pTransactions = nullptr;  // the transaction grid's, borrowed
  int m_iBoughtUnits = 0;  // units bought, left by the last AverageTradePrice over the buys
};

#pragma once
// CGridCtrlProfitLoss: the calculator's realised profit and loss, one row per sell that closed units of a long
// holding (kept in a hidden control of the window and in the state file). The records of a merchandise are made
// again from its trades, in order, whenever one of its trades is inserted, edited or deleted. UI thread only.

#include <memory>

#include "controls/grid/GridCtrl.h"
#include "features/profitloss/TableProfitLoss.h"
#include "features/profitloss/TableTransaction.h"

class CFile;

class CGridCtrlProfitLoss : public CGridCtrl
{
public:
  CGridCtrlProfitLoss();
  ~CGridCtrlProfitLoss() override;

  BOOL InitGrid();
  // Nine columns: every column but the last (the closing trade's id).
  BOOL InitHeader();
  BOOL RefreshRows(int first, int last);
  void FillRow(const CModleProfitLoss* record, int row);
  BOOL ReloadAll() { return RefreshRows(-1, -1); }
  bool SaveTo(CFile* file) const { return m_pTable->SaveTo(file); }
  bool LoadFrom(CFile* file) { return m_pTable->LoadFrom(file); }
  CTableProfitLoss* GetTable() const { return m_pTable.get(); }

  void SetTransactionTable(CTableTransaction* table) { m_pTransactions = table; }
  bool RemoveRecord(int index);
  // The first record of the product (ignoring case) closed by the trade with that id.
  CModleProfitLoss* FindRecord(const CString& code, int id, int& index) const;

  // After a trade was inserted: the records of its merchandise made again.
  void AddTransaction(const CModleTransaction& t) { RebuildRecords(t.GetProductCode()); }
  // After an edit: the records of both merchandise made again; true when the trade was a sell before.
  bool UpdateFromTransaction(CModleTransaction before, CModleTransaction after);
  // After a delete (t no longer in the book): its merchandise's records made again; true when t was a sell
  // and had a record.
  bool RemoveForTransaction(CModleTransaction t);

  // Replaces the records of the product by those its trades make, in book order: a sell that closes units of
  // the long holding makes one record (closed units, the average cost with fees before the sell, the sell
  // price, the profit over the average buy price without fees, the closed units' share of the buy fees, the
  // sell's fee, the profit less both fees, the sell's date and id). Sells of trades without an id make none.
  void RebuildRecords(const CString& product);

private:
  std::unique_ptr<CTableProfitLoss> m_pTable;
  CTableTransaction* m_pTransactions = nullptr;  // the transaction grid's, borrowed
};

#pragma once
// CGridCtrlTransaction: the calculator's trade book, one row per trade in the order entered. It owns the book
// (the holdings and profit-and-loss grids borrow it) and gives every trade entered in the window its key and its
// id. A display surface: it reads nothing back from its cells. UI thread only.

#include <memory>

#include "controls/grid/GridCtrl.h"
#include "features/profitloss/TableTransaction.h"

class CFile;

class CGridCtrlTransaction : public CGridCtrl
{
public:
  CGridCtrlTransaction();
  ~CGridCtrlTransaction() override;

  BOOL InitGrid();
  BOOL InitHeader();
  // Grows the row count to the table (never shrinks it) and refills rows first..last; FALSE for an empty book.
  BOOL RefreshRows(int first, int last);
  void FillRow(const CModleTransaction* record, int row);
  CString BuildValueFormat(const CString& code) const;
  BOOL ReloadAll() { return RefreshRows(-1, -1); }
  bool SaveTo(CFile* file) const { return m_pTable->SaveTo(file); }
  bool LoadFrom(CFile* file) { return m_pTable->LoadFrom(file); }

  CTableTransaction* GetTable() const { return m_pTable.get(); }
  // Appends a heap record, which the table owns from then on. A trade without an id gets a new key and the
  // next free id (one above the largest of the book), so that a profit-and-loss record can name it.
  BOOL AddTransaction(CModleTransaction* t);
  BOOL OnTransactionChanged(CModleTransaction*) { return TRUE; }
  CModleTransaction* GetTransaction(int index) const { return m_pTable->GetAt(index); }
  // Removes and deletes the record; the caller deletes its grid row.
  bool RemoveTransaction(int index) { return m_pTable->RemoveAt(index); }

  // "{XXXXXXXX-XXXX-xxxx-XXXX-XXXXXXXXXXXX}" of a new random GUID; empty when none can be made.
  static CString NewTradeKey();

private:
  std::unique_ptr<CTableTransaction> m_pTable;
};

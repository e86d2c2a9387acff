#pragma once
// CTableTransaction: the calculator's trade book (see CTableBase), with an index of the trades of each
// merchandise in book order, so that the running figures of one merchandise do not scan the whole book. The
// index follows additions and removals; a trade's product text is never changed in place (the trade dialog
// keeps it when editing). UI thread only.

#include <string>
#include <unordered_map>
#include <vector>

#include "features/profitloss/ModleTransaction.h"
#include "features/profitloss/TableBase.h"

class CTableTransaction : public CTableBase
{
public:
  explicit CTableTransaction(const CModleTransaction& prototype) : CTableBase(prototype) {}

  CModleTransaction* GetAt(int index) const { return static_cast<CModleTransaction*>(GetRecord(index)); }
  int Add(CModleTransaction* record) { return AddRecord(record); }

  // The key under which the index keeps a product's trades: products compare ignoring case.
  static std::wstring ProductKey(const CString& product);
  // The trades whose product text equals the given one ignoring case, in book order.
  const std::vector<const CModleTransaction*>& TradesOf(const CString& product);

protected:
  std::unique_ptr<CModleBase> NewRecord() const override { return std::make_unique<CModleTransaction>(); }

private:
  std::unordered_map<std::wstring, std::vector<const CModleTransaction*>> m_mapTrades;  // product in upper case
  unsigned m_nIndexVersion = ~0u;  // the list version the index was made of
};

#pragma once
// CTableHoldings: the calculator's table of CModleHoldings records (see CTableBase). UI thread only.

#include "features/profitloss/ModleHoldings.h"
#include "features/profitloss/TableBase.h"

class CTableHoldings : public CTableBase
{
public:
  explicit CTableHoldings(const CModleHoldings& prototype) : CTableBase(prototype) {}

  CModleHoldings* GetAt(int index) const { return static_cast<CModleHoldings*>(GetRecord(index)); }
  int Add(CModleHoldings* record) { return AddRecord(record); }

protected:
  std::unique_ptr<CModleBase> NewRecord() const override { return std::make_unique<CModleHoldings>(); }
};

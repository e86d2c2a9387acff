#pragma once
// CTableTransaction: the calculator's table of CModleTransaction records (see CTableBase). UI thread only.

#include "features/profitloss/ModleTransaction.h"
#include "features/profitloss/TableBase.h"

class CTableTransaction : public CTableBase
{
public:
  explicit CTableTransaction(const CModleTransaction& prototype) : CTableBase(prototype) {}

  CModleTransaction* GetAt(int index) const { return static_cast<CModleTransaction*>(GetRecord(index)); }
  int Add(CModleTransaction* record) { return AddRecord(record); }

protected:
  std::unique_ptr<CModleBase> NewRecord() const override { return std::make_unique<CModleTransaction>(); }
};

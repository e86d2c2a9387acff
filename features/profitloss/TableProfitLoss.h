#pragma once
// CTableProfitLoss: the calculator's table of CModleProfitLoss records (see CTableBase). UI thread only.

#include "features/profitloss/ModleProfitLoss.h"
#include "features/profitloss/TableBase.h"

class CTableProfitLoss : public CTableBase
{
public:
  explicit CTableProfitLoss(const CModleProfitLoss& prototype) : CTableBase(prototype) {}

  CModleProfitLoss* GetAt(int index) const { return static_cast<CModleProfitLoss*>(GetRecord(index)); }
  int Add(CModleProfitLoss* record) { return AddRecord(record); }

protected:
  std::unique_ptr<CModleBase> NewRecord() const override { return std::make_unique<CModleProfitLoss>(); }
};

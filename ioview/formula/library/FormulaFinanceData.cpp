/*
 * Provides one constant, zero-filled record, constructed on first use and shared.
 */
#include "ioview/formula/library/FormulaFinanceData.h"

const CFormulaFinanceData& CFormulaFinanceData::Shared()
{
  static const CFormulaFinanceData record;
  return record;
}

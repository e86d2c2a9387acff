/*
 * Provides one constant finance record, constructed on the first call and shared afterwards.
 */
#include "ioview/formula/library/FinanceData.h"

const CFinanceData& CFinanceData::Shared()
{
  static const CFinanceData record;
  return record;
}

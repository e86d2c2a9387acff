#pragma once
// The kept parameter map of one leg formula (T_Arbitrage::CalcLegPrice); internal to the model sources.

#include "features/alarms/Arbitrage.h"

// The series bound to one leg formula's names, made at its first conversion and kept while the formula
// text, the leg's instrument and the model's other instruments stay, so a report refreshing eleven kinds
// per row allocates nothing per value.
struct T_Arbitrage::T_LegParams
{
  CString m_StrFormula;
  const CMerch* m_pMerch = nullptr;
  std::vector<CMerch*> m_aModelOthers;  // the legs' other-instrument lists, concatenated, when made
  std::vector<std::unique_ptr<CArbitrageFormulaVariableVar>> m_aSeries;
  CArbitrageFormulaParams m_Params;
  CArbitrageFormulaVariableVar* m_pLegSeries = nullptr;
  std::vector<std::pair<const CMerch*, CArbitrageFormulaVariableVar*>> m_aOtherSeries;
  bool m_bAllBound = false;
};

/*
 * Turns a chart's bars into the list of signal times for one rule. Calc takes over new bars and
 * SetKind a new rule number; both end in Compute, which derives the cost lines from the stored
 * bars and hands them to the CFormulaCalc rule of the current kind. GetSignals copies out whatever
 * list the last computation left, so Calc has to come first.
 */
#include "ioview/formula/ExpertTrade.h"

#include "common/Language.h"
#include "ioview/formula/FormulaCalc.h"

int CExpertTrade::Calc(const CArray<CKLine>& bars)
{
  if (bars.IsEmpty()) return 0;
  if (bars.GetSize() == m_aBars.GetSize() && bars[0].m_TimeCurrent == m_aBars[0].m_TimeCurrent)
    return 1;  // the signals stand (after a failure: the empty list)
  m_aBars.Copy(bars);
  return Compute();
}

int CExpertTrade::SetKind(int kind)
{
  if (kind == m_iKind) return 0;
  m_iKind = kind;
  // The kind is kept even without bars, so the first Calc runs the rule chosen here.
  if (m_aBars.IsEmpty()) return 0;
  return Compute();
}

int CExpertTrade::GetSignals(CArray<uint32_t>& out) const
{
  out.Copy(m_aSignals);
  return (int)out.GetSize();
}

int CExpertTrade::Compute()
{
  const int n = (int)m_aBars.GetSize();
  for (auto* line : {&m_aAvg, &m_aShare, &m_aCost8, &m_aCost4, &m_aCost2, &m_aCost1}) line->assign((size_t)n, 0.0f);
  const CKLine* bars = m_aBars.GetData();
  // A single bar fails here, since CalcCostLines needs two; the list is then emptied so that
  // signals of earlier bars don't outlive them.
  if (!CFormulaCalc::CalcCostLines(bars, n, m_aAvg.data(), m_aShare.data(), m_aCost1.data(), m_aCost8.data(),
                                   m_aCost4.data(), m_aCost2.data())) {
    m_aSignals.RemoveAll();
    return 0;
  }
  bool ok;
  switch (m_iKind) {
    case 1:
      ok = CFormulaCalc::FindPullUp(bars, n, m_fCapital, m_aCost1.data(), m_aCost8.data(), m_aCost4.data(),
                                    m_aCost2.data(), m_aSignals);
      break;
    case 2:
      ok = CFormulaCalc::FindWashout(bars, n, m_fCapital, m_aCost1.data(), m_aCost8.data(), m_aCost4.data(),
                                     m_aCost2.data(), m_aSignals);
      break;
    case 3: ok = CFormulaCalc::FindLimitUp(bars, n, m_fCapital, m_aSignals); break;
    case 4:
      // The two reference values have no source in this program: 0 and 0, so the rule marks no bar.
      ok = CFormulaCalc::FindResilient(bars, n, 0, 0, m_fCapital, m_aCost1.data(), m_aCost8.data(), m_aCost4.data(),
                                       m_aCost2.data(), m_aSignals);
      break;
    case 5: ok = CFormulaCalc::FindOversoldRebound(bars, n, m_aSignals); break;
    default: return 0;  // signals unchanged
  }
  // The rules for kinds 1 to 3 refuse a capital of 0 before they touch the list, so without this
  // the former signals would stay.
  if (!ok) m_aSignals.RemoveAll();
  return ok ? 1 : 0;
}

CString GetExpertTradeName(int kind)
{
  switch (kind) {
    case 1: return GetLanguageText(L"ExpertTrade_26_0", L"主力拉升");
    case 2: return GetLanguageText(L"ExpertTrade_30_0", L"主力洗盘");
    case 3: return GetLanguageText(L"ExpertTrade_34_0", L"游击涨停");
    case 4: return GetLanguageText(L"ExpertTrade_38_0", L"抗跌强庄");
    case 5: return GetLanguageText(L"ExpertTrade_42_0", L"超跌反弹");
    default: return CString();
  }
}

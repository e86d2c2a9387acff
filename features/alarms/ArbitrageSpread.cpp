// Spread values from the legs' live quotes and spread K-lines from the legs' bars.

#include <algorithm>

#include "common/UtilTool.h"
#include "features/alarms/Arbitrage.h"
#include "features/alarms/ArbitrageLegParams.h"
#include "model/KLineSearch.h"
#include "model/Merch.h"


namespace {

// Gives null both for a missing instrument and for one without a quote, so callers need one test
// before reading prices.
const CRealtimePrice* RealtimeOf(const CMerch* merch)
{
  return merch ? merch->m_pRealtimePrice.get() : nullptr;
}

// Compares the kept list with the other instruments of legs A, B and C laid end to end, in order.
// The same instruments in a different order count as a change, which only costs a rebuild of the
// cache in CalcLegPrice.
bool SameModelOthers(const std::vector<CMerch*>& kept, const T_Arbitrage& a)
{
  const T_ArbitrageLeg* legs[] = {&a.m_ArbA, &a.m_ArbB, &a.m_ArbC};
  size_t k = 0;
  for (const T_ArbitrageLeg* leg : legs)
    for (CMerch* m : leg->m_aOtherMerch)
      if (k >= kept.size() || kept[k++] != m)
        return false;
  // Catches a model that now names fewer instruments than the kept list; the loop alone would
  // accept a shorter list that matches its beginning.
  return k == kept.size();
}

// Makes the series a single point at index 0, the range CalcLegPrice evaluates with Calc(..., 0,
// 0).
void SetSingleValue(CArbitrageFormulaVariableVar& series, float value)
{
  series.SetBegin(0);
  series.SetEnd(0);
  series.SetValue(0, &value);
}

// The field of a leg's quote that a spread kind reads; buy is the side the leg is bought on.
float QuoteField(const CRealtimePrice& p, int kind, bool shortLeg)
{
  // Kinds 1 and 2 take opposite sides for the short leg. With A at buy 104 / sell 105 and B at buy
  // 100 / sell 101, a plain difference gives 105 - 100 = 5 for kind 1 and 104 - 101 = 3 for kind
  // 2.
  switch (kind)
  {
    case 1: return shortLeg ? p.GetBuyPrice1() : p.GetSellPrice1();
    case 2: return shortLeg ? p.GetSellPrice1() : p.GetBuyPrice1();
    case 3: return p.m_fPriceNew;
    case 8: return p.m_fPriceOpen;
    case 9: return p.m_fPricePrevClose;
    case 10: return p.m_fPricePrevBalance;
    case 11: return p.m_fPriceSettle;
    default: return kArbitrageNoValue;
  }
}

float Combine(int priceType, float a, float b)
{
  // The marker is compared exactly, so it must reach this point unchanged by arithmetic; callers
  // that add legs test for it first.
  if (a == kArbitrageNoValue || b == kArbitrageNoValue)
    return kArbitrageNoValue;
  if (priceType == T_Arbitrage::EAPDiff)
    return a - b;
  if (priceType == T_Arbitrage::EAPRatio)
    return b != 0 ? a / b : kArbitrageNoValue;
  return kArbitrageNoValue;
}

}  // namespace

float T_Arbitrage::GetOtherMerchPrice(const CMerch* merch, int kind)
{
  const CRealtimePrice* p = RealtimeOf(merch);
  if (!p)
    return kArbitrageNoValue;
  // Kinds 9 and 10 keep the other instruments on the same reference price as the leg. The
  // remaining kinds use the latest price, and the previous close while the latest is still 0.
  if (kind == 9)
    return p->m_fPricePrevClose;
  if (kind == 10)
    return p->m_fPricePrevBalance;
  return p->m_fPriceNew != 0 ? p->m_fPriceNew : p->m_fPricePrevClose;
}

// Converts one leg price through its formula. The binding of names to series is done once and kept
// per formula object in m_mapLegParams, so a new quote only writes values into the bound series
// and recalculates.
float T_Arbitrage::CalcLegPrice(float price, CArbitrageFormula* formula, CMerch* merch, int kind) const
{
  if (!formula)
    return price;
  if (!formula->EnsureCompiled())
    return kArbitrageNoValue;
  // The key is the formula's address, which says nothing about its content. The test below
  // therefore also compares the text, the leg's instrument and the model's other instruments, and
  // any difference rebuilds the entry.
  std::unique_ptr<T_LegParams>& kept = m_mapLegParams[formula];
  if (!kept || kept->m_StrFormula != formula->GetFormula() || kept->m_pMerch != merch ||
      !SameModelOthers(kept->m_aModelOthers, *this))
  {
    kept = std::make_unique<T_LegParams>();
    T_LegParams& lp = *kept;
    lp.m_StrFormula = formula->GetFormula();
    lp.m_pMerch = merch;
    for (const T_ArbitrageLeg* leg : {&m_ArbA, &m_ArbB, &m_ArbC})
      lp.m_aModelOthers.insert(lp.m_aModelOthers.end(), leg->m_aOtherMerch.begin(), leg->m_aOtherMerch.end());
    std::map<CString, bool> bound;
    for (const CString& name : formula->GetNames())
    {
      // Each series is allocated on its own because m_Params and the bound pointers refer to it by
      // address, which must survive the growth of the vector.
      lp.m_aSeries.push_back(std::make_unique<CArbitrageFormulaVariableVar>());
      lp.m_aSeries.back()->SetName(name);
      lp.m_Params[name] = lp.m_aSeries.back().get();
      bound[name] = false;
    }
    const CString legName = CUtilTool::GetMerchName(merch, 0);
    if (auto it = lp.m_Params.find(legName); it != lp.m_Params.end())
    {
      lp.m_pLegSeries = static_cast<CArbitrageFormulaVariableVar*>(it->second);
      bound[legName] = true;
    }
    std::vector<CMerch*> others;
    GetOtherMerchs(others, false);
    for (CMerch* other : others)
    {
      const CString name = CUtilTool::GetMerchName(other, 0);
      if (auto it = lp.m_Params.find(name); it != lp.m_Params.end())
      {
        lp.m_aOtherSeries.emplace_back(other, static_cast<CArbitrageFormulaVariableVar*>(it->second));
        bound[name] = true;
      }
    }
    // One name that matches neither the leg nor another instrument makes the formula unanswerable
    // until the entry is rebuilt. A formula without names passes, since all_of is true for an
    // empty range.
    lp.m_bAllBound = std::all_of(bound.begin(), bound.end(), [](const auto& b) { return b.second; });
  }
  T_LegParams& lp = *kept;
  if (!lp.m_bAllBound)
    return kArbitrageNoValue;
  if (lp.m_pLegSeries)
    SetSingleValue(*lp.m_pLegSeries, price);
  for (const auto& [other, series] : lp.m_aOtherSeries)
  {
    // An other instrument without a quote stops the calculation here, before the series could be
    // evaluated with a value left from an earlier quote.
    if (!RealtimeOf(other))
      return kArbitrageNoValue;
    SetSingleValue(*series, GetOtherMerchPrice(other, kind));
  }
  if (!formula->Calc(lp.m_Params, 0, 0))
    return kArbitrageNoValue;
  return formula->GetResult().Data()[0];
}

// whichLeg is 0 for A, 1 for B and 2 for C. Only B is read as the short leg; C takes the same side
// as A because the two are added together.
float T_Arbitrage::LegValue(int kind, const T_ArbitrageLeg& leg, int whichLeg) const
{
  const CRealtimePrice* p = RealtimeOf(leg.m_pMerch);
  if (!p)
    return kArbitrageNoValue;
  return CalcLegPrice(QuoteField(*p, kind, whichLeg == 1), leg.m_pFormula.get(), leg.m_pMerch, kind);
}

// Without formulas the value is A - B or A / B, and for a butterfly (A + C) - B or (A + C) / B.
// With A 100, B 101 and C 104 the butterfly difference is 204 - 101 = 103. Missing input at any
// step gives kArbitrageNoValue.
float T_Arbitrage::GetSpreadPrice(int kind) const
{
  switch (kind)
  {
    case 4:
    {
      // Change of the spread against its previous settlement: a latest spread of 12 and a
      // settlement spread of 10 give 2. Because kind 3 can fall back to kind 9, this may be the
      // previous close's spread minus the settlement's.
      const float latest = GetSpreadPrice(3);
      const float prevSettle = GetSpreadPrice(10);
      if (latest == kArbitrageNoValue || prevSettle == kArbitrageNoValue)
        return kArbitrageNoValue;
      return latest - prevSettle;
    }
    case 5: return LegValue(3, m_ArbA, 0);
    case 6: return LegValue(3, m_ArbB, 1);
    case 7: return LegValue(3, m_ArbC, 2);
    case 1: case 2: case 3: case 8: case 9: case 10: case 11: break;
    default: return kArbitrageNoValue;
  }
  const CRealtimePrice* pa = RealtimeOf(m_ArbA.m_pMerch);
  const CRealtimePrice* pb = RealtimeOf(m_ArbB.m_pMerch);
  const CRealtimePrice* pc = RealtimeOf(m_ArbC.m_pMerch);
  if (!pa)
    return kArbitrageNoValue;
  // A butterfly is only worth its value with all three legs quoted: without leg C it would show a
  // two-leg spread as the model's.
  if (IsButterfly() && !pc)
    return kArbitrageNoValue;
  if (kind == 3)
  {
    if (!pb)
      return kArbitrageNoValue;
    // One leg without a latest price moves all legs to the previous close, so prices of different
    // moments are not mixed. With A latest 0, close 100 and B latest 98, close 97 the result is
    // 100 - 97 = 3, not 0 - 98 = -98.
    if (pa->m_fPriceNew <= 0 || pb->m_fPriceNew <= 0 || (IsButterfly() && pc->m_fPriceNew <= 0))
      return GetSpreadPrice(9);
  }
  float a = LegValue(kind, m_ArbA, 0);
  // Tested before leg C is added, since the marker plus a price might pass for a real value in
  // Combine.
  if (a == kArbitrageNoValue)
    return kArbitrageNoValue;
  if (IsButterfly())
  {
    const float c = LegValue(kind, m_ArbC, 2);
    if (c == kArbitrageNoValue)
      return kArbitrageNoValue;
    a += c;
  }
  if (!pb)
    return kArbitrageNoValue;
  return Combine(m_ePrice, a, LegValue(kind, m_ArbB, 1));
}

// Series counterpart of CalcLegPrice for K-lines: it binds afresh on each call and evaluates over
// the input's whole range. result and input may be the same object, as CalcArbitrageKLines passes
// them, because the formula's result is copied only after Calc has finished.
BOOL T_Arbitrage::CalcLegSeries(CArbitrageFormulaVariableVar& result, CArbitrageFormulaVariableVar& input,
                                CArbitrageFormula* formula, CMerch* merch,
                                const std::map<CString, CArbitrageFormulaVariableVar*>& others) const
{
  if (!formula)
  {
    if (&result != &input)
      result = input;
    return TRUE;
  }
  if (!formula->EnsureCompiled())
    return FALSE;
  CArbitrageFormulaParams params;
  formula->CollectParams(params);
  // The leg's own series is bound first and the loop below fills only names still null, so an
  // entry of the same name in others cannot replace it.
  if (auto it = params.find(CUtilTool::GetMerchName(merch, 0)); it != params.end())
    it->second = &input;
  for (auto& [name, variable] : params)
    if (auto it = others.find(name); it != others.end() && variable == nullptr)
      variable = it->second;
  if (!formula->Calc(params, input.GetBegin(), input.GetEnd()))
    return FALSE;
  result = formula->GetResult();
  return TRUE;
}

// Walks the arrays side by side with cursors that only move forward, so the bars must be in
// ascending time order. A at 9:01, 9:02, 9:04 and B at 9:01, 9:03, 9:04 give 9:01 and 9:04; a C
// holding only 9:04 leaves 9:04. A null barsC means two legs, while a null A or B gives FALSE.
BOOL CalcArbitrageCommonTimes(std::vector<CGmtTime>& times, const CArray<CKLine>* barsA, const CArray<CKLine>* barsB,
                              const CArray<CKLine>* barsC)
{
  times.clear();
  if (!barsA || !barsB)
    return FALSE;
  INT_PTR b = 0;
  for (INT_PTR a = 0; a < barsA->GetSize(); ++a)
  {
    const CGmtTime t = (*barsA)[a].m_TimeCurrent;
    while (b < barsB->GetSize() && (*barsB)[b].m_TimeCurrent < t)
      ++b;
    if (b < barsB->GetSize() && (*barsB)[b].m_TimeCurrent == t)
      times.push_back(t);
  }
  // C filters the times A and B already share, with a cursor of its own over the same ascending
  // order.
  if (barsC)
  {
    std::vector<CGmtTime> kept;
    INT_PTR c = 0;
    for (const CGmtTime& t : times)
    {
      while (c < barsC->GetSize() && (*barsC)[c].m_TimeCurrent < t)
        ++c;
      if (c < barsC->GetSize() && (*barsC)[c].m_TimeCurrent == t)
        kept.push_back(t);
    }
    times.swap(kept);
  }
  return TRUE;
}

namespace {

struct T_LegSeries
{
  CArbitrageFormulaVariableVar open;
  CArbitrageFormulaVariableVar close;
  CArbitrageFormulaVariableVar avg;
  // The end is inclusive, so n must be at least 1; the caller returns earlier when there are no
  // common times.
  void Open(int n)
  {
    for (CArbitrageFormulaVariableVar* s : {&open, &close, &avg})
    {
      s->Reset();
      s->SetBegin(0);
      s->SetEnd(n - 1);
    }
  }
};

// An index the series cannot answer reads as no value, so a formula result covering a shorter
// range drops those bars instead of supplying stray numbers.
float SeriesAt(const CArbitrageFormulaVariableVar& s, int j)
{
  float v = kArbitrageNoValue;
  return s.GetValue(j, &v) ? v : kArbitrageNoValue;
}

// Takes the extremes of the three calculated prices, because the bar's copied high and low are
// still unconverted. Open 5, close 7 and average 6 give high 7 and low 5.
void SetHighLow(CKLine& bar)
{
  bar.m_fPriceHigh = std::max({bar.m_fPriceOpen, bar.m_fPriceClose, bar.m_fPriceAvg});
  bar.m_fPriceLow = std::min({bar.m_fPriceOpen, bar.m_fPriceClose, bar.m_fPriceAvg});
}

const CArray<CKLine>* BarsOf(const std::map<CMerch*, CArray<CKLine>*>& bars, CMerch* merch)
{
  auto it = bars.find(merch);
  return it == bars.end() ? nullptr : it->second;
}

}  // namespace

// Aligns the legs on their common times, converts open, close and average through the formulas,
// then combines them into spread bars. TRUE with empty outputs means there was nothing to
// calculate; FALSE means it could not be done, and the outputs may then hold raw bars. The outputs
// are emptied first, so they must not be arrays that bars points to.
BOOL CalcArbitrageKLines(const T_Arbitrage& arbitrage, const std::map<CMerch*, CArray<CKLine>*>& bars,
                         CArray<CKLine>& outA, CArray<CKLine>& outB, CArray<CKLine>& outSpread)
{
  outA.RemoveAll();
  outB.RemoveAll();
  outSpread.RemoveAll();
  const bool butterfly = arbitrage.IsButterfly();
  const CArray<CKLine>* barsA = BarsOf(bars, arbitrage.m_ArbA.m_pMerch);
  const CArray<CKLine>* barsB = BarsOf(bars, arbitrage.m_ArbB.m_pMerch);
  const CArray<CKLine>* barsC = butterfly ? BarsOf(bars, arbitrage.m_ArbC.m_pMerch) : nullptr;
  if (!barsA || !barsB || (butterfly && !barsC))
    return FALSE;
  if (barsA->GetSize() == 0 || barsB->GetSize() == 0 || (butterfly && barsC->GetSize() == 0))
    return TRUE;
  std::vector<CGmtTime> times;
  CalcArbitrageCommonTimes(times, barsA, barsB, barsC);
  if (times.empty())
    return TRUE;
  const int n = (int)times.size();
  // One allocation per output: the arrays grow by the number of common times.
  for (CArray<CKLine>* out : {&outA, &outB, &outSpread})
    out->SetSize(0, n);
  T_LegSeries legA, legB, legC;
  legA.Open(n);
  legB.Open(n);
  legC.Open(n);
  // The pointers lead into the caller's leg A array, which must stay unchanged until the final
  // loop has copied from it.
  std::vector<const CKLine*> spreadBase;  // leg A's bar of each common time
  spreadBase.reserve((size_t)n);
  auto put = [](T_LegSeries& s, int j, const CKLine& bar) {
    s.open.SetValue(j, &bar.m_fPriceOpen);
    s.close.SetValue(j, &bar.m_fPriceClose);
    s.avg.SetValue(j, &bar.m_fPriceAvg);
  };
  auto positive = [](const CKLine& bar) {
    return bar.m_fPriceOpen > 0 && bar.m_fPriceClose > 0 && bar.m_fPriceAvg > 0;
  };
  for (int j = 0; j < n; ++j)
  {
    const int ia = FindKLineIndex(barsA->GetData(), (int)barsA->GetSize(), times[(size_t)j], false);
    const int ib = FindKLineIndex(barsB->GetData(), (int)barsB->GetSize(), times[(size_t)j], false);
    if (ia < 0 || ib < 0)
      return FALSE;
    const CKLine& a = (*barsA)[ia];
    const CKLine& b = (*barsB)[ib];
    put(legA, j, a);
    put(legB, j, b);
    if (butterfly)
    {
      const int ic = FindKLineIndex(barsC->GetData(), (int)barsC->GetSize(), times[(size_t)j], false);
      if (ic < 0)
        return FALSE;
      put(legC, j, (*barsC)[ic]);
    }
    // A price of 0 or below in A or B rejects the whole calculation, unlike a time whose converted
    // values are unusable, which is merely left out further down.
    if (!positive(a) || !positive(b))
      return FALSE;
    outA.Add(a);
    outB.Add(b);
    outSpread.Add(a);
    spreadBase.push_back(&a);
  }

  std::vector<CMerch*> others;
  arbitrage.GetOtherMerchs(others, false);
  std::vector<std::unique_ptr<CArbitrageFormulaVariableVar>> otherSeries;
  // Holds addresses of the series owned by otherSeries, so both must live until the conversions
  // below are done.
  std::map<CString, CArbitrageFormulaVariableVar*> otherByName;
  for (CMerch* other : others)
  {
    const CArray<CKLine>* ob = BarsOf(bars, other);
    if (!ob)
      return FALSE;
    otherSeries.push_back(std::make_unique<CArbitrageFormulaVariableVar>());
    CArbitrageFormulaVariableVar& s = *otherSeries.back();
    s.SetName(CUtilTool::GetMerchName(other, 0));
    s.SetBegin(0);
    s.SetEnd(n - 1);
    for (int j = 0; j < n; ++j)
    {
      // Other instruments need not trade at the common times. With bars at 9:00 and 9:05, the time
      // 9:03 uses 9:00, and 8:59, having nothing earlier, uses the 9:00 bar after it. The close
      // found serves the open, close and average conversions alike.
      int k = FindKLineAtOrBefore(ob->GetData(), (int)ob->GetSize(), times[(size_t)j]);
      if (k < 0)
        k = FindKLineAtOrAfter(ob->GetData(), (int)ob->GetSize(), times[(size_t)j]);
      if (k < 0)
        return FALSE;
      s.SetValue(j, &(*ob)[k].m_fPriceClose);
    }
    otherByName[s.GetName()] = &s;
  }

  // Each price series is converted in place. For a butterfly C is then added into A, so from here
  // on legA, and with it outA, carries A + C.
  for (auto member : {&T_LegSeries::open, &T_LegSeries::close, &T_LegSeries::avg})
  {
    CArbitrageFormulaVariableVar& a = legA.*member;
    CArbitrageFormulaVariableVar& b = legB.*member;
    if (!arbitrage.CalcLegSeries(a, a, arbitrage.m_ArbA.m_pFormula.get(), arbitrage.m_ArbA.m_pMerch, otherByName) ||
        !arbitrage.CalcLegSeries(b, b, arbitrage.m_ArbB.m_pFormula.get(), arbitrage.m_ArbB.m_pMerch, otherByName))
      return FALSE;
    if (butterfly)
    {
      CArbitrageFormulaVariableVar& c = legC.*member;
      if (!arbitrage.CalcLegSeries(c, c, arbitrage.m_ArbC.m_pFormula.get(), arbitrage.m_ArbC.m_pMerch, otherByName))
        return FALSE;
      for (int j = a.GetBegin(); j <= a.GetEnd(); ++j)
      {
        const float va = SeriesAt(a, j);
        const float vc = SeriesAt(c, j);
        const float sum = va == kArbitrageNoValue || vc == kArbitrageNoValue ? kArbitrageNoValue : va + vc;
        a.SetValue(j, &sum);
      }
    }
  }
  // Any other price type would make Combine refuse every bar and end as TRUE with empty outputs;
  // this reports it as a failure.
  if (arbitrage.m_ePrice != T_Arbitrage::EAPRatio && arbitrage.m_ePrice != T_Arbitrage::EAPDiff)
    return FALSE;

  // A common time whose converted legs give no value, or a ratio's divisor of 0, yields no bars at all
  // (the minute walk then fills it as a missing bar) instead of an infinite or meaningless spread.
  CArray<CKLine> keptA, keptB, keptSpread;
  for (CArray<CKLine>* kept : {&keptA, &keptB, &keptSpread})
    kept->SetSize(0, n);
  for (int j = 0; j < n; ++j)
  {
    CKLine a = outA[j];
    CKLine b = outB[j];
    // Starts from leg A's bar, so fields not overwritten below keep leg A's values.
    CKLine spread = *spreadBase[(size_t)j];
    a.m_TimeCurrent = b.m_TimeCurrent = times[(size_t)j];
    bool usable = true;
    for (auto [series, field] : {std::pair{&T_LegSeries::open, &CKLine::m_fPriceOpen},
                                 std::pair{&T_LegSeries::close, &CKLine::m_fPriceClose},
                                 std::pair{&T_LegSeries::avg, &CKLine::m_fPriceAvg}})
    {
      const float va = SeriesAt(legA.*series, j);
      const float vb = SeriesAt(legB.*series, j);
      a.*field = va;
      b.*field = vb;
      const float value = Combine(arbitrage.m_ePrice, va, vb);
      // One unusable price drops the time from all three outputs. In a ratio, A 200 and B 100 give
      // 2, but a B close of 0 discards the bar even when its open and average are fine.
      if (value == kArbitrageNoValue)
        usable = false;
      spread.*field = value;
    }
    if (!usable)
      continue;
    SetHighLow(a);
    SetHighLow(b);
    SetHighLow(spread);
    // The three arrays grow together, so the same index means the same time in each of them.
    keptA.Add(a);
    keptB.Add(b);
    keptSpread.Add(spread);
  }
  outA.Copy(keptA);
  outB.Copy(keptB);
  outSpread.Copy(keptSpread);
  return TRUE;
}

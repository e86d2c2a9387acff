// The index screening core's work per merchandise on its calculation worker: 300 day bars adjusted by two ex-rights
// events, converted to weeks or kept as days, the shipped "SYSTEM" formula run, the states derived, the conditions
// tested and the trades rated; beside it the formula engine's run of "SYSTEM" alone over the same bars (the floor).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "features/screening/IndexChsStkMideCore.h"
#include "model/Merch.h"
#include "ioview/IoViewShare.h"
#include "ioview/formula/library/FormularLib.h"
#include "ioview/trend/SaneIndex.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestPaths.h"

namespace {

// The series is a pure function of the index, with no random source, so both benchmarks and every
// run work on identical bars.
CKLineArray ScreeningBars(int n)
{
  CKLineArray bars;
  float c = 20;
  for (int i = 0; i < n; ++i) {
    CKLine k;
    // One bar per calendar day, weekends included: 300 bars span 300 days, about 43 weeks once
    // converted.
    k.m_TimeCurrent = CGmtTime(2024, 1, 1, 0, 0, 0) + CGmtTimeSpan((int64_t)i * 86400);
    // The step factor stays between 0.986 and 1.014, so the close never reaches zero and the
    // factors below keep low < open < close < high.
    c *= 1.0f + 0.01f * std::sin((float)i * 0.21f) + 0.004f * std::sin((float)i * 1.7f);
    k.m_fPriceOpen = c * 0.998f;
    k.m_fPriceClose = c;
    k.m_fPriceHigh = c * 1.005f;
    k.m_fPriceLow = c * 0.993f;
    k.m_fVolume = 1e5f;
    bars.Add(k);
  }
  return bars;
}

struct T_ScreeningLibrary
{
  // The system file has to be copied before LoadAll reads it; the other four paths are only named,
  // nothing is created there.
  T_ScreeningLibrary()
  {
    T_FormularPaths paths;
    const auto& root = folder.Path();
    paths.m_strSys = (root / "config/sys_index.xml").string();
    paths.m_strModify = (root / "private/u/config/modify_index.xml").string();
    paths.m_strUser = (root / "private/u/config/user_index.xml").string();
    paths.m_strUserCloud = (root / "private/u/config/user_index_online.xml").string();
    paths.m_strOrgCloud = (root / "private/u/config/org_index_online.xml").string();
    std::filesystem::create_directories(root / "config");
    std::filesystem::copy_file(std::filesystem::path(testpaths::SourceDir()) / "app/data/sys_index.xml", paths.m_strSys,
                               std::filesystem::copy_options::overwrite_existing);
    lib = std::make_unique<CFormularLib>(paths);
    lib->LoadAll();
    // Registers a raw pointer while lib keeps ownership, so this object has to outlive every
    // calculation; Entry holds it in a static.
    CFormularLib::SetInstance(lib.get());
  }
  CTempFolder folder{"screeningbench"};
  std::unique_ptr<CFormularLib> lib;
};

T_IndexChsStkCalcParam& Entry()
{
  // Initialised before entry, so the first call to Entry also puts the formula library in place.
  static T_ScreeningLibrary library;
  static T_IndexChsStkCalcParam entry = [] {
    T_IndexChsStkCalcParam e;
    // Static because the entry keeps only its address, which must stay valid after the lambda
    // returns.
    static CMerch merch(nullptr);
    e.m_pMerch = &merch;
    e.m_aKLines = ScreeningBars(300);
    // Both indexes lie inside the 300 bars, so each event falls exactly on a bar's time.
    for (int day : {60, 180}) {
      CWeightData w;
      w.m_Time = e.m_aKLines[day].m_TimeCurrent;
      w.m_fGiveShares = 3 * 10000;  // 3 shares given per 10
      e.m_aWeights.Add(w);
    }
    return e;
  }();
  return entry;
}

void CalculateOne(benchmark::State& state)
{
  const int kind = (int)state.range(0);
  const std::vector<T_IndexChsStkCondition> conditions = {{1, 3}, {1, 3}, {1, 5}};
  for (auto _ : state) {
    // A fresh copy per iteration keeps the shared entry out of the calculation's hands; its cost
    // is part of the measured time.
    T_IndexChsStkCalcParam entry = Entry();
    auto outcome = CIndexChsStkMideCore::Calculate(entry, conditions, kind, 0, nullptr);
    benchmark::DoNotOptimize(outcome);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CalculateOne)->Arg(ENTIDay)->Arg(ENTIWeek)->Unit(benchmark::kMicrosecond);

void FormulaFloor(benchmark::State& state)
{
  CArray<CKLine> bars;
  // Copied once outside the timed loop, as unadjusted day bars.
  bars.Copy(Entry().m_aKLines);
  for (auto _ : state) {
    auto result = CalcSaneIndexFormula(bars);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormulaFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

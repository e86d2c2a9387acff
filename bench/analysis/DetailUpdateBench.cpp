// The back-test view's update after a push that changes only the last bar of its three default cycles (300 bars
// each): per cycle the bars rebuilt the K-line view's way, compared, the "SYSTEM" formula run, the last qsma
// updated and the statistics recomputed; beside it the formula engine's own run of "SYSTEM" over the same bars.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "ioview/IoViewKLine.h"
#include "ioview/formula/library/FormularLib.h"
#include "ioview/trend/SaneIndex.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestPaths.h"

namespace {

CArray<CKLine> DetailBars(int n, int step)
{
  CArray<CKLine> bars;
  float c = 20;
  for (int i = 0; i < n; ++i)
  {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(2026, 1, 5, 1, 30, 0) + CGmtTimeSpan((int64_t)i * step);
    c *= 1.0f + 0.01f * std::sin((float)i * 0.21f) + 0.004f * std::sin((float)i * 1.7f);
    k.m_fPriceOpen = c * 0.998f;
    k.m_fPriceClose = c;
    k.m_fPriceHigh = c * 1.005f;
    k.m_fPriceLow = c * 0.993f;
    k.m_fVolume = 1e5f * (1.5f + std::sin((float)i * 0.37f));
    bars.Add(k);
  }
  return bars;
}

// The shipped formula library, made the process's library.
struct T_DetailLibrary
{
  // The folder member is declared before lib, so it exists when this body runs and outlives the
  // library. The shipped system file is the one file copied in; the other paths are just named.
  T_DetailLibrary()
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
    CFormularLib::SetInstance(lib.get());
  }
  CTempFolder folder{"detailbench"};
  std::unique_ptr<CFormularLib> lib;
};

// Carried from one timed pass to the next: native takes the pushed price, bars holds the last
// final bars to compare with, and states keeps the results that the update changes.
struct T_DetailCycleBench
{
  int interval;
  CArray<CKLine> native, bars;
  CArray<T_SaneIndexNode> states;
};

// The library static must come first, because building the cycles already runs the formula through
// it.
std::vector<T_DetailCycleBench>& Cycles()
{
  static T_DetailLibrary library;
  static std::vector<T_DetailCycleBench> cycles = [] {
    std::vector<T_DetailCycleBench> out(3);
    // Paired by index: interval 2 gets bars 300 seconds apart, 6 gets 3600 and 1 gets 86400.
    const int intervals[3] = {2, 6, 1}, steps[3] = {300, 3600, 86400};
    for (int k = 0; k < 3; ++k)
    {
      out[k].interval = intervals[k];
      out[k].native = DetailBars(300, steps[k]);
      CIoViewKLine::BuildFinalBars(out[k].native, intervals[k], 10, 10, nullptr, 2, false, out[k].bars);
      auto result = CalcSaneIndexFormula(out[k].bars);
      if (!result || out[k].bars.IsEmpty())
      {
        std::fprintf(stderr, "the shipped SYSTEM formula did not run\n");
        std::abort();
      }
      // The full state calculation runs once here, so the timed loop needs to refresh just the
      // last qsma.
      CalcSaneIndexStates(0, 1, result.get(), out[k].bars, out[k].states);
    }
    return out;
  }();
  return cycles;
}

void BM_DetailLastBarUpdate(benchmark::State& state)
{
  // Fetched before the loop so that the set-up is not timed.
  auto& cycles = Cycles();
  float tick = 0;
  for (auto _ : state)
  {
    // Grows across passes, so the close differs from the previous one: 20.001 in the first pass,
    // then 20.002.
    tick += 0.001f;
    for (T_DetailCycleBench& c : cycles)
    {
      c.native[c.native.GetSize() - 1].m_fPriceClose = 20.0f + tick;
      CArray<CKLine> fresh;
      CIoViewKLine::BuildFinalBars(c.native, c.interval, 10, 10, nullptr, 2, false, fresh);
      // The comparison has to come before the copy; afterwards both arrays would be equal and no
      // change would be seen.
      const int change = CIoViewKLine::CompareKLines(c.bars, fresh);
      c.bars.Copy(fresh);
      auto result = CalcSaneIndexFormula(c.bars);
      // For a result other than 1 the states stay as they were.
      if (change == 1) UpdateSaneIndexLastQsma(result.get(), c.states);
      int tested = 0, trades = 0, wins = 0, losses = 0;
      float rate = 0, sum = 0, diff = 0;
      CalcSaneIndexStatistics(200, c.bars[c.bars.GetSize() - 1].m_fPriceClose, tested, c.states, trades, wins, losses,
                              rate, sum, diff);
      benchmark::DoNotOptimize(rate);
    }
  }
}
BENCHMARK(BM_DetailLastBarUpdate)->Unit(benchmark::kMicrosecond);

// Uses the bars as the benchmark above left them, or as first built when it runs alone. The time
// above this floor is the cost of rebuilding, comparing, copying, the qsma update and the
// statistics.
void BM_DetailFormulaFloor(benchmark::State& state)
{
  auto& cycles = Cycles();
  for (auto _ : state)
    for (T_DetailCycleBench& c : cycles)
    {
      auto result = CalcSaneIndexFormula(c.bars);
      benchmark::DoNotOptimize(result.get());
    }
}
BENCHMARK(BM_DetailFormulaFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

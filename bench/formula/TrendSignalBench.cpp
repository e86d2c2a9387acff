// What screening adds per merchandise besides the formula: the trend-signal states and their back-test over
// 1,000 bars, beside the shipped "SYSTEM" formula's own run on the same bars; and expert-trade kind 5 over
// 1,000 and 4,000 bars, which must grow linearly. The closing lines print the ratios.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "ioview/formula/ComputeFormula.h"
#include "ioview/formula/ExpertTrade.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularFile.h"
#include "ioview/trend/SaneIndex.h"
#include "tests/common/TestPaths.h"

namespace {

// The series is fixed by the bar index alone, with no random seed, so a longer series starts with
// the same bars as a shorter one: the 4,000-bar run extends the 1,000-bar run.
CArray<CKLine> Bars(int n)
{
  CArray<CKLine> bars;
  float c = 20;
  for (int i = 0; i < n; ++i) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(2010, 1, 1, 0, 0, 0) + CGmtTimeSpan((int64_t)i * 86400);
    // The factor stays between 0.96 and 1.04, so the price never reaches zero or changes sign. At
    // i = 0 both sines are 0 and the first close is exactly 20.
    c *= 1.0f + 0.03f * std::sin((float)i * 0.21f) + 0.01f * std::sin((float)i * 1.7f);
    k.m_fPriceOpen = c * 0.995f;
    k.m_fPriceClose = c;
    k.m_fPriceHigh = c * 1.02f;
    k.m_fPriceLow = c * 0.97f;
    k.m_fVolume = 1e5f * (1.5f + std::sin((float)i * 0.37f));
    k.m_fAmount = k.m_fVolume * c * 100;
    bars.Add(k);
  }
  return bars;
}

const CFormularContent& SystemFormula()
{
  // Loaded once, on the first call, and shared by both benchmarks that use it. The content is
  // copied out because the file object is destroyed when the lambda returns.
  static const CFormularContent def = [] {
    CFormularFile file;
    if (!file.Load((std::string(testpaths::SourceDir()) + "/app/data/sys_index.xml").c_str()) || !file.Lookup(L"SYSTEM")) {
      std::fprintf(stderr, "the shipped SYSTEM formula is missing\n");
      std::abort();
    }
    return CFormularContent(*file.Lookup(L"SYSTEM")->m_pContent);
  }();
  return def;
}

void BM_SystemFormula(benchmark::State& state)
{
  const CArray<CKLine> bars = Bars(1000);
  // Fetched ahead of the loop, so reading the XML is never part of the measured time.
  CFormularContent def(SystemFormula());
  for (auto _ : state) benchmark::DoNotOptimize(ComputeFormula(&def, &bars, nullptr));
}

void BM_SaneStatesAndBackTest(benchmark::State& state)
{
  const CArray<CKLine> bars = Bars(1000);
  CFormularContent def(SystemFormula());
  // The formula runs once, untimed; the loop then measures only the states and the back-test that
  // work from its result.
  const auto result = ComputeFormula(&def, &bars, nullptr);
  CArray<T_SaneIndexNode> nodes;
  for (auto _ : state) {
    CalcSaneIndexStates(1, 1, result.get(), bars, nodes);
    int tested, trades, wins, losses;
    float rate, sumReturn, sumProfit;
    // Takes the nodes passed to the states call just before, so the two calls must stay in this
    // order.
    CalcSaneIndexStatistics(200, bars[bars.GetSize() - 1].m_fPriceClose, tested, nodes, trades, wins, losses, rate,
                            sumReturn, sumProfit);
    benchmark::DoNotOptimize(trades);
  }
}

void BM_ExpertTradeKind5(benchmark::State& state)
{
  const CArray<CKLine> bars = Bars((int)state.range(0));
  for (auto _ : state) {
    CExpertTrade trade(5, 0);  // a fresh object: Calc computes every time
    benchmark::DoNotOptimize(trade.Calc(bars));
  }
}

class TimesReporter : public benchmark::ConsoleReporter
{
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    // Aggregate rows are skipped, and a later run with the same name replaces the earlier time.
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0) m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name) const
  {
    // A benchmark that did not run, for instance one filtered out on the command line, gives 0,
    // which main tests before dividing.
    auto it = m_times.find(name);
    return it == m_times.end() ? 0.0 : it->second;
  }

private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("Sane/formula_1000", BM_SystemFormula)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Sane/states_backtest_1000", BM_SaneStatesAndBackTest)->Unit(benchmark::kMicrosecond);
  // Each Arg is appended to the name, giving "ExpertTrade/kind5/1000" and "/4000", the keys looked
  // up below.
  benchmark::RegisterBenchmark("ExpertTrade/kind5", BM_ExpertTradeKind5)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
  TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double formula = reporter.Time("Sane/formula_1000"), rules = reporter.Time("Sane/states_backtest_1000");
  if (formula > 0) std::printf("\nStates and back-test as a fraction of the SYSTEM formula's run: %.3f\n", rules / formula);
  const double k1 = reporter.Time("ExpertTrade/kind5/1000"), k4 = reporter.Time("ExpertTrade/kind5/4000");
  // With 50 us and 200 us this prints 4.00x; quadratic growth would come out near 16x.
  if (k1 > 0) std::printf("Expert-trade kind 5, 4,000 bars against 1,000: %.2fx (linear: 4x)\n", k4 / k1);
  benchmark::Shutdown();
  return 0;
}

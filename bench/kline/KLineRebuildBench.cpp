// The rebuild that every K-line notice and every pushed price runs through a K-line view of 1,600 x 900 pixels:
// 100,000 day bars of one merchandise with 400 ex-rights events, forward ex-rights, MA in the main chart and MACD,
// KDJ, RSI and VOL in four sub-charts, trend signals on. Timed at the day period and at the week period (bars
// combined; a push also at the quarter, of month bars, and at 30 minutes, of five-minute bars): (1) the full rebuild after a merchandise change (ex-rights, period, trend signals, the five
// indicators, layout), (2) one pushed price moving the last bar (the skip test, the incremental trend signals, the
// indicators, layout). Beside them in the same run: the floor, the formula engine's own run of the five formulas
// over the same bars, and the parts of the rebuild on their own (ex-rights, periods, signals, indicators, layout).
// The table at the end gives each rebuild as a ratio to its floor and the split of its time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chart/ChartRegion.h"
#include "hub/ViewData.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "ioview/formula/ComputeFormula.h"
#include "ioview/formula/library/FormularLib.h"
#include "ioview/trend/SaneIndex.h"
#include "model/KLineCombine.h"
#include "model/KLineWeight.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/WeightData.h"
#include "platform/gui/GuiApplication.h"
#include "tests/common/TestPaths.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "bench/kline/KLineBenchChart.h"

namespace {

using klinebench::T_KLineBenchChart;
const wchar_t* const kFormulas[] = {L"MA", L"MACD", L"KDJ", L"RSI", L"VOL"};

chartbench::T_BenchFormulas& Formulas() { return chartbench::Formulas(); }

std::map<int, std::unique_ptr<T_KLineBenchChart>>& Charts()
{
  static std::map<int, std::unique_ptr<T_KLineBenchChart>> charts;
  return charts;
}

T_KLineBenchChart& Chart(int interval)
{
  Formulas();
  auto& chart = Charts()[interval];
  if (!chart) chart = std::make_unique<T_KLineBenchChart>(interval);
  return *chart;
}

void BM_FullRebuild(benchmark::State& state)
{
  T_KLineBenchChart& c = Chart((int)state.range(0));
  for (auto _ : state) c.Rebuild();
  state.counters["bars"] = (double)c.Main()->m_aKLinesFull.GetSize();
  state.counters["states"] = (double)c.view.GetSaneNodes().GetSize();
}

void BM_PushedPrice(benchmark::State& state)
{
  T_KLineBenchChart& c = Chart((int)state.range(0));
  for (auto _ : state) c.Push();
}

// A new day bar on each iteration, on a chart of its own (its bars grow): the push that completes the bar before.
void BM_NewBar(benchmark::State& state)
{
  Formulas();
  static std::unique_ptr<T_KLineBenchChart> chart;
  if (!chart) chart = std::make_unique<T_KLineBenchChart>((int)state.range(0));
  for (auto _ : state) chart->NewBar();
  state.counters["states"] = (double)chart->view.GetSaneNodes().GetSize();
  chart.reset();
}

// The floor: the formula engine's own run of the five formulas over the same bars (the shown window).
void BM_FormulaFloor(benchmark::State& state)
{
  T_KLineBenchChart& c = Chart((int)state.range(0));
  T_MerchNodeUserData* data = c.Main();
  CArray<CKLine> window;
  for (int i = 0; i < data->m_iShowCountInFullList; i++) window.Add(data->m_aKLinesFull[data->m_iShowPosInFullList + i]);
  std::vector<std::shared_ptr<CFormularContent>> formulas;
  for (const wchar_t* name : kFormulas) {
    auto f = Formulas().lib->FindFormular(name);
    if (!f) {
      state.SkipWithError("a formula is missing from the library");
      return;
    }
    formulas.push_back(f);
  }
  const bool whole = state.range(1) != 0;
  const CArray<CKLine>& bars = whole ? data->m_aKLinesFull : window;
  for (auto _ : state)
    for (auto& f : formulas) benchmark::DoNotOptimize(ComputeFormula(f.get(), &bars, nullptr));
}

// The parts on their own.
void BM_PartExRights(benchmark::State& state)
{
  T_KLineBenchChart& c = Chart((int)state.range(0));
  CArray<CKLine> out;
  for (auto _ : state) benchmark::DoNotOptimize(WeightKLines(c.bars->m_aKLines, c.merch->m_aWeightDatas, true, out, true));
}

// Zooming out at day: the view holds the newest 90,000 bars and the 10,000 before them arrive; only those are adjusted.
void BM_PagedBack(benchmark::State& state)
{
  T_KLineBenchChart& c = Chart((int)state.range(0));
  CArray<CKLine> all;
  all.Copy(c.bars->m_aKLines);
  CArray<CKLine> newest;
  for (INT_PTR i = all.GetSize() / 10; i < all.GetSize(); i++) newest.Add(all[i]);
  for (auto _ : state) {
    state.PauseTiming();
    c.bars->m_aKLines.Copy(newest);
    c.Rebuild();
    c.bars->m_aKLines.Copy(all);
    state.ResumeTiming();
    c.view.OnVDataMerchKLineUpdate(c.merch);
  }
}

void BM_PartPeriod(benchmark::State& state)
{
  T_KLineBenchChart& c = Chart((int)state.range(0));
  CArray<CKLine> out;
  for (auto _ : state) {
    if (state.range(0) == ENTIWeek)
      CombineWeekKLines(c.bars->m_aKLines, out);
    else
      out.Copy(c.bars->m_aKLines);
    benchmark::DoNotOptimize(out.GetData());
  }
}

void BM_PartSignalsFull(benchmark::State& state)
{
  T_KLineBenchChart& c = Chart((int)state.range(0));
  const CArray<CKLine>& bars = c.Main()->m_aKLinesFull;
  CArray<T_SaneIndexNode> nodes;
  for (auto _ : state) {
    auto result = CalcSaneIndexFormula(bars);
    if (result) CalcSaneIndexStates(0, 1, result.get(), bars, nodes);
    benchmark::DoNotOptimize(nodes.GetData());
  }
}

void BM_PartIndicators(benchmark::State& state)
{
  T_KLineBenchChart& c = Chart((int)state.range(0));
  for (auto _ : state) c.view.ComputeIndexes(c.Main());
}

void BM_PartLayout(benchmark::State& state)
{
  T_KLineBenchChart& c = Chart((int)state.range(0));
  for (auto _ : state) c.view.CalcLayoutRegions(FALSE);
}

BENCHMARK(BM_FullRebuild)->Arg(ENTIDay)->Arg(ENTIWeek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushedPrice)->Arg(ENTIDay)->Arg(ENTIWeek)->Arg(ENTIQuarter)->Arg(ENTIMinute30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaFloor)->Args({ENTIDay, 1})->Args({ENTIWeek, 1})->Args({ENTIDay, 0})->Args({ENTIWeek, 0})
    ->Args({ENTIQuarter, 1})->Args({ENTIMinute30, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewBar)->Arg(ENTIDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagedBack)->Arg(ENTIDay)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartExRights)->Arg(ENTIDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartPeriod)->Arg(ENTIDay)->Arg(ENTIWeek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartSignalsFull)->Arg(ENTIDay)->Arg(ENTIWeek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartIndicators)->Arg(ENTIDay)->Arg(ENTIWeek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartLayout)->Arg(ENTIDay)->Arg(ENTIWeek)->Unit(benchmark::kMillisecond);

// Keeps each run's mean real time (milliseconds) by name, for the table at the end.
class CKLineRatioReporter : public benchmark::ConsoleReporter
{
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  CKLineRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto t = [&](const std::string& name) {
    const auto it = reporter.times.find(name);
    return it == reporter.times.end() ? 0.0 : it->second;
  };
  std::printf("\n%-6s %-8s %10s %10s | %8s | %8s %8s %8s %8s %8s\n", "period", "path", "ms", "floor ms", "ratio",
              "exrights", "period", "signals", "indicat.", "layout");
  for (int interval : {(int)ENTIDay, (int)ENTIWeek, (int)ENTIQuarter, (int)ENTIMinute30}) {
    const std::string a = "/" + std::to_string(interval);
    const double exr = t("BM_PartExRights/" + std::to_string((int)ENTIDay));
    const double per = t("BM_PartPeriod" + a);
    const double sig = t("BM_PartSignalsFull" + a);
    const double ind = t("BM_PartIndicators" + a);
    const double lay = t("BM_PartLayout" + a);
    for (const char* path : {"full", "push"}) {
      const bool full = path[0] == 'f';
      const double total = t(std::string(full ? "BM_FullRebuild" : "BM_PushedPrice") + a);
      // The indicators run over every bar of the period in both paths: the floor is the engine's run over them all.
      const double floor = t("BM_FormulaFloor" + a + "/1");
      if (total <= 0 || floor <= 0) continue;
      std::printf("%-6s %-8s %10.2f %10.2f | %8.2f | %7.1f%% %7.1f%% %7.1f%% %7.1f%% %7.1f%%\n",
                  interval == ENTIDay ? "day" : interval == ENTIWeek ? "week" : interval == ENTIQuarter ? "quart." : "30min",
                  path, total, floor, total / floor,
                  // A push adjusts its last bar alone and moves the signal states by one bar: no full parts.
                  full ? 100.0 * exr / total : 0.0, 100.0 * per / total, full ? 100.0 * sig / total : 0.0,
                  100.0 * ind / total, 100.0 * lay / total);
    }
  }
  std::fflush(stdout);
  Charts().clear();
  benchmark::Shutdown();
  return 0;
}

// The rebuild that every K-line notice and every pushed price runs through a K-line view of 1,600 x 900 pixels:
// 100,000 day bars of one merchandise with 400 ex-rights events, forward ex-rights, MA in the main chart and MACD,
// KDJ, RSI and VOL in four sub-charts, trend signals on. Timed at the day period and at the week period (bars
// combined): (1) the full rebuild after a merchandise change (ex-rights, period, trend signals, the five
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

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kBars = 100000;
const wchar_t* const kFormulas[] = {L"MA", L"MACD", L"KDJ", L"RSI", L"VOL"};

platform::GuiApplication& App()
{
  static int argc = 1;
  static char name[] = "kline_KLineRebuildBench";
  static char* argv[] = {name, nullptr};
  static auto* app = new platform::GuiApplication(argc, argv);
  return *app;
}

// The shipped formula library, loaded from a copy of the program's system file.
struct T_KLineBenchFormulas
{
  T_KLineBenchFormulas()
  {
    root = std::filesystem::temp_directory_path() / ("qlnx_kline_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "config");
    T_FormularPaths paths;
    paths.m_strSys = (root / "config/sys_index.xml").string();
    paths.m_strModify = (root / "modify_index.xml").string();
    paths.m_strUser = (root / "user_index.xml").string();
    paths.m_strUserCloud = (root / "user_index_online.xml").string();
    paths.m_strOrgCloud = (root / "org_index_online.xml").string();
    std::filesystem::copy_file(std::filesystem::path(testpaths::SourceDir()) / "app/data/sys_index.xml", paths.m_strSys,
                               std::filesystem::copy_options::overwrite_existing);
    lib = std::make_unique<CFormularLib>(paths);
    lib->LoadAll();
    CFormularLib::SetInstance(lib.get());
  }
  ~T_KLineBenchFormulas()
  {
    CFormularLib::SetInstance(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::filesystem::path root;
  std::unique_ptr<CFormularLib> lib;
};

class CBenchKLineView : public CIoViewKLine
{
public:
  using CIoViewKLine::ComputeIndexes;
  using CIoViewKLine::m_aMerchDatas;
  using CIoViewKLine::m_bFullRecompute;
  using CIoViewKLine::m_WeightCache;
};

// 600000 with 100,000 weekday bars and an ex-rights event every 250 bars, shown at the period.
struct T_KLineBenchChart
{
  explicit T_KLineBenchChart(int interval) : hub(&manager, nullptr, nullptr, nullptr)
  {
    App();
    hubtest::BuildModel(hub.m_MerchManager, {{1, {L"600000"}}});
    hub.m_MerchManager.FindMerch(L"600000", 1, merch);
    CMarket* market = merch->m_pMarket;
    market->m_iMarketKind = 1;
    market->m_iTimeInit = 510;
    market->m_aOpenCloseTimes.RemoveAll();
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 899});
    merch->m_StrName = L"浦发银行";
    merch->m_iSaveDec = 2;

    auto node = std::make_unique<CMerchKLineNode>();
    node->m_iMarketId = 1;
    node->m_StrCode = L"600000";
    node->m_eKLineTypeBase = EKTBDay;
    unsigned r = 12345;
    float price = 20.0f;
    int64_t t = CGmtTime(1640, 1, 2, 0, 0, 0).GetTime();
    while (node->m_aKLines.GetSize() < kBars) {
      t += 86400;
      const int dow = CGmtTime(t).GetDayOfWeek();
      if (dow == 1 || dow == 7) continue;
      r = r * 1664525u + 1013904223u;
      const float open = price;
      price = std::max(1.0f, price + ((float)((r >> 8) % 41) - 20.0f) * 0.01f);
      CKLine k;
      k.m_TimeCurrent = CGmtTime(t);
      k.m_fPriceOpen = open;
      k.m_fPriceClose = price;
      k.m_fPriceHigh = std::max(open, price) + 0.05f;
      k.m_fPriceLow = std::min(open, price) - 0.05f;
      k.m_fPriceAvg = (open + price) / 2;
      k.m_fVolume = 10000.0f + (float)((r >> 4) % 50000);
      k.m_fAmount = k.m_fVolume * k.m_fPriceAvg;
      node->m_aKLines.Add(k);
      if (node->m_aKLines.GetSize() % 250 == 0) {
        CWeightData w;
        w.m_Time = CGmtTime(t);
        w.m_fGiveShares = 10000.0f;  // 1 per 10
        w.m_fCashBonus = 500.0f;     // 0.5 per 10
        if (node->m_aKLines.GetSize() % 1000 == 0) {
          w.m_fRightsShares = 20000.0f;  // 2 per 10 at 5.0
          w.m_fRightsPrice = 5000.0f;
        }
        merch->m_aWeightDatas.Add(w);
      }
    }
    bars = node.get();
    merch->m_aKLineNodes.push_back(std::move(node));
    hub.SetServerTimeForTest(bars->m_aKLines[kBars - 1].m_TimeCurrent + CGmtTimeSpan(0, 10, 0, 0));
    CIoViewBase::SetWeightType(0);

    host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr, 0);
    view.SetViewData(&hub);
    view.Create(WS_CHILD | WS_VISIBLE, &host, CRect(0, 0, kWidth, kHeight), 10301);
    view.OnVDataMerchChanged(1, L"600000", merch);  // MA, RSI and VOL
    for (const wchar_t* name : {L"MACD", L"KDJ"}) {
      view.AddSubRegion(FALSE, FALSE);
      view.AddIndexToRegion(view.GetSubRegions()[view.GetSubRegions().GetSize() - 1].m_pSubRegionMain, name);
    }
    view.SetDrawSaneIndex(true);
    if (interval != ENTIDay) view.SetIntervalAll(interval);
    Rebuild();
  }
  ~T_KLineBenchChart()
  {
    view.SetViewData(nullptr);
    view.DestroyWindow();
    host.DestroyWindow();
  }
  T_MerchNodeUserData* Main() { return view.m_aMerchDatas[0]; }
  // What a merchandise change rebuilds: everything, the signal states from scratch.
  void Rebuild()
  {
    // A new merchandise has no adjusted bars to keep.
    view.m_WeightCache = decltype(view.m_WeightCache)();
    view.m_bFullRecompute = 1;
    view.UpdateMainMerchKLine(Main(), true);
  }
  // A pushed price: the last bar's close moves by a tick either way.
  void Push()
  {
    CKLine& last = bars->m_aKLines[bars->m_aKLines.GetSize() - 1];
    flip = !flip;
    last.m_fPriceClose += flip ? 0.01f : -0.01f;
    last.m_fVolume += 100.0f;
    view.OnVDataMerchKLineUpdate(merch);
  }

  hubtest::FakeDataManager manager;
  CViewData hub;
  CMerch* merch = nullptr;
  CMerchKLineNode* bars = nullptr;
  CWnd host;
  CBenchKLineView view;
  bool flip = false;
};

T_KLineBenchFormulas& Formulas()
{
  static auto* formulas = (App(), new T_KLineBenchFormulas());
  return *formulas;
}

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
BENCHMARK(BM_PushedPrice)->Arg(ENTIDay)->Arg(ENTIWeek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaFloor)->Args({ENTIDay, 1})->Args({ENTIWeek, 1})->Args({ENTIDay, 0})->Args({ENTIWeek, 0})
    ->Unit(benchmark::kMillisecond);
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
  for (int interval : {(int)ENTIDay, (int)ENTIWeek}) {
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
                  interval == ENTIDay ? "day" : "week", path, total, floor, total / floor,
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

// The path every pushed price takes through a time-sharing chart of 1,600 x 900 pixels with the price and average
// lines, VOLFS in the first sub-chart and MACD in the second: the model's current minute K-line changes, the view
// rebuilds its minute series, recomputes both indicators and repaints. Ten days (2,400 minute nodes) and one day
// (240 nodes). Its parts are timed on their own in the same run: the minute series alone, the K-line notice
// without the paint (series and indicators), the paint alone (the chart engine's full paint of the same picture,
// the floor of the paint), and the formula engine's own full run of VOLFS and MACD over the same minute bars (the
// floor of the indicators). The table at the end gives each time as a ratio to its floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chart/NodeSequence.h"
#include "hub/ViewData.h"
#include "ioview/IoViewTrend.h"
#include "ioview/formula/ComputeFormula.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "bench/chartview/ChartBenchSupport.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
// Ten trading days of December 2026, oldest first.
constexpr int kDays[] = {1, 2, 3, 4, 7, 8, 9, 10, 11, 14};

CGmtTime BenchAt(int day, int minuteOfDay) { return CGmtTime(2026, 12, day, 0, 0, 0) + CGmtTimeSpan((int64_t)minuteOfDay * 60); }

CMarketIOCTimeInfo BenchDay(int day)
{
  CMarketIOCTimeInfo info;
  info.m_TimeInit = CMsTime(BenchAt(day, 510), 0);
  info.m_TimeOpen = CMsTime(BenchAt(day, 570), 0);
  info.m_TimeClose = CMsTime(BenchAt(day, 899), 999);
  info.m_TimeEnd = CMsTime(info.m_TimeInit.m_Time + CGmtTimeSpan(0, 23, 59, 59), 999);
  for (auto [open, close] : {std::pair{570, 689}, std::pair{780, 899}}) {
    info.m_aOCTimes.Add(BenchAt(day, open));
    info.m_aOCTimes.Add(BenchAt(day, close));
  }
  return info;
}

class CBenchTrendView : public CIoViewTrend
{
public:
  using CIoViewTrend::m_aMerchDatas;
};

// 600000 with `days` days of minute bars, the last day complete, shown in a chart with VOLFS and MACD.
struct T_BenchChart
{
  explicit T_BenchChart(int days) : hub(&manager, nullptr, nullptr, nullptr)
  {
    chartbench::App();
    hubtest::BuildModel(hub.m_MerchManager, {{1, {L"600000"}}});
    hub.m_MerchManager.FindMerch(L"600000", 1, merch);
    CMarket* market = merch->m_pMarket;
    market->m_iMarketKind = 1;
    market->m_iTimeInit = 510;
    market->m_aOpenCloseTimes.RemoveAll();
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 899});
    for (int d : kDays) market->m_aRecentTradingDays.Add(BenchAt(d, 0));
    merch->m_StrName = L"浦发银行";
    merch->m_iSaveDec = 2;
    merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    merch->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
    merch->m_pRealtimePrice->m_fPriceNew = 10.2f;
    merch->m_pRealtimePrice->m_TimeCurrent = CMsTime(BenchAt(14, 899), 0);
    hub.SetServerTimeForTest(BenchAt(14, 899) + CGmtTimeSpan(30));

    auto node = std::make_unique<CMerchKLineNode>();
    node->m_iMarketId = 1;
    node->m_StrCode = L"600000";
    node->m_eKLineTypeBase = EKTBMinute;
    unsigned r = 12345;
    float price = 10.0f;
    for (int d = 10 - days; d < 10; d++)
      for (int m = 0; m < 240; m++) {
        const int minute = m < 120 ? 570 + m : 780 + (m - 120);
        r = r * 1664525u + 1013904223u;
        price += ((float)((r >> 8) % 21) - 10.0f) * 0.002f;
        CKLine k;
        k.m_TimeCurrent = BenchAt(kDays[d], minute);
        k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = price;
        k.m_fPriceAvg = 10.0f + (price - 10.0f) * 0.5f;
        k.m_fVolume = 1000.0f + (float)((r >> 4) % 5000);
        k.m_fAmount = k.m_fVolume * price;
        node->m_aKLines.Add(k);
      }
    bars = node.get();
    merch->m_aKLineNodes.push_back(std::move(node));

    host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr, 0);
    view.SetViewData(&hub);
    view.Create(WS_CHILD | WS_VISIBLE, &host, CRect(0, 0, kWidth, kHeight), 10300);
    view.OnVDataMerchChanged(1, L"600000", merch);
    if (days > 1) {
      view.SetTrendDayCountForTest(days);
      auto& times = view.TrendDayTimesForTest();
      times.RemoveAll();
      for (int d = 9; d >= 10 - days; d--) {
        CMarketIOCTimeInfo info = BenchDay(kDays[d]);
        times.Add(info);
      }
    }
    view.AddSubRegion(FALSE, FALSE);
    view.AddIndexToRegion(view.GetSubRegions()[view.GetSubRegions().GetSize() - 1].m_pSubRegionMain, L"MACD");
    view.OnVDataMerchKLineUpdate(merch);
    Paint();
    Paint();
  }
  ~T_BenchChart()
  {
    view.SetViewData(nullptr);
    view.DestroyWindow();
    host.DestroyWindow();
  }
  int Nodes() { return view.m_aMerchDatas[0]->m_pKLinesShow->GetSize(); }
  // A push into the current minute: its close moves by a tick either way.
  void Push()
  {
    CKLine& last = bars->m_aKLines[bars->m_aKLines.GetSize() - 1];
    flip = !flip;
    last.m_fPriceClose += flip ? 0.01f : -0.01f;
    last.m_fVolume += 100.0f;
  }
  // What the deferred redraw and the paint that follows it do.
  void Paint()
  {
    view.UpdateAxisLayout(FALSE);
    view.SetRedrawFlags(0x70000000);
    view.DrawChart();
  }

  hubtest::FakeDataManager manager;
  CViewData hub;
  CMerch* merch = nullptr;
  CMerchKLineNode* bars = nullptr;
  CWnd host;
  CBenchTrendView view;
  bool flip = false;
};

std::map<int, std::unique_ptr<T_BenchChart>>& Charts()
{
  static std::map<int, std::unique_ptr<T_BenchChart>> charts;
  return charts;
}

T_BenchChart& Chart(int days)
{
  chartbench::Formulas();
  auto& chart = Charts()[days];
  if (!chart) chart = std::make_unique<T_BenchChart>(days);
  return *chart;
}

void BM_PushPath(benchmark::State& state)
{
  T_BenchChart& c = Chart((int)state.range(0));
  for (auto _ : state) {
    c.Push();
    c.view.OnVDataMerchKLineUpdate(c.merch);
    c.Paint();
  }
  state.counters["nodes"] = c.Nodes();
}

void BM_SeriesAndIndicators(benchmark::State& state)
{
  T_BenchChart& c = Chart((int)state.range(0));
  for (auto _ : state) {
    c.Push();
    c.view.OnVDataMerchKLineUpdate(c.merch);
  }
}

void BM_SeriesOnly(benchmark::State& state)
{
  T_BenchChart& c = Chart((int)state.range(0));
  T_MerchNodeUserData* data = c.view.m_aMerchDatas[0];
  const CGmtTime now = c.hub.GetServerTime();
  CArray<CKLine> source;
  source.Copy(data->m_aKLinesCompare);
  for (auto _ : state) {
    c.Push();
    c.view.BuildTrendSeries(data, now, source.GetData(), (int)source.GetSize());
  }
  // The view's own lists back as they were.
  c.view.OnVDataMerchKLineUpdate(c.merch);
}

void BM_PaintOnly(benchmark::State& state)
{
  T_BenchChart& c = Chart((int)state.range(0));
  for (auto _ : state) c.Paint();
}

void BM_FormulaEngine(benchmark::State& state)
{
  T_BenchChart& c = Chart((int)state.range(0));
  const CArray<CKLine>& bars = c.view.m_aMerchDatas[0]->m_aKLinesFull;
  auto volfs = chartbench::Formulas().lib->FindFormular(L"VOLFS");
  auto macd = chartbench::Formulas().lib->FindFormular(L"MACD");
  if (!volfs || !macd) {
    state.SkipWithError("VOLFS or MACD missing from the library");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeFormula(volfs.get(), &bars, nullptr));
    benchmark::DoNotOptimize(ComputeFormula(macd.get(), &bars, nullptr));
  }
}

BENCHMARK(BM_PushPath)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeriesAndIndicators)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeriesOnly)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintOnly)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormulaEngine)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  chartbench::CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto t = [&](const char* name, int days) { return reporter.Time(name, days); };
  std::printf("\n%-6s %10s %10s %10s %10s %10s | %8s %8s %8s\n", "days", "push us", "series", "indicat.", "paint",
              "formula", "push/pnt", "ind/form", "series%");
  for (int days : {10, 1}) {
    const double push = t("BM_PushPath", days);
    const double update = t("BM_SeriesAndIndicators", days);
    const double series = t("BM_SeriesOnly", days);
    const double paint = t("BM_PaintOnly", days);
    const double formula = t("BM_FormulaEngine", days);
    const double indicators = update - series;
    if (push <= 0 || paint <= 0 || formula <= 0) continue;
    std::printf("%-6d %10.1f %10.1f %10.1f %10.1f %10.1f | %8.2f %8.2f %7.2f%%\n", days, push, series, indicators,
                paint, formula, push / paint, indicators / formula, 100.0 * series / push);
  }
  std::fflush(stdout);
  // The views go while the chart engine's registries still exist.
  Charts().clear();
  benchmark::Shutdown();
  return 0;
}

// The path every pushed trade takes through a tick chart of 1,600 x 900 pixels with VOLFS in its sub-chart: a trade
// joins the merchandise's time and sales, the view substitutes the prices of the non-standard trades, rebuilds its
// series (trades, empty and mark bars), recomputes VOLFS and repaints. One day of 5,000 trades and ten days of
// 50,000, of a Hong Kong stock (one trade in twenty non-standard, off the market). Its parts are timed on their own
// in the same run: the substitution, the series, the time-and-sales notice without the paint (all three and VOLFS),
// the paint alone (the chart engine's full paint of the same picture, the floor of the paint) and the formula
// engine's own run of VOLFS over the same bars (the floor of the indicator). The table at the end gives the ratios
// to the floors and the split of the push path.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/chartview/ChartBenchSupport.h"
#include "chart/NodeSequence.h"
#include "hub/ViewData.h"
#include "ioview/IoViewTick.h"
#include "ioview/MerchNodeUserData.h"
#include "ioview/formula/ComputeFormula.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchTimeSales.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kTradesPerDay = 5000;
constexpr int kMarket = 2002;
// Ten trading days of December 2026, oldest first.
constexpr int kTickDays[] = {1, 2, 3, 4, 7, 8, 9, 10, 11, 14};

CGmtTime TickBenchAt(int day, int second) { return CGmtTime(2026, 12, day, 0, 0, 0) + CGmtTimeSpan((int64_t)second); }

class CBenchTickView : public CIoViewTick
{
public:
  using CIoViewTick::m_aMerchDatas;
};

// 00005 of a Hong Kong market (09:30-12:00 and 13:00-16:00) with `days` days of trades, shown in a tick chart.
struct T_BenchTickChart
{
  explicit T_BenchTickChart(int days) : hub(&manager, nullptr, nullptr, nullptr)
  {
    chartbench::App();
    hubtest::BuildModel(hub.m_MerchManager, {{kMarket, {L"00005"}}});
    hub.m_MerchManager.FindMerch(L"00005", kMarket, merch);
    CMarket* market = merch->m_pMarket;
    market->m_iTimeInit = 540;
    market->m_aOpenCloseTimes.RemoveAll();
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 720});
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 960});
    for (int d : kTickDays) market->m_aRecentTradingDays.Add(TickBenchAt(d, 0));
    merch->m_StrName = L"汇丰控股";
    merch->m_iSaveDec = 2;
    merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    merch->m_pRealtimePrice->m_fPricePrevClose = 60.0f;
    merch->m_pRealtimePrice->m_fPriceNew = 60.5f;
    hub.SetServerTimeForTest(TickBenchAt(14, 960 * 60 + 30));

    merch->m_pTimeSales = std::make_unique<CMerchTimeSales>();
    unsigned r = 12345;
    float price = 60.0f;
    const int seconds = (150 + 180) * 60;
    for (int d = 10 - days; d < 10; d++)
      for (int i = 0; i < kTradesPerDay; i++) {
        const int at = i * seconds / kTradesPerDay;
        const int second = at < 150 * 60 ? 570 * 60 + at : 780 * 60 + (at - 150 * 60);
        r = r * 1664525u + 1013904223u;
        price += ((float)((r >> 8) % 21) - 10.0f) * 0.005f;
        CTick tick;
        tick.m_TimeCurrent = CMsTime(TickBenchAt(kTickDays[d], second), 0);
        const bool special = (r >> 12) % 20 == 0;
        tick.m_iFlag = special ? 0 : 5;
        tick.m_fPrice = special ? price * 1.03f : price;
        tick.m_fVolume = 400.0f + (float)((r >> 4) % 4000);
        tick.m_fAmount = tick.m_fVolume * tick.m_fPrice;
        tick.m_iTradeKind = 1 + (int)((r >> 16) % 2);
        merch->m_pTimeSales->m_aTicks.Add(tick);
      }
    last = merch->m_pTimeSales->m_aTicks[merch->m_pTimeSales->m_aTicks.GetSize() - 1];

    host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr, 0);
    view.SetViewData(&hub);
    view.Create(WS_CHILD | WS_VISIBLE, &host, CRect(0, 0, kWidth, kHeight), 10300);
    view.OnVDataMerchChanged(kMarket, L"00005", merch);
    if (days > 1) {
      view.SetTickDayCount(days, false);
      auto& times = view.TickDayTimesForTest();
      times.RemoveAll();
      for (int d = 9; d >= 10 - days; d--) {
        CMarketIOCTimeInfo info;
        market->GetRecentTradeDay(TickBenchAt(kTickDays[d], 840 * 60), info);
        times.Add(info);
      }
    }
    view.OnVDataMerchTimeSalesUpdate(merch);
    Paint();
    Paint();
  }
  ~T_BenchTickChart()
  {
    view.SetViewData(nullptr);
    view.DestroyWindow();
    host.DestroyWindow();
  }
  int Nodes() { return view.m_aMerchDatas[0]->m_pKLinesShow ? view.m_aMerchDatas[0]->m_pKLinesShow->GetSize() : 0; }
  // A trade arrives a second after the last one; every other push takes it away again, so the size stays.
  void Push()
  {
    CTickArray& ticks = merch->m_pTimeSales->m_aTicks;
    pushed = !pushed;
    if (pushed) {
      CTick next = last;
      next.m_TimeCurrent = CMsTime(last.m_TimeCurrent.m_Time + CGmtTimeSpan(1), 0);
      next.m_fPrice += 0.05f;
      ticks.Add(next);
    } else {
      ticks.RemoveAt(ticks.GetSize() - 1);
    }
    // The chart asks for older pages as it goes; the recording manager keeps no more than a few.
    if (manager.requests.size() > 64) manager.requests.clear();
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
  CTick last;
  CWnd host;
  CBenchTickView view;
  bool pushed = false;
};

std::map<int, std::unique_ptr<T_BenchTickChart>>& TickCharts()
{
  static std::map<int, std::unique_ptr<T_BenchTickChart>> charts;
  return charts;
}

T_BenchTickChart& TickChart(int days)
{
  chartbench::Formulas();
  auto& chart = TickCharts()[days];
  if (!chart) chart = std::make_unique<T_BenchTickChart>(days);
  return *chart;
}

void BM_TickPushPath(benchmark::State& state)
{
  T_BenchTickChart& c = TickChart((int)state.range(0));
  for (auto _ : state) {
    c.Push();
    c.view.OnVDataMerchTimeSalesUpdate(c.merch);
    c.Paint();
  }
  state.counters["trades"] = (double)c.merch->m_pTimeSales->m_aTicks.GetSize();
  state.counters["nodes"] = c.Nodes();
}

void BM_TickNotice(benchmark::State& state)
{
  T_BenchTickChart& c = TickChart((int)state.range(0));
  for (auto _ : state) {
    c.Push();
    c.view.OnVDataMerchTimeSalesUpdate(c.merch);
  }
}

void BM_TickSubstitution(benchmark::State& state)
{
  T_BenchTickChart& c = TickChart((int)state.range(0));
  CArray<CKLine> bars;
  for (auto _ : state) {
    CIoViewTick::TicksToBars(c.view.GetMainTicks(), true, kMarket, bars);
    benchmark::DoNotOptimize(bars.GetData());
  }
}

void BM_TickSeries(benchmark::State& state)
{
  T_BenchTickChart& c = TickChart((int)state.range(0));
  CArray<CKLine> bars;
  CIoViewTick::TicksToBars(c.view.GetMainTicks(), true, kMarket, bars);
  CIoViewTick::CalcDayAverage(bars);
  CArray<CKLine> series;
  CArray<DWORD> flags;
  for (auto _ : state) {
    c.view.BuildTickSeries(bars, series, flags);
    benchmark::DoNotOptimize(series.GetData());
  }
  // The view's own lists back as they were.
  c.view.OnVDataMerchTimeSalesUpdate(c.merch);
}

void BM_TickPaintOnly(benchmark::State& state)
{
  T_BenchTickChart& c = TickChart((int)state.range(0));
  for (auto _ : state) c.Paint();
}

void BM_TickFormulaEngine(benchmark::State& state)
{
  T_BenchTickChart& c = TickChart((int)state.range(0));
  const CArray<CKLine>& bars = c.view.m_aMerchDatas[0]->m_aKLinesFull;
  auto volfs = chartbench::Formulas().lib->FindFormular(L"VOLFS");
  if (!volfs) {
    state.SkipWithError("VOLFS missing from the library");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ComputeFormula(volfs.get(), &bars, nullptr));
  state.counters["bars"] = (double)bars.GetSize();
}

BENCHMARK(BM_TickPushPath)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickNotice)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickSubstitution)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickSeries)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickPaintOnly)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickFormulaEngine)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  chartbench::CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto t = [&](const char* name, int days) { return reporter.Time(name, days); };
  // The split of the push path: the substitution and the series measured alone, VOLFS and the rest of the notice
  // (copies, the day average, the show window) as what the notice costs beyond them, the paint as what the push
  // costs beyond the notice.
  std::printf("\n%-5s %9s %9s %9s %9s %9s %9s | %8s %8s | %6s %6s %6s %6s\n", "days", "push us", "subst.", "series",
              "volfs+", "paint", "formula", "push/pnt", "vol/form", "subst%", "ser%", "volfs%", "paint%");
  for (int days : {10, 1}) {
    const double push = t("BM_TickPushPath", days);
    const double notice = t("BM_TickNotice", days);
    const double subst = t("BM_TickSubstitution", days);
    const double series = t("BM_TickSeries", days);
    const double paint = t("BM_TickPaintOnly", days);
    const double formula = t("BM_TickFormulaEngine", days);
    if (push <= 0 || paint <= 0 || formula <= 0) continue;
    const double volfs = notice - subst - series;
    const double painted = push - notice;
    std::printf("%-5d %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f | %8.2f %8.2f | %5.1f%% %5.1f%% %5.1f%% %5.1f%%\n", days, push,
                subst, series, volfs, paint, formula, push / paint, volfs / formula, 100.0 * subst / push,
                100.0 * series / push, 100.0 * volfs / push, 100.0 * painted / push);
  }
  std::fflush(stdout);
  // The views go while the chart engine's registries still exist.
  TickCharts().clear();
  benchmark::Shutdown();
  return 0;
}

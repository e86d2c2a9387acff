// The after-hours download of day lines from marketsim over loopback: the K-line phase of the driver on the
// terminal's data side (link manager, market-data manager, data hub, offline store in a folder of the run), for
// the first N stocks of Shanghai and Shenzhen (N from QLNX_BENCH_MERCHS, default 300), over a range, beside the
// floor of marketsim's own synthesis of the same bars (its day-bar series of the same stocks and range on a fresh
// market of its own, with nothing cached, measured in the same run).
//   "merch_per_s": stocks downloaded (answered, written, reported) a second;
//   "floor_merch_per_s": stocks whose bars marketsim synthesises a second;
//   "ratio": the download's time over the floor's.
// Ranges: the whole history (a first download, the dialog's begin date at 1970) and the last year. marketsim
// keeps the series of the 200 stocks asked last: with more than 200 stocks every request is synthesised afresh.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/CodePage.h"
#include "platform/gui/GuiApplication.h"
#include "tests/ui/OffLineLiveSession.h"
#include "tools/marketsim/SimMarketData.h"

namespace {

platform::GuiApplication& BenchApp()
{
  static int argc = 1;
  static char name[] = "day_line_download_bench";
  static char* argv[] = {name, nullptr};
  static auto* app = new platform::GuiApplication(argc, argv);
  return *app;
}

size_t BenchMerchs()
{
  const char* text = std::getenv("QLNX_BENCH_MERCHS");
  const long n = text ? std::strtol(text, nullptr, 10) : 0;
  return n > 0 ? (size_t)n : 300;
}

// Seconds marketsim takes to synthesise the day bars of the stocks over the range, on a market of its own.
double FloorSeconds(const std::vector<CMerch*>& merchs, int64_t begin, int64_t end)
{
  CSimMarketData data{T_SimMarketSettings()};
  CSyntheticMarket& market = data.Market();
  std::vector<const T_SimMerch*> sims;
  for (CMerch* merch : merchs)
    sims.push_back(data.Catalog().Find(merch->m_iMarketId, platform::WideToUtf8(merch->m_StrCode.GetString())));
  const int64_t fromDay = std::max(market.HistoryStartDay(), begin / 86400);
  size_t bars = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (const T_SimMerch* sim : sims)
    if (sim) bars += market.DayBars(*sim, fromDay, end / 86400, market.Clock().NowMs()).size();
  const auto t1 = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(bars);
  return std::chrono::duration<double>(t1 - t0).count();
}

// range(0): days back from today; 0 for the whole history.
void BM_DayLineDownLoad(benchmark::State& state)
{
  BenchApp();
  const size_t count = BenchMerchs();
  const int64_t now = (int64_t)std::time(nullptr);
  // To the end of today: today's bar so far comes too, as from the dialog's default end date.
  const int64_t end = now / 86400 * 86400 + 86399;
  const int64_t begin = state.range(0) == 0 ? 0 : end - state.range(0) * 86400;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("day_line_bench_" + std::to_string(::getpid()));
  double downLoadSeconds = 0, floorSeconds = 0;
  size_t done = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CSimHarness::Options options;
    options.quoteServers = 1;
    CSimHarness sim(options);
    COffLineLiveSession session(sim, folder / std::to_string(state.iterations()));
    std::string error;
    if (!session.Start(error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    const std::vector<CMerch*> merchs = session.Stocks(count);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const int downloaded = session.DownLoad(merchs, 1, CGmtTime(begin), CGmtTime(end), 3600 * 1000);
    const auto t1 = std::chrono::steady_clock::now();
    state.PauseTiming();
    if (downloaded != (int)merchs.size()) {
      state.SkipWithError("the download did not report every stock");
      break;
    }
    done += merchs.size();
    downLoadSeconds += std::chrono::duration<double>(t1 - t0).count();
    floorSeconds += FloorSeconds(merchs, begin, end);
    state.ResumeTiming();
  }
  state.counters["merchs"] = (double)count;
  state.counters["merch_per_s"] = downLoadSeconds > 0 ? (double)done / downLoadSeconds : 0;
  state.counters["floor_merch_per_s"] = floorSeconds > 0 ? (double)done / floorSeconds : 0;
  state.counters["ratio"] = floorSeconds > 0 ? downLoadSeconds / floorSeconds : 0;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_DayLineDownLoad)->ArgName("days_back")->Arg(0)->Arg(365)->Unit(benchmark::kSecond)->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

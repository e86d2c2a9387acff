// The after-hours download of day lines from marketsim over loopback: the K-line phase of the driver on the
// terminal's data side (link manager, market-data manager, data hub, offline store in a folder of the run), for
// the first N stocks of Shanghai and Shenzhen (N from QLNX_BENCH_MERCHS, default 300), over a range, beside the
// floor of marketsim's own answer of the same bars (its day-bar series of the same stocks and range on a fresh
// market of its own, measured in the same run). Two downloads a run, each by a fresh terminal:
//   the first, from a marketsim on a new data folder, which builds every series from its minute paths;
//   "merch_per_s": stocks downloaded (answered, written, reported) a second;
//   "floor_merch_per_s": stocks whose bars marketsim synthesises a second, with nothing cached or stored;
//   "ratio": the download's time over the floor's;
//   the second, from marketsim started again over the same data folder, which reads the long series it kept
//   there (CDayBarStore: series of four years or more; a year is built again):
//   "stored_merch_per_s", "stored_floor_merch_per_s" (a fresh market reading that store) and "stored_ratio".
// Ranges: the whole history (a first download, the dialog's begin date at 1970) and the last year. marketsim
// keeps the series of the 200 stocks asked last in memory: with more than 200 stocks every request that the store
// does not answer is synthesised afresh.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// Seconds marketsim takes to answer the day bars of the stocks over the range, on a market of its own: with
// nothing cached, or reading the day-bar store of a data folder when one is named.
using T_StockKeys = std::vector<std::pair<int, std::string>>;  // market id, code

double FloorSeconds(const T_StockKeys& stocks, int64_t begin, int64_t end, const std::string& store)
{
  CSimMarketData data{T_SimMarketSettings()};
  data.KeepDayBarsIn(store);
  CSyntheticMarket& market = data.Market();
  std::vector<const T_SimMerch*> sims;
  for (const auto& [marketId, code] : stocks) sims.push_back(data.Catalog().Find(marketId, code));
  const int64_t fromDay = std::max(market.HistoryStartDay(), begin / 86400);
  size_t bars = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (const T_SimMerch* sim : sims)
    if (sim) bars += market.DayBars(*sim, fromDay, end / 86400, market.Clock().NowMs()).size();
  const auto t1 = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(bars);
  return std::chrono::duration<double>(t1 - t0).count();
}

// One download of the stocks by a fresh terminal in its own folder, from a marketsim over the data folder; its
// seconds, or -1 with the reason.
double DownLoadSeconds(const std::filesystem::path& simFolder, const std::filesystem::path& terminalFolder,
                       size_t count, int64_t begin, int64_t end, T_StockKeys& asked, std::string& error)
{
  CSimHarness::Options options;
  options.quoteServers = 1;
  options.folder = simFolder.string();
  CSimHarness sim(options);
  COffLineLiveSession session(sim, terminalFolder);
  if (!session.Start(error)) return -1;
  const std::vector<CMerch*> merchs = session.Stocks(count);
  const auto t0 = std::chrono::steady_clock::now();
  const int downloaded = session.DownLoad(merchs, 1, CGmtTime(begin), CGmtTime(end), 3600 * 1000);
  const auto t1 = std::chrono::steady_clock::now();
  if (downloaded != (int)merchs.size()) {
    error = "the download did not report every stock";
    return -1;
  }
  asked.clear();
  for (CMerch* merch : merchs) asked.emplace_back(merch->m_iMarketId, platform::WideToUtf8(merch->m_StrCode.GetString()));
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
  double seconds[2] = {0, 0}, floors[2] = {0, 0};
  size_t done = 0;
  for (auto _ : state) {
    const std::filesystem::path run = folder / std::to_string(state.iterations());
    const std::filesystem::path simFolder = run / "marketsim";
    std::string error;
    T_StockKeys stocks;
    const double first = DownLoadSeconds(simFolder, run / "first", count, begin, end, stocks, error);
    const double again = first < 0 ? -1 : DownLoadSeconds(simFolder, run / "again", count, begin, end, stocks, error);
    if (again < 0) {
      state.SkipWithError(error.c_str());
      break;
    }
    seconds[0] += first;
    seconds[1] += again;
    state.SetIterationTime(first + again);
    done += stocks.size();
    floors[0] += FloorSeconds(stocks, begin, end, std::string());
    floors[1] += FloorSeconds(stocks, begin, end, (simFolder / "daybars").string());
  }
  state.counters["merchs"] = (double)count;
  const char* names[2][3] = {{"merch_per_s", "floor_merch_per_s", "ratio"},
                             {"stored_merch_per_s", "stored_floor_merch_per_s", "stored_ratio"}};
  for (int k = 0; k < 2; ++k) {
    state.counters[names[k][0]] = seconds[k] > 0 ? (double)done / seconds[k] : 0;
    state.counters[names[k][1]] = floors[k] > 0 ? (double)done / floors[k] : 0;
    state.counters[names[k][2]] = floors[k] > 0 ? seconds[k] / floors[k] : 0;
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_DayLineDownLoad)->ArgName("days_back")->Arg(0)->Arg(365)->Unit(benchmark::kSecond)->Iterations(1)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();

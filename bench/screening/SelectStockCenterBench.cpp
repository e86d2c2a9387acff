// The condition screening centre's formula run over a whole market: 5,000 merchandise of 1,000 day bars in
// the real offline store (class "offlinedata", a folder of the run), the ten-statement condition of the
// formula engine's screening benchmark, the day interval, an owner window whose 0x538 handler steps a text
// progress bar as the dialog does. Timed on every core and on one core; beside it the engine's own figure
// (one ComputeFormula of the same formula over 1,000 bars in memory, times 5,000, on one thread; divided by
// the cores for the every-core run), the same engine work shared out over every core (what the cores give
// to it alone), the store's read of the files on one thread beside the plain read, and the cancel: Stop at
// half way, how long it takes to return and how many merchandise were still reported after it. Each figure
// is the best of its rounds. Set-up (writing the files) is not timed.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "bench/formula/BenchKLines.h"
#include "bench/storehub/BenchSupport.h"
#include "controls/TextProgressCtrl.h"
#include "features/screening/SelectStockCenter.h"
#include "hub/ViewData.h"
#include "ioview/formula/ComputeFormula.h"
#include "ioview/formula/library/FormularContent.h"
#include "libs/storehub/OfflineDataManager.h"
#include "libs/storehub/detail/OfflineFilePaths.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/core/Processors.h"
#include "platform/gui/GuiApplication.h"
#include "ui/screening/ScreeningDialogSteps.h"

namespace {

constexpr int kMerchCount = 5000;
constexpr int kBars = 1000;
const wchar_t kScreenCondition[] =
    L"ma5:=ma(c,5);ma20:=ma(c,20);e12:=ema(c,12);e26:=ema(c,26);dif:=e12-e26;s9:=sma(c,9,3);ratio:=c/s9;"
    L"bias:=(c-ma20)*100/ma20;up:=ma5>ma20 and dif>0;up and ratio>1 and bias<10;";

CKLineArray BenchBars(unsigned seed) { return MakeBenchKLines(kBars, seed, CGmtTime(2020, 1, 1, 0, 0, 0)); }

// The owner of the run: steps the bar on each progress message, as the dialog does.
class CBenchOwner : public CWnd
{
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message != CSelectStockCenter::KMsgSelectStock) return CWnd::WindowProc(message, wParam, lParam);
    const std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
    if (lParam == 0) ++progress;
    if (ShowScreeningProgress(bar, text ? *text : CString(), lParam)) ended = true;
    if (onProgress && lParam == 0) onProgress();
    return 0;
  }
  CTextProgressCtrl bar;
  int progress = 0;
  bool ended = false;
  std::function<void()> onProgress;
};

struct T_BenchWorld
{
  std::filesystem::path folder;
  std::unique_ptr<COfflineDataManager> store;
  std::unique_ptr<CViewData> hub;
  std::shared_ptr<CFormularContent> formula;
  CBenchOwner owner;
  T_FormulaCdtParam param;
  std::vector<CKLineArray> memory;  // 64 distinct series cycled by the engine's own figure
};

T_BenchWorld& World()
{
  static T_BenchWorld* world = [] {
    auto* w = new T_BenchWorld;
    w->folder = std::filesystem::temp_directory_path() /
                ("qlnx_screening_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(w->folder);
    std::filesystem::current_path(w->folder);
    w->store = std::make_unique<COfflineDataManager>();
    w->store->Construct();
    w->hub = std::make_unique<CViewData>(nullptr, w->store.get(), nullptr, nullptr);
    auto breed = std::make_unique<CBreed>();
    CBreed* b = breed.get();
    w->hub->m_MerchManager.AddBreed(std::move(breed));
    auto market = std::make_unique<CMarket>(b);
    market->m_iMarketId = 0;
    CMarket* m = market.get();
    b->AddMarket(std::move(market));
    for (int i = 0; i < kMerchCount; ++i) {
      CMerchInfo info;
      info.m_iMarketId = 0;
      info.m_StrCode = CString::Formatted(L"%06d", 600000 + i);
      info.m_StrName = info.m_StrCode;
      CMerch* merch = m->AddMerch(info);
      const CKLineArray bars = BenchBars((unsigned)i + 100);
      CArray<CKLine, CKLine> stored;
      stored.SetSize(bars.GetSize());
      for (INT_PTR j = 0; j < bars.GetSize(); ++j) stored[j] = bars[j];
      storebench::PlantKLineFile(0, info.m_StrCode, CAbsOfflineDataManager::EKTBDay,
                                 CAbsOfflineDataManager::EOKTOfflineData, stored);
      w->param.m_aMerchs.insert(merch);
    }
    for (unsigned s = 0; s < 64; ++s) w->memory.push_back(BenchBars(s + 100));
    w->formula = std::make_shared<CFormularContent>();
    w->formula->m_strName = L"COND";
    w->formula->m_strContent = kScreenCondition;
    w->formula->m_iKind = CFormularContent::KindCondition;
    w->param.m_aFormulars.insert(w->formula);
    w->param.m_TimeBegin = w->param.m_TimeEnd = CGmtTime(2024, 1, 1, 0, 0, 0);
    w->param.m_iInterval = 1;
    w->param.m_bAnd = 1;
    w->owner.CreateEx(0, nullptr, L"bench owner", WS_POPUP, CRect(0, 0, 400, 30), nullptr, 0);
    w->owner.bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 20), &w->owner, 1);
    ResetScreeningProgress(w->owner.bar);
    return w;
  }();
  return *world;
}

// Sleeps between messages as the dialog's own loop does. (processEvents with a time limit ignores
// WaitForMoreEvents and returns at once when the queue is empty: such a loop spins a second core.) The end
// message always comes, after a stop too, so the wait ends.
void PumpUntil(const std::function<bool()>& done)
{
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

std::map<std::string, double> g_seconds;  // the best round of each figure, the floor's as the run's
std::map<std::string, double> g_cores;    // processor time over wall time, of that round
int g_coreCount = 1;
double g_stopMs = 0;
int g_afterStop = 0;
int g_hits = 0;

// Keeps the round when it is the best so far (every figure, floor and run alike: on a shared machine the rounds
// of one figure were seen 1.5x apart).
bool KeepBest(const char* key, double seconds)
{
  const auto found = g_seconds.find(key);
  if (found != g_seconds.end() && found->second <= seconds) return false;
  g_seconds[key] = seconds;
  return true;
}

void RunCentre(benchmark::State& state, int workers, const char* key)
{
  T_BenchWorld& w = World();
  for (auto _ : state) {
    CSelectStockCenter centre(w.owner.m_hWnd);
    centre.SetViewData(w.hub.get());
    centre.SetWorkerCount(workers);
    centre.SetFormulaCondition(w.param);
    w.owner.progress = 0;
    w.owner.ended = false;
    w.owner.bar.SetRange(0, kMerchCount);
    w.owner.bar.SetPos(0);
    const storebench::T_Clocks start = storebench::T_Clocks::Now();
    centre.Start();
    PumpUntil([&] { return w.owner.ended; });
    const storebench::T_Clocks end = storebench::T_Clocks::Now();
    const double s = end.wall - start.wall;
    state.SetIterationTime(s);
    if (KeepBest(key, s)) g_cores[key] = (end.cpu - start.cpu) / s;
    CMerchSet hits;
    centre.GetResults(hits);
    g_hits = (int)hits.size();
  }
  state.SetItemsProcessed(state.iterations() * kMerchCount);
}

void BM_CentreAllCores(benchmark::State& state) { RunCentre(state, g_coreCount, "all"); }
void BM_CentreOneCore(benchmark::State& state) { RunCentre(state, 1, "one"); }

void BM_EngineOnly(benchmark::State& state)
{
  T_BenchWorld& w = World();
  for (auto _ : state) {
    int hits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kMerchCount; ++i) {
      const auto out = ComputeFormula(w.formula.get(), &w.memory[(size_t)i % w.memory.size()], nullptr);
      hits += out && out->lines[0].values[kBars - 1] == 1.0f ? 1 : 0;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    KeepBest("engine", s);
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kMerchCount);
}

// The engine alone on every core: the same 5,000 computations shared out over one thread per core. Its gain
// over the engine on one thread is what the cores give to this work when nothing else is shared (caches,
// memory and the machine's clock are); the centre's every-core run is set beside it.
void BM_EngineEveryCore(benchmark::State& state)
{
  T_BenchWorld& w = World();
  for (auto _ : state) {
    std::atomic<int> next{0}, hits{0};
    const storebench::T_Clocks start = storebench::T_Clocks::Now();
    std::vector<std::thread> threads;
    for (int t = 0; t < g_coreCount; ++t)
      threads.emplace_back([&] {
        int mine = 0;
        for (int i; (i = next.fetch_add(1)) < kMerchCount;) {
          const auto out = ComputeFormula(w.formula.get(), &w.memory[(size_t)i % w.memory.size()], nullptr);
          mine += out && out->lines[0].values[kBars - 1] == 1.0f ? 1 : 0;
        }
        hits += mine;
      });
    for (std::thread& t : threads) t.join();
    const storebench::T_Clocks end = storebench::T_Clocks::Now();
    const double s = end.wall - start.wall;
    state.SetIterationTime(s);
    if (KeepBest("engine all", s)) g_cores["engine all"] = (end.cpu - start.cpu) / s;
    benchmark::DoNotOptimize(hits.load());
  }
  state.SetItemsProcessed(state.iterations() * kMerchCount);
}

// The floor's other half: the same files read whole with the C library, one after the other.
void BM_PlainRead(benchmark::State& state)
{
  T_BenchWorld& w = World();
  std::vector<std::string> paths;
  for (const CMerch* merch : w.param.m_aMerchs) {
    const CString path = storehub::MakeKLineFilePath(0, merch->m_StrCode, CAbsOfflineDataManager::EKTBDay,
                                                     CAbsOfflineDataManager::EOKTOfflineData);
    paths.push_back(platform::NativePathAsWritten(path.GetString()));
  }
  std::vector<char> buffer;
  for (auto _ : state) {
    size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& path : paths) bytes += storebench::PlainRead(path.c_str(), buffer);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    KeepBest("read", s);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kMerchCount);
}

// The store's share of the run: the same files read through the offline store, as each worker reads its
// merchandise, one after the other on one thread; beside the plain read it shows what the store adds.
void BM_StoreRead(benchmark::State& state)
{
  T_BenchWorld& w = World();
  std::vector<CString> codes;
  for (const CMerch* merch : w.param.m_aMerchs) codes.push_back(merch->m_StrCode);
  CArray<CKLine, CKLine> bars;
  for (auto _ : state) {
    size_t count = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const CString& code : codes) {
      w.store->ReadOfflineKLinesPassingBy(0, code, CAbsOfflineDataManager::EKTBDay,
                                          CAbsOfflineDataManager::EOKTOfflineData, bars);
      count += (size_t)bars.GetSize();
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    KeepBest("store", s);
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * kMerchCount);
}

void BM_StopAtHalfWay(benchmark::State& state)
{
  T_BenchWorld& w = World();
  for (auto _ : state) {
    CSelectStockCenter centre(w.owner.m_hWnd);
    centre.SetViewData(w.hub.get());
    centre.SetWorkerCount(g_coreCount);
    centre.SetFormulaCondition(w.param);
    w.owner.progress = 0;
    w.owner.ended = false;
    int atStop = -1;
    double stopMs = 0;
    w.owner.onProgress = [&] {
      if (atStop >= 0 || w.owner.progress < kMerchCount / 2) return;
      atStop = w.owner.progress;
      const auto start = std::chrono::steady_clock::now();
      centre.Stop();
      stopMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    centre.Start();
    PumpUntil([&] { return w.owner.ended; });
    w.owner.onProgress = nullptr;
    state.SetIterationTime(stopMs / 1000.0);
    g_stopMs = stopMs;
    g_afterStop = w.owner.progress - atStop;
  }
}

}  // namespace

BENCHMARK(BM_CentreAllCores)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CentreOneCore)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineOnly)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineEveryCore)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreRead)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopAtHalfWay)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int qtArgc = 1;
  static char name[] = "screening_bench";
  static char* qtArgv[] = {name, nullptr};
  platform::GuiApplication app(qtArgc, qtArgv);
  g_coreCount = platform::GetUsableProcessorCount();
  const auto previous = std::filesystem::current_path();
  World();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const double all = g_seconds["all"], one = g_seconds["one"], engine = g_seconds["engine"], read = g_seconds["read"];
  std::printf("\nWhole-market formula run, %d merchandise x %d day bars, %d hits:\n", kMerchCount, kBars, g_hits);
  std::printf("  every core (%d): %.1f ms (%.0f merchandise/s) with %.1f cores' time; goal at most 250 ms\n",
              g_coreCount, all * 1e3, kMerchCount / all, g_cores["all"]);
  std::printf("    gain over one core: %.2fx (goal at least 5x); floor %.1f ms (engine / cores): %.2fx\n", one / all,
              engine * 1e3 / g_coreCount, all / (engine / g_coreCount));
  std::printf("    the engine alone on every core: %.1f ms with %.1f cores' time, %.2fx the engine on one core; the "
              "run takes %.2fx its time\n",
              g_seconds["engine all"] * 1e3, g_cores["engine all"], engine / g_seconds["engine all"],
              all / g_seconds["engine all"]);
  std::printf("  one core: %.1f ms (%.0f merchandise/s) with %.1f cores' time, floor %.1f ms (engine %.1f ms + plain "
              "read %.1f ms): %.2fx (goal at most 2x)\n",
              one * 1e3, kMerchCount / one, g_cores["one"], (engine + read) * 1e3, engine * 1e3, read * 1e3,
              one / (engine + read));
  std::printf("  the store's read of the same files on one thread: %.1f ms, %.2fx the plain read\n", g_seconds["store"] * 1e3,
              g_seconds["store"] / read);
  std::printf("  stop at half way: returned after %.2f ms; %d merchandise reported after it\n", g_stopMs, g_afterStop);
  std::filesystem::current_path(previous);
  std::error_code ec;
  std::filesystem::remove_all(World().folder, ec);
  return 0;
}

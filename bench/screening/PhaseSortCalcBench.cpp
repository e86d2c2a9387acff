// The period ranking calculation over a whole market, its hot path: the thread's body over 5,000 merchandise of
// 1,000 stored day bars each, a 250-day period ending with the newest bar, every merchandise adjusted forward
// by a weight file of its own and no window to ask for missing inputs; on every core the process may run on
// (taskset -c 0-7 for eight) and on one worker. Beside it, the offline store's own read of the same series in a
// loop over the same merchandise on one thread (the floor). The end prints each time beside the floor and the
// gain of the cores, and whether every core's figures are bit for bit the one worker's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/storehub/BenchSupport.h"
#include "features/screening/PhaseSortCalc.h"
#include "model/Merch.h"
#include "model/WeightData.h"
#include "platform/core/ByteIO.h"
#include "platform/core/FileSystem.h"

namespace {

using KT = CAbsOfflineDataManager;

constexpr int kPsMerchs = 5000;
constexpr int kPsBars = 1000;
constexpr int kPsDays = 250;

struct T_PhaseSortMarket
{
  T_PhaseSortMarket()
  {
    storebench::UseTemporaryWorkingFolder();
    store = std::make_unique<COfflineDataManager>();
    store->Construct();
    std::mt19937 random(7);
    for (int i = 0; i < kPsMerchs; ++i) {
      auto merch = std::make_unique<CMerch>(nullptr);
      merch->m_iMarketId = i < kPsMerchs / 2 ? 0 : 1000;
      merch->m_StrCode = CString::Formatted(L"%06d", i);
      CArray<CKLine, CKLine> bars;
      float close = 10.0f + (float)(random() % 1000) / 100.0f;
      for (int d = 0; d < kPsBars; ++d) {
        close *= 1.0f + ((float)(random() % 200) - 100.0f) / 5000.0f;
        bars.Add(storebench::Bar(storebench::kFirstDay + (int64_t)d * 86400, close));
      }
      storebench::PlantKLineFile(merch->m_iMarketId, merch->m_StrCode, KT::EKTBDay, KT::EOKTOfflineData, bars);
      // Two events inside the period, one before it.
      platform::ByteWriter w;
      for (int day : {300, 800, 900}) {
        CWeightData event;
        event.m_Time = CGmtTime(storebench::kFirstDay + (int64_t)day * 86400);
        event.m_fCashBonus = 2000.0f;
        event.m_fGiveShares = day == 800 ? 30000.0f : 0.0f;
        event.ToStored(w);
      }
      CString path;
      if (store->GetPublishFilePath(KT::EPFTWeight, merch->m_iMarketId, merch->m_StrCode, path)) {
        const std::filesystem::path file(platform::NativePathAsWritten(path.GetString()));
        std::filesystem::create_directories(file.parent_path());
        std::FILE* out = std::fopen(file.string().c_str(), "wb");
        const std::string bytes = w.Take();
        if (out) {
          std::fwrite(bytes.data(), 1, bytes.size(), out);
          std::fclose(out);
        }
      }
      merchs.push_back(std::move(merch));
    }
    end = CGmtTime(storebench::kFirstDay + (int64_t)(kPsBars - 1) * 86400 + 15 * 3600);
    begin = CGmtTime(end.GetTime() - (int64_t)(kPsDays - 1) * 86400);
  }
  std::unique_ptr<COfflineDataManager> store;
  std::vector<std::unique_ptr<CMerch>> merchs;
  CGmtTime begin, end;
};

T_PhaseSortMarket& Market()
{
  static T_PhaseSortMarket market;
  return market;
}

std::map<std::string, double> g_psSeconds;
std::map<std::string, double> g_psCores;  // processor time over wall time of the best run
std::vector<T_PhaseSortCalcReslt> g_psResults[2];  // every core, one worker

void RunPhaseSort(benchmark::State& state, int workers, int slot, const char* key)
{
  T_PhaseSortMarket& market = Market();
  T_PhaseSortCalcParam param;
  param.m_pOfflineData = market.store.get();
  param.m_TimeBegin = market.begin;
  param.m_TimeEnd = market.end;
  param.m_iWeight = 1;
  param.m_iAskWindow = 0;
  param.m_iWorkers = workers;
  for (const auto& merch : market.merchs) {
    param.m_aMerchs.Add(merch.get());
    T_PhaseSortCalcRequestData entry;
    entry.m_pMerch = merch.get();
    entry.m_fCircShares = 1e8f;
    entry.m_fIndexAmount = 1e12f;
    param.m_aRequestData.Add(entry);
  }
  double best = 1e9, cores = 0;
  for (auto _ : state) {
    param.m_bStop = 0;
    const storebench::T_Clocks start = storebench::T_Clocks::Now();
    PhaseSortCalcThread(&param);
    const storebench::T_Clocks end = storebench::T_Clocks::Now();
    if (end.wall - start.wall < best) {
      best = end.wall - start.wall;
      cores = (end.cpu - start.cpu) / best;
    }
    benchmark::DoNotOptimize(param.m_aResults.GetData());
  }
  g_psSeconds[key] = best;
  g_psCores[key] = cores;
  g_psResults[slot].assign(param.m_aResults.GetData(), param.m_aResults.GetData() + param.m_aResults.GetSize());
  if (param.m_iState.load() != 1 || param.m_aResults.GetSize() != kPsMerchs || !(param.m_aResults[0].m_fClose > 0.0f))
    state.SkipWithError("the calculation did not rank the market");
  state.SetItemsProcessed(state.iterations() * kPsMerchs);
}

void BM_PhaseSortCalcEveryCore(benchmark::State& state) { RunPhaseSort(state, storebench::UsableCores(), 0, "all"); }
BENCHMARK(BM_PhaseSortCalcEveryCore)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PhaseSortCalcOneWorker(benchmark::State& state) { RunPhaseSort(state, 1, 1, "one"); }
BENCHMARK(BM_PhaseSortCalcOneWorker)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PhaseSortReadFloor(benchmark::State& state)
{
  T_PhaseSortMarket& market = Market();
  const long count = (long)((market.end.GetTime() - market.begin.GetTime()) / 86400) + 5;
  CArray<CKLine, CKLine> bars;
  double best = 1e9;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& merch : market.merchs) {
      market.store->ReadOfflineKLines(merch->m_iMarketId, merch->m_StrCode, KT::EKTBDay, KT::EOKTOfflineData,
                                      market.end, -count, bars);
      benchmark::DoNotOptimize(bars.GetData());
    }
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  g_psSeconds["read"] = best;
  state.SetItemsProcessed(state.iterations() * kPsMerchs);
}
BENCHMARK(BM_PhaseSortReadFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const double all = g_psSeconds["all"], one = g_psSeconds["one"], read = g_psSeconds["read"];
  if (all <= 0 || one <= 0 || read <= 0) return 0;
  const bool same = g_psResults[0].size() == g_psResults[1].size() &&
                    std::memcmp(g_psResults[0].data(), g_psResults[1].data(),
                                g_psResults[0].size() * sizeof(T_PhaseSortCalcReslt)) == 0;
  std::printf("\nPeriod ranking, %d merchandise x %d day bars, %d-day period, adjusted (best of each):\n", kPsMerchs,
              kPsBars, kPsDays);
  std::printf("  every core (%d): %.1f ms with %.1f cores' time, floor %.1f ms (the store's read on one thread): "
              "%.2fx; goal at most 300 ms\n",
              storebench::UsableCores(), all * 1e3, g_psCores["all"], read * 1e3, all / read);
  std::printf("  one worker: %.1f ms with %.1f cores' time, floor %.1f ms: %.2fx; the cores gain %.2fx\n", one * 1e3,
              g_psCores["one"], read * 1e3, one / read, one / all);
  std::printf("  every core's figures %s the one worker's\n", same ? "are bit for bit" : "DIFFER FROM");
  return 0;
}

// The period ranking calculation over a whole market, its hot path: the worker's body over 5,000 merchandise of
// 1,000 stored day bars each, a 250-day period ending with the newest bar, every merchandise adjusted forward
// by a weight file of its own and no window to ask for missing inputs. Beside it, the offline store's own read of
// the same series in a loop over the same merchandise (the floor): merchandise per second of both, their ratio
// is the calculation's cost over reading.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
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
      store->WriteOfflineKLines(merch->m_iMarketId, merch->m_StrCode, KT::EKTBDay, KT::EOKTOfflineData, bars);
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
        const std::filesystem::path file(platform::NativePath(path.GetString()));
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

void BM_PhaseSortCalc(benchmark::State& state)
{
  T_PhaseSortMarket& market = Market();
  T_PhaseSortCalcParam param;
  param.m_pOfflineData = market.store.get();
  param.m_TimeBegin = market.begin;
  param.m_TimeEnd = market.end;
  param.m_iWeight = 1;
  param.m_iAskWindow = 0;
  for (const auto& merch : market.merchs) {
    param.m_aMerchs.Add(merch.get());
    T_PhaseSortCalcRequestData entry;
    entry.m_pMerch = merch.get();
    entry.m_fCircShares = 1e8f;
    entry.m_fIndexAmount = 1e12f;
    param.m_aRequestData.Add(entry);
  }
  for (auto _ : state) {
    param.m_bStop = 0;
    PhaseSortCalcThread(&param);
    benchmark::DoNotOptimize(param.m_aResults.GetData());
  }
  if (param.m_iState.load() != 1 || param.m_aResults.GetSize() != kPsMerchs || !(param.m_aResults[0].m_fClose > 0.0f))
    state.SkipWithError("the calculation did not rank the market");
  state.SetItemsProcessed(state.iterations() * kPsMerchs);
}
BENCHMARK(BM_PhaseSortCalc)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PhaseSortReadFloor(benchmark::State& state)
{
  T_PhaseSortMarket& market = Market();
  const long count = (long)((market.end.GetTime() - market.begin.GetTime()) / 86400) + 5;
  CArray<CKLine, CKLine> bars;
  for (auto _ : state) {
    for (const auto& merch : market.merchs) {
      market.store->ReadOfflineKLines(merch->m_iMarketId, merch->m_StrCode, KT::EKTBDay, KT::EOKTOfflineData,
                                      market.end, -count, bars);
      benchmark::DoNotOptimize(bars.GetData());
    }
  }
  state.SetItemsProcessed(state.iterations() * kPsMerchs);
}
BENCHMARK(BM_PhaseSortReadFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

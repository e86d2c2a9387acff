// The big-order statistics report on the default block of 4,000 A shares: a server ranking of all 4,000 merged
// into the block's order (the answer's keys looked up in the model, the ranking merged, the rows re-ordered),
// beside the floor of one pass over the same pointers with a hash set, in the same run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "features/blocks/BlockConfig.h"
#include "hub/ViewData.h"
#include "ioview/tradeflow/IoViewTimeSaleStatistic.h"
#include "model/Merch.h"
#include "model/MmiCommPlugIn.h"
#include "platform/core/CodePage.h"
#include "platform/gui/GuiApplication.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

constexpr int kShares = 4000;

platform::GuiApplication& BigOrderBenchApp()
{
  static int argc = 1;
  static char name[] = "tradeflow_BigOrderMergeBench";
  static char* argv[] = {name, nullptr};
  static auto* app = new platform::GuiApplication(argc, argv);
  return *app;
}

struct T_BigOrderBench
{
  T_BigOrderBench() : hub(&manager, nullptr, nullptr, nullptr)
  {
    std::vector<CString> codes;
    for (int i = 0; i < kShares; ++i) codes.push_back(CString::Formatted(L"6%05d", i));
    hubtest::BuildModel(hub.m_MerchManager, {{0, codes}});
    for (int i = 0; i < kShares; ++i) hub.m_MerchManager.FindMerch(codes[(size_t)i], 0, merchs.emplace_back());
    CBlockConfig* config = CBlockConfig::Instance();
    config->SetMerchModel(&hub.m_MerchManager);
    std::string members;
    for (int i = 0; i < kShares; ++i) members += "<m c=\"" + platform::WideToUtf8(codes[(size_t)i].GetString()) + "\" m=\"0\"/>";
    const std::string xml = "<XMLDATA><b0 name=\"常见分类\" id=\"1\"><b1 n=\"沪深A股\" id=\"7000\" t=\"1\">" + members +
                            "</b1></b0></XMLDATA>";
    config->LoadFromBytes(platform::WideToGbk(platform::Utf8ToWide(xml)));
    view.SetViewData(&hub);
    view.OpenBlock(7000);
    // The ranking: every share, in a shuffled order the block does not have.
    answer.m_iMarketId = -1;
    answer.m_eSortType = view.GetSortRequest().m_eSortType;
    answer.m_bDescSort = view.GetSortRequest().m_bDescSort;
    for (int i = 0; i < kShares; ++i) {
      const int k = (int)(((long long)i * 2654435761LL) % kShares);
      answer.m_aMerchs.Add(CMerchKey(0, codes[(size_t)k]));
      ranked.push_back(merchs[(size_t)k]);
    }
  }

  // The application before any window or font: members are made before the constructor's body.
  platform::GuiApplication& app = BigOrderBenchApp();
  hubtest::FakeDataManager manager;
  CViewData hub;
  std::vector<CMerch*> merchs;
  std::vector<CMerch*> ranked;
  CIoViewTimeSaleStatistic view;
  CMmiRespMerchSort answer;
};

T_BigOrderBench& Bench()
{
  static T_BigOrderBench* bench = new T_BigOrderBench;
  return *bench;
}

void BM_RankingMergedIntoTheBlock(benchmark::State& state)
{
  T_BigOrderBench& b = Bench();
  for (auto _ : state) {
    b.view.OnVDataPluginPushUpdate(&b.answer);
    benchmark::DoNotOptimize(b.view.GetState().m_aShownMerchs.data());
  }
  if (b.view.GetState().m_aShownMerchs.front() != b.ranked.front()) state.SkipWithError("the ranking was not applied");
}
BENCHMARK(BM_RankingMergedIntoTheBlock)->Unit(benchmark::kMicrosecond);

void BM_FloorOnePassWithAHashSet(benchmark::State& state)
{
  T_BigOrderBench& b = Bench();
  for (auto _ : state) {
    std::unordered_set<CMerch*> block(b.merchs.begin(), b.merchs.end());
    std::vector<CMerch*> out;
    out.reserve(b.ranked.size());
    for (CMerch* m : b.ranked)
      if (block.erase(m)) out.push_back(m);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_FloorOnePassWithAHashSet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The merchandise list on a whole market (a block id that is a market id) of 5,000 rows: one second of injected
// time is 200 price updates, each a new quote of a row's merchandise and the hub's price notice, and the two
// 500 ms refreshes of the list; its CPU time is the list's cost per second of such a market. Beside it the floor:
// formatting the same updated rows' cell texts (price, change, ratio, bid/ask, volume) with snprintf.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "features/blocks/BlockConfig.h"
#include "hub/ViewData.h"
#include "ioview/info/IoViewMerchList.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/gui/GuiApplication.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

constexpr int kRows = 5000;
constexpr int kMarket = 2002;
constexpr int kUpdatesPerSecond = 200;

platform::GuiApplication& MerchListBenchApp()
{
  static int argc = 1;
  static char name[] = "info_MerchListBench";
  static char* argv[] = {name, nullptr};
  static auto* app = new platform::GuiApplication(argc, argv);
  return *app;
}

struct T_MerchListBench
{
  T_MerchListBench() : hub(&manager, nullptr, nullptr, nullptr)
  {
    std::vector<CString> codes;
    for (int i = 0; i < kRows; ++i) codes.push_back(CString::Formatted(L"%05d", i + 1));
    hubtest::BuildModel(hub.m_MerchManager, {{kMarket, codes}});
    for (int i = 0; i < kRows; ++i) {
      CMerch* merch = nullptr;
      hub.m_MerchManager.FindMerch(codes[(size_t)i], kMarket, merch);
      merch->m_StrName = CString::Formatted(L"股票%d", i);
      merch->m_iSaveDec = 3;
      merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
      merch->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
      merchs.push_back(merch);
    }
    CBlockConfig* config = CBlockConfig::Instance();
    config->SetMerchModel(&hub.m_MerchManager);
    config->LoadFromBytes(platform::WideToGbk(platform::Utf8ToWide(
        "<XMLDATA><b0 name=\"常见分类\" id=\"1\"><b1 n=\"沪深A股\" id=\"7000\" t=\"1\"></b1></b0></XMLDATA>")));
    CIoViewBase::SetDocumentViewData(&hub);
    host.CreateEx(0, nullptr, L"bench", WS_POPUP, CRect(0, 0, 1000, 700), nullptr, 0);
    view.SetViewData(&hub);
    view.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &host, CRect(0, 0, 1000, 700), 10204);
    QCoreApplication::sendPostedEvents();
    view.SetBlockId(kMarket);
  }

  void Quote(CMerch* merch, int tick)
  {
    CRealtimePrice& q = *merch->m_pRealtimePrice;
    q.m_fPriceNew = 10.0f + (float)(tick % 40 - 20) * 0.01f;
    q.m_fVolumeTotal += 1000;
    q.m_astBuyPrices[0].m_fPrice = q.m_fPriceNew - 0.01f;
    q.m_astSellPrices[0].m_fPrice = q.m_fPriceNew + 0.01f;
  }

  // The application before any window or font: members are made before the constructor's body.
  platform::GuiApplication& app = MerchListBenchApp();
  hubtest::FakeDataManager manager;
  CViewData hub;
  std::vector<CMerch*> merchs;
  CWnd host;
  CIoViewMerchList view;
  int tick = 0;
};

T_MerchListBench& Bench()
{
  static T_MerchListBench* bench = new T_MerchListBench;
  return *bench;
}

void BM_OneSecondOfUpdatesWithTheRefresh(benchmark::State& state)
{
  T_MerchListBench& b = Bench();
  if ((int)b.view.GetRows().size() != kRows) state.SkipWithError("the market's rows are not listed");
  for (auto _ : state) {
    for (int i = 0; i < kUpdatesPerSecond; ++i) {
      CMerch* merch = b.merchs[(size_t)((b.tick * 37) % kRows)];
      b.Quote(merch, b.tick++);
      b.view.OnVDataRealtimePriceUpdate(merch);
      if (i % (kUpdatesPerSecond / 2) == kUpdatesPerSecond / 2 - 1) b.view.OnRefreshTimer();
    }
  }
}
BENCHMARK(BM_OneSecondOfUpdatesWithTheRefresh)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(10);

void BM_FloorTheSameTextsWithSnprintf(benchmark::State& state)
{
  T_MerchListBench& b = Bench();
  char text[64];
  for (auto _ : state) {
    for (int i = 0; i < kUpdatesPerSecond; ++i) {
      const CRealtimePrice& q = *b.merchs[(size_t)((i * 37) % kRows)]->m_pRealtimePrice;
      const float change = q.m_fPriceNew - q.m_fPricePrevClose;
      std::snprintf(text, sizeof text, "%.3f", q.m_fPriceNew);
      benchmark::DoNotOptimize(text);
      std::snprintf(text, sizeof text, "%.3f", change);
      benchmark::DoNotOptimize(text);
      std::snprintf(text, sizeof text, "%.2f%%", change / q.m_fPricePrevClose * 100);
      benchmark::DoNotOptimize(text);
      std::snprintf(text, sizeof text, "%.3f/%.3f", q.m_astBuyPrices[0].m_fPrice, q.m_astSellPrices[0].m_fPrice);
      benchmark::DoNotOptimize(text);
      std::snprintf(text, sizeof text, "%.0f", q.m_fVolumeTotal);
      benchmark::DoNotOptimize(text);
    }
  }
}
BENCHMARK(BM_FloorTheSameTextsWithSnprintf)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();

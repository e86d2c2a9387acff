// Merging 100,000 price pushes into a model of 20,000 merchandise.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "hub/RealtimePriceMerge.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "model/RealtimePrice.h"

static void BM_MergeHundredThousandPushes(benchmark::State& state)
{
  CMerchManager Model;
  auto pBreed = std::make_unique<CBreed>();
  auto pMarket = std::make_unique<CMarket>(pBreed.get());
  pMarket->m_iMarketId = 1000;
  pMarket->m_iVolScale = 100;
  // Taken before the move, because pMarket is null afterwards; AddMerch below reaches the market
  // through this pointer once the breed owns it.
  CMarket* pRawMarket = pMarket.get();
  pBreed->AddMarket(std::move(pMarket));
  Model.AddBreed(std::move(pBreed));
  std::vector<CMerch*> aMerchs;
  for (int i = 0; i < 20000; i++)
  {
    CMerchInfo Info;
    Info.m_iMarketId = 1000;
    Info.m_StrCode.Format(L"%05d", i);
    aMerchs.push_back(pRawMarket->AddMerch(Info));
  }
  std::vector<CRealtimePrice> aPushes(100000);
  // Push i goes to merchandise i % 20000, so each one gets five: the first with update mode 0, the
  // other four with mode 1. Merchandise 7 takes pushes 7, 20007, 40007, 60007 and 80007. Time and
  // volume rise from one to the next, while the price stays 10.07 because 20000 is a multiple of
  // 100.
  for (int i = 0; i < (int)aPushes.size(); i++)
  {
    CRealtimePrice& r = aPushes[(size_t)i];
    r.m_iUpdateMode = i < 20000 ? 0 : 1;
    r.m_TimeCurrent = CMsTime(CGmtTime(1700000000 + i));
    r.m_fPriceNew = 10.0f + (float)(i % 100) / 100.0f;
    r.m_fVolumeTotal = (float)(i * 100);
    r.m_iStateCode = 4;
    r.m_fServerValue2 = r.m_fServerValue3 = -1;
    for (auto& l : r.m_astBuyPrices) l = T_PriceLevel{-1, -1, 65535};
    for (auto& l : r.m_astSellPrices) l = T_PriceLevel{-1, -1, 65535};
    r.m_astBuyPrices[0] = T_PriceLevel{r.m_fPriceNew - 0.01f, 500, 3};
  }
  for (auto _ : state)
  {
    for (int i = 0; i < (int)aPushes.size(); i++)
      CRealtimePriceMerge::MergeRealtimePrice(aMerchs[(size_t)(i % 20000)], aPushes[(size_t)i], 1);
  }
  // Counts single merges, so the reported rate is pushes per second, not passes over the array.
  state.SetItemsProcessed(state.iterations() * (int64_t)aPushes.size());
}
BENCHMARK(BM_MergeHundredThousandPushes)->Unit(benchmark::kMillisecond);

// (1) The thirteen conditions over the records of a whole A-share market (5,000 instruments, a price with its
// twelve levels each side and the last 20 trades of the day), for a quiet market where nothing holds, so every
// enabled condition is tried; each record is copied first, as the calculation thread takes it from the ready
// map. (2) The radar's own pass (CMarketRadarCalc::CalcPass) over the same records after its intake made them
// ready: the ready-map walk, the copies and the evaluation. Items are instruments.

#include <benchmark/benchmark.h>

#include <vector>

#include "features/alarms/MarketRadarCalc.h"
#include "features/alarms/MarketRadarConditions.h"
#include "features/alarms/MarketRadarParameter.h"
#include "hub/ViewData.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/core/Clock.h"

namespace {

constexpr int kMerchs = 5000;
const CGmtTime kDay(2026, 3, 2, 0, 0, 0);

struct T_RadarBenchWorld
{
  CViewData hub{nullptr, nullptr, nullptr, nullptr};
  std::vector<CMerch*> merchs;
  std::vector<T_CalcMerchData> records;

  T_RadarBenchWorld()
  {
    auto breed = std::make_unique<CBreed>();
    CBreed* b = breed.get();
    hub.m_MerchManager.AddBreed(std::move(breed));
    auto market = std::make_unique<CMarket>(b);
    market->m_iMarketId = 1;
    market->m_iMarketKind = 1;
    // Sessions 09:30-11:30 and 13:00-15:00 Shanghai time on the day; 10:00 on the server.
    market->m_iTimeInit = 0;
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{90, 210});
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{300, 420});
    market->m_aRecentTradingDays.Add(CGmtTime(kDay.GetTime() - 3 * 86400));
    market->m_aRecentTradingDays.Add(kDay);
    CMarket* m = market.get();
    b->AddMarket(std::move(market));
    hub.SetServerTimeForTest(CGmtTime(kDay.GetTime() + 2 * 3600));
    for (int i = 0; i < kMerchs; ++i)
    {
      CMerchInfo info;
      info.m_iMarketId = 1;
      info.m_StrCode = CString::Formatted(L"%06d", 600000 + i);
      CMerch* merch = m->AddMerch(info);
      merchs.push_back(merch);
      T_CalcMerchData r;
      r.m_pMerch = merch;
      r.m_fLimitRatio = 0.1f;
      CRealtimePrice& p = r.m_RealtimePrice;
      p.m_iMarketId = 1;
      p.m_StrCode = info.m_StrCode;
      p.m_fPricePrevClose = 10.0f;
      p.m_fPriceOpen = 10.0f;
      p.m_fPriceNew = 10.05f + (float)(i % 7) * 0.01f;
      p.m_fVolumeTotal = 200000.0f;
      p.m_fChangeRate = 2.0f;  // a float of 10,000,000 shares
      for (int l = 0; l < CRealtimePrice::kLevels; ++l)
      {
        p.m_astBuyPrices[l] = T_PriceLevel{p.m_fPriceNew - 0.01f * (float)(l + 1), 50.0f};
        p.m_astSellPrices[l] = T_PriceLevel{p.m_fPriceNew + 0.01f * (float)(l + 1), 50.0f};
      }
      for (int t = 0; t < CMarketRadarCalc::KTickCount; ++t)
      {
        CTick tick;
        tick.m_TimeCurrent = CMsTime(CGmtTime(kDay.GetTime() + 3600 + 6 * t));
        tick.m_fPrice = p.m_fPriceNew + (t % 2 ? 0.01f : 0.0f);
        tick.m_fVolume = 10.0f + (float)(t % 5);
        tick.m_fAmount = tick.m_fVolume * tick.m_fPrice * 100;
        tick.m_iTradeKind = 1 + t % 2;
        r.m_aTicks.Add(tick);
      }
      records.push_back(std::move(r));
    }
  }
};

T_RadarBenchWorld& World()
{
  static T_RadarBenchWorld world;
  return world;
}

void BM_ConditionsOverAMarket(benchmark::State& state)
{
  T_RadarBenchWorld& w = World();
  const T_MarketRadarParameter param;
  int hits = 0;
  for (auto _ : state)
  {
    for (const T_CalcMerchData& held : w.records)
    {
      T_CalcMerchData r = held;
      T_MarketRadarResult hit;
      bool now = false;
      hits += EvaluateRadarConditions(r, param, kDay, 0, hit, now) == EREvalHit;
    }
  }
  state.counters["hits"] = hits;
  state.SetItemsProcessed(state.iterations() * kMerchs);
}
BENCHMARK(BM_ConditionsOverAMarket)->Unit(benchmark::kMillisecond);

void BM_RadarPassOverAMarket(benchmark::State& state)
{
  T_RadarBenchWorld& w = World();
  CMarketRadarCalc radar;
  radar.BindHub(&w.hub);
  const T_MarketRadarParameter param;
  int evaluated = 0;
  for (auto _ : state)
  {
    state.PauseTiming();
    for (const T_CalcMerchData& r : w.records)
    {
      radar.OnPriceData(r.m_pMerch, r.m_RealtimePrice);
      radar.OnTickData(r.m_pMerch, r.m_aTicks);
    }
    state.ResumeTiming();
    evaluated += radar.CalcPass(param, kDay, platform::TickMilliseconds());
  }
  if (evaluated != (int)state.iterations() * kMerchs) state.SkipWithError("not every record was evaluated");
  state.SetItemsProcessed(state.iterations() * kMerchs);
}
BENCHMARK(BM_RadarPassOverAMarket)->Unit(benchmark::kMillisecond);

}  // namespace

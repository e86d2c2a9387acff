// (1) The hot path of every pushed price of one alarm merchandise, from OnRealtimePriceUpdate to the last
// test, for a price that trips nothing (so every formula runs), with three alarm formulas over 2,500 day bars;
// beside it the three bare ComputeFormula calls of the same formulas over the same bars. The ratio of the two
// is what the centre adds around the formulas (the K-line merge, the copies, the tests a to e).
// (2) Fifty such merchandise on one thread: prices checked per second, beside the bare formula calls' rate
// (three per price).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "features/alarms/AlarmCenter.h"
#include "features/alarms/ArbitrageManage.h"
#include "hub/ViewData.h"
#include "ioview/formula/ComputeFormula.h"
#include "ioview/formula/library/FormularContent.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "model/RealtimePrice.h"

namespace {

constexpr int kBars = 2500;
constexpr int kMerchs = 50;

struct T_AlarmBenchWorld
{
  CViewData hub{nullptr, nullptr, nullptr, nullptr};
  CArbitrageManage manage{&hub};
  std::unique_ptr<CAlarmCenter> center;
  std::vector<CMerch*> merchs;
  std::vector<std::shared_ptr<CFormularContent>> formulas;
  CArray<CKLine> bars;

  T_AlarmBenchWorld()
  {
    CArbitrageManage::SetInstanceForTests(&manage);
    auto breed = std::make_unique<CBreed>();
    CBreed* b = breed.get();
    hub.m_MerchManager.AddBreed(std::move(breed));
    auto market = std::make_unique<CMarket>(b);
    market->m_iMarketId = 1;
    market->m_iMarketKind = 4;
    CMarket* m = market.get();
    b->AddMarket(std::move(market));
    for (int d = 0; d < kBars; ++d) {
      CKLine bar;
      bar.m_TimeCurrent = CGmtTime(946684800 + (int64_t)d * 86400);
      const float close = 10.0f + (float)((d * 37) % 100) / 50.0f;
      bar.m_fPriceOpen = close - 0.1f;
      bar.m_fPriceHigh = close + 0.2f;
      bar.m_fPriceLow = close - 0.2f;
      bar.m_fPriceClose = close;
      bar.m_fVolume = 1000.0f + (float)(d % 17);
      bars.Add(bar);
    }
    center = std::make_unique<CAlarmCenter>(&hub);
    center->SetFilePath(CString());
    center->SetPromptType(CAlarmCenter::KPromptNone);
    center->SetAlarmOn(1);
    for (const wchar_t* text : {L"CLOSE>10000;", L"CROSS(MA(CLOSE,5),MA(CLOSE,20)) AND CLOSE>10000;",
                                L"VOL<0 OR HHV(HIGH,60)<LLV(LOW,60);"}) {
      auto formula = std::make_shared<CFormularContent>();
      formula->m_strName = text;
      formula->m_strContent = text;
      formula->m_iKind = CFormularContent::KindCondition;
      formulas.push_back(formula);
      center->AddAlarmFormular(formula);
    }
    for (int i = 0; i < kMerchs; ++i) {
      CMerchInfo info;
      info.m_iMarketId = 1;
      info.m_StrCode = CString::Formatted(L"%06d", 600000 + i);
      CMerch* merch = m->AddMerch(info);
      merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
      CRealtimePrice& p = *merch->m_pRealtimePrice;
      p.m_iMarketId = 1;
      p.m_StrCode = info.m_StrCode;
      p.m_fPriceNew = 10.5f;
      p.m_fPriceAvg = 10.2f;
      p.m_fPricePrevClose = 10.4f;
      auto node = std::make_unique<CMerchKLineNode>();
      node->m_eKLineTypeBase = EKTBDay;
      node->m_aKLines.Copy(bars);
      merch->m_aKLineNodes.push_back(std::move(node));
      T_AlarmCondition alarm;
      alarm.m_fUp = 1000;
      alarm.m_fDown = 1;
      alarm.m_fChange = 50;
      alarm.m_fEtf = 50;
      center->AddMerchAlarm(merch, alarm);
      merchs.push_back(merch);
    }
  }
  ~T_AlarmBenchWorld()
  {
    center.reset();
    CArbitrageManage::SetInstanceForTests(nullptr);
  }
};

T_AlarmBenchWorld& World()
{
  static T_AlarmBenchWorld world;
  return world;
}

void BM_AlarmPricePath(benchmark::State& state)
{
  T_AlarmBenchWorld& w = World();
  CMerch* merch = w.merchs[0];
  for (auto _ : state) w.center->OnRealtimePriceUpdate(merch->m_pRealtimePrice.get(), -1, 0);
}
BENCHMARK(BM_AlarmPricePath)->Unit(benchmark::kMicrosecond);

void BM_BareFormulas(benchmark::State& state)
{
  T_AlarmBenchWorld& w = World();
  for (auto _ : state)
    for (const auto& formula : w.formulas) benchmark::DoNotOptimize(ComputeFormula(formula.get(), &w.bars, nullptr));
}
BENCHMARK(BM_BareFormulas)->Unit(benchmark::kMicrosecond);

void BM_FiftyMerchsPrices(benchmark::State& state)
{
  T_AlarmBenchWorld& w = World();
  size_t next = 0;
  for (auto _ : state) {
    CMerch* merch = w.merchs[next++ % w.merchs.size()];
    w.center->OnRealtimePriceUpdate(merch->m_pRealtimePrice.get(), -1, 0);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FiftyMerchsPrices)->Unit(benchmark::kMicrosecond);

void BM_FiftyMerchsBareFormulaCalls(benchmark::State& state)
{
  T_AlarmBenchWorld& w = World();
  for (auto _ : state)
    for (const auto& formula : w.formulas) benchmark::DoNotOptimize(ComputeFormula(formula.get(), &w.bars, nullptr));
  state.SetItemsProcessed(state.iterations() * (int64_t)w.formulas.size());
}
BENCHMARK(BM_FiftyMerchsBareFormulaCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

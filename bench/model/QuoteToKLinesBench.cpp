// Applying one real-time quote to every K-line node of a merchandise (one-minute, five-minute,
// sixty-minute, day and month caches of 10,000 bars each), as the data hub does on each quote.
#include <benchmark/benchmark.h>

#include "model/Market.h"
#include "model/Merch.h"

namespace {

// Fills a node of each kind to kMaxKLines bars before timing, then gives all of them the same
// quote on each pass; the nodes keep their state from one pass to the next.
void BM_QuoteToEveryKLineNode(benchmark::State& state)
{
  CMarket market(nullptr);
  market.m_iTimeInit = 540;
  market.m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
  market.m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 899});
  CMerchInfo info;
  info.m_StrCode = L"600000";
  CMerch* merch = market.AddMerch(info);
  const CGmtTime now(2015, 6, 18, 10, 7, 0);
  for (E_KLineTypeBase kind : {EKTBMinute, EKTBMinute5, EKTBHour, EKTBDay, EKTBMonth}) {
    auto node = std::make_unique<CMerchKLineNode>();
    node->m_eKLineTypeBase = kind;
    const int64_t step = kind == EKTBDay || kind == EKTBMonth ? kSecondsPerDay : 60;
    for (int i = 0; i < CMerchKLineNode::kMaxKLines; ++i) {
      CKLine k;
      // Bars ascend and end three steps before now, at 10:04:00 for a step of 60. The offset needs
      // 64 bits: 10,000 * 3 days are 2,592,000,000 seconds.
      k.m_TimeCurrent = CGmtTime(now.GetTime() - (int64_t)(CMerchKLineNode::kMaxKLines - i) * step * 3);
      node->m_aKLines.Add(k);
    }
    merch->m_aKLineNodes.push_back(std::move(node));
  }
  CRealtimePrice q;
  q.m_iStatus = 1;
  q.m_fPriceOpen = 10;
  q.m_fPriceHigh = 12;
  q.m_fPriceLow = 9;
  q.m_fPriceNew = 11;
  q.m_fVolumeCur = 5;
  int64_t second = 0;
  for (auto _ : state) {
    // The quote's time runs from 10:07:00 to 10:07:49 and starts over, so it stays within one
    // minute.
    q.m_TimeCurrent = CMsTime(now + CGmtTimeSpan(second % 50));
    q.m_fVolumeTotal += 5;
    ++second;
    bool changed = false;
    // With |= every node is updated; a short-circuiting || would skip the rest after the first
    // change.
    for (auto& node : merch->m_aKLineNodes)
      changed |= node->UpdateByRealtimePrice(market.m_iTimeInit, market.m_aOpenCloseTimes, q);
    benchmark::DoNotOptimize(changed);
  }
}
BENCHMARK(BM_QuoteToEveryKLineNode);

}  // namespace

// Adjusting 10,000 day bars for 30 ex-rights events, forward and backward, with the volumes.
#include <benchmark/benchmark.h>

#include "model/KLineWeight.h"

namespace {

// Builds the bars and events once, outside the timed loop, then adjusts them into the same output
// array on each pass; argument 1 runs the forward direction and 0 the backward one.
void BM_WeightKLines(benchmark::State& state)
{
  CKLineArray bars;
  const CGmtTime first(1990, 1, 1, 0, 0, 0);
  for (int i = 0; i < 10000; ++i) {
    CKLine k;
    k.m_TimeCurrent = first + CGmtTimeSpan(i, 0, 0, 0);
    k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceAvg = k.m_fPriceHigh = k.m_fPriceLow = 10.0f + (float)(i % 50);
    k.m_fVolume = 1000;
    k.m_fAmount = 10000;
    bars.Add(k);
  }
  CWeightDataArray events;
  for (int e = 0; e < 30; ++e) {
    CWeightData w;
    // Events fall on days 300, 620 and so on up to 300 + 29 * 320 = 9,580, so all 30 lie within
    // the 10,000 days of bars.
    w.m_Time = first + CGmtTimeSpan(300 + e * 320, 0, 0, 0);
    w.m_fGiveShares = 10000;
    w.m_fCashBonus = 500;
    w.m_fRightsShares = e % 3 == 0 ? 5000.0f : 0.0f;
    w.m_fRightsPrice = 8000;
    events.Add(w);
  }
  const bool forward = state.range(0) != 0;
  CKLineArray out;
  for (auto _ : state) benchmark::DoNotOptimize(WeightKLines(bars, events, forward, out, true));
}
BENCHMARK(BM_WeightKLines)->Arg(1)->Arg(0)->ArgName("forward")->Unit(benchmark::kMicrosecond);

}  // namespace

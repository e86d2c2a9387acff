// Merging a 240-bar day answer into a 10,000-bar one-minute cache: the answer overlaps the newest day
// (replace), extends the cache (append) or repeats what is held (identical).
#include <benchmark/benchmark.h>

#include "model/MerchKLineNode.h"

namespace {

// Bars follow minute by minute without session breaks, so bar n lies n minutes after from, and an
// offset in bars is also one in minutes.
CMerchKLineNode Series(CGmtTime from, int count, float price)
{
  CMerchKLineNode node;
  node.m_eKLineTypeBase = EKTBMinute;
  for (int i = 0; i < count; ++i) {
    CKLine k;
    k.m_TimeCurrent = from + CGmtTimeSpan((int64_t)i * 60);
    k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceHigh = k.m_fPriceLow = price + (float)(i % 17);
    k.m_fVolume = 100;
    node.m_aKLines.Add(k);
  }
  return node;
}

const CGmtTime kStart(2015, 1, 5, 9, 30, 0);

void BM_MergeDayAnswerReplacing(benchmark::State& state)
{
  const CMerchKLineNode cache = Series(kStart, 10000, 10);
  // Starts at bar 9,800 of the cache, so 200 bars meet held ones, all with other prices, and the
  // last 40 extend the cache.
  const CMerchKLineNode answer = Series(kStart + CGmtTimeSpan((int64_t)9800 * 60), 240, 20);
  for (auto _ : state) {
    state.PauseTiming();
    // A merge changes the node, so each pass needs a fresh copy, made off the clock; its
    // destruction at the end of the pass is timed.
    CMerchKLineNode work = cache;
    state.ResumeTiming();
    benchmark::DoNotOptimize(work.MergeKLines(answer));
  }
}
BENCHMARK(BM_MergeDayAnswerReplacing);

void BM_MergeDayAnswerAppending(benchmark::State& state)
{
  const CMerchKLineNode cache = Series(kStart, 10000, 10);
  // The cache ends at bar 9,999, so this answer begins one minute later and overlaps nothing.
  const CMerchKLineNode answer = Series(kStart + CGmtTimeSpan((int64_t)10000 * 60), 240, 20);
  for (auto _ : state) {
    state.PauseTiming();
    CMerchKLineNode work = cache;
    state.ResumeTiming();
    benchmark::DoNotOptimize(work.MergeKLines(answer));
  }
}
BENCHMARK(BM_MergeDayAnswerAppending);

void BM_MergeDayAnswerIdentical(benchmark::State& state)
{
  CMerchKLineNode cache = Series(kStart, 10000, 10);
  CMerchKLineNode answer;
  answer.m_eKLineTypeBase = EKTBMinute;
  for (int i = 9760; i < 10000; ++i) answer.m_aKLines.Add(cache.m_aKLines[i]);
  // Merges into the same cache on every pass without a copy, which relies on equal bars leaving it
  // unchanged.
  for (auto _ : state) benchmark::DoNotOptimize(cache.MergeKLines(answer));
}
BENCHMARK(BM_MergeDayAnswerIdentical);

}  // namespace

// Combining 100,000 one-minute bars (about 417 trading days of 240 minutes) into 5-, 15-, 30- and
// 60-minute bars.
#include <benchmark/benchmark.h>

#include "model/KLineCombine.h"

namespace {

// Fills calendar days in turn, weekends included, with flat bars whose close minute counts too:
// 570 to 689 gives 120 bars. The last day stops at 160 bars (416 x 240 = 99,840). At least one
// session must hold a minute, or the outer loop never ends.
CKLineArray MinuteBars(const COpenCloseTimeArray& sessions)
{
  CKLineArray bars;
  CGmtTime day(2015, 1, 5, 0, 0, 0);
  while (bars.GetSize() < 100000) {
    for (const T_OpenCloseTime& s : sessions)
      for (int m = s.m_iOpen; m < s.m_iClose + 1 && bars.GetSize() < 100000; ++m) {
        CKLine k;
        k.m_TimeCurrent = day + CGmtTimeSpan((int64_t)m * 60);
        k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceHigh = k.m_fPriceLow = 10.0f + (float)(m % 13);
        k.m_fVolume = 100;
        bars.Add(k);
      }
    day += CGmtTimeSpan(1, 0, 0, 0);
  }
  return bars;
}

void BM_CombineMinuteKLines(benchmark::State& state)
{
  COpenCloseTimeArray sessions;
  sessions.Add(T_OpenCloseTime{570, 689});
  sessions.Add(T_OpenCloseTime{780, 899});
  const CKLineArray source = MinuteBars(sessions);
  CKLineArray out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CombineMinuteKLines(540, sessions, (int)state.range(0), source, out));
  }
  state.counters["bars out"] = (double)out.GetSize();
}
// Each period divides a 120-minute session evenly, into 24, 8, 4 and 2 parts.
BENCHMARK(BM_CombineMinuteKLines)->Arg(5)->Arg(15)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace

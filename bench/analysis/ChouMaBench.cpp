// CalcChouMa with the default far list over the 600 bars that end at bar 800 of 1,000 day bars (600 levels),
// and its floor: the same decays and additions as plain loops over contiguous float arrays, no bookkeeping.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "ioview/analysis/ChouMaCalc.h"
#include "model/KLine.h"

namespace {

std::vector<CKLine> Bars()
{
  std::vector<CKLine> bars(1000);
  for (int i = 0; i < 1000; ++i)
  {
    const float mid = 10.0f + 2.0f * std::sin(i * 0.05f) + 0.5f * std::sin(i * 0.31f);
    bars[i].m_fPriceHigh = mid + 0.2f + 0.1f * (float)(i % 3);
    bars[i].m_fPriceLow = mid - 0.2f - 0.1f * (float)(i % 2);
    bars[i].m_fPriceClose = mid;
    bars[i].m_fVolume = 1000.0f + 37.0f * (float)(i % 11);
  }
  return bars;
}

const std::vector<int32_t> KFar{0, 5, 10, 20, 30, 60, 100};

void BM_CalcChouMa(benchmark::State& state)
{
  const std::vector<CKLine> bars = Bars();
  T_ChouMaCalcParam p;
  p.m_iAlgorithm = (int)state.range(0);
  CChouMaMap map;
  for (auto _ : state)
  {
    CalcChouMa(bars.data() + 200, 600, 5e5f, KFar, &p, map);
    benchmark::DoNotOptimize(map);
  }
}
BENCHMARK(BM_CalcChouMa)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The floor: main decay + uniform addition per bar, each snapshot scaled once by the decay it had after it was taken.
void BM_ChouMaFloor(benchmark::State& state)
{
  const std::vector<CKLine> bars = Bars();
  const int n = 600, levels = 600;
  float lo = 1e30f, hi = -1e30f;
  for (int i = 200; i < 800; ++i)
  {
    lo = std::min(lo, bars[i].m_fPriceLow);
    hi = std::max(hi, bars[i].m_fPriceHigh);
  }
  const float w = (hi - lo) / levels;
  std::vector<float> main(levels);
  std::vector<std::vector<float>> snaps(6, std::vector<float>(levels));
  const int ends[6] = {n - 100, n - 60, n - 30, n - 20, n - 10, n - 5};
  for (auto _ : state)
  {
    std::fill(main.begin(), main.end(), 0.0f);
    double factors[6] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    int taken = 0;
    for (int b = 0; b < n; ++b)
    {
      while (taken < 6 && b == ends[taken]) snaps[taken++] = main;
      const CKLine& k = bars[200 + b];
      const float keep = 1.0f - k.m_fVolume / 5e5f;
      for (int l = 0; l < levels; ++l) main[l] *= keep;
      const int h = std::min(levels - 1, (int)((k.m_fPriceHigh - lo) / w)), d = (int)((k.m_fPriceLow - lo) / w);
      const float per = k.m_fVolume / (float)(h - d + 1);
      for (int l = d; l <= h; ++l) main[l] += per;
      for (int s = 0; s < taken; ++s) factors[s] *= keep;
    }
    // A snapshot only decays after it is taken: scaled once.
    for (int s = 0; s < taken; ++s)
      for (int l = 0; l < levels; ++l) snaps[s][l] *= (float)factors[s];
    benchmark::DoNotOptimize(main.data());
    benchmark::DoNotOptimize(snaps.data());
  }
}
BENCHMARK(BM_ChouMaFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

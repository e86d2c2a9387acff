// The formula engine beside hand-written loops ("floors") doing the same arithmetic: windows summed afresh
// in single precision, ema state in double. Each indicator runs over 100,000 bars, once with the compile
// included (the store of kept programs emptied first) and repeated with the program kept. Then a
// screening-shaped run: one ten-statement condition over 5,000 merchandise of 1,000 bars each, on one
// thread and on all cores, the program compiled once and shared.
//
// Before anything is timed the set-up checks that engine and floor give the same bits. At the end a table
// shows every engine time as a ratio to its floor.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ioview/formula/ComputeFormula.h"
#include "ioview/formula/FormulaProgramCache.h"
#include "ioview/formula/library/FormularContent.h"
#include "model/KLine.h"

namespace {

using Lines = std::vector<std::vector<float>>;

CArray<CKLine> MakeBars(int n, unsigned seed)
{
  CArray<CKLine> bars;
  bars.SetSize(n);
  unsigned r = seed * 2654435761u + 1;
  float price = 20.0f + (float)(seed % 50);
  for (int i = 0; i < n; ++i) {
    r = r * 1664525u + 1013904223u;
    price = std::max(1.0f, price + ((float)(r >> 8 & 0xFFFF) / 65535.0f - 0.5f) * 0.4f);
    CKLine& k = bars[i];
    k.m_TimeCurrent = CGmtTime(2010, 1, 4, 0, 0, 0) + CGmtTimeSpan((int64_t)i * 86400);
    k.m_fPriceOpen = price - 0.05f;
    k.m_fPriceClose = price;
    k.m_fPriceHigh = price + 0.2f;
    k.m_fPriceLow = price - 0.25f;
    k.m_fVolume = (float)(1000 + (r >> 20));
  }
  return bars;
}

// ---- Floors ----

std::vector<float> FloorMA(const CArray<CKLine>& k, int n)
{
  const int count = (int)k.GetSize();
  std::vector<float> out((size_t)count);
  for (int i = 0; i < count; ++i) {
    const int s = std::max(i - n + 1, 0);
    float sum = 0.0f;
    for (int j = s; j <= i; ++j) sum += k[j].m_fPriceClose;
    out[(size_t)i] = (float)((double)sum / (double)(i - s + 1));
  }
  return out;
}

// x(i) gives bar i's value: a K-line field read in place, or an earlier result.
template <class Series>
std::vector<float> FloorEMA(size_t count, Series x, int n)
{
  std::vector<float> out(count);
  double y = x(0);
  out[0] = x(0);
  const int m = n + 1;
  for (size_t i = 1; i < count; ++i) {
    y = y + 2.0 * ((double)x(i) - y) / (double)m;
    out[i] = (float)y;
  }
  return out;
}

std::vector<float> FloorEMA(const std::vector<float>& x, int n)
{
  return FloorEMA(x.size(), [&](size_t i) { return x[i]; }, n);
}

std::vector<float> FloorEMA(const CArray<CKLine>& k, int n)
{
  return FloorEMA((size_t)k.GetSize(), [&](size_t i) { return k[(int)i].m_fPriceClose; }, n);
}

std::vector<float> Closes(const CArray<CKLine>& k)
{
  std::vector<float> c((size_t)k.GetSize());
  for (size_t i = 0; i < c.size(); ++i) c[i] = k[(int)i].m_fPriceClose;
  return c;
}

Lines FloorMAs(const CArray<CKLine>& k) { return {FloorMA(k, 5), FloorMA(k, 20), FloorMA(k, 60)}; }

Lines FloorEma12(const CArray<CKLine>& k) { return {FloorEMA(k, 12)}; }

Lines FloorMACD(const CArray<CKLine>& k)
{
  const std::vector<float> e12 = FloorEMA(k, 12);
  const std::vector<float> e26 = FloorEMA(k, 26);
  std::vector<float> dif(e12.size());
  for (size_t i = 0; i < dif.size(); ++i) dif[i] = (float)((double)e12[i] - (double)e26[i]);
  const std::vector<float> dea = FloorEMA(dif, 9);
  std::vector<float> macd(dif.size());
  for (size_t i = 0; i < dif.size(); ++i) macd[i] = (float)((double)(float)((double)dif[i] - (double)dea[i]) * 2.0);
  return {dif, dea, macd};
}

// The screening condition's floor: the ten statements in one pass per series.
std::vector<float> FloorCondition(const CArray<CKLine>& k)
{
  const std::vector<float> c = Closes(k);
  const size_t n = c.size();
  std::vector<float> ma5 = FloorMA(k, 5), ma20 = FloorMA(k, 20), e12 = FloorEMA(k, 12), e26 = FloorEMA(k, 26);
  std::vector<float> s9(n), out(n);
  s9[0] = c[0];
  for (size_t i = 1; i < n; ++i) s9[i] = (float)((3.0 * c[i] + 6.0 * s9[i - 1]) / 9.0);
  for (size_t i = 0; i < n; ++i) {
    const float dif = (float)((double)e12[i] - (double)e26[i]);
    const float ratio = (float)((double)c[i] / (double)s9[i]);
    const float diff = (float)((double)c[i] - (double)ma20[i]);
    const float bias = (float)((double)(float)((double)diff * 100.0) / (double)ma20[i]);
    const bool up = ma5[i] > ma20[i] && dif > 0.0f;
    out[i] = up && ratio > 1.0f && bias < 10.0f ? 1.0f : 0.0f;
  }
  return out;
}

// ---- Engine ----

const wchar_t kMAs[] = L"ma5:ma(c,5);ma20:ma(c,20);ma60:ma(c,60);";
const wchar_t kEma[] = L"ema(c,12)";
const wchar_t kMACD[] = L"dif:ema(c,12)-ema(c,26);dea:ema(dif,9);macd:(dif-dea)*2;";
const wchar_t kCondition[] =
    L"ma5:=ma(c,5);ma20:=ma(c,20);e12:=ema(c,12);e26:=ema(c,26);dif:=e12-e26;s9:=sma(c,9,3);ratio:=c/s9;"
    L"bias:=(c-ma20)*100/ma20;up:=ma5>ma20 and dif>0;up and ratio>1 and bias<10;";

Lines EngineLines(CFormularContent& def, const CArray<CKLine>& k)
{
  const auto out = ComputeFormula(&def, &k, nullptr);
  Lines lines;
  if (!out) return lines;
  for (int q = 0; q < out->lineCount; ++q) {
    const T_IndexOut& r = out->lines[(size_t)q];
    lines.emplace_back(r.values.get(), r.values.get() + r.count);
  }
  return lines;
}

bool SameBits(const Lines& a, const Lines& b)
{
  if (a.size() != b.size()) return false;
  for (size_t q = 0; q < a.size(); ++q)
    if (a[q].size() != b[q].size() || std::memcmp(a[q].data(), b[q].data(), a[q].size() * sizeof(float)) != 0)
      return false;
  return true;
}

struct Indicator
{
  const char* name;
  const wchar_t* text;
  Lines (*floor)(const CArray<CKLine>&);
};
const Indicator kIndicators[] = {{"MA", kMAs, FloorMAs}, {"EMA", kEma, FloorEma12}, {"MACD", kMACD, FloorMACD}};

const CArray<CKLine>& LongSeries()
{
  static const CArray<CKLine> bars = MakeBars(100000, 7);
  return bars;
}

void CheckIndicators()
{
  for (const Indicator& ind : kIndicators) {
    CFormularContent def;
    def.m_strContent = ind.text;
    if (!SameBits(EngineLines(def, LongSeries()), ind.floor(LongSeries()))) {
      std::fprintf(stderr, "%s: engine and floor differ\n", ind.name);
      std::exit(1);
    }
  }
}

void BM_Engine(benchmark::State& state, const Indicator* ind, bool compile)
{
  CFormularContent def;
  def.m_strContent = ind->text;
  for (auto _ : state) {
    if (compile) {
      state.PauseTiming();
      CFormulaProgramCache::Instance().Clear();
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(ComputeFormula(&def, &LongSeries(), nullptr));
  }
}

void BM_Floor(benchmark::State& state, const Indicator* ind)
{
  for (auto _ : state) benchmark::DoNotOptimize(ind->floor(LongSeries()));
}

// ---- Screening ----

constexpr int kMerchCount = 5000;
constexpr int kMerchBars = 1000;

const std::vector<CArray<CKLine>>& Market()
{
  static const std::vector<CArray<CKLine>> market = [] {
    std::vector<CArray<CKLine>> m;
    m.reserve(kMerchCount);
    for (int i = 0; i < kMerchCount; ++i) m.push_back(MakeBars(kMerchBars, (unsigned)i + 100));
    return m;
  }();
  return market;
}

void CheckCondition()
{
  CFormularContent def;
  def.m_strContent = kCondition;
  for (int i = 0; i < kMerchCount; i += 97) {
    const Lines engine = EngineLines(def, Market()[(size_t)i]);
    if (!SameBits(engine, {FloorCondition(Market()[(size_t)i])})) {
      std::fprintf(stderr, "screening condition: engine and floor differ (merchandise %d)\n", i);
      std::exit(1);
    }
  }
}

// Every merchandise once, split over `threads` threads; hits counted so nothing is optimised away.
template <class Work>
int ScreenAll(int threads, Work work)
{
  std::atomic<int> next{0};
  std::atomic<int> hits{0};
  const auto worker = [&] {
    int local = 0;
    for (int i; (i = next.fetch_add(16)) < kMerchCount;)
      for (int j = i; j < std::min(i + 16, kMerchCount); ++j) local += work(Market()[(size_t)j]);
    hits.fetch_add(local);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& th : pool) th.join();
  return hits.load();
}

void BM_ScreenEngine(benchmark::State& state)
{
  CFormularContent def;
  def.m_strContent = kCondition;
  const auto work = [&](const CArray<CKLine>& k) {
    const auto out = ComputeFormula(&def, &k, nullptr);
    return out && out->lines[0].values[kMerchBars - 1] == 1.0f ? 1 : 0;
  };
  for (auto _ : state) benchmark::DoNotOptimize(ScreenAll((int)state.range(0), work));
  state.SetItemsProcessed(state.iterations() * kMerchCount);
}

void BM_ScreenFloor(benchmark::State& state)
{
  const auto work = [](const CArray<CKLine>& k) { return FloorCondition(k)[kMerchBars - 1] == 1.0f ? 1 : 0; };
  for (auto _ : state) benchmark::DoNotOptimize(ScreenAll((int)state.range(0), work));
  state.SetItemsProcessed(state.iterations() * kMerchCount);
}

// Collects the real time per iteration of every run for the closing table; with repetitions the median.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    for (const Run& r : runs)
      if ((r.run_type == Run::RT_Iteration && r.iterations > 0) || r.aggregate_name == "median")
        m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name) const
  {
    auto it = m_times.find(name + "_median");
    if (it == m_times.end()) it = m_times.find(name);
    return it == m_times.end() ? 0.0 : it->second;
  }

private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  CheckIndicators();
  CheckCondition();
  for (const Indicator& ind : kIndicators) {
    benchmark::RegisterBenchmark((std::string("Engine/") + ind.name + "/first").c_str(), BM_Engine, &ind, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Engine/") + ind.name + "/repeated").c_str(), BM_Engine, &ind, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Floor/") + ind.name).c_str(), BM_Floor, &ind)
        ->Unit(benchmark::kMillisecond);
  }
  const int cores = (int)std::max(1u, std::thread::hardware_concurrency());
  for (int threads : {1, cores}) {
    benchmark::RegisterBenchmark("Screen/engine", BM_ScreenEngine)->Arg(threads)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Screen/floor", BM_ScreenFloor)->Arg(threads)->UseRealTime()->Unit(benchmark::kMillisecond);
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nEngine time as a ratio to its floor (same bits checked before timing):\n");
  for (const Indicator& ind : kIndicators) {
    const double floor = reporter.Time(std::string("Floor/") + ind.name);
    if (floor <= 0) continue;
    std::printf("  %-5s first run %5.2fx   repeated %5.2fx   (floor %.3f ms)\n", ind.name,
                reporter.Time(std::string("Engine/") + ind.name + "/first") / floor,
                reporter.Time(std::string("Engine/") + ind.name + "/repeated") / floor, floor);
  }
  const double one = reporter.Time("Screen/engine/1/real_time");
  const double all = reporter.Time("Screen/engine/" + std::to_string(cores) + "/real_time");
  if (one > 0 && all > 0) {
    std::printf("  Screening %d x %d bars: 1 thread %.1f ms (%.0f merchandise/s, %.2fx floor), %d threads %.1f ms "
                "(%.0f merchandise/s, %.2fx floor), scaling %.2fx\n",
                kMerchCount, kMerchBars, one, kMerchCount / one * 1000.0, one / reporter.Time("Screen/floor/1/real_time"),
                cores, all, kMerchCount / all * 1000.0,
                all / reporter.Time("Screen/floor/" + std::to_string(cores) + "/real_time"), one / all);
  }
  benchmark::Shutdown();
  return 0;
}

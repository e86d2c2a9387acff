// The formula engine beside hand-written loops ("floors") doing the same arithmetic: windows summed afresh
// in single precision, ema state in double. Each indicator (MA, EMA, MACD, KDJ, RSI) runs over 100,000
// bars, once with the compile included (the store of kept programs emptied first) and repeated with the
// program kept. Then a
// screening-shaped run: one ten-statement condition over 5,000 merchandise of 1,000 bars each, on one
// thread and on all cores, the program compiled once and shared.
//
// Before anything is timed the set-up checks that engine and floor give the same bits. At the end a table
// shows every engine time as a ratio to its floor.
//
// Beside those floors, a single-pass floor per indicator written the way a C indicator library computes it:
// one pass over the closes with running sums, recurrences and window extremes kept by monotonic queues,
// output buffers allocated once (its rounding differs from the engine's, so it is checked only to agree
// within a small tolerance). And the live chart's case: one new bar appended to 100,000 bars, and the last
// bar changed, through the kept run of ComputeFormulaKept, for MACD, KDJ, RSI and a five-indicator K-line
// page, against the engine's own full run over the same bars.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <deque>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/formula/BenchKLines.h"
#include "ioview/formula/ComputeFormula.h"
#include "ioview/formula/FormulaProgramCache.h"
#include "ioview/formula/FormulaRunState.h"
#include "ioview/formula/library/FormularContent.h"
#include "model/KLine.h"

namespace {

using Lines = std::vector<std::vector<float>>;

CArray<CKLine> MakeBars(int n, unsigned seed) { return MakeBenchKLines(n, seed, CGmtTime(2010, 1, 4, 0, 0, 0)); }

// ---- Floors ----
// Each floor writes into output buffers the caller keeps from one iteration to the next: the floor is the
// arithmetic alone, without allocation. The engine's times include handing out fresh result buffers.

void FloorMA(const CArray<CKLine>& k, int n, std::vector<float>& out)
{
  const int count = (int)k.GetSize();
  out.resize((size_t)count);
  for (int i = 0; i < count; ++i) {
    const int s = std::max(i - n + 1, 0);
    float sum = 0.0f;
    for (int j = s; j <= i; ++j) sum += k[j].m_fPriceClose;
    out[(size_t)i] = (float)((double)sum / (double)(i - s + 1));
  }
}

// x(i) gives bar i's value: a K-line field read in place, or an earlier result.
template <class Series>
void FloorEMA(size_t count, Series x, int n, std::vector<float>& out)
{
  out.resize(count);
  double y = x(0);
  out[0] = x(0);
  const int m = n + 1;
  for (size_t i = 1; i < count; ++i) {
    y = y + 2.0 * ((double)x(i) - y) / (double)m;
    out[i] = (float)y;
  }
}

void FloorEMA(const CArray<CKLine>& k, int n, std::vector<float>& out)
{
  FloorEMA((size_t)k.GetSize(), [&](size_t i) { return k[(int)i].m_fPriceClose; }, n, out);
}

void FloorMAs(const CArray<CKLine>& k, Lines& out)
{
  out.resize(3);
  FloorMA(k, 5, out[0]);
  FloorMA(k, 20, out[1]);
  FloorMA(k, 60, out[2]);
}

void FloorEma12(const CArray<CKLine>& k, Lines& out)
{
  out.resize(1);
  FloorEMA(k, 12, out[0]);
}

// Lines: dif, dea, macd, then the two averages as scratch.
void FloorMACD(const CArray<CKLine>& k, Lines& out)
{
  out.resize(5);
  std::vector<float>& dif = out[0];
  std::vector<float>& e12 = out[3];
  std::vector<float>& e26 = out[4];
  FloorEMA(k, 12, e12);
  FloorEMA(k, 26, e26);
  dif.resize(e12.size());
  for (size_t i = 0; i < dif.size(); ++i) dif[i] = (float)((double)e12[i] - (double)e26[i]);
  FloorEMA(dif.size(), [&](size_t i) { return dif[i]; }, 9, out[1]);
  out[2].resize(dif.size());
  for (size_t i = 0; i < dif.size(); ++i)
    out[2][i] = (float)((double)(float)((double)dif[i] - (double)out[1][i]) * 2.0);
}

// sma as the engine computes it: the first valid bar as it is, then (M X + (N - M) previous) / N in double
// from the stored previous value. Bars before b are left as they are.
void FloorSMA(const std::vector<float>& x, size_t b, int n, int m, std::vector<float>& out)
{
  out.resize(x.size(), FLT_MAX);
  if (b >= x.size()) return;
  out[b] = x[b];
  for (size_t i = b + 1; i < x.size(); ++i)
    out[i] = (float)(((double)m * (double)x[i] + (double)(n - m) * (double)out[i - 1]) / (double)n);
}

// The highest (or lowest) of the last n values of a K-line field, the window cut at bar 0.
template <class Field>
void FloorExtreme(const CArray<CKLine>& k, Field field, int n, bool highest, std::vector<float>& out)
{
  const int count = (int)k.GetSize();
  out.resize((size_t)count);
  for (int i = 0; i < count; ++i) {
    float best = field(k[std::max(i - n + 1, 0)]);
    for (int j = std::max(i - n + 1, 0) + 1; j <= i; ++j) {
      const float v = field(k[j]);
      if (highest ? v > best : v < best) best = v;
    }
    out[(size_t)i] = best;
  }
}

// num / den from bar b on with the zero-divisor rule of "/"; returns the first valid bar of the quotient.
size_t FloorDivide(const std::vector<float>& num, const std::vector<float>& den, size_t b, std::vector<float>& out)
{
  out.assign(num.size(), FLT_MAX);
  for (size_t i = b; i < num.size(); ++i) {
    if (den[i] != 0.0f && den[i] == den[i])
      out[i] = (float)((double)num[i] / (double)den[i]);
    else if (i == b)
      out[i] = FLT_MAX, ++b;  // a leading zero divisor: the bar leaves the valid range
    else
      out[i] = out[i - 1];
  }
  return b;
}

// Lines: k, d, j, then rsv, llv(l,9), hhv(h,9), c - llv and hhv - llv as scratch.
void FloorKDJ(const CArray<CKLine>& k, Lines& out)
{
  out.resize(8);
  const size_t n = (size_t)k.GetSize();
  std::vector<float>&llv = out[4], &hhv = out[5], &num = out[6], &den = out[7];
  FloorExtreme(k, [](const CKLine& b) { return b.m_fPriceLow; }, 9, false, llv);
  FloorExtreme(k, [](const CKLine& b) { return b.m_fPriceHigh; }, 9, true, hhv);
  num.resize(n);
  den.resize(n);
  for (size_t i = 0; i < n; ++i) {
    num[i] = (float)((double)k[(int)i].m_fPriceClose - (double)llv[i]);
    den[i] = (float)((double)hhv[i] - (double)llv[i]);
  }
  std::vector<float>& rsv = out[3];
  const size_t b = FloorDivide(num, den, 0, rsv);
  for (size_t i = b; i < n; ++i) rsv[i] = (float)((double)rsv[i] * 100.0);
  out[0].assign(n, FLT_MAX);
  out[1].assign(n, FLT_MAX);
  FloorSMA(rsv, b, 3, 1, out[0]);
  FloorSMA(out[0], b, 3, 1, out[1]);
  out[2].assign(n, FLT_MAX);
  for (size_t i = b; i < n; ++i)
    out[2][i] = (float)((double)(float)(3.0 * (double)out[0][i]) - (double)(float)(2.0 * (double)out[1][i]));
}

// Lines: rsi, then the gains, the moves, and their two averages as scratch.
void FloorRSI(const CArray<CKLine>& k, Lines& out)
{
  out.resize(5);
  const size_t n = (size_t)k.GetSize();
  std::vector<float>&up = out[1], &move = out[2], &avgUp = out[3], &avgMove = out[4];
  up.assign(n, FLT_MAX);
  move.assign(n, FLT_MAX);
  for (size_t i = 1; i < n; ++i) {
    const float d = (float)((double)k[(int)i].m_fPriceClose - (double)k[(int)i - 1].m_fPriceClose);
    up[i] = 0.0f >= d ? 0.0f : d;
    move[i] = std::fabs(d);
  }
  avgUp.assign(n, FLT_MAX);
  avgMove.assign(n, FLT_MAX);
  FloorSMA(up, 1, 6, 1, avgUp);
  FloorSMA(move, 1, 6, 1, avgMove);
  const size_t b = FloorDivide(avgUp, avgMove, 1, out[0]);
  for (size_t i = b; i < n; ++i) out[0][i] = (float)((double)out[0][i] * 100.0);
}

// The screening condition's floor: the ten statements, the averages first, then one pass for the rest.
// Lines: the output, then ma5, ma20, e12, e26, sma(c,9,3).
void FloorCondition(const CArray<CKLine>& k, Lines& out)
{
  out.resize(6);
  const size_t n = (size_t)k.GetSize();
  std::vector<float>& result = out[0];
  std::vector<float>& ma5 = out[1];
  std::vector<float>& ma20 = out[2];
  std::vector<float>& s9 = out[5];
  FloorMA(k, 5, ma5);
  FloorMA(k, 20, ma20);
  FloorEMA(k, 12, out[3]);
  FloorEMA(k, 26, out[4]);
  s9.resize(n);
  result.resize(n);
  s9[0] = k[0].m_fPriceClose;
  for (size_t i = 1; i < n; ++i) s9[i] = (float)((3.0 * k[(int)i].m_fPriceClose + 6.0 * s9[i - 1]) / 9.0);
  for (size_t i = 0; i < n; ++i) {
    const float c = k[(int)i].m_fPriceClose;
    const float dif = (float)((double)out[3][i] - (double)out[4][i]);
    const float ratio = (float)((double)c / (double)s9[i]);
    const float diff = (float)((double)c - (double)ma20[i]);
    const float bias = (float)((double)(float)((double)diff * 100.0) / (double)ma20[i]);
    const bool up = ma5[i] > ma20[i] && dif > 0.0f;
    result[i] = up && ratio > 1.0f && bias < 10.0f ? 1.0f : 0.0f;
  }
}

// ---- Single-pass floors ----
// One pass over the bars, each output written once; scratch kept by the caller between iterations.

void OnePassMAs(const CArray<CKLine>& k, Lines& out)
{
  const int count = (int)k.GetSize();
  static const int periods[] = {5, 20, 60};
  out.resize(3);
  for (auto& line : out) line.resize((size_t)count);
  double sums[3] = {0, 0, 0};
  const CKLine* bars = k.GetData();
  for (int i = 0; i < count; ++i) {
    const double c = bars[i].m_fPriceClose;
    for (int p = 0; p < 3; ++p) {
      sums[p] += c;
      if (i >= periods[p]) sums[p] -= bars[i - periods[p]].m_fPriceClose;
      out[(size_t)p][(size_t)i] = (float)(sums[p] / std::min(i + 1, periods[p]));
    }
  }
}

void OnePassEma(const CArray<CKLine>& k, Lines& out)
{
  const int count = (int)k.GetSize();
  out.resize(1);
  out[0].resize((size_t)count);
  const CKLine* bars = k.GetData();
  const double a = 2.0 / 13.0;
  double y = bars[0].m_fPriceClose;
  for (int i = 0; i < count; ++i) {
    y += a * (bars[i].m_fPriceClose - y);
    out[0][(size_t)i] = (float)y;
  }
}

void OnePassMACD(const CArray<CKLine>& k, Lines& out)
{
  const int count = (int)k.GetSize();
  out.resize(3);
  for (auto& line : out) line.resize((size_t)count);
  const CKLine* bars = k.GetData();
  const double a12 = 2.0 / 13.0, a26 = 2.0 / 27.0, a9 = 2.0 / 10.0;
  double e12 = bars[0].m_fPriceClose, e26 = e12, dea = 0.0;
  for (int i = 0; i < count; ++i) {
    const double c = bars[i].m_fPriceClose;
    e12 += a12 * (c - e12);
    e26 += a26 * (c - e26);
    const double dif = e12 - e26;
    dea = i == 0 ? dif : dea + a9 * (dif - dea);
    out[0][(size_t)i] = (float)dif;
    out[1][(size_t)i] = (float)dea;
    out[2][(size_t)i] = (float)((dif - dea) * 2.0);
  }
}

void OnePassKDJ(const CArray<CKLine>& k, Lines& out)
{
  const int count = (int)k.GetSize();
  out.resize(3);
  for (auto& line : out) line.resize((size_t)count);
  const CKLine* bars = k.GetData();
  double kv = 0.0, dv = 0.0;
  for (int i = 0; i < count; ++i) {
    // The 9-bar extremes by a scan of the window (no branch per bar: faster than a queue at this length).
    float high = bars[i].m_fPriceHigh, low = bars[i].m_fPriceLow;
    for (int j = std::max(i - 8, 0); j < i; ++j) {
      high = std::max(high, bars[j].m_fPriceHigh);
      low = std::min(low, bars[j].m_fPriceLow);
    }
    const double range = (double)high - low;
    const double rsv = range != 0.0 ? ((double)bars[i].m_fPriceClose - low) / range * 100.0 : 50.0;
    if (i == 0) {
      kv = dv = rsv;
    } else {
      kv = (rsv + 2.0 * kv) * (1.0 / 3.0);
      dv = (kv + 2.0 * dv) * (1.0 / 3.0);
    }
    out[0][(size_t)i] = (float)kv;
    out[1][(size_t)i] = (float)dv;
    out[2][(size_t)i] = (float)(3.0 * kv - 2.0 * dv);
  }
}

void OnePassRSI(const CArray<CKLine>& k, Lines& out)
{
  const int count = (int)k.GetSize();
  out.resize(1);
  out[0].assign((size_t)count, FLT_MAX);
  const CKLine* bars = k.GetData();
  double up = 0.0, move = 0.0;
  for (int i = 1; i < count; ++i) {
    const double d = (double)bars[i].m_fPriceClose - bars[i - 1].m_fPriceClose;
    if (i == 1) {
      up = d > 0 ? d : 0.0;
      move = std::fabs(d);
    } else {
      up = ((d > 0 ? d : 0.0) + 5.0 * up) / 6.0;
      move = (std::fabs(d) + 5.0 * move) / 6.0;
    }
    out[0][(size_t)i] = move != 0.0 ? (float)(up / move * 100.0) : 0.0f;
  }
}

// ---- Engine ----

const wchar_t kMAs[] = L"ma5:ma(c,5);ma20:ma(c,20);ma60:ma(c,60);";
const wchar_t kEma[] = L"ema(c,12)";
const wchar_t kMACD[] = L"dif:ema(c,12)-ema(c,26);dea:ema(dif,9);macd:(dif-dea)*2;";
const wchar_t kKDJ[] =
    L"rsv:=(c-llv(l,9))/(hhv(h,9)-llv(l,9))*100;k:sma(rsv,3,1);d:sma(k,3,1);j:3*k-2*d;";
const wchar_t kRSI[] = L"lc:=ref(c,1);rsi:sma(max(c-lc,0),6,1)/sma(abs(c-lc),6,1)*100;";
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

// The engine's lines against the first lines of a floor's (the floor may keep scratch lines after them).
bool SameBits(const Lines& a, const Lines& b)
{
  if (a.size() > b.size()) return false;
  for (size_t q = 0; q < a.size(); ++q)
    if (a[q].size() != b[q].size() || std::memcmp(a[q].data(), b[q].data(), a[q].size() * sizeof(float)) != 0)
      return false;
  return true;
}

struct Indicator
{
  const char* name;
  const wchar_t* text;
  void (*floor)(const CArray<CKLine>&, Lines&);
  void (*onePass)(const CArray<CKLine>&, Lines&);
};
const Indicator kIndicators[] = {{"MA", kMAs, FloorMAs, OnePassMAs},
                                 {"EMA", kEma, FloorEma12, OnePassEma},
                                 {"MACD", kMACD, FloorMACD, OnePassMACD},
                                 {"KDJ", kKDJ, FloorKDJ, OnePassKDJ},
                                 {"RSI", kRSI, FloorRSI, OnePassRSI}};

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
    Lines floor;
    ind.floor(LongSeries(), floor);
    const Lines engine = EngineLines(def, LongSeries());
    if (engine.empty() || !SameBits(engine, floor)) {
      std::fprintf(stderr, "%s: engine and floor differ\n", ind.name);
      std::exit(1);
    }
    // The single-pass floor computes the same lines, rounded its own way (KDJ's first bars and zero ranges
    // are its own too): checked from bar 100 on within a small tolerance.
    Lines onePass;
    ind.onePass(LongSeries(), onePass);
    for (size_t q = 0; q < onePass.size(); ++q)
      for (size_t i = 100; i < onePass[q].size(); i += 37) {
        const double a = engine[q][i], b = onePass[q][i];
        if (std::fabs(a - b) > 1e-2 * std::max(1.0, std::fabs(a))) {
          std::fprintf(stderr, "%s: single-pass floor differs at line %zu bar %zu: %g vs %g\n", ind.name, q, i, a, b);
          std::exit(1);
        }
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
  Lines out;
  for (auto _ : state) {
    ind->floor(LongSeries(), out);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_OnePass(benchmark::State& state, const Indicator* ind)
{
  Lines out;
  for (auto _ : state) {
    ind->onePass(LongSeries(), out);
    benchmark::DoNotOptimize(out.data());
  }
}

// ---- Live updates ----
// The shipped texts of MACD, KDJ and RSI (first line set), and a K-line page of five indicators.
const wchar_t kShippedMACD[] = L"dif:ema(close,12)-ema(close,26);dea:ema(dif,9);macd:(dif-dea)*2,colorstick;";
const wchar_t kShippedKDJ[] =
    L"rsv:=(close-llv(low,9))/(hhv(high,9)-llv(low,9))*100;k:sma(rsv,3,1);d:sma(k,3,1);j:3*k-2*d;";
const wchar_t kShippedRSI[] = L"lc:=ref(close,1);rsi1:sma(max(close-lc,0),6,1)/sma(abs(close-lc),6,1)*100;"
                              L"rsi2:sma(max(close-lc,0),12,1)/sma(abs(close-lc),12,1)*100;"
                              L"rsi3:sma(max(close-lc,0),24,1)/sma(abs(close-lc),24,1)*100;";
const wchar_t kShippedMA[] = L"ma1:ma(close,5);ma2:ma(close,10);ma3:ma(close,20);ma4:ma(close,60);";
const wchar_t kShippedVOL[] = L"vvol:vol,volstick;mavol1:ma(vol,5);mavol2:ma(vol,10);";

struct LiveSet
{
  const char* name;
  std::vector<const wchar_t*> texts;
};
const LiveSet kLiveSets[] = {{"MACD", {kShippedMACD}},
                             {"KDJ", {kShippedKDJ}},
                             {"RSI", {kShippedRSI}},
                             {"KLinePage5", {kShippedMA, kShippedVOL, kShippedMACD, kShippedKDJ, kShippedRSI}}};

// Full runs of the set over 100,000 bars (what every push cost before the kept runs).
void BM_LiveFull(benchmark::State& state, const LiveSet* set)
{
  std::vector<CFormularContent> defs(set->texts.size());
  for (size_t i = 0; i < defs.size(); ++i) defs[i].m_strContent = set->texts[i];
  for (auto _ : state)
    for (CFormularContent& def : defs) benchmark::DoNotOptimize(ComputeFormula(&def, &LongSeries(), nullptr));
}

// One push per iteration through the kept runs: `append` adds the next bar (from 100,000 bars on),
// otherwise the last bar's close changes. Only the runs are timed.
void BM_LivePush(benchmark::State& state, const LiveSet* set, bool append)
{
  static const CArray<CKLine> source = MakeBars(100000 + 300000, 7);
  CArray<CKLine> bars;
  bars.SetSize(100000, 300000);
  for (int i = 0; i < 100000; ++i) bars[i] = source[i];
  std::vector<CFormularContent> defs(set->texts.size());
  std::vector<std::unique_ptr<CFormulaRunState>> states;
  for (size_t i = 0; i < defs.size(); ++i) {
    defs[i].m_strContent = set->texts[i];
    states.push_back(std::make_unique<CFormulaRunState>());
    ComputeFormulaKept(&defs[i], &bars, nullptr, *states[i]);
  }
  int64_t computed = 0;
  std::vector<double> pushes;
  pushes.reserve(20000);
  for (auto _ : state) {
    if (append && bars.GetSize() < source.GetSize())
      bars.Add(source[bars.GetSize()]);
    else
      bars[bars.GetSize() - 1].m_fPriceClose += (state.iterations() & 1) ? 0.01f : -0.01f;
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < defs.size(); ++i) benchmark::DoNotOptimize(ComputeFormulaKept(&defs[i], &bars, nullptr, *states[i]));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    pushes.push_back(seconds * 1e6);
    for (const auto& s : states) {
      if (!s->LastRunWentOn()) state.SkipWithError("the kept run did not go on");
      computed += s->LastBarsComputed();
    }
  }
  state.counters["bars_per_push"] = benchmark::Counter((double)computed / (double)std::max<int64_t>(1, state.iterations()));
  // The median push: the mean carries every preemption of a machine shared with other work.
  if (!pushes.empty()) {
    std::nth_element(pushes.begin(), pushes.begin() + (ptrdiff_t)(pushes.size() / 2), pushes.end());
    state.counters["median_us"] = pushes[pushes.size() / 2];
  }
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
    Lines floor;
    FloorCondition(Market()[(size_t)i], floor);
    if (engine.size() != 1 || !SameBits(engine, floor)) {
      std::fprintf(stderr, "screening condition: engine and floor differ (merchandise %d)\n", i);
      std::exit(1);
    }
  }
}

// Every merchandise once, split over `threads` threads; hits counted so nothing is optimised away.
// work(bars, scratch) gets lines of its own thread to reuse.
template <class Work>
int ScreenAll(int threads, Work work)
{
  std::atomic<int> next{0};
  std::atomic<int> hits{0};
  const auto worker = [&] {
    int local = 0;
    Lines scratch;
    for (int i; (i = next.fetch_add(16)) < kMerchCount;)
      for (int j = i; j < std::min(i + 16, kMerchCount); ++j) local += work(Market()[(size_t)j], scratch);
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
  const auto work = [&](const CArray<CKLine>& k, Lines&) {
    const auto out = ComputeFormula(&def, &k, nullptr);
    return out && out->lines[0].values[kMerchBars - 1] == 1.0f ? 1 : 0;
  };
  for (auto _ : state) benchmark::DoNotOptimize(ScreenAll((int)state.range(0), work));
  state.SetItemsProcessed(state.iterations() * kMerchCount);
}

void BM_ScreenFloor(benchmark::State& state)
{
  const auto work = [](const CArray<CKLine>& k, Lines& scratch) {
    FloorCondition(k, scratch);
    return scratch[0][kMerchBars - 1] == 1.0f ? 1 : 0;
  };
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
      if ((r.run_type == Run::RT_Iteration && r.iterations > 0) || r.aggregate_name == "median" ||
          r.aggregate_name == "min") {
        m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
        const auto median = r.counters.find("median_us");
        if (median != r.counters.end()) m_medians[r.benchmark_name()] = median->second.value;
      }
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name) const
  {
    // With repetitions the fastest one: on a machine shared with other work the slower repetitions
    // measure the other work.
    auto it = m_times.find(name + "_min");
    if (it == m_times.end()) it = m_times.find(name + "_median");
    if (it == m_times.end()) it = m_times.find(name);
    return it == m_times.end() ? 0.0 : it->second;
  }

  // A push's median time (microseconds) of a live benchmark, the fastest repetition's.
  double Median(const std::string& name) const
  {
    auto it = m_medians.find(name + "_min");
    if (it == m_medians.end()) it = m_medians.find(name);
    return it == m_medians.end() ? 0.0 : it->second;
  }

private:
  std::map<std::string, double> m_times;
  std::map<std::string, double> m_medians;
};

}  // namespace

// The fastest repetition, beside the mean and the median.
benchmark::internal::Benchmark* WithMin(benchmark::internal::Benchmark* b)
{
  return b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  CheckIndicators();
  CheckCondition();
  for (const Indicator& ind : kIndicators) {
    WithMin(benchmark::RegisterBenchmark((std::string("Engine/") + ind.name + "/first").c_str(), BM_Engine, &ind, true))
        ->Unit(benchmark::kMillisecond);
    WithMin(benchmark::RegisterBenchmark((std::string("Engine/") + ind.name + "/repeated").c_str(), BM_Engine, &ind, false))
        ->Unit(benchmark::kMillisecond);
    WithMin(benchmark::RegisterBenchmark((std::string("Floor/") + ind.name).c_str(), BM_Floor, &ind))
        ->Unit(benchmark::kMillisecond);
    WithMin(benchmark::RegisterBenchmark((std::string("OnePass/") + ind.name).c_str(), BM_OnePass, &ind))
        ->Unit(benchmark::kMillisecond);
  }
  for (const LiveSet& set : kLiveSets) {
    WithMin(benchmark::RegisterBenchmark((std::string("Live/") + set.name + "/full").c_str(), BM_LiveFull, &set))
        ->Unit(benchmark::kMicrosecond);
    WithMin(benchmark::RegisterBenchmark((std::string("Live/") + set.name + "/append").c_str(), BM_LivePush, &set, true))
        ->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
    WithMin(benchmark::RegisterBenchmark((std::string("Live/") + set.name + "/lastbar").c_str(), BM_LivePush, &set, false))
        ->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
  }
  const int cores = (int)std::max(1u, std::thread::hardware_concurrency());
  for (int threads : {1, cores}) {
    WithMin(benchmark::RegisterBenchmark("Screen/engine", BM_ScreenEngine))->Arg(threads)->UseRealTime()->Unit(benchmark::kMillisecond);
    WithMin(benchmark::RegisterBenchmark("Screen/floor", BM_ScreenFloor))->Arg(threads)->UseRealTime()->Unit(benchmark::kMillisecond);
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nEngine time as a ratio to its floor (same bits checked before timing):\n");
  for (const Indicator& ind : kIndicators) {
    const double floor = reporter.Time(std::string("Floor/") + ind.name);
    if (floor <= 0) continue;
    const double onePass = reporter.Time(std::string("OnePass/") + ind.name);
    const double repeated = reporter.Time(std::string("Engine/") + ind.name + "/repeated");
    std::printf("  %-5s first run %5.2fx   repeated %5.2fx   (floor %.3f ms)   single-pass floor %.3f ms: "
                "repeated %5.2fx (%.2f ns/bar)\n",
                ind.name, reporter.Time(std::string("Engine/") + ind.name + "/first") / floor, repeated / floor, floor,
                onePass, onePass > 0 ? repeated / onePass : 0.0, repeated * 1e6 / 100000.0);
  }
  std::printf("\nOne push on 100,000 bars through the kept runs, against a full run of the same set:\n");
  for (const LiveSet& set : kLiveSets) {
    const std::string base = std::string("Live/") + set.name;
    const double full = reporter.Time(base + "/full");
    const double append = reporter.Time(base + "/append/iterations:20000/manual_time");
    const double last = reporter.Time(base + "/lastbar/iterations:20000/manual_time");
    if (full <= 0) continue;
    std::printf("  %-10s full %9.1f us   new bar %6.2f us (%.3f%%, %.2f us per indicator)   last bar changed "
                "%6.2f us (%.3f%%)\n",
                set.name, full, append, append / full * 100.0, append / (double)set.texts.size(), last,
                last / full * 100.0);
    const double appendMedian = reporter.Median(base + "/append/iterations:20000/manual_time");
    const double lastMedian = reporter.Median(base + "/lastbar/iterations:20000/manual_time");
    std::printf("  %-10s median push: new bar %6.2f us (%.2f us per indicator)   last bar changed %6.2f us\n", "",
                appendMedian, appendMedian / (double)set.texts.size(), lastMedian);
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

// The functions that look back over earlier bars of one series: ref, hhv, llv, sum, count, sumbars and
// cross. Windows are cut at the series' first valid bar. A per-bar shift or period operand whose valid
// range is shorter than the series' reads its value at its own first valid bar outside that range
// (CPerBarParam), so no bar reads outside a valid range.
//
// Sums are taken in single precision in ascending bar order, each window afresh: a window that starts
// where the previous bar's did (a cumulative sum) continues the previous sum, which adds the same values
// in the same order.

#include <algorithm>
#include <cstdint>
#include <immintrin.h>
#include <vector>

#include "ioview/formula/FormulaParams.h"
#include "ioview/formula/FormularComputeParent.h"

using namespace formula;

namespace {

// First bar of a window of n bars ending at i (n of 0 or below: one bar), cut at b.
inline int WindowStart(int i, int n, int b)
{
  if (n <= 0) n = 1;
  return (int)std::max<int64_t>((int64_t)i - n + 1, b);
}

// The extreme of the window of `period` bars ending at each bar from..e (cut at b), kept by a queue of
// the bar indexes that can still become the extreme: each bar enters once and leaves once. Only a strictly
// better bar pushes earlier ones out, so the front is the earliest of equal extremes, the bar a scan from
// the window's first bar keeps (0 and -0 stay apart). A value that is not a number compares false both
// ways, which a queue cannot follow: false then, and the caller scans (also for short windows).
template <class Better>
bool SlidingExtreme(const float* in, int b, int from, int e, int period, float* out, Better better)
{
  // Short windows scan faster: their comparisons need no branch, the queue's pops mispredict.
  if (period < 48) return false;
  const int first = (int)std::max<int64_t>((int64_t)from - period + 1, b);
  for (int k = first; k <= e; ++k)
    if (in[k] != in[k]) return false;
  // A ring of one window's bars: at most `period` indexes wait at once.
  const size_t need = (size_t)std::min<int64_t>(period, (int64_t)e - first + 1) + 1;
  size_t size = 16;
  while (size < need) size *= 2;
  const size_t mask = size - 1;
  int small[16];
  std::vector<int> large(size > 16 ? size : 0);
  int* ring = size > 16 ? large.data() : small;
  size_t head = 0, count = 0;
  for (int i = first; i <= e; ++i) {
    const float v = in[i];
    while (count > 0 && better(v, in[ring[(head + count - 1) & mask]])) --count;
    ring[(head + count++) & mask] = i;
    const int s = i - period + 1;  // the window's first bar (the queue holds no bar before b)
    if (ring[head] < s) {  // one bar leaves the window per bar at most
      head = (head + 1) & mask;
      --count;
    }
    if (i >= from) out[i] = in[ring[head]];
  }
  return true;
}

// The extremes of the full windows of `len` bars ending at the 16 bars from i, four lanes to a vector,
// each lane going through its own window from its first bar as the scan does: max(v, best) is
// "v > best ? v : best" and min(v, best) "v < best ? v : best" lane by lane (a not-a-number or an equal
// value, 0 against -0 too, keeps best), so every bit is the scan's.
inline void WindowExtremes16(const float* in, float* out, int i, int len, bool highest)
{
  const float* w = in + i - len + 1;
  __m128 best[4];
  for (int v = 0; v < 4; ++v) best[v] = _mm_loadu_ps(w + 4 * v);
  for (int k = 1; k < len; ++k)
#pragma GCC unroll 4
    for (int v = 0; v < 4; ++v) {
      const __m128 x = _mm_loadu_ps(w + k + 4 * v);
      best[v] = highest ? _mm_max_ps(x, best[v]) : _mm_min_ps(x, best[v]);
    }
  for (int v = 0; v < 4; ++v) _mm_storeu_ps(out + i + 4 * v, best[v]);
}

// hhv and llv: `better(v, best)` is true when v replaces the extreme so far (v > best for hhv).
template <class Better>
int Extreme(CFormularComputeParent& run, const ARRAY_BE* args, ARRAY_BE& result, int fault, Better better)
{
  const ARRAY_BE& x = args[0];
  const int n0 = run.GetMaxPeriod(args[1]);
  if (n0 < 0) return fault;
  if (!run.SetResultRange(result, x.b, x.e)) return 999;
  const float* in = x.line;
  float* out = result.line;
  float constant;
  const bool causal = run.IsConstantOperand(args[1], constant);
  if (n0 == 0) {  // the extreme since the first valid bar
    int i = run.StepStart(result, causal, 1);
    float best = i > result.b ? (float)run.StepState()[0] : in[x.b];
    for (; i <= result.e; ++i) {
      if (i == result.e) run.KeepStepState(i - 1, best);
      if (better(in[i], best)) best = in[i];
      out[i] = best;
    }
    return 0;
  }
  const CPerBarParam n = run.PerBarParam(args[1]);
  const int from = run.StepStart(result, causal);
  if (causal && SlidingExtreme(in, x.b, from, result.e, n.At(from), out, better)) return 0;
  int i = from;
  if (causal) {  // one period: the full windows 16 bars at a time
    const int len = std::max(n.At(from), 1);
    const bool highest = better(1.0f, 0.0f);
    for (; i <= result.e; ++i) {
      if ((int64_t)i - len + 1 >= x.b) {
        for (; i + 15 <= result.e; i += 16) WindowExtremes16(in, out, i, len, highest);
        break;
      }
      const int s = WindowStart(i, len, x.b);
      float best = in[s];
      for (int k = s + 1; k <= i; ++k)
        if (better(in[k], best)) best = in[k];
      out[i] = best;
    }
  }
  for (; i <= result.e; ++i) {
    const int s = WindowStart(i, n.At(i), x.b);
    float best = in[s];
    for (int k = s + 1; k <= i; ++k)
      if (better(in[k], best)) best = in[k];
    out[i] = best;
  }
  return 0;
}

}  // namespace

// X shifted by N bars: at bar i, X[i - n] with n the shift at bar i (0 or below counts as 1). The range
// starts N0 bars after X's, N0 the largest shift; a largest shift of 0 starts it one bar later still, as
// its first bar reads one bar back.
int CFormularComputeParent::FuncREF(const ARRAY_BE* args, ARRAY_BE& result)
{
  const ARRAY_BE& x = args[0];
  const int n0 = GetMaxPeriod(args[1]);
  if (n0 < 0) return 39;
  const int64_t first = (int64_t)x.b + std::max(n0, 1);
  if (first > x.e || !SetResultRange(result, (int)first, x.e)) {
    SetResultRange(result, x.e + 1, x.e);
    return 999;
  }
  const CPerBarParam n = PerBarParam(args[1]);
  float constant;
  for (int i = StepStart(result, IsConstantOperand(args[1], constant)); i <= result.e; ++i) {
    const int shift = std::max(n.At(i), 1);
    result.line[i] = x.line[std::max<int64_t>((int64_t)i - shift, x.b)];
  }
  return 0;
}

int CFormularComputeParent::FuncHHV(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Extreme(*this, args, result, 35, [](float v, float best) { return v > best; });
}

int CFormularComputeParent::FuncLLV(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Extreme(*this, args, result, 36, [](float v, float best) { return v < best; });
}

// The sum of the last n bars (n of 0 or below: since X's first valid bar). With an empty range nothing is
// computed and the empty slot is pushed with status 0.
int CFormularComputeParent::FuncSUM(const ARRAY_BE* args, ARRAY_BE& result)
{
  const ARRAY_BE& x = args[0];
  if (FirstValue(args[1], barCount) < 0) return 43;
  if (!SetResultRange(result, x.b, x.e)) return 0;
  const CPerBarParam n = PerBarParam(args[1]);
  const float* in = x.line;
  int previousStart = -1;
  float sum = 0.0f;
  int i = StepStart(result, true, 1);
  if (i > result.b) {
    sum = (float)StepState()[0];
    previousStart = (int)StepState()[1];
  }
  for (; i <= result.e; ++i) {
    if (i == result.e) KeepStepState(i - 1, sum, previousStart);
    const int p = n.At(i);
    const int s = p > 0 ? WindowStart(i, p, x.b) : x.b;
    if (s == previousStart) {
      sum += in[i];
    } else {
      sum = 0.0f;
      for (int k = s; k <= i; ++k) sum += in[k];
    }
    previousStart = s;
    result.line[i] = sum;
  }
  return 0;
}

// The number of bars whose value is not 0 among the last N (N of 0: since X's first valid bar); N is read
// once. Counts are exact, so the window slides.
int CFormularComputeParent::FuncCOUNT(const ARRAY_BE* args, ARRAY_BE& result)
{
  const ARRAY_BE& x = args[0];
  const int n = FirstValue(args[1], barCount);
  if (n < 0) return 31;
  if (!SetResultRange(result, x.b, x.e)) return 999;
  const float* in = x.line;
  int64_t count = 0;
  int i = StepStart(result, true, 1);
  if (i > result.b) count = (int64_t)StepState()[0];
  for (; i <= result.e; ++i) {
    if (i == result.e) KeepStepState(i - 1, (double)count);
    count += in[i] != 0.0f;
    if (n > 0 && (int64_t)i - n >= x.b) count -= in[i - n] != 0.0f;
    result.line[i] = (float)count;
  }
  return 0;
}

// At bar i, how many bars back the sum of X (from bar i backwards, in single precision) first reaches the
// threshold, A at X's first valid bar (A's first valid value when A starts later); i - X's b when it
// never does. No empty-range exit.
int CFormularComputeParent::FuncSUMBARS(const ARRAY_BE* args, ARRAY_BE& result)
{
  const ARRAY_BE& x = args[0];
  if (!SetResultRange(result, x.b, x.e)) return 0;
  const float threshold = (float)PerBarParam(args[1]).ValueAt(x.b);
  const float* in = x.line;
  for (int i = StepStart(result); i <= result.e; ++i) {
    float sum = 0.0f;
    int j = i;
    for (; j >= x.b; --j) {
      sum += in[j];
      if (sum >= threshold) break;
    }
    result.line[i] = (float)(i - std::max(j, x.b));
  }
  return 0;
}

// 1 where A passes above B: A[i - 1] < B[i - 1] and A[i] > B[i]. The range starts one bar after the
// common first bar, as its first bar needs a predecessor.
int CFormularComputeParent::FuncCROSS(const ARRAY_BE* args, ARRAY_BE& result)
{
  const int64_t b = (int64_t)std::max(args[0].b, args[1].b) + 1;
  const int e = std::min(args[0].e, args[1].e);
  if (args[0].IsEmpty(barCount) || args[1].IsEmpty(barCount) || b > e || !SetResultRange(result, (int)b, e)) {
    SetResultRange(result, e + 1, e);
    return 999;
  }
  const float* a = args[0].line;
  const float* c = args[1].line;
  for (int i = StepStart(result); i <= e; ++i)
    result.line[i] = (float)(int)((a[i - 1] < c[i - 1]) & (a[i] > c[i]));
  return 0;
}

// The moving averages: ma, wma, ema, expma and sma. X is the first argument; the result covers X's range
// (expma: from X's b + N0 - 1). Windows are cut at X's first valid bar and summed afresh at every bar in
// ascending order, in single precision: the rounding of the results depends on that order. ema and expma
// carry their state in double; sma carries its stored single-precision result.

#include <algorithm>
#include <cstdint>
#include <immintrin.h>

#include "ioview/formula/FormulaParams.h"
#include "ioview/formula/FormulaRecurrence.h"
#include "ioview/formula/FormularComputeParent.h"

using namespace formula;

namespace {

// First bar of the window of n bars ending at i, cut at the series' first valid bar.
inline int WindowStart(int i, int n, int b)
{
  if (n <= 0) n = 1;
  return (int)std::max<int64_t>((int64_t)i - n + 1, b);
}

// ma over full windows of `len` bars for the 32 bars from i (windows starting at i - len + 1): eight
// vectors of four sums, each lane summing its own window in ascending order from 0 as WindowMean does, so
// every bit is the same; the eight sums in flight keep the adder busy instead of waiting on one chain.
inline void WindowMeans32(const float* in, float* out, int i, int len)
{
  const float* w = in + i - len + 1;
  __m128 acc[8];
  for (__m128& a : acc) a = _mm_setzero_ps();
  for (int k = 0; k < len; ++k, ++w) {
#pragma GCC unroll 8
    for (int v = 0; v < 8; ++v) acc[v] = _mm_add_ps(acc[v], _mm_loadu_ps(w + 4 * v));
  }
  const __m128d divisor = _mm_set1_pd((double)len);
  for (int v = 0; v < 8; ++v) {
    const __m128 low = _mm_cvtpd_ps(_mm_div_pd(_mm_cvtps_pd(acc[v]), divisor));
    const __m128 high = _mm_cvtpd_ps(_mm_div_pd(_mm_cvtps_pd(_mm_movehl_ps(acc[v], acc[v])), divisor));
    _mm_storeu_ps(out + i + 4 * v, _mm_movelh_ps(low, high));
  }
}

// The average of x[s..i], summed in ascending order in single precision.
inline float WindowMean(const float* x, int s, int i)
{
  float sum = 0.0f;
  for (int k = s; k <= i; ++k) sum += x[k];
  return (float)((double)sum / (double)(i - s + 1));
}

}  // namespace

int CFormularComputeParent::FuncMA(const ARRAY_BE* args, ARRAY_BE& result)
{
  const ARRAY_BE& x = args[0];
  if (GetMaxPeriod(args[1]) <= 0) return 40;
  if (!SetResultRange(result, x.b, x.e)) return 999;
  const CPerBarParam n = PerBarParam(args[1]);
  const float* in = x.line;
  float* out = result.line;
  float constant;
  const bool fixed = IsConstantOperand(args[1], constant);
  int i = StepStart(result, fixed);
  // One period: from the first full window on, 32 bars at a time.
  const int64_t full = (int64_t)x.b + std::max(n.At(i), 1) - 1;
  while (fixed && i <= result.e) {
    if (i >= full && i + 31 <= result.e) {
      WindowMeans32(in, out, i, std::max(n.At(i), 1));
      i += 32;
      continue;
    }
    if (i >= full) break;  // the last bars go on below
    out[i] = WindowMean(in, WindowStart(i, n.At(i), x.b), i);
    ++i;
  }
  while (i <= result.e) {
    const int s = WindowStart(i, n.At(i), x.b);
    // Four bars at once when their windows have one length (a full window of one period): four
    // independent sums, each still taken afresh over its own window in ascending order, so the processor
    // works on four additions at a time and every bit of the result stays the same.
    if (i + 3 <= result.e && WindowStart(i + 1, n.At(i + 1), x.b) == s + 1 &&
        WindowStart(i + 2, n.At(i + 2), x.b) == s + 2 && WindowStart(i + 3, n.At(i + 3), x.b) == s + 3) {
      const int len = i - s + 1;
      const float* w = in + s;
      float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
      for (int k = 0; k < len; ++k) {
        s0 += w[k];
        s1 += w[k + 1];
        s2 += w[k + 2];
        s3 += w[k + 3];
      }
      out[i] = (float)((double)s0 / (double)len);
      out[i + 1] = (float)((double)s1 / (double)len);
      out[i + 2] = (float)((double)s2 / (double)len);
      out[i + 3] = (float)((double)s3 / (double)len);
      i += 4;
      continue;
    }
    out[i] = WindowMean(in, s, i);
    ++i;
  }
  return 0;
}

// Weights 1 (the window's first bar) to k (bar i), divided by k(k+1)/2; windows as for ma.
int CFormularComputeParent::FuncWMA(const ARRAY_BE* args, ARRAY_BE& result)
{
  const ARRAY_BE& x = args[0];
  if (GetMaxPeriod(args[1]) <= 0) return 40;
  if (!SetResultRange(result, x.b, x.e)) return 999;
  const CPerBarParam n = PerBarParam(args[1]);
  const float* in = x.line;
  float constant;
  for (int i = StepStart(result, IsConstantOperand(args[1], constant)); i <= result.e; ++i) {
    const int s = WindowStart(i, n.At(i), x.b);
    float sum = 0.0f;
    for (int k = s; k <= i; ++k) sum = (float)((double)sum + (double)(k - s + 1) * (double)in[k]);
    const int64_t count = i - s + 1;
    result.line[i] = (float)((double)sum / (double)(count * (count + 1) / 2));
  }
  return 0;
}

int CFormularComputeParent::FuncEMA(const ARRAY_BE* args, ARRAY_BE& result)
{
  const ARRAY_BE& x = args[0];
  if (!SetResultRange(result, x.b, x.e)) return 999;
  const CPerBarParam n = PerBarParam(args[1]);
  const float* in = x.line;
  int i = StepStart(result, true, 1);
  double y;
  if (i > result.b) {
    y = StepState()[0];
  } else {
    y = in[result.b];
    result.line[result.b] = in[result.b];
    ++i;
  }
  float constant;
  if (IsConstantOperand(args[1], constant)) {
    // One period for every bar: the divisor is taken once, the recurrence is the same.
    const int m = TruncToInt(n.ValueAt(result.b) + 1.0);
    float* out = result.line;
    if (m > 1) {
      // 2 (x - y) / m taken as (x - y) / (m / 2): the same real quotient, so the same rounding.
      if (i <= result.e && result.e + 1 - i <= kShortRecurrenceSpan) {
        y = EmaSpanDivide(in, out, i, result.e, y, (double)m / 2.0);
        KeepStepState(result.e - 1, y);
        EmaSpanDivide(in, out, result.e, result.e + 1, y, (double)m / 2.0);
      } else if (i <= result.e) {
        const T_ExactDivisor half((double)m / 2.0);
        y = EmaSpan(in, out, i, result.e, y, half);
        KeepStepState(result.e - 1, y);
        EmaSpan(in, out, result.e, result.e + 1, y, half);
      }
    } else {
      for (; i <= result.e; ++i) {
        if (i == result.e) KeepStepState(i - 1, y);
        y = in[i];
        out[i] = (float)y;
      }
    }
    return 0;
  }
  for (; i <= result.e; ++i) {
    if (i == result.e) KeepStepState(i - 1, y);
    const int m = TruncToInt(n.ValueAt(i) + 1.0);
    if (m > 1)
      y = y + 2.0 * ((double)in[i] - y) / (double)m;
    else
      y = in[i];
    result.line[i] = (float)y;
  }
  return 0;
}

int CFormularComputeParent::FuncEXPMA(const ARRAY_BE* args, ARRAY_BE& result)
{
  const ARRAY_BE& x = args[0];
  const int n0 = GetMaxPeriod(args[1]);
  if (n0 <= 0) return 40;
  const int64_t first = (int64_t)x.b + n0 - 1;
  if (first > x.e || !SetResultRange(result, (int)first, x.e)) {
    SetResultRange(result, x.e + 1, x.e);
    return 999;
  }
  const CPerBarParam n = PerBarParam(args[1]);
  const float* in = x.line;
  float constant;
  int i = StepStart(result, IsConstantOperand(args[1], constant), 1);
  double y;
  if (i > result.b) {
    y = StepState()[0];
  } else {
    y = in[result.b];
    result.line[result.b] = in[result.b];
    ++i;
  }
  for (; i <= result.e; ++i) {
    if (i == result.e) KeepStepState(i - 1, y);
    int p = n.At(i);
    if (p <= 0) p = 1;
    y = (2.0 * (double)in[i] + (double)(p - 1) * y) / (double)((int64_t)p + 1);
    result.line[i] = (float)y;
  }
  return 0;
}

int CFormularComputeParent::FuncSMA(const ARRAY_BE* args, ARRAY_BE& result)
{
  const ARRAY_BE& x = args[0];
  const int n = FirstValue(args[1], barCount);
  const int m = FirstValue(args[2], barCount);
  if (n < 1 || m < 1 || m >= n) return 46;
  if (!SetResultRange(result, x.b, x.e)) return 999;
  const float* in = x.line;
  int i = StepStart(result);
  if (i == result.b) result.line[i++] = in[result.b];
  // out[i] = (m x + (n - m) out[i - 1]) / n in double, rounded to float at every bar.
  if (result.e + 1 - i <= kShortRecurrenceSpan)
    SmaSpanDivide(in, result.line, i, result.e + 1, (double)m, (double)(n - m), (double)n);
  else
    SmaSpan(in, result.line, i, result.e + 1, (double)m, (double)(n - m), T_ExactDivisor((double)n));
  return 0;
}

int CFormularComputeParent::FuncNotBuilt(const ARRAY_BE* args, ARRAY_BE& result)
{
  if (!SetResultRange(result, firstBar, barCount - 1)) return 999;
  std::fill(result.line + result.b, result.line + result.e + 1, 0.0f);
  return 0;
}

/*
 * Computes running averages in which each bar needs the value of the bar before, dividing through
 * a prepared reciprocal where T_ExactDivisor allows it and plainly otherwise. EmaSpan, SmaSpan and
 * the block forms choose the kernel by viaReciprocal; the fma kernels must not be reached without
 * that flag, which is set only on a processor that has the instruction. An ema carries its value
 * in double from call to call, while an sma resumes from the rounded float in out.
 * RecurrenceLanesBlock interleaves several recurrences, with their numbers fixed at compile time.
 */
#include "ioview/formula/FormulaRecurrence.h"

#include <cmath>

namespace formula {

namespace {

// Magnitudes outside these take the division: no quotient or partial product comes near the subnormals
// or the largest doubles.
constexpr double kRecurrenceTiny = 0x1p-900;
constexpr double kRecurrenceHuge = 0x1p900;

__attribute__((target("fma"))) inline double ReciprocalQuotient(double d, const T_ExactDivisor& v)
{
  const double a = std::fabs(d);
  // Zero falls below the lower bound and a not-a-number fails both comparisons, so they reach the
  // division without tests of their own.
  if (__builtin_expect(a >= kRecurrenceTiny && a <= kRecurrenceHuge, 1)) return __builtin_fma(d, v.hi, d * v.lo);
  return d / v.h;
}

// Quotient does not carry the fma target itself, so it reaches the fast form through this separate
// function.
__attribute__((target("fma"), noinline)) double ReciprocalQuotientCall(double d, const T_ExactDivisor& v)
{
  return ReciprocalQuotient(d, v);
}

__attribute__((target("fma"))) double EmaSpanReciprocal(const float* in, float* out, int from, int to, double y,
                                                        const T_ExactDivisor& half)
{
  const T_ExactDivisor v = half;
  for (int i = from; i < to; ++i) {
    // With a period of 5 the divisor is 2.5: from y = 10 and a bar of 13, 3 / 2.5 = 1.2 gives
    // 11.2.
    y = y + ReciprocalQuotient((double)in[i] - y, v);
    // Only the stored copy is rounded; going on from out[i] instead of y would change the later
    // bars.
    out[i] = (float)y;
  }
  return y;
}

__attribute__((target("fma"))) void SmaSpanReciprocal(const float* in, float* out, int from, int to, double m,
                                                      double nm, const T_ExactDivisor& divisor)
{
  const T_ExactDivisor v = divisor;
  float prev = out[from - 1];
  for (int i = from; i < to; ++i) {
    // Rounded to float before the next bar uses it, so a run resumed from out[from - 1] gives the
    // same bits as an unbroken one. With m = 1, nm = 2, n = 3, a bar of 6 after 3 gives (6 + 6) /
    // 3 = 4.
    prev = (float)ReciprocalQuotient(m * (double)in[i] + nm * (double)prev, v);
    out[i] = prev;
  }
}


__attribute__((target("fma"))) double EmaBlockReciprocal(const float* in, float* out, double y, const T_ExactDivisor& v)
{
#pragma GCC unroll 8
  for (int k = 0; k < kRecurrenceBlock; ++k) {
    y = y + ReciprocalQuotient((double)in[k] - y, v);
    out[k] = (float)y;
  }
  return y;
}

__attribute__((target("fma"))) void SmaBlockReciprocal(const float* in, float* out, double m, double nm,
                                                       const T_ExactDivisor& v)
{
  // The caller has already moved out to the block's first bar, so this is the bar before the block
  // and must exist.
  float prev = out[-1];
#pragma GCC unroll 8
  for (int k = 0; k < kRecurrenceBlock; ++k) {
    prev = (float)ReciprocalQuotient(m * (double)in[k] + nm * (double)prev, v);
    out[k] = prev;
  }
}

// E ema lanes come first in the array, then S sma lanes; C adds the copy. The state is held in
// local arrays during the loop, and each bar advances every lane once.
template <int E, int S, bool C>
__attribute__((target("fma"))) void LanesBlock(T_RecurrenceLane* lanes, int from, const T_LaneCopy* copy)
{
  const char* copyFrom = C ? copy->from : nullptr;
  const std::ptrdiff_t copyStride = C ? copy->stride : 0;
  float* copyTo = C ? copy->to : nullptr;
  // At least one element, because a standard array cannot have length zero when there are no ema
  // lanes.
  double y[E > 0 ? E : 1];
  double hi[E + S], lo[E + S], h[E + S];
  float prev[S > 0 ? S : 1];
  const float* in[E + S];
  float* out[E + S];
  for (int l = 0; l < E + S; ++l) {
    hi[l] = lanes[l].divisor.hi;
    lo[l] = lanes[l].divisor.lo;
    h[l] = lanes[l].divisor.h;
    in[l] = lanes[l].in + from;
    out[l] = lanes[l].out + from;
  }
  for (int l = 0; l < E; ++l) y[l] = lanes[l].y;
  for (int l = 0; l < S; ++l) prev[l] = out[E + l][-1];
  const auto quotient = [&](double d, int l) {
    const double a = std::fabs(d);
    if (__builtin_expect(a >= kRecurrenceTiny && a <= kRecurrenceHuge, 1)) return __builtin_fma(d, hi[l], d * lo[l]);
    return d / h[l];
  };
#pragma GCC unroll 8
  for (int k = 0; k < kRecurrenceBlock; ++k) {
    // The stride counts bytes, not floats: a stride of 24 reads at offsets 0, 24 and 48.
    if constexpr (C) copyTo[k] = *reinterpret_cast<const float*>(copyFrom + k * copyStride);
#pragma GCC unroll 4
    for (int l = 0; l < E; ++l) {
      y[l] = y[l] + quotient((double)in[l][k] - y[l], l);
      out[l][k] = (float)y[l];
    }
#pragma GCC unroll 4
    for (int l = 0; l < S; ++l) {
      // With two ema lanes, the first sma lane is lanes[2], while its running value is prev[0].
      const int q = E + l;
      prev[l] = (float)quotient(lanes[q].m * (double)in[q][k] + lanes[q].nm * (double)prev[l], q);
      out[q][k] = prev[l];
    }
  }
  // Only ema lanes need their state handed back; an sma lane's next block finds it in out.
  for (int l = 0; l < E; ++l) lanes[l].y = y[l];
}

using LanesKernel = void (*)(T_RecurrenceLane*, int, const T_LaneCopy*);
// By copy or not, ema lanes, then sma lanes.
template <bool C>
constexpr LanesKernel kLanesKernels[kMaxRecurrenceLanes + 1][kMaxRecurrenceLanes + 1] = {
    {nullptr, LanesBlock<0, 1, C>, LanesBlock<0, 2, C>, LanesBlock<0, 3, C>, LanesBlock<0, 4, C>},
    {LanesBlock<1, 0, C>, LanesBlock<1, 1, C>, LanesBlock<1, 2, C>, LanesBlock<1, 3, C>, nullptr},
    {LanesBlock<2, 0, C>, LanesBlock<2, 1, C>, LanesBlock<2, 2, C>, nullptr, nullptr},
    {LanesBlock<3, 0, C>, LanesBlock<3, 1, C>, nullptr, nullptr, nullptr},
    {LanesBlock<4, 0, C>, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

// Here h is half the period, as in EmaSpan, not the period itself.
double EmaSpanDivide(const float* in, float* out, int from, int to, double y, double h)
{
  for (int i = from; i < to; ++i) {
    y = y + ((double)in[i] - y) / h;
    out[i] = (float)y;
  }
  return y;
}

void SmaSpanDivide(const float* in, float* out, int from, int to, double m, double nm, double n)
{
  // Read even when the span is empty, so from must be at least 1 in a direct call.
  float prev = out[from - 1];
  for (int i = from; i < to; ++i) {
    prev = (float)((m * (double)in[i] + nm * (double)prev) / n);
    out[i] = prev;
  }
}

bool RecurrenceLanesBlock(T_RecurrenceLane* lanes, int emaCount, int smaCount, int from, const T_LaneCopy* copy)
{
  // These bounds also keep the index inside the kernel table and away from its null entries.
  if (emaCount < 0 || smaCount < 0 || emaCount + smaCount > kMaxRecurrenceLanes || emaCount + smaCount == 0) return false;
  // All divisors are checked before any kernel runs, so a refusal leaves the outputs and the
  // lanes' y untouched.
  for (int l = 0; l < emaCount + smaCount; ++l)
    if (!lanes[l].divisor.viaReciprocal) return false;
  if (copy)
    kLanesKernels<true>[emaCount][smaCount](lanes, from, copy);
  else
    kLanesKernels<false>[emaCount][smaCount](lanes, from, nullptr);
  return true;
}

double EmaBlock(const float* in, float* out, int from, double y, const T_ExactDivisor& half)
{
  if (half.viaReciprocal) return EmaBlockReciprocal(in + from, out + from, y, half);
  return EmaSpanDivide(in, out, from, from + kRecurrenceBlock, y, half.h);
}

void SmaBlock(const float* in, float* out, int from, double m, double nm, const T_ExactDivisor& divisor)
{
  if (divisor.viaReciprocal)
    SmaBlockReciprocal(in + from, out + from, m, nm, divisor);
  else
    SmaSpanDivide(in, out, from, from + kRecurrenceBlock, m, nm, divisor.h);
}

bool HasFusedMultiplyAdd()
{
  // Initialised once, on the first call, even when several threads arrive together.
  static const bool has = __builtin_cpu_supports("fma");
  return has;
}

// A divisor of 2.5 qualifies since 2.5 * 2 is whole; 2.3 does not, nor does 0.5, which is below 1.
// When refused, hi and lo keep their defaults and do not represent 1 / h, so only h may be used.
T_ExactDivisor::T_ExactDivisor(double divisor) : h(divisor)
{
  // Periods (k or k / 2 for an integer k) from 1 to 2^30.
  viaReciprocal = HasFusedMultiplyAdd() && divisor >= 1.0 && divisor <= 0x1p30 && std::floor(divisor * 2.0) == divisor * 2.0;
  if (!viaReciprocal) return;
  hi = 1.0 / divisor;
  // For a divisor of 3, hi falls just short of a third: 3 * hi is 1 - 2^-54, so rest is 2^-54 and
  // lo a third of that.
  const double rest = std::fma(-divisor, hi, 1.0);  // exact: 1 - h * hi
  lo = rest / divisor;
}

double T_ExactDivisor::Quotient(double d) const { return viaReciprocal ? ReciprocalQuotientCall(d, *this) : d / h; }

double EmaSpan(const float* in, float* out, int from, int to, double y, const T_ExactDivisor& half)
{
  if (from >= to) return y;
  if (half.viaReciprocal) return EmaSpanReciprocal(in, out, from, to, y, half);
  return EmaSpanDivide(in, out, from, to, y, half.h);
}

void SmaSpan(const float* in, float* out, int from, int to, double m, double nm, const T_ExactDivisor& divisor)
{
  // Must come before the kernels, which read out[from - 1] ahead of their loops.
  if (from >= to) return;
  if (divisor.viaReciprocal)
    SmaSpanReciprocal(in, out, from, to, m, nm, divisor);
  else
    SmaSpanDivide(in, out, from, to, m, nm, divisor.h);
}

}  // namespace formula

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
  if (__builtin_expect(a >= kRecurrenceTiny && a <= kRecurrenceHuge, 1)) return __builtin_fma(d, v.hi, d * v.lo);
  return d / v.h;
}

__attribute__((target("fma"), noinline)) double ReciprocalQuotientCall(double d, const T_ExactDivisor& v)
{
  return ReciprocalQuotient(d, v);
}

__attribute__((target("fma"))) double EmaSpanReciprocal(const float* in, float* out, int from, int to, double y,
                                                        const T_ExactDivisor& half)
{
  const T_ExactDivisor v = half;
  for (int i = from; i < to; ++i) {
    y = y + ReciprocalQuotient((double)in[i] - y, v);
    out[i] = (float)y;
  }
  return y;
}

double EmaSpanDivide(const float* in, float* out, int from, int to, double y, double h)
{
  for (int i = from; i < to; ++i) {
    y = y + ((double)in[i] - y) / h;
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
    prev = (float)ReciprocalQuotient(m * (double)in[i] + nm * (double)prev, v);
    out[i] = prev;
  }
}

void SmaSpanDivide(const float* in, float* out, int from, int to, double m, double nm, double n)
{
  float prev = out[from - 1];
  for (int i = from; i < to; ++i) {
    prev = (float)((m * (double)in[i] + nm * (double)prev) / n);
    out[i] = prev;
  }
}

}  // namespace

bool HasFusedMultiplyAdd()
{
  static const bool has = __builtin_cpu_supports("fma");
  return has;
}

T_ExactDivisor::T_ExactDivisor(double divisor) : h(divisor)
{
  // Periods (k or k / 2 for an integer k) from 1 to 2^30.
  viaReciprocal = HasFusedMultiplyAdd() && divisor >= 1.0 && divisor <= 0x1p30 && std::floor(divisor * 2.0) == divisor * 2.0;
  if (!viaReciprocal) return;
  hi = 1.0 / divisor;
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
  if (from >= to) return;
  if (divisor.viaReciprocal)
    SmaSpanReciprocal(in, out, from, to, m, nm, divisor);
  else
    SmaSpanDivide(in, out, from, to, m, nm, divisor.h);
}

}  // namespace formula

#pragma once
// The recurrences of ema and sma over a span of bars, with their division by the period taken as a
// product with the divisor's reciprocal split in two doubles and one fused multiply-add, where the processor
// has one. The quotient is the correctly rounded one (the same bits as the division): with hi + lo within
// 2^-106 relative of 1/h, fma(d, hi, d * lo) is within 2^-104 relative of d/h, and for a divisor h = k/2
// or h = k (k an integer from 2 to 2^30) and a normal d, d/h is never a rounding midpoint and lies at
// least 2^-85 relative from the nearest one (d = h * midpoint would need a 54-bit odd significand). So
// both round to the same double. Zeros, infinities, not-a-numbers, tiny and huge values take the division.
//
// The division's latency is the whole cost of these recurrences (every bar waits for the previous bar's
// quotient); the product chain is about half as long.
//
// Stateless apart from the processor check made once; any thread.

#include <cstddef>
#include <cstdint>

namespace formula {

// A divisor of the recurrences: h itself, and 1/h as hi + lo when the fast quotient may be used.
struct T_ExactDivisor
{
  double h = 1.0;
  double hi = 1.0;
  double lo = 0.0;
  bool viaReciprocal = false;

  explicit T_ExactDivisor(double divisor);
  // d / h, correctly rounded (the fast form when viaReciprocal; kernels inline their own copy).
  double Quotient(double d) const;
};

// ema with a period of m > 1 bars from bar `from` to bar `to` - 1: y += 2 (x - y) / m, out[i] = (float)y.
// `half` is T_ExactDivisor(m / 2.0) (2 (x - y) / m and (x - y) / (m / 2) are the same real number, and the
// doubling is exact). Returns y after bar to - 1.
double EmaSpan(const float* in, float* out, int from, int to, double y, const T_ExactDivisor& half);

// sma(x, n, m) from bar `from` to `to` - 1 (from above the first bar: out[from - 1] holds the previous
// value): out[i] = (float)((m x + (n - m) out[i - 1]) / n), `divisor` T_ExactDivisor(n).
void SmaSpan(const float* in, float* out, int from, int to, double m, double nm, const T_ExactDivisor& divisor);

// The same by plain division, for the few bars of a push (no divisor set-up; the same bits: the fast form
// above is the correctly rounded quotient).
double EmaSpanDivide(const float* in, float* out, int from, int to, double y, double h);
void SmaSpanDivide(const float* in, float* out, int from, int to, double m, double nm, double n);
// Spans up to this many bars take the division rather than set up the reciprocal.
constexpr int kShortRecurrenceSpan = 16;

// The same over exactly kRecurrenceBlock bars from `from` (a fixed count: the fused pass's blocks,
// FormulaFusion.cpp).
constexpr int kRecurrenceBlock = 128;
double EmaBlock(const float* in, float* out, int from, double y, const T_ExactDivisor& half);
void SmaBlock(const float* in, float* out, int from, double m, double nm, const T_ExactDivisor& divisor);

// Several independent recurrences over the same block of kRecurrenceBlock bars in one loop, so that their
// waits overlap: the ema lanes first, then the sma lanes (every lane's divisor viaReciprocal). An ema lane
// carries y; an sma lane reads out[from - 1].
struct T_RecurrenceLane
{
  const float* in = nullptr;
  float* out = nullptr;
  double y = 0.0;
  double m = 0.0;   // sma: the weights m and n - m
  double nm = 0.0;
  T_ExactDivisor divisor{1.0};
};
constexpr int kMaxRecurrenceLanes = 4;
// A copy made in the same loop: kRecurrenceBlock floats, one every `stride` bytes from `from`, to `to`. The
// lanes wait on their own chains most of the time; a copy beside them costs nearly nothing.
struct T_LaneCopy
{
  const char* from = nullptr;
  std::ptrdiff_t stride = 0;
  float* to = nullptr;
};
// False (nothing computed, nothing copied) when the lanes are more than kMaxRecurrenceLanes or a divisor
// is not viaReciprocal. `copy` (may be null) must not overlap a lane's values.
bool RecurrenceLanesBlock(T_RecurrenceLane* lanes, int emaCount, int smaCount, int from,
                          const T_LaneCopy* copy = nullptr);

// Whether the processor has the fused multiply-add (the fast quotient is used only then).
bool HasFusedMultiplyAdd();

}  // namespace formula

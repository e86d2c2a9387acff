#pragma once
// The transcendental functions of a day's minute path, over arrays: either exactly the scalar maths library's
// results (the figures marketsim has always sent are made of them), or the vector maths library's, a few times
// quicker and within a few units in the last place of the scalar ones. A day built from the quick values is only
// used when none of its roundings (prices to the tick grid, volumes to whole lots) comes near enough to a boundary
// for so small a difference to move it (CSyntheticMarket::BuildPath); every other day is built again exactly, so the
// bars are the same bits either way.
//
// Functions without state; any thread.

#include <cmath>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marketsim {

enum class EPathMaths
{
  Exact,  // the scalar library, bit for bit
  Quick,  // the vector library (the scalar one where there is none)
};

// Whether Quick uses the vector library on this build and machine.
bool QuickPathMathsAvailable();

// Box-Muller normal values from pairs of uniforms: sqrt(-2 log u1) cos(2 pi u2), each into out (n values).
void NormalsOf(EPathMaths maths, const double* u1, const double* u2, double* out, size_t n);
// exp of each value, in place.
void ExpInPlace(EPathMaths maths, double* values, size_t n);

// The largest relative difference between a quick figure of a path (a price before its rounding to the tick grid,
// a volume in lots before its rounding to whole lots) and the exact one: a rounding whose argument lies closer than
// this (relative) to its boundary is built again exactly. The functions differ by a few units of 2^-52 at most, and
// the sums over a day's minutes (the walk of the log price, the volume weights) add a few hundred such units at the
// very most; the margin is several hundred times that.
constexpr double kQuickPathMargin = 0x1p-34;

// std::round's result, bit for bit (halves away from zero, the sign of zero kept), without the library call that
// the baseline instruction set needs for it.
inline double RoundHalfAway(double x)
{
  // From 2^52 on every double is whole; NaN and the infinities are their own rounding.
  if (!(std::fabs(x) < 0x1p52))
    return x;
  const double whole = (double)(int64_t)x;  // toward zero, exact below 2^52
  const double rest = x - whole;            // exact
  // Without branches (the fractions of prices and volumes are as good as random, so a branch would be missed half
  // the time): one more toward x's side when the rest is a half or more.
#if defined(__SSE2__)
  const __m128d r = _mm_set_sd(rest), one = _mm_set_sd(1.0);
  const __m128d up = _mm_and_pd(_mm_cmpge_sd(r, _mm_set_sd(0.5)), one);
  const __m128d down = _mm_and_pd(_mm_cmple_sd(r, _mm_set_sd(-0.5)), one);
  return std::copysign(whole + (_mm_cvtsd_f64(up) - _mm_cvtsd_f64(down)), x);
#else
  return std::copysign(whole + ((rest >= 0.5 ? 1.0 : 0.0) - (rest <= -0.5 ? 1.0 : 0.0)), x);
#endif
}

// The price of a whole number of steps of the tick grid (steps times step, at least one step), its decimals made
// exact for the float that travels: rounded to whole hundredths or thousandths below a step of 1.
inline double GridScale(double step)
{
  return step >= 1 ? 1 : (step >= 0.01 ? 100 : 1000);
}

inline double GridPriceOfSteps(double steps, double step)
{
  double rounded = steps * step;
  if (rounded < step)
    rounded = step;
  const double scale = GridScale(step);
  return RoundHalfAway(rounded * scale) / scale;
}

// Whether a rounding of value to whole (RoundHalfAway) is in doubt for a quick figure: value lies within margin
// (relative) of a half on either side, or is not a number.
inline bool NearHalf(double value, double whole, double margin)
{
  return !(0.5 - std::fabs(value - whole) > std::fabs(value) * margin);
}

// The roundings of a day's minutes over arrays, four at a time with AVX2 where the processor has it: the same
// operations lane by lane as the scalar code (none fused, no estimates), so the same bits. check: whether to look
// for roundings in doubt (NearHalf with kQuickPathMargin); the result is true when one was.
//
// Prices on a grid of one step: prices[k] = GridPriceOfSteps(RoundHalfAway(prices[k] / step), step), in place, for
// every k with use[k] non-zero (every k when use is null); the others are left as they are and not looked at.
bool GridPrices(double* prices, const uint8_t* use, size_t n, double step, bool check);
// Volumes in whole lots from the minutes' weights: out[k] = max(lot, RoundHalfAway(dayVolume * weights[k] / weightSum /
// lot) * lot).
bool WholeLots(const double* weights, double* out, size_t n, double dayVolume, double weightSum, double lot,
               bool check);

}  // namespace marketsim

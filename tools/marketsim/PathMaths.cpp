/*
 * Does the simulator's bulk arithmetic on arrays of doubles: normal draws, exponentials, prices
 * rounded to a step and volumes rounded to lots. Each public function lets a vector kernel take
 * the leading whole groups; the kernel returns how many elements it handled, and a scalar loop
 * does the rest. The two rounding functions can also report doubt, meaning that some value lay so
 * close to a half that a tiny error in it could change the result.
 */
#include "tools/marketsim/PathMaths.h"

#include "tools/marketsim/SimRandom.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && defined(__GLIBC__) && !defined(QLNX_SIM_NO_VECTOR_MATHS)
#include <immintrin.h>
// Defining QLNX_SIM_NO_VECTOR_MATHS, or building for another platform, leaves the scalar loops to
// do everything.
#define QLNX_SIM_VECTOR_MATHS 1
// The C library's vector maths (libmvec), by the x86-64 vector function ABI: two doubles a call in SSE registers
// (each entry point picks the widest code the processor has), four in AVX registers.
extern "C" __m128d _ZGVbN2v_cos(__m128d);
extern "C" __m128d _ZGVbN2v_log(__m128d);
extern "C" __m128d _ZGVbN2v_exp(__m128d);
extern "C" __attribute__((target("avx2"))) __m256d _ZGVdN4v_cos(__m256d);
extern "C" __attribute__((target("avx2"))) __m256d _ZGVdN4v_log(__m256d);
extern "C" __attribute__((target("avx2"))) __m256d _ZGVdN4v_exp(__m256d);
#else
#define QLNX_SIM_VECTOR_MATHS 0
#endif

namespace marketsim {

namespace {

constexpr double kTwoPi = CSimRandom::kTwoPi;

#if QLNX_SIM_VECTOR_MATHS
bool HasAvx2()
{
  // Asked at run time: the AVX2 kernels are compiled in whatever the build's own target, and would
  // stop with an illegal instruction on a processor without AVX2.
  return __builtin_cpu_supports("avx2");
}

// Box-Muller: sqrt(-2 ln u1) * cos(2 pi u2). u1 must be above 0, as the logarithm of 0 makes the
// radius infinite. With n = 10 it fills 8 and returns 8.
__attribute__((target("avx2"))) size_t NormalsAvx2(const double* u1, const double* u2, double* out, size_t n)
{
  size_t i = 0;
  for (; i + 4 <= n; i += 4)
  {
    const __m256d radius = _mm256_sqrt_pd(_mm256_mul_pd(_mm256_set1_pd(-2.0), _ZGVdN4v_log(_mm256_loadu_pd(u1 + i))));
    const __m256d angle = _mm256_mul_pd(_mm256_set1_pd(kTwoPi), _mm256_loadu_pd(u2 + i));
    _mm256_storeu_pd(out + i, _mm256_mul_pd(radius, _ZGVdN4v_cos(angle)));
  }
  return i;
}

__attribute__((target("avx2"))) size_t ExpAvx2(double* values, size_t n)
{
  size_t i = 0;
  for (; i + 4 <= n; i += 4)
    _mm256_storeu_pd(values + i, _ZGVdN4v_exp(_mm256_loadu_pd(values + i)));
  return i;
}

// RoundHalfAway of four values: truncated toward zero (its zero may keep x's sign, which the copysign below gives
// anyway), then one more toward x's side when the rest is a half or more; from 2^52 on and for NaN, x itself.
__attribute__((target("avx2"))) inline __m256d RoundHalfAway4(__m256d x)
{
  const __m256d sign = _mm256_set1_pd(-0.0), one = _mm256_set1_pd(1.0);
  const __m256d big = _mm256_cmp_pd(_mm256_andnot_pd(sign, x), _mm256_set1_pd(0x1p52), _CMP_NLT_UQ);
  const __m256d whole = _mm256_round_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  // Judging the cut-off rest avoids adding 0.5 first, which would turn 0.49999999999999994 into 1.
  // For -2.5 whole is -2, rest -0.5, down 1, so away is -3.
  const __m256d rest = _mm256_sub_pd(x, whole);
  const __m256d up = _mm256_and_pd(_mm256_cmp_pd(rest, _mm256_set1_pd(0.5), _CMP_GE_OQ), one);
  const __m256d down = _mm256_and_pd(_mm256_cmp_pd(rest, _mm256_set1_pd(-0.5), _CMP_LE_OQ), one);
  const __m256d away = _mm256_add_pd(whole, _mm256_sub_pd(up, down));
  // Takes the sign from x, so -0.3 gives -0.0.
  const __m256d signed_ = _mm256_or_pd(_mm256_andnot_pd(sign, away), _mm256_and_pd(sign, x));
  return _mm256_blendv_pd(signed_, x, big);
}

// The lanes whose rounding of value to whole is in doubt (NearHalf), all bits set.
__attribute__((target("avx2"))) inline __m256d NearHalf4(__m256d value, __m256d whole)
{
  const __m256d sign = _mm256_set1_pd(-0.0);
  // Room is the distance left to the half: 12.3 has 0.2, while 12.5 has none and is in doubt. The
  // margin grows with the value, as floating-point error does.
  const __m256d room = _mm256_sub_pd(_mm256_set1_pd(0.5), _mm256_andnot_pd(sign, _mm256_sub_pd(value, whole)));
  const __m256d margin = _mm256_mul_pd(_mm256_andnot_pd(sign, value), _mm256_set1_pd(kQuickPathMargin));
  // "Not greater than" is also true for NaN, so a NaN lane counts as doubtful.
  return _mm256_cmp_pd(room, margin, _CMP_NGT_UQ);
}

// The lanes of four use flags, all bits set where the flag is non-zero.
__attribute__((target("avx2"))) inline __m256d UseMask4(const uint8_t* use)
{
  // No flags means that every lane is used.
  if (!use)
    return _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
  // The intrinsic takes the highest lane first, hence the reversed indices.
  const __m256i flags = _mm256_set_epi64x(use[3], use[2], use[1], use[0]);
  return _mm256_castsi256_pd(_mm256_cmpgt_epi64(flags, _mm256_setzero_si256()));
}

__attribute__((target("avx2"))) size_t GridPricesAvx2(double* prices, const uint8_t* use, size_t n, double step,
                                                      bool check, bool& doubt)
{
  const __m256d steps = _mm256_set1_pd(step), scale = _mm256_set1_pd(GridScale(step));
  __m256d doubts = _mm256_setzero_pd();
  size_t i = 0;
  for (; i + 4 <= n; i += 4)
  {
    const __m256d mask = UseMask4(use ? use + i : nullptr);
    const __m256d price = _mm256_loadu_pd(prices + i);
    const __m256d count = _mm256_div_pd(price, steps);
    const __m256d whole = RoundHalfAway4(count);
    // Masked, so a slot not in use can't raise doubt.
    if (check)
      doubts = _mm256_or_pd(doubts, _mm256_and_pd(mask, NearHalf4(count, whole)));
    __m256d rounded = _mm256_mul_pd(whole, steps);
    // No price falls below one step: with step 0.01, 0.003 rounds to 0 steps and becomes 0.01.
    rounded = _mm256_blendv_pd(rounded, steps, _mm256_cmp_pd(rounded, steps, _CMP_LT_OQ));
    // The second rounding removes the noise of the product: with step 0.1 and a scale of 10, 3 *
    // 0.1 = 0.30000000000000004 becomes 3 / 10 = 0.3.
    const __m256d made = _mm256_div_pd(RoundHalfAway4(_mm256_mul_pd(rounded, scale)), scale);
    _mm256_storeu_pd(prices + i, _mm256_blendv_pd(price, made, mask));
  }
  doubt = _mm256_movemask_pd(doubts) != 0;
  return i;
}

__attribute__((target("avx2"))) size_t WholeLotsAvx2(const double* weights, double* out, size_t n, double dayVolume,
                                                     double weightSum, double lot, bool check, bool& doubt)
{
  const __m256d volume = _mm256_set1_pd(dayVolume), sum = _mm256_set1_pd(weightSum), lots = _mm256_set1_pd(lot);
  __m256d doubts = _mm256_setzero_pd();
  size_t i = 0;
  for (; i + 4 <= n; i += 4)
  {
    // Keep the order of operations the same as in the scalar loop of WholeLots, or an element's
    // result could depend on its position. Volume 10000, weight 3, sum 40 and lot 100 give 7.5, so
    // 8 lots or 800, with doubt.
    const __m256d x = _mm256_div_pd(_mm256_div_pd(_mm256_mul_pd(volume, _mm256_loadu_pd(weights + i)), sum), lots);
    const __m256d whole = RoundHalfAway4(x);
    if (check)
      doubts = _mm256_or_pd(doubts, NearHalf4(x, whole));
    // std::max(lot, v): v where lot < v, else lot (a NaN v gives lot).
    _mm256_storeu_pd(out + i, _mm256_max_pd(_mm256_mul_pd(whole, lots), lots));
  }
  doubt = _mm256_movemask_pd(doubts) != 0;
  return i;
}

// The two-lane form for processors without AVX2; at most one element is left over.
size_t NormalsSse(const double* u1, const double* u2, double* out, size_t n)
{
  size_t i = 0;
  for (; i + 2 <= n; i += 2)
  {
    const __m128d radius = _mm_sqrt_pd(_mm_mul_pd(_mm_set1_pd(-2.0), _ZGVbN2v_log(_mm_loadu_pd(u1 + i))));
    const __m128d angle = _mm_mul_pd(_mm_set1_pd(kTwoPi), _mm_loadu_pd(u2 + i));
    _mm_storeu_pd(out + i, _mm_mul_pd(radius, _ZGVbN2v_cos(angle)));
  }
  return i;
}

size_t ExpSse(double* values, size_t n)
{
  size_t i = 0;
  for (; i + 2 <= n; i += 2)
    _mm_storeu_pd(values + i, _ZGVbN2v_exp(_mm_loadu_pd(values + i)));
  return i;
}
#endif

}  // namespace

bool QuickPathMathsAvailable()
{
  return QLNX_SIM_VECTOR_MATHS != 0;
}

void NormalsOf(EPathMaths maths, const double* u1, const double* u2, double* out, size_t n)
{
  size_t done = 0;
#if QLNX_SIM_VECTOR_MATHS
  if (maths == EPathMaths::Quick)
    done = HasAvx2() ? NormalsAvx2(u1, u2, out, n) : NormalsSse(u1, u2, out, n);
#endif
  // Also finishes the quick mode's tail: n = 7 with AVX2 leaves three elements to the scalar
  // formula.
  for (size_t i = done; i < n; ++i)
    out[i] = CSimRandom::Normal(u1[i], u2[i]);
}

// Each group is loaded before it is stored, so values can be both input and output.
void ExpInPlace(EPathMaths maths, double* values, size_t n)
{
  size_t done = 0;
#if QLNX_SIM_VECTOR_MATHS
  if (maths == EPathMaths::Quick)
    done = HasAvx2() ? ExpAvx2(values, n) : ExpSse(values, n);
#endif
  for (size_t i = done; i < n; ++i)
    values[i] = std::exp(values[i]);
}

// Prices are overwritten even when doubt is returned, so a caller that wants to redo them needs
// its own copy. Without AVX2 the scalar loop does them all.
bool GridPrices(double* prices, const uint8_t* use, size_t n, double step, bool check)
{
  bool doubt = false;
  size_t done = 0;
#if QLNX_SIM_VECTOR_MATHS
  if (HasAvx2())
    done = GridPricesAvx2(prices, use, n, step, check, doubt);
#endif
  for (size_t i = done; i < n; ++i)
  {
    if (use && !use[i])
      continue;
    const double steps = prices[i] / step;
    const double whole = RoundHalfAway(steps);
    // With check off the result is false whatever the values, so it then says nothing about doubt.
    doubt |= check && NearHalf(steps, whole, kQuickPathMargin);
    prices[i] = GridPriceOfSteps(whole, step);
  }
  return doubt;
}

bool WholeLots(const double* weights, double* out, size_t n, double dayVolume, double weightSum, double lot, bool check)
{
  bool doubt = false;
  size_t done = 0;
#if QLNX_SIM_VECTOR_MATHS
  if (HasAvx2())
    done = WholeLotsAvx2(weights, out, n, dayVolume, weightSum, lot, check, doubt);
#endif
  for (size_t i = done; i < n; ++i)
  {
    const double x = dayVolume * weights[i] / weightSum / lot;
    const double whole = RoundHalfAway(x);
    doubt |= check && NearHalf(x, whole, kQuickPathMargin);
    // Each entry gets at least one lot and is rounded by itself, so the total may differ from
    // dayVolume.
    out[i] = std::max(lot, whole * lot);
  }
  return doubt;
}

}  // namespace marketsim

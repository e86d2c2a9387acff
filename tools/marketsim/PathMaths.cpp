#include "tools/marketsim/PathMaths.h"

#include "tools/marketsim/SimRandom.h"

#include <cmath>

#if defined(__x86_64__) && defined(__GLIBC__) && !defined(QLNX_SIM_NO_VECTOR_MATHS)
#include <immintrin.h>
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
  return __builtin_cpu_supports("avx2");
}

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
  for (size_t i = done; i < n; ++i)
    out[i] = CSimRandom::Normal(u1[i], u2[i]);
}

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

}  // namespace marketsim

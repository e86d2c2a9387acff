// The recurrence kernels of ema and sma: the quotient through the split reciprocal gives the bits of the
// division for every divisor the kernels take (random dividends, dividends next to a divisor's multiples
// of rounding midpoints, zeros of both signs, infinities, not-a-numbers, tiny and huge values), and the
// spans give the bits of the recurrences written out with the division.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "ioview/formula/FormulaRecurrence.h"

using formula::T_ExactDivisor;

namespace {

uint64_t DoubleBits(double v)
{
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

uint32_t SingleBits(float v)
{
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// The divisors of the recurrences: ema's m / 2 and sma's n, small and large.
std::vector<double> RecurrenceDivisors()
{
  std::vector<double> out;
  for (int k = 2; k <= 300; ++k) {
    out.push_back(k / 2.0);
    out.push_back(k);
  }
  for (double k : {1023.0, 4095.5, 65537.0, 999999.5, 16777217.0, 536870911.5, 1073741823.0, 1073741824.0})
    out.push_back(k);
  return out;
}

TEST(FormulaRecurrenceTest, QuotientIsTheDivisionsBits)
{
  std::mt19937_64 random(51);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-60, 60);
  int64_t compared = 0;
  for (const double h : RecurrenceDivisors()) {
    const T_ExactDivisor v(h);
    const auto expectSame = [&](double d) {
      const double want = d / h;
      const double got = v.Quotient(d);
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << d << " / " << h;
      } else {
        ASSERT_EQ(DoubleBits(want), DoubleBits(got)) << std::hexfloat << d << " / " << h;
      }
      ++compared;
    };
    for (int k = 0; k < 4000; ++k) expectSame(std::ldexp(unit(random), exponent(random)));
    // Dividends just around h times a midpoint between two doubles: the closest the quotient comes to one.
    for (int k = 0; k < 2000; ++k) {
      const double q = std::ldexp(1.0 + std::fabs(unit(random)), exponent(random));
      const double mid = q + std::ldexp(std::nextafter(q, INFINITY) - q, -1);
      const double d = mid * h;
      expectSame(d);
      expectSame(std::nextafter(d, INFINITY));
      expectSame(std::nextafter(d, -INFINITY));
      expectSame(-d);
    }
    // Float differences, as the recurrences meet them.
    for (int k = 0; k < 2000; ++k) {
      const float x = (float)(unit(random) * 100.0);
      const double y = unit(random) * 100.0;
      expectSame((double)x - y);
    }
    for (const double d : std::initializer_list<double>{0.0, -0.0, INFINITY, -INFINITY, std::numeric_limits<double>::quiet_NaN(), DBL_MIN,
                           -DBL_MIN, DBL_MAX, -DBL_MAX, 0x1p-1074, 0x1p-901, 0x1p-899, 0x1p899, 0x1p901, 1.0, -1.0})
      expectSame(d);
  }
  EXPECT_GT(compared, 5'000'000);
}

// Divisors the fast quotient does not take still divide.
TEST(FormulaRecurrenceTest, OtherDivisorsDivide)
{
  for (const double h : {0.5, 0.75, 1.25, 0x1p31, 3e9, 0.0, -2.0}) {
    const T_ExactDivisor v(h);
    EXPECT_FALSE(v.viaReciprocal) << h;
    EXPECT_EQ(DoubleBits(1.7 / h), DoubleBits(v.Quotient(1.7))) << h;
  }
}

TEST(FormulaRecurrenceTest, SpansAreTheRecurrencesBits)
{
  std::mt19937 random(7);
  std::uniform_real_distribution<float> move(-0.5f, 0.5f);
  std::vector<float> x(5000);
  float price = 30.0f;
  for (float& v : x) v = price = std::max(0.01f, price + move(random));
  x[100] = 0.0f;
  x[101] = -0.0f;
  x[2000] = std::numeric_limits<float>::quiet_NaN();  // ema keeps it from there on; sma as well
  for (const int m : {2, 3, 7, 13, 27, 10, 100001}) {
    std::vector<float> want(x.size()), got(x.size());
    double y = x[0], wy = x[0];
    for (size_t i = 1; i < x.size(); ++i) {
      wy = wy + 2.0 * ((double)x[i] - wy) / (double)m;
      want[i] = (float)wy;
    }
    y = formula::EmaSpan(x.data(), got.data(), 1, 1000, y, T_ExactDivisor(m / 2.0));
    y = formula::EmaSpan(x.data(), got.data(), 1000, (int)x.size(), y, T_ExactDivisor(m / 2.0));
    EXPECT_EQ(DoubleBits(wy), DoubleBits(y)) << m;
    for (size_t i = 1; i < x.size(); ++i) ASSERT_EQ(SingleBits(want[i]), SingleBits(got[i])) << "ema " << m << " bar " << i;
  }
  for (const auto& [n, m] : {std::pair{2, 1}, {3, 1}, {6, 1}, {12, 1}, {24, 1}, {9, 3}, {7, 5}, {1000, 999}}) {
    std::vector<float> want(x.size()), got(x.size());
    want[0] = got[0] = x[0];
    for (size_t i = 1; i < x.size(); ++i)
      want[i] = (float)(((double)m * (double)x[i] + (double)(n - m) * (double)want[i - 1]) / (double)n);
    formula::SmaSpan(x.data(), got.data(), 1, 3000, m, n - m, T_ExactDivisor(n));
    formula::SmaSpan(x.data(), got.data(), 3000, (int)x.size(), m, n - m, T_ExactDivisor(n));
    for (size_t i = 1; i < x.size(); ++i) ASSERT_EQ(SingleBits(want[i]), SingleBits(got[i])) << "sma " << n << " bar " << i;
  }
}

}  // namespace

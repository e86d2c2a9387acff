// The maths of the minute paths (PathMaths.h): the exact functions are the scalar library's bits, the quick ones stay
// far inside the margin the paths' roundings allow them, the rounding without the library call is std::round's, and
// the roundings over arrays give the scalar roundings' bits and doubts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "tools/marketsim/PathMaths.h"
#include "tools/marketsim/SimRandom.h"

namespace {

uint64_t BitsOf(double value)
{
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

TEST(PathMaths, RoundHalfAwayIsStdRoundBitForBit)
{
  const double kInf = std::numeric_limits<double>::infinity();
  const double cases[] = {0.0, -0.0, 0.3, -0.3, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994,
                          -0.49999999999999994, 0.5000000000000001, 1e-300, -1e-300, 4.9e-324, 0x1p51 + 0.5,
                          0x1p52 - 0.5, -(0x1p52 - 0.5), 0x1p52, 0x1p52 + 1, 0x1p53 + 2, -0x1p60, 1e300, kInf, -kInf,
                          1234.5, 1234.4999999999998, 99999.5, 2147483647.5, -2147483648.5, 9.2e18, -9.3e18};
  for (double x : cases) EXPECT_EQ(BitsOf(marketsim::RoundHalfAway(x)), BitsOf(std::round(x))) << x;
  EXPECT_TRUE(std::isnan(marketsim::RoundHalfAway(std::numeric_limits<double>::quiet_NaN())));
  // Prices in steps and volumes in lots of every size, and their halves.
  CSimRandom rng(20240601);
  for (int i = 0; i < 200000; ++i) {
    const double scale = std::ldexp(1.0, rng.Below(60) - 8);
    const double x = (rng.Uniform() - 0.3) * scale;
    const double half = std::floor(x) + 0.5;
    for (double v : {x, half, std::nextafter(half, 0.0), std::nextafter(half, kInf)})
      ASSERT_EQ(BitsOf(marketsim::RoundHalfAway(v)), BitsOf(std::round(v))) << v;
  }
}

// Inputs as the paths draw them: the uniforms of CSimRandom::NextNormalInputs, exponents of prices and spreads. Odd
// counts, so the ends the vector code leaves to the scalar one are met too.
struct T_Inputs
{
  std::vector<double> u1, u2, exponents;
};

T_Inputs PathInputs(size_t n)
{
  T_Inputs inputs;
  CSimRandom rng(7);
  for (size_t i = 0; i < n; ++i) {
    double u1, u2;
    rng.NextNormalInputs(u1, u2);
    inputs.u1.push_back(u1);
    inputs.u2.push_back(u2);
    inputs.exponents.push_back(i % 3 == 0 ? (rng.Uniform() - 0.5) * 0.02 : std::log(0.5) + rng.Uniform() * 10);
  }
  return inputs;
}

TEST(PathMaths, ExactIsTheScalarLibrary)
{
  for (size_t n : {size_t{0}, size_t{1}, size_t{3}, size_t{962}, size_t{1001}}) {
    const T_Inputs in = PathInputs(n);
    std::vector<double> normals(n), exps = in.exponents;
    marketsim::NormalsOf(marketsim::EPathMaths::Exact, in.u1.data(), in.u2.data(), normals.data(), n);
    marketsim::ExpInPlace(marketsim::EPathMaths::Exact, exps.data(), n);
    CSimRandom rng(7);
    for (size_t i = 0; i < n; ++i) {
      ASSERT_EQ(BitsOf(normals[i]), BitsOf(rng.Gauss())) << i;  // the same draws as Gauss() makes
      ASSERT_EQ(BitsOf(exps[i]), BitsOf(std::exp(in.exponents[i]))) << i;
      rng.Uniform();
    }
  }
}

// The quick figures differ from the exact ones by a few units of 2^-52 (relative; for a normal, of its radius). A
// figure of a path gathers a few hundred such differences at the very most (a sum over the day's minutes), and a
// tenth of the margin of its roundings is still more than that.
TEST(PathMaths, QuickStaysWellInsideTheMargin)
{
  const size_t n = 100001;
  const T_Inputs in = PathInputs(n);
  std::vector<double> quick(n), exact(n), quickExps = in.exponents, exactExps = in.exponents;
  marketsim::NormalsOf(marketsim::EPathMaths::Quick, in.u1.data(), in.u2.data(), quick.data(), n);
  marketsim::NormalsOf(marketsim::EPathMaths::Exact, in.u1.data(), in.u2.data(), exact.data(), n);
  marketsim::ExpInPlace(marketsim::EPathMaths::Quick, quickExps.data(), n);
  marketsim::ExpInPlace(marketsim::EPathMaths::Exact, exactExps.data(), n);
  double normalWorst = 0, expWorst = 0;
  for (size_t i = 0; i < n; ++i) {
    const double radius = std::sqrt(-2.0 * std::log(in.u1[i]));
    normalWorst = std::max(normalWorst, std::fabs(quick[i] - exact[i]) / std::max(radius, 1e-300));
    expWorst = std::max(expWorst, std::fabs(quickExps[i] / exactExps[i] - 1));
  }
  EXPECT_LE(normalWorst, 8 * 0x1p-52);
  EXPECT_LE(expWorst, 8 * 0x1p-52);
  EXPECT_LT(300 * 8 * 0x1p-52, marketsim::kQuickPathMargin / 10);
}

// Values that put a rounding to whole on its edges: halves (exact and a unit either side), values a margin's width
// from a half (in doubt or just clear of it), whole numbers, zero, negatives, NaN, from 2^52 on, and values as a path
// draws them.
std::vector<double> RoundingEdges(size_t n)
{
  const double kNan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> edges = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 3.0, 1e-300, kNan, 0x1p52, 0x1p52 + 1, -0x1p53,
                               std::numeric_limits<double>::infinity()};
  CSimRandom rng(11);
  while (edges.size() < n) {
    const double whole = std::floor(rng.Uniform() * 20000);
    const double half = whole + 0.5;
    const double near = half * marketsim::kQuickPathMargin;
    for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e9), half - near * 0.999, half + near * 1.001,
                     half - near * 1.001, whole, whole + rng.Uniform(), -(whole + rng.Uniform())})
      edges.push_back(v);
  }
  edges.resize(n);
  return edges;
}

// Each value and use flag (every third left out, or all with no flags), every step of the grids, counts that leave the
// vector code an end to hand over: the same prices, left-out values untouched, and a doubt exactly where one of the
// values used has one; the volumes in lots likewise.
TEST(PathMaths, RoundingsOverArraysAreTheScalarRoundings)
{
  for (size_t n : {size_t{0}, size_t{1}, size_t{3}, size_t{4}, size_t{7}, size_t{241}, size_t{1203}}) {
    for (bool flags : {false, true}) {
      for (double step : {0.001, 0.01, 0.05, 1.0, 5.0}) {
        for (bool check : {false, true}) {
          SCOPED_TRACE(testing::Message() << "n " << n << " flags " << flags << " step " << step << " check " << check);
          const std::vector<double> steps = RoundingEdges(n);
          std::vector<double> prices(n);
          std::vector<uint8_t> use(n);
          for (size_t i = 0; i < n; ++i) {
            prices[i] = steps[i] * step;
            use[i] = i % 3 != 1;
          }
          std::vector<double> expected = prices;
          bool expectedDoubt = false;
          for (size_t i = 0; i < n; ++i) {
            if (flags && !use[i]) continue;
            const double count = expected[i] / step;
            const double whole = marketsim::RoundHalfAway(count);
            expectedDoubt |= check && marketsim::NearHalf(count, whole, marketsim::kQuickPathMargin);
            expected[i] = marketsim::GridPriceOfSteps(whole, step);
          }
          const bool doubt = marketsim::GridPrices(prices.data(), flags ? use.data() : nullptr, n, step, check);
          EXPECT_EQ(doubt, expectedDoubt);
          for (size_t i = 0; i < n; ++i) ASSERT_EQ(BitsOf(prices[i]), BitsOf(expected[i])) << i << " " << steps[i];
        }
      }
    }
  }
  // The doubt of each value alone, in each lane of a group of four and at the end left to the scalar code, among
  // values well clear of their halves.
  for (double edge : RoundingEdges(200)) {
    for (size_t lane = 0; lane < 5; ++lane) {
      SCOPED_TRACE(testing::Message() << "value " << edge << " at " << lane);
      std::vector<double> prices(5, 1234.25 * 0.01), volumes(5);
      prices[lane] = edge * 0.01;
      const double count = prices[lane] / 0.01;
      const bool expected = marketsim::NearHalf(count, marketsim::RoundHalfAway(count), marketsim::kQuickPathMargin);
      EXPECT_EQ(marketsim::GridPrices(prices.data(), nullptr, prices.size(), 0.01, true), expected);
      std::vector<double> weights(5, 17.0 * 100 * 1.9 / 3.7e6);
      weights[lane] = edge * 100 * 1.9 / 3.7e6;
      const double x = 3.7e6 * weights[lane] / 1.9 / 100;
      EXPECT_EQ(marketsim::WholeLots(weights.data(), volumes.data(), 5, 3.7e6, 1.9, 100, true),
                marketsim::NearHalf(x, marketsim::RoundHalfAway(x), marketsim::kQuickPathMargin));
    }
  }
  // Volumes: weights that put a minute's lots on a half's edges, lots of 1, 100 and 500 shares.
  for (size_t n : {size_t{0}, size_t{5}, size_t{240}, size_t{1203}}) {
    for (double lot : {1.0, 100.0, 500.0}) {
      for (bool check : {false, true}) {
        SCOPED_TRACE(testing::Message() << "n " << n << " lot " << lot << " check " << check);
        const std::vector<double> lots = RoundingEdges(n);
        const double dayVolume = 3.7e6, weightSum = 1.9;
        std::vector<double> weights(n), out(n), expected(n);
        bool expectedDoubt = false;
        for (size_t i = 0; i < n; ++i) {
          weights[i] = lots[i] * lot * weightSum / dayVolume;
          const double x = dayVolume * weights[i] / weightSum / lot;
          const double whole = marketsim::RoundHalfAway(x);
          expectedDoubt |= check && marketsim::NearHalf(x, whole, marketsim::kQuickPathMargin);
          expected[i] = std::max(lot, whole * lot);
        }
        EXPECT_EQ(marketsim::WholeLots(weights.data(), out.data(), n, dayVolume, weightSum, lot, check), expectedDoubt);
        for (size_t i = 0; i < n; ++i) ASSERT_EQ(BitsOf(out[i]), BitsOf(expected[i])) << i << " " << lots[i];
      }
    }
  }
}

}  // namespace

/*
 * Computes one technical indicator at one bar from series of closes, highs and lows.
 * IndicatorValue checks the input, then maps a bit number to a helper and its length; the helpers
 * rely on that check and test no bounds of the series themselves. Nothing is kept between calls:
 * the smoothed indicators run again from the first bar each time, so their values depend on where
 * the history starts.
 */
#include "tools/marketsim/SimIndicators.h"

#include <algorithm>
#include <cmath>

namespace marketsim {

namespace {

double MovingAverage(const std::vector<double>& v, size_t last, int n)
{
  // Early bars average what there is: with last 2 and n 5 the window is bars 0 to 2 and the
  // divisor 3. The test also keeps the unsigned subtraction from wrapping.
  const size_t first = last + 1 >= (size_t)n ? last + 1 - (size_t)n : 0;
  double sum = 0;
  for (size_t i = first; i <= last; ++i) sum += v[i];
  return sum / (double)(last - first + 1);
}

// y = (weight * x + (n - weight) * y') / n, from y = x at the first bar.
double Smoothed(const std::vector<double>& v, size_t last, int n, int weight)
{
  double y = v[0];
  for (size_t i = 1; i <= last; ++i) y = (weight * v[i] + (n - weight) * y) / n;
  return y;
}

std::vector<double> SmoothedSeries(const std::vector<double>& v, size_t last, int n, int weight)
{
  std::vector<double> out(last + 1);
  out[0] = v[0];
  for (size_t i = 1; i <= last; ++i) out[i] = (weight * v[i] + (n - weight) * out[i - 1]) / n;
  return out;
}

// Length n + 1 with weight 2 gives the newest value the usual exponential share of 2 / (n + 1).
double Exponential(const std::vector<double>& v, size_t last, int n) { return Smoothed(v, last, n + 1, 2); }

double Weighted(const std::vector<double>& v, size_t last, int n)
{
  const size_t first = last + 1 >= (size_t)n ? last + 1 - (size_t)n : 0;
  double sum = 0, weights = 0;
  for (size_t i = first; i <= last; ++i) {
    // The oldest bar in the window weighs 1 and the newest most: three bars give (a + 2b + 3c) /
    // 6.
    const double w = (double)(i - first + 1);
    sum += w * v[i];
    weights += w;
  }
  return sum / weights;
}

double Macd(const std::vector<double>& close, size_t last)
{
  // Lengths 13, 27 and 10 with weight 2 are exponential averages over 12, 26 and 9 bars. Whole
  // series are needed because the last average runs over the difference at every bar.
  const std::vector<double> fast = SmoothedSeries(close, last, 13, 2);
  const std::vector<double> slow = SmoothedSeries(close, last, 27, 2);
  std::vector<double> dif(last + 1);
  for (size_t i = 0; i <= last; ++i) dif[i] = fast[i] - slow[i];
  return 2 * (dif[last] - Smoothed(dif, last, 10, 2));
}

// K (which 0) or D (1) of KDJ 9, 3, 3.
double Kdj(const T_IndicatorBars& bars, size_t last, int which)
{
  std::vector<double> rsv(last + 1);
  for (size_t i = 0; i <= last; ++i) {
    const size_t first = i >= 8 ? i - 8 : 0;
    const double high = *std::max_element(bars.High.begin() + (long)first, bars.High.begin() + (long)i + 1);
    const double low = *std::min_element(bars.Low.begin() + (long)first, bars.Low.begin() + (long)i + 1);
    // A window without any range would divide by zero, so it counts as the middle, 50.
    rsv[i] = high > low ? (bars.Close[i] - low) / (high - low) * 100 : 50;
  }
  const std::vector<double> k = SmoothedSeries(rsv, last, 3, 1);
  return which == 0 ? k[last] : Smoothed(k, last, 3, 1);
}

double Rsi(const std::vector<double>& close, size_t last, int n)
{
  if (last == 0) return 50;
  std::vector<double> up(last + 1, 0), move(last + 1, 0);
  for (size_t i = 1; i <= last; ++i) {
    const double d = close[i] - close[i - 1];
    up[i] = std::max(d, 0.0);
    // Holds rises and falls alike, so u / m below is the rises' share of all movement. Closes 10,
    // 12, 11 with n 6 give u 10/6 and m 11/6, about 90.9.
    move[i] = std::fabs(d);
  }
  // The first bar has no change: the averages start from the second.
  double u = up[1], m = move[1];
  for (size_t i = 2; i <= last; ++i) {
    u = (up[i] + (n - 1) * u) / n;
    m = (move[i] + (n - 1) * m) / n;
  }
  return m > 0 ? u / m * 100 : 50;
}

double Momentum(const std::vector<double>& close, size_t last, int n)
{
  // Too short a history gives 0, the same as an unchanged price.
  return last >= (size_t)n ? close[last] - close[last - (size_t)n] : 0;
}

double Bias(const std::vector<double>& close, size_t last, int n)
{
  const double ma = MovingAverage(close, last, n);
  // The distance from the average in percent: close 11 over an average of 10 gives 10.
  return ma != 0 ? (close[last] - ma) / ma * 100 : 0;
}

}  // namespace

double IndicatorValue(int bit, const T_IndicatorBars& bars, size_t last)
{
  const std::vector<double>& c = bars.Close;
  // The helpers read element 0 and everything up to last, so this must come first. Highs and lows
  // must match in length even for indicators that use closes alone.
  if (c.empty() || last >= c.size() || bars.High.size() != c.size() || bars.Low.size() != c.size()) return 0;
  static constexpr int kAverageLengths[] = {5, 10, 20, 60};
  static constexpr int kLongLengths[] = {50, 100, 250};
  static constexpr int kRsiLengths[] = {6, 9, 12, 14};
  static constexpr int kBiasLengths[] = {6, 12, 24};
  if (bit >= 0 && bit <= 3) return MovingAverage(c, last, kAverageLengths[bit]);
  // Each range subtracts its first bit to index its table: bit 6 smooths over 20 bars, bit 12
  // weights over 100.
  if (bit >= 4 && bit <= 7) return Smoothed(c, last, kAverageLengths[bit - 4], 1);
  if (bit >= 8 && bit <= 10) return Exponential(c, last, kLongLengths[bit - 8]);
  if (bit >= 11 && bit <= 13) return Weighted(c, last, kLongLengths[bit - 11]);
  if (bit == 14) return Macd(c, last);
  if (bit == 15 || bit == 16) return Kdj(bars, last, bit - 15);
  if (bit >= 17 && bit <= 20) return Rsi(c, last, kRsiLengths[bit - 17]);
  if (bit == 21) return Momentum(c, last, 6);
  if (bit == 22) return Momentum(c, last, 12);
  if (bit >= 23 && bit <= 25) return Bias(c, last, kBiasLengths[bit - 23]);
  // An unknown bit gives 0, which a caller cannot tell from a computed 0.
  return 0;
}

}  // namespace marketsim

#pragma once
// The indicator items of the indicator answer (plug-in wire 4000), computed from a merchandise's day bars:
// bit 0 MA5, 1 MA10, 2 MA20, 3 MA60, 4 SMA5, 5 SMA10, 6 SMA20, 7 SMA60, 8 EMA50, 9 EMA100, 10 EMA250,
// 11 WMA50, 12 WMA100, 13 WMA250, 14 MACD (12, 26, 9; twice DIF less DEA), 15 K9 and 16 D3 (KDJ 9, 3, 3),
// 17 RSI6, 18 RSI9, 19 RSI12, 20 RSI14, 21 MTM6, 22 MTM12, 23 BIAS6, 24 BIAS12, 25 BIAS24. Other bits have no
// item (their values are 0).
//
// Moving averages over fewer bars than their length take the bars there are; the recursive ones (SMA, EMA,
// MACD, K, D, RSI) start from the first bar. MTM of a series shorter than its length is 0.

#include <cstddef>
#include <vector>

namespace marketsim {

// Day bars oldest first; the last one may be today's, from the live quote.
struct T_IndicatorBars
{
  std::vector<double> Close, High, Low;
};

constexpr int kIndicatorItems = 26;

// The item of a bit at the bar of index last (values of later bars are not read). 0 for a bit without an
// item or no bars.
double IndicatorValue(int bit, const T_IndicatorBars& bars, size_t last);

}  // namespace marketsim

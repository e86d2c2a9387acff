#pragma once
// Number helpers of the formula engine, independent of the process locale (Qt sets one).
//
// Stateless; any thread.

#include <cmath>
#include <climits>
#include <string_view>

namespace formula {

// The number at the start of a text, read in the C locale as the C library's atof reads it: leading
// white space, an optional sign, then the longest prefix that is a decimal number ("1.2.3" reads 1.2);
// 0 when there is none (a lone "." reads 0).
double ReadLeadingNumber(std::wstring_view text);

// Truncation toward zero into a 32-bit integer. Values beyond the range saturate and "not a number"
// gives 0, where a plain conversion would be undefined.
inline int TruncToInt(double v)
{
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return (int)v;
}

}  // namespace formula

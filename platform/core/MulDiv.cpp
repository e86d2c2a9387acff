/*
 * Rounds by adding half the divisor to the magnitude, then restores the sign.
 */
#include "platform/core/MulDiv.h"

#include <cstdlib>

int MulDiv(int number, int numerator, int denominator)
{
  if (denominator == 0) return -1;
  const long long product = (long long)number * numerator;
  const long long d = std::llabs((long long)denominator);
  // -7 * 1 / 2: (7 + 1) / 2 = 4, returned as -4.
  const long long magnitude = (std::llabs(product) + d / 2) / d;
  return (int)(((product < 0) != (denominator < 0)) ? -magnitude : magnitude);
}

/*
 * Derives a made-up last price and name from the security code alone, ignoring the exchange type.
 */
#include "tools/marketsim/TradePriceSource.h"

#include <cmath>

bool CFixedTradePrices::GetLastPrice(const std::string&, const std::string& code, double& price)
{
  long long number = 0;
  bool digits = false;
  for (char c : code)
  {
    if (c < '0' || c > '9')
      continue;
    digits = true;
    // The running remainder keeps a long code from overflowing the integer.
    number = (number * 10 + (c - '0')) % 1000000007LL;
  }
  if (!digits)
    return false;
  price = std::round((5.0 + (double)(number % 500) * 0.1) * 100.0) / 100.0;
  return true;
}

std::string CFixedTradePrices::GetName(const std::string&, const std::string& code)
{
  return "模拟" + code;
}

#pragma once
// CTradePriceSource: where the trading gateway gets the prices it matches orders against, and the names
// it shows for the securities. The synthetic market plugs in here; until it does, CFixedTradePrices gives
// every code a fixed price derived from the code alone, so the same order always meets the same price.
//
// Called on the simulator's io thread only; an implementation fed from elsewhere guards itself.

#include <cstdint>
#include <string>

class CTradePriceSource
{
public:
  virtual ~CTradePriceSource() = default;
  // The last price of a security (exchange type as the gateway knows it, code without a market suffix);
  // false when it has none.
  virtual bool GetLastPrice(const std::string& exchangeType, const std::string& code, double& price) = 0;
  // The security's name (UTF-8); empty when unknown.
  virtual std::string GetName(const std::string& exchangeType, const std::string& code) = 0;
  // Shares per board lot; 0 when unknown (any quantity is taken).
  virtual int GetLotSize(const std::string& exchangeType, const std::string& code)
  {
    (void)exchangeType;
    (void)code;
    return 0;
  }
  // The exchange's clock in market seconds (Beijing and Hong Kong time read as UTC, CMarketClock), which
  // stamps the orders and deals; false when the source keeps no market clock (the machine's clock then).
  virtual bool GetMarketTime(int64_t& seconds)
  {
    (void)seconds;
    return false;
  }
};

class CFixedTradePrices : public CTradePriceSource
{
public:
  // 5.00 + (the code's digits as a number mod 500) * 0.10: "00700" gives 25.00, "00005" 5.50. A code
  // without digits has no price.
  bool GetLastPrice(const std::string& exchangeType, const std::string& code, double& price) override;
  std::string GetName(const std::string& exchangeType, const std::string& code) override;
};

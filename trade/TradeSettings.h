#pragma once
// T_TradeSettings: the trading window's own settings, read from "config/trade.xml" in the data folder
// each time a trading login starts:
//
//   <Trade TradeKey="16 hex digits" />
//
// TradeKey  the key the trading gateway scrambles its packets with; it must equal the gateway's (the local
//           trading server draws one at its first start and keeps it in its "trade.json"; the start-up
//           script copies it here). It is a secret: never logged or shown. There is no built-in value:
//           without a usable key no trading login starts.
//
// Any thread (a file read); no state.

#include <string>
#include <string_view>

struct T_TradeSettings
{
  static constexpr const char* kDefaultPath = "config/trade.xml";

  std::string TradeKey;  // 16 hex digits, or empty when the file has no usable key

  static T_TradeSettings Load(const std::string& path = kDefaultPath);
  // Writes the file (creating its folder); false when it cannot be written. The file is readable by its
  // owner only.
  static bool Save(const T_TradeSettings& settings, const std::string& path = kDefaultPath);
  static bool IsValidKey(std::string_view hex);
};

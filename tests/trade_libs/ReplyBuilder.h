#pragma once
// Test helper: builds reply packets the way a gateway writes them (a table behind a scrambled header), for
// the reader's tests without a network.

#include <string>
#include <utility>
#include <vector>

#include "libs/ordrixapi/detail/TradePacket.h"
#include "libs/ordrixapi/detail/TradeRequestTable.h"

inline ordrix::TradeKey TestTradeKey()
{
  ordrix::TradeKey key{};
  ordrix::ParseTradeKey("5a3c96e1278b4df0", &key);
  return key;
}

inline std::string TestTradeKeyText()
{
  return "5a3c96e1278b4df0";
}

// A table body: column names, then the values row after row.
inline std::string TableBody(const std::vector<std::string>& names, const std::vector<std::string>& values)
{
  ordrix::CTradeRequestTable table;
  for (const std::string& n : names)
    table.AddField(n);
  for (const std::string& v : values)
    table.AddValue(v);
  const char* bytes = nullptr;
  int length = 0;
  if (!table.Finish(&bytes, &length))
    return std::string();
  return std::string(bytes, (size_t)length);
}

inline std::string Packet(int function, int sequence, const std::string& body, bool scramble = true,
                          ordrix::T_TradePacketHeader header = ordrix::T_TradePacketHeader())
{
  header.function = (uint16_t)function;
  header.sequence = (uint32_t)sequence;
  ordrix::CGrowBuffer out;
  if (!ordrix::BuildTradePacket(header, body.data(), (int)body.size(), TestTradeKey(), scramble, out))
    return std::string();
  return std::string(out.Data(), (size_t)out.Length());
}

#pragma once
// The trade packet: everything between the trading API and the trading gateway. A 32-byte header in network
// byte order, then a body (a table, CTradeRequestTable) that is scrambled with the 8-byte trade key.
//
//   offset size field
//        0    2 magic 0x2324
//        2    2 function number (request and reply share it)
//        4    4 body length
//        8    4 body length again (not read)
//       12    4 sequence number (1..9999999), echoed by the reply
//       16    1 flags: bit 0 set = the body is scrambled
//       17    1 marker 17 (0)
//       18    1 marker 18 (0, not read)
//       19    1 marker 19 (1): when 1, flags above 3 or marker 17 above 2 make the stream unusable
//       20    4 thread_id of the session's login reply, 0 before it
//       24    4 session_no of the session's login reply, 0 before it
//       28    4 trailer (1)
//
// Scrambling (request direction): XOR byte i with key[i mod 8], then swap the nibbles of every byte;
// unscrambling undoes it in the reverse order. Both directions use the same pair of functions, so the
// gateway unscrambles requests and scrambles replies with them as well.
//
// The key is a setting shared by the library and the gateway (16 hexadecimal digits); it is never built
// into the program, logged or shown.

#include <array>
#include <cstdint>
#include <string_view>

#include "libs/ordrixapi/detail/GrowBuffer.h"

namespace ordrix {

constexpr int kTradeHeaderSize = 32;
constexpr uint16_t kTradeMagic = 0x2324;
// The largest body a peer may announce: a reader closes the stream on anything larger, so a broken or
// hostile peer cannot make it hold more.
constexpr uint32_t kMaxTradeBody = 8u * 1024u * 1024u;

enum TradeFunction : int
{
  kFunctionHeartbeat = 200,
  kFunctionLogin = 201,
  kFunctionChangePassword = 202,
  kFunctionLogout = 203,
  kFunctionEntrust = 301,
  kFunctionCancelEntrust = 302,
  kFunctionQueryFund = 401,
  kFunctionQueryFundInfo = 402,
  kFunctionOrderPasswordFlag = 409,
  kFunctionQueryEntrusts = 501,
  kFunctionQueryDeals = 502,
  kFunctionQueryPositions = 504,
  kFunctionQueryHistoryDeals = 602,
};

struct T_TradePacketHeader
{
  uint16_t magic = kTradeMagic;
  uint16_t function = 0;
  uint32_t bodyLength = 0;
  uint32_t bodyLengthAgain = 0;
  uint32_t sequence = 0;
  uint8_t flags = 1;
  uint8_t marker17 = 0;
  uint8_t marker18 = 0;
  uint8_t marker19 = 1;
  uint32_t threadId = 0;
  uint32_t sessionNo = 0;
  uint32_t trailer = 1;
};

typedef std::array<unsigned char, 8> TradeKey;

void EncodeTradeHeader(const T_TradePacketHeader& header, unsigned char out[kTradeHeaderSize]);
// Reads the 32 header bytes; false when fewer are given.
bool DecodeTradeHeader(const unsigned char* bytes, int length, T_TradePacketHeader* header);
// The magic and marker checks of a reader.
bool TradeHeaderUsable(const T_TradePacketHeader& header);

// 16 hexadecimal digits of either case; false (and the key untouched) for anything else.
bool ParseTradeKey(std::string_view hex, TradeKey* key);
void ScrambleBody(char* bytes, int count, const TradeKey& key);
void UnscrambleBody(char* bytes, int count, const TradeKey& key);

// Appends a whole packet (header and, when scramble is set, the scrambled body) to out. False, with out
// unchanged in length, when the body is empty or the buffer cannot grow.
bool BuildTradePacket(T_TradePacketHeader header, const char* body, int length, const TradeKey& key, bool scramble,
                      CGrowBuffer& out);

}  // namespace ordrix

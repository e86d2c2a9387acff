#pragma once
// The quote server's side of the market packet: reading request packets and writing answer and push
// packets, and the encoders of the records that answers share. Written from the packet layouts; only the
// constants (wire types, header offsets) are shared with the client (libs/linkhub/WireTypes.h).
//
// Header (28 bytes, little-endian)
//   0 u16 mark 0x40      2 u8 compression (0 plain, 1 zlib)   3 u8 version 1
//   4 u32 total - 12     8 u32 uncompressed total - 12         12 u16 wire type
//   14 u32 serial        18 u32 reply tag                      22 u8 direction (0 request, 1 answer, 2 push)
//   23 u8 code page of the body's texts (0 UTF-8, 1 GBK)      24 u32 reserved
//
// Functions only; any thread.

#include "tools/marketsim/SyntheticMarket.h"

#include "platform/core/ByteIO.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace marketsim {

struct T_QuoteRequest
{
  uint16_t WireType = 0;
  uint32_t Serial = 0;
  uint8_t Compression = 0;  // 15: the client takes compressed answers
  uint8_t CodePage = 1;
  std::string_view Body;
};

// Frame check of received request bytes: -1 when they cannot start a packet (bad mark, length out of
// bounds), 0 when more bytes are needed, else the length of the whole first packet.
long QuoteRequestLength(std::string_view bytes);
// Splits one whole packet (as cut by QuoteRequestLength) into header fields and body.
bool ParseQuoteRequest(std::string_view packet, T_QuoteRequest& request);

struct T_QuotePacketOptions
{
  uint8_t Direction = 1;
  uint8_t CodePage = 1;
  uint32_t ReplyTag = 0;
  // Deflate bodies of at least this many bytes (0: never). A body that deflates to less than 1/100 of
  // its size is sent plain (the client refuses such ratios).
  size_t CompressFrom = 0;
};

// A whole answer or push packet around a body.
std::string MakeQuotePacket(uint16_t wireType, uint32_t serial, std::string_view body,
                            const T_QuotePacketOptions& options);

// A text in the code page of the packet (0 UTF-8, 1 GBK) from UTF-8, cut at a character boundary so
// that it fits width bytes (a text that fills the field has no terminating zero).
std::string PackText(std::string_view utf8, int codePage, size_t width);
// Writes a fixed-width text field.
void WriteText(platform::ByteWriter& out, std::string_view utf8, int codePage, size_t width);
// A request's fixed text field (the client writes GBK or UTF-8 by its flag) as UTF-8.
std::string ReadText(platform::ByteReader& in, int codePage, size_t width);
// A whole text in the packet's code page (variable-length fields).
std::string EncodeText(std::string_view utf8, int codePage);

// Merchandise key entry, 18 bytes: +0 u16 market id, +2 text 16 code.
void WriteMerchKey(platform::ByteWriter& out, int marketId, std::string_view code, int codePage);

// K-line record, 40 bytes (wire order differs from the model's member order):
//   0 u32 time  4 f32 open  8 f32 high  12 f32 low  16 f32 close  20 f32 volume  24 f32 amount
//   28 f32 open interest  32 f32 average price  36 i16 extra 1  38 i16 extra 2
void WriteKLine(platform::ByteWriter& out, const T_SimBar& bar);

// Tick record, 24 bytes:
//   0 u32 seconds  4 u16 (milliseconds << 6 | sequence)  6 u8 flag (trade type)  7 f32 price  11 f32 volume
//   15 f32 amount  19 f32 open interest  23 u8 trade kind
void WriteTick(platform::ByteWriter& out, const T_SimTick& tick, int sequence = 0);

// Price record: 46-byte fixed part, then the values the four presence words select.
//   0 u16 record length  2 u16 offset of the values (46)  4 u32 time  8 u16 milliseconds  10 u16 market
//   12 16 bytes code  28 u16 update flag (pushes: 0 changed values only, else complete)  30 4 x u32 words
// fields: which values to send (a bit set of E_PriceField); pushes send the changed ones.
enum E_PriceField : uint64_t
{
  EPF_Status = 1ull << 0,
  EPF_New = 1ull << 1,
  EPF_Open = 1ull << 2,
  EPF_High = 1ull << 3,
  EPF_Low = 1ull << 4,
  EPF_Avg = 1ull << 5,
  EPF_Settle = 1ull << 6,
  EPF_PrevClose = 1ull << 7,
  EPF_PrevSettle = 1ull << 8,
  EPF_VolCur = 1ull << 9,
  EPF_VolTotal = 1ull << 10,
  EPF_Amount = 1ull << 11,
  EPF_HoldPrev = 1ull << 12,
  EPF_HoldCur = 1ull << 13,
  EPF_Hold = 1ull << 14,
  EPF_VolRate = 1ull << 15,
  EPF_BuyVol = 1ull << 16,
  EPF_SellVol = 1ull << 17,
  EPF_PreDone = 1ull << 18,  // the five latest trade prices
  EPF_PE = 1ull << 23,
  EPF_Turnover = 1ull << 24,
  EPF_CapitalFlow = 1ull << 25,
  EPF_Speed = 1ull << 26,
  EPF_SellAmount = 1ull << 27,
  EPF_Quarter = 1ull << 28,  // the quarter of the latest earnings report (mainland stocks)
  EPF_Auction = 1ull << 30,  // the opening auction's price and volume (bits 30 and 31), when there is one
  EPF_Book = 1ull << 32,     // buy and sell price and the order-book levels
  EPF_GrossOI = 1ull << 33,  // the contract's open interest again as 未平仓 (futures and options)
  EPF_All = ~0ull,
};
void WritePriceRecord(platform::ByteWriter& out, int marketId, std::string_view code, const T_SimQuote& quote,
                      uint64_t fields, bool complete, int codePage);
// The fields whose values differ between two quotes of the same merchandise.
uint64_t ChangedPriceFields(const T_SimQuote& before, const T_SimQuote& now);

}  // namespace marketsim

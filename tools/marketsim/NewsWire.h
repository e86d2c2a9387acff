#pragma once
// The news server's side of the news packet, written from its layout (constants shared with the client
// in libs/feedhub/NewsWireTypes.h):
//
//   0 u8 mark '*'  1 u8 version  2 u32 body length  6 u32 decoded length (after unscrambling and
//   inflation; a plain body carries its own length)  10 u16 wire type  12 u32 serial  16 u8 flags (low 4
//   bits 0 plain, 1 zlib; high 4 bits 1 scrambled)  17 u8 0  18 u32 0
//
// The body is a text table in UTF-16LE (T_NewsTable). Answers are compressed first (when the client
// asked and the body is large enough), then scrambled: each byte XOR the key byte (i mod 8), then its two
// halves swapped.
//
// Functions only; any thread.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace marketsim {

typedef std::array<uint8_t, 8> NewsKey;

// The news text table: head fields (name, value) and a table of columns and rows. Texts are UTF-8 here.
struct T_NewsTable
{
  std::vector<std::pair<std::string, std::string>> Head;
  std::vector<std::string> Columns;
  std::vector<std::vector<std::string>> Rows;

  // The body bytes: UTF-16LE fields each ended by U+0001, then two U+0000 units.
  std::string Encode() const;
  // Reads a request body; false when it is not a well-formed table.
  bool Decode(std::string_view body);
  // A head value by name ("" when absent), and whether it exists.
  std::string Value(const std::string& name) const;
  bool Has(const std::string& name) const;
};

struct T_NewsRequest
{
  uint16_t WireType = 0;
  uint32_t Serial = 0;
  uint8_t Flags = 0;
  std::string_view Body;
};

// -1 bad mark or length, 0 more bytes needed, else the whole packet's length.
long NewsRequestLength(std::string_view bytes);
bool ParseNewsRequest(std::string_view packet, T_NewsRequest& request);

struct T_NewsPacketOptions
{
  bool Scramble = true;
  size_t CompressFrom = 0;  // 0: never compress
  NewsKey Key{};
};
std::string MakeNewsPacket(uint16_t wireType, uint32_t serial, std::string_view body, const T_NewsPacketOptions& options);

bool ParseNewsKey(std::string_view hex, NewsKey& key);
std::string NewsKeyText(const NewsKey& key);

}  // namespace marketsim

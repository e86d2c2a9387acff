#include "libs/ordrixapi/detail/TradePacket.h"

#include <cstring>

#include "libs/weftio/zeplib/ZeplibUtil.h"

namespace ordrix {

namespace {

void PutU16(unsigned char* p, uint16_t v)
{
  p[0] = (unsigned char)(v >> 8);
  p[1] = (unsigned char)v;
}

void PutU32(unsigned char* p, uint32_t v)
{
  p[0] = (unsigned char)(v >> 24);
  p[1] = (unsigned char)(v >> 16);
  p[2] = (unsigned char)(v >> 8);
  p[3] = (unsigned char)v;
}

uint16_t GetU16(const unsigned char* p)
{
  return (uint16_t)((p[0] << 8) | p[1]);
}

uint32_t GetU32(const unsigned char* p)
{
  return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | (uint32_t)p[3];
}

unsigned char SwapNibbles(unsigned char b)
{
  return (unsigned char)((b << 4) | (b >> 4));
}

}  // namespace

void EncodeTradeHeader(const T_TradePacketHeader& header, unsigned char out[kTradeHeaderSize])
{
  PutU16(out + 0, header.magic);
  PutU16(out + 2, header.function);
  PutU32(out + 4, header.bodyLength);
  PutU32(out + 8, header.bodyLengthAgain);
  PutU32(out + 12, header.sequence);
  out[16] = header.flags;
  out[17] = header.marker17;
  out[18] = header.marker18;
  out[19] = header.marker19;
  PutU32(out + 20, header.threadId);
  PutU32(out + 24, header.sessionNo);
  PutU32(out + 28, header.trailer);
}

bool DecodeTradeHeader(const unsigned char* bytes, int length, T_TradePacketHeader* header)
{
  if (!bytes || length < kTradeHeaderSize || !header)
    return false;
  header->magic = GetU16(bytes + 0);
  header->function = GetU16(bytes + 2);
  header->bodyLength = GetU32(bytes + 4);
  header->bodyLengthAgain = GetU32(bytes + 8);
  header->sequence = GetU32(bytes + 12);
  header->flags = bytes[16];
  header->marker17 = bytes[17];
  header->marker18 = bytes[18];
  header->marker19 = bytes[19];
  header->threadId = GetU32(bytes + 20);
  header->sessionNo = GetU32(bytes + 24);
  header->trailer = GetU32(bytes + 28);
  return true;
}

bool TradeHeaderUsable(const T_TradePacketHeader& header)
{
  if (header.magic != kTradeMagic)
    return false;
  if (header.marker19 == 1 && (header.flags > 3 || header.marker17 > 2))
    return false;
  return true;
}

bool ParseTradeKey(std::string_view hex, TradeKey* key)
{
  if (!key || hex.size() != 16)
    return false;
  // Only real digits: the decoder's tolerance of other characters would turn a typo into a zero byte.
  for (char c : hex)
  {
    const bool digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!digit)
      return false;
  }
  char bytes[8];
  if (!BackToHex(bytes, (int)sizeof(bytes), hex.data(), (int)hex.size()))
    return false;
  std::memcpy(key->data(), bytes, 8);
  return true;
}

void ScrambleBody(char* bytes, int count, const TradeKey& key)
{
  for (int i = 0; i < count; ++i)
    bytes[i] = (char)SwapNibbles((unsigned char)(bytes[i] ^ (char)key[(size_t)(i % 8)]));
}

void UnscrambleBody(char* bytes, int count, const TradeKey& key)
{
  for (int i = 0; i < count; ++i)
    bytes[i] = (char)(SwapNibbles((unsigned char)bytes[i]) ^ key[(size_t)(i % 8)]);
}

bool BuildTradePacket(T_TradePacketHeader header, const char* body, int length, const TradeKey& key, bool scramble,
                      CGrowBuffer& out)
{
  if (!body || length <= 0)
    return false;
  header.bodyLength = (uint32_t)length;
  header.bodyLengthAgain = (uint32_t)length;
  header.flags = scramble ? (uint8_t)(header.flags | 1) : (uint8_t)(header.flags & ~1);
  unsigned char head[kTradeHeaderSize];
  EncodeTradeHeader(header, head);
  const int start = out.Length();
  if (!out.Append(head, kTradeHeaderSize) || !out.Append(body, length))
    return false;
  if (scramble)
    ScrambleBody(out.Data() + start + kTradeHeaderSize, length, key);
  return true;
}

}  // namespace ordrix

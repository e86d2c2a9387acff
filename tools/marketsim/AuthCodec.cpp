#include "tools/marketsim/AuthCodec.h"

#include <zlib.h>

namespace marketsim {

namespace {

uint32_t Get32(const uint8_t* p)
{
  return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}

void Put32(std::string& out, uint32_t v)
{
  for (int shift = 24; shift >= 0; shift -= 8)
    out += (char)(v >> shift);
}

}  // namespace

bool ReadAuthHeader(std::string_view bytes, AuthHeader& h)
{
  if (bytes.size() < AUTH_HEADER_BYTES)
    return false;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  h.BodyLength = Get32(p + 2);
  h.RawLength = Get32(p + 6);
  h.Type = (uint16_t)((p[10] << 8) | p[11]);
  h.Flags = p[16];
  return true;
}

bool OpenAuthBody(const AuthHeader& h, std::string_view body, const AuthKey& key, std::string& text)
{
  text.assign(body);
  if ((h.Flags >> 4) == 1)
  {
    for (size_t i = 0; i < text.size(); ++i)
    {
      const uint8_t b = (uint8_t)text[i];
      text[i] = (char)((uint8_t)((b << 4) | (b >> 4)) ^ key[i % 8]);
    }
  }
  if ((h.Flags & 0x0F) == 1 && h.RawLength > 0)
  {
    std::string raw(h.RawLength, '\0');
    uLongf size = h.RawLength;
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                   (uLong)text.size()) != Z_OK)
      return false;
    raw.resize(size);
    text.swap(raw);
  }
  return true;
}

std::string MakeAuthReply(uint16_t type, std::string_view text, const AuthKey& key, bool compress)
{
  std::string body(text);
  uint32_t rawLength = 0;
  if (compress && !text.empty())
  {
    uLongf size = compressBound((uLong)text.size());
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  (uLong)text.size(), Z_BEST_SPEED) == Z_OK)
    {
      packed.resize(size);
      body.swap(packed);
      rawLength = (uint32_t)text.size();
    }
  }
  for (size_t i = 0; i < body.size(); ++i)
  {
    const uint8_t b = (uint8_t)((uint8_t)body[i] ^ key[i % 8]);
    body[i] = (char)(uint8_t)((b << 4) | (b >> 4));
  }
  std::string packet;
  packet += (char)0x23;
  packet += (char)3;
  Put32(packet, (uint32_t)body.size());
  Put32(packet, rawLength);
  packet += (char)(type >> 8);
  packet += (char)type;
  Put32(packet, 1);
  packet += (char)(rawLength > 0 ? 0x11 : 0x10);
  packet += (char)0;
  Put32(packet, 0);
  packet += body;
  return packet;
}

bool ParseAuthKey(std::string_view hex, AuthKey& key)
{
  if (hex.size() != 16)
    return false;
  AuthKey parsed{};
  for (size_t i = 0; i < 16; ++i)
  {
    const char c = hex[i];
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else
      return false;
    parsed[i / 2] = (uint8_t)(parsed[i / 2] * 16 + v);
  }
  key = parsed;
  return true;
}

std::string AuthKeyText(const AuthKey& key)
{
  static const char kHex[] = "0123456789ABCDEF";
  std::string s;
  for (uint8_t b : key)
  {
    s += kHex[b >> 4];
    s += kHex[b & 15];
  }
  return s;
}

}  // namespace marketsim

#pragma once
// Test-side builder of market packets, written from the wire layouts (not from the decoders): a little-
// endian byte writer, the 28-byte header, optional zlib compression, and a holder that runs
// UnPackOnePack and frees the decoded messages.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

#include "libs/linkhub/PackFrame.h"

namespace linktest {

class Bytes
{
public:
  Bytes& u8(uint32_t v) { b.push_back((uint8_t)v); return *this; }
  Bytes& u16(uint32_t v) { return u8(v).u8(v >> 8); }
  Bytes& u32(uint32_t v) { return u16(v).u16(v >> 16); }
  Bytes& i16(int v) { return u16((uint16_t)v); }
  Bytes& i32(int64_t v) { return u32((uint32_t)v); }
  Bytes& f32(float v)
  {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return u32(u);
  }
  Bytes& f64(double v)
  {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    return u32((uint32_t)u).u32((uint32_t)(u >> 32));
  }
  Bytes& zeros(size_t n) { b.insert(b.end(), n, 0); return *this; }
  // A fixed-width text field from raw bytes (already in the packet's code page), zero-padded or cut.
  Bytes& text(const std::string& bytes, size_t width)
  {
    for (size_t i = 0; i < width; ++i) b.push_back(i < bytes.size() ? (uint8_t)bytes[i] : 0);
    return *this;
  }
  Bytes& raw(const std::string& bytes) { b.insert(b.end(), bytes.begin(), bytes.end()); return *this; }
  Bytes& raw(const std::vector<uint8_t>& bytes) { b.insert(b.end(), bytes.begin(), bytes.end()); return *this; }
  Bytes& raw(const Bytes& other) { return raw(other.b); }
  // A merchandise key entry: u16 market id, 16-byte code.
  Bytes& key(int market, const std::string& code) { return u16(market).text(code, 16); }

  size_t size() const { return b.size(); }
  std::vector<uint8_t> b;
};

struct Header
{
  uint16_t wire = 0;
  uint8_t direction = 1;
  uint32_t serial = 77;
  uint32_t replyTag = 0;
  uint8_t codePage = 1;
  uint8_t compression = 0;
  uint16_t mark = 0x40;
};

// A packet with the given body; uiLen from the body, uiOrgLen 0.
inline std::vector<uint8_t> Packet(const Header& h, const Bytes& body)
{
  Bytes p;
  p.u16(h.mark).u8(h.compression).u8(1).u32((uint32_t)(body.size() + 16)).u32(0).u16(h.wire).u32(h.serial);
  p.u32(h.replyTag).u8(h.direction).u8(h.codePage).u32(0);
  p.raw(body);
  return p.b;
}

inline std::vector<uint8_t> Answer(uint16_t wire, const Bytes& body, uint32_t serial = 77)
{
  Header h;
  h.wire = wire;
  h.serial = serial;
  return Packet(h, body);
}

inline std::vector<uint8_t> Push(uint16_t wire, const Bytes& body, uint32_t serial = 77)
{
  Header h;
  h.wire = wire;
  h.direction = 2;
  h.serial = serial;
  return Packet(h, body);
}

// The body compressed with zlib (compression byte 1); uiOrgLen announces orgBody (default: the real
// uncompressed length + 16).
inline std::vector<uint8_t> Compressed(Header h, const Bytes& body, long announcedOrgLen = -1)
{
  uLongf size = compressBound(body.size());
  std::vector<uint8_t> packed(size);
  compress(packed.data(), &size, body.b.data(), body.size());
  packed.resize(size);
  Bytes z;
  z.raw(packed);
  h.compression = 1;
  std::vector<uint8_t> p = Packet(h, z);
  const uint32_t org = announcedOrgLen >= 0 ? (uint32_t)announcedOrgLen : (uint32_t)(body.size() + 16);
  for (int i = 0; i < 4; ++i) p[8 + i] = (uint8_t)(org >> (8 * i));
  return p;
}

// Runs UnPackOnePack and owns what it decoded.
struct Decoded
{
  long rc = 0;
  CUnPackItemArray items;

  explicit Decoded(const std::vector<uint8_t>& packet) : Decoded(packet.data(), (long)packet.size()) {}
  Decoded(const uint8_t* data, long length) { rc = UnPackOnePack(data, length, items); }
  ~Decoded()
  {
    for (T_UnPackItem& item : items) delete item.pMsg;
  }
  Decoded(const Decoded&) = delete;
  Decoded& operator=(const Decoded&) = delete;

  INT_PTR Count() const { return items.GetSize(); }
  template <class T>
  T* As(INT_PTR i = 0)
  {
    return i < items.GetSize() ? dynamic_cast<T*>(items[i].pMsg) : nullptr;
  }
  long Serial(INT_PTR i = 0) { return items[i].iSerialNo; }
};

}  // namespace linktest

// Decoding of the most frequent packets: price pushes (wire 251) and tick pushes (wire 250), plain and
// zlib-compressed, in records per second, next to zlib's own inflation of the same compressed bytes (the
// floor under any decoder of a compressed packet) and a plain copy of the plain bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

#include "libs/linkhub/PackFrame.h"

namespace {

// The body builders and the item rates share this count; records per second come out wrong if they
// part.
constexpr int kRecords = 100;

// Appends fields lowest byte first, whatever the host's byte order. Each call returns the writer,
// so a record reads as one chain in wire order.
struct Writer
{
  std::vector<uint8_t> b;
  // The cast keeps the low eight bits, so u16 and u32 can pass shifted values unmasked:
  // u16(0x1234) appends 34, then 12.
  Writer& u8(uint32_t v) { b.push_back((uint8_t)v); return *this; }
  Writer& u16(uint32_t v) { return u8(v).u8(v >> 8); }
  Writer& u32(uint32_t v) { return u16(v).u16(v >> 16); }
  Writer& f32(float v)
  {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return u32(u);
  }
  Writer& text(const std::string& s, size_t width)
  {
    // A longer string is cut and a shorter one padded: "600000" at width 16 gives six digits and
    // ten zero bytes.
    for (size_t i = 0; i < width; ++i) u8(i < s.size() ? (uint8_t)s[i] : 0);
    return *this;
  }
};

// A typical changed-values price record: latest price, current and total volume, amount, five bid and
// five ask levels (price and volume).
std::vector<uint8_t> PriceBody()
{
  Writer w;
  // The masks set 4, 10 and 10 bits, 24 in all, one for each float written below. A changed mask
  // needs the float count and the record length changed with it.
  const uint32_t w1 = (1u << 1) | (1u << 9) | (1u << 10) | (1u << 11);
  const uint32_t w2 = (0x1Fu << 4) | (0x1Fu << 16);
  const uint32_t w3 = (0x1Fu << 8) | (0x1Fu << 20);
  for (int i = 0; i < kRecords; ++i) {
    // The 46 bytes run from the length field itself through the four mask words (30 + 16); 24
    // floats bring the record to 142.
    w.u16(46 + 24 * 4).u16(46).u32(1700000000 + i).u16(i % 1000).u16(1).text(std::to_string(600000 + i), 16).u16(0);
    w.u32(w1).u32(w2).u32(w3).u32(0);
    for (int v = 0; v < 24; ++v) w.f32(10.0f + i * 0.01f + v);
  }
  return w.b;
}

// Tick records: merchandise key entry and the 24-byte tick.
std::vector<uint8_t> TickBody()
{
  Writer w;
  for (int i = 0; i < kRecords; ++i) {
    w.u16(1).text(std::to_string(600000 + i), 16);
    w.u32(1700000000 + i).u16((uint32_t)((i % 1000) << 6)).u8(0).f32(10.5f).f32(100).f32(1050).f32(0).u8(1);
  }
  return w.b;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& body)
{
  uLongf size = compressBound(body.size());
  // compressBound gives the worst-case size; compress then sets size to the bytes written, and
  // resize drops the rest.
  std::vector<uint8_t> out(size);
  compress(out.data(), &size, body.data(), body.size());
  out.resize(size);
  return out;
}

std::vector<uint8_t> PushPacket(uint16_t wire, const std::vector<uint8_t>& body, bool compressed)
{
  const std::vector<uint8_t> payload = compressed ? Deflate(body) : body;
  Writer w;
  // This size leaves out the 12 bytes up to the wire number and counts the 16 header bytes from
  // there plus the payload: a plain price body of 14,200 bytes gives 14,216.
  w.u16(0x40).u8(compressed ? 1 : 0).u8(1).u32((uint32_t)payload.size() + 16);
  w.u32(compressed ? (uint32_t)body.size() + 16 : 0).u16(wire).u32(0).u32(0).u8(2).u8(1).u32(0);
  w.b.insert(w.b.end(), payload.begin(), payload.end());
  return w.b;
}

void Decode(benchmark::State& state, const std::vector<uint8_t>& packet)
{
  CUnPackItemArray items;
  for (auto _ : state) {
    const long rc = UnPackOnePack(packet.data(), (long)packet.size(), items);
    if (rc <= 0) state.SkipWithError("packet not decoded");
    // The decoded messages are freed here on each pass, so the timing includes their release.
    for (T_UnPackItem& item : items) delete item.pMsg;
    benchmark::DoNotOptimize(rc);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  // Counts packet bytes as sent, compressed or not, so compare plain with compressed runs by
  // records, not by bytes.
  state.SetBytesProcessed(state.iterations() * (int64_t)packet.size());
}

void InflateOnly(benchmark::State& state, const std::vector<uint8_t>& body)
{
  const std::vector<uint8_t> packed = Deflate(body);
  std::vector<uint8_t> out(body.size());
  for (auto _ : state) {
    // uncompress takes size as the room in out and overwrites it with the length produced, so it
    // is set anew on each pass.
    uLongf size = out.size();
    if (uncompress(out.data(), &size, packed.data(), packed.size()) != Z_OK) state.SkipWithError("inflate");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.SetBytesProcessed(state.iterations() * (int64_t)packed.size());
}

void CopyOnly(benchmark::State& state, const std::vector<uint8_t>& body)
{
  std::vector<uint8_t> out(body.size());
  for (auto _ : state) {
    std::memcpy(out.data(), body.data(), body.size());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// The packet is built before Decode is entered, which keeps building and compressing out of the
// timing.
void BM_PricePushPlain(benchmark::State& s) { Decode(s, PushPacket(251, PriceBody(), false)); }
void BM_PricePushCompressed(benchmark::State& s) { Decode(s, PushPacket(251, PriceBody(), true)); }
void BM_PricePushZlibInflateOnly(benchmark::State& s) { InflateOnly(s, PriceBody()); }
void BM_PricePushCopyOnly(benchmark::State& s) { CopyOnly(s, PriceBody()); }
void BM_TickPushPlain(benchmark::State& s) { Decode(s, PushPacket(250, TickBody(), false)); }
void BM_TickPushCompressed(benchmark::State& s) { Decode(s, PushPacket(250, TickBody(), true)); }
void BM_TickPushZlibInflateOnly(benchmark::State& s) { InflateOnly(s, TickBody()); }
void BM_TickPushCopyOnly(benchmark::State& s) { CopyOnly(s, TickBody()); }

}  // namespace

BENCHMARK(BM_PricePushPlain);
BENCHMARK(BM_PricePushCompressed);
BENCHMARK(BM_PricePushZlibInflateOnly);
BENCHMARK(BM_PricePushCopyOnly);
BENCHMARK(BM_TickPushPlain);
BENCHMARK(BM_TickPushCompressed);
BENCHMARK(BM_TickPushZlibInflateOnly);
BENCHMARK(BM_TickPushCopyOnly);

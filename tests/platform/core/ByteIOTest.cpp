#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ByteIO.h"

namespace {

using platform::ByteReader;
using platform::ByteWriter;

TEST(ByteIOTest, LittleEndianRoundTrip)
{
  ByteWriter w;
  w.U8(0xAB).U16(0x1234).U32(0xDEADBEEF).U64(0x0102030405060708ull).I8(-2).I16(-3).I32(-4).I64(-5);
  w.F32(1.5f).F64(-0.25).FixedText("600000", 8).FixedText("TOO-LONG-TEXT", 4).Bytes("\x01\x02", 2);
  const std::string& b = w.Buffer();
  ASSERT_EQ(1u + 2 + 4 + 8 + 1 + 2 + 4 + 8 + 4 + 8 + 8 + 4 + 2, b.size());
  EXPECT_EQ(std::string("\xAB\x34\x12\xEF\xBE\xAD\xDE", 7), b.substr(0, 7));
  EXPECT_EQ(std::string("600000\0\0", 8), b.substr(42, 8));

  ByteReader r(b);
  EXPECT_EQ(0xAB, r.ReadU8());
  EXPECT_EQ(0x1234, r.ReadU16());
  EXPECT_EQ(0xDEADBEEFu, r.ReadU32());
  EXPECT_EQ(0x0102030405060708ull, r.ReadU64());
  EXPECT_EQ(-2, r.ReadI8());
  EXPECT_EQ(-3, r.ReadI16());
  EXPECT_EQ(-4, r.ReadI32());
  EXPECT_EQ(-5, r.ReadI64());
  EXPECT_EQ(1.5f, r.ReadF32());
  EXPECT_EQ(-0.25, r.ReadF64());
  EXPECT_EQ("600000", r.ReadFixedText(8));
  EXPECT_EQ("TOO-", r.ReadFixedText(4));  // a full-width field has no NUL
  EXPECT_EQ(2u, r.Remaining());
  EXPECT_TRUE(r.Ok());
}

TEST(ByteIOTest, ReaderNeverReadsPastTheEnd)
{
  // Each read is tried on every truncation of its encoding: it must fail without moving.
  const std::string full("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9);
  struct Case
  {
    const char* name;
    size_t width;
    bool (*read)(ByteReader&);
  };
  const Case cases[] = {
      {"u16", 2, [](ByteReader& r) { uint16_t v; return r.U16(v); }},
      {"u32", 4, [](ByteReader& r) { uint32_t v; return r.U32(v); }},
      {"u64", 8, [](ByteReader& r) { uint64_t v; return r.U64(v); }},
      {"f64", 8, [](ByteReader& r) { double v; return r.F64(v); }},
      {"text", 6, [](ByteReader& r) { std::string s; return r.FixedText(6, s); }},
      {"bytes", 5, [](ByteReader& r) { char b[5]; return r.Bytes(b, 5); }},
      {"skip", 3, [](ByteReader& r) { return r.Skip(3); }},
  };
  for (const auto& c : cases) {
    for (size_t len = 0; len <= c.width; ++len) {
      // Copy to an exactly-sized heap block so that a sanitizer build sees any over-read.
      std::vector<uint8_t> exact(full.begin(), full.begin() + (long)len);
      ByteReader r(exact);
      bool ok = c.read(r);
      EXPECT_EQ(len == c.width, ok) << c.name << " len " << len;
      EXPECT_EQ(ok, r.Ok());
      EXPECT_EQ(ok ? c.width : 0u, r.Position()) << c.name;
    }
  }
}

TEST(ByteIOTest, FailureIsSticky)
{
  const uint8_t data[] = {1, 2, 3};
  ByteReader r(data, sizeof data);
  EXPECT_EQ(0u, r.ReadU32());
  EXPECT_FALSE(r.Ok());
  uint8_t b = 9;
  EXPECT_FALSE(r.U8(b));  // even though one byte remains
  EXPECT_EQ(0, b);
  EXPECT_EQ(3u, r.Remaining());

  ByteReader seek(data, sizeof data);
  EXPECT_TRUE(seek.Seek(3));
  EXPECT_FALSE(seek.Seek(4));
  ByteReader empty(nullptr, 0);
  EXPECT_TRUE(empty.Skip(0));
  EXPECT_FALSE(empty.Skip(1));
  ByteReader huge(data, sizeof data);
  EXPECT_FALSE(huge.Skip(SIZE_MAX));  // no wrap-around
}

TEST(ByteIOTest, WriterIntoCallerBuffersAndPatch)
{
  std::vector<uint8_t> v{0xFF};
  ByteWriter w(v);
  w.U32(0).U16(7);
  EXPECT_TRUE(w.PatchU32(1, 0x11223344));
  EXPECT_FALSE(w.PatchU32(4, 1));  // would reach past the end
  EXPECT_EQ((std::vector<uint8_t>{0xFF, 0x44, 0x33, 0x22, 0x11, 7, 0}), v);

  std::string s("hd");
  ByteWriter ws(s);
  ws.Zeros(2).I16(-1);
  EXPECT_EQ(std::string("hd\0\0\xFF\xFF", 6), s);
  EXPECT_EQ(6u, ws.Size());
  EXPECT_TRUE(ws.Buffer().empty());
}

}  // namespace

// The socket library's byte stream (the codecs build and read every packet in one): appending, taking from the front, growth, in-place writing and
// copying between streams from several threads.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "libs/porthub/DataStream.h"
#include "libs/porthub/ProxyInfo.h"

namespace {

// Feeds short literal texts into CDataStream objects and compares what is left with a plain
// string, through Held. Held builds its string from the start pointer and the valid length and
// takes nothing out, so a test can check the content between steps. The streams are constructed
// before their first write. The last test covers the proxy kinds of CProxyInfo and shares nothing
// with the stream tests.
const signed char* S(const char* text) { return reinterpret_cast<const signed char*>(text); }

std::string Held(CDataStream& s)
{
  return std::string(reinterpret_cast<const char*>(s.Ptr()), (size_t)s.GetValidDataLength());
}

}  // namespace

TEST(DataStream, WriteReadSkipAndClear)
{
  CDataStream s;
  ASSERT_TRUE(s.Construct());
  EXPECT_EQ(s.Write(S("hello world"), 11), 11);
  EXPECT_EQ(s.Write(S("x"), 0), 0);
  EXPECT_EQ(s.Write(nullptr, 3), 0);
  signed char out[5];
  EXPECT_EQ(s.Read(5, out), 5);
  EXPECT_EQ(std::string((const char*)out, 5), "hello");
  EXPECT_EQ(s.Read(20, out), 0);  // fewer held: nothing taken
  EXPECT_EQ(Held(s), " world");
  // Six bytes are held, so skipping seven is refused outright rather than cut to six.
  EXPECT_FALSE(s.Skip(7));
  EXPECT_FALSE(s.Skip(-1));
  EXPECT_TRUE(s.Skip(1));
  EXPECT_EQ(Held(s), "world");
  s.Clear();
  EXPECT_EQ(s.GetValidDataLength(), 0);
  EXPECT_EQ(s.GetStreamWriteLength(), 11u);  // the total never falls
}

TEST(DataStream, GrowsAndKeepsTheBytesInOrder)
{
  CDataStream s;
  ASSERT_TRUE(s.Construct(4));
  EXPECT_EQ(s.GetStreamBufSize(), 4);
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    const std::string piece = std::to_string(i) + ",";
    ASSERT_EQ(s.Write(S(piece.c_str()), (long)piece.size()), (long)piece.size());
    expected += piece;
    // The skips move the front while the buffer grows from 4 bytes; 143 skips leave 3747 of the
    // 3890 bytes written.
    if (i % 7 == 0) {
      ASSERT_TRUE(s.Skip(1));
      expected.erase(0, 1);
    }
  }
  EXPECT_EQ(Held(s), expected);
  EXPECT_GE(s.GetStreamBufSize(), s.GetValidDataLength());
}

TEST(DataStream, InPlaceWritingAtItsFinalSize)
{
  CDataStream s;
  ASSERT_TRUE(s.Construct(8));
  s.Write(S("ab"), 2);
  EXPECT_EQ(s.GetFreeLength(), 6);
  std::memcpy(s.GetWritePtr(), "cdefgh", 6);
  // Six bytes are free (8 - 2); a refused commit must leave the length alone, or the exact commit
  // after it would fail.
  EXPECT_FALSE(s.CommitWrite(7));
  EXPECT_TRUE(s.CommitWrite(6));
  EXPECT_EQ(Held(s), "abcdefgh");
  EXPECT_EQ(s.GetStreamBufSize(), 8);
  EXPECT_FALSE(s.Construct(-1));
}

TEST(DataStream, CopyAppendsTheValidBytes)
{
  CDataStream a, b;
  a.Construct();
  b.Construct();
  a.Write(S("xxpacket"), 8);
  a.Skip(2);
  b.Write(S(">"), 1);
  EXPECT_TRUE(b.Copy(a));
  EXPECT_EQ(Held(b), ">packet");
  // Source and target are the same stream, so the 7 bytes must be doubled once, even if the buffer
  // moves while growing.
  EXPECT_TRUE(b.Copy(b));
  EXPECT_EQ(Held(b), ">packet>packet");
}

TEST(DataStream, ConcurrentWritersLoseNoBytes)
{
  CDataStream sink;
  sink.Construct(16);
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([&sink] {
      CDataStream packet;
      packet.Construct();
      packet.Write(S("0123456789"), 10);
      // Each copy must append its ten bytes as one unit, or the check in steps of ten below meets
      // mixed digits.
      for (int i = 0; i < 500; ++i) sink.Copy(packet);
    });
  for (std::thread& t : writers) t.join();
  EXPECT_EQ(sink.GetValidDataLength(), 4 * 500 * 10);
  const std::string held = Held(sink);
  for (size_t i = 0; i < held.size(); i += 10) ASSERT_EQ(held.compare(i, 10, "0123456789"), 0);
}

TEST(ProxyInfo, ProxyKinds)
{
  CProxyInfo info;
  EXPECT_FALSE(info.IsUseProxy());
  for (long type : {1L, 2L, 3L}) {
    info.m_lType = type;
    EXPECT_TRUE(info.IsUseProxy());
  }
  info.m_lType = 4;
  EXPECT_FALSE(info.IsUseProxy());
}

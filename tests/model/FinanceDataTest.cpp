/*
 * Builds stored finance records byte by byte and checks what CFinanceData::Parse takes from them.
 * Record writes a header with four mask words and appends field bytes that the caller has laid
 * out; a set mask bit announces a field, and the fields follow in ascending bit order. Most cases
 * start from Held, whose known old values show whether parsing overwrote, cleared or kept a
 * member. Parse answers with the bytes used, 0 for a malformed record and -1 for no input.
 */
#include "model/FinanceData.h"

#include <gtest/gtest.h>

#include "platform/core/ByteIO.h"

namespace {

// A stored finance record: header with the masks, then the given field bytes.
std::string Record(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3, const std::string& fields, int extraTotal = 0,
                   int headerLength = CFinanceData::kHeaderSize)
{
  platform::ByteWriter w;
  // The first word is the total length, header included. extraTotal makes it claim more than the
  // fields fill, and headerLength lets a case state a wrong header size. 77 is the value tests
  // look for in m_iHeaderWord3.
  w.U16((uint16_t)(CFinanceData::kHeaderSize + fields.size() + extraTotal)).U16((uint16_t)headerLength).U16(77);
  w.FixedText("header", 17);
  // The header adds up to 2 + 2 + 2 + 17 + 4 * 4 = 39 bytes, so one float field gives a record of
  // 43.
  w.U32(w0).U32(w1).U32(w2).U32(w3);
  w.Bytes(fields);
  return w.Take();
}

std::string Floats(std::initializer_list<float> values)
{
  platform::ByteWriter w;
  for (float v : values) w.F32(v);
  return w.Take();
}

// The length comes from size(), so zero bytes inside a record do not cut it short.
int Parse(CFinanceData& f, const std::string& bytes) { return f.Parse((const uint8_t*)bytes.data(), (int)bytes.size()); }

CFinanceData Held()
{
  CFinanceData f;
  // Each figure gets its own value, so one written to the wrong index shows up as well as one that
  // is lost.
  for (int i = 0; i < EFFCount; ++i) f.m_afFigures[i] = 1000.0f + i;
  f.m_StrText1 = L"old";
  f.m_StrText4 = L"old";
  f.m_iHeaderWord3 = 5;
  return f;
}

}  // namespace

// Bit 8 of the first mask word announces a single float. Figures without a bit keep their old
// values, while texts without a bit are emptied.
TEST(FinanceDataTest, OnlyTotalShares)
{
  CFinanceData f = Held();
  const std::string rec = Record(1u << 8, 0, 0, 0, Floats({123456.0f}));
  EXPECT_EQ(Parse(f, rec), (int)rec.size());
  EXPECT_EQ(f.m_afFigures[EFFAllCapital], 123456.0f);
  EXPECT_EQ(f.m_afFigures[EFFMarketValue], 1000.0f + (float)EFFMarketValue);
  EXPECT_TRUE(f.m_StrText1.IsEmpty());
  EXPECT_TRUE(f.m_StrText4.IsEmpty());
  EXPECT_EQ(f.m_iHeaderWord3, 77);
}

TEST(FinanceDataTest, FieldsInMaskOrder)
{
  CFinanceData f;
  platform::ByteWriter w;
  // Eight characters fill the field with no room for a terminator, so the parser has to stop at
  // the field width.
  w.FixedText("ABCDEFGH", 8);         // w0 bit 0: a full-width text
  w.F32(1.5f);                        // w0 bit 1
  w.FixedText("\xd6\xd0\xce\xc4", 32);  // w0 bit 2: GBK text
  // The byte is still consumed: if it were not, the 52-week high after it would be read one byte
  // too early.
  w.U8(9);                            // w0 bit 19: dropped
  w.F32(52.0f);                       // w0 bit 22: 52-week high
  w.F32(0.0f);                        // w1 bit 3: P/E sent as 0
  w.F32(7.0f);                        // w3 bit 7: the last figure
  const uint32_t w0 = 1u | 2u | 4u | (1u << 19) | (1u << 22);
  // Bits 8 to 31 of the last word are set but have no field bytes. The result must still equal the
  // record's size, 39 + 57 = 96, so these bits take up nothing.
  const std::string rec = Record(w0, 1u << 3, 0, (1u << 7) | 0xFFFFFF00u, w.Buffer());
  // A P/E sent as 0 must leave this earlier 12 in place.
  f.m_afFigures[EFFPriceEarnings] = 12;
  EXPECT_EQ(Parse(f, rec), (int)rec.size());
  EXPECT_EQ(f.m_StrText1, L"ABCDEFGH");
  EXPECT_EQ(f.m_afFigures[0], 1.5f);
  EXPECT_EQ(f.m_StrText2, L"中文");
  EXPECT_EQ(f.m_afFigures[EFFNeverFilled], 0.0f);
  EXPECT_EQ(f.m_afFigures[EFFHigh52Week], 52.0f);
  EXPECT_EQ(f.m_afFigures[EFFPriceEarnings], 12.0f);
  EXPECT_EQ(f.m_afFigures[99], 7.0f);
}

TEST(FinanceDataTest, MalformedRecordsChangeNothing)
{
  struct Case { const char* what; std::string bytes; int result; };
  const std::string two = Floats({1.0f, 2.0f});
  std::string shortBuffer = Record(1u << 8, 0, 0, 0, Floats({1.0f}));
  // The length word still says 43 while the buffer now holds 42 bytes.
  shortBuffer.pop_back();
  const Case cases[] = {
      {"masks claim more than the record holds", Record(3u << 8, 0, 0, 0, Floats({1.0f})), 0},
      {"header longer than the record", Record(1u << 8, 0, 0, 0, Floats({1.0f}), 0, 200), 0},
      {"record longer than the buffer", shortBuffer, 0},
      {"buffer shorter than a header", std::string(20, '\0'), 0},
      {"one byte", std::string(1, '\x05'), 0},
  };
  for (const auto& c : cases) {
    CFinanceData f = Held();
    EXPECT_EQ(Parse(f, c.bytes), c.result) << c.what;
    EXPECT_EQ(f.m_StrText1, L"old") << c.what;
    EXPECT_EQ(f.m_iHeaderWord3, 5) << c.what;
    // Checking all figures also catches a parse that stores some fields before it notices the
    // record is bad.
    for (int i = 0; i < EFFCount; ++i) ASSERT_EQ(f.m_afFigures[i], 1000.0f + i) << c.what << " " << i;
  }
  CFinanceData f;
  EXPECT_EQ(f.Parse(nullptr, 10), -1);
  EXPECT_EQ(f.Parse((const uint8_t*)"x", 0), -1);
}

TEST(FinanceDataTest, ReturnsTheBytesUsed)
{
  CFinanceData f;
  // A record with trailing bytes after its fields: the position after the last field is returned.
  const std::string rec = Record(1u << 8, 0, 0, 0, Floats({1.0f}), 6);
  // The length word claims 39 + 4 + 6 = 49 bytes, so the buffer must really hold them; without the
  // padding the record would be refused with 0.
  std::string padded = rec + std::string(6, '\0');
  EXPECT_EQ(Parse(f, padded), CFinanceData::kHeaderSize + 4);
}

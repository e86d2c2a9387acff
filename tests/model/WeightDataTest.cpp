#include "model/WeightData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> StoredRecord(uint32_t packed, uint32_t give, uint32_t cash)
{
  std::vector<uint8_t> b(36, 0);
  auto put = [&](int off, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[off + i] = (uint8_t)(v >> (8 * i));
  };
  put(0, packed);
  put(4, give);
  put(16, cash);
  put(24, 0xDEADBEEF);
  put(28, 42);
  put(32, 0xFFFFFFFF);
  return b;
}

}  // namespace

TEST(WeightDataTest, FromStoredUnpacksTheDate)
{
  CWeightData w;
  const auto rec = StoredRecord((2015u << 20) | (6u << 16) | (18u << 11), 100000, 5000);
  platform::ByteReader r(rec);
  ASSERT_TRUE(w.FromStored(r));
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(w.m_Time, CGmtTime(2015, 6, 18, 0, 0, 0));
  EXPECT_FLOAT_EQ(w.m_fGiveShares, 100000);
  EXPECT_FLOAT_EQ(w.m_fCashBonus, 5000);
  EXPECT_EQ(w.m_uiExtra1, 0xDEADBEEFu);
  EXPECT_EQ(w.m_uiExtra2, 42u);

  const auto timed = StoredRecord((2016u << 20) | (12u << 16) | (31u << 11) | (23u << 6) | 59u, 0, 0);
  platform::ByteReader rt(timed);
  ASSERT_TRUE(w.FromStored(rt));
  EXPECT_EQ(w.m_Time, CGmtTime(2016, 12, 31, 23, 59, 0));

  platform::ByteWriter out;
  w.ToStored(out);
  ASSERT_EQ(out.Size(), 36u);
  CWeightData back;
  platform::ByteReader rb(out.Buffer());
  ASSERT_TRUE(back.FromStored(rb));
  EXPECT_EQ(back.m_Time, w.m_Time);
  EXPECT_EQ(back.m_uiExtra1, w.m_uiExtra1);
}

TEST(WeightDataTest, ParseWeightDataLengths)
{
  std::vector<uint8_t> two = StoredRecord((2015u << 20) | (6u << 16) | (18u << 11), 1, 2);
  const auto second = StoredRecord((2016u << 20) | (7u << 16) | (1u << 11), 3, 4);
  two.insert(two.end(), second.begin(), second.end());

  struct Case { int length; bool ok; int count; };
  const Case cases[] = {{72, true, 2}, {71, true, 1}, {36, true, 1}, {35, false, 0}, {0, false, 0}, {-1, false, 0}};
  for (const auto& c : cases) {
    CWeightDataArray out;
    out.Add(CWeightData());
    out.Add(CWeightData());
    out.Add(CWeightData());
    EXPECT_EQ(ParseWeightData(two.data(), c.length, out), c.ok) << c.length;
    EXPECT_EQ(out.GetSize(), c.count) << c.length;
  }
  CWeightDataArray out;
  EXPECT_FALSE(ParseWeightData(nullptr, 72, out));
  ASSERT_TRUE(ParseWeightData(two.data(), 72, out));
  EXPECT_EQ(out[1].m_Time, CGmtTime(2016, 7, 1, 0, 0, 0));
  EXPECT_FLOAT_EQ(out[1].m_fGiveShares, 3);
}

/*
 * Checks which ticks count as valid, when two ticks are equal, how volume is scaled and how a tick
 * is laid out in bytes. Both tests start from one valid tick, so a failure points at the field
 * that was changed. The image is checked at fixed offsets first and then by decoding it again.
 */
#include "model/Tick.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

CTick ValidTick()
{
  CTick t;
  t.m_TimeCurrent = CMsTime(CGmtTime(2015, 6, 18, 9, 30, 0), 5, 1);
  t.m_fPrice = 10;
  t.m_fVolume = 100;
  t.m_fAmount = 1000;
  t.m_iTradeKind = 1;
  return t;
}

}  // namespace

TEST(TickTest, Validity)
{
  struct Case { const char* what; void (*change)(CTick&); bool valid; };
  // Limits are tried from both sides where it matters: a price of 0 passes and -0.01 fails.
  // Milliseconds must stay below 1000, and a default time is rejected.
  const Case cases[] = {
      {"as built", [](CTick&) {}, true},
      {"top price", [](CTick& t) { t.m_fPrice = 9999999; }, true},
      {"zero price", [](CTick& t) { t.m_fPrice = 0; }, true},
      {"negative price", [](CTick& t) { t.m_fPrice = -0.01f; }, false},
      {"negative volume", [](CTick& t) { t.m_fVolume = -1; }, false},
      {"negative amount", [](CTick& t) { t.m_fAmount = -1; }, false},
      {"side 3", [](CTick& t) { t.m_iTradeKind = 3; }, false},
      {"side -1", [](CTick& t) { t.m_iTradeKind = -1; }, false},
      {"1000 ms", [](CTick& t) { t.m_TimeCurrent.m_uiMs = 1000; }, false},
      {"no time", [](CTick& t) { t.m_TimeCurrent.m_Time = CGmtTime(); }, false},
  };
  for (const auto& c : cases) {
    CTick t = ValidTick();
    c.change(t);
    EXPECT_EQ(t.IsValid(), c.valid) << c.what;
  }
}

TEST(TickTest, EqualityDivisionAndImage)
{
  CTick a = ValidTick();
  a.m_iFlag = 0x41;
  a.m_fHold = 5;
  CTick b = a;
  EXPECT_TRUE(a.IsEqual(b));
  // Ticks that differ just in their sequence number are not equal.
  b.m_TimeCurrent.m_uiSeq = 2;
  EXPECT_FALSE(a.IsEqual(b));

  // Scaling works on a copy because the original is encoded below. A divisor of 0 changes nothing,
  // and 100 takes the volume from 100 to 1 without touching the amount.
  CTick d = a;
  d.DivideVolume(0);
  EXPECT_FLOAT_EQ(d.m_fVolume, 100);
  d.DivideVolume(100);
  EXPECT_FLOAT_EQ(d.m_fVolume, 1);
  EXPECT_FLOAT_EQ(d.m_fAmount, 1000);

  platform::ByteWriter w;
  a.Encode(w);
  ASSERT_EQ(w.Size(), (size_t)CTick::kStoredSize);
  const uint8_t* buf = (const uint8_t*)w.Buffer().data();
  EXPECT_EQ(buf[0], 0x41);
  int32_t secs;
  memcpy(&secs, buf + 4, 4);
  EXPECT_EQ(secs, a.m_TimeCurrent.m_Time.GetStored32());
  // A single byte is enough for these small values because the low byte is stored first.
  EXPECT_EQ(buf[8], 5);
  EXPECT_EQ(buf[12], 1);
  EXPECT_EQ(buf[32], 1);
  CTick back;
  platform::ByteReader shortReader(buf, CTick::kStoredSize - 1);
  // An image one byte short must be refused.
  EXPECT_FALSE(back.Decode(shortReader));
  platform::ByteReader r(buf, CTick::kStoredSize);
  EXPECT_TRUE(back.Decode(r));
  EXPECT_TRUE(back.IsEqual(a));
}

/*
 * Checks how a bar is merged, compared, scaled and stored. Bar supplies the prices and volume, and
 * the tests set further fields where they matter. The storage tests fix the 40-byte image field by
 * field, then hold the bulk decoder against the one that reads a single image through a
 * ByteReader.
 */
#include "model/KLine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

CKLine Bar(float open, float high, float low, float close, float volume)
{
  CKLine k;
  k.m_fPriceOpen = open;
  k.m_fPriceHigh = high;
  k.m_fPriceLow = low;
  k.m_fPriceClose = close;
  k.m_fVolume = volume;
  return k;
}

}  // namespace

TEST(KLineTest, NewBarIsZero)
{
  CKLine k;
  platform::ByteWriter w;
  k.Encode(w);
  // The explicit length builds a string of zero bytes, so a field left uninitialised would show in
  // the image.
  EXPECT_EQ(w.Buffer(), std::string(CKLine::kStoredSize, '\0'));
}

// Time and open stay with the earlier bar, high and low widen to cover both, volume and amount add
// up. Close, hold, average and the two extras are taken from the later bar, so the order of the
// operands matters.
TEST(KLineTest, MergeFoldsALaterBar)
{
  CKLine a = Bar(10, 11, 9, 10.5f, 100);
  a.m_TimeCurrent = CGmtTime(1000);
  a.m_fAmount = 1000;
  CKLine b = Bar(10.4f, 12, 9.5f, 11.8f, 50);
  b.m_TimeCurrent = CGmtTime(1060);
  b.m_fAmount = 600;
  b.m_fHold = 77;
  b.m_fPriceAvg = 11;
  b.m_sExtra1 = 3;
  b.m_sExtra2 = -4;
  a.Merge(b);
  EXPECT_EQ(a.m_TimeCurrent, CGmtTime(1000));
  EXPECT_FLOAT_EQ(a.m_fPriceOpen, 10);
  EXPECT_FLOAT_EQ(a.m_fPriceHigh, 12);
  EXPECT_FLOAT_EQ(a.m_fPriceLow, 9);
  EXPECT_FLOAT_EQ(a.m_fPriceClose, 11.8f);
  EXPECT_FLOAT_EQ(a.m_fVolume, 150);
  EXPECT_FLOAT_EQ(a.m_fAmount, 1600);
  EXPECT_FLOAT_EQ(a.m_fHold, 77);
  EXPECT_FLOAT_EQ(a.m_fPriceAvg, 11);
  EXPECT_EQ(a.m_sExtra1, 3);
  EXPECT_EQ(a.m_sExtra2, -4);
}

TEST(KLineTest, EqualityAndVolumeDivision)
{
  CKLine a = Bar(1, 2, 0.5f, 1.5f, 123400);
  CKLine b = a;
  EXPECT_TRUE(a.IsEqual(b));
  b.m_sExtra2 = 1;
  EXPECT_FALSE(a.IsEqual(b));
  // A unit of 1 or less leaves the volume alone, which also keeps 0 from being used as a divisor.
  for (int unit : {1, 0, -5}) {
    CKLine c = a;
    c.DivideVolume(unit);
    EXPECT_FLOAT_EQ(c.m_fVolume, 123400) << unit;
  }
  a.DivideVolume(100);
  EXPECT_FLOAT_EQ(a.m_fVolume, 1234);
  // Shares into lots: odd shares stay a fraction while the float holds them exactly; beyond 2^24 shares the
  // float has rounded the shares already and the lots are whole (no 746472.94 for 74,647,300 shares).
  const struct
  {
    float shares;
    int unit;
    // Floats of this size near 74,647,300 are 8 apart, so the shares are held as 74,647,296.
    // Dividing by 100 gives 746472.96, which has to be rounded to 746473. 16,777,200 is just below
    // 2^24 = 16,777,216.
    float lots;
  } cases[] = {{1234501.0f, 100, 12345.01f}, {16777200.0f, 100, 167772.0f}, {74647300.0f, 100, 746473.0f},
               {1.2e9f, 100, 12000000.0f}, {74647300.0f, 1000, 74647.0f}};
  for (const auto& c : cases) {
    CKLine bar = Bar(1, 2, 0.5f, 1.5f, c.shares);
    bar.DivideVolume(c.unit);
    // Compared exactly, since a tolerance of a few float steps could hide a small leftover
    // fraction.
    EXPECT_EQ(bar.m_fVolume, c.lots) << c.shares << " / " << c.unit;
    EXPECT_EQ(SharesToUnits(c.shares, c.unit), c.lots) << "the quotes' and ticks' volumes the same way";
  }
}

TEST(KLineTest, StoredImageLayout)
{
  // The prices, volume, amount and hold all differ, so two swapped fields can't pass unnoticed.
  CKLine k = Bar(1.0f, 2.0f, 0.5f, 1.5f, 10.0f);
  k.m_TimeCurrent = CGmtTime(0x11223344);
  k.m_fPriceAvg = 1.25f;
  k.m_fAmount = 15.0f;
  k.m_fHold = 7.0f;
  k.m_sExtra1 = -2;
  k.m_sExtra2 = 0x1234;
  platform::ByteWriter w;
  k.Encode(w);
  ASSERT_EQ(w.Size(), 40u);
  const uint8_t* buf = (const uint8_t*)w.Buffer().data();
  // memcpy reads the float from raw bytes without alignment or aliasing trouble.
  auto f32 = [&](int off) { float v; memcpy(&v, buf + off, 4); return v; };  // the test host is little-endian
  EXPECT_EQ(buf[0], 0x44);
  EXPECT_EQ(buf[3], 0x11);
  EXPECT_EQ(f32(4), 1.0f);
  // The stored order is open, close, average, high, low, which is not the argument order of Bar.
  EXPECT_EQ(f32(8), 1.5f);
  EXPECT_EQ(f32(12), 1.25f);
  EXPECT_EQ(f32(16), 2.0f);
  EXPECT_EQ(f32(20), 0.5f);
  EXPECT_EQ(f32(24), 10.0f);
  EXPECT_EQ(f32(28), 15.0f);
  EXPECT_EQ(f32(32), 7.0f);
  // -2 as 16 bits is 0xFFFE, stored low byte first.
  EXPECT_EQ(buf[36], 0xFE);
  EXPECT_EQ(buf[37], 0xFF);
  EXPECT_EQ(buf[38], 0x34);
  EXPECT_EQ(buf[39], 0x12);
  CKLine back;
  // One byte short of an image: the decode must fail and leave the bar at its zero defaults.
  platform::ByteReader shortReader(buf, 39);
  EXPECT_FALSE(back.Decode(shortReader));
  EXPECT_TRUE(back.IsEqual(CKLine()));
  platform::ByteReader r(buf, 40);
  EXPECT_TRUE(back.Decode(r));
  EXPECT_TRUE(back.IsEqual(k));
}

// The store's loads decode a run of images in one call: every field of every bar comes out as the checked
// decode of that image gives it (times before 1970 and past 2^31 - 1 seconds wrap as the stored 32 bits do,
// negative extras, NaN and infinite prices kept bit for bit).
TEST(KLineTest, ARunOfImagesDecodesAsEachImageAlone)
{
  std::vector<CKLine> bars;
  const int64_t times[] = {0, -86400, 0x7FFFFFFF, 1136073600};
  for (int i = 0; i < 4; ++i) {
    CKLine k = Bar(1.0f + i, 2.0f + i, 0.5f - i, 1.5f * i, 10.0f * i);
    k.m_TimeCurrent = CGmtTime(times[i]);
    k.m_fPriceAvg = i == 1 ? std::numeric_limits<float>::quiet_NaN() : 1.25f;
    k.m_fAmount = i == 2 ? -std::numeric_limits<float>::infinity() : 15.0f;
    // For i = 0 this gives -0.0, which == can't tell from 0.0 but the byte comparison below can.
    k.m_fHold = -7.0f * i;
    k.m_sExtra1 = (int16_t)(i == 3 ? -32768 : -2 * i);
    k.m_sExtra2 = (int16_t)(0x1234 + i);
    bars.push_back(k);
  }
  platform::ByteWriter w;
  for (const CKLine& k : bars) k.Encode(w);
  const uint8_t* images = (const uint8_t*)w.Buffer().data();
  // The output must already have room for the whole run, as DecodeStored gets just a pointer to
  // it.
  std::vector<CKLine> run(bars.size());
  CKLine::DecodeStored(images, bars.size(), run.data());
  platform::ByteReader r(images, w.Size());
  for (size_t i = 0; i < bars.size(); ++i) {
    CKLine alone;
    // The reader moves on by one image per pass, so pass i decodes image i.
    ASSERT_TRUE(alone.Decode(r));
    platform::ByteWriter a, b;
    alone.Encode(a);
    run[i].Encode(b);
    // The bars are compared as encoded bytes because NaN is not equal to itself, so comparing the
    // average of bar 1 as a float would fail.
    EXPECT_EQ(a.Buffer(), b.Buffer()) << i;
    EXPECT_EQ(run[i].m_TimeCurrent, alone.m_TimeCurrent) << i;
    // Checked against the source bar as well, since both decoders could make the same mistake; bar
    // 3 carries -32768, the lowest 16-bit value.
    EXPECT_EQ(run[i].m_sExtra1, bars[i].m_sExtra1) << i;
  }
}

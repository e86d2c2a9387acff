/*
 * Checks a quote's defaults, best prices, volume scaling, daily reset, comparison and stored byte
 * image. Most tests start from one fully populated quote, change or process a copy, and compare it
 * with the untouched values. The comparison under test skips some fields, so tests that depend on
 * those fields check them directly. The image test fixes byte offsets, which means that reordering
 * the encoded fields breaks it even if encoding and decoding still agree.
 */
#include "model/RealtimePrice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A quote with every value set to something distinct, so that a field left out shows up.
CRealtimePrice FullQuote()
{
  CRealtimePrice q;
  q.m_iStatus = 2;
  q.m_iUpdateMode = 1;
  q.m_iMarketId = 1000;
  q.m_StrCode = L"600000";
  q.m_TimeCurrent = CMsTime(CGmtTime(2015, 6, 18, 10, 0, 0), 250, 3);
  // The counter gives the listed floats 1 to 29 and the five trade prices 30 to 34. These small
  // whole numbers are exact in a float, so the tests can compare them with EXPECT_EQ.
  float v = 1.0f;
  for (float* f : {&q.m_fPriceNew, &q.m_fPriceOpen, &q.m_fPriceHigh, &q.m_fPriceLow, &q.m_fPriceAvg,
                   &q.m_fPriceSettle, &q.m_fPricePrevClose, &q.m_fPricePrevBalance, &q.m_fVolumeCur,
                   &q.m_fVolumeTotal, &q.m_fAmount, &q.m_fHoldPrev, &q.m_fHoldCur, &q.m_fHold, &q.m_fVolumeRate,
                   &q.m_fBuyVolumn, &q.m_fSellVolumn, &q.m_fMarketWinRate, &q.m_fChangeRate, &q.m_fSpeedRiseFall,
                   &q.m_fCapitalFlow, &q.m_fSellAmount, &q.m_fServerValue1, &q.m_fServerValue2,
                   &q.m_fServerValue3, &q.m_fServerValue4, &q.m_fGrossOI, &q.m_fBuyPrice, &q.m_fSellPrice})
    *f = v++;
  for (auto& p : q.m_afPreDone) p = v++;
  q.m_iStateCode = 3;
  for (int i = 0; i < CRealtimePrice::kLevels; ++i) {
    // Elements of a braced list are evaluated left to right, so the two increments are well
    // defined. The first bid becomes {35, 36, 1} and the first ask {37, 38, 100}; the different
    // count ranges reveal swapped sides.
    q.m_astBuyPrices[i] = {v++, v++, i + 1};
    q.m_astSellPrices[i] = {v++, v++, i + 100};
  }
  for (int i = 0; i < CRealtimePrice::kExtraWords; ++i) q.m_aiExtra[i] = 7 * i + 1;
  return q;
}

}  // namespace

TEST(RealtimePriceTest, NewQuote)
{
  CRealtimePrice q;
  // An unset market is -1, so 0 is not the mark of an empty quote.
  EXPECT_EQ(q.m_iMarketId, -1);
  EXPECT_TRUE(q.m_StrCode.IsEmpty());
  EXPECT_EQ(q.m_fPriceNew, 0);
  EXPECT_EQ(q.m_astSellPrices[11].m_iCount, 0);
}

TEST(RealtimePriceTest, BestPricesFallBackToTheSeparateQuotes)
{
  // While the first level's price is zero, the getters return the separate buy and sell prices.
  // Once the level has a price it wins, so 10.4 replaces 10.5.
  CRealtimePrice q;
  q.m_fBuyPrice = 10.5f;
  q.m_fSellPrice = 10.7f;
  EXPECT_FLOAT_EQ(q.GetBuyPrice1(), 10.5f);
  EXPECT_FLOAT_EQ(q.GetSellPrice1(), 10.7f);
  q.m_astBuyPrices[0].m_fPrice = 10.4f;
  q.m_astSellPrices[0].m_fPrice = 10.6f;
  EXPECT_FLOAT_EQ(q.GetBuyPrice1(), 10.4f);
  EXPECT_FLOAT_EQ(q.GetSellPrice1(), 10.6f);
}

TEST(RealtimePriceTest, DivideVolumes)
{
  // Units 0 and 1 must leave the quote as it was; 0 in particular must not reach a division.
  for (int unit : {0, 1}) {
    CRealtimePrice q = FullQuote();
    q.DivideVolumes(unit);
    EXPECT_TRUE(q.IsEqual(FullQuote())) << unit;
  }
  CRealtimePrice q = FullQuote();
  // Volumes are divided, here 123400 to 1234 and the last ask level from 82 to 0.82, while the
  // amount and the order counts keep their values.
  q.m_fVolumeTotal = 123400;
  const float amount = q.m_fAmount;
  q.DivideVolumes(100);
  EXPECT_FLOAT_EQ(q.m_fVolumeTotal, 1234);
  EXPECT_FLOAT_EQ(q.m_fAmount, amount);
  EXPECT_FLOAT_EQ(q.m_astSellPrices[11].m_fVolume, FullQuote().m_astSellPrices[11].m_fVolume / 100);
  EXPECT_EQ(q.m_astSellPrices[11].m_iCount, 111);
}

TEST(RealtimePriceTest, InitMerchPriceKeepsYesterdayAndClearsToday)
{
  const CRealtimePrice full = FullQuote();
  CRealtimePrice q = full;
  // The reset keeps the identity, the time, the update mode, the previous prices and the three
  // hold values. The checks from m_fPriceNew on sample the cleared fields, taking the last element
  // of some arrays to catch a loop that stops early.
  q.InitMerchPrice();
  EXPECT_EQ(q.m_iStatus, 0);
  EXPECT_EQ(q.m_iMarketId, full.m_iMarketId);
  EXPECT_EQ(q.m_StrCode, full.m_StrCode);
  EXPECT_EQ(q.m_TimeCurrent, full.m_TimeCurrent);
  EXPECT_EQ(q.m_iUpdateMode, full.m_iUpdateMode);
  EXPECT_EQ(q.m_fPricePrevClose, full.m_fPricePrevClose);
  EXPECT_EQ(q.m_fPricePrevBalance, full.m_fPricePrevBalance);
  EXPECT_EQ(q.m_fHoldPrev, full.m_fHoldPrev);
  EXPECT_EQ(q.m_fHoldCur, full.m_fHoldCur);
  EXPECT_EQ(q.m_fHold, full.m_fHold);
  EXPECT_EQ(q.m_fPriceNew, 0);
  EXPECT_EQ(q.m_fVolumeTotal, 0);
  EXPECT_EQ(q.m_fSellPrice, 0);
  EXPECT_EQ(q.m_iStateCode, 0);
  EXPECT_EQ(q.m_afPreDone[4], 0);
  EXPECT_EQ(q.m_astBuyPrices[0].m_fPrice, 0);
  EXPECT_EQ(q.m_astSellPrices[11].m_iCount, 0);
  EXPECT_EQ(q.m_aiExtra[0], 0);
}

TEST(RealtimePriceTest, Equality)
{
  const CRealtimePrice a = FullQuote();
  // Lambdas without captures convert to plain function pointers, so a table row can hold its own
  // change.
  struct Case { const char* what; void (*change)(CRealtimePrice&); bool equal; };
  const Case cases[] = {
      {"code case", [](CRealtimePrice& q) { q.m_StrCode = L"600000"; q.m_StrCode.MakeLower(); }, true},
      {"average", [](CRealtimePrice& q) { q.m_fPriceAvg += 1; }, true},
      {"status", [](CRealtimePrice& q) { q.m_iStatus = 9; }, true},
      {"update mode", [](CRealtimePrice& q) { q.m_iUpdateMode = 0; }, true},
      {"extra words", [](CRealtimePrice& q) { q.m_aiExtra[2] = -1; }, true},
      {"bid 7 count", [](CRealtimePrice& q) { q.m_astBuyPrices[6].m_iCount++; }, false},
      {"ask 12 volume", [](CRealtimePrice& q) { q.m_astSellPrices[11].m_fVolume++; }, false},
      {"sequence", [](CRealtimePrice& q) { q.m_TimeCurrent.m_uiSeq++; }, false},
      {"market", [](CRealtimePrice& q) { q.m_iMarketId++; }, false},
      {"state code", [](CRealtimePrice& q) { q.m_iStateCode = 1; }, false},
      {"trade price 5", [](CRealtimePrice& q) { q.m_afPreDone[4]++; }, false},
      {"server value 3", [](CRealtimePrice& q) { q.m_fServerValue3++; }, false},
      {"ask apart", [](CRealtimePrice& q) { q.m_fSellPrice++; }, false},
      {"previous settlement", [](CRealtimePrice& q) { q.m_fPricePrevBalance++; }, false},
      {"外盘 amount", [](CRealtimePrice& q) { q.m_fSellAmount++; }, false},
  };
  for (const auto& c : cases) {
    // A fresh copy for each row means that a single change decides the result.
    CRealtimePrice b = a;
    c.change(b);
    EXPECT_EQ(a.IsEqual(b), c.equal) << c.what;
  }
}

TEST(RealtimePriceTest, StoredImage)
{
  const CRealtimePrice q = FullQuote();
  platform::ByteWriter w;
  q.Encode(w);
  // This must be an ASSERT, since the reads below use fixed offsets and would run past a shorter
  // buffer.
  ASSERT_EQ(w.Size(), (size_t)CRealtimePrice::kStoredSize);
  const uint8_t* buf = (const uint8_t*)w.Buffer().data();
  // Copying the bytes avoids alignment and aliasing trouble when a value is read from a byte
  // buffer.
  auto f32 = [&](int off) { float v; memcpy(&v, buf + off, 4); return v; };
  auto i32 = [&](int off) { int32_t v; memcpy(&v, buf + off, 4); return v; };
  EXPECT_EQ(i32(0), 2);
  EXPECT_EQ(i32(4), 1);
  EXPECT_EQ(i32(8), 1000);
  EXPECT_EQ(i32(12), 0);
  EXPECT_EQ(i32(20), 250);
  EXPECT_EQ(f32(28), q.m_fPriceNew);
  EXPECT_EQ(f32(56), q.m_fPricePrevBalance);
  EXPECT_EQ(f32(92), q.m_fSellVolumn);
  EXPECT_EQ(f32(96), q.m_afPreDone[0]);
  EXPECT_EQ(f32(112), q.m_afPreDone[4]);
  EXPECT_EQ(f32(116), q.m_fMarketWinRate);
  EXPECT_EQ(f32(132), q.m_fSellAmount);
  EXPECT_EQ(i32(136), 3);
  EXPECT_EQ(f32(144), q.m_fServerValue2);
  EXPECT_EQ(f32(164), q.m_fSellPrice);
  EXPECT_EQ(f32(168), q.m_astBuyPrices[0].m_fPrice);
  // A level takes 12 bytes with its count at offset 8, so this reads the twelfth bid's count at
  // byte 308. Twelve levels fill 144 bytes, which is why the asks begin at 312.
  EXPECT_EQ(i32(168 + 11 * 12 + 8), 12);
  EXPECT_EQ(f32(312), q.m_astSellPrices[0].m_fPrice);
  EXPECT_EQ(i32(312 + 11 * 12 + 8), 111);
  EXPECT_EQ(i32(456), 1);
  // The sixth extra word is 7 * 5 + 1 = 36.
  EXPECT_EQ(i32(476), 36);

  CRealtimePrice back;
  back.m_StrCode = L"HELD";
  // One byte too few must make Decode fail and leave the market at its default of -1.
  platform::ByteReader shortReader(buf, CRealtimePrice::kStoredSize - 1);
  EXPECT_FALSE(back.Decode(shortReader));
  EXPECT_EQ(back.m_iMarketId, -1);
  platform::ByteReader r(buf, CRealtimePrice::kStoredSize);
  EXPECT_TRUE(back.Decode(r));
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(back.m_StrCode, L"HELD");  // the code comes from where the image is kept
  // Decode doesn't fill in the code, so it is supplied by hand before the quotes are compared.
  back.m_StrCode = q.m_StrCode;
  EXPECT_TRUE(back.IsEqual(q));
  // IsEqual ignores the average, the status and the extra words, so a loss in the round trip would
  // only show in these checks.
  EXPECT_EQ(back.m_fPriceAvg, q.m_fPriceAvg);
  EXPECT_EQ(back.m_iStatus, q.m_iStatus);
  EXPECT_EQ(0, memcmp(back.m_aiExtra, q.m_aiExtra, sizeof q.m_aiExtra));
}

/*
 * Feeds made-up quote records to CRealtimePriceMerge::MergeRealtimePrice and compares what the
 * merchandise holds afterwards. Several tests merge a full record in mode 0 as the baseline and
 * then an update in mode 1 whose fields carry not-sent marks, so that kept, replaced and rescaled
 * values can be told apart. Stamps matter: a snapshot older than the held quote is dropped, so
 * later steps use later seconds. The last argument of the merge is 0 beside mode 0 and 1 beside
 * the other modes.
 */
#include "hub/RealtimePriceMerge.h"

#include <gtest/gtest.h>

#include "model/RealtimePrice.h"
#include "tests/hub/HubTestModel.h"

namespace {

CRealtimePrice Record(int iMode, int64_t iSeconds)
{
  CRealtimePrice r;
  r.m_iUpdateMode = iMode;
  r.m_iMarketId = 1000;
  r.m_StrCode = L"00001";
  r.m_TimeCurrent = CMsTime(CGmtTime(iSeconds));
  return r;
}

// An incremental update that sends nothing but its stamp.
CRealtimePrice EmptyPush(int64_t iSeconds)
{
  // Only fields whose not-sent mark differs from the default need setting below; a total volume of
  // 0 already reads as not sent.
  CRealtimePrice r = Record(1, iSeconds);
  r.m_iStateCode = CRealtimePriceMerge::kStateNotSent;
  r.m_fServerValue2 = r.m_fServerValue3 = -1;
  // The arrays decay to pointers in the braced list, so writes through side land in r itself and
  // not in a copy.
  for (auto* side : {r.m_astBuyPrices, r.m_astSellPrices})
    for (int i = 0; i < CRealtimePrice::kLevels; i++)
      side[i] = T_PriceLevel{-1, -1, CRealtimePriceMerge::kOrderCountNotSent};
  return r;
}

struct MergeFixture : ::testing::Test
{
  // gtest builds a new fixture for each test, so no quote carries over from one test to the next.
  // pMerch points into this model and is good only as long as the model lives.
  CMerchManager Model;
  CMerch* pMerch = nullptr;
  void SetUp() override
  {
    CBreed* pBreed = hubtest::AddBreed(Model, 1, L"港股", L"HK");
    CMarket* pMarket = hubtest::AddMarket(*pBreed, 1000, L"主板", L"Main");
    pMerch = hubtest::AddMerch(*pMarket, L"00001", L"长和");
  }
  // Usable only after a merge has created the quote, since it dereferences the pointer unchecked.
  CRealtimePrice& Held() { return *pMerch->m_pRealtimePrice; }
};

TEST_F(MergeFixture, NullMerchReturnsZeroAndFirstRecordCreatesQuote)
{
  EXPECT_EQ(CRealtimePriceMerge::MergeRealtimePrice(nullptr, Record(0, 100), 0), 0);
  CRealtimePrice r = EmptyPush(100);
  r.m_fPriceNew = 10;
  EXPECT_EQ(CRealtimePriceMerge::MergeRealtimePrice(pMerch, r, 1), 1);
  ASSERT_TRUE(pMerch->m_pRealtimePrice);
  EXPECT_FLOAT_EQ(Held().m_fPriceNew, 10);
  EXPECT_EQ(Held().m_iMarketId, -1);  // an update does not bring market and code
}

TEST_F(MergeFixture, PushShiftsRecentPricesOnlyWithALatestPrice)
{
  CRealtimePrice full = Record(0, 100);
  // Newest first: the push puts 10.5 in front, each price moves back one place and the oldest,
  // 10.0, falls out.
  const float recent[] = {10.4f, 10.3f, 10.2f, 10.1f, 10.0f};
  std::copy(std::begin(recent), std::end(recent), full.m_afPreDone);
  CRealtimePriceMerge::MergeRealtimePrice(pMerch, full, 0);

  CRealtimePrice push = EmptyPush(101);
  push.m_fPriceNew = 10.5f;
  CRealtimePriceMerge::MergeRealtimePrice(pMerch, push, 1);
  const float shifted[] = {10.5f, 10.4f, 10.3f, 10.2f, 10.1f};
  for (int i = 0; i < 5; i++)
    EXPECT_FLOAT_EQ(Held().m_afPreDone[i], shifted[i]) << i;

  CRealtimePriceMerge::MergeRealtimePrice(pMerch, EmptyPush(102), 1);  // no latest price: unchanged
  for (int i = 0; i < 5; i++)
    EXPECT_FLOAT_EQ(Held().m_afPreDone[i], shifted[i]) << i;
}

TEST_F(MergeFixture, SentinelsTable)
{
  CRealtimePrice full = Record(0, 100);
  full.m_fVolumeTotal = 5000;
  full.m_iStateCode = 2;
  full.m_fServerValue2 = 7;
  // Level 2 rather than level 0, so that a merge handling just the first level would be noticed.
  full.m_astBuyPrices[2] = T_PriceLevel{9.8f, 300, 4};
  CRealtimePriceMerge::MergeRealtimePrice(pMerch, full, 0);

  // An update sending nothing keeps every value.
  CRealtimePriceMerge::MergeRealtimePrice(pMerch, EmptyPush(101), 1);
  EXPECT_FLOAT_EQ(Held().m_fVolumeTotal, 5000);  // total volume 0 keeps the stored one
  EXPECT_EQ(Held().m_iStateCode, 2);               // 4 is not sent
  EXPECT_FLOAT_EQ(Held().m_fServerValue2, 7);      // -1 is not sent
  EXPECT_FLOAT_EQ(Held().m_astBuyPrices[2].m_fPrice, 9.8f);
  EXPECT_FLOAT_EQ(Held().m_astBuyPrices[2].m_fVolume, 300);
  EXPECT_EQ(Held().m_astBuyPrices[2].m_iCount, 4);  // 65535 is not sent

  // A snapshot with the same sentinels stores zeros in the levels.
  CRealtimePrice snap = EmptyPush(102);
  // Turning the empty push into a snapshot changes the meaning of its marks: a snapshot replaces
  // the levels, so -1 and the not-sent count must end up as 0 and not be stored as they are.
  snap.m_iUpdateMode = 0;
  CRealtimePriceMerge::MergeRealtimePrice(pMerch, snap, 0);
  EXPECT_FLOAT_EQ(Held().m_astBuyPrices[2].m_fPrice, 0);
  EXPECT_FLOAT_EQ(Held().m_astBuyPrices[2].m_fVolume, 0);
  EXPECT_EQ(Held().m_astBuyPrices[2].m_iCount, 0);
  EXPECT_EQ(Held().m_StrCode, CString(L"00001"));
}

TEST_F(MergeFixture, StaleSnapshotDroppedSameStampApplied)
{
  CRealtimePrice a = Record(0, 100);
  a.m_fPriceNew = 1;
  CRealtimePriceMerge::MergeRealtimePrice(pMerch, a, 0);
  CRealtimePrice old = Record(0, 98);
  old.m_fPriceNew = 2;
  // The return value is 1 even though the record is dropped, so it does not tell whether the quote
  // changed; the price check below does.
  EXPECT_EQ(CRealtimePriceMerge::MergeRealtimePrice(pMerch, old, 0), 1);
  EXPECT_FLOAT_EQ(Held().m_fPriceNew, 1);
  CRealtimePrice same = Record(0, 100);
  same.m_fPriceNew = 3;
  CRealtimePriceMerge::MergeRealtimePrice(pMerch, same, 0);
  EXPECT_FLOAT_EQ(Held().m_fPriceNew, 3);
}

TEST_F(MergeFixture, VolumeScaleAppliesOnlyToArrivedValues)
{
  // With a scale of 100, a total of 50000 is held as 500, a current volume of 200 as 2 and a level
  // volume of 1000 as 10.
  pMerch->m_pMarket->m_iVolScale = 100;
  CRealtimePrice full = Record(0, 100);
  full.m_fVolumeTotal = 50000;
  full.m_fVolumeCur = 200;
  full.m_astSellPrices[0] = T_PriceLevel{10, 1000, 3};
  CRealtimePriceMerge::MergeRealtimePrice(pMerch, full, 0);
  EXPECT_FLOAT_EQ(Held().m_fVolumeTotal, 500);
  EXPECT_FLOAT_EQ(Held().m_astSellPrices[0].m_fVolume, 10);

  // Only the total volume arrives: the kept current volume and level volume are not divided again.
  CRealtimePrice push = EmptyPush(101);
  push.m_fVolumeTotal = 60000;
  CRealtimePriceMerge::MergeRealtimePrice(pMerch, push, 1);
  EXPECT_FLOAT_EQ(Held().m_fVolumeTotal, 600);
  EXPECT_FLOAT_EQ(Held().m_fVolumeCur, 2);
  EXPECT_FLOAT_EQ(Held().m_astSellPrices[0].m_fVolume, 10);

  // With nothing sent, dividing the held total once more would give 6 instead of 600.
  CRealtimePriceMerge::MergeRealtimePrice(pMerch, EmptyPush(102), 1);
  EXPECT_FLOAT_EQ(Held().m_fVolumeTotal, 600);
  EXPECT_FLOAT_EQ(Held().m_astSellPrices[0].m_fVolume, 10);
}

TEST_F(MergeFixture, OtherUpdateKindCopiesOnlyStatusWordsAndExtra)
{
  CRealtimePrice a = Record(0, 100);
  a.m_fPriceNew = 1;
  CRealtimePriceMerge::MergeRealtimePrice(pMerch, a, 0);
  // Mode 7 is neither snapshot nor update: its price of 9 must not reach the quote, while the
  // extra word does.
  CRealtimePrice odd = Record(7, 101);
  odd.m_fPriceNew = 9;
  odd.m_aiExtra[0] = 42;
  CRealtimePriceMerge::MergeRealtimePrice(pMerch, odd, 1);
  EXPECT_FLOAT_EQ(Held().m_fPriceNew, 1);
  EXPECT_EQ(Held().m_aiExtra[0], 42);
}

}  // namespace

/*
 * Checks one merchandise and the data attached to it: caches, receipt times, trend and buy/sell
 * series, index values and the previous day's reference figures. The fixture puts the merchandise
 * into a market with known sessions and trading days, because the day-based answers come from the
 * market. Tests then fill in bars or a quote as needed and call the update or query methods.
 * Several update methods treat a single point as a push and a longer list as a batch.
 */
#include "model/Merch.h"

#include <gtest/gtest.h>

#include "model/Market.h"

namespace {

CGmtTime Date(int day) { return CGmtTime(2015, 6, day, 0, 0, 0); }
CGmtTime MerchTimeAt(int day, int h, int m, int s = 0) { return CGmtTime(2015, 6, day, h, m, s); }

// The market owns the merchandise, so the pointer lives as long as the fixture. The 6th and 7th
// are missing from the trading days.
struct Fixture
{
  CMarket market{nullptr};
  CMerch* merch;
  Fixture()
  {
    market.m_iMarketId = 1000;
    market.m_iTimeInit = 540;
    market.m_iMarketKind = 1;
    market.m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
    market.m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 899});
    for (int d : {3, 4, 5, 8}) market.m_aRecentTradingDays.Add(Date(d));
    CMerchInfo info;
    info.m_StrCode = L"600000";
    merch = market.AddMerch(info);
  }
  // Each field has its own hundred plus the day, so an expected number names its source: 203 is
  // the close of the 3rd and 304 the average of the 4th. The merchandise takes ownership, and each
  // call adds another node.
  CMerchKLineNode& DayBars(std::initializer_list<int> days)
  {
    auto node = std::make_unique<CMerchKLineNode>();
    node->m_eKLineTypeBase = EKTBDay;
    for (int d : days) {
      CKLine k;
      k.m_TimeCurrent = Date(d);
      k.m_fPriceOpen = 100 + d;
      k.m_fPriceClose = 200 + d;
      k.m_fPriceAvg = 300 + d;
      k.m_fHold = 400 + d;
      node->m_aKLines.Add(k);
    }
    merch->m_aKLineNodes.push_back(std::move(node));
    return *merch->m_aKLineNodes.back();
  }
};

// The element type can be deduced from a list of finished points, but must be given when the
// points themselves are written in braces.
template <class T>
CArray<T, const T&> Points(std::initializer_list<T> list)
{
  CArray<T, const T&> a;
  for (const T& p : list) a.Add(p);
  return a;
}

// The rate is the volume rate. The tests pass 0 to make a point invalid.
T_MerchTrendIndex Trend(CGmtTime t, float rate = 1) { return T_MerchTrendIndex{t.GetTime(), rate, 1, 1}; }

}  // namespace

TEST(MerchTest, NewMerchandise)
{
  Fixture f;
  EXPECT_NE(f.merch->m_pFinanceData, nullptr);
  EXPECT_NE(f.merch->m_pAuxRecord, nullptr);
  EXPECT_EQ(f.merch->m_pRealtimePrice, nullptr);
  // The finance and auxiliary records that exist from the start do not count as caches.
  EXPECT_FALSE(f.merch->HasCaches());
  f.merch->m_pTimeSales = std::make_unique<CMerchTimeSales>();
  EXPECT_TRUE(f.merch->HasCaches());
  f.DayBars({3});
  int index;
  CMerchKLineNode* node;
  EXPECT_TRUE(f.merch->FindMerchKLineNode(EKTBDay, index, node));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(f.merch->FindMerchKLineNode(EKTBMinute, index, node));
  EXPECT_EQ(index, -1);
  f.merch->FreeCaches();
  EXPECT_FALSE(f.merch->HasCaches());
}

TEST(MerchTest, PublicFilesAreStaleAfterSevenMillionTwoHundredThousandSeconds)
{
  Fixture f;
  const CGmtTime received = MerchTimeAt(4, 10, 0);
  struct Case { CGmtTime receipt; CGmtTime now; bool stale; };
  // The limit itself is already stale: 7199999 seconds is fresh and 7200000 is not. An unset
  // receipt time and one later than now count as stale too, so the data is asked for again.
  const Case cases[] = {
      {CGmtTime(), received, true},
      {received, received + CGmtTimeSpan(7200), false},
      {received, received + CGmtTimeSpan(7199999), false},
      {received, received + CGmtTimeSpan(7200000), true},
      {received, received - CGmtTimeSpan(1), true},  // a receipt in the future
  };
  for (const auto& c : cases) {
    f.merch->m_TimeWeightData = c.receipt;
    f.merch->m_TimeFinanceData = c.receipt;
    EXPECT_EQ(f.merch->IsWeightDataStale(c.now), c.stale) << (c.now - c.receipt).GetTotalSeconds();
    EXPECT_EQ(f.merch->IsFinanceDataStale(c.now), c.stale);
  }
}

TEST(MerchTest, LinkedMerchandiseAndAuctions)
{
  Fixture f;
  CArray<CMerch*, CMerch*> links;
  links.Add(f.merch);
  f.merch->SetLinkMerchs(links);
  // An empty list of links is ignored and the old one stays, unlike the auctions below, where an
  // empty list clears what is held.
  f.merch->SetLinkMerchs(CArray<CMerch*, CMerch*>());
  EXPECT_EQ(f.merch->m_aLinkMerchs.GetSize(), 1);
  f.merch->SetAuctions(Points<T_MerchAuction>({{1, 2, 3, '1'}}));
  EXPECT_EQ(f.merch->m_aAuctions.GetSize(), 1);
  f.merch->SetAuctions(CArray<T_MerchAuction, const T_MerchAuction&>());
  EXPECT_EQ(f.merch->m_aAuctions.GetSize(), 0);
}

TEST(MerchTest, DayOpenForData)
{
  Fixture f;
  // The last session minute, 14:59, ends at 15:00, and the day stays open for data three minutes
  // longer, up to but not including 15:03:00.
  EXPECT_TRUE(f.merch->IsDayOpen(MerchTimeAt(4, 15, 2, 59)));
  EXPECT_FALSE(f.merch->IsDayOpen(MerchTimeAt(4, 15, 3, 0)));
  EXPECT_TRUE(f.merch->IsDayOpen(MerchTimeAt(1, 15, 3, 0)));  // no trading day
  // Without a quote the day counts as open for quotes even after that limit, so a first one can
  // still be fetched. Once a quote is held, the limit applies.
  EXPECT_TRUE(f.merch->IsDayOpenForQuote(MerchTimeAt(4, 15, 3, 0)));
  f.merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  EXPECT_FALSE(f.merch->IsDayOpenForQuote(MerchTimeAt(4, 15, 3, 0)));
}

TEST(MerchTest, TrendIndexUpdates)
{
  Fixture f;
  auto& held = f.merch->m_aTrendIndexs;
  EXPECT_FALSE(f.merch->UpdateTrendIndex(Points<T_MerchTrendIndex>({})));
  // A batch with an invalid point: the valid ones replace the series.
  EXPECT_TRUE(f.merch->UpdateTrendIndex(Points({Trend(MerchTimeAt(4, 10, 4)), Trend(MerchTimeAt(4, 10, 4, 30), 0), Trend(MerchTimeAt(4, 10, 5))})));
  // The middle point has a volume rate of 0 and is dropped; the other two form the series.
  ASSERT_EQ(held.GetSize(), 2);
  // Pushed points.
  EXPECT_TRUE(f.merch->UpdateTrendIndex(Points({Trend(MerchTimeAt(4, 10, 5, 40), 7)})));
  // The pushed point at 10:05:40 falls into the minute of the last held one, 10:05, and replaces
  // it instead of being added.
  ASSERT_EQ(held.GetSize(), 2);
  EXPECT_EQ(held[1].m_fVolumeRate, 7);
  // A pushed point older than the last held one is refused, and so is a newer one with a rate of
  // 0.
  EXPECT_FALSE(f.merch->UpdateTrendIndex(Points({Trend(MerchTimeAt(4, 10, 4))})));
  EXPECT_FALSE(f.merch->UpdateTrendIndex(Points({Trend(MerchTimeAt(4, 10, 7), 0)})));
  // The first point of a later minute is appended.
  EXPECT_TRUE(f.merch->UpdateTrendIndex(Points({Trend(MerchTimeAt(4, 10, 6))})));
  EXPECT_EQ(held.GetSize(), 3);
  // A batch of nothing valid keeps the series.
  EXPECT_TRUE(f.merch->UpdateTrendIndex(Points({Trend(MerchTimeAt(4, 11, 0), 0), Trend(CGmtTime())})));
  EXPECT_EQ(held.GetSize(), 3);
}

TEST(MerchTest, MinuteBuySellBatchesReplaceAsTheyAre)
{
  Fixture f;
  // A batch is stored unchecked, so even the entry with time 0 is kept. A single point is checked:
  // the negative value is refused and the valid one appended.
  EXPECT_TRUE(f.merch->UpdateMinuteBS(Points<T_MinuteBS>({{0, 1, 1}, {MerchTimeAt(4, 10, 0).GetTime(), 2, 2}})));
  EXPECT_EQ(f.merch->m_aMinuteBS.GetSize(), 2);
  EXPECT_FALSE(f.merch->UpdateMinuteBS(Points<T_MinuteBS>({{MerchTimeAt(4, 10, 1).GetTime(), -1, 2}})));
  EXPECT_TRUE(f.merch->UpdateMinuteBS(Points<T_MinuteBS>({{MerchTimeAt(4, 10, 1).GetTime(), 1, 2}})));
  EXPECT_EQ(f.merch->m_aMinuteBS.GetSize(), 3);
}

TEST(MerchTest, IndexValues)
{
  Fixture f;
  CArray<float, float> four, three;
  for (float v : {1.f, 2.f, 3.f, 4.f}) four.Add(v);
  for (float v : {1.f, 2.f, 3.f}) three.Add(v);
  // The first argument is the number of values per index and the second a bit mask of indexes,
  // served from the lowest bit up. 0x5 holds bits 1 and 4, so bit 1 gets 1 and 2, and bit 4 gets 3
  // and 4.
  EXPECT_TRUE(f.merch->SetIndexValues(2, 0x5, four));
  EXPECT_EQ(f.merch->m_mapIndexValues[1], std::make_pair(1.f, 2.f));
  EXPECT_EQ(f.merch->m_mapIndexValues[4], std::make_pair(3.f, 4.f));
  f.merch->m_mapIndexValues.clear();
  // Three values do not cover two pairs. The call fails, but the first pair has been stored by
  // then.
  EXPECT_FALSE(f.merch->SetIndexValues(2, 0x5, three));
  EXPECT_EQ(f.merch->m_mapIndexValues.size(), 1u);
  // With one value per index, it goes into the second half of the pair. The third value is left
  // over and does no harm.
  EXPECT_TRUE(f.merch->SetIndexValues(1, 0x8000002, three));
  EXPECT_EQ(f.merch->m_mapIndexValues[2].second, 1.f);
  EXPECT_EQ(f.merch->m_mapIndexValues[0x8000000].second, 2.f);
  // Only one or two values per index are accepted here, and an empty mask is refused.
  EXPECT_FALSE(f.merch->SetIndexValues(3, 1, three));
  EXPECT_FALSE(f.merch->SetIndexValues(1, 0, three));
}

TEST(MerchTest, PreviousReferencePriceAndOpenInterest)
{
  Fixture f;
  float refer, settle, hold;
  // With neither bars nor a quote there is nothing to answer from.
  EXPECT_FALSE(f.merch->GetPrevReferPrice(MerchTimeAt(4, 10, 0), refer, settle));
  // The 5th is a trading day without a bar, which the later cases need.
  f.DayBars({3, 4, 8});
  // The first bar's date: its open twice.
  ASSERT_TRUE(f.merch->GetPrevReferPrice(MerchTimeAt(3, 10, 0), refer, settle));
  EXPECT_EQ(refer, 103);
  EXPECT_EQ(settle, 103);
  ASSERT_TRUE(f.merch->GetPrevHold(MerchTimeAt(3, 10, 0), hold));
  // The first bar has no predecessor, so the previous open interest is reported as 0 and the call
  // still succeeds.
  EXPECT_EQ(hold, 0);
  // A later bar: the previous bar's close and average.
  ASSERT_TRUE(f.merch->GetPrevReferPrice(MerchTimeAt(4, 10, 0), refer, settle));
  EXPECT_EQ(refer, 203);
  EXPECT_EQ(settle, 303);
  ASSERT_TRUE(f.merch->GetPrevHold(MerchTimeAt(4, 10, 0), hold));
  EXPECT_EQ(hold, 403);
  // No bar on the 5th: the previous trading day's bar (the 4th), close or average by market kind.
  ASSERT_TRUE(f.merch->GetPrevReferPrice(MerchTimeAt(5, 10, 0), refer, settle));
  EXPECT_EQ(refer, 204);
  EXPECT_EQ(settle, 304);
  // With this market kind the reference price switches from the previous day's close, 204, to its
  // average, 304.
  f.market.m_iMarketKind = 0;
  ASSERT_TRUE(f.merch->GetPrevReferPrice(MerchTimeAt(5, 10, 0), refer, settle));
  EXPECT_EQ(refer, 304);
  // A quote of the same trading day wins.
  auto q = std::make_unique<CRealtimePrice>();
  q->m_TimeCurrent = CMsTime(MerchTimeAt(5, 9, 31));
  q->m_fPricePrevClose = 1;
  q->m_fPricePrevBalance = 2;
  q->m_fHoldPrev = 3;
  f.merch->m_pRealtimePrice = std::move(q);
  // The quote is from 09:31 and the question is about 14:00, but both lie in the same trading day.
  // The quote's previous close is used as the reference although the market kind is still 0.
  ASSERT_TRUE(f.merch->GetPrevReferPrice(MerchTimeAt(5, 14, 0), refer, settle));
  EXPECT_EQ(refer, 1);
  EXPECT_EQ(settle, 2);
  ASSERT_TRUE(f.merch->GetPrevHold(MerchTimeAt(5, 14, 0), hold));
  EXPECT_EQ(hold, 3);
}

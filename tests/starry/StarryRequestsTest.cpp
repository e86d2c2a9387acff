// The scatter chart's requests: the 200 rule, batches of at most 20 attend entries, the 60-second give-up, the
// sessions that make a price final, the five-minute refresh (also for a Hong Kong block after the mainland close)
// and the view's own merchandise.
#include <gtest/gtest.h>

#include <set>

#include "model/MmiCommSession.h"
#include "tests/starry/StarryTestSupport.h"

namespace {

using starrytest::CStarryFixture;

int Outstanding(CStarryFixture& f)
{
  return (int)(f.view->GetRequestQueue().size() + f.view->GetSmartAttendMerchs().GetSize());
}

TEST(StarryRequests, SmallBlocksQueueEveryMemberLargerOnesOnlyTheStale)
{
  struct T_Case
  {
    const char* name;
    int size;
    float shares;  // of the members with a fresh price
    int expected;
  };
  const std::vector<T_Case> cases = {
      {"200 members: all", 200, 1000, 200},
      {"201 members: the stale ones", 201, 1000, 100},
      {"201 members, finance figures unusable", 201, 50, 201},
  };
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.name);
    CStarryFixture f;
    f.Create();
    for (int i = 0; i < 101; ++i) {
      f.SetFinance(f.Sh(i), c.shares, 10);
      f.Answer(f.Sh(i), 10, 10);
    }
    f.SetTime(10, 0, 59);  // 59 s later the answers are still fresh
    f.view->SetBlock(f.ShanghaiBlock(0, c.size), TRUE);
    EXPECT_EQ(Outstanding(f), c.expected);
  }
}

TEST(StarryRequests, BatchesNeverHoldMoreThanTwentyEntries)
{
  CStarryFixture f;
  f.Create();
  f.manager.requests.clear();
  f.view->SetBlock(f.ShanghaiBlock(0, 100), TRUE);
  auto prices = f.PriceRequests();
  ASSERT_EQ(prices.size(), 1u);
  ASSERT_EQ(prices[0].size(), 20u);
  std::set<CString> codes;
  for (const CMerchKey& key : prices[0]) codes.insert(key.m_StrCode);
  EXPECT_EQ(codes.size(), 20u);
  EXPECT_EQ(*codes.begin(), L"600000");
  EXPECT_EQ(*codes.rbegin(), L"600019");
  // Every merchandise of the batch also asks for its finance file.
  EXPECT_EQ(f.CountRequests(ECTReqPublicFile), 20);
  for (const auto& s : f.manager.OfType(ECTReqPublicFile))
    EXPECT_EQ(static_cast<const CMmiReqPublicFile*>(s.req.get())->m_eFileType, EPFTFinance);
  EXPECT_TRUE(f.HasTimer(KTimerIdStarryStall));

  // Answers free places; the next batch waits until fewer than 3 entries are left, then fills up to 20.
  int answered = 0;
  int most = 0;
  while (!f.view->GetRequestQueue().empty() || f.view->GetSmartAttendMerchs().GetSize() > 0) {
    const CSmartAttendMerchArray entries = f.view->GetSmartAttendMerchs();
    ASSERT_GT(entries.GetSize(), 0);
    f.Answer(entries[0].m_pMerch, 10, 10);
    ++answered;
    most = std::max<int>(most, (int)f.view->GetSmartAttendMerchs().GetSize());
    if (f.view->GetSmartAttendMerchs().GetSize() >= 3) {
      EXPECT_FALSE(f.HasTimer(KTimerIdStarryBatch));
    } else if (!f.view->GetRequestQueue().empty()) {
      ASSERT_TRUE(f.HasTimer(KTimerIdStarryBatch));
      f.FireTimer(KTimerIdStarryBatch);
      most = std::max<int>(most, (int)f.view->GetSmartAttendMerchs().GetSize());
    }
    ASSERT_LE(answered, 100);
  }
  EXPECT_EQ(answered, 100);
  EXPECT_LE(most, KStarryBatchLimit);
  // 20 at first, then 18 each time two are left, the last 8 alone.
  EXPECT_EQ(f.PriceRequests().size(), 6u);
  EXPECT_TRUE(f.view->IsRefreshActive());
}

TEST(StarryRequests, AnEntryIsGivenUpAfterSixtySeconds)
{
  CStarryFixture f;
  f.Create();
  f.view->SetBlock(f.ShanghaiBlock(0, 40), TRUE);
  ASSERT_EQ(f.view->GetSmartAttendMerchs().GetSize(), 20);
  // 60 s: still waiting; nothing new goes out.
  f.SetTime(10, 1, 0);
  f.view->SendNextBatch();
  EXPECT_EQ(f.view->GetSmartAttendMerchs()[0].m_pMerch, f.Sh(0));
  EXPECT_EQ(f.PriceRequests().size(), 1u);
  // 61 s: the silent server's entries go, the next twenty are asked for (timer 100010, then 100009).
  f.SetTime(10, 1, 1);
  f.FireTimer(KTimerIdStarryStall);
  f.FireTimer(KTimerIdStarryBatch);
  const CSmartAttendMerchArray& entries = f.view->GetSmartAttendMerchs();
  ASSERT_EQ(entries.GetSize(), 20);
  EXPECT_EQ(entries[0].m_pMerch, f.Sh(20));
  EXPECT_EQ(f.PriceRequests().size(), 2u);
}

TEST(StarryRequests, APriceAfterTheSessionsIsFinal)
{
  CStarryFixture f;
  f.Create();
  CMerch* live = f.Sh(0);
  CMerch* final = f.Sh(1);
  f.SetTime(15, 1);
  f.Answer(live, 10, 10);   // close + 1 minute: may still change
  f.SetTime(15, 3);
  f.Answer(final, 10, 10);  // close + 3 minutes: the day's last price
  EXPECT_TRUE(f.view->IsRequestable(live));
  EXPECT_FALSE(f.view->IsRequestable(final));
  EXPECT_TRUE(f.view->IsRequestable(f.Sh(2)));  // never priced
  f.SetTime(15, 10);
  f.view->SetBlock(f.ShanghaiBlock(0, 3), TRUE);
  const CSmartAttendMerchArray& entries = f.view->GetSmartAttendMerchs();
  ASSERT_EQ(entries.GetSize(), 2);
  EXPECT_EQ(entries[0].m_pMerch, live);
  EXPECT_EQ(entries[1].m_pMerch, f.Sh(2));
}

// The refresh check: the block's prices at a time, then the check at another.
struct T_RefreshCase
{
  const char* name;
  bool hongKong;
  int xAxis, yAxis;
  int pricedHour, pricedMinute;
  int checkHour, checkMinute;
  bool refreshes;
};

TEST(StarryRequests, TheFiveMinuteCheck)
{
  const std::vector<T_RefreshCase> cases = {
      {"mainland block while open", false, 78, 6, 10, 0, 10, 5, true},
      {"mainland block after its close, prices final", false, 78, 6, 15, 5, 15, 30, false},
      {"mainland block after its close, a price before it", false, 78, 6, 14, 50, 15, 30, true},
      {"both axes finance", false, 78, 85, 10, 0, 10, 5, false},
      {"Hong Kong block between the mainland and its own close", true, 78, 6, 15, 10, 15, 30, true},
      {"Hong Kong block after its own close", true, 78, 6, 16, 5, 16, 30, false},
  };
  for (const T_RefreshCase& c : cases) {
    SCOPED_TRACE(c.name);
    CStarryFixture f;
    f.Create();
    f.view->SetAxes(c.xAxis, c.yAxis);
    const T_BlockDesc block = c.hongKong ? f.Block(7700) : f.ShanghaiBlock(0, 20);
    f.SetTime(c.pricedHour, c.pricedMinute);
    f.view->SetBlock(block, TRUE);
    for (int i = 0; i < block.m_aMerchs.GetSize(); ++i) {
      f.SetFinance(block.m_aMerchs[i], 1000, 100);
      f.Answer(block.m_aMerchs[i], 10, 10);
    }
    f.view->SetBlock(block, FALSE);  // an empty queue, the loading flag clear
    f.SetTime(c.checkHour, c.checkMinute);
    f.FireTimer(KTimerIdStarryRefresh);
    EXPECT_EQ(f.view->IsRefreshActive() == TRUE, c.refreshes);
    // The first member asked for again at the check.
    EXPECT_EQ(f.view->GetRequestTime(block.m_aMerchs[0]) == f.hub.GetServerTime(), c.refreshes);
    EXPECT_EQ(f.HasTimer(KTimerIdStarryRefill), c.refreshes);
  }
}

TEST(StarryRequests, TheRefreshCloseIsTheLatestOfTheBlocksMarkets)
{
  CStarryFixture f;
  f.Create();
  T_BlockDesc mixed = f.ShanghaiBlock(0, 2);
  mixed.m_aMerchs.Add(f.Hk(0));
  f.view->SetBlock(mixed, FALSE);
  CGmtTime close;
  ASSERT_TRUE(f.view->GetRefreshClose(f.hub.GetServerTime(), close));
  CMarketIOCTimeInfo hk;
  ASSERT_TRUE(f.Hk(0)->m_pMarket->GetRecentTradeDay(f.hub.GetServerTime(), hk));
  EXPECT_EQ(close, hk.m_TimeClose.m_Time);
  // Markets without a trading day: the Shanghai index's market stands in.
  for (const auto& breed : f.hub.m_MerchManager.m_aBreeds)
    for (const auto& market : breed->m_aMarkets)
      if (market->m_iMarketId != starrytest::KIndex) market->m_aRecentTradingDays.RemoveAll();
  CMarketIOCTimeInfo index;
  ASSERT_TRUE(f.Merch(starrytest::KIndex, L"000001")->m_pMarket->GetRecentTradeDay(f.hub.GetServerTime(), index));
  ASSERT_TRUE(f.view->GetRefreshClose(f.hub.GetServerTime(), close));
  EXPECT_EQ(close, index.m_TimeClose.m_Time);
}

TEST(StarryRequests, TheViewsOwnMerchandiseIsAttendedLater)
{
  CStarryFixture f;
  f.Create();
  f.view->SetBlock(f.ShanghaiBlock(0, 5), TRUE);
  // Chosen outside the block: attended 200 ms later; a second choice in between takes the place of the first.
  f.view->OnVDataMerchChanged(starrytest::KShanghai, L"600100", f.Sh(100));
  ASSERT_TRUE(f.HasTimer(KTimerIdStarryAttend));
  f.view->OnVDataMerchChanged(starrytest::KShanghai, L"600101", f.Sh(101));
  const size_t before = f.PriceRequests().size();
  f.FireTimer(KTimerIdStarryAttend);
  EXPECT_FALSE(f.HasTimer(KTimerIdStarryAttend));
  auto prices = f.PriceRequests();
  ASSERT_EQ(prices.size(), before + 1);
  ASSERT_EQ(prices.back().size(), 1u);
  EXPECT_EQ(prices.back()[0].m_StrCode, L"600101");
  // One with a final price is not asked for again.
  f.SetTime(15, 5);
  f.Answer(f.Sh(102), 10, 10);
  f.view->OnVDataMerchChanged(starrytest::KShanghai, L"600102", f.Sh(102));
  f.FireTimer(KTimerIdStarryAttend);
  EXPECT_EQ(f.PriceRequests().size(), before + 1);
}

TEST(StarryRequests, AnswersBeforeTheFirstDataOnlyDropTheirEntry)
{
  CStarryFixture f;
  f.Create(CRect(0, 0, 800, 500), false);
  f.view->SetBlock(f.ShanghaiBlock(0, 5), TRUE);
  EXPECT_EQ(f.PriceRequests().size(), 0u);  // not ready: nothing asked
  iotest::DrainPosted();
  ASSERT_EQ(f.PriceRequests().size(), 1u);
  EXPECT_EQ(f.PriceRequests()[0].size(), 5u);
  EXPECT_TRUE(f.HasTimer(KTimerIdStarryRefresh));
}

}  // namespace

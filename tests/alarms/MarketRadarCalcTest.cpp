// The market radar engine: the request queue with priced instruments first, batches of 18 with the
// once-a-minute guard and the requests as sent, the intake of prices and trades into ready records, the
// evaluation pass with new and repeated hits and drops, the results in time order, settings changes and the
// real calculation thread.
#include "features/alarms/MarketRadarCalc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "common/EtcConfig.h"
#include "model/Market.h"
#include "model/MarketIOCTimeInfo.h"
#include "model/MmiCommQuote.h"
#include "platform/core/Clock.h"
#include "tests/boards/BoardsTestSupport.h"
#include "tests/common/TempWorkDir.h"

namespace {

using boardstest::CBoardsHub;

const CGmtTime kRadarDay(2026, 3, 2, 0, 0, 0);

struct CRecordingRadarListener : CMarketRadarListener
{
  void OnRadarResults(const std::map<CMerch*, T_MarketRadarResult>& results, int kind) override
  {
    std::lock_guard<std::mutex> lock(mutex);
    batches.push_back({kind, results});
    changed.notify_all();
  }
  void OnRadarDropped(CMerch* merch, int kind) override
  {
    std::lock_guard<std::mutex> lock(mutex);
    dropped.push_back({merch, kind});
  }
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::pair<int, std::map<CMerch*, T_MarketRadarResult>>> batches;
  std::vector<std::pair<CMerch*, int>> dropped;
};

struct CRadarFixture : CBoardsHub
{
  CRadarFixture()
  {
    // Sessions 09:30-11:30 and 13:00-15:00 Shanghai time, trading on the test day; 10:00 on the server.
    for (const auto& breed : hub.m_MerchManager.m_aBreeds)
      for (const auto& market : breed->m_aMarkets)
      {
        market->m_iTimeInit = 0;
        market->m_aOpenCloseTimes.RemoveAll();
        market->m_aOpenCloseTimes.Add(T_OpenCloseTime{90, 210});
        market->m_aOpenCloseTimes.Add(T_OpenCloseTime{300, 420});
        market->m_aRecentTradingDays.RemoveAll();
        market->m_aRecentTradingDays.Add(CGmtTime(kRadarDay.GetTime() - 3 * 86400));
        market->m_aRecentTradingDays.Add(kRadarDay);
      }
    hub.SetServerTimeForTest(CGmtTime(kRadarDay.GetTime() + 2 * 3600));
    radar.BindHub(&hub);
    radar.AddListener(&listener);
  }
  ~CRadarFixture() { radar.StopThreads(); }
  CMerch* Stock(int n) { return Merch(boardstest::kAMarket, CString::Formatted(L"%06d", 600000 + n)); }
  void Scope(int count)
  {
    T_MarketRadarParameter param;
    param.m_iMerchRange = T_MarketRadarParameter::KRangeCustom;
    for (int i = 0; i < count; ++i) param.m_aMerchs.Add(Stock(i));
    radar.SetParameter(param);
  }
  // A price of the stock: previous close 10, a float of 1,000,000 shares.
  CRealtimePrice PriceOf(CMerch* merch, float latest)
  {
    CRealtimePrice p;
    p.m_iMarketId = merch->m_iMarketId;
    p.m_StrCode = merch->m_StrCode;
    p.m_fPricePrevClose = 10;
    p.m_fPriceOpen = 10;
    p.m_fPriceNew = latest;
    p.m_fPriceHigh = std::max(latest, 10.0f);
    p.m_fPriceLow = std::min(latest, 10.0f);
    p.m_fVolumeTotal = 10000;
    p.m_fChangeRate = 1;
    return p;
  }
  CTickArray TicksAt(float price)
  {
    CTickArray ticks;
    for (int i = 0; i < 4; ++i)
    {
      CTick t;
      t.m_TimeCurrent = CMsTime(CGmtTime(kRadarDay.GetTime() + 2 * 3600 - 40 + 10 * i));
      t.m_fPrice = price;
      t.m_fVolume = 100;
      t.m_fAmount = price * 100;
      ticks.Add(t);
    }
    return ticks;
  }
  void Feed(CMerch* merch, float latest)
  {
    radar.OnPriceData(merch, PriceOf(merch, latest));
    radar.OnTickData(merch, TicksAt(latest));
  }
  TempWorkDir work;  // the settings are saved on every change
  CMarketRadarCalc radar;
  CRecordingRadarListener listener;
};

std::vector<CMerchKey> PriceKeys(const hubtest::SentRequest& s) { return s.keys; }

TEST(MarketRadarCalc, PricedInstrumentsFirstBatchesOfEighteenAndTheMinuteGuard)
{
  CRadarFixture f;
  f.Scope(20);
  CBoardsHub::Price(f.Stock(10), 10, 10);
  CBoardsHub::Price(f.Stock(11), 10, 10);

  ASSERT_EQ(f.radar.RequestFullRound(), 1);
  const auto prices = f.manager.SentOfType(ECTReqRealtimePrice);
  ASSERT_EQ(prices.size(), 1u);
  const std::vector<CMerchKey> keys = PriceKeys(prices[0]);
  ASSERT_EQ(keys.size(), 18u);
  EXPECT_EQ(keys[0].m_StrCode, CString(L"600010"));
  EXPECT_EQ(keys[1].m_StrCode, CString(L"600011"));
  EXPECT_EQ(keys[2].m_StrCode, CString(L"600000"));
  const auto sales = f.manager.SentOfType(ECTReqMerchTimeSales);
  ASSERT_EQ(sales.size(), 18u);
  const auto* first = dynamic_cast<const CMmiReqMerchTimeSales*>(sales[0].req.get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_StrCode, CString(L"600010"));
  EXPECT_EQ(first->m_eReqType, ERTCountBefore);
  EXPECT_EQ(first->m_iCount, 20);
  EXPECT_EQ(first->m_TimeStart, CGmtTime(f.hub.GetServerTime().GetTime() + 3600));
  EXPECT_EQ(f.radar.GetQueueForTest().size(), 2u);

  // The rest of the round; then a round within the minute finds nothing due: short, so 0.
  EXPECT_EQ(f.radar.RequestNextBatch(), 1);
  EXPECT_EQ(f.manager.SentOfType(ECTReqRealtimePrice).size(), 2u);
  EXPECT_EQ(f.radar.RequestFullRound(), 0);
  EXPECT_EQ(f.manager.SentOfType(ECTReqRealtimePrice).size(), 2u);
  EXPECT_TRUE(f.radar.GetQueueForTest().empty()) << "every entry looked at leaves the queue";
  EXPECT_EQ(f.radar.RequestNextBatch(), 0) << "empty queue";
  f.hub.SetServerTimeForTest(CGmtTime(f.hub.GetServerTime().GetTime() + 60));
  EXPECT_EQ(f.radar.RequestFullRound(), 1);
  EXPECT_EQ(f.manager.SentOfType(ECTReqRealtimePrice).back().keys.size(), 18u);
  EXPECT_EQ(f.radar.RequestNextBatch(), 1) << "the last two of the round";
  EXPECT_TRUE(f.radar.GetQueueForTest().empty());
}

TEST(MarketRadarCalc, ReadyRecordsNewAndRepeatedHitsAndDrops)
{
  CRadarFixture f;
  CMerch* stock = f.Stock(1);
  T_MarketRadarParameter param;
  const CGmtTime t0 = f.hub.GetServerTime();

  // A price alone makes the record; the trades make it ready.
  f.radar.OnPriceData(stock, f.PriceOf(stock, 10.6f));
  EXPECT_EQ(f.radar.GetReadyCountForTest(), 0u);
  f.radar.OnTickData(stock, f.TicksAt(10.6f));
  EXPECT_EQ(f.radar.GetReadyCountForTest(), 1u);

  EXPECT_EQ(f.radar.CalcPass(param, t0, platform::TickMilliseconds()), 1);
  ASSERT_EQ(f.listener.batches.size(), 2u);  // new, then repeated (empty)
  EXPECT_EQ(f.listener.batches[0].first, 0);
  ASSERT_EQ(f.listener.batches[0].second.count(stock), 1u);
  const T_MarketRadarResult& hit = f.listener.batches[0].second.at(stock);
  EXPECT_EQ(hit.m_iCondition, ERCRiseOver);
  EXPECT_EQ(hit.m_iDirection, 1);
  CMarketIOCTimeInfo day;
  ASSERT_TRUE(stock->m_pMarket->GetRecentTradeDay(t0, day));
  EXPECT_EQ(hit.m_TradeDay, day.m_TimeInit.m_Time);
  EXPECT_TRUE(f.listener.batches[1].second.empty());

  // The same hit again is a repeat.
  f.Feed(stock, 10.6f);
  f.radar.CalcPass(param, t0, platform::TickMilliseconds());
  ASSERT_EQ(f.listener.batches.size(), 4u);
  EXPECT_TRUE(f.listener.batches[2].second.empty());
  EXPECT_EQ(f.listener.batches[3].first, 1);
  EXPECT_EQ(f.listener.batches[3].second.count(stock), 1u);

  // A quiet price drops the hit (kind 1); a second quiet one has nothing left to drop.
  f.Feed(stock, 10.05f);
  f.radar.CalcPass(param, t0, platform::TickMilliseconds());
  f.Feed(stock, 10.05f);
  f.radar.CalcPass(param, t0, platform::TickMilliseconds());
  ASSERT_EQ(f.listener.dropped.size(), 1u);
  EXPECT_EQ(f.listener.dropped[0], std::make_pair(stock, 1));
  EXPECT_EQ(f.listener.batches.size(), 4u);
}

// The hub hands every price and trade answer of every view to its listeners: an index on a chart, a stock of
// another report. Those of instruments outside the scope make no record (no hit can come of them); those of the
// scope make the record ready, as the radar's own answers do.
TEST(MarketRadarCalc, TheHubsPricesAndTradesCountOnlyForTheScope)
{
  CRadarFixture f;
  f.Scope(2);
  struct T_Case
  {
    CMerch* merch;
    bool taken;
  };
  for (const T_Case& c : {T_Case{f.Stock(1), true}, T_Case{f.Stock(5), false}})
  {
    SCOPED_TRACE(c.merch->m_StrCode.GetString());
    const CRealtimePrice price = f.PriceOf(c.merch, 10.6f);
    f.radar.OnRealtimePriceUpdate(&price, 0, 0);
    c.merch->m_pTimeSales = std::make_unique<CMerchTimeSales>();
    c.merch->m_pTimeSales->m_aTicks.Append(f.TicksAt(10.6f));
    CMmiRespMerchTimeSales answer;
    answer.m_MerchTimeSales.m_iMarketId = c.merch->m_iMarketId;
    answer.m_MerchTimeSales.m_StrCode = c.merch->m_StrCode;
    f.radar.OnMerchTimeSalesAnswer(0, &answer);
    f.radar.OnRealtimePriceUpdate(&price, 0, 0);
    EXPECT_EQ(f.radar.HasRecordForTest(c.merch), c.taken);
  }
  EXPECT_EQ(f.radar.GetReadyCountForTest(), 1u);
}

TEST(MarketRadarCalc, DeliveryAtOnceEndsTheWalkAndResultsComeInTimeOrder)
{
  CRadarFixture f;
  T_MarketRadarParameter param;
  // Two rising stocks: 价幅突破 delivers at once, so one pass takes one of them.
  f.Feed(f.Stock(1), 10.6f);
  f.Feed(f.Stock(2), 10.6f);
  f.Feed(f.Stock(1), 10.6f);
  f.Feed(f.Stock(2), 10.6f);
  ASSERT_EQ(f.radar.GetReadyCountForTest(), 2u);
  EXPECT_EQ(f.radar.CalcPass(param, f.hub.GetServerTime(), platform::TickMilliseconds()), 1);
  EXPECT_EQ(f.radar.CalcPass(param, f.hub.GetServerTime(), platform::TickMilliseconds()), 1);

  CMarketRadarCalc::CResultMap batch;
  for (int i = 3; i < 6; ++i)
  {
    T_MarketRadarResult r;
    r.m_pMerch = f.Stock(i);
    r.m_iCondition = ERCHugeAmount;
    r.m_TimeHit = CGmtTime(kRadarDay.GetTime() + 1000 - 10 * i);
    batch[r.m_pMerch] = r;
  }
  f.radar.DeliverResults(batch);
  CArray<T_MarketRadarResult> results;
  f.radar.GetResults(results, nullptr);
  ASSERT_EQ(results.GetSize(), 5);
  for (int i = 1; i < results.GetSize(); ++i) EXPECT_LE(results[i - 1].m_TimeHit, results[i].m_TimeHit);
  EXPECT_EQ(results[0].m_pMerch, f.Stock(5));
}

TEST(MarketRadarCalc, StartedBeforeTheServerTimeIsKnownItFollowsTheHubsClock)
{
  // At start-up the radar runs before the login: the hub's clock is empty, or counts on from 0 by the
  // machine's ticks until the first quote tells it the servers' time.
  for (const int64_t unknown : {(int64_t)0, (int64_t)44945})
  {
    SCOPED_TRACE(unknown);
    CRadarFixture f;
    const CGmtTime serverTime = f.hub.GetServerTime();
    f.hub.SetServerTimeForTest(CGmtTime(unknown));
    f.Scope(3);
    ASSERT_EQ(f.radar.Start(), 1);
    f.radar.StopThreads();  // the calls below stand for the threads

    // Asked while the time is still unknown: the newest trades, not those up to a time in 1970.
    ASSERT_EQ(f.radar.RequestFullRound(), 1);
    auto sales = f.manager.SentOfType(ECTReqMerchTimeSales);
    ASSERT_FALSE(sales.empty());
    const auto* early = dynamic_cast<const CMmiReqMerchTimeSales*>(sales[0].req.get());
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->m_TimeStart.GetTime(), 0);

    f.hub.SetServerTimeForTest(serverTime);
    f.manager.requests.clear();
    ASSERT_EQ(f.radar.RequestFullRound(), 1);
    sales = f.manager.SentOfType(ECTReqMerchTimeSales);
    ASSERT_FALSE(sales.empty());
    const auto* first = dynamic_cast<const CMmiReqMerchTimeSales*>(sales[0].req.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_TimeStart, CGmtTime(serverTime.GetTime() + 3600)) << "today's trades, not 1970's";

    f.Feed(f.Stock(1), 10.6f);
    f.Feed(f.Stock(1), 10.6f);
    T_MarketRadarParameter param;
    ASSERT_EQ(f.radar.CalcPass(param, CGmtTime(unknown), platform::TickMilliseconds()), 1);
    ASSERT_FALSE(f.listener.batches.empty());
    ASSERT_EQ(f.listener.batches[0].second.count(f.Stock(1)), 1u);
    const T_MarketRadarResult& hit = f.listener.batches[0].second.at(f.Stock(1));
    EXPECT_GE(hit.m_TimeHit.GetTime(), serverTime.GetTime());
    EXPECT_LE(hit.m_TimeHit.GetTime(), serverTime.GetTime() + 60);
    CMarketIOCTimeInfo day;
    ASSERT_TRUE(f.Stock(1)->m_pMarket->GetRecentTradeDay(serverTime, day));
    EXPECT_EQ(hit.m_TradeDay, day.m_TimeInit.m_Time);
  }
}

TEST(MarketRadarCalc, SettingsChangesAndTheRealCalculationThread)
{
  CRadarFixture f;
  f.Scope(3);
  ASSERT_EQ(f.radar.Start(), 1);
  EXPECT_EQ(f.radar.IsRunning(), 1);

  // Only the sound: the radar keeps running; other thresholds: it restarts and keeps running.
  T_MarketRadarParameter param;
  f.radar.GetParameter(param);
  param.m_iVoiceType = 2;
  f.radar.SetParameter(param);
  EXPECT_EQ(f.radar.IsRunning(), 1);
  param.m_fRiseOverValue = 0.04f;
  f.radar.SetParameter(param);
  EXPECT_EQ(f.radar.IsRunning(), 1);
  T_MarketRadarParameter stored;
  long run = 0;
  ReadMarketRadarSettings(*CEtcConfig::Instance(), &f.hub, stored, run);
  EXPECT_EQ(run, 1);
  EXPECT_FLOAT_EQ(stored.m_fRiseOverValue, 0.04f);
  EXPECT_EQ(stored.m_iVoiceType, 2);

  // The thread evaluates what the intake makes ready.
  f.Feed(f.Stock(2), 10.5f);
  f.Feed(f.Stock(2), 10.5f);
  {
    std::unique_lock<std::mutex> lock(f.listener.mutex);
    ASSERT_TRUE(f.listener.changed.wait_for(lock, std::chrono::seconds(30), [&] {
      for (const auto& b : f.listener.batches)
        if (b.first == 0 && b.second.count(f.Stock(2))) return true;
      return false;
    }));
  }
  f.radar.StopThreads();
  EXPECT_EQ(f.radar.IsRunning(), 0);
}

}  // namespace

// The market radar over a live login against marketsim: a custom scope of a hundred Shanghai A shares with a
// large-volume ratio every trade passes is asked for on the wire, the answers go through the hub into the
// calculation thread, and the radar window lists the hits it finds, stamped on today's trading day; the trades
// and prices of an index that another view asks for stay out of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <set>

#include <QWidget>

#include "features/alarms/MarketRadarCalc.h"
#include "hub/ViewData.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/MarketIOCTimeInfo.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "model/RealtimePrice.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveHubOwner.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/common/TestImages.h"
#include "ui/alarms/DlgMarketRadarList.h"

namespace {

// The first hundred instruments of the Shanghai A-share market once its list arrived.
std::vector<CMerch*> ShanghaiShares(CViewData* hub)
{
  std::vector<CMerch*> shares;
  for (const auto& breed : hub->m_MerchManager.m_aBreeds)
    for (const auto& market : breed->m_aMarkets)
      if (market->m_iMarketId == 1 && market->m_aMerchs.size() >= 100)
        for (size_t i = 0; i < 100; ++i) shares.push_back(market->m_aMerchs[i].get());
  return shares;
}

TEST(MarketRadarLiveTest, AHundredAShareScopeGivesHitsThatTheWindowLists)
{
  EnsureGuiApplication();
  CLiveLoginSession session("market_radar_live", 119);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  ASSERT_NE(hub, nullptr);
  CLiveHubOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  owner.m_pHub = hub;
  hub->SetOwnerWindow(owner.m_hWnd);

  std::vector<CMerch*> shares;
  ASSERT_TRUE(ProcessUntil([&] {
    shares = ShanghaiShares(hub);
    return shares.size() == 100;
  }, 30000)) << "the Shanghai list did not arrive";

  // Started, as at start-up, before any quote told the hub the servers' time.
  CMarketRadarCalc radar;
  radar.BindHub(hub);
  T_MarketRadarParameter param;
  param.m_iMerchRange = T_MarketRadarParameter::KRangeCustom;
  for (CMerch* merch : shares) param.m_aMerchs.Add(merch);
  param.m_fWhatIsBigVol = 1e-9f;    // every trade is a large one
  param.m_fHugeAmountValue = 1.0f;  // and a huge one
  param.m_iVoiceType = T_MarketRadarParameter::KVoiceNone;
  param.m_bShowDlgListAlarm = FALSE;
  radar.SetParameter(param);
  CDlgMarketRadarList window(nullptr, T_RadarWindowHost{}, &radar);
  ASSERT_TRUE(window.Create(CDlgMarketRadarList::IDD, nullptr));
  ASSERT_EQ(radar.Start(), 1);
  // The first round instead of its 5-second wait; the batches after it follow on the radar's own timer.
  radar.OnRequestTimer();
  EXPECT_EQ(radar.GetNextTimerMs(), CMarketRadarCalc::KNextBatchMs);

  // The first batch and those the timer sends 3 s apart: hits of more than one batch.
  const size_t batch = CMarketRadarCalc::KBatchSize;
  ASSERT_TRUE(ProcessUntil([&] { return window.GetRowCount() > (int)batch; }, 30000))
      << "rows: " << window.GetRowCount();
  ASSERT_GT(hub->GetServerTime().GetTime(), 946684800) << "the quotes told the hub the servers' time";
  CMarketIOCTimeInfo today;
  ASSERT_TRUE(shares[0]->m_pMarket->GetRecentTradeDay(hub->GetServerTime(), today));

  // A chart of 上证指数 asks the servers for its trades and its price: the hub hands both to the radar too,
  // and the index, with trades as huge as every one of the scope's, is no instrument of the scope.
  CMerch* index = nullptr;
  ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"000001", 0, index) && index);
  CMmiReqMerchTimeSales trades;
  trades.m_iMarketId = 0;
  trades.m_StrCode = L"000001";
  trades.m_eReqType = ERTCountBefore;
  trades.m_iCount = 20;
  hub->RequestViewData(&trades, -1);
  CMmiReqRealtimePrice price;
  price.m_iMarketId = 0;
  price.m_StrCode = L"000001";
  hub->RequestViewData(&price, -1);
  ASSERT_TRUE(ProcessUntil([&] {
    return index->m_pTimeSales && index->m_pTimeSales->m_aTicks.GetSize() > 0 && index->m_pRealtimePrice;
  }, 30000)) << "the index's trades and price did not arrive";
  // The hub hands an answer to its listeners as it takes it in.
  EXPECT_FALSE(radar.HasRecordForTest(index)) << "the index's data went into the radar";

  std::set<CMerch*> listed;
  for (int row = 0; row < window.GetRowCount(); ++row)
  {
    const T_MarketRadarResult* hit = window.GetRowResult(row);
    ASSERT_NE(hit, nullptr);
    SCOPED_TRACE(row);
    EXPECT_NE(std::find(shares.begin(), shares.end(), hit->m_pMerch), shares.end()) << "outside the scope";
    EXPECT_TRUE(listed.insert(hit->m_pMerch).second) << "one row an instrument";
    EXPECT_NE(hit->m_iCondition, 0);
    EXPECT_GT(hit->m_Tick.m_fPrice, 0);
    EXPECT_EQ(hit->m_TradeDay, today.m_TimeInit.m_Time);
    EXPECT_GE(hit->m_TimeHit.GetTime(), today.m_TimeInit.m_Time.GetTime()) << "stamped today, not in 1970";
    // The time column reads as the trade's own time does, a few minutes at most after it.
    const CString clock = window.GetCellText(row, 1);
    int hour = -1, minute = -1;
    ASSERT_EQ(std::swscanf(clock.GetString(), L"%d:%d", &hour, &minute), 2) << clock.GetString();
    const CGmtTime traded = hit->m_Tick.m_TimeCurrent.m_Time;
    const int after = ((hour * 60 + minute) - (traded.GetHour() * 60 + traded.GetMinute()) + 1440) % 1440;
    EXPECT_LE(after, 5) << clock.GetString();
  }
  window.GetList().GetWidget()->grab().toImage().save(TestImagePath("market_radar_live.png"));
  radar.StopThreads();
  window.DestroyWindow();
}

}  // namespace

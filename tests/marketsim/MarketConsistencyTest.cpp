// The demo market holds together: one source per figure. Over the catalogue and the current trading day, each
// figure that the terminal shows in two places is the same, and sums agree with their parts: a status-bar ticker
// and what its name says (an index, a world index, a futures month, a month's volume and open interest), a
// continuous contract and its front month, an index's turnover and its members', a composite and its boards,
// an index's history and its today, a block's statistics and its members, two months of one future moving
// together, trades on the grid and within the day's range, finance figures that are identities of each other and
// reports of the recent past, the index lists told apart, the news and web pages and the market they print.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include <regex>

#include "libs/linkhub/PackFrame.h"
#include "model/FinanceData.h"
#include "model/MmiCommPlugIn.h"
#include "platform/core/ByteIO.h"
#include "tests/common/TempFolder.h"
#include "tools/marketsim/CodeIndexPages.h"
#include "tools/marketsim/F10Texts.h"
#include "tools/marketsim/MarketCatalog.h"
#include "tools/marketsim/MarketClock.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/NewsServer.h"
#include "tools/marketsim/QuoteFiles.h"
#include "tools/marketsim/QuoteWire.h"
#include "tools/marketsim/SimMarketData.h"
#include "tools/marketsim/TradeAccountBook.h"
#include "tools/marketsim/WebPages.h"

namespace {

class MarketConsistencyTest : public ::testing::Test
{
protected:
  const T_SimMerch& Merch(int market, const char* code)
  {
    const T_SimMerch* m = m_data.Catalog().Find(market, code);
    EXPECT_NE(m, nullptr) << market << " " << code;
    return m ? *m : m_data.Catalog().Merchs().front();
  }
  int64_t Today(int market) { return m_data.Market().CurrentTradingDay(*CMarketCatalog::FindMarketInfo(market)); }
  int64_t NowMs() { return m_data.Market().Clock().NowMs(); }
  // The k-th month of the Hang Seng index futures by expiry (0 this month).
  const T_SimMerch* HsiMonth(size_t k)
  {
    std::vector<const T_SimMerch*> months;
    for (int m : m_data.Catalog().MarketMerchs(2007)) {
      const T_SimMerch& month = m_data.Catalog().Merchs()[(size_t)m];
      if (month.ClassCode == "HSI" && month.Code != "HSIC0") months.push_back(&month);
    }
    std::sort(months.begin(), months.end(), [](auto* a, auto* b) { return a->Expiry < b->Expiry; });
    return k < months.size() ? months[k] : nullptr;
  }
  // The last millisecond of the minute before now: every minute of the quote finished, nothing of one under way.
  int64_t MinuteEndMs() { return NowMs() / 60000 * 60000 - 1; }

  T_SimMarketSettings m_settings;
  CSimMarketData m_data{m_settings};
};

bool SameQuote(const T_SimQuote& a, const T_SimQuote& b)
{
  return a.New == b.New && a.Open == b.Open && a.High == b.High && a.Low == b.Low && a.PrevClose == b.PrevClose &&
         a.VolTotal == b.VolTotal && a.Amount == b.Amount;
}

// A ticker of the status bar is what its name there says: 上证 and 深证 their indices, 道琼 and 纳斯达克 the
// American indices of the world-index list, 即月 and 下月 this month's and next month's Hang Seng futures; a
// continuous contract is its front month: quotes, the day's minute bars and the day bars.
TEST_F(MarketConsistencyTest, TickersAndContinuousContractsCarryTheirMerchandisesPrices)
{
  CSyntheticMarket& market = m_data.Market();
  const struct
  {
    int market;
    const char* code;
    int twinMarket;
    const char* twin;  // null: the month of the Hang Seng futures below, or the continuous contract's month
    int hsiMonth;
  } cases[] = {
      {30002, "SHZS", 0, "000001", -1},       {30002, "SZZS", 1000, "399106", -1}, {2006, "HSIU2", 24000, "WIUS1", -1},
      {2006, "HSIV2", 24000, "WIUS2", -1},    {30000, "DXY", 2007, nullptr, 0},    {4000, "USDHKD", 2007, nullptr, 1},
      {2007, "HSIC0", 2007, nullptr, -1},     {2007, "HHIC0", 2007, nullptr, -1},
  };
  for (const auto& c : cases) {
    const T_SimMerch& merch = Merch(c.market, c.code);
    const T_SimMerch* twin = c.twin ? &Merch(c.twinMarket, c.twin) : c.hsiMonth >= 0 ? HsiMonth((size_t)c.hsiMonth) : nullptr;
    if (!twin) {
      // The month of the continuous contract's class that expires with it.
      for (int m : m_data.Catalog().MarketMerchs(2007)) {
        const T_SimMerch& month = m_data.Catalog().Merchs()[(size_t)m];
        if (&month != &merch && month.ClassCode == merch.ClassCode && month.Expiry == merch.Expiry) twin = &month;
      }
    }
    ASSERT_NE(twin, nullptr) << c.code;
    SCOPED_TRACE(c.code);
    const int64_t now = NowMs();
    for (int64_t t : {now, now - 17000, now - 3600000})
      EXPECT_TRUE(SameQuote(market.Quote(merch, t), market.Quote(*twin, t))) << t;
    const int64_t day = Today(twin->MarketId);
    const auto bars = market.MinuteBars(merch, day, 1, now), twinBars = market.MinuteBars(*twin, day, 1, now);
    ASSERT_EQ(bars.size(), twinBars.size());
    for (size_t i = 0; i < bars.size(); ++i) EXPECT_EQ(bars[i].Close, twinBars[i].Close) << i;
    const auto days = market.DayBars(merch, day - 30, day, now), twinDays = market.DayBars(*twin, day - 30, day, now);
    ASSERT_EQ(days.size(), twinDays.size());
    for (size_t i = 0; i < days.size(); ++i) EXPECT_EQ(days[i].Close, twinDays[i].Close) << i;
  }
}

// An index's volume and amount are its members' (the Hong Kong index the whole market's, the China Enterprises
// index the H shares', a composite its exchange's, a constituent index its sample's): minute by minute equal to the
// sums of their bars, and in the quote within the minute under way; a member that does not trade today adds
// nothing. The market statistics show the Hong Kong index's figures for the whole market beside the boards' own
// sums, so the whole is never below a board.
TEST_F(MarketConsistencyTest, IndexTurnoverIsTheSumOfItsMarketAndAboveEveryBoard)
{
  CSyntheticMarket& market = m_data.Market();
  const CMarketCatalog& catalog = m_data.Catalog();
  const int64_t now = NowMs();
  size_t indices = 0;
  for (const T_SimMerch& index : catalog.Merchs()) {
    const std::vector<int>& members = catalog.VolumeMembers(index.Index);
    if (members.empty()) continue;
    ++indices;
    SCOPED_TRACE(index.Code);
    const int64_t day = Today(index.MarketId);
    const auto bars = market.MinuteBars(index, day, 1, now);
    ASSERT_GT(bars.size(), 2u);
    std::vector<double> volume(bars.size(), 0.0), amount(bars.size(), 0.0);
    double quoteVolume = 0, quoteAmount = 0;
    for (int m : members) {
      const T_SimMerch& member = catalog.Merchs()[(size_t)m];
      const auto memberBars = market.MinuteBars(member, day, 1, now);
      for (size_t i = 0; i < memberBars.size() && i < bars.size(); ++i) {
        ASSERT_EQ(memberBars[i].Time, bars[i].Time) << member.Code;
        volume[i] += memberBars[i].Volume;
        amount[i] += memberBars[i].Amount;
      }
      const T_SimQuote q = market.Quote(member, now);
      quoteVolume += q.VolTotal;
      quoteAmount += q.Amount;
    }
    // The finished minutes exactly (to the float's precision); the quote within what the minute under way adds.
    for (size_t i = 0; i + 1 < bars.size(); ++i) {
      EXPECT_NEAR(bars[i].Volume, volume[i], volume[i] * 1e-6 + 1) << i;
      EXPECT_NEAR(bars[i].Amount, amount[i], amount[i] * 1e-6 + 1) << i;
    }
    const T_SimQuote q = market.Quote(index, now);
    EXPECT_NEAR(q.VolTotal, quoteVolume, quoteVolume * 0.02);
    EXPECT_NEAR(q.Amount, quoteAmount, quoteAmount * 0.02);
  }
  EXPECT_GE(indices, 20u) << "the composite, board and constituent indices of both markets";
  const T_SimQuote hsi = market.Quote(Merch(2005, "HSI"), now);
  const T_SimQuote hscei = market.Quote(Merch(2005, "HSCEI"), now);
  for (int board : {2002, 2006, 2003, 2004}) {
    double volume = 0, amount = 0;
    for (int m : catalog.MarketMerchs(board)) {
      // The boards' rows are their stocks and warrants (the growth board also lists two foreign indices).
      if (catalog.Merchs()[(size_t)m].IsIndex) continue;
      const T_SimQuote q = market.Quote(catalog.Merchs()[(size_t)m], now);
      volume += q.VolTotal;
      amount += q.Amount;
    }
    EXPECT_GT(hsi.VolTotal, volume) << board;
    EXPECT_GT(hsi.Amount, amount) << board;
  }
  EXPECT_LT(hscei.Amount, hsi.Amount);
  EXPECT_LT(hscei.VolTotal, hsi.VolTotal);
}

// The price panel of an index lists its boards' turnover beside its own: 上证Ａ股 (000002) and 上证Ｂ股 (000003)
// add up to the Shanghai composite, the four Shenzhen boards to the Shenzhen composite, and a constituent index
// trades less than the index its sample is drawn from.
TEST_F(MarketConsistencyTest, CompositeIndicesAddUpTheirBoards)
{
  CSyntheticMarket& market = m_data.Market();
  const int64_t at = MinuteEndMs();
  typedef std::pair<int, const char*> T_Key;
  auto quote = [&](const T_Key& key) { return market.Quote(Merch(key.first, key.second), at); };
  const struct
  {
    T_Key whole;
    std::vector<T_Key> parts;
  } sums[] = {
      {{0, "000001"}, {{0, "000002"}, {0, "000003"}}},
      {{1000, "399106"}, {{1000, "399107"}, {1000, "399108"}, {1000, "399101"}, {1000, "399102"}}},
      {{0, "000906"}, {{0, "000300"}, {0, "000905"}}},
  };
  for (const auto& sum : sums) {
    SCOPED_TRACE(sum.whole.second);
    const T_SimQuote whole = quote(sum.whole);
    double volume = 0, amount = 0;
    for (const T_Key& part : sum.parts) {
      const T_SimQuote q = quote(part);
      EXPECT_LT(q.Amount, whole.Amount) << part.second;
      volume += q.VolTotal;
      amount += q.Amount;
    }
    // Each index's trades round its minutes to whole lots of 100: a few lots a minute apart at most.
    EXPECT_NEAR(whole.VolTotal, volume, volume * 1e-4);
    EXPECT_NEAR(whole.Amount, amount, amount * 1e-4);
  }
  const struct
  {
    T_Key part, whole;
  } within[] = {
      {{0, "000016"}, {0, "000010"}},     {{0, "000010"}, {0, "000002"}},     {{1000, "399005"}, {1000, "399101"}},
      {{1000, "399006"}, {1000, "399102"}}, {{1000, "399001"}, {1000, "399106"}}, {{2005, "HSCCI"}, {2005, "HSCACI"}},
      {{2005, "GEM"}, {2005, "HSI"}},     {{2005, "HSCEI"}, {2005, "HSI"}},
  };
  for (const auto& w : within) {
    SCOPED_TRACE(std::string(w.part.second) + " in " + w.whole.second);
    EXPECT_LT(quote(w.part).Amount, quote(w.whole).Amount);
    EXPECT_LT(quote(w.part).VolTotal, quote(w.whole).VolTotal);
  }
  // The CSI 300 spans both exchanges: below their composites together.
  EXPECT_LT(quote({0, "000300"}).Amount, quote({0, "000001"}).Amount + quote({1000, "399106"}).Amount);
}

// An index's past days trade about what its members trade: its day bars of the last weeks and today's whole day
// are of one size, so the K-line's volume and amount columns do not jump at today's bar.
TEST_F(MarketConsistencyTest, AnIndexsHistoryIsOfTheSizeOfItsToday)
{
  CSyntheticMarket& market = m_data.Market();
  for (const auto& [marketId, code] : std::vector<std::pair<int, const char*>>{
           {0, "000001"}, {1000, "399106"}, {0, "000300"}, {2005, "HSI"}, {2005, "HSCEI"}}) {
    SCOPED_TRACE(code);
    const T_SimMerch& index = Merch(marketId, code);
    const T_SimMarket& info = *CMarketCatalog::FindMarketInfo(marketId);
    const int64_t day = Today(marketId);
    // Today's whole day: the quote at the close of its last session.
    const T_SimQuote whole = market.Quote(index, day * 86400000 + (int64_t)info.Sessions.back().Close * 60000);
    const auto past = market.DayBars(index, day - 45, day - 1, NowMs());
    ASSERT_GE(past.size(), 20u);
    double volume = 0, amount = 0;
    for (const T_SimBar& bar : past) {
      volume += bar.Volume / past.size();
      amount += bar.Amount / past.size();
    }
    EXPECT_GT(whole.VolTotal, volume * 0.5);
    EXPECT_LT(whole.VolTotal, volume * 2);
    EXPECT_GT(whole.Amount, amount * 0.5);
    EXPECT_LT(whole.Amount, amount * 2);
  }
}

// The status bar's 即月总量 and 未平仓量 are this month's Hang Seng contract's day volume and open interest, as the
// futures board shows them: the quote, its minute bars and today's day bar end at the contract's figure, with no
// previous close to change from (a day's volume has none) and nothing traded of their own.
TEST_F(MarketConsistencyTest, FigureTickersCarryTheFrontMonthsVolumeAndOpenInterest)
{
  CSyntheticMarket& market = m_data.Market();
  const T_SimMerch* front = HsiMonth(0);
  ASSERT_NE(front, nullptr);
  const T_SimMerch& volume = Merch(4000, "EURUSD");
  const T_SimMerch& hold = Merch(4000, "USDJPY");
  const int64_t now = NowMs();
  for (int64_t t : {now, now - 17000, now - 600000}) {
    SCOPED_TRACE(t);
    const T_SimQuote contract = market.Quote(*front, t);
    ASSERT_TRUE(contract.Traded);
    EXPECT_EQ(contract.Hold, std::round(contract.Hold)) << "open interest in whole contracts";
    const struct
    {
      const T_SimMerch& figure;
      float value;
    } figures[] = {{volume, contract.VolTotal}, {hold, contract.Hold}};
    for (const auto& f : figures) {
      SCOPED_TRACE(f.figure.Code);
      const T_SimQuote q = market.Quote(f.figure, t);
      EXPECT_EQ(q.New, f.value);
      EXPECT_EQ(q.PrevClose, 0.0f);
      EXPECT_EQ(q.VolTotal, 0.0f);
      EXPECT_EQ(q.Levels, 0);
      EXPECT_LE(q.Low, q.New);
      EXPECT_GE(q.High, q.New);
      const auto minutes = market.MinuteBars(f.figure, Today(2007), 1, t);
      ASSERT_FALSE(minutes.empty());
      EXPECT_EQ(minutes.back().Close, q.New);
      const auto days = market.DayBars(f.figure, Today(2007) - 10, Today(2007), t);
      ASSERT_GE(days.size(), 2u);
      EXPECT_EQ(days.back().Close, q.New);
      EXPECT_TRUE(market.Ticks(f.figure, Today(2007), 0, t, t).empty());
    }
  }
  EXPECT_EQ(m_data.Catalog().FigureOf(front->Index), nullptr);
}

// The block report's 总成交 is its members' money and its 资金流向 a part of that money: every block's total is the
// sum of its members' amounts (the world indices' too, an index's amount its market's turnover), and its capital
// flow no larger.
TEST_F(MarketConsistencyTest, BlockStatisticsAreTheirMembersMoney)
{
  m_data.Clock().SetFixed(m_data.Clock().Now());
  T_QuoteSessionState state;
  state.Authenticated = true;
  std::string ask;
  platform::ByteWriter(ask).U16(0xFFFF);
  marketsim::T_QuoteRequest request;
  request.WireType = 1001;
  request.Body = ask;
  std::vector<T_QuoteOut> out;
  m_data.Answers().Answer(state, request, out);
  ASSERT_EQ(out.size(), 1u);
  const std::string packet = marketsim::MakeQuotePacket(out[0].WireType, 7, out[0].Body, marketsim::T_QuotePacketOptions{});
  CUnPackItemArray answers;
  ASSERT_EQ(UnPackOnePack((const BYTE*)packet.data(), (long)packet.size(), answers), (long)packet.size());
  ASSERT_EQ(answers.GetSize(), 1);
  std::unique_ptr<CMmiCommBase> owned(answers[0].pMsg);
  auto* logic = dynamic_cast<CMmiRespLogicBlock*>(owned.get());
  ASSERT_NE(logic, nullptr);
  ASSERT_GT(logic->m_aBlockStats.GetSize(), 20);
  bool worldIndices = false;
  for (int i = 0; i < logic->m_aBlockStats.GetSize(); ++i) {
    const T_BlockStatItem& item = logic->m_aBlockStats[i];
    const T_SimBlock* block = m_data.Files().FindBlock(item.m_iBlockId);
    ASSERT_NE(block, nullptr);
    SCOPED_TRACE(block->Name);
    double amount = 0;
    for (size_t k = 0; k < block->Members.size() && k < 400; ++k) {
      const T_SimQuote q = m_data.Market().Quote(m_data.Catalog().Merchs()[(size_t)block->Members[k]]);
      if (q.Traded && q.PrevClose > 0) amount += q.Amount;
    }
    EXPECT_NEAR(item.m_fTotalVolume, amount, amount * 1e-5 + 1);
    EXPECT_LE(std::fabs(item.m_fCapitalFlow), item.m_fTotalVolume);
    worldIndices = worldIndices || block->Id == 8200;
  }
  EXPECT_TRUE(worldIndices);
}
// An average price lies within the prices it averages: for an index (whose amount is its members' money, not
// its points) as for a stock, in the quote, every minute bar (the day's average so far), the day and the month.
TEST_F(MarketConsistencyTest, AveragesLieWithinTheirPrices)
{
  CSyntheticMarket& market = m_data.Market();
  const int64_t now = NowMs();
  const struct
  {
    int market;
    const char* code;
  } cases[] = {{2005, "HSI"}, {2005, "HSCEI"}, {0, "000001"}, {1000, "399001"}, {1, "600000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const T_SimMerch& merch = Merch(c.market, c.code);
    const int64_t day = Today(c.market);
    const T_SimQuote q = market.Quote(merch, now);
    ASSERT_TRUE(q.Traded);
    // Rounded to the price grid: half a step of slack.
    const float slack = 0.006f;
    EXPECT_GE(q.Avg, q.Low - slack);
    EXPECT_LE(q.Avg, q.High + slack);
    const auto minutes = market.MinuteBars(merch, day, 1, now);
    ASSERT_FALSE(minutes.empty());
    float low = minutes[0].Low, high = minutes[0].High;
    for (size_t i = 0; i < minutes.size(); ++i) {
      low = std::min(low, minutes[i].Low);
      high = std::max(high, minutes[i].High);
      EXPECT_GE(minutes[i].Avg, low - slack) << i;
      EXPECT_LE(minutes[i].Avg, high + slack) << i;
    }
    const auto days = market.DayBars(merch, day - 60, day, now);
    ASSERT_FALSE(days.empty());
    for (const T_SimBar& d : days) {
      EXPECT_GE(d.Avg, d.Low - slack) << d.Time;
      EXPECT_LE(d.Avg, d.High + slack) << d.Time;
    }
    for (const T_SimBar& m : market.MonthBars(merch, day - 60, day, now)) {
      EXPECT_GE(m.Avg, m.Low - slack) << m.Time;
      EXPECT_LE(m.Avg, m.High + slack) << m.Time;
    }
  }
}

// Today's previous close is yesterday's close, as the K-line's last finished bar shows it, and a futures contract's
// previous open interest the one yesterday ended at, for every kind of merchandise (an ex-rights day excepted,
// whose previous close is the adjusted one).
TEST_F(MarketConsistencyTest, TodaysPreviousCloseIsYesterdaysClose)
{
  CSyntheticMarket& market = m_data.Market();
  const CMarketCatalog& catalog = m_data.Catalog();
  std::vector<const T_SimMerch*> merchs = {&Merch(1, "600000"), &Merch(0, "000001"), &Merch(2005, "HSI"),
                                           &Merch(2002, "00001"), &Merch(24000, "WIUS1"), &Merch(4000, "CNY"),
                                           &Merch(5000, "RB2705"), &Merch(2007, "HSIC0")};
  for (int board : {2003, 2007, 2008}) merchs.push_back(&catalog.Merchs()[(size_t)catalog.MarketMerchs(board).front()]);
  for (size_t k = 0; k < 4; ++k) merchs.push_back(HsiMonth(k));
  const int64_t now = NowMs();
  for (const T_SimMerch* merch : merchs) {
    ASSERT_NE(merch, nullptr);
    SCOPED_TRACE(merch->Code);
    const int64_t day = Today(merch->MarketId);
    const auto weights = market.Weights(*merch, day);
    if (!weights.empty() && weights.back().Day == day) continue;
    const auto bars = market.DayBars(*merch, day - 10, day - 1, now);
    ASSERT_FALSE(bars.empty());
    const T_SimQuote q = market.Quote(*merch, now);
    EXPECT_EQ(q.PrevClose, bars.back().Close);
    if (CMarketCatalog::FindMarketInfo(merch->MarketId)->IsFutures()) {
      EXPECT_EQ(q.HoldPrev, bars.back().Hold);
      EXPECT_EQ(q.HoldPrev, std::round(q.HoldPrev)) << "whole contracts";
    }
  }
}

// A contract that trades has not passed its last trading day, and that day is a trading day (the futures' the
// trading day before the month's last one, the options' a trading day earlier, a commodity contract's its 15th or
// the trading day after): late in a month the spot month is next month's, and the news that names a contract's
// last day never names one gone nor a weekend.
TEST(MarketCatalogContracts, NoListedContractHasExpiredAndEachEndsOnATradingDay)
{
  const auto isTradingDate = [](int date) {
    return CMarketClock::IsTradingDay(CMarketClock::DayFromDate(date / 10000, date / 100 % 100, date % 100));
  };
  for (int date : {20261215, 20261227, 20261228, 20261229, 20261230, 20261231, 20270224, 20270225, 20270226}) {
    SCOPED_TRACE(date);
    const CMarketCatalog catalog(20240601, date);
    size_t futures = 0, options = 0;
    for (int market : {2007, 2008, 5000})
      for (int m : catalog.MarketMerchs(market)) {
        const T_SimMerch& contract = catalog.Merchs()[(size_t)m];
        EXPECT_GE(contract.Expiry, date) << contract.Code;
        EXPECT_TRUE(isTradingDate(contract.Expiry)) << contract.Code << " " << contract.Expiry;
        if (market != 5000) (market == 2007 ? futures : options) += 1;
      }
    EXPECT_EQ(futures, 10u);  // four months and the continuous contract of each class
    EXPECT_EQ(options, 40u);  // two expiries of ten strikes, calls and puts
  }
  // February 2027 ends on Friday the 26th: its futures trade to Thursday the 25th (not Sunday the 28th), its
  // options to the 24th; December 2026's to the 30th and the 29th; a commodity contract of May 2027 to Monday the
  // 17th (the 15th is a Saturday).
  const struct
  {
    int year, month, futures, options;
  } months[] = {{2027, 2, 20270225, 20270224}, {2026, 12, 20261230, 20261229}, {2027, 1, 20270128, 20270127}};
  for (const auto& c : months) {
    EXPECT_EQ(CMarketClock::IndexFuturesLastDate(c.year, c.month), c.futures) << c.month;
    EXPECT_EQ(CMarketClock::IndexOptionsLastDate(c.year, c.month), c.options) << c.month;
  }
  EXPECT_EQ(CMarketClock::TradingDateAtOrAfter(20270515), 20270517);
  EXPECT_EQ(CMarketClock::TradingDateAtOrAfter(20270514), 20270514);
}

// An H share is its A share's company: its price in Hong Kong dollars is the A share's at the exchange rates'
// levels less the discount H shares trade at (the A share's premium), today and over the years, so the two never
// stand several times apart; an ordinary stock trades a few percent of its float a day, never a quarter of it.
TEST_F(MarketConsistencyTest, HSharesTradeNearTheirASharesAndStocksTurnOverAFewPercent)
{
  const CMarketCatalog& catalog = m_data.Catalog();
  const double hkdPerCny = Merch(4000, "HKD").BasePrice / Merch(4000, "CNY").BasePrice;
  for (const auto& [a, h] : catalog.AhPairs()) {
    const T_SimMerch& aShare = catalog.Merchs()[(size_t)a];
    const T_SimMerch& hShare = catalog.Merchs()[(size_t)h];
    SCOPED_TRACE(aShare.Code + " / " + hShare.Code);
    const auto price = [&](const T_SimMerch& m) {
      const T_SimQuote q = m_data.Market().Quote(m);
      return q.Traded ? q.New : q.PrevClose;
    };
    const double premium = price(aShare) * hkdPerCny / price(hShare);
    EXPECT_GT(premium, 0.9);
    EXPECT_LT(premium, 2.2);
    // Every quarter of the last three years.
    const int64_t today = Today(2002);
    const std::vector<double> aCloses = m_data.Market().DayCloses(aShare, today - 3 * 365, today - 1);
    const std::vector<double> hCloses = m_data.Market().DayCloses(hShare, today - 3 * 365, today - 1);
    ASSERT_FALSE(aCloses.empty());
    ASSERT_EQ(aCloses.size(), hCloses.size());  // one calendar of trading days
    for (size_t i = 0; i < aCloses.size(); i += 63) {
      const double then = aCloses[i] * hkdPerCny / hCloses[i];
      EXPECT_GT(then, 0.85) << i;
      EXPECT_LT(then, 2.4) << i;
    }
  }
  // Yesterday's turnover of every fifth ordinary stock (movers excepted) in percent of the float (70 % of its
  // shares, as the quotes count it).
  std::vector<double> turnovers;
  for (int market : {1, 1001, 2002}) {
    const int64_t yesterday = CMarketClock::PrevTradingDay(Today(market));
    const std::vector<int>& stocks = catalog.MarketMerchs(market);
    for (size_t i = 0; i < stocks.size(); i += 5) {
      const T_SimMerch& stock = catalog.Merchs()[(size_t)stocks[i]];
      if (stock.IsIndex || stock.Shares <= 0 || CSyntheticMarket::IsMover(stock)) continue;
      for (const T_SimBar& bar : m_data.Market().DayBars(stock, yesterday, yesterday, NowMs()))
        turnovers.push_back(bar.Volume / (stock.Shares * 0.7) * 100);
    }
  }
  ASSERT_GT(turnovers.size(), 300u);
  std::sort(turnovers.begin(), turnovers.end());
  // 0.85 % at the median, 5 % at the 99th percentile for the seed of these tests.
  const double median = turnovers[turnovers.size() / 2], top = turnovers[turnovers.size() * 99 / 100];
  EXPECT_GT(median, 0.3);
  EXPECT_LT(median, 2.0);
  EXPECT_LT(top, 12.0);
  EXPECT_LT(turnovers.back(), 20.0);
}

// Two months of one index future follow their index trade by trade: their spread is the difference of their
// bases and moves by a point or two from one quote to the next, never by the index's moves.
TEST_F(MarketConsistencyTest, TwoMonthsOfOneFutureMoveTogether)
{
  CSyntheticMarket& market = m_data.Market();
  std::vector<const T_SimMerch*> months;
  for (int m : m_data.Catalog().MarketMerchs(2007)) {
    const T_SimMerch& month = m_data.Catalog().Merchs()[(size_t)m];
    if (month.ClassCode == "HSI" && month.Code != "HSIC0") months.push_back(&month);
  }
  ASSERT_GE(months.size(), 2u);
  const int64_t now = NowMs();
  double previous = NAN;
  double widest = 0;
  for (int64_t t = now - 600000; t <= now; t += 1000) {
    const T_SimQuote a = market.Quote(*months[0], t), b = market.Quote(*months[1], t);
    if (!a.Traded || !b.Traded) continue;
    const double spread = b.New - a.New;
    if (!std::isnan(previous)) widest = std::max(widest, std::fabs(spread - previous));
    previous = spread;
  }
  EXPECT_FALSE(std::isnan(previous));
  EXPECT_LE(widest, 3.0) << "the spread of two months jumps";
}

// Every trade of the day is at a price the market can trade at: on its tick grid (the Hong Kong spread table,
// the cent of the mainland) and within the day's high and low, special trades included; a thin warrant's
// trades are not all single lots.
TEST_F(MarketConsistencyTest, TradesAreOnTheGridWithinTheDaysRange)
{
  CSyntheticMarket& market = m_data.Market();
  const CMarketCatalog& catalog = m_data.Catalog();
  const int64_t now = NowMs();
  std::set<float> warrantLastVolumes;
  for (int board : {2002, 2003, 1}) {
    const std::vector<int>& list = catalog.MarketMerchs(board);
    for (size_t i = 0; i < list.size() && i < 60; i += 3) {
      const T_SimMerch& merch = catalog.Merchs()[list[i]];
      const int64_t day = Today(board);
      const auto ticks = market.Ticks(merch, day, day * 86400000, now, now);
      const auto dayBar = market.DayBars(merch, day, day, now);
      if (ticks.empty() || dayBar.empty()) continue;
      for (const T_SimTick& t : ticks) {
        SCOPED_TRACE(merch.Code + " type " + std::to_string(t.Type));
        if (board == 1)
          EXPECT_NEAR(t.Price * 100, std::round(t.Price * 100), 1e-3) << t.Price;
        else
          EXPECT_TRUE(CTradeAccountBook::IsOnHongKongTickGrid(t.Price)) << t.Price;
        EXPECT_GE(t.Price, dayBar[0].Low);
        EXPECT_LE(t.Price, dayBar[0].High);
      }
      if (board == 2003) warrantLastVolumes.insert(market.Quote(merch, now).VolCur);
    }
  }
  EXPECT_GT(warrantLastVolumes.size(), 2u) << "every warrant's last trade is one lot";
}

// The index lists are different lists: the HSI's fifty, the composite's two hundred around them, the China
// Enterprises index's H shares, the red-chip index's red chips.
TEST_F(MarketConsistencyTest, TheIndexListsAreTheirOwn)
{
  const CMarketCatalog& catalog = m_data.Catalog();
  const auto hsi = catalog.IndexConstituents("HSI");
  const auto composite = catalog.IndexConstituents("HSCI");
  const auto hscei = catalog.IndexConstituents("HSCEI");
  EXPECT_EQ(hsi.size(), 50u);
  EXPECT_EQ(composite.size(), 200u);
  EXPECT_EQ(hscei.size(), 25u);
  EXPECT_NE(std::vector<int>(composite.begin(), composite.begin() + 10), std::vector<int>(hsi.begin(), hsi.begin() + 10));
  std::set<int> hShares;
  for (const auto& pair : catalog.AhPairs()) hShares.insert(pair.second);
  for (int m : hscei) EXPECT_TRUE(hShares.count(m)) << catalog.Merchs()[(size_t)m].Code;
  for (int m : hsi) EXPECT_TRUE(std::find(composite.begin(), composite.end(), m) != composite.end());
  EXPECT_NE(hsi, hscei);

  // The menu's three lists are the blocks 7700 恒指成份股, 7701 中资成份股 and 7702 国企成份股: the middle one
  // holds red chips (no H share among them), the largest of the red-chip list.
  const auto red = catalog.IndexConstituents("HSCACI");
  const auto redIndex = catalog.IndexConstituents("HSCCI");
  EXPECT_EQ(redIndex.size(), 25u);
  for (int m : redIndex) {
    EXPECT_FALSE(hShares.count(m)) << catalog.Merchs()[(size_t)m].Code;
    EXPECT_TRUE(std::find(red.begin(), red.end(), m) != red.end()) << catalog.Merchs()[(size_t)m].Code;
  }
  const struct
  {
    int block;
    std::vector<int> members;
  } lists[] = {{7700, hsi}, {7701, redIndex}, {7702, hscei}};
  for (const auto& list : lists) {
    SCOPED_TRACE(list.block);
    const T_SimBlock* block = m_data.Files().FindBlock(list.block);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Members, list.members);
  }
  EXPECT_NE(lists[0].members, lists[1].members);
  EXPECT_NE(lists[1].members, lists[2].members);
}

// 基础数据's 指数成份股 and 指数比重 of a main-board stock follow the index lists: a stock of neither list is
// "非成份股" with no weight, a member names its indices and carries its share of the first one's members' value,
// and the weights of the Hang Seng index's members add up to the whole.
TEST_F(MarketConsistencyTest, FinanceRecordsNameTheIndicesOfTheLists)
{
  const CMarketCatalog& catalog = m_data.Catalog();
  const auto hsi = catalog.IndexConstituents("HSI");
  const auto hscei = catalog.IndexConstituents("HSCEI");
  const auto in = [](const std::vector<int>& list, int m) { return std::find(list.begin(), list.end(), m) != list.end(); };
  const auto read = [&](int m, CFinanceData& finance) {
    const std::string file = m_data.Files().FinanceFile(catalog.Merchs()[(size_t)m]);
    return finance.Parse((const uint8_t*)file.data(), (int)file.size()) > 0;
  };
  double hsiWeights = 0;
  std::set<std::wstring> seen;
  // Every member of the two lists and a sample of the rest of the main board.
  std::set<int> stocks(hsi.begin(), hsi.end());
  stocks.insert(hscei.begin(), hscei.end());
  const std::vector<int>& board = catalog.MarketMerchs(2002);
  for (size_t i = 0; i < board.size(); i += 25) stocks.insert(board[i]);
  for (int m : stocks) {
    SCOPED_TRACE(catalog.Merchs()[(size_t)m].Code);
    CFinanceData finance;
    ASSERT_TRUE(read(m, finance));
    const bool a = in(hsi, m), b = in(hscei, m);
    const wchar_t* expected = a && b ? L"恒指/国企指数" : a ? L"恒生指数" : b ? L"国企指数" : L"非成份股";
    EXPECT_EQ(std::wstring(finance.GetIndexMembership().GetString()), expected);
    seen.insert(expected);
    const float weight = finance.m_afFigures[EFFIndexWeightPct];
    if (a || b) {
      EXPECT_GT(weight, 0.0f);
      EXPECT_GT(finance.m_afFigures[EFFIndexPointsPerTick], 0.0f);
    } else {
      EXPECT_EQ(weight, 0.0f);
      EXPECT_EQ(finance.m_afFigures[EFFIndexPointsPerTick], 0.0f);
    }
    if (a) hsiWeights += weight;
  }
  EXPECT_NEAR(hsiWeights, 100.0, 0.01);
  EXPECT_TRUE(seen.count(L"非成份股") && seen.count(L"恒生指数")) << "both kinds of stock are in the catalogue";
}

// The figures of a company's finance record and F10 text: this year's high and low around the latest price,
// revenue above cost, the quarters' earnings per share adding up to the year's the quotes' P/E is taken
// with, and a latest report that is neither in the future nor more than about five months old.
TEST_F(MarketConsistencyTest, FinanceFiguresAreIdentitiesAndReportsAreRecent)
{
  CSyntheticMarket& market = m_data.Market();
  const CMarketCatalog& catalog = m_data.Catalog();
  const std::vector<int>& hk = catalog.MarketMerchs(2002);
  for (size_t i = 0; i < hk.size() && i < 40; i += 4) {
    const T_SimMerch& merch = catalog.Merchs()[hk[i]];
    SCOPED_TRACE(merch.Code);
    const T_SimQuote q = market.Quote(merch);
    const double price = q.Traded ? q.New : q.PrevClose;
    const std::string file = m_data.Files().FinanceFile(merch);
    CFinanceData finance;
    ASSERT_GT(finance.Parse((const uint8_t*)file.data(), (int)file.size()), 0);
    EXPECT_GE(finance.m_afFigures[EFFYearHigh], price);
    EXPECT_LE(finance.m_afFigures[EFFYearLow], price);
  }

  const T_SimMerch& share = Merch(1, "600000");
  marketsim::T_F10Context context;
  context.Today = CMarketClock::DateOf(Today(1));
  context.AnnualEps = market.Eps(share);
  const std::string text = marketsim::F10CategoryText(&share, share.Code, 102, context);
  std::istringstream lines(text);
  std::string line;
  std::map<std::string, std::vector<double>> rows;
  std::vector<std::string> periods;
  std::set<int> tableWidths;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A table row (the head and the items) lines up with the others in any face whose Chinese characters share
    // one width and whose digits another: no blank in it, and the same width in columns (a Chinese character or
    // an ideographic space two, a figure space or an ASCII character one).
    const bool table = line.rfind("报告期", 0) == 0 || (line.size() > 3 && (unsigned char)line[0] >= 0xE4 &&
                                                        line.find("\xE2\x80\x87") != std::string::npos);
    if (table) {
      EXPECT_EQ(line.find(' '), std::string::npos) << line;
      int width = 0;
      for (size_t k = 0; k < line.size();) {
        const unsigned char c = (unsigned char)line[k];
        const bool wide = c >= 0xE3 && line.compare(k, 3, "\xE2\x80\x87") != 0;
        width += c < 0x80 ? 1 : wide ? 2 : 1;
        k += c < 0x80 ? 1 : c >= 0xE0 ? 3 : 2;
      }
      tableWidths.insert(width);
    }
    // The blanks of the layout, read as blanks.
    for (const char* blank : {"\xE3\x80\x80", "\xE2\x80\x87"})
      for (size_t at = line.find(blank); at != std::string::npos; at = line.find(blank, at)) line.replace(at, 3, " ");
    std::istringstream cells(line);
    std::string name;
    cells >> name;
    if (name == "报告期") {
      std::string period;
      while (cells >> period) periods.push_back(period);
      continue;
    }
    double value = 0;
    while (cells >> value) rows[name].push_back(value);
  }
  EXPECT_EQ(tableWidths.size(), 1u) << "the table rows are of one width";
  ASSERT_GE(periods.size(), 8u);
  ASSERT_EQ(rows["营业收入"].size(), periods.size());
  const int latest = std::stoi(periods[0].substr(0, 4) + periods[0].substr(5, 2) + periods[0].substr(8, 2));
  EXPECT_LE(latest, context.Today);
  EXPECT_GT(latest, context.Today - 10000 + 700) << "more than five months old";
  for (size_t k = 0; k < periods.size(); ++k) {
    EXPECT_LT(rows["营业成本"][k], rows["营业收入"][k]) << periods[k];
    EXPECT_LT(rows["净利润"][k], rows["利润总额"][k]) << periods[k];
    EXPECT_NEAR(rows["总负债"][k] + rows["股东权益"][k], rows["总资产"][k], 0.05) << periods[k];
    EXPECT_NEAR(rows["每股收益"][k] * share.Shares / 1e6, rows["净利润"][k], rows["净利润"][k] * 0.01 + 0.01)
        << periods[k];
  }
  double year = 0;
  for (size_t k = 0; k < 4; ++k) year += rows["每股收益"][k];
  EXPECT_NEAR(year, context.AnnualEps, context.AnnualEps * 0.15);
  EXPECT_LT(year, share.BasePrice) << "earnings per share of the order of the price";

  // An index has no company, no statements: its F10 says what it is.
  const T_SimMerch& index = Merch(0, "000001");
  EXPECT_EQ(marketsim::F10Categories(&index).size(), 2u);
  const std::string profile = marketsim::F10CategoryText(&index, index.Code, 101, context);
  EXPECT_NE(profile.find("指数概况"), std::string::npos);
  EXPECT_EQ(profile.find("经营范围"), std::string::npos);
}

// The information pages show the market's own quotes: the Hang Seng row of page 788 is the index's latest
// price, the futures page's months are the contracts' prices.
TEST_F(MarketConsistencyTest, InformationPagesShowTheQuotes)
{
  CSyntheticMarket& market = m_data.Market();
  const int64_t now = market.Clock().Now();
  const std::string page = marketsim::CodeIndexPage("788", market, now);
  char latest[32];
  std::snprintf(latest, sizeof(latest), "%.2f", market.Quote(Merch(2005, "HSI"), now * 1000).New);
  const size_t row = page.find("HSI (HSI)");
  ASSERT_NE(row, std::string::npos) << page;
  EXPECT_NE(page.substr(row, 40).find(latest), std::string::npos) << page.substr(row, 70) << " " << latest;
  const std::string futures = marketsim::CodeIndexPage("782", market, now);
  for (int m : m_data.Catalog().MarketMerchs(2007)) {
    const T_SimMerch& month = m_data.Catalog().Merchs()[(size_t)m];
    if (month.ClassCode != "HSI" || month.Code == "HSIC0") continue;
    const T_SimQuote q = market.Quote(month, now * 1000);
    EXPECT_NE(futures.find(std::to_string((long long)std::llround(q.New))), std::string::npos) << month.Code;
  }
}

// The futures-news page lists futures news only, and a price a title prints is the contract's at the item's time,
// with its basis over the index where it names one.
TEST_F(MarketConsistencyTest, TheFuturesNewsPageTellsTheFuturesMarket)
{
  CTempFolder folder("marketsim_consistency");
  CMarketSim sim((folder / "sim").string());
  CNewsServer news(sim, m_data.Market(), m_settings.News);
  const std::string page = marketsim::WebPage("/news/600", &news).Body;
  const CMarketCatalog& catalog = m_data.Catalog();
  std::vector<const T_SimMerch*> contracts;
  for (int market : {2007, 5000})
    for (int m : catalog.MarketMerchs(market)) contracts.push_back(&catalog.Merchs()[(size_t)m]);
  const std::regex item("<li><a href=\"/news/article/\\d+\">([^<]*)</a> (\\d+)-(\\d+)-(\\d+) (\\d+):(\\d+):(\\d+)</li>");
  const std::regex price("报(\\d+)(点|元)(, (高|低)水(\\d+)点)?");
  size_t items = 0, priced = 0, bases = 0;
  for (std::sregex_iterator it(page.begin(), page.end(), item), end; it != end; ++it) {
    ++items;
    const std::string title = (*it)[1];
    SCOPED_TRACE(title);
    const T_SimMerch* contract = nullptr;
    for (const T_SimMerch* c : contracts)
      if (title.rfind(c->Name, 0) == 0 && (!contract || c->Name.size() > contract->Name.size())) contract = c;
    ASSERT_NE(contract, nullptr) << "not futures news";
    EXPECT_EQ(contract->Code.find("C0"), std::string::npos);
    std::smatch figures;
    if (!std::regex_search(title, figures, price)) continue;
    ++priced;
    const int64_t seconds = CMarketClock::DayFromDate(std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])) * 86400 +
                            std::stoi((*it)[5]) * 3600 + std::stoi((*it)[6]) * 60 + std::stoi((*it)[7]);
    const T_SimQuote q = m_data.Market().Quote(*contract, seconds * 1000);
    const double value = q.Traded ? q.New : q.PrevClose;
    EXPECT_EQ(std::stoll(figures[1]), std::llround(value));
    if (!figures[3].matched) continue;
    ++bases;
    const T_SimQuote u = m_data.Market().Quote(Merch(contract->UnderlyingMarket, contract->Underlying.c_str()), seconds * 1000);
    const long long basis = std::llround(value - (u.Traded ? u.New : u.PrevClose));
    EXPECT_EQ(figures[4] == "高" ? std::stoll(figures[5]) : -std::stoll(figures[5]), basis);
  }
  EXPECT_EQ(items, 20u);
  EXPECT_GT(priced, 0u);
  EXPECT_GT(bases, 0u);
}

// The web F10 page prints the market's latest price; an index's page is an index's profile, without a company's
// shareholders.
TEST_F(MarketConsistencyTest, TheWebF10PagePrintsTheLatestPrice)
{
  m_data.Clock().SetFixed(m_data.Clock().Now());
  CTempFolder folder("marketsim_consistency");
  CMarketSim sim((folder / "sim").string());
  CNewsServer news(sim, m_data.Market(), m_settings.News);
  const struct
  {
    int market;
    const char* code;
    const char* target;
    bool index;
  } cases[] = {{0, "000001", "/f10?bigmarketid=0&symbolname=000001", true},
               {1, "600000", "/f10?bigmarketid=0&symbolname=600000", false},
               {24000, "WIUS1", "/f10?bigmarketid=3&symbolname=WIUS1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const std::string page = marketsim::WebPage(c.target, &news).Body;
    const T_SimQuote q = m_data.Market().Quote(Merch(c.market, c.code));
    ASSERT_TRUE(q.Traded);
    char latest[32];
    std::snprintf(latest, sizeof(latest), "id=\"price\">%.*f<", Merch(c.market, c.code).Decimals, q.New);
    EXPECT_NE(page.find(latest), std::string::npos) << page;
    EXPECT_EQ(page.find("股东") == std::string::npos, c.index);
    EXPECT_EQ(page.find("指数概况") != std::string::npos, c.index);
  }
}

}  // namespace

// The demo market holds together: one source per figure. Over the catalogue and the current trading day, each
// figure that the terminal shows in two places is the same, and sums agree with their parts: an index ticker and
// the index, a continuous contract and its front month, the Hong Kong indices' turnover and the market's, two
// months of one future moving together, trades on the grid and within the day's range, finance figures that are
// identities of each other and reports of the recent past, the index lists told apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "model/FinanceData.h"
#include "tools/marketsim/CodeIndexPages.h"
#include "tools/marketsim/F10Texts.h"
#include "tools/marketsim/MarketCatalog.h"
#include "tools/marketsim/QuoteFiles.h"
#include "tools/marketsim/SimMarketData.h"
#include "tools/marketsim/TradeAccountBook.h"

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

  T_SimMarketSettings m_settings;
  CSimMarketData m_data{m_settings};
};

bool SameQuote(const T_SimQuote& a, const T_SimQuote& b)
{
  return a.New == b.New && a.Open == b.Open && a.High == b.High && a.Low == b.Low && a.PrevClose == b.PrevClose &&
         a.VolTotal == b.VolTotal && a.Amount == b.Amount;
}

// An index ticker of the status bar is its index; a continuous contract is its front month: quotes, the day's
// minute bars and the day bars.
TEST_F(MarketConsistencyTest, TickersAndContinuousContractsCarryTheirMerchandisesPrices)
{
  CSyntheticMarket& market = m_data.Market();
  const struct
  {
    int market;
    const char* code;
    int twinMarket;
    const char* twin;
  } cases[] = {
      {30002, "SHZS", 0, "000001"}, {30002, "SZZS", 1000, "399106"}, {2007, "HSIC0", 2007, nullptr},
      {2007, "HHIC0", 2007, nullptr},
  };
  for (const auto& c : cases) {
    const T_SimMerch& merch = Merch(c.market, c.code);
    const T_SimMerch* twin = c.twin ? &Merch(c.twinMarket, c.twin) : nullptr;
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

// The Hong Kong index's volume and amount are the whole market's, the China Enterprises index's the H shares':
// minute by minute equal to the sums of their members' bars, and in the quote within the minute under way.
// The market statistics show the index's figures for the whole market beside the boards' own sums, so the whole
// is never below a board.
TEST_F(MarketConsistencyTest, IndexTurnoverIsTheSumOfItsMarketAndAboveEveryBoard)
{
  CSyntheticMarket& market = m_data.Market();
  const CMarketCatalog& catalog = m_data.Catalog();
  const int64_t now = NowMs();
  const int64_t day = Today(2005);
  for (const char* code : {"HSI", "HSCEI"}) {
    SCOPED_TRACE(code);
    const T_SimMerch& index = Merch(2005, code);
    const std::vector<int>& members = catalog.VolumeMembers(index.Index);
    ASSERT_FALSE(members.empty());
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
    EXPECT_NEAR(q.VolTotal, quoteVolume, quoteVolume * 0.02) << code;
    EXPECT_NEAR(q.Amount, quoteAmount, quoteAmount * 0.02) << code;
  }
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

}  // namespace

// The news server: answers to each request kind as the terminal's parsers read them, scrambled and
// unscrambled with the shared key, checked against feedhub's news unpacker.

#include "libs/feedhub/NewsAnswerUnpacker.h"
#include "model/MmiNewsBase.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/NewsServer.h"
#include "tools/marketsim/NewsWire.h"
#include "tools/marketsim/SimMarketData.h"
#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The encoded table is written into the caller's string, so the text outlives this call along with
// the request that is built from it.
marketsim::T_NewsRequest Request(uint16_t wire, const marketsim::T_NewsTable& table, std::string& body)
{
  body = table.Encode();
  marketsim::T_NewsRequest r;
  r.WireType = wire;
  r.Serial = 3;
  r.Body = body;
  return r;
}

TEST(NewsServerTest, AnswersEveryKindAsTheClientClassifiesIt)
{
  T_SimMarketSettings settings;
  CSimMarketData data(settings);
  CTempFolder folder("marketsim_news");
  CMarketSim sim((folder / "sim").string());
  // The simulator is never started: AnswerTable is called directly, with no connection between.
  // The data and the simulator are declared first, so they outlive the server that was given them.
  CNewsServer server(sim, data.Market(), settings.News);
  // The wire type is 51 in each case, so the head decides the kind of answer. InfoIndex 2 stands
  // here twice: without a market and code it must become message 14, with 1/600000 message 8.
  const struct
  {
    std::vector<std::pair<std::string, std::string>> Head;
    int ClassType;  // the news message the client makes of the answer
  } cases[] = {
    {{{"InfoIndex", "2"}, {"BeginPos", "0"}, {"Count", "20"}}, 14},
    {{{"InfoIndex", "10005"}, {"BeginPos", "0"}, {"Count", "10000"}}, 16},
    {{{"InfoIndex", "2"}, {"BeginPos", "0"}, {"Count", "100"}, {"Market", "1"}, {"Code", "600000"}}, 8},
    {{{"InfoIndex", "11"}, {"BeginPos", "0"}, {"Count", "10000"}, {"Market", "2000"}, {"Code", "FX01"}}, 12},
    {{{"InfoIndex", "5"}, {"Count", "200"}, {"Market", "1"}, {"Code", "600000"}, {"TimeType", "2"}, {"Time0", ""}, {"Time1", ""}}, 10},
  };
  for (const auto& c : cases)
  {
    marketsim::T_NewsTable in;
    in.Head = c.Head;
    std::string body;
    uint16_t wire = 0;
    marketsim::T_NewsTable answer;
    // The server picks the answer's wire type itself. It goes into the packet below, where the
    // unpacker needs it to choose the message class.
    ASSERT_TRUE(server.AnswerTable(Request(51, in, body), wire, answer));
    ASSERT_FALSE(answer.Rows.empty());
    marketsim::T_NewsPacketOptions options;
    // UnPackNewsPack is handed no key, so the packet must be scrambled with the one both sides
    // share.
    options.Key = settings.News.Key;
    options.CompressFrom = 64;
    std::string packet = marketsim::MakeNewsPacket(wire, 3, answer.Encode(), options);
    CMmiNewsBase* msg = nullptr;
    long serial = 0;
    const long used = UnPackNewsPack((signed char*)packet.data(), (long)packet.size(), msg, serial);
    // The unpacker reports the bytes it consumed; anything but the full length would put a reader
    // of a stream out of step with the next packet.
    EXPECT_EQ(used, (long)packet.size());
    ASSERT_NE(msg, nullptr) << c.ClassType;
    EXPECT_EQ(msg->m_eNewsType, c.ClassType);
    // This is the serial given to MakeNewsPacket, not the one in the request, which merely has the
    // same value.
    EXPECT_EQ(serial, 3);
    // The unpacked message belongs to the caller.
    delete msg;
  }
}

}  // namespace

TEST(NewsServerTest, MinesOfTheDayAppearAsTheDayGoesOn)
{
  T_SimMarketSettings settings;
  CSimMarketData data(settings);
  CTempFolder folder("marketsim_mines");
  CMarketSim sim((folder / "sim").string());
  CNewsServer server(sim, data.Market(), settings.News);
  // A Wednesday, trading.
  const int64_t day = CMarketClock::DayFromDate(2025, 1, 15);
  // Moves the shared clock, which stays there after the call, and returns the times of that day's
  // items. The lambda returns a value, so it checks with EXPECT: gtest's ASSERT macros need a void
  // function.
  auto minesAt = [&](const std::string& code, int hour, int minute) {
    // Seconds since 1970 in the market's own time, with no zone offset: 9:45 adds 35100 to the
    // day's start.
    data.Clock().SetFixed(day * 86400 + hour * 3600 + minute * 60);
    marketsim::T_NewsTable in;
    in.Head = {{"InfoIndex", "5"}, {"Count", "200"}, {"Market", "1"}, {"Code", code}, {"TimeType", "2"}};
    std::string body;
    uint16_t wire = 0;
    marketsim::T_NewsTable answer;
    EXPECT_TRUE(server.AnswerTable(Request(51, in, body), wire, answer));
    std::vector<std::string> today;
    const std::string prefix = "2025-01-15 ";
    for (const auto& row : answer.Rows)
      if (row.size() > 4 && row[4].compare(0, prefix.size(), prefix) == 0) today.push_back(row[4]);
    return today;
  };
  // Find a merchandise with news and one without among the first stocks of the market.
  std::string withNews;
  std::string without;
  for (int i : data.Catalog().MarketMerchs(1)) {
    const T_SimMerch& m = data.Catalog().Merchs()[i];
    if (m.IsIndex) continue;
    // The last digit decides: codes ending in 2, 5 or 8 have no news, so 600000 has some and
    // 600002 none.
    const bool none = (m.Code.back() - '0') % 3 == 2;
    if (none && without.empty()) without = m.Code;
    if (!none && withNews.empty()) withNews = m.Code;
  }
  ASSERT_FALSE(withNews.empty());
  ASSERT_FALSE(without.empty());
  const auto morning = minesAt(withNews, 9, 45);
  const auto close = minesAt(withNews, 15, 0);
  EXPECT_LT(morning.size(), close.size());
  EXPECT_EQ(close.size(), 6u);
  // Two items share one minute.
  std::set<std::string> minutes;
  // The first 16 characters end at the minute, so six items in five distinct minutes means exactly
  // one shared minute.
  for (const auto& t : close) minutes.insert(t.substr(0, 16));
  EXPECT_EQ(minutes.size(), 5u);
  // Every item lies in a trading minute already begun.
  for (const auto& t : close) {
    // Minutes since midnight: 09:45 gives 585. The sessions are 570 to 690 (9:30 to 11:30) and 780
    // to 900 (13:00 to 15:00), their ends excluded.
    const int hm = std::stoi(t.substr(11, 2)) * 60 + std::stoi(t.substr(14, 2));
    EXPECT_TRUE((hm >= 570 && hm < 690) || (hm >= 780 && hm < 900)) << t;
  }
  // Asked at the close, when the other stock has its six items, so an early hour cannot explain
  // the empty list.
  EXPECT_TRUE(minesAt(without, 15, 0).empty());
}

// The terminal merges mine answers by index, time and checksum: an item whose time moved with the clock was
// listed once per request.
TEST(NewsServerTest, PastMinesKeepTheirTimesThroughTheDay)
{
  T_SimMarketSettings settings;
  CSimMarketData data(settings);
  CTempFolder folder("marketsim_past_mines");
  CMarketSim sim((folder / "sim").string());
  CNewsServer server(sim, data.Market(), settings.News);
  const int64_t day = CMarketClock::DayFromDate(2025, 1, 15);
  // Returns whole rows, not just times, so a change in any column between two requests shows up.
  auto pastRows = [&](int hour, int minute, int second) {
    data.Clock().SetFixed(day * 86400 + hour * 3600 + minute * 60 + second);
    marketsim::T_NewsTable in;
    in.Head = {{"InfoIndex", "5"}, {"Count", "200"}, {"Market", "1"}, {"Code", "600000"}, {"TimeType", "2"}};
    std::string body;
    uint16_t wire = 0;
    marketsim::T_NewsTable answer;
    EXPECT_TRUE(server.AnswerTable(Request(51, in, body), wire, answer));
    std::vector<std::vector<std::string>> past;
    for (const auto& row : answer.Rows)
      if (row.size() > 4 && row[4].compare(0, 10, "2025-01-15") != 0) past.push_back(row);
    return past;
  };
  const auto first = pastRows(9, 31, 5);
  // Must hold before the first row is read below.
  ASSERT_EQ(first.size(), 5u);
  // One second later, then almost at the close: neither a small nor a large step of the clock may
  // alter a past row.
  EXPECT_EQ(pastRows(9, 31, 6), first);
  EXPECT_EQ(pastRows(14, 59, 59), first);
  EXPECT_EQ(first[0][4], "2025-01-08 08:30:00");
}

TEST(NewsServerTest, AFewStocksDoNotTradeOnTheCurrentDay)
{
  T_SimMarketSettings settings;
  CSimMarketData data(settings);
  const int64_t day = CMarketClock::DayFromDate(2025, 1, 15);
  // Half an hour into the session and fixed, so quotes, bars and ticks are all taken at the same
  // moment.
  data.Clock().SetFixed(day * 86400 + 10 * 3600);
  CSyntheticMarket& market = data.Market();
  int suspended = 0;
  int trading = 0;
  for (int i : data.Catalog().MarketMerchs(1)) {
    const T_SimMerch& m = data.Catalog().Merchs()[i];
    if (m.IsIndex) continue;
    const T_SimQuote q = market.Quote(m);
    const auto bars = market.MinuteBars(m, day, 1, data.Clock().NowMs());
    if (market.IsSuspended(m, day)) {
      suspended++;
      EXPECT_FALSE(q.Traded) << m.Code;
      // A suspended stock has no latest price but keeps its previous close.
      EXPECT_EQ(q.New, 0.0f);
      EXPECT_GT(q.PrevClose, 0.0f);
      EXPECT_TRUE(bars.empty());
      EXPECT_TRUE(market.Ticks(m, day, day * 86400000, (day + 1) * 86400000, data.Clock().NowMs()).empty());
      // The day before it traded.
      EXPECT_FALSE(market.IsSuspended(m, CMarketClock::PrevTradingDay(day)));
      EXPECT_FALSE(market.MinuteBars(m, CMarketClock::PrevTradingDay(day), 1, data.Clock().NowMs()).empty());
    } else {
      trading++;
      EXPECT_TRUE(q.Traded) << m.Code;
    }
  }
  // Without this the ratio below would hold trivially with no suspended stock, and the checks of
  // that branch would never have run.
  EXPECT_GT(suspended, 0);
  // Fewer than one stock in a hundred: three suspended ones need at least 301 trading.
  EXPECT_GT(trading, 100 * suspended);
  // A stock named by its code: which ones are suspended must be the same in each run.
  EXPECT_TRUE(market.IsSuspended(*data.Catalog().Find(1, "600115"), day));
}

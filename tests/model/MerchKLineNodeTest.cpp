/*
 * Checks the bar cache of one period type, which is filled in two ways: MergeKLines puts a server
 * answer into it, and UpdateByRealtimePrice folds in single quotes. Merge tests describe bars by
 * their minute after 10:00 and tell cached from answered bars by closing price. Quote tests cover
 * choosing the bar, starting a new one, volume, averages, refusals and the size limit. Bars are in
 * time order, and a quote either changes the last one or appends.
 */
#include "model/MerchKLineNode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CGmtTime At(int day, int h, int m, int s = 0) { return CGmtTime(2015, 6, day, h, m, s); }

// Volume, amount, average and open interest keep the values CKLine starts with. The amount check
// in the five-minute test relies on that start being zero.
CKLine BarAt(CGmtTime t, float close = 10)
{
  CKLine k;
  k.m_TimeCurrent = t;
  k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = close;
  return k;
}

// Minutes must be given in ascending order, since they are added as they come. The close marks
// which side of a merge a bar came from.
CMerchKLineNode Node(E_KLineTypeBase kind, std::vector<int> minutesAfterTen, float close = 10)
{
  CMerchKLineNode n;
  n.m_eKLineTypeBase = kind;
  for (int m : minutesAfterTen) n.m_aKLines.Add(BarAt(At(18, 10, m), close));
  return n;
}

std::vector<int> Minutes(const CMerchKLineNode& n)
{
  std::vector<int> out;
  for (const CKLine& k : n.m_aKLines) out.push_back((int)((k.m_TimeCurrent - At(18, 10, 0)).GetTotalSeconds() / 60));
  return out;
}

COpenCloseTimeArray DaySessions()
{
  COpenCloseTimeArray s;
  s.Add(T_OpenCloseTime{570, 689});
  s.Add(T_OpenCloseTime{780, 899});
  return s;
}

// The volumeCur argument is the size of the latest trade and volumeTotal the day's running total.
// The open, high, low and amount are the day's figures and differ from the latest price, so a test
// can tell whether a bar took the day's values or the trade's.
CRealtimePrice Quote(CGmtTime t, float latest, float volumeCur, float volumeTotal, int status = 1)
{
  CRealtimePrice q;
  q.m_iStatus = status;
  q.m_TimeCurrent = CMsTime(t);
  q.m_fPriceNew = latest;
  q.m_fPriceOpen = 10;
  q.m_fPriceHigh = 12;
  q.m_fPriceLow = 9;
  q.m_fPriceSettle = 10.5f;
  q.m_fVolumeCur = volumeCur;
  q.m_fVolumeTotal = volumeTotal;
  q.m_fAmount = 5000;
  q.m_fHold = 33;
  return q;
}

}  // namespace

TEST(MerchKLineNodeTest, MergeCases)
{
  struct Case { const char* what; std::vector<int> cache, answer; bool result; std::vector<int> expected; };
  // The answer is authoritative between its first and last bar. In the thinner case it spans
  // minutes 1 to 3, so cached minute 2 goes although the answer has no bar for it, while 0 and 4
  // lie outside and stay.
  const Case cases[] = {
      {"overlap at the end", {0, 1, 2}, {2, 3}, true, {0, 1, 2, 3}},
      {"inside a gap", {0, 5}, {2, 3}, true, {0, 2, 3, 5}},
      {"thinner answer drops a bar", {0, 1, 2, 3, 4}, {1, 3}, true, {0, 1, 3, 4}},
      {"append", {0, 1}, {5, 6}, true, {0, 1, 5, 6}},
      {"prepend", {5, 6}, {0, 1}, true, {0, 1, 5, 6}},
      {"empty cache", {}, {1, 2}, true, {1, 2}},
      {"empty answer", {1, 2}, {}, false, {1, 2}},
      {"wider answer", {2, 3}, {0, 1, 2, 3, 4, 5}, true, {0, 1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    CMerchKLineNode cache = Node(EKTBMinute, c.cache);
    // Answered bars close at 20 and cached ones at 10, so the loop below can prove that the answer
    // wins wherever both have the same minute.
    CMerchKLineNode answer = Node(EKTBMinute, c.answer, 20);
    answer.m_iRespFlag = 9;
    EXPECT_EQ(cache.MergeKLines(answer), c.result) << c.what;
    EXPECT_EQ(Minutes(cache), c.expected) << c.what;
    // The response flag is taken over even from an empty answer, for which the merge returns
    // false.
    EXPECT_EQ(cache.m_iRespFlag, 9) << c.what;
    for (const CKLine& k : cache.m_aKLines) {
      const int m = (int)((k.m_TimeCurrent - At(18, 10, 0)).GetTotalSeconds() / 60);
      const bool fromAnswer = std::find(c.answer.begin(), c.answer.end(), m) != c.answer.end();
      EXPECT_EQ(k.m_fPriceClose, fromAnswer ? 20 : 10) << c.what << " minute " << m;
    }
  }
}

TEST(MerchKLineNodeTest, MergeOfIdenticalOrForeignAnswers)
{
  CMerchKLineNode cache = Node(EKTBMinute, {0, 1, 2});
  const CKLine* before = cache.m_aKLines.GetData();
  EXPECT_TRUE(cache.MergeKLines(Node(EKTBMinute, {1, 2})));
  // The same data pointer means that an answer bringing nothing new leaves the array's storage in
  // place.
  EXPECT_EQ(cache.m_aKLines.GetData(), before);
  EXPECT_EQ(Minutes(cache), (std::vector<int>{0, 1, 2}));

  CMerchKLineNode day = Node(EKTBDay, {5});
  day.m_iRespFlag = 4;
  // An answer of another period type is refused before anything is taken, including its response
  // flag.
  EXPECT_FALSE(cache.MergeKLines(day));
  EXPECT_EQ(cache.m_iRespFlag, 0);
  EXPECT_EQ(Minutes(cache), (std::vector<int>{0, 1, 2}));
}

TEST(MerchKLineNodeTest, QuoteIntoFiveMinuteBars)
{
  CMerchKLineNode node = Node(EKTBMinute5, {5});
  node.m_aKLines[0].m_fVolume = 100;
  // The bar stamped 10:05 covers 10:05:00 to 10:09:59, so this quote still belongs to it. Volume
  // grows by the latest trade, 100 + 7 = 107, and amount by price times size, 11 * 7 = 77.
  EXPECT_TRUE(node.UpdateByRealtimePrice(540, DaySessions(), Quote(At(18, 10, 9, 59), 11, 7, 1007)));
  ASSERT_EQ(node.m_aKLines.GetSize(), 1);
  EXPECT_EQ(node.m_aKLines[0].m_fPriceClose, 11);
  EXPECT_EQ(node.m_aKLines[0].m_fPriceHigh, 11);
  EXPECT_EQ(node.m_aKLines[0].m_fVolume, 107);
  EXPECT_EQ(node.m_aKLines[0].m_fAmount, 77);

  // One second later a new bar begins. Its open and low are the latest price, not the day's 10 and
  // 9; its average is the settlement, and its amount is 11.5 * 3 = 34.5.
  EXPECT_TRUE(node.UpdateByRealtimePrice(540, DaySessions(), Quote(At(18, 10, 10, 0), 11.5f, 3, 1010)));
  ASSERT_EQ(node.m_aKLines.GetSize(), 2);
  const CKLine& bar = node.m_aKLines[1];
  EXPECT_EQ(bar.m_TimeCurrent, At(18, 10, 10));
  EXPECT_EQ(bar.m_fPriceOpen, 11.5f);
  EXPECT_EQ(bar.m_fPriceLow, 11.5f);
  EXPECT_EQ(bar.m_fPriceAvg, 10.5f);
  EXPECT_EQ(bar.m_fHold, 33);
  EXPECT_EQ(bar.m_fVolume, 3);
  EXPECT_FLOAT_EQ(bar.m_fAmount, 34.5f);

  // A quote older than the last bar is refused.
  EXPECT_FALSE(node.UpdateByRealtimePrice(540, DaySessions(), Quote(At(18, 10, 2), 11, 1, 1011)));
}

// A quote without a settlement (a stock's) gives the bars of the day the day's average so far, as the servers'
// bars hold it; a settlement, where there is one, stays the futures' average. A month bar keeps its own
// average without a settlement, and only a new one takes the day's.
TEST(MerchKLineNodeTest, BarAveragesFromQuotesWithAndWithoutASettlement)
{
  struct Case
  {
    E_KLineTypeBase kind;
    bool held;      // the cache holds a bar the quote updates (average 9.8)
    float settle;
    float average;  // the bar's average afterwards
  };
  const Case cases[] = {
      {EKTBMinute, false, 0, 10.2f}, {EKTBMinute, true, 0, 10.2f},  {EKTBMinute, true, 10.5f, 10.5f},
      {EKTBDay, false, 0, 10.2f},    {EKTBDay, true, 0, 10.2f},     {EKTBDay, true, 10.5f, 10.5f},
      {EKTBMonth, false, 0, 10.2f},  {EKTBMonth, true, 0, 9.8f},    {EKTBMonth, true, 10.5f, 10.5f},
  };
  for (const Case& c : cases) {
    CMerchKLineNode node;
    node.m_eKLineTypeBase = c.kind;
    if (c.held) {
      // The held bar needs the stamp its period uses, the minute itself or midnight of the date.
      // Otherwise the quote would not be matched to it and the bar count below would be wrong.
      CKLine bar = BarAt(c.kind == EKTBMinute ? At(18, 10, 0) : At(18, 0, 0));
      bar.m_fPriceAvg = 9.8f;
      node.m_aKLines.Add(bar);
    }
    CRealtimePrice q = Quote(At(18, 10, 0, 30), 11, 1, 1000);
    // Replaces the fixed settlement that Quote sets; 0 stands for no settlement.
    q.m_fPriceSettle = c.settle;
    q.m_fPriceAvg = 10.2f;
    ASSERT_TRUE(node.UpdateByRealtimePrice(540, DaySessions(), q)) << c.kind;
    // A single bar shows that a held bar was updated and not followed by a second one.
    ASSERT_EQ(node.m_aKLines.GetSize(), 1) << c.kind;
    EXPECT_EQ(node.m_aKLines[0].m_fPriceAvg, c.average) << c.kind << " held " << c.held << " settle " << c.settle;
  }
}

// A new trade is recognised by the day's total volume. The second quote repeats the total of 1000
// and must add nothing although its latest trade size is still 5; the third moves the total to
// 1002 and adds 2.
TEST(MerchKLineNodeTest, QuotesWithoutANewTradeAddNoVolume)
{
  for (E_KLineTypeBase kind : {EKTBMinute, EKTBMonth}) {
    CMerchKLineNode node;
    node.m_eKLineTypeBase = kind;
    ASSERT_TRUE(node.UpdateByRealtimePrice(540, DaySessions(), Quote(At(18, 10, 0, 10), 11, 5, 1000)));
    // The starting volume is read back rather than assumed, because the test is about growth and
    // runs for both minute and month bars.
    const float opened = node.m_aKLines[0].m_fVolume;
    // The same trade again (only the order book moved), then a new trade of 2.
    EXPECT_TRUE(node.UpdateByRealtimePrice(540, DaySessions(), Quote(At(18, 10, 0, 20), 11, 5, 1000)));
    EXPECT_EQ(node.m_aKLines[0].m_fVolume, opened) << kind;
    EXPECT_TRUE(node.UpdateByRealtimePrice(540, DaySessions(), Quote(At(18, 10, 0, 30), 11.2f, 2, 1002)));
    EXPECT_EQ(node.m_aKLines[0].m_fVolume, opened + 2) << kind;
    EXPECT_FLOAT_EQ(node.m_aKLines[0].m_fPriceClose, 11.2f) << kind;
  }
}

TEST(MerchKLineNodeTest, QuoteStatusAndConsistency)
{
  struct Case { E_KLineTypeBase kind; int status; bool result; int bars; };
  // With status 0 the result depends on the period: a minute cache refuses the quote, a month
  // cache accepts it without creating a bar, and a day cache creates one. EKTBCount is not a
  // period and is refused even with status 1.
  const Case cases[] = {
      {EKTBMinute, 0, false, 0},
      {EKTBMonth, 0, true, 0},
      {EKTBDay, 0, true, 1},
      {EKTBHour, 1, true, 1},
      {EKTBCount, 1, false, 0},
  };
  for (const auto& c : cases) {
    CMerchKLineNode node;
    node.m_eKLineTypeBase = c.kind;
    EXPECT_EQ(node.UpdateByRealtimePrice(540, DaySessions(), Quote(At(18, 10, 0), 11, 1, 1, c.status)), c.result) << c.kind;
    EXPECT_EQ(node.m_aKLines.GetSize(), c.bars) << c.kind;
  }
  // Unknown open with a positive low: inconsistent, nothing changes.
  CMerchKLineNode node;
  node.m_eKLineTypeBase = EKTBDay;
  CRealtimePrice q = Quote(At(18, 10, 0), 11, 1, 1);
  q.m_fPriceOpen = 0;
  q.m_fPriceLow = 10;
  // The day's open and low are used for day bars, so they must agree with each other before a bar
  // is built.
  EXPECT_FALSE(node.UpdateByRealtimePrice(540, DaySessions(), q));
  EXPECT_EQ(node.m_aKLines.GetSize(), 0);
}

TEST(MerchKLineNodeTest, DayBarsFollowTheTradingDate)
{
  // Night market: the day starts 21:00 the evening before; the session at 22:00 on the 18th belongs to
  // the 19th.
  COpenCloseTimeArray night;
  night.Add(T_OpenCloseTime{-180, 149});
  night.Add(T_OpenCloseTime{540, 899});
  CMerchKLineNode node;
  node.m_eKLineTypeBase = EKTBDay;
  // This bar belongs to the 18th's own trading day, which is over by 21:00, so the evening quote
  // has to append.
  node.m_aKLines.Add(BarAt(At(18, 0, 0)));
  EXPECT_TRUE(node.UpdateByRealtimePrice(-180, night, Quote(At(18, 22, 0), 11, 1, 400)));
  ASSERT_EQ(node.m_aKLines.GetSize(), 2);
  EXPECT_EQ(node.m_aKLines[1].m_TimeCurrent, At(19, 0, 0));
  // Day bars take the day's total volume and amount from the quote, not the size of the latest
  // trade, which is 1.
  EXPECT_EQ(node.m_aKLines[1].m_fVolume, 400);
  EXPECT_EQ(node.m_aKLines[1].m_fAmount, 5000);
  // The next quote of the same trading day rewrites the bar.
  EXPECT_TRUE(node.UpdateByRealtimePrice(-180, night, Quote(At(19, 9, 0), 11.5f, 1, 500)));
  ASSERT_EQ(node.m_aKLines.GetSize(), 2);
  // The volume is overwritten with the new total. Adding it would give 900.
  EXPECT_EQ(node.m_aKLines[1].m_fVolume, 500);
}

TEST(MerchKLineNodeTest, QuoteUpdatesKeepTheNewest10000Bars)
{
  CMerchKLineNode node;
  node.m_eKLineTypeBase = EKTBDay;
  // Fills the cache to its limit with one bar per day. The last of them must be earlier than the
  // quote in 2030, or the quote would be refused as old.
  for (int i = 0; i < CMerchKLineNode::kMaxKLines; ++i) node.m_aKLines.Add(BarAt(CGmtTime(2000, 1, 1, 0, 0, 0) + CGmtTimeSpan(i, 0, 0, 0)));
  EXPECT_TRUE(node.UpdateByRealtimePrice(540, DaySessions(), Quote(CGmtTime(2030, 1, 2, 10, 0, 0), 11, 1, 1)));
  ASSERT_EQ(node.m_aKLines.GetSize(), CMerchKLineNode::kMaxKLines);
  // The oldest bar, 1 January 2000, makes room for the new one at the end.
  EXPECT_EQ(node.m_aKLines[0].m_TimeCurrent, CGmtTime(2000, 1, 2, 0, 0, 0));
  EXPECT_EQ(node.m_aKLines[CMerchKLineNode::kMaxKLines - 1].m_TimeCurrent, CGmtTime(2030, 1, 2, 0, 0, 0));
}

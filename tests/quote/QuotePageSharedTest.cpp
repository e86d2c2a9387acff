// The texts and choices the quote pages share, and broker names in the interface languages.
#include "ioview/quote/QuotePageShared.h"

#include <gtest/gtest.h>

#include <cwchar>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "controls/grid/GridCtrl.h"
#include "model/BrokerInfo.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Font.h"
#include "tests/common/PrintCString.h"
#include "tests/quote/QuoteTestSupport.h"

namespace {

using quotetest::At;

// Checks the padding of order counts, given as a count and a width in digits.
TEST(QuotePageShared, OrderCountTexts)
{
  struct Case
  {
    int count, width;
    const wchar_t* text;
  };
  // The padding is one space plus two for each missing digit: 7 at width 2 gets 1 + 2 = 3 spaces,
  // at width 3 it gets 5. A count wider than the width, 100 at 2, loses even the first space. Zero
  // and negative counts print no digit but keep the blank width: 1 + 2 x 2 = 5 spaces at width 2.
  const Case cases[] = {
      {0, 2, L"     "}, {0, 3, L"       "}, {7, 2, L"   7"}, {7, 3, L"     7"},
      {100, 3, L" 100"}, {100, 2, L"100"},  {-5, 2, L"     "}, {42, 2, L" 42"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(quotepage::FormatOrderCount(c.count, c.width), CString(c.text)) << c.count << " at " << c.width;
}

TEST(QuotePageShared, TradeTypeMarks)
{
  // The index is the trade type. Types 0, 5 and 9 give a space, not an empty text.
  const wchar_t* marks[] = {L" ", L"X", L"D", L"*", L"M", L" ", L"Y", L"P", L"U", L" "};
  for (int type = 0; type <= 9; ++type) EXPECT_EQ(quotepage::GetTradeTypeMark(type), CString(marks[type])) << type;
}

TEST(QuotePageShared, ChangeTextsWithMissingPrices)
{
  struct Case
  {
    float latest, reference;
    const wchar_t* change;
    const wchar_t* percent;
  };
  // 10.5 against 10.0 is +0.5, and 0.5 / 10 is 5%. An unchanged price gives a dash after a space,
  // while a missing price gives the bare dash, so the two cases stay distinct.
  const Case cases[] = {
      {10.5f, 10.0f, L"+0.500", L"+5.000%"},
      {9.5f, 10.0f, L"-0.500", L"-5.000%"},
      {10.0f, 10.0f, L" -", L" -"},
      {10.5f, 0.0f, L"-", L""},   // no reference: no change, and no percentage
      {0.0f, 10.0f, L"-", L""},   // no latest price: no change, and no percentage
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quotepage::ChangeText(c.latest, c.reference, 3), CString(c.change)) << c.latest << "/" << c.reference;
    EXPECT_EQ(quotepage::ChangePercentText(c.latest, c.reference, 3), CString(c.percent))
        << c.latest << "/" << c.reference;
  }
}

// Uses the hub's table of two bands, steps of 0.01 up to 1.00 and 0.20 up to 500.00. A price of
// 600 lies above the last band and gives a dash.
TEST(QuotePageShared, SpreadOnABandsUpperBound)
{
  quotetest::CQuoteHub q;
  CRealtimePrice price;
  struct Case
  {
    float bid, ask;
    const wchar_t* text;
  };
  // On the upper bound 1.00 the buy side takes that band's step, the sell side the next band's.
  const Case cases[] = {{1.0f, 1.0f, L"0.01/0.2"}, {0.5f, 0.51f, L"0.01/0.01"}, {402.2f, 402.4f, L"0.2/0.2"},
                        {600.0f, 601.0f, L"-"}};
  for (const Case& c : cases) {
    // Only the first level of each side is filled, in a price record of the test's own; the
    // stock's record in the hub stays as it is.
    price.m_astBuyPrices[0].m_fPrice = c.bid;
    price.m_astSellPrices[0].m_fPrice = c.ask;
    EXPECT_EQ(quotepage::SpreadText(&q.hub, q.stock, price), CString(c.text)) << c.bid;
  }
  // Another table code, no table of the market, no hub.
  q.stock->m_StrText11 = L"7";
  EXPECT_EQ(quotepage::SpreadText(&q.hub, q.stock, price), CString(L"-"));
  q.stock->m_StrText11 = L"1";
  q.warrant->m_StrText11 = L"1";
  EXPECT_EQ(quotepage::SpreadText(&q.hub, q.warrant, price), CString(L"-"));
  EXPECT_EQ(quotepage::SpreadText(nullptr, q.stock, price), CString(L"-"));
}

// Runs the same tick lists through the three pages' ways of choosing; the results are indexes into
// the list, oldest first, at most four.
TEST(QuotePageShared, LatestTicksOfThePagesRules)
{
  quotetest::CQuoteHub q;
  const CGmtTime now = At(14, 30);
  // The three pages' choices: the grid page walks back while the ticks are of the day and takes the list's first
  // tick untested; the compact page tests every tick; the painted page passes over newer ticks of another day and
  // then goes on whatever the day.
  auto grid = [&] { return quotepage::LatestTicksOfDay(q.stock, now, 4, false, false); };
  auto compact = [&] { return quotepage::LatestTicksOfDay(q.stock, now, 4, true, true); };
  auto painted = [&] { return quotepage::LatestTicksFromDay(q.stock, now, 4); };
  struct Case
  {
    const char* name;
    std::vector<quotetest::CQuoteHub::TickSpec> ticks;
    std::vector<int> grid, compact, painted;
  };
  // Where the rules part: with ticks of yesterday at 0 to 2 and of today at 3 and 4, the day-bound
  // pages stop at 2 and give 3, 4, while the painted page fills up to four with 1 to 4. A single
  // tick of yesterday is taken by the grid page only, because it is the list's first. With a last
  // tick of tomorrow the grid page stops at once, and the painted page steps over it to 0.
  const std::vector<Case> cases = {
      {"two of today", {{At(9, 31), 1, 1, 5}, {At(9, 32), 1, 1, 5}}, {0, 1}, {0, 1}, {0, 1}},
      {"six of today: the last four",
       {{At(9, 31), 1, 1, 5}, {At(9, 32), 1, 1, 5}, {At(9, 33), 1, 1, 5}, {At(9, 34), 1, 1, 5}, {At(9, 35), 1, 1, 5},
        {At(9, 36), 1, 1, 5}},
       {2, 3, 4, 5}, {2, 3, 4, 5}, {2, 3, 4, 5}},
      {"the second last of yesterday", {{At(15, 59, -1), 1, 1, 5}, {At(9, 31), 1, 1, 5}}, {0, 1}, {1}, {0, 1}},
      {"the third last of yesterday, more before",
       {{At(15, 0, -1), 1, 1, 5}, {At(15, 58, -1), 1, 1, 5}, {At(15, 59, -1), 1, 1, 5}, {At(9, 31), 1, 1, 5},
        {At(9, 32), 1, 1, 5}},
       {3, 4}, {3, 4}, {1, 2, 3, 4}},
      {"one tick, of yesterday", {{At(15, 59, -1), 1, 1, 5}}, {0}, {}, {}},
      {"the last of the next day", {{At(9, 31), 1, 1, 5}, {At(9, 30, 1), 1, 1, 5}}, {}, {}, {0}},
      {"two of yesterday", {{At(15, 0, -1), 1, 1, 5}, {At(15, 59, -1), 1, 1, 5}}, {}, {}, {}},
      {"no ticks", {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    // Replaces the whole tick record, so nothing of the case before remains.
    q.SetTicks(q.stock, c.ticks);
    EXPECT_EQ(grid(), c.grid) << c.name;
    EXPECT_EQ(compact(), c.compact) << c.name;
    EXPECT_EQ(painted(), c.painted) << c.name;
  }
  // No tick record at all, as opposed to the empty list of the last case.
  q.stock->m_pTimeSales.reset();
  EXPECT_TRUE(grid().empty());
  EXPECT_TRUE(painted().empty());
  EXPECT_TRUE(quotepage::LatestTicksOfDay(nullptr, now, 4, false, false).empty());
}

// Market kinds 0, 2, 5, 8, 10 and 11 measure against the previous balance, the others up to 12
// against the previous close.
TEST(QuotePageShared, ReferencePriceByMarketKind)
{
  for (int kind = 0; kind <= 12; ++kind) {
    const bool settlement = kind == 0 || kind == 2 || kind == 5 || kind == 8 || kind == 10 || kind == 11;
    EXPECT_EQ(quotepage::IsPrevBalanceMarketKind(kind), settlement) << kind;
  }
  quotetest::CQuoteHub q;
  CRealtimePrice price;
  price.m_fPricePrevClose = 10;
  price.m_fPricePrevBalance = 11;
  // The hub gives this stock's market kind 4, so the close of 10 counts; setting the kind to 0
  // below switches to the balance of 11.
  EXPECT_FLOAT_EQ(quotepage::ReferencePrice(q.stock, price), 10);
  q.stock->m_pMarket->m_iMarketKind = 0;
  EXPECT_FLOAT_EQ(quotepage::ReferencePrice(q.stock, price), 11);
}

TEST(QuotePageShared, CodesWithoutLeadingZeros)
{
  EXPECT_EQ(quotepage::CodeWithoutLeadingZeros(L"00700"), CString(L"700"));
  EXPECT_EQ(quotepage::CodeWithoutLeadingZeros(L"HSI"), CString(L"HSI"));
  // A code of zeros alone becomes empty; no last zero is kept.
  EXPECT_EQ(quotepage::CodeWithoutLeadingZeros(L"000"), CString(L""));
}

// The function returns the length of the first part, not the text. It counts characters: of 45 the
// first part takes 19 and 26 go on.
TEST(QuotePageShared, FreeTextSplitsAfterNineteen)
{
  struct Case
  {
    const char* what;
    CString text;
    int first;
  };
  const Case cases[] = {
      {"empty", CString(), 0},
      {"a short text stays whole", L"暂无停牌", 4},
      {"19 characters stay whole", CString(L'甲', 19), 19},
      {"a 20th character goes on", CString(L'甲', 19) + L"乙", 19},
      {"a long text splits after 19", CString(L'甲', 45), 19},
  };
  for (const Case& c : cases) EXPECT_EQ(quotepage::FreeTextFirstPart(c.text), c.first) << c.what;
}

TEST(BrokerName, LanguageChoiceAndFallbacks)
{
  T_BrokerInfo full;
  full.m_StrName = L"高盛";
  full.m_StrTwName = L"高盛亞洲";
  full.m_StrEnName = L"GS";
  full.m_StrFullName = L"高盛(亚洲)证券";
  full.m_StrTwFullName = L"高盛(亞洲)證券";
  full.m_StrEnFullName = L"Goldman Asia Securities";
  // Each copy is the one before with more names emptied, so every broker leaves one fallback fewer
  // than the last.
  T_BrokerInfo noShort = full;
  noShort.m_StrName = noShort.m_StrTwName = noShort.m_StrEnName = L"";
  T_BrokerInfo onlyTw = noShort;
  onlyTw.m_StrFullName = L"";
  T_BrokerInfo onlyEn = onlyTw;
  onlyEn.m_StrTwFullName = L"";
  struct Case
  {
    const T_BrokerInfo* broker;
    int language;
    const wchar_t* name;
  };
  // The language matters for the short names only. After them the full names follow in a fixed
  // order, simplified, traditional, English: a traditional reader gets the simplified full name,
  // and an English one the traditional, although an English full name is there.
  const Case cases[] = {
      {&full, 2052, L"高盛"},
      {&full, 3076, L"高盛亞洲"},
      {&full, 1033, L"GS"},
      {&full, 1041, L"高盛(亚洲)证券"},  // another language skips the short names
      {&noShort, 3076, L"高盛(亚洲)证券"},
      {&onlyTw, 1033, L"高盛(亞洲)證券"},
      {&onlyEn, 2052, L"Goldman Asia Securities"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CUtilTool::GetBrokerName(*c.broker, c.language), CString(c.name)) << c.language;
  // With every name empty the result is an empty text.
  EXPECT_EQ(CUtilTool::GetBrokerName(T_BrokerInfo(), 2052), CString());
}

}  // namespace

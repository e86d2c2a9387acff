// The options board's code rules and chain building, over a small model with a fixed current month.
#include "ioview/report/OptionBoardCells.h"
#include "ioview/report/OptionChain.h"

#include <gtest/gtest.h>

#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "model/RealtimePrice.h"
#include "tests/common/PrintCString.h"

namespace {

// Follows a typed code through its three text steps: completing it with a month letter, splitting
// it into class, month and year, and stepping it to a neighbouring month.
TEST(OptionChainCode, CompleteParseAndStepAsTables)
{
  // The month number supplies the letter, 12 giving Z and 6 giving M. A code that already has its
  // month letter stays as it is, and so does HS, which is shorter than a three-letter class. In
  // HSI1 the digit is no month, so the letter is still added at the end.
  const struct
  {
    const wchar_t* typed;
    int month;
    const wchar_t* completed;
  } completes[] = {
    {L"HSI", 12, L"HSIZ"}, {L"HSIF", 12, L"HSIF"}, {L"HSIF5", 12, L"HSIF5"}, {L"HSI1", 12, L"HSI1Z"},
    {L"HS", 12, L"HS"},    {L"HSI", 6, L"HSIM"},   {L"HSIZ9", 1, L"HSIZ9"},
  };
  for (const auto& c : completes) {
    CString text = c.typed;
    CompleteInputCode(text, c.month);
    EXPECT_EQ(text, CString(c.completed)) << c.typed;
  }

  // A leading dot is dropped and a missing year is 0, which still leaves the code valid. Without a
  // usable month the code is invalid, yet the class is still filled in: HSIA gives HSI with month
  // 0. Only HS, too short for a class, leaves it empty.
  const struct
  {
    const wchar_t* text;
    const wchar_t* classCode;
    wchar_t month;
    wchar_t year;
    bool valid;
  } parses[] = {
    {L"HSIZ5", L"HSI", L'Z', L'5', true}, {L".HSIF", L"HSI", L'F', 0, true}, {L"HSI", L"HSI", 0, 0, false},
    {L"HSIA", L"HSI", 0, 0, false},       {L"HSIZZ", L"HSI", 0, 0, false},   {L"HS", L"", 0, 0, false},
  };
  for (const auto& c : parses) {
    const T_OptionInputCode code = ParseInputCode(c.text);
    EXPECT_EQ(code.m_StrClassCode, CString(c.classCode)) << c.text;
    EXPECT_EQ(code.m_cMonth, c.month) << c.text;
    EXPECT_EQ(code.m_cYear, c.year) << c.text;
    EXPECT_EQ(code.IsValid(), c.valid) << c.text;
  }

  // Stepping past either end of the year carries into the year digit, which itself wraps: Z5 goes
  // up to F6, and F0 goes down to Z9. Without a year digit only the letter wraps.
  const struct
  {
    const wchar_t* text;
    bool up;
    const wchar_t* stepped;
  } steps[] = {
    {L"HSIZ5", true, L"HSIF6"}, {L"HSIF0", false, L"HSIZ9"}, {L"HSIZ", true, L"HSIF"},
    {L"HSI", true, L"HSIF"},  // completed to December first
    {L"HSIM", false, L"HSIK"}, {L"", true, L""},
  };
  for (const auto& c : steps) EXPECT_EQ(StepInputMonth(c.text, c.up, 12), CString(c.stepped)) << c.text;
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(LetterToMonth(MonthToLetter(m)), m);
  // Lower case is not accepted as a month letter; 0 stands for no month.
  EXPECT_EQ(LetterToMonth(L'f'), 0);
  EXPECT_EQ(MonthToLetter(13), 0);
}

// Options market 2008, futures market 2007, index market 2005 with HSI.
class OptionChainBuild : public ::testing::Test
{
protected:
  // Builds one breed with three markets and the HSI index, the spot that the chains are expected
  // to find.
  void SetUp() override
  {
    auto breed = std::make_unique<CBreed>();
    breed->m_iBreedId = 2;
    for (auto [id, kind] : {std::pair{2005, 3}, std::pair{2007, 5}, std::pair{2008, 12}}) {
      auto market = std::make_unique<CMarket>(breed.get());
      market->m_iMarketId = id;
      market->m_iShowId = id;
      market->m_iMarketKind = kind;
      // The raw pointer is taken before the next line moves the market into the breed. The map
      // only refers to the markets and does not own them.
      markets[id] = market.get();
      breed->AddMarket(std::move(market));
    }
    model.AddBreed(std::move(breed));
    Add(2005, L"HSI", L"", L"", 0, 0, L"", L"恒生指数");
  }

  // Fills just the fields that these tests vary. The type text tells calls (6) from puts (7),
  // expiry is a yyyymmdd number, and an empty name falls back to the code.
  CMerch* Add(int market, const CString& code, const CString& classCode, const CString& type, int expiry,
              float strike, const CString& underlying, const CString& name = CString())
  {
    CMerchInfo info;
    info.m_iMarketId = market;
    info.m_StrCode = code;
    info.m_StrText8 = classCode;
    info.m_StrText9 = type;
    info.m_iInt5 = expiry;
    info.m_fFloat1 = strike;
    info.m_StrText12 = underlying;
    info.m_StrName = name.IsEmpty() ? code : name;
    // The market must be one of the ids made in SetUp, since operator[] yields a null pointer for
    // any other id.
    return markets[market]->AddMerch(info);
  }
  CMerch* Option(const CString& code, bool call, int expiry, float strike)
  {
    return Add(2008, code, L"HSI", call ? L"6" : L"7", expiry, strike, L"HSI");
  }

  CMerchManager model;
  std::map<int, CMarket*> markets;
  T_OptionChain chain;
  // Written as yyyymmdd with the first day of the month, so an expiry of 20251230 is not yet over
  // while 20241230 is.
  static constexpr int kThisMonth = 20251201;  // December 2025
};

TEST_F(OptionChainBuild, LinesByStrikeWithTheExpiryRuleAndTolerance)
{
  CMerch* futures = Add(2007, L"HSIZ5", L"HSI", L"5", 20251230, 0, L"HSI", L"恒指期货");
  CMerch* call1 = Option(L"C1", true, 20251230, 1.0f);
  // Differs from the call's strike by 0.000005 and shares its line, whereas a difference of 0.0001
  // already makes a new line.
  CMerch* put1 = Option(L"P1", false, 20251230, 1.000005f);  // within the tolerance: same line
  CMerch* call2 = Option(L"C2", true, 20251230, 1.0001f);    // beyond it: a line of its own
  CMerch* putOnly = Option(L"P3", false, 20251230, 3.0f);
  // One strike, one side, three Decembers: the earliest not expired wins.
  CMerch* expired = Option(L"C4a", true, 20241230, 4.0f);
  CMerch* later = Option(L"C4b", true, 20261230, 4.0f);
  // Added after the other two, so the choice cannot come from insertion order: 20241230 is over,
  // and 20251230 is earlier than 20261230.
  CMerch* now = Option(L"C4c", true, 20251230, 4.0f);
  // Among expired ones only, the latest wins.
  CMerch* old1 = Option(L"C5a", true, 20221230, 5.0f);
  CMerch* old2 = Option(L"C5b", true, 20241230, 5.0f);
  Option(L"JUNE", true, 20250630, 2.0f);                       // another month
  Add(2008, L"X", L"HSI", L"5", 20251230, 2.0f, L"HSI");       // no option type

  BuildOptionChain(L"HSIZ", model, kThisMonth, chain);
  EXPECT_EQ(chain.m_pFutures, futures);
  ASSERT_NE(chain.m_pSpot, nullptr);
  EXPECT_EQ(chain.m_pSpot->m_StrCode, CString(L"HSI"));
  // The name comes from the futures when there is one, although the spot is found as well.
  EXPECT_EQ(chain.m_StrUnderlyingName, CString(L"恒指期货"));
  EXPECT_EQ(chain.m_StrLastValidInput, CString(L"HSIZ"));
  // The strikes 1, 1.0001, 3, 4 and 5 in ascending order. Strike 2 has no line, because its only
  // entries are a June option and one whose type is neither call nor put.
  ASSERT_EQ(chain.m_aLines.GetSize(), 5);
  EXPECT_EQ(chain.m_aLines[0].m_pCall, call1);
  EXPECT_EQ(chain.m_aLines[0].m_pPut, put1);
  EXPECT_EQ(chain.m_aLines[1].m_pCall, call2);
  EXPECT_EQ(chain.m_aLines[1].m_pPut, nullptr);
  EXPECT_EQ(chain.m_aLines[2].m_pCall, nullptr);
  EXPECT_EQ(chain.m_aLines[2].m_pPut, putOnly);
  EXPECT_EQ(chain.m_aLines[3].m_pCall, now);
  EXPECT_EQ(chain.m_aLines[4].m_pCall, old2);
  (void)expired;
  (void)later;
  (void)old1;

  // A year digit keeps only that year's options; the futures still match by month alone.
  BuildOptionChain(L"HSIZ6", model, kThisMonth, chain);
  // Of all the December options only C4b expires in 2026. The same chain object is used again, so
  // the five earlier lines must have been replaced.
  ASSERT_EQ(chain.m_aLines.GetSize(), 1);
  EXPECT_EQ(chain.m_aLines[0].m_pCall, later);
  EXPECT_EQ(chain.m_pFutures, futures);
}

TEST_F(OptionChainBuild, FrontMonthIsTheNearestExpiryThatStillTrades)
{
  // December's options trade to the 29th, January's and March's to their 28th; futures and a warrant class of
  // the same code do not count.
  Option(L"CZ", true, 20251229, 1.0f);
  Option(L"PZ", false, 20251229, 1.0f);
  Option(L"CF", true, 20260128, 1.0f);
  Option(L"PH", false, 20260328, 1.0f);
  // This entry and the next expire in February 2026. If either counted, the case of 20260210 would
  // give 2 instead of 3.
  Add(2007, L"HSIG6", L"HSI", L"4", 20260226, 0, L"HSI");
  Add(2008, L"X", L"HSI", L"5", 20260215, 2.0f, L"HSI");
  const struct
  {
    const wchar_t* classCode;
    // Today is compared with the expiry dates to the day; the current month is the answer only
    // when no option of the class is left to trade.
    int today;
    int currentMonth;
    int front;
  } cases[] = {
      {L"HSI", 20251210, 12, 12}, {L"HSI", 20251229, 12, 12},  // up to and on the last day
      {L"HSI", 20251230, 12, 1},  {L"hsi", 20251231, 12, 1},   // the day after: next month's; any case
      {L"HSI", 20260210, 2, 3},                                // no February options: March's
      {L"HSI", 20260401, 4, 4},                                // every option expired: the server's month
      {L"HHI", 20251210, 12, 12},                              // a class without options
  };
  for (const auto& c : cases)
    EXPECT_EQ(FrontOptionMonth(model, c.classCode, c.today, c.currentMonth), c.front) << c.classCode << " " << c.today;
}

TEST_F(OptionChainBuild, MessagesForCodesThatFindNothing)
{
  // Without a month letter the code is refused as invalid before any lookup matters, and it is not
  // kept as the last valid input.
  BuildOptionChain(L"HSI", model, kThisMonth, chain);  // not completed: no month
  EXPECT_EQ(chain.m_StrUnderlyingName, CString(L"无效的商品名"));
  EXPECT_TRUE(chain.m_StrLastValidInput.IsEmpty());
  // This code is well formed but no merchandise has the class ABC, so the message differs from the
  // one for an invalid code.
  BuildOptionChain(L"ABCZ", model, kThisMonth, chain);
  EXPECT_EQ(chain.m_StrUnderlyingName, CString(L"没有找到商品"));
  EXPECT_EQ(chain.m_aLines.GetSize(), 0);
  // Options without futures: the spot comes from the options' underlying code.
  Option(L"C1", true, 20250630, 1.0f);
  // The June option expired before the current month, yet its underlying code still leads to the
  // HSI spot, whose name is shown in place of the missing futures' name.
  BuildOptionChain(L"HSIM", model, kThisMonth, chain);
  EXPECT_EQ(chain.m_pFutures, nullptr);
  ASSERT_NE(chain.m_pSpot, nullptr);
  EXPECT_EQ(chain.m_StrUnderlyingName, CString(L"恒生指数"));
  // The chain still holds the HSIM result, so these checks show that an empty code leaves neither
  // lines nor the old input behind.
  BuildOptionChain(L"", model, kThisMonth, chain);
  EXPECT_EQ(chain.m_aLines.GetSize(), 0);
  EXPECT_TRUE(chain.m_StrInput.IsEmpty());
}

}  // namespace

namespace {

// Gives the merchandise an empty realtime price for the test to fill in; the decimals decide how
// many places its prices are shown with.
CMerch* PricedOption(CMarket& market, const CString& code, int decimals)
{
  CMerchInfo info;
  info.m_iMarketId = market.m_iMarketId;
  info.m_StrCode = code;
  info.m_iSaveDec = decimals;
  CMerch* merch = market.AddMerch(info);
  merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  return merch;
}

TEST(OptionBoardCells, FormatLineCellCases)
{
  // Declared before the market, which is given its address, so that the breed is destroyed last.
  CBreed breed;
  CMarket market(&breed);
  market.m_iMarketId = 2008;
  // The call has 2 decimals and the put 1, so each formatted price shows whose setting was used:
  // the put's bid of 3.4 appears as 3.40 on the line that has a call.
  CMerch* call = PricedOption(market, L"C", 2);
  CMerch* put = PricedOption(market, L"P", 1);
  CMerch* bare = PricedOption(market, L"N", 2);
  // Merchandise without any price object, which must give empty cells and add nothing to the
  // totals.
  bare->m_pRealtimePrice.reset();
  CRealtimePrice& c = *call->m_pRealtimePrice;
  c.m_fPriceNew = 12;
  c.m_fPricePrevClose = 10;
  c.m_fPriceOpen = 10.5f;
  c.m_fPriceHigh = 12.5f;
  c.m_fPriceLow = 9.75f;
  c.m_fVolumeCur = 0;
  c.m_fVolumeTotal = 1500;
  c.m_astBuyPrices[0] = {11.9f, 0.1f};
  c.m_astSellPrices[0] = {12.1f, 12345};
  CRealtimePrice& p = *put->m_pRealtimePrice;
  p.m_astSellPrices[0] = {3.5f, 12345};
  p.m_astBuyPrices[0] = {3.4f, 20};
  p.m_fVolumeTotal = 500;

  const T_OptionLine full{2.5f, call, put};
  const T_OptionLine putOnly{3.0f, nullptr, put};
  const T_OptionLine noPrice{4.0f, bare, nullptr};
  // The id picks the cell of a line. In this table 0 to 7 read the call, 8 is the strike, and 10
  // to 12 read the put. For example, id 3 is the change, 12 - 10 = +2.00, and 12345 is cut to 12K
  // in the put's ask.
  const struct
  {
    const T_OptionLine* line;
    int id;
    const wchar_t* text;
    int format;
    E_SysColor colour;
  } cases[] = {
    {&full, 0, L" 0", EOBFormatRight, ESCText},  // open interest 0 with a price shows 0
    {&full, 1, L" 10.00/10.50", EOBFormatRight, ESCText},
    {&full, 2, L" 1500", EOBFormatRight, ESCText},
    {&full, 3, L" +2.00", EOBFormatRight, ESCText},
    {&full, 4, L" 12.00 (0)", EOBFormatRight, ESCText},  // a price with volume 0
    {&full, 5, L"", EOBFormatRight, ESCText},            // bid volume 0.1 or less
    {&full, 6, L" 12.10(12345)", EOBFormatRight, ESCSellBrokerage},  // the call's ask volume as a whole number
    {&full, 11, L" 3.50(12K)", EOBFormatRight, ESCSellBrokerage},    // the put's shortened
    {&full, 10, L" (20)3.40", EOBFormatRight, ESCBuyBrokerage},  // the call's decimals
    {&full, 7, L" 12.50 /9.75", EOBFormatRight, ESCText},
    {&full, 8, L" 2.50", EOBFormatCenter, ESCText},
    {&full, 12, L"", EOBFormatRight, ESCText},  // latest 0 with volume 0
    {&putOnly, 8, L" 3.0", EOBFormatCenter, ESCText},  // the put's decimals when there is no call
    {&putOnly, 0, L"", EOBFormatRight, ESCText},
    {&noPrice, 0, L"", EOBFormatRight, ESCText},
    {&full, 17, L"", EOBFormatRight, ESCText},
  };
  for (const auto& k : cases) {
    const T_OptionCell cell = FormatLineCell(*k.line, k.id);
    EXPECT_EQ(cell.m_StrText, CString(k.text)) << k.id;
    EXPECT_EQ(cell.m_iFormat, k.format) << k.id;
    EXPECT_EQ(cell.m_eTextColor, k.colour) << k.id;
  }

  T_OptionChain chain;
  chain.m_aLines.Add(full);
  chain.m_aLines.Add(noPrice);
  T_OptionTotals totals = ComputeOptionTotals(chain);
  // The calls' total volume over the puts', 1500 / 500; the inverse, 500 / 1500, is rounded to
  // 0.333.
  EXPECT_EQ(totals.m_StrCallPutRatio, CString(L"3.000"));
  EXPECT_EQ(totals.m_StrPutCallRatio, CString(L"0.333"));
  EXPECT_EQ(totals.m_StrCall, CString(L"认购总数: 1500"));
  EXPECT_EQ(totals.m_StrPut, CString(L"认沽总数: 500"));
  // The chain points at the merchandise rather than holding its figures, so the change shows in
  // the next computation. With one side at 0 both ratios become a dash, even the one that would
  // divide 0 by 1500.
  p.m_fVolumeTotal = 0;
  totals = ComputeOptionTotals(chain);
  EXPECT_EQ(totals.m_StrCallPutRatio, CString(L"-"));
  EXPECT_EQ(totals.m_StrPutCallRatio, CString(L"-"));
}

}  // namespace

// The condition screening centre over the real offline store in a folder of the run: the formula run and the
// field run as tables of cases, the set orderings, and the messages of a run, a stop and a result copy taken
// during a run.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <set>

#include "features/screening/SelectStockCenter.h"
#include "ioview/formula/ComputeFormula.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestPaths.h"
#include "tests/screening/ScreeningTestSupport.h"

using namespace screeningtest;
using formula_lib_test::Index;
using formula_lib_test::LibFolder;
using formula_lib_test::PlainFile;
using formula_lib_test::Technical;
using formula_lib_test::WriteFile;

namespace {

// A value line: the close itself.
const wchar_t kCloseLine[] = L"c;";

// Both helpers make a fresh centre on the fixture's owner window, run it to the end message and
// return the hits in set order. The messages of that run stay in owner.received until the next run
// clears them, so a test can check progress and end right after the call. They return a value, so
// they check with EXPECT: the ASSERT macros return from the function without one.
class SelectStockCenterTest : public ScreeningFixture
{
protected:
  // Runs the formulas over the scope and gives the hits as "market:code".
  std::vector<CString> RunFormulas(const std::vector<CMerch*>& scope,
                                   const std::vector<std::shared_ptr<CFormularContent>>& formulas, int bAnd,
                                   int iInterval = 1, int bHistory = 0, CGmtTime begin = CGmtTime(2024, 1, 1, 0, 0, 0),
                                   CGmtTime end = CGmtTime(2024, 12, 31, 0, 0, 0))
  {
    T_FormulaCdtParam p;
    p.m_aMerchs.insert(scope.begin(), scope.end());
    // The set orders the formulas by name without case and drops a name it already has. The order
    // of the vector decides only which of two such twins is kept.
    p.m_aFormulars.insert(formulas.begin(), formulas.end());
    p.m_bAnd = bAnd;
    p.m_iInterval = iInterval;
    p.m_bHistory = bHistory;
    p.m_TimeBegin = begin;
    p.m_TimeEnd = end;
    // A rejected record would leave the new centre without a mode and Start would then fail, so
    // this line tells a wrong test record from a wrong run.
    EXPECT_TRUE(p.IsValid());
    CSelectStockCenter centre(owner.m_hWnd);
    centre.SetFormulaCondition(p);
    EXPECT_EQ(centre.GetMode(), CSelectStockCenter::KModeFormula);
    EXPECT_TRUE(RunToEnd(centre));
    CMerchSet hits;
    centre.GetResults(hits);
    return Codes(hits);
  }
  // Unlike RunFormulas, no validity check comes first, because an empty list of conditions is one
  // of the cases and must still run to its end. The library supplies the indicators behind the ids
  // 1000 to 1002.
  std::vector<CString> RunFields(const std::vector<CMerch*>& scope, const std::vector<T_CustomCdtCell>& cells,
                                 int bAnd, CFormularLib* lib)
  {
    T_CustomCdtParam p;
    p.m_aMerchs.insert(scope.begin(), scope.end());
    p.m_aConditions = cells;
    p.m_bAnd = bAnd;
    CSelectStockCenter centre(owner.m_hWnd);
    centre.SetFormularLib(lib);
    centre.SetCustomCondition(p);
    EXPECT_TRUE(RunToEnd(centre));
    CMerchSet hits;
    centre.GetResults(hits);
    return Codes(hits);
  }
};

TEST_F(SelectStockCenterTest, SetsOrderByMarketThenCodeAndFormulasByNameWithoutCase)
{
  Model({{0, {L"600000", L"600001"}}, {1000, {L"000001", L"abc"}}});
  CMerchSet set;
  // The order of insertion is mixed and one pointer comes twice: five inserts have to leave four
  // elements, sorted by market id before code.
  for (CMerch* m : {Merch(1000, L"abc"), Merch(0, L"600001"), Merch(1000, L"000001"), Merch(0, L"600000"),
                    Merch(0, L"600000")})
    set.insert(m);
  EXPECT_EQ(Codes(set), (std::vector<CString>{L"0:600000", L"0:600001", L"1000:000001", L"1000:abc"}));
  // A code compared without case: "ABC" of the same market is the same element.
  CMerch twin(Merch(1000, L"abc")->m_pMarket);
  // The twin is a separate object outside the model, so a refusal shows that elements are compared
  // by market and code and not by address.
  twin.m_iMarketId = 1000;
  twin.m_StrCode = L"ABC";
  EXPECT_FALSE(set.insert(&twin).second);

  CFormulaSet formulas;
  EXPECT_TRUE(formulas.insert(Formula(L"cross", kCloseLine)).second);
  EXPECT_FALSE(formulas.insert(Formula(L"CROSS", kCloseLine)).second);
  // Inserted last but expected first, so the order comes from the names. The refused "CROSS"
  // leaves "cross" in place.
  EXPECT_TRUE(formulas.insert(Formula(L"ab", kCloseLine)).second);
  EXPECT_EQ((*formulas.begin())->m_strName, CString(L"ab"));
}

TEST_F(SelectStockCenterTest, ValidityOfTheFormulaRecord)
{
  Model({{0, {L"600000"}}});
  // Each case changes a record made anew, so a change cannot reach the next case.
  const auto valid = [&] {
    T_FormulaCdtParam p;
    p.m_aMerchs.insert(Merch(0, L"600000"));
    p.m_aFormulars.insert(Formula(L"f", kCloseLine));
    p.m_TimeBegin = CGmtTime(2024, 1, 1, 0, 0, 0);
    p.m_TimeEnd = CGmtTime(2024, 1, 2, 0, 0, 0);
    p.m_iInterval = 1;
    return p;
  };
  // Each row spoils one property of a valid record. The span of 1 is one second, the smallest step
  // before the begin, while equal ends are allowed. For the interval the upper limit is tried from
  // both sides: 12 passes and 13 fails.
  struct Case
  {
    const char* what;
    std::function<void(T_FormulaCdtParam&)> change;
    bool valid;
  } cases[] = {
      {"as made", [](T_FormulaCdtParam&) {}, true},
      {"no merchandise", [](T_FormulaCdtParam& p) { p.m_aMerchs.clear(); }, false},
      {"no formula", [](T_FormulaCdtParam& p) { p.m_aFormulars.clear(); }, false},
      {"begin 0", [](T_FormulaCdtParam& p) { p.m_TimeBegin = 0; }, false},
      {"end 0", [](T_FormulaCdtParam& p) { p.m_TimeEnd = 0; }, false},
      {"end before begin", [](T_FormulaCdtParam& p) { p.m_TimeEnd = p.m_TimeBegin - CGmtTimeSpan(1); }, false},
      {"end equal to begin", [](T_FormulaCdtParam& p) { p.m_TimeEnd = p.m_TimeBegin; }, true},
      {"interval 12", [](T_FormulaCdtParam& p) { p.m_iInterval = 12; }, true},
      {"interval 13", [](T_FormulaCdtParam& p) { p.m_iInterval = 13; }, false},
      {"interval -1", [](T_FormulaCdtParam& p) { p.m_iInterval = -1; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    T_FormulaCdtParam p = valid();
    c.change(p);
    EXPECT_EQ(p.IsValid(), c.valid);
    // An invalid record leaves the centre as it was.
    CSelectStockCenter centre(owner.m_hWnd);
    // The centre is new for each case and starts in KModeNone, so its mode afterwards tells
    // whether the record was taken.
    centre.SetFormulaCondition(p);
    EXPECT_EQ(centre.GetMode(), c.valid ? CSelectStockCenter::KModeFormula : CSelectStockCenter::KModeNone);
  }
  // Mode 2 starts nothing and posts nothing.
  CSelectStockCenter idle(owner.m_hWnd);
  EXPECT_FALSE(idle.Start());
  // Posted messages reach the owner only when the queue is handled. Without this call the list
  // would be empty even if Start had posted something.
  Drain();
  EXPECT_TRUE(owner.received.empty());
}

TEST_F(SelectStockCenterTest, FormulaRunOnTheNewestBar)
{
  // Markets 1000 and 2000 hold the same code, so a run that told merchandise apart by code alone
  // would lose one of the two hits.
  Model({{0, {L"ONE", L"NEAR", L"ZERO", L"EMPTY", L"NONE"}}, {1000, {L"000001"}}, {2000, {L"000001"}}});
  // The older closes of ONE and NEAR are above 1, so only the last bar separates them: 1.0 holds
  // and 0.9999 does not. EMPTY is written with no bars and NONE gets no file at all; neither may
  // become a hit, not even for a formula that is 1 on every bar.
  Bars(0, L"ONE", EKTBDay, DayBars({3, 2, 1.0f}));
  Bars(0, L"NEAR", EKTBDay, DayBars({3, 2, 0.9999f}));
  Bars(0, L"ZERO", EKTBDay, DayBars({1, 1, 0}));
  Bars(0, L"EMPTY", EKTBDay, DayBars({}));
  Bars(1000, L"000001", EKTBDay, DayBars({1}));
  Bars(2000, L"000001", EKTBDay, DayBars({5, 1}));
  const std::vector<CMerch*> all = {Merch(0, L"ONE"), Merch(0, L"NEAR"), Merch(0, L"ZERO"), Merch(0, L"EMPTY"),
                                    Merch(0, L"NONE"), Merch(1000, L"000001"), Merch(2000, L"000001")};
  const auto value = Formula(L"value", kCloseLine);           // the close
  const auto never = Formula(L"never", L"c*0;");          // 0 everywhere
  const auto always = Formula(L"always", L"c*0+1;");      // 1 everywhere
  // The prefixes "a-" and "z-" put the unusable formulas before and after "value" in the name
  // order of the set. Renaming them could make the "first" and "later" cases test the same order.
  const auto twoLines = Formula(L"a-two", L"a:c; b:c;");  // not one line
  const auto broken = Formula(L"a-broken", L"c+;");       // does not compile: no result
  const auto lateTwo = Formula(L"z-two", L"a:c; b:c;");
  const auto lateBroken = Formula(L"z-broken", L"c+;");
  const std::vector<CString> ones = {L"0:ONE", L"1000:000001", L"2000:000001"};
  // The expected hits are listed in set order, by market and then by code. In the OR case NEAR
  // fails "value" with 0.9999 but holds through "always", and so does ZERO with 0, which gives
  // five hits out of seven merchandise.
  struct Case
  {
    const char* what;
    std::vector<std::shared_ptr<CFormularContent>> formulas;
    int bAnd;
    std::vector<CString> hits;
  } cases[] = {
      {"exactly 1.0 counts, 0.9999 does not", {value}, 1, ones},
      {"OR with a formula that holds everywhere", {value, always}, 0,
       {L"0:NEAR", L"0:ONE", L"0:ZERO", L"1000:000001", L"2000:000001"}},
      {"AND with one that holds nowhere", {value, never}, 1, {}},
      {"AND of two", {value, always}, 1, ones},
      // An unusable condition fails every merchandise under AND, wherever it comes in name order ...
      {"AND, unusable first (two lines)", {twoLines, value}, 1, {}},
      {"AND, unusable first (no result)", {broken, value}, 1, {}},
      {"AND, unusable later (two lines)", {value, lateTwo}, 1, {}},
      {"AND, unusable later (no result)", {value, lateBroken}, 1, {}},
      // ... and adds nothing under OR.
      {"OR, unusable first", {twoLines, value}, 0, ones},
      {"OR, unusable later", {value, lateBroken}, 0, ones},
      {"OR of unusable ones only", {twoLines, broken}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunFormulas(all, c.formulas, c.bAnd), c.hits);
    // Every merchandise of the scope reports its progress, files or not, then the end comes once.
    ASSERT_EQ(owner.received.size(), all.size() + 1);
    // Seven merchandise give seven progress messages and one end, eight in all. The assertion on
    // the size comes first because back() needs an element.
    EXPECT_EQ(owner.received.back().kind, 1);
    EXPECT_EQ(owner.received.back().text, CString(L"选股完成"));
    EXPECT_EQ(owner.Count(0), (int)all.size());
  }
}

TEST_F(SelectStockCenterTest, HistoricalJudgementOverTheRange)
{
  Model({{0, {L"A"}}});
  // Bars on Jan 1..6: 1 2 3 4 5 6.
  Bars(0, L"A", EKTBDay, DayBars({1, 2, 3, 4, 5, 6}));
  const std::vector<CMerch*> scope = {Merch(0, L"A")};
  // The closes are whole numbers, so limits at the halves pick out one bar without comparing
  // floats for equality: of 1 to 6 only 3 lies between 2.5 and 3.5.
  const auto atThree = Formula(L"three", L"c>2.5 and c<3.5;");  // holds on Jan 3 only
  const auto atFive = Formula(L"five", L"c>4.5 and c<5.5;");    // Jan 5 only
  const auto fromThree = Formula(L"upper", L"c>2.5;");          // Jan 3 on
  const auto broken = Formula(L"a-broken", L"c+;");
  // Midnight is also the time stamp DayBars gives its bars, so a range from day(3) to day(3)
  // contains the bar of Jan 3 only if both ends are inclusive.
  const auto day = [](int d) { return CGmtTime(2024, 1, d, 0, 0, 0); };
  const std::vector<CString> hit = {L"0:A"};
  // The conditions are joined bar by bar and one bar that passes is enough. "three" holds on Jan 3
  // and "five" on Jan 5, so OR finds a bar and AND finds none, though each formula holds somewhere
  // in the range. With "upper", Jan 3 satisfies both and AND gives the hit.
  struct Case
  {
    const char* what;
    std::vector<std::shared_ptr<CFormularContent>> formulas;
    int bAnd;
    CGmtTime begin, end;
    std::vector<CString> hits;
  } cases[] = {
      {"OR of two holding on different bars", {atThree, atFive}, 0, day(1), day(6), hit},
      {"AND of the same: no common bar", {atThree, atFive}, 1, day(1), day(6), {}},
      {"AND on a common bar", {atThree, fromThree}, 1, day(1), day(6), hit},
      {"the range misses the bar that holds", {atThree}, 0, day(4), day(6), {}},
      {"a one-day range on the bar", {atThree}, 0, day(3), day(3), hit},
      {"a range ending before the first bar", {fromThree}, 0, CGmtTime(2023, 12, 1, 0, 0, 0),
       CGmtTime(2023, 12, 31, 0, 0, 0), {}},
      {"a range starting after the last bar", {fromThree}, 0, day(7), day(20), {}},
      {"AND with an unusable condition", {broken, fromThree}, 1, day(1), day(6), {}},
      {"OR with an unusable condition", {broken, atFive}, 0, day(1), day(6), hit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The two ones after bAnd are the day interval and the historical judgement; the range counts
    // here because of the latter.
    EXPECT_EQ(RunFormulas(scope, c.formulas, c.bAnd, 1, 1, c.begin, c.end), c.hits);
  }
}

TEST_F(SelectStockCenterTest, IntervalsCombineTheirBaseFiles)
{
  Model({{0, {L"W", L"Q", L"M5"}}});
  // Two weeks of days (Mon Jan 1 .. Sun Jan 14): closes 1..14; weekly closes 7 and 14.
  std::vector<float> days;
  for (int i = 1; i <= 14; ++i) days.push_back((float)i);
  Bars(0, L"W", EKTBDay, DayBars(days));
  // Six months: closes 1..6; quarterly closes 3 and 6.
  Bars(0, L"Q", EKTBMonth, MonthBars({1, 2, 3, 4, 5, 6}));
  // The bar before the last closed at v (the closes are whole numbers).
  const auto previousIs = [](int v) {
    // ref(c,1) is the close one bar back. For v = 7 the text asks for a value above 6 and below 8,
    // which among whole closes means exactly 7.
    return Formula(CString::Formatted(L"prev%d", v), CString::Formatted(L"ref(c,1)>%d and ref(c,1)<%d;", v - 1, v + 1));
  };
  // The previous bar shows which bars a run really used. Interval 9 turns the 14 days into closes
  // 7 and 14, so the previous close is 7; unmerged days would give 13, which the row "week is not
  // day" rules out. Interval 11 turns six months into 3 and 6 in the same way. The 5-minute row
  // asks for 13 because the day file would satisfy it, so falling back to that file would show as
  // a hit.
  struct Case
  {
    const char* what;
    CMerch* merch;
    int interval;
    int previous;
    bool hit;
  } cases[] = {
      {"week: the bar before the last week closed at 7", Merch(0, L"W"), 9, 7, true},
      {"day: the day before closed at 13", Merch(0, L"W"), 1, 13, true},
      {"week is not day", Merch(0, L"W"), 9, 13, false},
      {"quarter: the quarter before closed at 3", Merch(0, L"Q"), 11, 3, true},
      {"month: the month before closed at 5", Merch(0, L"Q"), 10, 5, true},
      {"quarter is not month", Merch(0, L"Q"), 11, 5, false},
      {"year: one bar, no previous", Merch(0, L"Q"), 12, 6, false},
      {"5 minutes: no 5-minute file", Merch(0, L"W"), 2, 13, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<CString> hits = RunFormulas({c.merch}, {previousIs(c.previous)}, 1, c.interval);
    // The scope is a single merchandise, so the number of hits is 0 or 1 and needs no comparison
    // of codes.
    EXPECT_EQ(hits.size(), c.hit ? 1u : 0u);
  }
}

TEST_F(SelectStockCenterTest, TwoFormulasNamedAlikeButForCaseAreOneCondition)
{
  Model({{0, {L"A"}}});
  Bars(0, L"A", EKTBDay, DayBars({1}));
  // The first inserted is the condition; its twin (which would fail AND) never runs.
  EXPECT_EQ(RunFormulas({Merch(0, L"A")}, {Formula(L"cond", kCloseLine), Formula(L"COND", L"c*0;")}, 1),
            std::vector<CString>{L"0:A"});
}

TEST_F(SelectStockCenterTest, FieldRunOverTheFieldTable)
{
  LibFolder lib;
  // With S closing at 8 the lines give K 8 and J 16, RSI1 8 and RSI2 9, PDI 8 and ADX 25. The
  // wanted line differs from its neighbours in every indicator, so a run that picked the wrong
  // line would miss the equality in the table.
  WriteFile(lib.Path(&T_FormularPaths::m_strSys),
            PlainFile({Technical("系统指标", "超买超卖",
                                 Index("KDJ", "k:c;d:c;j:c*2;") + Index("RSI", "rsi1:c;rsi2:c+1;") +
                                     Index("DMI", "pdi:c;adx:c*0+25;"))}));
  CFormularLib& library = lib.Load();
  LibFolder noJ;
  // The same KDJ without its J line: the indicator is found but the wanted line is not, and that
  // has to give no hit rather than use another line.
  WriteFile(noJ.Path(&T_FormularPaths::m_strSys),
            PlainFile({Technical("系统指标", "超买超卖", Index("KDJ", "k:c;d:c;"))}));
  CFormularLib& withoutJ = noJ.Load();

  Model({{0, {L"S", L"IDLE", L"NOFNC", L"BADFNC", L"EVEN"}}});
  // S: a full snapshot, a finance record and day bars closing at 8.
  Price(0, L"S", [](CRealtimePrice& p) {
    // The rise and the swing are derived from these prices: (9 - 10) / 10 is -10 % and (10.5 -
    // 8.5) / 10 is 20 %. The table tests them with limits of -9.99 and 19.99 so that rounding in
    // the division does not matter.
    p.m_fPricePrevClose = 10;
    p.m_fPriceOpen = 9.5f;
    p.m_fPriceNew = 9;
    p.m_fPriceHigh = 10.5f;
    p.m_fPriceLow = 8.5f;
    p.m_fVolumeTotal = 1200;
    p.m_fAmount = 10800;
    p.m_fVolumeRate = 1.5f;
    p.m_fChangeRate = 2.5f;
    p.m_fMarketWinRate = 30;
  });
  // The stored capital of 50000 is matched as 5 in the table, a division by 10,000, while the
  // other two figures are compared as stored. The remaining figures are left out of the record on
  // purpose: one of them must read 0.
  FinanceFile(0, L"S", FinanceRecord({{EFFAllCapital, 50000}, {EFFPerIncomeYear, 0.75f}, {EFFDorRightRate, 0.4f}}));
  Bars(0, L"S", EKTBDay, DayBars({6, 7, 8}));
  // IDLE: no trade today (latest 0).
  Price(0, L"IDLE", [](CRealtimePrice& p) { p.m_fPricePrevClose = 10; });
  // BADFNC has a file that does not parse and NOFNC has none. If either were read as zeros, the
  // row "finance > -1" would return it beside S.
  FinanceFile(0, L"BADFNC", "not a finance record");
  // Only the latest price is set, so EVEN answers conditions on the latest price and must stay out
  // of those on the previous close, where 0 counts as unavailable.
  Price(0, L"EVEN", [](CRealtimePrice& p) { p.m_fPriceNew = 10.5f; });
  const std::vector<CMerch*> all = {Merch(0, L"S"), Merch(0, L"IDLE"), Merch(0, L"NOFNC"), Merch(0, L"BADFNC"),
                                    Merch(0, L"EVEN")};
  const std::vector<CString> s = {L"0:S"};
  // A cell is a field id, a comparison (-1 below, 0 equal, 1 above) and a limit. Rows that expect
  // no hit for a missing line or an unknown id use a limit of -1000, which nearly any number would
  // pass, so an empty result means that no value was there. The pair 10.5 and 10.4999 bounds the
  // equality: a difference of 0.0001 is already unequal.
  struct Case
  {
    const char* what;
    std::vector<T_CustomCdtCell> cells;
    int bAnd;
    std::vector<CString> hits;
    CFormularLib* lib;
  } cases[] = {
      {"latest < 10: latest 0 is unavailable", {{6, -1, 10}}, 0, s, &library},
      {"latest = 10.5 only", {{6, 0, 10.5f}}, 0, {L"0:EVEN"}, &library},
      {"latest = 10.4999 none", {{6, 0, 10.4999f}}, 0, {}, &library},
      {"previous close > 9: 0 is unavailable", {{3, 1, 9}}, 0, {L"0:IDLE", L"0:S"}, &library},
      {"open", {{5, 0, 9.5f}}, 0, s, &library},
      {"high", {{8, 1, 10}}, 0, s, &library},
      {"low", {{9, -1, 9}}, 0, s, &library},
      {"volume", {{11, 0, 1200}}, 0, s, &library},
      {"amount", {{12, 1, 10000}}, 0, s, &library},
      {"rise -10 %", {{15, -1, -9.99f}}, 0, s, &library},
      {"swing 20 %", {{16, 1, 19.99f}}, 0, s, &library},
      {"volume ratio", {{17, 0, 1.5f}}, 0, s, &library},
      {"turnover", {{26, 0, 2.5f}}, 0, s, &library},
      {"price-earnings", {{27, 0, 30}}, 0, s, &library},
      {"capital in 10,000 shares", {{77, 0, 5}}, 0, s, &library},
      {"earnings per share as stored", {{84, 0, 0.75f}}, 0, s, &library},
      {"equity ratio as stored", {{87, 0, 0.4f}}, 0, s, &library},
      {"a figure the record left out reads 0", {{78, 0, 0}}, 0, s, &library},
      {"finance > -1: only a parsed record", {{85, 1, -1}}, 0, s, &library},
      {"KDJ.J is twice the last close", {{1000, 0, 16}}, 0, s, &library},
      {"RSI.RSI2", {{1001, 0, 9}}, 0, s, &library},
      {"DMI.ADX", {{1002, 0, 25}}, 0, s, &library},
      {"KDJ without J", {{1000, 1, -1000}}, 0, {}, &withoutJ},
      {"an indicator without bars", {{1002, 1, 0}}, 0, s, &library},
      {"an unknown id", {{4, 1, -1000}}, 0, {}, &library},
      {"an unknown comparison", {{6, 2, 0}}, 0, {}, &library},
      {"AND of two", {{6, -1, 10}, {84, 1, 0.5f}}, 1, s, &library},
      {"AND stops at a false one", {{6, 1, 100}, {6, -1, 10}}, 1, {}, &library},
      {"OR of two", {{6, 0, 10.5f}, {84, 1, 0.5f}}, 0, {L"0:EVEN", L"0:S"}, &library},
      {"no conditions", {}, 0, {}, &library},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunFields(all, c.cells, c.bAnd, c.lib), c.hits);
    // Progress is counted per merchandise and not per condition, so all five are reported even
    // when the list of conditions is empty or the first one already decides.
    EXPECT_EQ(owner.Count(0), (int)all.size());
  }
}

TEST_F(SelectStockCenterTest, AStopEndsTheRunAfterTheMerchandiseInHand)
{
  std::vector<CString> codes;
  // A large scope with long bar series keeps the workers busy while the UI thread gets to the
  // first progress message. With a few merchandise the run could be over before Stop is called.
  for (int i = 0; i < 1000; ++i) codes.push_back(CString::Formatted(L"%06d", i));
  Model({{0, codes}});
  std::vector<float> closes;
  for (int i = 0; i < 1000; ++i) closes.push_back(10.0f + (float)(i % 17));
  for (const CString& code : codes) Bars(0, code, EKTBDay, DayBars(closes, CGmtTime(2020, 1, 1, 0, 0, 0)));
  T_FormulaCdtParam p;
  for (const CString& code : codes) p.m_aMerchs.insert(Merch(0, code));
  // The := lines are intermediate values, which leaves one output line. Its "or c>0" holds on
  // every bar, since the closes run from 10 to 26, so a merchandise can be missing from the hits
  // only because the run did not reach it.
  p.m_aFormulars.insert(Formula(L"cond", L"ma5:=ma(c,5);ma20:=ma(c,20);e12:=ema(c,12);e26:=ema(c,26);dif:=e12-e26;"
                                         L"up:=ma5>ma20 and dif>0;up or c>0;"));
  // The bars end in September 2022, before this date. That does not matter: without the historical
  // judgement the newest bar is judged, and equal ends keep the record valid.
  p.m_TimeBegin = p.m_TimeEnd = CGmtTime(2024, 1, 1, 0, 0, 0);
  p.m_iInterval = 1;
  p.m_bAnd = 1;
  CSelectStockCenter centre(owner.m_hWnd);
  centre.SetWorkerCount(8);
  centre.SetFormulaCondition(p);
  // Stopped from the handler of the first progress message, on the UI thread.
  bool stopped = false;
  // The handler is called for every message, also for progress that was queued before the stop, so
  // the flag keeps it to one Stop and one marker. The message is a reference into the owner's
  // vector and is read before anything else happens.
  owner.onMessage = [&](const T_CenterMsg& m) {
    if (m.kind != 0 || stopped) return;
    stopped = true;
    centre.Stop();
    ::PostMessage(owner.m_hWnd, kMarkerMsg, 0, 0);
  };
  owner.received.clear();
  ASSERT_TRUE(centre.Start());
  ASSERT_TRUE(ProcessUntil([&] { return owner.markerAt >= 0; }));
  // The wait ends as soon as the marker is seen. Messages behind it would still be in the queue,
  // and the comparison with markerAt could not notice them.
  Drain();
  // The handler refers to locals of this test, while the owner lives on into TearDown, which
  // handles messages again.
  owner.onMessage = nullptr;
  EXPECT_FALSE(centre.IsRunning());
  // Nothing came behind the marker: the end was posted before Stop returned, and no progress after it.
  EXPECT_EQ((int)owner.received.size(), owner.markerAt);
  ASSERT_EQ(owner.Count(1), 1);
  EXPECT_EQ(owner.received.back().kind, 1);
  // The text of a progress message can be compared with the code because Model names every
  // merchandise after its code.
  std::set<std::wstring> reported;
  for (const T_CenterMsg& m : owner.received)
    if (m.kind == 0) reported.insert(m.text.Str());
  CMerchSet hits;
  centre.GetResults(hits);
  // At least one merchandise was finished when the first progress message arrived, and each one
  // holds, so a stopped run keeps the hits it has. The loop below then checks that no hit lacks
  // its progress message.
  EXPECT_FALSE(hits.empty());
  for (CMerch* m : hits) EXPECT_TRUE(reported.count(m->m_StrCode.Str())) << m->m_StrCode.Str();

  // Run again to the end: every merchandise holds.
  owner.received.clear();
  // The condition is not set again: a stopped centre keeps it and can start from the beginning,
  // with all 1000 merchandise reported anew.
  ASSERT_TRUE(RunToEnd(centre));
  centre.GetResults(hits);
  EXPECT_EQ(hits.size(), 1000u);
  EXPECT_EQ(owner.Count(0), 1000);
}

TEST_F(SelectStockCenterTest, AResultCopyDuringARunWaitsForItsEnd)
{
  std::vector<CString> codes;
  for (int i = 0; i < 200; ++i) codes.push_back(CString::Formatted(L"%06d", i));
  Model({{0, codes}});
  // Each merchandise has one bar, closing at 0 for even and 1 for odd numbers. The formula is the
  // close itself, so exactly half of the 200 are hits.
  for (size_t i = 0; i < codes.size(); ++i) Bars(0, codes[i], EKTBDay, DayBars({(float)(i % 2)}));
  T_FormulaCdtParam p;
  for (const CString& code : codes) p.m_aMerchs.insert(Merch(0, code));
  p.m_aFormulars.insert(Formula(L"value", kCloseLine));
  p.m_TimeBegin = p.m_TimeEnd = CGmtTime(2024, 1, 1, 0, 0, 0);
  p.m_iInterval = 1;
  CSelectStockCenter centre(owner.m_hWnd);
  centre.SetFormulaCondition(p);
  owner.received.clear();
  ASSERT_TRUE(centre.Start());
  CMerchSet hits;
  // The test handles no message between Start and this call, so the full 100 can come only from
  // the call waiting for the workers. A copy taken at once could hold fewer.
  centre.GetResults(hits);
  EXPECT_EQ(hits.size(), 100u);
  // The end message is queued already: handling what is queued brings it.
  Drain();
  EXPECT_EQ(owner.Count(1), 1);
  EXPECT_EQ(owner.Count(0), 200);
  // A window gone before the messages arrive: the dropped strings are freed (the address build checks).
  CScreeningOwner gone;
  ASSERT_TRUE(gone.Make());
  CSelectStockCenter orphan(gone.m_hWnd);
  orphan.SetFormulaCondition(p);
  ASSERT_TRUE(orphan.Start());
  // Waiting for the end here makes sure the messages are posted while the window still exists.
  // Destroying it earlier would test posting to a dead handle instead of messages that lose their
  // receiver.
  orphan.GetResults(hits);
  gone.DestroyWindow();
  Drain();
  EXPECT_TRUE(gone.received.empty());
}

TEST_F(SelectStockCenterTest, EditsAndReloadsOfTheLibraryDuringARunChangeOnlyTheNextRun)
{
  LibFolder lib;
  // With n at its default of 5 every close of 10 passes. The edits below raise n to 50 and more,
  // where none does, so the number of hits tells which value a run used: all 400 or none.
  const std::string file =
      PlainFile({ConditionGroup(
                                            "<index id=\"above\" content=\"c>n;\" flag=\"2\"><param name=\"n\" min=\"0\" "
                                            "max=\"100\" default=\"5\" step=\"1\" /></index>")});
  WriteFile(lib.Path(&T_FormularPaths::m_strSys), file);
  CFormularLib& library = lib.Load();
  std::vector<CString> codes;
  for (int i = 0; i < 400; ++i) codes.push_back(CString::Formatted(L"%06d", i));
  Model({{0, codes}});
  std::vector<float> closes(300, 10.0f);
  for (const CString& code : codes) Bars(0, code, EKTBDay, DayBars(closes, CGmtTime(2020, 1, 1, 0, 0, 0)));
  // The definition is looked up at each call, so the record made after the edits carries what the
  // library holds by then.
  const auto run = [&] {
    T_FormulaCdtParam p;
    for (const CString& code : codes) p.m_aMerchs.insert(Merch(0, code));
    const auto def = library.FindFormular(L"above");
    EXPECT_TRUE(def);
    p.m_aFormulars.insert(def);
    p.m_TimeBegin = p.m_TimeEnd = CGmtTime(2024, 1, 1, 0, 0, 0);
    p.m_iInterval = 1;
    return p;
  };
  CSelectStockCenter centre(owner.m_hWnd);
  centre.SetWorkerCount(8);
  centre.SetFormulaCondition(run());
  owner.received.clear();
  ASSERT_TRUE(centre.Start());
  // While it runs: the parameter goes above every close, and the library reloads its files.
  for (int i = 0; i < 20 && centre.IsRunning(); ++i) {
    // The edit is made on a copy and reaches the library only through SaveFormular. The values go
    // from 50 to 69 and stay within the parameter's maximum of 100.
    CFormularContent edited(*library.FindFormular(L"above"));
    edited.m_fParamDefault[0] = 50.0f + (float)i;
    EXPECT_TRUE(library.SaveFormular(L"above", &edited));
    library.LoadAll();
  }
  // The run was started above, so this waits for its end message directly; RunToEnd would start
  // another one.
  ASSERT_TRUE(ProcessUntil([&] { return owner.Ended(); }));
  CMerchSet hits;
  centre.GetResults(hits);
  EXPECT_EQ(hits.size(), codes.size());  // the run computed the values it started with
  centre.SetFormulaCondition(run());
  ASSERT_TRUE(RunToEnd(centre));
  centre.GetResults(hits);
  // The set still held the hits of the first run when it was passed in, so this also shows that
  // GetResults replaces the content and does not add to it.
  EXPECT_TRUE(hits.empty());
}

}  // namespace

namespace {

// The shipped system formulas: every condition formula gives one line of 0 or 1 per bar (FLT_MAX before its first value), and the field run
// finds "J" of "KDJ", "RSI2" of "RSI" and "ADX" of "DMI".
TEST_F(SelectStockCenterTest, TheShippedFormulasServeBothRuns)
{
  LibFolder lib;
  // copy_file does not create folders. The library then works on the copy and the file in the
  // source tree stays untouched.
  std::filesystem::create_directories(lib.Path(&T_FormularPaths::m_strSys).parent_path());
  std::filesystem::copy_file(std::filesystem::path(testpaths::SourceDir()) / "app/data/sys_index.xml",
                             lib.Path(&T_FormularPaths::m_strSys));
  CFormularLib& library = lib.Load();
  std::vector<float> closes;
  // A wave of about 44 bars with a small sawtooth on top: the closes stay between 7 and 13.4 and
  // both rise and fall several times, so the formulas meet changing conditions.
  for (int i = 0; i < 120; ++i) closes.push_back(10.0f + 3.0f * std::sin((float)i / 7.0f) + (float)(i % 5) * 0.1f);
  const CArray<CKLine, CKLine> stored = DayBars(closes);
  // ComputeFormula takes another CArray type than DayBars returns, so the bars are copied one by
  // one.
  CArray<CKLine> bars;
  bars.SetSize(stored.GetSize());
  for (INT_PTR i = 0; i < stored.GetSize(); ++i) bars[i] = stored[i];

  std::vector<std::shared_ptr<CFormularContent>> conditions;
  library.GetFormulars(CFormularContent::KindCondition, false, conditions);
  // A lower bound lets the shipped set grow without touching the test, and it keeps the loop below
  // from passing over an empty list.
  EXPECT_GE(conditions.size(), 6u);
  for (const auto& def : conditions) {
    SCOPED_TRACE(platform::WideToUtf8(def->m_strName.GetString()));
    EXPECT_FALSE(def->m_strHelp.IsEmpty());
    const auto result = ComputeFormula(def.get(), &bars, nullptr);
    ASSERT_NE(result, nullptr);
    // A condition with two output lines is unusable in the formula run, where it fails every
    // merchandise under AND, so a shipped one must have a single line.
    ASSERT_EQ(result->lines.size(), 1u);
    ASSERT_EQ(result->lines[0].count, (int)bars.GetSize());
    for (int i = 0; i < result->lines[0].count; ++i) {
      const float v = result->lines[0].values.get()[i];
      EXPECT_TRUE(v == 0.0f || v == 1.0f || v == FLT_MAX) << i << ": " << v;
    }
  }

  Model({{0, {L"S"}}});
  Bars(0, L"S", EKTBDay, stored);
  // The limit of -1000000 lies below anything these indicators give for such closes, so the hit
  // depends on the line being found by its name and not on its value.
  for (int id : {1000, 1001, 1002}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(RunFields({Merch(0, L"S")}, {{id, 1, -1.0e6f}}, 1, &library), std::vector<CString>{L"0:S"});
  }
}

}  // namespace

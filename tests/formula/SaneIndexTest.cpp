// The trend-signal indicator: its formula lines, the entry and exit rules with their thresholds, the rule
// filter, the state machine, the back-test and the texts.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/CommonUtil.h"
#include "common/NumberFormat.h"
#include "ioview/formula/FormulaBufferPool.h"
#include "ioview/formula/FormulaRunState.h"
#include "ioview/trend/SaneIndex.h"
#include "platform/core/CodePage.h"
#include "tests/common/TempWorkDir.h"
#include "tests/formula/FormulaLibTestSupport.h"

using namespace formula_lib_test;

namespace {

using LineValues = std::vector<std::pair<std::wstring, std::vector<float>>>;

// A formula result with the named lines.
std::unique_ptr<T_IndexOutArray> Result(const LineValues& lines)
{
  // Builds by hand what a formula run would return, so the rules can be tested without a library
  // or bars.
  auto r = std::make_unique<T_IndexOutArray>();
  for (const auto& [name, values] : lines) {
    T_IndexOut line;
    line.count = (int)values.size();
    line.values = CFormulaBufferPool::NewBuffer(line.count);
    for (int i = 0; i < line.count; ++i) line.values.get()[i] = values[(size_t)i];
    line.name = CString(name);
    // The map is filled before the line is added, so the current size is the index the line is
    // about to get. Lines are found by name through this map, and a wrong index would hand the
    // rules another line's values.
    r->m_aMapNameToIndex.SetAt(line.name, (int)r->lines.size());
    r->lines.push_back(std::move(line));
  }
  r->lineCount = (int)r->lines.size();
  return r;
}

// n day bars with the closes given (the rest repeat the last).
CArray<CKLine> Bars(int n, std::vector<float> closes = {})
{
  CArray<CKLine> bars;
  for (int i = 0; i < n; ++i) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(2024, 1, 1, 0, 0, 0) + CGmtTimeSpan((int64_t)i * 86400);
    // Bars past the end of the list take its last close: eight bars with the single close 10 are
    // all at 10, and an empty list also gives 10.
    k.m_fPriceClose = closes.empty() ? 10 : closes[(size_t)std::min(i, (int)closes.size() - 1)];
    k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose;
    bars.Add(k);
  }
  return bars;
}

std::vector<float> Series(int n, std::map<int, float> at, float rest)
{
  std::vector<float> v((size_t)n, rest);
  // The positions are not checked, so they must lie between 0 and n - 1. For example, three values
  // with 5 at index 1 and 0 elsewhere give 0, 5, 0.
  for (const auto& [i, x] : at) v[(size_t)i] = x;
  return v;
}

TEST(SaneIndex, LineValuesPhasesAndStrength)
{
  // Three bars for three phases. Bar 0 has both lines at 0, and 0 still counts as the upper side,
  // so it is a bull market. Bar 1 has dif21 at -0.5 over a dif89 of 0, a pullback in it. Bar 2 has
  // dif89 at -1 with dif21 at 1, a pullback in a bear market.
  const auto r = Result({{L"dif89", {0, 0, -1}}, {L"dif21", {0, -0.5f, 1}}});
  EXPECT_FLOAT_EQ(GetSaneIndexValue(2, L"dif21", r.get()), 1);
  // FLT_MAX stands for "no value": a bar past the end, an unknown name and a missing result give
  // the same answer.
  EXPECT_EQ(GetSaneIndexValue(3, L"dif21", r.get()), FLT_MAX);
  EXPECT_EQ(GetSaneIndexValue(0, L"nothing", r.get()), FLT_MAX);
  EXPECT_EQ(GetSaneIndexValue(0, L"dif21", nullptr), FLT_MAX);
  EXPECT_FLOAT_EQ(GetSaneDif89(0, r.get()), 0);
  EXPECT_EQ(GetSaneMarketPhase(0, r.get()), ESMP_Bull);
  EXPECT_EQ(GetSaneMarketPhase(1, r.get()), ESMP_BullPullback);
  EXPECT_EQ(GetSaneMarketPhase(2, r.get()), ESMP_BearPullback);
  EXPECT_EQ(GetSaneMarketPhase(3, r.get()), ESMP_Unknown);
  T_SaneIndexNode node;
  EXPECT_EQ(node.m_bStable, 0);
  EXPECT_FALSE(IsValidFloat(node.m_fPrice));
  // The lower limit belongs to the weak class: -30 gives 0, while 29.99 is still in the middle
  // class 1.
  node.m_fQsqd = -30;
  EXPECT_EQ(GetSaneStrengthClass(node), 0);
  node.m_fQsqd = 29.99f;
  EXPECT_EQ(GetSaneStrengthClass(node), 1);
  EXPECT_EQ(SaneDiff(3, 1), 2);
  // A missing value must stay missing. Plain subtraction would turn it into a huge negative number
  // that the rules could take for a real difference.
  EXPECT_EQ(SaneDiff(3, FLT_MAX), FLT_MAX);
}

TEST(SaneIndex, LongRulesAtTheirThresholds)
{
  struct Case
  {
    const char* what;
    int bar;
    // The two values are put at the bar before and at the bar itself; the other bars hold 5. A
    // crossing needs both, so 0 to 0.01 fires because 0 is not yet above, while 0.01 to 0.02 does
    // not.
    float dif21Before, dif21At;
    float dif89Before, dif89At;
    bool entry;         // else exit
    // The rule expected to fire. When both lines cross at once the first rule wins, and at bar 2
    // no entry fires although an exit can fire at bar 1.
    int condition;      // 0: nothing fires
  } cases[] = {
      {"dif21 from 0 to 0.01", 3, 0, 0.01f, 1, 1, true, 1},
      {"dif21 from 0.01 to 0.02", 3, 0.01f, 0.02f, 1, 1, true, 0},
      {"dif89 crosses alone", 3, 1, 1, -1, 2, true, 2},
      {"both cross", 3, -1, 1, -1, 1, true, 1},
      {"too early", 2, 0, 0.01f, 1, 1, true, 0},
      {"dif21 from 0 to -0.01", 1, 0, -0.01f, 1, 1, false, 1},
      {"dif89 falls through 0", 1, 1, 1, 0, -1, false, 2},
  };
  for (const Case& c : cases) {
    const int n = 6;
    const auto r = Result({{L"dif21", Series(n, {{c.bar - 1, c.dif21Before}, {c.bar, c.dif21At}}, 5)},
                           {L"dif89", Series(n, {{c.bar - 1, c.dif89Before}, {c.bar, c.dif89At}}, 5)},
                           {L"zhisun", Series(n, {}, 8.5f)}});
    const CArray<CKLine> bars = Bars(n);
    CArray<T_SaneIndexNode> nodes;
    nodes.SetSize(n);
    const bool fired = c.entry ? CheckLongEntry(1, c.bar, r.get(), bars, nodes) : CheckLongExit(c.bar, r.get(), bars, nodes);
    EXPECT_EQ(fired, c.condition != 0) << c.what;
    // A node keeps its start value of -1 when no rule fires, so the rules must not write a number
    // while they are merely trying.
    EXPECT_EQ(nodes[c.bar].m_iCondition, c.condition ? c.condition : -1) << c.what;
    if (c.entry && c.condition) {
      // On an entry the stop price is taken from the zhisun line at that bar, here 8.5.
      EXPECT_FLOAT_EQ(nodes[c.bar].m_fStopPrice, 8.5f) << c.what;
    }
  }
}

// Lines that make short entry rule 3 hold at bar 5 (and rule 1, 2 not).
LineValues ShortEntryLines(int n)
{
  // Bar 5 is where qsqd falls through dif21: it stands at 3 over 2 on bar 4 and at 0 under 1 on
  // bar 5. The remaining lines are constant and only keep the other conditions of the rule true,
  // so changing one of them may silence the rule or let another fire.
  return {{L"qsqd", Series(n, {{4, 3}, {5, 0}}, 3)},    {L"dif21", Series(n, {{4, 2}, {5, 1}}, 2)},
          {L"dif89", Series(n, {}, 6)},                   {L"qsqdc", Series(n, {}, -31)},
          {L"dif89c", Series(n, {}, -3)},                 {L"difcdc", Series(n, {}, 5)},
          {L"qsqdzd", Series(n, {}, 1)},                  {L"dif89c6", Series(n, {}, 0)},
          {L"dif21c", Series(n, {}, 0)},                  {L"zhisun", Series(n, {}, 7)}};
}

TEST(SaneIndex, ShortRules)
{
  const int n = 8;
  const CArray<CKLine> bars = Bars(n, {10});
  {
    const auto r = Result(ShortEntryLines(n));
    CArray<T_SaneIndexNode> nodes;
    nodes.SetSize(n);
    EXPECT_FALSE(CheckShortEntry(0, 5, r.get(), bars, nodes));  // short positions not tracked
    ASSERT_TRUE(CheckShortEntry(1, 5, r.get(), bars, nodes));
    // The node records which rule fired, at which bar, and the stop price from the zhisun line.
    EXPECT_EQ(nodes[5].m_iCondition, 3);
    EXPECT_EQ(nodes[5].m_iSignalBar, 5);
    EXPECT_FLOAT_EQ(nodes[5].m_fStopPrice, 7);
  }
  {
    // Exit: no short opening before the bar, so rule 7 does not fire and rule 8 is tried as number 8.
    const auto r = Result({{L"qsqd", Series(n, {{3, 0}, {4, 2}}, 0)},
                           {L"dif21", Series(n, {}, -2)},               {L"dif89", Series(n, {}, 0)},
                           {L"qsqdc", Series(n, {}, 0)},                {L"maqsqd", Series(n, {{3, 1}, {4, 1}}, 1)},
                           {L"dif21c", Series(n, {}, 0)},               {L"zhiying", Series(n, {}, 1)},
                           {L"qsqdzd", Series(n, {}, 0)}});
    CArray<T_SaneIndexNode> nodes;
    nodes.SetSize(n);
    ASSERT_TRUE(CheckShortExit(4, r.get(), bars, nodes));
    EXPECT_EQ(nodes[4].m_iCondition, 8);
    nodes[2].m_iState = ESS_ShortOpen;  // now the take-profit line at bar 2 is reached by the close of 10
    // Cleared so that the number read after the second call can only come from that call. The
    // lines are unchanged and rule 8 would still hold, so getting 7 shows that the lower rule is
    // tried first.
    nodes[4].m_iCondition = -1;
    ASSERT_TRUE(CheckShortExit(4, r.get(), bars, nodes));
    EXPECT_EQ(nodes[4].m_iCondition, 7);
  }
}

TEST(SaneIndex, ShortOpeningAndClosingThroughTheStateMachine)
{
  // Short entry rule 3 at bar 5; at bar 6 qsqd crosses back over dif21 with dif89 above it: exit rule 3.
  const int n = 16;
  // Sixteen bars here instead of eight, because the state machine refuses a series that is too
  // short.
  const auto r = Result(ShortEntryLines(n));
  const CArray<CKLine> bars = Bars(n, {10});
  struct Case
  {
    int allowShort;
    std::vector<int> states;
  } cases[] = {
      {1, {0, 1, 1, 1, 1, 6, 8, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {0, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    CArray<T_SaneIndexNode> nodes;
    // The short position opens as state 6 and closes as state 8, each for a single bar, and then
    // the machine waits again in state 1. With short positions off it stays in state 1 on the same
    // lines.
    ASSERT_TRUE(CalcSaneIndexStates(c.allowShort, 1, r.get(), bars, nodes));
    std::vector<int> states;
    for (const auto& node : nodes) states.push_back(node.m_iState);
    EXPECT_EQ(states, c.states) << c.allowShort;
    if (c.allowShort) {
      EXPECT_EQ(nodes[5].m_iCondition, 3);
      // Both nodes say 3, but from separate lists: entry rules and exit rules are numbered
      // independently.
      EXPECT_EQ(nodes[6].m_iCondition, 3);
      EXPECT_EQ(nodes[6].m_iSignalBar, 6);
    }
  }
}

TEST(SaneIndex, RuleFilterFileAndSplitting)
{
  TempWorkDir dir;
  struct Case
  {
    const char* what;
    std::string text;
    std::vector<std::pair<int, int>> allowed, refused;  // (rule, set)
  } cases[] = {
      {"two lines", "1,2\n1\n", {{0, 3}}, {{1, 3}, {3, 3}, {1, 4}}},
      {"the example", "\n\n3,5\n1\n", {{3, 3}, {5, 3}, {1, 4}}, {{1, 3}, {4, 3}, {2, 4}}},
      {"25 values", "1\n1\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25\n1\n", {{20, 3}}, {{21, 3}, {25, 3}}},
  };
  for (const Case& c : cases) {
    // Line three of the file lists the rules of set 3 and line four those of set 4. In the example
    // "3,5" therefore allows rules 3 and 5 in set 3, and the "1" below it allows rule 1 in set 4.
    TempWorkDir::WriteFile("filter.txt", c.text);
    T_SaneConditionFilter filter;
    ASSERT_TRUE(filter.LoadFrom("filter.txt")) << c.what;
    // The first case has no third line, yet rule 0 is allowed in set 3 while 1 and 3 are refused.
    // In the last case 25 rules are listed but just the first 20 count.
    for (auto [rule, set] : c.allowed) EXPECT_TRUE(filter.IsAllowed(rule, set)) << c.what << " " << rule;
    for (auto [rule, set] : c.refused) EXPECT_FALSE(filter.IsAllowed(rule, set)) << c.what << " " << rule;
    EXPECT_FALSE(filter.IsAllowed(1, 5));
  }
  T_SaneConditionFilter none;
  EXPECT_FALSE(none.LoadFrom("missing.txt"));
  // Without a file nothing is filtered. That differs from a loaded file with missing lines, which
  // does refuse rules.
  EXPECT_TRUE(none.IsAllowed(7, 3));

  std::vector<std::string> pieces;
  // An empty text gives no pieces at all, but empty pieces between or behind separators are kept,
  // so positions stay right. The vector is replaced by each call.
  SplitString(pieces, "", ',');
  EXPECT_TRUE(pieces.empty());
  SplitString(pieces, "3,,5", ',');
  EXPECT_EQ(pieces, (std::vector<std::string>{"3", "", "5"}));
  SplitString(pieces, "7,", ',');
  EXPECT_EQ(pieces, (std::vector<std::string>{"7", ""}));
}

// A library whose "SYSTEM" formula draws its lines from the bars: dif21 = close - 10, dif89 = open - 100.
class SaneFormulaTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The lines are simple arithmetic on the bar, so each expected value can be worked out by
    // hand. With a close of 11, dif21 is 1 and qsma is 22.
    WriteFile(m_Folder.Path(&T_FormularPaths::m_strSys),
              PlainFile({Technical("T", "G",
                                   "<index id=\"SYSTEM\" content=\"dif21:c-10;dif89:o-100;qsma:c*2;qsqd:h;qsqdc:l-h;"
                                   "zhisun:l-1;\"/>")}));
    m_Folder.Load();
    // The calculation under test is given no library and finds the formula through the process's
    // instance. TearDown takes it back before the folder member, which owns the library, is
    // destroyed.
    CFormularLib::SetInstance(m_Folder.m_pLib.get());
  }
  void TearDown() override { CFormularLib::SetInstance(nullptr); }

  // Bars with these closes (open 200: dif89 stays positive, no second long rule).
  static CArray<CKLine> Closes(const std::vector<float>& closes)
  {
    // The high of 40 below the low of 45 is intended: the bars serve the formula and not a chart.
    // They give dif89 = 200 - 100 = 100, qsqdc = 45 - 40 = 5 and zhisun = 45 - 1 = 44, so the
    // close alone steers the states.
    CArray<CKLine> bars = Bars((int)closes.size(), closes);
    for (CKLine& k : bars) {
      k.m_fPriceOpen = 200;
      k.m_fPriceHigh = 40;
      k.m_fPriceLow = 45;  // qsqdc 5: stable
    }
    return bars;
  }
  static std::vector<int> States(const CArray<T_SaneIndexNode>& nodes)
  {
    std::vector<int> s;
    for (const auto& n : nodes) s.push_back(n.m_iState);
    return s;
  }

  LibFolder m_Folder;
};

TEST_F(SaneFormulaTest, FormulaRunAndBarLimits)
{
  EXPECT_EQ(CalcSaneIndexFormula(CArray<CKLine>()), nullptr);
  // Fourteen bars are enough for the formula but not for the states: the run gives a result, and
  // the state calculation below refuses it.
  const auto r14 = CalcSaneIndexFormula(Closes(std::vector<float>(14, 9)));
  ASSERT_NE(r14, nullptr);
  EXPECT_FLOAT_EQ(GetSaneDif21(3, r14.get()), -1);
  EXPECT_EQ(m_Folder.m_pLib->GetCloneCount(), 0);  // the private copy went with the instance
  CArray<T_SaneIndexNode> nodes;
  nodes.SetSize(3);
  EXPECT_FALSE(CalcSaneIndexStates(0, 1, r14.get(), Closes(std::vector<float>(14, 9)), nodes));
  // A refused calculation also empties the nodes, so no states of an earlier series are left for
  // the caller.
  EXPECT_TRUE(nodes.IsEmpty());
  // Fifteen is the smallest number of bars accepted. Bar 0 gets state 0, and the machine waits in
  // state 1 from bar 1 on.
  const CArray<CKLine> bars15 = Closes(std::vector<float>(15, 11));  // dif21 > 0 from the start: no crossing
  const auto r15 = CalcSaneIndexFormula(bars15);
  ASSERT_TRUE(CalcSaneIndexStates(0, 1, r15.get(), bars15, nodes));
  ASSERT_EQ(nodes.GetSize(), 15);
  EXPECT_EQ(nodes[0].m_iState, 0);
  EXPECT_EQ(nodes[1].m_iState, 1);
  EXPECT_EQ(nodes[2].m_iState, 1);
  EXPECT_EQ(GetSaneStabilityText(nodes[0]).Str(), L"不稳定");  // never evaluated
  EXPECT_EQ(GetSaneStabilityText(nodes[1]).Str(), L"稳定");

  // Without the formula: null.
  CFormularLib::SetInstance(nullptr);
  LibFolder empty;
  empty.Load();
  CFormularLib::SetInstance(empty.m_pLib.get());
  EXPECT_EQ(CalcSaneIndexFormula(bars15), nullptr);
}

TEST_F(SaneFormulaTest, TransitionsIncompleteLastBarAndUpdates)
{
  //                 0  1  2  3  4   5   6  7  8  9 10 11 12 13 14  15  16
  const std::vector<float> closes = {9, 9, 9, 9, 11, 11, 9, 9, 9, 9, 9, 9, 9, 9, 9, 11, 11};
  const CArray<CKLine> bars = Closes(closes);
  const auto r = CalcSaneIndexFormula(bars);
  ASSERT_NE(r, nullptr);
  CArray<T_SaneIndexNode> nodes;
  ASSERT_TRUE(CalcSaneIndexStates(0, 1, r.get(), bars, nodes));
  // Bar 4 rises from 9 to 11, so dif21 goes from -1 to 1 and a long position opens (2). Bar 5
  // holds it (3), bar 6 falls back under 10 and closes it (4), and bar 7 waits again (1). The rise
  // at bar 15 starts the same way anew.
  EXPECT_EQ(States(nodes), (std::vector<int>{0, 1, 1, 1, 2, 3, 4, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3}));
  EXPECT_EQ(nodes[4].m_iCondition, 1);
  EXPECT_FLOAT_EQ(nodes[4].m_fStopPrice, 44);
  EXPECT_EQ(nodes[6].m_iCondition, 1);
  EXPECT_EQ(nodes[4].m_iMarketPhase, ESMP_Bull);
  EXPECT_EQ(nodes[7].m_iMarketPhase, ESMP_BullPullback);
  EXPECT_FLOAT_EQ(nodes[4].m_fQsma, 22);

  // The last bar not complete: a copy of the bar before with the hold mapping, its own qsma.
  const CArray<CKLine> upToOpening = Closes(std::vector<float>(closes.begin(), closes.begin() + 16));
  const auto r16 = CalcSaneIndexFormula(upToOpening);
  // The second argument says whether the last bar is complete. With 0 the crossing at bar 15 is
  // not acted on yet and the state of bar 14 is carried over; with 1 the same data open the
  // position.
  ASSERT_TRUE(CalcSaneIndexStates(0, 0, r16.get(), upToOpening, nodes));
  ASSERT_EQ(nodes.GetSize(), 16);
  EXPECT_EQ(nodes[14].m_iState, 1);
  EXPECT_EQ(nodes[15].m_iState, 1);
  ASSERT_TRUE(CalcSaneIndexStates(0, 1, r16.get(), upToOpening, nodes));
  EXPECT_EQ(nodes[15].m_iState, 2);

  const CArray<CKLine> seventeen = Closes(std::vector<float>(closes.begin(), closes.begin() + 17));
  const auto r17 = CalcSaneIndexFormula(seventeen);
  ASSERT_TRUE(CalcSaneIndexStates(0, 0, r17.get(), seventeen, nodes));
  // Bar 15 opened in state 2. Carried into the incomplete bar 16 this becomes 3, because an
  // opening belongs to one bar and the bars after it hold. The time and the price also remain
  // those of bar 15.
  EXPECT_EQ(nodes[16].m_iState, 3);
  EXPECT_EQ(nodes[16].m_TimeBar.GetTime(), seventeen[15].m_TimeCurrent.GetTime());
  EXPECT_FLOAT_EQ(nodes[16].m_fPrice, 11);
  EXPECT_FLOAT_EQ(nodes[16].m_fQsma, 22);

  // Updates: an append needs one more bar than nodes; a re-evaluation of the last bar sounds at an opening.
  std::vector<CString> played;
  SetSoundPlayer([&](const CString& file) { played.push_back(file); });
  ASSERT_TRUE(CalcSaneIndexStates(0, 1, r16.get(), upToOpening, nodes));
  // Puts the last node back to the waiting state of bar 14, as it would be while that bar was
  // incomplete. The re-evaluation below then has a real change from 1 to 2 to report.
  nodes[15] = nodes[14];
  int changed = -1;
  // The first argument 1 asks for an append. There are 16 bars for 16 nodes, so there is no new
  // bar to add and the call is refused.
  EXPECT_FALSE(UpdateSaneIndexStates(1, 0, r16.get(), upToOpening, nodes, nullptr, changed));
  const CGmtTime now(2030, 1, 1, 9, 30, 0);
  ASSERT_TRUE(UpdateSaneIndexStates(0, 0, r16.get(), upToOpening, nodes, &now, changed));
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(nodes[15].m_iState, 2);
  // The signal carries the time passed in and not the time of the bar.
  EXPECT_EQ(nodes[15].m_TimeSignal.GetTime(), now.GetTime());
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].Str(), L"open.wav");
  // Now 17 bars meet 16 nodes and the append goes through; the opening before it turns into a
  // hold.
  ASSERT_TRUE(UpdateSaneIndexStates(1, 0, r17.get(), seventeen, nodes, &now, changed));
  ASSERT_EQ(nodes.GetSize(), 17);
  EXPECT_EQ(nodes[16].m_iState, 3);
  EXPECT_TRUE(UpdateSaneIndexLastQsma(r17.get(), nodes));
  // The player refers to the local list, so it is removed before the list goes out of scope.
  SetSoundPlayer(nullptr);
}

// A new bar completes the bar before it: evaluated over the bars with the new one (not read) as over the bars
// without it, the opening sounded once; bars not one more than the nodes are refused.
TEST_F(SaneFormulaTest, CompletingTheLastNodeBeforeANewBar)
{
  const std::vector<float> closes = {9, 9, 9, 9, 11, 11, 9, 9, 9, 9, 9, 9, 9, 9, 9, 11, 11};
  const CArray<CKLine> sixteen = Closes(std::vector<float>(closes.begin(), closes.begin() + 16));
  const CArray<CKLine> seventeen = Closes(closes);
  // One result over all 17 bars serves both ways. The shorter series is a prefix of the longer one
  // and the formula looks at no later bars, so its first 16 values fit both.
  const auto r17 = CalcSaneIndexFormula(seventeen);
  ASSERT_NE(r17, nullptr);
  CArray<T_SaneIndexNode> cut, whole;
  ASSERT_TRUE(CalcSaneIndexStates(0, 0, r17.get(), sixteen, cut));  // bar 15 not complete: held
  // Both arrays must start from the same held state, since the two calls below change them in
  // place and are then compared field by field.
  whole.Copy(cut);
  ASSERT_EQ(cut[15].m_iState, 1);
  std::vector<CString> played;
  SetSoundPlayer([&](const CString& file) { played.push_back(file); });
  const CGmtTime now(2030, 1, 1, 9, 30, 0);
  int changedCut = -1, changedWhole = -1;
  ASSERT_TRUE(UpdateSaneIndexStates(0, 0, r17.get(), sixteen, cut, &now, changedCut));
  ASSERT_TRUE(CompleteSaneIndexLastNode(0, r17.get(), seventeen, whole, &now, changedWhole));
  SetSoundPlayer(nullptr);
  EXPECT_EQ(changedWhole, changedCut);
  // One sound for each of the two calls, so completing the node neither misses the opening nor
  // plays it twice.
  EXPECT_EQ(played.size(), 2u);
  ASSERT_EQ(whole.GetSize(), cut.GetSize());
  for (INT_PTR i = 0; i < cut.GetSize(); ++i) {
    SCOPED_TRACE(i);
    const T_SaneIndexNode& a = whole[i];
    const T_SaneIndexNode& b = cut[i];
    EXPECT_EQ(a.m_iState, b.m_iState);
    EXPECT_EQ(a.m_iMarketPhase, b.m_iMarketPhase);
    EXPECT_EQ(a.m_bStable, b.m_bStable);
    EXPECT_EQ(a.m_TimeBar.GetTime(), b.m_TimeBar.GetTime());
    EXPECT_EQ(a.m_TimeSignal.GetTime(), b.m_TimeSignal.GetTime());
    EXPECT_EQ(a.m_iSignalBar, b.m_iSignalBar);
    EXPECT_EQ(a.m_iCondition, b.m_iCondition);
    EXPECT_EQ(a.m_bDeferred, b.m_bDeferred);
    // Compares the bits and not the values, so fields without a value must match as well and 0 and
    // -0 would count as different.
    for (auto field : {&T_SaneIndexNode::m_fQsqd, &T_SaneIndexNode::m_fQsqdc, &T_SaneIndexNode::m_fQsma,
                       &T_SaneIndexNode::m_fPrice, &T_SaneIndexNode::m_fReserved, &T_SaneIndexNode::m_fStopPrice})
      EXPECT_EQ(std::memcmp(&(a.*field), &(b.*field), sizeof(float)), 0);
  }
  EXPECT_EQ(whole[15].m_iState, ESS_LongOpen);
  int changed = -1;
  // The last node counts as complete once a newer bar exists. With as many bars as nodes there is
  // none, so the call is refused, as it is without a formula result.
  EXPECT_FALSE(CompleteSaneIndexLastNode(0, r17.get(), sixteen, whole, &now, changed));
  EXPECT_FALSE(CompleteSaneIndexLastNode(0, nullptr, seventeen, whole, &now, changed));
}

// A "SYSTEM" whose lines reach back over earlier bars (averages, highs, a running sum, the previous close) and one
// over all bars (the highest high of all), for the caller's copy of a kept run.
class SaneKeptRunTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    WriteFile(m_Folder.Path(&T_FormularPaths::m_strSys),
              PlainFile({Technical("T", "G",
                                   "<index id=\"SYSTEM\" content=\"qsma:ma(c,5);hhv13:hhv(h,13);e12:ema(c,12);"
                                   "tot:sum(v,0);prv:ref(c,1);top:hhav(h);\"/>")}));
    m_Folder.Load();
    CFormularLib::SetInstance(m_Folder.m_pLib.get());
  }
  void TearDown() override { CFormularLib::SetInstance(nullptr); }

  // n bars whose prices wander with the seed.
  static CArray<CKLine> Wander(int n, float seed)
  {
    CArray<CKLine> bars = Bars(n);
    for (int i = 0; i < n; ++i) {
      CKLine& k = bars[i];
      // A sine wave of 5 around 20 with a small ripple of period 7. The seed shifts the wave, so
      // two seeds give different prices over equally many bars, and the same seed gives the same
      // bars each time.
      k.m_fPriceClose = 20 + 5 * std::sin(seed + 0.37f * (float)i) + 0.01f * (float)(i % 7);
      k.m_fPriceOpen = k.m_fPriceClose - 0.2f;
      k.m_fPriceHigh = k.m_fPriceClose + 0.5f + 0.1f * (float)(i % 3);
      k.m_fPriceLow = k.m_fPriceClose - 0.6f;
      k.m_fVolume = 1000.0f + (float)((i * 37) % 500);
    }
    return bars;
  }
  static void Append(CArray<CKLine>& bars, int count)
  {
    const CArray<CKLine> more = Wander((int)bars.GetSize() + count, 1.5f);
    for (int i = 0; i < count; ++i) {
      // The size is read anew in each round and grows with each bar added, so the index moves
      // along the longer series without a counter of its own. Its last value is one below the
      // length made above.
      CKLine k = more[bars.GetSize()];
      // The day follows the bar before it, so the times keep rising across the join of the two
      // series.
      k.m_TimeCurrent = bars[bars.GetSize() - 1].m_TimeCurrent + CGmtTimeSpan(86400);
      bars.Add(k);
    }
  }

  LibFolder m_Folder;
};

// Every record of the copy is the one of a run over all bars, bit for bit.
void ExpectSameRecords(const T_IndexOutArray& copy, const T_IndexOutArray& full)
{
  // The fatal checks come first because the loops below index both sides by the sizes of one. They
  // leave this function but not the calling test.
  ASSERT_EQ(copy.lineCount, full.lineCount);
  ASSERT_EQ(copy.lines.size(), full.lines.size());
  EXPECT_EQ(copy.m_aMapNameToIndex.GetCount(), full.m_aMapNameToIndex.GetCount());
  for (size_t q = 0; q < full.lines.size(); ++q) {
    const T_IndexOut& a = copy.lines[q];
    const T_IndexOut& b = full.lines[q];
    SCOPED_TRACE(b.name.Str());
    EXPECT_EQ(a.name.Str(), b.name.Str());
    int index = -1;
    // The name must lead to the same position as in the full run. A stale map would let a later
    // lookup read another line.
    EXPECT_TRUE(copy.m_aMapNameToIndex.Lookup(b.name, index) && index == (int)q);
    ASSERT_EQ(a.count, b.count);
    EXPECT_EQ(a.style, b.style);
    EXPECT_EQ(a.hide, b.hide);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.colour, b.colour);
    const T_IndexOut::Values* buffers[][2] = {
        {&a.values, &b.values}, {&a.values2, &b.values2}, {&a.values3, &b.values3}, {&a.values4, &b.values4}};
    for (const auto& pair : buffers) {
      // A buffer is either present on both sides or missing on both; missing ones are skipped
      // before being read.
      ASSERT_EQ(!*pair[0], !*pair[1]);
      if (!*pair[1]) continue;
      for (int i = 0; i < b.count; ++i)
        if (std::memcmp(pair[0]->get() + i, pair[1]->get() + i, sizeof(float)) != 0) {
          // Reports the first differing bar and leaves the buffer, so one wrong start does not
          // flood the output with a message for each later bar.
          ADD_FAILURE() << "bar " << i << ": " << pair[0]->get()[i] << " against " << pair[1]->get()[i];
          break;
        }
    }
  }
}

// The caller's copy of the kept run after every kind of change: a push that goes on from the kept run writes only
// the bars it computed again into the copy's buffers and allocates none; a change in front, a reset, fewer bars,
// bars beyond the buffers' room, or a copy last filled by another run fills it anew. After each step the copy is
// the result of a run over all bars.
TEST_F(SaneKeptRunTest, CopyOfTheKeptRunAfterEveryKindOfChange)
{
  CArray<CKLine> bars = Wander(200, 0.0f);
  // The second state exists to fill the copy from another run in one of the steps, without
  // touching what the first state keeps.
  CFormulaRunState state, other;
  std::unique_ptr<T_IndexOutArray> copy;
  ASSERT_TRUE(CalcSaneIndexFormula(bars, state, copy));
  // Looks the last bar up at each use. A stored reference would go stale once a step adds or
  // removes bars.
  const auto last = [&]() -> CKLine& { return bars[bars.GetSize() - 1]; };
  const struct
  {
    const char* step;
    std::function<void()> act;
    // Together the two flags tell whether the work was really saved: correct numbers alone would
    // also come from computing everything again at each push.
    bool bGoesOn;         // the run went on from the kept one
    bool bKeepsBuffers;  // the copy's value buffers stay where they are
  } kSteps[] = {
      {"last close up", [&] { last().m_fPriceClose += 0.3f; }, true, true},
      {"last high the highest of all", [&] { last().m_fPriceHigh = 99.0f; }, true, true},
      {"last volume", [&] { last().m_fVolume += 70.0f; }, true, true},
      {"new bar", [&] { Append(bars, 1); }, true, true},
      {"new bar's close", [&] { last().m_fPriceClose -= 0.2f; }, true, true},
      {"last high back down", [&] { last().m_fPriceHigh = last().m_fPriceClose + 0.5f; }, true, true},
      {"older bar corrected, the caller resets",
       [&] {
         // Here the step itself calls Reset after correcting bar 120. The next step corrects the
         // first bar without a reset, and the run must notice that by itself.
         bars[120].m_fPriceClose += 2.5f;
         bars[120].m_fVolume += 300.0f;
         state.Reset();
       },
       false, true},
      {"first bar corrected", [&] { bars[0].m_fPriceClose -= 1.0f; }, false, true},
      {"a last bar fewer", [&] { bars.RemoveAt(bars.GetSize() - 1); }, false, true},
      {"bars beyond the copy's room", [&] { Append(bars, 150); }, true, false},
      {"pushed after the growth", [&] { last().m_fPriceClose += 0.1f; }, true, true},
      {"the copy filled by another run in between",
       [&] {
         // The other run has equally many bars, so the buffers stay in place while their contents
         // are foreign. Writing just the last bars would leave the rest wrong, so the copy must
         // know which run filled it last.
         const CArray<CKLine> elsewhere = Wander((int)bars.GetSize(), 4.0f);
         ASSERT_TRUE(CalcSaneIndexFormula(elsewhere, other, copy));
         last().m_fPriceClose += 0.4f;
       },
       true, true},
      {"pushed after that", [&] { last().m_fVolume += 10.0f; }, true, true},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.step);
    std::vector<const float*> buffers;
    // Remembers the addresses before the step. If they are the same afterwards, nothing was
    // allocated anew for these lines.
    for (const T_IndexOut& line : copy->lines) buffers.push_back(line.values.get());
    step.act();
    ASSERT_TRUE(CalcSaneIndexFormula(bars, state, copy));
    EXPECT_EQ(state.LastRunWentOn(), step.bGoesOn);
    // A run without a kept state is the yardstick, computed after each step over the bars as they
    // are now.
    const auto full = CalcSaneIndexFormula(bars);
    ASSERT_NE(full, nullptr);
    ExpectSameRecords(*copy, *full);
    std::vector<const float*> after;
    for (const T_IndexOut& line : copy->lines) after.push_back(line.values.get());
    EXPECT_EQ(after == buffers, step.bKeepsBuffers);
  }

  // A run that fails empties the copy; the next one fills it anew.
  EXPECT_FALSE(CalcSaneIndexFormula(CArray<CKLine>(), state, copy));
  EXPECT_EQ(copy, nullptr);
  ASSERT_TRUE(CalcSaneIndexFormula(bars, state, copy));
  ExpectSameRecords(*copy, *CalcSaneIndexFormula(bars));
}

CArray<T_SaneIndexNode> StateNodes(int n, std::map<int, std::pair<int, float>> at)
{
  CArray<T_SaneIndexNode> nodes;
  nodes.SetSize(n);
  // The ground state of a series: 0 at the first bar and waiting, 1, at the rest. The given bars
  // then get their state and price, for instance an opening at 10 for a price of 10.
  for (int i = 0; i < n; ++i) nodes[i].m_iState = i == 0 ? 0 : 1;
  for (const auto& [i, sp] : at) {
    nodes[i].m_iState = sp.first;
    nodes[i].m_fPrice = sp.second;
  }
  return nodes;
}

TEST(SaneIndexStatistics, BackTest)
{
  struct Case
  {
    const char* what;
    CArray<T_SaneIndexNode> nodes;
    // The price at which a position still open at the end is valued. In the first case it is 0 and
    // does no harm, because the trade was closed before.
    float lastPrice;
    bool ok;
    // The tested bars run from the first opening to the end: an opening at bar 10 of 30 gives 20,
    // one at bar 29 gives 1. An opening at the last bar is not counted as a trade.
    int tested, trades, wins, losses;
    // Return is relative and profit is in price. With the turn at bar 20 the long trade from 10 to
    // 12 gives 0.2 and 2, and the short one from 12 to 11 gives 1/12 and 1, so 3 in profit. An
    // entry price of 0 adds to neither sum, so there is no division by it.
    float sumReturn, sumProfit;
  } cases[] = {
      {"a long trade won", StateNodes(30, {{10, {2, 10}}, {15, {4, 11}}}), 0, true, 20, 1, 1, 0, 0.1f, 1},
      {"open at the end, closed at the last price", StateNodes(30, {{10, {2, 10}}}), 9.5f, true, 20, 1, 0, 1, -0.05f, -0.5f},
      {"an opening at the last bar", StateNodes(30, {{29, {2, 10}}}), 9, true, 1, 0, 0, 0, 0, 0},
      {"no opening", StateNodes(30, {}), 9, false, 0, 0, 0, 0, 0, 0},
      {"long closed and short opened at bar 20",
       StateNodes(30, {{10, {2, 10}}, {20, {5, 12}}, {25, {8, 11}}}), 0, true, 20, 2, 2, 0, 0.2f + 1.0f / 12, 3},
      {"an entry price of 0", StateNodes(30, {{10, {2, 0}}, {15, {4, 11}}}), 0, true, 20, 1, 1, 0, 0, 0},
  };
  for (Case& c : cases) {
    // The outputs start at -1, a value no case expects for the counts, so one that is left
    // unwritten fails.
    int tested = -1, trades = -1, wins = -1, losses = -1;
    float rate = -1, sumReturn = -1, sumProfit = -1;
    EXPECT_EQ(CalcSaneIndexStatistics(200, c.lastPrice, tested, c.nodes, trades, wins, losses, rate, sumReturn, sumProfit),
              c.ok)
        << c.what;
    EXPECT_EQ(tested, c.tested) << c.what;
    EXPECT_EQ(trades, c.trades) << c.what;
    EXPECT_EQ(wins, c.wins) << c.what;
    EXPECT_EQ(losses, c.losses) << c.what;
    EXPECT_NEAR(sumReturn, c.sumReturn, 1e-5) << c.what;
    EXPECT_NEAR(sumProfit, c.sumProfit, 1e-5) << c.what;
    // The win rate is defined only with trades; without them the expected value would be 0 divided
    // by 0.
    if (c.trades) {
      EXPECT_FLOAT_EQ(rate, (float)c.wins / (float)c.trades) << c.what;
    }
  }
  int t = 5, x = 5;
  float f = 5;
  CArray<T_SaneIndexNode> none;
  EXPECT_FALSE(CalcSaneIndexStatistics(0, 1, t, none, x, x, x, f, f, f));
  // A call refused at once leaves the outputs alone, unlike the series without an opening above,
  // where the counts are set to 0 although the result is false.
  EXPECT_EQ(t, 5);  // untouched
}

std::string U8(const CString& s) { return platform::WideToUtf8(s.Str()); }

TEST(SaneIndexTexts, TipsSignalsAndSummaries)
{
  T_SaneIndexNode node;
  node.m_fPrice = 12.5f;
  struct Case
  {
    // With short positions off the wording is that of a stock, bought and sold; with them on it
    // speaks of long and short. Zero and negative decimals both print 12.5 as 12.
    int state, allowShort, decimals;
    const char* tip;
    const char* signal;
  } cases[] = {
      {2, 1, 2, "多头开仓: 12.50 ", "多头开仓"},
      {2, 0, 2, "股票买入: 12.50 ", "股票买入"},
      {3, 0, 2, "", "股票持有"},
      {3, 1, 2, "", "多头持有"},
      {4, 0, 2, "股票卖出: 12.50 ", "股票卖出"},
      {5, 1, 1, "多头清仓: 12.5 空头开仓: 12.5", "多清空开"},
      {9, 1, 0, "空头清仓: 12 多头开仓: 12", "空清多开"},
      {6, 1, -1, "空头开仓: 12 ", "空头开仓"},
      {1, 1, 2, "", "空仓观望"},
      {12, 1, 2, "", ""},
  };
  for (const Case& c : cases) {
    // One node serves all cases and changes just its state. States without a trade have no tip, a
    // turn such as 5 or 9 names both trades at the same price, and an unknown state gives empty
    // texts.
    node.m_iState = c.state;
    EXPECT_EQ(U8(GetSaneTipText(c.allowShort, c.decimals, node)), c.tip) << c.state;
    EXPECT_EQ(U8(GetSaneSignalText(c.allowShort, node)), c.signal) << c.state;
  }
  node.m_iState = 3;
  node.m_fQsqd = 10;
  node.m_bStable = 1;
  EXPECT_EQ(U8(GetSaneStateSummary(node)), "一般,稳定,上升趋势");
  node.m_iState = 9;
  node.m_fQsqd = 31;
  node.m_bStable = 0;
  // The summary has three parts joined by commas. State 9 has no trend word, so the text ends in a
  // comma.
  EXPECT_EQ(U8(GetSaneStateSummary(node)), "强,不稳定,");
  EXPECT_EQ(U8(GetSaneMarketText(3)), "空头回调");
  EXPECT_EQ(U8(GetSaneMarketText(4)), " ");
  node.m_iMarketPhase = ESMP_BearPullback;
  EXPECT_EQ(U8(GetSaneDirectionText(node)), "回调");

  // With the marker present the tip shows the rule that fired.
  TempWorkDir dir;
  // The presence of this file in the working folder is the switch; its content does not matter.
  // The cases above ran before it was made, which is why their tips end after the price.
  TempWorkDir::WriteFile("woyaotiaozhibiao", "");
  node.m_iState = 6;
  node.m_iCondition = 3;
  node.m_iSignalBar = 120;
  const std::string tip = U8(GetSaneTipText(1, 2, node));
  EXPECT_EQ(tip, "空头开仓: 12.50   【条件号: 3 节点号: 120】");
}

}  // namespace

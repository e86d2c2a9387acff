// The keyword table: spellings, ids, argument counts and character classes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ioview/formula/FormulaTokens.h"
#include "ioview/formula/KeywordTable.h"

namespace {

int Id(const wchar_t* name)
{
  // The start value -1 is no table id. A failed lookup is reported but does not stop the test, and
  // the -1 then makes the comparison in the caller fail too.
  int id = -1;
  EXPECT_TRUE(CFormulaKeywordTable::Instance().LookupName(name, id)) << name;
  return id;
}

int Args(int id)
{
  // As in Id, -1 marks a count that was never set.
  int count = -1;
  EXPECT_TRUE(CFormulaKeywordTable::Instance().GetArgCount(id, count)) << id;
  return count;
}

}  // namespace

TEST(KeywordTable, SpellingsOfOneNameShareTheirId)
{
  const std::vector<std::vector<const wchar_t*>> groups = {
      {L"open", L"o"}, {L"close", L"c"}, {L"high", L"h"}, {L"low", L"l"}, {L"vol", L"volume", L"v"},
      {L"circledot", L"pointdot"}, {L"winnertype", L"troughbars2"}};
  // The first spelling of each group is the reference, so the ids themselves may change as long as
  // the spellings agree.
  for (const auto& group : groups)
    for (const wchar_t* name : group) EXPECT_EQ(Id(group[0]), Id(name)) << name;
}

TEST(KeywordTable, IdsAndArgumentCounts)
{
  struct Case
  {
    const wchar_t* name;
    int id;
    int args;  // -1: not a function
  };
  for (const Case& c : {Case{L"max", 8001, 2}, Case{L"sqrt", 8013, 1}, Case{L"avedev", 8030, 2}, Case{L"ma", 8040, 2},
                        Case{L"sma", 8046, 3}, Case{L"askvol", 8051, 1}, Case{L"expma", 8053, 2}, Case{L"wma", 8056, 2},
                        Case{L"beeline", 8400, 5}, Case{L"troughbars2", 8414, 3}, Case{L"drawnumber", 8464, 3},
                        Case{L"showl", 8466, 1}, Case{L"SetLineWidth", 8455, 3}, Case{L"sin2", 8500, 1},
                        Case{L"drawkline", 8501, 4}, Case{L"drawkline2", 8502, 5}, Case{L"or", 2001, -1},
                        Case{L"and", 3001, -1}, Case{L"colorcyan", 9109, -1}, Case{L"linedot", 9350, -1},
                        Case{L"nodraw", 9024, -1}, Case{L"fromopen", 9584, -1}, Case{L"date", 9561, -1}}) {
    EXPECT_EQ(c.id, Id(c.name)) << c.name;
    // Operators, colours and the like have no argument count, so nothing is asked for them.
    if (c.args >= 0) {
      EXPECT_EQ(c.args, Args(c.id)) << c.name;
    }
  }
  int id;
  // The lookup respects case: SetLineWidth and ma are known above, while setlinewidth and MA are
  // not.
  for (const wchar_t* unknown : {L"setlinewidth", L"MA", L"dynainfo", L"colorfff"})
    EXPECT_FALSE(CFormulaKeywordTable::Instance().LookupName(unknown, id)) << unknown;
  // Every extended id 8400..8466 has a name and a count.
  int count;
  for (int k = formula::kTokExtFirst; k <= formula::kTokExtNamedLast; ++k)
    EXPECT_TRUE(CFormulaKeywordTable::Instance().GetArgCount(k, count)) << k;
  // The first id past the named range has no count, although 8500 and later ids do.
  EXPECT_FALSE(CFormulaKeywordTable::Instance().GetArgCount(8467, count));
}

TEST(KeywordTable, CharacterClasses)
{
  using T = CFormulaKeywordTable;
  // Classes that are easy to get wrong: the point counts with the digits, the semicolon and
  // Chinese characters count with the letters, and the two kinds of quote differ from each other.
  const std::vector<std::pair<wchar_t, int>> cases = {
      {L'{', 1}, {L'}', 1},  {L' ', 2},  {L'\t', 2}, {L'\n', 2}, {L'0', 3}, {L'9', 3}, {L'.', 3},
      {L'a', 4}, {L'_', 4},  {L'#', 4},  {L'$', 4},  {L'@', 4},  {L'A', 4}, {L';', 4}, {L'中', 4},
      {L'+', 5}, {L'(', 5},  {L':', 5},  {L'!', 5},  {L',', 5},  {L'"', 6}, {L'\'', 7}};
  for (const auto& [ch, cls] : cases) EXPECT_EQ(cls, T::ClassifyChar(ch)) << (int)ch;
}

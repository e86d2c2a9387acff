// The text table of news bodies: name sets, numbers, the classification of an answer by its first row
// and the writer of request tables.

#include <gtest/gtest.h>

#include "libs/feedhub/NewsTextTable.h"

namespace {

// A table from its fields, each followed by U+0001.
std::wstring Table(std::initializer_list<const wchar_t*> fields)
{
  // The input is built by the same layout rule for the whole file: the separator closes the last
  // field too, so a table never ends in a bare field unless a test appends one by hand.
  std::wstring t;
  for (const wchar_t* f : fields) {
    t += f;
    t += L'\x01';
  }
  return t;
}

}  // namespace

// Head names are a subset of the column names: the first five pass both checks, while the next
// eleven pass only the column check.
TEST(NewsTextTable, NameSets)
{
  for (const wchar_t* head : {L"InfoIndex", L"BeginPos", L"TotalCount", L"Market", L"Code"}) {
    EXPECT_TRUE(IsNewsHeadField(head)) << head;
    EXPECT_TRUE(IsNewsColumnField(head)) << head;
  }
  for (const wchar_t* column : {L"ParentIndex", L"DataType", L"InfoType", L"ChildDataType", L"Title", L"Content",
                                L"UpdateTime", L"CRC32", L"Author", L"Category", L"ConLen"}) {
    EXPECT_FALSE(IsNewsHeadField(column)) << column;
    EXPECT_TRUE(IsNewsColumnField(column)) << column;
  }
  // The lower-case infoindex is refused, so the comparison is case sensitive. The empty name
  // belongs to neither set.
  for (const wchar_t* other : {L"Count", L"TimeType", L"Time0", L"Time1", L"infoindex", L""}) {
    EXPECT_FALSE(IsNewsHeadField(other)) << other;
    EXPECT_FALSE(IsNewsColumnField(other)) << other;
  }
  EXPECT_FALSE(IsNewsHeadField(nullptr));
  EXPECT_FALSE(IsNewsColumnField(nullptr));
}

TEST(NewsTextTable, Numbers)
{
  // -1 stands for every refusal, so a minus sign is refused as well. 2147483647 is the largest
  // value taken; one more gives -1 instead of wrapping. Leading blanks and trailing letters are
  // refused, not skipped.
  const std::pair<const wchar_t*, int> cases[] = {{L"0", 0},   {L"42", 42},          {L"2147483647", 2147483647},
                                                  {L"2147483648", -1}, {L"-1", -1}, {L"4a", -1},
                                                  {L" 4", -1}, {L"", -1}};
  for (auto [text, value] : cases) EXPECT_EQ(NewsTextToInt(text), value) << (const void*)text;
  EXPECT_EQ(NewsTextToInt(nullptr), -1);
}

TEST(NewsTextTable, InfoTypeOfTheFirstRow)
{
  struct Case
  {
    const char* name;
    std::wstring text;
    // A table opens with three counts: head names, rows, columns. Then come the head names, the
    // column names, the head values and the rows. In the title list 1, 2, 3 give the head
    // InfoIndex = 2 and the first row 6, 1, a, hence InfoType 6 and DataType 1.
    int rc;
    long infoType;
    long dataType;
  };
  const std::vector<Case> cases = {
      {"title list", Table({L"1", L"2", L"3", L"InfoIndex", L"InfoType", L"DataType", L"Title", L"2", L"6", L"1", L"a",
                            L"6", L"2", L"b"}),
       1, 6, 1},
      {"no row", Table({L"1", L"0", L"0", L"TotalCount", L"12"}), 1, -1, -1},
      {"no InfoType column", Table({L"0", L"1", L"1", L"Title", L"x"}), 1, -1, -1},
      {"DataType that is not a number", Table({L"0", L"1", L"2", L"InfoType", L"DataType", L"5", L"x"}), 1, 5, -1},
      {"InfoType that is not a number", Table({L"0", L"1", L"1", L"InfoType", L"x"}), -1, -1, -1},
      {"count that is not a number", Table({L"x", L"0", L"0"}), -1, -1, -1},
      {"column name as a head name", Table({L"1", L"0", L"0", L"Title", L"x"}), -1, -1, -1},
      {"unknown column name", Table({L"0", L"1", L"1", L"Count", L"3"}), -1, -1, -1},
      {"InfoIndex value that is not a number", Table({L"1", L"0", L"0", L"InfoIndex", L"x"}), -1, -1, -1},
      {"field without its separator", Table({L"0", L"1", L"1", L"InfoType"}) + L"6", -1, -1, -1},
      {"empty text", L"", -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    long infoType = -1, dataType = -1;
    EXPECT_EQ(ParseNewsInfoType(c.text.c_str(), infoType, dataType), c.rc);
    // After a refusal the two outputs are not compared; the -1 values in those cases are only
    // fillers.
    if (c.rc == 1) {
      EXPECT_EQ(infoType, c.infoType);
      EXPECT_EQ(dataType, c.dataType);
    }
  }
  long infoType = -1, dataType = -1;
  EXPECT_EQ(ParseNewsInfoType(nullptr, infoType, dataType), -1);
}

TEST(NewsTextTable, LongFieldsAreCut)
{
  const std::wstring longName(5000, L'a');
  long infoType = -1, dataType = -1;
  // The control: the same table with a known column name is accepted, so the refusal below comes
  // from the 5000-character name alone.
  EXPECT_EQ(ParseNewsInfoType(Table({L"0", L"1", L"1", L"InfoType", L"6"}).c_str(), infoType, dataType), 1);
  EXPECT_EQ(ParseNewsInfoType(Table({L"0", L"1", L"1", longName.c_str(), L"6"}).c_str(), infoType, dataType), -1);
}

TEST(NewsTextTable, RequestTables)
{
  std::wstring table;
  ASSERT_TRUE(BuildNewsTable({L"InfoIndex", L"Code"}, {}, {L"3", L"600000"}, {}, table));
  EXPECT_EQ(table, Table({L"2", L"0", L"0", L"InfoIndex", L"Code", L"3", L"600000"}));
  // The string still holds the previous table here; the exact comparison shows that it is
  // replaced, not appended to.
  ASSERT_TRUE(BuildNewsTable({}, {L"InfoIndex"}, {}, {{L"2"}}, table));
  EXPECT_EQ(table, Table({L"0", L"1", L"1", L"InfoIndex", L"2"}));
  // A separator inside a value would split it into two fields, so the writer refuses it. The
  // literal is in two parts because the hex escape would otherwise take in the zeros that follow.
  EXPECT_FALSE(BuildNewsTable({L"Code"}, {}, {L"60\x01" L"0000"}, {}, table));
  // The explicit length of 4 keeps the embedded null and the x after it; without it the string
  // would end at 60 and be valid.
  EXPECT_FALSE(BuildNewsTable({L"Code"}, {}, {std::wstring(L"60\0x", 4)}, {}, table));
}

// The F10 text parser over the answer grammar: one table of texts with what each leaves behind.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/CodePage.h"
#include "tests/common/PrintCString.h"
#include "ui/F10TextParser.h"

namespace {

// Items joined by U+0001, each ended by it.
std::wstring ParserItems(std::initializer_list<std::wstring> items)
{
  // An empty list gives an empty text, and the last item is ended like the others: {L"0", L"0"}
  // gives four characters. To build a text cut off before a separator, append the tail outside
  // this helper.
  std::wstring out;
  for (const std::wstring& item : items) out += item + L'\x01';
  return out;
}

// The same names can also head table columns: InfoIndex here fills the head record, while
// InfoIndex as a column fills each row's node.
const std::wstring kHead5 = ParserItems({L"InfoIndex", L"BeginPos", L"TotalCount", L"Market", L"Code"});

// The table fills this by position, so a new or moved field has to be matched in every row of it.
struct T_ParseCase
{
  const char* name;
  std::wstring text;
  int category;       // the window's current category: 2 for a category list
  int result;
  std::wstring error;  // expected error text (empty on success)
  int categories;     // categories in the list afterwards (-1: not checked)
};

TEST(F10TextParserTest, TextsAndWhatTheyLeave)
{
  // All digits, so the header case shows that length alone gets a number refused; the expected
  // errors quote all 1,024 characters, so a shortened message fails.
  const std::wstring longItem(1024, L'7');
  // A text opens with three numbers: special fields, rows, columns. Special names, column names,
  // special values and then the cells follow, row by row. For example 0, 1, 3 announces no special
  // field and one row of three cells; with only 101 and 标题 given, the error names row 0, column 2,
  // both counted from 0. The two adjacent spaces in some messages enclose the unread remainder,
  // which is empty there.
  const std::vector<T_ParseCase> cases = {
      {"header 0, 0, 0", ParserItems({L"0", L"0", L"0"}), 2, 1, L"", 0},
      {"the text ends after its first number", ParserItems({L"5"}), 2, 0,
       L"解析特殊字段名: 在当前字符串  中找不到分隔符", -1},
      {"a header number -1", ParserItems({L"-1", L"0", L"0"}), 2, 0, L"字符串 -1 应该是纯数字字符串", -1},
      {"a header number of eleven digits", ParserItems({L"12345678901", L"0", L"0"}), 2, 0,
       L"字符串 12345678901 应该是纯数字字符串", -1},
      {"a column named Title", ParserItems({L"0", L"0", L"1", L"Title"}), 2, 0, L"非法的普通字段名: Title", -1},
      {"a special field infoindex", ParserItems({L"1", L"0", L"0", L"infoindex"}), 2, 0, L"非法的特殊字段名: infoindex", -1},
      {"an empty text", L"", 2, 0, L"传入字符串长度错误", -1},
      {"the header without a separator", L"5", 2, 0, L"在当前字符串 5 中找不到分隔符", -1},
      {"a special value without a separator", ParserItems({L"1", L"0", L"0", L"Code"}) + L"600000", 2, 0,
       L"解析特殊字段值: 在当前字符串 600000 中找不到分隔符", -1},
      {"the text ends at row 0 column 2",
       ParserItems({L"0", L"1", L"3", L"InfoIndex", L"Content", L"UpdateTime", L"101", L"标题"}), 2, 0,
       L"解析普通字段值: 在当前字符串  中找不到分隔符, 表格第 0 行, 2 列", 0},
      {"a content text that ends in its table", ParserItems({L"0", L"1", L"2", L"InfoIndex", L"Content", L"101"}), 101, 0,
       L"解析普通字段值: 在当前字符串  中找不到分隔符, 表格第 0 行, 1 列", -1},
      {"a header item of 1,024 characters", ParserItems({longItem, L"0", L"0"}), 2, 0,
       L"字符串 " + longItem + L" 应该是纯数字字符串", -1},
      {"a special name of 1,024 characters", ParserItems({L"1", L"0", L"0", longItem}), 2, 0,
       L"非法的特殊字段名: " + longItem, -1},
      {"a special value of 1,024 characters", ParserItems({L"1", L"0", L"0", L"Code", longItem}), 2, 0,
       L"解析特殊字段值: 在当前字符串 " + longItem + L"\x01 中找不到分隔符", -1},
      {"what follows the last value is ignored", ParserItems({L"0", L"0", L"0", L"rest"}), 2, 1, L"", 0},
  };
  for (const T_ParseCase& c : cases) {
    CF10TextParser parser;
    T_NewsHead head;
    CArray<T_NewsNode, T_NewsNode&> list;
    T_NewsNode content;
    // Starts non-empty so that the successful cases prove the parser clears an earlier error.
    CString error = L"old";
    const int result = parser.ParseF10Text(c.text.c_str(), error, {c.category, &head, &list, &content});
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(error, CString(c.error)) << c.name;
    if (c.categories >= 0) {
      EXPECT_EQ(list.GetSize(), c.categories) << c.name;
    }
  }
}

TEST(F10TextParserTest, TheTwoCategoryListAndItsHead)
{
  // 5, 2, 2 announces five special fields, two rows and two columns. The values 2, 0, 2, 0, 600000
  // pair with the names of kHead5 in order, then each row takes two items.
  const std::wstring text = ParserItems({L"5", L"2", L"2"}) + kHead5 + ParserItems({L"InfoIndex", L"Content"}) +
                            ParserItems({L"2", L"0", L"2", L"0", L"600000"}) + ParserItems({L"101", L"公司概况", L"102", L"财务分析"});
  CF10TextParser parser;
  T_NewsHead head;
  CArray<T_NewsNode, T_NewsNode&> list;
  T_NewsNode content;
  CString error;
  ASSERT_EQ(parser.ParseF10Text(text.c_str(), error, {2, &head, &list, &content}), 1) << platform::WideToUtf8(error.Str());
  EXPECT_TRUE(error.IsEmpty());
  // Stops the test here on a wrong size, since the lines below index both elements.
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list[0].InfoIndex, 101);
  EXPECT_EQ(list[0].Content, CString(L"公司概况"));
  EXPECT_EQ(list[1].InfoIndex, 102);
  EXPECT_EQ(list[1].Content, CString(L"财务分析"));
  // The text has no column for these fields, so this pins what a node holds when its row leaves
  // them out.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(list[i].DataType, 3);
    EXPECT_EQ(list[i].InfoType, 9);
    EXPECT_EQ(list[i].ChildDataType, 3);
    EXPECT_TRUE(list[i].UpdateTime.IsEmpty() && list[i].CRC32.IsEmpty());
    EXPECT_EQ(list[i].m_rcBox, CRect(-1, -1, -1, -1));
  }
  EXPECT_EQ(head.InfoIndex, 2);
  EXPECT_EQ(head.BeginPos, 0);
  EXPECT_EQ(head.TotalCount, 2);
  EXPECT_EQ(head.Market, 0);
  EXPECT_EQ(head.Code, CString(L"600000"));
}

TEST(F10TextParserTest, RowsKeepWhatTheyLeaveOutAndTheLastContentRowWins)
{
  struct T_Case
  {
    const char* name;
    std::wstring rows;
    int category;
    int firstId, secondId;
    const wchar_t* content;
  };
  // No special fields are announced, so the first cell follows the column names directly.
  const std::wstring columns = ParserItems({L"0", L"2", L"2", L"InfoIndex", L"Content"});
  // An id that is not a number leaves the field alone, so the second row still shows 101 from the
  // first, whereas an empty id counts as the number 0. The ids of -1 are placeholders that the
  // content cases never compare.
  const std::vector<T_Case> cases = {
      {"x as an id keeps the row before's", ParserItems({L"101", L"一", L"x", L"二"}), 2, 101, 101, L""},
      {"an empty id stores 0", ParserItems({L"101", L"一", L"", L""}), 2, 101, 0, L""},
      {"two content rows: the second's text", ParserItems({L"101", L"第一行", L"101", L"第二行"}), 101, -1, -1, L"第二行"},
      {"an empty content stores an empty text", ParserItems({L"101", L"第一行", L"101", L""}), 101, -1, -1, L""},
  };
  for (const T_Case& c : cases) {
    CF10TextParser parser;
    T_NewsHead head;
    CArray<T_NewsNode, T_NewsNode&> list;
    T_NewsNode content;
    // A marker for both outcomes: a category list must leave it untouched, and a content text must
    // replace it, even with an empty text.
    content.Content = L"before";
    CString error;
    ASSERT_EQ(parser.ParseF10Text((columns + c.rows).c_str(), error, {c.category, &head, &list, &content}), 1)
        << c.name << ": " << platform::WideToUtf8(error.Str());
    // Category 2 puts its rows in the list; category 101 writes to the single content record and
    // leaves the list empty.
    if (c.category == 2) {
      ASSERT_EQ(list.GetSize(), 2) << c.name;
      EXPECT_EQ(list[0].InfoIndex, c.firstId) << c.name;
      EXPECT_EQ(list[1].InfoIndex, c.secondId) << c.name;
      EXPECT_EQ(content.Content, CString(L"before")) << c.name << ": the content record is not the list's";
    } else {
      EXPECT_EQ(content.Content, CString(c.content)) << c.name;
      EXPECT_EQ(list.GetSize(), 0) << c.name;
    }
  }
}

TEST(F10TextParserTest, StrToNumber)
{
  // Only digits are accepted, so signs and blanks give -1, and -1 can't be mistaken for a parsed
  // value. 2147483647 is the largest 32-bit int; one more is refused instead of wrapping.
  const struct
  {
    const wchar_t* text;
    int value;
  } cases[] = {{L"", 0}, {L"0", 0}, {L"123", 123}, {L"2147483647", 2147483647}, {L"2147483648", -1},
               {L"12345678901", -1}, {L"-1", -1}, {L"+1", -1}, {L" 1", -1}, {L"1x", -1}};
  for (const auto& c : cases) EXPECT_EQ(CF10TextParser::StrToNumber(c.text), c.value) << platform::WideToUtf8(c.text);
  // Null is a failure, unlike the empty text, which gives 0.
  EXPECT_EQ(CF10TextParser::StrToNumber(nullptr), -1);
}

}  // namespace

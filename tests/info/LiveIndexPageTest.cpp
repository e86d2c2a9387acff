// The live index pages cut into cells on fixture texts of each page: the first text, letter case, single
// changes, the footers, the blank-line rules, tables that overflow, end marks on a last line and texts without
// their keywords.

#include <gtest/gtest.h>

#include "ioview/info/LiveIndexPage.h"
#include "tests/common/PrintCString.h"
#include "tests/info/LiveIndexFixtures.h"

using namespace livepages;

namespace {

CString Text(const std::wstring& s) { return CString(s.c_str()); }

// The offset of the first occurrence of a text in a page.
int OffsetOf(const std::wstring& page, const std::wstring& part) { return (int)page.find(part); }

TEST(LiveIndexPageTest, TheFirstTextIsStoredButNeverLightsUp)
{
  for (int page : {788, 8788, 782, 783}) {
    std::wstring text;
    if (page == 788) text = Page788(Rows788());
    if (page == 8788) text = Page8788({L"1000.00", L"2000.00"});
    if (page == 782) text = L"782\r\nh\r\nh\r\n" + Row782(L"JAN", L"100") + L"\r\n" + Row782(L"FEB DIFF", L"200") + L"\r\n";
    if (page == 783) text = L"783\r\n2\r\n3\r\n4\r\n5\r\n" + Row783(L"00700", L"123", L"腾讯控股") + L"\r\n";
    CLiveIndexPage live(page);
    live.Parse(Text(text));
    EXPECT_TRUE(live.IsLayoutDone()) << page;
    EXPECT_FALSE(live.IsChanged()) << page;
    ASSERT_GT(live.GetRowCount(), 0) << page;
    EXPECT_TRUE(live.GetCell(0, 0).m_bChanged) << page << ": every cell is new";
    const int firstRowLine = page == 782 ? 4 : page == 783 ? 6 : 5;
    size_t start = 0;
    for (int line = 1; line < firstRowLine; ++line) start = text.find(L"\r\n", start) + 2;
    EXPECT_EQ(live.GetCell(0, 0).m_iStart, (int)start) << page;
    // The same text again changes nothing.
    live.Parse(Text(text));
    EXPECT_FALSE(live.IsChanged()) << page;
    EXPECT_TRUE(live.GetChangedRanges().empty()) << page;
  }
}

TEST(LiveIndexPageTest, The788LayoutIsMeasuredFromItsHeader)
{
  CLiveIndexPage live(788);
  live.Parse(Text(Page788(Rows788())));
  EXPECT_EQ(live.GetWidths(), (std::vector<int>{6, 13, 11, 10, 11, 10, 9}));
  EXPECT_EQ(live.GetFooterWidths(), (std::vector<int>{6, 10, 7, 10, 9}));
  EXPECT_EQ(live.GetFooterGaps(), (std::vector<int>{0, 13, 1, 12, 5}));
  EXPECT_EQ(live.GetRowCount(), 3);
  EXPECT_EQ(live.GetCell(1, 2).m_StrText, CString(L"   20001.50"));
  EXPECT_EQ(live.GetCell(3, 1).m_StrText, CString(L"  61234.56")) << "footer row 1, the turnover";
  EXPECT_EQ(live.GetCell(3, 2).m_StrText, CString(L" +0.55%"));
  EXPECT_EQ(live.GetCell(3, 3).m_StrText, CString(L" 23500.00 "));
  EXPECT_EQ(live.GetCell(3, 4).m_StrText, CString(L" 23400.00"));
  EXPECT_EQ(live.GetCell(4, 1).m_StrText, CString(L"   7850.58")) << "footer row 2";

  CLiveIndexPage gem(8788);
  gem.Parse(Text(Page8788({L"1000.00"})));
  EXPECT_EQ(gem.GetWidths(), (std::vector<int>{6, 13, 11, 12, 10}));
  EXPECT_EQ(gem.GetFooterWidths(), (std::vector<int>{12, 9, 9, 8}));
  EXPECT_EQ(gem.GetCell(1, 1).m_StrText, CString(L" 1234.56 "));
}

TEST(LiveIndexPageTest, ChangesLightUpTheirCellsOnly)
{
  struct T_Case
  {
    const char* name;
    std::wstring first, second;
    std::vector<T_LiveIndexRange> lit;
    bool changed;  // the page's changed flag: any cell, lit or not
  };
  std::vector<T_Row788> rows = Rows788();
  const std::wstring base = Page788(rows);
  std::vector<T_Row788> oneValue = rows;
  oneValue[1].index = L"20001.75";
  const std::wstring changed = Page788(oneValue);
  std::vector<T_Row788> upper = rows;
  upper[0].name = L"idx0 (i0)";
  const std::wstring lastLine = base.substr(0, base.size() - 2);  // the footer's last line without a break
  const int cell = OffsetOf(changed, L"   20001.75");
  const int turnover = OffsetOf(base, L"  61234.56");
  std::wstring footerZero = base;
  footerZero.replace(OffsetOf(base, L"TOTAL "), 6, L"TOTALS");
  const std::vector<T_Case> cases = {
      {"one index value", base, changed, {{cell, 11}}, true},
      {"letter case only", base, Page788(upper), {}, false},
      {"the first footer cell is stored, never lit", base, footerZero, {}, true},
      {"a footer value", base, Page788(rows, L"61234.99"), {{turnover, 10}}, true},
      {"the same page ending without a line break", lastLine, Page788(oneValue).substr(0, changed.size() - 2), {{cell, 11}}, true},
  };
  for (const T_Case& c : cases) {
    CLiveIndexPage live(788);
    live.Parse(Text(c.first));
    live.Parse(Text(c.second));
    EXPECT_EQ(live.IsChanged(), c.changed) << c.name;
    EXPECT_EQ(live.GetChangedRanges(), c.lit) << c.name;
  }
  // The first footer cell did change in the table.
  CLiveIndexPage live(788);
  live.Parse(Text(base));
  live.Parse(Text(footerZero));
  EXPECT_EQ(live.GetCell(3, 0).m_StrText, CString(L"TOTALS"));
  EXPECT_TRUE(live.GetCell(3, 0).m_bChanged);
}

TEST(LiveIndexPageTest, BlankAndEmptyLines)
{
  const std::wstring blank(80, L' ');
  const std::wstring head782 = L"782\r\nh\r\nh\r\n";
  const std::wstring head783 = L"783\r\n2\r\n3\r\n4\r\n5\r\n";
  struct T_Case
  {
    const char* name;
    int page;
    std::wstring text;
    int rows;
  };
  const std::vector<T_Case> cases = {
      {"782: 80 blanks take no row", 782,
       head782 + Row782(L"JAN", L"1") + L"\r\n" + blank + L"\r\n" + Row782(L"FEB", L"2") + L"\r\n" + Row782(L"DIFF", L"3") +
           L"\r\n" + Row782(L"AFTER", L"4") + L"\r\n",
       3},
      {"782: an empty line is a row", 782,
       head782 + Row782(L"JAN", L"1") + L"\r\n\r\n" + Row782(L"DIFF", L"3") + L"\r\n", 3},
      {"783: 80 blanks end the rows", 783,
       head783 + Row783(L"1", L"1", L"甲") + L"\r\n" + blank + L"\r\n" + Row783(L"2", L"2", L"乙") + L"\r\n", 1},
      {"783: an empty line is a row", 783,
       head783 + Row783(L"1", L"1", L"甲") + L"\r\n\r\n" + Row783(L"2", L"2", L"乙") + L"\r\n", 3},
      {"783: a blank end of the text ends the rows", 783, head783 + Row783(L"1", L"1", L"甲") + L"\r\n" + L"   ", 1},
      {"782: 79 blanks and a line break are a row", 782,
       head782 + std::wstring(79, L' ') + L"\r\n" + Row782(L"DIFF", L"3") + L"\r\n", 2},
  };
  for (const T_Case& c : cases) {
    CLiveIndexPage live(c.page);
    live.Parse(Text(c.text));
    EXPECT_EQ(live.GetRowCount(), c.rows) << c.name;
  }
  // A changed row after a skipped blank line is the row of its own index.
  CLiveIndexPage live(782);
  const std::wstring one = head782 + Row782(L"JAN", L"1") + L"\r\n" + blank + L"\r\n" + Row782(L"FEB DIFF", L"2") + L"\r\n";
  live.Parse(Text(one));
  std::wstring two = one;
  two.replace(one.find(Right(L"2", 12)), 12, Right(L"5", 12));
  live.Parse(Text(two));
  ASSERT_EQ(live.GetChangedRanges().size(), 1u);
  EXPECT_EQ(live.GetChangedRanges()[0].m_iStart, (int)two.find(Right(L"5", 12)));
  EXPECT_TRUE(live.GetCell(1, 4).m_bChanged);
}

TEST(LiveIndexPageTest, OverflowingTablesAndTextsThatEndEarly)
{
  // 60 rows: the table keeps 50, the rest are not written (the address sanitizer build checks the bounds).
  CLiveIndexPage many(788);
  many.Parse(Text(Page788(Rows788(60))));
  EXPECT_EQ(many.GetRowCount(), 50);
  many.Parse(Text(Page788(Rows788(60), L"1.00")));
  EXPECT_FALSE(many.IsChanged()) << "the footer rows fall outside the table";

  // A row of 400 characters is cut into its 7 cells.
  CLiveIndexPage wide(782);
  wide.Parse(Text(L"782\r\nh\r\nh\r\n" + std::wstring(400, L'x') + L"\r\nDIFF\r\n"));
  EXPECT_EQ(wide.GetRowCount(), 2);
  EXPECT_EQ(wide.GetCell(0, 6).m_StrText, CString(std::wstring(12, L'x').c_str()));

  struct T_Case
  {
    const char* name;
    int page;
    std::wstring text;
  };
  const std::vector<T_Case> ends = {
      {"782 end mark on the last line without a break", 782, L"782\r\nh\r\nh\r\n" + Row782(L"JAN", L"1") + L"\r\nDIFF"},
      {"788 footer on the last line without a break", 788, Page788(Rows788()).substr(0, Page788(Rows788()).size() - 2)},
      {"8788 footer on the last line without a break", 8788, Page8788({L"1.00"}).substr(0, Page8788({L"1.00"}).size() - 2)},
      {"783 without a blank line", 783, L"783\r\n2\r\n3\r\n4\r\n5\r\n" + Row783(L"1", L"1", L"甲")},
      {"a header only", 788, L"788\r\nx\r\n" + Header788()},
  };
  for (const T_Case& c : ends) {
    CLiveIndexPage live(c.page);
    live.Parse(Text(c.text));  // returns: the scan stops at the end of the text
    live.Parse(Text(c.text + L" "));
    SUCCEED() << c.name;
  }
}

TEST(LiveIndexPageTest, AFirstTextWithoutItsKeywordsLeavesThePageWithoutCells)
{
  std::wstring broken = Page788(Rows788());
  broken.replace(broken.find(L"BCTTIME"), 7, L"BCT    ");
  CLiveIndexPage live(788);
  live.Parse(Text(broken));
  EXPECT_FALSE(live.IsLayoutDone());
  EXPECT_EQ(live.GetRowCount(), 0);
  EXPECT_TRUE(live.GetChangedRanges().empty());

  // Keywords out of order give no layout either (a width would be negative).
  std::wstring swapped = Page788(Rows788());
  swapped.replace(swapped.find(L"TIME   NAME (CODE)"), 18, L"TIME)  NAME  CODE ");
  CLiveIndexPage other(788);
  other.Parse(Text(swapped));
  EXPECT_FALSE(other.IsLayoutDone());

  // The next complete text is measured and counts as the first.
  live.Parse(Text(Page788(Rows788())));
  EXPECT_TRUE(live.IsLayoutDone());
  EXPECT_FALSE(live.IsChanged());
  EXPECT_EQ(live.GetWidths(), (std::vector<int>{6, 13, 11, 10, 11, 10, 9}));

  // A missing end mark leaves the table and the changed flag as they are.
  std::vector<T_Row788> rows = Rows788();
  rows[0].index = L"1.00";
  live.Parse(Text(Page788(rows)));
  ASSERT_TRUE(live.IsChanged());
  std::wstring noMark = Page788(Rows788());
  noMark.replace(noMark.find(L"HKL CURR :"), 10, L"HKL CURR  ");
  live.Parse(Text(noMark));
  EXPECT_TRUE(live.IsChanged());
  EXPECT_EQ(live.GetCell(0, 2).m_StrText, CString(L"       1.00"));

  // A first text without its end mark is the page's first parse all the same: the next text lights up.
  CLiveIndexPage late(782);
  late.Parse(Text(L"782\r\nh\r\nh\r\n" + Row782(L"JAN", L"100") + L"\r\n"));
  EXPECT_TRUE(late.IsLayoutDone());
  EXPECT_EQ(late.GetRowCount(), 0);
  late.Parse(Text(L"782\r\nh\r\nh\r\n" + Row782(L"JAN", L"100") + L"\r\n" + Row782(L"FEB DIFF", L"200") + L"\r\n"));
  EXPECT_TRUE(late.IsChanged());
  EXPECT_FALSE(late.GetChangedRanges().empty());
}

}  // namespace

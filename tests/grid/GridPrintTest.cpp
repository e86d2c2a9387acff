// Printing and text files of the grid: the print layout (margins, page counts, the page order across then
// down), a printed page drawn into a picture, a three-page job written to a PDF file, and Save/Load round
// trips through UTF-8 files with separators, quotation marks, line breaks and long lines.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "platform/core/MulDiv.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/PrintDialog.h"
#include "tests/grid/GridInputTestSupport.h"
#include "tests/common/TestPaths.h"

using gridtest::InputFixture;

namespace {

CString Path(const QTemporaryDir& dir, const char* name)
{
  return CString(QDir(dir.path()).filePath(QString::fromLatin1(name)).toStdWString());
}

// Prints into a picture of the given size (a memory DC with a bitmap, at the screen's resolution).
struct PicturePrinter
{
  // Declared before dc and so destroyed after it: dc still has this bitmap selected when the
  // printer goes out of scope.
  CBitmap bitmap;
  CDC dc;
  CBitmap* oldBitmap = nullptr;
  CPrintInfo info;

  PicturePrinter(int width, int height)
  {
    dc.CreateCompatibleDC(nullptr);
    // A new memory DC has just a one-pixel monochrome bitmap, so a page-sized 32-bit one must be
    // selected before anything is drawn.
    bitmap.CreateBitmap(width, height, 1, 32, nullptr);
    oldBitmap = dc.SelectObject(&bitmap);
    // White paper to start from, so that dark pixels counted later are ones the grid has drawn.
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    info.m_rectDraw.SetRect(0, 0, width, height);
  }
  // A deep copy, so the returned picture stays valid after the bitmap is gone.
  QImage Image() { return bitmap.GetImage()->copy(); }
};

TEST(GridPrintTest, LayoutFitsTheWidthWithTheMarginsReserved)
{
  InputFixture f;
  f.Make(300, 200, 30, 6);
  PicturePrinter printer(800, 1100);
  f.grid.OnBeginPrinting(&printer.dc, &printer.info);
  const CGridCtrl::T_PrintLayout layout = f.grid.GetPrintLayout();
  const int cx = layout.sizePrintChar.cx;
  // With a zero width the margin checks below would hold even if no margin were reserved.
  ASSERT_GT(cx, 0);
  // Default margins: 4 characters each side, so 8 character widths are reserved around the table.
  EXPECT_EQ(layout.sizeLogicalPage.cx, f.grid.GetVirtualWidth() + 8 * cx);
  // What remains for the scrolling columns once margins and the fixed column are taken off. Six
  // columns of 50 make a table of 300, which leaves 250: exactly the five data columns, hence one
  // column page.
  EXPECT_EQ(layout.nPageWidth, layout.sizeLogicalPage.cx - f.grid.GetFixedColumnWidth() - 8 * cx);
  // The logical page keeps the picture's proportions: a width of 400 gives a height of 550.
  EXPECT_EQ(layout.sizeLogicalPage.cy, MulDiv(layout.sizeLogicalPage.cx, 1100, 800));
  EXPECT_EQ(layout.nPageHeight, layout.sizeLogicalPage.cy - 20 - (2 + 2 + 2) * layout.sizePrintChar.cy);
  EXPECT_EQ(layout.nColumnPages, 1);
  const int rowsPerPage = layout.nPageHeight / 20;
  // The 29 data rows divided by the rows per page, rounded up: at 10 rows a page, (29 + 9) / 10 =
  // 3 pages, the last holding 9 rows.
  EXPECT_EQ(layout.nPageCount, (29 + rowsPerPage - 1) / rowsPerPage);
  EXPECT_EQ(printer.info.GetMaxPage(), (UINT)layout.nPageCount);
  f.grid.OnEndPrinting(&printer.dc, &printer.info);
}

TEST(GridPrintTest, PagesRunAcrossFirstThenDown)
{
  InputFixture f;
  f.Make(300, 200, 80, 30);
  f.grid.SetPrintOption(TRUE);  // screen scale: columns page too
  PicturePrinter printer(400, 300);
  // A first layout just to learn how many rows and columns fit a page; the grid is then resized to
  // suit and laid out again.
  f.grid.OnBeginPrinting(&printer.dc, &printer.info);
  CGridCtrl::T_PrintLayout layout = f.grid.GetPrintLayout();
  const int colsPerPage = layout.nPageWidth / 50;
  const int rowsPerPage = layout.nPageHeight / 20;
  ASSERT_GT(colsPerPage, 0);
  ASSERT_GT(rowsPerPage, 0);
  // Exactly two column pages and at least three row pages.
  f.grid.SetColumnCount(1 + colsPerPage + 1);
  // The 3 * rowsPerPage data rows fill three pages exactly, and the one data column beyond
  // colsPerPage opens a second column page, so 2 * 3 = 6 pages.
  f.grid.SetRowCount(1 + 3 * rowsPerPage);
  f.grid.OnBeginPrinting(&printer.dc, &printer.info);
  // The local layout is a copy taken before the resize, so it has to be fetched again.
  layout = f.grid.GetPrintLayout();
  ASSERT_EQ(layout.nColumnPages, 2);
  ASSERT_EQ(layout.nPageCount, 6);

  struct Page
  {
    UINT page;
    int firstRow, firstColumn;
  };
  // With two column pages, page p shows column page (p - 1) % 2 and row page (p - 1) / 2, counted
  // from 0. Page 4 gives 1 and 1: the second block of columns and the second block of rows. The
  // leading 1 steps over the fixed row and column.
  const Page pages[] = {
      {1, 1, 1},
      {2, 1, 1 + colsPerPage},
      {4, 1 + rowsPerPage, 1 + colsPerPage},
      {5, 1 + 2 * rowsPerPage, 1},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(p.page);
    // OnPrint takes the page to draw from here, so it must be set before each call.
    printer.info.m_nCurPage = p.page;
    f.grid.OnPrint(&printer.dc, &printer.info);
    EXPECT_EQ(f.grid.GetPrintLayout().nFirstRow, p.firstRow);
    EXPECT_EQ(f.grid.GetPrintLayout().nFirstColumn, p.firstColumn);
  }
  f.grid.OnEndPrinting(&printer.dc, &printer.info);
}

TEST(GridPrintTest, PrintedPageShowsHeaderTableAndFooter)
{
  InputFixture f;
  f.Make(300, 200, 12, 4);
  f.owner.SetWindowText(L"行情报表");
  PicturePrinter printer(600, 800);
  f.grid.OnBeginPrinting(&printer.dc, &printer.info);
  printer.info.m_nCurPage = 1;
  f.grid.OnPrint(&printer.dc, &printer.info);
  f.grid.OnEndPrinting(&printer.dc, &printer.info);
  const QImage image = printer.Image();
  QDir().mkpath(QString::fromUtf8(testpaths::RenderDir()));
  image.save(QString::fromUtf8(testpaths::RenderDir()) + QStringLiteral("/grid-printed-page.png"));

  // Ink in the header band (caption and the line under it), in the table and in the footer band.
  const CGridCtrl::T_PrintLayout layout = f.grid.GetPrintLayout();
  // Picture pixels per logical unit: a logical width of 300 on the 600-pixel picture gives 2, so a
  // band from 0 to 20 covers pixel rows 0 to 39.
  const double scale = 600.0 / layout.sizeLogicalPage.cx;
  // Counts pixels darker than grey 160 between two logical heights; paler shades do not count as
  // ink. The height check keeps a band that reaches the page's end inside the picture.
  auto inkInBand = [&](double top, double bottom) {
    int n = 0;
    for (int y = (int)(top * scale); y < (int)(bottom * scale) && y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 160) ++n;
    return n;
  };
  const int cy = layout.sizePrintChar.cy;
  EXPECT_GT(inkInBand(0, 2 * cy + 1), 0);
  EXPECT_GT(inkInBand(3 * cy + 20, 3 * cy + 20 + 11 * 20), 0);
  EXPECT_GT(inkInBand(layout.sizeLogicalPage.cy - 2 * cy, layout.sizeLogicalPage.cy), 0);
}

TEST(GridPrintTest, ThreePageJobToAPdfFile)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const CString pdf = Path(dir, "grid.pdf");
  platform::SetPrintOutputFile(pdf);

  InputFixture f;
  f.Make(300, 200, 10, 4);
  // Measure one page on the printer, then fill two and a half pages.
  CPrintDialog dialog(FALSE);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  CDC* dc = CDC::FromHandle(dialog.GetPrinterDC());
  CPrintInfo info;
  f.grid.OnBeginPrinting(dc, &info);
  const int rowsPerPage = f.grid.GetPrintLayout().nPageHeight / 20;
  f.grid.OnEndPrinting(dc, &info);
  ASSERT_GT(rowsPerPage, 0);
  // One fixed row plus two and a half pages of data: with 41 rows a page that is 1 + 82 + 20 = 103
  // rows, and the 102 data rows need three pages.
  f.grid.SetRowCount(1 + 2 * rowsPerPage + rowsPerPage / 2);
  // Rows must all be 20 high, the height rowsPerPage was worked out with, or the page count would
  // shift.
  for (int r = 0; r < f.grid.GetRowCount(); ++r) f.grid.SetRowHeight(r, 20);

  f.grid.Print(&dialog);
  platform::SetPrintOutputFile(nullptr);
  EXPECT_EQ(f.grid.GetPrintLayout().nPageCount, 3);

  QFile file(QString::fromStdWString(std::wstring(pdf.GetString())));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The page tree's own object is marked /Type /Pages, so a search for the bare prefix would count
  // it too. Requiring a delimiter after the word leaves the single pages.
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page>") +
                bytes.count("/Type /Page/"),
            3);
}

TEST(GridPrintTest, SaveAndLoadRoundTrips)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Each of these characters takes three bytes in UTF-8, so the line is long in characters (1500)
  // and longer still in bytes (4500).
  const std::wstring longText(1500, L'长');
  struct Case
  {
    const char* name;
    wchar_t separator;
    std::vector<std::vector<std::wstring>> rows;
  };
  // Fields holding the separator, a quotation mark or a line break need quoting: unquoted, the
  // comma in the second case would split its data row into four fields instead of three.
  const Case cases[] = {
      {"plain", L',', {{L"a", L"b", L"c"}, {L"d", L"e", L"f"}}},
      {"separators and quotes", L',', {{L"代码", L"名称", L"备注"}, {L"00700", L"腾讯, 控股", L"say \"hi\""}}},
      {"line breaks and empty fields", L'\t', {{L"h1", L"", L"h3"}, {L"x\ny", L"", L"tab\there"}}},
      {"a line over 1024 characters", L',', {{L"a", L"b"}, {longText, L"end"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputFixture from, to;
    from.Make(300, 200, (int)c.rows.size(), (int)c.rows[0].size(), 1, 1);
    for (size_t r = 0; r < c.rows.size(); ++r)
      for (size_t col = 0; col < c.rows[r].size(); ++col) from.grid.SetItemText((int)r, (int)col, c.rows[r][col].c_str());
    const CString file = Path(dir, "grid.txt");
    ASSERT_TRUE(from.grid.Save(file, c.separator));
    // Starts at 2 x 2, so the cases with three columns also show that Load resizes the grid.
    to.Make(300, 200, 2, 2);
    ASSERT_TRUE(to.grid.Load(file, c.separator));
    ASSERT_EQ(to.grid.GetRowCount(), (int)c.rows.size());
    ASSERT_EQ(to.grid.GetColumnCount(), (int)c.rows[0].size());
    for (size_t r = 0; r < c.rows.size(); ++r)
      for (size_t col = 0; col < c.rows[r].size(); ++col)
        EXPECT_EQ(to.grid.GetItemText((int)r, (int)col), CString(c.rows[r][col])) << r << "," << col;
  }
}

TEST(GridPrintTest, TextFileFormAndFailures)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  InputFixture f;
  f.Make(300, 200, 2, 3, 1, 1);
  const wchar_t* texts[] = {L"a", L"b", L"c", L"d", L"e", L"f"};
  // Fills row by row: i = 4 goes to row 1, column 1.
  for (int i = 0; i < 6; ++i) f.grid.SetItemText(i / 3, i % 3, texts[i]);
  const CString file = Path(dir, "plain.txt");
  ASSERT_TRUE(f.grid.Save(file, L','));
  QFile saved(QString::fromStdWString(std::wstring(file.GetString())));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // Compared as raw bytes: plain fields get no quotation marks, and the last line ends with a line
  // feed too.
  EXPECT_EQ(saved.readAll(), QByteArray("a,b,c\nd,e,f\n"));

  // CRLF line ends are read; an empty first line makes one column with an empty heading.
  const CString crlf = Path(dir, "crlf.txt");
  QFile out(QString::fromStdWString(std::wstring(crlf.GetString())));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("\r\nx\r\n");
  // Closing flushes the buffered bytes, so Load finds the whole file.
  out.close();
  ASSERT_TRUE(f.grid.Load(crlf, L','));
  EXPECT_EQ(f.grid.GetColumnCount(), 1);
  EXPECT_EQ(f.grid.GetItemText(0, 0), CString());
  EXPECT_EQ(f.grid.GetItemText(1, 0), CString(L"x"));

  std::vector<CString> boxes;
  // The hook answers in place of a real box, which would wait for a user, and keeps each text for
  // counting.
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
    boxes.push_back(r.text);
    return IDOK;
  });
  EXPECT_FALSE(f.grid.Load(Path(dir, "missing.txt"), L','));
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(f.grid.GetColumnCount(), 1);  // untouched
  f.grid.SetVirtualMode(TRUE);
  // This file loaded a moment ago, so the refusal comes from virtual mode and not from the file.
  EXPECT_FALSE(f.grid.Load(crlf, L','));
  EXPECT_EQ(boxes.size(), 1u);  // virtual mode fails without a box
  // The hook holds a reference to the local boxes, so it must be removed before the test returns.
  platform::SetMessageBoxHook(nullptr);
}

}  // namespace

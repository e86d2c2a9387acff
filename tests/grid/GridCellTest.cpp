// The cell contract: copying, the mark font, measuring, and the fall-back to the default cells.
#include <gtest/gtest.h>

#include <cfloat>

#include "platform/gui/ClientDC.h"
#include "controls/grid/GridCellSymbol.h"
#include "controls/grid/GridCellSys.h"
#include "tests/grid/GridTestSupport.h"

using gridtest::Fixture;

namespace {

TEST(GridCell, MarkFontIsTwoThirdsButAtLeastTwelvePixels)
{
  const struct
  {
    int height;
    int mark;
  } cases[] = {{-12, -12}, {-30, -20}, {-18, -12}, {24, -16}};
  // The height is cut to two thirds and comes out negative whatever the sign of the source: -30
  // gives -20 and 24 gives -16. For -12 two thirds would be -8, so the minimum raises it to -12;
  // -18 lands exactly on it.
  for (const auto& c : cases) {
    CGridCell cell;
    LOGFONT lf = GetMessageLogFont();
    lf.lfHeight = c.height;
    cell.SetFont(&lf);
    CFont mark;
    ASSERT_TRUE(cell.CreateMarkFont(&mark));
    LOGFONT out;
    mark.GetLogFont(&out);
    EXPECT_EQ(out.lfHeight, c.mark) << c.height;
    EXPECT_EQ(CString(out.lfFaceName), CString(L"Tahoma"));
  }
  CGridCell bare;  // no font and no grid: no font object to start from
  CFont mark;
  EXPECT_FALSE(bare.CreateMarkFont(&mark));
}

TEST(GridCell, CopyLeavesTipOffsetTipFontAndValue)
{
  CGridCell source, copy;
  source.SetText(L"text");
  source.SetTipText(L"tip");
  source.SetTipText2(L"tip2");
  source.SetTipOffset(2, 3);
  LOGFONT lf = GetMessageLogFont();
  source.SetTipFont(&lf);
  source.SetNumValue(1.5f);
  source.SetBackClr(RGB(1, 2, 3));
  source.SetState(GVIS_SELECTED);
  // The cast picks the base class's assignment. Without it the assignment of CGridCell itself
  // would be chosen, and the test would not exercise the copy made through a base reference.
  static_cast<CGridCellBase&>(copy) = source;
  EXPECT_EQ(CString(copy.GetText()), CString(L"text"));
  EXPECT_EQ(copy.GetBackClr(), RGB(1, 2, 3));
  EXPECT_EQ(copy.GetState(), (DWORD)GVIS_SELECTED);
  // These three answers are those of a cell on which nothing was set, so the source's (2, 3), tip
  // font and 1.5 did not travel.
  EXPECT_EQ(copy.GetTipOffset(), CPoint(-1, -1));
  EXPECT_EQ(copy.GetTipFont(), nullptr);
  EXPECT_EQ(copy.GetNumValue(), FLT_MAX);
}

// The tips travel as the source answers them: an ordinary cell answers its text, a report cell its own tips.
TEST(GridCell, CopyTakesTheTipsTheSourceAnswers)
{
  Fixture f;
  f.Make(300, 200, 3, 3, 1, 1);
  f.grid.SetItemText(1, 1, L"600000");
  f.grid.GetCell(1, 1)->SetTipText(L"stored");
  // The type change makes a new cell and copies the old one into it. The ordinary cell answers its
  // text as its tip, so "600000" arrives and "stored" is lost.
  ASSERT_TRUE(f.grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCellSys)));
  CGridCellBase* report = f.grid.GetCell(1, 1);
  EXPECT_EQ(CString(report->GetTipText()), CString(L"600000"));
  EXPECT_EQ(CString(report->GetTipText2()), CString(L"600000"));
  report->SetTipText(L"tip");
  report->SetTipText2(L"tip2");
  // The report cell answers the tips set on it, so these reach the new cell. The cell is fetched
  // again afterwards because the pointer in report belongs to the replaced one.
  ASSERT_TRUE(f.grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCellSymbol)));
  EXPECT_EQ(CString(f.grid.GetCell(1, 1)->GetTipText()), CString(L"tip"));
  EXPECT_EQ(CString(f.grid.GetCell(1, 1)->GetTipText2()), CString(L"tip2"));
}

TEST(GridCell, ValuesFallBackToTheDefaultCell)
{
  Fixture f;
  f.Make(300, 200, 3, 3, 1, 1);
  CGridCellBase* header = f.grid.GetCell(0, 1);
  CGridCellBase* data = f.grid.GetCell(1, 1);
  // Changing the header's default cell reaches header cells that have no margin of their own and
  // leaves data cells alone. A margin set on a cell itself then wins over its default.
  f.grid.GetDefaultCell(TRUE, FALSE)->SetMargin(7);
  EXPECT_EQ(header->GetMargin(), 7u);
  EXPECT_NE(data->GetMargin(), 7u);
  data->SetMargin(2);
  EXPECT_EQ(data->GetMargin(), 2u);
  EXPECT_EQ(data->GetFont(), f.grid.GetDefaultCell(FALSE, FALSE)->GetFont());
  EXPECT_EQ(data->GetFormat(), (UINT)(DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER));
  // Row and column 9 lie outside the 3 x 3 grid; the answers are -1 for no image and 0 for no
  // data.
  EXPECT_EQ(f.grid.GetItemImage(9, 9), -1);
  EXPECT_EQ(f.grid.GetItemData(9, 9), 0);
}

TEST(GridCell, FixedCellsMeasureOnePixelMore)
{
  Fixture f;
  f.Make(300, 200, 3, 3, 1, 1);
  f.grid.SetItemText(0, 1, L"价格");
  f.grid.SetItemText(1, 1, L"价格");
  // The two kinds of cell may have different default margins. They are made equal so that the one
  // extra pixel is the only difference left to measure.
  f.grid.GetDefaultCell(TRUE, FALSE)->SetMargin(f.grid.GetDefaultCell(FALSE, FALSE)->GetMargin());
  CClientDC dc(&f.grid);
  const CSize header = f.grid.GetCell(0, 1)->GetCellExtent(&dc);
  const CSize data = f.grid.GetCell(1, 1)->GetCellExtent(&dc);
  EXPECT_EQ(header.cx, data.cx + 1);
  EXPECT_EQ(header.cy, data.cy + 1);
  // Without a text the answer is the default cell's size.
  const auto* def = static_cast<CGridDefaultCell*>(f.grid.GetDefaultCell(FALSE, FALSE));
  EXPECT_EQ(f.grid.GetCell(1, 1)->GetTextExtent(nullptr, nullptr), CSize(def->GetWidth(), def->GetHeight()));
}

}  // namespace

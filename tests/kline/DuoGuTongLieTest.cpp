// The multi-merchandise view: nine cells in a 3 x 3 grid, the cell type switch, the active cell's moves and
// paging nine merchandise at a time through the model's order.

#include <gtest/gtest.h>

#include "hub/ViewData.h"
#include "ioview/IoViewDuoGuTongLie.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewTrend.h"
#include "model/Merch.h"
#include "platform/gui/Keys.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/kline/KLineTestSupport.h"

namespace {

struct CDuoGuFixture
{
  CDuoGuFixture() : hub(&manager, nullptr, nullptr, nullptr)
  {
    std::vector<CString> codes;
    for (int i = 0; i < 30; i++) codes.push_back(CString::Formatted(L"6000%02d", i));
    hubtest::BuildModel(hub.m_MerchManager, {{1, codes}});
    hub.SetServerTimeForTest(CGmtTime(2026, 3, 2, 2, 0, 0));
    view.SetViewData(&hub);
    CRect rc(0, 0, 900, 600);
    host.Host().ClientToScreen(&rc);
    EXPECT_TRUE(view.Create(WS_CHILD | WS_VISIBLE, &host.Host(), rc, 10301));
  }
  ~CDuoGuFixture()
  {
    if (view.GetSafeHwnd()) view.DestroyWindow();
  }
  CMerch* Merch(int i)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(CString::Formatted(L"6000%02d", i), 1, merch);
    return merch;
  }
  // The model index each current cell shows (-1 for none).
  std::vector<int> Shown()
  {
    CArray<CIoViewBase*, CIoViewBase*> cells;
    view.GetCurrentChildren(cells);
    std::vector<int> out;
    for (int i = 0; i < cells.GetSize(); i++) {
      CMerch* merch = cells[i]->GetMerch();
      int index = -1;
      for (int k = 0; k < 30 && merch; k++)
        if (Merch(k) == merch) index = k;
      out.push_back(index);
    }
    return out;
  }
  static std::vector<int> Run(int first)
  {
    std::vector<int> out;
    for (int i = 0; i < 9; i++) out.push_back(first + i);
    return out;
  }
  void PressF5()
  {
    MSG msg{};
    msg.hwnd = view.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F5;
    EXPECT_TRUE(view.PreTranslateMessage(&msg));
  }

  charttest::CShippedFormulas formulas;
  hubtest::FakeDataManager manager;
  CViewData hub;
  charttest::CChartHost host;
  CIoViewDuoGuTongLie view;
};

}  // namespace

TEST(DuoGuTongLieTest, CellsFillTheClientInThreeRowsAndColumns)
{
  struct Case
  {
    CRect client;
    int cell;
    CRect expected;
  };
  const Case cases[] = {
      {CRect(0, 0, 900, 600), 0, CRect(0, 0, 299, 199)},
      {CRect(0, 0, 900, 600), 4, CRect(300, 200, 599, 399)},
      {CRect(0, 0, 900, 600), 8, CRect(600, 400, 899, 600)},
      // Rests of the division go to the last row and column.
      {CRect(0, 0, 302, 101), 2, CRect(200, 0, 301, 32)},
      {CRect(0, 0, 302, 101), 6, CRect(0, 66, 99, 101)},
  };
  for (const Case& c : cases) {
    CRect cells[CIoViewDuoGuTongLie::KCellCount];
    CIoViewDuoGuTongLie::LayoutCells(c.client, cells);
    EXPECT_EQ(cells[c.cell], c.expected) << c.client.Width() << "x" << c.client.Height() << " cell " << c.cell;
  }
}

TEST(DuoGuTongLieTest, NewViewShowsNineTimeSharingCellsLaidOut)
{
  CDuoGuFixture f;
  EXPECT_EQ(f.view.GetChildType(), CIoViewDuoGuTongLie::KChildTrend);
  CArray<CIoViewBase*, CIoViewBase*> cells;
  f.view.GetCurrentChildren(cells);
  ASSERT_EQ(cells.GetSize(), 9);
  CRect rc;
  for (int i = 0; i < 9; i++) {
    EXPECT_TRUE(dynamic_cast<CIoViewTrend*>(cells[i]) != nullptr);
    EXPECT_TRUE(cells[i]->IsWindowVisible());
    EXPECT_FALSE(f.view.GetKLineCell(i)->IsWindowVisible());
    EXPECT_EQ(cells[i]->GetDlgCtrlID(), 1024 + i);
    EXPECT_EQ(f.view.GetKLineCell(i)->GetDlgCtrlID(), 768 + i);
  }
  cells[4]->GetWindowRect(&rc);
  f.view.ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect(300, 200, 599, 399));
}

TEST(DuoGuTongLieTest, FillsNineConsecutiveMerchsAndActivatesACellAlreadyShowingOne)
{
  CDuoGuFixture f;
  f.view.ShowMerchList(f.Merch(3));
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(3));
  EXPECT_EQ(f.view.GetActiveChild(), 0);
  EXPECT_EQ(f.view.GetFirstMerch(), f.Merch(3));
  // A merchandise a cell already shows only moves the active cell there.
  f.view.ShowMerchList(f.Merch(7));
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(3));
  EXPECT_EQ(f.view.GetActiveChild(), 4);
  // The view answers with the active cell's merchandise.
  EXPECT_EQ(f.view.GetMerch(), f.Merch(7));
  EXPECT_EQ(f.view.GetActiveSubIoView(), f.view.GetTrendCell(4));
  // The model's order goes on from its start after its end.
  f.view.ShowMerchList(f.Merch(26));
  EXPECT_EQ(f.Shown(), (std::vector<int>{26, 27, 28, 29, 0, 1, 2, 3, 4}));
}

TEST(DuoGuTongLieTest, F5TwiceGivesBackTheSameCellsWithTheirMerchs)
{
  CDuoGuFixture f;
  f.view.ShowMerchList(f.Merch(10));
  f.PressF5();
  EXPECT_EQ(f.view.GetChildType(), CIoViewDuoGuTongLie::KChildKLine);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(10));
  for (int i = 0; i < 9; i++) {
    EXPECT_TRUE(f.view.GetKLineCell(i)->IsWindowVisible());
    EXPECT_FALSE(f.view.GetTrendCell(i)->IsWindowVisible());
  }
  f.PressF5();
  EXPECT_EQ(f.view.GetChildType(), CIoViewDuoGuTongLie::KChildTrend);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(10));
  // Any other command than the K-line's counts as time-sharing cells.
  f.view.SetChildType(12345, FALSE);
  EXPECT_EQ(f.view.GetChildType(), CIoViewDuoGuTongLie::KChildTrend);
}

TEST(DuoGuTongLieTest, LeftAndRightWrapAcrossRowsAndTheGrid)
{
  CDuoGuFixture f;
  struct Case
  {
    int from;
    UINT key;
    int to;
  };
  const Case cases[] = {
      {0, VK_LEFT, 8}, {8, VK_RIGHT, 0}, {3, VK_LEFT, 2}, {2, VK_RIGHT, 3},
      {4, VK_LEFT, 3}, {4, VK_RIGHT, 5}, {6, VK_LEFT, 5}, {5, VK_RIGHT, 6},
  };
  for (const Case& c : cases) {
    f.view.SetActiveChild(c.from);
    f.view.OnKeyDown(c.key, 1, 0);
    EXPECT_EQ(f.view.GetActiveChild(), c.to) << "from " << c.from << " key " << c.key;
  }
  // Cells outside the grid are ignored.
  f.view.SetActiveChild(9);
  f.view.SetActiveChild(-1);
  EXPECT_EQ(f.view.GetActiveChild(), 6);
}

TEST(DuoGuTongLieTest, PagesNineAtATimeThroughTheOrder)
{
  CDuoGuFixture f;
  f.view.ShowMerchList(f.Merch(9));
  f.view.OnKeyDown(VK_NEXT, 1, 0);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(18));
  // One wheel notch forward: the nine before the first cell.
  f.view.OnMouseWheel(0, 120, CPoint(0, 0));
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(9));
  f.view.OnKeyDown(VK_PRIOR, 1, 0);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(0));
  // The model's order is a ring: before the start comes its last page, after the end its first.
  f.view.PageMerchs(1);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(21));
  f.view.PageMerchs(-1);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(0));
  // Two notches forward go two pages; no notch does nothing.
  f.view.OnMouseWheel(0, 240, CPoint(0, 0));
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(12));
  f.view.OnMouseWheel(0, 60, CPoint(0, 0));
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(12));
}

TEST(DuoGuTongLieTest, GridLinesLieInTheGapsBetweenTheCells)
{
  CDuoGuFixture f;
  for (int i = 0; i < 9; i++) klinetest::PutCache(f.Merch(i), EKTBDay, klinetest::DayBars(120, 5.0f + i));
  f.view.SetIoViewColor(ESCChartAxisLine, RGB(200, 0, 0));
  f.view.ShowMerchList(f.Merch(0));
  f.view.SetChildType(CIoViewDuoGuTongLie::KChildKLine, TRUE);
  for (int i = 0; i < 9; i++) {
    f.view.GetKLineCell(i)->SetRedrawFlags(CIoViewChart::KRedrawAll);
    f.view.GetKLineCell(i)->DrawChart();
  }
  charttest::Drain();
  const QImage picture = f.view.GetWidget()->grab().toImage();
  charttest::SavePng(picture, "duogutonglie_kline.png");
  // The grid lines lie in the one-pixel gaps between the cells.
  EXPECT_EQ(picture.pixelColor(299, 100).red(), 200);
  EXPECT_EQ(picture.pixelColor(450, 199).red(), 200);
}

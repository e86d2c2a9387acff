// The scatter chart's layout and painting: narrow views, grid and label cells, the pixels of stars, own stocks,
// the dotted grid, the cross-hair and the active mark; a mouse move repaints only the decorations; renders of the
// chart with several hundred stars, a selection, a zoom, the logarithmic scale and the block menu.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QWidget>

#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/starry/StarryTestSupport.h"

namespace {

using starrytest::CStarryFixture;

QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
QRgb PixelAt(const QImage& image, CPoint pt) { return image.pixel(pt.x, pt.y) & 0xFFFFFF; }

// The whole view with its child windows, as a user sees it.
QImage Grab(CWnd* wnd) { return wnd->GetWidget()->grab().toImage(); }

// n stars over a spread of circulating capital and prices, half rising.
void FillStars(CStarryFixture& f, int n)
{
  f.view->SetBlock(f.ShanghaiBlock(0, n), TRUE);
  for (int i = 0; i < n; ++i) {
    const float capital = 1000.0f + (float)((i * 7919) % 100000) * 30.0f;
    const float price = 3.0f + (float)((i * 104729) % 3000) / 100.0f;
    f.SetFinance(f.Sh(i), capital * 2, capital);
    f.Answer(f.Sh(i), price, i % 3 == 0 ? price : (i % 3 == 1 ? price * 0.97f : price * 1.02f));
  }
  f.view->RecalcRange(TRUE);
}

TEST(StarryDraw, NarrowViewsHideOrKeepTheTabBars)
{
  CStarryFixture f;
  f.Create(CRect(0, 0, 800, 400));
  CRect blockBar, axisBar;
  f.view->GetBlockTabs().GetWindowRect(&blockBar);
  f.view->GetAxisTabs().GetWindowRect(&axisBar);
  ASSERT_GT(blockBar.Width(), 0);
  // 165 pixels: the bars stay where they were, no chart.
  f.view->MoveWindow(0, 0, 165, 400);
  CRect now;
  f.view->GetBlockTabs().GetWindowRect(&now);
  EXPECT_EQ(now, blockBar);
  EXPECT_TRUE(f.view->GetChartRect().IsRectEmpty());
  EXPECT_EQ(f.view->GetPanelRect().left, 5);
  // Below 160: both bars go.
  f.view->MoveWindow(0, 0, 150, 400);
  f.view->GetBlockTabs().GetClientRect(&now);
  EXPECT_TRUE(now.IsRectEmpty());
  f.view->GetAxisTabs().GetClientRect(&now);
  EXPECT_TRUE(now.IsRectEmpty());
}

TEST(StarryDraw, GridAndLabelCells)
{
  CStarryFixture f;
  f.Create(CRect(0, 0, 632, 400));
  const int strip = f.view->GetBlockTabs().GetStripThickness();
  struct T_Case
  {
    int width, chartHeight;
    int rows, rowHeight, cols, colWidth, labels, labelStep;
  };
  const std::vector<T_Case> cases = {
      {632, 100, 1, 100, 5, 80, 5, 80},
      {532, 170, 2, 85, 3, 100, 3, 100},
  };
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.width);
    // Height: the tab bar, the 25-pixel label strip and the 10 pixels above the chart.
    f.view->MoveWindow(0, 0, c.width, c.chartHeight + strip + 35);
    const CRect chart = f.view->GetChartRect();
    ASSERT_EQ(chart.Height(), c.chartHeight);
    int rows = 0, rowHeight = 0, cols = 0, colWidth = 0;
    ASSERT_TRUE(f.view->GetGridCellSize(rows, rowHeight, cols, colWidth));
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(rowHeight, c.rowHeight);
    EXPECT_EQ(cols, c.cols);
    EXPECT_EQ(colWidth, c.colWidth);
    int labels = 0, step = 0;
    f.view->GetXLabelCells(labels, step);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(step, c.labelStep);
  }
}

TEST(StarryDraw, PixelsOfTheChart)
{
  CStarryFixture f;
  f.WriteUserBlocks({{"自选股", {"600001@1"}}});
  f.Create(CRect(0, 0, 800, 500));
  f.view->SetBlock(f.ShanghaiBlock(0, 3), TRUE);
  f.SetFinance(f.Sh(0), 2000, 1000);
  f.SetFinance(f.Sh(1), 4000, 2000);
  f.SetFinance(f.Sh(2), 6000, 3000);
  f.Answer(f.Sh(0), 11, 10);  // rising
  f.Answer(f.Sh(1), 9, 10);   // falling, and an own stock
  f.Answer(f.Sh(2), 10, 10);
  f.view->RecalcRange(TRUE);
  ASSERT_EQ(f.view->GetOwnStocks().GetSize(), 1);
  CRect rising, own;
  ASSERT_TRUE(f.view->FindStarRect(f.Sh(0), rising));
  ASSERT_TRUE(f.view->FindStarRect(f.Sh(1), own));
  QImage image = f.Picture();
  EXPECT_EQ(PixelAt(image, rising.CenterPoint()), Rgb(RGB(255, 0, 0)) & 0xFFFFFF);
  EXPECT_EQ(PixelAt(image, own.CenterPoint()), Rgb(RGB(0, 255, 0)) & 0xFFFFFF);
  // Blinking: phase 1 paints own stocks yellow, the next tick their own colour.
  f.view->OnStarryCommand(KStarryCmdBlink);
  ASSERT_TRUE(f.view->IsBlinking());
  EXPECT_EQ(f.view->GetBlinkPhase(), 1);
  image = f.Picture();
  EXPECT_EQ(PixelAt(image, own.CenterPoint()), Rgb(RGB(255, 255, 0)) & 0xFFFFFF);
  f.FireTimer(KTimerIdStarryBlink);
  image = charttest::Snapshot(f.view.get());
  EXPECT_EQ(PixelAt(image, own.CenterPoint()), Rgb(RGB(0, 255, 0)) & 0xFFFFFF);

  // The grid: the axis at the bottom is solid, the line at the top dotted.
  const CRect chart = f.view->GetChartRect();
  const QRgb axis = Rgb(RGB(120, 0, 0)) & 0xFFFFFF, back = 0;
  int solid = 0, dotted = 0, gaps = 0;
  for (int x = chart.left + 20; x < chart.left + 60; ++x) {
    if (PixelAt(image, CPoint(x, chart.bottom)) == axis) ++solid;
    const QRgb top = PixelAt(image, CPoint(x, chart.top));
    if (top == axis) ++dotted;
    if (top == back) ++gaps;
  }
  EXPECT_EQ(solid, 40);
  EXPECT_GT(dotted, 5);
  EXPECT_GT(gaps, 5);

  // The cross-hair: cyan on the chart's right edge (the cursor beyond it), the text colour inside.
  f.view->DrawCursorOverlay(chart.right + 30, chart.CenterPoint().y);
  image = charttest::Snapshot(f.view.get());
  EXPECT_EQ(PixelAt(image, CPoint(chart.right, chart.top + 5)), Rgb(RGB(0, 255, 255)) & 0xFFFFFF);
  EXPECT_EQ(PixelAt(image, CPoint(chart.left + 5, chart.CenterPoint().y)), Rgb(RGB(200, 200, 200)) & 0xFFFFFF);

  // The active mark: the background colour while inactive, colour 11 while active.
  EXPECT_EQ(PixelAt(image, CPoint(3, 2)), back);
  f.view->OnIoViewActive();
  image = f.Picture();
  EXPECT_EQ(PixelAt(image, CPoint(4, 3)), Rgb(RGB(255, 0, 255)) & 0xFFFFFF);
  f.view->OnIoViewDeactive();
  image = f.Picture();
  EXPECT_EQ(PixelAt(image, CPoint(4, 3)), back);
}

TEST(StarryDraw, AMouseMoveRepaintsOnlyTheDecorations)
{
  CStarryFixture f;
  f.Create(CRect(0, 0, 800, 500));
  FillStars(f, 300);
  f.Picture();
  const int paints = f.view->GetFullPaintCount();
  const CRect chart = f.view->GetChartRect();
  f.view->OnMouseMove(0, chart.CenterPoint());
  f.view->OnMouseMove(0, CPoint(chart.CenterPoint().x + 7, chart.CenterPoint().y + 5));
  iotest::DrainPosted();
  EXPECT_EQ(f.view->GetFullPaintCount(), paints);
  // Two lines and two value boxes, now and before: nothing near the size of the chart.
  long area = 0;
  for (const CRect& rc : f.view->GetLastFlushRects()) area += (long)rc.Width() * rc.Height();
  EXPECT_GT(area, 0);
  EXPECT_LT(area, (long)chart.Width() * chart.Height() / 10);
  // What was under the old cross-hair is the chart again.
  const QImage image = charttest::Snapshot(f.view.get());
  CPoint old(chart.CenterPoint().x, chart.top + 3);
  bool starThere = false;
  for (const auto& [merch, rc] : f.view->GetStarMap()) starThere = starThere || rc.PtInRect(old);
  if (!starThere) {
    EXPECT_NE(PixelAt(image, old), Rgb(RGB(200, 200, 200)) & 0xFFFFFF);
  }
}

// Pixels of the cross-hair's vertical line (the text colour) down the chart at x.
int CrossHairPixels(CStarryFixture& f, int x)
{
  const QImage image = charttest::Snapshot(f.view.get());
  const CRect chart = f.view->GetChartRect();
  int n = 0;
  for (int y = chart.top + 1; y < chart.bottom; ++y) n += PixelAt(image, CPoint(x, y)) == (Rgb(RGB(200, 200, 200)) & 0xFFFFFF);
  return n;
}

TEST(StarryDraw, ThePointerOverATabBarTakesTheCrossHairAway)
{
  CStarryFixture f;
  f.Create(CRect(0, 0, 800, 500));
  FillStars(f, 60);
  f.Picture();
  const CRect chart = f.view->GetChartRect();
  const CPoint p(chart.left + chart.Width() / 3, chart.CenterPoint().y);
  QTest::mouseMove(f.view->GetWidget(), QPoint(p.x, p.y));
  EXPECT_GT(CrossHairPixels(f, p.x), chart.Height() / 2);
  // Straight onto the axis tabs (a child window): the view hears no leave of its own, the lines go all the same.
  QWidget* tabs = f.view->GetAxisTabs().GetWidget();
  QTest::mouseMove(tabs, QPoint(5, tabs->height() / 2));
  EXPECT_LT(CrossHairPixels(f, p.x), 3);
  // A full repaint brings no cross-hair back either.
  f.Picture();
  EXPECT_LT(CrossHairPixels(f, p.x), 3);
  QTest::mouseMove(f.view->GetWidget(), QPoint(p.x, p.y));
  EXPECT_GT(CrossHairPixels(f, p.x), chart.Height() / 2);
}

TEST(StarryDraw, TheHorizontalCaptionKeepsToTheLastCellAndTheListTakesThePanel)
{
  // Wide enough for the whole caption, and so narrow that the caption is longer than the last label cell.
  for (const int width : {900, 480}) {
    SCOPED_TRACE(width);
    CStarryFixture f;
    f.Create(CRect(0, 0, width, 400));
    FillStars(f, 60);
    const QImage image = f.Picture();
    const CRect strip = f.view->GetXStripRect();
    int count = 0, step = 0;
    f.view->GetXLabelCells(count, step);
    const int lastCell = strip.left + (count - 1) * step;
    // Smoothed glyphs: the caption's pixels are shades of magenta, the labels' shades of grey.
    auto isCaption = [](QRgb c) { return qRed(c) > 60 && std::abs(qRed(c) - qBlue(c)) < 30 && qGreen(c) * 3 < qRed(c); };
    auto isLabel = [](QRgb c) { return qRed(c) > 60 && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); };
    int captionLeft = strip.right, captionRight = strip.left;
    std::vector<bool> labelIn(count, false);
    for (int y = strip.top; y < strip.bottom; ++y)
      for (int x = strip.left; x < strip.right; ++x) {
        const QRgb c = PixelAt(image, CPoint(x, y));
        if (isCaption(c)) {
          captionLeft = std::min(captionLeft, x);
          captionRight = std::max(captionRight, x);
        }
        if (isLabel(c) && x < lastCell) labelIn[(x - strip.left) / step] = true;
      }
    // Every cell but the last shows its value; the caption stays inside the last cell, right-aligned to the strip.
    for (int i = 0; i + 1 < count; ++i) EXPECT_TRUE(labelIn[i]) << "cell " << i;
    ASSERT_LT(captionLeft, strip.right);
    EXPECT_GE(captionLeft, lastCell);
    EXPECT_GT(captionRight, strip.right - 6);
    // The list grid spans the panel's whole width; the scroll bar keeps its empty rectangle.
    CRect list;
    f.view->GetListGrid().GetWindowRect(&list);
    EXPECT_EQ(list.Width(), KStarryPanelWidth);
  }
}

TEST(StarryDraw, Renders)
{
  CStarryFixture f(600);
  f.WriteUserBlocks({{"自选股", {"600003@1", "600010@1", "600020@1", "600033@1", "600047@1", "600102@1"}}});
  f.Create(CRect(0, 0, 900, 560));
  FillStars(f, 400);
  f.view->OnIoViewActive();
  f.Picture();
  const CRect chart = f.view->GetChartRect();
  f.view->OnMouseMove(0, CPoint(chart.left + chart.Width() / 3, chart.top + chart.Height() / 2));
  charttest::SavePng(Grab(f.view.get()), "starry-stars.png");

  // A selection with its list.
  const CPoint a(chart.left + chart.Width() / 4, chart.top + chart.Height() / 4);
  const CPoint b(chart.left + chart.Width() / 2, chart.top + chart.Height() * 3 / 4);
  f.view->OnLButtonDown(MK_LBUTTON, a);
  f.view->OnMouseMove(MK_LBUTTON, b);
  f.view->OnLButtonUp(0, b);
  ASSERT_EQ(f.view->GetSelectState(), CIoViewStarry::ESSSelected);
  ASSERT_GT(f.view->GetListedMerchs().GetSize(), 3);
  f.view->OnMouseMove(0, CPoint((a.x + b.x) / 2, (a.y + b.y) / 2));
  charttest::SavePng(Grab(f.view.get()), "starry-selection.png");

  // The zoom into it.
  f.view->OnLButtonDown(MK_LBUTTON, CPoint((a.x + b.x) / 2, (a.y + b.y) / 2));
  ASSERT_TRUE(f.view->IsZoomed());
  f.Picture();
  charttest::SavePng(Grab(f.view.get()), "starry-zoomed.png");

  // The logarithmic scale with own stocks blinking (phase 1: yellow).
  f.view->OnStarryCommand(KStarryCmdCancelZoom);
  f.view->OnStarryCommand(KStarryCmdLog);
  f.view->OnStarryCommand(KStarryCmdBlink);
  f.Picture();
  charttest::SavePng(Grab(f.view.get()), "starry-log-blink.png");

  // The block menu of 行业板块 (20 blocks): two columns.
  platform::SetPopupMenuHook([](const CMenu& menu, int, int) {
    std::unique_ptr<QMenu> shown(platform::BuildQMenu(menu, nullptr));
    shown->resize(shown->sizeHint());
    charttest::SavePng(shown->grab().toImage(), "starry-block-menu.png");
    EXPECT_GT(shown->sizeHint().width(), shown->sizeHint().height() / 4);
    return 0u;
  });
  int id = 0;
  T_BlockDesc block;
  EXPECT_FALSE(f.view->ShowBlockMenu(1, CPoint(100, 400), id, block));
}

}  // namespace

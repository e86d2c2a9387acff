// What the grid window paints and when: the full paint's colours, grid lines, frame, merged blocks and
// hidden rows; the flash of a changed cell over timer-2 ticks and the one-by-one / memory-DC switch; the
// redraw queue's threshold; a rendered report-like grid for the eye.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/gui/TestHooks.h"
#include "tests/grid/GridTestSupport.h"

using gridtest::CountNear;
using gridtest::Fixture;
using gridtest::PixelAt;

namespace {

const COLORREF kFixedBack = RGB(200, 210, 255);
const COLORREF kNormalBack = RGB(255, 250, 220);
const COLORREF kFrame = RGB(255, 0, 0);

// A cell that counts how often it is drawn, by its address.
class CountingCell : public CGridCell
{
  DECLARE_DYNCREATE(CountingCell)

public:
  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) override
  {
    ++Draws()[this];
    return CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  }
  static std::map<const CGridCellBase*, int>& Draws()
  {
    static std::map<const CGridCellBase*, int> draws;
    return draws;
  }
};
IMPLEMENT_DYNCREATE(CountingCell, CGridCell)

// 10 x 10 cells of 50 x 20 with one fixed row and column, in a client area wider and taller than them.
class GridPaintTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    f.grid.SetDefaultCellType(RUNTIME_CLASS(CountingCell));
    f.Make(540, 230, 10, 10, 1, 1);
    f.grid.SetFixedBkColor(kFixedBack);
    f.grid.SetTextBkColor(kNormalBack);
    f.grid.SetFrameColor(kFrame);
    CountingCell::Draws().clear();
  }
  int DrawsOf(int row, int col) { return CountingCell::Draws()[f.grid.GetCell(row, col)]; }

  Fixture f;
};

TEST_F(GridPaintTest, TimersTwoAndThreeRunFromCreation)
{
  Fixture fresh;
  fresh.owner.CreateTop(CRect(0, 0, 200, 200));
  fresh.grid.Create(CRect(0, 0, 100, 100), &fresh.owner, 1, WS_CHILD | WS_VISIBLE);
  std::map<UINT_PTR, UINT> timers;
  for (const platform::T_WindowTimer& t : platform::GetWindowTimers(fresh.grid.m_hWnd)) timers[t.id] = t.elapse;
  EXPECT_EQ(timers, (std::map<UINT_PTR, UINT>{{2, 500}, {3, 50}}));
}

// An idle grid wakes nobody: timers 2 and 3 stop at a firing that finds nothing to do, and start again with the
// next flashing cell or queued cell; a grid that still has work keeps them.
TEST_F(GridPaintTest, TimersTwoAndThreeRunOnlyWhileTheyHaveWork)
{
  Fixture fresh;
  fresh.owner.CreateTop(CRect(0, 0, 300, 200));
  fresh.grid.Create(CRect(0, 0, 250, 150), &fresh.owner, 1, WS_CHILD | WS_VISIBLE);
  fresh.grid.SetRowCount(5);
  fresh.grid.SetColumnCount(3);
  guitest::Drain();
  const HWND grid = fresh.grid.m_hWnd;
  const auto runs = [&](UINT_PTR id) {
    for (const platform::T_WindowTimer& t : platform::GetWindowTimers(grid))
      if (t.id == id) return true;
    return false;
  };
  struct Step
  {
    const char* what;
    std::function<void()> act;
    bool flashRuns, queueRuns;
  };
  const Step steps[] = {
      {"created", [] {}, true, true},
      {"both fire with nothing to do",
       [&] {
         platform::FireWindowTimer(grid, CGridCtrl::kFlashTimer);
         platform::FireWindowTimer(grid, CGridCtrl::kRedrawQueueTimer);
       },
       false, false},
      {"a cell queued", [&] { fresh.grid.QueueRedrawCell(1, 1); }, false, true},
      {"the queue drawn: one more firing to see it stays empty",
       [&] { platform::FireWindowTimer(grid, CGridCtrl::kRedrawQueueTimer); }, false, true},
      {"found empty", [&] { platform::FireWindowTimer(grid, CGridCtrl::kRedrawQueueTimer); }, false, false},
      {"a row queued", [&] { fresh.grid.QueueRedrawRow(2); }, false, true},
      {"a changed value flashes", [&] { fresh.grid.GetCell(2, 2)->SetTextChanged(L"12.5", TRUE); }, true, true},
      {"still flashing after a tick", [&] { platform::FireWindowTimer(grid, CGridCtrl::kFlashTimer); }, true, true},
      {"the flash over",
       [&] {
         for (int tick = 0; tick < 8 && runs(CGridCtrl::kFlashTimer); ++tick)
           platform::FireWindowTimer(grid, CGridCtrl::kFlashTimer);
       },
       false, true},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(runs(CGridCtrl::kFlashTimer), step.flashRuns) << step.what;
    EXPECT_EQ(runs(CGridCtrl::kRedrawQueueTimer), step.queueRuns) << step.what;
  }
  EXPECT_EQ(fresh.grid.GetCell(2, 2)->GetFlashCount(), 0);
}

TEST_F(GridPaintTest, BackgroundsGridLinesAndFrame)
{
  const QImage image = f.Render();
  // Header cells in the fixed colour, data cells in the normal one, the rest in the grid background.
  EXPECT_EQ(PixelAt(image, 25, 10), kFixedBack);     // corner
  EXPECT_EQ(PixelAt(image, 125, 10), kFixedBack);    // fixed row
  EXPECT_EQ(PixelAt(image, 25, 50), kFixedBack);     // fixed column
  EXPECT_EQ(PixelAt(image, 125, 50), kNormalBack);   // data
  EXPECT_EQ(PixelAt(image, 520, 50), f.grid.GetGridBkColor());  // right of the last column
  EXPECT_EQ(PixelAt(image, 125, 215), f.grid.GetGridBkColor()); // below the last row
  // Grid lines at x - 1 and y - 1 of each data column and row, in the owner's face colour 14.
  EXPECT_EQ(PixelAt(image, 99, 50), gridtest::kGridLineColour);
  EXPECT_EQ(PixelAt(image, 149, 50), gridtest::kGridLineColour);
  EXPECT_EQ(PixelAt(image, 125, 39), gridtest::kGridLineColour);
  EXPECT_EQ(f.grid.GetGridLineColor(), gridtest::kGridLineColour);
  // Headers get no grid lines from the grid: their own edges.
  EXPECT_NE(PixelAt(image, 125, 19), gridtest::kGridLineColour);
  // The frame along the client area.
  EXPECT_EQ(PixelAt(image, 0, 100), kFrame);
  EXPECT_EQ(PixelAt(image, 539, 100), kFrame);
  EXPECT_EQ(PixelAt(image, 300, 0), kFrame);
  EXPECT_EQ(PixelAt(image, 300, 229), kFrame);
}

TEST_F(GridPaintTest, NoFrameColourDrawsNoFrame)
{
  f.grid.SetFrameColor(GRID_NO_FRAME_COLOUR);
  f.grid.Invalidate();
  const QImage image = f.Render();
  EXPECT_NE(PixelAt(image, 300, 229), kFrame);
  EXPECT_EQ(PixelAt(image, 300, 229), f.grid.GetGridBkColor());
}

TEST_F(GridPaintTest, MergedBlockIsDrawnOnceOverItsRectangle)
{
  ASSERT_TRUE(f.grid.MergeCells(2, 2, 3, 4));
  f.grid.SetMergedItemBkColour(2, 2, RGB(0, 128, 0));
  guitest::Drain();
  CountingCell::Draws().clear();
  const QImage image = f.Grab();
  EXPECT_EQ(DrawsOf(2, 2), 1);
  EXPECT_EQ(DrawsOf(3, 4), 0);
  EXPECT_EQ(DrawsOf(2, 5), 1);
  CRect block;
  ASSERT_TRUE(f.grid.GetCellRect(2, 2, &block));
  EXPECT_EQ(block, CRect(100, 40, 249, 79));
  EXPECT_EQ(PixelAt(image, 240, 70), RGB(0, 128, 0));  // inside the last covered cell
  // A covered cell asks for its owner's whole block.
  CountingCell::Draws().clear();
  f.grid.RedrawCell(3, 4);
  EXPECT_EQ(DrawsOf(3, 4), 0);
}

TEST_F(GridPaintTest, RowsOfHeightZeroAreNeverPainted)
{
  f.grid.SetRowHeight(4, 0);
  f.grid.SetColumnWidth(6, 0);
  guitest::Drain();
  CountingCell::Draws().clear();
  f.Grab();
  for (int col = 0; col < 10; ++col) EXPECT_EQ(DrawsOf(4, col), 0) << col;
  for (int row = 0; row < 10; ++row) EXPECT_EQ(DrawsOf(row, 6), 0) << row;
  EXPECT_EQ(DrawsOf(5, 1), 1);
}

TEST_F(GridPaintTest, EmptyGridPaintsBackgroundAndFrame)
{
  f.grid.DeleteAllItems();
  f.grid.Invalidate();
  const QImage image = f.Render();
  EXPECT_EQ(PixelAt(image, 100, 100), f.grid.GetGridBkColor());
  EXPECT_EQ(PixelAt(image, 0, 100), kFrame);
}

// The text colour of a changed value over the ticks of timer 2: normal, the update colour for four
// ticks, normal again.
TEST_F(GridPaintTest, ChangedValueFlashesInTheUpdateColourForFourTicks)
{
  const COLORREF normal = RGB(0, 0, 255), update = RGB(255, 0, 0);
  LOGFONT lf = GetMessageLogFont();
  lf.lfHeight = -18;
  lf.lfWeight = FW_BOLD;
  CGridCellBase* cell = f.grid.GetCell(2, 2);
  cell->SetFont(&lf);
  cell->SetTextClr(normal);
  cell->SetUpdateClr(update);
  f.grid.SetColumnWidth(2, 120);
  f.grid.SetRowHeight(2, 30);
  cell->SetTextChanged(L"88888", TRUE);
  f.grid.Invalidate();
  CRect rc;
  ASSERT_TRUE(f.grid.GetCellRect(2, 2, &rc));

  const bool expectUpdate[] = {false, true, true, true, true, false, false};
  for (int tick = 0; tick < 7; ++tick) {
    const QImage image = f.Render();
    const bool red = CountNear(image, rc, update) > 0;
    const bool blue = CountNear(image, rc, normal) > 0;
    EXPECT_EQ(red, expectUpdate[tick]) << "tick " << tick;
    EXPECT_EQ(blue, !expectUpdate[tick]) << "tick " << tick;
    f.Tick(CGridCtrl::kFlashTimer);
  }
  EXPECT_EQ(cell->GetFlashCount(), 0);
  EXPECT_TRUE(cell->GetState() & GVIS_CHANGED);  // the bit stays
  EXPECT_EQ(f.grid.GetFlashingCellCount(), 0u);
}

TEST_F(GridPaintTest, ChangedValueWithTheSameTextDoesNotFlash)
{
  CGridCellBase* cell = f.grid.GetCell(2, 2);
  cell->SetText(L"1.00");
  cell->SetTextChanged(L"1.00", TRUE);
  EXPECT_EQ(cell->GetFlashCount(), 0);
  EXPECT_FALSE(cell->GetState() & GVIS_CHANGED);
  cell->SetTextChanged(L"1.00", FALSE);
  EXPECT_EQ(cell->GetFlashCount(), 5);
}

// A flashing cell without an update colour of its own keeps its normal text colour.
TEST_F(GridPaintTest, FlashWithoutUpdateColourKeepsTheTextColour)
{
  const COLORREF normal = RGB(0, 0, 255);
  LOGFONT lf = GetMessageLogFont();
  lf.lfHeight = -18;
  lf.lfWeight = FW_BOLD;
  CGridCellBase* cell = f.grid.GetCell(2, 2);
  cell->SetFont(&lf);
  cell->SetTextClr(normal);
  f.grid.SetColumnWidth(2, 120);
  f.grid.SetRowHeight(2, 30);
  cell->SetTextChanged(L"88888", TRUE);
  f.Tick(CGridCtrl::kFlashTimer);
  f.grid.Invalidate();
  CRect rc;
  ASSERT_TRUE(f.grid.GetCellRect(2, 2, &rc));
  const QImage image = f.Render();
  EXPECT_GT(CountNear(image, rc, normal), 0);
  EXPECT_EQ(CountNear(image, rc, RGB(0, 0, 0), 10), 0);
}

// Up to 40 visible flashing cells are repainted one by one; from 41 through one memory DC.
TEST_F(GridPaintTest, FlashRepaintsOneByOneUpToFortyCells)
{
  for (int count : {40, 41}) {
    for (int i = 0; i < count; ++i) f.grid.GetCell(1 + i / 9, 1 + i % 9)->SetTextChanged(L"x", FALSE);
    f.grid.ResetRedrawStats();
    f.Tick(CGridCtrl::kFlashTimer);
    EXPECT_EQ(f.grid.GetRedrawStats().nCellRedraws, count) << count;
    EXPECT_EQ(f.grid.GetRedrawStats().nPartDCPasses, count > 40 ? 1 : 0) << count;
    for (int tick = 0; tick < 5; ++tick) f.Tick(CGridCtrl::kFlashTimer);
    EXPECT_EQ(f.grid.GetFlashingCellCount(), 0u);
  }
}

TEST_F(GridPaintTest, FlashStopsItsTimerWhileDisabled)
{
  f.grid.SetChangedCellTimer(0);
  f.grid.SetTimer(CGridCtrl::kFlashTimer, CGridCtrl::kFlashInterval);
  f.grid.SendMessage(WM_TIMER, CGridCtrl::kFlashTimer, 0);
  EXPECT_TRUE(platform::GetWindowTimers(f.grid.m_hWnd).empty());
  f.grid.SetChangedCellTimer(1);  // setting it again restarts timer 2
  ASSERT_EQ(platform::GetWindowTimers(f.grid.m_hWnd).size(), 1u);
  EXPECT_EQ(platform::GetWindowTimers(f.grid.m_hWnd)[0].id, CGridCtrl::kFlashTimer);
}

// A 10 x 10 grid repaints up to 59 queued cells one by one; 60 (three fifths) invalidate the window.
TEST_F(GridPaintTest, RedrawQueueThreshold)
{
  for (int count : {59, 60}) {
    for (int i = 0; i < count; ++i) f.grid.QueueRedrawCell(i / 10, i % 10);
    f.grid.QueueRedrawCell(0, 0);  // queued twice, repainted once
    EXPECT_EQ(f.grid.GetPendingRedrawCount(), (size_t)count);
    f.grid.ResetRedrawStats();
    f.Tick(CGridCtrl::kRedrawQueueTimer);
    EXPECT_EQ(f.grid.GetPendingRedrawCount(), 0u);
    EXPECT_EQ(f.grid.GetRedrawStats().nCellRedraws, count < 60 ? count : 0) << count;
    EXPECT_EQ(f.grid.GetRedrawStats().nWindowInvalidates, count < 60 ? 0 : 1) << count;
  }
}

// A hidden grid (its page or pane not shown) draws none of its queued cells: the tick marks the window for the
// paint it gets when it shows again, which draws the cells' present contents.
TEST_F(GridPaintTest, AHiddenGridLeavesItsQueuedCellsToThePaintWhenItShows)
{
  CRect cell;
  ASSERT_TRUE(f.grid.GetCellRect(2, 2, &cell));
  auto pixels = [&](const QImage& image) { return image.copy(cell.left, cell.top, cell.Width(), cell.Height()); };
  f.grid.SetItemText(2, 2, L"before");
  const QImage before = pixels(f.Render());
  f.grid.ShowWindow(SW_HIDE);
  f.grid.SetItemText(2, 2, L"after");
  f.grid.QueueRedrawCell(2, 2);
  f.grid.QueueRedrawCell(3, 3);
  f.grid.ResetRedrawStats();
  f.Tick(CGridCtrl::kRedrawQueueTimer);
  EXPECT_EQ(f.grid.GetPendingRedrawCount(), 0u);
  EXPECT_EQ(f.grid.GetRedrawStats().nCellRedraws, 0);
  EXPECT_EQ(f.grid.GetRedrawStats().nWindowInvalidates, 1);
  // Shown again, the cell shows its new text.
  f.grid.ShowWindow(SW_SHOW);
  EXPECT_NE(pixels(f.Render()), before);
  f.grid.SetItemText(2, 2, L"before");
  f.grid.QueueRedrawCell(2, 2);
  f.Tick(CGridCtrl::kRedrawQueueTimer);
  EXPECT_EQ(pixels(f.Render()), before);
}

TEST_F(GridPaintTest, FullPaintEmptiesTheQueue)
{
  f.grid.QueueRedrawRow(3);
  EXPECT_EQ(f.grid.GetPendingRedrawCount(), 10u);
  f.grid.Invalidate();
  f.Render();
  EXPECT_EQ(f.grid.GetPendingRedrawCount(), 0u);
}

TEST_F(GridPaintTest, SortColumnHeaderShowsTheTriangle)
{
  f.grid.SetSortColumn(3);
  f.grid.SetSortAscending(TRUE);
  const QImage image = f.Render();
  CRect header;
  ASSERT_TRUE(f.grid.GetCellRect(0, 3, &header));
  EXPECT_GT(CountNear(image, header, ::GetSysColor(COLOR_3DSHADOW), 0), 3);
  CRect other;
  ASSERT_TRUE(f.grid.GetCellRect(0, 5, &other));
  other.DeflateRect(2, 2);
  EXPECT_EQ(CountNear(image, other, ::GetSysColor(COLOR_3DSHADOW), 0), 0);
}

// A report-like grid of 30 x 12 with headers, a merged header and a few flashing cells, left in the
// build folder for the eye.
TEST(GridRender, ReportLikeGrid)
{
  Fixture f;
  f.Make(760, 420, 30, 12, 2, 1, 60, 20);
  f.grid.SetColumnWidth(0, 40);
  f.grid.SetFixedBkColor(RGB(236, 233, 216));
  f.grid.SetTextBkColor(RGB(255, 255, 255));
  const wchar_t* names[] = {L"代码", L"名称", L"最新", L"涨跌", L"幅度", L"总量", L"现量", L"开盘", L"最高", L"最低", L"昨收"};
  ASSERT_TRUE(f.grid.MergeCells(0, 1, 0, 4));
  f.grid.SetItemText(0, 1, L"行情");
  f.grid.SetItemFormat(0, 1, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ASSERT_TRUE(f.grid.MergeCells(0, 5, 0, 11));
  f.grid.SetItemText(0, 5, L"成交");
  f.grid.SetItemFormat(0, 5, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  for (int col = 1; col < 12; ++col) f.grid.SetItemText(1, col, names[col - 1]);
  for (int row = 2; row < 30; ++row) {
    CString text;
    text.Format(L"%d", row - 1);
    f.grid.SetItemText(row, 0, text);
    text.Format(L"%05d", 700 + row);
    f.grid.SetItemText(row, 1, text);
    f.grid.SetItemText(row, 2, row % 2 ? L"腾讯控股" : L"汇丰控股");
    for (int col = 3; col < 12; ++col) {
      text.Format(L"%.2f", 10.0 + row * 0.37 + col);
      f.grid.SetItemText(row, col, text);
      f.grid.SetItemFormat(row, col, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
  }
  for (int row : {4, 7, 9})
    for (int col : {3, 4}) {
      CGridCellBase* cell = f.grid.GetCell(row, col);
      cell->SetUpdateClr(RGB(220, 0, 0));
      cell->SetTextChanged(L"99.99", TRUE);
    }
  f.grid.SetSortColumn(3);
  f.grid.SetFocusCell(5, 2);
  f.Tick(CGridCtrl::kFlashTimer);  // the changed values now show in the update colour
  f.grid.Invalidate();
  const QImage image = f.Render();
  ASSERT_TRUE(image.save(controlstest::RenderPath("grid_report_30x12.png")));
  CRect flashing;
  ASSERT_TRUE(f.grid.GetCellRect(4, 3, &flashing));
  EXPECT_GT(CountNear(image, flashing, RGB(220, 0, 0)), 0);
}

}  // namespace

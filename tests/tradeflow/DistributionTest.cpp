// The price/volume distribution: its levels from the ticks, the grid's layout and the level each cell shows, the
// display of a cell in both ratio modes, and its picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include <cwchar>

#include "controls/grid/GridCellNormalSys.h"
#include "ioview/tradeflow/IoViewFenJiaBiao.h"
#include "model/MmiCommQuote.h"
#include "tests/common/TestImages.h"
#include "tests/tradeflow/TradeFlowTestSupport.h"

namespace {

using flowtest::At;
using flowtest::MakeTick;

struct CLevelFixture : flowtest::CViewFixture<CIoViewFenJiaBiao>
{
  void Create(const CRect& rc = CRect(0, 0, 300, 400)) { CViewFixture::Create(rc); }
  // The display answer of a cell.
  T_GridItem Cell(int row, int col)
  {
    T_GridItem item;
    item.row = row;
    item.col = col;
    item.nFormat = 2086;
    view.OnGridGetDispInfo(item);
    return item;
  }
  int DrawMode() { return dynamic_cast<CGridCellNormalSys*>(view.GetGrid().GetSharedCell())->GetDrawMode(); }

};

TEST(Distribution, LevelsFromTheHighestPriceDown)
{
  CLevelFixture l;
  l.Create();
  l.Show(l.f.stock, {MakeTick({At(9, 30), 10.00f, 300, 2}), MakeTick({At(9, 31), 10.01f, 200, 1}),
                     MakeTick({At(9, 32), 10.00f, 100, 1})});
  const auto& levels = l.view.GetLevels();
  ASSERT_EQ(levels.GetSize(), 2);
  EXPECT_FLOAT_EQ(levels[0].m_fPrice, 10.01f);
  EXPECT_FLOAT_EQ(levels[1].m_fPrice, 10.00f);
  EXPECT_FLOAT_EQ(levels[1].m_fVolume, 400);
  EXPECT_FLOAT_EQ(levels[1].m_fBuyVolume, 300);
  EXPECT_FLOAT_EQ(levels[1].m_fSellVolume, 100);
  EXPECT_FLOAT_EQ(l.view.GetMaxVolume(), 400);
  EXPECT_FLOAT_EQ(l.view.GetTotalVolume(), 600);
  // Between two levels a new one goes between them; below all of them, at the end; direction 0 counts in the
  // volume only; a special trade does not count (not in this market), then the colour keys against 10.00.
  l.f.AddTicks(l.f.stock, {MakeTick({At(9, 33), 10.005f, 50, 0}), MakeTick({At(9, 34), 9.99f, 10, 2}),
                           MakeTick({At(9, 35), 10.02f, 5, 1})});
  l.view.OnVDataMerchTimeSalesUpdate(l.f.stock);
  ASSERT_EQ(levels.GetSize(), 5);
  const float prices[] = {10.02f, 10.01f, 10.005f, 10.00f, 9.99f};
  const int keys[] = {8, 8, 8, 9, 10};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(levels[i].m_fPrice, prices[i]) << i;
    EXPECT_EQ(levels[i].m_iColorKey, keys[i]) << i;
  }
  EXPECT_FLOAT_EQ(levels[2].m_fVolume, 50);
  EXPECT_FLOAT_EQ(levels[2].m_fBuyVolume + levels[2].m_fSellVolume, 0);
  EXPECT_FLOAT_EQ(l.view.GetTotalVolume(), 665);
  // An update whose slice equals the held ticks leaves the levels alone.
  l.view.OnVDataMerchTimeSalesUpdate(l.f.stock);
  EXPECT_EQ(levels.GetSize(), 5);
  EXPECT_FLOAT_EQ(l.view.GetTotalVolume(), 665);
}

TEST(Distribution, SpecialTradesAreLeftOutAndTheReferenceIsWaitedFor)
{
  CLevelFixture l;
  l.Create();
  l.Show(l.f.special, {MakeTick({At(9, 30), 10.00f, 300, 2, 5}), MakeTick({At(9, 31), 10.50f, 200, 1, 3}),
                       MakeTick({At(9, 32), 10.00f, 100, 1, 6})});
  ASSERT_EQ(l.view.GetLevels().GetSize(), 1);
  EXPECT_FLOAT_EQ(l.view.GetTotalVolume(), 400);
  // Without a reference price no level is built; the price quote that brings it rebuilds them.
  CLevelFixture w;
  w.Create();
  w.f.SetReference(w.f.stock, 0, 0);
  w.Show(w.f.stock, {MakeTick({At(9, 30), 10.00f, 300, 2})});
  EXPECT_EQ(w.view.GetLevels().GetSize(), 0);
  w.f.SetReference(w.f.stock, 9.5f, 0);
  w.view.OnVDataRealtimePriceUpdate(w.f.stock);
  ASSERT_EQ(w.view.GetLevels().GetSize(), 1);
  EXPECT_EQ(w.view.GetLevels()[0].m_iColorKey, 8);
}

TEST(Distribution, TheRequestIsTheWholeDay)
{
  CLevelFixture l;
  l.Create();
  l.Show(l.f.stock, {});
  l.f.ClearSent();
  l.view.RequestViewData();
  const auto sent = l.f.Sent(ECTReqMerchTimeSales);
  ASSERT_EQ(sent.size(), 1u);
  auto* req = static_cast<CMmiReqMerchTimeSales*>(sent[0].req.get());
  EXPECT_EQ(req->m_eReqType, ERTTimeRange);
  EXPECT_EQ(req->m_TimeStart, At(8, 0));
  EXPECT_EQ(req->m_TimeEnd, At(7, 59, 59, 1));
}

// n levels 20.00, 19.99, ... of one tick each.
std::vector<CTick> Levels(int n)
{
  std::vector<CTick> ticks;
  for (int i = 0; i < n; ++i) ticks.push_back(MakeTick({At(9, 30, i), 20.0f - 0.01f * (float)i, 10.0f + (float)i, 2}));
  return ticks;
}

TEST(Distribution, GridRowsFollowGroupsAndVisibleRows)
{
  CLevelFixture l;
  l.Create(CRect(0, 0, 300, 400));
  l.Show(l.f.stock, Levels(10));
  int group = 0;
  ASSERT_TRUE(l.view.GetGroupWidth(group));
  ASSERT_GT(group, 0);
  const int rowHeight = l.view.GetGrid().GetRowHeight(1);
  ASSERT_GT(rowHeight, 0);
  // Three groups and 20 visible data rows: the grid's client height holds 21 rows under the title strip.
  const int titleHeight = std::abs((int)l.view.GetIoViewFont(0)->lfHeight) + 6;
  l.view.MoveWindow(CRect(0, 0, 3 * group + group / 2, titleHeight + 21 * rowHeight + rowHeight / 2));
  struct Case
  {
    int levels, rows;
  };
  for (const Case c : {Case{130, 44}, Case{40, 20}, Case{60, 20}, Case{61, 21}}) {
    l.Show(l.f.hk, {});
    l.Show(l.f.stock, Levels(c.levels));
    EXPECT_EQ(l.view.GetGrid().GetColumnCount(), 12) << c.levels;
    EXPECT_EQ(l.view.GetGrid().GetRowCount() - 1, c.rows) << c.levels;
  }
  EXPECT_FALSE(l.view.GetTitleRect().IsRectEmpty());
  // Two groups in a grid too low for one data row: still 50 data rows.
  l.view.MoveWindow(CRect(0, 0, 2 * group + group / 2, titleHeight + rowHeight));
  l.Show(l.f.hk, {});
  l.Show(l.f.stock, Levels(30));
  EXPECT_EQ(l.view.GetGrid().GetColumnCount(), 8);
  EXPECT_EQ(l.view.GetGrid().GetRowCount() - 1, 50);
  // One group: a row per level, no title strip, the merchandise name heading the first column.
  l.view.MoveWindow(CRect(0, 0, group + group / 2, 400));
  EXPECT_EQ(l.view.GetGrid().GetColumnCount(), 4);
  EXPECT_EQ(l.view.GetGrid().GetRowCount() - 1, 30);
  EXPECT_TRUE(l.view.GetTitleRect().IsRectEmpty());
  EXPECT_EQ(l.Cell(0, 0).strText, CString(L"浦发银行"));
}

TEST(Distribution, CellsShowTheirLevelInBothRatioModes)
{
  CLevelFixture l;
  l.Create(CRect(0, 0, 300, 400));
  int group = 0;
  l.Show(l.f.stock, {MakeTick({At(9, 30), 10.00f, 300, 2}), MakeTick({At(9, 31), 10.01f, 200, 1}),
                     MakeTick({At(9, 32), 10.00f, 100, 1})});
  ASSERT_TRUE(l.view.GetGroupWidth(group));
  l.view.MoveWindow(CRect(0, 0, 2 * group + group / 2, 400));
  ASSERT_EQ(l.view.GetGrid().GetColumnCount(), 8);
  // The first page: group 0 shows levels 0 and 1 from its top row, group 1 nothing.
  EXPECT_EQ(l.Cell(0, 0).strText, CString(L"价格"));
  EXPECT_EQ(l.Cell(0, 1).strText, CString(L"成交量"));
  EXPECT_EQ(l.Cell(1, 0).strText, CString(L"10.01"));
  EXPECT_EQ(l.Cell(1, 0).crFgClr, flowtest::kRise);
  const T_GridItem price = l.Cell(2, 0);
  EXPECT_EQ(price.strText, CString(L"10.00"));
  EXPECT_EQ(price.crFgClr, flowtest::kKeep);
  EXPECT_EQ(l.Cell(2, 1).strText, CString(L"400"));
  EXPECT_EQ(l.Cell(2, 1).crFgClr, RGB(191, 191, 0));
  EXPECT_TRUE(l.Cell(1, 4).strText.IsEmpty());
  // The ratio bar: the level's share of the largest level; the buy/sell bar: the buy share.
  T_GridItem ratio = l.Cell(1, 2);
  EXPECT_NEAR(std::wcstod(ratio.strText.GetString(), nullptr), 0.5, 1e-6);
  EXPECT_EQ(ratio.nFormat, 36u);
  EXPECT_EQ(ratio.crFgClr, flowtest::kBuyVolume);
  EXPECT_EQ(l.DrawMode(), CGridCellNormalSys::DRAW_BAR);
  T_GridItem buySell = l.Cell(2, 3);
  EXPECT_NEAR(std::wcstod(buySell.strText.GetString(), nullptr), 0.75, 1e-6);
  EXPECT_EQ(l.DrawMode(), CGridCellNormalSys::DRAW_TWO_COLOUR_BAR);
  EXPECT_EQ(l.Cell(1, 3).strText, CString(L"0.000000"));
  // A click on an empty price cell changes nothing; on a level it switches the ratio display.
  l.view.OnGridClick(5, 4);
  EXPECT_FALSE(l.view.IsRatioDisplay());
  l.view.OnGridClick(2, 1);
  EXPECT_TRUE(l.view.IsRatioDisplay());
  ratio = l.Cell(1, 2);
  EXPECT_EQ(ratio.nFormat, 38u);
  EXPECT_EQ(l.DrawMode(), CGridCellNormalSys::DRAW_PERCENT);
  buySell = l.Cell(2, 3);
  EXPECT_NEAR(std::wcstod(buySell.strText.GetString(), nullptr), 0.75, 1e-6);
  EXPECT_EQ(l.DrawMode(), CGridCellNormalSys::DRAW_RATIO);
  EXPECT_EQ(l.Cell(0, 2).nFormat, 38u);
  // An index shows amounts (an automatched trade: the index is of a Hong Kong market).
  l.Show(l.f.hsi, {MakeTick({At(9, 30), 20000.0f, 3, 2, 5})});
  EXPECT_EQ(l.Cell(0, 1).strText, CString(L"成交额"));

  EXPECT_EQ(l.Cell(1, 1).strText, CString(L"60000"));
}

TEST(Distribution, ALaterPageMovesEveryGroupOnByTheGroupCount)
{
  CLevelFixture l;
  l.Create(CRect(0, 0, 300, 400));
  int group = 0;
  l.Show(l.f.stock, Levels(10));
  ASSERT_TRUE(l.view.GetGroupWidth(group));
  const int rowHeight = l.view.GetGrid().GetRowHeight(1);
  const int titleHeight = std::abs((int)l.view.GetIoViewFont(0)->lfHeight) + 6;
  l.view.MoveWindow(CRect(0, 0, 3 * group + group / 2, titleHeight + 11 * rowHeight + rowHeight / 2));
  l.Show(l.f.hk, {});
  l.Show(l.f.stock, Levels(100));
  ASSERT_EQ(l.view.GetGrid().GetRowCount() - 1, 34);
  const CCellRange visible = l.view.GetGrid().GetVisibleCellRange();
  const int shown = visible.GetMaxRow() - visible.GetMinRow() + 1;
  ASSERT_GE(shown, 10);
  // The first page: group k from level k × shown.
  EXPECT_EQ(l.view.LevelOfCell(1, 0), 0);
  EXPECT_EQ(l.view.LevelOfCell(1, 4), shown);
  EXPECT_EQ(l.view.LevelOfCell(3, 8), 2 * shown + 2);
  // One row down: every group moves on by three levels.
  l.view.GetGrid().ScrollCellToTopLeft(2, 0);
  EXPECT_EQ(l.view.LevelOfCell(2, 0), 3);
  EXPECT_EQ(l.view.LevelOfCell(2, 4), 3 + shown);
}

TEST(Distribution, PictureWithTwoGroupsAndBars)
{
  CLevelFixture l;
  l.Create(CRect(0, 0, 300, 400));
  int group = 0;
  std::vector<CTick> ticks;
  for (int i = 0; i < 30; ++i) {
    ticks.push_back(MakeTick({At(9, 30, i), 10.0f + 0.01f * (float)(i % 12 - 6), 100.0f + 10 * (float)(i % 5), 2}));
    ticks.push_back(MakeTick({At(9, 31, i), 10.0f + 0.01f * (float)(i % 12 - 6), 100.0f, 1}));
  }
  l.Show(l.f.stock, ticks);
  ASSERT_TRUE(l.view.GetGroupWidth(group));
  l.view.MoveWindow(CRect(0, 0, 2 * group + group / 2, 300));
  ASSERT_EQ(l.view.GetGrid().GetColumnCount(), 8);
  l.view.Invalidate();
  iotest::DrainPosted();
  const QImage image = l.view.GetWidget()->grab().toImage();
  image.save(TestImagePath("distribution.png"));
  // The buy/sell bar of a level: buy over its share of the cell from the left, sell over the rest.
  CRect cell;
  ASSERT_TRUE(l.view.GetGrid().GetCellRect(1, 3, &cell));
  CRect grid;
  l.view.GetGrid().GetWindowRect(&grid);
  l.view.ScreenToClient(&grid);
  cell.OffsetRect(grid.left, grid.top);
  const int at = l.view.LevelOfCell(1, 3);
  ASSERT_GE(at, 0);
  const auto& level = l.view.GetLevels()[at];
  const double share = level.m_fBuyVolume / level.m_fVolume;
  const int y = cell.top + cell.Height() / 2;
  int buy = 0, sell = 0;
  for (int x = cell.left; x < cell.right; ++x) {
    const QColor c = image.pixelColor(x, y);
    if (c == QColor(255, 64, 64)) ++buy;
    if (c == QColor(64, 200, 64)) ++sell;
  }
  ASSERT_GT(buy + sell, 10);
  EXPECT_NEAR((double)buy / (buy + sell), share, 0.08);
  EXPECT_FALSE(l.view.GetTitleRect().IsRectEmpty());
}

TEST(Distribution, ATitleTranslationWithOtherConversionsIsNotUsed)
{
  struct Case
  {
    const wchar_t* translated;
    const wchar_t* title;
  };
  const Case cases[] = {
      {L"    [%s] %s  量价图", L"    [600000] 浦发银行  量价图"},
      {L"[%s] %s Price/Volume", L"[600000] 浦发银行 Price/Volume"},
      {L"[%d] %s", L"    [600000] 浦发银行  量价图"},
      {L"[%s] %s %s", L"    [600000] 浦发银行  量价图"},
      {L"[%s] %n", L"    [600000] 浦发银行  量价图"},
      {L"no conversions", L"    [600000] 浦发银行  量价图"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CIoViewFenJiaBiao::MakeTitleText(c.translated, L"600000", L"浦发银行"), CString(c.title)) << c.translated;
}

}  // namespace

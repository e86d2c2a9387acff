// The time-and-sales list: its rows in both layouts, the two tables' geometry, paging with its requests, the
// keys and the wheel through the platform's event pipeline inside a page's container, the menu, the element and
// the pictures.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include "controls/grid/GridCellSymbol.h"
#include "ioview/IoViewManager.h"
#include "ioview/TavrinView.h"
#include "ioview/tradeflow/IoViewTimeSale.h"
#include "model/MmiCommQuote.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Menu.h"
#include "tests/common/TestImages.h"
#include "tests/tradeflow/TradeFlowTestSupport.h"

namespace {

using flowtest::At;
using flowtest::MakeTick;

struct CSaleFixture : flowtest::CViewFixture<CIoViewTimeSale>
{
  void Create(const CRect& rc = CRect(0, 0, 260, 400)) { CViewFixture::Create(rc); }
  CString Text(int row, int col) { return Grid().GetItemText(row, col); }
  CGridCtrlNormalSys& Grid() { return view.IsMultiColumn() ? view.GetMultiGrid() : view.GetSingleGrid(); }
  // The time text of tick i of a DayTicks row as the list writes it (hours and minutes).
  static CString TimeOf(const CTick& t)
  {
    return CString::Formatted(L"%02d%02d", t.m_TimeCurrent.m_Time.GetHour(), t.m_TimeCurrent.m_Time.GetMinute());
  }

};

TEST(TimeSaleView, RowsOfTheStockLayout)
{
  CSaleFixture s;
  s.Create();
  s.Show(s.f.hk, {MakeTick({At(9, 30), 10.02f, 300, 1, 5}), MakeTick({At(9, 31), 9.98f, 200, 2, 5}),
                  MakeTick({At(9, 32), 10.00f, 100, 0, 5}), MakeTick({At(9, 33), 10.10f, 12345678, 0, 3})});
  ASSERT_EQ(s.view.GetLayout(), 0);
  ASSERT_EQ(s.Grid().GetRowCount(), 5);
  EXPECT_EQ(s.Text(0, 0), CString(L"腾讯控股"));
  struct Row
  {
    const wchar_t* time;
    const wchar_t* price;
    const wchar_t* volume;
    COLORREF volumeColour;
  };
  const Row rows[] = {{L"0930 B", L"+10.020", L"300", flowtest::kFall},
                      {L"0931 A", L"-9.980", L"200", flowtest::kRise},
                      {L"0932", L" 10.000", L"100", flowtest::kKeep},
                      {L"0933 T", L"+10.100", L"12.35M", flowtest::kKeep}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.Text(i + 1, 0), CString(rows[i].time)) << i;
    EXPECT_EQ(s.Text(i + 1, 1), CString(rows[i].price)) << i;
    EXPECT_EQ(s.Text(i + 1, 2), CString(rows[i].volume)) << i;
    EXPECT_EQ(s.Grid().GetCell(i + 1, 2)->GetTextClr(), rows[i].volumeColour) << i;
    // The price cell colours itself by its sign and hides it.
    auto* price = dynamic_cast<CGridCellSymbol*>(s.Grid().GetCell(i + 1, 1));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->GetSignFlags(), 0u);
  }
}

TEST(TimeSaleView, WithoutAReferencePricesShowNoSignUntilItArrives)
{
  CSaleFixture s;
  s.Create();
  s.f.SetReference(s.f.stock, 0, 0);
  s.Show(s.f.stock, {MakeTick({At(9, 30), 10.02f, 300, 1}), MakeTick({At(9, 31), 9.98f, 200, 2})});
  EXPECT_EQ(s.Text(1, 1), CString(L" 10.02"));
  EXPECT_EQ(s.Text(2, 1), CString(L" 9.98"));
  // The price quote brings the previous close: the full redisplay colours the prices against it.
  s.f.SetReference(s.f.stock, 10.0f, 0);
  s.view.OnVDataRealtimePriceUpdate(s.f.stock);
  EXPECT_EQ(s.Text(1, 1), CString(L"+10.02"));
  EXPECT_EQ(s.Text(2, 1), CString(L"-9.98"));
}

TEST(TimeSaleView, FuturesRowsCarryTheChangeOfOpenInterestAndTheNature)
{
  CSaleFixture s;
  s.Create();
  s.Show(s.f.futures, {MakeTick({At(9, 30, 0), 3000, 10, 2, 0, 1010}), MakeTick({At(9, 30, 30), 3001, 10, 1, 0, 1014}),
                       MakeTick({At(9, 31, 0), 3002, 10, 0, 0, 1010})});
  ASSERT_EQ(s.view.GetLayout(), 1);
  ASSERT_EQ(s.Grid().GetColumnCount(), 5);
  EXPECT_EQ(s.Text(0, 3), CString(L"仓差"));
  EXPECT_EQ(s.Text(0, 4), CString(L"性质"));
  // The first trade opens 10 against the previous day's 1000.
  EXPECT_EQ(s.Text(1, 0), CString(L"0930 A"));
  EXPECT_EQ(s.Text(1, 3), CString(L"10"));
  EXPECT_EQ(s.Text(1, 4), CString(L"双开"));
  EXPECT_EQ(s.Grid().GetCell(1, 0)->GetFormat(), 2084u);
  // A trade in the same minute as the one before has its time right-aligned.
  EXPECT_EQ(s.Text(2, 0), CString(L"0930 B"));
  EXPECT_EQ(s.Grid().GetCell(2, 0)->GetFormat(), 2086u);
  EXPECT_EQ(s.Text(2, 3), CString(L"4"));
  EXPECT_EQ(s.Text(2, 4), CString(L"空开"));
  EXPECT_EQ(s.Grid().GetCell(2, 4)->GetTextClr(), flowtest::kFall);
  EXPECT_EQ(s.Text(3, 0), CString(L"0931 T"));
  EXPECT_EQ(s.Grid().GetCell(3, 0)->GetFormat(), 2084u);
  EXPECT_EQ(s.Text(3, 3), CString(L"-4"));
  EXPECT_EQ(s.Text(3, 4), CString(L"-"));
  EXPECT_EQ(s.Grid().GetCell(3, 3)->GetTextClr(), flowtest::kVolume);
}

TEST(TimeSaleView, TheSingleTableShowsTheLast100AndTrimsPast200)
{
  CSaleFixture s;
  s.Create();
  auto ticks = flowtest::CFlowHub::DayTicks(250);
  s.Show(s.f.stock, ticks);
  ASSERT_EQ(s.Grid().GetRowCount(), 101);
  EXPECT_EQ(s.Text(1, 0).Left(4), CSaleFixture::TimeOf(ticks[150]));
  EXPECT_EQ(s.Text(100, 0).Left(4), CSaleFixture::TimeOf(ticks[249]));
  // Appends go below; past 200 rows the oldest are dropped down to 100 before the next ones are added.
  auto more = flowtest::CFlowHub::DayTicks(350);
  s.f.SetTicks(s.f.stock, more);
  s.view.OnVDataMerchTimeSalesUpdate(s.f.stock);
  ASSERT_EQ(s.Grid().GetRowCount(), 201);
  EXPECT_EQ(s.view.GetHeldTicks().GetSize(), 350);
  more = flowtest::CFlowHub::DayTicks(351);
  s.f.SetTicks(s.f.stock, more);
  s.view.OnVDataMerchTimeSalesUpdate(s.f.stock);
  ASSERT_EQ(s.Grid().GetRowCount(), 101);
  EXPECT_EQ(s.Text(100, 0).Left(4), CSaleFixture::TimeOf(more[350]));
  EXPECT_EQ(s.Text(99, 0).Left(4), CSaleFixture::TimeOf(more[349]));
  // An update whose slice equals the held ticks changes nothing.
  s.view.OnVDataMerchTimeSalesUpdate(s.f.stock);
  EXPECT_EQ(s.Grid().GetRowCount(), 101);
}

TEST(TimeSaleView, GroupsFollowTheWidthAndTheHsiSample)
{
  CSaleFixture s;
  s.Create(CRect(0, 0, 200, 400));
  s.Show(s.f.stock, flowtest::CFlowHub::DayTicks(20));
  const int group = s.view.GetGroupWidth();
  ASSERT_GT(group, 0);
  int width = 0;
  ASSERT_TRUE(s.view.GetColumnGroupWidth(width));
  EXPECT_EQ(width, group);
  const int margins = 3 + 4;
  struct Case
  {
    double groups;
    int shown;
  };
  for (const Case c : {Case{2.5, 2}, Case{1.9, 1}, Case{3.2, 3}}) {
    s.view.MoveWindow(CRect(0, 0, (int)(c.groups * group) + margins, 400));
    EXPECT_EQ(s.view.GetGroupCount(), c.shown) << c.groups;
    EXPECT_EQ(s.view.IsMultiColumn(), c.shown > 1) << c.groups;
  }
  // The index's code: its group follows "88888.888" when that is wider than the sample text.
  s.view.OnVDataMerchChanged(2005, L"HSI", s.f.hsi);
  EXPECT_GE(s.view.GetGroupWidth(), group);
  CSaleFixture wide;
  wide.Create(CRect(0, 0, 200, 400));
  wide.Show(wide.f.hsi, {});
  EXPECT_EQ(wide.view.GetGroupWidth(), s.view.GetGroupWidth());
}

struct CPageFixture : CSaleFixture
{
  // Three groups of 20 rows: a page of 60 ticks.
  void MakePages(int ticks)
  {
    Create(CRect(0, 0, 260, 400));
    Show(f.stock, flowtest::CFlowHub::DayTicks(ticks));
    view.SetMultiColumnMode(true);
    view.SetGeometryForTest(3, 21, 60);
    view.RefreshAll();
    f.ClearSent();
  }
  // The (row, group) of a tick on the shown page, from its time text; (-1, -1) when it is not shown.
  std::pair<int, int> Where(int i)
  {
    const CString time = TimeOf(view.GetHeldTicks()[i]);
    const CString mark = view.GetHeldTicks()[i].m_iTradeKind == 1 ? L" B" : L" A";
    for (int g = 0; g < 3; ++g)
      for (int row = 1; row <= 20; ++row)
        if (view.GetMultiGrid().GetItemText(row, 3 * g) == time + mark &&
            view.GetMultiGrid().GetItemText(row, 3 * g + 2) == CString::Formatted(L"%d", 100 + i))
          return {row, g};
    return {-1, -1};
  }
  std::vector<hubtest::SentRequest> TickRequests() const { return f.Sent(ECTReqMerchTimeSales); }
};

TEST(TimeSaleView, APartPageRunsDownFromTheTop)
{
  CPageFixture p;
  p.MakePages(45);
  EXPECT_EQ(p.view.GetPageFirst(), 0);
  EXPECT_EQ(p.view.GetPageLast(), 44);
  EXPECT_TRUE(p.view.IsFollowLatest());
  EXPECT_EQ(p.Where(0), std::make_pair(1, 0));
  EXPECT_EQ(p.Where(19), std::make_pair(20, 0));
  EXPECT_EQ(p.Where(20), std::make_pair(1, 1));
  EXPECT_EQ(p.Where(44), std::make_pair(5, 2));
  EXPECT_TRUE(p.view.GetMultiGrid().GetItemText(6, 6).IsEmpty());
}

TEST(TimeSaleView, PagingFollowsTheNewestAndLoadsEarlierTicks)
{
  CPageFixture p;
  p.MakePages(130);
  EXPECT_EQ(p.view.GetPageFirst(), 70);
  EXPECT_EQ(p.view.GetPageLast(), 129);
  EXPECT_EQ(p.Where(129), std::make_pair(20, 2));
  EXPECT_EQ(p.Where(70), std::make_pair(1, 0));
  // The solid line between the groups and under the last row.
  EXPECT_TRUE(dynamic_cast<CGridCellSys*>(p.view.GetMultiGrid().GetCell(5, 2))->GetBorderFlags() & GCB_RIGHT);
  EXPECT_FALSE(dynamic_cast<CGridCellSys*>(p.view.GetMultiGrid().GetCell(5, 8))->GetBorderFlags() & GCB_RIGHT);
  EXPECT_TRUE(dynamic_cast<CGridCellSys*>(p.view.GetMultiGrid().GetCell(20, 4))->GetBorderFlags() & GCB_BOTTOM);

  p.view.PageTimeSales(-1);
  EXPECT_EQ(p.view.GetPageFirst(), 10);
  EXPECT_EQ(p.view.GetPageLast(), 69);
  EXPECT_FALSE(p.view.IsFollowLatest());
  EXPECT_TRUE(p.TickRequests().empty());
  // Past tick 0: the page starts at 0 and the held ticks plus a page are asked for, backwards from the day's end.
  p.view.PageTimeSales(-1);
  EXPECT_EQ(p.view.GetPageFirst(), 0);
  EXPECT_EQ(p.view.GetPageLast(), 59);
  auto sent = p.TickRequests();
  ASSERT_EQ(sent.size(), 1u);
  auto* req = static_cast<CMmiReqMerchTimeSales*>(sent[0].req.get());
  EXPECT_EQ(req->m_eReqType, ERTCountBefore);
  EXPECT_EQ(req->m_iCount, 130 + 60);
  EXPECT_EQ(req->m_TimeStart, At(7, 59, 59, 1));

  // Home: the whole day by range, from its first tick, not following new ticks.
  p.f.ClearSent();
  p.view.PageTimeSales(CIoViewTimeSale::KPageFirst);
  sent = p.TickRequests();
  ASSERT_EQ(sent.size(), 1u);
  req = static_cast<CMmiReqMerchTimeSales*>(sent[0].req.get());
  EXPECT_EQ(req->m_eReqType, ERTTimeRange);
  EXPECT_EQ(req->m_TimeStart, At(8, 0));
  EXPECT_EQ(req->m_TimeEnd, At(7, 59, 59, 1));
  EXPECT_EQ(p.view.GetPageFirst(), 0);
  EXPECT_FALSE(p.view.IsFollowLatest());
  p.f.SetTicks(p.f.stock, flowtest::CFlowHub::DayTicks(131));
  p.view.OnVDataMerchTimeSalesUpdate(p.f.stock);
  EXPECT_EQ(p.view.GetPageFirst(), 0);
  EXPECT_EQ(p.Where(0), std::make_pair(1, 0));
  // End: the newest page, following again; with enough ticks held nothing is asked for.
  p.f.ClearSent();
  p.view.PageTimeSales(CIoViewTimeSale::KPageLast);
  EXPECT_TRUE(p.TickRequests().empty());
  EXPECT_TRUE(p.view.IsFollowLatest());
  EXPECT_EQ(p.view.GetPageLast(), 130);
  p.f.SetTicks(p.f.stock, flowtest::CFlowHub::DayTicks(132));
  p.view.OnVDataMerchTimeSalesUpdate(p.f.stock);
  EXPECT_EQ(p.view.GetPageLast(), 131);
  EXPECT_EQ(p.Where(131), std::make_pair(20, 2));
}

TEST(TimeSaleView, RequestsOfTheDay)
{
  CSaleFixture s;
  s.Create();
  s.Show(s.f.stock, {});
  s.f.ClearSent();
  s.view.RequestViewData();
  ASSERT_EQ(s.f.Sent(ECTReqMerchKLine).size(), 1u);
  auto* kline = static_cast<CMmiReqMerchKLine*>(s.f.Sent(ECTReqMerchKLine)[0].req.get());
  EXPECT_EQ(kline->m_eKLineTypeBase, EKTBDay);
  EXPECT_EQ(kline->m_iCount, 2);
  EXPECT_EQ(kline->m_TimeStart, flowtest::kFlowDate);
  ASSERT_EQ(s.f.Sent(ECTReqMerchTimeSales).size(), 1u);
  auto* ticks = static_cast<CMmiReqMerchTimeSales*>(s.f.Sent(ECTReqMerchTimeSales)[0].req.get());
  EXPECT_EQ(ticks->m_eReqType, ERTCountBefore);
  EXPECT_EQ(ticks->m_iCount, 100);
  EXPECT_EQ(ticks->m_TimeStart, At(7, 59, 59, 1));
  EXPECT_EQ(s.f.Sent(ECTReqRealtimeTick).size(), 1u);
  // The same merchandise again issues nothing.
  s.f.ClearSent();
  s.view.OnVDataMerchChanged(0, L"600000", s.f.stock);
  EXPECT_TRUE(s.f.manager.requests.empty());
  // A new day: the old day's ticks go before the requests.
  s.Show(s.f.stock, flowtest::CFlowHub::DayTicks(5));
  ASSERT_EQ(s.view.GetHeldTicks().GetSize(), 5);
  s.f.hub.SetServerTimeForTest(At(8, 0, 5, 1));
  s.f.hk->m_pMarket->m_aRecentTradingDays.Add(CGmtTime(flowtest::kFlowDate.GetTime() + 86400));
  s.f.stock->m_pMarket->m_aRecentTradingDays.Add(CGmtTime(flowtest::kFlowDate.GetTime() + 86400));
  s.view.RequestViewData();
  EXPECT_EQ(s.view.GetHeldTicks().GetSize(), 0);
  EXPECT_EQ(s.Grid().GetRowCount(), 1);
}

// The number of pixels of a colour in a rectangle of a picture.
int CountColour(const QImage& image, const CRect& rc, const QColor& colour)
{
  int n = 0;
  for (int y = std::max(0, (int)rc.top); y < std::min(image.height(), (int)rc.bottom); ++y)
    for (int x = std::max(0, (int)rc.left); x < std::min(image.width(), (int)rc.right); ++x)
      if (flowtest::NearColour(image.pixelColor(x, y), RGB(colour.red(), colour.green(), colour.blue()))) ++n;
  return n;
}

TEST(TimeSaleView, Pictures)
{
  CSaleFixture s;
  s.Create(CRect(0, 0, 260, 300));
  s.Show(s.f.stock, flowtest::CFlowHub::DayTicks(40));
  iotest::DrainPosted();
  QImage single = s.view.GetWidget()->grab().toImage();
  single.save(TestImagePath("timesale-single.png"));
  // A "+" price (tick 39: 10.01) in the rise colour, inside the grid's price column.
  CRect cell;
  const int last = s.Grid().GetRowCount() - 1;
  ASSERT_EQ(s.Text(last, 1), CString(L"+10.01"));
  ASSERT_TRUE(s.Grid().GetCellRect(last, 1, &cell));
  cell.OffsetRect(3, 0);
  EXPECT_GT(CountColour(single, cell, QColor(255, 0, 0)), 5);

  s.view.MoveWindow(CRect(0, 0, 700, 300));
  iotest::DrainPosted();
  ASSERT_TRUE(s.view.IsMultiColumn());
  QImage multi = s.view.GetWidget()->grab().toImage();
  multi.save(TestImagePath("timesale-multi.png"));
  // The solid line on the right of group 0: a column of grid-line pixels at the border of column 2.
  CRect edge;
  ASSERT_TRUE(s.view.GetMultiGrid().GetCellRect(3, 2, &edge));
  edge.OffsetRect(3, 0);
  // A vertical line: the same non-background colour at the top and the middle of the row, next to the border.
  int lineX = -1;
  for (int x = edge.right - 2; x <= edge.right + 1 && lineX < 0; ++x)
    if (multi.pixelColor(x, edge.top + edge.Height() / 2) != QColor(0, 0, 0) &&
        multi.pixelColor(x, edge.top + 1) == multi.pixelColor(x, edge.top + edge.Height() / 2))
      lineX = x;
  EXPECT_GE(lineX, 0);
}

}  // namespace

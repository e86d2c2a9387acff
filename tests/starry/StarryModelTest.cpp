// The scatter chart's model: axis values, the star test, the block's kinds, and the scales (conversions both
// ways, divisors and captions, the hit test's order, the radius).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "tests/starry/StarryTestSupport.h"

namespace {

using starrytest::CStarryFixture;

// A merchandise's kept price and finance figures as a case sets them.
struct T_AxisCase
{
  const char* name;
  int column;
  std::function<void(CRealtimePrice&, CFinanceData&)> fill;
  double expected;
};

TEST(StarryModel, AxisValuesOfTheColumns)
{
  const std::vector<T_AxisCase> cases = {
      {"latest", 6, [](CRealtimePrice& p, CFinanceData&) { p.m_fPriceNew = 12.5f; }, 12.5},
      {"rise", 15, [](CRealtimePrice& p, CFinanceData&) { p.m_fPriceNew = 11; p.m_fPricePrevClose = 10; }, 10.0},
      {"rise without a previous close", 15, [](CRealtimePrice& p, CFinanceData&) { p.m_fPriceNew = 11; }, 0},
      {"rise without a latest price", 15, [](CRealtimePrice& p, CFinanceData&) { p.m_fPricePrevClose = 10; }, 0},
      {"amplitude", 16,
       [](CRealtimePrice& p, CFinanceData&) {
         p.m_fPriceHigh = 12;
         p.m_fPriceLow = 10;
         p.m_fPricePrevClose = 10;
       },
       20.0},
      {"amplitude without a low", 16, [](CRealtimePrice& p, CFinanceData&) { p.m_fPriceHigh = 12; p.m_fPricePrevClose = 10; }, 0},
      {"bid ratio of truncated sums", 24,
       [](CRealtimePrice& p, CFinanceData&) {
         p.m_astBuyPrices[0].m_fVolume = 100.7f;
         p.m_astBuyPrices[1].m_fVolume = 200.6f;
       },
       100.0},
      {"bid ratio of both sides", 24,
       [](CRealtimePrice& p, CFinanceData&) {
         p.m_astBuyPrices[0].m_fVolume = 300;
         p.m_astSellPrices[4].m_fVolume = 100;
         p.m_astSellPrices[5].m_fVolume = 1000;  // the sixth level is not counted
       },
       50.0},
      {"bid ratio of an empty book", 24, [](CRealtimePrice&, CFinanceData&) {}, 0},
      {"inner over outer", 90, [](CRealtimePrice& p, CFinanceData&) { p.m_fBuyVolumn = 30; p.m_fSellVolumn = 60; }, 0.5},
      {"inner without outer", 90, [](CRealtimePrice& p, CFinanceData&) { p.m_fBuyVolumn = 30; }, 0},
      {"total shares", 77, [](CRealtimePrice&, CFinanceData& f) { f.m_afFigures[EFFAllCapital] = 5000; }, 5000},
      {"net assets per share", 85, [](CRealtimePrice&, CFinanceData& f) { f.m_afFigures[EFFPerPureAsset] = 3.5f; }, 3.5},
      {"circulating value", 88,
       [](CRealtimePrice& p, CFinanceData& f) {
         f.m_afFigures[EFFCircAsset] = 1000;
         p.m_fPriceNew = 2;
       },
       2000},
      {"total value", 89,
       [](CRealtimePrice& p, CFinanceData& f) {
         f.m_afFigures[EFFAllCapital] = 3000;
         p.m_fPriceNew = 2;
       },
       6000},
      {"a column the chart does not know", 33, [](CRealtimePrice& p, CFinanceData&) { p.m_fPriceNew = 9; }, 0},
  };
  CStarryFixture f;
  f.Create();
  CMerch* m = f.Sh(0);
  for (const T_AxisCase& c : cases) {
    SCOPED_TRACE(c.name);
    CRealtimePrice price;
    CFinanceData finance;
    c.fill(price, finance);
    m->m_pFinanceData = std::make_unique<CFinanceData>(finance);
    m->m_pRealtimePrice = std::make_unique<CRealtimePrice>(price);
    f.view->OnVDataRealtimePriceUpdate(m);
    EXPECT_NEAR(f.view->GetAxisValue(m, c.column), c.expected, 1e-4);
  }
  // Without finance figures the finance columns are 0.
  m->m_pFinanceData.reset();
  EXPECT_EQ(f.view->GetAxisValue(m, 78), 0);
}

TEST(StarryModel, AStarNeedsAPriceAnswerAndFiniteValues)
{
  CStarryFixture f;
  f.Create();
  CMerch* m = f.Sh(0);
  double x = 0, y = 0;
  // A price in the model but no answer heard: no star.
  m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  m->m_pRealtimePrice->m_fPriceNew = 10;
  EXPECT_FALSE(f.view->GetStarXY(m, &x, &y));
  f.SetFinance(m, 100, 50);
  f.Answer(m, 10, 9);
  ASSERT_TRUE(f.view->GetStarXY(m, &x, &y));
  EXPECT_EQ(x, 50);  // 流通股本 against
  EXPECT_EQ(y, 10);  // 最新
  m->m_pFinanceData->m_afFigures[EFFCircAsset] = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(f.view->GetStarXY(m, &x, &y));
  m->m_pFinanceData->m_afFigures[EFFCircAsset] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(f.view->GetStarXY(m, nullptr, nullptr));
  EXPECT_FALSE(f.view->GetStarXY(nullptr, &x, &y));
}

TEST(StarryModel, NoStarBeforeTheFirstDataMessage)
{
  CStarryFixture f;
  f.Create(CRect(0, 0, 800, 500), false);
  CMerch* m = f.Sh(0);
  f.Answer(m, 10, 9);
  EXPECT_FALSE(f.view->IsReady());
  EXPECT_FALSE(f.view->GetStarXY(m, nullptr, nullptr));
  // The copy was kept all the same: once ready, the star is there.
  iotest::DrainPosted();
  EXPECT_TRUE(f.view->IsReady());
  EXPECT_TRUE(f.view->GetStarXY(m, nullptr, nullptr));
}

TEST(StarryModel, ABlockKeepsOnlyStocksIndicesAndHongKongStocks)
{
  CStarryFixture f;
  f.Create();
  f.view->SetBlock(f.Block(300), TRUE);
  const CArray<CMerch*>& list = f.view->GetMerchList();
  ASSERT_EQ(list.GetSize(), 4);  // three Shanghai stocks and the index; the fund and the future went
  EXPECT_EQ(list[0], f.Sh(0));
  EXPECT_EQ(list[3], f.Merch(starrytest::KIndex, L"000001"));
  EXPECT_EQ(f.view->GetInfoGrid().GetItemText(2, 1), L"4");
  // The first member is the view's merchandise; loading the block again does not announce it again.
  EXPECT_EQ(f.view->GetMerch(), f.Sh(0));
  f.FireTimer(KTimerIdStarryAttend);
  f.view->SetBlock(f.Block(300), TRUE);
  EXPECT_EQ(f.view->GetMerch(), f.Sh(0));
  EXPECT_FALSE(f.HasTimer(KTimerIdStarryAttend));
}

// ---- scales ----

struct T_ScaleCase
{
  const char* name;
  int mode;
  double xMin, xMax, value;
  int offset;  // expected pixel offset from the strip's left edge, -1 outside
};

TEST(StarryScales, ValuesToPixelsAndBack)
{
  CStarryFixture f;
  f.Create(CRect(0, 0, 532, 400));  // chart 300 wide: 532 - 160 panel - 62 strip - 10
  const CRect strip = f.view->GetXStripRect();
  ASSERT_EQ(strip.Width(), 300);
  const std::vector<T_ScaleCase> cases = {
      {"normal middle", 0, 0, 100, 50, 150},
      {"normal left edge", 0, 0, 100, 0, 0},
      {"normal right edge", 0, 0, 100, 100, 300},
      {"normal outside", 0, 0, 100, 101, -1},
      {"zero span", 0, 5, 5, 5, 0},
      {"log zero a third over -9..99", 1, -9, 99, 0, 100},
      {"log -9 at the left", 1, -9, 99, -9, 0},
      {"log 99 at the right", 1, -9, 99, 99, 300},
      {"log 9 at two thirds", 1, -9, 99, 9, 200},
  };
  for (const T_ScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    f.view->SetCoordinate(c.mode, FALSE);
    f.view->SetRange(c.xMin, c.xMax, 0, 10, FALSE);
    CPoint pt;
    const bool inside = f.view->ValueToPoint(c.value, 5, pt);
    EXPECT_EQ(inside, c.offset >= 0);
    EXPECT_EQ(pt.x, c.offset >= 0 ? strip.left + c.offset : -1);
    if (c.offset < 0 || c.xMax == c.xMin) continue;
    double back = 0;
    ASSERT_TRUE(f.view->PointToValue(strip.left + c.offset, f.view->GetYStripRect().bottom, &back, nullptr));
    EXPECT_NEAR(back, c.value, 1e-4);
  }
  // The log scale's transform: 0 -> 0, -9 -> -1, 99 -> 2, in single precision.
  f.view->SetCoordinate(1, FALSE);
  f.view->SetRange(-9, 99, -9, 99, FALSE);
  CPoint pt;
  ASSERT_TRUE(f.view->ValueToPoint(0, 0, pt));
  EXPECT_EQ(pt.x - strip.left, 100);
  EXPECT_NEAR(f.view->GetYStripRect().bottom - pt.y, f.view->GetYStripRect().Height() / 3.0, 1.0);
}

TEST(StarryScales, PointsOutsideTheStrips)
{
  CStarryFixture f;
  f.Create();
  f.view->SetRange(0, 100, 0, 50, FALSE);
  const CRect xs = f.view->GetXStripRect(), ys = f.view->GetYStripRect();
  double x = -1, y = -1;
  // Just right of the chart: no x value; the y part still succeeds.
  EXPECT_FALSE(f.view->PointToValue(xs.right + 1, ys.bottom, &x, nullptr));
  EXPECT_EQ(x, 0);
  // Above the chart: the whole conversion fails.
  EXPECT_FALSE(f.view->PointToValue(xs.left, ys.top - 1, &x, &y));
  EXPECT_TRUE(f.view->PointToValue(xs.right, ys.top, &x, &y));
  EXPECT_NEAR(x, 100, 1e-9);
  EXPECT_NEAR(y, 50, 1e-9);
}

TEST(StarryScales, DivisorsAndCaptions)
{
  struct T_Case
  {
    double max;
    double unit;
    const wchar_t* caption;
  };
  const std::vector<T_Case> cases = {
      {9999.99, 1, L""},
      {3000000, 1e4, L"[X 万]"},
      {5e8, 1e8, L"[X 亿]"},
      {2.5e12, 1e12, L"[X 万亿]"},
      {1e16, 1e16, L"[X10000000000000000]"},
  };
  CStarryFixture f;
  f.Create();
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.max);
    f.view->SetRange(0, c.max, 0, c.max, FALSE);
    EXPECT_EQ(f.view->GetXUnit(), c.unit);
    EXPECT_EQ(f.view->GetYUnit(), c.unit);
    EXPECT_EQ(CIoViewStarry::GetUnitCaption(c.unit), c.caption);
  }
}

TEST(StarryScales, RangesStarsHitsAndTheRadius)
{
  CStarryFixture f;
  f.Create();
  // Without prices both ranges are 0..0.
  f.view->SetBlock(f.ShanghaiBlock(0, 4), TRUE);
  EXPECT_EQ(f.view->GetXMin(), 0);
  EXPECT_EQ(f.view->GetXMax(), 0);
  EXPECT_EQ(f.view->GetYMax(), 0);
  // Same x for all: the span is 0 and every star sits at the chart's left edge.
  for (int i = 0; i < 4; ++i) {
    f.SetFinance(f.Sh(i), 100, 40);
    f.Answer(f.Sh(i), 10.0f + i, 10);
  }
  f.view->RecalcRange(FALSE);
  EXPECT_EQ(f.view->GetXMin(), 40);
  EXPECT_EQ(f.view->GetXMax(), 40);
  ASSERT_EQ(f.view->GetStarMap().size(), 4u);
  for (const auto& [merch, rc] : f.view->GetStarMap()) EXPECT_EQ(rc.CenterPoint().x, f.view->GetXStripRect().left);
  // Two stars at one place: the hit test gives the first in the map's order.
  f.Answer(f.Sh(1), 12.5f, 10);
  f.Answer(f.Sh(2), 12.5f, 10);
  f.view->RecalcRange(FALSE);
  CRect a, b;
  ASSERT_TRUE(f.view->FindStarRect(f.Sh(1), a));
  ASSERT_TRUE(f.view->FindStarRect(f.Sh(2), b));
  EXPECT_EQ(a, b);
  CMerch* first = std::min(f.Sh(1), f.Sh(2));
  EXPECT_EQ(f.view->HitTest(a.CenterPoint()), first);
  // Right and bottom edges are outside a star.
  EXPECT_EQ(f.view->HitTest(CPoint(a.right, a.CenterPoint().y)), nullptr);
  EXPECT_EQ(f.view->HitTest(CPoint(a.left, a.top)), first);
  // The radius stays within 2..5.
  EXPECT_EQ(f.view->GetStarRadius(), 5);
  f.view->ChangeStarSize(TRUE);
  EXPECT_EQ(f.view->GetStarRadius(), 5);
  for (int i = 0; i < 5; ++i) f.view->ChangeStarSize(FALSE);
  EXPECT_EQ(f.view->GetStarRadius(), 2);
  ASSERT_TRUE(f.view->FindStarRect(f.Sh(1), a));
  EXPECT_EQ(a.Width(), 4);
}

TEST(StarryScales, TheHitGridFindsWhatAWalkOfTheMapFinds)
{
  CStarryFixture f(2000, 0);
  f.Create(CRect(0, 0, 900, 600));
  f.view->SetBlock(f.ShanghaiBlock(0, 2000), TRUE);
  for (int i = 0; i < 2000; ++i) {
    f.SetFinance(f.Sh(i), 1000, (float)((i * 37) % 500));
    f.Answer(f.Sh(i), 5.0f + (float)((i * 53) % 400) / 40.0f, 10);
  }
  f.view->RecalcRange(FALSE);
  const auto& stars = f.view->GetStarMap();
  ASSERT_GT(stars.size(), 1500u);
  const CRect chart = f.view->GetChartRect();
  int hits = 0;
  for (int y = chart.top - 6; y <= chart.bottom + 6; y += 3)
    for (int x = chart.left - 6; x <= chart.right + 6; x += 3) {
      CMerch* walked = nullptr;
      for (const auto& [merch, rc] : stars)
        if (rc.PtInRect(CPoint(x, y))) {
          walked = merch;
          break;
        }
      ASSERT_EQ(f.view->HitTest(CPoint(x, y)), walked) << x << "," << y;
      if (walked) ++hits;
    }
  EXPECT_GT(hits, 100);
}

}  // namespace

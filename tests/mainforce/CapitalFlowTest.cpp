// The capital-flow panel against a hub over a recording manager: its records, requests, answers and pushes,
// the day switch, the layout and the pixels of the pie, bars and columns.
#include "ioview/tradeflow/IoViewCapitalFlow.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QImage>

#include "model/MmiCommPlugIn.h"
#include "platform/core/CodePage.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/TestImages.h"
#include "tests/mainforce/MainForceTestSupport.h"

namespace {

using mftest::CFlowHub;

// An extended-tick record whose class figures are base + the field's index (buy and sell of each class
// distinct), totals and per-trade figures set.
T_TickEx MakeTick(int market, const wchar_t* code, float base)
{
  T_TickEx t;
  t.m_iMarketId = market;
  t.m_StrCode = code;
  for (int i = 0; i < T_TickEx::kValueCount; ++i) t.SetValue(i, base + (float)i);
  t.m_aValues[T_TickEx::kTradeCount] = 77;
  return t;
}

// Class figures given directly: buy and sell volumes and amounts of the four classes.
T_TickEx MakeFlow(int market, const wchar_t* code, const float buyVolume[4], const float sellVolume[4],
                  const float buyAmount[4], const float sellAmount[4])
{
  T_TickEx t;
  t.m_iMarketId = market;
  t.m_StrCode = code;
  const int volumes[4] = {T_TickEx::kSuperBuyVolume, T_TickEx::kLargeBuyVolume, T_TickEx::kMediumBuyVolume,
                          T_TickEx::kSmallBuyVolume};
  const int amounts[4] = {T_TickEx::kSuperBuyAmount, T_TickEx::kLargeBuyAmount, T_TickEx::kMediumBuyAmount,
                          T_TickEx::kSmallBuyAmount};
  for (int c = 0; c < 4; ++c)
  {
    t.SetValue(volumes[c], buyVolume[c]);
    t.SetValue(volumes[c] + 1, sellVolume[c]);
    t.SetValue(amounts[c], buyAmount[c]);
    t.SetValue(amounts[c] + 1, sellAmount[c]);
  }
  return t;
}

void Answer(CIoViewCapitalFlow& view, int subType, const std::vector<T_TickEx>& ticks)
{
  if (subType == EPTRespHistoryTickEx)
  {
    CMmiRespHistoryTickEx answer;
    for (const T_TickEx& t : ticks) answer.m_aTickEx.Add(t);
    view.OnVDataPluginPushUpdate(&answer);
    return;
  }
  CMmiRespTickEx answer;
  answer.m_ePlugInType = subType;
  for (const T_TickEx& t : ticks) answer.m_aTickEx.Add(t);
  view.OnVDataPluginPushUpdate(&answer);
}

class CapitalFlowTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    view.SetViewData(&hub.hub);
    stock = hub.Merch(1, L"600000");
  }
  void TearDown() override
  {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  void Create(const CRect& rect = CRect(0, 0, 320, 640))
  {
    ASSERT_TRUE(iotest::CreateIn(host, view, rect));
    mftest::SetFlowTestFace(view);
    iotest::DrainPosted();
  }
  QImage Render(const char* name)
  {
    CRect client;
    view.GetClientRect(&client);
    QImage image(client.Width(), client.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    view.DrawPanel(&dc);
    dc.DeleteDC();
    image.save(TestImagePath(name));
    return image;
  }
  // The panel of 600000 at 320 × 700; the centre of its pie (a square of 150 at the comparison's bottom).
  CPoint ShowPanel()
  {
    Create(CRect(0, 0, 320, 700));
    view.OnVDataMerchChanged(1, L"600000", stock);
    view.RecalcLayout();
    const CRect cmp = view.GetCompareRect();
    return CPoint((cmp.left + cmp.right) / 2, (cmp.bottom - 150 + cmp.bottom) / 2);
  }
  static COLORREF At(const QImage& image, int x, int y)
  {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
  }

  CFlowHub hub;
  CWnd host;
  CIoViewCapitalFlow view;
  CMerch* stock = nullptr;
};

TEST_F(CapitalFlowTest, TickExDefaultsCopiesAndConvertsByClassAndSide)
{
  const T_TickEx empty;
  EXPECT_EQ(empty.m_iMarketId, (int)0x80000000);
  EXPECT_TRUE(empty.m_StrCode.IsEmpty());
  for (int i = 0; i < T_TickEx::kValueCount; ++i) EXPECT_EQ(empty.m_aValues[i], 0u) << i;

  const T_TickEx tick = MakeTick(1, L"600000", 100.0f);
  T_TickEx copy(tick);
  T_TickEx assigned;
  assigned = tick;
  for (const T_TickEx* t : {&copy, &assigned})
  {
    EXPECT_EQ(t->m_iMarketId, 1);
    EXPECT_EQ(t->m_StrCode, CString(L"600000"));
    for (int i = 0; i < T_TickEx::kValueCount; ++i) EXPECT_EQ(t->m_aValues[i], tick.m_aValues[i]) << i;
  }
  EXPECT_EQ(copy.GetTradeCount(), 77);

  // Field i of the record holds 100 + i: the class figures land by class and side, the medium-and-small
  // volumes (8, 9), turnover rates, trade count and buy ratio are not carried.
  const T_CapitalFlowDataPseudo d = T_CapitalFlowDataPseudo::FromTickEx(tick);
  const struct
  {
    float got, want;
  } fields[] = {
      {d.m_fBuyVolume[0], 100}, {d.m_fSellVolume[0], 101}, {d.m_fBuyVolume[1], 102}, {d.m_fSellVolume[1], 103},
      {d.m_fBuyVolume[2], 104}, {d.m_fSellVolume[2], 105}, {d.m_fBuyVolume[3], 106}, {d.m_fSellVolume[3], 107},
      {d.m_fBuyAmount[0], 110}, {d.m_fSellAmount[0], 111}, {d.m_fBuyAmount[1], 112}, {d.m_fSellAmount[1], 113},
      {d.m_fBuyAmount[2], 114}, {d.m_fSellAmount[2], 115}, {d.m_fBuyAmount[3], 116}, {d.m_fSellAmount[3], 117},
      {d.m_fTotalBuyAmount, 118}, {d.m_fTotalSellAmount, 119}, {d.m_fAmountPerTrade, 120},
      {d.m_fSharesPerTrade, 121},
  };
  for (size_t i = 0; i < std::size(fields); ++i) EXPECT_FLOAT_EQ(fields[i].got, fields[i].want) << i;

  // Equality and sums look at the sixteen class figures only.
  T_CapitalFlowDataPseudo other = d;
  other.m_fTotalBuyAmount = 0;
  other.m_fSharesPerTrade = 9;
  EXPECT_TRUE(other == d);
  other.m_fSellAmount[3] += 1;
  EXPECT_FALSE(other == d);
  T_CapitalFlowDataPseudo sum = d;
  sum.Add(d);
  EXPECT_FLOAT_EQ(sum.m_fBuyVolume[0], 200);
  EXPECT_FLOAT_EQ(sum.m_fSellAmount[3], 234);
  EXPECT_FLOAT_EQ(sum.m_fTotalBuyAmount, 118);
  sum.Clear();
  EXPECT_FLOAT_EQ(sum.m_fBuyVolume[0], 0);
}

TEST_F(CapitalFlowTest, AnswersAreMatchedByMerchandiseAndEqualFiguresDoNotRepaint)
{
  Create();
  // Without a merchandise every answer is ignored.
  Answer(view, EPTRespTickEx, {MakeTick(1, L"600000", 1)});
  EXPECT_FLOAT_EQ(view.GetShownData().m_fBuyVolume[0], 0);

  view.OnVDataMerchChanged(1, L"600000", stock);
  // Other merchandise first (and one the model does not know): the first record of the view's merchandise.
  Answer(view, EPTRespTickEx,
         {MakeTick(1, L"600001", 1000), MakeTick(1, L"699999", 2000), MakeTick(1, L"600000", 10), MakeTick(1, L"600000", 50)});
  EXPECT_FLOAT_EQ(view.GetShownData().m_fBuyVolume[0], 10);
  const int changes = view.GetShownChanges();
  // A push with the same class figures (other totals) changes nothing and repaints nothing.
  T_TickEx same = MakeTick(1, L"600000", 10);
  same.SetValue(T_TickEx::kTotalBuyAmount, 1);
  Answer(view, EPTPushTickEx, {same});
  EXPECT_EQ(view.GetShownChanges(), changes);
  // Only other merchandise: nothing.
  Answer(view, EPTPushTickEx, {MakeTick(1, L"600001", 5)});
  EXPECT_FLOAT_EQ(view.GetShownData().m_fBuyVolume[0], 10);
  // A push of new figures replaces the day's record.
  Answer(view, EPTPushTickEx, {MakeTick(1, L"600000", 20)});
  EXPECT_FLOAT_EQ(view.GetShownData().m_fBuyVolume[0], 20);
  EXPECT_EQ(view.GetShownChanges(), changes + 1);
  // Another plug-in answer type is ignored.
  CMmiRespMerchIndex index;
  view.OnVDataPluginPushUpdate(&index);
  EXPECT_FLOAT_EQ(view.GetShownData().m_fBuyVolume[0], 20);

  // A past-days answer whose last record is another merchandise's (asked for by another view) is ignored.
  view.SetDayMode(CIoViewCapitalFlow::EDayModeFive);
  Answer(view, EPTRespHistoryTickEx, {MakeTick(1, L"600000", 1), MakeTick(1, L"600001", 2)});
  EXPECT_TRUE(view.GetHistory().IsEmpty());
  EXPECT_FLOAT_EQ(view.GetShownData().m_fBuyVolume[0], 0);
}

TEST_F(CapitalFlowTest, EachModeShowsItsOwnFiguresAndAPushNeverMixesIntoTheFiveDaySum)
{
  Create();
  view.OnVDataMerchChanged(1, L"600000", stock);
  Answer(view, EPTRespTickEx, {MakeTick(1, L"600000", 10)});
  ASSERT_FLOAT_EQ(view.GetShownData().m_fBuyVolume[0], 10);

  // To five days: zeros until the past-days answer, never the day's figures under the five-day captions.
  view.SetDayMode(CIoViewCapitalFlow::EDayModeFive);
  EXPECT_FLOAT_EQ(view.GetShownData().m_fBuyVolume[0], 0);
  EXPECT_NE(view.CompareCaption(L"").Find(L"五日"), -1);
  Answer(view, EPTRespHistoryTickEx, {MakeTick(1, L"600000", 1), MakeTick(1, L"600000", 2), MakeTick(1, L"600000", 3)});
  EXPECT_EQ(view.GetHistory().GetSize(), 3);
  EXPECT_FLOAT_EQ(view.GetShownData().m_fBuyVolume[0], 6);
  EXPECT_FLOAT_EQ(view.GetShownData().m_fSellAmount[3], (1 + 2 + 3) + 3 * 17);
  // The sum's totals and per-trade figures stay zero.
  EXPECT_FLOAT_EQ(view.GetShownData().m_fTotalBuyAmount, 0);
  EXPECT_FLOAT_EQ(view.GetShownData().m_fAmountPerTrade, 0);

  // The day's push in five-day mode: the sum of the past days stays as it was.
  Answer(view, EPTPushTickEx, {MakeTick(1, L"600000", 40)});
  EXPECT_FLOAT_EQ(view.GetShownData().m_fBuyVolume[0], 6);
  EXPECT_FLOAT_EQ(view.GetHistory()[0].m_fBuyVolume[0], 1);

  // Back to one day: at once the day's latest figures, with their totals.
  view.SetDayMode(CIoViewCapitalFlow::EDayModeOne);
  EXPECT_FLOAT_EQ(view.GetShownData().m_fBuyVolume[0], 40);
  EXPECT_FLOAT_EQ(view.GetShownData().m_fTotalBuyAmount, 58);
  EXPECT_NE(view.CompareCaption(L"").Find(L"一日"), -1);

  // Another merchandise: zeros in both modes until its answers.
  view.OnVDataMerchChanged(1, L"600001", hub.Merch(1, L"600001"));
  EXPECT_FLOAT_EQ(view.GetShownData().m_fBuyVolume[0], 0);
  EXPECT_TRUE(view.GetHistory().IsEmpty());
  EXPECT_FALSE(view.HasCurrentDay());
}

TEST_F(CapitalFlowTest, RequestsFollowTheModeAndTheRefreshTimer)
{
  Create();
  view.ForceRequestViewData();
  EXPECT_TRUE(hub.PlugInTypes().empty());  // no merchandise, no request

  view.OnVDataMerchChanged(1, L"600000", stock);
  hub.manager.requests.clear();
  view.ForceRequestViewData();
  EXPECT_EQ(hub.PlugInTypes(), (std::vector<int>{EPTReqTickEx, EPTReqPushPlugInMerchData}));
  const auto day = hub.Sent<CMmiReqTickEx>();
  ASSERT_EQ(day.size(), 1u);
  EXPECT_EQ(day[0]->m_iMarketId, 1);
  EXPECT_EQ(day[0]->m_StrCode, CString(L"600000"));
  EXPECT_TRUE(day[0]->m_aMerchMore.IsEmpty());
  const auto push = hub.Sent<CMmiReqPushPlugInMerchData>();
  ASSERT_EQ(push.size(), 1u);
  EXPECT_EQ(push[0]->m_sPushKind, 4);
  EXPECT_EQ(push[0]->m_StrCode, CString(L"600000"));

  // The switch asks for the past days; a click on the current mode asks nothing.
  hub.manager.requests.clear();
  view.SetDayMode(CIoViewCapitalFlow::EDayModeFive);
  EXPECT_EQ(hub.PlugInTypes(), (std::vector<int>{EPTReqHistoryTickEx, EPTReqPushPlugInMerchData}));
  hub.manager.requests.clear();
  const CRect sw = view.GetDaySwitchRect();
  ASSERT_FALSE(sw.IsRectEmpty());
  view.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(sw.right - 2, sw.top + 2));
  EXPECT_TRUE(hub.PlugInTypes().empty());
  view.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(sw.left + 1, sw.top + 1));
  EXPECT_EQ(view.GetDayMode(), CIoViewCapitalFlow::EDayModeOne);
  EXPECT_EQ(hub.PlugInTypes(), (std::vector<int>{EPTReqTickEx, EPTReqPushPlugInMerchData}));

  // Timer 1002 runs every 300 s and asks again.
  bool found = false;
  for (const auto& t : platform::GetWindowTimers(view.GetSafeHwnd()))
    if (t.id == CIoViewCapitalFlow::KTimerIdRefresh) found = t.elapse == 300000u;
  EXPECT_TRUE(found);
  hub.manager.requests.clear();
  ASSERT_TRUE(platform::FireWindowTimer(view.GetSafeHwnd(), CIoViewCapitalFlow::KTimerIdRefresh));
  EXPECT_EQ(hub.PlugInTypes(), (std::vector<int>{EPTReqTickEx, EPTReqPushPlugInMerchData}));
}

TEST_F(CapitalFlowTest, LayoutKeepsTheSampleWidthAndStacksItsBands)
{
  const struct
  {
    CRect client;
    bool empty;
  } cases[] = {{CRect(0, 0, 4, 300), true},    {CRect(0, 0, 300, 640), false}, {CRect(0, 0, 900, 640), false},
               {CRect(0, 0, 300, 260), false}, {CRect(0, 0, 300, 330), false}, {CRect(0, 0, 300, 150), false},
               {CRect(0, 0, 300, 60), false},  {CRect(0, 0, 300, 30), false}};
  int width = -1;
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.client.Width() * 1000 + c.client.Height());
    CWnd frame;
    CIoViewCapitalFlow panel;
    panel.SetViewData(&hub.hub);
    ASSERT_TRUE(iotest::CreateIn(frame, panel, c.client));
    panel.RecalcLayout();
    if (c.empty)
    {
      EXPECT_TRUE(panel.GetDaySwitchRect().IsRectEmpty());
      EXPECT_TRUE(panel.GetCompareRect().IsRectEmpty());
      panel.DestroyWindow();
      frame.DestroyWindow();
      continue;
    }
    const CRect sw = panel.GetDaySwitchRect(), title = panel.GetTitleRect(), cmp = panel.GetCompareRect();
    const CRect detail = panel.GetDetailRect(), net = panel.GetNetRect();
    // The panel's width is the width sample's, however wide the window.
    const int panelWidth = sw.right - 2;
    if (width < 0) width = panelWidth;
    EXPECT_EQ(panelWidth, width);
    EXPECT_EQ(sw.top, 2);
    EXPECT_EQ(title.left, 2);
    EXPECT_EQ(title.right, sw.left);
    EXPECT_EQ(title.top, sw.top);
    EXPECT_EQ(title.bottom, sw.bottom);
    const int sampleHeight = sw.Height() - 8;
    const int bottom = c.client.Height() - 2;
    // Each section starts where the one above ends and takes its height from what is left; it may run past the
    // window's bottom, and the sections stop where no height is left.
    const bool compares = sw.bottom + 10 < bottom;
    EXPECT_EQ(!cmp.IsRectEmpty(), compares);
    if (compares)
    {
      EXPECT_EQ(cmp.top, sw.bottom + 10);
      EXPECT_EQ(cmp.Height(), sampleHeight + 160);
    }
    const bool details = compares && cmp.bottom < bottom;
    EXPECT_EQ(!detail.IsRectEmpty(), details);
    if (details)
    {
      EXPECT_EQ(detail.top, cmp.bottom);
      EXPECT_EQ(detail.Height(), std::max<int>(cmp.Height(), (bottom - cmp.bottom) / 2));
    }
    const bool nets = details && detail.bottom < bottom;
    EXPECT_EQ(!net.IsRectEmpty(), nets);
    if (nets)
    {
      EXPECT_EQ(net.top, detail.bottom);
      EXPECT_EQ(net.bottom, bottom);
    }
    panel.DestroyWindow();
    frame.DestroyWindow();
  }
}

// A pane lower than the trade detail's rows of text: the detail falls back to rows of a fourteenth of its height
// and shows its caption and bars below the pie; in a pane tall enough for the pie and the detail's least height,
// the net amount shows its caption and columns below them.
TEST_F(CapitalFlowTest, EverySectionShowsWhereItStartsInsideThePane)
{
  const float buyV[4] = {300000, 200000, 100000, 50000}, sellV[4] = {100000, 100000, 50000, 50000};
  const float buyA[4] = {5e6f, 3e6f, 2e6f, 1e6f}, sellA[4] = {1e6f, 1e6f, 1e6f, 5e5f};
  const struct
  {
    const char* name;
    int height;
    bool net;  // the net amount starts inside the pane
  } cases[] = {{"capitalflow_low.png", 300, false}, {"capitalflow_full.png", 520, true}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (host.GetSafeHwnd()) host.DestroyWindow();
    Create(CRect(0, 0, 320, c.height));
    view.OnVDataMerchChanged(1, L"600000", stock);
    Answer(view, EPTRespTickEx, {MakeFlow(1, L"600000", buyV, sellV, buyA, sellA)});
    view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(320, c.height));
    const QImage image = Render(c.name);
    const CRect detail = view.GetDetailRect(), net = view.GetNetRect();
    ASSERT_FALSE(detail.IsRectEmpty());
    ASSERT_LT(detail.top, c.height);
    auto count = [&](const CRect& area, COLORREF clr) {
      int n = 0;
      for (int y = std::max<int>(0, area.top); y < std::min<int>(image.height(), area.bottom); ++y)
        for (int x = std::max<int>(0, area.left); x < std::min<int>(image.width(), area.right); ++x)
          n += At(image, x, y) == clr;
      return n;
    };
    // The trade detail's caption in the text colour, the first buy bar in the rise colour below it.
    EXPECT_GT(count(CRect(detail.left, detail.top, detail.right, detail.top + 30), mftest::kText), 0);
    EXPECT_GT(count(CRect(detail.left + detail.Width() / 4, detail.top, detail.right, std::min<int>(detail.bottom, c.height)),
                    mftest::kRise),
              0);
    EXPECT_EQ(!net.IsRectEmpty(), c.net);
    if (c.net)
    {
      EXPECT_GT(count(CRect(net.left, net.top, net.right, net.top + 30), mftest::kText), 0);
      EXPECT_GT(count(view.GetNetPlotRect(), mftest::kRise), 0);
    }
  }
}

TEST_F(CapitalFlowTest, PieBarsAndColumnsShowTheirFiguresInTheirColours)
{
  const CPoint centre = ShowPanel();

  // Nothing traded: the upper half of the pie in Rise (the buy sector sweeps from three o'clock over the top),
  // the lower half in Fall; the bars are one pixel long; the zero line one pixel below the plot's top.
  QImage zero = Render("capitalflow_zero.png");
  EXPECT_EQ(At(zero, centre.x, centre.y - 40), mftest::kRise);
  EXPECT_EQ(At(zero, centre.x + 30, centre.y - 30), mftest::kRise);
  EXPECT_EQ(At(zero, centre.x - 30, centre.y + 30), mftest::kFall);
  EXPECT_EQ(At(zero, centre.x, centre.y + 40), mftest::kFall);
  EXPECT_EQ(At(zero, centre.x, centre.y - 80), mftest::kBack);  // outside the disc
  EXPECT_EQ(view.GetNetZeroLine(), view.GetNetPlotRect().top + 1);

  // Buy a quarter of the volume: the upper right quarter in Rise, the rest in Fall.
  const float buyV[4] = {100000, 0, 0, 0}, sellV[4] = {100000, 100000, 50000, 50000};
  const float buyA[4] = {5e6f, 3e6f, 2e6f, 1e6f}, sellA[4] = {1e6f, 1e6f, 1e6f, 5e5f};
  Answer(view, EPTRespTickEx, {MakeFlow(1, L"600000", buyV, sellV, buyA, sellA)});
  QImage quarter = Render("capitalflow_quarter.png");
  EXPECT_EQ(At(quarter, centre.x + 30, centre.y - 30), mftest::kRise);
  EXPECT_EQ(At(quarter, centre.x - 30, centre.y - 30), mftest::kFall);
  EXPECT_EQ(At(quarter, centre.x - 30, centre.y + 30), mftest::kFall);
  EXPECT_EQ(At(quarter, centre.x + 30, centre.y + 30), mftest::kFall);
  // All net amounts positive: the zero line at the plot's bottom.
  const CRect plot = view.GetNetPlotRect();
  EXPECT_EQ(view.GetNetZeroLine(), plot.bottom);
  EXPECT_EQ(At(quarter, plot.left + plot.Width() / 2, view.GetNetZeroLine()), mftest::kAxis);

  // The first buy bar (super-large, the largest value: half the row wide): its colour at its top edge, near
  // white in its middle.
  const CRect detail = view.GetDetailRect();
  const int Q = detail.Width() / 4;
  int top = -1, bottom = -1;
  for (int y = detail.top; y < detail.bottom; ++y)
  {
    const COLORREF c = At(quarter, detail.left + Q + 2, y);
    if (top < 0 && c == mftest::kRise) top = y;
    if (top >= 0 && c == mftest::kBack) break;
    if (top >= 0) bottom = y;
  }
  ASSERT_GE(top, 0);
  ASSERT_GT(bottom - top, 4);
  EXPECT_EQ(At(quarter, detail.left + Q + 2, top), mftest::kRise);
  const COLORREF middle = At(quarter, detail.left + Q + 2, (top + bottom) / 2);
  EXPECT_GT(GetGValue(middle), 200);
  EXPECT_GT(GetBValue(middle), 200);

  // All net amounts negative: the zero line one pixel below the plot's top; columns run down in Fall.
  const float buyA2[4] = {1e5f, 1e5f, 1e5f, 1e5f}, sellA2[4] = {2e6f, 1e6f, 5e5f, 3e5f};
  Answer(view, EPTPushTickEx, {MakeFlow(1, L"600000", buyV, sellV, buyA2, sellA2)});
  QImage negative = Render("capitalflow_negative.png");
  EXPECT_EQ(view.GetNetZeroLine(), view.GetNetPlotRect().top + 1);
  const CRect net = view.GetNetRect();
  const int firstColumn = view.GetNetPlotRect().left + net.Width() / 10;
  EXPECT_EQ(At(negative, firstColumn, view.GetNetZeroLine() + 5), mftest::kFall);

  // Nothing bought, something sold: the whole disc in Fall (a sweep of nothing is no full circle).
  const float none[4] = {0, 0, 0, 0};
  Answer(view, EPTPushTickEx, {MakeFlow(1, L"600000", none, sellV, buyA2, sellA2)});
  QImage sold = Render("capitalflow_sold.png");
  for (const CPoint& at : {CPoint(centre.x + 30, centre.y - 30), CPoint(centre.x - 30, centre.y - 30),
                           CPoint(centre.x, centre.y + 40)})
    EXPECT_EQ(At(sold, at.x, at.y), mftest::kFall) << at.x << "," << at.y;
}

// The white figures on the pie start 10 pixels right of its centre however wide they are: a five-day sum of
// an index runs to seven digits of 万 and goes on past the disc.
TEST_F(CapitalFlowTest, PieFiguresStartRightOfTheCentre)
{
  const CPoint centre = ShowPanel();
  const CRect cmp = view.GetCompareRect();
  const struct
  {
    const char* name;
    float volume;  // of each class and side
  } cases[] = {{"capitalflow_figures_short.png", 2e5f}, {"capitalflow_figures_wide.png", 2e10f}};
  for (const auto& c : cases)
  {
    const float v[4] = {c.volume, c.volume, c.volume, c.volume};
    Answer(view, EPTRespTickEx, {MakeFlow(1, L"600000", v, v, v, v)});
    const QImage image = Render(c.name);
    int white = 0, leftOfStart = 0, rightmost = 0;
    for (int y = centre.y - 75; y <= centre.y + 75; ++y)
      for (int x = cmp.left; x < cmp.right; ++x)
        if (const COLORREF p = At(image, x, y); std::min({GetRValue(p), GetGValue(p), GetBValue(p)}) > 200)
        {
          ++white;
          if (x < centre.x + 10) ++leftOfStart;
          rightmost = std::max(rightmost, x);
        }
    EXPECT_GT(white, 20) << c.name;
    EXPECT_EQ(leftOfStart, 0) << c.name;
    if (c.volume > 1e9f) {
      EXPECT_GT(rightmost, centre.x + 75) << c.name;
    }
  }
}

TEST_F(CapitalFlowTest, ElementRoundTripsWithItsTypeAndEscapedCode)
{
  Create();
  view.OnVDataMerchChanged(1, L"600000", stock);
  const std::string xml = platform::WideToUtf8(view.ToXml().GetString());
  EXPECT_NE(xml.find("IoViewType=\"IoViewCapitalFlow\""), std::string::npos);
  EXPECT_NE(xml.find("MerchCode=\"600000\""), std::string::npos);
  EXPECT_NE(xml.find("MakretId=\"1\""), std::string::npos);
  CIoViewCapitalFlow other;
  other.SetViewData(&hub.hub);
  TiXmlDocument doc;
  doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_TRUE(other.FromXml(doc.RootElement()));
  EXPECT_EQ(other.GetMerch(), stock);
  EXPECT_EQ(other.GetDayMode(), CIoViewCapitalFlow::EDayModeOne);
  // Another type, or none, is refused.
  for (const char* text : {"<IoView IoViewType=\"IoViewKLine\" MerchCode=\"600000\" MakretId=\"1\"/>",
                           "<IoView MerchCode=\"600000\" MakretId=\"1\"/>", "<Other IoViewType=\"IoViewCapitalFlow\"/>"})
  {
    TiXmlDocument bad;
    bad.Parse(text);
    EXPECT_FALSE(other.FromXml(bad.RootElement())) << text;
  }
  // A code with markup characters stays one attribute.
  view.OnVDataMerchChanged(1, L"A\"<&", nullptr);
  const std::string escaped = platform::WideToUtf8(view.ToXml().GetString());
  TiXmlDocument back;
  back.Parse(escaped.c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_NE(back.RootElement(), nullptr);
  EXPECT_STREQ(back.RootElement()->Attribute("MerchCode"), "A\"<&");
}

TEST(CapitalFlowCaptionTest, ATranslationIsUsedOnlyWithTheDefaultsConversions)
{
  const CString def = L"%s买卖对比(%s股)";
  const struct
  {
    const wchar_t* translated;
    const wchar_t* shown;
  } cases[] = {
      {L"%s买卖对比(%s股)", L"一日买卖对比(万股)"},
      {L"%s buy/sell (%s shares)", L"一日 buy/sell (万 shares)"},
      {L"%d buy/sell (%s shares)", L"一日买卖对比(万股)"},   // an integer where a text goes
      {L"%s buy/sell (%s %s)", L"一日买卖对比(万股)"},       // one text too many
      {L"%s buy/sell", L"一日买卖对比(万股)"},               // one too few
      {L"%s 100%% (%s)", L"一日 100% (万)"},                  // a literal percent sign is no conversion
  };
  for (const auto& c : cases)
    EXPECT_EQ(CIoViewCapitalFlow::FormatCaption(c.translated, def, L"一日", L"万"), CString(c.shown)) << platform::WideToUtf8(c.translated);
}

}  // namespace

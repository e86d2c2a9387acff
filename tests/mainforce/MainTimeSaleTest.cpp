// The main-force list against a hub over a recording manager and a block configuration read from a small file:
// the trade list and its limits, the tab filters and requests, the rows, the focus across a push, the timers,
// the tab bar and columns, the element and the floating window.
#include "ioview/tradeflow/IoViewMainTimeSale.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QImage>
#include <QWidget>

#include <map>

#include "features/mainforce/DlgMainTimeSale.h"
#include "ioview/IoViewManager.h"
#include "model/MmiCommPlugIn.h"
#include "platform/core/CodePage.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/TestImages.h"
#include "tests/mainforce/MainForceTestSupport.h"

namespace {

using mftest::CFlowHub;
using TTrade = CIoViewMainTimeSale::T_MainTimeSale;

T_MainMonitorItem Item(int time, float price, float volume, int buy)
{
  T_MainMonitorItem item;
  item.m_iTime = time;
  item.m_fPrice = price;
  item.m_fVolume = volume;
  item.m_bBuy = (BYTE)buy;
  return item;
}

// 2026-03-10 09:30 of the exchanges' clock, and the seconds after it.
constexpr int kOpen = 1773135000;

struct T_Entry
{
  int market;
  const wchar_t* code;
  std::vector<T_MainMonitorItem> items;
};

void Deliver(CIoViewMainTimeSale& view, int subType, const std::vector<T_Entry>& entries)
{
  CMmiRespMainMonitor answer;
  answer.m_ePlugInType = subType;
  for (const T_Entry& e : entries)
  {
    T_MainMonitorMerch merch;
    merch.m_iMarketId = e.market;
    merch.m_StrCode = e.code;
    merch.m_aItems = e.items;
    answer.m_aMonitorData.push_back(merch);
  }
  view.OnVDataPluginPushUpdate(&answer);
}

class MainTimeSaleTest : public ::testing::Test
{
protected:
  void SetUp() override { view.SetViewData(&hub.hub); }
  void TearDown() override
  {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (pane.GetSafeHwnd()) pane.DestroyWindow();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  // In a pane of its own, as in a page: the view is floating only in a top-level window.
  void Create(const CRect& rect = CRect(0, 0, 300, 400))
  {
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 640, 480), nullptr, 0));
    host.ShowWindow(SW_SHOWNA);
    ASSERT_TRUE(pane.CreateEx(0, nullptr, L"pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480), &host, 1));
    ASSERT_TRUE(iotest::CreateIn(pane, view, rect));
    mftest::SetFlowTestFace(view);
    view.OnIoViewColorChanged();
    iotest::DrainPosted();
  }
  // The rows' texts of one column, top to bottom.
  std::vector<CString> Column(int col)
  {
    std::vector<CString> out;
    for (int r = 0; r < view.GetGrid().GetRowCount(); ++r) out.push_back(view.GetGrid().GetItemText(r, col));
    return out;
  }
  const TTrade* Oldest() const { return &view.GetTrades().front(); }

  CFlowHub hub;
  CWnd host;
  CWnd pane;
  CIoViewMainTimeSale view;
};

TEST_F(MainTimeSaleTest, ListKeepsTimeOrderDropsDuplicatesAndKeepsItsLimit)
{
  Create();
  CMerch* a = hub.Merch(1, L"600000");
  EXPECT_EQ(view.InsertTrade(a, Item(kOpen + 10, 10, 1000, 1), FALSE), 1);
  EXPECT_EQ(view.InsertTrade(a, Item(kOpen + 5, 10, 1000, 1), FALSE), 1);
  EXPECT_EQ(view.InsertTrade(a, Item(kOpen + 10, 10, 1000, 1), FALSE), 0);  // the same trade
  EXPECT_EQ(view.InsertTrade(a, Item(kOpen + 10, 10, 1000, 0), FALSE), 1);  // same time, other side
  EXPECT_EQ(view.InsertTrade(a, Item(kOpen + 7, 10.5f, 2000, 0), FALSE), 1);
  std::vector<int> times;
  for (const TTrade& t : view.GetTrades()) times.push_back(t.m_iTime - kOpen);
  EXPECT_EQ(times, (std::vector<int>{5, 7, 10, 10}));

  // Fill to 3,000: an older trade than all is dropped, a newer one goes in and the oldest goes.
  for (int i = (int)view.GetTrades().size(); i < CIoViewMainTimeSale::KMaxTrades; ++i)
    ASSERT_EQ(view.InsertTrade(a, Item(kOpen + 100 + i, 10, 100, 1), FALSE), 1);
  ASSERT_EQ((int)view.GetTrades().size(), CIoViewMainTimeSale::KMaxTrades);
  EXPECT_EQ(view.InsertTrade(a, Item(kOpen + 1, 10, 100, 1), FALSE), 0);
  Deliver(view, EPTPushMainMonitor, {{1, L"600000", {Item(kOpen + 9000, 11, 500, 1)}}});
  EXPECT_EQ((int)view.GetTrades().size(), CIoViewMainTimeSale::KMaxTrades);
  EXPECT_EQ(view.GetTrades().front().m_iTime, kOpen + 7);
  EXPECT_EQ(view.GetTrades().back().m_iTime, kOpen + 9000);
  // Trades of merchandise the model does not hold are dropped.
  Deliver(view, EPTPushMainMonitor, {{1, L"699999", {Item(kOpen + 9100, 11, 500, 1)}}});
  EXPECT_EQ(view.GetTrades().back().m_iTime, kOpen + 9000);
}

TEST_F(MainTimeSaleTest, TabsFilterByTheirBlocksAndTheHubsViews)
{
  Create();
  // Block ids as loaded: tab 1 the block "沪深300", tab 2 the user collection.
  ASSERT_GE(view.GetTabs().GetSize(), 5);
  EXPECT_EQ(view.GetTabs()[0].m_iBlockId, -1);
  EXPECT_EQ(view.GetTabs()[1].m_iBlockId, 7300);
  EXPECT_EQ(view.GetTabs()[2].m_iBlockId, -200);
  EXPECT_EQ(view.GetTabs()[4].m_iBlockId, CIoViewMainTimeSale::KFloatBlockId);

  // A view of the hub showing 600001 makes it "当前".
  iotest::CTestView other;
  other.SetViewData(&hub.hub);
  other.OnVDataMerchChanged(1, L"600001", hub.Merch(1, L"600001"));
  const struct
  {
    const wchar_t* code;
    int market;
    bool tabs[4];
  } cases[] = {
      {L"600000", 1, {true, true, false, false}},   // in "沪深300"
      {L"000002", 1001, {true, true, false, false}},
      {L"600001", 1, {true, false, false, true}},   // shown by the hub's view
      {L"600003", 1, {true, false, true, false}},   // in a user group
      {L"600005", 1, {true, false, true, false}},   // in the group without a colour
      {L"00005", 2002, {true, false, false, false}},
  };
  for (int tab = 0; tab < 4; ++tab)
  {
    view.SelectTab(tab);
    for (const auto& c : cases)
      EXPECT_EQ(view.IsTradeInTab(hub.Merch(c.market, c.code)) != FALSE, c.tabs[tab]) << tab << " " << platform::WideToUtf8(c.code);
  }
  EXPECT_FALSE(view.IsTradeInTab(nullptr));
  // The floating tab is never selected.
  view.SelectTab(4);
  EXPECT_EQ(view.GetCurTab(), 3);

  // Without "沪深300" the tab keeps the id of no block and lists nothing.
  ASSERT_EQ(hub.LoadBlocks(false), 1);
  view.SelectTab(1);
  EXPECT_EQ(view.GetTabs()[1].m_iBlockId, 7300);  // the id it had: no such block any more
  EXPECT_FALSE(view.IsTradeInTab(hub.Merch(1, L"600000")));
  CIoViewMainTimeSale fresh;
  fresh.SetViewData(&hub.hub);
  CWnd freshHost;
  ASSERT_TRUE(iotest::CreateIn(freshHost, fresh));
  EXPECT_EQ(fresh.GetTabs()[1].m_iBlockId, -2);
  fresh.SelectTab(1);
  EXPECT_FALSE(fresh.IsTradeInTab(hub.Merch(1, L"600000")));
  fresh.DestroyWindow();
  freshHost.DestroyWindow();
}

TEST_F(MainTimeSaleTest, RequestsAskForTheMarketTheTabAndThePush)
{
  Create();
  // Message 1622 after creation: the two market requests and the push registration.
  const auto monitors = hub.Sent<CMmiReqMainMonitor>();
  ASSERT_GE(monitors.size(), 2u);
  EXPECT_EQ(monitors[0]->m_iCount, 170);
  EXPECT_EQ(monitors[0]->m_iMarketId, -1);
  EXPECT_TRUE(monitors[0]->m_StrCode.IsEmpty());
  EXPECT_EQ(monitors[1]->m_iCount, 170);
  EXPECT_EQ(monitors[1]->m_iMarketId, 7300);
  const auto pushes = hub.Sent<CMmiReqPushPlugInMerchData>();
  ASSERT_FALSE(pushes.empty());
  EXPECT_EQ(pushes[0]->m_iMarketId, -1);
  EXPECT_EQ(pushes[0]->m_sPushKind, 2);
  EXPECT_TRUE(pushes[0]->m_StrCode.IsEmpty());

  // Tab "自选": its A shares with 10 trades each; tab "当前": the hub's views' A shares with 20 each.
  iotest::CTestView hk, sh;
  hk.SetViewData(&hub.hub);
  hk.OnVDataMerchChanged(2002, L"00005", hub.Merch(2002, L"00005"));
  sh.SetViewData(&hub.hub);
  sh.OnVDataMerchChanged(1, L"600007", hub.Merch(1, L"600007"));
  const struct
  {
    int tab;
    int count;
    std::vector<CString> codes;
  } cases[] = {{2, 10, {L"600003", L"600004", L"600005"}}, {3, 20, {L"600007"}}};
  for (const auto& c : cases)
  {
    hub.manager.requests.clear();
    view.SelectTab(c.tab);
    const auto sent = hub.Sent<CMmiReqMainMonitor>();
    ASSERT_EQ(sent.size(), 1u) << c.tab;
    std::vector<CString> codes = {sent[0]->m_StrCode};
    EXPECT_EQ(sent[0]->m_iCount, c.count);
    for (INT_PTR i = 0; i < sent[0]->m_aMonitorMerchs.GetSize(); ++i)
    {
      codes.push_back(sent[0]->m_aMonitorMerchs[i].m_StrCode);
      EXPECT_EQ(sent[0]->m_aMonitorMerchs[i].m_iCount, c.count);
    }
    EXPECT_EQ(codes, c.codes) << c.tab;
  }
  // Tabs 0 and 1 send no tab request.
  hub.manager.requests.clear();
  view.SelectTab(0);
  EXPECT_TRUE(hub.Sent<CMmiReqMainMonitor>().empty());
}

TEST_F(MainTimeSaleTest, RowsShowTimeNameSideAndLotsInTheirColours)
{
  Create();
  Deliver(view, EPTRespMainMonitor,
          {{1, L"600000", {Item(kOpen + 60, 12.34f, 15300, 0), Item(kOpen + 120, 10.5f, 2000, 1)}},
           {1, L"600003", {Item(kOpen + 180, 8.0f, 50000, 1)}}});
  CGridCtrlNormalSys& grid = view.GetGrid();
  ASSERT_EQ(grid.GetRowCount(), 3);
  EXPECT_EQ(Column(0), (std::vector<CString>{L"09:31", L"09:32", L"09:33"}));
  EXPECT_EQ(Column(1), (std::vector<CString>{L"沪股0", L"沪股0", L"沪股3"}));
  EXPECT_EQ(Column(2), (std::vector<CString>{L"主力卖出", L"主力买入", L"主力买入"}));
  EXPECT_EQ(Column(3), (std::vector<CString>{L"12.34/153", L"10.50/20", L"8.00/500"}));
  const struct
  {
    int row;
    COLORREF colour;
  } colours[] = {{0, mftest::kFall}, {1, mftest::kRise}, {2, mftest::kGroupRed}};  // 600003's group is red
  for (const auto& c : colours)
    for (int col = 0; col < 4; ++col)
      EXPECT_EQ(grid.GetCell(c.row, col)->GetTextClr(), c.colour) << c.row << "," << col;
  EXPECT_EQ(view.GetMerch(), nullptr);  // no focus row
  grid.SetFocusCell(1, 0);
  EXPECT_EQ(view.GetMerch(), hub.Merch(1, L"600000"));
}

TEST_F(MainTimeSaleTest, GridShowsTheNewest150AtTheBottomAndAPushKeepsTheFocusedTrade)
{
  Create();
  std::vector<T_MainMonitorItem> items;
  for (int i = 0; i < 200; ++i) items.push_back(Item(kOpen + 10 * i, 10.0f + 0.01f * (float)i, 1000, i % 2));
  Deliver(view, EPTRespMainMonitor, {{1, L"600001", items}});
  CGridCtrlNormalSys& grid = view.GetGrid();
  ASSERT_EQ(grid.GetRowCount(), CIoViewMainTimeSale::KMaxRows);
  EXPECT_EQ(view.GetRowTrade(grid.GetRowCount() - 1)->m_iTime, kOpen + 1990);
  EXPECT_EQ(view.GetRowTrade(0)->m_iTime, kOpen + 500);

  // The focus on a trade; pushed trades before and after it: the row of that trade keeps the focus.
  grid.SetFocusCell(10, 2);
  const TTrade focused = *view.GetRowTrade(10);
  Deliver(view, EPTPushMainMonitor, {{1, L"600001", {Item(kOpen + 2000, 12, 100, 1), Item(kOpen + 601, 12, 100, 1)}}});
  EXPECT_EQ(grid.GetRowCount(), CIoViewMainTimeSale::KMaxRows);
  const CCellID focus = grid.GetFocusCell();
  ASSERT_TRUE(grid.IsValid(focus));
  EXPECT_TRUE(*view.GetRowTrade(focus.row) == focused);
  EXPECT_EQ(focus.col, 2);

  // A focused trade that the push trims from the list (the oldest of a full list, shown on tab "300"): its
  // record is gone, nothing points at it any more.
  CMerch* csi = hub.Merch(1, L"600000");
  view.SelectTab(1);
  ASSERT_EQ(view.InsertTrade(csi, Item(kOpen - 100, 9, 800, 1), FALSE), 1);
  for (int i = (int)view.GetTrades().size(); i < CIoViewMainTimeSale::KMaxTrades; ++i)
    ASSERT_EQ(view.InsertTrade(hub.Merch(1, L"600009"), Item(kOpen + 3000 + i, 10, 100, 1), FALSE), 1);
  view.FillGrid();
  ASSERT_EQ(grid.GetRowCount(), 1);
  grid.SetFocusCell(0, 0);
  ASSERT_EQ(view.GetMerch(), csi);
  Deliver(view, EPTPushMainMonitor, {{1, L"600000", {Item(kOpen + 9999, 9.5f, 900, 0)}}});
  ASSERT_EQ(grid.GetRowCount(), 1);
  EXPECT_EQ(view.GetRowTrade(0)->m_iTime, kOpen + 9999);
  EXPECT_NE(view.GetTrades().front().m_iTime, kOpen - 100);
  const CCellID after = grid.GetFocusCell();
  EXPECT_TRUE(!grid.IsValid(after) || view.GetRowTrade(after.row)->m_iTime == kOpen + 9999);
}

TEST_F(MainTimeSaleTest, ListFilledWhileLowShowsTheNewestAtTheBottomOnceTaller)
{
  // The floating window fills its list before it is sized: once taller, the rows fill the grid down to the
  // newest, instead of the newest alone at the top.
  Create(CRect(0, 0, 300, 60));
  std::vector<T_MainMonitorItem> items;
  for (int i = 0; i < 60; ++i) items.push_back(Item(kOpen + 10 * i, 10.0f, 1000, 1));
  Deliver(view, EPTRespMainMonitor, {{1, L"600001", items}});
  CGridCtrlNormalSys& grid = view.GetGrid();
  ASSERT_EQ(grid.GetRowCount(), 60);
  view.MoveWindow(0, 0, 300, 400);
  const int last = grid.GetRowCount() - 1;
  EXPECT_TRUE(grid.IsCellVisible(last, 0));
  const CCellRange shown = grid.GetVisibleNonFixedCellRange(nullptr, TRUE);
  EXPECT_GE(shown.GetMaxRow() - shown.GetMinRow(), 8) << shown.GetMinRow() << ".." << shown.GetMaxRow();
  EXPECT_TRUE(grid.IsCellVisible(last - 8, 0));
}

TEST_F(MainTimeSaleTest, MarketRequestsRepeatUntil100TradesAndThePushEveryMinute)
{
  Create();
  auto timers = [&] {
    std::map<UINT_PTR, UINT> out;
    for (const auto& t : platform::GetWindowTimers(view.GetSafeHwnd())) out[t.id] = t.elapse;
    return out;
  };
  EXPECT_EQ(timers()[CIoViewMainTimeSale::KTimerIdMarketRequest], 5000u);
  EXPECT_EQ(timers()[CIoViewMainTimeSale::KTimerIdPush], 60000u);
  std::vector<T_MainMonitorItem> items;
  for (int i = 0; i < 99; ++i) items.push_back(Item(kOpen + i, 10, 1000, 1));
  Deliver(view, EPTRespMainMonitor, {{1, L"600001", items}});
  hub.manager.requests.clear();
  ASSERT_TRUE(platform::FireWindowTimer(view.GetSafeHwnd(), CIoViewMainTimeSale::KTimerIdMarketRequest));
  EXPECT_EQ(hub.Sent<CMmiReqMainMonitor>().size(), 2u);
  Deliver(view, EPTRespMainMonitor, {{1, L"600001", {Item(kOpen + 500, 10, 1000, 1)}}});
  hub.manager.requests.clear();
  ASSERT_TRUE(platform::FireWindowTimer(view.GetSafeHwnd(), CIoViewMainTimeSale::KTimerIdMarketRequest));
  EXPECT_TRUE(hub.Sent<CMmiReqMainMonitor>().empty());
  EXPECT_EQ(timers().count(CIoViewMainTimeSale::KTimerIdMarketRequest), 0u);
  ASSERT_TRUE(platform::FireWindowTimer(view.GetSafeHwnd(), CIoViewMainTimeSale::KTimerIdPush));
  EXPECT_EQ(hub.Sent<CMmiReqPushPlugInMerchData>().size(), 1u);
}

TEST_F(MainTimeSaleTest, TabBarAndColumnsTakeTheirSizes)
{
  Create(CRect(0, 0, 300, 400));
  view.RecalcLayout();
  CClientDC dc(&view);
  CFont* old = dc.SelectObject(view.GetIoViewFontObject(ESFNormal));
  const CSize sample = dc.GetTextExtent(L"行高");
  dc.SelectObject(old);
  EXPECT_EQ(view.GetTabBarRect().Height(), sample.cy + 8);
  for (INT_PTR i = 0; i < view.GetTabs().GetSize(); ++i)
  {
    EXPECT_EQ(view.GetTabs()[i].m_rect.Width(), sample.cx + 10);
    EXPECT_EQ(view.GetTabs()[i].m_rect.left, (int)i * (sample.cx + 10));
  }
  CRect grid;
  view.GetGrid().GetClientRect(&grid);
  ASSERT_EQ(grid.Width(), 300);
  const int widths[4] = {40, 55, 55, 150};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(view.GetGrid().GetColumnWidth(c), widths[c]) << c;

  Deliver(view, EPTRespMainMonitor, {{1, L"600000", {Item(kOpen + 60, 12.34f, 15300, 0)}}});
  QImage image(300, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  CDC picture;
  picture.AttachImage(&image);
  view.DrawTabBar(&picture);
  picture.DeleteDC();
  QImage grab = view.GetGrid().GetWidget()->grab().toImage();
  image.save(TestImagePath("maintimesale_tabbar.png"));
  grab.save(TestImagePath("maintimesale_grid.png"));
  view.GetWidget()->grab().toImage().save(TestImagePath("maintimesale_docked.png"));
  // The bar's background, its frame lines in the axis colour, the current tab's text in Volume.
  const QRgb axis = qRgb(GetRValue(mftest::kAxis), GetGValue(mftest::kAxis), GetBValue(mftest::kAxis));
  EXPECT_EQ(image.pixel(view.GetTabs()[0].m_rect.right, view.GetTabBarRect().top + 5) & 0xFFFFFF, axis & 0xFFFFFF);
  bool volume = false;
  const CRect first = view.GetTabs()[0].m_rect;
  for (int y = first.top; y < first.bottom; ++y)
    for (int x = first.left + 1; x < first.right - 1; ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFF00u) volume = true;
  EXPECT_TRUE(volume);
}

TEST_F(MainTimeSaleTest, TimeNameAndSideWidenToTheirTextsAndThePriceTakesTheRest)
{
  // 40, 55 and 55 pixels cut "10:06", a long name and "主力卖出" in a larger font; the price column has room.
  Create(CRect(0, 0, 360, 400));
  LOGFONT big = *view.GetIoViewFont(ESFNormal);
  big.lfHeight = -18;
  view.SetIoViewFont(ESFNormal, big);
  hub.Merch(1, L"600000")->m_StrName = L"汇丰控股集团有限公司";
  Deliver(view, EPTRespMainMonitor, {{1, L"600000", {Item(kOpen + 36 * 60, 12.34f, 15300, 0)}}});
  CGridCtrlNormalSys& grid = view.GetGrid();
  ASSERT_EQ(grid.GetRowCount(), 1);
  CClientDC dc(&grid);
  int used = 0;
  for (int c = 0; c < 3; ++c) {
    EXPECT_GE(grid.GetColumnWidth(c), grid.GetCell(0, c)->GetCellExtent(&dc).cx)
        << c << " " << platform::WideToUtf8(grid.GetItemText(0, c).GetString());
    used += grid.GetColumnWidth(c);
  }
  CRect client;
  grid.GetClientRect(&client);
  EXPECT_EQ(grid.GetColumnWidth(3), client.Width() - used);
  view.RecalcLayout();  // a layout keeps the widened columns
  EXPECT_GE(grid.GetColumnWidth(1), grid.GetCell(0, 1)->GetCellExtent(&dc).cx);
  grid.GetWidget()->grab().toImage().save(TestImagePath("maintimesale_wide_texts.png"));
}

TEST_F(MainTimeSaleTest, ElementHoldsTheCurrentTabOnly)
{
  Create();
  view.SelectTab(2);
  const std::string xml = platform::WideToUtf8(view.ToXml().GetString());
  // The view is a page's by its row among the views without a record.
  EXPECT_NE(xml.find("IoViewType=\"IoViewMainTimeSale\""), std::string::npos);
  EXPECT_NE(xml.find("CurTab=\"2\""), std::string::npos);
  EXPECT_EQ(xml.find("MerchCode"), std::string::npos);
  CIoViewMainTimeSale other;
  other.SetViewData(&hub.hub);
  CWnd otherHost;
  ASSERT_TRUE(iotest::CreateIn(otherHost, other));
  TiXmlDocument doc;
  doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_TRUE(other.FromXml(doc.RootElement()));
  EXPECT_EQ(other.GetCurTab(), 2);
  // A saved floating tab is never selected.
  TiXmlDocument four;
  four.Parse(("<IoView IoViewType=\"" + platform::WideToUtf8(CIoViewManager::GetIoViewString(&other).GetString()) +
              "\" CurTab=\"4\"/>").c_str());
  ASSERT_TRUE(other.FromXml(four.RootElement()));
  EXPECT_EQ(other.GetCurTab(), 2);
  other.DestroyWindow();
  otherHost.DestroyWindow();
}

TEST_F(MainTimeSaleTest, FloatingWindowHasFourTabsNoCaptionNoMenuAndStartsOnTheSourcesTab)
{
  Create();
  view.SelectTab(2);
  ASSERT_EQ(ShowMainTimeSaleFloat(&view), 1);
  CDlgMainTimeSale* dialog = CDlgMainTimeSale::GetInstance();
  ASSERT_NE(dialog, nullptr);
  CIoViewMainTimeSale& floating = dialog->GetView();
  EXPECT_TRUE(floating.IsFloating());
  EXPECT_EQ(floating.GetTabs().GetSize(), 4);
  EXPECT_EQ(floating.GetCaptionFlag(), 0);
  EXPECT_EQ(floating.GetCurTab(), 2);
  EXPECT_EQ(floating.GetViewData(), &hub.hub);
  EXPECT_FALSE(floating.OnGridRightClick());
  CRect client, shown;
  dialog->GetClientRect(&client);
  floating.GetClientRect(&shown);
  EXPECT_EQ(shown.Size(), client.Size());
  // The docked view's "浮出" tab shows the same window again.
  const CRect floatTab = view.GetTabs()[4].m_rect;
  view.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(floatTab.left + 2, floatTab.top + 2));
  EXPECT_EQ(CDlgMainTimeSale::GetInstance(), dialog);
  // The test has no face store: the picture takes the test's colours.
  mftest::SetFlowTestFace(floating);
  floating.OnIoViewColorChanged();
  QImage picture = dialog->GetWidget()->grab().toImage();
  picture.save(TestImagePath("maintimesale_floating.png"));
  dialog->DestroyWindow();
  iotest::DrainPosted();
  EXPECT_EQ(CDlgMainTimeSale::GetInstance(), nullptr);
}

}  // namespace

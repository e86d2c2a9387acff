// The feature bar's page buttons on the program's frame over the shipped pages, clicked with the mouse: 一箭三雕
// and 大单排行 open their page (and close it again), 热点掘金's menu opens 操盘提醒, 热点挖掘 and 主力监控, and 动态选股
// and 热门强势 open 条件选股, each with the views it is meant to hold and never "页面文件[…]缺失". Every other
// page the frame opens by its name (the named pages and the hot-block and multi-merchandise pages) is shipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "common/Language.h"
#include "controls/FeatureImageTable.h"
#include "controls/toolbar/TBWndSpecial.h"
#include "ioview/CfmManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewKLine.h"
#include "ioview/boards/IoViewMainMonitoring.h"
#include "ioview/boards/MainMonitorDialog.h"
#include "ioview/MPIChildFrame.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/EnumChildWindows.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestPaths.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

namespace fs = std::filesystem;

class FeatureBarPagesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Every page the program ships, as run.sh puts them into the data folder.
    fs::create_directories("workspace");
    for (const auto& entry : fs::directory_iterator(fs::path(testpaths::SourceDir()) / "app/data/workspace"))
      fs::copy_file(entry.path(), fs::path("workspace") / entry.path().filename());
    store.Init(nullptr);
    hub.hub.Init();
    // The pages' own merchandise (600000 of market 1, the composite index 000001 of market 0) is in the model,
    // so their charts keep their indicators.
    for (const auto& [marketId, code] : {std::pair<int, const wchar_t*>{1, L"600000"}, {0, L"000001"}})
    {
      CMarket* market = nullptr;
      ASSERT_TRUE(hub.hub.m_MerchManager.FindMarket(marketId, market) && market);
      CMerchInfo info;
      info.m_iMarketId = marketId;
      info.m_StrCode = code;
      market->AddMerch(info);
    }
    frame = frametest::StartFrame(&hub.hub, 1400, 900);
    ASSERT_NE(frame, nullptr);
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      boxes.push_back(box.text);
      return IDOK;
    });
    Pages().SetAppName(L"qlnx");
    Pages().Initialize(L"trader");
    start = Pages().OpenCfm(Pages().GetUserLastCfm().m_strName, false, 0);
    ASSERT_NE(start, nullptr);
    bar = dynamic_cast<CTBWndSpecial*>(frame->GetReBar().GetBandChild(frame->GetSpecialBarBand()));
    ASSERT_NE(bar, nullptr);
  }
  void TearDown() override
  {
    platform::SetPopupMenuHook(nullptr);
    frametest::StopFrame(frame);
    Pages().Reset();
  }
  static CCfmManager& Pages() { return CCfmManager::Instance(); }

  // A left click in the middle of the button, the next popup menu answered with the choice (0: none shown).
  void Click(int command, UINT choice = 0)
  {
    platform::SetPopupMenuHook([choice](const CMenu&, int, int) -> UINT { return choice; });
    CTBWndButton* button = bar->FindButtonById(command);
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->GetRect().IsRectEmpty()) << command;
    const CPoint centre = button->GetRect().CenterPoint();
    QTest::mouseClick(bar->GetWidget(), Qt::LeftButton, {}, QPoint(centre.x, centre.y));
    iotest::DrainPosted();
    platform::SetPopupMenuHook(nullptr);
  }
  // The classes of the views of the page, by name, each with its count.
  static std::map<std::string, int> ViewClasses(CMPIChildFrame* page)
  {
    std::map<std::string, int> classes;
    platform::ForEachChildWindow(page->GetSafeHwnd(), [&](HWND hwnd) {
      if (auto* view = dynamic_cast<CIoViewBase*>(CWnd::FromHandle(hwnd))) ++classes[view->GetRuntimeClass()->m_lpszClassName];
      return true;
    });
    return classes;
  }

  TempWorkDir folder;
  charttest::CShippedFormulas formulas;  // the indicators the pages name
  iotest::CTestHub hub;
  CFaceScheme store;
  std::unique_ptr<CMainFrame> frame;
  CMPIChildFrame* start = nullptr;
  CTBWndSpecial* bar = nullptr;
  std::vector<CString> boxes;
};

TEST_F(FeatureBarPagesTest, EachPageButtonOpensItsShippedPage)
{
  struct Case
  {
    int command;
    UINT choice;  // the entry of the button's menu
    const wchar_t* page;
    std::map<std::string, int> views;  // at least these views, by class
  };
  const Case cases[] = {
      {263, 0, L"一箭三雕", {{"CIoViewKLine", 1}, {"CIoViewChouMa", 1}, {"CIoViewCapitalFlow", 1}}},
      {265, 1, L"操盘提醒", {{"CIoViewKLine", 2}, {"CIoViewPrice", 1}}},
      {265, 2, L"热点挖掘", {{"CIoViewBlockReport", 1}, {"CIoViewReportRank", 3}}},
      {265, 3, L"主力监控", {{"CIoViewMainMonitoring", 1}, {"CIoViewMainTimeSale", 1}, {"CIoViewTrend", 1}}},
      {266, 0, L"大单统计", {{"CIoViewDaDanPaiHang", 1}}},
      {264, 0xFFFF, L"条件选股", {{"CIoViewReportSelect", 1}}},
      {267, 0xFFFF, L"条件选股", {{"CIoViewReportSelect", 1}}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(::testing::PrintToString(CString(c.page)));
    frame->MDIActivate(start);
    iotest::DrainPosted();
    boxes.clear();
    Click(c.command, c.choice);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes.empty() ? CString() : boxes[0]);
    CMPIChildFrame* page = frame->GetActivePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCfmName(), CString(c.page));
    const std::map<std::string, int> found = ViewClasses(page);
    for (const auto& [name, count] : c.views)
    {
      const auto it = found.find(name);
      EXPECT_GE(it == found.end() ? 0 : it->second, count) << name;
    }
  }
}

// What the pages are for shows in their views: the signals of 一箭三雕's and 操盘提醒's charts, 操盘提醒's index chart
// that stays on the composite index, and the market 主力监控 watches.
TEST_F(FeatureBarPagesTest, ThePagesShowWhatTheirNamesSay)
{
  auto views = [](CMPIChildFrame* page) {
    std::vector<CIoViewBase*> all;
    platform::ForEachChildWindow(page->GetSafeHwnd(), [&](HWND hwnd) {
      if (auto* view = dynamic_cast<CIoViewBase*>(CWnd::FromHandle(hwnd))) all.push_back(view);
      return true;
    });
    return all;
  };
  auto indicators = [](CIoViewKLine* kline) {
    CStringArray names;
    kline->GetShownIndexNames(names);
    std::vector<CString> out;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) out.push_back(names[i]);
    std::sort(out.begin(), out.end());
    return out;
  };
  // The merchandise the trader looks at goes to the pages' views of group 1.
  CMerch* stock = hub.Merch(1, L"600000");
  ASSERT_NE(stock, nullptr);

  Click(263);
  CMPIChildFrame* arrow = frame->GetActivePage();
  ASSERT_NE(arrow, nullptr);
  CIoViewKLine* kline = nullptr;
  for (CIoViewBase* view : views(arrow))
    if (auto* k = dynamic_cast<CIoViewKLine*>(view)) kline = k;
  ASSERT_NE(kline, nullptr);
  EXPECT_EQ(indicators(kline), (std::vector<CString>{L"MA", L"VOL", L"个股操盘", L"短线操盘"}));
  // A second click on the open page closes it (the page's object goes with its window).
  const HWND arrowWindow = arrow->GetSafeHwnd();
  Click(263);
  EXPECT_FALSE(::IsWindow(arrowWindow));

  Click(265, 1);
  CMPIChildFrame* reminders = frame->GetActivePage();
  ASSERT_NE(reminders, nullptr);
  std::vector<CIoViewKLine*> charts;
  for (CIoViewBase* view : views(reminders))
    if (auto* k = dynamic_cast<CIoViewKLine*>(view)) charts.push_back(k);
  ASSERT_EQ(charts.size(), 2u);
  if (charts[0]->GetMemberGroupId() != 1) std::swap(charts[0], charts[1]);
  EXPECT_EQ(charts[0]->GetMemberGroupId(), 1);
  EXPECT_TRUE(charts[0]->IsDrawSaneIndex());
  EXPECT_EQ(charts[1]->GetMemberGroupId(), 0);
  ASSERT_NE(charts[1]->GetMerch(), nullptr);
  EXPECT_EQ(charts[1]->GetMerch()->m_StrCode, CString(L"000001"));
  EXPECT_EQ(indicators(charts[1]), (std::vector<CString>{L"MA", L"大盘抄底", L"大盘逃顶"}));

  Click(265, 3);
  CMPIChildFrame* mainForce = frame->GetActivePage();
  ASSERT_NE(mainForce, nullptr);
  CIoViewMainMonitoring* monitor = nullptr;
  for (CIoViewBase* view : views(mainForce))
    if (auto* m = dynamic_cast<CIoViewMainMonitoring*>(view)) monitor = m;
  ASSERT_NE(monitor, nullptr);
  ASSERT_NE(monitor->GetDialog(), nullptr);
  EXPECT_GE(monitor->GetDialog()->ToXml().Find(L"MM_MarketId=\"1\" MM_MarketName=\"上证A股\""), 0);
}

// The pages the frame opens by their name from its commands and tables, rather than making them when missing,
// are shipped: the named page 热点挖掘 (33358), the feature table's pages, the hot-block page of the system
// configuration's default and the multi-merchandise page.
TEST_F(FeatureBarPagesTest, EveryPageTheFrameOpensByNameIsShipped)
{
  std::vector<CString> names;
  for (int id : {136, 137, 138}) names.push_back(CFeatureImageTable::Instance().GetImageName(id));
  for (const wchar_t* page : {L"一箭三雕", L"大单统计", L"条件选股"}) names.push_back(page);
  names.push_back(CLanguage::Instance()->GetText(L"MainFrm_10854_0", L"热门板块"));
  names.push_back(CLanguage::Instance()->GetText(L"MainFrm_10759_0", L"多股同列"));
  for (const CString& name : names)
  {
    SCOPED_TRACE(::testing::PrintToString(name));
    EXPECT_TRUE(fs::exists(fs::path(testpaths::SourceDir()) / "app/data/workspace" /
                           (platform::WideToUtf8(name.Str()) + ".cfm")));
    EXPECT_TRUE(Pages().FindCfm(name));
  }
  frame->MDIActivate(start);
  frame->OpenNamedPage(33358);
  ASSERT_NE(frame->GetActivePage(), nullptr);
  EXPECT_EQ(frame->GetActivePage()->GetCfmName(), CString(L"热点挖掘"));
  EXPECT_TRUE(boxes.empty());
}

}  // namespace

// The system pages shipped in app/data/workspace/: each is built here with the program's own page frame and
// page-file writer (QLNX_WRITE_SHIPPED_PAGES=1 writes them into the source tree), and each shipped file must
// read as a page record and open into a page with the views it is meant to hold.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "app/MainFrame.h"
#include "chart/ChartRegion.h"
#include "common/CommandIds.h"
#include "ioview/CfmManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "ioview/boards/IoViewDaDanPaiHang.h"
#include "ioview/report/IoViewReportRank.h"
#include "ioview/report/IoViewReportSelect.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/IoViewKLine.h"
#include "ioview/analysis/IoViewChouMa.h"
#include "ioview/analysis/IoViewDetail.h"
#include "ioview/IoViewExpTrend.h"
#include "ioview/IoViewRelative.h"
#include "ioview/quote/IoViewSingleReport.h"
#include "ioview/price/IoViewPrice.h"
#include "ioview/IoViewTrend.h"
#include "ioview/IoViewValue.h"
#include "ioview/tradeflow/IoViewCapitalFlow.h"
#include "ioview/tradeflow/IoViewLevel2.h"
#include "ioview/tradeflow/IoViewMainTimeSale.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/EnumChildWindows.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/SystemInfo.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/common/TestPaths.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

namespace fs = std::filesystem;

// View commands: K-line, tick chart, time-and-sales, news, report, time-sharing.
constexpr int KKLine = 33351, KTick = 33352, KTimeSale = 33354, KNews = 33355, KReport = 33357,
              KTrend = 33350, KBlockReport = 33360, KCapitalFlow = 33359, KSingleReport = 33374,
               KPhaseSort = 33369, KArbitrageKLine = 33371, KArbitrageTrend = 33373, KMainMonitoring = 33361;

struct T_ShippedPage
{
  const char* name;
  long system;  // the page tool bar's order, highest first
  std::vector<int> views;
  // Builds the layout into an empty page whose first main view exists.
  std::function<void(CMainFrame&, CMPIChildFrame&)> build;
  // Views without a registry record the page holds besides, by class name.
  std::vector<const char*> classes = {};
  // The page turns the main frame's lock mode on when it opens, so that its views of one group follow one
  // merchandise.
  bool lock = false;
  // The merchandise every view of the page opens on until the user chooses another.
  int market = 0;
  const wchar_t* code = L"000001";
  // Views that sit behind another in its container (not a main view of their own).
  int behind = 0;
};

CIoViewManager& ContainerOf(CTavrinView* view) { return view->GetIoViewManager(); }

// A view without a registry record, made by class, as the only tab of its container.
void AddViewByClass(CIoViewManager& container, CIoViewBase* view)
{
  view->SetViewData(CIoViewBase::GetDocumentViewData());
  view->SetIoViewManager(&container);
  ASSERT_TRUE(view->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &container, CRect(0, 0, 0, 0), KIoViewControlId));
  container.AddIoView(view);
  container.AddTab(L"", L"", L"");
  container.SetTabImage(container.GetTabCount() - 1, 0);
}

// A ranking board of the catalogue's rank, chosen before its window exists so that its first request names it.
void AddRankBoard(CIoViewManager& container, int iRank)
{
  auto* board = new CIoViewReportRank;
  board->SetViewData(CIoViewBase::GetDocumentViewData());
  board->SetIoViewManager(&container);
  board->SelectRankByIndex(iRank);
  AddViewByClass(container, board);
}

std::vector<T_ShippedPage> ShippedPages()
{
  auto single = [](int cmd) {
    return [cmd](CMainFrame& frame, CMPIChildFrame& page) {
      frame.CreateIoView(cmd, TRUE, &ContainerOf(page.GetActiveMainViewPtr()));
    };
  };
  // A chart on the left, the price panel (a view without a record, made by class) on the right, over
  // time-and-sales when given; all follow group 1, and the page turns lock mode on so they follow one code.
  auto chartWithPrice = [](int chart, int below, int behind = 0) {
    return [chart, below, behind](CMainFrame& frame, CMPIChildFrame& page) {
      CTavrinView* left = page.GetActiveMainViewPtr();
      frame.CreateIoView(chart, TRUE, &ContainerOf(left));
      CTavrinView* right = page.InsertViewToLayout(left, ELIRight, 0.72);
      CIoViewManager& container = ContainerOf(right);
      AddViewByClass(container, new CIoViewPrice);
      ContainerOf(left).SetGroupId(1);
      container.SetGroupId(1);
      if (below)
      {
        CTavrinView* bottom = page.InsertViewToLayout(right, ELIBottom, 0.6);
        frame.CreateIoView(below, TRUE, &ContainerOf(bottom));
        if (behind)
        {
          // A second view of the same container, behind the first: the feature bar brings it forward.
          frame.CreateIoView(behind, FALSE, &ContainerOf(bottom));
          ContainerOf(bottom).SelectIoView(0);
        }
        ContainerOf(bottom).SetGroupId(1);
      }
      page.ActivateFirstView(left);
    };
  };
  // The day K-line chart on the left, the chip view (a view without a record, made by class) beside it and the
  // trend-signal panel on the right; all follow group 1, so the chip view links to the chart at once. The chip
  // view has the chart's whole height: its profile stands beside the chart's main region, its statistics lines
  // beneath, beside the sub-charts.
  auto chartWithChips = [](CMainFrame& frame, CMPIChildFrame& page) {
    CTavrinView* left = page.GetActiveMainViewPtr();
    frame.CreateIoView(KKLine, TRUE, &ContainerOf(left));
    CTavrinView* right = page.InsertViewToLayout(left, ELIRight, 0.57);
    CIoViewManager& container = ContainerOf(right);
    AddViewByClass(container, new CIoViewChouMa);
    CTavrinView* below = page.InsertViewToLayout(right, ELIRight, 0.47);
    CIoViewManager& lower = ContainerOf(below);
    AddViewByClass(lower, new CIoViewDetail);
    ContainerOf(left).SetGroupId(1);
    container.SetGroupId(1);
    lower.SetGroupId(1);
    page.ActivateFirstView(left);
  };
  // Four ranking boards of block -1 in two rows: rise and fall, amount and volume ratio.
  auto rankings = [](CMainFrame& frame, CMPIChildFrame& page) {
    (void)frame;
    CTavrinView* topLeft = page.GetActiveMainViewPtr();
    CTavrinView* bottomLeft = page.InsertViewToLayout(topLeft, ELIBottom, 0.5);
    CTavrinView* topRight = page.InsertViewToLayout(topLeft, ELIRight, 0.5);
    CTavrinView* bottomRight = page.InsertViewToLayout(bottomLeft, ELIRight, 0.5);
    const int ranks[4] = {0, 1, 8, 5};
    CTavrinView* mains[4] = {topLeft, topRight, bottomLeft, bottomRight};
    for (int i = 0; i < 4; ++i) AddRankBoard(ContainerOf(mains[i]), ranks[i]);
    page.ActivateFirstView(topLeft);
  };
  // The time-sharing chart above, the expanded trend view (a view without a record, made by class) below: both
  // follow group 1, so the merchandise typed in shows beside its market's index.
  auto chartOverIndex = [](CMainFrame& frame, CMPIChildFrame& page) {
    CTavrinView* top = page.GetActiveMainViewPtr();
    frame.CreateIoView(KTrend, TRUE, &ContainerOf(top));
    CTavrinView* bottom = page.InsertViewToLayout(top, ELIBottom, 0.6);
    CIoViewManager& container = ContainerOf(bottom);
    AddViewByClass(container, new CIoViewExpTrend);
    ContainerOf(top).SetGroupId(1);
    container.SetGroupId(1);
    page.ActivateFirstView(top);
  };
  // The painted quote page on the left, the K-line chart above the related table on the right (both views without a
  // record, made by class); all follow group 1, so a ticked row of the table is an overlay of the chart.
  auto hongKongQuote = [](CMainFrame& frame, CMPIChildFrame& page) {
    CTavrinView* left = page.GetActiveMainViewPtr();
    AddViewByClass(ContainerOf(left), new CIoViewSingleReport);
    CTavrinView* right = page.InsertViewToLayout(left, ELIRight, 0.55);
    frame.CreateIoView(KKLine, TRUE, &ContainerOf(right));
    CTavrinView* below = page.InsertViewToLayout(right, ELIBottom, 0.62);
    AddViewByClass(ContainerOf(below), new CIoViewRelative);
    for (CTavrinView* main : {left, right, below}) ContainerOf(main).SetGroupId(1);
    page.ActivateFirstView(left);
  };
  // A chart or quote page on the left and a view without a record (made by class) on the right, both of group 1.
  auto besideClass = [](int left, std::function<CIoViewBase*()> make) {
    return [left, make](CMainFrame& frame, CMPIChildFrame& page) {
      CTavrinView* main = page.GetActiveMainViewPtr();
      frame.CreateIoView(left, TRUE, &ContainerOf(main));
      CTavrinView* right = page.InsertViewToLayout(main, ELIRight, 0.6);
      CIoViewManager& container = ContainerOf(right);
      AddViewByClass(container, make());
      ContainerOf(main).SetGroupId(1);
      container.SetGroupId(1);
      page.ActivateFirstView(main);
    };
  };
  // The block report above, the quote report below: a double click on a block shows its members there.
  auto blocksOverReport = [](CMainFrame& frame, CMPIChildFrame& page) {
    CTavrinView* top = page.GetActiveMainViewPtr();
    frame.CreateIoView(KBlockReport, TRUE, &ContainerOf(top));
    CTavrinView* bottom = page.InsertViewToLayout(top, ELIBottom, 0.55);
    frame.CreateIoView(KReport, TRUE, &ContainerOf(bottom));
    page.ActivateFirstView(top);
  };
  // The screening result report alone; the feature bar's 条件选股 buttons open it.
  auto screening = [](CMainFrame& frame, CMPIChildFrame& page) {
    (void)frame;
    CTavrinView* main = page.GetActiveMainViewPtr();
    AddViewByClass(ContainerOf(main), new CIoViewReportSelect);
    page.ActivateFirstView(main);
  };
  // The big-order ranking board alone; the feature bar's 大单统计 button opens it.
  auto bigOrders = [](CMainFrame& frame, CMPIChildFrame& page) {
    (void)frame;
    CTavrinView* main = page.GetActiveMainViewPtr();
    AddViewByClass(ContainerOf(main), new CIoViewDaDanPaiHang);
    page.ActivateFirstView(main);
  };
  // A view of a command on the left, a view without a record (made by class) above a view of a command on the
  // right; the right-hand views follow group 1, the left one too when bLeftInGroup.
  auto leftAndRightOverBelow = [](int left, std::function<CIoViewBase*()> makeRight, int below, double leftShare,
                                  double rightTopShare, bool bLeftInGroup) {
    return [=](CMainFrame& frame, CMPIChildFrame& page) {
      CTavrinView* main = page.GetActiveMainViewPtr();
      frame.CreateIoView(left, TRUE, &ContainerOf(main));
      CTavrinView* right = page.InsertViewToLayout(main, ELIRight, leftShare);
      AddViewByClass(ContainerOf(right), makeRight());
      CTavrinView* bottom = page.InsertViewToLayout(right, ELIBottom, rightTopShare);
      frame.CreateIoView(below, TRUE, &ContainerOf(bottom));
      for (CTavrinView* pane : {right, bottom}) ContainerOf(pane).SetGroupId(1);
      if (bLeftInGroup) ContainerOf(main).SetGroupId(1);
      page.ActivateFirstView(main);
    };
  };
  // The feature bar's pages. 一箭三雕: one merchandise three ways, the day K-line with its short-term signals on the
  // left, its chips above its capital flow on the right, all of group 1.
  auto klineChipsAndFlow =
      leftAndRightOverBelow(KKLine, [] { return new CIoViewChouMa; }, KCapitalFlow, 0.7, 0.55, true);
  // 操盘提醒: the merchandise's K-line with its trend signals above the composite index's K-line with its bottom and
  // top signals (a container of no group, so it stays on the index), the price panel on the right.
  auto reminders = [](CMainFrame& frame, CMPIChildFrame& page) {
    CTavrinView* top = page.GetActiveMainViewPtr();
    frame.CreateIoView(KKLine, TRUE, &ContainerOf(top));
    CTavrinView* right = page.InsertViewToLayout(top, ELIRight, 0.72);
    AddViewByClass(ContainerOf(right), new CIoViewPrice);
    CTavrinView* bottom = page.InsertViewToLayout(top, ELIBottom, 0.6);
    frame.CreateIoView(KKLine, TRUE, &ContainerOf(bottom));
    ContainerOf(top).SetGroupId(1);
    ContainerOf(right).SetGroupId(1);
    ContainerOf(bottom).SetGroupId(0);
    page.ActivateFirstView(top);
  };
  // 热点挖掘: the hot blocks above three ranking boards of block -1 that show where money and volume gather now:
  // the 5-minute rise, the volume ratio and the amount.
  auto hotSpots = [](CMainFrame& frame, CMPIChildFrame& page) {
    CTavrinView* top = page.GetActiveMainViewPtr();
    frame.CreateIoView(KBlockReport, TRUE, &ContainerOf(top));
    CTavrinView* left = page.InsertViewToLayout(top, ELIBottom, 0.5);
    CTavrinView* middle = page.InsertViewToLayout(left, ELIRight, 0.34);
    CTavrinView* right = page.InsertViewToLayout(middle, ELIRight, 0.5);
    const int ranks[3] = {3, 5, 8};
    CTavrinView* mains[3] = {left, middle, right};
    for (int i = 0; i < 3; ++i) AddRankBoard(ContainerOf(mains[i]), ranks[i]);
    page.ActivateFirstView(top);
  };
  // 主力监控: the main-force monitor on the left, the main-force trades above the merchandise's time-sharing chart on
  // the right (group 1, so the trades' tab 当前 and the chart show the merchandise of the page).
  auto mainForce =
      leftAndRightOverBelow(KMainMonitoring, [] { return new CIoViewMainTimeSale; }, KTrend, 0.58, 0.55, false);
  return {
      {"一箭三雕", 0, {KKLine, KCapitalFlow}, klineChipsAndFlow, {"CIoViewChouMa"}, false, 1, L"600000"},
      {"操盘提醒", 0, {KKLine, KKLine}, reminders, {"CIoViewPrice"}, false, 1, L"600000"},
      {"热点挖掘", 0, {KBlockReport}, hotSpots, {"CIoViewReportRank", "CIoViewReportRank", "CIoViewReportRank"}},
      {"主力监控", 0, {KMainMonitoring, KTrend}, mainForce, {"CIoViewMainTimeSale"}},
      {"大单统计", 0, {}, bigOrders, {"CIoViewDaDanPaiHang"}},
      {"热门板块", 0, {KBlockReport, KReport}, blocksOverReport},
      {"条件选股", 0, {}, screening, {"CIoViewReportSelect"}},
      {"板块排名", 0, {}, rankings, {"CIoViewReportRank", "CIoViewReportRank", "CIoViewReportRank", "CIoViewReportRank"}},
      {"报价列表", 5, {KReport}, single(KReport)},
      {"买卖盘", 0, {KTrend}, chartWithPrice(KTrend, 0), {"CIoViewPrice"}, true},
      {"K线分析", 4, {KKLine, KTimeSale, KCapitalFlow}, chartWithPrice(KKLine, KTimeSale, KCapitalFlow), {"CIoViewPrice"},
       true, 0, L"000001", 1},
      {"分时走势", 3, {KTrend}, chartWithPrice(KTrend, 0), {"CIoViewPrice"}, true},
      {"汇澜资讯", 2, {KNews}, single(KNews)},
      {"闪电图", 1, {KTick}, single(KTick)},
      {"筹码分布", 0, {KKLine}, chartWithChips, {"CIoViewChouMa", "CIoViewDetail"}, true, 1, L"600000"},
      {"分时大盘", 0, {KTrend}, chartOverIndex, {"CIoViewExpTrend"}},
      {"港股报价", 0, {KKLine}, hongKongQuote, {"CIoViewSingleReport", "CIoViewRelative"}, true, 2002, L"00005"},
      {"参考数据", 0, {KTrend}, besideClass(KTrend, [] { return new CIoViewValue; }), {"CIoViewValue"}},
      {"Level2详情", 0, {KSingleReport}, besideClass(KSingleReport, [] { return new CIoViewLevel2; }), {"CIoViewLevel2"},
       false, 2002, L"00005"},
      {"阶段排行", 0, {KPhaseSort}, single(KPhaseSort)},
      {"套利K线", 0, {KArbitrageKLine}, single(KArbitrageKLine)},
      {"套利分时", 0, {KArbitrageTrend}, single(KArbitrageTrend)},
  };
}

fs::path ShippedFolder() { return fs::path(testpaths::SourceDir()) / "app/data/workspace"; }

CString W(const std::string& utf8) { return CString(platform::Utf8ToWide(utf8).c_str()); }

class ShippedPagesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    store.Init(nullptr);
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    frame = frametest::StartFrame(&hub.hub, 1200, 800);
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override
  {
    frametest::StopFrame(frame);
  }

  // 600000 of market 1, the chip page's merchandise, in the hub's model.
  CMerch* AddChipPageMerch()
  {
    CMarket* market = nullptr;
    if (!hub.hub.m_MerchManager.FindMarket(1, market) || !market) return nullptr;
    CMerchInfo info;
    info.m_iMarketId = 1;
    info.m_StrCode = L"600000";
    return market->AddMerch(info);
  }
  static bool LoadChipPage(TiXmlDocument& doc, const char* name = "筹码分布.cfm")
  {
    const fs::path file = ShippedFolder() / name;
    return doc.LoadFile(file.string().c_str(), TIXML_ENCODING_UTF8);
  }

  TempWorkDir folder;
  iotest::CTestHub hub;
  CFaceScheme store;
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(ShippedPagesTest, PagesAreBuiltWithTheProgramsWriter)
{
  const char* target = std::getenv("QLNX_WRITE_SHIPPED_PAGES");
  const fs::path out = target && *target == '1' ? ShippedFolder() : folder.Path() / "workspace";
  fs::create_directories(out);
  for (const T_ShippedPage& shipped : ShippedPages())
  {
    CMPIChildFrame* page = frame->OpenNewPage(TRUE);
    ASSERT_NE(page, nullptr);
    page->SetChildFrameTitle(W(shipped.name), TRUE);
    shipped.build(*frame, *page);
    // Every view opens on the page's merchandise (the Shanghai composite index, market 0, "000001", unless the
    // page names another) until the user chooses another; the test model may not have it, so one of that key is
    // added.
    CMerch* index = hub.Merch(shipped.market, shipped.code);
    CMarket* pageMarket = nullptr;
    if (!index && !hub.hub.m_MerchManager.FindMarket(shipped.market, pageMarket))
      hubtest::BuildModel(hub.hub.m_MerchManager, {{shipped.market, {}}});
    if (!index)
    {
      CMerchInfo info;
      info.m_iMarketId = shipped.market;
      info.m_StrCode = shipped.code;
      // A Hong Kong stock is one the quote pages take.
      if (shipped.market == 2002) info.m_iInt8 = CMerchInfo::KInfoFlagQuotePage;
      CMarket* market = nullptr;
      if (!hub.hub.m_MerchManager.FindMarket(shipped.market, market) || !market)
      {
        auto added = std::make_unique<CMarket>(hub.hub.m_MerchManager.m_aBreeds[0].get());
        added->m_iMarketId = shipped.market;
        market = added.get();
        hub.hub.m_MerchManager.m_aBreeds[0]->AddMarket(std::move(added));
      }
      index = market->AddMerch(info);
    }
    platform::ForEachChildWindow(page->GetSafeHwnd(), [&](HWND hwnd) {
      if (auto* view = dynamic_cast<CIoViewBase*>(CWnd::FromHandle(hwnd)))
        view->OnVDataMerchChanged(shipped.market, shipped.code, index);
      return true;
    });
    T_CfmFileInfo info;
    info.m_strVersion = L"1.0.0.1";
    info.m_iSystem = shipped.system;
    const fs::path file = out / (std::string(shipped.name) + ".cfm");
    if (shipped.lock) frame->SendMessage(WM_COMMAND, ID_LOCK_MODE, 0);
    ASSERT_TRUE(CCfmManager::WriteCfmFile(W(file.string()), info, page)) << file;
    if (shipped.lock) frame->SendMessage(WM_COMMAND, ID_LOCK_MODE, 0);
    page->DestroyWindow();
  }
}

TEST_F(ShippedPagesTest, ShippedFilesOpenIntoTheirViews)
{
  CCfmManager manager;
  for (const T_ShippedPage& shipped : ShippedPages())
  {
    SCOPED_TRACE(shipped.name);
    const fs::path file = ShippedFolder() / (std::string(shipped.name) + ".cfm");
    T_CfmFileInfo info;
    ASSERT_TRUE(manager.ReadCfmFileInfo(W(file.string()), info, true));
    EXPECT_EQ(info.m_iSystem, shipped.system);
    EXPECT_FALSE(info.m_bReadOnly || info.m_bSecret);

    // A K-line view stored with an empty indicator list opens without its volume and indicator sub-charts;
    // shipped K-line views carry no list and take the chart's defaults.
    const std::string text = TempWorkDir::ReadFile(file);
    for (size_t at = text.find("IoViewType=\"IoViewKLine\""); at != std::string::npos;
         at = text.find("IoViewType=\"IoViewKLine\"", at + 1))
    {
      const size_t close = text.find('>', at);
      ASSERT_NE(close, std::string::npos);
      if (text[close - 1] == '/') continue;
      const size_t end = text.find("</IoView>", close);
      EXPECT_EQ(text.substr(close, end - close).find("<Indexs />"), std::string::npos);
    }

    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(file.string().c_str(), TIXML_ENCODING_UTF8));
    auto* page = new CMPIChildFrame;
    ASSERT_TRUE(page->Create(nullptr, L"qlnx", 0, CRect(0, 0, 800, 600), frame.get()));
    frame->SetLockMode(FALSE);
    ASSERT_TRUE(page->FromXml(doc.RootElement()->FirstChildElement("ChildFrame")));
    EXPECT_EQ(frame->IsLockMode(), shipped.lock ? TRUE : FALSE);
    // Every view the page is meant to hold is there, by its registry class.
    std::vector<CTavrinView*> mains;
    platform::ForEachChildWindow(page->GetSafeHwnd(), [&](HWND hwnd) {
      if (auto* main = dynamic_cast<CTavrinView*>(CWnd::FromHandle(hwnd))) mains.push_back(main);
      return true;
    });
    int found = 0;
    // Each command is counted once, however many of its views the page holds.
    std::vector<int> cmds = shipped.views;
    std::sort(cmds.begin(), cmds.end());
    cmds.erase(std::unique(cmds.begin(), cmds.end()), cmds.end());
    for (int cmd : cmds)
    {
      const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(cmd);
      ASSERT_NE(record, nullptr);
      for (CTavrinView* main : mains)
        for (int i = 0; i < main->GetIoViewManager().GetIoViewCount(); ++i)
          if (main->GetIoViewManager().GetIoView(i)->GetRuntimeClass() == record->m_pIoViewClass) ++found;
    }
    // Each class name is counted once, however many of its views the page holds.
    std::vector<std::string> names(shipped.classes.begin(), shipped.classes.end());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names)
      for (CTavrinView* main : mains)
        for (int i = 0; i < main->GetIoViewManager().GetIoViewCount(); ++i)
          if (std::strcmp(main->GetIoViewManager().GetIoView(i)->GetRuntimeClass()->m_lpszClassName, name.c_str()) == 0) ++found;
    EXPECT_EQ(found, (int)(shipped.views.size() + shipped.classes.size()));
    EXPECT_EQ((int)mains.size(), (int)(shipped.views.size() + shipped.classes.size()) - shipped.behind);
    page->DestroyWindow();
  }
}

}  // namespace

namespace {

// The K-line and chip views of a chip page.
void FindChipPageViews(CMPIChildFrame* page, CIoViewKLine*& kline, CIoViewChouMa*& chip)
{
  kline = nullptr;
  chip = nullptr;
  platform::ForEachChildWindow(page->GetSafeHwnd(), [&](HWND hwnd) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (auto* k = dynamic_cast<CIoViewKLine*>(wnd)) kline = k;
    if (auto* c = dynamic_cast<CIoViewChouMa*>(wnd)) chip = c;
    return true;
  });
}

// n day bars of 600000 in its cache, rising and falling around 10.
void PutChipPageBars(CMerch* merch, int n)
{
  merch->m_aKLineNodes.clear();
  merch->m_aKLineNodes.push_back(std::make_unique<CMerchKLineNode>());
  CMerchKLineNode* node = merch->m_aKLineNodes.back().get();
  node->m_eKLineTypeBase = EKTBDay;
  node->m_iMarketId = 1;
  node->m_StrCode = L"600000";
  for (int i = 0; i < n; ++i)
  {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(2026, 1, 1, 0, 0, 0).GetTime() + (int64_t)i * 86400;
    k.m_fPriceOpen = k.m_fPriceClose = 10.0f + 0.01f * (float)(i % 50);
    k.m_fPriceHigh = k.m_fPriceClose + 0.2f;
    k.m_fPriceLow = k.m_fPriceClose - 0.2f;
    k.m_fVolume = 1000.0f;
    node->m_aKLines.Add(k);
  }
}

}  // namespace

namespace {

// The chip page: a K-line view's notices reach the chip view of its page and group, and no other.
TEST_F(ShippedPagesTest, ChipPageNoticesReachTheChipViewOfTheSameGroupOnly)
{
  TiXmlDocument doc;
  ASSERT_TRUE(LoadChipPage(doc));
  auto* page = new CMPIChildFrame;
  ASSERT_TRUE(page->Create(nullptr, L"qlnx", 0, CRect(0, 0, 800, 600), frame.get()));
  ASSERT_TRUE(page->FromXml(doc.RootElement()->FirstChildElement("ChildFrame")));
  CIoViewKLine* kline = nullptr;
  CIoViewChouMa* chip = nullptr;
  FindChipPageViews(page, kline, chip);
  ASSERT_NE(kline, nullptr);
  ASSERT_NE(chip, nullptr);
  T_KLineChouMaNotify notice;
  notice.m_pKLineView = kline;
  notice.m_iKind = 5;  // no such kind: nothing
  NotifyChouMaViews(notice);
  if (chip->GetKLineView() == nullptr)
  {
    notice.m_iKind = 0;
    NotifyChouMaViews(notice);
  }
  EXPECT_EQ(chip->GetKLineView(), kline);
  // Another group: the chip view is not touched by the chart's notices.
  chip->AttachKLineView(nullptr);
  chip->GetIoViewManager()->SetGroupId(2);
  notice.m_iKind = 0;
  NotifyChouMaViews(notice);
  EXPECT_EQ(chip->GetKLineView(), nullptr);
  page->DestroyWindow();
}

}  // namespace

namespace {

// The chip page's chip view follows the bars of its chart as they arrive.
TEST_F(ShippedPagesTest, ChipPageFollowsTheChartsBars)
{
  CMerch* merch = AddChipPageMerch();
  ASSERT_NE(merch, nullptr);
  TiXmlDocument doc;
  ASSERT_TRUE(LoadChipPage(doc));
  auto* page = new CMPIChildFrame;
  ASSERT_TRUE(page->Create(nullptr, L"qlnx", 0, CRect(0, 0, 800, 600), frame.get()));
  ASSERT_TRUE(page->FromXml(doc.RootElement()->FirstChildElement("ChildFrame")));
  CIoViewKLine* kline = nullptr;
  CIoViewChouMa* chip = nullptr;
  FindChipPageViews(page, kline, chip);
  ASSERT_NE(kline, nullptr);
  ASSERT_NE(chip, nullptr);
  ASSERT_EQ(kline->GetMerch(), merch);
  auto put = [&](int n) {
    PutChipPageBars(merch, n);
    kline->OnVDataMerchKLineUpdate(merch);
    iotest::DrainPosted();
  };
  put(3);
  EXPECT_EQ(chip->GetKLineView(), kline);
  EXPECT_EQ(chip->GetKLines().GetSize(), 3);
  put(300);
  EXPECT_EQ(chip->GetKLines().GetSize(), 300);
  page->DestroyWindow();
}

}  // namespace

namespace {

// The chip page gives the chip view the chart's whole height: its profile stands beside the chart's main region on
// the chart's price scale, and its statistics lines beneath it, beside the sub-charts, where the profile does not
// reach.
TEST_F(ShippedPagesTest, ChipPageLeavesTheStatisticsLinesBelowTheChartsPrices)
{
  CMerch* merch = AddChipPageMerch();
  ASSERT_NE(merch, nullptr);
  TiXmlDocument doc;
  ASSERT_TRUE(LoadChipPage(doc));
  for (const CSize size : {CSize(800, 600), CSize(1400, 850)})
  {
    auto* page = new CMPIChildFrame;
    ASSERT_TRUE(page->Create(nullptr, L"qlnx", WS_VISIBLE, CRect(0, 0, size.cx, size.cy), frame.get()));
    ASSERT_TRUE(page->FromXml(doc.RootElement()->FirstChildElement("ChildFrame")));
    page->ActivateFirstView(page->GetLoadedActiveView());
    page->MoveWindow(0, 0, size.cx, size.cy);
    iotest::DrainPosted();
    CIoViewKLine* kline = nullptr;
    CIoViewChouMa* chip = nullptr;
    FindChipPageViews(page, kline, chip);
    ASSERT_NE(kline, nullptr);
    ASSERT_NE(chip, nullptr);
    PutChipPageBars(merch, 300);
    kline->OnVDataMerchKLineUpdate(merch);
    kline->SetRedrawFlags(CIoViewChart::KRedrawAll);
    kline->DrawChart();
    iotest::DrainPosted();
    if (chip->GetKLineView() != kline) chip->AttachKLineView(kline);
    ASSERT_EQ(chip->GetKLineView(), kline);
    CRect plot = kline->GetMainRegion()->GetPlotRect();
    kline->ClientToScreen(&plot);
    chip->ScreenToClient(&plot);
    EXPECT_GE(chip->GetStatisticsTop(), chip->GetChartRect().bottom) << size.cx;
    EXPECT_GE(chip->GetStatisticsTop(), plot.bottom) << size.cx;
    page->DestroyWindow();
  }
}

}  // namespace

namespace {

// Pixels of the colour within the rectangle of the picture.
int CountPixels(const QImage& image, const CRect& area, COLORREF clr)
{
  int n = 0;
  for (int y = std::max<int>(0, area.top); y < std::min<int>(image.height(), area.bottom); ++y)
    for (int x = std::max<int>(0, area.left); x < std::min<int>(image.width(), area.right); ++x)
    {
      const QRgb p = image.pixel(x, y);
      if (RGB(qRed(p), qGreen(p), qBlue(p)) == clr) ++n;
    }
  return n;
}

// 一箭三雕 as the page stands in the frame: the chart on the left, its chips above its capital flow on the right. The
// chips' pane is lower than their chart's price scale and their statistics lines fill most of it: the chips stand
// beside and under those lines on the chart's scale. The capital flow lays each section below the one above
// over the height that is left, so the trade detail (and in a taller page the net amount) show under the pie.
TEST_F(ShippedPagesTest, ArrowPageShowsTheChipsAndEveryCapitalFlowSection)
{
  CMerch* merch = AddChipPageMerch();
  ASSERT_NE(merch, nullptr);
  TiXmlDocument doc;
  ASSERT_TRUE(LoadChipPage(doc, "一箭三雕.cfm"));
  constexpr COLORREF kBack = RGB(0, 0, 0), kLoss = RGB(0, 0, 255), kProfit = RGB(255, 0, 0), kText = RGB(0, 255, 0);
  const struct
  {
    CSize page;
    bool chipsUnderRows;  // the chips' chart reaches down beside their statistics lines
    bool net;             // the net amount starts inside the capital flow's pane
  } cases[] = {{CSize(1600, 610), true, false}, {CSize(1400, 1200), false, true}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.page.cy);
    auto* page = new CMPIChildFrame;
    ASSERT_TRUE(page->Create(nullptr, L"qlnx", WS_VISIBLE, CRect(0, 0, c.page.cx, c.page.cy), frame.get()));
    ASSERT_TRUE(page->FromXml(doc.RootElement()->FirstChildElement("ChildFrame")));
    page->ActivateFirstView(page->GetLoadedActiveView());
    page->MoveWindow(0, 0, c.page.cx, c.page.cy);
    iotest::DrainPosted();
    CIoViewKLine* kline = nullptr;
    CIoViewChouMa* chip = nullptr;
    FindChipPageViews(page, kline, chip);
    CIoViewCapitalFlow* flow = nullptr;
    platform::ForEachChildWindow(page->GetSafeHwnd(), [&](HWND hwnd) {
      if (auto* f = dynamic_cast<CIoViewCapitalFlow*>(CWnd::FromHandle(hwnd))) flow = f;
      return true;
    });
    ASSERT_NE(kline, nullptr);
    ASSERT_NE(chip, nullptr);
    ASSERT_NE(flow, nullptr);
    PutChipPageBars(merch, 300);
    kline->OnVDataMerchKLineUpdate(merch);
    kline->SetRedrawFlags(CIoViewChart::KRedrawAll);
    kline->DrawChart();
    iotest::DrainPosted();
    if (chip->GetKLineView() != kline) chip->AttachKLineView(kline);
    ASSERT_EQ(chip->GetKLineView(), kline);
    chip->SetMode(0);
    chip->SetIoViewColor(ESCBackground, kBack);
    chip->SetIoViewColor(ESCGuideLine1, kLoss);
    chip->SetIoViewColor(ESCGuideLine2, kProfit);
    chip->SetIoViewColor(ESCText, kText);
    chip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const QImage chips = chip->GetWidget()->grab().toImage();
    chips.save(TestImagePath(c.page.cy < 800 ? "arrow-page-chips-low.png" : "arrow-page-chips-tall.png"));
    CRect client;
    chip->GetClientRect(&client);
    const CRect chart = chip->GetChartRect();
    auto chipPixels = [&](const CRect& area) { return CountPixels(chips, area, kLoss) + CountPixels(chips, area, kProfit); };
    EXPECT_GT(chipPixels(chart), 0);
    // In the low pane the chart reaches down beside the statistics lines, and so do the chips: beside the lowest
    // four of the six lines, under the profit bar (framed in the chips' colours itself).
    const int rows = chip->GetStatisticsTop();
    EXPECT_EQ(chart.bottom > rows, c.chipsUnderRows);
    if (c.chipsUnderRows)
    {
      const int K = (client.bottom - rows) / 6;
      EXPECT_GT(chipPixels(CRect(client.left, client.bottom - 4 * K, client.right, std::min<int>(chart.bottom, client.bottom))), 0);
    }

    CRect pane;
    flow->GetClientRect(&pane);
    const CRect detail = flow->GetDetailRect(), net = flow->GetNetRect();
    ASSERT_FALSE(detail.IsRectEmpty());
    EXPECT_EQ(detail.top, flow->GetCompareRect().bottom);
    EXPECT_LT(detail.top, pane.bottom);
    EXPECT_EQ(!net.IsRectEmpty(), c.net);
    if (c.net)
    {
      EXPECT_EQ(net.top, detail.bottom);
    }
    flow->SetIoViewColor(ESCBackground, kBack);
    flow->SetIoViewColor(ESCText, kText);
    flow->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const QImage sections = flow->GetWidget()->grab().toImage();
    sections.save(TestImagePath(c.page.cy < 800 ? "arrow-page-flow-low.png" : "arrow-page-flow-tall.png"));
    // The captions are written in the text colour at the top of their sections.
    EXPECT_GT(CountPixels(sections, CRect(detail.left, detail.top, detail.right, std::min(detail.top + 40, pane.bottom)), kText), 0);
    if (c.net)
    {
      EXPECT_GT(CountPixels(sections, CRect(net.left, net.top, net.right, net.top + 40), kText), 0);
    }
    page->DestroyWindow();
  }
}

// The chips follow the bar under the pointer on the chart; once the pointer leaves the chart they keep that bar's
// date and the profit line keeps the price it was last told.
TEST_F(ShippedPagesTest, ArrowPageChipsKeepTheLastBarAndPriceOfThePointer)
{
  CMerch* merch = AddChipPageMerch();
  ASSERT_NE(merch, nullptr);
  TiXmlDocument doc;
  ASSERT_TRUE(LoadChipPage(doc, "一箭三雕.cfm"));
  auto* page = new CMPIChildFrame;
  ASSERT_TRUE(page->Create(nullptr, L"qlnx", WS_VISIBLE, CRect(0, 0, 1600, 610), frame.get()));
  ASSERT_TRUE(page->FromXml(doc.RootElement()->FirstChildElement("ChildFrame")));
  page->ActivateFirstView(page->GetLoadedActiveView());
  page->MoveWindow(0, 0, 1600, 610);
  iotest::DrainPosted();
  CIoViewKLine* kline = nullptr;
  CIoViewChouMa* chip = nullptr;
  FindChipPageViews(page, kline, chip);
  ASSERT_NE(kline, nullptr);
  ASSERT_NE(chip, nullptr);
  PutChipPageBars(merch, 300);
  kline->OnVDataMerchKLineUpdate(merch);
  std::vector<T_KLineChouMaNotify> told;
  SetChouMaNoticeObserver([&told](const T_KLineChouMaNotify& n) { told.push_back(n); });
  CWnd* under = nullptr;
  SetWindowFromPointTestHook([&under](POINT) { return under; });
  // The chart repaints with the pointer where it stands, and tells its chip views.
  auto paintWithPointerAt = [&](CPoint screen) {
    SetCursorPos(screen.x, screen.y);
    told.clear();
    kline->SetRedrawFlags(CIoViewChart::KRedrawAll);
    kline->DrawChart();
    iotest::DrainPosted();
  };
  paintWithPointerAt(CPoint(-50, -50));
  if (chip->GetKLineView() != kline) chip->AttachKLineView(kline);
  ASSERT_EQ(chip->GetKLineView(), kline);
  chip->SetMode(0);  // six statistics lines, no legend
  const CGmtTime last = chip->GetKLines()[chip->GetKLines().GetSize() - 1].m_TimeCurrent;
  chip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(chip->GetCursorTime(), last);

  CChartRegion* main = kline->GetMainRegion();
  ASSERT_NE(main, nullptr);
  ASSERT_GT(main->GetXAxisNodes().GetSize(), 20);
  const CRect plot = main->GetPlotRect();
  CPoint over(main->GetXAxisNodes()[10].m_iCenterPixel, plot.top + plot.Height() / 3);
  kline->ClientToScreen(&over);
  under = kline;
  paintWithPointerAt(over);
  ASSERT_FALSE(told.empty());
  const T_KLineChouMaNotify hovered = told.back();
  ASSERT_EQ(hovered.m_iKind, 2);
  EXPECT_EQ(chip->GetCursorTime(), CGmtTime(hovered.m_iTime));
  EXPECT_NE(chip->GetCursorTime(), last);
  EXPECT_FLOAT_EQ(chip->GetCursorPrice(), hovered.m_fPrice);
  const CString date = chip->DateText();
  chip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const QImage onChart = chip->GetWidget()->grab().toImage();

  under = nullptr;
  paintWithPointerAt(CPoint(-50, -50));
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back().m_iKind, 4);
  chip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_FALSE(chip->IsRecalcPending());
  EXPECT_EQ(chip->GetCursorTime(), CGmtTime(hovered.m_iTime));
  EXPECT_EQ(chip->DateText(), date);
  EXPECT_FLOAT_EQ(chip->GetCursorPrice(), hovered.m_fPrice);
  // What the trader reads is unchanged: the date line and the profit line at the price last told (the fourth
  // and sixth lines from the bottom).
  const QImage offChart = chip->GetWidget()->grab().toImage();
  onChart.save(TestImagePath("arrow-page-chips-on-chart.png"));
  offChart.save(TestImagePath("arrow-page-chips-off-chart.png"));
  ASSERT_EQ(onChart.size(), offChart.size());
  CRect client;
  chip->GetClientRect(&client);
  const int K = (client.bottom - chip->GetStatisticsTop()) / 6;
  for (int line : {4, 6})
  {
    const QRect band(0, client.bottom - line * K, client.Width(), K);
    EXPECT_TRUE(onChart.copy(band) == offChart.copy(band)) << "line " << line;
  }
  SetWindowFromPointTestHook(nullptr);
  SetChouMaNoticeObserver(nullptr);
  page->DestroyWindow();
}

}  // namespace

namespace {

// The painted quote page of the Hong Kong page: the frame's command 46963 switches its broker names, and the
// command's item is enabled and checked from its flag.
TEST_F(ShippedPagesTest, BrokerNamesCommandReachesThePaintedQuotePage)
{
  CMPIChildFrame* page = frame->OpenNewPage(TRUE);
  ASSERT_NE(page, nullptr);
  auto* quote = new CIoViewSingleReport;
  AddViewByClass(ContainerOf(page->GetActiveMainViewPtr()), quote);
  page->ActivateFirstView(page->GetActiveMainViewPtr());
  ASSERT_EQ(frame->GetActiveIoView(), quote);
  auto state = [&] {
    CCmdUI ui(KQuoteCmdShowBrokerNames, FALSE, FALSE, L"");
    ui.DoUpdate(frame.get(), TRUE);
    return std::make_pair(ui.m_bEnabled, ui.m_nCheck);
  };
  EXPECT_TRUE(quote->IsShowBrokerNumbers());
  EXPECT_EQ(state(), std::make_pair(TRUE, 0));
  frame->SendMessage(WM_COMMAND, KQuoteCmdShowBrokerNames, 0);
  EXPECT_FALSE(quote->IsShowBrokerNumbers());
  EXPECT_EQ(state(), std::make_pair(TRUE, 1));
  frame->SendMessage(WM_COMMAND, KQuoteCmdShowBrokerNames, 0);
  EXPECT_TRUE(quote->IsShowBrokerNumbers());
  page->DestroyWindow();
}

}  // namespace

namespace {

// The valuation page: a click on the panel (on its grid) makes its pane the page's active view, so that a
// merchandise typed next goes to the panel.
TEST_F(ShippedPagesTest, ValuationPanelIsActivatedByAClickOnItsGrid)
{
  TiXmlDocument doc;
  ASSERT_TRUE(doc.LoadFile((ShippedFolder() / "参考数据.cfm").string().c_str(), TIXML_ENCODING_UTF8));
  auto* page = new CMPIChildFrame;
  ASSERT_TRUE(page->Create(nullptr, L"qlnx", 0, CRect(0, 0, 800, 600), frame.get()));
  ASSERT_TRUE(page->FromXml(doc.RootElement()->FirstChildElement("ChildFrame")));
  frame->ActivatePage(page);
  CIoViewTrend* trend = nullptr;
  CIoViewValue* value = nullptr;
  platform::ForEachChildWindow(page->GetSafeHwnd(), [&](HWND hwnd) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (auto* t = dynamic_cast<CIoViewTrend*>(wnd)) trend = t;
    if (auto* v = dynamic_cast<CIoViewValue*>(wnd)) value = v;
    return true;
  });
  ASSERT_NE(trend, nullptr);
  ASSERT_NE(value, nullptr);
  frame->GetWidget()->activateWindow();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return frame->GetWidget()->isActiveWindow(); }));
  page->SetActiveMainView(trend->GetParentTavrinView());
  ASSERT_EQ(page->GetActiveMainViewPtr(), trend->GetParentTavrinView());

  QWidget* grid = value->GetGrid().GetWidget();
  ASSERT_NE(grid, nullptr);
  // The page is the frame's active page: the click activates no window and no page, only the pane.
  QMdiSubWindow* sub = nullptr;
  for (QWidget* w = grid; w && !sub; w = w->parentWidget()) sub = qobject_cast<QMdiSubWindow*>(w);
  if (sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
  ASSERT_TRUE(guitest::ProcessUntil([&] { return !sub || !sub->mdiArea() || sub->mdiArea()->activeSubWindow() == sub; }));
  ASSERT_TRUE(frame->GetWidget()->isActiveWindow());
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), grid->mapToGlobal(QPointF(20, 20)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 20), grid->mapToGlobal(QPointF(20, 20)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(grid, &release);
  EXPECT_EQ(page->GetActiveMainViewPtr(), value->GetParentTavrinView());

  // The merchandise typed next (the keyboard wizard's choice) goes to the panel.
  EXPECT_EQ(frame->GetActiveIoView(), value);
  CMerch* stock = hub.Merch(0, L"600001");
  ASSERT_NE(stock, nullptr);
  frame->ShowWizardMerch(stock);
  EXPECT_EQ(value->GetMerch(), stock);
  page->DestroyWindow();
}

}  // namespace

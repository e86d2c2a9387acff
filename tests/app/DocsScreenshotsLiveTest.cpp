// The pictures of the README (docs/images/): the shipped pages after a login against marketsim, grabbed from the
// main frame as the program draws them. Not a test of its own: scripts/make-screenshots.sh runs it by hand when a
// view changes, with QLNX_SCREENSHOT_DIR naming the folder the pictures go to (ctest leaves disabled tests out).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/MainFrame.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/MPIChildFrame.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LiveMainFrame.h"
#include "tests/app/ShippedPages.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tools/marketsim/DemoUserBlocks.h"
#include "tools/marketsim/RelationFiles.h"

namespace {

// A page of the tour: its shipped file, the merchandise it shows (empty: the page's own) and the picture's name.
struct T_ShotPage
{
  const char* page;
  const wchar_t* code;
  int market;
  const char* picture;
};

constexpr T_ShotPage KShotPages[] = {
    {"报价列表", L"", 0, "report.png"},
    {"分时走势", L"600393", 1, "trend.png"},
    {"K线分析", L"600393", 1, "kline.png"},
    {"闪电图", L"600393", 1, "ticks.png"},
    {"港股报价", L"", 0, "hk-quote.png"},
    {"多股同列", L"", 0, "multi-charts.png"},
    {"热门板块", L"", 0, "hot-blocks.png"},
};

int64_t LatestPriceTime(CMerch* merch)
{
  return merch && merch->m_pRealtimePrice ? merch->m_pRealtimePrice->m_TimeCurrent.m_Time.GetTime() : -1;
}

// Two push rounds of the merchandise and a second beside: the page has its data and has drawn it.
void LetThePageFill(CMerch* pushed)
{
  for (int round = 0; round < 2; ++round) {
    const int64_t last = LatestPriceTime(pushed);
    ProcessUntil([&] { return LatestPriceTime(pushed) != last; }, 20000);
  }
  QElapsedTimer clock;
  clock.start();
  ProcessUntil([&] { return clock.elapsed() >= 1000; }, 5000);
}

}  // namespace

TEST(DocsScreenshotsLiveTest, DISABLED_ShippedPagesAfterALogin)
{
  const char* folder = std::getenv("QLNX_SCREENSHOT_DIR");
  ASSERT_NE(folder, nullptr) << "QLNX_SCREENSHOT_DIR names the folder of the pictures";
  const std::filesystem::path out = std::filesystem::absolute(folder);
  std::filesystem::create_directories(out);

  EnsureGuiApplication();
  CLiveLoginSession session("docs_screenshots", 127);
  for (const T_ShotPage& shot : KShotPages) ASSERT_EQ(CopyShippedPage(std::string(shot.page) + ".cfm"), "");
  // As run.sh has it: the demo watch list and the relation lists of marketsim's catalogue, the shipped formulas.
  session.SetBeforeLogin([](CMarketsimLogin& sim) {
    std::filesystem::create_directories("config");
    ASSERT_TRUE(WriteDemoUserBlocks(sim.Market().Data()->Catalog(), "config/user_blocks.xml"));
    ASSERT_TRUE(WriteRelationFiles(sim.Market().Data()->Catalog(), "config"));
  });
  charttest::CShippedFormulas formulas;
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  CMerch* pushed = nullptr;
  ASSERT_TRUE(ProcessUntil([&] { return hub->m_MerchManager.FindMerch(L"600393", 1, pushed) && pushed; }, 30000));
  CMainFrame frame{MakeAppMainFrameEnv()};
  ASSERT_EQ(ShowLiveMainFrame(frame, hub), "");
  CDemoPages pages;
  hub->AddExtraAttend(CSmartAttendMerch(pushed, 8));

  for (const T_ShotPage& shot : KShotPages) {
    SCOPED_TRACE(shot.page);
    const CString page = platform::Utf8ToWide(shot.page).c_str();
    CMPIChildFrame* child = pages.Pages().OpenCfm(page, false, 0);
    ASSERT_NE(child, nullptr);
    CMerch* merch = nullptr;
    if (*shot.code && hub->m_MerchManager.FindMerch(shot.code, shot.market, merch) && merch)
      if (CIoViewBase* view = frame.GetActiveIoView()) hub->OnViewMerchChanged(view, merch);
    hub->RebuildPushRegistrations();
    LetThePageFill(pushed);
    const QImage image = frame.GetWidget()->grab().toImage();
    EXPECT_TRUE(image.save(QString::fromStdString((out / shot.picture).string()), "PNG", 9)) << shot.picture;
    child->SendMessage(WM_CLOSE);
    ProcessUntil([&] { return pages.Pages().FindCfmFrame(page) == nullptr; }, 10000);
  }
  frame.DestroyWindow();
}

// Pages as a trader finds them after a restart: a page is saved the way the program saves it at its end, then
// opened from the user's copy in a new frame, and must show what it showed before.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "ioview/CfmManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/report/IoViewReport.h"
#include "platform/core/CodePage.h"
#include "platform/gui/EnumChildWindows.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/common/TestPaths.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

namespace fs = std::filesystem;

template <class View>
View* FirstViewOf(CMPIChildFrame* page)
{
  View* found = nullptr;
  platform::ForEachChildWindow(page->GetSafeHwnd(), [&](HWND hwnd) {
    if (auto* view = dynamic_cast<View*>(CWnd::FromHandle(hwnd))) found = view;
    return found == nullptr;
  });
  return found;
}

std::vector<int> RowHeights(CGridCtrl& grid)
{
  std::vector<int> heights;
  for (int row = 0; row < grid.GetRowCount(); ++row) heights.push_back(grid.GetRowHeight(row));
  return heights;
}

class PageRestartTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    frametest::CopyShippedPages({"报价列表"});
    store.Init(nullptr);
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
    StartFrame();
  }
  void TearDown() override { StopFrame(); }

  void StartFrame()
  {
    frame = frametest::StartFrame(&hub.hub, 1200, 800);
    ASSERT_NE(frame, nullptr);
    Pages().SetAppName(L"qlnx");
    Pages().Initialize(L"trader");
  }
  void StopFrame()
  {
    frametest::StopFrame(frame);
    Pages().Reset();
  }
  static CCfmManager& Pages() { return CCfmManager::Instance(); }

  TempWorkDir folder;
  iotest::CTestHub hub;
  CFaceScheme store;
  std::unique_ptr<CMainFrame> frame;
  std::vector<CString> boxes;
};

TEST_F(PageRestartTest, AQuoteReportOpenedFromTheSavedCopyHasTheRowsOfAFreshOne)
{
  const CString name(L"报价列表");
  CMPIChildFrame* page = Pages().OpenCfm(name, true, 0);
  ASSERT_NE(page, nullptr);
  guitest::Drain();
  CIoViewReport* report = FirstViewOf<CIoViewReport>(page);
  ASSERT_NE(report, nullptr);
  T_BlockDesc group;
  group.m_eType = EBTUserBlock;
  group.m_StrBlockName = L"我的自选";
  for (const wchar_t* code : {L"600000", L"600001", L"600002"}) group.m_aMerchs.Add(hub.Merch(0, code));
  ASSERT_TRUE(report->SetBlock(group));
  guitest::Drain();
  const std::vector<int> fresh = RowHeights(report->GetGrid());
  ASSERT_EQ(fresh.size(), 5u);  // the header, the three stocks and the row where a code is typed
  ASSERT_TRUE(Pages().SaveChildFrame(name, page));
  StopFrame();

  StartFrame();
  page = Pages().OpenCfm(name, false, 0);
  ASSERT_NE(page, nullptr);
  guitest::Drain();
  report = FirstViewOf<CIoViewReport>(page);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(RowHeights(report->GetGrid()), fresh);
  page->GetWidget()->grab().toImage().save(TestImagePath("PageRestart_QuoteReport.png"));
}

}  // namespace

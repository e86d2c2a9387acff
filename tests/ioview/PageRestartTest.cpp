// Pages as a trader finds them after a restart: a page is saved the way the program saves it at its end, then
// opened from the user's copy in a new frame, and must show what it showed before.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "chart/ChartRegion.h"
#include "ioview/CfmManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/formula/library/FormularLib.h"
#include "ioview/TavrinView.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewTrend.h"
#include "ioview/report/IoViewReport.h"
#include "platform/core/CodePage.h"
#include "platform/gui/EnumChildWindows.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/common/TestPaths.h"
#include "tests/formula/FormulaLibTestSupport.h"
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

// The heights of a chart's sub-charts, top to bottom.
std::vector<int> SubChartHeights(CIoViewChart* chart)
{
  std::vector<int> heights;
  for (INT_PTR i = 0; i < chart->GetSubRegions().GetSize(); ++i)
    heights.push_back(chart->GetSubRegions()[i].m_pSubRegionMain->GetRect().Height());
  return heights;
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
    // The indicators the charts' sub-charts show.
    using namespace formula_lib_test;
    auto index = [](const std::string& name, unsigned flag) {
      return "<index id=\"" + name + "\" content=\"a:c;\" often=\"1\" flag=\"" + std::to_string(flag) + "\" />";
    };
    WriteFile(lib.Path(&T_FormularPaths::m_strSys),
              PlainFile({Technical("技术指标公式", "趋势型",
                                   index("MA", 0x10FFFF) + index("MACD", 0x20FFFF) + index("VOL", 0x20FFFF) +
                                       index("VOLFS", 0x20FFFF))}));
    lib.Load();
    CFormularLib::SetInstance(lib.m_pLib.get());
    frametest::CopyShippedPages({"报价列表", "分时走势", "K线分析"});
    store.Init(nullptr);
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
    StartFrame();
  }
  void TearDown() override
  {
    StopFrame();
    CFormularLib::SetInstance(nullptr);
  }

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

  // Opens a page and runs it until it has laid itself out: no timer left but the one that ends the watch
  // over its opening.
  CMPIChildFrame* OpenLaidOut(const CString& name, bool reopen)
  {
    CMPIChildFrame* page = Pages().OpenCfm(name, reopen, 0);
    if (!page) return nullptr;
    const HWND hwnd = page->GetSafeHwnd();
    guitest::ProcessUntil([&] {
      for (const platform::T_WindowTimer& t : platform::GetWindowTimers(hwnd))
        if (t.id != CMPIChildFrame::KTimerIdSettled) return false;
      return true;
    });
    guitest::Drain();
    return page;
  }
  // Saves the page as the program does at its end and starts again with a new frame and page manager.
  void Restart(const CString& name, CMPIChildFrame* page)
  {
    ASSERT_TRUE(Pages().SaveChildFrame(name, page));
    StopFrame();
    StartFrame();
  }

  TempWorkDir folder;
  formula_lib_test::LibFolder lib;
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

// A sub-chart the trader added keeps its height: the time-sharing chart's heights come back from its ratios, the
// K-line chart's from its indicators' heights.
TEST_F(PageRestartTest, ChartSubChartsComeBackAtTheirHeights)
{
  struct Case
  {
    const wchar_t* page;
    std::function<CIoViewChart*(CMPIChildFrame*)> chart;
    // Gives the chart a second sub-chart as the trader does.
    std::function<bool(CIoViewChart*)> addSubChart;
  };
  const std::vector<Case> cases = {
      // The 指标 button of the time-sharing chart: an indicator sub-chart under the volumes.
      {L"分时走势", [](CMPIChildFrame* p) -> CIoViewChart* { return FirstViewOf<CIoViewTrend>(p); },
       [](CIoViewChart* chart) {
         auto* trend = static_cast<CIoViewTrend*>(chart);
         trend->SetTrendBtnCur(1);
         trend->OnTrendBtnChanged(false);
         return true;
       }},
      {L"K线分析", [](CMPIChildFrame* p) -> CIoViewChart* { return FirstViewOf<CIoViewKLine>(p); },
       [](CIoViewChart* chart) { return chart->AddSubRegion(FALSE, FALSE) != FALSE; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.page));
    const CString name(c.page);
    CMPIChildFrame* page = OpenLaidOut(name, true);
    ASSERT_NE(page, nullptr);
    CIoViewChart* chart = c.chart(page);
    ASSERT_NE(chart, nullptr);
    // A chart keeps its settings only with a merchandise shown.
    chart->OnVDataMerchChanged(0, L"600000", hub.Merch(0, L"600000"));
    guitest::Drain();
    ASSERT_TRUE(c.addSubChart(chart));
    guitest::Drain();
    const std::vector<int> before = SubChartHeights(chart);
    ASSERT_GE(before.size(), 2u);
    Restart(name, page);

    page = OpenLaidOut(name, false);
    ASSERT_NE(page, nullptr);
    chart = c.chart(page);
    ASSERT_NE(chart, nullptr);
    const std::vector<int> after = SubChartHeights(chart);
    ASSERT_EQ(after.size(), before.size());
    // A height read back from its part of the view's height may lose the last pixel to the rounding down.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i], 1) << i;
  }
  EXPECT_TRUE(boxes.empty());
}

}  // namespace

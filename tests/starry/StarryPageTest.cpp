// How a user reaches the scatter chart: the shipped page "星空图" opened by name makes the chart in its page with
// its tab caption, the page saved under another name comes back with the chart's block and axes, no registry
// path (layout dialog, view-type menu, view commands) knows the chart, and an unknown type still fails a
// container's load.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <filesystem>

#include "app/MainFrame.h"
#include "controls/menu/NewMenu.h"
#include "ioview/CfmManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "tests/common/TestPaths.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/starry/StarryTestSupport.h"

namespace {

namespace fs = std::filesystem;
using starrytest::CStarryFixture;
using starrytest::FindChart;

class StarryPage : public ::testing::Test
{
protected:
  void SetUp() override
  {
    fs::create_directories("workspace");
    fs::copy_file(fs::path(testpaths::SourceDir()) / "app/data/workspace/星空图.cfm", "workspace/星空图.cfm");
    store.Init(nullptr);
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    frame = frametest::StartFrame(&f.hub, 1200, 800);
    ASSERT_NE(frame, nullptr);
    CCfmManager::Instance().SetAppName(L"qlnx");
    CCfmManager::Instance().Initialize(L"trader");
  }
  void TearDown() override
  {
    frametest::StopFrame(frame);
    CCfmManager::Instance().Reset();
  }

  CStarryFixture f;
  CFaceScheme store;
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(StarryPage, TheShippedPageMakesTheChartAndComesBackSaved)
{
  CMPIChildFrame* page = CCfmManager::Instance().OpenCfm(L"星空图", false, 0);
  ASSERT_NE(page, nullptr);
  CIoViewManager* container = nullptr;
  CIoViewStarry* chart = FindChart(page, &container);
  ASSERT_NE(chart, nullptr);
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->GetTabWnd().GetTabText(0), L"星空图");
  EXPECT_EQ(CIoViewManager::GetIoViewString(chart), L"IoViewStarry");
  EXPECT_EQ(page->GetChildFrameTitle(), L"星空图");
  // The Hong Kong constituents, fetched once the chart is ready.
  hubtest::Drain();
  EXPECT_EQ(chart->GetBlockId(), 7700);
  EXPECT_EQ(chart->GetMerchList().GetSize(), 50);
  EXPECT_EQ(chart->GetBlockTabs().GetTabText(chart->GetBlockTabs().GetCurtab()), L"港股▲");
  EXPECT_FALSE(f.PriceRequests().empty());

  // Another block and axes, saved under another name, and opened again from that file.
  chart->SetBlock(f.Block(103), TRUE);
  TiXmlDocument doc;
  doc.Parse("<IoView IoViewType=\"IoViewStarry\" BLOCKID=\"103\" XAXIS=\"17\" YAXIS=\"15\" XAXIS_USER=\"12\" />");
  ASSERT_TRUE(chart->FromXml(doc.RootElement()));
  const fs::path saved = fs::absolute("saved.cfm");
  T_CfmFileInfo info;
  info.m_strVersion = L"1.0.0.1";
  ASSERT_TRUE(CCfmManager::WriteCfmFile(CString(platform::Utf8ToWide(saved.string()).c_str()), info, page));
  TiXmlDocument file;
  ASSERT_TRUE(file.LoadFile(saved.string().c_str(), TIXML_ENCODING_UTF8));
  auto* again = new CMPIChildFrame;
  ASSERT_TRUE(again->Create(nullptr, L"qlnx", 0, CRect(0, 0, 900, 600), frame.get()));
  ASSERT_TRUE(again->FromXml(file.RootElement()->FirstChildElement("ChildFrame")));
  CIoViewStarry* back = FindChart(again);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetBlockId(), 103);
  EXPECT_EQ(back->GetBlock().m_StrBlockName, L"行业4");
  EXPECT_EQ(back->GetXAxisId(), 17);
  EXPECT_EQ(back->GetYAxisId(), 15);
  EXPECT_EQ(back->GetAxisTypeName(), L"涨量比");
  EXPECT_EQ(back->GetCustomAxisType().m_iXAxis, 12);
  again->DestroyWindow();
}

TEST_F(StarryPage, NoRegistryPathKnowsTheChart)
{
  // The layout dialog and the view-type menu list the registry's records; the view commands make them.
  for (int i = 0; i < CIoViewManager::GetIoViewObjectCount(); ++i) {
    const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByIndex(i);
    EXPECT_NE(record->m_pIoViewClass, RUNTIME_CLASS(CIoViewStarry));
    EXPECT_NE(record->m_StrLongName, L"星空图");
    EXPECT_NE(record->m_StrXmlName, L"IoViewStarry");
  }
  CNewMenu menu;
  menu.CreatePopupMenu();
  AppendIoViewTypeMenu(&menu, FALSE);
  ASSERT_GT(menu.GetMenuItemCount(), 0);
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    CString text;
    menu.GetMenuString((UINT)i, text, MF_BYPOSITION);
    EXPECT_EQ(text.Find(L"星空"), -1) << i;
  }
  for (UINT cmd = 33350; cmd < 33400; ++cmd) EXPECT_EQ(dynamic_cast<CIoViewStarry*>(frame->CreateIoView(cmd, FALSE, nullptr)), nullptr);
}

TEST_F(StarryPage, AnUnknownTypeStillFailsTheContainersLoad)
{
  for (const char* type : {"IoViewNoSuchView", "IoViewStarry"}) {
    SCOPED_TRACE(type);
    CMPIChildFrame* page = frame->OpenNewPage(TRUE);
    ASSERT_NE(page, nullptr);
    CIoViewManager& container = page->GetActiveMainViewPtr()->GetIoViewManager();
    TiXmlDocument doc;
    doc.Parse((std::string("<IoViewManager ViewTab=\"none\" CurView=\"0\"><IoView IoViewType=\"") + type +
               "\" /></IoViewManager>").c_str());
    const bool known = std::string(type) == "IoViewStarry";
    EXPECT_EQ(container.FromXml(doc.RootElement()) != FALSE, known);
    if (known) {
      EXPECT_NE(dynamic_cast<CIoViewStarry*>(container.GetIoView(0)), nullptr);
    }
    page->DestroyWindow();
  }
}

}  // namespace

// Every shipped page with every kind of view a container can hold: the page is opened through the page
// manager, a view of each kind joins its first container, and the page is saved and opened again the way the
// next start opens it, then run until it has laid itself out. Each view must come back, in its place, with
// nothing reported and no marker of an unfinished opening left behind.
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

fs::path RoundTripPagesFolder() { return fs::path(testpaths::SourceDir()) / "app/data/workspace"; }

// Every kind of view: the registry's records and the kinds pages hold without a record.
std::vector<CRuntimeClass*> EveryViewKind()
{
  std::vector<CRuntimeClass*> kinds;
  for (int i = 0; i < CIoViewManager::GetIoViewObjectCount(); ++i)
    if (CRuntimeClass* c = CIoViewManager::GetIoViewObjectByIndex(i)->m_pIoViewClass) kinds.push_back(c);
  for (const char* name : {"CIoViewPrice", "CIoViewChouMa", "CIoViewDetail", "CIoViewReportRank", "CIoViewExpTrend",
                           "CIoViewSingleReport", "CIoViewRelative", "CIoViewF10", "CIoViewNews", "CIoViewStarry",
                           "CIoViewReportSelect", "CIoViewValue", "CIoViewLevel2", "CIoViewDaDanPaiHang"})
  {
    const CString kind(platform::Utf8ToWide(name + 1).c_str());
    EXPECT_NE(CIoViewManager::GetUnregisteredIoViewByXmlName(kind), nullptr) << name;
    if (CRuntimeClass* c = CRuntimeClass::FromName(name)) kinds.push_back(c);
  }
  return kinds;
}

// The class names of the views of each main view of a page, in the order the page holds them.
std::vector<std::vector<std::string>> RoundTripViews(CMPIChildFrame* page)
{
  std::vector<std::vector<std::string>> out;
  platform::ForEachChildWindow(page->GetSafeHwnd(), [&](HWND hwnd) {
    if (auto* main = dynamic_cast<CTavrinView*>(CWnd::FromHandle(hwnd)))
    {
      std::vector<std::string> names;
      for (int i = 0; i < main->GetIoViewManager().GetIoViewCount(); ++i)
        names.push_back(main->GetIoViewManager().GetIoView(i)->GetRuntimeClass()->m_lpszClassName);
      out.push_back(names);
    }
    return true;
  });
  return out;
}

class PageRoundTripTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    fs::create_directories("workspace");
    for (const fs::directory_entry& e : fs::directory_iterator(RoundTripPagesFolder()))
      if (e.path().extension() == ".cfm") fs::copy_file(e.path(), fs::path("workspace") / e.path().filename());
    fs::create_directories("config");
    fs::copy_file(fs::path(testpaths::SourceDir()) / "app/data/CodeIndex_ch.txt", "config/CodeIndex_ch.txt");
    store.Init(nullptr);
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
    frame = frametest::StartFrame(&hub.hub, 1200, 800);
    ASSERT_NE(frame, nullptr);
    Pages().SetAppName(L"qlnx");
    Pages().Initialize(L"trader");
  }
  void TearDown() override
  {
    frametest::StopFrame(frame);
    Pages().Reset();
  }
  static CCfmManager& Pages() { return CCfmManager::Instance(); }

  // Runs the page until it has laid itself out: no timer left but the one that ends the watch over its
  // opening.
  static bool RunUntilLaidOut(CMPIChildFrame* page)
  {
    const HWND hwnd = page->GetSafeHwnd();
    const bool idle = guitest::ProcessUntil([&] {
      for (const platform::T_WindowTimer& t : platform::GetWindowTimers(hwnd))
        if (t.id != CMPIChildFrame::KTimerIdSettled) return false;
      return true;
    });
    guitest::Drain();
    return idle;
  }

  TempWorkDir folder;
  iotest::CTestHub hub;
  CFaceScheme store;
  std::unique_ptr<CMainFrame> frame;
  std::vector<CString> boxes;
};

// A container keeps at most its limit of views (the least recently shown go when it becomes active), so each
// round fills the free places of every container of the page with the next kinds, until every kind has been
// through a save and an opening in this page.
TEST_F(PageRoundTripTest, EveryShippedPageWithEveryKindOfViewIsSavedAndComesBack)
{
  const std::vector<CRuntimeClass*> kinds = EveryViewKind();
  ASSERT_GT(kinds.size(), 30u);
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator("workspace")) names.push_back(e.path().stem().string());
  ASSERT_GE(names.size(), 20u);
  for (const std::string& name : names)
  {
    SCOPED_TRACE(name);
    const CString pageName(platform::Utf8ToWide(name).c_str());
    for (size_t next = 0, round = 0; next < kinds.size(); ++round)
    {
      SCOPED_TRACE(round);
      // The page as shipped: the user's copy the round before saved goes first.
      fs::remove(fs::path("private/trader/workspace") / (name + ".cfm"));
      CMPIChildFrame* page = Pages().OpenCfm(pageName, true, 0);
      ASSERT_NE(page, nullptr);
      std::vector<CTavrinView*> mains;
      platform::ForEachChildWindow(page->GetSafeHwnd(), [&](HWND hwnd) {
        if (auto* main = dynamic_cast<CTavrinView*>(CWnd::FromHandle(hwnd))) mains.push_back(main);
        return true;
      });
      ASSERT_FALSE(mains.empty());
      const size_t first = next;
      for (CTavrinView* main : mains)
      {
        CIoViewManager& container = main->GetIoViewManager();
        while (next < kinds.size() && container.GetIoViewCount() < container.GetMaxIoViews())
        {
          CRuntimeClass* kind = kinds[next++];
          auto* view = dynamic_cast<CIoViewBase*>(kind->CreateObject());
          ASSERT_NE(view, nullptr) << kind->m_lpszClassName;
          view->SetViewData(CIoViewBase::GetDocumentViewData());
          view->SetIoViewManager(&container);
          ASSERT_TRUE(view->Create(WS_CHILD | SS_NOTIFY, &container, CRect(0, 0, 0, 0), KIoViewControlId))
              << kind->m_lpszClassName;
          container.AddIoView(view);
          container.AddTab(L"", L"", L"");
          container.SetTabImage(container.GetTabCount() - 1, 0);
          container.SelectIoView(container.GetIoViewCount() - 1);
        }
      }
      // Every container is full: one kind at least found a place.
      ASSERT_GT(next, first);
      guitest::Drain();
      const std::vector<std::vector<std::string>> saved = RoundTripViews(page);
      ASSERT_TRUE(Pages().SaveChildFrame(pageName, page));
      page->DestroyWindow();
      guitest::Drain();

      boxes.clear();
      page = Pages().OpenCfm(pageName, false, 0);
      ASSERT_NE(page, nullptr);
      ASSERT_TRUE(RunUntilLaidOut(page));
      EXPECT_EQ(RoundTripViews(page), saved);
      EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? std::string() : platform::WideToUtf8(boxes[0].GetString()));
      if (round == 0)
      {
        const QImage picture = page->GetWidget()->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        picture.save(TestImagePath(("PageRoundTrip_" + name + ".png").c_str()));
      }
      ASSERT_TRUE(platform::FireWindowTimer(page->GetSafeHwnd(), CMPIChildFrame::KTimerIdSettled));
      EXPECT_FALSE(fs::exists(fs::path("private/trader/workspace") / (name + ".cfm.opening")));
      page->DestroyWindow();
      guitest::Drain();
    }
  }
}

}  // namespace

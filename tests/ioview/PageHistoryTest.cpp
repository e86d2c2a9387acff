// Esc through the page history with named pages: the chart pages stay open, a saved page of the user is saved
// and closed once the user went back from it, and with nothing to go back to the start page opens.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>

#include "app/MainFrame.h"
#include "ioview/CfmManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/MPIChildFrame.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/ioview/PagesFrameFixture.h"

namespace {

namespace fs = std::filesystem;

class PageHistoryTest : public CPagesFrameFixture
{
protected:
  PageHistoryTest() : CPagesFrameFixture({"报价列表", "K线分析"}) {}
  CMPIChildFrame* OwnPage(const wchar_t* name)
  {
    frame->OpenNewPage(FALSE);
    EXPECT_TRUE(Pages().SaveActiveCfmAs(name));
    return frame->GetActivePage();
  }
};

TEST_F(PageHistoryTest, EscOnTheKLinePageGoesBackWithoutClosingIt)
{
  frame->PushPageHistory(start);
  CMPIChildFrame* kline = Pages().OpenCfm(L"K线分析", false, 0);
  ASSERT_NE(kline, nullptr);
  ASSERT_EQ(frame->GetActivePage(), kline);
  EXPECT_TRUE(frame->GoBackPage());
  EXPECT_EQ(frame->GetActivePage(), start);
  iotest::DrainPosted();  // whatever the step posted has run: the page is still there
  EXPECT_EQ(Pages().FindCfmFrame(L"K线分析"), kline);
}

TEST_F(PageHistoryTest, EscOnASavedPageSavesAndClosesIt)
{
  frame->PushPageHistory(start);
  CMPIChildFrame* mine = OwnPage(L"自选页");
  const CString path = Pages().GetCfmOpenPath(L"自选页");
  fs::remove(platform::NativePath(path.GetString()));
  EXPECT_TRUE(frame->GoBackPage());
  EXPECT_EQ(frame->GetActivePage(), start);
  EXPECT_TRUE(fs::exists(platform::NativePath(path.GetString())));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Pages().FindCfmFrame(L"自选页") == nullptr; }, 5000));
  (void)mine;
}

TEST_F(PageHistoryTest, EscWithAnEmptyHistoryOpensTheStartPage)
{
  start->DestroyWindow();
  OwnPage(L"自选页");
  frame->ClearPageHistory();
  EXPECT_TRUE(frame->GoBackPage());
  CMPIChildFrame* active = frame->GetActivePage();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->GetCfmName().CompareNoCase(Pages().GetUserLastCfm().m_strName), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Pages().FindCfmFrame(L"自选页") == nullptr; }, 5000));
}

}  // namespace

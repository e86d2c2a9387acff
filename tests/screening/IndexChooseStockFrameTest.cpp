// The frame's 34811: one screener, made centred and later only brought back; Escape closes it and the frame
// lets go of it.

#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/ioview/FrameTestSupport.h"
#include "ui/screening/DlgIndexChooseStock.h"

namespace {

constexpr UINT KCmdIndexChooseStock = 34811;

class IndexChooseStockFrameTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub(false));
    frame = frametest::StartFrame(hub.get());
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override { frametest::StopFrame(frame); }
  CDlgIndexChooseStock* Window() const { return frame->GetIndexChooseStockWindow(); }
  void Command() { frame->SendMessage(WM_COMMAND, MAKEWPARAM(KCmdIndexChooseStock, 0), 0); }
};

TEST_F(IndexChooseStockFrameTest, OneScreenerBroughtBackByTheCommandUntilEscapeClosesIt)
{
  Command();
  CDlgIndexChooseStock* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsWindowVisible());
  window->ShowWindow(SW_HIDE);
  Command();
  EXPECT_EQ(Window(), window);
  EXPECT_TRUE(window->IsWindowVisible());
  MSG msg{window->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
  window->PreTranslateMessage(&msg);
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return Window() == nullptr; }));
  Command();
  ASSERT_NE(Window(), nullptr);
}

}  // namespace

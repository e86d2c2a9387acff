// The view tool bars of bands 2 to 4: their buttons, widths, clicks and states.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <vector>

#include "controls/toolbar/TBIoviewTBar.h"
#include "controls/toolbar/TBMenuButton.h"
#include "controls/toolbar/TBWndColorSetting.h"
#include "ioview/IoViewMainFrame.h"
#include "platform/gui/FrameWnd.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"

namespace {

// The frame's view operations: records the view commands asked for; no active view.
class FakeViewFrame : public IIoViewMainFrame
{
public:
  int NextViewId() override { return 1; }
  CIoViewBase* CreateIoView(int iCmdId, BOOL bActivate, CIoViewManager*) override
  {
    commands.push_back(iCmdId);
    return nullptr;
  }
  std::vector<int> commands;
};

class ViewToolBarTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_TBWndColorSetting.ResetForTest();
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"bars", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 80), nullptr, 0));
  }
  void TearDown() override
  {
    g_TBarStautsKLineCycle.m_bShow = true;
    g_TBarStautsKLineTool.m_bShow = true;
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
    g_TBWndColorSetting.ResetForTest();
  }
  CTBIoviewTBar* MakeBar(int width, int height = 30)
  {
    auto* bar = new CTBIoviewTBar(&frame, 1345);
    bar->SetViewFrame(&views);
    bar->CreateEx(0, nullptr, L"tb2", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &frame, 4662);
    return bar;
  }
  static int Placed(CTBIoviewTBar* bar)
  {
    int n = 0;
    for (int id = 257; id <= 265; ++id)
      if (!bar->FindButtonById(id)->GetRect().IsRectEmpty()) ++n;
    return n;
  }

  TempWorkDir dir;
  CFrameWnd frame;
  FakeViewFrame views;
};

}  // namespace

TEST_F(ViewToolBarTest, BusinessBarHasNineCheckButtonsAndIs265Wide)
{
  CTBIoviewTBar* bar = MakeBar(300);
  EXPECT_EQ(g_TBarStautsIoView.m_size.cx, 265);
  const wchar_t* captions[] = {L"个", L"券", L"基", L"报", L"K", L"闪", L"价", L"量", L"新"};
  for (int i = 0; i < 9; ++i) {
    CTBWndButton* b = bar->FindButtonById(257 + i);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetCaption(), CString(captions[i]));
    EXPECT_EQ(b->GetStyle(), (int)ETBT_Check);
  }
  EXPECT_EQ(bar->FindButtonById(261)->GetTip(), CString(L"K 线图"));
  bar->DestroyWindow();

  const std::pair<int, int> widths[] = {{256, 9}, {255, 8}, {24, 1}, {23, 0}};
  for (const auto& [width, shown] : widths) {
    CTBIoviewTBar* b = MakeBar(width);
    EXPECT_EQ(Placed(b), shown) << width;
    b->DestroyWindow();
  }
}

TEST_F(ViewToolBarTest, ClicksAskTheFrameForTheViewAndNoActiveViewChecksNothing)
{
  CTBIoviewTBar* bar = MakeBar(300);
  for (int id = 257; id <= 265; ++id) {
    T_TBWndNotify notify{};
    notify.hdr.hwndFrom = bar->GetSafeHwnd();
    notify.hdr.code = (UINT)NM_CLICK;
    notify.wButtonID = (WORD)id;
    notify.pButton = bar->FindButtonById(id);
    EXPECT_EQ(bar->OnButtonClick(&notify.hdr), 1) << id;
  }
  EXPECT_EQ(views.commands, (std::vector<int>{33374, 33376, 33384, 33357, 33351, 33352, 33354, 33367, 33355}));
  T_TBWndNotify none{};
  none.wButtonID = 261;
  EXPECT_EQ(bar->OnButtonClick(&none.hdr), 0) << "no button in the notification";

  bar->FindButtonById(261)->SetCheck(TRUE);
  bar->OnUpdateCmdUI(&frame, FALSE);
  for (int id = 257; id <= 265; ++id) {
    EXPECT_FALSE(bar->FindButtonById(id)->GetCheck()) << id;
    EXPECT_TRUE(bar->FindButtonById(id)->IsEnabled()) << id;
  }
  bar->DestroyWindow();
}

TEST_F(ViewToolBarTest, BusinessBarGradientEndsAt265WhileAKLineBarShows)
{
  struct Case
  {
    bool cycle, tools;
    int painted;
  };
  const Case cases[] = {{true, true, 265}, {false, true, 265}, {true, false, 265}, {false, false, 400}};
  for (const Case& c : cases) {
    g_TBarStautsKLineCycle.m_bShow = c.cycle;
    g_TBarStautsKLineTool.m_bShow = c.tools;
    CTBIoviewTBar* bar = MakeBar(400);
    EXPECT_EQ(bar->GetPaintedWidth(), c.painted);
    if (c.cycle && c.tools) {
      const QImage img = bar->GetWidget()->grab().toImage();
      ASSERT_TRUE(img.save(TestImagePath("business_bar.png")));
      EXPECT_EQ(img.pixel(10, 0) & 0xFFFFFF, 0xFFFFFFu) << "the white edge row";
      EXPECT_EQ(img.pixel(270, 1) & 0xFFFFFF, img.pixel(399, 1) & 0xFFFFFF) << "nothing painted past 265";
      EXPECT_NE(img.pixel(10, 1) & 0xFFFFFF, img.pixel(270, 1) & 0xFFFFFF);
    }
    bar->DestroyWindow();
  }
}

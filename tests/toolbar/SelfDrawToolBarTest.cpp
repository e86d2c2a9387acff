// The self-draw tool bar of band 6: its 27 buttons and their layout, the states it takes from the active view
// and the chart engine's tool, clicks, tips after a language switch and its fixed background.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <vector>

#include "chart/SelfDrawTool.h"
#include "controls/toolbar/TBSelfDrawTBar.h"
#include "controls/toolbar/TBWndColorSetting.h"
#include "platform/gui/FrameWnd.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/toolbar/ToolBarFakes.h"

namespace {

using namespace toolbartest;

// A frame that records the commands posted to it.
class CommandFrame : public CFrameWnd
{
public:
  BOOL OnCommand(WPARAM wParam, LPARAM) override
  {
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
  std::vector<UINT> commands;
};

class SelfDrawToolBarTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_TBWndColorSetting.ResetForTest();
    CSelfDrawState::Instance().SetTool(26);
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"bars", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 80), nullptr, 0));
  }
  void TearDown() override
  {
    CSelfDrawState::Instance().SetTool(26);
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
    g_TBWndColorSetting.ResetForTest();
  }
  CTBSelfDrawTBar* MakeBar(int width, int height = 30)
  {
    auto* bar = new CTBSelfDrawTBar(&frame, 1349);
    bar->SetViewFrame(&views);
    bar->CreateEx(0, nullptr, L"tb5", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &frame, 4663);
    return bar;
  }
  static std::vector<UINT> AllCommands()
  {
    std::vector<UINT> ids;
    for (UINT id = 33497; id <= 33523; id++) ids.push_back(id);
    return ids;
  }
  static std::vector<UINT> Enabled(CTBSelfDrawTBar* bar)
  {
    std::vector<UINT> out;
    for (UINT id : AllCommands())
      if (bar->FindButtonById(id)->IsEnabled()) out.push_back(id);
    return out;
  }
  static std::vector<UINT> Checked(CTBSelfDrawTBar* bar)
  {
    std::vector<UINT> out;
    for (UINT id : AllCommands())
      if (bar->FindButtonById(id)->GetCheck()) out.push_back(id);
    return out;
  }

  TempWorkDir dir;
  CommandFrame frame;
  ActiveViewFrame views;
};

TEST_F(SelfDrawToolBarTest, ButtonsInTableOrderWithPicturesAndLayout)
{
  CTBSelfDrawTBar* bar = MakeBar(200, 40);
  CTBButtonArray buttons;
  bar->GetButtons(buttons);
  ASSERT_EQ(buttons.GetSize(), 27);
  for (INT_PTR i = 0; i < buttons.GetSize(); i++) {
    EXPECT_EQ(buttons[i]->GetID(), 33497 + i);
    Gdiplus::Image* normal = nullptr;
    Gdiplus::Image* disabled = nullptr;
    buttons[i]->GetImages(&normal, nullptr, nullptr, &disabled);
    EXPECT_NE(normal, nullptr) << i;
    EXPECT_NE(disabled, nullptr) << i;
  }
  EXPECT_EQ(buttons[1]->GetTip(), CString(L"直线"));
  EXPECT_EQ(buttons[26]->GetCaption(), CString(L"删除全部"));
  // 200 pixels show the first seven buttons, 8 pixels down in a bar 40 high.
  const int lefts[] = {4, 33, 62, 91, 120, 149, 178};
  for (int i = 0; i < 7; i++) {
    EXPECT_EQ(buttons[i]->GetRect(), CRect(lefts[i], 8, lefts[i] + 24, 32)) << i;
  }
  EXPECT_TRUE(buttons[7]->GetRect().IsRectEmpty());
  // A bar lower than a button keeps the buttons at the top.
  bar->MoveWindow(0, 0, 200, 20);
  EXPECT_EQ(buttons[0]->GetRect().top, 0);
  EXPECT_EQ(buttons[0]->GetRect().bottom, 24);
  bar->DestroyWindow();
}

TEST_F(SelfDrawToolBarTest, StatesFollowTheActiveViewAndTheTool)
{
  HsiModel model;
  CTBSelfDrawTBar* bar = MakeBar(900);
  FakeChartView kline(33351, model.merch);
  FakeChartView empty(33351, nullptr);
  FakeChartView trend(33354, model.merch);

  // No page: everything disabled and unchecked.
  bar->OnUpdateCmdUI(&frame, FALSE);
  EXPECT_TRUE(Enabled(bar).empty());

  views.active = &kline;
  bar->OnUpdateCmdUI(&frame, FALSE);
  EXPECT_EQ(Enabled(bar), AllCommands());
  EXPECT_TRUE(Checked(bar).empty());
  CSelfDrawState::Instance().SetTool(1);  // "直线"
  bar->OnUpdateCmdUI(&frame, FALSE);
  EXPECT_EQ(Checked(bar), std::vector<UINT>{33498});

  // A K-line chart without a merchandise leaves the states as they were.
  views.active = &empty;
  CSelfDrawState::Instance().SetTool(0);
  bar->OnUpdateCmdUI(&frame, FALSE);
  EXPECT_EQ(Checked(bar), std::vector<UINT>{33498});
  EXPECT_EQ(Enabled(bar), AllCommands());

  // A time-sharing chart is a chart view but takes no drawing tool.
  views.active = &trend;
  bar->OnUpdateCmdUI(&frame, FALSE);
  EXPECT_TRUE(Enabled(bar).empty());
  EXPECT_TRUE(Checked(bar).empty());

  ASSERT_TRUE(bar->GetWidget()->grab().toImage().save(TestImagePath("selfdraw_bar_disabled.png")));

  // Choosing no tool in the engine: the marks follow at the next state update, which checks nothing.
  views.active = &kline;
  bar->OnUpdateCmdUI(&frame, FALSE);
  EXPECT_EQ(Checked(bar), std::vector<UINT>{33497});
  ASSERT_TRUE(bar->GetWidget()->grab().toImage().save(TestImagePath("selfdraw_bar_kline.png")));
  SelectSelfDrawTool(26, nullptr);
  EXPECT_EQ(Checked(bar), std::vector<UINT>{33497}) << "the bar is not the engine's to uncheck";
  bar->OnUpdateCmdUI(&frame, FALSE);
  EXPECT_TRUE(Checked(bar).empty());
  bar->DestroyWindow();
}

TEST_F(SelfDrawToolBarTest, ClicksReachTheFrameOnlyForAKLineChartAndTheStateUpdateWinsAfterwards)
{
  HsiModel model;
  CTBSelfDrawTBar* bar = MakeBar(900);
  FakeChartView kline(33351, model.merch);
  FakeChartView report(33357, model.merch);
  views.active = &kline;
  bar->OnUpdateCmdUI(&frame, FALSE);
  EXPECT_EQ(Click(bar, 33498), 1);
  EXPECT_EQ(Click(bar, 33523), 1);
  // An enabled button clicked while a report is active: answered, but no command.
  views.active = &report;
  EXPECT_EQ(Click(bar, 33499), 1);
  // A disabled button, or no button at all.
  bar->OnUpdateCmdUI(&frame, FALSE);
  EXPECT_EQ(Click(bar, 33497), 0);
  EXPECT_EQ(Click(bar, 4), 0);
  QApplication::processEvents();
  EXPECT_EQ(frame.commands, (std::vector<UINT>{33498, 33523}));

  // By mouse on the current tool's button: the states are refreshed inside the click (the engine still has
  // that tool), then the button applies the answer and unchecks itself; the next state update checks it again.
  views.active = &kline;
  CSelfDrawState::Instance().SetTool(1);  // "直线"
  bar->OnUpdateCmdUI(&frame, FALSE);
  CTBWndButton* line = bar->FindButtonById(33498);
  CTBWndButton* segment = bar->FindButtonById(33497);
  ASSERT_TRUE(line->GetCheck());
  auto click = [&](CTBWndButton* b) {
    const CPoint centre = b->GetRect().CenterPoint();
    QTest::mouseClick(bar->GetWidget(), Qt::LeftButton, {}, QPoint(centre.x, centre.y));
  };
  click(line);
  EXPECT_FALSE(line->GetCheck());
  guitest::Drain();
  EXPECT_EQ(frame.commands, (std::vector<UINT>{33498, 33523, 33498}));
  EXPECT_FALSE(line->GetCheck());
  bar->OnUpdateCmdUI(&frame, FALSE);
  EXPECT_TRUE(line->GetCheck());
  // Still enabled, but the active view is a report: the click sends nothing. The refresh inside the click
  // finds no K-line chart and disables every button; the clicked one then applies the answer (its mark) and
  // returns to its normal look, until the next state update clears and disables it too.
  views.active = &report;
  click(segment);
  EXPECT_FALSE(line->IsEnabled());
  EXPECT_FALSE(line->GetCheck());
  EXPECT_TRUE(segment->GetCheck());
  bar->OnUpdateCmdUI(&frame, FALSE);
  EXPECT_FALSE(segment->GetCheck());
  EXPECT_FALSE(segment->IsEnabled());
  guitest::Drain();
  EXPECT_EQ(frame.commands.size(), 3u);
  bar->DestroyWindow();
}

TEST_F(SelfDrawToolBarTest, TipsFollowTheLanguageAndTheBackgroundIsFixed)
{
  CTBSelfDrawTBar* bar = MakeBar(300, 30);
  EXPECT_TRUE(bar->OnLanguageChanged());
  EXPECT_EQ(bar->FindButtonById(33513)->GetTip(), CString(L"45°向上"));
  // The bar's own colours do not reach the background: white at the top, grey in the middle row.
  bar->SetBarColor(0, 0, RGB(10, 20, 30), L"", FALSE);
  bar->Invalidate(TRUE);
  const QImage image = bar->GetWidget()->grab().toImage();
  ASSERT_TRUE(image.save(TestImagePath("selfdraw_bar.png")));
  const int x = image.width() - 3;  // past the last button
  EXPECT_EQ(image.pixel(x, 0), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(x, 15), qRgb(200, 200, 200));
  bar->DestroyWindow();
}

}  // namespace

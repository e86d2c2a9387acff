// The floating drawing bar "自画线" (CDlgSDBar with its CToolbarMC), the free functions around it, the K-line tools
// bar's buttons 277 and 278, and the text-note dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "chart/SelfDrawData.h"
#include "chart/SelfDrawTool.h"
#include "controls/toolbar/TBKLineBars.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/TestImages.h"
#include "tests/toolbar/ToolBarFakes.h"
#include "ui/DlgSDBar.h"
#include "ui/DlgSetText.h"

namespace {



// Makes the bar through the toggle and removes it afterwards; message boxes answered.
struct CFloatBarScope
{
  CFloatBarScope()
  {
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      told.push_back(box.text);
      return IDOK;
    });
    CDlgSDBar::SetActiveViewSource([] { return (CIoViewBase*)nullptr; });
  }
  ~CFloatBarScope()
  {
    if (CDlgSDBar* bar = CDlgSDBar::Current()) bar->DestroyWindow();
    CDlgSDBar::SetActiveViewSource(nullptr);
    platform::SetMessageBoxHook(nullptr);
    SelectSelfDrawTool(-1, nullptr);
    CSelfDrawState::Instance().m_releaseBarButtons = nullptr;
  }
  std::vector<CString> told;
};

QPoint ButtonCentre(CToolBar& bar, int index)
{
  CRect rc;
  bar.GetItemRect(index, &rc);
  return QPoint(rc.CenterPoint().x, rc.CenterPoint().y);
}

void DrainPosted()
{
  for (int i = 0; i < 5; i++) QApplication::processEvents();
}

std::vector<int> MarkedButtons(CToolBar& bar)
{
  std::vector<int> out;
  for (int i = 0; i < bar.GetCount(); i++)
    if (bar.GetButtonState(i) & TBSTATE_INDETERMINATE) out.push_back(i);
  return out;
}

}  // namespace

TEST(FloatingDrawBar, ToggleMakesHidesAndShowsTheBarAndPostsTheMarkTools)
{
  CFloatBarScope scope;
  EXPECT_EQ(CDlgSDBar::Current(), nullptr);
  PostSelfDrawTool(1);  // no bar: nothing
  ToggleSelfDrawBar();
  CDlgSDBar* bar = CDlgSDBar::Current();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsWindowVisible());
  CToolbarMC& tb = bar->GetToolBar();
  ASSERT_EQ(tb.GetCount(), 27);
  for (int i = 0; i < 27; i++) {
    EXPECT_EQ(tb.GetItemID(i), 33497u + i);
    EXPECT_EQ((tb.GetButtonState(i) & TBSTATE_WRAP) != 0, (i + 1) % 3 == 0) << i;
  }
  // Three to a row: the ninth button ends the third row.
  CRect first, third, fourth;
  tb.GetItemRect(0, &first);
  tb.GetItemRect(2, &third);
  tb.GetItemRect(3, &fourth);
  EXPECT_EQ(third.top, first.top);
  EXPECT_EQ(fourth.left, first.left);
  EXPECT_EQ(fourth.top, first.bottom);
  // The bar has its grip strip at the left, the buttons right of it.
  EXPECT_NE(tb.GetBarStyle() & CBRS_GRIPPER, 0u);
  EXPECT_GE(first.left, CToolBar::KGripperWidth);
  EXPECT_EQ(tb.CommandToIndex(33523), 26);
  EXPECT_EQ(tb.CommandToIndex(1), -1);
  bar->GetWidget()->grab().toImage().save(TestImagePath("floating_draw_bar.png"));

  ToggleSelfDrawBar();
  EXPECT_EQ(CDlgSDBar::Current(), bar);
  EXPECT_FALSE(bar->IsWindowVisible());
  ToggleSelfDrawBar();
  EXPECT_TRUE(bar->IsWindowVisible());

  const struct
  {
    int high;
    int tool;
  } posts[] = {{1, 23}, {0, 24}};
  for (const auto& p : posts) {
    PostSelfDrawTool(p.high);
    DrainPosted();
    EXPECT_EQ(bar->GetCurrentTool(), p.tool);
    EXPECT_EQ(CSelfDrawState::Instance().GetTool(), p.tool);
    EXPECT_EQ(MarkedButtons(tb), std::vector<int>{p.tool});
  }

  // Closing deletes the bar; the next toggle makes a new one.
  bar->SendMessage(WM_COMMAND, IDCANCEL, 0);
  DrainPosted();
  EXPECT_EQ(CDlgSDBar::Current(), nullptr);
}

TEST(FloatingDrawBar, EveryButtonShowsItsTipUntilTheTimerFires)
{
  CFloatBarScope scope;
  ToggleSelfDrawBar();
  CDlgSDBar* bar = CDlgSDBar::Current();
  ASSERT_NE(bar, nullptr);
  CToolbarMC& tb = bar->GetToolBar();
  bar->SetFocus();  // a tip shows only while the program has the focus
  const wchar_t* const tips[27] = {L"线段",     L"直线",       L"价格通道线", L"平行直线",   L"圆弧线",   L"黄金分割线",
                                   L"百分比线", L"波段线",     L"矩形",       L"矩形回归带", L"延长线型回归带",
                                   L"线型回归带", L"周期线",   L"费波拉契线", L"阻速线",     L"江恩角度线",
                                   L"45°向上",  L"45°向下",    L"竖线",       L"水平线",     L"涨标记",   L"跌标记",
                                   L"文字注释", L"最高价",     L"最低价",     L"设置颜色",   L"删除全部"};
  for (int i = 0; i < 27; i++) {
    SCOPED_TRACE(i);
    QTest::mouseMove(tb.GetWidget(), ButtonCentre(tb, i));
    DrainPosted();
    ASSERT_TRUE(bar->GetTipWnd().IsWindowVisible());
    ASSERT_FALSE(bar->GetTipWnd().GetLines().empty());
    EXPECT_EQ(bar->GetTipWnd().GetLines()[0], CString(tips[i]));
  }
  EXPECT_EQ(CDlgSDBar::GetToolTipText(27), CString());

  // Resting: the timer hides the tip.
  EXPECT_TRUE(platform::FireWindowTimer(bar->GetSafeHwnd(), CDlgSDBar::KTipTimer));
  EXPECT_FALSE(bar->GetTipWnd().IsWindowVisible());
  // Moving to another button shows its text at once.
  QTest::mouseMove(tb.GetWidget(), ButtonCentre(tb, 4));
  DrainPosted();
  EXPECT_EQ(bar->GetTipWnd().GetLines()[0], CString(L"圆弧线"));
}

TEST(FloatingDrawBar, ChoosingToolsMarksThemAndTheToolSelectionResetsTheBar)
{
  CFloatBarScope scope;
  ToggleSelfDrawBar();
  CDlgSDBar* bar = CDlgSDBar::Current();
  ASSERT_NE(bar, nullptr);
  CToolbarMC& tb = bar->GetToolBar();

  // A click on "直线": the tool reaches the selection, the button is marked and no longer clickable.
  QTest::mouseClick(tb.GetWidget(), Qt::LeftButton, {}, ButtonCentre(tb, 1));
  DrainPosted();
  EXPECT_EQ(CSelfDrawState::Instance().GetTool(), 1);
  EXPECT_EQ(MarkedButtons(tb), std::vector<int>{1});
  EXPECT_EQ(tb.GetButtonState(1) & TBSTATE_ENABLED, 0u);
  CSelfDrawState::Instance().SetTool(SDT_None);
  QTest::mouseClick(tb.GetWidget(), Qt::LeftButton, {}, ButtonCentre(tb, 1));
  DrainPosted();
  EXPECT_EQ(CSelfDrawState::Instance().GetTool(), SDT_None);  // the marked button did nothing
  SelectSelfDrawTool(SDT_None, nullptr);  // the selection's release resets the bar
  EXPECT_TRUE(MarkedButtons(tb).empty());

  // Tools through their commands, as a table.
  const int tools[] = {0, 8, 19, 22, 24};
  for (int tool : tools) {
    bar->SendMessage(WM_COMMAND, 33497 + tool, 0);
    EXPECT_EQ(CSelfDrawState::Instance().GetTool(), tool);
    EXPECT_EQ(MarkedButtons(tb), std::vector<int>{tool});
  }

  // "设置颜色" without a view: the selection warns, and every button is enabled again at once.
  bar->SendMessage(WM_COMMAND, 33497 + 25, 0);
  EXPECT_TRUE(MarkedButtons(tb).empty());
  for (int i = 0; i < 27; i++) EXPECT_NE(tb.GetButtonState(i) & TBSTATE_ENABLED, 0u) << i;
  EXPECT_EQ(scope.told.size(), 1u);

  // A cancelled drawing resets the bar through the chart engine's hook.
  bar->SendMessage(WM_COMMAND, 33497 + 3, 0);
  EXPECT_EQ(MarkedButtons(tb), std::vector<int>{3});
  ReleaseSelfDrawBarButtons();
  EXPECT_TRUE(MarkedButtons(tb).empty());
  EXPECT_NE(tb.GetButtonState(2) & TBSTATE_WRAP, 0u);

  // "删除全部" without a chart view does nothing but mark itself.
  bar->SendMessage(WM_COMMAND, 33523, 0);
  EXPECT_EQ(MarkedButtons(tb), std::vector<int>{26});

  // The bar with a marked tool and its tip, for a look.
  bar->SetFocus();
  bar->SendMessage(WM_COMMAND, 33497 + 4, 0);
  QTest::mouseMove(tb.GetWidget(), ButtonCentre(tb, 7));
  QTest::mouseMove(tb.GetWidget(), ButtonCentre(tb, 4));
  DrainPosted();
  const QImage picture = tb.GetWidget()->grab().toImage();
  ASSERT_TRUE(picture.save(TestImagePath("floating_draw_bar.png")));
  ASSERT_TRUE(bar->GetTipWnd().IsWindowVisible());
  EXPECT_EQ(bar->GetTipWnd().GetLines()[0], CString(L"圆弧线"));
  // The marked button is drawn pushed in on a lighter face than the others.
  CRect marked, other;
  tb.GetItemRect(4, &marked);
  tb.GetItemRect(5, &other);
  const QColor markedFace = picture.pixelColor(marked.left + 2, marked.top + 2);
  const QColor otherFace = picture.pixelColor(other.left + 2, other.top + 2);
  EXPECT_GT(markedFace.lightness(), otherFace.lightness());
  EXPECT_NE(picture.pixelColor(marked.left, marked.top), picture.pixelColor(other.left, other.top));
}

TEST(FloatingDrawBar, TheKLineToolsBarOpensItWithTheMarkTools)
{
  CFloatBarScope scope;
  CFrameWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, L"bars", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 80), nullptr, 0));
  toolbartest::HsiModel model;
  toolbartest::ActiveViewFrame views;
  toolbartest::FakeChartView kline(33351, model.merch);
  views.active = &kline;
  auto* tools = new CTBKLineToolsTBar(&frame, 1347);
  tools->SetViewFrame(&views);
  tools->CreateEx(0, nullptr, L"tb4", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), &frame, 4665);
  tools->OnUpdateCmdUI(&frame, FALSE);

  const struct
  {
    UINT button;
    int tool;
    bool visibleAfter;
  } clicks[] = {{277, 23, true}, {278, 24, false}, {277, 23, true}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.button);
    ASSERT_EQ(toolbartest::Click(tools, (int)c.button), 1);
    DrainPosted();
    CDlgSDBar* bar = CDlgSDBar::Current();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->IsWindowVisible() != FALSE, c.visibleAfter);
    EXPECT_EQ(bar->GetCurrentTool(), c.tool);  // selected even while the bar hides
  }
  frame.DestroyWindow();
}

TEST(FloatingDrawBar, TheTextDialogCopiesItsTextOnOkAndEsc)
{
  const struct
  {
    bool ok;
    INT_PTR result;
  } cases[] = {{true, IDOK}, {false, IDCANCEL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ok);
    static bool s_ok;
    s_ok = c.ok;
    CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
      d.GetDlgItem(CDlgSetText::IDC_EDIT_TEXT)->SetWindowText(L"注释");
      CString caption;
      d.GetWindowText(caption);
      EXPECT_EQ(caption, CString(L"输入内容"));
      if (s_ok) {
        d.SendMessage(WM_COMMAND, IDOK, 0);
        return IDOK;
      }
      QTest::keyClick(d.GetWidget(), Qt::Key_Escape);
      return IDCANCEL;
    });
    CDlgSetText dialog;
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.m_StrText, CString(L"注释"));
    CDialog::SetModalTestHook(nullptr);
  }
}

// The trading window in the main frame's docked container bar: its two glyph buttons maximise the bar over
// the pages and restore it ("1", then "2" while maximised) and hide it ("0"); a double click beside them
// floats the bar; the bar with the window and its buttons is rendered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <memory>

#include "controls/docking/MyContainerBar.h"
#include "controls/docking/MyControlBar.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/ToolTipCtrl.h"
#include "tests/common/TestImages.h"
#include "trade/TradeContainerWnd.h"

namespace {

class TradeBarTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(frame.LoadFrame(128, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    frame.m_pFloatingFrameClass = RUNTIME_CLASS(CMyMiniDockFrameWnd);
    frame.MoveWindow(100, 100, 800, 600);
    frame.EnableDocking(CBRS_ALIGN_BOTTOM);
    ASSERT_TRUE(bar.Create(L"交易窗口", TRADE_CONTAINER_BAR_STYLE, &frame, ID_TRADE_CONTAINER_BAR));
    bar.EnableDocking(CBRS_ALIGN_BOTTOM);
    bar.SetDefaultSize(700, 160);
    container = std::make_unique<CTradeContainerWnd>();
    ASSERT_TRUE(container->Create(L"trade", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), &frame,
                                  CTradeContainerWnd::KControlId));
    bar.AddWindow(container.get());
    bar.ShowWindowInBar(container.get());
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
    frame.RecalcLayout();
  }
  void TearDown() override
  {
    container.reset();
    bar.DestroyWindow();
    frame.DestroyWindow();
  }
  // A left click through the container's mouse messages.
  void Click(CWndRectButton* button)
  {
    const CPoint pt = button->GetRect().CenterPoint();
    container->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    container->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  }

  CMDIFrameWnd frame;
  CMyContainerBar bar;
  std::unique_ptr<CTradeContainerWnd> container;
};

TEST_F(TradeBarTest, GlyphButtonsMaximiseRestoreAndHideTheBar)
{
  CWndRectButton* maximize = container->GetMaximizeButton();
  CWndRectButton* minimize = container->GetMinimizeButton();
  ASSERT_EQ(container->GetBar(), &bar);
  EXPECT_EQ(maximize->GetTipText(), CString(L"最大化"));
  EXPECT_EQ(minimize->GetTipText(), CString(L"最小化"));
  EXPECT_EQ(maximize->GetDrawStyle(), 1);
  EXPECT_TRUE(maximize->IsGlyph());
  // Stacked at the right edge, the maximise button on top.
  CRect client;
  container->GetClientRect(&client);
  EXPECT_EQ(maximize->GetRect().right, client.right);
  EXPECT_EQ(minimize->GetRect().right, client.right);
  EXPECT_LT(maximize->GetRect().bottom, minimize->GetRect().top);

  Click(maximize);
  EXPECT_TRUE(bar.IsBarMaximized());
  EXPECT_TRUE(container->IsMaximized());
  EXPECT_EQ(maximize->GetText(), CString(L"2"));
  Click(maximize);
  EXPECT_FALSE(bar.IsBarMaximized());
  EXPECT_EQ(maximize->GetText(), CString(L"1"));
  Click(minimize);
  EXPECT_TRUE(bar.IsBarHidden());
  EXPECT_TRUE(container->IsMinimized());

  // The strip holds these two buttons and nothing under them.
  CRectButtonArray buttons;
  container->GetButtons(buttons);
  EXPECT_EQ(buttons.GetSize(), 2);
  frame.ShowControlBar(&bar, TRUE, FALSE);
  ASSERT_FALSE(bar.IsBarHidden());
  const CPoint below(client.right - 12, minimize->GetRect().bottom + 12);
  container->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(below.x, below.y));
  container->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(below.x, below.y));
  EXPECT_FALSE(bar.IsBarHidden());
}

// A double click on the strip where no button is floats the bar; a double click on a button does not.
TEST_F(TradeBarTest, ADoubleClickBesideTheButtonsFloatsTheBar)
{
  CRect client;
  container->GetClientRect(&client);
  const CPoint onButton = container->GetMinimizeButton()->GetRect().CenterPoint();
  container->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(onButton.x, onButton.y));
  EXPECT_FALSE(bar.IsFloating());
  const CPoint beside(client.right - 12, container->GetMinimizeButton()->GetRect().bottom + 20);
  container->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(beside.x, beside.y));
  EXPECT_TRUE(bar.IsFloating());
}

// With the frame against the screen's right edge, the buttons' tips show whole: the mouse resting on each
// button brings up its full text, left of the screen's edge.
TEST_F(TradeBarTest, TheButtonsTipsAtTheScreensRightEdgeShowWhole)
{
  const CRect area = platform::WorkAreaAt(POINT{0, 0});
  frame.MoveWindow(area.right - 800, area.top + 50, 800, 500);
  frame.RecalcLayout();
  QApplication::processEvents();
  for (CWndRectButton* button : {container->GetMaximizeButton(), container->GetMinimizeButton()})
  {
    const CPoint centre = button->GetRect().CenterPoint();
    QTest::mouseMove(container->GetWidget(), QPoint(centre.x, centre.y));
    CToolTipCtrl* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* t = dynamic_cast<CToolTipCtrl*>(CWnd::FromWidget(w)); t && t->GetOwner() == container.get()) tip = t;
    ASSERT_NE(tip, nullptr);
    tip->SendMessage(WM_TIMER, CToolTipCtrl::kTimerShow);
    ASSERT_TRUE(tip->IsShowing());
    EXPECT_EQ(tip->GetShownText(), button->GetTipText());
    CRect rc;
    tip->GetWindowRect(&rc);
    EXPECT_LE(rc.right, area.right) << platform::WideToUtf8(button->GetTipText().GetString());
    EXPECT_GE(rc.left, area.left);
    EXPECT_GT(rc.Width(), 30) << "the whole text, not its first character";
    tip->Pop();
  }
}

TEST_F(TradeBarTest, RendersTheBarWithTheTradingWindowAndItsButtons)
{
  frame.UpdateWindow();
  const QImage image = frame.GetWidget()->grab().toImage();
  ASSERT_FALSE(image.isNull());
  image.save(TestImagePath("trade-bar.png"));
  CRect rc = container->GetMaximizeButton()->GetRect();
  container->ClientToScreen(&rc);
  frame.ScreenToClient(&rc);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const QRgb px = image.pixel(rc.left + 2, rc.top + 3);
  EXPECT_EQ((COLORREF)RGB(qRed(px), qGreen(px), qBlue(px)), face) << "button-face background";
  bool ink = false;
  for (int x = rc.left + 4; x < rc.right - 4; ++x)
    for (int y = rc.top + 4; y < rc.bottom - 4; ++y) ink = ink || QColor(image.pixel(x, y)).value() < 60;
  EXPECT_TRUE(ink) << "the maximise glyph is drawn";
  // The band of the bar lies above the trading window.
  CRect barRect;
  bar.GetWindowRect(&barRect);
  frame.ScreenToClient(&barRect);
  const QRgb band = image.pixel(barRect.left + 50, barRect.top);
  EXPECT_EQ((COLORREF)RGB(qRed(band), qGreen(band), qBlue(band)), CMyContainerBar::kBandColors[0]);
}

}  // namespace

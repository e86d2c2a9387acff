/*
 * Drives a two-page property sheet through page changes, its close button and the painting of its
 * frame. The pages write their callbacks to a log owned by the fixture, so the tests can compare
 * the exact order of calls. Mouse events go straight to the frame widget, and colours are read
 * from a grab of it. The fixture adds both pages before it creates the sheet, and each test starts
 * with the first page active.
 */
#include "controls/PropertySheetEX.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>
#include <QWidget>

#include <string>
#include <vector>

#include "controls/SkinFrame.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/WindowFrame.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// Points at the running fixture's log from SetUp to the end of TearDown. The pages use it without
// a null check, so no logging callback may run outside that span.
std::vector<std::string>* g_log = nullptr;

class LoggingPage : public CPropertyPage
{
public:
  LoggingPage(const wchar_t* title, const char* name) : m_name(name)
  {
    SetTitle(title);
    SetInitialSize(260 + (int)m_name.size(), 140);
  }
  // The label is made here because it needs the page's widget as its parent; until the page is
  // first shown, the pointer stays null.
  BOOL OnInitDialog() override
  {
    CPropertyPage::OnInitDialog();
    label = new QLabel(QString::fromUtf8("板块名称："), GetWidget());
    label->setGeometry(10, 10, 120, 20);
    g_log->push_back(m_name + ":init");
    return TRUE;
  }
  BOOL OnSetActive() override
  {
    g_log->push_back(m_name + ":set");
    return TRUE;
  }
  // The attempt is logged even when allowLeave refuses it.
  BOOL OnKillActive() override
  {
    g_log->push_back(m_name + ":kill");
    return allowLeave;
  }
  void OnOK() override { g_log->push_back(m_name + ":ok"); }
  void OnCancel() override { g_log->push_back(m_name + ":cancel"); }

  QLabel* label = nullptr;
  BOOL allowLeave = TRUE;

private:
  std::string m_name;
};

class PropertySheetEXTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_log = &m_log;
    m_sheet.AddPage(&m_first);
    m_sheet.AddPage(&m_second);
    ASSERT_TRUE(m_sheet.Create(0, nullptr));
    m_sheet.ShowWindow(SW_SHOW);
  }
  void TearDown() override
  {
    // Destroying the sheet and handling pending events may still call the pages, so both come
    // before g_log is cleared.
    m_sheet.DestroyWindow();
    guitest::Drain();
    g_log = nullptr;
  }
  // A mouse event on the frame at a point in window coordinates.
  void Mouse(QEvent::Type type, CPoint inWindow)
  {
    QWidget* frame = platform::FrameWidget(&m_sheet);
    const QPoint local(inWindow.x, inWindow.y);
    // Qt gives a move no button of its own, and reports the held buttons as they are after the
    // event: left for a press, none for a release. Moves sent here have no button held, even after
    // a press.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, QPointF(local), QPointF(frame->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(frame, &e);
  }

  std::vector<std::string> m_log;
  LoggingPage m_first{L"自选板块", "first"};
  LoggingPage m_second{L"系统板块", "second"};
  // Declared after the pages added to it, so it is destroyed before them.
  CPropertySheetEX m_sheet{L"选择板块", nullptr, 0};
};

TEST_F(PropertySheetEXTest, PagesAreMadeWhenFirstShown)
{
  EXPECT_EQ(m_log, (std::vector<std::string>{"first:init", "first:set"}));
  EXPECT_EQ(m_sheet.GetActivePage(), &m_first);
  EXPECT_EQ(m_second.GetSafeHwnd(), nullptr);
  ASSERT_TRUE(m_sheet.SetActivePage(1));
  // The old page is asked to leave before the new one is made, so "first:kill" comes ahead of
  // "second:init".
  EXPECT_EQ(m_log, (std::vector<std::string>{"first:init", "first:set", "first:kill", "second:init", "second:set"}));
  EXPECT_FALSE(m_first.IsWindowVisible());
  EXPECT_TRUE(m_second.IsWindowVisible());
  EXPECT_EQ(m_sheet.GetTabControl()->currentIndex(), 1);
  // A page that will not let go keeps its tab.
  m_second.allowLeave = FALSE;
  EXPECT_FALSE(m_sheet.SetActivePage(&m_first));
  EXPECT_EQ(m_sheet.GetActiveIndex(), 1);
  EXPECT_EQ(m_sheet.GetTabControl()->currentIndex(), 1);
  EXPECT_TRUE(m_sheet.GetDlgItem(ID_APPLY_NOW) != nullptr);
  EXPECT_TRUE(m_sheet.GetDlgItem(AFX_IDC_TAB_CONTROL) != nullptr);
}

TEST_F(PropertySheetEXTest, FrameHasOnlyTheCloseButton)
{
  EXPECT_EQ(m_sheet.GetCaptionRect().Height(), skinframe::kCaptionHeight);
  const CRect close = m_sheet.GetCloseButtonRect();
  EXPECT_EQ(close.Width(), 18);
  EXPECT_EQ(close.right, m_sheet.GetCaptionRect().right - 5);
  EXPECT_FALSE(m_sheet.GetStyle() & WS_SYSMENU);
  // Static texts are blue.
  EXPECT_EQ(m_first.label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST_F(PropertySheetEXTest, ReleaseOverTheCloseButtonClosesWhereverThePressBegan)
{
  const CRect close = m_sheet.GetCloseButtonRect();
  Mouse(QEvent::MouseMove, close.CenterPoint());
  EXPECT_EQ(m_sheet.GetButtonState(), CPropertySheetEX::ButtonCloseHot);
  Mouse(QEvent::MouseButtonPress, close.CenterPoint());
  EXPECT_EQ(m_sheet.GetButtonState(), CPropertySheetEX::ButtonClosePressed);
  Mouse(QEvent::MouseMove, CPoint(60, 10));
  EXPECT_EQ(m_sheet.GetButtonState(), CPropertySheetEX::ButtonNone);
  EXPECT_TRUE(m_sheet.IsWindowVisible());
  // The release acts on where it happens, not where the press was.
  Mouse(QEvent::MouseButtonRelease, close.CenterPoint());
  guitest::Drain();
  EXPECT_FALSE(m_sheet.IsWindowVisible());
  // Closing by the button reaches the active page as a cancel, not as an OK.
  EXPECT_EQ(m_log.back(), "first:cancel");
}

TEST_F(PropertySheetEXTest, RendersItsFrameActiveAndInactive)
{
  QWidget* frame = platform::FrameWidget(&m_sheet);
  ASSERT_NE(frame, nullptr);
  // Before the first activation the frame is inactive: its gradient starts at 0xF0F0F0.
  m_sheet.SendMessage(WM_NCPAINT, 1, 0);
  QImage image = frame->grab().toImage();
  EXPECT_EQ(image.pixelColor(100, 0), QColor(0xF0, 0xF0, 0xF0));
  // Sent directly, so the switch to the active look does not depend on the desktop giving the
  // window focus.
  m_sheet.SendMessage(WM_NCACTIVATE, TRUE, 0);
  image = frame->grab().toImage();
  image.save(controlstest::RenderPath("propertysheetex.png"));
  EXPECT_EQ(image.pixelColor(100, 0), QColor(0xE6, 0xE6, 0xE6));
  // The active caption text is yellow: some pixel of the caption's text row has that colour.
  bool yellow = false;
  // Where the glyphs fall depends on the font, so an area is searched instead of one pixel. The
  // match is exact: a pixel blended with the background does not count.
  for (int y = 8; y < 24 && !yellow; ++y)
    for (int x = 5; x < 120 && !yellow; ++x) yellow = image.pixelColor(x, y) == QColor(255, 255, 0);
  EXPECT_TRUE(yellow);
}

}  // namespace

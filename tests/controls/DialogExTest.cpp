/*
 * Drives CDialogEx on live windows: the frame around the client area, hit testing, caption text,
 * button states, dragging, the ways a dialog ends, and rendered pixels. SampleDialog logs each
 * OnCancel, which is how a test sees that the dialog was closed. The fixture creates one without a
 * modal loop; input reaches it as Qt mouse events on the frame widget, in window coordinates, or
 * as non-client messages whose screen coordinates come from Screen. Restyle adds caption-button
 * styles and then changes the size and back, because the frame is laid out again on a size change.
 */
#include "controls/DialogEx.h"

#include "controls/ColorGradient.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gui/Desktop.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/WindowFrame.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/common/TestImages.h"

namespace {

const QColor kBlue(0, 0, 255);

// A small login-like dialog: a label, an OK button, and a log of how it ended.
class SampleDialog : public CDialogEx
{
public:
  SampleDialog() { SetInitialSize(300, 200); }

  QLabel* label = nullptr;
  std::vector<std::string> log;
  int timerMessages = 0;

  BOOL OnInitDialog() override
  {
    CDialogEx::OnInitDialog();
    SetWindowText(L"用户登录");
    label = new QLabel(QString::fromUtf8("账号："), GetWidget());
    label->setGeometry(20, 20, 80, 20);
    auto* ok = new QPushButton(QString::fromUtf8("确定"), GetWidget());
    ok->setGeometry(200, 160, 80, 26);
    return TRUE;
  }
  void OnCancel() override
  {
    // Logged before the base call, which ends the dialog. Comparing the whole log with one
    // "cancel" also shows that this ran just once.
    log.push_back("cancel");
    CDialogEx::OnCancel();
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    // Counts WM_TIMER whatever its id, before the base class handles it, so the timer test works
    // with totals over both of its timers.
    if (message == WM_TIMER) ++timerMessages;
    return CDialogEx::WindowProc(message, wParam, lParam);
  }
};

// Packs a window point into an lParam as screen coordinates. For a window at (200, 150) the point
// (290, 15) becomes x = 490, y = 165. The casts keep the low 16 bits of each value, so a negative
// coordinate on a screen to the left or above cannot spill into the other half.
LPARAM Screen(const CRect& window, CPoint inWindow)
{
  return MAKELPARAM((WORD)(short)(window.left + inWindow.x), (WORD)(short)(window.top + inWindow.y));
}

class DialogExTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_dlg.Create(0, nullptr));
    // The position is that of the whole window but the size is that of the client area: 300 x 200
    // gives an outer rectangle of (200, 150, 506, 383).
    m_dlg.MoveWindow(200, 150, 300, 200);
  }
  void TearDown() override
  {
    m_dlg.DestroyWindow();
    guitest::Drain();
  }
  // Mouse events on the frame window at a point in window coordinates.
  void Mouse(QEvent::Type type, CPoint inWindow, Qt::MouseButtons buttons = Qt::LeftButton)
  {
    // Caption, buttons and borders lie outside the client area, so the events go to the frame
    // widget and not to the dialog's own GetWidget().
    QWidget* frame = platform::FrameWidget(&m_dlg);
    const QPoint local(inWindow.x, inWindow.y);
    const QPoint global = frame->mapToGlobal(local);
    // Qt reports no button of its own for a move, only the ones held down. The buttons argument is
    // the state after the event, which is why the releases below pass Qt::NoButton.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(frame, &e);
  }
  // Adds caption-button styles; the frame lays itself out again on the next size change.
  void Restyle(DWORD add)
  {
    m_dlg.ModifyStyle(0, add);
    // Going straight to 300 would change nothing, as the dialog already has that width. The detour
    // over 301 forces a new layout and ends at the size the tests expect.
    m_dlg.MoveWindow(200, 150, 301, 200);
    m_dlg.MoveWindow(200, 150, 300, 200);
  }
  CRect Outer()
  {
    CRect rc;
    m_dlg.GetWindowRect(&rc);
    return rc;
  }

  SampleDialog m_dlg;
};

TEST_F(DialogExTest, FrameLiesAroundTheClientArea)
{
  CRect client;
  m_dlg.GetClientRect(&client);
  EXPECT_EQ(client, CRect(0, 0, 300, 200));
  // Across, 3 + 300 + 3 = 306; down, 30 for the caption + 200 + 3 = 233. The client area therefore
  // starts 3 right of and 30 below the window's corner, at (203, 180) on the screen.
  EXPECT_EQ(Outer(), CRect(200, 150, 506, 383));
  CRect clientScreen = client;
  m_dlg.ClientToScreen(&clientScreen);
  EXPECT_EQ(clientScreen, CRect(203, 180, 503, 380));
  EXPECT_FALSE(m_dlg.GetStyle() & WS_SYSMENU);
}

// The rectangles are in window coordinates. Buttons are 18 x 18 and line up leftwards from x =
// 301: close 283 to 301, maximize 265 to 283, minimize 247 to 265. A minimize box alone still gets
// the maximize place, so the minimize button does not shift. A tool window has a caption of 24 and
// a single 15 x 15 close button, even when WS_MINIMIZEBOX is set.
TEST_F(DialogExTest, LayoutByStyle)
{
  struct Case
  {
    const char* name;
    DWORD addStyle;
    DWORD addExStyle;
    bool closeOnly;
    CRect caption, left, right, bottom, close, max, min;
  };
  const std::vector<Case> cases = {
      {"close only", 0, 0, true, CRect(0, 0, 306, 30), CRect(0, 30, 3, 230), CRect(303, 30, 306, 230),
       CRect(0, 230, 306, 233), CRect(283, 6, 301, 24), CRect(), CRect()},
      {"minimize box", WS_MINIMIZEBOX, 0, false, CRect(0, 0, 306, 30), CRect(0, 30, 3, 230), CRect(303, 30, 306, 230),
       CRect(0, 230, 306, 233), CRect(283, 6, 301, 24), CRect(265, 6, 283, 24), CRect(247, 6, 265, 24)},
      {"both boxes", WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, false, CRect(0, 0, 306, 30), CRect(0, 30, 3, 230),
       CRect(303, 30, 306, 230), CRect(0, 230, 306, 233), CRect(283, 6, 301, 24), CRect(265, 6, 283, 24),
       CRect(247, 6, 265, 24)},
      {"tool window", WS_MINIMIZEBOX, WS_EX_TOOLWINDOW, true, CRect(0, 0, 306, 24), CRect(0, 24, 3, 224),
       CRect(303, 24, 306, 224), CRect(0, 224, 306, 227), CRect(286, 4, 301, 19), CRect(), CRect()},
  };
  // Starts above 300 and grows, so the first move of each case is a real size change and the
  // second one brings 300 back.
  int width = 301;
  for (const Case& c : cases) {
    // Both button styles are removed before the case's own are added, so nothing carries over from
    // the case before.
    m_dlg.ModifyStyle(WS_MINIMIZEBOX | WS_MAXIMIZEBOX, c.addStyle);
    m_dlg.ModifyStyleEx(WS_EX_TOOLWINDOW, c.addExStyle);
    // A size change lays the frame out again; the last one is the 300 x 200 of the expectations.
    m_dlg.MoveWindow(200, 150, width++, 200);
    m_dlg.MoveWindow(200, 150, 300, 200);
    EXPECT_EQ(m_dlg.IsCloseOnly(), c.closeOnly) << c.name;
    EXPECT_EQ(m_dlg.GetCaptionRect(), c.caption) << c.name;
    EXPECT_EQ(m_dlg.GetLeftBorderRect(), c.left) << c.name;
    EXPECT_EQ(m_dlg.GetRightBorderRect(), c.right) << c.name;
    EXPECT_EQ(m_dlg.GetBottomBorderRect(), c.bottom) << c.name;
    EXPECT_EQ(m_dlg.GetCloseButtonRect(), c.close) << c.name;
    EXPECT_EQ(m_dlg.GetMaxButtonRect(), c.max) << c.name;
    EXPECT_EQ(m_dlg.GetMinButtonRect(), c.min) << c.name;
  }
}

// Points are in window coordinates. (290, 15) falls in the close button's 283 to 301. The corner
// (1, 1) belongs to the caption, which spans the full width above the side borders. (1, 100) and
// (100, 231) lie in the 3 pixel borders and give HTBORDER, not a sizing code, so the edges cannot
// be dragged to resize.
TEST_F(DialogExTest, HitTest)
{
  m_dlg.ModifyStyle(0, WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  m_dlg.MoveWindow(200, 150, 300, 200);
  const CRect w = Outer();
  struct Case
  {
    CPoint at;
    LRESULT hit;
  };
  const std::vector<Case> cases = {
      {CPoint(290, 15), HTCLOSE},   {CPoint(270, 15), HTMAXBUTTON}, {CPoint(250, 15), HTMINBUTTON},
      {CPoint(100, 15), HTCAPTION}, {CPoint(1, 1), HTCAPTION},      {CPoint(100, 100), HTCLIENT},
      {CPoint(1, 100), HTBORDER},   {CPoint(100, 231), HTBORDER},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m_dlg.SendMessage(WM_NCHITTEST, 0, Screen(w, c.at)), c.hit) << c.at.x << "," << c.at.y;
}

TEST_F(DialogExTest, CaptionTextIsKeptByTheDialog)
{
  // The text set in OnInitDialog stands for the template caption the system keeps showing.
  EXPECT_EQ(platform::GetFrameTitle(&m_dlg), CString(L"用户登录"));
  // From here the two texts differ: SetTitle changes what GetWindowText returns, while the frame
  // title stays as OnInitDialog set it.
  m_dlg.SetTitle(L"交易登录 - 模拟");
  CString text;
  m_dlg.GetWindowText(text);
  EXPECT_EQ(text, CString(L"交易登录 - 模拟"));
  // 4 characters, 3 for " - " and 2 more make 9; the terminator is not counted.
  EXPECT_EQ(m_dlg.GetWindowTextLength(), 9);
  EXPECT_EQ(platform::GetFrameTitle(&m_dlg), CString(L"用户登录"));

  // The size passed with WM_GETTEXT includes the terminator. A size of 1 has room for the null
  // alone, so 0 characters are copied; a size of 3 below gives two characters and the null. A size
  // of 0 or a null buffer returns 0.
  wchar_t one[1] = {L'x'};
  EXPECT_EQ(m_dlg.SendMessage(WM_GETTEXT, 1, reinterpret_cast<LPARAM>(one)), 0);
  EXPECT_EQ(one[0], L'\0');
  EXPECT_EQ(m_dlg.SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(one)), 0);
  EXPECT_EQ(m_dlg.SendMessage(WM_GETTEXT, 10, 0), 0);
  wchar_t three[3];
  EXPECT_EQ(m_dlg.SendMessage(WM_GETTEXT, 3, reinterpret_cast<LPARAM>(three)), 2);
  EXPECT_EQ(std::wstring(three), L"交易");

  // A null text empties the caption.
  m_dlg.SendMessage(WM_SETTEXT, 0, 0);
  EXPECT_EQ(m_dlg.GetWindowTextLength(), 0);
}

TEST_F(DialogExTest, ReservedTimerIsKilledWhenItFires)
{
  m_dlg.SetTimer(DIALOGEX_RESERVED_TIMER, 10);
  ASSERT_TRUE(guitest::ProcessUntil([&] { return m_dlg.timerMessages >= 1; }));
  // FALSE means that there was no such timer any more: handling the message has already removed
  // it. Timer 7 below has fired too, but is still running and has to be killed by its owner.
  EXPECT_FALSE(m_dlg.KillTimer(DIALOGEX_RESERVED_TIMER));
  m_dlg.SetTimer(7, 10);
  // The reserved timer has added its one message to the count, so 2 means that timer 7 has fired.
  ASSERT_TRUE(guitest::ProcessUntil([&] { return m_dlg.timerMessages >= 2; }));
  EXPECT_TRUE(m_dlg.KillTimer(7));
}

TEST_F(DialogExTest, ButtonStatesFollowTheMouse)
{
  Restyle(WS_MINIMIZEBOX);
  m_dlg.ShowWindow(SW_SHOW);
  const CRect close = m_dlg.GetCloseButtonRect();
  const CRect max = m_dlg.GetMaxButtonRect();
  const CRect min = m_dlg.GetMinButtonRect();

  Mouse(QEvent::MouseMove, close.CenterPoint(), Qt::NoButton);
  EXPECT_EQ(m_dlg.GetButtonState(), CDialogEx::ButtonCloseHot);
  EXPECT_TRUE(m_dlg.IsHot());
  // Without WS_MAXIMIZEBOX the maximize glyph is greyed: it neither highlights nor acts.
  Mouse(QEvent::MouseMove, max.CenterPoint(), Qt::NoButton);
  EXPECT_EQ(m_dlg.GetButtonState(), CDialogEx::ButtonNone);
  EXPECT_FALSE(m_dlg.IsHot());
  Mouse(QEvent::MouseMove, min.CenterPoint(), Qt::NoButton);
  EXPECT_EQ(m_dlg.GetButtonState(), CDialogEx::ButtonMinHot);
  // Once the pointer is outside, no further move arrives to clear the highlight, so the leave
  // event has to do it.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(platform::FrameWidget(&m_dlg), &leave);
  EXPECT_EQ(m_dlg.GetButtonState(), CDialogEx::ButtonNone);

  Mouse(QEvent::MouseButtonPress, max.CenterPoint());
  EXPECT_EQ(m_dlg.GetButtonState(), CDialogEx::ButtonNone);
  Mouse(QEvent::MouseButtonRelease, max.CenterPoint(), Qt::NoButton);
  guitest::Drain();
  EXPECT_TRUE(m_dlg.log.empty());
  EXPECT_TRUE(m_dlg.IsWindowVisible());
}

// The button under the release decides what happens, not the one that was pressed. The press only
// sets the pressed state of the minimize button; the release over the close button then runs
// OnCancel.
TEST_F(DialogExTest, PressOnMinimizeAndReleaseOverCloseCloses)
{
  Restyle(WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  m_dlg.ShowWindow(SW_SHOW);
  Mouse(QEvent::MouseButtonPress, m_dlg.GetMinButtonRect().CenterPoint());
  EXPECT_EQ(m_dlg.GetButtonState(), CDialogEx::ButtonMinPressed);
  EXPECT_EQ(Outer().TopLeft(), CPoint(200, 150)) << "a press on a button does not start a move";
  Mouse(QEvent::MouseButtonRelease, m_dlg.GetCloseButtonRect().CenterPoint(), Qt::NoButton);
  guitest::Drain();
  EXPECT_EQ(m_dlg.log, std::vector<std::string>{"cancel"});
  EXPECT_FALSE(m_dlg.IsWindowVisible());
}

TEST_F(DialogExTest, MaximizeButtonMaximisesAndRestores)
{
  Restyle(WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  m_dlg.ShowWindow(SW_SHOW);
  const CRect before = Outer();
  auto clickMax = [&] {
    // Read again for each click, because the button moves when the frame is laid out for the
    // maximized width.
    const CPoint at = m_dlg.GetMaxButtonRect().CenterPoint();
    Mouse(QEvent::MouseButtonPress, at);
    Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    guitest::Drain();
  };
  clickMax();
  if (!m_dlg.IsZoomed()) GTEST_SKIP() << "the platform does not maximise windows";
  CRect client;
  m_dlg.GetClientRect(&client);
  EXPECT_GT(client.Width(), 300);
  EXPECT_EQ(m_dlg.GetCaptionRect().Width(), Outer().Width()) << "laid out again for the new size";
  clickMax();
  EXPECT_FALSE(m_dlg.IsZoomed());
  // Only the size is compared, so a restore to a different position would pass.
  EXPECT_EQ(Outer().Size(), before.Size());
}

TEST_F(DialogExTest, CaptionDragsTheWindow)
{
  m_dlg.ShowWindow(SW_SHOW);
  const CRect before = Outer();
  // The point lies in the caption to the left of the buttons, where a press starts a drag and does
  // not arm a button.
  Mouse(QEvent::MouseButtonPress, CPoint(100, 12));
  Mouse(QEvent::MouseMove, CPoint(140, 42));
  Mouse(QEvent::MouseButtonRelease, CPoint(140, 42), Qt::NoButton);
  const CRect after = Outer();
  // The pointer went from (100, 12) to (140, 42), so the window has to follow by 40 and 30.
  EXPECT_EQ(after.left - before.left, 40);
  EXPECT_EQ(after.top - before.top, 30);
  EXPECT_EQ(after.Size(), before.Size());
}

TEST_F(DialogExTest, ModalDialogEndsThroughTheCloseGlyph)
{
  SampleDialog modal;
  // DoModal does not return until the dialog has ended, so the click is queued beforehand and runs
  // inside the modal loop, when the window and its rectangles exist.
  QTimer::singleShot(0, [&] {
    const CRect w = modal.GetCloseButtonRect();
    CRect outer;
    modal.GetWindowRect(&outer);
    // The button rectangle is in window coordinates while these messages carry screen coordinates,
    // so the outer rectangle's corner is added. Press and release are both sent, as the button
    // acts on the release.
    modal.SendMessage(WM_NCLBUTTONDOWN, HTCLOSE, Screen(outer, w.CenterPoint()));
    modal.SendMessage(WM_NCLBUTTONUP, HTCLOSE, Screen(outer, w.CenterPoint()));
  });
  EXPECT_EQ(modal.DoModal(), IDCANCEL);
  EXPECT_EQ(modal.log, std::vector<std::string>{"cancel"});
}

TEST_F(DialogExTest, EscapeInTheClientAreaCancels)
{
  m_dlg.ShowWindow(SW_SHOW);
  // SampleDialog has no cancel button that could pick up the key, so Escape itself must lead to
  // OnCancel.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(m_dlg.GetWidget(), &escape);
  guitest::Drain();
  EXPECT_EQ(m_dlg.log, std::vector<std::string>{"cancel"});
  EXPECT_FALSE(m_dlg.IsWindowVisible());
}

TEST_F(DialogExTest, LongCaptionStopsBeforeTheButtons)
{
  Restyle(WS_MINIMIZEBOX);
  m_dlg.ShowWindow(SW_SHOW);
  // Makes the caption draw in its active text colour, the one the scan below looks for.
  m_dlg.SendMessage(WM_NCACTIVATE, TRUE, 0);
  m_dlg.SetTitle(L"自选股行情服务器连接配置与网络代理设置以及主站优选和账号管理对话框");
  const QImage image = platform::FrameWidget(&m_dlg)->grab().toImage();
  const QColor text(90, 63, 153);
  // With the minimize button at x = 247 the limit is 242, so the rightmost text pixel must lie
  // between 203 and 241. The 40 pixels of slack allow for a last character that did not fit.
  const int limit = m_dlg.GetMinButtonRect().left - 5;
  int rightmost = -1;
  // Looks for the exact colour over the 30 caption rows. Edge pixels blended with the background
  // do not match, so rightmost can fall slightly short of the true end of the text.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == text) rightmost = std::max(rightmost, x);
  EXPECT_GT(rightmost, limit - 40) << "the text runs up to the buttons";
  EXPECT_LT(rightmost, limit);
}

TEST_F(DialogExTest, OwnerWidgetDeletedTakesTheDialogAlong)
{
  auto* ownerWidget = new QWidget;
  CWnd owner;
  ASSERT_TRUE(owner.AttachWidget(ownerWidget, 0));
  SampleDialog owned;
  owned.m_pParentWnd = &owner;
  ASSERT_TRUE(owned.Create(0, &owner));
  owned.ShowWindow(SW_SHOW);
  // Deletes the Qt widget directly, without DestroyWindow on the owner. The dialog must lose its
  // window as well and clear m_hWnd, or it would keep a handle to a window that no longer exists.
  delete ownerWidget;
  guitest::Drain();
  EXPECT_EQ(owned.m_hWnd, nullptr);
}

TEST_F(DialogExTest, StaticTextIsBlueUnlessCleared)
{
  // The label is added after CDialogEx::OnInitDialog has returned, so the colour must also reach
  // children created later than that call.
  EXPECT_EQ(m_dlg.label->palette().color(QPalette::WindowText), kBlue);
  SampleDialog plain;
  plain.SetBlueStaticText(false);
  ASSERT_TRUE(plain.Create(0, nullptr));
  EXPECT_NE(plain.label->palette().color(QPalette::WindowText), kBlue);
}

TEST_F(DialogExTest, RendersItsSkin)
{
  m_dlg.ModifyStyle(0, WS_MINIMIZEBOX);
  m_dlg.MoveWindow(200, 150, 300, 200);
  m_dlg.ShowWindow(SW_SHOW);
  m_dlg.SendMessage(WM_NCACTIVATE, TRUE, 0);
  QWidget* frame = platform::FrameWidget(&m_dlg);
  const QImage image = frame->grab().toImage();
  image.save(TestImagePath("DialogEx.png"));
  // The caption buttons, enlarged, for looking at the glyphs.
  image.copy(220, 0, 86, 34).scaled(86 * 6, 34 * 6).save(TestImagePath("DialogExButtons.png"));
  ASSERT_EQ(image.size(), QSize(306, 233));
  // Caption gradient: the active start colour on the top row, darker towards the bottom.
  EXPECT_EQ(image.pixelColor(100, 0), QColor(0xE6, 0xE6, 0xE6));
  // Row 29 is the last of the caption; by then red has fallen from 0xE6 to below 0xBB, on its way
  // to the end colour 0xAA.
  EXPECT_LT(image.pixelColor(100, 29).red(), 0xBB);
  // Borders in the colour the gradient reached after the caption.
  CColorGradient g(0xE6E6E6, 0xAAAAAA, 31, TRUE);
  // Built with 31, one more than the 30 caption rows, so index 30 is the colour that follows the
  // last caption row.
  EXPECT_EQ(image.pixelColor(1, 100), platform::ToQColor(g.GetColor(30)));
  // Caption text in its colour (red 90, green 63, blue 153) somewhere left of the buttons.
  bool text = false;
  for (int y = 8; y < 28 && !text; ++y)
    for (int x = 5; x < 120 && !text; ++x) text = image.pixelColor(x, y) == QColor(90, 63, 153);
  EXPECT_TRUE(text);
  // The close glyph in its normal colour; the greyed maximize glyph in the grey text colour.
  auto hasColour = [&](const CRect& r, const QColor& c) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (image.pixelColor(x, y) == c) return true;
    return false;
  };
  // A COLORREF keeps red in its lowest byte: 0x465A5A is red 0x5A, green 0x5A, blue 0x46.
  EXPECT_TRUE(hasColour(m_dlg.GetCloseButtonRect(), platform::ToQColor(0x465A5A)));
  EXPECT_TRUE(hasColour(m_dlg.GetMaxButtonRect(), platform::ToQColor(GetSysColor(COLOR_GRAYTEXT))));
  EXPECT_TRUE(hasColour(m_dlg.GetMinButtonRect(), platform::ToQColor(0x465A5A)));

  // Inactive: lighter caption, grey text.
  m_dlg.SendMessage(WM_NCACTIVATE, FALSE, 0);
  // Needs a new grab, because image is a copy of the pixels from when the caption was active.
  const QImage inactive = frame->grab().toImage();
  EXPECT_EQ(inactive.pixelColor(100, 0), QColor(0xF0, 0xF0, 0xF0));
}

TEST_F(DialogExTest, MinimisedCaptionCoversTheWindow)
{
  m_dlg.ModifyStyle(0, WS_MINIMIZEBOX);
  m_dlg.ShowWindow(SW_SHOW);
  m_dlg.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  guitest::Drain();
  if (!m_dlg.IsIconic()) GTEST_SKIP() << "the platform does not minimise windows";
  // The message carries the normal 300 x 200, so the layout that follows, all caption and no
  // borders, cannot come from these numbers.
  m_dlg.SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(300, 200));
  EXPECT_EQ(m_dlg.GetCaptionRect().Height(), Outer().Height());
  EXPECT_TRUE(m_dlg.GetLeftBorderRect().IsRectEmpty());
  EXPECT_TRUE(m_dlg.GetBottomBorderRect().IsRectEmpty());
}

}  // namespace

namespace {

// A skinned dialog whose parent is a strip along the bottom of a window low on the screen (as the status bar's
// settings open) is centred over that window, not over the strip, and stays on the screen.
TEST_F(DialogExTest, OpensOverTheWindowOfAChildParentAndOnTheScreen)
{
  const CRect screen = platform::WorkAreaAt(CPoint(10, 10));
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"frame", WS_POPUP,
                             CRect(screen.left, screen.top + 100, screen.left + 700, screen.bottom), nullptr, 0));
  owner.ShowWindow(SW_SHOWNA);
  CWnd strip;
  // The owner reaches down to the bottom of the work area and the strip takes its last 24 rows. A
  // dialog 233 high centred on the strip would run about 104 pixels off the bottom: half its
  // height, 116, less the 12 from the strip's middle to the edge.
  const CRect ownerRect(screen.left, screen.top + 100, screen.left + 700, screen.bottom);
  ASSERT_TRUE(strip.Create(nullptr, L"status", WS_CHILD | WS_VISIBLE,
                           CRect(0, ownerRect.Height() - 24, 700, ownerRect.Height()), &owner, 59393));
  SampleDialog dialog;
  ASSERT_TRUE(dialog.Create(0, &strip));
  const CRect rc = platform::GetOuterWindowRect(&dialog);
  EXPECT_GE(rc.top, screen.top);
  EXPECT_LE(rc.bottom, screen.bottom);
  // Halving an odd height such as 233 can move a centre by a pixel, hence the tolerance of 2.
  EXPECT_LE(std::abs(rc.CenterPoint().y - ownerRect.CenterPoint().y), 2) << rc.top << ".." << rc.bottom;
  // Destroyed from the inside out, so that none of the three windows outlives the one it belongs
  // to.
  dialog.DestroyWindow();
  strip.DestroyWindow();
  owner.DestroyWindow();
}

}  // namespace

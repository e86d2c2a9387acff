// Frames: control bars docked and floating, idle-time command updates, and pages with their own menus
// and accelerators.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

#include "platform/gui/Brush.h"
#include "platform/gui/ControlBar.h"
#include "platform/gui/DC.h"
#include "platform/gui/MDIChildWnd.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/WinApp.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/platform/gui/WindowSystemEvents.h"

namespace {

// A bar of a fixed thickness in one colour that counts its idle updates.
class ColourBar : public CControlBar
{
public:
  ColourBar(COLORREF colour, int thickness) : m_colour(colour), m_thickness(thickness) {}
  // The long side is given as 32767 when docked and 160 when floating; the other side is the
  // thickness. The vertical case is tested first, so LM_VERTDOCK decides the shape before floating
  // is considered.
  CSize CalcDynamicLayout(int, DWORD nMode) override
  {
    if (nMode & LM_VERTDOCK) return CSize(m_thickness, 32767);
    if (IsFloating()) return CSize(160, m_thickness);
    return CSize(32767, m_thickness);
  }
  // Asks the target's update handler about command 200 and keeps the answer. The enabled state can
  // be read only after DoUpdate, which is what runs the handler.
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisable) override
  {
    CCmdUI ui;
    ui.m_nID = 200;
    ui.DoUpdate(pTarget, bDisable);
    enabled = ui.m_bEnabled;
    target = pTarget;
    ++updates;
  }
  void OnPaint(CDC* pDC) override
  {
    CRect r;
    GetClientRect(&r);
    CBrush brush(m_colour);
    pDC->FillRect(&r, &brush);
  }

  int updates = 0;
  // Starts as TRUE, so a FALSE seen later must have come from an update.
  BOOL enabled = TRUE;
  CFrameWnd* target = nullptr;

private:
  COLORREF m_colour;
  int m_thickness;
};

// Adds no behaviour of its own. Its runtime class lets a frame create it by class and lets the
// test tell it from a plain CMiniDockFrameWnd.
class FloatingFrame : public CMiniDockFrameWnd
{
  DECLARE_DYNCREATE(FloatingFrame)
};

class BarFrame : public CFrameWnd
{
public:
  bool enableButton = true;
  BarFrame()
  {
    // The handler reads enableButton at each update, so a test can change the flag at any time and
    // see it at the next one.
    AddUpdateHandler(200, 200, [this](CCmdUI* ui) { ui->Enable(enableButton); });
  }
};

std::string PngPath(const char* name)
{
  // Beside the test program, inside the build folder.
  const QString dir = QCoreApplication::applicationDirPath() + "/gui-renders";
  // Creates the folder when it is missing and succeeds when it already exists.
  QDir().mkpath(dir);
  return (dir + "/" + name).toStdString();
}

}  // namespace

IMPLEMENT_DYNCREATE(FloatingFrame, CMiniDockFrameWnd)

TEST(FrameWndTest, ADockedAndAFloatingBarShareTheFrameWithItsClient)
{
  BarFrame frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, L"bars", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  frame.m_pFloatingFrameClass = RUNTIME_CLASS(FloatingFrame);
  CWnd client;
  // The frame's layout finds the client by this id and gives it the room the bars leave, so the 10
  // by 10 size here is only a start.
  ASSERT_TRUE(client.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &frame, AFX_IDW_PANE_FIRST));
  client.SetBackgroundColor(RGB(255, 255, 255));
  frame.EnableDocking(CBRS_ALIGN_ANY);

  ColourBar top(RGB(200, 0, 0), 30), bottom(RGB(0, 0, 200), 40), left(RGB(0, 160, 0), 25);
  for (auto [bar, id] : {std::pair<ColourBar*, UINT>{&top, 1}, {&bottom, 2}, {&left, 3}}) {
    ASSERT_TRUE(bar->Create(L"bar", WS_VISIBLE | CBRS_SIZE_DYNAMIC, &frame, id));
    bar->EnableDocking(CBRS_ALIGN_ANY);
  }
  frame.DockControlBar(&top);  // the first side both allow: the top
  frame.DockControlBar(&bottom, AFX_IDW_DOCKBAR_BOTTOM);
  frame.DockControlBar(&left, AFX_IDW_DOCKBAR_LEFT);
  // The 400 by 300 frame loses 25 on the left, 30 at the top and 40 at the bottom, so the area
  // ends at 300 - 40 = 260.
  EXPECT_EQ(frame.GetClientAreaRect(), CRect(25, 30, 400, 260));
  CRect r;
  client.GetClientRect(&r);
  // In its own coordinates the client is 400 - 25 = 375 wide and 260 - 30 = 230 high.
  EXPECT_EQ(r, CRect(0, 0, 375, 230));
  EXPECT_EQ(top.m_pDockBar, frame.GetDockBar(AFX_IDW_DOCKBAR_TOP));
  EXPECT_TRUE(top.GetBarStyle() & CBRS_ALIGN_TOP);

  // Floating: the bar lives in a small frame of the frame's floating class; its side gives the room back.
  frame.FloatControlBar(&bottom, CPoint(500, 400));
  EXPECT_TRUE(bottom.IsFloating());
  EXPECT_EQ(bottom.m_pDockBar, nullptr);
  CFrameWnd* floating = bottom.GetParentFrame();
  ASSERT_NE(floating, nullptr);
  EXPECT_TRUE(floating->IsKindOf(RUNTIME_CLASS(FloatingFrame)));
  EXPECT_EQ(frame.GetClientAreaRect(), CRect(25, 30, 400, 300));
  CRect barRect;
  bottom.GetClientRect(&barRect);
  EXPECT_EQ(barRect, CRect(0, 0, 160, 40));

  // Idle time: docked and floating bars update through the frame's handlers.
  CWinApp app;
  app.m_pMainWnd = &frame;
  // Set before the idle pass, because the bars start out enabled and only a disabling handler
  // leaves a visible trace.
  frame.enableButton = false;
  app.OnIdle(0);
  // The floating bar must also name the main frame as its target, not the small frame it now sits
  // in; the handler for command 200 is registered only there.
  for (ColourBar* bar : {&top, &bottom, &left}) {
    EXPECT_GE(bar->updates, 1);
    EXPECT_EQ(bar->target, &frame);
    EXPECT_FALSE(bar->enabled);
  }

  guitest::Drain();
  const QImage picture = frame.GetWidget()->grab().toImage();
  picture.save(QString::fromStdString(PngPath("frame-bars.png")));
  // The points lie inside the strips worked out above: y 10 in the top 30, x 10 in the left 25,
  // and y 290 in the 260 to 300 strip the bottom bar gave up.
  EXPECT_EQ(picture.pixelColor(200, 10), QColor(200, 0, 0));   // top bar
  EXPECT_EQ(picture.pixelColor(10, 150), QColor(0, 160, 0));   // left bar
  EXPECT_EQ(picture.pixelColor(200, 290), QColor(255, 255, 255));  // client where the bottom bar was

  // A double-click's toggle docks it again on its last side.
  bottom.m_pDockContext->ToggleDocking();
  EXPECT_FALSE(bottom.IsFloating());
  EXPECT_EQ(bottom.m_pDockBar, frame.GetDockBar(AFX_IDW_DOCKBAR_BOTTOM));
  EXPECT_EQ(frame.GetClientAreaRect(), CRect(25, 30, 400, 260));
  guitest::Drain();

  // The last argument asks for no delay, so the new layout can be checked on the next line. The
  // top strip is freed while the left and bottom bars keep theirs.
  frame.ShowControlBar(&top, FALSE, FALSE);
  EXPECT_EQ(frame.GetClientAreaRect(), CRect(25, 0, 400, 260));
  frame.DestroyWindow();
  guitest::Drain();
}

TEST(FrameWndTest, IdleUpdatesRunWhenTheLoopIsAboutToWait)
{
  BarFrame frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, L"idle", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  frame.EnableDocking(CBRS_ALIGN_TOP);
  ColourBar bar(RGB(1, 2, 3), 20);
  ASSERT_TRUE(bar.Create(L"bar", WS_VISIBLE, &frame, 1));
  bar.EnableDocking(CBRS_ALIGN_TOP);
  frame.DockControlBar(&bar);
  CWinApp app;
  app.m_pMainWnd = &frame;
  // An input message marks the next wait for idle processing; the loop runs for real, so it waits.
  frame.PostMessage(WM_NULL);
  QEventLoop loop;
  QTimer poll;
  // Polling ends the loop soon after the first update. If none comes, the timer below ends it
  // after ten seconds and the expectation fails instead of the test hanging.
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (bar.updates > 0) loop.quit();
  });
  poll.start(20);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // safety net only
  loop.exec();
  EXPECT_GT(bar.updates, 0);
  // The bar is declared after the frame and so is destructed first; taking the window down here
  // happens while both objects still exist.
  frame.DestroyWindow();
}

namespace {

class Page : public CMDIChildWnd
{
public:
  std::string name;
  // Borrowed from the test and used without a null check, so it must be set before the page can be
  // activated or receive its command.
  std::vector<std::string>* log = nullptr;
  Page() { AddCommandHandler(300, &Page::OnPageCommand); }
  void OnPageCommand() { log->push_back(name + " command 300"); }
  void OnMDIActivate(BOOL bActivate, CWnd* pActivate, CWnd* pDeactivate) override
  {
    log->push_back(name + (bActivate ? " activated" : " deactivated"));
  }
};

// Pages "one" and "two" of the frame, logging into log; false when one could not be made.
bool CreateTwoPages(CMDIFrameWnd& frame, Page& one, Page& two, std::vector<std::string>& log)
{
  // Names and log are set before Create, since creating a visible page can already activate it and
  // write a record. The second page is not attempted if the first fails.
  one.name = "one";
  two.name = "two";
  one.log = two.log = &log;
  return one.Create(nullptr, L"one", WS_VISIBLE, CRect(0, 0, 200, 150), &frame) &&
         two.Create(nullptr, L"two", WS_VISIBLE, CRect(20, 20, 220, 170), &frame);
}

}  // namespace

TEST(FrameWndTest, TheActivePageBringsItsMenuAndAccelerators)
{
  std::vector<std::string> log;
  CMDIFrameWnd frame;
  ASSERT_TRUE(frame.LoadFrame(128, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  CMenu frameMenu, pageMenu;
  frameMenu.CreateMenu();
  frameMenu.AppendMenu(MF_STRING, 100, L"frame");
  pageMenu.CreateMenu();
  pageMenu.AppendMenu(MF_STRING, 300, L"页面\tCtrl+K");
  frame.SetMenu(&frameMenu);
  // FVIRTKEY makes 'K' a key code instead of a character. The Ctrl+K in the menu text is only a
  // label here; this entry ties the key to command 300.
  const ACCEL pageKeys[] = {{FVIRTKEY | FCONTROL, 'K', 300}};
  const HACCEL pageAccel = CreateAcceleratorTable(pageKeys, 1);

  Page one, two;
  ASSERT_TRUE(CreateTwoPages(frame, one, two, log));
  // Only the second page gets a menu and keys of its own, so the frame's own menu must show while
  // the first is active.
  two.SetHandles(&pageMenu, pageAccel);
  one.MDIActivate();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return frame.MDIGetActive() == &one; }));
  EXPECT_EQ(frame.GetMenu(), &frameMenu);
  // Drops the records from creating the pages and activating the first, leaving just the switch to
  // compare, with the deactivation expected first.
  log.clear();
  two.MDIActivate();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return frame.MDIGetActive() == &two; }));
  EXPECT_EQ(log, (std::vector<std::string>{"one deactivated", "two activated"}));
  EXPECT_EQ(frame.GetMenu(), &pageMenu);

  // Ctrl+K in the page: its accelerator, its command, routed through the frame.
  log.clear();
  two.SetFocus();
  QWindow* window = frame.GetWidget()->windowHandle();
  ASSERT_NE(window, nullptr);
  // The key enters at the window-system level, so it passes through shortcut handling as a real
  // one does; sending the event straight to a widget would skip that.
  qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
  qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(log, (std::vector<std::string>{"two command 300"}));

  two.DestroyWindow();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return frame.MDIGetActive() != &two; }));
  EXPECT_EQ(frame.GetMenu(), &frameMenu);
  frame.DestroyWindow();
  // The test made the table, so it frees it, once the page and the frame that could use it are
  // gone.
  DestroyAcceleratorTable(pageAccel);
  guitest::Drain();
}

// The page that comes up when a page closes takes over its maximised state: the area shows its pages all
// maximised (a restored one would stand small on the empty area) or all restored.
TEST(FrameWndTest, TheNextPageKeepsTheMaximisedStateOfTheClosedOne)
{
  for (const bool maximised : {true, false})
  {
    std::vector<std::string> log;
    CMDIFrameWnd frame;
    ASSERT_TRUE(frame.LoadFrame(128, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    frame.MoveWindow(0, 0, 640, 480);
    Page one, two;
    ASSERT_TRUE(CreateTwoPages(frame, one, two, log));
    two.MDIActivate();
    if (maximised) two.MDIMaximize();
    // Activation and maximising may take effect later, so both are awaited before the page is
    // closed.
    ASSERT_TRUE(guitest::ProcessUntil([&] { return frame.MDIGetActive() == &two && two.IsZoomed() == maximised; }));
    two.DestroyWindow();
    ASSERT_TRUE(guitest::ProcessUntil([&] { return frame.MDIGetActive() == &one; }));
    EXPECT_EQ(one.IsZoomed() != FALSE, maximised);
    if (maximised)
    {
      CRect client, page;
      frame.GetClientRect(&client);
      one.GetWindowRect(&page);
      // Pages are created 200 wide in a frame 640 wide, so only a maximised page can exceed 400.
      EXPECT_GT(page.Width(), 400) << "the page fills the area";
    }
    frame.DestroyWindow();
    guitest::Drain();
  }
}

// Alt+O is both the mnemonic of the menu bar's entry and the key named in the text of the item
// below it. The key must run the command once and leave the menu closed.
TEST(FrameWndTest, AnAcceleratorWinsOverTheMenuBarsMnemonicOfTheSameKey)
{
  class StyleFrame : public CMDIFrameWnd
  {
  public:
    int styleCommands = 0;
    StyleFrame() { AddCommandHandler(32780, &StyleFrame::OnStyle); }
    void OnStyle() { ++styleCommands; }
  } frame;
  ASSERT_TRUE(frame.LoadFrame(128, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  CMenu menu, popup;
  menu.CreateMenu();
  popup.CreatePopupMenu();
  popup.AppendMenu(MF_STRING, 32780, L"风格设置(&O)\tAlt+O");
  menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"设置(&O)");
  frame.SetMenu(&menu);
  // The item's text is the only place in the test that links Alt+O to command 32780, so the menu
  // has to be complete before the keys are taken from it.
  frame.LoadAccelTable(&menu);
  frame.GetWidget()->activateWindow();
  // Qt matches shortcuts against the active window, so the key is sent only after the activation
  // has arrived.
  ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activeWindow() == frame.GetWidget(); }));
  QWindow* window = frame.GetWidget()->windowHandle();
  qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_O, Qt::AltModifier);
  qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(frame.styleCommands, 1);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // the mnemonic's menu did not open
  // The frame object outlives the menus, which are declared after it, so its window is destroyed
  // here while they still exist.
  frame.DestroyWindow();
  guitest::Drain();
}

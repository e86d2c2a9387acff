// The key pipeline through Qt's real key delivery (the window system's key events on the QWindow): every
// key-down reaches PreTranslateMessage and the focus window, accelerators fire, a dialog's keys stay in
// the dialog unless the application routes them on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Dialog.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"
#include "platform/gui/WinApp.h"
#include "platform/gui/WindowFrame.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/platform/gui/WindowSystemEvents.h"

namespace {

// Set by the fixture in SetUp to its own vector and cleared again in TearDown; while it is null,
// Log drops its entries, so a window that outlives a test's checks writes nowhere.
std::vector<std::string>* g_log = nullptr;

void Log(const std::string& entry)
{
  if (g_log) g_log->push_back(entry);
}

// The number is decimal and depends on the message: for a key it is the virtual-key code, for
// WM_CHAR the character code. Typing a small a therefore gives "pre 65" for the key and "pre char
// 97" for the character.
std::string KeyName(const char* what, WPARAM vk, LPARAM lParam = 0)
{
  std::string s = std::string(what) + " " + std::to_string((unsigned)vk);
  // Bit 30 of a key-down's lParam tells that the key was already down before the message.
  // OnKeyDown and OnKeyUp get no lParam to pass on, so "repeat" shows up in "pre" entries alone.
  if (lParam & (1 << 30)) s += " repeat";
  return s;
}

// A focusable child that logs what reaches it.
class KeyWnd : public CWnd
{
public:
  // Put before each entry, so that one shared log shows which window heard the message and in what
  // order.
  std::string name;
  // Off by default, so tests about key-downs can send text along and still compare against lists
  // without character entries.
  bool logChars = false;
  bool logClicks = false;
  // Records and returns FALSE, so the message goes on to the parents and then to this window's
  // handlers. TRUE would end it here and hide what the tests look for.
  BOOL PreTranslateMessage(MSG* pMsg) override
  {
    // With Alt held a key-down arrives as WM_SYSKEYDOWN, so both messages count as a key-down.
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)
      Log(name + ":" + KeyName("pre", pMsg->wParam, pMsg->lParam));
    if (pMsg->message == WM_CHAR && logChars) Log(name + ":" + KeyName("pre char", pMsg->wParam));
    if (pMsg->message == WM_LBUTTONDOWN && logClicks) Log(name + ":pre click");
    return FALSE;
  }
  void OnKeyDown(UINT ch, UINT, UINT) override { Log(name + ":" + KeyName("down", ch)); }
  void OnChar(UINT ch, UINT rep, UINT flags) override
  {
    if (logChars) Log(name + ":" + KeyName("char", ch));
    CWnd::OnChar(ch, rep, flags);
  }
  void OnKeyUp(UINT ch, UINT, UINT) override { Log(name + ":" + KeyName("up", ch)); }
  void OnLButtonDown(UINT, CPoint) override
  {
    if (logClicks) Log(name + ":click");
  }
};

// A dialog in a frame of its own (caption and borders it paints), as the skinned dialogs are.
class FramedDialog : public CDialog
{
protected:
  QWidget* CreateHostWidget(QWidget* parent, DWORD, DWORD dwExStyle) override
  {
    // The rectangle holds the thickness of the left, top, right and bottom edges, not a position:
    // 24 at the top for the caption, 3 on the other sides.
    return platform::CreateFramedDialogHost(this, parent, dwExStyle, CRect(3, 24, 3, 3));
  }
};

class TestFrame : public CFrameWnd
{
public:
  TestFrame()
  {
    AddCommandHandler(100, &TestFrame::OnNew);
    AddCommandHandler(101, &TestFrame::OnOff);
    // Keeps command 101 disabled. OnOff is registered all the same, so that if its accelerator ran
    // the command after all, "command 101" would appear in the log and fail the comparison.
    AddUpdateHandler(101, 101, [](CCmdUI* ui) { ui->Enable(FALSE); });
  }
  // Characters the frame takes before the focus window hears them (as a frame moves typing elsewhere).
  std::vector<UINT> takeChars;
  BOOL PreTranslateMessage(MSG* pMsg) override
  {
    // An empty takeChars also switches the logging off, so "frame:pre char" entries are expected
    // just in the cases that fill it.
    if (pMsg->message == WM_CHAR && !takeChars.empty()) {
      Log(KeyName("frame:pre char", pMsg->wParam));
      // TRUE ends the character's way: neither the base class nor the focus window gets it. A
      // character not in the list has been logged but continues.
      if (std::find(takeChars.begin(), takeChars.end(), (UINT)pMsg->wParam) != takeChars.end()) return TRUE;
    }
    // Key-downs and characters not taken must still get to the base class, or the frame's own
    // handling of messages would be lost.
    return CFrameWnd::PreTranslateMessage(pMsg);
  }
  void OnNew() { Log("command 100"); }
  void OnOff() { Log("command 101"); }
};

// Key events through the window system interface, as the desktop delivers them.
void Key(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text = {},
         bool autoRepeat = false)
{
  // Callers compare the log right after this call, so they rely on the event having been delivered
  // by the time it returns.
  qt_handleKeyEvent(window, type, key, mods, text, autoRepeat);
}

// Gives each test a visible frame with a focused child view and a loaded accelerator table. Tests
// that read the log clear it first, because creating and focusing windows happens with logging
// already on.
class KeyPipelineTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_log = &log;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 320, 220),
                               nullptr, 0));
    view.name = "view";
    ASSERT_TRUE(view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 200, 100), &frame,
                              AFX_IDW_PANE_FIRST));
    // The menu is only a source for the accelerators and goes away at the end of SetUp. The key is
    // the part of an item's text after the tab, as in Ctrl+N for command 100.
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 100, L"新设屏幕(&N)\tCtrl+N");
    menu.AppendMenu(MF_STRING, 101, L"停用\tCtrl+D");
    // Shift with a letter is ordinary typing, so this text must not take the capital A away from
    // the focus window.
    menu.AppendMenu(MF_STRING, 102, L"自动连线(&A)\tShift+A");
    // What follows the tab here is a number and not a key combination, so the table has to be
    // built from a menu that holds such a text too.
    menu.AppendMenu(MF_STRING, 103, L"香港廿大升幅股票报表\t99122");
    frame.LoadAccelTable(&menu);
    view.SetFocus();
    // Key events are sent to the top-level window, and Qt passes them to the widget with the
    // focus; that is why the view is focused and the frame's handle is kept.
    window = frame.GetWidget()->windowHandle();
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override
  {
    // Destroyed while the log is still connected and the members are alive; anything the windows
    // report on their way out lands in a valid vector.
    frame.DestroyWindow();
    g_log = nullptr;
  }

  // Declared before the windows, so it is destroyed after them.
  std::vector<std::string> log;
  TestFrame frame;
  KeyWnd view;
  QWindow* window = nullptr;
};

TEST_F(KeyPipelineTest, EveryKeyDownReachesPreTranslateAndTheFocusWindow)
{
  struct Step
  {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers mods;
    // Marks a press as auto-repeat, as the system sends while a key is held.
    bool repeat;
  };
  struct Case
  {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expected;
  };
  const auto P = QEvent::KeyPress;
  const auto R = QEvent::KeyRelease;
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  // The held Page Down shows the pattern: the first press logs "pre 34" and "down 34", the two
  // repeats log "pre 34 repeat" and "down 34" each, and the single release logs "up 34".
  const Case cases[] = {
      {"Ctrl+Z",
       {{P, Qt::Key_Control, Qt::ControlModifier, false}, {P, Qt::Key_Z, Qt::ControlModifier, false},
        {R, Qt::Key_Z, Qt::ControlModifier, false}, {R, Qt::Key_Control, none, false}},
       {"view:pre 17", "view:down 17", "view:pre 90", "view:down 90", "view:up 90", "view:up 17"}},
      {"roll-over of two keys",
       {{P, Qt::Key_A, none, false}, {P, Qt::Key_B, none, false}, {R, Qt::Key_A, none, false},
        {R, Qt::Key_B, none, false}},
       {"view:pre 65", "view:down 65", "view:pre 66", "view:down 66", "view:up 65", "view:up 66"}},
      {"a held key repeats",
       {{P, Qt::Key_PageDown, none, false}, {P, Qt::Key_PageDown, none, true}, {P, Qt::Key_PageDown, none, true},
        {R, Qt::Key_PageDown, none, false}},
       {"view:pre 34", "view:down 34", "view:pre 34 repeat", "view:down 34", "view:pre 34 repeat", "view:down 34",
        "view:up 34"}},
      {"Ctrl pressed twice",
       {{P, Qt::Key_Control, Qt::ControlModifier, false}, {R, Qt::Key_Control, none, false},
        {P, Qt::Key_Control, Qt::ControlModifier, false}, {R, Qt::Key_Control, none, false}},
       {"view:pre 17", "view:down 17", "view:up 17", "view:pre 17", "view:down 17", "view:up 17"}},
  };
  for (const Case& c : cases) {
    log.clear();
    // The log is not cleared between steps, so the comparison also checks the order across keys,
    // such as A going up while B is still down.
    for (const Step& s : c.steps) Key(window, s.type, s.key, s.mods, {}, s.repeat);
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

TEST_F(KeyPipelineTest, MenuAcceleratorsFireBeforeTheFocusWindow)
{
  struct Case
  {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
    std::vector<std::string> expected;
  };
  // The view's "pre" entry comes first even for an accelerator, because pre-translation starts at
  // the focus window and gets to the frame afterwards. For Ctrl+N the frame then runs the command
  // and "down 78" is missing; for Ctrl+D nothing follows at all.
  const Case cases[] = {
      {"Ctrl+N runs its command", Qt::Key_N, Qt::ControlModifier, {}, {"view:pre 78", "command 100"}},
      {"a disabled command eats its key", Qt::Key_D, Qt::ControlModifier, {}, {"view:pre 68"}},
      {"Shift+A stays typing", Qt::Key_A, Qt::ShiftModifier, "A", {"view:pre 65", "view:down 65"}},
      {"N alone is no accelerator", Qt::Key_N, Qt::NoModifier, "n", {"view:pre 78", "view:down 78"}},
  };
  for (const Case& c : cases) {
    log.clear();
    Key(window, QEvent::KeyPress, c.key, c.mods, c.text);
    EXPECT_EQ(log, c.expected) << c.name;
    // Sent after the comparison, so its "up" entry is not part of the expected list; it keeps the
    // key from staying down into the next case.
    Key(window, QEvent::KeyRelease, c.key, c.mods, c.text);
  }
}

TEST_F(KeyPipelineTest, ADialogsKeysStayInTheDialogUnlessTheApplicationRoutesThem)
{
  class RoutingApp : public CWinApp
  {
  public:
    bool route = false;
    // Ignores the message and answers for all keys alike, which lets the loop below switch routing
    // with one flag.
    BOOL RoutesKeysToMainWnd(const MSG*) const override { return route ? TRUE : FALSE; }
  } app;
  // Routed keys go to the application's main window, so the frame with the accelerator table has
  // to be that window.
  app.m_pMainWnd = &frame;

  CDialog dialog;
  ASSERT_TRUE(dialog.Create(0, &frame));
  KeyWnd field;
  field.name = "field";
  ASSERT_TRUE(field.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 80, 20), &dialog, 5));
  dialog.ShowWindow(SW_SHOW);
  field.SetFocus();
  QWindow* dialogWindow = dialog.GetWidget()->windowHandle();
  ASSERT_NE(dialogWindow, nullptr);

  for (bool route : {false, true}) {
    app.route = route;
    log.clear();
    Key(dialogWindow, QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
    Key(dialogWindow, QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier);
    const std::vector<std::string> stays = {"field:pre 78", "field:down 78", "field:up 78"};
    // Routing replaces only the key-down: the field still sees the key first in pre-translation
    // and still gets the release.
    const std::vector<std::string> routed = {"field:pre 78", "command 100", "field:up 78"};
    EXPECT_EQ(log, route ? routed : stays) << (route ? "routed" : "kept");
  }
  dialog.DestroyWindow();
}

TEST_F(KeyPipelineTest, TypingReachesAQtControlOfADialog)
{
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(0, &frame));
  auto* edit = new QLineEdit(dialog.GetWidget());
  CWnd field;
  // Ties the existing Qt control to a CWnd, so its keys take the same way as those of the other
  // windows.
  ASSERT_TRUE(field.AttachWidget(edit, 6));
  dialog.ShowWindow(SW_SHOW);
  edit->show();
  edit->setFocus();
  QWindow* dialogWindow = dialog.GetWidget()->windowHandle();
  ASSERT_NE(dialogWindow, nullptr);
  for (const char* c : {"d", "e", "m", "o"}) {
    const QString text = QString::fromLatin1(c);
    // Qt's letter keys are consecutive, so d, three after a, gives Qt::Key_D.
    const int key = Qt::Key_A + (c[0] - 'a');
    qt_handleKeyEvent(dialogWindow, QEvent::KeyPress, key, Qt::NoModifier, text);
    qt_handleKeyEvent(dialogWindow, QEvent::KeyRelease, key, Qt::NoModifier, text);
  }
  // The exact text also rules out double delivery, which would give "ddeemmoo".
  EXPECT_EQ(edit->text(), QStringLiteral("demo"));
  dialog.DestroyWindow();
}

TEST_F(KeyPipelineTest, TypedCharactersPassPreTranslateAfterTheirKeyDown)
{
  // As the message loop hands on what TranslateMessage makes of a key-down: the key-down is handled, then
  // its character passes PreTranslateMessage (the focus window, then its parents) before the focus window
  // hears it; a character a parent takes never reaches it.
  view.logChars = true;
  struct Case
  {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
    std::vector<UINT> taken;
    std::vector<std::string> expected;
  };
  // For the digit 6 the key code and the character code are both 54; the letter case tells them
  // apart, with 65 for the key and 97 for the character. The last case keeps takeChars filled, so
  // a character made by Ctrl+N would show up as a frame entry.
  const Case cases[] = {
      {"a digit", Qt::Key_6, Qt::NoModifier, "6", {}, {"view:pre 54", "view:down 54", "view:pre char 54", "view:char 54"}},
      {"a digit the frame takes", Qt::Key_6, Qt::NoModifier, "6", {L'6'},
       {"view:pre 54", "view:down 54", "view:pre char 54", "frame:pre char 54"}},
      {"another character passes", Qt::Key_A, Qt::NoModifier, "a", {L'6'},
       {"view:pre 65", "view:down 65", "view:pre char 97", "frame:pre char 97", "view:char 97"}},
      {"an accelerator makes no character", Qt::Key_N, Qt::ControlModifier, {}, {L'6'}, {"view:pre 78", "command 100"}},
  };
  for (const Case& c : cases) {
    frame.takeChars = c.taken;
    log.clear();
    Key(window, QEvent::KeyPress, c.key, c.mods, c.text);
    EXPECT_EQ(log, c.expected) << c.name;
    Key(window, QEvent::KeyRelease, c.key, c.mods, c.text);
  }

  // A Qt control types only what the frame leaves it.
  auto* edit = new QLineEdit(frame.GetWidget());
  CWnd field;
  ASSERT_TRUE(field.AttachWidget(edit, 7));
  edit->show();
  edit->setFocus();
  // The x is taken at the frame before the edit inserts it, while a and b pass and are typed.
  frame.takeChars = {L'x'};
  for (const char* c : {"a", "x", "b"}) {
    const QString text = QString::fromLatin1(c);
    const int key = Qt::Key_A + (c[0] - 'a');
    Key(window, QEvent::KeyPress, key, Qt::NoModifier, text);
    Key(window, QEvent::KeyRelease, key, Qt::NoModifier, text);
  }
  EXPECT_EQ(edit->text(), QStringLiteral("ab"));
}

TEST_F(KeyPipelineTest, AFramedDialogsKeysAndClicksStayInTheDialog)
{
  // A framed dialog's client is a child of its frame, and the frame's parent is the owner: the pre-translation
  // of what is typed or clicked in the dialog ends at the dialog, over a view of a frame (whose edges take
  // presses for dragging) as over the frame itself.
  view.logClicks = true;
  struct Case
  {
    const char* name;
    CWnd* owner;
  };
  const Case cases[] = {{"owned by a view", &view}, {"owned by the frame", &frame}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FramedDialog dialog;
    ASSERT_TRUE(dialog.Create(0, c.owner));
    // Makes sure the dialog really got a frame; without one the checks below would pass through a
    // different chain of parents.
    ASSERT_TRUE(platform::IsFramed(&dialog));
    KeyWnd field;
    field.name = "field";
    field.logClicks = true;
    ASSERT_TRUE(
        field.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 90, 30), &dialog, 5));
    dialog.ShowWindow(SW_SHOW);
    field.SetFocus();
    // The frame is the top-level widget here and the dialog's client is its child, so the window
    // handle has to come from the frame.
    QWidget* frameWidget = platform::FrameWidget(&dialog);
    ASSERT_NE(frameWidget, nullptr);
    QWindow* dialogWindow = frameWidget->windowHandle();
    ASSERT_NE(dialogWindow, nullptr);

    log.clear();
    Key(dialogWindow, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    Key(dialogWindow, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    // An entry starting with "view:" would mean that pre-translation went on past the dialog to
    // its owner.
    EXPECT_EQ(log, (std::vector<std::string>{"field:pre 65", "field:down 65", "field:up 65"}));

    log.clear();
    QWidget* fieldWidget = field.GetWidget();
    // Positions are relative to the window that gets the event, so the field's centre is converted
    // to the frame's coordinates, caption and border included.
    const QPoint at = fieldWidget->mapTo(frameWidget, fieldWidget->rect().center());
    const QPoint global = frameWidget->mapToGlobal(at);
    // Static, so it goes on counting over both cases: the presses come at 10000 and 20000, each
    // release 50 later.
    static int clock = 0;  // the clicks' times, far apart: no double click
    clock += 10000;
    qt_handleMouseEvent(dialogWindow, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, clock);
    // The first button argument is the state after the event, so it is empty for the release,
    // while the second names the button that changed.
    qt_handleMouseEvent(dialogWindow, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, clock + 50);
    EXPECT_EQ(log, (std::vector<std::string>{"field:pre click", "field:click"}));
    dialog.DestroyWindow();
  }
}


// Which focused control takes typed text (and so keeps the keys that type from a key router above it): fields
// that can be edited, and any other control that asks the input method for text (a web page's input field);
// not a field that only shows text, nor a plain window.
TEST(KeyTextEntry, FieldsThatCanBeEditedTakeTypedTextAndReadOnlyOnesDoNot)
{
  struct Case
  {
    const char* name;
    std::function<QWidget*(QWidget*)> make;  // a child of the window, the one that gets the focus
    bool takes;
  };
  const Case cases[] = {
      {"line edit", [](QWidget* p) { return new QLineEdit(p); }, true},
      {"read-only line edit", [](QWidget* p) { auto* e = new QLineEdit(p); e->setReadOnly(true); return e; }, false},
      {"spin box", [](QWidget* p) { return new QSpinBox(p); }, true},
      {"read-only spin box", [](QWidget* p) { auto* s = new QSpinBox(p); s->setReadOnly(true); return s; }, false},
      {"text edit", [](QWidget* p) { return new QTextEdit(p); }, true},
      {"read-only text edit", [](QWidget* p) { auto* t = new QTextEdit(p); t->setReadOnly(true); return t; }, false},
      {"editable combo box", [](QWidget* p) { auto* c = new QComboBox(p); c->setEditable(true); return c; }, true},
      {"list combo box", [](QWidget* p) { return new QComboBox(p); }, false},
      {"plain window", [](QWidget* p) { auto* w = new QWidget(p); w->setFocusPolicy(Qt::StrongFocus); return w; }, false},
      {"window taking input-method text", [](QWidget* p) {
         auto* w = new QWidget(p);
         w->setFocusPolicy(Qt::StrongFocus);
         // This attribute is what sets the control apart from the plain window above, which has
         // the same focus policy and is expected not to take text.
         w->setAttribute(Qt::WA_InputMethodEnabled);
         return w;
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    window.setGeometry(0, 0, 200, 100);
    QWidget* control = c.make(&window);
    control->setGeometry(10, 10, 150, 30);
    window.show();
    window.activateWindow();
    // Activation arrives through the event loop, and the focus widget exists only in an active
    // window, so the focus is set after this wait.
    ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activeWindow() == &window; }));
    control->setFocus();
    // Any focus widget ends the wait; that it is the control itself is not checked.
    ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::focusWidget() != nullptr; }));
    EXPECT_EQ(platform::IsFocusInTextEntry(), c.takes);
  }
}

}  // namespace

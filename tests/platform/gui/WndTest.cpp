#include "platform/gui/Wnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/NonClient.h"
#include "platform/gui/Static.h"
#include "platform/gui/TestHooks.h"
#include "tests/platform/gui/ControlTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/common/TestImages.h"

namespace {

// Logs the messages the tests look at, as short texts.
class LogWnd : public CWnd
{
public:
  std::vector<std::string> log;
  std::vector<UINT_PTR> timers;
  int createResult = 0;
  bool deleteSelf = false;
  bool* deleted = nullptr;

  ~LogWnd() override
  {
    if (deleted) *deleted = true;
  }

  int OnCreate(LPCREATESTRUCT cs) override
  {
    log.push_back("create");
    return createResult;
  }
  void OnSize(UINT type, int cx, int cy) override
  {
    log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy));
  }
  void OnDestroy() override { log.push_back("destroy"); }
  void PostNcDestroy() override
  {
    if (deleteSelf) delete this;
  }
  void OnTimer(UINT_PTR id) override { timers.push_back(id); }
  void OnLButtonDown(UINT flags, CPoint p) override { Add("ldown", flags, p); }
  void OnLButtonUp(UINT flags, CPoint p) override { Add("lup", flags, p); }
  void OnLButtonDblClk(UINT flags, CPoint p) override { Add("ldbl", flags, p); }
  void OnMouseMove(UINT flags, CPoint p) override { Add("move", flags, p); }
  void OnContextMenu(CWnd* w, CPoint p) override { Add("context", 0, p); }
  BOOL OnMouseWheel(UINT flags, short delta, CPoint p) override
  {
    log.push_back("wheel " + std::to_string(delta));
    return TRUE;
  }
  void OnKeyDown(UINT ch, UINT rep, UINT flags) override
  {
    log.push_back("keydown " + std::to_string(ch));
    keyDownFlags.push_back(flags);
  }
  std::vector<UINT> keyDownFlags;
  void OnKeyUp(UINT ch, UINT rep, UINT flags) override { log.push_back("keyup " + std::to_string(ch)); }
  void OnChar(UINT ch, UINT rep, UINT flags) override { log.push_back("char " + std::to_string(ch)); }
  void OnClose() override
  {
    log.push_back("close");
    CWnd::OnClose();
  }

  bool Make(CWnd* parent = nullptr, DWORD style = WS_POPUP | WS_VISIBLE, CRect rect = CRect(10, 10, 110, 60))
  {
    if (parent) style |= WS_CHILD;
    return CreateEx(0, nullptr, L"log", style, rect, parent, 7);
  }

  bool Has(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

private:
  void Add(const char* what, UINT flags, CPoint p)
  {
    log.push_back(std::string(what) + " " + std::to_string(flags) + " " + std::to_string(p.x) + "," +
                  std::to_string(p.y));
  }
};

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, mods);
  QApplication::sendEvent(w, &e);
}

void SendKey(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

}  // namespace

TEST(WndTest, CreateSendsCreateThenSizeAndDestroyTakesChildrenAlong)
{
  LogWnd parent;
  ASSERT_TRUE(parent.Make());
  ASSERT_GE(parent.log.size(), 2u);
  EXPECT_EQ(parent.log[0], "create");
  EXPECT_EQ(parent.log[1], "size 100x50");
  EXPECT_TRUE(IsWindow(parent.m_hWnd));
  EXPECT_EQ(CWnd::FromHandle(parent.m_hWnd), &parent);
  CString title;
  parent.GetWindowText(title);
  EXPECT_EQ(title, L"log");

  LogWnd child;
  ASSERT_TRUE(child.Make(&parent, WS_VISIBLE, CRect(5, 6, 25, 36)));
  EXPECT_EQ(child.GetParent(), &parent);
  EXPECT_EQ(parent.GetDlgItem(7), &child);
  EXPECT_TRUE(parent.IsChild(&child));
  CRect rc;
  child.GetClientRect(&rc);
  EXPECT_EQ(rc, CRect(0, 0, 20, 30));

  // Moving to a new size reports it at once; the same size again reports nothing.
  child.log.clear();
  child.MoveWindow(0, 0, 40, 10);
  child.MoveWindow(0, 0, 40, 10);
  EXPECT_EQ(child.log, std::vector<std::string>{"size 40x10"});

  const HWND childHandle = child.m_hWnd;
  ASSERT_TRUE(parent.DestroyWindow());
  EXPECT_TRUE(parent.Has("destroy"));
  EXPECT_TRUE(child.Has("destroy"));
  EXPECT_FALSE(IsWindow(childHandle));
  EXPECT_EQ(child.m_hWnd, nullptr);
  EXPECT_EQ(child.GetWidget(), nullptr);
  EXPECT_FALSE(parent.DestroyWindow());
  guitest::Drain();
}

TEST(WndTest, OnCreateFailingFailsCreateAndSelfDeletingWindowsGoInPostNcDestroy)
{
  LogWnd failing;
  failing.createResult = -1;
  EXPECT_FALSE(failing.Make());
  EXPECT_EQ(failing.m_hWnd, nullptr);
  EXPECT_TRUE(failing.Has("destroy"));

  bool deleted = false;
  auto* self = new LogWnd;
  self->deleteSelf = true;
  self->deleted = &deleted;
  ASSERT_TRUE(self->Make());
  const HWND h = self->m_hWnd;
  // Closing (the close box) destroys the window by default, which then deletes itself.
  QCloseEvent close;
  QApplication::sendEvent(self->GetWidget(), &close);
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(IsWindow(h));
  guitest::Drain();
}

TEST(WndTest, TimersFireWithTheirIdUntilKilled)
{
  LogWnd wnd;
  ASSERT_TRUE(wnd.Make());
  EXPECT_EQ(wnd.SetTimer(1, 60000), 1u);
  EXPECT_EQ(wnd.SetTimer(1, 10), 1u);  // replaces the slow timer of the same id
  EXPECT_EQ(wnd.SetTimer(2, 10), 2u);
  ASSERT_TRUE(guitest::ProcessUntil([&] { return std::count(wnd.timers.begin(), wnd.timers.end(), 1u) >= 2; }));
  EXPECT_TRUE(wnd.KillTimer(1));
  EXPECT_FALSE(wnd.KillTimer(1));
  wnd.timers.clear();
  // While timer 2 keeps firing, timer 1 stays silent.
  ASSERT_TRUE(guitest::ProcessUntil([&] { return std::count(wnd.timers.begin(), wnd.timers.end(), 2u) >= 3; }));
  EXPECT_EQ(std::count(wnd.timers.begin(), wnd.timers.end(), 1u), 0);
  wnd.DestroyWindow();
  EXPECT_EQ(wnd.SetTimer(3, 10), 0u);
}

TEST(WndTest, MouseEventsBecomeMessagesWithClientPointsAndFlags)
{
  LogWnd wnd;
  ASSERT_TRUE(wnd.Make());
  QWidget* w = wnd.GetWidget();
  SendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(3, 4), Qt::ControlModifier);
  SendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(3, 4));
  SendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(3, 4));
  SendMouse(w, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(9, 8), Qt::ShiftModifier);
  EXPECT_TRUE(wnd.Has("ldown 9 3,4"));  // MK_LBUTTON | MK_CONTROL
  EXPECT_TRUE(wnd.Has("lup 0 3,4"));
  EXPECT_TRUE(wnd.Has("ldbl 1 3,4"));
  EXPECT_TRUE(wnd.Has("move 4 9,8"));

  // The right button's release asks for the context menu, at the screen point.
  SendMouse(w, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(5, 6));
  SendMouse(w, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(5, 6));
  const QPoint screen = w->mapToGlobal(QPoint(5, 6));
  EXPECT_TRUE(wnd.Has("context 0 " + std::to_string(screen.x()) + "," + std::to_string(screen.y())));

  QWheelEvent wheel(QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &wheel);
  EXPECT_TRUE(wnd.Has("wheel -120"));
}

TEST(WndTest, WheelAndContextMenuOfAChildGoUpToTheParent)
{
  LogWnd parent;
  ASSERT_TRUE(parent.Make());
  CWnd child;  // handles nothing itself
  ASSERT_TRUE(child.Create(&parent, CRect(0, 0, 20, 20), 3));
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(child.GetWidget(), &wheel);
  EXPECT_TRUE(parent.Has("wheel 240"));
}

// A child window whose body answers as a caption: a press there moves it inside its parent with the pointer, the
// mouse events of the drag reaching no handler, until the button goes up; the parent window stays put.
TEST(WndTest, AChildPressedOnItsCaptionFollowsThePointerInsideItsParent)
{
  class CaptionChild : public LogWnd
  {
  public:
    void OnLButtonDown(UINT flags, CPoint p) override
    {
      LogWnd::OnLButtonDown(flags, p);
      ClientToScreen(&p);
      SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM((WORD)(short)p.x, (WORD)(short)p.y));
    }
  };
  LogWnd parent;
  ASSERT_TRUE(parent.Make(nullptr, WS_POPUP | WS_VISIBLE, CRect(10, 10, 310, 210)));
  CaptionChild child;
  ASSERT_TRUE(child.Make(&parent, WS_VISIBLE | WS_TABSTOP, CRect(20, 30, 80, 70)));
  CRect parentBefore;
  parent.GetWindowRect(&parentBefore);
  QWidget* w = child.GetWidget();
  SendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(5, 6));
  EXPECT_TRUE(child.Has("ldown 1 5,6"));
  child.log.clear();
  // The pointer 40 right and 25 down of the press, then 60 and 45: the window keeps its grab point under it.
  const QPoint press = w->mapToGlobal(QPoint(5, 6));
  for (const QPoint step : {QPoint(40, 25), QPoint(60, 45)})
    SendMouse(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, w->mapFromGlobal(press + step));
  CRect rc;
  child.GetWindowRect(&rc);
  parent.ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect(80, 75, 140, 115));
  SendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(5, 6));
  EXPECT_TRUE(child.log.empty()) << child.log.front();
  // After the release the window takes the mouse as before.
  SendMouse(w, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(7, 8));
  EXPECT_TRUE(child.Has("move 0 7,8"));
  child.GetWindowRect(&rc);
  parent.ScreenToClient(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint(80, 75));
  CRect parentAfter;
  parent.GetWindowRect(&parentAfter);
  EXPECT_EQ(parentAfter, parentBefore);
}

TEST(WndTest, KeysBecomeVirtualKeyAndCharacterMessages)
{
  LogWnd wnd;
  ASSERT_TRUE(wnd.Make());
  QWidget* w = wnd.GetWidget();
  SendKey(w, Qt::Key_A, "a");
  SendKey(w, Qt::Key_F5, "");
  SendKey(w, Qt::Key_Return, "\r");
  SendKey(w, Qt::Key_A, "\x01", Qt::ControlModifier);
  const std::vector<std::string> expected = {"keydown 65", "char 97",  "keyup 65",  "keydown 116", "keyup 116",
                                             "keydown 13", "char 13",  "keyup 13",  "keydown 65",  "char 1",
                                             "keyup 65"};
  std::vector<std::string> keys;
  for (const std::string& e : wnd.log)
    if (e.rfind("key", 0) == 0 || e.rfind("char", 0) == 0) keys.push_back(e);
  EXPECT_EQ(keys, expected);
}

TEST(WndTest, EnterKeysCarryTheirScanCodeInTheFlags)
{
  struct Case
  {
    int key;
    Qt::KeyboardModifiers mods;
    UINT scan;  // the scan code with the extended bit
  };
  for (const Case& c : {Case{Qt::Key_Return, Qt::NoModifier, 28}, Case{Qt::Key_Enter, Qt::KeypadModifier, 284},
                        Case{Qt::Key_A, Qt::NoModifier, 0}}) {
    SCOPED_TRACE(c.key);
    LogWnd wnd;
    ASSERT_TRUE(wnd.Make());
    SendKey(wnd.GetWidget(), c.key, "", c.mods);
    ASSERT_EQ(wnd.keyDownFlags.size(), 1u);
    EXPECT_EQ(wnd.keyDownFlags[0] & 0x1FF, c.scan);
  }
}

TEST(WndTest, PreTranslateMessageOfAParentCanEatAChildsKey)
{
  struct Eater : LogWnd
  {
    BOOL PreTranslateMessage(MSG* msg) override
    {
      return msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE;
    }
  } parent;
  ASSERT_TRUE(parent.Make());
  LogWnd child;
  ASSERT_TRUE(child.Make(&parent, WS_VISIBLE));
  SendKey(child.GetWidget(), Qt::Key_Escape, "\x1b");
  SendKey(child.GetWidget(), Qt::Key_B, "b");
  EXPECT_FALSE(child.Has("keydown 27"));
  EXPECT_TRUE(child.Has("keydown 66"));
}

TEST(WndTest, HandlerTablesTakeMessagesAndCommandsBeforeTheStandardHandlers)
{
  struct Table : CWnd
  {
    std::vector<UINT> commands;
    LRESULT OnPrivate(WPARAM w, LPARAM l) { return (LRESULT)(w + (WPARAM)l); }
    void OnOne() { commands.push_back(1); }
    void OnRange(UINT id) { commands.push_back(id); }
  } wnd;
  wnd.AddMessageHandler(WM_USER + 5, &Table::OnPrivate);
  wnd.AddCommandHandler(100, &Table::OnOne);
  wnd.AddCommandRangeHandler(100, 110, &Table::OnRange);
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  EXPECT_EQ(wnd.SendMessage(WM_USER + 5, 3, 4), 7);
  wnd.SendMessage(WM_COMMAND, 100, 0);
  wnd.SendMessage(WM_COMMAND, 105, 0);
  wnd.SendMessage(WM_COMMAND, 111, 0);
  EXPECT_EQ(wnd.commands, (std::vector<UINT>{1, 105}));
}

namespace {

// Paints a white background with a black frame and a Chinese text.
class TextWnd : public CWnd
{
public:
  int paints = 0;
  void OnPaint(CDC* pDC) override
  {
    ++paints;
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(255, 255, 255));
    CBrush frame(RGB(0, 0, 0));
    pDC->FrameRect(&rc, &frame);
    CFont font;
    LOGFONT lf;
    lf.lfHeight = -16;
    wcscpy(lf.lfFaceName, L"宋体");
    font.CreateFontIndirect(&lf);
    CFont* old = pDC->SelectObject(&font);
    pDC->SetTextColor(RGB(200, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(L"上证指数 3050.12 涨", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SelectObject(old);
  }
};

}  // namespace

TEST(WndTest, PaintingDrawsTheWindowAndClientDcDrawsShowAtOnce)
{
  TextWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"text", WS_POPUP | WS_VISIBLE, CRect(0, 0, 240, 40), nullptr, 0));
  QImage shot = wnd.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), QSize(240, 40));
  EXPECT_GE(wnd.paints, 1);
  shot.save(TestImagePath("WndText.png"));
  EXPECT_EQ(shot.pixel(0, 0) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
  int red = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 240; ++x) {
      const QRgb p = shot.pixel(x, y);
      if (qRed(p) > 120 && qGreen(p) < 100 && qBlue(p) < 100) ++red;
    }
  EXPECT_GT(red, 50);

  // A rubber band drawn twice with NOTXOR leaves the picture as it was, and is never repainted away by
  // OnPaint in between.
  const int paintsBefore = wnd.paints;
  {
    CClientDC dc(&wnd);
    dc.SetROP2(R2_NOTXORPEN);
    dc.MoveTo(0, 20);
    dc.LineTo(240, 20);
  }
  QImage band = wnd.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(band.pixel(5, 20) & 0xFFFFFF, 0x000000u);  // white under NOTXOR black pen: black
  {
    CClientDC dc(&wnd);
    dc.SetROP2(R2_NOTXORPEN);
    dc.MoveTo(0, 20);
    dc.LineTo(240, 20);
  }
  QImage back = wnd.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(back, shot);
  EXPECT_EQ(wnd.paints, paintsBefore);

  // Invalidate asks for OnPaint again.
  wnd.Invalidate();
  EXPECT_TRUE(guitest::ProcessUntil([&] { return wnd.paints > paintsBefore; }));
}

namespace {

// A panel that has its child controls redrawn whenever it paints itself, as the price panel does with its
// title strip.
class RedrawChildrenWnd : public CWnd
{
public:
  std::vector<CWnd*> children;
  void OnPaint(CDC* pDC) override
  {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(0, 0, 128));
    for (CWnd* child : children) child->Invalidate(TRUE);
  }
};

}  // namespace

// Child controls show their parent through (a plain static's text lies on the parent's picture), so Qt paints
// the parent under them whenever they repaint; that must not reach the parent's OnPaint, or a parent that
// redraws its children in OnPaint repaints without end.
TEST(WndTest, ChildControlsRepaintWithoutRepaintingTheirParent)
{
  RedrawChildrenWnd panel;
  CStatic text;
  guitest::SelfPaintedStatic filled;
  ASSERT_TRUE(panel.CreateEx(0, nullptr, L"panel", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 80), nullptr, 0));
  ASSERT_TRUE(text.Create(L"上证", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 30), &panel, 1));
  ASSERT_TRUE(filled.Create(L"", WS_CHILD | WS_VISIBLE, CRect(100, 10, 190, 30), &panel, 2));
  panel.children = {&text, &filled};
  auto paints = [](CWnd& wnd) { return platform::CountWindowPaints(wnd.GetSafeHwnd()); };
  ASSERT_TRUE(guitest::ProcessUntil([&] { return paints(panel) > 0 && paints(text) > 0 && paints(filled) > 0; }));
  guitest::Drain();

  // The panel paints once more and its children after it (with the panel's area, and once more as it asked);
  // then all is quiet.
  const unsigned panelBefore = paints(panel), textBefore = paints(text), filledBefore = paints(filled);
  panel.Invalidate();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return paints(text) > textBefore && paints(filled) > filledBefore; }));
  guitest::Drain();
  const unsigned textAfter = paints(text), filledAfter = paints(filled);
  EXPECT_EQ(paints(panel), panelBefore + 1);
  EXPECT_LE(textAfter, textBefore + 2);
  EXPECT_LE(filledAfter, filledBefore + 2);
  guitest::Drain();
  EXPECT_EQ(paints(panel), panelBefore + 1);
  EXPECT_EQ(paints(text), textAfter);
  EXPECT_EQ(paints(filled), filledAfter);

  // A child invalidated alone repaints alone, and the plain static still shows the panel around its text.
  text.Invalidate();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return paints(text) > textAfter; }));
  guitest::Drain();
  const unsigned panelQuiet = paints(panel);
  EXPECT_EQ(panelQuiet, panelBefore + 1);
  const QImage shot = panel.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  shot.save(TestImagePath("WndChildControls.png"));
  EXPECT_EQ(shot.pixelColor(88, 28), QColor(0, 0, 128));
  EXPECT_EQ(shot.pixelColor(150, 20), QColor(250, 200, 0));

  // What a hidden child uncovers is the panel's to paint again.
  filled.ShowWindow(SW_HIDE);
  EXPECT_TRUE(guitest::ProcessUntil([&] { return paints(panel) > panelQuiet; }));
}

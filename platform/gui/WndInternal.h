#pragma once
// Internal to the window's own source files (Wnd*.cpp): the UI-thread state they share and the helpers
// that pass a message or an event between them.
//
// Wnd.cpp          life cycle (creation, attaching, destruction), relations, text and state, window classes
// WndMessages.cpp  WindowProc, the handler tables, DefWindowProc and Default, sending, timers
// WndEvents.cpp    Qt events of a window's widget turned into messages
// WndKeys.cpp      key messages and the PreTranslateMessage chain
// WndPaint.cpp     the client picture, WM_PAINT and WM_ERASEBKGND, invalidation, visibility
// WndGeometry.cpp  rectangles, moving and sizing, coordinate mapping, WM_SIZE and WM_MOVE
// WndControls.cpp  controls' messages to their parents, cursors (WM_SETCURSOR), capture, tool tips
//
// Runs on the UI thread.

#include <QEvent>
#include <QObject>
#include <QMargins>
#include <QPoint>

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/gui/Wnd.h"
#include "platform/gui/WndHost.h"

class QKeyEvent;
class QPaintEvent;

namespace platform::detail {

// A message being handled, innermost last.
struct MessageFrame
{
  CWnd* wnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool defaultCalled;
  WPARAM defaultWParam = 0;  // what the handler passed on (a character handler may pass another one)
  bool input = false;        // a character of a Qt key or input-method event, which the Qt control types
};

// A Qt input event on its way through the widgets: pre-translated once, however far it propagates.
struct PropagatingEvent
{
  const QEvent* event;
  bool pretranslated;               // its key message passed PreTranslateMessage
  bool charsPretranslated = false;  // its characters passed PreTranslateMessage
  unsigned long serial = 0;         // which input event this is (CurrentInputEventSerial)
};

// The layer's UI-thread state, one object for the process.
struct WndLayerState
{
  std::vector<MessageFrame> frames;
  int dispatchDepth = 0;
  // The dispatch depth at which the innermost window destruction began (-1: none runs).
  int ncDestroyBaseDepth = -1;
  std::unordered_map<const QWidget*, CWnd*> byWidget;
  HWND capture = nullptr;
  HWND lastFocusLost = nullptr;
  HWND lastActivated = nullptr;  // the top-level window that gained the activation last
  std::vector<PropagatingEvent> propagating;  // innermost last
  unsigned long inputEventSerial = 0;         // the serial of the last input event taken in
  // Alt is down and no other key or button was pressed since: letting it go opens the frame's menu bar.
  bool altAlone = false;
  bool idlePending = false;
  bool inIdle = false;
  // A key or input-method event that a control's Qt class is to handle as it stands (the characters
  // that its window's handlers passed on).
  const QEvent* passThrough = nullptr;
  // Decoration widths that tests set in place of the window manager's (offscreen windows have none).
  std::optional<QMargins> fakeFrameMargins;
  // WM_PAINT deliveries by window, while the window lives (CountWindowPaints).
  std::unordered_map<HWND, unsigned> paints;
  // A child window pressed on its caption (WM_NCLBUTTONDOWN with HTCAPTION) follows the pointer inside its parent
  // until the button goes up: the window, and the pointer's offset from its top-left corner.
  HWND movingChild = nullptr;
  QPoint movingGrab;
};
extern WndLayerState g_layer;

struct DispatchScope
{
  DispatchScope() { ++g_layer.dispatchDepth; }
  ~DispatchScope() { --g_layer.dispatchDepth; }
};

// Runs a message through WindowProc; *defaultCalled tells whether the handler passed it on with Default()
// (and *passedWParam with which wParam). `input` marks a character that a Qt event types.
LRESULT DeliverEx(CWnd* wnd, UINT msg, WPARAM wParam, LPARAM lParam, bool* defaultCalled,
                  WPARAM* passedWParam = nullptr, bool input = false);

inline LPARAM PackPoint(const QPoint& p) { return (LPARAM)MAKELONG((WORD)(short)p.x(), (WORD)(short)p.y()); }

// Runs PreTranslateMessage on the window and its parents; true when one of them took the message. A Qt
// event handed up to parent widgets is looked at only once.
bool PreTranslateChain(CWnd* start, MSG* msg, const QEvent* e);

// The messages of one key event: the key message and the characters it types.
struct KeyMessages
{
  UINT keyMsg = 0;
  UINT vk = 0;
  LPARAM lParam = 0;
  UINT charMsg = 0;
  std::vector<UINT> chars;
};
KeyMessages TranslateKey(const QKeyEvent* ke);

// Delivers the messages of a key event; true when a handler passed the key message on with Default().
// Stops when the window dies. *typed receives the characters that the character handlers passed on.
bool DeliverKey(CWnd* wnd, const KeyMessages& km, const QEvent* e, std::vector<UINT>* typed = nullptr);

// Hands a Qt control the characters its window's handlers passed on, in place of those of the event `e`
// (a key or input-method event): as a key event for each character, or as the commit string.
void TypeIntoControl(QWidget* widget, const std::vector<UINT>& chars, const QEvent* e);

// Runs the application's PreTranslateMessage (or, without an application object, the window chain).
bool RunPreTranslate(MSG* msg);

// While one exists, GetKeyState reads the modifiers of the key event being handled (Qt's own state is
// only kept for events that come from the window system).
class KeyModifiersScope
{
public:
  explicit KeyModifiersScope(unsigned qtModifiers);
  ~KeyModifiersScope();
  KeyModifiersScope(const KeyModifiersScope&) = delete;
  KeyModifiersScope& operator=(const KeyModifiersScope&) = delete;

private:
  bool m_hadPrevious;
  unsigned m_previous;
};

// The widget a key event given to a window that never takes the focus (Qt::WindowDoesNotAcceptFocus: a quiet
// pop-up shown beside an edit) belongs to: the focus widget of the pop-up's parent window, else that of the
// application. A window system that gives the keys to the window under the pointer sends them to such a
// pop-up; they are the typing of the edit. Null for any other event or receiver, or when no widget has the
// focus.
QWidget* KeyRedirectTarget(QObject* receiver, const QEvent* e);

// Held by the application's notify for every event: runs the key pipeline for a key event before Qt
// delivers it (Eaten: not to be delivered) and keeps the event's propagation entry while Qt hands it on.
class InputScope
{
public:
  InputScope(QObject* receiver, QEvent* e);
  ~InputScope();
  InputScope(const InputScope&) = delete;
  InputScope& operator=(const InputScope&) = delete;
  bool Eaten() const { return m_eaten; }

private:
  const QEvent* m_event;
  bool m_eaten = false;
  std::optional<KeyModifiersScope> m_modifiers;  // through the delivery too: handlers read GetKeyState
};

// An input or window message arrived: the next wait of the event loop runs the idle pass.
void MarkIdleInput();
void MarkIdleMessage(UINT message);
// The idle pass (CWinApp::OnIdle), when something arrived since the last one.
void RunIdle();
// Sends WM_ACTIVATEAPP to every top-level window of ours.
void BroadcastActivateApp(bool active);
// Sends WM_WININICHANGE to every window of ours, top-level windows and their descendants (the screens changed).
void BroadcastScreensChanged();

// Forwards the events of an attached Qt widget to its window.
class AttachFilter : public QObject
{
public:
  AttachFilter(CWnd* wnd, QObject* parent) : QObject(parent), m_wnd(wnd) {}
  void Detach() { m_wnd = nullptr; }

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  CWnd* m_wnd;
};

// The widths of the decoration around a top-level window's client area (0 for child and frameless windows).
QMargins FrameMargins(const QWidget* widget);

// The minimised and maximised state of a window's widget. A page's widget has the state of the page area's
// frame around it, as that frame last announced it: while the area resizes a maximised frame, Qt clears the
// frame's flag for the moment of the resize, and the page must not take that moment for a restore.
Qt::WindowStates ShowState(const QWidget* widget);
// The name of the property in which the page area keeps a frame's announced state.
constexpr const char* kAnnouncedShowState = "qlnxShowState";

// Paints a window's picture for a Qt paint event: WM_ERASEBKGND and WM_PAINT for what is invalid, then
// the picture onto the widget.
void PaintWindow(CWnd* wnd, QWidget* widget, QPaintEvent* e);

// Cursors and capture (WndControls.cpp). Before a mouse message without capture the window gets
// WM_SETCURSOR; the widget becomes the target of SetCursor meanwhile.
void SendSetCursor(CWnd* wnd, QWidget* widget, UINT mouseMessage);
// The capture window loses the capture when its widget is hidden or loses the mouse grab, or the
// application is deactivated: it then gets WM_CAPTURECHANGED.
void WatchCapture(CWnd* wnd);
void RememberClassCursor(LPCTSTR className, HCURSOR hCursor);
HCURSOR ClassCursor(LPCTSTR className);

}  // namespace platform::detail

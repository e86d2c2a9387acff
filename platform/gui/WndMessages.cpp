// CWnd's messages: WindowProc and the standard dispatch, the handler tables, DefWindowProc and Default,
// sending and posting, timers, and the standard handlers that pass their message on.

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <typeinfo>

#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Menu.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/WndInternal.h"
#include "platform/gui/NonClient.h"
#include "platform/gui/WndPort.h"

using platform::WndAccess;

namespace platform::detail {

// The message runs under its own frame on g_layer.frames, which Default reads for the message to
// pass on and DefWindowProc marks once it has been reached. The two out parameters tell the caller
// whether that happened and with which wParam; passedWParam gives 0 when it did not. The window is
// not touched after WindowProc, only the frame is.
LRESULT DeliverEx(CWnd* wnd, UINT msg, WPARAM wParam, LPARAM lParam, bool* defaultCalled, WPARAM* passedWParam,
                  bool input)
{
  DispatchScope scope;
  if (msg == WM_PAINT) ++g_layer.paints[wnd->m_hWnd];
  g_layer.frames.push_back(MessageFrame{wnd, msg, wParam, lParam, false, 0, input});
  const LRESULT result = wnd->WindowProc(msg, wParam, lParam);
  // Nested deliveries pop their own frames, so the last frame is this message's again. It has to
  // be read before the pop.
  if (defaultCalled) *defaultCalled = g_layer.frames.back().defaultCalled;
  if (passedWParam) *passedWParam = g_layer.frames.back().defaultWParam;
  g_layer.frames.pop_back();
  return result;
}

}  // namespace platform::detail

using namespace platform::detail;

namespace platform {

LRESULT WndAccess::Deliver(CWnd* wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  return DeliverEx(wnd, msg, wParam, lParam, nullptr);
}

bool WndAccess::InDispatch() { return g_layer.dispatchDepth > 0; }

}  // namespace platform

// Messages -------------------------------------------------------------------------------------------

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  LRESULT result = 0;
  // When OnWndMsg answers FALSE its result is discarded and the default's answer stands.
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// The handler tables come before the On... methods, so a table entry for a message replaces the
// method unless the handler calls it. TRUE means that the message is dealt with and *pResult is
// the answer. The standard On... methods reach DefWindowProc themselves, which is why TRUE is
// returned after them too; a second default run would follow otherwise.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  *pResult = 0;
  if (const MessageHandler* found = FindMessageHandler(message)) {
    const MessageHandler handler = *found;  // the handler may change the table
    *pResult = handler(wParam, lParam);
    return TRUE;
  }
  // Both halves are read as signed, since a captured mouse can be left of or above the window: an
  // lParam of 0xFFF60014 gives x = 20 and y = -10.
  const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_CREATE: *pResult = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); return TRUE;
    case WM_DESTROY: OnDestroy(); return TRUE;
    case WM_NCDESTROY: OnNcDestroy(); return TRUE;
    case WM_SIZE: OnSize((UINT)wParam, LOWORD((DWORD)lParam), HIWORD((DWORD)lParam)); return TRUE;
    case WM_MOVE: OnMove(point.x, point.y); return TRUE;
    case WM_PAINT:
      // PaintWindow passes a CDC pointer in wParam. Without one there is nothing to draw into, so
      // the dirty part is repainted through Qt instead; if nothing is dirty, nothing is painted.
      if (wParam)
        OnPaint(reinterpret_cast<CDC*>(wParam));
      else
        UpdateWindow();
      return TRUE;
    case WM_ERASEBKGND:
      *pResult = wParam ? OnEraseBkgnd(reinterpret_cast<CDC*>(wParam)) : 0;
      return TRUE;
    case WM_SHOWWINDOW: OnShowWindow((BOOL)wParam, (UINT)lParam); return TRUE;
    case WM_CLOSE: OnClose(); return TRUE;
    case WM_TIMER: OnTimer((UINT_PTR)wParam); return TRUE;
    case WM_LBUTTONDOWN: OnLButtonDown((UINT)wParam, point); return TRUE;
    case WM_LBUTTONUP: OnLButtonUp((UINT)wParam, point); return TRUE;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk((UINT)wParam, point); return TRUE;
    case WM_RBUTTONDOWN: OnRButtonDown((UINT)wParam, point); return TRUE;
    case WM_RBUTTONUP: OnRButtonUp((UINT)wParam, point); return TRUE;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk((UINT)wParam, point); return TRUE;
    case WM_MBUTTONDOWN: OnMButtonDown((UINT)wParam, point); return TRUE;
    case WM_MBUTTONUP: OnMButtonUp((UINT)wParam, point); return TRUE;
    case WM_MOUSEMOVE: OnMouseMove((UINT)wParam, point); return TRUE;
    // The high word is the signed wheel movement: a wParam of 0xFF880000 gives flags 0 and a delta
    // of -120.
    case WM_MOUSEWHEEL:
      *pResult = OnMouseWheel(LOWORD(wParam), (short)HIWORD(wParam), point);
      return TRUE;
    case WM_MOUSELEAVE: OnMouseLeave(); return TRUE;
    case WM_KEYDOWN: OnKeyDown((UINT)wParam, LOWORD((DWORD)lParam), HIWORD((DWORD)lParam)); return TRUE;
    case WM_KEYUP: OnKeyUp((UINT)wParam, LOWORD((DWORD)lParam), HIWORD((DWORD)lParam)); return TRUE;
    case WM_CHAR: OnChar((UINT)wParam, LOWORD((DWORD)lParam), HIWORD((DWORD)lParam)); return TRUE;
    case WM_SYSKEYDOWN: OnSysKeyDown((UINT)wParam, LOWORD((DWORD)lParam), HIWORD((DWORD)lParam)); return TRUE;
    case WM_SYSKEYUP: OnSysKeyUp((UINT)wParam, LOWORD((DWORD)lParam), HIWORD((DWORD)lParam)); return TRUE;
    case WM_SYSCHAR: OnSysChar((UINT)wParam, LOWORD((DWORD)lParam), HIWORD((DWORD)lParam)); return TRUE;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;
    case WM_CONTEXTMENU: OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), point); return TRUE;
    // The other window comes in lParam here, whereas the focus messages carry it in wParam.
    case WM_CAPTURECHANGED: OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam))); return TRUE;
    case WM_ENABLE: OnEnable((BOOL)wParam); return TRUE;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam) ? TRUE : FALSE);
      return TRUE;
    case WM_NCACTIVATE: *pResult = OnNcActivate((BOOL)wParam); return TRUE;
    case WM_MOUSEACTIVATE:
      *pResult = OnMouseActivate(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD((DWORD)lParam),
                                 HIWORD((DWORD)lParam));
      return TRUE;
    case WM_ACTIVATEAPP: OnActivateApp((BOOL)wParam, (DWORD)lParam); return TRUE;
    case WM_INITMENUPOPUP:
      OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam) ? TRUE : FALSE);
      return TRUE;
    case WM_MENUCHAR:
      *pResult = OnMenuChar(LOWORD(wParam), HIWORD(wParam), CMenu::FromHandle(reinterpret_cast<HMENU>(lParam)));
      return TRUE;
    case WM_SYSCOLORCHANGE: OnSysColorChange(); return TRUE;
    // FALSE, when neither the control nor a command handler took it, lets WindowProc go on to
    // DefWindowProc. A handled command answers 0.
    case WM_COMMAND: return OnCommand(wParam, lParam);
    case WM_NOTIFY: {
      // A separate variable keeps what a declining control may have written out of *pResult.
      LRESULT r = 0;
      if (!OnNotify(wParam, lParam, &r)) return FALSE;
      *pResult = r;
      return TRUE;
    }
    default: return OnControlMsg(message, wParam, lParam, pResult);
  }
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  // For a Qt control this hands the event on to the control itself.
  bool inputChar = false;
  // Only the first default call for the message on top of the stack is recorded. The wParam is
  // kept because a handler may pass on another one than it received, such as a changed character,
  // and DeliverEx reports it. A call for a different message leaves the frame unmarked.
  if (!g_layer.frames.empty() && g_layer.frames.back().wnd == this && g_layer.frames.back().msg == message &&
      !g_layer.frames.back().defaultCalled) {
    g_layer.frames.back().defaultCalled = true;
    g_layer.frames.back().defaultWParam = wParam;
    // Stays false on a second default call for the same WM_CHAR: the first call leaves the
    // character to Qt's event, the second types it again through TypeIntoControl.
    inputChar = g_layer.frames.back().input;
  }
  // A window that does not own its widget stands for a Qt control, which has behaviour of its own.
  const bool control = !m_ownsWidget;
  switch (message) {
    case WM_CHAR:
      // A character sent to a Qt control types it; those of Qt's own events reach it with their event.
      if (control && !inputChar && m_pWidget) TypeIntoControl(m_pWidget, {(UINT)wParam}, nullptr);
      return 0;
    // Sent as a new message rather than handled here, so that handlers for WM_CHAR see the
    // character first.
    case WM_IME_CHAR:
      // An input-method character not handled as such arrives as an ordinary one.
      return SendMessage(WM_CHAR, wParam, lParam);
    case WM_CLOSE:
      // Closing is only the default action: an OnClose that does not pass the message on keeps the
      // window open.
      DestroyWindow();
      return 0;
    case WM_ERASEBKGND: {
      auto* dc = reinterpret_cast<CDC*>(wParam);
      // With CLR_NONE there is no background to fill, and 0 says that nothing was erased.
      if (!dc || m_background == CLR_NONE) return 0;
      // The clip box limits the fill to the part being repainted.
      CRect box;
      dc->GetClipBox(&box);
      CBrush brush(m_background);
      dc->FillRect(&box, &brush);
      return 1;
    }
    case WM_RBUTTONUP:
      // The context menu request starts from the button's release, so a handler that keeps
      // WM_RBUTTONUP to itself also suppresses the menu.
      if (!control && m_hWnd) {
        CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // WM_CONTEXTMENU carries screen coordinates: with the client area at (100, 200), a release
        // at (5, 7) is sent as (105, 207).
        ClientToScreen(&pt);
        SendMessage(WM_CONTEXTMENU, (WPARAM)m_hWnd, PackPoint(QPoint(pt.x, pt.y)));
      }
      return 0;
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // An unhandled message climbs from child to parent until a handler keeps it or a window
      // without WS_CHILD is reached. wParam goes up unchanged, so for WM_CONTEXTMENU it still
      // names the window where the click happened.
      if (!control && (m_style & WS_CHILD))
        if (CWnd* parent = GetParent()) return parent->SendMessage(message, wParam, lParam);
      return 0;
    case WM_SETTEXT: {
      // The text is kept even without a widget. A child window that is no control shows it nowhere
      // by itself; only a control with a text property or a top-level window hands it to Qt.
      m_text = reinterpret_cast<LPCTSTR>(lParam);
      if (m_pWidget) {
        const QString text = platform::ToQString(m_text);
        if (control && m_pWidget->metaObject()->indexOfProperty("text") >= 0)
          m_pWidget->setProperty("text", text);
        else if (m_pWidget->isWindow())
          m_pWidget->setWindowTitle(text);
      }
      return TRUE;
    }
    case WM_GETTEXT: {
      const CString text = DefaultWindowText();
      auto* buffer = reinterpret_cast<LPTSTR>(lParam);
      if (!buffer || wParam == 0) return 0;
      // wParam counts the terminating zero as well: for "Hello" and a buffer of 4, three
      // characters and the zero are written and 3 is returned.
      const int n = std::min(text.GetLength(), (int)wParam - 1);
      wmemcpy(buffer, text.GetString(), (size_t)n);
      buffer[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH:
      // The terminating zero is not counted, so a buffer for WM_GETTEXT needs one character more.
      return DefaultWindowText().GetLength();
    case WM_NCACTIVATE:
      return TRUE;
    case WM_MOUSEACTIVATE:
      // A child window asks its parent first (a view's page activates itself that way).
      if (m_style & WS_CHILD)
        if (CWnd* parent = GetParent())
          if (const LRESULT answer = parent->SendMessage(message, wParam, lParam)) return answer;
      return MA_ACTIVATE;
    case WM_SETFONT:
      // wParam is taken as a CFont pointer, while WM_GETFONT answers with the font's handle. Only
      // the pointer is stored, so the font must live as long as the window uses it.
      m_pFont = reinterpret_cast<CFont*>(wParam);
      if (lParam) Invalidate();
      return 0;
    case WM_GETFONT:
      return (LRESULT)(m_pFont ? m_pFont->GetSafeHandle() : nullptr);
    case WM_NCLBUTTONDOWN:
      // A press on a caption (a window that answers HTCAPTION for its body) moves the top-level window as
      // the window system moves windows by their title bar; a child window moves inside its parent, following
      // the pointer until the button is released (the mouse events of that drag are the move's, see
      // WndAccess::DispatchEvent).
      if (wParam == HTCAPTION && !control && m_pWidget) {
        if ((m_style & WS_CHILD) && !m_pWidget->isWindow()) {
          // The casts to short keep negative screen positions, as found on a monitor to the left
          // of the main one.
          const QPoint pointer((short)LOWORD(lParam), (short)HIWORD(lParam));
          g_layer.movingChild = m_hWnd;
          // The distance from the widget's corner to the pointer: a press at (310, 220) on a
          // widget at (300, 200) gives (10, 20).
          g_layer.movingGrab = pointer - m_pWidget->mapToGlobal(QPoint(0, 0));
          // A press on a caption does not take the keyboard focus: the press that Qt gave to the window goes
          // back to its parent.
          if (QWidget* focus = QApplication::focusWidget(); focus && (focus == m_pWidget || m_pWidget->isAncestorOf(focus)))
            if (CWnd* parent = GetParent()) parent->SetFocus();
        } else if (QWindow* top = m_pWidget->window()->windowHandle()) {
          // Reached only when the top-level widget already has its native window; otherwise the
          // press does nothing.
          top->startSystemMove();
        }
      }
      return 0;
    case WM_SETREDRAW:
      // Redrawing off: the widget's updates are disabled until redrawing is switched on again.
      if (m_pWidget) m_pWidget->setUpdatesEnabled(wParam != 0);
      return 0;
    default:
      return DefControlProc(message, wParam, lParam);
  }
}

// The message on top of the stack is passed on with the parameters it arrived with, so a handler
// that wants to change them must call DefWindowProc itself. An On... method called directly from
// the handler of another message runs the default of that other message, not its own.
LRESULT CWnd::Default()
{
  if (g_layer.frames.empty()) return 0;
  // A copy, because the default may deliver further messages, which push and pop frames on the
  // same stack.
  const MessageFrame frame = g_layer.frames.back();
  return DefWindowProc(frame.msg, frame.wParam, frame.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
  // A control's notification goes to the control's own handler first.
  if (CWnd* child = lParam ? FromHandle(reinterpret_cast<HWND>(lParam)) : nullptr) {
    LRESULT ignored = 0;
    // The test against this keeps a window named as its own sender from being asked as its own
    // child.
    if (child != this && child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored)) return TRUE;
  }
  // The high word, the notification code, is not passed to command handlers: a wParam of
  // 0x00010064 calls the handler for id 100, as does any other code with that id.
  const UINT id = LOWORD(wParam);
  if (const CommandHandler* found = FindCommandHandler(id)) {
    const CommandHandler handler = *found;  // the handler may change the table
    handler(id);
    return TRUE;
  }
  return FALSE;
}

// Only the control that sent the notification is asked here. A missing header, an unknown sender
// or a control that declines gives FALSE, and the message goes on to DefWindowProc.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  CWnd* child = header ? FromHandle(header->hwndFrom) : nullptr;
  return child && child != this && child->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) { return ::PostMessage(m_hWnd, message, wParam, lParam); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
  if (!m_pWidget) return;
  // The handles are collected before anything is sent, because a handler may create or destroy
  // children. Widgets without a CWnd are skipped, and without bDeep the windows below such a
  // widget are not reached.
  std::vector<HWND> targets;
  const auto options = bDeep ? Qt::FindChildrenRecursively : Qt::FindDirectChildrenOnly;
  for (QWidget* c : m_pWidget->findChildren<QWidget*>(QString(), options))
    if (CWnd* w = FromWidget(c)) targets.push_back(w->m_hWnd);
  for (HWND h : targets) ::SendMessage(h, message, wParam, lParam);
}

// Base constructors run first, so their levels stand before those of derived classes. Entries
// added after construction go to the level of the object's final class.
CWnd::HandlerLevel& CWnd::LevelOfCaller()
{
  // While a constructor runs, the dynamic type is the class being constructed: that is the entry's level.
  const std::type_info* level = &typeid(*this);
  for (HandlerLevel& l : m_handlerLevels)
    if (*static_cast<const std::type_info*>(l.level) == *level) return l;
  m_handlerLevels.push_back(HandlerLevel{level, {}, {}});
  return m_handlerLevels.back();
}

// Levels are searched from the last to the first, so a derived class's entry wins over its base's.
// Within one level the first entry wins, and a second one for the same message is never reached.
// The pointer leads into the table, so callers copy the handler before running it.
const CWnd::MessageHandler* CWnd::FindMessageHandler(UINT message) const
{
  for (auto level = m_handlerLevels.rbegin(); level != m_handlerLevels.rend(); ++level)
    for (const auto& entry : level->messages)
      if (entry.first == message) return &entry.second;
  return nullptr;
}

// Ranges include both ends and may overlap: with 100 to 199 added before 150 to 150 in one level,
// id 150 goes to the first; added by a derived class, the second wins.
const CWnd::CommandHandler* CWnd::FindCommandHandler(UINT id) const
{
  for (auto level = m_handlerLevels.rbegin(); level != m_handlerLevels.rend(); ++level)
    for (const CommandEntry& entry : level->commands)
      if (id >= entry.first && id <= entry.last) return &entry.handler;
  return nullptr;
}

BOOL CWnd::HasCommandHandler(UINT nID) const { return FindCommandHandler(nID) ? TRUE : FALSE; }

void CWnd::AddMessageHandler(UINT message, MessageHandler handler)
{
  LevelOfCaller().messages.emplace_back(message, std::move(handler));
}

void CWnd::AddCommandHandler(UINT firstId, UINT lastId, CommandHandler handler)
{
  LevelOfCaller().commands.push_back(CommandEntry{firstId, lastId, std::move(handler)});
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
  if (!m_hWnd || !m_pPort) return 0;
  return m_pPort->SetTimer(nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return m_pPort ? m_pPort->KillTimer(nIDEvent) : FALSE; }

// Standard handlers: each passes its message on -------------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy()
{
  // The handle is detached before PostNcDestroy, which comes last so that nothing here touches the
  // object after it.
  DetachHandle();
  PostNcDestroy();
}
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint(CDC*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return (BOOL)Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }

BOOL CWnd::OnEraseBkgnd(CDC* pDC)
{
  if (g_layer.frames.empty()) return FALSE;
  // The DC given is used rather than that of the current message, so a paint handler can have the
  // background filled into a DC of its own.
  return (BOOL)DefWindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(pDC), 0);
}

void CWnd::OnRButtonUp(UINT nFlags, CPoint point)
{
  // Built from the arguments, not through Default, so a point changed by an override decides where
  // the context menu is asked for.
  DefWindowProc(WM_RBUTTONUP, nFlags, PackPoint(QPoint(point.x, point.y)));
}

BOOL CWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
  // Puts together again what OnWndMsg took apart: flags 8 and a delta of -120 become 0xFF880008.
  return (BOOL)DefWindowProc(WM_MOUSEWHEEL, MAKEWPARAM((WORD)nFlags, (WORD)zDelta), PackPoint(QPoint(pt.x, pt.y)));
}

void CWnd::OnContextMenu(CWnd* pWnd, CPoint pos)
{
  DefWindowProc(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pWnd ? pWnd->m_hWnd : nullptr), PackPoint(QPoint(pos.x, pos.y)));
}

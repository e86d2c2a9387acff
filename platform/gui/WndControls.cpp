// CWnd's share of controls, cursors, capture and tool tips: the controls' messages to their parents
// (WM_CTLCOLOR*, WM_DRAWITEM, WM_MEASUREITEM with reflection), WM_SETCURSOR, the loss of the mouse
// capture, and the tool tips of EnableToolTips.

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/gui/CommCtrl.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/CursorQt.h"
#include "platform/gui/ToolTipCtrl.h"
#include "platform/gui/WndInternal.h"

using platform::WndAccess;
using platform::detail::g_layer;

namespace {

// The tool tip of a window with EnableToolTips and the tool it shows now.
struct WindowTips
{
  std::unique_ptr<CToolTipCtrl> tip;
  // The hit test's answer for the tool now registered with the tip; -1 means none is registered.
  INT_PTR hit = -1;
  HWND toolHwnd = nullptr;
  UINT_PTR toolId = 0;
};

// UI-thread state: tool tips by window, cursors of the window classes.
struct ControlsState
{
  std::map<HWND, WindowTips> tips;
  // A null cursor is a valid entry: ClassCursor returns it as null, while a name not found here
  // gives the arrow.
  std::map<std::wstring, HCURSOR> classCursors;
  // Turns null when the application object deletes the watcher, so WatchCapture can install a new
  // one.
  QPointer<QObject> captureWatcher;
};

ControlsState& TheControlsState()
{
  // Never deleted, so static destruction at exit does not destroy tool tips after the application
  // object has gone.
  static auto* state = new ControlsState;
  return *state;
}

// Windows that are gone take their tool tips with them.
void SweepTips()
{
  auto& tips = TheControlsState().tips;
  for (auto it = tips.begin(); it != tips.end();) it = IsWindow(it->first) ? std::next(it) : tips.erase(it);
}

bool IsMouseMessage(UINT message)
{
  // WM_MOUSELEAVE lies outside the WM_MOUSEFIRST to WM_MOUSELAST range and needs its own test.
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSELEAVE;
}

// Ends the capture of the window when it can no longer get the mouse: hidden, its window deactivated,
// or the application deactivated.
class CaptureWatcher : public QObject
{
public:
  using QObject::QObject;

protected:
  // Installed on the application object, so it sees the events of all UI-thread objects. It
  // returns false on every path: it only observes, and the events go on to their receivers.
  bool eventFilter(QObject* watched, QEvent* e) override
  {
    const QEvent::Type type = e->type();
    if (type != QEvent::Hide && type != QEvent::WindowDeactivate && type != QEvent::ApplicationStateChange) return false;
    CWnd* capture = CWnd::FromHandle(g_layer.capture);
    QWidget* widget = capture ? capture->GetWidget() : nullptr;
    if (!widget) return false;
    bool lost = false;
    // This event is tested before the widget cases because it concerns the application, not a
    // widget. Hiding counts for the capturing widget and its ancestors, deactivation only for the
    // top-level window that contains it.
    if (type == QEvent::ApplicationStateChange)
      lost = QGuiApplication::applicationState() != Qt::ApplicationActive;
    else if (watched->isWidgetType())
      lost = type == QEvent::Hide ? (watched == widget || static_cast<QWidget*>(watched)->isAncestorOf(widget))
                                  : watched == widget->window();
    if (!lost) return false;
    // Cleared before the message goes out, so a WM_CAPTURECHANGED handler already finds no
    // capture, and an event raised by releaseMouse does not end it twice.
    g_layer.capture = nullptr;
    widget->releaseMouse();
    WndAccess::Deliver(capture, WM_CAPTURECHANGED, 0, 0);
    return false;
  }
};

}  // namespace

namespace platform::detail {

void SendSetCursor(CWnd* wnd, QWidget* widget, UINT mouseMessage)
{
  if (g_layer.capture) return;
  // Has to precede the message: DefControlProc reads this target to restore a Qt control's own
  // cursor.
  platform::SetCursorTarget(widget);
  WndAccess::Deliver(wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd->m_hWnd), MAKELPARAM(HTCLIENT, mouseMessage));
}

void WatchCapture(CWnd*)
{
  ControlsState& s = TheControlsState();
  // Installs the filter once. Without an application object nothing happens, and a later call
  // tries again.
  if (s.captureWatcher || !qApp) return;
  s.captureWatcher = new CaptureWatcher(qApp);
  qApp->installEventFilter(s.captureWatcher);
}

void RememberClassCursor(LPCTSTR className, HCURSOR hCursor)
{
  if (className) TheControlsState().classCursors[className] = hCursor;
}

HCURSOR ClassCursor(LPCTSTR className)
{
  const auto& cursors = TheControlsState().classCursors;
  auto it = className ? cursors.find(className) : cursors.end();
  return it == cursors.end() ? LoadCursor(nullptr, IDC_ARROW) : it->second;
}

}  // namespace platform::detail

// Dispatch and defaults ---------------------------------------------------------------------------------

BOOL CWnd::OnControlMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  // The WM_CTLCOLOR messages are consecutive, so the offset from the first is the control type:
  // WM_CTLCOLORSTATIC gives 6, CTLCOLOR_STATIC. OnCtlColor adds the offset back when it reflects
  // the message.
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    *pResult = reinterpret_cast<LRESULT>(OnCtlColor(reinterpret_cast<CDC*>(wParam), FromHandle(reinterpret_cast<HWND>(lParam)),
                                                    message - WM_CTLCOLORMSGBOX));
    return TRUE;
  }
  switch (message) {
    case WM_DRAWITEM:
      OnDrawItem((int)wParam, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      *pResult = TRUE;
      return TRUE;
    case WM_MEASUREITEM:
      OnMeasureItem((int)wParam, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      *pResult = TRUE;
      return TRUE;
    // The hit-test code is signed: going through short turns 0xFFFE back into -2 before it is
    // widened to UINT.
    case WM_SETCURSOR:
      *pResult = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), (UINT)(short)LOWORD((DWORD)lParam),
                             HIWORD((DWORD)lParam));
      return TRUE;
    default:
      return FALSE;
  }
}

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
  LRESULT brush = 0;
  // The control itself gets to choose its brush first. If it handles the message its answer
  // stands, even a null one; the test against this keeps a window from notifying itself as its own
  // child.
  if (pWnd && pWnd != this &&
      pWnd->OnChildNotify(WM_CTLCOLORMSGBOX + nCtlColor, reinterpret_cast<WPARAM>(pDC), reinterpret_cast<LPARAM>(pWnd->m_hWnd), &brush))
    return reinterpret_cast<HBRUSH>(brush);
  return nullptr;
}

void CWnd::OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* lpDrawItemStruct)
{
  CWnd* control = lpDrawItemStruct ? FromHandle(lpDrawItemStruct->hwndItem) : nullptr;
  LRESULT ignored = 0;
  if (control && control != this)
    control->OnChildNotify(WM_DRAWITEM, (WPARAM)nIDCtl, reinterpret_cast<LPARAM>(lpDrawItemStruct), &ignored);
}

void CWnd::OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct)
{
  // MEASUREITEMSTRUCT carries no window handle, unlike DRAWITEMSTRUCT, so the control is looked up
  // by its ID.
  CWnd* control = lpMeasureItemStruct ? GetDlgItem(nIDCtl) : nullptr;
  LRESULT ignored = 0;
  if (control && control != this)
    control->OnChildNotify(WM_MEASUREITEM, (WPARAM)nIDCtl, reinterpret_cast<LPARAM>(lpMeasureItemStruct), &ignored);
}

BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }

// Parents are asked first, with wParam still naming the window under the mouse. For a child in a
// dialog, the dialog's default sees a foreign handle and returns FALSE, and the child then sets
// its own cursor.
LRESULT CWnd::DefControlProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message != WM_SETCURSOR) return 0;
  // The parent may set the cursor of its children.
  if (m_style & WS_CHILD)
    if (CWnd* parent = GetParent())
      if (parent->SendMessage(WM_SETCURSOR, wParam, lParam)) return TRUE;
  // A window shows its own class cursor only for itself, not for a child that asked.
  if (reinterpret_cast<HWND>(wParam) != m_hWnd || (short)LOWORD((DWORD)lParam) != HTCLIENT) return FALSE;
  if (!m_ownsWidget) {
    // A Qt control keeps its own cursor (the I-beam of an edit).
    platform::RestoreWidgetCursor(platform::CursorTarget());
    return FALSE;
  }
  // A class registered with a null cursor differs from having no class cursor: the first returns
  // FALSE and leaves the cursor alone, the second shows the arrow.
  const HCURSOR cursor = m_bClassCursor ? m_hClassCursor : LoadCursor(nullptr, IDC_ARROW);
  if (!cursor) return FALSE;
  ::SetCursor(cursor);
  return TRUE;
}

// Tool tips --------------------------------------------------------------------------------------------

BOOL CWnd::EnableToolTips(BOOL bEnable)
{
  const BOOL old = m_bToolTips ? TRUE : FALSE;
  m_bToolTips = bEnable != FALSE;
  SweepTips();
  // Switching off destroys the tip at once; switching on creates nothing until PreTranslateMessage
  // sees a mouse message.
  if (!m_bToolTips && m_hWnd) TheControlsState().tips.erase(m_hWnd);
  return old;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
  if (!m_pWidget) return -1;
  // childAt returns the deepest widget, which may be an inner part of a control such as a
  // viewport. The loop climbs from there to the first window whose parent is this one.
  QWidget* child = m_pWidget->childAt(point.x, point.y);
  CWnd* control = nullptr;
  for (QWidget* w = child; w && w != m_pWidget && !control; w = w->parentWidget())
    if (CWnd* found = FromWidget(w); found && found->GetParent() == this) control = found;
  if (!control || !control->IsWindowVisible() || control->GetDlgCtrlID() == 0) return -1;
  if (pTI) {
    pTI->hwnd = m_hWnd;
    // With TTF_IDISHWND the tool is identified by the control's handle, so two controls sharing an
    // ID remain different tools.
    pTI->uId = reinterpret_cast<UINT_PTR>(control->m_hWnd);
    pTI->uFlags |= TTF_IDISHWND | TTF_NOTBUTTON | TTF_CENTERTIP;
    pTI->lpszText = LPSTR_TEXTCALLBACK;
  }
  return control->GetDlgCtrlID();
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
  // Returns FALSE on every path, so the message still reaches its window after the tip has seen
  // it.
  if (!m_bToolTips || !pMsg || !IsMouseMessage(pMsg->message) || !m_hWnd) return FALSE;
  ControlsState& s = TheControlsState();
  SweepTips();
  WindowTips& tips = s.tips[m_hWnd];
  if (!tips.tip) {
    tips.tip = std::make_unique<CToolTipCtrl>();
    // On failure the entry is removed again, so the next mouse message makes a fresh attempt.
    if (!tips.tip->Create(this)) {
      s.tips.erase(m_hWnd);
      return FALSE;
    }
  }
  CToolTipCtrl* tip = tips.tip.get();
  if (pMsg->message != WM_MOUSEMOVE) {
    tip->RelayEvent(pMsg);
    return FALSE;
  }
  // The point in this window's client coordinates.
  CPoint point(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
  // A move at (3, 4) in a child whose client corner lies at (50, 60) in this window becomes (53,
  // 64).
  if (CWnd* from = FromHandle(pMsg->hwnd); from && from != this) {
    from->ClientToScreen(&point);
    ScreenToClient(&point);
  }
  TOOLINFO ti;
  const INT_PTR hit = OnToolHitTest(point, &ti);
  // LPSTR_TEXTCALLBACK is a marker, not memory, and must not be freed. Any other text is freed
  // below on every move, even when the tool is unchanged, so an OnToolHitTest override must
  // allocate it anew each time.
  const bool heapText = ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACK;
  // Tools are exchanged only when the answer, window or ID differs. The old one is deleted before
  // the new one is added, so the tip holds at most one tool from here.
  if (hit != tips.hit || ti.hwnd != tips.toolHwnd || ti.uId != tips.toolId) {
    if (tips.hit != -1) {
      TOOLINFO old;
      old.hwnd = tips.toolHwnd;
      old.uId = tips.toolId;
      tip->SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&old));
    }
    tips.hit = hit;
    tips.toolHwnd = hit == -1 ? nullptr : ti.hwnd;
    tips.toolId = hit == -1 ? 0 : ti.uId;
    if (hit != -1) {
      // A tool given by rectangle but with an empty one covers the whole client area.
      if (!(ti.uFlags & TTF_IDISHWND) && CRect(ti.rect).IsRectEmpty()) GetClientRect(&ti.rect);
      tip->SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    }
  }
  // The tool tip copied a text the hit test made; it was made with malloc.
  if (heapText) std::free(ti.lpszText);
  // A copy, because the caller goes on to dispatch the original with its own window and
  // coordinates.
  MSG relay = *pMsg;
  relay.hwnd = hit == -1 ? m_hWnd : (ti.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(ti.uId) : ti.hwnd;
  // The casts keep the low 16 bits, so a negative coordinate survives: -5 is packed as 0xFFFB and
  // GET_X_LPARAM reads it as -5 again.
  relay.lParam = MAKELPARAM((WORD)(short)point.x, (WORD)(short)point.y);
  tip->RelayEvent(&relay);
  return FALSE;
}

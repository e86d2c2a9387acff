// CWnd: life cycle (creation, attaching a Qt widget, destruction), relations, text and state, window
// classes, and the free functions over handles. The other concerns live in WndMessages.cpp,
// WndEvents.cpp, WndKeys.cpp, WndPaint.cpp and WndGeometry.cpp (see WndInternal.h).

#include "platform/gui/Wnd.h"

#include "platform/gui/WndClass.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <utility>

#include "platform/gui/Brush.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/WndInternal.h"
#include "platform/gui/WndPort.h"
#include "platform/gui/WndRegistry.h"

using platform::WndAccess;
using namespace platform::detail;

namespace platform::detail {
// State shared by all windows: the widget lookup, the capture, the depth of message dispatch and
// the paints under way. A window that goes away must be taken out of it, which DestroyImpl and
// DetachHandle do.
WndLayerState g_layer;
}

IMPLEMENT_DYNAMIC(CWnd, CObject)

const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

namespace {

// Deletes a Qt object now, or once control is back in the event loop when an event of it (or of anything
// else) may still be on the stack. A window's own WM_NCDESTROY does not count: the handle is detached
// there, but what decides is whether the destruction itself began inside a message.
void DisposeObject(QObject* object)
{
  if (!object) return;
  // ncDestroyBaseDepth holds the dispatch depth from just before WM_NCDESTROY and is negative
  // outside it. Destruction begun straight from the event loop has base 0 and deletes at once,
  // although WM_NCDESTROY itself is being dispatched; begun inside a handler, the base is 1 or
  // more and deletion waits.
  const bool deferred = g_layer.ncDestroyBaseDepth >= 0 ? g_layer.ncDestroyBaseDepth > 0 : WndAccess::InDispatch();
  if (deferred)
    object->deleteLater();
  else
    delete object;
}

// Window classes of AfxRegisterWndClass: name to background colour.
std::map<std::wstring, COLORREF>& WindowClasses()
{
  // Never freed and never erased from, so the name pointers handed out by AfxRegisterWndClass stay
  // valid until the program ends.
  static auto* classes = new std::map<std::wstring, COLORREF>;
  return *classes;
}

COLORREF BackgroundOfBrush(void* hbr)
{
  const uintptr_t v = reinterpret_cast<uintptr_t>(hbr);
  if (!v) return CLR_NONE;
  // Small values are colour indexes in disguise: COLOR_WINDOW + 1 arrives as 6 and gives
  // GetSysColor(5).
  if (v <= 64) return GetSysColor((int)v - 1);  // (HBRUSH)(COLOR_xxx + 1)
  const CBrush* brush = CBrush::FromHandle(static_cast<HBRUSH>(hbr));
  // A hatched or pattern brush has no single colour to keep and counts as no background.
  return brush->Data().lbStyle == BS_SOLID ? brush->Data().lbColor : CLR_NONE;
}

// The top-level widget of a window that is not a child: its own widget, or the framed host around it (a
// skinned dialog's client widget sits inside a host that draws the frame).
QWidget* TopLevelWidgetOf(CWnd* wnd)
{
  QWidget* widget = wnd->GetWidget();
  if (!widget) return nullptr;
  if (widget->isWindow()) return widget;
  // A child gets null although it lies inside some top-level window; otherwise its answer would
  // set the minimum size of its parent's window.
  if (wnd->GetStyle() & WS_CHILD) return nullptr;
  QWidget* top = widget->window();
  return top && top != widget && top->isWindow() ? top : nullptr;
}

// The smallest size a new top-level window answers with WM_GETMINMAXINFO becomes its widget's minimum size
// (less the decoration around the client area); an answer of 0 leaves the widget's own.
void ApplyMinTrackSizeOf(CWnd* wnd)
{
  QWidget* widget = TopLevelWidgetOf(wnd);
  if (!widget) return;
  MINMAXINFO info{};
  wnd->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // Looked up again, because the handler of the message may have destroyed the window or its
  // widget.
  widget = TopLevelWidgetOf(wnd);
  if (!widget || (info.ptMinTrackSize.x <= 0 && info.ptMinTrackSize.y <= 0)) return;
  const QMargins frame = platform::detail::FrameMargins(widget);
  // A minimum of 300 with 8 of decoration on either side leaves 284 for the widget. A direction
  // answered with 0 ends at 0, not below.
  widget->setMinimumSize(std::max(0, (int)info.ptMinTrackSize.x - frame.left() - frame.right()),
                         std::max(0, (int)info.ptMinTrackSize.y - frame.top() - frame.bottom()));
}

}  // namespace

// The argument says that the widget is already being destroyed, so DetachHandle must neither hide
// nor delete it.
void WndAccess::WidgetDestroyed(CWnd* wnd) { wnd->DestroyImpl(true); }

platform::WndPort* WndAccess::Port(CWnd* wnd) { return wnd->m_pPort; }

void WndAccess::WidgetGone(CWnd* wnd)
{
  // Only the QObject of the widget is left: the window goes on without a widget to its end.
  if (wnd->m_pWidget) {
    // Has to come before DestroyImpl, which looks for child windows and releases the mouse through
    // m_pWidget whenever it is set; a bare QObject can do neither.
    g_layer.byWidget.erase(wnd->m_pWidget);
    if (wnd->m_pPort) QObject::disconnect(wnd->m_pWidget, &QObject::destroyed, wnd->m_pPort, nullptr);
    wnd->m_pWidget = nullptr;
  }
  wnd->DestroyImpl(true);
}

// CWnd -----------------------------------------------------------------------------------------------

CWnd::CWnd() : m_background(RGB(255, 255, 255)) {}

CWnd::~CWnd()
{
  // The tables may call into the derived object, which is gone by now.
  m_handlerLevels.clear();
  // WM_DESTROY and WM_NCDESTROY are still sent from here, but with the handler tables emptied they
  // no longer reach handlers of the derived class. A class that needs them must destroy its window
  // before this destructor runs.
  if (m_hWnd) DestroyImpl(false);
}

CWnd* CWnd::FromHandle(HWND hWnd) { return platform::WndRegistry::Instance().Find(hWnd); }

// Without searchAncestors just the widget itself counts. With it, a plain Qt widget inside a
// control leads to the control's window, which is what the focus lookups need.
CWnd* CWnd::FromWidget(const QWidget* widget, bool searchAncestors)
{
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    auto it = g_layer.byWidget.find(w);
    if (it != g_layer.byWidget.end()) return it->second;
    if (!searchAncestors) break;
  }
  return nullptr;
}

CWnd* CWnd::GetFocus() { return qApp ? FromWidget(QApplication::focusWidget(), true) : nullptr; }
CWnd* CWnd::GetCapture() { return FromHandle(g_layer.capture); }
CWnd* CWnd::GetActiveWindow() { return qApp ? FromWidget(QApplication::activeWindow(), true) : nullptr; }

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void* pContext)
{
  // WS_CHILD is forced here, so a call without a usable parent fails in CreateEx. The overload
  // below leaves the kind of window to dwStyle.
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::Create(CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwStyle)
{
  return CreateEx(0, nullptr, nullptr, dwStyle, rect, pParentWnd, nID, nullptr);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
  // An object stands for one window at a time, and Qt allows no widgets before its application
  // object exists.
  if (m_hWnd || !QApplication::instance()) return FALSE;
  QWidget* parentWidget = pParentWnd ? pParentWnd->m_pWidget : nullptr;
  if ((dwStyle & WS_CHILD) && !parentWidget) return FALSE;
  QWidget* widget = CreateHostWidget(parentWidget, dwStyle, dwExStyle);
  if (!widget) return FALSE;
  return CreateWithWidget(widget, true, lpszClassName, lpszWindowName, dwStyle, dwExStyle, rect, pParentWnd, nID,
                          lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
  // Tested before the parent lookup, because HWND_MESSAGE is a marker and not the handle of a
  // window.
  if (hWndParent == HWND_MESSAGE) return CreateMessageOnly(lpszWindowName, lpParam);
  const CRect rect(x, y, x + nWidth, y + nHeight);
  // The menu argument carries the control ID here.
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, FromHandle(hWndParent),
                  (UINT)reinterpret_cast<uintptr_t>(nIDorHMenu), lpParam);
}

BOOL CWnd::CreateMessageOnly(LPCTSTR lpszWindowName, LPVOID lpParam)
{
  if (m_hWnd || !QApplication::instance()) return FALSE;
  // Such a window has a handle and a port but no widget; functions that check m_pWidget do nothing
  // for it or return a null result.
  m_messageOnly = true;
  m_style = 0;
  m_exStyle = 0;
  m_nID = 0;
  m_pPort = new platform::WndPort(this);
  m_hWnd = platform::WndRegistry::Instance().Register(this, m_pPort);
  if (lpszWindowName) m_text = lpszWindowName;
  CREATESTRUCT cs;
  cs.lpCreateParams = lpParam;
  cs.hwndParent = HWND_MESSAGE;
  cs.lpszName = lpszWindowName;
  // The WM_CREATE handler may destroy the window and the object with it, so what follows relies on
  // this copy and not on members.
  const HWND self = m_hWnd;
  if (WndAccess::Deliver(this, WM_CREATE, 0, (LPARAM)&cs) == -1) {
    if (IsWindow(self)) DestroyWindow();
    return FALSE;
  }
  return IsWindow(self);
}

QWidget* CWnd::CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle)
{
  auto* widget = new platform::WndHost<QWidget>(this, parent);
  if (!(dwStyle & WS_CHILD)) {
    Qt::WindowFlags flags = (dwExStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Window;
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME; a popup with either of them
    // keeps the system's decoration.
    if ((dwStyle & WS_POPUP) && !(dwStyle & WS_CAPTION)) flags |= Qt::FramelessWindowHint;
    if (dwExStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    widget->setWindowFlags(flags);
  }
  // The window paints every pixel itself (through its client picture).
  widget->setAttribute(Qt::WA_OpaquePaintEvent);
  widget->setAttribute(Qt::WA_NoSystemBackground);
  widget->setAutoFillBackground(false);
  // WM_MOUSEMOVE has to arrive with no button held as well.
  widget->setMouseTracking(true);
  widget->setFocusPolicy((dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
  return widget;
}

BOOL CWnd::CreateWithWidget(QWidget* widget, bool ownsWidget, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                            DWORD dwStyle, DWORD dwExStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                            LPVOID lpParam)
{
  m_pWidget = widget;
  m_ownsWidget = ownsWidget;
  m_style = dwStyle;
  m_exStyle = dwExStyle;
  m_nID = nID;
  // The window is entered in both lookups before WM_CREATE, so that the handler can use its handle
  // and create child windows in it.
  g_layer.byWidget[widget] = this;
  m_pPort = new platform::WndPort(this);
  m_hWnd = platform::WndRegistry::Instance().Register(this, m_pPort);
  if (lpszClassName) {
    auto it = WindowClasses().find(lpszClassName);
    // An unregistered name is no error: the window keeps the white background from the
    // constructor.
    if (it != WindowClasses().end()) m_background = it->second;
    m_hClassCursor = platform::detail::ClassCursor(lpszClassName);
    m_bClassCursor = true;
  }
  // A child finds its parent through the widget tree. A top-level window remembers its owner by
  // handle, which GetOwner can test after the owner is gone.
  if (!(dwStyle & WS_CHILD) && pParentWnd) m_hWndOwner = pParentWnd->m_hWnd;
  widget->setGeometry(platform::ToQRect(CRect(rect)).normalized());
  if (lpszWindowName) {
    m_text = lpszWindowName;
    if (widget->isWindow()) widget->setWindowTitle(platform::ToQString(m_text));
  }
  if (dwStyle & WS_DISABLED) widget->setEnabled(false);

  CREATESTRUCT cs;
  cs.lpCreateParams = lpParam;
  cs.hwndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  cs.style = (LONG)dwStyle;
  cs.dwExStyle = dwExStyle;
  cs.lpszName = lpszWindowName;
  cs.lpszClass = lpszClassName;
  // From here on every message may destroy the window, and perhaps the object too, so the copied
  // handle is checked before members are touched again. An answer of -1 cancels the creation;
  // DestroyWindow then still sends WM_DESTROY and WM_NCDESTROY.
  const HWND self = m_hWnd;
  if (WndAccess::Deliver(this, WM_CREATE, 0, (LPARAM)&cs) == -1) {
    if (IsWindow(self)) DestroyWindow();
    return FALSE;
  }
  if (!IsWindow(self)) return FALSE;
  // Asked after WM_CREATE, when the handler has set up what the answer may depend on, and before
  // the window is shown.
  ApplyMinTrackSizeOf(this);
  if (!IsWindow(self)) return FALSE;
  ReportGeometry();
  if (dwStyle & WS_MAXIMIZE)
    widget->showMaximized();
  else if (dwStyle & WS_VISIBLE)
    widget->show();
  else if (dwStyle & WS_CHILD)
    widget->hide();  // stays hidden when the parent is shown
  return IsWindow(self);
}

BOOL CWnd::AttachWidget(QWidget* widget, UINT nID)
{
  // A widget belongs to one window at most; a second entry in byWidget would replace the first and
  // leave its window unreachable.
  if (m_hWnd || !widget || g_layer.byWidget.count(widget)) return FALSE;
  m_pWidget = widget;
  // This flag does not protect the widget: DetachHandle hides and deletes it with the window all
  // the same. What it changes is where DefaultWindowText looks for the text.
  m_ownsWidget = false;
  m_nID = nID;
  // The style is read from the widget's state, as no creation style exists. isHidden is the
  // widget's own flag, so a child that is off screen merely because its parent is still gets
  // WS_VISIBLE.
  m_style = (widget->isWindow() ? WS_POPUP : WS_CHILD) | (widget->isHidden() ? 0 : WS_VISIBLE) |
            (widget->isEnabled() ? 0 : WS_DISABLED);
  g_layer.byWidget[widget] = this;
  m_pPort = new platform::WndPort(this);
  m_hWnd = platform::WndRegistry::Instance().Register(this, m_pPort);
  // Lives among the port's children, where DetachHandle looks for it.
  auto* filter = new AttachFilter(this, m_pPort);
  widget->installEventFilter(filter);
  // A widget deleted by its Qt parent takes the window with it.
  QObject::connect(widget, &QObject::destroyed, m_pPort, [this] { WndAccess::WidgetGone(this); });
  // The present geometry counts as already reported, so that later changes stand out against it.
  m_reportedWidth = widget->width();
  m_reportedHeight = widget->height();
  m_reportedX = widget->x();
  m_reportedY = widget->y();
  return TRUE;
}

BOOL CWnd::DestroyWindow()
{
  if (!m_hWnd) return FALSE;
  DestroyImpl(false);
  return TRUE;
}

void CWnd::DestroyImpl(bool widgetGone)
{
  // A handler of WM_DESTROY or WM_NCDESTROY that destroys the window again ends up here and
  // returns.
  if (!m_hWnd || m_destroying) return;
  m_destroying = true;
  m_widgetGone = widgetGone;
  const HWND self = m_hWnd;
  WndAccess::Deliver(this, WM_DESTROY, 0, 0);

  // Child windows go after their parent's WM_DESTROY and before its WM_NCDESTROY, while their widgets
  // still exist (also when the parent's widget is being deleted: its children are deleted after this).
  if (m_pWidget) {
    // Handles are collected instead of pointers because destroying one window may take others
    // along. findChildren returns descendants of every level, so a grandchild that went with its
    // parent is simply no longer found by its handle.
    std::vector<HWND> children;
    for (QWidget* c : m_pWidget->findChildren<QWidget*>()) {
      CWnd* child = FromWidget(c);
      if (child && child != this && child->m_hWnd && !child->m_destroying) children.push_back(child->m_hWnd);
    }
    for (HWND h : children)
      if (CWnd* child = FromHandle(h)) child->DestroyImpl(false);
  }

  // The capture is given up while the widget can still release the mouse. No WM_CAPTURECHANGED is
  // sent on this path.
  if (g_layer.capture == self) {
    g_layer.capture = nullptr;
    if (m_pWidget) m_pWidget->releaseMouse();
  }
  if (g_layer.lastFocusLost == self) g_layer.lastFocusLost = nullptr;
  if (m_pPort) m_pPort->KillAllTimers();

  // The last message, with the handle still valid. The base OnNcDestroy detaches the handle and calls
  // PostNcDestroy, after which the object may be gone: only the local flag is read then.
  bool detached = false;
  m_pDetached = &detached;
  // The outer value is saved because a WM_NCDESTROY handler may destroy another window. It is put
  // back only after DetachHandle, whose DisposeObject calls read it.
  const int outerBaseDepth = std::exchange(g_layer.ncDestroyBaseDepth, g_layer.dispatchDepth);
  WndAccess::Deliver(this, WM_NCDESTROY, 0, 0);
  if (!detached) DetachHandle();  // a handler that did not pass WM_NCDESTROY on to the base
  g_layer.ncDestroyBaseDepth = outerBaseDepth;
}

void CWnd::DetachHandle()
{
  if (!m_hWnd) return;
  // From here on the handle is invalid and queued messages to it are dropped.
  platform::WndRegistry::Instance().Unregister(m_hWnd);
  g_layer.paints.erase(m_hWnd);
  if (g_layer.movingChild == m_hWnd) g_layer.movingChild = nullptr;
  m_hWnd = nullptr;
  if (m_pPort) {
    // Cut before the widget is deleted below; its destroyed signal would otherwise start
    // WidgetGone for a window that is already detached.
    if (m_pWidget) QObject::disconnect(m_pWidget, &QObject::destroyed, m_pPort, nullptr);
    m_pPort->Detach();
    m_pPort->KillAllTimers();
    // With deferred deletion the port and its filters live on for a while, so they are cut off
    // from this window now.
    for (QObject* child : m_pPort->children())
      if (auto* filter = dynamic_cast<AttachFilter*>(child)) filter->Detach();
    DisposeObject(m_pPort);
    m_pPort = nullptr;
  }
  // Both the member and the byWidget entry go before the widget is hidden, so events caused by
  // hiding or deleting it no longer find this window.
  QWidget* widget = m_pWidget;
  m_pWidget = nullptr;
  m_surface.reset();
  if (widget) {
    g_layer.byWidget.erase(widget);
    platform::DetachHost(widget);
    // With m_widgetGone set, the widget's destructor is already running, and deleting it here
    // would destroy it twice.
    if (!m_widgetGone) {
      widget->hide();
      DisposeObject(widget);
    }
  }
  // Values that no real geometry is expected to have, so a window created later with this object
  // does not take its first size and position for already reported ones.
  m_reportedWidth = m_reportedHeight = -1;
  m_reportedX = m_reportedY = INT32_MIN;
  m_destroying = false;
  m_widgetGone = false;
  m_messageOnly = false;
  // Tells DestroyImpl, through a pointer to its local variable, that the handle is gone; the
  // object itself may be deleted before control returns there.
  if (m_pDetached) *std::exchange(m_pDetached, nullptr) = true;
}

// Text, state and relations --------------------------------------------------------------------------

void CWnd::SetWindowText(LPCTSTR lpszString)
{
  // Before creation the text is just kept in the object, and GetWindowText reads it from there.
  // Null counts as empty text in both cases.
  if (!m_hWnd) {
    m_text = lpszString ? lpszString : L"";
    return;
  }
  SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString ? lpszString : L""));
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
  if (!lpszStringBuf || nMaxCount <= 0) return 0;
  CString text;
  GetWindowText(text);
  // nMaxCount includes the terminator: with a count of 5, "Report" is cut to "Repo" and 4 is
  // returned.
  const int n = std::min(text.GetLength(), nMaxCount - 1);
  wmemcpy(lpszStringBuf, text.GetString(), (size_t)n);
  lpszStringBuf[n] = 0;
  return n;
}

CString CWnd::DefaultWindowText() const
{
  // An attached widget with a Qt text property is asked directly, since its text can change
  // without m_text hearing of it.
  if (m_pWidget && !m_ownsWidget && m_pWidget->metaObject()->indexOfProperty("text") >= 0)
    return platform::FromQString(m_pWidget->property("text").toString());
  return m_text;
}

// Through WM_GETTEXT, so a window (a control) that keeps its text otherwise answers with it.
void CWnd::GetWindowText(CString& rString) const
{
  if (!m_hWnd) {
    rString = m_text;
    return;
  }
  auto* self = const_cast<CWnd*>(this);
  const int length = (int)self->SendMessage(WM_GETTEXTLENGTH);
  // One place more than the length, for the terminator; afterwards the buffer is cut to the number
  // of characters the window says it copied.
  std::wstring buffer((size_t)std::max(length, 0) + 1, L'\0');
  const int n = (int)self->SendMessage(WM_GETTEXT, (WPARAM)buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  buffer.resize((size_t)std::clamp(n, 0, length));
  rString = CString(buffer);
}

int CWnd::GetWindowTextLength() const
{
  return m_hWnd ? (int)const_cast<CWnd*>(this)->SendMessage(WM_GETTEXTLENGTH) : m_text.GetLength();
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
  if (!m_hWnd) {
    // Just the pointer is stored, so the caller's CFont has to outlive its use here.
    m_pFont = pFont;
    return;
  }
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont), bRedraw);
}

CFont* CWnd::GetFont() const { return m_pFont; }

BOOL CWnd::EnableWindow(BOOL bEnable)
{
  if (!m_pWidget) return FALSE;
  const BOOL wasDisabled = !m_pWidget->isEnabled();
  m_pWidget->setEnabled(bEnable != FALSE);
  m_style = bEnable ? (m_style & ~WS_DISABLED) : (m_style | WS_DISABLED);
  // The comparison holds exactly when the state changes: a disabled window being enabled, or an
  // enabled one being disabled. Enabling an enabled window sends nothing.
  if (wasDisabled == (bEnable != FALSE)) WndAccess::Deliver(this, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_pWidget && m_pWidget->isEnabled(); }

CWnd* CWnd::SetFocus()
{
  CWnd* previous = GetFocus();
  if (m_pWidget) m_pWidget->setFocus(Qt::OtherFocusReason);
  return previous;
}

CWnd* CWnd::SetCapture()
{
  CWnd* previous = GetCapture();
  if (!m_hWnd) return previous;
  // Qt can grab the mouse only for a visible widget; for others the capture is merely recorded.
  if (m_pWidget && m_pWidget->isVisible()) m_pWidget->grabMouse();
  g_layer.capture = m_hWnd;
  platform::detail::WatchCapture(this);
  // Sent after the new capture is recorded, so a handler that calls GetCapture already sees the
  // new window.
  if (previous && previous != this) WndAccess::Deliver(previous, WM_CAPTURECHANGED, 0, (LPARAM)m_hWnd);
  return previous;
}

CWnd* CWnd::GetParent() const
{
  // Plain Qt widgets in between are skipped. The search also crosses top-level windows: a framed
  // dialog's parent widget is its frame, which has no CWnd, so the result is the window the frame
  // was created under.
  return m_pWidget ? FromWidget(m_pWidget->parentWidget(), true) : nullptr;
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
  if (!m_pWidget) return nullptr;
  CWnd* old = GetParent();
  // Qt hides a widget when its parent changes, so the state is remembered and the widget shown
  // again afterwards.
  const bool visible = !m_pWidget->isHidden();
  // A window of child style becomes a child of its new parent, whatever it was before (a child that spent a
  // while without parent is a top-level widget by then); other windows keep their kind.
  Qt::WindowFlags flags = m_pWidget->windowFlags();
  if ((m_style & WS_CHILD) && pWndNewParent && pWndNewParent->m_pWidget)
    flags = (flags & ~Qt::WindowType_Mask) | Qt::Widget;
  m_pWidget->setParent(pWndNewParent ? pWndNewParent->m_pWidget : nullptr, flags);
  if (visible) m_pWidget->show();
  return old;
}

CWnd* CWnd::GetOwner() const
{
  // An owner destroyed in the meantime is no longer found by its handle, and the parent takes its
  // place.
  if (m_hWndOwner)
    if (CWnd* owner = FromHandle(m_hWndOwner)) return owner;
  return GetParent();
}

CWnd* CWnd::GetTopLevelParent() const
{
  // As GetParent also leads from a dialog to the window it was created under, the walk ends at the
  // outermost of these and not at the dialog.
  const CWnd* w = this;
  while (CWnd* parent = w->GetParent()) w = parent;
  return const_cast<CWnd*>(w);
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
  // Qt answers true only within one top-level window, so a dialog does not count as a child of the
  // window that owns it.
  return m_pWidget && pWnd && pWnd->m_pWidget && pWnd != this && m_pWidget->isAncestorOf(pWnd->m_pWidget);
}

int CWnd::SetDlgCtrlID(int nID) { return (int)std::exchange(m_nID, (UINT)nID); }

CWnd* CWnd::GetDlgItem(int nID) const
{
  if (!m_pWidget) return nullptr;
  // Breadth first: direct child windows before their own children.
  std::deque<QWidget*> queue;
  for (QWidget* c : m_pWidget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) queue.push_back(c);
  while (!queue.empty()) {
    QWidget* w = queue.front();
    queue.pop_front();
    CWnd* wnd = FromWidget(w);
    // When an ID occurs twice, the window nearer to this one wins: a button directly in the dialog
    // comes before one with the same ID inside a panel.
    if (wnd && wnd->m_nID == (UINT)nID && wnd->m_hWnd) return wnd;
    for (QWidget* c : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) queue.push_back(c);
  }
  return nullptr;
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
  if (CWnd* item = GetDlgItem(nID)) item->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
  // Emptied first, so a missing item gives an empty text and the length 0.
  rString.Empty();
  if (CWnd* item = GetDlgItem(nID)) item->GetWindowText(rString);
  return rString.GetLength();
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
  // Bits are removed before others are added, so a bit named in both arguments ends up set.
  const DWORD style = (m_style & ~dwRemove) | dwAdd;
  if (style == m_style) return FALSE;
  const DWORD changed = style ^ m_style;
  m_style = style;
  if (m_pWidget) {
    // These two bits have a counterpart in the widget and are carried over when they change; the
    // others are just stored.
    if (changed & WS_DISABLED) m_pWidget->setEnabled(!(style & WS_DISABLED));
    if (changed & WS_VISIBLE) m_pWidget->setVisible((style & WS_VISIBLE) != 0);
  }
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
  const DWORD style = (m_exStyle & ~dwRemove) | dwAdd;
  if (style == m_exStyle) return FALSE;
  const bool edgeChanged = ((style ^ m_exStyle) & WS_EX_CLIENTEDGE) != 0;
  m_exStyle = style;
  // An edit control shows its sunken client edge as the desktop's edit frame.
  if (edgeChanged && m_pWidget) {
    // Either style is enough for a frame: an edit control with WS_BORDER keeps its frame when it
    // loses WS_EX_CLIENTEDGE.
    const bool framed = (style & WS_EX_CLIENTEDGE) != 0 || (GetStyle() & WS_BORDER) != 0;
    if (auto* line = qobject_cast<QLineEdit*>(m_pWidget))
      line->setFrame(framed);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(m_pWidget))
      text->setFrameStyle(framed ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
  }
  return TRUE;
}

// Free functions -------------------------------------------------------------------------------------

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, void* hbrBackground, HICON hIcon)
{
  const COLORREF background = BackgroundOfBrush(hbrBackground);
  wchar_t name[64];
  // The name is built from the arguments, so registering the same combination again yields the
  // same name and finds the existing entry.
  swprintf(name, 64, L"PlatformWnd:%x:%x:%p", nClassStyle, (unsigned)background, hCursor);
  auto it = WindowClasses().emplace(name, background).first;
  platform::detail::RememberClassCursor(it->first.c_str(), hCursor);
  return it->first.c_str();
}

BOOL AfxRegisterClass(WNDCLASS* lpWndClass)
{
  if (!lpWndClass || !lpWndClass->lpszClassName || !*lpWndClass->lpszClassName) return FALSE;
  auto inserted = WindowClasses().emplace(lpWndClass->lpszClassName, BackgroundOfBrush(lpWndClass->hbrBackground));
  // The first registration of a name counts; a later one succeeds but changes neither background
  // nor cursor. The cursor is stored under the map's own copy of the name, which lasts longer than
  // the caller's string may.
  if (inserted.second) platform::detail::RememberClassCursor(inserted.first->first.c_str(), lpWndClass->hCursor);
  return TRUE;
}

BOOL IsWndClassRegistered(LPCTSTR lpszClassName)
{
  return lpszClassName && WindowClasses().count(lpszClassName) ? TRUE : FALSE;
}

BOOL ReleaseCapture()
{
  const HWND h = g_layer.capture;
  // Cleared before the mouse is released and the message sent, so a handler that looks at the
  // capture finds it already given up.
  g_layer.capture = nullptr;
  if (CWnd* wnd = CWnd::FromHandle(h)) {
    if (wnd->GetWidget()) wnd->GetWidget()->releaseMouse();
    WndAccess::Deliver(wnd, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

HWND GetFocus()
{
  CWnd* w = CWnd::GetFocus();
  return w ? w->m_hWnd : nullptr;
}

HWND SetFocus(HWND hWnd)
{
  CWnd* w = CWnd::FromHandle(hWnd);
  // With a handle that belongs to no window the focus stays where it is, and its present holder is
  // returned.
  CWnd* previous = w ? w->SetFocus() : CWnd::GetFocus();
  return previous ? previous->m_hWnd : nullptr;
}

BOOL DestroyWindow(HWND hWnd)
{
  // The handle functions here look the object up anew on each call, so a handle whose window is
  // gone gives FALSE or null instead of reaching a deleted object.
  CWnd* w = CWnd::FromHandle(hWnd);
  return w ? w->DestroyWindow() : FALSE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
  CWnd* w = CWnd::FromHandle(hWnd);
  return w ? w->ShowWindow(nCmdShow) : FALSE;
}

BOOL InvalidateRect(HWND hWnd, LPCRECT lpRect, BOOL bErase)
{
  CWnd* w = CWnd::FromHandle(hWnd);
  if (!w) return FALSE;
  w->InvalidateRect(lpRect, bErase);
  return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
  CWnd* w = CWnd::FromHandle(hWnd);
  // The caller's rectangle is left untouched when there is no such window, so the result has to be
  // checked before it is used.
  if (!w) return FALSE;
  w->GetClientRect(lpRect);
  return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
  CWnd* w = CWnd::FromHandle(hWnd);
  if (!w) return FALSE;
  w->GetWindowRect(lpRect);
  return TRUE;
}

BOOL IsWindowVisible(HWND hWnd)
{
  CWnd* w = CWnd::FromHandle(hWnd);
  return w ? w->IsWindowVisible() : FALSE;
}

HWND GetParent(HWND hWnd)
{
  CWnd* w = CWnd::FromHandle(hWnd);
  // Follows CWnd::GetParent, so a top-level window created under another one gives that window's
  // handle.
  CWnd* parent = w ? w->GetParent() : nullptr;
  return parent ? parent->m_hWnd : nullptr;
}

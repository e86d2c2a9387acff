/*
 * Answers the Windows calls for system colours, metrics, the pointer and the double-click time
 * from fixed tables and from Qt. Calls that need the Qt application check qGuiApp, so metrics and
 * times fall back to constants before it exists. The pointer clip is state shared by three
 * functions: ClipCursor records it, GetClipCursor reads it back and ClampToCursorClip applies it
 * to a point. CanShowTranslucentWindows asks the X server itself, since there the answer depends
 * on a running compositor.
 */
#include "platform/gui/SystemInfo.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

// An index outside the table gives 0, which is also RGB(0, 0, 0), so a caller cannot tell an
// unknown index from a black entry such as COLOR_WINDOWTEXT.
COLORREF GetSysColor(int nIndex)
{
  switch (nIndex) {
    case COLOR_SCROLLBAR: return RGB(200, 200, 200);
    case COLOR_BACKGROUND: return RGB(0, 0, 0);
    case COLOR_ACTIVECAPTION: return RGB(153, 180, 209);
    case COLOR_INACTIVECAPTION: return RGB(191, 205, 219);
    case COLOR_MENU: return RGB(240, 240, 240);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(100, 100, 100);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(0, 0, 0);
    case COLOR_ACTIVEBORDER: return RGB(180, 180, 180);
    case COLOR_INACTIVEBORDER: return RGB(244, 247, 252);
    case COLOR_APPWORKSPACE: return RGB(171, 171, 171);
    case COLOR_HIGHLIGHT: return RGB(51, 153, 255);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(67, 78, 84);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(105, 105, 105);
    case COLOR_3DLIGHT: return RGB(227, 227, 227);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_HOTLIGHT: return RGB(0, 102, 204);
    case COLOR_GRADIENTACTIVECAPTION: return RGB(185, 209, 234);
    case COLOR_GRADIENTINACTIVECAPTION: return RGB(215, 228, 242);
    case COLOR_MENUHILIGHT: return RGB(51, 153, 255);
    case COLOR_MENUBAR: return RGB(240, 240, 240);
    default: return 0;
  }
}

int GetSystemMetrics(int nIndex)
{
  // These sizes stand in when there is no application object or no primary screen. SM_CXSCREEN is
  // then 1920 and SM_CXMAXTRACK 1920 + 12 = 1932.
  QRect screen(0, 0, 1920, 1080);
  QRect available = screen;
  if (qGuiApp) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
      screen = s->geometry();
      available = s->availableGeometry();
    }
  }
  switch (nIndex) {
    case SM_CXSCREEN: return screen.width();
    case SM_CYSCREEN: return screen.height();
    case SM_CXVIRTUALSCREEN: return screen.width();
    case SM_CYVIRTUALSCREEN: return screen.height();
    case SM_CXFULLSCREEN: case SM_CXMAXIMIZED: return available.width();
    case SM_CYFULLSCREEN: case SM_CYMAXIMIZED: return available.height();
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    case SM_REMOTESESSION: return 0;
    case SM_CXMIN: case SM_CXMINTRACK: return 136;
    case SM_CYMIN: case SM_CYMINTRACK: return 39;
    // A window may be dragged a frame's width beyond every screen edge.
    case SM_CXMAXTRACK: return screen.width() + 12;
    case SM_CYMAXTRACK: return screen.height() + 12;
    case SM_CYSMCAPTION: return 17;
    case SM_CXSMSIZE: case SM_CYSMSIZE: return 16;
    case SM_CXSIZE: case SM_CYSIZE: return 22;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    // How far the pointer goes with a button held before a press becomes a drag: the desktop's setting.
    case SM_CXDRAG: case SM_CYDRAG:
      // At least 1, so that a desktop setting of 0 does not turn a press without movement into a
      // drag.
      return qGuiApp ? std::max(1, QGuiApplication::styleHints()->startDragDistance()) : 4;
    default: return 0;
  }
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
  if (!lpPoint) return FALSE;
  const QPoint p = QCursor::pos();
  lpPoint->x = p.x();
  lpPoint->y = p.y();
  return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
  QCursor::setPos(x, y);
  return TRUE;
}

namespace {
// The rectangle of ClipCursor (screen coordinates), UI thread only.
bool g_hasCursorClip = false;
// Meaningful just while g_hasCursorClip is true: removing the clip clears the flag and leaves the
// old numbers here.
RECT g_cursorClip{0, 0, 0, 0};
}  // namespace

BOOL ClipCursor(const RECT* lpRect)
{
  g_hasCursorClip = lpRect != nullptr;
  // The rectangle is copied, so the caller's may go out of scope after the call.
  if (lpRect) g_cursorClip = *lpRect;
  return TRUE;
}

BOOL GetClipCursor(LPRECT lpRect)
{
  if (!lpRect || !g_hasCursorClip) return FALSE;
  *lpRect = g_cursorClip;
  return TRUE;
}

void ClampToCursorClip(LPPOINT lpPoint)
{
  if (!lpPoint || !g_hasCursorClip) return;
  // An empty or inverted rectangle holds no point. Without this return, left = right = 10 would
  // first raise x to 10 and then lower it to 9, outside the rectangle.
  if (g_cursorClip.right <= g_cursorClip.left || g_cursorClip.bottom <= g_cursorClip.top) return;
  if (lpPoint->x < g_cursorClip.left) lpPoint->x = g_cursorClip.left;
  // The right edge is excluded: with left 0 and right 100, x = 150 becomes 99 and x = -5 becomes
  // 0.
  if (lpPoint->x > g_cursorClip.right - 1) lpPoint->x = g_cursorClip.right - 1;
  if (lpPoint->y < g_cursorClip.top) lpPoint->y = g_cursorClip.top;
  if (lpPoint->y > g_cursorClip.bottom - 1) lpPoint->y = g_cursorClip.bottom - 1;
}

UINT GetDoubleClickTime()
{
  return qGuiApp ? (UINT)QGuiApplication::styleHints()->mouseDoubleClickInterval() : 500u;
}

namespace platform {

BOOL CanShowTranslucentWindows()
{
  if (!qGuiApp) return FALSE;
  const QString name = QGuiApplication::platformName();
  if (name.startsWith(QLatin1String("wayland"))) return TRUE;
  if (name != QLatin1String("xcb")) return FALSE;
  // X11: a compositing manager owns the selection _NET_WM_CM_S<screen>.
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // The native interface is null when Qt offers no X11 access; without a connection there is
  // nobody to ask, and the answer is FALSE.
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return FALSE;
  int screen = 0;
  // The screen number follows the last dot of DISPLAY: ":0.1" gives 1, while ":0" has no dot and
  // keeps 0.
  if (const char* display = getenv("DISPLAY"))
    if (const char* dot = strrchr(display, '.')) screen = atoi(dot + 1);
  const std::string atomName = "_NET_WM_CM_S" + std::to_string(screen);
  // The argument 1 asks for the atom only if it exists already, so the query does not create it on
  // the server. Both reply calls wait for the server, which makes this function two round trips.
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, (uint16_t)atomName.size(), atomName.c_str()), nullptr);
  if (!atom) return FALSE;
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
  // owner is null when the request failed, for instance because the atom does not exist; that
  // counts as no compositor.
  const BOOL composited = owner && owner->owner != XCB_NONE ? TRUE : FALSE;
  // xcb hands the replies over to the caller, who releases them with free; free accepts the null
  // owner.
  free(owner);
  free(atom);
  return composited;
}

}  // namespace platform

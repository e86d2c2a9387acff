#pragma once
// Window messages: the standard message ids the program handles, the records some of them carry, and
// the functions that deliver messages to windows by handle.
//
// Threads: PostMessage, SendMessage and IsWindow may be called from any thread. Every window lives on
// the UI thread (the thread of the application object); a posted message is queued to that thread and
// handled there in posting order.
//
// Posted payloads: a message often carries a heap object in wParam or lParam that the receiving window
// deletes after handling. When PostMessage returns FALSE (the handle is not, or no longer, a window)
// nothing was queued and the SENDER still owns that payload and must free it. A message queued while the
// window was alive but dropped because the window was destroyed before it arrived (or the application
// ended first) never reaches a handler; register a deleter for that message id with
// SetPostedPayloadDeleter so such payloads are freed instead of leaked.

#include "platform/core/WinTypes.h"

// Standard messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
// Sent to every window when the screens change (added, removed, resized or of another density).
#define WM_WININICHANGE 0x001A
#define WM_SETTINGCHANGE WM_WININICHANGE
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_ICONERASEBKGND 0x0027
#define WM_SETFONT 0x0030
#define WM_QUERYDRAGICON 0x0037
#define WM_GETFONT 0x0031
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NOTIFY 0x004E
#define WM_CONTEXTMENU 0x007B
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0109
#define WM_IME_CHAR 0x0286
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_SYSCOLORCHANGE 0x0015
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_MOUSEHWHEEL 0x020E
#define WM_MOUSELAST 0x020E
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_SIZING 0x0214
#define WM_CAPTURECHANGED 0x0215
#define WM_MOVING 0x0216
#define WM_MDIACTIVATE 0x0222
#define WM_MOUSEHOVER 0x02A1
#define WM_MOUSELEAVE 0x02A3
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_HOTKEY 0x0312
#define WM_PRINT 0x0317
#define WM_PRINTCLIENT 0x0318
// First id of the program's private messages; the range up to 0x7FFF is free for windows' own use.
#define WM_USER 0x0400
#define WM_APP 0x8000

// WM_SIZE types.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// Key and button state flags of mouse messages (wParam).
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// Wheel distance of one notch.
#define WHEEL_DELTA 120

// WM_ACTIVATE states.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_MOUSEACTIVATE results.
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// Notification codes in the high word of WM_COMMAND's wParam.
#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2

// Scroll bar codes (low word of WM_HSCROLL / WM_VSCROLL wParam).
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

// Signed coordinates packed in an LPARAM (client coordinates of mouse messages).
#define GET_X_LPARAM(lp) ((int)(short)LOWORD((DWORD)(lp)))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD((DWORD)(lp)))
#define GET_WHEEL_DELTA_WPARAM(wp) ((short)HIWORD(wp))
#define GET_KEYSTATE_WPARAM(wp) (LOWORD(wp))

// Header of every WM_NOTIFY record.
struct NMHDR
{
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};
typedef NMHDR* LPNMHDR;

// Creation parameters handed to OnCreate (WM_CREATE's lParam).
struct CREATESTRUCT
{
  LPVOID lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  void* hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  LPCTSTR lpszName = nullptr;
  LPCTSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

// Size limits of a window, asked with WM_GETMINMAXINFO (lParam points to it): the window lowers or
// raises what it was given.
struct MINMAXINFO
{
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};
typedef MINMAXINFO* LPMINMAXINFO;

// One queued or delivered message, as the application loop and PreTranslateMessage see it.
struct MSG
{
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};
typedef MSG* LPMSG;

// The parent that makes CreateEx create a message-only window.
#define HWND_MESSAGE ((HWND)(intptr_t)-3)

// Queues a message to the window and returns at once. TRUE when it was queued; FALSE when hWnd is not
// a window (never was, or already destroyed) — then the sender keeps ownership of any payload.
BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Calls the window's WindowProc and returns its result. On the UI thread the call is direct; from any
// other thread the message is queued to the UI thread and the caller waits until it has been handled
// (so the UI thread must not be waiting for the caller). Returns 0 when hWnd is not a window or the
// window is destroyed before the message is handled.
LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// SendMessage with a time-out, read on the layer's tick clock (platform/core/Clock.h), so tests drive it
// with a hand clock. Nonzero when the message was handled (its result in *lpdwResult); 0 when hWnd is not
// a window or the time ran out before the UI thread took the message, which is then withdrawn and never
// handled (last error ERROR_TIMEOUT), so the handler never reads data its sender has given up. Once the
// UI thread has begun handling it, the sender waits for the end. SMTO_ABORTIFHUNG and SMTO_BLOCK are
// accepted: this layer has no hung-window test, the time-out stands for it. On the UI thread the call is
// direct.
#define SMTO_NORMAL 0x0000
#define SMTO_BLOCK 0x0001
#define SMTO_ABORTIFHUNG 0x0002
#define SMTO_NOTIMEOUTIFNOTHUNG 0x0008
#ifndef ERROR_TIMEOUT
#define ERROR_TIMEOUT 1460u
#endif
typedef DWORD_PTR* PDWORD_PTR;
LRESULT SendMessageTimeout(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT fuFlags, UINT uTimeout,
                           PDWORD_PTR lpdwResult);

// UI thread: waits for worker threads to end while it handles the messages other threads send to its
// windows (QS_SENDMESSAGE in dwWakeMask; posted messages wait for the event loop). Returns WAIT_OBJECT_0
// + the index of the first thread that has ended (bWaitAll: WAIT_OBJECT_0 once all have), WAIT_TIMEOUT
// after dwMilliseconds of the tick clock (INFINITE: none), WAIT_FAILED for no threads or another thread.
// A thread never started counts as ended.
#define QS_POSTMESSAGE 0x0008
#define QS_SENDMESSAGE 0x0040
#define QS_ALLINPUT 0x04FF
namespace platform {
class WorkerThread;
}
DWORD MsgWaitForMultipleObjects(DWORD nCount, platform::WorkerThread* const* pThreads, BOOL bWaitAll,
                                DWORD dwMilliseconds, DWORD dwWakeMask);

// TRUE while hWnd names a live window. A destroyed window's handle is not given to another window
// until the 32-bit handle space has wrapped around.
BOOL IsWindow(HWND hWnd);
// Asks the application loop to end with the exit code once the current message has been handled.
void PostQuitMessage(int exitCode);

namespace platform {

// Frees the payload of a queued message of this id that could not be delivered because its window was
// destroyed first. Called on the thread that drops the message (normally the UI thread). One deleter
// per message id; nullptr removes it.
typedef void (*PostedPayloadDeleter)(UINT msg, WPARAM wParam, LPARAM lParam);
void SetPostedPayloadDeleter(UINT msg, PostedPayloadDeleter deleter);

// UI thread: handles every message other threads have sent to windows and that is still waiting; the
// number handled.
int DispatchSentMessages();

// TRUE on the UI thread (the thread that created the application object).
bool IsUiThread();

}  // namespace platform

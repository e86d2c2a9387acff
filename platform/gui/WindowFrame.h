#pragma once
// A non-client area that the window paints itself, for dialogs that draw their own caption and frame.
//
// The window (a CDialog) keeps its usual host widget, a QDialog, as its CLIENT area: children, client
// coordinates, painting, mouse messages and WM_SIZE are those of the client area as on Windows. Around it
// lies a frameless top-level frame widget with margins (left, top = caption, right, bottom). The frame
// turns what happens on it into the window's non-client messages, each sent to the window:
//   - painting: WM_NCPAINT (wParam 1, the whole frame) when the frame's picture must be drawn again; the
//     window draws with a CWindowFrameDC, in window coordinates (origin at the frame's top-left);
//   - the mouse over the frame: WM_NCHITTEST, then WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN or WM_NCLBUTTONUP
//     with the hit-test code, and WM_NCMOUSELEAVE when it leaves (all with screen coordinates);
//   - activation: WM_NCACTIVATE; the frame's close request: WM_CLOSE.
// FrameDefWindowProc gives these messages their default handling (hit test by margins, dragging on
// the caption, WM_SYSCOMMAND minimise / maximise / restore / close).
//
// Geometry: a move of the client widget by the window's own calls (MoveWindow, SetWindowPos) moves the
// whole frame to that screen position; a resize of the client resizes the frame around it. The window
// calls SyncFrameToClient from its WM_MOVE and WM_SIZE handlers for that.
//
// Runs on the UI thread.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/DC.h"
#include "platform/gui/NonClient.h"
#include "platform/gui/Wnd.h"

class QWidget;

namespace platform {

// Makes the client host widget of a framed dialog (a QDialog inside a new frame). parent is the owner's
// widget (or nullptr); margins are left, top, right, bottom.
QWidget* CreateFramedDialogHost(CWnd* dialog, QWidget* parent, DWORD dwExStyle, const RECT& margins);

// True when the window is hosted in such a frame.
bool IsFramed(const CWnd* wnd);
// The frame's margins (empty for an unframed window).
CRect GetFrameMargins(const CWnd* wnd);
// Changes the margins; the frame is resized around the unchanged client area.
void SetFrameMargins(CWnd* wnd, const RECT& margins);
// Puts a widget (a dialog's menu bar) into the frame right above the client area, as wide as the client and as
// high as its size hint; the top margin grows by that height (GetFrameMargins includes it). nullptr takes it
// out again. Nothing for an unframed window.
void SetFrameMenuBar(CWnd* wnd, QWidget* bar);
// The whole window in screen coordinates (for an unframed window its window rectangle).
CRect GetOuterWindowRect(const CWnd* wnd);
// The client area in screen coordinates.
CRect GetClientScreenRect(const CWnd* wnd);
// Moves the whole window so its top-left corner is at (x, y) in screen coordinates.
void MoveOuterWindow(CWnd* wnd, int x, int y);
// Centres the whole window (its frame included) over the owner's window, or over pAround when given (over the
// top-level window of a child: a status bar, a tool bar), else over the screen, kept within the work area of
// the screen it opens on (KeepRectOnScreen).
void CenterOuterWindow(CWnd* wnd, CWnd* pAround = nullptr);
// Brings the frame back around the client after the client was moved or resized (WM_MOVE, WM_SIZE).
// A client moved away from its place moves the whole window to that position when moveFrame is set
// (else it only goes back). Returns true when the client had been moved.
bool SyncFrameToClient(CWnd* wnd, bool moveFrame = true);
// The title the system shows for the window (task bar, switcher).
void SetFrameTitle(CWnd* wnd, const CString& title);
CString GetFrameTitle(const CWnd* wnd);
bool IsFrameMinimized(const CWnd* wnd);
bool IsFrameMaximized(const CWnd* wnd);
bool IsFrameActive(const CWnd* wnd);
// Redraws the frame now (WM_NCPAINT) or at the next repaint; partInWindow limits what is shown again.
void RedrawFrame(CWnd* wnd, const RECT* partInWindow, bool now);
// The frame's top-level widget (for grabbing it to a picture); nullptr when unframed.
QWidget* FrameWidget(const CWnd* wnd);

// Default handling of the non-client messages of a framed window; *handled tells whether the message
// was one of them.
LRESULT FrameDefWindowProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);

}  // namespace platform

// A DC over the whole window of a framed dialog, in window coordinates; what it draws outside the client
// area shows when it is destroyed. For an unframed window it draws nowhere.
class CWindowFrameDC : public CDC
{
public:
  explicit CWindowFrameDC(CWnd* pWnd);
  ~CWindowFrameDC() override;

private:
  HWND m_hWnd = nullptr;
};

#pragma once
// CWnd: a window with the life cycle and message handling of the class library's window, hosted by a Qt
// widget.
//
// Life cycle: Create/CreateEx makes the hosting widget, gives the window its handle (m_hWnd, from the
// window registry) and sends WM_CREATE (OnCreate; -1 fails the creation), then WM_SIZE and WM_MOVE, and
// shows the window when the style has WS_VISIBLE. DestroyWindow sends WM_DESTROY (OnDestroy), destroys the
// child windows, frees the handle (queued messages to it are dropped from then on), deletes the widget and
// ends with WM_NCDESTROY, which still sees the handle; the base OnNcDestroy detaches the handle and calls
// PostNcDestroy, where a window that owns itself may delete itself. Destroying the CWnd object destroys a
// window that is still alive. A widget deleted from outside (its Qt parent went) destroys the window in the
// same way while the widget and its children still exist (WM_DESTROY to the window, then to its children).
//
// Messages: everything arrives through the virtual WindowProc, which hands the message to the handler
// tables (AddMessageHandler, AddCommandHandler), then to the virtual On... handlers of the standard
// messages, then to DefWindowProc. The tables behave like chained message maps: entries added while a
// derived class is constructed (or later) come before those of its base classes, so a derived handler wins
// over a base handler of the same message or id, also over a base range handler; among the entries of one
// class the first added matches first. The base On... handlers call Default(), which runs DefWindowProc for the
// message being handled: closing destroys the window, the right button's release asks for a context menu,
// wheel and context-menu messages of child windows go up to the parent, the background is erased with the
// window's background colour. Qt events become messages: paint, erase, size, move, mouse (client
// coordinates, MK_ flags; double clicks as ..DBLCLK), wheel (screen coordinates), keys (Windows virtual-key
// codes, WM_CHAR for the typed characters), focus, activation, close and timers. Key and mouse messages
// pass the application's PreTranslateMessage first (CWinApp, WinApp.h), which walks PreTranslateMessage of
// the target window and then of each parent up to its top-level window; TRUE eats the message. Each Qt
// event is pre-translated once, however far Qt propagates it.
//
// Painting: each window draws into its own client picture. On WM_PAINT the DC is limited to the region to
// repaint (the invalidated parts and what Qt exposes); OnEraseBkgnd runs first when an erase was asked
// for. CClientDC draws into the same picture at any time; it shows at the next repaint of the widget.
//
// Threads: all of it on the UI thread; only ::PostMessage, ::SendMessage and ::IsWindow (Messages.h) may
// be used from other threads.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Messages.h"

class CDC;
class CFont;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;
struct TOOLINFO;
struct HGDIOBJ__;
typedef HGDIOBJ__* HBRUSH;
class QWidget;

namespace platform {
class WndAccess;
class WndPort;
struct WndSurface;
}  // namespace platform

typedef void* HMENU;
typedef void* HICON;
typedef void* HCURSOR;

// Window styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L
#define WS_EX_LAYERED 0x00080000L

// Class styles (AfxRegisterWndClass).
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_SAVEBITS 0x0800

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3

#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// A window's placement: show state, minimised and maximised positions and the normal rectangle. length is
// the record's size in the original layout, 44.
struct WINDOWPLACEMENT
{
  UINT length = 44;
  UINT flags = 0;
  UINT showCmd = 0;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};

// SetWindowPos flags.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOOWNERZORDER 0x0200

// RedrawWindow flags.
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOERASE 0x0020
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400

// Standard dialog command ids.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9

typedef void (*TIMERPROC)(HWND hWnd, UINT msg, UINT_PTR idEvent, DWORD time);

class CWnd : public CObject
{
  DECLARE_DYNAMIC(CWnd)

public:
  CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  virtual ~CWnd();

  // The window's handle while it exists, else nullptr.
  HWND m_hWnd = nullptr;

  // Z-order markers for SetWindowPos.
  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;

  // The window of a handle (nullptr when it is not a window). UI thread.
  static CWnd* FromHandle(HWND hWnd);
  static CWnd* FromHandlePermanent(HWND hWnd) { return FromHandle(hWnd); }
  // The window hosted by a widget, or by its nearest ancestor that hosts one.
  static CWnd* FromWidget(const QWidget* widget, bool searchAncestors = false);
  static CWnd* GetFocus();
  static CWnd* GetCapture();
  static CWnd* GetActiveWindow();
  static CWnd* GetDesktopWindow() { return nullptr; }

  HWND GetSafeHwnd() const { return m_hWnd; }
  // The hosting widget (nullptr when the window does not exist).
  QWidget* GetWidget() const { return m_pWidget; }
  operator HWND() const { return m_hWnd; }

  // Creation ---------------------------------------------------------------------------------------
  // The class name may be nullptr or a name from AfxRegisterWndClass (whose background is used). A child
  // (WS_CHILD) is placed in its parent's client area; other windows are top-level windows owned by the
  // parent, placed in screen coordinates.
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
  BOOL Create(CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  // With hWndParent HWND_MESSAGE the window is a message-only window (see CreateMessageOnly).
  BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
  // A message-only window: a handle that takes posted and sent messages and runs window timers, with no
  // widget, never shown, no size and no parent. WM_CREATE and the destruction messages come as for any
  // window. Engines use one as their clock and as the place where workers hand results back.
  BOOL CreateMessageOnly(LPCTSTR lpszWindowName = nullptr, LPVOID lpParam = nullptr);
  bool IsMessageOnly() const { return m_hWnd && m_messageOnly; }
  // Makes an existing Qt widget (a Qt control) this window. Its own behaviour stays: messages the window's
  // handlers pass on with Default() reach the widget, and painting stays the widget's. DestroyWindow
  // deletes the widget.
  BOOL AttachWidget(QWidget* widget, UINT nID);
  virtual BOOL DestroyWindow();

  // Messages ---------------------------------------------------------------------------------------
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Runs DefWindowProc for the message being handled.
  LRESULT Default();
  // Called for key and mouse messages before they are handled, on the target and then on its parents.
  // The base version relays mouse messages to the window's tool tips (EnableToolTips).
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Runs PreTranslateMessage from pMsg->hwnd up through its parents, ending with hWndStop or the top-level
  // window, whichever comes first. TRUE when one of them took the message (or the window died on it).
  static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
  // TRUE when the window is a frame (CFrameWnd).
  virtual BOOL IsFrameWnd() const { return FALSE; }
  // The nearest frame window above this one (nullptr when none).
  class CFrameWnd* GetParentFrame() const;
  // Updates the child windows (the nearest windows below this one) from the target frame's update handlers,
  // each by its control id as a menu item would be: Enable, SetCheck (buttons) and SetText reach the child.
  // With bDisableIfNoHndler a push button whose id the target neither updates nor handles is disabled;
  // check boxes, radio buttons, group boxes and windows that are no buttons are left as they are.
  void UpdateDialogControls(class CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
  // Asks the window to handle a WM_COMMAND id (menus, child notifications). TRUE when handled.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);

  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);

  // Handler tables, consulted before the standard handlers: handlers for a message id and command handlers
  // for single ids or id ranges. Derived classes' entries match before their bases' (see the top).
  typedef std::function<LRESULT(WPARAM, LPARAM)> MessageHandler;
  void AddMessageHandler(UINT message, MessageHandler handler);
  template <class T>
  void AddMessageHandler(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM))
  {
    T* self = static_cast<T*>(this);
    AddMessageHandler(message, [self, handler](WPARAM w, LPARAM l) { return (self->*handler)(w, l); });
  }
  typedef std::function<void(UINT)> CommandHandler;
  void AddCommandHandler(UINT firstId, UINT lastId, CommandHandler handler);
  template <class T>
  void AddCommandHandler(UINT id, void (T::*handler)())
  {
    T* self = static_cast<T*>(this);
    AddCommandHandler(id, id, [self, handler](UINT) { (self->*handler)(); });
  }
  template <class T>
  void AddCommandRangeHandler(UINT firstId, UINT lastId, void (T::*handler)(UINT))
  {
    T* self = static_cast<T*>(this);
    AddCommandHandler(firstId, lastId, [self, handler](UINT id) { (self->*handler)(id); });
  }

  // TRUE when a command handler of the table covers the id.
  BOOL HasCommandHandler(UINT nID) const;

  // Timers: WM_TIMER with the id every nElapse ms (at least 10). Setting an id that runs replaces it.
  // Returns the id, or 0 when the window does not exist. Tests fire them with platform::FireWindowTimer
  // (TimerHook.h) instead of waiting.
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
  BOOL KillTimer(UINT_PTR nIDEvent);

  // Geometry ---------------------------------------------------------------------------------------
  void GetClientRect(LPRECT lpRect) const;
  // In screen coordinates.
  void GetWindowRect(LPRECT lpRect) const;
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  void CenterWindow(CWnd* pAlternateOwner = nullptr);
  void ScreenToClient(LPPOINT lpPoint) const;
  void ScreenToClient(LPRECT lpRect) const;
  void ClientToScreen(LPPOINT lpPoint) const;
  void ClientToScreen(LPRECT lpRect) const;
  void BringWindowToTop();
  // The window's show state and its normal (restored) rectangle; the rectangle is the frame's, as
  // GetWindowRect gives it. Setting applies the rectangle as the restore position, then the show state.
  BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);

  // Visibility, painting ---------------------------------------------------------------------------
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
  void ValidateRect(LPCRECT lpRect);
  // Paints what is invalid now (nothing when the window is hidden).
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, void* prgnUpdate = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  // A DC for the client area; give it back with ReleaseDC.
  CDC* GetDC();
  CDC* GetWindowDC() { return GetDC(); }
  int ReleaseDC(CDC* pDC);
  // The colour OnEraseBkgnd fills with by default (CLR_NONE: no erase).
  void SetBackgroundColor(COLORREF color) { m_background = color; }
  COLORREF GetBackgroundColor() const { return m_background; }

  // Text, state, relations --------------------------------------------------------------------------
  void SetWindowText(LPCTSTR lpszString);
  int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const;
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont() const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  CWnd* SetFocus();
  CWnd* SetCapture();
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* pWndNewParent);
  CWnd* GetOwner() const;
  void SetOwner(CWnd* pOwnerWnd) { m_hWndOwner = pOwnerWnd ? pOwnerWnd->m_hWnd : nullptr; }
  CWnd* GetTopLevelParent() const;
  BOOL IsChild(const CWnd* pWnd) const;
  int GetDlgCtrlID() const { return (int)m_nID; }
  int SetDlgCtrlID(int nID);
  // A descendant window with this control id (children first, then their children).
  CWnd* GetDlgItem(int nID) const;
  void SetDlgItemText(int nID, LPCTSTR lpszString);
  int GetDlgItemText(int nID, CString& rString) const;
  DWORD GetStyle() const { return m_style; }
  DWORD GetExStyle() const { return m_exStyle; }
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = 0);

  // Standard message handlers ------------------------------------------------------------------------
  virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
  virtual void OnDestroy();
  virtual void OnNcDestroy();
  // Last call of a window's life; the window may delete its own object here.
  virtual void PostNcDestroy() {}
  virtual void OnSize(UINT nType, int cx, int cy);
  virtual void OnMove(int x, int y);
  virtual void OnPaint(CDC* pDC);
  virtual BOOL OnEraseBkgnd(CDC* pDC);
  virtual void OnShowWindow(BOOL bShow, UINT nStatus);
  virtual void OnClose();
  virtual void OnTimer(UINT_PTR nIDEvent);
  virtual void OnLButtonDown(UINT nFlags, CPoint point);
  virtual void OnLButtonUp(UINT nFlags, CPoint point);
  virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
  virtual void OnRButtonDown(UINT nFlags, CPoint point);
  virtual void OnRButtonUp(UINT nFlags, CPoint point);
  virtual void OnRButtonDblClk(UINT nFlags, CPoint point);
  virtual void OnMButtonDown(UINT nFlags, CPoint point);
  virtual void OnMButtonUp(UINT nFlags, CPoint point);
  virtual void OnMouseMove(UINT nFlags, CPoint point);
  // zDelta: multiples of WHEEL_DELTA, positive away from the user; pt in screen coordinates.
  virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  virtual void OnMouseLeave();
  virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnSetFocus(CWnd* pOldWnd);
  virtual void OnKillFocus(CWnd* pNewWnd);
  virtual void OnContextMenu(CWnd* pWnd, CPoint pos);
  virtual void OnCaptureChanged(CWnd* pWnd);
  virtual void OnEnable(BOOL bEnable);
  // Activation of a top-level window: nState WA_ACTIVE, WA_CLICKACTIVE or WA_INACTIVE; pWndOther the window
  // that loses or gains the activation (nullptr when it is not one of ours).
  virtual void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  // The caption's active state changes; the result TRUE lets the change happen.
  virtual BOOL OnNcActivate(BOOL bActive);
  // A mouse button goes down in a window whose top-level window (or page) is not active: MA_ACTIVATE,
  // MA_ACTIVATEANDEAT, MA_NOACTIVATE or MA_NOACTIVATEANDEAT (the ..EAT results drop the button message).
  // The base passes a child window's question to its parent.
  virtual int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  // The application gains (TRUE) or loses the activation; every top-level window is told.
  virtual void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  // Menus: a pop-up of the window's menu or of TrackPopupMenu is about to show (WM_INITMENUPOPUP); a
  // typed character matched no item of an open pop-up (WM_MENUCHAR: the answer's high word MNC_EXECUTE
  // with the item's position in the low word runs it; the base answers 0); the system colours changed
  // (WM_SYSCOLORCHANGE, sent to top-level windows when the application's palette changes).
  virtual void OnInitMenuPopup(class CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) { Default(); }
  virtual LRESULT OnMenuChar(UINT nChar, UINT nFlags, class CMenu* pMenu) { return Default(); }
  virtual void OnSysColorChange() { Default(); }

  // Controls, cursors, tool tips (WndControls.cpp) ---------------------------------------------------
  // A control's own look at what it sends its parent (reflection): WM_COMMAND and WM_NOTIFY before the
  // parent's handlers (TRUE keeps them from the parent), WM_CTLCOLOR*, WM_DRAWITEM and WM_MEASUREITEM
  // when the parent's On... handlers pass them on. The base takes nothing.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) { return FALSE; }
  // WM_CTLCOLOR<kind> from a child control: a brush (and the DC's text colour) for it, or nullptr for the
  // control's own colours. The base asks the control itself (reflection).
  virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  // WM_DRAWITEM and WM_MEASUREITEM from an owner-drawn child; the base hands them to the control.
  virtual void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* lpDrawItemStruct);
  virtual void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct);
  // WM_SETCURSOR: TRUE when the cursor was set; the base passes it to DefWindowProc (Cursor.h).
  virtual BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  // Tool tips for this window: mouse messages over it are relayed to a tool tip of the window, which asks
  // OnToolHitTest for the tool under the mouse and shows its text (ToolTipCtrl.h).
  BOOL EnableToolTips(BOOL bEnable = TRUE);
  // The tool at a client point: fills pTI (when given) and returns the tool's id, or -1 for none. The base
  // finds a visible child window at the point (a tool identified by its window, TTF_IDISHWND, with the
  // text asked for by TTN_NEEDTEXT).
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const;

  // The caret (Caret.cpp): one per program, shown in the window that made it last, at client points.
  void CreateSolidCaret(int nWidth, int nHeight);
  void CreateGrayCaret(int nWidth, int nHeight);
  void ShowCaret();
  void HideCaret();
  static void SetCaretPos(POINT point);
  static CPoint GetCaretPos();

protected:
  // The standard message dispatch of WindowProc; TRUE when a handler took the message.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // The dispatch of the controls' messages (WM_CTLCOLOR*, WM_DRAWITEM, WM_MEASUREITEM, WM_SETCURSOR) for
  // OnWndMsg, and their default handling for DefWindowProc (WndControls.cpp).
  BOOL OnControlMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  LRESULT DefControlProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The window text as the window keeps it (what DefWindowProc answers WM_GETTEXT with).
  CString DefaultWindowText() const;
  // Makes the hosting widget; a dialog makes a QDialog.
  virtual QWidget* CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle);
  // Creates the window around a made widget: handle, WM_CREATE, WM_SIZE, visibility.
  BOOL CreateWithWidget(QWidget* widget, bool ownsWidget, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle, DWORD dwExStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                        LPVOID lpParam);

private:
  friend class platform::WndAccess;

  struct CommandEntry
  {
    UINT first;
    UINT last;
    CommandHandler handler;
  };
  // The entries one class level added (the class being constructed when they were added).
  struct HandlerLevel
  {
    const void* level;
    std::vector<std::pair<UINT, MessageHandler>> messages;
    std::vector<CommandEntry> commands;
  };
  HandlerLevel& LevelOfCaller();
  const MessageHandler* FindMessageHandler(UINT message) const;
  const CommandHandler* FindCommandHandler(UINT id) const;

  void DestroyImpl(bool widgetGone);
  // Frees the handle, the port and the widget: the window object is no longer a window.
  void DetachHandle();
  void ReportGeometry();

  QWidget* m_pWidget = nullptr;
  bool m_ownsWidget = false;
  bool m_messageOnly = false;
  bool m_destroying = false;
  bool m_widgetGone = false;    // the widget is being deleted by someone else: DetachHandle leaves it
  bool* m_pDetached = nullptr;  // set by DetachHandle during a destruction in progress
  platform::WndPort* m_pPort = nullptr;
  std::shared_ptr<platform::WndSurface> m_surface;
  UINT m_nID = 0;
  DWORD m_style = 0;
  DWORD m_exStyle = 0;
  HWND m_hWndOwner = nullptr;
  CString m_text;
  CFont* m_pFont = nullptr;
  COLORREF m_background;
  HCURSOR m_hClassCursor = nullptr;  // of the window class (m_bClassCursor), else the arrow; nullptr: none
  bool m_bClassCursor = false;
  bool m_bToolTips = false;
  int m_reportedWidth = -1;
  int m_reportedHeight = -1;
  int m_reportedX = INT32_MIN;
  int m_reportedY = INT32_MIN;
  std::vector<HandlerLevel> m_handlerLevels;  // base classes first
};

// Registers a window class for Create: its style and background brush (a brush handle, or
// (HBRUSH)(COLOR_xxx + 1), or nullptr for none). Returns the class name, valid for the whole run.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, void* hbrBackground = nullptr,
                            HICON hIcon = nullptr);

BOOL ReleaseCapture();
HWND GetFocus();
HWND SetFocus(HWND hWnd);
BOOL DestroyWindow(HWND hWnd);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL InvalidateRect(HWND hWnd, LPCRECT lpRect, BOOL bErase);
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL IsWindowVisible(HWND hWnd);
HWND GetParent(HWND hWnd);

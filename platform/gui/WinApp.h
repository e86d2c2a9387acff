#pragma once
// CWinApp: the application side of the message pump. Every key and mouse message passes its
// PreTranslateMessage before the target window handles it; the event loop calls OnIdle when it is about to
// wait, after an input or window message (IsIdleMessage) arrived since the last idle pass.
//
// The key pipeline, for each key event Qt delivers:
//   1. the application's PreTranslateMessage (an override sees every key first);
//   2. the base walks the window chain: PreTranslateMessage of the focus window, then of each parent up to
//      its top-level window (CWnd::WalkPreTranslateTree); a frame's PreTranslateMessage translates its
//      accelerators there (CFrameWnd, the active page's table first);
//   3. a key of another top-level window (a dialog) passes the main window as well only while
//      RoutesKeysToMainWnd says so; otherwise a dialog's keys stay in the dialog;
//   4. what nobody took goes to the focus window as WM_KEYDOWN/WM_CHAR/WM_KEYUP.
// Qt's own shortcuts are not used for commands; see docs/ARCHITECTURE.md for how menu mnemonics fit in (an
// accelerator's key is never a mnemonic; Alt pressed and let go alone opens the frame's menu bar).
// Modifiers are matched exactly throughout: a handler of a bare key (F8) leaves it alone with Shift, Ctrl or
// Alt held (platform::IsAnyModifierDown), for the accelerator of that combination.
//
// The application object is constructed before Qt's (a static object may be one); the last one constructed
// is the one in charge until it is destroyed (tests make their own for a while).
//
// UI thread.

#include "platform/core/WinTypes.h"
#include "platform/gui/Messages.h"

class CWnd;

// Sent to windows at idle time (wParam TRUE: disable commands without a handler); frames and control bars
// update their tool-bar buttons and menus from their command-update handlers then.
#define WM_IDLEUPDATECMDUI 0x0364

class CWinApp
{
public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // The main window (the main frame once it exists).
  CWnd* m_pMainWnd = nullptr;

  // Steps 1 to 3 above; TRUE eats the message.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Idle work; lCount counts the passes since the last message. The first pass (0) sends
  // WM_IDLEUPDATECMDUI to the main window, its descendants, every other visible frame window (and its
  // descendants) and every visible top-level dialog (itself only). TRUE asks
  // for another pass.
  virtual BOOL OnIdle(LONG lCount);
  // Whether a message starts idle processing again: not timers, not WM_USER and above, not text queries.
  virtual BOOL IsIdleMessage(MSG* pMsg);
  // Whether a key message aimed at a top-level window other than the main window also passes the main
  // window's PreTranslateMessage. FALSE here.
  virtual BOOL RoutesKeysToMainWnd(const MSG* pMsg) const { return FALSE; }

private:
  CWinApp* m_pPreviousApp;
};

// The application object in charge (nullptr when none exists).
CWinApp* AfxGetApp();
// Its main window (nullptr when none).
CWnd* AfxGetMainWnd();

#pragma once
// Message boxes: a modal question with the standard buttons, answered with IDOK, IDYES, ... Texts of the
// buttons are Chinese, as the program's users expect. Tests (and any caller that must not block) install
// a hook that answers instead of showing a box.
//
// Threads: the box runs on the UI thread; called from another thread, the caller waits for the answer.

#include <functional>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/Wnd.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONHAND 0x00000010u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0u
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFMASK 0x00000F00u
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u

int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType);
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);

namespace platform {

struct MessageBoxRequest
{
  HWND owner = nullptr;
  CString text;
  CString caption;
  UINT type = MB_OK;
};

// While set, every message box is answered by the hook (on the calling thread) and nothing is shown.
// An empty function restores real boxes.
typedef std::function<int(const MessageBoxRequest&)> MessageBoxHook;
void SetMessageBoxHook(MessageBoxHook hook);

// The caption used when a box is given none.
void SetDefaultMessageBoxCaption(const wchar_t* caption);

// Whether a message box is open (or a hook is answering one) on the UI thread. The user may read a box for as
// long as he likes: time limits that measure the silence of a peer hold while it is open, since the nested
// loop of the box keeps their timers running while nothing of the program moves on. UI thread.
bool IsMessageBoxOpen();

}  // namespace platform

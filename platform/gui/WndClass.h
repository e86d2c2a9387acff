#pragma once
// Named window classes, as a dialog template names the class of a control that a window class of the
// program takes over (CWnd::Create with the class name). Only the cursor and the background brush have
// an effect here.
//
// UI thread.

#include "platform/gui/GdiObject.h"
#include "platform/gui/Wnd.h"

struct WNDCLASS
{
  UINT style = 0;
  void* lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  void* hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  LPCTSTR lpszMenuName = nullptr;
  LPCTSTR lpszClassName = nullptr;
};

// Registers the class under its name; a name registered before keeps its first registration (TRUE all
// the same). FALSE without a name.
BOOL AfxRegisterClass(WNDCLASS* lpWndClass);
// TRUE when a class of that name was registered (AfxRegisterClass or AfxRegisterWndClass).
BOOL IsWndClassRegistered(LPCTSTR lpszClassName);

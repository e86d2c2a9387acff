#pragma once
// Inside the menu family: the class-wide state of CNewMenu that several of its sources share (one set for
// the process). UI thread.

#include <memory>

#include "platform/gui/GdiPlus.h"
#include "platform/gui/Menu.h"

class CNewBrush;

struct T_NewMenuState
{
  int selectionMode = 1;
  int gloomIcons = 1;
  int drawAllMenus = 1;
  std::unique_ptr<Gdiplus::Image> picture;  // the menu picture
  UINT pictureId = 0;                        // its PNG resource, 0 until loaded
  DWORD lastMessagePos = 0;                  // where a disabled item last refused the selection
  HMENU pendingPopup = nullptr;              // left by PreparePopupMenu for the hook
  CNewBrush* lastBrush = nullptr;            // the last menu bar brush handed out
};

T_NewMenuState& NewMenuState();

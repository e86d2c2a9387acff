#pragma once
// The main frame of a live session's view tests: loaded, made the hub's owner and sent the start message as the
// application does after the login, then shown at a size.

#include "app/MainFrame.h"
#include "hub/ViewData.h"

// False when the frame did not load.
inline bool StartLiveFrame(CMainFrame& frame, CViewData* hub, int width, int height)
{
  if (!frame.LoadFrame()) return false;
  hub->SetOwnerWindow(frame.GetSafeHwnd());
  frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
  frame.MoveWindow(0, 0, width, height);
  frame.ShowWindow(SW_SHOW);
  return true;
}

#pragma once
// The main frame of a live session as the program has it: loaded, the hub's owner window (its window hands the
// hub's posted notices back to the hub), started up and shown at 1000 x 700.
//
// Threads: the GUI thread only.

#include <string>

#include "app/MainFrame.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"

// Empty on success, else what went wrong.
inline std::string ShowLiveMainFrame(CMainFrame& frame, CViewData* hub)
{
  if (!hub) return "no hub";
  if (!frame.LoadFrame()) return "the main frame did not load";
  hub->SetOwnerWindow(frame.GetSafeHwnd());
  frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
  frame.MoveWindow(0, 0, 1000, 700);
  frame.ShowWindow(SW_SHOW);
  return {};
}

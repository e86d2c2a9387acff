#pragma once
// IIoViewPageFrame: what a view container asks of the page it lies in. The page frame implements it; the
// container finds it as the nearest window above itself that implements it.
//
// UI thread.

#include "platform/core/WinTypes.h"

class IIoViewPageFrame
{
public:
  virtual ~IIoViewPageFrame() = default;
  // The page's group id 0..16.
  virtual int GetGroupId() const = 0;
  // A pane of the page is zoomed to fill it (containers then show no tab bar).
  virtual BOOL IsViewMaximized() const = 0;
};

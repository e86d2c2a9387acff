#pragma once
// CMPIDocTemplate: the page template. Every page of the main frame's page area is made here, hidden and
// without a layout; whoever asked for it then fills it from a "ChildFrame" element (the default text of a
// new page, a page file or a workspace) and shows it. The application keeps the one template of resource 128
// from its start to its end.
//
// Runs on the UI thread.

#include "platform/core/WinTypes.h"

class CMDIFrameWnd;
class CMPIChildFrame;

class CMPIDocTemplate
{
public:
  static constexpr UINT KPageResourceId = 128;

  explicit CMPIDocTemplate(UINT nIDResource = KPageResourceId) : m_nIDResource(nIDResource) {}
  UINT GetResourceId() const { return m_nIDResource; }

  // A new hidden, empty page in the frame's page area, titled with the application's name; null when the
  // frame has no window or the page could not be made. The page deletes itself when its window goes.
  CMPIChildFrame* CreateNewFrame(CMDIFrameWnd* pFrame, UINT nIDResource) const;

private:
  UINT m_nIDResource;
};

#pragma once
// IIoViewMainFrame: what views, containers and pages ask of the main frame. The frame (app/) implements it
// and registers itself while its window exists; ioview/ reaches it only through this interface, so it
// never includes app/, and tests install a fake. An operation whose work is not built yet answers the
// frame's own "nothing": null, FALSE, no change.
//
// UI thread only.

#include "platform/core/WinTypes.h"

class CIoViewBase;
class CIoViewManager;
class CWnd;

class IIoViewMainFrame
{
public:
  virtual ~IIoViewMainFrame() = default;

  // The next view id (views take one when their window is created).
  virtual int NextViewId() = 0;
  // The active business view of the active page, or null.
  virtual CIoViewBase* GetActiveIoView() { return nullptr; }
  // Finds or creates the view of a view command in a container (null: the active page's); null when the
  // command has no view or there is nowhere to put it.
  virtual CIoViewBase* CreateIoView(int iCmdId, BOOL bActivate, CIoViewManager* pTarget) { return nullptr; }
  // The receiver of the keyboard wizard's choice (null: the frame itself) with its mode.
  virtual void SetKeyboardWizardOwner(CWnd* pOwner, int iMode) {}
  virtual CWnd* GetKeyboardWizardOwner() { return nullptr; }
  // Zooms or restores the pane of a view or main view (null: the active one).
  virtual BOOL ToggleMaximizeView(CWnd* pViewOrMainView) { return FALSE; }
  virtual BOOL IsLockMode() { return FALSE; }
  // The active business view changed (null: none); the frame hands it to its view tool bar.
  virtual void OnActiveIoViewNotice(CIoViewBase* pView, BOOL bIsWindow) {}
  // Activates a page frame (the frame's WM_MDIACTIVATE).
  virtual void ActivatePage(CWnd* pPage) {}
};

// The registered frame, or null (before the frame window exists and after it is gone).
IIoViewMainFrame* GetIoViewMainFrame();
void SetIoViewMainFrame(IIoViewMainFrame* pFrame);

#pragma once
// IToolBarFrame: what the small tool bars (view types, K-line periods and tools, drawing tools, the custom
// tool bars) ask of the main frame: the active view, a view made by command, the zoomed pane, the floating
// drawing bar and, through IKeyboardWizardHost, the keyboard wizard their input boxes feed. The frame's
// view interface (IIoViewMainFrame) is one; a bar asks the frame it was given (SetViewFrame), else the
// application's main window when that is one.
//
// UI thread only.

#include "controls/KeyboardWizardHost.h"
#include "platform/core/WinTypes.h"

class CIoViewBase;
class CIoViewManager;
class CWnd;
class IToolBarView;

class IToolBarFrame : public IKeyboardWizardHost
{
public:
  // The active business view of the active page as the tool bars see it, or null.
  virtual IToolBarView* GetActiveToolBarView() = 0;
  // Finds or creates the view of a view command in a container (null: the active page's); null when the
  // command has no view or there is nowhere to put it.
  virtual CIoViewBase* CreateIoView(int iCmdId, BOOL bActivate, CIoViewManager* pTarget) { return nullptr; }
  // Zooms or restores the pane of a view or main view (null: the active one).
  virtual BOOL ToggleMaximizeView(CWnd* pViewOrMainView) { return FALSE; }
  // The floating drawing bar is hidden when shown and shown (made when there is none) when hidden; then its
  // highest-price (bHigh not 0) or lowest-price mark tool is chosen.
  virtual void ShowSelfDrawMarkTool(int bHigh) = 0;
};

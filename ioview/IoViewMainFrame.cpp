/*
 * Keeps the one global frame pointer that the getter returns; setting it, null included, hands the
 * same pointer on as the keyboard wizard's host.
 */
#include "ioview/IoViewMainFrame.h"

#include "ioview/IoViewBase.h"
#include "ui/DlgSDBar.h"

namespace {

IIoViewMainFrame* g_pMainFrame = nullptr;

}  // namespace

IIoViewMainFrame* GetIoViewMainFrame() { return g_pMainFrame; }

void SetIoViewMainFrame(IIoViewMainFrame* pFrame)
{
  g_pMainFrame = pFrame;
  SetKeyboardWizardHost(pFrame);
}

IToolBarView* IIoViewMainFrame::GetActiveToolBarView() { return GetActiveIoView(); }

void IIoViewMainFrame::ShowSelfDrawMarkTool(int bHigh)
{
  ToggleSelfDrawBar();
  PostSelfDrawTool(bHigh);
}

#include "ioview/MPIDocTemplate.h"

#include "ioview/IoViewMainFrame.h"
#include "ioview/MPIChildFrame.h"
#include "platform/gui/MDIFrameWnd.h"

CMPIChildFrame* CMPIDocTemplate::CreateNewFrame(CMDIFrameWnd* pFrame, UINT /*nIDResource*/) const
{
  if (!pFrame || !pFrame->GetSafeHwnd()) return nullptr;
  IIoViewMainFrame* main = GetIoViewMainFrame();
  CString title = main ? main->GetAppName() : CString();
  if (title.IsEmpty()) title = L"qlnx";
  auto* page = new CMPIChildFrame;
  // Made hidden at a first size: the caller reads its layout and its placement, then shows it.
  if (!page->Create(nullptr, title, 0, CRect(0, 0, 800, 600), pFrame))
  {
    page->SetAutoDelete(FALSE);
    delete page;
    return nullptr;
  }
  return page;
}

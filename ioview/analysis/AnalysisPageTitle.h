#pragma once

// The page title the views beside a K-line chart give their page: the view's long name, then the name of the
// merchandise it shows.

#include "common/UtilTool.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "model/Merch.h"

inline void SetAnalysisPageTitle(CIoViewBase* pView, CMerch* pMerch)
{
  CString title;
  if (const T_IoViewObject* record = CIoViewManager::GetIoViewObject(pView)) title = record->m_StrLongName;
  if (pMerch)
  {
    const CString name = CUtilTool::GetMerchName(pMerch, 0);
    title = title.IsEmpty() ? name : title + L" " + name;
  }
  if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(pView)) page->SetChildFrameTitle(title, FALSE);
}

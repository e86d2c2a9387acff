#include "ioview/tradeflow/IoViewTradeFlow.h"

#include <tinyxml.h>

#include "common/UtilTool.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "model/Merch.h"

IMPLEMENT_DYNAMIC(CIoViewTradeFlow, CIoViewBase)

BOOL CIoViewTradeFlow::FromXml(TiXmlElement* pElement)
{
  int marketId = -1;
  CString code;
  CMerch* merch = nullptr;
  if (!ReadCommonXml(pElement, marketId, code, merch)) return FALSE;
  OnVDataMerchChanged(marketId, code, merch);
  OnElementRead();
  return TRUE;
}

CString CIoViewTradeFlow::ToXml() { return BeginXmlElement() + SaveColorsToXml() + SaveFontsToXml() + L">\n</IoView>\n"; }

CString CIoViewTradeFlow::GetDefaultXML() { return MakeDefaultXml(CIoViewManager::GetIoViewString(this)); }

void CIoViewTradeFlow::SetChildFrameTitle()
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this);
  if (!record) return;
  CString title = record->m_StrLongName;
  if (m_pMerchXml) title += L" " + CUtilTool::GetMerchName(m_pMerchXml, 0);
  if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this)) page->SetChildFrameTitle(title, FALSE);
}

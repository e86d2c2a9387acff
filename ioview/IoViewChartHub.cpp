// The chart view's calls into the data hub, kept apart from the formula library's headers.
#include "hub/ViewData.h"
#include "ioview/IoViewChart.h"

void CIoViewChart::BroadcastFormulaChange(int iKind, const CString& StrName)
{
  if (m_pViewData)
    m_pViewData->BroadcastFormulaChange(iKind, StrName);
  else
    OnVDataFormulaChanged(iKind, StrName);
}

void CIoViewChart::HubRemoveCompareMerch(CMerch* pMerch)
{
  if (m_pViewData) m_pViewData->RemoveCompareMerch(this, pMerch);
}

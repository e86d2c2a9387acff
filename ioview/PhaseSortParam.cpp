/*
 * Supplies the moment from which a default ranking range counts back.
 */
#include "ioview/PhaseSortParam.h"

#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "model/MarketTime.h"

CGmtTime PhaseSortNow()
{
  CViewData* hub = CIoViewBase::GetDocumentViewData();
  return MarketTimeOr(hub ? hub->GetServerTime() : CGmtTime());
}

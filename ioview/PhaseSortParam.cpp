#include "ioview/PhaseSortParam.h"

#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"

namespace {

constexpr int64_t KPhaseSortExchangeOffset = 8 * 3600;  // the exchanges' clock is UTC+8

}  // namespace

CGmtTime PhaseSortNow()
{
  if (CViewData* hub = CIoViewBase::GetDocumentViewData()) {
    const CGmtTime server = hub->GetServerTime();
    if (server.GetTime() > 0) return server;
  }
  return CGmtTime(CGmtTime::GetCurrentTime().GetTime() + KPhaseSortExchangeOffset);
}

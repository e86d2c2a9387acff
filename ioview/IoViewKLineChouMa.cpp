// The K-line view's notices to its chip views: posted to itself as message 1466 with a typed record, handed
// to NotifyChouMaViews on arrival and freed; records of messages dropped with the window are freed by the
// deleter registered with the layer.
#include "hub/ViewData.h"
#include "ioview/IoViewKLine.h"
#include "ioview/analysis/IoViewChouMa.h"
#include "platform/gui/Messages.h"

namespace {

void FreeChouMaNotice(UINT, WPARAM, LPARAM lParam) { delete reinterpret_cast<T_KLineChouMaNotify*>(lParam); }

const bool g_chouMaDeleter = (platform::SetPostedPayloadDeleter(UM_KLineChouMaNotify, FreeChouMaNotice), true);

// Whether any chip view listens: the notices cost nothing then.
bool AnyChouMaView(CViewData* hub)
{
  if (!hub) return false;
  const auto& views = hub->GetIoViews();
  for (INT_PTR i = 0; i < views.GetSize(); ++i)
    if (dynamic_cast<CIoViewChouMa*>(views[i])) return true;
  return false;
}

}  // namespace

void CIoViewKLine::PostChouMaNotify(int iKind, float fPrice, int32_t iTime)
{
  (void)g_chouMaDeleter;
  if (!GetSafeHwnd() || !AnyChouMaView(m_pViewData)) return;
  auto* notice = new T_KLineChouMaNotify;
  notice->m_pKLineView = this;
  notice->m_iKind = iKind;
  notice->m_fPrice = fPrice;
  notice->m_iTime = iTime;
  if (!PostMessage(UM_KLineChouMaNotify, 0, reinterpret_cast<LPARAM>(notice)))
  {
    delete notice;
    return;
  }
  ++m_iChouMaPosted;
}

LRESULT CIoViewKLine::OnChouMaNotify(WPARAM, LPARAM lParam)
{
  auto* notice = reinterpret_cast<T_KLineChouMaNotify*>(lParam);
  if (!notice) return 0;
  if (notice->m_pKLineView == this) NotifyChouMaViews(*notice);
  delete notice;
  return 0;
}

#include "hub/PendingPriceNotices.h"

#include <algorithm>

#include "hub/ViewDataMessages.h"

namespace {

// The words of m_aiExtra that say which values a received record brought (the rest are reserved).
constexpr int kPresenceWords = 4;

void AddPresenceWords(CRealtimePrice& into, const int32_t* from)
{
  for (int i = 0; i < kPresenceWords; ++i)
    into.m_aiExtra[i] |= from[i];
}

}  // namespace

bool CPendingPriceNotices::IsQueued(UINT msg, const CMerch* merch, HWND window) const
{
  auto it = m_mapQueued.find({msg, merch});
  return it != m_mapQueued.end() && it->second.m_hWnd == window && ::IsWindow(window);
}

void CPendingPriceNotices::NoteQueued(UINT msg, const CMerch* merch, HWND window)
{
  T_Queued& queued = m_mapQueued[{msg, merch}];
  queued.m_hWnd = window;
  queued.m_pNewerDetail.reset();
}

void CPendingPriceNotices::NoteHandled(UINT msg, const CMerch* merch) { m_mapQueued.erase({msg, merch}); }

void CPendingPriceNotices::KeepNewerDetail(const CMerch* merch, const CRealtimePrice& record)
{
  auto it = m_mapQueued.find({UM_ViewData_PriceDetailUpdate, merch});
  if (it == m_mapQueued.end())
    return;
  std::unique_ptr<CRealtimePrice>& newer = it->second.m_pNewerDetail;
  if (!newer)
  {
    newer = std::make_unique<CRealtimePrice>(record);
    return;
  }
  int32_t replaced[kPresenceWords];
  std::copy(newer->m_aiExtra, newer->m_aiExtra + kPresenceWords, replaced);
  *newer = record;
  AddPresenceWords(*newer, replaced);
}

void CPendingPriceNotices::TakeNewestDetail(const CMerch* merch, std::unique_ptr<CRealtimePrice>& posted)
{
  auto it = m_mapQueued.find({UM_ViewData_PriceDetailUpdate, merch});
  if (it == m_mapQueued.end())
    return;
  if (std::unique_ptr<CRealtimePrice> newer = std::move(it->second.m_pNewerDetail))
  {
    if (posted)
      AddPresenceWords(*newer, posted->m_aiExtra);
    posted = std::move(newer);
  }
  m_mapQueued.erase(it);
}

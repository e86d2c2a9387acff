#pragma once
// CPendingPriceNotices: the hub's price notices (real-time price, price with detail, today's bar, the status
// bar's quotes) that are queued to a window and not yet handled, at most one per message and merchandise.
// A live market can bring a merchandise's prices faster than the UI thread handles their notices; a price
// that arrives while its merchandise's notice still waits rides on that notice instead of queuing another,
// so the queue holds no more notices than there are merchandise and the views draw the newest price. The
// notices only name the merchandise (the views read its price object), except the detail notice, whose
// record is replaced by the newest one with the presence words of every record it replaces, so that a view
// refreshes each value any of them changed. Listeners (the alarms, the radar, the recorder) are called by
// the pump for every price and do not depend on these notices.
//
// A notice counts as queued while the window it was posted to is still a window: a queued message is
// delivered in order unless its window is destroyed first, so a notice lost with its window never holds
// back the merchandise's next one.
//
// Runs on the UI thread (the pump posts, the owner window's handler takes).

#include <cstddef>
#include <map>
#include <memory>
#include <utility>

#include "model/RealtimePrice.h"
#include "platform/gui/Messages.h"

class CMerch;

class CPendingPriceNotices
{
public:
  // True when a notice of msg for merch was posted to window and is still on its way there.
  bool IsQueued(UINT msg, const CMerch* merch, HWND window) const;
  // The caller has just posted msg for merch to window.
  void NoteQueued(UINT msg, const CMerch* merch, HWND window);
  // The notice of msg for merch has arrived; the next price of merch posts a notice again.
  void NoteHandled(UINT msg, const CMerch* merch);

  // A pushed record for merch whose detail notice is still queued: it becomes the newest record that notice
  // carries, with the presence words of the records it replaces.
  void KeepNewerDetail(const CMerch* merch, const CRealtimePrice& record);
  // On the detail notice's arrival with the record it was posted with: the newest record for merch, with
  // the posted record's presence words added, takes the posted one's place. The entry is forgotten.
  void TakeNewestDetail(const CMerch* merch, std::unique_ptr<CRealtimePrice>& posted);

  // The notices still queued (all messages).
  size_t QueuedCount() const { return m_mapQueued.size(); }

private:
  using Key = std::pair<UINT, const CMerch*>;
  struct T_Queued
  {
    HWND m_hWnd = nullptr;
    std::unique_ptr<CRealtimePrice> m_pNewerDetail;  // detail notices only: the newest record since posting
  };
  std::map<Key, T_Queued> m_mapQueued;
};

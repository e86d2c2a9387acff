#pragma once
// CRespQueue: the market-data manager's queue of answers and pushes, in arrival order.
//
// Threads: Push runs on any library thread; Pop, Count and Clear on the UI thread, concurrently with
// pushes. One mutex guards the deque; a push or pop holds it for a pointer move only.

#include <deque>
#include <mutex>

#include "libs/quotehub/AbsDataManager.h"

class CRespQueue
{
public:
  CRespQueue() = default;
  CRespQueue(const CRespQueue&) = delete;
  CRespQueue& operator=(const CRespQueue&) = delete;
  ~CRespQueue() { Clear(); }

  // Takes ownership of pNode (null is ignored).
  void Push(CMmiRespNode* pNode);
  // The oldest node or null; the caller owns it.
  CMmiRespNode* Pop();
  int Count() const;
  // Deletes every queued node.
  void Clear();

private:
  mutable std::mutex m_mutex;
  std::deque<CMmiRespNode*> m_aNodes;  // owned
};

#pragma once
// CReconnectBackoff: how long to wait before the next automatic connection attempt after failures in a
// row. The first attempt after a working period goes at once; each further failure doubles the wait from
// the first delay up to the cap, until Reset (a link that worked again). Used by the failover of data
// services and by the news links, so that servers that are all down are tried at a bounded pace instead
// of in a tight loop. Lives with the sockets because both link libraries use it.
//
// Threads: any; Next and Reset may race (socket threads fail, unpack threads succeed).

#include <atomic>

#include "platform/core/WinTypes.h"

class CReconnectBackoff
{
public:
  static constexpr DWORD kDefaultFirstMs = 250;
  static constexpr DWORD kDefaultCapMs = 8000;

  explicit CReconnectBackoff(DWORD firstMs = kDefaultFirstMs, DWORD capMs = kDefaultCapMs)
      : m_firstMs(firstMs), m_capMs(capMs)
  {
  }

  // The wait before the attempt that follows one more failure: 0, first, 2 x first, ... up to the cap.
  DWORD Next()
  {
    const unsigned failures = m_failures.fetch_add(1);
    if (failures == 0) return 0;
    DWORD delay = m_firstMs;
    for (unsigned i = 1; i < failures && delay < m_capMs; ++i) delay *= 2;
    return delay < m_capMs ? delay : m_capMs;
  }
  void Reset() { m_failures = 0; }
  unsigned GetFailureCount() const { return m_failures.load(); }

private:
  const DWORD m_firstMs;
  const DWORD m_capMs;
  std::atomic<unsigned> m_failures{0};
};

/*
 * Holds back the repeats of a held key: registered keys each carry the tick of their last accepted
 * press, and a new press is compared with it.
 */
#include "ioview/KeyRepeatLimiter.h"

#include "platform/core/Clock.h"

void CKeyRepeatLimiter::RegisterKeys(const long* pKeys, int iCount)
{
  if (!pKeys || iCount <= 0) return;
  for (int i = 0; i < iCount; ++i) m_mapKeys[pKeys[i]] = T_LastPress();
}

bool CKeyRepeatLimiter::IsTooSoon(long lKey)
{
  auto it = m_mapKeys.find(lKey);
  if (it == m_mapKeys.end()) return false;
  const DWORD now = timeGetTime();
  T_LastPress& last = it->second;
  if (!last.m_bPressed)
  {
    last.m_dwTick = now;
    last.m_bPressed = true;
    return false;
  }
  const DWORD limit = (lKey == -1 || lKey == -2) ? m_dwMinPseudoInterval : m_dwMinInterval;
  // A press exactly at the limit is still refused, and a refused one leaves the tick alone: after
  // 1000, 1100 is ignored and 1101 passes.
  if ((DWORD)(now - last.m_dwTick) <= limit) return true;
  last.m_dwTick = now;
  return false;
}

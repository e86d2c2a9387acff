#pragma once
// CKeyRepeatLimiter: lets a held key through at most once per limit, measured from the last press let
// through: 200 ms for the pseudo-keys -1 and -2, 100 ms for every other key. Only registered keys are
// limited. Times come from the platform's millisecond tick (timeGetTime, injectable in tests) and are
// compared by unsigned difference, so the 49.7-day wrap of the tick changes nothing.
//
// One per view; UI thread.

#include <map>

#include "platform/core/WinTypes.h"

class CKeyRepeatLimiter
{
public:
  static constexpr DWORD KNeverPressed = 0xFFFFFFFF;

  // Marks each key as never pressed; nothing for a null array or a count of 0.
  void RegisterKeys(const long* pKeys, int iCount);
  // True when this press must be ignored.
  bool IsTooSoon(long lKey);

  DWORD m_dwMinInterval = 100;        // ordinary keys, ms
  DWORD m_dwMinPseudoInterval = 200;  // the pseudo-keys -1 and -2, ms

private:
  // Key -> tick of the last press let through; a key whose press fell exactly on the "never" tick keeps
  // its own flag, so no tick value is lost.
  struct T_LastPress
  {
    DWORD m_dwTick = KNeverPressed;
    bool m_bPressed = false;
  };
  std::map<long, T_LastPress> m_mapKeys;
};

#pragma once
// Test helper: the process's wall clock stands at a given UTC instant for the life of the object (the tick
// clock is left alone); the real wall clock comes back afterwards.

#include <cstdint>

#include "platform/core/Clock.h"

class CWallClockScope
{
public:
  explicit CWallClockScope(int64_t utcSeconds)
  {
    platform::SetWallClockSource([ms = utcSeconds * 1000] { return ms; });
  }
  ~CWallClockScope() { platform::SetWallClockSource({}); }
  CWallClockScope(const CWallClockScope&) = delete;
  CWallClockScope& operator=(const CWallClockScope&) = delete;
};

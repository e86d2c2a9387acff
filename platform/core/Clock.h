#pragma once
// Process clocks in place of the Windows ones.
//
// Ticks: timeGetTime and GetTickCount return milliseconds of a monotonic clock as a DWORD, so they wrap
// after 2^32 ms (about 49.7 days) exactly as on Windows; compare ticks by unsigned difference
// ((DWORD)(now - then) >= timeout), never by "now >= then + timeout". GetTickCount64 does not wrap.
//
// Wall clock: GetSystemTime (UTC) and GetLocalTime (the TZ zone) and CTime::GetCurrentTime read the
// real time of day.
//
// Tests inject both: SetTickSource and SetWallClockSource replace the sources for the whole process,
// SetSleepHook replaces Sleep. All functions here are thread-safe; a replaced source may be called from
// any thread, so it must be thread-safe itself (ManualClock is).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/WinTypes.h"

namespace platform {

// Milliseconds of a monotonic clock (64 bits, never wraps). An empty function restores the real clock.
void SetTickSource(std::function<uint64_t()> source);
// Milliseconds since 1970-01-01 00:00:00 UTC. An empty function restores the real clock.
void SetWallClockSource(std::function<int64_t()> source);
// Called by Sleep instead of sleeping. An empty function restores real sleeping.
void SetSleepHook(std::function<void(DWORD)> hook);

uint64_t TickMilliseconds();
int64_t WallClockMilliseconds();

// Fills a SYSTEMTIME from milliseconds since 1970 UTC, broken down in UTC or in the local zone.
void MillisecondsToSystemTime(int64_t msSinceEpoch, bool local, SYSTEMTIME* out);

// A hand-driven clock for tests: install it, then Advance or Set it. Thread-safe.
//
// It guards its own installation: a clock that goes out of scope while it is the process tick source (a
// test that returned early on a failed assertion) puts the real clock back, so no later reader calls a
// clock that is gone. Declare it before the objects that read it, so that it outlives them.
class ManualClock
{
public:
  explicit ManualClock(uint64_t startMs = 0) : m_ms(std::make_shared<std::atomic<uint64_t>>(startMs)) {}
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  uint64_t Now() const { return m_ms->load(); }
  void Set(uint64_t ms) { m_ms->store(ms); }
  void Advance(uint64_t ms) { m_ms->fetch_add(ms); }
  // Makes this clock the process tick source (until RestoreRealTicks, another installation or its end).
  void InstallAsTickSource();
  static void RestoreRealTicks();

private:
  // Shared with the installed source, so that a reader that took the source just before the clock went
  // still reads a value that exists.
  std::shared_ptr<std::atomic<uint64_t>> m_ms;
};

}  // namespace platform

DWORD timeGetTime();
DWORD GetTickCount();
ULONGLONG GetTickCount64();
void Sleep(DWORD milliseconds);
void GetSystemTime(SYSTEMTIME* st);
void GetLocalTime(SYSTEMTIME* st);

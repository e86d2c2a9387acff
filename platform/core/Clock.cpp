#include "platform/core/Clock.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// The replaced sources. The flags keep the common case (real clocks) free of locking.
struct Overrides
{
  std::mutex mutex;
  std::shared_ptr<std::function<uint64_t()>> tick;
  std::shared_ptr<std::function<int64_t()>> wall;
  std::shared_ptr<std::function<void(DWORD)>> sleep;
  std::atomic<bool> hasTick{false};
  std::atomic<bool> hasWall{false};
  std::atomic<bool> hasSleep{false};
};

Overrides& State()
{
  // Never destroyed: threads may read the clock while the process exits.
  static Overrides* state = new Overrides;
  return *state;
}

template <class F>
void Replace(std::shared_ptr<F>& slot, std::atomic<bool>& flag, F fn)
{
  Overrides& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (fn) {
    slot = std::make_shared<F>(std::move(fn));
    flag.store(true);
  } else {
    slot.reset();
    flag.store(false);
  }
}

template <class F>
std::shared_ptr<F> Current(const std::shared_ptr<F>& slot)
{
  std::lock_guard<std::mutex> lock(State().mutex);
  return slot;
}

// The manual clock that is the tick source now, if any (ManualClock's guard).
std::atomic<ManualClock*> g_installedClock{nullptr};

}  // namespace

void SetTickSource(std::function<uint64_t()> source)
{
  g_installedClock.store(nullptr);  // a manual clock that installs itself sets it again afterwards
  Replace(State().tick, State().hasTick, std::move(source));
}

void SetWallClockSource(std::function<int64_t()> source)
{
  Replace(State().wall, State().hasWall, std::move(source));
}

void SetSleepHook(std::function<void(DWORD)> hook)
{
  Replace(State().sleep, State().hasSleep, std::move(hook));
}

ManualClock::~ManualClock()
{
  ManualClock* self = this;
  if (g_installedClock.compare_exchange_strong(self, nullptr)) SetTickSource(nullptr);
}

void ManualClock::InstallAsTickSource()
{
  SetTickSource([ms = m_ms] { return ms->load(); });
  g_installedClock.store(this);
}

void ManualClock::RestoreRealTicks()
{
  g_installedClock.store(nullptr);
  SetTickSource(nullptr);
}

uint64_t TickMilliseconds()
{
  Overrides& s = State();
  if (s.hasTick.load(std::memory_order_acquire)) {
    if (auto fn = Current(s.tick)) return (*fn)();
  }
  // CLOCK_MONOTONIC counts from boot, like the Windows tick count.
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u;
}

int64_t WallClockMilliseconds()
{
  Overrides& s = State();
  if (s.hasWall.load(std::memory_order_acquire)) {
    if (auto fn = Current(s.wall)) return (*fn)();
  }
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void MillisecondsToSystemTime(int64_t msSinceEpoch, bool local, SYSTEMTIME* out)
{
  if (!out) return;
  int64_t ms = msSinceEpoch % 1000;
  int64_t sec = msSinceEpoch / 1000;
  if (ms < 0) {
    ms += 1000;
    --sec;
  }
  time_t t = (time_t)sec;
  tm parts{};
  if (!(local ? localtime_r(&t, &parts) : gmtime_r(&t, &parts))) {
    *out = SYSTEMTIME();
    return;
  }
  out->wYear = (WORD)(parts.tm_year + 1900);
  out->wMonth = (WORD)(parts.tm_mon + 1);
  out->wDayOfWeek = (WORD)parts.tm_wday;
  out->wDay = (WORD)parts.tm_mday;
  out->wHour = (WORD)parts.tm_hour;
  out->wMinute = (WORD)parts.tm_min;
  out->wSecond = (WORD)parts.tm_sec;
  out->wMilliseconds = (WORD)ms;
}

}  // namespace platform

DWORD timeGetTime() { return (DWORD)platform::TickMilliseconds(); }

DWORD GetTickCount() { return (DWORD)platform::TickMilliseconds(); }

ULONGLONG GetTickCount64() { return platform::TickMilliseconds(); }

void Sleep(DWORD milliseconds)
{
  auto& s = platform::State();
  if (s.hasSleep.load(std::memory_order_acquire)) {
    if (auto fn = platform::Current(s.sleep)) {
      (*fn)(milliseconds);
      return;
    }
  }
  if (milliseconds == 0) std::this_thread::yield();
  else std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void GetSystemTime(SYSTEMTIME* st) { platform::MillisecondsToSystemTime(platform::WallClockMilliseconds(), false, st); }

void GetLocalTime(SYSTEMTIME* st) { platform::MillisecondsToSystemTime(platform::WallClockMilliseconds(), true, st); }

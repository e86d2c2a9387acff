/*
 * Reads the process's CPU times through getrusage, or through a replacement function when one is
 * set. A mutex guards that shared function.
 */
#include "platform/core/ProcessTimes.h"

#include <sys/resource.h>

#include <mutex>

namespace {

std::mutex& TimesLock()
{
  static std::mutex lock;
  return lock;
}

platform::ProcessTimesSource& Source()
{
  static platform::ProcessTimesSource source;
  return source;
}

// 1 s and 500000 us give 10000000 + 5000000 = 15000000 units.
int64_t ToHundredNs(const timeval& tv) { return (int64_t)tv.tv_sec * 10000000 + (int64_t)tv.tv_usec * 10; }

}  // namespace

namespace platform {

void SetProcessTimesSource(ProcessTimesSource source)
{
  std::lock_guard<std::mutex> lock(TimesLock());
  Source() = std::move(source);
}

bool GetCurrentProcessTimes(int64_t& kernel, int64_t& user)
{
  // Copied under the lock but called outside it, so a source may itself call SetProcessTimesSource
  // without deadlock.
  ProcessTimesSource source;
  {
    std::lock_guard<std::mutex> lock(TimesLock());
    source = Source();
  }
  if (source) return source(kernel, user);
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return false;
  kernel = ToHundredNs(usage.ru_stime);
  user = ToHundredNs(usage.ru_utime);
  return true;
}

}  // namespace platform

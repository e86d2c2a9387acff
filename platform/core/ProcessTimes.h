#pragma once
// GetProcessTimes in place of the Windows one: the kernel and user CPU time the current process has used,
// in 100-nanosecond units. Tests replace the source. Thread-safe.

#include <cstdint>
#include <functional>

#include "platform/core/WinTypes.h"

namespace platform {

// kernel and user time of the process so far (100 ns units); false when they cannot be read.
typedef std::function<bool(int64_t& kernel, int64_t& user)> ProcessTimesSource;
// An empty function restores the real source.
void SetProcessTimesSource(ProcessTimesSource source);
bool GetCurrentProcessTimes(int64_t& kernel, int64_t& user);

}  // namespace platform

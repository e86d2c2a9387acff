/*
 * Counts the CPUs in the affinity mask, falling back to the hardware's count.
 */
#include "platform/core/Processors.h"

#include <sched.h>

#include <thread>

namespace platform {

int GetUsableProcessorCount()
{
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  // hardware_concurrency may return 0 when the count is unknown.
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? (int)cores : 1;
}

}  // namespace platform

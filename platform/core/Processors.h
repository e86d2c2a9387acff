#pragma once
// The processors of the machine, in place of what GetSystemInfo tells of them, for code that sizes a pool
// of workers. Thread-safe.

namespace platform {

// The processors this process may run on (its affinity set, which a launcher such as taskset may have cut
// down), at least 1.
int GetUsableProcessorCount();

}  // namespace platform

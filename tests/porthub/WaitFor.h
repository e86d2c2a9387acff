#pragma once
// WaitFor: polls a condition that another thread (a socket, an unpack or the timer thread) makes true,
// every millisecond, up to a generous limit that only a broken build reaches (a loaded machine does not). Tests wait for events with
// it, never for a time to pass.

#include <chrono>
#include <functional>
#include <thread>

inline bool WaitFor(const std::function<bool()>& condition, int limitMs = 30000)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

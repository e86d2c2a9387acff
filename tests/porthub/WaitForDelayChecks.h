#pragma once
// Waits until the socket library's delayed attempts have looked at the tick clock twice more: the second
// look began after the call, so an attempt that waits for a hand-driven clock has seen where the test moved
// it. Tests call it after moving the clock and before checking that nothing started too early.

#include "libs/porthub/SocketClient.h"
#include "tests/porthub/WaitFor.h"

inline bool WaitForDelayChecks()
{
  const unsigned long long start = CSocketClient::GetDelayCheckCount();
  return WaitFor([start] { return CSocketClient::GetDelayCheckCount() >= start + 2; });
}

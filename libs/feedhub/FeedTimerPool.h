#pragma once
// The timer pool of the news link library: its manager's heartbeat timer counts here, not against the
// program's own limit of live timers.

#include "common/XTimer.h"

CXTimerPool& FeedTimerPool();

#pragma once
// The timer pool of the quote link library: its manager's heartbeat timer and every connection's silence
// watch count here, not against the program's own limit of live timers.

#include "common/XTimer.h"

CXTimerPool& LinkTimerPool();

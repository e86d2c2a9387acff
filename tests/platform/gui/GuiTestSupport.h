#pragma once
// Helpers of the GUI tests: running the event loop until something has happened.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <functional>

namespace guitest {

// Handles events until the condition holds; false when it still does not after limitMs (a safety net
// against hanging, not a timing assumption).
inline bool ProcessUntil(const std::function<bool()>& condition, int limitMs = 10000)
{
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

// Handles everything already queued (posted messages, deferred deletions).
inline void Drain()
{
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

}  // namespace guitest

#pragma once
// The GUI side of the application tests: the one application object of the executable
// (tests/common/GuiTestApp.h), and waiting for a condition while the event loop runs.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

#include "tests/common/GuiTestApp.h"

// Runs the event loop until the condition holds (true) or limitMs have passed (false).
inline bool ProcessUntil(const std::function<bool()>& condition, int limitMs)
{
  QElapsedTimer timer;
  timer.start();
  while (!condition())
  {
    if (timer.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

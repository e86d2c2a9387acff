#pragma once
// The GUI side of the application tests: the one application object of the executable, and waiting for a
// condition while the event loop runs.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

#include <memory>

#include "platform/gui/GuiApplication.h"

// Made by whichever test needs it first; lives to the end of the process.
// The application object the tests made; the test environment ends it after the last test.
inline std::unique_ptr<platform::GuiApplication>& TestGuiApplication()
{
  static std::unique_ptr<platform::GuiApplication> app;
  return app;
}

inline void EnsureGuiApplication()
{
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  TestGuiApplication() = std::make_unique<platform::GuiApplication>(argc, argv);
}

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

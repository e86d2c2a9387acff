#pragma once
// The one application object of the dialogs' GUI tests, made by whichever test needs it first and kept
// to the end of the process (other tests of this executable may have made it already).

#include <QCoreApplication>

#include <memory>

#include "platform/gui/GuiApplication.h"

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
  static char name[] = "ui_tests";
  static char* argv[] = {name, nullptr};
  TestGuiApplication() = std::make_unique<platform::GuiApplication>(argc, argv);
}

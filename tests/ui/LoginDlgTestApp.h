#pragma once
// The one application object of the dialogs' GUI tests, made by whichever test needs it first and kept
// to the end of the process (other tests of this executable may have made it already).

#include <QCoreApplication>

#include "platform/gui/GuiApplication.h"

inline void EnsureGuiApplication()
{
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "ui_tests";
  static char* argv[] = {name, nullptr};
  new platform::GuiApplication(argc, argv);
}

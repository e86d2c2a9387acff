#pragma once
// Test helper: the one application object of the test process (offscreen), made on first use.

#include <QApplication>

inline void QtApp()
{
  static int argc = 1;
  static char name[] = "common_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  (void)app;
}

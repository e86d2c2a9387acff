#pragma once
// The application object of the calculator's benchmarks (offscreen), made on first use.

#include <QApplication>

inline void EnsureProfitLossBenchApp()
{
  static int argc = 1;
  static char name[] = "profitloss_bench";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
  }
}

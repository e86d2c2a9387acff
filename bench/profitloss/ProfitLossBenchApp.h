#pragma once
// What the calculator's benchmarks share: the application object (offscreen), made on first use, and the three
// grids' windows on an owner, placed as the window places them.

#include <QApplication>

#include "controls/grid/GridCtrl.h"
#include "platform/gui/Wnd.h"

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

inline void CreateProfitLossBenchGrids(CWnd& owner, CGridCtrl& trades, CGridCtrl& holdings, CGridCtrl& losses)
{
  trades.Create(CRect(0, 0, 800, 200), &owner, 1654, WS_CHILD);
  holdings.Create(CRect(0, 200, 800, 400), &owner, 1656, WS_CHILD);
  losses.Create(CRect(0, 400, 800, 500), &owner, 1657, WS_CHILD);
}

#pragma once
// The two K-line tool bars of re-bar bands 3 and 4.
//
// CTBKLineCycleTBar ("tb3", 4693): ten period buttons (1, 5, 10, 15, 30, 60 minutes, user minutes, day,
// week, month), a separator and three continuous-contract buttons; 387 pixels wide (g_TBarStautsKLineCycle).
// A period click posts the period command to the active K-line chart; the idle refresh enables the buttons
// only for a K-line chart with a merchandise and checks its period.
//
// CTBKLineToolsTBar ("tb4", 4665): grid lines, cross-hair, zoom in and out, move left and right, the
// drawing tool bar, and the floating drawing bar's highest- and lowest-price marks (277, 278: enabled for a
// K-line view); 265 pixels wide (g_TBarStautsKLineTool). The idle refresh enables what the active view
// supports and checks the grid-line and drawing buttons from their state.
//
// The active view comes from the frame's IToolBarFrame (SetViewFrame for tests), which also shows the floating
// drawing bar of 277 and 278; the view's type and commands through IToolBarView, its chart operations through
// IChartBarView. Made with new; each deletes itself with its window.
//
// UI thread only.

#include <functional>

#include "controls/toolbar/TBWnd2.h"

class CTBKLineBarBase : public CTBWnd2
{
public:
  using CTBWnd2::CTBWnd2;
  ~CTBKLineBarBase() override;
};

class CTBKLineCycleTBar : public CTBKLineBarBase
{
public:
  using CTBKLineBarBase::CTBKLineBarBase;
  void InitButtons() override;
  LRESULT OnButtonClick(NMHDR* pHeader) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  bool OnLanguageChanged() override;
};

class CTBKLineToolsTBar : public CTBKLineBarBase
{
public:
  using CTBKLineBarBase::CTBKLineBarBase;
  // Whether the frame's drawing tool bar is shown (empty: not shown), and where command 33495 goes
  // (empty: posted to the main window).
  std::function<BOOL()> IsDrawingBarShown;
  std::function<void(UINT command)> PostFrameCommand;

  void InitButtons() override;
  LRESULT OnButtonClick(NMHDR* pHeader) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  bool OnLanguageChanged() override;
};

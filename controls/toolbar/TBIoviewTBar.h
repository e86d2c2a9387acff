#pragma once
// CTBIoviewTBar: the business-view tool bar of re-bar band 2: nine check buttons, one per business view
// type (single quote, broker in/out, basic data, report, K-line, tick chart, time-sale, volume-price,
// news). A click asks the main frame to create or activate a view of that type in the active page; the
// idle refresh checks the button of the active view's type. Its width (4 + 9 x 29 = 265) goes to
// g_TBarStautsIoView, which the frame uses to lay bands 2 to 4 side by side; while a K-line bar is shown
// its background stops at that width.
//
// The frame is reached through IToolBarFrame (the application's main window, or the one given with
// SetViewFrame for tests). Made with new; deletes itself when its window is destroyed.
//
// UI thread only.

#include "controls/toolbar/TBWnd2.h"

class CTBIoviewTBar : public CTBWnd2
{
public:
  static constexpr int kFirstButton = 257;
  static constexpr int kLastButton = 265;

  CTBIoviewTBar(CWnd* pNotifyWnd, int nBarId);
  ~CTBIoviewTBar() override;

  void InitButtons() override;
  LRESULT OnButtonClick(NMHDR* pHeader) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  bool OnLanguageChanged() override;

  // The view command of a button (0 for any other id).
  static int ButtonToViewCommand(int nButtonId);
  // Where the background ends: the full width, or the bar's own width while a K-line bar is shown.
  int GetPaintedWidth() const;

protected:
  BOOL OnEraseBkgnd(CDC* pDC) override;

};

#pragma once
// CDragHeadToolBar: the empty bar of re-bar band 1, between the main tool bar and the view tool bars. It
// has no buttons, paints nothing and answers no click; the frame shows and hides its band with the view
// bars. Made with new; deletes itself with its window.
//
// CNewToolBar: the frame's themed tool bar, held by the frame but never given a window or buttons; what
// it keeps is the greying of button pictures towards a pale colour (MakeGreyedColor).
//
// UI thread only.

#include "controls/toolbar/TBWnd2.h"
#include "platform/gui/ControlBar.h"

class CBitmap;

class CDragHeadToolBar : public CTBWnd2
{
public:
  using CTBWnd2::CTBWnd2;
  LRESULT OnButtonClick(NMHDR*) override { return 0; }
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
  bool OnLanguageChanged() override { return true; }

protected:
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
};

class CNewToolBar : public CControlBar
{
public:
  // Every pixel of the bitmap becomes (a * grey + (255 - a) * colour) >> 8 per channel, grey being the
  // mean of its three channels; returns the new colour of pixel (0, 0) (the mask colour of the greyed
  // list), CLR_INVALID for a bitmap without pixels.
  static COLORREF MakeGreyedColor(CBitmap& bitmap, int weight, COLORREF colour);
};

#pragma once
// The button tables of the view tool bars (business view, K-line period, K-line tools): one row per
// button with its id, caption and tip (language keys with their defaults) and its PNG pictures, and the
// helpers that build the buttons, measure the bar and look the tips up again after a language switch.
//
// UI thread only.

#include <vector>

#include "controls/toolbar/TBWnd2.h"

struct T_ViewBarButton
{
  int id;                      // 0: a separator
  const wchar_t* captionKey;   // null: the caption is fixed
  const wchar_t* caption;
  const wchar_t* tipKey;
  const wchar_t* tip;
  int image = 0;          // PNG resource: the normal, pressed and hot picture
  int disabledImage = 0;  // PNG resource of the disabled picture; 0: the image serves all states
};

// Check buttons (separators of kind 3) for the rows, with their pictures, appended to buttons; returns the
// bar's width: 4, then 24 (1 for a separator) and 5 per button.
int BuildViewBarButtons(CTBWnd2* bar, CWnd* notifyWnd, const std::vector<T_ViewBarButton>& rows,
                        CTBButtonArray& buttons);
// The tips of the rows' buttons from the language table again.
void RetranslateViewBarTips(CTBWnd2* bar, const std::vector<T_ViewBarButton>& rows);

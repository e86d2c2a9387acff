#pragma once
// CMyDockBar: the main frame's dock site on one side. Every docked bar lies in a row of its own (a column
// on the left and right sides), at the start of the row, as long as its own layout asks for but never
// longer than the frame; the site is as thick as its rows together and, unless stretched, as long as its
// longest row.
//
// Runs on the UI thread.

#include "platform/gui/ControlBar.h"

class CMyDockBar : public CDockBar
{
  DECLARE_DYNAMIC(CMyDockBar)

public:
  CMyDockBar() = default;

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void LayoutBars() override;

  // The rectangle of each visible bar, in the site's client coordinates and in the order docked, for a
  // site of the given length (the frame's width on the top and bottom sides).
  std::vector<CRect> CalcRows(int nLength) const;

private:
  // The length a row may take: the frame's client width (height on the sides), or 32767 without a frame.
  int AvailableLength() const;
};

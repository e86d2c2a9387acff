#pragma once
// The grid set-up the information views share: colours from the face scheme, the changed-cell timer on, the
// four default cells in one text format and the view's font 0, row numbering and grid lines off. UI thread.

#include "platform/core/WinTypes.h"

class CGridCtrl;
class CIoViewBase;
class CXScrollBar;

// Creates the grid (empty rectangle, child of the view, visible, tab stop) unless it exists, and sets it up.
void CreateInfoGrid(CGridCtrl& grid, CIoViewBase& view, UINT uId, UINT uFormat, BOOL bSelection);
// The view's font 0 on the four default cells.
void SetInfoGridFont(CGridCtrl& grid, const CIoViewBase& view);
// The vertical and horizontal bars (ids 10203, 10204, range 0..10), owned by the grid and attached to it as its
// scroll bars, in the view's background colour.
void CreateInfoGridBars(CGridCtrl& grid, CIoViewBase& view, CXScrollBar& vert, CXScrollBar& horz);
// The face's background on the grid's empty area below and right of the cells and on the two bars.
void SetInfoGridColours(CGridCtrl& grid, const CIoViewBase& view, CXScrollBar& vert, CXScrollBar& horz);

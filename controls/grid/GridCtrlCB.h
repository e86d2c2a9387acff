#pragma once
// CGridCtrlCB: what a grid tells the object that owns it (a view, a board, a dialog). The owner derives
// from it and hands itself to the grid with CGridCtrl::SetCallBack; the grid keeps the pointer without
// owning it and calls nothing while it is null.
//
// - OnFixedRowClick / OnFixedColumnClick: the left button went down on a header cell (a fixed row; a fixed
//   column of a non-fixed row). Called instead of the grid's own header handling (its sorting, selecting);
//   the cell is the grid's own record of the pressed cell.
// - OnHScrolled / OnVScrolled: at the end of every scroll message, whatever its code, after the grid moved.
// - OnGridMove: before the default handling of WM_MOVE, with the new client position.
// - OnEndEdit: an in-place edit ended; 0 keeps the old text. Copies of both texts.
// - OnEditTextChanged: the in-place edit's text after each typed character; the result is not used.
// - OnAutoSized: the very last step of fitting all rows and columns.
//
// Calls come on the UI thread inside the grid's message handling; the owner may call back into the grid.

#include "controls/grid/GridTypes.h"

class CGridCtrlCB
{
public:
  virtual ~CGridCtrlCB() = default;

  virtual void OnFixedRowClick(CCellID& cell) = 0;
  virtual void OnFixedColumnClick(CCellID& cell) = 0;
  virtual void OnHScrolled() = 0;
  virtual void OnVScrolled() = 0;
  virtual void OnGridMove(int x, int y) = 0;
  virtual int OnEndEdit(int row, int col, CString oldText, CString newText) = 0;
  virtual int OnEditTextChanged(int row, int col, CString* text) { return 0; }
  virtual void OnAutoSized() {}
};

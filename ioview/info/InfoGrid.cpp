/*
 * Sets up a view's grid and its two scroll bars, with fonts and colours taken from the view.
 * CreateInfoGrid comes first; the font and colour functions can be called again later to apply
 * changed settings.
 */
#include "ioview/info/InfoGrid.h"

#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrl.h"
#include "platform/gui/ImageList.h"
#include "ioview/IoViewBase.h"

void CreateInfoGrid(CGridCtrl& grid, CIoViewBase& view, UINT uId, UINT uFormat, BOOL bSelection)
{
  // An existing grid is left wholly alone, so a second call with another format or selection flag
  // changes nothing.
  if (grid.GetSafeHwnd()) return;
  grid.Create(CRect(0, 0, 0, 0), &view, uId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  grid.SetTextColor(CLR_DEFAULT);
  grid.SetFixedTextColor(CLR_DEFAULT);
  grid.SetTextBkColor(CLR_DEFAULT);
  grid.SetGridBkColor(CLR_DEFAULT);
  grid.SetFixedBkColor(CLR_DEFAULT);
  grid.SetChangedCellTimer(1);
  // Fixed row and fixed column combine to four separate default cells, and each needs the format.
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) grid.GetDefaultCell(fixedRow, fixedCol)->SetFormat(uFormat);
  SetInfoGridFont(grid, view);
  grid.SetRowNumbering(FALSE);
  grid.EnableSelection(bSelection);
  grid.EnableGridLines(0);
}

void SetInfoGridFont(CGridCtrl& grid, const CIoViewBase& view)
{
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) grid.GetDefaultCell(fixedRow, fixedCol)->SetFont(view.GetIoViewFont(0));
}

void CreateInfoGridBars(CGridCtrl& grid, CIoViewBase& view, CXScrollBar& vert, CXScrollBar& horz)
{
  vert.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY | XSB_VERT, &view, CRect(0, 0, 0, 0), 10203);
  horz.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &view, CRect(0, 0, 0, 0), 10204);
  for (CXScrollBar* bar : {&vert, &horz}) {
    bar->SetScrollRange(0, 10, TRUE);
    // The view is the bars' parent, but the grid becomes their owner.
    bar->SetOwner(&grid);
    bar->SetBkColor(view.GetIoViewColor(ESCBackground));
  }
  // The horizontal bar goes first here, the reverse of this function's own parameters.
  grid.SetScrollBarCtrls(&horz, &vert);
}

void SetInfoGridColours(CGridCtrl& grid, const CIoViewBase& view, CXScrollBar& vert, CXScrollBar& horz)
{
  const COLORREF bk = view.GetIoViewColor(ESCBackground);
  // Grid and bars are tested one by one, so the call works before any of them exists; a colour
  // skipped then is not remembered.
  if (grid.GetSafeHwnd()) grid.SetGridBkColor(bk);
  for (CXScrollBar* bar : {&vert, &horz})
    if (bar->GetSafeHwnd()) bar->SetBkColor(bk);
}

#pragma once
// The grid of the two server dialogs (手动优选主站, 登录服务器配置): one fixed header row, cells not editable, each
// centred on one line without prefix processing in the grid's font under the face "Arial", no margin. List mode:
// the grid tells its owner of clicks and double clicks on a row only in it.
//
// Runs on the UI thread.

#include <cwchar>

#include "controls/grid/GridCtrl.h"

inline void SetUpServerGrid(CGridCtrl& grid, const CString* titles, int columns)
{
  grid.SetEditable(FALSE);
  grid.SetListMode(TRUE);
  LOGFONT lf{};
  if (CFont* font = grid.GetFont())
    font->GetLogFont(&lf);
  std::wcsncpy(lf.lfFaceName, L"Arial", LF_FACESIZE - 1);
  lf.lfEscapement = 0;
  lf.lfOrientation = 0;
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE})
      if (CGridCellBase* cell = grid.GetDefaultCell(fixedRow, fixedCol)) {
        cell->SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        cell->SetFont(&lf);
        cell->SetMargin(0);
      }
  // Cells take the default cells' settings when they are made.
  grid.SetColumnCount(columns);
  grid.SetRowCount(1);
  grid.SetFixedRowCount(1);
  for (int column = 0; column < columns; ++column)
    grid.SetItemText(0, column, titles[column]);
}

/*
 * Gives the calculator's grids a common look and does the row bookkeeping around a refill.
 * InitGrid leaves one fixed row and one column; InitHeader then sets the real column count and
 * captions. A refill goes from PrepareRows through SetCell to FinishRows. Row 0 is the header, so
 * records count from row 1 and n records need n + 1 rows.
 */
#include "features/profitloss/ProfitLossGridLayout.h"

#include <algorithm>

#include "controls/grid/GridCellBase.h"
#include "controls/grid/GridCtrl.h"
#include "features/profitloss/ProfitLossMarket.h"
#include "features/profitloss/TableBase.h"
#include "model/Merch.h"
#include "platform/gui/SystemInfo.h"

namespace profitloss_grid {

void InitGrid(CGridCtrl& grid, E_GridKind kind)
{
  grid.SetTextColor(0x000000);
  grid.SetFixedTextColor(0x000000);
  grid.SetTextBkColor(0xFFFFFF);
  grid.SetGridBkColor(0xFFFFFF);
  grid.SetFixedBkColor(0xFFFFFF);
  grid.SetChangedCellTimer(kind == EGKTransaction ? 0 : 1);
  CGridCellBase* defaults[4] = {grid.GetDefaultCell(FALSE, FALSE), grid.GetDefaultCell(TRUE, FALSE),
                                grid.GetDefaultCell(FALSE, TRUE), grid.GetDefaultCell(TRUE, TRUE)};
  for (CGridCellBase* cell : defaults)
    if (cell) cell->SetFormat(kFormatRight);
  grid.SetRowNumbering(FALSE);
  grid.EnableSelection(kind == EGKTransaction);
  grid.SetGridLines(GVL_NONE);
  grid.SetGridLines(GVL_BOTH);
  grid.SetOptionE(1);
  grid.SetOptionF(1);
  grid.SetSingleRowSelection(TRUE);
  grid.SetFixedColumnCount(1);
  grid.SetFixedRowCount(1);
  grid.SetColumnCount(1);
  LOGFONT font;
  CFont* own = grid.GetFont();
  // The LOGFONT is uninitialised until GetLogFont succeeds; this flag keeps it from being applied
  // otherwise.
  const bool hasFont = own && own->GetLogFont(&font);
  for (CGridCellBase* cell : defaults) {
    if (!cell) continue;
    if (hasFont) cell->SetFont(&font);
    cell->SetMargin(2);
  }
  grid.SetDefCellHeight(20);
  grid.AutoSizeRows();
  if (kind == EGKTransaction) grid.SetOptionI(1);
}

BOOL InitHeader(CGridCtrl& grid, const CTableBase* table, int columns)
{
  if (!table) return FALSE;
  grid.SetFixedRowCount(1);
  grid.SetColumnCount(columns);
  for (int i = 0; i < columns; ++i) {
    const T_TableHeadInfo column = table->GetColumn(i);
    grid.SetItemBkColour(0, i, GetSysColor(COLOR_BTNFACE));
    grid.SetItemText(0, i, column.m_StrCaption);
    grid.SetItemFormat(0, i, 37);  // DT_CENTER | DT_VCENTER | DT_SINGLELINE
    grid.SetColumnWidth(i, column.m_iWidth);
  }
  return TRUE;
}

BOOL PrepareRows(CGridCtrl& grid, int records, bool shrink, int& first, int& last)
{
  if (records <= 0) {
    if (shrink && grid.GetRowCount() > 1) {
      grid.DeleteNonFixedRows();
      // The caller gets FALSE and has nothing to fill, so the redraw is done here.
      FinishRows(grid);
    }
    return FALSE;
  }
  if (first < 0) first = 1;
  if (last < 0) last = records;
  // Surplus rows are not trimmed one by one: with 10 rows and 4 records the data rows all go, and
  // the loop below inserts 4 blank ones.
  if (shrink && grid.GetRowCount() > records + 1) grid.DeleteNonFixedRows();
  while (grid.GetRowCount() < records + 1) grid.InsertRow(L"", -1);
  // A range that ends before it starts runs to the last record: first 5, last 3 with 8 records
  // refills 5 to 8.
  if (last < first) last = records;
  return TRUE;
}

void FinishRows(CGridCtrl& grid)
{
  grid.Refresh();
  grid.Invalidate();
}

bool SetCell(CGridCtrl& grid, int row, int col, UINT format, const CString& text)
{
  CGridCellBase* cell = grid.GetCell(row, col);
  if (!cell) return false;
  cell->SetFormat(format);
  cell->SetBackClr(0xFFFFFF);
  cell->SetTextClr(0x000000);
  cell->SetText(text);
  return true;
}

CString BuildValueFormat(const CString& product)
{
  int decimals = 2;
  if (const CMerch* merch = CProfitLossMarket::FindProductMerch(product)) decimals = merch->m_iSaveDec;
  // The doubled percent sign comes out as a single one, so 3 decimals give "%.3f", itself a format
  // for the value.
  return CString::Formatted(L"%%.%df", decimals);
}

}  // namespace profitloss_grid

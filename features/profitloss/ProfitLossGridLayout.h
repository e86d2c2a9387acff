#pragma once
// The layout the calculator's three grids share: colours, options and default cells, the header row from the
// table's column set, the row count matched to the table and the value format of a merchandise. UI thread only.

#include "platform/core/String.h"

class CGridCtrl;
class CTableBase;

namespace profitloss_grid {

// The transaction grid differs from the other two: no changed-cell timer, selection on, option I on.
enum E_GridKind { EGKHoldings, EGKProfitLoss, EGKTransaction };

void InitGrid(CGridCtrl& grid, E_GridKind kind);
// One fixed row and `columns` columns from the table's column set; FALSE without a table.
BOOL InitHeader(CGridCtrl& grid, const CTableBase* table, int columns);
// Matches the row count to the table (n + 1 rows; the transaction grid only grows, and keeps its rows when the
// table is empty) and returns the rows first..last to refill (-1: the first / the last record). FALSE when
// nothing is to be filled.
BOOL PrepareRows(CGridCtrl& grid, int records, bool shrink, int& first, int& last);
// Ends a refill: the grid redraws.
void FinishRows(CGridCtrl& grid);
// Writes one cell; false when the grid has no such cell (the rest of the row is then left as it was).
bool SetCell(CGridCtrl& grid, int row, int col, UINT format, const CString& text);
// "%.Nf" with the decimals of the product's merchandise, 2 when it is not found.
CString BuildValueFormat(const CString& product);

constexpr UINT kFormatRight = 0x826;  // DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX
constexpr UINT kFormatLeft = 0x824;   // DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX

}  // namespace profitloss_grid

#pragma once
// One-shot exports of what a view shows into a new .xlsx workbook whose name the user confirms in a save
// dialog: the bars of a chart's main curve and the visible rows of a quote report's grid. Both run on the UI
// thread, keep no state and end with a message box saying whether the workbook was written.

#include "platform/core/String.h"

class CGridCtrl;
class CNodeSequence;
struct T_MerchNodeUserData;

// The bars of a chart: time-sharing, tick and expanded time-sharing charts (kinds 0, 2 and 3) as time, price
// and volume; K-line and K-line arbitrage charts (kinds 1 and 4) as time, open, high, low, close, volume and
// amount, each bar's row filled red for a rise and green for a fall. Nothing happens without a merchandise; a
// chart kind the export does not know shows the failure box and writes nothing.
void ExportChartDataToExcel(T_MerchNodeUserData* pData, CNodeSequence* pNodes, int iChartKind);

// The header row and the rows of the grid that are on the screen (at most 52 columns), each cell with the text
// and the colour the grid draws it with, under the block's name in A1.
void ExportGridToExcel(CGridCtrl* pGrid, const CString& StrBlockName);

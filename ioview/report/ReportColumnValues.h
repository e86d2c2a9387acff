#pragma once
// What each report column shows for one merchandise: its text, alignment, text colour and the numeric
// value a board sorts by. The warrants board and the later report boards fill their cells from here.
//
// Texts are written for the report cell CGridCellNormalSys: a leading "+", "-" or blank chooses the rise,
// fall or keep colour and is not drawn. The change column (14) puts one more "+" in front of a rise, so the
// cell shows "+0.05" in the rise colour. Its numeric value follows the text: from the bid when the text
// was taken from the bid, 0 when the text is " -", so untraded rows sort beside the unchanged ones.
//
// Stateless; runs on the UI thread.

#include "ioview/report/CellValueCache.h"

class CMerch;
class IControlFace;

constexpr UINT kReportFormatRight = 0x826;  // right, vertically centred, single line, no prefix
constexpr UINT kReportFormatLeft = 0x824;

struct T_ReportValueContext
{
  const IControlFace* pFace = nullptr;  // the board's colours; null: no colours are set
  CMerch* pUnderlying = nullptr;        // columns 42 and 43
  int iRowPosition = -1;                // column 0: position in the grid's row order, -1 when absent
  int iRowNumber = -1;                  // column 0: the grid row number
};

// Fills a cleared record for the merchandise and column id (anything outside the catalogue: empty).
void GetReportCellValue(CMerch* pMerch, int iColumnId, const T_ReportValueContext& context, T_CellValue& item);

// The sort comparison of two cells: 1 when a sorts before b ascending (a's value below b's, or a's text
// smaller by UTF-16 code units when either has no value), 0 when after, bAscending when equal.
BOOL CompareReportCells(const T_CellValue& a, const T_CellValue& b, BOOL bAscending);

#pragma once
// T_MerchNodeUserData: a chart view's record of one merchandise it shows. This is the part the formula
// engine reads: the merchandise, its K-lines in the shown interval, the window of bars on screen and the
// interval code. The chart-view base extends the record with its node sequences and indicators.
//
// Owned by its chart view; the UI thread fills it, a formula run only reads it.

#include "model/KLine.h"
#include "platform/core/Array.h"

class CMerch;

struct T_MerchNodeUserData
{
  CMerch* m_pMerchNode = nullptr;  // not owned; may be null
  CArray<CKLine> m_aKLinesFull;    // every indicator is computed over this list
  int m_iShowPosInFullList = 0;    // index in m_aKLinesFull of the first bar on screen
  int m_iShowCountInFullList = 0;  // bars on screen
  // K-line interval of the chart: 0 one minute, 1 day, 2 five minutes, 3 ten, 4 fifteen, 5 thirty,
  // 6 sixty minutes, 7 n minutes, 8 n days, 9 week, 10 month, 11 quarter, 12 year.
  int m_eTimeIntervalFull = 1;
};

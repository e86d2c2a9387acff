#pragma once
// T_MerchNodeUserData: a chart view's record of one merchandise it shows. The formula engine reads the
// merchandise, its K-lines in the shown interval, the window of bars on screen and the interval code; the
// chart-view base adds the main node sequence its main curve draws, the indicators computed into the record
// and the flags that steer rebuilding.
//
// Owned by its chart view, which deletes the record's indicators with it (the record itself frees nothing);
// the UI thread fills it, a formula run only reads it.

#include "ioview/TrendTradingDayInfo.h"
#include "model/KLine.h"
#include "platform/core/Array.h"
#include "platform/core/WinTypes.h"

class CMerch;
class CNodeSequence;
class CViewData;
struct T_IndexParam;

struct T_MerchNodeUserData
{
  CMerch* m_pMerchNode = nullptr;  // not owned; may be null
  CArray<CKLine> m_aKLinesFull;    // every indicator is computed over this list
  int m_iShowPosInFullList = 0;    // index in m_aKLinesFull of the first bar on screen
  int m_iShowCountInFullList = 0;  // bars on screen
  // K-line interval of the chart: 0 one minute, 1 day, 2 five minutes, 3 ten, 4 fifteen, 5 thirty,
  // 6 sixty minutes, 7 n minutes, 8 n days, 9 week, 10 month, 11 quarter, 12 year.
  int m_eTimeIntervalFull = 1;

  // What the chart views keep besides.
  CArray<CKLine> m_aKLinesCompare;           // the second K-line list (ticks turned into bars, compare data)
  CArray<CKLine> m_aTicks;                   // the ticks of a tick chart, one bar each
  CNodeSequence* m_pKLinesShow = nullptr;    // the main node sequence (owned by the view parameter's list)
  CArray<T_IndexParam*> aIndexs;             // indicators in the order they were added; owned by the view
  int m_eTimeIntervalCompare = 1;            // the second period field
  int m_iTimeUserMultipleMinutes = 8;        // user minutes of period 7
  int m_iTimeUserMultipleDays = 10;          // user days of period 8
  bool bMainMerch = false;                   // the view's own merchandise (else an overlay)
  bool m_bClearFlag = true;                  // emptied by ClearLocalData(false)
  bool m_bNeedCalcAll = false;               // the next update rebuilds everything
  CViewData* m_pViewData = nullptr;          // the hub it was created with; not owned
  CArray<DWORD> m_aKLinesShowDataFlag;       // node flags of the bars of the shown window
  T_TrendTradingDayInfo m_TrendTradingDayInfo;  // the trading day a time-sharing chart shows for the record

  // Moves the window on screen to count bars from start and rebuilds the shown nodes of the main sequence and
  // of every indicator line from their full lists. 0 with nothing changed when an indicator disagrees with the
  // record, 0 with emptied nodes when the window lies outside the K-lines; 1 otherwise.
  int UpdateShowData(int start, int count);
};

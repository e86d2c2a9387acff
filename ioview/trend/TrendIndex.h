#pragma once
// Operations on the records of the moving-average trend indicator (built by the trend statistics dialog):
// texts and colours of its codes, the record of a date for a period, the last-trading-day tests of the
// K-line view, the trade statistics, and the indicator's parameter set. Stateless; any thread.

#include "model/GmtTime.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"
#include "platform/core/Time.h"
#include "platform/core/WinTypes.h"

// One bar of the trend indicator: the fields read here, in their order (the dialog that builds the records
// adds its own).
struct T_TrendIndexNode
{
  int m_eTrendState = 0;   // E_TrendState 0..5
  int m_eTrendSignal = 0;  // E_TrendSignal 0..8
  float m_fValue = 0;
  float m_fMomentumBase = 0;
  CTime m_Time;
  float m_fPrice = 0;
};

enum E_TrendSignal
{
  ETSNone = 0, ETSLongOpen, ETSLongAdd, ETSLongReduce, ETSLongClose, ETSShortOpen, ETSShortAdd, ETSShortReduce,
  ETSShortClose
};

struct T_TrendIndexParam
{
  float m_fStrong = 0, m_fWeek = 0, m_fOc = 0, m_fStability = 0;
  int m_iMa5 = 0, m_iMa8 = 0, m_iMa13 = 0, m_iMax = 0;
  float m_fMa5Weight = 0, m_fMa8Weight = 0, m_fMa13Weight = 0;
  int m_iCdt5KlineNums = 0;
  float m_fCdt5Times = 0;
};
// The process's parameters: all 0, nothing changes them.
const T_TrendIndexParam& GetTrendIndexParam();
int GetTrendParamMax();

CString GetTrendSignalText(int code);
// The text, and the colour (long red 0x0000FF, short green 0x00FF00; unchanged for other codes).
CString GetTrendSignalTextColor(int code, COLORREF& colour);
CString GetTrendStateText(int state);

bool FindTrendIndexNodeByTime(const CTime& t, const CArray<T_TrendIndexNode>& nodes, const CTimeSpan& period,
                              T_TrendIndexNode* out);
bool IsLastTradingDayOfMonth(const CGmtTime& t);
bool IsLastTradingDayOfQuarter(const CGmtTime& t);
bool IsLastTradingDayOfYear(const CGmtTime& t);

bool CalcTrendIndexStatistics(int recordsToTest, int& testedRecords, const CArray<T_TrendIndexNode>& nodes, int& trades,
                              int& wins, int& losses, float& winRate, float& sumReturn);
bool CalcTrendIndexStatisticsAll(const CArray<T_TrendIndexNode>& nodes, int& trades, int& wins, int& losses,
                                 float& winRate, float& sumReturn);

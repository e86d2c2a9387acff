#pragma once
// The recorder's rows: the period table, the copies of a merchandise that travel with a job, the values of
// the "Report", "Ticks" and "KLine<N>" rows in their column order, the period bars made from base bars and the
// moving averages. Every value is text formatted as the terminal shows it (the merchandise's price decimals),
// bound with the SQL type of its column; a number that is not finite, or has no text, is NULL.
//
// Value types and pure functions; any thread.

#include <vector>

#include "model/KLine.h"
#include "model/MerchKLineNode.h"
#include "model/OpenCloseTime.h"
#include "platform/core/String.h"
#include "platform/db/Odbc.h"

class CMerch;
class CRealtimePrice;
struct T_TimeSaleTick;

typedef platform::db::OdbcParam T_DbValue;
typedef std::vector<T_DbValue> T_DbRow;

// One configured period.
struct T_RecordPeriod
{
  int m_iValue = 0;           // 1..500 minutes, 1000 day, 2000 week, 3000 month, 4000 year
  CGmtTime m_TimeRequest;     // 0: the last bars; -1: the table is rewritten; else from that time
  CString m_StrTableName;     // "KLine" and the value
  int m_iIntervalKind = 13;   // 0 minute, 1 day, 7 N minutes, 9 week, 10 month, 12 year; 13 none yet
  int m_iBaseType = 5;        // E_KLineTypeBase of the bars it is made of; 5 none yet
  int m_iMultiple = 0;        // base bars per bar

  bool operator<(const T_RecordPeriod& o) const
  {
    if (m_iValue != o.m_iValue) return m_iValue < o.m_iValue;
    return m_TimeRequest < o.m_TimeRequest;
  }
};

// The period value's interval kind, base type and multiple: 1 → minute bars; 2..500 → N minutes of minute bars,
// of five-minute bars when N is a multiple of 5, of hour bars when a multiple of 60; 1000 day; 2000 week (of
// day bars, 6 per bar); 3000 month; 4000 year (12 month bars). False for any other value.
bool GetRecordPeriodInfo(int value, int& intervalKind, E_KLineTypeBase& baseType, int& multiple);

// What a writer needs of a merchandise, copied on the UI thread.
struct T_RecordMerch
{
  int m_iMarketId = -1;
  CString m_StrCode;
  CString m_StrName;        // the simplified-Chinese name, whatever the interface language
  int m_iDecimals = 0;
  int m_iTimeInit = 0;      // the market's day start and trading sessions (N-minute bars)
  COpenCloseTimeArray m_aSessions;

  static T_RecordMerch Of(const CMerch& merch);
};

// "YYYY-MM-DD hh:mm:ss" of the time as it is (the market's clock).
CString FormatMarketTime(CGmtTime time);
// A number in the decimals (FloatToString without units), NULL when it is not finite or has no text.
T_DbValue NumericValue(float value, int decimals);

// The columns of the tables, in the order of their rows.
extern const wchar_t* const kReportColumns[18];
extern const wchar_t* const kTickColumns[8];
extern const wchar_t* const kKLineColumns[13];

// "Report": name, code, the 15 numbers of the quote, time.
T_DbRow MakeQuoteRow(const T_RecordMerch& merch, const CRealtimePrice& price);
// The "Ticks" property: the nature (多换, 双开 …) of a trade with open interest, else its side: 外盘 bought at
// the ask, 内盘 sold at the bid, "-" unknown.
CString RecordTickProperty(const T_TimeSaleTick& tick);
// "Ticks": the tick's row with its previous hold and property; the quote's average price (NULL without a quote).
T_DbRow MakeTickRow(const T_RecordMerch& merch, const T_TimeSaleTick& tick, const CRealtimePrice* price);
// "KLine<N>": code, name, time, the bar's numbers and its three moving averages.
T_DbRow MakeKLineRow(const T_RecordMerch& merch, const CKLine& bar, float ma1, float ma2, float ma3);

// The simple moving average of the closes: out[i] is the single-precision sum of the last min(i + 1, n) closes
// ending at bar i divided by that count. False (out untouched) without bars or for count or n not positive.
bool ComputeMovingAverage(const CKLine* bars, int count, int n, float* out);
// The three MA arrays over the bars: one value per bar, zeros where the parameter is 0.
void MakeMovingAverages(const CKLineArray& bars, const int params[3], std::vector<float> out[3]);
// The bars of the period from its base bars: as they are for 1 minute, day and month; N-minute bars within the
// market's sessions; weekly bars; yearly bars of twelve months. False when they cannot be made.
bool MakePeriodBars(const T_RecordPeriod& period, const T_RecordMerch& merch, const CKLineArray& base,
                    CKLineArray& out);

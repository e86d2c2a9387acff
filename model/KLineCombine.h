#pragma once
// Period combination: longer bars built on the client from the server's bars (N-minute bars from
// one-minute bars inside the trading sessions, N-day, weekly and N-month bars from day bars). Each output
// bar is the CKLine::Merge of the consecutive source bars of one period, in source order. Pure
// functions over arrays sorted by time, usable from any thread.
//
// Each function empties the output first; N of 0 or less gives false, an empty source true.

#include "model/MerchKLineNode.h"
#include "model/OpenCloseTime.h"

// N-minute bars by the bar bounds of the market's sessions (GetMinuteBarBounds). Source bars outside
// every bar are skipped.
bool CombineMinuteKLines(int timeInit, const COpenCloseTimeArray& sessions, int n, const CKLineArray& source,
                         CKLineArray& out);
// N-day bars in fixed cells of N × 86400 seconds counted from 1970-01-01.
bool CombineDayKLines(const CKLineArray& source, int n, CKLineArray& out);
// Weekly bars, Monday 00:00:00 to Sunday 23:59:59. False (empty output) when the source goes back in time.
bool CombineWeekKLines(const CKLineArray& source, CKLineArray& out);
// N-month bars aligned on multiples of N months counted from January of year 0 (quarters, years).
bool CombineMonthKLines(const CKLineArray& source, int n, CKLineArray& out);

#pragma once
// Binary searches over time-sorted bars and ticks, used by the cache merges, the charts and the data
// hub. Pure functions, usable from any thread.
//
// The exact searches return the index of an element whose time equals the key; without a match they
// return -1, or, with nearest set, the last index probed (-1 only for an empty range). Bars compare by
// time, ticks by stamp.

#include "model/KLine.h"
#include "model/MerchKLineNode.h"
#include "model/MerchTimeSales.h"
#include "model/Tick.h"

int FindKLineIndex(const CKLine* bars, int count, CGmtTime time, bool nearest);
int FindKLineIndex(const CKLineArray& bars, CGmtTime time, bool nearest);
// The first bar whose time is not earlier than time, or -1.
int FindKLineAtOrAfter(const CKLine* bars, int count, CGmtTime time);
int FindKLineAtOrAfter(const CKLineArray& bars, CGmtTime time);
// The last bar whose time is not later than time, or -1.
int FindKLineAtOrBefore(const CKLine* bars, int count, CGmtTime time);
int FindKLineAtOrBefore(const CKLineArray& bars, CGmtTime time);

// A null pointer or a count of 0 or less gives -1.
int FindTickIndex(const CTick* ticks, int count, const CMsTime& stamp, bool nearest);
int FindTickIndex(const CTickArray& ticks, const CMsTime& stamp, bool nearest);
// The first tick whose stamp is not earlier than stamp (the first of a run of equal stamps), or -1.
int FindFirstTickAtOrAfter(const CTick* ticks, int count, const CMsTime& stamp);
int FindFirstTickAtOrAfter(const CTickArray& ticks, const CMsTime& stamp);
// The last tick whose stamp is not later than stamp, or -1. Among ticks with the key stamp, the one the
// search lands on is returned (no walk over equal stamps).
int FindLastTickAtOrBefore(const CTick* ticks, int count, const CMsTime& stamp);
int FindLastTickAtOrBefore(const CTickArray& ticks, const CMsTime& stamp);

#pragma once
// The extended functions of the formula language that the dispatcher (EvalExtFunction) calls by index,
// each a CFormularComputeParent::ExtHandler: it reads the frame's arguments and writes the frame's result
// from its first bar to the run's last bar, setting result.b (the dispatcher sets result.e and turns a b
// outside the bars into status 800). A function that "writes nothing" leaves the zeroed result as it is.
//
// Numeric arguments are read once, at the bar each function names, and truncated toward zero. Arguments
// are zero outside their valid range (their buffers are zeroed), and every index stays within the bars.
//
// Stateless; called on the run's thread.

#include <string>

#include "ioview/formula/FormularComputeParent.h"

namespace formula {

// The comparison key of a time on the bars' scale: the day (t / 86400) with byDay, else t itself.
int64_t TimeKey(int64_t t, bool byDay);
// Binary search of the time t among the bars by TimeKey: the bar with that key, the later bar when t
// falls between two (outside set), 0 before the first bar and -1 after the last (outside set both).
int FindBarByTime(int64_t t, const T_FormulaBar* bars, int count, bool& outside, bool byDay);

// The zig-zag family. SelectZigPrice replaces the first argument of zig, peak, peakbars, trough and
// troughbars (indexes above 20) by the price its value names at its first bar (0 open, 1 high, 2 low,
// 3 close, out-of-range codes clamped); CalcZigTurningPoints finds the turning points of the first
// argument for the percentage in the second and sets result.b to the first argument's b.
void SelectZigPrice(T_ExtFuncFrame& f, int index);
int CalcZigTurningPoints(T_ExtFuncFrame& f, CArray<ValueFoot>& points);
int ExtZig(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtZig2(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtPeak(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtPeakBars(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtTrough(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtTroughBars(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtPeak2(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtPeakBars2(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtTrough2(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtTroughBars2(const CFormularComputeParent& run, T_ExtFuncFrame& f);

// Drawings. FormatFixed prints a number with the given decimals in the C locale.
std::wstring FormatFixed(double value, int decimals);
int ExtBeeline(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtRadial(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtWirebar(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtDrawLine(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtPolyline(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtStickLine(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtDrawIcon(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtDrawText(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtDrawKLine(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtDrawKLine2(const CFormularComputeParent& run, T_ExtFuncFrame& f);

// Bars since events, references to fixed bars.
int ExtBackSet(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtBackSet2(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtBarsCount(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtBarsLast(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtBarsSince(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtHhvBars(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtLlvBars(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtRefLast(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtRefBegin(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtValueDay(const CFormularComputeParent& run, T_ExtFuncFrame& f);

// Tests giving 1 or 0.
int ExtUpward(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtDownward(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtSlowUpCross(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtSlowDownCross(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtLongCross(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtBetween(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtRange(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtFilter(const CFormularComputeParent& run, T_ExtFuncFrame& f);

// Regression, recursions, arithmetic.
int ExtForcast(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtSlope(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtDma(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtSelfAdd(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtIntPart(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtCeiling(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtFloor(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtSin(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtCos(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtTan(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtAsin(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtAcos(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtAtan(const CFormularComputeParent& run, T_ExtFuncFrame& f);

// Values over a range.
int ExtTowerValue(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtValueAverage(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtShowH(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtShowL(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtPolylineValue(const CFormularComputeParent& run, T_ExtFuncFrame& f);
int ExtPolylineTime(const CFormularComputeParent& run, T_ExtFuncFrame& f);

}  // namespace formula

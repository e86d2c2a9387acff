#pragma once
// ComputeFormula: the door through which chart regions, the K-line view, screening, alarms and the
// trend-signal indicator run a formula definition over the K-lines of one merchandise.
//
// Pure computation: any thread may call it, and several threads may call it at once (each call builds
// its own compute object; the compiled programs are shared read-only).

#include <memory>

#include "ioview/formula/IndexOut.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CFormularContent;
class CFormulaRunState;
class CKLine;
struct T_MerchNodeUserData;

// Runs the formula with its parameter defaults over the bars and converts every output line into a
// result record. Null when there are no bars, when the formula does not compile, when the run fails
// with an error code, or when a candle drawing has not exactly one point per bar. `view` (the chart's
// record of the merchandise, or null) gives the visible window and the chart's interval.
std::unique_ptr<T_IndexOutArray> ComputeFormula(CFormularContent* formula, const CArray<CKLine>* bars,
                                                T_MerchNodeUserData* view);

// The same door for a caller that runs the formula again as bars come (a live chart, an alarm): the run
// keeps its values in `state`, and when the bars extend the previous run's bars (same formula, parameters
// and merchandise, one or more bars appended or the last bar changed, the earlier bars the same) it
// computes only from the previous run's last bar on. The records belong to the state and stay valid until
// its next run or Reset; null as above (the state is then reset). The values are those ComputeFormula
// gives over the same bars, bit for bit.
const T_IndexOutArray* ComputeFormulaKept(CFormularContent* formula, const CArray<CKLine>* bars,
                                          T_MerchNodeUserData* view, CFormulaRunState& state);

// Splits "a,b,c,d" into four numbers read in the C locale: all four 0 first; fields after the last comma
// found keep 0 ("1,2" gives 1, 0, 0, 0); after the third comma the rest of the text is d.
void ParseFourValues(const CString& text, float& a, float& b, float& c, float& d);

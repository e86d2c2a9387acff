#pragma once
// Ex-rights adjustment of a bar series: forward (前复权) restates every bar before an event on the basis
// of the latest prices, backward (后复权) every bar on or after an event on the basis of the prices before
// the first event. Works on a copy; the source never changes. Pure function, usable from any thread.

#include "model/MerchKLineNode.h"
#include "model/WeightData.h"

// True when out holds the adjusted copy of source; false when there was nothing to adjust (out is then
// untouched and the caller keeps the source). Events must be ascending by date, like the bars. With
// adjustVolume set, each bar's volume follows its adjusted average price and its amount stays.
bool WeightKLines(const CKLineArray& source, const CWeightDataArray& weights, bool forward, CKLineArray& out,
                  bool adjustVolume);

#include "model/KLineWeight.h"

#include <vector>

namespace {

// Calendar day number of a time (UTC days since 1970).
int64_t DayOf(CGmtTime t) { return t.GetTime() >= 0 ? t.GetTime() / kSecondsPerDay : (t.GetTime() - kSecondsPerDay + 1) / kSecondsPerDay; }

void ApplyEvent(const CWeightData::Factors& w, CKLine& bar, bool forward, bool adjustVolume)
{
  for (float* price : {&bar.m_fPriceOpen, &bar.m_fPriceClose, &bar.m_fPriceAvg, &bar.m_fPriceHigh, &bar.m_fPriceLow})
    w.AdjustPrice(*price, forward);
  if (adjustVolume) w.AdjustVolume(bar.m_fVolume, bar.m_fAmount, forward);
}

}  // namespace

bool WeightKLines(const CKLineArray& source, const CWeightDataArray& weights, bool forward, CKLineArray& out,
                  bool adjustVolume)
{
  const int bars = (int)source.GetSize();
  const int events = (int)weights.GetSize();
  if (bars == 0 || events == 0) return false;
  if (forward && DayOf(source[0].m_TimeCurrent) > DayOf(weights[events - 1].m_Time)) return false;
  if (!forward && DayOf(source[bars - 1].m_TimeCurrent) < DayOf(weights[0].m_Time)) return false;

  std::vector<CWeightData::Factors> factors;
  factors.reserve((size_t)events);
  for (const CWeightData& w : weights) factors.push_back(w.GetFactors());

  out.Copy(source);
  // Both lists ascend, so one index runs once over the events: i is the first event on a later day
  // than the bar. Forward applies the events from i on, in order; backward those before i, latest first.
  int i = 0;
  for (CKLine& bar : out) {
    const int64_t day = DayOf(bar.m_TimeCurrent);
    while (i < events && DayOf(weights[i].m_Time) <= day) ++i;
    if (forward) {
      for (int e = i; e < events; ++e) ApplyEvent(factors[(size_t)e], bar, true, adjustVolume);
    } else {
      for (int e = i - 1; e >= 0; --e) ApplyEvent(factors[(size_t)e], bar, false, adjustVolume);
    }
  }
  return true;
}

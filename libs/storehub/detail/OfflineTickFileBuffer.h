#pragma once
// COfflineTickFileBuffer: the cached image of one tick file (the latest unbroken run of ticks of one
// merchandise). Owned by the store's tick cache; a change works on a copy, on the caller's thread. Every
// change is saved before the call returns.

#include "libs/storehub/detail/OfflineSeriesFileBuffer.h"
#include "model/Tick.h"

namespace storehub {

// Ticks are ordered and found by their full stamp (seconds, milliseconds, ordinal).
struct TickSeriesTraits
{
  using Record = CTick;
  using Key = CMsTime;
  static Key KeyOf(const CTick& t) { return t.m_TimeCurrent; }
  static INT_PTR AtOrAfter(const Series<CTick>& s, Key key);
  static INT_PTR AtOrBefore(const Series<CTick>& s, Key key);
  static bool SameStored(const CTick& a, const CTick& b);
};

class COfflineTickFileBuffer : public COfflineSeriesFileBuffer<CTick>
{
public:
  COfflineTickFileBuffer(long marketId, const CString& code, T_OfflineStoreContext& context);

  // Same market, code ignoring case.
  bool Matches(long marketId, const CString& code) const;

  // Merges a batch into the unbroken run (ticks more than a second apart break it) and saves when the
  // series changed.
  void Merge(const Series<CTick>& batch);
};

}  // namespace storehub

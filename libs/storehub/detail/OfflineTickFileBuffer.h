#pragma once
// COfflineTickFileBuffer: the cached image of one tick file (the latest unbroken run of ticks of one
// merchandise). Owned by COfflineDataManager; used only with the store's tick lock held, on the caller's
// thread. Every change is saved before the call returns.

#include <cstdint>

#include "libs/storehub/detail/OfflineFileIo.h"
#include "libs/storehub/detail/OfflineSeries.h"
#include "libs/storehub/detail/OfflineStoreContext.h"
#include "model/Tick.h"
#include "platform/core/String.h"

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

class COfflineTickFileBuffer
{
public:
  COfflineTickFileBuffer(long marketId, const CString& code, T_OfflineStoreContext& context);
  COfflineTickFileBuffer(const COfflineTickFileBuffer&) = delete;
  COfflineTickFileBuffer& operator=(const COfflineTickFileBuffer&) = delete;

  // Same market, code ignoring case.
  bool Matches(long marketId, const CString& code) const;

  void Load();
  void Save();
  // Merges a batch into the unbroken run (ticks more than a second apart break it) and saves when the
  // series changed.
  void Merge(const Series<CTick>& batch);

  CArray<CTick, CTick> m_aTicks;  // ascending by stamp
  long m_iMarketId;
  CString m_StrCode;
  CString m_StrPath;
  uint64_t m_uStamp;

private:
  T_OfflineStoreContext& m_context;
  bool m_bFileUnreadable = false;
};

}  // namespace storehub

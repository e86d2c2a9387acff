#pragma once
// COfflineKLineFileBuffer: the cached image of one K-line file (one market, code, period and file
// class). Owned by the store's K-line cache; a change works on a copy, on the caller's thread. Every change is
// saved before the call returns, so the store may drop a buffer at any time.

#include <cstdint>

#include "libs/storehub/detail/OfflineSeriesFileBuffer.h"
#include "model/KLine.h"

namespace storehub {

// Bars are ordered and found by their time.
struct KLineSeriesTraits
{
  using Record = CKLine;
  using Key = CGmtTime;
  static Key KeyOf(const CKLine& k) { return k.m_TimeCurrent; }
  static INT_PTR AtOrAfter(const Series<CKLine>& s, Key key);
  static INT_PTR AtOrBefore(const Series<CKLine>& s, Key key);
  static bool SameStored(const CKLine& a, const CKLine& b);
};

// The largest distance in seconds between two neighbouring bars of one unbroken series of that period;
// -1 for a period without a limit.
int64_t KLineGapLimit(int period);

class COfflineKLineFileBuffer : public COfflineSeriesFileBuffer<CKLine>
{
public:
  COfflineKLineFileBuffer(long marketId, const CString& code, int period, int fileClass, T_OfflineStoreContext& context);

  // Same market, code ignoring case, period and file class.
  bool Matches(long marketId, const CString& code, int period, int fileClass) const;

  // Merges a batch by the rules of the file class and saves when the series changed.
  void Merge(const Series<CKLine>& batch);

  int m_eOffType;  // file class (E_OffKLineType)
  int m_eType;     // period (E_KLineTypeBase)
};

}  // namespace storehub

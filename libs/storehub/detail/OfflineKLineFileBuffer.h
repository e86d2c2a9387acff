#pragma once
// COfflineKLineFileBuffer: the cached image of one K-line file (one market, code, period and file
// class). Owned by COfflineDataManager; used only with the store's K-line lock held, on the caller's
// thread. Every change is saved before the call returns, so the store may drop a buffer at any time.

#include <cstdint>

#include "libs/storehub/detail/OfflineFileIo.h"
#include "libs/storehub/detail/OfflineSeries.h"
#include "libs/storehub/detail/OfflineStoreContext.h"
#include "model/KLine.h"
#include "platform/core/String.h"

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

class COfflineKLineFileBuffer
{
public:
  COfflineKLineFileBuffer(long marketId, const CString& code, int period, int fileClass, T_OfflineStoreContext& context);
  COfflineKLineFileBuffer(const COfflineKLineFileBuffer&) = delete;
  COfflineKLineFileBuffer& operator=(const COfflineKLineFileBuffer&) = delete;

  // Same market, code ignoring case, period and file class.
  bool Matches(long marketId, const CString& code, int period, int fileClass) const;

  // Reads the file; a missing or unreadable one leaves the series empty.
  void Load();
  // Writes the whole series over the file; a failure leaves the file as it was.
  void Save();
  // Merges a batch by the rules of the file class and saves when the series changed.
  void Merge(const Series<CKLine>& batch);

  CArray<CKLine, CKLine> m_aKLines;  // ascending by time
  int m_eOffType;                    // file class (E_OffKLineType)
  int m_eType;                       // period (E_KLineTypeBase)
  long m_iMarketId;
  CString m_StrCode;                 // spelling of the key that created the buffer
  CString m_StrPath;                 // empty: the series lives in memory only
  uint64_t m_uStamp;                 // last create, load, merge or save (GetTickCount64, ms)

private:
  T_OfflineStoreContext& m_context;
  // Set when the file exists but could not be read: saving would replace records we never saw.
  bool m_bFileUnreadable = false;
};

}  // namespace storehub

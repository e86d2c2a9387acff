#pragma once
// COfflineSeriesFileBuffer: what the cached K-line and tick files have in common: the key, the path
// built once from it, the records in memory and their file of fixed-size records, and the last-use
// stamp. Owned by the store's cache (COfflineBufferCache): a cached buffer is only read; a change works on
// a copy of it, on the caller's thread.
//
// Last-use stamps are GetTickCount64 readings: 64 bits, so their order survives the wrap of the 32-bit
// millisecond tick count after 49.7 days.

#include <cstdint>

#include "libs/storehub/detail/OfflineRecordFile.h"
#include "libs/storehub/detail/OfflineSeries.h"
#include "libs/storehub/detail/OfflineStoreContext.h"
#include "platform/core/Clock.h"
#include "platform/core/String.h"

namespace storehub {

template <class Record>
class COfflineSeriesFileBuffer
{
public:
  COfflineSeriesFileBuffer& operator=(const COfflineSeriesFileBuffer&) = delete;

  // Reads the file; a missing or unreadable one leaves the series empty.
  void Load()
  {
    Touch();
    m_aRecords.RemoveAll();
    if (m_StrPath.IsEmpty()) return;
    m_bFileUnreadable = LoadRecordFile(m_StrPath, m_aRecords) == EFileRead::Failed;
  }

  // Writes the whole series over the file; a failure leaves the file as it was.
  void Save()
  {
    Touch();
    // A file that exists but could not be read is left alone: the save would replace records never seen.
    if (m_StrPath.IsEmpty() || m_bFileUnreadable) return;
    SaveRecordFile(*m_context.m_pWriter, m_StrPath, m_aRecords);
  }

  CArray<Record, Record> m_aRecords;  // ascending by time (bars) or stamp (ticks)
  long m_iMarketId;
  CString m_StrCode;   // spelling of the key that created the buffer
  CString m_StrPath;   // empty: the series lives in memory only
  uint64_t m_uStamp;   // last create, load, merge or save (GetTickCount64, ms)

protected:
  COfflineSeriesFileBuffer(long marketId, const CString& code, const CString& path, T_OfflineStoreContext& context)
      : m_iMarketId(marketId), m_StrCode(code), m_StrPath(path), m_uStamp(GetTickCount64()), m_context(context)
  {
    m_aRecords.SetSize(0, kSeriesGrowBy);
  }
  // Copies are made only by a change of the file, which works on its own version.
  COfflineSeriesFileBuffer(const COfflineSeriesFileBuffer&) = default;
  ~COfflineSeriesFileBuffer() = default;

  void Touch() { m_uStamp = GetTickCount64(); }

private:
  T_OfflineStoreContext& m_context;
  bool m_bFileUnreadable = false;
};

}  // namespace storehub

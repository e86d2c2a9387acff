/*
 * Searches ticks by their full stamp and merges new ones into the cached run of one merchandise.
 * Merge marks the buffer as used, lets MergeUnbrokenRun combine the batch through
 * TickSeriesTraits, and writes the file only when the records changed.
 */
#include "libs/storehub/detail/OfflineTickFileBuffer.h"

#include "libs/storehub/detail/OfflineFilePaths.h"
#include "model/KLineSearch.h"

namespace storehub {

INT_PTR TickSeriesTraits::AtOrAfter(const Series<CTick>& s, Key key)
{
  return FindFirstTickAtOrAfter(s.GetData(), (int)s.GetSize(), key);
}
INT_PTR TickSeriesTraits::AtOrBefore(const Series<CTick>& s, Key key)
{
  return FindLastTickAtOrBefore(s.GetData(), (int)s.GetSize(), key);
}
bool TickSeriesTraits::SameStored(const CTick& a, const CTick& b) { return SameStoredImage(a, b); }

COfflineTickFileBuffer::COfflineTickFileBuffer(long marketId, const CString& code, T_OfflineStoreContext& context)
    : COfflineSeriesFileBuffer(marketId, code, MakeTickFilePath(marketId, code), context)
{
}

bool COfflineTickFileBuffer::Matches(long marketId, const CString& code) const
{
  return m_iMarketId == marketId && m_StrCode.CompareNoCase(code) == 0;
}

void COfflineTickFileBuffer::Merge(const Series<CTick>& batch)
{
  Touch();
  // The gap is measured on the seconds of the stamps.
  const bool changed = MergeUnbrokenRun<TickSeriesTraits>(m_aRecords, batch, [](const CMsTime& earlier, const CMsTime& later) {
    // Only whole seconds count: 10:00:01.000 and 10:00:02.900 differ by 1 and stay one run, while
    // 10:00:03 after 10:00:01 breaks it.
    return (later.m_Time - earlier.m_Time).GetTotalSeconds() > 1;
  });
  if (changed) Save();
}

}  // namespace storehub

#include "libs/storehub/detail/OfflineKLineFileBuffer.h"

#include "libs/storehub/detail/OfflineFilePaths.h"
#include "model/KLineSearch.h"

namespace storehub {

INT_PTR KLineSeriesTraits::AtOrAfter(const Series<CKLine>& s, Key key)
{
  return FindKLineAtOrAfter(s.GetData(), (int)s.GetSize(), key);
}
INT_PTR KLineSeriesTraits::AtOrBefore(const Series<CKLine>& s, Key key)
{
  return FindKLineAtOrBefore(s.GetData(), (int)s.GetSize(), key);
}
bool KLineSeriesTraits::SameStored(const CKLine& a, const CKLine& b) { return SameStoredImage(a, b); }

int64_t KLineGapLimit(int period)
{
  // The stored run must stay unbroken: a batch further than this from it starts a new run. The limit is one
  // minute for every intraday period and one day for day and month bars, whatever the period's length, so
  // the cache only ever grows by batches that join it closely.
  switch (period) {
    case 0:
    case 2:
    case 3: return 60;
    case 1:
    case 4: return 86400;
    default: return -1;
  }
}

COfflineKLineFileBuffer::COfflineKLineFileBuffer(long marketId, const CString& code, int period, int fileClass,
                                                 T_OfflineStoreContext& context)
    : COfflineSeriesFileBuffer(marketId, code, MakeKLineFilePath(marketId, code, period, fileClass), context),
      m_eOffType(fileClass),
      m_eType(period)
{
}

bool COfflineKLineFileBuffer::Matches(long marketId, const CString& code, int period, int fileClass) const
{
  return m_iMarketId == marketId && m_eType == period && m_eOffType == fileClass && m_StrCode.CompareNoCase(code) == 0;
}

void COfflineKLineFileBuffer::Merge(const Series<CKLine>& batch)
{
  Touch();
  bool changed;
  if (m_eOffType == 2) {
    changed = MergeSpan<KLineSeriesTraits>(m_aRecords, batch);
  } else {
    const int64_t limit = KLineGapLimit(m_eType);
    changed = MergeUnbrokenRun<KLineSeriesTraits>(m_aRecords, batch, [limit](CGmtTime earlier, CGmtTime later) {
      return limit >= 0 && (later - earlier).GetTotalSeconds() > limit;
    });
  }
  // The download cache never keeps its newest bar: it may still be forming, and a request answered from
  // the cache would show it as it was when it was stored.
  if (changed && m_eOffType == 0 && !m_aRecords.IsEmpty()) m_aRecords.RemoveAt(m_aRecords.GetSize() - 1);
  if (changed) Save();
}

}  // namespace storehub

#include "libs/storehub/detail/OfflineKLineFileBuffer.h"

#include "libs/storehub/detail/OfflineFilePaths.h"
#include "libs/storehub/detail/OfflineRecordFile.h"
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
  // A new bar one period after the last stored one continues the series; anything further away starts
  // a new one. Month bars are up to 31 days apart.
  switch (period) {
    case 0: return 60;
    case 1: return 86400;
    case 2: return 300;
    case 3: return 3600;
    case 4: return 31 * 86400;
    default: return -1;
  }
}

COfflineKLineFileBuffer::COfflineKLineFileBuffer(long marketId, const CString& code, int period, int fileClass,
                                                 T_OfflineStoreContext& context)
    : m_eOffType(fileClass),
      m_eType(period),
      m_iMarketId(marketId),
      m_StrCode(code),
      m_StrPath(MakeKLineFilePath(marketId, code, period, fileClass)),
      m_uStamp(GetTickCount64()),
      m_context(context)
{
  m_aKLines.SetSize(0, kSeriesGrowBy);
}

bool COfflineKLineFileBuffer::Matches(long marketId, const CString& code, int period, int fileClass) const
{
  return m_iMarketId == marketId && m_eType == period && m_eOffType == fileClass && m_StrCode.CompareNoCase(code) == 0;
}

void COfflineKLineFileBuffer::Load()
{
  m_uStamp = GetTickCount64();
  m_aKLines.RemoveAll();
  if (m_StrPath.IsEmpty()) return;
  m_bFileUnreadable = LoadRecordFile(m_StrPath, m_aKLines) == EFileRead::Failed;
}

void COfflineKLineFileBuffer::Save()
{
  m_uStamp = GetTickCount64();
  if (m_StrPath.IsEmpty() || m_bFileUnreadable) return;
  SaveRecordFile(*m_context.m_pWriter, m_StrPath, m_aKLines);
}

void COfflineKLineFileBuffer::Merge(const Series<CKLine>& batch)
{
  m_uStamp = GetTickCount64();
  bool changed;
  if (m_eOffType == 2) {
    changed = MergeSpan<KLineSeriesTraits>(m_aKLines, batch);
  } else {
    const int64_t limit = KLineGapLimit(m_eType);
    changed = MergeUnbrokenRun<KLineSeriesTraits>(m_aKLines, batch, [limit](CGmtTime earlier, CGmtTime later) {
      return limit >= 0 && (later - earlier).GetTotalSeconds() > limit;
    });
  }
  if (changed) Save();
}

}  // namespace storehub

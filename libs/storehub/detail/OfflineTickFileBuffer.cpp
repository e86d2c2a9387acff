#include "libs/storehub/detail/OfflineTickFileBuffer.h"

#include "libs/storehub/detail/OfflineFilePaths.h"
#include "libs/storehub/detail/OfflineRecordFile.h"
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
    : m_iMarketId(marketId),
      m_StrCode(code),
      m_StrPath(MakeTickFilePath(marketId, code)),
      m_uStamp(GetTickCount64()),
      m_context(context)
{
  m_aTicks.SetSize(0, kSeriesGrowBy);
}

bool COfflineTickFileBuffer::Matches(long marketId, const CString& code) const
{
  return m_iMarketId == marketId && m_StrCode.CompareNoCase(code) == 0;
}

void COfflineTickFileBuffer::Load()
{
  m_uStamp = GetTickCount64();
  m_aTicks.RemoveAll();
  if (m_StrPath.IsEmpty()) return;
  m_bFileUnreadable = LoadRecordFile(m_StrPath, m_aTicks) == EFileRead::Failed;
}

void COfflineTickFileBuffer::Save()
{
  m_uStamp = GetTickCount64();
  if (m_StrPath.IsEmpty() || m_bFileUnreadable) return;
  SaveRecordFile(*m_context.m_pWriter, m_StrPath, m_aTicks);
}

void COfflineTickFileBuffer::Merge(const Series<CTick>& batch)
{
  m_uStamp = GetTickCount64();
  // The gap is measured on the seconds of the stamps.
  const bool changed = MergeUnbrokenRun<TickSeriesTraits>(m_aTicks, batch, [](const CMsTime& earlier, const CMsTime& later) {
    return (later.m_Time - earlier.m_Time).GetTotalSeconds() > 1;
  });
  if (changed) Save();
}

}  // namespace storehub

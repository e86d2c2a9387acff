#include "model/MerchTimeSales.h"

#include "model/KLineSearch.h"
#include "model/detail/SortedMerge.h"

namespace {

struct TickMergeOps
{
  const CMsTime& Key(const CTick& t) const { return t.m_TimeCurrent; }
  // The held ticks whose stamps lie in [first, last]. The last search lands on any tick of a run of
  // equal stamps; the range is carried to the end of that run so that the answer replaces every held
  // tick it covers instead of leaving duplicates behind (a trade held twice: corrupted data).
  void CoveredRange(const CTick* ticks, int count, const CMsTime& first, const CMsTime& last, int& c, int& d) const
  {
    c = FindFirstTickAtOrAfter(ticks, count, first);
    d = FindLastTickAtOrBefore(ticks, count, last);
    if (d >= 0)
      while (d + 1 < count && ticks[d + 1].m_TimeCurrent == ticks[d].m_TimeCurrent) ++d;
  }
  bool Same(const CTick& a, const CTick& b) const { return a.IsEqual(b); }
};

}  // namespace

bool CMerchTimeSales::MergeTicks(const CTickArray& ticks, int respFlag)
{
  m_iRespFlag = respFlag;
  return model::detail::MergeSorted(m_aTicks, ticks.GetData(), (int)ticks.GetSize(), TickMergeOps());
}

bool CMerchTimeSales::AddTick(const CTick& tick)
{
  if (!tick.IsValid()) return false;
  const INT_PTR count = m_aTicks.GetSize();
  if (count > 0 && tick.m_TimeCurrent < m_aTicks[count - 1].m_TimeCurrent) return false;
  // A trade already held under the same stamp is not taken twice: a server sends the latest ticks again when the
  // real-time ticks are asked for, and the answer before them may already have brought them (held twice, the
  // trade would count twice in every volume summed from the ticks: corrupted data).
  for (INT_PTR i = count - 1; i >= 0 && m_aTicks[i].m_TimeCurrent == tick.m_TimeCurrent; --i)
    if (m_aTicks[i].IsEqual(tick)) return false;
  m_aTicks.Add(tick);
  model::detail::KeepNewest(m_aTicks, kMaxTicks);
  return true;
}

/*
 * Reads the record's first and last times at construction and again at destruction, and calls the
 * listener once if either differs.
 */
#include "ioview/UpdateShowDataChangeGuard.h"

CUpdateShowDataChangeGuard::CUpdateShowDataChangeGuard(CUpdateShowDataChangeListener* pListener,
                                                       T_MerchNodeUserData* pData, MainNodesAccessor mainNodes)
    : m_pListener(pListener), m_pData(pData), m_fnMainNodes(std::move(mainNodes))
{
  ReadTimes(m_TimeFirst, m_TimeLast);
}

CUpdateShowDataChangeGuard::~CUpdateShowDataChangeGuard()
{
  if (!m_pListener) return;
  int64_t first = 0, last = 0;
  ReadTimes(first, last);
  if (first == m_TimeFirst && last == m_TimeLast) return;
  try
  {
    m_pListener->OnShowDataTimeRangeChanged(m_pData);
  }
  catch (...)
  {
    // A listener's failure must not escape a destructor.
  }
}

void CUpdateShowDataChangeGuard::ReadTimes(int64_t& first, int64_t& last) const
{
  first = last = 0;
  const CNodeDataArray* nodes = m_pData && m_fnMainNodes ? m_fnMainNodes(m_pData) : nullptr;
  if (!nodes || nodes->GetSize() == 0) return;
  first = (*nodes)[0].m_iID;
  // Walks back over trailing fillers: ids 10, 20, 30 with only 30 a filler give first 10 and last
  // 20. With fillers alone, last stays 0 while first still holds an id.
  for (int i = nodes->GetSize() - 1; i >= 0; --i)
    if (((*nodes)[i].m_iFlag & CNodeData::KFiller) == 0)
    {
      last = (*nodes)[i].m_iID;
      break;
    }
}

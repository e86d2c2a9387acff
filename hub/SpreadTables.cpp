#include "hub/SpreadTables.h"

#include <cwchar>

namespace {

long DecimalOf(const CString& StrText)
{
  return std::wcstol(StrText.GetString(), nullptr, 10);
}

}  // namespace

void CSpreadTables::StoreSpreadTable(int iMarketId, const CArray<T_SpreatTable>& aTables)
{
  bool bFound = false;
  for (int i = 0; i < (int)m_aMarketTables.GetSize(); i++)
  {
    if (m_aMarketTables[i].m_iMarketId == iMarketId)
    {
      m_aMarketTables[i].m_aSpreatTables.Copy(aTables);
      bFound = true;
    }
  }
  if (!bFound)
  {
    T_MarketSpreatTable Entry;
    Entry.m_iMarketId = iMarketId;
    Entry.m_aSpreatTables.Copy(aTables);
    m_aMarketTables.Add(Entry);
  }
}

bool CSpreadTables::HasMarket(int iMarketId) const
{
  for (int i = 0; i < (int)m_aMarketTables.GetSize(); i++)
    if (m_aMarketTables[i].m_iMarketId == iMarketId)
      return true;
  return false;
}

float CSpreadTables::GetSpreadStep(int iMarketId, const CString& StrTableId, float fPrice, int iUp) const
{
  const T_MarketSpreatTable* pEntry = nullptr;
  for (int i = 0; i < (int)m_aMarketTables.GetSize() && pEntry == nullptr; i++)
    if (m_aMarketTables[i].m_iMarketId == iMarketId)
      pEntry = &m_aMarketTables[i];
  if (pEntry == nullptr || pEntry->m_aSpreatTables.IsEmpty())
    return -1;

  const long lTableId = DecimalOf(StrTableId);
  const T_SpreatTable* pTable = nullptr;
  for (int i = 0; i < (int)pEntry->m_aSpreatTables.GetSize() && pTable == nullptr; i++)
    if (DecimalOf(pEntry->m_aSpreatTables[i].m_StrName) == lTableId)
      pTable = &pEntry->m_aSpreatTables[i];
  if (pTable == nullptr)
    return -1;

  const float p = fPrice * 1000.0f;
  if ((float)pTable->m_iTableParam > p)
    return -1;
  for (int i = 0; i < (int)pTable->m_aSpItems.GetSize(); i++)
  {
    const T_SpItem& Band = pTable->m_aSpItems[i];
    if (iUp ? (float)Band.m_iUpper >= p : (float)Band.m_iUpper > p)
      return (float)Band.m_iStep / 1000.0f;
  }
  return -1;
}

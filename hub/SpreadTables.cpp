/*
 * Keeps the price-step tables of each market and answers which step applies at a price and whether
 * a price lies on the grid. StoreSpreadTable fills the list; both lookups go through FindTable and
 * then take the first band whose upper bound reaches the price, so the bands must stand in
 * ascending order. The tables count in thousandths of the price unit, so the lookups multiply the
 * price by 1000 and divide their results by 1000.
 */
#include "hub/SpreadTables.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

// Table ids are compared as numbers, so "07" and "7" name the same table. Text that does not start
// with a number counts as 0.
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

const T_SpreatTable* CSpreadTables::FindTable(int iMarketId, const CString& StrTableId) const
{
  const T_MarketSpreatTable* pEntry = nullptr;
  for (int i = 0; i < (int)m_aMarketTables.GetSize() && pEntry == nullptr; i++)
    if (m_aMarketTables[i].m_iMarketId == iMarketId)
      pEntry = &m_aMarketTables[i];
  if (pEntry == nullptr)
    return nullptr;
  const long lTableId = DecimalOf(StrTableId);
  for (int i = 0; i < (int)pEntry->m_aSpreatTables.GetSize(); i++)
    if (DecimalOf(pEntry->m_aSpreatTables[i].m_StrName) == lTableId)
      return &pEntry->m_aSpreatTables[i];
  return nullptr;
}

float CSpreadTables::GetSpreadStep(int iMarketId, const CString& StrTableId, float fPrice, int iUp) const
{
  const T_SpreatTable* pTable = FindTable(iMarketId, StrTableId);
  if (pTable == nullptr)
    return -1;

  const float p = fPrice * 1000.0f;
  if ((float)pTable->m_iTableParam > p)
    return -1;
  for (int i = 0; i < (int)pTable->m_aSpItems.GetSize(); i++)
  {
    const T_SpItem& Band = pTable->m_aSpItems[i];
    // At a price of 10 and a bound of 10000, p equals the bound: with iUp this band matches,
    // without it the search goes on to the next band.
    if (iUp ? (float)Band.m_iUpper >= p : (float)Band.m_iUpper > p)
      return (float)Band.m_iStep / 1000.0f;
  }
  return -1;
}

bool IsOnPriceGrid(double dPrice, double dLower, double dStep, double& dBelow, double& dAbove)
{
  dBelow = dAbove = dPrice;
  if (!(dStep > 0)) return false;
  // A price typed as text is exact; one that went through a float is off by up to a few units of its 24-bit
  // mantissa, far less than any step.
  const double tolerance = std::max(dStep * 1e-6, std::fabs(dPrice) * 2e-7);
  const double steps = (dPrice - dLower) / dStep;
  const double nearest = std::round(steps);
  if (std::fabs(dPrice - (dLower + nearest * dStep)) <= tolerance) return true;
  // With lower 10000, step 50 and price 10020, steps is 0.4, so the neighbours are 10000 and
  // 10050.
  const double whole = std::floor(steps);
  dBelow = dLower + whole * dStep;
  dAbove = dBelow + dStep;
  return false;
}

int CSpreadTables::CheckPriceGrid(int iMarketId, const CString& StrTableId, double dPrice, double& dBelow,
                                  double& dAbove) const
{
  dBelow = dAbove = dPrice;
  const T_SpreatTable* pTable = FindTable(iMarketId, StrTableId);
  if (pTable == nullptr || !std::isfinite(dPrice)) return -1;
  // In thousandths, as the table holds its bounds and steps.
  const double x = dPrice * 1000.0;
  double lower = pTable->m_iTableParam;
  // The margin is 0.05 thousandths up to a price of 250 and grows with the price above that.
  const double edge = std::max(0.05, x * 2e-7);
  if (x < lower - edge) return -1;
  for (int i = 0; i < (int)pTable->m_aSpItems.GetSize(); i++)
  {
    const T_SpItem& Band = pTable->m_aSpItems[i];
    if (x <= Band.m_iUpper + edge)
    {
      double below = 0, above = 0;
      const bool on = IsOnPriceGrid(x, lower, Band.m_iStep, below, above);
      if (!on)
      {
        dBelow = below / 1000.0;
        // The upper neighbour stops at the band's bound, because the next band has a step of its
        // own.
        dAbove = std::min(above, (double)Band.m_iUpper) / 1000.0;
      }
      return on ? 1 : 0;
    }
    lower = Band.m_iUpper;
  }
  return -1;
}

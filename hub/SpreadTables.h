#pragma once
// CSpreadTables: the price-step tables of the markets (spread-table answer, type 61), one entry per
// market, and the price-step lookup used by the quote pages and the order entry. UI thread.

#include "model/MmiCommExtend.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

// Whether the price is a whole number of steps above lower (all three in one unit, the price within the float
// precision of its magnitude), with the nearest grid prices at or below and at or above it. Any thread.
bool IsOnPriceGrid(double dPrice, double dLower, double dStep, double& dBelow, double& dAbove);

class CSpreadTables
{
public:
  // An entry for the market gets a copy of the tables (every entry of that id); else one is appended.
  void StoreSpreadTable(int iMarketId, const CArray<T_SpreatTable>& aTables);
  void StoreSpreadTable(const CMmiRespSpreatTable& Resp) { StoreSpreadTable(Resp.m_iMarketId, Resp.m_aSpreatTables); }
  bool HasMarket(int iMarketId) const;
  // The price step at price in the table tableId (compared as decimal numbers) of the market, or -1.
  // With iUp non-zero a price on a band's upper bound takes that band's step, else the next band's.
  float GetSpreadStep(int iMarketId, const CString& StrTableId, float fPrice, int iUp) const;
  // Whether the price is one of the table's prices: a whole number of its band's steps above the band's lower
  // bound (the table's start for the first band, the band below's upper bound for the others; a bound itself is
  // on the grid). The nearest prices of the grid at or below and at or above come back in dBelow and dAbove
  // (both the price when it is on the grid). 1 on the grid, 0 off it, -1 when the market or the table is
  // unknown or the price outside the table.
  int CheckPriceGrid(int iMarketId, const CString& StrTableId, double dPrice, double& dBelow, double& dAbove) const;

  const CArray<T_MarketSpreatTable>& GetTables() const { return m_aMarketTables; }

private:
  const T_SpreatTable* FindTable(int iMarketId, const CString& StrTableId) const;

  CArray<T_MarketSpreatTable> m_aMarketTables;
};

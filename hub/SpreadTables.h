#pragma once
// CSpreadTables: the price-step tables of the markets (spread-table answer, type 61), one entry per
// market, and the price-step lookup used by the quote pages and the order entry. UI thread.

#include "model/MmiCommExtend.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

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

  const CArray<T_MarketSpreatTable>& GetTables() const { return m_aMarketTables; }

private:
  CArray<T_MarketSpreatTable> m_aMarketTables;
};

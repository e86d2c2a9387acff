/*
 * Keeps a breed's markets in show order and finds them by id or by the merchandise they hold. Id
 * lookups go through the index map, so additions hand vector and map to one helper together.
 */
#include "model/Breed.h"

#include "model/Market.h"
#include "model/Merch.h"
#include "model/detail/ShowOrder.h"

namespace {
int MarketIdOf(const CMarket& m) { return m.m_iMarketId; }
}  // namespace

CBreed::CBreed() { m_aMarkets.reserve(10); }

CBreed::~CBreed() = default;

bool CBreed::FindMarket(int marketId, int& index, CMarket*& market) const
{
  return model::detail::FindMapped(m_aMarkets, m_mapMarketIndex, marketId, MarketIdOf, index, market);
}

bool CBreed::FindMerchByCode(const CString& code, CMerch*& merch) const
{
  merch = nullptr;
  // Asks each market in turn, skipping null entries.
  for (const auto& m : m_aMarkets)
    if (m && m->FindMerch(code, merch)) return true;
  return false;
}

void CBreed::AddMarket(std::unique_ptr<CMarket> market)
{
  if (!market) return;
  model::detail::InsertInShowOrder(m_aMarkets, m_mapMarketIndex, std::move(market), MarketIdOf);
}

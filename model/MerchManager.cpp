/*
 * Keeps the breeds and searches through them for markets and merchandise. Look-ups by market id go
 * from breed to market to merchandise, while those by name or by code alone walk the breeds in
 * their stored order and stop at the first match. The breed list and its id index are filled and
 * cleared together.
 */
#include "model/MerchManager.h"

#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/detail/ShowOrder.h"

namespace {
int BreedIdOf(const CBreed& b) { return b.m_iBreedId; }
}  // namespace

CMerchManager::CMerchManager() = default;

CMerchManager::~CMerchManager() { Clear(); }

// Destroys the breeds, so pointers obtained from earlier look-ups must be dropped before this
// call.
void CMerchManager::Clear()
{
  m_bMarketsReady = 0;
  m_aBreeds.clear();
  m_mapBreedIndex.clear();
}

void CMerchManager::AddBreed(std::unique_ptr<CBreed> breed)
{
  if (!breed) return;
  // Takes over the breed and updates list and index in one call; FindBreed must use the same
  // BreedIdOf key.
  model::detail::InsertInShowOrder(m_aBreeds, m_mapBreedIndex, std::move(breed), BreedIdOf);
}

bool CMerchManager::FindBreed(int breedId, int& index, CBreed*& breed) const
{
  return model::detail::FindMapped(m_aBreeds, m_mapBreedIndex, breedId, BreedIdOf, index, breed);
}

bool CMerchManager::FindMarket(int marketId, CMarket*& market) const
{
  market = nullptr;
  int index;
  for (const auto& breed : m_aBreeds)
    if (breed && breed->FindMarket(marketId, index, market)) return true;
  return false;
}

bool CMerchManager::FindMarketByName(const CString& name, CMarket*& market) const
{
  market = nullptr;
  for (const auto& breed : m_aBreeds) {
    if (!breed) continue;
    // Names are compared without regard to case.
    for (const auto& m : breed->m_aMarkets)
      if (m && m->m_StrShortName.CompareNoCase(name) == 0) {
        market = m.get();
        return true;
      }
  }
  return false;
}

bool CMerchManager::FindMerch(const CString& code, int marketId, CMerch*& merch) const
{
  merch = nullptr;
  CMarket* market;
  // The market is read only after FindMarket has succeeded.
  return FindMarket(marketId, market) && market->FindMerch(code, merch);
}

bool CMerchManager::FindMerchByCode(const CString& code, CMerch*& merch) const
{
  merch = nullptr;
  for (const auto& breed : m_aBreeds) {
    if (!breed) continue;
    // A code listed in several markets yields the one met first.
    for (const auto& m : breed->m_aMarkets)
      if (m && FindMerch(code, m->m_iMarketId, merch)) return true;
  }
  return false;
}

bool CMerchManager::StepMerch(const CMerch* merch, int step, CMerch*& out) const
{
  out = nullptr;
  if (!merch || !merch->m_pMarket) return false;
  const CMarket& market = *merch->m_pMarket;
  int index;
  CMerch* held;
  // Stepping needs the very object its market holds, not merely one with the same code.
  if (!market.FindMerch(merch->m_StrCode, index, held) || held != merch) return false;
  const int count = (int)market.m_aMerchs.size();
  // Adding count keeps the sum from going negative and wraps at both ends: among 5, stepping -1
  // from index 0 gives 4, and +1 from index 4 gives 0. A lone merchandise steps to itself.
  out = market.m_aMerchs[(size_t)((index + step + count) % count)].get();
  return out != nullptr;
}

bool CMerchManager::GetNextMerch(const CMerch* merch, CMerch*& next) const { return StepMerch(merch, 1, next); }

bool CMerchManager::GetPrevMerch(const CMerch* merch, CMerch*& prev) const { return StepMerch(merch, -1, prev); }

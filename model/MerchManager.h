#pragma once
// CMerchManager: the program's model of every market it may show: breeds, their markets and their
// merchandise. One per data hub, which fills it and hands its lookups to the views. Runs on the UI
// thread and takes no lock.
//
// Pointers that the lookups hand out stay valid until Clear or the manager's destruction.

#include <map>
#include <memory>
#include <vector>

#include "platform/core/String.h"

class CBreed;
class CMarket;
class CMerch;

class CMerchManager
{
public:
  CMerchManager();
  ~CMerchManager();
  CMerchManager(const CMerchManager&) = delete;
  CMerchManager& operator=(const CMerchManager&) = delete;

  // Deletes every breed with its markets and merchandise; m_bMarketsReady becomes 0.
  void Clear();
  // Takes ownership (null is ignored); the breed goes before the first breed of a greater m_iShowId.
  void AddBreed(std::unique_ptr<CBreed> breed);

  bool FindBreed(int breedId, int& index, CBreed*& breed) const;
  // Asks each breed in order; the first hit wins.
  bool FindMarket(int marketId, CMarket*& market) const;
  // The first market whose short name equals name, ignoring case.
  bool FindMarketByName(const CString& name, CMarket*& market) const;
  // The lookup every view uses.
  bool FindMerch(const CString& code, int marketId, CMerch*& merch) const;
  // The first merchandise of the code in the model's order of breeds and markets.
  bool FindMerchByCode(const CString& code, CMerch*& merch) const;
  // The following (preceding) merchandise of the same market, wrapping around.
  bool GetNextMerch(const CMerch* merch, CMerch*& next) const;
  bool GetPrevMerch(const CMerch* merch, CMerch*& prev) const;

  std::vector<std::unique_ptr<CBreed>> m_aBreeds;  // ascending by m_iShowId
  std::map<int, int> m_mapBreedIndex;              // breed id -> index in m_aBreeds
  int m_bMarketsReady = 0;                         // set by the data hub once the market list is synchronised

private:
  bool StepMerch(const CMerch* merch, int step, CMerch*& out) const;
};

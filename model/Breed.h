#pragma once
// CBreed: a group of markets (a big market of the login reply). Owned by CMerchManager. Runs on the UI
// thread.

#include <map>
#include <memory>
#include <vector>

#include "model/Broker.h"
#include "platform/core/String.h"

class CMarket;
class CMerch;

class CBreed
{
public:
  CBreed();
  ~CBreed();
  CBreed(const CBreed&) = delete;
  CBreed& operator=(const CBreed&) = delete;

  // The market of the id; index -1 and null when there is none.
  bool FindMarket(int marketId, int& index, CMarket*& market) const;
  // The first market of the breed, in order, that holds the code.
  bool FindMerchByCode(const CString& code, CMerch*& merch) const;
  // Takes ownership; the market goes before the first market of a greater m_iShowId.
  void AddMarket(std::unique_ptr<CMarket> market);

  int m_iBreedId = 0;
  int m_iShowId = -1;
  CString m_StrName;
  CString m_StrEnName;
  std::vector<std::unique_ptr<CMarket>> m_aMarkets;  // ascending by m_iShowId
  std::map<int, int> m_mapMarketIndex;               // market id -> index in m_aMarkets
  std::vector<std::unique_ptr<CBroker>> m_aBrokers;  // stays empty
  std::map<CString, int> m_mapBrokerIndex;
};

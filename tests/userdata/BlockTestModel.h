/*
 * Builds a fixed tree of breeds, markets and merchandise during construction. Ownership passes
 * down into the model, while markets, a, hk and gem keep plain pointers into it. Those pointers
 * are valid while the model keeps its objects.
 */
#pragma once
// A small merchandise model for the block tests: breed 0 "上海" with market 1 "上证A股" (600000..600004)
// and breed 2 "香港" with market 2002 "港股" (00005) and market 2006 "创业板" (08001).

#include <map>
#include <memory>

#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"

struct CBlockTestModel
{
  CBlockTestModel()
  {
    const struct
    {
      int breed;
      const wchar_t* breedName;
      int market;
      const wchar_t* marketName;
    } layout[] = {{0, L"上海", 1, L"上证A股"}, {2, L"香港", 2002, L"港股"}, {2, L"香港", 2006, L"创业板"}};
    std::map<int, std::unique_ptr<CBreed>> breeds;
    for (const auto& row : layout) {
      // Rows with the same breed id share one object: the two rows of breed 2 create it once and
      // add two markets.
      auto& breed = breeds[row.breed];
      if (!breed) {
        breed = std::make_unique<CBreed>();
        breed->m_iBreedId = row.breed;
        breed->m_iShowId = row.breed;
        breed->m_StrName = row.breedName;
      }
      auto market = std::make_unique<CMarket>(breed.get());
      market->m_iMarketId = row.market;
      market->m_iShowId = row.market;
      market->m_StrShortName = row.marketName;
      // The pointer is taken before the move below empties market.
      markets[row.market] = market.get();
      breed->AddMarket(std::move(market));
    }
    for (auto& [id, breed] : breeds) model.AddBreed(std::move(breed));
    for (int i = 0; i < 5; ++i) a[i] = Add(1, CString(L"60000") + CString(std::to_wstring(i).c_str()));
    hk = Add(2002, L"00005");
    gem = Add(2006, L"08001");
  }

  CMerch* Add(int market, const CString& code)
  {
    CMerchInfo info;
    info.m_iMarketId = market;
    info.m_StrCode = code;
    // The market id must come from the layout above; an unknown one would yield a null pointer
    // here.
    return markets[market]->AddMerch(info);
  }

  CMerchManager model;
  std::map<int, CMarket*> markets;
  CMerch* a[5] = {};
  CMerch* hk = nullptr;
  CMerch* gem = nullptr;
};

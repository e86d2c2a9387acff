/*
 * Builds breeds, markets and merchandises for tests, from the top down: a breed goes into the
 * manager, a market into that breed, a merchandise into that market. Fields the helpers don't set
 * keep the model's defaults.
 */
#pragma once
// A small merchandise model for the hub service tests.

#include <memory>

#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"

namespace hubtest {

inline CMarket* AddMarket(CBreed& Breed, int iId, const wchar_t* pszName, const wchar_t* pszEnName)
{
  auto pMarket = std::make_unique<CMarket>(&Breed);
  pMarket->m_iMarketId = iId;
  pMarket->m_iShowId = iId;
  pMarket->m_StrName = pszName;
  pMarket->m_StrEnName = pszEnName;
  // Taken before the move, which empties the unique_ptr. The caller gets a plain pointer and must
  // not delete it.
  CMarket* pRaw = pMarket.get();
  Breed.AddMarket(std::move(pMarket));
  return pRaw;
}

inline CMerch* AddMerch(CMarket& Market, const wchar_t* pszCode, const wchar_t* pszName, int iSaveDec = 2)
{
  CMerchInfo Info;
  // The id comes from the market, so set it before adding merchandise.
  Info.m_iMarketId = Market.m_iMarketId;
  Info.m_StrCode = pszCode;
  Info.m_StrName = pszName;
  Info.m_StrEnName = L"";
  Info.m_iSaveDec = iSaveDec;
  return Market.AddMerch(Info);
}

inline CBreed* AddBreed(CMerchManager& Model, int iId, const wchar_t* pszName, const wchar_t* pszEnName)
{
  auto pBreed = std::make_unique<CBreed>();
  pBreed->m_iBreedId = iId;
  pBreed->m_iShowId = iId;
  pBreed->m_StrName = pszName;
  pBreed->m_StrEnName = pszEnName;
  CBreed* pRaw = pBreed.get();
  Model.AddBreed(std::move(pBreed));
  return pRaw;
}

}  // namespace hubtest

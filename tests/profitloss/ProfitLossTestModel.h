#pragma once
// A small merchandise model for the profit and loss tests, installed as the calculator's model while it lives:
// "000001" both as the stock 平安银行 (market 1000) and as the index 上证指数 (market 1, listed first), and
// "00005" 汇丰控股 / 滙豐控股 in market 2002. Built into a model of its own, or into a hub's.

#include <map>
#include <memory>

#include "features/profitloss/ProfitLossMarket.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "model/RealtimePrice.h"

struct CProfitLossTestModel
{
  explicit CProfitLossTestModel(CMerchManager* into = nullptr) : target(into ? *into : model)
  {
    auto breed = std::make_unique<CBreed>();
    breed->m_iBreedId = 0;
    breed->m_StrName = L"沪深";
    for (int id : {1, 1000, 2002}) {
      auto market = std::make_unique<CMarket>(breed.get());
      market->m_iMarketId = id;
      market->m_iShowId = id;
      markets[id] = market.get();
      breed->AddMarket(std::move(market));
    }
    target.AddBreed(std::move(breed));
    index = Add(1, L"000001", L"上证指数", L"上證指數", 2);
    stock = Add(1000, L"000001", L"平安银行", L"平安銀行", 2);
    hk = Add(2002, L"00005", L"汇丰控股", L"滙豐控股", 3);
    CProfitLossMarket::SetModelSource([this] { return &target; });
  }
  ~CProfitLossTestModel() { CProfitLossMarket::SetModelSource(nullptr); }

  CMerch* Add(int market, const wchar_t* code, const wchar_t* name, const wchar_t* traditional, int decimals)
  {
    CMerchInfo info;
    info.m_iMarketId = market;
    info.m_StrCode = code;
    info.m_StrName = name;
    info.m_StrText6 = traditional;
    info.m_iSaveDec = decimals;
    return markets[market]->AddMerch(info);
  }

  static void SetPrice(CMerch* merch, float price)
  {
    if (!merch->m_pRealtimePrice) merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    merch->m_pRealtimePrice->m_fPriceNew = price;
  }

  CMerchManager model;
  CMerchManager& target;  // the model built (this one's own or a hub's)
  std::map<int, CMarket*> markets;
  CMerch* index = nullptr;
  CMerch* stock = nullptr;
  CMerch* hk = nullptr;
};

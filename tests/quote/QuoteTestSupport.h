#pragma once
// What the quote-page tests share: a hub over a recording market-data manager whose model holds a Hong Kong
// stock "00700" (market 2002) with a ten-level price record and order counts, a warrant of 2003 with its
// underlying "00005", the indices "HSI" and "HSCEI" in 2005, a spread table of two bands and ticks over two
// trading days; and a dark face for rendered pictures.

#include <QColor>
#include <QImage>

#include <algorithm>
#include <memory>
#include <vector>

#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/SysFace.h"
#include "model/Breed.h"
#include "model/FinanceData.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchTimeSales.h"
#include "model/RealtimePrice.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace quotetest {

// 2026-03-10, a Tuesday, 00:00 of the exchanges' clock; the day before is a trading day too.
inline const CGmtTime kQuoteDate(2026, 3, 10, 0, 0, 0, 0);

inline CGmtTime At(int hour, int minute, int dayOffset = 0)
{
  return CGmtTime(kQuoteDate.GetTime() + (int64_t)dayOffset * 86400 + hour * 3600 + minute * 60);
}

struct CQuoteHub
{
  CQuoteHub() : hub(&manager, nullptr, nullptr, nullptr)
  {
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    hubtest::BuildModel(hub.m_MerchManager,
                        {{2002, {L"00700", L"00005"}}, {2003, {L"12345"}}, {2005, {L"HSI", L"HSCEI"}}});
    for (const auto& breed : hub.m_MerchManager.m_aBreeds)
      for (const auto& market : breed->m_aMarkets) {
        const int id = market->m_iMarketId;
        market->m_iMarketKind = id == 2002 ? 4 : id == 2003 ? 7 : 3;
        // Sessions 09:30-12:00 and 13:00-16:00; the day is initialised at 08:00.
        market->m_iTimeInit = 8 * 60;
        market->m_aOpenCloseTimes.Add(T_OpenCloseTime{9 * 60 + 30, 12 * 60});
        market->m_aOpenCloseTimes.Add(T_OpenCloseTime{13 * 60, 16 * 60});
        market->m_aRecentTradingDays.Add(CGmtTime(kQuoteDate.GetTime() - 86400));
        market->m_aRecentTradingDays.Add(kQuoteDate);
      }
    stock = Merch(2002, L"00700");
    stock->m_StrName = L"腾讯控股";
    stock->m_iSaveDec = 3;
    stock->m_iInt2 = 100;        // lot size
    stock->m_StrText11 = L"1";   // spread table
    stock->m_iInt8 = 0x100;      // a quote page takes it
    auto price = std::make_unique<CRealtimePrice>();
    price->m_iMarketId = 2002;
    price->m_StrCode = L"00700";
    price->m_fPricePrevClose = 400.0f;
    price->m_fPriceNew = 402.4f;
    price->m_fPriceHigh = 405.0f;
    price->m_fPriceLow = 398.2f;
    price->m_fPriceAvg = 401.5f;
    price->m_fVolumeTotal = 12345678.0f;
    price->m_fAmount = 4.9e9f;
    for (int k = 0; k < 10; ++k) {
      price->m_astBuyPrices[k] = {402.2f - 0.2f * (float)k, 1000.0f * (float)(k + 1), k + 1};
      price->m_astSellPrices[k] = {402.4f + 0.2f * (float)k, 2000.0f * (float)(k + 1), 3 * (k + 1)};
    }
    price->m_astSellPrices[9].m_iCount = 100;
    // The bid and ask quoted apart from the level tables, as the servers send them.
    price->m_fBuyPrice = 402.2f;
    price->m_fSellPrice = 402.4f;
    stock->m_pRealtimePrice = std::move(price);
    stock->m_pFinanceData = std::make_unique<CFinanceData>();
    stock->m_pFinanceData->m_StrText1 = L"HKD";
    stock->m_pFinanceData->m_afFigures[EFFMarketValue] = 3.85e12f;
    stock->m_pFinanceData->m_afFigures[EFFPriceEarnings] = 18.5f;
    stock->m_pFinanceData->m_afFigures[EFFYield] = 1.2f;
    stock->m_pFinanceData->m_afFigures[EFFHigh52Week] = 420.0f;
    stock->m_pFinanceData->m_afFigures[EFFLow52Week] = 280.5f;

    underlying = Merch(2002, L"00005");
    underlying->m_StrName = L"汇丰控股";
    underlying->m_iInt8 = 0x100;
    warrant = Merch(2003, L"12345");
    warrant->m_StrName = L"汇丰购A";
    warrant->m_iInt8 = 0x100;
    hsi = Merch(2005, L"HSI");
    hscei = Merch(2005, L"HSCEI");

    // The spread table "1" of market 2002: steps 0.01 up to 1.00 and 0.20 up to 500.00 (prices in
    // thousandths).
    T_SpreatTable table;
    table.m_StrName = L"1";
    table.m_aSpItems.Add(T_SpItem{1000, 10});
    table.m_aSpItems.Add(T_SpItem{500000, 200});
    CArray<T_SpreatTable> tables;
    tables.Add(table);
    hub.GetSpreadTables().StoreSpreadTable(2002, tables);

    hub.SetServerTimeForTest(At(14, 30));
  }

  CMerch* Merch(int market, const wchar_t* code)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }

  // Ticks at the given times (oldest first), each with its price, volume and trade type.
  struct TickSpec
  {
    CGmtTime time;
    float price;
    float volume;
    int type;
  };
  void SetTicks(CMerch* merch, const std::vector<TickSpec>& ticks)
  {
    merch->m_pTimeSales = std::make_unique<CMerchTimeSales>();
    for (const TickSpec& s : ticks) {
      CTick tick;
      tick.m_TimeCurrent = CMsTime(s.time);
      tick.m_fPrice = s.price;
      tick.m_fVolume = s.volume;
      tick.m_iFlag = s.type;
      merch->m_pTimeSales->m_aTicks.Add(tick);
    }
  }

  std::vector<hubtest::SentRequest> Sent(int type) const
  {
    std::vector<hubtest::SentRequest> out;
    for (const auto& r : manager.requests)
      if (r.type == type) out.push_back(r);
    return out;
  }

  hubtest::FakeDataManager manager;
  CViewData hub;
  CMerch* stock = nullptr;
  CMerch* underlying = nullptr;
  CMerch* warrant = nullptr;
  CMerch* hsi = nullptr;
  CMerch* hscei = nullptr;
};

// Distinct colours for rendered pictures: black background, light text, one colour per quote-page field.
inline void SetQuoteTestFace(CIoViewBase& view)
{
  for (int key = 0; key < ESCCount; ++key) view.SetIoViewColor(key, RGB(120 + key, 200 - key, 90 + 2 * key));
  view.SetIoViewColor(ESCBackground, RGB(0, 0, 0));
  view.SetIoViewColor(ESCText, RGB(230, 230, 230));
  view.SetIoViewColor(ESCStock_Name, RGB(255, 255, 0));
  view.SetIoViewColor(ESCPriceField, RGB(230, 230, 230));
  view.SetIoViewColor(ESCBuyBrokerage, RGB(255, 80, 80));
  view.SetIoViewColor(ESCSellBrokerage, RGB(80, 255, 80));
  view.SetIoViewColor(ESCSpreadsTrading, RGB(0, 200, 255));
  view.SetIoViewColor(ESCRelatedStocks, RGB(255, 160, 0));
}

// The pixels of exactly the colour inside r (clipped to the image).
inline int CountColour(const QImage& image, const CRect& r, COLORREF clr)
{
  const QColor colour(GetRValue(clr), GetGValue(clr), GetBValue(clr));
  int n = 0;
  for (int y = std::max(0, (int)r.top); y < std::min(image.height(), (int)r.bottom); ++y)
    for (int x = std::max(0, (int)r.left); x < std::min(image.width(), (int)r.right); ++x)
      if (image.pixelColor(x, y) == colour) ++n;
  return n;
}

}  // namespace quotetest

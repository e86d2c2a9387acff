#pragma once
// What the trade-flow tests share: a hub over a recording market-data manager whose model holds a mainland
// stock (600000, market 0), a Hong Kong stock (00700, market 2002), a merchandise of market 2001 with special
// trades (08001), a mainland futures contract of market kind 0 (IF2603, market 4001) and the index "HSI" (market
// 2005), all trading 09:30-12:00 and 13:00-16:00 with the day initialised at 08:00 on two trading days; ticks
// made to order; broker records; and a face of plain colours for rendered pictures.

#include <QColor>

#include <cstdlib>
#include <memory>
#include <vector>

#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/SysFace.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchTimeSales.h"
#include "model/RealtimePrice.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace flowtest {

// 2026-03-10, a Tuesday, 00:00 of the exchanges' clock; the day before is a trading day too.
inline const CGmtTime kFlowDate(2026, 3, 10, 0, 0, 0, 0);

inline CGmtTime At(int hour, int minute, int second = 0, int dayOffset = 0)
{
  return CGmtTime(kFlowDate.GetTime() + (int64_t)dayOffset * 86400 + hour * 3600 + minute * 60 + second);
}

struct TickSpec
{
  CGmtTime time;
  float price;
  float volume;
  int side = 0;     // 1 active sell, 2 active buy
  int type = 0;     // trade type
  float hold = 0;   // open interest after the trade
};

inline CTick MakeTick(const TickSpec& s)
{
  CTick tick;
  tick.m_TimeCurrent = CMsTime(s.time);
  tick.m_fPrice = s.price;
  tick.m_fVolume = s.volume;
  tick.m_fAmount = s.price * s.volume;
  tick.m_iTradeKind = s.side;
  tick.m_iFlag = s.type;
  tick.m_fHold = s.hold;
  return tick;
}

struct CFlowHub
{
  CFlowHub() : hub(&manager, nullptr, nullptr, nullptr)
  {
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    hubtest::BuildModel(hub.m_MerchManager, {{0, {L"600000", L"600001", L"60\"0<0&"}},
                                             {2001, {L"08001"}},
                                             {2002, {L"00700"}},
                                             {2005, {L"HSI"}},
                                             {4001, {L"IF2603"}}});
    for (const auto& breed : hub.m_MerchManager.m_aBreeds)
      for (const auto& market : breed->m_aMarkets) {
        const int id = market->m_iMarketId;
        market->m_iMarketKind = id == 4001 ? 0 : id == 2005 ? 3 : id == 0 ? 1 : 4;
        market->m_iTimeInit = 8 * 60;
        market->m_aOpenCloseTimes.Add(T_OpenCloseTime{9 * 60 + 30, 12 * 60});
        market->m_aOpenCloseTimes.Add(T_OpenCloseTime{13 * 60, 16 * 60});
        market->m_aRecentTradingDays.Add(CGmtTime(kFlowDate.GetTime() - 86400));
        market->m_aRecentTradingDays.Add(kFlowDate);
      }
    stock = Merch(0, L"600000");
    stock->m_StrName = L"浦发银行";
    stock->m_iSaveDec = 2;
    hk = Merch(2002, L"00700");
    hk->m_StrName = L"腾讯控股";
    hk->m_iSaveDec = 3;
    special = Merch(2001, L"08001");
    special->m_StrName = L"创业一号";
    special->m_iSaveDec = 3;
    futures = Merch(4001, L"IF2603");
    futures->m_StrName = L"沪深300指数2603";
    futures->m_iSaveDec = 1;
    hsi = Merch(2005, L"HSI");
    hsi->m_StrName = L"恒生指数";
    hsi->m_iSaveDec = 2;
    for (CMerch* merch : {stock, hk, special, futures, hsi}) SetReference(merch, 10.0f, 1000.0f);
    hub.SetServerTimeForTest(At(14, 30));
  }

  CMerch* Merch(int market, const wchar_t* code)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }

  // The quote of the day, which gives the previous close (and settlement) and open interest; 0 leaves the
  // reference unknown.
  void SetReference(CMerch* merch, float price, float hold)
  {
    auto quote = std::make_unique<CRealtimePrice>();
    quote->m_iMarketId = merch->m_iMarketId;
    quote->m_StrCode = merch->m_StrCode;
    quote->m_TimeCurrent = CMsTime(At(14, 29));
    quote->m_fPricePrevClose = price;
    quote->m_fPricePrevBalance = price;
    quote->m_fHoldPrev = hold;
    quote->m_fPriceNew = price;
    merch->m_pRealtimePrice = std::move(quote);
  }

  void SetTicks(CMerch* merch, const std::vector<CTick>& ticks)
  {
    merch->m_pTimeSales.reset();
    AddTicks(merch, ticks);
  }
  void AddTicks(CMerch* merch, const std::vector<CTick>& ticks)
  {
    if (!merch->m_pTimeSales) merch->m_pTimeSales = std::make_unique<CMerchTimeSales>();
    for (const CTick& t : ticks) merch->m_pTimeSales->m_aTicks.Add(t);
  }
  // n ticks of the day from 09:30 on, one every 20 seconds, prices 10.00 + (i % 7 - 3) / 100, sides alternating.
  static std::vector<CTick> DayTicks(int n, int dayOffset = 0, float hold = 1000)
  {
    std::vector<CTick> ticks;
    for (int i = 0; i < n; ++i) {
      const int seconds = 9 * 3600 + 30 * 60 + 20 * i;
      TickSpec s{At(seconds / 3600, seconds / 60 % 60, seconds % 60, dayOffset), 10.0f + (float)(i % 7 - 3) / 100.0f,
                 (float)(100 + i), 1 + i % 2, 0, hold + (float)i};
      ticks.push_back(MakeTick(s));
    }
    return ticks;
  }

  std::vector<hubtest::SentRequest> Sent(int type) const
  {
    std::vector<hubtest::SentRequest> out;
    for (const auto& r : manager.requests)
      if (r.type == type) out.push_back(r);
    return out;
  }
  void ClearSent() { manager.requests.clear(); }

  hubtest::FakeDataManager manager;
  CViewData hub;
  CMerch* stock = nullptr;
  CMerch* hk = nullptr;
  CMerch* special = nullptr;
  CMerch* futures = nullptr;
  CMerch* hsi = nullptr;
};

// Whether a pixel is near a colour (text is drawn with smoothed edges).
inline bool NearColour(const QColor& a, COLORREF b, int tolerance = 60)
{
  return std::abs(a.red() - (int)GetRValue(b)) <= tolerance && std::abs(a.green() - (int)GetGValue(b)) <= tolerance &&
         std::abs(a.blue() - (int)GetBValue(b)) <= tolerance;
}

// Plain colours for rendered pictures and colour checks.
inline const COLORREF kBack = RGB(0, 0, 0), kText = RGB(230, 230, 230), kRise = RGB(255, 0, 0),
                      kFall = RGB(0, 255, 0), kKeep = RGB(255, 255, 255), kVolume = RGB(255, 255, 0),
                      kBuyVolume = RGB(255, 64, 64), kSellVolume = RGB(64, 200, 64), kUpdates = RGB(0, 128, 255);

inline void SetFlowFace(CIoViewBase& view)
{
  for (int key = 0; key < ESCCount; ++key) view.SetIoViewColor(key, RGB(100 + key, 100, 100));
  view.SetIoViewColor(ESCBackground, kBack);
  view.SetIoViewColor(ESCText, kText);
  view.SetIoViewColor(ESCRise, kRise);
  view.SetIoViewColor(ESCFall, kFall);
  view.SetIoViewColor(ESCKeep, kKeep);
  view.SetIoViewColor(ESCVolume, kVolume);
  view.SetIoViewColor(ESCBuyVolume, kBuyVolume);
  view.SetIoViewColor(ESCSellVolume, kSellVolume);
  view.SetIoViewColor(ESCRealtimeUpdates, kUpdates);
}

// A view of the given class in a host window, bound to the hub, with the plain face.
template <class View>
struct CViewFixture
{
  CViewFixture() { view.SetViewData(&f.hub); }
  ~CViewFixture()
  {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  void Create(const CRect& rc)
  {
    ASSERT_TRUE(iotest::CreateIn(host, view, rc));
    SetFlowFace(view);
    iotest::DrainPosted();
  }
  // The merchandise with these ticks in its cache, as the hub's notices bring it.
  void Show(CMerch* merch, const std::vector<CTick>& ticks)
  {
    f.SetTicks(merch, ticks);
    view.OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrCode, merch);
    view.OnVDataMerchTimeSalesUpdate(merch);
  }

  CFlowHub f;
  CWnd host;
  View view;
};

}  // namespace flowtest

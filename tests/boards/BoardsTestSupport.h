#pragma once
// What the Hong Kong board tests share: a hub over a recording market-data manager with a small model (an index
// market with HSI, HSCEI, HSCACI and GEM; a futures market of report type 5 with the HSI and HHI classes, month
// codes, a continuous code and a contract of another kind; Hong Kong stocks and Shanghai A shares for the A/H
// pairs; "CNY" and "HKD"), the recorded requests by type, and a host window to create boards in.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/report/ReportScheme.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommBasePlugIn.h"
#include "model/RealtimePrice.h"
#include "tests/common/PrintCString.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace boardstest {

constexpr int kIndexMarket = 2005, kFuturesMarket = 2007, kHKMarket = 2002, kAMarket = 1, kRateMarket = 4000;

// build/test-png/<name>.
std::string PngPath(const std::string& name);

// A light face of distinct colours: white background, dark text, red rises, green falls.
inline void SetTestFace(CIoViewBase& view)
{
  for (int key = 0; key < ESCCount; ++key) view.SetIoViewColor(key, RGB(120 + key, 200 - key, 90 + 2 * key));
  view.SetIoViewColor(ESCBackground, RGB(255, 255, 255));
  view.SetIoViewColor(ESCText, RGB(20, 20, 20));
  view.SetIoViewColor(ESCRise, RGB(220, 0, 0));
  view.SetIoViewColor(ESCFall, RGB(0, 150, 0));
  view.SetIoViewColor(ESCKeep, RGB(60, 60, 60));
  view.SetIoViewColor(ESCRealtimeUpdates, RGB(0, 0, 255));
  view.SetIoViewColor(ESCGridFixedBk, RGB(230, 230, 240));
}

struct CBoardsHub
{
  CBoardsHub() : hub(&manager, nullptr, nullptr, nullptr)
  {
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    std::vector<CString> hk, a;
    for (int i = 0; i < 60; ++i) hk.push_back(CString::Formatted(L"%05d", 100 + i));
    for (int i = 0; i < 60; ++i) a.push_back(CString::Formatted(L"%06d", 600000 + i));
    hubtest::BuildModel(hub.m_MerchManager,
                        {{kIndexMarket, {L"HSI", L"HSCEI", L"HSCACI", L"GEM"}},
                         {kFuturesMarket, {L"HSIH", L"HSIF", L"HSIG", L"HSIC0", L"HSIX", L"HHIF", L"HHIG"}},
                         {kHKMarket, hk},
                         {kAMarket, a},
                         {kRateMarket, {L"CNY", L"HKD"}}});
    for (const auto& breed : hub.m_MerchManager.m_aBreeds)
      for (const auto& market : breed->m_aMarkets)
        market->m_iMarketKind = market->m_iMarketId == kFuturesMarket ? 5 : market->m_iMarketId == kIndexMarket ? 3 : 4;
    Merch(kIndexMarket, L"HSI")->m_StrName = L"恒生指数";
    Merch(kIndexMarket, L"HSI")->m_StrEnName = L"Hang Seng Index";
    for (const wchar_t* idx : {L"HSI", L"HSCEI", L"HSCACI", L"GEM"}) Merch(kIndexMarket, idx)->m_iSaveDec = 2;
    struct T_Future
    {
      const wchar_t* code;
      const wchar_t* cls;
      const wchar_t* kind;
      int expiry;
      const wchar_t* spot;
    };
    // HSIF and HSIH expire on the same day; HSIX is of kind 6.
    for (const T_Future& f : {T_Future{L"HSIH", L"HSI", L"4", 20270128, L"HSI"}, T_Future{L"HSIF", L"HSI", L"4", 20270128, L"HSI"},
                              T_Future{L"HSIG", L"HSI", L"4", 20270225, L"HSI"}, T_Future{L"HSIC0", L"HSI", L"4", 20261230, L"HSI"},
                              T_Future{L"HSIX", L"HSI", L"6", 20261230, L"HSI"}, T_Future{L"HHIF", L"HHI", L"4", 20270128, L"HSCEI"},
                              T_Future{L"HHIG", L"HHI", L"4", 20270225, L"HSCEI"}}) {
      CMerch* m = Merch(kFuturesMarket, f.code);
      m->m_StrText8 = f.cls;
      m->m_StrText9 = f.kind;
      m->m_iInt5 = f.expiry;
      m->m_StrText12 = f.spot;
      m->m_StrName = CString(L"期") + f.code;
    }
  }
  CMerch* Merch(int market, const CString& code)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }
  static CRealtimePrice& Price(CMerch* m, float latest, float prevClose, float volume = 0, float hold = 0)
  {
    if (!m->m_pRealtimePrice) m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    m->m_pRealtimePrice->m_fPriceNew = latest;
    m->m_pRealtimePrice->m_fPricePrevClose = prevClose;
    m->m_pRealtimePrice->m_fVolumeTotal = volume;
    m->m_pRealtimePrice->m_fHold = hold;
    return *m->m_pRealtimePrice;
  }
  std::vector<hubtest::SentRequest> Sent(int type) const { return manager.SentOfType(type); }
  int SentPlugIns(int subType) const { return manager.SentPlugInsOf(subType); }

  hubtest::FakeDataManager manager;
  CViewData hub;
};

// A frame with a main window, so that the boards' menus have an owner to track with.
class CMenuFrame : public iotest::CFakeFrame
{
public:
  CWnd* GetMainFrameWnd() override { return wnd; }
  CWnd* wnd = nullptr;
};

inline QImage Render(CWnd& view)
{
  iotest::DrainPosted();
  return view.GetWidget()->grab().toImage();
}

inline COLORREF PixelAt(const QImage& image, int x, int y)
{
  const QRgb p = image.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

// Whether some pixel of the rectangle has the colour.
inline bool HasColour(const QImage& image, const CRect& rc, COLORREF colour)
{
  for (int y = std::max(0, (int)rc.top); y < std::min(image.height(), (int)rc.bottom); ++y)
    for (int x = std::max(0, (int)rc.left); x < std::min(image.width(), (int)rc.right); ++x)
      if (PixelAt(image, x, y) == colour) return true;
  return false;
}

}  // namespace boardstest

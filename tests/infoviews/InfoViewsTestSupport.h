#pragma once
// What the information-view tests share: a hub over a recording market-data manager with a small model (Hong
// Kong stocks of market 2002 with companies, a bank and stocks of no fundamentals layout, warrants of 2003, the
// indices HSI, HSCEI and HSCCI of 2005, the index future HSIC0 of 2007, a quotes market 24000 and a market of
// kind 0), a block configuration (the default block, 7700, 7800 over stocks and warrants, a collection of
// several blocks; the user collection -200 comes with it), a light face and a host window.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "features/blocks/BlockConfig.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "model/FinanceData.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommBasePlugIn.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace infotest {

constexpr int kHK = 2002, kWarrants = 2003, kIndex = 2005, kFutures = 2007, kQuotes = 24000, kSettled = 5000, kA = 1;

inline void SetTestFace(CIoViewBase& view)
{
  for (int key = 0; key < ESCCount; ++key) view.SetIoViewColor(key, RGB(120 + key, 200 - key, 90 + 2 * key));
  view.SetIoViewColor(ESCBackground, RGB(255, 255, 255));
  view.SetIoViewColor(ESCText, RGB(20, 20, 20));
  view.SetIoViewColor(ESCRise, RGB(220, 0, 0));
  view.SetIoViewColor(ESCFall, RGB(0, 150, 0));
  view.SetIoViewColor(ESCKeep, RGB(60, 60, 60));
  view.SetIoViewColor(ESCGridLine, RGB(200, 200, 200));
  view.SetIoViewColor(ESCVolumn2, RGB(0, 0, 160));
}

inline LOGFONT TestFont(int height)
{
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = 400;
  return lf;
}

struct CInfoHub
{
  CInfoHub() : hub(&manager, nullptr, nullptr, nullptr)
  {
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    std::vector<CString> hk;
    for (int i = 1; i <= 30; ++i) hk.push_back(CString::Formatted(L"%05d", i));
    hk.push_back(L"A&\"1");  // a code with markup characters
    std::vector<CString> a;
    for (int i = 0; i < 30; ++i) a.push_back(CString::Formatted(L"%06d", 600000 + i));
    hubtest::BuildModel(hub.m_MerchManager, {{kHK, hk},
                                             {kWarrants, {L"12345", L"23456", L"34567"}},
                                             {kIndex, {L"HSI", L"HSCEI", L"HSCCI"}},
                                             {kFutures, {L"HSIC0"}},
                                             {kQuotes, {L"XAU", L"XAG", L"WIUS1"}},
                                             {kSettled, {L"RB2705"}},
                                             {kA, a}});
    for (const auto& breed : hub.m_MerchManager.m_aBreeds)
      for (const auto& market : breed->m_aMarkets) {
        const int id = market->m_iMarketId;
        market->m_iMarketKind = id == kSettled ? 0 : id == kIndex ? 3 : 4;
        if (id == kQuotes) market->m_StrShortName = L"环球报价";
      }
    for (const CString& code : hk) {
      CMerch* m = Merch(kHK, code);
      m->m_iInt7 = 1;
      m->m_iSaveDec = 2;
      m->m_StrName = L"股" + code;
    }
    Merch(kHK, L"00005")->m_iInt7 = 2;  // a bank
    Merch(kHK, L"00005")->m_StrName = L"丙银行";
    Merch(kHK, L"00009")->m_iInt7 = 0;  // no fundamentals
    Merch(kHK, L"00010")->m_iInt7 = 3;
    Merch(kIndex, L"HSI")->m_StrName = L"恒生指数";
    for (const wchar_t* code : {L"HSI", L"HSCEI", L"HSCCI"}) Merch(kIndex, code)->m_iSaveDec = 2;
    for (const wchar_t* code : {L"XAU", L"XAG", L"WIUS1"}) Merch(kQuotes, code)->m_iSaveDec = 2;
  }
  CMerch* Merch(int market, const CString& code)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }
  static CRealtimePrice& Price(CMerch* m, float latest, float prevClose)
  {
    if (!m->m_pRealtimePrice) m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    m->m_pRealtimePrice->m_fPriceNew = latest;
    m->m_pRealtimePrice->m_fPricePrevClose = prevClose;
    return *m->m_pRealtimePrice;
  }
  static CFinanceData& Finance(CMerch* m, float unit)
  {
    if (!m->m_pFinanceData) m->m_pFinanceData = std::make_unique<CFinanceData>();
    m->m_pFinanceData->m_afFigures[EFFUnit] = unit;
    return *m->m_pFinanceData;
  }
  std::vector<hubtest::SentRequest> Sent(int type) const { return manager.SentOfType(type); }
  int SentPlugIns(int subType) const { return manager.SentPlugInsOf(subType); }

  hubtest::FakeDataManager manager;
  CViewData hub;
};

// The block configuration of the tests: the default block (沪深A股), the index constituents 7700 (ten Hong Kong
// stocks), the new listings 7800 (stocks and warrants), and a collection of several blocks.
inline void LoadTestBlocks(CViewData& hub)
{
  CBlockConfig* config = CBlockConfig::Instance();
  config->SetMerchModel(&hub.m_MerchManager);
  auto members = [](int market, std::initializer_list<const char*> codes) {
    std::string out;
    for (const char* c : codes) out += "<m c=\"" + std::string(c) + "\" m=\"" + std::to_string(market) + "\"/>";
    return out;
  };
  std::string xml = "<XMLDATA><b0 name=\"常见分类\" id=\"1\"><b1 n=\"沪深A股\" id=\"7000\" t=\"1\"><m c=\"*\" m=\"1\"/></b1>"
                    "</b0><b0 name=\"港股板块\" id=\"3\" s=\"1\">"
                    "<b1 n=\"恒生指数成份股\" id=\"7700\" t=\"0\">" +
                    members(kHK, {"00001", "00002", "00003", "00004", "00005", "00006", "00007", "00008", "00011", "00012"}) +
                    "</b1><b1 n=\"新上市股票\" id=\"7800\" s=\"1\" t=\"0\">" + members(kHK, {"00021", "00022"}) +
                    members(kWarrants, {"12345", "23456", "34567"}) +
                    "</b1><b1 n=\"贵金属\" id=\"8102\" s=\"2\" t=\"0\">" + members(kQuotes, {"XAU", "XAG"}) +
                    "</b1><b1 n=\"世界主要指数\" id=\"8200\" s=\"3\" t=\"0\">" + members(kQuotes, {"WIUS1"}) +
                    "</b1></b0></XMLDATA>";
  ASSERT_EQ(config->LoadFromBytes(platform::WideToGbk(platform::Utf8ToWide(xml))), 1);
}

inline QImage Render(CWnd& view)
{
  iotest::DrainPosted();
  return view.GetWidget()->grab().toImage();
}

inline void SavePng(const QImage& image, const char* name) { image.save(TestImagePath(name)); }

inline COLORREF PixelAt(const QImage& image, int x, int y)
{
  const QRgb p = image.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

inline bool HasColour(const QImage& image, const CRect& rc, COLORREF colour)
{
  for (int y = std::max(0, (int)rc.top); y < std::min(image.height(), (int)rc.bottom); ++y)
    for (int x = std::max(0, (int)rc.left); x < std::min(image.width(), (int)rc.right); ++x)
      if (PixelAt(image, x, y) == colour) return true;
  return false;
}

}  // namespace infotest

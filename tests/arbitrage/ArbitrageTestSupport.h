#pragma once
// Fixtures of the arbitrage tests: a hub over a small merchandise model (an index-futures market 2007 with
// contract months, a market 1 of stocks; each instrument named after its code), quotes set by hand, a
// manager of the run over a file in a per-run folder.

#include <gtest/gtest.h>

#include <memory>

#include "features/alarms/AlarmCenter.h"
#include "features/alarms/ArbitrageManage.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace arbtest {

inline std::string U8(const CString& s)
{
  return platform::WideToUtf8(s.Str());
}

// Sets the quote fields the spread kinds read.
struct T_Quote
{
  float latest = 0;
  float open = 0;
  float prevClose = 0;
  float prevSettle = 0;
  float settle = 0;
  float bid = 0;
  float ask = 0;
};

class ArbitrageFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    hub = std::make_unique<CViewData>(nullptr, nullptr, nullptr, nullptr);
    hubtest::BuildModel(hub->m_MerchManager,
                        {{2007, {L"IF2501", L"IF2502", L"IH2501", L"IF"}}, {1, {L"IF2501", L"600000", L"X-1 Y"}}});
    for (int market : {2007, 1})
      for (const wchar_t* code : {L"IF2501", L"IF2502", L"IH2501", L"IF", L"600000", L"X-1 Y"})
        if (CMerch* m = Find(market, code))
          m->m_StrName = market == 1 && CString(code) == L"IF2501" ? CString(L"IF2501S") : CString(code);
    CIoViewBase::SetDocumentViewData(hub.get());
    manage = std::make_unique<CArbitrageManage>(hub.get());
    manage->SetFilePath(FilePath());
    manage->SetTellDamagedFile(false);
    CArbitrageManage::SetInstanceForTests(manage.get());
  }
  void TearDown() override
  {
    CArbitrageManage::SetInstanceForTests(nullptr);
    manage.reset();
    CIoViewBase::SetDocumentViewData(nullptr);
    hub.reset();
  }

  CString FilePath() const { return CString((work.Path() / "Arbitrage.xml").wstring()); }
  std::string ReadFile() const { return TempWorkDir::ReadFile(work.Path() / "Arbitrage.xml"); }
  void WriteFile(const std::string& text) const { TempWorkDir::WriteFile(work.Path() / "Arbitrage.xml", text); }

  CMerch* Find(int market, const CString& code) const
  {
    CMerch* m = nullptr;
    hub->m_MerchManager.FindMerch(code, market, m);
    return m;
  }
  void Quote(CMerch* m, const T_Quote& q) const
  {
    if (!m->m_pRealtimePrice)
      m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    CRealtimePrice& p = *m->m_pRealtimePrice;
    p.m_iMarketId = m->m_iMarketId;
    p.m_StrCode = m->m_StrCode;
    p.m_fPriceNew = q.latest;
    p.m_fPriceOpen = q.open;
    p.m_fPricePrevClose = q.prevClose;
    p.m_fPricePrevBalance = q.prevSettle;
    p.m_fPriceSettle = q.settle;
    p.m_astBuyPrices[0].m_fPrice = q.bid;
    p.m_astSellPrices[0].m_fPrice = q.ask;
  }

  // A model of the given legs; formulas given as texts ("" for none), with the leg's and the other
  // instruments' names as whole-word names.
  T_Arbitrage Model(int type, int price, CMerch* a, CMerch* b, CMerch* c = nullptr, const CString& fa = CString(),
                    const CString& fb = CString(), std::vector<CMerch*> othersA = {}) const
  {
    T_Arbitrage m;
    m.m_eArbitrage = type;
    m.m_ePrice = price;
    m.m_ArbA.m_pMerch = a;
    m.m_ArbB.m_pMerch = b;
    m.m_ArbC.m_pMerch = c;
    m.m_ArbA.m_aOtherMerch = othersA;
    auto formula = [](T_ArbitrageLeg& leg, const CString& text) {
      if (text.IsEmpty())
        return;
      leg.m_pFormula = std::make_unique<CArbitrageFormula>();
      leg.m_pFormula->SetFormula(text);
      leg.m_pFormula->AddParamName(leg.m_pMerch->m_StrName);
      for (CMerch* o : leg.m_aOtherMerch)
        leg.m_pFormula->AddParamName(o->m_StrName);
    };
    formula(m.m_ArbA, fa);
    formula(m.m_ArbB, fb);
    return m;
  }

  TempWorkDir work;
  std::unique_ptr<CViewData> hub;
  std::unique_ptr<CArbitrageManage> manage;
};

}  // namespace arbtest

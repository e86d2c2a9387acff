// The custom screener's engine over a live login against marketsim: 100 merchandise of 上证A股 screened with
// "最新 > MA5", whose hits are those a check over the answered quotes and indicator values gives; and a run
// whose conditions need every kind of answer (day and month bars, finance files, indicator pairs) ending
// without a time-out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "features/screening/BarSelectStock.h"
#include "hub/ViewData.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/TestHooks.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/common/PrintCString.h"

namespace {

// Checks the screening engine's hits against a separate calculation over the same live model. The
// window class passes hub messages on to the hub, the notify class records what the engine
// reports, and RunToEnd loads the conditions, starts the engine and fires its step timer until it
// finishes or sends a message. Both runs share one session, one hub and the same merchandise
// objects, while each has its own engine and notify.
class CLiveHubOwner : public CWnd
{
public:
  // Borrowed, and null until the window exists, so messages sent during creation go to CWnd.
  CViewData* m_pHub = nullptr;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (m_pHub && message >= UM_ViewData_First && message <= UM_ViewData_Last) {
      m_pHub->OnHubMessage(message, wParam, lParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class CRunNotify : public ISelectStockNotify
{
public:
  void OnSelectStockFinished() override { finished = true; }
  void OnSelectStockStarted() override {}
  void OnSelectStockMessage(CString text) override { messages.push_back(text); }
  void OnSelectStockProgress(int p, int, int) override { processed = p; }
  bool finished = false;
  int processed = 0;
  std::vector<CString> messages;
};

// Takes the first market with this id that holds at least count merchandise. Too few gives an
// empty vector, not a shorter one, which the caller's size check catches. The pointers still
// belong to the market.
std::vector<CMerch*> FirstOfMarket(CViewData& hub, int marketId, size_t count)
{
  for (const auto& breed : hub.m_MerchManager.m_aBreeds)
    for (const auto& market : breed->m_aMarkets)
      if (market->m_iMarketId == marketId && market->m_aMerchs.size() >= count) {
        std::vector<CMerch*> out;
        for (size_t i = 0; i < count; ++i) out.push_back(market->m_aMerchs[i].get());
        return out;
      }
  return {};
}

T_BSSCell Cell(int left, int compare, int right, float value, int link = 0)
{
  T_BSSCell c;
  c.m_iLeftId = left;
  c.m_iCompare = compare;
  c.m_iRightId = right;
  c.m_fValue = value;
  c.m_iLink = link;
  return c;
}

// Runs the engine to its end, stepping it as fast as the answers come.
void RunToEnd(CBarSelectStock& engine, CRunNotify& notify, const std::vector<T_BSSCell>& cells,
              const std::vector<CMerch*>& merchs)
{
  T_BssParam param;
  for (const T_BSSCell& c : cells) param.m_aConditions.Add(c);
  for (CMerch* m : merchs) param.m_aMerchs.Add(m);
  engine.SetParam(param);
  // A failed ASSERT leaves only this helper, not the test, so the caller checks notify.finished
  // itself.
  ASSERT_EQ(engine.Start(), 1);
  ASSERT_TRUE(ProcessUntil(
      [&] {
        platform::FireWindowTimer(engine.GetStepWindow(), CBarSelectStock::kStepTimer);
        // A message ends the wait too, so a run that reports trouble does not use up the whole
        // limit; the caller then expects messages to be empty.
        return notify.finished || !notify.messages.empty();
      },
      60000));
}

TEST(CustomScreeningLiveTest, LatestAboveMa5AgreesWithTheAnswers)
{
  EnsureGuiApplication();
  CLiveLoginSession session("custom_screening_live", 89);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  ASSERT_NE(hub, nullptr);
  CLiveHubOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  // Set before the hub learns of the window, so that its first message there is already forwarded.
  owner.m_pHub = hub;
  hub->SetOwnerWindow(owner.m_hWnd);
  const std::vector<CMerch*> merchs = FirstOfMarket(*hub, 1, 100);
  ASSERT_EQ(merchs.size(), 100u);

  {
    // Declared before the engine, so it outlives the engine that holds its address.
    CRunNotify notify;
    CBarSelectStock engine;
    engine.SetViewData(hub);
    engine.SetNotify(&notify);
    RunToEnd(engine, notify, {Cell(28, EBCGreater, 2, 0)}, merchs);
    EXPECT_TRUE(notify.finished);
    EXPECT_TRUE(notify.messages.empty());
    EXPECT_EQ(notify.processed, 100);
    CArray<CMerch*, CMerch*> results;
    engine.GetResults(results);
    std::set<std::string> hits, expected;
    for (int i = 0; i < results.GetSize(); ++i) hits.insert(platform::WideToUtf8(results[i]->m_StrCode.GetString()));
    int withValues = 0;
    for (CMerch* m : merchs) {
      const auto ma5 = m->m_mapIndexValues.find(1u);
      if (!m->m_pRealtimePrice || ma5 == m->m_mapIndexValues.end()) continue;
      ++withValues;
      // Strictly greater, as in the condition: with an average of 10.00, a price of 10.00 is no
      // hit and 10.01 is one.
      if (m->m_pRealtimePrice->m_fPriceNew > ma5->second.second) expected.insert(platform::WideToUtf8(m->m_StrCode.GetString()));
    }
    // Shows that the skip above left nobody out, so the comparison covers all 100.
    EXPECT_EQ(withValues, 100);
    EXPECT_EQ(hits, expected);
    // Some hits but not all: a screener that passes everything or nothing cannot succeed here.
    EXPECT_FALSE(hits.empty());
    EXPECT_LT(hits.size(), 100u);
    engine.Stop(0);
  }
  {
    // Every kind of answer: day bars and indicator pairs for the crossing, month bars, finance files.
    CRunNotify notify;
    CBarSelectStock engine;
    engine.SetViewData(hub);
    engine.SetNotify(&notify);
    const std::vector<CMerch*> few(merchs.begin(), merchs.begin() + 10);
    RunToEnd(engine, notify,
             {Cell(35, EBCCrossAbove, -1, -100), Cell(45, EBCGreaterEqual, 46, 0, 1), Cell(47, EBCGreater, -1, -1, 1),
              Cell(3, EBCCrossBelow, -1, 1e9f, 1)},
             few);
    EXPECT_TRUE(notify.finished);
    EXPECT_TRUE(notify.messages.empty());
    // Finishing alone does not prove that the data came, so the values are read back before Stop.
    for (CMerch* m : few) {
      SCOPED_TRACE(platform::WideToUtf8(m->m_StrCode.GetString()));
      EXPECT_NE(engine.GetFieldValue(35, m, true), kBssUnavailable) << "three day bars";
      EXPECT_NE(engine.GetFieldValue(45, m, false), kBssUnavailable) << "a month bar";
      EXPECT_NE(engine.GetFieldValue(3, m, true), kBssUnavailable) << "yesterday's MA10";
    }
    engine.Stop(0);
  }

  // The hub lets go of the window before it is destroyed, and the window of the hub, so neither
  // reaches the other during the teardown.
  hub->SetOwnerWindow(nullptr);
  owner.m_pHub = nullptr;
  owner.DestroyWindow();
}

}  // namespace

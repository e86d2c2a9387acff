// The indicator screener's core over a live login against marketsim: 50 merchandise of a user block in mode 0,
// the ex-rights files and then the K-lines asked for, every answer matched by its serial, each merchandise
// calculated on the worker and rated. The answers land in the right merchandise (the "indexdata" cache of each
// code holds the bars the hub's model got for that code) and each rating is that of a direct calculation over
// the model's bars.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "features/screening/IndexChsStkMideCore.h"
#include "features/userdata/UserBlockManager.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "libs/quotehub/AbsDataManager.h"
#include "model/MmiCommQuote.h"
#include "ioview/KLineBarEnd.h"
#include "libs/storehub/AbsOfflineDataManager.h"
#include "platform/core/CodePage.h"
#include "platform/gui/TestHooks.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveHubOwner.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/common/PrintCString.h"

namespace {

// The screener's part: the phases of 0x539 (their texts freed) and the core's calls.
class CLiveIndexOwner : public CWnd, public IIndexChsStkOwner
{
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message == CIndexChsStkMideCore::KMsgProgress) {
      delete reinterpret_cast<CString*>(wParam);
      phases.push_back((int)lParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  void StartWatchdog() override { ++watchdogs; }
  void StopWatchdog() override { --watchdogs; }
  void SetResults(const std::vector<T_IndexChsStkResult>& r) override { results = r; }
  void OnScreeningStopped() override { stopped = true; }
  int Count(int phase) const { return (int)std::count(phases.begin(), phases.end(), phase); }

  std::vector<int> phases;
  std::vector<T_IndexChsStkResult> results;
  int watchdogs = 0;
  bool stopped = false;
};

TEST(IndexScreeningLiveTest, FiftyMerchandiseRatedFromTheirOwnAnswers)
{
  EnsureGuiApplication();
  charttest::CShippedFormulas shipped;  // the trend signals' "SYSTEM" formula as shipped
  CLiveLoginSession session("index_screening_live", 97);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  ASSERT_NE(hub, nullptr);
  CLiveHubOwner hubOwner;
  ASSERT_TRUE(hubOwner.CreateEx(0, nullptr, L"owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  hubOwner.m_pHub = hub;
  hub->SetOwnerWindow(hubOwner.m_hWnd);
  // The first 50 of 上证A股 (market 1).
  std::vector<CMerch*> merchs;
  for (const auto& breed : hub->m_MerchManager.m_aBreeds)
    for (const auto& market : breed->m_aMarkets)
      if (market->m_iMarketId == 1)
        for (size_t i = 0; i < market->m_aMerchs.size() && merchs.size() < 50; ++i)
          merchs.push_back(market->m_aMerchs[i].get());
  ASSERT_EQ(merchs.size(), 50u);
  CUserBlockManager* users = CUserBlockManager::Instance();
  ASSERT_NE(users, nullptr);
  CArray<CMerch*> members;
  for (CMerch* m : merchs) members.Add(m);
  const CString block = CUserBlockManager::GetDefaultGroupName();
  ASSERT_NE(users->ReplaceBlockMerchs(members, block, 0, 0), 0);

  // The core asks for the bars before the servers' time, which the hub learns from the first prices (the frame's
  // reports ask for them as soon as it shows).
  CMmiReqRealtimePrice price;
  price.m_iMarketId = merchs[0]->m_iMarketId;
  price.m_StrCode = merchs[0]->m_StrCode;
  CArray<CMmiReqNode*> nodes;
  ASSERT_GE(hub->GetDataManager()->RequestData(&price, nodes, CAbsDataManager::ERMRoute, -1), 0);
  ASSERT_TRUE(ProcessUntil([&] { return hub->GetServerTime().GetTime() > 1000000000; }, 30000));
  CLiveIndexOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"index owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  {
    CIndexChsStkMideCore core;
    core.SetViewData(hub);
    core.SetOwner(&owner);
    int count = 0;
    const std::vector<CString> blocks = {block};
    const std::vector<T_IndexChsStkCondition> conditions;  // none: every merchandise with a trade is a hit
    core.SetParams(&count, CIndexChsStkMideCore::EMFull, &blocks, &conditions, ENTIDay, 0);
    ASSERT_EQ(count, 50);
    ASSERT_EQ(core.Start(), 1);
    // The timers fired as fast as the answers come.
    ASSERT_TRUE(ProcessUntil(
        [&] {
          platform::FireWindowTimer(core.GetMessageWnd(), CIndexChsStkMideCore::KTimerRequest);
          platform::FireWindowTimer(core.GetMessageWnd(), CIndexChsStkMideCore::KTimerReceive);
          return owner.Count(3) > 0;
        },
        120000));
    EXPECT_FALSE(core.IsRunning());
    EXPECT_EQ(owner.watchdogs, 0);
    EXPECT_FALSE(owner.stopped);
    EXPECT_EQ(owner.Count(0), 50);  // the ex-rights requests
    EXPECT_EQ(owner.Count(1), 50);  // every K-line answer
    EXPECT_EQ(owner.Count(2), 50);  // every merchandise calculated
    EXPECT_EQ(owner.Count(3), 1);
    // Every ex-rights request before the first answer, the end last; answers and calculations interleave.
    const auto firstAnswer = std::find(owner.phases.begin(), owner.phases.end(), 1);
    EXPECT_EQ(std::count(owner.phases.begin(), firstAnswer, 0), 50);
    EXPECT_EQ(owner.phases.back(), 3);
  }
  ASSERT_FALSE(owner.results.empty());
  std::map<CMerch*, T_IndexChsStkResult> rated;
  for (const T_IndexChsStkResult& r : owner.results) rated[r.m_pMerch] = r;
  EXPECT_EQ(rated.size(), owner.results.size());

  CAbsOfflineDataManager* store = hub->GetOfflineDataManager();
  ASSERT_NE(store, nullptr);
  int checked = 0;
  for (CMerch* m : merchs) {
    SCOPED_TRACE(platform::WideToUtf8(m->m_StrCode.GetString()));
    int pos = -1;
    CMerchKLineNode* node = nullptr;
    ASSERT_TRUE(m->FindMerchKLineNode(EKTBDay, pos, node) && node);
    const CKLineArray& bars = node->m_aKLines;
    ASSERT_GE(bars.GetSize(), 200);
    // The cache of this code holds the model's bars of this merchandise, bar for bar.
    CArray<CKLine, CKLine> cached;
    store->ReadOfflineKLines(m->m_iMarketId, m->m_StrCode, CAbsOfflineDataManager::EKTBDay,
                             CAbsOfflineDataManager::EOKTIndexData, cached);
    ASSERT_EQ(cached.GetSize(), bars.GetSize());
    for (INT_PTR i = 0; i < bars.GetSize(); ++i) {
      ASSERT_EQ(cached[i].m_TimeCurrent, bars[i].m_TimeCurrent) << i;
      ASSERT_FLOAT_EQ(cached[i].m_fPriceClose, bars[i].m_fPriceClose) << i;
    }
    // The rating of a direct calculation over the same bars with the merchandise's ex-rights events.
    T_IndexChsStkCalcParam entry;
    entry.m_pMerch = m;
    entry.m_bTwoWay = CIoViewKLine::IsFuturesLike(m) ? 1 : 0;
    entry.m_aKLines.Copy(bars);
    entry.m_aWeights.Copy(m->m_aWeightDatas);
    if (m->m_pMarket) {
      entry.m_iTimeInit = m->m_pMarket->m_iTimeInit;
      entry.m_aSessions.Copy(m->m_pMarket->m_aOpenCloseTimes);
    }
    bool checkToday = true, passed = false;
    CGmtTime end;
    entry.m_bLastBarComplete =
        GetBarEndTime(m, hub, bars[bars.GetSize() - 1].m_TimeCurrent, ENTIDay, 0, checkToday, end, passed, false) &&
                passed
            ? 1
            : 0;
    const auto direct = CIndexChsStkMideCore::Calculate(entry, {}, ENTIDay, 0, nullptr);
    ASSERT_TRUE(direct.m_bCalculated);
    const auto it = rated.find(m);
    EXPECT_EQ(it != rated.end(), direct.m_bHit);
    if (it == rated.end()) continue;
    EXPECT_FLOAT_EQ(it->second.m_fAccuracy, direct.m_fAccuracy);
    EXPECT_FLOAT_EQ(it->second.m_fYield, direct.m_fYield);
    EXPECT_GE(it->second.m_fAccuracy, 0.0f);
    EXPECT_LE(it->second.m_fAccuracy, 1.0f);
    EXPECT_TRUE(std::isfinite(it->second.m_fYield));
    ++checked;
  }
  EXPECT_EQ(checked, (int)owner.results.size());

  hub->SetOwnerWindow(nullptr);
  hubOwner.m_pHub = nullptr;
  hubOwner.DestroyWindow();
  owner.DestroyWindow();
}

}  // namespace

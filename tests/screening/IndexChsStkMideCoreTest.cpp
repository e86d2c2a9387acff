// The index-screening core: requests straight to a fake manager that hands out serials, answers fed through the
// hub's pump, the core's timers fired by hand, the calculation on the real trend-signal rules over a fixture
// formula and the real offline store of the run.

#include "features/screening/IndexChsStkMideCore.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ioview/IoViewBase.h"
#include "ioview/IoViewShare.h"
#include "ioview/formula/library/FormularLib.h"
#include "libs/storehub/OfflineDataManager.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/TempWorkDir.h"
#include "tests/formula/FormulaLibTestSupport.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

using hubtest::ProcessUntil;

// The owner: the 0x539 phases as they arrive and the calls the core makes.
class CCoreOwner : public CWnd, public IIndexChsStkOwner
{
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message == CIndexChsStkMideCore::KMsgProgress) {
      const std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
      phases.push_back((int)lParam);
      texts.push_back(text ? *text : CString());
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  void StartWatchdog() override { calls.push_back("start-watchdog"); }
  void StopWatchdog() override { calls.push_back("stop-watchdog"); }
  void SetResults(const std::vector<T_IndexChsStkResult>& r) override
  {
    results = r;
    calls.push_back("results");
  }
  void OnScreeningStopped() override { calls.push_back("stopped"); }
  bool Make() { return CreateEx(0, nullptr, L"index owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
  bool Ended() const { return std::count(phases.begin(), phases.end(), 3) > 0; }
  int Count(int phase) const { return (int)std::count(phases.begin(), phases.end(), phase); }

  std::vector<int> phases;
  std::vector<CString> texts;
  std::vector<std::string> calls;
  std::vector<T_IndexChsStkResult> results;
};

const CGmtTime kNow(2024, 12, 31, 8, 0, 0);

// Day bars from 2024-01-01 that swing up and down, so the trend rules open and close trades.
CArray<CKLine, CKLine> SwingBars(int count, float phase = 0)
{
  CArray<CKLine, CKLine> bars;
  for (int i = 0; i < count; ++i) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(2024, 1, 1, 0, 0, 0) + CGmtTimeSpan((int64_t)i * 86400);
    const float close = 20.0f + 6.0f * std::sin((float)i / 9.0f + phase);
    k.m_fPriceOpen = close - 0.2f;
    k.m_fPriceClose = close;
    k.m_fPriceHigh = close + 0.5f;
    k.m_fPriceLow = close - 0.7f;
    k.m_fVolume = 1000.0f;
    bars.Add(k);
  }
  return bars;
}

class IndexCoreTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    using namespace formula_lib_test;
    WriteFile(lib.Path(&T_FormularPaths::m_strSys),
              PlainFile({Technical("T", "G",
                                   Index("SYSTEM", "dif21:c-ma(c,3);dif89:c-ma(c,40);qsma:ma(c,5);qsqd:h;qsqdc:l-h;"
                                                   "zhisun:l-1;"))}));
    lib.Load();
    CFormularLib::SetInstance(lib.m_pLib.get());
    store = std::make_unique<COfflineDataManager>();
    ASSERT_EQ(1u, store->Construct());
    ASSERT_TRUE(hubOwner.Make());
    ASSERT_TRUE(owner.Make());
    hub = std::make_unique<CViewData>(&manager, store.get(), nullptr, hubOwner.m_hWnd);
    hubOwner.hub = hub.get();
    hub->m_eLoginState = CViewData::ELSLoginSuccess;
    hub->SetServerTimeForTest(kNow);
    hubtest::BuildModel(hub->m_MerchManager, {{0, {L"600000", L"600001", L"000001"}}});
    Merch(L"600000")->m_pMarket->m_StrShortName = L"M0";  // blocks are found by the market's short name
    Merch(L"600000")->m_pMarket->m_iMarketKind = 1;        // a stock market: ex-rights, long trades only
    CIoViewBase::SetDocumentViewData(hub.get());
    manager.nextSerial = 500;
    core = std::make_unique<CIndexChsStkMideCore>();
    core->SetViewData(hub.get());
    core->SetOwner(&owner);
  }
  void TearDown() override
  {
    core.reset();
    hubtest::Drain();
    platform::SetMessageBoxHook(nullptr);
    CIoViewBase::SetDocumentViewData(nullptr);
    hubOwner.hub = nullptr;
    hub.reset();
    owner.DestroyWindow();
    hubOwner.DestroyWindow();
    store.reset();
    CFormularLib::SetInstance(nullptr);
  }
  int Params(int mode, const std::vector<CString>& blocks, const std::vector<T_IndexChsStkCondition>& conditions = {})
  {
    int count = -1;
    core->SetParams(&count, mode, &blocks, &conditions, ENTIDay, 0);
    return count;
  }
  // Fires the request timer until every request went out (a limit against a core that never gets there).
  void SendAll()
  {
    for (int i = 0; i < 100 && !core->AllRequestsSent(); ++i)
      platform::FireWindowTimer(core->GetMessageWnd(), CIndexChsStkMideCore::KTimerRequest);
    ASSERT_TRUE(core->AllRequestsSent());
  }
  std::vector<hubtest::SentRequest> KLineRequests() const { return manager.OfType(ECTReqMerchKLine); }
  // The answer of a K-line request, through the hub's pump.
  void Answer(const hubtest::SentRequest& sent, const CArray<CKLine, CKLine>& bars)
  {
    const auto* req = static_cast<const CMmiReqMerchKLine*>(sent.req.get());
    auto* answer = new CMmiRespMerchKLine();
    answer->m_MerchKLineNode.m_iMarketId = req->m_iMarketId;
    answer->m_MerchKLineNode.m_StrCode = req->m_StrCode;
    answer->m_MerchKLineNode.m_eKLineTypeBase = req->m_eKLineTypeBase;
    for (INT_PTR i = 0; i < bars.GetSize(); ++i) answer->m_MerchKLineNode.m_aKLines.Add(bars[i]);
    const int before = hub->GetAnswersPumped();
    manager.Queue(answer, 1, SerialOf(sent));
    if (manager.notify) manager.notify->OnDataResponse();
    ASSERT_TRUE(ProcessUntil([&] { return hub->GetAnswersPumped() == before + 1; }));
  }
  long SerialOf(const hubtest::SentRequest& sent) const
  {
    // Every request of these tests is taken, so the nodes stand in the order of the requests.
    for (size_t i = 0; i < manager.requests.size() && i < manager.nodes.size(); ++i)
      if (manager.requests[i].req == sent.req) return manager.nodes[i]->m_lSerial;
    return -1;
  }
  bool RunToEnd()
  {
    return ProcessUntil([&] {
      platform::FireWindowTimer(core->GetMessageWnd(), CIndexChsStkMideCore::KTimerReceive);
      return owner.Ended();
    });
  }
  CMerch* Merch(const CString& code)
  {
    CMerch* merch = nullptr;
    hub->m_MerchManager.FindMerch(code, 0, merch);
    return merch;
  }
  void CacheBars(const CString& code, const CArray<CKLine, CKLine>& bars)
  {
    store->WriteOfflineKLines(0, code, CAbsOfflineDataManager::EKTBDay, CAbsOfflineDataManager::EOKTIndexData, bars);
  }

  TempWorkDir work;
  formula_lib_test::LibFolder lib;
  std::unique_ptr<COfflineDataManager> store;
  hubtest::FakeDataManager manager;
  hubtest::OwnerWnd hubOwner;
  CCoreOwner owner;
  std::unique_ptr<CViewData> hub;
  std::unique_ptr<CIndexChsStkMideCore> core;
};

TEST_F(IndexCoreTest, TheSwingBarsGiveTradesToRate)
{
  // The fixture's precondition: without conditions every merchandise with a trade is a result.
  T_IndexChsStkCalcParam entry;
  entry.m_pMerch = Merch(L"600000");
  for (const CKLine& k : SwingBars(300)) entry.m_aKLines.Add(k);
  const auto outcome = CIndexChsStkMideCore::Calculate(entry, {}, ENTIDay, 0, nullptr);
  EXPECT_TRUE(outcome.m_bCalculated);
  EXPECT_TRUE(outcome.m_bHit);
  EXPECT_GE(outcome.m_fAccuracy, 0.0f);
  EXPECT_LE(outcome.m_fAccuracy, 1.0f);
}

TEST_F(IndexCoreTest, AFullRunRequestsThroughTheManagerAndRatesEveryMerchandise)
{
  ASSERT_EQ(3, Params(CIndexChsStkMideCore::EMFull, {L"M0"}));
  ASSERT_EQ(1, core->Start());
  SendAll();
  // Ex-rights files first, then one K-line request per merchandise: mode 0, connection -1, 300 bars back.
  ASSERT_EQ(3u, manager.OfType(ECTReqPublicFile).size());
  const auto klines = KLineRequests();
  ASSERT_EQ(3u, klines.size());
  for (const auto& sent : klines) {
    EXPECT_EQ(CAbsDataManager::ERMRoute, sent.mode);
    EXPECT_EQ(-1, sent.commId);
    const auto* req = static_cast<const CMmiReqMerchKLine*>(sent.req.get());
    EXPECT_EQ(ERTCountBefore, req->m_eReqType);
    EXPECT_EQ(300, req->m_iCount);
    EXPECT_EQ(kNow, req->m_TimeStart);
  }
  EXPECT_EQ((std::vector<std::string>{"start-watchdog"}), owner.calls);
  for (size_t i = 0; i < klines.size(); ++i) Answer(klines[i], SwingBars(300, (float)i));
  ASSERT_TRUE(RunToEnd());
  // Phases in order: the ex-rights requests, the answers, the calculations, the end once.
  std::vector<int> order = owner.phases;
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  EXPECT_EQ(3, owner.Count(0));
  EXPECT_EQ(3, owner.Count(1));
  EXPECT_EQ(3, owner.Count(2));
  EXPECT_EQ(1, owner.Count(3));
  EXPECT_EQ(L"完成", owner.texts.back());
  EXPECT_EQ(3u, owner.results.size());
  // The hub's last answer stopped the watchdog; the raw bars went to the cache.
  EXPECT_EQ((std::vector<std::string>{"start-watchdog", "stop-watchdog", "results"}), owner.calls);
  CArray<CKLine, CKLine> cached;
  store->ReadOfflineKLines(0, L"600001", CAbsOfflineDataManager::EKTBDay, CAbsOfflineDataManager::EOKTIndexData,
                           cached);
  EXPECT_EQ(300, cached.GetSize());
  EXPECT_FALSE(core->IsRunning());
}

TEST_F(IndexCoreTest, TheRunEndsOnlyAfterEveryRequestWentOut)
{
  ASSERT_EQ(3, Params(CIndexChsStkMideCore::EMFull, {L"M0"}));
  ASSERT_EQ(1, core->Start());
  // The three ex-rights ticks, the switch and the first K-line request.
  for (int i = 0; i < 4; ++i) platform::FireWindowTimer(core->GetMessageWnd(), CIndexChsStkMideCore::KTimerRequest);
  ASSERT_EQ(1u, KLineRequests().size());
  Answer(KLineRequests()[0], SwingBars(300));
  ASSERT_TRUE(ProcessUntil([&] {
    platform::FireWindowTimer(core->GetMessageWnd(), CIndexChsStkMideCore::KTimerReceive);
    return owner.Count(2) == 1;
  }));
  EXPECT_FALSE(owner.Ended());
  EXPECT_TRUE(core->IsRunning());
  SendAll();
  for (size_t i = 1; i < KLineRequests().size(); ++i) Answer(KLineRequests()[i], SwingBars(300));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(3u, owner.results.size());
}

TEST_F(IndexCoreTest, AMerchandiseInTwoBlocksIsScreenedTwice)
{
  ASSERT_EQ(6, Params(CIndexChsStkMideCore::EMFull, {L"M0", L"M0"}));
  ASSERT_EQ(0, Params(CIndexChsStkMideCore::EMFull, {L"no such block"}));
  ASSERT_EQ(6, Params(CIndexChsStkMideCore::EMFull, {L"M0", L"M0"}));
  ASSERT_EQ(1, core->Start());
  SendAll();
  ASSERT_EQ(6u, KLineRequests().size());
  for (const auto& sent : KLineRequests()) Answer(sent, SwingBars(300));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(6u, owner.results.size());
}

TEST_F(IndexCoreTest, AnIncrementalRunAsksForTheSpanAfterTheCache)
{
  struct Case
  {
    const char* name;
    CGmtTime cachedFirst;  // 0: no cache
    bool full;
  };
  for (const Case& c : {Case{"no cache", CGmtTime(0), true},
                        Case{"cache before the server time", CGmtTime(2024, 1, 1, 0, 0, 0), false},
                        Case{"cache newer than the server time", CGmtTime(2025, 3, 1, 0, 0, 0), true}}) {
    SCOPED_TRACE(c.name);
    store->RemoveOfflineKLines(0, L"600000", CAbsOfflineDataManager::EKTBDay, CAbsOfflineDataManager::EOKTIndexData);
    CArray<CKLine, CKLine> cached;
    if (c.cachedFirst.GetTime() > 0) {
      cached = SwingBars(200);
      for (CKLine& k : cached) k.m_TimeCurrent = c.cachedFirst + CGmtTimeSpan((int64_t)(&k - &cached[0]) * 86400);
      CacheBars(L"600000", cached);
    }
    manager.requests.clear();
    manager.nodes.clear();
    owner.phases.clear();
    // The market is screened; its first request (600000) is checked.
    ASSERT_EQ(3, Params(CIndexChsStkMideCore::EMIncremental, {L"M0"}));
    ASSERT_EQ(1, core->Start());
    SendAll();
    const auto* req = static_cast<const CMmiReqMerchKLine*>(KLineRequests()[0].req.get());
    if (c.full) {
      EXPECT_EQ(ERTCountBefore, req->m_eReqType);
      EXPECT_EQ(300, req->m_iCount);
    } else {
      EXPECT_EQ(ERTTimeRange, req->m_eReqType);
      EXPECT_EQ(cached[cached.GetSize() - 1].m_TimeCurrent, req->m_TimeStart);
      EXPECT_EQ(kNow, req->m_TimeEnd);
    }
    core->Stop(false);
  }
}

TEST_F(IndexCoreTest, AnIncrementalRunRatesTheMergedCache)
{
  // 250 cached bars and 60 new ones, 10 of them overlapping: the calculation sees 300.
  const CArray<CKLine, CKLine> all = SwingBars(300);
  CArray<CKLine, CKLine> older, newer;
  for (INT_PTR i = 0; i < all.GetSize(); ++i) {
    if (i < 250) older.Add(all[i]);
    if (i >= 240) newer.Add(all[i]);
  }
  CacheBars(L"600000", older);
  ASSERT_EQ(3, Params(CIndexChsStkMideCore::EMIncremental, {L"M0"}));
  ASSERT_EQ(1, core->Start());
  SendAll();
  for (const auto& sent : KLineRequests()) Answer(sent, newer);
  ASSERT_TRUE(RunToEnd());
  CArray<CKLine, CKLine> cached;
  store->ReadOfflineKLines(0, L"600000", CAbsOfflineDataManager::EKTBDay, CAbsOfflineDataManager::EOKTIndexData,
                           cached);
  EXPECT_EQ(300, cached.GetSize());
  EXPECT_FALSE(owner.results.empty());
}

TEST_F(IndexCoreTest, ACacheOnlyRunReadsTheCacheAndNeedsOne)
{
  ASSERT_EQ(3, Params(CIndexChsStkMideCore::EMCacheOnly, {L"M0"}));
  EXPECT_EQ(0, core->Start());
  CacheBars(L"600000", SwingBars(300));
  CacheBars(L"000001", SwingBars(300, 1.0f));
  ASSERT_EQ(3, Params(CIndexChsStkMideCore::EMCacheOnly, {L"M0"}));
  ASSERT_EQ(1, core->Start());
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(manager.requests.empty());
  EXPECT_EQ(2u, owner.results.size());
  EXPECT_EQ(2, owner.Count(2));
}

TEST_F(IndexCoreTest, AStopWhileRequestingHandsThePartialResultsOver)
{
  ASSERT_EQ(3, Params(CIndexChsStkMideCore::EMFull, {L"M0"}));
  ASSERT_EQ(1, core->Start());
  for (int i = 0; i < 4; ++i) platform::FireWindowTimer(core->GetMessageWnd(), CIndexChsStkMideCore::KTimerRequest);
  Answer(KLineRequests()[0], SwingBars(300));
  ASSERT_TRUE(ProcessUntil([&] {
    platform::FireWindowTimer(core->GetMessageWnd(), CIndexChsStkMideCore::KTimerReceive);
    return owner.Count(2) == 1;
  }));
  core->Stop(false);
  EXPECT_EQ(1u, owner.results.size());
  EXPECT_EQ((std::vector<std::string>{"start-watchdog", "results", "stop-watchdog", "stopped"}), owner.calls);
  EXPECT_EQ(CIndexChsStkMideCore::EMIdle, core->GetMode());
  EXPECT_FALSE(core->IsRunning());
  // No more requests after the stop, whatever the timers do.
  const size_t sent = manager.requests.size();
  platform::FireWindowTimer(core->GetMessageWnd(), CIndexChsStkMideCore::KTimerRequest);
  EXPECT_EQ(sent, manager.requests.size());
}

TEST_F(IndexCoreTest, TheDownloadTimeoutStopsAndWarns)
{
  std::vector<CString> boxes;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
    boxes.push_back(r.text);
    return IDOK;
  });
  ASSERT_EQ(3, Params(CIndexChsStkMideCore::EMFull, {L"M0"}));
  ASSERT_EQ(1, core->Start());
  SendAll();
  core->OnDownloadTimeout();
  EXPECT_EQ((std::vector<CString>{L"数据下载超时..."}), boxes);
  EXPECT_TRUE(owner.results.empty());
  EXPECT_FALSE(core->IsRunning());
}

// States of the newest bars, oldest first.
CArray<T_SaneIndexNode> States(const std::vector<int>& codes)
{
  CArray<T_SaneIndexNode> out;
  for (int code : codes) {
    T_SaneIndexNode node{};
    node.m_iState = code;
    out.Add(node);
  }
  return out;
}

TEST(IndexCoreConditions, TheConditionsReadTheNthNewestState)
{
  struct Case
  {
    const char* name;
    std::vector<T_IndexChsStkCondition> conditions;
    std::vector<int> states;
    bool hit;
  };
  const std::vector<T_IndexChsStkCondition> a3 = {{1, 3}, {0, 0}, {0, 0}};
  const std::vector<T_IndexChsStkCondition> b1 = {{0, 0}, {1, 1}, {0, 0}};
  const std::vector<T_IndexChsStkCondition> c2 = {{0, 0}, {0, 0}, {1, 2}};
  const std::vector<T_IndexChsStkCondition> none = {{0, 5}, {0, 5}, {0, 5}};
  for (const Case& c : std::vector<Case>{
           {"A=3 on a long opening three bars back", a3, {1, 2, 1, 1}, true},
           {"A=3 on a close-short-open-long", a3, {9, 4, 4}, true},
           {"A=3 whatever the newer bars show", a3, {2, 6, 6}, true},
           {"A=3 with the opening two bars back", a3, {1, 1, 2, 1}, false},
           {"A=3 with a list shorter than 3", a3, {2, 2}, false},
           {"B=1 on a short opening", b1, {1, 6}, true},
           {"B=1 on close-long-open-short", b1, {1, 5}, true},
           {"B=1 on a long opening", b1, {1, 2}, false},
           {"C=2 on a short close-out", c2, {8, 1}, true},
           {"C=2 on a long close-out", c2, {4, 1}, true},
           {"no condition ticked", none, {2, 2, 2, 2, 2}, false},
           {"no condition given", {}, {}, true},
           {"a condition without states", a3, {}, false},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.hit, CIndexChsStkMideCore::IsSignalHit(c.conditions, States(c.states)));
  }
  EXPECT_FALSE(CIndexChsStkMideCore::TestCondition(0, 0, States({2})));
  // The rating window: the largest ticked bar number, 200 without one.
  EXPECT_EQ(200, CIndexChsStkMideCore::RatingWindow({}));
  EXPECT_EQ(200, CIndexChsStkMideCore::RatingWindow(none));
  EXPECT_EQ(7, CIndexChsStkMideCore::RatingWindow({{1, 3}, {0, 9}, {1, 7}}));
}

TEST(IndexCoreConditions, TheIntervalsConvertAsTheirKindsSay)
{
  const CArray<CKLine, CKLine> days = SwingBars(70);
  CKLineArray source, out;
  for (const CKLine& k : days) source.Add(k);
  struct Case
  {
    int kind;
    int userCount;
    bool ok;
    INT_PTR bars;  // -1: not checked
  };
  for (const Case& c : {Case{ENTIDay, 0, true, 70}, Case{ENTIDayUser, 7, true, -1}, Case{ENTIWeek, 0, true, 10},
                        Case{ENTIQuarter, 0, true, 1}, Case{ENTIMinute15, 0, false, 0}, Case{13, 0, false, 0}}) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(c.ok, CIndexChsStkMideCore::ConvertToCycle(c.kind, c.userCount, 0, COpenCloseTimeArray(), source, out));
    if (c.bars >= 0) EXPECT_EQ(c.bars, out.GetSize());
  }
}

}  // namespace

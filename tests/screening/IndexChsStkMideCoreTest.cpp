// The index-screening core: requests straight to a fake manager that hands out serials, answers fed through the
// hub's pump, the core's timers fired by hand, the calculation on the real trend-signal rules over a fixture
// formula and the real offline store of the run.

#include "features/screening/IndexChsStkMideCore.h"
#include "ui/screening/DlgIndexChooseStock.h"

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
#include "tests/common/TestImages.h"
#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/WindowFrame.h"
#include "ui/DlgDownLoad.h"
#include "ui/screening/DlgChooseStockBlock.h"
#include <QCoreApplication>
#include <QImage>
#include <QWidget>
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
    for (const wchar_t* code : {L"600000", L"600001", L"000001"}) Merch(code)->m_StrName = code;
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
  void SendAll(CIndexChsStkMideCore* which = nullptr)
  {
    CIndexChsStkMideCore& c = which ? *which : *core;
    for (int i = 0; i < 100 && !c.AllRequestsSent(); ++i)
      platform::FireWindowTimer(c.GetMessageWnd(), CIndexChsStkMideCore::KTimerRequest);
    ASSERT_TRUE(c.AllRequestsSent());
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
  EXPECT_EQ(CIndexChsStkMideCore::ESFNoLocalBars, core->GetStartFailure());
  CacheBars(L"600000", SwingBars(300));
  CacheBars(L"000001", SwingBars(300, 1.0f));
  ASSERT_EQ(3, Params(CIndexChsStkMideCore::EMCacheOnly, {L"M0"}));
  ASSERT_EQ(1, core->Start());
  EXPECT_EQ(CIndexChsStkMideCore::ESFNone, core->GetStartFailure());
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(manager.requests.empty());
  EXPECT_EQ(2u, owner.results.size());
  EXPECT_EQ(2, owner.Count(2));
  // A second run on the same core, right after the first ended, calculates again.
  owner.phases.clear();
  ASSERT_EQ(3, Params(CIndexChsStkMideCore::EMCacheOnly, {L"M0"}));
  ASSERT_EQ(1, core->Start());
  ASSERT_TRUE(RunToEnd());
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

// A progress text its owner never received (the window went first) is freed once, as a text: the core's own
// calculation message, which carries another record, has an id of its own.
TEST_F(IndexCoreTest, AProgressTextDroppedWithItsWindowIsFreedOnce)
{
  CCoreOwner gone;
  ASSERT_TRUE(gone.Make());
  ASSERT_TRUE(::PostMessage(gone.GetSafeHwnd(), CIndexChsStkMideCore::KMsgProgress, (WPARAM) new CString(L"600000"), 1));
  gone.DestroyWindow();
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(gone.phases.empty());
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
    if (c.bars >= 0)
    {
      EXPECT_EQ(c.bars, out.GetSize());
    }
  }
}

// ---- the screener dialog over the same hub ----

class IndexDialogTest : public IndexCoreTest
{
protected:
  void SetUp() override
  {
    IndexCoreTest::SetUp();
    config = std::make_unique<CBlockConfig>(&users);
    config->SetMerchModel(&hub->m_MerchManager);
    // "M0" is the market's short name, so the core finds its merchandise; 上证指数 is one of the names left out.
    ASSERT_EQ(1, config->LoadFromBytes(platform::WideToGbk(platform::Utf8ToWide(
                     "<XMLDATA><b0 name=\"市场\" id=\"2\"><b1 n=\"M0\" id=\"7\"><m c=\"600000\" m=\"0\"/></b1>"
                     "<b1 n=\"上证指数\" id=\"8\" s=\"1\"><m c=\"600001\" m=\"0\"/></b1>"
                     "<b1 n=\"深证其他\" id=\"9\" s=\"2\"><m c=\"600001\" m=\"0\"/></b1></b0>"
                     "<b0 name=\"概念\" id=\"3\" s=\"1\"><b1 n=\"金融\" id=\"10\"><m c=\"600000\" m=\"0\"/></b1>"
                     "</b0></XMLDATA>"))));
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return boxAnswer;
    });
    dialog = new CDlgIndexChooseStock([this](const CDlgIndexChooseStock*) { released = true; });
    dialog->SetBlockConfig(config.get());
    dialog->SetUserBlocks(&users);
    dialog->GetCore().SetViewData(hub.get());
    ASSERT_TRUE(dialog->Create(CDlgIndexChooseStock::IDD, nullptr));
    dialog->ShowWindow(SW_SHOW);
  }
  void TearDown() override
  {
    CDialog::SetModalTestHook(nullptr);
    if (!released) dialog->DestroyWindow();
    hubtest::Drain();
    config.reset();
    IndexCoreTest::TearDown();
  }
  HTREEITEM Item(const CString& text)
  {
    std::function<HTREEITEM(HTREEITEM)> find = [&](HTREEITEM item) -> HTREEITEM {
      for (; item; item = dialog->GetTree().GetNextSiblingItem(item)) {
        if (dialog->GetTree().GetItemText(item) == text) return item;
        if (HTREEITEM below = find(dialog->GetTree().GetChildItem(item))) return below;
      }
      return nullptr;
    };
    return find(dialog->GetTree().GetRootItem());
  }
  std::vector<CString> TreeTexts()
  {
    std::vector<CString> out;
    std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
      for (; item; item = dialog->GetTree().GetNextSiblingItem(item)) {
        out.push_back(dialog->GetTree().GetItemText(item));
        walk(dialog->GetTree().GetChildItem(item));
      }
    };
    walk(dialog->GetTree().GetRootItem());
    return out;
  }
  void Tick(const CString& text)
  {
    dialog->GetTree().SetCheckState(Item(text), CMutiTreeCtrl::StateImageBits(3), TVIS_STATEIMAGEMASK, TRUE);
  }
  void SelectCycle(int index)
  {
    dialog->GetCycleBox().SetCurSel(index);
    dialog->OnCycleChange();
  }
  void Condition(int i, bool checked, const wchar_t* bars)
  {
    dialog->GetCheck(i).SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
    dialog->GetBarEdit(i).SetWindowText(bars);
    dialog->UpdateWindowLabel();
  }
  // The download-mode dialog answers OK with the mode given.
  void DownloadMode(int mode)
  {
    CDialog::SetModalTestHook([mode](CDialog& d) -> INT_PTR {
      if (auto* choose = dynamic_cast<CDlgOffLineDataTypeChoose*>(&d)) choose->GetChoiceButton(mode).SetCheck(BST_CHECKED);
      d.OnOK();
      return IDOK;
    });
  }

  CUserBlockManager users;
  std::unique_ptr<CBlockConfig> config;
  CDlgIndexChooseStock* dialog = nullptr;
  bool released = false;
  std::vector<CString> boxes;
  int boxAnswer = IDYES;
};

TEST_F(IndexDialogTest, TheTreeLeavesTheExcludedBlocksOut)
{
  // The user collection comes last, empty here.
  EXPECT_EQ((std::vector<CString>{L"市场", L"M0", L"概念", L"金融", L"自定义板块"}), TreeTexts());
  EXPECT_EQ(12u, CDlgIndexChooseStock::ExcludedBlockNames().size());
}

TEST_F(IndexDialogTest, TheValidationRefusesWhatCannotRun)
{
  struct Case
  {
    const char* name;
    int cycle;  // index in the cycle box (= the kind)
    const wchar_t* user;
    bool tick;
    bool checkA;
    const wchar_t* barsA;
    const wchar_t* box;  // null: accepted
  };
  for (const Case& c : std::vector<Case>{
           {"kind 7 with 720 minutes", ENTIMinuteUser, L"720", true, false, L"1", nullptr},
           {"kind 7 with 721 minutes", ENTIMinuteUser, L"721", true, false, L"1", L"请选择正确周期!"},
           {"kind 8 with 364 days", ENTIDayUser, L"364", true, false, L"1", nullptr},
           {"kind 8 with 365 days", ENTIDayUser, L"365", true, false, L"1", L"请选择正确周期!"},
           {"no block ticked", ENTIDay, L"10", false, false, L"1", L"请选择板块!"},
           {"bar number 0", ENTIDay, L"10", true, true, L"0", L"K 线根数应在 1 - 200 之间!"},
           {"bar number 200", ENTIDay, L"10", true, true, L"200", nullptr},
           {"bar number 201", ENTIDay, L"10", true, true, L"201", L"K 线根数应在 1 - 200 之间!"},
       }) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    dialog->OnClearTicks();
    if (c.tick) Tick(L"M0");
    SelectCycle(c.cycle);
    dialog->GetUserCountEdit().SetWindowText(c.user);
    Condition(0, c.checkA, c.barsA);
    EXPECT_EQ(c.box == nullptr, dialog->Validate());
    EXPECT_EQ(c.box ? std::vector<CString>{c.box} : std::vector<CString>{}, boxes);
  }
  // A ticked heading alone names no block: its children are cleared again.
  dialog->OnClearTicks();
  dialog->GetTree().SetCheckState(Item(L"概念"), CMutiTreeCtrl::StateImageBits(3), TVIS_STATEIMAGEMASK, FALSE);
  Condition(0, false, L"1");
  boxes.clear();
  EXPECT_FALSE(dialog->Validate());
  EXPECT_EQ((std::vector<CString>{L"请选择板块!"}), boxes);
}

TEST_F(IndexDialogTest, BothTenMinuteEntriesRunWithUserMinutesAndTheLabelFollowsTheConditions)
{
  Tick(L"M0");
  for (int index : {3, 7}) {
    SelectCycle(index);
    EXPECT_TRUE(dialog->GetUserCountEdit().IsWindowEnabled());
    ASSERT_TRUE(dialog->Validate());
    EXPECT_EQ(ENTIMinuteUser, dialog->GetIntervalKind());
  }
  SelectCycle(1);
  EXPECT_FALSE(dialog->GetUserCountEdit().IsWindowEnabled());
  EXPECT_EQ(L"200", dialog->GetWindowLabel());
  Condition(0, true, L"5");
  Condition(2, true, L"12");
  EXPECT_EQ(L"12", dialog->GetWindowLabel());
  Condition(2, false, L"12");
  EXPECT_EQ(L"5", dialog->GetWindowLabel());
}

TEST_F(IndexDialogTest, ExportWithoutHitsOrWithoutAChosenBlockDoesNothing)
{
  dialog->OnExport();
  EXPECT_EQ((std::vector<CString>{L"没有可导出的商品"}), boxes);
  // Hits, and an OK of the target dialog with no block chosen: no block changes, no report opens.
  dialog->SetResults({{Merch(L"600000"), 0.5f, 0.1f}});
  int targets = 0;
  CDialog::SetModalTestHook([&](CDialog& d) -> INT_PTR {
    if (dynamic_cast<CDlgChooseStockBlock*>(&d)) ++targets;
    d.EndDialog(IDOK);
    return IDOK;
  });
  boxes.clear();
  dialog->OnExport();
  EXPECT_EQ(1, targets);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(0, users.GetBlockCount());
}

TEST_F(IndexDialogTest, ARunListsTheHitsAndATimeOutStillAsksBeforeStopping)
{
  Tick(L"M0");
  DownloadMode(CIndexChsStkMideCore::EMFull);
  dialog->OnStart();
  ASSERT_TRUE(dialog->IsRunning());
  EXPECT_FALSE(dialog->GetStartButton().IsWindowEnabled());
  EXPECT_TRUE(dialog->GetStopButton().IsWindowEnabled());
  SendAll(&dialog->GetCore());
  // The last answer never comes: 120 watchdog ticks end the run with the warning box.
  Answer(KLineRequests()[0], SwingBars(300));
  ASSERT_TRUE(ProcessUntil([&] {
    platform::FireWindowTimer(dialog->GetCore().GetMessageWnd(), CIndexChsStkMideCore::KTimerReceive);
    return dialog->GetProgress(2).GetPos() == 1;
  }));
  for (int i = 0; i < 119; ++i) platform::FireWindowTimer(dialog->GetSafeHwnd(), CDlgIndexChooseStock::KTimerWatchdog);
  EXPECT_TRUE(dialog->IsRunning());
  EXPECT_TRUE(boxes.empty());
  platform::FireWindowTimer(dialog->GetSafeHwnd(), CDlgIndexChooseStock::KTimerWatchdog);
  EXPECT_EQ((std::vector<CString>{L"数据下载超时..."}), boxes);
  EXPECT_TRUE(dialog->GetStartButton().IsWindowEnabled());
  EXPECT_EQ(2, dialog->GetGrid().GetRowCount());
  // The running flag outlives the time-out: stop still asks, a "no" keeps it, a "yes" clears it and the
  // partial result stays listed.
  EXPECT_TRUE(dialog->IsRunning());
  boxes.clear();
  boxAnswer = IDNO;
  dialog->OnStop();
  EXPECT_EQ((std::vector<CString>{L"是否退出选股?"}), boxes);
  EXPECT_TRUE(dialog->IsRunning());
  boxAnswer = IDYES;
  dialog->OnStop();
  EXPECT_FALSE(dialog->IsRunning());
  EXPECT_EQ(2, dialog->GetGrid().GetRowCount());
}

// A run without download and without K-lines kept from an earlier run cannot start: "选股失败!".
TEST_F(IndexDialogTest, ARunThatCannotStartWarns)
{
  Tick(L"M0");
  DownloadMode(CIndexChsStkMideCore::EMCacheOnly);
  dialog->OnStart();
  EXPECT_FALSE(dialog->IsRunning());
  EXPECT_TRUE(dialog->GetStartButton().IsWindowEnabled());
  EXPECT_EQ(boxes, (std::vector<CString>{L"选股失败!"}));
}

// A run on kept K-lines: the completion resets the three bars and lists the hits.
TEST_F(IndexDialogTest, AFinishedRunResetsItsBarsAndListsTheHits)
{
  CacheBars(L"600000", SwingBars(300));
  CacheBars(L"000001", SwingBars(300, 1.0f));
  Tick(L"M0");
  DownloadMode(CIndexChsStkMideCore::EMCacheOnly);
  dialog->OnStart();
  ASSERT_TRUE(dialog->IsRunning());
  ASSERT_TRUE(ProcessUntil([&] { return !dialog->IsRunning(); }, 10000));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(0, dialog->GetProgress(i).GetPos());
    CString text;
    dialog->GetProgress(i).GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());
  }
  EXPECT_EQ(3, dialog->GetGrid().GetRowCount());
}

TEST_F(IndexDialogTest, TheHitsShowTheirAccuracyColoursAndTheBarsTheirs)
{
  // Two hits, one on each side of 50 %, then the look after a finished run.
  dialog->SetResults({{Merch(L"600000"), 0.75f, 0.125f}, {Merch(L"600001"), 0.25f, -0.05f}});
  dialog->FillResultGrid();
  CGridCtrlSys& grid = dialog->GetGrid();
  ASSERT_EQ(3, grid.GetRowCount());
  EXPECT_EQ(L"600000", grid.GetItemText(1, 0));
  EXPECT_EQ(L"75.00%", grid.GetItemText(1, 1));
  EXPECT_EQ(L"600001", grid.GetItemText(2, 0));
  EXPECT_EQ(L"25.00%", grid.GetItemText(2, 1));
  hubtest::Drain();
  const QImage picture = platform::FrameWidget(dialog)->grab().toImage();
  EXPECT_TRUE(picture.save(TestImagePath("DlgIndexChooseStock.png")));
  const QImage cells = grid.GetWidget()->grab().toImage();
  // A pixel of each accuracy text in its colour: the text of row 1 in 0x0000FF (red), row 2 in 0xE080E0.
  auto rowHasColour = [&](int row, QColor colour) {
    CRect rc;
    grid.GetCellRect(row, 1, &rc);
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x)
        if (cells.pixelColor(x, y) == colour) return true;
    return false;
  };
  EXPECT_TRUE(rowHasColour(1, QColor(0xFF, 0, 0)));
  EXPECT_FALSE(rowHasColour(1, QColor(0xE0, 0x80, 0xE0)));
  EXPECT_TRUE(rowHasColour(2, QColor(0xE0, 0x80, 0xE0)));
  // The three bars' text colours: blue, red, green.
  EXPECT_EQ(CDlgIndexChooseStock::KWeightText, dialog->GetProgress(0).GetTextColor());
  EXPECT_EQ(CDlgIndexChooseStock::KKLineText, dialog->GetProgress(1).GetTextColor());
  EXPECT_EQ(CDlgIndexChooseStock::KCalcText, dialog->GetProgress(2).GetTextColor());
}

TEST_F(IndexDialogTest, CloseWhileRunningAsksAndNoKeepsItOpen)
{
  Tick(L"M0");
  DownloadMode(CIndexChsStkMideCore::EMFull);
  dialog->OnStart();
  ASSERT_TRUE(dialog->IsRunning());
  boxAnswer = IDNO;
  dialog->OnClose();
  EXPECT_EQ((std::vector<CString>{L"是否退出选股?"}), boxes);
  EXPECT_FALSE(released);
  boxAnswer = IDYES;
  dialog->OnClose();
  EXPECT_TRUE(released);
}

}  // namespace

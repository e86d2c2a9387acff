// The select-stock engine over a hub with a recording manager: batches, the requests each condition
// needs, the comparisons and links, the answers that move a batch on, and the answer time-out on a
// hand-driven tick clock. Steps are the engine window's timer, fired by hand.

#include "features/screening/BarSelectStock.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "model/MmiCommPlugIn.h"
#include "platform/core/Clock.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/GuiTestApp.h"
#include "tests/hub/ViewDataTestSupport.h"

using namespace hubtest;

namespace {

// Drives the engine as its owner would: a T_BssParam goes in through SetParam, Start begins the
// run, and each fired step timer lets the engine look at what has arrived and take one more step.
// Requests end up in the manager's list, where a test finds the newest of a type and delivers an
// answer under the same serial. Callbacks collect in the notify log, and the hits are read back
// with GetResults. Tests of the comparison rules skip the run: they fill a merchandise's quote,
// indicator values and bars by hand and call EvaluateMerch or GetFieldValue directly.
class RecordingNotify : public ISelectStockNotify
{
public:
  void OnSelectStockFinished() override { log.push_back(L"finished"); }
  void OnSelectStockStarted() override { log.push_back(L"started"); }
  void OnSelectStockMessage(CString text) override { log.push_back(text); }
  void OnSelectStockProgress(int processed, int total, int selected) override
  {
    lastProgress = {processed, total, selected};
    ++progressCalls;
  }
  bool Has(const CString& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

  std::vector<CString> log;
  std::array<int, 3> lastProgress = {0, 0, 0};
  int progressCalls = 0;
};

// A right of -1 compares the left field with value; otherwise right is a second field id, so
// Cell(28, EBCGreater, 0, 0, 2) compares field 28 with field 2 and the 0 plays no part. The link
// joins this cell to the result of the cells before it: 0 is AND, 1 is OR.
T_BSSCell Cell(int left, int compare, float value, int link = 0, int right = -1)
{
  T_BSSCell c;
  c.m_iLeftId = left;
  c.m_iCompare = compare;
  c.m_iRightId = right;
  c.m_fValue = value;
  c.m_iLink = link;
  return c;
}

// Gives distinct six-digit codes in ascending order: Codes(101) runs from 600000 to 600100, so
// merchs[i] in the fixture has the code 600000 + i.
std::vector<CString> Codes(int count)
{
  std::vector<CString> codes;
  for (int i = 0; i < count; ++i) codes.push_back(CString::Formatted(L"6%05d", i));
  return codes;
}

class BarSelectStockTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    clock.InstallAsTickSource();
    // The window must exist before the hub is built, because its handle is a constructor argument.
    ASSERT_TRUE(owner.Make());
    hub = std::make_unique<CViewData>(&manager, nullptr, nullptr, owner.m_hWnd);
    owner.hub = hub.get();
    hub->m_eLoginState = CViewData::ELSLoginSuccess;
    // nodeSerial assumes this number as the serial of the first request, so the two must change
    // together.
    manager.nextSerial = 500;
    // 101 is one more than the 100 keys that a batch's price request carries, the smallest scope
    // that needs a second batch.
    BuildModel(hub->m_MerchManager, {{0, Codes(101)}});
    for (const CString& code : Codes(101)) {
      CMerch* merch = nullptr;
      hub->m_MerchManager.FindMerch(code, 0, merch);
      merchs.push_back(merch);
    }
    engine = std::make_unique<CBarSelectStock>();
    engine->SetViewData(hub.get());
    engine->SetNotify(&notify);
  }
  // The engine was given the hub's raw pointer, so it goes first. Drain then handles queued
  // messages while the hub still exists, and the window's pointer is cleared before the hub is
  // freed, so a late message can't reach a dead hub.
  void TearDown() override
  {
    engine->Stop(0);
    engine.reset();
    Drain();
    owner.hub = nullptr;
    hub.reset();
    owner.DestroyWindow();
  }

  void Run(const std::vector<T_BSSCell>& cells, const std::vector<CMerch*>& scope)
  {
    T_BssParam param;
    for (const T_BSSCell& c : cells) param.m_aConditions.Add(c);
    for (CMerch* m : scope) param.m_aMerchs.Add(m);
    engine->SetParam(param);
    // A fatal assertion leaves only this helper, not the test that called it, so after a failed
    // start the test goes on and reports further failures. The first one is the one to read.
    ASSERT_EQ(engine->Start(), 1);
    Drain();  // the first step comes at once
  }
  void StepTimer() { ASSERT_TRUE(platform::FireWindowTimer(engine->GetStepWindow(), CBarSelectStock::kStepTimer)); }
  // Answers the newest price request with prices for its merchandise (latest 10 + index / 100).
  void AnswerPrices()
  {
    const auto sent = manager.OfType(ECTReqRealtimePrice);
    ASSERT_FALSE(sent.empty());
    auto* answer = new CMmiRespRealtimePrice();
    // All keys get the same 10.0f, so whether a merchandise passes depends on the condition alone.
    for (const CMerchKey& key : sent.back().keys)
      answer->m_aRealtimePrices.Add(MakePrice(key.m_iMarketId, key.m_StrCode, 10.0f, 1000));
    Deliver(answer, SerialOf(ECTReqRealtimePrice));
  }
  // Searches from the newest request back, so with several batches the answer goes to the latest
  // one. Gives -1 when no request of the type was sent.
  long SerialOf(int type) const
  {
    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and
    // an empty list skips the loop.
    for (size_t i = manager.requests.size(); i-- > 0;)
      if (manager.requests[i].type == type) return nodeSerial(i);
    return -1;
  }
  // Turns a position in the request list into its serial: the third request, index 2, has 502.
  // This holds only while the list has not been cleared since SetUp.
  long nodeSerial(size_t requestIndex) const { return 500 + (long)requestIndex; }
  void Deliver(CMmiCommBase* answer, long serial)
  {
    // Read before the delivery; taken afterwards, the count might already include this answer and
    // the wait below would never be met.
    const int before = hub->GetAnswersPumped();
    manager.Deliver(answer, 1, serial);
    // Returns once the hub has handled the answer, so the next StepTimer sees its effect.
    ASSERT_TRUE(ProcessUntil([&] { return hub->GetAnswersPumped() == before + 1; }));
  }
  // Installs a fresh quote with only the latest price set. The old quote is freed, so take
  // references to it after this call.
  void SetPrice(CMerch* m, float latest)
  {
    m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    m->m_pRealtimePrice->m_fPriceNew = latest;
  }

  // Time stands still unless a test calls Advance, so slow test machines can't bring on the answer
  // time-out.
  platform::ManualClock clock{1000000};
  OwnerWnd owner;
  FakeDataManager manager;
  std::unique_ptr<CViewData> hub;
  std::vector<CMerch*> merchs;
  RecordingNotify notify;
  std::unique_ptr<CBarSelectStock> engine;
};

TEST_F(BarSelectStockTest, A101MerchScopeRunsTwoBatchesAndANullEntryIsNotCounted)
{
  std::vector<CMerch*> scope = merchs;
  // The null sits inside the first batch. That batch still asks for 100 real codes, 600000 to
  // 600099, which leaves 600100 alone for the second.
  scope.insert(scope.begin() + 50, nullptr);
  Run({Cell(28, EBCGreater, 5.0f)}, scope);

  auto prices = manager.OfType(ECTReqRealtimePrice);
  ASSERT_EQ(prices.size(), 1u);
  EXPECT_EQ(prices[0].keys.size(), 100u);
  EXPECT_EQ(prices[0].mode, CAbsDataManager::ERMRoute);
  EXPECT_EQ(prices[0].commId, -1);
  EXPECT_EQ(engine->GetState(), CBarSelectStock::ESRequested);

  AnswerPrices();
  // One step per state: this one notices the answer, the next evaluates the batch and reports
  // progress, and the third requests the next batch or ends the run.
  StepTimer();
  EXPECT_EQ(engine->GetState(), CBarSelectStock::ESAnswered);
  StepTimer();
  // Processed, total, selected: the total of 102 includes the null entry, while the processed
  // count skips it. That is why the run ends at 101 of 102.
  EXPECT_EQ(notify.lastProgress, (std::array<int, 3>{100, 102, 100}));
  StepTimer();
  prices = manager.OfType(ECTReqRealtimePrice);
  ASSERT_EQ(prices.size(), 2u);
  ASSERT_EQ(prices[1].keys.size(), 1u);
  EXPECT_EQ(prices[1].keys[0].m_StrCode, L"600100");
  AnswerPrices();
  for (int i = 0; i < 3; ++i) StepTimer();
  EXPECT_EQ(notify.lastProgress, (std::array<int, 3>{101, 102, 101}));
  // One call per real merchandise: 100 in the first batch, 1 in the second, none for the null.
  EXPECT_EQ(notify.progressCalls, 101);
  EXPECT_EQ(notify.log, (std::vector<CString>{L"started", L"finished"}));
  CArray<CMerch*, CMerch*> results;
  engine->GetResults(results);
  EXPECT_EQ(results.GetSize(), 101);
}

TEST_F(BarSelectStockTest, EachConditionAsksForWhatItNeeds)
{
  struct Case
  {
    const char* name;
    std::vector<T_BSSCell> cells;
    // The bar columns are sums of the requested bar counts, not numbers of requests; financeFiles
    // does count requests.
    size_t dayBars, monthBars, financeFiles;
    uint32_t mask;  // 0: no indicator request
    int kind;
  };
  // In these rows the mask bit is the field id less 2: field 2 gives bit 0, field 3 bit 1, field
  // 19 bit 17. A field on the right side counts as well. Kind 2 goes with a crossing, which needs
  // the previous value beside the current one, and the previous 幅度% is what needs three day bars.
  const std::vector<Case> cases = {
      {"a quote field alone", {Cell(28, EBCGreater, 1)}, 0, 0, 0, 0, 0},
      {"最新 > MA5", {Cell(28, EBCGreater, 0, 0, 2)}, 0, 0, 0, 0x1, 1},
      {"a crossing of MA10 and 幅度%", {Cell(3, EBCCrossAbove, 1), Cell(35, EBCCrossBelow, 1)}, 3, 0, 0, 0x2, 2},
      {"月高 and 月低 read month bars only", {Cell(45, EBCGreater, 0, 0, 46)}, 0, 1, 0, 0, 0},
      {"月高 beside RSI6 leaves the month bits out", {Cell(45, EBCGreater, 0, 0, 19)}, 0, 1, 0, 1u << 17, 1},
      {"52周高 asks for the finance file", {Cell(47, EBCLess, 100)}, 0, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaves only this case's requests to count. Serials can't be derived from list positions
    // after this, and nothing here answers a request.
    manager.requests.clear();
    Run(c.cells, {merchs[0]});
    EXPECT_EQ(manager.OfType(ECTReqRealtimePrice).size(), 1u);
    size_t days = 0, months = 0;
    for (const auto& s : manager.OfType(ECTReqMerchKLine)) {
      const auto* k = static_cast<const CMmiReqMerchKLine*>(s.req.get());
      EXPECT_EQ(k->m_eReqType, ERTCountBefore);
      EXPECT_EQ(s.mode, CAbsDataManager::ERMRoute);
      if (k->m_eKLineTypeBase == EKTBDay) days += (size_t)k->m_iCount;
      if (k->m_eKLineTypeBase == EKTBMonth) months += (size_t)k->m_iCount;
    }
    EXPECT_EQ(days, c.dayBars);
    EXPECT_EQ(months, c.monthBars);
    EXPECT_EQ(manager.OfType(ECTReqPublicFile).size(), c.financeFiles);
    EXPECT_EQ(manager.SentPlugInsOf(EPTReqMerchBss), c.mask ? 1 : 0);
    for (const auto& s : manager.OfType(ECTReqPlugIn)) {
      const auto* bss = static_cast<const CMmiReqMerchBss*>(s.req.get());
      EXPECT_EQ(bss->m_uiBssFlags, c.mask);
      EXPECT_EQ(bss->m_iBssKind, c.kind);
      EXPECT_EQ(bss->m_aMerchList.GetSize(), 1);
    }
    // The engine counts as running until stopped, and the next case's Start would not return 1.
    engine->Stop(0);
  }
}

TEST_F(BarSelectStockTest, ComparisonsCrossingsAndLinks)
{
  CMerch* m = merchs[0];
  SetPrice(m, 10.0f);
  // Gives 幅度% a base: (10 - 9) / 9 is 11.11%, between the 11.1 and 11.2 of its row. Field 32 reads
  // this 9 as well.
  m->m_pRealtimePrice->m_fPricePrevClose = 9.0f;
  struct Case
  {
    const char* name;
    std::pair<float, float> ma5;  // previous, current; NaN: no entry
    std::vector<T_BSSCell> cells;
    bool holds;
  };
  const float none = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {"9.5 to 10.2 crosses above 10", {9.5f, 10.2f}, {Cell(2, EBCCrossAbove, 10)}, true},
      {"9.5 to 10.2 does not cross below", {9.5f, 10.2f}, {Cell(2, EBCCrossBelow, 10)}, false},
      {"10.0 to 10.0 does not cross above", {10.0f, 10.0f}, {Cell(2, EBCCrossAbove, 10)}, false},
      {"10.0 to 10.0 does not cross below", {10.0f, 10.0f}, {Cell(2, EBCCrossBelow, 10)}, false},
      {"no MA5 value fails a crossing", {none, none}, {Cell(2, EBCCrossAbove, 10)}, false},
      {"最新 has no previous value", {9.5f, 10.2f}, {Cell(28, EBCCrossAbove, 9)}, false},
      {"货币 has no value", {9.5f, 10.2f}, {Cell(49, EBCLess, 1e9f)}, false},
      {"最新 > MA5", {9.5f, 9.8f}, {Cell(28, EBCGreater, 0, 0, 2)}, true},
      {"最新 = 10", {none, none}, {Cell(28, EBCEqual, 10)}, true},
      {"幅度% is 11.1", {none, none}, {Cell(35, EBCGreaterEqual, 11.1f), Cell(35, EBCLess, 11.2f)}, true},
      // A, B, C: (false OR true) AND true, then AND false; (true OR false) AND false.
      {"(A OR B) AND C", {none, none}, {Cell(28, EBCLess, 5), Cell(28, EBCGreater, 5, 1), Cell(32, EBCEqual, 9)}, true},
      {"(A OR B) AND C with C false", {none, none},
       {Cell(28, EBCGreater, 5), Cell(28, EBCLess, 5, 1), Cell(32, EBCEqual, 8)}, false},
      {"A AND B OR C, left to right", {none, none},
       {Cell(28, EBCLess, 5), Cell(28, EBCGreater, 5), Cell(32, EBCEqual, 9, 1)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The merchandise is shared by all rows, so a row without MA5 would otherwise see the pair of
    // the row before.
    m->m_mapIndexValues.clear();
    // NaN compares unequal even to itself, so the marker has to be tested with isnan.
    if (!std::isnan(c.ma5.first)) m->m_mapIndexValues[1] = c.ma5;
    T_BssParam param;
    for (const T_BSSCell& cell : c.cells) param.m_aConditions.Add(cell);
    param.m_aMerchs.Add(m);
    engine->SetParam(param);
    // Links are taken strictly left to right, without AND binding tighter. The last row is (false
    // AND true) OR true, which holds; grouped as false AND (true OR true) it would not. The row
    // before is (true OR false) AND false, which fails, though with AND first it would hold.
    EXPECT_EQ(engine->EvaluateMerch(m), c.holds);
  }
}

// The last argument of GetFieldValue picks the previous value when true and the current one when
// false. A value that can't be formed comes back as kBssUnavailable rather than as 0, which is a
// valid result for field 38.
TEST_F(BarSelectStockTest, FieldValuesWithTheirOwnRules)
{
  CMerch* m = merchs[0];
  EXPECT_EQ(engine->GetFieldValue(28, m, false), kBssUnavailable) << "no quote yet";
  SetPrice(m, 10.0f);
  CRealtimePrice& p = *m->m_pRealtimePrice;
  // At the upper limit: bids only.
  p.m_astBuyPrices[0].m_fVolume = 300;
  p.m_astBuyPrices[1].m_fVolume = 100;
  EXPECT_FLOAT_EQ(engine->GetFieldValue(38, m, false), 100.0f);
  EXPECT_FLOAT_EQ(engine->GetFieldValue(39, m, false), 400.0f);
  p.m_astSellPrices[0].m_fVolume = 400;
  // 400 on the bid side against 400 on the ask side balances to 0; with bids alone the same field
  // was 100.
  EXPECT_FLOAT_EQ(engine->GetFieldValue(38, m, false), 0.0f);
  p.m_astBuyPrices[0].m_fVolume = p.m_astBuyPrices[1].m_fVolume = p.m_astSellPrices[0].m_fVolume = 0;
  EXPECT_EQ(engine->GetFieldValue(38, m, false), kBssUnavailable) << "no orders at all";

  // Previous 幅度%, 振幅% and 涨跌 from the last-but-one and last-but-two day bars.
  auto node = std::make_unique<CMerchKLineNode>();
  node->m_eKLineTypeBase = EKTBDay;
  for (float close : {8.0f, 10.0f, 12.0f}) {
    CKLine k;
    k.m_fPriceClose = close;
    k.m_fPriceHigh = close + 1;
    k.m_fPriceLow = close - 1;
    node->m_aKLines.Add(k);
  }
  // Taken before the move, which hands the node to the merchandise and leaves the unique_ptr
  // empty. The pointer stays valid as long as the merchandise keeps the node.
  CMerchKLineNode* days = node.get();
  m->m_aKLineNodes.push_back(std::move(node));
  // The newest bar, closing at 12, is the current one, so the previous change is from 8 to 10: 2 /
  // 8 is 25%.
  EXPECT_FLOAT_EQ(engine->GetFieldValue(35, m, true), 25.0f);
  // The bar closing at 10 spans 9 to 11. The range of 2 is divided by 9, not by the earlier close
  // of 8, which would give 25.
  EXPECT_FLOAT_EQ(engine->GetFieldValue(36, m, true), 2 * 100.0f / 9);
  EXPECT_FLOAT_EQ(engine->GetFieldValue(42, m, true), 2.0f);
  // Leaves the closes 10 and 12, so the previous bar has no earlier close to be measured against.
  days->m_aKLines.RemoveAt(0);
  EXPECT_EQ(engine->GetFieldValue(35, m, true), kBssUnavailable) << "two bars are too few";

  auto months = std::make_unique<CMerchKLineNode>();
  months->m_eKLineTypeBase = EKTBMonth;
  CKLine month;
  month.m_fPriceHigh = 13;
  month.m_fPriceLow = 7;
  months->m_aKLines.Add(month);
  m->m_aKLineNodes.push_back(std::move(months));
  EXPECT_FLOAT_EQ(engine->GetFieldValue(45, m, false), 13.0f);
  EXPECT_FLOAT_EQ(engine->GetFieldValue(46, m, false), 7.0f);
  EXPECT_EQ(engine->GetFieldValue(45, m, true), kBssUnavailable) << "one month bar has no previous";
}

TEST_F(BarSelectStockTest, AnswersForTheBatchSerialsMoveItOn)
{
  // Two conditions that need different data, so the batch waits on prices, K-lines and indicator
  // values together.
  Run({Cell(2, EBCCrossAbove, 10), Cell(45, EBCGreater, 1)}, {merchs[0], merchs[1]});
  StepTimer();
  EXPECT_EQ(engine->GetState(), CBarSelectStock::ESRequested);
  AnswerPrices();
  // Every K-line request answered: the day bars, then the month bars.
  for (size_t i = 0; i < manager.requests.size(); ++i) {
    if (manager.requests[i].type != ECTReqMerchKLine) continue;
    const auto* req = static_cast<const CMmiReqMerchKLine*>(manager.requests[i].req.get());
    auto* answer = new CMmiRespMerchKLine();
    answer->m_MerchKLineNode.m_iMarketId = req->m_iMarketId;
    answer->m_MerchKLineNode.m_StrCode = req->m_StrCode;
    answer->m_MerchKLineNode.m_eKLineTypeBase = req->m_eKLineTypeBase;
    CKLine k;
    k.m_TimeCurrent = CGmtTime(2024, 1, 2, 0, 0, 0);
    // A month high of 5 meets the second condition, above 1, for both merchandise, which leaves
    // the MA5 crossing to decide the result.
    k.m_fPriceClose = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceOpen = 5;
    answer->m_MerchKLineNode.m_aKLines.Add(k);
    Deliver(answer, nodeSerial(i));
  }
  StepTimer();
  EXPECT_EQ(engine->GetState(), CBarSelectStock::ESRequested) << "the indicator answer is missing";

  // MA5 of the first 9.5 to 10.2 (crossing 10), of the second 10.5 to 10.2.
  auto indicatorAnswer = [&] {
    auto* bss = new CMmiRespMerchBss();
    bss->m_iBssKind = 2;
    bss->m_uiBssFlags = 1;
    for (CMerch* m : {merchs[0], merchs[1]}) {
      T_RespBssDataNode node;
      node.m_iMarketId = 0;
      node.m_StrCode = m->m_StrCode;
      // The previous value comes first, the current one second. 9.5 to 10.2 passes through 10,
      // while 10.5 to 10.2 was above it already, so only merchs[0] is a hit.
      node.m_aValues.Add(m == merchs[0] ? 9.5f : 10.5f);
      node.m_aValues.Add(10.2f);
      bss->m_aBssData.Add(node);
    }
    return bss;
  };
  Deliver(indicatorAnswer(), SerialOf(ECTReqPlugIn) - 1);  // another request's serial changes nothing
  StepTimer();
  EXPECT_EQ(engine->GetState(), CBarSelectStock::ESRequested);
  Deliver(indicatorAnswer(), SerialOf(ECTReqPlugIn));
  for (int i = 0; i < 3; ++i) StepTimer();
  EXPECT_EQ(notify.log.back(), L"finished");
  CArray<CMerch*, CMerch*> results;
  engine->GetResults(results);
  ASSERT_EQ(results.GetSize(), 1);
  EXPECT_EQ(results[0], merchs[0]);
}

TEST_F(BarSelectStockTest, MissingAnswersTimeOutAfterSixtySecondsWithoutAnEnd)
{
  Run({Cell(28, EBCGreater, 1)}, {merchs[0]});
  // One millisecond short of the limit the batch still waits; the further millisecond below
  // reaches it exactly, and that is enough to time out. The time is judged in a step, so the clock
  // alone changes no state.
  clock.Advance(CBarSelectStock::kAnswerTimeoutMs - 1);
  StepTimer();
  EXPECT_EQ(engine->GetState(), CBarSelectStock::ESRequested);
  clock.Advance(1);
  StepTimer();
  EXPECT_EQ(engine->GetState(), CBarSelectStock::ESTimedOut);
  EXPECT_EQ(notify.log, (std::vector<CString>{L"started", L"接收数据超时!"}));
  EXPECT_TRUE(platform::GetWindowTimers(engine->GetStepWindow()).empty());
  // Stopping with 1 after the time-out logs the completion text, yet the finished callback still
  // does not come.
  engine->Stop(1);
  EXPECT_EQ(notify.log.back(), L"选股完成!");
  EXPECT_FALSE(notify.Has(L"finished"));
}

TEST_F(BarSelectStockTest, AStartWithoutConditionsOrScopeReturnsZero)
{
  T_BssParam param;
  param.m_aMerchs.Add(merchs[0]);
  engine->SetParam(param);
  EXPECT_EQ(engine->Start(), 0);
  EXPECT_TRUE(notify.log.empty());
  EXPECT_EQ(engine->Start(), 0) << "marked running until stopped";
  // Clears the running mark, so that the next 0 comes from the empty scope and not from the
  // earlier start.
  engine->Stop(0);
  param.m_aConditions.Add(Cell(28, EBCGreater, 1));
  param.m_aMerchs.RemoveAll();
  engine->SetParam(param);
  EXPECT_EQ(engine->Start(), 0);
  // A first step queued by mistake would send its requests here, before the list is checked.
  Drain();
  EXPECT_TRUE(manager.requests.empty());
}

}  // namespace

// The period ranking calculation on its worker over the real offline store of a run, talking to a test window:
// the nine figures of a small fixture of day bars, the messages in their order, an empty block, a range before
// the first bar, the day's price merged, the forward adjustment from the weight file, the inputs asked of the
// window with SendMessageTimeout (answered, not answered in 1500 ms of the hand clock, answered by a stop),
// the thread handle let go, a record going while its thread runs, and a thrown exception.

#include "features/screening/PhaseSortCalc.h"

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "model/MerchKLineNode.h"
#include "model/WeightData.h"
#include "platform/core/Clock.h"
#include "platform/gui/TestHooks.h"
#include "tests/screening/ScreeningTestSupport.h"

namespace {

using screeningtest::ProcessUntil;

constexpr UINT kPsBase = 1625;

// Records the calculation's messages; base + 3 completes the worker's entry with the shares and amounts set.
class CPhaseSortWindow : public CWnd
{
public:
  struct T_Msg
  {
    UINT offset;
    LPARAM lParam;
  };
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message < kPsBase || message > kPsBase + 3) return CWnd::WindowProc(message, wParam, lParam);
    got.push_back({message - kPsBase, lParam});
    if (message == kPsBase + 3) {
      auto* entry = reinterpret_cast<T_PhaseSortCalcRequestData*>(lParam);
      asked.push_back(entry->m_pMerch);
      entry->m_fCircShares = shares;
      entry->m_fIndexAmount = amount;
      return 1;
    }
    return 0;
  }
  bool Make() { return CreateEx(0, nullptr, L"phase sort", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
  bool Ended() const
  {
    return std::any_of(got.begin(), got.end(), [](const T_Msg& m) { return m.offset == 2; });
  }
  std::vector<UINT> Offsets() const
  {
    std::vector<UINT> out;
    for (const T_Msg& m : got) out.push_back(m.offset);
    return out;
  }

  std::vector<T_Msg> got;
  std::vector<CMerch*> asked;
  float shares = 1e4f;
  float amount = 690000.0f;
};

// Ten day bars from 2024-01-01: close 10 + i, open close - 0.5, high close + 1, low close - 1, volume 100 (i + 1),
// amount volume x close.
CArray<CKLine, CKLine> PsBars(int count = 10)
{
  CArray<CKLine, CKLine> bars;
  for (int i = 0; i < count; ++i) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(2024, 1, 1 + i, 0, 0, 0);
    k.m_fPriceClose = 10.0f + (float)i;
    k.m_fPriceOpen = k.m_fPriceClose - 0.5f;
    k.m_fPriceHigh = k.m_fPriceClose + 1.0f;
    k.m_fPriceLow = k.m_fPriceClose - 1.0f;
    k.m_fVolume = 100.0f * (float)(i + 1);
    k.m_fAmount = k.m_fVolume * k.m_fPriceClose;
    bars.Add(k);
  }
  return bars;
}

class PhaseSortCalcTest : public screeningtest::ScreeningFixture
{
protected:
  void SetUp() override
  {
    ScreeningFixture::SetUp();
    ASSERT_TRUE(window.Make());
    Model({{1, {L"600000", L"600001", L"600002", L"600003"}}});
    for (int i = 0; i < 4; ++i) {
      merchs.push_back(Merch(1, CString::Formatted(L"60000%d", i)));
      ASSERT_NE(merchs.back(), nullptr);
      if (merchs.back()->m_pMarket) merchs.back()->m_pMarket->m_iVolScale = 1;
    }
    calc = std::make_unique<T_PhaseSortCalcParam>();
    calc->m_hWnd = window.GetSafeHwnd();
    calc->m_uMsgBase = kPsBase;
    calc->m_pOfflineData = store.get();
    calc->m_TimeBegin = CGmtTime(2024, 1, 6, 12, 0, 0);  // cut to 00:00: the sixth bar (index 5)
    calc->m_TimeEnd = CGmtTime(2024, 1, 10, 23, 0, 0);
  }
  void TearDown() override
  {
    calc.reset();
    window.DestroyWindow();
    ScreeningFixture::TearDown();
  }
  // The merchandise ranked, each with the inputs it comes with (shares, index amount, price).
  void Rank(const std::vector<CMerch*>& ranked, float shares = 0.0f, float amount = 0.0f)
  {
    calc->m_aMerchs.RemoveAll();
    calc->m_aRequestData.RemoveAll();
    for (CMerch* m : ranked) {
      calc->m_aMerchs.Add(m);
      T_PhaseSortCalcRequestData entry;
      entry.m_pMerch = m;
      entry.m_fCircShares = shares;
      entry.m_fIndexAmount = amount;
      calc->m_aRequestData.Add(entry);
    }
  }
  bool RunToEnd()
  {
    if (!StartPhaseSortCalc(calc.get())) return false;
    return ProcessUntil([&] { return window.Ended(); });
  }
  // Waits, without handling any message, until the worker's base + 3 waits for this thread.
  static bool SendWaiting()
  {
    return WaitFor([] { return platform::CountSentMessagesWaiting() > 0; });
  }
  // Waits for a condition another thread makes true, handling no message meanwhile; false after ten seconds.
  static bool WaitFor(const std::function<bool()>& condition)
  {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::yield();
    }
    return true;
  }
  void WriteWeights(CMerch* merch, const std::string& bytes)
  {
    CString path;
    ASSERT_TRUE(store->GetPublishFilePath(CAbsOfflineDataManager::EPFTWeight, merch->m_iMarketId, merch->m_StrCode, path));
    TempWorkDir::WriteFile(platform::NativePath(path.GetString()), bytes);
  }

  CPhaseSortWindow window;
  std::vector<CMerch*> merchs;
  std::unique_ptr<T_PhaseSortCalcParam> calc;
};

// The nine figures: merchandise 0 with its inputs given, 1 asking the window for them, a null entry passed over
// and 3 without bars keeping zeros; the messages in order and the handle let go at the end.
TEST_F(PhaseSortCalcTest, NineFiguresAndTheMessagesInOrder)
{
  Bars(1, L"600000", EKTBDay, PsBars());
  Bars(1, L"600001", EKTBDay, PsBars());
  Rank({merchs[0], merchs[1], nullptr, merchs[3]});
  calc->m_aRequestData[0].m_fCircShares = 2e4f;
  calc->m_aRequestData[0].m_fIndexAmount = 138000.0f;
  calc->m_aRequestData[1].m_fCircShares = 5e3f;  // the amount missing: the window is asked
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(calc->m_iState.load(), 1);
  EXPECT_EQ(calc->m_hThread.load(), nullptr);
  // base + 1 for 0, 1 and 3, not for the null entry; base + 3 for 1 and 3 has no bars to ask for.
  EXPECT_EQ(window.Offsets(), (std::vector<UINT>{0, 1, 1, 3, 1, 2}));
  EXPECT_EQ(window.got[1].lParam, 0);
  EXPECT_EQ(window.got[2].lParam, 1);
  EXPECT_EQ(window.got[4].lParam, 3);
  EXPECT_EQ(window.got.back().lParam, 1);
  EXPECT_EQ(window.asked, (std::vector<CMerch*>{merchs[1]}));
  ASSERT_EQ(calc->m_aResults.GetSize(), 4);
  const struct
  {
    int index;
    float turnover, share;
  } cases[] = {{0, 20.0f, 0.5f}, {1, 40.0f, 0.1f}};  // 1 takes the window's 1e4 and 690000
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const T_PhaseSortCalcReslt& r = calc->m_aResults[c.index];
    EXPECT_FLOAT_EQ(r.m_fPreClose, 14.0f);  // the close before the range's first bar
    EXPECT_FLOAT_EQ(r.m_fHigh, 20.0f);
    EXPECT_FLOAT_EQ(r.m_fLow, 14.0f);
    EXPECT_FLOAT_EQ(r.m_fClose, 19.0f);
    EXPECT_FLOAT_EQ(r.m_fVolume, 4000.0f);
    EXPECT_FLOAT_EQ(r.m_fAmount, 69000.0f);
    EXPECT_FLOAT_EQ(r.m_fVolumeChange, 1.0f);  // (4000 - 2000) / 2000: bars 5..9 against 1..5
    EXPECT_FLOAT_EQ(r.m_fTradeRate, c.turnover);
    EXPECT_FLOAT_EQ(r.m_fMarketRate, c.share);
  }
  for (int i : {2, 3}) {
    const T_PhaseSortCalcReslt& r = calc->m_aResults[i];
    EXPECT_EQ(r.m_fClose, 0.0f) << i;
    EXPECT_EQ(r.m_fVolume, 0.0f) << i;
  }
  // A second calculation on the same record runs a thread of its own.
  window.got.clear();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(calc->m_iState.load(), 1);
  EXPECT_FLOAT_EQ(calc->m_aResults[1].m_fTradeRate, 40.0f);
}

TEST_F(PhaseSortCalcTest, AnEmptyBlockEndsAtOnceAndNoStoreStartsNothing)
{
  Rank({});
  ASSERT_EQ(StartPhaseSortCalc(calc.get()), 1);
  EXPECT_EQ(calc->m_iState.load(), 1);
  EXPECT_EQ(calc->m_aResults.GetSize(), 0);
  ASSERT_TRUE(ProcessUntil([&] { return window.Ended(); }));
  EXPECT_EQ(window.Offsets(), (std::vector<UINT>{0, 2}));
  EXPECT_EQ(window.got.back().lParam, 1);

  window.got.clear();
  Rank({merchs[0]});
  calc->m_pOfflineData = nullptr;
  EXPECT_EQ(StartPhaseSortCalc(calc.get()), 0);
  EXPECT_EQ(calc->m_iState.load(), 3);
  screeningtest::Drain();
  EXPECT_TRUE(window.got.empty());
  EXPECT_EQ(StartPhaseSortCalc(nullptr), 0);
}

// A range starting before the first bar: the base price is the first bar's open, the start window the first five.
TEST_F(PhaseSortCalcTest, ARangeBeforeTheFirstBar)
{
  Bars(1, L"600000", EKTBDay, PsBars());
  Rank({merchs[0]}, 1e4f, 1e5f);
  calc->m_TimeBegin = CGmtTime(2023, 12, 20, 0, 0, 0);
  calc->m_TimeEnd = CGmtTime(2024, 1, 10, 0, 0, 0);
  ASSERT_TRUE(RunToEnd());
  const T_PhaseSortCalcReslt& r = calc->m_aResults[0];
  EXPECT_FLOAT_EQ(r.m_fPreClose, 9.5f);
  EXPECT_FLOAT_EQ(r.m_fLow, 9.0f);
  EXPECT_FLOAT_EQ(r.m_fVolume, 5500.0f);
  // The newest five (600 .. 1000: 4000) against the first bar alone (100).
  EXPECT_FLOAT_EQ(r.m_fVolumeChange, (4000.0f - 100.0f) / 100.0f);
  EXPECT_TRUE(window.asked.empty());
}

// A period of the past ends with its own last day: the stored bars after it, and a price of today, stay out.
TEST_F(PhaseSortCalcTest, APastPeriodEndsWithItsLastDay)
{
  Bars(1, L"600000", EKTBDay, PsBars());
  Rank({merchs[0]}, 1e4f, 1e5f);
  calc->m_TimeBegin = CGmtTime(2024, 1, 3, 0, 0, 0);
  calc->m_TimeEnd = CGmtTime(2024, 1, 6, 12, 0, 0);
  calc->m_aRequestData[0].m_RealtimePrice.m_TimeCurrent.m_Time = CGmtTime(2024, 1, 10, 6, 0, 0);
  calc->m_aRequestData[0].m_RealtimePrice.m_fPriceNew = 30.0f;
  ASSERT_TRUE(RunToEnd());
  const T_PhaseSortCalcReslt& r = calc->m_aResults[0];
  EXPECT_FLOAT_EQ(r.m_fPreClose, 11.0f);
  EXPECT_FLOAT_EQ(r.m_fHigh, 16.0f);
  EXPECT_FLOAT_EQ(r.m_fLow, 11.0f);
  EXPECT_FLOAT_EQ(r.m_fClose, 15.0f);
  EXPECT_FLOAT_EQ(r.m_fVolume, 1800.0f);  // 300 + 400 + 500 + 600
  // The newest five of the period (bars 1..5: 2000) against the five ending at its first (bars 0..2: 600).
  EXPECT_FLOAT_EQ(r.m_fVolumeChange, (2000.0f - 600.0f) / 600.0f);
}

// The day's price against the newest bar of 2024-01-10 (close 19, high 20, low 18).
TEST_F(PhaseSortCalcTest, TheDaysPriceUpdatesOrAppendsABar)
{
  const CGmtTime end(2024, 1, 10, 23, 0, 0);
  const CGmtTime later(2024, 1, 11, 23, 0, 0);
  const struct
  {
    const char* name;
    CGmtTime time, end;
    float latest, high, low;
    int bars;
    float close, barHigh, barLow, volume;
  } cases[] = {
      {"the newest bar's day", CGmtTime(2024, 1, 10, 6, 0, 0), end, 21.0f, 22.0f, 18.5f, 10, 21.0f, 22.0f, 18.0f, 1200.0f},
      {"a lower low", CGmtTime(2024, 1, 10, 6, 0, 0), end, 17.0f, 19.0f, 16.0f, 10, 17.0f, 20.0f, 16.0f, 1200.0f},
      {"a new day", CGmtTime(2024, 1, 11, 2, 0, 0), later, 21.0f, 22.0f, 18.5f, 11, 21.0f, 22.0f, 18.5f, 1200.0f},
      {"after the end", CGmtTime(2024, 1, 11, 2, 0, 0), end, 21.0f, 22.0f, 18.5f, 10, 19.0f, 20.0f, 18.0f, 1000.0f},
      {"never traded", CGmtTime(2024, 1, 10, 6, 0, 0), end, 0.0f, 0.0f, 0.0f, 10, 19.0f, 20.0f, 18.0f, 1000.0f},
      {"no time", CGmtTime(0), end, 21.0f, 22.0f, 18.5f, 10, 19.0f, 20.0f, 18.0f, 1000.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CKLineArray bars;
    const CArray<CKLine, CKLine> stored = PsBars();
    for (INT_PTR i = 0; i < stored.GetSize(); ++i) bars.Add(stored[i]);
    CRealtimePrice price;
    price.m_TimeCurrent.m_Time = c.time;
    price.m_fPriceNew = c.latest;
    price.m_fPriceOpen = 20.0f;
    price.m_fPriceHigh = c.high;
    price.m_fPriceLow = c.low;
    price.m_fVolumeTotal = 1200.0f;
    price.m_fAmount = 25000.0f;
    MergePhaseSortPrice(bars, price, c.end);
    ASSERT_EQ(bars.GetSize(), c.bars);
    const CKLine& newest = bars[bars.GetSize() - 1];
    EXPECT_FLOAT_EQ(newest.m_fPriceClose, c.close);
    EXPECT_FLOAT_EQ(newest.m_fPriceHigh, c.barHigh);
    EXPECT_FLOAT_EQ(newest.m_fPriceLow, c.barLow);
    EXPECT_FLOAT_EQ(newest.m_fVolume, c.volume);
  }
  // Through the thread: the price of the newest day becomes its close and its volume.
  Bars(1, L"600000", EKTBDay, PsBars());
  Rank({merchs[0]}, 1e4f, 1e5f);
  calc->m_TimeEnd = end;
  calc->m_aRequestData[0].m_RealtimePrice.m_TimeCurrent.m_Time = CGmtTime(2024, 1, 10, 6, 0, 0);
  calc->m_aRequestData[0].m_RealtimePrice.m_fPriceNew = 21.0f;
  calc->m_aRequestData[0].m_RealtimePrice.m_fPriceHigh = 22.0f;
  calc->m_aRequestData[0].m_RealtimePrice.m_fPriceLow = 18.5f;
  calc->m_aRequestData[0].m_RealtimePrice.m_fVolumeTotal = 1200.0f;
  ASSERT_TRUE(RunToEnd());
  EXPECT_FLOAT_EQ(calc->m_aResults[0].m_fClose, 21.0f);
  EXPECT_FLOAT_EQ(calc->m_aResults[0].m_fHigh, 22.0f);
  EXPECT_FLOAT_EQ(calc->m_aResults[0].m_fVolume, 4200.0f);
}

// Forward adjusted bars from the weight file: a cash dividend of 1 a share on 2024-01-08 lowers the bars before
// it by 1; a file that does not parse leaves them as stored.
TEST_F(PhaseSortCalcTest, ForwardAdjustmentFromTheWeightFile)
{
  Bars(1, L"600000", EKTBDay, PsBars());
  CWeightData event;
  event.m_Time = CGmtTime(2024, 1, 8, 0, 0, 0);
  event.m_fCashBonus = 10000.0f;  // 10 per 10 shares, in thousandths
  platform::ByteWriter w;
  event.ToStored(w);
  const std::string record = w.Take();
  const struct
  {
    const char* name;
    std::string bytes;
    int weight;
    float preClose, low;
  } cases[] = {
      {"adjusted", record, 1, 13.0f, 13.0f},
      {"not asked for", record, 0, 14.0f, 14.0f},
      {"short file", record.substr(0, 20), 1, 14.0f, 14.0f},
      {"empty file", std::string(), 1, 14.0f, 14.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWeights(merchs[0], c.bytes);
    Rank({merchs[0]}, 1e4f, 1e5f);
    calc->m_iWeight = c.weight;
    window.got.clear();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(calc->m_iState.load(), 1);
    EXPECT_NEAR(calc->m_aResults[0].m_fPreClose, c.preClose, 1e-3f);
    EXPECT_NEAR(calc->m_aResults[0].m_fLow, c.low, 1e-3f);
    EXPECT_NEAR(calc->m_aResults[0].m_fClose, 19.0f, 1e-3f);  // after the event: as stored
  }
}

// The window does not take base + 3 within 1500 ms of the tick clock: the run ends with state 2, the asking
// merchandise keeps its figures without the divisors, the rest zeros, and the withdrawn message never arrives.
TEST_F(PhaseSortCalcTest, AnUnansweredInputsRequestEndsTheRunWithState2)
{
  platform::ManualClock clock(1000);
  clock.InstallAsTickSource();
  for (int i = 0; i < 3; ++i) Bars(1, CString::Formatted(L"60000%d", i), EKTBDay, PsBars());
  Rank({merchs[0], merchs[1], merchs[2]});
  calc->m_aRequestData[0].m_fCircShares = 1e4f;
  calc->m_aRequestData[0].m_fIndexAmount = 1e5f;
  ASSERT_EQ(StartPhaseSortCalc(calc.get()), 1);
  ASSERT_TRUE(SendWaiting());
  clock.Advance(1500);
  ASSERT_TRUE(WaitFor([&] { return calc->m_iState.load() == 2; }));
  ASSERT_TRUE(ProcessUntil([&] { return window.Ended(); }));
  EXPECT_EQ(calc->m_iState.load(), 2);
  EXPECT_EQ(window.got.back().lParam, 2);
  EXPECT_TRUE(window.asked.empty());
  EXPECT_FLOAT_EQ(calc->m_aResults[0].m_fTradeRate, 40.0f);
  EXPECT_FLOAT_EQ(calc->m_aResults[1].m_fClose, 19.0f);
  EXPECT_EQ(calc->m_aResults[1].m_fTradeRate, 0.0f);
  EXPECT_EQ(calc->m_aResults[2].m_fClose, 0.0f);
}

// A stop while the worker waits in base + 3: the stop's wait answers it, the worker sees the stop and ends with
// state 2 before the stop returns; the record holds no thread any more.
TEST_F(PhaseSortCalcTest, AStopAnswersTheWaitingInputsRequest)
{
  platform::ManualClock clock(1000);  // never moves: no time-out can end the send
  clock.InstallAsTickSource();
  for (int i = 0; i < 3; ++i) Bars(1, CString::Formatted(L"60000%d", i), EKTBDay, PsBars());
  Rank({merchs[0], merchs[1], merchs[2]});
  ASSERT_EQ(StartPhaseSortCalc(calc.get()), 1);
  ASSERT_TRUE(SendWaiting());
  StopPhaseSortCalc(calc.get());
  EXPECT_EQ(calc->m_iState.load(), 2);
  EXPECT_EQ(calc->m_hThread.load(), nullptr);
  EXPECT_EQ(calc->m_bCloseHandle.load(), 1);  // restored
  EXPECT_EQ(window.asked, (std::vector<CMerch*>{merchs[0]}));
  EXPECT_FLOAT_EQ(calc->m_aResults[0].m_fTradeRate, 40.0f);  // the answer still counted
  EXPECT_EQ(calc->m_aResults[1].m_fClose, 0.0f);
  ASSERT_TRUE(ProcessUntil([&] { return window.Ended(); }));
  EXPECT_EQ(window.got.back().lParam, 2);
  // A stop with nothing running changes nothing.
  StopPhaseSortCalc(calc.get());
  EXPECT_EQ(calc->m_iState.load(), 2);
}

// The handle let go while the thread runs (the thread goes on and ends as usual), a thread that keeps its handle
// for the caller, and a record that goes while its thread waits on the window.
TEST_F(PhaseSortCalcTest, TheHandleAndARecordGoingWhileItsThreadRuns)
{
  platform::ManualClock clock(1000);
  clock.InstallAsTickSource();
  for (int i = 0; i < 2; ++i) Bars(1, CString::Formatted(L"60000%d", i), EKTBDay, PsBars());
  Rank({merchs[0], merchs[1]});
  ASSERT_EQ(StartPhaseSortCalc(calc.get()), 1);
  EXPECT_NE(calc->m_hThread.load(), nullptr);
  ASSERT_TRUE(SendWaiting());
  ClosePhaseSortCalcHandle(calc.get());
  EXPECT_EQ(calc->m_hThread.load(), nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return window.Ended(); }));
  EXPECT_EQ(calc->m_iState.load(), 1);
  EXPECT_EQ(window.asked.size(), 2u);

  // Close handle 0: the handle stays for the caller to let go.
  window.got.clear();
  calc->m_bCloseHandle = 0;
  ASSERT_TRUE(RunToEnd());
  EXPECT_NE(calc->m_hThread.load(), nullptr);
  ClosePhaseSortCalcHandle(calc.get());
  EXPECT_EQ(calc->m_hThread.load(), nullptr);
  calc->m_bCloseHandle = 1;

  // The record goes while the worker waits in base + 3: its destructor stops and waits for the thread.
  window.got.clear();
  window.asked.clear();
  ASSERT_EQ(StartPhaseSortCalc(calc.get()), 1);
  ASSERT_TRUE(SendWaiting());
  calc.reset();
  EXPECT_EQ(window.asked.size(), 1u);
  // Its messages behind it reach a window that no longer reads them as a run: nothing breaks.
  screeningtest::Drain();
}

// The figures are made by the worker pool ahead of the thread; what the window sees and what the record holds is the
// same whatever the number of workers: the messages in the merchandise's order, the inputs asked in that order, and
// the figures bit for bit.
TEST_F(PhaseSortCalcTest, TheWorkerCountChangesNothingTheWindowSeesOrTheFigures)
{
  for (int i = 0; i < 4; ++i) {
    CArray<CKLine, CKLine> bars = PsBars(8 + i);
    for (INT_PTR k = 0; k < bars.GetSize(); ++k) bars[k].m_fVolume += 17.0f * (float)(i * k);
    Bars(1, CString::Formatted(L"60000%d", i), EKTBDay, bars);
  }
  struct T_Run
  {
    std::vector<UINT> offsets;
    std::vector<LPARAM> lParams;
    std::vector<CMerch*> asked;
    std::vector<T_PhaseSortCalcReslt> results;
  };
  std::vector<T_Run> runs;
  for (int workers : {1, 2, 8}) {
    SCOPED_TRACE(workers);
    Rank({merchs[0], merchs[1], nullptr, merchs[2], merchs[3]}, 2e4f, 1e5f);
    calc->m_aRequestData[1].m_fCircShares = 0.0f;  // asked of the window
    calc->m_aRequestData[4].m_fIndexAmount = 0.0f;
    calc->m_iWorkers = workers;
    window.got.clear();
    window.asked.clear();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(calc->m_iState.load(), 1);
    T_Run run;
    for (const auto& m : window.got) {
      run.offsets.push_back(m.offset);
      run.lParams.push_back(m.offset == 3 ? 0 : m.lParam);  // base + 3 carries the worker's entry
    }
    run.asked = window.asked;
    run.results.assign(calc->m_aResults.GetData(), calc->m_aResults.GetData() + calc->m_aResults.GetSize());
    runs.push_back(run);
  }
  EXPECT_EQ(runs[0].offsets, (std::vector<UINT>{0, 1, 1, 3, 1, 1, 3, 2}));
  EXPECT_EQ(runs[0].asked, (std::vector<CMerch*>{merchs[1], merchs[3]}));
  for (size_t r = 1; r < runs.size(); ++r) {
    EXPECT_EQ(runs[r].offsets, runs[0].offsets) << r;
    EXPECT_EQ(runs[r].lParams, runs[0].lParams) << r;
    EXPECT_EQ(runs[r].asked, runs[0].asked) << r;
    ASSERT_EQ(runs[r].results.size(), runs[0].results.size());
    EXPECT_EQ(std::memcmp(runs[r].results.data(), runs[0].results.data(),
                          runs[0].results.size() * sizeof(T_PhaseSortCalcReslt)),
              0)
        << r;
  }
}

// A store that throws on the third merchandise's bars.
class CThrowingStore : public COfflineDataManager
{
public:
  using COfflineDataManager::ReadOfflineKLines;
  void ReadOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType, E_OffKLineType eOffType,
                         const CGmtTime& TimeFrom, long lCount, CArray<CKLine, CKLine>& aKLines) override
  {
    if (StrCode == CString(L"600002")) throw std::runtime_error("damaged store");
    COfflineDataManager::ReadOfflineKLines(iMarketId, StrCode, eType, eOffType, TimeFrom, lCount, aKLines);
  }
  void ReadOfflineKLinesPassingBy(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                  E_OffKLineType eOffType, CArray<CKLine, CKLine>& aKLines) override
  {
    if (StrCode == CString(L"600002")) throw std::runtime_error("damaged store");
    COfflineDataManager::ReadOfflineKLinesPassingBy(iMarketId, StrCode, eType, eOffType, aKLines);
  }
};

TEST_F(PhaseSortCalcTest, AnExceptionInTheWorkerEndsWithState3)
{
  CThrowingStore throwing;
  ASSERT_EQ(1u, throwing.Construct());
  for (int i = 0; i < 4; ++i)
    throwing.WriteOfflineKLines(1, CString::Formatted(L"60000%d", i), CAbsOfflineDataManager::EKTBDay,
                                CAbsOfflineDataManager::EOKTOfflineData, PsBars());
  calc->m_pOfflineData = &throwing;
  Rank({merchs[0], merchs[1], merchs[2], merchs[3]}, 1e4f, 1e5f);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(calc->m_iState.load(), 3);
  EXPECT_EQ(window.got.back().offset, 2u);
  EXPECT_EQ(window.got.back().lParam, 3);
  // What was done before the exception stays.
  ASSERT_EQ(calc->m_aResults.GetSize(), 4);
  EXPECT_FLOAT_EQ(calc->m_aResults[1].m_fClose, 19.0f);
  EXPECT_EQ(calc->m_aResults[3].m_fClose, 0.0f);
  calc.reset();
}

}  // namespace

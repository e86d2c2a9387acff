// The K-line phase of an after-hours download: 1-minute bars of 50 merchandise over 20 trading days (4,800
// bars each), driven through COffLineData with a market-data manager that answers every request at once
// and the real offline store in a folder of the run, beside the store's own WriteOfflineKLines of the same
// arrays called in a loop in the same run.
//   "merch_per_s": merchandise downloaded (answered, written, reported) a second;
//   "ratio": the driver's time over the plain loop's time of the same iteration.
// Every iteration starts from empty files for both.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "hub/ViewData.h"
#include "libs/quotehub/AbsDataManager.h"
#include "libs/storehub/OfflineDataManager.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/TestHooks.h"
#include "ui/OffLineData.h"

namespace {

// One application serves the whole process. argc and argv are static because Qt refers to them for
// as long as the application lives, and the object is never deleted, so no destructor runs at
// exit.
platform::GuiApplication& BenchApp()
{
  static int argc = 1;
  static char name[] = "offline_bench";
  static char* argv[] = {name, nullptr};
  static auto* app = new platform::GuiApplication(argc, argv);
  return *app;
}

const int kBenchMerchs = 50;
const int kBenchBars = 4800;  // 20 trading days of 240 minutes

// Takes every request and hands out one node with a fresh serial; the K-line requests are kept so that
// the bench answers them right after they went out.
class CBenchDataManager : public CAbsDataManager
{
public:
  // The caller gets a raw pointer while m_aNodes keeps ownership until the manager is destroyed,
  // so nodes stay valid across iterations. Requests of other types get a node too, but nothing is
  // queued for them.
  int RequestData(CMmiCommBase* pReq, CArray<CMmiReqNode*>& aReqNodes, int, long) override
  {
    auto node = std::make_unique<CMmiReqNode>();
    node->m_lCommId = 1;
    node->m_lSerial = m_lNext++;
    node->m_eReqType = pReq->m_eCommType;
    aReqNodes.Add(node.get());
    if (pReq->m_eCommType == ECTReqMerchKLine)
      m_aPending.push_back({static_cast<CMmiReqMerchKLine*>(pReq)->m_StrCode, node->m_lSerial});
    m_aNodes.push_back(std::move(node));
    return 1;
  }
  // No response is ever offered for polling: the bench passes its answers straight to the driver.
  int GetRespCount() override { return 0; }
  CMmiRespNode* PeekAndRemoveResp() override { return nullptr; }
  void SetDataManagerNotify(CDataManagerNotify*) override {}
  void RemoveDataManagerNotify(CDataManagerNotify*) override {}
  void OnCommunicationTimeout(long) override {}
  void RemoveAllResp() override {}

  struct T_Pending
  {
    CString code;
    long serial;
  };
  std::vector<T_Pending> m_aPending;
  std::vector<std::unique_ptr<CMmiReqNode>> m_aNodes;
  long m_lNext = 1;
};

// Counts the reported merchandise and ends the bench's wait loop. An error sets m_bFinished as
// well, so a failed download cannot hang the loop; it shows up as a count below kBenchMerchs.
class CBenchNotify : public COffLineDataNotify
{
public:
  void OnRequestsSent(int) override {}
  void OnMerchDone(CMerch*, int) override { ++m_iDone; }
  void OnDownLoadDone(int) override { m_bFinished = true; }
  void OnDownLoadError(CString&) override { m_bFinished = true; }
  int m_iDone = 0;
  bool m_bFinished = false;
};

// Gives 600000 to 600049; the digits after the 6 are the index into the answers, which the answer
// loop reads back.
CString BenchCode(int i) { return CString::Formatted(L"6%05d", i); }

void BuildBenchModel(CMerchManager& model)
{
  auto breed = std::make_unique<CBreed>();
  breed->m_iBreedId = 1;
  // Taken before the move, which leaves breed null; the market needs the pointer both for its
  // constructor and for AddMarket.
  CBreed* b = breed.get();
  model.AddBreed(std::move(breed));
  auto market = std::make_unique<CMarket>(b);
  market->m_iMarketId = 0;
  market->m_iMarketKind = 1;
  for (int i = 0; i < kBenchMerchs; ++i) {
    CMerchInfo info;
    info.m_iMarketId = 0;
    info.m_StrCode = BenchCode(i);
    market->AddMerch(info);
  }
  b->AddMarket(std::move(market));
}

CMmiRespMerchKLine BenchAnswer(const CString& code)
{
  CMmiRespMerchKLine answer;
  answer.m_MerchKLineNode.m_iMarketId = 0;
  answer.m_MerchKLineNode.m_StrCode = code;
  answer.m_MerchKLineNode.m_eKLineTypeBase = EKTBMinute;
  const int64_t start = CGmtTime(2026, 11, 2, 1, 30, 0).GetTime();
  // The size stays 0 and only the growth step is set, so that the array need not be regrown for
  // each added bar.
  answer.m_MerchKLineNode.m_aKLines.SetSize(0, kBenchBars);
  for (int i = 0; i < kBenchBars; ++i) {
    CKLine bar;
    // Each run of 240 bars fills consecutive minutes of one day: bar 241 is day 1, minute 1, so
    // 01:31 on 3 November. The last bar falls on 21 November, inside the range requested below.
    bar.m_TimeCurrent = CGmtTime(start + (int64_t)(i / 240) * 86400 + (int64_t)(i % 240) * 60);
    bar.m_fPriceOpen = bar.m_fPriceHigh = bar.m_fPriceLow = bar.m_fPriceClose = 10.f + (float)(i % 50) / 100.f;
    bar.m_fVolume = 1000.f + (float)i;
    answer.m_MerchKLineNode.m_aKLines.Add(bar);
  }
  return answer;
}

// Each iteration times the driver from its construction to Reset, then the plain writes of the
// same bars. Both are measured with steady_clock, since the benchmark's own timer is paused for
// the plain part and so covers the driver alone.
void BM_OffLineKLinePhase(benchmark::State& state)
{
  BenchApp();
  const std::filesystem::path previous = std::filesystem::current_path();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("offline_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The run's folder becomes the working directory before the store is constructed. The block
  // below destroys the hub and the store before the directory is changed back and the folder
  // removed.
  std::filesystem::current_path(folder);
  {
    COfflineDataManager store;
    store.Construct();
    CBenchDataManager manager;
    // Declared after the manager and the store it points to, so it is destroyed before them.
    CViewData hub(&manager, &store, nullptr, nullptr);
    BuildBenchModel(hub.m_MerchManager);
    std::vector<CMerch*> merchs;
    std::vector<CMmiRespMerchKLine> answers;
    for (int i = 0; i < kBenchMerchs; ++i) {
      CMerch* merch = nullptr;
      hub.m_MerchManager.FindMerch(BenchCode(i), 0, merch);
      merchs.push_back(merch);
      answers.push_back(BenchAnswer(BenchCode(i)));
    }
    // The bars are copied out before the loop, so the plain writes are not charged for the
    // copying.
    std::vector<CArray<CKLine, CKLine>> plain(kBenchMerchs);
    for (int i = 0; i < kBenchMerchs; ++i)
      for (INT_PTR k = 0; k < answers[i].m_MerchKLineNode.m_aKLines.GetSize(); ++k)
        plain[i].Add(answers[i].m_MerchKLineNode.m_aKLines[k]);
    // Runs before the driver and again before the plain writes; without the second call the plain
    // loop would meet the bars the driver had just stored.
    auto clear = [&] {
      for (int i = 0; i < kBenchMerchs; ++i)
        store.RemoveOfflineKLines(0, BenchCode(i), CAbsOfflineDataManager::EKTBMinute,
                                  CAbsOfflineDataManager::EOKTOfflineData);
    };
    double driverSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
      state.PauseTiming();
      clear();
      state.ResumeTiming();
      const auto t0 = std::chrono::steady_clock::now();
      COffLineData driver(&hub);
      CBenchNotify notify;
      driver.SetNotify(&notify);
      T_OffLineReqParam param;
      param.m_iDataType = COffLineData::KTypeKLine;
      param.m_aMerchs = merchs;
      param.m_iPeriod = 0;
      param.m_TimeBegin = CGmtTime(2026, 11, 2, 0, 0, 0);
      param.m_TimeEnd = CGmtTime(2026, 11, 30, 0, 0, 0);
      driver.StartDownLoad(param);
      // Fires the start timer by hand, so its delay does not count in the driver's time.
      platform::FireWindowTimer(driver.GetTimerWnd(), COffLineData::KStartTimer);
      while (!notify.m_bFinished) {
        std::vector<CBenchDataManager::T_Pending> pending;
        // Swapped out before answering, because an answer may make the driver send its next
        // request, and a push into the vector being walked would invalidate the loop. New requests
        // wait for the next round.
        pending.swap(manager.m_aPending);
        for (const auto& p : pending) {
          // Skips the leading 6 and reads the rest in base 10: 600007 gives 7, the position of its
          // answer.
          const int index = (int)(std::wcstol(p.code.GetString() + 1, nullptr, 10));
          driver.OnMerchKLineAnswer((int)p.serial, 1, &answers[index]);
        }
        // The event loop gets a turn of up to 5 ms only when no request is waiting, so that timers
        // and posted events can run.
        if (manager.m_aPending.empty())
          QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
      }
      // Reset comes before t1, so its work counts as the driver's.
      driver.Reset();
      const auto t1 = std::chrono::steady_clock::now();
      if (notify.m_iDone != kBenchMerchs) state.SkipWithError("not every merchandise was reported");
      state.PauseTiming();
      clear();
      const auto t2 = std::chrono::steady_clock::now();
      for (int i = 0; i < kBenchMerchs; ++i)
        store.WriteOfflineKLines(0, BenchCode(i), CAbsOfflineDataManager::EKTBMinute,
                                 CAbsOfflineDataManager::EOKTOfflineData, plain[i]);
      const auto t3 = std::chrono::steady_clock::now();
      state.ResumeTiming();
      driverSeconds += std::chrono::duration<double>(t1 - t0).count();
      plainSeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    // Rates and ratio use the sums over all iterations, not a mean of each one's ratio: 5
    // iterations of 50 in 2 seconds give 125 a second. A zero time yields 0 instead of a division
    // by zero.
    state.counters["merch_per_s"] = driverSeconds > 0 ? kBenchMerchs * (double)state.iterations() / driverSeconds : 0;
    state.counters["plain_merch_per_s"] =
        plainSeconds > 0 ? kBenchMerchs * (double)state.iterations() / plainSeconds : 0;
    state.counters["ratio"] = plainSeconds > 0 ? driverSeconds / plainSeconds : 0;
  }
  std::filesystem::current_path(previous);
  std::error_code ec;
  // The error_code overload reports a failed removal in ec instead of throwing.
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_OffLineKLinePhase)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

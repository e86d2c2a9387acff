#include "features/screening/PhaseSortCalc.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "features/screening/ScreeningWorkerPool.h"
#include "model/KLineSearch.h"
#include "model/KLineWeight.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "model/WeightData.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/gui/Messages.h"

namespace {

constexpr UINT KPhaseAskTimeoutMs = 1500;

int64_t PhaseDayStart(int64_t t) { return t - (((t % 86400) + 86400) % 86400); }

// The bars adjusted forward by the merchandise's published weight file; unchanged when there is none that reads.
void AdjustForward(CAbsOfflineDataManager* store, const CMerch* merch, CKLineArray& bars)
{
  CString path;
  if (bars.IsEmpty() || !store->GetPublishFilePath(CAbsOfflineDataManager::EPFTWeight, merch->m_iMarketId,
                                                   merch->m_StrCode, path))
    return;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return;
  const ULONGLONG size = file.GetLength();
  // A file far larger than any weight table is left unread rather than allocated whole.
  if (size == 0 || size == (ULONGLONG)-1 || size > (64u << 20)) return;
  std::vector<uint8_t> bytes((size_t)size);
  if (file.Read(bytes.data(), (UINT)size) != (UINT)size) return;
  CWeightDataArray weights;
  if (!ParseWeightData(bytes.data(), (int)size, weights)) return;
  CKLineArray adjusted;
  if (WeightKLines(bars, weights, true, adjusted, false)) bars.Copy(adjusted);
}

// Releases the record's ended thread; one still running (its handle let go) is kept until it ends.
void ReleaseEndedWorker(std::unique_ptr<platform::WorkerThread>& worker)
{
  if (worker && !worker->IsRunning()) worker.reset();
}

}  // namespace

T_PhaseSortCalcParam::~T_PhaseSortCalcParam()
{
  StopPhaseSortCalc(this);
  m_pWorker.reset();
}

void T_PhaseSortCalcParam::CopyResults(const T_PhaseSortCalcParam& other)
{
  m_aResults.Copy(other.m_aResults);
  m_aMerchs.Copy(other.m_aMerchs);
  m_iState = other.m_iState.load();
  m_TimeBegin = other.m_TimeBegin;
  m_TimeEnd = other.m_TimeEnd;
  m_iWeight = other.m_iWeight;
}

void MergePhaseSortPrice(CKLineArray& bars, const CRealtimePrice& price, CGmtTime end)
{
  const int64_t day = PhaseDayStart(price.m_TimeCurrent.m_Time.GetTime());
  if (day <= 0 || day > PhaseDayStart(end.GetTime())) return;
  // A price that has not traded (no latest price) would zero the day's close and low.
  if (!(price.m_fPriceNew > 0.0f)) return;
  if (!bars.IsEmpty() && bars[bars.GetSize() - 1].m_TimeCurrent.GetTime() == day) {
    CKLine& bar = bars[bars.GetSize() - 1];
    bar.m_fPriceClose = price.m_fPriceNew;
    bar.m_fPriceAvg = price.m_fPriceAvg;
    bar.m_fPriceHigh = std::max(bar.m_fPriceHigh, price.m_fPriceHigh);
    bar.m_fPriceLow = std::min(bar.m_fPriceLow, price.m_fPriceLow);
    bar.m_fVolume = price.m_fVolumeTotal;
    bar.m_fAmount = price.m_fAmount;
    bar.m_fHold = price.m_fHold;
    return;
  }
  // Bars of a later day than the price's stay as they are: a bar appended behind them would break their order.
  if (!bars.IsEmpty() && bars[bars.GetSize() - 1].m_TimeCurrent.GetTime() > day) return;
  CKLine bar;
  bar.m_TimeCurrent = price.m_TimeCurrent.m_Time;
  bar.m_fPriceOpen = price.m_fPriceOpen;
  bar.m_fPriceClose = price.m_fPriceNew;
  bar.m_fPriceAvg = price.m_fPriceAvg;
  bar.m_fPriceHigh = price.m_fPriceHigh;
  bar.m_fPriceLow = price.m_fPriceLow;
  bar.m_fVolume = price.m_fVolumeTotal;
  bar.m_fAmount = price.m_fAmount;
  bar.m_fHold = price.m_fHold;
  bars.Add(bar);
}

T_PhaseSortCalcReslt ComputePhaseSortResult(const CKLineArray& aBars, CGmtTime TimeBegin, float fCircShares,
                                            float fIndexAmount)
{
  T_PhaseSortCalcReslt out;
  const int size = (int)aBars.GetSize();
  const int m = FindKLineAtOrAfter(aBars, CGmtTime(PhaseDayStart(TimeBegin.GetTime())));
  if (m < 0 || m >= size) return out;
  out.m_fPreClose = m > 0 ? aBars[m - 1].m_fPriceClose : aBars[m].m_fPriceOpen;
  out.m_fHigh = aBars[m].m_fPriceHigh;
  out.m_fLow = aBars[m].m_fPriceLow;
  for (int i = m; i < size; i++) {
    out.m_fHigh = std::max(out.m_fHigh, aBars[i].m_fPriceHigh);
    out.m_fLow = std::min(out.m_fLow, aBars[i].m_fPriceLow);
    out.m_fVolume += aBars[i].m_fVolume;
    out.m_fAmount += aBars[i].m_fAmount;
  }
  out.m_fClose = aBars[size - 1].m_fPriceClose;
  float newest = 0.0f, first = 0.0f;
  for (int i = std::max(0, size - 5); i < size; i++) newest += aBars[i].m_fVolume;
  for (int i = std::max(0, m - 4); i <= m; i++) first += aBars[i].m_fVolume;
  if (first > 1.0f) out.m_fVolumeChange = (newest - first) / first;
  if (fCircShares != 0.0f) out.m_fTradeRate = out.m_fVolume / fCircShares * 100.0f;
  if (fIndexAmount != 0.0f) out.m_fMarketRate = out.m_fAmount / fIndexAmount;
  return out;
}

namespace {

// What a worker makes of one merchandise: its figures with the divisors it came with, and whether it has bars in
// the period (one without them keeps zeros and is not asked for its divisors).
struct T_PhaseSortItem
{
  T_PhaseSortCalcReslt result;
  bool ranked = false;
  bool failed = false;  // the calculation threw
};

T_PhaseSortItem ComputePhaseSortItem(CAbsOfflineDataManager* store, CMerch* merch,
                                     const T_PhaseSortCalcRequestData& entry, CGmtTime begin, CGmtTime end,
                                     long count, int weight)
{
  T_PhaseSortItem item;
  CArray<CKLine, CKLine> read;
  store->ReadOfflineKLinesPassingBy(merch->m_iMarketId, merch->m_StrCode, CAbsOfflineDataManager::EKTBDay,
                                    CAbsOfflineDataManager::EOKTOfflineData, read);
  // The offline store keeps the servers' volumes in shares; the price, as every volume of the model, counts
  // units of the market's volume scale.
  const int volUnit = merch->m_pMarket && merch->m_pMarket->m_iVolScale > 1 ? merch->m_pMarket->m_iVolScale : 1;
  // The store gives this class's whole series: the count bars ending with the last at or before the end.
  const int last = FindKLineAtOrBefore(read.GetData(), (int)read.GetSize(), end);
  const int first = std::max(0, last - (int)count + 1);
  CKLineArray bars;
  bars.SetSize(0, last - first + 2);
  for (int k = first; k <= last && last >= 0; k++) {
    bars.Add(read[k]);
    if (volUnit > 1) bars[bars.GetSize() - 1].DivideVolume(volUnit);
  }
  MergePhaseSortPrice(bars, entry.m_RealtimePrice, end);
  if (weight) AdjustForward(store, merch, bars);
  const int m = FindKLineAtOrAfter(bars, begin);
  if (m < 0 || m >= bars.GetSize()) return item;
  item.result = ComputePhaseSortResult(bars, begin, entry.m_fCircShares, entry.m_fIndexAmount);
  item.ranked = true;
  return item;
}

// How long the thread waits for the next merchandise's figures before it looks at the stop flag again.
constexpr auto kPhaseStopPoll = std::chrono::milliseconds(10);

}  // namespace

// The figures are made by the screening worker pool, side by side and ahead of the thread; the thread takes them in
// the merchandise's order and does there everything the window sees (the progress, the inputs asked, the stop), so
// the window sees the run as one merchandise after the other and an early end keeps the figures of the merchandise
// before it only.
void PhaseSortCalcThread(T_PhaseSortCalcParam* pParam)
{
  if (!pParam || !pParam->m_pOfflineData) return;
  CAbsOfflineDataManager* store = pParam->m_pOfflineData;
  pParam->m_iState = 0;
  HWND wnd = nullptr;
  UINT base = 0;
  CArray<T_PhaseSortCalcReslt> results;
  int state = 1;
  CScreeningWorkerPool pool;
  try {
    wnd = pParam->m_hWnd;
    base = pParam->m_uMsgBase;
    const CGmtTime begin(PhaseDayStart(pParam->m_TimeBegin.GetTime()));
    const CGmtTime end = pParam->m_TimeEnd;
    const int weight = pParam->m_iWeight;
    const int ask = pParam->m_iAskWindow;
    const int workers = pParam->m_iWorkers > 0 ? pParam->m_iWorkers : CScreeningWorkerPool::DefaultWorkerCount();
    CArray<CMerch*> merchs;
    merchs.Copy(pParam->m_aMerchs);
    CArray<T_PhaseSortCalcRequestData> inputs;
    inputs.Copy(pParam->m_aRequestData);
    results.SetSize(merchs.GetSize());
    ::PostMessage(wnd, base, (WPARAM)pParam, 0);
    const long count = (long)((end.GetTime() - begin.GetTime()) / 86400) + 5;
    const size_t total = (size_t)merchs.GetSize();
    const auto inputOf = [&](INT_PTR i) {
      T_PhaseSortCalcRequestData entry;
      entry.m_pMerch = merchs[i];
      if (i < inputs.GetSize()) {
        entry.m_fCircShares = inputs[i].m_fCircShares;
        entry.m_fIndexAmount = inputs[i].m_fIndexAmount;
        entry.m_RealtimePrice = inputs[i].m_RealtimePrice;
      }
      return entry;
    };
    std::vector<T_PhaseSortItem> items(total);
    // made[k] is set (release) once items[k] is written. The workers run ahead of the thread, which therefore
    // seldom waits; when it does, it names the merchandise it waits for, and only that one's worker wakes it.
    std::unique_ptr<std::atomic<bool>[]> made(new std::atomic<bool>[total]());
    std::atomic<size_t> awaited{SIZE_MAX};
    std::mutex madeLock;
    std::condition_variable madeSignal;
    std::atomic<bool> over{false};
    pool.Start(
        workers, total, [&] { return over.load() || pParam->m_bStop.load() != 0; },
        [&](int, size_t k) {
          if (CMerch* merch = merchs[(INT_PTR)k]) {
            try {
              items[k] = ComputePhaseSortItem(store, merch, inputOf((INT_PTR)k), begin, end, count, weight);
            } catch (...) {
              items[k].failed = true;
            }
          }
          made[k].store(true);
          if (awaited.load() == k) {
            std::lock_guard<std::mutex> lock(madeLock);
            madeSignal.notify_one();
          }
        });
    // The workers use the locals above: they end before the locals go, also when the loop below throws.
    struct T_PoolEnd
    {
      std::atomic<bool>& over;
      CScreeningWorkerPool& pool;
      ~T_PoolEnd()
      {
        over = true;
        pool.Join();
      }
    } poolEnd{over, pool};
    INT_PTR i = 0;
    for (; i < merchs.GetSize() && !pParam->m_bStop.load(); i++) {
      CMerch* merch = merchs[i];
      if (!merch) continue;
      pParam->m_iLastIndex = (int)i;
      ::PostMessage(wnd, base + 1, (WPARAM)pParam, (LPARAM)i);
      if (!made[(size_t)i].load(std::memory_order_acquire)) {
        std::unique_lock<std::mutex> lock(madeLock);
        awaited = (size_t)i;
        while (!made[(size_t)i].load(std::memory_order_acquire) && !pParam->m_bStop.load())
          madeSignal.wait_for(lock, kPhaseStopPoll);
        awaited = SIZE_MAX;
        if (!made[(size_t)i].load(std::memory_order_acquire)) break;
      }
      const T_PhaseSortItem& item = items[(size_t)i];
      if (item.failed) throw std::runtime_error("period ranking figures");
      if (!item.ranked) continue;
      results[i] = item.result;
      if (pParam->m_bStop.load()) break;
      T_PhaseSortCalcRequestData entry = inputOf(i);
      if (ask && (entry.m_fCircShares == 0.0f || entry.m_fIndexAmount == 0.0f)) {
        // The window completes the entry in place; a window that does not take it in time ends the run.
        DWORD_PTR answer = 0;
        if (!::SendMessageTimeout(wnd, base + 3, (WPARAM)pParam, (LPARAM)&entry, SMTO_ABORTIFHUNG, KPhaseAskTimeoutMs,
                                  &answer))
          break;
        T_PhaseSortCalcReslt& r = results[i];
        if (entry.m_fCircShares != 0.0f) r.m_fTradeRate = r.m_fVolume / entry.m_fCircShares * 100.0f;
        if (entry.m_fIndexAmount != 0.0f) r.m_fMarketRate = r.m_fAmount / entry.m_fIndexAmount;
      }
    }
    state = i < merchs.GetSize() ? 2 : 1;
    pParam->m_aResults.Copy(results);
  } catch (...) {
    state = 3;
    try {
      pParam->m_aResults.Copy(results);
    } catch (...) {
    }
  }
  pParam->m_iState = state;
  if (pParam->m_bCloseHandle.load()) pParam->m_hThread = nullptr;
  ::PostMessage(wnd, base + 2, (WPARAM)pParam, state);
}

int StartPhaseSortCalc(T_PhaseSortCalcParam* pParam)
{
  if (!pParam) return 0;
  pParam->m_iState = 3;
  if (!pParam->m_pOfflineData) return 0;
  pParam->m_aResults.RemoveAll();
  pParam->m_aResults.SetSize(pParam->m_aMerchs.GetSize());
  if (pParam->m_aMerchs.IsEmpty()) {
    pParam->m_iState = 1;
    ::PostMessage(pParam->m_hWnd, pParam->m_uMsgBase, (WPARAM)pParam, 0);
    ::PostMessage(pParam->m_hWnd, pParam->m_uMsgBase + 2, (WPARAM)pParam, 1);
    return 1;
  }
  // One thread per calculation: one still running on the record is stopped first.
  if (pParam->m_pWorker && pParam->m_pWorker->IsRunning()) {
    StopPhaseSortCalc(pParam);
    pParam->m_iState = 3;
  }
  pParam->m_pWorker.reset();
  pParam->m_hThread = nullptr;
  pParam->m_bStop = 0;
  pParam->m_iLastIndex = -1;
  pParam->m_pWorker = std::make_unique<platform::WorkerThread>();
  pParam->m_hThread = pParam->m_pWorker.get();
  if (!pParam->m_pWorker->Start([pParam] {
        PhaseSortCalcThread(pParam);
        return 0u;
      })) {
    pParam->m_hThread = nullptr;
    pParam->m_pWorker.reset();
    pParam->m_bStop = 1;
    return 0;
  }
  ::Sleep(0);
  return 1;
}

void StopPhaseSortCalc(T_PhaseSortCalcParam* pParam)
{
  if (!pParam) return;
  const BYTE closeHandle = pParam->m_bCloseHandle.exchange(0);
  pParam->m_bStop = 1;
  if (platform::WorkerThread* thread = pParam->m_pWorker.get(); thread && thread->IsRunning()) {
    // The worker may be waiting in its base + 3 send to this thread: sent messages are handled while waiting.
    if (::MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_FAILED)
      thread->Wait(INFINITE);
  }
  ClosePhaseSortCalcHandle(pParam);
  pParam->m_bCloseHandle = closeHandle;
}

void ClosePhaseSortCalcHandle(T_PhaseSortCalcParam* pParam)
{
  if (!pParam) return;
  pParam->m_hThread = nullptr;
  ReleaseEndedWorker(pParam->m_pWorker);
}

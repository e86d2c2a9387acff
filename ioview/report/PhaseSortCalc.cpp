/*
 * Computes price range, volume and turnover figures over a period for a list of merchandise on a
 * worker thread, and reports to a window by posted messages. For each entry the worker reads daily
 * bars, merges the current price, optionally adjusts the bars and stores one result. Messages
 * count up from m_uMsgBase: begin, progress, end with the state, and a request for missing inputs,
 * which is answered through TakeInputRequest and AnswerInputRequest. Both threads share the
 * parameter object, which must outlive the worker; its destructor stops and joins it.
 */
#include "ioview/report/PhaseSortCalc.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

#include "model/KLineSearch.h"
#include "model/KLineWeight.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/WeightData.h"
#include "platform/core/File.h"
#include "platform/gui/Messages.h"

namespace {

// The second modulo makes this round down before 1970 too: -1 gives -86400, not 0.
int64_t PhaseDayStart(int64_t t) { return t - (((t % 86400) + 86400) % 86400); }

// The price of the run merged into the bars: into the newest bar when it is of the price's day, else as a new one.
void MergePrice(CKLineArray& bars, const CRealtimePrice& price, CGmtTime end)
{
  const int64_t day = PhaseDayStart(price.m_TimeCurrent.m_Time.GetTime());
  // A price with no time set, or from a day after the end of the period, is left out.
  if (day <= 0 || day > PhaseDayStart(end.GetTime())) return;
  // A price that has not traded (no latest price) would zero the day's close and low.
  if (!(price.m_fPriceNew > 0.0f)) return;
  // Volume and amount are replaced, not added, or the day would count twice. The open stays, and
  // high and low can only widen.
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
  // Appending a price older than the newest bar would break the ascending order the calculation
  // relies on.
  if (!bars.IsEmpty() && bars[bars.GetSize() - 1].m_TimeCurrent.GetTime() > day) return;
  CKLine bar;
  bar.m_TimeCurrent = CGmtTime(day);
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
  // The 64 MiB cap bounds the buffer and keeps the size within the UINT and int casts below.
  if (size == 0 || size == (ULONGLONG)-1 || size > (64u << 20)) return;
  std::vector<uint8_t> bytes((size_t)size);
  if (file.Read(bytes.data(), (UINT)size) != (UINT)size) return;
  CWeightDataArray weights;
  if (!ParseWeightData(bytes.data(), (int)size, weights)) return;
  CKLineArray adjusted;
  // Weighted into a second array, so a failure leaves bars unchanged.
  if (WeightKLines(bars, weights, true, adjusted, false)) bars.Copy(adjusted);
}

}  // namespace

// Destroying a std::thread that is still joinable ends the program, so the worker is joined here;
// this can block until it reaches its next stop check.
T_PhaseSortCalcParam::~T_PhaseSortCalcParam() { StopPhaseSortCalc(this); }

// Takes no lock, so other must not have a worker running that could write its results meanwhile.
void T_PhaseSortCalcParam::CopyResults(const T_PhaseSortCalcParam& other)
{
  m_aResults.Copy(other.m_aResults);
  m_aMerchs.Copy(other.m_aMerchs);
  m_iState = other.m_iState.load();
  m_TimeBegin = other.m_TimeBegin;
  m_TimeEnd = other.m_TimeEnd;
  m_iWeight = other.m_iWeight;
}

// Runs on the worker: posts the request and sleeps until an answer, the timeout or a stop. entry
// changes only when the result is true.
bool T_PhaseSortCalcParam::AskWindow(T_PhaseSortCalcRequestData& entry)
{
  std::unique_lock<std::mutex> lock(m_askLock);
  // Each request gets its own number, so an answer that arrives after a timeout does not match the
  // next request and is dropped.
  const LPARAM number = ++m_iAskNumber;
  m_AskEntry = entry;
  m_bAskWaiting = true;
  m_bAskAnswered = false;
  lock.unlock();
  bool answered = false;
  if (::PostMessage(m_hWnd, m_uMsgBase + 3, (WPARAM)this, number)) {
    lock.lock();
    // The predicate is tested before sleeping, so an answer given between the post and this line
    // is not lost.
    m_askDone.wait_for(lock, std::chrono::milliseconds(m_iAskTimeoutMs), [&] { return m_bAskAnswered || m_bStop.load() != 0; });
    answered = m_bAskAnswered;
    if (answered) entry = m_AskEntry;
    lock.unlock();
  }
  // The lock is free here on both paths. Clearing m_bAskWaiting under it makes later answers to
  // this request be refused.
  lock.lock();
  m_bAskWaiting = false;
  return answered;
}

// iRequest is the lParam of the base + 3 message. Hands out a copy to fill in, or returns false
// when that request is already over.
bool T_PhaseSortCalcParam::TakeInputRequest(LPARAM iRequest, T_PhaseSortCalcRequestData& entry)
{
  std::lock_guard<std::mutex> lock(m_askLock);
  if (!m_bAskWaiting || m_bAskAnswered || iRequest != m_iAskNumber) return false;
  entry = m_AskEntry;
  return true;
}

void T_PhaseSortCalcParam::AnswerInputRequest(LPARAM iRequest, const T_PhaseSortCalcRequestData& entry)
{
  {
    std::lock_guard<std::mutex> lock(m_askLock);
    if (!m_bAskWaiting || m_bAskAnswered || iRequest != m_iAskNumber) return;
    m_AskEntry = entry;
    m_bAskAnswered = true;
  }
  m_askDone.notify_all();
}

T_PhaseSortCalcReslt ComputePhaseSortResult(const CKLineArray& aBars, CGmtTime TimeBegin, float fCircShares,
                                            float fIndexAmount)
{
  T_PhaseSortCalcReslt out;
  const int size = (int)aBars.GetSize();
  // Rounded down because the bars are stamped with the start of their day; a begin of 15:00 would
  // otherwise skip its own day.
  const int m = FindKLineAtOrAfter(aBars, CGmtTime(PhaseDayStart(TimeBegin.GetTime())));
  if (m < 0 || m >= size) return out;
  // With no bar before the period, the first open stands in for the previous close.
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
  // Compares the last five bars with the five ending at the period's first bar. With 10 bars and m
  // = 6 these are 5..9 and 2..6; sums of 150 and 100 give a change of 0.5. Near the start of the
  // data the windows are shorter.
  float newest = 0.0f, first = 0.0f;
  for (int i = std::max(0, size - 5); i < size; i++) newest += aBars[i].m_fVolume;
  for (int i = std::max(0, m - 4); i <= m; i++) first += aBars[i].m_fVolume;
  if (first > 1.0f) out.m_fVolumeChange = (newest - first) / first;
  // This is a percentage, while the volume change and the market rate are plain fractions.
  if (fCircShares != 0.0f) out.m_fTradeRate = out.m_fVolume / fCircShares * 100.0f;
  if (fIndexAmount != 0.0f) out.m_fMarketRate = out.m_fAmount / fIndexAmount;
  return out;
}

void PhaseSortCalcThread(T_PhaseSortCalcParam* pParam)
{
  if (!pParam || !pParam->m_pOfflineData) return;
  pParam->m_iState = 0;
  const HWND wnd = pParam->m_hWnd;
  const UINT base = pParam->m_uMsgBase;
  const CGmtTime begin(PhaseDayStart(pParam->m_TimeBegin.GetTime()));
  const CGmtTime end = pParam->m_TimeEnd;
  const int weight = pParam->m_iWeight;
  const int ask = pParam->m_iAskWindow;
  // These copies are made on the worker, perhaps after StartPhaseSortCalc has returned, so the
  // caller must leave both lists alone until the begin message, which is posted after the copying.
  CArray<CMerch*> merchs;
  merchs.Copy(pParam->m_aMerchs);
  CArray<T_PhaseSortCalcRequestData> inputs;
  inputs.Copy(pParam->m_aRequestData);
  CArray<T_PhaseSortCalcReslt> results;
  // Shares its index with merchs, so a skipped entry keeps a default result in its own place.
  results.SetSize(merchs.GetSize());
  int state = 1;
  try {
    ::PostMessage(wnd, base, (WPARAM)pParam, 0);
    // The extra 5 provide history: dates 10 days apart ask for 15 bars, of which at most 11 lie in
    // the period, leaving four earlier ones for the previous close and the volume comparison.
    const long count = (long)((end.GetTime() - begin.GetTime()) / 86400) + 5;
    INT_PTR i = 0;
    for (; i < merchs.GetSize() && !pParam->m_bStop.load(); i++) {
      CMerch* merch = merchs[i];
      if (!merch) continue;
      pParam->m_iLastIndex = (int)i;
      ::PostMessage(wnd, base + 1, (WPARAM)pParam, (LPARAM)i);
      T_PhaseSortCalcRequestData entry;
      entry.m_pMerch = merch;
      if (i < inputs.GetSize()) {
        entry.m_fCircShares = inputs[i].m_fCircShares;
        entry.m_fIndexAmount = inputs[i].m_fIndexAmount;
        entry.m_RealtimePrice = inputs[i].m_RealtimePrice;
      }
      CArray<CKLine, CKLine> read;
      pParam->m_pOfflineData->ReadOfflineKLines(merch->m_iMarketId, merch->m_StrCode, CAbsOfflineDataManager::EKTBDay,
                                                CAbsOfflineDataManager::EOKTOfflineData, end, -count, read);
      // The offline store keeps the servers' volumes in shares; the price, as every volume of the model, counts
      // units of the market's volume scale.
      const int volUnit = merch->m_pMarket && merch->m_pMarket->m_iVolScale > 1 ? merch->m_pMarket->m_iVolScale : 1;
      CKLineArray bars;
      // Scaling comes before the merge, because the price already counts in these units: at a
      // scale of 100, 50,000 shares become 500.
      for (INT_PTR k = 0; k < read.GetSize(); k++) {
        bars.Add(read[k]);
        bars[bars.GetSize() - 1].DivideVolume(volUnit);
      }
      // Merged before the adjustment, so the newest day goes through the same weighting as the
      // others.
      MergePrice(bars, entry.m_RealtimePrice, end);
      if (weight) AdjustForward(pParam->m_pOfflineData, merch, bars);
      const int m = FindKLineAtOrAfter(bars, begin);
      // No bar from the begin day on: the default result stays, and the window is not asked for
      // inputs that would go unused.
      if (m < 0) continue;
      if (pParam->m_bStop.load()) break;
      // An unanswered request ends the whole run, not just this entry; the results so far are
      // still delivered.
      if (ask && (entry.m_fCircShares == 0.0f || entry.m_fIndexAmount == 0.0f) && !pParam->AskWindow(entry)) break;
      results[i] = ComputePhaseSortResult(bars, begin, entry.m_fCircShares, entry.m_fIndexAmount);
    }
    // A break leaves i short of the end and gives state 2; a full pass gives 1.
    state = i < merchs.GetSize() ? 2 : 1;
  } catch (const std::exception&) {
    state = 3;
  }
  // Stored before the state and the end message, so the window finds the results complete when
  // that message arrives.
  pParam->m_aResults.Copy(results);
  pParam->m_iState = state;
  ::PostMessage(wnd, base + 2, (WPARAM)pParam, state);
}

int StartPhaseSortCalc(T_PhaseSortCalcParam* pParam)
{
  if (!pParam) return 0;
  // Failure is assumed first: a missing store or a thread that cannot start leaves 3, and the
  // worker sets 0 once it runs.
  pParam->m_iState = 3;
  if (!pParam->m_pOfflineData) return 0;
  pParam->m_aResults.SetSize(pParam->m_aMerchs.GetSize());
  // An empty list needs no worker, but the window still gets its begin and end messages.
  if (pParam->m_aMerchs.IsEmpty()) {
    pParam->m_iState = 1;
    ::PostMessage(pParam->m_hWnd, pParam->m_uMsgBase, (WPARAM)pParam, 0);
    ::PostMessage(pParam->m_hWnd, pParam->m_uMsgBase + 2, (WPARAM)pParam, 1);
    return 1;
  }
  // Assigning to a std::thread that is still joinable ends the program, so an earlier worker is
  // joined first. This waits for it without asking it to stop, and only then is the stop flag
  // reset for the new run.
  ClosePhaseSortCalcHandle(pParam);
  pParam->m_bStop = 0;
  pParam->m_iLastIndex = -1;
  try {
    pParam->m_thread = std::thread(PhaseSortCalcThread, pParam);
  } catch (const std::exception&) {
    return 0;
  }
  return 1;
}

void StopPhaseSortCalc(T_PhaseSortCalcParam* pParam)
{
  if (!pParam) return;
  pParam->m_bStop = 1;
  // A worker waiting for its inputs request wakes at once.
  { std::lock_guard<std::mutex> lock(pParam->m_askLock); }
  // Passing through the lock after setting the flag means a waiting worker has either seen the
  // flag or is already asleep, so this notify cannot slip in between its test and its sleep.
  pParam->m_askDone.notify_all();
  ClosePhaseSortCalcHandle(pParam);
}

// Must not be called on the worker, which cannot join itself. Does nothing when no thread was
// started or it is already joined.
void ClosePhaseSortCalcHandle(T_PhaseSortCalcParam* pParam)
{
  if (pParam && pParam->m_thread.joinable()) pParam->m_thread.join();
}

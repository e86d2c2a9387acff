#pragma once
// The period ranking calculation: for every merchandise of a ranking, the figures of a range of days (previous
// close, highs and lows, last close, volume and amount sums, five-day volume change, share of the reference
// index's amount, turnover) from the day bars of the offline store plus the merchandise's current price. It runs
// on a worker thread of its own that shares one T_PhaseSortCalcParam with the period ranking view.
//
// Threads: StartPhaseSortCalc, StopPhaseSortCalc and ClosePhaseSortCalcHandle run on the UI thread. The worker
// reads its own copies of the record's inputs, writes the results, the state and its inputs request, and talks to
// the window only through posted messages of the record's base:
//   base + 0  started                      wParam = the record
//   base + 1  merchandise lParam started   wParam = the record
//   base + 2  ended, lParam = the state    wParam = the record
//   base + 3  inputs wanted                wParam = the record, lParam = the request's number
// The inputs request waits at most m_iAskTimeoutMs (1500 ms) for AnswerInputRequest; a request not answered in time ends the run
// before the remaining merchandise (state 2). The request's entry lives in the record, under its lock, so a late
// answer never writes into memory the worker has left.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "libs/storehub/AbsOfflineDataManager.h"
#include "model/GmtTime.h"
#include "model/RealtimePrice.h"
#include "platform/core/Array.h"
#include "platform/core/WinTypes.h"

class CMerch;

// What the view gives the worker per merchandise.
struct T_PhaseSortCalcRequestData
{
  CMerch* m_pMerch = nullptr;        // not owned
  float m_fCircShares = 0.0f;        // circulating shares; 0 not known
  float m_fIndexAmount = 0.0f;       // the reference index's amount summed over the range; 0 not known
  CRealtimePrice m_RealtimePrice;    // the merchandise's price when the run started
};

// The figures of one merchandise; all 0 when it could not be ranked.
struct T_PhaseSortCalcReslt
{
  float m_fPreClose = 0.0f;      // close of the bar before the range's first bar (its open at the first bar)
  float m_fHigh = 0.0f;          // highest high from the range's first bar on
  float m_fLow = 0.0f;           // lowest low over the same bars
  float m_fClose = 0.0f;         // close of the newest bar
  float m_fVolume = 0.0f;        // volume sum, in the market's volume units
  float m_fAmount = 0.0f;        // amount sum
  float m_fVolumeChange = 0.0f;  // (newest five bars' volume - the five bars' ending at the first) / the latter
  float m_fMarketRate = 0.0f;    // amount / the reference index's amount
  float m_fTradeRate = 0.0f;     // volume / circulating shares x 100
};

class T_PhaseSortCalcParam
{
public:
  T_PhaseSortCalcParam() = default;
  ~T_PhaseSortCalcParam();
  T_PhaseSortCalcParam(const T_PhaseSortCalcParam&) = delete;
  T_PhaseSortCalcParam& operator=(const T_PhaseSortCalcParam&) = delete;

  // Results, merchandise, state, range and adjustment of another record (the view's shown copy).
  void CopyResults(const T_PhaseSortCalcParam& other);

  // The worker's request for missing inputs, answered on the UI thread: the entry of request iRequest (false
  // when that request is no longer waiting), to be filled and handed back with AnswerInputRequest.
  bool TakeInputRequest(LPARAM iRequest, T_PhaseSortCalcRequestData& entry);
  void AnswerInputRequest(LPARAM iRequest, const T_PhaseSortCalcRequestData& entry);

  HWND m_hWnd = nullptr;
  UINT m_uMsgBase = 0;
  std::atomic<BYTE> m_bStop{1};
  CGmtTime m_TimeBegin;
  CGmtTime m_TimeEnd;
  int m_iWeight = 0;       // 1: forward ex-rights adjusted bars
  int m_iAskWindow = 1;    // 1: ask the window for missing shares and index amounts
  int m_iAskTimeoutMs = 1500;  // how long the thread waits for the window's answer
  CAbsOfflineDataManager* m_pOfflineData = nullptr;  // not owned
  CArray<CMerch*> m_aMerchs;                          // not owned
  CArray<T_PhaseSortCalcRequestData> m_aRequestData;  // same order as the merchandise
  CArray<T_PhaseSortCalcReslt> m_aResults;            // same order as the merchandise
  std::atomic<int> m_iState{1};
  std::atomic<int> m_iLastIndex{-1};  // the merchandise the thread reached last  // 1 idle or finished, 3 starting or failed, 0 running, 2 stopped early

private:
  friend int StartPhaseSortCalc(T_PhaseSortCalcParam* pParam);
  friend void StopPhaseSortCalc(T_PhaseSortCalcParam* pParam);
  friend void ClosePhaseSortCalcHandle(T_PhaseSortCalcParam* pParam);
  friend void PhaseSortCalcThread(T_PhaseSortCalcParam* pParam);
  // Asks the window for the entry's missing inputs; false when no answer came within 1500 ms or a stop came.
  bool AskWindow(T_PhaseSortCalcRequestData& entry);

  std::thread m_thread;
  std::mutex m_askLock;
  std::condition_variable m_askDone;
  LPARAM m_iAskNumber = 0;   // the number of the last request
  bool m_bAskWaiting = false;
  bool m_bAskAnswered = false;
  T_PhaseSortCalcRequestData m_AskEntry;
};

// 1 when the calculation started (or ended at once without merchandise), 0 when it could not: no record or no
// offline store (state 3).
int StartPhaseSortCalc(T_PhaseSortCalcParam* pParam);
// Asks a running calculation to stop and waits for its thread; nothing when none runs.
void StopPhaseSortCalc(T_PhaseSortCalcParam* pParam);
// Lets go of the ended thread.
void ClosePhaseSortCalcHandle(T_PhaseSortCalcParam* pParam);

// The figures of one merchandise from its day bars (ascending, the newest last) and the range's first day.
// Pure, for the worker and the tests.
T_PhaseSortCalcReslt ComputePhaseSortResult(const CArray<CKLine, const CKLine&>& aBars, CGmtTime TimeBegin,
                                            float fCircShares, float fIndexAmount);

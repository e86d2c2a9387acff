#pragma once
// The period ranking calculation: for every merchandise of a ranking, the figures of a range of days (previous
// close, highs and lows, last close, volume and amount sums, five-day volume change, share of the reference
// index's amount, turnover) from the day bars of the offline store plus the merchandise's current price. It runs
// on a thread of its own (one per calculation) that shares one T_PhaseSortCalcParam with the period ranking view;
// the figures themselves are made ahead of it by the screening worker pool (one worker per core unless the record
// says otherwise), and the thread takes them in the merchandise's order.
//
// Threads: StartPhaseSortCalc, StopPhaseSortCalc and ClosePhaseSortCalcHandle run on the UI thread. The thread
// reads its own copies of the record's inputs, writes the results, the state and the thread handle, and talks
// to the window of the record's base:
//   base + 0  posted  started                      wParam = the record, lParam = 0
//   base + 1  posted  merchandise lParam started   wParam = the record
//   base + 2  posted  ended, lParam = the state    wParam = the record; always the last
//   base + 3  sent    inputs wanted                wParam = the record, lParam = the worker's
//                                                  T_PhaseSortCalcRequestData, to be completed in place
// base + 3 goes with SendMessageTimeout (abort if hung, 1500 ms of the tick clock): a window that has not taken
// it by then ends the run before the remaining merchandise (state 2). A message withdrawn on its time-out is
// never handled, so the handler only ever writes into an entry the worker still waits on.
// StopPhaseSortCalc handles the messages sent to the UI thread while it waits, so a worker blocked in base + 3
// is answered and sees the stop.

#include <atomic>
#include <memory>

#include "libs/storehub/AbsOfflineDataManager.h"
#include "model/GmtTime.h"
#include "model/KLine.h"
#include "model/RealtimePrice.h"
#include "platform/core/Array.h"
#include "platform/core/WinTypes.h"
#include "platform/core/WorkerThread.h"

class CMerch;

// What the view gives the worker per merchandise.
struct T_PhaseSortCalcRequestData
{
  CMerch* m_pMerch = nullptr;        // not owned
  float m_fCircShares = 0.0f;        // the turnover's divisor (circulating shares); 0 not known
  float m_fIndexAmount = 0.0f;       // the amount share's divisor (the reference index's amount); 0 not known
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
  // Stops a calculation still running on the record.
  ~T_PhaseSortCalcParam();
  T_PhaseSortCalcParam(const T_PhaseSortCalcParam&) = delete;
  T_PhaseSortCalcParam& operator=(const T_PhaseSortCalcParam&) = delete;

  // Results, merchandise, state, range and adjustment of another record (the view's shown copy).
  void CopyResults(const T_PhaseSortCalcParam& other);

  HWND m_hWnd = nullptr;
  UINT m_uMsgBase = 0;
  std::atomic<BYTE> m_bStop{1};         // set to ask the thread to stop; 1 while idle
  std::atomic<BYTE> m_bCloseHandle{1};  // 1: the thread lets go of its handle when it ends
  // The running calculation's thread while the record holds its handle; null when none.
  std::atomic<platform::WorkerThread*> m_hThread{nullptr};
  CGmtTime m_TimeBegin;
  CGmtTime m_TimeEnd;
  int m_iWeight = 0;     // 1: forward ex-rights adjusted bars
  int m_iAskWindow = 1;  // 1: ask the window (base + 3) for missing shares and index amounts
  int m_iWorkers = 0;    // workers making the figures; 0: one per core the process may run on
  CAbsOfflineDataManager* m_pOfflineData = nullptr;  // not owned
  CArray<CMerch*> m_aMerchs;                          // not owned
  CArray<T_PhaseSortCalcRequestData> m_aRequestData;  // same order as the merchandise
  CArray<T_PhaseSortCalcReslt> m_aResults;            // same order as the merchandise
  // 1 idle or finished, 3 starting or failed by an exception, 0 running, 2 stopped before the last merchandise
  std::atomic<int> m_iState{1};
  std::atomic<int> m_iLastIndex{-1};  // the merchandise the thread reached last

private:
  friend int StartPhaseSortCalc(T_PhaseSortCalcParam* pParam);
  friend void StopPhaseSortCalc(T_PhaseSortCalcParam* pParam);
  friend void ClosePhaseSortCalcHandle(T_PhaseSortCalcParam* pParam);

  // The thread of the record's calculations; a new one is started for each (the ended one released first).
  std::unique_ptr<platform::WorkerThread> m_pWorker;
};

// 1 when the calculation started (or ended at once without merchandise, base + 0 and base + 2 posted), 0 when
// it could not: no record, no offline store or no thread (state 3, nothing posted).
int StartPhaseSortCalc(T_PhaseSortCalcParam* pParam);
// The thread's body: the calculation over the record's merchandise, to its base + 2.
void PhaseSortCalcThread(T_PhaseSortCalcParam* pParam);
// Asks a running calculation to stop and waits for its thread, answering what the thread sends to the UI thread
// meanwhile; then lets go of the thread. Nothing when none runs.
void StopPhaseSortCalc(T_PhaseSortCalcParam* pParam);
// Lets go of the thread's handle (an ended thread is released) and sets it to null.
void ClosePhaseSortCalcHandle(T_PhaseSortCalcParam* pParam);

// The figures of one merchandise from its day bars (ascending, the newest last) and the range's first day.
// Pure, for the worker and the tests.
T_PhaseSortCalcReslt ComputePhaseSortResult(const CArray<CKLine, const CKLine&>& aBars, CGmtTime TimeBegin,
                                            float fCircShares, float fIndexAmount);
// The day's price merged into the bars: into the newest bar when it is of the price's day, as a new bar when
// the day is later; nothing when the price has no day, is dated after the end's day or has not traded.
void MergePhaseSortPrice(CArray<CKLine, const CKLine&>& aBars, const CRealtimePrice& price, CGmtTime TimeEnd);

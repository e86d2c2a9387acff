#pragma once
// CIndexChsStkMideCore: the engine of the indicator screener (智能选股器). For every merchandise of the chosen
// blocks it gets a long K-line history (from the servers, from the "indexdata" cache, or both), converts it to
// the chosen interval, runs the trend-signal indicator over it, keeps the merchandise whose recent signals match
// the conditions and rates each by the accuracy and yield of the indicator's past trades.
//
// Threads. The hub, its model and the market-data manager belong to the UI thread, so the requests and every
// model read happen there, on the core's own message window: a 50 ms timer sends one request per tick (the
// ex-rights requests through the hub, then the K-line requests straight to the manager, mode 0 and
// connection -1), a 200 ms timer takes the hub's buffered answers. Each queued entry carries copies of what the
// calculation needs (bars, weights, the two-way flag, the market's sessions, the last-bar-complete flag). One
// calculation worker takes the entries newest first, merges and reads the "indexdata" cache (the offline store
// may be used from any thread), adjusts, converts, computes, tests and rates, and posts each finished entry
// back to the message window, which removes its serial, posts phase 2 and, once every request is sent and no
// serial is pending, hands the results to the owner and posts phase 3. The worker touches no window, no hub
// and no model object.
//
// Progress message 0x539 to the owner: wParam a heap CString the receiver deletes, lParam the phase (0 after
// each ex-rights request, 1 for each K-line answer, 2 after each calculated merchandise, 3 once at the end with
// "完成").

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "hub/ViewData.h"
#include "ioview/trend/SaneIndex.h"
#include "model/KLine.h"
#include "model/MerchKLineNode.h"
#include "model/OpenCloseTime.h"
#include "model/WeightData.h"
#include "platform/core/String.h"
#include "platform/core/WorkerThread.h"
#include "platform/gui/Wnd.h"

class CMerch;
class CAbsOfflineDataManager;

// One signal condition; its place in the list gives the signal (0 long opening, 1 short opening, 2 close-out).
struct T_IndexChsStkCondition
{
  int m_bEnable = 0;
  unsigned m_uiBarNum = 0;  // the N-th bar from the newest (1 = the newest)
};

struct T_IndexChsStkResult
{
  CMerch* m_pMerch = nullptr;
  float m_fAccuracy = 0;  // 0..1
  float m_fYield = 0;     // sum of relative returns (0.05 = 5 %)
};

// One queue entry: what the calculation needs, copied on the UI thread.
struct T_IndexChsStkCalcParam
{
  enum E_Source
  {
    ESBars = 0,        // the bars given
    ESMergeCache = 1,  // merge the bars into the cache and calculate over the whole cached file
    ESReadCache = 2,   // calculate over the cached file
  };
  int m_bTwoWay = 0;
  CMerch* m_pMerch = nullptr;  // handed back, never read by the worker
  long m_lSerial = -1;
  CKLineArray m_aKLines;  // of the base period, not adjusted
  int m_iSource = ESBars;
  int m_iMarketId = -1;
  CString m_StrCode;
  CString m_StrName;
  E_KLineTypeBase m_eBase = EKTBDay;
  CWeightDataArray m_aWeights;
  int m_iTimeInit = 0;
  COpenCloseTimeArray m_aSessions;
  int m_bLastBarComplete = 0;
};

// What the owner window does for the core (the screener dialog implements it).
class IIndexChsStkOwner
{
public:
  virtual ~IIndexChsStkOwner() = default;
  virtual void StartWatchdog() = 0;
  virtual void StopWatchdog() = 0;
  virtual void SetResults(const std::vector<T_IndexChsStkResult>& results) = 0;
  // A stop handed the partial results over: fill the grid, reset the progress, enable the inputs.
  virtual void OnScreeningStopped() = 0;
};

class CIndexChsStkMideCore : public CIndexScreeningCore
{
public:
  static constexpr UINT KMsgProgress = 0x539;
  static constexpr UINT_PTR KTimerRequest = 1;
  static constexpr UINT_PTR KTimerReceive = 2;
  static constexpr UINT KRequestMs = 50;
  static constexpr UINT KReceiveMs = 200;
  static constexpr int KBarsPerInterval = 300;
  static constexpr int KMaxBars = 100000;
  static constexpr int KDefaultWindow = 200;
  enum E_Mode
  {
    EMFull = 0,
    EMIncremental = 1,
    EMCacheOnly = 2,
    EMIdle = 3,
  };

  CIndexChsStkMideCore();
  ~CIndexChsStkMideCore() override;

  // count = the merchandise found in the blocks (a merchandise in two blocks counts twice); 0 without a hub.
  void SetParams(int* count, int mode, const std::vector<CString>* blockNames,
                 const std::vector<T_IndexChsStkCondition>* conditions, int intervalKind, int userCount);
  // The merchandise of a market, system block or user block of that name; 1 when found.
  static int FindBlockMerchs(CViewData* hub, const CString& name, CArray<CMerch*>& out);
  // The window that gets 0x539; when it implements IIndexChsStkOwner, also the owner calls.
  void SetOwner(CWnd* owner);
  // 1 started, 0 not (no hub, mode outside 0..2, mode 2 without a usable cache); GetStartFailure says which.
  int Start();
  enum E_StartFailure
  {
    ESFNone = 0,
    ESFNoHub = 1,         // no data hub, or the core's message window could not be made
    ESFBadMode = 2,       // not one of the three data modes (or a run is on)
    ESFNoLocalBars = 3,   // "no download" and none of the instruments has K-lines kept from an earlier run
  };
  // Why the last Start returned 0; ESFNone after one that started.
  E_StartFailure GetStartFailure() const { return m_eStartFailure; }
  // Ends the run; the results so far go to the owner. showTimeout: the time-out box afterwards.
  void Stop(bool showTimeout);
  void OnDownloadTimeout() { Stop(true); }
  void Reset();

  // The hub's side (UI thread).
  bool IsMyRequest(long serial) override { return IsPendingSerial((int)serial); }
  bool IsPendingSerial(int serial) const { return m_Pending.count(serial) != 0; }
  void OnAnswerReceived(int marketId, const CString& code, bool last) override { OnKLineArrived(marketId, code, last); }
  void OnKLineArrived(int marketId, const CString& code, bool last);

  // The pure steps, public for the tests.
  static bool ConvertToCycle(int intervalKind, int userCount, int timeInit, const COpenCloseTimeArray& sessions,
                             const CKLineArray& bars, CKLineArray& out);
  // Whether the states pass the conditions (no condition: every merchandise passes).
  static bool IsSignalHit(const std::vector<T_IndexChsStkCondition>& conditions, const CArray<T_SaneIndexNode>& states);
  static bool TestCondition(int index, unsigned barNum, const CArray<T_SaneIndexNode>& states);
  // The rating window: the largest bar number of the enabled conditions, 200 when none.
  static int RatingWindow(const std::vector<T_IndexChsStkCondition>& conditions);
  // The worker's calculation of one entry: true and the rating when it passes.
  struct T_CalcOutcome
  {
    long m_lSerial = -1;
    CMerch* m_pMerch = nullptr;
    CString m_StrName;
    bool m_bCalculated = false;  // false: the entry dropped out (no progress message)
    bool m_bHit = false;
    float m_fAccuracy = 0;
    float m_fYield = 0;
  };
  static T_CalcOutcome Calculate(T_IndexChsStkCalcParam& entry, const std::vector<T_IndexChsStkCondition>& conditions,
                                 int intervalKind, int userCount, CAbsOfflineDataManager* store);

  // Seams: the hub (default: the document's); the serial given to each mode-2 entry starts at the queue size.
  void SetViewData(CViewData* hub) { m_pHub = hub; }
  CViewData* BindViewData();
  int GetMode() const { return m_iMode; }
  bool IsRunning() const { return m_bRunning; }
  bool AllRequestsSent() const { return m_bRequestsSent; }
  const std::vector<T_IndexChsStkResult>& GetResults() const { return m_aResults; }
  const std::vector<CMerch*>& GetMerchs() const { return m_aMerchs; }
  HWND GetMessageWnd() const { return m_Wnd.GetSafeHwnd(); }
  // The core's timers, for tests that fire them by hand.
  void OnRequestTick();
  void OnReceiveTick();

  static void DeleteDroppedMessage(UINT msg, WPARAM wParam, LPARAM lParam);

private:
  class CCoreWnd : public CWnd
  {
  public:
    explicit CCoreWnd(CIndexChsStkMideCore& core) : m_Core(core) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    CIndexChsStkMideCore& m_Core;
  };
  // Not 0x539 (WM_USER + 0x139), the owner's progress message: a dropped message's payload is freed by the
  // deleter of its id, and the two carry different records.
  static constexpr UINT KMsgCalcDone = 0x7E02;

  bool EnsureWindow();
  void PostProgress(const CString& text, LPARAM phase);
  IIndexChsStkOwner* OwnerCalls() const;
  bool RequestMerchKLine(CMerch* merch, bool full);
  void OnRespData(const T_IndexChsStkRespData& answer);
  bool MakeEntry(CMerch* merch, long serial, T_IndexChsStkCalcParam& entry, CGmtTime newestRaw);
  void Queue(T_IndexChsStkCalcParam&& entry);
  void StartWorker();
  void StopWorker();
  unsigned WorkerLoop(HWND target, int run);
  void OnCalcDone(const T_CalcOutcome& outcome);
  void CheckEnd();
  void EndReceiving();

  CCoreWnd m_Wnd{*this};
  E_StartFailure m_eStartFailure = ESFNone;
  CWnd* m_pOwner = nullptr;
  CViewData* m_pHub = nullptr;
  int m_iMode = EMIdle;
  int m_iRun = 0;  // the run that outcomes belong to
  int m_iUserCount = -1;
  int m_iIntervalKind = 13;
  std::vector<CMerch*> m_aMerchs;
  std::vector<T_IndexChsStkCondition> m_aConditions;
  std::set<int> m_Pending;  // UI thread only
  std::set<int> m_Taken;    // serials whose answer is queued or calculated
  std::vector<T_IndexChsStkResult> m_aResults;

  // The request side.
  bool m_bRunning = false;
  bool m_bReceiving = false;
  bool m_bRequestsSent = false;
  int m_iRequestPhase = 0;  // 0 ex-rights, 1 K-lines, 2 done
  size_t m_iNext = 0;
  int m_iExpected = 0;

  // The calculation worker and its queue.
  std::mutex m_lockQueue;
  std::condition_variable m_cvQueue;
  std::deque<T_IndexChsStkCalcParam> m_Queue;
  std::atomic<int> m_bStopCalc{1};
  std::vector<T_IndexChsStkCondition> m_aWorkerConditions;  // fixed while the worker runs
  int m_iWorkerInterval = 13;
  int m_iWorkerUserCount = -1;
  CAbsOfflineDataManager* m_pWorkerStore = nullptr;
  platform::WorkerThread m_Worker;
};

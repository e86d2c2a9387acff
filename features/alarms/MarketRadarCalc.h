#pragma once
// CMarketRadarCalc: the market radar. It asks, 18 at a time every 3 seconds, for the prices and the last 20
// trades of every instrument of its scope (all A shares, the user's server-synchronised block or a custom
// list), each instrument at most once a minute, and evaluates each fresh price and its trades against the
// enabled conditions (MarketRadarConditions.h) on a calculation thread of its own; prices and trades that the
// hub hands on for instruments outside the scope (another view's) are not taken in. Hits go to the radar's
// listeners; the built-in CMarketRadarAlarm posts command 46022 to the main window for every batch with new
// hits.
//
// Threads: requests leave on the UI thread from a timer of the radar's message-only window (5 s after a
// start, then 3 s after a complete batch, else 60 s for the next full round); the hub's answers arrive on
// the UI thread too. The calculation thread waits on a condition the intake signals while records are ready.
// Locks: the listener lock (current hits and listeners; listener calls are made under it), the data lock
// (calculation and ready maps) and the queue lock (request queue, in-flight batch, last-request times);
// the one nesting is data, then queue. The radar clock is the start server time plus the layer's tick clock
// since the start, so tests advance it with a manual clock.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "features/alarms/MarketRadarConditions.h"
#include "features/alarms/MarketRadarParameter.h"
#include "features/blocks/BlockConfig.h"
#include "hub/ViewDataListner.h"
#include "model/MerchTimeSales.h"
#include "platform/core/WorkerThread.h"

class CViewData;
class CWnd;

class CMarketRadarListener
{
public:
  // Leaves the radar's listener list.
  virtual ~CMarketRadarListener();
  // Kind 0: new or changed hits; 1: hits repeated (same instrument, condition and direction).
  virtual void OnRadarResults(const std::map<CMerch*, T_MarketRadarResult>& results, int kind) = 0;
  // Kind 0: the instrument's trading day ended; 1: it shows no enabled condition any more.
  virtual void OnRadarDropped(CMerch* merch, int kind) = 0;
  virtual void OnRadarCleared() {}
};

// Posts 46022 to the main window for every batch with new hits.
class CMarketRadarAlarm : public CMarketRadarListener
{
public:
  void OnRadarResults(const std::map<CMerch*, T_MarketRadarResult>& results, int kind) override;
  void OnRadarDropped(CMerch*, int) override {}
};

class CMarketRadarCalc : public CViewDataListner, public CBlockConfigListener
{
public:
  using T_CalcMerchData = ::T_CalcMerchData;
  using CMRadarMap = std::map<CMerch*, T_CalcMerchData>;
  using CResultMap = std::map<CMerch*, T_MarketRadarResult>;

  static constexpr int KBatchSize = 18;
  static constexpr int KTickCount = 20;
  static constexpr int KFirstRoundMs = 5000;
  static constexpr int KNextBatchMs = 3000;
  static constexpr int KFullRoundMs = 60000;
  static constexpr int KCommandRadarAlarm = 46022;

  // The process's radar, made on the first call; the application binds its hub.
  static CMarketRadarCalc* Instance();
  void BindHub(CViewData* hub);
  CViewData* GetHub() const { return m_pHub; }

  CMarketRadarCalc();
  ~CMarketRadarCalc() override;
  CMarketRadarCalc(const CMarketRadarCalc&) = delete;
  CMarketRadarCalc& operator=(const CMarketRadarCalc&) = delete;

  // ReadSettings, then Start when the stored run flag is set (its result), else 1.
  int Restart();
  // 1 running, 0 failed (no hub).
  int Start();
  void StopThreads();
  long IsRunning() const { return m_lRun.load(); }
  void GetParameter(T_MarketRadarParameter& out) const;
  // Only the sound and list options changed: applied and saved, the radar keeps running. Otherwise the
  // radar stops, takes the record and starts again when it was running; then the settings are saved.
  int SetParameter(const T_MarketRadarParameter& param);

  void ReadSettings();
  void SaveSettings();
  void SaveStartFlag();

  void AddListener(CMarketRadarListener* listener);
  void RemoveListener(CMarketRadarListener* listener);
  // The current hits ordered by hit time, after dropping those of ended trading days.
  void GetResults(CArray<T_MarketRadarResult>& out, CMarketRadarListener* except);
  int PurgeStale(CMarketRadarListener* except);
  // The radar clock.
  CGmtTime GetNow() const;

  // The request steps (the timer runs them; tests call them directly). 1 when a whole batch went out.
  int RequestFullRound();
  int RequestNextBatch();
  int SendRequests(const CArray<CMerch*, CMerch*>& batch);
  // The timer's step: a full round after a 60-second wait, else the next batch; re-arms the timer.
  void OnRequestTimer();
  int GetNextTimerMs() const { return m_iNextWaitMs; }

  // Intake (UI thread).
  void OnPriceData(CMerch* merch, const CRealtimePrice& price);
  void OnTickData(CMerch* merch, const CTickArray& ticks);
  // One pass of the calculation thread over the ready records: evaluates until none is left or a hit asks
  // for delivery at once, then delivers. The number of records evaluated.
  // param: the thread's copy of the settings, taken when it began.
  int CalcPass(const T_MarketRadarParameter& param, CGmtTime startTime, uint64_t startTick);
  int PopReadyMerch(T_CalcMerchData& out);
  void DeliverResults(const CResultMap& batch);
  void DropResult(CMerch* merch, int kind, CMarketRadarListener* except);

  // CViewDataListner
  void OnRealtimePriceUpdate(const CRealtimePrice* price, int serial, int commId) override;
  void OnMerchTimeSalesAnswer(int commId, const CMmiRespMerchTimeSales* answer) override;
  bool IsAttendType(int reqType) override { return reqType == 16 || reqType == 24; }
  // CBlockConfigListener
  void OnBlockChanged(int blockId, int changeKind) override;
  void OnBlockConfigReload(int) override {}

  // Test access.
  std::vector<CMerch*> GetQueueForTest() const;
  const CArray<CMerch*, CMerch*>& GetScopeForTest() const { return m_Param.m_aMerchs; }
  size_t GetReadyCountForTest() const;
  bool HasRecordForTest(CMerch* merch) const;

private:
  void AddCalcData(T_CalcMerchData record);
  bool IsStale(const T_CalcMerchData& record) const;
  bool TradeDayStart(const CMerch* merch, CGmtTime now, CGmtTime& out) const;
  template <class Apply>
  void Intake(CMerch* merch, Apply apply);
  void FillScope();
  // The scope's instruments as a set, for the intake (UI thread): rebuilt whenever the scope list changes.
  void ScopeChanged();
  bool InScope(CMerch* merch) const;
  CString ServerBlockName() const;
  unsigned CalcThread();
  void ArmTimer(int ms);
  void KillTimer();
  void NotifyResults(const CResultMap& results, int kind, CMarketRadarListener* except);
  void NotifyDropped(CMerch* merch, int kind, CMarketRadarListener* except);

  T_MarketRadarParameter m_Param;
  std::set<CMerch*> m_setScope;  // m_Param's instruments; UI thread
  std::atomic<long> m_lRun{0};
  CMRadarMap m_mapCalc;
  CMRadarMap m_mapReady;
  CResultMap m_mapResults;
  CViewData* m_pHub = nullptr;
  std::vector<CMerch*> m_aQueue;
  std::vector<CMerch*> m_aInFlight;
  std::map<CMerch*, CGmtTime> m_mapLastRequest;
  mutable std::recursive_mutex m_lockListeners;
  mutable std::mutex m_lockData;
  mutable std::mutex m_lockQueue;
  std::condition_variable m_dataReady;
  CGmtTime m_TimeStart;
  uint64_t m_uStartTick = 0;
  std::vector<CMarketRadarListener*> m_aListeners;
  CMarketRadarAlarm m_Alarm;
  platform::WorkerThread m_CalcThread;
  std::unique_ptr<CWnd> m_pTimerWnd;
  int m_iNextWaitMs = KFullRoundMs;
  bool m_bBlockListener = false;
};

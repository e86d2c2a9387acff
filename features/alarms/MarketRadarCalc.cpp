/*
 * Runs the radar's loop from request to alarm. A timer puts the scope's instruments through a
 * request queue, and the hub's answers come back through the listener callbacks into Intake, which
 * joins price and trades per instrument in m_mapCalc and puts a copy in m_mapReady once both
 * halves are there. The calculation thread empties m_mapReady in CalcPass and turns each
 * evaluation into DeliverResults or DropResult, which keep m_mapResults and tell the listeners.
 * Start builds the scope and the clock before it launches the thread and arms the timer;
 * StopThreads undoes this and has to come before any change of hub or settings.
 */
#include "features/alarms/MarketRadarCalc.h"

#include <algorithm>
#include <set>

#include "common/EtcConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "libs/quotehub/AbsDataManager.h"
#include "model/KLineSearch.h"
#include "model/Market.h"
#include "model/MarketIOCTimeInfo.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "platform/core/Clock.h"
#include "platform/gui/Messages.h"
#include "platform/gui/WinApp.h"
#include "platform/gui/Wnd.h"

namespace {

constexpr UINT_PTR KRadarRequestTimer = 1;

// The radar's message-only window: its timer drives the requests.
class CRadarTimerWnd : public CWnd
{
public:
  explicit CRadarTimerWnd(CMarketRadarCalc* radar) : m_pRadar(radar) {}
  void OnTimer(UINT_PTR id) override
  {
    if (id == KRadarRequestTimer && m_pRadar) m_pRadar->OnRequestTimer();
  }

private:
  CMarketRadarCalc* m_pRadar;
};

// Takes any source with GetSize and an index operator, since blocks and parameters hold their
// lists in different array types. The target is emptied first, so source and target must not be
// the same array.
template <class Source>
void CopyMerchs(CArray<CMerch*, CMerch*>& out, const Source& in)
{
  out.RemoveAll();
  for (int i = 0; i < in.GetSize(); ++i) out.Add(in[i]);
}

// The hub's clock counts on from 0 until the first quote tells it the servers' time: anything before 2000
// is such a count, not a time of day.
bool IsKnownTime(const CGmtTime& t) { return t.GetTime() >= 946684800; }

// A record counts as ready only with both halves present: trades from one answer, price from
// another. A price with an open of 0 or no volume yet keeps the instrument waiting for a later
// update.
bool IsReady(const T_CalcMerchData& r)
{
  return r.m_aTicks.GetSize() > 0 && r.m_RealtimePrice.m_fPriceOpen > 0 && r.m_RealtimePrice.m_fVolumeTotal > 0;
}

}  // namespace

// ---------------------------------------------------------------- listeners

CMarketRadarListener::~CMarketRadarListener()
{
  if (CMarketRadarCalc* radar = CMarketRadarCalc::Instance()) radar->RemoveListener(this);
}

// Called with the listener lock held, normally on the calculation thread. Posting returns at once,
// so the UI thread may itself be waiting for that lock without the two blocking each other. The
// empty check is needed because DeliverResults also reports empty maps.
void CMarketRadarAlarm::OnRadarResults(const std::map<CMerch*, T_MarketRadarResult>& results, int kind)
{
  if (kind != 0 || results.empty()) return;
  if (CWnd* main = AfxGetMainWnd())
    main->PostMessage(WM_COMMAND, CMarketRadarCalc::KCommandRadarAlarm, 0);
}

// ---------------------------------------------------------------- life

CMarketRadarCalc* CMarketRadarCalc::Instance()
{
  static CMarketRadarCalc radar;
  return &radar;
}

CMarketRadarCalc::CMarketRadarCalc() = default;

// The thread is joined before the listener lock is taken: it needs that lock to finish a delivery,
// so the other order could wait for ever.
CMarketRadarCalc::~CMarketRadarCalc()
{
  StopThreads();
  // The built-in alarm is a member: it leaves the list here, not through the instance.
  std::lock_guard<std::recursive_mutex> lock(m_lockListeners);
  m_aListeners.clear();
}

// StopThreads runs while m_pHub is still the old hub, so that the radar is taken off that hub's
// listener list. The radar stays stopped afterwards; the caller starts it again.
void CMarketRadarCalc::BindHub(CViewData* hub)
{
  if (m_pHub == hub) return;
  StopThreads();
  m_pHub = hub;
}

int CMarketRadarCalc::Restart()
{
  ReadSettings();
  // ReadSettings has just put the stored run flag into m_lRun, so this tests the stored wish to
  // run and not whether a thread exists.
  return m_lRun.load() ? Start() : 1;
}

// A list taken from a block is emptied before the block is looked up, so a missing block gives an
// empty scope and not yesterday's members. For any other range m_aMerchs is the user's own list
// and stays as it is.
void CMarketRadarCalc::FillScope()
{
  if (m_Param.m_iMerchRange == T_MarketRadarParameter::KRangeAllAShares)
  {
    m_Param.m_aMerchs.RemoveAll();
    if (CBlockConfig* config = CBlockConfig::Instance())
      if (CBlockLikeMarket* block = config->GetDefaultBlock()) CopyMerchs(m_Param.m_aMerchs, block->m_blockInfo.m_aSubMerchs);
  }
  else if (m_Param.m_iMerchRange == T_MarketRadarParameter::KRangeServerBlock)
  {
    m_Param.m_aMerchs.RemoveAll();
    if (CUserBlockManager* blocks = CUserBlockManager::Instance())
      if (T_Block* block = blocks->GetServerBlockName()) CopyMerchs(m_Param.m_aMerchs, block->m_aMerchs);
  }
  ScopeChanged();
}

void CMarketRadarCalc::ScopeChanged()
{
  m_setScope.clear();
  for (int i = 0; i < m_Param.m_aMerchs.GetSize(); ++i) m_setScope.insert(m_Param.m_aMerchs[i]);
}

bool CMarketRadarCalc::InScope(CMerch* merch) const { return merch && m_setScope.count(merch) > 0; }

int CMarketRadarCalc::Start()
{
  // Makes Start usable as a restart: it clears the earlier thread, timer and registrations, so
  // nothing is registered twice.
  StopThreads();
  if (!m_pHub)
  {
    m_lRun = 0;
    return 0;
  }
  FillScope();
  // Set before the thread starts, because its loop tests the flag first and would end at once on
  // 0.
  m_lRun = 1;
  m_pHub->AddViewDataListner(this);
  if (m_Param.m_iMerchRange == T_MarketRadarParameter::KRangeServerBlock)
  {
    if (CBlockConfig* config = CBlockConfig::Instance()) config->AddListener(this);
    // Remembers the registration itself. StopThreads cannot go by the range, which may have
    // changed in the meantime.
    m_bBlockListener = true;
  }
  // This pair is the base of the radar clock. With a start time of 1,700,000,000 and a tick of
  // 5000, a tick of 12500 later makes GetNow return 1,700,000,007: 7500 ms are cut to 7 whole
  // seconds.
  m_TimeStart = m_pHub->GetServerTime();
  m_uStartTick = platform::TickMilliseconds();
  AddListener(&m_Alarm);
  // Nothing to watch: the radar counts as running but sends and evaluates nothing.
  if (m_Param.m_aMerchs.GetSize() == 0 || m_Param.m_iConditions == 0) return 1;
  // The thread gets its own copies, so it reads no settings that the UI thread may be changing,
  // such as the member list in OnBlockChanged. Changed conditions or thresholds therefore reach it
  // only through a new Start.
  const CGmtTime t0 = m_TimeStart;
  const uint64_t tick0 = platform::TickMilliseconds();
  const T_MarketRadarParameter param = m_Param;
  m_CalcThread.Start([this, t0, tick0, param] {
    platform::LowerCurrentThreadPriority();
    while (m_lRun.load())
    {
      {
        std::unique_lock<std::mutex> lock(m_lockData);
        // The predicate is tested before waiting, so records left over by a pass that broke off
        // early are taken up without a new signal.
        m_dataReady.wait(lock, [this] { return !m_lRun.load() || !m_mapReady.empty(); });
      }
      if (!m_lRun.load()) break;
      CalcPass(param, t0, tick0);
    }
    return 0u;
  });
  // Tells the first timer step to run a full round, although the first wait is the shorter
  // KFirstRoundMs.
  m_iNextWaitMs = KFullRoundMs;
  ArmTimer(KFirstRoundMs);
  return 1;
}

// Can be called when nothing runs. The caller must not hold the listener lock, nor be the
// calculation thread itself: Join waits for a pass that may still need the lock to deliver its
// hits.
void CMarketRadarCalc::StopThreads()
{
  m_lRun = 0;
  KillTimer();
  {
    // The flag is cleared before this lock is taken. The thread therefore either sees 0 when it
    // tests its predicate or is already waiting and gets the signal; without the lock the signal
    // could fall between the two.
    std::lock_guard<std::mutex> lock(m_lockData);
    m_dataReady.notify_all();
  }
  m_CalcThread.Join();
  RemoveListener(&m_Alarm);
  if (m_pHub) m_pHub->RemoveViewDataListner(this);
  if (m_bBlockListener)
  {
    if (CBlockConfig* config = CBlockConfig::Peek()) config->RemoveListener(this);
    m_bBlockListener = false;
  }
}

// Creates the window on first use and keeps it for later starts. If it cannot be created, no timer
// runs and no requests go out. One timer id serves all waits, so each new wait replaces the last.
void CMarketRadarCalc::ArmTimer(int ms)
{
  if (!m_pTimerWnd)
  {
    auto wnd = std::make_unique<CRadarTimerWnd>(this);
    if (!wnd->CreateMessageOnly(L"MarketRadar")) return;
    m_pTimerWnd = std::move(wnd);
  }
  m_pTimerWnd->SetTimer(KRadarRequestTimer, (UINT)ms, nullptr);
}

void CMarketRadarCalc::KillTimer()
{
  if (m_pTimerWnd && m_pTimerWnd->GetSafeHwnd()) m_pTimerWnd->KillTimer(KRadarRequestTimer);
}

void CMarketRadarCalc::OnRequestTimer()
{
  if (!m_lRun.load())
  {
    KillTimer();
    return;
  }
  // m_iNextWaitMs still holds the kind of wait that has just ended. With 40 instruments, none
  // asked within the last minute, the full round sends 18, the next two steps send 18 and 4, and
  // the step after that finds the queue empty, returns 0 and so brings the 60-second wait.
  const int sent = m_iNextWaitMs == KFullRoundMs ? RequestFullRound() : RequestNextBatch();
  m_iNextWaitMs = sent ? KNextBatchMs : KFullRoundMs;
  ArmTimer(m_iNextWaitMs);
}

// ---------------------------------------------------------------- settings

void CMarketRadarCalc::GetParameter(T_MarketRadarParameter& out) const { out = m_Param; }

int CMarketRadarCalc::SetParameter(const T_MarketRadarParameter& param)
{
  // These options do not enter the evaluation, so the thread's copy of the settings stays valid
  // and no restart is needed.
  if (param.IsSameCalc(m_Param))
  {
    m_Param.m_bShowDlgListAlarm = param.m_bShowDlgListAlarm;
    m_Param.m_iVoiceType = param.m_iVoiceType;
    m_Param.m_StrVoiceFilePath = param.m_StrVoiceFilePath;
    SaveSettings();
    return 1;
  }
  // Read before StopThreads, which clears the flag. Saving comes after Start, so the stored run
  // flag is the one that resulted, 0 if Start found no hub.
  const long wasRunning = m_lRun.load();
  StopThreads();
  m_Param = param;
  ScopeChanged();
  if (wasRunning) Start();
  SaveSettings();
  return 1;
}

void CMarketRadarCalc::ReadSettings()
{
  if (CEtcConfig* config = CEtcConfig::Instance())
  {
    long run = m_lRun.load();
    ReadMarketRadarSettings(*config, m_pHub, m_Param, run);
    m_lRun = run;
    ScopeChanged();
  }
}

void CMarketRadarCalc::SaveSettings()
{
  if (CEtcConfig* config = CEtcConfig::Instance()) SaveMarketRadarSettings(*config, m_Param, m_lRun.load());
}

void CMarketRadarCalc::SaveStartFlag()
{
  if (CEtcConfig* config = CEtcConfig::Instance()) SaveMarketRadarStartFlag(*config, m_lRun.load());
}

// ---------------------------------------------------------------- clock and trading days

CGmtTime CMarketRadarCalc::GetNow() const
{
  // Started before the first quote told the hub the server's time (at start-up, before the login): the radar
  // follows the hub's clock rather than counting on from 1970.
  if (m_uStartTick != 0 && IsKnownTime(m_TimeStart))
    return CGmtTime(m_TimeStart.GetTime() + (int64_t)((platform::TickMilliseconds() - m_uStartTick) / 1000));
  // Also reached when the radar has never been started and m_uStartTick is still 0. Stopping does
  // not reset the base, so a stopped radar's clock goes on.
  return m_pHub ? m_pHub->GetServerTime() : CGmtTime();
}

// On false the output is left untouched, so callers must test the result before they use the time.
bool CMarketRadarCalc::TradeDayStart(const CMerch* merch, CGmtTime now, CGmtTime& out) const
{
  if (!merch || !merch->m_pMarket) return false;
  CMarketIOCTimeInfo info;
  if (!merch->m_pMarket->GetRecentTradeDay(now, info)) return false;
  out = info.m_TimeInit.m_Time;
  return true;
}

// A record whose trading day cannot be found counts as stale too. PurgeStale decides the other way
// and keeps entries of an unknown day.
bool CMarketRadarCalc::IsStale(const T_CalcMerchData& record) const
{
  CGmtTime day;
  return !(record.m_pMerch && TradeDayStart(record.m_pMerch, GetNow(), day) && day == record.m_TradeDay);
}

// ---------------------------------------------------------------- requests

int CMarketRadarCalc::RequestFullRound()
{
  if (!m_pHub) return 0;
  PurgeStale(nullptr);
  std::vector<CMerch*> scope(m_Param.m_aMerchs.GetData(), m_Param.m_aMerchs.GetData() + m_Param.m_aMerchs.GetSize());
  // Instruments that already have a price go first, each group keeping its scope order.
  std::stable_partition(scope.begin(), scope.end(), [](CMerch* m) { return m && m->m_pRealtimePrice; });
  // The set also removes doubles: erase succeeds once per instrument, so each enters the queue at
  // most once.
  std::set<CMerch*> wanted(scope.begin(), scope.end());
  {
    std::lock_guard<std::mutex> lock(m_lockQueue);
    // What is still queued and in scope stays where it is; what left the scope goes.
    std::vector<CMerch*> kept;
    // Walks from the back, so of a doubled entry the last one stays, and then restores the order.
    // Queue A B C A with scope A C D keeps C A, and the loop below appends D: C A D.
    for (auto it = m_aQueue.rbegin(); it != m_aQueue.rend(); ++it)
      if (wanted.erase(*it)) kept.push_back(*it);
    m_aQueue.assign(kept.rbegin(), kept.rend());
    for (CMerch* m : scope)
      if (wanted.erase(m)) m_aQueue.push_back(m);
    m_aInFlight.clear();
  }
  return RequestNextBatch();
}

int CMarketRadarCalc::RequestNextBatch()
{
  if (!m_pHub) return 0;
  const CGmtTime now = GetNow();
  CArray<CMerch*, CMerch*> batch;
  size_t n = 0;
  {
    std::lock_guard<std::mutex> lock(m_lockQueue);
    if (m_aQueue.empty()) return 0;
    m_aInFlight.clear();
    n = std::min(m_aQueue.size(), (size_t)KBatchSize);
    size_t looked = 0;
    // Entries asked less than 60 seconds ago are passed over, and later ones fill their places
    // while the queue lasts. One asked at second 100 is skipped at 159 and goes out at 160.
    while ((size_t)batch.GetSize() < n && looked < m_aQueue.size())
    {
      CMerch* merch = m_aQueue[looked++];
      auto last = m_mapLastRequest.find(merch);
      if (last == m_mapLastRequest.end() || now.GetTime() - last->second.GetTime() >= 60)
      {
        batch.Add(merch);
        m_mapLastRequest[merch] = now;
      }
    }
    // Skipped entries leave the queue as well and come back with the next full round.
    m_aQueue.erase(m_aQueue.begin(), m_aQueue.begin() + (std::ptrdiff_t)looked);
    m_aInFlight.assign(batch.GetData(), batch.GetData() + batch.GetSize());
  }
  // With 10 queued and 3 of them asked recently, n is 10 but 7 go out, so the result is 0 and the
  // timer waits for a full round.
  return SendRequests(batch) == (int)n ? 1 : 0;
}

int CMarketRadarCalc::SendRequests(const CArray<CMerch*, CMerch*>& batch)
{
  if (!m_pHub || batch.GetSize() == 0) return 0;
  CAbsDataManager* manager = m_pHub->GetDataManager();
  if (!manager) return 0;
  // One price request covers the whole batch: the first instrument sits in the request's own
  // fields, the others in m_aMerchMore. Trades need one request per instrument.
  CMmiReqRealtimePrice prices;
  prices.m_iMarketId = batch[0]->m_iMarketId;
  prices.m_StrCode = batch[0]->m_StrCode;
  for (int i = 1; i < batch.GetSize(); ++i) prices.m_aMerchMore.Add(CMerchKey(batch[i]->m_iMarketId, batch[i]->m_StrCode));
  CArray<CMmiReqNode*> nodes;
  manager->RequestData(&prices, nodes, CAbsDataManager::ERMRoute, -1);
  // With the servers' time not known yet, a start of 0 asks for the newest trades.
  const CGmtTime now = GetNow();
  // The trades are counted back from this time. The hour ahead keeps trades stamped slightly later
  // than the radar clock within the request.
  const CGmtTime until = IsKnownTime(now) ? CGmtTime(now.GetTime() + 3600) : CGmtTime();
  for (int i = 0; i < batch.GetSize(); ++i)
  {
    CMmiReqMerchTimeSales ticks;
    ticks.m_iMarketId = batch[i]->m_iMarketId;
    ticks.m_StrCode = batch[i]->m_StrCode;
    ticks.m_eReqType = ERTCountBefore;
    ticks.m_TimeStart = until;
    ticks.m_iCount = KTickCount;
    CArray<CMmiReqNode*> tickNodes;
    manager->RequestData(&ticks, tickNodes, CAbsDataManager::ERMRoute, -1);
  }
  return (int)batch.GetSize();
}

// ---------------------------------------------------------------- intake

void CMarketRadarCalc::OnRealtimePriceUpdate(const CRealtimePrice* price, int, int)
{
  if (!price || !m_pHub) return;
  CMerch* merch = nullptr;
  if (!m_pHub->m_MerchManager.FindMerch(price->m_StrCode, price->m_iMarketId, merch) || !merch) return;
  // The hub hands every view's prices to its listeners; only those of the scope are the radar's (else an index
  // that a chart shows would be listed under "所有Ａ股": a plainly wrong result).
  if (!InScope(merch)) return;
  // The hub hands on the merchandise's merged record, whose volumes it has already put in the market's unit.
  OnPriceData(merch, *price);
}

void CMarketRadarCalc::OnMerchTimeSalesAnswer(int, const CMmiRespMerchTimeSales* answer)
{
  if (!answer || !m_pHub) return;
  CMerch* merch = nullptr;
  const CMerchTimeSales& sales = answer->m_MerchTimeSales;
  if (!m_pHub->m_MerchManager.FindMerch(sales.m_StrCode, sales.m_iMarketId, merch) || !merch || !merch->m_pMarket) return;
  // Trades another view asked for count only for the scope's instruments, as the prices above.
  if (!InScope(merch)) return;
  CMarketIOCTimeInfo day;
  if (!merch->m_pMarket->GetRecentTradeDay(m_pHub->GetServerTime(), day)) return;
  // The answer only says which instrument it is about. The trades are read from the instrument's
  // own cache and cut to the current trading day, so the record can hold more than the KTickCount
  // trades asked for.
  if (!merch->m_pTimeSales || merch->m_pTimeSales->m_aTicks.GetSize() == 0) return;
  const CTickArray& cache = merch->m_pTimeSales->m_aTicks;
  const int b = FindFirstTickAtOrAfter(cache, day.m_TimeInit);
  const int e = FindLastTickAtOrBefore(cache.GetData(), (int)cache.GetSize(), day.m_TimeEnd);
  // Covers a failed search as well as a day without trades, where the two ends cross. The record
  // then keeps the trades it had.
  if (b < 0 || e < 0 || b >= cache.GetSize() || e >= cache.GetSize() || e < b) return;
  CTickArray ticks;
  for (int i = b; i <= e; ++i) ticks.Add(cache[i]);
  OnTickData(merch, ticks);
}

// Common path for prices and trades; apply writes its half into the record. A record from an
// earlier trading day is thrown away first, so that yesterday's trades are never judged with
// today's price.
template <class Apply>
void CMarketRadarCalc::Intake(CMerch* merch, Apply apply)
{
  if (!merch) return;
  std::lock_guard<std::mutex> lock(m_lockData);
  auto it = m_mapCalc.find(merch);
  if (it != m_mapCalc.end() && IsStale(it->second))
  {
    m_mapCalc.erase(it);
    m_mapReady.erase(merch);
    it = m_mapCalc.end();
  }
  // A new record holds just one half and cannot be ready yet, so there is nothing to signal.
  if (it == m_mapCalc.end())
  {
    T_CalcMerchData record;
    record.m_pMerch = merch;
    apply(record);
    AddCalcData(std::move(record));
    return;
  }
  apply(it->second);
  if (!IsReady(it->second)) return;
  // The thread works on this copy while m_mapCalc goes on collecting. An update that arrives
  // before the copy is fetched overwrites it, so only the newest state is evaluated.
  m_mapReady[merch] = it->second;
  {
    // Taken inside the data lock. Code that holds the queue lock must therefore never ask for the
    // data lock.
    std::lock_guard<std::mutex> queue(m_lockQueue);
    m_aInFlight.erase(std::remove(m_aInFlight.begin(), m_aInFlight.end(), merch), m_aInFlight.end());
  }
  m_dataReady.notify_all();
}

void CMarketRadarCalc::OnPriceData(CMerch* merch, const CRealtimePrice& price)
{
  Intake(merch, [&](T_CalcMerchData& r) { r.m_RealtimePrice = price; });
}

void CMarketRadarCalc::OnTickData(CMerch* merch, const CTickArray& ticks)
{
  Intake(merch, [&](T_CalcMerchData& r) {
    r.m_aTicks.RemoveAll();
    r.m_aTicks.Append(ticks);
  });
}

// The caller holds the data lock. The limit ratio and the trading day are set once here and stay
// with the record until it is replaced.
void CMarketRadarCalc::AddCalcData(T_CalcMerchData record)
{
  if (record.m_fLimitRatio == 0 && record.m_pMerch) record.m_fLimitRatio = RadarDailyLimitRatio(*record.m_pMerch);
  CGmtTime day;
  if (TradeDayStart(record.m_pMerch, GetNow(), day)) record.m_TradeDay = day;
  CMerch* merch = record.m_pMerch;
  m_mapCalc[merch] = std::move(record);
}

int CMarketRadarCalc::PopReadyMerch(T_CalcMerchData& out)
{
  std::lock_guard<std::mutex> lock(m_lockData);
  while (!m_mapReady.empty())
  {
    auto it = m_mapReady.begin();
    if (IsReady(it->second))
    {
      out = it->second;
      m_mapReady.erase(it);
      return 1;
    }
    m_mapReady.erase(it);
  }
  return 0;
}

// ---------------------------------------------------------------- evaluation and hits

int CMarketRadarCalc::CalcPass(const T_MarketRadarParameter& param, CGmtTime startTime, uint64_t startTick)
{
  CResultMap batch;
  int evaluated = 0;
  T_CalcMerchData record;
  while (PopReadyMerch(record))
  {
    ++evaluated;
    T_MarketRadarResult hit;
    bool deliverNow = false;
    // Without a start time (the server's clock was not known yet) the hit takes the radar's clock as it is now.
    const bool based = IsKnownTime(startTime);
    const int64_t elapsed = based ? (int64_t)(platform::TickMilliseconds() - startTick) : 0;
    const E_RadarEvaluation e =
        EvaluateRadarConditions(record, param, based ? startTime : GetNow(), elapsed, hit, deliverNow);
    if (e == EREvalHit)
    {
      batch[hit.m_pMerch] = hit;
      // The rest stays in m_mapReady for the next pass, which follows at once. Hits found earlier
      // in this pass are delivered together with this one.
      if (deliverNow) break;
    }
    else if (e == EREvalNoHit)
      DropResult(record.m_pMerch, 1, nullptr);
  }
  if (!batch.empty()) DeliverResults(batch);
  return evaluated;
}

void CMarketRadarCalc::DeliverResults(const CResultMap& batch)
{
  if (batch.empty()) return;
  std::lock_guard<std::recursive_mutex> lock(m_lockListeners);
  CResultMap fresh, repeated;
  for (const auto& [merch, hit] : batch)
  {
    auto held = m_mapResults.find(merch);
    // Only condition and direction decide. A hit that changes from rise to fall is fresh, while a
    // newer time or trade alone makes it repeated. The stored hit is replaced in both cases.
    const bool same = held != m_mapResults.end() && held->second.m_iCondition == hit.m_iCondition &&
                      held->second.m_iDirection == hit.m_iDirection;
    (same ? repeated : fresh)[merch] = hit;
    m_mapResults[merch] = hit;
  }
  NotifyResults(fresh, 0, nullptr);
  NotifyResults(repeated, 1, nullptr);
}

void CMarketRadarCalc::DropResult(CMerch* merch, int kind, CMarketRadarListener* except)
{
  std::lock_guard<std::recursive_mutex> lock(m_lockListeners);
  // Listeners hear only of hits that were really held, so an instrument that goes on without one
  // causes no calls.
  if (m_mapResults.erase(merch) == 0) return;
  NotifyDropped(merch, kind, except);
}

void CMarketRadarCalc::NotifyResults(const CResultMap& results, int kind, CMarketRadarListener* except)
{
  // Works on a copy because a listener may add or remove listeners during its call, which the
  // recursive lock permits. An exception from one listener does not keep the others from being
  // told.
  const std::vector<CMarketRadarListener*> listeners = m_aListeners;
  for (CMarketRadarListener* l : listeners)
  {
    if (!l || l == except) continue;
    try
    {
      l->OnRadarResults(results, kind);
    }
    catch (...)
    {
    }
  }
}

void CMarketRadarCalc::NotifyDropped(CMerch* merch, int kind, CMarketRadarListener* except)
{
  const std::vector<CMarketRadarListener*> listeners = m_aListeners;
  for (CMarketRadarListener* l : listeners)
  {
    if (!l || l == except) continue;
    try
    {
      l->OnRadarDropped(merch, kind);
    }
    catch (...)
    {
    }
  }
}

int CMarketRadarCalc::PurgeStale(CMarketRadarListener* except)
{
  if (!m_pHub || !m_lRun.load()) return 0;
  const CGmtTime now = GetNow();
  // Looks up the trading day once per market, as a scope can hold thousands of instruments on very
  // few markets.
  std::map<const CMarket*, std::pair<bool, CGmtTime>> days;
  const auto stale = [&](CMerch* merch, CGmtTime tradeDay) {
    if (!merch || !merch->m_pMarket) return false;
    auto it = days.find(merch->m_pMarket);
    if (it == days.end())
    {
      CGmtTime day;
      const bool known = TradeDayStart(merch, now, day);
      it = days.emplace(merch->m_pMarket, std::make_pair(known, day)).first;
    }
    return it->second.first && it->second.second != tradeDay;
  };
  {
    // Listener calls are made under the listener lock, as every other one.
    std::lock_guard<std::recursive_mutex> lock(m_lockListeners);
    // Collected first and reported after the loop: a listener may call back into the radar and
    // change m_mapResults, which would break a running iteration.
    std::vector<CMerch*> gone;
    for (auto it = m_mapResults.begin(); it != m_mapResults.end();)
    {
      if (stale(it->first, it->second.m_TradeDay))
      {
        gone.push_back(it->first);
        it = m_mapResults.erase(it);
      }
      else
        ++it;
    }
    for (CMerch* merch : gone) NotifyDropped(merch, 0, except);
  }
  // Taken only after the listener lock has been released, so these two are never nested here.
  std::lock_guard<std::mutex> lock(m_lockData);
  for (CMRadarMap* map : {&m_mapReady, &m_mapCalc})
    for (auto it = map->begin(); it != map->end();)
      it = stale(it->first, it->second.m_TradeDay) ? map->erase(it) : std::next(it);
  return 0;
}

void CMarketRadarCalc::GetResults(CArray<T_MarketRadarResult>& out, CMarketRadarListener* except)
{
  out.RemoveAll();
  // Expired hits go before the copy is made. The listener passed as except is not told about them,
  // so one that is refreshing its list gets no drop calls in the middle of it.
  PurgeStale(except);
  std::vector<T_MarketRadarResult> sorted;
  {
    std::lock_guard<std::recursive_mutex> lock(m_lockListeners);
    for (const auto& [merch, hit] : m_mapResults)
    {
      // After every hit of the same time already placed.
      auto at = std::upper_bound(sorted.begin(), sorted.end(), hit, [](const T_MarketRadarResult& a, const T_MarketRadarResult& b) {
        return a.m_TimeHit < b.m_TimeHit;
      });
      sorted.insert(at, hit);
    }
  }
  for (const T_MarketRadarResult& hit : sorted) out.Add(hit);
}

void CMarketRadarCalc::AddListener(CMarketRadarListener* listener)
{
  std::lock_guard<std::recursive_mutex> lock(m_lockListeners);
  if (!listener || std::find(m_aListeners.begin(), m_aListeners.end(), listener) != m_aListeners.end()) return;
  m_aListeners.push_back(listener);
}

void CMarketRadarCalc::RemoveListener(CMarketRadarListener* listener)
{
  std::lock_guard<std::recursive_mutex> lock(m_lockListeners);
  m_aListeners.erase(std::remove(m_aListeners.begin(), m_aListeners.end(), listener), m_aListeners.end());
}

// ---------------------------------------------------------------- the user block scope

void CMarketRadarCalc::OnBlockChanged(int blockId, int changeKind)
{
  if (changeKind != 1 || m_Param.m_iMerchRange != T_MarketRadarParameter::KRangeServerBlock) return;
  CBlockConfig* config = CBlockConfig::Peek();
  CBlockLikeMarket* block = config ? config->FindBlock(blockId) : nullptr;
  if (!block || block->m_iDeleted || block->m_blockInfo.m_iBlockId == -2) return;
  CUserBlockManager* users = CUserBlockManager::Instance();
  T_Block* server = users ? users->GetServerBlockName() : nullptr;
  if (!server || server->m_StrName != block->m_blockInfo.m_StrBlockName) return;
  const CArray<CMerch*>& members = block->m_blockInfo.m_aSubMerchs;
  // Compares members and order, so a notice that changes nothing sends no requests.
  bool same = members.GetSize() == m_Param.m_aMerchs.GetSize();
  for (int i = 0; same && i < members.GetSize(); ++i) same = members[i] == m_Param.m_aMerchs[i];
  if (same) return;
  const std::set<CMerch*> now(server->m_aMerchs.GetData(), server->m_aMerchs.GetData() + server->m_aMerchs.GetSize());
  // Holds the instruments that were in the old scope and are not in the new one; their queued
  // requests are removed below.
  std::set<CMerch*> left;
  for (int i = 0; i < m_Param.m_aMerchs.GetSize(); ++i)
    if (!now.count(m_Param.m_aMerchs[i])) left.insert(m_Param.m_aMerchs[i]);
  CopyMerchs(m_Param.m_aMerchs, server->m_aMerchs);
  ScopeChanged();
  if (now.empty()) return;
  bool appended = false;
  {
    std::lock_guard<std::mutex> lock(m_lockQueue);
    m_aQueue.erase(std::remove_if(m_aQueue.begin(), m_aQueue.end(), [&](CMerch* m) { return left.count(m) > 0; }), m_aQueue.end());
    // Queues every member, also those already waiting. Doubles do no harm: the 60-second rule
    // passes over the second one, and the next full round removes it.
    for (CMerch* m : now)
    {
      m_aQueue.push_back(m);
      appended = true;
    }
  }
  // New members are asked for at once; the timer keeps its own schedule.
  if (appended) RequestNextBatch();
}

// ---------------------------------------------------------------- test access

std::vector<CMerch*> CMarketRadarCalc::GetQueueForTest() const
{
  // Returned by value, so a test can look at it after the lock is released.
  std::lock_guard<std::mutex> lock(m_lockQueue);
  return m_aQueue;
}

bool CMarketRadarCalc::HasRecordForTest(CMerch* merch) const
{
  std::lock_guard<std::mutex> lock(m_lockData);
  return m_mapCalc.count(merch) > 0;
}

size_t CMarketRadarCalc::GetReadyCountForTest() const
{
  std::lock_guard<std::mutex> lock(m_lockData);
  return m_mapReady.size();
}

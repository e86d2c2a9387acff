/*
 * Screens lists of instruments by a signal computed from their K-lines, splitting the work between
 * UI-thread timers and one worker thread. SetParams picks instruments and conditions, Start opens
 * a run, and the timer handlers turn answers into queue entries that the worker passes through
 * Calculate. Each outcome returns as a posted message stamped with the run number, so one from an
 * earlier run is freed and ignored. A serial stays in m_Pending from its request until its answer
 * is dropped or its outcome is handled, and CheckEnd finishes the run when that set is empty and
 * all requests are out. The queue and the stop flag are the state both threads change, under
 * m_lockQueue; the worker's settings are plain members, so they may be rewritten only after
 * StopWorker has joined it.
 */
#include "features/screening/IndexChsStkMideCore.h"

#include <algorithm>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewShare.h"
#include "ioview/KLineBarEnd.h"
#include "ioview/trend/SaneIndex.h"
#include "libs/quotehub/AbsDataManager.h"
#include "libs/storehub/AbsOfflineDataManager.h"
#include "model/KLineCombine.h"
#include "model/KLineWeight.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "platform/gui/Messages.h"
#include "platform/gui/MessageBox.h"

namespace {

// Copies element by element because the two sides can be different array types, as with
// CKLineArray and the store's CArray<CKLine, CKLine>.
template <class To, class From>
void CopyBars(To& to, const From& from)
{
  to.RemoveAll();
  // The source size is passed as the growth step, so the additions below need not enlarge the
  // array in many small steps.
  to.SetSize(0, from.GetSize());
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i]);
}

using E_StoreBase = CAbsOfflineDataManager::E_KLineTypeBase;
constexpr auto KIndexCache = CAbsOfflineDataManager::EOKTIndexData;

CString CoreText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

// Finds the base period to request or read for an interval, and how many base bars make one bar of
// it. False means the interval is unknown, and callers then skip the instrument.
bool BaseOfInterval(int intervalKind, int userCount, E_KLineTypeBase& base, int& multiple)
{
  int builtFrom = 0;
  if (!GetTimeIntervalInfo(userCount, userCount, intervalKind, builtFrom, base, multiple)) return false;
  // The multiple is later a factor of the requested bar count, so a zero would ask for no bars at
  // all.
  if (multiple <= 0) multiple = 1;
  return true;
}

// The state codes each condition holds for: long opening, short opening, close-out.
bool StateHolds(int index, int state)
{
  // The sets overlap: state 9 satisfies both index 0 and index 2, and state 5 both index 1 and
  // index 2. An index past 2 never holds, so surplus conditions in a list have no effect.
  switch (index) {
    case 0: return state == 2 || state == 9;
    case 1: return state == 6 || state == 5;
    case 2: return state == 4 || state == 8 || state == 5 || state == 9;
    default: return false;
  }
}

}  // namespace

// ---- the message window ----

LRESULT CIndexChsStkMideCore::CCoreWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_TIMER) {
    if (wParam == KTimerRequest) m_Core.OnRequestTick();
    if (wParam == KTimerReceive) m_Core.OnReceiveTick();
    return 0;
  }
  if (message == KMsgCalcDone) {
    // Ownership is taken before the run number is compared, so an outcome of an earlier run is
    // still freed.
    const std::unique_ptr<T_CalcOutcome> outcome(reinterpret_cast<T_CalcOutcome*>(wParam));
    if (outcome && (int)lParam == m_Core.m_iRun) m_Core.OnCalcDone(*outcome);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// Frees the payload of a message that is dropped before delivery. The casts must match what
// PostProgress and WorkerLoop allocate for each message id.
void CIndexChsStkMideCore::DeleteDroppedMessage(UINT msg, WPARAM wParam, LPARAM)
{
  if (msg == KMsgProgress) delete reinterpret_cast<CString*>(wParam);
  if (msg == KMsgCalcDone) delete reinterpret_cast<T_CalcOutcome*>(wParam);
}

CIndexChsStkMideCore::CIndexChsStkMideCore()
{
  platform::SetPostedPayloadDeleter(KMsgProgress, &CIndexChsStkMideCore::DeleteDroppedMessage);
  platform::SetPostedPayloadDeleter(KMsgCalcDone, &CIndexChsStkMideCore::DeleteDroppedMessage);
}

CIndexChsStkMideCore::~CIndexChsStkMideCore()
{
  // Reset joins the worker before the window goes, so no thread is left posting to a destroyed
  // handle.
  Reset();
  if (m_Wnd.GetSafeHwnd()) m_Wnd.DestroyWindow();
}

// The window is created on first use and then kept for later runs; Start fails when it cannot be
// made, since both the timers and the worker's outcomes arrive through it.
bool CIndexChsStkMideCore::EnsureWindow() { return m_Wnd.GetSafeHwnd() || m_Wnd.CreateMessageOnly(L"index screening"); }

// A hub set through SetViewData wins; otherwise the document's hub is looked up once and kept. The
// result can still be null, so callers test it.
CViewData* CIndexChsStkMideCore::BindViewData()
{
  if (!m_pHub) m_pHub = CIoViewBase::GetDocumentViewData();
  return m_pHub;
}

void CIndexChsStkMideCore::SetOwner(CWnd* owner) { m_pOwner = owner; }

// Null when there is no owner or when it does not implement the interface, so every call through
// it is guarded. Such an owner window still gets the progress messages.
IIndexChsStkOwner* CIndexChsStkMideCore::OwnerCalls() const { return dynamic_cast<IIndexChsStkOwner*>(m_pOwner); }

void CIndexChsStkMideCore::PostProgress(const CString& text, LPARAM phase)
{
  if (!m_pOwner || !m_pOwner->GetSafeHwnd()) return;
  auto* heap = new CString(text);
  // The text belongs to the receiver once the post succeeds; on failure nobody else will see it,
  // so it is deleted here.
  if (!::PostMessage(m_pOwner->GetSafeHwnd(), KMsgProgress, (WPARAM)heap, phase)) delete heap;
}

// ---- parameters ----

int CIndexChsStkMideCore::FindBlockMerchs(CViewData* hub, const CString& name, CArray<CMerch*>& out)
{
  // The first source that knows the name wins: markets, then system blocks, then user blocks, then
  // the block configuration. A market and a block of the same name therefore yield the market's
  // instruments.
  out.RemoveAll();
  if (name.IsEmpty() || !hub) return 0;
  CMarket* market = nullptr;
  if (hub->m_MerchManager.FindMarketByName(name, market) && market) {
    for (const auto& merch : market->m_aMerchs) out.Add(merch.get());
    return 1;
  }
  for (CBlockManager* blocks : {(CBlockManager*)CSysBlockManager::Instance(), (CBlockManager*)CUserBlockManager::Instance()})
    if (blocks && blocks->GetBlockMerchs(name, out) > 0) return 1;
  // Removes whatever a failed block lookup may have left, so a result of 0 comes with an empty
  // list.
  out.RemoveAll();
  // The screener's tree lists the blocks of the block configuration.
  if (CBlockConfig* config = CBlockConfig::Peek()) {
    CArray<CBlockLikeMarket*> blocks;
    config->FindBlocksByName(name, blocks);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
      if (blocks[i] && blocks[i]->IsValid()) {
        out.Copy(blocks[i]->m_blockInfo.m_aSubMerchs);
        return 1;
      }
  }
  return 0;
}

// Resolves the block names to instruments and stores the settings for the next Start. The worker
// uses its own copies, taken in Start, so a call here does not alter the conditions of a
// calculation under way.
void CIndexChsStkMideCore::SetParams(int* count, int mode, const std::vector<CString>* blockNames,
                                     const std::vector<T_IndexChsStkCondition>* conditions, int intervalKind,
                                     int userCount)
{
  if (count) *count = 0;
  m_iMode = mode;
  CViewData* hub = BindViewData();
  if (!hub) return;
  m_aMerchs.clear();
  CSmartAttendMerchArray attends;
  if (blockNames)
    for (const CString& name : *blockNames) {
      CArray<CMerch*> merchs;
      FindBlockMerchs(hub, name, merchs);
      for (INT_PTR i = 0; i < merchs.GetSize(); ++i) {
        // A null entry is kept and counted too; the loops over m_aMerchs skip it later.
        m_aMerchs.push_back(merchs[i]);
        if (merchs[i]) attends.Add(CSmartAttendMerch(merchs[i], EDSTKLine));
      }
    }
  // The hub keeps the K-line caches of its second feature list while the run lasts.
  hub->SetFeatureAttends2(attends);
  if (count) *count = (int)m_aMerchs.size();
  m_aConditions = conditions ? *conditions : std::vector<T_IndexChsStkCondition>();
  m_iIntervalKind = intervalKind;
  m_iUserCount = userCount;
}

// ---- start, stop, reset ----

int CIndexChsStkMideCore::Start()
{
  CViewData* hub = BindViewData();
  // The failure code is set ahead of each check, so an early return leaves the right reason
  // behind.
  m_eStartFailure = ESFNoHub;
  if (!hub || !EnsureWindow()) return 0;
  m_eStartFailure = ESFBadMode;
  if (m_bRunning || (m_iMode != EMFull && m_iMode != EMIncremental && m_iMode != EMCacheOnly)) return 0;
  m_eStartFailure = ESFNone;
  // The worker of a finished run may still be on its way out: it goes before the new run's settings.
  StopWorker();
  ++m_iRun;
  m_aResults.clear();
  m_Pending.clear();
  m_Taken.clear();
  m_bRequestsSent = false;
  m_iRequestPhase = 0;
  m_iNext = 0;
  m_aWorkerConditions = m_aConditions;
  m_iWorkerInterval = m_iIntervalKind;
  m_iWorkerUserCount = m_iUserCount;
  // The store pointer is fetched here on the UI thread, because the worker must not touch the hub.
  m_pWorkerStore = hub->GetOfflineDataManager();
  if (m_iMode == EMCacheOnly) {
    CAbsOfflineDataManager* store = m_pWorkerStore;
    if (!store) {
      m_eStartFailure = ESFNoLocalBars;
      return 0;
    }
    int queued = 0;
    for (CMerch* merch : m_aMerchs) {
      E_KLineTypeBase base;
      int multiple = 1;
      if (!merch || !BaseOfInterval(m_iIntervalKind, m_iUserCount, base, multiple)) continue;
      CGmtTime first, last;
      long bars = 0;
      store->GetOfflineKLinesSnapshot(merch->m_iMarketId, merch->m_StrCode, (E_StoreBase)base, KIndexCache, first, last,
                                      bars);
      // The same bounds as in OnRespData and Calculate: 1 to 99999 bars are usable, while 0 or
      // 100000 leaves the instrument out.
      if (bars <= 0 || bars >= KMaxBars) continue;
      CWeightDataArray weights;
      UINT crc = 0;
      // This mode sends no ex-rights requests, so the weights come from the local file and must be
      // in place before MakeEntry copies them.
      if (CIoViewBase::LoadMerchWeightData(merch, weights, crc)) {
        merch->m_aWeightDatas.Copy(weights);
        merch->m_uiWeightCrc = crc;
        merch->m_bWeightFromFile = 1;
      }
      T_IndexChsStkCalcParam entry;
      if (!MakeEntry(merch, queued, entry, last)) continue;
      entry.m_iSource = T_IndexChsStkCalcParam::ESReadCache;
      // There is no request and so no server serial; the entries are numbered 0, 1, 2 and so on. A
      // skipped instrument uses up no number.
      m_Pending.insert(queued++);
      Queue(std::move(entry));
    }
    if (queued == 0) {
      m_eStartFailure = ESFNoLocalBars;
      return 0;
    }
    // Nothing is left to send, so the run ends as soon as the last outcome empties m_Pending.
    // m_bReceiving stays false, which turns OnReceiveTick into a no-op.
    m_bRequestsSent = true;
    m_bRunning = true;
    StartWorker();
    return 1;
  }
  m_bRunning = true;
  m_bReceiving = true;
  StartWorker();
  m_Wnd.SetTimer(KTimerRequest, KRequestMs);
  m_Wnd.SetTimer(KTimerReceive, KReceiveMs);
  return 1;
}

void CIndexChsStkMideCore::Stop(bool showTimeout)
{
  // Remembered so that a Stop after a normal finish does not hand the results over a second time.
  const bool wasRunning = m_bRunning;
  if (m_Wnd.GetSafeHwnd()) {
    m_Wnd.KillTimer(KTimerRequest);
    m_Wnd.KillTimer(KTimerReceive);
  }
  StopWorker();
  if (wasRunning)
    if (IIndexChsStkOwner* calls = OwnerCalls()) {
      // The results must be handed over before Reset, which clears them. Outcomes posted but not
      // yet handled are not among them.
      calls->SetResults(m_aResults);
      calls->StopWatchdog();
      calls->OnScreeningStopped();
    }
  Reset();
  if (showTimeout && m_pOwner && m_pOwner->GetSafeHwnd()) {
    IIoViewMainFrame* frame = GetIoViewMainFrame();
    const CString caption = frame ? frame->GetAppName() : CString();
    ::MessageBox(m_pOwner->GetSafeHwnd(), CoreText(L"IndexChsStkMideCore_timeout", L"数据下载超时..."), caption,
                 MB_OK | MB_ICONWARNING);
  }
}

// Returns the core to idle and discards the results along with the parameters, so SetParams has to
// be called again before the next Start.
void CIndexChsStkMideCore::Reset()
{
  if (m_Wnd.GetSafeHwnd()) {
    m_Wnd.KillTimer(KTimerRequest);
    m_Wnd.KillTimer(KTimerReceive);
  }
  // The worker is joined before the queue and the run's data are cleared, so it cannot be
  // calculating while they vanish.
  StopWorker();
  ++m_iRun;  // outcomes still on their way belong to no run
  m_aMerchs.clear();
  m_Pending.clear();
  m_Taken.clear();
  {
    std::lock_guard<std::mutex> lock(m_lockQueue);
    m_Queue.clear();
  }
  m_aResults.clear();
  if (m_pHub) {
    m_pHub->SetScreeningCore(nullptr);
    m_pHub->SetFeatureAttends2(CSmartAttendMerchArray());
  }
  m_bRunning = m_bReceiving = m_bRequestsSent = false;
  m_iRequestPhase = 0;
  m_iNext = 0;
  m_iMode = EMIdle;
  m_iIntervalKind = 13;
  m_iUserCount = -1;
}

// ---- the request side (UI thread, 50 ms) ----

void CIndexChsStkMideCore::OnRequestTick()
{
  CViewData* hub = BindViewData();
  if (!m_bRunning || !hub) return;
  if (m_iRequestPhase == 0) {
    // Ex-rights requests, one per tick; two-way merchandise has none.
    while (m_iNext < m_aMerchs.size()) {
      CMerch* merch = m_aMerchs[m_iNext++];
      if (!merch || (merch->m_pMarket && CIoViewKLine::IsFuturesLike(merch))) continue;
      CMmiReqPublicFile request;
      request.m_iMarketId = merch->m_iMarketId;
      request.m_StrCode = merch->m_StrCode;
      request.m_eFileType = EPFTWeight;
      request.m_uiCrc32 = merch->m_uiWeightCrc;
      hub->RequestViewData(&request, -1);
      PostProgress(CUtilTool::GetMerchName(merch), 0);
      return;
    }
    m_iRequestPhase = 1;
    m_iNext = 0;
    if (IIndexChsStkOwner* calls = OwnerCalls()) calls->StartWatchdog();
    // The core registers with the hub before the first K-line request, so that no answer can
    // arrive while the hub has no screening core.
    hub->SetScreeningCore(this);
    m_iExpected = (int)m_aMerchs.size();
    hub->SetExpectedScreeningAnswers(m_iExpected);
  }
  // Not an else branch: the tick that finishes the ex-rights phase also sends the first K-line
  // request.
  if (m_iRequestPhase == 1) {
    if (m_iNext < m_aMerchs.size()) {
      CMerch* merch = m_aMerchs[m_iNext++];
      // A null entry or a request that did not go out has no answer: the hub's last answer is still last.
      if (!merch || !RequestMerchKLine(merch, m_iMode == EMFull)) hub->SetExpectedScreeningAnswers(--m_iExpected);
    }
    if (m_iNext >= m_aMerchs.size()) {
      m_iRequestPhase = 2;
      m_bRequestsSent = true;
      m_Wnd.KillTimer(KTimerRequest);
      // Checks for the end at once. With an empty list, for example, nothing is pending and the
      // run finishes here without waiting for the receive timer.
      OnReceiveTick();
    }
  }
}

// Requests the base-period bars of one instrument and records the serial that its answer will
// carry. False means nothing was recorded as pending, so the run will not wait for it.
bool CIndexChsStkMideCore::RequestMerchKLine(CMerch* merch, bool full)
{
  CViewData* hub = BindViewData();
  CAbsDataManager* manager = hub ? hub->GetDataManager() : nullptr;
  if (!manager || !merch) return false;
  E_KLineTypeBase base;
  int multiple = 1;
  if (!BaseOfInterval(m_iIntervalKind, m_iUserCount, base, multiple)) return false;
  const CGmtTime now = hub->GetServerTime();
  CMmiReqMerchKLine request;
  request.m_iMarketId = merch->m_iMarketId;
  request.m_StrCode = merch->m_StrCode;
  request.m_eKLineTypeBase = base;
  request.m_eReqType = ERTCountBefore;
  request.m_TimeStart = now;
  // Asks for enough base bars to build 300 bars of the chosen interval: with a multiple of 3 that
  // is 900.
  request.m_iCount = multiple * KBarsPerInterval;
  if (!full) {
    CAbsOfflineDataManager* store = hub->GetOfflineDataManager();
    CGmtTime first, last;
    long count = 0;
    // Without a cache, or with one newer than the server's clock, the full request.
    if (store &&
        store->GetOfflineKLinesSnapshot(merch->m_iMarketId, merch->m_StrCode, (E_StoreBase)base, KIndexCache, first,
                                        last, count) &&
        count > 0 && last <= now) {
      // Only the stretch from the newest cached bar to now is fetched; Calculate merges it into
      // the cache and then works on the whole history.
      request.m_eReqType = ERTTimeRange;
      request.m_TimeStart = last;
      request.m_TimeEnd = now;
      request.m_iCount = 0;
    }
  }
  CArray<CMmiReqNode*> nodes;
  // Routed (mode 0): the manager's mode 2 writes only on a given connection, so with -1 every request of the
  // run would be refused and nothing screened.
  const int result = manager->RequestData(&request, nodes, CAbsDataManager::ERMRoute, -1);
  // The run tracks one serial per instrument, so anything but exactly one request node counts as a
  // failure.
  if (result < 0 || nodes.GetSize() != 1 || !nodes[0]) return false;
  m_Pending.insert((int)nodes[0]->m_lSerial);
  return true;
}

// ---- the receive side (UI thread, 200 ms, and the hub's notices) ----

void CIndexChsStkMideCore::OnKLineArrived(int marketId, const CString& code, bool last)
{
  if (!m_pOwner) return;
  CMerch* merch = nullptr;
  CString name;
  if (m_pHub && m_pHub->m_MerchManager.FindMerch(code, marketId, merch) && merch) name = CUtilTool::GetMerchName(merch);
  PostProgress(name, 1);
  if (last)
    if (IIndexChsStkOwner* calls = OwnerCalls()) calls->StopWatchdog();
}

void CIndexChsStkMideCore::OnReceiveTick()
{
  CViewData* hub = BindViewData();
  if (!m_bReceiving || !hub) return;
  CArray<T_IndexChsStkRespData, const T_IndexChsStkRespData&> answers;
  hub->TakeScreeningAnswers(answers);
  for (INT_PTR i = 0; i < answers.GetSize() && m_bReceiving; ++i) OnRespData(answers[i]);
  // Done only once every request went out and each pending serial has its answer.
  if (m_bRequestsSent &&
      std::all_of(m_Pending.begin(), m_Pending.end(), [this](int s) { return m_Taken.count(s) != 0; }))
    EndReceiving();
  // Needed here as well as in OnCalcDone: if the last answers are all unusable, their serials are
  // dropped without any outcome that would trigger the check.
  CheckEnd();
}

void CIndexChsStkMideCore::EndReceiving()
{
  if (!m_bReceiving) return;
  m_bReceiving = false;
  if (m_Wnd.GetSafeHwnd()) m_Wnd.KillTimer(KTimerReceive);
  // The hub is released from the core as soon as no more answers are awaited, even while the
  // worker is still calculating.
  if (m_pHub) m_pHub->SetScreeningCore(nullptr);
}

void CIndexChsStkMideCore::OnRespData(const T_IndexChsStkRespData& answer)
{
  const int serial = (int)answer.m_lSerial;
  // Ignores answers that are not of this run, and a second answer to a serial already queued,
  // which would otherwise be calculated twice.
  if (!m_Pending.count(serial) || m_Taken.count(serial)) return;
  const INT_PTR bars = answer.m_aKLines.GetSize();
  CMerch* merch = nullptr;
  if (bars <= 0 || bars >= KMaxBars || !m_pHub || !m_pHub->m_MerchManager.FindMerch(answer.m_StrCode, answer.m_iMarketId, merch) ||
      !merch) {
    // An unusable answer gives up its serial at once; left pending, it would keep the run from
    // ever ending.
    m_Pending.erase(serial);
    return;
  }
  T_IndexChsStkCalcParam entry;
  // The bars are taken as ordered from oldest to newest, so the last one decides whether the
  // newest bar is complete.
  if (!MakeEntry(merch, serial, entry, answer.m_aKLines[bars - 1].m_TimeCurrent)) {
    m_Pending.erase(serial);
    return;
  }
  entry.m_eBase = answer.m_eKLineTypeBase;
  entry.m_aKLines.Copy(answer.m_aKLines);
  entry.m_iSource = m_iMode == EMIncremental ? T_IndexChsStkCalcParam::ESMergeCache : T_IndexChsStkCalcParam::ESBars;
  m_Taken.insert(serial);
  Queue(std::move(entry));
}

// Gathers on the UI thread everything the worker will need from the model. The caller still has to
// set the source and, for answers, the bars.
bool CIndexChsStkMideCore::MakeEntry(CMerch* merch, long serial, T_IndexChsStkCalcParam& entry, CGmtTime newestRaw)
{
  int multiple = 1;
  if (!merch || !BaseOfInterval(m_iIntervalKind, m_iUserCount, entry.m_eBase, multiple)) return false;
  entry.m_pMerch = merch;
  entry.m_lSerial = serial;
  entry.m_bTwoWay = merch->m_pMarket && CIoViewKLine::IsFuturesLike(merch) ? 1 : 0;
  entry.m_iMarketId = merch->m_iMarketId;
  entry.m_StrCode = merch->m_StrCode;
  entry.m_StrName = CUtilTool::GetMerchName(merch);
  entry.m_aWeights.Copy(merch->m_aWeightDatas);
  // Without a market the sessions stay empty, and ConvertToCycle then rejects the 15-minute,
  // 30-minute and user-minute intervals.
  if (merch->m_pMarket) {
    entry.m_iTimeInit = merch->m_pMarket->m_iTimeInit;
    entry.m_aSessions.Copy(merch->m_pMarket->m_aOpenCloseTimes);
  }
  bool checkToday = true, passed = false;
  CGmtTime end;
  // Set only when the end time of the newest bar could be found and has passed; a missing time or
  // a failed lookup counts as not complete.
  entry.m_bLastBarComplete = newestRaw.GetTime() > 0 &&
                                     GetBarEndTime(merch, m_pHub, newestRaw, m_iIntervalKind, m_iUserCount, checkToday,
                                                   end, passed, false) &&
                                     passed
                                 ? 1
                                 : 0;
  return true;
}

// ---- the calculation worker ----

void CIndexChsStkMideCore::Queue(T_IndexChsStkCalcParam&& entry)
{
  {
    std::lock_guard<std::mutex> lock(m_lockQueue);
    m_Queue.push_back(std::move(entry));
  }
  m_cvQueue.notify_one();
}

void CIndexChsStkMideCore::StartWorker()
{
  if (m_Worker.IsStarted()) return;
  m_bStopCalc = 0;
  // The handle and the run number are captured by value, so the worker does not read the window
  // object or m_iRun, which the UI thread may change.
  const HWND target = m_Wnd.GetSafeHwnd();
  const int run = m_iRun;
  m_Worker.Start([this, target, run] { return WorkerLoop(target, run); });
}

void CIndexChsStkMideCore::StopWorker()
{
  {
    std::lock_guard<std::mutex> lock(m_lockQueue);
    // Set under the lock so that the worker cannot test the flag, miss the change and then sleep
    // through the notification.
    m_bStopCalc = 1;
  }
  m_cvQueue.notify_all();
  // Blocks the calling thread until the calculation in progress is done; entries still queued are
  // not calculated.
  m_Worker.Join();
}

unsigned CIndexChsStkMideCore::WorkerLoop(HWND target, int run)
{
  while (true) {
    T_IndexChsStkCalcParam entry;
    {
      std::unique_lock<std::mutex> lock(m_lockQueue);
      m_cvQueue.wait(lock, [this] { return m_bStopCalc.load() || !m_Queue.empty(); });
      // A stop takes precedence over waiting entries.
      if (m_bStopCalc) return 0;
      // Newest first.
      entry = std::move(m_Queue.back());
      m_Queue.pop_back();
    }
    // The calculation runs outside the lock, so the UI thread can go on queueing entries
    // meanwhile.
    auto* outcome = new T_CalcOutcome(
        Calculate(entry, m_aWorkerConditions, m_iWorkerInterval, m_iWorkerUserCount, m_pWorkerStore));
    // An outcome is posted even for an entry that dropped out, because OnCalcDone must remove its
    // serial.
    if (!::PostMessage(target, KMsgCalcDone, (WPARAM)outcome, run)) delete outcome;
  }
}

// Works only on its arguments. Each early return leaves m_bCalculated false, which means neither a
// result nor a progress message for that entry.
CIndexChsStkMideCore::T_CalcOutcome CIndexChsStkMideCore::Calculate(
    T_IndexChsStkCalcParam& entry, const std::vector<T_IndexChsStkCondition>& conditions, int intervalKind,
    int userCount, CAbsOfflineDataManager* store)
{
  T_CalcOutcome out;
  out.m_lSerial = entry.m_lSerial;
  out.m_pMerch = entry.m_pMerch;
  out.m_StrName = entry.m_StrName;
  if (!entry.m_pMerch) return out;
  const E_StoreBase base = (E_StoreBase)entry.m_eBase;
  if (entry.m_iSource != T_IndexChsStkCalcParam::ESBars) {
    if (!store) return out;
    CArray<CKLine, CKLine> stored;
    if (entry.m_iSource == T_IndexChsStkCalcParam::ESMergeCache) {
      CopyBars(stored, entry.m_aKLines);
      // The new bars are written first and the file is then read back, so the calculation sees the
      // old and new bars together.
      store->WriteOfflineKLines(entry.m_iMarketId, entry.m_StrCode, base, KIndexCache, stored);
      stored.RemoveAll();
    }
    store->ReadOfflineKLines(entry.m_iMarketId, entry.m_StrCode, base, KIndexCache, stored);
    CopyBars(entry.m_aKLines, stored);
  }
  const CKLineArray& raw = entry.m_aKLines;
  if (raw.GetSize() <= 0 || raw.GetSize() >= KMaxBars) return out;
  CKLineArray adjusted;
  const CKLineArray* source = &raw;
  // When there are no weights, or the adjustment fails or yields nothing, the unadjusted bars are
  // used instead of dropping the instrument.
  if (entry.m_aWeights.GetSize() > 0 && WeightKLines(raw, entry.m_aWeights, true, adjusted, false) &&
      adjusted.GetSize() > 0)
    source = &adjusted;
  CKLineArray converted;
  if (!ConvertToCycle(intervalKind, userCount, entry.m_iTimeInit, entry.m_aSessions, *source, converted) ||
      converted.GetSize() <= 0)
    return out;
  const std::unique_ptr<T_IndexOutArray> formula = CalcSaneIndexFormula(converted);
  if (!formula) return out;
  CArray<T_SaneIndexNode> states;
  if (!CalcSaneIndexStates(entry.m_bTwoWay, entry.m_bLastBarComplete, formula.get(), converted, states)) return out;
  if (IsSignalHit(conditions, states)) {
    // The rating covers the same stretch of bars that the conditions look at, and takes the last
    // converted close as the current price.
    int tested = 0, trades = 0, wins = 0, losses = 0;
    float winRate = 0, sumReturn = 0, sumProfit = 0;
    if (!CalcSaneIndexStatistics(RatingWindow(conditions), converted[converted.GetSize() - 1].m_fPriceClose, tested,
                                 states, trades, wins, losses, winRate, sumReturn, sumProfit))
      return out;
    out.m_bHit = true;
    out.m_fAccuracy = winRate;
    out.m_fYield = sumReturn;
  }
  // The raw history goes to the cache, so later incremental and cache-only runs reuse it.
  if (store && entry.m_iSource == T_IndexChsStkCalcParam::ESBars) {
    CArray<CKLine, CKLine> stored;
    CopyBars(stored, raw);
    store->WriteOfflineKLines(entry.m_iMarketId, entry.m_StrCode, base, KIndexCache, stored);
  }
  out.m_bCalculated = true;
  return out;
}

void CIndexChsStkMideCore::OnCalcDone(const T_CalcOutcome& outcome)
{
  // Also ignores a serial that is no longer pending, so an outcome cannot be counted twice.
  if (!m_bRunning || !m_Pending.count((int)outcome.m_lSerial)) return;
  m_Pending.erase((int)outcome.m_lSerial);
  if (outcome.m_bCalculated) {
    if (outcome.m_bHit) m_aResults.push_back({outcome.m_pMerch, outcome.m_fAccuracy, outcome.m_fYield});
    PostProgress(outcome.m_StrName, 2);
  }
  CheckEnd();
}

// Finishes the run once all requests are out and no serial is pending. It may be called at any
// time, and does nothing before that point or after the run has ended.
void CIndexChsStkMideCore::CheckEnd()
{
  if (!m_bRunning || !m_bRequestsSent || !m_Pending.empty()) return;
  EndReceiving();
  m_bRunning = false;
  {
    std::lock_guard<std::mutex> lock(m_lockQueue);
    // Only tells the worker to leave and does not wait for it; the join comes with the next
    // StopWorker, from Start, Stop or Reset.
    m_bStopCalc = 1;
  }
  m_cvQueue.notify_all();
  // The results are handed over by a direct call before phase 3 is posted, so the owner already
  // has them when it handles that message.
  if (IIndexChsStkOwner* calls = OwnerCalls()) calls->SetResults(m_aResults);
  PostProgress(CoreText(L"IndexChsStkMideCore_1540_0", L"完成"), 3);
}

// ---- the pure steps ----

bool CIndexChsStkMideCore::ConvertToCycle(int intervalKind, int userCount, int timeInit,
                                          const COpenCloseTimeArray& sessions, const CKLineArray& bars,
                                          CKLineArray& out)
{
  out.RemoveAll();
  if (bars.GetSize() <= 0) return false;
  switch (intervalKind) {
    // These intervals are taken over bar for bar, so the input must already be of that period; the
    // other intervals are built by combining bars.
    case ENTIMinute:
    case ENTIDay:
    case ENTIMinute5:
    case ENTIMinute60:
    case ENTIMonth: out.Copy(bars); return true;
    case ENTIMinute15:
    case ENTIMinute30:
    case ENTIMinuteUser: {
      const int minutes = intervalKind == ENTIMinuteUser ? userCount : (intervalKind == ENTIMinute15 ? 15 : 30);
      if (minutes <= 0 || sessions.IsEmpty()) return false;
      return CombineMinuteKLines(timeInit, sessions, minutes, bars, out);
    }
    case ENTIDayUser: return userCount > 0 && CombineDayKLines(bars, userCount, out);
    case ENTIWeek: return CombineWeekKLines(bars, out);
    case ENTIQuarter: return CombineMonthKLines(bars, 3, out);
    case ENTIYear: return CombineMonthKLines(bars, 12, out);
    default: return false;
  }
}

bool CIndexChsStkMideCore::TestCondition(int index, unsigned barNum, const CArray<T_SaneIndexNode>& states)
{
  const INT_PTR count = states.GetSize();
  // Bars are counted back from the newest: with 10 states, bar 1 is index 9 and bar 10 is index 0.
  // Bar 0 and bar 11 give false.
  if (barNum < 1 || (INT_PTR)barNum > count) return false;
  return StateHolds(index, states[count - (INT_PTR)barNum].m_iState);
}

bool CIndexChsStkMideCore::IsSignalHit(const std::vector<T_IndexChsStkCondition>& conditions,
                                       const CArray<T_SaneIndexNode>& states)
{
  // Enabled conditions are joined by "or". An empty list lets everything pass, but a list whose
  // conditions are all disabled matches nothing.
  if (conditions.empty()) return true;
  if (states.GetSize() <= 0) return false;
  for (size_t i = 0; i < conditions.size(); ++i)
    if (conditions[i].m_bEnable && TestCondition((int)i, conditions[i].m_uiBarNum, states)) return true;
  return false;
}

int CIndexChsStkMideCore::RatingWindow(const std::vector<T_IndexChsStkCondition>& conditions)
{
  unsigned window = 0;
  // With enabled bar numbers 3 and 8 the window is 8; a disabled condition with 50 does not widen
  // it. If no enabled number is above 0, the default of 200 applies.
  for (const T_IndexChsStkCondition& c : conditions)
    if (c.m_bEnable) window = std::max(window, c.m_uiBarNum);
  return window == 0 ? KDefaultWindow : (int)window;
}

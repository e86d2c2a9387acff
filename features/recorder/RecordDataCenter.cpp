/*
 * Drives the copying of K-lines, quotes and ticks from the hub into a database as a chain of steps
 * on the UI thread. Start turns the configuration into per-instrument request queues and starts
 * the writer; the writer's posted reports come back through a hidden window and move the chain on.
 * RequestNext sends one K-line request, OnMerchKLineAnswer hands its answer to the writer, and
 * OnKLinesWritten lets the next one go until the queues run dry. The flags m_bReady, m_bSent and
 * m_bWaitingPrice together with m_lOutstanding hold the place in that chain. Quotes and ticks are
 * queued alongside from the start, while the recording of cached bars waits for m_bInitialLoaded.
 */
#include "features/recorder/RecordDataCenter.h"

#include <algorithm>

#include "hub/SmartAttendMerch.h"
#include "hub/ViewData.h"
#include "ioview/tradeflow/TimeSaleTick.h"
#include "libs/quotehub/AbsDataManager.h"
#include "model/Merch.h"
#include "model/MerchTimeSales.h"
#include "model/RealtimePrice.h"
#include "platform/core/Clock.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Wnd.h"

namespace {

// Posted to the recorder's own window: send the next request (out of the hub's answer pump).
const UINT kRecorderRequestNext = WM_APP + 0x3B4;
// The bars a request of the last bars asks for when the table is rewritten.
constexpr int kRewriteBarCount = 10000;

// The trailing 0 keeps the result from going negative; a result of 0 means that no moving average
// is configured, and callers then fall back to a single bar.
int RecordMaxMa(const int params[3]) { return std::max({params[0], params[1], params[2], 0}); }

// A later candidate of a base type replaces the staying one when it asks for more history.
bool RecordTemplateIsWider(CGmtTime later, CGmtTime staying)
{
  // The ranking from widest to narrowest is -1, then the earlier of two times, then 0. A staying 0
  // thus gives way to any market time, and a staying time gives way to -1 or to an earlier time.
  const int64_t l = later.GetTime(), s = staying.GetTime();
  if (l == -1) return true;
  if (l == 0 || s == -1) return false;
  if (s == 0) return true;
  return l < s;
}

// The last count bars of the array.
void RecordCopyLastBars(const CKLineArray& from, int count, CKLineArray& to)
{
  // With 300 bars and a count of 20 the indexes 280 to 299 are copied, oldest first; a shorter
  // array is copied whole.
  const int total = (int)from.GetSize();
  count = std::min(count, total);
  to.SetSize(0, count);
  for (int i = total - count; i < total; ++i) to.Add(from[i]);
}

}  // namespace

// Works in two stages: the periods are condensed to one template per base type, then each
// instrument gets its own queue with one request per template. The periods are changed in place,
// so a caller that passes them on must do so after this call. An empty instrument list still gives
// true, with no queues.
bool BuildRecordRequests(std::vector<T_RecordPeriod>& periods, const int maParams[3],
                         const std::vector<CMerchKey>& merchs, CGmtTime serverTime, T_RecordRequests& out,
                         CRecordLog* log)
{
  out = T_RecordRequests();
  const int maxMa = RecordMaxMa(maParams);
  for (T_RecordPeriod& period : periods) {
    E_KLineTypeBase base = EKTBCount;
    int kind = 13, multiple = 0;
    // An unknown period value costs its own period only: it gives no template and its interval
    // fields stay as they were.
    if (!GetRecordPeriodInfo(period.m_iValue, kind, base, multiple)) {
      if (log) log->Write(L"获取周期信息失败!!!");
      continue;
    }
    period.m_iIntervalKind = kind;
    period.m_iBaseType = (int)base;
    period.m_iMultiple = multiple;
    // The number of base bars that the longest average spans: a longest average of 20 over a
    // multiple of 5 needs 100 base bars, and without averages one bar is enough. A later period of
    // the same base type overwrites the figure, so the order of the periods matters here.
    out.m_mapNeeded[(int)base] = maxMa > 0 ? multiple * maxMa : 1;
    auto staying = std::find_if(out.m_aTemplates.begin(), out.m_aTemplates.end(),
                                [base](const T_RecordTemplate& t) { return t.m_eBase == base; });
    T_RecordTemplate candidate{base, period.m_TimeRequest, multiple};
    if (staying == out.m_aTemplates.end())
      out.m_aTemplates.push_back(candidate);
    else if (RecordTemplateIsWider(candidate.m_TimeRequest, staying->m_TimeRequest))
      *staying = candidate;
  }
  // Reached with no templates when the period list is empty or when none of its values was
  // recognised.
  if (out.m_aTemplates.empty()) {
    if (log) log->Write(L"生成请求失败");
    return false;
  }
  // The sorted order is also the order in which the base types of an instrument are requested
  // later.
  std::sort(out.m_aTemplates.begin(), out.m_aTemplates.end(),
            [](const T_RecordTemplate& a, const T_RecordTemplate& b) { return a.m_eBase < b.m_eBase; });
  if (log) {
    log->Write(L"生成请求完毕:");
    for (const T_RecordTemplate& t : out.m_aTemplates) {
      CString line;
      line.Format(L"基本周期:%d 请求类型: %d 时间点:%lld 倍数: %d", (int)t.m_eBase,
                  t.m_TimeRequest.GetTime() > 0 ? 0 : 1, (long long)t.m_TimeRequest.GetTime(), t.m_iMultiple);
      log->Write(line);
    }
    for (const auto& [base, count] : out.m_mapNeeded) {
      CString line;
      line.Format(L"周期: %d 需要的最大K 线数目: %d", base, count);
      log->Write(line);
    }
  }
  for (const CMerchKey& key : merchs) {
    std::deque<CMmiReqMerchKLine> queue;
    for (const T_RecordTemplate& t : out.m_aTemplates) {
      CMmiReqMerchKLine req;
      req.m_iMarketId = key.m_iMarketId;
      req.m_StrCode = key.m_StrCode;
      req.m_eKLineTypeBase = t.m_eBase;
      const int64_t time = t.m_TimeRequest.GetTime();
      // A positive time asks for a range from there on, anything else for a number of bars counted
      // back from the server time. The server times put in here are provisional, as RequestNext
      // replaces them at sending.
      if (time > 0) {
        req.m_eReqType = ERTTimeRange;
        req.m_TimeStart = t.m_TimeRequest;
        req.m_TimeEnd = serverTime;
      } else {
        req.m_eReqType = ERTCountBefore;
        req.m_TimeStart = serverTime;
        req.m_iCount = time == -1 ? kRewriteBarCount : (maxMa > 0 ? maxMa * t.m_iMultiple : 1);
      }
      queue.push_back(req);
    }
    out.m_aQueues.emplace_back(key, std::move(queue));
  }
  return true;
}

// The recorder's hidden window: the writer's posts and the 60-s timer arrive here, on the UI thread.
class CRecordDataWnd : public CWnd
{
public:
  // The owner is kept as a plain pointer: it owns this window and destroys it in its destructor,
  // so it outlives the window.
  explicit CRecordDataWnd(CRecordDataCenter* owner) : m_pOwner(owner) {}
  // The style lacks WS_VISIBLE, so the window stays off the screen and serves as a target for
  // messages and the timer.
  BOOL Make() { return CreateEx(0, nullptr, L"data-recorder", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0); }

  void OnTimer(UINT_PTR nIDEvent) override
  {
    if (nIDEvent == CRecordDataCenter::kTimedRecordTimerId) {
      m_pOwner->RecordLatestBars();
      return;
    }
    CWnd::OnTimer(nIDEvent);
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    switch (message) {
      case UM_Recorder_Opened: {
        // The text was allocated by the poster and belongs to this handler once the message
        // arrives; the unique_ptr frees it on every way out. The same holds for the warning and
        // connection messages below.
        std::unique_ptr<CString> text((CString*)lParam);
        m_pOwner->OnOpened(wParam != 0, text ? *text : CString());
        return 0;
      }
      case UM_Recorder_KLinesWritten:
        // The serial travels in wParam and the two flags as bits of lParam, so this message owns
        // no memory.
        m_pOwner->OnKLinesWritten((long)wParam, (lParam & kWrittenLoading) != 0, (lParam & kWrittenIncomplete) != 0);
        return 0;
      case UM_Recorder_Warning: {
        std::unique_ptr<CString> text((CString*)lParam);
        if (text) m_pOwner->ShowWarning(*text);
        return 0;
      }
      case UM_Recorder_Connection: {
        std::unique_ptr<CString> text((CString*)lParam);
        m_pOwner->OnConnectionChanged(wParam != 0, text ? *text : CString());
        return 0;
      }
      case kRecorderRequestNext: m_pOwner->RequestNext(); return 0;
      default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

private:
  CRecordDataCenter* m_pOwner;
};

// ---- life ----

CRecordDataCenter::CRecordDataCenter(CViewData* hub, HWND mainWnd, const char* configPath)
    : m_pHub(hub), m_hMainWnd(mainWnd), m_StrConfigPath(configPath ? configPath : ""),
      m_pWnd(std::make_unique<CRecordDataWnd>(this))
{
  m_iAttendType = kAttendAll;
  m_pWnd->Make();
  m_Log.Create();
  // The handle is captured by value, so the handler needs no access to the recorder's members when
  // it runs on another thread.
  HWND target = m_pWnd->m_hWnd;
  // The first line the log cannot take is reported once in the box (from the writing thread, so posted).
  m_Log.SetFailureHandler([target](const CString& file) {
    CString text;
    text.Format(L"记录日志无法写入, 记录继续: %s", file.GetString());
    // The copy passes to the window when the post succeeds; with no window or a failed post nobody
    // would receive it, so it is deleted at once.
    auto* copy = new CString(text);
    if (!target || !::PostMessage(target, UM_Recorder_Warning, 0, (LPARAM)copy)) delete copy;
  });
  Register(true);
}

CRecordDataCenter::~CRecordDataCenter()
{
  // The writer is stopped before the window goes, because it reports to that window's handle.
  Stop();
  if (m_pWnd && m_pWnd->m_hWnd) m_pWnd->DestroyWindow();
}

HWND CRecordDataCenter::GetWindow() const { return m_pWnd ? m_pWnd->m_hWnd : nullptr; }

void CRecordDataCenter::Register(bool on)
{
  // The m_bRegistered test makes repeated calls harmless: the hub gets one add for one remove,
  // however often Start and Stop run.
  if (!m_pHub || on == m_bRegistered) return;
  if (on)
    m_pHub->AddViewDataListner(this);
  else
    m_pHub->RemoveViewDataListner(this);
  m_bRegistered = on;
}

// A manager set through SetDataManager takes precedence over the hub's; the result is null when
// there is neither, which RequestNext checks.
CAbsDataManager* CRecordDataCenter::Manager() const
{
  if (m_pManager) return m_pManager;
  return m_pHub ? m_pHub->GetDataManager() : nullptr;
}

// Uses m_pHub unchecked, so the caller must have made sure of a hub, as Start does. It gives true
// even when no listed instrument was found; the loading then ends without sending a request.
bool CRecordDataCenter::ReadConfig()
{
  m_Config = T_RecordConfig();
  m_aMerchs.clear();
  if (!ReadRecordConfig(m_StrConfigPath.c_str(), m_pHub->GetServerTime(), m_Log, m_Config)) return false;
  m_Log.SetSecret(m_Config.m_StrPassword);
  for (const T_RecordConfigMerch& entry : m_Config.m_aMerchs) {
    CMerch* merch = nullptr;
    m_pHub->m_MerchManager.FindMerch(entry.m_StrCode, entry.m_iMarketId, merch);
    CString line;
    if (!merch) {
      line.Format(L"%s 商品没有找到, 忽略...", entry.m_StrCode.GetString());
      m_Log.Write(line);
      continue;
    }
    // Duplicates are recognised by the instrument found in the hub, not by the listed text, so two
    // entries that lead to the same instrument count as one.
    if (IsRecorded(merch)) {
      line.Format(L"重复商品 %s, 过滤", entry.m_StrCode.GetString());
      m_Log.Write(line);
      continue;
    }
    m_aMerchs.push_back(merch);
  }
  return true;
}

// Both directions walk m_aMerchs, so the list must be the same at the detaching as it was at the
// attaching; Stop therefore clears it afterwards. When detaching, the feature list stays empty and
// so replaces the earlier one with nothing.
void CRecordDataCenter::AttendMerchs(bool attend)
{
  if (!m_pHub || attend == m_bAttended) return;
  CSmartAttendMerchArray feature;
  for (CMerch* merch : m_aMerchs) {
    const CSmartAttendMerch extra(merch, EDSTPrice | EDSTTick);
    if (attend) {
      feature.Add(CSmartAttendMerch(merch, 0));
      m_pHub->AddExtraAttend(extra);
    } else
      m_pHub->RemoveExtraAttend(extra);
  }
  m_pHub->SetFeatureAttends(feature);
  // Comes after both attend lists have been changed, so that the registrations are rebuilt once
  // from their final state.
  m_pHub->RebuildPushRegistrations();
  m_bAttended = attend;
}

// True means that the writer was started, not that the database is open: that is reported later
// through OnOpened, which sends the first request.
bool CRecordDataCenter::Start()
{
  if (!m_pHub) return false;
  // Brings a recorder that is already running back to its initial state. It also takes the
  // recorder off the hub's listeners, which is why Register(true) has to follow.
  Stop();
  Register(true);
  if (!ReadConfig()) {
    m_Log.Write(L"读取配置文件失败");
    return false;
  }
  std::vector<CMerchKey> keys;
  for (CMerch* merch : m_aMerchs) keys.emplace_back(merch->m_iMarketId, merch->m_StrCode);
  // Must run before the writer's setup is filled, since it completes the kinds, base types and
  // multiples in m_Config.m_aPeriods that are copied there.
  if (!BuildRecordRequests(m_Config.m_aPeriods, m_Config.m_aiMaParams, keys, m_pHub->GetServerTime(), m_Requests,
                           &m_Log)) {
    m_Log.Write(L"生产请求序列失败");
    return false;
  }
  T_RecordWriterSetup setup;
  setup.m_StrServer = m_Config.m_StrAddress;
  setup.m_usPort = m_Config.m_usPort;
  setup.m_StrDatabase = m_Config.m_StrDatabase;
  setup.m_StrUser = m_Config.m_StrUser;
  setup.m_StrPassword = m_Config.m_StrPassword;
  setup.m_StrDriver = m_Config.m_StrDriver;
  setup.m_iLoginTimeout = m_iLoginTimeout;
  setup.m_aPeriods = m_Config.m_aPeriods;
  std::copy(std::begin(m_Config.m_aiMaParams), std::end(m_Config.m_aiMaParams), setup.m_aiMaParams);
  m_Log.Write(L"启动写数据库线程");
  if (!m_Writer.Start(setup, GetWindow())) {
    m_Log.Write(L"启动数据库记录线程失败!");
    Stop();
    return false;
  }
  // The writer may already be opening the connection, but its report is a posted message and is
  // handled when the UI thread gets back to its message loop, after these flags are set.
  m_bRunning = true;
  m_bFirstRequest = true;
  m_bReady = true;
  AttendMerchs(true);
  if (m_hMainWnd)
    if (CWnd* main = CWnd::FromHandle(m_hMainWnd)) main->SetTimer(kRequestTimerId, 1000);
  m_Log.Write(L"开始工作!");
  return true;
}

bool CRecordDataCenter::Stop()
{
  // Taken before anything is reset, so that the closing log line appears just when something was
  // running; Start calls Stop on an idle recorder too.
  const bool wasRunning = m_bRunning || m_Writer.IsRunning();
  // Cleared first, because the handlers of the writer's messages and of the hub's updates return
  // at once when it is false.
  m_bRunning = false;
  m_Writer.Stop();
  if (m_hMainWnd)
    if (CWnd* main = CWnd::FromHandle(m_hMainWnd)) main->KillTimer(kRequestTimerId);
  if (m_pWnd && m_pWnd->m_hWnd) m_pWnd->KillTimer(kTimedRecordTimerId);
  // Needs m_aMerchs still filled, so it has to stay ahead of the clear below.
  AttendMerchs(false);
  Register(false);
  m_Requests = T_RecordRequests();
  m_iQueueCursor = 0;
  m_aMerchs.clear();
  m_Config = T_RecordConfig();
  m_bOpened = false;
  m_bFirstRequest = true;
  m_bWaitingPrice = false;
  m_bReady = false;
  m_bSent = false;
  // The value -100 marks that no serial is awaited.
  m_lOutstanding = -100;
  m_bLoadingEnded = false;
  m_iAnswersInWriter = 0;
  m_iIncompleteAnswers = 0;
  m_bInitialLoaded = false;
  m_mapNewestTick.clear();
  if (wasRunning) m_Log.Write(L"停止工作");
  return true;
}

// ---- requests ----

bool CRecordDataCenter::TakeNextRequest(CMmiReqMerchKLine& out)
{
  auto& queues = m_Requests.m_aQueues;
  // The cursor moves on when a queue is found empty, so one instrument's requests all go out
  // before those of the next. It is not moved back within a run, and emptied queues stay in place
  // until EndLoading.
  for (; m_iQueueCursor < queues.size(); ++m_iQueueCursor) {
    auto& queue = queues[m_iQueueCursor].second;
    if (queue.empty()) continue;
    out = queue.front();
    queue.pop_front();
    return true;
  }
  return false;
}

void CRecordDataCenter::RequestNext()
{
  // Each condition stops a call that comes at the wrong moment, so callers may call freely.
  // Clearing m_bReady right after keeps a second call from sending another request before the
  // current one is done with.
  if (!m_bRunning || !m_bOpened || !m_bReady || m_bLoadingEnded || m_bWaitingPrice) return;
  m_bReady = false;
  CAbsDataManager* manager = Manager();
  // Without a hub or manager the loading is ended rather than left hanging; the recording of
  // cached bars can then still begin.
  if (!m_pHub || !manager) {
    m_Log.Write(L"请求出错. 退出!!!");
    EndLoading();
    return;
  }
  // One price and one tick request cover all instruments: the first goes into the request itself,
  // the others into its list of further ones. With no instruments the step is skipped and the loop
  // below finds nothing to send.
  if (m_bFirstRequest && !m_aMerchs.empty()) {
    CMmiReqRealtimePrice price;
    CMmiReqRealtimeTick tick;
    price.m_iMarketId = tick.m_iMarketId = m_aMerchs[0]->m_iMarketId;
    price.m_StrCode = tick.m_StrCode = m_aMerchs[0]->m_StrCode;
    for (size_t i = 1; i < m_aMerchs.size(); ++i) {
      const CMerchKey key(m_aMerchs[i]->m_iMarketId, m_aMerchs[i]->m_StrCode);
      price.m_aMerchMore.Add(key);
      tick.m_aMerchMore.Add(key);
    }
    m_pHub->RequestViewData(&price, -1);
    m_pHub->RequestViewData(&tick, -1);
    // The K-lines are asked up to the server's time, which the first price answer brings: they wait for
    // it (at most kPriceWaitMs).
    m_bFirstRequest = false;
    m_bWaitingPrice = true;
    m_uPriceSentTime = platform::TickMilliseconds();
    // No K-line request is out yet, so the gate is opened again; otherwise the call posted by
    // EndPriceWait would be turned away.
    m_bReady = true;
    return;
  }
  m_bFirstRequest = false;
  CMmiReqMerchKLine request;
  while (TakeNextRequest(request)) {
    // Up to the server's time as it is now, not as it was when the queues were made.
    const CGmtTime now = m_pHub->GetServerTime();
    // A range has its end moved to the present, while a count runs backwards from its start, so
    // there the start is moved.
    if (request.m_eReqType == ERTTimeRange)
      request.m_TimeEnd = now;
    else
      request.m_TimeStart = now;
    CArray<CMmiReqNode*> nodes;
    // Routed by the request's data service (any connection that serves it).
    const int result = manager->RequestData(&request, nodes, CAbsDataManager::ERMRoute, -1);
    // Exactly one node is required because a single serial is awaited. Any other result counts as
    // refused, and the loop goes on to the next request.
    if (result > 0 && nodes.GetSize() == 1 && nodes[0]) {
      m_lOutstanding = nodes[0]->m_lSerial;
      m_uSendTime = platform::TickMilliseconds();
      m_bSent = true;
      CString line;
      line.Format(L"取到请求, 商品: %s 请求: 基本周期 %d 类型 %d 时间 %s 数目 %d", request.m_StrCode.GetString(),
                  (int)request.m_eKLineTypeBase, (int)request.m_eReqType,
                  FormatMarketTime(request.m_TimeStart).GetString(), request.m_iCount);
      m_Log.Write(line);
      return;
    }
    // One refused request costs only its own history.
    CString line;
    line.Format(L"请求K 线失败! %s 基本周期 %d 结果 %d 节点 %d", request.m_StrCode.GetString(),
                (int)request.m_eKLineTypeBase, result, (int)nodes.GetSize());
    m_Log.Write(line);
  }
  // Reached when no queue holds a request any more and nothing is in flight.
  EndLoading();
}

// Ends the sending, not necessarily the loading: if an answer is still with the writer,
// OnKLinesWritten completes it later. The templates and m_mapNeeded are kept, since
// RecordLatestBars reads the latter throughout the run.
void CRecordDataCenter::EndLoading()
{
  m_bLoadingEnded = true;
  m_bSent = false;
  m_lOutstanding = -100;
  m_Requests.m_aQueues.clear();
  m_iQueueCursor = 0;
  if (m_iAnswersInWriter == 0) SetInitialLoaded();
}

void CRecordDataCenter::SetInitialLoaded()
{
  // May be reached twice for the same end, from EndLoading and from OnKLinesWritten; the flag lets
  // the message and the timer happen once.
  if (m_bInitialLoaded || !m_bRunning) return;
  m_bInitialLoaded = true;
  if (m_iIncompleteAnswers == 0) {
    m_Log.Write(L"初始K 线数据已全部写入数据库, 开始定时记录");
  } else {
    // The refusals are logged where they happened; the end of the loading must not read as complete.
    CString line;
    line.Format(L"初始K 线数据写入结束, %d 个应答未能全部写入数据库 (原因见上), 开始定时记录", m_iIncompleteAnswers);
    m_Log.Write(line);
  }
  if (m_pWnd && m_pWnd->m_hWnd) m_pWnd->SetTimer(kTimedRecordTimerId, kTimedRecordMs);
}

// Called on each recorded quote as well as on the timeout, but acts on the first call of a wait.
// The next step is posted because the quote arrives inside the hub's own call.
void CRecordDataCenter::EndPriceWait()
{
  if (!m_bWaitingPrice) return;
  m_bWaitingPrice = false;
  ::PostMessage(GetWindow(), kRecorderRequestNext, 0, 0);
}

void CRecordDataCenter::CheckRequestTimeout()
{
  if (!m_bRunning) return;
  const uint64_t now = platform::TickMilliseconds();
  // The check runs on a timer of one second, so the wait can last slightly longer than
  // kPriceWaitMs.
  if (m_bWaitingPrice && now - m_uPriceSentTime >= kPriceWaitMs) EndPriceWait();
  // The flag falls as soon as the answer arrives, so the limit covers the wait for the server and
  // not the time the writer takes. A request sent at 50000 ms is given up at the first check from
  // 170000 ms on.
  if (!m_bSent) return;
  if (now - m_uSendTime < kRequestTimeoutMs) return;
  CString line;
  line.Format(L"当前时间:%llu 请求发送时间: %llu, 已经超时... 忽略这个请求, 继续下一个商品", (unsigned long long)now,
              (unsigned long long)m_uSendTime);
  m_Log.Write(line);
  // The late answer, should it still come, no longer matches.
  m_bSent = false;
  m_lOutstanding = -100;
  m_bReady = true;
  // Called directly, since this runs from a timer and not inside the handling of an answer.
  RequestNext();
}

void CRecordDataCenter::OnMerchKLineAnswer(int serial, int, const CMmiRespMerchKLine* answer)
{
  // The serial must be the awaited one, so answers to requests of other parts of the program and
  // to requests already given up are passed over.
  if (!m_bRunning || !answer || !m_bSent || serial != m_lOutstanding) return;
  // Stops the timeout, while m_lOutstanding keeps the serial so that OnKLinesWritten can recognise
  // the report on this answer.
  m_bSent = false;
  const CMerchKLineNode& node = answer->m_MerchKLineNode;
  CMerch* merch = FindRecorded(node.m_iMarketId, node.m_StrCode);
  if (!merch) {
    // Nothing to write: the next request goes out as if it was written.
    m_lOutstanding = -100;
    m_bReady = true;
    ::PostMessage(GetWindow(), kRecorderRequestNext, 0, 0);
    return;
  }
  auto job = std::make_unique<T_RecordJob>();
  job->m_eKind = T_RecordJob::EKKLines;
  job->m_Merch = T_RecordMerch::Of(*merch);
  job->m_eBase = node.m_eKLineTypeBase;
  // The bars are copied because the volumes are changed below and the job goes to another thread,
  // while the answer is const and belongs to the caller.
  job->m_aBars.Copy(node.m_aKLines);
  // The answer holds the server's volumes in shares; the quotes, ticks and cached bars the later rows come
  // from are in the market's trading units, so the answer's bars are written in those too.
  const int volumeUnit = merch->GetVolumeUnit();
  for (INT_PTR i = 0; i < job->m_aBars.GetSize(); ++i) job->m_aBars[i].DivideVolume(volumeUnit);
  job->m_iSerial = serial;
  job->m_bLoading = true;
  job->m_bInitialLoaded = m_bInitialLoaded;
  // Counted up before the job is queued and down in OnKLinesWritten; the initial load is not
  // declared done while the count is above zero.
  ++m_iAnswersInWriter;
  m_Writer.Queue(std::move(job));
}

// ---- the writer's messages ----

void CRecordDataCenter::OnOpened(bool opened, const CString& error)
{
  // On failure this resets less than Stop does: the attends and the hub registration remain until
  // Stop is called.
  if (!m_bRunning) return;
  if (!opened) {
    // The recorder stays idle until the frame goes.
    m_Log.Write(L"数据库初始化失败");
    m_bRunning = false;
    m_Writer.Stop();
    if (m_hMainWnd)
      if (CWnd* main = CWnd::FromHandle(m_hMainWnd)) main->KillTimer(kRequestTimerId);
    // Comes last because the box is modal and messages are handled while it is open; by then the
    // state must be settled.
    ShowWarning(error);
    return;
  }
  m_bOpened = true;
  m_Log.Write(L"开始工作");
  RequestNext();
}

void CRecordDataCenter::OnKLinesWritten(long serial, bool loading, bool incomplete)
{
  // Reports on live or timed bars are left out here, as they neither count as answers nor move the
  // request chain.
  if (!m_bRunning || !loading) return;
  if (m_iAnswersInWriter > 0) --m_iAnswersInWriter;
  if (incomplete) ++m_iIncompleteAnswers;
  if (!m_bSent && serial == m_lOutstanding && !m_bLoadingEnded) {
    m_lOutstanding = -100;
    m_bReady = true;
    // This call may itself find the queues empty and end the loading; the check below then repeats
    // SetInitialLoaded without effect.
    RequestNext();
  }
  if (m_bLoadingEnded && m_iAnswersInWriter == 0) SetInitialLoaded();
}

const wchar_t* const CRecordDataCenter::kPausedText = L"数据记录暂停: 数据库连接断开, 正在重新连接, 其间的数据恢复后补记";
const wchar_t* const CRecordDataCenter::kResumedText = L"数据记录恢复: 数据库已重新连接, 暂停期间的数据已补记";

void CRecordDataCenter::OnConnectionChanged(bool resumed, const CString& error)
{
  if (!m_bRunning) return;
  const CString text = resumed ? CString(kResumedText) : CString(kPausedText);
  // The error text goes to the log alone; the notice handler gets the plain text.
  m_Log.Write(resumed ? text : text + L" (" + error + L")");
  if (m_NoticeHandler) m_NoticeHandler(text, resumed);
}

// The writer's warnings come here on the UI thread: a box made on the writer's thread would crash the program,
// and one box per failed chunk would stack hundreds of boxes over a table rewrite.
void CRecordDataCenter::ShowWarning(const CString& text)
{
  // The open box runs its own message loop, so a further warning can enter this method before the
  // first call has returned; the flag catches that.
  if (m_bBoxOpen) {
    // One box at a time: what comes while it is open goes to the log only.
    ++m_iWarningsNotShown;
    CString line;
    line.Format(L"提示框未关闭, 未显示的提示 %d: %s", m_iWarningsNotShown, text.GetString());
    m_Log.Write(line);
    return;
  }
  m_bBoxOpen = true;
  ::MessageBox(m_hMainWnd, text, m_StrAppName, MB_OK | MB_ICONWARNING);
  m_bBoxOpen = false;
}

// ---- quotes, ticks and bars ----

bool CRecordDataCenter::IsRecorded(const CMerch* merch) const
{
  return merch && std::find(m_aMerchs.begin(), m_aMerchs.end(), merch) != m_aMerchs.end();
}

// The hub resolves the code and market first and the result is then looked up in m_aMerchs, so an
// instrument that the hub knows but the configuration does not list gives null.
CMerch* CRecordDataCenter::FindRecorded(int marketId, const CString& code) const
{
  if (!m_pHub) return nullptr;
  CMerch* merch = nullptr;
  m_pHub->m_MerchManager.FindMerch(code, marketId, merch);
  return IsRecorded(merch) ? merch : nullptr;
}

void CRecordDataCenter::OnRealtimePriceUpdate(const CRealtimePrice* price, int, int)
{
  if (!m_bRunning || !price) return;
  CMerch* merch = FindRecorded(price->m_iMarketId, price->m_StrCode);
  // The update serves to identify the instrument; the values written are those the hub holds for
  // it. An update without such a quote does not end the price wait either.
  if (!merch || !merch->m_pRealtimePrice) return;
  EndPriceWait();
  m_Writer.Queue(MakeQuoteJob(T_RecordMerch::Of(*merch), *merch->m_pRealtimePrice));
}

// Ticks are queued from the start, without waiting for the initial load; just the minute bars
// handed over at the end depend on it.
void CRecordDataCenter::OnRealtimeTickPush(const CMmiPushTick* answer, int)
{
  if (!m_bRunning || !answer) return;
  CMerch* merch = FindRecorded(answer->m_iMarketId, answer->m_StrCode);
  if (!merch || !merch->m_pTimeSales) return;
  const CTickArray& list = merch->m_pTimeSales->m_aTicks;
  const CRealtimePrice* price = merch->m_pRealtimePrice.get();
  std::vector<T_TimeSaleTick> rows;
  // A server the link turns to (or that links again) sends the day's ticks from the open: those of this run
  // are queued already. The table's own rows of an earlier run are the writer's to leave out.
  auto newest = m_mapNewestTick.find(merch);
  for (INT_PTR p = 0; p < answer->m_aTicks.GetSize(); ++p) {
    const CTick& pushed = answer->m_aTicks[p];
    // The stamp compared is the one from before this batch, since the map is updated after the
    // loop. Ticks of one batch that share a stamp therefore all pass, while one with an equal
    // stamp in a later batch counts as a repeat.
    if (newest != m_mapNewestTick.end() && pushed.m_TimeCurrent <= newest->second) continue;
    // The list holds the tick as the hub keeps it (its volume in the market's unit); found by its stamp and
    // price, from the newest.
    INT_PTR index = -1;
    for (INT_PTR i = list.GetSize() - 1; i >= 0; --i)
      if (list[i].m_TimeCurrent == pushed.m_TimeCurrent && list[i].m_fPrice == pushed.m_fPrice) {
        index = i;
        break;
      }
    // A tick that the hub's list does not hold is left out and does not advance the newest stamp.
    if (index < 0) continue;
    T_TimeSaleTick row;
    row.SetTick(list[index]);
    // The row needs the holding before it: that of the preceding tick or, for the first in the
    // list, the quote's previous holding. Without a quote the tick's own holding is used, which
    // gives a change of zero.
    if (index > 0) {
      row.m_TimePrev = list[index - 1].m_TimeCurrent;
      row.m_fHoldPrev = list[index - 1].m_fHold;
    } else
      row.m_fHoldPrev = price ? price->m_fHoldPrev : list[index].m_fHold;
    row.CalcNature();
    rows.push_back(row);
  }
  for (const T_TimeSaleTick& row : rows) {
    CMsTime& last = m_mapNewestTick[merch];
    // The maximum is kept, so ticks that arrive out of order cannot move the stamp back.
    if (row.m_Tick.m_TimeCurrent > last) last = row.m_Tick.m_TimeCurrent;
  }
  if (!rows.empty()) m_Writer.Queue(MakeTickJob(T_RecordMerch::Of(*merch), rows, price));
  HandOverMinuteBars(merch);
}

// Sends as many bars as the longest average needs for the newest bar: averages of 5, 10 and 20
// give 20 bars, no averages give one. The bars are copied, so the writer's thread does not read
// the hub's cache.
void CRecordDataCenter::HandOverMinuteBars(CMerch* merch)
{
  if (!m_bInitialLoaded || !m_Config.m_bMinutePeriod) return;
  int index = -1;
  CMerchKLineNode* node = nullptr;
  if (!merch->FindMerchKLineNode(EKTBMinute, index, node) || !node || node->m_aKLines.GetSize() == 0) return;
  auto job = std::make_unique<T_RecordJob>();
  job->m_eKind = T_RecordJob::EKKLines;
  job->m_Merch = T_RecordMerch::Of(*merch);
  job->m_eBase = EKTBMinute;
  RecordCopyLastBars(node->m_aKLines, std::max(RecordMaxMa(m_Config.m_aiMaParams), 1), job->m_aBars);
  job->m_bRealTime = true;
  job->m_bInitialLoaded = true;
  m_Writer.Queue(std::move(job));
}

void CRecordDataCenter::RecordLatestBars()
{
  if (!m_bRunning || !m_bInitialLoaded) return;
  auto job = std::make_unique<T_RecordJob>();
  job->m_eKind = T_RecordJob::EKTimedRecord;
  for (CMerch* merch : m_aMerchs)
    for (const auto& [base, needed] : m_Requests.m_mapNeeded) {
      int index = -1;
      CMerchKLineNode* node = nullptr;
      // An instrument whose bars of this base type are not cached is skipped for this round and
      // tried again at the next timer.
      if (!merch->FindMerchKLineNode((E_KLineTypeBase)base, index, node) || !node ||
          node->m_aKLines.GetSize() == 0 || needed <= 0)
        continue;
      T_RecordJob::T_Cached cached;
      cached.m_Merch = T_RecordMerch::Of(*merch);
      cached.m_eBase = (E_KLineTypeBase)base;
      RecordCopyLastBars(node->m_aKLines, needed, cached.m_aBars);
      job->m_aCached.push_back(std::move(cached));
    }
  // If no bars were found at all, no empty job is queued.
  if (!job->m_aCached.empty()) m_Writer.Queue(std::move(job));
}

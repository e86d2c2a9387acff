/*
 * Measures how quickly the login's servers answer, turns the figures into scores and hands the
 * ranked list to listeners. A round runs from Start through SendPing, which makes the ping
 * records, then waits for answers, link events or the owner window's timer until FinishRound
 * scores, sorts, saves and notifies. When the server list equals the saved one of the current
 * mode, OptimizeServers skips the network and ranks the stored pings instead. m_bFinished guards
 * the round: ping and link events that arrive while it is set change no record, so it is cleared
 * before requests go out. The lists share raw pointers, so an entry may be deleted only once the
 * result and the ping records have let go of it.
 */
#include "ui/OptimizeServer.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>

#include <tinyxml.h>

#include "common/DebugLog.h"
#include "common/Language.h"
#include "common/PathTable.h"
#include "common/XmlEnvelope.h"
#include "libs/linkhub/CommManager.h"
#include "libs/linkhub/CommManagerNotify.h"
#include "libs/linkhub/Communication.h"
#include "libs/quotehub/AbsDataManager.h"
#include "model/MmiCommSession.h"
#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/Wnd.h"
#include "ui/DlgManual.h"
#include "ui/LoginFiles.h"

namespace {

COptimizeServer* g_instance = nullptr;

// Settings that outlive the object.
CCommManager* g_commManager = nullptr;
CAbsDataManager* g_dataManager = nullptr;
std::function<DWORD()> g_tick;
std::function<void(HWND, UINT_PTR, UINT)> g_setTimer;
std::function<void(HWND, UINT_PTR)> g_killTimer;
std::function<void(COptimizeServer&, const CommunicationArray&)> g_manualRunner;
std::function<HWND()> g_ownerLookup;
CString g_sortServerPath;

// The server entries are passive records that never connect; without the document's link manager they
// are tied to this quiet one (never started, no services).
class CQuietNotify : public CCommManagerNotify
{
public:
  void OnDataServiceConnected(long) override {}
  void OnDataServiceDisconnected(long) override {}
  void OnServerResponse(long, long, CMmiCommBase*) override {}
  void OnServerConnected(long) override {}
  void OnServerDisconnected(long) override {}
  void OnServerLongTimeNoRecvData(long, E_ReConnectType) override {}
};

CCommManager& RecordManager()
{
  // The manager is picked when an entry is built, so entries loaded before SetLinks stay with the
  // quiet one.
  if (g_commManager)
    return *g_commManager;
  // Made once and kept for the process: entries of every ranking object refer to it.
  static CQuietNotify* notify = new CQuietNotify();
  static CCommManager* manager = new CCommManager(*notify, nullptr);
  return *manager;
}

CServerState StateOf(CCommunication* server)
{
  CServerState state;
  server->GetServerState(state);
  return state;
}

float Clamp100(float value)
{
  // NaN fails both range comparisons, so it is tested by name and becomes 0.
  if (std::isnan(value) || value < 0.0f)
    return 0.0f;
  return value > 100.0f ? 100.0f : value;
}

// capacity counts the terminator and must be at least 1, since capacity - 1 is unsigned. Clearing
// the whole target first is what terminates the copied text: with capacity 32, at most 31
// characters are copied and the last stays zero.
void CopyText(wchar_t* target, size_t capacity, const CString& text)
{
  std::wmemset(target, 0, capacity);
  const size_t length = std::min((size_t)text.GetLength(), capacity - 1);
  std::wmemcpy(target, text.GetString(), length);
}

// The 20-byte body of a network test: the 32-bit integers 1 to 5, little-endian.
void FillNetTestBody(CMmiReqNetTest& request)
{
  BYTE* body = request.m_pData.Allocate(20);
  for (int i = 0; i < 5; ++i)
    body[i * 4] = (BYTE)(i + 1);
  request.m_iDataLen = 20;
}

const char kSectionAuto[] = "ServerInfoAuto";
const char kSectionManual[] = "ServerInfoManual";

}  // namespace

// ---- singleton and environment ----

COptimizeServer* COptimizeServer::GetInstance()
{
  if (!g_instance) {
    // The pointer is stored before Initialize runs, so an owner lookup that calls GetInstance gets
    // this object instead of creating another.
    g_instance = new COptimizeServer();
    g_instance->Initialize();
  }
  return g_instance;
}

COptimizeServer* COptimizeServer::GetExistingInstance()
{
  return g_instance;
}

void COptimizeServer::DestroyInstance()
{
  COptimizeServer* instance = g_instance;
  // Cleared before the delete, so a timer hook called from the destructor finds no instance
  // through GetExistingInstance.
  g_instance = nullptr;
  delete instance;
}

void COptimizeServer::SetLinks(CCommManager* commManager, CAbsDataManager* dataManager)
{
  g_commManager = commManager;
  g_dataManager = dataManager;
}

// The ping is the answer's receive tick minus a tick from this source, so a replacement must count
// on the same clock as the receive times passed to OnPingAnswer.
void COptimizeServer::SetTickSource(std::function<DWORD()> tick)
{
  g_tick = std::move(tick);
}

void COptimizeServer::SetTimerHooks(std::function<void(HWND, UINT_PTR, UINT)> setTimer,
                                    std::function<void(HWND, UINT_PTR)> killTimer)
{
  g_setTimer = std::move(setTimer);
  g_killTimer = std::move(killTimer);
}

void COptimizeServer::SetManualDialogRunner(std::function<void(COptimizeServer&, const CommunicationArray&)> runner)
{
  g_manualRunner = std::move(runner);
}

void COptimizeServer::SetOwnerLookup(std::function<HWND()> lookup)
{
  g_ownerLookup = std::move(lookup);
}

void COptimizeServer::SetSortServerPath(const CString& path)
{
  g_sortServerPath = path;
}

CString COptimizeServer::GetSortServerPath()
{
  // Setting an empty path brings back the default one.
  if (!g_sortServerPath.IsEmpty())
    return g_sortServerPath;
  return CString(platform::Utf8ToWide(GetSortServerXmlPath()));
}

// ---- life cycle ----

COptimizeServer::COptimizeServer() = default;

COptimizeServer::~COptimizeServer()
{
  // Must come before m_hOwner is cleared, because StopPingTimer does nothing without an owner. The
  // result and the ping records are emptied before the lists that own their entries are freed.
  StopPingTimer();
  m_pDocument.reset();
  m_aNotifies.RemoveAll();
  m_hOwner = nullptr;
  m_aResult.RemoveAll();
  m_aPings.RemoveAll();
  FreeList(m_aCurrent);
  FreeList(m_aManual);
  FreeList(m_aAuto);
  FreeList(m_aRetired);
}

// Returns to the idle state and reloads the saved rankings. Listeners, the mode, the user's
// network type and the retired entries are kept. A timer still running is stopped by its next
// tick, which OnPingTimeout sees with m_bFinished set.
void COptimizeServer::Initialize()
{
  m_pDocument.reset();
  m_bListUnchanged = 0;
  m_bResultReady = 0;
  m_bRetesting = 0;
  m_bFinished = 1;
  m_aResult.RemoveAll();
  m_aPings.RemoveAll();
  FreeList(m_aCurrent);
  FreeList(m_aManual);
  FreeList(m_aAuto);
  LoadSortServer();
  if (g_ownerLookup)
    SetOwnerWnd(g_ownerLookup());
}

void COptimizeServer::SetOwnerWnd(HWND owner)
{
  // A null owner is ignored and the earlier window stays, so a lookup that finds nothing does no
  // harm to a window already set.
  if (owner)
    m_hOwner = owner;
}

void COptimizeServer::AddNotify(COptimizeServerNotify* notify)
{
  if (!notify)
    return;
  for (COptimizeServerNotify* known : m_aNotifies)
    if (known == notify)
      return;
  m_aNotifies.Add(notify);
}

void COptimizeServer::RemoveNotify(COptimizeServerNotify* notify)
{
  for (INT_PTR i = 0; i < m_aNotifies.GetSize(); ++i) {
    if (m_aNotifies[i] == notify) {
      m_aNotifies.RemoveAt(i);
      return;
    }
  }
}

DWORD COptimizeServer::Tick() const
{
  return g_tick ? g_tick() : GetTickCount();
}

CCommunication* COptimizeServer::NewServerEntry(const auth::_ServerInfo& info)
{
  return new CCommunication(-1, info, RecordManager());
}

void COptimizeServer::FreeList(CommunicationArray& list)
{
  for (CCommunication* entry : list)
    delete entry;
  list.RemoveAll();
}

// Entries dropped from the current list may still be referred to by the result handed to the listeners or
// by the ping records; they are kept until the object goes.
void COptimizeServer::Retire(CCommunication* entry)
{
  m_aRetired.Add(entry);
}

// ---- server lists ----

void COptimizeServer::SetServers(const auth::_ServerInfo* servers, int count)
{
  if (!servers || count <= 0)
    return;
  // Old entries are retired rather than deleted, because m_aResult and m_aPings may still point at
  // them.
  for (CCommunication* entry : m_aCurrent)
    Retire(entry);
  m_aCurrent.RemoveAll();
  for (int i = 0; i < count; ++i)
    m_aCurrent.Add(NewServerEntry(servers[i]));
  // Compared with the list of the mode in force now. SetAutoMode does not recompute the flag, so
  // the mode has to be set before the servers.
  m_bListUnchanged = CompareWithSaved();
}

void COptimizeServer::RemoveServers(const auth::_ServerInfo* servers, int count)
{
  if (!servers)
    return;
  for (int k = 0; k < count; ++k) {
    const CString address(servers[k].IP);
    // Runs backwards so that RemoveAt does not shift entries still to be visited. Address and port
    // must both match, and duplicates of a server all go.
    for (INT_PTR i = m_aCurrent.GetSize() - 1; i >= 0; --i) {
      CCommunication* entry = m_aCurrent[i];
      if (entry->GetAddress() == address && entry->GetPort() == servers[k].Port) {
        m_aCurrent.RemoveAt(i);
        Retire(entry);
      }
    }
  }
}

// Order does not matter: saved A, B against current B, A gives 1. The size check comes first
// because the loop looks only for saved servers in the current list and would not notice an
// additional current one.
int COptimizeServer::CompareWithSaved()
{
  const CommunicationArray& saved = m_bAutoMode ? m_aAuto : m_aManual;
  if (saved.GetSize() != m_aCurrent.GetSize())
    return 0;
  for (CCommunication* entry : saved) {
    bool found = false;
    for (CCommunication* current : m_aCurrent) {
      if (IsSameServer(entry, current)) {
        found = true;
        break;
      }
    }
    if (!found)
      return 0;
  }
  return 1;
}

// Compares the fields that are written to sort_server.xml. The online count is left out because
// the file does not hold it, and the ping because it is a measured value. A changed name or
// capacity is enough to make a server different and so cause a new measurement.
int COptimizeServer::IsSameServer(CCommunication* a, CCommunication* b)
{
  if (!a || !b)
    return 0;
  const CServerState x = StateOf(a);
  const CServerState y = StateOf(b);
  return x.m_StrName == y.m_StrName && x.m_StrAddress == y.m_StrAddress && x.m_iPort == y.m_iPort &&
                 x.m_iMax == y.m_iMax && x.m_iGP == y.m_iGP && x.m_iNT == y.m_iNT
             ? 1
             : 0;
}

CString COptimizeServer::GetNetTypeName(int type, BOOL detail)
{
  CLanguage* language = CLanguage::Instance();
  auto text = [language](const wchar_t* key, const wchar_t* chinese) {
    return language ? language->GetText(key, chinese) : CString(chinese);
  };
  CString name;
  switch (type) {
    case 1: name = text(L"OptimizeServer_1_0", L"电信"); break;
    case 2: name = text(L"OptimizeServer_2_0", L"网通"); break;
    case 3: name = text(L"OptimizeServer_3_0", L"其他"); break;
    // An unknown type gives an empty name even when detail is asked for.
    default: return CString();
  }
  if (detail) {
    if (type == 3)
      name += text(L"OptimizeServer_4_0", L"(有线通, 铁通, 联通等)");
    else
      name += text(L"OptimizeServer_5_0", L"(宽带, ADSL及拨号)");
  }
  return name;
}

// ---- scores and order ----

int COptimizeServer::ScoreServer(CCommunication* server) const
{
  if (!server)
    return -1;
  const CServerState state = StateOf(server);
  const float ping = Clamp100(100.0f - ((float)state.m_uiPingTime / 1000.0f * 100.0f));
  const float type = state.m_iNT == m_iUserNetType ? 100.0f : 0.0f;
  const float group = Clamp100((float)state.m_iGP / 3.0f * 100.0f);
  float online = 100.0f - Clamp100((float)state.m_iOL / 1000.0f * 100.0f);
  float capacity = Clamp100((float)state.m_iMax / 5000.0f * 100.0f);
  // The load compares in double precision with the single-precision tenth, so a load of exactly one tenth
  // (and no figures at all, 0 / 0) counts as light.
  double load;
  if (state.m_iMax != 0)
    load = (double)state.m_iOL / (double)state.m_iMax;
  else
    load = state.m_iOL > 0 ? HUGE_VAL : (state.m_iOL < 0 ? -HUGE_VAL : NAN);
  // Written as a negated comparison so that NaN also takes this branch; load < 0.1 would be false
  // for it. A lightly loaded server gets full marks for both figures, so a small server is not
  // marked down for its size.
  if (!(load >= (double)0.1f)) {
    online = 100.0f;
    capacity = 100.0f;
  }
  const float sum = 0.3f * ping + 0.5f * type + 0.1f * group + 0.05f * online + 0.05f * capacity;
  return (int)sum;
}

// Insertion sort, highest score first. Scores 90, 70, 80 build up as 90, then 90 70, then 90 80
// 70. source and result must be different arrays, since result is emptied before source is read.
// An empty source returns 0 and leaves result as it was.
int COptimizeServer::SortServers(const CommunicationArray& source, CommunicationArray& result) const
{
  if (source.IsEmpty())
    return 0;
  result.RemoveAll();
  for (CCommunication* server : source)
    server->m_iScore = ScoreServer(server);
  for (CCommunication* candidate : source) {
    const long score = candidate->m_iScore;
    INT_PTR at = result.GetSize();
    for (INT_PTR i = 0; i < result.GetSize(); ++i) {
      const long placed = result[i]->m_iScore;
      if (placed < score) {
        at = i;
        break;
      }
      if (placed == score) {
        // On a tie, a server of the user's network type goes before the first equal one, another
        // goes directly behind it. Three tied servers A, B, C of another type therefore end as A,
        // C, B.
        at = StateOf(candidate).m_iNT == m_iUserNetType ? i : i + 1;
        break;
      }
    }
    result.InsertAt(at, candidate);
  }
  // Ranks count from 0, the best server first. Score and rank are written into the shared entries,
  // so sorting the same entries again overwrites them.
  for (INT_PTR i = 0; i < result.GetSize(); ++i)
    result[i]->m_iRank = (long)i;
  return 1;
}

// ---- ranking ----

int COptimizeServer::OptimizeServers()
{
  m_bResultReady = 0;
  m_aResult.RemoveAll();
  // The saved entries carry the pings of an earlier round, so they can be ranked at once. In
  // manual mode the listeners hear nothing from here; they are told when the dialog's choice comes
  // in through SetSortedServers.
  if (m_bListUnchanged && !m_bRetesting) {
    if (m_bAutoMode) {
      SortServers(m_aAuto, m_aResult);
      NotifyDone();
    } else {
      SortServers(m_aManual, m_aResult);
      RunManualDialog();
    }
    return 1;
  }
  Start();
  return 1;
}

int COptimizeServer::Start()
{
  // Cleared before any request leaves, because OnPingAnswer drops answers while it is set. The
  // timer is started before SendPing, so the wait is bounded even when there is nothing to send.
  m_bFinished = 0;
  StartPingTimer();
  SendPing();
  return 1;
}

// Does nothing in automatic mode. It does not set m_bRetesting itself; FinishRound reads that flag
// to skip the manual dialog and to call NotifyDone after NotifyStop, so the caller sets it first.
void COptimizeServer::Retest()
{
  if (m_bAutoMode)
    return;
  m_aResult.RemoveAll();
  Start();
}

void COptimizeServer::GetSortedServers(CommunicationArray& out) const
{
  // Copies pointers, not servers; the entries stay owned by this object.
  out.Copy(m_aResult);
}

void COptimizeServer::GetSortedManualServers(CommunicationArray& out)
{
  // Also replaces the current result, which a later save may write as its second section.
  m_aResult.RemoveAll();
  SortServers(m_aManual, m_aResult);
  out.Copy(m_aResult);
}

int COptimizeServer::SetSortedServers(const CommunicationArray& servers)
{
  m_aResult.Copy(servers);
  NotifyDone();
  NotifyStop();
  // Counted after the notifications, so listeners that removed themselves meanwhile are not
  // included.
  return (int)m_aNotifies.GetSize();
}

void COptimizeServer::RunManualDialog()
{
  // A copy, because SetSortedServers or Retest called from inside the dialog rewrites m_aResult
  // while the dialog still uses its list.
  const CommunicationArray servers = m_aResult;
  if (g_manualRunner)
    g_manualRunner(*this, servers);
  else
    RunDefaultManualDialog(*this, servers);
}

void COptimizeServer::RunDefaultManualDialog(COptimizeServer& ranking, const CommunicationArray& servers)
{
  CDlgManual dialog(CWnd::FromHandle(ranking.m_hOwner));
  dialog.SetServerList(servers);
  dialog.DoModal();
}

// ---- measurement ----

void COptimizeServer::SendPing()
{
  if (m_aCurrent.IsEmpty() || !g_commManager)
    return;
  m_bFinished = 0;
  m_aPings.RemoveAll();
  for (CCommunication* entry : m_aCurrent) {
    T_ServerSortPing record;
    record.pServer = entry;
    const CString address = entry->GetAddress();
    const long port = entry->GetPort();
    const unsigned long connected = g_commManager->IsServerConneted(address, port);
    const long commId = g_commManager->GetCommunicationID(address, (unsigned long)port);
    if (!connected && commId != -1 && IsLinkConnecting(commId)) {
      // Pinged when it connects (OnServerConnected); the round's timer still bounds the wait. Counted as timed
      // out at once, a server a millisecond away would be ranked as 超时 (a plainly wrong figure).
      record.lCommId = commId;
      record.dwSendTick = Tick();
      m_aPings.Add(record);
      continue;
    }
    if (!connected || commId == -1) {
      // bAnswered stays 0, so this record keeps the round open until the timer fires, and
      // OnPingTimeout then gives the server its ping of 1000.
      record.dwSendTick = Tick();
      record.bTimedOut = 1;
      m_aPings.Add(record);
      continue;
    }
    // A server whose request could not be sent gets no record and so takes no part in this round's
    // ranking.
    if (!PingRecord(record, commId))
      continue;
    m_aPings.Add(record);
  }
}

// Reads g_commManager unchecked; SendPing has already tested it. The manager lists links by their
// base type, hence the cast before the id and socket state can be read. A link that is not found
// counts as not connecting.
bool COptimizeServer::IsLinkConnecting(long commId)
{
  CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> links;
  g_commManager->GetCommnunicaionList(links);
  for (CAbsCommunicationShow* show : links) {
    auto* link = dynamic_cast<CCommunication*>(show);
    if (link && link->GetCommunicationId() == commId) return link->GetSocketState() != 0;
  }
  return false;
}

bool COptimizeServer::PingRecord(T_ServerSortPing& record, long commId)
{
  CMmiReqNetTest request;
  FillNetTestBody(request);
  int requestId = -1;
  // Stamped before the request leaves: a quick answer may be stamped on the link's thread before the
  // send returns, and a later stamp would make its ping wrap round to the largest value.
  const DWORD sendTick = Tick();
  // On failure the record is left untouched. One waiting in m_aPings thus stays unanswered and
  // gets the time-out ping when the timer fires.
  if (!SendNetTest(&request, commId, requestId))
    return false;
  record.iRequestId = requestId;
  record.lCommId = commId;
  record.dwSendTick = sendTick;
  return true;
}

void COptimizeServer::OnServerConnected(long commId)
{
  if (m_bFinished || commId < 0)
    return;
  for (INT_PTR i = 0; i < m_aPings.GetSize(); ++i) {
    T_ServerSortPing& record = m_aPings[i];
    // A negative request id marks a record still waiting for its link, so a repeated connect
    // notice sends no second request. PingRecord stamps the send tick anew, which keeps connecting
    // time out of the ping: record made at 1000, connected at 1300, answered at 1340 gives 40 ms,
    // not 340.
    if (record.lCommId == commId && record.iRequestId < 0 && !record.bAnswered && !record.bTimedOut)
      PingRecord(record, commId);
  }
}

bool COptimizeServer::SendNetTest(CMmiReqNetTest* request, long commId, int& requestId)
{
  if (!request || commId <= 0 || !g_dataManager)
    return false;
  CArray<CMmiReqNode*> nodes;
  const int result = g_dataManager->RequestData(request, nodes, CAbsDataManager::ERMDirect, commId);
  // Exactly one request node is expected, since its serial becomes the id by which OnPingAnswer
  // finds the record.
  const bool ok = result >= 0 && nodes.GetSize() == 1;
  if (ok)
    requestId = (int)nodes[0]->m_lSerial;
  nodes.RemoveAll();  // the nodes stay the manager's
  return ok;
}

void COptimizeServer::StartPingTimer()
{
  // A restart gets the full 1500 ms, not the rest of the previous wait.
  StopPingTimer();
  if (!m_hOwner)
    return;
  if (g_setTimer) {
    g_setTimer(m_hOwner, kPingTimerId, kPingTimerMs);
  } else if (CWnd* owner = CWnd::FromHandle(m_hOwner)) {
    owner->SetTimer(kPingTimerId, kPingTimerMs);
  }
  m_bTimerRunning = true;
}

void COptimizeServer::StopPingTimer()
{
  if (!m_bTimerRunning || !m_hOwner)
    return;
  m_bTimerRunning = false;
  if (g_killTimer) {
    g_killTimer(m_hOwner, kPingTimerId);
  } else if (CWnd* owner = CWnd::FromHandle(m_hOwner)) {
    owner->KillTimer(kPingTimerId);
  }
}

// True for an empty list. A record with bTimedOut set but bAnswered 0 still counts as open.
bool COptimizeServer::AllAnswered() const
{
  for (const T_ServerSortPing& record : m_aPings)
    if (!record.bAnswered)
      return false;
  return true;
}

void COptimizeServer::OnPingAnswer(int requestId, const CMmiRespNetTest& answer)
{
  OnPingAnswer(requestId, (DWORD)answer.m_uiRecvTime);
}

void COptimizeServer::OnPingAnswer(int requestId, DWORD receiveTick)
{
  // Records without a request carry id -1; no answer belongs to them.
  if (m_bFinished || requestId < 0)
    return;
  for (INT_PTR i = 0; i < m_aPings.GetSize(); ++i) {
    T_ServerSortPing& record = m_aPings[i];
    if (record.iRequestId != requestId)
      continue;
    record.bAnswered = 1;
    record.bTimedOut = 0;
    record.dwAnswerTick = receiveTick;
    // Unsigned subtraction stays right when the tick counter wraps: sent at 0xFFFFFFF0 and
    // received at 0x10 gives 32 ms.
    DWORD ping = record.dwAnswerTick - record.dwSendTick;
    // A ping of 0 must not reach the file, because ParseServerList reads values below 1 as a
    // time-out. An answer within the same tick therefore counts as 50 ms.
    if (ping == 0)
      ping = 50;
    record.pServer->m_uiPingTime = ping;
    NotifyPing(record.pServer);
    if (m_bFinished)
      return;  // a listener's nested measurement ended this one
  }
  if (AllAnswered() && !m_bFinished)
    FinishRound();
}

// Maps the connection to the first unanswered record on it and passes on that record's request id.
// If the record is still waiting to be sent, its id is -1 and OnPingAnswer ignores the answer.
void COptimizeServer::OnPingAnswerFromConnection(long commId, const CMmiRespNetTest& answer)
{
  if (m_bFinished || commId < 0)
    return;
  for (const T_ServerSortPing& record : m_aPings) {
    if (record.lCommId == commId && !record.bAnswered) {
      OnPingAnswer(record.iRequestId, answer);
      // The loop must not go on: OnPingAnswer may have finished the round and emptied m_aPings.
      return;
    }
  }
}

void COptimizeServer::OnPingTimeout(UINT_PTR timerId)
{
  // The owner window may run other timers; their ids are passed over.
  if (timerId != kPingTimerId)
    return;
  if (m_bFinished) {
    StopPingTimer();  // a late tick of a measurement that has ended
    return;
  }
  // Servers without an answer get a ping of 1000, which scores 0 for speed but keeps them in the
  // ranking. The round then ends whatever is still open.
  for (INT_PTR i = 0; i < m_aPings.GetSize(); ++i) {
    T_ServerSortPing& record = m_aPings[i];
    if (record.bAnswered)
      continue;
    record.bTimedOut = 1;
    record.dwAnswerTick = record.dwSendTick + 1000;
    record.pServer->m_uiPingTime = (unsigned long)GetTimeoutPing();
    NotifyPing(record.pServer);
  }
  FinishRound();
}

// Finds the records of the dropped link by asking the manager for the id belonging to their
// address and port. A server that had already answered is set to 1000 as well if its link drops
// before the round ends.
void COptimizeServer::OnServerDisconnected(long commId)
{
  if (m_bFinished || !g_commManager)
    return;
  for (INT_PTR i = m_aPings.GetSize() - 1; i >= 0; --i) {
    T_ServerSortPing& record = m_aPings[i];
    if (g_commManager->GetCommunicationID(record.pServer->GetAddress(), (unsigned long)record.pServer->GetPort()) !=
        commId)
      continue;
    if (CDebugLog* log = CDebugLog::Instance())
      log->Write(L"Ping选服务器过程中, 服务器%d断线了, 做ping值超时处理", (int)commId);
    // Marked answered as well as timed out, so AllAnswered can end the round without waiting for
    // the timer.
    record.bAnswered = 1;
    record.bTimedOut = 1;
    record.dwAnswerTick = record.dwSendTick + 1000;
    record.pServer->m_uiPingTime = (unsigned long)GetTimeoutPing();
  }
  if (AllAnswered() && !m_bFinished)
    FinishRound();
}

void COptimizeServer::FinishRound()
{
  // Set, and the timer stopped, before the manual dialog opens: its modal loop still delivers
  // messages, and late answers or ticks must not finish the same round twice.
  m_bFinished = 1;
  StopPingTimer();
  for (const T_ServerSortPing& record : m_aPings)
    record.pServer->m_iScore = ScoreServer(record.pServer);
  // With an unchanged list and no retest, the round refreshes pings and scores but neither
  // rebuilds the result nor calls NotifyDone.
  if (!m_bListUnchanged || m_bRetesting) {
    CommunicationArray measured;
    for (const T_ServerSortPing& record : m_aPings)
      measured.Add(record.pServer);
    m_aResult.RemoveAll();
    SortServers(measured, m_aResult);
    if (!m_bAutoMode && !m_bRetesting)
      RunManualDialog();
    if (!m_bRetesting)
      NotifyDone();
  }
  // Saved before the records are emptied, because FormatSortServer prefers m_aPings to m_aResult
  // for the second section.
  SaveSortServer();
  m_aPings.RemoveAll();
  // A normal round reports done and then stop; a retest reports stop first and done afterwards.
  NotifyStop();
  if (m_bRetesting)
    NotifyDone();
}

// ---- listeners (over a copy: a listener may remove itself) ----

void COptimizeServer::NotifyDone()
{
  m_bResultReady = 1;
  // Manual mode saves here because a choice made in the dialog arrives through SetSortedServers,
  // outside the save in FinishRound.
  if (!m_bAutoMode)
    SaveSortServer();
  const CArray<COptimizeServerNotify*, COptimizeServerNotify*> listeners = m_aNotifies;
  for (COptimizeServerNotify* listener : listeners)
    listener->OnOptimizeServerDone();
}

void COptimizeServer::NotifyStop()
{
  const CArray<COptimizeServerNotify*, COptimizeServerNotify*> listeners = m_aNotifies;
  for (COptimizeServerNotify* listener : listeners)
    listener->OnOptimizeServerStop();
}

void COptimizeServer::NotifyPing(CCommunication* server)
{
  const CArray<COptimizeServerNotify*, COptimizeServerNotify*> listeners = m_aNotifies;
  for (COptimizeServerNotify* listener : listeners)
    listener->OnOptimizeServerPing(server);
}

// ---- sort_server.xml ----
//
//   <?xml version ="1.0" encoding="utf-8" standalone="yes"?> \n
//   <XMLDATA version="1.0" app = "tavrin" data = "SortServer">\n
//   <first section>\n  one Server line per server  </first section>\n
//   <second section>\n ...                         </second section>\n
//   </XMLDATA>
// Server: Name, Ip (escaped texts), Port, MaxOline, Group, Type, Ping (ms, 1000 = time-out). The online count
// is not stored. Automatic mode writes ServerInfoManual then ServerInfoAuto; manual mode the reverse. The
// second section holds the measured servers (ping records) when there are any, else the result.

CString COptimizeServer::FormatServerLine(CCommunication* server)
{
  const CServerState state = StateOf(server);
  CString line;
  // The attribute names, MaxOline included, must match those ParseServerList reads; a number under
  // another name would load as 0.
  line.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\" />\n", L"Server", L"Name",
              CLoginFiles::EscapeXmlAttribute(state.m_StrName), L"Ip",
              CLoginFiles::EscapeXmlAttribute(state.m_StrAddress), L"Port", (int)state.m_iPort, L"MaxOline",
              (int)state.m_iMax, L"Group", (int)state.m_iGP, L"Type", (int)state.m_iNT, L"Ping",
              (int)state.m_uiPingTime);
  return line;
}

// The other mode's saved list is written back as loaded, so saving one mode does not lose the
// other. m_aAuto and m_aManual are not updated by a save; they change when the file is loaded
// again.
CString COptimizeServer::FormatSortServer() const
{
  auto section = [](const char* name, const CommunicationArray& servers) {
    const CString tag(platform::Utf8ToWide(name));
    CString text = L"<" + tag + L">\n";
    for (CCommunication* server : servers)
      text += FormatServerLine(server);
    text += L"</" + tag + L">\n";
    return text;
  };
  CommunicationArray second;
  if (!m_aPings.IsEmpty()) {
    for (const T_ServerSortPing& record : m_aPings)
      second.Add(record.pServer);
  } else {
    second.Copy(m_aResult);
  }
  CString text = L"<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n"
                 L"<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"SortServer\">\n";
  if (m_bAutoMode)
    text += section(kSectionManual, m_aManual) + section(kSectionAuto, second);
  else
    text += section(kSectionAuto, m_aAuto) + section(kSectionManual, second);
  text += L"</XMLDATA>";
  return text;
}

void COptimizeServer::SaveSortServer()
{
  const CString path = GetSortServerPath();
  if (path.IsEmpty())
    return;
  const std::string bytes = platform::WideToUtf8(FormatSortServer().Str());
  const std::filesystem::path target(platform::NativePath(path.GetString()));
  std::filesystem::path temp = target;
  // The text goes to a neighbouring .tmp file that then replaces the target, so a failed write
  // leaves the previous ranking in place.
  temp += ".tmp";
  std::error_code ec;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out)
      return;
    out.write(bytes.data(), (std::streamsize)bytes.size());
    // Flushed before the check, so that an error in writing buffered data shows up here. The block
    // closes the stream before the rename, as Windows may refuse to rename an open file.
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::filesystem::rename(temp, target, ec);
  if (ec)
    std::filesystem::remove(temp, ec);
}

void COptimizeServer::LoadSortServer()
{
  const CString path = GetSortServerPath();
  if (path.IsEmpty())
    return;
  // Both lists are emptied before reading, so a missing or unreadable file leaves no saved ranking
  // and a non-empty server list gets measured. m_aResult can point into these lists, which is why
  // Initialize empties it before calling here.
  FreeList(m_aManual);
  FreeList(m_aAuto);
  auto doc = std::make_unique<TiXmlDocument>();
  if (!LoadXmlFileW(*doc, path.GetString(), TIXML_ENCODING_UTF8))
    return;
  TiXmlElement* root = doc->RootElement();
  if (!root)
    return;
  for (TiXmlElement* section = root->FirstChildElement(); section; section = section->NextSiblingElement()) {
    if (section->ValueStr() == kSectionAuto) {
      // If a section occurs twice, the last one counts.
      FreeList(m_aAuto);
      ParseServerList(section, m_aAuto);
    } else if (section->ValueStr() == kSectionManual) {
      FreeList(m_aManual);
      ParseServerList(section, m_aManual);
    }
  }
  m_pDocument = std::move(doc);
}

// sectionElement must point to a TiXmlElement; the cast does not check it. The entries are
// appended, so the caller empties the list first.
void COptimizeServer::ParseServerList(const void* sectionElement, CommunicationArray& list)
{
  const TiXmlElement* section = static_cast<const TiXmlElement*>(sectionElement);
  auto number = [](const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    // A missing attribute and text that does not start with a number both give 0.
    return value ? std::atoi(value) : 0;
  };
  auto text = [](const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? CString(platform::Utf8ToWide(value)) : CString();
  };
  for (const TiXmlElement* element = section->FirstChildElement(); element; element = element->NextSiblingElement()) {
    // Zeroed, so fields the file does not hold have a defined value.
    auth::_ServerInfo info{};
    // Names and addresses longer than the record's fields (63 and 31 characters) are cut.
    CopyText(info.Na, 64, text(element, "Name"));
    CopyText(info.IP, 32, text(element, "Ip"));
    info.Port = number(element, "Port");
    info.Max = number(element, "MaxOline");
    info.GP = number(element, "Group");
    info.NT = number(element, "Type");
    int ping = number(element, "Ping");
    // A missing, zero, negative or unreadable ping is taken as a time-out, so such a server does
    // not rank as the fastest.
    if (ping < 1)
      ping = GetTimeoutPing();
    CCommunication* entry = NewServerEntry(info);
    entry->m_uiPingTime = (unsigned long)ping;
    list.Add(entry);
  }
}

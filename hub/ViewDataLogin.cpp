// Login and connection flow of CViewData: the authentication result, connecting the quote and news
// servers, the ranking's result, authentication on the chosen communications, reconnects, losses, time-outs,
// kick-off and the login reset. UI thread unless a function says otherwise.

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/Language.h"
#include "common/TraceText.h"
#include "hub/ViewData.h"
#include "libs/feedhub/NewsManager.h"
#include "libs/linkhub/CommManager.h"
#include "libs/linkhub/Communication.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommSession.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/MessageBox.h"

namespace {

// Frees an array the service directory handed out, whatever happens on the way.
template <class T>
struct DirectoryBuffer
{
  explicit DirectoryBuffer(auth::iServiceDispose* d) : dispose(d) {}
  ~DirectoryBuffer()
  {
    if (data)
      dispose->FreeBuffer(data);
  }
  DirectoryBuffer(const DirectoryBuffer&) = delete;
  DirectoryBuffer& operator=(const DirectoryBuffer&) = delete;
  auth::iServiceDispose* dispose;
  T* data = nullptr;
  int count = 0;
};

}  // namespace

// ---- Authentication notices (worker threads) ----

void CViewData::OnAuthSuccess()
{
  // A silent re-authentication after a kick-off only sets the state; its session replaces the login's.
  if (m_bKickedOff.load())
  {
    auth::iPassgate* again = m_pReauthClient ? m_pReauthClient->GetObject() : nullptr;
    TakeCurrentUser(again ? again->GetParser() : nullptr);
    int kicked = 1;
    if (m_bKickedOff.compare_exchange_strong(kicked, 0))
    {
      m_bReauthRunning.store(0);
      m_eLoginState.store(ELSAuthSuccess);
      PostToOwner(UM_ViewData_Reauthenticated);
      return;
    }
  }
  TakeCurrentUser(m_pServiceDispose);
  int expected = ELSAuthing;
  if (m_eLoginState.compare_exchange_strong(expected, ELSAuthSuccess))
    PostToOwner(UM_ViewData_Authenticated);
}

void CViewData::OnAuthError(int32_t code, const wchar_t* text)
{
  const CString message(text ? text : L"");
  const HWND waiting = m_hPasswordWnd.exchange(nullptr);
  if (waiting)
  {
    // The dialog deletes the text; a window gone before the post leaves it to us.
    auto* result = new CString(message);
    if (!::PostMessage(waiting, UM_ViewData_PasswordResult, (WPARAM)result, 0)) delete result;
    return;
  }
  // A failed re-authentication after a kick-off leaves the links it kept waiting to the user's next login.
  if (m_bKickedOff.load())
    m_bReauthRunning.store(0);
  int expected = ELSAuthing;
  if (m_eLoginState.compare_exchange_strong(expected, ELSLogining))
    PostFailure(message, code);
}

void CViewData::OnPasswordChanged()
{
  const HWND waiting = m_hPasswordWnd.exchange(nullptr);
  if (waiting)
    ::PostMessage(waiting, UM_ViewData_PasswordResult, 0, 1);
}

// ---- Helpers ----

void CViewData::PostFailure(const CString& text, int code)
{
  // The owner deletes the text; a post that fails frees it in PostToOwner.
  PostToOwner(UM_ViewData_LoginFailure, (WPARAM) new CString(text), (LPARAM)code);
}

void CViewData::SetDialogStatus(const CString& text)
{
  if (LoginDialogExists() && m_Hooks.ShowLoginStatus)
    m_Hooks.ShowLoginStatus(text);
}

void CViewData::GetAccount(CString& user, CString& password) const
{
  user.Empty();
  password.Empty();
  if (m_Hooks.GetLoginAccount)
    m_Hooks.GetLoginAccount(user, password);
}

CProxyInfo CViewData::GetProxy() const
{
  CProxyInfo proxy;
  if (m_Hooks.GetLoginProxy)
    m_Hooks.GetLoginProxy(proxy);
  return proxy;
}

std::vector<T_CommSummary> CViewData::GetCommSummaries() const
{
  std::vector<T_CommSummary> out;
  if (!m_pCommManager)
    return out;
  CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> list;
  m_pCommManager->GetCommnunicaionList(list);
  for (int i = 0; i < list.GetSize(); ++i)
  {
    CServerState state;
    list[i]->GetServerState(state);
    T_CommSummary s;
    s.m_lCommId = state.m_iCommunicationId;
    s.m_StrName = state.m_StrName;
    s.m_StrAddress = state.m_StrAddress;
    s.m_ulPort = (unsigned long)state.m_iPort;
    out.push_back(s);
  }
  return out;
}

int CViewData::CountQuoteServers() const
{
  // The quote servers started for the user's group, not every quote server of the directory: counted over
  // other groups' servers too, a connect phase in which nothing connected would end as if one had.
  return m_iQuoteServersStarted;
}

void CViewData::FillAuthRequest(CMmiCommBase& request)
{
  auto& auth = static_cast<CMmiReqAuth&>(request);
  auth::_UserInfo user{};
  GetUserInfo(&user);
  auth.m_uiUserId = (uint32_t)user.ID;
  auth.m_uiSession = (uint32_t)user.Se;
  auth.m_uiAuthSvrId = (uint32_t)user.AuthID;
  auth.m_uiProductId = (uint32_t)user.Pro;
  auth.m_uiSubProductId = (uint32_t)user.SubPro;
  GetAccount(auth.m_StrUserName, auth.m_StrUserPwd);
}

bool CViewData::SendAuthOn(long commId, const CString& traceFormat)
{
  CMmiReqAuth auth;
  FillAuthRequest(auth);
  RequestViewData(&auth, commId);
  // The password stays out of the trace, and so does the session number: the quote servers accept the user
  // by it, so it is shown hidden as in the message summaries.
  PostTraceText(traceFormat.GetString(), (int)commId, (int)auth.m_uiUserId, L"***", auth.m_StrUserName,
                (int)auth.m_uiAuthSvrId, (int)auth.m_uiProductId, (int)auth.m_uiSubProductId);
  return true;
}

// ---- The authentication result (0x52a) ----

void CViewData::ProcessAuthResult()
{
  if (!LoginDialogExists() || !m_pServiceDispose)
    return;
  DirectoryBuffer<auth::_BigMarketInfo> breeds(m_pServiceDispose);
  m_pServiceDispose->GetBigMarketList(&breeds.data, &breeds.count);
  if (!breeds.data || breeds.count <= 0)
  {
    PostFailure(GetLanguageText(L"viewdata_1132_0", L"登录错误: 市场数为 0 !"));
    return;
  }
  DirectoryBuffer<auth::_MarketInfo> markets(m_pServiceDispose);
  m_pServiceDispose->GetMarketList(&markets.data, &markets.count);
  if (!markets.data || markets.count <= 0)
    return;

  int marketCount = 0;
  int initialised = 0;
  for (int b = 0; b < breeds.count; ++b)
  {
    const auth::_BigMarketInfo& bm = breeds.data[b];
    int index = -1;
    CBreed* breed = nullptr;
    if (!m_MerchManager.FindBreed(bm.ID, index, breed))
    {
      auto created = std::make_unique<CBreed>();
      created->m_iBreedId = bm.ID;
      created->m_iShowId = bm.SID;
      created->m_StrName = bm.CN;
      created->m_StrEnName = bm.EN;
      breed = created.get();
      m_MerchManager.AddBreed(std::move(created));
    }
    for (int m = 0; m < markets.count; ++m)
    {
      const auth::_MarketInfo& mi = markets.data[m];
      if (mi.BM != bm.ID)
        continue;
      int marketIndex = -1;
      CMarket* market = nullptr;
      if (!breed->FindMarket(mi.M, marketIndex, market))
      {
        auto created = std::make_unique<CMarket>(breed);
        created->m_iMarketId = mi.M;
        created->m_iShowId = mi.SID;
        created->m_StrName = mi.N;
        created->m_StrShortName = mi.N;
        market = created.get();
        breed->AddMarket(std::move(created));
      }
      ++marketCount;
      if (market->m_bInfoReady)
        ++initialised;
    }
  }

  m_eLoginState.store(ELSLogining);
  ::SendMessage(m_hOwner.load(), UM_ViewData_AuthMarketsTaken, 0, 0);

  if (m_bFirstAuthPass)
  {
    m_iProgressRange = marketCount + 5;
    if (m_Hooks.SetProgressRange)
      m_Hooks.SetProgressRange(initialised, m_iProgressRange);
    m_bFirstAuthPass = false;
    return;
  }
  StartQuoteAndNewsLinks();
}

void CViewData::StartQuoteAndNewsLinks()
{
  CString user, password;
  GetAccount(user, password);
  if (m_Hooks.MakeUserFolders)
    m_Hooks.MakeUserFolders(user);

  auth::_UserInfo info{};
  GetUserInfo(&info);
  DirectoryBuffer<auth::_ServerInfo> servers(m_pServiceDispose);
  m_pServiceDispose->GetServerList(&servers.data, &servers.count);
  m_aUnconnectedServers.clear();
  CArray<auth::_ServerInfo, auth::_ServerInfo&> newsServers;
  for (int i = 0; servers.data && i < servers.count; ++i)
  {
    auth::_ServerInfo& s = servers.data[i];
    if ((s.TY & auth::EST_Quote) && s.GP == info.Gp)
      m_aUnconnectedServers.push_back(s);
    if (s.TY & auth::EST_News)
      newsServers.Add(s);
  }
  if (m_aUnconnectedServers.empty())
  {
    PostFailure(L"登录错误: 无可用行情服务器!");
    return;
  }
  m_iQuoteServersStarted = (int)m_aUnconnectedServers.size();
  PostTraceText(L"认证服务器返回成功, 准备测速排序, 所有行情服务器如下:");
  if (m_Hooks.RankingSetServers)
    m_Hooks.RankingSetServers(m_aUnconnectedServers);
  const CProxyInfo proxy = GetProxy();
  if (m_pCommManager)
  {
    m_pCommManager->SetStage(ECSLogin);
    m_pCommManager->InitAllService(proxy, user, password);
    m_pCommManager->StartAllService(0);
    for (const T_CommSummary& c : GetCommSummaries())
      PostTraceText(L"%d %s %s:%d", (int)c.m_lCommId, c.m_StrName, c.m_StrAddress, (int)c.m_ulPort);
  }
  SetDialogStatus(GetLanguageText(L"viewdata_1290_0", L"连接行情服务器..."));
  m_iConnectWatchTicks.store(0);
  SetTimer(KTimerIdConnectWatch, KTimerPeriodConnectWatch);
  if (m_pNewsManager)
  {
    m_pNewsManager->SetStage(ENSLogin);
    m_pNewsManager->InitAllNewsCommunication(proxy, newsServers, user, password);
    m_pNewsManager->StartAllNewsCommunication(0);
  }
}

// ---- Connecting the quote servers ----

void CViewData::OnQuoteServerConnected(long commId)
{
  if (m_Hooks.RankingOnServerConnected)
    m_Hooks.RankingOnServerConnected(commId);
  if (m_bRankingPending)
  {
    PostTraceText(L"ViewData 正式处理服务器 %d 连接成功消息!", (int)commId);
    OnQuoteServerConnectDone(commId);
    return;
  }
  if (m_bRankingWait)
    return;
  // A server that connects again after the login.
  const bool manual = m_Hooks.IsManualReconnect && m_Hooks.IsManualReconnect();
  if (!manual)
  {
    SendAuthOn(commId, L"服务器 %d 重连上, 重发认证请求: UserID = %d UserSession = %s UserName = %s AuthSvrID = %d "
                       L"iProduct = %d iSubProduct = %d \n");
    RebuildPushRegistrations();
  }
  TrimMemory(true);
  std::error_code ignored;
  std::filesystem::remove_all(platform::NativePath(L"vipdata"), ignored);
}

int CViewData::OnQuoteServerConnectDone(long commId)
{
  if (!m_bRankingPending || !m_pServiceDispose)
    return 0;
  SetDialogStatus(GetLanguageText(L"viewdata_7369_0", L"正在连接行情服务器..."));
  const int count = CountQuoteServers();
  if (commId == -1)
    return (int)m_aUnconnectedServers.size() == count ? 1 : 0;
  for (int i = (int)m_aUnconnectedServers.size() - 1; i >= 0; --i)
  {
    const auth::_ServerInfo& s = m_aUnconnectedServers[(size_t)i];
    const long id = m_pCommManager ? m_pCommManager->GetCommunicationID(s.IP, (unsigned long)s.Port) : -1;
    if (id != commId)
      continue;
    m_aUnconnectedServers.erase(m_aUnconnectedServers.begin() + i);
    PostTraceText(L"未连接服务器数组剔除服务器: %d, 还有 %d 个未连接成功服务器", (int)commId,
                  (int)m_aUnconnectedServers.size());
    break;
  }
  if (m_aUnconnectedServers.empty())
  {
    PostTraceText(L"所有的服务器都连接上了!");
    EndQuoteServerConnect(0);
  }
  else if ((int)m_aUnconnectedServers.size() == count)
  {
    PostTraceText(L"所有的服务器都没有连接上!");
    return 1;
  }
  return 0;
}

bool CViewData::IsLoginClockHeld()
{
  return platform::IsMessageBoxOpen();
}

void CViewData::OnConnectWatchdog()
{
  if (!m_bRankingPending || IsLoginClockHeld())
    return;
  if (m_iConnectWatchTicks.fetch_add(1) + 1 >= kConnectWatchTicks)
    EndQuoteServerConnect(OnQuoteServerConnectDone(-1));
}

void CViewData::EndQuoteServerConnect(int timedOut)
{
  if (!m_bRankingPending)
    return;
  KillTimer(KTimerIdConnectWatch);
  m_bRankingPending = false;
  m_iConnectWatchTicks.store(0);
  if (timedOut)
  {
    if (LoginDialogExists())
    {
      ResetLogin();
      PostFailure(GetLanguageText(L"viewdata_7471_0", L"连接行情服务器超时, 请检查网络,稍候登陆..."));
    }
    PostTraceText(L"超过 60 秒, 所有行情服务器连接超时, 请检查网络,稍候登陆...!");
    return;
  }
  PostTraceText(L"开始优选主站");
  for (const auth::_ServerInfo& s : m_aUnconnectedServers)
  {
    const long id = m_pCommManager ? m_pCommManager->GetCommunicationID(s.IP, (unsigned long)s.Port) : -1;
    PostTraceText(L"去掉连接超时的行情服务器: %d %s %s %d", (int)id, CString(s.Na), CString(s.IP), (int)s.Port);
    if (m_pCommManager && id != -1)
      m_pCommManager->StopService(id);
  }
  if (m_Hooks.RankingRemoveServers && !m_aUnconnectedServers.empty())
    m_Hooks.RankingRemoveServers(m_aUnconnectedServers);
  m_aUnconnectedServers.clear();
  SetDialogStatus(GetLanguageText(L"viewdata_7501_0", L"优选主站..."));
  if (m_Hooks.RankingStart)
    m_Hooks.RankingStart();
  else
    OnOptimizeServerDone();  // nothing ranks: the communications keep their order
}

// ---- The ranking's result ----

void CViewData::OnOptimizeServerStop()
{
  if (m_Hooks.RankingIsBusy && m_Hooks.RankingIsBusy())
    return;
  if (m_pCommManager)
    m_pCommManager->StopServiceAfterSortServer();
}

void CViewData::OnOptimizeServerDone()
{
  if (m_eLoginState.load() == ELSNotLogin)
  {
    PostTraceText(L"收到优选完成通知, 此时是未登录状态, 可能由于服务器断线造成, 不处理这个通知.");
    return;
  }
  if (m_Hooks.RankingIsBusy && m_Hooks.RankingIsBusy())
    return;
  if (!m_pCommManager)
    return;
  SetDialogStatus(GetLanguageText(L"viewdata_1377_0", L"优选主站完成!"));
  PostTraceText(L"优选完成, 服务器顺序如下:");

  const std::vector<T_CommSummary> all = GetCommSummaries();
  std::vector<T_CommSummary> ranked;
  if (m_Hooks.RankingGetResult)
  {
    std::vector<long> ids;
    m_Hooks.RankingGetResult(ids);
    for (long id : ids)
      for (const T_CommSummary& c : all)
        if (c.m_lCommId == id)
          ranked.push_back(c);
  }
  else
    ranked = all;
  std::vector<T_CommSummary> ordered;
  for (const T_CommSummary& c : ranked)
    if (c.m_ulPort == m_ulPrimaryQuotePort)
      ordered.push_back(c);
  for (const T_CommSummary& c : ranked)
    if (c.m_ulPort != m_ulPrimaryQuotePort)
      ordered.push_back(c);
  for (size_t i = 0; i < ordered.size(); ++i)
    PostTraceText(L" => [%d] ID: %d 地址: %s 端口: %d", (int)i, (int)ordered[i].m_lCommId, ordered[i].m_StrAddress,
                  (int)ordered[i].m_ulPort);

  // The link manager takes the order as the index of each communication.
  CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> shows;
  m_pCommManager->GetCommnunicaionList(shows);
  CArray<CCommunication*, CCommunication*> order;
  for (const T_CommSummary& c : ordered)
    for (int i = 0; i < shows.GetSize(); ++i)
    {
      auto* comm = dynamic_cast<CCommunication*>(shows[i]);
      if (comm && comm->GetCommunicationId() == c.m_lCommId)
        order.Add(comm);
    }
  m_pCommManager->ReSetCommunicationIndex(order);

  const bool automatic = !m_Hooks.RankingIsAutoMode || m_Hooks.RankingIsAutoMode();
  bool sent = false;
  for (const T_CommSummary& c : ordered)
  {
    if (c.m_ulPort != m_ulPrimaryQuotePort || !m_pCommManager->BeFirstCommunication(c.m_StrAddress, (long)c.m_ulPort))
      continue;
    if (!m_pCommManager->IsServerConneted(c.m_StrAddress, (long)c.m_ulPort))
    {
      if (!automatic)
        break;
      PostTraceText(L"第一台服务器连接异常, 取下一台服务器开始认证");
      continue;
    }
    sent = SendAuthOn(c.m_lCommId, L"排序结束, 取第一台服务器发送认证请求: [%d] UserID = %d UserSession = %s UserName = %s "
                                   L"AuthSvrID = %d iProduct = %d iSubProduct = %d");
    SetDialogStatus(GetLanguageText(L"viewdata_1456_0", L"最优行情主站开始认证..."));
  }
  if (!sent && automatic)
    for (const T_CommSummary& c : ordered)
    {
      if (m_pCommManager->BeFirstCommunication(c.m_StrAddress, (long)c.m_ulPort))
        continue;
      if (!m_pCommManager->IsServerConneted(c.m_StrAddress, (long)c.m_ulPort))
      {
        PostTraceText(L"忽略不能连接的行情服务器: %d,%s", (int)c.m_lCommId, c.m_StrName);
        continue;
      }
      sent = SendAuthOn(c.m_lCommId, L"排序结束, 取服务器(%d)发送认证请求: UserID = %d UserSession = %s UserName = %s "
                                     L"AuthSvrID = %d iProduct = %d iSubProduct = %d");
      SetDialogStatus(GetLanguageText(L"viewdata_1456_0", L"最优行情主站开始认证..."));
    }
  if (sent)
  {
    m_bRankingWait = false;
    if (m_eLoginState.load() == ELSLogining)
    {
      m_dwLoginLastHeard = Ticks();
      SetTimer(KTimerIdLoginWatch, KTimerPeriodLoginWatch);
    }
    return;
  }
  if (automatic)
  {
    PostTraceText(L"没有一台服务器连接正常, 无法发送认证请求, 提示稍后登录");
    PostFailure(GetLanguageText(L"viewdata_1534_0", L"没有一台服务器连接正常, 网络状况异常, 请稍候登陆..."));
  }
  else
  {
    PostTraceText(L"首选服务器连接不正常, 无法发送认证请求, 提示更换首选");
    PostFailure(GetLanguageText(L"viewdata_1539_0", L"首选服务器连接错误, 请选择其它服务器!"));
  }
}

// ---- Reconnects and losses ----

void CViewData::OnServiceReconnected(long serviceId)
{
  if (m_bRankingWait)
  {
    PostTraceText(L"等待优选时, 服务%d 重连, 过滤", (int)serviceId);
    return;
  }
  if (!m_pServiceDispose)
    return;
  // The views ask again below: what was registered on a link that is gone must not answer them from the
  // merchandise's last figures as if its pushes still came.
  ForgetPushesOfIdleLinks();
  auto serves = [&](int marketId, int kinds) { return m_pServiceDispose->HasRight(marketId, kinds, (int)serviceId); };
  for (auto& breed : m_MerchManager.m_aBreeds)
    for (auto& market : breed->m_aMarkets)
      if (serves(market->m_iMarketId, EDSTGeneral) && !market->m_bInfoReady && !market->m_ReqMarketInfo.m_iPending &&
          !market->m_ReqMerchInfo.m_iPending)
        QueueMarketRequest(market.get());
  SendQueuedMarketRequests();
  for (int i = 0; i < m_aIoViews.GetSize(); ++i)
  {
    IHubView* view = m_aIoViews[i];
    if (ViewAttendsAny(view, serves))
      view->ForceRequestViewData();
  }
  CArray<CMerch*, CMerch*> merchs;
  for (int i = 0; i < m_aStatusBarAttends.GetSize(); ++i)
  {
    const CSmartAttendMerch& a = m_aStatusBarAttends[i];
    if (a.m_pMerch && serves(a.m_pMerch->m_iMarketId, a.m_iDataServiceTypes))
      merchs.Add(a.m_pMerch);
  }
  RequestPricesFor(merchs);
  // The pushes come again now that the service has an authenticated link: the registrations sent when the
  // link connected went before its authentication and were refused, and the next periodic rebuild is up to
  // 20 s away.
  RebuildPushRegistrations();
}

void CViewData::OnQuoteServerDisconnected(long commId)
{
  // A request written on the lost link gets no answer.
  for (auto it = m_mapAuthRequests.begin(); it != m_mapAuthRequests.end();)
    it = it->first.first == commId ? m_mapAuthRequests.erase(it) : std::next(it);
  if (m_bRankingWait && m_Hooks.RankingOnServerDisconnected)
    m_Hooks.RankingOnServerDisconnected(commId);
  if (m_eLoginState.load() == ELSLogining)
  {
    OnLoginServerLost(commId);
    return;
  }
  if (!m_MerchManager.m_bMarketsReady)
    return;
  // The market requests outstanding on that communication are forgotten so they are sent again.
  for (auto& breed : m_MerchManager.m_aBreeds)
    for (auto& market : breed->m_aMarkets)
      for (T_MarketRequestMark* mark : {&market->m_ReqMarketInfo, &market->m_ReqMerchInfo})
        if (mark->m_iPending && mark->m_iReqId == (int)commId)
          *mark = T_MarketRequestMark{};
  for (CPushMap* map : {&m_mapPushPrice, &m_mapPushTick, &m_mapPushLevel2})
    for (auto it = map->begin(); it != map->end();)
      it = it->second.m_lCommId == commId ? map->erase(it) : std::next(it);
}

void CViewData::OnLoginServerLost(long commId)
{
  PostTraceText(L"登录过程中, 服务器%d 掉线", (int)commId);
  if (m_eLoginState.load() != ELSLogining || !m_pCommManager)
    return;
  bool first = false;
  for (const T_CommSummary& c : GetCommSummaries())
    if (c.m_lCommId == commId)
      first = m_pCommManager->BeFirstCommunication(c.m_StrAddress, (long)c.m_ulPort) != 0;
  if (!first)
  {
    PostTraceText(L"不是正在请求市场信息的服务器. 不用管");
    return;
  }
  if (m_bRankingWait)
  {
    PostTraceText(L"优选过程中首选连接服务器掉线, 等待后续处理");
    return;
  }
  PostTraceText(L"登录过程中, 服务器%d 掉线, 提示网络异常, 重新登录1", (int)commId);
  m_bSendWholeQueue = false;
  ResetLogin();
  PostFailure(GetLanguageText(L"viewdata_2390_0", L"网络状况异常, 请稍候登陆..."));
}

void CViewData::OnLoginWatch()
{
  if (m_eLoginState.load() != ELSLogining)
  {
    KillTimer(KTimerIdLoginWatch);
    return;
  }
  // The quiet time of a login held by a box the user reads starts again when the box closes.
  if (IsLoginClockHeld())
  {
    m_dwLoginLastHeard = Ticks();
    return;
  }
  if (Ticks() - m_dwLoginLastHeard < kLoginQuietMs)
    return;
  KillTimer(KTimerIdLoginWatch);
  PostTraceText(L"登录过程中 %d 秒没有收到行情服务器的任何应答, 登录失败", (int)(kLoginQuietMs / 1000));
  m_bSendWholeQueue = false;
  ResetLogin();
  PostFailure(L"行情服务器没有应答, 请检查网络, 稍候登录...");
}

void CViewData::HandleCommTimeout(long commId, int kind)
{
  if (m_bKickedOff.load())
    return;
  const bool notSmooth = kind == 2 || kind == 3;
  const bool frame = m_Hooks.GetMainWnd && m_Hooks.GetMainWnd() != nullptr;
  if (frame)
  {
    if (m_Hooks.IsManualReconnect && m_Hooks.IsManualReconnect())
      return;
    if (notSmooth)
    {
      if (IsLoggedIn() && m_Hooks.ShowStatusBarNotice)
        m_Hooks.ShowStatusBarNotice(0);
      return;
    }
    PostTraceText(L"+++V [%d] CViewData 处理通讯号: %d 上超时, 重连\n", kind, (int)commId);
  }
  else
  {
    if (notSmooth)
      return;
    PostTraceText(L"+++V [%d] CViewData 处理通讯号(登陆前): %d 上超时, 重连\n", kind, (int)commId);
  }
  // The user is told as the link is judged silent, before the reconnection starts: stopping the silent link and
  // bringing up the next server takes its time, and prices may well be back before a notice shown after it.
  if (frame && m_Hooks.ShowStatusBarNotice)
    m_Hooks.ShowStatusBarNotice(1);
  if (m_pDataManager)
    m_pDataManager->OnCommunicationTimeout(commId);
  if (m_pCommManager)
  {
    // After the login a link that brought nothing for the time-out is dropped and its services go on to their
    // next server (the same one when a service has no other): started again on the same server, a server
    // that went silent would take the link back and keep it silent, with the other servers unused. During the
    // login the link is started again, and a lost first server ends the login below.
    if (frame)
      m_pCommManager->ReplaceCommunication(commId);
    else
      m_pCommManager->StartService(commId);
  }
  if (m_eLoginState.load() == ELSLogining)
    OnLoginServerLost(commId);
}

// ---- Answers 47 and 42 ----

void CViewData::OnRespKickOut(const CMmiCommBase* answer)
{
  const auto* kick = static_cast<const CMmiRespKick*>(answer);
  PostTraceText(L"被踢了:%s\n", kick->m_StrReason);
  m_bKickedOff.store(1);
  const bool confirmed = m_Hooks.ConfirmKickedOff && m_Hooks.ConfirmKickedOff(kick->m_StrReason);
  if (confirmed)
  {
    Reauthenticate();
    if (m_Hooks.ReconnectAfterKick)
      m_Hooks.ReconnectAfterKick();
  }
  else if (m_Hooks.QuitAfterKick)
    m_Hooks.QuitAfterKick();
}

uint32_t CViewData::CurrentSession()
{
  auth::_UserInfo user{};
  GetUserInfo(&user);
  return (uint32_t)user.Se;
}

bool CViewData::IsReplacedSessionRefused(uint32_t refusedSession)
{
  if (!m_MerchManager.m_bMarketsReady || m_bKickedOff.load())
    return false;
  const int state = m_eLoginState.load();
  if (state != ELSLoginSuccess && state != ELSAuthSuccess)
    return false;
  const uint32_t current = CurrentSession();
  return refusedSession != 0 && current != 0 && refusedSession != current;
}

void CViewData::OnRespError(const CMmiCommBase* answer, long commId, long serial)
{
  const auto* error = static_cast<const CMmiRespError*>(answer);
  // The session an authentication request of ours carried, when this answers one.
  uint32_t authSession = 0;
  if (serial >= 0)
  {
    const auto sent = m_mapAuthRequests.find({commId, serial});
    if (sent != m_mapAuthRequests.end())
    {
      authSession = sent->second;
      m_mapAuthRequests.erase(sent);
    }
  }
  // The link names the type of the request that failed by its serial.
  if (error->IsAuthRejected())
  {
    if (m_bKickedOff.load() && m_bReauthRunning.load())
    {
      // Refused while the re-authentication after a kick-off runs (the request carried the session it is
      // replacing): the link authenticates again as soon as the new session is there.
      PostTraceText(L"服务器 %d 的认证被拒绝(%d), 重新认证完成后重发", (int)commId, error->m_iErrorCode);
      if (commId >= 0)
        m_setLinksAwaitingReauth.insert(commId);
    }
    else if (IsReplacedSessionRefused(authSession))
    {
      // The request was built before a new login replaced its session (the re-authentication after a kick-off
      // finished while it was on its way): sent again with the current one. A refusal of that one warns below.
      PostTraceText(L"服务器 %d 拒绝了已被新登录替换的会话, 以当前会话重发认证", (int)commId);
      SendAuthOn(commId, L"服务器 %d 重发认证请求: UserID = %d UserSession = %s UserName = %s AuthSvrID = %d "
                         L"iProduct = %d iSubProduct = %d \n");
    }
    else
    {
      // The user's session is refused (the service started again and no longer knows it): the link carries
      // nothing until the user logs in again. A link that reconnects again and again with it warns once.
      const uint32_t session = authSession != 0 ? authSession : CurrentSession();
      m_bAuthErrorSeen = 1;
      if (session == 0 || session != m_uiAuthRefusalTold)
      {
        PostTraceText(L"服务器 %d 拒绝了会话的重新认证(%d)", (int)commId, error->m_iErrorCode);
        m_uiAuthRefusalTold = session;
        if (m_Hooks.ShowWarning)
          m_Hooks.ShowWarning(GetLanguageText(L"viewdata_3796_0", L"认证出现错误, 请稍候重新登录!"));
      }
    }
  }
  else if (error->IsSessionInvalid() && commId >= 0 && IsLoggedIn() &&
           !m_bKickedOff.load() && !(m_Hooks.IsManualReconnect && m_Hooks.IsManualReconnect()))
  {
    // The server ended the session of a running link: it would stay connected and carry nothing. The link
    // goes, its services move on to the next server, which is authenticated when it connects.
    PostTraceText(L"服务器 %d 会话失效(%d), 改连下一台服务器", (int)commId, error->m_iErrorCode);
    if (m_pCommManager)
      m_pCommManager->ReplaceCommunication(commId);
    if (m_Hooks.ShowStatusBarNotice)
      m_Hooks.ShowStatusBarNotice(2);
  }
  // The pump hands the answer on, with the serial of the failed request.
}

void CViewData::OnReauthenticated()
{
  // The links refused while the re-authentication ran try again now, with its session, instead of at their
  // silence watch a minute later. A link that went meanwhile authenticates when it connects again.
  std::set<long> waiting;
  waiting.swap(m_setLinksAwaitingReauth);
  if (waiting.empty() || !m_pCommManager)
    return;
  CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> links;
  m_pCommManager->GetCommnunicaionList(links);
  for (int i = 0; i < links.GetSize(); ++i)
  {
    CServerState state;
    links[i]->GetServerState(state);
    if (!waiting.count(state.m_iCommunicationId) || !state.m_iConnected || state.m_eAuthState != EASNotAuth)
      continue;
    SendAuthOn(state.m_iCommunicationId, L"重新认证完成, 服务器 %d 重发认证请求: UserID = %d UserSession = %s "
                                         L"UserName = %s AuthSvrID = %d iProduct = %d iSubProduct = %d \n");
  }
}

// ---- Login reset ----

void CViewData::ResetLogin()
{
  ++m_iLoginResets;
  m_eLoginState.store(ELSNotLogin);
  KillTimer(KTimerIdConnectWatch);
  KillTimer(KTimerIdLoginWatch);
  m_bRankingPending = true;
  m_bRankingWait = true;
  m_iConnectWatchTicks.store(0);
  m_aUnconnectedServers.clear();
  m_iQuoteServersStarted = 0;
  m_mapAuthRequests.clear();
  m_setLinksAwaitingReauth.clear();
  m_uiAuthRefusalTold = 0;

  // The links stop before the model goes, so no answer refers to a freed market.
  if (m_pCommManager)
    m_pCommManager->StopAllService();
  if (m_pNewsManager)
    m_pNewsManager->StopAllNewsCommunication();
  if (m_pDataManager)
    m_pDataManager->RemoveAllResp();

  // Every table of the hub that points into the model goes with it.
  ClearPushMaps();
  ResetMarketQueue();
  m_aFailedMarkets.clear();
  m_mapLandMines.clear();
  m_mapFundHoldings.clear();
  m_mapBlockHLMerchs.clear();
  m_aStatusBarAttends.RemoveAll();
  m_aExtraAttends.RemoveAll();
  m_aFeatureAttends1.RemoveAll();
  m_aFeatureAttends2.RemoveAll();
  m_MerchManager.Clear();

  if (m_Hooks.ClearLoginAccount)
    m_Hooks.ClearLoginAccount();
  if (LoginDialogExists() && m_Hooks.SetProgressRange)
    m_Hooks.SetProgressRange(0, -1);
  if (m_Hooks.RankingRecreate)
    m_Hooks.RankingRecreate();
}

// Market synchronisation of CViewData: the market request queue, the two market answers, the block list
// and the end of the login. UI thread.

#include <algorithm>

#include "common/Language.h"
#include "common/TraceText.h"
#include "hub/ViewData.h"
#include "libs/feedhub/NewsManager.h"
#include "libs/linkhub/CommManager.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"

namespace {

bool Contains(const std::vector<CMarket*>& set, const CMarket* market)
{
  return std::find(set.begin(), set.end(), market) != set.end();
}

void Erase(std::vector<CMarket*>& set, const CMarket* market)
{
  set.erase(std::remove(set.begin(), set.end(), market), set.end());
}

}  // namespace

void CViewData::QueueMarketRequest(CMarket* market)
{
  if (!market)
    return;
  if (!Contains(m_aMarketQueue, market))
    m_aMarketQueue.push_back(market);
  PostTraceText(L"市场 %d 加入请求队列", market->m_iMarketId);
}

void CViewData::SendQueuedMarketRequests()
{
  if (!m_aMarketsInFlight.empty())
    return;
  const size_t n = m_bSendWholeQueue ? m_aMarketQueue.size() : std::min<size_t>(1, m_aMarketQueue.size());
  m_aMarketsInFlight.assign(m_aMarketQueue.begin(), m_aMarketQueue.begin() + (long)n);
  m_aMarketQueue.erase(m_aMarketQueue.begin(), m_aMarketQueue.begin() + (long)n);
  const std::vector<CMarket*> sending = m_aMarketsInFlight;
  for (CMarket* market : sending)
  {
    PostTraceText(L"发送市场: %d 的请求", market->m_iMarketId);
    m_mapInFlightSince[market] = Ticks();
    RequestMarketInit(market);
  }
}

void CViewData::RequestMarketInit(CMarket* market)
{
  market->m_bInfoReady = 0;
  const HWND mainWnd = m_Hooks.GetMainWnd ? m_Hooks.GetMainWnd() : nullptr;
  for (auto& merchPtr : market->m_aMerchs)
  {
    CMerch* merch = merchPtr.get();
    if (!merch->m_pRealtimePrice)
      continue;
    merch->m_pRealtimePrice->InitMerchPrice();
    // The emptied record is no longer current: the next request asks the server for a whole record
    // instead of handing the empty one out.
    m_mapPushPrice.erase(merch);
    if (merch->m_pBrokerQueue)
      merch->m_pBrokerQueue->Clear();
    if (mainWnd)
      for (int i = 0; i < m_aStatusBarAttends.GetSize(); ++i)
        if (m_aStatusBarAttends[i].m_pMerch == merch)
          ::PostMessage(mainWnd, UM_ViewData_StatusBarPrice, (WPARAM)merch, 0);
    ForViewsAttending(merch, EDSTPrice, [&](IHubView* v) {
      v->OnVDataRealtimePriceUpdate(merch);
      v->OnVDataRealtimeLevel2Update(merch);
      v->ForceRequestViewData();
    });
  }
  if (market->m_SnapshotInfo.m_iRiseCount != 0 || market->m_SnapshotInfo.m_iFallCount != 0)
  {
    market->m_SnapshotInfo.m_iRiseCount = 0;
    market->m_SnapshotInfo.m_iFallCount = 0;
    const int id = market->m_iMarketId;
    ForAllViews([&](IHubView* v) { v->OnVDataMarketInfoUpdate(id); });
  }
  CMmiReqMarketInfo reqInfo;
  reqInfo.m_iMarketId = market->m_iMarketId;
  if (market->m_pBreed)
    reqInfo.m_iBreedId = market->m_pBreed->m_iBreedId;
  RequestViewData(&reqInfo, -1);
  CMmiReqMerchInfo reqMerchs;
  reqMerchs.m_iMarketId = market->m_iMarketId;
  RequestViewData(&reqMerchs, -1);
}

void CViewData::OnRespMarketInfo(const CMmiCommBase* answer)
{
  const auto* a = static_cast<const CMmiRespMarketInfo*>(answer);
  for (int i = 0; i < a->m_aMarketInfos.GetSize(); ++i)
  {
    const CMarketInfo* info = a->m_aMarketInfos[i];
    CMarket* market = nullptr;
    if (!info || !m_MerchManager.FindMarket(info->m_iMarketId, market))
      continue;
    market->SetMarketInfo(*info);
    market->m_ReqMarketInfo = T_MarketRequestMark{};
    OnMarketSynchronised(market);
  }
}

void CViewData::OnRespMerchInfo(const CMmiCommBase* answer)
{
  const auto* a = static_cast<const CMmiRespMerchInfo*>(answer);
  // The answer names its market; one that arrives without it is taken by the markets of its records.
  std::vector<int> marketIds;
  if (a->m_iMarketId >= 0)
    marketIds.push_back(a->m_iMarketId);
  else
    for (int i = 0; i < a->m_aMerchInfos.GetSize(); ++i)
      if (a->m_aMerchInfos[i] &&
          std::find(marketIds.begin(), marketIds.end(), a->m_aMerchInfos[i]->m_iMarketId) == marketIds.end())
        marketIds.push_back(a->m_aMerchInfos[i]->m_iMarketId);
  for (int marketId : marketIds)
  {
    CMarket* market = nullptr;
    if (!m_MerchManager.FindMarket(marketId, market))
      continue;
    for (int i = 0; i < a->m_aMerchInfos.GetSize(); ++i)
    {
      const CMerchInfo* info = a->m_aMerchInfos[i];
      if (!info || (a->m_iMarketId < 0 && info->m_iMarketId != marketId))
        continue;
      CMerch* merch = nullptr;
      if (market->FindMerch(info->m_StrCode, merch))
        merch->m_iInfoState = 0;
      else
        market->AddMerch(*info);
    }
    market->m_ReqMerchInfo = T_MarketRequestMark{};
    OnMarketSynchronised(market);
  }
}

void CViewData::OnMarketSynchronised(CMarket* market)
{
  if (market->m_ReqMarketInfo.m_iPending || market->m_ReqMerchInfo.m_iPending)
    return;
  if (Contains(m_aMarketsInFlight, market))
  {
    PostTraceText(L"收到市场 %d 的回包", market->m_iMarketId);
    Erase(m_aMarketsInFlight, market);
  }
  m_mapInFlightSince.erase(market);
  m_mapMarketRetries.erase(market);
  market->m_bInfoReady = 1;
  market->m_TimeLastInit = GetServerTime();
  const bool dialog = m_Hooks.LoginDialogExists && m_Hooks.LoginDialogExists();
  if (dialog)
  {
    if (m_Hooks.ShowLoginStatus)
      m_Hooks.ShowLoginStatus(CString::Formatted(GetLanguageText(L"viewdata_4645_0", L"提示：同步 %s 市场信息完成").GetString(), market->m_StrName));
    if (m_Hooks.StepLoginProgress)
      m_Hooks.StepLoginProgress();
  }
  if (m_MerchManager.m_bMarketsReady)
  {
    const int id = market->m_iMarketId;
    for (int i = 0; i < m_aIoViews.GetSize(); ++i)
      if (ViewAttendsAny(m_aIoViews[i], [id](int marketId, int) { return marketId == id; }))
        m_aIoViews[i]->ForceRequestViewData();
    SendQueuedMarketRequests();
    return;
  }
  int kinds = 0;
  if (!AllMarketsAnswered(kinds))
  {
    SendQueuedMarketRequests();
    return;
  }
  m_iMarketKinds = kinds;
  StartBlockListSync();
}

bool CViewData::AllMarketsAnswered(int& kinds) const
{
  kinds = 0;
  bool allReady = true;
  for (auto& breed : m_MerchManager.m_aBreeds)
    for (auto& m : breed->m_aMarkets)
    {
      kinds |= m->m_iMarketKind == 0 ? 2 : (m->m_iMarketKind == 1 ? 1 : 0);
      // A market given up after its retries does not hold the others back.
      if (!m->m_bInfoReady && !Contains(m_aFailedMarkets, m.get()))
        allReady = false;
    }
  return allReady;
}

void CViewData::StartBlockListSync()
{
  // The hooks load the user's groups, whose damaged file is told in a box: while the user reads it the
  // login may have been reset (a lost server), and then this step ends with it.
  const int resets = m_iLoginResets;
  if (m_Hooks.SendBlockListRequest)
    m_Hooks.SendBlockListRequest();
  if (m_Hooks.OnMarketsInitialised && resets == m_iLoginResets)
    m_Hooks.OnMarketsInitialised();
  if (resets != m_iLoginResets)
  {
    PostTraceText(L"同步板块列表前登录已重置, 不再继续");
    return;
  }
  if (m_Hooks.LoginDialogExists && m_Hooks.LoginDialogExists())
  {
    if (m_Hooks.ShowLoginStatus)
      m_Hooks.ShowLoginStatus(GetLanguageText(L"viewdata_4715_0", L"提示：开始同步板块列表信息"));
    SetTimer(KTimerIdBlockList, KTimerPeriodBlockList);
  }
  else
    PostTraceText(L"跳过同步板块列表，直接初始化市场(%d)", m_iMarketKinds);
  PostTraceText(L"初始化市场完成!");
}

void CViewData::OnRespLogicBlockFile(const CMmiCommBase* answer)
{
  if (!m_Hooks.IsWaitingBlockList || !m_Hooks.IsWaitingBlockList())
    return;
  const bool dialog = m_Hooks.LoginDialogExists && m_Hooks.LoginDialogExists();
  auto status = [&](const CString& text) {
    if (dialog && m_Hooks.ShowLoginStatus)
      m_Hooks.ShowLoginStatus(text);
  };
  status(GetLanguageText(L"viewdata_3066_0", L"接收板块信息成功，开始解析..."));
  const bool parsed = m_Hooks.ParseBlockList && m_Hooks.ParseBlockList(answer);
  if (!parsed && dialog)
  {
    status(GetLanguageText(L"viewdata_3077_0", L"解析板块数据失败！！尝试再次解析"));
    if (m_Hooks.LoadLocalBlockFile)
      m_Hooks.LoadLocalBlockFile();
  }
  status(GetLanguageText(L"viewdata_3097_0", L"提示：同步板块列表信息结束"));
  OnAllMarketsSynchronised();
}

void CViewData::OnBlockListTimeout()
{
  // Timer 6 comes again while the user reads a box.
  if (IsLoginClockHeld())
    return;
  KillTimer(KTimerIdBlockList);
  if (m_Hooks.EndBlockListWait)
    m_Hooks.EndBlockListWait();
  if (m_Hooks.LoginDialogExists && m_Hooks.LoginDialogExists() && m_Hooks.LoadLocalBlockFile)
    m_Hooks.LoadLocalBlockFile();
  OnAllMarketsSynchronised();
}

void CViewData::OnAllMarketsSynchronised()
{
  if (m_eLoginState.load() != ELSLogining)
    return;
  KillTimer(KTimerIdBlockList);
  m_eLoginState.store(ELSLoginSuccess);
  m_MerchManager.m_bMarketsReady = 1;
  if (m_pCommManager)
    m_pCommManager->SetStage(ECSRunning);
  if (m_pNewsManager)
    m_pNewsManager->SetStage(ENSRunning);
  if (m_Hooks.SetStage)
    m_Hooks.SetStage(1);
  if (m_Hooks.LoginDialogExists && m_Hooks.LoginDialogExists())
  {
    if (m_Hooks.ShowLoginStatus)
      m_Hooks.ShowLoginStatus(GetLanguageText(L"viewdata_4804_0", L"提示：同步所有市场完成！"));
    ::SendMessage(m_hOwner.load(), UM_ViewData_AllMarketsReady, 0, 0);
  }
  ForAllViews([](IHubView* v) { v->ForceRequestViewData(); });
  CArray<CMerch*, CMerch*> merchs;
  for (int i = 0; i < m_aStatusBarAttends.GetSize(); ++i)
    merchs.Add(m_aStatusBarAttends[i].m_pMerch);
  RequestPricesFor(merchs);
  if (m_Hooks.OnLoginDataReady)
    m_Hooks.OnLoginDataReady();
}

void CViewData::CheckStuckMarkets()
{
  const DWORD now = Ticks();
  std::vector<CMarket*> overdue;
  for (CMarket* market : m_aMarketsInFlight)
  {
    auto it = m_mapInFlightSince.find(market);
    if (it != m_mapInFlightSince.end() && now - it->second >= kMarketSyncTimeoutMs)
      overdue.push_back(market);
  }
  for (CMarket* market : overdue)
  {
    int& retries = m_mapMarketRetries[market];
    if (retries < kMarketSyncMaxRetries)
    {
      ++retries;
      PostTraceText(L"市场 %d 同步超时, 第 %d 次重发", market->m_iMarketId, retries);
      m_mapInFlightSince[market] = now;
      RequestMarketInit(market);
      continue;
    }
    // Given up: reported, and out of the way of the queued markets.
    Erase(m_aMarketsInFlight, market);
    m_mapInFlightSince.erase(market);
    m_mapMarketRetries.erase(market);
    market->m_ReqMarketInfo = T_MarketRequestMark{};
    market->m_ReqMerchInfo = T_MarketRequestMark{};
    if (!Contains(m_aFailedMarkets, market))
      m_aFailedMarkets.push_back(market);
    const CString text = CString::Formatted(L"同步 %s 市场信息失败", market->m_StrName);
    PostTraceText(L"%s (%d)", text, market->m_iMarketId);
    if (m_Hooks.ShowLoginStatus && m_Hooks.LoginDialogExists && m_Hooks.LoginDialogExists())
      m_Hooks.ShowLoginStatus(text);
    OnMarketGivenUp();
  }
  if (m_aMarketsInFlight.empty())
    SendQueuedMarketRequests();
}

void CViewData::OnMarketGivenUp()
{
  // The first synchronisation goes on without the market: when it was the last one, the block list
  // follows as it would have after its answers.
  if (m_MerchManager.m_bMarketsReady || !m_aMarketsInFlight.empty() || !m_aMarketQueue.empty())
    return;
  int kinds = 0;
  if (!AllMarketsAnswered(kinds))
    return;
  m_iMarketKinds = kinds;
  StartBlockListSync();
}

void CViewData::ResetMarketQueue()
{
  m_aMarketQueue.clear();
  m_aMarketsInFlight.clear();
  m_mapInFlightSince.clear();
  m_mapMarketRetries.clear();
}

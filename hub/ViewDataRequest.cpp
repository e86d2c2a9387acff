// The request entry of CViewData: one builder per request type, the cached-data shortcut, the grouping
// of price requests per data service and of push registrations per connection, and the push maps.
// UI thread.

#include <algorithm>

#include "common/TraceText.h"
#include "hub/ViewData.h"
#include "libs/passgate/ServiceDispose.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommBasePlugIn.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "platform/core/Crc32.h"
#include "common/PathTable.h"
#include "platform/core/File.h"

namespace {

// Plug-in request sub-types the servers serve.
bool IsServedPlugIn(int subType)
{
  static const int kServed[] = {1000, 1002, 1004, 1006, 1008, 1010, 1012, 1014, 1016, 1018, 1020, 1022, 1024,
                                1026, 1028, 1030, 1032, 1034, 1036, 1038, 1040, 1042, 1045, 1047, 1049};
  return std::find(std::begin(kServed), std::end(kServed), subType) != std::end(kServed);
}

bool IsIndexMarket(int marketId)
{
  return marketId == 0 || marketId == 1000;
}

// The own key and key list of a request of the price and push family, as one list.
template <class Req>
std::vector<CMerchKey> KeysOf(const Req& req)
{
  std::vector<CMerchKey> keys;
  keys.emplace_back(req.m_iMarketId, req.m_StrCode);
  for (int i = 0; i < req.m_aMerchMore.GetSize(); ++i)
    keys.push_back(req.m_aMerchMore[i]);
  return keys;
}

}  // namespace

int CViewData::SendRequest(CMmiCommBase* request, int mode, long commId, long* commIdTaken, long* serialTaken)
{
  if (commIdTaken)
    *commIdTaken = -1;
  if (serialTaken)
    *serialTaken = -1;
  if (!m_pDataManager)
    return 0;
  CArray<CMmiReqNode*> nodes;  // the nodes stay the manager's
  const int count = m_pDataManager->RequestData(request, nodes, mode, commId);
  if (commIdTaken && count > 0 && nodes.GetSize() == 1 && nodes[0])
    *commIdTaken = nodes[0]->m_lCommId;
  if (serialTaken && count > 0 && nodes.GetSize() == 1 && nodes[0])
    *serialTaken = nodes[0]->m_lSerial;
  nodes.RemoveAll();
  return count;
}

int CViewData::SendSideRequest(CMmiCommBase* request, long commId)
{
  // The extension data go on the connection given; a view gives none (-1), so its request is routed by the
  // request's data service like every other view request instead of going nowhere.
  return commId >= 0 ? SendRequest(request, 2, commId) : SendRequest(request, 0, -1);
}

int CViewData::ServiceIdOf(int marketId, int kind)
{
  if (m_Hooks.GetServiceId)
    return m_Hooks.GetServiceId(marketId, kind);
  return m_pServiceDispose ? m_pServiceDispose->GetServiceId(marketId, kind) : -1;
}

bool CViewData::IsLive(CMerch* merch, int kind) const
{
  const CGmtTime now = GetServerTime();
  return kind == EDSTPrice ? merch->IsDayOpenForQuote(now) : merch->IsDayOpen(now);
}

bool CViewData::HasDataOfKind(CMerch* merch, int kind) const
{
  switch (kind)
  {
    case EDSTPrice:
      return merch->m_pRealtimePrice != nullptr;
    case EDSTTick:
      return merch->m_pLatestTick != nullptr || merch->m_pTimeSales != nullptr;
    case EDSTLevel2:
      return merch->m_pBrokerQueue != nullptr;
    default:
      return false;
  }
}

bool CViewData::IsLinkListed(const std::vector<T_ActiveService>& services, long commId)
{
  for (const T_ActiveService& s : services)
    if (std::find(s.m_aCommIds.begin(), s.m_aCommIds.end(), commId) != s.m_aCommIds.end())
      return true;
  return false;
}

void CViewData::ForgetPushesOfIdleLinks()
{
  if (!m_Hooks.GetActiveServiceList)
    return;
  std::vector<T_ActiveService> services;
  m_Hooks.GetActiveServiceList(services);
  for (CPushMap* map : {&m_mapPushPrice, &m_mapPushTick, &m_mapPushLevel2})
    for (auto it = map->begin(); it != map->end();)
      it = IsLinkListed(services, it->second.m_lCommId) ? std::next(it) : map->erase(it);
}

void CViewData::ClearPushMaps()
{
  m_mapPushPrice.clear();
  m_mapPushTick.clear();
  m_mapPushLevel2.clear();
}

void CViewData::DisconnectQuoteServers()
{
  if (m_Hooks.StopAllService)
    m_Hooks.StopAllService();
  ClearPushMaps();
}

void CViewData::RequestMerchData(CMmiCommBase* request)
{
  if (!request)
    return;
  const CMerch* merch = nullptr;
  if (request->m_eCommType == ECTReqMerchTimeSales)
  {
    const auto* r = static_cast<const CMmiReqMerchTimeSales*>(request);
    merch = FindMerch(r->m_iMarketId, r->m_StrCode);
  }
  else if (request->m_eCommType == ECTReqMerchKLine)
  {
    const auto* r = static_cast<const CMmiReqMerchKLine*>(request);
    merch = FindMerch(r->m_iMarketId, r->m_StrCode);
  }
  if (merch)
    SendRequest(request, 0, -1);
}

void CViewData::RequestViewData(CMmiCommBase* request, long commId)
{
  if (!request)
    return;
  switch ((int)request->m_eCommType)
  {
    case ECTReqAuth:
      if (commId != -1)
      {
        long serial = -1;
        if (SendRequest(request, 2, commId, nullptr, &serial) > 0 && serial >= 0)
          m_mapAuthRequests[{commId, serial}] = static_cast<const CMmiReqAuth*>(request)->m_uiSession;
      }
      break;
    case ECTReqMarketInfo:
    case ECTReqMerchInfo:
    {
      const bool info = request->m_eCommType == ECTReqMarketInfo;
      const int marketId = info ? static_cast<CMmiReqMarketInfo*>(request)->m_iMarketId
                                : static_cast<CMmiReqMerchInfo*>(request)->m_iMarketId;
      CMarket* market = nullptr;
      if (!m_MerchManager.FindMarket(marketId, market))
        break;
      if (!info)
        for (auto& merch : market->m_aMerchs)
          merch->m_iInfoState = 1;
      long taken = -1;
      SendRequest(request, 0, -1, &taken);
      T_MarketRequestMark& mark = info ? market->m_ReqMarketInfo : market->m_ReqMerchInfo;
      mark.m_iPending = taken != -1 ? 1 : 0;
      mark.m_iReqId = (int)taken;
      break;
    }
    case ECTReqBroker:
      if (m_BrokerTable.IsEmpty())
        SendRequest(request, 0, -1);
      break;
    case ECTReqPublicFile:
      RequestPublicFile(request);
      break;
    case ECTReqMerchExtendData:
    {
      auto* r = static_cast<CMmiReqMerchExtendData*>(request);
      CMerch* merch = FindMerch(r->m_iMarketId, r->m_StrCode);
      if (merch && !merch->m_pMerchExtend)
        SendRequest(request, 0, -1);
      break;
    }
    case ECTReqMerchF10:
    {
      auto* r = static_cast<CMmiReqMerchF10*>(request);
      CMerch* merch = FindMerch(r->m_iMarketId, r->m_StrCode);
      if (merch && !merch->m_pF10Nodes)
        SendRequest(request, 0, -1);
      break;
    }
    case ECTReqRealtimePrice:
      RequestRealtimePrices(request);
      break;
    case ECTReqRealtimeTick:
      RequestRealtimeTicks(request);
      break;
    case ECTReqRealtimeLevel2:
      RequestRealtimeLevel2(request);
      break;
    case ECTReqMerchKLine:
    {
      auto* r = static_cast<CMmiReqMerchKLine*>(request);
      if (!FindMerch(r->m_iMarketId, r->m_StrCode) || (int)r->m_eKLineTypeBase < 0 || (int)r->m_eKLineTypeBase > 4)
        break;
      if (r->m_eReqType == ERTTimeRange)
        PostTraceText(L"[Client==>] CViewData::请求历史K 线: %s", r->GetSummary());
      else if (r->m_eReqType == ERTCountBefore)
        PostTraceText(L"[Client==>] CViewData::向前请求历史K 线 %d 根", r->m_iCount);
      else
        PostTraceText(L"[Client==>] CViewData::请求历史K 线 %d 根", r->m_iCount);
      SendRequest(request, 0, -1);
      break;
    }
    case ECTReqMerchTimeSales:
    {
      auto* r = static_cast<CMmiReqMerchTimeSales*>(request);
      if (FindMerch(r->m_iMarketId, r->m_StrCode))
        SendRequest(request, 0, -1);
      break;
    }
    case ECTReqMarketSnapshot:
    {
      CMarket* market = nullptr;
      if (m_MerchManager.FindMarket(static_cast<CMmiReqMarketSnapshot*>(request)->m_iMarketId, market))
        SendRequest(request, 0, -1);
      break;
    }
    case ECTRegisterPushTick:
    case ECTRegisterPushPrice:
    case ECTRegisterPushLevel2:
      RequestPushRegistration(request);
      break;
    case ECTReqSpreatTable:
    {
      const int marketId = static_cast<CMmiReqSpreatTable*>(request)->m_iMarketId;
      // A table already held is announced as the table's own notice, with the market id its handler
      // expects.
      if (m_SpreadTables.HasMarket(marketId))
        PostToOwner(UM_ViewData_SpreadTable, (WPARAM)marketId);
      else
        SendRequest(request, 0, -1);
      break;
    }
    case ECTReqPlugIn:
      if (IsServedPlugIn(static_cast<CMmiCommBasePlugIn*>(request)->m_ePlugInType))
        SendRequest(request, 0, -1);
      break;
    case ECTReqLogicBlockFile:
    case ECTReqReport:
    case ECTReqBlockReport:
    case ECTReqUploadData:
    case ECTReqOddLot:
    case ECTReqLinkMerch:
    case ECTReqFreeText:
    case ECTReqMerchSummary:
    case ECTReqAHsym:
    case ECTReqBrokerInOut:
    case ECTReqBrokerBuySell:
    case ECTReqUploadOrgExData:
    case ECTReqUserData:
    case ECTReqOrgExData:
      SendRequest(request, 0, -1);
      break;
    case ECTReqNetTest:
      SendRequest(request, 2, commId);
      break;
    case ECTReqGeneralNormal:
    case ECTReqAddPushGeneralNormal:
    case ECTReqUpdatePushGeneralNormal:
    case ECTReqDelPushGeneralNormal:
    case ECTReqGeneralFinance:
    {
      // The general-index family all carry the market id right after the base.
      int marketId = -1;
      if (request->m_eCommType == ECTReqGeneralFinance)
        marketId = static_cast<CMmiReqGeneralFinance*>(request)->m_iMarketId;
      else if (request->m_eCommType == ECTReqGeneralNormal)
        marketId = static_cast<CMmiReqGeneralNormal*>(request)->m_iMarketId;
      else if (request->m_eCommType == ECTReqAddPushGeneralNormal)
        marketId = static_cast<CMmiReqAddPushGeneralNormal*>(request)->m_iMarketId;
      else if (request->m_eCommType == ECTReqUpdatePushGeneralNormal)
        marketId = static_cast<CMmiReqUpdatePushGeneralNormal*>(request)->m_iMarketId;
      else
        marketId = static_cast<CMmiReqDelPushGeneralNormal*>(request)->m_iMarketId;
      if (IsIndexMarket(marketId))
        SendSideRequest(request, commId);
      break;
    }
    case ECTReqFundHold:
      RequestFundHold(request);
      SendSideRequest(request, commId);
      break;
    case ECTReqMinuteBS:
      SendRequest(request, 0, commId);
      break;
    case ECTReqMerchTrendIndex:
    case ECTReqMerchAution:
    case ECTReqAddPushMerchTrendIndex:
    case ECTReqUpdatePushMerchTrendIndex:
    case ECTReqDelPushMerchTrendIndex:
    case ECTReqAddPushMinuteBS:
    case ECTReqUpdatePushMinuteBS:
    case ECTReqDelPushMinuteBS:
    case ECTReqMonitor:
      SendSideRequest(request, commId);
      break;
    default:
      break;
  }
}

void CViewData::RequestPublicFile(const CMmiCommBase* request)
{
  auto* r = static_cast<const CMmiReqPublicFile*>(request);
  CMerch* merch = FindMerch(r->m_iMarketId, r->m_StrCode);
  if (!merch)
    return;
  // A file is current for 7,199,999 s after it was received (CMerch::kPublicFileMaxAge).
  const CGmtTime now = GetServerTime();
  if (r->m_eFileType == 0)
  {
    if (merch->IsWeightDataStale(now))
      SendRequest(const_cast<CMmiCommBase*>(request), 0, -1);
  }
  else if (r->m_eFileType == 1)
  {
    if (!merch->IsFinanceDataStale(now))
      PostToOwner(UM_ViewData_PublicFileUpdate, (WPARAM)merch, 1);
    else
      SendRequest(const_cast<CMmiCommBase*>(request), 0, -1);
  }
}

void CViewData::RequestFundHold(CMmiCommBase* request)
{
  if (m_mapFundHoldings.empty())
  {
    CFile file;
    if (file.Open(GetRootPath() + L"offlinedata\\FundHold.dat", CFile::modeRead))
    {
      const ULONGLONG length = file.GetLength();
      std::vector<uint8_t> bytes((size_t)length);
      if (length == 0 || file.Read(bytes.data(), (UINT)length) == length)
        m_uiFundHoldCrc = platform::Crc32(bytes.data(), bytes.size());
    }
  }
  static_cast<CMmiReqFundHold*>(request)->m_uiReserved = m_uiFundHoldCrc;
}

void CViewData::RequestRealtimePrices(const CMmiCommBase* request)
{
  const auto* r = static_cast<const CMmiReqRealtimePrice*>(request);
  std::vector<CMerchKey> pending;
  for (const CMerchKey& key : KeysOf(*r))
  {
    CMerch* merch = FindMerch(key.m_iMarketId, key.m_StrCode);
    if (!merch)
      continue;
    if (HasDataOfKind(merch, EDSTPrice) && IsLive(merch, EDSTPrice) && m_mapPushPrice.count(merch))
    {
      PostToOwner(UM_ViewData_PriceUpdate, (WPARAM)merch);
      continue;
    }
    pending.push_back(key);
  }
  while (!pending.empty())
  {
    const CMerchKey first = pending.front();
    pending.erase(pending.begin());
    const int service = ServiceIdOf(first.m_iMarketId, EDSTPrice);
    if (service < 0)
      continue;
    CMmiReqRealtimePrice group;
    group.m_iMarketId = first.m_iMarketId;
    group.m_StrCode = first.m_StrCode;
    for (int i = (int)pending.size() - 1; i >= 0; --i)
    {
      const int other = ServiceIdOf(pending[i].m_iMarketId, EDSTPrice);
      if (other < 0 || other == service)
      {
        if (other == service)
          group.m_aMerchMore.Add(pending[i]);
        pending.erase(pending.begin() + i);
      }
    }
    long taken = -1;
    SendRequest(&group, 0, -1, &taken);
    if (taken == -1)
      continue;
    const T_PushServerAndTime record{taken, GetServerTime()};
    for (const CMerchKey& key : KeysOf(group))
      if (CMerch* merch = FindMerch(key.m_iMarketId, key.m_StrCode))
        m_mapPushPrice[merch] = record;
  }
}

void CViewData::RequestRealtimeTicks(const CMmiCommBase* request)
{
  const auto* r = static_cast<const CMmiReqRealtimeTick*>(request);
  std::vector<CMerchKey> pending;
  for (const CMerchKey& key : KeysOf(*r))
  {
    CMerch* merch = FindMerch(key.m_iMarketId, key.m_StrCode);
    if (!merch)
      continue;
    if (HasDataOfKind(merch, EDSTTick) && IsLive(merch, EDSTTick) && m_mapPushTick.count(merch))
    {
      PostToOwner(UM_ViewData_TickUpdate, (WPARAM)merch);
      continue;
    }
    pending.push_back(key);
  }
  if (pending.empty())
    return;
  CMmiReqRealtimeTick req;
  req.m_iMarketId = pending[0].m_iMarketId;
  req.m_StrCode = pending[0].m_StrCode;
  for (size_t i = pending.size() - 1; i >= 1; --i)
    req.m_aMerchMore.Add(pending[i]);
  long taken = -1;
  SendRequest(&req, 0, -1, &taken);
  if (taken == -1)
    return;
  const T_PushServerAndTime record{taken, GetServerTime()};
  for (const CMerchKey& key : KeysOf(req))
    if (CMerch* merch = FindMerch(key.m_iMarketId, key.m_StrCode))
      m_mapPushTick[merch] = record;
}

void CViewData::RequestRealtimeLevel2(const CMmiCommBase* request)
{
  const auto* r = static_cast<const CMmiReqRealtimeLevel2*>(request);
  CMerch* merch = FindMerch(r->m_iMarketId, r->m_StrCode);
  if (!merch)
    return;
  if (HasDataOfKind(merch, EDSTLevel2) && IsLive(merch, EDSTLevel2) && m_mapPushLevel2.count(merch))
  {
    PostToOwner(UM_ViewData_Level2Update, (WPARAM)merch);
    return;
  }
  if (ServiceIdOf(r->m_iMarketId, EDSTLevel2) < 0)
    return;
  CMmiReqRealtimeLevel2 req;
  req.m_iMarketId = r->m_iMarketId;
  req.m_StrCode = r->m_StrCode;
  long taken = -1;
  SendRequest(&req, 0, -1, &taken);
  if (taken != -1)
    m_mapPushLevel2[merch] = T_PushServerAndTime{taken, GetServerTime()};
}

namespace {

// Fills one registration from merchandise in gathering order: the last gathered is its own key, the
// others follow in its list in gathering order.
template <class Req>
void FillRegistration(Req& out, const std::vector<CMerch*>& gathered)
{
  const CMerch* own = gathered.back();
  out.m_iMarketId = own->m_iMarketId;
  out.m_StrCode = own->m_StrCode;
  for (size_t i = 0; i + 1 < gathered.size(); ++i)
    out.m_aMerchMore.Add(CMerchKey(gathered[i]->m_iMarketId, gathered[i]->m_StrCode));
}

}  // namespace

void CViewData::RequestPushRegistration(const CMmiCommBase* request)
{
  const E_CommType type = request->m_eCommType;
  int kind = EDSTPrice;
  CPushMap* map = &m_mapPushPrice;
  std::vector<CMerchKey> keys;
  if (type == ECTRegisterPushTick)
  {
    kind = EDSTTick;
    map = &m_mapPushTick;
    keys = KeysOf(*static_cast<const CMmiRegisterPushTick*>(request));
  }
  else if (type == ECTRegisterPushLevel2)
  {
    kind = EDSTLevel2;
    map = &m_mapPushLevel2;
    keys = KeysOf(*static_cast<const CMmiRegisterPushLevel2*>(request));
  }
  else
    keys = KeysOf(*static_cast<const CMmiRegisterPushPrice*>(request));

  const CPushMap previous = *map;
  map->clear();
  std::vector<T_ActiveService> services;
  bool servicesFetched = false;
  auto fetchServices = [&] {
    if (!servicesFetched && m_Hooks.GetActiveServiceList)
      m_Hooks.GetActiveServiceList(services);
    servicesFetched = true;
  };
  std::vector<std::pair<CMerch*, long>> chosen;
  for (const CMerchKey& key : keys)
  {
    CMerch* merch = FindMerch(key.m_iMarketId, key.m_StrCode);
    if (!merch || !IsLive(merch, kind))
      continue;
    if (std::any_of(chosen.begin(), chosen.end(), [&](const auto& c) { return c.first == merch; }))
      continue;
    long commId = -1;
    auto prev = previous.find(merch);
    // A merchandise stays on the link that carries its pushes while that link is up. A link the program
    // stopped (the connect command and the ranking stop links without a disconnection notice) carries
    // nothing: the merchandise is placed anew, or its pushes would be registered on a link that is gone.
    if (prev != previous.end() && m_Hooks.GetActiveServiceList)
    {
      fetchServices();
      if (!IsLinkListed(services, prev->second.m_lCommId))
        prev = previous.end();
    }
    if (prev != previous.end())
      commId = prev->second.m_lCommId;
    else
    {
      const int service = ServiceIdOf(merch->m_iMarketId, kind);
      if (service < 0)
        continue;
      fetchServices();
      for (const T_ActiveService& s : services)
        if (s.m_iServiceId == service && !s.m_aCommIds.empty())
        {
          commId = s.m_aCommIds.front();
          break;
        }
      if (commId == -1)
        continue;
    }
    chosen.emplace_back(merch, commId);
  }

  const bool anyChosen = !chosen.empty();
  const CGmtTime now = GetServerTime();
  while (!chosen.empty())
  {
    const long commId = chosen.back().second;
    std::vector<CMerch*> group;
    for (int i = (int)chosen.size() - 1; i >= 0; --i)
      if (chosen[(size_t)i].second == commId)
      {
        group.push_back(chosen[(size_t)i].first);
        chosen.erase(chosen.begin() + i);
      }
    int sent = 0;
    if (type == ECTRegisterPushTick)
    {
      CMmiRegisterPushTick reg;
      FillRegistration(reg, group);
      sent = SendRequest(&reg, 0, commId);
    }
    else if (type == ECTRegisterPushLevel2)
    {
      CMmiRegisterPushLevel2 reg;
      FillRegistration(reg, group);
      sent = SendRequest(&reg, 0, commId);
    }
    else
    {
      CMmiRegisterPushPrice reg;
      FillRegistration(reg, group);
      sent = SendRequest(&reg, 0, commId);
    }
    // Only a registration the link took is recorded: a record stands for pushes that come, and answers the
    // views' requests from the merchandise's own figures. A link that is connected but not yet authenticated
    // (a server just taken over) refuses it; its merchandise are asked for when the link is authenticated.
    if (sent <= 0)
      continue;
    for (CMerch* merch : group)
      (*map)[merch] = T_PushServerAndTime{commId, now};
  }

  if (type == ECTRegisterPushPrice && !anyChosen && !previous.empty())
  {
    std::vector<long> sent;
    for (const auto& entry : previous)
    {
      if (std::find(sent.begin(), sent.end(), entry.second.m_lCommId) != sent.end())
        continue;
      sent.push_back(entry.second.m_lCommId);
      CMmiRegisterPushPrice cancel;
      cancel.m_iMarketId = -1;
      SendRequest(&cancel, 0, entry.second.m_lCommId);
    }
  }
}

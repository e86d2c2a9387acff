/*
 * Answers requests on one thread while library threads bring in the server's answers, and keeps
 * the two sides apart. A request may first be answered from the offline store, then goes to the
 * link manager and is listed in m_aPending under its serial. Library threads note finished serials
 * and lost connections under m_EventLock; FreeAnsweredNodes later applies those notes, so
 * m_aPending itself needs no lock. Each incoming message is stored, checked for a newer server
 * time, queued and then announced, in that order.
 */
#include "libs/quotehub/DataManager.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>

#include "libs/linkhub/AbsCommManager.h"
#include "libs/linkhub/CommManager.h"
#include "model/MmiCommQuote.h"

namespace {

// A steady clock never jumps when the system time is changed, so the difference of two readings is
// a true waiting time.
int64_t SteadyMilliseconds()
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The store's period of a K-line answer's kind; EKTBCount for kinds the store does not keep.
CAbsOfflineDataManager::E_KLineTypeBase StorePeriod(E_KLineTypeBase eKind)
{
  // The plain names belong to the model's enum and the qualified ones to the store's; they are
  // matched by name because the two are separate types.
  switch (eKind)
  {
  case EKTBMinute: return CAbsOfflineDataManager::EKTBMinute;
  case EKTBDay: return CAbsOfflineDataManager::EKTBDay;
  case EKTBMinute5: return CAbsOfflineDataManager::EKTB5Min;
  case EKTBHour: return CAbsOfflineDataManager::EKTBHour;
  case EKTBMonth: return CAbsOfflineDataManager::EKTBMonth;
  default: return CAbsOfflineDataManager::EKTBCount;
  }
}

// Arrays with different ARG are different types, so the elements are copied one by one into the
// CArray<T, T> that the store's write calls take.
template <typename T, typename ARG>
CArray<T, T> CopyArray(const CArray<T, ARG>& aFrom)
{
  CArray<T, T> aTo;
  aTo.SetSize(0, aFrom.GetSize());
  for (INT_PTR i = 0; i < aFrom.GetSize(); ++i)
    aTo.Add(aFrom[i]);
  return aTo;
}

// The result points into Msg and lasts only as long as it does; null means the message carries no
// prices.
const CArray<CRealtimePrice*>* PricesOf(const CMmiCommBase& Msg)
{
  if (Msg.m_eCommType == ECTRespRealtimePrice)
    return &static_cast<const CMmiRespRealtimePrice&>(Msg).m_aRealtimePrices;
  if (Msg.m_eCommType == ECTPushPrice)
    return &static_cast<const CMmiPushPrice&>(Msg).m_aRealtimePrices;
  return nullptr;
}

}  // namespace

CDataManager::CDataManager(CAbsCommManager* pCommManager, CAbsOfflineDataManager& OfflineDataManager)
    : m_pCommManager(pCommManager), m_OfflineDataManager(OfflineDataManager), m_Clock(SteadyMilliseconds)
{
}

CDataManager::~CDataManager()
{
  m_RespQueue.Clear();
  // These are the same nodes RequestData put into callers' lists, so no such list may be read
  // after this.
  for (auto& entry : m_aPending)
    delete entry.second.pNode;
  m_aPending.clear();
}

int CDataManager::Construct()
{
  return 1;
}

void CDataManager::SetCommManager(CCommManager* pCommManager)
{
  m_pCommManager = pCommManager;
}

void CDataManager::SetClock(MsClock clock)
{
  // An empty clock falls back to the steady one, so m_Clock can be called without a check.
  m_Clock = clock ? std::move(clock) : MsClock(SteadyMilliseconds);
}

int CDataManager::RequestData(CMmiCommBase* pReq, CArray<CMmiReqNode*>& aReqNodes, int iMode, long lCommId)
{
  // This can free nodes handed out by earlier calls, so callers must not keep those pointers.
  CheckSlowLinks();
  if (pReq == nullptr)
    return 0;
  // Bars already on disk show before the server answers, and while there is no link at all; the server's
  // answer, authoritative for its range, merges over them.
  if (pReq->m_eCommType == ECTReqMerchKLine)
    AnswerKLinesFromStore(*pReq);
  // A return of 0 from here on can still leave a store answer in the queue.
  if (m_pCommManager == nullptr)
    return 0;
  // Mode 0 routes by the request's data service (id -1) or writes on the connection given; mode 2 always
  // writes on the connection given, so without one it has nowhere to go.
  if (iMode == ERMRoute)
    lCommId = lCommId < 0 ? -1 : lCommId;
  else if (iMode != ERMDirect || lCommId < 0)
    return 0;

  T_RequestRet Ret;
  if (m_pCommManager->RequestCommData(pReq, Ret, lCommId) == 0)
    return 0;
  T_Pending Pending;
  Pending.pNode = new CMmiReqNode;
  Pending.pNode->m_lCommId = Ret.iCommunicationId;
  Pending.pNode->m_lSerial = Ret.iSerialNo;
  Pending.pNode->m_eReqType = pReq->m_eCommType;
  Pending.iSentMs = m_Clock();
  // A new serial gets a slot whose pNode is null, which makes the delete below do nothing.
  T_Pending& Slot = m_aPending[Ret.iSerialNo];
  // A serial seen again (the counter wrapped): the older request is long gone.
  delete Slot.pNode;
  Slot = Pending;
  // The caller's list and m_aPending now share one node, and m_aPending remains its owner.
  aReqNodes.Add(Pending.pNode);
  return 1;
}

int CDataManager::GetRespCount()
{
  return m_RespQueue.Count();
}

CMmiRespNode* CDataManager::PeekAndRemoveResp()
{
  FreeAnsweredNodes();
  return m_RespQueue.Pop();
}

void CDataManager::SetDataManagerNotify(CDataManagerNotify* pNotify)
{
  // Waits for a notice running on another thread; the mutex is recursive, so a notice may itself
  // call this.
  std::lock_guard<std::recursive_mutex> lock(m_NotifyLock);
  m_pNotify = pNotify;
}

void CDataManager::RemoveDataManagerNotify(CDataManagerNotify* pNotify)
{
  // Notices run under this lock, so once it is taken no notice to the old object is under way.
  std::lock_guard<std::recursive_mutex> lock(m_NotifyLock);
  // If A was replaced by B, a late removal of A leaves B in place.
  if (m_pNotify == pNotify)
    m_pNotify = nullptr;
}

void CDataManager::OnCommunicationTimeout(long lCommId)
{
  // ForgetComm only makes a note; the call after it applies the note at once, together with any
  // others waiting.
  ForgetComm(lCommId);
  FreeAnsweredNodes();
}

void CDataManager::RemoveAllResp()
{
  // Requests still unanswered stay listed, and their answers will be queued as usual.
  m_RespQueue.Clear();
}

void CDataManager::CheckSlowLinks()
{
  // Answers already noted are applied first, so a request that has its answer is not counted as
  // slow.
  FreeAnsweredNodes();
  if (m_aPending.empty())
    return;
  std::set<long> aSlowComms;
  const int64_t iNowMs = m_Clock();
  for (auto it = m_aPending.begin(); it != m_aPending.end();)
  {
    // With a request sent at 1000, a check at 30999 gives 29999 and keeps it; at 31000 the
    // difference is 30000 and it is dropped.
    if (iNowMs - it->second.iSentMs >= kSlowLinkMs)
    {
      aSlowComms.insert(it->second.pNode->m_lCommId);
      delete it->second.pNode;
      it = m_aPending.erase(it);
    }
    else
      ++it;
  }
  // Raised after the walk, so a notify object that calls back into the manager cannot upset the
  // iterator; the set gives one notice for several slow requests on a connection.
  for (long lCommId : aSlowComms)
    Notify([lCommId](CDataManagerNotify& n) { n.OnCommTimeout(lCommId, 2); });
}

void CDataManager::OnDataServiceConnected(long lServiceId)
{
  Notify([lServiceId](CDataManagerNotify& n) { n.OnDataServerReconnected(lServiceId); });
}

void CDataManager::OnDataServiceDisconnected(long lServiceId)
{
  Notify([lServiceId](CDataManagerNotify& n) { n.OnDataServiceDisconnected(lServiceId); });
}

void CDataManager::OnServerResponse(long lSerial, long lCommId, CMmiCommBase* pMsg)
{
  if (pMsg == nullptr)
    return;
  if (lSerial >= 0)
  {
    // Noted before the answer is queued, so the request is normally settled by the time its answer
    // is taken.
    std::lock_guard<std::mutex> lock(m_EventLock);
    m_aAnsweredSerials.push_back(lSerial);
  }
  // Both calls read pMsg and must come before Push: once queued, the UI thread may take the node
  // and delete it.
  StoreOffline(*pMsg);
  ReportServerTime(*pMsg);
  // Ownership of pMsg passes to the queued node, and with it to whoever takes the node.
  m_RespQueue.Push(new CMmiRespNode(pMsg, lCommId, lSerial));
  Notify([](CDataManagerNotify& n) { n.OnDataResponse(); });
}

void CDataManager::OnServerConnected(long lCommId)
{
  Notify([lCommId](CDataManagerNotify& n) { n.OnDataServerConnected(lCommId); });
}

void CDataManager::OnServerDisconnected(long lCommId)
{
  // Requests written on a broken connection get no answer.
  ForgetComm(lCommId);
  Notify([lCommId](CDataManagerNotify& n) { n.OnDataServerDisconnected(lCommId); });
}

void CDataManager::OnServerLongTimeNoRecvData(long lCommId, E_ReConnectType eType)
{
  const int iKind = (int)eType;
  // Requests on the connection stay listed here; a disconnect, OnCommunicationTimeout or the
  // slow-link check removes them.
  Notify([lCommId, iKind](CDataManagerNotify& n) { n.OnCommTimeout(lCommId, iKind); });
}

bool CDataManager::AnswerKLinesFromStore(const CMmiCommBase& Req)
{
  const auto& KLineReq = static_cast<const CMmiReqMerchKLine&>(Req);
  const CAbsOfflineDataManager::E_KLineTypeBase ePeriod = StorePeriod(KLineReq.m_eKLineTypeBase);
  if (ePeriod == CAbsOfflineDataManager::EKTBCount)
    return false;
  CArray<CKLine, CKLine> aBars;
  // A count request passes its count negated: m_iCount 200 becomes -200, the 200 bars ending at or
  // before m_TimeStart. Zero or less is refused, as negating it would not ask for bars backwards.
  if (KLineReq.m_eReqType == ERTTimeRange)
    m_OfflineDataManager.ReadOfflineKLines(KLineReq.m_iMarketId, KLineReq.m_StrCode, ePeriod,
                                           CAbsOfflineDataManager::EOKTVipData, KLineReq.m_TimeStart,
                                           KLineReq.m_TimeEnd, aBars);
  else if (KLineReq.m_eReqType == ERTCountBefore && KLineReq.m_iCount > 0)
    m_OfflineDataManager.ReadOfflineKLines(KLineReq.m_iMarketId, KLineReq.m_StrCode, ePeriod,
                                           CAbsOfflineDataManager::EOKTVipData, KLineReq.m_TimeStart,
                                           -(long)KLineReq.m_iCount, aBars);
  else
    return false;
  // Nothing is queued for an empty read, so the hub does not take it for an answer without bars.
  if (aBars.GetSize() == 0)
    return false;
  auto* pResp = new CMmiRespMerchKLine;
  pResp->m_MerchKLineNode.m_iMarketId = KLineReq.m_iMarketId;
  pResp->m_MerchKLineNode.m_StrCode = KLineReq.m_StrCode;
  pResp->m_MerchKLineNode.m_eKLineTypeBase = KLineReq.m_eKLineTypeBase;
  pResp->m_MerchKLineNode.m_aKLines.SetSize(0, aBars.GetSize());
  for (INT_PTR i = 0; i < aBars.GetSize(); ++i)
    pResp->m_MerchKLineNode.m_aKLines.Add(aBars[i]);
  // Serial -1 ties this to no request, so the server request that follows still waits for its own
  // answer. Pushing directly also avoids writing the bars back to the store.
  m_RespQueue.Push(new CMmiRespNode(pResp, -1, -1));
  Notify([](CDataManagerNotify& n) { n.OnDataResponse(); });
  return true;
}

void CDataManager::StoreOffline(const CMmiCommBase& Msg)
{
  switch (Msg.m_eCommType)
  {
  case ECTRespMerchKLine:
  {
    const CMerchKLineNode& Node = static_cast<const CMmiRespMerchKLine&>(Msg).m_MerchKLineNode;
    const CAbsOfflineDataManager::E_KLineTypeBase ePeriod = StorePeriod(Node.m_eKLineTypeBase);
    if (ePeriod == CAbsOfflineDataManager::EKTBCount || Node.m_aKLines.GetSize() == 0)
      return;
    m_OfflineDataManager.WriteOfflineKLines(Node.m_iMarketId, Node.m_StrCode, ePeriod,
                                            CAbsOfflineDataManager::EOKTVipData, CopyArray(Node.m_aKLines));
    return;
  }
  case ECTRespMerchTimeSales:
  {
    const CMerchTimeSales& Sales = static_cast<const CMmiRespMerchTimeSales&>(Msg).m_MerchTimeSales;
    if (Sales.m_aTicks.GetSize() == 0)
      return;
    m_OfflineDataManager.WriteOfflineTicks(Sales.m_iMarketId, Sales.m_StrCode, CopyArray(Sales.m_aTicks));
    return;
  }
  case ECTRespRealtimePrice:
  case ECTPushPrice:
  {
    // Only complete quotes make a snapshot; an incremental one leaves the values it does not carry at 0.
    for (const CRealtimePrice* pPrice : *PricesOf(Msg))
    {
      if (pPrice != nullptr && pPrice->m_iUpdateMode == 0 && !pPrice->m_StrCode.IsEmpty())
        m_OfflineDataManager.WriteOfflineRealtimePrice(*pPrice);
    }
    return;
  }
  default:
    return;
  }
}

void CDataManager::ReportServerTime(const CMmiCommBase& Msg)
{
  const CArray<CRealtimePrice*>* pPrices = PricesOf(Msg);
  if (pPrices == nullptr)
    return;
  // Without a valid stamp this stays 0, which is never newer than the last reported time, so
  // nothing is raised.
  int64_t iNewest = 0;
  for (const CRealtimePrice* pPrice : *pPrices)
  {
    if (pPrice != nullptr && pPrice->m_TimeCurrent.IsValid())
      iNewest = std::max<int64_t>(iNewest, pPrice->m_TimeCurrent.m_Time.GetTime());
  }
  // Quotes of a merchandise that has not traded for a while carry old stamps: only a newer time counts.
  // Compared and reported under the notify lock, so two threads never report out of order.
  std::lock_guard<std::recursive_mutex> lock(m_NotifyLock);
  // After 1000 was reported, stamps 990 and 1005 report 1005; a later 1005 or 1003 reports
  // nothing.
  if (iNewest <= m_iLastServerTime.load())
    return;
  // Recorded even with no notify object set, so one set later hears only of newer times.
  m_iLastServerTime = iNewest;
  if (m_pNotify != nullptr)
    m_pNotify->OnServerTime(CGmtTime(iNewest));
}

void CDataManager::FreeAnsweredNodes()
{
  std::vector<long> aAnswered, aLost;
  {
    // Swapping empties the shared lists in one short step, so library threads do not wait while
    // nodes are freed.
    std::lock_guard<std::mutex> lock(m_EventLock);
    aAnswered.swap(m_aAnsweredSerials);
    aLost.swap(m_aLostComms);
  }
  for (long lSerial : aAnswered)
  {
    // The serial may be gone already, dropped as slow or with its connection.
    auto it = m_aPending.find(lSerial);
    if (it != m_aPending.end())
    {
      delete it->second.pNode;
      m_aPending.erase(it);
    }
  }
  if (aLost.empty())
    return;
  for (auto it = m_aPending.begin(); it != m_aPending.end();)
  {
    if (std::find(aLost.begin(), aLost.end(), it->second.pNode->m_lCommId) != aLost.end())
    {
      delete it->second.pNode;
      it = m_aPending.erase(it);
    }
    else
      ++it;
  }
}

void CDataManager::ForgetComm(long lCommId)
{
  std::lock_guard<std::mutex> lock(m_EventLock);
  m_aLostComms.push_back(lCommId);
}

template <typename F>
void CDataManager::Notify(F&& f)
{
  // The lock covers both the test and the call, so the object cannot be removed between them. With
  // none set, the notice is dropped, not kept for later.
  std::lock_guard<std::recursive_mutex> lock(m_NotifyLock);
  if (m_pNotify != nullptr)
    f(*m_pNotify);
}

#include "libs/linkhub/Communication.h"

#include <new>
#include <vector>

#include "common/TraceText.h"
#include "libs/linkhub/ClientHeader.h"
#include "libs/linkhub/CommManager.h"
#include "libs/linkhub/DataService.h"
#include "libs/linkhub/LinkTimerPool.h"
#include "libs/linkhub/PackFrame.h"
#include "libs/linkhub/RequestPacker.h"
#include "libs/linkhub/WireTypes.h"
#include "model/MmiCommSession.h"
#include "platform/core/Clock.h"

namespace {

long NowSeconds()
{
  return (long)(platform::WallClockMilliseconds() / 1000);
}

}  // namespace

CCommunication::CCommunication(long commId, const auth::_ServerInfo& server, CCommManager& manager)
    : CXTimerAgent(&LinkTimerPool()),
      m_iCommunicationId(commId),
      m_StrName(server.Na),
      m_StrAddress(server.IP),
      m_StrRemark(server.Remark),
      m_iID(server.ID),
      m_iPort(server.Port),
      m_iHtPt(server.HtPt),
      m_iOL(server.OL),
      m_iMax(server.Max),
      m_iGP(server.GP),
      m_iNT(server.NT),
      m_pCommManager(&manager)
{
}

CCommunication::~CCommunication()
{
  KillTimer(kSilenceTimerId);
  StopProccessUnPack();  // the manager stopped the connection already; this only makes sure
  m_pSocketClient.reset();
}

unsigned long CCommunication::Construct()
{
  if (m_pSocketClient) return m_bSocketUsable ? 1 : 0;
  m_pSocketClient.reset(new (std::nothrow) CSocketClient(*this));
  if (!m_pSocketClient) return 0;
  m_bSocketUsable = m_pSocketClient->Construct() != 0;
  return m_bSocketUsable ? 1 : 0;
}

void CCommunication::SetProxy(const CProxyInfo& proxy)
{
  CCriticalLockGuard guard(m_LockProxy);
  m_ProxyInfo = proxy;
}

bool CCommunication::ChangeAuthState(E_AuthState from, E_AuthState to)
{
  int expected = from;
  return m_eAuthState.compare_exchange_strong(expected, to);
}

long CCommunication::GetSocketState() const
{
  return HasSocket() ? m_pSocketClient->GetSocketState() : 0;
}

DWORD CCommunication::GetTimeLastSend() const
{
  return HasSocket() ? m_pSocketClient->GetTimeLastSend() : 0;
}

DWORD CCommunication::GetTimeLastRecv() const
{
  return HasSocket() ? m_pSocketClient->GetTimeLastRecv() : 0;
}

unsigned long CCommunication::StartService(DWORD delayMs)
{
  if (!HasSocket()) return 0;
  if (m_pSocketClient->GetSocketState() != CSocketClient::kStateIdle) return 0;
  StopService();
  m_bDecodeError = 0;  // a restarted link starts clean
  {
    CCriticalLockGuard guard(m_LockProxy);
    m_pSocketClient->SetProxy(m_ProxyInfo);
  }
  // The unpack thread runs before the attempt starts: the first packets may arrive at once.
  StartProccessUnPack();
  if (!m_pSocketClient->ConnectServer(m_StrAddress, m_iPort, delayMs)) {
    StopProccessUnPack();  // another start won
    return 0;
  }
  return 1;
}

void CCommunication::StopService()
{
  m_bConnected = 0;
  m_eAuthState = EASNotAuth;
  StopProccessUnPack();
  m_bNoDataReported = 0;
  KillTimer(kSilenceTimerId);
  m_uiTimeBeginUnpack = 0;
  if (HasSocket()) m_pSocketClient->DisConnect();
  // A service whose preferred server this is no longer has it, nor one that this link alone provided (a
  // stopped link that had taken over from the preferred one): nothing is reported for that, and the next
  // server that authenticates announces the service again, so that its data is asked for again. (Were only the
  // preferred server's stop to clear the flag, the server taking over would never be announced and the
  // service's data never asked for again: lost data.)
  const CArray<CDataService*, CDataService*> services = CopyDataServices();
  for (CDataService* service : services)
    service->OnCommnicationStopped(service->BeFirstCommunication(m_StrAddress, m_iPort) != 0);
}

long CCommunication::RequestNow(CMmiCommBase* msg)
{
  if (!HasSocket() || !msg) return -1;
  const long serial = m_pCommManager->GetCommSerialNo();
  CDataStream packet;
  if (!packet.Construct()) return -1;
  const BYTE compress = m_pCommManager->IsCompressPackage() ? linkwire::kCompressRequested : linkwire::kCompressNone;
  if (!PackRequest(serial, msg, compress, packet)) return -1;
  // Known before the request can be answered.
  NoteSentRequest(serial, msg->m_eCommType);
  if (msg->m_eCommType == ECTReqAuth) m_lAuthSerial = serial;
  if (!m_pSocketClient->GetSendStream().Copy(packet)) return -1;
  return serial;
}

void CCommunication::NoteSentRequest(long serial, int type)
{
  if (serial <= 0) return;
  CCriticalLockGuard guard(m_LockSentRequests);
  m_aSentRequests[(size_t)serial % kSentTypeSlots] = {serial, type};
}

int CCommunication::SentRequestType(long serial)
{
  if (serial <= 0) return ECTCount;
  CCriticalLockGuard guard(m_LockSentRequests);
  const T_SentRequest& sent = m_aSentRequests[(size_t)serial % kSentTypeSlots];
  return sent.serial == serial ? sent.type : (int)ECTCount;
}

void CCommunication::AddDataService(CDataService* service)
{
  if (!service) return;
  CCriticalLockGuard guard(m_LockDataService);
  for (CDataService* existing : m_aDataServices)
    if (existing == service) return;
  m_aDataServices.Add(service);
}

void CCommunication::RemoveAllDataServices()
{
  CCriticalLockGuard guard(m_LockDataService);
  m_aDataServices.RemoveAll();
}

CArray<CDataService*, CDataService*> CCommunication::CopyDataServices()
{
  CCriticalLockGuard guard(m_LockDataService);
  return m_aDataServices;
}

void CCommunication::GetServerSummary(CString& address, unsigned long& port, CString& text, CProxyInfo& proxy)
{
  address = m_StrAddress;
  port = (unsigned long)m_iPort;
  text.Empty();
  CCriticalLockGuard guard(m_LockProxy);
  proxy = m_ProxyInfo;
}

void CCommunication::GetServerState(CServerState& out)
{
  out.m_iConnected = (int32_t)IsConnected();
  out.m_eAuthState = GetAuthState();
  out.m_uiConnectSeconds = 0;
  out.m_uiSendBytes = 0;
  out.m_uiRecvBytes = 0;
  if (HasSocket()) {
    if (IsConnected()) out.m_uiConnectSeconds = (uint32_t)((timeGetTime() - m_pSocketClient->GetTimeConnected()) / 1000);
    out.m_uiSendBytes = (uint32_t)m_pSocketClient->GetSendStream().GetStreamWriteLength();
    out.m_uiRecvBytes = (uint32_t)m_pSocketClient->GetRecvStream().GetStreamWriteLength();
  }
  out.m_uiPingTime = (uint32_t)m_uiPingTime;
  out.m_StrName = m_StrName;
  out.m_StrAddress = m_StrAddress;
  out.m_StrRemark = m_StrRemark;
  out.m_iCommunicationId = (int32_t)m_iCommunicationId;
  out.m_iID = (int32_t)m_iID;
  out.m_iPort = (int32_t)m_iPort;
  out.m_iHtPt = (int32_t)m_iHtPt;
  out.m_iOL = (int32_t)m_iOL;
  out.m_iMax = (int32_t)m_iMax;
  out.m_iGP = (int32_t)m_iGP;
  out.m_iNT = (int32_t)m_iNT;
  out.m_iRank = (int32_t)m_iRank;
  out.m_iScore = (int32_t)m_iScore;
}

unsigned long CCommunication::IsSupportService(long market, auth::E_DataServiceType kind)
{
  auth::iServiceDispose* dispose = m_pCommManager->GetServiceDispose();
  if (!dispose) return 0;
  const int serviceId = dispose->GetServiceId((int)market, (int)kind);
  if (serviceId == -1) return 0;
  CCriticalLockGuard guard(m_LockDataService);
  for (CDataService* service : m_aDataServices)
    if (service->GetServiceId() == serviceId) return 1;
  return 0;
}

// ---- socket slots ----

void CCommunication::OnSocketConnected()
{
  m_bConnected = 1;
  m_bNoDataReported = 0;
  KillTimer(kSilenceTimerId);
  SetTimer(kSilenceTimerId, kSilenceTimerMs);
  m_pCommManager->OnServerConnected(m_iCommunicationId);
}

void CCommunication::OnSocketRecvOneOrMore()
{
  CDataStream& in = m_pSocketClient->GetRecvStream();
  if (in.GetValidDataLength() <= 0) return;

  std::vector<CDataStream*> packets;
  bool frameError = false;
  bool reportStall = false;
  in.Lock();
  const signed char* data = in.Ptr();
  const long valid = in.GetValidDataLength();
  long consumed = 0;
  while (consumed < valid) {
    const long length = GetOnePackLen((const BYTE*)data + consumed, valid - consumed);
    if (length < 0) {
      frameError = true;
      break;
    }
    if (length == 0) {
      reportStall = MakeUnpackOnePackInTime();
      break;
    }
    m_uiTimeBeginUnpack = 0;
    auto* packet = new (std::nothrow) CDataStream;
    if (packet && packet->Construct(length) && packet->Write(data + consumed, length, 1) == length) {
      packets.push_back(packet);
    } else {
      delete packet;  // out of memory: the packet is lost, the stream stays in step
    }
    consumed += length;
  }
  if (consumed > 0 && !in.Skip(consumed)) {
    PostTraceText(L"###C %d OnSocketRecvOneOrMore() 丢弃刚刚解析的包长度失败: %d %d!!!!!!!!!", m_iCommunicationId,
                  in.GetValidDataLength(), consumed);
  }
  in.UnLock();

  for (CDataStream* packet : packets) {
    AddDataToUnPack(packet->Ptr(), (int)packet->GetValidDataLength());
    delete packet;
  }

  if (frameError || m_bDecodeError.load()) {
    PostTraceText(L"###C %d OnSocketRecvOneOrMore() ERROR 4 -> 出错了, 重连下一台服务器", m_iCommunicationId);
    StopService();
    OnSocketError();
    return;
  }
  if (reportStall) {
    m_pCommManager->OnServerLongTimeNoRecvData(m_iCommunicationId, ERCTPackNotComplete);
    PostTraceText(L"###C : 解一个包的时间太长了, m_uiTimeBeginUnpack = -1, 通知 ComId = %d 断线重连... \n",
                  m_iCommunicationId);
  }
}

bool CCommunication::MakeUnpackOnePackInTime()
{
  const DWORD begin = m_uiTimeBeginUnpack.load();
  if (begin == (DWORD)-1) return false;
  const DWORD now = timeGetTime();
  if (begin == 0) {
    m_uiTimeBeginUnpack = now;
    return false;
  }
  if ((DWORD)(now - begin) < kStallMs) return false;
  m_uiTimeBeginUnpack = (DWORD)-1;
  return true;
}

void CCommunication::OnSocketError()
{
  m_bConnected = 0;
  m_eAuthState = EASNotAuth;
  m_pCommManager->OnServerDisconnected(m_iCommunicationId);
  PostTraceText(L"###C OnSocketError() %d %s %s:%d, 时间:%d ", m_iCommunicationId, m_StrName, m_StrAddress, m_iPort,
                NowSeconds());
  // Over a copy: a data service may start or stop connections (this one too) while it fails over.
  const CArray<CDataService*, CDataService*> services = CopyDataServices();
  for (CDataService* service : services) service->OnCommnicationError(m_iCommunicationId);
}

void CCommunication::OnXTimer(long id)
{
  if (id != kSilenceTimerId || !HasSocket()) return;
  // Counted from the connection when nothing has come since it began: the last byte of an earlier connection
  // says nothing of this one, and a link that brings nothing at all (a server that takes the connection and
  // never answers) is as silent as one that stopped. (Counted from the last byte alone, such a link would never be
  // reported and its frozen prices would pass for live ones: a failure reported as success.)
  DWORD last = m_pSocketClient->GetTimeLastRecv();
  const DWORD connected = m_pSocketClient->GetTimeConnected();
  if (last == 0 || (int32_t)(last - connected) < 0) last = connected;
  const DWORD now = timeGetTime();
  if (last == 0 || m_bNoDataReported.load() || (int32_t)(now - last) <= 0 || (DWORD)(now - last) < kStallMs) return;
  long expected = 0;
  if (!m_bNoDataReported.compare_exchange_strong(expected, 1)) return;
  PostTraceText(L"###C [ERCTNoDataAtAll]: 服务器 %d 很久没有收到数据啦... 通知上面重连", m_iCommunicationId);
  m_pCommManager->OnServerLongTimeNoRecvData(m_iCommunicationId, ERCTNoDataAtAll);
}

// ---- unpack queue and thread ----

BOOL CCommunication::AddDataToUnPack(const signed char* data, int length)
{
  auto* packet = new (std::nothrow) CDataStream;
  if (!packet || !packet->Construct(length) || packet->Write(data, length, 1) != length) {
    delete packet;
    return FALSE;
  }
  {
    CCriticalLockGuard guard(m_LockQueue);
    m_aUnpackQueue.push_back(packet);
  }
  m_evQueued.SetEvent();
  return TRUE;
}

BOOL CCommunication::PeekDataToUnPack(CDataStream*& out)
{
  CCriticalLockGuard guard(m_LockQueue);
  if (m_aUnpackQueue.empty()) {
    out = nullptr;
    return FALSE;
  }
  out = m_aUnpackQueue.front();
  m_aUnpackQueue.pop_front();
  return TRUE;
}

void CCommunication::ClearDataToUnPack()
{
  CCriticalLockGuard guard(m_LockQueue);
  for (CDataStream* packet : m_aUnpackQueue) delete packet;
  m_aUnpackQueue.clear();
}

BOOL CCommunication::StartProccessUnPack()
{
  CCriticalLockGuard guard(m_LockThread);
  StopProccessUnPack();
  auto stop = std::make_shared<std::atomic<bool>>(false);
  m_pStopUnpack = stop;
  m_pUnpackThread = std::make_unique<std::thread>([this, stop] { ProccessUnPackCallback(*stop); });
  return TRUE;
}

void CCommunication::StopProccessUnPack()
{
  {
    CCriticalLockGuard guard(m_LockThread);
    if (m_pUnpackThread) {
      *m_pStopUnpack = true;
      m_evQueued.SetEvent();
      if (m_pUnpackThread->get_id() == std::this_thread::get_id()) {
        // Stopped from its own deliveries: it ends when the delivery returns.
        m_pUnpackThread->detach();
      } else {
        m_pUnpackThread->join();
      }
      m_pUnpackThread.reset();
      m_pStopUnpack.reset();
    }
  }
  ClearDataToUnPack();
}

void CCommunication::ProccessUnPackCallback(const std::atomic<bool>& stop)
{
  while (!stop.load()) {
    CDataStream* packet = nullptr;
    if (PeekDataToUnPack(packet)) {
      UnPackDataStream(*packet);
      delete packet;
    } else {
      // Every packet queued and every stop sets the event, so the thread sleeps until there is work instead of
      // waking every 16 ms on every link to find the queue empty.
      m_evQueued.Wait();
    }
  }
}

void CCommunication::UnPackDataStream(CDataStream& packet)
{
  CUnPackItemArray items;
  const long result = UnPackOnePack((const BYTE*)packet.Ptr(), packet.GetValidDataLength(), items);
  if (result > 0) {
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
      CMmiCommBase* msg = items[i].pMsg;
      if (!msg) continue;
      if (msg->m_eCommType == ECTRespHeart) {
        delete msg;
        continue;
      }
      if (msg->m_eCommType == ECTRespAuth) {
        PostTraceText(L"###C %d 认证信息返回, 通知初始化市场", m_iCommunicationId);
        m_eAuthState = EASAuthSuccessed;
        const CArray<CDataService*, CDataService*> services = CopyDataServices();
        for (CDataService* service : services) service->OnCommnicationConnected(m_iCommunicationId);
      } else if (msg->m_eCommType == ECTRespError) {
        auto* error = static_cast<CMmiRespError*>(msg);
        error->m_iCommunicationId = (int)m_iCommunicationId;
        // The wire does not say which kind of request failed: the serial does. (Left at 2032, a refused
        // authentication would never reach the user, who would wait on a login that failed: a failure reported
        // as success.)
        error->m_eReqType = SentRequestType(items[i].iSerialNo);
        // The server ended the session, or refused the authentication (a session it no longer knows): the
        // link carries nothing until it authenticates again, which it may. (Left "request written" after a
        // refusal, the link would refuse every later authentication while its socket stays up, and its services
        // would get no data from it again: lost data.)
        if (error->IsSessionInvalid() || (items[i].iSerialNo >= 0 && items[i].iSerialNo == m_lAuthSerial.load()))
          m_eAuthState = EASNotAuth;
      }
      // Ownership of msg passes to the notify object.
      m_pCommManager->OnServerResponse(items[i].iSerialNo, m_iCommunicationId, msg);
    }
  } else if (result == -2) {
    SkipUnKnowPack(packet);
  } else if (result < 0) {
    PostTraceText(L"###C %d OnSocketRecvOneOrMore() ERROR 3", m_iCommunicationId);
    m_bDecodeError = 1;
  }
}

long CCommunication::SkipUnKnowPack(CDataStream& packet)
{
  const signed char* data = packet.Ptr();
  const long length = packet.GetValidDataLength();
  if (!data) {
    PostTraceText(L"###C %d SkipUnKnowPack() pcData = NULL", m_iCommunicationId);
    if (length < 0) PostTraceText(L"###C %d SkipUnKnowPack() iDataLen < 0", m_iCommunicationId);
    return -1;
  }
  if (length < 0) {
    PostTraceText(L"###C %d SkipUnKnowPack() iDataLen < 0", m_iCommunicationId);
    return -1;
  }
  if (length < linkwire::kHeaderSize) {
    PostTraceText(L"###C %d SkipUnKnowPack() iDataLen(%d) < 包头(%d)", m_iCommunicationId, length,
                  linkwire::kHeaderSize);
    return -1;
  }
  T_ClientHeader header;
  T_ClientHeader::Peek(data, length, header);
  if (header.usMark != linkwire::kMark) {
    PostTraceText(L"###C %d SkipUnKnowPack() 找不到包头标志", m_iCommunicationId);
    return -1;
  }
  if (header.uiLen > linkwire::kMaxLen) {
    PostTraceText(L"###C %d SkipUnKnowPack() 包太长 pstClientHeader->stTLVHeader.uiLen:%d", m_iCommunicationId,
                  header.uiLen);
    return -1;
  }
  const long total = (long)header.uiLen + linkwire::kTlvHeaderSize;
  if (length < total) return 0;
  const long bodyLength = (long)header.uiLen - 16;
  if (bodyLength < 0) {
    PostTraceText(L"###C %d SkipUnKnowPack() iLenBody:%d < 0", m_iCommunicationId, bodyLength);
    return -1;
  }
  if (!packet.Skip(total)) {
    PostTraceText(L"###C %d SkipUnKnowPack() Skip 失败", m_iCommunicationId);
    return -1;
  }
  PostTraceText(L"###C %d 丢弃不认识的或解析失败的包: 类型: %d ID: %d 长度: %d ", m_iCommunicationId,
                header.usWireType, header.uiSerial, total);
  return 1;
}

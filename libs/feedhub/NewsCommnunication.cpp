#include "libs/feedhub/NewsCommnunication.h"

#include <new>

#include "common/TraceText.h"
#include "libs/feedhub/NewsAnswerUnpacker.h"
#include "libs/feedhub/NewsManager.h"
#include "libs/feedhub/NewsRequestPacker.h"
#include "model/MmiNews.h"
#include "platform/core/Clock.h"

CNewsCommnunication::CNewsCommnunication(long commId, const auth::_ServerInfo& server, CNewsManager& manager)
    : m_iCommunicationId(commId),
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
      m_pNewsManager(&manager)
{
}

CNewsCommnunication::~CNewsCommnunication()
{
  m_pSocketClient.reset();
}

unsigned long CNewsCommnunication::Construct()
{
  if (m_pSocketClient) return m_bSocketUsable ? 1 : 0;
  m_pSocketClient.reset(new (std::nothrow) CSocketClient(*this));
  if (!m_pSocketClient) return 0;
  m_bSocketUsable = m_pSocketClient->Construct() != 0;
  return m_bSocketUsable ? 1 : 0;
}

void CNewsCommnunication::SetProxy(const CProxyInfo& proxy)
{
  m_ProxyInfo = proxy;
}

DWORD CNewsCommnunication::GetTimeLastSend() const
{
  return HasSocket() ? m_pSocketClient->GetTimeLastSend() : 0;
}

DWORD CNewsCommnunication::GetTimeLastRecv() const
{
  return HasSocket() ? m_pSocketClient->GetTimeLastRecv() : 0;
}

bool CNewsCommnunication::IsStalled(DWORD now, DWORD stallMs) const
{
  if (!IsConnected() || !HasSocket()) return false;
  DWORD heard = m_pSocketClient->GetTimeLastRecv();
  const DWORD connected = m_pSocketClient->GetTimeConnected();
  if (heard == 0 || (int32_t)(connected - heard) > 0) heard = connected;
  const DWORD sent = m_pSocketClient->GetTimeLastSend();
  if (heard == 0 || sent == 0 || (int32_t)(sent - heard) <= 0) return false;
  const int32_t silent = (int32_t)(now - heard);
  return silent >= 0 && (DWORD)silent >= stallMs;
}

void CNewsCommnunication::Restart()
{
  PostTraceText(L"@@@N %d 长时间没有收到服务器数据, 断开重连", m_iCommunicationId);
  StopService();
  OnSocketError();
}

unsigned long CNewsCommnunication::StartService(DWORD delayMs)
{
  if (!HasSocket() || m_pSocketClient->GetSocketState() != CSocketClient::kStateIdle) return 0;
  StopService();
  m_pSocketClient->SetProxy(m_ProxyInfo);
  return m_pSocketClient->ConnectServer(m_StrAddress, m_iPort, delayMs) ? 1 : 0;
}

void CNewsCommnunication::StopService()
{
  long expected = 1;
  if (!m_bConnected.compare_exchange_strong(expected, 0)) return;
  if (HasSocket()) m_pSocketClient->DisConnect();
}

void CNewsCommnunication::Shutdown()
{
  if (!HasSocket()) return;
  m_pSocketClient->DisConnect();
  m_pSocketClient->WaitForSlots();
  m_pSocketClient->DisConnect();  // a slot that was running may have started an attempt
  m_bConnected = 0;
}

long CNewsCommnunication::RequestNow(CMmiNewsBase* msg)
{
  if (!HasSocket() || !msg) return -1;
  const long serial = m_pNewsManager->GetCommSerialNo();
  CDataStream packet;
  if (!packet.Construct()) return -1;
  if (!PackNewsRequest(serial, msg, m_pNewsManager->IsCompressPackage() ? 15 : 0, packet)) return -1;
  if (!m_pSocketClient->GetSendStream().Copy(packet)) return -1;
  return serial;
}

unsigned long CNewsCommnunication::ConnectedSeconds() const
{
  if (!IsConnected() || !HasSocket()) return 0;
  return (unsigned long)((DWORD)(timeGetTime() - m_pSocketClient->GetTimeConnected()) / 1000);
}

void CNewsCommnunication::GetNewsServerState(CNewsServerState& out)
{
  out.m_iConnected = (int32_t)IsConnected();
  out.m_uiConnectSeconds = (uint32_t)ConnectedSeconds();
  out.m_uiSendBytes = HasSocket() ? (uint32_t)m_pSocketClient->GetSendStream().GetStreamWriteLength() : 0;
  out.m_uiRecvBytes = HasSocket() ? (uint32_t)m_pSocketClient->GetRecvStream().GetStreamWriteLength() : 0;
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

void CNewsCommnunication::GetNewsServerSummary(unsigned long& connected, CString& address, unsigned long& port,
                                               unsigned long& seconds)
{
  connected = IsConnected();
  address = m_StrAddress;
  port = (unsigned long)m_iPort;
  seconds = ConnectedSeconds();
}

void CNewsCommnunication::OnSocketConnected()
{
  m_bConnected = 1;
  m_pNewsManager->OnNewsServerConnected(m_iCommunicationId);
}

void CNewsCommnunication::OnSocketRecvOneOrMore()
{
  CDataStream& in = m_pSocketClient->GetRecvStream();
  if (in.GetValidDataLength() <= 0) return;
  bool error = false;
  for (;;) {
    CMmiNewsBase* msg = nullptr;
    long serial = -1;
    in.Lock();
    const long valid = in.GetValidDataLength();
    const long used = valid > 0 ? UnPackNewsPack(in.Ptr(), valid, msg, serial) : 0;
    in.UnLock();
    if (used == 0) break;
    if (used < 0 || !in.Skip(used)) {
      delete msg;
      error = true;
      break;
    }
    m_Backoff.Reset();  // the server speaks the protocol: the next failure reconnects at once
    if (!msg) continue;
    if (msg->m_eNewsType == ENTRespHeart) {
      // Heartbeat answers and the server's error answers share the type and go nowhere (the hub handles
      // neither); an error is traced.
      if (IsNewsErrorAnswer(msg)) PostTraceText(L"@@@N %d 服务器返回错误: %s", m_iCommunicationId, msg->GetSummary());
      delete msg;
      continue;
    }
    m_pNewsManager->OnNewsResponse(serial, m_iCommunicationId, msg);  // the queue's node owns msg
  }
  if (error) {
    PostTraceText(L"@@@N %d OnSocketRecvOneOrMore() 解包出错, 断开重连", m_iCommunicationId);
    StopService();
    OnSocketError();
  }
}

void CNewsCommnunication::WaitForSlots()
{
  if (m_pSocketClient) m_pSocketClient->WaitForSlots();
}

void CNewsCommnunication::OnSocketError()
{
  m_bConnected = 0;
  m_pNewsManager->OnNewsServerDisconnected(m_iCommunicationId);
  StopService();
  if (m_pNewsManager->GetStage() == ENSLogin || m_pNewsManager->IsTearingDown()) return;
  if (!HasSocket() || m_pSocketClient->GetSocketState() != CSocketClient::kStateIdle) return;
  const DWORD delay = m_Backoff.Next();
  if (StartService(delay))
    PostTraceText(L"@@@N %d 连接断开, %d 毫秒后重连 %s:%d", m_iCommunicationId, (long)delay, m_StrAddress, m_iPort);
}

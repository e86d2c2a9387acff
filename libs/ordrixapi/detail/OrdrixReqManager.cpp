#include "libs/ordrixapi/detail/OrdrixReqManager.h"

#include <cstring>
#include <string>

#include "libs/ordrixapi/detail/GrowBuffer.h"
#include "libs/ordrixapi/detail/RequestLayouts.h"
#include "libs/ordrixapi/detail/TradeNumbers.h"
#include "libs/ordrixapi/detail/TradeRequestTable.h"

namespace ordrix {

namespace {

// A fixed-width text field: the bytes before its first zero byte, never past its width.
template <size_t N>
std::string_view FieldText(const char (&field)[N])
{
  return std::string_view(field, strnlen(field, N));
}

}  // namespace

COrdrixReqManager::~COrdrixReqManager()
{
  // No callback once the object is going, and the engine goes before the callback object it calls.
  m_process.SetSink(nullptr);
  m_pNetwork = nullptr;
  m_loader.Unload();
}

void COrdrixReqManager::Release()
{
  delete this;
}

int COrdrixReqManager::RegisterSpi(iOrdrixSpi* spi)
{
  m_pSpi = spi;
  return 0;
}

int COrdrixReqManager::SetTradeKey(const char* keyHex)
{
  TradeKey key;
  if (!keyHex || !ParseTradeKey(keyHex, &key))
    return -1;
  m_process.SetKey(key);
  m_bHasKey = true;
  return 0;
}

void COrdrixReqManager::SetTimeouts(int replySeconds, int bodySeconds)
{
  m_process.SetTimeouts(replySeconds, bodySeconds);
}

void COrdrixReqManager::SetClock(OrdrixClockProc clock, void* context)
{
  m_process.SetClock(clock, context);
}

int COrdrixReqManager::CheckTimeouts()
{
  bool stalled = false;
  const int answered = m_process.CheckTimeouts(&stalled);
  if (stalled && m_pNetwork)
    m_pNetwork->Close(m_process.GetConnectionId());  // the close is reported through OnClose
  return answered;
}

int COrdrixReqManager::Connect(const T_OrdrixServer* server)
{
  if (!server)
    return -1;
  // The previous engine (if any) is released by the load; nothing may point at it meanwhile.
  m_pNetwork = nullptr;
  if (!m_loader.Load()) {
    // The loader keeps its detailed text; the user is told only that the connection could not start.
    if (m_messageProc)
      m_messageProc(m_pMessageContext, "连接服务器失败:加载DLL出错");
    return -2;
  }
  m_pNetwork = m_loader.GetObject();
  if (!m_pNetwork)
    return -3;
  m_process.SetSink(m_pSpi);
  m_pNetwork->Start(0, 1, 2, &m_process);
  const std::string host(FieldText(server->host));
  return m_pNetwork->Connect(host.c_str(), server->port) ? 0 : -1;
}

void COrdrixReqManager::SetMessageProc(OrdrixMessageProc proc, void* context)
{
  m_messageProc = proc;
  m_pMessageContext = context;
}

int COrdrixReqManager::Disconnect()
{
  if (!m_pNetwork)
    return 0;
  m_pNetwork->CloseAll();
  m_pNetwork->Stop();
  return 0;
}

int COrdrixReqManager::NextSequence()
{
  if (m_nSequence == 0 || (unsigned)m_nSequence > 9999999u)
    m_nSequence = 1;
  return m_nSequence++;
}

bool COrdrixReqManager::SendPacket(int function, const char* body, int length, int sequence)
{
  if (!body || length <= 0 || !m_bHasKey || !m_pNetwork)
    return false;
  T_TradePacketHeader header;
  header.function = (uint16_t)function;
  header.sequence = (uint32_t)sequence;
  header.threadId = (uint32_t)m_process.GetThreadId();
  header.sessionNo = (uint32_t)m_process.GetSessionNo();
  CGrowBuffer packet(1024);
  if (!BuildTradePacket(header, body, length, m_process.GetKey(), true, packet))
    return false;
  m_process.NoteSent(sequence, function);
  if (!m_pNetwork->Send(m_process.GetConnectionId(), packet.Data(), packet.Length(), false))
  {
    m_process.ForgetSent(sequence);
    return false;
  }
  return true;
}

int COrdrixReqManager::SendRequest(int function, CTradeRequestTable& table)
{
  CheckTimeouts();
  const char* body = nullptr;
  int length = 0;
  table.Finish(&body, &length);  // a refused value or a failed grow leaves no body
  const int sequence = NextSequence();
  return SendPacket(function, body, length, sequence) ? sequence : -1;
}

int COrdrixReqManager::ReqHeartbeat()
{
  CTradeRequestTable table;
  table.AddField("session_no");
  table.AddValue(FormatTradeInt(m_process.GetSessionNo()));
  return SendRequest(kFunctionHeartbeat, table);
}

int COrdrixReqManager::SendRecord(int function, const void* record)
{
  CTradeRequestTable table;
  table.SetLimit(kMaxRequestBody);
  const T_RequestLayout* layout = FindRequestLayout(function);
  if (record && layout)
    WriteRequestRow(*layout, record, m_process.GetStationText().c_str(), table);  // a refusal empties the body
  return SendRequest(function, table);
}

int COrdrixReqManager::ReqLogin(const T_OrdrixLoginReq* req)
{
  return SendRecord(kFunctionLogin, req);
}

int COrdrixReqManager::ReqChangePassword(const T_OrdrixChangePasswordReq* req)
{
  return SendRecord(kFunctionChangePassword, req);
}

int COrdrixReqManager::ReqQueryFund(const T_OrdrixQueryFundReq* req)
{
  return SendRecord(kFunctionQueryFund, req);
}

int COrdrixReqManager::ReqQueryFundInfo(const T_OrdrixQueryFundInfoReq* req)
{
  return SendRecord(kFunctionQueryFundInfo, req);
}

int COrdrixReqManager::ReqEntrust(const T_OrdrixEntrustReq* req)
{
  return SendRecord(kFunctionEntrust, req);
}

int COrdrixReqManager::ReqCancelEntrust(const T_OrdrixCancelEntrustReq* req)
{
  return SendRecord(kFunctionCancelEntrust, req);
}

int COrdrixReqManager::ReqQueryEntrusts(const T_OrdrixQueryEntrustsReq* req)
{
  return SendRecord(kFunctionQueryEntrusts, req);
}

int COrdrixReqManager::ReqQueryDeals(const T_OrdrixQueryDealsReq* req)
{
  return SendRecord(kFunctionQueryDeals, req);
}

int COrdrixReqManager::ReqQueryHistoryDeals(const T_OrdrixQueryHistoryDealsReq* req)
{
  return SendRecord(kFunctionQueryHistoryDeals, req);
}

int COrdrixReqManager::ReqQueryPositions(const T_OrdrixQueryPositionsReq* req)
{
  return SendRecord(kFunctionQueryPositions, req);
}

int COrdrixReqManager::ReqQueryOrderPasswordFlag(const T_OrdrixOrderPasswordFlagReq* req)
{
  return SendRecord(kFunctionOrderPasswordFlag, req);
}

int COrdrixReqManager::ReqLogout(const T_OrdrixLogoutReq* req)
{
  return SendRecord(kFunctionLogout, req);
}

}  // namespace ordrix

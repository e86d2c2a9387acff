#include "libs/ordrixapi/detail/OrdrixReqManager.h"

#include <cstring>
#include <string>

#include "libs/ordrixapi/detail/GrowBuffer.h"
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

// One column of the request row, name and value together.
class CRowWriter
{
public:
  explicit CRowWriter(CTradeRequestTable& table) : m_table(table) {}

  template <size_t N>
  CRowWriter& Text(const char* name, const char (&field)[N])
  {
    return Value(name, FieldText(field));
  }
  CRowWriter& Value(const char* name, std::string_view value)
  {
    m_table.AddField(name);
    m_table.AddValue(value);
    return *this;
  }
  CRowWriter& Int(const char* name, int value) { return Value(name, FormatTradeInt(value)); }
  CRowWriter& Price(const char* name, double value) { return Value(name, FormatTradeFixed4(value)); }

private:
  CTradeRequestTable& m_table;
};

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
  if (!m_loader.Load())
    return -2;
  m_pNetwork = m_loader.GetObject();
  if (!m_pNetwork)
    return -3;
  m_process.SetSink(m_pSpi);
  m_pNetwork->Start(0, 1, 2, &m_process);
  const std::string host(FieldText(server->host));
  return m_pNetwork->Connect(host.c_str(), server->port) ? 0 : -1;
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
  CRowWriter(table).Int("session_no", m_process.GetSessionNo());
  return SendRequest(kFunctionHeartbeat, table);
}

int COrdrixReqManager::ReqLogin(const T_OrdrixLoginReq* req)
{
  CTradeRequestTable table;
  table.SetLimit(kMaxRequestBody);
  if (req)
  {
    CRowWriter(table)
      .Text("account", req->account)
      .Text("password", req->password)
      .Text("branch_no", req->branch_no)
      .Text("account_type", req->account_type)
      .Value("op_station", m_process.GetStationText())
      .Text("language_type", req->language_type);
  }
  return SendRequest(kFunctionLogin, table);
}

int COrdrixReqManager::ReqChangePassword(const T_OrdrixChangePasswordReq* req)
{
  CTradeRequestTable table;
  table.SetLimit(kMaxRequestBody);
  if (req)
  {
    CRowWriter(table)
      .Text("branch_no", req->branch_no)
      .Text("fund_account", req->fund_account)
      .Text("password", req->password)
      .Text("password_type", req->password_type)
      .Text("new_password", req->new_password)
      .Value("op_station", m_process.GetStationText())
      .Text("language_type", req->language_type);
  }
  return SendRequest(kFunctionChangePassword, table);
}

int COrdrixReqManager::ReqQueryFund(const T_OrdrixQueryFundReq* req)
{
  CTradeRequestTable table;
  table.SetLimit(kMaxRequestBody);
  if (req)
  {
    CRowWriter(table)
      .Text("password", req->password)
      .Text("branch_no", req->branch_no)
      .Text("fund_account", req->fund_account)
      .Text("money_type", req->money_type)
      .Text("exchange_type", req->exchange_type)
      .Value("op_station", m_process.GetStationText())
      .Text("language_type", req->language_type);
  }
  return SendRequest(kFunctionQueryFund, table);
}

int COrdrixReqManager::ReqQueryFundInfo(const T_OrdrixQueryFundInfoReq* req)
{
  CTradeRequestTable table;
  table.SetLimit(kMaxRequestBody);
  if (req)
  {
    CRowWriter(table)
      .Text("operator_no", req->operator_no)
      .Text("branch_no", req->branch_no)
      .Text("fund_account", req->fund_account)
      .Text("money_type", req->money_type)
      .Text("exchange_type", req->exchange_type)
      .Value("op_station", m_process.GetStationText())
      .Text("language_type", req->language_type);
  }
  return SendRequest(kFunctionQueryFundInfo, table);
}

int COrdrixReqManager::ReqEntrust(const T_OrdrixEntrustReq* req)
{
  CTradeRequestTable table;
  table.SetLimit(kMaxRequestBody);
  if (req)
  {
    CRowWriter(table)
      .Text("branch_no", req->branch_no)
      .Text("fund_account", req->fund_account)
      .Text("exchange_type", req->exchange_type)
      .Text("stock_account", req->stock_account)
      .Text("stock_code", req->stock_code)
      .Price("entrust_amount", req->entrust_amount)
      .Price("entrust_price", req->entrust_price)
      .Text("entrust_bs", req->entrust_bs)
      .Text("entrust_prop", req->entrust_prop)
      .Value("op_station", m_process.GetStationText())
      .Int("order_password_used", req->order_password_used)
      .Text("order_password", req->order_password)
      .Text("client_id", req->client_id)
      .Text("stock_type", req->stock_type)
      .Text("language_type", req->language_type);
  }
  return SendRequest(kFunctionEntrust, table);
}

int COrdrixReqManager::ReqCancelEntrust(const T_OrdrixCancelEntrustReq* req)
{
  CTradeRequestTable table;
  table.SetLimit(kMaxRequestBody);
  if (req)
  {
    CRowWriter(table)
      .Text("branch_no", req->branch_no)
      .Text("fund_account", req->fund_account)
      .Text("exchange_type", req->exchange_type)
      .Text("stock_code", req->stock_code)
      .Price("entrust_amount", req->entrust_amount)
      .Price("entrust_price", req->entrust_price)
      .Text("batch_flag", req->batch_flag)
      .Text("entrust_no_first", req->entrust_no_first)
      .Text("entrust_no", req->entrust_no)
      .Text("cancel_type", req->cancel_type)
      .Value("op_station", m_process.GetStationText())
      .Text("stock_type", req->stock_type)
      .Text("entrust_bs", req->entrust_bs)
      .Text("language_type", req->language_type);
  }
  return SendRequest(kFunctionCancelEntrust, table);
}

int COrdrixReqManager::ReqQueryEntrusts(const T_OrdrixQueryEntrustsReq* req)
{
  CTradeRequestTable table;
  table.SetLimit(kMaxRequestBody);
  if (req)
  {
    CRowWriter(table)
      .Text("branch_no", req->branch_no)
      .Text("fund_account", req->fund_account)
      .Text("exchange_type", req->exchange_type)
      .Text("stock_account", req->stock_account)
      .Text("stock_code", req->stock_code)
      .Text("query_direction", req->query_direction)
      .Int("request_num", req->request_num)
      .Text("position_str", req->position_str)
      .Value("op_station", m_process.GetStationText())
      .Text("cancel_type", req->cancel_type)
      .Text("language_type", req->language_type);
  }
  return SendRequest(kFunctionQueryEntrusts, table);
}

int COrdrixReqManager::ReqQueryDeals(const T_OrdrixQueryDealsReq* req)
{
  CTradeRequestTable table;
  table.SetLimit(kMaxRequestBody);
  if (req)
  {
    CRowWriter(table)
      .Text("branch_no", req->branch_no)
      .Text("fund_account", req->fund_account)
      .Text("exchange_type", req->exchange_type)
      .Text("stock_account", req->stock_account)
      .Text("stock_code", req->stock_code)
      .Text("client_id", req->client_id)
      .Text("query_direction", req->query_direction)
      .Text("query_mode", req->query_mode)
      .Int("request_num", req->request_num)
      .Text("position_str", req->position_str)
      .Value("op_station", m_process.GetStationText())
      .Text("language_type", req->language_type)
      .Text("entrust_no", req->entrust_no);
  }
  return SendRequest(kFunctionQueryDeals, table);
}

int COrdrixReqManager::ReqQueryHistoryDeals(const T_OrdrixQueryHistoryDealsReq* req)
{
  CTradeRequestTable table;
  table.SetLimit(kMaxRequestBody);
  if (req)
  {
    CRowWriter(table)
      .Text("branch_no", req->branch_no)
      .Text("fund_account", req->fund_account)
      .Text("exchange_type", req->exchange_type)
      .Text("stock_account", req->stock_account)
      .Text("stock_code", req->stock_code)
      .Text("query_direction", req->query_direction)
      .Text("query_mode", req->query_mode)
      .Int("request_num", req->request_num)
      .Text("position_str", req->position_str)
      .Int("start_date", req->start_date)
      .Int("end_date", req->end_date)
      .Value("op_station", m_process.GetStationText())
      .Text("language_type", req->language_type);
  }
  return SendRequest(kFunctionQueryHistoryDeals, table);
}

int COrdrixReqManager::ReqQueryPositions(const T_OrdrixQueryPositionsReq* req)
{
  CTradeRequestTable table;
  table.SetLimit(kMaxRequestBody);
  if (req)
  {
    CRowWriter(table)
      .Text("branch_no", req->branch_no)
      .Text("fund_account", req->fund_account)
      .Text("exchange_type", req->exchange_type)
      .Text("stock_account", req->stock_account)
      .Text("stock_code", req->stock_code)
      .Text("query_direction", req->query_direction)
      .Text("query_mode", req->query_mode)
      .Int("request_num", req->request_num)
      .Text("position_str", req->position_str)
      .Value("op_station", m_process.GetStationText())
      .Text("language_type", req->language_type);
  }
  return SendRequest(kFunctionQueryPositions, table);
}

int COrdrixReqManager::ReqQueryOrderPasswordFlag(const T_OrdrixOrderPasswordFlagReq* req)
{
  CTradeRequestTable table;
  table.SetLimit(kMaxRequestBody);
  if (req)
  {
    CRowWriter(table)
      .Text("branch_no", req->branch_no)
      .Text("client_id", req->client_id)
      .Value("op_station", m_process.GetStationText())
      .Text("fund_account", req->fund_account)
      .Text("language_type", req->language_type);
  }
  return SendRequest(kFunctionOrderPasswordFlag, table);
}

int COrdrixReqManager::ReqLogout(const T_OrdrixLogoutReq* req)
{
  CTradeRequestTable table;
  table.SetLimit(kMaxRequestBody);
  if (req)
  {
    CRowWriter(table)
      .Text("branch_no", req->branch_no)
      .Text("fund_account", req->fund_account)
      .Value("op_station", m_process.GetStationText())
      .Text("language_type", req->language_type);
  }
  return SendRequest(kFunctionLogout, table);
}

}  // namespace ordrix

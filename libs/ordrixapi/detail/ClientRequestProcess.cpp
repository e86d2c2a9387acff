#include "libs/ordrixapi/detail/ClientRequestProcess.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "libs/ordrixapi/detail/ReplyLayouts.h"
#include "libs/ordrixapi/detail/StationText.h"
#include "libs/ordrixapi/detail/TradeNumbers.h"
#include "libs/ordrixapi/detail/TradeReplyTable.h"

namespace ordrix {

namespace {

struct T_FunctionTexts
{
  int function;
  int rowSize;
  bool query;  // rows from the reply's row count; null data on failure
  const char* success;
  const char* failure;
};

// Result texts (UTF-8, like the texts the gateway sends); "%d" takes the row count.
const T_FunctionTexts kFunctionTexts[] = {
  {kFunctionHeartbeat, 0, false, "心跳检测正常", "心跳检测错误"},
  {kFunctionLogin, (int)sizeof(T_OrdrixLoginInfo), false, "登陆成功", "登陆失败"},
  {kFunctionChangePassword, (int)sizeof(T_OrdrixResultText), false, "修改密码成功", "修改密码失败"},
  {kFunctionLogout, (int)sizeof(T_OrdrixResultText), false, "用户登出成功", "用户登出失败"},
  {kFunctionEntrust, (int)sizeof(T_OrdrixEntrustNo), false, "委托成功", "委托失败"},
  {kFunctionCancelEntrust, (int)sizeof(T_OrdrixResultText), false, "撤单/改单成功", "撤单/改单失败"},
  {kFunctionQueryFund, (int)sizeof(T_OrdrixFundRow), true, "资金记录为 %d 条", "查询资金汇总失败"},
  {kFunctionQueryFundInfo, (int)sizeof(T_OrdrixFundInfoRow), true, "资金记录为 %d 条", "查询资金信息失败"},
  {kFunctionOrderPasswordFlag, (int)sizeof(T_OrdrixOrderPasswordFlag), false, "是否开启下单密码检验成功",
   "是否开启下单密码检验失败"},
  {kFunctionQueryEntrusts, (int)sizeof(T_OrdrixEntrustRow), true, "委托记录为 %d 条", "查询委托失败"},
  {kFunctionQueryDeals, (int)sizeof(T_OrdrixDealRow), true, "成交记录为 %d 条", "查询成交失败"},
  {kFunctionQueryPositions, (int)sizeof(T_OrdrixPositionRow), true, "持仓记录为 %d 条", "查询持仓失败"},
  {kFunctionQueryHistoryDeals, (int)sizeof(T_OrdrixHistoryDealRow), true, "历史成交记录为 %d 条",
   "查询历史成交失败"},
};

const T_FunctionTexts* FindFunction(int function)
{
  for (const T_FunctionTexts& texts : kFunctionTexts)
    if (texts.function == function)
      return &texts;
  return nullptr;
}

// Copies at most N - 1 bytes and terminates.
template <size_t N>
void SetText(char (&field)[N], const char* text)
{
  const size_t n = strnlen(text, N - 1);
  std::memcpy(field, text, n);
  field[n] = 0;
}

int64_t SteadyMs()
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
    .count();
}

}  // namespace

CClientRequestProcess::CClientRequestProcess() = default;

void CClientRequestProcess::SetSink(iOrdrixSpi* sink)
{
  std::lock_guard<std::recursive_mutex> guard(m_callbackMutex);
  m_pSink = sink;
}

void CClientRequestProcess::SetKey(const TradeKey& key)
{
  std::lock_guard<std::mutex> guard(m_valueMutex);
  m_key = key;
}

TradeKey CClientRequestProcess::GetKey()
{
  std::lock_guard<std::mutex> guard(m_valueMutex);
  return m_key;
}

std::string CClientRequestProcess::GetStationText()
{
  std::lock_guard<std::mutex> guard(m_valueMutex);
  return m_station;
}

void CClientRequestProcess::SetClock(OrdrixClockProc clock, void* context)
{
  std::lock_guard<std::mutex> guard(m_valueMutex);
  m_pfnClock = clock;
  m_pClockContext = context;
}

int64_t CClientRequestProcess::NowMs()
{
  OrdrixClockProc clock;
  void* context;
  {
    std::lock_guard<std::mutex> guard(m_valueMutex);
    clock = m_pfnClock;
    context = m_pClockContext;
  }
  return clock ? clock(context) : SteadyMs();
}

void CClientRequestProcess::SetTimeouts(int replySeconds, int bodySeconds)
{
  if (replySeconds > 0)
    m_nReplyTimeoutMs = (int64_t)replySeconds * 1000;
  if (bodySeconds > 0)
    m_nBodyTimeoutMs = (int64_t)bodySeconds * 1000;
}

void CClientRequestProcess::NoteSent(int sequence, int function)
{
  m_pending.Add(sequence, function, NowMs());
}

void CClientRequestProcess::ForgetSent(int sequence)
{
  m_pending.Forget(sequence);
}

int CClientRequestProcess::CheckTimeouts(bool* stalled)
{
  const int64_t now = NowMs();
  if (stalled)
  {
    const int64_t since = m_nIncompleteSinceMs.load();
    *stalled = since != kNothingHeld && now - since >= m_nBodyTimeoutMs.load();
  }
  const std::vector<CPendingRequests::T_Pending> expired = m_pending.TakeExpired(now, m_nReplyTimeoutMs.load());
  for (const CPendingRequests::T_Pending& request : expired)
    ReportFailure(request.sequence, request.function, kOrdrixErrorTimeout, "请求超时");
  return (int)expired.size();
}

int CClientRequestProcess::OnData(int, const char* data, int length, const char*)
{
  const int64_t now = NowMs();
  int position = 0;
  std::vector<char> body;
  while (length - position >= kTradeHeaderSize)
  {
    T_TradePacketHeader header;
    DecodeTradeHeader(reinterpret_cast<const unsigned char*>(data + position), length - position, &header);
    if (!TradeHeaderUsable(header) || header.bodyLength > kMaxTradeBody)
      return -1;
    const long long end = (long long)position + kTradeHeaderSize + (long long)header.bodyLength;
    if (end > length)
      break;  // incomplete: wait for the rest
    const int bodyLength = (int)header.bodyLength;
    body.assign(data + position + kTradeHeaderSize, data + end);
    body.push_back(0);
    if (header.flags & 1)
      UnscrambleBody(body.data(), bodyLength, GetKey());
    position = (int)end;
    HandleReply(header, body.data(), bodyLength);
  }

  if (position >= length)
  {
    m_nIncompleteSinceMs = kNothingHeld;
  }
  else if (position > 0 || m_nIncompleteSinceMs.load() == kNothingHeld)
  {
    m_nIncompleteSinceMs = now;  // a new packet started
  }
  else if (now - m_nIncompleteSinceMs.load() >= m_nBodyTimeoutMs.load())
  {
    // The same packet is still not whole: the peer stalled. Closed, so the replies behind it are not held
    // for ever and the waiting requests are answered.
    return -1;
  }
  return position;
}

void CClientRequestProcess::HandleReply(const T_TradePacketHeader& header, const char* body, int length)
{
  const T_FunctionTexts* texts = FindFunction(header.function);
  if (!texts || length <= 0)
    return;
  CTradeReplyTable table;
  if (!table.Parse(body, length))
    return;  // no callback; the request's time-out answers it
  if (!m_pending.Answer((int)header.sequence))
    return;  // already answered with a time-out

  T_OrdrixRspStatus status;
  std::memset(&status, 0, sizeof(status));
  status.status = -1;
  status.sequence = (int)header.sequence;
  status.function = header.function;
  status.rowSize = texts->rowSize;

  char errorNo[16];
  char errorInfo[256];
  table.GetValue(0, "error_no", errorNo, sizeof(errorNo));
  table.GetValue(0, "error_info", errorInfo, sizeof(errorInfo));
  status.errorNo = ParseTradeInt(errorNo);

  if (status.errorNo != 0)
  {
    SetText(status.text, errorInfo[0] ? errorInfo : texts->failure);
    if (texts->query)
      CallSink(status, nullptr);
    else
    {
      std::vector<char> zero((size_t)texts->rowSize + 1, 0);
      CallSink(status, texts->rowSize > 0 ? zero.data() : nullptr);
    }
    return;
  }

  status.status = 0;
  if (texts->query)
  {
    DeliverQuery(status, &table);
    return;
  }
  SetText(status.text, texts->success);
  status.rowCount = 1;
  switch (header.function)
  {
  case kFunctionHeartbeat:
    CallSink(status, nullptr);
    return;
  case kFunctionLogin:
  {
    T_OrdrixLoginInfo info;
    std::memset(&info, 0, sizeof(info));
    FillReplyRow(*FindReplyLayout(kFunctionLogin), table, 0, reinterpret_cast<char*>(&info));
    // Later request headers and heartbeats carry these; a reply without them keeps the values held.
    const std::string_view sessionNo = table.GetValueView(0, "session_no");
    const std::string_view threadId = table.GetValueView(0, "thread_id");
    if (!sessionNo.empty())
      m_nSessionNo = ParseTradeInt(sessionNo);
    if (!threadId.empty())
      m_nThreadId = ParseTradeInt(threadId);
    CallSink(status, &info);
    return;
  }
  case kFunctionChangePassword:
  case kFunctionLogout:
  case kFunctionCancelEntrust:
  {
    T_OrdrixResultText result;
    std::memset(&result, 0, sizeof(result));
    result.code = 0;
    SetText(result.text, errorInfo[0] ? errorInfo : texts->success);
    CallSink(status, &result);
    return;
  }
  default:
  {
    // 301 and 409: one record from row 0.
    std::vector<char> record((size_t)texts->rowSize, 0);
    FillReplyRow(*FindReplyLayout(header.function), table, 0, record.data());
    CallSink(status, record.data());
    return;
  }
  }
}

void CClientRequestProcess::DeliverQuery(T_OrdrixRspStatus& status, const CTradeReplyTable* table)
{
  const T_FunctionTexts* texts = FindFunction(status.function);
  const int rows = table ? table->GetRowCount() : 0;
  status.rowCount = rows > 0 ? rows : 0;
  std::snprintf(status.text, sizeof(status.text), texts->success, status.rowCount);
  if (status.rowCount == 0)
  {
    CallSink(status, nullptr);
    return;
  }
  // One zeroed row more than delivered, as callers that scan to an empty row expect.
  const size_t bytes = ((size_t)status.rowCount + 1) * (size_t)texts->rowSize;
  std::unique_ptr<char[]> data(new (std::nothrow) char[bytes]);
  if (!data)
  {
    // Rows that cannot be held would crash a throwing allocation or leave the query unanswered: the request,
    // no longer pending, is answered here as a failure.
    ReportFailure(status.sequence, status.function, -1, texts->failure);
    return;
  }
  std::memset(data.get(), 0, bytes);
  const T_ReplyLayout* layout = FindReplyLayout(status.function);
  for (int row = 0; row < status.rowCount; ++row)
    FillReplyRow(*layout, *table, row, data.get() + (size_t)row * (size_t)texts->rowSize);
  CallSink(status, data.get());
}

void CClientRequestProcess::ReportFailure(int sequence, int function, int errorNo, const char* text)
{
  const T_FunctionTexts* texts = FindFunction(function);
  if (!texts)
    return;
  T_OrdrixRspStatus status;
  std::memset(&status, 0, sizeof(status));
  status.status = -1;
  status.sequence = sequence;
  status.function = function;
  status.rowSize = texts->rowSize;
  status.errorNo = errorNo;
  SetText(status.text, text);
  std::vector<char> zero((size_t)texts->rowSize + 1, 0);
  CallSink(status, texts->query || texts->rowSize == 0 ? nullptr : zero.data());
}

void CClientRequestProcess::CallSink(const T_OrdrixRspStatus& status, const void* data)
{
  std::lock_guard<std::recursive_mutex> guard(m_callbackMutex);
  iOrdrixSpi* sink = m_pSink;
  if (!sink)
    return;
  switch (status.function)
  {
  case kFunctionHeartbeat:
    sink->OnRspHeartbeat(&status);
    break;
  case kFunctionLogin:
    sink->OnRspLogin(&status, static_cast<const T_OrdrixLoginInfo*>(data));
    break;
  case kFunctionChangePassword:
    sink->OnRspChangePassword(&status, static_cast<const T_OrdrixResultText*>(data));
    break;
  case kFunctionLogout:
    sink->OnRspLogout(&status, static_cast<const T_OrdrixResultText*>(data));
    break;
  case kFunctionEntrust:
    sink->OnRspEntrust(&status, static_cast<const T_OrdrixEntrustNo*>(data));
    break;
  case kFunctionCancelEntrust:
    sink->OnRspCancelEntrust(&status, static_cast<const T_OrdrixResultText*>(data));
    break;
  case kFunctionQueryFund:
    sink->OnRspQueryFund(&status, static_cast<const T_OrdrixFundRow*>(data));
    break;
  case kFunctionQueryFundInfo:
    sink->OnRspQueryFundInfo(&status, static_cast<const T_OrdrixFundInfoRow*>(data));
    break;
  case kFunctionOrderPasswordFlag:
    sink->OnRspQueryOrderPasswordFlag(&status, static_cast<const T_OrdrixOrderPasswordFlag*>(data));
    break;
  case kFunctionQueryEntrusts:
    sink->OnRspQueryEntrusts(&status, static_cast<const T_OrdrixEntrustRow*>(data));
    break;
  case kFunctionQueryDeals:
    sink->OnRspQueryDeals(&status, static_cast<const T_OrdrixDealRow*>(data));
    break;
  case kFunctionQueryPositions:
    sink->OnRspQueryPositions(&status, static_cast<const T_OrdrixPositionRow*>(data));
    break;
  case kFunctionQueryHistoryDeals:
    sink->OnRspQueryHistoryDeals(&status, static_cast<const T_OrdrixHistoryDealRow*>(data));
    break;
  default:
    break;
  }
}

void CClientRequestProcess::OnConnect(int connId, const char*, bool ok)
{
  const std::string station = BuildStationText();
  {
    std::lock_guard<std::mutex> guard(m_valueMutex);
    m_station = station;
  }
  m_nSessionNo = 0;
  m_nThreadId = 0;
  m_nConnId = connId;
  m_nIncompleteSinceMs = kNothingHeld;
  std::lock_guard<std::recursive_mutex> guard(m_callbackMutex);
  if (m_pSink)
    m_pSink->OnConnected(ok);
}

void CClientRequestProcess::OnClose(int, const char*)
{
  m_nIncompleteSinceMs = kNothingHeld;
  // Whatever was still waiting for a reply will not get one on this connection: it is answered now, not left
  // to wait for ever with the order's fate unknown (the caller reads the error as an unknown outcome).
  const std::vector<CPendingRequests::T_Pending> open = m_pending.TakeAll();
  for (const CPendingRequests::T_Pending& request : open)
    ReportFailure(request.sequence, request.function, kOrdrixErrorDisconnected, "连接已断开");
  std::lock_guard<std::recursive_mutex> guard(m_callbackMutex);
  if (m_pSink)
    m_pSink->OnDisconnected();
}

}  // namespace ordrix

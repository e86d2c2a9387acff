#include "libs/weftio/detail/SocketClient.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "libs/weftio/detail/EngineCodes.h"

namespace weftio {

namespace {

// Copies at most 63 characters and terminates.
void CopyText64(char (&field)[64], const char* text)
{
  std::snprintf(field, sizeof(field), "%s", text ? text : "");
}

}  // namespace

CSocketClient::CSocketClient()
{
  m_stream.SetSizes(1024, 10240);
  for (int i = 0; i < kMaxSlots; ++i)
    m_sendRecords[i].index = i;
}

CSocketClient::~CSocketClient()
{
  {
    std::lock_guard<Zeplib::LockWin> guard(m_lock);
    if (SocketOpen())
    {
      asio::error_code ec;
      m_socket->close(ec);
    }
    m_socket.reset();
  }
  delete[] m_pRecvBuffer;
  for (SendSlot& slot : m_slots)
    delete[] slot.buffer;
  m_port.reset();
}

void CSocketClient::SetBuffers(int recvSize, int streamSize, int sendSize, int reserved)
{
  if (recvSize <= 0)
    recvSize = 1024;
  if (streamSize <= 0)
    streamSize = 1024;
  if (sendSize <= 0)
    sendSize = 1024;
  if (streamSize < recvSize)
    streamSize = recvSize;
  std::lock_guard<Zeplib::LockWin> guard(m_lock);
  m_nSlotSize = sendSize;
  m_nQueueBlock = sendSize;
  m_nRecvSize = recvSize;
  m_stream.SetSizes(streamSize, 10240);
}

void CSocketClient::SetSendSlots(int count)
{
  std::lock_guard<Zeplib::LockWin> guard(m_lock);
  m_nSendSlots = (count >= 1 && count <= kMaxSlots) ? count : kMaxSlots;
}

const char* CSocketClient::GetErrorText(int code)
{
  return GetEngineErrorText(code);
}

void CSocketClient::Release()
{
  delete this;
}

SOCKET CSocketClient::GetSocket()
{
  std::lock_guard<Zeplib::LockWin> guard(m_lock);
  return SocketOpen() ? (SOCKET)m_socket->native_handle() : INVALID_SOCKET;
}

void CSocketClient::CloseSocket()
{
  std::lock_guard<Zeplib::LockWin> guard(m_lock);
  if (SocketOpen())
  {
    // Outstanding operations end with an error; their handlers close the client.
    asio::error_code ec;
    m_socket->close(ec);
  }
}

bool CSocketClient::IsIdle()
{
  std::lock_guard<Zeplib::LockWin> guard(m_lock);
  for (bool busy : m_busy)
    if (busy)
      return false;
  return !m_bReceiving && !m_bConnecting;
}

int CSocketClient::Connect(const char* host, int port, HANDLE iocp, CClientNotify* notify)
{
  CloseSocket();
  m_pNotify = notify;
  m_stream.Clear();

  std::shared_ptr<CCompletionPort> completion = CCompletionPort::FromHandle(iocp);
  if (!completion)
    return kCodePort;

  std::lock_guard<Zeplib::LockWin> guard(m_lock);
  m_port = completion;
  asio::error_code ec;
  m_socket = std::make_unique<asio::ip::tcp::socket>(m_port->Context());
  m_socket->open(asio::ip::tcp::v4(), ec);
  if (ec)
    return kCodeSocket;

  CopyText64(m_szHost, host);
  m_nPort = port;
  CopyText64(m_szPeer, (std::string(m_szHost) + ":" + std::to_string(port)).c_str());

  asio::ip::tcp::resolver resolver(m_port->Context());
  const auto results = resolver.resolve(asio::ip::tcp::v4(), host ? host : "", std::to_string(port), ec);
  if (ec || results.empty())
    return kCodeResolve;
  const asio::ip::tcp::endpoint target = results.begin()->endpoint();

  m_socket->bind(asio::ip::tcp::endpoint(asio::ip::tcp::v4(), 0), ec);
  if (ec)
    return kCodeBind;

  m_bConnecting = true;
  m_socket->async_connect(target, [this](const asio::error_code& error) {
    if (error)
      m_connectRecord.OnError(this, (DWORD)error.value());
    else
      m_connectRecord.OnComplete(this, 0);
  });
  return kCodeOk;
}

void CSocketClient::handle_connect(IAsyncOverlappedResult*)
{
  {
    std::lock_guard<Zeplib::LockWin> guard(m_lock);
    asio::error_code ec;
    if (SocketOpen())
      m_socket->set_option(asio::ip::tcp::no_delay(true), ec);
  }
  if (m_pNotify)
    m_pNotify->OnConnect(true);
  m_bReceiving = true;
  if (!PostReceive())
  {
    Shutdown();
    m_bReceiving = false;
  }
  m_bConnecting = false;
}

void CSocketClient::handle_connect_error(IAsyncOverlappedResult*, DWORD)
{
  if (m_pNotify)
    m_pNotify->OnConnect(false);
  m_bClosed = true;
  CloseSocket();
  m_bConnecting = false;
}

int CSocketClient::Attach(SOCKET socket, const char* peerText, HANDLE iocp, CClientNotify* notify)
{
  m_pNotify = notify;
  if (socket == INVALID_SOCKET)
    return kCodeUnknown;
  CloseSocket();
  m_stream.Clear();
  {
    std::lock_guard<Zeplib::LockWin> guard(m_lock);
    CopyText64(m_szPeer, peerText);
    std::shared_ptr<CCompletionPort> completion = CCompletionPort::FromHandle(iocp);
    if (!completion)
      return kCodePort;
    m_port = completion;
    asio::error_code ec;
    m_socket = std::make_unique<asio::ip::tcp::socket>(m_port->Context());
    m_socket->assign(asio::ip::tcp::v4(), socket, ec);
    if (ec)
      return kCodePort;
    m_socket->set_option(asio::ip::tcp::no_delay(true), ec);
  }
  m_bReceiving = true;
  if (!PostReceive())
  {
    m_bReceiving = false;
    return kCodeAttachReceive;
  }
  return kCodeOk;
}

bool CSocketClient::PostReceive()
{
  if (m_bClosed)
    return false;
  std::lock_guard<Zeplib::LockWin> guard(m_lock);
  if (!SocketOpen())
    return false;
  if (!m_pRecvBuffer)
  {
    m_pRecvBuffer = new (std::nothrow) char[(size_t)m_nRecvSize];
    if (!m_pRecvBuffer)
      return false;
    m_nRecvBufferSize = m_nRecvSize;
  }
  m_socket->async_read_some(asio::buffer(m_pRecvBuffer, (size_t)m_nRecvBufferSize),
                            [this](const asio::error_code& error, std::size_t n) {
                              if (error == asio::error::eof)
                                m_recvRecord.OnComplete(this, 0);
                              else if (error)
                                m_recvRecord.OnError(this, (DWORD)error.value());
                              else
                                m_recvRecord.OnComplete(this, (DWORD)n);
                            });
  return true;
}

void CSocketClient::handle_recv(IAsyncOverlappedResult*, DWORD bytes)
{
  const bool ok = ProcessReceived((int)bytes);
  if (ok && bytes > 0 && PostReceive())
    return;
  Shutdown();
  m_bReceiving = false;
}

void CSocketClient::handle_recv_error(IAsyncOverlappedResult*, DWORD)
{
  m_stream.Clear();
  Shutdown();
  m_bReceiving = false;
}

bool CSocketClient::ProcessReceived(int n)
{
  if (m_bClosed)
    return false;
  if (n == 0)
    return true;
  if (!m_pNotify)
    return true;
  if (m_stream.GetLength() > 0)
  {
    if (m_stream.Append(m_pRecvBuffer, n) != n)
      return false;
    const int held = m_stream.GetLength();
    const int consumed = m_pNotify->OnData(m_stream.GetData(), held);
    if (consumed < 0)
      return false;
    if (consumed > held)
      m_stream.Clear();
    else if (!m_stream.Consume(consumed))
      return false;
    return true;
  }
  // Nothing held: the consumer reads straight from the receive buffer; only what it leaves is copied.
  const int consumed = m_pNotify->OnData(m_pRecvBuffer, n);
  if (consumed < 0)
    return false;
  if (consumed < n && m_stream.Append(m_pRecvBuffer + consumed, n - consumed) != n - consumed)
    return false;
  return true;
}

void CSocketClient::Shutdown()
{
  if (m_bClosed.exchange(true))
    return;
  CloseSocket();
  if (m_pNotify)
    m_pNotify->OnClose();
}

bool CSocketClient::Send(const char* data, int length)
{
  if (m_bClosed)
    return false;
  if (length < 0 || (length > 0 && !data))
    return false;
  bool ok = true;
  {
    std::lock_guard<Zeplib::LockWin> guard(m_lock);
    if (!m_queue.empty())
    {
      // New bytes never overtake queued ones.
      ok = QueueData(data, length);
    }
    else
    {
      int position = 0;
      while (position < length)
      {
        const int piece = std::min(length - position, m_nSlotSize);
        const int result = PostSlot(data + position, piece);
        if (result == kNoSlot)
          break;
        if (result == kPostFailed)
        {
          ok = false;  // later pieces would leave a hole in the stream
          break;
        }
        position += piece;
      }
      if (ok && position < length)
        ok = QueueData(data + position, length - position);
    }
    if (ok)
      ok = StartWrite();
    if (!ok && m_nWritingSlot < 0)
      FreeWaitingSlots();  // nothing is outstanding for them
  }
  if (!ok)
    Shutdown();
  return ok;
}

int CSocketClient::AcquireSlot(int n)
{
  for (int i = 0; i < m_nSendSlots; ++i)
  {
    if (m_busy[i])
      continue;
    SendSlot& slot = m_slots[i];
    if (slot.size < n)
    {
      // First use, or the sizes changed since the buffer was made: never copy past a buffer.
      delete[] slot.buffer;
      slot.size = 0;
      slot.buffer = new (std::nothrow) char[(size_t)std::max(n, m_nSlotSize)];
      if (!slot.buffer)
        return -2;
      slot.size = std::max(n, m_nSlotSize);
    }
    m_busy[i] = true;
    return i;
  }
  return -1;
}

int CSocketClient::PostSlot(const char* data, int n)
{
  if (n <= 0)
    return kPosted;
  if (n > m_nSlotSize)
    return kPostFailed;
  if (m_bClosed || !SocketOpen())
    return kPostFailed;
  const int index = AcquireSlot(n);
  if (index == -1)
    return kNoSlot;
  if (index < 0)
    return kPostFailed;
  SendSlot& slot = m_slots[index];
  std::memcpy(slot.buffer, data, (size_t)n);
  slot.length = n;
  m_sendRecords[index].index = index;
  m_waiting.push_back(index);
  return kPosted;
}

bool CSocketClient::QueueData(const char* data, int length)
{
  int position = 0;
  if (!m_queue.empty())
  {
    QueuedBlock& last = m_queue.back();
    const int room = m_nQueueBlock - last.used;
    if (room > 0)
    {
      const int piece = std::min(room, length);
      std::memcpy(last.data.get() + last.used, data, (size_t)piece);
      last.used += piece;
      position += piece;
    }
  }
  while (position < length)
  {
    QueuedBlock block;
    block.data.reset(new (std::nothrow) char[(size_t)m_nQueueBlock]);
    if (!block.data)
      return false;
    const int piece = std::min(length - position, m_nQueueBlock);
    std::memcpy(block.data.get(), data + position, (size_t)piece);
    block.used = piece;
    m_queue.push_back(std::move(block));
    position += piece;
  }
  return true;
}

bool CSocketClient::SendNextQueued()
{
  if (m_bClosed)
    return false;
  if (m_queue.empty())
    return true;
  QueuedBlock& front = m_queue.front();
  const int n = std::min(front.used, m_nSlotSize);
  const int result = PostSlot(front.data.get(), n);
  if (result == kPostFailed)
    return false;
  if (result == kPosted)
  {
    if (n == front.used)
    {
      m_queue.pop_front();
    }
    else
    {
      std::memmove(front.data.get(), front.data.get() + n, (size_t)(front.used - n));
      front.used -= n;
    }
  }
  return true;
}

bool CSocketClient::StartWrite()
{
  if (m_nWritingSlot >= 0 || m_waiting.empty())
    return true;
  if (!SocketOpen())
  {
    FreeWaitingSlots();
    return false;
  }
  m_nWritingSlot = m_waiting.front();
  m_waiting.pop_front();
  m_nWriteOffset = 0;
  ContinueWrite();
  return true;
}

void CSocketClient::ContinueWrite()
{
  const int index = m_nWritingSlot;
  SendSlot& slot = m_slots[index];
  m_socket->async_write_some(
    asio::buffer(slot.buffer + m_nWriteOffset, (size_t)(slot.length - m_nWriteOffset)),
    [this, index](const asio::error_code& error, std::size_t n) {
      if (error)
      {
        m_sendRecords[index].OnError(this, (DWORD)error.value());
        return;
      }
      if (n == 0)
      {
        m_sendRecords[index].OnComplete(this, 0);
        return;
      }
      int total = 0;
      {
        std::lock_guard<Zeplib::LockWin> guard(m_lock);
        m_nWriteOffset += (int)n;
        if (m_nWriteOffset < m_slots[index].length)
        {
          // A partial write: the rest of this slot goes before anything else.
          if (SocketOpen())
          {
            ContinueWrite();
            return;
          }
        }
        total = m_nWriteOffset;
      }
      if (total < m_slots[index].length)
        m_sendRecords[index].OnError(this, (DWORD)asio::error::operation_aborted);
      else
        m_sendRecords[index].OnComplete(this, (DWORD)total);
    });
}

void CSocketClient::FreeWaitingSlots()
{
  for (int index : m_waiting)
    m_busy[index] = false;
  m_waiting.clear();
}

void CSocketClient::handle_send(IAsyncOverlappedResult* record, DWORD bytes)
{
  bool close = false;
  {
    std::lock_guard<Zeplib::LockWin> guard(m_lock);
    if (record->index >= 0 && record->index < kMaxSlots)
      m_busy[record->index] = false;
    m_nWritingSlot = -1;
    if (bytes == 0 || !SendNextQueued() || !StartWrite())
    {
      close = true;
      m_queue.clear();
      if (m_nWritingSlot < 0)
        FreeWaitingSlots();
    }
  }
  if (close)
    Shutdown();
}

void CSocketClient::handle_send_error(IAsyncOverlappedResult* record, DWORD)
{
  {
    std::lock_guard<Zeplib::LockWin> guard(m_lock);
    if (record->index >= 0 && record->index < kMaxSlots)
      m_busy[record->index] = false;
    m_nWritingSlot = -1;
    // Slots waiting behind the failed one have nothing outstanding: free them with the queue.
    FreeWaitingSlots();
    m_queue.clear();
  }
  Shutdown();
}

int CSocketClient::GetQueuedBytes()
{
  std::lock_guard<Zeplib::LockWin> guard(m_lock);
  int total = 0;
  for (const QueuedBlock& block : m_queue)
    total += block.used;
  return total;
}

int CSocketClient::GetQueuedBlocks()
{
  std::lock_guard<Zeplib::LockWin> guard(m_lock);
  return (int)m_queue.size();
}

}  // namespace weftio

#pragma once
// CSocketClient: the socket of one TCP connection of the engine. It opens the connection itself or takes
// over an accepted socket, keeps exactly one receive outstanding, holds the received bytes its consumer has
// not taken in a CDataStream, and sends through fixed send slots with an overflow queue.
//
// Sending: bytes given to Send are copied into free slots in order (the rest into queue blocks) and the
// slots go to the socket one after another, each written whole: a partial write continues with the rest of
// the slot before the next slot starts. Bytes accepted by Send therefore leave in the order given, or the
// connection closes and OnClose says so.
//
// Threads: Send, Connect, Attach and CloseSocket on any thread; the handlers on the loop's workers. The
// lock guards the slots, the queue and every use of the socket object; the receive path runs on one worker
// at a time (one receive outstanding) and needs no lock for the stream. Notifications are made with no
// lock held.

#include <atomic>
#include <deque>
#include <memory>

#include <asio/ip/tcp.hpp>

#include "libs/weftio/WeftioComponents.h"
#include "libs/weftio/detail/AsyncResult.h"
#include "libs/weftio/detail/CompletionPort.h"
#include "libs/weftio/detail/DataStream.h"
#include "libs/weftio/zeplib/LockWin.h"

namespace weftio {

class CSocketClient final : public ICommX, public iSocketClient
{
public:
  static constexpr int kMaxSlots = 50;

  CSocketClient();
  ~CSocketClient();

  void SetBuffers(int recvSize, int streamSize, int sendSize, int reserved) override;
  void SetSendSlots(int count) override;
  int Connect(const char* host, int port, HANDLE iocp, CClientNotify* notify) override;
  int Attach(SOCKET socket, const char* peerText, HANDLE iocp, CClientNotify* notify) override;
  bool Send(const char* data, int length) override;
  void CloseSocket() override;
  const char* GetPeerText() override { return m_szPeer; }
  bool IsIdle() override;
  const char* GetErrorText(int code) override;
  void Release() override;
  SOCKET GetSocket() override;

  void handle_connect(IAsyncOverlappedResult* record) override;
  void handle_connect_error(IAsyncOverlappedResult* record, DWORD error) override;
  void handle_recv_error(IAsyncOverlappedResult* record, DWORD error) override;
  void handle_recv(IAsyncOverlappedResult* record, DWORD bytes) override;
  void handle_send(IAsyncOverlappedResult* record, DWORD bytes) override;
  void handle_send_error(IAsyncOverlappedResult* record, DWORD error) override;

  // For tests: bytes waiting in queue blocks, and the number of blocks.
  int GetQueuedBytes();
  int GetQueuedBlocks();
  int GetStreamLength() const { return m_stream.GetLength(); }

private:
  struct QueuedBlock
  {
    std::unique_ptr<char[]> data;
    int used = 0;
  };
  struct SendSlot
  {
    char* buffer = nullptr;
    int size = 0;    // bytes allocated
    int length = 0;  // bytes to send
  };
  enum PostResult { kPosted = 0, kNoSlot = 1, kPostFailed = 2 };

  // All below with the lock held.
  int PostSlot(const char* data, int n);
  int AcquireSlot(int n);
  bool QueueData(const char* data, int length);
  bool SendNextQueued();
  bool StartWrite();
  void ContinueWrite();
  void FreeWaitingSlots();

  bool PostReceive();
  bool ProcessReceived(int n);
  void Shutdown();
  bool SocketOpen() const { return m_socket && m_socket->is_open(); }

  int m_nQueueBlock = 1024;
  std::deque<QueuedBlock> m_queue;
  CDataStream m_stream;
  std::shared_ptr<CCompletionPort> m_port;  // declared before the socket: outlives it
  std::unique_ptr<asio::ip::tcp::socket> m_socket;
  char m_szPeer[64] = {0};
  char m_szHost[64] = {0};
  int m_nPort = 0;
  CClientNotify* m_pNotify = nullptr;
  int m_nSendSlots = kMaxSlots;
  int m_nSlotSize = 1024;
  SendSlot m_slots[kMaxSlots];
  bool m_busy[kMaxSlots] = {};
  Zeplib::LockWin m_lock;
  int m_nRecvSize = 1024;
  char* m_pRecvBuffer = nullptr;
  int m_nRecvBufferSize = 0;
  std::atomic<bool> m_bReceiving{false};
  std::atomic<bool> m_bConnecting{false};
  std::atomic<bool> m_bClosed{false};
  CAsyncConnectResult m_connectRecord;
  CAsyncRecvResult m_recvRecord;
  CAsyncSendResult m_sendRecords[kMaxSlots];

  // Slots holding bytes, in the order the bytes were given; the front one is being written when
  // m_nWritingSlot is not -1.
  std::deque<int> m_waiting;
  int m_nWritingSlot = -1;
  int m_nWriteOffset = 0;
};

}  // namespace weftio

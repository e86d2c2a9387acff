#pragma once
// CIocpSocketServer: the listener that accepts on a completion loop of its caller, one accept outstanding
// at a time. Exported through GetIocpServer for callers that drive their own loop; the connection manager
// uses the accept-thread listener instead. OnAccept and OnListenStopped run on the loop's workers.

#include <atomic>
#include <memory>

#include <asio/ip/tcp.hpp>

#include "libs/weftio/WeftioComponents.h"
#include "libs/weftio/detail/AsyncResult.h"
#include "libs/weftio/detail/CompletionPort.h"
#include "libs/weftio/zeplib/LockWin.h"

namespace weftio {

class CIocpSocketServer final : public ICommX, public iIocpSocketServer
{
public:
  CIocpSocketServer() = default;
  ~CIocpSocketServer();

  int Start(int port, HANDLE iocp, CSocketServerNotify* notify) override;
  void Stop() override;
  void Release() override;
  const char* GetErrorText(int code) override;

  void handle_accept(IAsyncOverlappedResult* record) override;
  void handle_accept_error(IAsyncOverlappedResult* record, DWORD error) override;

  int GetBoundPort() const { return m_nBoundPort; }

private:
  int PostAccept();

  std::shared_ptr<CCompletionPort> m_port;
  std::unique_ptr<asio::ip::tcp::acceptor> m_acceptor;
  int m_nPort = 0;
  int m_nBoundPort = 0;
  std::unique_ptr<asio::ip::tcp::socket> m_accepted;
  std::atomic<bool> m_bStopping{false};
  CAsyncAcceptResult m_acceptRecord;
  CSocketServerNotify* m_pNotify = nullptr;
  Zeplib::LockWin m_lock;  // the acceptor is used by the owner's thread and the workers
};

}  // namespace weftio

#pragma once
// CSocketServer: the listener with an accept thread of its own, used by the connection manager when it
// listens. Every accepted socket goes with its peer text to the owner's OnAccept, one at a time, on the
// accept thread; a listener that stops accepting on its own says so with OnListenStopped.
// Start and Stop on the owner's thread.

#include <atomic>
#include <memory>
#include <thread>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "libs/weftio/WeftioComponents.h"

namespace weftio {

class CSocketServer final : public iSocketServer
{
public:
  CSocketServer() = default;
  ~CSocketServer();

  int Start(int port, CSocketServerNotify* notify) override;
  void Stop() override;
  void Release() override;
  const char* GetErrorText(int code) override;

  // For tests: the port actually listened on (the system's choice for port 0).
  int GetBoundPort() const { return m_nBoundPort; }

private:
  void PostAccept();
  void AcceptThread();

  std::unique_ptr<asio::io_context> m_context;
  std::unique_ptr<asio::ip::tcp::acceptor> m_acceptor;
  std::unique_ptr<asio::ip::tcp::socket> m_pending;
  int m_nPort = 0;
  int m_nBoundPort = 0;
  std::thread m_thread;
  std::atomic<bool> m_bStopping{false};
  CSocketServerNotify* m_pNotify = nullptr;
};

}  // namespace weftio

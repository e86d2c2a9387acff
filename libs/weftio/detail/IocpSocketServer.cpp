#include "libs/weftio/detail/IocpSocketServer.h"

#include <mutex>

#include "libs/weftio/detail/EngineCodes.h"
#include "libs/weftio/detail/PeerAddress.h"

namespace weftio {

CIocpSocketServer::~CIocpSocketServer()
{
  std::lock_guard<Zeplib::LockWin> guard(m_lock);
  m_accepted.reset();
  m_acceptor.reset();
}

int CIocpSocketServer::Start(int port, HANDLE iocp, CSocketServerNotify* notify)
{
  Stop();
  m_bStopping = false;
  m_pNotify = notify;
  m_nPort = port;
  std::lock_guard<Zeplib::LockWin> guard(m_lock);
  std::shared_ptr<CCompletionPort> completion = CCompletionPort::FromHandle(iocp);
  if (!completion)
    return kCodePort;
  m_accepted.reset();
  m_acceptor.reset();
  m_port = completion;
  m_acceptor = std::make_unique<asio::ip::tcp::acceptor>(m_port->Context());
  const int code = OpenListeningSocket(*m_acceptor, port, asio::socket_base::max_listen_connections, &m_nBoundPort);
  if (code != kCodeOk)
    return code;
  return PostAccept();
}

int CIocpSocketServer::PostAccept()
{
  std::lock_guard<Zeplib::LockWin> guard(m_lock);
  if (!m_acceptor || !m_acceptor->is_open())
    return kCodeAccept;
  m_accepted = std::make_unique<asio::ip::tcp::socket>(m_port->Context());
  m_acceptor->async_accept(*m_accepted, [this](const asio::error_code& error) {
    if (error)
      m_acceptRecord.OnError(this, (DWORD)error.value());
    else
      m_acceptRecord.OnComplete(this, 0);
  });
  return kCodeOk;
}

void CIocpSocketServer::handle_accept(IAsyncOverlappedResult*)
{
  SOCKET socket = INVALID_SOCKET;
  char peer[32] = {0};
  {
    std::lock_guard<Zeplib::LockWin> guard(m_lock);
    if (!m_accepted)
      return;
    asio::error_code ec;
    FormatPeerAddress(m_accepted->remote_endpoint(ec), peer, sizeof(peer));
    socket = (SOCKET)m_accepted->release(ec);
    m_accepted.reset();
  }
  if (m_pNotify)
    m_pNotify->OnAccept(socket, peer);  // the socket belongs to the owner from here on
  if (m_bStopping)
    return;
  const int code = PostAccept();
  if (code != kCodeOk)
    handle_accept_error(nullptr, (DWORD)code);
}

void CIocpSocketServer::handle_accept_error(IAsyncOverlappedResult*, DWORD)
{
  if (!m_bStopping && m_pNotify)
    m_pNotify->OnListenStopped();
}

void CIocpSocketServer::Stop()
{
  m_bStopping = true;
  std::lock_guard<Zeplib::LockWin> guard(m_lock);
  if (m_acceptor)
  {
    asio::error_code ec;
    m_acceptor->close(ec);  // the pending accept ends with an error, silently
  }
}

void CIocpSocketServer::Release()
{
  delete this;
}

const char* CIocpSocketServer::GetErrorText(int code)
{
  return GetEngineErrorText(code);
}

}  // namespace weftio

#include "libs/weftio/detail/SocketServer.h"

#include <asio/post.hpp>

#include "libs/weftio/detail/EngineCodes.h"
#include "libs/weftio/detail/PeerAddress.h"

namespace weftio {

CSocketServer::~CSocketServer()
{
  Stop();
}

int CSocketServer::Start(int port, CSocketServerNotify* notify)
{
  m_pNotify = notify;
  Stop();
  m_bStopping = false;
  m_nPort = port;
  m_nBoundPort = 0;

  m_context = std::make_unique<asio::io_context>();
  m_acceptor = std::make_unique<asio::ip::tcp::acceptor>(*m_context);
  const int code = OpenListeningSocket(*m_acceptor, port, 65535, &m_nBoundPort);
  if (code != kCodeOk)
    return code;

  PostAccept();
  try
  {
    m_thread = std::thread(&CSocketServer::AcceptThread, this);
  }
  catch (...)
  {
    return kCodeUnknown;
  }
  return kCodeOk;
}

void CSocketServer::PostAccept()
{
  m_pending = std::make_unique<asio::ip::tcp::socket>(*m_context);
  m_acceptor->async_accept(*m_pending, [this](const asio::error_code& error) {
    if (error)
    {
      // Stop closed the listening socket; anything else means the listener died on its own.
      if (!m_bStopping && m_pNotify)
        m_pNotify->OnListenStopped();
      return;
    }
    asio::error_code ec;
    char peer[32] = {0};
    FormatPeerAddress(m_pending->remote_endpoint(ec), peer, sizeof(peer));
    const SOCKET socket = (SOCKET)m_pending->release(ec);
    if (m_pNotify)
      m_pNotify->OnAccept(socket, peer);  // the socket belongs to the owner from here on
    if (!m_bStopping)
      PostAccept();
  });
}

void CSocketServer::AcceptThread()
{
  // Runs the accept chain until it ends (listener stopped or died).
  try
  {
    m_context->run();
  }
  catch (...)
  {
    if (!m_bStopping && m_pNotify)
      m_pNotify->OnListenStopped();
  }
}

void CSocketServer::Stop()
{
  m_bStopping = true;
  if (m_context && m_acceptor)
  {
    asio::post(*m_context, [this] {
      asio::error_code ec;
      m_acceptor->close(ec);
    });
  }
  if (m_thread.joinable())
  {
    if (m_thread.get_id() == std::this_thread::get_id())
      m_thread.detach();
    else
      m_thread.join();
  }
  m_pending.reset();
  m_acceptor.reset();
  m_context.reset();
}

void CSocketServer::Release()
{
  delete this;
}

const char* CSocketServer::GetErrorText(int code)
{
  return GetEngineErrorText(code);
}

}  // namespace weftio

/*
 * Runs a listening socket from opening to closing. One accept is pending at a time, and its
 * handler starts the next, so an accept that fails does not end the listening.
 */
#include "tools/marketsim/SimServer.h"

#include "tools/marketsim/MarketSim.h"

CSimServer::CSimServer(CMarketSim& sim, std::string name) : m_sim(sim), m_name(std::move(name)), m_acceptor(sim.Io())
{
}

CSimServer::~CSimServer() = default;

bool CSimServer::Listen(const asio::ip::tcp::endpoint& at, std::string& error)
{
  asio::error_code ec;
  m_acceptor.open(at.protocol(), ec);
  if (!ec)
    m_acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec)
    m_acceptor.bind(at, ec);
  if (!ec)
    m_acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec)
  {
    error = m_name + ": cannot listen on " + at.address().to_string() + ":" + std::to_string(at.port()) + ": " +
            ec.message();
    asio::error_code ignored;
    m_acceptor.close(ignored);
    return false;
  }
  // Read back from the socket, since a requested port 0 is replaced by the system's choice.
  m_port = m_acceptor.local_endpoint(ec).port();
  m_address = at.address().to_string();
  AcceptNext();
  return true;
}

void CSimServer::Stop()
{
  // When held, the acceptor stays open and Port() and Address() keep their values; AcceptNext then
  // resets newcomers.
  if (m_holdPort && m_acceptor.is_open()) {
    m_refusing = true;
    return;
  }
  asio::error_code ignored;
  m_acceptor.close(ignored);
  m_port = 0;
  m_address.clear();
}

void CSimServer::AcceptNext()
{
  m_acceptor.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
    // The error is tested before any member, because destroying the server also aborts the pending
    // accept.
    if (ec == asio::error::operation_aborted || !m_acceptor.is_open())
      return;
    if (!ec && m_refusing) {
      asio::error_code ignored;
      socket.set_option(asio::socket_base::linger(true, 0), ignored);
      socket.close(ignored);
    } else if (!ec) {
      OnAccept(std::move(socket));
    }
    AcceptNext();
  });
}

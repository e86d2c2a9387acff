#pragma once
// CSimServer: base of every server of the local simulator. It owns the listening socket on the
// simulator's one io_context and hands each accepted connection to OnAccept. A server keeps its own
// settings and state in files of its own inside the simulator's data folder.
//
// Everything runs on the simulator's io thread; Listen and Stop are called there too (or before the
// io_context runs).

#include <asio.hpp>

#include <cstdint>
#include <string>

class CMarketSim;

class CSimServer
{
public:
  CSimServer(CMarketSim& sim, std::string name);
  virtual ~CSimServer();
  CSimServer(const CSimServer&) = delete;
  CSimServer& operator=(const CSimServer&) = delete;

  // The name used on the command line ("auth", "quote", ...) and in other servers' lookups.
  const std::string& Name() const { return m_name; }
  // Binds and starts accepting; port 0 picks a free port. False with a reason on failure.
  bool Listen(const asio::ip::tcp::endpoint& at, std::string& error);
  // The port listened on; 0 when not listening.
  uint16_t Port() const { return m_port; }
  // The address listened on (empty when not listening).
  const std::string& Address() const { return m_address; }
  // Stops accepting; sessions end when their connections close.
  virtual void Stop();
  // Keeps the port after Stop: a new connection is then reset at once instead of refused by the system, so
  // that no other program can take the freed port and answer peers that still try it (tests that run side
  // by side, or a link that connects to itself on a free loopback port).
  void SetHoldPortWhenStopped(bool hold) { m_holdPort = hold; }

protected:
  virtual void OnAccept(asio::ip::tcp::socket socket) = 0;
  CMarketSim& Sim() { return m_sim; }

private:
  void AcceptNext();

  CMarketSim& m_sim;
  std::string m_name;
  asio::ip::tcp::acceptor m_acceptor;
  uint16_t m_port = 0;
  std::string m_address;
  bool m_holdPort = false;
  bool m_refusing = false;  // stopped with the port held
};

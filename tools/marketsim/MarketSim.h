#pragma once
// CMarketSim: the local simulator of the servers the terminal talks to (authentication, quotes, news,
// trading, web service). One process, one io_context, one listener per server; every server is a
// CSimServer added by the program's main (or by a test that runs the simulator in-process).
//
// Threads: Add and Start before the io_context runs; Run blocks on the calling thread, or StartThread
// runs it on a thread of its own; Stop may be called from any thread and returns once the io thread ended.

#include "tools/marketsim/SimServer.h"

#include <asio.hpp>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CMarketSim
{
public:
  // dataFolder holds the servers' configuration and state files (created when missing); host is the
  // address every server listens on and the one the authentication reply advertises.
  explicit CMarketSim(std::string dataFolder, std::string host = "127.0.0.1");
  ~CMarketSim();
  CMarketSim(const CMarketSim&) = delete;
  CMarketSim& operator=(const CMarketSim&) = delete;

  asio::io_context& Io() { return m_io; }
  const std::string& DataFolder() const { return m_dataFolder; }
  const std::string& Host() const { return m_host; }
  // A file inside the data folder.
  std::string DataPath(const std::string& file) const;

  CSimServer* Add(std::unique_ptr<CSimServer> server);
  CSimServer* Find(const std::string& name) const;
  // The port a server listens on; 0 when there is no such server or it does not listen.
  uint16_t PortOf(const std::string& name) const;
  const std::vector<std::unique_ptr<CSimServer>>& Servers() const { return m_servers; }

  // Starts every server on the host, at the port given for its name (0 or absent: a free port).
  bool Start(const std::map<std::string, uint16_t>& ports, std::string& error);
  // The same, with an address of its own for the servers named in addresses (several servers of one
  // kind may share a port on distinct loopback addresses).
  bool Start(const std::map<std::string, uint16_t>& ports, const std::map<std::string, std::string>& addresses,
             std::string& error);
  void Run();
  void StartThread();
  void Stop();

private:
  std::string m_dataFolder;
  std::string m_host;
  asio::io_context m_io;
  std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> m_work;
  std::vector<std::unique_ptr<CSimServer>> m_servers;
  std::thread m_thread;
};

/*
 * Owns the io_context and the servers that run on it, and takes them from listening to an orderly
 * stop. The work guard made in the constructor keeps run() from returning while no operation is
 * pending, so Stop has to release it. Servers are kept in the order they were added, and Find and
 * Start go through them in that order.
 */
#include "tools/marketsim/MarketSim.h"

#include <filesystem>
#include <future>

CMarketSim::CMarketSim(std::string dataFolder, std::string host)
  : m_dataFolder(std::move(dataFolder)), m_host(std::move(host)),
    m_work(std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(m_io.get_executor()))
{
  std::error_code ec;
  // The error_code form does not throw, so a folder that cannot be created does not stop
  // construction.
  std::filesystem::create_directories(m_dataFolder, ec);
}

CMarketSim::~CMarketSim()
{
  Stop();
  // Servers hold sockets of the io_context: they go first.
  m_servers.clear();
}

std::string CMarketSim::DataPath(const std::string& file) const
{
  return (std::filesystem::path(m_dataFolder) / file).string();
}

CSimServer* CMarketSim::Add(std::unique_ptr<CSimServer> server)
{
  m_servers.push_back(std::move(server));
  return m_servers.back().get();
}

CSimServer* CMarketSim::Find(const std::string& name) const
{
  for (const auto& s : m_servers)
  {
    if (s->Name() == name)
      return s.get();
  }
  return nullptr;
}

uint16_t CMarketSim::PortOf(const std::string& name) const
{
  const CSimServer* s = Find(name);
  return s ? s->Port() : 0;
}

bool CMarketSim::Start(const std::map<std::string, uint16_t>& ports, std::string& error)
{
  return Start(ports, {}, error);
}

bool CMarketSim::Start(const std::map<std::string, uint16_t>& ports, const std::map<std::string, std::string>& addresses,
                       std::string& error)
{
  for (const auto& s : m_servers)
  {
    const auto named = addresses.find(s->Name());
    const std::string host = named == addresses.end() ? m_host : named->second;
    asio::error_code ec;
    const asio::ip::address address = asio::ip::make_address(host, ec);
    if (ec)
    {
      error = "bad host address " + host;
      return false;
    }
    const auto it = ports.find(s->Name());
    const uint16_t port = it == ports.end() ? 0 : it->second;
    // The first failure ends the start; servers that listened before it stay open until Stop.
    if (!s->Listen(asio::ip::tcp::endpoint(address, port), error))
      return false;
  }
  return true;
}

void CMarketSim::Run()
{
  m_io.run();
}

void CMarketSim::StartThread()
{
  m_thread = std::thread([this] { m_io.run(); });
}

void CMarketSim::Stop()
{
  // The guard doubles as the mark of a first stop: a repeated call, such as the destructor's, goes
  // straight to the join.
  if (m_work)
  {
    // Posting and waiting is for callers outside the io thread. On that thread the wait would
    // block the very handler it waits for, so the servers are stopped directly.
    if (m_thread.joinable() && std::this_thread::get_id() != m_thread.get_id())
    {
      // The servers are stopped on their own thread, then the io_context.
      std::promise<void> done;
      asio::post(m_io, [this, &done] {
        for (auto& s : m_servers)
          s->Stop();
        done.set_value();
      });
      done.get_future().wait();
    }
    else
    {
      for (auto& s : m_servers)
        s->Stop();
    }
    m_work.reset();
    m_io.stop();
  }
  // A thread cannot join itself, so after a stop from the io thread the join is left to a later
  // call from another thread.
  if (m_thread.joinable() && std::this_thread::get_id() != m_thread.get_id())
    m_thread.join();
}

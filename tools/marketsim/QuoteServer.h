#pragma once
// CQuoteServer: one quote server of the simulator ("quote", "quote2", ...; several run at once on
// distinct addresses so that the terminal's failover can be tried). It reads market packets, answers
// every request through CQuoteAnswers and pushes prices, ticks, level 2 and the registered extension
// data to each connection at the push interval. Faults (SimFault.h) are injected by InjectFault.
//
// Load mode (load rate > 0): every connection receives that many price updates per second for each
// merchandise registered for price pushes, on top of the normal pushes (benchmarks of the client's
// decoding).
//
// Threads: everything on the simulator's io thread; the operations marked "any thread" post there and
// wait (they must not be called before the io_context runs, except from the io thread itself). Long answers
// (a whole history of day bars) are deflated on a packing thread of the server's while the io thread answers the
// next request; each connection still sends its answers in the order of their requests.

#include "tools/marketsim/QuoteAnswers.h"
#include "tools/marketsim/QuoteWire.h"
#include "tools/marketsim/SimFault.h"
#include "tools/marketsim/SimServer.h"
#include "tools/marketsim/SimWorker.h"

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct T_QuoteServerConfig
{
  int PushIntervalMs = 1000;  // 0: no pushes
  size_t CompressFrom = 1024; // bodies of this size or more are deflated when the client asks (0 never)
  bool RequireAuth = true;
  double LoadRate = 0;        // price updates per second per registered merchandise
  int CodePage = -1;          // -1: answer in the request's code page; 0 UTF-8; 1 GBK
};

class CQuoteServer : public CSimServer
{
public:
  CQuoteServer(CMarketSim& sim, std::string name, CQuoteAnswers& answers, T_QuoteServerConfig config);
  ~CQuoteServer() override;

  const T_QuoteServerConfig& Config() const { return m_config; }
  // Any thread.
  void InjectFault(E_SimFault fault, int arg = 0);
  int ConnectionCount();
  // Any thread: sends the block-file-changed notice (push 255) to every connection.
  void NotifyBlockFileChanged();
  // Rebuilds the block file with one block's members changed and sends the push (from any thread).
  void ChangeBlockFile();
  // Requests answered so far (any thread).
  long RequestCount() const { return m_requests.load(); }

  void Stop() override;

protected:
  void OnAccept(asio::ip::tcp::socket socket) override;

private:
  class Connection;

  void RunOnIo(const std::function<void()>& work);
  void StartPushTimer();
  void StartLoadTimer();
  void OnPushTimer();
  void OnLoadTimer();
  void ApplyFault(E_SimFault fault, int arg);
  void Remove(Connection* connection);
  marketsim::T_QuotePacketOptions PacketOptions(const Connection& c, uint8_t direction) const;
  std::string Packet(const Connection& c, uint16_t wire, uint32_t serial, const std::string& body, uint8_t direction);
  // Sends an answer to a request, or keeps it back while the hold fault is on.
  void SendAnswer(const std::shared_ptr<Connection>& c, std::string packet);
  // Makes the packet of a long answer on the packing thread and hands it to the connection's outbox on the io
  // thread.
  void PackAside(const std::shared_ptr<Connection>& c, uint16_t wire, uint32_t serial, std::string body,
                 uint8_t direction, const std::shared_ptr<std::string>& packet);

  CQuoteAnswers& m_answers;
  T_QuoteServerConfig m_config;
  std::set<std::shared_ptr<Connection>> m_connections;
  std::unique_ptr<asio::steady_timer> m_pushTimer;
  std::unique_ptr<asio::steady_timer> m_loadTimer;
  bool m_silent = false;
  int m_slowMs = 0;
  bool m_hold = false;
  bool m_noUpload = false;  // upload requests are kept but not answered
  std::vector<std::pair<std::weak_ptr<Connection>, std::string>> m_held;  // answers kept back, in order
  std::unique_ptr<CSimWorker> m_packer;  // made at the first long answer
  bool m_stopped = false;
  std::atomic<long> m_requests{0};
};

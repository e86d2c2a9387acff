#pragma once
// Test helper: an iClientRequestProcess that records the engine's callbacks, answers OnData with a
// function of the test's choice (everything consumed by default) and lets a test wait for what it expects.

#include <functional>
#include <string>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "libs/weftio/Weftio.h"
#include "tests/trade_libs/EventLog.h"

struct T_EngineEvent
{
  std::string kind;  // "data", "accept", "connect", "close", "log"
  int connId = 0;
  std::string text;  // data bytes, peer text or log line
  bool ok = false;
};

class RecordingProcess : public iClientRequestProcess, public CEventLog<T_EngineEvent>
{
public:
  typedef T_EngineEvent Event;

  std::function<int(int connId, const std::string& data)> onData;

  int OnData(int connId, const char* data, int length, const char* peerText) override
  {
    const std::string bytes(data, (size_t)length);
    // The answer first: a test that wakes on the record may end while the functor still runs otherwise.
    const int consumed = onData ? onData(connId, bytes) : length;
    Add({"data", connId, bytes, true});
    return consumed;
  }
  void OnAccept(int connId, const char* peerText) override { Add({"accept", connId, peerText, true}); }
  void OnConnect(int connId, const char* peerText, bool ok) override { Add({"connect", connId, peerText, ok}); }
  void OnClose(int connId, const char* peerText) override { Add({"close", connId, peerText, true}); }
  void OnLog(const char* text) override { Add({"log", 0, text, true}); }

  int CountOf(const std::string& kind, int connId = -1)
  {
    int n = 0;
    for (const Event& e : Events())
      if (e.kind == kind && (connId < 0 || e.connId == connId))
        ++n;
    return n;
  }
  // All data received on a connection so far, in order.
  std::string DataOf(int connId)
  {
    std::string all;
    for (const Event& e : Events())
      if (e.kind == "data" && e.connId == connId)
        all += e.text;
    return all;
  }
  bool WaitKind(const std::string& kind, Event* found = nullptr, int seconds = 10)
  {
    return WaitFor([&kind](const Event& e) { return e.kind == kind; }, found, seconds);
  }
};

// A loopback port nobody listened on a moment ago: only a candidate, since another process may take it
// before the caller listens; callers that listen on it try again with another when that fails, and a test
// that needs a port where nothing listens holds one instead (tests/common/ClosedPort.h).
inline int FreeLoopbackPort()
{
  asio::io_context context;
  asio::ip::tcp::acceptor acceptor(context, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return acceptor.local_endpoint().port();
}

#pragma once
// Test helper: an iClientRequestProcess that records the engine's callbacks, answers OnData with a
// function of the test's choice (everything consumed by default) and lets a test wait for what it expects.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "libs/weftio/Weftio.h"

class RecordingProcess : public iClientRequestProcess
{
public:
  struct Event
  {
    std::string kind;  // "data", "accept", "connect", "close", "log"
    int connId = 0;
    std::string text;  // data bytes, peer text or log line
    bool ok = false;
  };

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

  std::vector<Event> Events()
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
  }
  int CountOf(const std::string& kind, int connId = -1)
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const Event& e : m_events)
      if (e.kind == kind && (connId < 0 || e.connId == connId))
        ++n;
    return n;
  }
  // All data received on a connection so far, in order.
  std::string DataOf(int connId)
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string all;
    for (const Event& e : m_events)
      if (e.kind == "data" && e.connId == connId)
        all += e.text;
    return all;
  }
  bool WaitFor(const std::function<bool(const Event&)>& match, Event* found = nullptr, int seconds = 10)
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    size_t checked = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;)
    {
      for (; checked < m_events.size(); ++checked)
        if (match(m_events[checked]))
        {
          if (found)
            *found = m_events[checked];
          return true;
        }
      if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout)
        return false;
    }
  }
  bool WaitKind(const std::string& kind, Event* found = nullptr, int seconds = 10)
  {
    return WaitFor([&kind](const Event& e) { return e.kind == kind; }, found, seconds);
  }
  // Waits until a condition over the record (or anything else) holds; re-checked at every callback.
  bool WaitUntil(const std::function<bool()>& condition, int seconds = 10)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition())
    {
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      std::unique_lock<std::mutex> lock(m_mutex);
      m_changed.wait_for(lock, std::chrono::milliseconds(20));
    }
    return true;
  }

private:
  void Add(const Event& e)
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(e);
    m_changed.notify_all();
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<Event> m_events;
};

// A loopback port nobody listens on at this moment.
inline int FreeLoopbackPort()
{
  asio::io_context context;
  asio::ip::tcp::acceptor acceptor(context, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return acceptor.local_endpoint().port();
}

#pragma once
// CPendingRequests: the requests sent and not answered yet, so that a lost reply ends in a failure the
// caller sees (a time-out, or the close of the connection) instead of a wait for ever that would leave an
// order's fate unknown. A reply that comes after its request was already answered with a time-out is
// recognised and dropped, so every request is answered exactly once (answered twice, an order would read
// failed and then done).
// Any thread: the request thread adds, the engine's workers remove; one lock, never held in a callback.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace ordrix {

class CPendingRequests
{
public:
  struct T_Pending
  {
    int sequence;
    int function;
    int64_t sentMs;
  };

  // Late replies remembered at most (the oldest is forgotten first).
  static constexpr size_t kMaxLate = 4096;

  void Add(int sequence, int function, int64_t sentMs);
  // The request was not sent after all.
  void Forget(int sequence);
  // A reply came: false when it answers a request that was already answered (drop it).
  bool Answer(int sequence);
  // The requests older than timeoutMs, removed and remembered as answered.
  std::vector<T_Pending> TakeExpired(int64_t nowMs, int64_t timeoutMs);
  // Every pending request, removed (the connection closed).
  std::vector<T_Pending> TakeAll();
  void Clear();
  size_t Count();

private:
  std::mutex m_mutex;
  std::map<int, T_Pending> m_pending;
  std::set<int> m_late;
  std::deque<int> m_lateOrder;
};

}  // namespace ordrix

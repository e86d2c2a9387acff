#pragma once
// Zeplib::LockWin: the re-entrant lock of the socket engine (every lock of its clients and connection
// manager). A copy is a new, free lock; assignment leaves the lock untouched.
// Any thread; the owning thread may lock again and must unlock as often as it locked.

#include <atomic>
#include <mutex>

#include "libs/weftio/zeplib/ZeplibObject.h"

namespace Zeplib {

class ZEPLIB_API LockWin : public Object
{
public:
  LockWin() = default;
  LockWin(const LockWin&) : Object() {}
  LockWin& operator=(const LockWin&) { return *this; }
  ~LockWin() override;

  void Lock();
  void Unlock();
  // Whether some thread holds the lock at this moment (a snapshot).
  bool Islock() const { return m_nDepth.load(std::memory_order_acquire) > 0; }

  // So the lock serves std::lock_guard as well.
  void lock() { Lock(); }
  void unlock() { Unlock(); }

private:
  std::recursive_mutex m_cs;
  std::atomic<int> m_nDepth{0};
};

}  // namespace Zeplib

#pragma once
// CCompletionPort: the completion queue of one loop, an Asio proactor (epoll underneath). The loop hands
// its address out as its HANDLE; every socket object that runs operations on it keeps a shared reference,
// so the queue outlives the loop's Stop until the last socket that used it is released. Handlers still
// queued when the loop stopped are then destroyed without running.
// Any thread.

#include <memory>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include "platform/core/WinTypes.h"

namespace weftio {

class CCompletionPort : public std::enable_shared_from_this<CCompletionPort>
{
public:
  CCompletionPort() : m_work(asio::make_work_guard(m_context)) {}

  asio::io_context& Context() { return m_context; }
  // Lets run() return once nothing is queued any more.
  void ReleaseWork() { m_work.reset(); }

  HANDLE AsHandle() { return static_cast<HANDLE>(this); }
  // The port behind a handle handed out by a loop; null for a null handle.
  static std::shared_ptr<CCompletionPort> FromHandle(HANDLE handle)
  {
    return handle ? static_cast<CCompletionPort*>(handle)->shared_from_this() : nullptr;
  }

private:
  asio::io_context m_context;
  asio::executor_work_guard<asio::io_context::executor_type> m_work;
};

}  // namespace weftio

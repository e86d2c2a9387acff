#pragma once
// CSocketEngine: the socket library's threads. One io_context for the whole process, run by a small
// fixed number of threads (two to four, by the processor count), whatever the number of sockets; every
// socket client works on it through a strand of its own, so one client's handlers never run at once.
//
// The engine is created by the first socket client and lives until the process ends (its threads are
// never joined), so that clients that outlive main's return still find it.

#include <asio/io_context.hpp>

namespace porthub_detail {

class CSocketEngine
{
public:
  static CSocketEngine& Instance();

  asio::io_context& Io() { return m_io; }
  int GetThreadCount() const { return m_threadCount; }

private:
  CSocketEngine();

  asio::io_context m_io;
  int m_threadCount = 0;
};

}  // namespace porthub_detail

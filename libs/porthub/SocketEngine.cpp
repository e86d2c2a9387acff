#include "libs/porthub/SocketEngine.h"

#include <algorithm>
#include <thread>

#include <asio/executor_work_guard.hpp>

namespace porthub_detail {

CSocketEngine& CSocketEngine::Instance()
{
  // Never destroyed: handlers of sockets that are still open at exit keep running safely.
  static CSocketEngine* engine = new CSocketEngine;
  return *engine;
}

CSocketEngine::CSocketEngine()
{
  const int cores = (int)std::thread::hardware_concurrency();
  m_threadCount = std::clamp(cores / 2, 2, 4);
  for (int i = 0; i < m_threadCount; ++i) {
    std::thread([this] {
      auto work = asio::make_work_guard(m_io);
      m_io.run();
    }).detach();
  }
}

}  // namespace porthub_detail

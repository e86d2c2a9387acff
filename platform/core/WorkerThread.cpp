#include "platform/core/WorkerThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform {

bool WorkerThread::Start(std::function<unsigned()> body)
{
  if (m_thread.joinable() || !body) return false;
  m_done->ResetEvent();
  m_exitCode = 0;
  m_threadId = 0;
  CEvent started(FALSE, TRUE);
  try {
    m_thread = std::thread([this, &started, body = std::move(body)] {
      m_threadId = GetCurrentThreadId();
      started.SetEvent();
      m_exitCode = body();
      m_done->SetEvent();
    });
  } catch (const std::system_error&) {
    return false;
  }
  started.Wait(INFINITE);  // so that GetThreadId is known when Start returns
  return true;
}

DWORD WorkerThread::Wait(DWORD timeoutMs)
{
  if (!m_thread.joinable()) return WAIT_FAILED;
  return m_done->Wait(timeoutMs);
}

void WorkerThread::Join()
{
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

void LowerCurrentThreadPriority()
{
  // On Linux the nice value is per thread when set on the thread's own id.
  const pid_t tid = (pid_t)syscall(SYS_gettid);
  errno = 0;
  const int current = getpriority(PRIO_PROCESS, (id_t)tid);
  if (errno == 0) setpriority(PRIO_PROCESS, (id_t)tid, current + 2);
}

}  // namespace platform

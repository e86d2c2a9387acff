#pragma once
// WorkerThread: a thread with the waitable handle of the Windows thread functions, for code that
// starts a worker and later waits for it with a timeout (or polls it while pumping messages on the UI
// thread). Plain std::thread is enough where none of that is needed.
//
// Start, Wait, IsRunning and GetExitCode may be called from any thread other than the worker itself.
// The destructor waits for a running worker to end, so the body must watch its own stop flag.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/core/Sync.h"
#include "platform/core/WinTypes.h"

namespace platform {

class WorkerThread
{
public:
  WorkerThread() = default;
  ~WorkerThread() { Join(); }
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Runs body on a new thread; its result becomes the exit code. False when a worker started earlier
  // has not been joined yet (call Join first) or the thread cannot be created.
  bool Start(std::function<unsigned()> body);
  // WAIT_OBJECT_0 once the body has returned, WAIT_TIMEOUT before; WAIT_FAILED when never started.
  DWORD Wait(DWORD timeoutMs);
  // Waits for the body to return and releases the thread. Nothing when not started.
  void Join();
  bool IsStarted() const { return m_thread.joinable(); }
  bool IsRunning() const { return m_thread.joinable() && !m_done->IsSignaled(); }
  // The body's result; meaningful once Wait has returned WAIT_OBJECT_0.
  unsigned GetExitCode() const { return m_exitCode.load(); }
  // The worker's kernel thread id (as GetCurrentThreadId reports it inside the body); 0 before Start.
  DWORD GetThreadId() const { return m_threadId.load(); }

private:
  std::thread m_thread;
  std::unique_ptr<CEvent> m_done = std::make_unique<CEvent>(FALSE, TRUE);
  std::atomic<unsigned> m_exitCode{0};
  std::atomic<DWORD> m_threadId{0};
};

// Gives the calling thread a lower scheduling priority than the rest of the process where the system allows
// it (below normal); nothing happens where it does not.
void LowerCurrentThreadPriority();

}  // namespace platform

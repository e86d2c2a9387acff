/*
 * Takes one worker object through its states in order: not started, running, finished with an exit
 * code, joined and started again.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/core/WorkerThread.h"

namespace {

TEST(WorkerThreadTest, WaitWithTimeoutThenExitCode)
{
  platform::WorkerThread worker;
  EXPECT_EQ(WAIT_FAILED, worker.Wait(0));
  // Holds the worker inside its function until SetEvent, so the checks on a running thread cannot
  // race with its end.
  CEvent release(FALSE, TRUE);
  std::atomic<DWORD> insideId{0};
  ASSERT_TRUE(worker.Start([&] {
    insideId = GetCurrentThreadId();
    release.Wait(INFINITE);
    return 7u;
  }));
  EXPECT_FALSE(worker.Start([] { return 0u; }));  // still running
  EXPECT_NE(0u, worker.GetThreadId());
  EXPECT_NE(GetCurrentThreadId(), worker.GetThreadId());
  EXPECT_EQ(WAIT_TIMEOUT, worker.Wait(5));
  EXPECT_TRUE(worker.IsRunning());
  release.SetEvent();
  EXPECT_EQ(WAIT_OBJECT_0, worker.Wait(INFINITE));
  EXPECT_EQ(7u, worker.GetExitCode());
  // The id can still be read after the function has returned.
  EXPECT_EQ(insideId.load(), worker.GetThreadId());
  worker.Join();
  EXPECT_FALSE(worker.IsStarted());

  ASSERT_TRUE(worker.Start([] { return 9u; }));  // reusable after Join
  EXPECT_EQ(WAIT_OBJECT_0, worker.Wait(INFINITE));
  EXPECT_EQ(9u, worker.GetExitCode());
}

}  // namespace

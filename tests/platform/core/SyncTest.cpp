/*
 * Checks events, critical sections, interlocked operations and thread ids, partly on one thread
 * and partly with several competing. Where a step depends on how far another thread has come, the
 * pulse test polls the event's waiter count or signal through Eventually. Threads are joined
 * before their final results are read.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/core/Sync.h"

namespace {

// Waits until pred holds (polling), for tests that need another thread to reach a wait.
template <class P>
bool Eventually(P pred)
{
  // At least 2000 milliseconds of sleep pass before it gives up. pred is called once more after
  // the loop, so it should test something that stays true.
  for (int i = 0; i < 2000 && !pred(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return pred();
}

TEST(SyncTest, EventTimeoutsAndResetModes)
{
  struct Case
  {
    BOOL manual;
    DWORD secondWait;  // result of a second wait after one SetEvent
  };
  // A manual-reset event stays signalled through waits until ResetEvent; an auto-reset one is used
  // up by the first wait that succeeds.
  const Case cases[] = {{TRUE, WAIT_OBJECT_0}, {FALSE, WAIT_TIMEOUT}};
  for (const auto& c : cases) {
    CEvent e(FALSE, c.manual);
    EXPECT_EQ(WAIT_TIMEOUT, e.Wait(0));
    EXPECT_EQ(WAIT_TIMEOUT, e.Wait(15));
    e.SetEvent();
    EXPECT_EQ(WAIT_OBJECT_0, e.Wait(0));
    EXPECT_EQ(c.secondWait, e.Wait(1));
    e.ResetEvent();
    EXPECT_EQ(WAIT_TIMEOUT, e.Wait(0));
  }
  CEvent initially(TRUE, FALSE);
  EXPECT_TRUE(initially.Lock(0));
  EXPECT_FALSE(initially.Lock(0));
}

TEST(SyncTest, SetEventWakesAWaiter)
{
  CEvent e;
  std::atomic<DWORD> result{0xDEAD};
  std::thread waiter([&] { result = e.Wait(INFINITE); });
  // The pause only makes it likely that the waiter already blocks. If it comes later, the event
  // still holds the signal and the result is the same.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  e.SetEvent();
  waiter.join();
  EXPECT_EQ(WAIT_OBJECT_0, result.load());
  EXPECT_FALSE(e.IsSignaled());  // consumed by the auto-reset wait
}

TEST(SyncTest, PulseReleasesCurrentWaitersOnly)
{
  for (BOOL manual : {TRUE, FALSE}) {
    CEvent e(FALSE, manual);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
      waiters.emplace_back([&] {
        if (e.Wait(2000) == WAIT_OBJECT_0) ++released;
      });
    // A pulse before they wait would release nobody.
    ASSERT_TRUE(Eventually([&] { return e.GetWaiterCount() == 3; }));
    e.PulseEvent();
    EXPECT_TRUE(Eventually([&] { return released.load() >= (manual ? 3 : 1); }));
    EXPECT_FALSE(e.IsSignaled());
    EXPECT_EQ(WAIT_TIMEOUT, e.Wait(0));  // the pulse left nothing behind
    e.SetEvent();  // release the rest
    // An auto-reset event holds at most one signal, so two sets in a row could merge. The pulse
    // left two waiters: the SetEvent above frees one, and the loop's first round waits until that
    // signal is taken, then frees the other. The last round's signal is left over.
    if (!manual)
      for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Eventually([&] { return !e.IsSignaled(); }));
        e.SetEvent();
      }
    for (auto& t : waiters) t.join();
    EXPECT_EQ(3, released.load());
  }
}

TEST(SyncTest, CriticalSectionIsRecursiveAndExcludesOthers)
{
  CCriticalSection cs;
  cs.Lock();
  cs.Lock();  // same thread again
  std::atomic<BOOL> otherGot{TRUE};
  std::thread([&] { otherGot = cs.Lock(10); }).join();
  EXPECT_FALSE(otherGot.load());
  cs.Unlock();
  // The section is free only after as many Unlock calls as Lock calls.
  cs.Unlock();
  std::thread([&] {
    otherGot = cs.Lock(10);
    // The thread that got the section must give it back, or the counting threads below would
    // block.
    if (otherGot) cs.Unlock();
  }).join();
  EXPECT_TRUE(otherGot.load());

  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        CSingleLock lock(&cs, TRUE);
        // Nests on the section already held, which works because it is recursive. counter is a
        // plain long, so 4 * 10000 = 40000 depends on the lock keeping increments apart.
        platform::ScopedLock<CCriticalSection> inner(cs);
        ++counter;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(40000, counter);
}

TEST(SyncTest, InterlockedAndThreadIds)
{
  // Increment and decrement return the new value, the exchange calls the one before: adding 3
  // returns 9 and leaves 12.
  volatile LONG n = 5;
  EXPECT_EQ(6, InterlockedIncrement(&n));
  EXPECT_EQ(5, InterlockedDecrement(&n));
  EXPECT_EQ(5, InterlockedExchange(&n, 9));
  EXPECT_EQ(9, InterlockedExchangeAdd(&n, 3));
  EXPECT_EQ(12, InterlockedCompareExchange(&n, 1, 7));  // no match: unchanged
  EXPECT_EQ(12, InterlockedCompareExchange(&n, 1, 12));
  EXPECT_EQ(1, n);

  std::atomic<int> a{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) InterlockedIncrement(&a);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(4000, a.load());

  DWORD mine = GetCurrentThreadId();
  DWORD other = 0;
  std::thread([&] { other = GetCurrentThreadId(); }).join();
  EXPECT_NE(0u, mine);
  EXPECT_NE(mine, other);
  EXPECT_EQ(GetCurrentProcessId(), mine);  // the main thread's id is the process id
}

}  // namespace

/*
 * Runs a worker thread that takes posted messages from a queue and passes them to handlers. A test
 * creates the thread suspended, resumes it, posts to it and then waits for log entries or for the
 * thread's end before it compares anything. The handlers run on the worker while the test runs on
 * its own thread, so what they write is guarded by a mutex.
 */
#include "platform/core/MessageThread.h"

#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the worker did, in order, with a wait on a condition (a deadline only against a hang).
class MessageLog
{
public:
  void Add(const std::string& entry)
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(entry);
    m_changed.notify_all();
  }
  bool WaitForCount(size_t count)
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The condition is tested under the lock before the first wait and after each wake, so an
    // entry added earlier is not missed. A timeout returns false, which fails the test instead of
    // hanging it.
    return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_entries.size() >= count; });
  }
  // Returns a copy, so the caller can compare it without the lock while the worker goes on adding.
  std::vector<std::string> Entries()
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::string> m_entries;
};

// The handlers keep a reference to the log, so it must outlive the thread; the tests declare the
// log first for that reason. Message 1315 with 2 and 3 is logged as h1315:2:3 by the handler and
// as a1315 by the hook after it.
platform::MessageThread::Handlers LoggingHandlers(MessageLog& log, bool initResult = true)
{
  platform::MessageThread::Handlers h;
  h.init = [&log, initResult] { log.Add("init"); return initResult; };
  h.handle = [&log](const platform::ThreadMessage& m) {
    log.Add("h" + std::to_string(m.message) + ":" + std::to_string(m.wParam) + ":" + std::to_string(m.lParam));
  };
  h.afterEach = [&log](const platform::ThreadMessage& m) { log.Add("a" + std::to_string(m.message)); };
  h.exit = [&log] { log.Add("exit"); return 7u; };
  return h;
}

}  // namespace

TEST(MessageThread, HandlesNothingUntilResumedThenInOrderWithTheHookAfterEach)
{
  MessageLog log;
  platform::MessageThread thread;
  EXPECT_FALSE(thread.PostThreadMessage(1, 0, 0));  // no thread yet
  ASSERT_TRUE(thread.CreateSuspended(LoggingHandlers(log)));
  // The object already has a thread, so a second one is refused even before Resume.
  EXPECT_FALSE(thread.CreateSuspended(LoggingHandlers(log)));
  ASSERT_TRUE(thread.PostThreadMessage(1315, 2, 3));
  ASSERT_TRUE(thread.PostThreadMessage(1319, 0, 0));
  EXPECT_EQ(thread.QueuedCount(), 2u);
  EXPECT_TRUE(log.Entries().empty());  // not even init before Resume
  thread.Resume();
  // Five entries are init and two for each of the two messages. The sixth, exit, comes only after
  // Quit.
  ASSERT_TRUE(log.WaitForCount(5));
  thread.Quit();
  // Once Quit has been called no further message is accepted, whether or not the thread has ended
  // yet.
  EXPECT_FALSE(thread.PostThreadMessage(1, 0, 0));
  ASSERT_EQ(thread.Wait(20000), (DWORD)WAIT_OBJECT_0);
  EXPECT_EQ(log.Entries(), (std::vector<std::string>{"init", "h1315:2:3", "a1315", "h1319:0:0", "a1319", "exit"}));
}

TEST(MessageThread, FailedInitEndsTheThreadAndPostsFail)
{
  MessageLog log;
  platform::MessageThread thread;
  ASSERT_TRUE(thread.CreateSuspended(LoggingHandlers(log, false)));
  // This message is posted before init runs. As init then returns false, it is never handled, but
  // the exit handler still runs.
  thread.PostThreadMessage(5, 0, 0);
  thread.Resume();
  ASSERT_EQ(thread.Wait(20000), (DWORD)WAIT_OBJECT_0);
  EXPECT_EQ(log.Entries(), (std::vector<std::string>{"init", "exit"}));
  EXPECT_FALSE(thread.PostThreadMessage(5, 0, 0));
}

TEST(MessageThread, PostsFromManyThreadsAllArriveInEachPostersOrder)
{
  constexpr int kPosters = 4, kEach = 1000;
  std::mutex mutex;
  // One list per poster, chosen by wParam, with lParam as the running number. No order is expected
  // between posters, only within each list.
  std::vector<std::vector<LPARAM>> seen(kPosters);
  MessageLog done;
  platform::MessageThread thread;
  // Only handle and exit are set; the thread has to work without the other handlers.
  platform::MessageThread::Handlers h;
  h.handle = [&](const platform::ThreadMessage& m) {
    std::lock_guard<std::mutex> lock(mutex);
    seen[(size_t)m.wParam].push_back(m.lParam);
  };
  h.exit = [&] { done.Add("exit"); return 0u; };
  ASSERT_TRUE(thread.CreateSuspended(h));
  thread.Resume();
  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p)
    posters.emplace_back([&thread, p] {
      for (int i = 0; i < kEach; ++i)
        thread.PostThreadMessage(1319, (WPARAM)p, (LPARAM)i);
    });
  // All posters must be done before Quit, as later posts would be refused and their numbers
  // missing.
  for (auto& t : posters)
    t.join();
  thread.Quit();  // after everything queued so far
  // The exit entry comes after the last handler call, so seen can be read below without the mutex.
  ASSERT_TRUE(done.WaitForCount(1));
  for (int p = 0; p < kPosters; ++p)
  {
    ASSERT_EQ(seen[(size_t)p].size(), (size_t)kEach);
    for (int i = 0; i < kEach; ++i)
      ASSERT_EQ(seen[(size_t)p][(size_t)i], (LPARAM)i);
  }
}

TEST(MessageThread, DelayedMessagesFallDueOnTheTickClock)
{
  // Time moves only when the test advances this clock, so the delays do not depend on how fast the
  // machine runs.
  platform::ManualClock clock(1000);
  clock.InstallAsTickSource();
  MessageLog log;
  platform::MessageThread thread;
  platform::MessageThread::Handlers h;
  h.handle = [&](const platform::ThreadMessage& m) { log.Add(std::to_string(m.message)); };
  ASSERT_TRUE(thread.CreateSuspended(h));
  thread.Resume();

  // Posted with the longest delay first, so the order of arrival shows that the due time decides.
  // From tick 1000 they fall due at 1200, 1100 and 1050.
  ASSERT_TRUE(thread.PostDelayedMessage(200, 0, 0, 200));
  ASSERT_TRUE(thread.PostDelayedMessage(100, 0, 0, 100));
  ASSERT_TRUE(thread.PostDelayedMessage(50, 0, 0, 50));
  // Cancelling goes by message number. Message 50 must not appear in any step below.
  thread.CancelDelayedMessages(50);
  ASSERT_TRUE(thread.PostThreadMessage(1, 0, 0));
  ASSERT_TRUE(log.WaitForCount(1));

  // Each step: advance the clock, wake the worker, then post a marker; the marker's arrival shows what had
  // fallen due by then (due messages join the queue before the marker is taken).
  struct Step { uint64_t advance; std::vector<std::string> expected; };
  // The clock reaches 1099, 1100, 1199 and 1200. One tick before the due time nothing but the
  // marker arrives; on the tick itself the delayed message comes first.
  const std::vector<Step> steps = {
      {99, {"1", "2"}},
      {1, {"1", "2", "100", "3"}},
      {99, {"1", "2", "100", "3", "4"}},
      {1, {"1", "2", "100", "3", "4", "200", "5"}},
  };
  UINT marker = 2;
  for (const Step& s : steps)
  {
    clock.Advance(s.advance);
    // The manual clock moves without the worker noticing, so it has to be woken to look at the
    // ticks again.
    thread.Wake();
    // Wait until the worker has seen the new time: a delayed message due now is queued before any later post.
    ASSERT_TRUE(log.WaitForCount(s.expected.size() - 1));
    // If a delayed message was due, the wait above ended only after it was handled, so the marker
    // cannot overtake it.
    ASSERT_TRUE(thread.PostThreadMessage(marker++, 0, 0));
    ASSERT_TRUE(log.WaitForCount(s.expected.size()));
    EXPECT_EQ(log.Entries(), s.expected) << "after advancing " << s.advance;
  }
  // The tick source is shared by the whole process, so the real one is put back for the tests that
  // follow.
  platform::ManualClock::RestoreRealTicks();
}

TEST(MessageThread, KnowsItsOwnThread)
{
  MessageLog log;
  platform::MessageThread thread;
  platform::MessageThread::Handlers h;
  // The handler asks from the worker itself, where the answer must be yes; the same question from
  // the test's thread at the end must give no.
  h.handle = [&](const platform::ThreadMessage&) { log.Add(thread.IsCurrentThread() ? "inside" : "outside"); };
  ASSERT_TRUE(thread.CreateSuspended(h));
  thread.Resume();
  thread.PostThreadMessage(1, 0, 0);
  ASSERT_TRUE(log.WaitForCount(1));
  EXPECT_EQ(log.Entries().front(), "inside");
  EXPECT_FALSE(thread.IsCurrentThread());
}

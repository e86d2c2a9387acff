#include "common/XTimer.h"

#include <gtest/gtest.h>

#include "PrintCString.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/XTimerQueue.h"
#include "platform/core/Clock.h"

namespace {

// Records every expiry; tests wait for the expiries they expect (events, not timeouts).
class RecordingAgent : public CXTimerAgent
{
public:
  explicit RecordingAgent(CXTimerPool* pool = nullptr) : CXTimerAgent(pool) {}
  ~RecordingAgent() override { StopAll(); }

  void OnXTimer(long id) override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fired.push_back(id);
    m_cv.notify_all();
  }

  // Waits until n expiries have been recorded in total (generous bound: only hit when the test fails).
  bool WaitForCount(size_t n)
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::seconds(20), [&] { return m_fired.size() >= n; });
  }

  std::vector<long> Fired()
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fired;
  }

  void StopAll()
  {
    for (long id : m_started)
      KillTimer((int)id);
  }

  bool Start(int id, int ms)
  {
    m_started.push_back(id);
    return SetTimer(id, ms);
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<long> m_fired;
  std::vector<long> m_started;
};

// Every test drives the timer thread with a hand clock: the thread fires only when the clock is moved on.
class XTimerTest : public ::testing::Test
{
protected:
  void SetUp() override { m_clock.InstallAsTickSource(); }
  void TearDown() override { platform::ManualClock::RestoreRealTicks(); }

  void Advance(uint64_t ms)
  {
    m_clock.Advance(ms);
    CXTimerQueue::Instance().Wake();
  }

  platform::ManualClock m_clock{1000000};
  CXTimerPool m_pool;
};

TEST_F(XTimerTest, ResolutionFollowsDeviceLimits)
{
  struct Case { unsigned min, max, expected; };
  const Case cases[] = {{1, 1000000, 5}, {10, 1000000, 10}, {1, 3, 3}, {5, 5, 5}};
  for (const Case& c : cases)
    EXPECT_EQ(CXTimer::ComputeResolution(c.min, c.max), c.expected) << c.min << ".." << c.max;
  CXTimer timer(&m_pool);
  EXPECT_EQ(timer.GetResolution(), 5u);
}

TEST_F(XTimerTest, FiftyFirstTimerFailsUntilOneIsKilled)
{
  std::vector<std::unique_ptr<RecordingAgent>> agents;
  for (int i = 0; i < 10; ++i) {
    agents.push_back(std::make_unique<RecordingAgent>(&m_pool));
    for (int id = 1; id <= 5; ++id)
      ASSERT_TRUE(agents.back()->Start(id, 1000));
  }
  EXPECT_EQ(m_pool.GetLiveCount(), 50);
  RecordingAgent extra(&m_pool);
  EXPECT_FALSE(extra.Start(1, 1000));
  EXPECT_EQ(m_pool.GetLiveCount(), 50);

  // The first fifty keep running.
  Advance(1000);
  ASSERT_TRUE(agents[0]->WaitForCount(5));
  ASSERT_TRUE(agents[9]->WaitForCount(5));

  EXPECT_TRUE(agents[3]->KillTimer(2));
  EXPECT_EQ(m_pool.GetLiveCount(), 49);
  EXPECT_TRUE(extra.Start(1, 1000));
  EXPECT_EQ(m_pool.GetLiveCount(), 50);
}

TEST_F(XTimerTest, PoolsOfDifferentDeliverablesDoNotShareTheLimit)
{
  CXTimerPool libraryPool;
  std::vector<std::unique_ptr<RecordingAgent>> agents;
  for (int i = 0; i < 10; ++i) {
    agents.push_back(std::make_unique<RecordingAgent>(&m_pool));
    for (int id = 1; id <= 5; ++id)
      ASSERT_TRUE(agents.back()->Start(id, 1000));
  }
  RecordingAgent library(&libraryPool);
  EXPECT_TRUE(library.Start(1, 8000));
  EXPECT_EQ(libraryPool.GetLiveCount(), 1);
  EXPECT_EQ(m_pool.GetLiveCount(), 50);
}

TEST_F(XTimerTest, EveryTimerReportsItsOwnIdAfterAnEntryIsReused)
{
  RecordingAgent agent(&m_pool);
  ASSERT_TRUE(agent.Start(1, 100));
  ASSERT_TRUE(agent.Start(2, 100));
  ASSERT_TRUE(agent.Start(3, 100));
  EXPECT_TRUE(agent.KillTimer(2));
  ASSERT_TRUE(agent.Start(7, 100));  // takes the freed entry

  Advance(100);
  ASSERT_TRUE(agent.WaitForCount(3));
  std::vector<long> fired = agent.Fired();
  std::sort(fired.begin(), fired.end());
  EXPECT_EQ(fired, (std::vector<long>{1, 3, 7}));
}

TEST_F(XTimerTest, SetTimerOnARunningIdReplacesIt)
{
  RecordingAgent agent(&m_pool);
  ASSERT_TRUE(agent.Start(1, 100));
  ASSERT_TRUE(agent.Start(1, 300));
  EXPECT_EQ(m_pool.GetLiveCount(), 1);

  Advance(100);  // the old interval would fire here
  Advance(100);
  RecordingAgent probe(&m_pool);  // a timer of the same length as the elapsed time proves the thread ran
  ASSERT_TRUE(probe.Start(9, 100));
  Advance(100);  // now 300 ms after the replacement
  ASSERT_TRUE(probe.WaitForCount(1));
  ASSERT_TRUE(agent.WaitForCount(1));
  EXPECT_EQ(agent.Fired(), (std::vector<long>{1}));

  EXPECT_TRUE(agent.KillTimer(1));
  EXPECT_FALSE(agent.KillTimer(1));
}

TEST_F(XTimerTest, KillTimerOfUnknownIdChangesNothing)
{
  RecordingAgent agent(&m_pool);
  ASSERT_TRUE(agent.Start(1, 100));
  EXPECT_FALSE(agent.KillTimer(42));
  EXPECT_EQ(m_pool.GetLiveCount(), 1);
}

TEST_F(XTimerTest, RefusedTimerLeavesCountAndEntriesAsBefore)
{
  RecordingAgent agent(&m_pool);
  EXPECT_FALSE(agent.Start(1, 0));  // below the device's smallest period
  EXPECT_FALSE(agent.Start(2, (int)CXTimerQueue::kMaxPeriodMs + 1));
  EXPECT_EQ(m_pool.GetLiveCount(), 0);
  EXPECT_FALSE(agent.KillTimer(1));
}

TEST_F(XTimerTest, DestroyingAnAgentStopsItsTimers)
{
  auto agent = std::make_unique<RecordingAgent>(&m_pool);
  for (int id = 1; id <= 3; ++id)
    ASSERT_TRUE(agent->SetTimer(id, 100));  // not through Start: the destructor of CXTimer stops them
  EXPECT_EQ(m_pool.GetLiveCount(), 3);
  int before = CXTimerQueue::Instance().GetEventCount();
  agent.reset();
  EXPECT_EQ(m_pool.GetLiveCount(), 0);
  EXPECT_EQ(CXTimerQueue::Instance().GetEventCount(), before - 3);
}

// What a deriving class calls first in its destructor: every timer stops, whatever its id, and none fires again.
TEST_F(XTimerTest, KillAllTimersStopsEveryIdAndNoneFiresAfterwards)
{
  RecordingAgent agent(&m_pool);
  for (int id : {1, 4, 9})
    ASSERT_TRUE(agent.SetTimer(id, 50));
  EXPECT_EQ(agent.GetRunningTimerCount(), 3);
  const int before = CXTimerQueue::Instance().GetEventCount();
  agent.KillAllTimers();
  EXPECT_EQ(agent.GetRunningTimerCount(), 0);
  EXPECT_EQ(m_pool.GetLiveCount(), 0);
  EXPECT_EQ(CXTimerQueue::Instance().GetEventCount(), before - 3);
  // A probe started afterwards fires twice; the stopped timers, due with it, stay silent.
  RecordingAgent probe(&m_pool);
  ASSERT_TRUE(probe.Start(2, 50));
  Advance(50);
  ASSERT_TRUE(probe.WaitForCount(1));
  Advance(50);
  ASSERT_TRUE(probe.WaitForCount(2));
  EXPECT_TRUE(agent.Fired().empty());
  agent.KillAllTimers();  // nothing left: returns at once
}

TEST_F(XTimerTest, OneShotTimerFiresOnceAndKeepsItsPlace)
{
  RecordingAgent agent(&m_pool);
  CXTimer timer(&m_pool);
  ASSERT_TRUE(timer.SetTimer(50, &agent, 5, true));
  RecordingAgent probe(&m_pool);
  ASSERT_TRUE(probe.Start(1, 50));
  Advance(50);
  ASSERT_TRUE(agent.WaitForCount(1));
  ASSERT_TRUE(probe.WaitForCount(1));
  Advance(50);
  ASSERT_TRUE(probe.WaitForCount(2));
  EXPECT_EQ(agent.Fired(), (std::vector<long>{5}));
  EXPECT_EQ(m_pool.GetLiveCount(), 2);
  EXPECT_TRUE(timer.KillTimer(5));
}

// KillTimer waits for a running expiry of that timer, and may be called from the expiry itself.
class BlockingAgent : public CXTimerAgent
{
public:
  explicit BlockingAgent(CXTimerPool* pool) : CXTimerAgent(pool) {}
  ~BlockingAgent() override { KillTimer(1); }

  void OnXTimer(long id) override
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_inside = true;
    m_cv.notify_all();
    m_cv.wait(lock, [&] { return m_release; });
    if (m_killFromCallback)
      m_killResult = KillTimer((int)id);
    m_finished = true;
    m_cv.notify_all();
  }

  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_inside = false;
  bool m_release = false;
  bool m_finished = false;
  bool m_killFromCallback = false;
  BOOL m_killResult = FALSE;
};

TEST_F(XTimerTest, KillTimerWaitsForARunningExpiry)
{
  BlockingAgent agent(&m_pool);
  ASSERT_TRUE(agent.SetTimer(1, 100));
  Advance(100);
  {
    std::unique_lock<std::mutex> lock(agent.m_mutex);
    ASSERT_TRUE(agent.m_cv.wait_for(lock, std::chrono::seconds(20), [&] { return agent.m_inside; }));
  }
  std::atomic<bool> killed{false};
  std::thread killer([&] {
    agent.KillTimer(1);
    killed = true;
  });
  // The killer cannot return while the expiry runs; release the expiry and it must return.
  std::this_thread::yield();
  EXPECT_FALSE(killed.load());
  {
    std::lock_guard<std::mutex> lock(agent.m_mutex);
    agent.m_release = true;
    agent.m_cv.notify_all();
  }
  killer.join();
  EXPECT_TRUE(killed.load());
  std::lock_guard<std::mutex> lock(agent.m_mutex);
  EXPECT_TRUE(agent.m_finished);  // the expiry had returned before KillTimer did
}

TEST_F(XTimerTest, KillTimerFromItsOwnExpiryDoesNotWait)
{
  BlockingAgent agent(&m_pool);
  agent.m_killFromCallback = true;
  agent.m_release = true;
  ASSERT_TRUE(agent.SetTimer(1, 100));
  Advance(100);
  {
    std::unique_lock<std::mutex> lock(agent.m_mutex);
    ASSERT_TRUE(agent.m_cv.wait_for(lock, std::chrono::seconds(20), [&] { return agent.m_inside; }));
  }
  // The expiry kills its own timer without waiting for itself.
  std::unique_lock<std::mutex> lock(agent.m_mutex);
  ASSERT_TRUE(agent.m_cv.wait_for(lock, std::chrono::seconds(20), [&] { return agent.m_finished; }));
  EXPECT_TRUE(agent.m_killResult);
  EXPECT_EQ(m_pool.GetLiveCount(), 0);
}

}  // namespace

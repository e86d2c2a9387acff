#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/Clock.h"

namespace {

class ClockTest : public ::testing::Test
{
protected:
  void TearDown() override
  {
    platform::SetTickSource(nullptr);
    platform::SetWallClockSource(nullptr);
    platform::SetSleepHook(nullptr);
  }
};

TEST_F(ClockTest, TicksWrapAtTwoToThe32)
{
  platform::ManualClock clock(0xFFFFFFFFull - 5);
  clock.InstallAsTickSource();
  DWORD before = timeGetTime();
  EXPECT_EQ(0xFFFFFFFAu, before);
  clock.Advance(10);
  DWORD after = GetTickCount();
  EXPECT_EQ(4u, after);                 // wrapped
  EXPECT_EQ(10u, (DWORD)(after - before));  // unsigned differences survive the wrap
  EXPECT_EQ(0x100000004ull, GetTickCount64());
}

// A manual clock that ends while installed (a test that returned early) leaves the real clock behind; one
// that was replaced by another source leaves that source alone.
TEST_F(ClockTest, AManualClockRestoresTheRealClockWhenItEnds)
{
  {
    platform::ManualClock clock(5);
    clock.InstallAsTickSource();
    EXPECT_EQ(5u, timeGetTime());
  }
  EXPECT_GT(GetTickCount64(), 5u);
  {
    platform::ManualClock first(5);
    first.InstallAsTickSource();
    platform::ManualClock second(9);
    second.InstallAsTickSource();
    EXPECT_EQ(9u, timeGetTime());
  }
  EXPECT_GT(GetTickCount64(), 9u);
  {
    platform::ManualClock clock(5);
    clock.InstallAsTickSource();
    platform::SetTickSource([] { return (uint64_t)11; });
  }
  EXPECT_EQ(11u, timeGetTime());
}

TEST_F(ClockTest, RealTicksAreMonotonicAndRestorable)
{
  platform::SetTickSource([] { return (uint64_t)7; });
  EXPECT_EQ(7u, timeGetTime());
  platform::SetTickSource(nullptr);
  ULONGLONG a = GetTickCount64();
  ULONGLONG b = GetTickCount64();
  EXPECT_LE(a, b);
  EXPECT_GT(a, 7u);
}

TEST_F(ClockTest, SourceMayBeReplacedWhileOtherThreadsRead)
{
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i)
    readers.emplace_back([&] {
      while (!stop) (void)timeGetTime();
    });
  for (uint64_t i = 0; i < 2000; ++i) {
    platform::SetTickSource([i] { return i; });
    EXPECT_EQ((DWORD)i, timeGetTime());
  }
  stop = true;
  for (auto& t : readers) t.join();
}

TEST_F(ClockTest, LocalAndSystemTimeFromTheWallClock)
{
  // 2024-02-29 15:30:45.123 UTC; the tests run with TZ=Asia/Shanghai (UTC+8).
  platform::SetWallClockSource([] { return (int64_t)1709220645123; });
  SYSTEMTIME utc, local;
  GetSystemTime(&utc);
  GetLocalTime(&local);
  EXPECT_EQ(2024, utc.wYear);
  EXPECT_EQ(2, utc.wMonth);
  EXPECT_EQ(29, utc.wDay);
  EXPECT_EQ(15, utc.wHour);
  EXPECT_EQ(30, utc.wMinute);
  EXPECT_EQ(45, utc.wSecond);
  EXPECT_EQ(123, utc.wMilliseconds);
  EXPECT_EQ(4, utc.wDayOfWeek);  // Thursday
  EXPECT_EQ(2, local.wMonth);
  EXPECT_EQ(29, local.wDay);
  EXPECT_EQ(23, local.wHour);
  EXPECT_EQ(4, local.wDayOfWeek);

  SYSTEMTIME before{};
  platform::MillisecondsToSystemTime(-1, false, &before);  // one millisecond before 1970
  EXPECT_EQ(1969, before.wYear);
  EXPECT_EQ(999, before.wMilliseconds);
}

TEST_F(ClockTest, SleepHookReplacesSleeping)
{
  std::vector<DWORD> slept;
  platform::SetSleepHook([&](DWORD ms) { slept.push_back(ms); });
  Sleep(60000);
  Sleep(5);
  EXPECT_EQ((std::vector<DWORD>{60000, 5}), slept);
  platform::SetSleepHook(nullptr);
  Sleep(0);
}

}  // namespace

// Message-only windows, SendMessageTimeout from a worker and the UI thread's wait that handles sent
// messages.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/LastError.h"
#include "platform/core/Sync.h"
#include "platform/core/WorkerThread.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/Wnd.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

constexpr UINT WM_ASK = WM_USER + 11;
constexpr UINT WM_NOTE = WM_USER + 12;

// Counts what it gets; WM_ASK answers wParam + 1 and runs the test's action first.
class MessageSink : public CWnd
{
public:
  // A plain vector without a lock: it relies on the messages being handled on the same thread that
  // reads it. Only the four codes named in WindowProc are kept.
  std::vector<UINT> got;
  std::atomic<int> asks{0};
  std::function<void()> onAsk;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message == WM_CREATE || message == WM_DESTROY || message == WM_TIMER || message == WM_NOTE)
      got.push_back(message);
    if (message == WM_ASK) {
      ++asks;
      // Runs before the answer goes back, so a test can act, for instance move the clock, while
      // the sender is still waiting.
      if (onAsk) onAsk();
      return (LRESULT)wParam + 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Waits (real time, as a safety net) for the condition a worker sets.
template <class F>
bool Eventually(F condition)
{
  // Waits by processing events, not by blocking, since the workers' sends need this thread to
  // handle them.
  return guitest::ProcessUntil([&] { return condition(); });
}

}  // namespace

TEST(MessageOnlyWndTest, TakesMessagesAndTimersWithoutAWidget)
{
  struct Case
  {
    const char* name;
    bool throughCreateEx;
  };
  for (const Case& c : {Case{"CreateMessageOnly", false}, Case{"CreateEx with HWND_MESSAGE", true}}) {
    SCOPED_TRACE(c.name);
    MessageSink sink;
    const BOOL made = c.throughCreateEx ? sink.CreateEx(0, nullptr, L"clock", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr)
                                        : sink.CreateMessageOnly(L"clock");
    ASSERT_TRUE(made);
    // Kept apart from the object, so the dead handle can still be tried after DestroyWindow.
    const HWND h = sink.m_hWnd;
    EXPECT_TRUE(IsWindow(h));
    EXPECT_TRUE(sink.IsMessageOnly());
    EXPECT_EQ(nullptr, sink.GetWidget());
    EXPECT_EQ(std::vector<UINT>{WM_CREATE}, sink.got);

    EXPECT_TRUE(::PostMessage(h, WM_NOTE, 0, 0));
    // The send is answered at once with 1 + 1 = 2, while the posted WM_NOTE needs the event loop.
    // It becomes the second entry of got, after WM_CREATE, during the wait below.
    EXPECT_EQ(2, ::SendMessage(h, WM_ASK, 1, 0));
    ASSERT_TRUE(Eventually([&] { return sink.got.size() == 2; }));

    EXPECT_EQ(7u, sink.SetTimer(7, 1000, nullptr));
    ASSERT_EQ(1u, platform::GetWindowTimers(h).size());
    // Fired by hand, so the test need not wait out the 1000 ms.
    EXPECT_TRUE(platform::FireWindowTimer(h, 7));
    EXPECT_EQ(WM_TIMER, sink.got.back());

    sink.DestroyWindow();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(sink.IsMessageOnly());
    EXPECT_EQ(WM_DESTROY, sink.got.back());
    EXPECT_FALSE(::PostMessage(h, WM_NOTE, 0, 0));
  }
}

TEST(SendMessageTimeoutTest, AnsweredInTimeGivesTheResult)
{
  MessageSink sink;
  ASSERT_TRUE(sink.CreateMessageOnly());
  const HWND h = sink.m_hWnd;
  // Only done is polled while the worker runs, so it is atomic; sent and answer are plain and are
  // read after join().
  std::atomic<int> done{0};
  LRESULT sent = 0;
  DWORD_PTR answer = 0;
  std::thread worker([&] {
    sent = SendMessageTimeout(h, WM_ASK, 41, 0, SMTO_ABORTIFHUNG, 1500, &answer);
    done = 1;
  });
  // Joining first would block this thread, and WM_ASK would then go unanswered until the time-out.
  ASSERT_TRUE(Eventually([&] { return done.load() == 1; }));
  worker.join();
  EXPECT_EQ(1, sent);
  EXPECT_EQ(42u, answer);

  // On the UI thread the call is direct; to no window it fails.
  EXPECT_EQ(1, SendMessageTimeout(h, WM_ASK, 9, 0, SMTO_ABORTIFHUNG, 1500, &answer));
  EXPECT_EQ(10u, answer);
  sink.DestroyWindow();
  EXPECT_EQ(0, SendMessageTimeout(h, WM_ASK, 9, 0, SMTO_ABORTIFHUNG, 1500, &answer));
}

TEST(SendMessageTimeoutTest, TimeOutOnTheTickClockWithdrawsTheMessage)
{
  platform::ManualClock clock(1000);
  // From here on time-outs follow this clock, which moves only when Advance is called.
  clock.InstallAsTickSource();
  MessageSink sink;
  ASSERT_TRUE(sink.CreateMessageOnly());
  const HWND h = sink.m_hWnd;
  std::atomic<int> done{0};
  // Starts at -1, which is neither success nor the 0 of a failed call, so the check proves that
  // the call's result was stored.
  std::atomic<LRESULT> sent{-1};
  std::atomic<DWORD> error{0};
  std::thread worker([&] {
    DWORD_PTR answer = 0;
    sent = SendMessageTimeout(h, WM_ASK, 1, 0, SMTO_ABORTIFHUNG, 1500, &answer);
    // The last error belongs to the calling thread, so it has to be read on the worker, straight
    // after the call.
    error = GetLastError();
    done = 1;
  });
  // The UI thread handles no events here, so the message stays queued while the clock moves.
  while (platform::CountSentMessagesWaiting() == 0) std::this_thread::yield();
  // The send began at tick 1000, so it ends at 2500: this step reaches 2499, and the next one the
  // limit. The loop above matters, as a send begun after the clock had moved would end later.
  clock.Advance(1499);
  EXPECT_EQ(0, done.load());
  clock.Advance(1);
  worker.join();
  EXPECT_EQ(0, sent.load());
  EXPECT_EQ(ERROR_TIMEOUT, error.load());
  // The withdrawn message never reaches the window.
  guitest::Drain();
  EXPECT_EQ(0, sink.asks.load());
  EXPECT_EQ(0, platform::DispatchSentMessages());
}

TEST(MsgWaitTest, HandlesSentMessagesWhileWaitingForAThread)
{
  MessageSink sink;
  ASSERT_TRUE(sink.CreateMessageOnly());
  const HWND h = sink.m_hWnd;
  platform::WorkerThread worker;
  std::atomic<LRESULT> answer{0};
  ASSERT_TRUE(worker.Start([&] {
    ::PostMessage(h, WM_NOTE, 0, 0);
    answer = ::SendMessage(h, WM_ASK, 5, 0);
    return 0u;
  }));
  platform::WorkerThread* threads[] = {&worker};
  // The worker cannot finish until its send is answered, so the wait itself has to handle WM_ASK;
  // with INFINITE, a wait that did not would never return.
  EXPECT_EQ(WAIT_OBJECT_0, MsgWaitForMultipleObjects(1, threads, FALSE, INFINITE, QS_SENDMESSAGE));
  EXPECT_EQ(6, answer.load());
  EXPECT_EQ(1, sink.asks.load());
  // The posted message waits for the event loop; the send's queued copy is not handled a second time.
  EXPECT_EQ(std::vector<UINT>{WM_CREATE}, sink.got);
  guitest::Drain();
  EXPECT_EQ((std::vector<UINT>{WM_CREATE, WM_NOTE}), sink.got);
  EXPECT_EQ(1, sink.asks.load());
}

TEST(MsgWaitTest, EndsOnTheTickClockAndRefusesBadCalls)
{
  platform::ManualClock clock(0);
  clock.InstallAsTickSource();
  MessageSink sink;
  ASSERT_TRUE(sink.CreateMessageOnly());
  const HWND h = sink.m_hWnd;
  // Not signalled at first, and manual-reset, so it stays set after SetEvent.
  CEvent release(FALSE, TRUE);
  // The worker's message moves the clock past the wait's time-out while the UI thread waits.
  sink.onAsk = [&] { clock.Advance(100); };
  platform::WorkerThread worker;
  ASSERT_TRUE(worker.Start([&] {
    ::SendMessage(h, WM_ASK, 0, 0);
    // Keeps the worker alive, so the first wait below cannot end through the thread's exit.
    release.Wait();
    return 0u;
  }));
  platform::WorkerThread* threads[] = {&worker};
  // The wait starts at tick 0 with a limit of 100, and handling WM_ASK moves the clock by exactly
  // 100, so reaching the limit already counts as a time-out.
  EXPECT_EQ(WAIT_TIMEOUT, MsgWaitForMultipleObjects(1, threads, FALSE, 100, QS_SENDMESSAGE));
  EXPECT_EQ(1, sink.asks.load());
  release.SetEvent();
  EXPECT_EQ(WAIT_OBJECT_0, MsgWaitForMultipleObjects(1, threads, TRUE, INFINITE, QS_SENDMESSAGE));

  platform::WorkerThread never;
  platform::WorkerThread* two[] = {&worker, &never};
  // A WorkerThread that was never started counts as finished, so waiting for both succeeds at once
  // even with a time-out of 0.
  EXPECT_EQ(WAIT_OBJECT_0, MsgWaitForMultipleObjects(2, two, TRUE, 0, QS_SENDMESSAGE));
  EXPECT_EQ(WAIT_FAILED, MsgWaitForMultipleObjects(0, two, FALSE, 0, QS_SENDMESSAGE));
  std::atomic<DWORD> fromWorker{0};
  // The finished worker would satisfy this wait on the UI thread; from another thread the call is
  // refused.
  std::thread other([&] { fromWorker = MsgWaitForMultipleObjects(1, two, FALSE, 0, QS_SENDMESSAGE); });
  other.join();
  EXPECT_EQ(WAIT_FAILED, fromWorker.load());
}

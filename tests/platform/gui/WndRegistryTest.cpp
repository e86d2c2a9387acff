#include "platform/gui/WndRegistry.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/gui/Messages.h"
#include "platform/gui/Wnd.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

constexpr UINT WM_TEST = WM_USER + 1;
constexpr UINT WM_TEST_PAYLOAD = WM_USER + 2;

// Records the private messages it receives and the thread they arrive on.
class Receiver : public CWnd
{
public:
  struct Got
  {
    UINT msg;
    WPARAM w;
    LPARAM l;
    bool onUiThread;
  };
  std::vector<Got> got;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message >= WM_USER) {
      got.push_back({message, wParam, lParam, platform::IsUiThread()});
      return (LRESULT)(wParam * 2);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

  bool Make() { return CreateEx(0, nullptr, L"receiver", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0); }
};

std::atomic<int> g_freedPayloads{0};
void FreePayload(UINT, WPARAM, LPARAM lParam)
{
  delete reinterpret_cast<int*>(lParam);
  ++g_freedPayloads;
}

}  // namespace

TEST(WndRegistryTest, MessagesPostedFromAnotherThreadArriveOnTheUiThreadInOrder)
{
  Receiver wnd;
  ASSERT_TRUE(wnd.Make());
  const HWND h = wnd.m_hWnd;
  std::thread worker([h] {
    for (WPARAM i = 0; i < 100; ++i) EXPECT_TRUE(::PostMessage(h, WM_TEST, i, 7));
  });
  worker.join();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return wnd.got.size() == 100; }));
  for (size_t i = 0; i < wnd.got.size(); ++i) {
    EXPECT_EQ(wnd.got[i].w, i);
    EXPECT_TRUE(wnd.got[i].onUiThread);
  }
}

// Posters share the table: several threads post at once while the UI thread makes and destroys other windows
// (which change the table). Every message arrives, each thread's in its order, and what a poster wrote before
// posting is what the UI thread reads (the thread checker's build checks that hand-off).
TEST(WndRegistryTest, ThreadsPostingAtOnceWhileWindowsComeAndGoAllArriveInTheirOrder)
{
  Receiver wnd;
  ASSERT_TRUE(wnd.Make());
  const HWND h = wnd.m_hWnd;
  constexpr int kThreads = 4, kEach = 200;
  std::atomic<int> started{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([h, t, &started] {
      ++started;
      for (int i = 0; i < kEach; ++i) EXPECT_TRUE(::PostMessage(h, WM_TEST, (WPARAM)t, (LPARAM) new int(i)));
    });
  while (started < kThreads) std::this_thread::yield();
  for (int i = 0; i < 20; ++i) {
    Receiver other;
    ASSERT_TRUE(other.Make());
  }
  for (std::thread& poster : posters) poster.join();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return wnd.got.size() == (size_t)(kThreads * kEach); }));
  std::vector<int> next(kThreads, 0);
  for (const Receiver::Got& got : wnd.got) {
    ASSERT_LT(got.w, (WPARAM)kThreads);
    std::unique_ptr<int> value(reinterpret_cast<int*>(got.l));
    EXPECT_EQ(*value, next[got.w]++) << "thread " << got.w;
    EXPECT_TRUE(got.onUiThread);
  }
}

TEST(WndRegistryTest, PostToADestroyedWindowFailsAndQueuedPayloadsAreFreed)
{
  platform::SetPostedPayloadDeleter(WM_TEST_PAYLOAD, &FreePayload);
  g_freedPayloads = 0;
  auto wnd = std::make_unique<Receiver>();
  ASSERT_TRUE(wnd->Make());
  const HWND h = wnd->m_hWnd;
  // Queued while alive, never handled: the window goes before the loop runs.
  std::thread worker([h] {
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(::PostMessage(h, WM_TEST_PAYLOAD, 0, (LPARAM) new int(i)));
  });
  worker.join();
  EXPECT_TRUE(wnd->DestroyWindow());
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(::PostMessage(h, WM_TEST, 1, 2));
  guitest::Drain();
  EXPECT_TRUE(wnd->got.empty());
  EXPECT_EQ(g_freedPayloads.load(), 5);

  // A post from another thread while the object itself goes away.
  auto other = std::make_unique<Receiver>();
  ASSERT_TRUE(other->Make());
  const HWND h2 = other->m_hWnd;
  EXPECT_NE(h2, h);
  std::atomic<bool> stop{false};
  std::thread poster([&] {
    while (!stop) ::PostMessage(h2, WM_TEST, 0, 0);
  });
  guitest::ProcessUntil([&] { return other->got.size() > 10; });
  other.reset();
  stop = true;
  poster.join();
  EXPECT_FALSE(::PostMessage(h2, WM_TEST, 0, 0));
  guitest::Drain();
  platform::SetPostedPayloadDeleter(WM_TEST_PAYLOAD, nullptr);
}

TEST(WndRegistryTest, HandlesAreNotReusedAfterDestruction)
{
  std::vector<HWND> seen;
  for (int i = 0; i < 20; ++i) {
    Receiver wnd;
    ASSERT_TRUE(wnd.Make());
    seen.push_back(wnd.m_hWnd);
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
  EXPECT_FALSE(IsWindow(nullptr));
  EXPECT_FALSE(::PostMessage(nullptr, WM_TEST, 0, 0));
}

TEST(WndRegistryTest, SendMessageCallsDirectlyOnTheUiThreadAndWaitsFromOthers)
{
  Receiver wnd;
  ASSERT_TRUE(wnd.Make());
  EXPECT_EQ(::SendMessage(wnd.m_hWnd, WM_TEST, 21, 0), 42);
  ASSERT_EQ(wnd.got.size(), 1u);

  std::atomic<LRESULT> result{0};
  std::atomic<bool> done{false};
  const HWND h = wnd.m_hWnd;
  std::thread worker([&] {
    result = ::SendMessage(h, WM_TEST, 5, 0);
    done = true;
  });
  ASSERT_TRUE(guitest::ProcessUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(result.load(), 10);
  ASSERT_EQ(wnd.got.size(), 2u);
  EXPECT_TRUE(wnd.got[1].onUiThread);
}

TEST(WndRegistryTest, SendFromAnotherThreadReturnsZeroWhenTheWindowDiesFirst)
{
  auto wnd = std::make_unique<Receiver>();
  ASSERT_TRUE(wnd->Make());
  const HWND h = wnd->m_hWnd;
  std::atomic<bool> done{false};
  std::atomic<LRESULT> result{-1};
  std::thread worker([&] {
    result = ::SendMessage(h, WM_TEST, 5, 0);
    done = true;
  });
  // The send is queued (or about to be); destroying the window releases the waiting thread.
  while (platform::WndRegistry::Instance().Contains(h) && !done) {
    wnd.reset();
  }
  ASSERT_TRUE(guitest::ProcessUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_EQ(::SendMessage(h, WM_TEST, 1, 0), 0);
}

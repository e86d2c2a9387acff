// Every shipped page against marketsim after a login in this process, nobody touching it: over a stretch of
// pushes no window of the terminal paints more than a quiet screen needs (a window that repaints without end
// paints thousands of times a second), neither while the page is shown, nor after all pages were visited and
// closed, nor with the market radar, a condition alarm and the main-force monitor running. And a visit leaves
// nothing behind: after a second round of visits as many views listen to the hub, as many windows live and as
// many timers run as after the first (what a closed page leaves attached multiplies over a long run).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QWidget>

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <map>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/MainFrame.h"
#include "features/alarms/AlarmCenter.h"
#include "features/alarms/MarketRadarCalc.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/MPIChildFrame.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/WndRegistry.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LiveMainFrame.h"
#include "tests/app/ShippedPages.h"
#include "tests/common/TestPaths.h"

namespace {

// More paints than this in a second make a window that repaints without end: the pushes come once a second,
// the status bar's ticker runs a dozen steps a second.
constexpr double KMostPaintsPerSecond = 30.0;

// The paint counts of every window of the main frame (the frame and its page frames, bars and dialogs).
std::map<HWND, unsigned> PaintCounts(CMainFrame& frame)
{
  std::map<HWND, unsigned> counts;
  auto add = [&](QWidget* widget) {
    if (CWnd* wnd = CWnd::FromWidget(widget)) counts[wnd->GetSafeHwnd()] = platform::CountWindowPaints(wnd->GetSafeHwnd());
  };
  add(frame.GetWidget());
  for (QWidget* widget : frame.GetWidget()->findChildren<QWidget*>()) add(widget);
  return counts;
}

std::string ClassName(const CWnd& wnd)
{
  int status = 0;
  char* readable = abi::__cxa_demangle(typeid(wnd).name(), nullptr, nullptr, &status);
  std::string name = readable ? readable : typeid(wnd).name();
  std::free(readable);
  return name;
}

std::string WindowName(HWND hWnd)
{
  CWnd* wnd = CWnd::FromHandle(hWnd);
  if (!wnd) return "?";
  std::string name = ClassName(*wnd);
  if (CWnd* parent = wnd->GetParent()) name += " in " + ClassName(*parent);
  return name;
}

// The windows that painted more than a quiet second allows while `during` ran, with their counts.
std::string Loops(CMainFrame& frame, const std::function<void()>& during)
{
  const std::map<HWND, unsigned> before = PaintCounts(frame);
  QElapsedTimer clock;
  clock.start();
  during();
  const double seconds = std::max(1.0, clock.elapsed() / 1000.0);
  std::ostringstream out;
  for (const auto& [hWnd, paints] : PaintCounts(frame)) {
    const auto was = before.find(hWnd);
    const unsigned painted = paints - (was == before.end() ? 0 : was->second);
    if (painted > KMostPaintsPerSecond * seconds) out << WindowName(hWnd) << ": " << painted << " paints; ";
  }
  return out.str();
}

// What the open windows hold on to: the views the hub tells of its data, the windows alive and the timers
// the frame's windows run.
struct T_Attachments
{
  int views = 0;
  size_t windows = 0;
  size_t timers = 0;
  bool operator==(const T_Attachments&) const = default;
};

T_Attachments Attachments(CMainFrame& frame, CViewData& hub)
{
  T_Attachments held;
  held.views = static_cast<int>(hub.GetIoViews().GetSize());
  held.windows = platform::WndRegistry::Instance().Count();
  held.timers = platform::GetWindowTimers(frame.GetSafeHwnd()).size();
  for (QWidget* widget : frame.GetWidget()->findChildren<QWidget*>())
    if (CWnd* wnd = CWnd::FromWidget(widget)) held.timers += platform::GetWindowTimers(wnd->GetSafeHwnd()).size();
  return held;
}

std::ostream& operator<<(std::ostream& out, const T_Attachments& held)
{
  return out << held.views << " views, " << held.windows << " windows, " << held.timers << " timers";
}

std::vector<std::string> ShippedPageNames()
{
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(testpaths::SourceDir()) / "app/data/workspace"))
    if (entry.path().extension() == ".cfm") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct CQuietLive
{
  CQuietLive() : session("quiet_pages_live", 101) {}
  ~CQuietLive()
  {
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
  }

  // The merchandise's latest price time moves (a push round arrived).
  static bool PushRound(CMerch* pushed)
  {
    const int64_t last = LatestPriceTime(pushed);
    return ProcessUntil([&] { return LatestPriceTime(pushed) != last; }, 20000);
  }
  // A second of pushes: at least a second, and at least one push round.
  static bool SecondOfPushes(CMerch* pushed)
  {
    QElapsedTimer clock;
    clock.start();
    return PushRound(pushed) && ProcessUntil([&] { return clock.elapsed() >= 1000; }, 20000);
  }
  static int64_t LatestPriceTime(CMerch* merch)
  {
    return merch->m_pRealtimePrice ? merch->m_pRealtimePrice->m_TimeCurrent.m_Time.GetTime() : -1;
  }

  CLiveLoginSession session;
  CMainFrame frame{MakeAppMainFrameEnv()};
  CViewData* hub = nullptr;
  CMerch* merch = nullptr;
};

}  // namespace

TEST(QuietPagesLiveTest, NoWindowRepaintsWithoutEndOnAnyShippedPageNorAfterTheyClosed)
{
  EnsureGuiApplication();
  CQuietLive live;
  const std::vector<std::string> names = ShippedPageNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) ASSERT_EQ(CopyShippedPage(name + ".cfm"), "");
  ASSERT_EQ(live.session.Start(), "");
  live.hub = live.session.Hub();
  // A stock with an order book, trades and a K-line history.
  ASSERT_TRUE(ProcessUntil([&] { return live.hub->m_MerchManager.FindMerch(L"600393", 1, live.merch) && live.merch; }, 30000));
  ASSERT_EQ(ShowLiveMainFrame(live.frame, live.hub), "");
  CDemoPages pages;
  // Its prices are pushed whatever the page shows, so that every page meets the pushes.
  live.hub->AddExtraAttend(CSmartAttendMerch(live.merch, 8));

  // Opens every page in turn with the stock in its views and closes it again; `whileShown` runs on each.
  auto visitAll = [&](const std::function<void()>& whileShown) {
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      const CString page = platform::Utf8ToWide(name).c_str();
      CMPIChildFrame* frame = pages.Pages().OpenCfm(page, false, 0);
      ASSERT_NE(frame, nullptr);
      // As the keyboard wizard hands the active view a code: its group follows.
      if (CIoViewBase* view = live.frame.GetActiveIoView()) live.hub->OnViewMerchChanged(view, live.merch);
      live.hub->RebuildPushRegistrations();
      EXPECT_TRUE(CQuietLive::PushRound(live.merch));
      whileShown();
      frame->SendMessage(WM_CLOSE);
      ProcessUntil([&] { return pages.Pages().FindCfmFrame(page) == nullptr; }, 10000);
    }
  };
  visitAll([&] { EXPECT_EQ(Loops(live.frame, [&] { EXPECT_TRUE(CQuietLive::SecondOfPushes(live.merch)); }), ""); });
  const T_Attachments afterFirst = Attachments(live.frame, *live.hub);
  visitAll([] {});
  EXPECT_EQ(Attachments(live.frame, *live.hub), afterFirst);

  // Every page visited and closed: what is left paints no more than before.
  const std::string loops = Loops(live.frame, [&] { EXPECT_TRUE(CQuietLive::SecondOfPushes(live.merch)); });
  EXPECT_EQ(loops, "");

  // The monitors running as well: the market radar, a condition alarm on a stock that swings by a few percent
  // (it trips at every push), the main-force monitor and the alarm window.
  CMerch* mover = nullptr;
  ASSERT_TRUE(live.hub->m_MerchManager.FindMerch(L"600150", 1, mover) && mover);
  CAlarmCenter* alarms = live.session.Doc().m_pAlarmCenter.get();
  ASSERT_NE(alarms, nullptr);
  T_AlarmCondition swing;
  swing.m_fChange = 1;
  swing.m_fEtf = 1;
  alarms->SetNoPrompt(1);
  alarms->AddMerchAlarm(mover, swing);
  alarms->SetAlarmOn(1);
  CMarketRadarCalc* radar = CMarketRadarCalc::Instance();
  radar->BindHub(live.hub);
  ASSERT_EQ(radar->Start(), 1);
  live.frame.SendMessage(WM_COMMAND, 46025);
  live.frame.SendMessage(WM_COMMAND, 46024);
  live.hub->RebuildPushRegistrations();
  EXPECT_TRUE(CQuietLive::PushRound(live.merch));
  const std::string monitors = Loops(live.frame, [&] { EXPECT_TRUE(CQuietLive::SecondOfPushes(live.merch)); });
  EXPECT_EQ(monitors, "");
  radar->StopThreads();
  radar->BindHub(nullptr);
}

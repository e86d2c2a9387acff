// The data hub's answer pump: 100,000 price pushes queued by a library thread for 5,000 attended
// merchandise, pumped on the UI thread through the owner window's messages and told to 20 views: counting
// views that each attend all 5,000, and stand-in business views (the view framework's view base) that each
// attend a report page of 250. Reports pushes per second and how long a push waited in the queue (mean and
// maximum, microseconds).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "hub/ViewData.h"
#include "tests/ioview/IoViewStandIn.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/Wnd.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMerchs = 5000;
constexpr int kViews = 20;
constexpr int kPushes = 100000;

// Each queued answer carries the time it was queued, from which its wait is measured on removal.
// The mutex guards the queue because the library thread appends while the UI thread counts and
// removes.
class TimedManager : public CAbsDataManager
{
public:
  int RequestData(CMmiCommBase*, CArray<CMmiReqNode*>&, int, long) override { return 0; }
  int GetRespCount() override
  {
    std::lock_guard<std::mutex> lock(mutex);
    return (int)queue.size();
  }
  // Returns null on an empty queue. Otherwise the node leaves the queue and the manager keeps no
  // pointer to it.
  CMmiRespNode* PeekAndRemoveResp() override
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (queue.empty())
      return nullptr;
    auto [node, queued] = queue.front();
    queue.pop_front();
    const double waited = std::chrono::duration<double, std::micro>(Clock::now() - queued).count();
    waitSum += waited;
    waitMax = std::max(waitMax, waited);
    ++taken;
    return node;
  }
  void SetDataManagerNotify(CDataManagerNotify* p) override { notify = p; }
  void RemoveDataManagerNotify(CDataManagerNotify* p) override
  {
    if (notify == p)
      notify = nullptr;
  }
  void OnCommunicationTimeout(long) override {}
  void RemoveAllResp() override {}

  // Needs a notify object set beforehand. The lock ends before the notification, so a callback
  // that asks for the count or the next answer on this thread does not block on a mutex it already
  // holds.
  void Deliver(CMmiCommBase* answer)
  {
    {
      std::lock_guard<std::mutex> lock(mutex);
      queue.emplace_back(new CMmiRespNode(answer, 1, -1), Clock::now());
    }
    notify->OnDataResponse();
  }

  std::mutex mutex;
  std::deque<std::pair<CMmiRespNode*, Clock::time_point>> queue;
  CDataManagerNotify* notify = nullptr;
  double waitSum = 0;
  double waitMax = 0;
  int taken = 0;
};

// A view that shows every merchandise of the model and counts its price notices.
class CountingView : public IHubView
{
public:
  const CSmartAttendMerchArray& GetSmartAttendMerchs() const override { return attends; }
  // True only when the price bit is asked for and the merchandise is in the set; the attends array
  // stays empty in this view.
  bool IsAttendData(CMerch* merch, int kinds) override { return (kinds & EDSTPrice) && merchs.count(merch); }
  bool IsNeedPriceDetail() override { return true; }
  void OnVDataRealtimePriceDetailUpdate(CMerch*, const CRealtimePrice*) override { ++notices; }
  std::unordered_set<CMerch*> merchs;
  CSmartAttendMerchArray attends;
  long notices = 0;
};

// A quote report's stand-in showing a page of 250 merchandise; counts its price notices.
class ReportPageView : public CIoViewStandIn
{
public:
  ReportPageView() : CIoViewStandIn(4) {}
  void AttendPage(const std::vector<CMerch*>& page)
  {
    for (CMerch* merch : page) AddAttendMerch(CSmartAttendMerch(merch, EDSTPrice));
  }
  void OnVDataRealtimePriceUpdate(CMerch* merch) override
  {
    ++notices;
    // Passing the notice on keeps the base view's own work in the measured cost.
    CIoViewStandIn::OnVDataRealtimePriceUpdate(merch);
  }
  long notices = 0;
};

class Owner : public CWnd
{
public:
  CViewData* hub = nullptr;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    // The hub sees each message first. The pointer is null while the window is being created and
    // again while it is destroyed, and messages then go straight to CWnd.
    if (hub && hub->OnHubMessage(message, wParam, lParam))
      return 0;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

platform::GuiApplication& App()
{
  static int argc = 1;
  static char name[] = "hub_pump_bench";
  static char* argv[] = {name, nullptr};
  static platform::GuiApplication app(argc, argv);
  return app;
}

}  // namespace

enum ViewKind
{
  CountingViews = 0,
  StandInViews = 1,
};

static void BM_PumpPricePushesToViews(benchmark::State& state)
{
  const ViewKind kind = (ViewKind)state.range(0);
  App();
  Owner owner;
  owner.CreateEx(0, nullptr, L"owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
  TimedManager manager;
  CViewData hub(&manager, nullptr, nullptr, owner.m_hWnd);
  owner.hub = &hub;
  hub.m_eLoginState = CViewData::ELSLoginSuccess;

  auto breed = std::make_unique<CBreed>();
  auto market = std::make_unique<CMarket>(breed.get());
  market->m_iMarketId = 0;
  std::vector<CMerch*> merchs;
  for (int i = 0; i < kMerchs; ++i)
  {
    CMerchInfo info;
    info.m_iMarketId = 0;
    info.m_StrCode.Format(L"%06d", 600000 + i);
    merchs.push_back(market->AddMerch(info));
  }
  breed->AddMarket(std::move(market));
  hub.m_MerchManager.AddBreed(std::move(breed));
  std::vector<std::unique_ptr<CountingView>> views;
  std::vector<std::unique_ptr<ReportPageView>> pages;
  // 5000 / 20 = 250, so page 3 attends indexes 750 to 999. The pages do not overlap: a push
  // concerns one page view, but all twenty counting views.
  const size_t pageSize = merchs.size() / kViews;
  for (int v = 0; v < kViews; ++v)
  {
    if (kind == CountingViews)
    {
      views.push_back(std::make_unique<CountingView>());
      views.back()->merchs.insert(merchs.begin(), merchs.end());
      hub.AddIoView(views.back().get());
      continue;
    }
    pages.push_back(std::make_unique<ReportPageView>());
    pages.back()->SetViewData(&hub);
    pages.back()->AttendPage(std::vector<CMerch*>(merchs.begin() + (long)(v * pageSize),
                                                  merchs.begin() + (long)((v + 1) * pageSize)));
  }

  double waitSum = 0, waitMax = 0;
  long pushes = 0;
  int round = 0;
  for (auto _ : state)
  {
    // Reset without the lock, since no library thread runs here and the previous round ended with
    // an empty queue.
    manager.waitSum = manager.waitMax = 0;
    manager.taken = 0;
    // The hub lives through all rounds, so this round's progress is the difference from this
    // starting count.
    const int base = hub.GetAnswersPumped();
    ++round;
    std::thread library([&] {
      for (int i = 0; i < kPushes; ++i)
      {
        auto* push = new CMmiPushPrice();
        auto* price = new CRealtimePrice();
        price->m_iMarketId = 0;
        price->m_StrCode = merchs[(size_t)(i % kMerchs)]->m_StrCode;
        // The same merchandise comes round again 5000 pushes later, and 5000 % 97 is 53, so its
        // price differs from its previous one: merchandise 0 gets 10.00, then 10.53.
        price->m_fPriceNew = 10.0f + (float)(i % 97) * 0.01f;
        // Volume and time continue from round to round, so a later push for a merchandise is newer
        // than those before it: round 1 ends at 199999 and round 2 starts at 200000.
        price->m_fVolumeTotal = (float)(round * kPushes + i);
        price->m_TimeCurrent = CMsTime(CGmtTime(1700000000 + round * kPushes + i));
        push->m_aRealtimePrices.Add(price);
        manager.Deliver(push);
      }
    });
    // Ends only when this round's pushes are pumped and the queue is empty; each call is limited
    // to 5 ms before the counts are checked again.
    while (hub.GetAnswersPumped() - base < kPushes || manager.GetRespCount() > 0)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    // Joining before the loop would stop this thread from pumping until the last push was queued,
    // and the waits would grow by that time.
    library.join();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    waitSum += manager.waitSum;
    waitMax = std::max(waitMax, manager.waitMax);
    pushes += manager.taken;
  }
  long notices = 0;
  for (auto& v : views)
    notices += v->notices;
  for (auto& v : pages)
    notices += v->notices;
  // The pages hold a pointer to the hub, so they go while it and the owner window still exist.
  pages.clear();
  state.SetItemsProcessed(pushes);
  state.counters["pushes_per_s"] = benchmark::Counter((double)pushes, benchmark::Counter::kIsRate);
  state.counters["wait_mean_us"] = pushes ? waitSum / (double)pushes : 0;
  state.counters["wait_max_us"] = waitMax;
  state.counters["view_notices"] = (double)notices;
  // Cleared first so that messages sent during destruction do not reach the hub.
  owner.hub = nullptr;
  owner.DestroyWindow();
}
// Real time makes the rate wall-clock, as the work spans two threads. Three iterations give
// 300,000 pushes for each view kind.
BENCHMARK(BM_PumpPricePushesToViews)
    ->ArgName("standin_views")
    ->Arg(CountingViews)
    ->Arg(StandInViews)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

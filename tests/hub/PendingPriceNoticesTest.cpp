// The hub's price notices on a market faster than the UI thread: a merchandise's pushed prices that arrive
// while its notice still waits ride on that notice, so the owner window's queue stays bounded, the views see
// the newest price with every value any of the replaced pushes changed, and the listeners (the alarms) still
// get every price.
#include "hub/ViewData.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/common/PrintCString.h"
#include "tests/hub/ViewDataTestSupport.h"

using namespace hubtest;

namespace {

// A view that keeps the detail records it is given.
class DetailView : public FakeView
{
public:
  DetailView() { needDetail = true; }
  void OnVDataRealtimePriceDetailUpdate(CMerch* m, const CRealtimePrice* d) override
  {
    FakeView::OnVDataRealtimePriceDetailUpdate(m, d);
    if (d)
      details.push_back(*d);
  }
  std::vector<CRealtimePrice> details;
};

// A listener that keeps every price it is told, as the alarm centre checks each one.
class PriceListener : public FakeListener
{
public:
  PriceListener() : FakeListener(ECTReqRealtimePrice) {}
  void OnRealtimePriceUpdate(const CRealtimePrice* price, int serial, int commId) override
  {
    FakeListener::OnRealtimePriceUpdate(price, serial, commId);
    if (price)
      seen.push_back(price->m_fPriceNew);
  }
  std::vector<float> seen;
};

// An incremental push of one merchandise's latest price, saying it brought the value of one presence bit.
CMmiPushPrice* Push(const CString& code, float latest, int stamp, int presenceBit)
{
  auto* push = new CMmiPushPrice();
  CRealtimePrice* p = MakePrice(0, code, latest, stamp);
  p->m_iUpdateMode = 1;
  p->m_aiExtra[presenceBit / 32] |= (int32_t)(1u << (presenceBit % 32));
  push->m_aRealtimePrices.Add(p);
  return push;
}

class PendingPriceNoticesTest : public HubFixture
{
protected:
  void SetUp() override
  {
    HubFixture::SetUp();
    hub->m_eLoginState = CViewData::ELSLoginSuccess;
    a = Merch(0, L"600000");
    b = Merch(0, L"600001");
    for (FakeView* v : {(FakeView*)&detailView, &plainView})
    {
      v->Attend(a, EDSTPrice);
      v->Attend(b, EDSTPrice);
      hub->AddIoView(v);
    }
    hub->AddViewDataListner(&alarms);
  }
  void TearDown() override
  {
    hub->RemoveViewDataListner(&alarms);
    HubFixture::TearDown();
  }
  // Pumps the queued pushes at once, without handling a message in between (the UI thread behind).
  void PumpAll()
  {
    while (!manager.queue.empty())
      hub->PumpDataResponses();
  }

  CMerch* a = nullptr;
  CMerch* b = nullptr;
  DetailView detailView;
  FakeView plainView;
  PriceListener alarms;
};

TEST_F(PendingPriceNoticesTest, ABurstOfPushesQueuesOneNoticePerMerchandiseAndTheNewestPriceWins)
{
  // Sixty pushes of 600000 faster than they are handled, the presence bits 0..59 one by one (values in all
  // four presence words), with one push of 600001 among them.
  const int burst = 60;
  std::vector<float> pushed;
  for (int i = 0; i < burst; ++i)
  {
    const float latest = 10.0f + 0.01f * (float)i;
    pushed.push_back(latest);
    manager.Queue(Push(L"600000", latest, 2000 + i, (i * 37) % 128));
    if (i == burst / 2)
      manager.Queue(Push(L"600001", 20.5f, 2000, 3));
  }
  PumpAll();
  EXPECT_EQ(hub->GetQueuedPriceNotices(), 2u);
  Drain();

  EXPECT_EQ(owner.Count(UM_ViewData_PriceDetailUpdate), 2);
  ASSERT_EQ(detailView.details.size(), 2u);
  const CRealtimePrice& newest = detailView.details[0].m_StrCode == L"600000" ? detailView.details[0]
                                                                              : detailView.details[1];
  EXPECT_FLOAT_EQ(newest.m_fPriceNew, pushed.back());
  EXPECT_EQ(newest.m_TimeCurrent.m_Time.GetTime(), 2000 + burst - 1);
  int32_t expectedWords[4] = {};
  for (int i = 0; i < burst; ++i)
    expectedWords[((i * 37) % 128) / 32] |= (int32_t)(1u << (((i * 37) % 128) % 32));
  for (int w = 0; w < 4; ++w)
    EXPECT_EQ(newest.m_aiExtra[w], expectedWords[w]) << "presence word " << w;
  EXPECT_EQ(plainView.Count(L"price 600000"), 1);
  EXPECT_EQ(plainView.Count(L"price 600001"), 1);
  ASSERT_NE(a->m_pRealtimePrice, nullptr);
  EXPECT_FLOAT_EQ(a->m_pRealtimePrice->m_fPriceNew, pushed.back());

  // The alarms saw every price, in order, whatever the views were told.
  std::vector<float> alarmsOfA;
  for (float seen : alarms.seen)
    if (seen != 20.5f)
      alarmsOfA.push_back(seen);
  EXPECT_EQ(alarmsOfA, pushed);
  EXPECT_EQ(hub->GetQueuedPriceNotices(), 0u);

  // Handled, the merchandise's next push posts a notice of its own with only its own presence.
  manager.Queue(Push(L"600000", 11.0f, 3000, 5));
  PumpAll();
  Drain();
  ASSERT_EQ(detailView.details.size(), 3u);
  EXPECT_FLOAT_EQ(detailView.details[2].m_fPriceNew, 11.0f);
  EXPECT_EQ(detailView.details[2].m_aiExtra[0], 1 << 5);
}

TEST_F(PendingPriceNoticesTest, EachPriceHandledBeforeTheNextStillReachesTheViews)
{
  for (float latest : {10.1f, 10.2f, 10.3f})
  {
    manager.Queue(Push(L"600000", latest, 2000 + (int)(latest * 10), 1));
    PumpAll();
    Drain();
  }
  ASSERT_EQ(detailView.details.size(), 3u);
  EXPECT_FLOAT_EQ(detailView.details[2].m_fPriceNew, 10.3f);
  EXPECT_EQ(plainView.Count(L"price 600000"), 3);
  EXPECT_EQ(alarms.seen.size(), 3u);
}

TEST_F(PendingPriceNoticesTest, ANoticeLostWithItsWindowDoesNotHoldBackTheNextOwnersNotices)
{
  OwnerWnd second;
  ASSERT_TRUE(second.Make());
  second.hub = hub.get();
  hub->SetOwnerWindow(second.m_hWnd);
  manager.Queue(Push(L"600000", 10.1f, 2000, 1));
  PumpAll();
  EXPECT_EQ(hub->GetQueuedPriceNotices(), 1u);
  // The window goes with the notice still queued: the message is dropped and its copy freed.
  second.DestroyWindow();
  Drain();
  EXPECT_TRUE(detailView.details.empty());

  hub->SetOwnerWindow(owner.m_hWnd);
  manager.Queue(Push(L"600000", 10.2f, 2001, 1));
  PumpAll();
  Drain();
  ASSERT_EQ(detailView.details.size(), 1u);
  EXPECT_FLOAT_EQ(detailView.details[0].m_fPriceNew, 10.2f);
}

TEST_F(PendingPriceNoticesTest, TheStatusBarGetsOneNoticeForABurstAndAnotherAfterIt)
{
  CArray<CMerch*, CMerch*> tickers;
  tickers.Add(a);
  hub->SetStatusBarMerchs(tickers);
  OwnerWnd mainWnd;
  ASSERT_TRUE(mainWnd.Make());
  T_ViewDataHooks hooks = hub->GetHooks();
  hooks.GetMainWnd = [&] { return mainWnd.m_hWnd; };
  hub->SetHooks(hooks);

  for (int i = 0; i < 20; ++i)
    manager.Queue(Push(L"600000", 10.0f + 0.01f * (float)i, 2000 + i, 1));
  PumpAll();
  Drain();
  EXPECT_EQ(mainWnd.Count(UM_ViewData_StatusBarPrice), 1);
  hub->NoteStatusBarPriceHandled(a);  // what the main frame's handler does
  manager.Queue(Push(L"600000", 11.0f, 3000, 1));
  PumpAll();
  Drain();
  EXPECT_EQ(mainWnd.Count(UM_ViewData_StatusBarPrice), 2);
  mainWnd.DestroyWindow();
}

}  // namespace

// The status bar's alarm pane over a hub with an alarm centre: the bell in its on and off colours, a click
// asking for the alarm window, the balloon of a hit only for the status-bar prompt with alarms on and
// prompts allowed, and the bar leaving the centre's listeners when it goes.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include <memory>

#include "controls/statusbar/StatusBarEx.h"
#include "features/alarms/AlarmCenter.h"
#include "hub/ViewData.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestImages.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

struct CAlarmPaneFixture
{
  CAlarmPaneFixture() : hub(&manager, nullptr, nullptr, nullptr)
  {
    hubtest::BuildModel(hub.m_MerchManager, {{0, {L"600000"}}});
    hub.m_MerchManager.FindMerch(L"600000", 0, merch);
    merch->m_StrName = L"浦发银行";
    center = std::make_unique<CAlarmCenter>(&hub);
    center->SetFilePath(CString((folder.Path() / "alarms.xml").wstring()));
    hub.SetAlarmCenter(center.get());
    T_StatusBarEnv env;
    env.GetViewData = [this] { return &hub; };
    // The alarm centre of the hub, as the main frame hands it to the bar.
    env.GetAlarms = [this]() -> IStatusBarAlarms* { return hub.GetAlarmCenter(); };
    env.IsMainFrame = [] { return TRUE; };
    env.ShowAlarmWindow = [this](BOOL show) { windowRequests.push_back(show); };
    env.ShowBalloon = [this](const CString& title, const CString& text, int kind, CPoint) {
      balloons.push_back(title + L"|" + text);
      EXPECT_EQ(kind, 1);
    };
    env.CloseBalloons = [] {};
    bar = std::make_unique<CStatusBarEx>(env);
    EXPECT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 900, 20), nullptr, 0));
    EXPECT_TRUE(bar->Create(&host));
    bar->MoveWindow(CRect(0, 0, 900, 20));
    host.ShowWindow(SW_SHOWNA);
  }
  ~CAlarmPaneFixture()
  {
    bar.reset();
    hub.SetAlarmCenter(nullptr);
    center.reset();
  }
  // A price of the merchandise as the hub hands it on.
  void Price(float latest)
  {
    if (!merch->m_pRealtimePrice) merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    CRealtimePrice& p = *merch->m_pRealtimePrice;
    p.m_fPriceNew = latest;
    p.m_fPricePrevClose = 10;
    p.m_iMarketId = merch->m_iMarketId;
    p.m_StrCode = merch->m_StrCode;
    center->OnRealtimePriceUpdate(&p, -1, 0);
  }
  int PaneColour(COLORREF colour)
  {
    bar->Invalidate(FALSE);
    const QImage image = bar->GetWidget()->grab().toImage();
    const CRect& r = bar->GetAlarmPane().m_rect;
    int n = 0;
    for (int y = r.top; y < r.bottom && y < image.height(); ++y)
      for (int x = r.left; x < r.right && x < image.width(); ++x)
        if (image.pixel(x, y) == qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour))) ++n;
    return n;
  }

  CTempFolder folder{"qlnx_alarmpane"};
  hubtest::FakeDataManager manager;
  CViewData hub;
  CMerch* merch = nullptr;
  std::unique_ptr<CAlarmCenter> center;
  CWnd host;
  std::unique_ptr<CStatusBarEx> bar;
  std::vector<BOOL> windowRequests;
  std::vector<CString> balloons;
};

TEST(StatusBarAlarmPane, TheBellFollowsTheSwitchAndAClickAsksForTheWindow)
{
  CAlarmPaneFixture f;
  EXPECT_EQ(f.bar->GetAlarmIcon(), 2);
  EXPECT_GT(f.PaneColour(RGB(140, 140, 140)), 10);
  f.center->SetAlarmOn(1);
  EXPECT_EQ(f.bar->GetAlarmIcon(), 1);
  EXPECT_GT(f.PaneColour(RGB(230, 160, 0)), 10);
  f.bar->GetWidget()->grab().toImage().save(TestImagePath("statusbar_alarm_on.png"));
  QTest::mouseClick(f.bar->GetWidget(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(f.bar->GetAlarmPane().m_rect.CenterPoint().x, f.bar->GetAlarmPane().m_rect.CenterPoint().y));
  EXPECT_EQ(f.windowRequests, std::vector<BOOL>{TRUE});
  // Without a centre the pane is empty.
  f.hub.SetAlarmCenter(nullptr);
  EXPECT_EQ(f.bar->GetAlarmIcon(), -1);
  EXPECT_EQ(f.PaneColour(RGB(230, 160, 0)), 0);
  f.hub.SetAlarmCenter(f.center.get());
}

TEST(StatusBarAlarmPane, AHitGivesABalloonOnlyForTheStatusBarPrompt)
{
  const struct
  {
    int on, noPrompt, type;
    bool balloon;
  } cases[] = {{1, 0, CAlarmCenter::KPromptStatusBar, true},
               {0, 0, CAlarmCenter::KPromptStatusBar, false},
               {1, 1, CAlarmCenter::KPromptStatusBar, false},
               {1, 0, CAlarmCenter::KPromptPopUp, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.on << c.noPrompt << c.type);
    CAlarmPaneFixture f;
    f.center->SetAlarmOn(c.on);
    f.center->SetNoPrompt(c.noPrompt);
    f.center->SetPromptType(c.type);
    // The centre tells every listener: the bar registered itself when it was made.
    EXPECT_GE(f.center->NotifyAlarmChanged(nullptr, EACFormularClear), 1);
    // A hit as the centre finds it: a price above the alarm's upper break price.
    T_AlarmCondition alarm;
    alarm.m_fUp = 11;
    f.center->AddMerchAlarm(f.merch, alarm);
    f.Price(11.5f);
    EXPECT_EQ(f.balloons, c.balloon ? std::vector<CString>{L"预警|浦发银行 [价位上破]"} : std::vector<CString>{});
  }
}

TEST(StatusBarAlarmPane, TheBarLeavesTheCentreWhenItGoes)
{
  CAlarmPaneFixture f;
  const int before = f.center->NotifyAlarmChanged(nullptr, EACFormularClear);
  f.bar.reset();
  EXPECT_EQ(f.center->NotifyAlarmChanged(nullptr, EACFormularClear), before - 1);
}

}  // namespace

// Condition alarms and the main-force monitor against marketsim after a test login, the market's clock fixed
// and moved by the test: an alarm 1 % above a mover's price trips once the price gets there, lists itself in
// the alarm window and beeps; cloud alarms are taken up to the server's limit and the next one refused, each
// answer shown once; the monitor on 上证A股 fills from the answer and then from the pushes, each trade once; an
// alarm set on an arbitrage model of two index futures months through 条件预警设置 trips when the pushes move
// the spread across its bound, and its row in the alarm window opens the model; the market radar with its
// default settings finds the block trade of a Shanghai share as 巨额成交.

#include <gtest/gtest.h>

#include <QTest>
#include <asio.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "controls/grid/GridCellSymbol.h"
#include "controls/grid/GridCellSys.h"
#include "features/alarms/AlarmCenter.h"
#include "features/alarms/ArbitrageManage.h"
#include "common/NumberFormat.h"
#include "ioview/FaceScheme.h"
#include "features/alarms/MarketRadarCalc.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "libs/passgate/ServiceDispose.h"
#include "libs/quotehub/AbsDataManager.h"
#include "ioview/boards/IoViewMainMonitoring.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Beep.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "tests/alarms/AlarmImages.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LiveMarketPicks.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tools/marketsim/CloudAlarmStore.h"
#include "tools/marketsim/SimMarketData.h"
#include "tools/marketsim/SyntheticMarket.h"
#include "ui/alarms/DlgAlarm.h"
#include "ui/alarms/DlgAlarmModify.h"
#include "ui/alarms/DlgAlarmSetting.h"
#include "ui/alarms/DlgArbitrage.h"
#include "ui/alarms/DlgMainMontiorInfo.h"

namespace {

// The simulator's clock and market are used on its io thread.
using livepick::OnSimThread;

// Stops the market's clock where it is; its time in milliseconds.
int64_t FreezeClock(CMarketsimLogin& sim)
{
  return OnSimThread(sim, [&sim] {
    CMarketClock& clock = sim.Market().Data()->Clock();
    const int64_t now = clock.NowMs();
    clock.SetFixed(now / 1000, (int)(now % 1000));
    return now;
  });
}

void SetClock(CMarketsimLogin& sim, int64_t ms)
{
  OnSimThread(sim, [&sim, ms] {
    sim.Market().Data()->Clock().SetFixed(ms / 1000, (int)(ms % 1000));
    return 0;
  });
}

struct CHitRecorder : CAlarmNotify
{
  void OnAlarmChanged(void*, int) override {}
  void OnMerchAlarm(CMerch* merch, const CString& text) override { hits.emplace_back(merch, text); }
  void OnArbitrageAlarm(const T_Arbitrage* model, const CString& text) override
  {
    if (model) arbitrageHits.emplace_back(*model, text);
  }
  std::vector<std::pair<CMerch*, CString>> hits;
  std::vector<std::pair<T_Arbitrage, CString>> arbitrageHits;
};

// A logged-in session with the market's clock stopped at login and a frame started over the session's hub,
// as the program has it after login.
struct CLiveMarket
{
  CLiveMarket(const char* folder, unsigned lastOctetBase) : session(folder, lastOctetBase) {}
  ~CLiveMarket()
  {
    if (frame) frame->DestroyWindow();
  }
  // Empty on success, else what went wrong.
  std::string Start()
  {
    EnsureGuiApplication();
    std::string error = session.Start();
    if (!error.empty()) return error;
    now = FreezeClock(session.Marketsim());
    frame = makeFrame ? makeFrame() : std::make_unique<CMainFrame>(MakeAppMainFrameEnv());
    if (!frame->LoadFrame()) return "the frame did not load";
    session.Hub()->SetOwnerWindow(frame->GetSafeHwnd());
    frame->SendMessage(UM_MainFrame_StartUp, 0, 0);
    return {};
  }
  CMarketsimLogin& Sim() { return session.Marketsim(); }

  CLiveLoginSession session;
  int64_t now = 0;  // the market's time, milliseconds
  std::unique_ptr<CMainFrame> frame;
  std::function<std::unique_ptr<CMainFrame>()> makeFrame;  // unset: the program's frame
};

TEST(AlarmsLive, AnAlarmOnePercentAboveAMoverTripsWhenItsPriceGetsThere)
{
  std::vector<UINT> beeps;
  platform::SetBeepHook([&beeps](UINT kind) { beeps.push_back(kind); });
  CLiveMarket live("alarms_live", 113);
  ASSERT_EQ(live.Start(), "");
  CMarketsimLogin& sim = live.Sim();
  const int64_t now = live.now;
  CViewData* hub = live.session.Hub();
  CAlarmCenter* center = hub->GetAlarmCenter();
  ASSERT_NE(center, nullptr);
  ASSERT_NE(live.frame->GetAlarmWindow(), nullptr);

  // A mover of marketsim (a Shanghai stock swinging by some 4 % in ten minutes) 1 % above its price now: the
  // minute it gets there.
  struct T_Mover
  {
    std::string code;
    float price = 0, up = 0;
    int64_t atMs = 0;
  };
  const T_Mover mover = OnSimThread(sim, [&sim, now] {
    CSimMarketData& data = *sim.Market().Data();
    for (const T_SimMerch& merch : data.Catalog().Merchs()) {
      if (merch.MarketId != 1 || !CSyntheticMarket::IsMover(merch)) continue;
      const T_SimQuote first = data.Market().Quote(merch, now);
      if (!first.Traded || first.New <= 0) continue;
      // Two decimals, at least 1 % above.
      const float up = (float)std::ceil(first.New * 101.0) / 100.0f;
      for (int64_t at = now + 60000; at < now + 20 * 60000; at += 60000)
        if (data.Market().Quote(merch, at).New >= up + 0.005f) return T_Mover{merch.Code, first.New, up, at};
    }
    return T_Mover{};
  });
  ASSERT_FALSE(mover.code.empty()) << "no mover rises by 1 % within twenty minutes";
  CMerch* merch = nullptr;
  ASSERT_TRUE(hub->m_MerchManager.FindMerch(CString(platform::Utf8ToWide(mover.code).c_str()), 1, merch) && merch);

  CHitRecorder recorder;
  center->AddAlarmNotify(&recorder);
  center->SetPromptType(CAlarmCenter::KPromptBeep);
  center->SetNoPrompt(0);
  center->SetAlarmOn(1);
  T_AlarmCondition alarm;
  alarm.m_fUp = mover.up;
  center->AddMerchAlarm(merch, alarm);
  // The price now arrives and trips nothing.
  ASSERT_TRUE(ProcessUntil([&] { return merch->m_pRealtimePrice && merch->m_pRealtimePrice->m_fPriceNew == mover.price; }, 30000));
  EXPECT_TRUE(recorder.hits.empty());
  const size_t beepsBefore = beeps.size();

  // The market moves on to the minute the price is above the alarm's: the push trips it.
  SetClock(sim, mover.atMs);
  ASSERT_TRUE(ProcessUntil([&] { return !recorder.hits.empty(); }, 60000)) << mover.code << " up " << mover.up;
  EXPECT_EQ(recorder.hits.front().first, merch);
  EXPECT_GE(merch->m_pRealtimePrice->m_fPriceNew, mover.up);
  CDlgAlarm* window = live.frame->GetAlarmWindow();
  ASSERT_TRUE(ProcessUntil([&] { return window->GetGrid().GetRowCount() > 1; }, 10000));
  EXPECT_EQ(window->GetGrid().GetItemText(1, 1), merch->m_StrName);
  EXPECT_GT(beeps.size(), beepsBefore);
  // One evaluated price, one announcement: the clock stands, so no other price comes.
  EXPECT_EQ(recorder.hits.size(), (size_t)window->GetGrid().GetRowCount() - 1);

  center->RemoveAlarmNotify(&recorder);
  center->SetAlarmOn(0);
  platform::SetBeepHook(nullptr);
}

TEST(AlarmsLive, CloudAlarmsAreTakenUpToTheServersLimitAndTheNextIsRefused)
{
  struct T_Box
  {
    CString text, caption;
    UINT type = 0;
  };
  std::vector<T_Box> boxes;  // outlives the session, which puts the real boxes back
  CLiveMarket live("alarms_cloud_live", 127);
  ASSERT_EQ(live.Start(), "");
  CMarketsimLogin& sim = live.Sim();
  CViewData* hub = live.session.Hub();
  CAlarmCenter* center = hub->GetAlarmCenter();
  ASSERT_NE(center, nullptr);
  // After the login, whose own questions the session answers.
  platform::SetMessageBoxHook([&boxes](const platform::MessageBoxRequest& r) {
    boxes.push_back({r.text, r.caption, r.type});
    return IDOK;
  });
  CMarket* market = nullptr;
  ASSERT_TRUE(hub->m_MerchManager.FindMarket(1, market) && market);
  const size_t limit = marketsim::CCloudAlarmStore::kMaxPerUser;
  ASSERT_GT(market->m_aMerchs.size(), limit);
  auto cloudAlarm = [](float up) {
    T_AlarmCondition alarm;
    alarm.m_fUp = up;
    alarm.m_iOnline = 1;
    return alarm;
  };
  // The alarms the server keeps for the session's user.
  auth::_UserInfo user{};
  ASSERT_NE(hub->GetUserInfo(&user), 0);
  const uint32_t userId = (uint32_t)user.ID;
  auto serverAlarms = [&sim, userId] { return sim.Market().CloudAlarms()->OfUser(userId); };
  ASSERT_TRUE(serverAlarms().empty());

  // Up to the limit, every alarm is taken and its success shown once; the server keeps them under the user
  // of the session, with the code and the upper price of the text.
  for (size_t i = 0; i < limit; ++i) {
    CMerch* merch = market->m_aMerchs[i].get();
    center->AddMerchAlarm(merch, cloudAlarm(100.5f + (float)i));
    ASSERT_TRUE(ProcessUntil([&] { return boxes.size() == i + 1; }, 30000))
        << i << " pending " << center->GetPendingCloudSerials().size() << " kept " << serverAlarms().size() << " boxes " << boxes.size();
    EXPECT_EQ(boxes.back().text, CString(L"云预警添加成功.")) << i;
    EXPECT_EQ(boxes.back().type & 0xF0u, (UINT)MB_ICONINFORMATION);
  }
  EXPECT_TRUE(center->GetPendingCloudSerials().empty());
  const std::vector<marketsim::T_CloudAlarm> kept = serverAlarms();
  ASSERT_EQ(kept.size(), limit);
  EXPECT_EQ(kept.front().Code, platform::WideToUtf8(market->m_aMerchs[0]->m_StrCode.GetString()));
  EXPECT_EQ(kept.front().MaxP, 100.5);
  EXPECT_EQ(kept.front().ValidFlag, 1u);

  // One more is refused with the error box; the local alarm stays.
  CMerch* extra = market->m_aMerchs[limit].get();
  center->AddMerchAlarm(extra, cloudAlarm(50));
  ASSERT_TRUE(ProcessUntil([&] { return boxes.size() == limit + 1; }, 30000));
  EXPECT_EQ(boxes.back().text, CString(L"云预警添加失败！"));
  EXPECT_EQ(boxes.back().caption, CString(L"错误"));
  EXPECT_EQ(boxes.back().type & 0xF0u, (UINT)MB_ICONERROR);
  EXPECT_TRUE(center->GetPendingCloudSerials().empty());
  EXPECT_EQ(serverAlarms().size(), limit);
  T_AlarmCondition stored;
  EXPECT_TRUE(center->GetMerchAlarm(extra, stored));

  // A local alarm without the cloud flag sends nothing; deleting alarms removes them here only: the server
  // keeps what it took until its fifteen days are over.
  T_AlarmCondition local;
  local.m_fDown = 1;
  CMerch* plain = market->m_aMerchs[limit + 1].get();
  center->AddMerchAlarm(plain, local);
  center->RemoveMerchAlarm(extra);
  center->RemoveMerchAlarm(market->m_aMerchs[0].get());
  EXPECT_FALSE(center->GetMerchAlarm(extra, stored));
  EXPECT_FALSE(center->GetMerchAlarm(market->m_aMerchs[0].get(), stored));
  EXPECT_TRUE(center->GetMerchAlarm(plain, stored));
  // A round trip on the same channel: whatever came for the plain alarm would have come before its answer.
  center->AddMerchAlarm(market->m_aMerchs[limit + 2].get(), cloudAlarm(7));
  ASSERT_TRUE(ProcessUntil([&] { return boxes.size() == limit + 2; }, 30000));
  EXPECT_EQ(boxes.back().text, CString(L"云预警添加失败！"));
  EXPECT_EQ(serverAlarms().size(), limit);
}

TEST(AlarmsLive, TheMonitorOnShanghaiASharesFillsFromTheAnswerAndThePushesEachTradeOnce)
{
  CLiveMarket live("alarms_monitor_live", 117);
  ASSERT_EQ(live.Start(), "");
  CMarketsimLogin& sim = live.Sim();
  const int64_t now = live.now;
  CViewData* hub = live.session.Hub();

  CWnd host;
  CIoViewMainMonitoring monitor;
  monitor.SetViewData(hub);
  ASSERT_TRUE(iotest::CreateIn(host, monitor, CRect(0, 0, 760, 360)));
  auto* dialog = dynamic_cast<CDlgMainMontiorInfo*>(monitor.GetDialog());
  ASSERT_NE(dialog, nullptr);
  dialog->SetPlate(1, 1, L"上证A股");
  dialog->StartStopMonitor();
  ASSERT_TRUE(dialog->IsMonitoring());
  monitor.RequestViewData();
  // The answer: the market's newest main-force trades, every one of a Shanghai A share.
  ASSERT_TRUE(ProcessUntil([&] { return dialog->GetGrid().GetRowCount() > 1; }, 30000));
  const size_t answered = dialog->GetStore().size();
  for (const T_MainMonitorEntry& entry : dialog->GetStore()) {
    ASSERT_NE(entry.pMerch, nullptr);
    EXPECT_EQ(entry.pMerch->m_iMarketId, 1);
    EXPECT_LE((int64_t)entry.Trade.m_iTime, now / 1000);
  }
  // The trade of the top row, where pushed trades go. (A full store lets its latest trade go, so pushed trades
  // live in their rows.)
  auto newest = [&] {
    CGridCtrlSys& rows = dialog->GetGrid();
    const auto* top = rows.GetRowCount() > 1 ? reinterpret_cast<const T_MainMonitorEntry*>(rows.GetItemData(1, 0)) : nullptr;
    return top ? (int64_t)top->Trade.m_iTime : 0;
  };

  // Ten minutes of the market later, pushed trades of those minutes join them; and ten more.
  for (int step = 1; step <= 2; ++step) {
    const int64_t from = now + (step - 1) * 10 * 60000;
    SetClock(sim, now + step * 10 * 60000);
    ASSERT_TRUE(ProcessUntil([&] { return newest() > from / 1000; }, 60000)) << step << " " << answered;
  }
  iotest::DrainPosted();
  CGridCtrlSys& grid = dialog->GetGrid();
  std::set<std::tuple<CMerch*, int64_t, float, float>> rows;
  std::vector<int64_t> times;
  for (int row = 1; row < grid.GetRowCount(); ++row) {
    const auto* entry = reinterpret_cast<const T_MainMonitorEntry*>(grid.GetItemData(row, 0));
    ASSERT_NE(entry, nullptr) << row;
    const int64_t time = (int64_t)entry->Trade.m_iTime;
    EXPECT_TRUE(rows.insert({entry->pMerch, time, entry->Trade.m_fPrice, entry->Trade.m_fVolume}).second)
        << "row " << row << " repeats a trade";
    // The hour and minute of the market's clock, as the wire stamps the trade (in session, not eight hours on).
    EXPECT_EQ(grid.GetItemText(row, 0), CString::Formatted(L"%02d:%02d", (int)(time % 86400 / 3600), (int)(time / 60 % 60)))
        << "row " << row;
    times.push_back(time);
  }
  // A pushed trade goes before the first later row, or first: the top row is one of the pushes.
  ASSERT_FALSE(times.empty());
  EXPECT_GT(times.front(), now / 1000);
  monitor.GetWidget()->grab().toImage().save(TestImagePath("main-monitor-live.png"));
  monitor.DestroyWindow();
  host.DestroyWindow();
}

// ---------------------------------------------------------------- arbitrage alarms

// The program's arbitrage models kept in a file of the run for the test's length; installed before the
// session, whose alarm centre follows the models from its start.
struct CRunArbitrageModels
{
  CRunArbitrageModels()
  {
    manage.SetFilePath(File());
    manage.SetTellDamagedFile(false);
    CArbitrageManage::SetInstanceForTests(&manage);
  }
  ~CRunArbitrageModels() { CArbitrageManage::SetInstanceForTests(nullptr); }
  CString File() const { return CString(platform::Utf8ToWide((folder.Path() / "Arbitrage.xml").string()).c_str()); }
  CTempFolder folder{"qlnx_arbalarm_live"};
  CArbitrageManage manage{nullptr};
};

// The frame with the arbitrage views it would open recorded instead.
struct CModelRecordingFrame : CMainFrame
{
  using CMainFrame::CMainFrame;
  void SwitchArbitrageView(const T_Arbitrage* model, CIoViewBase*) override
  {
    if (model) switched.push_back(*model);
  }
  std::vector<T_Arbitrage> switched;
};

TEST(AlarmsLive, AnArbitrageAlarmJustBeyondTheSpreadTripsWhenThePushesMoveItAcross)
{
  std::vector<UINT> beeps;
  platform::SetBeepHook([&beeps](UINT kind) { beeps.push_back(kind); });
  CRunArbitrageModels models;
  CLiveMarket live("alarms_arbitrage_live", 131);
  CModelRecordingFrame* frame = nullptr;
  live.makeFrame = [&frame] {
    auto made = std::make_unique<CModelRecordingFrame>(MakeAppMainFrameEnv());
    frame = made.get();
    return made;
  };
  ASSERT_EQ(live.Start(), "");
  ASSERT_NE(frame, nullptr);
  CMarketsimLogin& sim = live.Sim();
  const int64_t now = live.now;
  CViewData* hub = live.session.Hub();
  CAlarmCenter* center = hub->GetAlarmCenter();
  ASSERT_NE(center, nullptr);
  CDlgAlarm* window = frame->GetAlarmWindow();
  ASSERT_NE(window, nullptr);

  // This month's and next month's HSI futures, and the first minute ahead at which their spread (this month
  // less next) lies a point or more from where it stands now.
  struct T_Plan
  {
    std::string a, b;
    float pricesNow[2] = {0, 0}, pricesThen[2] = {0, 0};
    int64_t atMs = 0;
  };
  const T_Plan plan = OnSimThread(sim, [&sim, now] {
    CSimMarketData& data = *sim.Market().Data();
    std::vector<T_SimMerch> months;
    for (const T_SimMerch& merch : data.Catalog().Merchs())
      // The continuous contract "HSIC0" carries its front month's expiry too.
      if (merch.MarketId == 2007 && merch.ClassCode == "HSI" && merch.Expiry > 0 && merch.Code != "HSIC0") months.push_back(merch);
    std::sort(months.begin(), months.end(), [](const T_SimMerch& l, const T_SimMerch& r) { return l.Expiry < r.Expiry; });
    T_Plan plan;
    if (months.size() < 2) return plan;
    const T_SimQuote a = data.Market().Quote(months[0], now), b = data.Market().Quote(months[1], now);
    if (!a.Traded || !b.Traded || a.New <= 0 || b.New <= 0) return plan;
    const float spread = (float)a.New - (float)b.New;
    for (int64_t at = now + 60000; at < now + 240 * 60000; at += 60000) {
      const T_SimQuote la = data.Market().Quote(months[0], at), lb = data.Market().Quote(months[1], at);
      const float later = (float)la.New - (float)lb.New;
      if (std::fabs(later - spread) < 1 || later == 0) continue;
      return T_Plan{months[0].Code, months[1].Code, {(float)a.New, (float)b.New}, {(float)la.New, (float)lb.New}, at};
    }
    return plan;
  });
  ASSERT_GT(plan.atMs, 0) << "no spread of two HSI months that moves by a point within four hours";
  const float spreadNow = plan.pricesNow[0] - plan.pricesNow[1];
  const float spreadThen = plan.pricesThen[0] - plan.pricesThen[1];
  const bool rises = spreadThen > spreadNow;
  CMerch* legA = nullptr;
  CMerch* legB = nullptr;
  ASSERT_TRUE(hub->m_MerchManager.FindMerch(CString(platform::Utf8ToWide(plan.a).c_str()), 2007, legA) && legA);
  ASSERT_TRUE(hub->m_MerchManager.FindMerch(CString(platform::Utf8ToWide(plan.b).c_str()), 2007, legB) && legB);

  // The model as 套利设置 adds it: two legs, the difference.
  T_Arbitrage model;
  model.m_eArbitrage = T_Arbitrage::EABTwoLeg;
  model.m_ePrice = T_Arbitrage::EAPDiff;
  model.m_iSaveDec = 1;
  model.m_ArbA.m_pMerch = legA;
  model.m_ArbB.m_pMerch = legB;
  models.manage.AddArbitrage(model);
  ASSERT_EQ(models.manage.GetArbitrageList().GetSize(), 1);

  CHitRecorder recorder;
  center->AddAlarmNotify(&recorder);
  center->SetPromptType(CAlarmCenter::KPromptBeep);
  center->SetNoPrompt(0);
  center->SetAlarmOn(1);

  // 条件预警设置 → 添加项目 → 套利商品 → the model → 预警条件 with the bound half a point beyond the spread,
  // on the side it is going to move to.
  const float bound = rises ? spreadNow + 0.5f : spreadNow - 0.5f;
  std::vector<CString> menuItems;
  platform::SetPopupMenuHook([&menuItems](const CMenu& menu, int, int) -> UINT {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
      CString text;
      menu.GetMenuString((UINT)i, text, MF_BYPOSITION);
      menuItems.push_back(text);
    }
    return CDlgAlarmSetting::KAddArbitrage;
  });
  std::vector<CString> dialogTitles;
  bool cloudEnabled = true;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    CString title;
    dialog.GetWindowText(title);
    dialogTitles.push_back(title);
    if (auto* sel = dynamic_cast<CDlgArbitrageSel*>(&dialog)) {
      for (int row = 0; row < sel->GetList().GetItemCount(); ++row)
        if (sel->GetList().GetItemText(row, 0) == model.GetName()) sel->GetList().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      sel->OnOK();
      return sel->GetSelArbitrage() ? IDOK : IDCANCEL;
    }
    auto& modify = dynamic_cast<CDlgAlarmModify&>(dialog);
    cloudEnabled = modify.GetCloudCheck().IsWindowEnabled();
    modify.GetEdit(rises ? 0 : 1).SetWindowText(CString::Formatted(L"%g", bound));
    modify.OnOK();
    return IDOK;
  });
  {
    CDlgAlarmSetting setting(nullptr, hub);
    setting.SetAlarmCenter(center);
    ASSERT_TRUE(setting.Create(CDlgAlarmSetting::IDD, nullptr));
    setting.OnAdd();
    ASSERT_EQ(setting.GetMerchList().GetItemCount(), 1);
    EXPECT_EQ(setting.GetMerchList().GetItemText(0, 1), model.GetName());
    EXPECT_EQ(setting.GetMerchList().GetItemText(0, rises ? 3 : 4), FloatToString(bound, 1, FALSE, TRUE, FALSE));
    setting.DestroyWindow();
  }
  CDialog::SetModalTestHook(nullptr);
  platform::SetPopupMenuHook(nullptr);
  EXPECT_EQ(menuItems, (std::vector<CString>{L"商品", L"套利商品"}));
  EXPECT_EQ(dialogTitles, (std::vector<CString>{L"套利商品选择", L"预警条件 - " + model.GetName()}));
  EXPECT_FALSE(cloudEnabled) << "the server keeps no arbitrage alarms";
  T_AlarmCondition stored;
  ASSERT_TRUE(center->GetArbitrageAlarm(&model, stored));
  EXPECT_EQ(rises ? stored.m_fUp : stored.m_fDown, bound);
  EXPECT_EQ(rises ? stored.m_fDown : stored.m_fUp, 0.0f);
  // The hub takes the legs into its push registrations at once, not at its next periodic rebuild.
  EXPECT_EQ(hub->GetPricePushMap().count(legA), 1u);
  EXPECT_EQ(hub->GetPricePushMap().count(legB), 1u);
  // The model keeps its bound in "Arbitrage.xml", where the next start reads it from.
  {
    CArbitrageManage reread(hub);
    reread.SetFilePath(models.File());
    reread.LoadArbitrages();
    ASSERT_EQ(reread.GetArbitrageList().GetSize(), 1);
    EXPECT_EQ(reread.GetArbitrageList()[0].m_iAlarm, 1);
    EXPECT_EQ(rises ? reread.GetArbitrageList()[0].m_fUp : reread.GetArbitrageList()[0].m_fDown, bound);
  }

  // The legs' prices now arrive and trip nothing.
  auto legsAt = [&](const float (&prices)[2]) {
    return legA->m_pRealtimePrice && legB->m_pRealtimePrice && legA->m_pRealtimePrice->m_fPriceNew == prices[0] &&
           legB->m_pRealtimePrice->m_fPriceNew == prices[1];
  };
  ASSERT_TRUE(ProcessUntil([&] { return legsAt(plan.pricesNow); }, 30000));
  EXPECT_TRUE(recorder.arbitrageHits.empty());
  EXPECT_EQ(window->GetGrid().GetRowCount(), 1);
  const size_t beepsBefore = beeps.size();

  // The market moves on to that minute: the legs' pushes carry the spread across the bound.
  SetClock(sim, plan.atMs);
  ASSERT_TRUE(ProcessUntil([&] { return legsAt(plan.pricesThen) && !recorder.arbitrageHits.empty(); }, 60000))
      << plan.a << " - " << plan.b << " from " << spreadNow << " to " << spreadThen << ", hits " << recorder.arbitrageHits.size();
  const CString expected = rises ? L"价位上破" : L"价位下破";
  // One hit for each leg's price that was evaluated beyond the bound: a leg's push alone may already have
  // carried the spread across, the other's then hits again; the clock stands, so nothing more comes.
  ASSERT_LE(recorder.arbitrageHits.size(), 2u);
  for (const auto& hit : recorder.arbitrageHits) {
    EXPECT_EQ(hit.second, expected);
    EXPECT_TRUE(hit.first.IsSameModel(model));
  }
  EXPECT_GT(beeps.size(), beepsBefore);

  // The window's rows: the time, the model, the spread signed against 0 in the model's decimals, no volume,
  // the text; the last one shows the spread of the minute.
  CGridCtrlSys& grid = window->GetGrid();
  ASSERT_EQ((size_t)grid.GetRowCount() - 1, recorder.arbitrageHits.size());
  const int last = grid.GetRowCount() - 1;
  for (int row = 1; row <= last; ++row) {
    EXPECT_EQ(grid.GetItemText(row, 1), model.GetName()) << row;
    EXPECT_EQ(grid.GetItemText(row, 3), CString()) << row;
    EXPECT_EQ(grid.GetItemText(row, 4), expected) << row;
    EXPECT_EQ(grid.GetItemText(row, 0).GetLength(), 5) << row;
  }
  EXPECT_EQ(grid.GetItemText(last, 2), FloatToSignedString(spreadThen, 0.0f, 1, FALSE, TRUE, FALSE, FALSE));
  EXPECT_EQ(grid.GetItemText(last, 2).Left(1), CString(spreadThen > 0 ? L"+" : L"-"));
  // A negative spread is drawn with its minus.
  auto* spreadCell = dynamic_cast<CGridCellSymbol*>(grid.GetCell(last, 2));
  ASSERT_NE(spreadCell, nullptr);
  EXPECT_EQ(spreadCell->GetSignFlags(), (UINT)GCS_SHOW_MINUS);

  // Drawn: the spread in the rise colour above 0, the fall colour below, without its sign.
  window->ShowWindow(SW_SHOW);
  const QImage image = window->GetWidget()->grab().toImage();
  ASSERT_FALSE(image.isNull());
  image.save(TestImagePath("AlarmWindow-arbitrage-live.png"));
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(last, 2, &cell));
  grid.ClientToScreen(&cell);
  window->ScreenToClient(&cell);
  EXPECT_TRUE(alarmstest::HasColour(image, QRect(cell.left, cell.top, cell.Width(), cell.Height()),
                            CGridCellSys::FaceColor(&grid, spreadThen > 0 ? ESCRise : ESCFall)));

  // A double click on the row hands the model to the frame, which opens an arbitrage view with it.
  CRect first;
  ASSERT_TRUE(grid.GetCellRect(1, 1, &first));
  QTest::mouseDClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(first.CenterPoint().x, first.CenterPoint().y));
  ASSERT_TRUE(ProcessUntil([&] { return !frame->switched.empty(); }, 5000));
  ASSERT_EQ(frame->switched.size(), 1u);
  EXPECT_TRUE(frame->switched[0].IsSameModel(model));

  // Removing the alarm in the settings removes its rows and the bound from the model.
  center->RemoveArbitrageAlarm(&model);
  EXPECT_EQ(grid.GetRowCount(), 1);
  EXPECT_EQ(models.manage.GetArbitrageList()[0].m_iAlarm, 0);

  center->RemoveAlarmNotify(&recorder);
  center->SetAlarmOn(0);
  platform::SetBeepHook(nullptr);
}

struct CRadarHits : CMarketRadarListener
{
  void OnRadarResults(const std::map<CMerch*, T_MarketRadarResult>& results, int) override
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& [merch, hit] : results) hits.push_back(hit);
  }
  void OnRadarDropped(CMerch*, int) override {}
  std::vector<T_MarketRadarResult> Hits()
  {
    std::lock_guard<std::mutex> lock(mutex);
    return hits;
  }
  std::mutex mutex;
  std::vector<T_MarketRadarResult> hits;
};

TEST(AlarmsLive, TheRadarWithItsDefaultSettingsFindsABlockTradeAsAHugeAmount)
{
  CLiveMarket live("alarms_radar_live", 131);
  ASSERT_EQ(live.Start(), "");
  CMarketsimLogin& sim = live.Sim();
  const int64_t now = live.now;
  CViewData* hub = live.session.Hub();

  // The next block trade of a Shanghai share that is not 5 % up or down then (价幅突破 and 价幅跌破 would
  // come first).
  struct T_Block
  {
    std::string code;
    T_SimTick tick;
    int lot = 0;
  };
  const T_Block block = OnSimThread(sim, [&sim, now] {
    CSimMarketData& data = *sim.Market().Data();
    CSyntheticMarket& market = data.Market();
    for (const T_SimMerch& merch : data.Catalog().Merchs()) {
      if (merch.MarketId != 1 || !CSyntheticMarket::TradesBlocks(merch)) continue;
      const int64_t day = market.CurrentTradingDay(*CMarketCatalog::FindMarketInfo(1));
      for (const T_SimTick& t : market.Ticks(merch, day, now + 60000, (day + 1) * 86400000LL, INT64_MAX)) {
        if (t.Amount < 1.5e6f) continue;
        const T_SimQuote q = market.Quote(merch, t.TimeMs + 1000);
        if (q.PrevClose > 0 && std::fabs(q.New / q.PrevClose - 1) < 0.045f) return T_Block{merch.Code, t, merch.LotSize};
        break;
      }
    }
    return T_Block{};
  });
  ASSERT_FALSE(block.code.empty()) << "no block trade of a Shanghai share later today";
  CMerch* merch = nullptr;
  ASSERT_TRUE(hub->m_MerchManager.FindMerch(CString(platform::Utf8ToWide(block.code).c_str()), 1, merch) && merch);
  // A second after the block trade, which may be hours after the login. The radar's clock starts from the hub's
  // and asks for the trades of the hour up to it: the hub hears the market's new time (from the share's price)
  // before the radar starts, as it would have heard it from the pushes of a market that ran there.
  SetClock(sim, block.tick.TimeMs + 1000);
  CMmiReqRealtimePrice price;
  price.m_iMarketId = merch->m_iMarketId;
  price.m_StrCode = merch->m_StrCode;
  CArray<CMmiReqNode*> nodes;
  ASSERT_GE(hub->GetDataManager()->RequestData(&price, nodes, CAbsDataManager::ERMRoute, -1), 0);
  ASSERT_TRUE(ProcessUntil([&] { return hub->GetServerTime().GetTime() >= block.tick.TimeMs / 1000; }, 30000))
      << "the hub's clock " << hub->GetServerTime().GetTime() << ", the block trade " << block.tick.TimeMs / 1000;

  CMarketRadarCalc radar;
  radar.BindHub(hub);
  CRadarHits listener;
  radar.AddListener(&listener);
  T_MarketRadarParameter param;  // the defaults, over this one share
  param.m_iMerchRange = T_MarketRadarParameter::KRangeCustom;
  param.m_aMerchs.Add(merch);
  radar.SetParameter(param);
  ASSERT_EQ(radar.Start(), 1);
  ASSERT_TRUE(ProcessUntil([&] { return !listener.Hits().empty(); }, 60000)) << block.code;
  radar.StopThreads();
  const T_MarketRadarResult hit = listener.Hits().front();
  EXPECT_EQ(hit.m_pMerch, merch);
  EXPECT_EQ(hit.m_iCondition, ERCHugeAmount) << GetRadarConditionText(hit).GetString();
  // The terminal counts A-share volumes in lots.
  EXPECT_EQ(hit.m_Tick.m_fVolume * (float)block.lot, block.tick.Volume);
  EXPECT_GE(hit.m_Tick.m_fAmount, 1.5e6f);
  radar.RemoveListener(&listener);
}

}  // namespace

// The after-hours download dialog over a hub with a recording market-data manager and the real offline
// store; the driver's start timer and the dialog's watch timer are fired by hand, the stall watch reads a
// hand-driven clock and the message boxes are answered by a hook. Also the offline-data type question.

#include "ui/DlgDownLoad.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

#include "ui/screening/DlgChooseStockVar.h"
#include "ioview/IoViewBase.h"
#include "libs/storehub/OfflineDataManager.h"
#include "model/Market.h"
#include "model/MarketTime.h"
#include "platform/core/Clock.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/WindowFrame.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/common/TimeZoneScope.h"
#include "tests/common/WallClockScope.h"
#include "tests/hub/ViewDataTestSupport.h"

using namespace hubtest;

namespace {

// Drives downloads through the dialog's own buttons and checks the requests sent, the progress
// shown and the bars stored. A typical test opens the dialog, adds merchandise through the chooser
// hook, clicks start and fires the driver's timer, which sends the requests of the current phase.
// It then takes them with NewOfType, answers them through the fake manager and pumps messages
// until the dialog shows the result. Nothing advances by itself: a phase needs its timer fired,
// and a stall needs the clock moved and the watch fired.
CString WindowTextOf(const CWnd& wnd)
{
  CString text;
  wnd.GetWindowText(text);
  return text;
}

class DlgDownLoadTest : public ::testing::Test
{
protected:
  // The owner window is made before the hub because the hub is given its handle. Merchandise 00001
  // of market 2002 is in the model because the begin date is looked up from its stored bars, and
  // 600000 gets a name because the progress text shows it.
  void SetUp() override
  {
    EnsureGuiApplication();
    clock.InstallAsTickSource();
    ASSERT_EQ(1u, store.Construct());
    ASSERT_TRUE(owner.Make());
    manager.nextSerial = 1;
    hub = std::make_unique<CViewData>(&manager, &store, nullptr, owner.m_hWnd);
    owner.hub = hub.get();
    hub->m_eLoginState = CViewData::ELSLoginSuccess;
    BuildModel(hub->m_MerchManager, {{0, {L"600000", L"600001", L"600002", L"600003"}}, {2002, {L"00001"}}});
    CMarket* market = nullptr;
    hub->m_MerchManager.FindMarket(0, market);
    market->m_iMarketKind = 1;
    Merch(0, L"600000")->m_StrName = L"浦发银行";
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return answer;
    });
  }
  // The order matters. The dialog holds a raw hub pointer, so it goes first; Drain then runs while
  // the owner still points at a live hub, and that pointer is cleared before the hub is deleted.
  // The owner's window goes last, since the hub was given its handle.
  void TearDown() override
  {
    platform::SetMessageBoxHook(nullptr);
    CDlgChooseStockVar::SetChooseHook(nullptr);
    dlg.reset();
    Drain();
    owner.hub = nullptr;
    hub.reset();
    owner.DestroyWindow();
  }
  CMerch* Merch(int market, const CString& code)
  {
    CMerch* merch = nullptr;
    hub->m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }
  // The hub and any preset merchandise are handed over before Create, so that the begin date and
  // the list are filled when the window appears. A second call replaces dlg and destroys the
  // earlier dialog, so a reference returned before must not be used afterwards.
  CDlgDownLoad& Open(int closeWhenDone = 0, const std::vector<CMerch*>& merchs = {})
  {
    dlg = std::make_unique<CDlgDownLoad>(closeWhenDone, nullptr);
    dlg->SetHub(hub.get());
    if (!merchs.empty()) dlg->SetMerchs(merchs);
    EXPECT_TRUE(dlg->Create(CDlgDownLoad::IDD, nullptr));
    dlg->ShowWindow(SW_SHOW);
    return *dlg;
  }
  // Sends the notification a button gives its parent. SendMessage returns after the handler has
  // run, so its effect can be checked at once. The message alone does not toggle a check box or
  // radio button; tests set the check state themselves first.
  void Click(UINT id) { dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  void SetDate(CDateTimeCtrl& picker, int y, int m, int d, int hour = 0)
  {
    SYSTEMTIME st{};
    st.wYear = (WORD)y;
    st.wMonth = (WORD)m;
    st.wDay = (WORD)d;
    st.wHour = (WORD)hour;
    picker.SetTime(&st);
  }
  SYSTEMTIME DateOf(CDateTimeCtrl& picker)
  {
    SYSTEMTIME st{};
    picker.GetTime(&st);
    return st;
  }
  // Reads the rows of the list control, in their order, not the list the download works through.
  std::vector<CString> Codes()
  {
    std::vector<CString> out;
    CListCtrl& list = dlg->GetChosenList();
    for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemText(i, 0));
    return out;
  }
  std::vector<int> Selected()
  {
    std::vector<int> out;
    CListCtrl& list = dlg->GetChosenList();
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (list.GetItemState(i, LVIS_SELECTED)) out.push_back(i);
    return out;
  }
  // The chooser hands back these merchandise.
  void ChooserGives(std::vector<CMerch*> merchs)
  {
    // The merchandise is captured by value because the hook is called after this helper has
    // returned. Returning 1 accepts the choice; a hook returning 0 plays a cancelled chooser.
    CDlgChooseStockVar::SetChooseHook([merchs](CArray<CMerch*, CMerch*>& out, int mode, CMerch*, CWnd*) {
      EXPECT_EQ(mode, 1);
      for (CMerch* m : merchs) out.Add(m);
      return 1;
    });
  }
  // Stands for one tick of the driver's start timer, which belongs to a window of the driver and
  // not to the dialog. A failed ASSERT here leaves only this helper; the test that called it goes
  // on.
  void FireDriver() { ASSERT_TRUE(platform::FireWindowTimer(dlg->GetDriver()->GetTimerWnd(), COffLineData::KStartTimer)); }
  void FireWatch() { platform::FireWindowTimer(dlg->m_hWnd, CDlgDownLoad::KWatchTimer); }
  // Returns the requests of a type sent since the last call for that type. With two already seen
  // and a third sent, it gives just the third. Calling it and dropping the result marks everything
  // so far as seen, which tests use before they start another download in the same fixture.
  std::vector<SentRequest> NewOfType(int type)
  {
    std::vector<SentRequest> all = manager.OfType(type);
    size_t& seen = seenOf[type];
    std::vector<SentRequest> fresh(all.begin() + (std::ptrdiff_t)seen, all.end());
    seen = all.size();
    return fresh;
  }
  // Finds the serial an answer must carry to reach its request. It relies on the manager keeping
  // requests and nodes in step, index for index, and compares the request pointers, so a copied
  // SentRequest still matches. An unknown request gives -1.
  long SerialOf(const SentRequest& request) const
  {
    for (size_t i = 0; i < manager.requests.size(); ++i)
      if (manager.requests[i].req == request.req) return manager.nodes[i]->m_lSerial;
    return -1;
  }
  // Answers with one price for each key asked for. The count of pumped answers is read before
  // Deliver, so the wait ends only when a further answer has been handled.
  void AnswerPrices(const SentRequest& sent)
  {
    auto* a = new CMmiRespRealtimePrice();
    for (const CMerchKey& k : sent.keys) a->m_aRealtimePrices.Add(MakePrice(k.m_iMarketId, k.m_StrCode, 10.f, 1000));
    const long before = hub->GetAnswersPumped();
    manager.Deliver(a, 1, SerialOf(sent));
    ASSERT_TRUE(ProcessUntil([&] { return hub->GetAnswersPumped() > before; }));
  }
  // Echoes the market, code and period of the request, so the answer belongs to what was asked,
  // and carries a single bar, which is why one stored bar is expected later. The cast is
  // unchecked: pass only requests of type ECTReqMerchKLine. When this returns the hub has handled
  // the answer, but the dialog may not have shown it yet, so callers still wait for the progress.
  void AnswerKLines(const SentRequest& sent)
  {
    const auto* req = static_cast<const CMmiReqMerchKLine*>(sent.req.get());
    auto* a = new CMmiRespMerchKLine();
    a->m_MerchKLineNode.m_iMarketId = req->m_iMarketId;
    a->m_MerchKLineNode.m_StrCode = req->m_StrCode;
    a->m_MerchKLineNode.m_eKLineTypeBase = req->m_eKLineTypeBase;
    CKLine bar;
    bar.m_TimeCurrent = CGmtTime(2026, 12, 17, 0, 0, 0);
    bar.m_fPriceClose = 9.f;
    a->m_MerchKLineNode.m_aKLines.Add(bar);
    const long before = hub->GetAnswersPumped();
    manager.Deliver(a, 1, SerialOf(sent));
    ASSERT_TRUE(ProcessUntil([&] { return hub->GetAnswersPumped() > before; }));
  }
  // Starts a download of the two first stocks with or without today's quotes.
  void StartTwo(bool quotes)
  {
    // Add appends to the list, so these are the only two entries just when the dialog was opened
    // without a preset list.
    ChooserGives({Merch(0, L"600000"), Merch(0, L"600001")});
    Click(CDlgDownLoad::IDC_ADD);
    dlg->GetTodayQuotesCheck().SetCheck(quotes ? BST_CHECKED : BST_UNCHECKED);
    Click(CDlgDownLoad::IDC_START);
    ASSERT_TRUE(dlg->IsDownloading());
    FireDriver();
  }

  platform::ManualClock clock{5000};
  TempWorkDir dir;
  COfflineDataManager store;
  OwnerWnd owner;
  FakeDataManager manager;
  // Declared after the store, owner and manager it points to and before the dialog that points to
  // it, so that destruction in reverse order also suits these pointers.
  std::unique_ptr<CViewData> hub;
  std::unique_ptr<CDlgDownLoad> dlg;
  std::vector<CString> boxes;
  // Read by the hook each time a box is raised, so changing it takes effect from the next
  // question.
  int answer = IDYES;
  std::map<int, size_t> seenOf;
};

TEST_F(DlgDownLoadTest, BeginDateFollowsTheStoredDataOfEachPeriod)
{
  // Month bars of the reference merchandise exist; day bars do not.
  CArray<CKLine, CKLine> bars;
  CKLine bar;
  bar.m_TimeCurrent = CGmtTime(2026, 11, 30, 0, 0, 0);
  bars.Add(bar);
  store.WriteOfflineKLines(2002, L"00001", CAbsOfflineDataManager::EKTBMonth, CAbsOfflineDataManager::EOKTOfflineData,
                           bars);
  // The month bars have to be in the store before this, because the dialog looks up the begin date
  // as it opens. Period button 1 is the day period, which has no bars, so the date falls back to
  // 1970-01-01 and the hint shows.
  CDlgDownLoad& d = Open();
  EXPECT_EQ(d.GetPeriodButton(1).GetCheck(), BST_CHECKED);
  SYSTEMTIME begin = DateOf(d.GetBeginDate());
  EXPECT_EQ(begin.wYear, 1970);
  EXPECT_EQ(begin.wMonth, 1);
  EXPECT_EQ(begin.wDay, 1);
  EXPECT_TRUE(d.GetNoDataHint().IsWindowVisible());
  EXPECT_EQ(d.GetBeginDate().GetDateText(), CString(L"1970年1月1日"));

  d.GetPeriodButton(1).SetCheck(BST_UNCHECKED);
  d.GetPeriodButton(4).SetCheck(BST_CHECKED);
  Click(CDlgDownLoad::IDC_PERIOD_MONTH);
  begin = DateOf(d.GetBeginDate());
  EXPECT_EQ(begin.wYear, 2026);
  EXPECT_EQ(begin.wMonth, 11);
  EXPECT_EQ(begin.wDay, 30);
  EXPECT_FALSE(d.GetNoDataHint().IsWindowVisible());

  Click(CDlgDownLoad::IDC_PERIOD_1MIN);
  EXPECT_TRUE(d.GetNoDataHint().IsWindowVisible());
  // The end date starts at today on the market's clock (the hub has no server time here).
  const CGmtTime today = MachineMarketTime();
  const SYSTEMTIME end = DateOf(d.GetEndDate());
  EXPECT_EQ(end.wYear, today.GetYear());
  EXPECT_EQ(end.wDay, today.GetDay());
}

TEST_F(DlgDownLoadTest, TheEndDateIsTheMarketsDayWhateverTheMachinesZone)
{
  // 2026-12-29 19:42 UTC on the machine is already 12-30 on the market's clock (UTC+8).
  CWallClockScope wall(CGmtTime(2026, 12, 29, 19, 42, 0).GetTime());
  struct Case
  {
    const char* zone;
    CGmtTime server;
  };
  // 19:42 UTC plus eight hours is 03:42 on the 30th. In Los Angeles the local time is 11:42 on the
  // 29th, so a date taken from the machine's zone would fail that row. A default CGmtTime plays a
  // hub that has no server time.
  const Case cases[] = {
      {"UTC", CGmtTime(2026, 12, 30, 10, 53, 0)},
      {"UTC", CGmtTime()},
      {"Asia/Shanghai", CGmtTime()},
      {"America/Los_Angeles", CGmtTime(2026, 12, 30, 9, 31, 0)},
  };
  for (const Case& c : cases) {
    CTimeZoneScope zone(c.zone);
    hub->SetServerTimeForTest(c.server);
    CDlgDownLoad& d = Open();
    const SYSTEMTIME end = DateOf(d.GetEndDate());
    EXPECT_EQ(end.wYear, 2026) << c.zone;
    EXPECT_EQ(end.wMonth, 12) << c.zone;
    EXPECT_EQ(end.wDay, 30) << c.zone << " " << c.server.GetTime();
    d.DestroyWindow();
  }
}

// The end date is today on the machine's clock, read on the market's scale: a server whose clock says another day
// does not move it.
TEST_F(DlgDownLoadTest, TheEndDateIsTheMachinesDayNotTheServers)
{
  // 02:30 UTC is 10:30 on the market's clock, so the hour checked below tells the market's scale
  // from plain UTC, and the month and day tell the machine's clock from the server's.
  CWallClockScope wall(CGmtTime(2031, 7, 9, 2, 30, 0).GetTime());
  hub->SetServerTimeForTest(CGmtTime(2031, 8, 1, 10, 30, 0));
  CDlgDownLoad& d = Open();
  const SYSTEMTIME end = DateOf(d.GetEndDate());
  EXPECT_EQ(end.wYear, 2031);
  EXPECT_EQ(end.wMonth, 7);
  EXPECT_EQ(end.wDay, 9);
  EXPECT_EQ(end.wHour, 10);
}

TEST_F(DlgDownLoadTest, ChecksBeforeAStart)
{
  CDlgDownLoad& d = Open();
  Click(CDlgDownLoad::IDC_START);
  EXPECT_EQ(boxes, std::vector<CString>{L"请选择需要下载的商品"});
  EXPECT_FALSE(d.IsDownloading());

  ChooserGives({Merch(0, L"600000")});
  Click(CDlgDownLoad::IDC_ADD);
  struct Case
  {
    int beginDay, beginHour, endDay, endHour;
    bool starts;
  };
  const Case cases[] = {
      {10, 0, 9, 23, false},   // end a day before the begin
      {10, 23, 10, 1, true},   // the same day, whatever the times
      {10, 0, 11, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beginDay * 100 + c.endDay);
    // Cleared for each row so that a refusal can be compared with exactly one message.
    boxes.clear();
    SetDate(d.GetBeginDate(), 2026, 12, c.beginDay, c.beginHour);
    SetDate(d.GetEndDate(), 2026, 12, c.endDay, c.endHour);
    Click(CDlgDownLoad::IDC_START);
    EXPECT_EQ(d.IsDownloading(), c.starts);
    if (!c.starts) {
      EXPECT_EQ(boxes, std::vector<CString>{L"请设置正确的时间段"});
    }
    // A row that starts has to be cancelled here: while a download runs the start button asks
    // whether to cancel, so the next row's click would not start anything.
    if (d.IsDownloading()) {
      answer = IDYES;
      Click(CDlgDownLoad::IDC_START);  // cancel
      EXPECT_EQ(boxes.back(), CString(L"是否取消下载?"));
      EXPECT_FALSE(d.IsDownloading());
      // A cancelled download empties the working list, not the list control.
      ASSERT_EQ(Codes().size(), 1u);
    }
  }
}

TEST_F(DlgDownLoadTest, AddAppendsAndRemoveKeepsASelection)
{
  CDlgDownLoad& d = Open(0, {Merch(0, L"600000")});
  EXPECT_EQ(Codes(), (std::vector<CString>{L"600000"}));
  ChooserGives({Merch(0, L"600001"), Merch(0, L"600000"), Merch(0, L"600002")});
  Click(CDlgDownLoad::IDC_ADD);
  EXPECT_EQ(Codes(), (std::vector<CString>{L"600000", L"600001", L"600000", L"600002"})) << "a repeat is listed twice";
  EXPECT_EQ(Selected(), std::vector<int>{0});
  // A cancelled chooser changes nothing.
  CDlgChooseStockVar::SetChooseHook([](CArray<CMerch*, CMerch*>&, int, CMerch*, CWnd*) { return 0; });
  Click(CDlgDownLoad::IDC_ADD);
  EXPECT_EQ(Codes().size(), 4u);

  CListCtrl& list = d.GetChosenList();
  struct Case
  {
    std::vector<int> select;
    std::vector<CString> left;
    std::vector<int> selectedAfter;
  };
  // The rows build on each other, each starting from the list the one before left. Removing rows 1
  // and 2 of four leaves two, and index 1 is selected; removing that leaves one row, so the
  // selection falls back to index 0; removing the last leaves nothing to select.
  const Case cases[] = {
      {{}, {L"600000", L"600001", L"600000", L"600002"}, {}},  // nothing selected: nothing happens
      {{1, 2}, {L"600000", L"600002"}, {1}},                    // the row at the last deleted index
      {{1}, {L"600000"}, {0}},                                   // beyond the end: the last row
      {{0}, {}, {}},
  };
  for (const Case& c : cases) {
    // A removal leaves a row selected, so the selection is cleared first; otherwise that row would
    // be deleted along with the chosen ones.
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
    for (int row : c.select) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    Click(CDlgDownLoad::IDC_REMOVE);
    EXPECT_EQ(Codes(), c.left);
    EXPECT_EQ(Selected(), c.selectedAfter);
  }
}

TEST_F(DlgDownLoadTest, QuotesThenKLinesWithTheProgressBetween)
{
  CDlgDownLoad& d = Open();
  StartTwo(true);
  EXPECT_EQ(WindowTextOf(d.GetStartButton()), CString(L"取消下载"));
  EXPECT_FALSE(d.GetPeriodButton(1).IsWindowEnabled());
  // Both stocks share one price request, while the K-lines below take a request for each stock.
  const std::vector<SentRequest> prices = NewOfType(ECTReqRealtimePrice);
  ASSERT_EQ(prices.size(), 1u);
  AnswerPrices(prices[0]);
  ASSERT_TRUE(ProcessUntil([&] { return !d.IsPricePhasePending(); }));
  EXPECT_EQ(d.GetProgressText(), CString(L"行情数据下载成功"));
  EXPECT_EQ(d.GetProgress().GetPos(), 0) << "the bar runs again for the K-lines";
  // The end of the price phase does not send the K-line requests; they wait for the next tick of
  // the driver's timer.
  EXPECT_TRUE(NewOfType(ECTReqMerchKLine).empty());

  FireDriver();
  const std::vector<SentRequest> klines = NewOfType(ECTReqMerchKLine);
  ASSERT_EQ(klines.size(), 2u);
  AnswerKLines(klines[0]);
  ASSERT_TRUE(ProcessUntil([&] { return d.GetProgress().GetPos() == 1; }));
  EXPECT_EQ(d.GetProgressText(), CString(L"下载K 线数据: 浦发银行 [1/2]"));
  AnswerKLines(klines[1]);
  ASSERT_TRUE(ProcessUntil([&] { return !d.IsDownloading(); }));
  EXPECT_EQ(d.GetProgressText(), CString(L"下载完成"));
  EXPECT_EQ(WindowTextOf(d.GetStartButton()), CString(L"开始下载"));
  EXPECT_TRUE(d.GetPeriodButton(1).IsWindowEnabled());
  EXPECT_TRUE(d.IsWindowVisible()) << "stays open when close-when-done is not set";
  // Reads back the second stock's day bars to show that the answer reached the offline store and
  // not only the progress bar.
  CArray<CKLine, CKLine> bars;
  store.ReadOfflineKLines(0, L"600001", CAbsOfflineDataManager::EKTBDay, CAbsOfflineDataManager::EOKTOfflineData, bars);
  EXPECT_EQ(bars.GetSize(), 1);
}

TEST_F(DlgDownLoadTest, WithoutQuotesOnlyKLinesAndCloseWhenDone)
{
  CDlgDownLoad& d = Open(1, {Merch(0, L"600002")});
  EXPECT_EQ(Codes(), (std::vector<CString>{L"600002"})) << "the preset list shows at once";
  d.GetTodayQuotesCheck().SetCheck(BST_UNCHECKED);
  Click(CDlgDownLoad::IDC_START);
  FireDriver();
  EXPECT_TRUE(NewOfType(ECTReqRealtimePrice).empty());
  const std::vector<SentRequest> klines = NewOfType(ECTReqMerchKLine);
  ASSERT_EQ(klines.size(), 1u);
  AnswerKLines(klines[0]);
  ASSERT_TRUE(ProcessUntil([&] { return !d.IsWindowVisible(); })) << "closes itself when done";
  EXPECT_TRUE(boxes.empty()) << "no question: nothing runs any more";
}

TEST_F(DlgDownLoadTest, StallWatchEndsADownloadWithoutProgress)
{
  struct Case
  {
    const char* name;
    bool quotes;
    bool reportFirst;      // one merchandise reported before the wait
    bool acrossPhases;     // the prices done before the wait
  };
  // Before the first report nothing times out, however long the first answer takes.
  {
    CDlgDownLoad& d = Open();
    StartTwo(false);
    for (int i = 0; i < 10; ++i) {
      clock.Advance(60000);
      FireWatch();
    }
    EXPECT_TRUE(d.IsDownloading());
    EXPECT_TRUE(boxes.empty());
    NewOfType(ECTReqMerchKLine);
    answer = IDYES;
    dlg.reset();
    boxes.clear();
  }
  // Both rows let 50000 ms pass before something is reported, then wait 59999 ms more. Counted
  // from the start that would be 109999 ms and already a timeout, so the limit must run from the
  // latest report. One more millisecond makes 60000 and ends the download. The second row shows
  // that finished prices count as a report for the K-line phase that follows.
  const Case cases[] = {
      {"after a report", false, true, false},
      {"across the change of phase", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    CDlgDownLoad& d = Open();
    StartTwo(c.quotes);
    if (c.acrossPhases) {
      clock.Advance(50000);
      AnswerPrices(NewOfType(ECTReqRealtimePrice).at(0));
      ASSERT_TRUE(ProcessUntil([&] { return !d.IsPricePhasePending(); }));
      FireDriver();
    }
    if (c.reportFirst) {
      clock.Advance(50000);
      AnswerKLines(NewOfType(ECTReqMerchKLine).at(0));
      ASSERT_TRUE(ProcessUntil([&] { return d.GetProgress().GetPos() == 1; }));
    }
    clock.Advance(59999);
    FireWatch();
    EXPECT_TRUE(d.IsDownloading());
    clock.Advance(1);
    FireWatch();
    EXPECT_FALSE(d.IsDownloading());
    EXPECT_EQ(boxes, std::vector<CString>{L"网络状况不好, 下载超时, 请检查网络"});
    EXPECT_EQ(WindowTextOf(d.GetStartButton()), CString(L"开始下载"));
    // Marks what this row sent as seen, since the counts in seenOf outlive the dialog; otherwise
    // at(0) in a later row could pick up an old request.
    NewOfType(ECTReqRealtimePrice);
    NewOfType(ECTReqMerchKLine);
    dlg.reset();
  }
}

TEST_F(DlgDownLoadTest, CancelAndCloseAskFirstAndALateNoticeIsDropped)
{
  CDlgDownLoad& d = Open();
  StartTwo(false);
  answer = IDNO;
  Click(CDlgDownLoad::IDC_START);
  EXPECT_EQ(boxes.back(), CString(L"是否取消下载?"));
  EXPECT_TRUE(d.IsDownloading());
  // With the answer still IDNO, closing asks its own question and leaves both the window and the
  // download as they were.
  d.SendMessage(WM_CLOSE);
  EXPECT_EQ(boxes.back(), CString(L"正在下载, 是否退出?"));
  EXPECT_TRUE(d.IsWindowVisible());
  answer = IDYES;
  d.SendMessage(WM_CLOSE);
  EXPECT_FALSE(d.IsDownloading());
  EXPECT_FALSE(d.IsWindowVisible());
  // A notice arriving after the end changes nothing (its text is freed by the handler).
  d.PostMessage(UM_OffLineDownLoadProgress, (WPARAM) new CString(L"下载完成"), CDlgDownLoad::KEventDone);
  // If it were not dropped, this notice would move the bar off 0, which the check after Drain
  // would catch.
  d.PostMessage(UM_OffLineDownLoadProgress, (WPARAM) new CString(L"x"), CDlgDownLoad::KEventMerchDone);
  Drain();
  EXPECT_EQ(d.GetProgress().GetPos(), 0);
  EXPECT_EQ(d.GetProgressText(), CString());
  // One still queued when the window goes is freed by the layer.
  d.PostMessage(UM_OffLineDownLoadProgress, (WPARAM) new CString(L"y"), CDlgDownLoad::KEventMerchDone);
  // Destroys the dialog with that notice still queued. d refers to the destroyed object from here
  // on.
  dlg.reset();
  Drain();
}

TEST_F(DlgDownLoadTest, AFailedRequestShowsTheErrorInTheBar)
{
  // Makes the manager return -1 for every request, which the driver takes as a failed send. It has
  // to be set before StartTwo fires the driver's timer.
  manager.route = [](const SentRequest&) { return -1L; };
  CDlgDownLoad& d = Open();
  StartTwo(true);
  ASSERT_TRUE(ProcessUntil([&] { return !d.IsDownloading(); }));
  EXPECT_EQ(d.GetProgressText(), CString(L"下载请求发送失败"));
  EXPECT_TRUE(d.GetStartButton().IsWindowEnabled());
  EXPECT_TRUE(d.GetPeriodButton(1).IsWindowEnabled());
}

TEST_F(DlgDownLoadTest, RendersDuringADownload)
{
  CDlgDownLoad& d = Open();
  StartTwo(false);
  AnswerKLines(NewOfType(ECTReqMerchKLine).at(0));
  ASSERT_TRUE(ProcessUntil([&] { return d.GetProgress().GetPos() == 1; }));
  Drain();
  const QImage image = platform::FrameWidget(&d)->grab().toImage();
  ASSERT_FALSE(image.isNull());
  image.save(TestImagePath("DlgDownLoad.png"));
  // Half filled, the centred text runs over both parts: green over the empty part, the window colour over
  // the highlight fill (green on that blue could not be read).
  const QImage barImage = d.GetProgress().GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // One of two stocks is done, so the fill ends at half the width. The loop leaves out the middle
  // column and one on each side, where the two colourings meet.
  const int filled = barImage.width() / 2;
  int greenOnFill = 0, whiteOnFill = 0, greenOnRest = 0;
  for (int y = 0; y < barImage.height(); ++y)
    for (int x = 0; x < barImage.width(); ++x) {
      const QRgb p = barImage.pixel(x, y);
      // The limits are loose and the counts below ask for more than five pixels, because smoothed
      // letter edges mix the text colour with what lies behind it.
      const bool green = qGreen(p) > 200 && qRed(p) < 80 && qBlue(p) < 80;
      const bool white = qRed(p) > 230 && qGreen(p) > 230 && qBlue(p) > 230;
      if (x < filled - 1) {
        greenOnFill += green;
        whiteOnFill += white;
      } else if (x > filled + 1) {
        greenOnRest += green;
      }
    }
  EXPECT_EQ(greenOnFill, 0);
  EXPECT_GT(whiteOnFill, 5);
  EXPECT_GT(greenOnRest, 5);
}

TEST(DlgOffLineDataTypeChoose, ReturnsTheChosenWay)
{
  EnsureGuiApplication();
  for (int choice = 0; choice < 3; ++choice) {
    // The hook runs in place of the modal loop, so DoModal returns without a user. It must call
    // OnOK itself for the dialog to take over the chosen button.
    CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
      auto& d = static_cast<CDlgOffLineDataTypeChoose&>(dialog);
      EXPECT_EQ(d.GetChoiceButton(0).GetCheck(), BST_CHECKED);
      if (choice > 0) {
        // SetCheck does not clear the other buttons of a group as a user's click would, so the
        // preset first choice is unchecked by hand.
        d.GetChoiceButton(0).SetCheck(BST_UNCHECKED);
        d.GetChoiceButton(choice).SetCheck(BST_CHECKED);
      }
      d.OnOK();
      return IDOK;
    });
    CDlgOffLineDataTypeChoose dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetDownLoadType(), choice);
  }
  // The hook refers to choice, which ended with the loop, so it must not stay installed for a
  // later modal dialog.
  CDialog::SetModalTestHook(nullptr);
}

}  // namespace

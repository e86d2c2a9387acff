// The signal back-test view: requests per cycle, the cycles' bars built within the sessions, the back-test
// statistics, user cycles, XML, the header's colours, the event list and its times, the menus.
#include <gtest/gtest.h>

#include "controls/menu/NewMenu.h"

#include <QPainter>
#include <tinyxml.h>

#include <memory>

#include "hub/ViewData.h"
#include "ui/DlgUserCycleSet.h"
#include "ioview/IoViewShare.h"
#include "ioview/SysFace.h"
#include "ioview/analysis/IoViewDetail.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "model/MmiCommBase.h"
#include "model/MmiCommQuote.h"
#include "platform/gui/Menu.h"
#include "platform/gui/TestHooks.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/common/TempWorkDir.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

// Puts bars where the view looks for cached ones: the merchandise's node of that kind is reused if
// there is one, otherwise made and labelled with its market and code. Copy replaces the node's
// bars, so a second call does not append.
void PutCache(CMerch* merch, E_KLineTypeBase kind, const CArray<CKLine>& bars)
{
  int index = -1;
  CMerchKLineNode* node = nullptr;
  if (!merch->FindMerchKLineNode(kind, index, node))
  {
    merch->m_aKLineNodes.push_back(std::make_unique<CMerchKLineNode>());
    // The vector owns the node; the raw pointer is only borrowed and stays valid if the vector
    // grows, because the node itself does not move.
    node = merch->m_aKLineNodes.back().get();
    node->m_eKLineTypeBase = kind;
    node->m_iMarketId = merch->m_iMarketId;
    node->m_StrCode = merch->m_StrCode;
  }
  node->m_aKLines.Copy(bars);
}

CGmtTime At(int d, int h, int m) { return CGmtTime(2026, 3, d, h, m, 0); }

// The 5-minute bars of one day's two sessions (09:30-11:30, 13:00-15:00).
CArray<CKLine> FiveMinuteDay(int day)
{
  CArray<CKLine> bars;
  auto add = [&](int h0, int m0, int n) {
    for (int i = 0; i < n; ++i)
    {
      CKLine k;
      // Counting in minutes of the day carries over the hour: bar 23 of the morning is 570 + 115 =
      // 685, which is 11:25. Bars are stamped with their start, so each session's last one begins
      // five minutes before its close.
      const int minute = h0 * 60 + m0 + i * 5;
      k.m_TimeCurrent = At(day, minute / 60, minute % 60);
      k.m_fPriceOpen = k.m_fPriceLow = 10.0f;
      k.m_fPriceClose = k.m_fPriceHigh = 10.0f + 0.01f * (float)i;
      k.m_fVolume = 100.0f;
      bars.Add(k);
    }
  };
  add(9, 30, 24);
  add(13, 0, 24);
  return bars;
}

// Member order matters: the manager is built before the hub that gets its address, and the view
// comes last, so it is gone before the hub and the host window it uses.
struct CDetailFixture
{
  CDetailFixture() : hub(&manager, nullptr, nullptr, nullptr)
  {
    hubtest::BuildModel(hub.m_MerchManager, {{1, {L"600000"}}});
    hub.m_MerchManager.FindMerch(L"600000", 1, stock);
    stock->m_iSaveDec = 2;
    stock->m_StrName = L"浦发银行";
    stock->m_pMarket->m_iMarketKind = 1;
    stock->m_pMarket->m_iTimeInit = 540;
    // Session bounds are minutes of the day and the second one is the last minute inside: 570 to
    // 689 is 09:30 to 11:29, so the session closes at 11:30.
    stock->m_pMarket->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
    stock->m_pMarket->m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 899});
    hub.SetServerTimeForTest(At(2, 10, 0));
    // The weight type is static, shared by all views, so it is set here to keep the tests
    // independent of their order.
    CIoViewBase::SetWeightType(2);
    view = std::make_unique<CIoViewDetail>();
    view->SetViewData(&hub);
    CRect rc(0, 0, 320, 480);
    host.Host().ClientToScreen(&rc);
    EXPECT_TRUE(view->Create(WS_CHILD | WS_VISIBLE, &host.Host(), rc, 10302));
  }
  ~CDetailFixture()
  {
    view.reset();
    // The hooks are global too; left in place they would answer the menus and dialogs of later
    // tests.
    platform::SetPopupMenuHook(nullptr);
    CDialog::SetModalTestHook(nullptr);
  }
  void Show() { view->OnVDataMerchChanged(1, L"600000", stock); }
  // Returns base type and bar count of each K-line request since the last call, in sending order.
  // The values are copied out before the list is emptied, because the requests belong to the
  // manager; requests of other types are dropped as well.
  std::vector<std::pair<int, int>> KLineRequests()
  {
    std::vector<std::pair<int, int>> out;
    for (const auto& s : manager.OfType(ECTReqMerchKLine))
    {
      auto* req = static_cast<CMmiReqMerchKLine*>(s.req.get());
      out.emplace_back((int)req->m_eKLineTypeBase, req->m_iCount);
    }
    manager.requests.clear();
    return out;
  }

  TempWorkDir work;
  hubtest::FakeDataManager manager;
  CViewData hub;
  charttest::CChartHost host;
  CMerch* stock = nullptr;
  std::unique_ptr<CIoViewDetail> view;
};

TEST(DetailView, RequestsPerCycle)
{
  CDetailFixture f;
  f.Show();
  f.view->RequestViewData();
  using V = std::vector<std::pair<int, int>>;
  EXPECT_EQ(f.KLineRequests(), (V{{EKTBMinute5, 300}, {EKTBHour, 300}, {EKTBDay, 300}}));
  struct Case { int interval, minutes, days; std::pair<int, int> want; };
  // The wanted count is 300 bars of the cycle expressed in base bars: 15 minutes take 3
  // five-minute bars, so 900; a week counts as 6 days, so 1800; a year as 12 months, so 3600. User
  // minutes use the coarsest base that divides them: 120 goes by hours, 25 by five minutes, 7 by
  // single minutes.
  const Case cases[] = {
      {ENTIMinute15, 10, 10, {EKTBMinute5, 900}}, {ENTIMinute10, 10, 10, {EKTBMinute5, 600}},
      {ENTIMinuteUser, 120, 10, {EKTBHour, 600}},  {ENTIMinuteUser, 25, 10, {EKTBMinute5, 1500}},
      {ENTIMinuteUser, 7, 10, {EKTBMinute, 2100}}, {ENTIDayUser, 10, 10, {EKTBDay, 3000}},
      {ENTIWeek, 10, 10, {EKTBDay, 1800}},         {ENTIYear, 10, 10, {EKTBMonth, 3600}},
  };
  for (const Case& c : cases)
  {
    T_DetailCycle& cycle = f.view->Cycle(0);
    cycle.m_iInterval = c.interval;
    cycle.m_iUserMinutes = c.minutes;
    cycle.m_iUserDays = c.days;
    f.view->RequestViewData();
    const V sent = f.KLineRequests();
    // All three cycles ask again on each call, though only cycle 0 was changed, hence three
    // requests with the first one compared.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], c.want) << c.interval << " " << c.minutes;
  }
}

// The day's 48 five-minute bars give 48 / 3 = 16 or 48 / 2 = 24 combined ones. The morning fills
// ten-minute bars 0 to 11, so bar 12 has to open at 13:00; a bar reaching across the lunch break
// would shift it.
TEST(DetailView, FifteenAndTenMinuteCyclesAreCombinedWithinTheSessions)
{
  CDetailFixture f;
  PutCache(f.stock, EKTBMinute5, FiveMinuteDay(2));
  f.Show();
  f.view->Cycle(0).m_iInterval = ENTIMinute15;
  f.view->OnVDataMerchKLineUpdate(f.stock);
  EXPECT_EQ(f.view->GetCycle(0).m_aKLines.GetSize(), 16);
  f.view->Cycle(0).m_iInterval = ENTIMinute10;
  f.view->OnVDataMerchKLineUpdate(f.stock);
  ASSERT_EQ(f.view->GetCycle(0).m_aKLines.GetSize(), 24);
  EXPECT_EQ(f.view->GetCycle(0).m_aKLines[12].m_TimeCurrent, At(2, 13, 0));
}

// A cycle with given states and closes.
void SetStates(T_DetailCycle& c, const std::vector<std::pair<int, float>>& states, float lastClose)
{
  // Emptying both arrays lets a test fill the same cycle repeatedly. States and bars stay
  // parallel: entry i of one belongs to entry i of the other.
  c.m_aStates.RemoveAll();
  c.m_aKLines.RemoveAll();
  for (size_t i = 0; i < states.size(); ++i)
  {
    T_SaneIndexNode n;
    n.m_iState = states[i].first;
    n.m_fPrice = states[i].second;
    // Bars lie one minute apart from 09:30, so 30 states are the limit: the last one is at 09:59,
    // and one more would give minute 60.
    n.m_TimeBar = At(2, 9, 30 + (int)i);
    c.m_aStates.Add(n);
    CKLine k;
    k.m_TimeCurrent = n.m_TimeBar;
    // Each close equals the state's price except on the last bar, where the caller sets it
    // separately, as the price at which the data ends.
    k.m_fPriceClose = i + 1 == states.size() ? lastClose : states[i].second;
    c.m_aKLines.Add(k);
  }
}

// In the state codes, 2 enters a long trade, 3 holds it and 4 leaves it; 7 holds a short one, and
// 5 turns from long to short. The first case buys at 10 and sells at 11: one trade, won, a return
// of 0.1.
TEST(DetailView, BackTestStatistics)
{
  CDetailFixture f;
  T_DetailCycle& c = f.view->Cycle(0);
  SetStates(c, {{0, 9.0f}, {2, 10.0f}, {3, 10.5f}, {3, 10.7f}, {4, 11.0f}}, 11.0f);
  f.view->RecalcStatistics(0);
  EXPECT_EQ(c.m_iTrades, 1);
  EXPECT_FLOAT_EQ(c.m_fAccuracy, 1.0f);
  EXPECT_NEAR(c.m_fReturn, 0.1f, 1e-6f);

  // No exit follows the entry, yet the trade counts: it is valued at the end of the data, (9.5 -
  // 10) / 10 = -0.05, and lowers the accuracy to 0.
  SetStates(c, {{0, 9.0f}, {2, 10.0f}, {3, 9.8f}, {3, 9.5f}}, 9.5f);
  f.view->RecalcStatistics(0);
  EXPECT_EQ(c.m_iTrades, 1);
  EXPECT_FLOAT_EQ(c.m_fAccuracy, 0.0f);
  EXPECT_NEAR(c.m_fReturn, -0.05f, 1e-6f);

  // A reversal by code 5 closes the long trade at 12 and opens a short one there.
  SetStates(c, {{0, 9.0f}, {2, 10.0f}, {5, 12.0f}, {7, 11.5f}, {7, 11.0f}}, 11.0f);
  f.view->RecalcStatistics(0);
  EXPECT_EQ(c.m_iTrades, 2);
  // The returns of the trades are added, not compounded: (12 - 10) / 10 for the long one plus (12
  // - 11) / 12 for the short one still open at the end.
  EXPECT_NEAR(c.m_fReturn, 0.2f + 1.0f / 12.0f, 1e-5f);

  // An entry on the last bar is not counted; only flat and holding states give zeros.
  SetStates(c, {{0, 9.0f}, {1, 9.5f}, {2, 10.0f}}, 10.0f);
  f.view->RecalcStatistics(0);
  EXPECT_EQ(c.m_iTrades, 0);
  SetStates(c, {{0, 9.0f}, {1, 9.5f}, {3, 10.0f}}, 10.0f);
  f.view->RecalcStatistics(0);
  // The holding state 3 without an entry before it starts no trade.
  EXPECT_EQ(c.m_iBarsTested, 0);
  EXPECT_EQ(c.m_iTrades, 0);
}

TEST(DetailView, UserDaysUpTo364)
{
  CDetailFixture f;
  f.Show();
  f.view->SetUserCycle(ENTIDayUser, 364);
  EXPECT_EQ(f.view->GetCycle(0).m_iUserDays, 364);
  f.view->SetUserCycle(ENTIDayUser, 365);
  EXPECT_EQ(f.view->GetCycle(0).m_iUserDays, 364);
  // A value above the limit is ignored, not cut down to it: after 721 the minutes are still the
  // initial 10 rather than 720.
  f.view->SetUserCycle(ENTIMinuteUser, 721);
  EXPECT_EQ(f.view->GetCycle(0).m_iUserMinutes, 10);
  f.view->SetUserCycle(ENTIMinuteUser, 720);
  EXPECT_EQ(f.view->GetCycle(0).m_iUserMinutes, 720);
}

TEST(DetailView, XmlOfAFreshViewAndUncheckedValues)
{
  CDetailFixture f;
  const CString xml = f.view->ToXml();
  EXPECT_NE(xml.Find(L"IoViewType=\"IoViewDetail\""), -1);
  EXPECT_NE(xml.Find(L"CurIndex=\"0\" WeightType = \"2\""), -1);
  // The strings are matched to the character, line breaks and attribute order included, so a
  // change in the written layout fails here even if it would still load.
  EXPECT_NE(xml.Find(L"<Kline>\n<Kline Interval=\"2\" UserMins=\"10\" UserDays=\"10\" />\n"
                     L"<Kline Interval=\"6\" UserMins=\"10\" UserDays=\"10\" />\n"
                     L"<Kline Interval=\"1\" UserMins=\"10\" UserDays=\"10\" />\n</Kline>\n</IoView>\n"),
            -1);
  // Several values are out of range on purpose: there are three cycles, so index 5 is refused and
  // 0 stays, and interval 99 leaves the second cycle at its 60 minutes. The first entry is valid
  // and is taken over.
  TiXmlDocument doc;
  doc.Parse("<IoView IoViewType=\"IoViewDetail\" MakretId=\"1\" MerchCode=\"600000\" CurIndex=\"5\" WeightType=\"7\">"
            "<Kline><Kline Interval=\"4\" UserMins=\"25\" UserDays=\"3\"/><Kline Interval=\"99\"/></Kline></IoView>");
  // Set to 1, unlike the fixture's 2, so that the check below can tell a weight type left alone
  // from one that was reset.
  CIoViewBase::SetWeightType(1);
  ASSERT_TRUE(f.view->FromXml(doc.RootElement()));
  EXPECT_EQ(f.view->GetCurIndex(), 0);
  EXPECT_EQ(CIoViewBase::GetWeightType(), 1);
  EXPECT_EQ(f.view->GetCycle(0).m_iInterval, ENTIMinute15);
  EXPECT_EQ(f.view->GetCycle(0).m_iUserMinutes, 25);
  EXPECT_EQ(f.view->GetCycle(1).m_iInterval, ENTIMinute60);
  EXPECT_EQ(f.view->GetMerch(), f.stock);
  CIoViewBase::SetWeightType(2);
}

TEST(DetailView, HeaderColoursAndLayout)
{
  // Both limits belong to the better side: an accuracy of exactly 0.5 and a return of exactly 0
  // take the rise colour.
  const COLORREF rise = RGB(255, 0, 0), fall = RGB(0, 255, 0);
  EXPECT_EQ(CIoViewDetail::AccuracyColor(0.5f, rise), rise);
  EXPECT_EQ(CIoViewDetail::AccuracyColor(0.4999f, rise), CIoViewDetail::KHighlight);
  EXPECT_EQ(CIoViewDetail::ReturnColor(0.0f, rise, fall), rise);
  EXPECT_EQ(CIoViewDetail::ReturnColor(-0.01f, rise, fall), fall);
  CDetailFixture f;
  f.Show();
  EXPECT_GT(f.view->GetRowHeight(), 0);
  EXPECT_EQ(f.view->GetHeaderRect().Height(), 6 * (f.view->GetRowHeight() + 5));
}

TEST(DetailView, EventListRowsAndTimes)
{
  CDetailFixture f;
  f.Show();
  T_DetailCycle& c = f.view->Cycle(0);
  // Holding states make no rows, so only bars 12, 15 and 18 do. The reversal 9 closes a short
  // trade and opens a long one and thus gives two rows, which makes four, the newest on top.
  std::vector<std::pair<int, float>> states(20, {3, 10.0f});
  states[12] = {2, 10.5f};
  states[15] = {9, 10.8f};
  states[18] = {4, 11.0f};
  SetStates(c, states, 11.2f);
  f.view->RebuildSignalList(3);
  CGridCtrlSys& list = f.view->GetList();
  ASSERT_EQ(list.GetRowCount(), 4);
  auto text = [&](int r, int col) { return CString(list.GetCell(r, col)->GetText()); };
  EXPECT_EQ(text(0, 1), CString(L"股票卖出"));
  EXPECT_EQ(text(1, 1), CString(L"股票买入"));  // the entry of the reversal, above its exit
  EXPECT_EQ(text(2, 1), CString(L"空头清仓"));
  EXPECT_EQ(text(3, 1), CString(L"股票买入"));
  EXPECT_EQ(text(3, 2), CString(L"10.50"));
  // The first event shows its day, the later ones of the same day only the time.
  EXPECT_EQ(text(3, 0), CString(L"09:42 02/03"));
  EXPECT_EQ(text(0, 0), CString(L"09:48"));
  // Day cycles show month and day.
  c.m_iInterval = ENTIDay;
  // The text is made from the bar index and the cycle's present interval, so the new interval
  // shows without rebuilding the list.
  EXPECT_EQ(f.view->EventTimeText(12), CString(L"03-02"));
}

TEST(DetailView, MenusAndCycleCommands)
{
  CDetailFixture f;
  f.Show();
  std::vector<UINT> seen;
  int cycleIcon = -1;
  // The hook stands in for the user: it sees each menu about to open, and the ID it returns is
  // taken as the chosen command, here the cycle of 15 minutes.
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) seen.push_back(menu.GetMenuItemID(i));
    // The "选择周期" entry carries its picture.
    if (auto* shown = dynamic_cast<CNewMenu*>(const_cast<CMenu*>(&menu))) {
      int pos = -1;
      if (CNewMenu* owner = shown->FindMenuOfText(L"选择周期", pos)) cycleIcon = owner->m_ItemDataList[(size_t)pos]->m_IconIndex;
    }
    return (UINT)CIoViewDetail::KCmdCycleFirst + ENTIMinute15;
  });
  f.view->ShowDetailMenu(CPoint(10, 10));
  EXPECT_EQ(f.view->GetCycle(0).m_iInterval, ENTIMinute15);
  EXPECT_FALSE(seen.empty());
  EXPECT_GE(cycleIcon, 0);
  // Message 1339: the cycle list (wparam 0) and the indicator list (wparam 1).
  seen.clear();
  // SendMessage returns only after the message is handled, so the IDs are already collected when
  // they are checked.
  f.view->SendMessage(CIoViewDetail::UM_ChooseMenu, 0, 0);
  EXPECT_NE(std::find(seen.begin(), seen.end(), 32802u), seen.end());
  seen.clear();
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) seen.push_back(menu.GetMenuItemID(i));
    // Returning 0 chooses nothing, so this menu is listed without carrying out a command.
    return 0u;
  });
  f.view->SendMessage(CIoViewDetail::UM_ChooseMenu, 1, 0);
  EXPECT_EQ(seen, (std::vector<UINT>{33573u, 33574u}));
  // 32798 opens the user-days dialog with the cycle's days; its answer decides.
  static int s_start = 0;
  CDialog::SetModalTestHook([](CDialog& dialog) -> INT_PTR {
    auto& d = dynamic_cast<CDlgUserCycleSet&>(dialog);
    s_start = d.m_iValue;
    d.m_Edit.SetWindowText(L"30");
    d.OnOK();
    return IDOK;
  });
  f.view->OnCycleCommand(32798);
  EXPECT_EQ(s_start, 10);
  EXPECT_EQ(f.view->GetCycle(0).m_iInterval, ENTIDayUser);
  EXPECT_EQ(f.view->GetCycle(0).m_iUserDays, 30);
  CDialog::SetModalTestHook([](CDialog& dialog) -> INT_PTR {
    dialog.EndDialog(IDCANCEL);
    return IDCANCEL;
  });
  f.view->OnCycleCommand(32797);
  // The cancelled dialog leaves the cycle with the interval set by the dialog before it.
  EXPECT_EQ(f.view->GetCycle(0).m_iInterval, ENTIDayUser);
}

TEST(DetailView, PicturesWithALongStateAndAShortOne)
{
  CDetailFixture f;
  f.view->SetIoViewColor(ESCBackground, RGB(0, 0, 0));
  f.view->SetIoViewColor(ESCText, RGB(200, 200, 200));
  f.view->SetIoViewColor(ESCRise, RGB(255, 60, 60));
  f.view->SetIoViewColor(ESCFall, RGB(0, 220, 0));
  f.view->SetIoViewColor(ESCKeep, RGB(230, 230, 230));
  f.view->SetIoViewColor(ESCVolume, RGB(255, 255, 0));
  f.view->SetIoViewColor(ESCChartAxisLine, RGB(120, 0, 0));
  f.view->GetList().SetGridBkColor(RGB(0, 0, 0));
  f.Show();
  for (int phase : {0, 2})
  {
    // The short run mirrors the long one with the codes 7, 6 and 8 in place of 3, 2 and 4. The
    // last bar is a holding one in both, with the trade entered at bar 25 still open.
    std::vector<std::pair<int, float>> states(30, {phase == 0 ? 3 : 7, 10.0f});
    states[12] = {phase == 0 ? 2 : 6, 10.5f};
    states[20] = {phase == 0 ? 4 : 8, 11.0f};
    states[25] = {phase == 0 ? 2 : 6, 10.8f};
    for (int k = 0; k < 3; ++k)
    {
      T_DetailCycle& c = f.view->Cycle(k);
      SetStates(c, states, 10.9f);
      // SetStates fills only code, price and time; the other fields that the header shows are
      // added afterwards, for all bars.
      for (INT_PTR i = 0; i < c.m_aStates.GetSize(); ++i)
      {
        c.m_aStates[i].m_iMarketPhase = phase;
        c.m_aStates[i].m_fQsqd = 35.0f;
        c.m_aStates[i].m_bStable = 1;
      }
      f.view->RecalcStatistics(k);
    }
    f.view->RebuildSignalList(3);
    f.view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    charttest::Drain();
    QImage picture = charttest::Snapshot(f.view.get());
    CGridCtrlSys& list = f.view->GetList();
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The list is a window of its own and is captured separately, then painted into the view's
    // picture at its place. Its rectangle comes in screen coordinates and has to be converted to
    // the view's first.
    const QImage cells = charttest::Snapshot(&list);
    CRect rc;
    list.GetWindowRect(&rc);
    f.view->ScreenToClient(&rc);
    QPainter painter(&picture);
    painter.drawImage(rc.left, rc.top, cells);
    // The painter must let go of the picture before it is saved and its pixels are read.
    painter.end();
    charttest::SavePng(picture, phase == 0 ? "detail-long.png" : "detail-short.png");
    // The state texts of a long state in Rise, of a short one in Fall, in the header's cycle rows.
    const COLORREF want = phase == 0 ? RGB(255, 60, 60) : RGB(0, 220, 0);
    const CRect H = f.view->GetHeaderRect();
    int n = 0;
    // Of the header's six rows this covers the second to the fourth, one for each cycle, and
    // leaves out the left third. The masks below drop the alpha byte, so only the colour is
    // compared.
    for (int y = H.top + H.Height() / 6; y < H.top + H.Height() * 4 / 6; ++y)
      for (int x = H.left + H.Width() / 3; x < H.right; ++x)
        if ((picture.pixel(x, y) & 0xFFFFFF) == (qRgb(GetRValue(want), GetGValue(want), GetBValue(want)) & 0xFFFFFF)) ++n;
    EXPECT_GT(n, 0) << phase;
  }
}

TEST(DetailView, BarEndTimersConfirmOncePerBarAndRearmWhenLate)
{
  charttest::CShippedFormulas formulas;
  CDetailFixture f;
  CMarket* market = f.stock->m_pMarket;
  market->m_aRecentTradingDays.Add(CGmtTime(2026, 3, 2, 0, 0, 0));
  market->m_aRecentTradingDays.Add(CGmtTime(2026, 3, 3, 0, 0, 0));
  CArray<CKLine> bars = FiveMinuteDay(2);
  CArray<CKLine> today = FiveMinuteDay(3);
  for (int i = 0; i < 12; ++i) bars.Add(today[i]);  // 09:30 .. 10:25
  PutCache(f.stock, EKTBMinute5, bars);
  // 10:26 lies inside the last cached bar, which starts at 10:25 and so ends at 10:30. Together
  // with the 48 bars of the day before, the 12 of today make 60.
  f.hub.SetServerTimeForTest(At(3, 10, 26));
  f.Show();
  f.view->OnVDataMerchKLineUpdate(f.stock);
  // A reference into the view, so the checks further down see what the timer ticks change.
  const T_DetailCycle& c = f.view->GetCycle(0);
  ASSERT_EQ(c.m_aKLines.GetSize(), 60);
  ASSERT_EQ(c.m_aStates.GetSize(), 60);
  EXPECT_EQ(c.m_TimeBarEnd, At(3, 10, 30));
  // Before the end: nothing.
  platform::FireWindowTimer(f.view->GetSafeHwnd(), 504);
  EXPECT_EQ(c.m_aConfirmed.GetSize(), 0);
  // Within 10 s of the end: one confirmation; a second tick does nothing more.
  f.hub.SetServerTimeForTest(CGmtTime(At(3, 10, 30).GetTime() + 4));
  platform::FireWindowTimer(f.view->GetSafeHwnd(), 504);
  EXPECT_EQ(c.m_aConfirmed.GetSize(), 1);
  platform::FireWindowTimer(f.view->GetSafeHwnd(), 504);
  EXPECT_EQ(c.m_aConfirmed.GetSize(), 1);
  // A late tick re-arms for the bar that holds the last bar now.
  f.hub.SetServerTimeForTest(At(3, 10, 31));
  f.view->StartBarEndTimer(0);
  // Moving the end back to 10:20 by hand makes the next tick, at 10:31, eleven minutes late. The
  // new end follows the last bar in the data, not the clock: 10:25 plus five minutes.
  f.view->Cycle(0).m_TimeBarEnd = At(3, 10, 20);
  platform::FireWindowTimer(f.view->GetSafeHwnd(), 504);
  EXPECT_EQ(c.m_TimeBarEnd, At(3, 10, 30));
}

}  // namespace

TEST(DetailBarEndTest, WeekAndLongerBarsArmTheirTimerOnTheLastTradingDay)
{
  // 09:30-11:30 and 13:00-15:00; Friday 6 March 2026 a holiday, so the week of 2 March ends on Thursday the 5th.
  CMarket market(nullptr);
  market.m_iTimeInit = 510;
  market.m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
  market.m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 899});
  // The end of a week or month is found from this list, so the day after it matters too: the 9th
  // closes the week of the 2nd, and 1 April shows that 31 March was the month's last day.
  for (int day : {2, 3, 4, 5, 9, 10, 30, 31}) market.m_aRecentTradingDays.Add(CGmtTime(2026, 3, day, 0, 0, 0));
  market.m_aRecentTradingDays.Add(CGmtTime(2026, 4, 1, 0, 0, 0));
  CMerch merch(&market);
  merch.m_pMarket = &market;
  // The end is the same whether or not the timer is armed: on the 4th the week's bar already ends
  // on the 5th at 15:00, one minute after the session's last minute 899, but only on the 5th is
  // there a timer.
  struct Case
  {
    int interval;
    CGmtTime now;
    bool timer;
    CGmtTime end;
  } cases[] = {
      {ENTIWeek, CGmtTime(2026, 3, 5, 10, 0, 0), true, CGmtTime(2026, 3, 5, 15, 0, 0)},
      {ENTIWeek, CGmtTime(2026, 3, 4, 10, 0, 0), false, CGmtTime(2026, 3, 5, 15, 0, 0)},
      {ENTIMonth, CGmtTime(2026, 3, 31, 9, 0, 0), true, CGmtTime(2026, 3, 31, 15, 0, 0)},
      {ENTIMonth, CGmtTime(2026, 3, 30, 9, 0, 0), false, CGmtTime(2026, 3, 31, 15, 0, 0)},
      {ENTIDay, CGmtTime(2026, 3, 2, 10, 0, 0), true, CGmtTime(2026, 3, 2, 15, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval * 100 + c.now.GetDay());
    // Both flags start with the wrong answer, so a call that leaves them unset fails. In all five
    // cases the time is still before the end, so "over" has to turn false.
    bool timer = !c.timer, over = true;
    CGmtTime end;
    ASSERT_TRUE(GetBarEndTime(&merch, c.now, CGmtTime(2026, 3, 2, 0, 0, 0), c.interval, 0, timer, end, over, true));
    EXPECT_EQ(timer, c.timer);
    EXPECT_EQ(end.GetTime(), c.end.GetTime());
    EXPECT_EQ(over, c.now >= end);
  }
}

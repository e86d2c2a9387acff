// The main-force monitor in its host: which trades match, the store and its limit, where a pushed trade
// goes among the rows, what is requested and when, the page element, the keys, the beep and the drawing.
#include "ui/alarms/DlgMainMontiorInfo.h"

#include <gtest/gtest.h>

#include "model/Market.h"
#include "platform/gui/Dialog.h"
#include "ui/DlgSelectPlate.h"
#include <tinyxml.h>

#include <memory>

#include "ioview/boards/IoViewMainMonitoring.h"
#include "model/MmiCommPlugIn.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Beep.h"
#include "platform/gui/Keys.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "tests/boards/BoardsTestSupport.h"
#include "tests/common/TestImages.h"
#include "ui/alarms/DlgAlarm.h"

namespace {

using boardstest::CBoardsHub;

// The frame with the program's alarm window, when a test gives it one.
class CAlarmMenuFrame : public boardstest::CMenuFrame
{
public:
  CDlgAlarm* GetAlarmWindow() const override { return alarm; }
  CDlgAlarm* alarm = nullptr;
};

struct CMonitorFixture : CBoardsHub
{
  CMonitorFixture()
  {
    platform::SetBeepHook([this](UINT kind) { beeps.push_back(kind); });
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest&) {
      ++boxes;
      return IDOK;
    });
    view = std::make_unique<CIoViewMainMonitoring>();
    view->SetViewData(&hub);
    EXPECT_TRUE(iotest::CreateIn(host, *view, CRect(0, 0, 760, 360)));
    iotest::DrainPosted();
    boardstest::SetTestFace(*view);
    dlg = dynamic_cast<CDlgMainMontiorInfo*>(view->GetDialog());
    EXPECT_NE(dlg, nullptr);
    if (dlg) dlg->OnFaceColorChanged();
    for (int i = 0; i < 3; ++i) Price(Merch(boardstest::kAMarket, CString::Formatted(L"%06d", 600000 + i)), 10.0f, 10.0f);
  }
  ~CMonitorFixture()
  {
    platform::SetBeepHook(nullptr);
    platform::SetMessageBoxHook(nullptr);
    if (view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  // Monitoring market 1 with the conditions given (direction, item, comparison, value).
  void Start(int range = 2, int item = 0, int cond = 0, const char* value = "0", bool tip = false)
  {
    TiXmlDocument doc;
    const std::string xml = "<IoView IoViewType=\"IoViewMainMonitoring\" MM_MarketId=\"1\" MM_MarketName=\"上证A股\" RangeIndex=\"" +
                            std::to_string(range) + "\" ValueIndex=\"" + std::to_string(item) + "\" CondictIndex=\"" +
                            std::to_string(cond) + "\" MMValue=\"" + value + "\" Sound=\"1\" Tipwind=\"" + (tip ? "1" : "0") +
                            "\" MMLeft=\"1\"></IoView>";
    doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(view->FromXml(doc.RootElement()));
    ASSERT_TRUE(dlg->IsMonitoring());
  }
  static CMmiRespMainMonitor Answer(int subType, std::vector<std::pair<int, T_MainMonitorItem>> trades)
  {
    CMmiRespMainMonitor r;
    r.m_ePlugInType = subType;
    for (const auto& [n, trade] : trades) {
      T_MainMonitorMerch m;
      m.m_iMarketId = boardstest::kAMarket;
      m.m_StrCode = CString::Formatted(L"%06d", 600000 + n);
      m.m_aItems.push_back(trade);
      r.m_aMonitorData.push_back(m);
    }
    return r;
  }
  void Give(int subType, std::vector<std::pair<int, T_MainMonitorItem>> trades)
  {
    const CMmiRespMainMonitor r = Answer(subType, std::move(trades));
    view->OnVDataPluginPushUpdate(&r);
  }
  // The times of the grid's rows, top to bottom.
  std::vector<CString> RowTimes()
  {
    std::vector<CString> out;
    for (int row = 1; row < dlg->GetGrid().GetRowCount(); ++row) out.push_back(dlg->GetGrid().GetItemText(row, 0));
    return out;
  }

  CAlarmMenuFrame frame;
  CFaceScheme face;
  CWnd host;
  std::unique_ptr<CIoViewMainMonitoring> view;
  CDlgMainMontiorInfo* dlg = nullptr;
  std::vector<UINT> beeps;
  int boxes = 0;
};

// Whether some pixel of the rectangle is clearly of the hue: red (rise) or green (fall).
bool HasHue(const QImage& image, const CRect& rc, bool red)
{
  for (int y = std::max(0, (int)rc.top); y < std::min(image.height(), (int)rc.bottom); ++y)
    for (int x = std::max(0, (int)rc.left); x < std::min(image.width(), (int)rc.right); ++x) {
      const QRgb p = image.pixel(x, y);
      const int r = qRed(p), g = qGreen(p), b = qBlue(p);
      if (red ? (r > 150 && g < 90 && b < 90) : (g > 100 && r < 80 && b < 80)) return true;
    }
  return false;
}

// 09:30 Beijing time on a day of the demo clock, plus seconds.
// A trade's time as the wire stamps it: the exchanges' clock read as UTC, 09:30 plus the minutes.
int At(int minutes) { return 1766107800 + 8 * 3600 + minutes * 60; }

TEST(MainMonitor, MatchingFollowsDirectionItemAndStrictComparison)
{
  CMonitorFixture f;
  const struct
  {
    int range, item, cond;
    const char* value;
    T_MainMonitorItem trade;
    bool matches;
  } cases[] = {
      {2, 0, 0, "0", {At(0), 10, 100, 1}, true},       // defaults: any positive volume
      {2, 0, 0, "0", {At(0), 10, 0, 1}, false},        // zero volume is not above 0
      {2, 0, 0, "abc", {At(0), 10, 1, 1}, true},       // a text that is no number counts as 0
      {2, 0, 0, "  ", {At(0), 10, 1, 1}, true},        // so do blanks: the text is not empty
      {0, 0, 0, "0", {At(0), 10, 100, 1}, true},       // A needs a buy
      {0, 0, 0, "0", {At(0), 10, 100, 0}, false},
      {1, 0, 0, "0", {At(0), 10, 100, 0}, true},       // B needs a sell
      {1, 0, 0, "0", {At(0), 10, 100, 1}, false},
      {2, 0, 0, "100", {At(0), 10, 100, 1}, false},    // exactly at the value: neither greater ...
      {2, 0, 1, "100", {At(0), 10, 100, 1}, false},    // ... nor less
      {2, 0, 1, "100", {At(0), 10, 99, 1}, true},
      {2, 1, 0, "1000", {At(0), 10, 100, 1}, false},   // the amount 1000 is not above 1000
      {2, 1, 0, "999", {At(0), 10, 100, 1}, true},     // the amount, not the volume
      {2, 1, 1, "1001", {At(0), 10, 100, 1}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.range << c.item << c.cond << " " << c.value << " v" << c.trade.m_fVolume);
    f.Start(c.range, c.item, c.cond, c.value);
    EXPECT_EQ(f.dlg->MatchCondition(c.trade), c.matches);
    f.dlg->StartStopMonitor();  // stop again
    EXPECT_FALSE(f.dlg->IsMonitoring());
  }
  EXPECT_EQ(f.dlg->GetGrid().GetItemText(0, 7), CString(L"成交额")) << "a page comparing the amount titles it so";
  // Choosing the amount retitles the last column at once.
  f.Start(2, 0, 0, "0");
  f.dlg->StartStopMonitor();
  EXPECT_EQ(f.dlg->GetGrid().GetItemText(0, 7), CString(L"成交量"));
  CComboBox* item = dynamic_cast<CComboBox*>(f.dlg->GetDlgItem(CDlgMainMontiorInfo::IDC_MM_ITEM));
  ASSERT_NE(item, nullptr);
  item->SetCurSel(1);
  f.dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMainMontiorInfo::IDC_MM_ITEM, CBN_SELENDOK), 0);
  EXPECT_EQ(f.dlg->GetGrid().GetItemText(0, 7), CString(L"成交额"));
  item->SetCurSel(0);
  f.dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMainMontiorInfo::IDC_MM_ITEM, CBN_SELENDOK), 0);
  EXPECT_EQ(f.dlg->GetGrid().GetItemText(0, 7), CString(L"成交量"));
}

TEST(MainMonitor, StoreKeepsOneOfEachAndLetsItsLatestGoWhenFull)
{
  CMonitorFixture f;
  f.Start();
  // Not monitored, or not matching: not stored.
  CMerch* hk = f.Merch(boardstest::kHKMarket, L"00100");
  EXPECT_FALSE(f.dlg->AddTrade(hk, {At(0), 10, 100, 1}, false));
  EXPECT_FALSE(f.dlg->AddTrade(nullptr, {At(0), 10, 100, 1}, false));
  CMerch* a = f.Merch(boardstest::kAMarket, L"600000");
  EXPECT_TRUE(f.dlg->AddTrade(a, {At(0), 10, 100, 1}, false));
  EXPECT_TRUE(f.dlg->AddTrade(a, {At(0), 10, 100, 1}, false)) << "it passes the checks";
  EXPECT_EQ(f.dlg->GetStore().size(), 1u) << "an equal trade is stored once";
  for (int i = 1; i < 150; ++i) f.dlg->AddTrade(a, {At(i), 10, 100, 1}, false);
  ASSERT_EQ(f.dlg->GetStore().size(), 99u);
  EXPECT_EQ(f.dlg->GetStore().begin()->Trade.m_iTime, At(0));
  EXPECT_EQ(f.dlg->GetStore().rbegin()->Trade.m_iTime, At(98)) << "each later one went again";
  // An earlier trade still finds its place; the latest goes.
  EXPECT_TRUE(f.dlg->AddTrade(a, {At(0) + 30, 10, 100, 1}, false));
  ASSERT_EQ(f.dlg->GetStore().size(), 99u);
  EXPECT_EQ(f.dlg->GetStore().rbegin()->Trade.m_iTime, At(97));
  // A rebuild lists them from the store's first (the oldest).
  f.dlg->RebuildRows();
  ASSERT_EQ(f.dlg->GetGrid().GetRowCount(), 100);
  EXPECT_EQ(f.dlg->GetGrid().GetItemText(1, 0), CString(L"09:30"));
  EXPECT_EQ(f.dlg->GetGrid().GetItemText(99, 0), CString(L"11:07"));
}

TEST(MainMonitor, PushedTradesGoBeforeTheFirstLaterRowOrFirst)
{
  CMonitorFixture f;
  // Before monitoring an answer and a push are ignored.
  f.Give(EPTRespMainMonitor, {{0, {At(5), 10, 100, 1}}});
  f.Give(EPTPushMainMonitor, {{0, {At(6), 10, 100, 1}}});
  EXPECT_TRUE(f.dlg->GetStore().empty());
  EXPECT_EQ(f.SentPlugIns(EPTReqPushPlugInMerchData), 0) << "no registration before the list is ready";

  f.Start();
  EXPECT_EQ(f.SentPlugIns(EPTReqPushPlugInMerchData), 1);
  f.Give(EPTRespMainMonitor, {{0, {At(10), 10, 100, 1}}, {1, {At(0), 10, 200, 0}}, {2, {At(20), 10, 300, 1}}});
  EXPECT_EQ(f.RowTimes(), (std::vector<CString>{L"09:30", L"09:40", L"09:50"}));
  EXPECT_EQ(f.SentPlugIns(EPTReqPushPlugInMerchData), 2) << "the answer registers the pushes";
  EXPECT_TRUE(f.beeps.empty()) << "the answer does not beep";

  // Later than every row: the first data row. Earlier than some row: before the first later one. A repeat:
  // not again.
  f.Give(EPTPushMainMonitor, {{1, {At(30), 10, 100, 0}}});
  EXPECT_EQ(f.RowTimes(), (std::vector<CString>{L"10:00", L"09:30", L"09:40", L"09:50"}));
  EXPECT_EQ(f.dlg->GetGrid().GetItemText(1, 6), CString(L"B"));
  EXPECT_EQ(f.dlg->GetGrid().GetItemText(1, 1), CString(L"600001"));
  f.Give(EPTPushMainMonitor, {{2, {At(15), 10, 100, 1}}, {0, {At(10), 10, 100, 1}}});
  EXPECT_EQ(f.RowTimes(), (std::vector<CString>{L"09:45", L"10:00", L"09:30", L"09:40", L"09:50"}));
  f.Give(EPTPushMainMonitor, {{1, {At(25), 10, 100, 1}}});
  EXPECT_EQ(f.RowTimes(), (std::vector<CString>{L"09:45", L"09:55", L"10:00", L"09:30", L"09:40", L"09:50"}));
  EXPECT_EQ(f.beeps, std::vector<UINT>(3, MB_ICONEXCLAMATION)) << "one beep per added trade";

  // 120 more pushed trades, newest last: each goes first; the grid keeps 99 rows, cut from the bottom.
  for (int i = 0; i < 120; ++i) f.Give(EPTPushMainMonitor, {{0, {At(40) + i, 10, 100, 1}}});
  ASSERT_EQ(f.dlg->GetGrid().GetRowCount(), 100);
  const auto* top = reinterpret_cast<const T_MainMonitorEntry*>(f.dlg->GetGrid().GetItemData(1, 0));
  const auto* bottom = reinterpret_cast<const T_MainMonitorEntry*>(f.dlg->GetGrid().GetItemData(99, 0));
  ASSERT_TRUE(top && bottom);
  EXPECT_EQ(top->Trade.m_iTime, At(40) + 119);
  EXPECT_EQ(bottom->Trade.m_iTime, At(40) + 21);

  // Stopped: the rows stay, pushes are ignored.
  f.dlg->StartStopMonitor();
  f.Give(EPTPushMainMonitor, {{0, {At(90), 10, 100, 1}}});
  EXPECT_EQ(f.dlg->GetGrid().GetRowCount(), 100);
}

// With the tip alert (Tipwind, set only from the page file) each added pushed trade adds a "主力监控" line to
// the program's alarm window and brings the hidden window up; the answer adds none.
TEST(MainMonitor, TipAlertsListPushedTradesInTheAlarmWindow)
{
  for (const bool tip : {false, true}) {
    SCOPED_TRACE(tip);
    CMonitorFixture f;
    CDlgAlarm alarm(nullptr, T_AlarmWindowHost{}, &f.hub);
    ASSERT_TRUE(alarm.Create(CDlgAlarm::IDD, nullptr));
    f.frame.alarm = &alarm;
    f.Start(2, 1, 0, "0", tip);
    f.Give(EPTRespMainMonitor, {{0, {At(10), 10, 100, 1}}});
    EXPECT_EQ(alarm.GetGrid().GetRowCount(), 1);
    f.Give(EPTPushMainMonitor, {{1, {At(20), 12.5f, 300, 0}}, {2, {At(21), 10, 0, 1}}});
    if (!tip) {
      EXPECT_EQ(alarm.GetGrid().GetRowCount(), 1);
      EXPECT_FALSE(alarm.IsWindowVisible());
      continue;
    }
    // One line: the second trade has no amount and does not match.
    ASSERT_EQ(alarm.GetGrid().GetRowCount(), 2);
    EXPECT_TRUE(alarm.IsWindowVisible());
    EXPECT_EQ(alarm.GetGrid().GetItemText(1, 0), CString(L"09:50"));
    EXPECT_EQ(alarm.GetGrid().GetItemText(1, 4), CString(L"主力监控"));
    EXPECT_EQ(alarm.GetGrid().GetItemText(1, 3), CString(L"3750")) << "the amount: volume times price, in the instrument's decimals";
    EXPECT_EQ(alarm.GetRows()[0].m_pMerch, f.Merch(boardstest::kAMarket, L"600001"));
  }
}

// The server pushes a trade once for each registration. With a full store the latest trade is not kept there,
// and it is still listed, alerted and sent to the alarm window once.
TEST(MainMonitor, ATradePushedAgainIsListedOnceAlsoWithAFullStore)
{
  CMonitorFixture f;
  CDlgAlarm alarm(nullptr, T_AlarmWindowHost{}, &f.hub);
  ASSERT_TRUE(alarm.Create(CDlgAlarm::IDD, nullptr));
  f.frame.alarm = &alarm;
  f.Start(2, 0, 0, "0", true);
  std::vector<std::pair<int, T_MainMonitorItem>> answer;
  for (int i = 0; i < 120; ++i) answer.push_back({1 + i % 5, {At(i), 10, (float)(100 + i), 1}});
  f.Give(EPTRespMainMonitor, answer);
  ASSERT_EQ(f.dlg->GetStore().size(), 99u);
  const int rows = f.dlg->GetGrid().GetRowCount();
  const std::pair<int, T_MainMonitorItem> later{2, {At(200), 11, 500, 0}};
  for (int round = 0; round < 3; ++round) f.Give(EPTPushMainMonitor, {later});
  EXPECT_EQ(f.dlg->GetGrid().GetRowCount(), std::min(rows + 1, 100));
  EXPECT_EQ(f.RowTimes().front(), CString(L"12:50"));
  EXPECT_EQ(f.RowTimes()[1], CString(L"09:30")) << "the store keeps the oldest 99: the rebuild listed those";
  EXPECT_EQ(f.RowTimes().back(), CString(L"11:07")) << "the grid is cut from the bottom";
  EXPECT_EQ(alarm.GetGrid().GetRowCount(), 2);
}

TEST(MainMonitor, RequestsAndTheTwoMinuteRegistration)
{
  CMonitorFixture f;
  f.view->RequestViewData();
  EXPECT_EQ(f.SentPlugIns(EPTReqMainMonitor), 0) << "no plate chosen";
  const auto timers = platform::GetWindowTimers(f.dlg->GetSafeHwnd());
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].id, CDlgMainMontiorInfo::KRegisterTimerId);
  EXPECT_EQ(timers[0].elapse, 120000u);
  ASSERT_TRUE(platform::FireWindowTimer(f.dlg->GetSafeHwnd(), CDlgMainMontiorInfo::KRegisterTimerId));
  EXPECT_EQ(f.SentPlugIns(EPTReqPushPlugInMerchData), 0) << "idle: nothing registered";

  f.Start();
  f.manager.requests.clear();
  f.view->RequestViewData();
  ASSERT_EQ(f.SentPlugIns(EPTReqMainMonitor), 1);
  const auto* req = dynamic_cast<const CMmiReqMainMonitor*>(f.Sent(ECTReqPlugIn)[0].req.get());
  ASSERT_NE(req, nullptr);
  EXPECT_EQ(req->m_iCount, 20);
  EXPECT_EQ(req->m_StrCode, CString(L"600000"));
  EXPECT_EQ(req->m_aMonitorMerchs.GetSize(), 59);
  EXPECT_EQ(req->m_aMonitorMerchs[58].m_iCount, 20);

  f.manager.requests.clear();
  ASSERT_TRUE(platform::FireWindowTimer(f.dlg->GetSafeHwnd(), CDlgMainMontiorInfo::KRegisterTimerId));
  ASSERT_EQ(f.SentPlugIns(EPTReqPushPlugInMerchData), 1);
  const auto* push = dynamic_cast<const CMmiReqPushPlugInMerchData*>(f.Sent(ECTReqPlugIn)[0].req.get());
  ASSERT_NE(push, nullptr);
  EXPECT_EQ(push->m_iMarketId, 1);
  EXPECT_EQ(push->m_sPushKind, 2);
  EXPECT_EQ(f.Sent(ECTReqRealtimePrice).size(), 1u) << "and the prices again";
}

TEST(MainMonitor, PageElementRoundTripAndNoBoxWhenNotActive)
{
  CMonitorFixture f;
  TiXmlDocument doc;
  doc.Parse("<IoView IoViewType=\"IoViewMainMonitoring\" MM_MarketId=\"-1\"></IoView>");
  ASSERT_TRUE(f.view->FromXml(doc.RootElement()));
  EXPECT_FALSE(f.dlg->IsMonitoring());
  EXPECT_EQ(f.boxes, 0) << "no message while the view is not the active one";

  f.dlg->SetPlate(0, 77, L"自选\"A\"&<B>");
  EXPECT_EQ(f.dlg->ToXml(), CString(L" MM_MarketId=\"77\" MM_MarketName=\"自选&quot;A&quot;&amp;&lt;B&gt;\" RangeIndex=\"2\" "
                                    L"ValueIndex=\"0\" CondictIndex=\"0\" MMValue=\"0.000\" Sound=\"0\" Tipwind=\"0\" MMLeft=\"0\" "));
  // An older page file without the blank still reads.
  TiXmlDocument old;
  old.Parse("<IoView IoViewType=\"IoViewMainMonitoring\" MM_MarketId=\"1\" MM_MarketName=\"上证A股\"RangeIndex=\"0\" "
            "MMValue=\"12.5\" MMLeft=\"1\"></IoView>",
            nullptr, TIXML_ENCODING_UTF8);
  if (old.RootElement()) {
    ASSERT_TRUE(f.view->FromXml(old.RootElement()));
    EXPECT_EQ(f.dlg->GetPlateName(), CString(L"上证A股"));
    EXPECT_TRUE(f.dlg->IsMonitoring());
  }
  // Esc and Enter are swallowed; the dialog stays.
  for (WPARAM key : {(WPARAM)VK_ESCAPE, (WPARAM)VK_RETURN}) {
    MSG msg{};
    msg.hwnd = f.dlg->GetGrid().GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    EXPECT_TRUE(f.dlg->PreTranslateMessage(&msg));
  }
  EXPECT_TRUE(f.view->IsDialogUp());
}

TEST(MainMonitor, TheMarketButtonTakesTheMarketChosenInThePlateDialog)
{
  // The plate dialog lists the hub's markets; the chosen market's merchandise become the monitored ones.
  CMonitorFixture f;
  ASSERT_NE(f.dlg, nullptr);
  CDialog::SetModalTestHook([&](CDialog& d) -> INT_PTR {
    auto& plate = dynamic_cast<CDlgSelectPlate&>(d);
    for (int row = 0; row < plate.GetList().GetItemCount(); ++row)
      if (reinterpret_cast<CMarket*>(plate.GetList().GetItemData(row))->m_iMarketId == boardstest::kAMarket)
        plate.GetList().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    plate.OnOK();
    return plate.HasEnded() ? IDOK : IDCANCEL;
  });
  f.dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMainMontiorInfo::IDC_MM_CHOOSE, BN_CLICKED), 0);
  CDialog::SetModalTestHook(nullptr);
  EXPECT_EQ(f.dlg->GetPlateKind(), 1);
  EXPECT_EQ(f.dlg->GetPlateId(), boardstest::kAMarket);
  EXPECT_FALSE(f.dlg->GetPlateName().IsEmpty());
  CMarket* market = nullptr;
  ASSERT_TRUE(f.hub.m_MerchManager.FindMarket(boardstest::kAMarket, market));
  EXPECT_EQ(f.dlg->GetMonitored().GetSize(), (INT_PTR)market->m_aMerchs.size());
}

TEST(MainMonitor, RowsDrawInTheirColours)
{
  CMonitorFixture f;
  f.Start();
  CMerch* rise = f.Merch(boardstest::kAMarket, L"600000");
  CMerch* fall = f.Merch(boardstest::kAMarket, L"600001");
  rise->m_StrName = L"上涨股";
  rise->m_iSaveDec = fall->m_iSaveDec = 2;
  fall->m_StrName = L"下跌股";
  f.Give(EPTRespMainMonitor, {{0, {At(1), 10.5f, 5000, 1}}, {1, {At(2), 9.5f, 8000, 0}}, {2, {At(3), 0, 100, 1}}});
  ASSERT_EQ(f.RowTimes().size(), 3u);
  EXPECT_EQ(f.dlg->GetGrid().GetItemText(3, 4), CString(L" -")) << "price 0: no change";
  EXPECT_EQ(f.dlg->GetGrid().GetItemText(2, 4), CString(L"-0.50"));
  EXPECT_EQ(f.dlg->GetGrid().GetItemText(1, 5), CString(L"+5.00"));
  EXPECT_EQ(f.dlg->GetGrid().GetItemText(1, 7), CString(L"5000.000"));

  const QImage image = boardstest::Render(*f.view);
  image.save(TestImagePath("main_monitor.png"));
  CRect rise1, fall2;
  f.dlg->GetGrid().GetCellRect(1, 6, &rise1);
  f.dlg->GetGrid().GetCellRect(2, 6, &fall2);
  CRect gridRect;
  f.dlg->GetGrid().GetWindowRect(&gridRect);
  f.view->ScreenToClient(&gridRect);
  rise1.OffsetRect(gridRect.TopLeft());
  fall2.OffsetRect(gridRect.TopLeft());
  EXPECT_TRUE(HasHue(image, rise1, true)) << "A in the rise colour";
  EXPECT_TRUE(HasHue(image, fall2, false)) << "B in the fall colour";
  CRect change;
  f.dlg->GetGrid().GetCellRect(2, 4, &change);
  change.OffsetRect(gridRect.TopLeft());
  EXPECT_TRUE(HasHue(image, change, false)) << "a fall in the fall colour";
  f.dlg->GetGrid().GetCellRect(1, 5, &change);
  change.OffsetRect(gridRect.TopLeft());
  EXPECT_TRUE(HasHue(image, change, true)) << "a rise in the rise colour";
  // The dialog's own background is the host's.
  EXPECT_EQ(boardstest::PixelAt(image, 2, 2), RGB(255, 255, 255));
}

}  // namespace

// The interval analysis dialog: the figures of a table of tick sets, the threshold in the user's
// "interval_trend.xml", the statistics fields (market-time scale, the average price per volume unit, shares at
// zero volume), the big-trade list's sorting, minute mode's request through the hub and its answer through the
// listener, and the three pages as drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchTimeSales.h"
#include "model/MmiCommQuote.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Button.h"
#include "platform/gui/CommCtrl.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TempWorkDir.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "ui/DlgTrendInterval.h"
#include "ui/DlgTrendIntervalConfig.h"

namespace {

// Market time of the tests: Monday 2026-12-14.
CGmtTime IntervalAt(int hour, int minute, int second = 0) { return CGmtTime(2026, 12, 14, hour, minute, second); }

CTick IntervalTick(CGmtTime t, float price, float volume, int side)
{
  CTick tick;
  tick.m_TimeCurrent = CMsTime(t, 0);
  tick.m_fPrice = price;
  tick.m_fVolume = volume;
  tick.m_fAmount = price * volume;
  tick.m_iTradeKind = side;
  return tick;
}

CArray<CTick> IntervalTicks(const std::vector<CTick>& ticks)
{
  CArray<CTick> out;
  for (const CTick& t : ticks) out.Add(t);
  return out;
}

// A chart view for the dialog to clear its marks on.
class CIntervalOwnerView : public charttest::CTestChartView
{
};

// 600000 of an A-share market (sessions 09:30-11:30 and 13:00-15:00, initialised at 08:30, lots of 100 shares) and
// 00005 of a market counted in shares, under a real hub over the recording manager; the hub is the document's.
struct CIntervalFixture
{
  CIntervalFixture() : hub(&manager, nullptr, nullptr, nullptr)
  {
    EnsureGuiApplication();
    hubtest::BuildModel(hub.m_MerchManager, {{1, {L"600000"}}, {2002, {L"00005"}}});
    hub.m_MerchManager.FindMerch(L"600000", 1, merch);
    hub.m_MerchManager.FindMerch(L"00005", 2002, shares);
    CMarket* market = merch->m_pMarket;
    market->m_iTimeInit = 510;
    market->m_iVolScale = 100;
    market->m_aOpenCloseTimes.RemoveAll();
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 690});
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 900});
    market->m_aRecentTradingDays.Add(IntervalAt(0, 0));
    shares->m_pMarket->m_iVolScale = 1;
    CIoViewBase::SetDocumentViewData(&hub);
    view.SetViewData(&hub);
  }
  ~CIntervalFixture()
  {
    view.SetViewData(nullptr);
    CIoViewBase::SetDocumentViewData(nullptr);
  }
  // The dialog made without a modal loop, its configuration in this run's folder.
  void Open(CDlgTrendInterval& dialog)
  {
    dialog.m_StrConfigPath = CString(platform::Utf8ToWide((folder / "interval_trend.xml").string()).c_str());
    ASSERT_TRUE(dialog.Create(CDlgTrendInterval::IDD, nullptr));
    dialog.ShowWindow(SW_SHOW);
    charttest::Drain();
  }
  void Click(CDlgTrendInterval& dialog, int id)
  {
    if (id >= CDlgTrendInterval::IDC_PAGE_STAT && id <= CDlgTrendInterval::IDC_PAGE_DIST)
      for (int i = CDlgTrendInterval::IDC_PAGE_STAT; i <= CDlgTrendInterval::IDC_PAGE_DIST; i++)
        if (auto* radio = dynamic_cast<CButton*>(dialog.GetDlgItem(i))) radio->SetCheck(i == id ? BST_CHECKED : BST_UNCHECKED);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    charttest::Drain();
  }
  void ClickColumn(CDlgTrendInterval& dialog, int column)
  {
    NMLISTVIEW nm;
    nm.hdr.hwndFrom = dialog.GetList().GetSafeHwnd();
    nm.hdr.idFrom = CDlgTrendInterval::IDC_LIST;
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iSubItem = column;
    dialog.SendMessage(WM_NOTIFY, CDlgTrendInterval::IDC_LIST, (LPARAM)&nm);
  }

  CTempFolder folder{"qlnx_interval"};
  hubtest::FakeDataManager manager;
  CViewData hub;
  CIntervalOwnerView view;
  CMerch* merch = nullptr;
  CMerch* shares = nullptr;
};

QImage Grab(CWnd& wnd) { return wnd.GetWidget()->grab().toImage(); }

}  // namespace

TEST(DlgTrendIntervalTest, FiguresOfTheTrades)
{
  struct Case
  {
    const char* name;
    std::vector<CTick> ticks;
    int limit;
    int bigBuys, bigSells, smallBuys, smallSells, neutrals;
    float bigBuyShare, neutralShare, minPrice, maxPrice, maxSellAt, maxBuyAt;
  };
  const CGmtTime t = IntervalAt(10, 0);
  const std::vector<Case> cases = {
    // A trade at the threshold is big; one below is small; neutral trades have no size class.
    {"threshold", {IntervalTick(t, 10.0f, 500, 2), IntervalTick(t, 10.1f, 499, 1), IntervalTick(t, 10.2f, 1, 0)}, 500,
     1, 0, 0, 1, 1, 0.5f, 0.001f, 10.0f, 10.2f, 499, 500},
    // Two trades at one price add up on their sides.
    {"one price", {IntervalTick(t, 9.5f, 10, 2), IntervalTick(t, 9.5f, 30, 2), IntervalTick(t, 9.5f, 60, 1)}, 5,
     2, 1, 0, 0, 0, 0.4f, 0.0f, 9.5f, 9.5f, 60, 40},
    // Without any volume every share is 0 (no division by zero).
    {"no volume", {IntervalTick(t, 10.0f, 0, 2), IntervalTick(t, 10.0f, 0, 1)}, 5, 0, 0, 1, 1, 0, 0.0f, 0.0f, 10.0f,
     10.0f, 0, 0},
    // Spreads trade at negative prices: the highest is the least negative one.
    {"negative prices", {IntervalTick(t, -5.0f, 10, 1), IntervalTick(t, -3.0f, 10, 2)}, 5, 1, 1, 0, 0, 0, 0.5f, 0.0f,
     -5.0f, -3.0f, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    T_IntervalStatistic stat;
    CDlgTrendInterval::CalcIntervalStatistic(IntervalTicks(c.ticks), c.limit, stat);
    EXPECT_EQ(stat.iBigBuyCount, c.bigBuys);
    EXPECT_EQ(stat.iBigSellCount, c.bigSells);
    EXPECT_EQ(stat.iSmallBuyCount, c.smallBuys);
    EXPECT_EQ(stat.iSmallSellCount, c.smallSells);
    EXPECT_EQ(stat.iNeutralCount, c.neutrals);
    EXPECT_EQ(stat.iBigCount, c.bigBuys + c.bigSells);
    EXPECT_NEAR(stat.fBigBuyShare, c.bigBuyShare, 1e-6);
    EXPECT_NEAR(stat.fNeutralShare, c.neutralShare, 1e-6);
    const float sum = stat.fBigBuyShare + stat.fSmallBuyShare + stat.fBigSellShare + stat.fSmallSellShare + stat.fNeutralShare;
    EXPECT_TRUE(sum == 0.0f || std::abs(sum - 1.0f) < 1e-5) << sum;
    EXPECT_FLOAT_EQ(stat.fMinPrice, c.minPrice);
    EXPECT_FLOAT_EQ(stat.fMaxPrice, c.maxPrice);
    EXPECT_FLOAT_EQ(stat.fMaxSellAtPrice, c.maxSellAt);
    EXPECT_FLOAT_EQ(stat.fMaxBuyAtPrice, c.maxBuyAt);
  }
}

TEST(DlgTrendIntervalTest, ThresholdFileOfTheUser)
{
  TempWorkDir home;
  // The user's own file under the working folder.
  const CString path = CDlgTrendIntervalConfig::GetDefaultPath();
  EXPECT_NE(path.Find(L"/config/interval_trend.xml"), -1) << platform::WideToUtf8(path.GetString());
  EXPECT_EQ(path.Find(L"./private/"), 0);
  struct Case
  {
    const char* name;
    const char* text;  // null: no file
    bool loaded;
    int limit;
  };
  const Case cases[] = {
    {"no file", nullptr, false, 500},
    {"any child name", "<XMLDATA><threshold value=\"42\"/></XMLDATA>", true, 42},
    {"below the minimum", "<XMLDATA><limit value=\"2\"/></XMLDATA>", true, 5},
    {"empty value", "<XMLDATA><limit value=\"\"/></XMLDATA>", false, 500},
    {"no child", "<XMLDATA/>", false, 500},
    {"not XML", "limit=9", false, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("case.xml");
    if (c.text) std::ofstream("case.xml") << c.text;
    int limit = 500;
    EXPECT_EQ(CDlgTrendIntervalConfig::Load(L"case.xml", 5, limit), c.loaded);
    EXPECT_EQ(limit, c.limit);
  }
  // A file written anew has the four lines; an existing one keeps its other content.
  ASSERT_TRUE(CDlgTrendIntervalConfig::Save(path, 7));
  std::stringstream written;
  written << std::ifstream(platform::NativePath(path.GetString())).rdbuf();
  EXPECT_EQ(written.str(), CDlgTrendIntervalConfig::MakeFileText(7));
  EXPECT_EQ(written.str(), "<?xml version =\"1.0\" encoding=\"utf-8\" ?> \n<XMLDATA version=\"1.0.1.0\" app = \"tavrin\" "
                           "data = \"trend_interval\">\n<limit value = \"7\"/>\n</XMLDATA>");
  std::ofstream("kept.xml") << "<XMLDATA note=\"x\"><limit value=\"9\" other=\"y\"/></XMLDATA>";
  ASSERT_TRUE(CDlgTrendIntervalConfig::Save(L"kept.xml", 11));
  std::stringstream kept;
  kept << std::ifstream("kept.xml").rdbuf();
  EXPECT_NE(kept.str().find("note=\"x\""), std::string::npos);
  EXPECT_NE(kept.str().find("other=\"y\""), std::string::npos);
  int limit = 0;
  ASSERT_TRUE(CDlgTrendIntervalConfig::Load(L"kept.xml", 5, limit));
  EXPECT_EQ(limit, 11);
}

TEST(DlgTrendIntervalTest, ThreeTypedIntoTheThresholdBecomesFive)
{
  CIntervalFixture f;
  std::vector<CTick> ticks;
  for (int i = 0; i < 10; i++) ticks.push_back(IntervalTick(IntervalAt(10, i), 10.0f, (float)(i + 1), i % 2 ? 1 : 2));
  {
    CDlgTrendInterval dialog;
    dialog.SetData(&f.view, f.merch, 10.0f, IntervalTicks(ticks));
    f.Open(dialog);
    EXPECT_EQ(dialog.GetBigLimit(), 500);
    EXPECT_EQ(dialog.GetStatistic().iBigCount, 0);
    dialog.SetDlgItemText(CDlgTrendInterval::IDC_LIMIT, L"3");
    f.Click(dialog, CDlgTrendInterval::IDC_MODIFY);
    EXPECT_EQ(dialog.GetBigLimit(), 5);
    EXPECT_EQ(dialog.GetFieldText(CDlgTrendInterval::IDC_LIMIT), CString(L"5"));
    // Volumes 5..10 are big now.
    EXPECT_EQ(dialog.GetStatistic().iBigCount, 6);
    EXPECT_EQ(dialog.GetFieldText(CDlgTrendInterval::IDC_BIG), CString(L"45.00[6个]"));
    dialog.DestroyWindow();
  }
  int stored = 0;
  ASSERT_TRUE(CDlgTrendIntervalConfig::Load(CString(platform::Utf8ToWide((f.folder / "interval_trend.xml").string()).c_str()), 5, stored));
  EXPECT_EQ(stored, 5);
  // The next dialog starts with the stored threshold.
  CDlgTrendInterval again;
  again.SetData(&f.view, f.merch, 10.0f, IntervalTicks(ticks));
  f.Open(again);
  EXPECT_EQ(again.GetBigLimit(), 5);
  EXPECT_EQ(again.GetFieldText(CDlgTrendInterval::IDC_LIMIT), CString(L"5"));
  again.DestroyWindow();
}

TEST(DlgTrendIntervalTest, StatisticsFieldsOfTickMode)
{
  CIntervalFixture f;
  struct Case
  {
    const char* name;
    bool lots;        // the A-share market (volumes in lots of 100) or the one counted in shares
    float volume;     // of each of the two trades
    const wchar_t* average;
    const wchar_t* share;  // the big-buy share
  };
  const Case cases[] = {
    {"lots", true, 2.0f, L"10.05", L"0%"},
    {"shares", false, 200.0f, L"10.05", L"0%"},
    {"no volume", true, 0.0f, L"0", L"0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMerch* merch = c.lots ? f.merch : f.shares;
    // A trade at 09:31 and one at 15:59 market time: the texts read them as the charts do.
    CTick a = IntervalTick(IntervalAt(9, 31), 10.0f, c.volume, 1);
    CTick b = IntervalTick(IntervalAt(15, 59), 10.1f, c.volume, 2);
    const float unit = c.lots ? 100.0f : 1.0f;
    a.m_fAmount = 10.0f * c.volume * unit;
    b.m_fAmount = 10.1f * c.volume * unit;
    CDlgTrendInterval dialog;
    dialog.SetData(&f.view, merch, 9.0f, IntervalTicks({a, b}));
    f.Open(dialog);
    EXPECT_EQ(dialog.GetFieldText(CDlgTrendInterval::IDC_START_TIME), CString(L"12/14 09:31"));
    EXPECT_EQ(dialog.GetFieldText(CDlgTrendInterval::IDC_END_TIME), CString(L"12/14 15:59"));
    EXPECT_EQ(dialog.GetFieldText(CDlgTrendInterval::IDC_AVERAGE), CString(c.average));
    EXPECT_EQ(dialog.GetFieldText(CDlgTrendInterval::IDC_SHARE_BIG_BUY), CString(c.share));
    EXPECT_EQ(dialog.GetFieldText(CDlgTrendInterval::IDC_TICK_COUNT), CString(L"2"));
    EXPECT_EQ(dialog.GetFieldText(CDlgTrendInterval::IDC_MINUTE_COUNT), CString(L"2"));
    EXPECT_EQ(dialog.GetFieldText(CDlgTrendInterval::IDC_RISE), CString(L"1.10(12.22%)"));
    EXPECT_EQ(dialog.GetFieldText(CDlgTrendInterval::IDC_AMPLITUDE), CString(L"0.10(1.00%)"));
    if (c.volume == 0.0f) {
      for (int id : {CDlgTrendInterval::IDC_SHARE_SMALL_BUY, CDlgTrendInterval::IDC_SHARE_SMALL_SELL,
                     CDlgTrendInterval::IDC_SHARE_NEUTRAL})
        EXPECT_EQ(dialog.GetFieldText(id), CString(L"0%"));
      // Nothing to divide: the pie stays empty rather than one whole piece.
      EXPECT_EQ(dialog.GetPie().GetPieceCount(), 0);
    } else {
      EXPECT_EQ(dialog.GetFieldText(CDlgTrendInterval::IDC_SHARE_SMALL_BUY), CString(L"50%"));
      EXPECT_EQ(dialog.GetPie().GetPieceCount(), 5);
    }
    dialog.DestroyWindow();
  }
}

TEST(DlgTrendIntervalTest, BigTradesSortConsistentlyWithEqualItems)
{
  CIntervalFixture f;
  // Pairs of equal price and volume, and two trades equal in everything.
  std::vector<CTick> ticks = {
    IntervalTick(IntervalAt(10, 0), 10.2f, 800, 2), IntervalTick(IntervalAt(10, 1), 10.1f, 800, 1),
    IntervalTick(IntervalAt(10, 2), 10.2f, 600, 0), IntervalTick(IntervalAt(10, 3), 10.1f, 900, 2),
    IntervalTick(IntervalAt(10, 4), 10.0f, 700, 1), IntervalTick(IntervalAt(10, 4), 10.0f, 700, 1),
    IntervalTick(IntervalAt(10, 5), 10.3f, 100, 2),  // small: not listed
  };
  CDlgTrendInterval dialog;
  dialog.SetData(&f.view, f.merch, 10.0f, IntervalTicks(ticks));
  f.Open(dialog);
  f.Click(dialog, CDlgTrendInterval::IDC_PAGE_BIG);
  ASSERT_EQ(dialog.GetPage(), CDlgTrendInterval::KPageBigTrades);
  CListCtrl& list = dialog.GetList();
  ASSERT_EQ(list.GetItemCount(), 6);
  auto rows = [&] {
    std::vector<T_IntervalListItem> out;
    for (int i = 0; i < list.GetItemCount(); i++) out.push_back(*dialog.GetListRow(i));
    return out;
  };
  auto ordered = [](const std::vector<T_IntervalListItem>& r, int column, bool ascending) {
    for (size_t i = 1; i < r.size(); i++) {
      const int c = CDlgTrendInterval::CompareListItems(r[i - 1], r[i], column);
      if (ascending ? c > 0 : c < 0) return false;
    }
    return true;
  };
  // After a refill: newest first, with the direction icons and texts.
  EXPECT_TRUE(ordered(rows(), 3, false));
  EXPECT_EQ(list.GetItemText(0, 3), CString(L"12/14 10:04"));
  EXPECT_EQ(list.GetItemText(list.GetItemCount() - 1, 3), CString(L"12/14 10:00"));
  for (int i = 0; i < list.GetItemCount(); i++) {
    const T_IntervalListItem* row = dialog.GetListRow(i);
    EXPECT_EQ(list.GetItemText(i, 0), CString(row->m_iDirection == 2 ? L"主买" : row->m_iDirection == 1 ? L"主卖" : L"中性"));
  }
  // 日期: ascending, again descending; 成交价: ascending, again the exact reverse.
  struct Step
  {
    int column;
    bool ascending;
  };
  const Step steps[] = {{3, true}, {3, false}, {1, true}, {1, false}, {2, true}, {0, true}, {0, false}};
  std::vector<T_IntervalListItem> previous = rows();
  int previousColumn = 3;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.column);
    f.ClickColumn(dialog, s.column);
    EXPECT_EQ(dialog.GetSortColumn(), s.column);
    EXPECT_EQ(dialog.IsSortAscending(), s.ascending);
    const std::vector<T_IntervalListItem> now = rows();
    EXPECT_TRUE(ordered(now, s.column, s.ascending));
    if (s.column == previousColumn) {
      // A toggle reverses the order of every row, equal ones included.
      for (size_t i = 0; i < now.size(); i++) {
        EXPECT_EQ(now[i].m_Time.GetTime(), previous[now.size() - 1 - i].m_Time.GetTime());
        EXPECT_EQ(now[i].m_fPrice, previous[now.size() - 1 - i].m_fPrice);
      }
    }
    previous = now;
    previousColumn = s.column;
  }
  // The comparison is three-way: equal items compare 0 both ways, ties go by time.
  const T_IntervalListItem* a = dialog.GetListRow(0);
  EXPECT_EQ(CDlgTrendInterval::CompareListItems(*a, *a, 1), 0);
  T_IntervalListItem later = *a;
  later.m_Time = a->m_Time + CGmtTimeSpan(60);
  EXPECT_EQ(CDlgTrendInterval::CompareListItems(*a, later, 1), -1);
  EXPECT_EQ(CDlgTrendInterval::CompareListItems(later, *a, 1), 1);
  // A new threshold refills the list.
  f.Click(dialog, CDlgTrendInterval::IDC_PAGE_STAT);
  dialog.SetDlgItemText(CDlgTrendInterval::IDC_LIMIT, L"800");
  f.Click(dialog, CDlgTrendInterval::IDC_MODIFY);
  f.Click(dialog, CDlgTrendInterval::IDC_PAGE_BIG);
  EXPECT_EQ(list.GetItemCount(), 3);
  dialog.DestroyWindow();
}

TEST(DlgTrendIntervalTest, MinuteModeAsksTheHubAndTakesItsAnswer)
{
  CIntervalFixture f;
  // Minutes 09:30..09:39 (the open minute first: the request starts at the day's initialisation).
  CArray<CKLine> minutes;
  for (int i = 0; i < 10; i++) {
    CKLine k;
    k.m_TimeCurrent = IntervalAt(9, 30 + i);
    k.m_fPriceOpen = 10.0f;
    k.m_fPriceClose = 10.0f + 0.01f * i;
    k.m_fPriceHigh = k.m_fPriceClose + 0.02f;
    k.m_fPriceLow = 9.98f;
    k.m_fVolume = 30.0f;
    k.m_fAmount = k.m_fPriceClose * 3000.0f;
    minutes.Add(k);
  }
  CDlgTrendInterval dialog;
  dialog.SetTrendData(&f.view, f.merch, 9.9f, minutes);
  f.Open(dialog);
  EXPECT_FALSE(dialog.IsTickMode());
  const auto sent = f.manager.OfType(ECTReqMerchTimeSales);
  ASSERT_EQ(sent.size(), 1u);
  const auto* request = static_cast<const CMmiReqMerchTimeSales*>(sent[0].req.get());
  EXPECT_EQ(sent[0].mode, 0);
  EXPECT_EQ(request->m_iMarketId, 1);
  EXPECT_EQ(request->m_StrCode, CString(L"600000"));
  EXPECT_EQ(request->m_eReqType, ERTTimeRange);
  EXPECT_EQ(request->m_TimeStart.GetTime(), IntervalAt(8, 30).GetTime());
  EXPECT_EQ(request->m_TimeEnd.GetTime(), IntervalAt(9, 39).GetTime());
  // Another page asks nothing more while the answer is out.
  f.Click(dialog, CDlgTrendInterval::IDC_PAGE_DIST);
  EXPECT_EQ(f.manager.OfType(ECTReqMerchTimeSales).size(), 1u);

  // The answer: trades from the opening auction to 09:45; the interval takes those to the end of 09:39.
  auto* answer = new CMmiRespMerchTimeSales;
  answer->m_MerchTimeSales.m_iMarketId = 1;
  answer->m_MerchTimeSales.m_StrCode = L"600000";
  for (int s = 0; s < 20 * 60; s += 30)
    answer->m_MerchTimeSales.m_aTicks.Add(IntervalTick(IntervalAt(9, 25) + CGmtTimeSpan(s), 10.0f, 1000.0f, s % 60 ? 1 : 2));
  f.manager.Queue(answer);
  f.hub.PumpDataResponses();
  charttest::Drain();
  // 09:25:00 .. 09:39:30 in steps of 30 seconds.
  ASSERT_EQ(dialog.GetTicks().GetSize(), 30);
  EXPECT_EQ(dialog.GetTicks()[29].m_TimeCurrent.m_Time.GetTime(), IntervalAt(9, 39, 30).GetTime());
  // The hub divided the volumes by the lot: 10 lots a trade, all big at a threshold of 5.
  f.Click(dialog, CDlgTrendInterval::IDC_PAGE_STAT);
  EXPECT_EQ(dialog.GetFieldText(CDlgTrendInterval::IDC_TICK_COUNT), CString(L"30"));
  EXPECT_EQ(dialog.GetFieldText(CDlgTrendInterval::IDC_MINUTE_COUNT), CString(L"10"));
  // The average volume per trade divides the minutes' volume (300) by the trades received.
  EXPECT_EQ(dialog.GetFieldText(CDlgTrendInterval::IDC_AVERAGE_VOLUME), CString(L"10.00"));
  EXPECT_FALSE(dialog.IsTicksComplete());
  // The cache changed, so the shown page asked once more; an answer of another merchandise changes nothing.
  EXPECT_EQ(f.manager.OfType(ECTReqMerchTimeSales).size(), 2u);
  auto* other = new CMmiRespMerchTimeSales;
  other->m_MerchTimeSales.m_iMarketId = 2002;
  other->m_MerchTimeSales.m_StrCode = L"00005";
  other->m_MerchTimeSales.m_aTicks.Add(IntervalTick(IntervalAt(9, 35), 50.0f, 100.0f, 2));
  f.manager.Queue(other);
  f.hub.PumpDataResponses();
  EXPECT_EQ(dialog.GetTicks().GetSize(), 30);
  dialog.DestroyWindow();
}

TEST(DlgTrendIntervalTest, MinuteModeToTheCloseAsksToTheEndOfTheDay)
{
  CIntervalFixture f;
  CMarketIOCTimeInfo day;
  ASSERT_TRUE(f.merch->m_pMarket->GetRecentTradeDay(IntervalAt(14, 0), day));
  CArray<CKLine> minutes;
  for (int i = 0; i < 3; i++) {
    CKLine k;
    k.m_TimeCurrent = day.m_TimeClose.m_Time - CGmtTimeSpan((int64_t)(2 - i) * 60);
    k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceHigh = k.m_fPriceLow = 10.0f;
    minutes.Add(k);
  }
  CDlgTrendInterval dialog;
  dialog.SetTrendData(&f.view, f.merch, 0.0f, minutes);
  CGmtTime start;
  CGmtTime end;
  ASSERT_TRUE(dialog.GetRequestRange(start, end));
  EXPECT_EQ(start.GetTime(), minutes[0].m_TimeCurrent.GetTime());
  EXPECT_EQ(end.GetTime(), (day.m_TimeInit.m_Time + CGmtTimeSpan(0, 23, 59, 59)).GetTime());
}

TEST(DlgTrendIntervalTest, MerchandiseRequestsOfTheHub)
{
  CIntervalFixture f;
  struct Case
  {
    const char* name;
    int market;
    const wchar_t* code;
    bool sent;
  };
  const Case cases[] = {{"in the model", 1, L"600000", true}, {"unknown code", 1, L"999999", false},
                        {"unknown market", 77, L"600000", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.manager.requests.clear();
    CMmiReqMerchTimeSales request;
    request.m_iMarketId = c.market;
    request.m_StrCode = c.code;
    f.hub.RequestMerchData(&request);
    EXPECT_EQ(f.manager.OfType(ECTReqMerchTimeSales).size(), c.sent ? 1u : 0u);
  }
  // The dialog listens to the hub for its whole life.
  const CViewDataListner* listener = nullptr;
  {
    CDlgTrendInterval dialog;
    listener = &dialog;
    EXPECT_TRUE(f.hub.HasViewDataListner(listener));
  }
  EXPECT_FALSE(f.hub.HasViewDataListner(listener));
  f.manager.requests.clear();
  f.hub.RequestMerchData(nullptr);
  CMmiReqRealtimePrice price;
  price.m_iMarketId = 1;
  price.m_StrCode = L"600000";
  f.hub.RequestMerchData(&price);
  EXPECT_TRUE(f.manager.requests.empty());
}

TEST(DlgTrendIntervalTest, RenderedPages)
{
  CIntervalFixture f;
  std::vector<CTick> ticks;
  for (int i = 0; i < 60; i++)
    ticks.push_back(IntervalTick(IntervalAt(10, i / 2, (i % 2) * 30), 10.0f + 0.01f * (i % 8), (float)(100 + 40 * (i % 15)),
                                 i % 3 == 0 ? 1 : (i % 7 == 0 ? 0 : 2)));
  CDlgTrendInterval dialog;
  dialog.SetData(&f.view, f.merch, 10.0f, IntervalTicks(ticks));
  f.Open(dialog);

  // Page 0: the swatch of big buys and the pie's big-buy piece in their colour.
  QImage page = Grab(dialog);
  charttest::SavePng(page, "DlgTrendIntervalStatistics.png");
  CRect swatch;
  dialog.GetSwatch(0)->GetWindowRect(&swatch);
  dialog.ScreenToClient(&swatch);
  EXPECT_EQ(QColor(page.pixel(swatch.CenterPoint().x, swatch.CenterPoint().y)), QColor(200, 0, 0));
  CPieChartCtrl& pie = dialog.GetPie();
  ASSERT_EQ(pie.GetPieceCount(), 5);
  std::vector<std::pair<int, int>> angles;
  pie.GetPieceAngles(angles);
  ASSERT_EQ(angles.size(), 5u);
  ASSERT_GT(angles[0].second - angles[0].first, 10);
  const QImage pieImage = Grab(pie);
  // Inside the piece, outside its percentage label (at three fifths of the radius).
  const CPoint centre = pie.GetPieRect().CenterPoint();
  const CPoint edge = pie.GetCirclePoint((angles[0].first + angles[0].second) / 2, FALSE);
  const CPoint inside(centre.x + (edge.x - centre.x) * 85 / 100, centre.y + (edge.y - centre.y) * 85 / 100);
  const QColor piece(pieImage.pixel(inside.x, inside.y));
  EXPECT_EQ(piece, QColor(200, 0, 0)) << piece.red() << " " << piece.green() << " " << piece.blue();

  // Page 1: the big trades, newest first.
  f.Click(dialog, CDlgTrendInterval::IDC_PAGE_BIG);
  charttest::SavePng(Grab(dialog), "DlgTrendIntervalBigTrades.png");
  EXPECT_GT(dialog.GetList().GetItemCount(), 0);
  EXPECT_FALSE(dialog.GetPie().IsWindowVisible());

  // Page 2: sell bars red to the left of the middle, buy bars green to its right.
  f.Click(dialog, CDlgTrendInterval::IDC_PAGE_DIST);
  CDlgTrendIntervalDistribution& dist = dialog.GetDistribution();
  ASSERT_TRUE(dist.IsWindowVisible());
  const QImage bars = Grab(dist);
  charttest::SavePng(Grab(dialog), "DlgTrendIntervalDistribution.png");
  const CRect area = dist.GetBarsRect();
  ASSERT_FALSE(area.IsRectEmpty());
  int red = 0;
  int green = 0;
  for (int y = area.top; y < area.bottom; y++) {
    if (QColor(bars.pixel(dist.GetMiddleX() - 3, y)) == QColor(245, 0, 0)) red++;
    if (QColor(bars.pixel(dist.GetMiddleX() + 3, y)) == QColor(0, 255, 0)) green++;
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(green, 0);
  dialog.DestroyWindow();
}

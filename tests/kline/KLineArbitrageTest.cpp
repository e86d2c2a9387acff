// The arbitrage K-line view: a model's legs as records, attend entries and requests, the spread built from the
// legs' bars after the one-shot timer, the empty chart of two legs on one instrument or a leg without bars, the
// period cycle without 10 minutes, the show types drawn and their XML, and the view's registry record.

#include "ioview/IoViewKLineArbitrage.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <memory>

#include "chart/ChartCurve.h"
#include "chart/NodeSequence.h"
#include "chart/ChartRegion.h"
#include "chart/ChartViewHost.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "model/MmiCommQuote.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "ioview/formula/library/FormularLib.h"
#include "tests/common/TempFolder.h"
#include "tests/kline/KLineTestSupport.h"

namespace {

using klinetest::DayBars;
using klinetest::PutCache;

// The view over a hub with three stocks; the model manager is the test's own.
template <class TView = CIoViewKLineArbitrage>
struct CArbFixtureOf
{
  explicit CArbFixtureOf(int height = 600) : hub(&manager, nullptr, nullptr, nullptr), models(&hub)
  {
    CKLineBParamMgr::Instance()->Reset();
    CArbitrageManage::SetInstanceForTests(&models);
    hubtest::BuildModel(hub.m_MerchManager, {{1, {L"600000", L"600001", L"600002"}}});
    hub.m_MerchManager.FindMerch(L"600000", 1, a);
    hub.m_MerchManager.FindMerch(L"600001", 1, b);
    hub.m_MerchManager.FindMerch(L"600002", 1, c);
    for (CMerch* m : {a, b, c}) m->m_iSaveDec = 2;
    hub.SetServerTimeForTest(CGmtTime(2026, 3, 2, 2, 0, 0));
    view.SetViewData(&hub);
    EXPECT_TRUE(host.Create(view, 1000, height));
    for (int key = 0; key < ESCCount; key++) view.SetIoViewColor(key, RGB(90, 90, 110));
    view.SetIoViewColor(ESCBackground, RGB(0, 0, 0));
    view.SetIoViewColor(ESCText, RGB(192, 192, 192));
    view.SetIoViewColor(18, RGB(255, 0, 255));
    view.OnIoViewColorChanged();
  }
  ~CArbFixtureOf()
  {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    CArbitrageManage::SetInstanceForTests(nullptr);
    CKLineBParamMgr::Instance()->Reset();
  }
  T_Arbitrage Model(CMerch* legA, CMerch* legB, CMerch* legC = nullptr)
  {
    T_Arbitrage m;
    m.m_ArbA.m_pMerch = legA;
    m.m_ArbB.m_pMerch = legB;
    m.m_ArbC.m_pMerch = legC;
    m.m_eArbitrage = legC ? T_Arbitrage::EABButterfly : T_Arbitrage::EABTwoLeg;
    m.m_ePrice = T_Arbitrage::EAPDiff;
    return m;
  }
  T_MerchNodeUserData* Spread() { return view.GetMerchDatas().IsEmpty() ? nullptr : view.GetMerchDatas()[0]; }
  int SpreadBars() { return Spread() ? (int)Spread()->m_aKLinesFull.GetSize() : 0; }
  // Waits for the deferred spread build (timer 10086), at most two seconds.
  bool WaitForSpread(int bars)
  {
    QElapsedTimer clock;
    clock.start();
    while (SpreadBars() != bars && clock.elapsed() < 2000) charttest::Drain();
    return SpreadBars() == bars;
  }
  QImage Picture() { return klinetest::ViewPicture(view); }
  // Eighty day bars on each of the first two legs, shown as their two-leg spread.
  bool ShowDaySpread()
  {
    PutCache(a, EKTBDay, DayBars(80, 20.0f));
    PutCache(b, EKTBDay, DayBars(80, 10.0f));
    view.SetArbitrage(Model(a, b));
    return WaitForSpread(80);
  }

  charttest::CShippedFormulas formulas;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CArbitrageManage models;
  charttest::CChartHost host;
  TView view;
  CMerch* a = nullptr;
  CMerch* b = nullptr;
  CMerch* c = nullptr;
};
using CArbFixture = CArbFixtureOf<>;

TEST(KLineArbitrage, RequestCounts)
{
  struct T_Case
  {
    int n, gap, multiple;
    bool formulaOnly;
    int expected;
  };
  const T_Case cases[] = {
      {200, 4, 1, false, 396},   {200, 0, 1, false, 400},  {200, 4, 1, true, 596},  {100, 4, 1, false, 300},
      {200, 4, 5, false, 1980},  {6000, 4, 1, false, 10000}, {100, 4, 3, false, 900},
  };
  for (const T_Case& c : cases)
    EXPECT_EQ(CIoViewKLineArbitrage::LegRequestCount(c.n, c.gap, c.multiple, c.formulaOnly), c.expected)
        << c.n << " " << c.gap << " " << c.multiple << " " << c.formulaOnly;
}

TEST(KLineArbitrage, AModelMakesLegsAttendsAndRequestsThenTheSpread)
{
  CArbFixture f;
  PutCache(f.a, EKTBDay, DayBars(120, 20.0f));
  PutCache(f.b, EKTBDay, DayBars(120, 10.0f));
  f.view.SetNodeNumber(1000);
  // The model the view shows already (none yet): nothing at all happens.
  ASSERT_TRUE(f.view.SetArbitrage(T_Arbitrage()));
  EXPECT_EQ(f.view.GetNodeNumber(), 1000);
  EXPECT_TRUE(f.manager.requests.empty());
  ASSERT_TRUE(f.view.SetArbitrage(f.Model(f.a, f.b)));
  ASSERT_EQ(f.view.GetLegs().size(), 2u);
  EXPECT_EQ(f.view.GetSmartAttendMerchs().GetSize(), 2);
  EXPECT_LE(f.view.GetNodeNumber(), 450);
  // One K-line and one price request per leg, counted back from the server time.
  const auto klines = f.manager.OfType(ECTReqMerchKLine);
  ASSERT_EQ(klines.size(), 2u);
  for (const auto& r : klines) {
    const auto* req = static_cast<const CMmiReqMerchKLine*>(r.req.get());
    EXPECT_EQ(req->m_eReqType, ERTCountBefore);
    EXPECT_EQ(req->m_iCount, CIoViewKLineArbitrage::LegRequestCount(f.view.GetNodeNumber(), 4, 1, false));
  }
  // The legs' bars at common times: spread closes A - B (both series move alike, 10 apart).
  ASSERT_TRUE(f.WaitForSpread(120));
  const CArray<CKLine>& spread = f.Spread()->m_aKLinesFull;
  for (INT_PTR i = 0; i < spread.GetSize(); i++) {
    EXPECT_NEAR(spread[i].m_fPriceClose, 10.0f, 1e-3f) << i;
    EXPECT_GE(spread[i].m_fPriceHigh, spread[i].m_fPriceLow) << i;
  }
  T_Arbitrage shown;
  EXPECT_TRUE(f.view.GetArbitrage(shown));
  EXPECT_TRUE(shown == f.Model(f.a, f.b));
  // A modified model reaches the view through the manager's notice.
  PutCache(f.c, EKTBDay, DayBars(120, 15.0f));
  const T_Arbitrage old = f.Model(f.a, f.b);
  const T_Arbitrage changed = f.Model(f.a, f.c);
  f.view.OnArbitrageModify(&old, &changed);
  ASSERT_TRUE(f.WaitForSpread(120));
  EXPECT_NEAR(f.Spread()->m_aKLinesFull[0].m_fPriceClose, 5.0f, 1e-3f);
}

// A leg bar without an average takes amount / volume / 100 when that lies within the bar, else the mean of its
// four prices, whatever volume unit the leg's market counts in.
TEST(KLineArbitrage, ALegBarWithoutAnAverageTakesAmountOverVolumeOverAHundred)
{
  struct T_Case
  {
    int volScale;
    float amountPerVolume;  // amount / volume, as a multiple of (low + 0.1)
    bool fromAmount;        // the average is low + 0.1, else the mean of the four prices
  };
  const T_Case cases[] = {{100, 100.0f, true}, {1, 100.0f, true}, {1, 1.0f, false}, {100, 1.0f, false}};
  for (const T_Case& c : cases) {
    CArbFixture f;
    f.b->m_pMarket->m_iVolScale = c.volScale;
    CArray<CKLine> legB = DayBars(60, 10.0f);
    for (INT_PTR i = 0; i < legB.GetSize(); i++) {
      legB[i].m_fPriceAvg = 0.0f;
      legB[i].m_fAmount = legB[i].m_fVolume * (legB[i].m_fPriceLow + 0.1f) * c.amountPerVolume;
    }
    PutCache(f.a, EKTBDay, DayBars(60, 20.0f));
    PutCache(f.b, EKTBDay, legB);
    f.view.SetArbitrage(f.Model(f.a, f.b));
    const CIoViewKLineArbitrage::T_LegRecord* leg = f.view.GetLegMerchData(f.b);
    ASSERT_NE(leg, nullptr);
    ASSERT_EQ(leg->m_aFinal.GetSize(), 60);
    for (INT_PTR i = 0; i < leg->m_aFinal.GetSize(); i++) {
      const CKLine& bar = leg->m_aFinal[i];
      const float mean = (bar.m_fPriceOpen + bar.m_fPriceClose + bar.m_fPriceHigh + bar.m_fPriceLow) / 4.0f;
      EXPECT_NEAR(bar.m_fPriceAvg, c.fromAmount ? bar.m_fPriceLow + 0.1f : mean, 1e-4f)
          << "scale " << c.volScale << " factor " << c.amountPerVolume << " bar " << i;
    }
  }
}

// The page's merchandise is kept as the view's, but the view goes on showing its model: its merchandise stays
// leg A, no record changes and nothing is asked.
TEST(KLineArbitrage, ThePagesMerchandiseIsKeptWhileTheModelStaysShown)
{
  CArbFixture f;
  ASSERT_TRUE(f.ShowDaySpread());
  f.manager.requests.clear();
  f.view.OnVDataMerchChanged(f.c->m_iMarketId, f.c->m_StrCode, f.c);
  EXPECT_EQ(f.view.GetMerchXml().m_StrCode, f.c->m_StrCode);
  EXPECT_EQ(f.view.GetMerch(), f.a);
  EXPECT_EQ(f.view.GetLegs().size(), 2u);
  EXPECT_EQ(f.Spread()->m_pMerchNode, f.a);
  EXPECT_EQ(f.SpreadBars(), 80);
  EXPECT_TRUE(f.manager.OfType(ECTReqMerchKLine).empty());
  EXPECT_TRUE(f.manager.OfType(ECTReqRealtimePrice).empty());
}

TEST(KLineArbitrage, OneInstrumentOnBothLegsOrALegWithoutBarsLeavesTheChartEmpty)
{
  CArbFixture f;
  PutCache(f.a, EKTBDay, DayBars(60, 20.0f));
  f.view.SetArbitrage(f.Model(f.a, f.a));
  EXPECT_EQ(f.view.GetLegs().size(), 1u);
  charttest::Drain();
  EXPECT_EQ(f.SpreadBars(), 0);
  // A butterfly whose third leg has no bars is empty until they arrive, then drawn after one timer period.
  PutCache(f.b, EKTBDay, DayBars(60, 10.0f));
  f.view.SetArbitrage(f.Model(f.a, f.b, f.c));
  EXPECT_EQ(f.view.GetLegs().size(), 3u);
  charttest::Drain();
  EXPECT_EQ(f.SpreadBars(), 0);
  PutCache(f.c, EKTBDay, DayBars(60, 5.0f));
  f.view.OnVDataMerchKLineUpdate(f.c);
  EXPECT_TRUE(f.WaitForSpread(60));
}

TEST(KLineArbitrage, PeriodCycleLeavesOutTenMinutes)
{
  EXPECT_EQ(CIoViewKLineArbitrage::NextArbIntervalInCycle(6), ENTIMinuteUser);  // 60 minutes -> user minutes
  EXPECT_EQ(CIoViewKLineArbitrage::NextArbIntervalInCycle(ENTIDayUser), ENTIMinute);
  int interval = ENTIMinute;
  for (int i = 0; i < 12; i++) {
    interval = CIoViewKLineArbitrage::NextArbIntervalInCycle(interval);
    EXPECT_NE(interval, 3);
  }
  EXPECT_EQ(interval, ENTIMinute);
}

TEST(KLineArbitrage, ShowTypesDrawnAndKeptInTheElement)
{
  CArbFixture f;
  PutCache(f.a, EKTBDay, DayBars(150, 20.0f));
  PutCache(f.b, EKTBDay, DayBars(150, 12.0f));
  f.view.SetArbitrage(f.Model(f.a, f.b));
  ASSERT_TRUE(f.WaitForSpread(150));
  auto magenta = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); y++)
      for (int x = 0; x < image.width(); x++) n += (image.pixel(x, y) & 0xFFFFFF) == 0xFF00FFu;
    return n;
  };
  const QImage close = f.Picture();
  charttest::SavePng(close, "arbitrage_close.png");
  const int marks = magenta(close);  // the colour's few other uses (the active mark)
  f.view.SetArbShowType(CIoViewKLineArbitrage::EASTKLine);
  charttest::SavePng(f.Picture(), "arbitrage_bars.png");
  // The leg-B curve, and with it its title, only in the two-legs show type.
  ASSERT_NE(f.view.GetLegBCurve(), nullptr);
  EXPECT_NE(f.view.GetLegBCurve()->m_iFlag & CChartCurve::KHidden, 0);
  f.view.SetArbShowType(CIoViewKLineArbitrage::EASTLegs);
  EXPECT_EQ(f.view.GetLegBCurve()->m_iFlag & CChartCurve::KHidden, 0);
  ASSERT_NE(f.view.GetLegBNodes(), nullptr);
  EXPECT_GT(f.view.GetLegBNodes()->GetSize(), 0);
  const QImage legs = f.Picture();
  charttest::SavePng(legs, "arbitrage_legs.png");
  EXPECT_GT(magenta(legs), marks + 200);
  // "ArbShowType" only when not 0; read outside 0..3 as 0.
  EXPECT_NE(f.view.GetXmlExtraAttributes().Find(L"ArbShowType=\"3\""), -1);
  f.view.SetArbShowType(0);
  EXPECT_EQ(f.view.GetXmlExtraAttributes().Find(L"ArbShowType"), -1);
  for (const auto& [text, expected] : {std::pair<const char*, int>{"2", 2}, {"7", 0}, {"-1", 0}}) {
    TiXmlElement element("IoView");
    element.SetAttribute("ArbShowType", text);
    f.view.FromXmlExtra(&element);
    EXPECT_EQ(f.view.GetArbShowType(), expected) << text;
  }
}

TEST(KLineArbitrage, TheAveragesLineKeepsTheSpreadClosesForTheTip)
{
  CArbFixture f;
  // Leg B closes 0.4 higher than its averages say: the spread close is 9.6, the spread average 10.
  CArray<CKLine> legB = DayBars(60, 10.0f);
  for (INT_PTR i = 0; i < legB.GetSize(); i++) {
    legB[i].m_fPriceClose += 0.4f;
    legB[i].m_fPriceAvg -= 0.01f * (float)(i % 10);  // the averages move, the closes stay
  }
  PutCache(f.a, EKTBDay, DayBars(60, 20.0f));
  PutCache(f.b, EKTBDay, legB);
  f.view.SetArbitrage(f.Model(f.a, f.b));
  ASSERT_TRUE(f.WaitForSpread(60));
  f.view.SetArbShowType(CIoViewKLineArbitrage::EASTAvg);
  ASSERT_TRUE(f.WaitForSpread(60));
  CNodeSequence* spread = f.Spread()->m_pKLinesShow;
  CNodeData node;
  ASSERT_TRUE(spread->GetAt(spread->GetSize() - 1, node));
  EXPECT_NEAR(node.m_fClose, 9.6f, 1e-3f);
  EXPECT_NEAR(node.m_fAvg, 10.0f + 0.01f * (float)(59 % 10), 1e-3f);
  const CString tip = f.view.ArbNodeTipText(f.view.GetKLineCurve(), spread, node);
  EXPECT_NE(tip.Find(L"收: 9.60\n均: 10.09\n"), -1) << tip.Str();
  // The line is drawn through the averages.
  EXPECT_EQ(CChartCurve::GetValueKind(f.view.GetKLineCurve()->m_iFlag), (int)CChartCurve::KValueAvg);
  f.Picture();
  const auto& drawn = f.view.GetKLineCurve()->GetDrawData();
  ASSERT_GT(drawn.GetSize(), 0);
  int yAvg = 0;
  ASSERT_TRUE(f.view.GetKLineCurve()->ValueToY(node.m_fAvg, yAvg, FALSE));
  EXPECT_NEAR(drawn[drawn.GetSize() - 1].m_iYClose, yAvg, 1);
  f.view.SetArbShowType(CIoViewKLineArbitrage::EASTClose);
  EXPECT_EQ(CChartCurve::GetValueKind(f.view.GetKLineCurve()->m_iFlag), (int)CChartCurve::KValueOHLC);
}

TEST(KLineArbitrage, EightTakesTheNextPeriodAndRepaintsAtOnce)
{
  CArbFixture f;
  ASSERT_TRUE(f.ShowDaySpread());
  f.Picture();
  ASSERT_EQ(f.view.GetMainRegion()->GetDrawFlag(), 0u);
  f.view.SetFocus();
  // Day bars go to weeks; the chart is painted before the key returns, not by a later deferred paint.
  QTest::keyClick(f.view.GetWidget(), Qt::Key_F8);
  EXPECT_EQ(f.Spread()->m_eTimeIntervalFull, ENTIWeek);
  EXPECT_EQ(f.view.GetMainRegion()->GetDrawFlag(), 0u);
}

// ---- menus, commands, keys ----

struct T_ArbItem
{
  UINT id;
  CString text;
  bool checked;
  bool grayed;
};
struct T_ArbPopup
{
  CString title;  // empty for an item of the top level
  std::vector<T_ArbItem> items;
};

std::vector<T_ArbPopup> ReadArbMenu(const CMenu& menu)
{
  std::vector<T_ArbPopup> out;
  auto read = [](const CMenu& m, int i) {
    CString t;
    m.GetMenuString(i, t, MF_BYPOSITION);
    const UINT state = m.GetMenuState(i, MF_BYPOSITION);
    return T_ArbItem{m.GetMenuItemID(i), t, (state & MF_CHECKED) != 0, (state & MF_GRAYED) != 0};
  };
  for (int i = 0; i < menu.GetMenuItemCount(); i++) {
    if (CMenu* sub = menu.GetSubMenu(i)) {
      T_ArbPopup popup{read(menu, i).text, {}};
      for (int k = 0; k < sub->GetMenuItemCount(); k++) popup.items.push_back(read(*sub, k));
      out.push_back(popup);
    } else {
      out.push_back({CString(), {read(menu, i)}});
    }
  }
  return out;
}

const T_ArbPopup* FindArbPopup(const std::vector<T_ArbPopup>& menu, const wchar_t* title)
{
  for (const auto& p : menu)
    if (p.title == CString(title)) return &p;
  return nullptr;
}

bool HasArbItem(const std::vector<T_ArbPopup>& menu, UINT id)
{
  for (const auto& p : menu)
    for (const auto& item : p.items)
      if (item.id == id) return true;
  return false;
}

// Every menu tracked while the object lives, answered with the next scripted command (0 when none is left).
struct CArbMenuRecorder
{
  CArbMenuRecorder()
  {
    Seen().clear();
    Answers().clear();
    platform::SetPopupMenuHook([](const CMenu& menu, int, int) {
      Seen().push_back(ReadArbMenu(menu));
      if (Answers().empty()) return 0u;
      const UINT answer = Answers().front();
      Answers().erase(Answers().begin());
      return answer;
    });
  }
  ~CArbMenuRecorder() { platform::SetPopupMenuHook(nullptr); }
  static std::vector<std::vector<T_ArbPopup>>& Seen()
  {
    static std::vector<std::vector<T_ArbPopup>> seen;
    return seen;
  }
  static std::vector<UINT>& Answers()
  {
    static std::vector<UINT> answers;
    return answers;
  }
};

// The frame's arbitrage operations as the view calls them.
struct CArbRecordingFrame : public IIoViewMainFrame
{
  CArbRecordingFrame() : before(GetIoViewMainFrame()) { SetIoViewMainFrame(this); }
  ~CArbRecordingFrame() override { SetIoViewMainFrame(before); }
  int NextViewId() override { return ++lastId; }
  void SwitchArbitrageView(const T_Arbitrage* pArbitrage, CIoViewBase* pView) override
  {
    switches++;
    lastModel = pArbitrage ? *pArbitrage : T_Arbitrage();
    lastView = pView;
  }
  BOOL ShowArbitrageReport(const T_Arbitrage* pArbitrage, CIoViewBase* pView) override
  {
    reports++;
    lastModel = pArbitrage ? *pArbitrage : T_Arbitrage();
    lastView = pView;
    return reportShown;
  }
  BOOL GoBackPage() override
  {
    backs++;
    return TRUE;
  }
  IIoViewMainFrame* before;
  int lastId = 700;
  int switches = 0;
  int reports = 0;
  int backs = 0;
  BOOL reportShown = TRUE;
  T_Arbitrage lastModel;
  CIoViewBase* lastView = nullptr;
};

CString FirstIndexIn(CIoViewKLineArbitrage& view, CChartRegion* pRegion)
{
  T_MerchNodeUserData* pData = view.GetMerchDatas().IsEmpty() ? nullptr : view.GetMerchDatas()[0];
  if (!pData) return CString();
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++)
    if (pData->aIndexs[i]->pRegion == pRegion) return pData->aIndexs[i]->m_strIndexName;
  return CString();
}

TEST(KLineArbitrage, MacdWaitsForACompleteModelInTheFirstSubChart)
{
  CArbFixture f;
  // A new view: one sub-chart; MACD is pending while there is no model.
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 1);
  EXPECT_EQ(f.view.GetPendingIndex().m_StrIndexName, CString(L"MACD"));
  EXPECT_EQ(f.view.GetPendingIndex().m_iRegionNumber, 0);
  // An incomplete model (no leg B) keeps it pending.
  PutCache(f.a, EKTBDay, DayBars(80, 20.0f));
  PutCache(f.b, EKTBDay, DayBars(80, 10.0f));
  f.view.SetArbitrage(f.Model(f.a, nullptr));
  EXPECT_EQ(f.view.GetPendingIndex().m_iRegionNumber, 0);
  EXPECT_TRUE(FirstIndexIn(f.view, f.view.GetSubRegions()[0].m_pSubRegionMain).IsEmpty());
  f.view.SetArbitrage(f.Model(f.a, f.b));
  EXPECT_EQ(f.view.GetPendingIndex().m_iRegionNumber, -1);
  EXPECT_EQ(FirstIndexIn(f.view, f.view.GetSubRegions()[0].m_pSubRegionMain), CString(L"MACD"));
  ASSERT_TRUE(f.WaitForSpread(80));

  // "增加副图" (and 1339's -5): MACD is shown, so KDJ, then the first sub-chart formula shown nowhere.
  f.view.SendMessage(KMsgChartTitleButton, (WPARAM)(INT_PTR)-5, 0);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 2);
  EXPECT_EQ(FirstIndexIn(f.view, f.view.GetSubRegions()[1].m_pSubRegionMain), CString(L"KDJ"));
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdAddSubRegion, 0);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 3);
  const CString third = FirstIndexIn(f.view, f.view.GetSubRegions()[2].m_pSubRegionMain);
  EXPECT_FALSE(third.IsEmpty());
  EXPECT_NE(third, CString(L"MACD"));
  EXPECT_NE(third, CString(L"KDJ"));
  // -6 removes the current sub-chart, only with a current region.
  f.view.SetPickedRegion(nullptr);
  f.view.SendMessage(KMsgChartTitleButton, (WPARAM)(INT_PTR)-6, 0);
  EXPECT_EQ(f.view.GetSubRegions().GetSize(), 3);
  f.view.SetPickedRegion(f.view.GetSubRegions()[2].m_pSubRegionMain);
  f.view.SendMessage(KMsgChartTitleButton, (WPARAM)(INT_PTR)-6, 0);
  EXPECT_EQ(f.view.GetSubRegions().GetSize(), 2);
}

TEST(KLineArbitrage, RegionMenusByRegion)
{
  CArbFixture f(1400);
  ASSERT_TRUE(f.ShowDaySpread());
  CArbMenuRecorder menus;
  auto& seen = CArbMenuRecorder::Seen();

  // The left y-axis: only the two-item axis pop-up; a choice sets the axis type.
  CArbMenuRecorder::Answers() = {101};
  f.view.OnRegionRButtonDown(f.view.GetRegionLeftY(), nullptr, nullptr, nullptr, 5, 50);
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_EQ(seen[0].size(), 2u);
  EXPECT_EQ(seen[0][0].items[0].text, CString(L"普通坐标"));
  EXPECT_TRUE(seen[0][0].items[0].checked);
  EXPECT_EQ(seen[0][1].items[0].text, CString(L"百分比坐标"));
  EXPECT_EQ(f.view.GetAxisYType(), 1);
  f.view.SetAxisYType(0);

  // The x-axis: no menu.
  seen.clear();
  EXPECT_FALSE(f.view.ShowArbRegionMenu(f.view.GetRegionXAxis(), nullptr, nullptr, 5, 5));
  EXPECT_TRUE(seen.empty());

  // The main region: menu 150 with the show type and the period checked, no 10 minutes, no current indicator
  // without an indicator curve; a show type chosen there takes effect.
  CArbMenuRecorder::Answers() = {CIoViewKLineArbitrage::KCmdShowTypeFirst + 2};
  const CRect plot = f.view.GetMainRegion()->GetPlotRect();
  f.view.OnRegionRButtonDown(f.view.GetMainRegion(), nullptr, nullptr, nullptr, plot.CenterPoint().x,
                             plot.CenterPoint().y);
  ASSERT_EQ(seen.size(), 1u);
  const auto& main = seen[0];
  const T_ArbPopup* types = FindArbPopup(main, L"套利价差类型");
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(types->items.size(), 4u);
  EXPECT_TRUE(types->items[0].checked);
  const T_ArbPopup* cycles = FindArbPopup(main, L"选择周期");
  ASSERT_NE(cycles, nullptr);
  EXPECT_EQ(cycles->items.size(), 12u);
  for (const auto& item : cycles->items) {
    EXPECT_NE(item.id, CIoViewKLine::KCmdIntervalFirst + 3u);
    EXPECT_EQ(item.checked, item.id == CIoViewKLine::KCmdIntervalFirst + ENTIDay) << item.text.Str();
  }
  EXPECT_NE(FindArbPopup(main, L"所有指标"), nullptr);
  EXPECT_NE(FindArbPopup(main, L"主图坐标"), nullptr);
  EXPECT_EQ(FindArbPopup(main, L"当前指标"), nullptr);
  EXPECT_TRUE(HasArbItem(main, 32782));
  EXPECT_TRUE(HasArbItem(main, 46078));
  EXPECT_TRUE(HasArbItem(main, 46803));
  EXPECT_EQ(f.view.GetArbShowType(), CIoViewKLineArbitrage::EASTKLine);

  // A sub-chart over its indicator curve: "当前指标" enabled, no "主图坐标"; with 6 sub-charts no "增加副图".
  seen.clear();
  CChartRegion* sub = f.view.GetSubRegions()[0].m_pSubRegionMain;
  ASSERT_GT(sub->GetCurveCount(), 0);
  f.view.OnRegionRButtonDown(sub, sub->GetCurve(0), nullptr, nullptr, 10, 10);
  ASSERT_EQ(seen.size(), 1u);
  const T_ArbPopup* current = FindArbPopup(seen[0], L"当前指标");
  ASSERT_NE(current, nullptr);
  for (const auto& item : current->items) EXPECT_FALSE(item.grayed) << item.text.Str();
  EXPECT_EQ(FindArbPopup(seen[0], L"主图坐标"), nullptr);
  EXPECT_TRUE(HasArbItem(seen[0], 32782));
  for (int i = 0; i < 6 && f.view.GetSubRegions().GetSize() < 6; i++) f.view.AddSubChart();
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 6);
  seen.clear();
  f.view.OnRegionRButtonDown(f.view.GetMainRegion(), nullptr, nullptr, nullptr, 20, 20);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(HasArbItem(seen[0], 32782));
  EXPECT_TRUE(HasArbItem(seen[0], 32783));
}

TEST(KLineArbitrage, ARightClickOnTheMainRegionPicksTheBarUnderIt)
{
  CArbFixture f;
  ASSERT_TRUE(f.ShowDaySpread());
  f.Picture();
  CArbMenuRecorder menus;
  CNodeSequence* spread = f.Spread()->m_pKLinesShow;
  ASSERT_NE(spread, nullptr);
  const auto& axis = f.view.GetMainRegion()->GetXAxisNodes();
  ASSERT_GT(spread->GetSize(), 2);
  ASSERT_GE(axis.GetSize(), spread->GetSize());
  const int y = f.view.GetMainRegion()->GetPlotRect().CenterPoint().y;
  // The first, a middle and the last shown bar, clicked off any curve: the picked node is the bar under the click.
  for (int i : {0, spread->GetSize() / 2, spread->GetSize() - 1}) {
    CNodeData expected;
    ASSERT_TRUE(spread->GetAt(i, expected));
    QTest::mouseClick(f.view.GetWidget(), Qt::RightButton, {}, QPoint(axis[i].m_iCenterPixel, y));
    charttest::Drain();
    EXPECT_EQ(f.view.GetPickedNode().m_iID, expected.m_iID) << i;
  }
  EXPECT_EQ(CArbMenuRecorder::Seen().size(), 3u);
}

TEST(KLineArbitrage, ViewCommandMessageAndPeriodCommands)
{
  CArbFixture f;
  ASSERT_TRUE(f.ShowDaySpread());
  CArbMenuRecorder menus;
  auto& seen = CArbMenuRecorder::Seen();
  // 0: the period pop-up; week chosen.
  CArbMenuRecorder::Answers() = {CIoViewKLine::KCmdIntervalFirst + ENTIWeek};
  f.view.SendMessage(KMsgChartTitleButton, 0, 0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].size(), 12u);
  EXPECT_EQ(f.Spread()->m_eTimeIntervalFull, ENTIWeek);
  // The 10-minute command changes nothing.
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdIntervalFirst + 3, 0);
  EXPECT_EQ(f.Spread()->m_eTimeIntervalFull, ENTIWeek);
  // 1: the common indicators; one chosen goes into the main region's place.
  seen.clear();
  CArbMenuRecorder::Answers() = {0};
  f.view.SendMessage(KMsgChartTitleButton, 1, 0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].empty());
}

TEST(KLineArbitrage, CommonIndicatorsMissingSaySo)
{
  // Without a model there is no spread record: 1339's 1 shows the warning instead of a menu.
  CArbFixture f;
  CArbMenuRecorder menus;
  static int boxes = 0;
  boxes = 0;
  platform::SetMessageBoxHook([](const platform::MessageBoxRequest& request) {
    EXPECT_NE(CString(request.text).Find(L"当前无可用指标"), -1);
    boxes++;
    return IDOK;
  });
  f.view.SendMessage(KMsgChartTitleButton, 1, 0);
  platform::SetMessageBoxHook(nullptr);
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(CArbMenuRecorder::Seen().empty());
}

TEST(KLineArbitrage, FiveAndEscapeReachTheFrame)
{
  CArbFixture f;
  CArbRecordingFrame frame;
  f.view.SetArbitrage(f.Model(f.a, f.b));
  MSG msg{};
  msg.hwnd = f.view.GetSafeHwnd();
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_F5;
  EXPECT_TRUE(f.view.PreTranslateMessage(&msg));
  EXPECT_EQ(frame.switches, 1);
  EXPECT_TRUE(frame.lastModel == f.Model(f.a, f.b));
  EXPECT_EQ(frame.lastView, &f.view);
  // Esc: the report shows the model; only when the frame cannot does Esc go back.
  EXPECT_TRUE(f.view.EscBack(TRUE));
  EXPECT_EQ(frame.reports, 1);
  EXPECT_EQ(frame.backs, 0);
  frame.reportShown = FALSE;
  f.view.EscBack(TRUE);
  EXPECT_EQ(frame.reports, 2);
  EXPECT_EQ(frame.backs, 1);
  // The menu's "内容切换" is F5's.
  f.view.SendMessage(WM_COMMAND, 46803, 0);
  EXPECT_EQ(frame.switches, 2);
}

TEST(KLineArbitrage, NodeNumberRules)
{
  struct T_Width
  {
    int width, n;
  };
  for (const T_Width& c : {T_Width{1000, 66}, {1500, 100}, {90, 10}, {0, 10}, {100000, 5000}})
    EXPECT_EQ(CIoViewKLineArbitrage::NodeNumberForWidth(c.width), c.n) << c.width;
  struct T_Zoom
  {
    int from, to;
  };
  for (const T_Zoom& c : {T_Zoom{12, 10}, {10, 10}, {100, 75}, {200, 150}})
    EXPECT_EQ(CIoViewKLineArbitrage::ZoomInCount(c.from), c.to) << c.from;
  for (const T_Zoom& c : {T_Zoom{4000, 4500}, {4900, 5000}, {5000, 5000}, {300, 400}, {10, 13}})
    EXPECT_EQ(CIoViewKLineArbitrage::ZoomOutCount(c.from), c.to) << c.from;
  // Read back from a page: the saved count and the right gap's 4, the default outside 10..5000.
  for (const T_Zoom& c : {T_Zoom{196, 200}, {0, 200}, {5, 200}, {6, 10}, {9, 13}, {4996, 5000}, {4997, 200}, {-20, 200}})
    EXPECT_EQ(CIoViewKLineArbitrage::NodeNumberFromSaved(c.from), c.to) << c.from;
  // The at-end window: K = N - gap at least 1, all bars when fewer.
  struct T_Window
  {
    int size, n, first, count;
  };
  for (const T_Window& c : {T_Window{100, 50, 54, 46}, {30, 50, 0, 30}, {100, 4, 99, 1}}) {
    int first = -1;
    int count = -1;
    ASSERT_TRUE(CIoViewKLineArbitrage::ArbAtEndWindow(c.size, c.n, 4, first, count));
    EXPECT_EQ(first, c.first) << c.size << " " << c.n;
    EXPECT_EQ(count, c.count) << c.size << " " << c.n;
  }
  int first = 0;
  int count = 0;
  EXPECT_FALSE(CIoViewKLineArbitrage::ArbAtEndWindow(0, 50, 4, first, count));
  // A rebuilt spread: at the newest bar N - 4; off it the old window, unless it no longer fits in the bars.
  struct T_Rebuild
  {
    int size, n;
    bool atEnd;
    int oldFirst, oldCount, first, count;
  };
  const T_Rebuild rebuilds[] = {
      {300, 104, true, -1, 0, 200, 100},   {300, 104, true, 150, 104, 200, 100}, {60, 104, true, -1, 0, 0, 60},
      {300, 104, false, 150, 100, 150, 100}, {300, 104, false, 200, 100, 200, 100}, {300, 104, false, 201, 100, 200, 100},
      {300, 104, false, -1, 100, 200, 100}, {300, 104, false, 10, 0, 200, 100},
  };
  for (const T_Rebuild& c : rebuilds) {
    ASSERT_TRUE(CIoViewKLineArbitrage::PlaceSpreadWindow(c.size, c.n, c.atEnd, c.oldFirst, c.oldCount, first, count));
    EXPECT_EQ(first, c.first) << c.size << " " << c.atEnd << " " << c.oldFirst << "+" << c.oldCount;
    EXPECT_EQ(count, c.count) << c.size << " " << c.atEnd << " " << c.oldFirst << "+" << c.oldCount;
  }
  EXPECT_FALSE(CIoViewKLineArbitrage::PlaceSpreadWindow(0, 104, true, -1, 0, first, count));
}

TEST(KLineArbitrage, ZoomAndUserPeriods)
{
  CArbFixture f;
  PutCache(f.a, EKTBDay, DayBars(300, 20.0f));
  PutCache(f.b, EKTBDay, DayBars(300, 10.0f));
  f.view.SetNodeNumber(104);
  f.view.SetArbitrage(f.Model(f.a, f.b));
  ASSERT_TRUE(f.WaitForSpread(300));
  EXPECT_EQ(f.Spread()->m_iShowCountInFullList, 100);
  // Zoom in: 100 shown -> N = 75, of which 71 bars at the end beside the right gap.
  ASSERT_TRUE(f.view.ArbZoomIn());
  EXPECT_EQ(f.view.GetNodeNumber(), 75);
  EXPECT_EQ(f.Spread()->m_iShowCountInFullList, 71);
  EXPECT_EQ(f.Spread()->m_iShowPosInFullList + f.Spread()->m_iShowCountInFullList, 300);
  // Zoom out: every leg holds the bars it asked for, so the view zooms and asks for older ones.
  ASSERT_TRUE(f.view.ArbZoomOut());
  EXPECT_EQ(f.view.GetNodeNumber(), 100);
  EXPECT_EQ(f.Spread()->m_iShowCountInFullList, 96);
  f.view.SetNodeNumber(104);
  // The whole history shown and every leg exhausted: refused.
  f.view.SetNodeNumber(400);
  f.view.UpdateArbitrageKLine();
  ASSERT_EQ(f.Spread()->m_iShowPosInFullList, 0);
  EXPECT_FALSE(f.view.ArbZoomOut());
  EXPECT_EQ(f.view.GetNodeNumber(), 400);
  f.view.SetNodeNumber(104);
  f.view.UpdateArbitrageKLine();
  // A leg without bars refuses.
  f.view.GetLegs()[1]->m_aNative.RemoveAll();
  EXPECT_FALSE(f.view.ArbZoomOut());
  EXPECT_EQ(f.view.GetNodeNumber(), 104);
  // N at 5000 refuses.
  f.view.SetNodeNumber(5000);
  EXPECT_FALSE(f.view.ArbZoomOut());

  // User periods: counts inside 1..720 minutes and 1..364 days only.
  struct T_Cycle
  {
    int kind, value, minutes, days;
  };
  const int days0 = f.Spread()->m_iTimeUserMultipleDays;
  const T_Cycle cases[] = {{ENTIMinuteUser, 720, 720, days0}, {ENTIMinuteUser, 721, 720, days0},
                           {ENTIDayUser, 364, 720, 364},      {ENTIDayUser, 0, 720, 364},
                           {ENTIDayUser, 365, 720, 364},      {ENTIMinuteUser, 3, 3, 364}};
  for (const T_Cycle& c : cases) {
    f.view.SetUserCycle(c.kind, c.value);
    EXPECT_EQ(f.Spread()->m_iTimeUserMultipleMinutes, c.minutes) << c.kind << " " << c.value;
    EXPECT_EQ(f.Spread()->m_iTimeUserMultipleDays, c.days) << c.kind << " " << c.value;
  }
  // A period change empties the legs and asks again.
  ASSERT_TRUE(f.view.SetArbInterval(ENTIWeek));
  EXPECT_EQ(f.Spread()->m_eTimeIntervalFull, ENTIWeek);
  EXPECT_FALSE(f.view.SetArbInterval(3));
  EXPECT_EQ(f.Spread()->m_eTimeIntervalFull, ENTIWeek);
}

// A drag over the bars (the chart engine hands the view the bar indices at both ends) shows that stretch, kept
// inside the shown window; ten bars or fewer, or a start past the bars, change nothing.
TEST(KLineArbitrage, ZoomToADraggedRange)
{
  struct T_Case
  {
    int start, end;
    bool zooms;
    int first, count;
  };
  // 300 bars, N = 104: 200..299 shown beside the right gap.
  const T_Case cases[] = {
      {220, 270, true, 220, 51},  {270, 220, true, 220, 51}, {100, 250, true, 200, 51}, {260, 400, true, 260, 40},
      {220, 230, true, 220, 11},  {220, 229, false, 200, 100}, {350, 400, false, 200, 100},
  };
  for (const T_Case& c : cases) {
    CArbFixture f;
    PutCache(f.a, EKTBDay, DayBars(300, 20.0f));
    PutCache(f.b, EKTBDay, DayBars(300, 10.0f));
    f.view.SetNodeNumber(104);
    f.view.SetArbitrage(f.Model(f.a, f.b));
    ASSERT_TRUE(f.WaitForSpread(300));
    ASSERT_EQ(f.Spread()->m_iShowPosInFullList, 200);
    static_cast<IChartViewHost&>(f.view).ZoomToRange(c.start, c.end);
    EXPECT_EQ(f.Spread()->m_iShowPosInFullList, c.first) << c.start << ".." << c.end;
    EXPECT_EQ(f.Spread()->m_iShowCountInFullList, c.count) << c.start << ".." << c.end;
    // N is the stretch and the gap of the window it was dragged in (at the newest bar: 4).
    EXPECT_EQ(f.view.GetNodeNumber(), c.zooms ? c.count + 4 : 104) << c.start << ".." << c.end;
    // The stretch stays shown once the spread is built again.
    f.view.UpdateArbitrageKLine();
    EXPECT_EQ(f.Spread()->m_iShowPosInFullList, c.first) << c.start << ".." << c.end;
    EXPECT_EQ(f.Spread()->m_iShowCountInFullList, c.count) << c.start << ".." << c.end;
  }
}

// At the newest bar the window holds N - 4 bars and the right gap's 4 free slots fill the plot to N; Ctrl+Left
// and Ctrl+Right move it by a bar, off the newest bar with the count it had and back with N - 4 again (the window
// does not shrink at each return). In the two-legs show type leg B's curve covers the shown bars.
TEST(KLineArbitrage, TheWindowLeavesTheRightGapAtTheNewestBar)
{
  CArbFixture f;
  // The legs hold the newest 300 of 360 days; the 60 before come later.
  const CArray<CKLine> longerA = DayBars(360, 20.0f);
  const CArray<CKLine> longerB = DayBars(360, 10.0f);
  auto newest = [](const CArray<CKLine>& bars, int n) {
    CArray<CKLine> out;
    for (INT_PTR i = bars.GetSize() - n; i < bars.GetSize(); i++) out.Add(bars[i]);
    return out;
  };
  PutCache(f.a, EKTBDay, newest(longerA, 300));
  PutCache(f.b, EKTBDay, newest(longerB, 300));
  f.view.SetNodeNumber(104);
  f.view.SetArbitrage(f.Model(f.a, f.b));
  ASSERT_TRUE(f.WaitForSpread(300));
  f.view.SetArbShowType(CIoViewKLineArbitrage::EASTLegs);
  const QImage picture = f.Picture();
  charttest::SavePng(picture, "arbitrage_right_gap.png");
  T_MerchNodeUserData* spread = f.Spread();
  auto axisNodes = [&]() { return (int)f.view.GetMainRegion()->GetXAxisNodes().GetSize(); };
  auto legBCoversTheWindow = [&]() {
    const CNodeSequence* legB = f.view.GetLegBNodes();
    const CArray<CKLine>& bars = spread->m_aKLinesFull;
    return legB->GetSize() == spread->m_iShowCountInFullList &&
           legB->m_aNodes[0].m_iID == bars[spread->m_iShowPosInFullList].m_TimeCurrent.GetTime();
  };
  EXPECT_EQ(spread->m_iShowPosInFullList, 200);
  EXPECT_EQ(spread->m_iShowCountInFullList, 100);
  EXPECT_EQ(axisNodes(), 104);
  EXPECT_TRUE(legBCoversTheWindow());
  f.view.SetFocus();
  struct T_Step
  {
    Qt::Key key;
    int first, count, nodes;
  };
  const T_Step steps[] = {{Qt::Key_Left, 199, 100, 100}, {Qt::Key_Left, 198, 100, 100},
                          {Qt::Key_Right, 199, 100, 100}, {Qt::Key_Right, 200, 100, 104},
                          {Qt::Key_Left, 199, 100, 100},  {Qt::Key_Right, 200, 100, 104}};
  for (const T_Step& step : steps) {
    QTest::keyClick(f.view.GetWidget(), step.key, Qt::ControlModifier);
    charttest::Drain();
    f.Picture();
    EXPECT_EQ(spread->m_iShowPosInFullList, step.first) << step.first;
    EXPECT_EQ(spread->m_iShowCountInFullList, step.count) << step.first;
    EXPECT_EQ(axisNodes(), step.nodes) << step.first;
    EXPECT_TRUE(legBCoversTheWindow()) << step.first;
    EXPECT_EQ(f.view.GetNodeNumber(), 104);
  }
  // Older bars arriving in front of a window off the newest bar leave the same bars shown.
  QTest::keyClick(f.view.GetWidget(), Qt::Key_Left, Qt::ControlModifier);
  const CGmtTime firstShown = spread->m_aKLinesFull[spread->m_iShowPosInFullList].m_TimeCurrent;
  PutCache(f.a, EKTBDay, longerA);
  PutCache(f.b, EKTBDay, longerB);
  f.view.OnVDataMerchKLineUpdate(f.a);
  f.view.OnVDataMerchKLineUpdate(f.b);
  ASSERT_TRUE(f.WaitForSpread(360));
  EXPECT_EQ(spread->m_aKLinesFull[spread->m_iShowPosInFullList].m_TimeCurrent, firstShown);
  EXPECT_EQ(spread->m_iShowCountInFullList, 100);
  EXPECT_TRUE(legBCoversTheWindow());
}

// Down with legs whose bars share no time (no spread bar yet): N grows, and each leg is asked for the bars before
// its oldest one; the chart stays empty until bars at common times come.
TEST(KLineArbitrage, DownWithoutASpreadBarAsksTheLegsForOlderBars)
{
  CArbFixture f;
  // Leg A's 400 days end where leg B's 400 begin.
  CArray<CKLine> early = DayBars(800, 20.0f);
  CArray<CKLine> a;
  CArray<CKLine> b;
  for (int i = 0; i < 800; i++) (i < 400 ? a : b).Add(early[i]);
  PutCache(f.a, EKTBDay, a);
  PutCache(f.b, EKTBDay, b);
  f.view.SetNodeNumber(200);
  f.view.SetArbitrage(f.Model(f.a, f.b));
  charttest::Drain();
  ASSERT_EQ(f.SpreadBars(), 0);
  ASSERT_EQ(f.view.GetLegs().size(), 2u);
  for (const auto& leg : f.view.GetLegs()) ASSERT_EQ(leg->m_aNative.GetSize(), 400);
  const size_t asked = f.manager.OfType(ECTReqMerchKLine).size();
  f.view.SetFocus();
  QTest::keyClick(f.view.GetWidget(), Qt::Key_Down);
  EXPECT_EQ(f.view.GetNodeNumber(), 267);
  const auto klines = f.manager.OfType(ECTReqMerchKLine);
  ASSERT_EQ(klines.size(), asked + 2);
  for (size_t i = asked; i < klines.size(); i++) {
    const auto* req = static_cast<const CMmiReqMerchKLine*>(klines[i].req.get());
    const CArray<CKLine>& legBars = req->m_StrCode == f.a->m_StrCode ? a : b;
    EXPECT_EQ(req->m_eReqType, ERTCountBefore);
    EXPECT_EQ(req->m_TimeStart, legBars[0].m_TimeCurrent) << req->m_StrCode.Str();
    // (2 N - G) bars less the 399 before the oldest one held, with the gap of no window.
    EXPECT_EQ(req->m_iCount, (2 * 267 - 4) - 399) << req->m_StrCode.Str();
  }
  EXPECT_EQ(f.SpreadBars(), 0);
  // The zoom builds the spread there and then from what the legs hold: bars that have just come (their rebuild
  // still pending on the timer) show before the key returns.
  PutCache(f.a, EKTBDay, early);
  PutCache(f.b, EKTBDay, DayBars(800, 10.0f));
  f.view.OnVDataMerchKLineUpdate(f.a);
  f.view.OnVDataMerchKLineUpdate(f.b);
  ASSERT_EQ(f.SpreadBars(), 0);
  ASSERT_TRUE(f.view.ArbZoomOut());
  EXPECT_EQ(f.view.GetNodeNumber(), 356);
  EXPECT_EQ(f.SpreadBars(), 800);
  EXPECT_EQ(f.Spread()->m_iShowCountInFullList, 352);
  // A leg still without bars refuses: nothing is asked.
  PutCache(f.b, EKTBDay, CArray<CKLine>());
  f.view.OnVDataMerchKLineUpdate(f.b);
  charttest::Drain();
  const size_t before = f.manager.OfType(ECTReqMerchKLine).size();
  EXPECT_FALSE(f.view.ArbZoomOut());
  EXPECT_EQ(f.view.GetNodeNumber(), 356);
  EXPECT_EQ(f.manager.OfType(ECTReqMerchKLine).size(), before);
}

TEST(KLineArbitrage, ValueStripShowsTheSpreadBarWithTheModelsDecimals)
{
  CArbFixture f;
  PutCache(f.a, EKTBDay, DayBars(60, 20.0f));
  PutCache(f.b, EKTBDay, DayBars(60, 10.0f));
  T_Arbitrage model = f.Model(f.a, f.b);
  model.m_iSaveDec = 3;
  f.view.SetArbitrage(model);
  ASSERT_TRUE(f.WaitForSpread(60));
  // The cross on the newest bar: the labels, then the cursor value, open, close and average with 3 decimals.
  f.view.MoveCross(0);
  CGridCtrl& grid = f.view.GetNodeInfoGrid();
  ASSERT_EQ(grid.GetColumnCount(), 10);
  EXPECT_EQ(grid.GetItemText(0, 2), CString(L" 数值"));
  EXPECT_EQ(grid.GetItemText(0, 4), CString(L" 开盘"));
  EXPECT_EQ(grid.GetItemText(0, 6), CString(L" 收盘"));
  EXPECT_EQ(grid.GetItemText(0, 8), CString(L" 均价"));
  EXPECT_FALSE(grid.GetItemText(0, 0).IsEmpty());
  const CKLine& last = f.Spread()->m_aKLinesFull[59];
  CString close;
  close.Format(L"%.3f", last.m_fPriceClose);
  EXPECT_NE(grid.GetItemText(0, 7).Find(close), -1) << grid.GetItemText(0, 7).Str() << " " << close.Str();
  for (int c : {3, 5, 7, 9}) EXPECT_FALSE(grid.GetItemText(0, c).IsEmpty()) << c;
  // A spread below 0 reads as its value, whatever the bar before was (no direction mark in front).
  T_Arbitrage below = f.Model(f.b, f.a);
  below.m_iSaveDec = 3;
  f.view.SetArbitrage(below);
  ASSERT_TRUE(f.WaitForSpread(60));
  f.view.MoveCross(0);
  CString negative;
  negative.Format(L"%.3f", f.Spread()->m_aKLinesFull[59].m_fPriceClose);
  ASSERT_EQ(negative.Left(1), CString(L"-"));
  EXPECT_EQ(grid.GetItemText(0, 7), negative);
}

TEST(KLineArbitrage, TipsOfTheSpreadAndOfAnIndicator)
{
  CArbFixture f;
  PutCache(f.a, EKTBDay, DayBars(60, 20.0f));
  PutCache(f.b, EKTBDay, DayBars(60, 10.0f));
  T_Arbitrage model = f.Model(f.a, f.b);
  model.m_iSaveDec = 3;
  f.view.SetArbitrage(model);
  ASSERT_TRUE(f.WaitForSpread(60));
  CNodeSequence* spread = f.Spread()->m_pKLinesShow;
  ASSERT_NE(spread, nullptr);
  CNodeData node;
  ASSERT_TRUE(spread->GetAt(spread->GetSize() - 1, node));
  // The spread bar: time, open, close and average with the model's decimals; no high, low or volume.
  const CString tip = f.view.ArbNodeTipText(f.view.GetKLineCurve(), spread, node);
  CString expected;
  expected.Format(L"\n开: %.3f\n收: %.3f\n均: %.3f\n", node.m_fOpen, node.m_fClose, node.m_fAvg);
  EXPECT_EQ(tip.Left(3), CString(L"时: "));
  EXPECT_NE(tip.Find(expected), -1) << tip.Str();
  EXPECT_EQ(tip.Find(L"高"), -1);
  // An indicator curve: its name and value.
  CChartRegion* sub = f.view.GetSubRegions()[0].m_pSubRegionMain;
  ASSERT_GT(sub->GetCurveCount(), 0);
  CChartCurve* curve = sub->GetCurve(0);
  ASSERT_NE(curve->GetNodes(), nullptr);
  CNodeData value;
  ASSERT_TRUE(curve->GetNodes()->GetAt(curve->GetNodes()->GetSize() - 1, value));
  const CString indicator = f.view.ArbNodeTipText(curve, curve->GetNodes(), value);
  EXPECT_NE(indicator.Find(curve->GetNodes()->GetName() + L": "), -1) << indicator.Str();
  // Hovering shows it, leaving the node hides it; marks give no tip here.
  f.view.OnCurveHover(f.view.GetMainRegion(), f.view.GetKLineCurve(), spread, &node, 100, 100, 0);
  EXPECT_EQ(f.view.GetNodeTipText(), tip);
  f.view.OnCurveHover(f.view.GetMainRegion(), nullptr, nullptr, nullptr, 100, 100, 0);
  EXPECT_TRUE(f.view.GetNodeTipText().IsEmpty());
  CString title;
  CString text;
  EXPECT_FALSE(f.view.GetTipText(100, 100, title, text));
}

TEST(KLineArbitrage, SavedStateInTheElement)
{
  CArbFixture f;
  PutCache(f.a, EKTBDay, DayBars(300, 20.0f));
  PutCache(f.b, EKTBDay, DayBars(300, 10.0f));
  f.view.SetNodeNumber(104);
  f.view.SetArbitrage(f.Model(f.a, f.b));
  ASSERT_TRUE(f.WaitForSpread(300));
  f.view.SetArbShowType(CIoViewKLineArbitrage::EASTKLine);
  const CString xml = f.view.ToXml();
  // The shown count (N less the right gap), the period and the bars' drawer; the view keeps its N.
  EXPECT_NE(xml.Find(L"NodeNumber=\"100\""), -1) << xml.Str();
  EXPECT_NE(xml.Find(L"KLineInterval=\"1\""), -1) << xml.Str();
  EXPECT_NE(xml.Find(L"KLineDrawType=\"8\""), -1) << xml.Str();
  EXPECT_NE(xml.Find(L"PickSubRegion=\"0\""), -1) << xml.Str();
  EXPECT_NE(xml.Find(L"ArbShowType=\"2\""), -1) << xml.Str();
  // The view's own attributes are these two, each framed by blanks; the K-line view's drawing style is not one.
  EXPECT_EQ(f.view.GetXmlExtraAttributes(), CString(L" PickSubRegion=\"0\"  ArbShowType=\"2\" "));
  EXPECT_EQ(xml.Find(L"KlineDrawStyle"), -1) << xml.Str();
  EXPECT_EQ(f.view.GetNodeNumber(), 104);
  // Read back, the shown count and the right gap give the same N again.
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.GetString()).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  CArbFixture g;
  ASSERT_TRUE(g.view.FromXml(doc.RootElement()));
  EXPECT_EQ(g.view.GetNodeNumber(), 104);
  EXPECT_EQ(g.view.GetXmlExtraAttributes(), f.view.GetXmlExtraAttributes());
  // PickSubRegion outside the sub-charts is not written.
  f.view.SetCurrentSubRegion(3);
  EXPECT_EQ(f.view.GetXmlExtraAttributes().Find(L"PickSubRegion"), -1);
}

TEST(KLineArbitrage, TheRegistryMakesTheViewByItsCommand)
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(33371);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(CString(record->m_StrLongName), CString(L"套利K线"));
  ASSERT_NE(record->m_pIoViewClass, nullptr);
  std::unique_ptr<CObject> made(record->m_pIoViewClass->CreateObject());
  EXPECT_NE(dynamic_cast<CIoViewKLineArbitrage*>(made.get()), nullptr);
}

}  // namespace

// ---- the main chart's value axis ----

TEST(KLineArbitrage, AxisModesAndBases)
{
  struct T_Case
  {
    int axisType, showType, mode;
    bool hasBase;
  };
  for (const T_Case& c : {T_Case{0, CIoViewKLineArbitrage::EASTLegs, 1, true}, T_Case{0, CIoViewKLineArbitrage::EASTLegs, 0, false},
                          T_Case{0, CIoViewKLineArbitrage::EASTClose, 0, true}, T_Case{1, CIoViewKLineArbitrage::EASTLegs, 1, true},
                          T_Case{2, CIoViewKLineArbitrage::EASTLegs, 2, true}, T_Case{2, CIoViewKLineArbitrage::EASTKLine, 2, true}})
    EXPECT_EQ(CIoViewKLineArbitrage::ArbCurveAxisMode(c.axisType, c.hasBase, c.showType), c.mode)
        << c.axisType << " " << c.showType << " " << c.hasBase;
  // Bases: the first valid open; logarithmic the second-last valid close, or the last open alone.
  CArbFixture f;
  CChartCurve& curve = *f.view.GetMainRegion()->CreateCurve(CChartCurve::KValueClose);
  CNodeSequence& nodes = *f.view.CreateNodes();
  curve.AttachNodes(&nodes);
  float base = 0.0f;
  EXPECT_FALSE(CIoViewKLineArbitrage::ArbAxisBase(&curve, 0, base));
  CNodeData empty;
  empty.m_iFlag = CNodeData::KEmpty;
  nodes.Add(empty);
  CNodeData one;
  one.m_fOpen = 5.0f;
  one.m_fClose = 6.0f;
  nodes.Add(one);
  ASSERT_TRUE(CIoViewKLineArbitrage::ArbAxisBase(&curve, 2, base));
  EXPECT_FLOAT_EQ(base, 5.0f);
  CNodeData two;
  two.m_fOpen = 7.0f;
  two.m_fClose = 8.0f;
  nodes.Add(two);
  for (const auto& [type, expected] : {std::pair<int, float>{0, 5.0f}, {1, 5.0f}, {2, 6.0f}}) {
    ASSERT_TRUE(CIoViewKLineArbitrage::ArbAxisBase(&curve, type, base)) << type;
    EXPECT_FLOAT_EQ(base, expected) << type;
  }
}

TEST(KLineArbitrage, MainAxisLabelsFollowTheAxisType)
{
  CArbFixture f;
  PutCache(f.a, EKTBDay, DayBars(120, 20.0f));
  // Leg B drifts down, so the spread rises.
  CArray<CKLine> barsB = DayBars(120, 10.0f);
  for (INT_PTR i = 0; i < barsB.GetSize(); i++)
    for (float* p : {&barsB[i].m_fPriceOpen, &barsB[i].m_fPriceClose, &barsB[i].m_fPriceHigh, &barsB[i].m_fPriceLow,
                     &barsB[i].m_fPriceAvg})
      *p *= 1.0f - 0.002f * (float)i;
  PutCache(f.b, EKTBDay, barsB);
  T_Arbitrage model = f.Model(f.a, f.b);
  model.m_iSaveDec = 3;
  f.view.SetArbitrage(model);
  ASSERT_TRUE(f.WaitForSpread(120));
  CChartRegion* main = f.view.GetMainRegion();
  ASSERT_NE(main, nullptr);
  // What each label must read: leg A's prices, the spread's, percentages, or percentages over prices.
  enum E_Reads { ELegA, ESpread, EPercent, ELog };
  struct T_Case
  {
    int showType, axisType, curveMode;
    E_Reads reads;
    const char* png;
  };
  const T_Case cases[] = {
      {CIoViewKLineArbitrage::EASTLegs, 0, 1, ELegA, "arbitrage_axis_legs_normal.png"},
      {CIoViewKLineArbitrage::EASTLegs, 1, 1, EPercent, "arbitrage_axis_legs_percent.png"},
      {CIoViewKLineArbitrage::EASTClose, 0, 0, ESpread, "arbitrage_axis_close_normal.png"},
      {CIoViewKLineArbitrage::EASTKLine, 1, 1, EPercent, "arbitrage_axis_bars_percent.png"},
      {CIoViewKLineArbitrage::EASTClose, 2, 2, ELog, "arbitrage_axis_close_log.png"},
  };
  for (const T_Case& c : cases) {
    f.view.SetArbShowType(c.showType);
    f.view.SetAxisYType(c.axisType);
    charttest::SavePng(f.Picture(), c.png);
    const auto& bars = f.Spread()->m_aKLinesFull;
    const CChartCurve* curve = f.view.GetKLineCurve();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetAxisMode(), c.curveMode) << c.png;
    // The spread record holds leg A's prices in the two-legs type, the spread otherwise (never percentages).
    float lo = 1e30f, hi = -1e30f;
    for (INT_PTR i = 0; i < bars.GetSize(); i++) {
      lo = std::min(lo, bars[i].m_fPriceLow);
      hi = std::max(hi, bars[i].m_fPriceHigh);
    }
    if (c.reads == ELegA) {
      EXPECT_GT(lo, 19.0f) << c.png;
    }
    if (c.reads == ESpread) {
      EXPECT_LT(hi, 15.0f) << c.png;
    }
    const auto& divides = main->GetYDivides();
    ASSERT_GE(divides.GetSize(), c.reads == ELog ? 2 : 3) << c.png;
    for (INT_PTR i = 0; i < divides.GetSize(); i++) {
      const CString text = divides[i].m_StrText;
      const std::wstring s = text.Str();
      if (c.reads == EPercent) {
        EXPECT_EQ(text.Right(1), CString(L"%")) << c.png << " " << platform::WideToUtf8(s);
      } else if (c.reads == ELog) {
        if (text.Find(L"%") < 0) {
          EXPECT_NEAR(std::stof(platform::WideToUtf8(s)), bars[bars.GetSize() - 2].m_fPriceClose, 0.001f) << platform::WideToUtf8(s);
        }
      } else {
        EXPECT_EQ(text.Find(L"%"), -1) << c.png << " " << platform::WideToUtf8(s);
        // The model's 3 decimals, and the value (of leg A, or the spread) the line stands at.
        ASSERT_GE(text.Find(L"."), 0) << platform::WideToUtf8(s);
        EXPECT_EQ(text.GetLength() - text.Find(L".") - 1, 3) << platform::WideToUtf8(s);
        int y = 0;
        ASSERT_TRUE(curve->ValueToY(std::stof(platform::WideToUtf8(s)), y, FALSE)) << platform::WideToUtf8(s);
        EXPECT_NEAR(y + main->GetRect().top, divides[i].m_iPosPixel, 1) << c.png << " " << platform::WideToUtf8(s);
      }
    }
  }
  // Two legs on a plain axis start together: both first shown opens at one height.
  f.view.SetArbShowType(CIoViewKLineArbitrage::EASTLegs);
  f.view.SetAxisYType(0);
  f.Picture();
  CChartCurve* legB = f.view.GetLegBCurve();
  ASSERT_NE(legB, nullptr);
  EXPECT_EQ(legB->GetAxisMode(), 1);
  CNodeData firstA, firstB;
  ASSERT_TRUE(f.view.GetKLineCurve()->GetNthValidNode(0, firstA));
  ASSERT_TRUE(legB->GetNthValidNode(0, firstB));
  EXPECT_GT(std::fabs(firstA.m_fOpen - firstB.m_fOpen), 5.0f);
  int yA = 0, yB = 0;
  ASSERT_TRUE(f.view.GetKLineCurve()->ValueToY(firstA.m_fOpen, yA, FALSE));
  ASSERT_TRUE(legB->ValueToY(firstB.m_fOpen, yB, FALSE));
  EXPECT_EQ(yA, yB);
}

// ---- chart-engine callbacks ----

TEST(KLineArbitrage, DroppedIndicatorsLeaveOrStay)
{
  CArbFixture f;
  ASSERT_TRUE(f.ShowDaySpread());
  CChartRegion* sub = f.view.GetSubRegions()[0].m_pSubRegionMain;
  ASSERT_EQ(FirstIndexIn(f.view, sub), CString(L"MACD"));
  ASSERT_GT(sub->GetCurveCount(), 0);
  CChartCurve* macd = sub->GetCurve(0);
  // Dropped on the main chart: nothing moves, and the curve dropped is still the one the chart holds.
  f.view.OnCurveDropped(sub, macd, f.view.GetMainRegion());
  EXPECT_EQ(FirstIndexIn(f.view, sub), CString(L"MACD"));
  ASSERT_GT(sub->GetCurveCount(), 0);
  EXPECT_EQ(sub->GetCurve(0), macd);
  EXPECT_TRUE(FirstIndexIn(f.view, f.view.GetMainRegion()).IsEmpty());
  // The spread's own curve never leaves; an indicator taken out is removed, the spread stays built.
  f.view.OnCurveDropped(f.view.GetMainRegion(), f.view.GetKLineCurve(), nullptr);
  EXPECT_NE(f.view.GetKLineCurve(), nullptr);
  f.view.OnCurveDropped(sub, macd, nullptr);
  EXPECT_TRUE(FirstIndexIn(f.view, sub).IsEmpty());
  EXPECT_EQ(f.SpreadBars(), 80);
  // A press in a sub-chart does not make it current.
  f.view.SendMessage(KMsgChartTitleButton, (WPARAM)(INT_PTR)-5, 0);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 2);
  const int current = f.view.GetCurrentSubRegion();
  CChartRegion* other = f.view.GetSubRegions()[current == 0 ? 1 : 0].m_pSubRegionMain;
  f.view.OnRegionLButtonDown(other, 10, 10, 0);
  EXPECT_EQ(f.view.GetCurrentSubRegion(), current);
}

// ---- the time axis, the cross time and the curve value texts ----

TEST(KLineArbitrage, TimeAxisLabelsByPeriod)
{
  // Bars around a new year: 2025/12/30 10:00, 12/30 10:30, 12/31 10:00, 2026/01/02 10:00, 2026/02/02 10:00.
  const CGmtTime times[] = {CGmtTime(2025, 12, 30, 10, 0, 0), CGmtTime(2025, 12, 30, 10, 30, 0),
                            CGmtTime(2025, 12, 31, 10, 0, 0), CGmtTime(2026, 1, 2, 10, 0, 0),
                            CGmtTime(2026, 2, 2, 10, 0, 0)};
  CArray<int64_t> ids;
  for (const CGmtTime& t : times) ids.Add(t.GetTime());
  CArray<CAxisNode, CAxisNode&> nodes;
  CIoViewKLine::LayoutXAxisNodes(CRect(0, 0, 108, 50), 9, ids, nodes);
  ASSERT_EQ(nodes.GetSize(), 5);
  struct T_Case
  {
    int interval, kind;
    std::vector<std::pair<int, CString>> labels;  // node, text
  };
  const CString first = CIoViewKLine::TimeAxisDateLabel(times[0]);
  const CString year = CIoViewKLine::TimeAxisDateLabel(times[3]);
  const T_Case cases[] = {
      {ENTIMinute5, 1, {{0, first}, {2, L"31"}, {3, year}, {4, L"02"}}},
      {ENTIMinuteUser, 1, {{0, first}, {2, L"31"}, {3, year}, {4, L"02"}}},
      {ENTIDay, 2, {{0, first}, {3, year}, {4, L"02"}}},
      {ENTIWeek, 2, {{0, first}, {3, year}, {4, L"02"}}},
      {ENTIMonth, 3, {{0, first}, {3, year}}},
      {ENTIQuarter, 3, {{0, first}, {3, year}}},
      {ENTIYear, 0, {{0, first}}},
      {ENTIMinute10, -1, {}},
  };
  for (const T_Case& c : cases) {
    EXPECT_EQ(CIoViewKLineArbitrage::ArbTimeLabelKind(c.interval), c.kind) << c.interval;
    CArray<CAxisDivide, CAxisDivide&> divides;
    CIoViewKLineArbitrage::ArbTimeLabels(nodes, c.kind, RGB(1, 2, 3), divides);
    ASSERT_EQ(divides.GetSize(), (INT_PTR)c.labels.size()) << c.interval;
    for (size_t i = 0; i < c.labels.size(); i++) {
      EXPECT_EQ(divides[i].m_iPosPixel, nodes[c.labels[i].first].m_iCenterPixel) << c.interval << " " << i;
      EXPECT_EQ(divides[i].m_StrText, c.labels[i].second) << c.interval << " " << i;
      // Dates are long labels, days and months short ones; all in the axis colour.
      EXPECT_EQ(divides[i].m_iLevel, c.labels[i].second.GetLength() > 2 ? 1 : 3) << c.interval << " " << i;
      EXPECT_EQ(divides[i].m_clrText, RGB(1, 2, 3));
    }
  }
  // The cross's time text: minutes with the time of day, the rest as a date with its weekday.
  for (const auto& [interval, expected] :
       {std::pair<int, CString>{ENTIMinute, L"12/30 10:30"}, {ENTIMinute60, L"12/30 10:30"},
        {ENTIMinuteUser, L"12/30 10:30"}, {ENTIDay, CIoViewKLine::TimeAxisDateLabel(times[1])},
        {ENTIMonth, CIoViewKLine::TimeAxisDateLabel(times[1])}})
    EXPECT_EQ(CIoViewKLineArbitrage::ArbCrossTimeText(times[1], interval), expected) << interval;
}

TEST(KLineArbitrage, TimeAxisGapAndCurveValueText)
{
  CArbFixture f;
  PutCache(f.a, EKTBDay, DayBars(60, 20.0f));
  PutCache(f.b, EKTBDay, DayBars(60, 10.0f));
  T_Arbitrage model = f.Model(f.a, f.b);
  model.m_iSaveDec = 3;
  f.view.SetArbitrage(model);
  ASSERT_TRUE(f.WaitForSpread(60));
  const QImage picture = f.Picture();
  charttest::SavePng(picture, "arbitrage_time_axis.png");
  CChartRegion* main = f.view.GetMainRegion();
  const auto& nodes = main->GetXAxisNodes();
  const int shown = (int)f.view.GetKLineCurve()->GetNodes()->GetSize();
  // At the newest bar the shown bars and 4 free bars share the plot (deflated by 2, 1, 1, 1, less 2); the free
  // ones are nodes without a time, and no label stands on them. No right margin beside the plot: that is the
  // K-line view's gap.
  EXPECT_EQ(main->GetRightMargin(), 0);
  ASSERT_EQ(nodes.GetSize(), shown + 4);
  for (int k = 0; k < (int)nodes.GetSize(); k++) EXPECT_EQ(nodes[k].m_iTime == 0, k >= shown) << k;
  for (INT_PTR i = 0; i < main->GetXDivides().GetSize(); i++)
    EXPECT_LE(main->GetXDivides()[i].m_iPosPixel, nodes[shown - 1].m_iEndPixel) << i;
  EXPECT_EQ(nodes[shown].m_iStartPixel, nodes[shown - 1].m_iEndPixel + 1);
  EXPECT_LE(nodes[shown + 3].m_iEndPixel, main->GetPlotRect().right - 1);
  const CRect plot = main->GetPlotRect();
  EXPECT_FLOAT_EQ(nodes[0].m_fPixelWidth, CIoViewKLine::CalcBarWidth(plot.Width() - 5, shown + 4));
  EXPECT_NE(CIoViewKLine::CalcBarWidth(plot.Width() - 5, shown + 4), CIoViewKLine::CalcBarWidth(plot.Width() - 5, shown));
  EXPECT_EQ(nodes[0].m_iStartPixel, plot.left + 2);
  EXPECT_GE(plot.right - 1 - nodes[shown - 1].m_iEndPixel, (int)(4 * nodes[0].m_fPixelWidth));
  // Sub-charts copy the main chart's nodes.
  EXPECT_EQ(f.view.GetSubRegions()[0].m_pSubRegionMain->GetXAxisNodes().GetSize(), nodes.GetSize());
  // The curve value text: the last close with the model's 3 decimals, or the close under the cursor.
  CChartCurve* curve = f.view.GetKLineCurve();
  CNodeSequence* seq = curve->GetNodes();
  CString text;
  ASSERT_TRUE(f.view.GetCurveValueText(curve, 0, 0, TRUE, text));
  CString expected;
  expected.Format(L":%.3f", seq->m_aNodes[seq->GetSize() - 1].m_fClose);
  EXPECT_EQ(text, expected);
  const int x = nodes[5].m_iCenterPixel;
  ASSERT_TRUE(f.view.GetCurveValueText(curve, x, 0, FALSE, text));
  expected.Format(L":%.3f", seq->m_aNodes[5].m_fClose);
  EXPECT_EQ(text, expected);
  // An invalid node reads as 0 in the model's decimals; a sub-chart's curve gets no text from here.
  seq->m_aNodes[seq->GetSize() - 1].m_fClose = 3.4028235e38f;
  ASSERT_TRUE(f.view.GetCurveValueText(curve, 0, 0, TRUE, text));
  EXPECT_EQ(text, CString(L":0.000"));
  CChartRegion* sub = f.view.GetSubRegions()[0].m_pSubRegionMain;
  ASSERT_GT(sub->GetCurveCount(), 0);
  EXPECT_FALSE(f.view.GetCurveValueText(sub->GetCurve(0), 0, 0, TRUE, text));
}

// ---- cycling a sub-chart's indicator ----

TEST(KLineArbitrage, HomeAndEndCycleTheCurrentSubChartsIndicator)
{
  CStringArray names;
  for (const wchar_t* n : {L"KDJ", L"MACD", L"RSI"}) names.Add(n);
  struct T_Case
  {
    const wchar_t* current;
    bool previous;
    const wchar_t* next;
  };
  for (const T_Case& c : {T_Case{L"MACD", false, L"RSI"}, T_Case{L"MACD", true, L"KDJ"}, T_Case{L"RSI", false, L"KDJ"},
                          T_Case{L"KDJ", true, L"RSI"}, T_Case{L"", false, L"KDJ"}, T_Case{L"WR", true, L"KDJ"}})
    EXPECT_EQ(CIoViewKLineArbitrage::NextCycledIndex(names, c.current, c.previous), CString(c.next))
        << platform::WideToUtf8(c.current) << " " << c.previous;
  EXPECT_TRUE(CIoViewKLineArbitrage::NextCycledIndex(CStringArray(), L"MACD", false).IsEmpty());

  CArbFixture f;
  ASSERT_TRUE(f.ShowDaySpread());
  CChartRegion* sub = f.view.GetSubRegions()[0].m_pSubRegionMain;
  ASSERT_EQ(FirstIndexIn(f.view, sub), CString(L"MACD"));
  // End steps on, Home back; the sub-chart holds one indicator at every step.
  f.view.OnKeyEnd();
  const CString after = FirstIndexIn(f.view, sub);
  EXPECT_FALSE(after.IsEmpty());
  EXPECT_NE(after, CString(L"MACD"));
  T_MerchNodeUserData* pData = f.Spread();
  int inSub = 0;
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++) inSub += pData->aIndexs[i]->pRegion == sub;
  EXPECT_EQ(inSub, 1);
  f.view.OnKeyHome();
  EXPECT_EQ(FirstIndexIn(f.view, sub), CString(L"MACD"));
}

// A view whose value axis holds fewer characters.
class CNarrowAxisArbitrage : public CIoViewKLineArbitrage
{
public:
  int m_iAxisChars = 7;
  int GetAxisTextMaxChars(int iReduce) override { return std::max(0, m_iAxisChars - iReduce); }
};

// Every value-axis label (the main chart's plain and logarithmic branches, the sub-charts') is in the model's
// decimals, fitted to the axis width less one character; the legs' own decimals play no part.
TEST(KLineArbitrage, AxisLabelsFitTheAxisInTheModelsDecimals)
{
  CArbFixtureOf<CNarrowAxisArbitrage> f;
  PutCache(f.a, EKTBDay, DayBars(120, 20.0f));
  CArray<CKLine> barsB = DayBars(120, 10.0f);
  for (INT_PTR i = 0; i < barsB.GetSize(); i++)
    for (float* p : {&barsB[i].m_fPriceOpen, &barsB[i].m_fPriceClose, &barsB[i].m_fPriceHigh, &barsB[i].m_fPriceLow,
                     &barsB[i].m_fPriceAvg})
      *p *= 1.0f - 0.002f * (float)i;
  PutCache(f.b, EKTBDay, barsB);
  T_Arbitrage model = f.Model(f.a, f.b);
  model.m_iSaveDec = 3;
  f.view.SetArbitrage(model);
  ASSERT_TRUE(f.WaitForSpread(120));
  // KDJ beside MACD: a sub-chart with the formula's lines 20 and 80.
  f.view.SendMessage(KMsgChartTitleButton, (WPARAM)(INT_PTR)-5, 0);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 2);
  CChartRegion* kdj = f.view.GetSubRegions()[1].m_pSubRegionMain;
  struct T_Case
  {
    int axisChars, axisType;
  };
  for (const T_Case& c : {T_Case{7, 0}, {7, 2}, {5, 0}, {5, 2}}) {
    f.view.m_iAxisChars = c.axisChars;
    f.view.SetAxisYType(c.axisType);
    f.Picture();
    const int width = c.axisChars - 1;
    auto check = [&](const CString& label, const char* where) {
      // The price of a two-line logarithmic label stands on its second line.
      const int cut = label.Find(L"\n");
      const CString price = cut >= 0 ? label.Mid(cut + 1) : label;
      const std::string text = platform::WideToUtf8(price.Str());
      EXPECT_LE(price.GetLength(), width) << where << " " << text << " in " << c.axisChars;
      // Three decimals wherever they fit.
      if (price.Find(L"%") < 0 && price.Find(L".") >= 0 && price.Find(L".") + 4 <= width) {
        EXPECT_EQ(price.GetLength() - price.Find(L".") - 1, 3) << where << " " << text;
      }
    };
    const auto& main = f.view.GetMainRegion()->GetYDivides();
    ASSERT_GE(main.GetSize(), 2) << c.axisChars << " " << c.axisType;
    for (INT_PTR i = 0; i < main.GetSize(); i++) check(main[i].m_StrText, "main");
    const auto& sub = kdj->GetYDivides();
    ASSERT_GE(sub.GetSize(), 3) << c.axisChars;
    for (INT_PTR i = 0; i < sub.GetSize(); i++) check(sub[i].m_StrText, "KDJ");
    if (width >= 6) {
      EXPECT_EQ(sub[0].m_StrText, CString(L"20.000"));
    }
  }
}

// "增加副图" over a formula library without any sub-chart formula adds the sub-chart, empty.
TEST(KLineArbitrage, AddSubChartWithAnEmptyFormulaLibrary)
{
  CTempFolder folder{"qlnx_arbempty"};
  T_FormularPaths paths;
  paths.m_strSys = (folder / "config/sys_index.xml").string();
  paths.m_strModify = (folder / "private/u/config/modify_index.xml").string();
  paths.m_strUser = (folder / "private/u/config/user_index.xml").string();
  paths.m_strUserCloud = (folder / "private/u/config/user_index_online.xml").string();
  paths.m_strOrgCloud = (folder / "private/u/config/org_index_online.xml").string();
  CFormularLib empty(paths);
  empty.LoadAll();
  CArbFixture f;
  ASSERT_TRUE(f.ShowDaySpread());
  CFormularLib::SetInstance(&empty);
  const INT_PTR before = f.view.GetSubRegions().GetSize();
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdAddSubRegion, 0);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), before + 1);
  EXPECT_TRUE(FirstIndexIn(f.view, f.view.GetSubRegions()[before].m_pSubRegionMain).IsEmpty());
  EXPECT_EQ(f.view.GetSubRegions()[before].m_pSubRegionMain->GetCurveCount(), 0);
  f.Picture();
}

// The page hands its merchandise to a view it makes before the frame gives the model (the report's is the selected
// model's leg A), and a page read back names the merchandise it was written with: a view whose merchandise is
// leg A already still builds the spread record on it and draws the spread, its title and its MACD.
TEST(KLineArbitrage, AViewWhoseMerchandiseIsLegABeforeTheModelDrawsTheSpread)
{
  enum E_Road { ERPageMerch, ERPageReadBack };
  for (const E_Road road : {ERPageMerch, ERPageReadBack}) {
    CArbFixture f;
    PutCache(f.a, EKTBDay, DayBars(80, 20.0f));
    PutCache(f.b, EKTBDay, DayBars(80, 10.0f));
    if (road == ERPageMerch) {
      f.view.OnVDataMerchChanged(f.a->m_iMarketId, f.a->m_StrCode, f.a);
    } else {
      CString xml;
      xml.Format(L"<IoView IoViewType=\"IoViewKLineArbitrage\" MerchCode=\"%s\" MakretId=\"%d\" "
                 L"KLineInterval=\"1\" NodeNumber=\"196\" />",
                 f.a->m_StrCode.GetString(), f.a->m_iMarketId);
      TiXmlDocument doc;
      doc.Parse(platform::WideToUtf8(xml.GetString()).c_str());
      ASSERT_NE(doc.RootElement(), nullptr);
      ASSERT_TRUE(f.view.FromXml(doc.RootElement()));
      f.view.RestoreRegionIndexes();
    }
    ASSERT_EQ(f.view.GetMerch(), f.a) << road;
    f.view.SetArbitrage(f.Model(f.a, f.b));
    ASSERT_TRUE(f.WaitForSpread(80)) << road << ": " << f.view.GetMerchDatas().GetSize() << " records";
    T_MerchNodeUserData* spread = f.Spread();
    EXPECT_EQ(spread->m_pMerchNode, f.a) << road;
    EXPECT_EQ(spread->m_iShowCountInFullList, 80) << road;
    EXPECT_EQ(spread->m_pKLinesShow->m_StrName.Find(L"两腿套利"), 0) << road << ": " << spread->m_pKLinesShow->m_StrName.Str();
    const QImage picture = f.Picture();
    charttest::SavePng(picture, road == ERPageMerch ? "arbitrage_leg_a_first.png" : "arbitrage_leg_a_read_back.png");
    // The spread's line is drawn: the pixel at each node's point is not the background.
    const auto& drawn = f.view.GetKLineCurve()->GetDrawData();
    ASSERT_EQ(drawn.GetSize(), 80) << road;
    int painted = 0;
    for (INT_PTR i = 0; i < drawn.GetSize(); i++)
      painted += (picture.pixel(drawn[i].m_iX, drawn[i].m_iYClose) & 0xFFFFFF) != 0;
    EXPECT_GT(painted, 70) << road;
    // MACD in the first sub-chart, computed over the window.
    ASSERT_FALSE(spread->aIndexs.IsEmpty()) << road;
    EXPECT_EQ(spread->aIndexs[0]->m_strIndexName, CString(L"MACD")) << road;
  }
}

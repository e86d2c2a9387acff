// The arbitrage K-line view: a model's legs as records, attend entries and requests, the spread built from the
// legs' bars after the one-shot timer, the empty chart of two legs on one instrument or a leg without bars, the
// period cycle without 10 minutes, the show types drawn and their XML, and the view's registry record.

#include "ioview/IoViewKLineArbitrage.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QElapsedTimer>
#include <QImage>

#include <memory>

#include "chart/ChartCurve.h"
#include "chart/NodeSequence.h"
#include "ioview/IoViewManager.h"
#include "model/MmiCommQuote.h"
#include "tests/kline/KLineTestSupport.h"

namespace {

using klinetest::DayBars;
using klinetest::PutCache;

// The view over a hub with three stocks; the model manager is the test's own.
struct CArbFixture
{
  CArbFixture() : hub(&manager, nullptr, nullptr, nullptr), models(&hub)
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
    EXPECT_TRUE(host.Create(view, 1000, 600));
    for (int key = 0; key < ESCCount; key++) view.SetIoViewColor(key, RGB(90, 90, 110));
    view.SetIoViewColor(ESCBackground, RGB(0, 0, 0));
    view.SetIoViewColor(ESCText, RGB(192, 192, 192));
    view.SetIoViewColor(18, RGB(255, 0, 255));
    view.OnIoViewColorChanged();
  }
  ~CArbFixture()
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

  charttest::CShippedFormulas formulas;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CArbitrageManage models;
  charttest::CChartHost host;
  CIoViewKLineArbitrage view;
  CMerch* a = nullptr;
  CMerch* b = nullptr;
  CMerch* c = nullptr;
};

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
  f.view.SetArbShowType(CIoViewKLineArbitrage::EASTLegs);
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

// A pushed price updates the K-line view's indicator lines where they are: after every kind of change the lines of
// a view that took the changes one after the other are those of a view that computes every indicator over all its
// bars each time (its formula runs start from nothing): full and shown nodes, names, suffixes, curve titles, flags
// and colours, and the painted picture.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "ioview/IndexParam.h"
#include "ioview/formula/FormulaRunState.h"
#include "ioview/formula/library/FormularContent.h"
#include "model/WeightData.h"
#include "platform/core/CodePage.h"
#include "tests/formula/FormulaLibTestSupport.h"
#include "tests/common/TestPaths.h"
#include "tests/kline/KLineTestSupport.h"

namespace pushinplace {

constexpr int kBars = 600;

// The view with its trend signals' kept run and its kept ex-rights and combined bars in reach.
class CKLineView : public CIoViewKLine
{
public:
  using CIoViewKLine::m_CombineCache;
  using CIoViewKLine::m_pSaneRun;
  using CIoViewKLine::m_WeightCache;
};

// Two K-line views of 600000 side by side over one hub: `pushed` takes each change as the running terminal does;
// `fresh` forgets its indicators' and its trend signals' kept runs, its adjusted and its combined bars before each
// change, so every bar and every line of it is worked out over all bars.
// The library: the shipped system formulas, one of the user's that reads the shown window and one whose first line
// every bar's value of is the highest high of all bars.
struct CPushPair
{
  CPushPair() : hub(&manager, nullptr, nullptr, nullptr)
  {
    CKLineBParamMgr::Instance()->Reset();
    std::filesystem::create_directories(lib.Path(&T_FormularPaths::m_strSys).parent_path());
    std::filesystem::copy_file(std::filesystem::path(testpaths::SourceDir()) / "app/data/sys_index.xml",
                               lib.Path(&T_FormularPaths::m_strSys));
    formula_lib_test::WriteFile(
        lib.Path(&T_FormularPaths::m_strUser),
        formula_lib_test::PlainFile({formula_lib_test::Technical(
            "技术指标公式", "超买超卖型",
            formula_lib_test::Index("WINTOP", "top:showh(high);bottom:showl(low);mid:(top+bottom)/2;", 1,
                                    0x200000 | 0xFFFF) +
                formula_lib_test::Index("ALLTOP", "top:hhav(high);ma5:ma(close,5);", 1, 0x200000 | 0xFFFF))}));
    lib.Load();
    CFormularLib::SetInstance(lib.m_pLib.get());

    hubtest::BuildModel(hub.m_MerchManager, {{1, {L"600000"}}});
    hub.m_MerchManager.FindMerch(L"600000", 1, stock);
    stock->m_iSaveDec = 2;
    stock->m_StrName = L"浦发银行";
    stock->m_pMarket->m_iMarketKind = 1;
    hub.SetServerTimeForTest(CGmtTime(2026, 3, 2, 2, 0, 0));
    CArray<CKLine> bars = klinetest::DayBars(kBars);
    for (INT_PTR i = 0; i < bars.GetSize(); i++) bars[i].m_fVolume = 1000.0f + (float)((i * 37) % 500);
    klinetest::PutCache(stock, EKTBDay, bars);
    CIoViewBase::SetWeightType(0);
    for (CKLineView* view : {&pushed, &fresh}) {
      view->SetViewData(&hub);
      EXPECT_TRUE((view == &pushed ? hostPushed : hostFresh).Create(*view, 1000, 700));
      // Colours that show every part of the picture on the black ground.
      for (int key = 0; key < ESCCount; key++) view->SetIoViewColor(key, RGB(90, 90, 110));
      view->SetIoViewColor(ESCBackground, RGB(0, 0, 0));
      view->SetIoViewColor(ESCText, RGB(192, 192, 192));
      view->SetIoViewColor(ESCChartAxisLine, RGB(160, 0, 0));
      view->SetIoViewColor(ESCKLineRise, RGB(255, 60, 60));
      view->SetIoViewColor(ESCKLineFall, RGB(60, 255, 60));
      view->OnVDataMerchChanged(1, L"600000", stock);  // MA, and two sub-charts
      for (const wchar_t* name : {L"MACD", L"KDJ", L"WINTOP", L"ALLTOP"}) {
        view->AddSubRegion(FALSE, FALSE);
        EXPECT_NE(view->AddIndexToRegion(view->GetSubRegions()[view->GetSubRegions().GetSize() - 1].m_pSubRegionMain,
                                         name),
                  nullptr)
            << platform::WideToUtf8(name);
      }
      view->SetDrawSaneIndex(true);
    }
  }
  ~CPushPair()
  {
    CIoViewBase::SetWeightType(2);
    for (CIoViewKLine* view : {&pushed, &fresh}) {
      view->SetViewData(nullptr);
      if (view->GetSafeHwnd()) view->DestroyWindow();
    }
    CFormularLib::SetInstance(nullptr);
    CKLineBParamMgr::Instance()->Reset();
    CKLineBParamMgr::Instance()->SetFile(CString());
  }

  CArray<CKLine>& Cache(E_KLineTypeBase kind = EKTBDay)
  {
    int index = -1;
    CMerchKLineNode* node = nullptr;
    stock->FindMerchKLineNode(kind, index, node);
    return node->m_aKLines;
  }
  static T_MerchNodeUserData* Main(CIoViewKLine& view) { return view.GetMerchDatas()[0]; }
  // The same act on both views, the fresh one with its kept runs forgotten first.
  void Both(const std::function<void(CIoViewKLine&)>& act)
  {
    act(pushed);
    for (INT_PTR i = 0; i < Main(fresh)->aIndexs.GetSize(); i++)
      if (Main(fresh)->aIndexs[i]->m_pRunState) Main(fresh)->aIndexs[i]->m_pRunState->Reset();
    if (fresh.m_pSaneRun) fresh.m_pSaneRun->Reset();
    fresh.m_WeightCache = decltype(fresh.m_WeightCache)();
    fresh.m_CombineCache = decltype(fresh.m_CombineCache)();
    act(fresh);
  }
  void Push()
  {
    Both([this](CIoViewKLine& v) { v.OnVDataMerchKLineUpdate(stock); });
  }

  formula_lib_test::LibFolder lib;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CMerch* stock = nullptr;
  klinetest::CChartHost hostPushed;
  klinetest::CChartHost hostFresh;
  CKLineView pushed;
  CKLineView fresh;
};

bool SameNodes(const CArray<CNodeData, CNodeData&>& a, const CArray<CNodeData, CNodeData&>& b)
{
  return a.GetSize() == b.GetSize() &&
         (a.IsEmpty() || std::memcmp(a.GetData(), b.GetData(), sizeof(CNodeData) * (size_t)a.GetSize()) == 0);
}

template <typename T>
bool SameBits(const T& a, const T& b)
{
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameSaneNodes(const CArray<T_SaneIndexNode>& a, const CArray<T_SaneIndexNode>& b)
{
  if (a.GetSize() != b.GetSize()) return false;
  for (INT_PTR i = 0; i < a.GetSize(); i++) {
    const T_SaneIndexNode& x = a[i];
    const T_SaneIndexNode& y = b[i];
    if (x.m_iState != y.m_iState || x.m_iMarketPhase != y.m_iMarketPhase || !SameBits(x.m_fQsqd, y.m_fQsqd) ||
        !SameBits(x.m_fQsqdc, y.m_fQsqdc) || x.m_bStable != y.m_bStable || !SameBits(x.m_fQsma, y.m_fQsma) ||
        x.m_TimeBar != y.m_TimeBar || x.m_TimeSignal != y.m_TimeSignal || !SameBits(x.m_fPrice, y.m_fPrice) ||
        !SameBits(x.m_fStopPrice, y.m_fStopPrice) || x.m_iSignalBar != y.m_iSignalBar ||
        x.m_iCondition != y.m_iCondition || x.m_bDeferred != y.m_bDeferred)
      return false;
  }
  return true;
}

// Two bar lists to their bits.
::testing::AssertionResult SameBars(const CArray<CKLine>& a, const CArray<CKLine>& b)
{
  if (a.GetSize() != b.GetSize())
    return ::testing::AssertionFailure() << a.GetSize() << " bars against " << b.GetSize();
  for (INT_PTR i = 0; i < a.GetSize(); i++)
    if (std::memcmp(&a[i], &b[i], offsetof(CKLine, m_sExtra2) + sizeof(int16_t)) != 0)
      return ::testing::AssertionFailure() << "bar " << i << " of " << a.GetSize() << " differs";
  return ::testing::AssertionSuccess();
}

// Every bar, every line of every indicator of the two views and their trend signals (which a period of few bars
// may not have), compared.
void ExpectSameLines(CIoViewKLine& pushed, CIoViewKLine& fresh, bool bSignals = true)
{
  T_MerchNodeUserData* a = CPushPair::Main(pushed);
  T_MerchNodeUserData* b = CPushPair::Main(fresh);
  ASSERT_TRUE(SameBars(a->m_aKLinesFull, b->m_aKLinesFull));
  ASSERT_EQ(a->m_iShowPosInFullList, b->m_iShowPosInFullList);
  ASSERT_EQ(a->m_iShowCountInFullList, b->m_iShowCountInFullList);
  if (bSignals)
  {
    EXPECT_FALSE(pushed.GetSaneNodes().IsEmpty());
  }
  EXPECT_TRUE(SameSaneNodes(pushed.GetSaneNodes(), fresh.GetSaneNodes()));
  ASSERT_EQ(a->aIndexs.GetSize(), b->aIndexs.GetSize());
  for (INT_PTR i = 0; i < a->aIndexs.GetSize(); i++) {
    const T_IndexParam& x = *a->aIndexs[i];
    const T_IndexParam& y = *b->aIndexs[i];
    SCOPED_TRACE(platform::WideToUtf8(x.m_strIndexName.Str()));
    ASSERT_EQ(x.m_strIndexName, y.m_strIndexName);
    EXPECT_EQ(x.bFullRecompute, y.bFullRecompute);
    ASSERT_EQ(x.m_aIndexLines.GetSize(), y.m_aIndexLines.GetSize());
    for (INT_PTR j = 0; j < x.m_aIndexLines.GetSize(); j++) {
      SCOPED_TRACE("line " + std::to_string(j));
      const CIndexNodeList& p = x.m_aIndexLines[j];
      const CIndexNodeList& q = y.m_aIndexLines[j];
      EXPECT_TRUE(SameNodes(p.m_aNodesFull, q.m_aNodesFull));
      EXPECT_EQ(p.m_StrAttr, q.m_StrAttr);
      ASSERT_TRUE(p.m_pNodesShow && q.m_pNodesShow && p.m_pCurve && q.m_pCurve);
      EXPECT_TRUE(SameNodes(p.m_pNodesShow->GetNodeArray(), q.m_pNodesShow->GetNodeArray()));
      EXPECT_EQ(p.m_pNodesShow->m_StrName, q.m_pNodesShow->m_StrName);
      EXPECT_EQ(p.m_pNodesShow->m_StrPrefix, q.m_pNodesShow->m_StrPrefix);
      EXPECT_EQ(p.m_pNodesShow->m_StrSuffix, q.m_pNodesShow->m_StrSuffix);
      EXPECT_EQ(p.m_pCurve->GetTitle(), q.m_pCurve->GetTitle());
      EXPECT_EQ(p.m_pCurve->m_iFlag, q.m_pCurve->m_iFlag);
      EXPECT_EQ(p.m_pCurve->m_clrCurve, q.m_pCurve->m_clrCurve);
      EXPECT_EQ(p.m_pCurve->HasDrawCache(), q.m_pCurve->HasDrawCache());
      EXPECT_EQ(pushed.GetRegionNumber(p.m_pCurve->GetParentRegion()), fresh.GetRegionNumber(q.m_pCurve->GetParentRegion()));
    }
  }
}

QImage Painted(CIoViewKLine& view)
{
  view.SetRedrawFlags(CIoViewChart::KRedrawAll);
  view.DrawChart();
  return charttest::Snapshot(&view);
}

// The room of every line's full nodes, to see that a push did not move it.
std::vector<const CNodeData*> FullRooms(CIoViewKLine& view)
{
  std::vector<const CNodeData*> rooms;
  T_MerchNodeUserData* data = CPushPair::Main(view);
  for (INT_PTR i = 0; i < data->aIndexs.GetSize(); i++)
    for (INT_PTR j = 0; j < data->aIndexs[i]->m_aIndexLines.GetSize(); j++)
      rooms.push_back(data->aIndexs[i]->m_aIndexLines[j].m_aNodesFull.GetData());
  return rooms;
}

// A bar in the middle of the history that no indicator's kept run compares before it goes on.
int UnsampledBar(CIoViewKLine& view)
{
  const int n = (int)CPushPair::Main(view)->m_aKLinesFull.GetSize();
  for (int bar = n / 2; bar < n - 2; bar++) {
    bool sampled = false;
    for (INT_PTR i = 0; i < CPushPair::Main(view)->aIndexs.GetSize() && !sampled; i++)
      if (const auto& state = CPushPair::Main(view)->aIndexs[i]->m_pRunState)
        for (const auto& sample : state->samples) sampled = sampled || sample.first == bar;
    if (!sampled) return bar;
  }
  return -1;
}

}  // namespace pushinplace

using namespace pushinplace;

TEST(KLinePushInPlaceTest, PushedLinesEqualLinesComputedOverAllBars)
{
  CPushPair f;
  ExpectSameLines(f.pushed, f.fresh);
  float close = 0.0f;
  const struct
  {
    const char* step;
    std::function<void(CPushPair&)> act;
    bool bKeepsRoom;  // the lines' full nodes stay where they are
  } kSteps[] = {
      {"close up", [](CPushPair& p) { p.Cache()[p.Cache().GetSize() - 1].m_fPriceClose += 0.3f; p.Push(); }, true},
      {"close down", [](CPushPair& p) { p.Cache()[p.Cache().GetSize() - 1].m_fPriceClose -= 0.7f; p.Push(); }, true},
      {"volume", [](CPushPair& p) { p.Cache()[p.Cache().GetSize() - 1].m_fVolume += 5000.0f; p.Push(); }, true},
      {"new bar",
       [](CPushPair& p) {
         CKLine bar = p.Cache()[p.Cache().GetSize() - 1];
         bar.m_TimeCurrent = bar.m_TimeCurrent + CGmtTimeSpan(1, 0, 0, 0);
         bar.m_fPriceClose += 0.4f;
         bar.m_fPriceHigh += 0.4f;
         p.Cache().Add(bar);
         p.Push();
       },
       true},
      {"new bar's close", [](CPushPair& p) { p.Cache()[p.Cache().GetSize() - 1].m_fPriceClose -= 0.2f; p.Push(); }, true},
      {"last bar the highest of all",
       [](CPushPair& p) {
         float high = 0.0f;
         for (INT_PTR i = 0; i < p.Cache().GetSize(); i++) high = std::max(high, p.Cache()[i].m_fPriceHigh);
         p.Cache()[p.Cache().GetSize() - 1].m_fPriceHigh = high + 1.0f;
         p.Push();
       },
       true},
      {"older bar replaced",
       [&close](CPushPair& p) {
         const int bar = UnsampledBar(p.pushed);
         ASSERT_GT(bar, 0);
         close = p.Cache()[bar].m_fPriceClose;
         p.Cache()[bar].m_fPriceClose += 2.5f;
         p.Cache()[bar].m_fPriceHigh += 2.5f;
         p.Push();
       },
       false},
      {"ex-rights event",
       [](CPushPair& p) {
         CWeightData w;
         w.m_Time = p.Cache()[p.Cache().GetSize() / 3].m_TimeCurrent;
         w.m_fGiveShares = 10000.0f;  // 1 per 10
         w.m_fCashBonus = 500.0f;
         p.stock->m_aWeightDatas.Add(w);
         p.Both([&p](CIoViewKLine& v) { v.OnVDataPublicFileUpdate(p.stock, EPFTWeight); });
         p.Cache()[p.Cache().GetSize() - 1].m_fPriceClose += 0.1f;
         p.Push();
       },
       false},
      {"scrolled back, then pushed",
       [](CPushPair& p) {
         p.Both([](CIoViewKLine& v) { v.ScrollLeft(60); });
         p.Cache()[p.Cache().GetSize() - 1].m_fPriceClose += 0.2f;
         p.Push();
       },
       false},
      {"pushed again off the end", [](CPushPair& p) { p.Cache()[p.Cache().GetSize() - 1].m_fVolume += 700.0f; p.Push(); }, false},
      {"fewer bars shown", [](CPushPair& p) { p.Both([](CIoViewKLine& v) { v.ShowFewerBars(); }); }, false},
      {"back at the end, then pushed",
       [](CPushPair& p) {
         p.Both([](CIoViewKLine& v) { v.ScrollRight(1000); });
         p.Cache()[p.Cache().GetSize() - 1].m_fPriceClose += 0.2f;
         p.Push();
       },
       false},
      {"parameter changed",
       [](CPushPair& p) {
         p.Both([](CIoViewKLine& v) { CPushPair::Main(v)->aIndexs[0]->m_pContent->m_fParamDefault[0] = 7.0f; });
         p.Cache()[p.Cache().GetSize() - 1].m_fPriceClose -= 0.1f;
         p.Push();
       },
       false},
      {"pushed after the parameter", [](CPushPair& p) { p.Cache()[p.Cache().GetSize() - 1].m_fPriceClose += 0.3f; p.Push(); }, true},
      {"week period", [](CPushPair& p) { p.Both([](CIoViewKLine& v) { v.SetIntervalAll(ENTIWeek); }); }, false},
      {"week's last bar", [](CPushPair& p) { p.Cache()[p.Cache().GetSize() - 1].m_fPriceClose += 0.3f; p.Push(); }, true},
      {"a day into a new week",
       [](CPushPair& p) {
         CKLine bar = p.Cache()[p.Cache().GetSize() - 1];
         bar.m_TimeCurrent = bar.m_TimeCurrent + CGmtTimeSpan(7, 0, 0, 0);
         p.Cache().Add(bar);
         p.Push();
       },
       true},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.step);
    const std::vector<const CNodeData*> rooms = FullRooms(f.pushed);
    step.act(f);
    ExpectSameLines(f.pushed, f.fresh);
    if (step.bKeepsRoom) {
      EXPECT_EQ(FullRooms(f.pushed), rooms);
    }
    EXPECT_TRUE(Painted(f.pushed) == Painted(f.fresh));
  }
  EXPECT_NE(close, 0.0f);  // the older bar was found
}

// The bars of a period combined from its base kind's bars (week, user days, quarter and year, minute multiples):
// a change at the end combines again only the last period bar and what follows it, and adjusts for ex-rights only
// the changed native bars; any other change works everything out anew. After every step the period bars (also
// against the bars built over all native bars at once), every line and the picture equal those of a view that
// works everything out over all bars.
TEST(KLinePushInPlaceTest, CombinedPeriodsCombineOnlyTheirLastBarAgain)
{
  CPushPair f;
  // Ex-rights events in the history of the day and the month bars.
  for (int at : {100, 450}) {
    CWeightData w;
    w.m_Time = f.Cache()[at].m_TimeCurrent;
    w.m_fGiveShares = 10000.0f;  // 1 per 10
    w.m_fCashBonus = 500.0f;
    f.stock->m_aWeightDatas.Add(w);
  }
  f.Both([&f](CIoViewKLine& v) { v.OnVDataPublicFileUpdate(f.stock, EPFTWeight); });
  // 40 years of month bars, 1986 to 2025.
  CArray<CKLine> months;
  for (int m = 0; m < 480; m++) {
    const float open = 8.0f + 0.1f * (float)(m % 50);
    months.Add(klinetest::DayBar(CGmtTime(1986 + m / 12, m % 12 + 1, 1, 0, 0, 0).GetTime(), open,
                                 m % 3 ? open + 0.4f : open - 0.3f));
  }
  klinetest::PutCache(f.stock, EKTBMonth, months);
  // Ten days of five-minute bars in the sessions 09:30-11:30 and 13:00-15:00.
  CMarket* market = f.stock->m_pMarket;
  market->m_iTimeInit = 510;
  market->m_aOpenCloseTimes.RemoveAll();
  market->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
  market->m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 899});
  CArray<CKLine> fives;
  for (int day = 0; day < 10; day++)
    for (int minute = 570; minute < 900; minute += 5) {
      if (minute >= 690 && minute < 780) continue;
      const int64_t t = CGmtTime(2026, 2, 16 + day, 0, 0, 0).GetTime() + 60 * minute;
      const float open = 10.0f + 0.02f * (float)(fives.GetSize() % 60);
      fives.Add(klinetest::DayBar(t, open, fives.GetSize() % 2 ? open + 0.05f : open - 0.04f));
    }
  klinetest::PutCache(f.stock, EKTBMinute5, fives);

  const int64_t kDay = 86400;
  auto push = [](CPushPair& p, E_KLineTypeBase kind, float by) {
    CKLine& last = p.Cache(kind)[p.Cache(kind).GetSize() - 1];
    last.m_fPriceClose += by;
    last.m_fPriceHigh = std::max(last.m_fPriceHigh, last.m_fPriceClose);
    last.m_fVolume += 300.0f;
    p.Push();
  };
  auto append = [](CPushPair& p, E_KLineTypeBase kind, CGmtTime at) {
    CKLine bar = p.Cache(kind)[p.Cache(kind).GetSize() - 1];
    bar.m_TimeCurrent = at;
    bar.m_fPriceClose += 0.25f;
    bar.m_fPriceHigh += 0.25f;
    p.Cache(kind).Add(bar);
    p.Push();
  };
  auto after = [](CPushPair& p, E_KLineTypeBase kind, int64_t seconds) {
    return p.Cache(kind)[p.Cache(kind).GetSize() - 1].m_TimeCurrent + CGmtTimeSpan(seconds);
  };
  auto correct = [](CPushPair& p, E_KLineTypeBase kind, INT_PTR fromEnd) {
    CKLine& bar = p.Cache(kind)[fromEnd >= 0 ? p.Cache(kind).GetSize() - 1 - fromEnd : -fromEnd];
    bar.m_fPriceClose += 1.5f;
    bar.m_fPriceHigh += 1.5f;
    p.Push();
  };
  auto period = [](CPushPair& p, int interval) { p.Both([interval](CIoViewKLine& v) { v.SetIntervalAll(interval); }); };
  constexpr int kTail = 16;  // at most this many native bars combined and adjusted again; -1: all of them
  const struct
  {
    const char* step;
    E_KLineTypeBase kind;  // the base kind of the period
    std::function<void(CPushPair&)> act;
    int iRedone;
    bool bSignals;  // the period has enough bars for trend signals
  } kSteps[] = {
      {"week", EKTBDay, [&](CPushPair& p) { period(p, ENTIWeek); }, -1, true},
      {"the week's last day moves", EKTBDay, [&](CPushPair& p) { push(p, EKTBDay, 0.2f); }, kTail, true},
      {"and falls", EKTBDay, [&](CPushPair& p) { push(p, EKTBDay, -0.6f); }, kTail, true},
      {"a Saturday in the same week", EKTBDay, [&](CPushPair& p) { append(p, EKTBDay, after(p, EKTBDay, kDay)); }, kTail, true},
      {"a day that opens a new week", EKTBDay, [&](CPushPair& p) { append(p, EKTBDay, after(p, EKTBDay, 2 * kDay)); }, kTail, true},
      {"the new week's second day", EKTBDay, [&](CPushPair& p) { append(p, EKTBDay, after(p, EKTBDay, kDay)); }, kTail, true},
      {"a day opening a new month", EKTBDay,
       [&](CPushPair& p) {
         const CGmtTime last = after(p, EKTBDay, 0);
         append(p, EKTBDay, CGmtTime(last.GetYear() + (last.GetMonth() == 12), last.GetMonth() % 12 + 1, 1, 0, 0, 0));
       },
       kTail, true},
      {"its close moves", EKTBDay, [&](CPushPair& p) { push(p, EKTBDay, 0.3f); }, kTail, true},
      {"the day after it", EKTBDay, [&](CPushPair& p) { append(p, EKTBDay, after(p, EKTBDay, kDay)); }, kTail, true},
      {"an older day of the last week corrected", EKTBDay, [&](CPushPair& p) { correct(p, EKTBDay, 1); }, kTail, true},
      {"a day of an earlier week corrected", EKTBDay, [&](CPushPair& p) { correct(p, EKTBDay, -300); }, -1, true},
      {"pushed after the correction", EKTBDay, [&](CPushPair& p) { push(p, EKTBDay, 0.1f); }, kTail, true},
      {"ex-rights event added", EKTBDay,
       [&](CPushPair& p) {
         CWeightData w;
         w.m_Time = p.Cache()[500].m_TimeCurrent;
         w.m_fGiveShares = 20000.0f;
         p.stock->m_aWeightDatas.Add(w);
         p.Both([&p](CIoViewKLine& v) { v.OnVDataPublicFileUpdate(p.stock, EPFTWeight); });
       },
       -1, true},
      {"pushed after the event", EKTBDay, [&](CPushPair& p) { push(p, EKTBDay, 0.2f); }, kTail, true},
      {"3 days",
       EKTBDay,
       [&](CPushPair& p) {
         p.Both([](CIoViewKLine& v) {
           v.SetUserCycle(ENTIDayUser, 3);
           v.SetIntervalAll(ENTIDayUser);
         });
       },
       -1, true},
      {"3 days: the last day moves", EKTBDay, [&](CPushPair& p) { push(p, EKTBDay, 0.2f); }, kTail, true},
      {"3 days: the next day", EKTBDay, [&](CPushPair& p) { append(p, EKTBDay, after(p, EKTBDay, kDay)); }, kTail, true},
      {"3 days: a day three on", EKTBDay, [&](CPushPair& p) { append(p, EKTBDay, after(p, EKTBDay, 3 * kDay)); }, kTail, true},
      {"3 days: an older day corrected", EKTBDay, [&](CPushPair& p) { correct(p, EKTBDay, -200); }, -1, true},
      {"year", EKTBMonth, [&](CPushPair& p) { period(p, ENTIYear); }, -1, false},
      {"the year's last month moves", EKTBMonth, [&](CPushPair& p) { push(p, EKTBMonth, 0.2f); }, kTail, false},
      {"a month opening a new year", EKTBMonth, [&](CPushPair& p) { append(p, EKTBMonth, CGmtTime(2026, 1, 1, 0, 0, 0)); }, kTail, false},
      {"quarter", EKTBMonth, [&](CPushPair& p) { period(p, ENTIQuarter); }, -1, true},
      {"a month in the same quarter", EKTBMonth, [&](CPushPair& p) { append(p, EKTBMonth, CGmtTime(2026, 2, 1, 0, 0, 0)); }, kTail, true},
      {"the quarter's first month corrected", EKTBMonth, [&](CPushPair& p) { correct(p, EKTBMonth, 1); }, kTail, true},
      {"a month opening a new quarter", EKTBMonth,
       [&](CPushPair& p) {
         append(p, EKTBMonth, CGmtTime(2026, 3, 1, 0, 0, 0));
         append(p, EKTBMonth, CGmtTime(2026, 4, 1, 0, 0, 0));
       },
       2 * kTail, true},
      {"a month of an earlier quarter corrected", EKTBMonth, [&](CPushPair& p) { correct(p, EKTBMonth, 4); }, -1, true},
      {"30 minutes", EKTBMinute5, [&](CPushPair& p) { period(p, ENTIMinute30); }, -1, true},
      {"the last five minutes move", EKTBMinute5, [&](CPushPair& p) { push(p, EKTBMinute5, 0.05f); }, kTail, true},
      {"five minutes opening the next day", EKTBMinute5,
       [&](CPushPair& p) { append(p, EKTBMinute5, after(p, EKTBMinute5, kDay + 60 * (570 - 895))); }, kTail, true},
      {"the next five minutes", EKTBMinute5, [&](CPushPair& p) { append(p, EKTBMinute5, after(p, EKTBMinute5, 300)); }, kTail, true},
      {"the half hour's first five minutes corrected", EKTBMinute5, [&](CPushPair& p) { correct(p, EKTBMinute5, 1); }, kTail, true},
      {"five minutes of an earlier half hour corrected", EKTBMinute5, [&](CPushPair& p) { correct(p, EKTBMinute5, 20); }, -1, true},
      {"week again", EKTBDay, [&](CPushPair& p) { period(p, ENTIWeek); }, -1, true},
      {"pushed again", EKTBDay, [&](CPushPair& p) { push(p, EKTBDay, -0.2f); }, kTail, true},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.step);
    const int64_t combined = f.pushed.GetBarsCombined();
    const int64_t adjusted = f.pushed.GetBarsAdjusted();
    step.act(f);
    const int64_t all = f.Cache(step.kind).GetSize();
    if (step.iRedone < 0) {
      EXPECT_GE(f.pushed.GetBarsCombined() - combined, all);
    } else {
      EXPECT_LE(f.pushed.GetBarsCombined() - combined, step.iRedone);
      EXPECT_GT(f.pushed.GetBarsCombined() - combined, 0);
      EXPECT_LE(f.pushed.GetBarsAdjusted() - adjusted, step.iRedone);
    }
    // The kept formula runs went on over the kept period bars after a change at the end (save those of an
    // indicator that reads the shown window), and started anew after any other.
    for (INT_PTR i = 0; i < CPushPair::Main(f.pushed)->aIndexs.GetSize(); i++) {
      const T_IndexParam* x = CPushPair::Main(f.pushed)->aIndexs[i];
      ASSERT_TRUE(x->m_pRunState);
      EXPECT_EQ(x->m_pRunState->LastRunWentOn(), step.iRedone >= 0 && !x->bFullRecompute)
          << platform::WideToUtf8(x->m_strIndexName.Str());
    }
    T_MerchNodeUserData* main = CPushPair::Main(f.pushed);
    CArray<CKLine> whole;
    ASSERT_TRUE(CIoViewKLine::BuildFinalBars(f.Cache(step.kind), main->m_eTimeIntervalFull,
                                             main->m_iTimeUserMultipleMinutes, main->m_iTimeUserMultipleDays, f.stock,
                                             CIoViewBase::GetWeightType(), true, whole));
    EXPECT_GT(whole.GetSize(), 3);
    EXPECT_TRUE(SameBars(main->m_aKLinesFull, whole));
    ExpectSameLines(f.pushed, f.fresh, step.bSignals);
    EXPECT_TRUE(Painted(f.pushed) == Painted(f.fresh));
  }
}

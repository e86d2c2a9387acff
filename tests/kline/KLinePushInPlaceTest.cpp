// A pushed price updates the K-line view's indicator lines where they are: after every kind of change the lines of
// a view that took the changes one after the other are those of a view that computes every indicator over all its
// bars each time (its formula runs start from nothing): full and shown nodes, names, suffixes, curve titles, flags
// and colours, and the painted picture.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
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

// The view with its trend signals' kept run in reach.
class CKLineView : public CIoViewKLine
{
public:
  using CIoViewKLine::m_pSaneRun;
};

// Two K-line views of 600000 side by side over one hub: `pushed` takes each change as the running terminal does;
// `fresh` forgets its indicators' and its trend signals' kept runs before each change, so every line of it is
// computed over all bars.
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

  CArray<CKLine>& Cache()
  {
    int index = -1;
    CMerchKLineNode* node = nullptr;
    stock->FindMerchKLineNode(EKTBDay, index, node);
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

// Every line of every indicator of the two views and their trend signals, compared.
void ExpectSameLines(CIoViewKLine& pushed, CIoViewKLine& fresh)
{
  T_MerchNodeUserData* a = CPushPair::Main(pushed);
  T_MerchNodeUserData* b = CPushPair::Main(fresh);
  ASSERT_EQ(a->m_aKLinesFull.GetSize(), b->m_aKLinesFull.GetSize());
  ASSERT_EQ(a->m_iShowPosInFullList, b->m_iShowPosInFullList);
  ASSERT_EQ(a->m_iShowCountInFullList, b->m_iShowCountInFullList);
  EXPECT_FALSE(pushed.GetSaneNodes().IsEmpty());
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
    if (step.bKeepsRoom) EXPECT_EQ(FullRooms(f.pushed), rooms);
    EXPECT_TRUE(Painted(f.pushed) == Painted(f.fresh));
  }
  EXPECT_NE(close, 0.0f);  // the older bar was found
}

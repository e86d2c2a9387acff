// Indicators of the chart-view base: the computation into curves, the shown window, adding, moving and deleting
// with the hand-over of a sub-chart's main curve, the formula-change notices and the per-region parameters.
#include <gtest/gtest.h>

#include "platform/gui/CommonDialogs.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "chart/IndexDrawer.h"
#include "chart/SelfDrawCurve.h"
#include "hub/ViewData.h"
#include "ioview/formula/library/FormularLib.h"
#include "ioview/DialogSDSetting.h"
#include "ioview/ComputeRegionIndex.h"
#include "ioview/IndexParam.h"
#include "ioview/formula/ComputeFormula.h"
#include "ioview/formula/FormulaRunState.h"
#include "ioview/formula/library/FormularContent.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/gui/Dialog.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/hub/ViewDataTestSupport.h"

using charttest::CChartHost;
using charttest::CTestChartView;

namespace {

// A chart view showing 600000 of market 0 with 30 day bars (or 10), its main curve in the main region.
struct CIndexFixture
{
  // Builds the chart in the order its parts depend on each other: merchandise, window, data
  // record, bars, shown nodes, main curve, and last the shown window. The market kind is set
  // before an indicator can be added, since adding one computes its lines at once.
  explicit CIndexFixture(int kind = CIoViewChart::KKLine, int bars = 30, int reportType = 0)
      : hub(&manager, nullptr, nullptr, nullptr), view(kind)
  {
    hubtest::BuildModel(hub.m_MerchManager, {{0, {L"600000"}}});
    hub.m_MerchManager.FindMerch(L"600000", 0, merch);
    merch->m_iSaveDec = 2;
    merch->m_pMarket->m_iMarketKind = reportType;
    EXPECT_TRUE(host.Create(view, 600, 600));
    int reused = 0;
    data = view.CreateMerchData(merch, true, reused);
    const int64_t day0 = CGmtTime(2026, 11, 2, 0, 0, 0).GetTime();
    // Bars lie one day apart and rise by 0.1, so prices and volumes can be worked out by hand. Bar
    // 4 opens at 10.4, closes at 10.48, has high 10.6, low 10.2, volume 1040 and direction word 1.
    // Bars 0, 3, 6 and so on close 0.05 below their open, the others 0.08 above it.
    for (int i = 0; i < bars; i++) {
      CKLine k;
      k.m_TimeCurrent = CGmtTime(day0 + (int64_t)i * 86400);
      k.m_fPriceOpen = 10.0f + 0.1f * i;
      k.m_fPriceClose = k.m_fPriceOpen + (i % 3 == 0 ? -0.05f : 0.08f);
      k.m_fPriceHigh = k.m_fPriceOpen + 0.2f;
      k.m_fPriceLow = k.m_fPriceOpen - 0.2f;
      k.m_fPriceAvg = k.m_fPriceOpen;
      k.m_fVolume = 1000.0f + 10.0f * i;
      k.m_fAmount = k.m_fVolume * k.m_fPriceClose;
      k.m_fHold = 500.0f + i;
      k.m_sExtra2 = (int16_t)(i % 3);  // tick direction word
      data->m_aKLinesFull.Add(k);
    }
    data->m_pKLinesShow = view.CreateNodes();
    // The node sequence points back to its record, so code that holds the nodes can reach the bars
    // and the merchandise.
    data->m_pKLinesShow->SetUserData(data);
    // The main-curve flag matters to the tests below: this is the curve that DeleteCurve refuses
    // and that must survive when the main region is cleared.
    CChartCurve* main = view.m_pRegionMain->CreateCurve(CChartCurve::KMainCurve | CChartCurve::KValueOHLC);
    main->AttachNodes(data->m_pKLinesShow);
    data->m_iShowPosInFullList = 0;
    data->m_iShowCountInFullList = bars;
    // Fills the shown nodes from the full bar list. Until this call the main curve is attached to
    // a sequence that has no bars in it.
    EXPECT_EQ(data->UpdateShowData(0, bars), 1);
  }

  // Counts the sub-charts from 0 in the order they were added. The entry must exist, so a test
  // calls AddSubRegion before it uses this.
  CChartRegion* Sub(int i) { return view.GetSubRegions()[i].m_pSubRegionMain; }
  // Reads the names from the shown nodes of each line, in the order of the formula's lines. The
  // result describes the latest computation, so take it again after Compute.
  std::vector<CString> LineNames(T_IndexParam* index)
  {
    std::vector<CString> names;
    for (INT_PTR i = 0; i < index->m_aIndexLines.GetSize(); i++) names.push_back(index->m_aIndexLines[i].m_pNodesShow->GetName());
    return names;
  }
  // Computes the indicator again over the whole bar list, in the region it belongs to now; 1 means
  // success. Curves may be replaced by this, so read m_pCurve from m_aIndexLines afterwards
  // instead of keeping an older pointer.
  int Compute(T_IndexParam* index, int dropCache = 0)
  {
    return ComputeRegionIndex(&view, &view, index->pRegion, data, index, 0, (int)data->m_aKLinesFull.GetSize(), dropCache);
  }

  // The order of these members counts. They are built from top to bottom and destroyed from bottom
  // to top: the formulas exist before a view can ask for one, the manager before the hub that
  // receives its address, and the view goes first while its window host and the hub still live.
  charttest::CShippedFormulas formulas;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CChartHost host;
  CTestChartView view;
  CMerch* merch = nullptr;
  T_MerchNodeUserData* data = nullptr;
};

// Tells whether a name starts with the prefix. Find must return 0, so a match further inside does
// not count: VOL is not found in VVOL, where it stands at position 1.
bool HasName(const std::vector<CString>& names, const wchar_t* prefix)
{
  for (const CString& n : names)
    if (n.Find(prefix) == 0) return true;
  return false;
}

}  // namespace

TEST(ChartIndexTest, VolumeHoldLinesByReportType)
{
  struct Case
  {
    int reportType;
    bool hold;
  };
  // Kinds 0, 2 and 11 get the hold line beside the volume line, 1 and 3 the volume line alone. The
  // kind goes through the fixture's constructor because the lines are chosen when the indicator is
  // added.
  const Case cases[] = {{0, true}, {2, true}, {11, true}, {1, false}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reportType);
    CIndexFixture f(CIoViewChart::KKLine, 30, c.reportType);
    ASSERT_TRUE(f.view.AddSubRegion(TRUE, FALSE));
    T_IndexParam* volume = f.view.AddIndexToRegion(f.Sub(0), L"VOLFS");
    ASSERT_NE(volume, nullptr);
    const std::vector<CString> names = f.LineNames(volume);
    EXPECT_TRUE(HasName(names, L"VVOL"));
    EXPECT_EQ(HasName(names, L"HOLD"), c.hold);
  }
}

TEST(ChartIndexTest, TickDirectionColoursOnlyInTickCharts)
{
  for (int kind : {CIoViewChart::KTick, CIoViewChart::KKLine}) {
    SCOPED_TRACE(kind);
    // Nine bars give each of the direction words 0, 1 and 2 three times.
    CIndexFixture f(kind, 9);
    ASSERT_TRUE(f.view.AddSubRegion(TRUE, FALSE));
    T_IndexParam* volume = f.view.AddIndexToRegion(f.Sub(0), L"VOLFS");
    ASSERT_NE(volume, nullptr);
    const CIndexNodeList& line = volume->m_aIndexLines[0];
    ASSERT_EQ(line.m_aNodesFull.GetSize(), 9);
    for (int i = 0; i < 9; i++) {
      const CNodeData& node = line.m_aNodesFull[i];
      if (kind == CIoViewChart::KTick) {
        // Follows the direction word that the fixture put into bar i: bars 1, 4 and 7 expect the
        // colour ending in 3, bars 2, 5 and 8 the one ending in 1, and bars 0, 3 and 6, with word
        // 0, the one ending in 2.
        const COLORREF want = i % 3 == 1 ? 0xFF000003 : i % 3 == 2 ? 0xFF000001 : 0xFF000002;
        EXPECT_EQ(node.m_clrNode, want) << i;
      } else {
        // The bars carry the same direction words here, but outside a tick chart they must not
        // colour the nodes.
        EXPECT_EQ(node.m_clrNode, CNodeData::KNoColor) << i;
      }
    }
  }
}

TEST(ChartIndexTest, ComputeRegionIndexCases)
{
  // The checks are functions returning void, as the ASSERT macros need. A failed ASSERT leaves
  // just that check, and the loop below goes on with the next case.
  struct Case
  {
    const char* name;
    std::function<void(CIndexFixture&)> check;
  };
  const std::vector<Case> cases = {
      {"MA clamps parameters below 1 and from 1000 on to 2",
       [](CIndexFixture& f) {
         T_IndexParam* ma = f.view.AddIndexToRegion(f.view.m_pRegionMain, L"MA");
         ASSERT_NE(ma, nullptr);
         ma->m_pContent->m_fParamDefault[0] = 0.0f;
         ma->m_pContent->m_fParamDefault[1] = 1500.0f;
         // The limits are applied during the computation and written back into the indicator's
         // formula. The line names are made after that, so the first parameter 0 shows up as MA2,
         // while the untouched third one still gives MA20.
         ASSERT_EQ(f.Compute(ma), 1);
         EXPECT_EQ(ma->m_pContent->m_fParamDefault[0], 2.0f);
         EXPECT_EQ(ma->m_pContent->m_fParamDefault[1], 2.0f);
         const std::vector<CString> names = f.LineNames(ma);
         ASSERT_GE(names.size(), 2u);
         EXPECT_EQ(names[0], CString(L"MA2"));
         EXPECT_EQ(names[2], CString(L"MA20"));
         // The title of MA is empty.
         EXPECT_EQ(ma->m_aIndexLines[0].m_pCurve->GetTitle(), CString());
       }},
      {"a lower-case ma keeps its parameters but names its lines by them",
       [](CIndexFixture& f) {
         T_IndexParam* ma = f.view.AddIndexToRegion(f.view.m_pRegionMain, L"MA");
         ASSERT_NE(ma, nullptr);
         // The clone is changed before it is handed over, and the pointer kept here still reads it
         // after the computation. The limit of the case above hangs on the exact name MA: under
         // the name ma the parameter 1500 stays, and the line is called MA1500.
         auto copy = std::shared_ptr<CFormularContent>(ma->m_pContent->Clone());
         copy->m_strName = L"ma";
         copy->m_fParamDefault[0] = 1500.0f;
         ma->UseSharedCopy(copy);
         ASSERT_EQ(f.Compute(ma), 1);
         EXPECT_EQ(copy->m_fParamDefault[0], 1500.0f);
         EXPECT_EQ(f.LineNames(ma)[0], CString(L"MA1500"));
       }},
      {"VOL is titled VOLUME and its averages are MA5 and MA10",
       [](CIndexFixture& f) {
         T_IndexParam* vol = f.view.AddIndexToRegion(f.Sub(0), L"VOL");
         ASSERT_NE(vol, nullptr);
         const std::vector<CString> names = f.LineNames(vol);
         // The formula gives three lines: the volume itself and two averages, which are named by
         // their lengths. The title VOLUME sits on the curve of the first line and is separate
         // from the line's name VVOL.
         ASSERT_EQ(names.size(), 3u);
         EXPECT_EQ(names[0], CString(L"VVOL"));
         EXPECT_EQ(names[1], CString(L"MA5"));
         EXPECT_EQ(names[2], CString(L"MA10"));
         EXPECT_EQ(vol->m_aIndexLines[0].m_pCurve->GetTitle(), CString(L"VOLUME"));
       }},
      {"MACD is titled with its parameters; only the first shown line carries the title flag",
       [](CIndexFixture& f) {
         T_IndexParam* macd = f.view.AddIndexToRegion(f.Sub(0), L"MACD");
         ASSERT_NE(macd, nullptr);
         ASSERT_EQ(macd->m_aIndexLines.GetSize(), 3);
         // The title is the formula's name followed by its parameters in brackets, so it changes
         // when a parameter is edited.
         EXPECT_EQ(macd->m_aIndexLines[0].m_pCurve->GetTitle(), CString(L"MACD(12,26,9)"));
         EXPECT_TRUE(macd->m_aIndexLines[0].m_pCurve->m_iFlag & 0x2000);
         EXPECT_FALSE(macd->m_aIndexLines[1].m_pCurve->m_iFlag & 0x2000);
         // MACD is the first indicator in an empty sub-chart, so its first line becomes the main
         // curve of that region.
         EXPECT_TRUE(macd->m_aIndexLines[0].m_pCurve->m_iFlag & CChartCurve::KMainCurve);
       }},
      {"a line whose show flag is 0 is drawn with style 15",
       [](CIndexFixture& f) {
         T_IndexParam* kdj = f.view.AddIndexToRegion(f.Sub(0), L"KDJ");
         ASSERT_NE(kdj, nullptr);
         // Hiding a line does not remove it: the second line keeps its entry, curve and drawer
         // after the computation, and just the drawer's style tells that it is hidden. Code that
         // counts lines therefore still counts hidden ones.
         kdj->m_pContent->m_bParamShow[1] = 0;
         ASSERT_EQ(f.Compute(kdj), 1);
         auto attr = [&](int i) {
           return static_cast<CIndexDrawer*>(kdj->m_aIndexLines[i].m_pCurve->GetNodeDrawer())->GetAttr();
         };
         EXPECT_NE(attr(0), 15);
         EXPECT_EQ(attr(1), 15);
       }},
      {"a drawnull last value reads :-",
       [](CIndexFixture& f) {
         T_IndexParam* ma = f.view.AddIndexToRegion(f.Sub(0), L"MACD");
         ASSERT_NE(ma, nullptr);
         auto copy = std::shared_ptr<CFormularContent>(ma->m_pContent->Clone());
         // The formula text is replaced by a single line without any value. It uses no parameters,
         // so the count is set to 0 to match.
         copy->m_strContent = L"a:drawnull;";
         copy->m_iParamCount = 0;
         ma->UseSharedCopy(copy);
         ASSERT_EQ(f.Compute(ma), 1);
         ASSERT_EQ(ma->m_aIndexLines.GetSize(), 1);
         // The suffix holds the text of the last value, and with no value there it shows a dash in
         // place of a number.
         EXPECT_EQ(ma->m_aIndexLines[0].m_pNodesShow->m_StrSuffix, CString(L":-"));
       }},
      {"caches go to the new curves of the same name with dropCache 0, none with 1",
       [](CIndexFixture& f) {
         T_IndexParam* macd = f.view.AddIndexToRegion(f.Sub(0), L"MACD");
         ASSERT_NE(macd, nullptr);
         // Gives each line's curve a small cache with one node and one draw record; the base value
         // i tells them apart. Ownership passes to the curve with the move, so a cache must be
         // built anew for each curve and for each run.
         auto giveCaches = [&]() {
           for (INT_PTR i = 0; i < macd->m_aIndexLines.GetSize(); i++) {
             auto cache = std::make_unique<CChartCurve::T_DrawCache>();
             cache->m_pNodes = std::make_unique<CNodeSequence>();
             cache->m_pNodes->Add(CNodeData());
             CNodeDrawerData record;
             cache->m_aDrawData.Add(record);
             cache->m_fBase = (float)i;
             macd->m_aIndexLines[i].m_pCurve->SetDrawCache(std::move(cache));
           }
         };
         giveCaches();
         ASSERT_EQ(f.Compute(macd, 0), 1);
         for (INT_PTR i = 0; i < macd->m_aIndexLines.GetSize(); i++)
           EXPECT_TRUE(macd->m_aIndexLines[i].m_pCurve->HasDrawCache()) << i;
         // The caches are handed out again so that each curve surely has one before the second
         // run. Their absence afterwards can then come from dropCache 1 alone.
         giveCaches();
         ASSERT_EQ(f.Compute(macd, 1), 1);
         for (INT_PTR i = 0; i < macd->m_aIndexLines.GetSize(); i++)
           EXPECT_FALSE(macd->m_aIndexLines[i].m_pCurve->HasDrawCache()) << i;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case, because the checks change formulas and lines that the next case
    // expects to be untouched.
    CIndexFixture f;
    ASSERT_TRUE(f.view.AddSubRegion(TRUE, FALSE));
    c.check(f);
  }
}

TEST(ChartIndexTest, UpdateShowDataWindows)
{
  CIndexFixture f(CIoViewChart::KKLine, 10);
  ASSERT_NE(f.view.AddIndexToRegion(f.view.m_pRegionMain, L"MA"), nullptr);
  // Showing zero bars is a valid request: it succeeds and empties the shown nodes.
  EXPECT_EQ(f.data->UpdateShowData(5, 0), 1);
  EXPECT_EQ(f.data->m_pKLinesShow->GetSize(), 0);
  // Starting at 8 with 5 bars would need 13 bars, but there are 10, so the call is refused. The
  // nodes stay empty from the call before; they are not filled with the two bars that do exist.
  EXPECT_EQ(f.data->UpdateShowData(8, 5), 0);
  EXPECT_EQ(f.data->m_pKLinesShow->GetSize(), 0);
  EXPECT_EQ(f.data->UpdateShowData(2, 5), 1);
  EXPECT_EQ(f.data->m_pKLinesShow->GetSize(), 5);
  // The lines of an indicator are cut to the same window as the bars, so node i of a line belongs
  // to shown bar i.
  EXPECT_EQ(f.data->aIndexs[0]->m_aIndexLines[0].m_pNodesShow->GetSize(), 5);
  // An indicator that disagrees with the record leaves everything as it was.
  f.data->aIndexs[0]->m_iShowPosInFullList = 1;
  // The record stands at position 2 from the call above, while the indicator now says 1. The ten
  // bars asked for would fit, so the refusal comes from this mismatch, and the five nodes shown
  // before remain.
  EXPECT_EQ(f.data->UpdateShowData(0, 10), 0);
  EXPECT_EQ(f.data->m_pKLinesShow->GetSize(), 5);
}

TEST(ChartIndexTest, AddMoveDeleteWithMainCurveHandOver)
{
  CIndexFixture f;
  ASSERT_TRUE(f.view.AddSubRegion(TRUE, FALSE));
  ASSERT_TRUE(f.view.AddSubRegion(TRUE, FALSE));
  T_IndexParam* macd = f.view.AddIndexToRegion(f.Sub(0), L"MACD");
  ASSERT_NE(macd, nullptr);
  // A formula is present at most once in a region: adding it again returns the existing indicator.
  // In another region it becomes an indicator of its own, and an unknown name gives null.
  EXPECT_EQ(f.view.AddIndexToRegion(f.Sub(0), L"MACD"), macd);
  T_IndexParam* other = f.view.AddIndexToRegion(f.Sub(1), L"MACD");
  EXPECT_NE(other, macd);
  EXPECT_EQ(f.view.AddIndexToRegion(f.Sub(0), L"NO SUCH FORMULA"), nullptr);

  // A second indicator on top of MACD in the first sub-chart; deleting MACD hands the main curve over.
  T_IndexParam* kdj = f.view.AddIndexToRegion(f.Sub(0), L"KDJ");
  ASSERT_NE(kdj, nullptr);
  // The flag is cleared before computing, because the computation decides from it whether the
  // first line is made a main curve. MACD already provides the one of this sub-chart.
  kdj->bRegionMainIndex = false;
  ASSERT_EQ(f.Compute(kdj), 1);
  EXPECT_FALSE(kdj->m_aIndexLines[0].m_pCurve->m_iFlag & CChartCurve::KMainCurve);
  // Deleting one line takes the whole indicator with it, even when it is not the first line. The
  // pointer macd must not be used after this; the search now finds the MACD of the second
  // sub-chart.
  EXPECT_TRUE(f.view.DeleteCurve(macd->m_aIndexLines[1].m_pCurve));
  EXPECT_EQ(f.view.FindIndexByName(L"MACD"), other);
  EXPECT_TRUE(kdj->bRegionMainIndex);
  // KDJ was added after MACD and so takes over: both its flag and the region's main curve change,
  // and the sub-chart does not stay without one.
  EXPECT_EQ(f.Sub(0)->GetMainCurve(), kdj->m_aIndexLines[0].m_pCurve);

  // Moving KDJ to the second sub-chart takes all its lines there.
  const int before = f.Sub(1)->GetCurveCount();
  f.view.MoveIndexToRegion(kdj->m_aIndexLines[0].m_pCurve, f.Sub(1));
  EXPECT_EQ(kdj->pRegion, f.Sub(1));
  // The first sub-chart has lost its last curve but still exists, so Sub(0) and Sub(1) keep their
  // meaning.
  EXPECT_EQ(f.Sub(0)->GetCurveCount(), 0);
  // The second sub-chart keeps the curves of its own MACD and gains one for each line of KDJ.
  EXPECT_EQ(f.Sub(1)->GetCurveCount(), before + (int)kdj->m_aIndexLines.GetSize());
  for (INT_PTR i = 0; i < kdj->m_aIndexLines.GetSize(); i++)
    EXPECT_EQ(kdj->m_aIndexLines[i].m_pCurve->GetParentRegion(), f.Sub(1));

  // The main region's main curve is refused.
  EXPECT_FALSE(f.view.DeleteCurve(f.view.m_pRegionMain->GetMainCurve()));
}

TEST(ChartIndexTest, FormulaDeletedRemovesTheFirstIndicatorOfItsName)
{
  CIndexFixture f;
  ASSERT_TRUE(f.view.AddSubRegion(TRUE, FALSE));
  ASSERT_TRUE(f.view.AddSubRegion(TRUE, FALSE));
  ASSERT_NE(f.view.AddIndexToRegion(f.Sub(0), L"MACD"), nullptr);
  T_IndexParam* second = f.view.AddIndexToRegion(f.Sub(1), L"MACD");
  ASSERT_NE(second, nullptr);
  ASSERT_NE(f.view.AddIndexToRegion(f.Sub(1), L"KDJ"), nullptr);
  // Taken before the notice, to compare with the lines that are left after it.
  const int secondLines = (int)second->m_aIndexLines.GetSize();
  f.view.OnVDataFormulaChanged(3, L"MACD");
  // The first one found (the first sub-chart's) goes with its curves; the second keeps its lines.
  EXPECT_EQ(f.view.FindIndexByName(L"MACD"), second);
  EXPECT_EQ(f.Sub(0)->GetCurveCount(), 0);
  // Counts curves of the second sub-chart that belong to its MACD. A total would not do, since the
  // KDJ in the same region has curves too.
  int kept = 0;
  for (int c = 0; c < f.Sub(1)->GetCurveCount(); c++)
    for (INT_PTR i = 0; i < second->m_aIndexLines.GetSize(); i++)
      kept += f.Sub(1)->GetCurve(c) == second->m_aIndexLines[i].m_pCurve;
  EXPECT_EQ(kept, secondLines);
  EXPECT_NE(f.view.FindIndexByName(L"KDJ"), nullptr);
  // Kind 3 is the one that removes an indicator; the notices from 4 to 9 must leave KDJ in place.
  for (int kind = 4; kind <= 9; kind++) f.view.OnVDataFormulaChanged(kind, L"KDJ");
  EXPECT_NE(f.view.FindIndexByName(L"KDJ"), nullptr);
  // The library keeps one copy per indicator that computes with one of its own.
  EXPECT_EQ(f.formulas.CloneCount(), 2);
  // A second notice takes the other one.
  f.view.OnVDataFormulaChanged(3, L"MACD");
  EXPECT_EQ(f.view.FindIndexByName(L"MACD"), nullptr);
  // One notice removes one indicator, so two MACDs need two notices. Each time its formula copy is
  // given up: three indicators had three copies, then two, and now the one of KDJ is left.
  EXPECT_EQ(f.formulas.CloneCount(), 1);
}

TEST(ChartIndexTest, ParametersEditedInOneRegionOnly)
{
  CIndexFixture f;
  ASSERT_TRUE(f.view.AddSubRegion(TRUE, FALSE));
  ASSERT_TRUE(f.view.AddSubRegion(TRUE, FALSE));
  T_IndexParam* kdj = f.view.AddIndexToRegion(f.Sub(0), L"KDJ");
  ASSERT_NE(kdj, nullptr);
  // Stands in for the parameter dialog: it edits the formula it is given, and TRUE counts as OK.
  f.view.m_fnEditParams = [](CFormularContent* formula) {
    formula->m_fParamDefault[0] = 20.0f;
    return TRUE;
  };
  // The picked region and the hot curve tell ModifyIndexParams which indicator is meant, so both
  // are set before the call.
  f.view.SetPickedRegion(f.Sub(0));
  f.view.SetHotCurve(kdj->m_aIndexLines[0].m_pCurve);
  EXPECT_EQ(f.view.ModifyIndexParams(), 0);
  // KDJ is looked up again by name rather than through kdj, so the checks do not depend on the
  // edit keeping the same object.
  ASSERT_NE(f.view.FindIndexByName(L"KDJ"), nullptr);
  EXPECT_EQ(f.view.FindIndexByName(L"KDJ")->m_pContent->m_fParamDefault[0], 20.0f);
  EXPECT_EQ(f.view.FindIndexByName(L"KDJ")->m_aIndexLines[0].m_pCurve->GetTitle(), CString(L"KDJ(20,3,3)"));

  T_IndexParam* second = f.view.AddIndexToRegion(f.Sub(1), L"KDJ");
  ASSERT_NE(second, nullptr);
  // The edit belongs to the first sub-chart. A KDJ added elsewhere starts with the library's 9,
  // which shows that the library's formula was not changed.
  EXPECT_EQ(second->m_pContent->m_fParamDefault[0], 9.0f);

  // Deleted and added again in the edited region: the region's parameters come back.
  ASSERT_TRUE(f.view.DeleteCurve(f.view.FindIndexByName(L"KDJ")->m_aIndexLines[0].m_pCurve));
  // The edited parameters are remembered for the region and outlive the indicator: the new KDJ
  // starts with 20, not with the library's 9.
  T_IndexParam* again = f.view.AddIndexToRegion(f.Sub(0), L"KDJ");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->m_pContent->m_fParamDefault[0], 20.0f);
  // A cancelled dialog changes nothing.
  f.view.m_fnEditParams = [](CFormularContent* formula) {
    // The value is written although the dialog is then cancelled, so this would fail if the dialog
    // worked directly on the formula the indicator computes with.
    formula->m_fParamDefault[0] = 30.0f;
    return FALSE;
  };
  f.view.SetPickedRegion(f.Sub(1));
  f.view.SetHotCurve(second->m_aIndexLines[0].m_pCurve);
  f.view.ModifyIndexParams();
  EXPECT_EQ(second->m_pContent->m_fParamDefault[0], 9.0f);
}

TEST(ChartIndexTest, FormulaChangedInTheLibraryIsReloadedByTheCharts)
{
  // Kind 0 leaves the charts at 9 although the library already holds 15, so they do not read the
  // library's formula directly. Kinds 1 and 2 make them load it again.
  const struct
  {
    int kind;
    float shown;  // KDJ's first parameter in both sub-charts afterwards
  } cases[] = {{0, 9.0f}, {1, 15.0f}, {2, 15.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CIndexFixture f;
    ASSERT_TRUE(f.view.AddSubRegion(TRUE, FALSE));
    ASSERT_TRUE(f.view.AddSubRegion(TRUE, FALSE));
    T_IndexParam* plain = f.view.AddIndexToRegion(f.Sub(0), L"KDJ");
    T_IndexParam* own = f.view.AddIndexToRegion(f.Sub(1), L"KDJ");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(own, nullptr);
    // The second sub-chart's own parameters, set through the chart's parameter dialog.
    f.view.m_fnEditParams = [](CFormularContent* formula) {
      // The value equals the default on purpose of the table: both sub-charts start at 9, but this
      // one now has parameters of its own. After kinds 1 and 2 it must show 15 too, so a reload
      // overrides the region's own parameters.
      formula->m_fParamDefault[0] = 9.0f;
      return TRUE;
    };
    f.view.SetPickedRegion(f.Sub(1));
    f.view.SetHotCurve(own->m_aIndexLines[0].m_pCurve);
    f.view.ModifyIndexParams();
    // The formula manager changes the library's formula, then tells the charts.
    std::shared_ptr<CFormularContent> library = CFormularLib::Instance()->FindFormular(L"KDJ");
    ASSERT_NE(library, nullptr);
    library->m_fParamDefault[0] = 15.0f;
    f.view.OnVDataFormulaChanged(c.kind, L"KDJ");
    for (int region = 0; region < 2; region++) {
      CChartRegion* sub = f.Sub(region);
      T_IndexParam* shown = nullptr;
      // Searches by region, since both indicators have the same name and FindIndexByName would
      // return the first. The pointers plain and own are not used again, as the reload may have
      // replaced what they point to.
      for (INT_PTR i = 0; i < f.data->aIndexs.GetSize(); i++)
        if (f.data->aIndexs[i]->pRegion == sub) shown = f.data->aIndexs[i];
      ASSERT_NE(shown, nullptr) << region;
      ASSERT_NE(shown->m_pContent, nullptr) << region;
      EXPECT_EQ(shown->m_pContent->m_fParamDefault[0], c.shown) << region;
    }
  }
}

TEST(ChartIndexTest, DeletingTheCurrentSubChartAfterAPickOnTheMainRegionReturns)
{
  CIndexFixture f;
  ASSERT_TRUE(f.view.AddSubRegion(TRUE, FALSE));
  ASSERT_NE(f.view.AddIndexToRegion(f.view.m_pRegionMain, L"MA"), nullptr);
  ASSERT_NE(f.view.AddIndexToRegion(f.Sub(0), L"MACD"), nullptr);
  // A watchdog in a child process: a hang there fails this test, not the run.
  GTEST_FLAG_SET(death_test_style, "fast");
  // The fast style forks here, so the child has the chart built above. A hang is ended by the
  // alarm signal, which is not an exit with code 0 and so fails the check. _Exit leaves at once
  // without running destructors, and its code says whether the sub-chart and the main curve are
  // still there.
  EXPECT_EXIT(
      {
        alarm(10);
        f.view.SetPickedRegion(f.view.m_pRegionMain);
        f.view.DeletePickedSubRegion();
        std::_Exit(f.view.GetSubRegions().GetSize() == 1 && f.view.m_pRegionMain->GetMainCurve() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // Here too: the main region keeps its main curve, the sub-chart stays.
  f.view.SetPickedRegion(f.view.m_pRegionMain);
  // Repeated in this process, because what the child did to its copy of the chart is not seen
  // here.
  f.view.DeletePickedSubRegion();
  EXPECT_EQ(f.view.GetSubRegions().GetSize(), 1);
  EXPECT_NE(f.view.m_pRegionMain->GetMainCurve(), nullptr);
  f.view.DeleteRegionCurves(f.view.m_pRegionMain);
  // Clearing the main region takes the lines of MA but leaves the bars' own curve, the one that
  // remains.
  EXPECT_EQ(f.view.m_pRegionMain->GetCurveCount(), 1);
  // On the sub-chart it goes with its indicator.
  f.view.SetPickedRegion(f.Sub(0));
  f.view.DeletePickedSubRegion();
  EXPECT_EQ(f.view.GetSubRegions().GetSize(), 0);
  EXPECT_EQ(f.view.FindIndexByName(L"MACD"), nullptr);
}

TEST(ChartIndexTest, RangeMarksAtMarkedNodes)
{
  CIndexFixture f(CIoViewChart::KKLine, 20);
  // Drawing and the range marks work on the view's main nodes, which the fixture does not assign.
  f.view.m_pMainNodes = f.data->m_pKLinesShow;
  CNodeData first;
  CNodeData fifth;
  // Position 2 is the first marked bar and position 6 the fifth bar counted from it. A node's id
  // is its time, so it can be passed as a range mark directly.
  ASSERT_TRUE(f.data->m_pKLinesShow->GetAt(2, first));
  ASSERT_TRUE(f.data->m_pKLinesShow->GetAt(6, fifth));
  f.view.SetRangeStart(CGmtTime(first.m_iID));
  // One day is 86400 seconds, so this end lies one bar before the start. The mark stays at -1, the
  // value for a mark that is not set.
  f.view.SetRangeEnd(CGmtTime(first.m_iID - 86400));  // before the start: ignored
  EXPECT_EQ(f.view.GetTimeMarkEnd().GetTime(), -1);
  f.view.SetRangeEnd(CGmtTime(fifth.m_iID));
  f.view.SetRedrawFlags(0x70000000);
  f.view.DrawChart();
  const QImage picture = charttest::Snapshot(&f.view);
  ASSERT_FALSE(picture.isNull());
  const CRect plot = f.view.m_pRegionMain->GetPlotRect();
  for (const int64_t id : {first.m_iID, fifth.m_iID}) {
    const int x = f.view.RangeMarkX(f.view.m_pRegionMain, CGmtTime(id));
    ASSERT_GT(x, 0);
    int yellow = 0;
    // Looks down the pixel column of the mark. A third of the plot height, less two pixels, is
    // asked for, so a broken line passes while a few stray pixels do not: a plot 300 high needs
    // 98.
    for (int y = plot.top; y < plot.bottom; y++) yellow += picture.pixel(x, y) == qRgb(0xFF, 0xFF, 0x00);
    EXPECT_GE(yellow, plot.Height() / 3 - 2) << x;
  }
  f.view.ClearRangeMarks();
  EXPECT_EQ(f.view.GetTimeMarkBegin().GetTime(), -1);
}

TEST(ChartIndexTest, RenderedView)
{
  CIndexFixture f(CIoViewChart::KKLine, 40);
  f.view.m_pMainNodes = f.data->m_pKLinesShow;
  f.view.m_bEnableLeftY = 1;
  f.view.m_bEnableRightY = 1;
  // The axes are switched on and given a width before UpdateAxisLayout below, which places the
  // regions by these settings.
  f.view.GetRegionLeftY()->SetYAxisTextWidth(40);
  ASSERT_TRUE(f.view.AddSubRegion(FALSE, FALSE));
  ASSERT_TRUE(f.view.AddSubRegion(FALSE, FALSE));
  ASSERT_NE(f.view.AddIndexToRegion(f.view.m_pRegionMain, L"MA"), nullptr);
  ASSERT_NE(f.view.AddIndexToRegion(f.Sub(0), L"MACD"), nullptr);
  ASSERT_NE(f.view.AddIndexToRegion(f.Sub(1), L"KDJ"), nullptr);
  CNodeData a;
  CNodeData b;
  ASSERT_TRUE(f.data->m_pKLinesShow->GetAt(5, a));
  ASSERT_TRUE(f.data->m_pKLinesShow->GetAt(30, b));
  // Neither the data nor its curve is deleted here: the data is handed to the curve, and the curve
  // to the region's list.
  auto* line = new T_SelfDrawData;
  line->m_eTool = SDT_Segment;
  // The ends are tied to bars by node id and to prices by value, not to pixels, so the segment can
  // be placed again after a change of layout.
  line->m_iId1 = a.m_iID;
  line->m_fVal1 = a.m_fLow;
  line->m_iId2 = b.m_iID;
  line->m_fVal2 = b.m_fHigh;
  // A COLORREF holds blue, green and red from high to low byte, so 0x00FFFF00 is blue and green at
  // full strength with no red. That is the cyan counted in the picture below.
  line->m_clrLine = 0x00FFFF00;
  // Interval and merchandise are made to agree with what the view shows, so the line belongs to
  // this chart.
  line->m_iKLineInterval = f.data->m_eTimeIntervalFull;
  line->SetMerch(f.merch);
  f.view.m_pMerchXml = f.merch;
  auto* curve = new CSelfDrawCurve(f.view.m_pRegionMain);
  curve->SetDrawData(line);
  f.view.m_pRegionMain->GetSelfDrawCurves().Add(curve);
  f.view.SetRangeStart(CGmtTime(a.m_iID));
  f.view.SetRangeEnd(CGmtTime(b.m_iID));
  f.view.UpdateAxisLayout(FALSE);
  f.view.SetRedrawFlags(0x70000000);
  f.view.DrawChart();
  const QImage picture = charttest::Snapshot(&f.view);
  ASSERT_FALSE(picture.isNull());
  // Saved for looking at by eye; the checks below read the picture in memory.
  charttest::SavePng(picture, "ChartViewRendered.png");
  // The sub-chart bands are stacked under the main region.
  EXPECT_EQ(f.Sub(0)->GetRect().top, f.view.m_pRegionMain->GetRect().bottom);
  EXPECT_EQ(f.Sub(1)->GetRect().top, f.Sub(0)->GetRect().bottom);
  // KDJ's reference line at 80 lies inside the band's value range (about 34 to 102 here): blue dots every fourth
  // pixel across the band. The one at 20 lies below it and is not drawn.
  CChartCurve* kdj = f.Sub(1)->GetMainCurve();
  ASSERT_NE(kdj, nullptr);
  const CRect band = f.Sub(1)->GetRect();
  int y80 = 0;
  ASSERT_TRUE(kdj->ValueToY(80.0f, y80, TRUE));
  // ValueToY gives a height inside the region, while the picture is addressed in client
  // coordinates, so y80 is converted in place before it is used for pixels.
  f.Sub(1)->RegionToClientY(y80);
  int y20 = 0;
  EXPECT_FALSE(kdj->ValueToY(20.0f, y20, TRUE));
  int blue = 0;
  for (int x = band.left; x < band.right; x++) blue += picture.pixel(x, y80) == qRgb(0, 0, 0xFF);
  // One dot in four pixels gives a quarter of the width, and 30 dots may be missing, for example
  // where curves cover them: a band 400 wide needs at least 70.
  EXPECT_GE(blue, band.Width() / 4 - 30);
  // The user's segment is drawn in its colour.
  int cyan = 0;
  for (int y = 0; y < picture.height(); y++)
    for (int x = 0; x < picture.width(); x++) cyan += picture.pixel(x, y) == qRgb(0x00, 0xFF, 0xFF);
  // The segment runs over 25 bars, from 5 to 30, so it leaves far more than a few scattered
  // pixels.
  EXPECT_GT(cyan, 50);
}

TEST(ChartIndexTest, BaseServices)
{
  CIndexFixture f;
  ASSERT_TRUE(f.view.AddSubRegion(TRUE, FALSE));
  T_IndexParam* macd = f.view.AddIndexToRegion(f.Sub(0), L"MACD");
  ASSERT_NE(macd, nullptr);

  // Region keys.
  f.data->m_eTimeIntervalFull = 5;
  // The interval and both multiples are part of the key, so they are set to known values before
  // the text is compared.
  f.data->m_iTimeUserMultipleDays = 0;
  f.data->m_iTimeUserMultipleMinutes = 0;
  EXPECT_EQ(f.view.GetRegionKeyText(f.view.m_pRegionMain),
            CString(L"Main600000MarketId0Type1Interval5MultiDays0MultiMinutes0"));
  EXPECT_EQ(f.view.GetRegionKeyText(f.Sub(0)), CString(L"MACD600000MarketId0Type1Interval5MultiDays0MultiMinutes0"));
  // The pick is cleared first, so neither the argument nor the view names a region, and the key is
  // the word null rather than a crash.
  f.view.SetPickedRegion(nullptr);
  EXPECT_EQ(f.view.GetRegionKeyText(nullptr), CString(L"null"));

  // The export takes the picked curve's nodes, else the main curve's; never an unset pointer.
  EXPECT_EQ(f.view.GetExportNodes(), f.data->m_pKLinesShow);
  f.view.SetHotCurve(macd->m_aIndexLines[0].m_pCurve);
  EXPECT_EQ(f.view.GetExportNodes(), macd->m_aIndexLines[0].m_pNodesShow);
  // The export runs with the record of the picked line (its merchandise names the workbook).
  CString exportName;
  // The hook answers in place of the file dialog: it keeps the proposed name and cancels, so no
  // workbook is written. It captures a local by reference and is therefore removed right after the
  // export. A cancelled dialog still counts as success for ExportNodesToExcel.
  platform::SetFileDialogHook([&](const platform::FileDialogRequest& r, std::vector<CString>&) -> INT_PTR {
    exportName = r.fileName;
    return IDCANCEL;
  });
  EXPECT_TRUE(f.view.ExportNodesToExcel());
  platform::SetFileDialogHook({});
  EXPECT_NE(exportName.Find(L"(600000)"), -1);

  // Name lists of the menus.
  CStringArray names;
  f.view.GetRegionIndexNames(f.Sub(0), names);
  ASSERT_EQ(names.GetSize(), 1);
  EXPECT_EQ(names[0], CString(L"MACD"));
  CStringArray list;
  for (const wchar_t* n : {L"MACD", L"KDJ", L"RSI"}) list.Add(n);
  int split = 0;
  CIoViewChart::MoveVolumeIndexesToEnd(list, &split);
  // None of the three names is a volume indicator, so there is no place to split the menu, told by
  // -1, and the order stays.
  EXPECT_EQ(split, -1);
  EXPECT_EQ(list[0], CString(L"MACD"));
  CStringArray exclude;
  exclude.Add(L"KDJ");
  CIoViewChart::RemoveNames(list, exclude);
  ASSERT_EQ(list.GetSize(), 2);
  // Removing KDJ closes the gap: RSI moves from position 2 to 1.
  EXPECT_EQ(list[1], CString(L"RSI"));

  // Axis value texts with the merchandise's two decimals.
  const CString fit = f.view.ValueToText(123456.78f, false, true);
  // 123456.78 is about 12.35 times ten thousand, the unit 万. Fitting has to choose that unit and
  // still keep the text within seven characters.
  EXPECT_LE(fit.GetLength(), 7) << fit.GetString();
  EXPECT_NE(fit.Find(L"万"), -1) << fit.GetString();
  EXPECT_EQ(f.view.ValueToText(0.0f, true, false), CString(L"-"));
  // The two decimals come from the merchandise set up in the fixture. The float nearest to 12.345
  // lies slightly above it, so it rounds up to 12.35.
  EXPECT_EQ(f.view.ValueToText(12.345f, false, false), CString(L"12.35"));
  // The unit 亿 is a hundred million, so 2.5e8 becomes 2.50 with the same two decimals.
  EXPECT_EQ(f.view.ValueToText(2.5e8f, false, false), CString(L"2.50亿"));
}

TEST(ChartIndexTest, FittedRightAxesAreExactlyAsWideAsTheirText)
{
  CIndexFixture f;
  f.view.m_bEnableRightY = 1;
  ASSERT_TRUE(f.view.AddSubRegion(TRUE, FALSE));
  f.view.UpdateAxisLayout(FALSE);
  // The return value tells whether a size changed and a new layout was made. The width goes to the
  // right axis of the main region and to that of the sub-chart alike, which keeps their plots in
  // line.
  EXPECT_TRUE(f.view.FitAxisSizesTo(47, 0, FALSE));
  EXPECT_EQ(f.view.GetRegionRightY()->GetRect().Width(), 47);
  EXPECT_EQ(f.view.GetSubRegions()[0].m_pSubRegionYRight->GetRect().Width(), 47);
  // The same texts again: nothing to change, no relayout.
  EXPECT_FALSE(f.view.FitAxisSizesTo(47, 0, FALSE));
}

TEST(ChartIndexTest, TranslatedFormatsKeepTheBuiltInConversions)
{
  struct Case
  {
    const wchar_t* translated;
    const wchar_t* builtIn;
    const wchar_t* used;
  };
  // A translation is used when its conversions match the built-in text in kind and number, because
  // the caller's arguments fit the built-in one. With %d in place of %s a string pointer would be
  // read as a number, and a second %s would read an argument that was not passed. A doubled
  // percent sign is plain text and does not count.
  const Case cases[] = {
      {L"Index help %s", L"指标说明 %s", L"Index help %s"},
      {L"Index help %d", L"指标说明 %s", L"指标说明 %s"},
      {L"%s %s", L"指标说明 %s", L"指标说明 %s"},
      {L"100%% %s", L"指标说明 %s", L"100%% %s"},
      {L"no conversion", L"指标说明 %s", L"指标说明 %s"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CIoViewChart::PickLanguageFormat(c.translated, c.builtIn), CString(c.used)) << CString(c.translated).GetString();
}

TEST(ChartIndexTest, CoordinatesCommandMovesTheLineInItsDialog)
{
  CIndexFixture f(CIoViewChart::KKLine, 10);
  f.view.m_pMainNodes = f.data->m_pKLinesShow;
  f.view.UpdateAxisLayout(FALSE);
  f.view.SetRedrawFlags(0x70000000);
  // The chart is laid out and drawn once, so that the main curve has an axis range; the price
  // limit checked at the end depends on it.
  f.view.DrawChart();
  CNodeData first;
  CNodeData last;
  ASSERT_TRUE(f.data->m_pKLinesShow->GetAt(1, first));
  ASSERT_TRUE(f.data->m_pKLinesShow->GetAt(9, last));
  auto* line = new T_SelfDrawData;
  line->m_eTool = SDT_Segment;
  line->m_iId1 = first.m_iID;
  line->m_fVal1 = first.m_fLow;
  line->m_iId2 = last.m_iID;
  line->m_fVal2 = last.m_fHigh;
  auto* curve = new CSelfDrawCurve(f.view.m_pRegionMain);
  curve->SetDrawData(line);
  f.view.m_pRegionMain->GetSelfDrawCurves().Add(curve);
  f.view.SetPickedRegion(f.view.m_pRegionMain);
  // The command works on the selected line in the picked region, so both are set before it is
  // sent.
  f.view.SetSelectedSelfDraw(curve);

  std::vector<UINT> opened;
  // Plays the user's part in place of the modal loop. The cast is right just for the settings
  // dialog, which is why the template ids are noted and compared after the command.
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    opened.push_back(dialog.GetTemplateID());
    auto& settings = static_cast<CDialogSDSetting&>(dialog);
    settings.GetValueEdit(0).SetWindowText(L"1000");  // far above the chart's range
    settings.GetTimeCombo(0).SetCurSel(4);
    // SetCurSel from code sends no CBN_SELCHANGE, so the message is sent by hand; without it the
    // dialog would not learn of the new time.
    settings.SendMessage(WM_COMMAND, MAKEWPARAM(CDialogSDSetting::IDC_START_TIME, CBN_SELCHANGE), 0);
    settings.OnOK();
    return IDOK;
  });
  f.view.OnSelfDrawCommand(KCmdSelfDrawCoords);
  // The hook refers to the local vector, so it is taken away before anything else can open a
  // dialog.
  CDialog::SetModalTestHook(nullptr);
  ASSERT_EQ(opened, std::vector<UINT>{CDialogSDSetting::IDD});
  CNodeData fifth;
  ASSERT_TRUE(f.data->m_pKLinesShow->GetAt(4, fifth));
  // Entry 4 of the combo box is the bar at position 4, counted from 0, so the start of the line
  // moves there from bar 1.
  EXPECT_EQ(line->m_iId1, fifth.m_iID);
  // Limited to the highest value the main curve's axis shows.
  float lo = 0.0f;
  float hi = 0.0f;
  float top = 0.0f;
  CChartCurve* main = f.view.m_pRegionMain->GetMainCurve();
  ASSERT_TRUE(main->GetAxisRange(lo, hi));
  // The axis range is in axis values, which may differ from prices, so the top is converted back
  // before it is compared with the line's price. The 1000 typed in must have been cut to it.
  ASSERT_TRUE(main->AxisValueToValue(hi, top));
  EXPECT_FLOAT_EQ(line->m_fVal1, top);
  // The dialog changed the first point alone; the second must keep its bar.
  EXPECT_EQ(line->m_iId2, last.m_iID);
}

TEST(ChartIndexTest, ANewBarComputesOnlyFromTheLastBar)
{
  CIndexFixture f(CIoViewChart::KKLine, 300);
  ASSERT_TRUE(f.view.AddSubRegion(TRUE, FALSE));
  T_IndexParam* macd = f.view.AddIndexToRegion(f.Sub(0), L"MACD");
  ASSERT_NE(macd, nullptr);
  ASSERT_NE(macd->m_pRunState, nullptr);
  const int64_t fullRun = macd->m_pRunState->LastBarsComputed();
  // The counter adds up a bar once for each step of the formula, so a full run over 300 bars gives
  // more than 1200.
  EXPECT_GT(fullRun, 300 * 4);

  // A push: one bar more, then the same bar again with a new close.
  CKLine bar = f.data->m_aKLinesFull[f.data->m_aKLinesFull.GetSize() - 1];
  bar.m_TimeCurrent = CGmtTime(bar.m_TimeCurrent.GetTime() + 86400);
  f.data->m_aKLinesFull.Add(bar);
  // The first pass computes the appended bar, the second the same bar with its close raised by
  // 0.3. The second matters because a state that already took in the old close would give wrong
  // averages.
  for (int change = 0; change < 2; change++) {
    if (change) f.data->m_aKLinesFull[f.data->m_aKLinesFull.GetSize() - 1].m_fPriceClose += 0.3f;
    ASSERT_EQ(f.Compute(macd), 1);
    EXPECT_TRUE(macd->m_pRunState->LastRunWentOn());
    // Going on costs at most 20 here, against more than 1200 for the full run.
    EXPECT_LE(macd->m_pRunState->LastBarsComputed(), 2 * 10);  // two bars for each step of MACD
    // The curves hold what a full run gives.
    const auto full = ComputeFormula(macd->m_pContent, &f.data->m_aKLinesFull, f.data);
    ASSERT_NE(full, nullptr);
    ASSERT_EQ(macd->m_aIndexLines.GetSize(), full->lineCount);
    for (int q = 0; q < full->lineCount; q++) {
      const CIndexNodeList& list = macd->m_aIndexLines[q];
      ASSERT_EQ(list.m_aNodesFull.GetSize(), 301);
      // Compared exactly, without a tolerance: a run that goes on must give the same floats as one
      // from the first bar, or small differences would grow with each new bar.
      for (int i = 0; i < 301; i++) ASSERT_EQ(list.m_aNodesFull[i].m_fClose, full->lines[(size_t)q].values[(size_t)i]) << q << " " << i;
    }
  }
  // A recomputation that drops the drawing caches over the same bars still goes on; another parameter
  // computes every bar.
  ASSERT_EQ(f.Compute(macd, 1), 1);
  EXPECT_TRUE(macd->m_pRunState->LastRunWentOn());
  // The stored state was built with the old parameter and cannot be continued, so 301 bars are
  // computed again, for a count above 1204.
  macd->m_pContent->m_fParamDefault[0] += 1.0f;
  ASSERT_EQ(f.Compute(macd, 1), 1);
  EXPECT_FALSE(macd->m_pRunState->LastRunWentOn());
  EXPECT_GT(macd->m_pRunState->LastBarsComputed(), 301 * 4);
}

// The chart view's element of page files: written against golden texts and read back.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "hub/ViewData.h"
#include "ioview/IndexParam.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/hub/ViewDataTestSupport.h"

using charttest::CChartHost;
using charttest::CTestChartView;

namespace {

// Writes a chart view as a page-file element, compares it with fixed text, and reads such elements
// back into a fresh view. The fixture links a small merchandise model, a hub and a view; its Read
// parses text into doc, which owns the element passed to FromXml. Reading leaves the sub-chart
// count, heights and ratios in the view's saved fields, and RestoreRegionIndexes turns them into
// regions later. ToXml reports the live regions and the index records, so a test sets those up
// first.
struct CXmlFixture
{
  explicit CXmlFixture(int kind = CIoViewChart::KKLine, int height = 600) : hub(&manager, nullptr, nullptr, nullptr), view(kind)
  {
    hubtest::BuildModel(hub.m_MerchManager, {{0, {L"600000", L"600001"}}, {1000, {L"399001"}}});
    view.SetViewData(&hub);
    EXPECT_TRUE(host.Create(view, 500, height));
  }
  // Members go in reverse order, so the view is destroyed before the hub; its link is cut first,
  // while both still exist.
  ~CXmlFixture() { view.SetViewData(nullptr); }
  CMerch* Merch(int market, const wchar_t* code)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }
  BOOL Read(const CString& text)
  {
    // Parse adds to the document's tree, so without clearing, a second Read would still find the
    // first text's root.
    doc.Clear();
    doc.Parse(platform::WideToUtf8(std::wstring_view(text.GetString(), text.GetLength())).c_str(), nullptr,
              TIXML_ENCODING_UTF8);
    return view.FromXml(doc.RootElement());
  }

  hubtest::FakeDataManager manager;
  CViewData hub;
  CChartHost host;
  CTestChartView view;
  TiXmlDocument doc;
};

}  // namespace

TEST(ChartViewXmlTest, ViewWithoutRecords)
{
  CXmlFixture f;
  // The weight type is static and shared between views, so the expected text uses the current
  // value rather than a fixed one.
  const int weight = CIoViewBase::GetWeightType();
  CString want;
  // The spelling MakretId and the spaces around = in WeightType are part of the format: the text
  // is compared character by character, and the elements read below use the same attribute name.
  want.Format(L"<IoView IoViewType=\"IoViewTest\" MerchCode=\"\" MakretId=\"0\" UserMinutes=\"10\" UserDays=\"10\" "
              L"SubRegionNumber=\"0\" VolRegion=\"0\" KLineInterval=\"-1\" KLineDrawType=\"-1\" NodeNumber=\"0\" "
              L"DrawTrendIndex=\"0\" DrawSaneIndex=\"0\" AxisYType=\"0\" EnableRightY=\"0\" EnableLeftY=\"0\" "
              L"AutoCmpExp=\"0\" GridLine=\"1\" WeightType = \"%d\" ",
              weight);
  const CString text = f.view.ToXml();
  EXPECT_EQ(text.Left(want.GetLength()), want);
  EXPECT_NE(text.Find(L"<Indexs>\n</Indexs>\n<SelfDraws>\n"), -1);
  EXPECT_EQ(text.Find(L"CmpMerchs"), -1);
  EXPECT_EQ(text.Right(10), CString(L"</IoView>\n"));
  // With no merchandise ToXml writes market 0, while the default element carries -1.
  EXPECT_EQ(f.view.GetDefaultXML(),
            CString(L"<IoView IoViewType=\"IoViewTest\" MerchCode=\"\" MakretId=\"-1\" >\n</IoView>\n"));
}

TEST(ChartViewXmlTest, WeightTypeOnlyForKLineCharts)
{
  for (int kind : {CIoViewChart::KTrend, CIoViewChart::KKLine, CIoViewChart::KTick, CIoViewChart::KKLineArbitrage}) {
    CXmlFixture f(kind);
    // Find gives -1 when the text is absent, so >= 0 means present. The arbitrage kind must not
    // write the attribute, although it is a K-line kind by name.
    EXPECT_EQ(f.view.ToXml().Find(L"WeightType") >= 0, kind == CIoViewChart::KKLine) << kind;
  }
}

TEST(ChartViewXmlTest, OverlayAndIndicatorHeights)
{
  CXmlFixture f(CIoViewChart::KKLine, 600);
  int reused = 0;
  f.view.OnVDataMerchChanged(0, L"600000", f.Merch(0, L"600000"));
  T_MerchNodeUserData* main = f.view.CreateMerchData(f.Merch(0, L"600000"), true, reused);
  ASSERT_NE(main, nullptr);
  ASSERT_NE(f.view.CreateMerchData(f.Merch(1000, L"399001"), false, reused), nullptr);
  // 150 is kept because the ratio is 0 and 150 is not over twice the default height. Of 600 pixels
  // it makes 150 / 600 = 0.25, the regionHeightRadio expected below.
  f.view.m_aSavedIndexRegions.Add(1);
  f.view.m_aSavedRegionHeights.Add(150);
  f.view.m_aSavedRegionRatios.Add(0.0);
  ASSERT_TRUE(f.view.AddSubRegion(TRUE, FALSE));
  ASSERT_EQ(f.view.GetSubRegions()[0].m_pSubRegionMain->GetRect().Height(), 150);
  // An indicator record in the sub-chart (no formula needed to be written).
  auto* index = new T_IndexParam;
  index->m_strIndexName = L"MACD";
  // The region pointer becomes the number in the region attribute: the first sub-chart gives 1,
  // the main region 0.
  index->pRegion = f.view.GetSubRegions()[0].m_pSubRegionMain;
  main->aIndexs.Add(index);

  const CString text = f.view.ToXml();
  EXPECT_NE(text.Find(L"MerchCode=\"600000\" MakretId=\"0\" UserMinutes=\"8\" UserDays=\"10\" SubRegionNumber=\"1\" "), -1)
      << text.GetString();
  EXPECT_NE(text.Find(L"<Indexs>\n<Index name=\"MACD\" region=\"1\" regionheight=\"150\" "
                      L"regionHeightRadio=\"0.250000000000000\">\n</Index></Indexs>\n"),
            -1)
      << text.GetString();
  EXPECT_NE(text.Find(L"<CmpMerchs>\n\t<CmpMerch  MakretId=\"1000\" MerchCode=\"399001\" />\n</CmpMerchs>\n"), -1)
      << text.GetString();
}

TEST(ChartViewXmlTest, NamesWithQuotesAndAnglesSurviveTheRoundTrip)
{
  CXmlFixture f;
  int reused = 0;
  f.view.OnVDataMerchChanged(0, L"600000", f.Merch(0, L"600000"));
  T_MerchNodeUserData* main = f.view.CreateMerchData(f.Merch(0, L"600000"), true, reused);
  auto* index = new T_IndexParam;
  // Written raw, the quote would end the attribute and the rest would read as a WeightType
  // attribute. The name must come back whole and the shared weight type must stay as it was.
  index->m_strIndexName = L"A\"B<C WeightType=\"1";
  index->pRegion = f.view.m_pRegionMain;
  main->aIndexs.Add(index);
  const CString text = f.view.ToXml();

  CXmlFixture g;
  const int weight = CIoViewBase::GetWeightType();
  ASSERT_TRUE(g.Read(text));
  ASSERT_EQ(g.view.m_aSavedIndexNames.GetSize(), 1);
  EXPECT_EQ(g.view.m_aSavedIndexNames[0], CString(L"A\"B<C WeightType=\"1"));
  EXPECT_EQ(g.view.m_aSavedIndexRegions[0], 0);
  EXPECT_EQ(CIoViewBase::GetWeightType(), weight);
  EXPECT_EQ(g.view.GetMerch(), g.Merch(0, L"600000"));
}

TEST(ChartViewXmlTest, ReadRules)
{
  struct Case
  {
    const char* name;
    const wchar_t* element;
    BOOL result;
    std::function<void(CXmlFixture&)> check;
  };
  const std::vector<Case> cases = {
      {"an unknown code stops after fonts and colours",
       L"<IoView IoViewType=\"IoViewTest\" MerchCode=\"999999\" MakretId=\"0\" SubRegionNumber=\"3\" AxisYType=\"1\" "
       L"EnableLeftY=\"1\" />",
       TRUE,
       [](CXmlFixture& f) {
         // The read still succeeds, but SubRegionNumber 3 and EnableLeftY 1 are not applied once
         // the merchandise is not found, so both values stay at 0.
         EXPECT_EQ(f.view.m_iSavedSubRegionCount, 0);
         EXPECT_EQ(f.view.m_bEnableLeftY, 0);
       }},
      {"AxisYType 7 leaves the type; flags are any non-zero value",
       L"<IoView IoViewType=\"IoViewTest\" MerchCode=\"600000\" MakretId=\"0\" AxisYType=\"7\" EnableLeftY=\"5\" "
       L"SubRegionNumber=\"2x\" NodeNumber=\"\" />",
       TRUE,
       [](CXmlFixture& f) {
         EXPECT_EQ(f.view.GetAxisYType(), 0);
         EXPECT_EQ(f.view.m_bEnableLeftY, 1);
         EXPECT_EQ(f.view.m_iSavedSubRegionCount, 2);  // atoi reads the leading number
         EXPECT_EQ(f.view.GetMerch(), f.Merch(0, L"600000"));
       }},
      {"AxisYType 2 is taken; indicators, overlays",
       L"<IoView IoViewType=\"IoViewTest\" MerchCode=\"600000\" MakretId=\"0\" AxisYType=\"2\"><Indexs>"
       L"<Index name=\"KDJ\" region=\"2\" regionheight=\"90\" regionHeightRadio=\"0.15\"></Index>"
       L"<Index name=\"MA\" region=\"0\" /></Indexs><CmpMerchs><CmpMerch MakretId=\"0\" MerchCode=\"600001\" />"
       L"<CmpMerch MakretId=\"0\" MerchCode=\"NONE\" /></CmpMerchs></IoView>",
       TRUE,
       [](CXmlFixture& f) {
         EXPECT_EQ(f.view.GetAxisYType(), 2);
         ASSERT_EQ(f.view.m_aSavedIndexNames.GetSize(), 1);  // the second lacks regionheight
         EXPECT_EQ(f.view.m_aSavedIndexRegions[0], 2);
         EXPECT_EQ(f.view.m_aSavedRegionHeights[0], 90);
         EXPECT_DOUBLE_EQ(f.view.m_aSavedRegionRatios[0], 0.15);
         // The code NONE is not in the model, so AddCmpMerch is called once, for 600001; the test
         // view's override records the pointer instead of adding a curve.
         ASSERT_EQ(f.view.m_AddedOverlays.size(), 1u);
         EXPECT_EQ(f.view.m_AddedOverlays[0], f.Merch(0, L"600001"));
       }},
      {"another view type is refused", L"<IoView IoViewType=\"IoViewOther\" MerchCode=\"600000\" MakretId=\"0\" />",
       FALSE, [](CXmlFixture&) {}},
      {"another element is refused", L"<Other IoViewType=\"IoViewTest\" />", FALSE, [](CXmlFixture&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXmlFixture f;
    EXPECT_EQ(f.Read(c.element), c.result);
    c.check(f);
  }
}

// Sub-charts laid out by hand come back from the page file where they were, pixel for pixel, when the view is
// as high as it was: the saved proportions, written with fifteen decimals, fall a hair short of the pixels they
// stand for (91 of 439 reads back as 90.9999…), and a height cut down from them lost a pixel per sub-chart.
TEST(ChartViewXmlTest, SubChartsComeBackWhereTheyWere)
{
  struct Case
  {
    int clientHeight;
    std::vector<int> heights;  // of the sub-charts, top to bottom
    int firstHeight;           // the view's height when the page file is read, before it takes its own
  };
  // Rows with a different first height show that the ratio, not the rounded pixels, is carried
  // over. At 200 pixels, 77 of 600 is 25.67; scaled back by 3, 25 gives 75 and 26 gives 78, but
  // not 77.
  const Case cases[] = {
      {439, {91, 92}, 439},
      {600, {101, 77, 130}, 600},
      {333, {70, 71, 40}, 333},
      {517, {97, 113}, 517},
      {439, {91, 92}, 300},
      {439, {91, 92}, 800},
      {600, {101, 77, 130}, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.clientHeight) + " first " + std::to_string(c.firstHeight));
    CXmlFixture saved(CIoViewChart::KKLine, c.clientHeight);
    int reused = 0;
    saved.view.OnVDataMerchChanged(0, L"600000", saved.Merch(0, L"600000"));
    T_MerchNodeUserData* main = saved.view.CreateMerchData(saved.Merch(0, L"600000"), true, reused);
    ASSERT_NE(main, nullptr);
    for (size_t i = 0; i < c.heights.size(); i++) {
      // Sub-chart numbers start at 1. The ratio of 0 makes the pixel height count, which stands in
      // for sizing the sub-charts by hand.
      saved.view.m_aSavedIndexRegions.Add((long)i + 1);
      saved.view.m_aSavedRegionHeights.Add(c.heights[i]);
      saved.view.m_aSavedRegionRatios.Add(0.0);
    }
    for (size_t i = 0; i < c.heights.size(); i++) ASSERT_TRUE(saved.view.AddSubRegion(TRUE, FALSE));
    for (size_t i = 0; i < c.heights.size(); i++) {
      // If the layout rules changed a height here, the later comparison would test other numbers
      // than the row names, so the test stops.
      ASSERT_EQ(saved.view.GetSubRegions()[(INT_PTR)i].m_pSubRegionMain->GetRect().Height(), c.heights[i]) << i;
      // Heights are stored on Index elements, so each sub-chart gets a record to carry its height
      // into the text.
      auto* index = new T_IndexParam;
      index->m_strIndexName = L"MACD";
      index->pRegion = saved.view.GetSubRegions()[(INT_PTR)i].m_pSubRegionMain;
      main->aIndexs.Add(index);
    }
    const CString text = saved.view.ToXml();

    CXmlFixture loaded(CIoViewChart::KKLine, c.firstHeight);
    ASSERT_TRUE(loaded.Read(text)) << text.GetString();
    ASSERT_EQ(loaded.view.m_iSavedSubRegionCount, (int)c.heights.size());
    // Order matters: the sub-charts are built at the first height, then the resize to the saved
    // client height must bring back the saved pixels.
    loaded.view.RestoreRegionIndexes();
    loaded.view.MoveWindow(0, 0, 500, c.clientHeight, FALSE);
    ASSERT_EQ(loaded.view.GetSubRegions().GetSize(), (INT_PTR)c.heights.size());
    // For 439 with 91 and 92 the rows are main 0..238, then 238..329 and 329..421, with the X axis
    // in the last 18. Strings make a failure show both edges.
    const auto rows = [](CRect rc) { return std::to_string(rc.top) + ".." + std::to_string(rc.bottom); };
    EXPECT_EQ(rows(loaded.view.m_pRegionMain->GetRect()), rows(saved.view.m_pRegionMain->GetRect()));
    for (size_t i = 0; i < c.heights.size(); i++)
      EXPECT_EQ(rows(loaded.view.GetSubRegions()[(INT_PTR)i].m_pSubRegionMain->GetRect()),
                rows(saved.view.GetSubRegions()[(INT_PTR)i].m_pSubRegionMain->GetRect()))
          << "sub-chart " << i;
    EXPECT_EQ(loaded.view.m_pRegionMain->GetRect().left, saved.view.m_pRegionMain->GetRect().left);
    EXPECT_EQ(loaded.view.m_pRegionMain->GetRect().right, saved.view.m_pRegionMain->GetRect().right);
  }
}

// The node drawers: price lines, candles and labels of the chart drawer; every drawing kind of the indicator
// drawer. Records are made by hand and drawn into a memory surface whose pixels are then read.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <functional>
#include <vector>

#include "chart/ChartDrawer.h"
#include "chart/IndexDrawer.h"
#include "tests/chart/FakeChartView.h"

namespace {

// A 200 x 100 chart whose main region has X-axis nodes 10 pixels wide, and two surfaces to draw into.
struct Bench
{
  CFakeChart chart;
  CChartCurve* curve = nullptr;
  QImage image{200, 100, QImage::Format_RGB32};
  QImage pickImage{200, 100, QImage::Format_RGB32};
  CDC target;
  CDC pickTarget;
  std::unique_ptr<CMemDCEx> dc;
  std::unique_ptr<CMemDCEx> pick;

  explicit Bench(uint32_t curveFlags = CChartCurve::KMainCurve | CChartCurve::KValueClose)
  {
    curve = chart.region->CreateCurve(curveFlags);
    curve->AttachNodes(chart.nodes);
    for (int i = 0; i < 20; i++) {
      CAxisNode node;
      node.m_iStartPixel = i * 10;
      node.m_iEndPixel = i * 10 + 9;
      node.m_iCenterPixel = i * 10 + 5;
      node.m_fPixelWidth = 10;
      chart.region->GetXAxisNodes().Add(node);
    }
    image.fill(Qt::black);
    pickImage.fill(Qt::black);
    target.AttachImage(&image);
    pickTarget.AttachImage(&pickImage);
    const CRect rect(0, 0, 200, 100);
    dc = std::make_unique<CMemDCEx>(&target, &rect, FALSE);
    pick = std::make_unique<CMemDCEx>(&pickTarget, &rect, TRUE);
  }
  void Draw(CNodeDrawer* drawer, CNodeDrawerDataArray& records)
  {
    drawer->AddRef();
    drawer->Draw(dc.get(), pick.get(), curve, records);
    drawer->Release();
  }
  COLORREF At(int x, int y) { return dc->GetPixel(x, y); }
  COLORREF PickAt(int x, int y) { return pick->GetPixel(x, y); }
  // The y range lit at a column.
  std::pair<int, int> Lit(int x)
  {
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < 100; y++) {
      if (At(x, y) == 0) continue;
      if (top < 0) top = y;
      bottom = y;
    }
    return {top, bottom};
  }
};

CNodeDrawerData Rec(int x, int y, int flags = 0, int halfWidth = 4)
{
  CNodeDrawerData r;
  r.m_iX = x;
  r.m_iXLeft = x - halfWidth;
  r.m_iXRight = x + halfWidth;
  r.m_iYOpen = r.m_iYClose = r.m_iYHigh = r.m_iYLow = r.m_iYAvg = r.m_iYAmount = r.m_iYVolume = r.m_iYHold = y;
  r.m_iFlag = flags;
  return r;
}

// A bar with prices and their y positions (price p lies at y = 100 - p).
CNodeDrawerData Bar(int x, float open, float close, float high, float low, int halfWidth = 4)
{
  CNodeDrawerData r = Rec(x, 0, 0, halfWidth);
  r.m_fOpen = open;
  r.m_fClose = close;
  r.m_fHigh = high;
  r.m_fLow = low;
  r.m_iYOpen = 100 - (int)open;
  r.m_iYClose = 100 - (int)close;
  r.m_iYHigh = 100 - (int)high;
  r.m_iYLow = 100 - (int)low;
  return r;
}

CNodeDrawerDataArray Records(const std::vector<CNodeDrawerData>& list)
{
  CNodeDrawerDataArray records;
  for (CNodeDrawerData r : list) records.Add(r);
  return records;
}

TEST(ChartDrawerTest, LinesCollapseColumnsAndBreak)
{
  struct Case
  {
    const char* name;
    std::vector<CNodeDrawerData> records;
    int column;
    std::pair<int, int> lit;
  };
  const int bridge = CNodeData::KEmpty | CNodeData::KBridge;
  const std::vector<Case> cases = {
      // Five nodes in one column: entry 10, top 5, bottom 20, exit 12; the line then leaves for the next column.
      {"a column and the next", {Rec(50, 10), Rec(50, 20), Rec(50, 5), Rec(50, 15), Rec(50, 12), Rec(52, 12)}, 50, {5, 20}},
      // The last column of the line shows its extremes and its latest value too.
      {"the last column", {Rec(40, 30), Rec(50, 10), Rec(50, 20), Rec(50, 5), Rec(50, 15), Rec(50, 12)}, 50, {5, 20}},
      {"an empty node splits the line", {Rec(20, 50), Rec(30, 50, CNodeData::KEmpty), Rec(40, 50)}, 30, {-1, -1}},
      {"a bridged empty node runs on", {Rec(20, 50), Rec(30, 50, bridge), Rec(40, 50)}, 30, {50, 50}},
      {"a break after a node", {Rec(20, 50, CNodeData::KBreakAfter), Rec(40, 50)}, 30, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    CChartDrawer drawer(&b.chart.view, CChartDrawer::KPriceLine);
    CNodeDrawerDataArray records = Records(c.records);
    b.Draw(&drawer, records);
    EXPECT_EQ(b.Lit(c.column), c.lit);
    EXPECT_EQ(b.curve->m_clrCurve, FakeFaceColor(ECC_KLineKeep));
    EXPECT_EQ(b.PickAt(c.column, 50), 0u) << "price lines are not picked";
  }
}

TEST(ChartDrawerTest, CandlesAndLabels)
{
  Bench b(CChartCurve::KMainCurve | CChartCurve::KValueOHLC);
  const COLORREF rise = FakeFaceColor(ECC_KLineRise);
  const COLORREF fall = FakeFaceColor(ECC_KLineFall);
  // A rising bar at x 25, a falling one at 45, and two bars at the same high of 90 at 105 and 125.
  CNodeDrawerDataArray records = Records({Bar(25, 40, 60, 70, 30), Bar(45, 60, 40, 65, 35), Bar(105, 50, 55, 90, 45),
                                          Bar(125, 50, 55, 90, 45)});
  struct Case
  {
    int kind;
    COLORREF risingBody;
    COLORREF fallingBody;
  };
  for (const Case& c : {Case{CChartDrawer::KCandleHollow, 0, fall}, Case{CChartDrawer::KCandleSolid, rise, fall}}) {
    SCOPED_TRACE(c.kind);
    Bench bench(CChartCurve::KMainCurve | CChartCurve::KValueOHLC);
    CChartDrawer drawer(&bench.chart.view, c.kind);
    CNodeDrawerDataArray copy = records;
    bench.Draw(&drawer, copy);
    EXPECT_EQ(bench.At(25, 50), c.risingBody) << "rising body centre";
    EXPECT_EQ(bench.At(22, 45), rise) << "rising body outline";
    EXPECT_EQ(bench.At(45, 50), c.fallingBody) << "falling body centre";
    EXPECT_EQ(bench.At(25, 33), rise) << "upper wick";
    EXPECT_EQ(bench.At(45, 62), fall) << "lower wick";
  }

  // The newer of two equal highs gets the label; right of the middle, the label lies to its left.
  CChartDrawer drawer(&b.chart.view, CChartDrawer::KCandleHollow);
  b.Draw(&drawer, records);
  const COLORREF text = FakeFaceColor(ECC_Text);
  EXPECT_EQ(b.At(115, 10), text) << "the pointer runs left from the newer high";
  EXPECT_EQ(b.At(135, 10), 0u);
  EXPECT_EQ(b.curve->m_clrCurve, rise) << "the newest bar's colour";

  // Per-bar colours: bars beyond the entries keep their trend colours.
  Bench coloured(CChartCurve::KMainCurve | CChartCurve::KValueOHLC);
  CChartDrawer barColours(&coloured.chart.view, CChartDrawer::KCandleSolid);
  CArray<COLORREF, COLORREF> colours;
  colours.Add(0x00FF00FFu);
  barColours.SetBarColors(colours);
  barColours.SetUseBarColors(1);
  CNodeDrawerDataArray two = Records({Bar(25, 40, 60, 70, 30), Bar(45, 40, 60, 70, 30)});
  two[1].m_iNodeIndex = 1;
  coloured.Draw(&barColours, two);
  EXPECT_EQ(coloured.At(25, 50), 0xFF00FFu);
  EXPECT_EQ(coloured.At(45, 50), rise);
}

// A price mark reaches no further beside its point than PriceMarkReach says, in the font it is drawn in, wherever
// the point stands in the plot (the repaint of a push redraws that far back for a mark that may move).
TEST(ChartDrawerTest, PriceMarksStayWithinTheirReach)
{
  struct Case
  {
    CPoint at;
    const wchar_t* text;
  };
  for (const Case& c : {Case{CPoint(170, 20), L"12.45"}, Case{CPoint(190, 90), L"1234.567"}, Case{CPoint(30, 15), L"9.5"},
                        Case{CPoint(10, 95), L"10.00"}, Case{CPoint(120, 50), L"-0.001"}}) {
    SCOPED_TRACE(c.at.x);
    Bench b;
    CFont* font = CChartDrawer::PriceMarkFont(&b.chart.view);
    if (font) b.dc->SelectObject(font);
    CChartDrawer::DrawPriceMark(b.dc.get(), CRect(0, 0, 199, 99), c.at.x, c.at.y, c.text, 0xFFFFFF);
    const int reach = CChartDrawer::PriceMarkReach(b.dc.get(), c.text);
    EXPECT_GT(reach, 15);
    bool inked = false;
    for (int y = 0; y < 100; y++)
      for (int x = 0; x < 200; x++) {
        if (b.At(x, y) == 0) continue;
        inked = true;
        ASSERT_LE(std::abs(x - c.at.x), reach) << x << "," << y;
      }
    EXPECT_TRUE(inked);
  }
}

// The price lines and K-line bars draw into the chart buffer only: nothing of any drawer kind lands in the pick
// buffer, bars squeezed to their shadow's column included, so a pointer on them finds nothing.
TEST(ChartDrawerTest, NoKindDrawsIntoThePickBuffer)
{
  const uint32_t kline = CChartCurve::KMainCurve | CChartCurve::KValueOHLC;
  struct Case
  {
    const char* name;
    int kind;
    int halfWidth;
  };
  const Case cases[] = {
      {"price line", CChartDrawer::KPriceLine, 4},     {"average line", CChartDrawer::KAvgLine, 4},
      {"tick line", CChartDrawer::KTickLine, 4},       {"close line", CChartDrawer::KCloseLine, 4},
      {"hollow candles", CChartDrawer::KCandleHollow, 4}, {"solid candles", CChartDrawer::KCandleSolid, 4},
      {"OHLC bars", CChartDrawer::KOHLCBars, 4},       {"squeezed candles", CChartDrawer::KCandleSolid, 1},
      {"tower bars", CChartDrawer::KTowerBars, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b(kline);
    CChartDrawer drawer(&b.chart.view, c.kind);
    // Rising from 40 to 60 with a high of 70 and a low of 30, at x 25, 45 and 65.
    CNodeDrawerDataArray records = Records({Bar(25, 40, 60, 70, 30, c.halfWidth), Bar(45, 40, 60, 70, 30, c.halfWidth),
                                            Bar(65, 60, 40, 70, 30, c.halfWidth)});
    b.Draw(&drawer, records);
    bool inked = false;
    for (int y = 0; y < 100; y++)
      for (int x = 0; x < 200; x++) {
        if (b.At(x, y) != FakeFaceColor(ECC_Background) && b.At(x, y) != 0) inked = true;
        ASSERT_EQ(b.PickAt(x, y), 0u) << x << "," << y;
      }
    EXPECT_TRUE(inked) << "the chart buffer shows the curve";
  }
}

TEST(ChartDrawerTest, TowerAndOhlcBars)
{
  Bench b(CChartCurve::KMainCurve | CChartCurve::KValueOHLC);
  CChartDrawer drawer(&b.chart.view, CChartDrawer::KOHLCBars);
  CNodeDrawerDataArray records = Records({Bar(25, 40, 60, 70, 30)});
  b.Draw(&drawer, records);
  EXPECT_EQ(b.At(25, 50), FakeFaceColor(ECC_KLineRise)) << "the high-low line";
  EXPECT_EQ(b.At(22, 60), FakeFaceColor(ECC_KLineRise)) << "the open tick on the left";
  EXPECT_EQ(b.At(28, 40), FakeFaceColor(ECC_KLineRise)) << "the close tick on the right";

  // Tower bars: closes 50, 60, then 40 below the one before the previous: rise from 60 to 50, fall to 40.
  Bench t(CChartCurve::KMainCurve | CChartCurve::KValueOHLC);
  CChartDrawer tower(&t.chart.view, CChartDrawer::KTowerBars);
  CNodeDrawerDataArray closes = Records({Bar(25, 50, 50, 50, 50), Bar(45, 60, 60, 60, 60), Bar(65, 40, 40, 40, 40)});
  t.Draw(&tower, closes);
  EXPECT_EQ(t.At(65, 45), FakeFaceColor(ECC_KLineRise));
  EXPECT_EQ(t.At(65, 55), FakeFaceColor(ECC_KLineFall));
  EXPECT_EQ(t.At(25, 50), 0u) << "the two oldest bars have no tower";
}

TEST(ChartDrawerTest, SelectionMarksEveryStep)
{
  Bench b;
  b.curve->m_iFlag |= CDrawingCurve::KSelected;
  CChartDrawer drawer(&b.chart.view, CChartDrawer::KPriceLine);
  std::vector<CNodeDrawerData> list;
  for (int i = 0; i < 25; i++) list.push_back(Rec(4 + i * 8, 80));
  CNodeDrawerDataArray records = Records(list);
  b.Draw(&drawer, records);
  const COLORREF mark = InverseColor(FakeFaceColor(ECC_Background));
  // Step trunc(2.5 + 0.5) = 3: records 0, 3, 6, ... carry marks, 1 and 2 do not.
  EXPECT_EQ(b.At(4 + 3 * 8, 77), mark);
  EXPECT_EQ(b.At(4 + 6 * 8, 77), mark);
  EXPECT_NE(b.At(4 + 1 * 8, 77), mark);
}

TEST(IndexDrawerTest, ColoursAndSteps)
{
  struct Case
  {
    const char* name;
    COLORREF line;
    int colorIndex;
    COLORREF expected;
    int autoColor;
  };
  const std::vector<Case> cases = {
      {"explicit red", 0x0000FF, 0, 0x0000FF, 0},
      {"automatic, seventeenth curve", 0xFF000000, 17, FakeFaceColor(20), 1},
      {"automatic, -1", (COLORREF)-1, 0, FakeFaceColor(19), 1},
      {"volume colour", CIndexDrawer::KVolumeColor, 0, FakeFaceColor(ECC_Volume), 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    b.curve->SetAutoColor(7);
    CIndexDrawer drawer(&b.chart.view, CIndexDrawer::KPlainLine, 0, 1, c.line, 0);
    CNodeDrawerDataArray records = Records({Rec(20, 50), Rec(60, 50)});
    records[0].m_iColorIndex = c.colorIndex;
    b.Draw(&drawer, records);
    EXPECT_EQ(b.curve->m_clrCurve, c.expected);
    EXPECT_EQ(b.curve->IsAutoColor(), c.autoColor);
    EXPECT_EQ(b.At(40, 50), c.expected);
    EXPECT_EQ(b.PickAt(40, 50), (COLORREF)b.curve->GetID()) << "the line in the pick buffer";
  }
  // Attribute 15 resolves the colour and draws nothing.
  Bench b;
  CIndexDrawer hidden(&b.chart.view, CIndexDrawer::KPlainLine, CIndexDrawer::KAttrNoDraw, 1, 0x0000FF, 0);
  CNodeDrawerDataArray records = Records({Rec(20, 50), Rec(60, 50)});
  b.Draw(&hidden, records);
  EXPECT_EQ(b.curve->m_clrCurve, 0x0000FFu);
  EXPECT_EQ(b.At(40, 50), 0u);
  EXPECT_TRUE(hidden.IsExcludeFromAxis());
}

TEST(IndexDrawerTest, PlainLineGapsBridgesAndRepeats)
{
  struct Case
  {
    const char* name;
    int width;
    std::vector<CNodeDrawerData> records;
    std::vector<std::pair<int, int>> lit;
    std::vector<std::pair<int, int>> dark;
  };
  const std::vector<Case> cases = {
      // 5, (empty), 7: flat from the first point to the empty node's x, then on to the third point.
      {"an empty node continues flat", 1, {Rec(20, 50), Rec(40, 80, CNodeData::KEmpty), Rec(60, 30)}, {{30, 50}, {40, 50}}, {{30, 65}}},
      {"a break after the first node", 1, {Rec(20, 50, CNodeData::KBreakAfter), Rec(40, 80, CNodeData::KEmpty), Rec(60, 30)}, {}, {{30, 50}, {50, 40}}},
      // A point that repeats the last one is skipped and the line goes on to the next point.
      {"a repeated point", 1, {Rec(20, 50), Rec(20, 50), Rec(60, 50)}, {{40, 50}}, {}},
      {"an unplaced node ends the line", 1, {Rec(20, 50), Rec(40, 50, CNodeData::KNoRange), Rec(60, 50)}, {}, {{30, 50}, {50, 50}}},
      // "linedot" (width 100 and up): a dotted line of the width less 100.
      {"a dotted line", 101, {Rec(20, 50), Rec(80, 50)}, {{20, 50}}, {{23, 50}}},
      {"a wide dotted line", 103, {Rec(20, 50), Rec(80, 50)}, {{21, 51}}, {{24, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    CIndexDrawer drawer(&b.chart.view, CIndexDrawer::KPlainLine, 0, c.width, 0x0000FF, 0);
    CNodeDrawerDataArray records = Records(c.records);
    b.Draw(&drawer, records);
    for (auto [x, y] : c.lit) EXPECT_EQ(b.At(x, y), 0x0000FFu) << x << "," << y;
    for (auto [x, y] : c.dark) EXPECT_EQ(b.At(x, y), 0u) << x << "," << y;
  }
}

// A repaint of parts draws a line only near them: within the parts, the chart's and the pick buffer's pixels are
// those of the whole line drawn unlimited, for thin, wide and dotted pens, over breaks, empty and unplaced nodes,
// repeated points, long segments that cross a part from outside it, and records out of x order.
TEST(IndexDrawerTest, PlainLineWithinPartsAsWhole)
{
  // A zigzag of 40 records 5 pixels apart, with the flags and x moves of the case at some of them.
  const auto zigzag = [](std::vector<std::pair<int, int>> flags, std::vector<std::pair<int, int>> moves = {}) {
    std::vector<CNodeDrawerData> list;
    for (int i = 0; i < 40; i++) list.push_back(Rec(2 + i * 5, 20 + (i * 37) % 60));
    for (auto [i, f] : flags) list[(size_t)i].m_iFlag = f;
    for (auto [i, x] : moves) list[(size_t)i].m_iX = x;
    return list;
  };
  const std::vector<std::pair<int, int>> gaps = {{10, CNodeData::KEmpty},
                                                 {11, CNodeData::KEmpty | CNodeData::KBreakAfter},
                                                 {12, CNodeData::KEmpty},
                                                 {20, CNodeData::KNoRange},
                                                 {25, CNodeData::KBreakAfter},
                                                 {26, CNodeData::KEmpty},
                                                 {30, CNodeData::KEmpty}};
  const std::vector<CRect> middle = {CRect(48, 0, 61, 100)};
  const std::vector<CRect> two = {CRect(56, 0, 73, 100), CRect(120, 30, 151, 47), CRect(0, 0, 20, 12)};
  const std::vector<CRect> right = {CRect(185, 0, 200, 100)};
  struct Case
  {
    const char* name;
    int width;
    std::vector<CNodeDrawerData> records;
    std::vector<CRect> parts;
  };
  const std::vector<Case> cases = {
      {"thin", 1, zigzag({}), middle},
      {"thin, gaps", 1, zigzag(gaps), two},
      {"wide", 3, zigzag({}), middle},
      {"wide, gaps", 2, zigzag(gaps), two},
      {"wide, at the end", 3, zigzag(gaps), right},
      {"dotted", 101, zigzag(gaps), two},
      {"wide dotted", 103, zigzag({}), middle},
      // Two points far apart: the segment crosses the part with both ends outside it.
      {"a long segment", 3, {Rec(5, 20), Rec(195, 80)}, middle},
      {"a long segment after empty nodes", 2,
       {Rec(5, 20), Rec(7, 0, CNodeData::KEmpty), Rec(9, 0, CNodeData::KEmpty), Rec(190, 70)}, middle},
      // The line runs flat from a valid point far before the part over empty nodes into it.
      {"empty nodes into the part", 2,
       zigzag({{3, CNodeData::KEmpty}, {4, CNodeData::KEmpty}, {5, CNodeData::KEmpty}, {6, CNodeData::KEmpty},
               {7, CNodeData::KEmpty}, {8, CNodeData::KEmpty}, {9, CNodeData::KEmpty}, {10, CNodeData::KEmpty}}),
       middle},
      {"an unplaced node before the part", 1,
       zigzag({{3, CNodeData::KEmpty}, {4, CNodeData::KNoRange}, {5, CNodeData::KEmpty}, {6, CNodeData::KEmpty},
               {7, CNodeData::KEmpty}, {8, CNodeData::KEmpty}, {9, CNodeData::KEmpty}, {10, CNodeData::KEmpty}}),
       middle},
      {"a break before the part", 1,
       zigzag({{2, CNodeData::KBreakAfter}, {3, CNodeData::KEmpty}, {4, CNodeData::KEmpty}, {5, CNodeData::KEmpty},
               {6, CNodeData::KEmpty}, {7, CNodeData::KEmpty}, {8, CNodeData::KEmpty}, {9, CNodeData::KEmpty}}),
       middle},
      {"repeated points", 3, {Rec(40, 50), Rec(40, 50), Rec(52, 60), Rec(52, 60), Rec(64, 30), Rec(64, 30)}, middle},
      {"many records a column", 2, [] {
         std::vector<CNodeDrawerData> list;
         for (int i = 0; i < 400; i++) list.push_back(Rec(i / 2, 10 + (i * 13) % 80));
         return list;
       }(), two},
      {"out of x order", 3, zigzag(gaps, {{13, 150}, {14, 40}}), two},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CNodeDrawerDataArray records = Records(c.records);
    Bench b;
    CIndexDrawer drawer(&b.chart.view, CIndexDrawer::KPlainLine, 0, c.width, 0x00FFFF, 0);
    b.Draw(&drawer, records);
    std::vector<std::pair<COLORREF, COLORREF>> whole;
    const auto eachPixel = [&](const std::function<void(int, int)>& f) {
      for (const CRect& part : c.parts)
        for (int y = part.top; y < part.bottom; y++)
          for (int x = part.left; x < part.right; x++) f(x, y);
    };
    eachPixel([&](int x, int y) { whole.push_back({b.At(x, y), b.PickAt(x, y)}); });
    CArray<CRect, CRect&> limit;
    CRgn clip;
    clip.CreateRectRgn(0, 0, 0, 0);
    for (CRect part : c.parts) {
      limit.Add(part);
      CRgn one;
      one.CreateRectRgn(part.left, part.top, part.right, part.bottom);
      clip.CombineRgn(&clip, &one, RGN_OR);
    }
    for (CMemDCEx* dc : {b.dc.get(), b.pick.get()}) {
      dc->FillSolidRect(CRect(0, 0, 200, 100), 0);
      dc->SelectClipRgn(&clip);
      dc->SetDrawLimit(&limit);
    }
    b.Draw(&drawer, records);
    size_t k = 0;
    int lit = 0;
    eachPixel([&](int x, int y) {
      const auto [chart, pick] = whole[k++];
      EXPECT_EQ(b.At(x, y), chart) << "chart at " << x << "," << y;
      EXPECT_EQ(b.PickAt(x, y), pick) << "pick at " << x << "," << y;
      lit += chart != 0;
    });
    EXPECT_GT(lit, 0) << "the line misses the parts";
  }
}

TEST(IndexDrawerTest, PriceBarWidths)
{
  // The first record's bar width b = 8: "<width> <hollow>" texts.
  struct Case
  {
    const char* text;
    int left;   // first lit column on the bar's middle row
    int right;  // last lit column
    bool filled;
  };
  const std::vector<Case> cases = {
      {"10 1", 42, 58, false},   // hollow, x - b .. x + b
      {"5 0", 46, 53, true},     // filled, x - trunc(b/2) .. x + trunc(b/2) (right edge excluded)
      {"-1 -1", 47, 53, false},  // dotted, over the bar body (GetBarRange: 47..53)
      {"", 45, 54, true},        // standard: x - b/2 - 1 .. x + b/2 + 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Bench b;
    b.chart.view.m_lineText = CString(QString::fromUtf8(c.text).toStdWString().c_str());
    b.chart.view.m_hasLineText = true;
    CIndexDrawer drawer(&b.chart.view, CIndexDrawer::KPriceBars, 0, 1, 0x0000FF, 0);
    CNodeDrawerDataArray records = Records({Rec(50, 0, 0, 4)});
    records[0].m_iYOpen = 30;
    records[0].m_iYClose = 70;
    b.Draw(&drawer, records);
    int first = -1;
    int last = -1;
    for (int x = 0; x < 100; x++) {
      const bool on = b.At(x, 30) != 0;
      if (on && first < 0) first = x;
      if (on) last = x;
    }
    EXPECT_EQ(first, c.left);
    EXPECT_EQ(last, c.right);
    EXPECT_EQ(b.At(50, 50) != 0, c.filled);
  }
}

TEST(IndexDrawerTest, IconsSitBesideThePrice)
{
  struct Case
  {
    const char* text;
    bool up;
  };
  for (const Case& c : {Case{"2", false}, Case{"7", true}, Case{"1", true}}) {
    SCOPED_TRACE(c.text);
    Bench b;
    b.chart.view.m_lineText = CString(QString::fromUtf8(c.text).toStdWString().c_str());
    b.chart.view.m_hasLineText = true;
    CIndexDrawer drawer(&b.chart.view, CIndexDrawer::KIcons, 0, 1, 0xFF000000, 0);
    CNodeDrawerDataArray records = Records({Rec(50, 50)});
    b.Draw(&drawer, records);
    // The up arrow (red) hangs below the price, the down arrow (green) has its bottom edge on it.
    const COLORREF below = b.At(50, 58);
    const COLORREF above = b.At(50, 45);
    EXPECT_EQ(below != 0, c.up);
    EXPECT_EQ(above != 0, !c.up);
    if (c.up) {
      EXPECT_EQ(below, 0x0000FFu);
    }
    if (!c.up) {
      EXPECT_EQ(above & 0x00FF00, 0x00C000u);
    }
    EXPECT_EQ(b.PickAt(50, c.up ? 58 : 45), (COLORREF)b.curve->GetID());
  }
}

TEST(IndexDrawerTest, SticksAndVolumeBars)
{
  // Volume bars of a K-line view: rising and falling colours, raised 3 pixels from the plot's bottom.
  Bench k;
  CIndexDrawer volume(&k.chart.view, CIndexDrawer::KVolumeBars, 0, 1, CIndexDrawer::KVolumeColor, 0);
  CNodeDrawerDataArray bars = Records({Rec(25, 40), Rec(45, 60)});
  bars[0].m_bRise = 1;
  bars[1].m_bRise = 0;
  k.Draw(&volume, bars);
  EXPECT_EQ(k.At(25, 50), FakeFaceColor(ECC_KLineRise));
  EXPECT_EQ(k.At(45, 70), FakeFaceColor(ECC_KLineFall));
  EXPECT_EQ(k.At(45, 98), 0u);

  // In a time-sharing view, sticks in the volume colour; with buy/sell colouring by the node's colour class.
  Bench t;
  t.chart.view.m_kind = IChartViewHost::KChartTrend;
  t.chart.view.m_buySell = TRUE;
  CNodeDrawerDataArray sticks = Records({Rec(25, 40), Rec(45, 60), Rec(65, 60)});
  sticks[1].m_bNodeColor = 1;
  sticks[1].m_clrNode = CNodeData::KColorClass3;
  sticks[0].m_fVolume = 100;
  CIndexDrawer trendVolume(&t.chart.view, CIndexDrawer::KVolumeBars, 0, 1, CIndexDrawer::KVolumeColor, 0);
  t.Draw(&trendVolume, sticks);
  EXPECT_EQ(t.At(25, 50), FakeFaceColor(ECC_Volume));
  EXPECT_EQ(t.At(25, 40), FakeFaceColor(ECC_Volume)) << "moved up one pixel for a positive volume";
  EXPECT_EQ(t.At(45, 70), FakeFaceColor(ECC_Fall));
  EXPECT_EQ(t.At(65, 70), FakeFaceColor(ECC_Volume));
  EXPECT_EQ(t.At(65, 60), 0u);

  // Coloured sticks from the base line 0 (at y 50 in a -10..10 range).
  Bench s;
  s.curve->SetAxisRange(-10, 10, TRUE);
  CIndexDrawer colour(&s.chart.view, CIndexDrawer::KColorSticks, 0, 1, 0xFF, 0);
  CNodeDrawerDataArray values = Records({Rec(25, 30), Rec(45, 70)});
  s.Draw(&colour, values);
  EXPECT_EQ(s.At(25, 40), FakeFaceColor(ECC_KLineRise));
  EXPECT_EQ(s.At(45, 60), FakeFaceColor(ECC_KLineFall));
}

TEST(IndexDrawerTest, KLineDrawTypes)
{
  struct Case
  {
    const char* name;
    int extra;
    int programType;
    COLORREF body;  // inside the rising body, beside the high-low line
    bool ohlc;
    bool closeLine;
  };
  const COLORREF rise = FakeFaceColor(ECC_KLineRise);
  const std::vector<Case> cases = {
      {"explicit close line", 3, 1, 0, false, true},
      {"program-wide OHLC", CIndexDrawer::KProgramDrawType, 2, 0, true, false},
      {"program-wide solid candles", CIndexDrawer::KProgramDrawType, 1, rise, false, false},
      {"program-wide hollow candles", CIndexDrawer::KProgramDrawType, 0, 0, false, false},
      {"program-wide close line", CIndexDrawer::KProgramDrawType, 3, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CIndexDrawer::SetKLineDrawType(c.programType);
    Bench b(CChartCurve::KMainCurve | CChartCurve::KValueOHLC);
    CIndexDrawer drawer(&b.chart.view, CIndexDrawer::KKLines, 0, 1, 0x00FFFF, c.extra);
    CNodeDrawerDataArray records = Records({Bar(25, 40, 60, 70, 30), Bar(65, 40, 60, 70, 30)});
    b.Draw(&drawer, records);
    EXPECT_EQ(b.At(24, 50), c.body);
    if (c.ohlc) {
      EXPECT_EQ(b.At(22, 60), rise) << "the open tick";
    }
    EXPECT_EQ(b.At(45, 40) != 0, c.closeLine) << "the close line between the two bars";
  }
  CIndexDrawer::SetKLineDrawType(1);
}

}  // namespace

// User-drawn lines: every tool placed by scripted mouse input and checked by its key pixels, the shared geometry,
// drags of a placed line, the stored element and visibility by merchandise and interval.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>

#include "tests/common/TestPaths.h"
#include "chart/SelfDrawFigures.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CommonDialogs.h"
#include "tests/chart/InputChartView.h"
#include "ui/DlgSetText.h"

namespace {

QString SnapshotFolder()
{
  // Under the build folder whatever the working folder, unless a folder is asked for.
  const char* dir = std::getenv("QLNX_UI_SNAPSHOT_DIR");
  const QString folder = QString::fromUtf8(dir ? dir : testpaths::RenderDir());
  QDir().mkpath(folder);
  return folder;
}

// The answer of the text dialog for the time of a test.
class CNoteAnswer
{
public:
  explicit CNoteAnswer(const wchar_t* text)
  {
    CDlgSetText::SetAnswerHook([text](CDlgSetText& dialog) {
      dialog.m_StrText = text;
      return (INT_PTR)IDOK;
    });
  }
  ~CNoteAnswer() { CDlgSetText::SetAnswerHook(nullptr); }
};

// The scripted input of a tool: a drag from a to b, a third click at c for the channels, one click at a for the
// one-click lines and marks.
void PlaceTool(CInputChart& chart, int tool, CPoint a, CPoint b, CPoint c)
{
  ASSERT_TRUE(SelectSelfDrawTool(tool, &chart.view));
  if ((tool >= SDT_Up45 && tool <= SDT_LowMark)) {
    chart.Click(a.x, a.y);
  } else {
    chart.Drag(a.x, a.y, b.x, b.y);
    if (tool == SDT_PriceChannel || tool == SDT_ParallelLines) {
      chart.Move(c.x, c.y, false);
      chart.Click(c.x, c.y);
    }
  }
  chart.Repaint();
}

TEST(SelfDrawTest, EveryToolPlacedByInput)
{
  CNoteAnswer note(L"注释 <&\"");
  const int columns = 5;
  QImage sheet(460 * columns, 300 * 5, QImage::Format_RGB32);
  sheet.fill(Qt::darkGray);
  for (int tool = 0; tool <= SDT_LowMark; tool++) {
    SCOPED_TRACE(tool);
    CInputChart chart;
    const CPoint a(100, chart.YOf(30));
    const CPoint b(200, chart.YOf(20));
    const CPoint c(150, chart.YOf(40));
    PlaceTool(chart, tool, a, b, c);
    ASSERT_EQ(chart.Lines().GetSize(), 1) << "one line made";
    EXPECT_EQ(chart.LastLine()->m_eTool, tool);
    EXPECT_EQ(CSelfDrawState::Instance().GetTool(), SDT_None) << "the tool is used up";
    const QImage image = chart.Snapshot();
    image.save(SnapshotFolder() + QString("/ChartSelfDrawTool%1.png").arg(tool, 2, 10, QChar('0')));
    QPainter p(&sheet);
    p.drawImage((tool % columns) * 460, (tool / columns) * 300, image);
    p.setPen(Qt::white);
    p.drawText((tool % columns) * 460 + 4, (tool / columns) * 300 + 292, QString::number(tool));
  }
  sheet.save(SnapshotFolder() + "/ChartSelfDrawTools.png");
}

// Pixels of the chart buffer --------------------------------------------------------------------------------------

constexpr COLORREF kBlue = 0xFF0000;  // the figures' default line colour (0x00BBGGRR)

struct CBuffer
{
  CDC* dc;
  bool Is(int x, int y, COLORREF clr = kBlue) const { return (dc->GetPixel(x, y) & 0xFFFFFF) == clr; }
  // Pixels of the colour in column x between y0 and y1, and in row y between x0 and x1.
  int Column(int x, int y0, int y1, COLORREF clr = kBlue) const
  {
    int n = 0;
    for (int y = y0; y <= y1; y++) n += Is(x, y, clr);
    return n;
  }
  int Row(int y, int x0, int x1, COLORREF clr = kBlue) const
  {
    int n = 0;
    for (int x = x0; x <= x1; x++) n += Is(x, y, clr);
    return n;
  }
  bool Near(int x, int y, int d, COLORREF clr = kBlue) const
  {
    for (int dy = -d; dy <= d; dy++)
      for (int dx = -d; dx <= d; dx++)
        if (Is(x + dx, y + dy, clr)) return true;
    return false;
  }
};

// A 400-wide chart without a sub-chart: the main plot is (50, 0)-(400, 300); the buffer cleared to black.
struct CFigureChart : CInputChart
{
  CFigureChart() : CInputChart(400, 0) { Clear(); }
  CBuffer Clear()
  {
    CDC* dc = view.GetChartBufferDC();
    dc->FillSolidRect(CRect(0, 0, 400, 300), 0);
    return CBuffer{dc};
  }
};

TEST(SelfDrawGeometryTest, ClipRayAndParallels)
{
  const CRect plot(50, 0, 400, 300);
  CPoint out[4];
  ClipLineToRect(plot, 100, 100, 200, 150, out);
  EXPECT_EQ(out[0], CPoint(51, 75));
  EXPECT_EQ(out[1], CPoint(399, 249));
  ClipLineToRect(plot, 120, 10, 120, 40, out);
  EXPECT_EQ(out[0], CPoint(120, 0));
  EXPECT_EQ(out[1], CPoint(120, 300));

  // Rays run to the given right edge however far it lies.
  struct Ray
  {
    int x1, y1, x2, y2, right;
    bool extended;
    int ex, ey;
  };
  for (const Ray& r : {Ray{0, 0, 10, 5, 3000, true, 3000, 1500}, Ray{100, 100, 90, 95, 3000, true, 0, 50},
                       Ray{0, 0, 10, 0, 3000, false, 10, 0}, Ray{0, 0, 0, 10, 3000, false, 0, 10}}) {
    int x = r.x2;
    int y = r.y2;
    EXPECT_EQ(ExtendRay(r.x1, r.y1, x, y, r.right) != FALSE, r.extended) << r.x2;
    EXPECT_EQ(CPoint(x, y), CPoint(r.ex, r.ey)) << r.x2;
  }

  // A parallel through a point: over the base's y range, or its x range for a horizontal base.
  int px = 150, py = 60, ex = 0, ey = 0;
  ParallelSegment(100, 100, 200, 100, px, py, ex, ey);
  EXPECT_EQ(CPoint(px, py), CPoint(100, 60));
  EXPECT_EQ(CPoint(ex, ey), CPoint(200, 60));
  px = 150, py = 100;
  ParallelSegment(100, 100, 200, 150, px, py, ex, ey);
  EXPECT_EQ(CPoint(px, py), CPoint(150, 100)) << "the point lies at the base's first y";
  EXPECT_EQ(CPoint(ex, ey), CPoint(250, 150));
  int mx = 0, my = 0, nx = 0, ny = 0;
  px = 150, py = 60;
  ParallelSegmentPair(100, 100, 200, 100, px, py, ex, ey, mx, my, nx, ny);
  EXPECT_EQ(CPoint(mx, my), CPoint(100, 140)) << "the mirror as far below the base";
  EXPECT_EQ(CPoint(nx, ny), CPoint(200, 140));
  int ya = 0, yb = 0;
  EXPECT_TRUE(ParallelYAtEnds(100, 100, 200, 150, 150, 100, ya, yb));
  EXPECT_EQ(ya, 75);
  EXPECT_EQ(yb, 125);
  EXPECT_FALSE(ParallelYAtEnds(100, 100, 100, 150, 150, 100, ya, yb));

  // The Fibonacci counter.
  CSelfDrawState& state = CSelfDrawState::Instance();
  state.FibonacciReset();
  std::vector<int> numbers;
  for (int i = 0; i < 8; i++) numbers.push_back(state.FibonacciNext());
  EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3, 5, 8, 13, 21}));
}

TEST(SelfDrawFigureTest, KeyPixelsOfTheFigures)
{
  CFigureChart chart;
  CChartRegion* r = chart.main;
  CDC* dc = chart.view.GetChartBufferDC();
  ASSERT_EQ(r->GetPlotRect(), CRect(50, 0, 400, 300));

  // Gann fan: under 8 pixels wide the eighth rays would stand upright, so nothing is drawn.
  CBuffer b = chart.Clear();
  DrawGannFan(r, nullptr, dc, nullptr, 100, 100, 107, 164, KFigureDefault);
  int drawn = 0;
  for (int y = 0; y < 300; y++) drawn += b.Row(y, 50, 399);
  EXPECT_EQ(drawn, 0) << "7 pixels wide";
  b = chart.Clear();
  DrawGannFan(r, nullptr, dc, nullptr, 100, 100, 108, 164, KFigureDefault);
  const CPoint targets[9] = {{108, 164}, {108, 132}, {108, 121}, {108, 116}, {108, 108},
                             {104, 164}, {102, 164}, {102, 164}, {101, 164}};
  for (const CPoint& t : targets) {
    // A point on the ray 24 pixels out from the source (dotted rays: within two pixels).
    const double len = std::hypot(t.x - 100, t.y - 100);
    const int x = 100 + (int)std::lround(24.0 * (t.x - 100) / len);
    const int y = 100 + (int)std::lround(24.0 * (t.y - 100) / len);
    EXPECT_TRUE(b.Near(x, y, 2)) << "ray to " << t.x << "," << t.y;
  }
  EXPECT_TRUE(b.Is(399, 100)) << "the level ray runs to the region's edge";

  // Percentage lines: dotted levels at a quarter, a third and a half, in either direction.
  struct Levels
  {
    int y1, y2;
    std::vector<int> rows;
  };
  for (const Levels& l : {Levels{100, 200, {125, 133, 150}}, Levels{200, 100, {175, 167, 150}}}) {
    b = chart.Clear();
    DrawPercentLines(r, nullptr, dc, nullptr, 100, l.y1, 200, l.y2, KFigureDefault);
    EXPECT_GT(b.Row(l.y1, 150, 399), 240) << "solid anchor level";
    for (int row : l.rows) {
      EXPECT_GT(b.Row(row, 150, 399), 60) << row;
      EXPECT_LT(b.Row(row, 150, 399), 150) << "dotted " << row;
    }
    EXPECT_EQ(b.Row(l.rows[0] + (l.y2 > l.y1 ? 3 : -3), 150, 399), 0);
  }

  // Fibonacci lines: at 0, 1, 2, 3, 5, 8 and 13 bars (10 pixels each) from the anchor.
  b = chart.Clear();
  DrawFibonacciLines(r, nullptr, dc, nullptr, 100, 100, KFigureDefault);
  for (int offset : {0, 10, 20, 30, 50, 80, 130}) EXPECT_GT(b.Column(100 + offset, 40, 280), 20) << offset;
  for (int offset : {40, 60, 70, 100, 120, 140}) EXPECT_EQ(b.Column(100 + offset, 40, 280), 0) << offset;

  // Period lines: every 5 bars from the first anchor when the second lies 5 bars on.
  b = chart.Clear();
  DrawPeriodLines(r, nullptr, dc, nullptr, 100, 100, 150, 120, KFigureDefault);
  EXPECT_GT(b.Column(100, 40, 280), 200) << "solid first line";
  for (int x : {150, 200, 250, 300, 350}) EXPECT_GT(b.Column(x, 40, 280), 40) << x;
  for (int x : {120, 175, 260}) EXPECT_EQ(b.Column(x, 40, 280), 0) << x;

  // The arc from the first point through the second.
  b = chart.Clear();
  DrawArcTool(r, nullptr, dc, nullptr, 100, 100, 160, 140, KFigureDefault);
  EXPECT_TRUE(b.Near(160, 139, 0)) << "through the second point (the rectangle's last row)";
  EXPECT_TRUE(b.Near(219, 101, 1)) << "to the mirrored first point";
  EXPECT_TRUE(b.Near(100, 100, 1)) << "from the first";
  EXPECT_EQ(b.Column(160, 0, 130), 0) << "the lower half only";

  // An explicit black is black; the default asks for the figure's own colour.
  b = chart.Clear();
  dc->FillSolidRect(CRect(50, 0, 400, 300), 0x808080);
  DrawSegmentFigure(r, nullptr, dc, nullptr, CPoint(100, 50), CPoint(300, 50), 0);
  EXPECT_TRUE(b.Is(200, 50, 0));
  DrawTextNoteAt(r, nullptr, dc, nullptr, 100, 200, L"MMMM", KFigureDefault);
  int white = 0;
  for (int y = 200; y < 216; y++)
    for (int x = 100; x < 140; x++) white += (dc->GetPixel(x, y) & 0xC0C0C0) == 0xC0C0C0;
  EXPECT_GT(white, 10) << "a note without a colour is white";
}

TEST(SelfDrawFigureTest, PlacedLinesKeepTheirBarsAndValues)
{
  CNoteAnswer note(L"MMMM");
  CFigureChart chart;
  chart.Repaint();

  // The straight line through (100, 100) and (200, 150), cut by the plot.
  PlaceTool(chart, SDT_Line, CPoint(100, 100), CPoint(200, 150), CPoint());
  QImage image = chart.Snapshot();
  auto near = [&](int x, int y) {
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++)
        if (chart.At(image, x + dx, y + dy) == Rgb(kBlue)) return true;
    return false;
  };
  EXPECT_EQ(chart.At(image, 51, 75), Rgb(kBlue));
  EXPECT_TRUE(near(398, 249)) << "to the plot's right edge (the last point itself is not drawn)";
  EXPECT_TRUE(near(150, 125));
  EXPECT_FALSE(near(150, 110));
  chart.Key(Qt::Key_Delete);
  chart.Repaint();
  EXPECT_EQ(chart.Lines().GetSize(), 0) << "Delete removes the selected line";

  // A regression line of nodes 4 to 14 runs through their closes, which rise evenly.
  PlaceTool(chart, SDT_LinearRegression, CPoint(100, 100), CPoint(200, 100), CPoint());
  image = chart.Snapshot();
  for (int node : {4, 9, 14}) {
    const int x = 60 + 10 * node;
    const int y = chart.YOf(10.0f + (float)node);
    const bool on = chart.At(image, x, y) == Rgb(kBlue) || chart.At(image, x, y - 1) == Rgb(kBlue) ||
                    chart.At(image, x, y + 1) == Rgb(kBlue);
    EXPECT_TRUE(on) << node;
  }
  chart.Key(Qt::Key_Delete);

  // Golden section: the 38.2 % and 161.8 % levels of 10 → 20 lie at 16.18 and 3.82 whichever way it is drawn.
  for (bool rightward : {true, false}) {
    SCOPED_TRACE(rightward);
    const CPoint from = rightward ? CPoint(100, chart.YOf(10)) : CPoint(200, chart.YOf(20));
    const CPoint to = rightward ? CPoint(200, chart.YOf(20)) : CPoint(100, chart.YOf(10));
    PlaceTool(chart, SDT_GoldenSection, from, to, CPoint());
    image = chart.Snapshot();
    for (float level : {16.18f, 3.82f}) {
      const int y = chart.YOf(level);
      int hits = 0;
      for (int dy = -1; dy <= 1; dy++) hits += chart.At(image, 380, y + dy) == Rgb(kBlue);
      EXPECT_EQ(hits, 1) << level;
    }
    chart.Key(Qt::Key_Delete);
  }

  // A new note keeps the record's colour; recoloured to black (0) it is drawn in its default white.
  chart.main->SetBkColor(0x808080);
  ASSERT_TRUE(SelectSelfDrawTool(SDT_TextNote, &chart.view));
  chart.Click(150, 150);
  ASSERT_EQ(chart.Lines().GetSize(), 1);
  T_SelfDrawData* data = chart.LastLine();
  EXPECT_EQ(data->m_StrText, CString(L"MMMM"));
  EXPECT_EQ(data->m_clrLine, 0xFF0000u) << "a new note keeps the record's colour";
  WPARAM posted = 1;
  chart.view.AddMessageHandler(KMsgSelfDrawColor, [&](WPARAM w, LPARAM) {
    posted = w;
    data->m_clrLine = (COLORREF)w;
    return (LRESULT)0;
  });
  chart.view.SetSelectedSelfDraw(chart.Lines()[0]);
  platform::SetColorDialogHook([](CHOOSECOLOR& cc) {
    cc.rgbResult = 0;
    return (INT_PTR)IDOK;
  });
  EXPECT_TRUE(SelectSelfDrawTool(SDT_SetColor, &chart.view));
  platform::SetColorDialogHook(nullptr);
  guitest::ProcessUntil([&] { return posted == 0; });
  EXPECT_EQ(posted, 0u);
  chart.main->SelectSelfDrawLine(nullptr);
  chart.Repaint();
  image = chart.Snapshot();
  int white = 0, black = 0;
  for (int y = 150; y < 166; y++)
    for (int x = 150; x < 190; x++) {
      white += (chart.At(image, x, y) & 0xC0C0C0) == 0xC0C0C0;
      black += (chart.At(image, x, y) & 0xC0C0C0) == 0;
    }
  EXPECT_GT(white, 10) << "the note's strokes";
  EXPECT_EQ(black, 0);
}

// The note tool takes what the text dialog answers: OK with an empty text still places a note (its record with
// the empty text), Cancel places nothing.
TEST(SelfDrawInputTest, ANoteIsPlacedOnOkWhateverItsText)
{
  CFigureChart chart;
  chart.Repaint();
  {
    CNoteAnswer note(L"");
    ASSERT_TRUE(SelectSelfDrawTool(SDT_TextNote, &chart.view));
    chart.Click(150, 150);
    ASSERT_EQ(chart.Lines().GetSize(), 1);
    EXPECT_TRUE(chart.LastLine()->m_StrText.IsEmpty());
    EXPECT_EQ(chart.LastLine()->m_eTool, SDT_TextNote);
  }
  CDlgSetText::SetAnswerHook([](CDlgSetText&) { return (INT_PTR)IDCANCEL; });
  ASSERT_TRUE(SelectSelfDrawTool(SDT_TextNote, &chart.view));
  chart.Click(200, 150);
  CDlgSetText::SetAnswerHook(nullptr);
  EXPECT_EQ(chart.Lines().GetSize(), 1);
}

TEST(SelfDrawInputTest, DraggingALine)
{
  struct Case
  {
    const char* name;
    CPoint press;   // on the segment from node 4 to node 14
    CPoint release;
    int id1Shift;   // bars each anchor moved
    int id2Shift;
  };
  const Case cases[] = {
      {"body", CPoint(150, 125), CPoint(170, 125), 2, 2},
      {"anchor 2", CPoint(200, 150), CPoint(250, 150), 0, 5},
      {"anchor 1", CPoint(100, 100), CPoint(80, 100), -2, 0},
      // The pointer is held inside the plot while a line moves: a release over the axis counts at the plot's edge.
      {"released over the axis", CPoint(200, 150), CPoint(20, 150), 0, -14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFigureChart chart;
    chart.Repaint();
    PlaceTool(chart, SDT_Segment, CPoint(100, 100), CPoint(200, 150), CPoint());
    ASSERT_EQ(chart.Lines().GetSize(), 1);
    T_SelfDrawData before = *chart.LastLine();
    chart.Drag(c.press.x, c.press.y, c.release.x, c.release.y);
    chart.Repaint();
    const T_SelfDrawData* after = chart.LastLine();
    EXPECT_EQ(after->m_iId1, before.m_iId1 + 60 * c.id1Shift);
    EXPECT_EQ(after->m_iId2, before.m_iId2 + 60 * c.id2Shift);
  }

  // Handles that overlap: the press takes anchor 1. A drop outside the plot leaves the line.
  CFigureChart chart;
  chart.Repaint();
  PlaceTool(chart, SDT_Segment, CPoint(100, 100), CPoint(100, 104), CPoint());
  ASSERT_EQ(chart.Lines().GetSize(), 1);
  T_SelfDrawData* data = chart.LastLine();
  const float value2 = data->m_fVal2;
  chart.Drag(100, 102, 200, 102);
  EXPECT_EQ(data->m_iId1, 1000 + 14 * 60) << "anchor 1 moved";
  EXPECT_EQ(data->m_iId2, 1000 + 4 * 60);
  EXPECT_EQ(data->m_fVal2, value2);
  const T_SelfDrawData kept = *data;
  data->ApplyDrag(chart.main, chart.Lines()[0], chart.view.GetScreenBufferDC(), nullptr, 20, 100, SDP_Whole,
                  CPoint(150, 100));
  data->ApplyDrag(chart.main, chart.Lines()[0], chart.view.GetScreenBufferDC(), nullptr, 150, 320, SDP_Anchor1,
                  CPoint(200, 100));
  EXPECT_EQ(data->m_iId1, kept.m_iId1);
  EXPECT_EQ(data->m_fVal1, kept.m_fVal1);
  EXPECT_EQ(data->m_iId2, kept.m_iId2);

  // The handle of a one-click line carries the line; a high label moves by a press anywhere on it.
  for (int tool : {SDT_Horizontal, SDT_Vertical}) {
    SCOPED_TRACE(tool);
    CFigureChart c2;
    c2.Repaint();
    PlaceTool(c2, tool, CPoint(150, 150), CPoint(), CPoint());
    ASSERT_EQ(c2.Lines().GetSize(), 1);
    c2.Drag(150, 150, 250, 100);
    c2.Repaint();
    const QImage image = c2.Snapshot();
    if (tool == SDT_Horizontal)
      EXPECT_EQ(c2.At(image, 120, 100), Rgb(kBlue)) << "the line follows its handle";
    else
      EXPECT_EQ(c2.At(image, 250, 250), Rgb(kBlue)) << "the line follows its handle";
  }
}

// While the button is held, a moved segment shows a copy at the pointer; a one-click line and a high label show
// none and stay where they were until the release.
TEST(SelfDrawInputTest, DragPreviewWhileTheButtonIsHeld)
{
  struct Case
  {
    const char* name;
    int tool;
    CPoint a, b;        // placement
    CPoint press, to;   // the held drag
    CPoint moved;       // a pixel of the figure at its moved place
    bool previewed;
  };
  const Case cases[] = {
      {"segment", SDT_Segment, CPoint(100, 100), CPoint(200, 100), CPoint(150, 100), CPoint(150, 200),
       CPoint(150, 200), true},
      {"horizontal", SDT_Horizontal, CPoint(150, 150), CPoint(), CPoint(150, 150), CPoint(250, 100),
       CPoint(120, 100), false},
      {"vertical", SDT_Vertical, CPoint(150, 150), CPoint(), CPoint(150, 150), CPoint(250, 100), CPoint(250, 250),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFigureChart chart;
    chart.Repaint();
    PlaceTool(chart, c.tool, c.a, c.b, CPoint());
    ASSERT_EQ(chart.Lines().GetSize(), 1);
    chart.Press(c.press.x, c.press.y);
    chart.Move((c.press.x + c.to.x) / 2, (c.press.y + c.to.y) / 2, true);
    chart.Move(c.to.x, c.to.y, true);
    const QImage held = chart.Snapshot();
    EXPECT_EQ(chart.At(held, c.moved.x, c.moved.y) == Rgb(kBlue), c.previewed) << "a copy at the pointer";
    EXPECT_EQ(chart.At(held, c.press.x, c.press.y), Rgb(kBlue)) << "the line at its place";
    chart.Release(c.to.x, c.to.y);
    chart.Repaint();
    EXPECT_EQ(chart.At(chart.Snapshot(), c.moved.x, c.moved.y), Rgb(kBlue)) << "moved on release";
  }
}

TEST(SelfDrawFigureTest, ValuesOffTheRange)
{
  // Nodes 20 to 30 close at 30 to 40 and reach highs of 32 to 42: on a range up to 50 the regression line and the
  // high label show; on a range up to 20 the line lies above the plot (nothing on its top rows) and the label is
  // left out.
  struct Case
  {
    float top;
    bool shown;
  };
  for (const Case& c : {Case{50.0f, true}, Case{20.0f, false}}) {
    SCOPED_TRACE(c.top);
    CFigureChart chart;
    chart.m_top = c.top;
    chart.Paint();
    PlaceTool(chart, SDT_HighMark, CPoint(310, 150), CPoint(), CPoint());
    PlaceTool(chart, SDT_RectRegression, CPoint(260, 150), CPoint(360, 150), CPoint());
    ASSERT_EQ(chart.Lines().GetSize(), 2);
    chart.main->SelectSelfDrawLine(nullptr);
    chart.Repaint();
    const QImage image = chart.Snapshot();
    int topRows = 0;
    for (int y = 0; y < 3; y++)
      for (int x = 270; x < 350; x++) topRows += chart.At(image, x, y) == Rgb(kBlue);
    EXPECT_EQ(topRows, 0) << "nothing pinned to the plot's top";
    int label = 0;
    for (int y = 0; y < 300; y++)
      for (int x = 310; x < 360; x++) label += chart.At(image, x, y) == Rgb(kBlue);
    EXPECT_EQ(label > 0, c.shown);
  }
}

// The stored element -------------------------------------------------------------------------------------------

TEST(SelfDrawXmlTest, RoundTripAndGuards)
{
  T_SelfDrawData data;
  data.m_iTime = 1700000000;
  data.m_eTool = SDT_TextNote;
  data.m_clrLine = 0;
  data.m_iId1 = 1000;
  data.m_fVal1 = 12.34f;
  data.m_iId2 = 1060;
  data.m_fVal2 = 5.0f;
  data.m_StrText = L"a\"<&b 注释";
  data.m_iKLineInterval = 7;
  data.m_iUserMinutes = 3;
  data.ToXml();
  const std::string xml = platform::WideToUtf8(data.m_StrXml.GetString());
  EXPECT_NE(xml.find("val1=\"12.340000\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("&quot;&lt;&amp;"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("MakretId"), std::string::npos) << "no merchandise, no merchandise attributes";

  TiXmlDocument doc;
  doc.Parse(xml.c_str());
  ASSERT_NE(doc.RootElement(), nullptr) << xml;
  T_SelfDrawData back;
  back.FromXml(doc.RootElement());
  EXPECT_EQ(back.m_StrText, data.m_StrText);
  EXPECT_EQ(back.m_clrLine, 0u) << "black stays black";
  EXPECT_EQ(back.m_eTool, SDT_TextNote);
  EXPECT_EQ(back.m_iTime, 1700000000);
  EXPECT_FLOAT_EQ(back.m_fVal1, 12.34f);
  EXPECT_EQ(back.m_iId2, 1060);
  EXPECT_EQ(back.m_iKLineInterval, 7);
  EXPECT_EQ(back.m_iUserMinutes, 3);

  // A plain note keeps its exact form.
  T_SelfDrawData plain;
  plain.m_eTool = SDT_TextNote;
  plain.m_StrText = L"up 5% today";
  plain.ToXml();
  EXPECT_NE(plain.m_StrXml.Find(L"text=\"up 5% today\""), -1);

  struct Case
  {
    const char* element;
    int tool;
    COLORREF colour;
    float val1;
    int market;
    const wchar_t* code;
  };
  const T_SelfDrawData defaults;
  const Case cases[] = {
      {"<curve type=\"3\" color=\"16711680\" val1=\"12.340000\"/>", 3, 0xFF0000, 12.34f, -1, L""},
      {"<curve type=\"25\"/>", SDT_None, defaults.m_clrLine, defaults.m_fVal1, -1, L""},
      {"<curve type=\"-1\" color=\"-1\"/>", SDT_None, 0xFFFFFF, defaults.m_fVal1, -1, L""},
      {"<curve type=\"1\" val1=\"nan\"/>", 1, defaults.m_clrLine, defaults.m_fVal1, -1, L""},
      {"<curve type=\"1\" val1=\"1e60\"/>", 1, defaults.m_clrLine, defaults.m_fVal1, -1, L""},
      {"<curve val1=\"\"/>", SDT_None, defaults.m_clrLine, defaults.m_fVal1, -1, L""},
      {"<curve type=\"0\" MakretId=\"1000\" MerchCode=\"600000\"/>", 0, defaults.m_clrLine, defaults.m_fVal1, 1000,
       L"600000"},
      {"<line type=\"1\"/>", SDT_None, defaults.m_clrLine, defaults.m_fVal1, -1, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    TiXmlDocument d;
    d.Parse(c.element);
    T_SelfDrawData r;
    r.FromXml(d.RootElement());
    EXPECT_EQ(r.m_eTool, c.tool);
    EXPECT_EQ(r.m_clrLine, c.colour);
    EXPECT_FLOAT_EQ(r.m_fVal1, c.val1);
    EXPECT_EQ(r.m_iMarketId, c.market);
    EXPECT_EQ(r.m_StrMerchCode, CString(c.code));
  }

  // The merchandise of a line is written with it.
  CMerch merch(nullptr);
  merch.m_iMarketId = 2000;
  merch.m_StrCode = L"00700";
  data.SetMerch(&merch);
  data.ToXml();
  EXPECT_NE(data.m_StrXml.Find(L"MakretId=\"2000\""), -1);
  EXPECT_NE(data.m_StrXml.Find(L"MerchCode=\"00700\""), -1);
}

TEST(SelfDrawXmlTest, ShownByMerchandiseAndInterval)
{
  CMerch mine(nullptr);
  CMerch other(nullptr);
  T_SelfDrawData line;
  line.SetMerch(&mine);
  struct Case
  {
    int lineInterval, lineMinutes, lineDays;
    const CMerch* merch;
    int interval, minutes, days;
    bool shown;
  };
  const Case cases[] = {
      {5, 0, 0, &mine, 5, 0, 0, true},    {5, 0, 0, &other, 5, 0, 0, false}, {5, 0, 0, nullptr, 5, 0, 0, false},
      {5, 0, 0, &mine, 6, 0, 0, false},   {7, 3, 0, &mine, 7, 3, 0, true},   {7, 3, 0, &mine, 7, 5, 0, false},
      {7, 3, 0, &mine, 7, 3, 9, true},    {8, 0, 4, &mine, 8, 0, 4, true},   {8, 0, 4, &mine, 8, 0, 6, false},
      {8, 0, 4, &mine, 8, 7, 4, true},    {5, 1, 1, &mine, 5, 2, 2, true},
  };
  for (const Case& c : cases) {
    line.m_iKLineInterval = c.lineInterval;
    line.m_iUserMinutes = c.lineMinutes;
    line.m_iUserDays = c.lineDays;
    EXPECT_EQ(line.IsShownFor(c.merch, c.interval, c.minutes, c.days) != FALSE, c.shown)
        << c.lineInterval << " " << c.interval << " " << c.minutes << " " << c.days;
  }

  // Through a view: a line drawn on one merchandise is not drawn on another.
  CFigureChart chart;
  chart.Repaint();
  PlaceTool(chart, SDT_Horizontal, CPoint(150, 150), CPoint(), CPoint());
  chart.main->SelectSelfDrawLine(nullptr);
  chart.Repaint();
  EXPECT_EQ(chart.At(chart.Snapshot(), 300, 150), Rgb(kBlue));
  chart.view.m_showOther = true;
  chart.Repaint();
  EXPECT_NE(chart.At(chart.Snapshot(), 300, 150), Rgb(kBlue));
}

}  // namespace

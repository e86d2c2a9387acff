// The chart's drawing surface: dotted lines, point frames, one-point polylines, pick mode and flushing.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <vector>

#include "chart/DrawSupport.h"
#include "chart/DrawingCurve.h"
#include "chart/MemDCEx.h"
#include "tests/common/GuiTestApp.h"

namespace {

constexpr COLORREF kInk = 0x00FF00;

// A target picture and a surface over it, both 60 x 30 and black.
struct Surface
{
  QImage image{60, 30, QImage::Format_RGB32};
  CDC target;
  std::unique_ptr<CMemDCEx> mem;

  explicit Surface(BOOL pick = FALSE)
  {
    EnsureGuiApplication();
    image.fill(Qt::black);
    target.AttachImage(&image);
    const CRect rect(0, 0, 60, 30);
    mem = std::make_unique<CMemDCEx>(&target, &rect, pick);
    mem->FillSolidRect(0, 0, 60, 30, 0);
  }
  std::vector<int> SetXs(int y)
  {
    std::vector<int> xs;
    for (int x = 0; x < 60; x++)
      if (mem->GetPixel(x, y) != 0) xs.push_back(x);
    return xs;
  }
};

// A curve with a chosen id, for pick colours.
class CIdCurve : public CDrawingCurve
{
public:
  explicit CIdCurve(int id) { m_iID = id; }
  BOOL GetValueRangeByIds(int64_t, int64_t, float&, float&) override { return FALSE; }
  BOOL GetValueRange(float&, float&) override { return FALSE; }
  BOOL GetAxisRange(float&, float&) override { return FALSE; }
  void SetAxisRange(float, float, BOOL) override {}
};

TEST(MemDCExTest, DotLinePixels)
{
  struct Case
  {
    int x2;
    int step;
    std::vector<int> xs;
  };
  const std::vector<Case> cases = {
      {10, 3, {0, 3, 6, 9}},
      {9, 3, {0, 3, 6, 8}},
      {6, 2, {0, 2, 4, 5}},
      {4, 1, {0, 1, 2, 3}},
      {4, 0, {0, 1, 2, 3}},   // a step below 1 counts as 1
      {4, -5, {0, 1, 2, 3}},
      {0, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x2 " << c.x2 << " step " << c.step);
    Surface s;
    s.mem->DrawDotLine(0, 5, c.x2, 5, c.step, kInk);
    EXPECT_EQ(s.SetXs(5), c.xs);
  }
}

TEST(MemDCExTest, FramesPolylinesAndWideLines)
{
  Surface s;
  CPen blue(PS_SOLID, 1, 0xFF0000);
  CPen* old = s.mem->SelectObject(&blue);
  s.mem->DrawFrame(5, 5, 5, 5);
  EXPECT_EQ(s.mem->GetPixel(5, 5), 0xFF0000u);
  EXPECT_EQ(s.mem->GetPixel(6, 5), 0u);
  s.mem->DrawFrame(10, 5, 11, 5);
  EXPECT_EQ(s.mem->GetPixel(10, 5), 0xFF0000u) << "a frame of two points draws lines";
  s.mem->DrawFrame(20, 20, 20, 20, kInk);
  EXPECT_EQ(s.mem->GetPixel(20, 20), kInk);
  s.mem->SelectObject(old);

  // One point is a polyline of that point twice: a dot with a wide pen; no point draws nothing.
  CPen wide(PS_SOLID, 5, kInk);
  old = s.mem->SelectObject(&wide);
  const POINT one{40, 15};
  EXPECT_TRUE(s.mem->Polyline(&one, 1));
  EXPECT_EQ(s.mem->GetPixel(40, 15), kInk);
  EXPECT_FALSE(s.mem->Polyline(&one, 0));
  s.mem->SelectObject(old);

  Surface w;
  w.mem->DrawWideLine(10, 10, 13, 10, 0x0000FF, 0x00FFFF);
  EXPECT_EQ(w.mem->GetPixel(9, 10), 0x00FFFFu);
  EXPECT_EQ(w.mem->GetPixel(12, 10), 0x0000FFu);
  EXPECT_EQ(w.mem->GetPixel(13, 10), 0x00FFFFu) << "the last point's right side";
  EXPECT_EQ(w.mem->GetPixel(14, 10), 0u);
}

TEST(MemDCExTest, PickModeFillsWithTheCurveId)
{
  CIdCurve curve(0x999999);
  for (BOOL pick : {TRUE, FALSE}) {
    SCOPED_TRACE(pick);
    Surface s(pick);
    CBrush brush(0x123456);
    s.mem->SelectObject(&brush);
    s.mem->BeginPickDraw(&curve, 3);
    s.mem->FillSolidPicked(CRect(2, 2, 8, 8), 0x0000FF);
    // Shapes take the cloned pen and brush in the pick colour.
    s.mem->Rectangle(20, 2, 30, 12);
    s.mem->EndPickDraw();
    EXPECT_EQ(s.mem->GetPixel(4, 4), pick ? 0x999999u : 0x0000FFu);
    EXPECT_EQ(s.mem->GetPixel(25, 7), pick ? 0x999999u : 0x123456u);
    EXPECT_EQ(s.mem->IsPickMode(), pick);
    // The pen and brush selected before come back.
    s.mem->Rectangle(40, 2, 50, 12);
    EXPECT_EQ(s.mem->GetPixel(45, 7), 0x123456u);
  }
}

TEST(MemDCExTest, FlushLeavesTheExcludedRectangle)
{
  for (int excludeRight : {50, 10}) {
    SCOPED_TRACE(excludeRight);
    Surface s;
    s.mem->FillSolidRect(0, 0, 60, 30, kInk);
    s.mem->m_rcExclude = CRect(10, 10, excludeRight, 25);
    s.mem->Flush();
    s.target.DeleteDC();
    const bool excluded = excludeRight > 10;
    EXPECT_EQ(s.image.pixel(20, 15) & 0xFFFFFF, excluded ? 0u : 0x00FF00u);
    EXPECT_EQ(s.image.pixel(5, 5) & 0xFFFFFF, 0x00FF00u);
  }
  // A partial flush copies only its rectangle.
  Surface s;
  s.mem->FillSolidRect(0, 0, 60, 30, kInk);
  s.mem->Flush(CRect(0, 0, 10, 10));
  s.target.DeleteDC();
  EXPECT_EQ(s.image.pixel(5, 5) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(s.image.pixel(20, 20) & 0xFFFFFF, 0u);
}

}  // namespace

// A dotted row or column under a drawing limit sets, of the dots it sets without one, exactly those within the
// limit's parts: each dot where it always is, counted from the line's start.
TEST(MemDCExTest, DottedLinesUnderALimitKeepTheirDots)
{
  struct Case
  {
    const char* name;
    std::vector<CRect> parts;
  };
  const std::vector<Case> cases = {
      {"one part starting between two dots", {CRect(13, 0, 24, 30)}},
      {"two parts, one of them overlapping the other", {CRect(3, 4, 9, 12), CRect(7, 0, 40, 8), CRect(50, 10, 60, 30)}},
      {"a part the lines miss", {CRect(0, 20, 5, 30)}},
  };
  const auto draw = [](CMemDCEx& dc) {
    chartdraw::DotRow(&dc, 1, 58, 5, 2, kInk);
    chartdraw::DotRow(&dc, 0, 60, 11, 4, kInk);
    chartdraw::DotColumn(&dc, 9, 2, 29, 3, kInk);
    chartdraw::DotColumn(&dc, 51, 0, 30, 2, kInk);
  };
  Surface whole;
  draw(*whole.mem);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface limited;
    CArray<CRect, CRect&> parts;
    for (CRect part : c.parts) parts.Add(part);
    limited.mem->SetDrawLimit(&parts);
    draw(*limited.mem);
    limited.mem->SetDrawLimit(nullptr);
    for (int y = 0; y < 30; y++)
      for (int x = 0; x < 60; x++) {
        const bool inside = std::any_of(c.parts.begin(), c.parts.end(), [&](const CRect& p) { return p.PtInRect(CPoint(x, y)); });
        ASSERT_EQ(limited.mem->GetPixel(x, y), inside ? whole.mem->GetPixel(x, y) : 0u) << x << "," << y;
      }
  }
}

#include "controls/PieChartCtrl.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <functional>

#include "platform/gui/QtBridge.h"
#include "platform/gui/Subclass.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/WndClass.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

typedef std::vector<std::pair<int, int>> Angles;

class PieChartCtrlTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_host.CreateTop(CRect(100, 100, 500, 400)));
    ASSERT_TRUE(m_pie.Create(CRect(0, 0, 300, 200), &m_host, 1270));
    guitest::Drain();
  }
  void TearDown() override
  {
    m_pie.DestroyWindow();
    guitest::Drain();
  }
  QImage Render(const char* name)
  {
    const QImage image = m_pie.GetWidget()->grab().toImage();
    image.save(controlstest::RenderPath(name));
    return image;
  }
  // Pixels of the image that pass the test, in a rectangle.
  static int Count(const QImage& image, const QRect& r, const std::function<bool(QColor)>& test)
  {
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
      for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x) n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
  }

  controlstest::Recorder m_host{{WM_NULL}};
  CPieChartCtrl m_pie;
};

TEST_F(PieChartCtrlTest, PiecesCloseTheCircleInWholeDegrees)
{
  EXPECT_EQ(m_pie.GetPieRect(), CRect(50, 0, 250, 200));  // a square at the bottom, centred
  struct Case
  {
    std::vector<float> fractions;
    Angles angles;
  };
  const Case cases[] = {
      {{0.25f, 0.25f, 0.3f}, {{0, 90}, {90, 180}, {180, 360}}},  // less than the whole: the last takes the rest
      {{0.333f, 0.333f, 0.333f}, {{0, 119}, {119, 238}, {238, 360}}},
      {{0.7f}, {{0, 360}}},
      {{0.6f, 0.6f}, {{0, 216}, {216, 360}}},
  };
  for (const Case& c : cases) {
    m_pie.Reset();
    for (float f : c.fractions) EXPECT_TRUE(m_pie.AddPiece(RGB(255, 0, 0), RGB(0, 0, 0), f, L""));
    Angles angles;
    m_pie.GetPieceAngles(angles);
    EXPECT_EQ(angles, c.angles) << c.fractions.size() << " pieces";
  }
  // Points on the circle: clockwise from the top, the inner ring at three fifths.
  EXPECT_EQ(m_pie.GetCirclePoint(0, FALSE), CPoint(150, 0));
  // The quarter turn lands a hair above the centre line (the angle's pi is cut at ten digits) and the
  // point is truncated, as stored layouts expect.
  EXPECT_EQ(m_pie.GetCirclePoint(90, FALSE), CPoint(250, 99));
  EXPECT_EQ(m_pie.GetCirclePoint(450, FALSE), CPoint(250, 99));
  EXPECT_EQ(m_pie.GetCirclePoint(-90, TRUE), CPoint(90, 100));
}

TEST_F(PieChartCtrlTest, DrawsPiecesClockwiseFromTheTop)
{
  const COLORREF blue = RGB(0, 0, 255), red = RGB(255, 0, 0);
  m_pie.AddPiece(blue, RGB(255, 255, 255), 0.25f, L"第一");
  m_pie.AddPiece(red, RGB(255, 255, 255), 0.75f, L"第二");
  const QImage image = Render("piechart_two.png");
  // The first quarter is the upper right; the rest is red.
  EXPECT_EQ(image.pixelColor(150 + 50, 100 - 60), platform::ToQColor(blue));
  EXPECT_EQ(image.pixelColor(150 - 50, 100 + 50), platform::ToQColor(red));
  EXPECT_EQ(image.pixelColor(150 + 50, 100 + 50), platform::ToQColor(red));
  // The legend boxes at the right edge, one under the other.
  EXPECT_GT(Count(image, QRect(288, 0, 12, 12), [&](QColor c) { return c == platform::ToQColor(blue); }), 0);
  EXPECT_GT(Count(image, QRect(288, 12, 12, 14), [&](QColor c) { return c == platform::ToQColor(red); }), 0);
  // Outside the disc: the button face.
  EXPECT_EQ(image.pixelColor(20, 190), platform::ToQColor(GetSysColor(COLOR_BTNFACE)));

  // Turned a quarter by dragging 90 pixels to the right: the blue quarter is now the lower right.
  controlstest::Press(&m_pie, CPoint(100, 100));
  controlstest::Move(&m_pie, CPoint(190, 100));
  controlstest::Release(&m_pie, CPoint(190, 100));
  EXPECT_EQ(m_pie.GetStartAngle(), 90);
  Angles angles;
  m_pie.GetPieceAngles(angles);
  EXPECT_EQ(angles, (Angles{{90, 180}, {180, 450}}));
  const QImage turned = Render("piechart_turned.png");
  EXPECT_EQ(turned.pixelColor(150 + 50, 100 + 50), platform::ToQColor(blue));
  EXPECT_EQ(turned.pixelColor(150 + 50, 100 - 60), platform::ToQColor(red));
}

// Each piece draws its legend row right after its wedge: a legend text long enough to reach over the pie is
// covered by the wedges drawn after it, and lies over the wedges drawn before it.
TEST_F(PieChartCtrlTest, ALaterWedgeCoversAnEarlierLegendText)
{
  const CString text = L"国国国国国国国国国国国国国国国国国国国国";
  m_pie.AddPiece(RGB(0, 0, 255), RGB(255, 255, 255), 0.5f, text);  // the right half, legend row 0
  m_pie.AddPiece(RGB(255, 0, 0), RGB(255, 255, 255), 0.5f, text);  // the left half, legend row 1
  const QImage image = Render("piechart_legend_order.png");
  const auto dark = [](QColor c) { return c.lightness() < 60; };
  // Both texts run from the legend squares at the right edge far into the left half of the pie.
  EXPECT_GT(Count(image, QRect(160, 4, 60, 6), dark), 0);  // row 0 over its own (blue) piece
  // Row 0 in the left half is under the red piece drawn after it; row 1 lies over that piece.
  EXPECT_EQ(Count(image, QRect(125, 6, 20, 5), dark), 0);
  EXPECT_GT(Count(image, QRect(110, 16, 35, 6), dark), 0);
}

TEST_F(PieChartCtrlTest, LabelsOnlyAbove25Degrees)
{
  // A green label is looked for at the middle of each piece (three fifths out).
  const QColor green(0, 255, 0);
  struct Case
  {
    float fraction;
    bool labelled;
  };
  for (const Case& c : {Case{0.07f, false}, Case{0.08f, true}, Case{0.5f, true}}) {
    m_pie.Reset();
    m_pie.m_iStartAngle = 0;
    m_pie.AddPiece(RGB(0, 0, 128), RGB(0, 255, 0), c.fraction, L"");
    m_pie.AddPiece(RGB(128, 0, 0), RGB(0, 0, 0), 1.0f - c.fraction, L"");
    const int span = (int)(c.fraction * 360);
    const CPoint at = m_pie.GetCirclePoint(span - span / 2, TRUE);
    const QImage image = m_pie.GetWidget()->grab().toImage();
    const int greens = Count(image, QRect(at.x - 15, at.y - 8, 30, 16), [&](QColor px) {
      return px.green() > 160 && px.red() < 100 && px.blue() < 100;
    });
    EXPECT_EQ(greens > 0, c.labelled) << c.fraction;
  }
}

TEST_F(PieChartCtrlTest, EmptyPieAndTitle)
{
  m_pie.SetTitle(L"基金持仓");
  const CRect pie = m_pie.GetPieRect();
  EXPECT_GT(pie.top, 0);  // two title heights above the pie
  EXPECT_EQ(pie.bottom, 200);
  EXPECT_EQ(pie.Width(), pie.Height());
  const QImage image = Render("piechart_empty.png");
  // No disc without pieces: the middle is the button face; the outline is drawn.
  EXPECT_EQ(image.pixelColor(pie.CenterPoint().x, pie.CenterPoint().y), platform::ToQColor(GetSysColor(COLOR_BTNFACE)));
  EXPECT_GT(Count(image, QRect(0, 0, 120, pie.top), [](QColor c) { return c.lightness() < 80; }), 0);  // the title
}

TEST_F(PieChartCtrlTest, TakesOverAPlaceholderOfItsClass)
{
  EXPECT_TRUE(IsWndClassRegistered(PIE_CHART_CTRL_CLASSNAME));
  CWnd placeholder;
  ASSERT_TRUE(placeholder.Create(PIE_CHART_CTRL_CLASSNAME, L"", WS_CHILD | WS_VISIBLE, CRect(10, 210, 210, 290), &m_host, 1271));
  CPieChartCtrl pie;
  ASSERT_TRUE(SubclassDlgItem(&pie, 1271, &m_host));
  pie.AddPiece(RGB(0, 128, 0), 0, 1.0f, L"");
  CRect rc;
  pie.GetClientRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(200, 80));
  guitest::Drain();
  EXPECT_EQ(pie.GetPieRect(), CRect(60, 0, 140, 80));
  const QImage image = pie.GetWidget()->grab().toImage();
  image.save(controlstest::RenderPath("piechart_placeholder.png"));
  EXPECT_EQ(image.pixelColor(115, 55), QColor(0, 128, 0));  // off the radius drawn from the top to the centre
}

}  // namespace

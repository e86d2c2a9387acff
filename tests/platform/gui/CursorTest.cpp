/*
 * Checks cursors by the pictures and hot spots behind their handles, and by what a Qt widget shows
 * once a cursor is set. It covers the three origins of a handle, which differ in who may destroy
 * it: standard cursors, cursors registered under a resource id, and cursors the caller made and
 * still owns. The cursor target and the registry outlive a test, so the tests undo what they set
 * there.
 */
#include "platform/gui/Cursor.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QWidget>

#include "platform/gui/CursorQt.h"
#include "tests/platform/gui/ControlTestSupport.h"

TEST(CursorTest, StandardCursorsAreDrawnOnceWithTheirHotSpots)
{
  struct Case
  {
    LPCTSTR id;
    POINT hot;
  };
  const Case cases[] = {
      {IDC_ARROW, {0, 0}},   {IDC_IBEAM, {15, 15}},  {IDC_WAIT, {15, 15}},   {IDC_CROSS, {15, 15}},
      {IDC_UPARROW, {15, 2}}, {IDC_SIZENWSE, {15, 15}}, {IDC_SIZENESW, {15, 15}}, {IDC_SIZEWE, {15, 15}},
      {IDC_SIZENS, {15, 15}}, {IDC_SIZEALL, {15, 15}}, {IDC_NO, {15, 15}},     {IDC_HAND, {6, 1}},
      {IDC_APPSTARTING, {0, 0}}, {IDC_HELP, {0, 0}},
  };
  // One 32-pixel cell for each of the 14 cases; a new case needs a wider sheet. The tinted ground
  // lets black, white and transparent parts be told apart.
  QImage sheet(32 * 14, 32, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(QColor(128, 160, 200));
  QPainter painter(&sheet);
  for (int i = 0; i < (int)std::size(cases); ++i) {
    const Case& c = cases[i];
    const HCURSOR cursor = LoadCursor(nullptr, c.id);
    ASSERT_NE(cursor, nullptr) << i;
    EXPECT_EQ(LoadCursor(nullptr, c.id), cursor) << "the same handle every time";
    const POINT hot = platform::GetCursorHotSpot(cursor);
    EXPECT_EQ(hot.x, c.hot.x) << i;
    EXPECT_EQ(hot.y, c.hot.y) << i;
    const QImage image = platform::CursorImage(cursor);
    ASSERT_EQ(image.size(), QSize(32, 32));
    int opaque = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) opaque += qAlpha(image.pixel(x, y)) ? 1 : 0;
    // Guards against an empty picture and against a filled block: more than 10 but fewer than 512
    // of the 1024 pixels may be visible.
    EXPECT_GT(opaque, 10) << i;
    EXPECT_LT(opaque, 32 * 32 / 2) << i;
    painter.drawImage(i * 32, 0, image);
    EXPECT_FALSE(DestroyCursor(cursor)) << "standard cursors stay";
  }
  // The painter has to let go of the sheet before it is saved.
  painter.end();
  guitest::SaveSnapshot(sheet, "Cursors");
  // Holds only while nothing is registered under 677, which is why the next test removes its entry
  // again.
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(677)), nullptr);
  EXPECT_EQ(LoadCursor(nullptr, L"name"), nullptr);
}

TEST(CursorTest, MaskCursorsAndProgramCursorsByResourceId)
{
  // 16 x 2: the first row black on the left half and transparent on the right; the second white, then
  // inverted.
  const BYTE andPlane[] = {0x00, 0xFF, 0x00, 0xFF};
  // One bit per pixel, two bytes per row. AND 0 with XOR 0 gives black, AND 0 with XOR 1 white,
  // AND 1 with XOR 0 transparent, and AND 1 with XOR 1 inverts the screen.
  const BYTE xorPlane[] = {0x00, 0x00, 0xFF, 0xFF};
  EXPECT_EQ(CreateCursor(nullptr, 0, 0, 0, 2, andPlane, xorPlane), nullptr);
  EXPECT_EQ(CreateCursor(nullptr, 0, 0, 16, 2, nullptr, xorPlane), nullptr);
  const HCURSOR made = CreateCursor(nullptr, 3, 1, 16, 2, andPlane, xorPlane);
  ASSERT_NE(made, nullptr);
  const QImage image = platform::CursorImage(made);
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 0));
  EXPECT_EQ(qAlpha(image.pixel(12, 0)), 0);
  EXPECT_EQ(image.pixelColor(0, 1), QColor(255, 255, 255));
  // A picture cannot invert what lies under it, so the inverted pixels are expected as opaque
  // black.
  EXPECT_EQ(image.pixelColor(12, 1), QColor(0, 0, 0));
  EXPECT_EQ(platform::GetCursorHotSpot(made).x, 3);

  platform::RegisterCursor(677, made);
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(677)), made);
  EXPECT_FALSE(DestroyCursor(made)) << "the registry owns it";
  // Registering null removes the entry for the id.
  platform::RegisterCursor(677, nullptr);
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(677)), nullptr);

  const HCURSOR other = CreateCursor(nullptr, 0, 0, 16, 2, andPlane, xorPlane);
  EXPECT_TRUE(DestroyCursor(other));
  // A destroyed handle is recognised, and the second call reports failure.
  EXPECT_FALSE(DestroyCursor(other));
}

TEST(CursorTest, SetCursorShowsOverTheTargetAndReturnsThePrevious)
{
  QWidget widget;
  widget.resize(50, 50);
  widget.show();
  platform::SetCursorTarget(&widget);
  const HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  // Sets a known cursor first, so that the next call has a definite previous one to return.
  SetCursor(arrow);
  EXPECT_EQ(SetCursor(hand), arrow);
  EXPECT_EQ(GetCursor(), hand);
  EXPECT_EQ(platform::CursorShownOver(&widget), hand);
  // Brought to the format of CursorImage first, since the pixmap may convert to another one and
  // QImage compares formats too.
  EXPECT_EQ(widget.cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            platform::CursorImage(hand));
  EXPECT_EQ(SetCursor(nullptr), hand);
  EXPECT_EQ(widget.cursor().shape(), Qt::BlankCursor);
  // The widget is local, so the target must be cleared before it goes out of scope.
  platform::SetCursorTarget(nullptr);
}

// A grid in the middle of input, drawn for the eye: an open in-place edit, a selected row range and a
// column being sized with its inverted track line.
#include <gtest/gtest.h>

#include <QDir>

#include "tests/grid/GridInputTestSupport.h"
#include "tests/common/TestPaths.h"

using gridtest::InputFixture;

namespace {

TEST(GridInputRenderTest, EditSelectionAndTrackLine)
{
  InputFixture f;
  f.Make(420, 220, 8, 6);
  f.grid.SetFixedBkColor(RGB(220, 225, 240));
  f.grid.SetTextBkColor(RGB(255, 255, 255));
  f.grid.SetEndEditOnKillFocus(FALSE);  // the edit stays open while the header is dragged
  f.grid.SetListMode(TRUE);
  f.grid.SetSelectedRange(4, 0, 5, 5);
  f.grid.SetFocusCell(2, 2);
  f.KeyToGrid(Qt::Key_F2);
  ASSERT_NE(f.EditOf(2, 2), nullptr);
  f.Type(QStringLiteral("00700 "), f.EditOf(2, 2)->GetWidget());
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("腾讯"));
  QApplication::sendEvent(f.EditOf(2, 2)->GetWidget(), &commit);
  guitest::Drain();

  f.Move(QPoint(198, 10));
  QTest::mousePress(f.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(198, 10));
  guitest::Drain();
  f.Move(QPoint(260, 10));
  ASSERT_EQ(f.grid.GetMouseMode(), CGridCtrl::MOUSE_SIZING_COL);
  ASSERT_NE(f.EditOf(2, 2), nullptr);

  const QImage image = f.owner.GetWidget()->grab().toImage();
  QDir().mkpath(QString::fromUtf8(testpaths::RenderDir()));
  image.save(QString::fromUtf8(testpaths::RenderDir()) + QStringLiteral("/grid-input-edit-selection-sizing.png"));

  // The track line inverts what it crosses, also after a repaint: below the cells the grid's background.
  const QImage grid = f.Widget()->grab().toImage();
  const COLORREF background = gridtest::PixelAt(grid, 280, 200);
  EXPECT_EQ(gridtest::PixelAt(grid, 260, 200), RGB(255 - GetRValue(background), 255 - GetGValue(background),
                                                   255 - GetBValue(background)));
  EXPECT_EQ(gridtest::PixelAt(grid, 261, 200), gridtest::PixelAt(grid, 260, 200));  // two pixels wide

  QTest::mouseRelease(f.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(260, 10));
  guitest::Drain();
  EXPECT_EQ(f.grid.GetColumnWidth(3), 110);
}

}  // namespace

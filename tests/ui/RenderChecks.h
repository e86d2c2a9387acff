#pragma once
// Checks of a rendered dialog that a broken layout fails: every control shows, inside the picture, without
// covering a neighbour of the same parent; a table's or list's selected row is drawn apart from the others.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QImage>
#include <QWidget>

namespace renderchecks {

// The control's rectangle in the coordinates of the rendered top widget.
inline QRect RectIn(const QWidget* control, const QWidget* top)
{
  return QRect(control->mapTo(top, QPoint(0, 0)), control->size());
}

inline std::string Name(const QWidget* control)
{
  const QString text = control->property("text").toString();
  return (text.isEmpty() ? std::string(control->metaObject()->className()) : text.toStdString());
}

inline void ExpectLaidOut(const QWidget* top, const QImage& image, const std::vector<const QWidget*>& controls)
{
  ASSERT_FALSE(image.isNull());
  for (const QWidget* c : controls) {
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isVisibleTo(top)) << Name(c);
    const QRect r = RectIn(c, top);
    EXPECT_FALSE(r.isEmpty()) << Name(c);
    EXPECT_TRUE(image.rect().contains(r)) << Name(c) << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                          << r.height();
  }
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      if (controls[i]->parentWidget() != controls[j]->parentWidget()) continue;
      EXPECT_FALSE(RectIn(controls[i], top).intersects(RectIn(controls[j], top)))
          << Name(controls[i]) << " covers " << Name(controls[j]);
    }
}

// The colour in the middle of a row's first cell, as rendered (a table, or the view of a list control).
inline QColor RowColour(const QImage& image, const QAbstractItemView* grid, int row, const QWidget* top)
{
  const QRect cell = grid->visualRect(grid->model()->index(row, 0));
  const QPoint centre = grid->viewport()->mapTo(top, cell.center());
  return image.pixelColor(centre);
}

}  // namespace renderchecks

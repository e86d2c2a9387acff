/*
 * Draws the pictures with QPainter and registers each one under its number.
 * RegisterMainToolBarPictures walks kPictureIds, starts a blank image for each id and lets Paint
 * choose the figure. An id has to stand both in kPictureIds and in Paint's switch: without a case
 * it is registered as an empty picture, and without a list entry its case is not reached. The
 * greyed ids 606, 607, 626 and 627 share the cases of 566, 565, 578 and 575, so a changed shape
 * changes both versions.
 */
#include "controls/toolbar/MainToolBarPictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "controls/ProgramPictures.h"

namespace {

constexpr int kSize = 16;

const QColor kInk(0x1E, 0x3C, 0x78);
const QColor kGrey(0xA8, 0xA8, 0xA8);

// A plug: two prongs and a cord; joined (connect) or with a gap (disconnect).
void Plug(QPainter& p, bool joined, const QColor& ink, const QColor& accent)
{
  p.setPen(QPen(ink, 1.5));
  p.setBrush(accent);
  p.drawRect(QRectF(2.5, 5.5, 5, 5));
  p.drawLine(QPointF(0.5, 8), QPointF(2.5, 8));
  // Joined, the prongs run from 7.5 to 10, where the second box starts. Apart, they stop at 8.5
  // and that box moves to 11.5, which leaves a gap of 3 pixels.
  p.drawLine(QPointF(7.5, 6.5), QPointF(joined ? 10 : 8.5, 6.5));
  p.drawLine(QPointF(7.5, 9.5), QPointF(joined ? 10 : 8.5, 9.5));
  p.drawRect(QRectF(joined ? 10 : 11.5, 5.5, 4, 5));
}

void Text(QPainter& p, const QString& text, const QColor& ink, bool bold)
{
  QFont font(QStringLiteral("DejaVu Sans"));
  // The size is set in pixels, not points, so that the caption fits the 16 pixel square whatever
  // the resolution.
  font.setPixelSize(11);
  font.setBold(bold);
  p.setFont(font);
  p.setPen(ink);
  p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
}

void Paint(QPainter& p, unsigned id)
{
  // Grey replaces the ink and also the accent passed to the figure, so a greyed picture has a
  // single colour.
  const bool grey = id == 606 || id == 607 || id == 626 || id == 627;
  const QColor ink = grey ? kGrey : kInk;
  switch (id) {
    case 574:  // profit and loss table: a sheet with rows and a red figure
      p.setPen(QPen(ink, 1));
      p.setBrush(Qt::white);
      // A pen 1 wide centred on a half coordinate covers exactly one pixel (2.5 covers 2 to 3), so
      // the frame stays sharp under antialiasing.
      p.drawRect(QRectF(2.5, 1.5, 11, 13));
      for (const double y : {5.5, 8.5, 11.5}) p.drawLine(QPointF(4, y), QPointF(12, y));
      // Spans 9 to 13 and 2 to 5, which touches the frame on the inside without covering it.
      p.fillRect(QRectF(9, 2, 4, 3), QColor(0xD0, 0x30, 0x30));
      break;
    case 566:
    case 606: Plug(p, true, ink, grey ? kGrey : QColor(0x30, 0xB0, 0x50)); break;
    case 565:
    case 607: Plug(p, false, ink, grey ? kGrey : QColor(0xD0, 0x30, 0x30)); break;
    case 572: {  // refresh: a circling arrow
      p.setPen(QPen(QColor(0x20, 0x90, 0x40), 2));
      p.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
      // arc runs from 60 to 340 degrees, and the arrow head sits at its 60 degree end.
      p.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 280 * 16);
      QPolygon head;
      head << QPoint(10, 1) << QPoint(14, 4) << QPoint(9, 6);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0x20, 0x90, 0x40));
      p.drawPolygon(head);
      break;
    }
    case 570:  // columns
      p.setPen(QPen(ink, 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(1.5, 2.5, 13, 11));
      p.fillRect(QRectF(2, 3, 13, 3), QColor(0x60, 0x90, 0xD0));
      // Drawn after the header band so that the dividers run through it.
      for (const double x : {5.5, 10.5}) p.drawLine(QPointF(x, 3), QPointF(x, 13));
      break;
    case 571:  // style: four colour swatches
      p.fillRect(QRect(2, 2, 5, 5), QColor(0xE0, 0x30, 0x30));
      p.fillRect(QRect(9, 2, 5, 5), QColor(0x20, 0xA0, 0x40));
      p.fillRect(QRect(2, 9, 5, 5), QColor(0x30, 0x60, 0xE0));
      p.fillRect(QRect(9, 9, 5, 5), QColor(0xE8, 0xB0, 0x10));
      break;
    case 568:  // split below: a box with a horizontal divide
    case 579:  // split left: a box with a vertical divide
      p.setPen(QPen(ink, 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(1.5, 2.5, 13, 11));
      // The tint goes on before the divider, which would otherwise be half covered by it.
      if (id == 568)
        p.fillRect(QRectF(2, 8, 12, 5), QColor(0xB8, 0xD0, 0xF0)), p.drawLine(QPointF(2, 8), QPointF(14, 8));
      else
        p.fillRect(QRectF(2, 3, 6, 10), QColor(0xB8, 0xD0, 0xF0)), p.drawLine(QPointF(8, 3), QPointF(8, 13));
      break;
    case 567:  // delete: a red cross
      p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 2.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(4, 4, 12, 12);
      p.drawLine(12, 4, 4, 12);
      break;
    case 573:  // zoom: a box with four corner arrows
      p.setPen(QPen(ink, 1.2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(4.5, 4.5, 7, 7));
      p.drawLine(1, 1, 4, 4);
      p.drawLine(15, 1, 12, 4);
      p.drawLine(1, 15, 4, 12);
      p.drawLine(15, 15, 12, 12);
      break;
    case 580:  // lock: a shackle over a body
      p.setPen(QPen(ink, 1.5));
      p.setBrush(Qt::NoBrush);
      // The upper half of an ellipse whose centre is at y = 6, so the two straight legs start at
      // 6. They end at 8, under the body, which is filled last from 7.5 down.
      p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
      p.drawLine(QPointF(4.5, 6), QPointF(4.5, 8));
      p.drawLine(QPointF(11.5, 6), QPointF(11.5, 8));
      p.fillRect(QRectF(3, 7.5, 10, 7), QColor(0xE0, 0xA8, 0x20));
      break;
    case 578:
    case 626: controls::DrawToolPictureArrow(p, true, grey ? kGrey : QColor(0x30, 0x70, 0xC0)); break;
    case 575:
    case 627: controls::DrawToolPictureArrow(p, false, grey ? kGrey : QColor(0x30, 0x70, 0xC0)); break;
    case 563:  // find: a magnifier
      p.setPen(QPen(ink, 1.8));
      p.setBrush(QColor(0xD8, 0xE8, 0xF8));
      p.drawEllipse(QRectF(2, 2, 8, 8));
      p.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
      break;
    case 577: Text(p, QStringLiteral("A+"), ink, false); break;
    case 576: Text(p, QStringLiteral("A-"), ink, false); break;
    case 748: Text(p, QStringLiteral("B"), ink, true); break;
    case 687: {  // trade: a rising bar chart with a coin
      p.fillRect(QRect(2, 10, 3, 5), QColor(0xD0, 0x30, 0x30));
      p.fillRect(QRect(6, 7, 3, 8), QColor(0xD0, 0x30, 0x30));
      p.fillRect(QRect(10, 4, 3, 11), QColor(0xD0, 0x30, 0x30));
      p.setPen(QPen(QColor(0xB0, 0x80, 0x10), 1));
      p.setBrush(QColor(0xF0, 0xC0, 0x30));
      p.drawEllipse(QRectF(9.5, 0.5, 5, 5));
      break;
    }
    default: break;
  }
}

const unsigned kPictureIds[] = {574, 566, 606, 565, 607, 572, 570, 571, 568, 579, 567,
                                573, 580, 578, 626, 575, 627, 563, 577, 576, 748, 687};

}  // namespace

namespace controls {

// The right arrow is the left one mirrored (x becomes 16 - x: the tip moves from 2 to 14). The
// painter is left without a pen and with the ink as brush, so a caller that draws on must set its
// own.
void DrawToolPictureArrow(QPainter& p, bool left, const QColor& ink)
{
  QPolygon head;
  if (left)
    head << QPoint(2, 8) << QPoint(8, 2) << QPoint(8, 6) << QPoint(14, 6) << QPoint(14, 10) << QPoint(8, 10)
         << QPoint(8, 14);
  else
    head << QPoint(14, 8) << QPoint(8, 2) << QPoint(8, 6) << QPoint(2, 6) << QPoint(2, 10) << QPoint(8, 10)
         << QPoint(8, 14);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPolygon(head);
}

void RegisterMainToolBarPictures()
{
  static bool registered = false;
  if (registered) return;
  registered = true;
  for (const unsigned id : kPictureIds) {
    QImage picture(kSize, kSize, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without the fill the unpainted parts would show garbage.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    Paint(p, id);
    // Painting ends before the image is handed on, so that no painter is still active on it.
    p.end();
    RegisterProgramPicture(id, L"PNG", picture);
  }
}

}  // namespace controls

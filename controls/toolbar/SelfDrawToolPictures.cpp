#include "controls/toolbar/SelfDrawToolPictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "controls/ProgramPictures.h"
#include "platform/gui/ToolBar.h"

namespace {

constexpr int kSelfDrawPictureSize = 24;

// A small solid arrow head pointing up (or down) with its tip at (x, y).
void ArrowHead(QPainter& p, int x, int y, bool up, const QColor& colour)
{
  const int d = up ? 1 : -1;
  QPolygon head;
  head << QPoint(x, y) << QPoint(x - 4, y + 5 * d) << QPoint(x + 4, y + 5 * d);
  p.setBrush(colour);
  p.drawPolygon(head);
  p.setBrush(Qt::NoBrush);
}

void PaintFigure(QPainter& p, int row, const QColor& ink, bool disabled)
{
  QPen pen(ink, 1.6);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  switch (row) {
    case 0:  // segment with its two anchors
      p.drawLine(5, 18, 19, 6);
      p.fillRect(3, 16, 4, 4, ink);
      p.fillRect(17, 4, 4, 4, ink);
      break;
    case 1:  // straight line across
      p.drawLine(2, 21, 22, 3);
      break;
    case 2:  // price channel: two parallel lines and the middle one dashed
      p.drawLine(3, 15, 21, 5);
      p.drawLine(3, 21, 21, 11);
      p.setPen(QPen(ink, 1, Qt::DashLine));
      p.drawLine(3, 18, 21, 8);
      break;
    case 3:  // parallel lines
      p.drawLine(3, 14, 21, 4);
      p.drawLine(3, 20, 21, 10);
      break;
    case 4:  // arc
      p.drawArc(QRect(3, 6, 18, 24), 0, 180 * 16);
      break;
    case 5:  // golden section: levels at the golden ratios
      for (const int y : {4, 9, 12, 15, 20}) p.drawLine(3, y, 21, y);
      break;
    case 6:  // percent lines: four even levels
      for (const int y : {4, 9, 14, 19}) p.drawLine(3, y, 21, y);
      break;
    case 7: {  // wave lines
      QPolygon wave;
      wave << QPoint(2, 18) << QPoint(7, 7) << QPoint(12, 15) << QPoint(17, 5) << QPoint(22, 12);
      p.drawPolyline(wave);
      break;
    }
    case 8:  // rectangle
      p.drawRect(4, 6, 16, 12);
      break;
    case 9:  // rectangle regression band
      p.drawRect(3, 5, 18, 14);
      p.drawLine(4, 17, 20, 7);
      break;
    case 10:  // extended regression band: three parallels to the edges
      p.drawLine(1, 14, 23, 2);
      p.drawLine(1, 18, 23, 6);
      p.drawLine(1, 22, 23, 10);
      break;
    case 11:  // linear regression band: three short parallels
      p.drawLine(5, 13, 19, 5);
      p.drawLine(5, 17, 19, 9);
      p.drawLine(5, 21, 19, 13);
      break;
    case 12:  // period lines: even verticals
      for (const int x : {4, 9, 14, 19}) p.drawLine(x, 4, x, 20);
      break;
    case 13:  // Fibonacci lines: verticals at 1, 2, 3, 5, 8
      for (const int x : {3, 5, 8, 12, 19}) p.drawLine(x, 4, x, 20);
      break;
    case 14:  // speed-resistance fan
      for (const int y : {4, 10, 15}) p.drawLine(3, 20, 21, y);
      break;
    case 15:  // angle fan
      for (const int y : {3, 8, 12, 16}) p.drawLine(3, 20, 21, y);
      p.drawLine(3, 20, 12, 3);
      break;
    case 16:  // 45 degrees up
      p.drawLine(4, 20, 18, 6);
      ArrowHead(p, 19, 4, true, ink);
      break;
    case 17:  // 45 degrees down
      p.drawLine(4, 4, 18, 18);
      ArrowHead(p, 19, 21, false, ink);
      break;
    case 18:  // vertical line
      p.drawLine(12, 2, 12, 22);
      break;
    case 19:  // horizontal line
      p.drawLine(2, 12, 22, 12);
      break;
    case 20: {  // rise mark
      const QColor red = disabled ? ink : QColor(0xE0, 0x20, 0x20);
      p.setPen(QPen(red, 2));
      p.drawLine(12, 20, 12, 8);
      ArrowHead(p, 12, 3, true, red);
      break;
    }
    case 21: {  // fall mark
      const QColor green = disabled ? ink : QColor(0x10, 0xA0, 0x30);
      p.setPen(QPen(green, 2));
      p.drawLine(12, 4, 12, 16);
      ArrowHead(p, 12, 21, false, green);
      break;
    }
    case 22: {  // text note
      QFont font = p.font();
      font.setPixelSize(16);
      font.setBold(true);
      p.setFont(font);
      p.drawText(QRect(0, 0, kSelfDrawPictureSize, kSelfDrawPictureSize), Qt::AlignCenter, QStringLiteral("A"));
      p.drawLine(4, 21, 20, 21);
      break;
    }
    case 23:  // highest price: a bar with its top marked
    case 24: {  // lowest price: a bar with its bottom marked
      p.drawLine(12, 5, 12, 19);
      p.drawRect(9, 8, 6, 8);
      const int y = row == 23 ? 3 : 21;
      p.setPen(QPen(disabled ? ink : QColor(0xE0, 0x80, 0x00), 2));
      p.drawLine(5, y, 19, y);
      break;
    }
    case 25: {  // set colour: four swatches
      const QColor swatches[4] = {QColor(0xE0, 0x30, 0x30), QColor(0x20, 0xA0, 0x40), QColor(0x30, 0x60, 0xE0),
                                  QColor(0xE8, 0xB0, 0x10)};
      for (int i = 0; i < 4; i++) {
        const QRect cell(4 + (i % 2) * 9, 4 + (i / 2) * 9, 7, 7);
        p.fillRect(cell, disabled ? ink : swatches[i]);
      }
      break;
    }
    case 26: {  // delete all: a cross
      p.setPen(QPen(disabled ? ink : QColor(0xD0, 0x20, 0x20), 2.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(6, 6, 18, 18);
      p.drawLine(18, 6, 6, 18);
      break;
    }
    default:
      break;
  }
}

}  // namespace

namespace controls {

void RegisterSelfDrawToolPicture(UINT nId, int nRow, bool bDisabled)
{
  QImage picture(kSelfDrawPictureSize, kSelfDrawPictureSize, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor ink = bDisabled ? QColor(0xA8, 0xA8, 0xA8) : QColor(0x1E, 0x3C, 0x78);
  PaintFigure(p, nRow, ink, bDisabled);
  p.end();
  RegisterProgramPicture(nId, L"PNG", picture);
}

void RegisterSelfDrawToolStrip(UINT nId, UINT nFirstCommand)
{
  constexpr int kTools = 27;
  constexpr int kSide = 16;
  QImage strip(kSide * kTools, kSide, QImage::Format_ARGB32);
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor ink(0x1E, 0x3C, 0x78);
  std::vector<UINT> commands;
  for (int row = 0; row < kTools; row++) {
    p.save();
    p.translate(row * kSide, 0);
    p.scale((double)kSide / kSelfDrawPictureSize, (double)kSide / kSelfDrawPictureSize);
    PaintFigure(p, row, ink, false);
    p.restore();
    commands.push_back(nFirstCommand + (UINT)row);
  }
  p.end();
  RegisterProgramPicture(nId, L"PNG", strip);
  platform::RegisterToolBarResource(nId, commands, kSide, kSide);
}

}  // namespace controls

#include "controls/ProgramPictures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <functional>
#include <vector>

#include "chart/PictureIcons.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/Resources.h"
#include "platform/gui/ToolBar.h"

namespace {

const QColor kEdge(76, 85, 118);  // the dark outline of the thumb (the bar's frame colour)
const QColor kChevron(0x3A, 0x44, 0x66);

// A vertical gradient from top to bottom colour, one colour per pixel row.
void FillRows(QImage* image, QColor top, QColor bottom)
{
  const int h = image->height();
  for (int y = 0; y < h; ++y) {
    const double f = h > 1 ? (double)y / (h - 1) : 0;
    const QColor c((int)(top.red() + (bottom.red() - top.red()) * f), (int)(top.green() + (bottom.green() - top.green()) * f),
                   (int)(top.blue() + (bottom.blue() - top.blue()) * f));
    auto* row = reinterpret_cast<QRgb*>(image->scanLine(y));
    for (int x = 0; x < image->width(); ++x) row[x] = c.rgb();
  }
}

QImage NewPicture(int w, int h)
{
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// An arrow button: a light face with a bevel and a chevron pointing left (or right), two pixels thick.
void PaintArrow(QImage* out, bool left)
{
  QImage image = NewPicture(19, 15);
  FillRows(&image, QColor(0xFA, 0xFA, 0xFC), QColor(0xD6, 0xD9, 0xE2));
  QPainter p(&image);
  p.setPen(QColor(0xFF, 0xFF, 0xFF));
  p.drawLine(1, 1, 17, 1);
  p.setPen(QColor(0xB4, 0xB9, 0xC8));
  p.drawLine(1, 13, 17, 13);
  // Chevron: tip at x 7 (left) or 11 (right), arms 4 pixels long.
  p.setPen(kChevron);
  for (int t = 0; t < 2; ++t) {
    for (int i = 0; i <= 3; ++i) {
      const int x = left ? 7 + i + t : 11 - i - t;
      p.drawPoint(x, 7 - i);
      p.drawPoint(x, 7 + i);
    }
  }
  p.end();
  *out = image;
}

void PaintTrack(QImage* out)
{
  QImage image = NewPicture(1, 15);
  FillRows(&image, QColor(0xE4, 0xE6, 0xEC), QColor(0xF4, 0xF5, 0xF8));
  image.setPixel(0, 0, QColor(0xC8, 0xCC, 0xD6).rgb());
  image.setPixel(0, 14, QColor(0xC8, 0xCC, 0xD6).rgb());
  *out = image;
}

// The thumb: a raised bar with a dark outline and three grip lines in its middle.
void PaintThumb(QImage* out, QColor top, QColor bottom)
{
  QImage image = NewPicture(45, 15);
  FillRows(&image, top, bottom);
  QPainter p(&image);
  p.setPen(kEdge);
  p.drawRect(0, 1, 44, 12);
  p.setPen(QColor(0xFF, 0xFF, 0xFF));
  p.drawLine(1, 2, 43, 2);
  for (int i = 0; i < 3; ++i) {
    const int x = 19 + 3 * i;
    p.setPen(kEdge);
    p.drawLine(x, 5, x, 9);
    p.setPen(QColor(0xFF, 0xFF, 0xFF));
    p.drawLine(x + 1, 5, x + 1, 9);
  }
  p.end();
  // The rows above and below the outline show the track's colour.
  for (int x = 0; x < 45; ++x) {
    image.setPixel(x, 0, QColor(0xE4, 0xE6, 0xEC).rgb());
    image.setPixel(x, 14, QColor(0xF4, 0xF5, 0xF8).rgb());
  }
  *out = image;
}

void PaintVerticalThickness(QImage* out)
{
  QImage image = NewPicture(7, 19);
  FillRows(&image, QColor(0xF4, 0xF5, 0xF8), QColor(0xE4, 0xE6, 0xEC));
  *out = image;
}

// The radio button states, 18 x 18 each side by side: a round button with a dot when checked.
void PaintRadioStates(QImage* out)
{
  QImage image(126, 18, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  struct Look
  {
    QColor rim, top, bottom;
    bool dot;
  };
  const QColor rim(0x6E, 0x7C, 0x9A), hoverRim(0x28, 0x8A, 0xE0), pressedRim(0x1E, 0x5A, 0xA8), greyRim(0xA8, 0xAC, 0xB4);
  const Look looks[6] = {
      {rim, QColor(0xFF, 0xFF, 0xFF), QColor(0xDC, 0xE2, 0xEE), true},                 // checked
      {rim, QColor(0xFF, 0xFF, 0xFF), QColor(0xDC, 0xE2, 0xEE), false},                // unchecked
      {hoverRim, QColor(0xF4, 0xFA, 0xFF), QColor(0xC4, 0xE2, 0xFC), true},            // checked, hover
      {hoverRim, QColor(0xF4, 0xFA, 0xFF), QColor(0xC4, 0xE2, 0xFC), false},           // unchecked, hover
      {pressedRim, QColor(0xC8, 0xD8, 0xF0), QColor(0xA4, 0xBC, 0xE4), false},         // pressed
      {greyRim, QColor(0xF2, 0xF2, 0xF2), QColor(0xE2, 0xE2, 0xE2), false},            // disabled
  };
  for (int i = 0; i < 6; ++i) {
    const QRectF ring(18 * i + 2.5, 2.5, 13, 13);
    QLinearGradient face(ring.topLeft(), ring.bottomLeft());
    face.setColorAt(0, looks[i].top);
    face.setColorAt(1, looks[i].bottom);
    p.setPen(QPen(looks[i].rim, 1));
    p.setBrush(face);
    p.drawEllipse(ring);
    if (looks[i].dot) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0x1C, 0x6C, 0xC8));
      p.drawEllipse(QRectF(18 * i + 6, 6, 6, 6));
    }
  }
  // Picture 6 lies over picture 5: only the grey dot of a disabled checked button.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x90, 0x94, 0x9C));
  p.drawEllipse(QRectF(18 * 6 + 6, 6, 6, 6));
  p.end();
  *out = image;
}

// A check box picture, 19 x 19: a framed box with a light face, and the green mark when checked.
void PaintCheckBox(QImage* out, bool checked)
{
  QImage image(19, 19, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  QLinearGradient face(QPointF(0, 2), QPointF(0, 17));
  face.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
  face.setColorAt(1, QColor(0xDE, 0xE4, 0xEE));
  p.setPen(QColor(0x7F, 0x7F, 0x7F));
  p.setBrush(face);
  p.drawRect(2, 2, 14, 14);
  if (checked) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x21, 0xA1, 0x21), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF mark[3] = {QPointF(5, 9.5), QPointF(8, 12.5), QPointF(14, 5.5)};
    p.drawPolyline(mark, 3);
  }
  p.end();
  *out = image;
}

// A font kind mark, 15 x 12 on the mask colour: two overlapping letters "T" (TrueType) or a framed "O".
void PaintFontGlyph(QImage* out, bool openType)
{
  QImage image = NewPicture(15, 12);
  image.fill(QColor(0x00, 0xFF, 0x00));
  QPainter p(&image);
  if (openType) {
    p.setPen(QColor(0x20, 0x50, 0xA0));
    p.drawRect(1, 1, 11, 9);
    p.drawEllipse(4, 3, 5, 5);
  } else {
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(1, 1, 7, 1);
    p.drawLine(4, 1, 4, 8);
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.drawLine(6, 3, 13, 3);
    p.drawLine(9, 3, 9, 10);
  }
  p.end();
  *out = image;
}

// The chart's arrow icons, drawn by the chart engine's own arrow drawing.
void PaintChartArrow(QImage* out, bool up)
{
  const CSize size = ChartArrowIconSize();
  QImage image(size.cx, size.cy, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  CDC dc;
  dc.AttachImage(&image);
  DrawChartArrowIcon(&dc, CRect(0, 0, size.cx, size.cy), up);
  dc.DeleteDC();
  *out = image;
}

// The strip of the up and down marks. Letters are drawn as strokes, so the picture needs no font.
void PaintSelfDrawMarks(QImage* out)
{
  QImage image = NewPicture(96, 16);
  QImage arrow;
  PaintChartArrow(&arrow, true);
  QPainter p(&image);
  p.drawImage(16, 0, arrow);
  PaintChartArrow(&arrow, false);
  p.drawImage(48, 0, arrow);
  const QColor red(0xFF, 0x00, 0x00);
  const QColor green(0x00, 0xC0, 0x00);
  QPen pen(red, 2);
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  // "B" in image 4: the stem and two bows.
  const int b = 64;
  p.drawLine(b + 4, 2, b + 4, 14);
  p.drawLine(b + 4, 3, b + 9, 3);
  p.drawLine(b + 4, 8, b + 10, 8);
  p.drawLine(b + 4, 13, b + 10, 13);
  p.drawLine(b + 10, 3, b + 10, 7);
  p.drawLine(b + 11, 9, b + 11, 12);
  // "S" in image 5.
  const int s = 80;
  pen.setColor(green);
  p.setPen(pen);
  p.drawLine(s + 4, 3, s + 12, 3);
  p.drawLine(s + 4, 3, s + 4, 8);
  p.drawLine(s + 4, 8, s + 11, 8);
  p.drawLine(s + 11, 8, s + 11, 13);
  p.drawLine(s + 3, 13, s + 11, 13);
  p.end();
  // The arrows' transparent ground became white; everything else is opaque.
  *out = image.convertToFormat(QImage::Format_RGB32);
}

// A rounded button face of the login dialog with a vertical gradient and a one-pixel edge; the corners
// outside the rounding stay transparent.
void PaintLoginButton(QImage* out, bool active)
{
  QImage image(120, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 0, 0, 32);
  if (active) {
    fill.setColorAt(0, QColor(72, 146, 228));
    fill.setColorAt(1, QColor(28, 88, 168));
    p.setPen(QColor(22, 70, 138));
  } else {
    fill.setColorAt(0, QColor(255, 255, 255));
    fill.setColorAt(1, QColor(220, 228, 240));
    p.setPen(QColor(150, 170, 200));
  }
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(0.5, 0.5, 119, 31), 4, 4);
  // A lighter line under the top edge.
  p.setPen(active ? QColor(120, 180, 240) : QColor(255, 255, 255));
  p.drawLine(QPointF(4, 1.5), QPointF(116, 1.5));
  p.end();
  *out = image;
}

// The block trees' strip: folder closed and open, a block (four tiles), a leaf (a page), a merchandise (a
// candle on a short rising line).
void PaintBelongBlockIcon(QImage* out)
{
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(QColor(0x20, 0x40, 0xA0));
  p.setBrush(QColor(0x40, 0x80, 0xE0));
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) p.drawRect(1 + c * 7, 1 + r * 7, 6, 6);
  p.setBrush(QColor(0xE0, 0x60, 0x30));
  p.drawRect(8, 8, 6, 6);
  p.end();
  *out = image;
}

// Three candles with their wicks: red rising, green falling, red rising.
void PaintKLineMenuPeriods(QImage* out)
{
  QImage image = NewPicture(16, 16);
  QPainter p(&image);
  const QColor red(0xE0, 0x20, 0x20);
  const QColor green(0x10, 0x90, 0x30);
  const struct
  {
    int x, top, bodyTop, bodyBottom, bottom;
    bool rise;
  } candles[3] = {{1, 5, 7, 12, 14, true}, {6, 2, 4, 9, 12, false}, {11, 1, 3, 8, 10, true}};
  for (const auto& c : candles) {
    const QColor colour = c.rise ? red : green;
    p.fillRect(c.x + 1, c.top, 1, c.bottom - c.top + 1, colour);
    if (c.rise) {
      p.setPen(colour);
      p.setBrush(Qt::NoBrush);
      p.drawRect(c.x, c.bodyTop, 2, c.bodyBottom - c.bodyTop);
    } else {
      p.fillRect(c.x, c.bodyTop, 3, c.bodyBottom - c.bodyTop + 1, colour);
    }
  }
  p.end();
  *out = image;
}

// A yellow pencil with a dark tip, drawn over a thin blue rising line.
void PaintKLineMenuSelfDraw(QImage* out)
{
  QImage image = NewPicture(16, 16);
  QPainter p(&image);
  p.setPen(QPen(QColor(0x20, 0x60, 0xD0), 1));
  p.drawLine(1, 14, 9, 10);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPointF body[4] = {QPointF(5.0, 11.0), QPointF(12.5, 3.5), QPointF(14.5, 5.5), QPointF(7.0, 13.0)};
  p.setPen(QPen(QColor(0x80, 0x60, 0x10), 1));
  p.setBrush(QColor(0xF0, 0xC0, 0x30));
  p.drawPolygon(body, 4);
  const QPointF tip[3] = {QPointF(5.0, 11.0), QPointF(7.0, 13.0), QPointF(3.5, 14.5)};
  p.setBrush(QColor(0x40, 0x30, 0x20));
  p.drawPolygon(tip, 3);
  p.end();
  *out = image;
}

void PaintTreeCheckStates(QImage* out)
{
  QImage image = NewPicture(52, 13);
  image.fill(QColor(0xFF, 0xFF, 0xFF));
  QPainter p(&image);
  for (int state = 1; state <= 3; ++state) {
    const int x = state * 13;
    p.fillRect(x + 1, 1, 11, 11, QColor(0xFE, 0xFE, 0xFE));
    p.setPen(QColor(0x1C, 0x51, 0x80));
    p.drawRect(x + 1, 1, 10, 10);
    if (state == 2) p.fillRect(x + 4, 4, 5, 5, QColor(0x70, 0x90, 0x40));
    if (state == 3) {
      p.setPen(QPen(QColor(0x21, 0xA1, 0x21), 2));
      p.drawLine(x + 3, 6, x + 5, 9);
      p.drawLine(x + 5, 9, x + 10, 3);
    }
  }
  p.end();
  *out = image;
}

void PaintBlockTreeStrip(QImage* out)
{
  QImage image = NewPicture(80, 16);
  QPainter p(&image);
  const QColor folder(0xE0, 0xB0, 0x40), edge(0x90, 0x68, 0x10);
  for (int i = 0; i < 2; ++i) {
    const int x = i * 16;
    p.setPen(edge);
    p.setBrush(folder);
    p.drawRect(x + 1, 4, 13, 9);
    p.drawRect(x + 1, 2, 5, 2);
    if (i == 1) {
      p.setBrush(QColor(0xF8, 0xD8, 0x80));
      const QPoint lid[] = {QPoint(x + 3, 7), QPoint(x + 15, 7), QPoint(x + 13, 13), QPoint(x + 1, 13)};
      p.drawPolygon(lid, 4);
    }
  }
  // A block: four tiles.
  p.setPen(QColor(0x20, 0x40, 0xA0));
  p.setBrush(QColor(0x40, 0x80, 0xE0));
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) p.drawRect(32 + 2 + c * 6, 2 + r * 6, 5, 5);
  p.setBrush(QColor(0xE0, 0x60, 0x30));
  p.drawRect(32 + 8, 8, 5, 5);
  // A leaf: a page with two lines.
  p.setPen(QColor(0x50, 0x50, 0x50));
  p.setBrush(Qt::white);
  p.drawRect(48 + 3, 1, 9, 13);
  p.setPen(QColor(0x00, 0x90, 0x00));
  p.drawLine(48 + 5, 5, 48 + 10, 5);
  p.drawLine(48 + 5, 8, 48 + 10, 8);
  p.drawLine(48 + 5, 11, 48 + 8, 11);
  // A merchandise: a red candle over a rising line.
  p.setPen(QColor(0x00, 0x80, 0x00));
  p.drawLine(64 + 1, 14, 64 + 6, 10);
  p.drawLine(64 + 6, 10, 64 + 14, 12);
  p.setPen(QColor(0xC0, 0x00, 0x00));
  p.drawLine(64 + 8, 1, 64 + 8, 12);
  p.setBrush(QColor(0xE0, 0x20, 0x20));
  p.drawRect(64 + 6, 3, 4, 6);
  p.end();
  *out = image;
}

// The chip view's buttons: bars of a horizontal profile (whole: red and blue halves; older chips: yellow to
// red bands; recent chips: green to blue bands), and a gear for the settings.
void PaintChouMaButtons(QImage* out)
{
  QImage image = NewPicture(64, 16);
  QPainter p(&image);
  const int widths[7] = {4, 8, 12, 10, 6, 11, 5};
  const QColor whole[2] = {QColor(0x20, 0x50, 0xD0), QColor(0xD0, 0x20, 0x20)};
  const QColor far[3] = {QColor(0xE0, 0x10, 0x00), QColor(0xF0, 0x80, 0x00), QColor(0xE8, 0xD0, 0x00)};
  const QColor near[3] = {QColor(0x30, 0xC0, 0x00), QColor(0x10, 0x90, 0x90), QColor(0x10, 0x30, 0xE0)};
  for (int b = 0; b < 3; ++b) {
    const int x0 = b * 16 + 1;
    for (int r = 0; r < 7; ++r) {
      const QColor c = b == 0 ? whole[r < 3 ? 0 : 1] : (b == 1 ? far[r / 3] : near[r / 3]);
      p.fillRect(x0, 1 + r * 2, widths[r], 1, c);
    }
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawLine(x0 - 1, 0, x0 - 1, 15);
  }
  // A gear: a ring with eight teeth.
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPointF c(48 + 7.5, 7.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x50, 0x60, 0x70));
  for (int t = 0; t < 8; ++t) {
    p.save();
    p.translate(c);
    p.rotate(t * 45.0);
    p.drawRect(QRectF(-1.5, -7.5, 3.0, 4.0));
    p.restore();
  }
  p.drawEllipse(c, 5.0, 5.0);
  p.setBrush(Qt::white);
  p.drawEllipse(c, 2.0, 2.0);
  p.end();
  *out = image;
}

void PaintFormulaKindStrip(QImage* out)
{
  QImage image = NewPicture(16 * 22, 16);
  QPainter p(&image);
  // Images 2..6 indicators, 7..11 colour K-lines, 12..17 screening, 18..21 trading systems.
  auto colourOf = [](int i) {
    if (i >= 18) return QColor(0xA0, 0x00, 0xA0);
    if (i >= 12) return QColor(0x00, 0x8C, 0x00);
    if (i >= 7) return QColor(0xC8, 0x00, 0x00);
    return QColor(0x00, 0x00, 0xC8);
  };
  auto isUser = [](int i) { return i == 8 || i == 10 || i == 19; };
  auto isOften = [](int i) { return i == 9 || i == 10 || i == 20; };
  for (int i = 2; i < 22; ++i) {
    const int x = i * 16;
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.setBrush(QColor(0xFA, 0xFA, 0xFA));
    p.drawRect(x + 2, 1, 10, 13);
    p.setPen(colourOf(i));
    for (int y = 4; y <= 10; y += 3) p.drawLine(x + 4, y, x + 10, y);
    if (isUser(i)) p.fillRect(x + 10, 11, 5, 5, QColor(0x20, 0xA0, 0x40));
    if (isOften(i)) {
      p.setPen(QColor(0xA0, 0x70, 0x00));
      p.setBrush(QColor(0xF0, 0xC0, 0x20));
      const QPoint star[10] = {{x + 12, 0}, {x + 13, 3}, {x + 15, 3}, {x + 13, 5}, {x + 14, 8},
                               {x + 12, 6}, {x + 10, 8}, {x + 11, 5}, {x + 9, 3},  {x + 11, 3}};
      p.drawPolygon(star, 10);
    }
  }
  p.end();
  *out = image;
}

// The progress bar's track and fill, one colour band per pixel row.
void PaintLoginProgress(QImage* out, bool bar)
{
  QImage image(64, 6, QImage::Format_ARGB32);
  if (bar)
    FillRows(&image, QColor(252, 206, 96), QColor(232, 142, 30));
  else
    FillRows(&image, QColor(196, 208, 226), QColor(220, 228, 240));
  *out = image;
}

// The skinned dialog's icon: a calculator with a screen and a grid of keys, at 16 or 32 pixels.
void PaintCalculatorIcon(QImage* out, int size)
{
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  const qreal u = size / 16.0;
  p.scale(u, u);
  p.setPen(QPen(QColor(0x3A, 0x4E, 0x7A), 1.0 / u));
  p.setBrush(QColor(0x6F, 0x8C, 0xC8));
  p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 1.5, 1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xE8, 0xF4, 0xE0));
  p.drawRect(QRectF(4, 2, 8, 3));
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      p.setBrush(row == 2 && col == 2 ? QColor(0xF0, 0x90, 0x30) : QColor(0xF4, 0xF4, 0xF4));
      p.drawRect(QRectF(4 + col * 3, 7 + row * 2.7, 2, 1.8));
    }
  p.end();
  *out = image;
}

// A sheet of paper at (x, y) of 13 x 17 in a 24 x 24 picture, with three ruled lines.
void PaintSheet(QPainter& p, qreal x, qreal y)
{
  p.setPen(QPen(QColor(0x5A, 0x6A, 0x8A), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(x + 0.5, y + 0.5, 13, 17));
  p.setPen(QPen(QColor(0x9C, 0xB0, 0xD0), 1));
  for (int i = 0; i < 3; ++i) p.drawLine(QPointF(x + 3, y + 5.5 + i * 4), QPointF(x + 11, y + 5.5 + i * 4));
}

// The calculator's five tool-bar pictures side by side: exit, insert, delete, modify, tidy.
void PaintProfitLossToolStrip(QImage* out)
{
  QImage image(120, 24, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  // Exit: an open door with a red arrow going out.
  p.setPen(QPen(QColor(0x6A, 0x4A, 0x2A), 1));
  p.setBrush(QColor(0xC8, 0x96, 0x5A));
  p.drawRect(QRectF(4.5, 3.5, 10, 17));
  p.setBrush(QColor(0x3A, 0x2A, 0x1A));
  p.drawEllipse(QPointF(12.5, 12.5), 1, 1);
  p.setPen(QPen(QColor(0xD0, 0x30, 0x20), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(QPointF(11, 12), QPointF(21, 12));
  p.drawPolyline(QPolygonF({QPointF(17.5, 8.5), QPointF(21, 12), QPointF(17.5, 15.5)}));
  // Insert: a sheet with a green plus.
  PaintSheet(p, 24 + 3, 2);
  p.setPen(QPen(QColor(0x20, 0x9A, 0x30), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(24 + 17, 13), QPointF(24 + 17, 21));
  p.drawLine(QPointF(24 + 13, 17), QPointF(24 + 21, 17));
  // Delete: a sheet with a red cross.
  PaintSheet(p, 48 + 3, 2);
  p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 2.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(48 + 13.5, 13.5), QPointF(48 + 20.5, 20.5));
  p.drawLine(QPointF(48 + 20.5, 13.5), QPointF(48 + 13.5, 20.5));
  // Modify: a sheet with a yellow pencil across it.
  PaintSheet(p, 72 + 3, 2);
  p.setPen(QPen(QColor(0x80, 0x60, 0x10), 1));
  p.setBrush(QColor(0xF4, 0xC4, 0x30));
  p.drawPolygon(QPolygonF({QPointF(72 + 20, 8), QPointF(72 + 23, 11), QPointF(72 + 13, 21), QPointF(72 + 10, 18)}));
  p.setBrush(QColor(0x40, 0x30, 0x20));
  p.drawPolygon(QPolygonF({QPointF(72 + 10, 18), QPointF(72 + 13, 21), QPointF(72 + 9, 22)}));
  // Tidy: two sheets squared into one pile, with a blue tick.
  PaintSheet(p, 96 + 6, 1);
  PaintSheet(p, 96 + 3, 4);
  p.setPen(QPen(QColor(0x20, 0x50, 0xC0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(96 + 11, 16), QPointF(96 + 15, 20), QPointF(96 + 22, 10)}));
  p.end();
  *out = image;
}

// The trade dialog's price button: a gold coin inside two blue arrows going round, on the button face.
void PaintPriceButton(QImage* out)
{
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(QColor(0xEC, 0xE9, 0xD8));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(0xA0, 0x70, 0x10), 1));
  p.setBrush(QColor(0xF6, 0xCC, 0x40));
  p.drawEllipse(QPointF(8, 8), 3.2, 3.2);
  p.setPen(QPen(QColor(0x20, 0x50, 0xC0), 1.6, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(1.5, 1.5, 13, 13), 30 * 16, 120 * 16);
  p.drawArc(QRectF(1.5, 1.5, 13, 13), 210 * 16, 120 * 16);
  p.setBrush(QColor(0x20, 0x50, 0xC0));
  p.setPen(Qt::NoPen);
  p.drawPolygon(QPolygonF({QPointF(1, 6), QPointF(5, 6), QPointF(2.2, 9.2)}));
  p.drawPolygon(QPolygonF({QPointF(15, 10), QPointF(11, 10), QPointF(13.8, 6.8)}));
  p.end();
  *out = image;
}

}  // namespace

namespace controls {

void RegisterProgramPicture(UINT id, const wchar_t* type, const QImage& picture)
{
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  platform::RegisterResource(id, type, std::vector<unsigned char>(encoded.begin(), encoded.end()));
}

void RegisterProgramPictures()
{
  // Each picture is drawn once and kept as an encoded bitmap resource (PNG bytes) of its number.
  auto put = [](UINT id, const std::function<void(QImage*)>& paint, const wchar_t* type = RT_BITMAP) {
    QImage picture;
    paint(&picture);
    RegisterProgramPicture(id, type, picture);
  };
  put(IDB_XSCROLL_LEFT, [](QImage* out) { PaintArrow(out, true); });
  put(IDB_XSCROLL_RIGHT, [](QImage* out) { PaintArrow(out, false); });
  put(IDB_XSCROLL_TRACK, PaintTrack);
  put(IDB_XSCROLL_THUMB_ALT, [](QImage* out) { PaintThumb(out, QColor(0xE6, 0xEE, 0xFF), QColor(0x9C, 0xB4, 0xE8)); });
  put(IDB_XSCROLL_THUMB, [](QImage* out) { PaintThumb(out, QColor(0xF2, 0xF3, 0xF7), QColor(0xB8, 0xBE, 0xD0)); });
  put(IDB_XSCROLL_VTHICKNESS, PaintVerticalThickness);
  put(IDP_DIBRADIO_STATES, PaintRadioStates, RT_PNG);
  put(IDP_CHECKBTN_BOX, [](QImage* out) { PaintCheckBox(out, false); }, RT_PNG);
  put(IDP_CHECKBTN_CHECK, [](QImage* out) { PaintCheckBox(out, true); }, RT_PNG);
  put(IDP_LOGIN_BUTTON_ACTIVE, [](QImage* out) { PaintLoginButton(out, true); }, RT_PNG);
  put(IDP_LOGIN_BUTTON, [](QImage* out) { PaintLoginButton(out, false); }, RT_PNG);
  put(IDP_LOGIN_PROGRESS_BACK, [](QImage* out) { PaintLoginProgress(out, false); }, RT_PNG);
  put(IDP_LOGIN_PROGRESS_BAR, [](QImage* out) { PaintLoginProgress(out, true); }, RT_PNG);
  put(IDB_FONT_TRUETYPE, [](QImage* out) { PaintFontGlyph(out, false); });
  put(IDB_FONT_OPENTYPE, [](QImage* out) { PaintFontGlyph(out, true); });
  put(IDB_PNG_ARROW_UP, [](QImage* out) { PaintChartArrow(out, true); }, RT_PNG);
  put(IDB_PNG_ARROW_DOWN, [](QImage* out) { PaintChartArrow(out, false); }, RT_PNG);
  put(IDB_SELFDRAW_MARK_STRIP, PaintSelfDrawMarks);
  put(IDB_BLOCK_TREE_STRIP, PaintBlockTreeStrip);
  put(IDB_TREE_CHECK_STATES, PaintTreeCheckStates);
  put(IDB_CHOUMA_BUTTONS, PaintChouMaButtons);
  put(IDB_FORMULA_KIND_STRIP, PaintFormulaKindStrip);
  put(IDB_KLINE_MENU_PERIODS, PaintKLineMenuPeriods);
  put(IDB_KLINE_MENU_SELFDRAW, PaintKLineMenuSelfDraw);
  put(IDI_BELONG_BLOCK, PaintBelongBlockIcon, RT_ICON);
  put(IDI_DIALOGCLR_APP, [](QImage* out) { PaintCalculatorIcon(out, 32); }, RT_ICON);
  put(IDI_DIALOGCLR_CAPTION, [](QImage* out) { PaintCalculatorIcon(out, 16); }, RT_ICON);
  put(IDR_PROFITLOSS_TOOLBAR, PaintProfitLossToolStrip, RT_PNG);
  platform::RegisterToolBarResource(IDR_PROFITLOSS_TOOLBAR, {47003, 0, 47004, 47005, 47006, 0, 47007}, 24, 24);
  put(IDB_PROFITLOSS_PRICE, PaintPriceButton);
}

QImage LoadProgramBitmap(UINT id)
{
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(id) || !bitmap.GetImage()) return QImage();
  return bitmap.GetImage()->convertToFormat(QImage::Format_RGB32);
}

}  // namespace controls

namespace {
// The pictures are there as soon as the library is loaded.
const bool g_registered = (controls::RegisterProgramPictures(), true);
}  // namespace

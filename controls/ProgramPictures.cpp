#include "controls/ProgramPictures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <functional>
#include <vector>

#include "chart/PictureIcons.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/Resources.h"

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
  put(IDB_PNG_ARROW_UP, [](QImage* out) { PaintChartArrow(out, true); }, RT_PNG);
  put(IDB_PNG_ARROW_DOWN, [](QImage* out) { PaintChartArrow(out, false); }, RT_PNG);
  put(IDB_SELFDRAW_MARK_STRIP, PaintSelfDrawMarks);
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

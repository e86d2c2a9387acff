// The K-line marks: small arrows and triangles on a transparent ground, drawn once per process.

#include "ioview/KLinePictures.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include "controls/ProgramPictures.h"
#include "platform/gui/Resources.h"

namespace {

// An arrow 16 x 16 pointing up or down, with an optional bar across its tail.
QImage KLineArrowPicture(QColor colour, bool up, bool tailBar, bool hollow)
{
  // The mark is drawn on a cleared 16 x 16 ground, so whatever the polygon leaves untouched stays
  // see-through and the chart shows around it.
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  // Without antialiasing the slanted edges are plain steps of two colours, with no
  // half-transparent pixels at the rim.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(colour.darker(130));
  p.setBrush(hollow ? QBrush(Qt::NoBrush) : QBrush(colour));
  QPolygon arrow;
  if (up)
    arrow << QPoint(8, 1) << QPoint(14, 8) << QPoint(10, 8) << QPoint(10, 12) << QPoint(6, 12) << QPoint(6, 8)
          << QPoint(2, 8);
  else
    arrow << QPoint(8, 14) << QPoint(14, 7) << QPoint(10, 7) << QPoint(10, 3) << QPoint(6, 3) << QPoint(6, 7)
          << QPoint(2, 7);
  p.drawPolygon(arrow);
  if (tailBar) {
    p.setBrush(colour);
    // The bar lies just past the tail: an up arrow's tail ends at y 12 and the bar starts at y 13,
    // a down arrow's tail starts at y 3 and the bar covers y 0 to 2 with its outline.
    p.drawRect(up ? QRect(3, 13, 10, 2) : QRect(3, 0, 10, 2));
  }
  return image;
}

QImage KLineTrianglePicture(QColor colour, bool up)
{
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(colour.darker(130));
  p.setBrush(colour);
  QPolygon t;
  if (up)
    t << QPoint(8, 2) << QPoint(14, 13) << QPoint(2, 13);
  else
    t << QPoint(2, 2) << QPoint(14, 2) << QPoint(8, 13);
  p.drawPolygon(t);
  return image;
}

QImage KLineDiamondPicture()
{
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(QColor(0xA0, 0x50, 0x00));
  p.setBrush(QColor(0xFF, 0x90, 0x20));
  QPolygon d;
  d << QPoint(8, 1) << QPoint(14, 8) << QPoint(8, 14) << QPoint(2, 8);
  p.drawPolygon(d);
  return image;
}

}  // namespace

namespace ioview {

// An opening tip is red for long and green for short, a closing tip blue. Arrows point up for
// buying (long open, short close) and down for selling. The two reversal tips take the colour and
// direction of the position they open and add the tail bar.
void RegisterKLinePictures()
{
  // Probing the picture registered at the very end skips the drawing on later calls, so
  // LoadKLinePicture may call this before every load.
  if (platform::FindResourceBytes(IDP_KLINE_MARK_ABOVE, RT_PNG, nullptr)) return;
  const QColor red(0xF0, 0x30, 0x30), green(0x20, 0xC0, 0x40), blue(0x40, 0x80, 0xFF);
  controls::RegisterProgramPicture(IDP_KLINE_TIP_LONG_OPEN, RT_PNG, KLineArrowPicture(red, true, false, false));
  controls::RegisterProgramPicture(IDP_KLINE_TIP_LONG_CLOSE, RT_PNG, KLineArrowPicture(blue, false, false, false));
  controls::RegisterProgramPicture(IDP_KLINE_TIP_SHORT_OPEN, RT_PNG, KLineArrowPicture(green, false, false, false));
  controls::RegisterProgramPicture(IDP_KLINE_TIP_SHORT_CLOSE, RT_PNG, KLineArrowPicture(blue, true, false, false));
  controls::RegisterProgramPicture(IDP_KLINE_TIP_SHORT_CLOSE_LONG_OPEN, RT_PNG, KLineArrowPicture(red, true, true, false));
  controls::RegisterProgramPicture(IDP_KLINE_TIP_LONG_CLOSE_SHORT_OPEN, RT_PNG,
                                   KLineArrowPicture(green, false, true, false));
  controls::RegisterProgramPicture(IDP_KLINE_EXPERT_MARK, RT_PNG, KLineDiamondPicture());
  // The marks point at the bar: the one below it points up, the one above it points down.
  controls::RegisterProgramPicture(IDP_KLINE_MARK_BELOW, RT_PNG, KLineTrianglePicture(red, true));
  // Registered last: its presence says the others are there.
  controls::RegisterProgramPicture(IDP_KLINE_MARK_ABOVE, RT_PNG, KLineTrianglePicture(green, false));
}

std::unique_ptr<Gdiplus::Image> LoadKLinePicture(UINT id)
{
  RegisterKLinePictures();
  Gdiplus::Image* image = nullptr;
  if (!LoadImageFromResource(id, L"PNG", &image) || !image) return nullptr;
  return std::unique_ptr<Gdiplus::Image>(image);
}

}  // namespace ioview

// The function statics load on the first call and own the images, so callers must not delete the
// result. A failed load is kept as null and not tried again.
Gdiplus::Image* LoadMarkImage(int iAbove)
{
  static std::unique_ptr<Gdiplus::Image> s_above = ioview::LoadKLinePicture(IDP_KLINE_MARK_ABOVE);
  static std::unique_ptr<Gdiplus::Image> s_below = ioview::LoadKLinePicture(IDP_KLINE_MARK_BELOW);
  return iAbove == 1 ? s_above.get() : s_below.get();
}

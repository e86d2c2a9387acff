/*
 * Paints the caption bands, the button strip and the page area's gradient into images in memory,
 * encodes each as PNG and hands the bytes to the resource table. RegisterPagePictures drives it
 * all and does nothing when the button strip is found, which is why that picture has to stay the
 * last one registered.
 */
#include "ioview/PagePictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <vector>

#include "platform/gui/Resources.h"

namespace {

// A COLORREF holds red in its lowest byte, unlike Qt's packed colours, so the channels are passed
// one by one.
QColor Colour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

void Register(UINT id, const wchar_t* type, const QImage& picture)
{
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  // The bytes are PNG whatever the type says; the type only takes part in the resource's key.
  picture.save(&buffer, "PNG");
  platform::RegisterResource(id, type, std::vector<unsigned char>(encoded.begin(), encoded.end()));
}

// The band: a 2 px outline, a lighter line at the top of the inner part, the fill, a darker bottom line.
QImage PaintBand(COLORREF fill)
{
  QImage image(32, 20, QImage::Format_ARGB32);
  const QColor base = Colour(fill);
  image.fill(base.darker(160));
  QPainter p(&image);
  // The inner part is filled first and the two lines are then drawn over its first and last rows,
  // 2 and 17.
  p.fillRect(2, 2, 28, 16, base);
  p.fillRect(2, 2, 28, 1, base.lighter(170));
  p.fillRect(2, 17, 28, 1, base.darker(130));
  return image;
}

// One 14 x 14 button: a face (plain, hovered, pressed) and its glyph (0 minimise, 1 maximise, 2 restore,
// 3 close), in the manner of the main caption's buttons.
void PaintButton(QPainter& p, int x, int glyph, int look)
{
  const QRect face(x + 1, 1, 12, 12);
  const QColor fill = look == 2 ? QColor(0xE0, 0xE0, 0xE0)
                      : look == 1 ? (glyph == 3 ? QColor(0xDC, 0x32, 0x32) : QColor(0x50, 0x6E, 0xA0))
                                  : QColor(0x2C, 0x44, 0x70);
  const QColor ink = look == 2 ? QColor(0x20, 0x20, 0x20) : QColor(0xF0, 0xF0, 0xF0);
  p.fillRect(face, fill);
  p.setPen(QColor(0x10, 0x18, 0x28));
  // With a 1 px pen drawRect covers one pixel more than the given width and height, hence the -1
  // to stay inside the face.
  p.drawRect(face.adjusted(0, 0, -1, -1));
  p.setPen(ink);
  const int l = x + 4, t = 4, r = x + 9, b = 9;
  switch (glyph)
  {
    case 0: p.fillRect(l, b - 1, r - l + 1, 2, ink); break;
    case 1:
      p.drawRect(l, t, r - l, b - t);
      p.drawLine(l, t + 1, r, t + 1);
      break;
    case 2:
      p.drawRect(l + 2, t, r - l - 2, b - t - 2);
      // The front window's 4 x 4 area is cleared with the face colour first, or the back window's
      // outline would show through it.
      p.fillRect(l, t + 2, r - l - 1, b - t - 1, fill);
      p.drawRect(l, t + 2, r - l - 2, b - t - 2);
      break;
    default:
      p.drawLine(l, t, r, b);
      // Each diagonal is drawn a second time one pixel aside to make the cross thicker.
      p.drawLine(l + 1, t, r, b - 1);
      p.drawLine(r, t, l, b);
      p.drawLine(r - 1, t, l, b - 1);
      break;
  }
}

QImage PaintButtons()
{
  QImage image(14 * 12, 14, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  // Frame 6, for example, is glyph 2 with look 1: the hovered restore button at x = 84.
  for (int frame = 0; frame < 12; ++frame) PaintButton(p, frame * 14, frame % 4, frame / 4);
  return image;
}

QImage PaintArea()
{
  QImage image(8, 256, QImage::Format_RGB32);
  const QColor top = Colour(KPageAreaTop), bottom = Colour(KPageAreaBottom);
  for (int y = 0; y < image.height(); ++y)
  {
    // Integer blend that meets both ends exactly: red runs from 28 at row 0 through 16 at row 128
    // to 4 at row 255.
    auto mix = [y, &image](int a, int b) { return a + (b - a) * y / (image.height() - 1); };
    const QColor c(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue()));
    for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, y, c);
  }
  return image;
}

}  // namespace

namespace ioview {

void RegisterPagePictures()
{
  if (platform::FindResourceBytes(IDP_PAGE_BUTTONS, RT_PNG, nullptr)) return;
  Register(IDP_PAGE_FRAME_ACTIVE, RT_PNG, PaintBand(KPageBandActive));
  Register(IDP_PAGE_FRAME_INACTIVE, RT_PNG, PaintBand(KPageBandInactive));
  Register(IDJ_PAGE_AREA, RT_JPG, PaintArea());
  // Registered last: its presence says the others are there.
  Register(IDP_PAGE_BUTTONS, RT_PNG, PaintButtons());
}

}  // namespace ioview

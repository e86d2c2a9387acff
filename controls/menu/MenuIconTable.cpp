/*
 * Paints the menu pictures in memory with QPainter and puts them in the program's picture registry
 * under their resource numbers. IconStrip walks the cells of the strip, takes the drawing for each
 * from kIcons and has PaintIcon draw it; BarItemGround and ProgramMark make the other two
 * pictures. kIcons and the ids in kMenuIconTable run in parallel by position, so they change
 * together. A static object at the end starts the registration, possibly before main, so the
 * drawing keeps to QImage, lines and shapes: QPixmap and text need the application object.
 */
#include "controls/menu/MenuIconTable.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "controls/ProgramPictures.h"
#include "platform/gui/Resources.h"

// The id at index 3 + n gets image n of the strip, so moving, adding or removing an id means the
// same change in kIcons. The id 34800 fills twelve places, and each of them is a Dot there. The
// header declares no length, so the closing 0 has to stay last.
const WORD kMenuIconTable[] = {
    IDB_MENU_ICONS, 16, 16,
    33350, 33352, 33351, 33353, 33354, 33355, 34800, 33356, 33357, 34800, 34800, 32921, 32881, 32901, 32780, 32779,
    33495, 33469, 57664, 57648, 34800, 33477, 34014, 34006, 34007, 34800, 34800, 34800, 34800, 34800, 34800, 34800,
    34800, 34005, 34503, 34504, 57665, 32902, 33358, 33359, 33361, 33360, 33362, 33363, 33534, 32903,
    0};

namespace {

// No icon may be drawn in this exact colour, or those pixels would be masked out with the ground.
const QColor kKey(255, 0, 255);  // the strip's ground, transparent in the icon sets
const QColor kInk(0x28, 0x3C, 0x64);
const QColor kBlue(0x2F, 0x6F, 0xC8);
const QColor kRed(0xD8, 0x32, 0x28);
const QColor kGreen(0x1E, 0x96, 0x46);
const QColor kGold(0xE0, 0xA0, 0x20);
const QColor kPaper(0xFA, 0xFA, 0xF2);

// What each image shows; the pixels are the program's own.
enum class EIcon
{
  // The order here is free except for Blank, which stays first: its value 0 is what an entry left
  // out of kIcons turns into.
  Blank, Chart, Lightning, Candles, Ticks, Trend, News, Dot, Stock, Report, Formula, Columns, Blocks, Palette,
  Layout, Pencil, Update, About, NewWindow, Back, FontLarger, FontSmaller, FullScreen, Disconnect, Connect, Exit,
  Radar, Alarm, Flow, Watch, HotBlocks, Ranks, Stats, Calculator, Pages,
};

// Position n goes with the id at index 3 + n of kMenuIconTable: entry 35, Connect, belongs to
// 34504. The size is fixed, so a list that is too short still compiles and ends in Blank.
const EIcon kIcons[46] = {
    EIcon::Chart,      EIcon::Lightning,   EIcon::Candles,    EIcon::Ticks,      EIcon::Trend,  EIcon::News,
    EIcon::Dot,        EIcon::Stock,       EIcon::Report,     EIcon::Dot,        EIcon::Dot,    EIcon::Formula,
    EIcon::Columns,    EIcon::Blocks,      EIcon::Palette,    EIcon::Layout,     EIcon::Pencil, EIcon::Update,
    EIcon::About,      EIcon::NewWindow,   EIcon::Dot,        EIcon::Radar,      EIcon::Back,   EIcon::FontLarger,
    EIcon::FontSmaller, EIcon::Dot,        EIcon::Dot,        EIcon::Dot,        EIcon::Dot,    EIcon::Dot,
    EIcon::Dot,        EIcon::Dot,         EIcon::Dot,        EIcon::FullScreen, EIcon::Disconnect, EIcon::Connect,
    EIcon::Exit,       EIcon::Alarm,       EIcon::Flow,       EIcon::Stats,      EIcon::Watch,  EIcon::HotBlocks,
    EIcon::Ranks,      EIcon::Pages,       EIcon::Calculator, EIcon::Layout,
};

void Frame(QPainter& p, const QRect& r, const QColor& fill, const QColor& edge)
{
  p.fillRect(r, fill);
  p.setPen(edge);
  // Qt draws a one-pixel outline one pixel beyond the rectangle's width and height, hence the
  // adjustment: QRect(1, 2, 14, 12) gets its edge in columns 1 and 14 and rows 2 and 13. The
  // painter must have no brush set at this point, or drawRect would paint over the fill; callers
  // therefore draw their frames before they set a brush.
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

// A capital A of the given height, whose feet stand on the baseline at x .. x + height * 2 / 3.
void CapitalA(QPainter& p, int x, int baseline, int height, const QColor& color)
{
  // With x 1, baseline 14 and height 12, half is 4: the feet stand at 1 and 9, the tip is at (5,
  // 2) and the bar runs from 3 to 7 in row 10.
  const int half = height / 3;
  p.setPen(QPen(color, 2));
  p.drawLine(x, baseline, x + half, baseline - height);
  p.drawLine(x + half, baseline - height, x + 2 * half, baseline);
  p.drawLine(x + half / 2, baseline - height / 3, x + half + half / 2, baseline - height / 3);
}

// One 16 x 16 image at the painter's origin (no smoothing: whole pixels, no fringes on the key colour).
void PaintIcon(QPainter& p, EIcon icon)
{
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  // The cases leave their pen and brush set, as IconStrip restores the painter after each image.
  // There is no default label: a new EIcon value without a case draws nothing and its cell stays
  // plain ground.
  switch (icon) {
    case EIcon::Blank:
      break;
    case EIcon::Dot:
      p.fillRect(6, 6, 4, 4, kInk);
      break;
    case EIcon::Chart:
      Frame(p, QRect(1, 2, 14, 12), kPaper, kInk);
      p.setPen(kBlue);
      p.drawPolyline(QPolygon({QPoint(3, 11), QPoint(6, 7), QPoint(9, 9), QPoint(12, 4)}));
      break;
    case EIcon::Lightning:
      p.setPen(Qt::NoPen);
      p.setBrush(kGold);
      p.drawPolygon(QPolygon({QPoint(9, 0), QPoint(3, 9), QPoint(7, 9), QPoint(5, 15), QPoint(12, 6), QPoint(8, 6), QPoint(10, 0)}));
      break;
    case EIcon::Candles:
      p.setPen(kGreen);
      p.drawLine(4, 2, 4, 13);
      p.fillRect(3, 5, 3, 6, kGreen);
      p.setPen(kRed);
      p.drawLine(11, 1, 11, 14);
      p.fillRect(10, 3, 3, 8, kRed);
      break;
    case EIcon::Ticks:
      // Top and height change by the same 2, so the bars share their last row, 13: the first
      // covers rows 12 to 13, the fifth rows 4 to 13 in columns 14 and 15, the last of the cell.
      for (int i = 0; i < 5; ++i) p.fillRect(2 + 3 * i, 12 - 2 * i, 2, 2 + 2 * i, i % 2 ? kRed : kGreen);
      break;
    case EIcon::Trend:
      Frame(p, QRect(1, 1, 14, 14), kPaper, kInk);
      p.setPen(kRed);
      p.drawPolyline(QPolygon({QPoint(2, 9), QPoint(5, 6), QPoint(8, 10), QPoint(13, 3)}));
      p.setPen(kGold);
      p.drawLine(2, 8, 13, 8);
      break;
    case EIcon::News:
      Frame(p, QRect(2, 1, 12, 14), kPaper, kInk);
      p.fillRect(4, 3, 8, 2, kRed);
      for (int y = 7; y <= 12; y += 2) p.fillRect(4, y, 8, 1, kInk);
      break;
    case EIcon::Stock:
      Frame(p, QRect(1, 1, 14, 14), kPaper, kInk);
      p.fillRect(3, 9, 2, 4, kGreen);
      p.fillRect(7, 6, 2, 7, kRed);
      p.fillRect(11, 3, 2, 10, kRed);
      break;
    case EIcon::Report:
      Frame(p, QRect(1, 2, 14, 12), kPaper, kInk);
      p.fillRect(2, 3, 12, 2, kBlue);
      p.setPen(kInk);
      for (int y = 7; y <= 11; y += 2) p.drawLine(2, y, 13, y);
      p.drawLine(6, 5, 6, 12);
      break;
    case EIcon::Formula:
      p.setPen(QPen(kBlue, 2));
      p.drawLine(4, 4, 4, 13);
      p.drawLine(5, 2, 7, 2);
      p.drawLine(2, 7, 6, 7);
      p.drawLine(9, 8, 13, 13);
      p.drawLine(9, 13, 13, 8);
      break;
    case EIcon::Columns:
      Frame(p, QRect(1, 2, 14, 12), kPaper, kInk);
      p.fillRect(2, 3, 12, 2, kGold);
      p.setPen(kInk);
      p.drawLine(5, 3, 5, 12);
      p.drawLine(10, 3, 10, 12);
      break;
    case EIcon::Blocks:
      p.fillRect(1, 1, 6, 6, kBlue);
      p.fillRect(9, 1, 6, 6, kRed);
      p.fillRect(1, 9, 6, 6, kGreen);
      p.fillRect(9, 9, 6, 6, kGold);
      break;
    case EIcon::Palette:
      p.setPen(kInk);
      p.setBrush(kPaper);
      p.drawEllipse(1, 2, 13, 11);
      p.fillRect(4, 5, 2, 2, kRed);
      p.fillRect(8, 4, 2, 2, kBlue);
      p.fillRect(10, 8, 2, 2, kGreen);
      break;
    case EIcon::Layout:
      Frame(p, QRect(1, 1, 14, 14), kPaper, kInk);
      p.fillRect(2, 2, 12, 2, kBlue);
      p.setPen(kInk);
      p.drawLine(7, 4, 7, 13);
      p.drawLine(8, 9, 13, 9);
      break;
    case EIcon::Pencil:
      p.setPen(Qt::NoPen);
      p.setBrush(kGold);
      p.drawPolygon(QPolygon({QPoint(11, 1), QPoint(14, 4), QPoint(5, 13), QPoint(2, 10)}));
      p.setBrush(kInk);
      p.drawPolygon(QPolygon({QPoint(2, 11), QPoint(4, 13), QPoint(1, 14)}));
      break;
    case EIcon::Update:
      p.fillRect(6, 1, 4, 7, kGreen);
      p.setPen(Qt::NoPen);
      p.setBrush(kGreen);
      p.drawPolygon(QPolygon({QPoint(2, 8), QPoint(13, 8), QPoint(8, 14), QPoint(7, 14)}));
      p.fillRect(2, 14, 12, 1, kInk);
      break;
    case EIcon::About:
      p.setPen(kBlue);
      p.setBrush(kBlue);
      p.drawEllipse(1, 1, 13, 13);
      p.fillRect(7, 4, 2, 2, Qt::white);
      p.fillRect(7, 7, 2, 5, Qt::white);
      break;
    case EIcon::NewWindow:
      Frame(p, QRect(1, 3, 12, 11), kPaper, kInk);
      p.fillRect(2, 4, 10, 2, kBlue);
      p.fillRect(11, 0, 2, 6, kGold);
      p.fillRect(9, 2, 6, 2, kGold);
      break;
    case EIcon::Back:
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      p.drawPolygon(QPolygon({QPoint(1, 8), QPoint(7, 2), QPoint(7, 5), QPoint(14, 5), QPoint(14, 11), QPoint(7, 11), QPoint(7, 14)}));
      break;
    case EIcon::FontLarger:
      CapitalA(p, 1, 14, 12, kInk);
      p.fillRect(11, 3, 5, 1, kRed);
      p.fillRect(13, 1, 1, 5, kRed);
      break;
    case EIcon::FontSmaller:
      CapitalA(p, 2, 14, 9, kInk);
      p.fillRect(11, 3, 5, 1, kBlue);
      break;
    case EIcon::FullScreen:
      Frame(p, QRect(1, 1, 14, 14), kPaper, kInk);
      p.fillRect(3, 3, 4, 1, kBlue);
      p.fillRect(3, 3, 1, 4, kBlue);
      p.fillRect(9, 12, 4, 1, kBlue);
      p.fillRect(12, 9, 1, 4, kBlue);
      break;
    case EIcon::Disconnect:
    case EIcon::Connect: {
      // Both states share the left half in columns 1 to 5. Connected, the right half starts at 6
      // and touches it; disconnected, it starts at 9, which leaves a gap of three columns and puts
      // the pins in 14 and 15, just inside the cell.
      const bool on = icon == EIcon::Connect;
      const QColor c = on ? kGreen : kRed;
      p.fillRect(1, 6, 5, 4, c);
      p.fillRect(on ? 6 : 9, 6, 5, 4, c);
      p.fillRect(on ? 11 : 14, 7, 2, 1, kInk);
      p.fillRect(on ? 11 : 14, 9, 2, 1, kInk);
      break;
    }
    case EIcon::Exit:
      Frame(p, QRect(2, 1, 9, 14), QColor(0xB4, 0x78, 0x3C), kInk);
      p.fillRect(8, 8, 1, 1, kGold);
      p.setPen(Qt::NoPen);
      p.setBrush(kRed);
      p.drawPolygon(QPolygon({QPoint(15, 8), QPoint(11, 4), QPoint(11, 12)}));
      break;
    case EIcon::Radar:
      p.setPen(kGreen);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(1, 1, 13, 13);
      p.drawEllipse(4, 4, 7, 7);
      p.drawLine(8, 8, 13, 3);
      break;
    case EIcon::Alarm:
      p.setPen(Qt::NoPen);
      p.setBrush(kGold);
      p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(12, 5), QPoint(12, 11), QPoint(14, 12), QPoint(2, 12), QPoint(4, 11), QPoint(4, 5)}));
      p.fillRect(7, 13, 3, 2, kInk);
      break;
    case EIcon::Flow:
      // Each bar starts 2 lower and is 2 shorter than the one before, so all four end in row 14.
      for (int i = 0; i < 4; ++i) p.fillRect(1 + 4 * i, 3 + i * 2, 3, 12 - i * 2, i % 2 ? kBlue : kRed);
      break;
    case EIcon::Stats:
      p.fillRect(2, 9, 3, 6, kBlue);
      p.fillRect(6, 5, 3, 10, kGreen);
      p.fillRect(10, 2, 3, 13, kRed);
      break;
    case EIcon::Watch:
      p.setPen(kInk);
      p.setBrush(kPaper);
      p.drawEllipse(1, 4, 13, 8);
      p.fillRect(6, 6, 4, 4, kBlue);
      break;
    case EIcon::HotBlocks:
      p.setPen(Qt::NoPen);
      p.setBrush(kRed);
      p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(13, 8), QPoint(12, 14), QPoint(4, 14), QPoint(3, 8), QPoint(6, 5)}));
      p.setBrush(kGold);
      p.drawPolygon(QPolygon({QPoint(8, 7), QPoint(10, 11), QPoint(9, 14), QPoint(7, 14), QPoint(6, 11)}));
      break;
    case EIcon::Ranks:
      p.fillRect(1, 3, 10, 2, kRed);
      p.fillRect(1, 7, 7, 2, kGold);
      p.fillRect(1, 11, 4, 2, kGreen);
      break;
    case EIcon::Pages:
      Frame(p, QRect(4, 1, 10, 11), kPaper, kInk);
      // Painted second, so that this sheet covers part of the one behind it.
      Frame(p, QRect(1, 4, 10, 11), kPaper, kInk);
      p.fillRect(2, 5, 8, 2, kBlue);
      break;
    case EIcon::Calculator:
      Frame(p, QRect(2, 1, 12, 14), QColor(0xDC, 0xDC, 0xE4), kInk);
      p.fillRect(4, 3, 8, 3, QColor(0xC8, 0xE6, 0xC8));
      // Rows 8, 10 and 12 by columns 4, 7 and 10 make nine keys.
      for (int y = 8; y <= 12; y += 2)
        for (int x = 4; x <= 10; x += 3) p.fillRect(x, y, 2, 1, kInk);
      break;
  }
}

QImage IconStrip()
{
  // 992 is 62 cells of 16. The format has no alpha, so the key colour is the only way to mark a
  // pixel as transparent.
  QImage strip(992, 16, QImage::Format_RGB32);
  // The icon sets read the mask colour from the top-left pixel, so image 0 must leave that pixel
  // unpainted; the Chart does, as its frame starts at (1, 2).
  strip.fill(kKey);
  QPainter p(&strip);
  for (int i = 0; i < 62; ++i) {
    p.save();
    // Set before the translation, so it is in strip coordinates; after it, cell 1 would be clipped
    // at 32 while it draws at 16. The clip keeps a stray pixel out of the neighbouring icon.
    p.setClipRect(16 * i, 0, 16, 16);
    p.translate(16 * i, 0);
    // kIcons ends at 45; the test keeps the later cells from reading past it.
    PaintIcon(p, i < 46 ? kIcons[i] : EIcon::Blank);
    p.restore();
  }
  // Ends the painting before the image is handed out; the painter's destructor may run only after
  // the return value is made.
  p.end();
  return strip;
}

// A bar of light, slightly darker below: the ground of every menu-bar item.
QImage BarItemGround()
{
  QImage ground(10, 19, QImage::Format_RGB32);
  for (int y = 0; y < 19; ++y) {
    // Multiplying first keeps the steps even in whole numbers: row 0 gives 248, row 9 gives 238
    // and row 18, the last, the full drop to 228.
    const int v = 0xF8 - y * 0x14 / 18;
    for (int x = 0; x < 10; ++x) ground.setPixel(x, y, qRgb(v, v, qMin(255, v + 4)));
  }
  return ground;
}

// The program's mark: a blue tile with a red peak, on a transparent ground.
QImage ProgramMark()
{
  QImage mark(18, 18, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels until it is filled. With real alpha in this format the
  // edges can be smoothed, unlike those of the strip.
  mark.fill(Qt::transparent);
  QPainter p(&mark);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 90, 170));
  p.drawRoundedRect(QRectF(1, 1, 16, 16), 3, 3);
  p.setBrush(QColor(230, 60, 40));
  p.drawPolygon(QPolygon({QPoint(4, 13), QPoint(9, 4), QPoint(14, 13)}));
  p.end();
  return mark;
}

}  // namespace

// Each call paints all three pictures again and registers them under the same numbers and types.
void RegisterMenuPictures()
{
  controls::RegisterProgramPicture(IDB_MENU_ICONS, RT_BITMAP, IconStrip());
  controls::RegisterProgramPicture(IDB_MENU_BAR_ITEM, RT_BITMAP, BarItemGround());
  controls::RegisterProgramPicture(IDP_MENU_PICTURE, RT_PNG, ProgramMark());
}

namespace {
// The pictures are there as soon as the library is loaded.
const bool g_registered = (RegisterMenuPictures(), true);
}  // namespace

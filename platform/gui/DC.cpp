/*
 * Draws in the GDI manner (lines, shapes, paths, fills, clips, pixels) on Qt pictures, the screen
 * or a print job. The public calls keep the logical state in a DcState, which SaveDC copies and
 * RestoreDC puts back, and mark it dirty where the mapping or the clip changes. Plain one-pixel
 * work is first tried as direct writes into the picture's memory; what that refuses goes to a
 * QPainter, which Painter() brings up to date with the DC's transform and clip. DCs on one paint
 * device share that painter through a table guarded by a mutex. Clips are kept in device
 * coordinates, paths and the current position in logical ones.
 */
#include "platform/gui/DC.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gui/DCImpl.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/WndHost.h"

using platform::ToQColor;

namespace {

// Guards the table and the user counts in Painter() and Release(). It is not held while drawing,
// so the lock does not order drawing calls of several DCs.
std::mutex g_paintersMutex;
std::unordered_map<const QPaintDevice*, platform::SharedPainter*>& Painters()
{
  // Allocated once and never destroyed, so a DC released during static destruction still finds the
  // table. Callers hold g_paintersMutex.
  static auto* painters = new std::unordered_map<const QPaintDevice*, platform::SharedPainter*>;
  return *painters;
}

CPen* StockPen(int index) { return CPen::FromHandle(GetStockObject(index)); }
CBrush* StockBrush(int index) { return CBrush::FromHandle(GetStockObject(index)); }
CFont* StockFont(int index) { return CFont::FromHandle(GetStockObject(index)); }

// The composition mode of a binary raster operation; false for R2_NOP (draw nothing). R2_BLACK and
// R2_WHITE replace the colour.
bool CompositionOfRop2(int rop, QPainter::CompositionMode* mode, std::optional<QColor>* color)
{
  // The colour is set for R2_BLACK and R2_WHITE alone; for the other operations it stays as the
  // caller passed it. R2_NOP returns before the mode is written, so the mode may be read only
  // after a true result. An unknown code draws like R2_COPYPEN.
  switch (rop) {
    case R2_BLACK: *mode = QPainter::CompositionMode_Source; *color = QColor(0, 0, 0); return true;
    case R2_WHITE: *mode = QPainter::CompositionMode_Source; *color = QColor(255, 255, 255); return true;
    case R2_NOP: return false;
    case R2_NOT: *mode = QPainter::RasterOp_NotDestination; return true;
    case R2_NOTCOPYPEN: *mode = QPainter::RasterOp_NotSource; return true;
    case R2_XORPEN: *mode = QPainter::RasterOp_SourceXorDestination; return true;
    case R2_NOTXORPEN: *mode = QPainter::RasterOp_NotSourceXorDestination; return true;
    case R2_MASKPEN: *mode = QPainter::RasterOp_SourceAndDestination; return true;
    case R2_MERGEPEN: *mode = QPainter::RasterOp_SourceOrDestination; return true;
    case R2_NOTMERGEPEN: *mode = QPainter::RasterOp_NotSourceAndNotDestination; return true;
    case R2_NOTMASKPEN: *mode = QPainter::RasterOp_NotSourceOrNotDestination; return true;
    case R2_MASKNOTPEN: *mode = QPainter::RasterOp_NotSourceAndDestination; return true;
    case R2_MASKPENNOT: *mode = QPainter::RasterOp_SourceAndNotDestination; return true;
    case R2_MERGENOTPEN: *mode = QPainter::RasterOp_NotSourceOrDestination; return true;
    case R2_MERGEPENNOT: *mode = QPainter::RasterOp_SourceOrNotDestination; return true;
    case R2_COPYPEN:
    default: *mode = QPainter::CompositionMode_SourceOver; return true;
  }
}

// The primary screen, asked on the UI thread only (worker threads draw as on a screen of ratio 1 at 96
// dots per inch).
QScreen* UiScreen()
{
  if (!qGuiApp || QThread::currentThread() != qGuiApp->thread()) return nullptr;
  return QGuiApplication::primaryScreen();
}

double ScreenRatio()
{
  // Off the UI thread, or without an application object or a screen, the ratio is 1.
  QScreen* screen = UiScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}

}  // namespace

namespace platform {

// Turns two corners in any order into a rectangle whose right and bottom edges are exclusive, as
// in GDI. (10, 5, 2, 9) gives left 2, top 5, width 8, height 4, so columns 2 to 9 and rows 5 to 8.
// Equal coordinates give a width or height of 0.
QRect Normalised(int l, int t, int r, int b)
{
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return QRect(l, t, r - l, b - t);
}

Qt::BrushStyle HatchStyle(UINT_PTR hatch)
{
  static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::BDiagPattern,
                                           Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  // Values beyond the table take its last entry, the diagonal cross.
  return hatches[std::min<size_t>(hatch, 5)];
}

bool ImageHasPainter(const QImage* image)
{
  // An entry stays in the table as long as at least one DC holds the shared painter of that
  // picture, so a hit means a QPainter is active on it.
  std::lock_guard<std::mutex> lock(g_paintersMutex);
  return Painters().count(image) != 0;
}

}  // namespace platform

// Impl -----------------------------------------------------------------------------------------------

CDC::Impl::~Impl() { Release(); }

// Logical to device. QTransform applies the operation added last to the point first, so a point is
// moved by the window origin, then scaled, then moved to the viewport origin. With window origin
// 10, extents 100 to 200 and viewport origin 5, x = 60 becomes 50, 100, 105. A zero window extent
// leaves the scale out, which avoids the division.
QTransform CDC::Impl::Xform() const
{
  QTransform t = QTransform::fromTranslate(st.viewportOrg.x(), st.viewportOrg.y());
  if (Scaled() && st.windowExt.width() && st.windowExt.height())
    t.scale((double)st.viewportExt.width() / st.windowExt.width(),
            (double)st.viewportExt.height() / st.windowExt.height());
  t.translate(-st.windowOrg.x(), -st.windowOrg.y());
  return t;
}

QPoint CDC::Impl::ToDevice(QPoint p) const
{
  // Without scaling the mapping is a whole-number shift, so no floating point or rounding is
  // involved. ToLogical takes the same shortcut in reverse.
  if (!Scaled()) return p + Offset();
  const QPointF d = Xform().map(QPointF(p));
  return QPoint((int)std::lround(d.x()), (int)std::lround(d.y()));
}

QPoint CDC::Impl::ToLogical(QPoint p) const
{
  if (!Scaled()) return p - Offset();
  // The inverse is rounded to whole units, so under a scaling mapping a point sent to the device
  // and back need not return exactly.
  const QPointF l = Xform().inverted().map(QPointF(p));
  return QPoint((int)std::lround(l.x()), (int)std::lround(l.y()));
}

QRect CDC::Impl::ToDevice(const QRect& r) const
{
  if (!Scaled()) return r.translated(Offset());
  // The exclusive corner is mapped, not QRect's last pixel, so the width scales as a length: 10
  // units at a scale of 2 give 20 pixels. Negative extents swap the corners, which Normalised puts
  // right.
  const QPoint a = ToDevice(r.topLeft()), b = ToDevice(QPoint(r.left() + r.width(), r.top() + r.height()));
  return platform::Normalised(a.x(), a.y(), b.x(), b.y());
}

// The drawing area in GDI pixels, not in picture pixels: a picture 300 wide at ratio 1.5 is 200
// wide here. Without a picture the area is empty, and so is every clip built on it.
QRect CDC::Impl::DeviceBounds() const
{
  switch (kind) {
    case Kind::Printer: return platform::PrintJobPageRect(printJob.get());
    case Kind::Screen: return platform::ScreenRect();
    default:
      if (!image) return QRect();
      return QRect(0, 0, (int)std::lround(image->width() / ratio), (int)std::lround(image->height() / ratio));
  }
}

// The device area cut by the base clip (set from outside by SetBaseClip) and by the DC's own clip,
// all in device coordinates. It is computed anew at each call; the drawing code goes through
// ClipBox(), which keeps the result.
QRegion CDC::Impl::EffectiveClip() const
{
  QRegion r(DeviceBounds());
  if (baseClip) r &= *baseClip;
  if (st.clipped) r &= st.clip;
  return r;
}

// Refreshes clipRegion together with its bounding box, so code that reads clipRegion must call
// this first. Whoever changes the target, the base clip or the DC's clip has to set clipBoxDirty,
// else drawing goes on under the old clip.
const QRect& CDC::Impl::ClipBox()
{
  if (clipBoxDirty) {
    clipRegion = EffectiveClip();
    clipBox = clipRegion.boundingRect();
    clipBoxDirty = false;
  }
  return clipBox;
}

QImage* CDC::Impl::DirectPicture()
{
  // The conditions under which a logical pixel is exactly one 32-bit word of the picture. With
  // nullptr the caller draws through the painter instead.
  if (!image || kind == Kind::Screen || !PixelExact() || image->devicePixelRatio() != 1.0) return nullptr;
  const QImage::Format format = image->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) return nullptr;
  // A shared picture would be detached by the write below, away from the painter drawing into it.
  if (!image->isDetached()) return nullptr;
  return image;
}

namespace {

// A run of one pixel value. The rows a repaint fills have mostly left the caches: sixteen-byte stores keep four
// times as many of their lines in flight as pixel-wide ones.
inline void FillRow(uint32_t* row, int count, uint32_t pixel)
{
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32((int)pixel);
  int i = 0;
  // Unaligned stores, because a run may start at any column. A count of 10 takes two stores of
  // four pixels, and the loop below writes the last two.
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), four);
  for (; i < count; ++i) row[i] = pixel;
#else
  std::fill_n(row, count, pixel);
#endif
}

}  // namespace

// Fills a device rectangle by writing the pixels, cut to the clip. It replaces what is there and
// looks at neither the raster operation nor the pen style, so callers settle those beforehand.
// False means nothing was written and the painter has to draw; true also covers a rectangle wholly
// clipped away.
bool CDC::Impl::FillDirect(const QRect& device, const QColor& colour)
{
  uint32_t pixel = 0;
  QImage* picture = DirectPicture();
  if (!picture || !DirectPixel(colour, &pixel)) return false;
  // Fetched after both checks: bits() would copy a shared picture, and DirectPicture has just
  // ruled that out.
  uchar* bits = picture->bits();
  const qsizetype stride = picture->bytesPerLine();
  ForEachClipPiece(device, [&](const QRect& piece) {
    for (int y = piece.top(); y <= piece.bottom(); ++y)
      FillRow(reinterpret_cast<uint32_t*>(bits + y * stride) + piece.left(), piece.width(), pixel);
  });
  return true;
}

// A horizontal or vertical one-pixel line as a fill of height or width 1. False for a sloped line,
// or when the picture cannot be written directly.
bool CDC::Impl::StraightLineDirect(QPoint from, QPoint to)
{
  if (from.x() != to.x() && from.y() != to.y()) return false;
  // Far beyond any picture the painter is left to cut the line (and the sums below stay in range).
  constexpr int kFar = 1 << 28;
  for (const QPoint& p : {from, to})
    if (std::abs(p.x()) > kFar || std::abs(p.y()) > kFar) return false;
  if (!DirectPicture()) return false;
  QRect line;
  if (from.y() == to.y()) {
    const int dx = to.x() - from.x();
    // The start is drawn and the end is not, in either direction: from x = 2 to 6 covers columns 2
    // to 5, from 6 to 2 covers columns 3 to 6. The branch for vertical lines does the same with
    // rows.
    line = QRect(dx > 0 ? from.x() : to.x() + 1, from.y(), std::abs(dx), 1);
  } else {
    const int dy = to.y() - from.y();
    line = QRect(from.x(), dy > 0 ? from.y() : to.y() + 1, 1, std::abs(dy));
  }
  return FillDirect(line.translated(Offset()), ToQColor(st.pen.lopnColor));
}

// Gives the device's shared painter, set up with this DC's transform and clip; nullptr when the DC
// has no device, the print job is not painting or Qt cannot begin. Pen, brush and composition mode
// are left as the last drawing set them, so each user sets what it needs.
QPainter* CDC::Impl::Painter()
{
  if (!device) return nullptr;
  if (kind == Kind::Printer && !platform::PrintJobPainting(printJob.get())) return nullptr;
  if (!shared) {
    std::lock_guard<std::mutex> lock(g_paintersMutex);
    // Qt allows one active painter per device, so the first DC on a device begins it and later
    // ones join. The count of users decides in Release() when it ends.
    platform::SharedPainter*& sp = Painters()[device];
    if (!sp) {
      sp = new platform::SharedPainter;
      if (!sp->painter.begin(device)) {
        delete sp;
        Painters().erase(device);
        return nullptr;
      }
    }
    ++sp->users;
    shared = sp;
  }
  QPainter& p = shared->painter;
  // Another DC may have used the painter since, so both a change of owner and a change of this
  // DC's own state lead to a new comparison with what the painter holds.
  if (shared->owner != this || stateDirty) {
    const bool clipping = baseClip || st.clipped;
    if (clipping) ClipBox();  // clipRegion: the clip in device coordinates
    const QTransform xform = Xform();
    // Handing the raster engine a clip of several rectangles costs more than many a drawing; the state it already
    // has is not handed to it again. Only a pixel-exact state is compared: under a scaling mapping a thin pen's
    // half-pixel shift goes back and forth through the painter's transform, which may not come back exactly.
    const bool same = PixelExact() && shared->known && shared->clipping == clipping && shared->transform == xform &&
                      (!clipping || shared->clip == clipRegion);
    if (!same) {
      // The clip region is in device coordinates, so it is set while the transform is the
      // identity; set after the transform it would be mapped a second time.
      p.resetTransform();
      if (clipping) {
        // The raster engine drops a clip of several rectangles set right after clipping was switched off (it then
        // draws unclipped); a clip of the whole picture first keeps it.
        if (clipRegion.rectCount() > 1) p.setClipRect(DeviceBounds());
        p.setClipRegion(clipRegion);
      } else
        p.setClipping(false);
      p.setTransform(xform);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setRenderHint(QPainter::SmoothPixmapTransform, false);
      // Remembers what the painter now holds for the comparison above. After a state that is not
      // pixel-exact, known is false and the next set-up is done in full.
      shared->known = PixelExact();
      shared->clipping = clipping;
      shared->clip = clipping ? clipRegion : QRegion();
      shared->transform = xform;
    }
    shared->owner = this;
    stateDirty = false;
  }
  return &p;
}

// Gives up this DC's share of the painter. The last user ends it and removes the entry, which also
// lets the picture be painted by others again; the entry is found by `device`, so this has to run
// before the device pointer changes.
void CDC::Impl::Release()
{
  if (!shared) return;
  std::lock_guard<std::mutex> lock(g_paintersMutex);
  if (--shared->users == 0) {
    shared->painter.end();
    Painters().erase(device);
    delete shared;
  } else if (shared->owner == this) {
    // The painter lives on for other DCs, so it must not keep a pointer to this one.
    shared->owner = nullptr;
  }
  shared = nullptr;
}

void CDC::Impl::SetTarget(QPaintDevice* target, QImage* picture)
{
  // The same target keeps its painter, but also its ratio and dirty flags; callers that need those
  // changed set them themselves, as AttachScreen and DeleteDC do.
  if (target == device) return;
  Release();
  device = target;
  image = picture;
  ratio = picture ? picture->devicePixelRatio() : 1.0;
  stateDirty = true;
  clipBoxDirty = true;
}

const QImage* CDC::Impl::SourceImage()
{
  if (kind == Kind::Screen) {
    // The screen is grabbed at the first read and that picture then answers all later reads, so
    // they agree with each other. AttachScreen drops it, so that the next read grabs anew.
    if (!screenGrabbed) {
      screenGrab = platform::GrabScreen();
      screenGrabbed = true;
    }
    return screenGrab.isNull() ? nullptr : &screenGrab;
  }
  return image;
}

void CDC::Impl::ApplyFont(QPainter& p, const platform::ResolvedFont& rf)
{
  // Compared by address: the same resolved font is not set again on the shared painter. Code that
  // calls setFont on that painter directly would leave this note wrong.
  if (shared && shared->font == &rf) return;
  p.setFont(rf.font);
  if (shared) shared->font = &rf;
}

// The resolved font is kept in the state until the font is changed, the DC is used on a thread
// with another font cache, or the font generation moves on. SaveDC copies the pointer too, so a
// restored state passes the same test before its font is used.
const platform::ResolvedFont& CDC::Impl::Font()
{
  if (!st.resolved || st.resolvedCache != platform::ThisThreadFontCache() ||
      st.resolvedGeneration != platform::FontGeneration()) {
    st.resolved = &platform::ResolveFont(st.font);
    st.resolvedCache = platform::ThisThreadFontCache();
    st.resolvedGeneration = st.resolved->generation;
  }
  return *st.resolved;
}

// Builds the Qt pen from the selected pen's data. False for PS_NULL, with both outputs untouched.
// `styled` is true for a dashed pen; dashes exist for widths up to 1, and wider pens are drawn
// solid whatever their style.
bool CDC::Impl::MakePen(QPen* out, bool* styled) const
{
  const UINT style = st.pen.lopnStyle & PS_STYLE_MASK;
  if (style == PS_NULL) return false;
  const int width = st.pen.lopnWidth.x;
  QPen pen(ToQColor(st.pen.lopnColor));
  *styled = false;
  if (width <= 1) {
    // One device pixel: Qt's cosmetic pen where a pixel is a pixel, else one logical unit (a zero
    // width keeps one pixel of the device under a scaling mapping, as GDI's zero-width pens do).
    pen.setWidth(PixelExact() || (width == 0 && Scaled()) ? 0 : 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Lengths of dash and gap in turn, in units of the pen width: PS_DASH is 18 on and 6 off. The
    // flat cap set above matters here, since a square cap would lengthen each dash into its gap.
    QList<qreal> dashes;
    switch (style) {
      case PS_DASH: dashes = {18, 6}; break;
      case PS_DOT: dashes = {3, 3}; break;
      case PS_DASHDOT: dashes = {9, 6, 3, 6}; break;
      case PS_DASHDOTDOT: dashes = {9, 3, 3, 3, 3, 3}; break;
      case PS_ALTERNATE: dashes = {1, 1}; break;
      default: break;
    }
    if (!dashes.isEmpty()) {
      pen.setDashPattern(dashes);
      *styled = true;
    }
  } else {
    pen.setWidth(width);
    const UINT cap = st.pen.lopnStyle & PS_ENDCAP_MASK;
    const UINT join = st.pen.lopnStyle & PS_JOIN_MASK;
    pen.setCapStyle(cap == PS_ENDCAP_FLAT ? Qt::FlatCap : cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : Qt::RoundCap);
    pen.setJoinStyle(join == PS_JOIN_BEVEL ? Qt::BevelJoin : join == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin);
  }
  *out = pen;
  return true;
}

// The brush for interiors. Hollow and unknown styles, and a pattern brush without a picture, give
// Qt's empty brush, which fills nothing.
QBrush CDC::Impl::MakeBrush() const
{
  switch (st.brush.lbStyle) {
    case BS_SOLID: return QBrush(ToQColor(st.brush.lbColor));
    case BS_HATCHED: return QBrush(ToQColor(st.brush.lbColor), platform::HatchStyle(st.brush.lbHatch));
    case BS_PATTERN:
      if (st.pattern) return QBrush(*st.pattern);
      return QBrush();
    default: return QBrush();
  }
}

// False means that the raster operation draws nothing and the caller should skip the drawing. A
// colour in colorOverride replaces that of the pen or brush.
bool CDC::Impl::PrepareRop(QPainter& p, std::optional<QColor>* colorOverride)
{
  QPainter::CompositionMode mode;
  if (!CompositionOfRop2(st.rop2, &mode, colorOverride)) return false;
  p.setCompositionMode(mode);
  return true;
}

// Targets --------------------------------------------------------------------------------------------

CDC::CDC() : m_impl(std::make_unique<Impl>())
{
  DcState& st = m_impl->st;
  // Stock objects are selected from the start, so the first SelectObject of a pen, brush or font
  // has an object to return and drawing has data to work with.
  st.penObj = StockPen(BLACK_PEN);
  st.pen = st.penObj->Data();
  st.brushObj = StockBrush(WHITE_BRUSH);
  st.brush = st.brushObj->Data();
  st.fontObj = StockFont(SYSTEM_FONT);
  st.font = st.fontObj->Data();
}

CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
  DeleteDC();
  Impl& d = *m_impl;
  d.kind = Impl::Kind::Memory;
  // The initial picture has the ratio of the DC it is compatible with (the screen's for none), and so
  // has every bitmap made compatible with this DC.
  const double ratio = pDC ? pDC->m_impl->ratio : ScreenRatio();
  d.initialBitmap = std::make_unique<CBitmap>();
  // A memory DC starts with a bitmap of 1 x 1 pixel, so drawing before a bitmap is selected is cut
  // down to that pixel. The DC owns it, and the first SelectObject of a bitmap returns it.
  d.initialBitmap->CreateBitmap(1, 1, 1, 32, nullptr);
  d.initialBitmap->GetImage()->setDevicePixelRatio(ratio);
  d.st.bitmapObj = d.initialBitmap.get();
  d.st.bitmapImage = d.initialBitmap->SharedImage();
  d.SetTarget(d.initialBitmap->GetImage(), d.initialBitmap->GetImage());
  d.ratio = ratio;
  m_hDC = reinterpret_cast<HDC>(this);
  return TRUE;
}

BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData)
{
  const std::wstring driver = lpszDriverName ? lpszDriverName : L"";
  // Any other driver name, or none, fails before DeleteDC, so the DC keeps its present target.
  if (driver != L"DISPLAY") return FALSE;
  DeleteDC();
  AttachScreen();
  return TRUE;
}

void CDC::AttachScreen()
{
  Impl& d = *m_impl;
  // A screen DC has no paint device: Painter() returns nullptr for it, and it serves for reading
  // pixels and measures. The ratio is set afterwards because SetTarget resets it to 1.
  d.SetTarget(nullptr, nullptr);
  d.kind = Impl::Kind::Screen;
  d.ratio = ScreenRatio();
  d.screenGrab = QImage();
  d.screenGrabbed = false;
  m_hDC = reinterpret_cast<HDC>(this);
}

BOOL CDC::DeleteDC()
{
  Impl& d = *m_impl;
  if (!m_hDC && !d.device && d.kind == Impl::Kind::None) return FALSE;
  // The print job is ended while the DC still holds it; the pointer is dropped further down.
  if (d.kind == Impl::Kind::Printer) platform::EndPrintJob(d.printJob.get(), false);
  // The painter is ended here, before the initial bitmap and the shared bitmap picture are let go
  // below. In the opposite order it could still be active on a destroyed picture.
  d.SetTarget(nullptr, nullptr);
  d.kind = Impl::Kind::None;
  d.ratio = 1.0;
  d.baseClip.reset();
  d.st.bitmapObj = nullptr;
  d.st.bitmapImage.reset();
  d.initialBitmap.reset();
  d.printJob.reset();
  d.screenGrab = QImage();
  d.screenGrabbed = false;
  // Saved states may hold bitmaps of the old target, so they go with it. Pen, brush, font and
  // colours of the current state stay.
  d.saved.clear();
  d.clipBoxDirty = true;
  m_hDC = nullptr;
  return TRUE;
}

BOOL CDC::AttachImage(QImage* image)
{
  if (!image || image->isNull()) return FALSE;
  m_impl->kind = Impl::Kind::Picture;
  // The DC keeps the bare pointer and does not own the picture, which has to outlive the drawing
  // until DeleteDC or another target replaces it.
  m_impl->SetTarget(image, image);
  m_hDC = reinterpret_cast<HDC>(this);
  return TRUE;
}

// A limit in device coordinates that the DC's own clip calls cannot widen: EffectiveClip
// intersects it with whatever they set. It is not part of the saved state, so RestoreDC leaves it
// alone. nullptr removes it.
void CDC::SetBaseClip(const QRegion* region)
{
  if (region)
    m_impl->baseClip = *region;
  else
    m_impl->baseClip.reset();
  m_impl->stateDirty = true;
  m_impl->clipBoxDirty = true;
}

QImage* CDC::GetImage() const { return m_impl->image; }

double CDC::GetPixelRatio() const { return m_impl->ratio; }

BOOL CDC::IsPrinting() const { return m_impl->kind == Impl::Kind::Printer; }

// Objects --------------------------------------------------------------------------------------------

CPen* CDC::SelectObject(CPen* pPen)
{
  // A missing pen or one without a handle leaves the selection as it is. The brush and font
  // versions do the same.
  if (!pPen || !pPen->GetSafeHandle()) return nullptr;
  CPen* old = m_impl->st.penObj;
  m_impl->st.penObj = pPen;
  // The pointer serves to return the pen later; MakePen reads the data taken here, as do the
  // direct line routines.
  m_impl->st.pen = pPen->Data();
  return old;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
  if (!pBrush || !pBrush->GetSafeHandle()) return nullptr;
  CBrush* old = m_impl->st.brushObj;
  m_impl->st.brushObj = pBrush;
  m_impl->st.brush = pBrush->Data();
  // Taken at every selection, so that an earlier pattern brush's picture does not stay behind in
  // the state.
  m_impl->st.pattern = pBrush->Pattern();
  return old;
}

CFont* CDC::SelectObject(CFont* pFont)
{
  if (!pFont || !pFont->GetSafeHandle()) return nullptr;
  CFont* old = m_impl->st.fontObj;
  m_impl->st.fontObj = pFont;
  m_impl->st.font = pFont->Data();
  // Resolved once here, not at every text call.
  m_impl->st.resolved = nullptr;
  m_impl->Font();
  return old;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
  // Only memory DCs draw into bitmaps.
  if (m_impl->kind != Impl::Kind::Memory || !pBitmap || !pBitmap->GetImage()) return nullptr;
  CBitmap* old = m_impl->st.bitmapObj;
  m_impl->st.bitmapObj = pBitmap;
  // The shared picture is kept besides the bitmap object because RestoreDC needs it to point the
  // DC back at the bitmap of a saved state.
  m_impl->st.bitmapImage = pBitmap->SharedImage();
  m_impl->SetTarget(pBitmap->GetImage(), pBitmap->GetImage());
  return old;
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
  if (!pObject) return nullptr;
  if (auto* pen = dynamic_cast<CPen*>(pObject)) return SelectObject(pen);
  if (auto* brush = dynamic_cast<CBrush*>(pObject)) return SelectObject(brush);
  if (auto* font = dynamic_cast<CFont*>(pObject)) return SelectObject(font);
  if (auto* bitmap = dynamic_cast<CBitmap*>(pObject)) return SelectObject(bitmap);
  if (auto* rgn = dynamic_cast<CRgn*>(pObject)) {
    // A region becomes the clip and there is no previous object to return, so nullptr is no sign
    // of failure here.
    SelectClipRgn(rgn);
    return nullptr;
  }
  return nullptr;
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
  HGDIOBJ h = GetStockObject(nIndex);
  return h ? SelectObject(CGdiObject::FromHandle(h)) : nullptr;
}

CPen* CDC::GetCurrentPen() const { return m_impl->st.penObj; }
CBrush* CDC::GetCurrentBrush() const { return m_impl->st.brushObj; }
CFont* CDC::GetCurrentFont() const { return m_impl->st.fontObj; }
CBitmap* CDC::GetCurrentBitmap() const { return m_impl->st.bitmapObj; }

// Attributes -----------------------------------------------------------------------------------------

COLORREF CDC::SetTextColor(COLORREF c) { return std::exchange(m_impl->st.textColor, c); }
COLORREF CDC::GetTextColor() const { return m_impl->st.textColor; }
COLORREF CDC::SetBkColor(COLORREF c) { return std::exchange(m_impl->st.bkColor, c); }
COLORREF CDC::GetBkColor() const { return m_impl->st.bkColor; }

int CDC::SetBkMode(int nBkMode)
{
  // An unknown mode changes nothing and returns 0. The other mode setters below that check their
  // argument follow the same rule.
  if (nBkMode != TRANSPARENT && nBkMode != OPAQUE) return 0;
  return std::exchange(m_impl->st.bkMode, nBkMode);
}

int CDC::GetBkMode() const { return m_impl->st.bkMode; }

int CDC::SetROP2(int nDrawMode)
{
  if (nDrawMode < R2_BLACK || nDrawMode > R2_WHITE) return 0;
  return std::exchange(m_impl->st.rop2, nDrawMode);
}

int CDC::GetROP2() const { return m_impl->st.rop2; }
UINT CDC::SetTextAlign(UINT nFlags) { return std::exchange(m_impl->st.textAlign, nFlags); }
UINT CDC::GetTextAlign() const { return m_impl->st.textAlign; }

int CDC::SetPolyFillMode(int nPolyFillMode)
{
  if (nPolyFillMode != ALTERNATE && nPolyFillMode != WINDING) return 0;
  return std::exchange(m_impl->st.polyFillMode, nPolyFillMode);
}

int CDC::GetPolyFillMode() const { return m_impl->st.polyFillMode; }
int CDC::GetMapMode() const { return m_impl->st.mapMode; }

int CDC::SetMapMode(int nMapMode)
{
  if (nMapMode != MM_TEXT && nMapMode != MM_ISOTROPIC && nMapMode != MM_ANISOTROPIC) return 0;
  DcState& st = m_impl->st;
  const int old = std::exchange(st.mapMode, nMapMode);
  // MM_TEXT is one to one, so its extents go back to 1 x 1. Changing to a scaling mode keeps the
  // extents in force until they are set.
  if (nMapMode == MM_TEXT) {
    st.windowExt = QSize(1, 1);
    st.viewportExt = QSize(1, 1);
  }
  m_impl->stateDirty = true;
  return old;
}

namespace {

// Isotropic mapping keeps one unit the same length on both axes: the viewport extent shrinks on the
// axis that would scale more.
void MakeIsotropic(DcState& st)
{
  if (st.mapMode != MM_ISOTROPIC || !st.windowExt.width() || !st.windowExt.height()) return;
  const double sx = std::abs((double)st.viewportExt.width() / st.windowExt.width());
  const double sy = std::abs((double)st.viewportExt.height() / st.windowExt.height());
  // Window 100 x 100 and viewport 200 x 50 give scales of 2 and 0.5; the width becomes 0.5 * 100 =
  // 50, so the viewport ends as 50 x 50. The sign is kept, so a flipped axis stays flipped.
  if (sx < sy) {
    const int h = (int)std::lround(sx * std::abs(st.windowExt.height()));
    st.viewportExt.setHeight(st.viewportExt.height() < 0 ? -h : h);
  } else if (sy < sx) {
    const int w = (int)std::lround(sy * std::abs(st.windowExt.width()));
    st.viewportExt.setWidth(st.viewportExt.width() < 0 ? -w : w);
  }
}

}  // namespace

CSize CDC::SetWindowExt(int cx, int cy)
{
  DcState& st = m_impl->st;
  const QSize old = st.windowExt;
  // Extents only change in the scaling modes, and never to zero.
  if (st.mapMode != MM_TEXT && cx && cy) {
    st.windowExt = QSize(cx, cy);
    // Shrinks the viewport extent in place, so in MM_ISOTROPIC a window extent set after the
    // viewport extent is fitted to a viewport that may already have been cut down.
    MakeIsotropic(st);
    m_impl->stateDirty = true;
    m_impl->clipBoxDirty = true;
  }
  return CSize(old.width(), old.height());
}

CSize CDC::SetViewportExt(int cx, int cy)
{
  DcState& st = m_impl->st;
  const QSize old = st.viewportExt;
  if (st.mapMode != MM_TEXT && cx && cy) {
    st.viewportExt = QSize(cx, cy);
    MakeIsotropic(st);
    m_impl->stateDirty = true;
  }
  return CSize(old.width(), old.height());
}

CSize CDC::GetWindowExt() const { return CSize(m_impl->st.windowExt.width(), m_impl->st.windowExt.height()); }
CSize CDC::GetViewportExt() const { return CSize(m_impl->st.viewportExt.width(), m_impl->st.viewportExt.height()); }

CPoint CDC::SetViewportOrg(int x, int y)
{
  const QPoint old = std::exchange(m_impl->st.viewportOrg, QPoint(x, y));
  // Moving the origin changes the transform alone. The clip is stored in device coordinates and
  // does not move with it, so the clip box remains valid.
  m_impl->stateDirty = true;
  return CPoint(old.x(), old.y());
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
  const QPoint o = m_impl->st.viewportOrg;
  return SetViewportOrg(o.x() + nWidth, o.y() + nHeight);
}

CPoint CDC::GetViewportOrg() const { return CPoint(m_impl->st.viewportOrg.x(), m_impl->st.viewportOrg.y()); }

CPoint CDC::SetWindowOrg(int x, int y)
{
  const QPoint old = std::exchange(m_impl->st.windowOrg, QPoint(x, y));
  m_impl->stateDirty = true;
  return CPoint(old.x(), old.y());
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
  const QPoint o = m_impl->st.windowOrg;
  return SetWindowOrg(o.x() + nWidth, o.y() + nHeight);
}

CPoint CDC::GetWindowOrg() const { return CPoint(m_impl->st.windowOrg.x(), m_impl->st.windowOrg.y()); }

int CDC::SetStretchBltMode(int nStretchMode)
{
  if (nStretchMode < BLACKONWHITE || nStretchMode > HALFTONE) return 0;
  return std::exchange(m_impl->st.stretchMode, nStretchMode);
}

int CDC::GetStretchBltMode() const { return m_impl->st.stretchMode; }

int CDC::GetDeviceCaps(int nIndex) const
{
  const Impl& d = *m_impl;
  if (d.kind == Impl::Kind::Printer) return platform::PrinterDeviceCaps(d.printJob.get(), nIndex);
  // Screens and pictures: GDI units are logical pixels, so a screen at ratio 2 still reports its
  // logical size and its logical dots per inch (96 at a text scaling of 100 %).
  QSize size(1920, 1080);
  int dpiX = 96, dpiY = 96;
  // Without a UI-thread screen the values above stand: 1920 x 1080 at 96 dots per inch.
  if (QScreen* screen = UiScreen()) {
    size = screen->size();
    dpiX = (int)std::lround(screen->logicalDotsPerInchX());
    dpiY = (int)std::lround(screen->logicalDotsPerInchY());
  }
  // A memory DC reports the size of its bitmap in GDI pixels, while its dots per inch stay those
  // of the screen.
  if (d.kind == Impl::Kind::Memory && d.image) size = d.DeviceBounds().size();
  switch (nIndex) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case LOGPIXELSX: return dpiX;
    case LOGPIXELSY: return dpiY;
    case HORZRES: return size.width();
    case VERTRES: return size.height();
    // Millimetres from pixels and dots per inch: 1920 pixels at 96 give 1920 * 25.4 / 96 = 508.
    case HORZSIZE: return (int)std::lround(size.width() * 25.4 / dpiX);
    case VERTSIZE: return (int)std::lround(size.height() * 25.4 / dpiY);
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB | RC_DI_BITMAP;
    default: return 0;
  }
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
  for (int i = 0; lpPoints && i < nCount; ++i) {
    const QPoint d = m_impl->ToDevice(QPoint(lpPoints[i].x, lpPoints[i].y));
    lpPoints[i].x = d.x();
    lpPoints[i].y = d.y();
  }
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
  for (int i = 0; lpPoints && i < nCount; ++i) {
    const QPoint l = m_impl->ToLogical(QPoint(lpPoints[i].x, lpPoints[i].y));
    lpPoints[i].x = l.x();
    lpPoints[i].y = l.y();
  }
}

void CDC::LPtoDP(LPRECT lpRect) const
{
  // A RECT is taken as its two corner points. They are mapped one by one and not put in order, so
  // a negative extent gives a rectangle with its edges exchanged.
  if (lpRect) LPtoDP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::DPtoLP(LPRECT lpRect) const
{
  if (lpRect) DPtoLP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::LPtoDP(LPSIZE lpSize) const
{
  if (!lpSize) return;
  // A size is the distance between two mapped points, so the origins cancel out, and it comes back
  // positive even where an axis is flipped.
  const QPoint o = m_impl->ToDevice(QPoint(0, 0));
  const QPoint e = m_impl->ToDevice(QPoint(lpSize->cx, lpSize->cy));
  lpSize->cx = std::abs(e.x() - o.x());
  lpSize->cy = std::abs(e.y() - o.y());
}

void CDC::DPtoLP(LPSIZE lpSize) const
{
  if (!lpSize) return;
  const QPoint o = m_impl->ToLogical(QPoint(0, 0));
  const QPoint e = m_impl->ToLogical(QPoint(lpSize->cx, lpSize->cy));
  lpSize->cx = std::abs(e.x() - o.x());
  lpSize->cy = std::abs(e.y() - o.y());
}

// State ----------------------------------------------------------------------------------------------

int CDC::SaveDC()
{
  // The whole state is copied: objects, colours, mapping, clip and position. The number returned
  // counts from 1 and is what RestoreDC takes.
  m_impl->saved.push_back(m_impl->st);
  return (int)m_impl->saved.size();
}

BOOL CDC::RestoreDC(int nSavedDC)
{
  const int count = (int)m_impl->saved.size();
  // A positive number names a saved state, a negative one counts back from the newest. With three
  // saved, -1 gives index 2 and 1 gives index 0; 0 gives -1 and fails.
  const int index = nSavedDC < 0 ? count + nSavedDC : nSavedDC - 1;
  if (index < 0 || index >= count) return FALSE;
  CBitmap* bitmapBefore = m_impl->st.bitmapObj;
  m_impl->st = m_impl->saved[(size_t)index];
  // The restored state and the ones saved after it are dropped, so a number works once: restoring
  // 1 of 3 leaves none.
  m_impl->saved.resize((size_t)index);
  m_impl->stateDirty = true;
  m_impl->clipBoxDirty = true;
  // The state alone does not change where the DC draws; when another bitmap was selected at
  // SaveDC, the target has to follow it.
  if (m_impl->kind == Impl::Kind::Memory && m_impl->st.bitmapObj != bitmapBefore && m_impl->st.bitmapImage)
    m_impl->SetTarget(m_impl->st.bitmapImage.get(), m_impl->st.bitmapImage.get());
  return TRUE;
}

// Clipping -------------------------------------------------------------------------------------------

namespace {

// The region type that the clip calls return; an empty region reports one of its own and not an
// error.
int RegionKind(const QRegion& r)
{
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
  DcState& st = m_impl->st;
  const QRect r = m_impl->ToDevice(platform::Normalised(x1, y1, x2, y2));
  // The rectangle is turned into device coordinates at once, so later changes of the mapping do
  // not move the clip. Without a clip so far, the whole device area is the starting point.
  st.clip = (st.clipped ? st.clip : QRegion(m_impl->DeviceBounds())) & r;
  st.clipped = true;
  m_impl->stateDirty = true;
  m_impl->clipBoxDirty = true;
  // The type returned describes the clip that takes effect, base clip included, which may be empty
  // although st.clip is not.
  return RegionKind(m_impl->EffectiveClip());
}

int CDC::IntersectClipRect(LPCRECT lpRect)
{
  return lpRect ? IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : RGN_ERROR;
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
  DcState& st = m_impl->st;
  const QRect r = m_impl->ToDevice(platform::Normalised(x1, y1, x2, y2));
  // Excluding needs something to take away from, hence the device area when no clip was set. A
  // rectangle cut from its middle leaves several rectangles, which the line and pixel routines
  // then go through one by one.
  st.clip = (st.clipped ? st.clip : QRegion(m_impl->DeviceBounds())) - QRegion(r);
  st.clipped = true;
  m_impl->stateDirty = true;
  m_impl->clipBoxDirty = true;
  return RegionKind(m_impl->EffectiveClip());
}

int CDC::ExcludeClipRect(LPCRECT lpRect)
{
  return lpRect ? ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : RGN_ERROR;
}

// The region is taken as device coordinates, without the mapping that the rectangle calls apply. A
// null region removes the DC's clip; the base clip and the device bounds still hold.
int CDC::SelectClipRgn(CRgn* pRgn)
{
  DcState& st = m_impl->st;
  if (!pRgn || !pRgn->Region()) {
    st.clipped = false;
    st.clip = QRegion();
  } else {
    st.clipped = true;
    st.clip = *pRgn->Region();
  }
  m_impl->stateDirty = true;
  m_impl->clipBoxDirty = true;
  return RegionKind(m_impl->EffectiveClip());
}

int CDC::GetClipBox(LPRECT lpRect) const
{
  const QRegion clip = m_impl->EffectiveClip();
  if (lpRect) {
    const QRect box = clip.boundingRect();
    const QPoint a = m_impl->ToLogical(box.topLeft());
    // The exclusive corner is mapped and the result put in order, since a flipped axis would
    // exchange the edges.
    const QPoint b = m_impl->ToLogical(QPoint(box.left() + box.width(), box.top() + box.height()));
    *lpRect = clip.isEmpty() ? CRect() : platform::FromQRect(platform::Normalised(a.x(), a.y(), b.x(), b.y()));
  }
  return RegionKind(clip);
}

BOOL CDC::PtVisible(int x, int y) const
{
  return m_impl->EffectiveClip().contains(m_impl->ToDevice(QPoint(x, y)));
}

BOOL CDC::RectVisible(LPCRECT lpRect) const
{
  if (!lpRect) return FALSE;
  const QRect r = platform::Normalised(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
  return m_impl->EffectiveClip().intersects(m_impl->ToDevice(r));
}

// Lines ----------------------------------------------------------------------------------------------

namespace {

// The last pixel of a one-pixel line from `from` up to, but not including, `to` (GDI leaves out the end point
// whatever the direction): the point before `to` on the way there.
QPoint LastPixel(QPoint from, QPoint to)
{
  // Requires two different points: with equal ones the division below would be by zero, so callers
  // test for that first. From (0, 0) to (5, 2) the x axis leads, the last column is 4, and y is
  // 0.8 * 2 = 1.6 rounded to 2, giving (4, 2).
  const int dx = to.x() - from.x(), dy = to.y() - from.y();
  const int adx = std::abs(dx), ady = std::abs(dy);
  if (adx >= ady) {
    const int lx = to.x() - (dx > 0 ? 1 : -1);
    const double t = (double)(lx - from.x()) / dx;
    return QPoint(lx, from.y() + (int)std::lround(t * dy));
  }
  const int ly = to.y() - (dy > 0 ? 1 : -1);
  const double t = (double)(ly - from.y()) / dy;
  return QPoint(from.x() + (int)std::lround(t * dx), ly);
}

void SquareCaps(QPainter& p)
{
  // The thin pens of MakePen have flat caps, but DrawThinLine and Polyline pass an end point that
  // is itself to be drawn, and the square cap includes it. The test saves setting the pen again
  // for each segment.
  if (p.pen().capStyle() == Qt::SquareCap) return;
  QPen pen = p.pen();
  pen.setCapStyle(Qt::SquareCap);
  p.setPen(pen);
}

// 16.16 quotient of two 26.6 lengths, as the raster engine's line stepping takes it.
inline int SlopeFixed(int num, int den)
{
  // 0x7fff times 65536 is the largest such product that still fits an int; beyond that it is taken
  // in 64 bits.
  if (std::abs(num) > 0x7fff) return (int)((long long)num * (1 << 16) / den);
  return num * (1 << 16) / den;
}

// The pixels of a square-capped one-pixel line from `from` to `last` (both drawn; device coordinates), by the
// arithmetic of the raster engine's cosmetic line stepping: 26.6 end points, a 16.16 slope, the line taken half a
// pixel further at both ends and sampled at each row's (or column's) middle. For a line lying within the engine's
// clipping rectangle these are the pixels the painter sets for it: along the major axis (rows when `steep`) every
// pixel from `first` up to `end`, across it the integer part of `across` + (i - first) * `step` (16.16).
struct T_ThinLineSteps
{
  bool steep = false;
  int first = 0, end = 0;
  int across = 0, step = 0;
};

T_ThinLineSteps ThinLineSteps(QPoint from, QPoint last)
{
  T_ThinLineSteps s;
  int x1 = from.x() * 64, y1 = from.y() * 64, x2 = last.x() * 64, y2 = last.y() * 64;
  // Equal lengths count as not steep, so exact diagonals are stepped along x.
  s.steep = std::abs(x2 - x1) < std::abs(y2 - y1);
  if (!s.steep) {
    // The same stepping with the axes exchanged.
    std::swap(x1, y1);
    std::swap(x2, y2);
    // Both end points are the same, and first equals end in the result: no pixels. The caller must
    // draw a single dot another way.
    if (y1 == y2) return s;
  }
  // The stepping runs upwards along the major axis, so a line drawn backwards is turned round
  // first.
  if (y1 > y2) {
    std::swap(y1, y2);
    std::swap(x1, x2);
  }
  const int inc = SlopeFixed(x2 - x1, y2 - y1);
  int x = x1 * (1 << 10) - (inc >> 1);
  y1 -= 32;
  y2 += 32;
  const int y = (y1 + 32) >> 6;
  const int ys = (y2 + 32) >> 6;
  if (y == ys) return s;
  // From (0, 0) to (4, 2): the axes are exchanged, inc is 32768 (half a row per column), first is
  // 0, end is 5 and across becomes -16384 + 32768 = 16384. Adding the step for columns 0 to 4 and
  // dropping the fraction gives rows 0, 0, 1, 1, 2.
  x += ((y * (1 << 6)) + (inc > 0 ? 32 : 0) - y1) * inc >> 6;
  s.first = y;
  s.end = ys;
  s.across = x;
  s.step = inc;
  return s;
}

}  // namespace

namespace {

// Switches the direct drawing of dots and sloped lines; straight lines drawn by StraightLineDirect
// do not look at it. Both variables are atomic, as DCs may also draw on worker threads.
std::atomic<bool> g_directLinesOn{true};
std::atomic<unsigned> g_directLines{0};

}  // namespace

namespace platform {

void SetDirectLines(bool on) { g_directLinesOn.store(on); }
// Counts sloped segments that reached the writing step, not dots, straight lines or lines found to
// be outside the clip.
unsigned CountDirectLines() { return g_directLines.load(); }

}  // namespace platform

bool CDC::Impl::ThinDotDirect(QPoint at)
{
  if (!g_directLinesOn.load(std::memory_order_relaxed)) return false;
  // The painter sets a one-pixel pen's point as the pixel there, within the clip, whatever its caps.
  constexpr int kFar = 1 << 20;
  if (std::abs(at.x()) > kFar || std::abs(at.y()) > kFar) return false;
  return FillDirect(QRect(at + Offset(), QSize(1, 1)), ToQColor(st.pen.lopnColor));
}

// Writes a sloped one-pixel line, both ends included, into the picture. True means the line is
// dealt with, also when no pixel of it is visible; false means nothing was written and the painter
// must draw it.
bool CDC::Impl::ThinSegmentDirect(QPoint from, QPoint last)
{
  if (!g_directLinesOn.load(std::memory_order_relaxed)) return false;
  QImage* picture = DirectPicture();
  uint32_t pixel = 0;
  if (!picture || !DirectPixel(ToQColor(st.pen.lopnColor), &pixel)) return false;
  const QPoint offset = Offset();
  const QPoint a = from + offset, b = last + offset;
  // The painter cuts a line that leaves its clipping rectangle (the clip when that is one rectangle, else the
  // picture) before stepping along it, which can move its pixels; such a line is left to it.
  constexpr int kFar = 1 << 20;
  for (const QPoint& p : {from, last})
    if (std::abs(p.x()) > kFar || std::abs(p.y()) > kFar) return false;
  // Called for its side effect too: it brings clipRegion up to date for the tests and the loop
  // below.
  const QRect& box = ClipBox();
  const bool clipping = baseClip || st.clipped;
  if (clipping && clipRegion.isEmpty()) return true;
  // With a clip of several rectangles the line may leave them and come back, so the picture's
  // bounds are the limit here and the loop does the clipping.
  const QRect bounds = clipping && clipRegion.rectCount() == 1 ? box : DeviceBounds();
  if (!bounds.contains(a) || !bounds.contains(b)) return false;
  // Widened by a pixel on each side, so that the quick rejections here and in the loop leave a
  // margin around the stepped pixels.
  const QRect line = QRect(a, b).normalized().adjusted(-1, -1, 1, 1);
  if (!box.intersects(line)) return true;
  const T_ThinLineSteps steps = ThinLineSteps(a, b);
  if (steps.first == steps.end) return true;
  g_directLines.fetch_add(1, std::memory_order_relaxed);
  uchar* bits = picture->bits();
  const qsizetype stride = picture->bytesPerLine();
  // Each rectangle of the clip that the line meets takes the run of its pixels that lies within the rectangle's
  // rows (columns); the rectangles do not overlap, so no pixel is written twice.
  for (const QRect& part : clipRegion) {
    if (part.right() < line.left() || part.left() > line.right() || part.bottom() < line.top() ||
        part.top() > line.bottom())
      continue;
    const int majorLow = steps.steep ? part.top() : part.left(), majorHigh = steps.steep ? part.bottom() : part.right();
    const int acrossLow = steps.steep ? part.left() : part.top(), acrossHigh = steps.steep ? part.right() : part.bottom();
    const int low = std::max(steps.first, majorLow), high = std::min(steps.end, majorHigh + 1);
    if (low >= high) continue;
    // Jumps to the first pixel inside this rectangle instead of starting anew there, so the
    // clipped line has the same pixels as the whole one. With across 16384 and step 32768,
    // entering at column 2 gives 81920, row 1. The product is taken in 64 bits.
    int across = (int)(steps.across + (long long)(low - steps.first) * steps.step);
    if (steps.steep) {
      for (int y = low; y < high; ++y, across += steps.step)
        if (const int x = across >> 16; x >= acrossLow && x <= acrossHigh)
          reinterpret_cast<uint32_t*>(bits + y * stride)[x] = pixel;
    } else {
      for (int x = low; x < high; ++x, across += steps.step)
        if (const int y = across >> 16; y >= acrossLow && y <= acrossHigh)
          reinterpret_cast<uint32_t*>(bits + y * stride)[x] = pixel;
    }
  }
  return true;
}

namespace {

// A one-pixel line from `from` up to, but not including, `to`: drawn with both ends to its last pixel.
void DrawThinLine(QPainter& p, QPoint from, QPoint to)
{
  // A line one pixel long has its last pixel at its start. It is drawn as a point, because a line
  // between two equal points has no direction.
  const QPoint last = LastPixel(from, to);
  SquareCaps(p);
  if (last == from)
    p.drawPoint(from);
  else
    p.drawLine(from, last);
}

}  // namespace

CPoint CDC::MoveTo(int x, int y)
{
  // Inside a path bracket a move starts a new figure there.
  if (m_impl->inPath) m_impl->path->moveTo(QPoint(x, y));
  // The position is part of the saved state, in logical units, so it is not converted when the
  // mapping changes.
  const QPoint old = std::exchange(m_impl->st.pos, QPoint(x, y));
  return CPoint(old.x(), old.y());
}

BOOL CDC::LineTo(int x, int y)
{
  const QPoint from = m_impl->st.pos;
  const QPoint to(x, y);
  // Moved before anything is drawn, so the position advances even if the line is empty, clipped
  // away or recorded in a path.
  m_impl->st.pos = to;
  if (m_impl->inPath) {
    // MoveTo starts the figures; a line continues the current one (whose end an arc may leave between pixels).
    if (m_impl->path->elementCount() == 0) m_impl->path->moveTo(from);
    m_impl->path->lineTo(to);
    return TRUE;
  }
  // A line to its own start draws nothing, since the end point is left out. This also keeps
  // LastPixel from dividing by zero.
  if (from == to) return TRUE;
  // The cheap ways come first: a straight run, then a dot or a sloped segment. When the picture or
  // the colour does not allow direct writing they return false and the line goes through Stroke.
  if (m_impl->PlainThinPen()) {
    if (m_impl->StraightLineDirect(from, to)) return TRUE;
    const QPoint last = LastPixel(from, to);
    if (last == from ? m_impl->ThinDotDirect(from) : m_impl->ThinSegmentDirect(from, last)) return TRUE;
  }
  if (m_impl->st.pen.lopnWidth.x <= 1)
    m_impl->Stroke([&](QPainter& p) { DrawThinLine(p, from, to); });
  else
    m_impl->Stroke([&](QPainter& p) { p.drawLine(from, to); });
  return TRUE;
}

CPoint CDC::GetCurrentPosition() const { return CPoint(m_impl->st.pos.x(), m_impl->st.pos.y()); }

// Neither uses nor moves the current position; PolylineTo does both.
BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
  if (!lpPoints || nCount < 2) return FALSE;
  if (m_impl->PlainThinPen()) {
    // The pixels of a solid one-pixel line are those of its segments, each drawn on its own: straight ones are
    // written into the picture, the others handed to the painter in one call.
    Impl& d = *m_impl;
    // The buffers belong to the DC and are emptied, not freed, so that repeated calls can reuse
    // their memory.
    d.lineBuffer.clear();
    d.dotBuffer.clear();
    for (int i = 1; i < nCount; ++i) {
      const QPoint from(lpPoints[i - 1].x, lpPoints[i - 1].y), to(lpPoints[i].x, lpPoints[i].y);
      if (from == to || d.StraightLineDirect(from, to)) continue;
      const QPoint last = LastPixel(from, to);
      if (last == from) {
        if (!d.ThinDotDirect(from)) d.dotBuffer.push_back(from);
      } else if (!d.ThinSegmentDirect(from, last))
        d.lineBuffer.emplace_back(from, last);
    }
    // Everything was written directly, so no painter has to be prepared.
    if (d.lineBuffer.empty() && d.dotBuffer.empty()) return TRUE;
    d.Stroke([&](QPainter& p) {
      SquareCaps(p);
      if (!d.lineBuffer.empty()) p.drawLines(d.lineBuffer.data(), (int)d.lineBuffer.size());
      if (!d.dotBuffer.empty()) p.drawPoints(d.dotBuffer.data(), (int)d.dotBuffer.size());
    });
    return TRUE;
  }
  QPolygon poly;
  for (int i = 0; i < nCount; ++i) poly << QPoint(lpPoints[i].x, lpPoints[i].y);
  const bool thin = m_impl->st.pen.lopnWidth.x <= 1;
  m_impl->Stroke([&](QPainter& p) {
    if (thin) {
      // Segment by segment, so that each joint is drawn once and the last point not at all.
      for (int i = 1; i < poly.size(); ++i)
        if (poly[i - 1] != poly[i]) DrawThinLine(p, poly[i - 1], poly[i]);
    } else if (poly.boundingRect().size() == QSize(1, 1)) {
      // A wide line of no length shows its end: a dot of the pen's width (round or square by the cap).
      p.drawPoint(poly[0]);
    } else {
      p.drawPolyline(poly);
    }
  });
  return TRUE;
}

BOOL CDC::PolylineTo(const POINT* lpPoints, int nCount)
{
  if (!lpPoints || nCount < 1) return FALSE;
  // Goes through LineTo, so it starts at the current position, leaves it at the last point and is
  // recorded when a path bracket is open.
  for (int i = 0; i < nCount; ++i) LineTo(lpPoints[i].x, lpPoints[i].y);
  return TRUE;
}

BOOL CDC::PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount)
{
  if (!lpPoints || !lpPolyPoints) return FALSE;
  for (int i = 0; i < nCount; ++i) {
    // A run of fewer than two points draws nothing, but the point pointer still moves past it, so
    // the following runs stay in step.
    Polyline(lpPoints, (int)lpPolyPoints[i]);
    lpPoints += lpPolyPoints[i];
  }
  return TRUE;
}

// Shapes ---------------------------------------------------------------------------------------------

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
  const QRect r = platform::Normalised(x1, y1, x2, y2);
  if (r.width() < 1 || r.height() < 1) return TRUE;
  const bool nullPen = (m_impl->st.pen.lopnStyle & PS_STYLE_MASK) == PS_NULL;
  if (nullPen) {
    // Without an outline GDI fills one pixel less to the right and bottom.
    const QRect inner(r.left(), r.top(), r.width() - 1, r.height() - 1);
    if (!inner.isEmpty()) m_impl->FillInterior([&](QPainter& p) { p.fillRect(inner, p.brush()); });
    return TRUE;
  }
  // The interior leaves out the one-pixel border: a 10 x 10 rectangle fills 8 x 8. The outline
  // comes second, so a wide pen covers the edge of the fill.
  const QRect interior = r.adjusted(1, 1, -1, -1);
  if (!interior.isEmpty()) m_impl->FillInterior([&](QPainter& p) { p.fillRect(interior, p.brush()); });
  // drawRect of a w x h QRect covers w + 1 pixels with a one-pixel pen.
  const QRect outline(r.left(), r.top(), r.width() - 1, r.height() - 1);
  m_impl->Stroke([&](QPainter& p) {
    // A rectangle one pixel wide or high has no two opposite sides to draw, so it becomes a point
    // or a line. The lines run to the exclusive edge because DrawThinLine leaves out its end.
    if (r.width() == 1 && r.height() == 1)
      p.drawPoint(r.topLeft());
    else if (r.width() == 1)
      DrawThinLine(p, r.topLeft(), QPoint(r.left(), r.top() + r.height()));
    else if (r.height() == 1)
      DrawThinLine(p, r.topLeft(), QPoint(r.left() + r.width(), r.top()));
    else if (m_impl->PixelExact())
      p.drawRect(outline);
    else
      p.drawPolygon(QPolygon(outline, true));  // joined at every corner, also at the first
  });
  return TRUE;
}

BOOL CDC::Rectangle(LPCRECT lpRect)
{
  return lpRect ? Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : FALSE;
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
  const QRect r = platform::Normalised(x1, y1, x2, y2);
  if (r.width() < 2 || r.height() < 2) return TRUE;
  // One less each way, because the outline of a w - 1 wide shape covers w pixels with a one-pixel
  // pen. Ellipse does the same.
  const QRect shape(r.left(), r.top(), r.width() - 1, r.height() - 1);
  // x3 and y3 are the full width and height of the corner ellipse, while Qt takes radii, hence the
  // halves.
  m_impl->FillInterior([&](QPainter& p) { p.drawRoundedRect(shape, x3 / 2.0, y3 / 2.0); });
  m_impl->Stroke([&](QPainter& p) { p.drawRoundedRect(shape, x3 / 2.0, y3 / 2.0); });
  return TRUE;
}

BOOL CDC::RoundRect(LPCRECT lpRect, POINT point)
{
  return lpRect ? RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y) : FALSE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
  const QRect r = platform::Normalised(x1, y1, x2, y2);
  if (r.width() < 2 || r.height() < 2) return TRUE;
  const QRect shape(r.left(), r.top(), r.width() - 1, r.height() - 1);
  m_impl->FillInterior([&](QPainter& p) { p.drawEllipse(shape); });
  m_impl->Stroke([&](QPainter& p) { p.drawEllipse(shape); });
  return TRUE;
}

BOOL CDC::Ellipse(LPCRECT lpRect)
{
  return lpRect ? Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : FALSE;
}

namespace {

// The arc of the ellipse bounded by r that runs counter-clockwise (on the screen) from the radial through
// (x3, y3) to the radial through (x4, y4): its start and span in the ellipse's own angles (degrees, as Qt
// measures arcs), and the ellipse through the centres of the outermost pixels inside r, as GDI draws it.
struct T_ArcGeometry
{
  QRectF pixels;
  double start = 0;
  double span = 0;
};

T_ArcGeometry ArcGeometry(const QRect& r, int x3, int y3, int x4, int y4)
{
  // Angles are measured around the centre of the outermost pixels, which are one less than the
  // width and height apart.
  const QRectF shape(r.left(), r.top(), r.width() - 1, r.height() - 1);
  const QPointF centre = shape.center();
  const double a = shape.width() / 2.0;
  const double b = shape.height() / 2.0;
  // y grows downwards, so counter-clockwise on the screen is a growing angle with dy taken upwards.
  auto angleOf = [&](int x, int y) {
    const double dx = x - centre.x();
    const double dy = centre.y() - y;
    // A radial point on the centre has no direction and counts as angle 0.
    if (dx == 0 && dy == 0) return 0.0;
    // Scaling dy by a and dx by b turns the ellipse into a circle, which gives the ellipse's own
    // angle. The radial points give a direction and need not lie on the curve.
    return std::atan2(a * dy, b * dx) * 180.0 / M_PI;
  };
  T_ArcGeometry g;
  g.start = angleOf(x3, y3);
  // Brought into the range above 0 up to 360. In a 101 x 101 box, from (100, 50) to (50, 0) is 0
  // to 90 degrees, a span of 90; the other way round -90 becomes 270. Two equal directions give
  // 360, the full ellipse.
  g.span = angleOf(x4, y4) - g.start;
  while (g.span <= 0) g.span += 360.0;
  while (g.span > 360.0) g.span -= 360.0;
  // Shifted by half a pixel, so that the curve runs through pixel centres rather than their
  // corners.
  g.pixels = QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1);
  return g;
}

// The point of the ellipse at one of its own angles.
QPointF PointOnArc(const QRectF& ellipse, double degrees)
{
  // The sine is subtracted because y grows downwards; at 90 degrees this is the topmost point.
  const double t = degrees * M_PI / 180.0;
  return QPointF(ellipse.center().x() + ellipse.width() / 2.0 * std::cos(t),
                 ellipse.center().y() - ellipse.height() / 2.0 * std::sin(t));
}

}  // namespace

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
  const QRect r = platform::Normalised(x1, y1, x2, y2);
  if (r.width() < 2 || r.height() < 2) return TRUE;
  const T_ArcGeometry g = ArcGeometry(r, x3, y3, x4, y4);
  // Qt's drawArc takes whole sixteenths of a degree, so 90 degrees becomes 1440. ArcTo uses a
  // path, which takes the degrees as they are.
  const int qStart = (int)std::lround(g.start * 16.0);
  const int qSpan = (int)std::lround(g.span * 16.0);
  m_impl->Stroke([&](QPainter& p) { p.drawArc(g.pixels, qStart, qSpan); });
  return TRUE;
}

BOOL CDC::ArcTo(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
  const QRect r = platform::Normalised(x1, y1, x2, y2);
  if (r.width() < 2 || r.height() < 2) return FALSE;
  const T_ArcGeometry g = ArcGeometry(r, x3, y3, x4, y4);
  // A line joins the current position to the start of the arc, and the position then moves to the
  // arc's end rounded to whole units. Arc does neither.
  const QPointF first = PointOnArc(g.pixels, g.start);
  const QPointF last = PointOnArc(g.pixels, g.start + g.span);
  const QPoint from = m_impl->st.pos;
  m_impl->st.pos = last.toPoint();
  if (m_impl->inPath) {
    QPainterPath& path = *m_impl->path;
    // A path without elements would begin at (0, 0), so the figure is started at the current
    // position first.
    if (path.elementCount() == 0) path.moveTo(from);
    path.lineTo(first);
    path.arcTo(g.pixels, g.start, g.span);
    return TRUE;
  }
  QPainterPath line;
  line.moveTo(from);
  line.lineTo(first);
  line.arcTo(g.pixels, g.start, g.span);
  m_impl->Stroke([&](QPainter& p) { p.drawPath(line); });
  return TRUE;
}

BOOL CDC::ArcTo(LPCRECT lpRect, POINT ptStart, POINT ptEnd)
{
  return lpRect ? ArcTo(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x,
                        ptEnd.y)
                : FALSE;
}

BOOL CDC::Arc(LPCRECT lpRect, POINT ptStart, POINT ptEnd)
{
  return lpRect ? Arc(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x,
                      ptEnd.y)
                : FALSE;
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
  if (!lpPoints || nCount < 2) return FALSE;
  QPolygon poly;
  for (int i = 0; i < nCount; ++i) poly << QPoint(lpPoints[i].x, lpPoints[i].y);
  // Inside a bracket the polygon is recorded as a closed figure of its own and nothing is drawn.
  if (m_impl->inPath) {
    m_impl->path->addPolygon(poly);
    m_impl->path->closeSubpath();
    return TRUE;
  }
  const Qt::FillRule rule = m_impl->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
  // Interior first, so that the outline lies on top of the fill.
  m_impl->FillInterior([&](QPainter& p) { p.drawPolygon(poly, rule); });
  m_impl->Stroke([&](QPainter& p) { p.drawPolygon(poly, rule); });
  return TRUE;
}

BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount)
{
  if (!lpPoints || !lpPolyCounts || nCount < 1) return FALSE;
  // All counts are checked before anything is drawn, so a bad one does not leave half a drawing.
  for (int i = 0; i < nCount; ++i)
    if (lpPolyCounts[i] < 2) return FALSE;
  // The polygons are filled as one area under the fill mode, so that a polygon inside another is a hole
  // (ALTERNATE, or WINDING with opposite directions); each outline is then drawn on its own.
  QPainterPath area;
  std::vector<QPolygon> outlines;
  for (int i = 0; i < nCount; ++i) {
    QPolygon poly;
    for (int k = 0; k < lpPolyCounts[i]; ++k) poly << QPoint(lpPoints[k].x, lpPoints[k].y);
    lpPoints += lpPolyCounts[i];
    area.addPolygon(poly);
    area.closeSubpath();
    outlines.push_back(std::move(poly));
  }
  area.setFillRule(m_impl->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  m_impl->FillInterior([&](QPainter& p) { p.drawPath(area); });
  m_impl->Stroke([&](QPainter& p) {
    for (const QPolygon& poly : outlines) p.drawPolygon(poly);
  });
  return TRUE;
}

// Path bracket -----------------------------------------------------------------------------------------

BOOL CDC::BeginPath()
{
  m_impl->inPath = true;
  // Starts with an empty path and drops one that was left from an earlier bracket.
  m_impl->path.emplace();
  return TRUE;
}

BOOL CDC::EndPath()
{
  if (!m_impl->inPath) return FALSE;
  // Closes the bracket but keeps the path. The fill, stroke and clip calls require this state:
  // they return FALSE while the bracket is open or when there is no path.
  m_impl->inPath = false;
  return TRUE;
}

BOOL CDC::CloseFigure()
{
  if (!m_impl->inPath || m_impl->path->elementCount() == 0) return FALSE;
  m_impl->path->closeSubpath();
  // The current position follows the path, so that the next LineTo and the path agree on where the
  // pen stands.
  m_impl->st.pos = m_impl->path->currentPosition().toPoint();
  return TRUE;
}

int CDC::SelectClipPath(int nMode)
{
  if (m_impl->inPath || !m_impl->path) return FALSE;
  // The path is taken out of the DC before the mode is looked at, so it is used up even when an
  // unknown mode returns FALSE.
  QPainterPath area = std::move(*m_impl->path);
  m_impl->path.reset();
  const Qt::FillRule rule = m_impl->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
  area.setFillRule(rule);
  // The pixels FillPath would paint: the path's polygons in device coordinates, filled by the fill mode.
  QRegion shape;
  // Under WINDING the figures are united; under ALTERNATE they are combined by exclusive or, so an
  // area covered twice becomes a hole. Each figure is rounded to whole device pixels on the way.
  for (const QPolygonF& figure : area.toFillPolygons(m_impl->Xform()))
    shape = rule == Qt::WindingFill ? shape.united(QRegion(figure.toPolygon(), rule))
                                    : shape.xored(QRegion(figure.toPolygon(), rule));
  DcState& st = m_impl->st;
  // Combined with the DC's own clip, or with the whole device area when there is none: RGN_DIFF on
  // an unclipped DC leaves the picture without the shape.
  const QRegion current = st.clipped ? st.clip : QRegion(m_impl->DeviceBounds());
  switch (nMode) {
    case RGN_AND: st.clip = current & shape; break;
    case RGN_OR: st.clip = current | shape; break;
    case RGN_XOR: st.clip = current ^ shape; break;
    case RGN_DIFF: st.clip = current - shape; break;
    case RGN_COPY: st.clip = shape; break;
    default: return FALSE;
  }
  st.clipped = true;
  m_impl->stateDirty = true;
  m_impl->clipBoxDirty = true;
  return TRUE;
}

BOOL CDC::AbortPath()
{
  m_impl->inPath = false;
  m_impl->path.reset();
  return TRUE;
}

BOOL CDC::FillPath()
{
  if (m_impl->inPath || !m_impl->path) return FALSE;
  // Filling uses the path up; a second FillPath without a new bracket returns FALSE. StrokePath
  // and StrokeAndFillPath do the same, so to fill and stroke one path StrokeAndFillPath is needed.
  QPainterPath area = std::move(*m_impl->path);
  m_impl->path.reset();
  area.setFillRule(m_impl->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  m_impl->FillInterior([&](QPainter& p) { p.drawPath(area); });
  return TRUE;
}

BOOL CDC::StrokePath()
{
  if (m_impl->inPath || !m_impl->path) return FALSE;
  const QPainterPath area = std::move(*m_impl->path);
  m_impl->path.reset();
  m_impl->Stroke([&](QPainter& p) { p.drawPath(area); });
  return TRUE;
}

BOOL CDC::StrokeAndFillPath()
{
  if (m_impl->inPath || !m_impl->path) return FALSE;
  QPainterPath area = std::move(*m_impl->path);
  m_impl->path.reset();
  area.setFillRule(m_impl->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  m_impl->FillInterior([&](QPainter& p) { p.drawPath(area); });
  m_impl->Stroke([&](QPainter& p) { p.drawPath(area); });
  return TRUE;
}

// Fills and frames -----------------------------------------------------------------------------------

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
  if (!lpRect) return;
  // The class library fills through the background colour and leaves it set; callers may rely on it.
  m_impl->st.bkColor = clr;
  m_impl->Fill(platform::Normalised(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom), QBrush(ToQColor(clr)));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
  const CRect r(x, y, x + cx, y + cy);
  FillSolidRect(&r, clr);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
  if (!lpRect || !pBrush || !pBrush->GetSafeHandle()) return;
  const LOGBRUSH& lb = pBrush->Data();
  if (lb.lbStyle == BS_NULL) return;
  const QRect r = platform::ToQRect(*lpRect);
  // Unlike FillSolidRect, which puts the edges in order, an empty or reversed rectangle fills
  // nothing here.
  if (r.width() <= 0 || r.height() <= 0) return;
  QBrush brush;
  if (lb.lbStyle == BS_PATTERN && pBrush->Pattern())
    brush = QBrush(*pBrush->Pattern());
  else if (lb.lbStyle == BS_HATCHED) {
    // The hatch brush paints its lines alone, so the background colour is laid under them first.
    m_impl->Fill(r, QBrush(ToQColor(m_impl->st.bkColor)));
    brush = QBrush(ToQColor(lb.lbColor), platform::HatchStyle(lb.lbHatch));
  } else
    brush = QBrush(ToQColor(lb.lbColor));
  m_impl->Fill(r, brush);
}

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush)
{
  if (!pRgn || !pRgn->Region() || !pBrush) return FALSE;
  for (const QRect& r : *pRgn->Region()) {
    // The region is in device coordinates while FillRect expects logical ones and maps them again,
    // so each rectangle is converted back first.
    const QPoint a = m_impl->ToLogical(r.topLeft());
    const QPoint b = m_impl->ToLogical(QPoint(r.left() + r.width(), r.top() + r.height()));
    const CRect rc(a.x(), a.y(), b.x(), b.y());
    FillRect(&rc, pBrush);
  }
  return TRUE;
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
  if (!lpRect) return;
  const CRect r(*lpRect);
  if (r.IsRectEmpty()) return;
  // Four strips one logical unit thick, lying inside the rectangle. They share their corners.
  const CRect sides[] = {CRect(r.left, r.top, r.right, r.top + 1), CRect(r.left, r.bottom - 1, r.right, r.bottom),
                         CRect(r.left, r.top, r.left + 1, r.bottom), CRect(r.right - 1, r.top, r.right, r.bottom)};
  for (const CRect& s : sides) FillRect(&s, pBrush);
}

void CDC::InvertRect(LPCRECT lpRect)
{
  if (!lpRect) return;
  const QRect r = platform::ToQRect(*lpRect);
  if (r.width() <= 0 || r.height() <= 0) return;
  QPainter* p = m_impl->Painter();
  if (!p) return;
  // This operation flips what is there and ignores the source, so the black below has no effect.
  // The mode stays set on the shared painter, so other code has to set its own before drawing.
  p->setCompositionMode(QPainter::RasterOp_NotDestination);
  p->fillRect(r, Qt::black);
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
  if (!lpRect) return;
  const CRect r(*lpRect);
  if (r.IsRectEmpty()) return;
  QPainter* p = m_impl->Painter();
  if (!p) return;
  // Every other pixel of the border inverted; drawing it twice removes it.
  p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  auto dot = [&](int x, int y) {
    // The pattern hangs on the absolute coordinates, not on the rectangle's corner, so a second
    // call with the same rectangle hits the same pixels.
    if (((x + y) & 1) == 0) p->fillRect(QRect(x, y, 1, 1), Qt::white);
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    // A rectangle one row high has its top and bottom on the same row; inverting a dot twice would
    // make it vanish. For the same reason the loop below leaves out the corner rows and tests the
    // width.
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
  if (!lpRect) return;
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
             clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  // Negative sizes are put in order by FillSolidRect: with x = 10 and cx = 20 this is the column
  // from 30 back to 29, the last one inside. The light strips above stop one pixel short, so the
  // top right and bottom left corners take the dark colour.
  FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
  FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags)
{
  if (!lpRect) return FALSE;
  CRect r(*lpRect);
  // FillSolidRect changes the background colour, so it is put back at the end.
  const COLORREF savedBk = m_impl->st.bkColor;
  auto ring = [&](COLORREF tl, COLORREF br) {
    if (nFlags & BF_TOP) FillSolidRect(r.left, r.top, r.Width(), 1, tl);
    if (nFlags & BF_LEFT) FillSolidRect(r.left, r.top, 1, r.Height(), tl);
    if (nFlags & BF_BOTTOM) FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, br);
    if (nFlags & BF_RIGHT) FillSolidRect(r.right - 1, r.top, 1, r.Height(), br);
    // Each ring shrinks the rectangle on the sides that were asked for. The inner ring is thus
    // drawn inside the outer one, or at the edge when there is no outer ring, and what is left is
    // the area for BF_MIDDLE and BF_ADJUST.
    r.DeflateRect((nFlags & BF_LEFT) ? 1 : 0, (nFlags & BF_TOP) ? 1 : 0, (nFlags & BF_RIGHT) ? 1 : 0,
                  (nFlags & BF_BOTTOM) ? 1 : 0);
  };
  if (nEdge & BDR_RAISEDOUTER) ring(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
  else if (nEdge & BDR_SUNKENOUTER) ring(GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
  if (nEdge & BDR_RAISEDINNER) ring(GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW));
  else if (nEdge & BDR_SUNKENINNER) ring(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
  if (nFlags & BF_MIDDLE) FillSolidRect(&r, GetSysColor(COLOR_3DFACE));
  m_impl->st.bkColor = savedBk;
  if (nFlags & BF_ADJUST) *lpRect = r;
  return TRUE;
}

// Pixels ---------------------------------------------------------------------------------------------

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
  if (!SetPixelV(x, y, crColor)) return CLR_INVALID;
  // The colour asked for, not one read back: a pixel outside the clip also returns it.
  return crColor & 0x00FFFFFF;
}

BOOL CDC::SetPixelV(int x, int y, COLORREF crColor)
{
  // The pixel replaces what is there whatever the raster operation, on this way as on the
  // painter's below.
  if (m_impl->FillDirect(QRect(QPoint(x, y) + m_impl->Offset(), QSize(1, 1)), ToQColor(crColor))) return TRUE;
  QPainter* p = m_impl->Painter();
  if (!p) return FALSE;
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->fillRect(QRect(x, y, 1, 1), ToQColor(crColor));
  return TRUE;
}

BOOL CDC::SetPixels(const POINT* lpPoints, int nCount, COLORREF crColor)
{
  if (!lpPoints || nCount <= 0) return TRUE;
  uint32_t pixel = 0;
  if (QImage* picture = m_impl->DirectPicture(); picture && CDC::Impl::DirectPixel(ToQColor(crColor), &pixel)) {
    const QRect& box = m_impl->ClipBox();
    const QRegion& clip = m_impl->clipRegion;
    // With at most one rectangle the bounding box is the clip itself, so the test against the box
    // is enough. An empty clip has an empty box, which holds no point.
    const bool whole = clip.rectCount() <= 1;
    const QPoint offset = m_impl->Offset();
    uchar* bits = picture->bits();
    const qsizetype stride = picture->bytesPerLine();
    // (QRect::contains is not inlined: the tests below are its own, written out.)
    const auto inside = [](const QRect& r, int x, int y) {
      return x >= r.left() && x <= r.right() && y >= r.top() && y <= r.bottom();
    };
    // The dots of a row or a column lie mostly in the clip's rectangle that held the dot before.
    const QRect* last = nullptr;
    const auto within = [&](int x, int y) {
      // The rectangle that held the previous dot is tried before the search, which saves going
      // through a long clip for each dot.
      if (last && inside(*last, x, y)) return true;
      for (const QRect& part : clip)
        if (inside(part, x, y)) {
          last = &part;
          return true;
        }
      return false;
    };
    for (int i = 0; i < nCount; ++i) {
      const int x = lpPoints[i].x + offset.x(), y = lpPoints[i].y + offset.y();
      if (inside(box, x, y) && (whole || within(x, y))) reinterpret_cast<uint32_t*>(bits + y * stride)[x] = pixel;
    }
    return TRUE;
  }
  QPainter* p = m_impl->Painter();
  if (!p) return FALSE;
  std::vector<QRect> pixels;
  pixels.reserve((size_t)nCount);
  const QBrush brush(ToQColor(crColor));
  if (m_impl->DrawUnclippedWithin(*p, [&](QPainter& u, const QRegion& clip, QPoint offset) {
        for (int i = 0; i < nCount; ++i) {
          // The painter handed in here works in device coordinates without a clip, so each dot is
          // mapped and tested before it is added.
          const QPoint device = QPoint(lpPoints[i].x, lpPoints[i].y) + offset;
          if (clip.contains(device)) pixels.emplace_back(device, QSize(1, 1));
        }
        u.setCompositionMode(QPainter::CompositionMode_Source);
        u.setPen(Qt::NoPen);
        u.setBrush(brush);
        u.drawRects(pixels.data(), (int)pixels.size());
      }))
    return TRUE;
  // The general way: rectangles in logical units, mapped and clipped by the painter. The save and
  // restore around it keep this pen and brush from staying on the shared painter.
  for (int i = 0; i < nCount; ++i) pixels.emplace_back(lpPoints[i].x, lpPoints[i].y, 1, 1);
  p->save();
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->setPen(Qt::NoPen);
  p->setBrush(ToQColor(crColor));
  p->drawRects(pixels.data(), nCount);
  p->restore();
  return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const
{
  // A GDI pixel is ratio x ratio pixels of a high-density picture; its top-left one answers, so that a
  // colour picked at a point is the same at every ratio.
  const QPoint d = m_impl->ToDevice(QPoint(x, y));
  // A point outside the clip is not read, even if the picture has a pixel there.
  if (!m_impl->EffectiveClip().contains(d)) return CLR_INVALID;
  const QImage* image = m_impl->SourceImage();
  if (!image) return CLR_INVALID;
  const double ratio = image->devicePixelRatio();
  // Ratio 2 turns (3, 4) into (6, 8), and ratio 1.5 turns column 3 into 4.5, taken as 4. The ratio
  // is that of the picture being read, which for a screen is the grabbed one.
  const QPoint px((int)std::floor(d.x() * ratio), (int)std::floor(d.y() * ratio));
  if (!image->rect().contains(px)) return CLR_INVALID;
  return platform::FromQRgb(image->pixel(px));
}

BOOL LineDDA(int x1, int y1, int x2, int y2, LINEDDAPROC lpLineFunc, LPARAM lpData)
{
  if (!lpLineFunc) return FALSE;
  // Whole-number line stepping that calls back for each point from the start up to, but not
  // including, the end; equal points give no call. dy is kept negative so that one error term
  // serves both axes. From (0, 0) to (3, 1), err starts at 2 and the calls are (0, 0), (1, 0), (2,
  // 1).
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1, y = y1;
  while (x != x2 || y != y2) {
    lpLineFunc(x, y, lpData);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return TRUE;
}

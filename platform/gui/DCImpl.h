#pragma once
// Internal to the GUI layer (includes Qt): the state behind CDC, shared by the files that implement it:
// DC.cpp (targets, objects, attributes, mapping, clipping, lines and shapes), DCText.cpp (text),
// DCBlt.cpp (block transfers, alpha blending, gradients), FrameControl.cpp (DrawFrameControl) and
// Printing.cpp (printer DCs).
//
// Coordinates: GDI "device" coordinates are logical pixels of the target (a window picture at device
// pixel ratio 2 still has the window's logical size as its device size); the painter's own scaling by
// the picture's ratio is Qt's business. The mapping mode turns the DC's logical coordinates into those
// device coordinates.

#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"
#include "platform/gui/QtBridge.h"

class QPaintDevice;

namespace platform {

class PrintJob;

// One painter per target, shared by every DC drawing into it at the same time.
struct SharedPainter
{
  QPainter painter;
  int users = 0;
  const void* owner = nullptr;        // the DC whose clip and mapping are applied
  const ResolvedFont* font = nullptr;  // the font last given to the painter (nullptr: unknown)
  // The pixel-exact clip and mapping last given to the painter (known false: none, or one that must be given
  // again), so that a DC handing it the same state again leaves it as it is.
  bool known = false;
  bool clipping = false;
  QRegion clip;
  QTransform transform;
};

}  // namespace platform

struct DcState
{
  LOGPEN pen;
  CPen* penObj = nullptr;
  LOGBRUSH brush;
  std::shared_ptr<QImage> pattern;
  CBrush* brushObj = nullptr;
  LOGFONT font;
  CFont* fontObj = nullptr;
  // The font resolved when it was selected, for the thread and font generation noted beside it.
  const platform::ResolvedFont* resolved = nullptr;
  const void* resolvedCache = nullptr;
  unsigned resolvedGeneration = 0;
  CBitmap* bitmapObj = nullptr;
  std::shared_ptr<QImage> bitmapImage;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  UINT textAlign = TA_LEFT | TA_TOP;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  QPoint pos;
  int mapMode = MM_TEXT;
  QPoint viewportOrg;
  QPoint windowOrg;
  QSize viewportExt{1, 1};
  QSize windowExt{1, 1};
  bool clipped = false;
  QRegion clip;  // device coordinates, when clipped
};

struct CDC::Impl
{
  enum class Kind { None, Picture, Memory, Printer, Screen };

  Kind kind = Kind::None;
  QPaintDevice* device = nullptr;  // what the painter draws on
  QImage* image = nullptr;         // the same device when it is a picture
  double ratio = 1.0;              // device pixels per GDI device unit of a picture (its device pixel ratio)
  std::unique_ptr<CBitmap> initialBitmap;  // the 1x1 picture of a memory DC before a bitmap is selected
  std::shared_ptr<platform::PrintJob> printJob;
  QImage screenGrab;  // a screen DC's picture, taken when it is first read
  bool screenGrabbed = false;
  std::optional<QRegion> baseClip;
  platform::SharedPainter* shared = nullptr;
  bool stateDirty = true;
  bool clipBoxDirty = true;
  QRect clipBox;       // bounding rectangle of EffectiveClip, device coordinates
  QRegion clipRegion;  // EffectiveClip, kept with clipBox
  DcState st;
  std::vector<DcState> saved;
  // The path bracket: between BeginPath and EndPath, polygons and lines are collected here instead of drawn;
  // FillPath, StrokePath and StrokeAndFillPath draw the closed path and discard it.
  bool inPath = false;
  std::optional<QPainterPath> path;

  ~Impl();

  // Mapping -----------------------------------------------------------------------------------------
  bool Scaled() const
  {
    return st.mapMode != MM_TEXT && (st.viewportExt != st.windowExt);
  }
  // Logical to device translation when the mapping does not scale.
  QPoint Offset() const { return st.viewportOrg - st.windowOrg; }
  QTransform Xform() const;
  QPoint ToDevice(QPoint p) const;
  QPoint ToLogical(QPoint p) const;
  QRect ToDevice(const QRect& r) const;

  // The device area: a picture's logical size, a printer's page.
  QRect DeviceBounds() const;
  // The region drawing is limited to, in device coordinates.
  QRegion EffectiveClip() const;
  const QRect& ClipBox();
  // True when the device rectangle can show anything (a cheap test against the clip's bounds).
  bool MayShow(const QRect& deviceRect) { return ClipBox().intersects(deviceRect); }
  // Under a clip of several rectangles the raster engine clips every span; whole-pixel solid drawing goes faster
  // cut into the pieces that lie within the clip's rectangles and drawn unclipped. Calls draw with the painter
  // unclipped and in device coordinates; false, having drawn nothing, when the clip is one rectangle or none or
  // the mapping is not pixel-exact (the caller draws as usual).
  template <class Draw>
  bool DrawUnclippedWithin(QPainter& p, Draw draw)
  {
    if (!PixelExact() || !(baseClip || st.clipped)) return false;
    ClipBox();
    if (clipRegion.rectCount() <= 1) return false;
    p.save();
    p.setClipping(false);
    p.resetTransform();
    draw(p, clipRegion, Offset());
    p.restore();
    return true;
  }

  // One GDI device pixel is one pixel of the picture: strokes can use Qt's cosmetic one-pixel pens.
  bool PixelExact() const { return ratio == 1.0 && !Scaled() && kind != Kind::Printer; }

  // Solid fills, single pixels and plain copies into a pixel-exact 32-bit picture that no other image shares are
  // written straight into its memory, clipped to the clip's rectangles: the pixels come out as the raster engine
  // sets them (an opaque colour replaces what was there), without its per-call set-up, span clipping and hand-offs
  // to its worker threads, which cost far more than the pixels for the small pieces a chart repaint draws. The
  // picture, or null when the drawing must go through the painter.
  QImage* DirectPicture();
  // Calls write(piece) for each rectangle of the clip that meets the device rectangle, cut to it. A clip made of
  // a repaint's parts has dozens of rectangles (one per part and band of rows), most of them far from a line.
  template <class Write>
  void ForEachClipPiece(const QRect& device, Write write)
  {
    if (!ClipBox().intersects(device)) return;
    const QRect d = device.isValid() ? device : device.normalized();
    for (const QRect& part : clipRegion) {
      const int left = std::max(part.left(), d.left()), right = std::min(part.right(), d.right());
      if (left > right) continue;
      const int top = std::max(part.top(), d.top()), bottom = std::min(part.bottom(), d.bottom());
      if (top > bottom) continue;
      write(QRect(QPoint(left, top), QPoint(right, bottom)));
    }
  }
  // The opaque colour as the picture stores it, or false when a colour with alpha needs the painter's blending.
  static bool DirectPixel(const QColor& colour, uint32_t* pixel)
  {
    if (colour.alpha() != 255) return false;
    *pixel = 0xFF000000u | colour.rgb();
    return true;
  }
  // Fills the device rectangle within the clip; false, having drawn nothing, when it must go through the painter.
  bool FillDirect(const QRect& device, const QColor& colour);
  // A solid pen one pixel wide drawn over what is there (R2_COPYPEN) on a pixel-exact target, outside a path
  // bracket: its lines are the pixels of their segments alone, whatever else a call draws.
  bool PlainThinPen() const
  {
    return (st.pen.lopnStyle & PS_STYLE_MASK) == PS_SOLID && st.pen.lopnWidth.x <= 1 && st.rop2 == R2_COPYPEN &&
           !inPath && PixelExact();
  }
  // Writes a horizontal or vertical one-pixel line of the plain thin pen from `from` up to, but not including, `to`
  // (logical coordinates) straight into the picture; false, having drawn nothing, when it is neither or must go
  // through the painter.
  bool StraightLineDirect(QPoint from, QPoint to);
  // Writes a slanted one-pixel line of the plain thin pen from `from` to `last` (logical coordinates, both drawn)
  // straight into the picture, pixel for pixel as the painter's cosmetic line stepping sets it; false, having drawn
  // nothing, when the painter must draw it (a line its clipping would cut, a picture it must draw into).
  bool ThinSegmentDirect(QPoint from, QPoint last);
  // The same for a line of one pixel: the pixel at `at` (logical coordinates).
  bool ThinDotDirect(QPoint at);
  // Reused by Polyline for the segments the painter draws.
  std::vector<QLine> lineBuffer;
  std::vector<QPoint> dotBuffer;

  // Painter ----------------------------------------------------------------------------------------
  QPainter* Painter();
  void Release();
  void SetTarget(QPaintDevice* target, QImage* picture);
  void ApplyFont(QPainter& p, const platform::ResolvedFont& rf);
  // After a painter restore() the painter's font is no longer known.
  void ForgetFont()
  {
    if (shared) shared->font = nullptr;
  }

  // A picture to read from: the picture target, or a screen DC's screen (grabbed on first use).
  const QImage* SourceImage();

  // Pens and brushes -------------------------------------------------------------------------------
  bool MakePen(QPen* out, bool* styled) const;
  bool ThinPen() const { return st.pen.lopnWidth.x <= 1; }
  bool HasBrush() const
  {
    return st.brush.lbStyle != BS_NULL && !(st.brush.lbStyle == BS_PATTERN && !st.pattern);
  }
  QBrush MakeBrush() const;
  bool PrepareRop(QPainter& p, std::optional<QColor>* colorOverride);

  // Strokes a path-like operation with the pen (gaps of styled pens filled in OPAQUE mode). Thin pens
  // off the pixel-exact path are one logical unit wide, drawn half a unit down and right, so that they
  // cover the same pixels as a one-pixel line does.
  template <class Draw>
  void Stroke(Draw draw)
  {
    QPainter* p = Painter();
    if (!p) return;
    QPen pen;
    bool styled = false;
    if (!MakePen(&pen, &styled)) return;
    std::optional<QColor> color;
    if (!PrepareRop(*p, &color)) return;
    if (color) pen.setColor(*color);
    p->setBrush(Qt::NoBrush);
    const bool shift = !PixelExact() && ThinPen();
    if (shift) p->translate(0.5, 0.5);
    if (styled && st.bkMode == OPAQUE && st.rop2 == R2_COPYPEN) {
      QPen gap = pen;
      gap.setColor(platform::ToQColor(st.bkColor));
      gap.setStyle(Qt::SolidLine);
      p->setPen(gap);
      draw(*p);
    }
    p->setPen(pen);
    draw(*p);
    if (shift) p->translate(-0.5, -0.5);
  }

  // Fills a shape interior with the brush under ROP2 (hatch backgrounds in OPAQUE mode).
  template <class Draw>
  void FillInterior(Draw draw)
  {
    if (!HasBrush()) return;
    QPainter* p = Painter();
    if (!p) return;
    std::optional<QColor> color;
    if (!PrepareRop(*p, &color)) return;
    p->setPen(Qt::NoPen);
    if (st.brush.lbStyle == BS_HATCHED && st.bkMode == OPAQUE && !color) {
      p->setBrush(platform::ToQColor(st.bkColor));
      draw(*p);
    }
    p->setBrush(color ? QBrush(*color) : MakeBrush());
    draw(*p);
  }

  // A plain fill in logical coordinates that ignores ROP2.
  void Fill(const QRect& r, const QBrush& brush)
  {
    if (r.isEmpty()) return;
    // Straight into the picture's memory without the painter: taking it would hand it the DC's clip first, which
    // for a clip of several rectangles costs more than many a fill.
    if (device && brush.style() == Qt::SolidPattern && FillDirect(r.translated(Offset()), brush.color())) return;
    QPainter* p = Painter();
    if (!p) return;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (brush.style() == Qt::SolidPattern &&
        DrawUnclippedWithin(*p, [&](QPainter& u, const QRegion& clip, QPoint offset) {
          const QRect device = r.translated(offset);
          for (const QRect& part : clip)
            if (const QRect piece = part & device; !piece.isEmpty()) u.fillRect(piece, brush);
        }))
      return;
    p->fillRect(r, brush);
  }

  // The selected font, resolved for this thread.
  const platform::ResolvedFont& Font();
};

namespace platform {

QRect Normalised(int l, int t, int r, int b);
Qt::BrushStyle HatchStyle(UINT_PTR hatch);

// Printer DCs (Printing.cpp): whether the job's document is open for drawing, its page in device pixels,
// and ending it (abort: the output is discarded).
bool PrintJobPainting(const PrintJob* job);
QRect PrintJobPageRect(const PrintJob* job);
void EndPrintJob(PrintJob* job, bool completed);
int PrinterDeviceCaps(const PrintJob* job, int nIndex);
// The screen's rectangle in GDI device units (its logical pixels) and its picture at its own ratio.
QRect ScreenRect();
QImage GrabScreen();

}  // namespace platform

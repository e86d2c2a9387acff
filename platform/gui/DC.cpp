#include "platform/gui/DC.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/gui/QtBridge.h"
#include "platform/gui/WndHost.h"

namespace {

using platform::ToQColor;

// One painter per picture, shared by every DC drawing into it at the same time.
struct SharedPainter
{
  QPainter painter;
  int users = 0;
  const void* owner = nullptr;  // the DC whose clip and origin are applied
};

std::mutex g_paintersMutex;
std::unordered_map<const QImage*, SharedPainter*>& Painters()
{
  static auto* painters = new std::unordered_map<const QImage*, SharedPainter*>;
  return *painters;
}

// The picture a new memory DC draws into before a bitmap is selected.
CBitmap* DefaultBitmap()
{
  static CBitmap* bitmap = [] {
    auto* b = new CBitmap;
    b->CreateBitmap(1, 1, 1, 32, nullptr);
    return b;
  }();
  return bitmap;
}

CPen* StockPen(int index) { return CPen::FromHandle(GetStockObject(index)); }
CBrush* StockBrush(int index) { return CBrush::FromHandle(GetStockObject(index)); }
CFont* StockFont(int index) { return CFont::FromHandle(GetStockObject(index)); }

QRect Normalised(int l, int t, int r, int b)
{
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return QRect(l, t, r - l, b - t);
}

bool IsCjk(QChar c)
{
  const ushort u = c.unicode();
  return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF) ||
         (u >= 0xAC00 && u <= 0xD7AF);
}

// The composition mode of a binary raster operation; false for R2_NOP (draw nothing). R2_BLACK and
// R2_WHITE replace the colour.
bool CompositionOfRop2(int rop, QPainter::CompositionMode* mode, std::optional<QColor>* color)
{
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

QPainter::CompositionMode CompositionOfBlt(DWORD rop)
{
  switch (rop) {
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case SRCERASE: return QPainter::RasterOp_SourceAndNotDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    case NOTSRCERASE: return QPainter::RasterOp_NotSourceAndNotDestination;
    case MERGEPAINT: return QPainter::RasterOp_NotSourceOrDestination;
    case SRCCOPY:
    default: return QPainter::CompositionMode_Source;
  }
}

}  // namespace

struct DcState
{
  LOGPEN pen;
  CPen* penObj = nullptr;
  LOGBRUSH brush;
  std::shared_ptr<QImage> pattern;
  CBrush* brushObj = nullptr;
  LOGFONT font;
  CFont* fontObj = nullptr;
  CBitmap* bitmapObj = nullptr;
  std::shared_ptr<QImage> bitmapImage;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  UINT textAlign = TA_LEFT | TA_TOP;
  int polyFillMode = ALTERNATE;
  QPoint pos;
  QPoint viewportOrg;
  QPoint windowOrg;
  bool clipped = false;
  QRegion clip;  // device coordinates, when clipped
};

struct CDC::Impl
{
  QImage* image = nullptr;
  bool memory = false;
  std::optional<QRegion> baseClip;
  SharedPainter* shared = nullptr;
  bool stateDirty = true;
  DcState st;
  std::vector<DcState> saved;

  ~Impl() { Release(); }

  QPoint Offset() const { return st.viewportOrg - st.windowOrg; }
  QRect DeviceBounds() const { return image ? image->rect() : QRect(); }

  // The region drawing is limited to, in device coordinates.
  QRegion EffectiveClip() const
  {
    QRegion r(DeviceBounds());
    if (baseClip) r &= *baseClip;
    if (st.clipped) r &= st.clip;
    return r;
  }

  QPainter* Painter()
  {
    if (!image) return nullptr;
    if (!shared) {
      std::lock_guard<std::mutex> lock(g_paintersMutex);
      SharedPainter*& sp = Painters()[image];
      if (!sp) {
        sp = new SharedPainter;
        if (!sp->painter.begin(image)) {
          delete sp;
          Painters().erase(image);
          return nullptr;
        }
      }
      ++sp->users;
      shared = sp;
    }
    QPainter& p = shared->painter;
    if (shared->owner != this || stateDirty) {
      p.resetTransform();
      if (baseClip || st.clipped)
        p.setClipRegion(EffectiveClip());
      else
        p.setClipping(false);
      p.setTransform(QTransform::fromTranslate(Offset().x(), Offset().y()));
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setRenderHint(QPainter::SmoothPixmapTransform, false);
      shared->owner = this;
      stateDirty = false;
    }
    p.setOpacity(1.0);
    return &p;
  }

  void Release()
  {
    if (!shared) return;
    std::lock_guard<std::mutex> lock(g_paintersMutex);
    if (--shared->users == 0) {
      shared->painter.end();
      Painters().erase(image);
      delete shared;
    } else if (shared->owner == this) {
      shared->owner = nullptr;
    }
    shared = nullptr;
  }

  void SetTarget(QImage* target)
  {
    if (target == image) return;
    Release();
    image = target;
    stateDirty = true;
  }

  // Pen of the current state; false when the pen draws nothing.
  bool MakePen(QPen* out, bool* styled) const
  {
    const UINT style = st.pen.lopnStyle & PS_STYLE_MASK;
    if (style == PS_NULL) return false;
    const int width = st.pen.lopnWidth.x;
    QPen pen(ToQColor(st.pen.lopnColor));
    *styled = false;
    if (width <= 1) {
      pen.setWidth(0);
      pen.setCapStyle(Qt::FlatCap);
      pen.setJoinStyle(Qt::MiterJoin);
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

  bool HasBrush() const { return st.brush.lbStyle != BS_NULL && !(st.brush.lbStyle == BS_PATTERN && !st.pattern); }

  QBrush MakeBrush() const
  {
    switch (st.brush.lbStyle) {
      case BS_SOLID: return QBrush(ToQColor(st.brush.lbColor));
      case BS_HATCHED: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::BDiagPattern,
                                                 Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        const size_t i = std::min<size_t>(st.brush.lbHatch, 5);
        return QBrush(ToQColor(st.brush.lbColor), hatches[i]);
      }
      case BS_PATTERN:
        if (st.pattern) return QBrush(*st.pattern);
        return QBrush();
      default: return QBrush();
    }
  }

  // Sets up the painter for a pen or brush operation under ROP2. False when nothing is drawn.
  bool PrepareRop(QPainter& p, std::optional<QColor>* colorOverride)
  {
    QPainter::CompositionMode mode;
    if (!CompositionOfRop2(st.rop2, &mode, colorOverride)) return false;
    p.setCompositionMode(mode);
    return true;
  }

  // Strokes a path-like operation with the pen (gaps of styled pens filled in OPAQUE mode).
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
    if (styled && st.bkMode == OPAQUE && st.rop2 == R2_COPYPEN) {
      QPen gap(ToQColor(st.bkColor));
      gap.setWidth(0);
      gap.setCapStyle(Qt::FlatCap);
      p->setPen(gap);
      draw(*p);
    }
    p->setPen(pen);
    draw(*p);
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
      p->setBrush(ToQColor(st.bkColor));
      draw(*p);
    }
    p->setBrush(color ? QBrush(*color) : MakeBrush());
    draw(*p);
  }

  // A plain fill that ignores ROP2.
  void Fill(const QRect& r, const QBrush& brush)
  {
    if (r.isEmpty()) return;
    QPainter* p = Painter();
    if (!p) return;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->fillRect(r, brush);
  }

  const platform::ResolvedFont& Font() const { return platform::ResolveFont(st.font); }
};

namespace {

// Removes the '&' mnemonic markers ("&&" stands for one '&').
QString StripPrefix(const QString& s)
{
  QString out;
  out.reserve(s.size());
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == QLatin1Char('&')) {
      if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) {
        out += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    out += s[i];
  }
  return out;
}

QString ExpandTabs(const QString& s)
{
  QString out;
  for (QChar c : s) {
    if (c == QLatin1Char('\t')) {
      do out += QLatin1Char(' ');
      while (out.size() % 8);
    } else {
      out += c;
    }
  }
  return out;
}

// Breaks a paragraph into lines no wider than width where it can: after spaces and around CJK
// characters. A word that is wider than the line by itself stays whole.
void WrapParagraph(const QString& text, int width, const QFontMetrics& fm, std::vector<QString>* lines)
{
  int start = 0;
  const int n = text.size();
  while (start < n) {
    int x = 0;
    int lastBreak = -1;  // index where the next line may begin
    int i = start;
    for (; i < n; ++i) {
      const QChar c = text[i];
      if (i > start && (c == QLatin1Char(' ') || IsCjk(c) || IsCjk(text[i - 1]))) lastBreak = i;
      const int adv = fm.horizontalAdvance(c);
      if (x + adv > width && i > start && c != QLatin1Char(' ')) {
        if (lastBreak > start) break;
        // No break so far: keep going to the next break opportunity.
      }
      x += adv;
    }
    int end = i == n ? n : lastBreak;
    QString line = text.mid(start, end - start);
    while (!line.isEmpty() && line.back() == QLatin1Char(' ')) line.chop(1);
    lines->push_back(line);
    start = end;
    while (start < n && text[start] == QLatin1Char(' ')) ++start;
  }
  if (n == 0) lines->push_back(QString());
}

QString Ellipsised(const QString& line, int width, const QFontMetrics& fm)
{
  if (fm.horizontalAdvance(line) <= width) return line;
  const QString dots = QStringLiteral("...");
  QString cut = line;
  while (!cut.isEmpty() && fm.horizontalAdvance(cut + dots) > width) cut.chop(1);
  return cut + dots;
}

}  // namespace

CDC::CDC() : m_impl(std::make_unique<Impl>())
{
  DcState& st = m_impl->st;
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
  m_impl->memory = true;
  CBitmap* initial = DefaultBitmap();
  m_impl->st.bitmapObj = initial;
  m_impl->st.bitmapImage = initial->SharedImage();
  m_impl->SetTarget(initial->GetImage());
  m_hDC = reinterpret_cast<HDC>(this);
  return TRUE;
}

BOOL CDC::DeleteDC()
{
  if (!m_hDC && !m_impl->image) return FALSE;
  m_impl->SetTarget(nullptr);
  m_impl->memory = false;
  m_impl->baseClip.reset();
  m_impl->st.bitmapObj = nullptr;
  m_impl->st.bitmapImage.reset();
  m_impl->saved.clear();
  m_hDC = nullptr;
  return TRUE;
}

BOOL CDC::AttachImage(QImage* image)
{
  if (!image || image->isNull()) return FALSE;
  m_impl->SetTarget(image);
  m_hDC = reinterpret_cast<HDC>(this);
  return TRUE;
}

void CDC::SetBaseClip(const QRegion* region)
{
  if (region)
    m_impl->baseClip = *region;
  else
    m_impl->baseClip.reset();
  m_impl->stateDirty = true;
}

QImage* CDC::GetImage() const { return m_impl->image; }

// Objects --------------------------------------------------------------------------------------------

CPen* CDC::SelectObject(CPen* pPen)
{
  if (!pPen || !pPen->GetSafeHandle()) return nullptr;
  CPen* old = m_impl->st.penObj;
  m_impl->st.penObj = pPen;
  m_impl->st.pen = pPen->Data();
  return old;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
  if (!pBrush || !pBrush->GetSafeHandle()) return nullptr;
  CBrush* old = m_impl->st.brushObj;
  m_impl->st.brushObj = pBrush;
  m_impl->st.brush = pBrush->Data();
  m_impl->st.pattern = pBrush->Pattern();
  return old;
}

CFont* CDC::SelectObject(CFont* pFont)
{
  if (!pFont || !pFont->GetSafeHandle()) return nullptr;
  CFont* old = m_impl->st.fontObj;
  m_impl->st.fontObj = pFont;
  m_impl->st.font = pFont->Data();
  return old;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
  // Only memory DCs draw into bitmaps.
  if (!m_impl->memory || !pBitmap || !pBitmap->GetImage()) return nullptr;
  CBitmap* old = m_impl->st.bitmapObj;
  m_impl->st.bitmapObj = pBitmap;
  m_impl->st.bitmapImage = pBitmap->SharedImage();
  m_impl->SetTarget(pBitmap->GetImage());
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
int CDC::SetMapMode(int nMapMode) { return MM_TEXT; }

CPoint CDC::SetViewportOrg(int x, int y)
{
  const QPoint old = std::exchange(m_impl->st.viewportOrg, QPoint(x, y));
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

int CDC::GetDeviceCaps(int nIndex) const
{
  QSize screen(1920, 1080);
  if (m_impl->memory && m_impl->image) {
    screen = m_impl->image->size();
  } else if (qGuiApp && QGuiApplication::primaryScreen()) {
    screen = QGuiApplication::primaryScreen()->size();
  }
  switch (nIndex) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZRES: return screen.width();
    case VERTRES: return screen.height();
    case HORZSIZE: return screen.width() * 254 / 960;
    case VERTSIZE: return screen.height() * 254 / 960;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    default: return 0;
  }
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
  const QPoint o = m_impl->Offset();
  for (int i = 0; lpPoints && i < nCount; ++i) {
    lpPoints[i].x += o.x();
    lpPoints[i].y += o.y();
  }
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
  const QPoint o = m_impl->Offset();
  for (int i = 0; lpPoints && i < nCount; ++i) {
    lpPoints[i].x -= o.x();
    lpPoints[i].y -= o.y();
  }
}

void CDC::LPtoDP(LPRECT lpRect) const
{
  if (lpRect) LPtoDP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::DPtoLP(LPRECT lpRect) const
{
  if (lpRect) DPtoLP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

// State ----------------------------------------------------------------------------------------------

int CDC::SaveDC()
{
  m_impl->saved.push_back(m_impl->st);
  return (int)m_impl->saved.size();
}

BOOL CDC::RestoreDC(int nSavedDC)
{
  const int count = (int)m_impl->saved.size();
  const int index = nSavedDC < 0 ? count + nSavedDC : nSavedDC - 1;
  if (index < 0 || index >= count) return FALSE;
  CBitmap* bitmapBefore = m_impl->st.bitmapObj;
  m_impl->st = m_impl->saved[(size_t)index];
  m_impl->saved.resize((size_t)index);
  m_impl->stateDirty = true;
  if (m_impl->memory && m_impl->st.bitmapObj != bitmapBefore && m_impl->st.bitmapImage)
    m_impl->SetTarget(m_impl->st.bitmapImage.get());
  return TRUE;
}

// Clipping -------------------------------------------------------------------------------------------

namespace {

int RegionKind(const QRegion& r)
{
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
  DcState& st = m_impl->st;
  const QRect r = Normalised(x1, y1, x2, y2).translated(m_impl->Offset());
  st.clip = (st.clipped ? st.clip : QRegion(m_impl->DeviceBounds())) & r;
  st.clipped = true;
  m_impl->stateDirty = true;
  return RegionKind(m_impl->EffectiveClip());
}

int CDC::IntersectClipRect(LPCRECT lpRect)
{
  return lpRect ? IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : RGN_ERROR;
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
  DcState& st = m_impl->st;
  const QRect r = Normalised(x1, y1, x2, y2).translated(m_impl->Offset());
  st.clip = (st.clipped ? st.clip : QRegion(m_impl->DeviceBounds())) - QRegion(r);
  st.clipped = true;
  m_impl->stateDirty = true;
  return RegionKind(m_impl->EffectiveClip());
}

int CDC::ExcludeClipRect(LPCRECT lpRect)
{
  return lpRect ? ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : RGN_ERROR;
}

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
  return RegionKind(m_impl->EffectiveClip());
}

int CDC::GetClipBox(LPRECT lpRect) const
{
  const QRegion clip = m_impl->EffectiveClip();
  if (lpRect) {
    CRect r = platform::FromQRect(clip.boundingRect());
    r.OffsetRect(-m_impl->Offset().x(), -m_impl->Offset().y());
    *lpRect = clip.isEmpty() ? CRect() : r;
  }
  return RegionKind(clip);
}

BOOL CDC::PtVisible(int x, int y) const
{
  return m_impl->EffectiveClip().contains(QPoint(x, y) + m_impl->Offset());
}

BOOL CDC::RectVisible(LPCRECT lpRect) const
{
  if (!lpRect) return FALSE;
  const QRect r = Normalised(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
  return m_impl->EffectiveClip().intersects(r.translated(m_impl->Offset()));
}

// Lines ----------------------------------------------------------------------------------------------

namespace {

// A one-pixel line from `from` up to, but not including, `to` (GDI leaves out the end point whatever the
// direction): the line is drawn with both ends to the point before `to` on the way there.
void DrawThinLine(QPainter& p, QPoint from, QPoint to)
{
  const int dx = to.x() - from.x(), dy = to.y() - from.y();
  const int adx = std::abs(dx), ady = std::abs(dy);
  QPoint last;
  if (adx >= ady) {
    const int lx = to.x() - (dx > 0 ? 1 : -1);
    const double t = (double)(lx - from.x()) / dx;
    last = QPoint(lx, from.y() + (int)std::lround(t * dy));
  } else {
    const int ly = to.y() - (dy > 0 ? 1 : -1);
    const double t = (double)(ly - from.y()) / dy;
    last = QPoint(from.x() + (int)std::lround(t * dx), ly);
  }
  QPen pen = p.pen();
  pen.setCapStyle(Qt::SquareCap);
  p.setPen(pen);
  if (last == from)
    p.drawPoint(from);
  else
    p.drawLine(from, last);
}

}  // namespace

CPoint CDC::MoveTo(int x, int y)
{
  const QPoint old = std::exchange(m_impl->st.pos, QPoint(x, y));
  return CPoint(old.x(), old.y());
}

BOOL CDC::LineTo(int x, int y)
{
  const QPoint from = m_impl->st.pos;
  const QPoint to(x, y);
  m_impl->st.pos = to;
  if (from == to) return TRUE;
  if (m_impl->st.pen.lopnWidth.x <= 1)
    m_impl->Stroke([&](QPainter& p) { DrawThinLine(p, from, to); });
  else
    m_impl->Stroke([&](QPainter& p) { p.drawLine(from, to); });
  return TRUE;
}

CPoint CDC::GetCurrentPosition() const { return CPoint(m_impl->st.pos.x(), m_impl->st.pos.y()); }

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
  if (!lpPoints || nCount < 2) return FALSE;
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
  for (int i = 0; i < nCount; ++i) LineTo(lpPoints[i].x, lpPoints[i].y);
  return TRUE;
}

BOOL CDC::PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount)
{
  if (!lpPoints || !lpPolyPoints) return FALSE;
  for (int i = 0; i < nCount; ++i) {
    Polyline(lpPoints, (int)lpPolyPoints[i]);
    lpPoints += lpPolyPoints[i];
  }
  return TRUE;
}

// Shapes ---------------------------------------------------------------------------------------------

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
  const QRect r = Normalised(x1, y1, x2, y2);
  if (r.width() < 1 || r.height() < 1) return TRUE;
  const bool nullPen = (m_impl->st.pen.lopnStyle & PS_STYLE_MASK) == PS_NULL;
  if (nullPen) {
    // Without an outline GDI fills one pixel less to the right and bottom.
    const QRect inner(r.left(), r.top(), r.width() - 1, r.height() - 1);
    if (!inner.isEmpty()) m_impl->FillInterior([&](QPainter& p) { p.fillRect(inner, p.brush()); });
    return TRUE;
  }
  const QRect interior = r.adjusted(1, 1, -1, -1);
  if (!interior.isEmpty()) m_impl->FillInterior([&](QPainter& p) { p.fillRect(interior, p.brush()); });
  // drawRect of a w x h QRect covers w + 1 pixels with a one-pixel pen.
  const QRect outline(r.left(), r.top(), r.width() - 1, r.height() - 1);
  m_impl->Stroke([&](QPainter& p) {
    if (r.width() == 1 && r.height() == 1)
      p.drawPoint(r.topLeft());
    else if (r.width() == 1)
      DrawThinLine(p, r.topLeft(), QPoint(r.left(), r.top() + r.height()));
    else if (r.height() == 1)
      DrawThinLine(p, r.topLeft(), QPoint(r.left() + r.width(), r.top()));
    else
      p.drawRect(outline);
  });
  return TRUE;
}

BOOL CDC::Rectangle(LPCRECT lpRect)
{
  return lpRect ? Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : FALSE;
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
  const QRect r = Normalised(x1, y1, x2, y2);
  if (r.width() < 2 || r.height() < 2) return TRUE;
  const QRect shape(r.left(), r.top(), r.width() - 1, r.height() - 1);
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
  const QRect r = Normalised(x1, y1, x2, y2);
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

BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
  if (!lpPoints || nCount < 2) return FALSE;
  QPolygon poly;
  for (int i = 0; i < nCount; ++i) poly << QPoint(lpPoints[i].x, lpPoints[i].y);
  const Qt::FillRule rule = m_impl->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
  m_impl->FillInterior([&](QPainter& p) { p.drawPolygon(poly, rule); });
  m_impl->Stroke([&](QPainter& p) { p.drawPolygon(poly, rule); });
  return TRUE;
}

BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount)
{
  if (!lpPoints || !lpPolyCounts) return FALSE;
  for (int i = 0; i < nCount; ++i) {
    Polygon(lpPoints, lpPolyCounts[i]);
    lpPoints += lpPolyCounts[i];
  }
  return TRUE;
}

// Fills and frames -----------------------------------------------------------------------------------

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
  if (!lpRect) return;
  // The class library fills through the background colour and leaves it set; callers may rely on it.
  m_impl->st.bkColor = clr;
  m_impl->Fill(Normalised(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom), QBrush(ToQColor(clr)));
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
  if (r.width() <= 0 || r.height() <= 0) return;
  QBrush brush;
  if (lb.lbStyle == BS_PATTERN && pBrush->Pattern())
    brush = QBrush(*pBrush->Pattern());
  else if (lb.lbStyle == BS_HATCHED) {
    m_impl->Fill(r, QBrush(ToQColor(m_impl->st.bkColor)));
    static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::BDiagPattern,
                                             Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    brush = QBrush(ToQColor(lb.lbColor), hatches[std::min<size_t>(lb.lbHatch, 5)]);
  } else
    brush = QBrush(ToQColor(lb.lbColor));
  m_impl->Fill(r, brush);
}

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush)
{
  if (!pRgn || !pRgn->Region() || !pBrush) return FALSE;
  for (const QRect& r : *pRgn->Region()) {
    const CRect rc = platform::FromQRect(r.translated(-m_impl->Offset()));
    FillRect(&rc, pBrush);
  }
  return TRUE;
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
  if (!lpRect) return;
  const CRect r(*lpRect);
  if (r.IsRectEmpty()) return;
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
    if (((x + y) & 1) == 0) p->fillRect(QRect(x, y, 1, 1), Qt::white);
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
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
  FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
  FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags)
{
  if (!lpRect) return FALSE;
  CRect r(*lpRect);
  const COLORREF savedBk = m_impl->st.bkColor;
  auto ring = [&](COLORREF tl, COLORREF br) {
    if (nFlags & BF_TOP) FillSolidRect(r.left, r.top, r.Width(), 1, tl);
    if (nFlags & BF_LEFT) FillSolidRect(r.left, r.top, 1, r.Height(), tl);
    if (nFlags & BF_BOTTOM) FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, br);
    if (nFlags & BF_RIGHT) FillSolidRect(r.right - 1, r.top, 1, r.Height(), br);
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
  return crColor & 0x00FFFFFF;
}

BOOL CDC::SetPixelV(int x, int y, COLORREF crColor)
{
  QPainter* p = m_impl->Painter();
  if (!p) return FALSE;
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->fillRect(QRect(x, y, 1, 1), ToQColor(crColor));
  return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const
{
  const QImage* image = m_impl->image;
  if (!image) return CLR_INVALID;
  const QPoint d = QPoint(x, y) + m_impl->Offset();
  if (!m_impl->EffectiveClip().contains(d)) return CLR_INVALID;
  return platform::FromQRgb(image->pixel(d));
}

// Text -----------------------------------------------------------------------------------------------

namespace {

// The left of a text of this width drawn at x under the alignment, and the top of its cell at y.
void AlignText(UINT align, int x, int y, int width, const platform::ResolvedFont& rf, int* left, int* top)
{
  const UINT h = align & TA_CENTER;
  *left = h == TA_CENTER ? x - width / 2 : h == TA_RIGHT ? x - width : x;
  const UINT v = align & TA_BASELINE;
  *top = v == TA_BASELINE ? y - rf.ascent : v == TA_BOTTOM ? y - rf.height : y;
}

}  // namespace

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
  return ExtTextOut(x, y, 0, nullptr, lpszString, nCount < 0 ? (UINT)-1 : (UINT)nCount, nullptr);
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
  return TextOut(x, y, str.GetString(), str.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     const INT* lpDxWidths)
{
  DcState& st = m_impl->st;
  QPainter* p = m_impl->Painter();
  if (!p) return FALSE;
  const QString text = lpszString ? QString::fromWCharArray(lpszString, nCount == (UINT)-1 ? (int)wcslen(lpszString)
                                                                                             : (int)nCount)
                                  : QString();
  if (lpRect && (nOptions & ETO_OPAQUE)) {
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->fillRect(Normalised(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom), ToQColor(st.bkColor));
  }
  if (text.isEmpty()) return TRUE;

  const platform::ResolvedFont& rf = m_impl->Font();
  int width = 0;
  if (lpDxWidths) {
    for (int i = 0; i < text.size(); ++i) width += lpDxWidths[i];
  } else {
    width = rf.metrics.horizontalAdvance(text);
  }
  const bool updateCp = (st.textAlign & TA_UPDATECP) != 0;
  if (updateCp) {
    x = st.pos.x();
    y = st.pos.y();
  }
  int left = 0, top = 0;
  AlignText(st.textAlign, x, y, width, rf, &left, &top);
  if (updateCp) {
    const UINT h = st.textAlign & TA_CENTER;
    if (h == TA_LEFT) st.pos.setX(left + width);
    else if (h == TA_RIGHT) st.pos.setX(left);
  }

  p->save();
  if (lpRect && (nOptions & ETO_CLIPPED))
    p->setClipRect(Normalised(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom), Qt::IntersectClip);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (st.font.lfEscapement != 0) {
    // Rotated text turns about its reference point, counter-clockwise in tenths of a degree.
    p->translate(x, y);
    p->rotate(-st.font.lfEscapement / 10.0);
    p->translate(-x, -y);
  }
  if (st.bkMode == OPAQUE) p->fillRect(QRect(left, top, width, rf.height), ToQColor(st.bkColor));
  p->setFont(rf.font);
  p->setPen(ToQColor(st.textColor));
  if (lpDxWidths) {
    int cx = left;
    for (int i = 0; i < text.size(); ++i) {
      p->drawText(QPoint(cx, top + rf.ascent), QString(text[i]));
      cx += lpDxWidths[i];
    }
  } else {
    p->drawText(QPoint(left, top + rf.ascent), text);
  }
  p->restore();
  return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, const INT* lpDxWidths)
{
  return ExtTextOut(x, y, nOptions, lpRect, str.GetString(), (UINT)str.GetLength(), lpDxWidths);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
  if (!lpszString || !lpRect) return 0;
  if (nCount < 0) nCount = (int)wcslen(lpszString);
  const platform::ResolvedFont& rf = m_impl->Font();
  const QFontMetrics& fm = rf.metrics;
  const int lineHeight = rf.height + ((nFormat & DT_EXTERNALLEADING) ? fm.leading() : 0);
  const CRect rect(*lpRect);
  const int width = rect.Width();

  QString text = QString::fromWCharArray(lpszString, nCount);
  if (!(nFormat & DT_NOPREFIX)) text = StripPrefix(text);
  if (nFormat & DT_EXPANDTABS) text = ExpandTabs(text);

  std::vector<QString> lines;
  if (nFormat & DT_SINGLELINE) {
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    lines.push_back(text);
  } else {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
      if (nFormat & DT_WORDBREAK)
        WrapParagraph(para, width, fm, &lines);
      else
        lines.push_back(para);
    }
  }
  if (nFormat & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
    for (QString& line : lines) line = Ellipsised(line, width, fm);

  int maxWidth = 0;
  std::vector<int> widths;
  for (const QString& line : lines) {
    widths.push_back(fm.horizontalAdvance(line));
    maxWidth = std::max(maxWidth, widths.back());
  }
  const int totalHeight = lineHeight * (int)lines.size();

  if (nFormat & DT_CALCRECT) {
    lpRect->right = lpRect->left + maxWidth;
    lpRect->bottom = lpRect->top + totalHeight;
    return totalHeight;
  }

  int top = rect.top;
  if (nFormat & DT_SINGLELINE) {
    if (nFormat & DT_VCENTER)
      top = rect.top + (rect.Height() - lineHeight) / 2;
    else if (nFormat & DT_BOTTOM)
      top = rect.bottom - lineHeight;
  }

  QPainter* p = m_impl->Painter();
  if (!p) return totalHeight;
  DcState& st = m_impl->st;
  p->save();
  if (!(nFormat & DT_NOCLIP)) p->setClipRect(platform::ToQRect(rect), Qt::IntersectClip);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->setFont(rf.font);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int y = top + (int)i * lineHeight;
    int x = rect.left;
    if (nFormat & DT_CENTER)
      x = rect.left + (width - widths[i]) / 2;
    else if (nFormat & DT_RIGHT)
      x = rect.right - widths[i];
    if (st.bkMode == OPAQUE && widths[i] > 0) p->fillRect(QRect(x, y, widths[i], lineHeight), ToQColor(st.bkColor));
    p->setPen(ToQColor(st.textColor));
    p->drawText(QPoint(x, y + rf.ascent), lines[i]);
  }
  p->restore();
  if ((nFormat & DT_SINGLELINE) && (nFormat & (DT_VCENTER | DT_BOTTOM))) return top - rect.top + lineHeight;
  return totalHeight;
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
  return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
  const platform::ResolvedFont& rf = m_impl->Font();
  if (!lpszString) return CSize(0, rf.height);
  if (nCount < 0) nCount = (int)wcslen(lpszString);
  return CSize(rf.metrics.horizontalAdvance(QString::fromWCharArray(lpszString, nCount)), rf.height);
}

CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent(str.GetString(), str.GetLength()); }

BOOL CDC::GetTextMetrics(TEXTMETRIC* lpMetrics) const
{
  if (!lpMetrics) return FALSE;
  const platform::ResolvedFont& rf = m_impl->Font();
  const QFontMetrics& fm = rf.metrics;
  const LOGFONT& lf = m_impl->st.font;
  *lpMetrics = TEXTMETRIC();
  lpMetrics->tmHeight = rf.height;
  lpMetrics->tmAscent = rf.ascent;
  lpMetrics->tmDescent = rf.height - rf.ascent;
  lpMetrics->tmInternalLeading = std::max(0, rf.height - rf.font.pixelSize());
  lpMetrics->tmExternalLeading = std::max(0, fm.leading());
  lpMetrics->tmAveCharWidth = fm.averageCharWidth();
  lpMetrics->tmMaxCharWidth = fm.maxWidth();
  lpMetrics->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  lpMetrics->tmItalic = lf.lfItalic;
  lpMetrics->tmUnderlined = lf.lfUnderline;
  lpMetrics->tmStruckOut = lf.lfStrikeOut;
  lpMetrics->tmPitchAndFamily = lf.lfPitchAndFamily;
  lpMetrics->tmCharSet = lf.lfCharSet;
  return TRUE;
}

BOOL CDC::GetTextExtentExPoint(LPCTSTR lpszString, int nCount, int nMaxExtent, LPINT lpnFit, LPINT lpnDx,
                               LPSIZE lpSize) const
{
  if (!lpszString) return FALSE;
  if (nCount < 0) nCount = (int)wcslen(lpszString);
  const platform::ResolvedFont& rf = m_impl->Font();
  const QString text = QString::fromWCharArray(lpszString, nCount);
  int fit = 0;
  for (int i = 1; i <= text.size(); ++i) {
    const int w = rf.metrics.horizontalAdvance(text.left(i));
    if (lpnDx) lpnDx[i - 1] = w;
    if (w <= nMaxExtent) fit = i;
  }
  if (lpnFit) *lpnFit = fit;
  if (lpSize) {
    lpSize->cx = rf.metrics.horizontalAdvance(text);
    lpSize->cy = rf.height;
  }
  return TRUE;
}

// Block transfers ------------------------------------------------------------------------------------

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
  return StretchBlt(x, y, nWidth, nHeight, pSrcDC, xSrc, ySrc, nWidth, nHeight, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
  switch (dwRop) {
    case PATCOPY: case PATINVERT: case DSTINVERT: case BLACKNESS: case WHITENESS:
      return PatBlt(x, y, nWidth, nHeight, dwRop);
    default: break;
  }
  if (!pSrcDC || !pSrcDC->m_impl->image || nWidth <= 0 || nHeight <= 0 || nSrcWidth <= 0 || nSrcHeight <= 0)
    return FALSE;
  const QImage& src = *pSrcDC->m_impl->image;
  QRect srcRect = QRect(xSrc, ySrc, nSrcWidth, nSrcHeight).translated(pSrcDC->m_impl->Offset());
  QRect dstRect(x, y, nWidth, nHeight);
  // Only the part of the source inside its picture is copied.
  const QRect inside = srcRect & src.rect();
  if (inside.isEmpty()) return TRUE;
  if (inside != srcRect) {
    const double sx = (double)nWidth / nSrcWidth, sy = (double)nHeight / nSrcHeight;
    const int l = (int)std::lround((inside.left() - srcRect.left()) * sx);
    const int t = (int)std::lround((inside.top() - srcRect.top()) * sy);
    dstRect = QRect(x + l, y + t, (int)std::lround(inside.width() * sx), (int)std::lround(inside.height() * sy));
    srcRect = inside;
  }
  QPainter* p = m_impl->Painter();
  if (!p) return FALSE;
  p->setCompositionMode(CompositionOfBlt(dwRop));
  if (&src == m_impl->image) {
    const QImage copy = src.copy(srcRect);
    p->drawImage(dstRect, copy);
  } else {
    p->drawImage(dstRect, src, srcRect);
  }
  return TRUE;
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
  const QRect r = Normalised(x, y, x + nWidth, y + nHeight);
  if (r.isEmpty()) return TRUE;
  QPainter* p = m_impl->Painter();
  if (!p) return FALSE;
  switch (dwRop) {
    case BLACKNESS:
      p->setCompositionMode(QPainter::CompositionMode_Source);
      p->fillRect(r, Qt::black);
      return TRUE;
    case WHITENESS:
      p->setCompositionMode(QPainter::CompositionMode_Source);
      p->fillRect(r, Qt::white);
      return TRUE;
    case DSTINVERT:
      p->setCompositionMode(QPainter::RasterOp_NotDestination);
      p->fillRect(r, Qt::black);
      return TRUE;
    case PATINVERT:
      if (!m_impl->HasBrush()) return TRUE;
      p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p->fillRect(r, m_impl->MakeBrush());
      return TRUE;
    case PATCOPY:
    default:
      if (!m_impl->HasBrush()) return TRUE;
      p->setCompositionMode(QPainter::CompositionMode_Source);
      p->fillRect(r, m_impl->MakeBrush());
      return TRUE;
  }
}

BOOL LineDDA(int x1, int y1, int x2, int y2, LINEDDAPROC lpLineFunc, LPARAM lpData)
{
  if (!lpLineFunc) return FALSE;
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

namespace platform {

bool ImageHasPainter(const QImage* image)
{
  std::lock_guard<std::mutex> lock(g_paintersMutex);
  return Painters().count(image) != 0;
}

}  // namespace platform

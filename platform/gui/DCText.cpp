// CDC's text: TextOut, ExtTextOut, DrawText and the measuring calls.
//
// Counts and arrays are per character: a CString holds UTF-32, so nCount, the width array of ExtTextOut
// and the arrays of GetTextExtentExPoint have one entry per wchar_t, also for characters outside the
// basic plane (two UTF-16 units in Qt).
//
// Speed: the selected font is resolved when it is selected; single-line text (the cells of every
// report) is shaped once and kept in a small per-thread cache of QStaticText, and text that cannot show
// (outside the clip) costs only the measuring. Single-line text over one solid colour on a picture of its own is
// copied from the pixels it left over that colour before (see BlendedTextCache).

#include <QStaticText>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gui/DC.h"
#include "platform/gui/DCImpl.h"

using platform::ToQColor;

namespace {

// Shaped single-line texts, most recently used first. Per thread, since fonts and shaped texts must not
// be shared between threads; entries refer to fonts of the same thread's font cache, which outlive them.
class ShapedTextCache
{
public:
  struct Entry
  {
    QString source;
    std::optional<QStaticText> shaped;  // made when the text is first drawn (measuring needs only the width)
    int width = 0;  // the advance of the whole text, as QFontMetrics::horizontalAdvance gives it
    std::optional<QRect> ink;  // the pixels drawing it can touch, from its cell's top left (see InkBox)

    const QStaticText& Text()
    {
      if (!shaped) {
        shaped.emplace(source);
        shaped->setTextFormat(Qt::PlainText);
      }
      return *shaped;
    }
  };

  // Longer texts are not worth keeping (and would crowd out the cells).
  static constexpr int kMaxLength = 200;
  static constexpr size_t kCapacity = 4096;

  // The entry of the text of `count` characters in the font, looked up by the characters themselves (a repaint
  // measures and draws the same labels again and again: no Qt text is made for one already kept).
  Entry& Get(const platform::ResolvedFont& rf, const wchar_t* chars, int count)
  {
    const View view{&rf, std::wstring_view(chars, (size_t)count)};
    auto it = m_index.find(view);
    if (it != m_index.end()) {
      m_lru.splice(m_lru.begin(), m_lru, it->second);
      return it->second->entry;
    }
    if (m_lru.size() >= kCapacity) {
      m_index.erase(View{m_lru.back().font, m_lru.back().chars});
      m_lru.pop_back();
    }
    m_lru.emplace_front();
    Node& node = m_lru.front();
    node.font = &rf;
    node.chars.assign(chars, (size_t)count);
    node.entry.source = QString::fromWCharArray(chars, count);
    node.entry.width = rf.metrics.horizontalAdvance(node.entry.source);
    m_index.emplace(View{&rf, node.chars}, m_lru.begin());
    return node.entry;
  }

  // The length of the characters as Qt text (UTF-16 units), which decides whether a text is kept.
  static int QtLength(const wchar_t* chars, int count)
  {
    int length = count;
    for (int i = 0; i < count; ++i)
      if ((uint32_t)chars[i] > 0xFFFFu && (uint32_t)chars[i] <= 0x10FFFFu) ++length;  // a surrogate pair
    return length;
  }

private:
  struct Node
  {
    const platform::ResolvedFont* font = nullptr;
    std::wstring chars;
    Entry entry;
  };
  // A key into the list: the characters are those of the node it indexes (a list's nodes stay where they are).
  struct View
  {
    const platform::ResolvedFont* font;
    std::wstring_view chars;
    bool operator==(const View& o) const { return font == o.font && chars == o.chars; }
  };
  struct ViewHash
  {
    size_t operator()(const View& k) const
    {
      return std::hash<std::wstring_view>()(k.chars) ^ (std::hash<const void*>()(k.font) * 31);
    }
  };
  using List = std::list<Node>;
  List m_lru;
  std::unordered_map<View, List::iterator, ViewHash> m_index;
};

ShapedTextCache& ShapedTexts()
{
  thread_local ShapedTextCache cache;
  return cache;
}

// Texts as the painter blended them over one solid colour. A repaint draws the same labels over the same background
// again and again (the value axis, the titles); blending their glyphs costs far more than copying the pixels they
// left. The blend of a glyph's coverage with the text colour depends on nothing but the pixel under it, so where
// every pixel a text can touch holds the same value as when it was kept, its pixels are those kept. Per thread,
// like the shaped texts; entries refer to fonts of the thread's font cache, which outlive them.
class BlendedTextCache
{
public:
  struct Key
  {
    const platform::ResolvedFont* font;
    QString text;
    QRgb colour;
    uint32_t background;
    QImage::Format format;
    bool operator==(const Key& o) const
    {
      return font == o.font && colour == o.colour && background == o.background && format == o.format &&
             text == o.text;
    }
  };
  // The pixels of a rectangle of the text's ink box (from its cell's top left) that showed when it was kept, row
  // by row.
  struct Pixels
  {
    QRect rect;
    std::vector<uint32_t> pixels;
  };

  static constexpr size_t kCapacity = 1024;

  const Pixels* Find(const Key& key)
  {
    auto it = m_index.find(key);
    if (it == m_index.end()) return nullptr;
    m_lru.splice(m_lru.begin(), m_lru, it->second);
    return &it->second->second;
  }
  void Add(Key key, Pixels pixels)
  {
    if (auto it = m_index.find(key); it != m_index.end()) {
      it->second->second = std::move(pixels);  // showing more of the text than before
      return;
    }
    if (m_lru.size() >= kCapacity) {
      m_index.erase(m_lru.back().first);
      m_lru.pop_back();
    }
    m_lru.emplace_front(std::move(key), std::move(pixels));
    m_index.emplace(m_lru.front().first, m_lru.begin());
  }
  void Clear()
  {
    m_index.clear();
    m_lru.clear();
  }

private:
  struct KeyHash
  {
    size_t operator()(const Key& k) const
    {
      return qHash(k.text) ^ (std::hash<const void*>()(k.font) * 31) ^ ((size_t)k.colour * 131) ^
             ((size_t)k.background * 8191) ^ (size_t)k.format;
    }
  };
  using List = std::list<std::pair<Key, Pixels>>;
  List m_lru;
  std::unordered_map<Key, List::iterator, KeyHash> m_index;
};

BlendedTextCache& BlendedTexts()
{
  thread_local BlendedTextCache cache;
  return cache;
}

std::atomic<bool> g_blendedTextsOn{true};
std::atomic<unsigned> g_blendedTextHits{0};

// Every pixel a text drawn with its cell's top left at the origin can touch: its ink as the font measures it, with
// two pixels around for antialiasing and hinting. Drawing leaves the pixels on the edge of the box as they were (a
// text whose ink goes further is never kept).
QRect InkBox(ShapedTextCache::Entry& shaped, const platform::ResolvedFont& rf)
{
  if (!shaped.ink) {
    const QRect ink = rf.metrics.boundingRect(shaped.source).translated(0, rf.ascent);
    shaped.ink = (ink.isEmpty() ? QRect(0, 0, std::max(1, shaped.width), rf.height) : ink).adjusted(-2, -2, 2, 2);
  }
  return *shaped.ink;
}

// A single-line text drawn at `at` (logical coordinates of its cell's top left) within `limit` (device coordinates,
// none when only the DC's clip limits it). paint() draws it through the painter. When every pixel it can touch
// within the clip holds the same colour, its pixels are copied from a time it was drawn over that colour and showed
// at least as much of itself, or else drawn and kept (as much of it as showed in one rectangle). False, having drawn
// nothing, when the caller draws it.
template <class Paint>
bool DrawOverSolid(CDC::Impl& d, const platform::ResolvedFont& rf, ShapedTextCache::Entry& shaped, QPoint at,
                   const std::optional<QRect>& limit, QRgb colour, Paint paint)
{
  if (!g_blendedTextsOn.load(std::memory_order_relaxed)) return false;
  QImage* picture = d.DirectPicture();
  if (!picture) return false;
  const QPoint origin = at + d.Offset();  // the cell's top left on the picture
  const QRect box = InkBox(shaped, rf).translated(origin);
  const QRect area = limit ? box & *limit : box;
  if (area.isEmpty()) return true;
  thread_local std::vector<QRect> pieces;
  pieces.clear();
  long long shown = 0;
  QRect bounds;
  d.ForEachClipPiece(area, [&](const QRect& piece) {
    pieces.push_back(piece);
    shown += (long long)piece.width() * piece.height();
    bounds |= piece;
  });
  if (pieces.empty()) return true;
  uchar* bits = picture->bits();
  const qsizetype stride = picture->bytesPerLine();
  const auto row = [&](int y) { return reinterpret_cast<uint32_t*>(bits + y * stride); };
  const uint32_t background = row(pieces[0].top())[pieces[0].left()];
  // Rows compared with a row of the background colour (memcmp goes many pixels at a time).
  thread_local std::vector<uint32_t> solid;
  if (solid.size() < (size_t)box.width() || solid[0] != background)
    solid.assign((size_t)std::max(box.width(), 64), background);
  for (const QRect& piece : pieces)
    for (int y = piece.top(); y <= piece.bottom(); ++y)
      if (std::memcmp(row(y) + piece.left(), solid.data(), (size_t)piece.width() * sizeof(uint32_t)) != 0)
        return false;
  BlendedTextCache& cache = BlendedTexts();
  BlendedTextCache::Key key{&rf, shaped.source, colour, background, picture->format()};
  const BlendedTextCache::Pixels* kept = cache.Find(key);
  if (kept && kept->rect.translated(origin).contains(bounds)) {
    const QRect from = kept->rect.translated(origin);
    const int w = from.width();
    for (const QRect& piece : pieces)
      for (int y = piece.top(); y <= piece.bottom(); ++y)
        std::memcpy(row(y) + piece.left(), kept->pixels.data() + (size_t)(y - from.top()) * w + (piece.left() - from.left()),
                    (size_t)piece.width() * sizeof(uint32_t));
    g_blendedTextHits.fetch_add(1, std::memory_order_relaxed);
    return true;
  }
  paint();
  // Kept when what showed is one rectangle, larger than what was kept before, whose edge the drawing left as it was:
  // the ink lies within it.
  if (shown != (long long)bounds.width() * bounds.height()) return true;
  if (kept && (long long)kept->rect.width() * kept->rect.height() >= shown) return true;
  const int w = bounds.width(), h = bounds.height();
  if (w < 3 || h < 3) return true;
  BlendedTextCache::Pixels pixels{bounds.translated(-origin), std::vector<uint32_t>((size_t)w * h)};
  for (int y = 0; y < h; ++y)
    std::memcpy(pixels.pixels.data() + (size_t)y * w, row(bounds.top() + y) + bounds.left(), (size_t)w * sizeof(uint32_t));
  const std::vector<uint32_t>& p = pixels.pixels;
  if (std::memcmp(p.data(), solid.data(), (size_t)w * sizeof(uint32_t)) != 0 ||
      std::memcmp(p.data() + (size_t)(h - 1) * w, solid.data(), (size_t)w * sizeof(uint32_t)) != 0)
    return true;
  for (int y = 0; y < h; ++y)
    if (p[(size_t)y * w] != background || p[(size_t)y * w + w - 1] != background) return true;
  cache.Add(std::move(key), std::move(pixels));
  return true;
}

// A character as Qt text (one or two UTF-16 units).
QString CharText(wchar_t c) { return QString::fromWCharArray(&c, 1); }

// The left of a text of this width drawn at x under the alignment, and the top of its cell at y.
void AlignText(UINT align, int x, int y, int width, const platform::ResolvedFont& rf, int* left, int* top)
{
  const UINT h = align & TA_CENTER;
  *left = h == TA_CENTER ? x - width / 2 : h == TA_RIGHT ? x - width : x;
  const UINT v = align & TA_BASELINE;
  *top = v == TA_BASELINE ? y - rf.ascent : v == TA_BOTTOM ? y - rf.height : y;
}

// Text with a mark per UTF-16 unit: the characters that the "&" prefix underlines.
struct MarkedText
{
  QString text;
  std::vector<char> marks;

  void Append(QChar c, bool mark)
  {
    text += c;
    marks.push_back(mark ? 1 : 0);
  }
  MarkedText Mid(int start, int length = -1) const
  {
    MarkedText m;
    m.text = text.mid(start, length);
    m.marks.assign(marks.begin() + start, marks.begin() + start + m.text.size());
    return m;
  }
  bool AnyMark() const { return std::find(marks.begin(), marks.end(), 1) != marks.end(); }
};

// Resolves the "&" prefixes ("&&" stands for one "&"; the character after a single one is marked) and,
// with DT_EXPANDTABS, expands tabs to the next multiple of eight columns of the line.
MarkedText Preprocess(const QString& s, UINT format)
{
  MarkedText out;
  out.text.reserve(s.size());
  const bool prefix = !(format & DT_NOPREFIX);
  const bool tabs = (format & DT_EXPANDTABS) != 0;
  bool markNext = false;
  int column = 0;
  for (int i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (prefix && c == QLatin1Char('&')) {
      if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) {
        out.Append(c, markNext);
        markNext = false;
        ++column;
        ++i;
      } else {
        markNext = true;
      }
      continue;
    }
    if (tabs && c == QLatin1Char('\t')) {
      do {
        out.Append(QLatin1Char(' '), false);
        ++column;
      } while (column % 8);
      markNext = false;
      continue;
    }
    // A surrogate pair is marked on both halves.
    const bool mark = markNext || (c.isLowSurrogate() && !out.marks.empty() && out.marks.back());
    out.Append(c, mark);
    markNext = false;
    column = (c == QLatin1Char('\n') || c == QLatin1Char('\r')) ? 0 : column + 1;
  }
  if (format & DT_HIDEPREFIX) std::fill(out.marks.begin(), out.marks.end(), 0);
  return out;
}

bool IsCjk(QChar c)
{
  const ushort u = c.unicode();
  return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF) ||
         (u >= 0xAC00 && u <= 0xD7AF) || c.isSurrogate();
}

// Breaks a paragraph into lines no wider than width where it can: after spaces and around CJK
// characters. A word that is wider than the line by itself stays whole. Lines are (start, length) in the
// paragraph, trailing spaces left out.
void WrapParagraph(const QString& text, int width, const QFontMetrics& fm, std::vector<std::pair<int, int>>* lines)
{
  int start = 0;
  const int n = text.size();
  if (n == 0) lines->push_back({0, 0});
  while (start < n) {
    int x = 0;
    int lastBreak = -1;  // index where the next line may begin
    int i = start;
    for (; i < n; ++i) {
      const QChar c = text[i];
      if (c.isLowSurrogate()) continue;
      if (i > start && (c == QLatin1Char(' ') || IsCjk(c) || IsCjk(text[i - 1]))) lastBreak = i;
      const int len = (c.isHighSurrogate() && i + 1 < n) ? 2 : 1;
      const int adv = fm.horizontalAdvance(text.mid(i, len));
      if (x + adv > width && i > start && c != QLatin1Char(' ') && lastBreak > start) break;
      x += adv;
    }
    const int end = i == n ? n : lastBreak;
    int length = end - start;
    while (length > 0 && text[start + length - 1] == QLatin1Char(' ')) --length;
    lines->push_back({start, length});
    start = end;
    while (start < n && text[start] == QLatin1Char(' ')) ++start;
  }
}

const QString kDots = QStringLiteral("...");

// Cuts whole characters (never half a surrogate pair) from the end while the cut text and the dots are
// wider than width.
int FitPrefix(const QString& line, int width, const QFontMetrics& fm, int limit)
{
  int n = limit;
  while (n > 0 && fm.horizontalAdvance(line.left(n) + kDots) > width) {
    --n;
    if (n > 0 && line[n].isLowSurrogate()) --n;
  }
  return n;
}

// The ellipsis flags applied to one line that is wider than width. The marks of the characters that
// stay are kept.
MarkedText Ellipsised(const MarkedText& line, int width, const QFontMetrics& fm, UINT format)
{
  const QString& s = line.text;
  if (fm.horizontalAdvance(s) <= width) return line;
  MarkedText out;
  auto appendDots = [&out] {
    for (QChar c : kDots) out.Append(c, false);
  };
  if (format & DT_PATH_ELLIPSIS) {
    // Keeps as much as possible of the part from the last path separator on, cutting in front of it;
    // a text without a separator loses its middle.
    int sep = std::max(s.lastIndexOf(QLatin1Char('\\')), s.lastIndexOf(QLatin1Char('/')));
    if (sep < 0) sep = s.size() / 2;
    const MarkedText tail = line.Mid(sep);
    if (fm.horizontalAdvance(kDots + tail.text) <= width) {
      const int keep = FitPrefix(s, width - fm.horizontalAdvance(tail.text), fm, sep);
      out = line.Mid(0, keep);
      appendDots();
      out.text += tail.text;
      out.marks.insert(out.marks.end(), tail.marks.begin(), tail.marks.end());
      return out;
    }
    // Not even the tail fits: it is cut at its end.
    MarkedText cut;
    for (QChar c : kDots) cut.Append(c, false);
    cut.text += tail.text;
    cut.marks.insert(cut.marks.end(), tail.marks.begin(), tail.marks.end());
    const int keep = FitPrefix(cut.text, width, fm, cut.text.size());
    out = cut.Mid(0, keep);
    appendDots();
    return out;
  }
  int keep = FitPrefix(s, width, fm, s.size());
  if (format & DT_WORD_ELLIPSIS) {
    // Back to the end of the last whole word that fits (a first word that does not fit is cut).
    int end = keep;
    while (end > 0 && end < s.size() && s[end] != QLatin1Char(' ') && !IsCjk(s[end]) && !IsCjk(s[end - 1])) --end;
    while (end > 0 && s[end - 1] == QLatin1Char(' ')) --end;
    if (end > 0) keep = end;
  }
  out = line.Mid(0, keep);
  appendDots();
  return out;
}

}  // namespace

// TextOut and ExtTextOut -----------------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
  return ExtTextOut(x, y, 0, nullptr, lpszString, nCount < 0 ? (UINT)-1 : (UINT)nCount, nullptr);
}

BOOL CDC::TextOut(int x, int y, const CString& str) { return TextOut(x, y, str.GetString(), str.GetLength()); }

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     const INT* lpDxWidths)
{
  Impl& d = *m_impl;
  DcState& st = d.st;
  if (!d.device) return FALSE;
  const int count = !lpszString ? 0 : nCount == (UINT)-1 ? (int)wcslen(lpszString) : (int)nCount;
  QRect clipRect;
  if (lpRect) clipRect = platform::Normalised(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
  if (lpRect && (nOptions & ETO_OPAQUE)) d.Fill(clipRect, QBrush(ToQColor(st.bkColor)));
  if (count == 0) return TRUE;

  const platform::ResolvedFont& rf = d.Font();
  ShapedTextCache::Entry* shaped = nullptr;
  if (!lpDxWidths && ShapedTextCache::QtLength(lpszString, count) <= ShapedTextCache::kMaxLength)
    shaped = &ShapedTexts().Get(rf, lpszString, count);
  // The kept entry's own text, else made here.
  const QString text = shaped ? shaped->source : QString::fromWCharArray(lpszString, count);
  int width = 0;
  if (lpDxWidths) {
    // One width per character.
    for (int i = 0; i < count; ++i) width += lpDxWidths[i];
  } else if (shaped) {
    width = shaped->width;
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
    if (h == TA_LEFT)
      st.pos.setX(left + width);
    else if (h == TA_RIGHT)
      st.pos.setX(left);
  }

  const bool rotated = st.font.lfEscapement != 0;
  const bool clipped = lpRect && (nOptions & ETO_CLIPPED);
  QRect cell(left, top, width, rf.height);
  if (!rotated) {
    // Nothing of it can show: done.
    QRect shown = clipped ? (cell & clipRect) : cell;
    if (shown.isEmpty() || !d.MayShow(d.ToDevice(shown))) return TRUE;
  }
  const bool simple = !rotated && (!clipped || clipRect.contains(cell));
  if (simple && shaped) {
    if (st.bkMode == OPAQUE) d.Fill(cell, QBrush(ToQColor(st.bkColor)));
    const QColor colour = ToQColor(st.textColor);
    const auto paint = [&] {
      QPainter* p = d.Painter();
      if (!p) return false;
      p->setCompositionMode(QPainter::CompositionMode_SourceOver);
      d.ApplyFont(*p, rf);
      p->setPen(colour);
      p->drawStaticText(QPointF(left, top), shaped->Text());
      return true;
    };
    if (DrawOverSolid(d, rf, *shaped, QPoint(left, top), std::nullopt, colour.rgb(), paint)) return TRUE;
    return paint() ? TRUE : FALSE;
  }
  QPainter* p = d.Painter();
  if (!p) return FALSE;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (simple) {
    if (st.bkMode == OPAQUE) p->fillRect(cell, ToQColor(st.bkColor));
    d.ApplyFont(*p, rf);
    p->setPen(ToQColor(st.textColor));
    if (!lpDxWidths)
      p->drawText(QPoint(left, top + rf.ascent), text);
    else
      for (int i = 0, cx = left; i < count; cx += lpDxWidths[i], ++i)
        p->drawText(QPoint(cx, top + rf.ascent), CharText(lpszString[i]));
    return TRUE;
  }

  p->save();
  if (clipped) p->setClipRect(clipRect, Qt::IntersectClip);
  if (rotated) {
    // Rotated text turns about its reference point, counter-clockwise in tenths of a degree.
    p->translate(x, y);
    p->rotate(-st.font.lfEscapement / 10.0);
    p->translate(-x, -y);
  }
  if (st.bkMode == OPAQUE) p->fillRect(cell, ToQColor(st.bkColor));
  p->setFont(rf.font);
  p->setPen(ToQColor(st.textColor));
  if (lpDxWidths) {
    for (int i = 0, cx = left; i < count; cx += lpDxWidths[i], ++i)
      p->drawText(QPoint(cx, top + rf.ascent), CharText(lpszString[i]));
  } else {
    p->drawText(QPoint(left, top + rf.ascent), text);
  }
  p->restore();
  d.ForgetFont();
  return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, const INT* lpDxWidths)
{
  return ExtTextOut(x, y, nOptions, lpRect, str.GetString(), (UINT)str.GetLength(), lpDxWidths);
}

// DrawText -------------------------------------------------------------------------------------------

namespace {

// The top of a single line of this height in the rectangle under the vertical alignment flags, which
// only single-line text honours.
int LineTop(const CRect& rect, UINT format, int lineHeight)
{
  if (!(format & DT_SINGLELINE)) return rect.top;
  if (format & DT_VCENTER) return rect.top + (rect.Height() - lineHeight) / 2;
  if (format & DT_BOTTOM) return rect.bottom - lineHeight;
  return rect.top;
}

int LineLeft(const CRect& rect, UINT format, int width)
{
  if (format & DT_CENTER) return rect.left + (rect.Width() - width) / 2;
  if (format & DT_RIGHT) return rect.right - width;
  return rect.left;
}

// DrawText's result: the height of the text, measured from the rectangle's top for a single line placed
// lower in it.
int DrawTextResult(const CRect& rect, UINT format, int top, int totalHeight)
{
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return top - rect.top + totalHeight;
  return totalHeight;
}

}  // namespace

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
  if (!lpszString || !lpRect) return 0;
  if (nCount < 0) nCount = (int)wcslen(lpszString);
  Impl& d = *m_impl;
  const platform::ResolvedFont& rf = d.Font();
  const QFontMetrics& fm = rf.metrics;
  const int lineHeight = rf.height + ((nFormat & DT_EXTERNALLEADING) ? fm.leading() : 0);
  const CRect rect(*lpRect);
  const int width = rect.Width();

  // One line without prefixes, tabs or breaks to make: the cached shaped text, drawn as it is.
  bool simple = nCount <= ShapedTextCache::kMaxLength;
  for (int i = 0; simple && i < nCount; ++i) {
    const wchar_t c = lpszString[i];
    if ((c == L'&' && !(nFormat & DT_NOPREFIX)) || (c == L'\t' && (nFormat & DT_EXPANDTABS)) || c == L'\r' ||
        c == L'\n')
      simple = false;
  }
  if (simple) {
    ShapedTextCache::Entry& shaped = ShapedTexts().Get(rf, lpszString, nCount);
    const bool cut = shaped.width > width &&
                     (nFormat & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORDBREAK));
    if (!cut) {
      const int top = LineTop(rect, nFormat, lineHeight);
      if (nFormat & DT_CALCRECT) {
        lpRect->right = lpRect->left + shaped.width;
        lpRect->bottom = lpRect->top + lineHeight;
        return lineHeight;
      }
      const int result = DrawTextResult(rect, nFormat, top, lineHeight);
      const int x = LineLeft(rect, nFormat, shaped.width);
      const QRect cell(x, top, shaped.width, lineHeight);
      const bool noClip = (nFormat & DT_NOCLIP) != 0;
      const QRect shown = noClip ? cell : cell & platform::ToQRect(rect);
      if (shown.isEmpty() || !d.MayShow(d.ToDevice(shown))) return result;
      if (d.st.bkMode == OPAQUE && shaped.width > 0) d.Fill(shown, QBrush(ToQColor(d.st.bkColor)));
      const bool needClip = shown != cell;
      const QColor colour = ToQColor(d.st.textColor);
      const auto paint = [&] {
        QPainter* p = d.Painter();
        if (!p) return;
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (needClip) {
          p->save();
          p->setClipRect(shown, Qt::IntersectClip);
        }
        d.ApplyFont(*p, rf);
        p->setPen(colour);
        p->drawStaticText(QPointF(x, top), shaped.Text());
        if (needClip) {
          p->restore();
          d.ForgetFont();
        }
      };
      std::optional<QRect> limit;
      if (needClip) limit = d.ToDevice(shown);
      if (!DrawOverSolid(d, rf, shaped, QPoint(x, top), limit, colour.rgb(), paint)) paint();
      return result;
    }
  }

  MarkedText text = Preprocess(QString::fromWCharArray(lpszString, nCount), nFormat);
  std::vector<MarkedText> lines;
  if (nFormat & DT_SINGLELINE) {
    MarkedText one;
    for (int i = 0; i < text.text.size(); ++i) {
      const QChar c = text.text[i];
      if (c == QLatin1Char('\r')) continue;
      one.Append(c == QLatin1Char('\n') ? QLatin1Char(' ') : c, text.marks[i]);
    }
    lines.push_back(std::move(one));
  } else {
    // Paragraphs end at "\r\n", "\r" or "\n".
    int start = 0;
    const int n = text.text.size();
    for (int i = 0; i <= n; ++i) {
      if (i < n && text.text[i] != QLatin1Char('\r') && text.text[i] != QLatin1Char('\n')) continue;
      const MarkedText para = text.Mid(start, i - start);
      if (nFormat & DT_WORDBREAK) {
        std::vector<std::pair<int, int>> parts;
        WrapParagraph(para.text, width, fm, &parts);
        for (const auto& [s, len] : parts) lines.push_back(para.Mid(s, len));
      } else {
        lines.push_back(para);
      }
      if (i + 1 < n && text.text[i] == QLatin1Char('\r') && text.text[i + 1] == QLatin1Char('\n')) ++i;
      start = i + 1;
    }
  }
  if (nFormat & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
    for (MarkedText& line : lines) line = Ellipsised(line, width, fm, nFormat);

  int maxWidth = 0;
  std::vector<int> widths;
  for (const MarkedText& line : lines) {
    widths.push_back(fm.horizontalAdvance(line.text));
    maxWidth = std::max(maxWidth, widths.back());
  }
  const int totalHeight = lineHeight * (int)lines.size();

  if (nFormat & DT_CALCRECT) {
    lpRect->right = lpRect->left + maxWidth;
    lpRect->bottom = lpRect->top + totalHeight;
    return totalHeight;
  }

  const int top = LineTop(rect, nFormat, lineHeight);
  const int result = DrawTextResult(rect, nFormat, top, totalHeight);
  const QRect all(rect.left, top, std::max(width, maxWidth), totalHeight);
  if (!(nFormat & DT_NOCLIP) && !d.MayShow(d.ToDevice(all & platform::ToQRect(rect)))) return result;
  QPainter* p = d.Painter();
  if (!p) return result;
  DcState& st = d.st;
  p->save();
  if (!(nFormat & DT_NOCLIP)) p->setClipRect(platform::ToQRect(rect), Qt::IntersectClip);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->setFont(rf.font);
  const QColor textColor = ToQColor(st.textColor);
  // The underline of a marked character: the font's underline position and thickness, under the
  // character's advance.
  const int underlineY = rf.ascent + std::max(1, fm.underlinePos());
  const int underlineHeight = std::max(1, fm.lineWidth());
  for (size_t i = 0; i < lines.size(); ++i) {
    const MarkedText& line = lines[i];
    const int y = top + (int)i * lineHeight;
    const int x = LineLeft(rect, nFormat, widths[i]);
    if (st.bkMode == OPAQUE && widths[i] > 0) p->fillRect(QRect(x, y, widths[i], lineHeight), ToQColor(st.bkColor));
    p->setPen(textColor);
    if (!(nFormat & DT_PREFIXONLY)) p->drawText(QPoint(x, y + rf.ascent), line.text);
    if (!line.AnyMark()) continue;
    for (int k = 0; k < line.text.size(); ++k) {
      if (!line.marks[(size_t)k] || line.text[k].isLowSurrogate()) continue;
      const int len = line.text[k].isHighSurrogate() ? 2 : 1;
      const int from = x + fm.horizontalAdvance(line.text.left(k));
      const int advance = fm.horizontalAdvance(line.text.mid(k, len));
      p->fillRect(QRect(from, y + underlineY, advance, underlineHeight), textColor);
    }
  }
  p->restore();
  d.ForgetFont();
  return result;
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
  return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
}

// Measuring ------------------------------------------------------------------------------------------

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
  const platform::ResolvedFont& rf = m_impl->Font();
  if (!lpszString) return CSize(0, rf.height);
  if (nCount < 0) nCount = (int)wcslen(lpszString);
  const int width = ShapedTextCache::QtLength(lpszString, nCount) <= ShapedTextCache::kMaxLength
                        ? ShapedTexts().Get(rf, lpszString, nCount).width
                        : rf.metrics.horizontalAdvance(QString::fromWCharArray(lpszString, nCount));
  return CSize(width, rf.height);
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
  // Entry i of lpnDx is the extent of the first i + 1 characters; the fit counts characters.
  QString prefix;
  int fit = 0;
  bool fitting = true;
  for (int i = 0; i < nCount; ++i) {
    prefix += CharText(lpszString[i]);
    if (!lpnDx && !fitting) break;
    const int w = rf.metrics.horizontalAdvance(prefix);
    if (lpnDx) lpnDx[i] = w;
    if (fitting && w <= nMaxExtent)
      fit = i + 1;
    else
      fitting = false;
  }
  if (lpnFit) *lpnFit = fit;
  if (lpSize) {
    lpSize->cx = rf.metrics.horizontalAdvance(QString::fromWCharArray(lpszString, nCount));
    lpSize->cy = rf.height;
  }
  return TRUE;
}

namespace platform {

void SetBlendedTextCopies(bool on)
{
  g_blendedTextsOn.store(on);
  BlendedTexts().Clear();
}

unsigned CountBlendedTextCopies() { return g_blendedTextHits.load(); }

}  // namespace platform

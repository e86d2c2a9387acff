#pragma once
// Internal to the GUI layer and its tests (includes Qt): conversions between the layer's types and Qt's.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QString>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

namespace platform {

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromQRgb(unsigned int argb)
{
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}
inline QString ToQString(const wchar_t* s, int length = -1)
{
  if (!s) return QString();
  return length < 0 ? QString::fromWCharArray(s) : QString::fromWCharArray(s, length);
}
inline QString ToQString(const CString& s) { return QString::fromWCharArray(s.GetString(), s.GetLength()); }
inline CString FromQString(const QString& s) { return CString(s.toStdWString()); }
// A RECT (right and bottom exclusive) as a QRect and back.
inline QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
inline CRect FromQRect(const QRect& r) { return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }
inline QPoint ToQPoint(const POINT& p) { return QPoint(p.x, p.y); }

// A font resolved for drawing, cached per LOGFONT and thread for the life of the thread. Use the result
// only on the thread that resolved it (ThisThreadFontCache tells which cache it came from).
struct ResolvedFont
{
  QFont font;
  QFontMetrics metrics;
  int ascent = 0;
  int height = 0;  // ascent + descent: the line height of DrawText
  unsigned generation = 0;  // FontGeneration() when it was resolved
};
const ResolvedFont& ResolveFont(const LOGFONT& lf);
// The identity of the calling thread's font cache.
const void* ThisThreadFontCache();
// Changes whenever the default family changes (resolved fonts of an older generation are stale).
unsigned FontGeneration();

}  // namespace platform

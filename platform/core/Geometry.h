#pragma once
// CPoint, CSize and CRect with the MFC geometry: a rectangle covers left <= x < right and
// top <= y < bottom (right and bottom are exclusive), so Width() is right - left and an empty
// rectangle is one with Width() <= 0 or Height() <= 0. Operations do not normalise unless they say so.

#include <algorithm>

#include "platform/core/WinTypes.h"

class CSize;
class CRect;

class CPoint : public POINT
{
public:
  CPoint() = default;
  CPoint(LONG initX, LONG initY) { x = initX; y = initY; }
  CPoint(const POINT& p) { x = p.x; y = p.y; }
  explicit CPoint(const SIZE& s) { x = s.cx; y = s.cy; }
  // A point packed in a DWORD as x in the low word and y in the high word (signed 16 bits each).
  explicit CPoint(DWORD packed) { x = (short)LOWORD(packed); y = (short)HIWORD(packed); }

  void Offset(LONG dx, LONG dy) { x += dx; y += dy; }
  void Offset(const POINT& p) { Offset(p.x, p.y); }
  void Offset(const SIZE& s) { Offset(s.cx, s.cy); }
  void SetPoint(LONG X, LONG Y) { x = X; y = Y; }

  bool operator==(const POINT& p) const { return x == p.x && y == p.y; }
  bool operator!=(const POINT& p) const { return !(*this == p); }
  void operator+=(const SIZE& s) { x += s.cx; y += s.cy; }
  void operator-=(const SIZE& s) { x -= s.cx; y -= s.cy; }
  void operator+=(const POINT& p) { x += p.x; y += p.y; }
  void operator-=(const POINT& p) { x -= p.x; y -= p.y; }
  CPoint operator+(const SIZE& s) const { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(const SIZE& s) const { return CPoint(x - s.cx, y - s.cy); }
  CPoint operator-() const { return CPoint(-x, -y); }
  CPoint operator+(const POINT& p) const { return CPoint(x + p.x, y + p.y); }
  inline CSize operator-(const POINT& p) const;
  inline CRect operator+(const RECT& r) const;
  inline CRect operator-(const RECT& r) const;
};

class CSize : public SIZE
{
public:
  CSize() = default;
  CSize(LONG initCX, LONG initCY) { cx = initCX; cy = initCY; }
  CSize(const SIZE& s) { cx = s.cx; cy = s.cy; }
  explicit CSize(const POINT& p) { cx = p.x; cy = p.y; }

  void SetSize(LONG CX, LONG CY) { cx = CX; cy = CY; }
  bool operator==(const SIZE& s) const { return cx == s.cx && cy == s.cy; }
  bool operator!=(const SIZE& s) const { return !(*this == s); }
  void operator+=(const SIZE& s) { cx += s.cx; cy += s.cy; }
  void operator-=(const SIZE& s) { cx -= s.cx; cy -= s.cy; }
  CSize operator+(const SIZE& s) const { return CSize(cx + s.cx, cy + s.cy); }
  CSize operator-(const SIZE& s) const { return CSize(cx - s.cx, cy - s.cy); }
  CSize operator-() const { return CSize(-cx, -cy); }
  CPoint operator+(const POINT& p) const { return CPoint(cx + p.x, cy + p.y); }
  CPoint operator-(const POINT& p) const { return CPoint(cx - p.x, cy - p.y); }
  inline CRect operator+(const RECT& r) const;
  inline CRect operator-(const RECT& r) const;
};

class CRect : public RECT
{
public:
  CRect() = default;
  CRect(LONG l, LONG t, LONG r, LONG b) { left = l; top = t; right = r; bottom = b; }
  CRect(const RECT& r) { left = r.left; top = r.top; right = r.right; bottom = r.bottom; }
  CRect(const RECT* r) { if (r) *this = CRect(*r); }
  CRect(POINT p, SIZE s) { left = p.x; top = p.y; right = p.x + s.cx; bottom = p.y + s.cy; }
  CRect(POINT topLeft, POINT bottomRight)
  {
    left = topLeft.x; top = topLeft.y; right = bottomRight.x; bottom = bottomRight.y;
  }

  LONG Width() const { return right - left; }
  LONG Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  // Writable corners, as in MFC (the rectangle's first and second halves seen as points).
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
  CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }

  operator RECT*() { return this; }
  operator const RECT*() const { return this; }

  // Empty: no area (width or height <= 0). Null: all four coordinates are 0.
  BOOL IsRectEmpty() const { return left >= right || top >= bottom; }
  BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
  BOOL PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  BOOL EqualRect(const RECT* r) const
  {
    return r && left == r->left && top == r->top && right == r->right && bottom == r->bottom;
  }

  void SetRect(LONG l, LONG t, LONG r, LONG b) { left = l; top = t; right = r; bottom = b; }
  void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
  void SetRectEmpty() { left = top = right = bottom = 0; }
  void CopyRect(const RECT* r) { if (r) *this = CRect(*r); }

  void InflateRect(LONG x, LONG y) { left -= x; top -= y; right += x; bottom += y; }
  void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
  void InflateRect(const RECT* r)
  {
    left -= r->left; top -= r->top; right += r->right; bottom += r->bottom;
  }
  void InflateRect(LONG l, LONG t, LONG r, LONG b) { left -= l; top -= t; right += r; bottom += b; }
  void DeflateRect(LONG x, LONG y) { InflateRect(-x, -y); }
  void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
  void DeflateRect(const RECT* r)
  {
    left += r->left; top += r->top; right -= r->right; bottom -= r->bottom;
  }
  void DeflateRect(LONG l, LONG t, LONG r, LONG b) { left += l; top += t; right -= r; bottom -= b; }

  void OffsetRect(LONG x, LONG y) { left += x; right += x; top += y; bottom += y; }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
  void MoveToX(LONG x) { right = Width() + x; left = x; }
  void MoveToY(LONG y) { bottom = Height() + y; top = y; }
  void MoveToXY(LONG x, LONG y) { MoveToX(x); MoveToY(y); }
  void MoveToXY(POINT p) { MoveToXY(p.x, p.y); }

  // Swaps left/right and top/bottom where they are reversed.
  void NormalizeRect()
  {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }

  // The common area of a and b; when they do not overlap the result is set empty (all zero) and
  // FALSE is returned. An empty input never intersects.
  BOOL IntersectRect(const RECT* a, const RECT* b)
  {
    CRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
            std::min(a->bottom, b->bottom));
    if (CRect(a).IsRectEmpty() || CRect(b).IsRectEmpty() || r.IsRectEmpty()) {
      SetRectEmpty();
      return FALSE;
    }
    *this = r;
    return TRUE;
  }
  // The smallest rectangle holding both; empty inputs are ignored. FALSE when the result is empty.
  BOOL UnionRect(const RECT* a, const RECT* b)
  {
    const bool emptyA = CRect(a).IsRectEmpty(), emptyB = CRect(b).IsRectEmpty();
    if (emptyA && emptyB) {
      SetRectEmpty();
      return FALSE;
    }
    if (emptyA) { *this = CRect(b); return TRUE; }
    if (emptyB) { *this = CRect(a); return TRUE; }
    SetRect(std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom));
    return TRUE;
  }

  CRect& operator=(const RECT& r)
  {
    left = r.left; top = r.top; right = r.right; bottom = r.bottom;
    return *this;
  }
  bool operator==(const RECT& r) const { return EqualRect(&r); }
  bool operator!=(const RECT& r) const { return !EqualRect(&r); }
  void operator+=(POINT p) { OffsetRect(p.x, p.y); }
  void operator+=(SIZE s) { OffsetRect(s.cx, s.cy); }
  void operator+=(const RECT* r) { InflateRect(r); }
  void operator-=(POINT p) { OffsetRect(-p.x, -p.y); }
  void operator-=(SIZE s) { OffsetRect(-s.cx, -s.cy); }
  void operator-=(const RECT* r) { DeflateRect(r); }
  void operator&=(const RECT& r) { CRect a(*this); IntersectRect(&a, &r); }
  void operator|=(const RECT& r) { CRect a(*this); UnionRect(&a, &r); }
  CRect operator+(POINT p) const { CRect r(*this); r.OffsetRect(p.x, p.y); return r; }
  CRect operator-(POINT p) const { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
  CRect operator+(SIZE s) const { CRect r(*this); r.OffsetRect(s.cx, s.cy); return r; }
  CRect operator-(SIZE s) const { CRect r(*this); r.OffsetRect(-s.cx, -s.cy); return r; }
  CRect operator+(const RECT* rc) const { CRect r(*this); r.InflateRect(rc); return r; }
  CRect operator-(const RECT* rc) const { CRect r(*this); r.DeflateRect(rc); return r; }
  CRect operator&(const RECT& other) const { CRect r; r.IntersectRect(this, &other); return r; }
  CRect operator|(const RECT& other) const { CRect r; r.UnionRect(this, &other); return r; }
};

inline CSize CPoint::operator-(const POINT& p) const { return CSize(x - p.x, y - p.y); }
inline CRect CPoint::operator+(const RECT& r) const { CRect c(r); c.OffsetRect(x, y); return c; }
inline CRect CPoint::operator-(const RECT& r) const { CRect c(r); c.OffsetRect(-x, -y); return c; }
inline CRect CSize::operator+(const RECT& r) const { CRect c(r); c.OffsetRect(cx, cy); return c; }
inline CRect CSize::operator-(const RECT& r) const { CRect c(r); c.OffsetRect(-cx, -cy); return c; }

// Free helpers with the Windows names, for code that works on plain RECTs.
inline BOOL SetRect(RECT* r, int l, int t, int rt, int b)
{
  if (!r) return FALSE;
  r->left = l; r->top = t; r->right = rt; r->bottom = b;
  return TRUE;
}
inline BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }
inline BOOL IsRectEmpty(const RECT* r) { return !r || r->left >= r->right || r->top >= r->bottom; }
inline BOOL PtInRect(const RECT* r, POINT p) { return r && CRect(*r).PtInRect(p); }
inline BOOL OffsetRect(RECT* r, int dx, int dy)
{
  if (!r) return FALSE;
  r->left += dx; r->right += dx; r->top += dy; r->bottom += dy;
  return TRUE;
}
inline BOOL InflateRect(RECT* r, int dx, int dy)
{
  if (!r) return FALSE;
  r->left -= dx; r->right += dx; r->top -= dy; r->bottom += dy;
  return TRUE;
}
inline BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b)
{
  CRect r;
  BOOL ok = r.IntersectRect(a, b);
  *out = r;
  return ok;
}
inline BOOL UnionRect(RECT* out, const RECT* a, const RECT* b)
{
  CRect r;
  BOOL ok = r.UnionRect(a, b);
  *out = r;
  return ok;
}
inline BOOL EqualRect(const RECT* a, const RECT* b) { return a && b && CRect(*a).EqualRect(b); }
inline BOOL CopyRect(RECT* dst, const RECT* src)
{
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}

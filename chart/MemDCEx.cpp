/*
 * Draws into an off-screen bitmap that stands for one rectangle of a target DC, then copies
 * finished areas across. Callers keep using the target's coordinates, since the window origin is
 * shifted to the rectangle's corner. Drawing can be limited to a set of parts, and areas left
 * undrawn are collected until a caller takes them. In pick mode the same shapes are painted in a
 * colour made from a curve's id, between a begin and an end call that swap the pen and brush.
 */
#include "chart/MemDCEx.h"

#include "chart/DrawingCurve.h"

#include <algorithm>

CMemDCEx::CMemDCEx(CDC* pTarget, const CRect* pRect, BOOL bPickMode)
    : m_rcExclude(0, 0, 0, 0), m_bPickMode(bPickMode), m_pTarget(pTarget), m_rect(pRect ? *pRect : CRect(0, 0, 0, 0))
{
  CreateCompatibleDC(pTarget);
  m_bitmap.CreateCompatibleBitmap(pTarget, m_rect.Width(), m_rect.Height());
  m_pOldBitmap = SelectObject(&m_bitmap);
  // The surface draws in the target's coordinates: its top-left pixel is the rectangle's top-left.
  SetWindowOrg(m_rect.left, m_rect.top);
}

CMemDCEx::~CMemDCEx()
{
  // A GDI object must not be deleted while selected, so the pick pen and brush, then the bitmap,
  // are swapped out before anything is destroyed.
  if (m_pOldPen) EndPickDraw();
  if (m_pOldBitmap) SelectObject(m_pOldBitmap);
  DeleteDC();
  m_bitmap.DeleteObject();
}

void CMemDCEx::Flush() { Flush(m_rect); }

void CMemDCEx::Flush(CRect rect) { Flush(rect, m_pTarget); }

void CMemDCEx::Flush(CRect rect, CDC* pTarget)
{
  if (!pTarget) return;
  // An exclude rectangle of no width means nothing is excluded, and the target's clip region is
  // left untouched.
  const bool exclude = m_rcExclude.Width() > 0;
  int saved = 0;
  if (exclude) {
    saved = pTarget->SaveDC();
    pTarget->ExcludeClipRect(&m_rcExclude);
  }
  pTarget->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), this, rect.left, rect.top, SRCCOPY);
  if (exclude) pTarget->RestoreDC(saved);
}

// Null lifts the limit, while an empty array keeps it switched on with no parts in it. The parts
// are copied, so the caller's array need not outlive the call.
void CMemDCEx::SetDrawLimit(const CArray<CRect, CRect&>* pParts)
{
  m_bLimit = pParts != nullptr;
  if (pParts)
    m_aLimit.Copy(*pParts);
  else
    m_aLimit.RemoveAll();
}

void CMemDCEx::AddUndrawn(const CArray<CRect, CRect&>& parts)
{
  // Pushes to one bar leave the same few rectangles again and again: a part held by one already kept adds nothing.
  constexpr INT_PTR kMostParts = 48;
  for (INT_PTR i = 0; i < parts.GetSize(); i++) {
    CRect part;
    if (!part.IntersectRect(&parts[i], &m_rect)) continue;
    bool held = false;
    // Runs from the end so that RemoveAt shifts only entries already visited.
    for (INT_PTR k = m_aUndrawn.GetSize() - 1; k >= 0; k--) {
      const CRect& kept = m_aUndrawn[k];
      if (part.left >= kept.left && part.right <= kept.right && part.top >= kept.top && part.bottom <= kept.bottom) {
        held = true;
        break;
      }
      if (kept.left >= part.left && kept.right <= part.right && kept.top >= part.top && kept.bottom <= part.bottom)
        m_aUndrawn.RemoveAt(k);
    }
    if (!held) m_aUndrawn.Add(part);
  }
  // Past 48 parts the list collapses to the whole surface, which covers every part at the cost of
  // a larger area.
  if (m_aUndrawn.GetSize() > kMostParts) {
    m_aUndrawn.RemoveAll();
    CRect whole = m_rect;
    m_aUndrawn.Add(whole);
  }
}

// Hands the collected parts over and empties the list, so each part is reported once.
void CMemDCEx::TakeUndrawn(CArray<CRect, CRect&>& out)
{
  out.Copy(m_aUndrawn);
  m_aUndrawn.RemoveAll();
}

void CMemDCEx::DrawLine(int x1, int y1, int x2, int y2)
{
  MoveTo(x1, y1);
  LineTo(x2, y2);
}

void CMemDCEx::CountStep(int, int, LPARAM data) { reinterpret_cast<CMemDCEx*>(data)->m_iDotCount++; }

void CMemDCEx::DotLineStep(int x, int y, LPARAM data)
{
  auto* self = reinterpret_cast<CMemDCEx*>(data);
  // The last pixel is drawn whatever the step, so the line's end stays visible: 8 pixels at step 3
  // light indexes 0, 3, 6 and 7.
  if ((self->m_iDotIndex % self->m_iDotStep == 0 || self->m_iDotIndex == self->m_iDotCount - 1) &&
      self->MayTouch(CRect(x, y, x, y)))
    self->SetPixelV(x, y, self->m_clrDot);
  self->m_iDotIndex++;
}

void CMemDCEx::DrawDotLine(int x1, int y1, int x2, int y2, int nStep, COLORREF clr)
{
  m_clrDot = clr;
  // A step of zero would divide by zero in DotLineStep.
  m_iDotStep = nStep < 1 ? 1 : nStep;
  m_iDotCount = 0;
  m_iDotIndex = 0;
  // The first pass only counts the pixels, because the second must know which one is last.
  LineDDA(x1, y1, x2, y2, &CMemDCEx::CountStep, reinterpret_cast<LPARAM>(this));
  LineDDA(x1, y1, x2, y2, &CMemDCEx::DotLineStep, reinterpret_cast<LPARAM>(this));
}

void CMemDCEx::WideLineStep(int x, int y, LPARAM data)
{
  auto* self = reinterpret_cast<CMemDCEx*>(data);
  if (!self->MayTouch(CRect(x - 1, y, x + 1, y))) return;
  self->SetPixelV(x, y, self->m_clrCentre);
  self->SetPixelV(x - 1, y, self->m_clrSide);
  self->SetPixelV(x + 1, y, self->m_clrSide);
}

void CMemDCEx::DrawWideLine(int x1, int y1, int x2, int y2, COLORREF clrCentre, COLORREF clrSide)
{
  m_clrCentre = clrCentre;
  m_clrSide = clrSide;
  LineDDA(x1, y1, x2, y2, &CMemDCEx::WideLineStep, reinterpret_cast<LPARAM>(this));
}

// A filled rectangle covers its right and bottom edges exclusive: one of no size draws nothing.
void CMemDCEx::FillSolid(CRect rect, COLORREF clr)
{
  if (MayTouch(rect)) FillSolidRect(&rect, clr);
}

void CMemDCEx::FillSolidPicked(CRect rect, COLORREF clr)
{
  if (MayTouch(rect)) FillSolidRect(&rect, m_bPickMode ? m_clrPick : clr);
}

void CMemDCEx::DrawFrame(int left, int top, int right, int bottom)
{
  // The outline's pixels, widened by a pen of a few pixels.
  constexpr int kPenReach = 4;
  if (!MayTouch(CRect(std::min(left, right) - kPenReach, std::min(top, bottom) - kPenReach,
                      std::max(left, right) + kPenReach, std::max(top, bottom) + kPenReach))) {
    if (left != right || top != bottom) MoveTo(left, top);  // where the outline leaves the pen
    return;
  }
  // LineTo between equal points draws nothing, so a frame of no size is set as one pixel in the
  // current pen's colour.
  if (left == right && top == bottom) {
    LOGPEN pen;
    CPen* current = GetCurrentPen();
    if (current) current->GetLogPen(&pen);
    SetPixelV(left, top, pen.lopnColor);
    return;
  }
  MoveTo(left, top);
  LineTo(right, top);
  LineTo(right, bottom);
  LineTo(left, bottom);
  LineTo(left, top);
}

void CMemDCEx::DrawFrame(int left, int top, int right, int bottom, COLORREF clr)
{
  if (left == right && top == bottom) {
    SetPixelV(left, top, clr);
    return;
  }
  CPen pen(PS_SOLID, 1, clr);
  CPen* old = SelectObject(&pen);
  DrawFrame(left, top, right, bottom);
  SelectObject(old);
}

void CMemDCEx::BeginPickDraw(CDrawingCurve* pCurve, int nWidth)
{
  if (!m_bPickMode) return;
  if (m_pOldPen) EndPickDraw();
  // The curve's id itself serves as the colour; 0 stands for no curve.
  m_clrPick = pCurve ? (COLORREF)pCurve->GetID() : 0;
  LOGPEN logPen;
  if (CPen* current = GetCurrentPen()) current->GetLogPen(&logPen);
  logPen.lopnColor = m_clrPick;
  logPen.lopnStyle = PS_SOLID;
  logPen.lopnWidth.x = nWidth;
  m_penPick.DeleteObject();
  m_penPick.CreatePenIndirect(&logPen);
  m_pOldPen = SelectObject(&m_penPick);
  LOGBRUSH logBrush;
  if (CBrush* current = GetCurrentBrush()) current->GetLogBrush(&logBrush);
  logBrush.lbColor = m_clrPick;
  m_brushPick.DeleteObject();
  m_brushPick.CreateBrushIndirect(&logBrush);
  m_pOldBrush = SelectObject(&m_brushPick);
}

void CMemDCEx::EndPickDraw()
{
  // m_pOldPen doubles as the flag that a pick draw is open, so an extra call does nothing.
  if (!m_bPickMode || !m_pOldPen) return;
  SelectObject(m_pOldPen);
  SelectObject(m_pOldBrush);
  m_pOldPen = nullptr;
  m_pOldBrush = nullptr;
  m_penPick.DeleteObject();
  m_brushPick.DeleteObject();
}

BOOL CMemDCEx::Polyline(const POINT* pPoints, int nCount)
{
  if (nCount <= 0 || !pPoints) return FALSE;
  // GDI's Polyline needs at least two points, so a single point is passed twice.
  if (nCount == 1) {
    const POINT twice[2] = {pPoints[0], pPoints[0]};
    return CDC::Polyline(twice, 2);
  }
  return CDC::Polyline(pPoints, nCount);
}

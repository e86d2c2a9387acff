#pragma once
// CMemDCEx: the chart engine's off-screen drawing surface: a memory DC over its own bitmap of a rectangle's
// size, tied to a target DC into which Flush copies its picture. The region tree keeps three per chart view:
// the screen buffer (target: the window's client DC), the chart buffer (target: the screen buffer) and the pick
// buffer, in which every pickable object is drawn a second time in a colour equal to its curve id.
//
// The layer's bitmaps are always 32-bit and keep every colour exactly, and its DC never antialiases, so a pick
// colour drawn here reads back unchanged with GetPixel (0x00BBGGRR throughout); pick mode needs no DIB section.
// Coordinates are those of the target: the surface covers the rectangle's area of it.
//
// The surface owns its bitmap and the pick pen and brush; the target must outlive it. UI thread only.

#include "platform/core/Array.h"
#include "platform/gui/DC.h"

class CDrawingCurve;

class CMemDCEx : public CDC
{
public:
  CMemDCEx(CDC* pTarget, const CRect* pRect, BOOL bPickMode);
  ~CMemDCEx() override;

  // Copies the whole rectangle, or rect only, into the target; the exclude rectangle (when its width is
  // positive) is left untouched in the target for the copy.
  void Flush();
  void Flush(CRect rect);
  // The same into another DC of the target's coordinates (the target's own target: a copy that skips it).
  void Flush(CRect rect, CDC* pTarget);

  BOOL IsPickMode() const { return m_bPickMode; }
  CDC* GetTarget() const { return m_pTarget; }
  const CRect& GetRect() const { return m_rect; }

  void DrawLine(int x1, int y1, int x2, int y2);
  void DrawLine(CPoint pt1, CPoint pt2) { DrawLine(pt1.x, pt1.y, pt2.x, pt2.y); }
  // Every nStep-th point of the line (end point excluded) and always its last point; a step below 1 counts as 1.
  void DrawDotLine(int x1, int y1, int x2, int y2, int nStep, COLORREF clr);
  void DrawDotLine(CPoint pt1, CPoint pt2, int nStep, COLORREF clr) { DrawDotLine(pt1.x, pt1.y, pt2.x, pt2.y, nStep, clr); }
  // Each point of the line in the centre colour with its left and right neighbours in the side colour.
  void DrawWideLine(int x1, int y1, int x2, int y2, COLORREF clrCentre, COLORREF clrSide);
  void DrawWideLine(CPoint pt1, CPoint pt2, COLORREF clrCentre, COLORREF clrSide)
  {
    DrawWideLine(pt1.x, pt1.y, pt2.x, pt2.y, clrCentre, clrSide);
  }
  void FillSolid(CRect rect, COLORREF clr);
  // The pick colour in pick mode, else clr.
  void FillSolidPicked(CRect rect, COLORREF clr);
  // The outline with the selected pen; a single point sets that pixel in the pen's colour.
  void DrawFrame(int left, int top, int right, int bottom);
  void DrawFrame(int left, int top, int right, int bottom, COLORREF clr);
  // Pick mode only: selects a solid pen of nWidth and a brush (of the selected brush's style) in the curve's id
  // colour; EndPickDraw puts the previous ones back. Each Begin is followed by one End.
  void BeginPickDraw(CDrawingCurve* pCurve, int nWidth);
  void EndPickDraw();
  // A single point draws a polyline of that point twice (a dot with a wide pen); no point draws nothing.
  BOOL Polyline(const POINT* pPoints, int nCount);

  // While a repaint redraws only parts of the picture (its clip is those parts), the parts themselves: the chart's
  // drawing steps that lie wholly outside them are skipped before they reach the DC, which would work out every
  // pixel of them only to clip it away. Null: no limit.
  void SetDrawLimit(const CArray<CRect, CRect&>* pParts);
  BOOL HasDrawLimit() const { return m_bLimit; }
  const CArray<CRect, CRect&>& GetDrawLimit() const { return m_aLimit; }
  // Whether anything of the rectangle (corners in either order; its right and bottom edges included, as a line's
  // end point and a frame's far edges are drawn) can show through the limit.
  BOOL MayTouch(const CRect& rect) const
  {
    if (!m_bLimit) return TRUE;
    const int left = rect.left < rect.right ? rect.left : rect.right;
    const int right = rect.left < rect.right ? rect.right : rect.left;
    const int top = rect.top < rect.bottom ? rect.top : rect.bottom;
    const int bottom = rect.top < rect.bottom ? rect.bottom : rect.top;
    for (INT_PTR i = 0; i < m_aLimit.GetSize(); i++) {
      const CRect& part = m_aLimit[i];
      if (left < part.right && right + 1 > part.left && top < part.bottom && bottom + 1 > part.top) return TRUE;
    }
    return FALSE;
  }

  // The parts a repaint left undrawn in this surface (the pick buffer is not drawn by the repaint of a pushed
  // price: only a hit test reads it, and the parts are drawn when one next does). Adding joins them where one holds
  // another; past a few dozen they become the whole surface. TakeUndrawn empties the list, ForgetUndrawn (after a
  // paint of everything) too.
  void AddUndrawn(const CArray<CRect, CRect&>& parts);
  BOOL HasUndrawn() const { return m_aUndrawn.GetSize() > 0; }
  void TakeUndrawn(CArray<CRect, CRect&>& out);
  void ForgetUndrawn() { m_aUndrawn.RemoveAll(); }

  // Area of the target that flushes leave untouched; used when its width is positive.
  CRect m_rcExclude;

private:
  static void DotLineStep(int x, int y, LPARAM data);
  static void CountStep(int x, int y, LPARAM data);
  static void WideLineStep(int x, int y, LPARAM data);

  BOOL m_bPickMode;
  BOOL m_bLimit = FALSE;
  CArray<CRect, CRect&> m_aLimit;
  CArray<CRect, CRect&> m_aUndrawn;
  CPen m_penPick;
  CPen* m_pOldPen = nullptr;
  CBrush m_brushPick;
  CBrush* m_pOldBrush = nullptr;
  COLORREF m_clrPick = 0;
  COLORREF m_clrDot = 0;
  int m_iDotStep = 1;
  int m_iDotCount = 0;
  int m_iDotIndex = 0;
  COLORREF m_clrCentre = 0;
  COLORREF m_clrSide = 0;
  CDC* m_pTarget;
  CRect m_rect;
  CBitmap m_bitmap;
  CBitmap* m_pOldBitmap = nullptr;
};

#pragma once
// CRgn: an area made of rectangles, for clipping and region fills.

#include <memory>

#include "platform/gui/GdiObject.h"

class QRegion;

#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// Region kinds returned by region and clipping operations.
#define RGN_ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

class CRgn : public CGdiObject
{
public:
  CRgn();
  ~CRgn() override;

  BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
  BOOL CreateRectRgnIndirect(LPCRECT lpRect);
  BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
  // The area inside a closed outline of nCount points (the pixels a GDI polygon fill covers);
  // nPolyFillMode ALTERNATE or WINDING.
  BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nPolyFillMode);
  void SetRectRgn(int x1, int y1, int x2, int y2);
  // Combines two regions into this one (which must have been created); returns the region kind.
  int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
  int OffsetRgn(int x, int y);
  BOOL PtInRegion(int x, int y) const;
  BOOL RectInRegion(LPCRECT lpRect) const;
  int GetRgnBox(LPRECT lpRect) const;

  const QRegion* Region() const { return m_region.get(); }
  static CRgn* FromHandle(HRGN h) { return static_cast<CRgn*>(CGdiObject::FromHandle(h)); }

  BOOL DeleteObject() override;
  UINT GetObjectType() const override { return OBJ_REGION; }

private:
  std::unique_ptr<QRegion> m_region;
};

/*
 * Wraps a QRegion in a GDI region object. The Create methods allocate the region and mark the
 * object created; the other operations need that region and answer RGN_ERROR, FALSE or nothing at
 * all without it. Operations that reshape or measure the region return its kind, worked out from
 * the number of rectangles it consists of.
 */
#include "platform/gui/Rgn.h"

#include <QPolygon>
#include <QRegion>

#include "platform/gui/QtBridge.h"

namespace {

int KindOf(const QRegion& r)
{
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Sorts the corners, so they may be given in any order.
QRect Normalised(int x1, int y1, int x2, int y2)
{
  return platform::ToQRect(CRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)));
}

}  // namespace

CRgn::CRgn() = default;
CRgn::~CRgn() = default;

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
  m_region = std::make_unique<QRegion>(Normalised(x1, y1, x2, y2));
  MarkCreated();
  return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
  if (!lpRect) return FALSE;
  return CreateRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
  m_region = std::make_unique<QRegion>(Normalised(x1, y1, x2, y2), QRegion::Ellipse);
  MarkCreated();
  return TRUE;
}

BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nPolyFillMode)
{
  // Fewer than three points enclose no area; an earlier region then stays as it was.
  if (!lpPoints || nCount < 3) return FALSE;
  QPolygon polygon;
  for (int i = 0; i < nCount; ++i) polygon << QPoint(lpPoints[i].x, lpPoints[i].y);
  // Any mode other than 2 fills by the odd-even rule.
  m_region = std::make_unique<QRegion>(polygon, nPolyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
  MarkCreated();
  return TRUE;
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
  if (!m_region) return;
  *m_region = QRegion(Normalised(x1, y1, x2, y2));
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
  if (!m_region || !pRgn1 || !pRgn1->m_region) return RGN_ERROR;
  // Working on copies lets this region also be one of the two sources.
  const QRegion a = *pRgn1->m_region;
  // A copy does not look at pRgn2, which may be null here.
  if (nCombineMode == RGN_COPY) {
    *m_region = a;
    return KindOf(*m_region);
  }
  if (!pRgn2 || !pRgn2->m_region) return RGN_ERROR;
  const QRegion b = *pRgn2->m_region;
  // With a from x 0 to 10 and b from 5 to 15 at equal heights, AND leaves 5 to 10, OR one
  // rectangle from 0 to 15 (SIMPLEREGION), and XOR two pieces (COMPLEXREGION).
  switch (nCombineMode) {
    case RGN_AND: *m_region = a.intersected(b); break;
    case RGN_OR: *m_region = a.united(b); break;
    case RGN_XOR: *m_region = a.xored(b); break;
    case RGN_DIFF: *m_region = a.subtracted(b); break;
    // An unknown mode leaves this region unchanged.
    default: return RGN_ERROR;
  }
  return KindOf(*m_region);
}

int CRgn::OffsetRgn(int x, int y)
{
  if (!m_region) return RGN_ERROR;
  m_region->translate(x, y);
  return KindOf(*m_region);
}

BOOL CRgn::PtInRegion(int x, int y) const { return m_region && m_region->contains(QPoint(x, y)); }

BOOL CRgn::RectInRegion(LPCRECT lpRect) const
{
  // Any overlap counts; the rectangle need not lie wholly inside.
  return m_region && lpRect && m_region->intersects(platform::ToQRect(*lpRect));
}

int CRgn::GetRgnBox(LPRECT lpRect) const
{
  if (!m_region || !lpRect) return RGN_ERROR;
  *lpRect = platform::FromQRect(m_region->boundingRect());
  return KindOf(*m_region);
}

BOOL CRgn::DeleteObject()
{
  m_region.reset();
  return CGdiObject::DeleteObject();
}

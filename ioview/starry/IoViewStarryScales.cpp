// The scatter chart's scales: value ranges and unit divisors, values to pixels and back on a normal or a
// logarithmic scale, the star map and the hit test.
#include "ioview/starry/IoViewStarry.h"

#include <algorithm>
#include <cmath>

#include "common/Language.h"
#include "model/Merch.h"

namespace {

constexpr double kStarryFloatMax = 3.4028234663852886e38;
constexpr double kStarryUnitStep = 10000.0;

// sign(v) x log10(|v| + 1), the logarithm in single precision of the argument rounded to float.
double StarryLogScale(double v)
{
  // The 1 added keeps the argument at 1 or more, so 0 maps to 0 and the sign can be put back
  // afterwards: 99 gives 2 and -99 gives -2.
  const double t = (double)std::log10((float)(std::fabs(v) + 1.0));
  return v < 0 ? -t : t;
}

// The value of a scale offset: 10^t - 1 above 0, 1 - 10^-t below, the power in single precision.
double StarryLogValue(double t)
{
  // Undoes StarryLogScale branch by branch: 2 gives 100 - 1 = 99, -2 gives 1 - 100 = -99.
  return t >= 0 ? (double)std::pow(10.0f, (float)t) - 1.0 : 1.0 - (double)std::pow(10.0f, (float)-t);
}

// One axis of ValueToPoint: the offset from the start pixel, or false outside the range.
bool StarryAxisOffset(double v, double lo, double hi, int size, bool log, double& offset)
{
  if (v < lo || v > hi) return false;
  const double tv = log ? StarryLogScale(v) : v;
  const double tlo = log ? StarryLogScale(lo) : lo;
  const double span = (log ? StarryLogScale(hi) : hi) - tlo;
  // With 400 pixels over 0 to 99 on the logarithmic scale, 9 lies at 400 x 1 / 2 = 200. A range of
  // one single value has no span and puts its stars on the start pixel.
  offset = span > 0 ? size * (tv - tlo) / span : 0.0;
  return true;
}

// One axis of PointToValue from an offset into the strip.
double StarryAxisValue(double offset, double lo, double hi, int size, bool log)
{
  if (!log) return size > 0 ? lo + offset * (hi - lo) / size : lo;
  if (size < 1) return lo;
  const double tlo = StarryLogScale(lo);
  const double t = tlo + offset * (StarryLogScale(hi) - tlo) / size;
  // Single-precision rounding can carry the result just past an end of the range, where
  // ValueToPoint would refuse it, so it is held inside.
  return std::clamp(StarryLogValue(t), lo, hi);
}

}  // namespace

void CIoViewStarry::RecalcRange(BOOL bRedraw)
{
  double xMin = kStarryFloatMax, xMax = -kStarryFloatMax, yMin = kStarryFloatMax, yMax = -kStarryFloatMax;
  bool any = false;
  for (int i = 0; i < m_Block.m_aMerchs.GetSize(); ++i) {
    CMerch* merch = m_Block.m_aMerchs[i];
    double x = 0, y = 0;
    if (!merch->m_pRealtimePrice || !GetStarXY(merch, &x, &y)) continue;
    any = true;
    xMin = std::min(xMin, x);
    xMax = std::max(xMax, x);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
  }
  // Without a star the bounds would stay at their reversed starting extremes.
  if (!any) xMin = xMax = yMin = yMax = 0;
  SetRange(xMin, xMax, yMin, yMax, bRedraw);
}

void CIoViewStarry::SetRange(double dXMin, double dXMax, double dYMin, double dYMax, BOOL bRedraw)
{
  m_dXMin = dXMin;
  m_dXMax = dXMax;
  m_dYMin = dYMin;
  m_dYMax = dYMax;
  m_bXValid = m_bYValid = 1;
  // Units follow the maximum alone: 25,000,000 is divided once, 2,500 is below the step, and the
  // unit stays 10,000. A maximum under 10,000, a negative one included, keeps unit 1.
  m_dXUnit = m_dYUnit = 1.0;
  while (m_dYMax / m_dYUnit >= kStarryUnitStep) m_dYUnit *= kStarryUnitStep;
  while (m_dXMax / m_dXUnit >= kStarryUnitStep) m_dXUnit *= kStarryUnitStep;
  // PlaceStar writes successes only, so stars outside the new range would keep their old
  // rectangles without this.
  m_mapStars.clear();
  // Needed even though PlaceStar marks the grid too: if no star finds a place, the emptied map
  // would go unnoticed.
  m_HitGrid.MarkStale();
  PlaceStars(m_Block.m_aMerchs);
  if (bRedraw) RefreshAll();
}

bool CIoViewStarry::CheckRangeExtend(CMerch* pMerch, BOOL bSchedule)
{
  double x = 0, y = 0;
  if (!GetStarXY(pMerch, &x, &y)) return false;
  // The ends count as inside, as in StarryAxisOffset; the range itself is left alone here, and at
  // most the timer is started.
  const bool outside = x < m_dXMin || x > m_dXMax || y < m_dYMin || y > m_dYMax;
  if (outside && bSchedule && GetSafeHwnd()) SetTimer(KTimerIdStarryRange, KTimerPeriodStarryRange);
  return outside;
}

void CIoViewStarry::SetCoordinate(int iMode, BOOL bRedraw)
{
  if ((iMode != 0 && iMode != 1) || iMode == m_iCoordinate) return;
  m_iCoordinate = iMode;
  // Without a redraw the stored rectangles keep the positions of the former scale until the stars
  // are placed again.
  if (!bRedraw) return;
  PlaceStars(m_Block.m_aMerchs);
  RefreshAll();
}

bool CIoViewStarry::ValueToPoint(double dX, double dY, CPoint& pt) const
{
  const bool log = m_iCoordinate == 1;
  double ox = 0, oy = 0;
  const bool xIn = StarryAxisOffset(dX, m_dXMin, m_dXMax, m_rcXAxis.Width(), log, ox);
  const bool yIn = StarryAxisOffset(dY, m_dYMin, m_dYMax, m_rcYAxis.Height(), log, oy);
  // The axes are judged apart, so one coordinate can be -1 while the other is good. Pixels grow
  // downwards, hence the subtraction from the bottom for y.
  pt.x = xIn ? (int)(m_rcXAxis.left + ox) : -1;
  pt.y = yIn ? (int)(m_rcYAxis.bottom - oy) : -1;
  return xIn && yIn;
}

bool CIoViewStarry::PointToValue(int x, int y, double* pX, double* pY) const
{
  const bool log = m_iCoordinate == 1;
  const bool xOk = x >= m_rcXAxis.left && x <= m_rcXAxis.right;
  if (pX) *pX = xOk ? StarryAxisValue(x - m_rcXAxis.left, m_dXMin, m_dXMax, m_rcXAxis.Width(), log) : m_dXMin;
  // Without pY the y position is not checked at all and the answer speaks for x alone.
  if (pY) {
    *pY = m_dYMin;
    if (y < m_rcYAxis.top || y > m_rcYAxis.bottom) return false;
    *pY = StarryAxisValue(m_rcYAxis.bottom - y, m_dYMin, m_dYMax, m_rcYAxis.Height(), log);
  }
  return xOk;
}

bool CIoViewStarry::PointToAxisValue(int x, int y, double* pX, double* pY) const
{
  const bool ok = PointToValue(x, y, pX, pY);
  if (pX && m_dXUnit != 0) *pX /= m_dXUnit;
  if (pY && m_dYUnit != 0) *pY /= m_dYUnit;
  return ok;
}

bool CIoViewStarry::GetStarCenter(CMerch* pMerch, CPoint& pt) const
{
  double x = 0, y = 0;
  pt = CPoint(-1, -1);
  if (!GetStarXY(pMerch, &x, &y)) return false;
  if (ValueToPoint(x, y, pt)) return true;
  // ValueToPoint may have filled one axis; callers get both coordinates or -1 twice.
  pt = CPoint(-1, -1);
  return false;
}

bool CIoViewStarry::GetStarRect(CMerch* pMerch, CRect& rc) const
{
  CPoint center;
  rc.SetRectEmpty();
  if (!GetStarCenter(pMerch, center)) return false;
  rc = CRect(center.x - m_iStarRadius, center.y - m_iStarRadius, center.x + m_iStarRadius, center.y + m_iStarRadius);
  return true;
}

bool CIoViewStarry::PlaceStar(CMerch* pMerch)
{
  CRect rc;
  if (!GetStarRect(pMerch, rc)) return false;
  m_mapStars[pMerch] = rc;
  m_HitGrid.MarkStale();
  return true;
}

int CIoViewStarry::PlaceStars(const CArray<CMerch*>& aMerchs)
{
  int placed = 0;
  for (int i = 0; i < aMerchs.GetSize(); ++i)
    if (PlaceStar(aMerchs[i])) ++placed;
  return placed;
}

bool CIoViewStarry::FindStarRect(CMerch* pMerch, CRect& rc) const
{
  auto it = m_mapStars.find(pMerch);
  if (it == m_mapStars.end()) return false;
  rc = it->second;
  return true;
}

CMerch* CIoViewStarry::HitTest(CPoint pt) { return m_HitGrid.Find(m_mapStars, pt); }

int CIoViewStarry::CountStarsIn(const CRect& rc) const
{
  int n = 0;
  for (const auto& [merch, star] : m_mapStars)
    if (rc.PtInRect(star.CenterPoint())) ++n;
  return n;
}

void CIoViewStarry::ChangeStarSize(BOOL bGrow)
{
  const int radius = std::clamp(m_iStarRadius + (bGrow ? 1 : -1), 2, 5);
  if (radius == m_iStarRadius) return;
  m_iStarRadius = radius;
  PlaceStars(m_Block.m_aMerchs);
  m_aPending.RemoveAll();
  m_bOverlayStale = true;
  if (GetSafeHwnd()) Invalidate();
}

CString CIoViewStarry::GetUnitCaption(double dUnit)
{
  CLanguage* language = CLanguage::Instance();
  // Exact comparison works because units are products of 10000 starting from 1, which a double
  // holds exactly at these sizes; 1e16 falls through to the plain number.
  if (dUnit == 1.0) return CString();
  if (dUnit == 1e4) return language->GetText(L"IoViewStarry_2498_0", L"[X 万]");
  if (dUnit == 1e8) return language->GetText(L"IoViewStarry_2502_0", L"[X 亿]");
  if (dUnit == 1e12) return language->GetText(L"IoViewStarry_2506_0", L"[X 万亿]");
  return CString::Formatted(L"[X%.0f]", dUnit);
}

/*
 * Converts between prices and pixel rows in two stages: a transform from price to axis units, then
 * a linear stretch of the axis range over a rectangle. PriceToY and YToPrice chain the stages in
 * opposite directions and stop at the first one that fails. SetParams fixes the type, range and
 * base that both directions share, so it must run before a conversion means anything.
 */
#include "chart/PriceToAxisYObject.h"

#include <cmath>

namespace {

// One axis unit is one step of 10 %: the single-precision 1.1 above the base and 0.9 below it, with their
// logarithms rounded to float.
const float kStepUp = 1.1f;
const float kStepDown = 0.9f;
const float kLogStepUp = (float)std::log((double)kStepUp);
const float kLogStepDown = (float)std::log((double)kStepDown);

}  // namespace

BOOL CPriceToAxisYObject::SetParams(int type, float min, float max, float base)
{
  if (type < ETypeLinear || type > ETypeRatioLog) return FALSE;
  m_eType = type;
  m_fMin = min;
  m_fMax = max;
  m_fBase = base;
  // A NaN in either bound makes this comparison false, so such a range counts as invalid.
  m_bValid = max >= min;
  if (type == ETypeLinear) {
    if (m_fBase == KNoValue) m_fBase = min;
  } else if (m_fBase == 0.0f || !m_bValid || m_fBase == KNoValue || !std::isfinite(m_fBase)) {
    // A base left at the no-value marker makes every conversion fail: a valid axis over it would report success.
    m_bValid = 0;
    m_fBase = KNoValue;
  }
  return TRUE;
}

bool CPriceToAxisYObject::operator==(const CPriceToAxisYObject& o) const
{
  return m_eType == o.m_eType && m_fMin == o.m_fMin && m_fMax == o.m_fMax && m_fBase == o.m_fBase &&
         m_bValid == o.m_bValid;
}

BOOL CPriceToAxisYObject::PriceToAxisValue(int type, float base, float value, float& axis)
{
  switch (type) {
    case ETypeLinear:
      axis = value;
      return TRUE;
    case ETypePercent:
      if (base == KNoValue || base == 0.0f) return FALSE;
      // Dividing by the absolute base keeps larger values higher on the axis when the base is
      // negative: base -10 and value -5 give 5 / 10 = 0.5.
      axis = (value - base) / std::fabs(base);
      return TRUE;
    case ETypeRatioLog: {
      if (base == KNoValue || base == 0.0f) return FALSE;
      const float ratio = value / base;
      if (ratio <= 0.0f) return FALSE;
      const float logRatio = std::log(ratio);
      // Both branches count steps away from the base. A ratio of 1.21 gives about 2; a ratio of
      // 0.81 has a negative logarithm, as has the 0.9 step, so the leading minus yields about -2.
      axis = ratio >= 1.0f ? logRatio / kLogStepUp : -logRatio / kLogStepDown;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

BOOL CPriceToAxisYObject::AxisValueToPrice(int type, float base, float axis, float& value)
{
  switch (type) {
    case ETypeLinear:
      value = axis;
      return TRUE;
    case ETypePercent:
      if (base == KNoValue) return FALSE;
      value = std::fabs(base) * axis + base;
      return TRUE;
    case ETypeRatioLog:
      if (base == KNoValue) return FALSE;
      value = axis >= 0.0f ? base * std::pow(kStepUp, axis) : base * std::pow(kStepDown, -axis);
      return TRUE;
    default:
      return FALSE;
  }
}

// For a linear axis this is the base itself; for the other two types it is 0, since the base is
// their origin.
BOOL CPriceToAxisYObject::GetBaseAxisValue(float& axis) const
{
  if (!m_bValid) return FALSE;
  return PriceToAxisValue(m_fBase, axis);
}

BOOL CPriceToAxisYObject::AxisValueToY(const CRect& rect, float axis, int& y, BOOL clip) const
{
  y = -1;
  if (clip) {
    const bool inside = m_fMax >= m_fMin ? (axis >= m_fMin && axis <= m_fMax) : (axis >= m_fMax && axis <= m_fMin);
    if (!inside) return FALSE;
  }
  // A flat range has no extent to divide by, so it is settled before the scaling below.
  if (m_fMax == m_fMin) {
    y = m_bFlatAtTop ? rect.top : rect.bottom;
    return TRUE;
  }
  const float offset = axis - m_fMin;
  // The offset is cut to whole pixels and counted up from the bottom. With top 0, bottom 100,
  // range 0 to 10 and axis 2.55, 25.5 becomes 25 and y is 75. The limits that follow pin values
  // outside the range to the nearest edge when clip is off.
  y = rect.bottom - (int)((float)rect.Height() * offset / (m_fMax - m_fMin));
  if (y < rect.top) y = rect.top;
  if (y > rect.bottom) y = rect.bottom;
  return TRUE;
}

BOOL CPriceToAxisYObject::YToAxisValue(const CRect& rect, int y, float& axis, BOOL clip) const
{
  axis = 0.0f;
  if (!m_bValid) return FALSE;
  if (clip && (y < rect.top || y > rect.bottom)) return FALSE;
  const int height = rect.Height();
  if (height <= 0) {
    axis = m_fMin;
    return TRUE;
  }
  // The reverse of AxisValueToY, exact only to the pixel: in a rectangle from 0 to 100 with range
  // 0 to 10, y 75 gives 2.5, even if 2.55 was drawn there.
  const float product = (float)(rect.bottom - y) * (m_fMax - m_fMin);
  axis = product / (float)height + m_fMin;
  return TRUE;
}

BOOL CPriceToAxisYObject::PriceToY(const CRect& rect, float value, int& y, BOOL clip) const
{
  float axis = 0.0f;
  // When the transform fails, y keeps the caller's old value, whereas a clipped value sets it to
  // -1; test the result before using y.
  if (!PriceToAxisValue(value, axis)) return FALSE;
  return AxisValueToY(rect, axis, y, clip);
}

BOOL CPriceToAxisYObject::YToPrice(const CRect& rect, int y, float& value, BOOL clip) const
{
  float axis = 0.0f;
  if (!YToAxisValue(rect, y, axis, clip)) return FALSE;
  return AxisValueToPrice(axis, value);
}

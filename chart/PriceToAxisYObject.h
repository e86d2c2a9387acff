#pragma once
// CPriceToAxisYObject: maps data values to y positions of a chart rectangle and back, through a value
// transform (linear, percentage of a base, ratio-log in 10 % steps around a base) and a linear range in the
// transformed units ("axis units") stretched over the rectangle. Every chart curve embeds one, and the views
// keep their own for axis labels, so labels and curves agree.
//
// A plain value, copied and compared word for word. Runs on the UI thread; the two logarithms are constants.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

class CPriceToAxisYObject
{
public:
  enum
  {
    ETypeLinear = 0,
    ETypePercent = 1,
    ETypeRatioLog = 2,
  };
  // The base of no value: the negative largest float.
  static constexpr float KNoValue = -3.4028235e38f;

  CPriceToAxisYObject() = default;

  // False, nothing changed, for a type outside 0..2. Linear: an unset base becomes min. Percentage and
  // ratio-log: a base of 0, a non-finite base or an unset base makes the object invalid and the base unset.
  BOOL SetParams(int type, float min, float max, float base);
  BOOL IsValid() const { return m_bValid; }
  int GetType() const { return m_eType; }
  float GetMin() const { return m_fMin; }
  float GetMax() const { return m_fMax; }
  // The lower and upper end of the axis range, in axis units.
  float GetMinAxisValue() const { return m_fMin; }
  float GetMaxAxisValue() const { return m_fMax; }
  float GetBase() const { return m_fBase; }
  // Where a flat range (min = max) puts every value: the rectangle's top (1) or its bottom (0).
  void SetFlatAtTop(int flatAtTop) { m_bFlatAtTop = flatAtTop; }

  bool operator==(const CPriceToAxisYObject& o) const;
  bool operator!=(const CPriceToAxisYObject& o) const { return !(*this == o); }

  // The transforms; on failure the output is not written.
  static BOOL PriceToAxisValue(int type, float base, float value, float& axis);
  static BOOL AxisValueToPrice(int type, float base, float axis, float& value);
  BOOL PriceToAxisValue(float value, float& axis) const { return PriceToAxisValue(m_eType, m_fBase, value, axis); }
  BOOL AxisValueToPrice(float axis, float& value) const { return AxisValueToPrice(m_eType, m_fBase, axis, value); }
  BOOL GetBaseAxisValue(float& axis) const;

  // Axis units to a y in the rectangle (limited to it); with clip, a value outside the range fails with y = -1.
  BOOL AxisValueToY(const CRect& rect, float axis, int& y, BOOL clip) const;
  // y to axis units; fails (axis 0) when not valid or, with clip, for a y outside the rectangle.
  BOOL YToAxisValue(const CRect& rect, int y, float& axis, BOOL clip) const;
  BOOL PriceToY(const CRect& rect, float value, int& y, BOOL clip = FALSE) const;
  BOOL YToPrice(const CRect& rect, int y, float& value, BOOL clip = FALSE) const;

private:
  int32_t m_eType = ETypeLinear;
  float m_fMin = 0.0f;
  float m_fMax = 0.0f;
  float m_fBase = KNoValue;
  int32_t m_bValid = 0;
  int32_t m_bFlatAtTop = 1;
};

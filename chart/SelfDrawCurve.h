#pragma once
// CSelfDrawCurve: a user-drawn line of a chart region, as the region uses it: whether it shows in the view, how it
// draws itself into the chart and pick buffers, and the "curve" element it stores. The tools that make and move
// lines, the record of a line and the figures come with the user-drawn line work, which derives from this.
// The region owns its lines. UI thread.

#include "chart/DrawingCurve.h"
#include "platform/core/String.h"

class CChartRegion;
class CDC;

class CSelfDrawCurve : public CDrawingCurve
{
public:
  explicit CSelfDrawCurve(CChartRegion* pRegion) : m_pRegion(pRegion) { m_iCurveType = 1; }
  ~CSelfDrawCurve() override = default;

  // Whether the line belongs to the merchandise and interval the view shows.
  virtual BOOL IsShownInView() const { return FALSE; }
  virtual void Draw(CChartRegion* pRegion, CDC* pDC, CDC* pPickDC) {}
  // The line's element, rebuilt from its record.
  virtual CString ToXml() { return CString(); }

  BOOL GetValueRangeByIds(int64_t, int64_t, float&, float&) override { return FALSE; }
  BOOL GetValueRange(float&, float&) override { return FALSE; }
  BOOL GetAxisRange(float&, float&) override { return FALSE; }
  void SetAxisRange(float, float, BOOL) override {}

  CChartRegion* GetRegion() const { return m_pRegion; }

protected:
  CChartRegion* m_pRegion;
};

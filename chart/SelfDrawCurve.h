#pragma once
// CSelfDrawCurve: a user-drawn line of a chart region: a CDrawingCurve (curve type 1) whose id is its pick colour,
// holding one T_SelfDrawData record. It shows only on charts of its merchandise and interval, draws its figure
// into the chart and pick buffers, tells which part a press grabbed and follows a drag.
//
// The region owns its lines; a line owns its record. UI thread.

#include <memory>

#include "chart/DrawingCurve.h"
#include "chart/SelfDrawData.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"

class CChartRegion;
class CDC;

class CSelfDrawCurve : public CDrawingCurve
{
public:
  explicit CSelfDrawCurve(CChartRegion* pRegion);
  ~CSelfDrawCurve() override;

  // Takes the record (null changes nothing).
  void SetDrawData(T_SelfDrawData* pData);
  T_SelfDrawData* GetDrawData() const { return m_pData.get(); }

  // The line belongs to the merchandise the view shows and the interval of its first data set.
  virtual BOOL IsShownInView() const;
  virtual void Draw(CChartRegion* pRegion, CDC* pDC, CDC* pPickDC);
  // The line's element, rebuilt from its record (empty without one).
  virtual CString ToXml();
  // The part a press at (x, y) grabs (E_SelfDrawPart), -1 without a record; remembered with the point.
  int HitTest(CChartRegion* pRegion, int x, int y);
  void OnDragMove(CChartRegion* pRegion, CDC* pScreenDC, CDC* pPickDC, int x, int y);
  void OnDragEnd(CChartRegion* pRegion, CDC* pScreenDC, CDC* pPickDC, int x, int y);
  int GetHitPart() const { return m_iHitPart; }

  BOOL GetValueRangeByIds(int64_t, int64_t, float&, float&) override { return FALSE; }
  BOOL GetValueRange(float&, float&) override { return FALSE; }
  BOOL GetAxisRange(float&, float&) override { return FALSE; }
  void SetAxisRange(float, float, BOOL) override {}

  CChartRegion* GetRegion() const { return m_pRegion; }
  BOOL IsSelected() const { return (m_iFlag & (uint32_t)KSelected) != 0; }

protected:
  int m_iHitPart = SDP_Whole;
  CPoint m_ptPress{-1, -1};
  std::unique_ptr<T_SelfDrawData> m_pData;
  CChartRegion* m_pRegion;
};

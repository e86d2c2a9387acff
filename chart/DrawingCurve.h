#pragma once
// CDrawingCurve: the base of everything drawn inside a chart region that the user can pick: chart curves
// (CChartCurve) and user-drawn lines (CSelfDrawCurve). Every curve takes a process-wide unique id, from 0x999999
// up, never handed out again; the id doubles as its pick colour (0x00BBGGRR) in the view's pick buffer, and
// FindCurve turns a picked colour back into the live curve. The one exception: the curve that replaces a line when
// an indicator is computed again takes over the id of the curve it replaces, once that is gone, so that the pick
// colours the last paint left for the line still find it.
//
// The id counter and the id map are process-wide and unlocked: curves are made and destroyed on the UI thread.

#include <cstdint>

#include "platform/core/WinTypes.h"

class CDrawingCurve
{
public:
  // The selected flag, shared by every curve class.
  static const int KSelected;

  CDrawingCurve();
  virtual ~CDrawingCurve();
  CDrawingCurve(const CDrawingCurve&) = delete;
  CDrawingCurve& operator=(const CDrawingCurve&) = delete;

  // Value range over the nodes between two ids, and over all nodes.
  virtual BOOL GetValueRangeByIds(int64_t id1, int64_t id2, float& fMin, float& fMax) = 0;
  virtual BOOL GetValueRange(float& fMin, float& fMax) = 0;
  // The axis range last set; false when it is not valid.
  virtual BOOL GetAxisRange(float& fMin, float& fMax) = 0;
  virtual void SetAxisRange(float fMin, float fMax, BOOL bValid) = 0;
  // x is region-relative (0 at the region's left edge).
  virtual BOOL XToNodeIndex(int x, int& index) { return FALSE; }
  virtual BOOL NodeIndexToX(int index, int& x) { return FALSE; }
  virtual BOOL XToNodeId(int x, int64_t& id) { return FALSE; }

  // The live curve of an id, null when there is none.
  static CDrawingCurve* FindCurve(int id);
  int GetID() const { return m_iID; }
  // Takes the id of a curve that no longer exists (nothing when a live curve has it).
  void TakeOverID(int id);

  int m_iCurveType = 0;  // 0 chart curve, 1 self-drawn line
  uint32_t m_iFlag = 0;
  int m_iID;
};

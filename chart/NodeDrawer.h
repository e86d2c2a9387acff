#pragma once
// CNodeDrawer: turns the drawing records a chart curve prepared into pixels. Reference-counted: every curve that
// draws with a drawer holds it once (CChartCurve::SetNodeDrawer); a drawer never deletes itself, the curve whose
// Release brings the count to 0 deletes it. Subclasses: CChartDrawer (price lines and K-line bars) and
// CIndexDrawer (indicator lines). Runs on the UI thread, during the region's paint.

#include "chart/NodeData.h"
#include "platform/core/Array.h"
#include "platform/core/Geometry.h"

class CChartCurve;
class CDC;

typedef CArray<CNodeDrawerData, CNodeDrawerData&> CNodeDrawerDataArray;

class CNodeDrawer
{
public:
  explicit CNodeDrawer(int nKind) : m_iKind(nKind) {}
  virtual ~CNodeDrawer() = default;
  CNodeDrawer(const CNodeDrawer&) = delete;
  CNodeDrawer& operator=(const CNodeDrawer&) = delete;

  virtual void Draw(CDC* pDC, CDC* pPickDC, CChartCurve* pCurve, CNodeDrawerDataArray& records) = 0;
  // Whether the region's title line shows the curve's title.
  virtual BOOL IsShowTitle() { return TRUE; }
  // Whether the views leave the curve out of the region's common value range.
  virtual BOOL IsExcludeFromAxis() { return FALSE; }

  int AddRef() { return ++m_iRef; }
  int Release() { return --m_iRef; }
  int GetRef() const { return m_iRef; }
  // The drawer kind of the subclass.
  int GetKind() const { return m_iKind; }

  // The records to draw as bars and their body rectangles, newest first (index 0 is the last record taken). Bars
  // narrower than a pixel are thinned per pixel column to those that widen the column or hold the overall high
  // or low. Returns the number taken.
  int CollectBars(CNodeDrawerDataArray& records, int nCount, CChartCurve* pCurve, CArray<CRect, CRect&>& rects,
                  CArray<CNodeDrawerData*, CNodeDrawerData*>& bars);

protected:
  int m_iRef = 0;
  int m_iKind;
};

#pragma once
// CAxisNode and CAxisDivide: what a chart view computes for a region's axes in its OnCalcXAxis and OnCalcYAxis
// call-backs. The engine reads of an X-axis node its centre x, its width and its id; everything else, and the
// divisions as a whole, belong to the views' axis drawing. Plain records, UI thread.

#include <cstdint>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

// One X-axis node of a region: one per shown node of the main curve, in view client coordinates.
struct CAxisNode
{
  int m_iStartPixel = 0;   // left x of the node
  int m_iCenterPixel = 0;  // centre x
  int m_iEndPixel = 0;     // right x
  float m_fPixelWidth = 0.0f;  // width of the node in pixels (below 1 when nodes share pixel columns)
  int m_iValue = 0;            // a value of the view's own
  int64_t m_iTime = 0;         // the node's id (bar time in seconds, or sequence number)
  CString m_StrText;
  CString m_StrText2;
};

// One axis division: a grid line and its label.
struct CAxisDivide
{
  enum
  {
    ELineSolid = 1,
    ELineDouble = 2,
    ELineTriple = 3,
    ELineDotted = 4,
  };

  int m_iPosPixel = 0;  // position, client pixels
  int m_iLevel = 0;     // label priority of the X axis: lower levels are placed first
  CString m_StrText;
  int m_iTextFormat = 5;  // DrawText flags (centred both ways)
  COLORREF m_clrText = 0;
  CString m_StrText2;
  int m_iTextFormat2 = 5;
  COLORREF m_clrText2 = 0;
  int m_iLineLevel = 0;
  int m_iLineKind = ELineSolid;
};

#pragma once
// E_SelfDrawTool and T_SelfDrawData: the tools of user-drawn lines and the record of one line. A record keeps its
// anchors in data coordinates (a node id, the bar time in seconds, and a price), so the line stays on its bars
// and prices while the chart scrolls, zooms or rescales; it also keeps the merchandise and K-line interval of the
// chart it was drawn on. The record draws its figure, hit-tests its anchors, previews and applies drags and
// reads and writes its "curve" element.
//
// A CSelfDrawCurve owns its record. UI thread.

#include <cfloat>
#include <cstdint>
#include <memory>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CChartRegion;
class CDC;
class CMerch;
class CSelfDrawCurve;
class TiXmlElement;
class TiXmlNode;

// The tool ids; the drawing commands of the chart views are 33497 + the id.
enum E_SelfDrawTool
{
  SDT_Segment = 0,
  SDT_Line = 1,
  SDT_PriceChannel = 2,
  SDT_ParallelLines = 3,
  SDT_Arc = 4,
  SDT_GoldenSection = 5,
  SDT_PercentLines = 6,
  SDT_BandLines = 7,
  SDT_Rectangle = 8,
  SDT_RectRegression = 9,
  SDT_ExtendedRegression = 10,
  SDT_LinearRegression = 11,
  SDT_PeriodLines = 12,
  SDT_FibonacciLines = 13,
  SDT_SpeedResistance = 14,
  SDT_GannFan = 15,
  SDT_Up45 = 16,
  SDT_Down45 = 17,
  SDT_Vertical = 18,
  SDT_Horizontal = 19,
  SDT_UpMark = 20,
  SDT_DownMark = 21,
  SDT_TextNote = 22,
  SDT_HighMark = 23,
  SDT_LowMark = 24,
  SDT_SetColor = 25,
  SDT_None = 26,
};

// The label of a tool as menus and the tool bar show it ("线段", "直线", …); empty outside 0..25.
CString GetSelfDrawToolLabel(int nTool);

// Parts of a line a press can grab.
enum E_SelfDrawPart
{
  SDP_Anchor1 = 0,
  SDP_Anchor2 = 1,
  SDP_AnchorE = 2,
  SDP_Whole = 3,
};

struct T_SelfDrawData
{
  // Reads one "curve" element: missing or empty attributes leave their member; a tool outside 0..24 leaves the
  // tool none, a colour keeps its low 24 bits, a value that is not a finite number leaves its member. Any other
  // element leaves the record unchanged.
  void FromXml(const TiXmlNode* pNode);
  // Rebuilds m_StrXml: one empty "curve" element (values escaped where XML needs it).
  void ToXml();
  std::unique_ptr<TiXmlElement> ToXmlElement() const;

  // The figure of the tool into the chart DC and, for a line, its pickable parts into the pick DC.
  void Draw(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC);
  // The part of the line at a client point the pick buffer already gave to this line.
  int HitTest(CChartRegion* pRegion, int x, int y);
  // The figure moved from ptPress to (x, y) into the screen buffer (pDC), without handles.
  void DrawDragPreview(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x, int y, int nPart,
                       CPoint ptPress);
  // Moves the anchors as the preview showed, and asks for a redraw; a drop outside the plot changes nothing.
  void ApplyDrag(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x, int y, int nPart,
                 CPoint ptPress);
  // Owner merchandise and interval: the merchandise, market id and code are taken from it.
  void SetMerch(CMerch* pMerch);
  // Whether the line shows on a chart of this merchandise and interval.
  BOOL IsShownFor(const CMerch* pMerch, int nInterval, int nUserMinutes, int nUserDays) const;

  int64_t m_iTime = 0;  // creation time, seconds since 1970
  int m_eTool = SDT_None;
  int64_t m_iId1 = -1;
  int64_t m_iId2 = -1;
  int64_t m_iIdE = 0;
  float m_fVal1 = FLT_MAX;
  float m_fVal2 = FLT_MAX;
  float m_fValE = 0.0f;
  COLORREF m_clrLine = 0xFF0000;
  CString m_StrText;  // the note of a text note
  CString m_StrXml;   // the element text of the last ToXml
  int m_iKLineInterval = -1;
  int m_iUserMinutes = 0;
  int m_iUserDays = 0;
  CMerch* m_pMerch = nullptr;  // run-time only
  // The owner merchandise as stored ("MakretId", "MerchCode"); -1 and empty when not known. A reloaded page
  // gives each line back to this merchandise.
  int m_iMarketId = -1;
  CString m_StrMerchCode;
};

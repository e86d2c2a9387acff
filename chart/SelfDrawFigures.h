#pragma once
// The figures of the user-line tools and the geometry they share. One routine draws a tool's figure for a finished
// line (with its line object and the pick buffer), for the rubber band while the line is placed and for the drag
// preview (no line, no pick DC). All coordinates are view-client pixels, y growing downwards; a float becomes a
// pixel by truncation toward zero.
//
// Colours: KFigureDefault asks for the figure's own default (0xFF0000, white for text notes), which is what the
// previews pass and what a finished line's colour 0 becomes for every figure but the segment, the straight
// line, the one-click lines and the high and low labels; every other value is drawn as it is. Handles and pick strokes are drawn only
// for a line with a record and a pick DC; the handle squares on the chart DC only while the line is selected.
// Every figure restores the DC's pen, font, text colour and background mode. UI thread.

#include <cstdint>

#include "chart/NodeData.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CChartRegion;
class CDC;
class CSelfDrawCurve;

constexpr COLORREF KFigureDefault = CNodeData::KNoColor;

// Geometry ------------------------------------------------------------------------------------------------------
// The line through two points cut at the rectangle's edges: draw out[0] to out[1].
void ClipLineToRect(const CRect& rect, int x1, int y1, int x2, int y2, CPoint out[4]);
// Moves (x2, y2) along the ray from (x1, y1) to x = nRightX when x2 > x1, else to x = 0; false, nothing changed,
// for a vertical or horizontal ray. The callers pass the region's right edge: a fixed x of 2000 would end rays in
// the middle of a chart wider than that (a plainly wrong figure).
BOOL ExtendRay(int x1, int y1, int& x2, int& y2, int nRightX);
// A second point of the parallel to the base line through (px, py).
void ParallelPoint(int x1, int y1, int x2, int y2, int px, int py, int& qx, int& qy);
// The parallel to the base segment through (px, py) over the base's y range ((px, py) becomes its start); a
// horizontal base gives the parallel through (px, py) over the base's x range.
void ParallelSegment(int x1, int y1, int x2, int y2, int& px, int& py, int& ex, int& ey);
// The parallel through (px, py) and its mirror on the other side of the base at the same distance.
void ParallelSegmentPair(int x1, int y1, int x2, int y2, int& px, int& py, int& ex, int& ey, int& mx, int& my,
                         int& nx, int& ny);
// The y at x1 and x2 of the parallel to the base through (px, py); false when x1 = x2.
BOOL ParallelYAtEnds(int x1, int y1, int x2, int y2, int px, int py, int& ya, int& yb);
BOOL IsPointInRectInclusive(int x, int y, const CRect& rect);
// The least-squares line of the closes of nodes lo..hi of the main curve (client y at lo and hi) and the highest
// high and lowest low with their indexes (-1 when none). False without a main curve, with lo >= hi or hi past the
// nodes. The y are taken without the range test: a fit beyond the axis is cut by the region's clip.
BOOL CalcRegression(CChartRegion* pRegion, int hi, int lo, int& yLo, int& yHi, int& maxIndex, int& yMax,
                    int& minIndex, int& yMin);

// Figures -------------------------------------------------------------------------------------------------------
void DrawSegmentFigure(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, CPoint p1, CPoint p2,
                       COLORREF clr);
void DrawStraightLineFigure(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, CPoint p1,
                            CPoint p2, COLORREF clr);
// Tools 16 to 19 through p: 45 degrees up or down, vertical, horizontal.
void DrawOneClickLine(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int nTool, CPoint p,
                      COLORREF clr);
void DrawPriceChannel(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2,
                      int y2, int x3, int y3, COLORREF clr);
void DrawParallelLines(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2,
                       int y2, int x3, int y3, COLORREF clr);
void DrawArcTool(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2, int y2,
                 COLORREF clr);
void DrawRectangleTool(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2,
                       int y2, COLORREF clr);
void DrawSpeedResistance(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1,
                         int x2, int y2, COLORREF clr);
void DrawGannFan(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2, int y2,
                 COLORREF clr);
void DrawPercentLines(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2,
                      int y2, COLORREF clr);
void DrawBandLines(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2,
                   int y2, COLORREF clr);
void DrawGoldenSection(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int64_t id1,
                       float value1, int64_t id2, float value2, COLORREF clr);
void DrawGoldenSectionPreview(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1,
                              int x2, int y2, COLORREF clr);
// Tools 9, 10 and 11.
void DrawRegression(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int nTool, int x1, int y1,
                    int x2, int y2, int64_t id1, int64_t id2, COLORREF clr);
void DrawPeriodLines(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2,
                     int y2, COLORREF clr);
void DrawFibonacciLines(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x, int y,
                        COLORREF clr);
void DrawUpDownMark(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x, int y, BOOL bUp);
void DrawTextNoteAt(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x, int y,
                    const CString& text, COLORREF clr);
// The high (bHigh) or low label of the node nearest to id; nothing when the value lies off the Y range.
void DrawHighLowMark(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int64_t id, BOOL bHigh,
                     COLORREF clr);

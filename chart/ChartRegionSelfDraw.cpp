// CChartRegion: the input side of user-drawn lines: presses, drags, releases and third clicks of the chosen tool
// turned into anchors tied to node ids and values, the rubber-band previews in the screen buffer, and the
// conversions between points and (node id, value).
#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartRegionViewParam.h"
#include "chart/ChartViewHost.h"
#include "chart/MemDCEx.h"
#include "chart/NodeSequence.h"
#include "chart/SelfDrawCurve.h"
#include "chart/SelfDrawFigures.h"
#include "chart/SelfDrawTool.h"
#include "platform/core/Time.h"
#include "platform/gui/DC.h"
#include "platform/gui/Wnd.h"

// Conversions (region-relative coordinates) -------------------------------------------------------------------------

void CChartRegion::ResetSelfDrawInput()
{
  // An x of -1 marks a point as not set: DragSelfDraw, EndSelfDraw and the third-point steps test
  // x < 0 before they use an anchor. The id and the value of 0 carry no such meaning by
  // themselves.
  for (int i = 0; i < 3; i++) {
    m_ptInput[i] = CPoint(-1, -1);
    m_iInputId[i] = 0;
    m_fInputValue[i] = 0.0f;
  }
}

// Takes region-relative coordinates, so callers subtract m_rect.left and m_rect.top first. The x
// picks a node of the main curve, the y gives the value on its scale. The index is checked against
// the sequence before it is used, and id is written last, so a failed call leaves the caller's id
// as it was.
BOOL CChartRegion::PointToNodeValue(int x, int y, int64_t& id, float& value)
{
  CChartCurve* main = GetMainCurve();
  CNodeSequence* nodes = main ? main->GetNodes() : nullptr;
  int index = -1;
  if (!nodes || !main->XToNodeIndex(x, index) || index < 0 || index >= nodes->GetSize()) return FALSE;
  if (!main->YToValue(y, value, FALSE)) return FALSE;
  id = nodes->m_aNodes[index].m_iID;
  return TRUE;
}

// Tells whether a node of the main curve lies under x; the point itself comes back unchanged.
// Input is taken by value, so callers may pass the same variables as input and output.
BOOL CChartRegion::CheckPointOnNode(int x, int y, int& outX, int& outY)
{
  CChartCurve* main = GetMainCurve();
  CNodeSequence* nodes = main ? main->GetNodes() : nullptr;
  int index = -1;
  if (!nodes || !main->XToNodeIndex(x, index) || index < 0 || index >= nodes->GetSize()) return FALSE;
  outX = x;
  outY = y;
  return TRUE;
}

// Gives the region-relative x of an id in three steps: the node with exactly this id, then a bar
// outside the shown axis placed by counting bar widths, then the nearest node for an id that falls
// between shown ones.
BOOL CChartRegion::NodeIdToX(int64_t id, int& x)
{
  CChartCurve* main = GetMainCurve();
  CNodeSequence* nodes = main ? main->GetNodes() : nullptr;
  if (!nodes) return FALSE;
  const int exact = nodes->IndexOfId(id);
  if (exact >= 0) return main->NodeIndexToX(exact, x);
  const INT_PTR axisCount = m_aXAxisNodes.GetSize();
  if (axisCount == 0) return FALSE;
  const CAxisNode& first = m_aXAxisNodes[0];
  if (id < first.m_iTime || id > m_aXAxisNodes[axisCount - 1].m_iTime) {
    // A bar before or after the shown ones: placed from the first shown bar and the bar width.
    IChartViewHost* host = ChartViewHostOf(GetView());
    int index = -1;
    if (!host || !host->FindKLineIndex(id, index)) return FALSE;
    int shown = 0;
    int end = 0;
    host->GetShowRange(shown, end);
    // With the first shown bar at index 50, its centre at pixel 100 and a bar width of 8, the bar
    // with index 47 lands at 100 - 3 * 8 = 76. An index above the shown one makes the difference
    // negative and moves x to the right.
    x = (int)((float)first.m_iCenterPixel - (float)(shown - index) * first.m_fPixelWidth);
    // The axis nodes hold client pixels, while NodeIndexToX on the other paths answers relative to
    // the region, so the left edge is taken off here.
    x -= m_rect.left;
    return TRUE;
  }
  int nearest = -1;
  // The id lies within the time span of the axis but no node carries it, as can happen when a line
  // was placed on another interval.
  if (!nodes->LookupNearestId(id, nearest)) return FALSE;
  return main->NodeIndexToX(nearest, x);
}

// The inverse of PointToNodeValue. When the id is found but the value cannot be placed, x has
// already been written, so callers must go by the result.
BOOL CChartRegion::NodeValueToPoint(int64_t id, float value, int& x, int& y)
{
  CChartCurve* main = GetMainCurve();
  if (!main || !NodeIdToX(id, x)) return FALSE;
  return main->ValueToY(value, y, FALSE);
}

// Adds the same difference to both values, which keeps the slope of a dragged line. Dragging from
// a y that reads 10.0 to one that reads 10.5 raises a and b by 0.5. Both ends are converted before
// anything is added, so a failure leaves a and b unchanged.
BOOL CChartRegion::OffsetValuesByDrag(int x1, int y1, int x2, int y2, float& a, float& b)
{
  CChartCurve* main = GetMainCurve();
  float from = 0.0f;
  float to = 0.0f;
  if (!main || !main->YToValue(y1, from, FALSE) || !main->YToValue(y2, to, FALSE)) return FALSE;
  a += to - from;
  b += to - from;
  return TRUE;
}

// Moves both ids by a count of nodes, not by a difference of ids: a drag from node 12 to node 15
// passes 3 to OffsetNodeId for each of them.
BOOL CChartRegion::OffsetIdsByDrag(int x1, int y1, int x2, int y2, int64_t& a, int64_t& b)
{
  CChartCurve* main = GetMainCurve();
  int from = -1;
  int to = -1;
  if (!main || !m_pChartViewParam || !main->XToNodeIndex(x1, from) || !main->XToNodeIndex(x2, to)) return FALSE;
  m_pChartViewParam->OffsetNodeId(a, to - from);
  m_pChartViewParam->OffsetNodeId(b, to - from);
  return TRUE;
}

// Input ---------------------------------------------------------------------------------------------------------

namespace {

// The common start of the input steps: a point in the plot of a region with a main curve.
bool InputPointValid(CChartRegion* region, int x, int y)
{
  // Here x and y are client coordinates, as the plot rectangle is, unlike the region-relative ones
  // the conversions above take.
  return region->GetMainCurve() && region->GetCurveCount() > 0 && region->GetPlotRect().PtInRect(CPoint(x, y));
}

// A pen on the screen buffer for the time of a preview or placement.
class CScreenPen
{
public:
  // The DC must not be null; the callers test the screen buffer before they create this object.
  CScreenPen(CDC* pDC, COLORREF clr) : m_pDC(pDC), m_pen(PS_SOLID, 1, clr) { m_pOld = pDC->SelectObject(&m_pen); }
  // The destructor body runs before m_pen is destroyed, so the DC has its former pen back by the
  // time this one is deleted.
  ~CScreenPen() { m_pDC->SelectObject(m_pOld); }
  // A copy would select the former pen a second time when it ends.
  CScreenPen(const CScreenPen&) = delete;
  CScreenPen& operator=(const CScreenPen&) = delete;

private:
  CDC* m_pDC;
  CPen m_pen;
  CPen* m_pOld;
};

}  // namespace

// Builds a lasting line from the three input anchors. They are copied as they stand, so the caller
// must have filled or zeroed all three before the call.
CSelfDrawCurve* CChartRegion::CreateSelfDrawLine(int nTool, const CString& text)
{
  CWnd* view = GetView();
  IChartViewHost* host = ChartViewHostOf(view);
  auto* data = new T_SelfDrawData();
  data->m_iTime = CTime::GetCurrentTime().GetTime();
  data->m_eTool = nTool;
  data->m_iId1 = m_iInputId[0];
  data->m_iId2 = m_iInputId[1];
  data->m_iIdE = m_iInputId[2];
  data->m_fVal1 = m_fInputValue[0];
  data->m_fVal2 = m_fInputValue[1];
  data->m_fValE = m_fInputValue[2];
  data->m_StrText = text;
  // The line remembers the interval and the merchandise it was drawn on, taken from the first data
  // set; without one these fields stay as the new object has them.
  if (host && host->GetDataSetCount() > 0) {
    host->GetDataSetInterval(0, data->m_iKLineInterval, data->m_iUserMinutes, data->m_iUserDays);
    data->SetMerch(host->GetCurrentMerch());
  }
  auto* line = new CSelfDrawCurve(this);
  line->SetDrawData(data);
  m_aSelfDrawCurves.Add(line);
  // This must follow the copying above, as it wipes the anchors. The tool is deselected next, so
  // callers that still need it keep it in a local variable.
  ResetSelfDrawInput();
  SelectSelfDrawTool(SDT_None, view);
  SetDrawFlag(KDrawFrame | KDrawCurves);
  if (view && view->GetSafeHwnd()) view->Invalidate(TRUE);
  return line;
}

void CChartRegion::BeginSelfDraw(int x, int y)
{
  const CRect plot = GetPlotRect();
  // A press up to two pixels above the plot counts as its first row: with the plot's top at 40, a
  // y of 38 or 39 becomes 40.
  if (y >= plot.top - 2 && y < plot.top) y = plot.top;
  if (!InputPointValid(this, x, y)) return;
  // If a later check fails, a first point left from an earlier press would let DragSelfDraw and
  // EndSelfDraw go on with it.
  m_ptInput[0] = CPoint(-1, -1);
  int rx = x - m_rect.left;
  int ry = y - m_rect.top;
  int64_t id = 0;
  float value = 0.0f;
  if (!PointToNodeValue(rx, ry, id, value)) {
    IChartViewHost* host = ChartViewHostOf(GetView());
    if (!host || host->GetChartKind() != IChartViewHost::KChartKLine) return;
    // The layout of a K-line chart is calculated anew and the conversion tried once more before
    // the press is given up.
    host->CalcLayoutRegions(TRUE);
    if (!PointToNodeValue(rx, ry, id, value)) return;
  }
  if (!CheckPointOnNode(rx, ry, rx, ry)) return;
  m_ptInput[0] = CPoint(x, y);
  m_iInputId[0] = id;
  m_fInputValue[0] = value;
  const int tool = CSelfDrawState::Instance().GetTool();
  // These tools need one click. The test relies on their values standing next to each other in the
  // enumeration, from SDT_Up45 to SDT_Horizontal.
  if (tool >= SDT_Up45 && tool <= SDT_Horizontal) {
    if (CMemDCEx* screen = m_pViewParam ? m_pViewParam->GetScreenBufferDC() : nullptr)
      DrawOneClickLine(this, nullptr, screen, nullptr, tool, CPoint(x, y), 0xFFFFFF);
    // The second anchor repeats the first and the extra one is cleared, since CreateSelfDrawLine
    // copies all three. The line is made even when there is no screen buffer to draw on.
    m_iInputId[1] = id;
    m_fInputValue[1] = value;
    m_iInputId[2] = 0;
    m_fInputValue[2] = 0.0f;
    CreateSelfDrawLine(tool, CString());
    return;
  }
  // Tools that need a drag go on from here; EndSelfDraw lifts the cursor's confinement again.
  ClipCursorToNodes();
}

void CChartRegion::DragSelfDraw(int x, int y)
{
  if (m_ptInput[0].x < 0 || !InputPointValid(this, x, y) || !m_pViewParam) return;
  int rx = x - m_rect.left;
  int ry = y - m_rect.top;
  if (!CheckPointOnNode(rx, ry, rx, ry)) return;
  CMemDCEx* screen = m_pViewParam->GetScreenBufferDC();
  if (!screen) return;
  FlushChartBuffer(FALSE);
  const CPoint p1 = m_ptInput[0];
  const int tool = CSelfDrawState::Instance().GetTool();
  {
    // The inner block ends before FlushScreenBuffer, so the buffer's own pen is selected again by
    // then.
    CScreenPen pen(screen, 0xFF0000);
    // The two tools that need a third point are shown by their first line alone here: parallel
    // lines as a segment, a price channel as a straight line.
    switch (tool) {
      case SDT_Segment:
      case SDT_ParallelLines: DrawSegmentFigure(this, nullptr, screen, nullptr, p1, CPoint(x, y), 0xFF0000); break;
      case SDT_Line:
      case SDT_PriceChannel: DrawStraightLineFigure(this, nullptr, screen, nullptr, p1, CPoint(x, y), 0xFF0000); break;
      case SDT_Arc: DrawArcTool(this, nullptr, screen, nullptr, p1.x, p1.y, x, y, KFigureDefault); break;
      case SDT_GoldenSection:
        DrawGoldenSectionPreview(this, nullptr, screen, nullptr, p1.x, p1.y, x, y, KFigureDefault);
        break;
      case SDT_PercentLines: DrawPercentLines(this, nullptr, screen, nullptr, p1.x, p1.y, x, y, KFigureDefault); break;
      case SDT_BandLines: DrawBandLines(this, nullptr, screen, nullptr, p1.x, p1.y, x, y, KFigureDefault); break;
      case SDT_Rectangle: DrawRectangleTool(this, nullptr, screen, nullptr, p1.x, p1.y, x, y, KFigureDefault); break;
      case SDT_PeriodLines: DrawPeriodLines(this, nullptr, screen, nullptr, p1.x, p1.y, x, y, KFigureDefault); break;
      case SDT_FibonacciLines: DrawFibonacciLines(this, nullptr, screen, nullptr, p1.x, p1.y, KFigureDefault); break;
      case SDT_SpeedResistance:
        DrawSpeedResistance(this, nullptr, screen, nullptr, p1.x, p1.y, x, y, KFigureDefault);
        break;
      case SDT_GannFan: DrawGannFan(this, nullptr, screen, nullptr, p1.x, p1.y, x, y, KFigureDefault); break;
      // A regression is calculated over nodes, so it takes the ids of both ends besides the
      // pixels. If the current point gives no id, this step draws nothing.
      case SDT_RectRegression:
      case SDT_ExtendedRegression:
      case SDT_LinearRegression: {
        int64_t id = 0;
        float value = 0.0f;
        if (PointToNodeValue(rx, ry, id, value))
          DrawRegression(this, nullptr, screen, nullptr, tool, p1.x, p1.y, x, y, m_iInputId[0], id, KFigureDefault);
        break;
      }
      default: break;
    }
  }
  FlushScreenBuffer();
}

void CChartRegion::EndSelfDraw(int x, int y)
{
  ::ClipCursor(nullptr);
  // The cursor is released before this test, so no early return leaves it confined. A release on
  // the very point of the press makes no line.
  if (m_ptInput[0].x < 0 || CPoint(x, y) == m_ptInput[0] || !InputPointValid(this, x, y) || !m_pViewParam) return;
  int rx = x - m_rect.left;
  int ry = y - m_rect.top;
  int64_t id = 0;
  float value = 0.0f;
  if (!PointToNodeValue(rx, ry, id, value) || !CheckPointOnNode(rx, ry, rx, ry)) return;
  m_ptInput[1] = CPoint(x, y);
  m_iInputId[1] = id;
  m_fInputValue[1] = value;
  CMemDCEx* screen = m_pViewParam->GetScreenBufferDC();
  const COLORREF ink = InverseColor(ChartViewColor(GetView(), ECC_Background));
  const int tool = CSelfDrawState::Instance().GetTool();
  const CPoint p1 = m_ptInput[0];
  const CPoint p2 = m_ptInput[1];
  // Just the four tools with a plain first line are drawn at once; the other figures appear with
  // the repaint that CreateSelfDrawLine asks for.
  if (screen) {
    CScreenPen pen(screen, ink);
    switch (tool) {
      case SDT_Segment:
      case SDT_ParallelLines: DrawSegmentFigure(this, nullptr, screen, nullptr, p1, p2, ink); break;
      case SDT_Line:
      case SDT_PriceChannel: DrawStraightLineFigure(this, nullptr, screen, nullptr, p1, p2, ink); break;
      default: break;
    }
    FlushScreenBuffer();
  }
  // These two stop here without creating a line. Both anchors stay set for PreviewThirdPoint and
  // PlaceThirdPoint.
  if (tool == SDT_PriceChannel || tool == SDT_ParallelLines) {
    CSelfDrawState::Instance().SetClickPending(1);
    return;
  }
  if (tool == SDT_Segment || tool == SDT_Line || (tool >= SDT_Arc && tool <= SDT_GannFan)) {
    m_ptInput[2] = CPoint(-1, -1);
    m_iInputId[2] = 0;
    m_fInputValue[2] = 0.0f;
    CSelfDrawCurve* line = CreateSelfDrawLine(tool, CString());
    SelectSelfDrawLine(line);
    if (IChartViewHost* host = ChartViewHostOf(GetView())) host->SetSelectedSelfDraw(line);
  }
}

void CChartRegion::PreviewThirdPoint(int x, int y)
{
  const int tool = CSelfDrawState::Instance().GetTool();
  // Runs between the release of the drag and the third click, when both earlier points are known.
  if ((tool != SDT_PriceChannel && tool != SDT_ParallelLines) || m_ptInput[0].x < 0 || m_ptInput[1].x < 0) return;
  if (!InputPointValid(this, x, y) || !m_pViewParam) return;
  int rx = x - m_rect.left;
  int ry = y - m_rect.top;
  if (!CheckPointOnNode(rx, ry, rx, ry)) return;
  CMemDCEx* screen = m_pViewParam->GetScreenBufferDC();
  if (!screen) return;
  FlushChartBuffer(FALSE);
  const COLORREF ink = InverseColor(ChartViewColor(GetView(), ECC_Background));
  CScreenPen pen(screen, ink);
  const CPoint p1 = m_ptInput[0];
  const CPoint p2 = m_ptInput[1];
  (tool == SDT_PriceChannel ? DrawPriceChannel : DrawParallelLines)(this, nullptr, screen, nullptr, p1.x, p1.y, p2.x,
                                                                    p2.y, x, y, ink);
}

void CChartRegion::PlaceThirdPoint(int x, int y)
{
  if (!InputPointValid(this, x, y) || !m_pViewParam) return;
  int rx = x - m_rect.left;
  int ry = y - m_rect.top;
  int64_t id = 0;
  float value = 0.0f;
  if (!PointToNodeValue(rx, ry, id, value) || !CheckPointOnNode(rx, ry, rx, ry)) return;
  const int tool = CSelfDrawState::Instance().GetTool();
  const bool channel = tool == SDT_PriceChannel || tool == SDT_ParallelLines;
  // A channel or a pair of parallel lines needs the two dragged points first; marks and notes,
  // from SDT_UpMark to SDT_LowMark, are placed by this single click.
  if (channel && (m_ptInput[0].x < 0 || m_ptInput[1].x < 0)) return;
  if (!channel && (tool < SDT_UpMark || tool > SDT_LowMark)) return;
  m_ptInput[2] = CPoint(x, y);
  m_iInputId[2] = id;
  m_fInputValue[2] = value;
  if (!channel) {
    // Marks and notes keep their point in the extra anchor only.
    m_iInputId[0] = m_iInputId[1] = 0;
    m_fInputValue[0] = m_fInputValue[1] = 0.0f;
  }
  CString text;
  if (tool == SDT_TextNote) {
    IChartViewHost* host = ChartViewHostOf(GetView());
    // When no text is given, the method ends before anything is drawn or created, and the tool
    // stays chosen.
    if (!host || !host->AskSelfDrawNoteText(text)) return;
  }
  if (CMemDCEx* screen = m_pViewParam->GetScreenBufferDC()) {
    const COLORREF ink = InverseColor(ChartViewColor(GetView(), ECC_Background));
    CScreenPen pen(screen, ink);
    const CPoint p1 = m_ptInput[0];
    const CPoint p2 = m_ptInput[1];
    switch (tool) {
      case SDT_PriceChannel: DrawPriceChannel(this, nullptr, screen, nullptr, p1.x, p1.y, p2.x, p2.y, x, y, ink); break;
      case SDT_ParallelLines:
        DrawParallelLines(this, nullptr, screen, nullptr, p1.x, p1.y, p2.x, p2.y, x, y, ink);
        break;
      case SDT_UpMark:
      case SDT_DownMark: DrawUpDownMark(this, nullptr, screen, nullptr, x, y, tool == SDT_UpMark); break;
      case SDT_TextNote: DrawTextNoteAt(this, nullptr, screen, nullptr, x, y, text, ink); break;
      // High and low marks are drawn from the node's id, not from the clicked pixel.
      default: DrawHighLowMark(this, nullptr, screen, nullptr, id, tool == SDT_HighMark, ink); break;
    }
  }
  CreateSelfDrawLine(tool, text);
}

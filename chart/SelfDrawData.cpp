#include "chart/SelfDrawData.h"

#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/MemDCEx.h"
#include "chart/SelfDrawCurve.h"
#include "chart/SelfDrawFigures.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/DC.h"
#include "platform/gui/Wnd.h"

CString GetSelfDrawToolLabel(int nTool)
{
  static const wchar_t* const kLabels[26] = {
      L"线段",     L"直线",     L"价格通道线", L"平行直线", L"圆弧线", L"黄金分割线", L"百分比线",
      L"波段线",   L"矩形",     L"矩形回归带", L"延长线型回归带", L"线型回归带", L"周期线", L"费波拉契线",
      L"阻速线",   L"江恩角度线", L"45°向上", L"45°向下",   L"竖线",   L"水平线",     L"涨标记",
      L"跌标记",   L"文字注释", L"最高价",     L"最低价",   L"设置颜色"};
  return nTool >= 0 && nTool <= 25 ? CString(kLabels[nTool]) : CString();
}

namespace {

// Tools placed by one point, and the anchor that point is kept in.
bool IsSingleAnchor(int nTool)
{
  return nTool == SDT_FibonacciLines || (nTool >= SDT_UpMark && nTool <= SDT_LowMark);
}
bool IsOneClickLine(int nTool) { return nTool >= SDT_Up45 && nTool <= SDT_Horizontal; }

// The anchors of a record, moved as a drag asks.
struct T_Anchors
{
  int64_t id[3];
  float value[3];
};

T_Anchors AnchorsOf(const T_SelfDrawData& d) { return {{d.m_iId1, d.m_iId2, d.m_iIdE}, {d.m_fVal1, d.m_fVal2, d.m_fValE}}; }

// The slot a one-point tool keeps its point in: anchor 1 for the Fibonacci lines, the extra anchor for marks.
int SingleSlot(int nTool) { return nTool == SDT_FibonacciLines ? 0 : 2; }

bool ToClient(CChartRegion* pRegion, int64_t id, float value, CPoint& p)
{
  int x = 0;
  int y = 0;
  if (!pRegion->NodeValueToPoint(id, value, x, y)) return false;
  pRegion->RegionToClientX(x);
  pRegion->RegionToClientY(y);
  p = CPoint(x, y);
  return true;
}

bool InHandle(CPoint p, int x, int y) { return x >= p.x - 3 && x < p.x + 4 && y >= p.y - 3 && y < p.y + 4; }

// The figure of a tool from the given anchors. clr is the line's colour for a finished line; previews pass the
// line's colour for segments and straight lines and KFigureDefault for every other figure.
void DrawFigure(int nTool, const T_Anchors& a, const CString& text, CChartRegion* pRegion, CSelfDrawCurve* pLine,
                CDC* pDC, CDC* pPickDC, COLORREF clr)
{
  if (nTool < 0 || nTool > SDT_LowMark || !pRegion->GetMainCurve()) return;
  CPoint p[3];
  bool ok[3];
  for (int i = 0; i < 3; i++) ok[i] = ToClient(pRegion, a.id[i], a.value[i], p[i]);
  switch (nTool) {
    case SDT_Segment:
      if (ok[0] && ok[1]) DrawSegmentFigure(pRegion, pLine, pDC, pPickDC, p[0], p[1], clr);
      break;
    case SDT_Line:
      if (ok[0] && ok[1]) DrawStraightLineFigure(pRegion, pLine, pDC, pPickDC, p[0], p[1], clr);
      break;
    case SDT_PriceChannel:
    case SDT_ParallelLines:
      if (!ok[0] || !ok[1] || !ok[2]) break;
      (nTool == SDT_PriceChannel ? DrawPriceChannel : DrawParallelLines)(pRegion, pLine, pDC, pPickDC, p[0].x, p[0].y,
                                                                        p[1].x, p[1].y, p[2].x, p[2].y, clr);
      break;
    case SDT_GoldenSection:
      DrawGoldenSection(pRegion, pLine, pDC, pPickDC, a.id[0], a.value[0], a.id[1], a.value[1], clr);
      break;
    case SDT_RectRegression:
    case SDT_ExtendedRegression:
    case SDT_LinearRegression:
      if (ok[0] && ok[1])
        DrawRegression(pRegion, pLine, pDC, pPickDC, nTool, p[0].x, p[0].y, p[1].x, p[1].y, a.id[0], a.id[1], clr);
      break;
    case SDT_FibonacciLines:
      if (ok[0]) DrawFibonacciLines(pRegion, pLine, pDC, pPickDC, p[0].x, p[0].y, clr);
      break;
    case SDT_Up45:
    case SDT_Down45:
    case SDT_Vertical:
    case SDT_Horizontal:
      if (ok[1]) DrawOneClickLine(pRegion, pLine, pDC, pPickDC, nTool, p[1], clr);
      break;
    case SDT_UpMark:
    case SDT_DownMark:
      if (ok[2]) DrawUpDownMark(pRegion, pLine, pDC, pPickDC, p[2].x, p[2].y, nTool == SDT_UpMark);
      break;
    case SDT_TextNote:
      if (ok[2]) DrawTextNoteAt(pRegion, pLine, pDC, pPickDC, p[2].x, p[2].y, text, clr);
      break;
    case SDT_HighMark:
    case SDT_LowMark:
      DrawHighLowMark(pRegion, pLine, pDC, pPickDC, a.id[2], nTool == SDT_HighMark, clr);
      break;
    default: {
      if (!ok[0] || !ok[1]) break;
      using Figure = void (*)(CChartRegion*, CSelfDrawCurve*, CDC*, CDC*, int, int, int, int, COLORREF);
      Figure figure = nullptr;
      switch (nTool) {
        case SDT_Arc: figure = DrawArcTool; break;
        case SDT_PercentLines: figure = DrawPercentLines; break;
        case SDT_BandLines: figure = DrawBandLines; break;
        case SDT_Rectangle: figure = DrawRectangleTool; break;
        case SDT_PeriodLines: figure = DrawPeriodLines; break;
        case SDT_SpeedResistance: figure = DrawSpeedResistance; break;
        case SDT_GannFan: figure = DrawGannFan; break;
        default: break;
      }
      if (figure) figure(pRegion, pLine, pDC, pPickDC, p[0].x, p[0].y, p[1].x, p[1].y, clr);
      break;
    }
  }
}

// Moves the anchors a drag from ptPress to (x, y) moves: the whole line by bars and price, or the grabbed
// anchor to the point. False when the point cannot be converted.
bool MoveAnchors(CChartRegion* pRegion, int nTool, int nPart, CPoint ptPress, int x, int y, T_Anchors& a)
{
  int rx = x;
  int ry = y;
  pRegion->ClientToRegionX(rx);
  pRegion->ClientToRegionY(ry);
  if (nPart == SDP_Whole) {
    int px = ptPress.x;
    int py = ptPress.y;
    pRegion->ClientToRegionX(px);
    pRegion->ClientToRegionY(py);
    pRegion->OffsetIdsByDrag(px, py, rx, ry, a.id[0], a.id[1]);
    pRegion->OffsetValuesByDrag(px, py, rx, ry, a.value[0], a.value[1]);
    return true;
  }
  int64_t id = 0;
  float value = 0.0f;
  if (!pRegion->PointToNodeValue(rx, ry, id, value)) return false;
  int slot = nPart;
  if (IsSingleAnchor(nTool)) slot = SingleSlot(nTool);
  if (IsOneClickLine(nTool) && nPart != SDP_AnchorE) {
    // A one-click line keeps its point in both anchors; its handle carries the whole line.
    a.id[0] = a.id[1] = id;
    a.value[0] = a.value[1] = value;
    return true;
  }
  if (slot < 0 || slot > 2) return false;
  a.id[slot] = id;
  a.value[slot] = value;
  return true;
}

bool LineIsInRegion(CChartRegion* pRegion, CSelfDrawCurve* pLine)
{
  auto& lines = pRegion->GetSelfDrawCurves();
  for (INT_PTR i = 0; i < lines.GetSize(); i++)
    if (lines[i] == pLine) return true;
  return false;
}

// Attribute values: a decimal integer the way atoi reads it, a finite float, or nothing.
bool ReadInt64(const char* text, int64_t& out)
{
  if (!text || !*text) return false;
  out = std::strtoll(text, nullptr, 10);
  return true;
}

bool ReadFloat(const char* text, float& out)
{
  if (!text || !*text) return false;
  const double value = std::strtod(text, nullptr);
  if (!std::isfinite(value) || std::fabs(value) > (double)FLT_MAX) return false;
  out = (float)value;
  return true;
}

std::string Utf8(const CString& text) { return platform::WideToUtf8(std::wstring_view(text.GetString(), text.GetLength())); }

}  // namespace

// Drawing and input ---------------------------------------------------------------------------------------------

void T_SelfDrawData::Draw(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC)
{
  if (!pRegion || !pDC) return;
  // Segments, straight lines, the one-click lines and the high and low labels draw the colour as it is; for
  // every other figure a colour of 0 stands for its default (a line recoloured black shows in it).
  const bool asItIs = m_eTool == SDT_Segment || m_eTool == SDT_Line || IsOneClickLine(m_eTool) ||
                      m_eTool == SDT_HighMark || m_eTool == SDT_LowMark;
  const COLORREF clr = (m_clrLine & 0xFFFFFFu) == 0 && !asItIs ? KFigureDefault : m_clrLine;
  DrawFigure(m_eTool, AnchorsOf(*this), m_StrText, pRegion, pLine, pDC, pPickDC, clr);
}

int T_SelfDrawData::HitTest(CChartRegion* pRegion, int x, int y)
{
  if (IsSingleAnchor(m_eTool)) return SDP_AnchorE;
  if (!pRegion) return SDP_Whole;
  CPoint p;
  if (!ToClient(pRegion, m_iId1, m_fVal1, p)) return SDP_Whole;
  if (InHandle(p, x, y)) return SDP_Anchor1;
  int part = SDP_Whole;
  if (ToClient(pRegion, m_iId2, m_fVal2, p) && InHandle(p, x, y)) part = SDP_Anchor2;
  if ((m_eTool == SDT_PriceChannel || m_eTool == SDT_ParallelLines) && ToClient(pRegion, m_iIdE, m_fValE, p) &&
      InHandle(p, x, y))
    part = SDP_AnchorE;
  return part;
}

void T_SelfDrawData::DrawDragPreview(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x,
                                     int y, int nPart, CPoint ptPress)
{
  if (!pRegion || !pDC || !LineIsInRegion(pRegion, pLine) || !pRegion->GetPlotRect().PtInRect(CPoint(x, y))) return;
  T_Anchors a = AnchorsOf(*this);
  if (!MoveAnchors(pRegion, m_eTool, nPart, ptPress, x, y, a)) return;
  pRegion->FlushChartBuffer(FALSE);
  CPen pen(PS_SOLID, 1, m_clrLine & 0xFFFFFFu);
  CPen* oldPen = pDC->SelectObject(&pen);
  const COLORREF clr = m_eTool == SDT_Segment || m_eTool == SDT_Line ? m_clrLine : KFigureDefault;
  // The one-click lines and the high and low labels show no moving copy: they stay where they are until the
  // release puts them at the drop point.
  const bool previewed = !IsOneClickLine(m_eTool) && m_eTool != SDT_HighMark && m_eTool != SDT_LowMark;
  if (previewed) DrawFigure(m_eTool, a, m_StrText, pRegion, nullptr, pDC, nullptr, clr);
  pDC->SelectObject(oldPen);
  pRegion->FlushScreenBuffer();
}

void T_SelfDrawData::ApplyDrag(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x, int y,
                               int nPart, CPoint ptPress)
{
  if (!pRegion || !LineIsInRegion(pRegion, pLine) || !pRegion->GetPlotRect().PtInRect(CPoint(x, y))) return;
  T_Anchors a = AnchorsOf(*this);
  if (!MoveAnchors(pRegion, m_eTool, nPart, ptPress, x, y, a)) return;
  m_iId1 = a.id[0];
  m_iId2 = a.id[1];
  m_iIdE = a.id[2];
  m_fVal1 = a.value[0];
  m_fVal2 = a.value[1];
  m_fValE = a.value[2];
  pRegion->SetDrawFlag(CRegion::KDrawFrame | CRegion::KDrawCurves);
  if (CWnd* view = pRegion->GetView(); view && view->GetSafeHwnd()) view->Invalidate(TRUE);
}

void T_SelfDrawData::SetMerch(CMerch* pMerch)
{
  m_pMerch = pMerch;
  if (pMerch) {
    m_iMarketId = pMerch->m_iMarketId;
    m_StrMerchCode = pMerch->m_StrCode;
  }
}

BOOL T_SelfDrawData::IsShownFor(const CMerch* pMerch, int nInterval, int nUserMinutes, int nUserDays) const
{
  if (!m_pMerch || m_pMerch != pMerch) return FALSE;
  if (nInterval != m_iKLineInterval) return FALSE;
  if (nInterval == 7 && nUserMinutes != m_iUserMinutes) return FALSE;
  if (nInterval == 8 && nUserDays != m_iUserDays) return FALSE;
  return TRUE;
}

// XML -----------------------------------------------------------------------------------------------------------
//
// One empty element per line, attributes in this order:
//   time (int)  type (int)  color (int, the colour as a signed number)  id1 (int)  val1 (%f)  id2 (int)
//   val2 (%f)  ide (int)  vale (%f)  text (UTF-8)  KLineInterval  UserMinutes  UserDays (int)
//   MakretId (int) and MerchCode (text): the owner merchandise, only when known. Without them every stored line
//   would come back on the merchandise the view shows at loading, a line drawn on one stock placed at its prices
//   on another (corrupted data).
// TinyXML escapes what XML needs on writing and decodes it on reading; other texts keep their exact form.

std::unique_ptr<TiXmlElement> T_SelfDrawData::ToXmlElement() const
{
  auto element = std::make_unique<TiXmlElement>("curve");
  char buffer[64];
  auto setInt = [&](const char* name, long long value) {
    std::snprintf(buffer, sizeof buffer, "%lld", value);
    element->SetAttribute(name, buffer);
  };
  auto setFloat = [&](const char* name, float value) {
    std::snprintf(buffer, sizeof buffer, "%f", (double)value);
    element->SetAttribute(name, buffer);
  };
  setInt("time", m_iTime);
  setInt("type", m_eTool);
  setInt("color", (int)m_clrLine);
  setInt("id1", m_iId1);
  setFloat("val1", m_fVal1);
  setInt("id2", m_iId2);
  setFloat("val2", m_fVal2);
  setInt("ide", m_iIdE);
  setFloat("vale", m_fValE);
  element->SetAttribute("text", Utf8(m_StrText).c_str());
  setInt("KLineInterval", m_iKLineInterval);
  setInt("UserMinutes", m_iUserMinutes);
  setInt("UserDays", m_iUserDays);
  if (m_iMarketId >= 0 && !m_StrMerchCode.IsEmpty()) {
    setInt("MakretId", m_iMarketId);
    element->SetAttribute("MerchCode", Utf8(m_StrMerchCode).c_str());
  }
  return element;
}

void T_SelfDrawData::ToXml()
{
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  ToXmlElement()->Accept(&printer);
  m_StrXml = CString(platform::Utf8ToWide(printer.CStr()).c_str());
}

void T_SelfDrawData::FromXml(const TiXmlNode* pNode)
{
  const TiXmlElement* element = pNode ? pNode->ToElement() : nullptr;
  if (!element || std::strcmp(element->Value(), "curve") != 0) return;
  int64_t number = 0;
  if (ReadInt64(element->Attribute("time"), number)) m_iTime = number;
  if (ReadInt64(element->Attribute("type"), number)) m_eTool = number >= 0 && number <= SDT_LowMark ? (int)number : SDT_None;
  if (ReadInt64(element->Attribute("color"), number)) m_clrLine = (COLORREF)number & 0xFFFFFFu;
  if (ReadInt64(element->Attribute("id1"), number)) m_iId1 = number;
  ReadFloat(element->Attribute("val1"), m_fVal1);
  if (ReadInt64(element->Attribute("id2"), number)) m_iId2 = number;
  ReadFloat(element->Attribute("val2"), m_fVal2);
  if (ReadInt64(element->Attribute("ide"), number)) m_iIdE = number;
  ReadFloat(element->Attribute("vale"), m_fValE);
  if (const char* text = element->Attribute("text"); text && *text) m_StrText = CString(platform::Utf8ToWide(text).c_str());
  if (ReadInt64(element->Attribute("KLineInterval"), number)) m_iKLineInterval = (int)number;
  if (ReadInt64(element->Attribute("UserMinutes"), number)) m_iUserMinutes = (int)number;
  if (ReadInt64(element->Attribute("UserDays"), number)) m_iUserDays = (int)number;
  if (ReadInt64(element->Attribute("MakretId"), number)) m_iMarketId = (int)number;
  if (const char* code = element->Attribute("MerchCode"); code && *code)
    m_StrMerchCode = CString(platform::Utf8ToWide(code).c_str());
}

/*
 * Builds and tears down a chart region, keeps its curve list, and paints it in two steps.
 * PrepareDraw refreshes curve titles and lets the view parameter fill the axis nodes and
 * divisions; Draw then paints curves, user-drawn lines and title, and notes the state that a later
 * partial repaint is compared with. Colours, fonts and margins are set beforehand and read while
 * painting. Changes in the curve list are reported to the view through the view parameter or its
 * host. Curves draw an id colour into a second pick buffer, which is how a client point is traced
 * back to a curve.
 */
#include "chart/ChartRegion.h"

#include <algorithm>

#include <tinyxml.h>

#include <string_view>

#include "chart/ChartCurve.h"
#include "chart/ChartRegionViewParam.h"
#include "chart/ChartViewHost.h"
#include "chart/MemDCEx.h"
#include "chart/NodeSequence.h"
#include "chart/SelfDrawCurve.h"
#include "controls/XTipWnd.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"

namespace {
// The marker and cross labels stay small whatever font the view hands over.
constexpr LONG kMaxLabelFontHeight = 13;
}  // namespace

CChartRegion::CChartRegion(CChartRegionViewParam* pViewParam, CChartRegion*& outSelf, CString strName,
                           DWORD dwFlags)
    : CRegion(pViewParam, std::move(strName), dwFlags),
      m_clrCross(DefaultChartColor(ECC_MouseCursor)),
      m_pChartViewParam(pViewParam)
{
  outSelf = this;
  if (m_pChartViewParam) m_pChartViewParam->OnCurveCountChanged(this, 0);
  CWnd* view = GetView();
  if (view && view->GetSafeHwnd()) {
    m_pTipWnd = std::make_unique<CXTipWnd>();
    m_pTipWnd->Create(view);
  }
}

// The view parameter must still be alive here, since GetView reads it for the last notification.
// Each curve leaves the array before it is deleted, so the list never holds a dead pointer while a
// curve's destructor runs. Linked regions are only forgotten, not deleted. The host hears of the
// removal last, when the lists are already empty.
CChartRegion::~CChartRegion()
{
  if (m_pTipWnd && m_pTipWnd->GetSafeHwnd()) m_pTipWnd->DestroyWindow();
  m_pTipWnd.reset();
  while (m_aCurves.GetSize() > 0) {
    CChartCurve* curve = m_aCurves[0];
    m_aCurves.RemoveAt(0);
    delete curve;
  }
  for (INT_PTR i = 0; i < m_aSelfDrawCurves.GetSize(); i++) delete m_aSelfDrawCurves[i];
  m_aSelfDrawCurves.RemoveAll();
  m_aLinkedRegions.RemoveAll();
  if (IChartViewHost* host = ChartViewHostOf(GetView())) host->OnChartRegionRemoved(this);
}

CWnd* CChartRegion::GetView() const { return m_pChartViewParam ? m_pChartViewParam->GetView() : nullptr; }

// Curves --------------------------------------------------------------------------------------------------------

CChartCurve* CChartRegion::NewCurve(DWORD dwFlags) { return new CChartCurve(this, dwFlags); }

// NewCurve is virtual, so a derived region can supply its own curve type. The region owns the
// result: callers give it up through RemoveCurve and don't delete it themselves. The count
// reported to the view already includes the new curve.
CChartCurve* CChartRegion::CreateCurve(DWORD dwFlags)
{
  CChartCurve* curve = NewCurve(dwFlags);
  m_aCurves.Add(curve);
  if (m_pChartViewParam) m_pChartViewParam->OnCurveCountChanged(this, GetCurveCount());
  if (dwFlags & CChartCurve::KMainCurve) curve->SetAsMainCurve();
  return curve;
}

BOOL CChartRegion::RemoveCurve(CChartCurve* pCurve)
{
  // Done before the search, so the hot curve is cleared even when the call ends in FALSE.
  if (IChartViewHost* host = ChartViewHostOf(GetView())) host->SetHotCurve(nullptr);
  for (INT_PTR i = 0; i < m_aCurves.GetSize(); i++) {
    if (m_aCurves[i] != pCurve) continue;
    m_aCurves.RemoveAt(i);
    delete pCurve;
    if (m_pChartViewParam) m_pChartViewParam->OnCurveCountChanged(this, GetCurveCount());
    return TRUE;
  }
  return FALSE;
}

CChartCurve* CChartRegion::GetCurve(int index) const
{
  return index >= 0 && index < GetCurveCount() ? m_aCurves[index] : nullptr;
}

// The first curve carrying the flag wins; null when none does.
CChartCurve* CChartRegion::GetMainCurve() const
{
  for (INT_PTR i = 0; i < m_aCurves.GetSize(); i++)
    if (m_aCurves[i]->m_iFlag & CChartCurve::KMainCurve) return m_aCurves[i];
  return nullptr;
}

// Clearing the flag everywhere first keeps at most one main curve in the list; null leaves the
// region without one.
void CChartRegion::SetMainCurve(CChartCurve* pCurve)
{
  for (INT_PTR i = 0; i < m_aCurves.GetSize(); i++) m_aCurves[i]->m_iFlag &= ~(uint32_t)CChartCurve::KMainCurve;
  if (pCurve) pCurve->m_iFlag |= CChartCurve::KMainCurve;
}

// A region already in the list is refused with FALSE. The flag set on the linked region makes its
// PrepareDraw stop before any axis computation.
BOOL CChartRegion::AddLinkedRegion(CChartRegion* pRegion)
{
  for (INT_PTR i = 0; i < m_aLinkedRegions.GetSize(); i++)
    if (m_aLinkedRegions[i] == pRegion) return FALSE;
  m_aLinkedRegions.Add(pRegion);
  if (pRegion) pRegion->AddFlags(KLinkedRegion);
  return TRUE;
}

// Geometry ------------------------------------------------------------------------------------------------------

CRect CChartRegion::GetPlotRect() const
{
  // Right and bottom are exclusive. A region from 0 to 400 with a left margin of 10 and a right
  // margin of 50 gives a plot from 10 to 350, 340 wide.
  return CRect(m_rect.left + m_iLeftMargin, m_rect.top + m_iTopMargin, m_rect.right - m_iRightMargin,
               m_rect.bottom - m_iBottomMargin);
}

CRect CChartRegion::GetPlotRect()
{
  // The cast selects the const overload; without it this method would call itself without end.
  m_rcPlot = static_cast<const CChartRegion*>(this)->GetPlotRect();
  return m_rcPlot;
}

// The last usable row is bottom - 1: in a plot from 20 to 120, y 5 becomes 20 and y 120 becomes
// 119. The bottom test runs last, so it decides when the plot has no height.
int CChartRegion::ClampYToPlot(int y) const
{
  const CRect plot = GetPlotRect();
  if (y < plot.top) y = plot.top;
  if (y > plot.bottom - 1) y = plot.bottom - 1;
  return y;
}

CDrawingCurve* CChartRegion::PickAt(int x, int y) const
{
  CMemDCEx* pick = m_pViewParam ? m_pViewParam->GetPickBufferDC() : nullptr;
  if (!pick || !m_rect.PtInRect(CPoint(x, y))) return nullptr;
  // A repaint of a pushed price leaves the pick buffer as it was; it is brought up to date here.
  if (pick->HasUndrawn() && m_pRoot) m_pRoot->DrawUndrawnPicks();
  const COLORREF colour = pick->GetPixel(x, y);
  // Must come before the mask: CLR_INVALID is 0xFFFFFFFF and would otherwise be cut to 0xFFFFFF
  // and looked up as an id.
  if (colour == CLR_INVALID) return nullptr;
  return CDrawingCurve::FindCurve((int)(colour & 0xFFFFFFu));
}

// Persistence ---------------------------------------------------------------------------------------------------

CString CChartRegion::SelfDrawToXml(int nId)
{
  // Written through the XML library, so whatever a line carries is escaped and cannot add elements or attributes.
  TiXmlElement region("region");
  region.SetAttribute("id", nId);
  // Reserves the attribute's place after the id; the real number overwrites it below. With three
  // lines of which one fails to parse, it ends as 2.
  region.SetAttribute("selfdrawcount", 0);
  int written = 0;
  for (INT_PTR i = 0; i < m_aSelfDrawCurves.GetSize(); i++) {
    const CString element = m_aSelfDrawCurves[i]->ToXml();
    TiXmlDocument doc;
    doc.Parse(platform::WideToUtf8(std::wstring_view(element.GetString(), element.GetLength())).c_str(), nullptr,
              TIXML_ENCODING_UTF8);
    if (!doc.RootElement()) continue;
    // InsertEndChild stores a copy, so the document may go out of scope at the end of each pass.
    region.InsertEndChild(*doc.RootElement());
    written++;
  }
  region.SetAttribute("selfdrawcount", written);
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  region.Accept(&printer);
  return CString(platform::Utf8ToWide(printer.CStr()).c_str());
}

// Drawing settings ----------------------------------------------------------------------------------------------

void CChartRegion::SetLineColor(COLORREF clr)
{
  SetBorderColor(clr);
  // Calls SetBorderColor rather than SetLineColor, so the colour goes one level deep and regions
  // linked to each other cannot recurse.
  for (INT_PTR i = 0; i < m_aLinkedRegions.GetSize(); i++)
    if (m_aLinkedRegions[i]) m_aLinkedRegions[i]->SetBorderColor(clr);
}

void CChartRegion::SetDrawColor(int nIndex, COLORREF clr)
{
  switch (nIndex) {
    case 1: SetBkColor(clr); break;
    case 2: m_clrTitle = clr; break;
    case 3: m_clrMarkerFrame = clr; break;
    case 4: m_clrDraw4 = clr; break;
    case 5: m_clrDraw5 = clr; break;
    case 6: m_clrMarkerFill = clr; break;
    case 7: m_clrLabelText = clr; break;
    default: break;
  }
}

// An unknown index gives 0, which is also plain black, so the result cannot tell the two apart.
COLORREF CChartRegion::GetDrawColor(int nIndex) const
{
  switch (nIndex) {
    case 1: return GetBkColor();
    case 2: return m_clrTitle;
    case 3: return m_clrMarkerFrame;
    case 4: return m_clrDraw4;
    case 5: return m_clrDraw5;
    case 6: return m_clrMarkerFill;
    case 7: return m_clrLabelText;
    default: return 0;
  }
}

void CChartRegion::SetLabelFont(CFont* pFont)
{
  if (!pFont) return;
  LOGFONT logFont;
  pFont->GetLogFont(&logFont);
  // A LOGFONT height may be positive (cell height) or negative (character height), so both signs
  // are limited: 20 becomes 13, -20 becomes -13, and 0 stays the default height.
  if (logFont.lfHeight > kMaxLabelFontHeight) logFont.lfHeight = kMaxLabelFontHeight;
  if (logFont.lfHeight < -kMaxLabelFontHeight) logFont.lfHeight = -kMaxLabelFontHeight;
  auto font = std::make_unique<CFont>();
  font->CreateFontIndirect(&logFont);
  // Frees the previous label font, so a pointer taken earlier from GetLabelFont is no longer
  // valid.
  m_pLabelFont = std::move(font);
}

// Drawing -------------------------------------------------------------------------------------------------------

void CChartRegion::PrepareDraw(CDC* pChartDC, CDC* pPickDC)
{
  if (!pChartDC || !pPickDC) return;
  for (INT_PTR i = 0; i < m_aCurves.GetSize(); i++) {
    CChartCurve* curve = m_aCurves[i];
    CNodeSequence* nodes = curve->GetNodes();
    if ((curve->m_iFlag & CChartCurve::KRebuildTitle) && nodes)
      curve->SetTitle(nodes->GetPrefix() + nodes->GetName() + nodes->GetSuffix());
  }
  CRegion::PrepareDraw(pChartDC, pPickDC);
  // Linked regions get their titles and base preparation, but no axes of their own.
  if (m_dwFlags & KLinkedRegion) return;
  IChartViewHost* host = ChartViewHostOf(GetView());
  CChartRegion* main = host ? host->GetMainRegion() : nullptr;
  const bool isMain = main == this;
  // Taken before the axis calls so that the step from no Y divisions to some can be noticed below.
  // The message is posted, not sent, so the view handles it after this call has returned.
  const INT_PTR before = isMain ? m_aYDivides.GetSize() : 0;
  if (m_pChartViewParam) {
    m_pChartViewParam->OnCalcXAxis(this, pChartDC, m_aXAxisNodes, m_aXDivides);
    m_pChartViewParam->OnCalcYAxis(this, pChartDC, m_aYDivides);
  }
  if (isMain && before == 0 && m_aYDivides.GetSize() > 0) {
    if (CWnd* view = GetView(); view && view->GetSafeHwnd()) view->PostMessage(KMsgFirstYAxis, 0, 0);
  }
}

void CChartRegion::Draw(CDC* pDC, CDC* pPickDC)
{
  CRegion::Draw(pDC, pPickDC);
  if (!pDC) return;
  const DWORD drawFlags = GetDrawFlag();
  const CRect plot = GetPlotRect();
  // A plot must be at least 16 by 8 pixels to show its content, unless KDrawWhenSmall is set; a
  // smaller one gets just its title.
  if ((plot.Width() > 15 && plot.Height() > 7) || (m_dwFlags & KDrawWhenSmall)) {
    if (drawFlags & KDrawFrame) FireDrawNotify(pDC, pPickDC, KPhaseBeforeCurves);
    if (drawFlags & KDrawCurves) {
      // Counts the auto-coloured curves drawn so far and is handed to each curve. Hidden curves
      // don't advance it: with three auto-coloured curves and the second hidden, the third
      // receives 1.
      int autoColoured = 0;
      for (INT_PTR i = 0; i < m_aCurves.GetSize(); i++) {
        CChartCurve* curve = m_aCurves[i];
        if (curve->m_iFlag & CChartCurve::KHidden) continue;
        curve->Draw(pDC, pPickDC, autoColoured);
        if (curve->IsAutoColor()) autoColoured++;
      }
    }
    // These lines depend on their own visibility, not on KDrawCurves, and come after the curves so
    // that they lie on top.
    for (INT_PTR i = 0; i < m_aSelfDrawCurves.GetSize(); i++)
      if (m_aSelfDrawCurves[i]->IsShownInView()) m_aSelfDrawCurves[i]->Draw(this, pDC, pPickDC);
    if (drawFlags & KDrawFrame) {
      DrawTitle(pDC, pPickDC, 0);
      FireDrawNotify(pDC, pPickDC, KPhaseAfterTitle);
    }
    IChartViewHost* host = ChartViewHostOf(GetView());
    if ((m_dwFlags & KVertAxisRegion) && host && host->GetPriceMarkerRegion() == this && host->IsActiveIoView())
      DrawPriceMarker(pDC);
  } else if (drawFlags & KDrawFrame) {
    DrawTitle(pDC, pPickDC, 0);
  }
  // Recorded just for a paint of both frame and curves that was not for picking alone; after a
  // partial one the record would claim a picture the chart buffer does not show.
  if ((drawFlags & KDrawFrame) && (drawFlags & KDrawCurves) && !(drawFlags & KDrawPickOnly)) NoteLiveState();
}

void CChartRegion::DrawOverlay(CDC* pDC)
{
  CWnd* view = m_pViewParam ? m_pViewParam->GetViewWnd() : nullptr;
  if ((m_dwFlags & KCrossByDblClk) && m_bActiveCross && view && CWnd::GetFocus() == view) DrawCrossOverlay(pDC);
  DrawRangeSelection(pDC);
}

// The cross condition has to match the one in DrawOverlay; if they differ, a cross could be due
// for drawing while this reports no overlay.
BOOL CChartRegion::HasOverlay()
{
  CWnd* view = m_pViewParam ? m_pViewParam->GetViewWnd() : nullptr;
  if ((m_dwFlags & KCrossByDblClk) && m_bActiveCross && view && CWnd::GetFocus() == view) return TRUE;
  CRect frame;
  return GetRangeSelectionFrame(frame);
}

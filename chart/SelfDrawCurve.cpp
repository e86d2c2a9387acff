/*
 * Connects a region's line to its record, which does the drawing, hit testing and XML. A drag
 * relies on HitTest having run at the press: it stores the grabbed part and the press point that
 * OnDragMove and OnDragEnd pass on.
 */
#include "chart/SelfDrawCurve.h"

#include "chart/ChartRegion.h"
#include "chart/ChartViewHost.h"
#include "chart/SelfDrawTool.h"
#include "platform/gui/Cursor.h"

CSelfDrawCurve::CSelfDrawCurve(CChartRegion* pRegion) : m_pRegion(pRegion) { m_iCurveType = 1; }

CSelfDrawCurve::~CSelfDrawCurve() = default;

void CSelfDrawCurve::SetDrawData(T_SelfDrawData* pData)
{
  // Takes ownership and deletes the previous record, so the pointer must come from new and not be
  // the one already held.
  if (pData) m_pData.reset(pData);
}

BOOL CSelfDrawCurve::IsShownInView() const
{
  if (!m_pData || !m_pRegion) return FALSE;
  IChartViewHost* host = ChartViewHostOf(m_pRegion->GetView());
  if (!host || host->GetDataSetCount() < 1) return FALSE;
  int interval = -1;
  int minutes = 0;
  int days = 0;
  if (!host->GetDataSetInterval(0, interval, minutes, days)) return FALSE;
  // Minutes matter only for interval 7 and days only for interval 8.
  return m_pData->IsShownFor(host->GetCurrentMerch(), interval, minutes, days);
}

void CSelfDrawCurve::Draw(CChartRegion* pRegion, CDC* pDC, CDC* pPickDC)
{
  if (m_pData) m_pData->Draw(pRegion, this, pDC, pPickDC);
}

CString CSelfDrawCurve::ToXml()
{
  if (!m_pData) return CString();
  m_pData->ToXml();
  return m_pData->m_StrXml;
}

int CSelfDrawCurve::HitTest(CChartRegion* pRegion, int x, int y)
{
  if (!m_pData) return -1;
  m_iHitPart = m_pData->HitTest(pRegion, x, y);
  m_ptPress = CPoint(x, y);
  return m_iHitPart;
}

void CSelfDrawCurve::OnDragMove(CChartRegion* pRegion, CDC* pScreenDC, CDC* pPickDC, int x, int y)
{
  if (!m_pData) return;
  const UINT cursor = m_iHitPart == SDP_Whole ? IDC_CHART_MOVE_LINE : IDC_CHART_MOVE_ANCHOR;
  ::SetCursor(LoadChartCursor(cursor));
  // Previews leave the record unchanged and measure from the press: moves from x 100 to 110, then
  // 130, shift by 10, then 30.
  m_pData->DrawDragPreview(pRegion, this, pScreenDC, pPickDC, x, y, m_iHitPart, m_ptPress);
}

void CSelfDrawCurve::OnDragEnd(CChartRegion* pRegion, CDC* pScreenDC, CDC* pPickDC, int x, int y)
{
  if (m_pData) m_pData->ApplyDrag(pRegion, this, pScreenDC, pPickDC, x, y, m_iHitPart, m_ptPress);
}

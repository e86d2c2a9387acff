/*
 * Builds and frees the buffers a chart view's regions draw through. The chart buffer flushes into
 * the screen buffer, and the pick buffer stands apart from that chain. A resize needs CreateMemDC
 * again, since the buffers take their size from the view rectangle read there.
 */
#include "chart/RegionViewParam.h"

#include "chart/MemDCEx.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Wnd.h"

CRegionViewParam::CRegionViewParam(CWnd* pView) : m_pViewWnd(pView) {}

// The view releases the buffers before it goes; whatever is left is freed with the members.
CRegionViewParam::~CRegionViewParam() = default;

BOOL CRegionViewParam::GetViewRect(CRect* pRect)
{
  if (!m_pViewWnd || !pRect || !m_pViewWnd->GetSafeHwnd()) return FALSE;
  m_pViewWnd->GetClientRect(pRect);
  return TRUE;
}

CMemDCEx* CRegionViewParam::GetScreenBufferDC() const
{
  CMemDCEx* screen = m_pScreenBuffer.get();
  // During a paint the screen buffer is returned as it stands; otherwise parts still marked
  // undrawn are first copied from the chart buffer.
  if (!screen || m_bPainting || !screen->HasUndrawn() || !m_pChartBuffer) return screen;
  CArray<CRect, CRect&> parts;
  screen->TakeUndrawn(parts);
  for (INT_PTR i = 0; i < parts.GetSize(); i++) m_pChartBuffer->Flush(parts[i]);
  return screen;
}

void CRegionViewParam::CreateMemDC()
{
  ReleaseMemDC();
  GetViewRect(&m_rcView);
  m_pClientDC = std::make_unique<CClientDC>(m_pViewWnd);
  m_pScreenBuffer = std::make_unique<CMemDCEx>(m_pClientDC.get(), &m_rcView, FALSE);
  // Made over the screen buffer, so that one must exist first.
  m_pChartBuffer = std::make_unique<CMemDCEx>(m_pScreenBuffer.get(), &m_rcView, FALSE);
  m_pPickBuffer = std::make_unique<CMemDCEx>(m_pClientDC.get(), &m_rcView, TRUE);
  m_pScreenBuffer->m_rcExclude = m_rcFlushExclude;
  m_pChartBuffer->m_rcExclude = m_rcFlushExclude;
}

void CRegionViewParam::ReleaseMemDC()
{
  // The timer belongs to the window, so it can be killed only while the handle exists.
  if (m_pViewWnd && m_pViewWnd->GetSafeHwnd()) m_pViewWnd->KillTimer(KHoverTimerId);
  m_pPickBuffer.reset();
  m_pChartBuffer.reset();
  m_pScreenBuffer.reset();
  m_pClientDC.reset();
}

void CRegionViewParam::SetFlushExcludeRect(BOOL bSet, const CRect* pRect)
{
  // Stored even without buffers; CreateMemDC applies it later.
  m_rcFlushExclude = bSet && pRect ? *pRect : CRect(0, 0, 0, 0);
  if (m_pScreenBuffer) m_pScreenBuffer->m_rcExclude = m_rcFlushExclude;
  if (m_pChartBuffer) m_pChartBuffer->m_rcExclude = m_rcFlushExclude;
}

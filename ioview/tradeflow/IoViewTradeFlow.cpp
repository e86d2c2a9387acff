/*
 * Reads and writes the view's page element, composes the page title, and supplies the first steps
 * of creation and painting to the derived views. Painting and redraw locking work together through
 * m_bLockRedraw: a paint during a split drag takes the lock, and the next ordinary paint releases
 * it and repaints the grid.
 */
#include "ioview/tradeflow/IoViewTradeFlow.h"

#include <tinyxml.h>

#include "common/UtilTool.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/tradeflow/TradeFlowShared.h"
#include "model/Merch.h"
#include "platform/gui/DC.h"

IMPLEMENT_DYNAMIC(CIoViewTradeFlow, CIoViewBase)

BOOL CIoViewTradeFlow::FromXml(TiXmlElement* pElement)
{
  int marketId = -1;
  CString code;
  CMerch* merch = nullptr;
  if (!ReadCommonXml(pElement, marketId, code, merch)) return FALSE;
  OnVDataMerchChanged(marketId, code, merch);
  OnElementRead();
  return TRUE;
}

CString CIoViewTradeFlow::ToXml() { return BeginXmlElement() + SaveColorsToXml() + SaveFontsToXml() + L">\n</IoView>\n"; }

CString CIoViewTradeFlow::GetDefaultXML() { return MakeDefaultXml(CIoViewManager::GetIoViewString(this)); }

void CIoViewTradeFlow::SetChildFrameTitle()
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this);
  if (!record) return;
  CString title = record->m_StrLongName;
  if (m_pMerchXml) title += L" " + CUtilTool::GetMerchName(m_pMerchXml, 0);
  if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this)) page->SetChildFrameTitle(title, FALSE);
}

int CIoViewTradeFlow::CreateTradeFlowView(LPCREATESTRUCT lpCreateStruct)
{
  // Must come before the base view's creation, so that a hub is already set while that runs; one
  // that is already bound is kept.
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  return 0;
}

bool CIoViewTradeFlow::BeginTradeFlowPaint(CDC* pDC)
{
  if (!IsWindowVisible()) return false;
  if (IsHideInCollapsedPane() || IsParentInSplitDrag()) {
    LockRedraw();
    return false;
  }
  UnLockRedraw();
  CRect client;
  GetClientRect(&client);
  // Just the side strips are filled here; with an inset of 4, the left strip spans client.left to
  // client.left + 4 over the full height.
  const COLORREF back = GetIoViewColor(ESCBackground);
  pDC->FillSolidRect(CRect(client.left, client.top, client.left + m_ptInsetLeftTop.x, client.bottom), back);
  pDC->FillSolidRect(CRect(client.right - m_ptInsetRightBottom.x, client.top, client.right, client.bottom), back);
  return true;
}

void CIoViewTradeFlow::LockRedraw()
{
  // Makes repeated calls harmless: however many paints arrive during one drag, WM_SETREDRAW goes
  // out once.
  if (m_bLockRedraw) return;
  m_bLockRedraw = TRUE;
  tradeflow::SetRedraw(this, RedrawGrid(), FALSE);
}

void CIoViewTradeFlow::UnLockRedraw()
{
  if (!m_bLockRedraw) return;
  m_bLockRedraw = FALSE;
  CWnd* grid = RedrawGrid();
  tradeflow::SetRedraw(this, grid, TRUE);
  if (grid && grid->GetSafeHwnd()) grid->Invalidate();
}

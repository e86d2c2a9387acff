#include "controls/grid/GridDropTarget.h"

#include "controls/grid/GridCtrl.h"
#include "platform/gui/Keys.h"

CGridDropTarget::~CGridDropTarget() = default;

BOOL CGridDropTarget::Register(CGridCtrl* pGridCtrl)
{
  if (m_bRegistered || !pGridCtrl || !pGridCtrl->GetSafeHwnd()) return FALSE;
  m_pGridCtrl = pGridCtrl;
  m_bRegistered = COleDropTarget::Register(pGridCtrl);
  return m_bRegistered;
}

void CGridDropTarget::Revoke()
{
  m_bRegistered = FALSE;
  COleDropTarget::Revoke();
}

bool CGridDropTarget::IsOurs(CWnd* pWnd) const
{
  return m_pGridCtrl && pWnd && pWnd->GetSafeHwnd() && pWnd->GetSafeHwnd() == m_pGridCtrl->GetSafeHwnd();
}

DROPEFFECT CGridDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
  return IsOurs(pWnd) ? m_pGridCtrl->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CGridDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
  return IsOurs(pWnd) ? m_pGridCtrl->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

void CGridDropTarget::OnDragLeave(CWnd* pWnd)
{
  if (IsOurs(pWnd)) m_pGridCtrl->OnDragLeave();
}

BOOL CGridDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
  return IsOurs(pWnd) ? m_pGridCtrl->OnDrop(pDataObject, dropEffect, point) : FALSE;
}

DROPEFFECT CGridDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint)
{
  if (!IsOurs(pWnd)) return DROPEFFECT_NONE;
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

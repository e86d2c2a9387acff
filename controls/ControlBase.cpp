#include "controls/ControlBase.h"

#include "platform/gui/DC.h"

CControlBase::CControlBase() = default;
CControlBase::~CControlBase() = default;
BOOL CControlBase::Create(DWORD dwStyle, CWnd* pParent, const RECT& rect, UINT nID)
{
  m_pParent = pParent;
  return CreateAt(dwStyle, pParent, CRect(rect), nID);
}
BOOL CControlBase::CreateFromDlgItem(DWORD dwStyle, CWnd* pParent, UINT, UINT nID)
{
  m_pParent = pParent;
  return CreateAt(dwStyle, pParent, CRect(0, 0, 0, 0), nID);
}
BOOL CControlBase::CreateAt(DWORD dwStyle, CWnd* pParent, const CRect& rect, UINT nID)
{
  return CWnd::Create(nullptr, L"", dwStyle, rect, pParent, nID);
}
BOOL CControlBase::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }
BOOL CControlBase::OnTestKeyDown(UINT, UINT, UINT) { return FALSE; }
BOOL CControlBase::OnTestChar(UINT, UINT, UINT) { return FALSE; }
BOOL CControlBase::OnTestKeyUp(UINT, UINT, UINT) { return FALSE; }
void CControlBase::OnPaint(CDC* pDC) { CWnd::OnPaint(pDC); }

/*
 * Turns both ways of creating the window into one rectangle in the parent's client area for
 * CreateAt, and splits key messages into code, repeat count and flags for the overridable
 * OnTest... operations.
 */
#include "controls/ControlBase.h"

#include "platform/gui/DC.h"

CControlBase::CControlBase() = default;

CControlBase::~CControlBase()
{
  // Destroyed here, while the object is still a CControlBase.
  if (m_hWnd) DestroyWindow();
}

BOOL CControlBase::Create(DWORD dwStyle, CWnd* pParent, const RECT& rect, UINT nID)
{
  m_pParent = pParent;
  CRect rc(rect);
  // The conversion works on a copy: with the parent's client area at screen (100, 50), a left-top
  // of (120, 80) becomes (20, 30). Without a parent the rectangle stays in screen coordinates.
  if (pParent) pParent->ScreenToClient(&rc);
  return CreateAt(dwStyle, pParent, rc, nID);
}

BOOL CControlBase::CreateFromDlgItem(DWORD dwStyle, CWnd* pParent, UINT nPlaceholderID, UINT nID)
{
  m_pParent = pParent;
  CRect rc(0, 0, 0, 0);
  if (pParent) {
    // With no such child the rectangle stays empty at (0, 0) and the window is still created.
    if (CWnd* placeholder = pParent->GetDlgItem((int)nPlaceholderID)) {
      placeholder->GetWindowRect(&rc);
      pParent->ScreenToClient(&rc);
      placeholder->ShowWindow(SW_HIDE);
    }
  }
  return CreateAt(dwStyle, pParent, rc, nID);
}

BOOL CControlBase::CreateAt(DWORD dwStyle, CWnd* pParent, const CRect& rectInParent, UINT nID)
{
  if (!CWnd::Create(nullptr, L"", dwStyle, rectInParent, pParent, nID)) return FALSE;
  GetClientRect(&m_rectClient);
  return TRUE;
}

BOOL CControlBase::PreTranslateMessage(MSG* pMsg)
{
  // An lParam of 0x00390001 gives repeat count 1 and flags 0x0039.
  const UINT repeat = LOWORD((DWORD)pMsg->lParam);
  const UINT flags = HIWORD((DWORD)pMsg->lParam);
  const UINT code = (UINT)pMsg->wParam;
  switch (pMsg->message) {
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
      if (OnTestKeyDown(code, repeat, flags)) return TRUE;
      break;
    case WM_KEYUP:
      if (OnTestKeyUp(code, repeat, flags)) return TRUE;
      break;
    case WM_CHAR:
      if (OnTestChar(code, repeat, flags)) return TRUE;
      break;
    default:
      break;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

BOOL CControlBase::OnTestKeyDown(UINT, UINT, UINT) { return FALSE; }
BOOL CControlBase::OnTestChar(UINT, UINT, UINT) { return FALSE; }
BOOL CControlBase::OnTestKeyUp(UINT, UINT, UINT) { return FALSE; }

void CControlBase::OnPaint(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, RGB(0, 255, 0));
}

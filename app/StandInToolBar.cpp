#include "app/StandInToolBar.h"

#include <algorithm>

#include "platform/gui/DC.h"
#include "platform/gui/SystemInfo.h"

BOOL CStandInToolBar::CreateBar(CWnd* pParent, LPCTSTR lpszWindowName, UINT nID, const CString& label)
{
  m_strLabel = label;
  return CreateEx(0, nullptr, lpszWindowName, WS_CHILD | WS_VISIBLE, CRect(0, 0, 24, 24), pParent, nID);
}

void CStandInToolBar::OnPaint(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, GetSysColor(COLOR_3DFACE));
  // A grip line at the left, then the bar's name in grey.
  pDC->FillSolidRect(rc.left + 3, rc.top + 4, 1, rc.Height() - 8, GetSysColor(COLOR_3DSHADOW));
  pDC->FillSolidRect(rc.left + 4, rc.top + 4, 1, rc.Height() - 8, GetSysColor(COLOR_3DHIGHLIGHT));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  CRect text(rc.left + 10, rc.top, rc.right, rc.bottom);
  pDC->DrawText(m_strLabel, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

CRect CStandInToolBar::CodeBoxRect() const
{
  CRect rc;
  GetClientRect(&rc);
  const int height = 20;
  const int top = rc.top + std::max(0, (int)(rc.Height() - height) / 2);
  return CRect(rc.left + 90, top, rc.left + 90 + CODE_BOX_WIDTH, top + height);
}

BOOL CStandInToolBar::CreateCodeBox()
{
  if (m_pCodeBox) return TRUE;
  auto box = std::make_unique<CEdit>();
  if (!box->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_UPPERCASE | ES_AUTOHSCROLL, CodeBoxRect(),
                   this, CODE_BOX_ID))
    return FALSE;
  m_pCodeBox = std::move(box);
  return TRUE;
}

BOOL CStandInToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (m_pCodeBox && LOWORD(wParam) == CODE_BOX_ID && HIWORD(wParam) == EN_CHANGE)
  {
    if (m_fnCodeChanged)
    {
      CString text;
      m_pCodeBox->GetWindowText(text);
      m_fnCodeChanged(text);
    }
    return TRUE;
  }
  if (m_pCodeBox && LOWORD(wParam) == CODE_BOX_ID && HIWORD(wParam) == EN_KILLFOCUS)
  {
    if (m_fnCodeFocusLost) m_fnCodeFocusLost();
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void CStandInToolBar::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  if (m_pCodeBox && m_pCodeBox->m_hWnd) m_pCodeBox->MoveWindow(CodeBoxRect(), TRUE);
}

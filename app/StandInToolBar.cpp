/*
 * Creates a plain child window and paints it by hand. The label is stored before the window is
 * created, so the first paint already has it.
 */
#include "app/StandInToolBar.h"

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
  // Must cover the whole client area: OnEraseBkgnd erases nothing and reports the work done.
  pDC->FillSolidRect(&rc, GetSysColor(COLOR_3DFACE));
  // A grip line at the left, then the bar's name in grey.
  pDC->FillSolidRect(rc.left + 3, rc.top + 4, 1, rc.Height() - 8, GetSysColor(COLOR_3DSHADOW));
  pDC->FillSolidRect(rc.left + 4, rc.top + 4, 1, rc.Height() - 8, GetSysColor(COLOR_3DHIGHLIGHT));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  // Starts at 10, clear of the grip at 3 and 4.
  CRect text(rc.left + 10, rc.top, rc.right, rc.bottom);
  pDC->DrawText(m_strLabel, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

/*
 * Hosts a window owned elsewhere and stretches it over the bar. SetContent adopts and fits it, and
 * OnSize fits it again. ReleaseContent must run before the bar is destroyed, or the content's
 * window would go with its parent.
 */
#include "app/StandInTradeBar.h"

#include <QWidget>

#include "platform/gui/SystemInfo.h"

BOOL CStandInTradeBar::CreateBar(CWnd* pFrame, UINT nID)
{
  if (!CreateEx(0, nullptr, L"交易窗口", WS_CHILD, CRect(0, 0, 628, kHeight), pFrame, nID)) return FALSE;
  SetBackgroundColor(GetSysColor(COLOR_3DFACE));
  // The frame's bottom area lays its bars out by their height: the bar keeps the docked height.
  GetWidget()->setFixedHeight(kHeight);
  return TRUE;
}

void CStandInTradeBar::SetContent(CWnd* pWnd)
{
  // A window object without a live handle counts as null.
  m_pContent = pWnd && pWnd->GetSafeHwnd() ? pWnd : nullptr;
  if (!m_pContent) return;
  if (m_pContent->GetParent() != this) m_pContent->SetParent(this);
  FitContent();
}

void CStandInTradeBar::ReleaseContent()
{
  if (m_pContent && m_pContent->GetSafeHwnd() && m_pContent->GetParent() == this) {
    m_pContent->ShowWindow(SW_HIDE);
    m_pContent->SetParent(nullptr);
  }
  m_pContent = nullptr;
}

void CStandInTradeBar::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  FitContent();
}

void CStandInTradeBar::FitContent()
{
  // Content that has since been given another parent is left alone, since its size is no longer
  // this bar's concern.
  if (!m_pContent || !m_pContent->GetSafeHwnd() || m_pContent->GetParent() != this) return;
  CRect rc;
  GetClientRect(&rc);
  m_pContent->MoveWindow(&rc);
}

#include "platform/gui/StatusBar.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
  if (!CControlBar::Create(L"", dwStyle, pParentWnd, nID)) return FALSE;
  SetMinHeight(m_nMinHeight);
  return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
  if (!lpIDArray || nIDCount <= 0) return FALSE;
  m_indicators.assign(lpIDArray, lpIDArray + nIDCount);
  return TRUE;
}

void CStatusBar::SetMinHeight(int cy)
{
  m_nMinHeight = cy < 0 ? 0 : cy;
  if (QWidget* w = GetWidget()) w->setFixedHeight(m_nMinHeight);
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
  const QWidget* w = GetWidget();
  return CSize(bStretch ? 32767 : (w ? w->width() : 0), m_nMinHeight);
}

LRESULT CStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == SB_SETMINHEIGHT) {
    SetMinHeight((int)wParam);
    return 0;
  }
  return CControlBar::WindowProc(message, wParam, lParam);
}

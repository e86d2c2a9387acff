/*
 * Keeps a row of text panes and paints them in a bar of fixed height. The setters change the pane
 * data and invalidate the window if it exists, so panes can be filled in before Create.
 * GetItemRect works out a pane's place afresh from the client width at each call, and both
 * painting and partial repaints rely on it, so no stored layout can go stale.
 */
#include "platform/gui/StatusBar.h"

#include <QWidget>

#include <algorithm>

#include "platform/gui/DC.h"
#include "platform/gui/SystemInfo.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
  if (!CControlBar::Create(L"", dwStyle, pParentWnd, nID)) return FALSE;
  // A height set before the window existed was only stored; this applies it to the new widget.
  SetMinHeight(m_nMinHeight);
  return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
  if (!lpIDArray || nIDCount <= 0) return FALSE;
  m_indicators.assign(lpIDArray, lpIDArray + nIDCount);
  // All panes are replaced, so styles, widths and texts set earlier are lost; SetPaneInfo and
  // SetPaneText have to follow this call.
  m_panes.assign(m_indicators.size(), T_Pane());
  for (size_t i = 0; i < m_indicators.size(); i++) m_panes[i].nID = m_indicators[i];
  if (GetSafeHwnd()) Invalidate();
  return TRUE;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
  // A bad index gives 0, the same value as ID_SEPARATOR, so the result alone does not tell them
  // apart.
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[(size_t)nIndex].nID : 0;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
  // The first match wins when several panes share an id, as separators do.
  for (int i = 0; i < GetCount(); i++)
    if (m_panes[(size_t)i].nID == nIDFind) return i;
  return -1;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
  if (nIndex < 0 || nIndex >= GetCount()) return;
  T_Pane& pane = m_panes[(size_t)nIndex];
  pane.nID = nID;
  pane.nStyle = nStyle;
  pane.cxWidth = std::max(cxWidth, 0);
  // The id is held in both vectors, and they must stay equal in length and content.
  m_indicators[(size_t)nIndex] = nID;
  if (GetSafeHwnd()) Invalidate();
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
  const bool valid = nIndex >= 0 && nIndex < GetCount();
  nID = valid ? m_panes[(size_t)nIndex].nID : 0;
  nStyle = valid ? m_panes[(size_t)nIndex].nStyle : 0;
  cxWidth = valid ? m_panes[(size_t)nIndex].cxWidth : 0;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  m_panes[(size_t)nIndex].text = lpszNewText ? lpszNewText : L"";
  if (bUpdate && GetSafeHwnd()) {
    CRect rc;
    GetItemRect(nIndex, &rc);
    InvalidateRect(&rc);
  }
  return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[(size_t)nIndex].text : CString();
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
  *lpRect = CRect();
  if (nIndex < 0 || nIndex >= GetCount() || !GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  int fixed = 0, stretching = 0;
  for (const T_Pane& pane : m_panes) {
    // A gap is counted after each pane, the last one included.
    fixed += pane.cxWidth + KPaneGap;
    stretching += (pane.nStyle & SBPS_STRETCH) ? 1 : 0;
  }
  const int spare = std::max(0, (int)client.Width() - fixed);
  int x = client.left, stretchSeen = 0;
  // The walk starts at pane 0 because each left edge depends on the widths before it. Take a
  // client width of 301 and widths 0 (stretching), 50 and 20 (stretching): fixed is 82 and spare
  // 219, so the stretching panes gain 110 and 109. The panes span 0..110, 114..164 and 168..297.
  for (int i = 0; i <= nIndex; i++) {
    const T_Pane& pane = m_panes[(size_t)i];
    int width = pane.cxWidth;
    if ((pane.nStyle & SBPS_STRETCH) && stretching > 0) {
      width += spare / stretching + (stretchSeen == 0 ? spare % stretching : 0);
      stretchSeen++;
    }
    if (i == nIndex) *lpRect = CRect(x, client.top + 2, x + width, client.bottom);
    x += width + KPaneGap;
  }
}

COLORREF CStatusBar::SetBkColor(COLORREF cr)
{
  const COLORREF before = GetBkColor();
  m_crBack = cr;
  if (GetSafeHwnd()) Invalidate();
  return before;
}

// The system colour is looked up at each call, so a bar without a colour of its own follows a
// change of it.
COLORREF CStatusBar::GetBkColor() const { return m_crBack == CLR_INVALID ? GetSysColor(COLOR_BTNFACE) : m_crBack; }

void CStatusBar::OnPaint(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, GetBkColor());
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetSysColor(COLOR_BTNTEXT));
  CFont* font = GetFont();
  CFont* old = font ? pDC->SelectObject(font) : nullptr;
  for (int i = 0; i < GetCount(); i++) {
    CRect rc;
    GetItemRect(i, &rc);
    // A pane of width 0 that gets no spare room is skipped, frame and text alike.
    if (rc.IsRectEmpty()) continue;
    if (!(m_panes[(size_t)i].nStyle & SBPS_NOBORDERS)) pDC->Draw3dRect(&rc, dark, light);
    CRect text = rc;
    text.DeflateRect(2, 1);
    pDC->DrawText(m_panes[(size_t)i].text, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (old) pDC->SelectObject(old);
}

void CStatusBar::SetMinHeight(int cy)
{
  m_nMinHeight = cy < 0 ? 0 : cy;
  // The widget's height is fixed, so a layout can make it neither taller nor lower.
  if (QWidget* w = GetWidget()) w->setFixedHeight(m_nMinHeight);
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
  const QWidget* w = GetWidget();
  // When stretching, the width is a very large value meant as "as wide as there is room";
  // otherwise it is the present width.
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

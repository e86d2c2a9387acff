/*
 * Paints the title band and turns mouse input over it into tips and posted commands. SetView picks
 * the chart; painting, hit testing and tips then ask that chart for its buttons each time, so the
 * bar itself remembers just the hot index. A move marks the hot button and starts a timer, whose
 * handler looks up the pointer again before showing the tip. The view pointer is not owned, so the
 * bar must be given another view or null before the current one is destroyed.
 */
#include "ioview/IoViewTitleBar.h"

#include <algorithm>
#include <cstring>

#include "ioview/IoViewChart.h"
#include "ioview/IoViewManager.h"
#include "ioview/SysFace.h"
#include "platform/gui/DC.h"
#include "platform/gui/SystemInfo.h"

namespace {

constexpr UINT KTitleBarTipDelay = 400;
constexpr int KTitleButtonGap = 2;

// Blends each channel with integer division: a back channel of 0 and a text channel of 192 at 12
// percent give 2304 / 100 = 23.
COLORREF MixTitleColor(COLORREF a, COLORREF b, int percentOfB)
{
  auto mix = [percentOfB](int x, int y) { return (x * (100 - percentOfB) + y * percentOfB) / 100; };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

}  // namespace

CIoViewTitleBar::~CIoViewTitleBar()
{
  // Destroyed here because OnDestroy of this class would no longer be reached from the base
  // destructor.
  if (m_hWnd) DestroyWindow();
}

BOOL CIoViewTitleBar::Create(CWnd* pParent, UINT nID)
{
  // Starts empty and without WS_VISIBLE, so the parent has to size and show it.
  return CWnd::Create(nullptr, L"", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pParent, nID);
}

int CIoViewTitleBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_tip.Create(this);
  return 0;
}

void CIoViewTitleBar::OnDestroy()
{
  KillTimer(KTipTimer);
  if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
  m_pView = nullptr;
  CWnd::OnDestroy();
}

bool CIoViewTitleBar::HasButtons(CIoViewBase* pView)
{
  auto* chart = dynamic_cast<CIoViewChart*>(pView);
  return chart && chart->GetTitleButtonCount() > 0;
}

void CIoViewTitleBar::SetView(CIoViewBase* pView)
{
  CIoViewChart* chart = HasButtons(pView) ? dynamic_cast<CIoViewChart*>(pView) : nullptr;
  if (chart == m_pView) return;
  m_pView = chart;
  // The hot index counts the former view's buttons and means nothing for the new one.
  m_iHot = -1;
  HideTip();
  if (GetSafeHwnd()) Invalidate(TRUE);
}

int CIoViewTitleBar::GetButtonCount() const { return m_pView ? std::max(0, m_pView->GetTitleButtonCount()) : 0; }

CRect CIoViewTitleBar::GetButtonRect(int index) const
{
  const int count = GetButtonCount();
  if (index < 0 || index >= count || !m_hWnd) return CRect(0, 0, 0, 0);
  CRect rc;
  GetClientRect(&rc);
  // In a client area 200 by 16 with two buttons, side is 14 and width 18: button 1 spans 180 to
  // 198, button 0 spans 160 to 178.
  const int side = std::max(8, (int)rc.Height() - 2);
  // Wide enough for one Chinese character; button 0 stands leftmost, the last one at the right edge.
  const int width = side + 4;
  const int right = rc.right - KTitleButtonGap - (count - 1 - index) * (width + KTitleButtonGap);
  return CRect(right - width, rc.top + 1, right, rc.top + 1 + side);
}

int CIoViewTitleBar::ButtonAt(CPoint point) const
{
  for (int i = 0; i < GetButtonCount(); i++)
    if (GetButtonRect(i).PtInRect(point)) return i;
  return -1;
}

void CIoViewTitleBar::OnPaint(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  const COLORREF back = m_pView ? m_pView->GetIoViewColor(ESCBackground) : RGB(0, 0, 0);
  const COLORREF text = m_pView ? m_pView->GetIoViewColor(ESCText) : RGB(192, 192, 192);
  const COLORREF line = m_pView ? m_pView->GetIoViewColor(ESCChartAxisLine) : RGB(128, 0, 0);
  pDC->FillSolidRect(&rc, MixTitleColor(back, text, 12));
  pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, line);
  if (!m_pView) return;

  // The view's small font, at a size the band holds.
  CFont* oldFont = nullptr;
  if (const LOGFONT* viewFont = m_pView->GetIoViewFont(2)) {
    LOGFONT lf = *viewFont;
    lf.lfHeight = -(GetBarHeight() - 4);
    lf.lfWidth = 0;
    // The font is kept between paints and rebuilt when the wanted LOGFONT differs; m_lfFont
    // changes just on success, so a failed creation is tried again.
    if (!m_font.GetSafeHandle() || std::memcmp(&lf, &m_lfFont, sizeof lf) != 0) {
      m_font.DeleteObject();
      if (m_font.CreateFontIndirect(&lf)) m_lfFont = lf;
    }
    if (m_font.GetSafeHandle()) oldFont = pDC->SelectObject(&m_font);
  }
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(text);
  CRect name = rc;
  name.left += 4;
  // Without buttons the rectangle is empty, right becomes -4 and the name is skipped.
  name.right = GetButtonRect(0).left - 4;
  if (const T_IoViewObject* record = CIoViewManager::GetIoViewObject(m_pView); record && name.right > name.left)
    pDC->DrawText(record->m_StrLongName, &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);

  for (int i = 0; i < GetButtonCount(); i++) {
    const CIoViewTitleButtonInfo* info = m_pView->GetTitleButton(i);
    if (!info) continue;
    CRect button = GetButtonRect(i);
    pDC->FillSolidRect(&button, i == m_iHot ? MixTitleColor(back, text, 35) : back);
    pDC->Draw3dRect(&button, text, line);
    pDC->DrawText(info->m_StrCaption, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  // The font must leave the DC, since a later paint may delete it.
  if (oldFont) pDC->SelectObject(oldFont);
}

void CIoViewTitleBar::OnLButtonDown(UINT nFlags, CPoint point)
{
  CWnd::OnLButtonDown(nFlags, point);
  // No tip over the menu the press may open.
  KillTimer(KTipTimer);
  HideTip();
  const int index = ButtonAt(point);
  if (index < 0 || !m_pView || !m_pView->GetSafeHwnd()) return;
  if (const CIoViewTitleButtonInfo* info = m_pView->GetTitleButton(index))
    m_pView->PostMessage(UM_IoViewManager_TabBarCommand, (WPARAM)(INT_PTR)info->m_iId, 0);
}

void CIoViewTitleBar::OnMouseMove(UINT nFlags, CPoint point)
{
  // Windows also sends move messages when the pointer stands still; those must not restart the tip
  // delay. A real move over a button restarts it, so the tip waits for 400 ms of rest.
  if (point != m_ptLastMouse) {
    m_ptLastMouse = point;
    const int index = ButtonAt(point);
    if (index != m_iHot) HideTip();
    SetHot(index);
    if (index >= 0) SetTimer(KTipTimer, KTitleBarTipDelay);
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CIoViewTitleBar::OnMouseLeave()
{
  SetHot(-1);
  // Lets a return to the very same point count as a move.
  m_ptLastMouse = CPoint(-1, -1);
  CWnd::OnMouseLeave();
}

void CIoViewTitleBar::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent != KTipTimer) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  // A window timer repeats until killed, and the tip is wanted once per rest.
  KillTimer(KTipTimer);
  CPoint pt;
  GetCursorPos(&pt);
  ScreenToClient(&pt);
  const int index = ButtonAt(pt);
  const CIoViewTitleButtonInfo* info = index >= 0 && m_pView ? m_pView->GetTitleButton(index) : nullptr;
  if (!info || info->m_StrTip.IsEmpty() || !m_tip.GetSafeHwnd()) {
    HideTip();
    return;
  }
  T_TipInfo tip;
  tip.pt = pt;
  tip.pszText = info->m_StrTip;
  tip.iMode = 2;
  m_tip.ShowTip(tip);
}

BOOL CIoViewTitleBar::PreTranslateMessage(MSG* pMsg)
{
  if (m_tip.GetSafeHwnd() && m_tip.IsWindowVisible()) m_tip.PreTranslateMessage(pMsg);
  return CWnd::PreTranslateMessage(pMsg);
}

void CIoViewTitleBar::SetHot(int index)
{
  if (index == m_iHot) return;
  m_iHot = index;
  Invalidate(FALSE);
}

void CIoViewTitleBar::HideTip()
{
  if (m_tip.GetSafeHwnd()) m_tip.HideTip();
}

#include "controls/toolbar/TBMenuButton.h"

#include "controls/toolbar/TBWndBase.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/GdiPlus.h"
#include "platform/gui/Pen.h"

CTBMenuButton::CTBMenuButton(CTBWndBase* pOwner, CWnd* pNotifyWnd, WORD nID, const CString& strCaption,
                             const CString& strTip, BOOL bSplit)
    : CTBWndButton(pOwner, pNotifyWnd, nID, strCaption, strTip), m_bSplit(bSplit)
{
  SetColorAllStates(ETBCR_Text, 1, RGB(127, 127, 127), L"文字右侧");
  // The arrow colour is one of the button's defaults: registered, and then the stored colours loaded
  // again, so a saved arrow colour survives construction.
  if (m_pOwner) m_pOwner->OnButtonCreated(this);
  for (int state = 0; state < 4; ++state) {
    const int key = MakeColorKey(ETBCR_Text, state, 1);
    if (m_mapColor.find(key) == m_mapColor.end()) SetColor(ETBCR_Text, state, 1, RGB(127, 127, 127), L"文字右侧");
  }
}

CRect CTBMenuButton::GetArrowRect() const
{
  CRect rc = m_rect;
  if (rc.Width() > m_nArrowWidth) rc.left = rc.right - m_nArrowWidth;
  return rc;
}

void CTBMenuButton::OnMouseMove(UINT nFlags, CPoint point)
{
  if (!IsEnabled()) return;
  const CRect arrow = GetArrowRect();
  if (arrow.PtInRect(point) || (!m_bSplit && m_rect.PtInRect(point))) {
    if (m_nState != ETBS_Press) SetState(ETBS_Focus);
    return;
  }
  if (m_nState == ETBS_Press && arrow.PtInRect(m_ptLast)) return;
  CTBWndButton::OnMouseMove(nFlags, point);
}

void CTBMenuButton::OnLButtonDown(UINT nFlags, CPoint point)
{
  if (!IsEnabled()) return;
  if (GetArrowRect().PtInRect(point)) {
    SetState(ETBS_Press);
    OnClick(point);
    SetState(ETBS_Normal);
    return;
  }
  if (m_bSplit) CTBWndButton::OnLButtonDown(nFlags, point);
}

void CTBMenuButton::OnLButtonUp(UINT nFlags, CPoint point)
{
  m_ptLast = point;
  if (GetArrowRect().PtInRect(point)) return;
  if (m_bSplit) CTBWndButton::OnLButtonUp(nFlags, point);
}

LRESULT CTBMenuButton::OnClick(CPoint point)
{
  if (!m_rect.PtInRect(point)) return 0;
  m_ptLast = point;
  m_bArrowClicked = FALSE;
  if (GetArrowRect().PtInRect(point)) {
    m_bArrowClicked = TRUE;
    return SendNotify(NM_CLICK, 1);
  }
  return CTBWndButton::OnClick(point);
}

CSize CTBMenuButton::GetSize(CDC* pDC)
{
  CSize size = CTBWndButton::GetSize(pDC);
  if (size.cx > 0) size.cx += m_nArrowWidth + 1;
  return size;
}

void CTBMenuButton::Draw(CDC* pDC)
{
  if (!pDC || m_rect.IsRectEmpty() || m_rect.Height() < 0 || m_rect.Height() > 200 || m_rect.Width() < 0 ||
      m_rect.Width() > 2000)
    return;
  const int saved = pDC->SaveDC();
  pDC->SelectObject(&m_font);
  const COLORREF clrEdge = GetColor(ETBCR_Background, m_nState, 0);
  const COLORREF clrMiddle = GetColor(ETBCR_Background, m_nState, 1);
  const COLORREF clrBorder = GetColor(ETBCR_Border, m_nState, 0);
  const COLORREF clrText = GetColor(ETBCR_Text, m_nState, 0);
  const COLORREF clrArrow = GetColor(ETBCR_Text, m_nState, 1);
  Gdiplus::Image* image = ImageForState();

  CRect rc = m_rect;
  pDC->IntersectClipRect(&rc);
  const int n = rc.Height() / 3 > 1 ? rc.Height() / 3 : 1;
  TBFillGradientRows(pDC, rc, clrMiddle, clrEdge, n);
  CPen pen(PS_SOLID, 1, clrBorder);
  CPen* oldPen = pDC->SelectObject(&pen);
  pDC->SelectStockObject(NULL_BRUSH);
  pDC->RoundRect(rc.left, rc.top, rc.right, rc.bottom, 3, 3);
  rc.DeflateRect(1, 1);

  CRect arrowPart(rc.right - m_nArrowWidth, rc.top, rc.right, rc.bottom);
  CRect textPart(rc.left, rc.top, arrowPart.left, rc.bottom);
  auto triangleOf = [](const CRect& part, int divisor) {
    CRect tri = part;
    tri.DeflateRect(part.Width() / divisor, 0);
    const int h = part.Width() / 2;
    tri.top = part.top + (part.Height() - h) / 2;
    tri.bottom = tri.top + h;
    return tri;
  };
  CRect triangle = triangleOf(arrowPart, 3);
  if (image) {
    Gdiplus::Graphics g(pDC);
    g.DrawImage(image, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height());
  } else if (m_nState == ETBS_Focus) {
    pDC->RoundRect(arrowPart.left, arrowPart.top, arrowPart.right, arrowPart.bottom, 3, 3);
    arrowPart.DeflateRect(1, 1);
    triangle = triangleOf(arrowPart, 5);
  }
  pDC->SelectObject(oldPen);
  if (triangle.Width() > 0 && triangle.Height() > 0) {
    CPen arrowPen(PS_SOLID, 1, clrArrow);
    CBrush arrowBrush(clrArrow);
    pDC->SelectObject(&arrowPen);
    pDC->SelectObject(&arrowBrush);
    const POINT points[3] = {{triangle.left, triangle.top},
                             {triangle.right, triangle.top},
                             {triangle.left + triangle.Width() / 2, triangle.bottom}};
    pDC->Polygon(points, 3);
  }
  if (!m_strCaption.IsEmpty()) {
    pDC->SetTextColor(clrText);
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(m_strCaption, &textPart, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  pDC->RestoreDC(saved);
}

CTBWspMenuButton::CTBWspMenuButton(CTBWndBase* pOwner, WORD nID, BOOL bSplit)
    : CTBMenuButton(pOwner, pOwner, nID, CString(), CString(), bSplit)
{
}

void CTBWspMenuButton::SetWorkspace(const T_TBWndWSP& wsp)
{
  m_strCaption = wsp.strName;
  m_strTip = L"当前工作区: " + wsp.strName;
}

CTBWspButton::CTBWspButton(CTBWndBase* pOwner, CWnd* pNotifyWnd, WORD nID, const T_TBWndWSP& wsp)
    : CTBWndButton(pOwner, pNotifyWnd, nID, wsp.strName, wsp.strName), m_wsp(wsp)
{
}

LRESULT CTBWspButton::SendNotify(int nCode, DWORD_PTR)
{
  return CTBWndButton::SendNotify(nCode, reinterpret_cast<DWORD_PTR>(m_wsp.strTarget.GetString()));
}

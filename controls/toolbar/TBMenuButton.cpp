/*
 * Extends the plain button with an arrow part that reacts on the press, and with buttons that
 * carry a workspace record. The mouse handlers test the arrow rectangle first; presses and
 * releases outside it reach the base class only when the button is split. OnClick notes which part
 * was hit before it notifies the receiver.
 */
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
  // again. Set over the stored colours instead, the user's saved arrow colour would be lost at every start.
  if (m_pOwner) m_pOwner->OnButtonCreated(this);
  // Fills in only the states that the loaded colours left without an arrow colour, so a stored
  // colour is kept.
  for (int state = 0; state < 4; ++state) {
    const int key = MakeColorKey(ETBCR_Text, state, 1);
    if (m_mapColor.find(key) == m_mapColor.end()) SetColor(ETBCR_Text, state, 1, RGB(127, 127, 127), L"文字右侧");
  }
}

CRect CTBMenuButton::GetArrowRect() const
{
  CRect rc = m_rect;
  // With edges at 10 and 60 the arrow spans 38 to 60; a button 20 wide is all arrow.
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
  // m_ptLast, set by OnClick, tells that the press was on the arrow; the move is then kept from
  // the base class so that the pressed state stays.
  if (m_nState == ETBS_Press && arrow.PtInRect(m_ptLast)) return;
  CTBWndButton::OnMouseMove(nFlags, point);
}

void CTBMenuButton::OnLButtonDown(UINT nFlags, CPoint point)
{
  if (!IsEnabled()) return;
  if (GetArrowRect().PtInRect(point)) {
    SetState(ETBS_Press);
    // The button is used again after this call, so a receiver must not delete it while handling
    // the click.
    OnClick(point);
    SetState(ETBS_Normal);
    return;
  }
  if (m_bSplit) CTBWndButton::OnLButtonDown(nFlags, point);
}

void CTBMenuButton::OnLButtonUp(UINT nFlags, CPoint point)
{
  m_ptLast = point;
  // The press has already reported the arrow click, so its release is dropped.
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
  // A width of 0 stays 0; 40 becomes 63.
  if (size.cx > 0) size.cx += m_nArrowWidth + 1;
  return size;
}

void CTBMenuButton::Draw(CDC* pDC)
{
  T_ButtonFace face = MakeFace();
  // The drop-down look follows the state alone: a checked menu button is not drawn pressed.
  face.clrEdge = GetColor(ETBCR_Background, m_nState, 0);
  face.clrMiddle = GetColor(ETBCR_Background, m_nState, 1);
  face.clrBorder = GetColor(ETBCR_Border, m_nState, 0);
  face.clrText = GetColor(ETBCR_Text, m_nState, 0);
  PaintMenuButtonFace(pDC, face, GetColor(ETBCR_Text, m_nState, 1), m_nArrowWidth, m_nState == ETBS_Focus);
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

// The caller's data is dropped. A receiver that needs the target after the button is gone must
// copy the text.
LRESULT CTBWspButton::SendNotify(int nCode, DWORD_PTR)
{
  return CTBWndButton::SendNotify(nCode, reinterpret_cast<DWORD_PTR>(m_wsp.strTarget.GetString()));
}

/*
 * Draws a label's text itself once it has taken over a static control. PreSubclassWindow keeps the
 * style the control came with, and GetTextFormat later derives the alignment from it. DrawItem
 * asks the parent for its background brush, paints the background and then draws the text on one
 * line. SetFont can repaint at once, while a new colour waits for the next paint.
 */
#include "controls/DlgStatic.h"

#include "controls/ControlFont.h"
#include "controls/DibRadioButton.h"
#include "platform/gui/Brush.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"

CDlgStatic::CDlgStatic() : m_logFont(platform::DefaultGuiLogFont())
{
  controls::SetHeightAndFace(m_logFont, 15, L"微软雅黑");
  controls::RemakeFont(m_font, m_logFont);
}

CDlgStatic::~CDlgStatic()
{
  if (m_hWnd) DestroyWindow();
}

void CDlgStatic::PostNcDestroy() { delete this; }

void CDlgStatic::PreSubclassWindow()
{
  // SS_OWNERDRAW takes the place of the alignment in the type bits, so the style must be read
  // before ModifyStyle.
  m_dwInitialStyle = GetStyle();
  CStatic::PreSubclassWindow();
  ModifyStyle(SS_TYPEMASK, SS_OWNERDRAW, SWP_FRAMECHANGED);
  Invalidate();
}

void CDlgStatic::SetFont(int iHeight, LPCTSTR lpszFaceName, BOOL bRedraw)
{
  controls::SetHeightAndFace(m_logFont, iHeight, lpszFaceName);
  controls::RemakeFont(m_font, m_logFont);
  if (bRedraw && m_hWnd) Invalidate();
}

UINT CDlgStatic::GetTextFormat() const
{
  const DWORD type = m_dwInitialStyle & SS_TYPEMASK;
  UINT format = type == SS_RIGHT ? DT_RIGHT : type == SS_CENTER ? DT_CENTER : DT_LEFT;
  // SS_CENTERIMAGE lies outside the type mask and combines with each alignment: SS_RIGHT with it
  // gives DT_RIGHT | DT_VCENTER. DT_VCENTER works only with DT_SINGLELINE, which DrawItem adds.
  if (m_dwInitialStyle & SS_CENTERIMAGE) format |= DT_VCENTER;
  return format;
}

HBRUSH CDlgStatic::CtlColor(CDC* pDC, UINT)
{
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_clrText);
  pDC->SelectObject(&m_font);
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void CDlgStatic::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  // The parent's static brush; through reflection the label's own colours land on the DC too.
  CWnd* parent = GetParent();
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(parent->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(pDC),
                                                                       reinterpret_cast<LPARAM>(m_hWnd)))
                        : nullptr;
  if (!brush) brush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  CFont* oldFont = pDC->SelectObject(GetFont());
  CRect rc;
  GetClientRect(&rc);
  pDC->SetBkMode(TRANSPARENT);
  if (m_bParentBackground)
    DrawParentBackground(this, pDC);
  else
    pDC->FillRect(&rc, CBrush::FromHandle(brush));
  // Font and colour are set after the message to the parent, whose handling may have changed them
  // on this DC.
  pDC->SelectObject(&m_font);
  CString text;
  GetWindowText(text);
  pDC->SetTextColor(m_clrText);
  pDC->DrawText(text, &rc, GetTextFormat() | DT_SINGLELINE);
  pDC->SelectObject(oldFont);
}

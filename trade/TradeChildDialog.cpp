/*
 * Turns a template's dialog units into pixels with the font set in the constructor, then builds
 * the dialog at that size, by hand as a child window or through CDialog when the parent has no
 * window.
 */
#include "trade/TradeChildDialog.h"

#include <QWidget>

CTradeChildDialog::CTradeChildDialog(UINT nIDTemplate, CWnd* pParent, int templateWidth, int templateHeight)
  : CDialog(nIDTemplate, pParent), m_iTemplateWidth(templateWidth), m_iTemplateHeight(templateHeight)
{
  SetDialogFont(L"Tahoma", 10);
}

BOOL CTradeChildDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
  if (m_hWnd)
    return TRUE;
  if (pParentWnd)
    m_pParentWnd = pParentWnd;
  CRect size(0, 0, m_iTemplateWidth, m_iTemplateHeight);
  MapDialogRect(&size);
  const UINT id = nIDTemplate ? nIDTemplate : GetTemplateID();
  if (!m_pParentWnd || !m_pParentWnd->GetSafeHwnd())
  {
    SetInitialSize(size.Width(), size.Height());
    return CDialog::Create(id, pParentWnd);
  }
  if (!CreateEx(0, nullptr, nullptr, WS_CHILD | WS_CLIPCHILDREN, size, m_pParentWnd, id))
    return FALSE;
  // CreateEx makes the bare window, so the message that sets the dialog up is sent here;
  // SendMessage returns once its handler has run.
  SendMessage(WM_INITDIALOG, 0, 0);
  return TRUE;
}

QWidget* CTradeChildDialog::CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle)
{
  QWidget* widget = CDialog::CreateHostWidget(parent, dwStyle, dwExStyle);
  if (dwStyle & WS_CHILD)
    widget->setWindowFlags(Qt::Widget);
  return widget;
}

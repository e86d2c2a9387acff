#include "platform/gui/Subclass.h"

#include <QWidget>

#include "platform/gui/Wnd.h"

BOOL SubclassDlgItem(CWnd* pWnd, UINT nID, CWnd* pParent)
{
  if (!pWnd || pWnd->m_hWnd || !pParent) return FALSE;
  CWnd* item = pParent->GetDlgItem((int)nID);
  if (!item || item == pWnd || !item->GetWidget()) return FALSE;
  CRect rect;
  item->GetWindowRect(&rect);
  pParent->ScreenToClient(&rect);
  CString text;
  item->GetWindowText(text);
  CFont* font = item->GetFont();
  const DWORD style = (item->GetStyle() | WS_CHILD) & ~WS_VISIBLE;
  const bool visible = item->IsWindowVisible() || !item->GetWidget()->isHidden();
  QWidget* former = item->GetWidget();
  if (!pWnd->CreateEx(item->GetExStyle(), nullptr, text, style, rect, pParent, nID)) return FALSE;
  // In the former window's place among its siblings, then the former window goes.
  if (pWnd->GetWidget() && former) pWnd->GetWidget()->stackUnder(former);
  if (font) pWnd->SetFont(font, FALSE);
  item->DestroyWindow();
  if (visible) pWnd->ShowWindow(SW_SHOWNA);
  return TRUE;
}

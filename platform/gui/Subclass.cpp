/*
 * Swaps a dialog's child window for a window object the caller supplies. SubclassDlgItem first
 * reads the former child's text, font, styles and place, then has CreateLikeControl try the
 * control classes, and uses CreateEx for other windows. The former child is destroyed after the
 * new window exists, so a failed creation leaves it in place.
 */
#include "platform/gui/Subclass.h"

#include <QWidget>

#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/SpinButtonCtrl.h"
#include "platform/gui/Static.h"
#include "platform/gui/Wnd.h"

namespace {

// A control class makes its own Qt control: it is created by its class's Create with the former child's
// style, and its PreSubclassWindow runs there (where it may turn itself owner-drawn).
BOOL CreateLikeControl(CWnd* pWnd, CWnd* pFormer, LPCTSTR text, DWORD style, const CRect& rect, CWnd* pParent, UINT nID,
                       bool* isControl)
{
  *isControl = true;
  if (auto* button = dynamic_cast<CButton*>(pWnd)) {
    auto* former = dynamic_cast<CButton*>(pFormer);
    // The check state is read before Create and carries over just when the former child is a
    // CButton too.
    const int check = former ? former->GetCheck() : BST_UNCHECKED;
    if (!button->Create(text, style, rect, pParent, nID)) return FALSE;
    if (check != BST_UNCHECKED) button->SetCheck(check);
    return TRUE;
  }
  if (auto* label = dynamic_cast<CStatic*>(pWnd)) return label->Create(text, style, rect, pParent, nID);
  if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(pWnd)) return spin->Create(style, rect, pParent, nID);
  if (auto* list = dynamic_cast<CListBox*>(pWnd)) return list->Create(style, rect, pParent, nID);
  if (auto* combo = dynamic_cast<CComboBox*>(pWnd)) return combo->Create(style, rect, pParent, nID);
  if (auto* edit = dynamic_cast<CEdit*>(pWnd)) {
    if (!edit->Create(style, rect, pParent, nID)) return FALSE;
    edit->SetWindowText(text);
    return TRUE;
  }
  *isControl = false;
  return FALSE;
}

}  // namespace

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
  // Without WS_VISIBLE the new window stays out of sight until it has its stacking place and font;
  // ShowWindow at the end brings it up.
  const DWORD style = (item->GetStyle() | WS_CHILD) & ~WS_VISIBLE;
  // While the dialog itself is not yet shown, a child that was not explicitly hidden still answers
  // false to isHidden, so it counts as visible.
  const bool visible = item->IsWindowVisible() || !item->GetWidget()->isHidden();
  QWidget* former = item->GetWidget();
  bool isControl = false;
  const BOOL made = CreateLikeControl(pWnd, item, text, style, rect, pParent, nID, &isControl);
  // isControl tells a control whose Create failed, which ends here, from a window of no control
  // class, which goes to CreateEx.
  if (isControl ? !made : !pWnd->CreateEx(item->GetExStyle(), nullptr, text, style, rect, pParent, nID)) return FALSE;
  // In the former window's place among its siblings, then the former window goes.
  if (pWnd->GetWidget() && former) pWnd->GetWidget()->stackUnder(former);
  if (font) pWnd->SetFont(font, FALSE);
  item->DestroyWindow();
  if (visible) pWnd->ShowWindow(SW_SHOWNA);
  return TRUE;
}

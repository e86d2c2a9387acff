/*
 * Converts dialog units to pixels for dialogs that build their controls in code, and wraps the
 * text lookup, message box and colour cell they share.
 */
#include "ui/formula/FormulaDlgLayout.h"

#include "common/AppCaption.h"
#include "common/Language.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Static.h"

namespace formuladlg {

CRect DlgRect(const CDialog& dialog, int x, int y, int cx, int cy)
{
  // CRect takes edges, not a size: (21, 20, 40, 10) becomes left 21, top 20, right 61, bottom 30.
  CRect rect(x, y, x + cx, y + cy);
  dialog.MapDialogRect(&rect);
  return rect;
}

CSize DlgSize(const CDialog& dialog, int cx, int cy)
{
  CRect rect(0, 0, cx, cy);
  dialog.MapDialogRect(&rect);
  return CSize(rect.Width(), rect.Height());
}

CString Text(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

int Message(HWND owner, const CString& text, UINT type)
{
  return ::MessageBox(owner, text, AppMessageCaption(), type);
}

void CreateColourCell(CStatic& frame, CStatic& cell, CWnd* parent, const CRect& rect, UINT id)
{
  frame.Create(L"", WS_CHILD | WS_VISIBLE | SS_GRAYFRAME, rect, parent);
  CRect inner = rect;
  // One pixel less on each side keeps the grey outline visible around the cell.
  inner.DeflateRect(1, 1);
  cell.Create(L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, inner, parent, id);
}

}  // namespace formuladlg

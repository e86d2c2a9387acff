#include "controls/NUM_EDIT.h"

#include "controls/EditTyping.h"

void CNUM_EDIT::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  // Control characters other than Backspace (the clipboard keys and Ctrl+A among them) are dropped silently.
  const bool accepted = (nChar >= '0' && nChar <= '9') || nChar == '.' || nChar == '-' || nChar == '+' || nChar == 8;
  if (!accepted) return;
  CString old;
  GetWindowText(old);
  int start = 0, end = 0;
  GetSel(start, end);
  controls::TypeEditChar(this, nChar);

  CString text;
  GetWindowText(text);
  const int point = text.Find(L'.');
  const bool tooLong = text.GetLength() > m_iMaxLength;
  const bool tooManyDecimals = point >= 0 && text.GetLength() - point - 1 > m_iMaxDecimals;
  const bool leadingPoint = !text.IsEmpty() && text[0] == L'.';
  const bool secondPoint = nChar == '.' && old.Find(L'.') >= 0;
  if (tooLong || tooManyDecimals || leadingPoint || secondPoint) {
    SetWindowText(old);
    SetSel(start, end, FALSE);
  }
}

BOOL CNUM_EDIT::OnWidgetEvent(QEvent* e)
{
  // OnChar has taken the character in full.
  if (controls::IsTypedCharEvent(e)) return TRUE;
  return CEdit::OnWidgetEvent(e);
}

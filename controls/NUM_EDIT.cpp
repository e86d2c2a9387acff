#include "controls/NUM_EDIT.h"

#include "controls/EditTyping.h"

void CNUM_EDIT::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  // Ctrl+A selects the whole number, so that what is typed next replaces it: dropped with the other control
  // characters, the typing went behind the old number and made another price of it (a wrong figure).
  if (nChar == 1) {
    SetSel(0, -1, FALSE);
    return;
  }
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

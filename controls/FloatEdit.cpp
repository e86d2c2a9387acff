/*
 * Lets a character into the edit at once or refuses it, then reads the text again and removes a
 * minus sign that is not in front.
 */
#include "controls/FloatEdit.h"

#include "controls/EditTyping.h"
#include "platform/gui/Beep.h"
#include "platform/gui/MessageBox.h"

void CFloatEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  CString text;
  GetWindowText(text);
  const bool digit = nChar >= '0' && nChar <= '9';
  const bool point = nChar == '.' && text.Find(L'.') < 0;
  const bool minus = nChar == '-' && text.Find(L'-') < 0;
  if (digit || point || minus || nChar == 8)
    controls::TypeEditChar(this, nChar);
  else if (nChar != '-')
    MessageBeep(MB_ICONASTERISK);

  // A minus sign keeps only the first place.
  GetWindowText(text);
  // The search starts at 1, so a leading minus is kept. In "12-" it finds 2, and the caret moves
  // from 3 to 2.
  const int at = text.Find(L'-', 1);
  if (at > 0) {
    int start = 0, end = 0;
    GetSel(start, end);
    text.Delete(at, 1);
    SetWindowText(text);
    const int caret = end > at ? end - 1 : end;
    SetSel(caret, caret);
  }
}

BOOL CFloatEdit::OnWidgetEvent(QEvent* e)
{
  // OnChar has taken the character in full.
  if (controls::IsTypedCharEvent(e)) return TRUE;
  return CEdit::OnWidgetEvent(e);
}

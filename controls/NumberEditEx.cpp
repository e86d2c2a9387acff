/*
 * Filters typed characters by number type and converts between numbers and the edit's text. The
 * window text is the only store of the value: the setters format a number and write it through
 * SetValueText, and the getters parse the text again at each call. SetValueText and OnChildNotify
 * work together through m_bNotifyParent: while it is FALSE, EN_CHANGE stops before the parent.
 */
#include "controls/NumberEditEx.h"

#include <cwchar>

#include "controls/EditTyping.h"
#include "platform/gui/MessageBox.h"

CString CNumberEditEx::RemoveTrailingZeros(const CString& text)
{
  // Without a point the zeros carry value: trimming would turn "100" into "1".
  if (text.Find(L'.') < 0) return text;
  CString out = text;
  out.TrimRight(L'0');
  if (!out.IsEmpty() && out[out.GetLength() - 1] == L'.') out.Delete(out.GetLength() - 1, 1);
  if (out.IsEmpty()) out = L"0";
  return out;
}

void CNumberEditEx::SetValueText(const CString& text)
{
  const BOOL old = m_bNotifyParent;
  m_bNotifyParent = FALSE;
  SetWindowText(RemoveTrailingZeros(text));
  // The old value goes back, not TRUE, so an owner that had switched the notifications off keeps
  // them off.
  m_bNotifyParent = old;
}

void CNumberEditEx::SetIntValue(int iValue)
{
  CString text;
  text.Format(L"%d", iValue);
  SetValueText(text);
}

void CNumberEditEx::SetFloatValue(double dValue)
{
  CString text;
  text.Format(L"%.3f", dValue);
  SetValueText(text);
}

int CNumberEditEx::GetIntValue() const
{
  CString text;
  GetWindowText(text);
  // Parsing stops at the first character that does not fit: "12.7" gives 12, an empty text 0.
  return (int)std::wcstol(text.GetString(), nullptr, 10);
}

double CNumberEditEx::GetFloatValue() const
{
  CString text;
  GetWindowText(text);
  return std::wcstod(text.GetString(), nullptr);
}

void CNumberEditEx::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  CString text;
  GetWindowText(text);
  int start = 0, end = 0;
  GetSel(start, end);
  const bool decimal = m_iNumberType == 1 || m_iNumberType == 3;
  const bool signedType = m_iNumberType == 0 || m_iNumberType == 1;
  if (nChar >= '0' && nChar <= '9') {
    // Decimals are counted up to the end of the selection, where the digit goes.
    const int point = text.Find(L'.');
    // With 3 decimals allowed, "1.23" with the caret at 4 gives 4 - 1 = 3 and passes; "1.234" with
    // the caret at 5 gives 4 and is refused.
    if (point >= 0 && point < end && end - point > m_iMaxDecimals) {
      MessageBox(L"小数超过3位数!", L"提示", MB_OK);
      return;
    }
    controls::TypeEditChar(this, nChar);
  } else if (nChar == '.') {
    if (decimal && text.Find(L'.') < 0) controls::TypeEditChar(this, nChar);
  } else if (nChar == '-') {
    if (signedType && start == 0 && text.Find(L'-') < 0) controls::TypeEditChar(this, nChar);
  } else if (nChar == 8) {
    controls::TypeEditChar(this, nChar);
  }
}

BOOL CNumberEditEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (message == WM_COMMAND && HIWORD((DWORD)wParam) == EN_CHANGE && !m_bNotifyParent) {
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CEdit::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CNumberEditEx::OnWidgetEvent(QEvent* e)
{
  // OnChar has taken the character in full.
  if (controls::IsTypedCharEvent(e)) return TRUE;
  return CEdit::OnWidgetEvent(e);
}

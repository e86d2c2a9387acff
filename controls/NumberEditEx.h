#pragma once
// CNumberEditEx: the number edit of the custom stock-point dialog, of one of four number types: 0 signed
// integer, 1 signed decimal, 2 unsigned integer, 3 unsigned decimal. Typing takes digits (a digit that
// would give more decimals than allowed after the point is refused with a message), a point for the
// decimal types while there is none, a minus sign for the signed types at the start only, and
// backspace; everything else is dropped without a sound.
//
// The value setters write the number with its trailing zeros removed, and the parent does not hear of
// that change (EN_CHANGE is kept from it while they write).
//
// Runs on the UI thread.

#include "platform/gui/Edit.h"

class CNumberEditEx : public CEdit
{
public:
  CNumberEditEx() = default;

  void SetOption1(int iNumberType) { m_iNumberType = iNumberType; }
  void SetOption2(int iMaxDecimals) { m_iMaxDecimals = iMaxDecimals; }

  // "%d" of the value.
  void SetIntValue(int iValue);
  // "%.3f" of the value, whatever the maximum decimals.
  void SetFloatValue(double dValue);
  // The text read as a base-10 integer, or as a number with a fraction.
  int GetIntValue() const;
  double GetFloatValue() const;

  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // "1.500" -> "1.5", "2.000" -> "2", "0.000" -> "0", ".000" -> "0"; texts without a point unchanged.
  static CString RemoveTrailingZeros(const CString& text);

  int m_iNumberType = 0;
  BOOL m_bNotifyParent = TRUE;
  int m_iMaxDecimals = 3;

protected:
  BOOL OnWidgetEvent(QEvent* e) override;

private:
  void SetValueText(const CString& text);
};

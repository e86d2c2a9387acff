#pragma once
// CNumSpinCtrl: a spin control that steps a decimal value in its buddy edit. The value range
// (minimum .. maximum, step delta) is mapped onto the underlying control's integer range 0 .. integer
// range, where integer range = |maximum - minimum| / delta, at most 32767. A click reads the buddy's
// value, adds or subtracts delta and writes the new value back; past an end the value stops at that end,
// or with UDS_WRAP jumps to the other one (a tolerance of 1e-9, relative to the values, keeps rounding
// from counting as past the end).
//
// Buddy texts: the format string when one is set, else "%g" with precision -1, else "%.Nf" or, when "%g"
// would show an exponent, "%.Ne". With trimming on, trailing zeros and then a trailing separator go
// (in the exponent form only from the part before the "e"). Numbers are written and read in the C locale.
//
// Runs on the UI thread.

#include "platform/gui/SpinButtonCtrl.h"

class CNumSpinCtrl : public CSpinButtonCtrl
{
public:
  CNumSpinCtrl();

  void SetRangeAndDelta(double dMin, double dMax, double dDelta);
  void GetRangeAndDelta(double& dMin, double& dMax, double& dDelta) const;
  // Writes the value into the buddy and moves the underlying position to match.
  void SetPos(double dValue);
  // The buddy's text as a number; 0 without a buddy.
  double GetPos() const;
  void SetDecimals(int iPrecision) { m_iPrecision = iPrecision; }
  int GetDecimals() const { return m_iPrecision; }
  void SetTrimTrailingZeros(BOOL bTrim) { m_bTrimTrailingZeros = bTrim != FALSE; }
  // A printf format for the value (one double), or null for none.
  void SetFormatString(LPCTSTR lpszFormat) { m_strFormat = lpszFormat ? lpszFormat : L""; }

  // The buddy text of a value.
  CString FormatValue(double dValue) const;
  int GetIntRange() const { return m_iIntRange; }

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void PreSubclassWindow() override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
  // The underlying position of a value.
  void SetIntPos(double dValue);
  void SetBuddyValue(double dValue);
  void OnDeltaPos(int iDelta);

  double m_dMin = 0.0;
  double m_dMax = 100.0;
  double m_dDelta = 1.0;
  int m_iIntRange = 100;
  int m_iPrecision = -1;
  CString m_strFormat;
  bool m_bTrimTrailingZeros = true;
  wchar_t m_chDecimalSeparator;
};

#pragma once
// CNUM_EDIT: the number edit of the profit-and-loss entry. It takes digits, ".", "-", "+" and backspace
// (everything else is dropped without a sound) and undoes a typed character that breaks the number: the
// old text and selection come back when the text grows beyond the maximum length, holds more decimals
// than allowed after its point, starts with ".", or got a second point. Control keys (Ctrl+A, Ctrl+V) do nothing.
//
// Runs on the UI thread.

#include "platform/gui/Edit.h"

class CNUM_EDIT : public CEdit
{
public:
  CNUM_EDIT() = default;

  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;

  int m_iMaxLength = 20;
  int m_iMaxDecimals = 3;

protected:
  BOOL OnWidgetEvent(QEvent* e) override;
};

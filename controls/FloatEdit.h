#pragma once
// CFloatEdit: an edit that takes a floating-point number as it is typed: digits, one point, and a minus
// sign that only stays at the start. Every refused character but the minus sign beeps
// (MessageBeep(MB_ICONASTERISK)); a minus sign typed anywhere but at the start is taken out again right
// after it went in. Its text is set and read as with a plain edit.
//
// Runs on the UI thread.

#include "platform/gui/Edit.h"

class CFloatEdit : public CEdit
{
public:
  CFloatEdit() = default;

  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;

protected:
  BOOL OnWidgetEvent(QEvent* e) override;
};

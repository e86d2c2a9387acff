#pragma once
// Text alignment of the indicator menus and the chart tips: a label and a value laid out as in a fixed-width
// font, where a character at or above U+0080 takes two columns and any other one.
//
// Any thread.

#include "platform/core/String.h"

// The columns a text takes.
int TipTextColumns(const CString& StrText);
// A label narrower than 14 columns is followed by (14 - label) + (14 - value) spaces (none when that is negative,
// none when bPad is false and the value is empty) and the value; a wider label by one space and the value.
CString AlignTipLine(const CString& StrLabel, const CString& StrValue, bool bPad);

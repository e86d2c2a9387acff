#pragma once
// The fixed-width text fields of market packet bodies: the text in the packet's code page (flag 0 UTF-8,
// flag 1 GBK), padded with zero bytes; a text that fills the whole width has no terminating zero.
// Reentrant; any thread.

#include "platform/core/String.h"

// Zero-fills width bytes of field and writes text into them in the flag's code page. A text whose
// encoded form is longer than the field is cut at the last whole character that fits. 0 when field is
// null, width <= 0 or the flag is neither 0 nor 1; else 1.
int StringToPackText(int codePageFlag, const CString& text, int width, char* field);

// Reads the field up to its first zero byte, never more than width bytes, from the flag's code page into
// text (emptied first). 0 when field is null, width < 0 or (width > 0 and) the flag is neither 0 nor 1;
// width 0 gives an empty text and 1.
int PackTextToString(int codePageFlag, const char* field, int width, CString& text);

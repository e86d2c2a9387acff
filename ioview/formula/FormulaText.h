#pragma once
// Text preparation of formula texts. Stateless; any thread.

#include <string>

namespace formula {

// Lower-cases the letters A..Z only, whatever the process locale: the keyword table is in lower case and
// a formula must compile the same on every machine.
inline void LowerAscii(std::wstring& text)
{
  for (wchar_t& ch : text)
    if (ch >= L'A' && ch <= L'Z') ch = (wchar_t)(ch - L'A' + L'a');
}

// Line breaks become blanks; every comment from "{" to the next "}" (both included) is blanked. An
// unclosed "{" stays in the text (the tokenizer refuses it).
inline void BlankLineBreaksAndComments(std::wstring& text)
{
  for (wchar_t& ch : text)
    if (ch == L'\r' || ch == L'\n') ch = L' ';
  size_t from = 0;
  for (;;) {
    const size_t open = text.find(L'{', from);
    if (open == std::wstring::npos) return;
    const size_t close = text.find(L'}', open + 1);
    if (close == std::wstring::npos) return;
    for (size_t i = open; i <= close; ++i) text[i] = L' ';
    from = close + 1;
  }
}

}  // namespace formula

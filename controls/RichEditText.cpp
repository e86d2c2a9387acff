/*
 * Finds meaning in plain text by scanning for delimiters. ExpandLinkTokens cuts out one token at a
 * time, strips its brackets, lets ParseLinkToken read text and id, and puts the shown form back
 * into its working copy. GetFormulaWordAt is independent of the two and keeps no state.
 */
#include "controls/RichEditText.h"

#include <cwctype>

namespace richedit {

void ParseLinkToken(const CString& inner, CString* text, int* id)
{
  CString linkText;
  int linkId = 0;
  int searchFrom = 0;
  const int open = inner.Find(L'$');
  if (open >= 0) {
    const int close = inner.Find(L'$', open + 1);
    if (close >= 0) {
      linkText = inner.Mid(open + 1, close - open - 1);
      // The id is looked for behind the closing "$", so a "#" inside the link text is not taken
      // for it: "$No #1$#25#" gives "No #1" and 25.
      searchFrom = close + 1;
    }
  }
  const int hash = inner.Find(L'#', searchFrom);
  if (hash >= 0) {
    const int end = inner.Find(L'#', hash + 1);
    const CString number = end >= 0 ? inner.Mid(hash + 1, end - hash - 1) : inner.Mid(hash + 1);
    linkId = (int)std::wcstol(number.GetString(), nullptr, 10);
  }
  if (text) *text = linkText;
  if (id) *id = linkId;
}

void ExpandLinkTokens(const CString& raw, CString* shown, std::vector<LinkInfo>* links)
{
  CString work = raw;
  std::vector<LinkInfo> found;
  for (int p = work.Find(L"<%"); p >= 0; p = work.Find(L"<%", p)) {
    const int e = work.Find(L"%>", p);
    if (e < 0) break;  // unterminated: the rest stays as it is
    const CString token = work.Mid(p, e + 2 - p);
    CString inner = token;
    inner.Remove(L'<');
    inner.Remove(L'%');
    inner.Remove(L'>');
    CString text;
    int id = 0;
    ParseLinkToken(inner, &text, &id);
    if (!text.IsEmpty() && id != 0) {
      found.push_back(LinkInfo{CRect(), text, id});
      inner = text;
    }
    // The next search starts at p again, since the text has shrunk there; the inserted text holds
    // no "<", so it cannot open a new token.
    work.Replace(token.GetString(), inner.GetString());
  }
  if (shown) *shown = work;
  if (links) *links = std::move(found);
}

namespace {

bool IsDelimiter(wchar_t c) { return c < 127 && !std::iswalnum((wint_t)c); }

}  // namespace

CString GetFormulaWordAt(const CString& text, int index)
{
  const int length = text.GetLength();
  if (index < 0 || index >= length) return CString();
  int start = index;
  while (start > 0 && !IsDelimiter(text[start - 1])) --start;
  // A delimiter at the index itself gives no word, even with letters right before it.
  if (IsDelimiter(text[index])) return CString();
  int end = index;
  while (end < length && !IsDelimiter(text[end])) ++end;
  CString word = text.Mid(start, end - start);
  CString lower = word;
  lower.MakeLower();
  static const wchar_t* const kWithArguments[] = {L"finance", L"dynainfo", L"askvol", L"askprice", L"bidvol", L"bidprice"};
  for (const wchar_t* name : kWithArguments) {
    if (lower != name) continue;
    // In "x+FINANCE(3)" at index 4 the run is 2 to 9 and the bracket is at 11, giving
    // "FINANCE(3)".
    const int close = text.Find(L')', end);
    word = close >= 0 ? text.Mid(start, close + 1 - start) : text.Mid(start);
    break;
  }
  word.Remove(L' ');
  word.Remove(L'\t');
  return word;
}

}  // namespace richedit

#pragma once
// The text rules of the program's rich edits, apart from the control: the link tokens of a text, and
// the formula word around a character.
//
// Link token: "<%" "$" link text "$" "#" id in decimal digits "#" "%>". The token is shown as its link
// text; "<", "%" and ">" cannot occur in a link text.
//
// Plain functions; any thread.

#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"

namespace richedit {

// One link: its rectangle (client coordinates, empty until placed), the text shown, and its id (never 0).
struct LinkInfo
{
  CRect rect;
  CString text;
  int id = 0;
};

// The link text between the first "$" and the next "$" (empty when either is missing) and the id:
// the decimal number after the first "#" that follows the closing "$" (leading digits, read like a C
// integer conversion; 0 when there are none).
void ParseLinkToken(const CString& inner, CString* text, int* id);

// The shown form of a text with link tokens, and its links in the order their tokens occur. Every token
// becomes its link text when it names one (a non-empty text with an id other than 0), else its inner
// text with the "<", "%" and ">" characters removed; identical tokens are all replaced at once and give
// one link. A "<%" without a "%>" after it ends the scan: the rest of the text is shown as it stands.
void ExpandLinkTokens(const CString& raw, CString* shown, std::vector<LinkInfo>* links);

// The formula word around the character at index: the run of letters, digits and characters of code 127
// or above around it (other characters below 127 delimit words); a word that reads "finance",
// "dynainfo", "askvol", "askprice", "bidvol" or "bidprice" (any case) extends up to and including the
// first ")" after it (or to the end of the text). Blanks are removed. Empty for an index past the text.
CString GetFormulaWordAt(const CString& text, int index);

}  // namespace richedit

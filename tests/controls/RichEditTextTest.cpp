#include "controls/RichEditText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Utf8(const CString& s)
{
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i) {
    const unsigned c = (unsigned)s[i];
    if (c < 0x80) {
      out += (char)c;
    } else if (c < 0x800) {
      out += (char)(0xC0 | (c >> 6));
      out += (char)(0x80 | (c & 0x3F));
    } else {
      out += (char)(0xE0 | (c >> 12));
      out += (char)(0x80 | ((c >> 6) & 0x3F));
      out += (char)(0x80 | (c & 0x3F));
    }
  }
  return out;
}

TEST(LinkTokens, ExpandTable)
{
  struct Link
  {
    const wchar_t* text;
    int id;
  };
  struct Case
  {
    const wchar_t* raw;
    const wchar_t* shown;
    std::vector<Link> links;
  };
  const Case cases[] = {
      // a Chinese link text with id 12 between two plain words
      {L"公司 <%$概况$#12#%> 资料", L"公司 概况 资料", {{L"概况", 12}}},
      {L"no tokens at all", L"no tokens at all", {}},
      // id 0 adds no link: the marks stay visible
      {L"a <%$x$#0#%> b", L"a $x$#0# b", {}},
      // two identical tokens: both shown, one link
      {L"<%$F10$#3#%> and <%$F10$#3#%>", L"F10 and F10", {{L"F10", 3}}},
      // an empty token at position 0 followed directly by a second token
      {L"<%%><%$next$#7#%>", L"next", {{L"next", 7}}},
      // an empty link text adds no link
      {L"<%$$#5#%>", L"$$#5#", {}},
      // "<%" without "%>": the scan ends and the rest stands as it is
      {L"<%$a$#1#%> then <%$b$#2# open", L"a then <%$b$#2# open", {{L"a", 1}}},
      // the id is read like a C integer conversion: leading digits only
      {L"<%$x$#42abc#%>", L"x", {{L"x", 42}}},
      {L"", L"", {}},
  };
  for (const Case& c : cases) {
    CString shown;
    std::vector<richedit::LinkInfo> links;
    richedit::ExpandLinkTokens(c.raw, &shown, &links);
    EXPECT_EQ(Utf8(shown), Utf8(c.shown)) << Utf8(c.raw);
    ASSERT_EQ(links.size(), c.links.size()) << Utf8(c.raw);
    for (size_t i = 0; i < links.size(); ++i) {
      EXPECT_EQ(Utf8(links[i].text), Utf8(c.links[i].text));
      EXPECT_EQ(links[i].id, c.links[i].id);
      EXPECT_TRUE(links[i].rect.IsRectEmpty());
    }
  }
}

TEST(FormulaWord, AroundAnIndex)
{
  struct Case
  {
    const wchar_t* text;
    int index;
    const wchar_t* word;
  };
  const Case cases[] = {
      {L"MA(CLOSE,5)", 0, L"MA"},
      {L"MA(CLOSE,5)", 1, L"MA"},
      {L"MA(CLOSE,5)", 2, L""},  // on a delimiter
      {L"MA(CLOSE,5)", 5, L"CLOSE"},
      {L"X:=FINANCE(7)+1;", 4, L"FINANCE(7)"},           // extends to its ")"
      {L"X:=finance( 7 )+1;", 4, L"finance(7)"},         // blanks removed
      {L"A:=DYNAINFO(3", 5, L"DYNAINFO(3"},              // no ")": to the end
      {L"BIDPRICE(1)", 3, L"BIDPRICE(1)"},
      {L"AVG_VOL", 1, L"AVG"},                           // "_" delimits
      {L"量比+1", 0, L"量比"},                           // Chinese belongs to words
      {L"MA", 2, L""},                                   // past the text
      {L"", 0, L""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8(richedit::GetFormulaWordAt(c.text, c.index)), Utf8(c.word)) << Utf8(c.text) << " @" << c.index;
}

}  // namespace

// The RTF reader on damaged and hostile input: deep nesting, binary runs, unterminated groups and cut
// escapes give what was read before the damage and never crash.
#include <gtest/gtest.h>

#include <string>

#include "controls/RtfText.h"
#include "tests/common/PrintCString.h"

namespace {

TEST(RtfDamage, HostileInputsReadWhatCameBefore)
{
  const std::string deep = "{\\rtf1 before" + std::string(100000, '{') + "inside" + std::string(100000, '}') + " after}";
  const struct
  {
    const char* name;
    std::string text;
    const wchar_t* expected;
  } cases[] = {
      {"100,000 nested braces", deep, L"before after"},
      {"huge binary run", "{\\rtf1 ok\\bin2147483647 \x01\x02{}}", L"ok"},
      {"binary run read as data", "{\\rtf1 a\\bin4 {{{{b}", L"ab"},
      {"unterminated group", "{\\rtf1 text{\\b bold", L"textbold"},
      {"cut hex escape", "{\\rtf1\\ansicpg936 x\\'c", L"x"},
      {"object skipped", "{\\rtf1 a{\\object{\\objdata 0102}}b}", L"ab"},
      {"GBK bytes and unicode", "{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\uc1\\u25991?}", L"中文"},
  };
  for (const auto& c : cases) {
    rtf::Document doc;
    rtf::Read(c.text, &doc);
    EXPECT_EQ(doc.Text(), CString(c.expected)) << c.name;
  }
}

}  // namespace

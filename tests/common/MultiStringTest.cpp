// The text triple's equality and ordering: the first two texts by UTF-16 code units, the third ignored.
#include <gtest/gtest.h>

#include "common/MultiString.h"

namespace {

TEST(MultiStringOrder, FirstTwoTextsByUtf16Units)
{
  const struct
  {
    CMultiString a, b;
    bool less, equal;
  } cases[] = {
      {{L"a", L"b", L""}, {L"a", L"c", L""}, true, false},
      {{L"a", L"z", L""}, {L"b", L"a", L""}, true, false},
      {{L"a", L"b", L"x"}, {L"a", L"b", L"y"}, false, true},  // the third text is not compared
      {{L"", L"", L""}, {L"", L"", L""}, false, true},
      {{L"a", L"", L""}, {L"ab", L"", L""}, true, false},
      {{L"A", L"", L""}, {L"a", L"", L""}, true, false},  // by code unit, case counts
      // U+1F600 is the surrogates D83D DE00, which order before U+FF01 although its code point is larger.
      {{L"\U0001F600", L"", L""}, {L"\uFF01", L"", L""}, true, false},
      {{L"\uE000", L"", L""}, {L"\U00010000", L"", L""}, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a < c.b, c.less);
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_FALSE(c.a < c.b && c.b < c.a);
    if (c.equal) {
      EXPECT_FALSE(c.b < c.a);
    }
  }
}

}  // namespace

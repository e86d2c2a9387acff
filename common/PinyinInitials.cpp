#include "common/PinyinInitials.h"

#include <cstring>
#include <string>

#include "common/CommonUtil.h"
#include "platform/core/CodePage.h"

namespace {

struct T_Level1Row
{
  int firstCode;  // zone-position code of the first character with this initial
  char letter;
};

// GB2312 level 1 (zones 16..55) is in pinyin order: the letter is that of the last row at or below the code.
const T_Level1Row kLevel1[] = {
    {1601, 'a'}, {1637, 'b'}, {1833, 'c'}, {2078, 'd'}, {2274, 'e'}, {2302, 'f'}, {2433, 'g'}, {2594, 'h'},
    {2787, 'j'}, {3106, 'k'}, {3212, 'l'}, {3472, 'm'}, {3635, 'n'}, {3722, 'o'}, {3730, 'p'}, {3858, 'q'},
    {4027, 'r'}, {4086, 's'}, {4390, 't'}, {4558, 'w'}, {4684, 'x'}, {4925, 'y'}, {5249, 'z'},
};

char Level1Letter(int code)
{
  char letter = 'a';
  for (const T_Level1Row& row : kLevel1) {
    if (row.firstCode > code)
      break;
    letter = row.letter;
  }
  return letter;
}

}  // namespace

CString GetPinyinInitials(CString name)
{
  const char* converted = CStringToMultiByteStatic(name, CP_GBK);
  std::string bytes(converted, strnlen(converted, CSTRING_TO_MULTIBYTE_BUFFER));

  std::string text;
  for (char c : bytes) {
    if (c != ' ' && c != '-' && c != '*')
      text += c;
  }
  // "SS" becomes "s", searching again from the start each time ("S*ST" -> "SST" -> "sT").
  for (size_t pos; (pos = text.find("SS")) != std::string::npos;)
    text = text.substr(0, pos) + 's' + text.substr(pos + 2);

  std::string out;
  for (size_t i = 0; i < text.size();) {
    unsigned d = (unsigned char)text[i];
    unsigned c = i + 1 < text.size() ? (unsigned char)text[i + 1] : 0;
    if (d < 0xA1 || c < 0xA1) {
      out += (char)d;
      ++i;
      continue;
    }
    i += 2;
    int code = (int)(d - 0xA0) * 100 + (int)(c - 0xA0);
    if (code >= 316 && code <= 325) {
      out += (char)(code - 268);  // full-width digits
    } else if (code >= 333 && code <= 358) {
      out += (char)(code - 236);  // full-width capitals, as lowercase letters
    } else if (code >= 1601 && code <= 5589) {
      out += Level1Letter(code);
    } else {
      int index = (int)(d - 0xD8) * 94 + (int)(c - 0xA1);
      if (d >= 0xD8 && index >= 0 && index < 3008) {
        out += pinyin_detail::g_szLevel2Initials[index];
      } else {
        out += (char)d;
        out += (char)c;
      }
    }
  }
  return CString(platform::GbkToWide(out));
}

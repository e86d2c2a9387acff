#include "libs/linkhub/PackText.h"

#include <cstring>
#include <string>

#include "platform/core/CodePage.h"

namespace {

UINT CodePageOf(int flag) { return flag == 0 ? CP_UTF8 : CP_GBK; }

bool IsAscii(const char* bytes, size_t n)
{
  for (size_t i = 0; i < n; ++i)
    if ((unsigned char)bytes[i] >= 0x80) return false;
  return true;
}

}  // namespace

int StringToPackText(int codePageFlag, const CString& text, int width, char* field)
{
  if (!field || width <= 0 || (codePageFlag != 0 && codePageFlag != 1)) return 0;
  std::memset(field, 0, (size_t)width);
  const UINT cp = CodePageOf(codePageFlag);
  std::string bytes = platform::WideToBytes(text.Str(), cp);
  if (bytes.size() > (size_t)width) {
    // Too long: keep the whole characters that fit, never half of a multi-byte one.
    bytes.clear();
    for (wchar_t ch : text.Str()) {
      const std::string one = platform::WideToBytes(std::wstring_view(&ch, 1), cp);
      if (bytes.size() + one.size() > (size_t)width) break;
      bytes += one;
    }
  }
  std::memcpy(field, bytes.data(), bytes.size());
  return 1;
}

int PackTextToString(int codePageFlag, const char* field, int width, CString& text)
{
  text.Empty();
  if (!field || width < 0) return 0;
  if (width == 0) return 1;
  if (codePageFlag != 0 && codePageFlag != 1) return 0;
  const void* zero = std::memchr(field, 0, (size_t)width);
  const size_t n = zero ? (size_t)((const char*)zero - field) : (size_t)width;
  if (IsAscii(field, n)) {
    // Codes and most names: the same bytes in both code pages, no converter needed.
    std::wstring& s = text.Str();
    s.resize(n);
    for (size_t i = 0; i < n; ++i) s[i] = (wchar_t)(unsigned char)field[i];
    return 1;
  }
  text = platform::BytesToWide(std::string_view(field, n), CodePageOf(codePageFlag));
  return 1;
}

#include "libs/passgate/public/code_convert.h"

#include "platform/core/CodePage.h"

#include <cstring>

namespace passgate {

std::string WideToGbk(const wchar_t* text)
{
  return text ? platform::WideToGbk(text) : std::string();
}

std::string WideToUtf8(const wchar_t* text)
{
  return text ? platform::WideToUtf8(text) : std::string();
}

std::wstring GbkToWide(std::string_view text)
{
  return platform::GbkToWide(text);
}

std::wstring Utf8ToWide(std::string_view text)
{
  return platform::Utf8ToWide(text);
}

std::string Utf8ToGbk(std::string_view text)
{
  return platform::WideToGbk(platform::Utf8ToWide(text));
}

void WideToField(std::wstring_view text, wchar_t* field, size_t fieldChars)
{
  if (!field || fieldChars == 0)
    return;
  const size_t n = text.size() < fieldChars - 1 ? text.size() : fieldChars - 1;
  std::wmemcpy(field, text.data(), n);
  std::wmemset(field + n, 0, fieldChars - n);
}

void Utf8ToWideField(std::string_view text, wchar_t* field, size_t fieldChars)
{
  WideToField(platform::Utf8ToWide(text), field, fieldChars);
}

void GbkToWideField(std::string_view text, wchar_t* field, size_t fieldChars)
{
  WideToField(platform::GbkToWide(text), field, fieldChars);
}

}  // namespace passgate

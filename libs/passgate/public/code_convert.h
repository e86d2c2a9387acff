#pragma once
// Text conversions between the code pages the authentication protocol mixes: wide texts at the library's
// interface, GBK inside the library and in the login request, UTF-8 in replies and in the password-change
// request. An empty source gives an empty result. Functions only; any thread.

#include <cstddef>
#include <string>
#include <string_view>

namespace passgate {

std::string WideToGbk(const wchar_t* text);
std::string WideToUtf8(const wchar_t* text);
std::wstring GbkToWide(std::string_view text);
std::wstring Utf8ToWide(std::string_view text);
std::string Utf8ToGbk(std::string_view text);

// Into a fixed field of fieldChars wide characters: cut so that the terminating zero fits; the rest of
// the field is zeroed.
void Utf8ToWideField(std::string_view text, wchar_t* field, size_t fieldChars);
void GbkToWideField(std::string_view text, wchar_t* field, size_t fieldChars);
void WideToField(std::wstring_view text, wchar_t* field, size_t fieldChars);

}  // namespace passgate

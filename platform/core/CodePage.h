#pragma once
// Explicit text conversions at every wire and file boundary. Never the process locale.
// GBK is code page 936 (the "ANSI" code page of the data the program exchanges), UTF-8 is 65001.
// Undecodable input becomes U+FFFD per bad byte; unencodable characters become '?'.

#include <string>
#include <string_view>

#include "platform/core/WinTypes.h"

#define CP_ACP 936
#define CP_GBK 936
#define CP_UTF8 65001
#define CP_UTF16LE 1200

namespace platform {

std::wstring GbkToWide(std::string_view bytes);
std::string WideToGbk(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view bytes);
std::string WideToUtf8(std::wstring_view text);
// UTF-16LE as raw bytes (two per unit, surrogate pairs for characters above U+FFFF).
std::wstring Utf16LeToWide(std::string_view bytes);
std::string WideToUtf16Le(std::wstring_view text);

// By code page number: CP_GBK (also CP_ACP), CP_UTF8 or CP_UTF16LE. Other numbers are treated as GBK.
std::wstring BytesToWide(std::string_view bytes, UINT codePage);
std::string WideToBytes(std::wstring_view text, UINT codePage);

}  // namespace platform

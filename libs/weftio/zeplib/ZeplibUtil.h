#pragma once
// The C-linkage utilities of the Zeplib layer: hexadecimal text, code-page conversion, string scanning,
// directory creation, random numbers and number formatting. Weftio exports them for the other modules.
// Stateless apart from the random generator's one-time seed; any thread.
//
// Code pages: the "Ansi" side is GBK (the program's ANSI code page), the "Utf8" side UTF-8, the
// "Unicode" side wide text. Buffers that a conversion allocates come from malloc and are given back with
// ZeplibFree.

#include <cstddef>

#include "libs/weftio/zeplib/ZeplibExport.h"

extern "C" {

// Two upper-case digits per byte, high nibble first; no terminator. Null when out cannot hold 2 * length.
ZEPLIB_API const unsigned char* ToHexString(char* out, int outSize, const unsigned char* data, int length);
// The same with the separator after every byte (3 * length characters).
ZEPLIB_API const unsigned char* ToHexStringSpace(char* out, int outSize, const unsigned char* data, int length,
                                                 char separator);
// Decodes pairs of hexadecimal digits (either case) into length / 2 bytes. Null for an odd length, for a
// character above 'G' that is not a lower-case digit, or when out cannot hold the bytes. Characters up to
// 'G' that are not digits count as 0, as stored texts rely on.
ZEPLIB_API const char* BackToHex(char* out, int outSize, const char* text, int length);
ZEPLIB_API char* StrReplace(char* text, char from, char to);
// The first match of pattern that ends within the first count characters of text.
ZEPLIB_API const char* Strstr(const char* text, unsigned count, const char* pattern);
// Skips leading blanks (code 32 only).
ZEPLIB_API const char* TrimLeft(const char* text);
// Creates every missing folder up to the last separator ('/' or '\\'); false when one could not be created
// (after trying all of them) or the path is 1024 characters or longer.
ZEPLIB_API bool MakeDir(const char* path);

// Conversions: with allocate the result is stored in a new buffer at *out; without it *out must point to a
// buffer large enough for the whole result. The result is the size in units (bytes or wide characters)
// with the terminator; -1 for a null source or a null *out without allocate.
ZEPLIB_API int UnicodeToUtf8(const wchar_t* source, char** out, bool allocate);
ZEPLIB_API int Utf8ToUnicode(const char* source, wchar_t** out, bool allocate);
ZEPLIB_API int UnicodeToAnsi(const wchar_t* source, char** out, bool allocate);
ZEPLIB_API int AnsiToUnicode(const char* source, wchar_t** out, bool allocate);
ZEPLIB_API int AnsiToUtf8(const char* source, char** out, bool allocate);
ZEPLIB_API int Utf8ToAnsi(const char* source, char** out, bool allocate);
// Gives back a buffer allocated by one of the conversions above.
ZEPLIB_API void ZeplibFree(void* buffer);

// A value in [low, high); low when high equals low; -1 when high is below low.
ZEPLIB_API int Rand(int low, int high);
// value with digits significant digits, C locale, without a trailing point; 0 or an errno code.
ZEPLIB_API int _gcvt_s_t(char* buffer, size_t size, double value, int digits);

}  // extern "C"

#include "libs/weftio/zeplib/ZeplibUtil.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/core/CodePage.h"

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// Value of one hexadecimal character; -1 for characters the decoder refuses.
int HexValue(unsigned char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c <= 'G')
    return 0;
  return -1;
}

// Stores a narrow result (with its terminator) at *out, allocating when asked.
int StoreNarrow(const std::string& text, char** out, bool allocate)
{
  const size_t units = text.size() + 1;
  if (allocate)
  {
    *out = static_cast<char*>(std::malloc(units));
    if (!*out)
      return -1;
  }
  std::memcpy(*out, text.c_str(), units);
  return (int)units;
}

int StoreWide(const std::wstring& text, wchar_t** out, bool allocate)
{
  const size_t units = text.size() + 1;
  if (allocate)
  {
    *out = static_cast<wchar_t*>(std::malloc(units * sizeof(wchar_t)));
    if (!*out)
      return -1;
  }
  std::memcpy(*out, text.c_str(), units * sizeof(wchar_t));
  return (int)units;
}

template <class Out>
bool BadArguments(const void* source, Out** out, bool allocate)
{
  return !source || !out || (!allocate && !*out);
}

}  // namespace

extern "C" {

const unsigned char* ToHexString(char* out, int outSize, const unsigned char* data, int length)
{
  if (!data || length <= 0 || !out || (long long)outSize < 2LL * length)
    return nullptr;
  for (int i = 0; i < length; ++i)
  {
    out[2 * i] = kHexDigits[data[i] >> 4];
    out[2 * i + 1] = kHexDigits[data[i] & 0x0F];
  }
  return data;
}

const unsigned char* ToHexStringSpace(char* out, int outSize, const unsigned char* data, int length, char separator)
{
  if (!data || length <= 0 || !out || (long long)outSize < 3LL * length)
    return nullptr;
  for (int i = 0; i < length; ++i)
  {
    out[3 * i] = kHexDigits[data[i] >> 4];
    out[3 * i + 1] = kHexDigits[data[i] & 0x0F];
    out[3 * i + 2] = separator;
  }
  return data;
}

const char* BackToHex(char* out, int outSize, const char* text, int length)
{
  if (!text || length <= 0 || !out || (length % 2) != 0 || outSize < length / 2)
    return nullptr;
  for (int i = 0; i < length; i += 2)
  {
    const int hi = HexValue((unsigned char)text[i]);
    const int lo = HexValue((unsigned char)text[i + 1]);
    if (hi < 0 || lo < 0)
      return nullptr;
    out[i / 2] = (char)(unsigned char)((hi * 16 + lo) & 0xFF);
  }
  return text;
}

char* StrReplace(char* text, char from, char to)
{
  if (!text)
    return nullptr;
  for (char* p = text; *p; ++p)
    if (*p == from)
      *p = to;
  return text;
}

const char* Strstr(const char* text, unsigned count, const char* pattern)
{
  if (!text || !pattern)
    return nullptr;
  if (!*pattern)
    return text;
  if (count == 0)
    return nullptr;
  for (unsigned i = 0; i < count && text[i]; ++i)
  {
    unsigned k = 0;
    while (i + k < count && text[i + k] && pattern[k] && text[i + k] == pattern[k])
      ++k;
    if (!pattern[k])
      return text + i;
  }
  return nullptr;
}

const char* TrimLeft(const char* text)
{
  if (!text)
    return nullptr;
  while (*text == ' ')
    ++text;
  return text;
}

bool MakeDir(const char* path)
{
  if (!path)
    return false;
  const size_t n = std::strlen(path);
  if (n >= 1024)
    return false;
  std::string work(path, n);
  bool ok = true;
  for (size_t i = 1; i < work.size(); ++i)
  {
    if (work[i] != '/' && work[i] != '\\')
      continue;
    const std::filesystem::path prefix(work.substr(0, i));
    std::error_code ec;
    if (!std::filesystem::exists(prefix, ec))
    {
      std::filesystem::create_directory(prefix, ec);
      if (ec)
        ok = false;
    }
    work[i] = '/';
  }
  return ok;
}

int UnicodeToUtf8(const wchar_t* source, char** out, bool allocate)
{
  if (BadArguments(source, out, allocate))
    return -1;
  return StoreNarrow(platform::WideToUtf8(source), out, allocate);
}

int Utf8ToUnicode(const char* source, wchar_t** out, bool allocate)
{
  if (BadArguments(source, out, allocate))
    return -1;
  return StoreWide(platform::Utf8ToWide(source), out, allocate);
}

int UnicodeToAnsi(const wchar_t* source, char** out, bool allocate)
{
  if (BadArguments(source, out, allocate))
    return -1;
  return StoreNarrow(platform::WideToGbk(source), out, allocate);
}

int AnsiToUnicode(const char* source, wchar_t** out, bool allocate)
{
  if (BadArguments(source, out, allocate))
    return -1;
  return StoreWide(platform::GbkToWide(source), out, allocate);
}

int AnsiToUtf8(const char* source, char** out, bool allocate)
{
  if (BadArguments(source, out, allocate))
    return -1;
  return StoreNarrow(platform::WideToUtf8(platform::GbkToWide(source)), out, allocate);
}

int Utf8ToAnsi(const char* source, char** out, bool allocate)
{
  if (BadArguments(source, out, allocate))
    return -1;
  return StoreNarrow(platform::WideToGbk(platform::Utf8ToWide(source)), out, allocate);
}

void ZeplibFree(void* buffer)
{
  std::free(buffer);
}

int Rand(int low, int high)
{
  if (high < low)
    return -1;
  if (high == low)
    return low;
  static std::once_flag seeded;
  std::call_once(seeded, [] { std::srand((unsigned)std::time(nullptr)); });
  const long long span = (long long)high - (long long)low;
  return (int)((long long)low + (long long)std::rand() % span);
}

int _gcvt_s_t(char* buffer, size_t size, double value, int digits)
{
  if (!buffer || size == 0)
    return EINVAL;
  buffer[0] = 0;
  if (digits < 1)
    digits = 1;
  if (digits > 17)
    digits = 17;
  char work[64];
  const std::to_chars_result r = std::to_chars(work, work + sizeof(work) - 1, value, std::chars_format::general, digits);
  if (r.ec != std::errc())
    return EINVAL;
  size_t n = (size_t)(r.ptr - work);
  if (n > 0 && work[n - 1] == '.')
    --n;
  if (n + 1 > size)
    return ERANGE;
  std::memcpy(buffer, work, n);
  buffer[n] = 0;
  return 0;
}

}  // extern "C"

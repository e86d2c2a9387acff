#include "platform/core/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace platform {

namespace {

// One iconv descriptor per direction and thread: iconv_open is far too slow to call per conversion.
class Converter
{
public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter()
  {
    if (m_cd != (iconv_t)-1) iconv_close(m_cd);
  }
  bool Ok() const { return m_cd != (iconv_t)-1; }

  // Converts in, replacing each undecodable input unit (of inUnit bytes) with replacement.
  std::string Run(std::string_view in, size_t inUnit, std::string_view replacement)
  {
    std::string out;
    if (!Ok()) return out;
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (srcLeft > 0) {
      size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
      if (r != (size_t)-1) break;
      if (errno == E2BIG) {
        size_t used = (size_t)(dst - out.data());
        out.resize(out.size() * 2);
        dst = out.data() + used;
        dstLeft = out.size() - used;
        continue;
      }
      // EILSEQ or EINVAL (truncated sequence at the end): replace one unit and go on.
      size_t used = (size_t)(dst - out.data());
      if (dstLeft < replacement.size()) {
        out.resize(out.size() * 2 + replacement.size());
        dst = out.data() + used;
        dstLeft = out.size() - used;
      }
      for (char c : replacement) {
        *dst++ = c;
        --dstLeft;
      }
      size_t skip = std::min(inUnit, srcLeft);
      src += skip;
      srcLeft -= skip;
      iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize((size_t)(dst - out.data()));
    return out;
  }

private:
  iconv_t m_cd;
};

std::wstring FromUtf32Bytes(const std::string& bytes)
{
  std::wstring w(bytes.size() / sizeof(wchar_t), L'\0');
  std::char_traits<char>::copy(reinterpret_cast<char*>(w.data()), bytes.data(), w.size() * sizeof(wchar_t));
  return w;
}

std::string_view AsBytes(std::wstring_view text)
{
  return std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// Per-thread converters, one per direction. On the main thread, thread_local objects die at exit()
// before the atexit handlers run; a conversion made from such a handler gets a fresh converter instead
// of a destroyed one.
enum Direction { FromGbk, ToGbk, FromUtf8, ToUtf8, FromUtf16, ToUtf16, DirectionCount };

struct ConverterCache
{
  Converter* items[DirectionCount] = {};
  ~ConverterCache()
  {
    for (auto*& c : items) {
      delete c;
      c = nullptr;
    }
    gone = true;
  }
  static thread_local bool gone;
};
thread_local bool ConverterCache::gone = false;

std::string Convert(Direction d, std::string_view in, size_t inUnit, std::string_view replacement)
{
  static const char* const names[DirectionCount][2] = {
      {"WCHAR_T", "CP936"}, {"CP936", "WCHAR_T"}, {"WCHAR_T", "UTF-8"},
      {"UTF-8", "WCHAR_T"}, {"WCHAR_T", "UTF-16LE"}, {"UTF-16LE", "WCHAR_T"}};
  if (ConverterCache::gone) {
    Converter once(names[d][0], names[d][1]);
    return once.Run(in, inUnit, replacement);
  }
  thread_local ConverterCache cache;
  Converter*& c = cache.items[d];
  if (!c) c = new Converter(names[d][0], names[d][1]);
  return c->Run(in, inUnit, replacement);
}

// WCHAR_T is UTF-32 in host order on Linux.
const std::string_view kWideReplacement("\xFD\xFF\x00\x00", 4);  // U+FFFD as little-endian UTF-32

}  // namespace

std::wstring GbkToWide(std::string_view bytes)
{
  return FromUtf32Bytes(Convert(FromGbk, bytes, 1, kWideReplacement));
}

std::string WideToGbk(std::wstring_view text)
{
  return Convert(ToGbk, AsBytes(text), sizeof(wchar_t), "?");
}

std::wstring Utf8ToWide(std::string_view bytes)
{
  return FromUtf32Bytes(Convert(FromUtf8, bytes, 1, kWideReplacement));
}

std::string WideToUtf8(std::wstring_view text)
{
  return Convert(ToUtf8, AsBytes(text), sizeof(wchar_t), "?");
}

std::wstring Utf16LeToWide(std::string_view bytes)
{
  return FromUtf32Bytes(Convert(FromUtf16, bytes, 2, kWideReplacement));
}

std::string WideToUtf16Le(std::wstring_view text)
{
  return Convert(ToUtf16, AsBytes(text), sizeof(wchar_t), std::string_view("?\0", 2));
}

std::wstring BytesToWide(std::string_view bytes, UINT codePage)
{
  switch (codePage) {
    case CP_UTF8: return Utf8ToWide(bytes);
    case CP_UTF16LE: return Utf16LeToWide(bytes);
    default: return GbkToWide(bytes);
  }
}

std::string WideToBytes(std::wstring_view text, UINT codePage)
{
  switch (codePage) {
    case CP_UTF8: return WideToUtf8(text);
    case CP_UTF16LE: return WideToUtf16Le(text);
    default: return WideToGbk(text);
  }
}

}  // namespace platform

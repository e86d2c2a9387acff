#pragma once
// CString: a wide text over std::wstring with the operations and semantics of the MFC Unicode string
// the program is written against. Conversions to bytes are never implicit: use CodePage.h at every wire
// and file boundary.
//
// Format is type-safe: it reads each argument by its real C++ type and uses the conversion letter only
// for presentation, so "%ld" with an int, "%d" with a long or "%s" with a CString all print correctly.
// As in MFC's Unicode build, "%s" takes a wide text and "%S" a narrow one (narrow texts are GBK).
// Numbers are always printed in the C locale.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/WinTypes.h"

class CString;

namespace platform {

// One argument of a Format call, captured by its type.
struct FormatArg
{
  enum Kind : uint8_t { Signed, Unsigned, Double, WideText, NarrowText, Pointer };
  Kind kind = Signed;
  uint8_t bytes = 0;  // width of an integer argument, so "%u" of -1 as int prints 4294967295
  union {
    long long i;
    unsigned long long u;
    double d;
    const wchar_t* ws;
    const char* s;
    const void* p;
  };
  size_t len = 0;  // length of a text argument

  FormatArg() : i(0) {}
};

template <class T>
FormatArg MakeFormatArg(const T& v)
{
  FormatArg a;
  using U = std::decay_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    a.kind = FormatArg::Signed; a.bytes = 4; a.i = v ? 1 : 0;
  } else if constexpr (std::is_enum_v<U>) {
    a.kind = FormatArg::Signed; a.bytes = sizeof(U); a.i = (long long)v;
  } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
    a.kind = FormatArg::Signed; a.bytes = sizeof(U); a.i = (long long)v;
  } else if constexpr (std::is_integral_v<U>) {
    a.kind = FormatArg::Unsigned; a.bytes = sizeof(U); a.u = (unsigned long long)v;
  } else if constexpr (std::is_floating_point_v<U>) {
    a.kind = FormatArg::Double; a.d = (double)v;
  } else if constexpr (std::is_same_v<U, const wchar_t*> || std::is_same_v<U, wchar_t*>) {
    const wchar_t* t = v;
    a.kind = FormatArg::WideText; a.ws = t; a.len = t ? std::char_traits<wchar_t>::length(t) : 0;
  } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
    const char* t = v;
    a.kind = FormatArg::NarrowText; a.s = t; a.len = t ? std::char_traits<char>::length(t) : 0;
  } else if constexpr (std::is_same_v<U, std::wstring> || std::is_same_v<U, std::wstring_view>) {
    a.kind = FormatArg::WideText; a.ws = v.data(); a.len = v.size();
  } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
    a.kind = FormatArg::NarrowText; a.s = v.data(); a.len = v.size();
  } else if constexpr (std::is_base_of_v<CString, U>) {
    a.kind = FormatArg::WideText; a.ws = v.GetString(); a.len = (size_t)v.GetLength();
  } else if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>) {
    a.kind = FormatArg::Pointer; a.p = (const void*)v;
  } else {
    static_assert(sizeof(U) == 0, "unsupported Format argument type");
  }
  return a;
}

// Formats with MFC printf rules; see the note at the top of this file.
std::wstring FormatText(const wchar_t* format, const FormatArg* args, size_t count);

}  // namespace platform

class CString
{
public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString(const wchar_t* s) : m_s(s ? s : L"") {}
  CString(const wchar_t* s, int length) : m_s(s ? std::wstring(s, (size_t)(length < 0 ? 0 : length)) : std::wstring()) {}
  CString(wchar_t ch, int repeat = 1) : m_s((size_t)(repeat < 0 ? 0 : repeat), ch) {}
  CString(const std::wstring& s) : m_s(s) {}
  CString(std::wstring&& s) : m_s(std::move(s)) {}
  CString(std::wstring_view s) : m_s(s) {}
  // Source text in narrow literals is taken as UTF-8 (the encoding of our sources). Bytes from a wire
  // or a file must go through CodePage.h instead.
  explicit CString(const char* utf8);

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const wchar_t* s) { m_s = s ? s : L""; return *this; }
  CString& operator=(wchar_t ch) { m_s.assign(1, ch); return *this; }
  CString& operator=(const std::wstring& s) { m_s = s; return *this; }

  // Access
  int GetLength() const { return (int)m_s.size(); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  wchar_t GetAt(int i) const { return m_s[(size_t)i]; }
  void SetAt(int i, wchar_t ch) { m_s[(size_t)i] = ch; }
  wchar_t operator[](int i) const { return m_s[(size_t)i]; }
  const wchar_t* GetString() const { return m_s.c_str(); }
  operator const wchar_t*() const { return m_s.c_str(); }
  const std::wstring& Str() const { return m_s; }
  std::wstring& Str() { return m_s; }

  // A writable buffer of at least minLength characters; ReleaseBuffer(-1) cuts at the first NUL.
  wchar_t* GetBuffer(int minLength = 0);
  wchar_t* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  // Concatenation
  CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
  CString& operator+=(const wchar_t* s) { if (s) m_s += s; return *this; }
  CString& operator+=(wchar_t ch) { m_s += ch; return *this; }
  void Append(const wchar_t* s) { if (s) m_s += s; }
  void Append(const wchar_t* s, int n) { if (s && n > 0) m_s.append(s, (size_t)n); }
  void AppendChar(wchar_t ch) { m_s += ch; }

  // Comparison: Compare and CompareNoCase return <0, 0 or >0.
  int Compare(const wchar_t* s) const;
  int CompareNoCase(const wchar_t* s) const;
  int Collate(const wchar_t* s) const { return Compare(s); }

  // Extraction
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const wchar_t* set) const;
  CString SpanExcluding(const wchar_t* set) const;
  CString Tokenize(const wchar_t* delims, int& start) const;

  // Searching: positions are character indices, -1 when not found.
  int Find(wchar_t ch, int start = 0) const;
  int Find(const wchar_t* sub, int start = 0) const;
  int ReverseFind(wchar_t ch) const;
  int FindOneOf(const wchar_t* set) const;

  // Editing: Replace and Remove return how many occurrences changed.
  int Replace(wchar_t oldCh, wchar_t newCh);
  int Replace(const wchar_t* oldText, const wchar_t* newText);
  int Remove(wchar_t ch);
  int Insert(int index, wchar_t ch);
  int Insert(int index, const wchar_t* s);
  int Delete(int index, int count = 1);
  CString& Trim();
  CString& Trim(wchar_t ch);
  CString& Trim(const wchar_t* set);
  CString& TrimLeft();
  CString& TrimLeft(wchar_t ch);
  CString& TrimLeft(const wchar_t* set);
  CString& TrimRight();
  CString& TrimRight(wchar_t ch);
  CString& TrimRight(const wchar_t* set);
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();

  // Formatting (see the note at the top of the file).
  template <class... Args>
  void Format(const wchar_t* format, const Args&... args)
  {
    const platform::FormatArg list[] = {platform::FormatArg(), platform::MakeFormatArg(args)...};
    m_s = platform::FormatText(format, list + 1, sizeof...(Args));
  }
  template <class... Args>
  void AppendFormat(const wchar_t* format, const Args&... args)
  {
    const platform::FormatArg list[] = {platform::FormatArg(), platform::MakeFormatArg(args)...};
    m_s += platform::FormatText(format, list + 1, sizeof...(Args));
  }
  template <class... Args>
  static CString Formatted(const wchar_t* format, const Args&... args)
  {
    CString s;
    s.Format(format, args...);
    return s;
  }

  friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
  friend CString operator+(const CString& a, const wchar_t* b) { return CString(a.m_s + (b ? b : L"")); }
  friend CString operator+(const wchar_t* a, const CString& b) { return CString((a ? a : L"") + b.m_s); }
  friend CString operator+(const CString& a, wchar_t b) { return CString(a.m_s + b); }
  friend CString operator+(wchar_t a, const CString& b) { return CString(a + b.m_s); }
  friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
  friend bool operator==(const CString& a, const wchar_t* b) { return a.Compare(b) == 0; }
  friend bool operator==(const wchar_t* a, const CString& b) { return b.Compare(a) == 0; }
  friend bool operator!=(const CString& a, const CString& b) { return a.m_s != b.m_s; }
  friend bool operator!=(const CString& a, const wchar_t* b) { return a.Compare(b) != 0; }
  friend bool operator!=(const wchar_t* a, const CString& b) { return b.Compare(a) != 0; }
  friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
  friend bool operator>(const CString& a, const CString& b) { return a.m_s > b.m_s; }
  friend bool operator<=(const CString& a, const CString& b) { return a.m_s <= b.m_s; }
  friend bool operator>=(const CString& a, const CString& b) { return a.m_s >= b.m_s; }

private:
  std::wstring m_s;
};

template <>
struct std::hash<CString>
{
  size_t operator()(const CString& s) const noexcept { return std::hash<std::wstring>()(s.Str()); }
};

typedef CString CStringW;

/*
 * Implements the string class over one std::wstring, m_s, and a printf-style formatter for wide
 * text. The string methods clamp out-of-range positions and counts instead of failing, and mostly
 * treat a null text pointer as empty. FormatText walks the format once, rebuilds each numeric
 * conversion as a narrow pattern for snprintf, and pads text and characters itself. The argument's
 * recorded kind, not the format's length modifier, decides how its value is read.
 */
#include "platform/core/String.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cwctype>
#include <locale.h>

#include "platform/core/CodePage.h"

// Narrow text is decoded as UTF-8 here, whereas FormatText passes narrow arguments through
// GbkToWide. Null gives an empty string.
CString::CString(const char* utf8) : m_s(utf8 ? platform::Utf8ToWide(utf8) : std::wstring()) {}

// Growing fills the new places with NULs, and a longer text keeps its length. ReleaseBuffer has to
// follow a shorter write, or the string stays padded to minLength.
wchar_t* CString::GetBuffer(int minLength)
{
  if (minLength > GetLength()) {
    m_s.resize((size_t)minLength);
  }
  // Keep room for a terminating NUL written by callers that fill exactly minLength characters.
  m_s.reserve(m_s.size() + 1);
  return m_s.data();
}

wchar_t* CString::GetBufferSetLength(int length)
{
  // Unlike GetBuffer, this also cuts a longer text down to length.
  m_s.resize((size_t)(length < 0 ? 0 : length));
  return m_s.data();
}

// A negative newLength cuts at the first NUL in the buffer. A newLength beyond the current size is
// ignored, so the string never grows here.
void CString::ReleaseBuffer(int newLength)
{
  if (newLength < 0) {
    size_t n = std::char_traits<wchar_t>::length(m_s.c_str());
    m_s.resize(n);
  } else if ((size_t)newLength <= m_s.size()) {
    m_s.resize((size_t)newLength);
  }
}

int CString::Compare(const wchar_t* s) const
{
  int r = m_s.compare(s ? s : L"");
  // Reduced to exactly -1, 0 or 1, since compare promises only the sign.
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Folds one character at a time and stops at the first difference or NUL, so text after an
// embedded NUL does not count here, though it does in Compare.
int CString::CompareNoCase(const wchar_t* s) const
{
  if (!s) s = L"";
  const wchar_t* a = m_s.c_str();
  for (;; ++a, ++s) {
    wint_t ca = std::towlower((wint_t)*a);
    wint_t cb = std::towlower((wint_t)*s);
    if (ca != cb) return ca < cb ? -1 : 1;
    // Both characters are equal at this point, so a zero means both strings have ended.
    if (ca == 0) return 0;
  }
}

CString CString::Mid(int first) const
{
  return Mid(first, GetLength() - (first < 0 ? 0 : first));
}

CString CString::Mid(int first, int count) const
{
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first > GetLength()) first = GetLength();
  // count is compared with what remains rather than adding first + count, which could overflow.
  // "abcdef" with first 4 and count 10 gives count 2, "ef".
  if (count > GetLength() - first) count = GetLength() - first;
  return CString(m_s.substr((size_t)first, (size_t)count));
}

CString CString::Left(int count) const
{
  if (count < 0) count = 0;
  return CString(m_s.substr(0, std::min((size_t)count, m_s.size())));
}

CString CString::Right(int count) const
{
  if (count < 0) count = 0;
  size_t n = std::min((size_t)count, m_s.size());
  return CString(m_s.substr(m_s.size() - n));
}

// With an empty or null set the result is empty. SpanExcluding returns the whole string in that
// case.
CString CString::SpanIncluding(const wchar_t* set) const
{
  size_t n = m_s.find_first_not_of(set ? set : L"");
  return Left(n == std::wstring::npos ? GetLength() : (int)n);
}

CString CString::SpanExcluding(const wchar_t* set) const
{
  size_t n = m_s.find_first_of(set ? set : L"");
  return Left(n == std::wstring::npos ? GetLength() : (int)n);
}

// Call repeatedly with the same start until it is -1. "a,,b" split at "," gives "a" with start 2,
// then "b" with start 5, and the next call sets -1. Runs of delimiters yield no empty tokens.
CString CString::Tokenize(const wchar_t* delims, int& start) const
{
  // Skips leading delimiters; at the end start becomes -1 and the result is empty.
  if (start < 0 || start >= GetLength()) {
    start = -1;
    return CString();
  }
  std::wstring_view d(delims ? delims : L"");
  size_t b = m_s.find_first_not_of(d, (size_t)start);
  if (b == std::wstring::npos) {
    start = -1;
    return CString();
  }
  size_t e = m_s.find_first_of(d, b);
  if (e == std::wstring::npos) e = m_s.size();
  // Steps over the delimiter. After the last token this lies past the end, which the next call's
  // first check turns into -1.
  start = (int)e + 1;
  return CString(m_s.substr(b, e - b));
}

int CString::Find(wchar_t ch, int start) const
{
  if (start < 0) start = 0;
  if (start > GetLength()) return -1;
  size_t p = m_s.find(ch, (size_t)start);
  return p == std::wstring::npos ? -1 : (int)p;
}

int CString::Find(const wchar_t* sub, int start) const
{
  if (!sub) return -1;
  if (start < 0) start = 0;
  // A start equal to the length is still allowed: an empty sub is found there.
  if (start > GetLength()) return -1;
  size_t p = m_s.find(sub, (size_t)start);
  return p == std::wstring::npos ? -1 : (int)p;
}

int CString::ReverseFind(wchar_t ch) const
{
  size_t p = m_s.rfind(ch);
  return p == std::wstring::npos ? -1 : (int)p;
}

int CString::FindOneOf(const wchar_t* set) const
{
  size_t p = m_s.find_first_of(set ? set : L"");
  return p == std::wstring::npos ? -1 : (int)p;
}

int CString::Replace(wchar_t oldCh, wchar_t newCh)
{
  int n = 0;
  for (auto& c : m_s) {
    if (c == oldCh) {
      c = newCh;
      ++n;
    }
  }
  return n;
}

int CString::Replace(const wchar_t* oldText, const wchar_t* newText)
{
  // An empty oldText would match at every position without advancing pos, and the loop would not
  // end.
  if (!oldText || !*oldText) return 0;
  std::wstring_view from(oldText);
  std::wstring_view to(newText ? newText : L"");
  // The result is built aside and m_s stays unchanged until the swap, so both arguments may point
  // into this string.
  std::wstring out;
  int n = 0;
  size_t pos = 0;
  for (;;) {
    size_t hit = m_s.find(from, pos);
    if (hit == std::wstring::npos) break;
    out.append(m_s, pos, hit - pos);
    out.append(to);
    // The search resumes after the match in the old text, so inserted text is not searched again:
    // "aaa" with "aa" replaced by "a" gives "aa" and a count of 1.
    pos = hit + from.size();
    ++n;
  }
  if (n) {
    out.append(m_s, pos, std::wstring::npos);
    m_s.swap(out);
  }
  return n;
}

int CString::Remove(wchar_t ch)
{
  size_t before = m_s.size();
  m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
  return (int)(before - m_s.size());
}

int CString::Insert(int index, wchar_t ch)
{
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  m_s.insert((size_t)index, 1, ch);
  return GetLength();
}

int CString::Insert(int index, const wchar_t* s)
{
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  if (s) m_s.insert((size_t)index, s);
  return GetLength();
}

int CString::Delete(int index, int count)
{
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) {
    // erase stops at the end of the string, so a count larger than the rest is fine.
    m_s.erase((size_t)index, (size_t)count);
  }
  return GetLength();
}

static bool IsSpace(wchar_t c) { return std::iswspace((wint_t)c) != 0; }

CString& CString::TrimLeft()
{
  size_t i = 0;
  while (i < m_s.size() && IsSpace(m_s[i])) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimRight()
{
  size_t n = m_s.size();
  while (n > 0 && IsSpace(m_s[n - 1])) --n;
  m_s.resize(n);
  return *this;
}

CString& CString::TrimLeft(const wchar_t* set)
{
  size_t i = m_s.find_first_not_of(set ? set : L"");
  // No hit means the whole string consists of set characters, so all of it goes. An empty or null
  // set removes nothing.
  m_s.erase(0, i == std::wstring::npos ? m_s.size() : i);
  return *this;
}

CString& CString::TrimRight(const wchar_t* set)
{
  size_t i = m_s.find_last_not_of(set ? set : L"");
  m_s.resize(i == std::wstring::npos ? 0 : i + 1);
  return *this;
}

CString& CString::TrimLeft(wchar_t ch) { const wchar_t set[2] = {ch, 0}; return TrimLeft(set); }
CString& CString::TrimRight(wchar_t ch) { const wchar_t set[2] = {ch, 0}; return TrimRight(set); }
// The right end goes first, which leaves fewer characters to shift when the front is erased.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(wchar_t ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const wchar_t* set) { return TrimRight(set).TrimLeft(set); }

CString& CString::MakeUpper()
{
  for (auto& c : m_s) c = (wchar_t)std::towupper((wint_t)c);
  return *this;
}

CString& CString::MakeLower()
{
  for (auto& c : m_s) c = (wchar_t)std::towlower((wint_t)c);
  return *this;
}

CString& CString::MakeReverse()
{
  std::reverse(m_s.begin(), m_s.end());
  return *this;
}

namespace platform {

namespace {

// snprintf under the C locale of this thread, whatever the process locale is (Qt sets the user's).
struct CLocaleScope
{
  locale_t saved;
  CLocaleScope()
  {
    // One locale object is made per thread and reused by later scopes. uselocale affects the
    // calling thread only. Without the switch, a locale with a decimal comma would turn 1.5 into
    // "1,5".
    static thread_local locale_t c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    saved = uselocale(c);
  }
  ~CLocaleScope() { uselocale(saved); }
};

// The pattern's conversion must match the type of value exactly, as snprintf cannot check it:
// "lld" needs a long long.
std::string NarrowPrintf(const std::string& pattern, auto value)
{
  char buf[128];
  int n = std::snprintf(buf, sizeof buf, pattern.c_str(), value);
  if (n < 0) return std::string();
  if ((size_t)n < sizeof buf) return std::string(buf, (size_t)n);
  // snprintf returned the full length without the NUL, so the second pass gets one extra place,
  // cut off again below. A width of 200 gives n = 200 and a buffer of 201.
  std::string big((size_t)n + 1, '\0');
  std::snprintf(big.data(), big.size(), pattern.c_str(), value);
  big.resize((size_t)n);
  return big;
}

void AppendAscii(std::wstring& out, const std::string& s)
{
  for (char c : s) out += (wchar_t)(unsigned char)c;
}

void AppendPadded(std::wstring& out, std::wstring_view text, int width, bool left)
{
  // Without a width the caller passes -1, which makes pad negative and adds nothing. Text longer
  // than the width is not cut.
  int pad = width - (int)text.size();
  if (pad > 0 && !left) out.append((size_t)pad, L' ');
  out.append(text);
  if (pad > 0 && left) out.append((size_t)pad, L' ');
}

unsigned long long AsUnsigned(const FormatArg& a)
{
  switch (a.kind) {
    case FormatArg::Signed:
      if (a.bytes >= 8) return (unsigned long long)a.i;
      // Keeps only the bits of the argument's own width, so a 4-byte -1 prints as ffffffff under
      // "%x" and not as sixteen digits. Eight bytes are handled above because shifting by 64 is
      // undefined.
      return (unsigned long long)a.i & ((1ULL << (a.bytes * 8)) - 1);
    case FormatArg::Unsigned: return a.u;
    case FormatArg::Double: return (unsigned long long)(long long)a.d;
    case FormatArg::Pointer: return (unsigned long long)(uintptr_t)a.p;
    default: return 0;
  }
}

long long AsSigned(const FormatArg& a)
{
  switch (a.kind) {
    case FormatArg::Signed: return a.i;
    case FormatArg::Unsigned:
      // "%d" of a DWORD shows it as the signed value of its width, as printf does.
      if (a.bytes == 4) return (long long)(int32_t)(uint32_t)a.u;
      if (a.bytes == 2) return (long long)(int16_t)(uint16_t)a.u;
      if (a.bytes == 1) return (long long)(int8_t)(uint8_t)a.u;
      return (long long)a.u;
    case FormatArg::Double: return (long long)a.d;
    case FormatArg::Pointer: return (long long)(intptr_t)a.p;
    default: return 0;
  }
}

double AsDouble(const FormatArg& a)
{
  switch (a.kind) {
    case FormatArg::Signed: return (double)a.i;
    // Integers are converted by value, so 3 under "%.1f" prints as 3.0.
    case FormatArg::Unsigned: return (double)a.u;
    case FormatArg::Double: return a.d;
    default: return 0.0;
  }
}

}  // namespace

std::wstring FormatText(const wchar_t* format, const FormatArg* args, size_t count)
{
  std::wstring out;
  if (!format) return out;
  CLocaleScope cLocale;
  size_t next = 0;
  // Hands out arguments in order and returns null once they run out. A conversion without an
  // argument then adds nothing, and memory past args is not read.
  auto take = [&]() -> const FormatArg* { return next < count ? &args[next++] : nullptr; };

  for (const wchar_t* p = format; *p; ++p) {
    if (*p != L'%') {
      out += *p;
      continue;
    }
    const wchar_t* start = p++;
    if (*p == L'%') {
      out += L'%';
      continue;
    }
    // The test of *p ahead of wcschr is needed, as wcschr also finds the terminating NUL and the
    // loop would run past the end.
    std::string flags;
    while (*p && std::wcschr(L"-+ #0", *p)) flags += (char)*p++;
    int width = -1;
    if (*p == L'*') {
      // The width comes from the argument list before the value itself. As in printf, a negative
      // one means left alignment: -5 becomes the flag "-" and width 5.
      const FormatArg* w = take();
      width = w ? (int)AsSigned(*w) : 0;
      if (width < 0) {
        flags += '-';
        width = -width;
      }
      ++p;
    } else {
      while (*p >= L'0' && *p <= L'9') width = (width < 0 ? 0 : width) * 10 + (*p++ - L'0');
    }
    int precision = -1;
    if (*p == L'.') {
      ++p;
      precision = 0;
      if (*p == L'*') {
        const FormatArg* pr = take();
        // A negative precision stays below zero and so counts as not given, as in printf.
        precision = pr ? (int)AsSigned(*pr) : 0;
        ++p;
      } else {
        while (*p >= L'0' && *p <= L'9') precision = precision * 10 + (*p++ - L'0');
      }
    }
    // Length modifiers only describe what the caller thought it passed; the argument's real type wins.
    while (*p && std::wcschr(L"hlLqjzt", *p)) ++p;
    if (p[0] == L'I' && ((p[1] == L'6' && p[2] == L'4') || (p[1] == L'3' && p[2] == L'2'))) p += 3;
    else if (*p == L'I') ++p;

    wchar_t conv = *p;
    // The format ended inside a conversion: "100%" keeps its "%". Leaving the loop matters, since
    // its ++p would step past the NUL.
    if (!conv) {
      out.append(start);
      break;
    }
    // Rebuilt without the length modifiers, because the value is widened to 64 bits first: "%-5ld"
    // becomes "%-5lld", and 42 prints as "42" and three spaces.
    std::string pattern = "%" + flags;
    if (width >= 0) pattern += std::to_string(width);
    if (precision >= 0) pattern += "." + std::to_string(precision);
    bool left = flags.find('-') != std::string::npos;

    const FormatArg* a = nullptr;
    switch (conv) {
      case L'd':
      case L'i':
        if ((a = take())) AppendAscii(out, NarrowPrintf(pattern + "lld", AsSigned(*a)));
        break;
      case L'u':
      case L'x':
      case L'X':
      case L'o':
        if ((a = take())) AppendAscii(out, NarrowPrintf(pattern + "ll" + (char)conv, AsUnsigned(*a)));
        break;
      case L'f':
      case L'F':
      case L'e':
      case L'E':
      case L'g':
      case L'G':
      case L'a':
      case L'A':
        if ((a = take())) AppendAscii(out, NarrowPrintf(pattern + (char)conv, AsDouble(*a)));
        break;
      case L'p':
        if ((a = take())) AppendAscii(out, NarrowPrintf(pattern + "p", (const void*)(uintptr_t)AsUnsigned(*a)));
        break;
      case L'c':
      case L'C':
        if ((a = take())) {
          wchar_t ch = (wchar_t)AsUnsigned(*a);
          AppendPadded(out, std::wstring_view(&ch, 1), width, left);
        }
        break;
      case L's':
      case L'S':
        if ((a = take())) {
          std::wstring text;
          // The argument's kind picks the decoding, so "%s" and "%S" behave alike. Numbers and
          // non-null untyped pointers leave text empty, and only the padding appears.
          if (a->kind == FormatArg::WideText) {
            text.assign(a->ws ? a->ws : L"(null)", a->ws ? a->len : 6);
          } else if (a->kind == FormatArg::NarrowText) {
            text = a->s ? GbkToWide(std::string_view(a->s, a->len)) : std::wstring(L"(null)");
          } else if (a->kind == FormatArg::Pointer && !a->p) {
            text = L"(null)";
          }
          // Precision counts wide characters after decoding, not bytes, and is applied before
          // padding: "%5.2s" of "abc" gives three spaces and "ab".
          if (precision >= 0 && (size_t)precision < text.size()) text.resize((size_t)precision);
          AppendPadded(out, text, width, left);
        }
        break;
      // Stores nothing and takes no argument, so the next conversion gets the argument in turn.
      case L'n':
        break;
      default:
        // Unknown conversion: keep the text as written.
        out.append(start, (size_t)(p - start + 1));
        break;
    }
  }
  return out;
}

}  // namespace platform

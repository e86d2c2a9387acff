#pragma once
// CMultiString: a record of three texts (a two-element text array, then a third text). The keyboard shortcuts
// keep one per definition (page name, "1"/"0", key) and the language table one per language item.
//
// Equality and ordering look at the first two texts only, compared by UTF-16 code units as the custom tool
// scheme orders names (a character outside the basic plane orders by its surrogates); the third text is
// carried along.

#include "platform/core/String.h"

class CMultiString
{
public:
  CMultiString() = default;
  CMultiString(const CString& first, const CString& second, const CString& third)
      : m_aStr{first, second}, m_Str3(third)
  {
  }
  CMultiString(const CMultiString&) = default;
  CMultiString& operator=(const CMultiString&) = default;
  virtual ~CMultiString() = default;

  // Negative, 0 or positive as a orders before, with or after b, by UTF-16 code units.
  static int CompareUtf16(const CString& a, const CString& b)
  {
    const int na = a.GetLength(), nb = b.GetLength();
    int ia = 0, ib = 0;
    unsigned pendingA = 0, pendingB = 0;  // the low surrogate still to come, 0 for none
    for (;;) {
      unsigned ua, ub;
      if (!NextUnit(a, na, ia, pendingA, ua)) return NextUnit(b, nb, ib, pendingB, ub) ? -1 : 0;
      if (!NextUnit(b, nb, ib, pendingB, ub)) return 1;
      if (ua != ub) return ua < ub ? -1 : 1;
    }
  }

  bool operator==(const CMultiString& other) const
  {
    return CompareUtf16(m_aStr[0], other.m_aStr[0]) == 0 && CompareUtf16(m_aStr[1], other.m_aStr[1]) == 0;
  }
  bool operator!=(const CMultiString& other) const { return !(*this == other); }
  bool operator<(const CMultiString& other) const
  {
    const int first = CompareUtf16(m_aStr[0], other.m_aStr[0]);
    if (first != 0) return first < 0;
    return CompareUtf16(m_aStr[1], other.m_aStr[1]) < 0;
  }

  CString m_aStr[2];
  CString m_Str3;

private:
  static bool NextUnit(const CString& s, int n, int& i, unsigned& pending, unsigned& unit)
  {
    if (pending) {
      unit = pending;
      pending = 0;
      return true;
    }
    if (i >= n) return false;
    const unsigned c = (unsigned)s[i++];
    if (c >= 0x10000 && c <= 0x10FFFF) {
      unit = 0xD800 + ((c - 0x10000) >> 10);
      pending = 0xDC00 + ((c - 0x10000) & 0x3FF);
    } else {
      unit = c;
    }
    return true;
  }
};

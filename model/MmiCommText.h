#pragma once
// Internal helpers that the message classes share for their trace summaries and key comparisons. Header-only, no state.

#include <algorithm>
#include <cstring>

#include "model/GmtTime.h"
#include "model/MerchKey.h"
#include "model/MmiBytes.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

namespace model::mmi {

// "yyyy/mm/dd hh:mm:ss" of a time in UTC, the time part of every summary.
inline CString GmtTimeText(const CGmtTime& t)
{
  return CString::Formatted(L"%02d/%02d/%02d %02d:%02d:%02d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(),
                            t.GetMinute(), t.GetSecond());
}

// A list summary's element parts: nothing for an empty list, the first element's part, and, when the
// list holds two or more, "..." and the last element's part; the elements between are not shown.
template <class List, class Part>
void AppendFirstAndLast(CString& text, const List& list, Part part)
{
  const INT_PTR n = list.GetSize();
  if (n >= 1) text += part(list[0]);
  if (n >= 2) {
    text += L"...";
    text += part(list[n - 1]);
  }
}

inline bool SameCode(const CString& a, const CString& b, bool ignoreCase)
{
  return ignoreCase ? a.CompareNoCase(b) == 0 : a == b;
}

// Market ids equal and codes equal (ignoring letter case when asked).
inline bool SameMerch(int marketA, const CString& codeA, int marketB, const CString& codeB, bool ignoreCase)
{
  return marketA == marketB && SameCode(codeA, codeB, ignoreCase);
}

// Lists of equal length whose elements match pairwise by market id and code.
inline bool SameMerchKeys(const CArray<CMerchKey>& a, const CArray<CMerchKey>& b, bool ignoreCase)
{
  if (a.GetSize() != b.GetSize()) return false;
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (!SameMerch(a[i].m_iMarketId, a[i].m_StrCode, b[i].m_iMarketId, b[i].m_StrCode, ignoreCase)) return false;
  return true;
}

// Lists of equal length whose elements match pairwise, by == or by the given test.
template <class T, class Same>
bool SameElements(const CArray<T>& a, const CArray<T>& b, Same same)
{
  if (a.GetSize() != b.GetSize()) return false;
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (!same(a[i], b[i])) return false;
  return true;
}

template <class T>
bool SameElements(const CArray<T>& a, const CArray<T>& b)
{
  return SameElements(a, b, [](const T& x, const T& y) { return x == y; });
}

// Buffers of equal length; their bytes (up to that length) are compared only when both are held. A
// buffer holding fewer bytes than its message's length counts only the bytes it holds.
inline bool SameBuffer(size_t lenA, const CMmiBytes& a, size_t lenB, const CMmiBytes& b)
{
  if (lenA != lenB) return false;
  if (!a || !b || lenA == 0) return true;
  const size_t na = std::min(lenA, a.size());
  const size_t nb = std::min(lenB, b.size());
  return na == nb && std::memcmp(a.get(), b.get(), na) == 0;
}

}  // namespace model::mmi

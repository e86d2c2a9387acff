#pragma once
// CMultiString: a record of three texts (a two-element text array, then a third text). The keyboard shortcuts
// keep one per definition (page name, "1"/"0", key) and the language table one per language item.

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

  CString m_aStr[2];
  CString m_Str3;
};

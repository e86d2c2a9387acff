#pragma once
// Lets GoogleTest print CString values as UTF-8 in failure messages.

#include <ostream>

#include "platform/core/CodePage.h"
#include "platform/core/String.h"

inline void PrintTo(const CString& s, std::ostream* os)
{
  *os << '"' << platform::WideToUtf8(s.Str()) << '"';
}

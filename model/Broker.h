#pragma once
// CBroker: a broker entry of a breed's broker list. The list is kept for completeness; nothing fills it.

#include "platform/core/String.h"

class CBroker
{
public:
  CBroker() = default;

  CString m_StrCode;
  CString m_StrName;
};

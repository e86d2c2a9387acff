#pragma once
// CMerchKey: the key of one merchandise (market id and code), the element of every merchandise list in a
// request. Value type, usable from any thread.

#include "platform/core/String.h"

class CMerchKey
{
public:
  CMerchKey() = default;
  CMerchKey(int marketId, const CString& code) : m_iMarketId(marketId), m_StrCode(code) {}

  friend bool operator==(const CMerchKey& a, const CMerchKey& b)
  {
    return a.m_iMarketId == b.m_iMarketId && a.m_StrCode == b.m_StrCode;
  }

  int m_iMarketId = 0;
  CString m_StrCode;
};

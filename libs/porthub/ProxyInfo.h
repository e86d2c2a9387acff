#pragma once
// CProxyInfo: how a socket of the library reaches its server: directly or through one of three proxy
// kinds, with the proxy's address, port and credentials. Value type; copy it freely. The password is a
// secret: never log or show it.

#include "platform/core/String.h"

class CProxyInfo
{
public:
  // m_lType values: 0 direct; 1 to 3 the three proxy kinds.
  enum : long
  {
    kDirect = 0,
    kProxyFirst = 1,
    kProxyLast = 3
  };

  CProxyInfo() = default;

  bool IsUseProxy() const { return m_lType >= kProxyFirst && m_lType <= kProxyLast; }

  long m_lType = kDirect;
  CString m_StrAddress;
  unsigned long m_ulPort = 0;
  CString m_StrUser;
  CString m_StrPassword;
};

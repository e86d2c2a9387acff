#pragma once
// CProxyInfo: how a socket of the library reaches its server: directly or through one of three proxy
// kinds, with the proxy's address, port and credentials. Value type; copy it freely. The password is a
// secret: never log or show it.

#include "platform/core/String.h"

class CProxyInfo
{
public:
  // m_lType values, numbered as the login files number them ("proxy_info.xml" ProxyType): 0 direct,
  // 1 HTTP CONNECT, 2 SOCKS4, 3 SOCKS5. The authentication client numbers the same kinds differently; the
  // caller converts for it, never for this library.
  enum : long
  {
    kDirect = 0,
    kHttp = 1,
    kSocks4 = 2,
    kSocks5 = 3,
    kProxyFirst = kHttp,
    kProxyLast = kSocks5
  };

  CProxyInfo() = default;

  bool IsUseProxy() const { return m_lType >= kProxyFirst && m_lType <= kProxyLast; }

  long m_lType = kDirect;
  CString m_StrAddress;
  unsigned long m_ulPort = 0;
  CString m_StrUser;
  CString m_StrPassword;
};

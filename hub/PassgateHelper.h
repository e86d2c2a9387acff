#pragma once
// CPassgateHelper: the run-time loader of the authentication client library ("Passgate.dll", factory
// "GetPassgateObj", interface version 6). The document holds the login's client; the data hub holds two
// of its own (re-authentication and password change). Runs on its owner's thread.

#include "common/TempldateHelperCheck.h"
#include "libs/passgate/Passgate.h"

class CPassgateHelper : public CTempldateHelperCheck<auth::iPassgate>
{
public:
  CPassgateHelper() : CTempldateHelperCheck<auth::iPassgate>(L"Passgate.dll", "GetPassgateObj", auth::PASSGATE_INTERFACE_VERSION) {}
};

// The authentication client's proxy type (auth::E_ProxyType) of a proxy kind as the login files and
// CProxyInfo number it: 1 HTTP, 2 SOCKS4, 3 SOCKS5; anything else is a direct connection (EPT_None).
inline int PassgateProxyType(long fileType)
{
  switch (fileType)
  {
    case 1: return auth::EPT_Http;
    case 2: return auth::EPT_Socks4;
    case 3: return auth::EPT_Socks5;
    default: return auth::EPT_None;
  }
}

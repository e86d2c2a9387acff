#pragma once
// CAbsCommunicationShow: the read-only face of one quote connection (Communication.h) for the program's
// server lists, status bar and connection dialogs.

#include "libs/linkhub/ServerState.h"
#include "libs/passgate/ServiceDispose.h"
#include "libs/porthub/ProxyInfo.h"
#include "platform/core/String.h"

class CAbsCommunicationShow
{
public:
  CAbsCommunicationShow() = default;
  CAbsCommunicationShow(const CAbsCommunicationShow&) {}
  CAbsCommunicationShow& operator=(const CAbsCommunicationShow&) { return *this; }
  virtual ~CAbsCommunicationShow() = default;

  // The address, port, an empty text and a copy of the proxy settings.
  virtual void GetServerSummary(CString& address, unsigned long& port, CString& text, CProxyInfo& proxy) = 0;
  virtual void GetServerState(CServerState& out) = 0;
  // 1 when one of this connection's data services is the service of (market, kind).
  virtual unsigned long IsSupportService(long market, auth::E_DataServiceType kind) = 0;
};

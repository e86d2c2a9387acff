#pragma once
// CClientConnection: a connection of the client manager: hands received bytes to the caller's
// iClientRequestProcess and gives its socket client the manager's buffer sizes.
// OnData runs on the loop's workers, never twice at once for one connection.

#include "libs/weftio/Weftio.h"
#include "libs/weftio/detail/ConnectionNotify.h"

namespace weftio {

class CClientConnection : public CConnectionNotify
{
public:
  explicit CClientConnection(iClientRequestProcess* process) : m_pProcess(process) {}

  int OnData(const char* data, int length) override;
  void ConfigureClient(CSocketClientHelper& loader) override;
  bool Send(const char* data, int length) override { return CConnectionNotify::Send(data, length); }
  virtual void SetBufferSizes(int recvSize, int sendSize, int slots);

private:
  iClientRequestProcess* m_pProcess;
  int m_nSendSize = 5120;
  int m_nRecvSize = 5120;
  int m_nSendSlots = 10;
};

}  // namespace weftio

#pragma once
// CClientManager: the connection manager as its user sees it (iWeftio, handed out by GetWeftioObj version
// 2): binds the mechanism of CConnectionManager to the caller's iClientRequestProcess and gives every new
// connection the manager's buffer sizes. Threads as in CConnectionManager.

#include "libs/weftio/Weftio.h"
#include "libs/weftio/detail/ConnectionManager.h"

namespace weftio {

class CClientManager final : public CConnectionManager, public iWeftio
{
public:
  CClientManager() = default;
  ~CClientManager() override;

  CConnectionNotify* CreateConnection() override;
  void AfterAccept(CConnectionNotify* connection, SOCKET socket, const char* peerText) override;
  void AfterClose(CConnectionNotify* connection) override;
  void AfterConnect(CConnectionNotify* connection, bool ok) override;
  void WriteLog(const char* text) override;

  bool Start(uint16_t listenPort, int maxConnections, int workerThreads, iClientRequestProcess* process) override;
  void SetCheck(int interval, int idleTime, int releaseDelay, int forceRelease) override;
  void SetBuffers(int recvSize, int sendSize, int sendSlots) override;
  bool Send(int connId, const char* data, int length, bool toAll) override;
  void Stop() override;
  void Release() override;
  bool GetPeerText(int connId, char* buffer, int size) override;
  void Close(int connId) override;
  void CloseAll() override;
  void SetFlag(bool refuse) override;
  int GetConnectionCount() override;
  bool Connect(const char* host, int port) override;
  void AddAllowedAddress(const char* text) override;
  bool RemoveAllowedAddress(const char* text) override;
  void ClearAllowedAddresses() override;
  void AddDeniedAddress(const char* text) override;
  bool RemoveDeniedAddress(const char* text) override;
  void ClearDeniedAddresses() override;

private:
  iClientRequestProcess* m_pProcess = nullptr;
  int m_nSendSize = 5120;
  int m_nRecvSize = 5120;
  int m_nSendSlots = 20;
  bool m_bStarted = false;
};

}  // namespace weftio

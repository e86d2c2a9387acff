/*
 * Forwards the public calls to the connection engine in the base class and turns the engine's
 * hooks into callbacks on the process given to Start. The report hooks do nothing while that
 * process is null. Buffer sizes are kept here and copied into each connection when it is created,
 * so a later SetBuffers reaches only later connections.
 */
#include "libs/weftio/detail/ClientManager.h"

#include <new>

#include "libs/weftio/detail/ClientConnection.h"

namespace weftio {

CClientManager::~CClientManager()
{
  // Ended while this object is whole, so the close reports still reach the caller's process.
  if (m_bStarted)
    StopEngine();
}

CConnectionNotify* CClientManager::CreateConnection()
{
  CClientConnection* connection = new (std::nothrow) CClientConnection(m_pProcess);
  if (connection)
    connection->SetBufferSizes(m_nRecvSize, m_nSendSize, m_nSendSlots);
  return connection;
}

void CClientManager::AfterAccept(CConnectionNotify* connection, SOCKET, const char* peerText)
{
  // Uses the text handed in, as the engine calls this before the socket is attached to the
  // connection.
  if (m_pProcess)
    m_pProcess->OnAccept(connection->GetId(), peerText);
}

void CClientManager::AfterClose(CConnectionNotify* connection)
{
  if (!m_pProcess)
    return;
  // The text is a copy on this stack, so the process may use the pointer only during the call.
  char peer[64];
  connection->CopyPeerText(peer, sizeof(peer));
  m_pProcess->OnClose(connection->GetId(), peer);
}

void CClientManager::AfterConnect(CConnectionNotify* connection, bool ok)
{
  if (!m_pProcess)
    return;
  char peer[64];
  connection->CopyPeerText(peer, sizeof(peer));
  m_pProcess->OnConnect(connection->GetId(), peer, ok);
}

void CClientManager::WriteLog(const char* text)
{
  if (m_pProcess)
    m_pProcess->OnLog(text);
}

bool CClientManager::Start(uint16_t listenPort, int maxConnections, int workerThreads, iClientRequestProcess* process)
{
  // Set before the engine starts, because its threads and its failure logs already use it.
  // m_bStarted is set whatever the outcome, so a start that failed halfway is still ended by the
  // destructor.
  m_pProcess = process;
  m_bStarted = true;
  return StartEngine(listenPort, maxConnections, workerThreads);
}

void CClientManager::SetCheck(int interval, int idleTime, int releaseDelay, int forceRelease)
{
  SetCheckTimes(interval, idleTime, releaseDelay, forceRelease);
}

void CClientManager::SetBuffers(int recvSize, int sendSize, int sendSlots)
{
  // SetBuffers(0, 8192, 60) changes only the send size: 0 keeps the receive size and 60 is out of
  // range for the slots.
  if (recvSize)
    m_nRecvSize = recvSize;
  if (sendSize)
    m_nSendSize = sendSize;
  if (sendSlots >= 1 && sendSlots <= 50)
    m_nSendSlots = sendSlots;
}

bool CClientManager::Send(int connId, const char* data, int length, bool toAll)
{
  return SendTo(connId, data, length, toAll);
}

void CClientManager::Stop()
{
  StopEngine();
  m_bStarted = false;
}

void CClientManager::Release()
{
  // Without an earlier Stop the destructor ends the engine first.
  delete this;
}

bool CClientManager::GetPeerText(int connId, char* buffer, int size)
{
  return CopyPeerText(connId, buffer, size);
}

void CClientManager::Close(int connId)
{
  CloseConnection(connId);
}

void CClientManager::CloseAll()
{
  CloseAllConnections();
}

void CClientManager::SetFlag(bool refuse)
{
  SetRefuse(refuse);
}

int CClientManager::GetConnectionCount()
{
  return ConnectionCount();
}

bool CClientManager::Connect(const char* host, int port)
{
  return ConnectTo(host, port);
}

void CClientManager::AddAllowedAddress(const char* text)
{
  AddAddress(true, text);
}

bool CClientManager::RemoveAllowedAddress(const char* text)
{
  return RemoveAddress(true, text);
}

void CClientManager::ClearAllowedAddresses()
{
  ClearAddresses(true);
}

void CClientManager::AddDeniedAddress(const char* text)
{
  AddAddress(false, text);
}

bool CClientManager::RemoveDeniedAddress(const char* text)
{
  return RemoveAddress(false, text);
}

void CClientManager::ClearDeniedAddresses()
{
  ClearAddresses(false);
}

}  // namespace weftio

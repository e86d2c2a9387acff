/*
 * Passes received bytes to the caller's process and the manager's sizes to the socket client.
 * SetBufferSizes has to run before ConfigureClient, or the defaults apply.
 */
#include "libs/weftio/detail/ClientConnection.h"

namespace weftio {

int CClientConnection::OnData(const char* data, int length)
{
  if (!m_pProcess)
    return length;
  char peer[64];
  CopyPeerText(peer, sizeof(peer));
  const int consumed = m_pProcess->OnData(GetId(), data, length, peer);
  // A call that consumes nothing, such as on a partial message, does not count as activity here.
  if (consumed > 0)
    Touch();
  return consumed;
}

void CClientConnection::ConfigureClient(CSocketClientHelper& loader)
{
  if (iSocketClient* client = loader.GetObject())
  {
    client->SetBuffers(m_nRecvSize, m_nRecvSize, m_nSendSize, m_nSendSize);
    client->SetSendSlots(m_nSendSlots);
  }
}

void CClientConnection::SetBufferSizes(int recvSize, int sendSize, int slots)
{
  m_nRecvSize = recvSize;
  m_nSendSize = sendSize;
  m_nSendSlots = slots;
}

}  // namespace weftio

#include "libs/weftio/detail/ConnectionNotify.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "libs/weftio/detail/NativeSocket.h"
#include "libs/weftio/detail/WeftioLog.h"
#include "platform/core/CodePage.h"

namespace weftio {

void CConnectionNotify::Touch()
{
  if (m_pManager)
    m_nLastActivity = m_pManager->Now();
}

void CConnectionNotify::Log(const char* text)
{
  if (m_pManager)
    m_pManager->OnConnectionLog(text);
}

void CConnectionNotify::OnLog(const char* text)
{
  Log(text);
}

void CConnectionNotify::OnConnect(bool ok)
{
  {
    std::lock_guard<Zeplib::LockWin> guard(m_lock);
    m_bActive = ok;
  }
  AfterConnect(ok);
  if (m_pManager)
    m_pManager->OnConnectionConnect(this, ok);
}

int CConnectionNotify::OnData(const char*, int length)
{
  return length;
}

void CConnectionNotify::OnClose()
{
  bool wasActive = false;
  {
    std::lock_guard<Zeplib::LockWin> guard(m_lock);
    wasActive = m_bActive;
    m_bActive = false;
  }
  if (!wasActive)
    return;
  if (m_pManager)
    m_pManager->OnConnectionClose(this);
  AfterClose();
}

bool CConnectionNotify::Send(const char* data, int length)
{
  if (!data || length <= 0)
    return false;
  {
    std::lock_guard<Zeplib::LockWin> guard(m_lock);
    if (!m_bActive)
      return false;
  }
  iSocketClient* client = m_loader.GetObject();
  if (!client)
    return false;
  Touch();
  return client->Send(data, length);
}

bool CConnectionNotify::LoadClient()
{
  if (!m_loader.Load())
  {
    Log(platform::WideToUtf8(m_loader.GetErrorText().GetString()).c_str());
    return false;
  }
  ConfigureClient(m_loader);
  return true;
}

CConnectionNotify::StartResult CConnectionNotify::StartConnect(const char* host, int port, HANDLE iocp)
{
  if (!LoadClient())
    return kNotLoaded;
  {
    std::lock_guard<Zeplib::LockWin> guard(m_lock);
    m_bActive = true;
  }
  Touch();
  iSocketClient* client = m_loader.GetObject();
  const int code = client->Connect(host, port, iocp, this);
  if (code != 0)
  {
    Log(FormatLogLine("连接失败 %d %s", code, client->GetErrorText(code)).c_str());
    OnClose();
    return kRefused;
  }
  return kStarted;
}

CConnectionNotify::StartResult CConnectionNotify::StartAttach(SOCKET socket, const char* peerText, HANDLE iocp)
{
  if (!LoadClient())
  {
    // Without a client nobody could ever close this socket: close it now.
    CloseNativeSocket(socket);
    return kNotLoaded;
  }
  {
    std::lock_guard<Zeplib::LockWin> guard(m_lock);
    m_bActive = true;
  }
  Touch();
  iSocketClient* client = m_loader.GetObject();
  const int code = client->Attach(socket, peerText, iocp, this);
  if (code != 0)
  {
    Log(FormatLogLine("关联SOCKET失败 %d %s", code, client->GetErrorText(code)).c_str());
    OnClose();
    return kRefused;
  }
  return kStarted;
}

void CConnectionNotify::CloseSocket()
{
  if (iSocketClient* client = m_loader.GetObject())
    client->CloseSocket();
}

bool CConnectionNotify::CanRelease()
{
  iSocketClient* client = m_loader.GetObject();
  return !client || client->IsIdle();
}

void CConnectionNotify::CopyPeerText(char* buffer, int size)
{
  if (!buffer || size <= 0)
    return;
  iSocketClient* client = m_loader.GetObject();
  std::snprintf(buffer, (size_t)size, "%s", client ? client->GetPeerText() : "");
}

}  // namespace weftio

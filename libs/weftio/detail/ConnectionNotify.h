#pragma once
// CConnectionNotify: one connection of the connection manager. It owns the connection's socket client
// (through its own self-loader, which also holds a reference on the library) and is the client's notify:
// it turns the client's reports into the manager's connection events. CClientConnection adds the caller's
// data callback.
//
// Threads: started on the thread that connects or on the listener's accept thread; the notifications run
// on the loop's workers; Send on any thread. The lock guards the active flag, which makes the close report
// happen once.

#include <atomic>
#include <cstdint>

#include "libs/weftio/WeftioComponents.h"
#include "libs/weftio/detail/WeftioLoaders.h"
#include "libs/weftio/zeplib/LockWin.h"

namespace weftio {

class CConnectionNotify;

// What a connection calls on its manager.
class iConnectionManager
{
public:
  virtual void OnConnectionClose(CConnectionNotify* connection) = 0;
  virtual void OnConnectionConnect(CConnectionNotify* connection, bool ok) = 0;
  virtual void OnConnectionLog(const char* text) = 0;
  // The manager's clock, seconds.
  virtual int64_t Now() = 0;

protected:
  ~iConnectionManager() = default;
};

class CConnectionNotify : public CClientNotify
{
public:
  enum StartResult
  {
    kStarted,
    kNotLoaded,  // the socket client could not be created; nothing was reported
    kRefused,    // the client refused; the close was reported
  };

  CConnectionNotify() = default;
  CConnectionNotify(const CConnectionNotify&) = delete;
  CConnectionNotify& operator=(const CConnectionNotify&) = delete;

  void OnConnect(bool ok) override;
  int OnData(const char* data, int length) override;
  void OnClose() override;
  void OnLog(const char* text) override;
  virtual void AfterConnect(bool ok) {}
  virtual void AfterClose() {}
  virtual void ConfigureClient(CSocketClientHelper& loader) {}
  virtual ~CConnectionNotify() = default;
  virtual bool Send(const char* data, int length);

  void SetManager(iConnectionManager* manager) { m_pManager = manager; }
  void SetId(int id) { m_nId = id; }
  int GetId() const { return m_nId; }
  void Touch();
  int64_t GetLastActivity() const { return m_nLastActivity.load(); }

  StartResult StartConnect(const char* host, int port, HANDLE iocp);
  // The connection owns the socket from here on, whatever the result.
  StartResult StartAttach(SOCKET socket, const char* peerText, HANDLE iocp);
  void CloseSocket();
  // No socket client, or one with nothing outstanding.
  bool CanRelease();
  // Copies the peer text (empty without a socket client).
  void CopyPeerText(char* buffer, int size);

protected:
  bool LoadClient();
  void Log(const char* text);

  iConnectionManager* m_pManager = nullptr;
  CSocketClientHelper m_loader;
  bool m_bActive = false;
  int m_nId = 0;
  Zeplib::LockWin m_lock;
  std::atomic<int64_t> m_nLastActivity{0};
};

}  // namespace weftio

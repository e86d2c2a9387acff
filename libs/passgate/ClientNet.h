#pragma once
// CClientNet: the session engine behind the authentication facade. It runs three kinds of session against
// the authentication server, each on a worker thread of its own with its own socket and proxy handshake:
// the login (request type 1), the user-data request (type 3) and the password change (type 4). A session
// connects (directly or through the proxy), sends one request packet, receives one reply packet, hands
// its body to the parser and reports the outcome through the client's sinks.
//
// Threads: every public operation is called from the one client thread (the UI thread in the program).
// The workers call the sinks synchronously. Stopping a session never waits for a worker that is inside a
// sink call: such a sink may be waiting for the very thread that stops it (the data hub's OnAuthSuccess
// waits for the UI thread), so that worker is set aside and joined once it has left the sink, at the
// latest when the engine is destroyed. A login that was stopped before its success could be reported
// does not report success.

#include "libs/passgate/AuthPacket.h"
#include "libs/passgate/PassgateSettings.h"
#include "libs/passgate/Passgate.h"
#include "libs/passgate/ProxyBase.h"
#include "libs/passgate/public/base_socket.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CUserAuthParser;

class CClientNet
{
public:
  explicit CClientNet(CUserAuthParser* parser);
  virtual ~CClientNet();
  CClientNet(const CClientNet&) = delete;
  CClientNet& operator=(const CClientNet&) = delete;

  void SetSettings(const T_PassgateSettings& settings) { m_settings = settings; }
  const T_PassgateSettings& GetSettings() const { return m_settings; }

  // Narrow texts are GBK.
  bool LoadResultFile(const std::string& path);
  bool SetServer(const std::string& host, uint16_t port);
  bool SetProxy(int type, const std::string& host, int port, const std::string& user, const std::string& password);
  bool InitNetwork();
  bool SetLogin(const std::string& user, const std::string& password, const std::string& product,
                const std::string& version);
  void SetOptions(uint8_t SR, uint8_t BM, uint8_t CR, int32_t UR, const char* UD, int32_t services, const char* OD);
  void SetHttpDisguise(bool on) { m_disguise = on; }
  void SetNotify(iAuthNotify* notify) { m_loginSink = notify; }
  iAuthUserDataNotify* SetUserDataNotify(iAuthUserDataNotify* notify) { return m_userDataSink.exchange(notify); }
  bool StartLogin();
  void StopLogin();
  bool RequestUserData(const char* orgDataId);
  bool ChangePassword(const std::wstring& user, const std::wstring& oldPassword, const std::wstring& newPassword);
  // Stops every session and waits for every worker.
  void StopAll();

  // Whether a login session is running (its socket may be open).
  bool IsLoginBusy() const;

  static constexpr int RECEIVE_SIZE = 5120;

private:
  enum E_SessionKind
  {
    ESK_Login,
    ESK_UserData,
    ESK_Password,
    ESK_Count,
  };

  struct SessionRun
  {
    E_SessionKind Kind = ESK_Login;
    base_socket Socket;
    std::unique_ptr<ProxyBase> Proxy;
    std::string Host;
    uint16_t Port = 0;
    std::string Request; // the request text; holds a password for the login and the password change
    bool Disguise = false;
    std::string DisguiseHost;
    passgate::ScrambleKey Key{};
    std::atomic<bool> Stop{false};
    std::atomic<bool> Busy{true};
    std::atomic<bool> Finished{false};
    std::mutex SinkLock;
    bool InSink = false;
    std::thread Thread;
  };

  bool IsBusy(E_SessionKind kind) const;
  bool Start(E_SessionKind kind, std::string request);
  void Stop(E_SessionKind kind);
  void ReapRetired(bool wait);
  void Run(SessionRun& run);
  bool Handshake(SessionRun& run);
  void ProcessReply(SessionRun* run, uint16_t type, const std::string& body);
  // Calls f unless the run was stopped and f reports success; marks the run as inside a sink meanwhile.
  void CallSink(SessionRun* run, bool skipWhenStopped, const std::function<void()>& f);
  void ReportError(SessionRun* run, const std::string& gbkText);
  void ReportSuccess(SessionRun* run);
  void FailStep(SessionRun& run, const wchar_t* text);

  CUserAuthParser* m_parser; // not owned
  T_PassgateSettings m_settings;
  std::string m_host;
  uint16_t m_port = 0;
  std::string m_user, m_password, m_product, m_version;
  bool m_disguise = false;
  std::atomic<iAuthNotify*> m_loginSink{nullptr};
  std::atomic<iAuthUserDataNotify*> m_userDataSink{nullptr};
  uint8_t m_SR = 1, m_BM = 1, m_CR = 0;
  int32_t m_UR = 31;
  std::string m_UD;
  int32_t m_services = 7;
  std::string m_OD;
  std::string m_orgDataId;
  // Handshake settings per session kind; each session runs on a copy.
  std::unique_ptr<ProxyBase> m_proxies[ESK_Count];
  // Written by the client thread; read also from inside sink calls on the workers.
  mutable std::mutex m_runsLock;
  std::shared_ptr<SessionRun> m_runs[ESK_Count];
  std::vector<std::shared_ptr<SessionRun>> m_retired;
};

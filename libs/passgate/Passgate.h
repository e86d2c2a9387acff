#pragma once
// The authentication client Passgate: a shared library loaded at run time (CTempldateHelperCheck with
// "Passgate.dll", factory "GetPassgateObj", interface version 6). It logs the user in to the
// authentication service, directly or through a proxy, and then serves the reply as the service
// directory (auth::iServiceDispose).
//
// All operations of auth::iPassgate are called from one client thread. The library runs at most three
// workers (login, user data, password change) and calls the notify interfaces on them, synchronously.
// A sink may wait for the client thread: StopLogin does not wait for a worker that is inside a sink call
// (it is joined later, at the latest by Release). Release itself must not be called from inside a sink.
//
// Settings of the library (scrambler key, disguise host, offline result files): "config/passgate.xml" in
// the working folder, read when the object is created (libs/passgate/PassgateSettings.h).

#include "libs/passgate/ServiceDispose.h"

#include <cstdint>

// Login outcome, implemented by the client. Called on the login worker; the text is valid only during
// the call.
class iAuthNotify
{
public:
  virtual void OnAuthSuccess() = 0;
  virtual void OnAuthError(int32_t code, const wchar_t* text) = 0;

protected:
  ~iAuthNotify() = default;
};

// User-data and password-change outcome, implemented by the client. Called on the session workers.
class iAuthUserDataNotify
{
public:
  virtual ~iAuthUserDataNotify() = default;
  virtual void OnUserData() = 0;
  virtual void OnPasswordChanged() = 0;
};

namespace auth {

// Proxy types of SetProxy; any other value means a direct connection.
enum E_ProxyType
{
  EPT_None = 0,
  EPT_Socks4 = 1,
  EPT_Socks5 = 2,
  EPT_Http = 3,
};

constexpr int PASSGATE_INTERFACE_VERSION = 6;

class iPassgate
{
public:
  // Refused (nothing read, nothing reported) unless OfflineResultFile="1" is set in the library's
  // settings: reads a stored login reply and reports it like one that arrived. Always false. Taken
  // unasked, any file could log the user in without the service.
  virtual bool LoadResultFile(const wchar_t* path) = 0;
  virtual bool SetServer(const wchar_t* host, unsigned short port) = 0;
  virtual bool SetProxy(int type, const wchar_t* host, int port, const wchar_t* user, const wchar_t* password) = 0;
  virtual bool InitNetwork() = 0;
  virtual bool SetLogin(const wchar_t* user, const wchar_t* password, const wchar_t* product,
                        const wchar_t* version) = 0;
  virtual void SetOptions(unsigned char SR, unsigned char BM, unsigned char CR, int UR, const char* UD, int services,
                          const char* OD) = 0;
  virtual void SetHttpDisguise(bool on) = 0;
  virtual void SetNotify(iAuthNotify* notify) = 0;
  virtual bool StartLogin() = 0;
  virtual void StopLogin() = 0;
  virtual void Release() = 0;
  virtual iServiceDispose* GetParser() = 0;
  virtual iAuthUserDataNotify* SetUserDataNotify(iAuthUserDataNotify* notify) = 0;
  virtual bool RequestUserData(const char* orgDataId) = 0;
  virtual bool ChangePassword(const wchar_t* user, const wchar_t* oldPassword, const wchar_t* newPassword) = 0;

protected:
  ~iPassgate() = default;
};

}  // namespace auth

// The one export of the library. Returns null (and writes a line to the debugger output) when the version
// is not PASSGATE_INTERFACE_VERSION. The caller ends the object with Release.
extern "C" auth::iPassgate* GetPassgateObj(int version);

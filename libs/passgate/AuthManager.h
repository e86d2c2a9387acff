#pragma once
// CAuthManager: the one implementation of auth::iPassgate. A thin facade: it converts the client's wide
// texts to GBK (those of ChangePassword stay wide; the session sends them as UTF-8), forwards each
// operation to its session engine and hands out its reply parser as the service directory.
//
// Called from one client thread (see CClientNet for the workers). Destroyed only through Release.

#include "libs/passgate/ClientNet.h"
#include "libs/passgate/Passgate.h"
#include "libs/passgate/UserAuthParser.h"

class CAuthManager final : public auth::iPassgate
{
public:
  explicit CAuthManager(const T_PassgateSettings& settings = T_PassgateSettings::Load());

  bool LoadResultFile(const wchar_t* path) override;
  bool SetServer(const wchar_t* host, unsigned short port) override;
  bool SetProxy(int type, const wchar_t* host, int port, const wchar_t* user, const wchar_t* password) override;
  bool InitNetwork() override;
  bool SetLogin(const wchar_t* user, const wchar_t* password, const wchar_t* product,
                const wchar_t* version) override;
  void SetOptions(unsigned char SR, unsigned char BM, unsigned char CR, int UR, const char* UD, int services,
                  const char* OD) override;
  void SetHttpDisguise(bool on) override;
  void SetNotify(iAuthNotify* notify) override;
  bool StartLogin() override;
  void StopLogin() override;
  void Release() override;
  auth::iServiceDispose* GetParser() override;
  iAuthUserDataNotify* SetUserDataNotify(iAuthUserDataNotify* notify) override;
  bool RequestUserData(const char* orgDataId) override;
  bool ChangePassword(const wchar_t* user, const wchar_t* oldPassword, const wchar_t* newPassword) override;

private:
  ~CAuthManager() = default;

  // Declared first: the engine that writes it is destroyed before it.
  CUserAuthParser m_parser;
  CClientNet m_net;
};

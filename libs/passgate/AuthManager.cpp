#include "libs/passgate/AuthManager.h"

#include "libs/passgate/public/code_convert.h"
#include "platform/core/CodePage.h"

CAuthManager::CAuthManager(const T_PassgateSettings& settings) : m_net(&m_parser)
{
  m_net.SetSettings(settings);
}

bool CAuthManager::LoadResultFile(const wchar_t* path)
{
  return m_net.LoadResultFile(passgate::WideToUtf8(path));
}

bool CAuthManager::SetServer(const wchar_t* host, unsigned short port)
{
  return m_net.SetServer(passgate::WideToGbk(host), port);
}

bool CAuthManager::SetProxy(int type, const wchar_t* host, int port, const wchar_t* user, const wchar_t* password)
{
  return m_net.SetProxy(type, passgate::WideToGbk(host), port, passgate::WideToGbk(user),
                        passgate::WideToGbk(password));
}

bool CAuthManager::InitNetwork()
{
  return m_net.InitNetwork();
}

bool CAuthManager::SetLogin(const wchar_t* user, const wchar_t* password, const wchar_t* product,
                            const wchar_t* version)
{
  return m_net.SetLogin(passgate::WideToGbk(user), passgate::WideToGbk(password), passgate::WideToGbk(product),
                        passgate::WideToGbk(version));
}

void CAuthManager::SetOptions(unsigned char SR, unsigned char BM, unsigned char CR, int UR, const char* UD,
                              int services, const char* OD)
{
  m_net.SetOptions(SR, BM, CR, UR, UD, services, OD);
}

void CAuthManager::SetHttpDisguise(bool on)
{
  m_net.SetHttpDisguise(on);
}

void CAuthManager::SetNotify(iAuthNotify* notify)
{
  m_net.SetNotify(notify);
}

bool CAuthManager::StartLogin()
{
  return m_net.StartLogin();
}

void CAuthManager::StopLogin()
{
  m_net.StopLogin();
}

void CAuthManager::Release()
{
  m_net.StopAll();
  delete this;
}

auth::iServiceDispose* CAuthManager::GetParser()
{
  return &m_parser;
}

iAuthUserDataNotify* CAuthManager::SetUserDataNotify(iAuthUserDataNotify* notify)
{
  return m_net.SetUserDataNotify(notify);
}

bool CAuthManager::RequestUserData(const char* orgDataId)
{
  return m_net.RequestUserData(orgDataId);
}

bool CAuthManager::ChangePassword(const wchar_t* user, const wchar_t* oldPassword, const wchar_t* newPassword)
{
  if (!newPassword || !*newPassword)
    return false;
  return m_net.ChangePassword(user ? user : L"", oldPassword ? oldPassword : L"", newPassword);
}

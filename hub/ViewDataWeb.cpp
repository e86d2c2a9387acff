// Web-service confirmation of the login, re-authentication after a kick-off and the password change of
// CViewData. UI thread; the authentication clients report through the notify operations (ViewDataLogin.cpp).

#include <json/json.h>

#include <memory>
#include <sstream>

#include "common/Language.h"
#include "common/TraceText.h"
#include "hub/HttpClientSocket.h"
#include "hub/ViewData.h"
#include "platform/core/CodePage.h"

namespace {

// Form value encoding: UTF-8 bytes, everything but the unreserved characters percent-encoded.
std::string FormEncode(const CString& value)
{
  static const char kHex[] = "0123456789ABCDEF";
  const std::string bytes = platform::WideToUtf8(std::wstring_view(value.GetString(), (size_t)value.GetLength()));
  std::string out;
  for (unsigned char c : bytes)
  {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~')
      out += (char)c;
    else
    {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

// ---- Endpoint ----

void CViewData::SetWebService(const CString& host, int port, const CString& url)
{
  m_StrWebHost = host;
  m_iWebPort = port > 0 && port < 65536 ? port : kWebServicePort;
  m_StrWebUrl = url;
}

CString CViewData::GetWebServiceUrl() const
{
  if (!m_StrWebUrl.IsEmpty())
    return m_StrWebUrl;
  return CString::Formatted(L"http://%s:%d/AccHandle.aspx", m_StrWebHost, m_iWebPort);
}

bool CViewData::IsOpenableLink(const CString& url)
{
  CString link = url;
  link.Trim();
  const CString lower = link.MakeLower();
  for (const wchar_t* scheme : {L"http://", L"https://"})
  {
    const int n = (int)wcslen(scheme);
    if (lower.GetLength() > n && lower.Left(n) == scheme)
    {
      // A host must follow, and no control character or space may hide another command in the address.
      for (int i = 0; i < link.GetLength(); ++i)
        if (link[i] <= L' ' || link[i] == 0x7f)
          return false;
      return link[n] != L'/';
    }
  }
  return false;
}

// ---- Requests and replies ----

CString CViewData::WebServiceQuotePassword(const CString& account)
{
  return account.GetLength() >= 7 ? account.Right(6) : account;
}

std::string CViewData::BuildWebServiceBody(int kind, const CString& account)
{
  if (kind == KWebCreateAccount)
    return "mth=createHqAcc&clientId=" + FormEncode(account) + "&OrgId=003";
  return "mth=hqyz&hqId=" + FormEncode(account) + "&hqPwd=" + FormEncode(WebServiceQuotePassword(account)) +
         "&OrgId=003";
}

bool CViewData::ParseWebServiceResult(const std::string& reply, std::string& result)
{
  result.clear();
  const size_t brace = reply.find('{');
  if (brace == std::string::npos)
    return false;
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  const char* begin = reply.data() + brace;
  if (!reader->parse(begin, reply.data() + reply.size(), &root, &errors) || !root.isObject())
    return false;
  const Json::Value& value = root["result"];
  if (!value.isString())
    return false;
  result = value.asString();
  return true;
}

int CViewData::CallWebService(int kind)
{
  int serial = m_iNextWebSerial;
  while (m_mapWebSockets.count(serial) || serial <= 0)
    serial = serial <= 0 ? 1 : serial + 1;
  m_iNextWebSerial = serial + 1;
  CString account, password;
  GetAccount(account, password);
  auto socket = std::make_unique<CHttpClientSocket>(*this, kind, serial);
  if (account.IsEmpty() || !socket->Start(GetWebServiceUrl(), BuildWebServiceBody(kind, account)))
  {
    // Nothing was sent, so no reply will come: the login returns to a usable state now.
    PostTraceText(L"webservice 请求未能发出: %s", GetWebServiceUrl());
    FailWebServiceLogin();
    return 0;
  }
  m_mapWebSockets[serial] = std::move(socket);
  return 1;
}

void CViewData::FailWebServiceLogin()
{
  m_eLoginState.store(ELSLoginFail);
  if (m_Hooks.UpdateControlsForState)
    m_Hooks.UpdateControlsForState(ELSLoginFail);
  SetDialogStatus(GetLanguageText(L"TradeLogin_3", L"webservice认证失败."));
}

void CViewData::OnWebServiceConnectFailed(int serial, const CString& why)
{
  auto it = m_mapWebSockets.find(serial);
  if (it == m_mapWebSockets.end())
    return;
  // The call is over; it goes when this report returns.
  std::unique_ptr<CHttpClientSocket> socket = std::move(it->second);
  m_mapWebSockets.erase(it);
  PostTraceText(L"连接webservice失败: %s", why);
  const bool retry = m_Hooks.AskWebServiceRetry && m_Hooks.AskWebServiceRetry(GetLanguageText(L"TradeLogin_0", L"连接webservice失败, 是否重试?"));
  // Cancel ends the login as failed: left logging in, the login could only be left by closing the program (the
  // dialog's 取消 during a login ends it).
  if (retry)
    CallWebService(socket->GetKind());
  else
    FailWebServiceLogin();
}

void CViewData::OnWebServiceReply(int serial, const std::string& reply)
{
  auto it = m_mapWebSockets.find(serial);
  if (it == m_mapWebSockets.end())
    return;
  std::unique_ptr<CHttpClientSocket> socket = std::move(it->second);
  m_mapWebSockets.erase(it);
  if (socket->GetKind() == KWebCreateAccount)
  {
    CallWebService(KWebVerify);
    return;
  }
  // Each reply decides by itself: one that does not parse fails the login.
  std::string result;
  ParseWebServiceResult(reply, result);
  m_StrWebResult = platform::Utf8ToWide(result).c_str();
  if (result == "succ")
  {
    m_StrWebResult.Empty();
    if (m_bFirstAuthPass)
      return;
    SetDialogStatus(GetLanguageText(L"TradeLogin_2", L"webservice认证成功."));
    ProcessAuthResult();
    return;
  }
  FailWebServiceLogin();
}

// ---- Authentication clients of the hub ----

bool CViewData::LoadPassgate(std::unique_ptr<CPassgateHelper>& helper)
{
  helper = std::make_unique<CPassgateHelper>();
  if (!m_StrPassgateFolder.IsEmpty())
    helper->SetLibraryFolder(m_StrPassgateFolder);
  if (!helper->Load())
  {
    m_StrPassgateError = helper->GetErrorText();
    PostTraceText(L"%s", m_StrPassgateError);
    helper.reset();
    return false;
  }
  return true;
}

void CViewData::SetUpPassgate(auth::iPassgate* client)
{
  const CProxyInfo proxy = GetProxy();
  const int type = PassgateProxyType(proxy.m_lType);
  if (type == auth::EPT_None)
    client->SetProxy(auth::EPT_None, L"", 0, L"", L"");
  else
    client->SetProxy(type, proxy.m_StrAddress, (int)proxy.m_ulPort, proxy.m_StrUser, proxy.m_StrPassword);
  client->InitNetwork();
  client->SetServer(m_StrAuthHost, (unsigned short)m_iAuthPort);
  client->SetUserDataNotify(this);
  client->SetNotify(this);
}

void CViewData::SetAuthServer(const CString& host, int port)
{
  m_StrAuthHost = host;
  m_iAuthPort = port;
}

void CViewData::SetProductInfo(const CString& product, const CString& version)
{
  m_StrProduct = product;
  m_StrVersion = version;
}

int CViewData::StartPasswordChange(const CString& newPassword, HWND wnd)
{
  CString user, password;
  GetAccount(user, password);
  return StartPasswordChange(password, newPassword, wnd);
}

int CViewData::StartPasswordChange(const CString& oldPassword, const CString& newPassword, HWND wnd)
{
  if (newPassword.IsEmpty())
    return 0;
  // A change still under way is ended first: one password client at a time.
  EndPasswordChange();
  if (!LoadPassgate(m_pPasswordClient))
    return 0;
  CString user, password;
  GetAccount(user, password);
  m_hPasswordWnd.store(wnd);
  auth::iPassgate* client = m_pPasswordClient->GetObject();
  SetUpPassgate(client);
  client->ChangePassword(user, oldPassword, newPassword);
  return 1;
}

bool CViewData::EndPasswordChange()
{
  if (!m_pPasswordClient)
    return true;
  if (m_pPasswordClient->GetObject())
    m_pPasswordClient->GetObject()->StopLogin();
  const bool unloaded = m_pPasswordClient->Unload();
  m_pPasswordClient.reset();
  return unloaded;
}

int CViewData::Reauthenticate()
{
  if (m_pReauthClient)
  {
    if (m_pReauthClient->GetObject())
      m_pReauthClient->GetObject()->StopLogin();
    m_pReauthClient.reset();
  }
  if (!LoadPassgate(m_pReauthClient))
    return 0;
  CString user, password;
  GetAccount(user, password);
  auth::iPassgate* client = m_pReauthClient->GetObject();
  SetUpPassgate(client);
  client->SetOptions(1, 1, 0, 29, "", 7, "2002");
  client->SetLogin(user, password, m_StrProduct, m_StrVersion);
  // Set before the start: the answer may come at once, on the client's thread.
  m_bReauthRunning.store(1);
  if (!client->StartLogin())
  {
    m_bReauthRunning.store(0);
    return 0;
  }
  return 1;
}

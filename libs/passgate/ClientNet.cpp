#include "libs/passgate/ClientNet.h"

#include "common/TraceText.h"
#include "libs/passgate/AuthReplyReader.h"
#include "libs/passgate/ProxyHttp.h"
#include "libs/passgate/ProxySock4.h"
#include "libs/passgate/ProxySock5.h"
#include "libs/passgate/UserAuthParser.h"
#include "libs/passgate/public/code_convert.h"
#include "libs/passgate/public/public_function.h"
#include "platform/core/CodePage.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace {

// The login's failure texts of the first hop: the authentication server (directly, or behind a proxy that
// could not reach it) and the proxy itself.
const wchar_t kServerConnectFailed[] = L"连接到认证服务器失败!";
const wchar_t kProxyFailed[] = L"连接失败到代理服务器失败!";

// The dumps of the last user-data request and the last reply. A credential goes into neither: the file would
// keep a password or a session number in the clear.
void Dump(const char* file, std::string_view xml)
{
  passgate::WriteWholeFile(file, passgate::RedactCredentials(xml));
}

void Wipe(std::string& secret)
{
  std::fill(secret.begin(), secret.end(), '\0');
  secret.clear();
}

}  // namespace

CClientNet::CClientNet(CUserAuthParser* parser) : m_parser(parser) {}

CClientNet::~CClientNet()
{
  StopAll();
  base_socket::EndNetwork();
  Wipe(m_password);
}

bool CClientNet::SetServer(const std::string& host, uint16_t port)
{
  m_host = host;
  m_port = port;
  return true;
}

bool CClientNet::SetProxy(int type, const std::string& host, int port, const std::string& user,
                          const std::string& password)
{
  for (auto& p : m_proxies)
    p.reset();
  for (auto& p : m_proxies)
  {
    switch (type)
    {
    case auth::EPT_Socks4: p = std::make_unique<ProxySock4>(host, (uint16_t)port, user, password); break;
    case auth::EPT_Socks5: p = std::make_unique<ProxySock5>(host, (uint16_t)port, user, password); break;
    case auth::EPT_Http: p = std::make_unique<ProxyHttp>(host, (uint16_t)port, user, password); break;
    default: return false;
    }
  }
  return true;
}

bool CClientNet::InitNetwork()
{
  if (base_socket::StartNetwork())
    return true;
  ReportError(nullptr, platform::WideToGbk(L"网络初始化失败!"));
  return false;
}

bool CClientNet::SetLogin(const std::string& user, const std::string& password, const std::string& product,
                          const std::string& version)
{
  m_user = user;
  Wipe(m_password);
  m_password = password;
  m_product = product;
  m_version = version;
  m_parser->SetLoginName(user);
  return true;
}

void CClientNet::SetOptions(uint8_t SR, uint8_t BM, uint8_t CR, int32_t UR, const char* UD, int32_t services,
                            const char* OD)
{
  // UD and OD have always been fields of 64 bytes.
  auto field = [](const char* text) { return text ? std::string(text).substr(0, 63) : std::string(); };
  m_SR = SR;
  m_BM = BM;
  m_CR = CR;
  m_UR = UR;
  m_UD = field(UD);
  m_services = services;
  m_OD = field(OD);
}

bool CClientNet::IsBusy(E_SessionKind kind) const
{
  std::lock_guard<std::mutex> guard(m_runsLock);
  return m_runs[kind] && m_runs[kind]->Busy;
}

bool CClientNet::IsLoginBusy() const
{
  return IsBusy(ESK_Login);
}

bool CClientNet::StartLogin()
{
  if (m_port == 0 || m_host.empty() || m_user.empty())
    return false;
  Stop(ESK_Login);
  passgate::T_LoginRequest r;
  r.User = m_user;
  r.Password = m_password;
  r.Product = m_product;
  r.Version = m_version;
  r.SR = m_SR;
  r.BM = m_BM;
  r.CR = m_CR;
  r.UR = m_UR;
  r.UD = m_UD;
  r.Services = m_services;
  r.OD = m_OD;
  std::string text = passgate::BuildLoginRequestText(r);
  Wipe(r.Password);
  return Start(ESK_Login, std::move(text));
}

void CClientNet::StopLogin()
{
  Stop(ESK_Login);
}

bool CClientNet::RequestUserData(const char* orgDataId)
{
  if (!orgDataId || !m_parser->IsAccepted() || IsLoginBusy())
    return false;
  if (m_port == 0 || m_host.empty() || m_user.empty())
    return false;
  Stop(ESK_UserData);
  m_orgDataId = orgDataId;
  auth::_UserInfo user;
  m_parser->GetUserInfo(&user);
  std::string text =
    passgate::BuildUserDataRequestText((uint32_t)user.ID, (uint32_t)user.Org, (uint32_t)user.PS, m_orgDataId);
  Dump("AuthReqUserData.xml", text);
  return Start(ESK_UserData, std::move(text));
}

bool CClientNet::ChangePassword(const std::wstring& user, const std::wstring& oldPassword,
                                const std::wstring& newPassword)
{
  if (newPassword.empty())
    return false;
  if (IsBusy(ESK_Password))
    return false;
  Stop(ESK_Password);
  std::string u = passgate::WideToUtf8(user.c_str());
  std::string o = passgate::WideToUtf8(oldPassword.c_str());
  std::string n = passgate::WideToUtf8(newPassword.c_str());
  std::string text = passgate::BuildPasswordRequestText(u, o, n);
  Wipe(o);
  Wipe(n);
  return Start(ESK_Password, std::move(text));
}

void CClientNet::StopAll()
{
  for (int k = 0; k < ESK_Count; ++k)
    Stop((E_SessionKind)k);
  ReapRetired(true);
}

bool CClientNet::Start(E_SessionKind kind, std::string request)
{
  ReapRetired(false);
  auto run = std::make_shared<SessionRun>();
  run->Kind = kind;
  run->Host = m_host;
  run->Port = m_port;
  run->Request = std::move(request);
  run->Disguise = kind == ESK_Login && m_disguise;
  run->DisguiseHost = m_settings.DisguiseHost;
  run->Key = m_settings.Key;
  if (m_proxies[kind])
    run->Proxy = m_proxies[kind]->Clone();
  {
    // Published before the worker starts: its sink may already ask whether it is busy.
    std::lock_guard<std::mutex> guard(m_runsLock);
    m_runs[kind] = run;
  }
  try
  {
    run->Thread = std::thread([this, run] { Run(*run); });
  }
  catch (const std::system_error&)
  {
    std::lock_guard<std::mutex> guard(m_runsLock);
    m_runs[kind].reset();
    return false;
  }
  return true;
}

void CClientNet::Stop(E_SessionKind kind)
{
  std::shared_ptr<SessionRun> run;
  {
    std::lock_guard<std::mutex> guard(m_runsLock);
    run = std::move(m_runs[kind]);
  }
  if (!run)
    return;
  bool inSink;
  {
    std::lock_guard<std::mutex> guard(run->SinkLock);
    run->Stop = true;
    inSink = run->InSink;
  }
  run->Socket.Abort();
  if (inSink || run->Thread.get_id() == std::this_thread::get_id())
  {
    m_retired.push_back(std::move(run));
    return;
  }
  run->Thread.join();
}

void CClientNet::ReapRetired(bool wait)
{
  for (auto it = m_retired.begin(); it != m_retired.end();)
  {
    SessionRun& run = **it;
    if (run.Thread.get_id() == std::this_thread::get_id())
    {
      // Destroyed from inside one of its own sink calls: that worker ends by itself.
      run.Thread.detach();
    }
    else if (wait || run.Finished)
    {
      if (run.Thread.joinable())
        run.Thread.join();
    }
    else
    {
      ++it;
      continue;
    }
    it = m_retired.erase(it);
  }
}

void CClientNet::CallSink(SessionRun* run, bool skipWhenStopped, const std::function<void()>& f)
{
  if (run)
  {
    std::lock_guard<std::mutex> guard(run->SinkLock);
    if (skipWhenStopped && run->Stop)
      return;
    run->InSink = true;
  }
  f();
  if (run)
  {
    std::lock_guard<std::mutex> guard(run->SinkLock);
    run->InSink = false;
  }
}

void CClientNet::ReportError(SessionRun* run, const std::string& gbkText)
{
  iAuthNotify* sink = m_loginSink;
  if (!sink)
    return;
  const std::wstring text = passgate::GbkToWide(gbkText);
  const int32_t code = m_parser->GetErrorCode();
  CallSink(run, false, [&] { sink->OnAuthError(code, text.c_str()); });
}

void CClientNet::ReportSuccess(SessionRun* run)
{
  iAuthNotify* sink = m_loginSink;
  if (!sink)
    return;
  CallSink(run, true, [&] { sink->OnAuthSuccess(); });
}

void CClientNet::FailStep(SessionRun& run, const wchar_t* text)
{
  // Only the login reports network failures.
  if (run.Kind == ESK_Login)
    ReportError(&run, platform::WideToGbk(text));
}

bool CClientNet::Handshake(SessionRun& run)
{
  ProxyBase& proxy = *run.Proxy;
  proxy.SetSocket(&run.Socket);
  if (proxy.StartHandshake() != 0)
  {
    FailStep(run, kProxyFailed);
    return false;
  }
  std::string collected;
  char chunk[RECEIVE_SIZE];
  while (true)
  {
    const int n = run.Stop ? -1 : run.Socket.RecvOnce(chunk, sizeof(chunk));
    if (n <= 0)
    {
      FailStep(run, kProxyFailed);
      return false;
    }
    collected.append(chunk, (size_t)n);
    switch (proxy.OnHandshakeData(reinterpret_cast<const uint8_t*>(collected.data()), (int)collected.size()))
    {
    case 2: return true;
    case 3: collected.clear(); break;
    case 1: break;
    default:
      // The refusal is known now: reported at once, naming the hop that failed (the proxy, or the authentication
      // server it could not reach). Unreported, the login's own time limit would end it with a time-out, a
      // wrong account of a refusal.
      PostTraceText(L"~~~A proxy handshake refused");
      FailStep(run, proxy.TargetRefused() ? kServerConnectFailed : kProxyFailed);
      return false;
    }
  }
}

void CClientNet::Run(SessionRun& run)
{
  if (run.Proxy)
    run.Proxy->SetTarget(run.Host, run.Port);
  const std::string host = run.Proxy ? run.Proxy->GetProxyHost() : run.Host;
  const uint16_t port = run.Proxy ? run.Proxy->GetProxyPort() : run.Port;
  bool ok = run.Socket.CreateTcp() && run.Socket.Connect(host, port);
  if (!ok)
  {
    PostTraceText(L"~~~A connect to %s:%d failed", passgate::GbkToWide(host), (int)port);
    // Through a proxy the connect went to the proxy alone: naming the authentication server would blame a
    // hop that was never tried (a plainly wrong report).
    FailStep(run, run.Proxy ? kProxyFailed : kServerConnectFailed);
  }
  if (ok && run.Proxy)
    ok = Handshake(run);
  if (ok)
  {
    static const uint16_t kTypes[ESK_Count] = {passgate::EAPT_Login, passgate::EAPT_UserData,
                                               passgate::EAPT_ChangePassword};
    std::string packet = passgate::BuildRequestPacket(kTypes[run.Kind], run.Request, run.Key);
    Wipe(run.Request);
    if (run.Disguise)
      packet.insert(0, passgate::BuildDisguiseText(run.DisguiseHost));
    ok = run.Socket.SendAll(packet.data(), packet.size());
    Wipe(packet);
    if (!ok)
      FailStep(run, L"发送认证请求失败!");
  }
  if (ok)
  {
    CAuthReplyReader reader(run.Disguise);
    char chunk[RECEIVE_SIZE];
    while (!reader.IsComplete())
    {
      const int n = run.Stop ? -1 : run.Socket.RecvOnce(chunk, sizeof(chunk));
      if (n <= 0)
      {
        FailStep(run, L"接收认证结果失败!");
        break;
      }
      reader.Append(chunk, n);
    }
    if (reader.IsComplete())
    {
      const std::string body = passgate::DecodeReplyBody(reader.GetHeader(), reader.GetBody(), run.Key);
      ProcessReply(&run, reader.GetHeader().Type, body);
    }
  }
  Wipe(run.Request);
  run.Socket.Close();
  run.Busy = false;
  run.Finished = true;
}

void CClientNet::ProcessReply(SessionRun* run, uint16_t type, const std::string& body)
{
  const E_SessionKind kind = run ? run->Kind : ESK_Login;
  if (run)
    Dump("AuthRecv.xml", body);
  switch (type)
  {
  case passgate::EAPT_Login:
    m_parser->ParseLoginReply(body);
    break;
  case passgate::EAPT_UserData:
    if (m_parser->ParseUserDataReply(body))
    {
      if (iAuthUserDataNotify* sink = m_userDataSink)
        CallSink(run, true, [&] { sink->OnUserData(); });
    }
    return;
  case passgate::EAPT_ChangePassword:
    if (iAuthUserDataNotify* sink = m_userDataSink)
      CallSink(run, true, [&] { sink->OnPasswordChanged(); });
    return;
  case passgate::EAPT_Error:
    // An error answering a user-data or password request leaves the directory in use as it is: emptied, a
    // refused password change would lose the server lists and rights the quote links reconnect by.
    m_parser->ParseErrorReply(body, kind != ESK_Login);
    ReportError(run, m_parser->GetErrorText());
    return;
  default:
    // A reply of unknown type answers nothing: reported as a failure, never as the success of an
    // earlier login.
    PostTraceText(L"~~~A reply of unknown type %d", (int)type);
    ReportError(run, platform::WideToGbk(L"解析XML失败"));
    return;
  }
  if (m_parser->IsAccepted())
    ReportSuccess(run);
  else
    ReportError(run, m_parser->GetErrorText());
}

bool CClientNet::LoadResultFile(const std::string& path)
{
  if (!m_settings.OfflineResultFile)
  {
    PostTraceText(L"~~~A LoadResultFile refused: offline result files are switched off");
    return false;
  }
  std::string body;
  passgate::ReadWholeFile(path, body);
  ProcessReply(nullptr, passgate::EAPT_Login, body);
  return false;
}

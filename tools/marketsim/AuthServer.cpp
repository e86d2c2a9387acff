#include "tools/marketsim/AuthServer.h"

#include <algorithm>
#include <vector>

#include "platform/core/CodePage.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/SimRequestConnection.h"
#include "tools/marketsim/TradeServer.h"

#include <tinyxml.h>

#include <memory>
#include <random>

namespace {

const uint16_t kLogin = 1, kUserData = 3, kChangePassword = 4, kError = 50;

// Requests: the login request carries GBK bytes under a utf-8 declaration, the others UTF-8; read as
// bytes and converted per request.
const TiXmlElement* ParseRequest(TiXmlDocument& doc, const std::string& xml, const char* element)
{
  doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  if (doc.Error() || !doc.RootElement())
    return nullptr;
  return doc.RootElement()->FirstChildElement(element);
}

std::string Attr(const TiXmlElement* e, const char* name)
{
  const char* v = e ? e->Attribute(name) : nullptr;
  return v ? v : "";
}

std::string GbkToUtf8(const std::string& gbk)
{
  return platform::WideToUtf8(platform::GbkToWide(gbk));
}

std::string Print(const TiXmlElement& root)
{
  TiXmlPrinter printer;
  printer.SetIndent("");
  printer.SetLineBreak("");
  root.Accept(&printer);
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>") + printer.CStr();
}

TiXmlElement MakeRoot()
{
  TiXmlElement root("XMLDATA");
  root.SetAttribute("version", "1.0");
  root.SetAttribute("data", "AuthServer");
  return root;
}

void AddItems(TiXmlElement& parent, const char* name, const std::vector<CAuthConfig::DataItem>& items)
{
  TiXmlElement list(name);
  for (const auto& d : items)
  {
    TiXmlElement dt("Dt");
    dt.SetAttribute("Ty", d.Ty);
    dt.SetAttribute("PS", d.PS);
    dt.InsertEndChild(TiXmlText(d.Text.c_str()));
    list.InsertEndChild(dt);
  }
  parent.InsertEndChild(list);
}

}  // namespace

class CAuthServer::Connection : public CSimRequestConnection<Connection, CAuthServer>
{
public:
  using CSimRequestConnection::CSimRequestConnection;

private:
  friend class CSimRequestConnection<Connection, CAuthServer>;

  void OnData()
  {
    if (!m_headerBlockDone && m_buffer.size() >= 4 && m_buffer.compare(0, 4, "POST") == 0)
    {
      const size_t end = m_buffer.find("\r\n\r\n");
      if (end == std::string::npos)
      {
        if (m_buffer.size() > 4096)
          return Close();
        return Read();
      }
      m_buffer.erase(0, end + 4);
      m_disguised = true;
    }
    m_headerBlockDone = m_headerBlockDone || m_buffer.size() >= 4;
    marketsim::AuthHeader header;
    if (!marketsim::ReadAuthHeader(m_buffer, header))
      return Read();
    if (header.BodyLength > MAX_BODY)
      return Close();
    if (m_buffer.size() < marketsim::AUTH_HEADER_BYTES + header.BodyLength)
      return Read();
    m_requestBytes = marketsim::AUTH_HEADER_BYTES + header.BodyLength;
    if (m_server.m_hold)
      return m_server.m_held.push_back(shared_from_this());
    Respond();
  }

public:
  // Answers the whole request read.
  void Respond()
  {
    std::string reply = m_server.Answer(m_buffer.substr(0, m_requestBytes));
    if (m_disguised)
      reply.insert(0, "HTTP/1.1 200 OK\r\nContent-Type: audio/mp3;\r\nConnection: close;\r\n\r\n");
    Reply(std::move(reply));
  }

private:
  bool m_headerBlockDone = false;
  bool m_disguised = false;
  size_t m_requestBytes = 0;
};

void CAuthServer::InjectFault(E_SimFault fault)
{
  if (fault == ESF_Hold)
    m_hold = true;
  if (fault != ESF_None)
    return;
  m_hold = false;
  const auto held = std::move(m_held);
  m_held.clear();
  for (const auto& connection : held)
    connection->Respond();
}

CAuthServer::CAuthServer(CMarketSim& sim) : CSimServer(sim, "auth")
{
  m_ready = m_config.Load(sim.DataPath("auth.json"), m_error);
  std::random_device seed;
  m_nextSession = (int)(seed() % 100000) + 1;
}

void CAuthServer::OnAccept(asio::ip::tcp::socket socket)
{
  std::make_shared<Connection>(*this, std::move(socket))->Read();
}

std::vector<CAuthConfig::DataItem> CAuthServer::OrgDataForReply()
{
  std::vector<CAuthConfig::DataItem> items = m_config.OrgData;
  const uint16_t port = Sim().PortOf("web");
  if (port == 0) return items;
  const std::string address = Sim().Host() + ":" + std::to_string(port);
  for (CAuthConfig::DataItem& item : items) item.Text = CAuthConfig::ExpandWebAddress(item.Text, address);
  return items;
}

bool CAuthServer::CheckSession(int userId, int session) const
{
  const auto it = m_sessions.find(userId);
  return it != m_sessions.end() && it->second == session;
}

std::string CAuthServer::Reply(uint16_t type, const std::string& text, bool compress)
{
  return marketsim::MakeAuthReply(type, text, m_config.Key, compress);
}

std::string CAuthServer::ErrorReply(int code, const std::string& message)
{
  TiXmlElement root = MakeRoot();
  TiXmlElement error("Error");
  error.SetAttribute("Type", code);
  error.SetAttribute("Msg", message.c_str());
  root.InsertEndChild(error);
  return Reply(kError, Print(root), false);
}

std::string CAuthServer::Answer(const std::string& packet)
{
  marketsim::AuthHeader header;
  std::string xml;
  if (!marketsim::ReadAuthHeader(packet, header) ||
      !marketsim::OpenAuthBody(header, std::string_view(packet).substr(marketsim::AUTH_HEADER_BYTES), m_config.Key,
                               xml))
    return ErrorReply(EAE_BadRequest, "请求格式错误");
  switch (header.Type)
  {
  case kLogin: return Login(xml);
  case kUserData: return UserData(xml);
  case kChangePassword: return ChangePassword(xml);
  default: return ErrorReply(EAE_UnknownType, "不支持的请求");
  }
}

std::string CAuthServer::Login(const std::string& xml)
{
  TiXmlDocument doc;
  const TiXmlElement* auth = ParseRequest(doc, xml, "Auth");
  if (!auth)
    return ErrorReply(EAE_BadRequest, "请求格式错误");
  CAuthConfig::Account* account = m_config.FindAccount(GbkToUtf8(Attr(auth, "Na")));
  if (!account || account->Password != GbkToUtf8(Attr(auth, "Pa")))
    return ErrorReply(EAE_WrongPassword, "用户名或密码错误");
  if (account->Reply == "malformed")
    return Reply(kLogin, "<XMLDATA><User ID=\"1\"", m_config.CompressReplies);
  const int session = m_nextSession++;
  m_sessions[account->Id] = session;
  return Reply(kLogin, LoginReplyText(*account, session), m_config.CompressReplies);
}

std::string CAuthServer::LoginReplyText(const CAuthConfig::Account& a, int session)
{
  TiXmlElement root = MakeRoot();
  if (!m_config.MessageTitle.empty() || !m_config.MessageText.empty())
  {
    TiXmlElement msg("Msg");
    msg.SetAttribute("tt", m_config.MessageTitle.c_str());
    const uint16_t webPort = Sim().PortOf("web");
    const std::string web = webPort == 0 ? std::string() : Sim().Host() + ":" + std::to_string(webPort);
    msg.InsertEndChild(TiXmlText(CAuthConfig::ExpandMessageText(m_config.MessageText, web).c_str()));
    root.InsertEndChild(msg);
  }
  TiXmlElement user("User");
  user.SetAttribute("Gp", a.Group);
  user.SetAttribute("GpN", a.GroupName.c_str());
  user.SetAttribute("De", a.Name.c_str());
  user.SetAttribute("ID", a.Id);
  user.SetAttribute("Se", session);
  user.SetAttribute("AuthN", a.AuthName.c_str());
  user.SetAttribute("AuthID", a.AuthId);
  user.SetAttribute("Ol", 1);
  user.SetAttribute("Mx", 1);
  user.SetAttribute("Org", a.Org);
  user.SetAttribute("OrgN", a.OrgName.c_str());
  user.SetAttribute("Pro", a.Product);
  user.SetAttribute("SubPro", a.SubProduct);
  user.SetAttribute("ProN", a.ProductName.c_str());
  user.SetAttribute("Ver", a.Version.c_str());
  user.SetAttribute("upAd", "");
  user.SetAttribute("PS", a.PacketSet);
  root.InsertEndChild(user);
  AddItems(root, "UserD", a.UserData);
  AddItems(root, "OrgD", OrgDataForReply());

  TiXmlElement big("BigM");
  for (const auto& b : m_config.BigMarkets)
  {
    TiXmlElement m("M");
    m.SetAttribute("ID", b.Id);
    m.SetAttribute("SID", b.Sid);
    m.SetAttribute("CN", b.Cn.c_str());
    m.SetAttribute("EN", b.En.c_str());
    big.InsertEndChild(m);
  }
  root.InsertEndChild(big);

  TiXmlElement rights("UserR");
  TiXmlElement mr("MR");
  for (const auto& m : m_config.Markets)
  {
    TiXmlElement r("R");
    r.SetAttribute("BM", m.Bm);
    r.SetAttribute("M", m.Id);
    r.SetAttribute("N", m.Name.c_str());
    r.SetAttribute("SID", m.Sid);
    r.SetAttribute("RT", m.Rights);
    mr.InsertEndChild(r);
  }
  rights.InsertEndChild(mr);
  root.InsertEndChild(rights);

  TiXmlElement servers("Ser");
  std::string quoteIds;
  // A server listed with the listener "quote" stands for every running quote server ("quote",
  // "quote2", ...), each with its own address; the extra ones get ids after the configured ones.
  int nextId = 0;
  for (const auto& s : m_config.Servers)
    nextId = std::max(nextId, s.Id);
  std::vector<std::pair<CAuthConfig::Server, const CSimServer*>> listed;
  for (const auto& s : m_config.Servers)
  {
    listed.push_back({s, s.Listener.empty() ? nullptr : Sim().Find(s.Listener)});
    if (s.Listener != "quote")
      continue;
    for (int k = 2; const CSimServer* extra = Sim().Find("quote" + std::to_string(k)); ++k)
    {
      CAuthConfig::Server copy = s;
      copy.Id = ++nextId;
      copy.Name = s.Name + std::to_string(k);
      listed.push_back({copy, extra});
    }
  }
  for (const auto& [s, server] : listed)
  {
    const uint16_t running = server ? server->Port() : 0;
    TiXmlElement e("S");
    e.SetAttribute("ID", s.Id);
    e.SetAttribute("TY", s.Type.c_str());
    e.SetAttribute("Na", s.Name.c_str());
    e.SetAttribute("IP", server && running && !server->Address().empty() ? server->Address().c_str() : Sim().Host().c_str());
    e.SetAttribute("Port", running ? (int)running : s.Port);
    e.SetAttribute("HtPt", s.HttpPort);
    e.SetAttribute("OL", s.Online);
    e.SetAttribute("Max", s.Max);
    e.SetAttribute("GP", a.Group);
    e.SetAttribute("NT", s.Net);
    e.SetAttribute("TDTY", s.TradeKind);
    servers.InsertEndChild(e);
    if (s.Type == "QT")
      quoteIds += (quoteIds.empty() ? "" : ",") + std::to_string(s.Id);
  }
  root.InsertEndChild(servers);

  TiXmlElement serverRights("SerRT");
  if (!quoteIds.empty())
  {
    for (const auto& m : m_config.Markets)
    {
      TiXmlElement e("S");
      e.SetAttribute("BM", m.Bm);
      e.SetAttribute("M", m.Id);
      e.SetAttribute("RT", m.Rights);
      e.SetAttribute("SID", quoteIds.c_str());
      serverRights.InsertEndChild(e);
    }
  }
  root.InsertEndChild(serverRights);
  return Print(root);
}

std::string CAuthServer::UserData(const std::string& xml)
{
  TiXmlDocument doc;
  const TiXmlElement* request = ParseRequest(doc, xml, "GetData");
  if (!request)
    return ErrorReply(EAE_BadRequest, "请求格式错误");
  if (!m_config.FindAccountById(std::atoi(Attr(request, "UID").c_str())))
    return ErrorReply(EAE_UnknownUser, "用户不存在");
  TiXmlElement root = MakeRoot();
  AddItems(root, "OrgD", OrgDataForReply());
  return Reply(kUserData, Print(root), false);
}

void CAuthServer::SetAccountPassword(const std::string& name, const std::string& password)
{
  if (CAuthConfig::Account* account = m_config.FindAccount(name))
  {
    account->Password = password;
    m_config.Save();
  }
}

std::string CAuthServer::ChangePassword(const std::string& xml)
{
  TiXmlDocument doc;
  const TiXmlElement* request = ParseRequest(doc, xml, "ChPass");
  if (!request)
    return ErrorReply(EAE_BadRequest, "请求格式错误");
  CAuthConfig::Account* account = m_config.FindAccount(Attr(request, "Na"));
  if (!account || account->Password != Attr(request, "Pa"))
    return ErrorReply(EAE_WrongPassword, "用户名或密码错误");
  const std::string newPassword = Attr(request, "NPa");
  if (newPassword.empty())
    return ErrorReply(EAE_BadRequest, "新密码不能为空");
  const std::string previous = account->Password;
  account->Password = newPassword;
  if (!m_config.Save())
  {
    account->Password = previous;
    return ErrorReply(EAE_SaveFailed, "密码保存失败");
  }
  // The trading account of the same name follows, so the trading login takes the new password too.
  if (auto* trade = dynamic_cast<CTradeServer*>(Sim().Find("trade")))
    trade->SetAccountPassword(account->Name, newPassword);
  TiXmlElement root = MakeRoot();
  TiXmlElement result("ChPass");
  result.SetAttribute("Result", 0);
  root.InsertEndChild(result);
  return Reply(kChangePassword, Print(root), false);
}

/*
 * Serves the simulator's HTTP port: an accepted socket becomes a Connection, which gathers bytes
 * in m_buffer until one request is complete, answers it and announces that the connection closes.
 * A GET goes to WebPage together with the news server; other methods go to CWebServer::Answer,
 * which checks the posted form and replies in JSON. createHqAcc has to come before hqyz, because
 * verification looks the account up in m_created, which is kept in memory and not in web.json. The
 * constructor loads web.json, and IsReady stays false when that fails.
 */
#include "tools/marketsim/WebServer.h"

#include "tools/marketsim/NewsServer.h"
#include "tools/marketsim/WebPages.h"

#include <json/json.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "tools/marketsim/AuthServer.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/SimRequestConnection.h"
#include "tools/marketsim/TradeServer.h"

namespace {

std::string Lower(std::string s)
{
  // The parameter is unsigned because std::tolower is undefined for negative values, which a plain
  // char can hold for a UTF-8 byte.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return (char)std::tolower(c); });
  return s;
}

// The value of one hex digit, 0 to 15, or -1, which Unescape takes as "no escape here".
int HexValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// "%41" gives 4 * 16 + 1 = 65, "A". When the two characters after a "%" are not both hex digits,
// the "%" is copied and the scan goes on behind it, so "%4" and "%zz" come out unchanged.
std::string Unescape(const std::string& text)
{
  std::string out;
  for (size_t i = 0; i < text.size(); ++i)
  {
    const char c = text[i];
    if (c == '+')
      out += ' ';
    else if (c == '%' && i + 2 < text.size() + 0 && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0)
    {
      out += (char)(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    }
    else
      out += c;
  }
  return out;
}

// The path of a request target: "/x" as it stands, "http://host:port/x" without scheme and authority.
std::string PathOf(const std::string& target)
{
  std::string path = target;
  const size_t scheme = path.find("://");
  if (scheme != std::string::npos)
  {
    // Searching behind the "://" keeps its own slashes from being taken for the start of the path.
    // An address that ends with the authority means "/".
    const size_t slash = path.find('/', scheme + 3);
    path = slash == std::string::npos ? "/" : path.substr(slash);
  }
  const size_t query = path.find('?');
  return query == std::string::npos ? path : path.substr(0, query);
}

// The query of a request target with its "?" ("" without one).
std::string QueryOf(const std::string& target)
{
  const size_t query = target.find('?');
  return query == std::string::npos ? std::string() : target.substr(query);
}

}  // namespace

// ---- One connection: one request, one reply ----

class CWebServer::Connection : public CSimRequestConnection<Connection, CWebServer>
{
public:
  using CSimRequestConnection::CSimRequestConnection;

private:
  friend class CSimRequestConnection<Connection, CWebServer>;

  // Works on everything received so far. While the request is incomplete it calls Read and parses
  // again from the start of m_buffer next time, so no parsing state is kept between calls.
  void OnData()
  {
    if (m_server.m_fault == "drop")
      return Close();
    const size_t end = m_buffer.find("\r\n\r\n");
    if (end == std::string::npos)
      return m_buffer.size() > kMaxHeaderBytes ? Respond(431, "") : Read();
    std::istringstream head(m_buffer.substr(0, end));
    std::string line, method, target;
    std::getline(head, line);
    std::istringstream(line) >> method >> target;
    size_t length = 0;
    while (std::getline(head, line))
    {
      const size_t colon = line.find(':');
      if (colon != std::string::npos && Lower(line.substr(0, colon)) == "content-length")
        length = (size_t)std::strtoul(line.c_str() + colon + 1, nullptr, 10);
    }
    // Tested before the body is waited for: an oversized request is refused on its announced
    // length.
    if (length > kMaxBodyBytes)
      return Respond(413, "");
    // The body starts at end + 4, behind the blank line. With end at 120 and a length of 30, the
    // buffer must hold 154 bytes.
    if (m_buffer.size() < end + 4 + length)
      return Read();
    if (method == "GET")
    {
      // The information pages (WebPages.h).
      auto* news = dynamic_cast<CNewsServer*>(m_server.Sim().Find("news"));
      const marketsim::T_WebReply page = marketsim::WebPage(PathOf(target) + QueryOf(target), news);
      return Respond(page.Status, page.Body, page.ContentType, page.Location);
    }
    // Failures of the account service travel in the JSON text; the HTTP status stays 200.
    Respond(200, m_server.Answer(method, target, m_buffer.substr(end + 4, length)));
  }

  void Respond(int status, const std::string& body, const std::string& type = "application/json; charset=utf-8",
               const std::string& location = std::string())
  {
    const char* reason = status == 200   ? "OK"
                         : status == 302 ? "Found"
                         : status == 404 ? "Not Found"
                         : status == 413 ? "Payload Too Large"
                                         : "Request Header Fields Too Large";
    // Content-Length counts bytes, not characters, and the two differ for UTF-8 text.
    Reply("HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + type +
          (location.empty() ? std::string() : "\r\nLocation: " + location) +
          "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
  }
};

// ---- Server ----

CWebServer::CWebServer(CMarketSim& sim) : CSimServer(sim, "web")
{
  const std::string path = sim.DataPath("web.json");
  if (!std::filesystem::exists(path))
  {
    // The defaults come from the members' initial values and are read back below like a file
    // edited by hand, so a file that could not be written ends in the read error.
    Json::Value root;
    root["org_id"] = m_orgId;
    root["accounts"] = Json::Value(Json::arrayValue);
    root["fault"] = m_fault;
    std::ofstream(path, std::ios::trunc) << root.toStyledString();
  }
  std::ifstream in(path);
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::string errors;
  if (!in || !Json::parseFromStream(builder, in, &root, &errors) || !root.isObject())
  {
    m_error = "web.json: " + (errors.empty() ? std::string("cannot be read") : errors);
    return;
  }
  // A missing key keeps the member's default, and missing accounts simply add none.
  m_orgId = root.get("org_id", m_orgId).asString();
  m_fault = root.get("fault", m_fault).asString();
  for (const Json::Value& name : root["accounts"])
    if (name.isString())
      m_accounts.push_back(name.asString());
  m_ready = true;
}

void CWebServer::OnAccept(asio::ip::tcp::socket socket)
{
  std::make_shared<Connection>(*this, std::move(socket))->Read();
}

std::map<std::string, std::string> CWebServer::ParseForm(const std::string& body)
{
  std::map<std::string, std::string> form;
  size_t start = 0;
  while (start <= body.size())
  {
    size_t amp = body.find('&', start);
    if (amp == std::string::npos)
      amp = body.size();
    // Empty pairs as in "a=1&&b=2" are skipped, a name without "=" gets an empty value, and the
    // last of several equal names wins.
    const std::string pair = body.substr(start, amp - start);
    if (!pair.empty())
    {
      const size_t eq = pair.find('=');
      form[Unescape(pair.substr(0, eq))] = eq == std::string::npos ? std::string() : Unescape(pair.substr(eq + 1));
    }
    start = amp + 1;
  }
  return form;
}

std::string CWebServer::QuotePassword(const std::string& account)
{
  // Characters, not bytes: the account is UTF-8.
  std::vector<size_t> starts;
  for (size_t i = 0; i < account.size(); ++i)
    if (((unsigned char)account[i] & 0xC0) != 0x80)
      starts.push_back(i);
  // starts holds the byte offset of each character, continuation bytes (10xxxxxx) being passed
  // over. "1234567" gives "234567"; "123456" has only six characters and is returned whole.
  return starts.size() >= 7 ? account.substr(starts[starts.size() - 6]) : account;
}

bool CWebServer::IsKnownAccount(const std::string& name) const
{
  if (name.empty())
    return false;
  if (std::find(m_accounts.begin(), m_accounts.end(), name) != m_accounts.end())
    return true;
  CMarketSim& sim = const_cast<CWebServer*>(this)->Sim();
  if (auto* trade = dynamic_cast<CTradeServer*>(sim.Find("trade")))
    for (const auto& account : trade->Config().Accounts)
      if (account.Name == name)
        return true;
  if (auto* auth = dynamic_cast<CAuthServer*>(sim.Find("auth")))
    if (auth->Config().FindAccount(name))
      return true;
  return false;
}

std::string CWebServer::Reply(bool ok, const std::string& message)
{
  Json::Value root;
  root["result"] = ok ? "succ" : "fail";
  if (!ok)
    root["message"] = message;
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  return Json::writeString(writer, root);
}

std::string CWebServer::Answer(const std::string& method, const std::string& target, const std::string& body)
{
  if (method != "POST" || Lower(PathOf(target)) != "/acchandle.aspx")
    return Reply(false, "unknown request");
  std::map<std::string, std::string> form = ParseForm(body);
  // Indexing the map adds an absent field as empty text, so a missing field is compared like an
  // empty one.
  if (form["OrgId"] != m_orgId)
    return Reply(false, "unknown organisation");
  // This reference stays valid although later lookups may insert fields: std::map does not move
  // its elements.
  const std::string& mth = form["mth"];
  if (mth == "createHqAcc")
  {
    const std::string& client = form["clientId"];
    if (!IsKnownAccount(client))
      return Reply(false, "unknown account");
    // A set, so creating the same account twice succeeds both times.
    m_created.insert(client);
    return Reply(true, "");
  }
  if (mth == "hqyz")
  {
    const std::string& id = form["hqId"];
    if (!m_created.count(id) || form["hqPwd"] != QuotePassword(id))
      return Reply(false, "verification failed");
    return Reply(true, "");
  }
  return Reply(false, "unknown method");
}

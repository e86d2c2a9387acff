#pragma once
// CWebServer: the simulator's web server. A GET is answered with one of the information pages of WebPages.h
// (the F10 and news pages, the announcements' pages, test pages). The account web service: a connection carries one HTTP POST of a form
// (application/x-www-form-urlencoded, values percent-encoded UTF-8) to "/AccHandle.aspx" and gets one JSON
// reply, after which the connection closes:
//
//   mth=createHqAcc&clientId=<account>&OrgId=<org>           creates the quote account of a known account
//   mth=hqyz&hqId=<account>&hqPwd=<quote password>&OrgId=<org>  verifies it
//
// Both answer {"result":"succ"} or {"result":"fail","message":"…"}. The quote password is the account's
// last six characters when it has seven or more, else the whole account. Known accounts are those of the
// trade and auth servers of the same simulator and the names listed in "web.json".
//
// "web.json" in the data folder (written with the defaults when missing):
//   org_id    the organisation id the calls must carry (default "003")
//   accounts  further account names the service knows
//   fault     "none" or "drop" (every connection is closed without a reply)
//
// The terminal finds the service through the "WebService" element of its system configuration
// (attributes Ip, Port, Url); marketsim's default port for it is 8081. Runs on the simulator's io thread.

#include "tools/marketsim/SimServer.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class CWebServer : public CSimServer
{
public:
  static constexpr uint16_t kDefaultPort = 8081;
  static constexpr size_t kMaxHeaderBytes = 8192;
  static constexpr size_t kMaxBodyBytes = 65536;

  explicit CWebServer(CMarketSim& sim);

  bool IsReady() const { return m_ready; }
  const std::string& Error() const { return m_error; }
  void SetFault(const std::string& fault) { m_fault = fault; }

  // The JSON reply for one request (method, request target, body).
  std::string Answer(const std::string& method, const std::string& target, const std::string& body);
  // "a=1&b=%41" -> {a:1, b:A}; '+' is a space. A malformed escape keeps its characters as they are.
  static std::map<std::string, std::string> ParseForm(const std::string& body);
  static std::string QuotePassword(const std::string& account);

protected:
  void OnAccept(asio::ip::tcp::socket socket) override;

private:
  class Connection;

  bool IsKnownAccount(const std::string& name) const;
  static std::string Reply(bool ok, const std::string& message);

  bool m_ready = false;
  std::string m_error;
  std::string m_orgId = "003";
  std::vector<std::string> m_accounts;
  std::string m_fault = "none";
  std::set<std::string> m_created;  // quote accounts created by createHqAcc
};

#pragma once
// CAuthServer: the simulator's authentication server. Every connection carries one request packet and gets
// one reply packet: login (1) answers the user record, rights, markets, services and the server lists
// (pointing at the simulator's own quote, news and trading servers), user data (3) answers the
// organisation data, password change (4) checks the old password and stores the new one in the
// configuration file; wrong names or passwords and malformed requests get an error reply (50). A
// request preceded by an HTTP-looking header block is answered behind such a block.
//
// Configuration and accounts: CAuthConfig ("auth.json" in the data folder). Runs on the simulator's io
// thread.

#include "tools/marketsim/AuthConfig.h"
#include "tools/marketsim/SimFault.h"
#include "tools/marketsim/SimServer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CAuthServer : public CSimServer
{
public:
  explicit CAuthServer(CMarketSim& sim);

  // False when the configuration file exists but could not be read (Error tells why).
  bool IsReady() const { return m_ready; }
  const std::string& Error() const { return m_error; }
  CAuthConfig& Config() { return m_config; }

  // The reply packet for one whole request packet (header and body).
  std::string Answer(const std::string& packet);
  // Whether the session number was handed to that user at its last login (for the quote server).
  bool CheckSession(int userId, int session) const;
  // io thread: every session handed out so far is forgotten, as when the service starts again: a quote link
  // that authenticates with one of them is refused (error 2) until the user logs in again.
  void ForgetSessions() { m_sessions.clear(); }
  // io thread: hold keeps every whole request unanswered, none answers the held ones (each as it would be
  // answered now, so a session handed out then is one forget has not seen); other faults do nothing here.
  void InjectFault(E_SimFault fault);
  // io thread: a password changed elsewhere (the trading gateway); written to the configuration file.
  void SetAccountPassword(const std::string& name, const std::string& password);

  // Error codes of the error reply.
  enum E_AuthError
  {
    EAE_BadRequest = 1,
    EAE_WrongPassword = 2,
    EAE_UnknownUser = 3,
    EAE_UnknownType = 4,
    EAE_SaveFailed = 5,
  };

  static constexpr uint32_t MAX_BODY = 1024 * 1024;

protected:
  void OnAccept(asio::ip::tcp::socket socket) override;

private:
  // The organisation data with the web server's address put into the announcements ("{web}").
  std::vector<CAuthConfig::DataItem> OrgDataForReply();
  class Connection;

  std::string Login(const std::string& xml);
  std::string UserData(const std::string& xml);
  std::string ChangePassword(const std::string& xml);
  std::string ErrorReply(int code, const std::string& message);
  std::string LoginReplyText(const CAuthConfig::Account& account, int session);
  std::string Reply(uint16_t type, const std::string& text, bool compress);

  CAuthConfig m_config;
  bool m_ready = false;
  std::string m_error;
  int m_nextSession;
  std::map<int, int> m_sessions; // user id -> session number of the last login
  bool m_hold = false;
  std::vector<std::shared_ptr<Connection>> m_held;  // requests kept back while m_hold
};

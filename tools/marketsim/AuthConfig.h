#pragma once
// CAuthConfig: the authentication server's configuration and accounts, kept in "auth.json" in the
// simulator's data folder. The file is written with the defaults below when it does not exist, and
// rewritten when a password changes.
//
//   scramble_key      16 hex digits, the body scrambler key shared with the client's setting
//   compress_replies  deflate login replies (the client inflates them)
//   message           {title, text}: the Msg of the login reply (omitted when both are empty); the defaults
//                     are a welcome notice whose text holds an https link
//   big_markets       [{id, sid, cn, en}]
//   markets           [{bm, id, name, sid, rights}]: market rights, rights = data-service bits
//   servers           [{id, type "QT"|"NS"|"TD", name, listener, port, http_port, online, max, net,
//                       trade_kind}]: the port is that of the simulator's server named by listener when it
//                       runs, else the port given here; QT servers serve every market right; net is the
//                       network type (1 telecom, 2 netcom, 3 other; 1 by default)
//   org_data          [{ty, ps, text}]: organisation data of every reply; the defaults hold the
//                     announcements of the terminal's status bar under id 2002
//   accounts          [{name, password, id, group, group_name, org, org_name, auth_id, auth_name, product,
//                       sub_product, product_name, version, packet_set, user_data [{ty, ps, text}],
//                       reply "normal"|"malformed"}]
//
// The default account is demo / demo123. Used on the simulator's io thread only.

#include "tools/marketsim/AuthCodec.h"

#include <string>
#include <vector>

class CAuthConfig
{
public:
  // The default organisation data of the announcements (Base64 text).
  static std::string DefaultAnnouncements();
  static bool IsEarlierAnnouncements(const std::string& text);
  // A Base64 text whose XML holds "{web}": the same with the web server's "host:port" there.
  static std::string ExpandWebAddress(const std::string& text, const std::string& webAddress);
  // A plain text whose lines may hold "{web}": those lines with the web server's "host:port" there, or left out
  // when webAddress is empty (no web server).
  static std::string ExpandMessageText(const std::string& text, const std::string& webAddress);

  struct DataItem
  {
    int Ty = 0;
    int PS = 0;
    std::string Text;
  };
  struct Account
  {
    std::string Name; // UTF-8
    std::string Password; // UTF-8
    int Id = 0;
    int Group = 0;
    std::string GroupName;
    int Org = 0;
    std::string OrgName;
    int AuthId = 0;
    std::string AuthName;
    int Product = 0;
    int SubProduct = 0;
    std::string ProductName;
    std::string Version;
    int PacketSet = 0;
    std::vector<DataItem> UserData;
    // "malformed" answers every login of this account with a body that is not XML (for the client's
    // tests of that path).
    std::string Reply = "normal";
  };
  struct BigMarket
  {
    int Id = 0;
    int Sid = 0;
    std::string Cn, En;
  };
  struct Market
  {
    int Bm = 0;
    int Id = 0;
    std::string Name;
    int Sid = 0;
    int Rights = 63;
  };
  struct Server
  {
    int Id = 0;
    std::string Type; // QT, NS, TD
    std::string Name;
    std::string Listener;
    int Port = 0;
    int HttpPort = 0;
    int Online = 0;
    int Max = 1000;
    int Net = 0;
    int TradeKind = 0;
  };

  // Reads the file, writing the defaults first when it is missing. False (with a reason) when the file
  // exists but cannot be read as a configuration.
  bool Load(const std::string& path, std::string& error);
  bool Save() const;

  Account* FindAccount(const std::string& name);
  Account* FindAccountById(int id);

  marketsim::AuthKey Key{};
  bool CompressReplies = true;
  std::string MessageTitle, MessageText;
  std::vector<BigMarket> BigMarkets;
  std::vector<Market> Markets;
  std::vector<Server> Servers;
  std::vector<DataItem> OrgData;
  std::vector<Account> Accounts;

private:
  void SetDefaults();
  std::string m_path;
};

/*
 * Loads the simulator's settings and accounts from a JSON file, and writes them back. Load starts
 * from built-in defaults and lays the file's values over them, or creates the file from the
 * defaults when there is none. Save uses the path that Load stored, so Load has to run first.
 */
#include "tools/marketsim/TradeConfig.h"

#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

// Eight random bytes give the 16 hex digits that Load asks for. The mask keeps each value to two
// digits, and the padding keeps a leading zero, so 10 becomes "0A".
std::string RandomKeyText()
{
  std::random_device device;
  std::string text;
  for (int i = 0; i < 8; ++i)
  {
    char pair[3];
    std::snprintf(pair, sizeof(pair), "%02X", (unsigned)(device() & 0xFF));
    text += pair;
  }
  return text;
}

}  // namespace

void CTradeConfig::SetDefaults()
{
  // The text and the parsed key must stay in step, since Save writes only the text. Each call
  // draws a new key.
  KeyText = RandomKeyText();
  ordrix::ParseTradeKey(KeyText, &Key);
  SessionIdleSeconds = 60;
  MaxRowsPerReply = 200;
  FillRoundAmount = 1000;
  DeferCancels = true;
  CheckTickGrid = true;
  MatchEverySecond = true;
  Account demo;
  demo.Name = "demo";
  demo.Password = "demo123";
  demo.ClientName = "演示客户";
  demo.FundAccount = "880001";
  demo.ClientId = "C880001";
  demo.StockAccount = "H880001";
  demo.Cash = 1000000.0;
  demo.Positions = {{"K", "00700", 1000, 20.0}, {"K", "00005", 2000, 5.0}};
  Accounts = {demo};
}

bool CTradeConfig::Load(const std::string& path, std::string& error)
{
  m_path = path;
  // Runs before the file is read, so settings missing from it keep a usable value.
  SetDefaults();
  if (!std::filesystem::exists(path))
  {
    // Writing the defaults out at once keeps the generated key for the next start.
    if (!Save())
    {
      error = "cannot write " + path;
      return false;
    }
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::string errs;
  if (!in || !Json::parseFromStream(builder, in, &root, &errs) || !root.isObject())
  {
    error = "cannot read " + path + ": " + errs;
    return false;
  }
  // The key has no fallback: a file without a valid one fails to load.
  if (!root.isMember("trade_key") || !ordrix::ParseTradeKey(root["trade_key"].asString(), &Key))
  {
    error = path + ": trade_key must be 16 hex digits";
    return false;
  }
  KeyText = root["trade_key"].asString();
  SessionIdleSeconds = root.get("session_idle_seconds", 60).asInt();
  // Zero and negative values fall back to the default instead of being used.
  if (SessionIdleSeconds < 1)
    SessionIdleSeconds = 60;
  MaxRowsPerReply = root.get("max_rows_per_reply", 200).asInt();
  if (MaxRowsPerReply < 1)
    MaxRowsPerReply = 200;
  // A negative amount becomes 0, and a missing one keeps the default.
  FillRoundAmount = std::max(0.0, root.get("fill_round_amount", FillRoundAmount).asDouble());
  DeferCancels = root.get("defer_cancels", DeferCancels).asBool();
  CheckTickGrid = root.get("check_tick_grid", CheckTickGrid).asBool();
  MatchEverySecond = root.get("match_every_second", MatchEverySecond).asBool();
  // Without this member the demo account stays; an empty list leaves no accounts at all.
  if (root.isMember("accounts"))
  {
    Accounts.clear();
    for (const auto& v : root["accounts"])
    {
      Account a;
      a.Name = v.get("account", "").asString();
      a.Password = v.get("password", "").asString();
      a.InitialPassword = v.get("initial_password", false).asBool();
      a.ClientName = v.get("client_name", "").asString();
      a.BranchNo = v.get("branch_no", "8888").asString();
      // Falls back to the login name, so the name must be read first.
      a.FundAccount = v.get("fund_account", a.Name).asString();
      a.ClientId = v.get("client_id", "").asString();
      a.StockAccount = v.get("stock_account", "").asString();
      a.MoneyType = v.get("money_type", "2").asString();
      a.Cash = v.get("cash", 0.0).asDouble();
      for (const auto& p : v["positions"])
        a.Positions.push_back({p.get("exchange_type", "K").asString(), p.get("stock_code", "").asString(),
                               p.get("amount", 0.0).asDouble(), p.get("cost_price", 0.0).asDouble()});
      Accounts.push_back(a);
    }
  }
  return true;
}

// With duplicate names the first one wins. The pointer goes into Accounts and is good only until
// that list changes.
CTradeConfig::Account* CTradeConfig::FindAccount(const std::string& name)
{
  for (Account& account : Accounts)
    if (account.Name == name)
      return &account;
  return nullptr;
}

bool CTradeConfig::Save() const
{
  if (m_path.empty())
    return false;
  Json::Value root;
  root["trade_key"] = KeyText;
  root["session_idle_seconds"] = SessionIdleSeconds;
  root["max_rows_per_reply"] = MaxRowsPerReply;
  root["fill_round_amount"] = FillRoundAmount;
  root["defer_cancels"] = DeferCancels;
  root["check_tick_grid"] = CheckTickGrid;
  root["match_every_second"] = MatchEverySecond;
  Json::Value accounts(Json::arrayValue);
  for (const Account& a : Accounts)
  {
    Json::Value v;
    v["account"] = a.Name;
    v["password"] = a.Password;
    // Written only when set, as Load reads a missing member as false.
    if (a.InitialPassword)
      v["initial_password"] = true;
    v["client_name"] = a.ClientName;
    v["branch_no"] = a.BranchNo;
    v["fund_account"] = a.FundAccount;
    v["client_id"] = a.ClientId;
    v["stock_account"] = a.StockAccount;
    v["money_type"] = a.MoneyType;
    v["cash"] = a.Cash;
    Json::Value positions(Json::arrayValue);
    for (const Position& p : a.Positions)
    {
      Json::Value pv;
      pv["exchange_type"] = p.ExchangeType;
      pv["stock_code"] = p.StockCode;
      pv["amount"] = p.Amount;
      pv["cost_price"] = p.CostPrice;
      positions.append(pv);
    }
    v["positions"] = positions;
    accounts.append(v);
  }
  root["accounts"] = accounts;
  // Written beside and renamed over the file, so a password change never leaves it half written; the file
  // holds the key and the passwords: for its owner only, from its creation.
  const std::string temporary = m_path + ".tmp";
  {
    // Creates the file empty and closes it, so its permissions can be set before any content is
    // written.
    std::ofstream create(temporary, std::ios::binary | std::ios::trunc);
    if (!create)
      return false;
  }
  std::error_code ec;
  std::filesystem::permissions(temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, ec);
  // Reopening truncates the existing file and keeps the permissions it has.
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "  ";
  out << Json::writeString(writer, root) << "\n";
  // Closing flushes the buffer, so an error such as a full disk shows up in the check below,
  // before the old file is replaced.
  out.close();
  if (out.fail())
  {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  // The temporary file lies in the same directory, so the rename stays within one file system.
  std::filesystem::rename(temporary, m_path, ec);
  return !ec;
}

#pragma once
// CTradeConfig: the trading gateway's settings and accounts, kept in "trade.json" in the simulator's data
// folder. When the file does not exist it is written with the defaults below and a trade key drawn at
// random: the key is a setting shared with the terminal (its trading key setting must hold the same 16
// digits), never a value built into either program.
//
//   trade_key             16 hex digits, the body scrambler key
//   session_idle_seconds  a connection without a whole request for this long is closed (default 60; the
//                         terminal's heartbeat every 10 s keeps it open)
//   max_rows_per_reply    rows of one query reply at most (default 200); more come by paging
//   fill_round_amount     orders above this many shares fill in parts of it, one per matching round
//                          (default 1000; 0: whole)
//   defer_cancels         cancels and modifications take effect at the next round (default true)
//   check_tick_grid       Hong Kong limit prices off the tick grid are rejected at the next round
//                          (default true)
//   match_every_second    the gateway runs a matching round every second (default true; tests turn it off
//                          and run the rounds themselves)
//   accounts              [{account, password, initial_password, client_name, branch_no, fund_account,
//                          client_id, stock_account, money_type, cash, positions [{exchange_type,
//                          stock_code, amount, cost_price}]}]
//
// An account with initial_password true is told at every login that its password must be changed, until
// it is. The default account is demo / demo123 (the simulator's login account), with cash and two
// positions. A password change rewrites the file. Passwords are read and written here only; nothing logs
// or shows them. Used on the io thread only.

#include <string>
#include <vector>

#include "libs/ordrixapi/detail/TradePacket.h"

class CTradeConfig
{
public:
  struct Position
  {
    std::string ExchangeType = "K";
    std::string StockCode;
    double Amount = 0;
    double CostPrice = 0;
  };
  struct Account
  {
    std::string Name;      // login account
    std::string Password;
    bool InitialPassword = false;
    std::string ClientName;
    std::string BranchNo = "8888";
    std::string FundAccount;
    std::string ClientId;
    std::string StockAccount;
    std::string MoneyType = "2";
    double Cash = 0;
    std::vector<Position> Positions;
  };

  std::string KeyText;  // 16 hex digits
  ordrix::TradeKey Key{};
  int SessionIdleSeconds = 60;
  int MaxRowsPerReply = 200;
  double FillRoundAmount = 1000;
  bool DeferCancels = true;
  bool CheckTickGrid = true;
  bool MatchEverySecond = true;
  std::vector<Account> Accounts;

  // Every order fills whole at once when it can, cancels and modifications act at once (tests that need
  // the at-once gateway).
  void SetOrdersAtOnce()
  {
    FillRoundAmount = 0;
    DeferCancels = false;
    CheckTickGrid = false;
  }
  Account* FindAccount(const std::string& name);
  bool HasPath() const { return !m_path.empty(); }

  // Defaults with a new random key.
  void SetDefaults();
  bool Load(const std::string& path, std::string& error);
  bool Save() const;

private:
  std::string m_path;
};

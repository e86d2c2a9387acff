#pragma once
// CTradeAccountBook: one trading account of the simulated gateway: its cash, positions, orders and deals,
// kept in memory for the run of the simulator and shared by every session logged in to the account.
//
// Orders are matched against the price source: a buy at or above the last price, a sell at or below it,
// or an auction order without a price ("g", price 0) fills at the last price at once; any other order
// waits ("2" 已报) and is matched again at every matching round (MatchPending; the gateway runs one every
// second and when the prices change). A buy freezes amount x price of cash (at the last price for an
// auction order without a price), a sell freezes the shares; a fill or a cancellation gives the rest back.
// No fees, no lot sizes.
//
// The order rules (T_OrderRules, from trade.json) make the order's life take rounds, as a test peer of the
// terminal needs (not a model of any exchange's matching):
//   - an order above FillAmount shares fills FillAmount shares at a time, one part at once and one per
//     round ("7" 部成, then "8" 已成);
//   - with DeferCancels a cancel of a working order is taken at once ("3" 已报待撤 or "4" 部成待撤) and
//     done at the next round ("6" 已撤 or "5" 部撤), and a modification is checked at once and applied
//     at the next round;
//   - with CheckTickGrid a Hong Kong limit price off the tick grid is accepted and rejected at the next
//     round ("9" 废单, the frozen cash or shares given back).
// All off: every order fills whole at once when it can, cancels and modifications act at once.
//
// Used on the simulator's io thread only.

#include <map>
#include <string>
#include <vector>

#include "tools/marketsim/TradeConfig.h"
#include "tools/marketsim/TradePriceSource.h"

// The gateway's error numbers (error_no); TradeErrorText gives the error_info that goes with each.
enum E_TradeError
{
  ETE_WrongPassword = -1,
  ETE_NotLoggedIn = -2,
  ETE_WrongAccount = -3,
  ETE_BadRequest = -4,
  ETE_NoCash = -5,
  ETE_NoStock = -6,
  ETE_NoOrder = -7,
  ETE_NotCancellable = -8,
  ETE_NoPrice = -9,
  ETE_BadNewPassword = -10,
  ETE_OddLot = -11,
  ETE_Unsupported = -99,
};

const char* TradeErrorText(int error);

struct T_SimOrder
{
  int EntrustNo = 0;
  std::string ExchangeType;
  std::string StockCode;
  std::string Bs;    // "B" buy, anything else sell
  std::string Prop;  // entrust_prop as sent
  double Amount = 0;
  double Price = 0;
  double DealAmount = 0;
  double DealPrice = 0;
  std::string Status;
  int Date = 0;  // YYYYMMDD
  int Time = 0;  // HHMMSS
  int DealTime = 0;
  double FrozenCash = 0;
  double FrozenShares = 0;
  bool OffGrid = false;        // rejected at the next round
  std::string Remark;          // why the order was rejected (the order row's remark)
  bool ModifyPending = false;  // NewAmount and NewPrice apply at the next round
  double NewAmount = 0;
  double NewPrice = 0;
};

// How orders live (see the class comment).
struct T_OrderRules
{
  double FillAmount = 0;  // orders above fill in parts of this many shares; 0: whole
  bool DeferCancels = false;
  bool CheckTickGrid = false;
  bool Active() const { return FillAmount > 0 || DeferCancels || CheckTickGrid; }
};

struct T_SimDeal
{
  int BusinessNo = 0;
  int EntrustNo = 0;
  std::string ExchangeType;
  std::string StockCode;
  std::string Bs;
  std::string Prop;
  double Amount = 0;
  double Price = 0;
  int Date = 0;
  int Time = 0;
};

struct T_SimPosition
{
  std::string ExchangeType;
  std::string StockCode;
  double Amount = 0;
  double FrozenSell = 0;
  double CostPrice = 0;
};

struct T_EntrustArgs
{
  std::string ExchangeType;
  std::string StockCode;
  std::string Bs;
  std::string Prop;
  double Amount = 0;
  double Price = 0;
};

class CTradeAccountBook
{
public:
  // historyDate: the date (YYYYMMDD) of the deals that built the configured positions.
  CTradeAccountBook(const CTradeConfig::Account& account, int historyDate, const T_OrderRules& rules = T_OrderRules());

  const CTradeConfig::Account& Account() const { return m_account; }
  bool CheckPassword(const std::string& password) const { return password == m_account.Password; }
  void SetPassword(const std::string& password)
  {
    m_account.Password = password;
    m_account.InitialPassword = false;
  }
  // A Hong Kong price lies on the tick grid of the spread table "1".
  static bool IsOnHongKongTickGrid(double price);
  // A quantity that is not a whole number of board lots (lot 0 or 1: any quantity is whole).
  static bool IsOddLot(double amount, int lot);

  // The new entrust number, or an E_TradeError.
  int Entrust(const T_EntrustArgs& args, CTradePriceSource& prices, int date, int time);
  // 0 or an E_TradeError.
  int Cancel(int entrustNo);
  int Modify(int entrustNo, double amount, double price, CTradePriceSource& prices, int date, int time);
  // One matching round.
  void MatchPending(CTradePriceSource& prices, int date, int time);

  double Cash() const { return m_cash; }
  double FrozenCash() const { return m_frozenCash; }
  // What orders can still use: the cash less what waiting orders hold (the queries' enable_balance).
  double EnableCash() const { return m_cash - m_frozenCash; }
  double MarketValue(CTradePriceSource& prices) const;
  const std::vector<T_SimOrder>& Orders() const { return m_orders; }
  const std::vector<T_SimDeal>& Deals() const { return m_deals; }
  const std::vector<T_SimDeal>& HistoryDeals() const { return m_history; }
  // Positions in code order; emptied positions are kept with amount 0 until the day ends.
  const std::map<std::string, T_SimPosition>& Positions() const { return m_positions; }

private:
  T_SimOrder* FindOrder(int entrustNo);
  // Fills a working order (or a part of it) when the price allows it.
  void TryFill(T_SimOrder& order, CTradePriceSource& prices, int date, int time);
  void ApplyModification(T_SimOrder& order);
  // Gives back what the rest of an order holds frozen.
  void Release(T_SimOrder& order);
  static bool IsWorking(const T_SimOrder& order) { return order.Status == "2" || order.Status == "7"; }
  static std::string PositionKey(const std::string& exchangeType, const std::string& code);

  CTradeConfig::Account m_account;
  T_OrderRules m_rules;
  double m_cash = 0;
  double m_frozenCash = 0;
  std::map<std::string, T_SimPosition> m_positions;
  std::vector<T_SimOrder> m_orders;
  std::vector<T_SimDeal> m_deals;
  std::vector<T_SimDeal> m_history;
  std::vector<size_t> m_waiting;  // indices of the orders still waiting, so matching skips the rest
  int m_nextEntrustNo = 1;
  int m_nextBusinessNo = 1;
};

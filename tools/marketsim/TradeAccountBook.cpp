/*
 * Keeps one account's cash, positions, orders and deals, and matches its orders against the last
 * price. An accepted order first freezes cash or shares, then may fill, and if it is still working
 * its index joins the waiting list that later matching rounds go through. A fill, a cancel or a
 * rejection moves the order's status and gives frozen amounts back. The account-wide frozen cash
 * and each position's frozen shares have to move together with the amounts stored on the orders,
 * so each path changes both sides in step.
 */
#include "tools/marketsim/TradeAccountBook.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsBuy(const std::string& bs)
{
  return bs == "B";
}

// An auction order without a price takes whatever the market gives.
bool TakesMarketPrice(const T_SimOrder& order)
{
  return order.Prop == "g" && order.Price <= 0;
}

}  // namespace

// Returns string literals, so the caller must not free or change the text. A number outside the
// list, 0 included, gets the default text.
const char* TradeErrorText(int error)
{
  switch (error)
  {
  case ETE_WrongPassword:
    return "账号或密码错误";
  case ETE_NotLoggedIn:
    return "未登录或会话已失效";
  case ETE_WrongAccount:
    return "资金账号不符";
  case ETE_BadRequest:
    return "委托参数错误";
  case ETE_NoCash:
    return "可用资金不足";
  case ETE_NoStock:
    return "可用股份不足";
  case ETE_NoOrder:
    return "委托不存在";
  case ETE_NotCancellable:
    return "委托已成交或已撤销";
  case ETE_NoPrice:
    return "无此证券行情";
  case ETE_BadNewPassword:
    return "新密码不合要求";
  case ETE_OddLot:
    return "委托数量不是整手";
  case ETE_Unsupported:
    return "不支持的功能号";
  default:
    return "未知错误";
  }
}

CTradeAccountBook::CTradeAccountBook(const CTradeConfig::Account& account, int historyDate, const T_OrderRules& rules)
  : m_account(account), m_rules(rules), m_cash(account.Cash)
{
  for (const CTradeConfig::Position& p : account.Positions)
  {
    // Indexing creates the entry on first use, and entries with the same key add up their amounts.
    // Each configured position also gets one buy deal in the history, numbered from 1 apart from
    // the running deals.
    T_SimPosition& position = m_positions[PositionKey(p.ExchangeType, p.StockCode)];
    position.ExchangeType = p.ExchangeType;
    position.StockCode = p.StockCode;
    position.Amount += p.Amount;
    position.CostPrice = p.CostPrice;
    T_SimDeal deal;
    deal.BusinessNo = (int)m_history.size() + 1;
    deal.EntrustNo = deal.BusinessNo;
    deal.ExchangeType = p.ExchangeType;
    deal.StockCode = p.StockCode;
    deal.Bs = "B";
    deal.Prop = "e";
    deal.Amount = p.Amount;
    deal.Price = p.CostPrice;
    deal.Date = historyDate;
    deal.Time = 100000;
    m_history.push_back(deal);
  }
}

std::string CTradeAccountBook::PositionKey(const std::string& exchangeType, const std::string& code)
{
  return exchangeType + "." + code;
}

// The pointer goes into m_orders, so it holds only until the next order is appended.
T_SimOrder* CTradeAccountBook::FindOrder(int entrustNo)
{
  for (T_SimOrder& order : m_orders)
    if (order.EntrustNo == entrustNo)
      return &order;
  return nullptr;
}

// A position whose price can't be had adds nothing to the sum.
double CTradeAccountBook::MarketValue(CTradePriceSource& prices) const
{
  double value = 0;
  for (const auto& entry : m_positions)
  {
    double last = 0;
    if (prices.GetLastPrice(entry.second.ExchangeType, entry.second.StockCode, last))
      value += entry.second.Amount * last;
  }
  return value;
}

int CTradeAccountBook::Entrust(const T_EntrustArgs& args, CTradePriceSource& prices, int date, int time)
{
  // The negated comparison also refuses NaN, which would pass a plain test for zero or less. A
  // price of 0 is let through only with "g".
  if (args.StockCode.empty() || !(args.Amount > 0) || args.Price < 0 || !std::isfinite(args.Price) ||
      !std::isfinite(args.Amount) || (args.Price <= 0 && args.Prop != "g"))
    return ETE_BadRequest;
  // A quote is required even for a priced order, as a market buy is frozen at this value.
  double last = 0;
  if (!prices.GetLastPrice(args.ExchangeType, args.StockCode, last))
    return ETE_NoPrice;
  if (IsOddLot(args.Amount, prices.GetLotSize(args.ExchangeType, args.StockCode)))
    return ETE_OddLot;

  T_SimOrder order;
  order.ExchangeType = args.ExchangeType;
  order.StockCode = args.StockCode;
  order.Bs = IsBuy(args.Bs) ? "B" : "S";
  order.Prop = args.Prop;
  order.Amount = args.Amount;
  order.Price = args.Price;
  order.Date = date;
  order.Time = time;
  if (IsBuy(order.Bs))
  {
    const double freeze = order.Amount * (TakesMarketPrice(order) ? last : order.Price);
    // The small tolerance lets an order for exactly the free cash pass despite floating-point
    // rounding.
    if (freeze > m_cash - m_frozenCash + 1e-6)
      return ETE_NoCash;
    order.FrozenCash = freeze;
    m_frozenCash += freeze;
  }
  else
  {
    // Looked up with find, so a refused sell doesn't leave an empty position behind.
    auto it = m_positions.find(PositionKey(order.ExchangeType, order.StockCode));
    if (it == m_positions.end() || order.Amount > it->second.Amount - it->second.FrozenSell + 1e-9)
      return ETE_NoStock;
    order.FrozenShares = order.Amount;
    it->second.FrozenSell += order.Amount;
  }
  // Numbers are taken only once the checks have passed, so refused orders use none up. They start
  // at 1, which keeps them apart from the negative error values.
  order.EntrustNo = m_nextEntrustNo++;
  order.Status = "2";
  // The price test exempts auction orders without a price, which have nothing to check against the
  // grid.
  order.OffGrid = m_rules.CheckTickGrid && order.ExchangeType == "K" && order.Price > 0 &&
                  !IsOnHongKongTickGrid(order.Price);
  m_orders.push_back(order);
  // Works on the stored element, not the local copy, so the fill's changes are kept.
  if (!m_orders.back().OffGrid)
    TryFill(m_orders.back(), prices, date, time);
  // An index stays valid when m_orders grows, where a pointer would not. An off-grid order is
  // still "2" here and so waits for its rejection.
  if (IsWorking(m_orders.back()))
    m_waiting.push_back(m_orders.size() - 1);
  return m_orders.back().EntrustNo;
}

bool CTradeAccountBook::IsOddLot(double amount, int lot)
{
  // The test for more than 1 also keeps fmod from dividing by zero. For example, 150 shares with a
  // lot of 100 leave 50, an odd lot.
  return lot > 1 && std::fmod(amount, (double)lot) != 0;
}

bool CTradeAccountBook::IsOnHongKongTickGrid(double price)
{
  // Upper bound of each band and its step, in thousandths.
  static const long long kBands[][2] = {{250, 1},       {500, 5},       {10000, 10},     {20000, 20},
                                        {100000, 50},   {200000, 100},  {500000, 200},   {1000000, 500},
                                        {2000000, 1000}, {5000000, 2000}, {9995000, 5000}};
  // Binary fractions rarely hit a whole thousandth exactly, so the price is rounded and only a
  // difference beyond the tolerance counts as off the grid.
  const double thousandths = price * 1000.0;
  const long long whole = std::llround(thousandths);
  if (std::fabs(thousandths - (double)whole) > 1e-6 * std::max(1.0, thousandths))
    return false;
  // The first band whose upper bound reaches the price decides, so a bound belongs to the lower
  // band: 20.00 is checked with step 20, while 20.02 becomes 20020, falls under step 50, leaves 20
  // and fails.
  for (const auto& band : kBands)
    if (whole <= band[0])
      return whole % band[1] == 0;
  return false;
}

// Zeroes what it gives back, so a second call on the same order changes nothing.
void CTradeAccountBook::Release(T_SimOrder& order)
{
  m_frozenCash -= order.FrozenCash;
  order.FrozenCash = 0;
  if (order.FrozenShares > 0)
  {
    m_positions[PositionKey(order.ExchangeType, order.StockCode)].FrozenSell -= order.FrozenShares;
    order.FrozenShares = 0;
  }
}

void CTradeAccountBook::TryFill(T_SimOrder& order, CTradePriceSource& prices, int date, int time)
{
  if (!IsWorking(order))
    return;
  double last = 0;
  if (!prices.GetLastPrice(order.ExchangeType, order.StockCode, last) || !(last > 0))
    return;
  const bool buy = IsBuy(order.Bs);
  // The market case comes first because its price of 0 would never reach the last price as a buy.
  const bool crosses = TakesMarketPrice(order) || (buy ? order.Price >= last : order.Price <= last);
  if (!crosses)
    return;
  const double rest = order.Amount - order.DealAmount;
  const double lot = m_rules.FillAmount > 0 ? std::min(rest, m_rules.FillAmount) : rest;
  if (!(lot > 0))
    return;
  // With 2500 shares at 10 frozen as 25000 and parts of 1000, the first part releases 10000. At a
  // last price of 9.8 it costs 9800, and 15000 stays frozen for the other 1500 shares.
  const double cost = lot * last;
  // The part's share of what the order holds frozen.
  const double releasedCash = rest > 0 ? order.FrozenCash * lot / rest : order.FrozenCash;
  if (buy && cost > m_cash - (m_frozenCash - releasedCash) + 1e-6)
    return;  // a market buy whose price rose beyond the cash: it keeps waiting
  T_SimPosition& position = m_positions[PositionKey(order.ExchangeType, order.StockCode)];
  position.ExchangeType = order.ExchangeType;
  position.StockCode = order.StockCode;
  if (buy)
  {
    m_frozenCash -= releasedCash;
    order.FrozenCash -= releasedCash;
    m_cash -= cost;
    const double total = position.Amount + lot;
    // Average cost weighted by shares: 1000 held at 20 plus 1000 bought at 30 gives 25. It needs
    // the old amount, so it runs before the amount is updated.
    position.CostPrice = total > 0 ? (position.CostPrice * position.Amount + cost) / total : 0;
    position.Amount = total;
  }
  else
  {
    position.FrozenSell -= lot;
    order.FrozenShares -= lot;
    position.Amount -= lot;
    m_cash += cost;
  }
  // Also uses the amount dealt before this part, so it must precede the addition below.
  order.DealPrice = (order.DealPrice * order.DealAmount + last * lot) / (order.DealAmount + lot);
  order.DealAmount += lot;
  order.DealTime = time;
  if (order.DealAmount >= order.Amount - 1e-9)
  {
    Release(order);  // what rounding left frozen
    order.Status = "8";
  }
  else
  {
    order.Status = "7";
  }

  T_SimDeal deal;
  deal.BusinessNo = m_nextBusinessNo++;
  deal.EntrustNo = order.EntrustNo;
  deal.ExchangeType = order.ExchangeType;
  deal.StockCode = order.StockCode;
  deal.Bs = order.Bs;
  deal.Prop = order.Prop;
  deal.Amount = lot;
  deal.Price = last;
  deal.Date = date;
  deal.Time = time;
  m_deals.push_back(deal);
}

int CTradeAccountBook::Cancel(int entrustNo)
{
  T_SimOrder* order = FindOrder(entrustNo);
  if (!order)
    return ETE_NoOrder;
  if (!IsWorking(*order))
    return ETE_NotCancellable;
  const bool part = order->DealAmount > 0;
  // The deferred states no longer count as working, so a second cancel or a modification is
  // refused. The amounts stay frozen until MatchPending finishes the cancel.
  if (m_rules.DeferCancels)
  {
    order->Status = part ? "4" : "3";
    return 0;
  }
  Release(*order);
  order->Status = part ? "5" : "6";
  return 0;
}

// The new amount is the order's total, including what has already dealt, so it must exceed the
// dealt part.
int CTradeAccountBook::Modify(int entrustNo, double amount, double price, CTradePriceSource& prices, int date, int time)
{
  T_SimOrder* order = FindOrder(entrustNo);
  if (!order)
    return ETE_NoOrder;
  if (!IsWorking(*order))
    return ETE_NotCancellable;
  if (!(amount > order->DealAmount) || !(price > 0) || !std::isfinite(amount) || !std::isfinite(price))
    return ETE_BadRequest;
  if (IsOddLot(amount, prices.GetLotSize(order->ExchangeType, order->StockCode)))
    return ETE_OddLot;
  const double rest = amount - order->DealAmount;
  if (IsBuy(order->Bs))
  {
    const double freeze = rest * price;
    // Only the increase needs free cash. With 15000 frozen and 2000 shares left at 11, the need is
    // 22000, so 7000 more must be free; a smaller order gives a negative difference and returns
    // cash.
    if (freeze - order->FrozenCash > m_cash - m_frozenCash + 1e-6)
      return ETE_NoCash;
    m_frozenCash += freeze - order->FrozenCash;
    order->FrozenCash = freeze;
  }
  else
  {
    T_SimPosition& position = m_positions[PositionKey(order->ExchangeType, order->StockCode)];
    if (rest - order->FrozenShares > position.Amount - position.FrozenSell + 1e-9)
      return ETE_NoStock;
    position.FrozenSell += rest - order->FrozenShares;
    order->FrozenShares = rest;
  }
  // The freeze already matches the new values, while Amount and Price keep the old ones until
  // ApplyModification copies them.
  order->NewAmount = amount;
  order->NewPrice = price;
  order->ModifyPending = true;
  if (!m_rules.DeferCancels)
  {
    ApplyModification(*order);
    if (!order->OffGrid)
      TryFill(*order, prices, date, time);
  }
  return 0;
}

void CTradeAccountBook::ApplyModification(T_SimOrder& order)
{
  if (!order.ModifyPending)
    return;
  order.ModifyPending = false;
  order.Amount = order.NewAmount;
  order.Price = order.NewPrice;
  if (order.Prop == "g")
    order.Prop = "e";  // a priced order from now on
  order.OffGrid = m_rules.CheckTickGrid && order.ExchangeType == "K" && !IsOnHongKongTickGrid(order.Price);
}

// Cancels are finished before anything else, so such an order can't fill in the same round.
// Modifications come next because a new price can set or clear OffGrid, which is tested before
// filling.
void CTradeAccountBook::MatchPending(CTradePriceSource& prices, int date, int time)
{
  std::vector<size_t> still;
  for (size_t index : m_waiting)
  {
    T_SimOrder& order = m_orders[index];
    if (order.Status == "3" || order.Status == "4")
    {
      Release(order);
      order.Status = order.Status == "4" ? "5" : "6";
      continue;
    }
    ApplyModification(order);
    if (order.OffGrid)
    {
      Release(order);
      order.Status = "9";
      order.Remark = "委托价格不在价位上 (价位表 1)";
      continue;
    }
    TryFill(order, prices, date, time);
    if (IsWorking(order))
      still.push_back(index);
  }
  // Finished orders drop out here, including those that were completed or cancelled between
  // rounds.
  m_waiting.swap(still);
}

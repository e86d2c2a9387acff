#include "tools/marketsim/TradeAccountBook.h"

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
  case ETE_Unsupported:
    return "不支持的功能号";
  default:
    return "未知错误";
  }
}

CTradeAccountBook::CTradeAccountBook(const CTradeConfig::Account& account, int historyDate)
  : m_account(account), m_cash(account.Cash)
{
  for (const CTradeConfig::Position& p : account.Positions)
  {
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

T_SimOrder* CTradeAccountBook::FindOrder(int entrustNo)
{
  for (T_SimOrder& order : m_orders)
    if (order.EntrustNo == entrustNo)
      return &order;
  return nullptr;
}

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
  if (args.StockCode.empty() || !(args.Amount > 0) || args.Price < 0 || !std::isfinite(args.Price) ||
      !std::isfinite(args.Amount) || (args.Price <= 0 && args.Prop != "g"))
    return ETE_BadRequest;
  double last = 0;
  if (!prices.GetLastPrice(args.ExchangeType, args.StockCode, last))
    return ETE_NoPrice;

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
    if (freeze > m_cash - m_frozenCash + 1e-6)
      return ETE_NoCash;
    order.FrozenCash = freeze;
    m_frozenCash += freeze;
  }
  else
  {
    auto it = m_positions.find(PositionKey(order.ExchangeType, order.StockCode));
    if (it == m_positions.end() || order.Amount > it->second.Amount - it->second.FrozenSell + 1e-9)
      return ETE_NoStock;
    order.FrozenShares = order.Amount;
    it->second.FrozenSell += order.Amount;
  }
  order.EntrustNo = m_nextEntrustNo++;
  order.Status = "2";
  m_orders.push_back(order);
  TryFill(m_orders.back(), prices, date, time);
  if (m_orders.back().Status == "2")
    m_waiting.push_back(m_orders.size() - 1);
  return m_orders.back().EntrustNo;
}

void CTradeAccountBook::TryFill(T_SimOrder& order, CTradePriceSource& prices, int date, int time)
{
  if (order.Status != "2")
    return;
  double last = 0;
  if (!prices.GetLastPrice(order.ExchangeType, order.StockCode, last) || !(last > 0))
    return;
  const bool buy = IsBuy(order.Bs);
  const bool crosses = TakesMarketPrice(order) || (buy ? order.Price >= last : order.Price <= last);
  if (!crosses)
    return;
  const double cost = order.Amount * last;
  if (buy && cost > m_cash - (m_frozenCash - order.FrozenCash) + 1e-6)
    return;  // a market buy whose price rose beyond the cash: it keeps waiting
  T_SimPosition& position = m_positions[PositionKey(order.ExchangeType, order.StockCode)];
  position.ExchangeType = order.ExchangeType;
  position.StockCode = order.StockCode;
  if (buy)
  {
    m_frozenCash -= order.FrozenCash;
    order.FrozenCash = 0;
    m_cash -= cost;
    const double total = position.Amount + order.Amount;
    position.CostPrice = total > 0 ? (position.CostPrice * position.Amount + cost) / total : 0;
    position.Amount = total;
  }
  else
  {
    position.FrozenSell -= order.FrozenShares;
    order.FrozenShares = 0;
    position.Amount -= order.Amount;
    m_cash += cost;
  }
  order.DealAmount = order.Amount;
  order.DealPrice = last;
  order.DealTime = time;
  order.Status = "8";

  T_SimDeal deal;
  deal.BusinessNo = m_nextBusinessNo++;
  deal.EntrustNo = order.EntrustNo;
  deal.ExchangeType = order.ExchangeType;
  deal.StockCode = order.StockCode;
  deal.Bs = order.Bs;
  deal.Prop = order.Prop;
  deal.Amount = order.Amount;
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
  if (order->Status != "2")
    return ETE_NotCancellable;
  m_frozenCash -= order->FrozenCash;
  order->FrozenCash = 0;
  if (order->FrozenShares > 0)
  {
    m_positions[PositionKey(order->ExchangeType, order->StockCode)].FrozenSell -= order->FrozenShares;
    order->FrozenShares = 0;
  }
  order->Status = "6";
  return 0;
}

int CTradeAccountBook::Modify(int entrustNo, double amount, double price, CTradePriceSource& prices, int date, int time)
{
  T_SimOrder* order = FindOrder(entrustNo);
  if (!order)
    return ETE_NoOrder;
  if (order->Status != "2")
    return ETE_NotCancellable;
  if (!(amount > 0) || !(price > 0) || !std::isfinite(amount) || !std::isfinite(price))
    return ETE_BadRequest;
  if (IsBuy(order->Bs))
  {
    const double freeze = amount * price;
    if (freeze - order->FrozenCash > m_cash - m_frozenCash + 1e-6)
      return ETE_NoCash;
    m_frozenCash += freeze - order->FrozenCash;
    order->FrozenCash = freeze;
  }
  else
  {
    T_SimPosition& position = m_positions[PositionKey(order->ExchangeType, order->StockCode)];
    if (amount - order->FrozenShares > position.Amount - position.FrozenSell + 1e-9)
      return ETE_NoStock;
    position.FrozenSell += amount - order->FrozenShares;
    order->FrozenShares = amount;
  }
  order->Amount = amount;
  order->Price = price;
  if (order->Prop == "g")
    order->Prop = "e";  // a priced order from now on
  TryFill(*order, prices, date, time);
  return 0;
}

void CTradeAccountBook::MatchPending(CTradePriceSource& prices, int date, int time)
{
  std::vector<size_t> still;
  for (size_t index : m_waiting)
  {
    TryFill(m_orders[index], prices, date, time);
    if (m_orders[index].Status == "2")
      still.push_back(index);
  }
  m_waiting.swap(still);
}

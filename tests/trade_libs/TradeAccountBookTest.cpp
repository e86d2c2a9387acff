// The simulated gateway's order life under its order rules: fills in parts over matching rounds,
// cancels and modifications taking effect at the next round, off-grid prices rejected, and what each
// gives back of the frozen cash and shares.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/marketsim/TradeAccountBook.h"

namespace {

CTradeConfig::Account DemoAccount()
{
  CTradeConfig config;
  config.SetDefaults();
  return config.Accounts[0];  // 1,000,000 of cash, 1000 of 00700 and 2000 of 00005
}

T_OrderRules Rounds()
{
  T_OrderRules rules;
  rules.FillAmount = 1000;
  rules.DeferCancels = true;
  rules.CheckTickGrid = true;
  return rules;
}

T_EntrustArgs Order(const char* code, const char* bs, double amount, double price)
{
  T_EntrustArgs args;
  args.ExchangeType = "K";
  args.StockCode = code;
  args.Bs = bs;
  args.Prop = "e";
  args.Amount = amount;
  args.Price = price;
  return args;
}

const T_SimOrder& Find(const CTradeAccountBook& book, int entrustNo)
{
  for (const T_SimOrder& order : book.Orders())
    if (order.EntrustNo == entrustNo)
      return order;
  static const T_SimOrder none;
  return none;
}

}  // namespace

// Fixed prices: 00700 at 25.00, 00005 at 5.50.
TEST(TradeAccountBook, OrdersLiveOverRounds)
{
  CFixedTradePrices prices;
  const struct
  {
    const char* name;
    T_EntrustArgs order;
    // What happens after the order: 'r' a matching round, 'c' a cancel, 'm' a modification to 1500 at 25.
    const char* steps;
    std::vector<std::string> statuses;  // after the order, then after each step
    double dealt;                       // shares filled in the end
  } cases[] = {
      {"small buy at the market fills at once", Order("00700", "B", 500, 25.0), "r", {"8", "8"}, 500},
      {"large buy fills in parts", Order("00700", "B", 2500, 25.0), "rr", {"7", "7", "8"}, 2500},
      {"large sell fills in parts", Order("00005", "S", 1500, 5.5), "r", {"7", "8"}, 1500},
      {"waiting buy cancelled at the next round", Order("00700", "B", 500, 24.0), "cr", {"2", "3", "6"}, 0},
      {"part-filled order cancelled", Order("00700", "B", 2500, 25.0), "cr", {"7", "4", "5"}, 1000},
      {"off-grid price rejected at the next round", Order("00700", "B", 100, 25.01), "r", {"2", "9"}, 0},
      {"a price on a band's upper bound is on the grid", Order("00700", "B", 100, 20.0), "r", {"2", "2"}, 0},
      {"modification applied at the next round", Order("00700", "B", 500, 24.0), "mr", {"2", "2", "8"}, 1000},
  };
  for (const auto& c : cases)
  {
    CTradeAccountBook book(DemoAccount(), 20260101, Rounds());
    const int no = book.Entrust(c.order, prices, 20260102, 93000);
    ASSERT_GT(no, 0) << c.name;
    std::vector<std::string> seen = {Find(book, no).Status};
    for (const char* step = c.steps; *step; ++step)
    {
      if (*step == 'r')
      {
        book.MatchPending(prices, 20260102, 93100);
      }
      else if (*step == 'c')
      {
        EXPECT_EQ(book.Cancel(no), 0) << c.name;
      }
      else if (*step == 'm')
      {
        EXPECT_EQ(book.Modify(no, 1000, 25.0, prices, 20260102, 93100), 0) << c.name;
      }
      seen.push_back(Find(book, no).Status);
    }
    EXPECT_EQ(seen, c.statuses) << c.name;
    EXPECT_DOUBLE_EQ(Find(book, no).DealAmount, c.dealt) << c.name;
    // Whatever ended the order, nothing stays frozen once it is no longer working.
    const std::string& last = Find(book, no).Status;
    if (last != "2" && last != "7")
    {
      EXPECT_NEAR(book.FrozenCash(), 0, 1e-6) << c.name;
      for (const auto& entry : book.Positions())
        EXPECT_NEAR(entry.second.FrozenSell, 0, 1e-9) << c.name;
    }
    // The cash moved by exactly the filled shares at the price.
    double paid = 0;
    for (const T_SimDeal& deal : book.Deals())
      paid += (deal.Bs == "B" ? 1 : -1) * deal.Amount * deal.Price;
    EXPECT_NEAR(book.Cash(), 1000000.0 - paid, 1e-6) << c.name;
  }
}

TEST(TradeAccountBook, RefusalsAndTheAtOnceRules)
{
  CFixedTradePrices prices;
  CTradeAccountBook rounds(DemoAccount(), 20260101, Rounds());
  EXPECT_EQ(rounds.Entrust(Order("00700", "B", 100000, 25.0), prices, 20260102, 93000), ETE_NoCash);
  EXPECT_EQ(rounds.Entrust(Order("00005", "S", 2001, 5.5), prices, 20260102, 93000), ETE_NoStock);
  const int waiting = rounds.Entrust(Order("00700", "B", 100, 24.0), prices, 20260102, 93000);
  EXPECT_EQ(rounds.Cancel(waiting), 0);
  // A cancel already taken cannot be cancelled or modified again before its round.
  EXPECT_EQ(rounds.Cancel(waiting), ETE_NotCancellable);
  EXPECT_EQ(rounds.Modify(waiting, 200, 24.0, prices, 20260102, 93000), ETE_NotCancellable);
  EXPECT_EQ(rounds.Cancel(999), ETE_NoOrder);
  // A part-filled order cannot be modified below what it dealt.
  const int large = rounds.Entrust(Order("00700", "B", 2500, 25.0), prices, 20260102, 93000);
  EXPECT_EQ(rounds.Modify(large, 1000, 25.0, prices, 20260102, 93000), ETE_BadRequest);

  CTradeAccountBook atOnce(DemoAccount(), 20260101, T_OrderRules());
  const int no = atOnce.Entrust(Order("00700", "B", 2500, 25.01), prices, 20260102, 93000);
  EXPECT_EQ(Find(atOnce, no).Status, "8");
  const int other = atOnce.Entrust(Order("00700", "B", 100, 24.0), prices, 20260102, 93000);
  EXPECT_EQ(atOnce.Cancel(other), 0);
  EXPECT_EQ(Find(atOnce, other).Status, "6");
}

// A gateway that knows the board lots refuses a quantity that is not whole lots at once, new or modified; an
// order rejected at a round carries the reason in its remark.
TEST(TradeAccountBook, OddLotsAreRefusedAndRejectionsSayWhy)
{
  struct CLotPrices : CFixedTradePrices
  {
    int GetLotSize(const std::string&, const std::string& code) override { return code == "00700" ? 100 : 0; }
  } prices;
  CTradeAccountBook book(DemoAccount(), 20260101, Rounds());
  EXPECT_EQ(book.Entrust(Order("00700", "B", 150, 24.0), prices, 20260102, 93000), ETE_OddLot);
  EXPECT_STREQ(TradeErrorText(ETE_OddLot), "委托数量不是整手");
  const int whole = book.Entrust(Order("00700", "B", 200, 24.0), prices, 20260102, 93000);
  ASSERT_GT(whole, 0);
  EXPECT_EQ(book.Modify(whole, 250, 24.0, prices, 20260102, 93000), ETE_OddLot);
  // Without a lot size any quantity goes.
  EXPECT_GT(book.Entrust(Order("00005", "S", 150, 5.5), prices, 20260102, 93000), 0);
  EXPECT_NEAR(book.FrozenCash(), 200 * 24.0, 1e-6);

  const int offGrid = book.Entrust(Order("00700", "B", 100, 25.01), prices, 20260102, 93000);
  EXPECT_EQ(Find(book, offGrid).Remark, "");
  book.MatchPending(prices, 20260102, 93100);
  EXPECT_EQ(Find(book, offGrid).Status, "9");
  EXPECT_EQ(Find(book, offGrid).Remark, "委托价格不在价位上 (价位表 1)");
  EXPECT_EQ(Find(book, whole).Remark, "");
}

TEST(TradeAccountBook, HongKongTickGrid)
{
  const std::pair<double, bool> cases[] = {{0.001, true}, {0.25, true}, {0.251, false}, {0.255, true}, {0.5, true},
                                           {0.51, true},  {9.99, true}, {10.0, true},   {10.01, false}, {10.02, true},
                                           {20.05, true}, {20.01, false}, {350.2, true}, {350.1, false}, {9995, true},
                                           {10000, false}};
  for (const auto& [price, on] : cases)
    EXPECT_EQ(CTradeAccountBook::IsOnHongKongTickGrid(price), on) << price;
}

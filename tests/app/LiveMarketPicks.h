#pragma once
// Picks from marketsim's own market for live tests whose case needs an event that only some merchandise show
// on a given day: the test asks the market which merchandise has it on the day it runs, instead of naming one
// that has it on some days only.
//
// Threads: called on the test thread; the market is read on the simulator's io thread, where it is used.

#include <asio.hpp>

#include <future>
#include <string>
#include <utility>

#include "tests/app/MarketsimLogin.h"
#include "tools/marketsim/MarketCatalog.h"
#include "tools/marketsim/SimMarketData.h"
#include "tools/marketsim/SyntheticMarket.h"

namespace livepick {

// Runs the call on the simulator's io thread and waits for its result.
template <typename F>
auto OnSimThread(CMarketsimLogin& sim, F call) -> decltype(call())
{
  std::packaged_task<decltype(call())()> task(std::move(call));
  auto result = task.get_future();
  asio::post(sim.Sim().Io(), [&task] { task(); });
  return result.get();
}

// A Hong Kong stock whose trades of the current trading day, up to the market's time, hold a special trade
// (any type but 5, automatched) at a price other than that of the automatched trade before it: 00005 when it
// has one, else the first of the catalogue's Hong Kong stocks that has; empty when none has.
inline std::string HongKongStockWithASpecialTrade(CMarketsimLogin& sim)
{
  return OnSimThread(sim, [&sim] {
    CSimMarketData& data = *sim.Market().Data();
    CSyntheticMarket& market = data.Market();
    const T_SimMarket* info = CMarketCatalog::FindMarketInfo(2002);
    if (!info) return std::string();
    const int64_t now = data.Clock().NowMs();
    const int64_t day = market.CurrentTradingDay(*info);
    const auto hasOne = [&](const T_SimMerch& merch) {
      float standard = 0;
      for (const T_SimTick& t : market.Ticks(merch, day, day * 86400000LL, (day + 1) * 86400000LL, now)) {
        if (t.Type == 5)
          standard = t.Price;
        else if (standard > 0 && t.Volume > 0 && t.Price != standard)
          return true;
      }
      return false;
    };
    if (const T_SimMerch* first = data.Catalog().Find(2002, "00005"); first && hasOne(*first)) return first->Code;
    for (const T_SimMerch& merch : data.Catalog().Merchs())
      if (merch.MarketId == 2002 && !merch.IsIndex && hasOne(merch)) return merch.Code;
    return std::string();
  });
}

}  // namespace livepick

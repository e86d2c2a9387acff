#include "trade/TradeHostHooks.h"

namespace {
T_TradeHostHooks& Hooks()
{
  static T_TradeHostHooks hooks;
  return hooks;
}
}  // namespace

void SetTradeHostHooks(T_TradeHostHooks hooks)
{
  Hooks() = std::move(hooks);
}

const T_TradeHostHooks& GetTradeHostHooks()
{
  return Hooks();
}

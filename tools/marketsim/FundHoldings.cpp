/*
 * Serialises made-up fund holders of Shanghai A shares into one byte block, with FundHolderCount
 * fixing the entries per stock and FundHoldingsBlock computing their figures from list positions,
 * without random draws.
 */
#include "tools/marketsim/FundHoldings.h"

#include "tools/marketsim/MarketCatalog.h"
#include "tools/marketsim/QuoteWire.h"
#include "platform/core/ByteIO.h"

namespace marketsim {

namespace {

constexpr size_t KFundHeaderSize = 48;
constexpr size_t KFundCodeWidth = 36;
// Must equal the bytes written per entry: 4 for the key, 32 for the name and five 4-byte floats.
constexpr uint32_t KFundEntrySize = 56;
constexpr size_t KFundNameWidth = 32;
constexpr int KFundTextGbk = 1;

}  // namespace

int FundHolderCount(size_t stockIndex)
{
  if (stockIndex == 0) return 11;
  if (stockIndex == 1) return 10;
  // Index 2 gives 1 holder, index 7 gives 6.
  if (stockIndex < 8) return (int)stockIndex - 1;
  return 0;
}

std::string FundHoldingsBlock(const CMarketCatalog& catalog)
{
  std::string block;
  platform::ByteWriter out(block);
  const auto& funds = catalog.MarketMerchs(3);
  const auto& stocks = catalog.MarketMerchs(1);
  // Also keeps the modulo by funds.size() below from dividing by zero.
  if (!funds.empty())
  {
    for (size_t s = 0; s < stocks.size(); ++s)
    {
      const int holders = FundHolderCount(s);
      if (holders == 0) continue;
      const T_SimMerch& stock = catalog.Merchs()[stocks[s]];
      // Holding j of this stock, in shares: falling with j, so the list comes largest first.
      auto held = [&](int j) { return (float)((holders - j) * 250000 + (int)s * 10000); };
      // Summed before any entry is written, since each pie share divides by it.
      double total = 0;
      for (int j = 0; j < holders; ++j) total += held(j);
      const double companyShares = stock.Shares > 0 ? stock.Shares : 1e9;
      out.U32(0).U32((uint32_t)stock.MarketId).FixedText(PackText(stock.Code, KFundTextGbk, KFundCodeWidth), KFundCodeWidth);
      out.U32((uint32_t)holders * KFundEntrySize);
      out.U32(KFundEntrySize);
      for (int j = 0; j < holders; ++j)
      {
        // Consecutive funds, wrapping at the list's end: stock 1 starts at fund 3.
        const size_t f = (s * 3 + (size_t)j) % funds.size();
        const T_SimMerch& fund = catalog.Merchs()[funds[f]];
        const float now = held(j);
        out.U32((uint32_t)funds[f]).FixedText(PackText(fund.Name, KFundTextGbk, KFundNameWidth), KFundNameWidth);
        out.F32(now)
            .F32((float)(now / companyShares))
            .F32(0.01f + 0.005f * (float)(j % 7))
            .F32(now * (j % 2 ? 1.1f : 0.8f))
            .F32((float)(now / total));
      }
    }
  }
  // Written even when no stock had holders, so the block is never empty.
  out.Zeros(KFundHeaderSize).U32(0);
  return block;
}

}  // namespace marketsim

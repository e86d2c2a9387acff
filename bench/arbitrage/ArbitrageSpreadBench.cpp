// (1) The arbitrage report's refresh for one price: GetSpreadPrice of the eleven kinds for 50 models whose
// legs carry a formula of three operators naming one other instrument, beside a hand-written function doing
// the same arithmetic on the same prices; the counter allocs_per_call says whether a refresh allocates.
// (2) CalcArbitrageKLines for two legs of 10,000 minute bars, each leg with such a formula, beside a
// hand-written loop over the same aligned bars.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "features/alarms/Arbitrage.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"

namespace {

// Counts calls of the operator new defined at the end of the file, from anywhere in the program.
// It only grows, so a reader takes the difference of two loads.
std::atomic<long> g_allocations{0};

constexpr int kModels = 50;
constexpr int kBars = 10000;

// One market of 150 instruments, an A, a B and an O for each model, and the models over them. The
// vectors hold bare pointers into the manager's tree, so they are good only as long as the manager
// lives.
struct Market
{
  CMerchManager manager;
  std::vector<CMerch*> legsA, legsB, others;
  std::vector<T_Arbitrage> models;

  Market()
  {
    auto breed = std::make_unique<CBreed>();
    CBreed* b = breed.get();
    manager.AddBreed(std::move(breed));
    auto market = std::make_unique<CMarket>(b);
    market->m_iMarketId = 2007;
    CMarket* m = market.get();
    b->AddMarket(std::move(market));
    auto add = [&](const CString& code, float price) {
      CMerchInfo info;
      info.m_iMarketId = 2007;
      info.m_StrCode = code;
      info.m_StrName = code;
      CMerch* merch = m->AddMerch(info);
      merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
      // Each field gets its own offset, so reading a wrong one changes the result: A0 has latest
      // 4000, open 3999, previous close 3998, buy 3999.5 and sell 4000.5.
      CRealtimePrice& p = *merch->m_pRealtimePrice;
      p.m_fPriceNew = price;
      p.m_fPriceOpen = price - 1;
      p.m_fPricePrevClose = price - 2;
      p.m_fPricePrevBalance = price - 3;
      p.m_fPriceSettle = price + 1;
      p.m_astBuyPrices[0].m_fPrice = price - 0.5f;
      p.m_astSellPrices[0].m_fPrice = price + 0.5f;
      return merch;
    };
    for (int i = 0; i < kModels; ++i)
    {
      legsA.push_back(add(CString::Formatted(L"A%d", i), 4000.0f + (float)i));
      legsB.push_back(add(CString::Formatted(L"B%d", i), 3900.0f + (float)i));
      others.push_back(add(CString::Formatted(L"O%d", i), 10.0f + (float)i));
    }
    for (int i = 0; i < kModels; ++i)
    {
      T_Arbitrage a;
      a.m_eArbitrage = T_Arbitrage::EABTwoLeg;
      a.m_ePrice = T_Arbitrage::EAPDiff;
      // Both legs of model i name the same O instrument. Codes double as names, so leg A of model
      // 0 has the formula A0*2+O0-1, at the latest prices 4000 * 2 + 10 - 1 = 8009.
      auto leg = [&](T_ArbitrageLeg& l, CMerch* merch) {
        l.m_pMerch = merch;
        l.m_aOtherMerch = {others[(size_t)i]};
        l.m_pFormula = std::make_unique<CArbitrageFormula>();
        l.m_pFormula->SetFormula(merch->m_StrName + L"*2+" + others[(size_t)i]->m_StrName + L"-1");
        l.m_pFormula->AddParamName(merch->m_StrName);
        l.m_pFormula->AddParamName(others[(size_t)i]->m_StrName);
      };
      leg(a.m_ArbA, legsA[(size_t)i]);
      leg(a.m_ArbB, legsB[(size_t)i]);
      models.push_back(a);
    }
  }
};

Market& TheMarket()
{
  static Market market;
  return market;
}

// The leg's own price. For kind 1 the short leg takes the first buy price and the other leg the
// first sell price, for kind 2 the reverse; a kind not listed gives the latest price.
float Field(const CRealtimePrice& p, int kind, bool shortLeg)
{
  switch (kind)
  {
    case 1: return shortLeg ? p.m_astBuyPrices[0].m_fPrice : p.m_astSellPrices[0].m_fPrice;
    case 2: return shortLeg ? p.m_astSellPrices[0].m_fPrice : p.m_astBuyPrices[0].m_fPrice;
    case 8: return p.m_fPriceOpen;
    case 9: return p.m_fPricePrevClose;
    case 10: return p.m_fPricePrevBalance;
    case 11: return p.m_fPriceSettle;
    default: return p.m_fPriceNew;
  }
}

// The O instrument follows the leg only for kinds 9 and 10; beside an open, settlement, buy or
// sell price it stays at its latest.
float OtherPrice(const CRealtimePrice& p, int kind)
{
  return kind == 9 ? p.m_fPricePrevClose : kind == 10 ? p.m_fPricePrevBalance : p.m_fPriceNew;
}

// Leg a less leg b, with b as the short leg. For model 0, kind 1 gives (4000.5 * 2 + 10 - 1) -
// (3899.5 * 2 + 10 - 1) = 8010 - 7808 = 202. Kind 4 takes the kind 10 spread from the latest one,
// here 200 - 200 = 0; kinds 5 and 6 give one leg alone.
float HandSpread(const CRealtimePrice& a, const CRealtimePrice& b, const CRealtimePrice& o, int kind)
{
  auto conv = [&](const CRealtimePrice& p, bool shortLeg, int k) { return Field(p, k, shortLeg) * 2 + OtherPrice(o, k) - 1; };
  switch (kind)
  {
    case 4: return (conv(a, false, 3) - conv(b, true, 3)) - (conv(a, false, 10) - conv(b, true, 10));
    case 5: return conv(a, false, 3);
    case 6: return conv(b, true, 3);
    case 7: return 0;
    default: return conv(a, false, kind) - conv(b, true, kind);
  }
}

void BM_ReportRefresh(benchmark::State& state)
{
  Market& m = TheMarket();
  for (const T_Arbitrage& a : m.models)
    for (int kind = 1; kind <= 11; ++kind)
      benchmark::DoNotOptimize(a.GetSpreadPrice(kind));  // the kept parameters are made here
  const long before = g_allocations.load();
  for (auto _ : state)
    for (const T_Arbitrage& a : m.models)
      for (int kind = 1; kind <= 11; ++kind)
        benchmark::DoNotOptimize(a.GetSpreadPrice(kind));
  state.counters["allocs_per_call"] =
      (double)(g_allocations.load() - before) / (double)std::max<int64_t>(1, state.iterations());
}

void BM_ReportRefreshByHand(benchmark::State& state)
{
  Market& m = TheMarket();
  for (auto _ : state)
    for (size_t i = 0; i < m.models.size(); ++i)
      for (int kind = 1; kind <= 11; ++kind)
        benchmark::DoNotOptimize(HandSpread(*m.legsA[i]->m_pRealtimePrice, *m.legsB[i]->m_pRealtimePrice,
                                            *m.others[i]->m_pRealtimePrice, kind));
}

struct Bars
{
  CArray<CKLine> a, b, o;
  Bars()
  {
    for (int i = 0; i < kBars; ++i)
    {
      // Bar i has the same time and offsets in all three series, which lets the hand-written loop
      // pair them by index. Bar 20 of a has open 4003, close 4007 and average 4009; high and low
      // are not set.
      auto bar = [i](float base) {
        CKLine k;
        k.m_TimeCurrent = CGmtTime(1735695000 + i * 60);
        k.m_fPriceOpen = base + (float)(i % 17);
        k.m_fPriceClose = base + (float)(i % 13);
        k.m_fPriceAvg = base + (float)(i % 11);
        return k;
      };
      a.Add(bar(4000));
      b.Add(bar(3900));
      o.Add(bar(10));
    }
  }
};

void BM_SpreadKLines(benchmark::State& state)
{
  Market& m = TheMarket();
  static Bars bars;
  const T_Arbitrage& model = m.models[0];
  std::map<CMerch*, CArray<CKLine>*> map{{m.legsA[0], &bars.a}, {m.legsB[0], &bars.b}, {m.others[0], &bars.o}};
  CArray<CKLine> outA, outB, spread;
  for (auto _ : state)
  {
    CalcArbitrageKLines(model, map, outA, outB, spread);
    benchmark::DoNotOptimize(spread.GetData());
  }
}

void BM_SpreadKLinesByHand(benchmark::State& state)
{
  static Bars bars;
  std::vector<CKLine> spread((size_t)kBars);
  for (auto _ : state)
  {
    for (int i = 0; i < kBars; ++i)
    {
      const CKLine& a = bars.a[i];
      const CKLine& b = bars.b[i];
      const float o = bars.o[i].m_fPriceClose;
      CKLine& s = spread[(size_t)i];
      // The copy brings the time and the remaining fields of a's bar, so it has to come before the
      // prices are overwritten. The O bar's close serves open, close and average alike; bar 0
      // gives 8009 - 7809 = 200.
      s = a;
      s.m_fPriceOpen = (a.m_fPriceOpen * 2 + o - 1) - (b.m_fPriceOpen * 2 + o - 1);
      s.m_fPriceClose = (a.m_fPriceClose * 2 + o - 1) - (b.m_fPriceClose * 2 + o - 1);
      s.m_fPriceAvg = (a.m_fPriceAvg * 2 + o - 1) - (b.m_fPriceAvg * 2 + o - 1);
      s.m_fPriceHigh = std::max({s.m_fPriceOpen, s.m_fPriceClose, s.m_fPriceAvg});
      s.m_fPriceLow = std::min({s.m_fPriceOpen, s.m_fPriceClose, s.m_fPriceAvg});
    }
    benchmark::DoNotOptimize(spread.data());
  }
}

}  // namespace

// Replaces the global operator new for the whole program, so it has to stand outside the unnamed
// namespace. The default array form calls it and is counted too.
void* operator new(std::size_t size)
{
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would pass for a failure here, so a request for 0 bytes asks
  // for 1.
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}

// Memory from the operator new above came from malloc and has to go back through free, here and in
// the sized form.
void operator delete(void* p) noexcept
{
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
  std::free(p);
}

BENCHMARK(BM_ReportRefresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReportRefreshByHand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpreadKLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpreadKLinesByHand)->Unit(benchmark::kMicrosecond);

// The price panel over a fake hub. Each case is measured beside its floor in the same run and reports "ratio",
// its mean time over the floor's:
//   - the panel on "000001" with its seven breadth lists receives 200 price notices of list members, each a
//     full rewrite of the quote table; floor: formatting the same cell texts with snprintf into one buffer;
//   - the futures tick statistics on a tick cache at its limit (30,000 ticks): after three ticks were
//     appended, and after the cache dropped ten ticks from its head and three were appended; floor:
//     classifying the three new ticks alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "hub/ViewData.h"
#include "ioview/price/IoViewPrice.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchTimeSales.h"
#include "model/RealtimePrice.h"
#include "platform/gui/GuiApplication.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

// Function-local statics build the application on the first call and hand the same object back
// after that. It is never deleted, so it outlives every window and font in the run. argc, name and
// argv are static as well, because the application is given them and must not be left with dead
// stack memory.
platform::GuiApplication& PriceBenchApp()
{
  static int argc = 1;
  static char name[] = "price_bench";
  static char* argv[] = {name, nullptr};
  static auto* app = new platform::GuiApplication(argc, argv);
  return *app;
}

// Seconds as a double, the unit SetIterationTime expects. The steady clock is used because a
// change of the wall clock cannot make an interval jump or turn negative.
double PriceBenchSince(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct T_BenchMarket
{
  int id;
  int kind;
  std::vector<CString> codes;
};

// Builds one breed with its markets and merchandise. Show ids count up from 0 in the order of the
// list, so reordering the setups changes them.
void AddBenchBreed(CMerchManager& model, int breedId, const std::vector<T_BenchMarket>& markets)
{
  auto breed = std::make_unique<CBreed>();
  breed->m_iBreedId = breedId;
  // The raw pointer is taken before the move: afterwards the unique_ptr is empty, yet the markets
  // still need the breed as their constructor argument and as the place they are added to.
  CBreed* owner = breed.get();
  model.AddBreed(std::move(breed));
  int show = 0;
  for (const T_BenchMarket& setup : markets)
  {
    auto market = std::make_unique<CMarket>(owner);
    market->m_iMarketId = setup.id;
    market->m_iShowId = show++;
    market->m_iMarketKind = setup.kind;
    for (const CString& code : setup.codes)
    {
      CMerchInfo info;
      info.m_iMarketId = setup.id;
      info.m_StrCode = code;
      info.m_StrName = L"名" + code;
      info.m_iSaveDec = 2;
      market->AddMerch(info);
    }
    owner->AddMarket(std::move(market));
  }
}

// Makes a tick from its second alone, apart from hold and side. Second 9 gives 01:00:09, price
// 3500 + 9 % 7 = 3502, volume 2 + 9 % 5 = 6 and amount 21012. With 30,000 ticks the last falls at
// 09:19:59, still on the 17th and before the noon server time the panel sets.
CTick BenchTick(int second, float hold, int side)
{
  CTick t;
  t.m_TimeCurrent = CMsTime(CGmtTime(2026, 12, 17, 1, 0, 0) + CGmtTimeSpan(0, 0, 0, second), 0, 0);
  t.m_fPrice = 3500.0f + (float)(second % 7);
  t.m_fVolume = (float)(2 + second % 5);
  t.m_fAmount = t.m_fVolume * t.m_fPrice;
  t.m_fHold = hold;
  t.m_iTradeKind = side;
  return t;
}

// Made first, so that the application exists before any window or font.
struct T_PriceBenchAppFirst
{
  T_PriceBenchAppFirst() { PriceBenchApp(); }
};

// The fixture behind every case here: a hub with its model, a host window and the price view as
// its child. Members are constructed in the order they are declared, so the application must stay
// first, and manager must stay before hub, which is given its address.
struct BenchPanel
{
  BenchPanel() : hub(&manager, nullptr, nullptr, nullptr)
  {
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    // Markets 0 and 1000 supply the ten list members (4 + 6) that the notices go round; market 500
    // supplies the one contract used by the tick cases.
    AddBenchBreed(hub.m_MerchManager, 1,
                  {{0, 3, {L"000001", L"000002", L"000003", L"000011"}},
                   {1000, 3, {L"399001", L"399101", L"399102", L"399105", L"399107", L"399108"}},
                   {500, 0, {L"RB01"}}});
    CMarket* futures = nullptr;
    hub.m_MerchManager.FindMarket(500, futures);
    futures->m_aRecentTradingDays.Add(CGmtTime(2026, 12, 16, 0, 0, 0));
    futures->m_aRecentTradingDays.Add(CGmtTime(2026, 12, 17, 0, 0, 0));
    hub.SetServerTimeForTest(CGmtTime(2026, 12, 17, 12, 0, 0));
    // i runs on across both markets, so no two members share figures: previous closes are 3000,
    // 3010 and so on up to 3090. For i = 0 the new price is about 3030, the high about 3035 and
    // the low 2995.
    int i = 0;
    for (int market : {0, 1000})
    {
      CMarket* m = nullptr;
      hub.m_MerchManager.FindMarket(market, m);
      for (auto& merch : m->m_aMerchs)
      {
        merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
        CRealtimePrice& p = *merch->m_pRealtimePrice;
        p.m_fPricePrevClose = 3000.0f + 10.0f * (float)i;
        p.m_fPriceNew = p.m_fPricePrevClose * 1.01f;
        p.m_fPriceOpen = p.m_fPricePrevClose;
        p.m_fPriceHigh = p.m_fPriceNew + 5;
        p.m_fPriceLow = p.m_fPriceOpen - 5;
        p.m_fVolumeTotal = 1.5e8f + 1e6f * (float)i;
        p.m_fAmount = 2.1e11f + 1e9f * (float)i;
        // Plain pointers into the model, which owns the merchandise. They hold only while nothing
        // is removed from these two markets.
        members.push_back(merch.get());
        ++i;
      }
    }
    host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 260, 700), nullptr, 0);
    view.SetViewData(&hub);
    view.Create(WS_CHILD | WS_VISIBLE, &host, CRect(0, 0, 240, 660), 100);
  }
  // The result stays null unless FindMerch sets it, and Show passes that on to the view unchecked,
  // so callers must use codes added in the constructor.
  CMerch* Find(int market, const wchar_t* code)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }
  void Show(int market, const wchar_t* code)
  {
    CMerch* merch = Find(market, code);
    view.OnVDataMerchChanged(market, code, merch);
  }

  T_PriceBenchAppFirst appFirst;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CWnd host;
  CIoViewPrice view;
  std::vector<CMerch*> members;
};

// One panel serves all cases and is never destroyed. Whatever a case leaves on it, such as the
// shown merchandise or changed amounts, is still there for the next, which is why each case starts
// by showing what it needs.
BenchPanel& Panel()
{
  static auto* panel = new BenchPanel();
  return *panel;
}

// ---- 200 notices of breadth-list members on "000001" ----

constexpr int kNotices = 200;
// Mean seconds per iteration of the floor, so for 200 notices. It is 0 until the floor has run,
// and BM_Notices then leaves out its ratio instead of dividing by zero.
double g_noticeFloor = 0;

void BM_NoticesFloor(benchmark::State& state)
{
  BenchPanel& b = Panel();
  b.Show(0, L"000001");
  // Read after Show, so the floor formats as many list texts as the panel really holds.
  const int lists = (int)b.view.GetBreadthLists().size();
  std::vector<char> buffer(64 * 1024);
  double total = 0;
  for (auto _ : state)
  {
    const auto start = std::chrono::steady_clock::now();
    size_t at = 0;
    for (int n = 0; n < kNotices; ++n)
    {
      // Each notice starts again at the front of the buffer. Within a notice, at grows by
      // snprintf's return value, which leaves out the terminator, so each text overwrites the
      // terminator of the one before.
      at = 0;
      const CRealtimePrice& p = *b.members[(size_t)n % b.members.size()]->m_pRealtimePrice;
      for (int l = 0; l < lists; ++l) at += (size_t)std::snprintf(buffer.data() + at, 64, "%.2f亿", p.m_fAmount / 1e8f + (float)l);
      for (float v : {p.m_fPriceNew, p.m_fPriceOpen, p.m_fPricePrevClose, p.m_fPriceNew - p.m_fPricePrevClose,
                      (p.m_fPriceNew - p.m_fPricePrevClose) / p.m_fPricePrevClose * 100, p.m_fVolumeTotal / 1e6f,
                      p.m_fAmount / 1e8f, p.m_fPriceHigh, p.m_fPriceLow})
        at += (size_t)std::snprintf(buffer.data() + at, 64, "%.2f", v);
    }
    benchmark::DoNotOptimize(buffer.data());
    benchmark::DoNotOptimize(at);
    const double seconds = PriceBenchSince(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  // The library may call this function several times while it settles the iteration count. Each
  // call overwrites the floor, and the last one stands.
  g_noticeFloor = total / (double)state.iterations();
}

void BM_Notices(benchmark::State& state)
{
  BenchPanel& b = Panel();
  b.Show(0, L"000001");
  double total = 0;
  int step = 0;
  for (auto _ : state)
  {
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < kNotices; ++n)
    {
      CMerch* member = b.members[(size_t)n % b.members.size()];
      // step runs on through all iterations, and the added amounts go 1e6, 2e6, 0, 1e6 and so on.
      // Every third notice therefore arrives with its amount unchanged.
      member->m_pRealtimePrice->m_fAmount += 1e6f * (float)(++step % 3);
      b.view.OnVDataRealtimePriceUpdate(member);
    }
    const double seconds = PriceBenchSince(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  const double mean = total / (double)state.iterations();
  if (g_noticeFloor > 0) state.counters["ratio"] = mean / g_noticeFloor;
  state.counters["lists"] = (double)b.view.GetBreadthLists().size();
  state.counters["rows"] = (double)b.view.GetQuoteGrid().GetRowCount();
}

// ---- tick statistics on a full cache ----

constexpr int kFullCache = CMerchTimeSales::kMaxTicks;
double g_ticksFloor = 0;

// Where the generated series stands. Appended ticks continue from next and hold, so time never
// runs backwards and the hold has no jump at the join.
struct T_TickCache
{
  CMerch* merch = nullptr;
  int next = 0;  // the second of the next tick
  float hold = 80000;
};

// Gives the contract a new cache of the wanted size and has the view count it, so that a later
// UpdateTickStats finds only what was added since. The returned object is static: another call
// resets the same one, and references from earlier calls see the reset.
T_TickCache& PrepareTicks(int ticks)
{
  static T_TickCache cache;
  BenchPanel& b = Panel();
  cache.merch = b.Find(500, L"RB01");
  b.Show(500, L"RB01");
  T_TrendTradingDayInfo day;
  day.m_fHoldPrev = 80000;
  b.view.SetTrendDayInfoForTest(day);
  cache.merch->m_pTimeSales = std::make_unique<CMerchTimeSales>();
  cache.next = 0;
  cache.hold = 80000;
  // The hold moves by -1, 0, +1 in turn: 80000 becomes 79999, 79999, 80000, and is back at its
  // start after every three ticks. The sides alternate 1, 2.
  for (int i = 0; i < ticks; ++i) cache.merch->m_pTimeSales->m_aTicks.Add(BenchTick(cache.next++, cache.hold += (float)(i % 3) - 1, 1 + i % 2));
  b.view.UpdateTickStats();
  return cache;
}

void AppendTicks(T_TickCache& cache, int count)
{
  for (int i = 0; i < count; ++i)
    cache.merch->m_pTimeSales->m_aTicks.Add(BenchTick(cache.next++, cache.hold += (float)(i % 3) - 1, 1 + i % 2));
}

void BM_TicksFloor(benchmark::State& state)
{
  BenchPanel& b = Panel();
  T_TickCache& cache = PrepareTicks(kFullCache - 3);
  AppendTicks(cache, 3);
  const CTickArray& all = cache.merch->m_pTimeSales->m_aTicks;
  double total = 0;
  for (auto _ : state)
  {
    const auto start = std::chrono::steady_clock::now();
    // Each tick is classified against the hold of the one before, so the first new tick needs the
    // last old one. With 30,000 ticks that is index 29996, and the loop covers 29997 to 29999.
    float prev = all[all.GetSize() - 4].m_fHold;
    for (int i = all.GetSize() - 3; i < all.GetSize(); ++i)
    {
      b.view.AccumulateTick(all[i], prev);
      prev = all[i].m_fHold;
    }
    const double seconds = PriceBenchSince(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  g_ticksFloor = total / (double)state.iterations();
}

// The cache counted up to its limit less three, then three ticks arrive.
void BM_TicksAppended(benchmark::State& state)
{
  BenchPanel& b = Panel();
  double total = 0;
  for (auto _ : state)
  {
    T_TickCache& cache = PrepareTicks(kFullCache - 3);
    AppendTicks(cache, 3);
    // The clock starts only after the cache is rebuilt and the ticks are appended; that costs far
    // more than the step being measured.
    const auto start = std::chrono::steady_clock::now();
    b.view.UpdateTickStats();
    const double seconds = PriceBenchSince(start);
    total += seconds;
    state.SetIterationTime(seconds);
    if (b.view.GetTicksClassified() != 3) state.SkipWithError("the counted ticks were classified again");
  }
  const double mean = total / (double)state.iterations();
  if (g_ticksFloor > 0) state.counters["ratio"] = mean / g_ticksFloor;
}

// The full cache counted, then it drops ten ticks from its head and three arrive.
void BM_TicksHeadTrimmed(benchmark::State& state)
{
  BenchPanel& b = Panel();
  double total = 0;
  for (auto _ : state)
  {
    T_TickCache& cache = PrepareTicks(kFullCache);
    // Every counted tick moves down by ten: the one at index 29999 is now at 29989, and the new
    // ones sit at 29990 to 29992. The count of three checked below thus also proves that the shift
    // was recognised.
    cache.merch->m_pTimeSales->m_aTicks.RemoveAt(0, 10);
    AppendTicks(cache, 3);
    const auto start = std::chrono::steady_clock::now();
    b.view.UpdateTickStats();
    const double seconds = PriceBenchSince(start);
    total += seconds;
    state.SetIterationTime(seconds);
    if (b.view.GetTicksClassified() != 3) state.SkipWithError("the counted ticks were classified again");
  }
  const double mean = total / (double)state.iterations();
  if (g_ticksFloor > 0) state.counters["ratio"] = mean / g_ticksFloor;
}

// Benchmarks run in the order registered, so each floor must stand before the cases that divide by
// it. UseManualTime makes the library report the times given to SetIterationTime, without the
// setup.
BENCHMARK(BM_NoticesFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Notices)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TicksFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
// A fixed count, because each iteration refills the whole cache off the clock. Left to itself, the
// library would repeat until the tiny measured times added up, at a huge cost in setup.
BENCHMARK(BM_TicksAppended)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_TicksHeadTrimmed)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace

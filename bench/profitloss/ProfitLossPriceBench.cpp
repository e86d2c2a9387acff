// The calculator window open with 2,000 trades over 50 merchandise while the price centre announces 5,000
// prices a second over 5,000 merchandise (the hub's pace under marketsim's load): the cost of one notification,
// each of which revalues the holdings and writes the status texts. Beside it its floor in the same run: a
// hash-set membership test of the same merchandise. "ratio" is the mean cost over the floor's.
#include <benchmark/benchmark.h>

#include "bench/profitloss/ProfitLossBenchApp.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/RealtimePriceNotifyCenter.h"
#include "features/profitloss/DlgProfitLoss.h"
#include "features/profitloss/ProfitLossMarket.h"
#include "features/profitloss/ProfitLossStateFile.h"
#include "common/PathTable.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Dialog.h"

namespace {

// The 2,000 trades give each of the 50 held merchandise 40 trades, and only one notification in
// 100 concerns a held one.
constexpr int kMerchs = 5000;
constexpr int kHeld = 50;
constexpr int kTrades = 2000;

// 5,000 priced merchandise in one market, the first 50 held; the book written into a working folder of the run.
struct CPriceBenchMarket
{
  // The order matters: the model must be filled before WriteBook, which takes codes and names from
  // merchs, and the working folder must be set before the book's path is used.
  CPriceBenchMarket()
  {
    auto breed = std::make_unique<CBreed>();
    auto market = std::make_unique<CMarket>(breed.get());
    market->m_iMarketId = 1;
    // Taken before the market is moved into the breed; merchandise is added through it afterwards.
    CMarket* m = market.get();
    breed->AddMarket(std::move(market));
    model.AddBreed(std::move(breed));
    for (int i = 0; i < kMerchs; ++i) {
      CMerchInfo info;
      info.m_iMarketId = 1;
      // Codes run from 600000 to 604999 without repeats. Prices cycle through 10.0 to 19.9 every
      // 100 merchandise.
      info.m_StrCode = CString::Formatted(L"6%05d", i);
      info.m_StrName = CString::Formatted(L"样本%d", i);
      info.m_iSaveDec = 2;
      CMerch* merch = m->AddMerch(info);
      merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
      merch->m_pRealtimePrice->m_fPriceNew = 10.0f + (float)(i % 100) / 10;
      merchs.push_back(merch);
    }
    // The source captures this, so it must not outlive the object; the destructor clears it first.
    CProfitLossMarket::SetModelSource([this] { return &model; });
    folder = std::filesystem::temp_directory_path() / ("profitloss-price-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Remembered before the change, so that the destructor can go back.
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::filesystem::create_directories(
        std::filesystem::path(platform::WideToUtf8(GetTradeLocatePlfPath().GetString())).parent_path());
    WriteBook();
  }
  ~CPriceBenchMarket()
  {
    CProfitLossMarket::SetModelSource(nullptr);
    // Leaves the folder before removing it, since some systems refuse to delete the current
    // directory. The error_code form keeps a failed removal from throwing out of a destructor.
    std::filesystem::current_path(previous);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // Builds the book through the grids themselves and saves it with CProfitLossStateFile, so the
  // window reads a file in the current layout without the bench having to know that layout. The
  // grids and their owner are needed only here.
  void WriteBook()
  {
    CWnd owner;
    owner.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 900, 600), nullptr, 0);
    CGridCtrlTransaction trades;
    CGridCtrlHoldings holdings;
    CGridCtrlProfitLoss losses;
    CreateProfitLossBenchGrids(owner, trades, holdings, losses);
    trades.InitGrid();
    trades.InitHeader();
    holdings.InitGrid();
    holdings.InitHeader();
    losses.InitGrid();
    losses.InitHeader();
    // Both grids are given the trades' table before the first trade is added to it.
    holdings.SetTransactionTable(trades.GetTable());
    losses.SetTransactionTable(trades.GetTable());
    for (int i = 0; i < kTrades; ++i) {
      const int m = i % kHeld;
      auto* trade = new CModleTransaction();
      trade->SetProductCode(merchs[(size_t)m]->m_StrCode + L"(" + merchs[(size_t)m]->m_StrName + L")");
      trade->SetStrDateTime(L"2024-01-02");
      trade->SetStickNums(100);
      trade->SetBuyValue(10.0 + m % 7);
      trade->SetHandValue(5);
      // Price times 100 plus the charge of 5: for m = 3 that is 100 * 13 + 5 = 1305.
      trade->SetPayValue(100 * (10.0 + m % 7) + 5);
      trades.AddTransaction(trade);  // the book owns it
      holdings.AddTransaction(*trade);
    }
    CProfitLossStateFile(GetTradeLocatePlfPath()).Save(trades, holdings, losses);
    owner.DestroyWindow();
  }

  CMerchManager model;
  std::vector<CMerch*> merchs;
  std::filesystem::path folder, previous;
};

// The application has to exist before the market, whose constructor creates windows to write the
// book. The market is built once and shared by both benchmarks.
CPriceBenchMarket& PriceBenchMarket()
{
  EnsureProfitLossBenchApp();
  static CPriceBenchMarket* market = new CPriceBenchMarket;
  return *market;
}

double g_membershipFloor = 0;  // seconds per notification

void BM_HashSetMembershipFloor(benchmark::State& state)
{
  CPriceBenchMarket& market = PriceBenchMarket();
  std::unordered_set<const CMerch*> held(market.merchs.begin(), market.merchs.begin() + kHeld);
  size_t next = 0, hits = 0;
  // One pair of clock readings surrounds the whole loop. A lookup takes so little time that
  // reading the clock for each one would swamp it.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const CMerch* merch = market.merchs[next];
    // Wraps with a comparison and so keeps a division out of the measured step. The window's loop
    // walks the merchandise the same way, so both see the same share of held ones.
    next = next + 1 == market.merchs.size() ? 0 : next + 1;
    hits += held.count(merch);
    benchmark::DoNotOptimize(hits);
  }
  g_membershipFloor = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      (double)state.iterations();
}

void BM_WindowPriceNotification(benchmark::State& state)
{
  CPriceBenchMarket& market = PriceBenchMarket();
  size_t rows = 0;
  // DoModal runs this hook with the dialog, so the benchmark loop runs inside it while the window
  // is open, and returning IDOK ends the dialog. The cast holds because the only dialog opened
  // while the hook is set is the CDlgProfitLoss below.
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    auto& window = static_cast<CDlgProfitLoss&>(dialog);
    // Reported as "holdings" and expected to be 50. Any other number means the book was not read
    // as written, and the cost measured is for a different load.
    rows = (size_t)window.GetHoldingsGrid().GetTable()->GetCount();
    CRealtimePriceNotifyCenter* centre = CRealtimePriceNotifyCenter::Instance();
    size_t next = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
      CMerch* merch = market.merchs[next];
      next = next + 1 == market.merchs.size() ? 0 : next + 1;
      // Each notification carries a changed price. 200,000 of them over 5,000 merchandise are 40
      // rounds, so each price rises by about 0.40 over the run.
      merch->m_pRealtimePrice->m_fPriceNew += 0.01f;
      centre->NotifyRealtimePrice(merch);
    }
    const double mean = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        (double)state.iterations();
    if (g_membershipFloor > 0) state.counters["ratio"] = mean / g_membershipFloor;
    state.counters["ns"] = mean * 1e9;
    return IDOK;
  });
  {
    CDlgProfitLoss window;
    window.DoModal();
  }
  // The hook refers to locals of this function and must be gone before they are.
  CDialog::SetModalTestHook(nullptr);
  state.counters["holdings"] = (double)rows;
}

}  // namespace

BENCHMARK(BM_HashSetMembershipFloor);
// A fixed count of 40 whole rounds, which also spares the library's trial runs, each of which
// would open the window again.
BENCHMARK(BM_WindowPriceNotification)->Iterations(200000);

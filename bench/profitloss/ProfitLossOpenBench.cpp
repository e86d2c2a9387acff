// Opening the calculator's state file in the old single-precision layout: 5,000 trades over 50 merchandise,
// read into the three grids' tables and applied again as the window does after reading an old file (each
// merchandise's holding and realised records made again from all its trades), then one trade inserted into that
// book. Measured beside its floor in the same run, it reports "ratio", its mean
// time over the floor's: reading the same file's bytes.
#include <benchmark/benchmark.h>

#include "bench/profitloss/ProfitLossBenchApp.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/UtilTool.h"
#include "features/profitloss/GridCtrlHoldings.h"
#include "features/profitloss/GridCtrlProfitLoss.h"
#include "features/profitloss/GridCtrlTransaction.h"
#include "features/profitloss/PlfCodec.h"
#include "features/profitloss/ProfitLossReplay.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/gui/Wnd.h"

namespace {

// 5,000 trades over 50 merchandise make 100 trades for each.
const int kTrades = 5000;
const int kMerchs = 50;

// Composes the old layout byte by byte in memory and writes it out once. The bytes are kept so
// that the floor can report the file's size.
struct OldBook
{
  std::string path;
  std::string bytes;

  OldBook()
  {
    // Least significant byte first, whatever the machine's own order: 5000 (0x1388) is written as
    // 88 13 00 00.
    auto int32 = [this](int32_t v) {
      for (int i = 0; i < 4; ++i) bytes.push_back((char)((uint32_t)v >> (8 * i)));
    };
    // Copies the bit pattern, not the value: 0.5f is 0x3F000000 and goes out as 00 00 00 3F.
    auto float32 = [&](float v) {
      uint32_t bits;
      std::memcpy(&bits, &v, 4);
      int32((int32_t)bits);
    };
    // The length written is that of the scrambled GBK bytes, not the number of characters, so it
    // has to be taken after the conversion.
    auto text = [&](const std::wstring& s) {
      const std::string letters = CUtilTool::Instance()->ScrambleText(platform::WideToGbk(s), CUtilTool::kScrambleKey);
      int32((int32_t)letters.size());
      bytes += letters;
    };
    int32(kTrades);
    for (int i = 0; i < kTrades; ++i) {
      const int merch = i % kMerchs;
      // Merchandise 0 has trades 0, 50, 100, 150 and so on, and i / 50 makes the third of them a
      // sell. Its 100 trades are 67 buys and 33 sells of 100 each, which leaves 3,400 held and
      // never sells more than was bought.
      const bool sell = (i / kMerchs) % 3 == 2;  // two buys, then a sell, per merchandise
      text(L"6000" + std::to_wstring(10 + merch) + L"(样本" + std::to_wstring(merch) + L")");
      text(L"2009-03-02");
      bytes.push_back(sell ? 1 : 0);
      int32(100);
      float32(10.0f + (float)(i % 17) / 10);
      float32(0.5f);
      float32(0.25f);
      float32(0);
      float32(0);
      text(L"旧记录的附注");
      int32(-1);
      text(CGridCtrlTransaction::NewTradeKey().GetString());
    }
    // Two empty tables follow the trades, for the holdings and the realised records. What those
    // grids show in the end has to be worked out from the trades.
    int32(0);
    int32(0);
    // The process id keeps two runs at the same time from writing the same file.
    path = (std::filesystem::temp_directory_path() / ("profitloss-bench-" + std::to_string(::getpid()) + ".plf")).string();
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before anything reads it.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ~OldBook() { std::filesystem::remove(path); }
};

OldBook& Book()
{
  static OldBook* book = new OldBook;
  return *book;
}

double SinceSeconds(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double g_readFloor = 0;

void BM_ReadFileBytesFloor(benchmark::State& state)
{
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::ifstream in(Book().path, std::ios::binary);
    // The extra brackets round the first argument keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    benchmark::DoNotOptimize(bytes.data());
    total += SinceSeconds(start);
  }
  g_readFloor = total / (double)state.iterations();
  state.counters["KiB"] = (double)Book().bytes.size() / 1024.0;
}

void BM_OpenOldBookAndInsert(benchmark::State& state)
{
  EnsureProfitLossBenchApp();
  CWnd owner;
  owner.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 900, 600), nullptr, 0);
  double total = 0;
  int holdings = 0;
  for (auto _ : state) {
    CGridCtrlTransaction trades;
    CGridCtrlHoldings holdingGrid;
    CGridCtrlProfitLoss losses;
    CreateProfitLossBenchGrids(owner, trades, holdingGrid, losses);
    const auto start = std::chrono::steady_clock::now();
    // This state is global, so what the previous iteration's load left in it must be cleared
    // before m_bOldFormat is tested below.
    g_PlfFileState.Reset();
    CFile file;
    file.Open(CString(platform::Utf8ToWide(Book().path)), CFile::modeRead);
    // The three loads share one file position, so their order must be the order in the file:
    // trades, holdings, losses.
    trades.LoadFrom(&file);
    holdingGrid.LoadFrom(&file);
    losses.LoadFrom(&file);
    file.Close();
    trades.InitGrid();
    trades.InitHeader();
    trades.ReloadAll();
    holdingGrid.InitGrid();
    holdingGrid.InitHeader();
    holdingGrid.ReloadAll();
    losses.InitGrid();
    losses.InitHeader();
    losses.ReloadAll();
    holdingGrid.SetTransactionTable(trades.GetTable());
    losses.SetTransactionTable(trades.GetTable());
    if (g_PlfFileState.m_bOldFormat) ApplyBookAgain(trades, holdingGrid, losses);
    auto* added = new CModleTransaction();
    // The code and name match merchandise 0 of the file, so the insert meets a holding with 100
    // trades behind it. The pay value is 100 * 10.5 plus 0.5.
    added->SetProductCode(L"600010(样本0)");
    added->SetStickNums(100);
    added->SetBuyValue(10.5);
    added->SetPayValue(1050.5);
    trades.AddTransaction(added);  // the book owns it
    holdingGrid.AddTransaction(*added);
    losses.AddTransaction(*added);
    total += SinceSeconds(start);
    holdings = holdingGrid.GetTable()->GetCount();
  }
  // The ratio uses this function's own tally, which starts after the grids are created; the time
  // the library prints includes creating them.
  const double mean = total / (double)state.iterations();
  if (g_readFloor > 0) state.counters["ratio"] = mean / g_readFloor;
  state.counters["holdings"] = holdings;
  owner.DestroyWindow();
}

}  // namespace

BENCHMARK(BM_ReadFileBytesFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOldBookAndInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

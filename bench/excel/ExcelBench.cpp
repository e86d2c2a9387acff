// The Excel synchronisation and the workbook writer, each measured beside its floor in the same run:
//   - the UI thread's path: three synchronised blocks of 200 merchandise and 30 columns; one iteration is one
//     second of injected time, 1,000 price updates through OnVDataRealtimePriceUpdate (row texts, the
//     unchanged-price compare, the worker's queue). CPU time per iteration is CPU time per second of prices.
//     Floor: formatting the same number of texts (1,000 rows of 30 columns) with snprintf;
//   - one rewrite of a workbook of 600 rows x 30 columns with font colours through CXlsxWorkbook::Save;
//     floor: the same cells written through the writer library directly.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ioview/excel/IoViewSyncExcel.h"
#include "ioview/excel/SyncExcelThread.h"
#include "ioview/excel/XlsxWorkbook.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/Wnd.h"

namespace {

const int kBenchBlocks = 3;
const int kBenchMerchs = 200;
const int kBenchColumns = 30;
const int kBenchUpdatesPerSecond = 1000;
const int kBenchRows = 600;

// Report column ids with rules: prices, volumes, ratios and the order book.
const int kBenchColumnIds[kBenchColumns] = {0,  1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16,
                                           17, 24, 25, 26, 27, 28, 29, 30, 31, 33, 71, 72, 91, 96, 101};

std::filesystem::path BenchFolder()
{
  static std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "excel_bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

struct BenchSyncSetup
{
  std::unique_ptr<platform::GuiApplication> app;
  CSyncExcelThread worker;
  CWnd host;
  std::unique_ptr<CIoViewSyncExcel> view;
  std::vector<std::unique_ptr<CMerch>> merchs;

  BenchSyncSetup()
  {
    static int argc = 1;
    static char name[] = "excel_bench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<platform::GuiApplication>(argc, argv);
    std::filesystem::current_path(BenchFolder());
    worker.Start();
    SetSyncWorkerForTests(&worker);
    host.CreateEx(0, nullptr, L"bench", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
    view = std::make_unique<CIoViewSyncExcel>();
    view->CreateUnder(&host);
    for (int b = 0; b < kBenchBlocks; b++) {
      T_SyncExcelBlock block;
      block.m_Block.m_StrName.Format(L"板块%d", b);
      for (int i = 0; i < kBenchMerchs; i++) {
        auto merch = std::make_unique<CMerch>(nullptr);
        merch->m_StrCode.Format(L"%06d", 600000 + b * kBenchMerchs + i);
        merch->m_StrName.Format(L"商品%d", b * kBenchMerchs + i);
        merch->m_iSaveDec = 2;
        merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
        merch->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
        merch->m_pRealtimePrice->m_fPriceNew = 10.0f;
        block.m_Block.m_aMerchs.Add(merch.get());
        merchs.push_back(std::move(merch));
      }
      for (int id : kBenchColumnIds) {
        T_HeadInfo head;
        head.InitFromHeader(id);
        block.m_aHeads.Add(head);
      }
      view->AddSyncBlock(block);
    }
    // The worker's answer, handled now (its own post waits in the queue, which the benchmark never runs).
    view->SendMessage(KSyncMsgInitResult, 1, 0);
  }
  ~BenchSyncSetup()
  {
    view->DestroyWindow();
    view.reset();
    SetSyncWorkerForTests(nullptr);
    worker.StopThread();
  }
};

BenchSyncSetup& SyncSetup()
{
  static BenchSyncSetup setup;
  return setup;
}

void BM_SyncPriceSecond(benchmark::State& state)
{
  BenchSyncSetup& s = SyncSetup();
  size_t next = 0;
  float tick = 0.01f;
  for (auto _ : state) {
    for (int u = 0; u < kBenchUpdatesPerSecond; u++) {
      CMerch* merch = s.merchs[next].get();
      next = (next + 1) % s.merchs.size();
      merch->m_pRealtimePrice->m_fPriceNew += tick;
      merch->m_pRealtimePrice->m_fVolumeTotal += 100.0f;
      s.view->OnVDataRealtimePriceUpdate(merch);
    }
    tick = -tick;
  }
  state.counters["updates"] = kBenchUpdatesPerSecond;
}
BENCHMARK(BM_SyncPriceSecond)->Unit(benchmark::kMillisecond)->Iterations(10);  // CPU: this (the UI) thread only

void BM_SyncPriceSecondFloor(benchmark::State& state)
{
  char buffer[64];
  std::vector<std::string> texts(kBenchColumns);
  float value = 10.0f;
  for (auto _ : state) {
    for (int u = 0; u < kBenchUpdatesPerSecond; u++) {
      value += 0.01f;
      for (int c = 0; c < kBenchColumns; c++) {
        std::snprintf(buffer, sizeof buffer, "%.2f", value + (float)c);
        texts[c] = buffer;
      }
      benchmark::DoNotOptimize(texts.data());
    }
  }
}
BENCHMARK(BM_SyncPriceSecondFloor)->Unit(benchmark::kMillisecond)->Iterations(10);

std::wstring BenchCellText(int r, int c) { return std::to_wstring(r * 0.01 + c).substr(0, 8); }

void BM_WorkbookRewrite(benchmark::State& state)
{
  CXlsxWorkbook book;
  const int sheet = book.AddSheet(L"板块");
  for (int r = 1; r <= kBenchRows; r++)
    for (int c = 1; c <= kBenchColumns; c++) {
      CXlsxWorkbook::T_Cell cell;
      cell.m_StrText = CString(BenchCellText(r, c).c_str());
      cell.m_bHasFontColor = true;
      cell.m_clrFont = (r + c) % 3 == 0 ? 0x0000E1 : ((r + c) % 3 == 1 ? 0x007F00 : 0x7F7F7F);
      book.SetCell(sheet, r, c, cell);
    }
  const CString path(platform::Utf8ToWide((BenchFolder() / "rewrite.xlsx").string()));
  CString error;
  for (auto _ : state)
    if (!book.Save(path, error)) state.SkipWithError("save failed");
}
BENCHMARK(BM_WorkbookRewrite)->Unit(benchmark::kMillisecond);

void BM_WorkbookRewriteFloor(benchmark::State& state)
{
  const std::string path = (BenchFolder() / "floor.xlsx").string();
  std::vector<std::string> texts;
  for (int r = 1; r <= kBenchRows; r++)
    for (int c = 1; c <= kBenchColumns; c++) texts.push_back(platform::WideToUtf8(BenchCellText(r, c)));
  for (auto _ : state) {
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "板块");
    lxw_format* formats[3];
    const uint32_t colours[3] = {0xE10000, 0x007F00, 0x7F7F7F};
    for (int i = 0; i < 3; i++) {
      formats[i] = workbook_add_format(wb);
      format_set_font_color(formats[i], colours[i]);
    }
    size_t k = 0;
    for (int r = 1; r <= kBenchRows; r++)
      for (int c = 1; c <= kBenchColumns; c++)
        worksheet_write_string(ws, (lxw_row_t)(r - 1), (lxw_col_t)(c - 1), texts[k++].c_str(), formats[(r + c) % 3]);
    if (workbook_close(wb) != LXW_NO_ERROR) state.SkipWithError("close failed");
  }
}
BENCHMARK(BM_WorkbookRewriteFloor)->Unit(benchmark::kMillisecond);

}  // namespace

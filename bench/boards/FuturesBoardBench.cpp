// The Hong Kong futures board over a fake hub: 40 contracts of one class in a futures market of report type 5
// and their spot index, in the columns of report type 5 with 升贴水 (122) added, 40 data rows on screen. Each
// case is measured beside its floor in the same run and reports "ratio", its mean time over the floor's:
//   - a full paint of the list with warm caches; floor: the same texts and colours drawn with QPainter alone;
//   - a burst of 100 price notices over the listed contracts and the spot (the spot's notices refresh the
//     premium column of every row), from the first notice to the end of the grid's queued repaint (its timer
//     handler called directly); floor: formatting the same cells' values with snprintf.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "controls/grid/GridCtrl.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/boards/IoViewHKFuturesReport.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/QtBridge.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

const int kContracts = 40;
const int kColWidth = 60;
const int kNotices = 100;

platform::GuiApplication& App()
{
  static int argc = 1;
  static char name[] = "boards_bench";
  static char* argv[] = {name, nullptr};
  static auto* app = new platform::GuiApplication(argc, argv);
  return *app;
}

double Since(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct T_AppFirst
{
  T_AppFirst() { App(); }
};

struct BenchBoard
{
  BenchBoard() : hub(&manager, nullptr, nullptr, nullptr)
  {
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    std::vector<CString> codes;
    for (int i = 0; i < kContracts; ++i) codes.push_back(CString::Formatted(L"HSI%c%d", KFuturesMonthLetters[i % 12], i));
    hubtest::BuildModel(hub.m_MerchManager, {{2005, {L"HSI"}}, {2007, codes}});
    for (const auto& breed : hub.m_MerchManager.m_aBreeds)
      for (const auto& market : breed->m_aMarkets) market->m_iMarketKind = market->m_iMarketId == 2007 ? 5 : 3;
    hub.m_MerchManager.FindMerch(L"HSI", 2005, spot);
    Price(spot, 20000);
    for (int i = 0; i < kContracts; ++i) {
      CMerch* m = nullptr;
      hub.m_MerchManager.FindMerch(codes[(size_t)i], 2007, m);
      m->m_StrText8 = L"HSI";
      m->m_StrText9 = L"4";
      m->m_iInt5 = 20270101 + i;
      m->m_StrText12 = L"HSI";
      m->m_StrName = CString::Formatted(L"恒指%d月", i % 12 + 1);
      Price(m, 20000 + (float)(i * 7 % 50));
      contracts.push_back(m);
    }
    T_HeadInfoGroup group;
    group.m_iType = 5;
    group.m_StrName = L"期货";
    CReportScheme::GetDefaultHeadInfo(5, group.m_aHeadInfos, group.m_iFixCol);
    T_HeadInfo premium;
    premium.InitFromHeader(CReportScheme::ERHPremiumsAndDiscounts);
    group.m_aHeadInfos.Add(premium);
    for (int i = 0; i < group.m_aHeadInfos.GetSize(); ++i) group.m_aHeadInfos[i].m_iHeadWidth = kColWidth;
    columns = (int)group.m_aHeadInfos.GetSize();
    scheme.AddScheme(L"期货", group);
    width = columns * kColWidth + 40;
    host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, 1400), nullptr, 0);
    view.SetViewData(&hub);
    view.Create(WS_CHILD | WS_VISIBLE, &host, CRect(0, 0, width, 1400), 100);
    view.SetInputText(L"HSI");
    view.ApplyInputText();
    // Exactly 40 data rows on screen.
    CGridCtrl& grid = view.GetGrid();
    CRect list;
    grid.GetWindowRect(&list);
    host.ScreenToClient(&list);
    const int height = list.top + grid.GetRowHeight(0) + kContracts * grid.GetRowHeight(1) + 18;
    view.MoveWindow(0, 0, width, height, TRUE);
    Paint();
  }
  static void Price(CMerch* m, float latest)
  {
    m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    CRealtimePrice& p = *m->m_pRealtimePrice;
    p.m_fPricePrevClose = p.m_fPricePrevBalance = latest - 30;
    p.m_fPriceNew = p.m_fPriceOpen = latest;
    p.m_fPriceHigh = latest + 40;
    p.m_fPriceLow = latest - 60;
    p.m_fVolumeTotal = 12000;
    p.m_fHold = 80000;
    p.m_astBuyPrices[0] = {latest - 1, 10, 2};
    p.m_astSellPrices[0] = {latest + 1, 12, 3};
  }
  void Paint()
  {
    QImage image(width, 1400, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&image);
    view.GetGrid().OnDraw(&dc);
  }
  // A price notice of the ith merchandise of the burst: every tenth is the spot.
  void Notice(int i, int step)
  {
    CMerch* m = i % 10 == 9 ? spot : contracts[(size_t)(i % kContracts)];
    CRealtimePrice& p = *m->m_pRealtimePrice;
    p.m_fPriceNew += (step % 2) ? 1.0f : -1.0f;
    p.m_fVolumeTotal += 3;
    detail = p;
    detail.m_aiExtra[0] = (1 << 1) | (1 << 10);
    view.OnVDataRealtimePriceDetailUpdate(m, &detail);
  }
  void RepaintQueued() { view.GetGrid().SendMessage(WM_TIMER, CGridCtrl::kRedrawQueueTimer, 0); }

  T_AppFirst app;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CFaceScheme face;
  CReportScheme scheme;
  CMerch* spot = nullptr;
  std::vector<CMerch*> contracts;
  int columns = 0;
  int width = 0;
  CWnd host;
  CIoViewHKFuturesReport view;
  CRealtimePrice detail;
};

BenchBoard& Board()
{
  static auto* board = new BenchBoard;
  return *board;
}

std::vector<QString> CellTexts(BenchBoard& b)
{
  std::vector<QString> texts;
  for (CMerch* m : b.contracts)
    for (int c = 0; c < b.columns; ++c) {
      T_CellValue value;
      b.view.GetCellValue(m, b.view.GetColumns()[c].m_eReportHeader, value);
      texts.push_back(platform::ToQString(value.strText));
    }
  return texts;
}

// ---- paint ----

double g_paintFloor = 0;

void BM_PaintFloor(benchmark::State& state)
{
  BenchBoard& b = Board();
  const std::vector<QString> texts = CellTexts(b);
  QImage image(b.width, 1400, QImage::Format_RGB32);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    QPainter painter(&image);
    for (int r = 0; r < kContracts; ++r)
      for (int c = 0; c < b.columns; ++c) {
        const QRect rect(c * kColWidth, r * 20, kColWidth, 20);
        painter.fillRect(rect, r % 2 ? QColor(0, 0, 0) : QColor(2, 12, 22));
        painter.setPen(QColor(255, 60, 60));
        painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, texts[(size_t)(r * b.columns + c)]);
      }
    painter.end();
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  g_paintFloor = total / (double)state.iterations();
}

void BM_PaintBoard(benchmark::State& state)
{
  BenchBoard& b = Board();
  b.Paint();  // the caches are warm
  QImage image(b.width, 1400, QImage::Format_RGB32);
  CDC dc;
  dc.AttachImage(&image);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    b.view.GetGrid().OnDraw(&dc);
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  const double mean = total / (double)state.iterations();
  if (g_paintFloor > 0) state.counters["ratio"] = mean / g_paintFloor;
  state.counters["cells"] = (double)(kContracts * b.columns);
}

// ---- burst of 100 notices ----

double g_burstFloor = 0;

void BM_BurstFloor(benchmark::State& state)
{
  BenchBoard& b = Board();
  char buffer[64];
  double total = 0;
  size_t sink = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kNotices; ++i) {
      const CMerch* m = i % 10 == 9 ? b.spot : b.contracts[(size_t)(i % kContracts)];
      const CRealtimePrice& p = *m->m_pRealtimePrice;
      // The cells a notice formats: every column of the contract's row (the spot: the premium of each row).
      const int cells = i % 10 == 9 ? kContracts : b.columns;
      for (int c = 0; c < cells; ++c) sink += (size_t)std::snprintf(buffer, sizeof buffer, "%+.0f", (double)(p.m_fPriceNew - c));
    }
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  benchmark::DoNotOptimize(sink);
  g_burstFloor = total / (double)state.iterations();
}

void BM_Burst(benchmark::State& state)
{
  BenchBoard& b = Board();
  double total = 0;
  int step = 0;
  for (auto _ : state) {
    ++step;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kNotices; ++i) b.Notice(i, step);
    b.RepaintQueued();
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  const double mean = total / (double)state.iterations();
  if (g_burstFloor > 0) state.counters["ratio"] = mean / g_burstFloor;
}

BENCHMARK(BM_PaintFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintBoard)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BurstFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Burst)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

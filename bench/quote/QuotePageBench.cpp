// The grid quote page on a Hong Kong stock with the model filled (ten-level prices with order counts, 40-entry
// broker queues with names, ticks, finance figures, both indices). Each case is measured beside its floor in
// the same run and reports "ratio", its mean time over the floor's:
//   - one price push, from OnVDataRealtimePriceDetailUpdate to the end of the grid's repaint of the changed
//     cells (the flash timer handler called directly); floor: the same 34 texts formatted with snprintf and
//     the same cells drawn with QPainter alone into an image of the grid's size;
//   - one level-2 push refilling the 40 queue cells; floor: the 40 texts with snprintf and the 40 cells drawn.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "controls/grid/GridCtrl.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/quote/IoViewSingleReportEx.h"
#include "model/FinanceData.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchTimeSales.h"
#include "model/RealtimeLevel2.h"
#include "model/RealtimePrice.h"
#include "platform/gui/GuiApplication.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

// Built on the first call and kept until the process ends. The arguments are static so that they
// last as long as the application.
platform::GuiApplication& App()
{
  static int argc = 1;
  static char name[] = "quote_bench";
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

// The page, its hub and the model behind both, shared by all four cases. Declaration order is
// construction order: the application comes before the windows, and manager before the hub that is
// given its address.
struct BenchPage
{
  BenchPage() : hub(&manager, nullptr, nullptr, nullptr)
  {
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    hubtest::BuildModel(hub.m_MerchManager, {{2002, {L"00700"}}, {2005, {L"HSI", L"HSCEI"}}});
    hub.m_MerchManager.FindMerch(L"00700", 2002, stock);
    stock->m_StrName = L"腾讯控股";
    stock->m_iSaveDec = 3;
    stock->m_iInt2 = 100;
    stock->m_iInt8 = 0x100;
    stock->m_StrText11 = L"1";
    stock->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    // SetPrice writes through m_pRealtimePrice, so the price object has to be made first.
    SetPrice(0);
    stock->m_pFinanceData = std::make_unique<CFinanceData>();
    stock->m_pFinanceData->m_StrText1 = L"HKD";
    stock->m_pFinanceData->m_afFigures[EFFMarketValue] = 3.85e12f;
    stock->m_pTimeSales = std::make_unique<CMerchTimeSales>();
    // Brokers 1 to 60, the same range SetQueues draws from, so each ordinary queue entry has a
    // name to find.
    std::string list = "<r><l>";
    for (int b = 1; b <= 60; ++b)
      list += "<b c=\"" + std::to_string(b) + "\" s=\"" + std::to_string(b) + "\" n=\"经纪" + std::to_string(b) + "\"/>";
    list += "</l></r>";
    hub.GetBrokerTable().LoadBrokerList(list.c_str());
    SetQueues(0);
    host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 600), nullptr, 0);
    view.SetViewData(&hub);
    view.Create(WS_CHILD | WS_VISIBLE, &host, CRect(0, 0, 900, 600), 100);
    // Lets queued window events run before the stock is shown, so that they do not land in the
    // first measured push.
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    view.OnVDataMerchChanged(2002, L"00700", stock);
    // Paints what the first showing changed, so the first measured push starts from a settled
    // grid.
    Flash();
  }
  // Derives the whole price state from step. Step 3 shifts by 0.6: the new price is 401.6, the
  // first buy level 401.4 with volume 4000, and the first sell level 401.6 with volume 8000. High,
  // low, average and previous close stay fixed, so a push changes only part of the page, as the
  // grid's repaint of changed cells needs.
  void SetPrice(int step)
  {
    CRealtimePrice& p = *stock->m_pRealtimePrice;
    const float shift = 0.2f * (float)(step % 7);
    p.m_fPricePrevClose = 400.0f;
    p.m_fPriceNew = 401.0f + shift;
    p.m_fPriceHigh = 405.0f;
    p.m_fPriceLow = 398.0f;
    p.m_fPriceAvg = 401.5f;
    p.m_fVolumeTotal = 12345678.0f + 1000.0f * (float)step;
    p.m_fAmount = p.m_fVolumeTotal * 401.0f;
    for (int k = 0; k < 10; ++k) {
      p.m_astBuyPrices[k] = {p.m_fPriceNew - 0.2f * (float)(k + 1), 1000.0f * (float)(k + 1 + step % 5), k + 1 + step % 3};
      p.m_astSellPrices[k] = {p.m_fPriceNew + 0.2f * (float)k, 2000.0f * (float)(k + 1 + step % 4), 3 * (k + 1)};
    }
  }
  // Fills 40 entries a side. Entries 7, 15, 23, 31 and 39 are of type 1 with values 1 to 5; the
  // others hold a broker number, for instance 1 + (9 * 7 + 0) % 60 = 4 for entry 9 at step 0. A
  // new step moves every broker number on, while the type 1 entries stay.
  void SetQueues(int step)
  {
    auto queue = std::make_unique<CRealtimeLevel2>();
    for (CBrokerNodeArray* side : {&queue->m_aBrokerQueue1, &queue->m_aBrokerQueue2})
      for (int i = 0; i < 40; ++i) {
        T_BrokerNode node;
        node.m_iType = i % 8 == 7 ? 1 : 0;
        node.m_iValue = node.m_iType ? 1 + i / 8 : 1 + (i * 7 + step) % 60;
        side->Add(node);
      }
    // Replaces the whole object, so a pointer to the earlier queue is dead after this call.
    stock->m_pBrokerQueue = std::move(queue);
  }
  // SendMessage returns only when the handler has run, so the work done there falls inside the
  // measured time and does not wait for a real timer.
  void Flash() { view.GetGrid().SendMessage(WM_TIMER, CGridCtrl::kFlashTimer, 0); }

  T_AppFirst app;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CFaceScheme face;
  CMerch* stock = nullptr;
  CWnd host;
  CIoViewSingleReportEx view;
};

// One page for all cases, so prices and queues set by one case are what the next one starts from.
BenchPage& Page()
{
  static auto* page = new BenchPage;
  return *page;
}

// The floor: n cells of the grid's size class drawn with their texts.
void FloorDraw(QImage& image, const std::vector<std::string>& texts, int cellWidth)
{
  QPainter painter(&image);
  for (size_t i = 0; i < texts.size(); ++i) {
    // Eight cells to a row, each 18 high. With a width of 60, text 10 goes to column 2 of row 1,
    // at x = 120 and y = 18.
    const QRect rect((int)(i % 8) * cellWidth, (int)(i / 8) * 18, cellWidth, 18);
    painter.fillRect(rect, QColor(0, 0, 0));
    painter.setPen(QColor(255, 80, 80));
    painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8(texts[i].c_str()));
  }
}

// Mean seconds of one floor iteration. While it is 0, the push case reports no ratio.
double g_priceFloor = 0;

void BM_PricePushFloor(benchmark::State& state)
{
  BenchPage& p = Page();
  // Made once outside the clock, so the floor pays for formatting and drawing but not for
  // allocating the image.
  QImage image(p.view.GetGrid().GetVirtualWidth(), p.view.GetGrid().GetVirtualHeight(), QImage::Format_RGB32);
  double total = 0;
  int step = 0;
  char buffer[64];
  for (auto _ : state) {
    ++step;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> texts;
    const CRealtimePrice& price = *p.stock->m_pRealtimePrice;
    // step is added to the price here and to the volumes below so that the texts differ from one
    // iteration to the next, as they do in a real push.
    for (float v : {price.m_fPriceHigh, price.m_fPriceLow, price.m_fPricePrevClose, price.m_fPriceNew + step,
                    price.m_fVolumeTotal, price.m_fAmount, price.m_fPriceAvg, price.m_fPriceNew - price.m_fPricePrevClose}) {
      std::snprintf(buffer, sizeof buffer, "%.3f", (double)v);
      texts.emplace_back(buffer);
    }
    for (int k = 0; k < 10; ++k)
      for (const T_PriceLevel* level : {&price.m_astBuyPrices[k], &price.m_astSellPrices[k]}) {
        std::snprintf(buffer, sizeof buffer, "%.0f(%3d)", (double)level->m_fVolume + step, level->m_iCount);
        texts.emplace_back(buffer);
      }
    while (texts.size() < 34) texts.emplace_back("-");
    FloorDraw(image, texts, 60);
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  g_priceFloor = total / (double)state.iterations();
}

void BM_PricePush(benchmark::State& state)
{
  BenchPage& p = Page();
  double total = 0;
  int step = 0;
  for (auto _ : state) {
    // The model is changed before the clock starts: only the view's answer to the push is
    // measured, not the making of the data.
    p.SetPrice(++step);
    const auto start = std::chrono::steady_clock::now();
    p.view.OnVDataRealtimePriceDetailUpdate(p.stock, p.stock->m_pRealtimePrice.get());
    p.Flash();
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  const double mean = total / (double)state.iterations();
  if (g_priceFloor > 0) state.counters["ratio"] = mean / g_priceFloor;
}

double g_queueFloor = 0;

void BM_Level2PushFloor(benchmark::State& state)
{
  BenchPage& p = Page();
  QImage image(p.view.GetGrid().GetVirtualWidth(), p.view.GetGrid().GetVirtualHeight(), QImage::Format_RGB32);
  double total = 0;
  int step = 0;
  char buffer[32];
  for (auto _ : state) {
    ++step;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i) {
      // The same spread as the broker numbers in SetQueues, in four digits and moving with step.
      std::snprintf(buffer, sizeof buffer, "%04d", (i * 7 + step) % 60);
      texts.emplace_back(buffer);
    }
    FloorDraw(image, texts, 50);
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  g_queueFloor = total / (double)state.iterations();
}

void BM_Level2Push(benchmark::State& state)
{
  BenchPage& p = Page();
  double total = 0;
  int step = 0;
  for (auto _ : state) {
    // The new queue is allocated and filled off the clock; the measured part runs from the
    // notification to the end of the repaint.
    p.SetQueues(++step);
    const auto start = std::chrono::steady_clock::now();
    p.view.OnVDataRealtimeLevel2Update(p.stock);
    p.Flash();
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  const double mean = total / (double)state.iterations();
  if (g_queueFloor > 0) state.counters["ratio"] = mean / g_queueFloor;
}

}  // namespace

// Registration order is running order, so each floor comes just before the push that divides by
// it. If a filter leaves a floor out, its push still runs but without a ratio.
BENCHMARK(BM_PricePushFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PricePush)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level2PushFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level2Push)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One trading day of 50,000 ticks in a merchandise's cache (about 300 price levels), a hub over a recording
// market-data manager, and the two views on it: (1) a fresh time-and-sales list and a fresh distribution taking the
// whole day (the merge, the full redisplay of the last 100 rows, the rebuild of the levels); (2) three new ticks on
// top (the slice compare, the search, three appended rows and the levels' update); (3) a page turn of a
// 1,600 x 900 multi-column table, painted. Beside each, its floor: copying the 50,000 stored tick images and one
// pass summing the volumes into an array by price level; comparing the slice's stored images with memcmp; drawing
// the same cells' texts with QPainter alone.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstring>
#include <memory>
#include <vector>

#include "hub/ViewData.h"
#include "ioview/tradeflow/IoViewFenJiaBiao.h"
#include "ioview/tradeflow/IoViewTimeSale.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchTimeSales.h"
#include "model/RealtimePrice.h"
#include "platform/core/ByteIO.h"
#include "platform/gui/GuiApplication.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

constexpr int kDayTicks = 50000;
constexpr int kLevelCount = 300;
const CGmtTime kBenchDay(2026, 3, 10, 0, 0, 0, 0);

platform::GuiApplication& SaleBenchApp()
{
  static int argc = 1;
  static char name[] = "tradeflow_TimeSaleBench";
  static char* argv[] = {name, nullptr};
  static auto* app = new platform::GuiApplication(argc, argv);
  return *app;
}

CTick SaleBenchTick(int i)
{
  CTick tick;
  // 09:30 on, about two trades a second.
  tick.m_TimeCurrent = CMsTime(CGmtTime(kBenchDay.GetTime() + 9 * 3600 + 1800 + i / 2), (uint32_t)(i % 2) * 500);
  tick.m_fPrice = 10.0f + (float)(i * 7 % kLevelCount) / 100.0f;
  tick.m_fVolume = (float)(100 + i % 37);
  tick.m_fAmount = tick.m_fPrice * tick.m_fVolume;
  tick.m_iTradeKind = 1 + i % 2;
  return tick;
}

struct T_SaleBenchHub
{
  T_SaleBenchHub() : hub(&manager, nullptr, nullptr, nullptr)
  {
    SaleBenchApp();
    hubtest::BuildModel(hub.m_MerchManager, {{1, {L"600000", L"600001"}}});
    for (const auto& breed : hub.m_MerchManager.m_aBreeds)
      for (const auto& market : breed->m_aMarkets) {
        market->m_iMarketKind = 1;
        market->m_iTimeInit = 8 * 60;
        market->m_aOpenCloseTimes.Add(T_OpenCloseTime{9 * 60 + 30, 11 * 60 + 30});
        market->m_aOpenCloseTimes.Add(T_OpenCloseTime{13 * 60, 15 * 60});
        market->m_aRecentTradingDays.Add(kBenchDay);
      }
    hub.m_MerchManager.FindMerch(L"600000", 1, merch);
    hub.m_MerchManager.FindMerch(L"600001", 1, other);
    merch->m_iSaveDec = 2;
    auto quote = std::make_unique<CRealtimePrice>();
    quote->m_TimeCurrent = CMsTime(CGmtTime(kBenchDay.GetTime() + 14 * 3600));
    quote->m_fPricePrevClose = 11.0f;
    merch->m_pRealtimePrice = std::move(quote);
    merch->m_pTimeSales = std::make_unique<CMerchTimeSales>();
    for (int i = 0; i < kDayTicks; ++i) merch->m_pTimeSales->m_aTicks.Add(SaleBenchTick(i));
    hub.SetServerTimeForTest(CGmtTime(kBenchDay.GetTime() + 14 * 3600 + 1800));
    host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 1700, 1000), nullptr, 0);
    host.ShowWindow(SW_SHOWNA);
  }
  ~T_SaleBenchHub() { host.DestroyWindow(); }
  template <class View>
  void Create(View& view, const CRect& rc)
  {
    view.SetViewData(&hub);
    CRect screen = rc;
    host.ClientToScreen(&screen);
    view.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &host, screen, 10204);
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  }

  hubtest::FakeDataManager manager;
  CViewData hub;
  CMerch* merch = nullptr;
  CMerch* other = nullptr;
  CWnd host;
};

// Both views beside each other in the host window.
struct T_SaleBenchViews
{
  explicit T_SaleBenchViews(T_SaleBenchHub& b)
  {
    b.Create(sale, CRect(0, 0, 260, 600));
    b.Create(levels, CRect(300, 0, 600, 600));
  }
  ~T_SaleBenchViews()
  {
    sale.DestroyWindow();
    levels.DestroyWindow();
  }
  CIoViewTimeSale sale;
  CIoViewFenJiaBiao levels;
};

// (1) Both views switched to the merchandise afresh: each merges the whole day from the cache.
void BM_FreshViewsTakeTheDay(benchmark::State& state)
{
  T_SaleBenchHub b;
  T_SaleBenchViews v(b);
  CIoViewTimeSale& sale = v.sale;
  CIoViewFenJiaBiao& levels = v.levels;
  for (auto _ : state) {
    for (CIoViewBase* view : std::initializer_list<CIoViewBase*>{&sale, &levels}) {
      view->OnVDataMerchChanged(1, L"600001", b.other);
      view->OnVDataMerchChanged(1, L"600000", b.merch);
    }
    benchmark::DoNotOptimize(levels.GetLevels().GetSize());
  }
  if (levels.GetLevels().GetSize() != kLevelCount || sale.GetSingleGrid().GetRowCount() != 101)
    state.SkipWithError("the views did not take the day");
}
BENCHMARK(BM_FreshViewsTakeTheDay)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> StoredImages(const CTick* ticks, int count)
{
  std::vector<uint8_t> bytes;
  bytes.reserve((size_t)count * CTick::kStoredSize);
  platform::ByteWriter w(bytes);
  for (int i = 0; i < count; ++i) ticks[i].Encode(w);
  return bytes;
}

// Floor of (1): copying the stored images and one pass summing volumes by price level.
void BM_FreshViewsFloor(benchmark::State& state)
{
  T_SaleBenchHub b;
  const CTickArray& cache = b.merch->m_pTimeSales->m_aTicks;
  const std::vector<uint8_t> images = StoredImages(cache.GetData(), kDayTicks);
  std::vector<uint8_t> copy(images.size());
  std::vector<float> volumes(kLevelCount);
  for (auto _ : state) {
    std::memcpy(copy.data(), images.data(), images.size());
    std::fill(volumes.begin(), volumes.end(), 0.0f);
    for (int i = 0; i < kDayTicks; ++i) {
      const CTick& t = cache[i];
      volumes[(size_t)((int)(t.m_fPrice * 100.0f + 0.5f) - 1000) % kLevelCount] += t.m_fVolume;
    }
    benchmark::DoNotOptimize(copy.data());
    benchmark::DoNotOptimize(volumes.data());
  }
}
BENCHMARK(BM_FreshViewsFloor)->Unit(benchmark::kMillisecond);

// (2) Three new ticks on top of the day: both views' updates.
void BM_ThreeNewTicks(benchmark::State& state)
{
  T_SaleBenchHub b;
  T_SaleBenchViews v(b);
  CIoViewTimeSale& sale = v.sale;
  CIoViewFenJiaBiao& levels = v.levels;
  for (CIoViewBase* view : std::initializer_list<CIoViewBase*>{&sale, &levels}) view->OnVDataMerchChanged(1, L"600000", b.merch);
  CTickArray& cache = b.merch->m_pTimeSales->m_aTicks;
  int next = kDayTicks;
  for (auto _ : state) {
    for (int k = 0; k < 3; ++k) cache.Add(SaleBenchTick(next++));
    sale.OnVDataMerchTimeSalesUpdate(b.merch);
    levels.OnVDataMerchTimeSalesUpdate(b.merch);
  }
  if (sale.GetHeldTicks().GetSize() != next || levels.GetHeldTicks().GetSize() != next)
    state.SkipWithError("the new ticks were not appended");
}
BENCHMARK(BM_ThreeNewTicks)->Unit(benchmark::kMicrosecond);

// Floor of (2): the slice's stored images compared with memcmp.
void BM_ThreeNewTicksFloor(benchmark::State& state)
{
  T_SaleBenchHub b;
  const CTickArray& cache = b.merch->m_pTimeSales->m_aTicks;
  const std::vector<uint8_t> held = StoredImages(cache.GetData(), kDayTicks);
  const std::vector<uint8_t> slice = held;
  for (auto _ : state) benchmark::DoNotOptimize(std::memcmp(held.data(), slice.data(), held.size()));
}
BENCHMARK(BM_ThreeNewTicksFloor)->Unit(benchmark::kMicrosecond);

// (3) A page turn of a 1,600 x 900 multi-column table, painted (grabbed, so it paints offscreen too).
void BM_PageTurn(benchmark::State& state)
{
  T_SaleBenchHub b;
  CIoViewTimeSale sale;
  b.Create(sale, CRect(0, 0, 1600, 900));
  sale.OnVDataMerchChanged(1, L"600000", b.merch);
  if (!sale.IsMultiColumn()) state.SkipWithError("the table has one group");
  int step = -1;
  for (auto _ : state) {
    sale.PageTimeSales(step);
    step = -step;
    QImage picture = sale.GetWidget()->grab().toImage();
    benchmark::DoNotOptimize(picture.bits());
  }
  state.counters["ticks_per_page"] = sale.GetPageCapacity();
  sale.DestroyWindow();
}
BENCHMARK(BM_PageTurn)->Unit(benchmark::kMillisecond);

// Floor of (3): the same cells' texts drawn with QPainter alone into a 1,600 x 900 picture.
void BM_PageTurnFloor(benchmark::State& state)
{
  T_SaleBenchHub b;
  CIoViewTimeSale sale;
  b.Create(sale, CRect(0, 0, 1600, 900));
  sale.OnVDataMerchChanged(1, L"600000", b.merch);
  CGridCtrlNormalSys& grid = sale.GetMultiGrid();
  std::vector<QString> texts;
  std::vector<QRect> places;
  for (int row = 0; row < grid.GetRowCount(); ++row)
    for (int col = 0; col < grid.GetColumnCount(); ++col) {
      CRect rc;
      grid.GetCellRect(row, col, &rc);
      texts.push_back(QString::fromWCharArray(grid.GetItemText(row, col).GetString()));
      places.emplace_back(rc.left, rc.top, rc.Width(), rc.Height());
    }
  sale.DestroyWindow();
  QImage picture(1600, 900, QImage::Format_RGB32);
  for (auto _ : state) {
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    for (size_t i = 0; i < texts.size(); ++i) painter.drawText(places[i], Qt::AlignRight | Qt::AlignVCenter, texts[i]);
    painter.end();
    benchmark::DoNotOptimize(picture.bits());
  }
}
BENCHMARK(BM_PageTurnFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

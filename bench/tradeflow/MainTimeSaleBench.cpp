// The main-force list holding 3,000 trades over 500 merchandise: (1) a push of five trades (two already listed)
// into tab "所有", from the plug-in notice to the grid's refresh, beside inserting the same records into a sorted
// vector of 3,000 by binary search; (2) the grid rebuilt after a tab change and drawn, beside formatting the 150
// rows' texts with snprintf and drawing them with QPainter alone.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "hub/ViewData.h"
#include "ioview/tradeflow/IoViewMainTimeSale.h"
#include "model/Merch.h"
#include "model/MmiCommPlugIn.h"
#include "platform/gui/GuiApplication.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

constexpr int kMerchs = 500;
constexpr int kStart = 1773135000;  // 09:30 of a trading day, the exchanges' clock

platform::GuiApplication& MainTimeSaleBenchApp()
{
  static int argc = 1;
  static char name[] = "tradeflow_MainTimeSaleBench";
  static char* argv[] = {name, nullptr};
  static auto* app = new platform::GuiApplication(argc, argv);
  return *app;
}

struct T_MainForceBench
{
  T_MainForceBench() : hub(&manager, nullptr, nullptr, nullptr)
  {
    MainTimeSaleBenchApp();
    std::vector<CString> codes;
    for (int i = 0; i < kMerchs; ++i) codes.push_back(CString::Formatted(L"6%05d", i));
    hubtest::BuildModel(hub.m_MerchManager, {{1, codes}});
    for (int i = 0; i < kMerchs; ++i)
    {
      hub.m_MerchManager.FindMerch(codes[i], 1, merchs.emplace_back());
      merchs.back()->m_StrName = CString::Formatted(L"股票%d", i);
    }
    CIoViewBase::SetDocumentViewData(&hub);
    host.CreateEx(0, nullptr, L"bench", WS_POPUP, CRect(0, 0, 320, 2600), nullptr, 0);
    view.SetViewData(&hub);
    view.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &host, CRect(0, 0, 320, 2600), 10204);
    QCoreApplication::sendPostedEvents();
    for (int i = 0; i < CIoViewMainTimeSale::KMaxTrades; ++i)
    {
      T_MainMonitorItem item{kStart + i, 10.0f + (float)(i % 97) * 0.01f, 1000.0f + (float)(i % 13) * 100.0f,
                             (BYTE)(i % 2)};
      view.InsertTrade(merchs[(size_t)(i * 7 % kMerchs)], item, FALSE);
    }
    view.FillGrid();
  }
  hubtest::FakeDataManager manager;
  CViewData hub;
  std::vector<CMerch*> merchs;
  CWnd host;
  CIoViewMainTimeSale view;
  int next = kStart + CIoViewMainTimeSale::KMaxTrades;
};

T_MainForceBench& Bench()
{
  static auto* bench = new T_MainForceBench;
  return *bench;
}

// Five trades: two of the newest already listed, three new ones after them.
CMmiRespMainMonitor MakePush(T_MainForceBench& b)
{
  CMmiRespMainMonitor push;
  push.m_ePlugInType = EPTPushMainMonitor;
  const auto& trades = b.view.GetTrades();
  auto last = trades.rbegin();
  for (int k = 0; k < 2 && last != trades.rend(); ++k, ++last)
  {
    T_MainMonitorMerch listed;
    listed.m_iMarketId = 1;
    listed.m_StrCode = last->m_pMerch->m_StrCode;
    listed.m_aItems.push_back({last->m_iTime, last->m_fPrice, last->m_fVolume, (BYTE)last->m_iDirection});
    push.m_aMonitorData.push_back(listed);
  }
  for (int k = 0; k < 3; ++k)
  {
    T_MainMonitorMerch fresh;
    fresh.m_iMarketId = 1;
    fresh.m_StrCode = b.merchs[(size_t)(b.next % kMerchs)]->m_StrCode;
    fresh.m_aItems.push_back({b.next++, 11.11f, 5300.0f, (BYTE)(k % 2)});
    push.m_aMonitorData.push_back(fresh);
  }
  return push;
}

void BM_PushFiveTradesIntoAFullList(benchmark::State& state)
{
  T_MainForceBench& b = Bench();
  b.view.SelectTab(0);
  const int pushedBefore = b.view.GetPushedTradeCount();
  int pushes = 0;
  for (auto _ : state)
  {
    state.PauseTiming();
    const CMmiRespMainMonitor push = MakePush(b);
    state.ResumeTiming();
    b.view.OnVDataPluginPushUpdate(&push);
    ++pushes;
  }
  if (b.view.GetPushedTradeCount() - pushedBefore != 3 * pushes || (int)b.view.GetTrades().size() != CIoViewMainTimeSale::KMaxTrades ||
      b.view.GetGrid().GetRowCount() != CIoViewMainTimeSale::KMaxRows)
    state.SkipWithError("the push did not keep three new trades of five in a full list");
}
BENCHMARK(BM_PushFiveTradesIntoAFullList)->Unit(benchmark::kMicrosecond);

// The floor of (1): the same five records into a sorted vector of 3,000, by binary search, the oldest cut.
struct T_FloorTrade
{
  CMerch* merch;
  int time;
  float price, volume;
  int dir;
  bool operator==(const T_FloorTrade& o) const
  {
    return merch == o.merch && time == o.time && price == o.price && volume == o.volume && dir == o.dir;
  }
};

void BM_PushFloorSortedVector(benchmark::State& state)
{
  T_MainForceBench& b = Bench();
  std::vector<T_FloorTrade> list;
  for (const auto& t : b.view.GetTrades()) list.push_back({t.m_pMerch, t.m_iTime, t.m_fPrice, t.m_fVolume, t.m_iDirection});
  int next = list.back().time + 1;
  for (auto _ : state)
  {
    state.PauseTiming();
    std::vector<T_FloorTrade> five = {list[list.size() - 1], list[list.size() - 2]};
    for (int k = 0; k < 3; ++k) five.push_back({b.merchs[(size_t)(next % kMerchs)], next, 11.11f, 5300.0f, k % 2}), ++next;
    state.ResumeTiming();
    for (const T_FloorTrade& t : five)
    {
      auto at = std::upper_bound(list.begin(), list.end(), t.time, [](int time, const T_FloorTrade& x) { return time < x.time; });
      bool same = false;
      for (auto s = at; s != list.begin() && (s - 1)->time == t.time; --s)
        if (*(s - 1) == t) same = true;
      if (!same) list.insert(at, t);
    }
    if (list.size() > (size_t)CIoViewMainTimeSale::KMaxTrades) list.erase(list.begin(), list.end() - CIoViewMainTimeSale::KMaxTrades);
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_PushFloorSortedVector)->Unit(benchmark::kMicrosecond);

void BM_FillGridAfterATabChange(benchmark::State& state)
{
  T_MainForceBench& b = Bench();
  for (auto _ : state)
  {
    // A click on tab "所有": the 150 newest rows rebuilt from the list, then the grid's picture drawn.
    b.view.SelectTab(0);
    benchmark::DoNotOptimize(b.view.GetGrid().GetWidget()->grab());
  }
  if (b.view.GetGrid().GetRowCount() != CIoViewMainTimeSale::KMaxRows) state.SkipWithError("the grid lost its rows");
}
BENCHMARK(BM_FillGridAfterATabChange)->Unit(benchmark::kMicrosecond);

// The floor of (2): the 150 rows' four texts by snprintf, drawn by QPainter into a picture of the grid's size.
void BM_FillGridFloorPainter(benchmark::State& state)
{
  T_MainForceBench& b = Bench();
  std::vector<const CIoViewMainTimeSale::T_MainTimeSale*> rows;
  for (auto it = b.view.GetTrades().rbegin(); it != b.view.GetTrades().rend() && rows.size() < 150; ++it) rows.push_back(&*it);
  const QSize size = b.view.GetGrid().GetWidget()->size();
  QImage picture(size, QImage::Format_RGB32);
  QFont font(QStringLiteral("Sans"), 9);
  for (auto _ : state)
  {
    picture.fill(Qt::black);
    QPainter p(&picture);
    p.setFont(font);
    const int h = 18;
    int y = 0;
    char texts[4][64];
    for (auto r = rows.rbegin(); r != rows.rend(); ++r, y += h)
    {
      const auto* t = *r;
      std::snprintf(texts[0], sizeof texts[0], "%02d:%02d", t->m_iTime / 3600 % 24, t->m_iTime / 60 % 60);
      std::snprintf(texts[1], sizeof texts[1], "%ls", t->m_pMerch->m_StrName.GetString());
      std::snprintf(texts[2], sizeof texts[2], "%s", t->IsBuy() ? "主力买入" : "主力卖出");
      std::snprintf(texts[3], sizeof texts[3], "%0.2f/%0.0f", t->m_fPrice, t->m_fVolume / 100.0f);
      p.setPen(t->IsBuy() ? Qt::red : Qt::green);
      const int x[4] = {0, 40, 95, 150};
      for (int c = 0; c < 4; ++c) p.drawText(QRect(x[c], y, c == 3 ? 170 : 55, h), Qt::AlignLeft | Qt::AlignVCenter,
                                             QString::fromUtf8(texts[c]));
    }
    p.end();
    benchmark::DoNotOptimize(picture.bits());
  }
}
BENCHMARK(BM_FillGridFloorPainter)->Unit(benchmark::kMicrosecond);

}  // namespace

// The application before anything of the benchmarks: the fixture's views make fonts as they are constructed.
int main(int argc, char** argv)
{
  MainTimeSaleBenchApp();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

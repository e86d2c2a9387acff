// The quote report over a fake hub: one market of 5,000 merchandise with prices, a column set of 27
// columns (the 22 of the mainland stock set and five finance columns) and 50 visible rows. Each case is
// measured beside its floor in the same run and reports "ratio", its mean time over the floor's:
//   - a burst: every visible row gets a push of latest price, volume, amount and level-1 bid and ask, from
//     the first notice to the end of the grid's queued repaint (its timer handler called directly);
//     floor: drawing the visible rows' texts and backgrounds with QPainter alone;
//   - a steady load of 200 pushes a second over the visible rows for 10 s of injected time (the grid's
//     50 ms repaint and the flash timer run on the injected clock), as CPU time per second; floor: the same
//     drawing per 50 ms tick;
//   - applying a 5,000-row server-sort reply (rows set, every row refilled); floor: formatting 135,000
//     values with snprintf into one buffer;
//   - a local header-click sort of the 5,000 rows by a numeric column and by the name column; floors:
//     std::sort of the same floats and of precomputed collation keys.
#include <benchmark/benchmark.h>

#include <QCollator>
#include <QImage>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "controls/grid/GridCtrl.h"
#include "features/blocks/BlockConfig.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/report/ReportColumnValues.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/QtBridge.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

const int kMerchs = 5000;
const int kShownRows = 50;
const int kColWidth = 60;

platform::GuiApplication& App()
{
  static int argc = 1;
  static char name[] = "report_bench";
  static char* argv[] = {name, nullptr};
  static auto* app = new platform::GuiApplication(argc, argv);
  return *app;
}

double Since(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double CpuSeconds() { return (double)std::clock() / CLOCKS_PER_SEC; }

const wchar_t* const kNames[] = {L"浦发银行", L"白云机场", L"东风汽车", L"中国国贸", L"首创股份",
                                 L"上海机场", L"包钢股份", L"华能国际", L"皖通高速", L"华夏银行"};

// Made first, so that the application exists before any window or font.
struct T_AppFirst
{
  T_AppFirst() { App(); }
};

struct BenchReport
{
  BenchReport() : hub(&manager, nullptr, nullptr, nullptr)
  {
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    std::vector<CString> codes;
    for (int i = 0; i < kMerchs; ++i) codes.push_back(CString::Formatted(L"%06d", 600000 + i));
    hubtest::BuildModel(hub.m_MerchManager, {{1, codes}});
    hub.m_MerchManager.FindMarket(1, market);
    market->m_iMarketKind = 1;
    for (int i = 0; i < kMerchs; ++i) {
      CMerch* m = market->m_aMerchs[i].get();
      m->m_StrName = CString::Formatted(L"%s%d", kNames[(i * 7) % 10], i % 97);
      m->m_iSaveDec = 2;
      m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
      CRealtimePrice& p = *m->m_pRealtimePrice;
      p.m_fPricePrevClose = 10.0f + (float)(i % 300) / 10.0f;
      p.m_fPriceNew = p.m_fPricePrevClose * (1.0f + (float)((i * 37) % 200 - 100) / 1000.0f);
      p.m_fPriceOpen = p.m_fPricePrevClose;
      p.m_fPriceHigh = std::max(p.m_fPriceNew, p.m_fPriceOpen) + 0.1f;
      p.m_fPriceLow = std::min(p.m_fPriceNew, p.m_fPriceOpen) - 0.1f;
      p.m_fVolumeTotal = 1000.0f * (float)(i % 500 + 1);
      p.m_fAmount = p.m_fVolumeTotal * p.m_fPriceNew * 100;
      p.m_astBuyPrices[0] = {p.m_fPriceNew - 0.01f, 100, 3};
      p.m_astSellPrices[0] = {p.m_fPriceNew + 0.01f, 120, 4};
      merchs.push_back(m);
    }
    group.m_iType = 1;
    group.m_StrName = L"国内证券";
    CReportScheme::GetDefaultHeadInfo(1, group.m_aHeadInfos, group.m_iFixCol);
    for (int id : {77, 79, 84, 85, 89}) {
      T_HeadInfo column;
      column.InitFromHeader(id);
      group.m_aHeadInfos.Add(column);
    }
    for (int i = 0; i < group.m_aHeadInfos.GetSize(); ++i) group.m_aHeadInfos[i].m_iHeadWidth = kColWidth;
    columns = (int)group.m_aHeadInfos.GetSize();
    host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, columns * kColWidth + 40, 1400), nullptr, 0);
    view.SetViewData(&hub);
    CRect rc(0, 0, columns * kColWidth + 40, 1400);
    view.Create(WS_CHILD | WS_VISIBLE, &host, rc, 100);
    view.SetHeadInfo(group);
    Show(EBTMarket);
  }
  void Show(E_BlockType type, int id = -1)
  {
    T_BlockDesc desc;
    desc.m_eType = type;
    desc.m_iId = type == EBTMarket ? 1 : id;
    desc.m_StrBlockName = type == EBTMarket ? L"上证A股" : type == EBTLogicBlock ? L"全部" : L"自选";
    desc.m_pMarket = type == EBTMarket ? market : nullptr;
    for (CMerch* m : merchs) desc.m_aMerchs.Add(m);
    view.SetBlock(desc);
    // Exactly 50 data rows on screen.
    CGridCtrl& grid = view.GetGrid();
    const int height = grid.GetRowHeight(0) + kShownRows * grid.GetRowHeight(1);
    view.MoveWindow(0, 0, columns * kColWidth + 40, height + 18, TRUE);
    view.SendMessage(WM_TIMER, KTimerIdReportRequest, 0);
    Paint();
  }
  void Paint()
  {
    QImage image(columns * kColWidth + 40, 1400, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&image);
    view.GetGrid().OnDraw(&dc);
  }
  // A push of latest price, volume, amount and level-1 bid and ask for one merchandise.
  void Push(CMerch* m, int step)
  {
    CRealtimePrice& p = *m->m_pRealtimePrice;
    p.m_fPriceNew += (step % 2) ? 0.01f : -0.01f;
    p.m_fVolumeTotal += 100;
    p.m_fAmount += 100 * p.m_fPriceNew;
    p.m_astBuyPrices[0].m_fPrice = p.m_fPriceNew - 0.01f;
    p.m_astSellPrices[0].m_fPrice = p.m_fPriceNew + 0.01f;
    detail = p;
    detail.m_aiExtra[0] = (1 << 1) | (1 << 10) | (1 << 11);
    detail.m_aiExtra[1] = 1 << (36 - 32);
    detail.m_aiExtra[2] = 1 << (72 - 64);
    view.OnVDataRealtimePriceDetailUpdate(m, &detail);
  }
  void RepaintQueued() { view.GetGrid().SendMessage(WM_TIMER, CGridCtrl::kRedrawQueueTimer, 0); }

  T_AppFirst app;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CFaceScheme face;
  CMarket* market = nullptr;
  std::vector<CMerch*> merchs;
  T_HeadInfoGroup group;
  int columns = 0;
  CWnd host;
  CIoViewReport view;
  CRealtimePrice detail;
};

BenchReport& Report()
{
  static auto* report = new BenchReport;
  return *report;
}

std::vector<CMerch*> Visible(BenchReport& r)
{
  CArray<CMerch*, CMerch*> list;
  r.view.GetVisibleMerchs(list);
  return std::vector<CMerch*>(list.GetData(), list.GetData() + list.GetSize());
}

// The floor of drawing the visible rows: each cell's background and right-aligned text.
void FloorDraw(QPainter& painter, const std::vector<QString>& texts, int rows, int cols)
{
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const QRect rect(c * kColWidth, r * 20, kColWidth, 20);
      painter.fillRect(rect, QColor(0, 0, 0));
      painter.setPen(QColor(255, 60, 60));
      painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, texts[(r * cols + c) % texts.size()]);
    }
}

std::vector<QString> FloorTexts(BenchReport& r)
{
  std::vector<QString> texts;
  for (CMerch* m : Visible(r))
    for (int c = 0; c < r.columns; ++c) {
      T_CellValue value;
      T_ReportValueContext context;
      GetReportCellValue(m, r.view.GetColumnId(c), context, value);
      texts.push_back(platform::ToQString(value.strText));
    }
  return texts;
}

// ---- burst ----

double g_burstFloor = 0;

void BM_BurstFloor(benchmark::State& state)
{
  BenchReport& r = Report();
  const std::vector<QString> texts = FloorTexts(r);
  QImage image(r.columns * kColWidth, kShownRows * 20, QImage::Format_RGB32);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    QPainter painter(&image);
    FloorDraw(painter, texts, kShownRows, r.columns);
    painter.end();
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  g_burstFloor = total / (double)state.iterations();
}

void BM_Burst(benchmark::State& state)
{
  BenchReport& r = Report();
  const std::vector<CMerch*> visible = Visible(r);
  double total = 0;
  int step = 0;
  for (auto _ : state) {
    ++step;
    const auto start = std::chrono::steady_clock::now();
    for (CMerch* m : visible) r.Push(m, step);
    r.RepaintQueued();
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  const double mean = total / (double)state.iterations();
  if (g_burstFloor > 0) state.counters["ratio"] = mean / g_burstFloor;
  state.counters["rows"] = (double)visible.size();
}

// ---- steady load: 200 pushes a second for 10 s of injected time ----

double g_loadFloor = 0;

void BM_LoadFloor(benchmark::State& state)
{
  BenchReport& r = Report();
  const std::vector<QString> texts = FloorTexts(r);
  QImage image(r.columns * kColWidth, kShownRows * 20, QImage::Format_RGB32);
  double total = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    // 200 ticks of 50 ms, each drawing the 10 rows pushed in it.
    for (int tick = 0; tick < 200; ++tick) {
      QPainter painter(&image);
      FloorDraw(painter, texts, 10, r.columns);
    }
    const double perSecond = (CpuSeconds() - start) / 10.0;
    total += perSecond;
    state.SetIterationTime(perSecond);
  }
  g_loadFloor = total / (double)state.iterations();
}

void BM_Load(benchmark::State& state)
{
  BenchReport& r = Report();
  const std::vector<CMerch*> visible = Visible(r);
  double total = 0;
  int step = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    for (int tick = 0; tick < 200; ++tick) {
      for (int k = 0; k < 10; ++k) r.Push(visible[(tick * 10 + k) % visible.size()], ++step);
      r.RepaintQueued();
      if (tick % 5 == 0) r.view.SendMessage(WM_TIMER, KTimerIdReportFlash, 0);
    }
    const double perSecond = (CpuSeconds() - start) / 10.0;
    total += perSecond;
    state.SetIterationTime(perSecond);
  }
  const double mean = total / (double)state.iterations();
  if (g_loadFloor > 0) state.counters["ratio"] = mean / g_loadFloor;
}

// ---- server-sort reply ----

double g_replyFloor = 0;

void BM_ReplyFloor(benchmark::State& state)
{
  BenchReport& r = Report();
  std::vector<char> buffer(kMerchs * r.columns * 16);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    size_t at = 0;
    for (int i = 0; i < kMerchs; ++i)
      for (int c = 0; c < r.columns; ++c)
        at += (size_t)std::snprintf(buffer.data() + at, 16, "%.2f", (double)(i * 31 + c) / 100.0);
    benchmark::DoNotOptimize(at);
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  g_replyFloor = total / (double)state.iterations();
}

void BM_Reply(benchmark::State& state)
{
  BenchReport& r = Report();
  // A configured block of every stock, sorted on the server by the latest price, then replies in alternating
  // orders.
  std::string xml = "<XMLDATA><b0 name=\"行业板块\" id=\"2\"><b1 n=\"全部\" id=\"77\" t=\"0\">";
  for (int i = 0; i < kMerchs; ++i) xml += "<m c=\"" + std::to_string(600000 + i) + "\" m=\"1\"/>";
  xml += "</b1></b0></XMLDATA>";
  CBlockConfig* config = CBlockConfig::Instance();
  config->SetMerchModel(&r.hub.m_MerchManager);
  if (config->LoadFromBytes(platform::WideToGbk(platform::Utf8ToWide(xml.c_str()))) != 1) {
    state.SkipWithError("block configuration");
    return;
  }
  r.Show(EBTLogicBlock, 77);
  int latest = 0;
  for (int c = 0; c < r.columns; ++c)
    if (r.view.GetColumnId(c) == CReportScheme::ERHPriceNew) latest = c;
  CCellID header(0, latest);
  r.view.OnFixedRowClick(header);
  const CMmiReqBlockReport req = r.view.GetBlockReportRequest();
  CArray<CMerch*, CMerch*> forward, backward;
  for (int i = 0; i < kMerchs; ++i) {
    forward.Add(r.merchs[i]);
    backward.Add(r.merchs[kMerchs - 1 - i]);
  }
  double total = 0;
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    const auto start = std::chrono::steady_clock::now();
    r.view.OnVDataBlockSortUpdate(req.m_iBlockId, req.m_eSortType, req.m_bDescSort, req.m_iStart, kMerchs,
                                  flip ? backward : forward);
    r.Paint();
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  const double mean = total / (double)state.iterations();
  if (g_replyFloor > 0) state.counters["ratio"] = mean / g_replyFloor;
  r.Show(EBTMarket);
  CBlockConfig::DeleteInstance();
}

// ---- local sorts ----

double g_sortNumberFloor = 0;
double g_sortTextFloor = 0;

void BM_SortNumberFloor(benchmark::State& state)
{
  BenchReport& r = Report();
  std::vector<float> values;
  for (CMerch* m : r.merchs) values.push_back(m->m_pRealtimePrice->m_fVolumeTotal);
  double total = 0;
  for (auto _ : state) {
    std::vector<float> copy = values;
    const auto start = std::chrono::steady_clock::now();
    std::sort(copy.begin(), copy.end(), std::greater<float>());
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  g_sortNumberFloor = total / (double)state.iterations();
}

void BM_SortTextFloor(benchmark::State& state)
{
  BenchReport& r = Report();
  QCollator collator{QLocale(QStringLiteral("zh_CN"))};
  std::vector<QCollatorSortKey> keys;
  for (CMerch* m : r.merchs) keys.push_back(collator.sortKey(platform::ToQString(m->m_StrName)));
  double total = 0;
  for (auto _ : state) {
    std::vector<QCollatorSortKey> copy = keys;
    const auto start = std::chrono::steady_clock::now();
    std::sort(copy.begin(), copy.end(), [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  g_sortTextFloor = total / (double)state.iterations();
}

void SortLoop(benchmark::State& state, int columnId, double floor)
{
  BenchReport& r = Report();
  r.Show(EBTUserBlock);
  int col = 0;
  for (int c = 0; c < r.columns; ++c)
    if (r.view.GetColumnId(c) == columnId) col = c;
  double total = 0;
  for (auto _ : state) {
    CCellID header(0, col);
    const auto start = std::chrono::steady_clock::now();
    r.view.OnFixedRowClick(header);
    const double seconds = Since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  const double mean = total / (double)state.iterations();
  if (floor > 0) state.counters["ratio"] = mean / floor;
}

void BM_SortNumber(benchmark::State& state) { SortLoop(state, CReportScheme::ERHVolumeTotal, g_sortNumberFloor); }
void BM_SortName(benchmark::State& state) { SortLoop(state, CReportScheme::ERHName, g_sortTextFloor); }

BENCHMARK(BM_BurstFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Burst)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Load)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplyFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reply)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortNumberFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortNumber)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortTextFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortName)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

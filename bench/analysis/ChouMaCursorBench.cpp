// A cursor move over the K-line chart as the chip view of 300 x 800 pixels sees it: the K-line view posts message
// 1466 with the price and the bar time under the pointer (each move to another bar, so the distribution over the
// 600 bars ending there is computed again), the message is handled (the chip views of the page and group looked up
// and told) and the chip view's whole picture drawn at once (grabbed, so it paints offscreen too). Beside it the floor: the same decays and additions as plain loops
// over contiguous float arrays, and QPainter filling one bar per level into a 300 x 800 picture. The K-line view
// beside the chip view shows 1,000 day bars; both live in one page, in group 1.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "hub/ViewData.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/analysis/IoViewChouMa.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/MDIFrameWnd.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

constexpr int kChipWidth = 300;
constexpr int kChipHeight = 800;
constexpr int kBars = 1000;

platform::GuiApplication& ChipBenchApp()
{
  static int argc = 1;
  static char name[] = "analysis_ChouMaCursorBench";
  static char* argv[] = {name, nullptr};
  static auto* app = new platform::GuiApplication(argc, argv);
  return *app;
}

CKLine ChipBenchBar(int i)
{
  CKLine k;
  k.m_TimeCurrent = CGmtTime(CGmtTime(2025, 1, 2, 0, 0, 0).GetTime() + (int64_t)i * 86400);
  const float mid = 10.0f + 2.0f * std::sin(i * 0.05f) + 0.5f * std::sin(i * 0.31f);
  k.m_fPriceOpen = mid - 0.05f;
  k.m_fPriceClose = mid + 0.05f;
  k.m_fPriceHigh = mid + 0.2f + 0.1f * (float)(i % 3);
  k.m_fPriceLow = mid - 0.2f - 0.1f * (float)(i % 2);
  k.m_fPriceAvg = mid;
  k.m_fVolume = 1000.0f + 37.0f * (float)(i % 11);
  k.m_fAmount = k.m_fVolume * mid;
  return k;
}

struct T_ChipBenchPage
{
  T_ChipBenchPage() : hub(&manager, nullptr, nullptr, nullptr)
  {
    hubtest::BuildModel(hub.m_MerchManager, {{1, {L"600000"}}});
    hub.m_MerchManager.FindMerch(L"600000", 1, merch);
    merch->m_iSaveDec = 2;
    merch->m_pMarket->m_iMarketKind = 1;
    auto node = std::make_unique<CMerchKLineNode>();
    node->m_iMarketId = 1;
    node->m_StrCode = L"600000";
    node->m_eKLineTypeBase = EKTBDay;
    for (int i = 0; i < kBars; ++i) node->m_aKLines.Add(ChipBenchBar(i));
    merch->m_aKLineNodes.push_back(std::move(node));
    hub.SetServerTimeForTest(CGmtTime(2028, 3, 2, 2, 0, 0));
    CIoViewBase::SetDocumentViewData(&hub);

    // A page of its own holding both views in group 1, as the shipped chip page does.
    frame.LoadFrame(128, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    frame.MoveWindow(0, 0, 1400, 1100);
    page = new CMPIChildFrame;
    page->Create(nullptr, L"qlnx", WS_VISIBLE, CRect(0, 0, 600 + kChipWidth, kChipHeight), &frame);
    group.SetGroupId(1);
    kline.SetViewData(&hub);
    kline.SetIoViewManager(&group);
    kline.Create(WS_CHILD | WS_VISIBLE, page, CRect(0, 0, 600, kChipHeight), 10301);
    chip.SetViewData(&hub);
    chip.SetIoViewManager(&group);
    chip.Create(WS_CHILD | WS_VISIBLE, page, CRect(600, 0, 600 + kChipWidth, kChipHeight), 10302);
    kline.SetNodeNumber(200);
    kline.OnVDataMerchChanged(1, L"600000", merch);
    chip.OnVDataMerchChanged(1, L"600000", merch);
    kline.SetRedrawFlags(CIoViewChart::KRedrawAll);
    kline.DrawChart();
    chip.AttachKLineView(&kline);
    chip.UpdateWindow();
  }
  ~T_ChipBenchPage() { CIoViewBase::SetDocumentViewData(nullptr); }

  hubtest::FakeDataManager manager;
  CViewData hub;
  CMerch* merch = nullptr;
  CMDIFrameWnd frame;
  CMPIChildFrame* page = nullptr;
  CIoViewManager group;
  CIoViewKLine kline;
  CIoViewChouMa chip;
};

T_ChipBenchPage& ChipPage()
{
  // The application exists before the views are constructed (they take their fonts then).
  ChipBenchApp();
  static T_ChipBenchPage page;
  return page;
}

// The notice of a move to another bar (alternating between bars 799 and 800), posted as the K-line view posts it,
// handled, and the paint.
void BM_CursorToPaintedChipView(benchmark::State& state)
{
  T_ChipBenchPage& page = ChipPage();
  if (CMPIChildFrame::FindPageOf(&page.chip) != page.page || page.chip.GetGroupId() != 1) {
    state.SkipWithError("the views are not in one page and group");
    return;
  }
  int i = 0;
  const int paintsBefore = page.chip.GetFullPaints();
  for (auto _ : state) {
    const int bar = 799 + (i++ & 1);
    page.kline.PostChouMaNotify(2, 10.0f + 0.01f * (float)(i & 7), (int32_t)ChipBenchBar(bar).m_TimeCurrent.GetTime());
    QCoreApplication::sendPostedEvents();
    // The view's whole picture drawn at once (grab paints the widget as the window system would).
    benchmark::DoNotOptimize(page.chip.GetWidget()->grab());
  }
  // The move must have reached the view: it computed over the 600 bars ending at the bar.
  if (page.chip.GetKLineView() != &page.kline || page.chip.GetUsedBarCount() != 600 ||
      page.chip.GetCursorTime() != ChipBenchBar(799 + ((i - 1) & 1)).m_TimeCurrent)
    state.SkipWithError("the chip view did not take the cursor move");
  // Every move painted the whole view (a paint the window system asked for besides may add to the count).
  else if (page.chip.GetFullPaints() - paintsBefore < i)
    state.SkipWithError("the chip view was not painted after each move");
}
BENCHMARK(BM_CursorToPaintedChipView)->Unit(benchmark::kMicrosecond);

// The floor: the distribution over the same 600 bars (bars 201..800) with the default far list's snapshots as plain
// loops over float arrays, then one filled bar per level into a 300 x 800 picture.
void BM_CursorFloor(benchmark::State& state)
{
  const int first = 201, n = 600, levels = 600;
  std::vector<CKLine> bars;
  for (int i = first; i < first + n; ++i) bars.push_back(ChipBenchBar(i));
  float lo = 1e30f, hi = -1e30f, sum = 0.0f;
  for (const CKLine& k : bars) {
    lo = std::min(lo, k.m_fPriceLow);
    hi = std::max(hi, k.m_fPriceHigh);
    sum += k.m_fVolume;
  }
  const float w = (hi - lo) / levels;
  std::vector<float> main(levels);
  std::vector<std::vector<float>> snaps(6, std::vector<float>(levels));
  const int ends[6] = {n - 100, n - 60, n - 30, n - 20, n - 10, n - 5};
  QImage picture(kChipWidth, kChipHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    std::fill(main.begin(), main.end(), 0.0f);
    double factors[6] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    int taken = 0;
    for (int b = 0; b < n; ++b) {
      while (taken < 6 && b == ends[taken]) snaps[taken++] = main;
      const CKLine& k = bars[b];
      const float keep = 1.0f - k.m_fVolume / sum;
      for (int l = 0; l < levels; ++l) main[l] *= keep;
      const int h = std::min(levels - 1, (int)((k.m_fPriceHigh - lo) / w)), d = (int)((k.m_fPriceLow - lo) / w);
      const float per = k.m_fVolume / (float)(h - d + 1);
      for (int l = d; l <= h; ++l) main[l] += per;
      for (int s = 0; s < taken; ++s) factors[s] *= keep;
    }
    // A snapshot only decays after it is taken: scaled once.
    for (int s = 0; s < taken; ++s)
      for (int l = 0; l < levels; ++l) snaps[s][l] *= (float)factors[s];
    float top = 0.0f;
    for (float v : main) top = std::max(top, v);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    for (int l = 0; l < levels; ++l) {
      const int y = kChipHeight - 1 - l * kChipHeight / levels;
      const int width = top > 0.0f ? (int)(main[l] / top * (float)(kChipWidth - 20)) : 0;
      painter.fillRect(0, y, width, 1, l % 2 ? QColor(0xE0, 0x40, 0x20) : QColor(0x20, 0x60, 0xE0));
    }
    painter.end();
    benchmark::DoNotOptimize(picture.bits());
    benchmark::DoNotOptimize(snaps.data());
  }
}
BENCHMARK(BM_CursorFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

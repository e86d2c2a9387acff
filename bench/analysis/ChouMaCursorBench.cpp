// A cursor move over the K-line chart as the chip view of 300 x 800 pixels sees it: the notice with the price and
// the bar time under the pointer (each move to another bar, so the distribution over the 600 bars ending there is
// computed again), and the view painted at once. Beside it the floor: a 300 x 800 picture cleared once. The K-line view beside the
// chip view shows 1,000 day bars.
#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>
#include <cstdio>
#include <memory>

#include "hub/ViewData.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "ioview/analysis/IoViewChouMa.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "platform/gui/GuiApplication.h"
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

    host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600 + kChipWidth, kChipHeight), nullptr, 0);
    kline.SetViewData(&hub);
    kline.Create(WS_CHILD | WS_VISIBLE, &host, CRect(0, 0, 600, kChipHeight), 10301);
    chip.SetViewData(&hub);
    chip.Create(WS_CHILD | WS_VISIBLE, &host, CRect(600, 0, 600 + kChipWidth, kChipHeight), 10302);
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
  CWnd host;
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

// The notice of a move to another bar (alternating between bars 799 and 800) and the paint.
void BM_CursorToPaintedChipView(benchmark::State& state)
{
  T_ChipBenchPage& page = ChipPage();
  int i = 0;
  for (auto _ : state) {
    const int bar = 799 + (i++ & 1);
    page.chip.OnKLineCursorMoved(&page.kline, 10.0f + 0.01f * (float)(i & 7), (int32_t)ChipBenchBar(bar).m_TimeCurrent.GetTime());
    page.chip.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  // The move must have reached the view: it computed over the 600 bars ending at the bar.
  if (page.chip.GetKLineView() != &page.kline || page.chip.GetUsedBarCount() != 600)
    state.SkipWithError("the chip view did not take the cursor move");
}
BENCHMARK(BM_CursorToPaintedChipView)->Unit(benchmark::kMicrosecond);

// The floor: the least a paint of the view's size does, a 300 x 800 picture cleared. (The computation alone over
// the same bars is benchmark BM_CalcChouMa of ChouMaBench.)
void BM_CursorFloor(benchmark::State& state)
{
  QImage picture(kChipWidth, kChipHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    picture.fill(Qt::black);
    benchmark::DoNotOptimize(picture.bits());
  }
}
BENCHMARK(BM_CursorFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

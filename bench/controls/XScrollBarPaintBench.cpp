// Painting a horizontal scroll bar of 600 x 15 pixels, plain (white background: the pictures as they
// are) and recoloured to a dark background, side by side. The recoloured pictures are kept per colour,
// so the two should cost about the same; the ratio is reported as the "ratio" counter of the
// recoloured case (its time over the plain case's time of the same run).
#include <benchmark/benchmark.h>

#include <QImage>

#include <chrono>
#include <memory>

#include "controls/XScrollBar.h"
#include "platform/gui/DC.h"
#include "bench/common/GuiBenchMain.h"
#include "platform/gui/GuiApplication.h"

namespace {

using benchgui::App;

// A bar in a hidden top-level window, painted into a picture of its size.
struct PaintedBar
{
  explicit PaintedBar(COLORREF bk)
  {
    App();
    host.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 700, 100), nullptr, 0);
    bar.Create(WS_CHILD | WS_VISIBLE, &host, CRect(0, 0, 0, 0), 10204);
    bar.SetBkColor(bk);
    bar.SetScrollRange(0, 1000);
    bar.MoveBar(CRect(0, 0, 600, 15));
    bar.SetScrollPos(400);
    image = QImage(600, 15, QImage::Format_RGB32);
    dc.AttachImage(&image);
  }
  double PaintOnce()
  {
    const auto start = std::chrono::steady_clock::now();
    bar.DrawBar(&dc);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  CWnd host;
  CXScrollBar bar;
  QImage image;
  CDC dc;
};

double g_plainSeconds = 0;

void BM_PaintPlain(benchmark::State& state)
{
  PaintedBar bar(RGB(255, 255, 255));
  double total = 0;
  for (auto _ : state) total += bar.PaintOnce();
  g_plainSeconds = total / (double)state.iterations();
}

void BM_PaintRecoloured(benchmark::State& state)
{
  PaintedBar bar(RGB(0, 0, 0));
  double total = 0;
  for (auto _ : state) total += bar.PaintOnce();
  const double mean = total / (double)state.iterations();
  if (g_plainSeconds > 0) state.counters["ratio"] = mean / g_plainSeconds;
}

BENCHMARK(BM_PaintPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintRecoloured)->Unit(benchmark::kMicrosecond);

}  // namespace

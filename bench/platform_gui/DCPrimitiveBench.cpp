// The pixel work of a pushed price's repaint on a 1,600 x 900 chart, through CDC, each beside its floor: the same
// pixels written with memset / memcpy row by row. The parts are those a K-line page repaints when the last bar
// changes (the last bar's column through every region, the right value axis, title rows). A ratio near 1 says the
// call costs its pixels and nothing more. Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/Pen.h"
#include "platform/gui/Rgn.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
const CRect kParts[] = {{1376, 0, 1414, 887}, {121, 1, 392, 48},  {1556, 0, 1600, 887}, {0, 0, 1, 887},
                        {0, 763, 134, 785},   {0, 643, 166, 665}, {0, 523, 249, 545},   {0, 403, 188, 425}};

platform::GuiApplication& App()
{
  static int argc = 1;
  static char name[] = "platform_gui_primitive_bench";
  static char* argv[] = {name, nullptr};
  static platform::GuiApplication app(argc, argv);
  return app;
}

// A chart-sized memory DC clipped to the parts.
struct Surface
{
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
  Surface()
  {
    App();
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    old = dc.SelectObject(&bitmap);
  }
  ~Surface() { dc.SelectObject(old); }
  void ClipToParts()
  {
    CRgn all;
    all.CreateRectRgn(0, 0, 0, 0);
    for (const CRect& part : kParts) {
      CRgn one;
      one.CreateRectRgn(part.left, part.top, part.right, part.bottom);
      all.CombineRgn(&all, &one, RGN_OR);
    }
    dc.SelectClipRgn(&all);
  }
  // The picture's rows, taken once: the floors write them without asking the picture again.
  uchar* bits = nullptr;
  uint32_t* Row(int y)
  {
    if (!bits) bits = bitmap.GetImage()->bits();
    return reinterpret_cast<uint32_t*>(bits + y * kWidth * 4);
  }
};

void BM_PartsFill(benchmark::State& state)
{
  Surface s;
  s.ClipToParts();
  for (auto _ : state) {
    s.dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PartsFill)->Unit(benchmark::kMicrosecond);

void BM_PartsFillFloor(benchmark::State& state)
{
  Surface s;
  for (auto _ : state) {
    for (const CRect& part : kParts)
      for (int y = part.top; y < part.bottom; y++) std::memset(s.Row(y) + part.left, 0xFF, part.Width() * 4);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PartsFillFloor)->Unit(benchmark::kMicrosecond);

// Each part from a chart buffer to a window's picture, as the repaint hands them over.
void BM_PartsCopy(benchmark::State& state)
{
  Surface chart, window;
  for (auto _ : state) {
    for (const CRect& part : kParts)
      window.dc.BitBlt(part.left, part.top, part.Width(), part.Height(), &chart.dc, part.left, part.top, SRCCOPY);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PartsCopy)->Unit(benchmark::kMicrosecond);

void BM_PartsCopyFloor(benchmark::State& state)
{
  Surface chart, window;
  for (auto _ : state) {
    for (const CRect& part : kParts)
      for (int y = part.top; y < part.bottom; y++)
        std::memcpy(window.Row(y) + part.left, chart.Row(y) + part.left, part.Width() * 4);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PartsCopyFloor)->Unit(benchmark::kMicrosecond);

// Grid and frame lines of a solid one-pixel pen within the parts: a row across each part every fourth line, and
// each part's left and right edges.
void BM_StraightLines(benchmark::State& state)
{
  Surface s;
  s.ClipToParts();
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  s.dc.SelectObject(&pen);
  for (auto _ : state) {
    for (const CRect& part : kParts) {
      for (int y = part.top; y < part.bottom; y += 4) {
        s.dc.MoveTo(part.left, y);
        s.dc.LineTo(part.right, y);
      }
      s.dc.MoveTo(part.left, part.top);
      s.dc.LineTo(part.left, part.bottom);
      s.dc.MoveTo(part.right - 1, part.bottom - 1);
      s.dc.LineTo(part.right - 1, part.top - 1);
    }
    benchmark::ClobberMemory();
  }
  s.dc.SelectStockObject(BLACK_PEN);
}
BENCHMARK(BM_StraightLines)->Unit(benchmark::kMicrosecond);

void BM_StraightLinesFloor(benchmark::State& state)
{
  Surface s;
  for (auto _ : state) {
    for (const CRect& part : kParts) {
      for (int y = part.top; y < part.bottom; y += 4) std::memset(s.Row(y) + part.left, 0xFF, part.Width() * 4);
      for (int y = part.top; y < part.bottom; y++) {
        s.Row(y)[part.left] = 0xFFFFFFFFu;
        s.Row(y)[part.right - 1] = 0xFFFFFFFFu;
      }
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StraightLinesFloor)->Unit(benchmark::kMicrosecond);

// Collects each run's time to print every case beside its floor.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override
  {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
};

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-28s %10s %10s %8s\n", "Push repaint's pixels", "us", "floor us", "ratio");
  for (const char* name : {"BM_PartsFill", "BM_PartsCopy", "BM_StraightLines"}) {
    const auto it = reporter.times.find(name);
    const auto floor = reporter.times.find(std::string(name) + "Floor");
    if (it == reporter.times.end() || floor == reporter.times.end() || floor->second <= 0) continue;
    std::printf("%-28s %10.1f %10.1f %8.2f\n", name + 3, it->second, floor->second, it->second / floor->second);
  }
  std::fflush(stdout);
  benchmark::Shutdown();
  return 0;
}

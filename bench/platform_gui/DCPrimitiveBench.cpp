// The pixel work of a pushed price's repaint on a 1,600 x 900 chart, through CDC, each beside its floor: the same
// pixels written with memset / memcpy row by row. The parts are those a K-line page repaints when the last bar
// changes (the last bar's column through every region, the right value axis, title rows), and its texts (through the
// painter and copied from the pixels they left over the same background). A ratio near 1 says the call costs its
// pixels and nothing more. Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>
#include <map>
#include <string>

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/Pen.h"
#include "platform/gui/Font.h"
#include "platform/gui/Rgn.h"
#include "platform/gui/TestHooks.h"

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

// Curves through the last bar's column, as the indicator drawers hand them over for a push: eight points a curve,
// six pixels apart, mostly slanted, once per region band, in a solid one-pixel pen within the parts.
const std::vector<std::vector<POINT>>& Curves()
{
  static const std::vector<std::vector<POINT>> curves = [] {
    std::vector<std::vector<POINT>> c;
    const int bands[][2] = {{60, 380}, {410, 520}, {530, 640}, {650, 760}, {770, 880}};
    unsigned seed = 12345;
    for (const auto& band : bands)
      for (int curve = 0; curve < 4; curve++) {
        std::vector<POINT> points;
        for (int i = 0; i < 8; i++) {
          seed = seed * 1103515245u + 12345u;
          points.push_back(POINT{1372 + i * 6, band[0] + (int)((seed >> 8) % (unsigned)(band[1] - band[0]))});
        }
        c.push_back(std::move(points));
      }
    return c;
  }();
  return curves;
}

void SlantedCase(benchmark::State& state, bool direct)
{
  Surface s;
  s.ClipToParts();
  CPen pen(PS_SOLID, 1, RGB(255, 255, 0));
  s.dc.SelectObject(&pen);
  platform::SetDirectLines(direct);
  for (auto _ : state) {
    for (const std::vector<POINT>& curve : Curves()) s.dc.Polyline(curve.data(), (int)curve.size());
    benchmark::ClobberMemory();
  }
  platform::SetDirectLines(true);
  s.dc.SelectStockObject(BLACK_PEN);
}
void BM_SlantedCurves(benchmark::State& state) { SlantedCase(state, true); }
BENCHMARK(BM_SlantedCurves)->Unit(benchmark::kMicrosecond);
void BM_SlantedCurvesPainter(benchmark::State& state) { SlantedCase(state, false); }
BENCHMARK(BM_SlantedCurvesPainter)->Unit(benchmark::kMicrosecond);

// The floor: the pixels the curves set, found once, written from a list.
void BM_SlantedCurvesFloor(benchmark::State& state)
{
  Surface s;
  s.ClipToParts();
  s.dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(0, 0, 0));
  CPen pen(PS_SOLID, 1, RGB(255, 255, 0));
  s.dc.SelectObject(&pen);
  for (const std::vector<POINT>& curve : Curves()) s.dc.Polyline(curve.data(), (int)curve.size());
  s.dc.SelectStockObject(BLACK_PEN);
  std::vector<uint32_t*> pixels;
  for (int y = 0; y < kHeight; y++)
    for (int x = 0; x < kWidth; x++)
      if ((s.Row(y)[x] & 0xFFFFFFu) != 0) pixels.push_back(s.Row(y) + x);
  for (auto _ : state) {
    for (uint32_t* p : pixels) *p = 0xFFFFFF00u;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SlantedCurvesFloor)->Unit(benchmark::kMicrosecond);

// The texts of the push: the value axis's labels and the title rows' values, over the chart's black in the parts.
struct PushText
{
  int x, y;
  CString text;
};

const std::vector<PushText>& PushTexts()
{
  static const std::vector<PushText> texts = [] {
    std::vector<PushText> t;
    for (int i = 0; i < 36; i++) {
      wchar_t label[16];
      std::swprintf(label, 16, L"%.2f", 18.0 + i * 0.12);
      t.push_back({1560, 6 + i * 24, label});
    }
    t.push_back({124, 4, L"MA5:20.13  MA10:20.11  MA20:20.05  MA60:19.98"});
    t.push_back({124, 24, L"开:20.02 高:20.19 收:20.13 低:19.97"});
    const wchar_t* subs[] = {L"VOL 12345.00 MA5:11876.20", L"RSI(6,12,24) 55.12 53.40 51.09",
                             L"KDJ(9,3,3) K:45.21 D:47.80 J:40.03", L"MACD(12,26,9) DIF:0.05 DEA:0.03"};
    const int rows[] = {765, 645, 525, 405};
    for (int k = 0; k < 4; k++) t.push_back({2, rows[k], subs[k]});
    return t;
  }();
  return texts;
}

struct TextSurface : Surface
{
  CFont font;
  CFont* oldFont = nullptr;
  TextSurface()
  {
    LOGFONT lf{};
    lf.lfHeight = -12;
    font.CreateFontIndirect(&lf);
    oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(192, 192, 192));
    ClipToParts();
  }
  ~TextSurface() { dc.SelectObject(oldFont); }
  void Background()
  {
    for (const CRect& part : kParts) dc.FillSolidRect(part, RGB(0, 0, 0));
  }
  void Draw()
  {
    for (const PushText& t : PushTexts()) dc.TextOut(t.x, t.y, t.text);
  }
};

void PushTextsCase(benchmark::State& state, bool copies)
{
  TextSurface s;
  platform::SetBlendedTextCopies(copies);
  s.Background();
  s.Draw();  // the texts seen once, as every repaint after the first has
  for (auto _ : state) {
    state.PauseTiming();
    s.Background();
    state.ResumeTiming();
    s.Draw();
  }
  platform::SetBlendedTextCopies(true);
}
void BM_PushTexts(benchmark::State& state) { PushTextsCase(state, true); }
BENCHMARK(BM_PushTexts)->Unit(benchmark::kMicrosecond);
void BM_PushTextsPainter(benchmark::State& state) { PushTextsCase(state, false); }
BENCHMARK(BM_PushTextsPainter)->Unit(benchmark::kMicrosecond);

// The floor: the texts' cells copied row by row from a picture of them.
void BM_PushTextsFloor(benchmark::State& state)
{
  TextSurface s;
  s.Background();
  s.Draw();
  const QImage drawn = s.bitmap.GetImage()->copy();
  std::vector<CRect> cells;
  for (const PushText& t : PushTexts()) {
    const CSize size = s.dc.GetTextExtent(t.text);
    cells.emplace_back(t.x, t.y, std::min(kWidth, t.x + (int)size.cx), t.y + size.cy);
  }
  for (auto _ : state) {
    for (const CRect& c : cells)
      for (int y = c.top; y < c.bottom; y++)
        std::memcpy(s.Row(y) + c.left, reinterpret_cast<const uint32_t*>(drawn.constScanLine(y)) + c.left,
                    (size_t)c.Width() * 4);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PushTextsFloor)->Unit(benchmark::kMicrosecond);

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
  const std::pair<const char*, const char*> cases[] = {{"BM_PartsFill", "BM_PartsFillFloor"},
                                                       {"BM_PartsCopy", "BM_PartsCopyFloor"},
                                                       {"BM_StraightLines", "BM_StraightLinesFloor"},
                                                       {"BM_SlantedCurves", "BM_SlantedCurvesFloor"},
                                                       {"BM_SlantedCurvesPainter", "BM_SlantedCurvesFloor"},
                                                       {"BM_PushTexts", "BM_PushTextsFloor"},
                                                       {"BM_PushTextsPainter", "BM_PushTextsFloor"}};
  for (const auto& [name, floorName] : cases) {
    const auto it = reporter.times.find(name);
    const auto floor = reporter.times.find(floorName);
    if (it == reporter.times.end() || floor == reporter.times.end() || floor->second <= 0) continue;
    std::printf("%-28s %10.1f %10.1f %8.2f\n", name + 3, it->second, floor->second, it->second / floor->second);
  }
  std::fflush(stdout);
  benchmark::Shutdown();
  return 0;
}

// The scatter chart of 4,000 Shanghai stocks, each with a price answer and finance figures, 1200 x 800 pixels on
// the preset pair 流通股本 / 现价 (column 78 against column 6):
// - the ranges and the star map computed again (RecalcRange with PlaceStars), beside the floor of computing the
//   same x and y values of every member into an array;
// - one mouse move over the chart with a selection anchored (the hover look-up through the hit grid, the count of
//   the stars in the dragged frame, the overlay repainted and flushed), alternating between two points, beside
//   the floor of QPainter drawing only the two cross-hair lines and the two value boxes into an image of the
//   chart's size.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

#include "bench/common/GuiBenchMain.h"
#include "tests/starry/StarryTestSupport.h"

namespace {

constexpr int kStarryBenchStocks = 4000;

struct T_StarryBench
{
  T_StarryBench() : f(kStarryBenchStocks, 0)
  {
    f.Create(CRect(0, 0, 1200, 800));
    f.view->SetAxes(78, 6);
    f.view->SetBlock(f.ShanghaiBlock(0, kStarryBenchStocks), FALSE);
    for (int i = 0; i < kStarryBenchStocks; ++i) {
      CMerch* m = f.Sh(i);
      // Spread over both axes, a few stocks with large values so the range is not a neat square.
      f.SetFinance(m, 1e9f + 7.3e6f * (float)(i % 613), 2e8f + 1.1e6f * (float)((i * 37) % 997) + (i % 97 == 0 ? 5e9f : 0.0f));
      f.Answer(m, 5.0f + 0.013f * (float)((i * 53) % 1499), 5.0f + 0.011f * (float)((i * 29) % 1499));
    }
    f.view->RecalcRange(TRUE);
    iotest::DrainPosted();
  }
  starrytest::CStarryFixture f;
};

T_StarryBench& Bench()
{
  static auto* bench = new T_StarryBench;
  return *bench;
}

void BM_RecalcRangeAndPlaceStars(benchmark::State& state)
{
  T_StarryBench& b = Bench();
  for (auto _ : state) {
    b.f.view->RecalcRange(FALSE);
    benchmark::DoNotOptimize(b.f.view->GetStarMap().size());
  }
  if ((int)b.f.view->GetStarMap().size() != kStarryBenchStocks) state.SkipWithError("not every stock became a star");
}
BENCHMARK(BM_RecalcRangeAndPlaceStars)->Unit(benchmark::kMicrosecond);

void BM_RecalcRangeFloor(benchmark::State& state)
{
  T_StarryBench& b = Bench();
  const CArray<CMerch*>& members = b.f.view->GetMerchList();
  std::vector<double> xs(members.GetSize()), ys(members.GetSize());
  for (auto _ : state) {
    for (int i = 0; i < members.GetSize(); ++i) b.f.view->GetStarXY(members[i], &xs[i], &ys[i]);
    benchmark::DoNotOptimize(xs.data());
    benchmark::DoNotOptimize(ys.data());
  }
}
BENCHMARK(BM_RecalcRangeFloor)->Unit(benchmark::kMicrosecond);

// Two points inside the chart, a selection anchored at its top left corner.
void StarryBenchPoints(T_StarryBench& b, CPoint& p1, CPoint& p2)
{
  const CRect chart = b.f.view->GetChartRect();
  p1 = CPoint(chart.left + chart.Width() / 2, chart.top + chart.Height() / 2);
  p2 = CPoint(p1.x + 37, p1.y + 23);
}

void BM_MouseMove(benchmark::State& state)
{
  T_StarryBench& b = Bench();
  CPoint p1, p2;
  StarryBenchPoints(b, p1, p2);
  const CRect chart = b.f.view->GetChartRect();
  b.f.view->CancelSelection(CPoint(-1, -1), FALSE);
  b.f.view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(chart.left + 5, chart.top + 5));
  if (b.f.view->GetSelectState() != CIoViewStarry::ESSAnchored) {
    state.SkipWithError("the selection was not anchored");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    const CPoint p = (i++ & 1) ? p2 : p1;
    b.f.view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  }
  // The move must have drawn only the decorations, not the whole view.
  if (b.f.view->GetLastFlushRects().size() < 2 || b.f.view->GetLastFlushRects().size() > 16)
    state.SkipWithError("the move did not repaint its decorations alone");
  b.f.view->CancelSelection(CPoint(-1, -1), FALSE);
}
BENCHMARK(BM_MouseMove)->Unit(benchmark::kMicrosecond);

void BM_MouseMoveFloor(benchmark::State& state)
{
  T_StarryBench& b = Bench();
  CPoint p1, p2;
  StarryBenchPoints(b, p1, p2);
  const CRect chart = b.f.view->GetChartRect();
  QImage picture(chart.right + 1, chart.bottom + 30, QImage::Format_RGB32);
  picture.fill(Qt::black);
  int i = 0;
  for (auto _ : state) {
    const CPoint p = (i++ & 1) ? p2 : p1;
    QPainter painter(&picture);
    painter.setPen(QColor(200, 200, 200));
    painter.drawLine(p.x, chart.top, p.x, chart.bottom);
    painter.drawLine(chart.left, p.y, chart.right, p.y);
    painter.fillRect(QRect(chart.left - 60, p.y - 8, 58, 16), QColor(0, 0, 128));
    painter.drawText(QRect(chart.left - 60, p.y - 8, 58, 16), Qt::AlignCenter, QStringLiteral("12.34"));
    painter.fillRect(QRect(p.x - 40, chart.bottom + 2, 80, 16), QColor(0, 0, 128));
    painter.drawText(QRect(p.x - 40, chart.bottom + 2, 80, 16), Qt::AlignCenter, QStringLiteral("5678.90"));
    painter.end();
    benchmark::DoNotOptimize(picture.bits());
  }
}
BENCHMARK(BM_MouseMoveFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchgui::Main(argc, argv); }

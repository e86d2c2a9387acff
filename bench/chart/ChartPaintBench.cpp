// Painting a time-sharing chart of 1,600 x 900 pixels through the chart engine: a main region with a 242-node price
// line and average line, a volume region with 242 sticks. The full paint (axes, frame and curves) and the live
// repaint after the last node changed (the regions redraw the parts that differ and flush those to the window),
// beside the floor of QPainter drawing the same 242-point polyline into a picture of the same size. A cross move
// over the same size with three regions and six curves (the title values rewritten into the chart buffer, the cross
// with its value box on the screen buffer, both flushes) beside the floor of one copy of a picture of the view's
// size. The first table at the end gives these as ratios to their floors.
//
// The K-line page of 100,000 day bars (main chart with MA, four indicator sub-charts, 1,600 x 900): the repaint a
// pushed price causes (the last bar changed; the rebuild of the record is not timed, the deferred redraw and the
// paint are), with and without the cross cursor shown, beside the full repaint of the same page and the floor of one
// copy of a picture of the view's size. The table at the end gives each as a ratio to that floor.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/kline/KLineBenchChart.h"
#include "chart/ChartCurve.h"
#include "chart/ChartDrawer.h"
#include "chart/ChartRegion.h"
#include "chart/ChartRegionViewParam.h"
#include "chart/ChartViewHost.h"
#include "chart/IndexDrawer.h"
#include "chart/MemDCEx.h"
#include "chart/NodeSequence.h"
#include "ioview/SysFace.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/Wnd.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kNodes = 242;

platform::GuiApplication& App() { return chartbench::App(); }

// The least a chart view does for a paint: evenly spaced X-axis nodes, one data set, the default face.
class CBenchView : public CWnd, public CChartRegionViewParam, public IChartViewHost
{
public:
  CBenchView() : CChartRegionViewParam(nullptr) { SetViewWnd(this); }
  ~CBenchView() override
  {
    ReleaseMemDC();
    if (m_pRoot) CRegion::DestroyRegionTree(m_pRoot);
    DestroyWindow();
  }

  void OnNodesReleased(CChartRegion*, CChartCurve*, CNodeSequence*) override {}
  void OnCurveHover(CChartRegion*, CChartCurve*, CNodeSequence*, CNodeData*, int, int, int) override {}
  void OnRegionRButtonDown(CChartRegion*, CChartCurve*, CNodeSequence*, CNodeData*, int, int) override {}
  void OnSelfDrawRButtonDown(CChartRegion*, CSelfDrawCurve*, int, int) override {}
  void OnCurveDropped(CChartRegion*, CChartCurve*, CChartRegion*) override {}
  void OnCurveCountChanged(CChartRegion*, int) override {}
  void OnCrossNode(CChartRegion*, int, const CNodeData&, float, float, int) override {}
  void OnCrossText(CString, int) override {}
  CWnd* GetView() override { return this; }
  CString GetNodeTimeText(const CNodeData&) override { return CString(); }
  CString FormatValue(float, int, BOOL) override { return CString(); }
  void OnCalcXAxis(CChartRegion* r, CDC*, CArray<CAxisNode, CAxisNode&>& nodes, CArray<CAxisDivide, CAxisDivide&>&) override
  {
    const CRect plot = r->GetPlotRect();
    const float slot = (float)plot.Width() / (float)kNodes;
    nodes.SetSize(kNodes);
    for (int i = 0; i < kNodes; i++) {
      nodes[i].m_iStartPixel = plot.left + (int)(slot * (float)i);
      nodes[i].m_iEndPixel = plot.left + (int)(slot * (float)(i + 1)) - 1;
      nodes[i].m_iCenterPixel = (nodes[i].m_iStartPixel + nodes[i].m_iEndPixel) / 2;
      nodes[i].m_fPixelWidth = slot;
      nodes[i].m_iTime = m_pNodes->m_aNodes[i].m_iID;
    }
  }
  void OnCalcYAxis(CChartRegion*, CDC*, CArray<CAxisDivide, CAxisDivide&>& divides) override { divides.SetSize(4); }
  CString GetRegionKey(CChartRegion*) override { return CString(); }
  BOOL GetCurveValueText(CChartCurve* curve, int x, int, BOOL, CString& text) override
  {
    int index = 0;
    if (!curve->XToNodeIndex(x - curve->GetParentRegion()->GetRect().left, index)) return FALSE;
    text.Format(L":%.2f", (double)m_pNodes->m_aNodes[index].m_fClose);
    return TRUE;
  }

  int GetChartKind() const override { return KChartTrend; }
  CChartRegion* GetMainRegion() const override { return m_pMain; }
  CChartRegion* GetPriceMarkerRegion() const override { return nullptr; }
  CChartCurve* GetHotCurve() const override { return nullptr; }
  void SetHotCurve(CChartCurve*) override {}
  int GetSubChartCount() const override { return 0; }
  CChartRegion* GetSubChartRegion(int) const override { return nullptr; }
  int GetDataSetCount() const override { return 1; }
  CNodeSequence* GetDataSetNodes(int) const override { return m_pNodes; }
  BOOL GetIndexLineText(void*, const CChartRegion*, const CChartCurve*, CString&) const override { return FALSE; }
  int IsPriceRising() const override { return 0; }
  int IsCrossReportSuppressed() const override { return 0; }
  void OnChartRegionRemoved(CChartRegion*) override {}
  COLORREF GetIoViewColor(int key) const override { return DefaultChartColor(key); }
  CFont* GetIoViewFontObject(int) override { return nullptr; }
  const LOGFONT* GetIoViewFont(int) const override { return nullptr; }

  void OnSize(UINT nType, int cx, int cy) override
  {
    CWnd::OnSize(nType, cx, cy);
    if (m_pRoot) m_pRoot->OnViewSize();
  }

  // With bThreeRegions: a second sub-chart, a moving average in the main region and lines over the volume and in
  // the second sub-chart (six curves in all).
  void Build(bool bThreeRegions = false)
  {
    CreateEx(0, nullptr, L"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr, 0);
    new CChartRegion(this, m_pMain, L"main", CChartRegion::KMainRegion);
    CChartRegion* volume = nullptr;
    new CChartRegion(this, volume, L"volume", 0x71);
    m_pMain->AddRegion(volume, CRegion::KSideBottom, 0, 250);
    CChartRegion* second = nullptr;
    if (bThreeRegions) {
      new CChartRegion(this, second, L"second", 0x71);
      volume->AddRegion(second, CRegion::KSideBottom, 0, 120);
    }
    m_pRoot = m_pMain->GetRoot();
    m_pRoot->OnViewSize();
    m_pMain->SetTopMargin(20);
    m_pNodes = CreateNodes();
    for (int i = 0; i < kNodes; i++) {
      CNodeData n;
      n.m_iID = 1700000000LL + i * 60LL;
      n.m_fClose = 10.0f + std::sin((float)i / 17.0f) + 0.3f * std::sin((float)i * 1.7f);
      n.m_fAvg = 10.0f + 0.5f * std::sin((float)i / 17.0f);
      n.m_fVolume = 500.0f + 400.0f * std::fabs(std::sin((float)i * 0.9f));
      m_pNodes->Add(n);
    }
    auto addCurve = [&](CChartRegion* region, uint32_t flags, CNodeDrawer* drawer, float lo, float hi) {
      CChartCurve* curve = region->CreateCurve(flags);
      curve->AttachNodes(m_pNodes);
      curve->SetNodeDrawer(drawer);
      curve->SetAxisRange(lo, hi, TRUE);
      return curve;
    };
    addCurve(m_pMain, CChartCurve::KMainCurve | CChartCurve::KValueClose, new CChartDrawer(this, CChartDrawer::KPriceLine), 8.5f, 11.5f);
    addCurve(m_pMain, CChartCurve::KValueAvg, new CChartDrawer(this, CChartDrawer::KAvgLine), 8.5f, 11.5f);
    addCurve(volume, CChartCurve::KMainCurve | CChartCurve::KValueVolume,
             new CIndexDrawer(this, CIndexDrawer::KVolumeBars, 0, 1, CIndexDrawer::KVolumeColor, 0), 0.0f, 1000.0f);
    if (!second) return;
    m_pMain->SetTitle(L"分时走势");
    auto titled = [](CChartCurve* curve, const wchar_t* title) { curve->SetTitle(title); };
    titled(addCurve(m_pMain, CChartCurve::KValueClose,
                    new CIndexDrawer(this, CIndexDrawer::KPlainLine, 0, 1, 0x00FFFF, 0), 8.5f, 11.5f),
           L"MA5");
    titled(addCurve(volume, CChartCurve::KValueClose, new CIndexDrawer(this, CIndexDrawer::KPlainLine, 0, 1, 0xFF00FF, 0),
                    8.5f, 11.5f),
           L"VOL5");
    titled(addCurve(second, CChartCurve::KMainCurve | CChartCurve::KValueClose,
                    new CIndexDrawer(this, CIndexDrawer::KPlainLine, 0, 1, 0x00FF00, 0), 8.5f, 11.5f),
           L"DIF");
    second->SetTopMargin(16);
    volume->SetTopMargin(16);
  }

  CRegion* m_pRoot = nullptr;
  CChartRegion* m_pMain = nullptr;
  CNodeSequence* m_pNodes = nullptr;
};

// The application first: without it the view's window is never made, and a region tree without a window paints
// nothing.
std::unique_ptr<CBenchView> MakeView(bool bThreeRegions = false)
{
  App();
  auto view = std::make_unique<CBenchView>();
  view->Build(bThreeRegions);
  view->m_pRoot->SetDrawFlag(CRegion::KDrawAll);
  view->m_pRoot->Paint();
  return view;
}

// A view that would draw nothing (no window, no buffers) is no measure of drawing.
bool Drawable(benchmark::State& state, const CBenchView& view)
{
  if (view.GetChartBufferDC() && view.IsWindowVisible()) return true;
  state.SkipWithError("the bench view has no window to draw");
  return false;
}

void BM_FullPaint(benchmark::State& state)
{
  auto view = MakeView();
  if (!Drawable(state, *view)) return;
  for (auto _ : state) {
    view->m_pRoot->SetDrawFlag(CRegion::KDrawAll);
    view->m_pRoot->Paint();
  }
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMicrosecond);

void BM_LiveRepaint(benchmark::State& state)
{
  auto view = MakeView();
  if (!Drawable(state, *view)) return;
  CNodeData& last = view->m_pNodes->m_aNodes[kNodes - 1];
  float step = 0.01f;
  for (auto _ : state) {
    last.m_fClose += step;
    step = -step;
    view->m_pRoot->SetDrawFlag(CRegion::KDrawLive);
    view->m_pRoot->Paint();
  }
}
BENCHMARK(BM_LiveRepaint)->Unit(benchmark::kMicrosecond);

void BM_QPainterPolylineFloor(benchmark::State& state)
{
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPolygon polygon(kNodes);
  for (int i = 0; i < kNodes; i++)
    polygon[i] = QPoint(i * kWidth / kNodes, 300 + (int)(200.0 * std::sin((double)i / 17.0)));
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawPolyline(polygon);
  }
}
BENCHMARK(BM_QPainterPolylineFloor)->Unit(benchmark::kMicrosecond);

// The mouse moving across the main region with the cross on: title values, cross, value box, both flushes.
void BM_CrossMove(benchmark::State& state)
{
  auto view = MakeView(true);
  if (!Drawable(state, *view)) return;
  CChartRegion* main = view->m_pMain;
  CMemDCEx* screen = view->GetScreenBufferDC();
  const CRect plot = main->GetPlotRect();
  int x = plot.left + 1;
  for (auto _ : state) {
    const int y = plot.top + 40 + (x % 200);
    main->UpdateCrossTitles(x, y, FALSE);
    main->FlushChartBuffer(FALSE);
    main->DrawCross(screen, x, y, 0);
    main->FlushScreenBuffer();
    x = x + 7 < plot.right - 1 ? x + 7 : plot.left + 1;
  }
}
BENCHMARK(BM_CrossMove)->Unit(benchmark::kMicrosecond);

void BM_ImageCopyFloor(benchmark::State& state)
{
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::black);
  for (auto _ : state) {
    QImage copy = image.copy();
    benchmark::DoNotOptimize(copy.constBits());
  }
}
BENCHMARK(BM_ImageCopyFloor)->Unit(benchmark::kMicrosecond);


// The K-line page ---------------------------------------------------------------------------------------------------

klinebench::T_KLineBenchChart& KLinePage()
{
  static auto* page = [] {
    chartbench::Formulas();  // the application and the shipped formulas first: the view's members need them
    auto* p = new klinebench::T_KLineBenchChart(ENTIDay);
    // A dark face of distinct colours, as the program's dark palette is.
    for (int key = 0; key < ESCCount; key++)
      p->view.SetIoViewColor(key, RGB(60 + (key * 37) % 190, 90 + (key * 53) % 160, 130 + (key * 29) % 120));
    p->view.SetIoViewColor(ESCBackground, RGB(0, 0, 0));
    p->view.SetIoViewColor(ESCText, RGB(192, 192, 192));
    p->view.SetIoViewColor(ESCChartAxisLine, RGB(160, 0, 0));
    p->view.SetIoViewColor(ESCKLineRise, RGB(255, 60, 60));
    p->view.SetIoViewColor(ESCKLineFall, RGB(60, 255, 60));
    p->view.SetIoViewColor(ESCKMouseCursor, RGB(255, 255, 255));
    // The first paint measures the axis texts and posts the fitting of the axes; the one after it is the page as a
    // trader sees it.
    p->view.SetRedrawFlags(CIoViewChart::KRedrawAll);
    p->view.DrawChart();
    for (int i = 0; i < 4; i++) QCoreApplication::processEvents();
    p->view.UpdateAxisLayout(FALSE);
    p->view.SetRedrawFlags(CIoViewChart::KRedrawAll);
    p->view.DrawChart();
    return p;
  }();
  return *page;
}

// With arg 1 the cross cursor stands in the main chart (focus on the view, as after a double click).
void ShowCross(klinebench::T_KLineBenchChart& page, bool bShow)
{
  CChartRegion* main = page.view.GetMainRegion();
  page.view.SetActiveCross(bShow);
  if (bShow) {
    page.view.SetFocus();
    const CRect plot = main->GetPlotRect();
    main->SetCrossPoint(CPoint(plot.left + plot.Width() * 2 / 3, plot.top + plot.Height() / 2));
  }
  page.view.SetRedrawFlags(CIoViewChart::KRedrawAll);
  page.view.DrawChart();
}

// The paint that follows a pushed price: the view's deferred redraw, then the paint it asks for.
void BM_KLinePushRepaint(benchmark::State& state)
{
  klinebench::T_KLineBenchChart& page = KLinePage();
  ShowCross(page, state.range(0) != 0);
  for (auto _ : state) {
    page.Push();
    const auto start = std::chrono::steady_clock::now();
    page.view.OnTimer(KTimerIdChartRedraw);
    page.view.DrawChart();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  ShowCross(page, false);
}
BENCHMARK(BM_KLinePushRepaint)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same push painted in full.
void BM_KLineFullRepaint(benchmark::State& state)
{
  klinebench::T_KLineBenchChart& page = KLinePage();
  ShowCross(page, state.range(0) != 0);
  for (auto _ : state) {
    page.Push();
    const auto start = std::chrono::steady_clock::now();
    page.view.SetRedrawFlags(CIoViewChart::KRedrawAll);
    page.view.DrawChart();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  ShowCross(page, false);
}
BENCHMARK(BM_KLineFullRepaint)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  chartbench::CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto time = [&](const std::string& name) {
    const auto it = reporter.times.find(name);
    return it == reporter.times.end() ? 0.0 : it->second;
  };
  const double floor = time("BM_ImageCopyFloor");
  const double polyline = time("BM_QPainterPolylineFloor");
  std::printf("\n%-34s %10s %10s %8s\n", "Time-sharing chart, 242 nodes", "us", "floor us", "ratio");
  for (const auto& [path, base] : {std::pair<const char*, double>{"BM_FullPaint", polyline},
                                   {"BM_LiveRepaint", polyline}, {"BM_CrossMove", floor}}) {
    const double us = time(path);
    if (us <= 0 || base <= 0) continue;
    std::printf("%-34s %10.1f %10.1f %8.2f\n", path + 3, us, base, us / base);
  }
  std::printf("\n%-34s %10s %10s %8s\n", "K-line page, 100,000 day bars", "us", "floor us", "ratio");
  for (const char* cross : {"0", "1"})
    for (const char* path : {"BM_KLinePushRepaint", "BM_KLineFullRepaint"}) {
      const double us = time(std::string(path) + "/" + cross + "/manual_time");
      if (us <= 0 || floor <= 0) continue;
      std::printf("%-34s %10.1f %10.1f %8.2f\n",
                  (std::string(path + 3) + (cross[0] == '1' ? " (cross)" : "")).c_str(), us, floor, us / floor);
    }
  std::fflush(stdout);
  benchmark::Shutdown();
  return 0;
}

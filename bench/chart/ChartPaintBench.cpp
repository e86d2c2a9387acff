// Painting a time-sharing chart of 1,600 x 900 pixels through the chart engine: a main region with a 242-node price
// line and average line, a volume region with 242 sticks. The full paint (axes, frame and curves) and the live
// repaint after the last node changed (the curves reuse their records), beside the floor of QPainter drawing the
// same 242-point polyline into a picture of the same size.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <memory>

#include "chart/ChartCurve.h"
#include "chart/ChartDrawer.h"
#include "chart/ChartRegion.h"
#include "chart/ChartRegionViewParam.h"
#include "chart/ChartViewHost.h"
#include "chart/IndexDrawer.h"
#include "chart/NodeSequence.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/Wnd.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kNodes = 242;

platform::GuiApplication& App()
{
  static int argc = 1;
  static char name[] = "chart_bench";
  static char* argv[] = {name, nullptr};
  static platform::GuiApplication app(argc, argv);
  return app;
}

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

  void Build()
  {
    CreateEx(0, nullptr, L"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr, 0);
    new CChartRegion(this, m_pMain, L"main", CChartRegion::KMainRegion);
    CChartRegion* volume = nullptr;
    new CChartRegion(this, volume, L"volume", 0x71);
    m_pMain->AddRegion(volume, CRegion::KSideBottom, 0, 250);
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
  }

  CRegion* m_pRoot = nullptr;
  CChartRegion* m_pMain = nullptr;
  CNodeSequence* m_pNodes = nullptr;
};

std::unique_ptr<CBenchView> MakeView()
{
  App();
  auto view = std::make_unique<CBenchView>();
  view->Build();
  view->m_pRoot->SetDrawFlag(CRegion::KDrawAll);
  view->m_pRoot->Paint();
  return view;
}

void BM_FullPaint(benchmark::State& state)
{
  auto view = MakeView();
  for (auto _ : state) {
    view->m_pRoot->SetDrawFlag(CRegion::KDrawAll);
    view->m_pRoot->Paint();
  }
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMicrosecond);

void BM_LiveRepaint(benchmark::State& state)
{
  auto view = MakeView();
  CNodeData& last = view->m_pNodes->m_aNodes[kNodes - 1];
  float step = 0.01f;
  for (auto _ : state) {
    last.m_fClose += step;
    step = -step;
    view->m_pRoot->SetDrawFlag(0x60000000);
    view->m_pRoot->Paint();
  }
}
BENCHMARK(BM_LiveRepaint)->Unit(benchmark::kMicrosecond);

void BM_QPainterPolylineFloor(benchmark::State& state)
{
  App();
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

}  // namespace

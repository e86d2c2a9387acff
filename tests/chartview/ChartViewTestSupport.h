#pragma once
// What the chart-view base's tests share: a minimal chart view derived from the base (main region, X axis, two
// Y axes, two corners and the split region) that answers the engine with evenly spaced nodes, a host window to
// put it in, and the picture of its window.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartRegionViewParam.h"
#include "chart/NodeSequence.h"
#include "ioview/IoViewChart.h"
#include "platform/gui/WndHost.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"

namespace charttest {

class CTestChartView : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify
{
public:
  explicit CTestChartView(int iChartType = KKLine) : CChartRegionViewParam(nullptr)
  {
    SetViewWnd(this);
    m_iChartType = iChartType;
    m_pViewParam = this;
    m_pDrawNotify = this;
    m_StrViewName = L"IoViewTest";
  }
  ~CTestChartView() override
  {
    if (GetSafeHwnd()) DestroyWindow();
  }

  // CIoViewBase

  // A face every key of which can be told apart: black background, grey text, red axis lines, rise red,
  // fall green, and distinct colours for the automatic curve colours.
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override
  {
    if (CIoViewChart::OnCreate(lpCreateStruct) == -1) return -1;
    for (int key = 0; key < ESCCount; key++) SetIoViewColor(key, RGB(60 + (key * 37) % 190, 90 + (key * 53) % 160, 130 + (key * 29) % 120));
    SetIoViewColor(ESCBackground, RGB(0, 0, 0));
    SetIoViewColor(ESCText, RGB(192, 192, 192));
    SetIoViewColor(ESCChartAxisLine, RGB(160, 0, 0));
    SetIoViewColor(ESCKLineRise, RGB(240, 32, 32));
    SetIoViewColor(ESCKLineFall, RGB(32, 192, 32));
    SetIoViewColor(ESCRise, RGB(224, 48, 48));
    SetIoViewColor(ESCFall, RGB(48, 176, 48));
    return 0;
  }

  // Each chart region's curves share one value range, a tenth wider than their values.
  void CalcLayoutRegions(BOOL) override
  {
    auto fit = [](CChartRegion* r) {
      if (!r) return;
      float lo = 3.0e38f;
      float hi = -3.0e38f;
      for (int i = 0; i < r->GetCurveCount(); i++) {
        float a = 0.0f;
        float b = 0.0f;
        if (!r->GetCurve(i)->GetValueRange(a, b)) continue;
        if (a < lo) lo = a;
        if (b > hi) hi = b;
      }
      if (lo > hi) return;
      const float pad = hi > lo ? (hi - lo) / 20.0f : 1.0f;
      for (int i = 0; i < r->GetCurveCount(); i++) r->GetCurve(i)->SetAxisRange(lo - pad, hi + pad, TRUE);
    };
    fit(m_pRegionMain);
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) fit(m_aSubRegions[i].m_pSubRegionMain);
  }

  // CIoViewChart
  void CreateRegions() override
  {
    CIoViewChart::CreateRegions();
    new CChartRegion(this, m_pRegionMain, L"Main", CChartRegion::KMainRegion | 0x40);
    new CChartRegion(this, m_pRegionXAxis, L"XAxis", (DWORD)CChartRegion::KHorzAxisRegion | (DWORD)CRegion::KFixedHeight);
    new CChartRegion(this, m_pRegionSplit, L"Split", 0);
    new CChartRegion(this, m_pRegionLeftY, L"LeftY", (DWORD)CChartRegion::KVertAxisRegion | (DWORD)CRegion::KFixedWidth);
    new CChartRegion(this, m_pRegionRightY, L"RightY", (DWORD)CChartRegion::KVertAxisRegion | (DWORD)CRegion::KFixedWidth);
    new CChartRegion(this, m_pRegionLeftBottom, L"LeftBottom", CRegion::KFixedWidth | CRegion::KFixedHeight);
    new CChartRegion(this, m_pRegionRightBottom, L"RightBottom", CRegion::KFixedWidth | CRegion::KFixedHeight);
    m_pRegionMain->AddLinkedRegion(m_pRegionLeftY);
    m_pRegionMain->AddLinkedRegion(m_pRegionRightY);
    m_pRegionLeftY->SetDataRegion(m_pRegionMain);
    m_pRegionRightY->SetDataRegion(m_pRegionMain);
    m_pRegionMain->AddDrawNotify(this, CChartRegion::KPhaseBeforeCurves | CChartRegion::KPhaseAfterTitle);
  }
  BOOL SplitRegions() override
  {
    m_iSplitCalls++;
    return CIoViewChart::SplitRegions();
  }
  bool AddCmpMerch(CMerch* pMerch, bool, bool) override
  {
    m_AddedOverlays.push_back(pMerch);
    return false;
  }
  void OnKeyUpArrow() override { m_iUpKeys++; }
  void OnKeyDownArrow() override { m_iDownKeys++; }
  void OnKeyLeftAndCtrlOnce() override { m_iLeftCtrlOnce++; }

  // CChartRegionViewParam
  void OnNodesReleased(CChartRegion*, CChartCurve*, CNodeSequence*) override {}
  void OnCurveHover(CChartRegion*, CChartCurve*, CNodeSequence*, CNodeData*, int, int, int) override {}
  void OnRegionRButtonDown(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence*, CNodeData*, int, int) override
  {
    m_pRegionPick = pRegion;
    m_pCurvePick = pCurve;
  }
  void OnSelfDrawRButtonDown(CChartRegion*, CSelfDrawCurve*, int, int) override {}
  void OnCurveDropped(CChartRegion*, CChartCurve*, CChartRegion*) override {}
  void OnCurveCountChanged(CChartRegion*, int) override {}
  void OnCrossNode(CChartRegion*, int, const CNodeData&, float, float, int) override {}
  void OnCrossText(CString, int) override {}
  CWnd* GetView() override { return this; }
  CString GetNodeTimeText(const CNodeData&) override { return CString(); }
  CString FormatValue(float fValue, int, BOOL) override
  {
    CString text;
    text.Format(L"%.2f", fValue);
    return text;
  }
  void OnCalcXAxis(CChartRegion* pRegion, CDC*, CArray<CAxisNode, CAxisNode&>& nodes,
                   CArray<CAxisDivide, CAxisDivide&>&) override
  {
    nodes.RemoveAll();
    const CRect plot = pRegion->GetPlotRect();
    const int count = m_pMainNodes ? m_pMainNodes->GetSize() : 0;
    if (count <= 0 || plot.Width() <= 0) return;
    for (int i = 0; i < count; i++) {
      CAxisNode node;
      node.m_iStartPixel = plot.left + plot.Width() * i / count;
      node.m_iEndPixel = plot.left + plot.Width() * (i + 1) / count - 1;
      node.m_iCenterPixel = (node.m_iStartPixel + node.m_iEndPixel) / 2;
      nodes.Add(node);
    }
  }
  void OnCalcYAxis(CChartRegion*, CDC*, CArray<CAxisDivide, CAxisDivide&>&) override {}
  CString GetRegionKey(CChartRegion* pRegion) override { return pRegion ? pRegion->GetName() : CString(); }

  // CRegionDrawNotify
  void OnRegionDraw(CDC* pDC, CDC*, CRegion* pRegion, DWORD dwPhase) override
  {
    m_iDrawNotices++;
    auto* region = dynamic_cast<CChartRegion*>(pRegion);
    if (!region || dwPhase != CChartRegion::KPhaseAfterTitle) return;
    DrawIndexExtraForRegion(pDC, region);
    DrawRangeMarks(pDC, region);
    if (region == m_pRegionMain) DrawCornerFrames(pDC);
  }

  // What the tests reach of the base.
  using CIoViewChart::m_aSavedIndexNames;
  using CIoViewChart::m_aSavedIndexRegions;
  using CIoViewChart::m_aSavedRegionHeights;
  using CIoViewChart::m_aSavedRegionRatios;
  using CIoViewChart::m_bEnableLeftY;
  using CIoViewChart::m_bEnableRightY;
  using CIoViewChart::m_iSavedSubRegionCount;
  using CIoViewChart::m_mapSavedSelfDraws;
  using CIoViewChart::m_pRegionLeftBottom;
  using CIoViewChart::m_pMerchXml;
  using CIoViewChart::m_pRegionMain;
  using CIoViewChart::m_pRegionRightBottom;

  std::vector<CMerch*> m_AddedOverlays;
  CNodeSequence* m_pMainNodes = nullptr;
  int m_iSplitCalls = 0;
  int m_iUpKeys = 0;
  int m_iDownKeys = 0;
  int m_iLeftCtrlOnce = 0;
  int m_iDrawNotices = 0;
};

// A top-level host window holding one chart view as its child at (0, 0).
class CChartHost
{
public:
  CChartHost()
  {
    EnsureGuiApplication();
    m_host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 900, 700), nullptr, 0);
    m_host.ShowWindow(SW_SHOWNA);
  }
  ~CChartHost()
  {
    if (m_host.GetSafeHwnd()) m_host.DestroyWindow();
  }
  // Creates the view with a client area of the given size (0 x 0 leaves it unlaid).
  bool Create(CIoViewChart& view, int cx, int cy)
  {
    CRect rc(0, 0, cx, cy);
    m_host.ClientToScreen(&rc);
    return view.Create(WS_CHILD | WS_VISIBLE, &m_host, rc, 10300) != FALSE;
  }
  CWnd& Host() { return m_host; }

private:
  CWnd m_host;
};

inline void Drain()
{
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// Draws the chart twice as the running program does: once for the axis widths to fit their texts, once more
// with them.
inline void DrawFitted(CIoViewChart& view)
{
  view.UpdateAxisLayout(FALSE);
  view.SetRedrawFlags(0x70000000);
  view.DrawChart();
  Drain();
  view.FitAxisSizes();
  view.UpdateAxisLayout(FALSE);
  view.SetRedrawFlags(0x70000000);
  view.DrawChart();
}

// The shipped system formulas in a library of this run's own folder, made the process's library while it lives.
class CShippedFormulas
{
public:
  CShippedFormulas();
  ~CShippedFormulas();
  // The copies the library files under indicator ids.
  int CloneCount() const;

private:
  struct T_Impl;
  std::unique_ptr<T_Impl> m_pImpl;
};

// The window's current picture (one sample per pixel).
QImage Snapshot(CWnd* pWnd);
// Writes a picture under the build folder's test-image folder of this run; the path written.
std::string SavePng(const QImage& image, const char* name);

}  // namespace charttest

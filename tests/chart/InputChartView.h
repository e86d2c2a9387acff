#pragma once
// A fake chart view that takes input: mouse and key events of its window reach the region tree as the chart views
// pass them on, and it answers what the title line, the cross and the user-drawn lines ask of a view (its
// merchandise, the interval of its data, the selected line). Its X axis puts node i at client x = 60 + 10 i, so
// tests can aim at nodes by pixel; the main region's Y axis is 50 pixels wide on the left.

#include <QTest>

#include "chart/ChartDrawer.h"
#include "chart/IndexDrawer.h"
#include "chart/SelfDrawCurve.h"
#include "chart/SelfDrawTool.h"
#include "ioview/IoViewShare.h"
#include "model/Merch.h"
#include "tests/chart/FakeChartView.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "ui/DlgSetText.h"

class CInputChartView : public CFakeChartView
{
public:
  CInputChartView() : m_merch(nullptr), m_otherMerch(nullptr)
  {
    m_merch.m_iMarketId = 1000;
    m_merch.m_StrCode = L"600000";
    m_merch.m_StrName = L"浦发银行";
    m_otherMerch.m_iMarketId = 1000;
    m_otherMerch.m_StrCode = L"600001";
  }

  // Window events into the region tree.
  void OnLButtonDown(UINT nFlags, CPoint p) override
  {
    if (m_pRoot) m_pRoot->LButtonDown(nFlags, p.x, p.y);
  }
  void OnLButtonUp(UINT nFlags, CPoint p) override
  {
    if (m_pRoot) m_pRoot->LButtonUp(nFlags, p.x, p.y);
  }
  void OnLButtonDblClk(UINT nFlags, CPoint p) override
  {
    if (m_pRoot) m_pRoot->LButtonDblClk(nFlags, p.x, p.y);
  }
  void OnRButtonDown(UINT nFlags, CPoint p) override
  {
    if (m_pRoot) m_pRoot->RButtonDown(nFlags, p.x, p.y);
  }
  void OnMouseMove(UINT nFlags, CPoint p) override
  {
    if (m_pRoot) m_pRoot->MouseMove(nFlags, p.x, p.y);
  }
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
  {
    if (m_pRoot) m_pRoot->KeyDown(nChar, nRepCnt, nFlags);
  }

  // Node i at x = 60 + 10 i, its slot m_slotWidth pixels wide.
  void OnCalcXAxis(CChartRegion* r, CDC* dc, CArray<CAxisNode, CAxisNode&>& nodes,
                   CArray<CAxisDivide, CAxisDivide&>& divides) override
  {
    CFakeChartView::OnCalcXAxis(r, dc, nodes, divides);
    for (INT_PTR i = 0; i < nodes.GetSize(); i++) {
      nodes[i].m_iCenterPixel = 60 + 10 * (int)i;
      nodes[i].m_iStartPixel = nodes[i].m_iCenterPixel - (m_slotWidth - 1) / 2;
      nodes[i].m_iEndPixel = nodes[i].m_iStartPixel + m_slotWidth - 1;
      nodes[i].m_fPixelWidth = 10.0f;
    }
  }
  void OnCurveDropped(CChartRegion* source, CChartCurve* curve, CChartRegion* target) override
  {
    m_calls.push_back({"dropped", source});
    m_dropTarget = target;
  }
  void OnSelfDrawRButtonDown(CChartRegion* r, CSelfDrawCurve* line, int, int) override
  {
    m_calls.push_back({"selfdraw", r});
  }
  BOOL OnMainRButtonDown(int, int, int) override
  {
    if (m_takeRButton) m_calls.push_back({"mainrbutton", nullptr});
    return m_takeRButton;
  }
  void OnCrossNode(CChartRegion* r, int index, const CNodeData&, float, float, int show) override
  {
    m_calls.push_back({"cross", r, show ? index : -1});
  }
  void OnCrossNoData(CString text, int show) override
  {
    m_calls.push_back({"nodata", nullptr, show});
    m_noDataText = text;
  }
  void OffsetNodeId(int64_t& id, int delta) override
  {
    const CNodeSequence* nodes = m_dataSets.empty() ? nullptr : m_dataSets[0];
    const int index = nodes ? nodes->IndexOfId(id) : -1;
    if (index >= 0 && index + delta >= 0 && index + delta < nodes->GetSize()) id = nodes->m_aNodes[index + delta].m_iID;
  }

  // IChartViewHost
  CMerch* GetCurrentMerch() const override { return m_showOther ? &m_otherMerch : &m_merch; }
  BOOL GetDataSetInterval(int, int& interval, int& minutes, int& days) const override
  {
    interval = m_interval;
    minutes = m_userMinutes;
    days = m_userDays;
    return !m_dataSets.empty();
  }
  BOOL GetDataSetIntervalText(int, CString& text) const override
  {
    text = TimeInterval2String(m_interval, m_userMinutes, m_userDays);
    return !m_dataSets.empty();
  }
  // The note text as the chart views ask it: through the text dialog.
  BOOL AskSelfDrawNoteText(CString& text) override
  {
    CDlgSetText dialog(this);
    if (dialog.DoModal() != IDOK) return FALSE;
    text = dialog.m_StrText;
    return TRUE;
  }
  void GetShowRange(int& first, int& end) const override
  {
    first = 0;
    end = m_dataSets.empty() ? 0 : m_dataSets[0]->GetSize();
  }
  CSelfDrawCurve* GetSelectedSelfDraw() const override { return m_selected; }
  void SetSelectedSelfDraw(CSelfDrawCurve* line) override { m_selected = line; }
  void SetPickedRegion(CChartRegion* region) override { m_picked = region; }
  void ZoomToRange(int first, int end) override { m_calls.push_back({"zoom", nullptr, first * 1000 + end}); }
  void IntervalStatistics(int first, int end) override { m_calls.push_back({"stats", nullptr, first * 1000 + end}); }
  int IsCrossReportSuppressed() const override { return m_suppressCross; }
  BOOL GetTipText(int, int, CString& title, CString& text) override
  {
    title = m_tipTitle;
    text = m_tipText;
    return !m_tipTitle.IsEmpty() || !m_tipText.IsEmpty();
  }
  CString m_tipTitle;
  CString m_tipText;

  mutable CMerch m_merch;
  mutable CMerch m_otherMerch;
  bool m_showOther = false;
  int m_interval = 5;
  int m_userMinutes = 0;
  int m_userDays = 0;
  BOOL m_takeRButton = FALSE;
  int m_suppressCross = 0;
  int m_slotWidth = 10;  // pixels of a node's slot; under 10 leaves gaps between the slots
  CSelfDrawCurve* m_selected = nullptr;
  CChartRegion* m_picked = nullptr;
  CChartRegion* m_dropTarget = nullptr;
  CString m_noDataText;
};

// A view of width x 300: the main region (50..width) over a sub-chart of subHeight (none for 0), each with a
// 50-pixel Y axis on the left, 34 nodes whose closes rise by one from 10, and the main curve's range 0..50.
struct CInputChart
{
  CInputChartView view;
  CChartRegion* main = nullptr;
  CChartRegion* sub = nullptr;
  CChartRegion* yMain = nullptr;
  CChartRegion* ySub = nullptr;
  CNodeSequence* nodes = nullptr;
  CChartCurve* closes = nullptr;
  CChartCurve* volume = nullptr;
  float m_top = 50.0f;  // the top of the main curve's range

  explicit CInputChart(int width = 460, int subHeight = 80)
  {
    view.Open(width, 300);
    new CChartRegion(&view, view.m_pMain, L"main", CChartRegion::KMainRegion);
    main = view.m_pMain;
    view.m_pRoot = main;
    main->OnViewSize();
    new CChartRegion(&view, yMain, L"ymain", 0x10004);
    if (subHeight > 0) {
      new CChartRegion(&view, sub, L"sub", 0x71);
      new CChartRegion(&view, ySub, L"ysub", 0x10004);
    }
    if (subHeight > 0) {
      main->AddRegion(sub, CRegion::KSideBottom, 0, subHeight);
      view.m_subCharts.push_back(sub);
    }
    main->AddRegion(yMain, CRegion::KSideLeft, 50, 0);
    if (subHeight > 0) sub->AddRegion(ySub, CRegion::KSideLeft, 50, 0);
    view.m_pRoot = main->GetRoot();
    view.m_pRoot->RecalcLayout();
    for (CChartRegion* r : {main, sub, yMain, ySub}) {
      if (!r) continue;
      r->SetBkColor(FakeFaceColor(ECC_Background));
      r->SetLineColor(FakeFaceColor(ECC_ChartAxisLine));
      r->SetTopMargin(0);
    }
    nodes = view.CreateNodes();
    for (int i = 0; i < 34; i++) {
      CNodeData n;
      n.m_iID = 1000 + i * 60;
      n.m_fClose = 10.0f + (float)i;
      n.m_fOpen = n.m_fClose - 0.5f;
      n.m_fHigh = n.m_fClose + 2.0f;
      n.m_fLow = n.m_fClose - 2.0f;
      n.m_fVolume = 100.0f + (float)((i * 37) % 50);
      nodes->Add(n);
    }
    view.m_dataSets.push_back(nodes);
    closes = main->CreateCurve(CChartCurve::KMainCurve | CChartCurve::KValueClose);
    closes->AttachNodes(nodes);
    closes->SetNodeDrawer(new CIndexDrawer(&view, CIndexDrawer::KPlainLine, 0, 1, 0x00FFFF, 0));
    if (sub) {
      volume = sub->CreateCurve(CChartCurve::KMainCurve | CChartCurve::KValueVolume | CChartCurve::KDroppable);
      volume->AttachNodes(nodes);
      volume->SetNodeDrawer(new CIndexDrawer(&view, CIndexDrawer::KVolumeBars, 0, 1, CIndexDrawer::KVolumeColor, 0));
    }
    Paint();
  }
  ~CInputChart() { SelectSelfDrawTool(SDT_None, nullptr); }

  // Lays the tree out and paints it with fixed ranges.
  void Paint()
  {
    main->PrepareDraw(view.GetChartBufferDC(), view.GetPickBufferDC());
    SetRanges();
    view.m_pRoot->SetDrawFlag(CRegion::KDrawAll);
    view.m_pRoot->Paint();
    guitest::Drain();
    SetRanges();
  }
  void SetRanges()
  {
    closes->SetAxisRange(0.0f, m_top, TRUE);
    if (volume) volume->SetAxisRange(0.0f, 200.0f, TRUE);
  }
  // Repaints the curves and lines with the ranges kept.
  void Repaint()
  {
    view.m_pRoot->SetDrawFlag(CRegion::KDrawAll);
    view.m_pRoot->Paint();
    guitest::Drain();
  }

  QWidget* Widget() { return view.GetWidget(); }
  void Press(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier)
  {
    QTest::mousePress(Widget(), Qt::LeftButton, mods, QPoint(x, y));
    guitest::Drain();
  }
  void Move(int x, int y, bool held)
  {
    QMouseEvent event(QEvent::MouseMove, QPointF(x, y), Widget()->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                      held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Widget(), &event);
    guitest::Drain();
  }
  void Release(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier)
  {
    QTest::mouseRelease(Widget(), Qt::LeftButton, mods, QPoint(x, y));
    guitest::Drain();
  }
  // A press, a drag through the middle and a release.
  void Drag(int x1, int y1, int x2, int y2, Qt::KeyboardModifiers mods = Qt::NoModifier)
  {
    Press(x1, y1, mods);
    Move((x1 + x2) / 2, (y1 + y2) / 2, true);
    Move(x2, y2, true);
    Release(x2, y2, mods);
  }
  void Click(int x, int y)
  {
    Press(x, y);
    Release(x, y);
  }
  void RightClick(int x, int y)
  {
    QTest::mouseClick(Widget(), Qt::RightButton, Qt::NoModifier, QPoint(x, y));
    guitest::Drain();
  }
  void Key(Qt::Key key)
  {
    QTest::keyClick(Widget(), key);
    guitest::Drain();
  }

  // Client y of a value on the main curve.
  int YOf(float value)
  {
    int y = 0;
    closes->ValueToY(value, y, FALSE);
    main->RegionToClientY(y);
    return y;
  }
  QImage Snapshot() { return view.Snapshot(); }
  uint32_t At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
  CArray<CSelfDrawCurve*, CSelfDrawCurve*>& Lines() { return main->GetSelfDrawCurves(); }
  T_SelfDrawData* LastLine() { return Lines().GetSize() ? Lines()[Lines().GetSize() - 1]->GetDrawData() : nullptr; }
};

// 0x00BBGGRR to the image's 0xRRGGBB.
inline uint32_t Rgb(COLORREF c) { return (uint32_t)(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)); }

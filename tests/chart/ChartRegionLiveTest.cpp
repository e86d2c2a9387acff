// The repaint of a pushed change in an axis region: a view that tells the engine the pieces it draws there gets
// only the changed pieces drawn anew (where they stood and where they go), and the picture equals a full paint's;
// a view that does not tell gets the whole region drawn anew.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chart/IndexDrawer.h"
#include "tests/chart/FakeChartView.h"

namespace {

constexpr COLORREF kPoison = RGB(1, 2, 3);

// A view whose right value axis shows ticks and labels it keeps as pieces, drawn as they stand.
class CAxisLabelView : public CFakeChartView
{
public:
  struct Label
  {
    int y;
    CString text;
    COLORREF clr;
  };
  CChartRegion* m_pAxis = nullptr;
  std::vector<Label> m_labels;
  bool m_bTells = true;
  int m_nAsked = 0;

  void Pieces(CChartAxisPieces& pieces)
  {
    pieces.Clear();
    const CRect rc = m_pAxis->GetRect();
    for (const Label& l : m_labels) {
      pieces.AddFill(CRect(rc.left, l.y, rc.left + 5, l.y + 1), GetIoViewColor(ECC_ChartAxisLine));
      pieces.AddText(CRect(rc.left + 6, l.y - 8, rc.right - 2, l.y + 8), l.text, l.clr, DT_SINGLELINE | DT_VCENTER);
    }
  }
  void OnRegionDraw(CDC* pDC, CDC* pPick, CRegion* pRegion, DWORD phase) override
  {
    CFakeChartView::OnRegionDraw(pDC, pPick, pRegion, phase);
    if (pRegion != m_pAxis || phase != CChartRegion::KPhaseBeforeCurves) return;
    CChartAxisPieces pieces;
    Pieces(pieces);
    pDC->SetBkMode(TRANSPARENT);
    for (size_t i = 0; i < pieces.GetCount(); i++) {
      const T_ChartAxisPiece& p = pieces[i];
      if (p.iKind == T_ChartAxisPiece::KFill) {
        pDC->FillSolidRect(p.rect, p.clr);
      } else {
        pDC->SetTextColor(p.clr);
        CRect box = p.rect;
        pDC->DrawText(p.text, &box, p.nFormat);
      }
    }
  }
  BOOL GetAxisRegionPieces(CChartRegion* pAxis, CDC*, CChartAxisPieces& pieces) override
  {
    m_nAsked++;
    if (!m_bTells || pAxis != m_pAxis) return FALSE;
    Pieces(pieces);
    return TRUE;
  }
};

struct CAxisChart
{
  CAxisLabelView view;
  CAxisChart()
  {
    view.Open(300, 200);
    new CChartRegion(&view, view.m_pMain, L"main", CChartRegion::KMainRegion);
    view.m_pRoot = view.m_pMain;
    view.m_pMain->OnViewSize();
    new CChartRegion(&view, view.m_pAxis, L"右y轴", (DWORD)CChartRegion::KVertAxisRegion | (DWORD)CRegion::KFixedWidth);
    view.m_pMain->AddRegion(view.m_pAxis, CRegion::KSideRight, 60, 1);
    view.m_pRoot = view.m_pMain->GetRoot();
    view.m_pRoot->OnViewSize();
    view.m_pAxis->AddDrawNotify(&view, CChartRegion::KPhaseBeforeCurves);
    view.m_labels = {{30, L"12.50", RGB(200, 200, 200)}, {100, L"12.00", RGB(200, 200, 200)},
                     {170, L"11.50", RGB(200, 200, 200)}, {60, L"12.31", RGB(255, 255, 0)}};
  }
  QImage Paint(DWORD flags)
  {
    view.m_pRoot->SetDrawFlag(flags);
    view.m_pRoot->Paint();
    return view.Snapshot();
  }
};

std::string FirstDifference(const QImage& a, const QImage& b)
{
  if (a.size() != b.size() || a.isNull()) return "size";
  for (int y = 0; y < a.height(); y++)
    for (int x = 0; x < a.width(); x++)
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return std::to_string(x) + "," + std::to_string(y);
  return {};
}

TEST(ChartRegionLiveTest, AxisPiecesAreDrawnAnewWhereTheyChange)
{
  const struct
  {
    const char* name;
    std::function<void(CAxisLabelView&)> change;
    bool kept;  // a pixel of the axis away from the changed pieces stays as the buffer had it
  } kCases[] = {
      {"nothing changes", [](CAxisLabelView&) {}, true},
      {"the last-price label's text", [](CAxisLabelView& v) { v.m_labels[3].text = L"12.32"; }, true},
      {"the last-price label's colour", [](CAxisLabelView& v) { v.m_labels[3].clr = RGB(0, 255, 255); }, true},
      {"the last-price label moves", [](CAxisLabelView& v) { v.m_labels[3].y = 75; }, true},
      {"the label goes", [](CAxisLabelView& v) { v.m_labels.pop_back(); }, true},
      {"a label comes", [](CAxisLabelView& v) { v.m_labels.push_back({80, L"12.10", RGB(255, 0, 255)}); }, true},
      // A new range: every label moves, one of them onto the point.
      {"the range changes",
       [](CAxisLabelView& v) {
         for (auto& l : v.m_labels) l.y += 40;
       },
       false},
      {"the view does not tell", [](CAxisLabelView& v) { v.m_bTells = false; }, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CAxisChart chart;
    chart.Paint(CRegion::KDrawAll);
    CMemDCEx* buffer = chart.view.GetChartBufferDC();
    ASSERT_NE(buffer, nullptr);
    const CRect axis = chart.view.m_pAxis->GetRect();
    // Between the labels at 100 and 170, clear of both.
    const CPoint far(axis.left + 20, 140);
    const COLORREF drawn = buffer->GetPixel(far.x, far.y);
    buffer->SetPixelV(far.x, far.y, kPoison);
    c.change(chart.view);
    const int asked = chart.view.m_nAsked;
    const QImage live = chart.Paint(CRegion::KDrawLive);
    EXPECT_GT(chart.view.m_nAsked, asked) << "the live repaint did not ask the view";
    buffer = chart.view.GetChartBufferDC();
    EXPECT_EQ(buffer->GetPixel(far.x, far.y) == kPoison, c.kept);
    buffer->SetPixelV(far.x, far.y, drawn);
    const QImage full = chart.Paint(CRegion::KDrawAll);
    EXPECT_EQ(FirstDifference(live, full), "");
  }
}

// A view whose X axis nodes carry the texts the test gives them.
class CTextAxisView : public CFakeChartView
{
public:
  std::vector<CString> m_nodeTexts;
  void OnCalcXAxis(CChartRegion* r, CDC* pDC, CArray<CAxisNode, CAxisNode&>& nodes,
                   CArray<CAxisDivide, CAxisDivide&>& divides) override
  {
    CFakeChartView::OnCalcXAxis(r, pDC, nodes, divides);
    for (INT_PTR i = 0; i < nodes.GetSize() && (size_t)i < m_nodeTexts.size(); i++) nodes[i].m_StrText = m_nodeTexts[(size_t)i];
  }
};

// A main region with a title line of two indicator lines over eight nodes, in a title font of its own.
struct CTitleChart
{
  CTextAxisView view;
  CFont font;
  CNodeSequence* nodes = nullptr;
  CChartCurve* lines[2] = {nullptr, nullptr};
  CTitleChart()
  {
    view.Open(320, 140);
    new CChartRegion(&view, view.m_pMain, L"main", CChartRegion::KMainRegion);
    view.m_pRoot = view.m_pMain;
    view.m_pMain->OnViewSize();
    view.m_pMain->SetTopMargin(20);
    LOGFONT lf;
    lf.lfHeight = -12;
    font.CreateFontIndirect(&lf);
    view.m_pMain->SetTitleFont(&font);
    view.m_pMain->SetTextColor(RGB(192, 192, 192));
    nodes = view.CreateNodes();
    for (int i = 0; i < 8; i++) {
      CNodeData node;
      node.m_iID = 1000 + i * 60;
      node.m_fOpen = node.m_fHigh = node.m_fLow = node.m_fClose = 10.0f + (float)(i % 3);
      nodes->Add(node);
    }
    view.m_dataSets.push_back(nodes);
    for (int i = 0; i < 8; i++) view.m_nodeTexts.push_back(CString::Formatted(L"day %d", i + 1));
    const COLORREF colours[2] = {RGB(255, 255, 0), RGB(255, 0, 255)};
    for (int k = 0; k < 2; k++) {
      lines[k] = view.m_pMain->CreateCurve(CChartCurve::KValueClose | (k == 0 ? (DWORD)CChartCurve::KMainCurve : 0));
      lines[k]->AttachNodes(nodes);
      lines[k]->SetNodeDrawer(new CIndexDrawer(&view, CIndexDrawer::KPlainLine, 0, 1, colours[k], 0));
      lines[k]->SetAxisRange(8.0f, 14.0f, TRUE);
    }
    lines[0]->SetTitle(L"MA5:10.00");
    lines[1]->SetTitle(L"MA10:11.00");
  }
  QImage Paint(DWORD flags)
  {
    view.m_pRoot->SetDrawFlag(flags);
    view.m_pRoot->Paint();
    return view.Snapshot();
  }
};

// What a repaint of a push compares with its last paint, and what of the title line it measures again, against the
// changes that could slip past it: the picture equals a full paint's, and a pixel far from the change stays as the
// buffer had it only when the change leaves the rest of the picture as it was.
TEST(ChartRegionLiveTest, TitleAndAxisChangesBetweenPushes)
{
  const struct
  {
    const char* name;
    std::function<void(CTitleChart&)> change;
    bool kept;
  } kCases[] = {
      {"nothing changes", [](CTitleChart&) {}, true},
      {"the last node moves", [](CTitleChart& c) { c.nodes->m_aNodes[7].m_fClose += 0.5f; }, true},
      {"a title value gets wider, the piece after it moves",
       [](CTitleChart& c) { c.lines[0]->SetTitle(L"MA5:10000.00"); }, true},
      {"a title value gets narrower", [](CTitleChart& c) { c.lines[0]->SetTitle(L"MA5:1.0"); }, true},
      {"a title value changes, same width", [](CTitleChart& c) { c.lines[1]->SetTitle(L"MA10:11.01"); }, true},
      {"a piece disappears", [](CTitleChart& c) { c.lines[0]->SetTitle(L""); }, true},
      {"a piece comes", [](CTitleChart& c) { c.view.m_pMain->SetTitle(L"Region"); }, false},
      {"the title font grows in place",
       [](CTitleChart& c) {
         LOGFONT lf = c.font.Data();
         lf.lfHeight = -15;
         c.font.CreateFontIndirect(&lf);
       },
       true},
      {"an X-axis node's text changes", [](CTitleChart& c) { c.view.m_nodeTexts[3] = L"day 3b"; }, false},
      {"an X-axis node's text changes, same length", [](CTitleChart& c) { c.view.m_nodeTexts[3] = L"dax 4"; }, false},
      {"the value range moves every line", [](CTitleChart& c) { c.lines[1]->SetAxisRange(8.0f, 15.0f, TRUE); }, false},
      {"the Y divisions change", [](CTitleChart& c) { c.view.m_yDivisions = 3; }, false},
      {"the region is resized", [](CTitleChart& c) { c.view.Resize(300, 140); }, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CTitleChart chart;
    chart.Paint(CRegion::KDrawAll);
    chart.Paint(CRegion::KDrawLive);  // as after a first push
    CMemDCEx* buffer = chart.view.GetChartBufferDC();
    ASSERT_NE(buffer, nullptr);
    // Low in the plot, left of the last nodes and below the lines.
    const CRect plot = chart.view.m_pMain->GetPlotRect();
    const CPoint far(plot.left + 10, plot.bottom - 3);
    const COLORREF drawn = buffer->GetPixel(far.x, far.y);
    buffer->SetPixelV(far.x, far.y, kPoison);
    c.change(chart);
    const QImage live = chart.Paint(CRegion::KDrawLive);
    buffer = chart.view.GetChartBufferDC();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetPixel(far.x, far.y) == kPoison, c.kept);
    buffer->SetPixelV(far.x, far.y, drawn);
    const QImage full = chart.Paint(CRegion::KDrawAll);
    EXPECT_EQ(FirstDifference(live, full), "");
    // And the push after it, from what the repaint recorded.
    chart.nodes->m_aNodes[7].m_fClose -= 0.25f;
    const QImage next = chart.Paint(CRegion::KDrawLive);
    const QImage nextFull = chart.Paint(CRegion::KDrawAll);
    EXPECT_EQ(FirstDifference(next, nextFull), "");
  }
}

}  // namespace

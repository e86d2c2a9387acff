// What the user does on a chart besides drawing: the texts of the title line, the cross cursor with its reports
// to the view, and mouse and key input through the region tree (picking, dropping a curve on another region,
// range drags, Escape, the sub-chart title buttons).
#include <QDir>
#include <gtest/gtest.h>
#include "controls/XTipWnd.h"

#include <cfloat>

#include "tests/common/TestPaths.h"
#include "chart/SelfDrawFigures.h"
#include "platform/gui/SystemInfo.h"
#include "tests/chart/InputChartView.h"

namespace {

// Title texts --------------------------------------------------------------------------------------------------

TEST(ChartTitleTest, PieceTexts)
{
  struct Price
  {
    float latest, reference;
    int decimals;
    const wchar_t* text;
    int colour;
  };
  const Price prices[] = {
      {10.5f, 10.0f, 2, L"10.50 5.00% ▲0.50 ", ECC_Rise},
      {9.5f, 10.0f, 2, L"9.50 -5.00% ▼-0.50 ", ECC_Fall},
      {10.0f, 10.0f, 2, L"10.00 0.00%  0.00 ", ECC_Keep},
      {10.5f, 0.0f, 3, L"10.500 ▲10.500 ", ECC_Rise},  // no percentage against a reference of 0
  };
  for (const Price& p : prices) {
    int colour = -1;
    EXPECT_EQ(std::wstring(CChartRegion::TitlePriceText(p.latest, p.reference, p.decimals, colour).GetString()),
              std::wstring(p.text));
    EXPECT_EQ(colour, p.colour) << p.latest;
  }

  struct Value
  {
    const wchar_t* line;
    float close;
    uint32_t flags;
    int merchDecimals;
    const wchar_t* text;
  };
  const Value values[] = {
      {L"DIF", 12.345f, 0, 2, L"12.35"},
      {L"DIF", FLT_MAX, 0, 2, L"-"},  // the formatter's zero
      {L"DIF", 12.0f, CNodeData::KEmpty, 2, L"-"},
      {L"MA5", 123456.0f, 0, 2, L"123456.00"},  // the short form: no units below 1e7
      {L"DIF", 123456.0f, 0, 2, L"123.46K"},
      // A merchandise of finer steps keeps them: two decimals would merge 0.047 and 0.049.
      {L"MA5", 0.047f, 0, 3, L"0.047"},
      {L"MA10", 0.049f, 0, 3, L"0.049"},
      {L"DIF", 0.0012f, 0, 3, L"0.001"},
      // Coarser ones still show two, and so do values from a thousand up (an average of volumes).
      {L"MA5", 3512.4f, 0, 0, L"3512.40"},
      {L"MA5", 7644600.0f, 0, 3, L"7644600.00"},
      {L"MA10", 999.5f, 0, 3, L"999.500"},
  };
  for (const Value& v : values) {
    CNodeData node;
    node.m_fClose = v.close;
    node.m_iFlag = v.flags;
    const int decimals = CChartRegion::IndexValueDecimals(v.merchDecimals);
    EXPECT_EQ(std::wstring(CChartRegion::IndexValueText(v.line, node, decimals).GetString()), std::wstring(v.text))
        << v.close;
  }

  struct Percent
  {
    float percent;
    const wchar_t* text;
  };
  for (const Percent& p : {Percent{0.004f, L"0.00%"}, Percent{-0.004f, L"0.00%"}, Percent{1.256f, L"1.26%"},
                           Percent{-2.5f, L"-2.50%"}}) {
    EXPECT_EQ(std::wstring(CChartRegion::AxisPercentText(p.percent).GetString()), std::wstring(p.text));
  }
}

TEST(ChartTitleTest, CutPieceEndsTheLine)
{
  CInputChart chart;
  CDC* dc = chart.view.GetChartBufferDC();
  const int width = dc->GetTextExtent(CString(L"MMMM ")).cx;
  CRect running(400, 0, 460, 20);
  EXPECT_TRUE(chart.main->DrawTitleText(dc, nullptr, nullptr, L"M", running, FALSE));
  const int left = running.left;
  EXPECT_GT(left, 400);
  EXPECT_FALSE(chart.main->DrawTitleText(dc, nullptr, nullptr, L"MMMMMMMMMMMMMMMM", running, TRUE))
      << "a piece past the right edge is cut";
  EXPECT_LE(running.left, 460);
  EXPECT_GT(width, 0);

  // The sub-chart buttons take the right end of the title strip: text stops at their left edge.
  chart.sub->SetTopMargin(16);
  chart.sub->SetTitleButtons(TRUE);
  const int buttons = chart.sub->TitleButtonAt(-1, -1);
  EXPECT_LT(buttons, chart.sub->GetRect().right - 50);
  CRect strip(buttons - 10, chart.sub->GetRect().top, 460, chart.sub->GetRect().top + 16);
  EXPECT_FALSE(chart.sub->DrawTitleText(dc, nullptr, nullptr, L"MMMMMMMM", strip, FALSE));
  EXPECT_LE(strip.left, buttons);
}

// Cross cursor ---------------------------------------------------------------------------------------------------

// A chart whose view has the focus and whose main region shows the cross.
struct CCrossChart : CInputChart
{
  CCrossChart()
  {
    main->AddFlags(CChartRegion::KCrossByDblClk);
    view.SetFocus();
    guitest::ProcessUntil([&] { return CWnd::GetFocus() == &view; });
  }
  int Reports(int index = -2)
  {
    int n = 0;
    for (const auto& c : view.m_calls) n += c.name == "cross" && (index == -2 || c.value == index);
    return n;
  }
  CMemDCEx* Screen() { return view.GetScreenBufferDC(); }
  bool CrossColumn(int x) { return (Screen()->GetPixel(x, 40) & 0xFFFFFF) == main->GetCrossColor(); }
};

TEST(ChartCrossTest, ModesAndReports)
{
  CCrossChart chart;
  ASSERT_EQ(CWnd::GetFocus(), &chart.view);
  CMemDCEx* screen = chart.Screen();

  // Mode 0 at node 5: both lines and a report of node 5.
  chart.main->FlushChartBuffer(TRUE);
  chart.main->DrawCross(screen, 110, 100, 0);
  EXPECT_TRUE(chart.CrossColumn(110));
  EXPECT_EQ(chart.Reports(5), 0) << "the index moves with the mouse, not with drawing";
  EXPECT_EQ(chart.Reports(), 1);

  // Suppressed: modes 0 and 2 draw nothing, mode 1 (placed by the view) still draws.
  chart.main->SetCrossSuppressed(TRUE);
  chart.main->FlushChartBuffer(TRUE);
  chart.main->DrawCross(screen, 130, 100, 0);
  chart.main->DrawCross(screen, 150, 100, 2);
  EXPECT_FALSE(chart.CrossColumn(130));
  EXPECT_FALSE(chart.CrossColumn(150));
  chart.main->DrawCross(screen, 170, 100, 1);
  EXPECT_TRUE(chart.CrossColumn(170));
  EXPECT_EQ(chart.main->GetCrossIndex(), 11);
  chart.main->SetCrossSuppressed(FALSE);

  // Mode 0 keeps one pixel inside the view rectangle.
  chart.main->FlushChartBuffer(TRUE);
  chart.main->DrawCross(screen, 0, 100, 0);
  chart.main->DrawCross(screen, 459, 100, 0);
  EXPECT_FALSE(chart.CrossColumn(459));

  // Mode 2 with x = -1: the node at the cross index.
  chart.main->SetCrossIndex(8);
  chart.main->FlushChartBuffer(TRUE);
  chart.view.m_calls.clear();
  chart.main->DrawCross(screen, -1, 100, 2);
  EXPECT_TRUE(chart.CrossColumn(60 + 80));
  EXPECT_EQ(chart.Reports(8), 1);

  // Between the nodes' slots: the horizontal line, and the report for the node at the cross index; the
  // engine calls the view's slot after OnCrossNode for nothing.
  chart.view.m_slotWidth = 6;
  chart.Paint();
  chart.view.m_calls.clear();
  chart.main->DrawCross(screen, 65, 100, 0);
  EXPECT_EQ(chart.view.CountCalls("nodata"), 0);
  chart.view.m_calls.clear();
  chart.main->DrawCross(screen, 62, 100, 0);
  EXPECT_EQ(chart.view.CountCalls("nodata"), 0);
  chart.view.m_slotWidth = 10;
  chart.Paint();

  // The view suppresses reports, or does not have the focus: no report.
  chart.view.m_calls.clear();
  chart.view.m_suppressCross = 1;
  chart.main->DrawCross(screen, 110, 100, 0);
  EXPECT_EQ(chart.Reports(), 0);
  chart.view.m_suppressCross = 0;
  CWnd other;
  other.CreateEx(0, nullptr, L"other", WS_POPUP | WS_VISIBLE, CRect(500, 0, 600, 100), nullptr, 0);
  other.SetFocus();
  guitest::ProcessUntil([&] { return CWnd::GetFocus() == &other; });
  chart.main->DrawCross(screen, 110, 100, 0);
  EXPECT_EQ(chart.Reports(), 0);
  other.DestroyWindow();
}

TEST(ChartCrossTest, MoveToValidNode)
{
  CInputChart chart;
  for (int i : {3, 4, 5, 10}) chart.nodes->m_aNodes[i].m_iFlag |= CNodeData::KEmpty;
  struct Case
  {
    int from;
    BOOL backward;
    int index;
  };
  const Case cases[] = {{4, TRUE, 2}, {4, FALSE, 6}, {10, TRUE, 9}, {7, FALSE, 7}, {33, FALSE, 33}};
  for (const Case& c : cases) {
    chart.main->SetCrossIndex(-5);
    EXPECT_TRUE(chart.main->MoveCrossToValidNode(c.from, c.backward));
    EXPECT_EQ(chart.main->GetCrossIndex(), c.index) << c.from;
  }
  // Nothing valid that way: the index stays.
  chart.nodes->m_aNodes[0].m_iFlag |= CNodeData::KEmpty;
  chart.nodes->m_aNodes[1].m_iFlag |= CNodeData::KEmpty;
  chart.nodes->m_aNodes[2].m_iFlag |= CNodeData::KEmpty;
  chart.main->SetCrossIndex(20);
  EXPECT_TRUE(chart.main->MoveCrossToValidNode(4, TRUE));
  EXPECT_EQ(chart.main->GetCrossIndex(), 20);
}

TEST(ChartCrossTest, VolumeValueBoxInShortForm)
{
  CInputChart chart;
  chart.volume->m_StrLabel = L"VOL";
  CMemDCEx* screen = chart.view.GetScreenBufferDC();
  // The value box is drawn at the right end of the horizontal line; its text is the short form.
  const CRect sub = chart.sub->GetRect();
  chart.sub->FlushChartBuffer(TRUE);
  chart.sub->DrawCrossLine(screen, sub.top + 20, TRUE);
  int boxPixels = 0;
  for (int x = sub.right - 60; x < sub.right; x++) boxPixels += (screen->GetPixel(x, sub.top + 20) & 0xFFFFFF) == 0x0000FF;
  EXPECT_GT(boxPixels, 5) << "the red frame of the value box";
}

// Input ------------------------------------------------------------------------------------------------------------

TEST(ChartInputTest, EscapeAndDoubleClick)
{
  CCrossChart chart;
  // Escape without the cross: not taken.
  EXPECT_FALSE(chart.main->OnKeyDown(VK_ESCAPE, 1, 0));
  // A double click switches the cross on, Escape off with a report of "no cross".
  QTest::mouseDClick(chart.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
  guitest::Drain();
  EXPECT_TRUE(chart.main->IsActiveCross());
  chart.view.m_calls.clear();
  chart.Key(Qt::Key_Escape);
  EXPECT_FALSE(chart.main->IsActiveCross());
  ASSERT_GE(chart.Reports(-1), 1) << "the view is told the cross is off";
  // Region message 5 also switches it off.
  chart.main->SetActiveCross(TRUE);
  chart.main->BroadcastMessage(5, 0);
  EXPECT_FALSE(chart.main->IsActiveCross());
}

TEST(ChartInputTest, PickingAndRightPresses)
{
  CInputChart chart;
  // A horizontal line across the closes line: a press where both lie picks the line.
  ASSERT_TRUE(SelectSelfDrawTool(SDT_Horizontal, &chart.view));
  const int y = chart.YOf(20.0f);  // the close of node 10 at x = 160
  chart.Click(160, y);
  chart.main->SelectSelfDrawLine(nullptr);
  chart.Repaint();
  ASSERT_EQ(chart.Lines().GetSize(), 1);
  CSelfDrawCurve* line = chart.Lines()[0];
  chart.Click(160, y);
  EXPECT_TRUE(line->IsSelected()) << "the line over the curve";
  EXPECT_EQ(chart.view.GetSelectedSelfDraw(), line);
  EXPECT_FALSE(chart.closes->m_iFlag & CDrawingCurve::KSelected);

  // A press on the curve alone picks the curve and drops the line's selection.
  chart.Repaint();
  chart.Click(60 + 10 * 20, chart.YOf(30.0f));
  EXPECT_TRUE(chart.closes->m_iFlag & CDrawingCurve::KSelected);
  EXPECT_FALSE(line->IsSelected());

  // A right press the view takes changes no selection; otherwise it picks and goes to the view.
  chart.Repaint();
  chart.view.m_takeRButton = TRUE;
  chart.RightClick(160, y);
  EXPECT_EQ(chart.view.CountCalls("mainrbutton"), 1);
  EXPECT_TRUE(chart.closes->m_iFlag & CDrawingCurve::KSelected);
  EXPECT_FALSE(line->IsSelected());
  EXPECT_EQ(chart.view.CountCalls("selfdraw"), 0);
  chart.view.m_takeRButton = FALSE;
  chart.RightClick(160, y);
  EXPECT_EQ(chart.view.CountCalls("selfdraw"), 1);
  EXPECT_TRUE(line->IsSelected());
}

TEST(ChartInputTest, DroppingACurve)
{
  CInputChart chart;
  const CRect sub = chart.sub->GetRect();
  // Find a pixel of the volume bars.
  const QImage image = chart.Snapshot();
  CPoint bar(-1, -1);
  for (int y = sub.bottom - 2; y > sub.top && bar.x < 0; y--)
    if (chart.At(image, 110, y) != 0) bar = CPoint(110, y);
  ASSERT_GE(bar.x, 0);
  ASSERT_EQ(chart.sub->PickAt(bar.x, bar.y), chart.volume);

  // On its own region: nothing; on the main region: the view hears of the drop with both regions.
  chart.Drag(bar.x, bar.y, bar.x + 30, bar.y);
  EXPECT_EQ(chart.view.CountCalls("dropped"), 0);
  chart.Repaint();
  chart.Drag(bar.x, bar.y, 200, 100);
  ASSERT_EQ(chart.view.CountCalls("dropped"), 1);
  EXPECT_EQ(chart.view.m_calls.back().region, chart.sub);
  EXPECT_EQ(chart.view.m_dropTarget, chart.main);
}

TEST(ChartInputTest, RangeDrags)
{
  struct Case
  {
    DWORD flags;
    Qt::KeyboardModifiers mods;
    const char* call;
  };
  const Case cases[] = {
      {0, Qt::NoModifier, nullptr},
      {CChartRegion::KRangeSelect, Qt::NoModifier, "zoom"},
      {0, Qt::ControlModifier, "stats"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call ? c.call : "plain");
    CInputChart chart;
    chart.main->AddFlags(c.flags);
    // From node 2 to node 12 through empty chart room (above the closes line).
    chart.Drag(80, 20, 180, 30, c.mods);
    const int zooms = chart.view.CountCalls("zoom");
    const int stats = chart.view.CountCalls("stats");
    EXPECT_EQ(zooms, c.call && std::string(c.call) == "zoom" ? 1 : 0);
    EXPECT_EQ(stats, c.call && std::string(c.call) == "stats" ? 1 : 0);
    if (c.call) {
      EXPECT_EQ(chart.view.m_calls.back().value, 2 * 1000 + 12);
    }
  }
}

// The main region's mark tips: an answer with a title shows the tip, title over text; an answer without a title
// (a text alone) hides it, as does no answer.
TEST(ChartInputTest, MarkTipsShowOnlyWithATitle)
{
  CInputChart chart;
  chart.Paint();
  chart.view.SetFocus();
  CXTipWnd* tip = chart.main->GetTipWnd();
  ASSERT_NE(tip, nullptr);
  const CRect main = chart.main->GetRect();
  const int y = (main.top + main.bottom) / 2;
  chart.view.m_tipTitle = L"权息资料变动";
  chart.view.m_tipText = L"每10股送 1.00 股";
  chart.Move(main.left + 40, y, false);
  ASSERT_TRUE(tip->IsWindowVisible());
  EXPECT_EQ(tip->GetTitle(), CString(L"权息资料变动"));
  chart.view.m_tipTitle.Empty();
  chart.view.m_tipText = L"多头开仓: 12.00 ";
  chart.Move(main.left + 60, y, false);
  EXPECT_FALSE(tip->IsWindowVisible());
  chart.view.m_tipTitle = L"权息资料变动";
  chart.Move(main.left + 70, y, false);
  ASSERT_TRUE(tip->IsWindowVisible());
  chart.view.m_tipTitle.Empty();
  chart.view.m_tipText.Empty();
  chart.Move(main.left + 80, y, false);
  EXPECT_FALSE(tip->IsWindowVisible());
}

TEST(ChartInputTest, TitleButtonsPostTheirIds)
{
  CInputChart chart;
  chart.sub->SetTopMargin(16);
  chart.sub->SetTitleButtons(TRUE);
  chart.Paint();
  std::vector<int> posted;
  chart.view.AddMessageHandler(KMsgChartTitleButton, [&](WPARAM w, LPARAM) {
    posted.push_back((int)(INT_PTR)w);
    return (LRESULT)0;
  });
  const CRect sub = chart.sub->GetRect();
  const int side = 14;
  // From the right: ×, +, next, previous, 指.
  const int expected[5] = {ECTB_DelSubChart, ECTB_AddSubChart, ECTB_NextIndex, ECTB_PrevIndex, ECTB_ChooseIndex};
  for (int k = 0; k < 5; k++) {
    const int x = sub.right - 2 - k * (side + 2) - side / 2;
    EXPECT_EQ(chart.sub->TitleButtonAt(x, sub.top + 8), expected[k]) << k;
    posted.clear();
    chart.Click(x, sub.top + 8);
    guitest::ProcessUntil([&] { return !posted.empty(); });
    ASSERT_EQ(posted.size(), 1u) << k;
    EXPECT_EQ(posted[0], expected[k]);
    EXPECT_EQ(chart.view.m_picked, chart.sub);
  }
  EXPECT_EQ(chart.sub->TitleButtonAt(sub.left + 100, sub.top + 8), 0);

  // The picture of the strip, for a look.
  chart.Repaint();
  const QString folder =
      QString::fromUtf8(std::getenv("QLNX_UI_SNAPSHOT_DIR") ? std::getenv("QLNX_UI_SNAPSHOT_DIR") : testpaths::RenderDir());
  QDir().mkpath(folder);
  chart.Snapshot().save(folder + "/ChartTitleButtons.png");
}

TEST(ChartInputTest, ClipCursorHoldsDragsInsideThePlot)
{
  CInputChart chart;
  ASSERT_TRUE(SelectSelfDrawTool(SDT_Segment, &chart.view));
  chart.Press(100, 100);
  RECT clip;
  ASSERT_TRUE(::GetClipCursor(&clip)) << "confined while a line is drawn";
  CRect client(clip);
  chart.view.ScreenToClient(&client);
  EXPECT_EQ(client.left, chart.main->GetPlotRect().left);
  EXPECT_EQ(client.right, 60 + 10 * 33) << "up to the last node";
  chart.Move(150, 120, true);
  chart.Release(150, 120);
  EXPECT_FALSE(::GetClipCursor(&clip)) << "released with the button";
}

}  // namespace

// The repaint a pushed price causes on the K-line page (the rebuild, the deferred redraw and its paint) equals a full
// repaint of the same data pixel for pixel, with and without the cross cursor, on the screen and in the buffered
// picture a later expose shows; and when only the last bar changed within the axes, it leaves the bars far from it
// and the value axis's labels as they were drawn.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

#include "chart/ChartRegion.h"
#include "chart/ChartCurve.h"
#include "chart/IndexDrawer.h"
#include "chart/MemDCEx.h"
#include "chart/NodeSequence.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "model/Merch.h"
#include "platform/gui/DC.h"
#include "platform/gui/QtBridge.h"
#include "tests/common/PictureDifference.h"
#include "tests/kline/KLineTestSupport.h"

namespace {

using klinetest::CKLineFixture;

constexpr int kBars = 400;
constexpr COLORREF kPoison = RGB(1, 2, 3);

struct CRepaintPage : klinetest::TPushedPage<CRepaintPage>
{
  explicit CRepaintPage(int bars = kBars) : TPushedPage(bars, 1200, 800)
  {
    f.Show(f.stock);
    for (const wchar_t* name : {L"MACD", L"KDJ"}) {
      f.view.AddSubRegion(FALSE, FALSE);
      f.view.AddIndexToRegion(f.view.GetSubRegions()[f.view.GetSubRegions().GetSize() - 1].m_pSubRegionMain, name);
    }
    f.Picture();
    // The fitting of the window's size is behind us: its redraw of everything would come in the middle of a push.
    f.view.KillTimer(KTimerIdChartResize);
    Full();
  }
  // The cross at two thirds of the plot's width, or on the last bar: the title values are then the pushed ones;
  // at the plot's middle height or at y.
  void ShowCross(bool bOnLast = false, int y = -1)
  {
    CChartRegion* main = f.view.GetMainRegion();
    const CRect plot = main->GetPlotRect();
    f.view.SetFocus();
    f.view.SetActiveCross(TRUE);
    CChartCurve* curve = main->GetMainCurve();
    int last = plot.right - 2;
    if (curve && curve->GetNodes() && curve->NodeIndexToX(curve->GetNodes()->GetSize() - 1, last))
      last += main->GetRect().left;
    main->SetCrossPoint(
        CPoint(bOnLast ? last : plot.left + plot.Width() * 2 / 3, y >= 0 ? y : plot.top + plot.Height() / 2));
    Full();
  }
  // The main chart's moving averages drawn as the text says (line attributes after each line), painted in full.
  void SetMaLines(const wchar_t* content)
  {
    CFormularLib* lib = CFormularLib::Instance();
    ASSERT_NE(lib, nullptr);
    auto ma = lib->FindFormular(L"MA");
    ASSERT_NE(ma, nullptr);
    CFormularContent edit(*ma);
    edit.m_strContent = content;
    ASSERT_TRUE(lib->SaveFormular(L"MA", &edit));
    f.view.ReloadIndexFormula(L"MA");
    Full();
  }
  // The main chart's first indicator line of the given width (the drawer's width word), or null.
  CChartCurve* MainLine(int width)
  {
    CChartRegion* main = f.view.GetMainRegion();
    for (int i = 0; i < main->GetCurveCount(); i++) {
      CChartCurve* curve = main->GetCurve(i);
      const auto* drawer = curve ? dynamic_cast<const CIndexDrawer*>(curve->GetNodeDrawer()) : nullptr;
      if (drawer && drawer->GetKind() == CIndexDrawer::KPlainLine && drawer->GetLineWidth() == width) return curve;
    }
    return nullptr;
  }
  // The last bar's close far from the one before it, at the lowest low shown (the axes stay): the lines' last
  // segments cross the last bar's column from afar.
  void DropToShownLow()
  {
    const CNodeSequence* shown = f.view.GetMainRegion()->GetMainCurve()->GetNodes();
    float low = Last().m_fPriceLow;
    for (int i = 0; i < shown->GetSize(); i++) low = std::min(low, shown->m_aNodes[i].m_fLow);
    Last().m_fPriceLow = low;
    Last().m_fPriceClose = low;
  }
  // The window zoomed out (more bars, down to many to a pixel column) or in by steps.
  void ZoomOut(int steps)
  {
    for (int i = 0; i < steps; i++) f.view.ShowMoreBars();
    Settle();
  }
  void ZoomIn(int steps)
  {
    for (int i = 0; i < steps; i++) f.view.ShowFewerBars();
    Settle();
  }
  // What a change of the window leaves to do done, and painted in full.
  void Settle()
  {
    charttest::Drain();
    Full();
    Push([](CRepaintPage&) {});
    Full();
  }
  // A point in the middle of the value axis right of the main chart, halfway between its first two labels.
  CPoint ValueAxisPoint()
  {
    CChartRegion* main = f.view.GetMainRegion();
    CArray<CAxisDivide, CAxisDivide&>& divides = main->GetYDivides();
    CRect axis;
    for (int i = 0; i < main->GetLinkedRegionCount(); i++)
      if (main->GetLinkedRegion(i)->GetRect().left >= main->GetRect().right) axis = main->GetLinkedRegion(i)->GetRect();
    EXPECT_GE(divides.GetSize(), 2);
    EXPECT_GT(axis.Width(), 10);
    if (divides.GetSize() < 2) return CPoint(axis.CenterPoint());
    return CPoint(axis.left + axis.Width() / 2, (divides[0].m_iPosPixel + divides[1].m_iPosPixel) / 2);
  }
};

// The X axis a layout of the shown bars gives now.
void ExpectedXAxis(CRepaintPage& p, CArray<CAxisNode, CAxisNode&>& nodes, CArray<CAxisDivide, CAxisDivide&>& divides)
{
  T_MerchNodeUserData* data = p.f.Main();
  const CNodeSequence* shown = data->m_pKLinesShow;
  CArray<int64_t> times;
  for (int i = 0; i < shown->GetSize(); i++) times.Add(shown->GetNodeArray()[i].m_iID);
  // N slots over the plot; the right-hand gap is the main region's right margin beside it.
  const int slots = std::max((int)times.GetSize(), p.f.view.GetNodeNumber());
  const int mode = CIoViewKLine::TimeLabelMode(data->m_eTimeIntervalFull, data->m_iTimeUserMultipleMinutes);
  CIoViewKLine::LayoutXAxis(p.f.view.GetMainRegion()->GetPlotRect(), slots, times, mode,
                            p.f.view.GetIoViewColor(ESCChartAxisLine), nodes, divides);
}

std::string AxisDifference(const CArray<CAxisNode, CAxisNode&>& a, const CArray<CAxisNode, CAxisNode&>& b)
{
  if (a.GetSize() != b.GetSize()) return "nodes " + std::to_string(a.GetSize()) + " vs " + std::to_string(b.GetSize());
  for (INT_PTR i = 0; i < a.GetSize(); i++)
    if (a[i].m_iStartPixel != b[i].m_iStartPixel || a[i].m_iEndPixel != b[i].m_iEndPixel ||
        a[i].m_iCenterPixel != b[i].m_iCenterPixel || a[i].m_fPixelWidth != b[i].m_fPixelWidth ||
        a[i].m_iTime != b[i].m_iTime)
      return "node " + std::to_string(i);
  return {};
}

std::string DivideDifference(const CArray<CAxisDivide, CAxisDivide&>& a, const CArray<CAxisDivide, CAxisDivide&>& b)
{
  if (a.GetSize() != b.GetSize()) return "divides " + std::to_string(a.GetSize()) + " vs " + std::to_string(b.GetSize());
  for (INT_PTR i = 0; i < a.GetSize(); i++)
    if (a[i].m_iPosPixel != b[i].m_iPosPixel || a[i].m_StrText != b[i].m_StrText || a[i].m_clrText != b[i].m_clrText ||
        a[i].m_iLevel != b[i].m_iLevel)
      return "divide " + std::to_string(i);
  return {};
}

// A paint keeps the X axis it laid out while the plot, the shown bars' times, the gap and the label colour are as
// they were; whatever changes one of them lays it out anew, in the main chart and in every region that copies it.
TEST(KLineRepaintTest, XAxisIsLaidOutAnewWhenWhatItIsLaidOutFromChanges)
{
  const struct
  {
    const char* name;
    std::function<void(CRepaintPage&)> change;
  } kCases[] = {
      {"close moves", [](CRepaintPage& p) { p.Last().m_fPriceClose += 0.01f; }},
      {"new bar",
       [](CRepaintPage& p) {
         CKLine next = p.Last();
         next.m_TimeCurrent = CGmtTime(next.m_TimeCurrent.GetTime() + 3 * 86400);
         p.Bars()->m_aKLines.Add(next);
       }},
      {"last bar's time moves",
       [](CRepaintPage& p) { p.Last().m_TimeCurrent = CGmtTime(p.Last().m_TimeCurrent.GetTime() + 86400); }},
      {"gap widens", [](CRepaintPage& p) { p.f.view.SetRightSpace(TRUE, 25.0f); }},
      {"axis colour", [](CRepaintPage& p) { p.f.view.SetIoViewColor(ESCChartAxisLine, RGB(0, 160, 0)); }},
      {"narrower view", [](CRepaintPage& p) { p.f.view.MoveWindow(0, 0, 1000, 800); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CRepaintPage page;
    ASSERT_TRUE(page.Push(c.change));
    page.Full();
    CArray<CAxisNode, CAxisNode&> nodes;
    CArray<CAxisDivide, CAxisDivide&> divides;
    ExpectedXAxis(page, nodes, divides);
    CChartRegion* main = page.f.view.GetMainRegion();
    EXPECT_EQ(AxisDifference(main->GetXAxisNodes(), nodes), "");
    EXPECT_EQ(DivideDifference(main->GetXDivides(), divides), "");
    for (INT_PTR i = 0; i < page.f.view.GetSubRegions().GetSize(); i++) {
      CChartRegion* sub = page.f.view.GetSubRegions()[i].m_pSubRegionMain;
      EXPECT_EQ(AxisDifference(sub->GetXAxisNodes(), nodes), "") << "sub-chart " << i;
      EXPECT_EQ(DivideDifference(sub->GetXDivides(), divides), "") << "sub-chart " << i;
    }
  }
}

using testimages::FirstPixelDifference;

// The pick buffer's picture, read out whole.
QImage PickPicture(CMemDCEx* pick)
{
  const CRect rect = pick->GetRect();
  QImage image(rect.Width(), rect.Height(), QImage::Format_RGB32);
  image.fill(Qt::white);
  CDC dc;
  dc.AttachImage(&image);
  dc.BitBlt(0, 0, rect.Width(), rect.Height(), pick, rect.left, rect.top, SRCCOPY);
  dc.DeleteDC();
  return image;
}

TEST(KLineRepaintTest, PushRepaintEqualsFullRepaint)
{
  const struct
  {
    const char* name;
    // 0 none, 1 at two thirds of the plot, 2 on the last bar, 3 at two thirds with its value box over the point of
    // the value axis checked below
    int cross;
    std::function<void(CRepaintPage&)> change;
    // Only what changed is drawn anew: a pixel of the buffered picture among the first bars stays as it was (true),
    // or everything is (false); either, when the page may do one or the other.
    std::optional<bool> partial = false;
    // What the page shows before the push, painted in full.
    std::function<void(CRepaintPage&)> setup = nullptr;
    int bars = kBars;
  } kCases[] = {
      {"close moves", 0, [](CRepaintPage& p) { p.Last().m_fPriceClose += 0.01f; }, true},
      {"close moves, cross shown", 1, [](CRepaintPage& p) { p.Last().m_fPriceClose -= 0.02f; }, true},
      {"close moves, cross on it", 2, [](CRepaintPage& p) { p.Last().m_fPriceClose += 0.03f; }, true},
      {"close moves, cross's value box on the axis", 3, [](CRepaintPage& p) { p.Last().m_fPriceClose -= 0.01f; },
       true},
      // The title values change their widths: the texts after them move along the line.
      {"volume loses a digit", 0, [](CRepaintPage& p) { p.Last().m_fVolume -= 1.0f; }, true},
      {"volume falls", 0, [](CRepaintPage& p) { p.Last().m_fVolume -= 50.0f; }, true},
      // The volume chart's scale moves: everything is drawn anew.
      {"volume jumps", 1, [](CRepaintPage& p) { p.Last().m_fVolume *= 40.0f; }},
      {"new high", 0,
       [](CRepaintPage& p) {
         p.Last().m_fPriceHigh += 5.0f;
         p.Last().m_fPriceClose = p.Last().m_fPriceHigh;
       }},
      // The last bar reaches the highest high shown: the mark of it may move from a bar further back.
      {"last bar reaches the high", 0,
       [](CRepaintPage& p) {
         const CNodeSequence* shown = p.f.view.GetMainRegion()->GetMainCurve()->GetNodes();
         float high = p.Last().m_fPriceHigh;
         for (int i = 0; i < shown->GetSize(); i++) high = std::max(high, shown->m_aNodes[i].m_fHigh);
         p.Last().m_fPriceHigh = high;
         p.Last().m_fPriceClose = high;
         p.Last().m_fPriceOpen = high - 0.05f;
       },
       std::nullopt},
      {"new bar", 1,
       [](CRepaintPage& p) {
         CKLine next = p.Last();
         next.m_TimeCurrent = CGmtTime(next.m_TimeCurrent.GetTime() + 3 * 86400);
         p.Bars()->m_aKLines.Add(next);
       }},
      // A drag left its range rectangle on the screen, over the last bars: the parts go through the screen buffer,
      // the rectangle drawn over them once.
      {"close moves under a range rectangle", 0, [](CRepaintPage& p) { p.Last().m_fPriceClose += 0.02f; }, true,
       [](CRepaintPage& p) {
         const CRect plot = p.f.view.GetMainRegion()->GetPlotRect();
         p.f.view.m_ptPress = CPoint(plot.left + plot.Width() / 3, plot.top + 20);
         p.f.view.m_ptLastDrag = CPoint(plot.right - 1, plot.bottom - 20);
       }},
      // No room after the last bar: its column reaches the plot's right edge and the value axis beside it.
      {"close moves, no gap after the last bar", 0, [](CRepaintPage& p) { p.Last().m_fPriceClose -= 0.03f; },
       std::nullopt, [](CRepaintPage& p) { p.f.view.SetRightSpace(TRUE, 0.0f); }},
      // Lines drawn only near the parts a repaint draws: wide pens' joins and ends, dotted lines' dashes where the
      // whole line puts them, segments from far away, columns of many bars.
      {"close moves, wide lines", 0, [](CRepaintPage& p) { p.Last().m_fPriceClose += 0.02f; }, true,
       [](CRepaintPage& p) {
         p.SetMaLines(L"ma1:ma(close,n1),linethick3;ma2:ma(close,n2),linethick2;ma3:ma(close,n3);ma4:ma(close,n4);");
       }},
      {"close moves, dotted lines", 1, [](CRepaintPage& p) { p.Last().m_fPriceClose -= 0.02f; }, true,
       [](CRepaintPage& p) {
         p.SetMaLines(L"ma1:ma(close,n1),linedot;ma2:ma(close,n2),linethick2,linedot;"
                      L"ma3:ma(close,n3),linethick3,linedot;ma4:ma(close,n4);");
       }},
      {"close drops to the low shown", 0, [](CRepaintPage& p) { p.DropToShownLow(); }, std::nullopt},
      {"close drops to the low shown, wide lines", 0, [](CRepaintPage& p) { p.DropToShownLow(); }, std::nullopt,
       [](CRepaintPage& p) { p.SetMaLines(L"ma1:ma(close,n1),linethick3;ma2:ma(close,n2),linethick2;"); }},
      {"close moves, zoomed out over many bars to a pixel", 0, [](CRepaintPage& p) { p.Last().m_fPriceClose += 0.02f; },
       true, [](CRepaintPage& p) { p.ZoomOut(10); }, 4000},
      {"close moves, zoomed in", 2, [](CRepaintPage& p) { p.Last().m_fPriceClose += 0.01f; }, true,
       [](CRepaintPage& p) {
         p.SetMaLines(L"ma1:ma(close,n1),linethick3;ma2:ma(close,n2),linedot;");
         p.ZoomIn(5);
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CRepaintPage page(c.bars);
    if (c.setup) {
      c.setup(page);
      page.Full();
    }
    if (c.cross) page.ShowCross(c.cross == 2, c.cross == 3 ? page.ValueAxisPoint().y : -1);
    CMemDCEx* chart = page.f.view.GetChartBufferDC();
    ASSERT_NE(chart, nullptr);
    const CRect plot = page.f.view.GetMainRegion()->GetPlotRect();
    const CPoint far(plot.left + 40, plot.top + plot.Height() / 4);
    // And one at the end of the main chart's title line, past its texts: only the title texts that changed are
    // drawn anew.
    const CPoint title(plot.left + plot.Width() / 2, page.f.view.GetMainRegion()->GetRect().top + 6);
    // And one in the value axis beside the main chart, between its first two labels: the labels are drawn anew
    // only where they change.
    const CPoint axis = page.ValueAxisPoint();
    const CPoint points[] = {far, title, axis};
    COLORREF drawn[3];
    for (int i = 0; i < 3; i++) {
      drawn[i] = chart->GetPixel(points[i].x, points[i].y);
      chart->SetPixelV(points[i].x, points[i].y, kPoison);
    }
    ASSERT_TRUE(page.Push(c.change));
    chart = page.f.view.GetChartBufferDC();
    for (int i = 0; i < 3; i++) {
      if (c.partial) {
        EXPECT_EQ(chart->GetPixel(points[i].x, points[i].y) == kPoison, *c.partial)
            << "at " << points[i].x << "," << points[i].y;
      }
      chart->SetPixelV(points[i].x, points[i].y, drawn[i]);
    }
    const QImage live = charttest::Snapshot(&page.f.view);
    if (c.cross) {
      // The cross still stands on the screen, its vertical line down the main plot.
      const int x = page.f.view.GetMainRegion()->GetCrossPoint().x;
      const QRgb cross = QColor(platform::ToQColor(page.f.view.GetIoViewColor(ESCKMouseCursor))).rgb() & 0xFFFFFF;
      int shown = 0;
      for (int y = plot.top; y < plot.bottom; y++) shown += (live.pixel(x, y) & 0xFFFFFF) == cross;
      EXPECT_GT(shown, plot.Height() / 2) << "cross at x " << x;
    }
    // The window uncovered again shows the buffered picture whole: the repaint left nothing of it stale.
    page.f.view.DrawChart();
    const QImage exposed = charttest::Snapshot(&page.f.view);
    const QImage full = page.Full();
    charttest::SavePng(live, (std::string("KLineRepaint-") + c.name + ".png").c_str());
    EXPECT_EQ(FirstPixelDifference(live, full), "");
    EXPECT_EQ(FirstPixelDifference(exposed, full), "");
  }
}

// The repaint of a pushed price leaves the pick buffer to the next hit test, which then sees what a full paint
// leaves there: nothing under the changed bar, the same curve and node under an indicator line's last node, and the
// same pick picture pixel for pixel.
TEST(KLineRepaintTest, HitTestAfterPushSeesWhatAFullPaintPicks)
{
  const struct
  {
    const char* name;
    int cross;   // as above
    int pushes;  // pushes before the hit test
    std::function<void(CRepaintPage&)> change;
    // What the page shows before the pushes, painted in full.
    std::function<void(CRepaintPage&)> setup = nullptr;
  } kCases[] = {
      {"close moves", 0, 1, [](CRepaintPage& p) { p.Last().m_fPriceClose += 0.05f; }},
      {"close moves, cross on it", 2, 1, [](CRepaintPage& p) { p.Last().m_fPriceClose -= 0.05f; }},
      {"volume falls", 0, 1, [](CRepaintPage& p) { p.Last().m_fVolume -= 50.0f; }},
      {"three pushes", 1, 3, [](CRepaintPage& p) { p.Last().m_fPriceClose += 0.02f; }},
      // A wide line's pick area, drawn only near the pushed bar, still finds the line beside that bar.
      {"close moves, wide and dotted lines", 0, 2, [](CRepaintPage& p) { p.Last().m_fPriceClose += 0.03f; },
       [](CRepaintPage& p) {
         p.SetMaLines(L"ma1:ma(close,n1),linethick3;ma2:ma(close,n2),linethick2,linedot;ma3:ma(close,n3),linedot;");
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CRepaintPage page;
    if (c.setup) c.setup(page);
    if (c.cross) page.ShowCross(c.cross == 2);
    for (int i = 0; i < c.pushes; i++) ASSERT_TRUE(page.Push(c.change));
    CMemDCEx* pick = page.f.view.GetPickBufferDC();
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(pick->HasUndrawn()) << "the push drew the pick buffer";
    CChartRegion* main = page.f.view.GetMainRegion();
    CChartRegion* sub = page.f.view.GetSubRegions()[0].m_pSubRegionMain;
    // The points: the middle of the last bar's body, and the first sub-chart's first line at its last node.
    const auto points = [&] {
      std::vector<std::pair<CChartRegion*, CPoint>> at;
      CNodeData last;
      CNodeSequence* bars = main->GetMainCurve()->GetNodes();
      int x = 0, y = 0;
      if (bars->GetAt(bars->GetSize() - 1, last) &&
          main->NodeValueToPoint(last.m_iID, (last.m_fOpen + last.m_fClose) / 2, x, y))
        at.push_back({main, CPoint(main->GetRect().left + x, main->GetRect().top + y)});
      CNodeSequence* line = sub->GetCurve(0)->GetNodes();
      if (line->GetAt(line->GetSize() - 1, last) && sub->NodeValueToPoint(last.m_iID, last.m_fClose, x, y))
        at.push_back({sub, CPoint(sub->GetRect().left + x, sub->GetRect().top + y)});
      // The middle of the wide line's last segment, where it meets the last bar's column.
      if (CChartCurve* wide = page.MainLine(3)) {
        CNodeSequence* ma = wide->GetNodes();
        CNodeData before;
        int x0 = 0, y0 = 0;
        if (ma->GetAt(ma->GetSize() - 2, before) && ma->GetAt(ma->GetSize() - 1, last) &&
            main->NodeValueToPoint(before.m_iID, before.m_fClose, x0, y0) &&
            main->NodeValueToPoint(last.m_iID, last.m_fClose, x, y))
          at.push_back({main, CPoint(main->GetRect().left + (x0 + x) / 2, main->GetRect().top + (y0 + y) / 2)});
      }
      return at;
    };
    const auto hits = [&] {
      std::vector<std::pair<CDrawingCurve*, int64_t>> found;
      for (const auto& [region, pt] : points()) {
        CDrawingCurve* curve = nullptr;
        CNodeSequence* nodes = nullptr;
        CNodeData node;
        region->HitTest(pt.x, pt.y, curve, nodes, node, FALSE);
        found.push_back({curve, node.m_iID});
      }
      return found;
    };
    const auto lazy = hits();
    CChartCurve* wide = page.MainLine(3);
    if (c.setup) {
      ASSERT_NE(wide, nullptr) << "no wide line shown";
    }
    ASSERT_EQ(lazy.size(), wide ? 3u : 2u);
    EXPECT_EQ(lazy[0].first, nullptr) << "the bars are not in the pick buffer, whichever way it was drawn";
    EXPECT_NE(lazy[1].first, nullptr) << "nothing under the indicator line's last node";
    if (wide) {
      EXPECT_EQ(lazy[2].first, wide) << "the wide line is not picked beside the last bar";
    }
    EXPECT_FALSE(pick->HasUndrawn());
    const QImage lazyPick = PickPicture(pick);
    page.Full();
    EXPECT_FALSE(pick->HasUndrawn());
    EXPECT_EQ(hits(), lazy);
    const QImage fullPick = PickPicture(pick);
    charttest::SavePng(lazyPick, (std::string("KLineRepaintPick-") + c.name + ".png").c_str());
    EXPECT_EQ(FirstPixelDifference(lazyPick, fullPick), "");
  }
}

}  // namespace

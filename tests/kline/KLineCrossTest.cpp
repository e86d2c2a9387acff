// The cross cursor of the K-line chart as a trader uses it: switched on with a double click and moved by the mouse,
// placed and moved by the arrow keys, and switched off when the mouse leaves the chart. The pictures are the view's
// own window, through real mouse and key events.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "common/NumberFormat.h"
#include "ioview/IoViewShare.h"
#include "platform/core/Clock.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Messages.h"
#include "tests/kline/KLineTestSupport.h"

namespace {

using klinetest::CKLineFixture;

QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// How many pixels of a column (x, from y0 to y1 inclusive) or of a row have the colour.
int InColumn(const QImage& picture, int x, int y0, int y1, QRgb colour)
{
  int n = 0;
  for (int y = y0; y <= y1; y++) n += picture.pixel(x, y) == colour ? 1 : 0;
  return n;
}
int InRow(const QImage& picture, int y, int x0, int x1, QRgb colour)
{
  int n = 0;
  for (int x = x0; x <= x1; x++) n += picture.pixel(x, y) == colour ? 1 : 0;
  return n;
}
// Pixels of a rectangle near the colour: the strokes of a text drawn in it (its edges are smoothed).
int NearInRect(const QImage& picture, const CRect& rc, QRgb colour)
{
  int n = 0;
  for (int y = rc.top; y < rc.bottom; y++)
    for (int x = rc.left; x < rc.right; x++) {
      const QRgb p = picture.pixel(x, y);
      n += std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) + std::abs(qBlue(p) - qBlue(colour)) < 160;
    }
  return n;
}

struct CCrossChart
{
  // A face whose mouse-cursor colour is its own (the pictures tell the cross from everything else).
  CCrossChart(COLORREF clrBack, COLORREF clrCursor, int bars = 300, int width = 1000)
      : f(bars, width), cursor(Rgb(clrCursor))
  {
    f.view.SetIoViewColor(ESCBackground, clrBack);
    f.view.SetIoViewColor(ESCKMouseCursor, clrCursor);
    f.Show(f.stock);
    f.Picture();
    f.view.SetFocus();
    widget = f.view.GetWidget();
  }
  CChartRegion* Main() { return f.view.GetMainRegion(); }
  CChartRegion* Sub(int i) { return f.view.GetSubRegions()[i].m_pSubRegionMain; }
  QImage Now()
  {
    charttest::Drain();
    return charttest::Snapshot(&f.view);
  }
  // The centre of shown bar i, at the height of its close.
  CPoint BarPoint(int i)
  {
    int x = 0;
    int y = 0;
    CNodeData node;
    EXPECT_TRUE(f.Main()->m_pKLinesShow->GetAt(i, node));
    EXPECT_TRUE(f.view.GetKLineCurve()->NodeIndexToX(i, x));
    EXPECT_TRUE(f.view.GetKLineCurve()->ValueToY(node.m_fClose, y, TRUE));
    return CPoint(x + Main()->GetRect().left, y + Main()->GetRect().top);
  }
  // Switches the cross on by a double click in the middle of the plot over shown bar i and moves it one pixel;
  // returns where the mouse rests.
  QPoint CrossOnBar(int i)
  {
    const CRect plot = Main()->GetPlotRect();
    const QPoint at(BarPoint(i).x, plot.top + plot.Height() / 2);
    QTest::mouseMove(widget, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    // A double click ends with its button let go: QTest keeps a button it pressed held for every later test.
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    QTest::mouseMove(widget, at + QPoint(1, 0));
    Now();
    return at + QPoint(1, 0);
  }
  // The close cell of the value strip.
  CString StripClose() { return f.view.GetNodeInfoGrid().GetItemText(0, 5); }
  CString CloseText(int fullIndex)
  {
    CIoViewKLine::T_StripData d;
    d.kline = f.Main()->m_aKLinesFull[fullIndex];
    d.fPrevClose = f.Main()->m_aKLinesFull[fullIndex - 1].m_fPriceClose;
    CString texts[8];
    CIoViewKLine::ValueStripTexts(d, texts);
    return texts[5];
  }

  CKLineFixture f;
  QRgb cursor;
  QWidget* widget = nullptr;
};

// The vertical line through every chart region, the horizontal one across the main region and the value box on
// its right end, all in the face's cursor colour; on a light face (black cursor) as on a dark one; no box on the
// time axis. The cross is drawn over everything, so every pixel of the lines has its colour.
TEST(KLineCrossTest, MouseCrossDrawsLinesAndBoxes)
{
  const struct
  {
    const char* name;
    COLORREF back;
    COLORREF cursor;
  } kFaces[] = {{"dark", RGB(0, 0, 0), RGB(255, 255, 0)}, {"light", RGB(255, 255, 255), RGB(0, 0, 0)}};
  for (const auto& face : kFaces) {
    SCOPED_TRACE(face.name);
    CCrossChart c(face.back, face.cursor);
    const CPoint bar = c.BarPoint(120);
    const CRect plot = c.Main()->GetPlotRect();
    const QPoint at(bar.x, plot.top + plot.Height() / 2);
    QTest::mouseMove(c.widget, at - QPoint(30, 10));
    QTest::mouseDClick(c.widget, Qt::LeftButton, {}, at - QPoint(30, 10));
    // A double click ends with its button let go: QTest keeps a button it pressed held for every later test.
    QTest::mouseRelease(c.widget, Qt::LeftButton, {}, at - QPoint(30, 10));
    QTest::mouseMove(c.widget, at);
    const QImage picture = c.Now();
    charttest::SavePng(picture, (std::string("KLineMouseCross-") + face.name + ".png").c_str());
    ASSERT_TRUE(c.Main()->IsActiveCross());

    // The lines: the whole column of the main plot below the value strip and of each sub-chart's plot, the row
    // across the main region up to its value box.
    const int below = plot.top + plot.Height() / 4;
    EXPECT_EQ(InColumn(picture, at.x(), below, plot.bottom - 1, c.cursor), plot.bottom - below);
    for (int i = 0; i < (int)c.f.view.GetSubRegions().GetSize(); i++) {
      const CRect sub = c.Sub(i)->GetPlotRect();
      EXPECT_EQ(InColumn(picture, at.x(), sub.top + 1, sub.bottom - 1, c.cursor), sub.Height() - 1) << i;
    }
    const CRect region = c.Main()->GetRect();
    EXPECT_EQ(InRow(picture, at.y(), region.left + 1, region.right - 80, c.cursor), region.Width() - 80);

    // The value box: its red frame at the region's right end, the value in the cursor colour inside it.
    const int frameRight = region.right - 2;
    EXPECT_EQ(picture.pixel(frameRight, at.y() + 3), qRgb(255, 0, 0));
    int frameLeft = frameRight - 1;
    while (frameLeft > region.right - 120 && picture.pixel(frameLeft, at.y() + 3) != qRgb(255, 0, 0)) frameLeft--;
    ASSERT_GT(frameLeft, region.right - 120);
    EXPECT_GT(NearInRect(picture, CRect(frameLeft + 1, at.y() + 1, frameRight, at.y() + 12), c.cursor), 20);

    // The time axis keeps its own labels: the cross puts no red framed date on it.
    const CRect axis = c.f.view.GetRegionXAxis()->GetRect();
    int red = 0;
    for (int x = at.x() - 40; x <= at.x() + 40; x++)
      for (int y = axis.top; y < axis.bottom; y++) red += picture.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_EQ(red, 0);
    CNodeData node;
    ASSERT_TRUE(c.f.Main()->m_pKLinesShow->GetAt(120, node));
    const CGmtTime t(node.m_iID);
    const CString date = CString::Formatted(L"%04d/%02d/%02d(%s)", t.GetYear(), t.GetMonth(), t.GetDay(),
                                            GetWeekDayString(t).GetString());
    EXPECT_EQ(c.f.view.GetCrossTimeText(node), date);
    // The value strip shows the bar under the cross.
    EXPECT_EQ(c.StripClose(), c.CloseText(c.f.Main()->m_iShowPosInFullList + 120));
  }
}

TEST(KLineCrossTest, TimeTextFollowsThePeriod)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  CNodeData node;
  node.m_iID = CGmtTime(2024, 3, 5, 9, 35, 0).GetTime();
  const struct
  {
    int interval;
    const wchar_t* text;
  } kCases[] = {{ENTIDay, L"2024/03/05(二)"}, {ENTIWeek, L"2024/03/05(二)"}, {ENTIMinute5, L"03/05 09:35"},
                {ENTIMinute60, L"03/05 09:35"}};
  for (const auto& c : kCases) {
    f.Main()->m_eTimeIntervalFull = c.interval;
    EXPECT_EQ(f.view.GetCrossTimeText(node), CString(c.text)) << c.interval;
  }
  node.m_iID = 0;
  EXPECT_TRUE(f.view.GetCrossTimeText(node).IsEmpty());
}

// The arrow keys: the first Left puts the cross on the newest bar, the next ones step back a bar at a time; the
// line leaves the bar it was on. With the cross off, Right starts at the oldest shown bar.
TEST(KLineCrossTest, ArrowKeysMoveTheCross)
{
  CCrossChart c(RGB(0, 0, 0), RGB(255, 255, 0));
  const int last = c.f.Main()->m_pKLinesShow->GetSize() - 1;
  const CRect sub = c.Sub(0)->GetPlotRect();
  const struct
  {
    Qt::Key key;
    int bar;
  } kSteps[] = {{Qt::Key_Left, last}, {Qt::Key_Left, last - 1}, {Qt::Key_Left, last - 2}, {Qt::Key_Right, last - 1}};
  int previous = -1;
  for (const auto& step : kSteps) {
    QTest::keyClick(c.widget, step.key);
    const QImage picture = c.Now();
    SCOPED_TRACE(step.bar);
    ASSERT_TRUE(c.Main()->IsActiveCross());
    EXPECT_EQ(c.Main()->GetCrossIndex(), step.bar);
    const CPoint at = c.BarPoint(step.bar);
    // The vertical line in the sub-chart (nothing covers it there), the horizontal one at the bar's close.
    EXPECT_EQ(InColumn(picture, at.x, sub.top + 1, sub.bottom - 1, c.cursor), sub.Height() - 1);
    EXPECT_GT(InRow(picture, at.y, c.Main()->GetRect().left + 1, at.x - 10, c.cursor), at.x - 20);
    EXPECT_EQ(c.StripClose(), c.CloseText(c.f.Main()->m_iShowPosInFullList + step.bar));
    if (previous >= 0) {
      const int x = c.BarPoint(previous).x;
      EXPECT_LT(InColumn(picture, x, sub.top + 1, sub.bottom - 1, c.cursor), sub.Height() / 2);
    }
    previous = step.bar;
  }
  charttest::SavePng(c.Now(), "KLineKeyCross.png");
  c.f.view.SetActiveCross(FALSE);
  QTest::keyClick(c.widget, Qt::Key_Right);
  c.Now();
  EXPECT_EQ(c.Main()->GetCrossIndex(), 0);
}

// Leaving the chart switches the cross off; the value strip and the indicator titles go back to the newest bar.
TEST(KLineCrossTest, LeavingTheChartShowsTheNewestBarAgain)
{
  CCrossChart c(RGB(0, 0, 0), RGB(255, 255, 0));
  CChartCurve* ma = nullptr;
  for (int i = 0; i < c.Main()->GetCurveCount() && !ma; i++)
    if (c.Main()->GetCurve(i) != c.f.view.GetKLineCurve()) ma = c.Main()->GetCurve(i);
  ASSERT_NE(ma, nullptr);
  const CString newestTitle = ma->GetTitle();
  const int newest = (int)c.f.Main()->m_aKLinesFull.GetSize() - 1;
  EXPECT_EQ(c.StripClose(), c.CloseText(newest));

  c.CrossOnBar(40);
  ASSERT_TRUE(c.Main()->IsActiveCross());
  const int bar = c.f.Main()->m_iShowPosInFullList + c.Main()->GetCrossIndex();
  EXPECT_EQ(c.StripClose(), c.CloseText(bar));
  EXPECT_NE(ma->GetTitle(), newestTitle);

  c.f.view.SendMessage(WM_MOUSELEAVE, 0, 0);
  c.Now();
  EXPECT_FALSE(c.Main()->IsActiveCross());
  EXPECT_FALSE(c.Sub(0)->IsActiveCross());
  EXPECT_EQ(c.StripClose(), c.CloseText(newest));
  EXPECT_EQ(ma->GetTitle(), newestTitle);
}

}  // namespace

namespace {

// The value strip's texts start with the sign mark of the value against the previous close: it gives the colour
// and is not drawn, so each value cell looks the same as its text without the mark.
TEST(KLineCrossTest, TheValueStripDrawsNoSignMarks)
{
  CCrossChart c(RGB(0, 0, 0), RGB(255, 255, 0));
  c.Now();
  CGridCtrlSys& strip = c.f.view.GetNodeInfoGrid();
  ASSERT_TRUE(strip.GetSafeHwnd());
  auto grab = [&] {
    strip.Invalidate();
    charttest::Drain();
    return strip.GetWidget()->grab().toImage();
  };
  const QImage shown = grab();
  charttest::SavePng(shown, "KLineValueStrip.png");
  int marked = 0;
  for (int column : {2, 3, 4, 5, 7}) {
    const CString text = strip.GetItemText(0, column);
    ASSERT_FALSE(text.IsEmpty()) << column;
    if (text[0] != L'+' && text[0] != L'-' && text[0] != L' ') continue;
    ++marked;
    strip.SetItemText(0, column, text.Mid(1));
    EXPECT_EQ(grab(), shown) << "column " << column << " draws its mark: " << platform::WideToUtf8(text.GetString());
    strip.SetItemText(0, column, text);
  }
  EXPECT_GT(marked, 0);
}

}  // namespace

namespace {

// The decimals of a title value ("MA5:0.047" gives 3; "-" and whole numbers 0).
int ValueDecimals(const CString& title)
{
  const int colon = title.ReverseFind(L':');
  const int dot = title.ReverseFind(L'.');
  return colon >= 0 && dot > colon ? title.GetLength() - dot - 1 : 0;
}

// The indicator values of the title keep one form whether the computation wrote them (the pointer off the chart)
// or the cross did (on it, then leaving): two decimals, or the merchandise's own where two would merge different
// prices, so a 3-decimal warrant's averages 0.047 and 0.049 do not both read 0.05.
TEST(KLineCrossTest, IndicatorTitlesKeepTheirDecimalsUnderTheCross)
{
  const struct
  {
    int merchDecimals;
    int shown;
  } cases[] = {{3, 3}, {2, 2}, {0, 2}};
  for (const auto& c : cases) {
    klinetest::CKLineFixture f;
    CMerch* warrant = f.stock;
    warrant->m_iSaveDec = c.merchDecimals;
    CArray<CKLine> bars;
    int64_t t = CGmtTime(2024, 1, 1, 0, 0, 0).GetTime();
    for (int i = 0; bars.GetSize() < 200; i++, t += 86400) {
      const float open = 0.040f + 0.001f * (float)(i % 15);
      bars.Add(klinetest::DayBar(t, open, i % 2 ? open + 0.002f : open - 0.002f));
    }
    for (CKLine& k : bars) {
      k.m_fPriceHigh = std::max(k.m_fPriceOpen, k.m_fPriceClose) + 0.001f;
      k.m_fPriceLow = std::min(k.m_fPriceOpen, k.m_fPriceClose) - 0.001f;
    }
    klinetest::PutCache(warrant, EKTBDay, bars);
    f.Show(warrant);
    f.Picture();
    f.view.SetFocus();
    CChartRegion* main = f.view.GetMainRegion();
    std::vector<CChartCurve*> averages;
    for (int i = 0; i < main->GetCurveCount(); i++)
      if (main->GetCurve(i) != f.view.GetKLineCurve() && main->GetCurve(i)->GetTitle().Find(L"MA") >= 0)
        averages.push_back(main->GetCurve(i));
    ASSERT_GE(averages.size(), 2u) << c.merchDecimals;
    std::vector<CString> computed;
    for (CChartCurve* ma : averages) {
      computed.push_back(ma->GetTitle());
      EXPECT_EQ(ValueDecimals(ma->GetTitle()), c.shown) << ma->GetTitle().GetString();
    }

    QWidget* widget = f.view.GetWidget();
    const CRect plot = main->GetPlotRect();
    const QPoint at(plot.left + plot.Width() / 2, plot.top + plot.Height() / 2);
    QTest::mouseMove(widget, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    QTest::mouseMove(widget, at + QPoint(1, 0));
    charttest::Drain();
    ASSERT_TRUE(main->IsActiveCross());
    for (CChartCurve* ma : averages) EXPECT_EQ(ValueDecimals(ma->GetTitle()), c.shown) << ma->GetTitle().GetString();

    f.view.SendMessage(WM_MOUSELEAVE, 0, 0);
    charttest::Drain();
    ASSERT_FALSE(main->IsActiveCross());
    for (size_t i = 0; i < averages.size(); i++)
      EXPECT_EQ(std::wstring(averages[i]->GetTitle().GetString()), std::wstring(computed[i].GetString()));
  }
}

// A right click while the cross is on turns it off before the chart's menu opens: the menu is shown over a chart
// without the cross, and the cross stays off after the menu is dismissed.
TEST(KLineCrossTest, RightClickTurnsTheCrossOffBeforeTheMenu)
{
  CCrossChart c(RGB(0, 0, 0), RGB(255, 255, 0));
  const QPoint at = c.CrossOnBar(60);
  ASSERT_TRUE(c.Main()->IsActiveCross());
  int menus = 0;
  bool crossWhileShown = true;
  platform::SetPopupMenuHook([&](const CMenu&, int, int) {
    menus++;
    crossWhileShown = c.Main()->IsActiveCross();
    return 0u;
  });
  QTest::mouseClick(c.widget, Qt::RightButton, {}, at);
  c.Now();
  platform::SetPopupMenuHook(nullptr);
  EXPECT_EQ(menus, 1);
  EXPECT_FALSE(crossWhileShown);
  EXPECT_FALSE(c.Main()->IsActiveCross());
}

}  // namespace

namespace {

// Up and Down with the cross on (the keys at a trader's pace, past the key repeat limit): the window is centred on
// the cross's bar, cut at the ends (a window that reaches the newest bar keeps the newest bars), and the cross
// stays on that bar: its line, the value strip and the indicator titles are the bar's after every
// step, however many steps follow one another.
TEST(KLineCrossTest, ZoomingUnderTheCrossKeepsTheCrossOnItsBar)
{
  platform::ManualClock clock(1000000);
  clock.InstallAsTickSource();
  struct T_Case
  {
    const char* name;
    int fromNewest;  // the cross's bar counted back from the newest shown bar (Left presses after the first)
    std::vector<Qt::Key> keys;
  };
  const T_Case cases[] = {
      {"mid-chart", 100, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                          Qt::Key_Down, Qt::Key_Down}},
      {"ten bars from the newest", 10, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Up}},
  };
  for (const T_Case& t : cases) {
    SCOPED_TRACE(t.name);
    // 600 bars, 200 shown; the view lies inside the test screen, where the pointer follows the keyboard cross.
    CCrossChart c(RGB(0, 0, 0), RGB(255, 255, 0), 600, 780);
    auto press = [&](Qt::Key key) {
      clock.Advance(150);
      QTest::keyClick(c.widget, key);
    };
    for (int i = 0; i <= t.fromNewest; i++) press(Qt::Key_Left);
    T_MerchNodeUserData* data = c.f.Main();
    const int size = (int)data->m_aKLinesFull.GetSize();
    CKLine bar;
    ASSERT_TRUE(c.f.view.GetCrossKLine(bar));
    const int b = size - 1 - t.fromNewest;
    ASSERT_EQ(bar.m_TimeCurrent, data->m_aKLinesFull[b].m_TimeCurrent);
    // The title of the first moving average at the cross (its curve is made anew by a rebuild: found each time).
    auto maTitle = [&]() {
      for (int i = 0; i < c.Main()->GetCurveCount(); i++)
        if (c.Main()->GetCurve(i)->GetTitle().Find(L"MA5:") == 0) return c.Main()->GetCurve(i)->GetTitle();
      return CString();
    };
    c.Now();
    const CString title = maTitle();
    ASSERT_FALSE(title.IsEmpty());
    for (size_t step = 0; step < t.keys.size(); step++) {
      SCOPED_TRACE(step);
      const Qt::Key key = t.keys[step];
      press(key);
      const QImage picture = c.Now();
      ASSERT_TRUE(c.Main()->IsActiveCross());
      // The window by the rules of the two keys, around the cross's bar b.
      const int n = c.f.view.GetNodeNumber();
      int first = b - n / 2;
      const int last = b + n / 2;
      if (key == Qt::Key_Up) {
        if (first < 0) first = 0;
        if (last >= size) first = size - n;
      } else if (!(first > 0 && last < size)) {
        first = first <= 0 && n < size ? 0 : std::max(0, size - n);
      }
      first = std::max(first, 0);
      EXPECT_EQ(data->m_iShowPosInFullList, first);
      EXPECT_EQ(data->m_iShowCountInFullList, std::min(n, size));
      // The cross on bar b: its node in the new window, its line through the sub-chart at that bar, the strip and
      // the titles of that bar.
      ASSERT_TRUE(c.f.view.GetCrossKLine(bar));
      EXPECT_EQ(bar.m_TimeCurrent, data->m_aKLinesFull[b].m_TimeCurrent);
      EXPECT_EQ(c.Main()->GetCrossIndex(), b - data->m_iShowPosInFullList);
      const CPoint at = c.BarPoint(b - data->m_iShowPosInFullList);
      const CRect sub = c.Sub(0)->GetPlotRect();
      EXPECT_EQ(InColumn(picture, at.x, sub.top + 1, sub.bottom - 1, c.cursor), sub.Height() - 1);
      EXPECT_EQ(c.StripClose(), c.CloseText(b));
      EXPECT_EQ(maTitle(), title);
      if (step + 1 == t.keys.size())
        charttest::SavePng(picture, (std::string("KLineZoomUnderCross-") + std::to_string(t.fromNewest) + ".png").c_str());
    }
  }
}

}  // namespace

namespace {

// Down asks for older bars; their answer rebuilds the chart. A window that held every bar (fewer than N) grows to
// N bars at the newest one when they come, and the cross stays on its bar through it: the next Down centres on
// the same bar again.
TEST(KLineCrossTest, OlderBarsArrivingAfterDownKeepTheCrossOnItsBar)
{
  platform::ManualClock clock(1000000);
  clock.InstallAsTickSource();
  CCrossChart c(RGB(0, 0, 0), RGB(255, 255, 0), 0, 780);
  // The server's 1500 bars; the cache starts with the newest 300, each answer brings 300 older ones.
  const CArray<CKLine> history = klinetest::DayBars(1500);
  int held = 300;
  auto answer = [&]() {
    CArray<CKLine> part;
    for (int i = (int)history.GetSize() - held; i < history.GetSize(); i++) part.Add(history[i]);
    klinetest::PutCache(c.f.stock, EKTBDay, part);
    c.f.view.OnVDataMerchKLineUpdate(c.f.stock);
  };
  answer();
  c.Now();
  auto press = [&](Qt::Key key) {
    clock.Advance(150);
    QTest::keyClick(c.widget, key);
  };
  for (int i = 0; i < 60; i++) press(Qt::Key_Left);
  CKLine bar;
  ASSERT_TRUE(c.f.view.GetCrossKLine(bar));
  const CGmtTime crossTime = bar.m_TimeCurrent;
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    const QImage picture = c.Now();
    T_MerchNodeUserData* data = c.f.Main();
    ASSERT_TRUE(c.f.view.GetCrossKLine(bar));
    EXPECT_EQ(bar.m_TimeCurrent, crossTime);
    const CPoint at = c.BarPoint(c.Main()->GetCrossIndex());
    const CRect sub = c.Sub(0)->GetPlotRect();
    EXPECT_EQ(InColumn(picture, at.x, sub.top + 1, sub.bottom - 1, c.cursor), sub.Height() - 1);
    EXPECT_EQ(c.StripClose(), c.CloseText(data->m_iShowPosInFullList + c.Main()->GetCrossIndex()));
  };
  // Two Downs before any answer: the window holds all 300 bars, fewer than N.
  press(Qt::Key_Down);
  press(Qt::Key_Down);
  ASSERT_GT(c.f.view.GetNodeNumber(), 300);
  check("every bar shown");
  for (int k = 0; k < 5; k++) {
    SCOPED_TRACE(k);
    held = std::min(1500, held + 300);
    answer();
    check("older bars arrived");
    press(Qt::Key_Down);
    check("down");
  }
  charttest::SavePng(c.Now(), "KLineCrossAfterHistory.png");
}

}  // namespace

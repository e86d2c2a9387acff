// Tips of the K-line chart: the bar and indicator tip, the mark tips (ex-rights, diary, mines), the diary marks, the
// double click on a mark, and an indicator curve dragged into another region.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/MemDCEx.h"
#include "chart/NodeSequence.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewShare.h"
#include "ioview/KLineNotes.h"
#include "model/WeightData.h"
#include "tests/kline/KLineTestSupport.h"

using namespace klinetest;

namespace {

// A diary store of fixed notes for 600000.
class CTipNoteStore : public IKLineNoteSource
{
public:
  CTipNoteStore() { SetKLineNoteSource(this); }
  ~CTipNoteStore() override { SetKLineNoteSource(nullptr); }
  void GetNotes(int iMarketId, const CString& StrCode, std::vector<T_KLineNote>& out) override
  {
    out.clear();
    if (iMarketId == 1 && StrCode == L"600000") out = notes;
  }
  std::vector<T_KLineNote> notes;
};

CWeightData TipCashEvent(int64_t t, float cash)
{
  CWeightData w;
  w.m_Time = CGmtTime(t);
  w.m_fCashBonus = cash;
  return w;
}

CString TipMineKey(int64_t t)
{
  const CGmtTime time(t);
  CString text;
  text.Format(L"%04d-%02d-%02d %02d:%02d:%02d", time.GetYear(), time.GetMonth(), time.GetDay(), time.GetHour(),
              time.GetMinute(), time.GetSecond());
  return text;
}

}  // namespace

TEST(KLineMarkTipsTest, ExRightsTipHasTheDateAndEachPositiveFigure)
{
  struct
  {
    float give, rights, price, cash, transfer;
    const wchar_t* want;
  } const cases[] = {
      {0, 0, 0, 2500, 0, L"除权,除息: 2024/03/05\r\n每10股派现 2.50 元\r\n"},
      {30000, 0, 0, 0, 20000, L"除权,除息: 2024/03/05\r\n每10股送 3.00 股\r\n每10股转增 2.00 股\r\n"},
      {0, 15000, 8500, 0, 0, L"除权,除息: 2024/03/05\r\n每10股配 1.50 股\r\n  配股价 8.50 元\r\n"},
  };
  for (const auto& c : cases) {
    CWeightData w;
    w.m_Time = CGmtTime(2024, 3, 5, 0, 0, 0);
    w.m_fGiveShares = c.give;
    w.m_fRightsShares = c.rights;
    w.m_fRightsPrice = c.price;
    w.m_fCashBonus = c.cash;
    w.m_fTransferShares = c.transfer;
    EXPECT_EQ(CIoViewKLine::WeightTipText(w), CString(c.want));
  }
}

TEST(KLineMarkTipsTest, MarksAndTheirTipsOnTheChart)
{
  CKLineFixture f(300);
  CTipNoteStore store;
  const CArray<CKLine> bars = DayBars(300);
  f.stock->m_aWeightDatas.Add(TipCashEvent(bars[270].m_TimeCurrent.GetTime(), 2500));
  // A note on the ex-rights day, one on another day, and one written later on the last shown day.
  const int64_t lastDay = bars[299].m_TimeCurrent.GetTime();
  store.notes.push_back({7, CGmtTime(bars[270].m_TimeCurrent.GetTime() + 10 * 3600), L"除权日"});
  store.notes.push_back({8, CGmtTime(bars[280].m_TimeCurrent.GetTime() + 11 * 3600), L"加仓"});
  store.notes.push_back({9, CGmtTime(lastDay + 20 * 3600), L"收盘后"});
  CViewData::CLandMineMap mines;
  T_LandMineTitle first, second;
  first.m_iInfoIndex = 1;
  first.m_StrContent = L"公告一";
  second.m_iInfoIndex = 2;
  second.m_StrContent = L"公告二";
  mines.insert({TipMineKey(bars[290].m_TimeCurrent.GetTime() + 9 * 3600), first});
  mines.insert({TipMineKey(bars[290].m_TimeCurrent.GetTime() + 9 * 3600), second});
  f.hub.SetLandMinesForTest(f.stock, mines);
  f.Show(f.stock);
  const QImage picture = f.Picture();
  charttest::SavePng(picture, "kline_three_marks.png");

  // The diary dots: one per noted bar, the later note under the last shown bar.
  const std::map<int, CRect>& notes = f.view.GetNoteMarks();
  ASSERT_EQ(notes.size(), 3u);
  const CArray<CAxisNode, CAxisNode&>& axis = f.view.GetMainRegion()->GetXAxisNodes();
  EXPECT_EQ(notes.at(9).CenterPoint().x, axis[axis.GetSize() - 1].m_iCenterPixel + 0);
  bool magenta = false;
  const CRect dot = notes.at(8);
  for (int y = dot.top; y < dot.bottom && !magenta; y++)
    for (int x = dot.left; x < dot.right && !magenta; x++) {
      const QColor p = picture.pixelColor(x, y);
      magenta = p.red() > 200 && p.green() < 60 && p.blue() > 200;
    }
  EXPECT_TRUE(magenta);

  // Ex-rights and diary under one point: the ex-rights tip.
  const CRect exRights = f.view.GetWeightMarkRects()[0];
  ASSERT_EQ(exRights, notes.at(7));
  CString text, title;
  ASSERT_TRUE(f.view.GetMarkTip(exRights.CenterPoint().x, exRights.CenterPoint().y, text, title));
  EXPECT_EQ(title, CString(L"权息资料变动"));
  EXPECT_EQ(text, CIoViewKLine::WeightTipText(f.stock->m_aWeightDatas[0]));
  EXPECT_EQ(text.Right(15), CString(L"每10股派现 2.50 元\r\n"));
  // A diary dot alone: the note with its day in the title.
  ASSERT_TRUE(f.view.GetMarkTip(dot.CenterPoint().x, dot.CenterPoint().y, text, title));
  EXPECT_EQ(text, CString(L"加仓\r\n"));
  EXPECT_EQ(title.Left(5), CString(L"投资日记:"));
  // The mines of a bar: the last record walked first.
  const CRect mine = f.view.GetMineMarks()[0].rect;
  ASSERT_TRUE(f.view.GetMarkTip(mine.CenterPoint().x, mine.CenterPoint().y, text, title));
  EXPECT_EQ(title, CString(L"历史信息地雷(双击查看)"));
  EXPECT_EQ(text, CString(L"公告二\r\n公告一\r\n"));
  EXPECT_FALSE(f.view.GetMarkTip(2, 2, text, title));

  // Double clicks: the diary dot asks for mode 1 at the note's time, the mine for mode 0 at the mine's.
  f.view.m_fnShowNotePad = [](int, const CGmtTime&) { return 1; };
  const int lastBar = (int)axis.GetSize() - 1;
  EXPECT_EQ(f.view.OnNodeDblClk(dot.CenterPoint().x, dot.CenterPoint().y, lastBar), 1);
  EXPECT_EQ(f.view.OnNodeDblClk(mine.CenterPoint().x, mine.CenterPoint().y, lastBar), 1);
  EXPECT_EQ(f.view.OnNodeDblClk(mine.CenterPoint().x, mine.CenterPoint().y, lastBar + 1), 0);
  ASSERT_EQ(f.view.m_aNotePadCalls.size(), 2u);
  EXPECT_EQ(f.view.m_aNotePadCalls[0].first, 1);
  EXPECT_EQ(f.view.m_aNotePadCalls[0].second.GetTime(), store.notes[1].Time.GetTime());
  EXPECT_EQ(f.view.m_aNotePadCalls[1].first, 0);
  EXPECT_EQ(f.view.m_aNotePadCalls[1].second.GetTime(), bars[290].m_TimeCurrent.GetTime() + 9 * 3600);

  // Diary and mine marks at the day interval only; the ex-rights mark at every interval.
  f.view.SetIntervalAll(ENTIWeek);
  f.Picture();
  EXPECT_TRUE(f.view.GetNoteMarks().empty());
  EXPECT_TRUE(f.view.GetMineMarks().empty());
  EXPECT_FALSE(f.view.GetWeightMarkRects()[0].IsRectNull());
}

// A diary dot and an ex-rights mark of one day share their place under the bar: the ex-rights mark is drawn over the
// dot, so some of the dot's pixels take the mark's colour.
TEST(KLineMarkTipsTest, ExRightsMarkCoversTheDiaryDotOfItsDay)
{
  CKLineFixture f(300);
  CTipNoteStore store;
  const CArray<CKLine> bars = DayBars(300);
  store.notes.push_back({7, CGmtTime(bars[270].m_TimeCurrent.GetTime() + 10 * 3600), L"除权日"});
  f.Show(f.stock);
  const QImage dotOnly = f.Picture();
  ASSERT_EQ(f.view.GetNoteMarks().size(), 1u);
  const CRect place = f.view.GetNoteMarks().at(7);
  f.stock->m_aWeightDatas.Add(TipCashEvent(bars[270].m_TimeCurrent.GetTime(), 2500));
  const QImage both = f.Picture();
  charttest::SavePng(both, "kline_exrights_over_diary.png");
  ASSERT_EQ(f.view.GetWeightMarkRects()[0], place);
  int dot = 0, covered = 0;
  for (int y = place.top; y < place.bottom; y++)
    for (int x = place.left; x < place.right; x++) {
      const QColor p = dotOnly.pixelColor(x, y);
      if (!(p.red() > 200 && p.green() < 60 && p.blue() > 200)) continue;
      dot++;
      if (both.pixelColor(x, y).green() >= 60) covered++;
    }
  EXPECT_GT(dot, 0);
  EXPECT_GT(covered, 0);
}

// The value strip over the chart's top left never covers the information-mine marks: a mine under the strip's
// texts shows its magenta dot below the strip.
TEST(KLineMarkTipsTest, MineMarksShowBelowTheValueStrip)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  f.Picture();
  const CArray<CAxisNode, CAxisNode&>& axis = f.view.GetMainRegion()->GetXAxisNodes();
  ASSERT_GT(axis.GetSize(), 3);
  CViewData::CLandMineMap mines;
  T_LandMineTitle title;
  title.m_iInfoIndex = 1;
  title.m_StrContent = L"公告";
  mines.insert({TipMineKey(axis[2].m_iTime + 9 * 3600), title});
  f.hub.SetLandMinesForTest(f.stock, mines);
  f.view.OnVDataLandMineUpdate(f.stock);
  const QImage picture = f.Picture();
  charttest::SavePng(picture, "kline_mine_below_strip.png");
  CGridCtrlSys& strip = f.view.GetNodeInfoGrid();
  ASSERT_TRUE(strip.GetSafeHwnd() && strip.IsWindowVisible());
  CRect stripRect;
  strip.GetWindowRect(&stripRect);
  f.view.ScreenToClient(&stripRect);
  ASSERT_EQ(f.view.GetMineMarks().size(), 1u);
  const CRect mark = f.view.GetMineMarks()[0].rect;
  EXPECT_GE(mark.left, stripRect.left);
  EXPECT_LE(mark.right, stripRect.right);  // under the strip's width, so it could have been covered
  EXPECT_GE(mark.top, stripRect.bottom);
  bool magenta = false;
  for (int y = mark.top; y < mark.bottom && !magenta; y++)
    for (int x = mark.left; x < mark.right && !magenta; x++) {
      const QColor p = picture.pixelColor(x, y);
      magenta = p.red() > 200 && p.green() < 60 && p.blue() > 200;
    }
  EXPECT_TRUE(magenta);
}

TEST(KLineMarkTipsTest, BarAndIndicatorTips)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  f.Picture();
  CNodeSequence* nodes = f.Main()->m_pKLinesShow;
  CNodeData node;
  ASSERT_TRUE(nodes->GetAt(nodes->GetSize() - 1, node));
  f.view.OnCurveHover(f.view.GetMainRegion(), f.view.GetKLineCurve(), nodes, &node, 10, 10, 0);
  const CString text = f.view.GetNodeTipText();
  EXPECT_EQ(text.Left(3), CString(L"时: "));
  CString open;
  open.Format(L"\n开: %.2f\n", node.m_fOpen);
  EXPECT_GE(text.Find(open), 0) << text.Str();
  EXPECT_GE(text.Find(L"\n额: "), 0);
  // The tip stands 15 pixels right of and below the pointer, which the chart gives in client coordinates.
  f.view.SetFocus();
  f.view.OnCurveHover(f.view.GetMainRegion(), f.view.GetKLineCurve(), nodes, &node, 40, 30, 0);
  if (f.view.GetTipWnd().IsWindowVisible()) {
    CPoint origin(0, 0);
    f.view.ClientToScreen(&origin);
    EXPECT_EQ(f.view.GetTipWnd().GetTipPosition(), origin + CPoint(55, 45));
  } else {
    ADD_FAILURE() << "the bar tip did not show";
  }

  // An indicator's curve: its title and value.
  CChartRegion* sub = f.view.GetSubRegions()[0].m_pSubRegionMain;
  CChartCurve* curve = sub->GetCurve(0);
  ASSERT_NE(curve, nullptr);
  CNodeData value;
  ASSERT_TRUE(curve->GetNodes()->GetAt(curve->GetNodes()->GetSize() - 1, value));
  f.view.OnCurveHover(sub, curve, curve->GetNodes(), &value, 10, 10, 0);
  EXPECT_EQ(f.view.GetNodeTipText().Left(3), CString(L"时: "));
  EXPECT_GE(f.view.GetNodeTipText().Find(curve->GetNodes()->GetName() + L": "), 0);
  // No node: no tip.
  f.view.OnCurveHover(sub, curve, curve->GetNodes(), nullptr, 10, 10, 0);
  EXPECT_TRUE(f.view.GetNodeTipText().IsEmpty());
}

// The pointer resting on the K-line's title or on an indicator line, from the mouse events on: the move starts the
// chart's hover timer, the rest reaches the region's hover through the pick buffer and the view shows the tip of
// the node under the pointer. The bars themselves are not in the pick buffer: a pointer on a bar finds nothing.
// A wide view has bars of several pixels, a narrow one squeezes them to their shadow's column.
TEST(KLineMarkTipsTest, RestingPointerShowsTheTipUnderIt)
{
  for (const int width : {1000, 420}) {
    SCOPED_TRACE(width);
    CKLineFixture f(300, width);
    f.Show(f.stock);
    f.Picture();
    f.view.SetFocus();
    QWidget* widget = f.view.GetWidget();
    ASSERT_NE(widget, nullptr);
    CChartRegion* main = f.view.GetMainRegion();
    CChartRegion* sub = f.view.GetSubRegions()[0].m_pSubRegionMain;
    CNodeSequence* bars = f.Main()->m_pKLinesShow;
    CMemDCEx* pick = f.view.GetPickBufferDC();
    ASSERT_NE(pick, nullptr);

    CNodeData last;
    ASSERT_TRUE(bars->GetAt(bars->GetSize() - 1, last));
    int x = 0;
    int y = 0;
    ASSERT_TRUE(main->NodeValueToPoint(last.m_iID, (last.m_fOpen + last.m_fClose) / 2, x, y));
    {
      CDrawingCurve* curve = nullptr;
      CNodeSequence* nodes = nullptr;
      CNodeData node;
      EXPECT_FALSE(main->HitTest(main->GetRect().left + x, main->GetRect().top + y, curve, nodes, node, FALSE))
          << "a bar body is found by picking";
    }

    // The first pixel of the K-line's title piece in the pick buffer.
    const CRect area = main->GetRect();
    const COLORREF id = (COLORREF)f.view.GetKLineCurve()->GetID();
    QPoint title(-1, -1);
    for (int ty = area.top; ty < area.bottom && title.x() < 0; ty++)
      for (int tx = area.left; tx < area.right; tx++)
        if (pick->GetPixel(tx, ty) == id) {
          title = QPoint(tx + 2, ty + 2);
          break;
        }
    ASSERT_GE(title.x(), 0) << "the K-line's title is not in the pick buffer";
    int titleIndex = -1;
    CNodeData titleNode;
    ASSERT_TRUE(f.view.GetKLineCurve()->XToNodeIndex(title.x() - area.left, titleIndex));
    ASSERT_TRUE(bars->GetAt(titleIndex, titleNode));

    ASSERT_TRUE(sub->GetCurve(0)->GetNodes()->GetAt(sub->GetCurve(0)->GetNodes()->GetSize() - 1, last));
    ASSERT_TRUE(sub->NodeValueToPoint(last.m_iID, last.m_fClose, x, y));
    const QPoint onLine(sub->GetRect().left + x, sub->GetRect().top + y);

    CString barTip;
    barTip.Format(L"\n收: %.2f\n", titleNode.m_fClose);
    const struct
    {
      const char* what;
      QPoint at;
      CString expected;
    } cases[] = {
        {"the K-line's title", title, barTip},
        {"an indicator line", onLine, L"\n" + sub->GetCurve(0)->GetNodes()->GetName() + L": "},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      // Off the chart first, so the previous case's tip goes.
      QTest::mouseMove(widget, QPoint(1, 1));
      ASSERT_TRUE(QTest::qWaitFor([&] { return f.view.GetNodeTipText().IsEmpty(); }, 5000));
      QTest::mouseMove(widget, c.at - QPoint(20, 0));
      QTest::mouseMove(widget, c.at);
      ASSERT_TRUE(QTest::qWaitFor([&] { return !f.view.GetNodeTipText().IsEmpty(); }, 5000))
          << "no tip under the resting pointer";
      EXPECT_GE(f.view.GetNodeTipText().Find(c.expected), 0) << f.view.GetNodeTipText().Str();
      EXPECT_TRUE(QTest::qWaitFor([&] { return f.view.GetTipWnd().IsWindowVisible(); }, 5000));
    }
  }
}

TEST(KLineMarkTipsTest, TimeTextWithoutRecordsReadsAsMinuteBars)
{
  CKLineFixture f(0);
  CNodeData node;
  node.m_iID = CGmtTime(2024, 3, 5, 2, 31, 0).GetTime();
  EXPECT_EQ(f.view.GetNodeTimeText(node), Time2AxisString(CGmtTime(node.m_iID), 0, true, false));
  EXPECT_NE(f.view.GetNodeTimeText(node), Time2AxisString(CGmtTime(node.m_iID), ENTIDay, true, false));
}

TEST(KLineMarkTipsTest, DroppedIndicatorCurveMovesAndIsComputed)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  CChartRegion* from = f.view.GetSubRegions()[0].m_pSubRegionMain;
  CChartRegion* to = f.view.GetSubRegions()[1].m_pSubRegionMain;
  T_IndexParam* rsi = f.view.FindIndexByName(L"RSI");
  ASSERT_NE(rsi, nullptr);
  ASSERT_EQ(rsi->pRegion, from);
  f.view.OnCurveDropped(from, from->GetCurve(0), to);
  rsi = f.view.FindIndexByName(L"RSI");
  ASSERT_NE(rsi, nullptr);
  EXPECT_EQ(rsi->pRegion, to);
  CArray<CChartCurve*, CChartCurve*> curves;
  f.view.GetIndexCurves(rsi, curves);
  ASSERT_GT(curves.GetSize(), 0);
  for (INT_PTR i = 0; i < curves.GetSize(); i++) {
    EXPECT_EQ(curves[i]->GetParentRegion(), to);
    EXPECT_EQ(curves[i]->GetNodes()->GetSize(), f.Main()->m_pKLinesShow->GetSize());
  }
}

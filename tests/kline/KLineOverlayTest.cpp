// Overlays in the K-line chart's main region and the marks under and over its bars.
#include <gtest/gtest.h>

#include <vector>

#include "chart/ChartCurve.h"
#include "ioview/IoViewShare.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/TestImages.h"
#include "tests/kline/KLineTestSupport.h"

using namespace klinetest;

namespace {

// Answers every message box, remembering its text; questions get the answer given.
struct CBoxAnswers
{
  // The hook captures this, so the object must stay at its address while it is installed.
  explicit CBoxAnswers(int answer = IDYES)
  {
    platform::SetMessageBoxHook([this, answer](const platform::MessageBoxRequest& r) {
      texts.push_back(r.text);
      // The low four bits of the type hold the button set and the icon flags lie above them, so
      // the mask finds a yes/no question whatever its icon. Other boxes get IDOK.
      return (r.type & 0xF) == MB_YESNO ? answer : IDOK;
    });
  }
  // Sets the hook to null and does not put back an earlier one, so two of these must not overlap:
  // the inner one's end would leave the outer without a hook.
  ~CBoxAnswers() { platform::SetMessageBoxHook(nullptr); }
  std::vector<CString> texts;
};

// Adds the code to the market of the fixture's stock, then looks it up again by code and market 1,
// because the tests need the manager's own object. The result stays null if the lookup finds
// nothing.
CMerch* AddStock(CKLineFixture& f, const wchar_t* code)
{
  CMerchInfo info;
  info.m_iMarketId = 1;
  info.m_StrCode = code;
  f.stock->m_pMarket->AddMerch(info);
  CMerch* merch = nullptr;
  f.hub.m_MerchManager.FindMerch(code, 1, merch);
  return merch;
}

// Goes from the merchandise to its slot and from there to the main region's curve that draws the
// very same node sequence; the pointers are compared, not names. Returns null when there is no
// slot or no curve for it, which is how the test sees that an overlay is gone.
CChartCurve* CurveOf(CIoViewKLine& view, CMerch* merch)
{
  for (INT_PTR i = 0; i < view.GetMerchDatas().GetSize(); i++) {
    T_MerchNodeUserData* data = view.GetMerchDatas()[i];
    if (data->m_pMerchNode != merch) continue;
    CChartRegion* main = view.GetMainRegion();
    for (int c = 0; c < main->GetCurveCount(); c++)
      if (main->GetCurve(c)->GetNodes() == data->m_pKLinesShow) return main->GetCurve(c);
  }
  return nullptr;
}

}  // namespace

// One running scenario: each step builds on the slots and the axis type the step before left, so
// the order of the calls matters.
TEST(KLineOverlayTest, ThreeOverlaysInTheirColoursAndTheRefusals)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  CMerch* a = nullptr;
  f.hub.m_MerchManager.FindMerch(L"600001", 1, a);
  CMerch* b = AddStock(f, L"600002");
  CMerch* c = AddStock(f, L"600003");
  CMerch* d = AddStock(f, L"600004");
  // The bars must be in the cache before the overlays are added, since the check that each curve
  // has nodes at once allows for no reply in between.
  for (CMerch* m : {a, b, c, d}) PutCache(m, EKTBDay, DayBars(300, 20.0f));

  // No to the percentage axis still adds the overlay on the plain axis.
  {
    // Kept in its own block so that its destructor clears the hook before the next CBoxAnswers
    // installs one. In the other order the yes answers below would be lost.
    CBoxAnswers boxes(IDNO);
    EXPECT_EQ(f.view.AddOverlayMerch(a, TRUE, FALSE), 1);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], CString(L"是否切换到百分比坐标？"));
    EXPECT_EQ(f.view.GetAxisYType(), 0);
  }
  CBoxAnswers boxes(IDYES);
  EXPECT_EQ(f.view.AddOverlayMerch(b, TRUE, FALSE), 1);
  EXPECT_EQ(f.view.GetAxisYType(), 1);
  EXPECT_EQ(f.view.AddOverlayMerch(c, TRUE, TRUE), 1);
  struct Expected
  {
    CMerch* merch;
    COLORREF color;
  };
  // A COLORREF holds red in its lowest byte: 0x004080 is red 0x80, green 0x40, blue 0, and
  // 0x549600 is red 0, green 0x96, blue 0x54. The colours go by the order of adding.
  for (const Expected& e : {Expected{a, 0x7F7F7F}, Expected{b, 0x004080}, Expected{c, 0x549600}}) {
    CChartCurve* curve = CurveOf(f.view, e.merch);
    ASSERT_NE(curve, nullptr) << e.merch->m_StrCode.GetString();
    EXPECT_EQ(curve->m_clrCurve, e.color);
    // Comparing the masked value with the mask itself asks for every bit of it; a plain non-zero
    // test would pass with one bit set.
    EXPECT_EQ(curve->m_iFlag & CIoViewKLine::KOverlayCurveFlags, CIoViewKLine::KOverlayCurveFlags);
    EXPECT_EQ(curve->m_iFlag & CChartCurve::KMainCurve, 0u);
    EXPECT_GT(curve->GetNodes()->GetSize(), 0) << "cached bars show at once";
    EXPECT_TRUE(f.view.IsAttendData(e.merch, EDSTKLine));
  }
  // Forgets the earlier question, so the count of two below covers just the refusals.
  boxes.texts.clear();
  EXPECT_EQ(f.view.AddOverlayMerch(d, TRUE, FALSE), 0);
  // The slots are full here as well, yet the text expected is the one for a duplicate: that check
  // has to come ahead of the limit.
  EXPECT_EQ(f.view.AddOverlayMerch(f.stock, TRUE, FALSE), 0);
  EXPECT_EQ(f.view.AddOverlayMerch(d, FALSE, FALSE), 0);  // silent without asking
  ASSERT_EQ(boxes.texts.size(), 2u);  // the axis is already the percentage one: no question
  EXPECT_EQ(boxes.texts[0], CString(L"已经超过允许的最大叠加商品数!"));
  EXPECT_EQ(boxes.texts[1], CString(L"叠加品种已经存在"));
  // The main merchandise and three overlays; the refused calls left no slot behind.
  EXPECT_EQ(f.view.GetMerchDatas().GetSize(), 4);
  // The percentage axis of an overlay counts from its own reference bar.
  float base = 0;
  EXPECT_TRUE(f.view.GetAxisBaseValue(CurveOf(f.view, c), base));
  // (fewer than 500 bars leave the slot without a reference bar: the first shown bar's open)
  T_MerchNodeUserData* overlay = f.view.GetMerchDatas()[3];
  // Slot 0 is the main merchandise and overlays follow in the order added, so c, the third, is at
  // index 3.
  ASSERT_EQ(overlay->m_pMerchNode, c);
  EXPECT_FLOAT_EQ(base, overlay->m_aKLinesFull[overlay->m_iShowPosInFullList].m_fPriceOpen);

  // One removed: the axis stays; all removed: the plain axis and only the main merchandise attended.
  f.view.RemoveOverlayMerch(b);
  EXPECT_EQ(f.view.GetMerchDatas().GetSize(), 3);
  EXPECT_EQ(f.view.GetAxisYType(), 1);
  f.view.RemoveAllOverlayMerchs();
  EXPECT_EQ(f.view.GetMerchDatas().GetSize(), 1);
  EXPECT_EQ(f.view.GetAxisYType(), 0);
  EXPECT_FALSE(f.view.IsAttendData(a, EDSTKLine));
  EXPECT_TRUE(f.view.IsAttendData(f.stock, EDSTKLine));
  EXPECT_EQ(CurveOf(f.view, a), nullptr);
  // A merchandise change takes the overlays away.
  EXPECT_EQ(f.view.AddOverlayMerch(a, FALSE, FALSE), 1);
  // b was an overlay earlier and now becomes the main merchandise; the single slot left is its
  // own, and a's is gone.
  f.Show(b);
  EXPECT_EQ(f.view.GetMerchDatas().GetSize(), 1);
}

// The expected counts fit one rule: the larger of the shown bars and a floor of 300, or 500 with
// atLeast500, times the base bars in one shown bar. For 15 minutes from 5-minute bars with 200
// shown that is 300 * 3 = 900; for 700 day bars the floor of 500 has no effect and 700 stays.
TEST(KLineOverlayTest, OverlayRequestSizes)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  CMerch* other = nullptr;
  f.hub.m_MerchManager.FindMerch(L"600001", 1, other);
  struct Case
  {
    int interval;
    int shown;
    BOOL atLeast500;
    int count;
    E_KLineTypeBase base;
  };
  const Case cases[] = {
      {ENTIMinute15, 200, FALSE, 900, EKTBMinute5},
      {ENTIDay, 100, TRUE, 500, EKTBDay},
      {ENTIDay, 100, FALSE, 300, EKTBDay},
      {ENTIDay, 700, TRUE, 700, EKTBDay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval * 1000 + c.shown);
    // Interval and bar number come before the request, which takes its count and base type from
    // them.
    f.view.SetIntervalAll(c.interval);
    f.view.SetNodeNumber(c.shown);
    f.view.RequestOverlayKLine(other, c.atLeast500);
    const CMmiReqMerchKLine* req = f.view.GetLastOverlayRequest();
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->m_iCount, c.count);
    EXPECT_EQ(req->m_eKLineTypeBase, c.base);
    EXPECT_EQ(req->m_eReqType, ERTCountBefore);
    EXPECT_EQ(req->m_StrCode, CString(L"600001"));
  }
}

TEST(KLineOverlayTest, ExRightsMarksOneEntryPerRecord)
{
  CKLineFixture f(300);
  const CArray<CKLine> bars = DayBars(300);
  // A Saturday inside the window, after the other events (the records ascend by date).
  int64_t weekend = 0;
  // Starts at 275 so that the found day lies after the event on bar 270, and ends at 298 because
  // bar i + 1 is read. A step of more than 86400 seconds means no bar on the next day; that next
  // day is taken.
  for (INT_PTR i = 275; i < 299 && weekend == 0; i++)
    if (bars[i + 1].m_TimeCurrent.GetTime() - bars[i].m_TimeCurrent.GetTime() > 86400)
      weekend = bars[i].m_TimeCurrent.GetTime() + 86400;
  ASSERT_NE(weekend, 0);
  auto event = [](int64_t t, float cash) {
    CWeightData w;
    w.m_Time = CGmtTime(t);
    w.m_fCashBonus = cash;
    return w;
  };
  f.stock->m_aWeightDatas.Add(event(bars[0].m_TimeCurrent.GetTime(), 2500));    // before the window
  f.stock->m_aWeightDatas.Add(event(bars[260].m_TimeCurrent.GetTime(), 0));     // nothing to mark
  f.stock->m_aWeightDatas.Add(event(bars[270].m_TimeCurrent.GetTime(), 2500));  // on a bar
  // An hour into the day, so the event's time equals no bar's time and its mark can't come from an
  // exact match.
  f.stock->m_aWeightDatas.Add(event(weekend + 3600, 1000));                     // on a day without a bar
  f.Show(f.stock);
  f.view.SetIntervalAll(ENTIDay);
  const QImage picture = f.Picture();
  charttest::SavePng(picture, "kline_exrights_marks.png");
  const CArray<CRect>& rects = f.view.GetWeightMarkRects();
  // The rectangles run parallel to the records, index for index; a record without a mark keeps its
  // place with a null rectangle.
  ASSERT_EQ(rects.GetSize(), 4);
  EXPECT_TRUE(rects[0].IsRectNull());
  EXPECT_TRUE(rects[1].IsRectNull());
  ASSERT_FALSE(rects[2].IsRectNull());
  ASSERT_FALSE(rects[3].IsRectNull());
  const CArray<CAxisNode, CAxisNode&>& axis = f.view.GetMainRegion()->GetXAxisNodes();
  // Finds a bar by its exact time. The -1 for a bar not shown has to be caught by the asserts
  // below before it is used as an index.
  auto nodeAt = [&](int64_t t) {
    for (INT_PTR i = 0; i < axis.GetSize(); i++)
      if (axis[i].m_iTime == t) return (int)i;
    return -1;
  };
  const int on = nodeAt(bars[270].m_TimeCurrent.GetTime());
  ASSERT_GE(on, 0);
  EXPECT_EQ(rects[2].CenterPoint().x, axis[on].m_iCenterPixel);
  // The bar before the weekend carries the weekend's event.
  const int before = nodeAt(weekend - 86400);
  ASSERT_GE(before, 0);
  // The mark starts 7 pixels left of the bar's centre and hangs from the plot's bottom edge, so it
  // covers no bar.
  EXPECT_EQ(rects[3].left, axis[before].m_iCenterPixel - 7);
  EXPECT_EQ(rects[3].top, f.view.GetMainRegion()->GetPlotRect().bottom);
  // The triangle is drawn in the text colour inside its rectangle.
  bool textPixel = false;
  for (int y = rects[2].top; y < rects[2].bottom && !textPixel; y++)
    for (int x = rects[2].left; x < rects[2].right && !textPixel; x++)
      textPixel = picture.pixelColor(x, y).red() > 120 && picture.pixelColor(x, y).green() > 120;
  EXPECT_TRUE(textPixel);
}

TEST(KLineOverlayTest, MineMarksOnDayBarsFollowTheirKeys)
{
  CKLineFixture f(300);
  const CArray<CKLine> bars = DayBars(300);
  // Zero-padded from year to second, so keys sort as text in the order of their times.
  auto key = [](int64_t t) {
    const CGmtTime time(t);
    CString text;
    text.Format(L"%04d-%02d-%02d %02d:%02d:%02d", time.GetYear(), time.GetMonth(), time.GetDay(), time.GetHour(),
                time.GetMinute(), time.GetSecond());
    return text;
  };
  auto mine = [](int index) {
    T_LandMineTitle t;
    t.m_iInfoIndex = index;
    t.m_StrContent.Format(L"公告 %d", index);
    return t;
  };
  CViewData::CLandMineMap mines;
  // Two different hours of one day: both records belong to the day bar 290, while each keeps a
  // mark entry of its own with the same rectangle.
  mines.insert({key(bars[290].m_TimeCurrent.GetTime() + 9 * 3600), mine(1)});
  mines.insert({key(bars[290].m_TimeCurrent.GetTime() + 15 * 3600), mine(2)});
  mines.insert({key(bars[280].m_TimeCurrent.GetTime() + 10 * 3600), mine(3)});
  f.hub.SetLandMinesForTest(f.stock, mines);
  f.Show(f.stock);
  EXPECT_EQ(f.view.GetMineCopy().size(), 3u);
  QImage picture = f.Picture();
  charttest::SavePng(picture, "kline_mine_marks.png");
  ASSERT_EQ(f.view.GetMineMarks().size(), 3u);
  // Two mines on one bar make a 3 x 3 square, one a 2 x 2 square (with the corner pixels around it).
  auto magentaRun = [&](const CRect& r) {
    const CPoint c = r.CenterPoint();
    int width = 0;
    for (int x = c.x - 2; x <= c.x + 1; x++) {
      const QColor p = picture.pixelColor(x, c.y);
      if (p.red() == 255 && p.green() == 0 && p.blue() == 255) width++;
    }
    return width;
  };
  const auto& marks = f.view.GetMineMarks();
  EXPECT_EQ(magentaRun(marks[0].rect), 3);  // the newest bar's two mines
  EXPECT_EQ(marks[0].rect, marks[1].rect);
  EXPECT_EQ(magentaRun(marks[2].rect), 2);
  CGmtTime opened;
  ASSERT_TRUE(f.view.FindMineMarkTime(marks[2].rect.CenterPoint().x, marks[2].rect.CenterPoint().y, opened));
  // The time found is the record's own, ten hours into the day, not the time of the bar it is
  // drawn at.
  EXPECT_EQ(opened.GetTime(), bars[280].m_TimeCurrent.GetTime() + 10 * 3600);

  // The same records under other keys move their marks.
  CViewData::CLandMineMap moved;
  // Record 1 goes from bar 290 to bar 285 while the number of records and their contents stay, so
  // a view comparing just those would keep the old marks.
  moved.insert({key(bars[285].m_TimeCurrent.GetTime() + 9 * 3600), mine(1)});
  moved.insert({key(bars[290].m_TimeCurrent.GetTime() + 15 * 3600), mine(2)});
  moved.insert({key(bars[280].m_TimeCurrent.GetTime() + 10 * 3600), mine(3)});
  f.hub.SetLandMinesForTest(f.stock, moved);
  // The hub's data is replaced first and the view told afterwards; the paint that follows is there
  // for the marks, and its picture is not used.
  f.view.OnVDataLandMineUpdate(f.stock);
  f.Picture();
  ASSERT_EQ(f.view.GetMineMarks().size(), 3u);
  EXPECT_NE(f.view.GetMineMarks()[0].rect, f.view.GetMineMarks()[1].rect);

  // Only at the day interval.
  f.view.SetIntervalAll(ENTIWeek);
  f.Picture();
  EXPECT_TRUE(f.view.GetMineMarks().empty());
}

// A refused key may have the right shape: February 30 fails on the length of the month even in a
// leap year, hour 25 on its range, and the 1900 key on its year, its other parts being valid.
TEST(KLineOverlayTest, MineKeysAreReadSafely)
{
  struct Case
  {
    const wchar_t* key;
    bool ok;
    int64_t time;
  };
  const Case cases[] = {
      {L"2024-03-05 10:20:30", true, CGmtTime(2024, 3, 5, 10, 20, 30).GetTime()},
      {L"2024-03-05", true, CGmtTime(2024, 3, 5, 0, 0, 0).GetTime()},  // the time of day counts as 0
      {L"2024-03", false, 0},
      {L"", false, 0},
      {L"2024-13-05 10:20:30", false, 0},
      {L"2024-02-30 10:00:00", false, 0},
      {L"2024-03-05 25:00:00", false, 0},
      {L"1900-03-05 10:00:00", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.key).GetString());
    CGmtTime t;
    EXPECT_EQ(CIoViewKLine::ParseMineKey(c.key, t), c.ok);
    // What the time holds after a refused key is left open; callers should go by the return value.
    if (c.ok) {
      EXPECT_EQ(t.GetTime(), c.time);
    }
  }
}

TEST(KLineOverlayTest, OverlaysAreDrawnInTheirThreeColours)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  CMerch* a = nullptr;
  f.hub.m_MerchManager.FindMerch(L"600001", 1, a);
  CMerch* b = AddStock(f, L"600002");
  CMerch* c = AddStock(f, L"600003");
  // Apart on the percentage axis: each overlay drifts its own way.
  PutCache(a, EKTBDay, DayBars(300, 14.0f));
  PutCache(b, EKTBDay, DayBars(300, 30.0f));
  PutCache(c, EKTBDay, DayBars(300, 50.0f));
  CBoxAnswers boxes(IDYES);
  // The yes to the first overlay's question switches to the percentage axis, which the different
  // price levels of the three need to share one plot.
  for (CMerch* m : {a, b, c}) ASSERT_EQ(f.view.AddOverlayMerch(m, TRUE, FALSE), 1);
  const QImage picture = f.Picture();
  charttest::SavePng(picture, "kline_three_overlays.png");
  const CRect main = f.view.GetMainRegion()->GetPlotRect();
  // The same colours as the COLORREF values of the first test, here written red first.
  for (const QColor colour : {QColor(0x7F, 0x7F, 0x7F), QColor(0x80, 0x40, 0x00), QColor(0x00, 0x96, 0x54)}) {
    int count = 0;
    for (int y = main.top; y < main.bottom; y++)
      for (int x = main.left; x < main.right; x++)
        if (picture.pixelColor(x, y) == colour) count++;
    // Pixels must match exactly, and more than 100 of them are asked for, so a few stray pixels of
    // that colour can't stand in for a drawn curve.
    EXPECT_GT(count, 100) << colour.name().toStdString();
  }
}

// The K-line view's commands that open its dialogs: the user periods asked before the period changes (Cancel
// keeps every record), the statistics of the window (46051) and again (9999), the range the statistics dialog
// marks and clears, and the ex-rights modes (the mode in force sends nothing).
#include <gtest/gtest.h>

#include "platform/gui/CommonDialogs.h"

#include "chart/IndexDrawer.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewShare.h"
#include "platform/gui/Dialog.h"
#include "tests/kline/KLineTestSupport.h"
#include "ui/DlgKLineInteval.h"
#include <QDir>
#include <QTest>
#include <QMenu>
#include <QPixmap>
#include <memory>

#include "platform/gui/Menu.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestPaths.h"
#include "ui/DlgSetDateTime.h"
#include "ui/DlgSetValue.h"
#include "ui/DlgUserCycleSet.h"
#include "chart/SelfDrawData.h"
#include "chart/SelfDrawCurve.h"
#include "ioview/DialogSDSetting.h"

using namespace klinetest;

namespace {

struct CModalHookReset
{
  ~CModalHookReset() { CDialog::SetModalTestHook(nullptr); }
};

}  // namespace

TEST(KLineCommandsTest, UserPeriodsAskFirstAndCancelKeepsEveryRecord)
{
  CKLineFixture f(300);
  CModalHookReset reset;
  f.Show(f.stock);
  ASSERT_NE(f.Main(), nullptr);
  const int daysBefore = f.Main()->m_iTimeUserMultipleDays;
  static int s_asked = -1;
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto& u = dynamic_cast<CDlgUserCycleSet&>(d);
    s_asked = u.m_iValue;
    u.OnCancel();
    return IDCANCEL;
  });
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdIntervalFirst + ENTIDayUser, 0);
  EXPECT_EQ(s_asked, daysBefore);
  EXPECT_EQ(f.Main()->m_eTimeIntervalFull, ENTIDay);

  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto& u = dynamic_cast<CDlgUserCycleSet&>(d);
    u.m_Edit.SetWindowText(L"3");
    u.OnOK();
    return IDOK;
  });
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdIntervalFirst + ENTIDayUser, 0);
  EXPECT_EQ(f.Main()->m_eTimeIntervalFull, ENTIDayUser);
  EXPECT_EQ(f.Main()->m_iTimeUserMultipleDays, 3);
}

TEST(KLineCommandsTest, StatisticsOfTheWindowAndAgain)
{
  CKLineFixture f(300);
  CModalHookReset reset;
  f.Show(f.stock);
  T_MerchNodeUserData* main = f.Main();
  ASSERT_NE(main, nullptr);
  static int s_bars = 0;
  static CString s_count;
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto& s = dynamic_cast<CDlgKLineInteval&>(d);
    s_bars = (int)s.GetBars().GetSize();
    s_count = s.GetField(CDlgKLineInteval::KFieldCount);
    s.EndDialog(IDCANCEL);
    return IDCANCEL;
  });
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdIntervalStatistics, 0);
  EXPECT_EQ(s_bars, main->m_iShowCountInFullList);
  EXPECT_EQ(s_count, CString::Formatted(L"%d", main->m_iShowCountInFullList));
  ASSERT_EQ(f.view.GetStatisticsKLines().GetSize(), main->m_iShowCountInFullList);
  EXPECT_FLOAT_EQ(f.view.GetStatisticsPrevClose(), main->m_aKLinesFull[main->m_iShowPosInFullList - 1].m_fPriceClose);

  // Again: the same bars, marked on the chart while the dialog is open; closing it clears the marks.
  s_bars = 0;
  static CIoViewKLine* s_view = &f.view;
  static int64_t s_mark = 0;
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    s_bars = (int)dynamic_cast<CDlgKLineInteval&>(d).GetBars().GetSize();
    s_mark = s_view->GetTimeMarkBegin().GetTime();
    d.EndDialog(IDCANCEL);
    return IDCANCEL;
  });
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdStatisticsAgain, 0);
  EXPECT_EQ(s_bars, main->m_iShowCountInFullList);
  EXPECT_EQ(s_mark, main->m_aKLinesFull[main->m_iShowPosInFullList].m_TimeCurrent.GetTime());
  EXPECT_EQ(f.view.GetTimeMarkBegin().GetTime(), -1);

  // The dialog's range: the window widens to show it; the marks clear when asked.
  const CGmtTime older = main->m_aKLinesFull[10].m_TimeCurrent;
  const CGmtTime newer = main->m_aKLinesFull[20].m_TimeCurrent;
  f.view.ShowTimeRange(older, newer);
  EXPECT_LE(main->m_iShowPosInFullList, 10);
  EXPECT_EQ(f.view.GetTimeMarkBegin().GetTime(), older.GetTime());
  f.view.ClearIntervalMarks();
  EXPECT_EQ(f.view.GetTimeMarkBegin().GetTime(), -1);
}

// A mouse drag over bars of the main chart: the window fits the dragged bars; with Ctrl the stretch is offered as
// "区间统计", whose choice opens the statistics of those bars.
TEST(KLineCommandsTest, DragOverBarsZoomsOrOffersTheirStatistics)
{
  struct Case
  {
    const char* name;
    int from, to;  // nodes of the window dragged from and to
    bool ctrl;
    int wantFirst, wantCount;  // the window after (unchanged: 800, 200)
    int statistics;            // bars handed to the statistics dialog, 0 for no menu
  };
  const Case cases[] = {
      {"fits the dragged bars", 20, 80, false, 820, 61, 0},
      {"ten bars or fewer stay", 20, 29, false, 800, 200, 0},
      {"backwards", 80, 20, false, 800, 200, 0},
      {"with Ctrl: the statistics", 20, 80, true, 800, 200, 61},
      {"with Ctrl: two bars", 20, 21, true, 800, 200, 2},
      {"with Ctrl: one bar", 20, 20, true, 800, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKLineFixture f(1000);
    CModalHookReset reset;
    f.Show(f.stock);
    T_MerchNodeUserData* main = f.Main();
    ASSERT_EQ(main->m_iShowPosInFullList, 800);
    ASSERT_EQ(main->m_iShowCountInFullList, 200);
    f.view.UpdateAxisLayout(FALSE);
    f.view.SetRedrawFlags(0x70000000);
    f.view.DrawChart();
    charttest::Drain();
    CChartRegion* region = f.view.GetMainRegion();
    CChartCurve* curve = region->GetMainCurve();
    ASSERT_NE(curve, nullptr);
    int x1 = 0, x2 = 0;
    ASSERT_TRUE(curve->NodeIndexToX(c.from, x1));
    ASSERT_TRUE(curve->NodeIndexToX(c.to, x2));
    x1 += region->GetRect().left;
    x2 += region->GetRect().left;
    const int y = region->GetPlotRect().top + region->GetRect().top + 2;

    static int s_menus = 0;
    static CString s_item;
    static int s_bars = 0;
    static float s_prev = 0.0f;
    s_menus = 0;
    s_bars = 0;
    platform::SetPopupMenuHook([](const CMenu& menu, int, int) -> UINT {
      s_menus++;
      s_item.Empty();
      if (menu.GetMenuItemCount() == 1) menu.GetMenuString(0, s_item, MF_BYPOSITION);
      return menu.GetMenuItemID(0);
    });
    CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
      auto& s = dynamic_cast<CDlgKLineInteval&>(d);
      s_bars = (int)s.GetBars().GetSize();
      s_prev = s.GetPrevClose();
      s.EndDialog(IDCANCEL);
      return IDCANCEL;
    });
    QWidget* widget = f.view.GetWidget();
    const Qt::KeyboardModifiers mods = c.ctrl ? Qt::ControlModifier : Qt::NoModifier;
    QTest::mousePress(widget, Qt::LeftButton, mods, QPoint(x1, y));
    for (const int x : {(x1 + x2) / 2, x2}) {
      QMouseEvent move(QEvent::MouseMove, QPointF(x, y), widget->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                       Qt::LeftButton, mods);
      QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, mods, QPoint(x2, y));
    charttest::Drain();
    platform::SetPopupMenuHook(nullptr);

    EXPECT_EQ(main->m_iShowPosInFullList, c.wantFirst);
    EXPECT_EQ(main->m_iShowCountInFullList, c.wantCount);
    EXPECT_EQ(s_menus, c.statistics ? 1 : 0);
    EXPECT_EQ(s_bars, c.statistics);
    if (c.statistics) {
      EXPECT_EQ(s_item, CString(L"区间统计"));
      EXPECT_FLOAT_EQ(s_prev, main->m_aKLinesFull[800 + c.from - 1].m_fPriceClose);
    }
  }
}

// Space with the cross on a bar marks it; Space on a second bar shows the statistics of the bars between them, cut to
// the window; a stretch of one bar clears the marks.
TEST(KLineCommandsTest, SpaceShowsTheMarkedStretchCutToTheWindow)
{
  struct Case
  {
    const char* name;
    int first;       // node marked first, in the window (700, 200)
    int scroll;      // bars the window scrolls right before the second mark
    int second;      // node marked second
    int bars;        // bars handed to the dialog, 0: none and the marks cleared
  };
  const Case cases[] = {
      {"inside the window", 50, 0, 60, 11},
      {"backwards", 60, 0, 50, 11},
      {"the start scrolled out of the window", 10, 20, 50, 51},
      {"one bar", 50, 0, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKLineFixture f(1000);
    CModalHookReset reset;
    f.Show(f.stock);
    f.view.SetShowRange(700, 200);
    static int s_bars = 0;
    s_bars = 0;
    CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
      s_bars = (int)dynamic_cast<CDlgKLineInteval&>(d).GetBars().GetSize();
      d.EndDialog(IDCANCEL);
      return IDCANCEL;
    });
    f.view.SetActiveCross(TRUE);
    f.view.GetMainRegion()->SetCrossIndex(c.first);
    QTest::keyClick(f.view.GetWidget(), Qt::Key_Space);
    if (c.scroll) f.view.ScrollRight(c.scroll);
    f.view.SetActiveCross(TRUE);
    f.view.GetMainRegion()->SetCrossIndex(c.second);
    QTest::keyClick(f.view.GetWidget(), Qt::Key_Space);
    charttest::Drain();
    EXPECT_EQ(s_bars, c.bars);
    if (!c.bars) {
      EXPECT_EQ(f.view.GetTimeMarkBegin().GetTime(), -1);
    }
  }
}

// A bar marked with Space shows its dotted yellow column from top to bottom of the main chart and of every
// sub-chart; clearing the marks takes them away again.
TEST(KLineCommandsTest, MarkedBarShowsInTheMainChartAndEverySubChart)
{
  CKLineFixture f(1000);
  // Volumes of several heights, so the volume bars leave room above them.
  CArray<CKLine> bars = DayBars(1000);
  for (INT_PTR i = 0; i < bars.GetSize(); i++) bars[i].m_fVolume = 1000.0f * (float)(1 + i % 7);
  PutCache(f.stock, EKTBDay, bars);
  f.Show(f.stock);
  f.view.SetShowRange(700, 200);
  const QImage plain = f.Picture();
  f.view.SetActiveCross(TRUE);
  f.view.GetMainRegion()->SetCrossIndex(50);
  QTest::keyClick(f.view.GetWidget(), Qt::Key_Space);
  ASSERT_NE(f.view.GetTimeMarkBegin().GetTime(), -1);
  f.view.SetActiveCross(FALSE);
  const QImage marked = f.Picture();
  charttest::SavePng(marked, "KLineMarkedBarInSubCharts.png");
  const int x = f.view.GetMainRegion()->GetXAxisNodes()[50].m_iCenterPixel;
  const QRgb yellow = qRgb(255, 255, 0);
  // Pixels of the marked column within a plot: yellow ones, and those the unmarked chart left as background.
  auto column = [&](const QImage& picture, const CRect& plot) {
    int n = 0;
    for (int y = plot.top; y < plot.bottom; y++) n += picture.pixel(x, y) == yellow;
    return n;
  };
  auto background = [&](const CRect& plot) {
    int n = 0;
    for (int y = plot.top; y < plot.bottom; y++) n += plain.pixel(x, y) == qRgb(0, 0, 0);
    return n;
  };
  std::vector<CRect> plots{f.view.GetMainRegion()->GetPlotRect()};
  for (INT_PTR i = 0; i < f.view.GetSubRegions().GetSize(); i++)
    plots.push_back(f.view.GetSubRegions()[i].m_pSubRegionMain->GetPlotRect());
  ASSERT_GE(plots.size(), 3u);
  for (size_t i = 0; i < plots.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(column(plain, plots[i]), 0);
    // Every third pixel where no curve draws over it.
    ASSERT_GT(background(plots[i]), 30);
    EXPECT_GE(column(marked, plots[i]), background(plots[i]) / 3 - 2);
  }
  f.view.ClearIntervalMarks();
  const QImage cleared = f.Picture();
  for (const CRect& plot : plots) EXPECT_EQ(column(cleared, plot), 0);
}

TEST(KLineCommandsTest, ExRightsModeCommands)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  CIoViewBase::SetWeightType(2);
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdWeightNone, 0);
  EXPECT_EQ(CIoViewBase::GetWeightType(), 2);
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdWeightForward, 0);
  EXPECT_EQ(CIoViewBase::GetWeightType(), 0);
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdWeightBackward, 0);
  EXPECT_EQ(CIoViewBase::GetWeightType(), 1);
}

namespace {

// Answers the value dialog: the box and the typed value, then OK (or Cancel).
struct T_ValueAnswer
{
  int use = 1;
  const wchar_t* typed = L"0";
  bool ok = true;
  CString title;
  float bound = 0;
  int boundIsMin = 0;
};
T_ValueAnswer g_valueAnswer;

void AnswerValueDialog()
{
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto& v = dynamic_cast<CDlgSetValue&>(d);
    g_valueAnswer.title = v.m_StrTitle;
    g_valueAnswer.bound = v.m_fBound;
    g_valueAnswer.boundIsMin = v.m_bBoundIsMin;
    if (!g_valueAnswer.ok) {
      v.OnCancel();
      return IDCANCEL;
    }
    v.m_Check.SetCheck(g_valueAnswer.use ? BST_CHECKED : BST_UNCHECKED);
    v.m_Edit.SetWindowText(g_valueAnswer.typed);
    v.OnOK();
    return IDOK;
  });
}

}  // namespace

TEST(KLineCommandsTest, AxisMenuCommands)
{
  CKLineFixture f(300);
  CModalHookReset reset;
  f.Show(f.stock);
  f.Picture();
  auto& p = f.view.KLineBParam();
  AnswerValueDialog();

  // 47048 with the gap at 5: only the flag.
  p.m_bUseRightSpace = 1;
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdAxisDefaultGap, 0);
  EXPECT_EQ(p.m_bUseRightSpace, 0);
  EXPECT_TRUE(f.view.m_aShiftRightSpaceCalls.empty());
  // From 8 to 5: 3 bars of 8 pixels, growing the shown count.
  p.m_bUseRightSpace = 1;
  p.m_fUseDefXRightSpace = 8.0f;
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdAxisDefaultGap, 0);
  ASSERT_EQ(f.view.m_aShiftRightSpaceCalls.size(), 1u);
  EXPECT_EQ(f.view.m_aShiftRightSpaceCalls[0], std::make_pair(24, 0));
  EXPECT_FLOAT_EQ(p.m_fUseDefXRightSpace, 5.0f);

  // 47044: bounded from below by the stored low point even while that point is not in use; with its box the
  // value is kept.
  p.m_bUseMinLow = 0;
  p.m_fUseDefYMinLow = 5.0f;
  g_valueAnswer = T_ValueAnswer{1, L"12.5"};
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdAxisHigh, 0);
  EXPECT_EQ(g_valueAnswer.title, CString(L"调整Y轴高点"));
  EXPECT_FLOAT_EQ(g_valueAnswer.bound, 5.0f);
  EXPECT_EQ(g_valueAnswer.boundIsMin, 1);
  EXPECT_EQ(p.m_bUseMaxTop, 1);
  EXPECT_FLOAT_EQ(p.m_fUseDefYMaxTop, 12.5f);
  // 47045 with the high in use: bounded by it from above.
  g_valueAnswer = T_ValueAnswer{1, L"11"};
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdAxisLow, 0);
  EXPECT_FLOAT_EQ(g_valueAnswer.bound, 12.5f);
  EXPECT_EQ(g_valueAnswer.boundIsMin, 0);
  EXPECT_EQ(p.m_bUseMinLow, 1);
  EXPECT_FLOAT_EQ(p.m_fUseDefYMinLow, 11.0f);
  // 47043 back to the default axis.
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdAxisDefaultY, 0);
  EXPECT_EQ(p.m_bUseMaxTop, 0);
  EXPECT_EQ(p.m_bUseMinLow, 0);

  // 47046 turns the increment on with the entered value, with its box cleared as well as checked.
  for (const int box : {0, 1}) {
    f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdAxisDefaultStep, 0);
    g_valueAnswer = T_ValueAnswer{box, box ? L"0.5" : L"0.25"};
    f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdAxisStep, 0);
    EXPECT_EQ(p.m_bUseYClip, 1) << box;
    EXPECT_FLOAT_EQ(p.m_fUseDefYClip, box ? 0.5f : 0.25f) << box;
  }
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdAxisDefaultStep, 0);
  EXPECT_EQ(p.m_bUseYClip, 0);

  // Cancel changes no parameter.
  const float gap = p.m_fUseDefXRightSpace;
  g_valueAnswer = T_ValueAnswer{1, L"9", false};
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdAxisGap, 0);
  EXPECT_FLOAT_EQ(p.m_fUseDefXRightSpace, gap);
  EXPECT_EQ(p.m_bUseRightSpace, 0);
}

// The right-hand gap set by 调整右侧空隙 (47049) and 恢复默认右侧空隙 (47048) lies beside the plot as the main
// region's right margin, its bars counted 8 pixels wide: the plot holds the N bars of the window, the newest bar
// at its right end (but for what whole-pixel bar widths leave), and no bar is drawn in the gap.
TEST(KLineCommandsTest, TheRightGapLiesBesideThePlotInPixels)
{
  const struct
  {
    const char* name;
    UINT command;
    const wchar_t* typed;
    int margin;
  } kCases[] = {{"default", CIoViewKLine::KCmdAxisDefaultGap, L"", 40},
                {"twelve bars", CIoViewKLine::KCmdAxisGap, L"12", 96},
                {"none", CIoViewKLine::KCmdAxisGap, L"0", 0},
                {"back to the default", CIoViewKLine::KCmdAxisDefaultGap, L"", 40}};
  CKLineFixture f(300);
  CModalHookReset reset;
  f.Show(f.stock);
  f.Picture();
  AnswerValueDialog();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    g_valueAnswer = T_ValueAnswer{1, c.typed};
    f.view.SendMessage(WM_COMMAND, c.command, 0);
    const QImage picture = f.Picture();
    CChartRegion* main = f.view.GetMainRegion();
    EXPECT_EQ(main->GetRightMargin(), c.margin);
    const CRect plot = main->GetPlotRect();
    EXPECT_EQ(main->GetRect().right - plot.right, c.margin);
    // N slots over the plot: the newest of the window's bars in the last one.
    const auto& nodes = main->GetXAxisNodes();
    ASSERT_EQ(nodes.GetSize(), f.Main()->m_iShowCountInFullList);
    const int n = f.view.GetNodeNumber();
    EXPECT_EQ(nodes.GetSize(), std::min(n, 300));
    const float u = nodes[0].m_fPixelWidth;
    EXPECT_FLOAT_EQ(u, CIoViewKLine::CalcBarWidth(plot.Width() - 5, n));
    EXPECT_LE(nodes[nodes.GetSize() - 1].m_iEndPixel, plot.right - 1);
    EXPECT_GT(nodes[nodes.GetSize() - 1].m_iEndPixel, plot.right - 2 - (int)std::ceil(u) - n);
    // The candles' colours stand in the newest bar's column and nowhere in the gap.
    auto candles = [&](int x0, int x1) {
      int count = 0;
      for (int y = plot.top; y < plot.bottom; y++)
        for (int x = x0; x < x1; x++) {
          const QRgb p = picture.pixel(x, y);
          count += p == qRgb(255, 60, 60) || p == qRgb(60, 255, 60);
        }
      return count;
    };
    const auto& last = nodes[nodes.GetSize() - 1];
    EXPECT_GT(candles(last.m_iStartPixel, last.m_iEndPixel + 1), 0);
    EXPECT_EQ(candles(plot.right, main->GetRect().right), 0);
  }
  charttest::SavePng(f.Picture(), "KLineRightGapPixels.png");
}

namespace {

struct CPopupHookReset
{
  ~CPopupHookReset() { platform::SetPopupMenuHook(nullptr); }
};

// The items of a tracked menu, its sub-menus flattened: id -> greyed, checked.
struct T_SeenItem
{
  UINT id;
  bool greyed;
  bool checked;
};

void CollectKLineMenuItems(const CMenu& menu, std::vector<T_SeenItem>& out)
{
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    if (CMenu* sub = menu.GetSubMenu(i)) {
      CollectKLineMenuItems(*sub, out);
      continue;
    }
    const UINT id = menu.GetMenuItemID(i);
    if (id == 0 || id == (UINT)-1) continue;
    const UINT state = menu.GetMenuState(i, MF_BYPOSITION);
    out.push_back({id, (state & MF_GRAYED) != 0, (state & MF_CHECKED) != 0});
  }
}

// Records what the K-line view asks of the main frame.
struct CRecordingKLineFrame : public IIoViewMainFrame
{
  CRecordingKLineFrame() : before(GetIoViewMainFrame()) { SetIoViewMainFrame(this); }
  ~CRecordingKLineFrame() override { SetIoViewMainFrame(before); }
  int NextViewId() override { return ++lastId; }
  int lastId = 900;
  void ShowCommandNotAvailable(UINT nID) override { notAvailable.push_back(nID); }
  int ShowHistoryTrend(CIoViewBase*, const CGmtTime& Time) override
  {
    recalls.push_back(Time.GetTime());
    return 1;
  }
  IIoViewMainFrame* before;
  std::vector<UINT> notAvailable;
  std::vector<int64_t> recalls;
};

const T_SeenItem* FindSeenItem(const std::vector<T_SeenItem>& items, UINT id)
{
  for (const T_SeenItem& item : items)
    if (item.id == id) return &item;
  return nullptr;
}

}  // namespace

TEST(KLineCommandsTest, KLineMenuOnTheChartAndItsCommands)
{
  CKLineFixture f(300);
  CPopupHookReset popupReset;
  CModalHookReset modalReset;
  f.Show(f.stock);
  ASSERT_NE(f.Main(), nullptr);
  CChartRegion* mainRegion = f.view.GetMainRegion();
  ASSERT_NE(mainRegion, nullptr);
  const CRect plot = mainRegion->GetPlotRect();

  static std::vector<T_SeenItem> s_items;
  static UINT s_choice = 0;
  static CString s_exportText;
  s_items.clear();
  platform::SetPopupMenuHook([](const CMenu& menu, int, int) {
    static bool s_saved = false;
    if (!s_saved) {
      s_saved = true;
      // The picture of the menu as the user sees it.
      std::unique_ptr<QMenu> shown(platform::BuildQMenu(menu, nullptr));
      shown->adjustSize();
      QDir().mkpath(QString::fromUtf8(testpaths::RenderDir()));
      shown->grab().save(QString::fromUtf8(testpaths::RenderDir()) + QStringLiteral("/kline-menu-149.png"));
    }
    CollectKLineMenuItems(menu, s_items);
    menu.GetMenuString(32781, s_exportText, MF_BYCOMMAND);
    return s_choice;
  });
  f.view.OnRegionRButtonDown(mainRegion, nullptr, nullptr, nullptr, plot.CenterPoint().x, plot.CenterPoint().y);
  ASSERT_FALSE(s_items.empty());
  // Built commands enabled, the day period checked; the others greyed; the recall offered on day bars.
  struct
  {
    UINT id;
    bool greyed;
  } const cases[] = {{32790, false}, {32791, false}, {32802, false}, {46051, false}, {34219, false}, {32782, false},
                     {32813, false}, {32781, false}, {32814, false}, {32815, false}, {46003, false}, {46005, false},
                     {46052, false}, {32805, false}, {32809, false}, {33523, false}};
  for (const auto& c : cases) {
    const T_SeenItem* item = FindSeenItem(s_items, c.id);
    ASSERT_NE(item, nullptr) << c.id;
    EXPECT_EQ(item->greyed, c.greyed) << c.id;
  }
  EXPECT_TRUE(FindSeenItem(s_items, 32791)->checked);
  EXPECT_FALSE(FindSeenItem(s_items, 32792)->checked);
  // The axis types, the self-draw tools and the frame's style item; the layout items (closing the window) stay,
  // since removing a page's layout entries only tidies the menu's separators.
  for (UINT id : {46054u, 46056u, 33497u, 33519u, 32780u}) {
    const T_SeenItem* item = FindSeenItem(s_items, id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_FALSE(item->greyed) << id;
  }
  EXPECT_NE(FindSeenItem(s_items, 34012u), nullptr);
  // The draw type in force is checked; the export names the merchandise.
  EXPECT_TRUE(FindSeenItem(s_items, CIoViewKLine::KCmdDrawTypeFirst + f.view.GetDrawType())->checked);
  EXPECT_FALSE(FindSeenItem(s_items, CIoViewKLine::KCmdDrawTypeFirst)->checked);
  EXPECT_EQ(s_exportText, CString(L"导出[浦发银行]到Excel"));
  // The axis type in force is checked; the self-draw tools end at "文字注释" (no marks or colour tool).
  EXPECT_TRUE(FindSeenItem(s_items, CIoViewKLine::KCmdAxisTypeFirst + f.view.GetAxisYType())->checked);
  EXPECT_EQ(FindSeenItem(s_items, 33520), nullptr);
  // The current sub-chart starts as the first one, which can be deleted; the current indicator's items only over an
  // indicator.
  EXPECT_NE(FindSeenItem(s_items, 32783), nullptr);
  EXPECT_EQ(FindSeenItem(s_items, 32786), nullptr);

  // A period chosen from the menu is carried out; the recall goes away off day bars.
  s_items.clear();
  s_choice = CIoViewKLine::KCmdIntervalFirst + ENTIMinute5;
  f.view.OnRegionRButtonDown(mainRegion, nullptr, nullptr, nullptr, plot.CenterPoint().x, plot.CenterPoint().y);
  EXPECT_EQ(f.Main()->m_eTimeIntervalFull, ENTIMinute5);
  s_items.clear();
  s_choice = 0;
  f.view.OnRegionRButtonDown(mainRegion, nullptr, nullptr, nullptr, plot.CenterPoint().x, plot.CenterPoint().y);
  EXPECT_EQ(FindSeenItem(s_items, 46052), nullptr);
  EXPECT_TRUE(FindSeenItem(s_items, 32792)->checked);

  // A sub-region click makes it current: "删除副图" is listed and enabled.
  if (f.view.GetSubRegions().GetSize() > 0) {
    s_items.clear();
    f.view.OnRegionRButtonDown(f.view.GetSubRegions()[0].m_pSubRegionMain, nullptr, nullptr, nullptr, 10, 10);
    EXPECT_EQ(f.view.m_iCurSubRegionIndex, 0);
    ASSERT_NE(FindSeenItem(s_items, 32783), nullptr);
    EXPECT_FALSE(FindSeenItem(s_items, 32783)->greyed);
    // Draw and axis types belong to the main chart.
    EXPECT_EQ(FindSeenItem(s_items, 32805), nullptr);
    EXPECT_EQ(FindSeenItem(s_items, 46054), nullptr);
  }
  // The export asks for the workbook's name (cancelled here), in the user's documents folder rather than the data
  // folder it works in; a draw type chosen from the menu reaches the chart and becomes the program's draw type.
  CRecordingKLineFrame frame;
  s_choice = 32781;
  CString exportName, exportFolder;
  platform::SetFileDialogHook([&](const platform::FileDialogRequest& r, std::vector<CString>&) -> INT_PTR {
    exportName = r.fileName;
    exportFolder = r.startDir;
    return IDCANCEL;
  });
  {
    TempWorkDir dataFolder;
    platform::ForgetLastFileDialogFolder();
    f.view.OnRegionRButtonDown(mainRegion, nullptr, nullptr, nullptr, plot.CenterPoint().x, plot.CenterPoint().y);
  }
  platform::SetFileDialogHook({});
  EXPECT_EQ(exportName.Left(12), CString(L"浦发银行(600000)"));
  EXPECT_EQ(exportFolder, platform::UserDocumentsFolder());
  EXPECT_TRUE(frame.notAvailable.empty());
  s_choice = CIoViewKLine::KCmdDrawTypeFirst + 3;
  f.view.OnRegionRButtonDown(mainRegion, nullptr, nullptr, nullptr, plot.CenterPoint().x, plot.CenterPoint().y);
  EXPECT_EQ(f.view.GetDrawType(), 3);
  EXPECT_EQ(CIndexDrawer::GetKLineDrawType(), 3);
  // An axis type chosen from the menu is checked the next time.
  s_choice = CIoViewKLine::KCmdAxisTypeFirst + 1;
  f.view.OnRegionRButtonDown(mainRegion, nullptr, nullptr, nullptr, plot.CenterPoint().x, plot.CenterPoint().y);
  EXPECT_EQ(f.view.GetAxisYType(), 1);
  s_items.clear();
  s_choice = 0;
  f.view.OnRegionRButtonDown(mainRegion, nullptr, nullptr, nullptr, plot.CenterPoint().x, plot.CenterPoint().y);
  EXPECT_TRUE(FindSeenItem(s_items, CIoViewKLine::KCmdAxisTypeFirst + 1)->checked);
  EXPECT_FALSE(FindSeenItem(s_items, CIoViewKLine::KCmdAxisTypeFirst)->checked);
  s_choice = CIoViewKLine::KCmdAxisTypeFirst;
  f.view.OnRegionRButtonDown(mainRegion, nullptr, nullptr, nullptr, plot.CenterPoint().x, plot.CenterPoint().y);

  // The history recall of the bar under the click (day bars).
  s_choice = CIoViewKLine::KCmdIntervalFirst + ENTIDay;
  f.view.OnRegionRButtonDown(mainRegion, nullptr, nullptr, nullptr, plot.CenterPoint().x, plot.CenterPoint().y);
  ASSERT_EQ(f.Main()->m_eTimeIntervalFull, ENTIDay);
  f.Picture();
  const CArray<CAxisNode, CAxisNode&>& nodes = mainRegion->GetXAxisNodes();
  ASSERT_GT(nodes.GetSize(), 5);
  s_choice = CIoViewKLine::KCmdHistoryRecall;
  f.view.OnRegionRButtonDown(mainRegion, nullptr, nullptr, nullptr, nodes[5].m_iCenterPixel,
                             plot.CenterPoint().y);
  ASSERT_EQ(frame.recalls.size(), 1u);
  EXPECT_EQ(frame.recalls[0], f.Main()->m_aKLinesFull[f.Main()->m_iShowPosInFullList + 5].m_TimeCurrent.GetTime());
  CIndexDrawer::SetKLineDrawType(1);
}

TEST(KLineCommandsTest, ASubChartAddedOrDeletedFromTheMenuUnderTheRightButtonLeavesTheChartWhole)
{
  // The menu's command rebuilds the regions while the chart is still handing the press to them.
  CKLineFixture f(300);
  CPopupHookReset popupReset;
  f.Show(f.stock);
  f.Picture();
  struct
  {
    const char* what;
    UINT id;
    int change;
  } const cases[] = {{"增加副图", 32782, 1}, {"删除副图", 32783, -1}, {"删除副图 again", 32783, -1}};
  for (const auto& c : cases) {
    const int before = (int)f.view.GetSubRegions().GetSize();
    ASSERT_GT(before, 0) << c.what;
    const CPoint at = f.view.GetSubRegions()[before - 1].m_pSubRegionMain->GetPlotRect().CenterPoint();
    bool offered = false;
    platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
      offered = offered || menu.GetMenuState(c.id, MF_BYCOMMAND) != (UINT)-1;
      return offered ? c.id : 0u;
    });
    QTest::mouseClick(f.view.GetWidget(), Qt::RightButton, Qt::NoModifier, QPoint(at.x, at.y));
    platform::SetPopupMenuHook(nullptr);
    EXPECT_TRUE(offered) << c.what;
    EXPECT_EQ((int)f.view.GetSubRegions().GetSize(), before + c.change) << c.what;
    f.Picture();
  }
}

TEST(KLineCommandsTest, LeftButtonInASubChartMakesItCurrent)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  f.Picture();
  f.view.AddSubRegionWithDefault();
  f.Picture();
  const auto& subs = f.view.GetSubRegions();
  ASSERT_GE(subs.GetSize(), 2);
  f.view.m_iCurSubRegionIndex = 0;
  struct
  {
    const char* what;
    CChartRegion* region;
    int current;  // the current sub-chart afterwards
  } const cases[] = {{"the second sub-chart", subs[1].m_pSubRegionMain, 1},
                     {"the first one's left axis", subs[0].m_pSubRegionYLeft, 0},
                     {"the main chart", f.view.GetMainRegion(), 0},
                     {"the second one's right axis", subs[1].m_pSubRegionYRight, 0}};
  for (const auto& c : cases) {
    if (!c.region) continue;
    f.view.OnRegionLButtonDown(c.region, 5, 5, 0);
    EXPECT_EQ(f.view.m_iCurSubRegionIndex, c.current) << c.what;
  }
  EXPECT_EQ(f.view.GetRegionPick(), subs[0].m_pSubRegionYLeft);
}

TEST(KLineCommandsTest, StartDateCommandStoresTheDialogsChoice)
{
  CKLineFixture f(300);
  CModalHookReset reset;
  f.Show(f.stock);
  auto& p = f.view.m_KLineBParam;
  p.m_bUseDay = 1;
  p.m_UseDayStr = CTime(2016, 3, 1, 0, 0, 0);
  p.m_bUseTime = 0;
  p.m_UseTimeStr = CTime(2016, 3, 1, 10, 30, 0);
  static int s_useDate = -1, s_useTime = -1, s_year = 0, s_month = 0, s_day = 0;
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto& dt = dynamic_cast<CDlgSetDateTime&>(d);
    s_useDate = dt.m_bUseDate;
    s_useTime = dt.m_bUseTime;
    s_year = dt.m_Date.GetYear();
    s_month = dt.m_Date.GetMonth();
    s_day = dt.m_Date.GetDay();
    return IDCANCEL;
  });
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdStartDate, 0);
  EXPECT_EQ(s_useDate, 1);
  EXPECT_EQ(s_useTime, 0);
  EXPECT_EQ(s_year * 10000 + s_month * 100 + s_day, 20160301);
  EXPECT_EQ(p.m_UseDayStr.GetTime(), CTime(2016, 3, 1, 0, 0, 0).GetTime());

  // OK: the flags stored, each value only while its box is on.
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto& dt = dynamic_cast<CDlgSetDateTime&>(d);
    dt.m_bUseDate = 1;
    dt.m_Date = CTime(2015, 1, 5, 0, 0, 0);
    dt.m_bUseTime = 0;
    dt.m_Time = CTime(2015, 1, 5, 9, 45, 0);
    return IDOK;
  });
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdStartDate, 0);
  EXPECT_EQ(p.m_bUseDay, 1);
  EXPECT_EQ(p.m_UseDayStr.GetTime(), CTime(2015, 1, 5, 0, 0, 0).GetTime());
  EXPECT_EQ(p.m_bUseTime, 0);
  EXPECT_EQ(p.m_UseTimeStr.GetTime(), CTime(2016, 3, 1, 10, 30, 0).GetTime());
}

TEST(KLineCommandsTest, AxisMenuOnThePriceAxes)
{
  CKLineFixture f(300);
  CPopupHookReset popupReset;
  f.Show(f.stock);
  f.Picture();
  // The hook takes no captures: the counts live in statics, started afresh for each run of the test.
  static std::vector<T_SeenItem> s_axisItems;
  static int s_shown = 0;
  s_axisItems.clear();
  s_shown = 0;
  platform::SetPopupMenuHook([](const CMenu& menu, int, int) {
    if (s_shown++ == 0) {
      std::unique_ptr<QMenu> shown(platform::BuildQMenu(menu, nullptr));
      shown->adjustSize();
      QDir().mkpath(QString::fromUtf8(testpaths::RenderDir()));
      shown->grab().save(QString::fromUtf8(testpaths::RenderDir()) + QStringLiteral("/kline-axis-menu-740.png"));
    }
    s_axisItems.clear();
    CollectKLineMenuItems(menu, s_axisItems);
    return 0u;
  });
  CChartRegion* axes[] = {f.view.GetRegionLeftY(), f.view.GetRegionRightY()};
  for (CChartRegion* axis : axes) {
    ASSERT_NE(axis, nullptr);
    const CPoint at = axis->GetRect().CenterPoint();
    f.view.OnRegionRButtonDown(axis, nullptr, nullptr, nullptr, at.x, at.y);
  }
  ASSERT_EQ(s_shown, 2);
  ASSERT_EQ(s_axisItems.size(), 7u);
  EXPECT_TRUE(FindSeenItem(s_axisItems, CIoViewKLine::KCmdAxisDefaultY)->checked);
  EXPECT_TRUE(FindSeenItem(s_axisItems, CIoViewKLine::KCmdAxisDefaultGap)->checked);
  // A high point in use and a gap of the user's: neither first item checked.
  f.view.KLineBParam().m_bUseMaxTop = 1;
  f.view.KLineBParam().m_bUseRightSpace = 1;
  f.view.OnRegionRButtonDown(axes[1], nullptr, nullptr, nullptr, axes[1]->GetRect().CenterPoint().x,
                             axes[1]->GetRect().CenterPoint().y);
  EXPECT_FALSE(FindSeenItem(s_axisItems, CIoViewKLine::KCmdAxisDefaultY)->checked);
  EXPECT_FALSE(FindSeenItem(s_axisItems, CIoViewKLine::KCmdAxisDefaultGap)->checked);

  // With an overlay shown the axes open nothing.
  CMerch* other = nullptr;
  ASSERT_TRUE(f.hub.m_MerchManager.FindMerch(L"600001", 1, other));
  ASSERT_EQ(f.view.AddOverlayMerch(other, FALSE, FALSE), 1);
  const int before = s_shown;
  f.view.OnRegionRButtonDown(axes[0], nullptr, nullptr, nullptr, axes[0]->GetRect().CenterPoint().x,
                             axes[0]->GetRect().CenterPoint().y);
  EXPECT_EQ(s_shown, before);
}

TEST(KLineCommandsTest, LineSettingsFromALineOnTheKLineChart)
{
  CKLineFixture f(300);
  CPopupHookReset popupReset;
  CModalHookReset modalReset;
  f.Show(f.stock);
  f.Picture();
  CChartRegion* region = f.view.GetMainRegion();
  auto* line = new CSelfDrawCurve(region);
  auto* drawn = new T_SelfDrawData;
  drawn->m_eTool = SDT_Segment;
  line->SetDrawData(drawn);
  region->GetSelfDrawCurves().Add(line);
  T_MerchNodeUserData* main = f.Main();
  const int first = main->m_iShowPosInFullList;
  line->GetDrawData()->m_iId1 = main->m_aKLinesFull[first + 2].m_TimeCurrent.GetTime();
  line->GetDrawData()->m_fVal1 = 10.0f;
  line->GetDrawData()->m_iId2 = main->m_aKLinesFull[first + 8].m_TimeCurrent.GetTime();
  line->GetDrawData()->m_fVal2 = 11.0f;
  platform::SetPopupMenuHook([](const CMenu&, int, int) { return (UINT)KCmdSelfDrawCoords; });
  static int s_count = -1, s_selected = -1;
  static CString s_text;
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto& s = dynamic_cast<CDialogSDSetting&>(d);
    s_count = s.GetTimeCombo(0).GetCount();
    s_selected = s.GetTimeCombo(0).GetCurSel();
    if (s_selected >= 0) s.GetTimeCombo(0).GetLBText(s_selected, s_text);
    return IDCANCEL;
  });
  ASSERT_EQ(line->m_iCurveType, 1);
  f.view.OnSelfDrawRButtonDown(region, line, region->GetRect().CenterPoint().x, region->GetRect().CenterPoint().y);
  charttest::Drain();
  // The chart's bars in the boxes, the line's own bar chosen, in the long date form.
  EXPECT_EQ(s_count, main->m_iShowCountInFullList);
  EXPECT_EQ(s_selected, 2);
  const CGmtTime bar = main->m_aKLinesFull[first + 2].m_TimeCurrent;
  EXPECT_NE(s_text.Find(CString::Formatted(L"%04d", bar.GetYear())), -1) << s_text.GetString();
}

// The ex-rights modes from the K-line menu: the popup offers the three with the one in force checked; a choice
// adjusts the shown bars at once (forward: the bars before the event, backward: those from it on), and the title
// names the mode. A futures contract, which has no ex-rights, is offered none.
TEST(KLineCommandsTest, ExRightsModesFromTheKLineMenu)
{
  CKLineFixture f(300);
  CPopupHookReset popupReset;
  const CArray<CKLine> raw = klinetest::DayBars(300);
  CWeightData event;
  event.m_Time = raw[200].m_TimeCurrent;
  event.m_fGiveShares = 100000.0f;  // 10 per 10
  event.m_fCashBonus = 1000.0f;     // 1 per 10
  f.stock->m_aWeightDatas.Add(event);
  f.stock->m_TimeWeightData = f.hub.GetServerTime();
  CIoViewBase::SetWeightType(2);
  f.Show(f.stock);
  CChartRegion* mainRegion = f.view.GetMainRegion();
  const CPoint at = mainRegion->GetPlotRect().CenterPoint();

  static std::vector<T_SeenItem> s_items;
  static UINT s_choice = 0;
  platform::SetPopupMenuHook([](const CMenu& menu, int, int) {
    s_items.clear();
    CollectKLineMenuItems(menu, s_items);
    return s_choice;
  });
  const struct
  {
    UINT command;
    int mode;
    float before;  // the close of bar 100 as shown
    float after;   // the close of bar 250
    const wchar_t* title;
  } kCases[] = {
      {CIoViewKLine::KCmdWeightForward, 0, (10 * raw[100].m_fPriceClose - 1.0f) / 20.0f, raw[250].m_fPriceClose,
       L"(前复权)"},
      {CIoViewKLine::KCmdWeightBackward, 1, raw[100].m_fPriceClose, raw[250].m_fPriceClose * 2.0f + 0.1f, L"(后复权)"},
      {CIoViewKLine::KCmdWeightNone, 2, raw[100].m_fPriceClose, raw[250].m_fPriceClose, nullptr},
  };
  int checked = 2;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mode);
    s_choice = c.command;
    f.view.OnRegionRButtonDown(mainRegion, nullptr, nullptr, nullptr, at.x, at.y);
    for (UINT id = CIoViewKLine::KCmdWeightForward; id <= CIoViewKLine::KCmdWeightNone; id++) {
      const T_SeenItem* item = FindSeenItem(s_items, id);
      ASSERT_NE(item, nullptr) << id;
      EXPECT_FALSE(item->greyed) << id;
      EXPECT_EQ(item->checked, (int)(id - CIoViewKLine::KCmdWeightForward) == checked) << id;
    }
    EXPECT_EQ(CIoViewBase::GetWeightType(), c.mode);
    ASSERT_EQ(f.Main()->m_aKLinesFull.GetSize(), 300);
    EXPECT_NEAR(f.Main()->m_aKLinesFull[100].m_fPriceClose, c.before, 1e-3);
    EXPECT_NEAR(f.Main()->m_aKLinesFull[250].m_fPriceClose, c.after, 1e-3);
    // The shown nodes are the adjusted bars.
    CNodeData last;
    ASSERT_TRUE(f.Main()->m_pKLinesShow->GetAt(f.Main()->m_pKLinesShow->GetSize() - 1, last));
    EXPECT_FLOAT_EQ(last.m_fClose, f.Main()->m_aKLinesFull[299].m_fPriceClose);
    const CString title = f.view.GetKLineCurve()->GetTitle();
    EXPECT_EQ(title.Find(L"(前复权)") >= 0, c.mode == 0) << title.GetString();
    EXPECT_EQ(title.Find(L"(后复权)") >= 0, c.mode == 1) << title.GetString();
    if (c.title) {
      EXPECT_GE(title.Find(c.title), 0);
    }
    checked = c.mode;
  }

  s_choice = 0;
  f.Show(f.future);
  f.view.OnRegionRButtonDown(mainRegion, nullptr, nullptr, nullptr, at.x, at.y);
  ASSERT_FALSE(s_items.empty());
  EXPECT_EQ(FindSeenItem(s_items, CIoViewKLine::KCmdWeightForward), nullptr);
}

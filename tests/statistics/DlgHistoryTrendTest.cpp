// The history dialog over the frame's hub: the three refusals, PageUp/PageDown over the cached day bars (the
// ends doing nothing, requests only at key-up), the strip dragged to either edge, the double click on the
// list hiding and restoring the chart, the first layout on the list's group width, and the strip's colour.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include <functional>

#include "app/MainFrame.h"
#include "features/statistics/DlgHistoryTrend.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewTrend.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/tradeflow/IoViewTimeSale.h"
#include "model/MerchKLineNode.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Messages.h"
#include "platform/gui/WindowFrame.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/ioview/FrameTestSupport.h"

namespace {

// Opens the history dialog, through the frame or directly, and reads back its day, list width,
// strip and drag line. The fixture caches five day bars on one merchandise and gives that
// merchandise to a view before a dialog is opened. Run puts a hook in place of the modal loop, so
// a test's steps execute inside the ShowHistoryTrend call while the dialog is alive. Keys and
// mouse messages go straight to PreTranslateMessage, except for Escape, which is sent as a Qt key
// event to the focused view.
constexpr int64_t KHtDay = 86400;
// 2 June 2025 is a Monday, so the five consecutive bars end on Friday and have no weekend gap.
const CGmtTime KHtFirstDay(2025, 6, 2, 0, 0, 0);
constexpr int KHtDays = 5;

class DlgHistoryTrendTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub(true));
    ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"000001", 0, merch));
    hub->m_eLoginState = CViewData::ELSLoginSuccess;
    // The hooks are copied, changed in one member and set back, so those installed by MakeHub stay
    // in place.
    T_ViewDataHooks hooks = hub->GetHooks();
    hooks.GetServiceId = [](int, int) { return 1; };
    hub->SetHooks(std::move(hooks));
    auto node = std::make_unique<CMerchKLineNode>();
    node->m_eKLineTypeBase = EKTBDay;
    for (int d = 0; d < KHtDays; ++d) {
      CKLine bar;
      bar.m_TimeCurrent = Day(d);
      node->m_aKLines.Add(bar);
    }
    // The merchandise owns the node from here on; the local pointer is empty afterwards.
    merch->m_aKLineNodes.push_back(std::move(node));
    frame = frametest::StartFrame(hub.get());
    ASSERT_NE(frame, nullptr);
    CIoViewBase::SetDocumentViewData(hub.get());
    CMPIChildFrame* page = frame->OpenNewPage(TRUE);
    ASSERT_NE(page, nullptr);
    view = frame->CreateIoView(33351, TRUE, &page->GetActiveMainViewPtr()->GetIoViewManager());
    ASSERT_NE(view, nullptr);
    // Without this last step the view has no merchandise and ShowHistoryTrendDialog would answer 2
    // instead of opening.
    hub->OnViewMerchChanged(view, merch);
  }
  void TearDown() override
  {
    // The hook left by Run refers to locals of a call that has returned, so it goes before
    // anything else could open a dialog.
    CDialog::SetModalTestHook(nullptr);
    CIoViewBase::SetDocumentViewData(nullptr);
    frametest::StopFrame(frame);
  }
  // Steps in whole days of 86400 seconds from the first bar: Day(2) is 4 June at 00:00.
  static CGmtTime Day(int d) { return CGmtTime(KHtFirstDay.GetTime() + d * KHtDay); }
  // Runs the dialog on a day with the test's steps inside it.
  void Run(CGmtTime day, std::function<void(CDlgHistoryTrend&)> steps)
  {
    // Shows that the hook was reached. If the dialog refused to open, the checks inside steps
    // would simply not run and the test would pass without this flag.
    bool ran = false;
    CDialog::SetModalTestHook([&](CDialog& d) -> INT_PTR {
      ran = true;
      steps(static_cast<CDlgHistoryTrend&>(d));
      return IDCANCEL;
    });
    frame->ShowHistoryTrend(view, day);
    EXPECT_TRUE(ran);
  }
  // Expects TRUE even when the key changes no day, so PageUp on the first bar must be swallowed
  // too.
  static void Key(CDlgHistoryTrend& dialog, UINT message, UINT vk)
  {
    MSG msg{dialog.m_hWnd, message, vk, 0};
    EXPECT_TRUE(dialog.PreTranslateMessage(&msg));
  }
  static BOOL Mouse(CDlgHistoryTrend& dialog, UINT message, int x, int y)
  {
    // MAKELPARAM keeps 16 bits of each coordinate, so an x of -50 arrives as 0xFFCE and is
    // negative again only when read as signed.
    MSG msg{dialog.m_hWnd, message, MK_LBUTTON, MAKELPARAM(x, y)};
    return dialog.PreTranslateMessage(&msg);
  }

  CMerch* merch = nullptr;
  CIoViewBase* view = nullptr;
};

TEST_F(DlgHistoryTrendTest, NothingWithoutAViewAMerchandiseOrARealYear)
{
  bool shown = false;
  // Reaching this hook at all means that a dialog was about to be shown.
  CDialog::SetModalTestHook([&](CDialog&) -> INT_PTR {
    shown = true;
    return IDOK;
  });
  EXPECT_EQ(ShowHistoryTrendDialog(nullptr, Day(0)), 2);
  // The view and its merchandise are valid here, so only the year 1900 can bring about the 2.
  EXPECT_EQ(ShowHistoryTrendDialog(view, CGmtTime(1900, 12, 31, 0, 0, 0)), 2);
  hub->OnViewMerchChanged(view, nullptr);
  if (!view->GetMerch())
  {
    EXPECT_EQ(ShowHistoryTrendDialog(view, Day(0)), 2);
  }
  EXPECT_FALSE(shown);
}

TEST_F(DlgHistoryTrendTest, PagingStepsOverTheCachedDaysAndRequestsAtKeyUp)
{
  struct T_Case
  {
    int startDay;
    UINT key;
    int wantDay;
  };
  const T_Case cases[] = {
      {KHtDays - 1, VK_NEXT, KHtDays - 1},  // the last day: nothing
      {0, VK_PRIOR, 0},                     // the first day: nothing
      {2, VK_PRIOR, 1},
      {2, VK_NEXT, 3},
  };
  for (const T_Case& c : cases) {
    // The trace number is the start day times ten, plus one for PageDown: 21 is PageDown from day
    // 2, 20 is PageUp from it.
    SCOPED_TRACE(c.startDay * 10 + (c.key == VK_NEXT));
    Run(Day(c.startDay), [&](CDlgHistoryTrend& dialog) {
      ASSERT_NE(dialog.GetChart(), nullptr);
      // Drops the requests made while the dialog opened, so whatever is found below comes from the
      // key.
      manager.requests.clear();
      Key(dialog, WM_KEYDOWN, c.key);
      EXPECT_EQ(dialog.GetDay(), Day(c.wantDay));
      EXPECT_TRUE(manager.requests.empty()) << "nothing at key-down";
      Key(dialog, WM_KEYUP, c.key);
      if (c.wantDay == c.startDay)
        EXPECT_TRUE(manager.requests.empty());
      else
        EXPECT_FALSE(manager.requests.empty());
    });
  }
}

TEST_F(DlgHistoryTrendTest, TheStripDragsToEitherEdgeAndADoubleClickHidesTheChart)
{
  // The steps build on one another: each drag starts from the strip position that the one before
  // it left.
  Run(Day(2), [&](CDlgHistoryTrend& dialog) {
    CRect c;
    dialog.GetClientRect(&c);
    int groupWidth = 0;
    const int want = dialog.GetList()->GetColumnGroupWidth(groupWidth) && groupWidth > 0 ? groupWidth : 200;
    EXPECT_EQ(dialog.GetListWidth(), want);
    // The strip is the two pixels directly left of the list: with a right edge of 1000 and a list
    // of 200 it covers 798 to 800.
    EXPECT_EQ(dialog.GetSplitterRect(), CRect(c.right - want - 2, c.top, c.right - want, c.bottom));

    // The strip in face colour 2.
    dialog.ShowWindow(SW_SHOW);
    dialog.RedrawWindow();
    const QImage image = dialog.GetWidget()->grab().toImage();
    platform::FrameWidget(&dialog)->grab().toImage().save(TestImagePath("history_trend.png"));
    const double ratio = image.devicePixelRatio();
    const QColor strip = image.pixelColor(int((c.right - want - 1) * ratio), int(c.Height() / 2 * ratio));
    const COLORREF face = CFaceScheme::Instance()->GetSysColor(2);
    EXPECT_EQ(RGB(strip.red(), strip.green(), strip.blue()), face);

    // The line over the chart while dragging, in the strip's colour on the rendered window, gone at the release.
    {
      const int x = (int)c.Width() / 3;
      EXPECT_TRUE(Mouse(dialog, WM_LBUTTONDOWN, dialog.GetSplitterRect().left, c.Height() / 2));
      EXPECT_TRUE(Mouse(dialog, WM_MOUSEMOVE, x, c.Height() / 2));
      EXPECT_TRUE(dialog.GetDragLine().IsWindowVisible());
      const QImage dragged = dialog.GetWidget()->grab().toImage();
      dragged.save(TestImagePath("history_trend_drag.png"));
      const double r = dragged.devicePixelRatio();
      const QColor line = dragged.pixelColor(int((x + 1) * r), int(c.Height() / 2 * r));
      EXPECT_EQ(RGB(line.red(), line.green(), line.blue()), face);
      // Twelve pixels to the right is clear of the line, so the match above cannot come from a
      // chart painted wholly in the face colour.
      const QColor beside = dragged.pixelColor(int((x + 12) * r), int(c.Height() / 2 * r));
      EXPECT_NE(RGB(beside.red(), beside.green(), beside.blue()), face);
      // Releasing at right minus want gives the list its first width again.
      EXPECT_TRUE(Mouse(dialog, WM_LBUTTONUP, c.right - want, c.Height() / 2));
      EXPECT_FALSE(dialog.GetDragLine().IsWindowVisible());
    }
    struct T_Drag
    {
      int toX;
      int wantWidth;
    };
    // The width is the right edge minus the release x, but at least 1. In a client area 1000 wide,
    // releasing at 1000 gives 0, raised to 1, and releasing at -50 gives 1050.
    const T_Drag drags[] = {{(int)c.right, 1}, {(int)c.left - 50, (int)c.Width() + 50}};
    for (const T_Drag& d : drags) {
      // Read again in every round, because the drag before it has moved the strip.
      const CRect strip = dialog.GetSplitterRect();
      EXPECT_TRUE(Mouse(dialog, WM_LBUTTONDOWN, strip.left, c.Height() / 2));
      // The capture keeps the moves coming while the mouse is outside the window, as in the second
      // drag.
      EXPECT_EQ(CWnd::GetCapture(), &dialog);
      EXPECT_TRUE(Mouse(dialog, WM_MOUSEMOVE, d.toX, c.Height() / 2));
      EXPECT_EQ(dialog.GetDragLineX(), d.toX);
      EXPECT_TRUE(Mouse(dialog, WM_LBUTTONUP, d.toX, c.Height() / 2));
      EXPECT_EQ(dialog.GetListWidth(), d.wantWidth);
    }
    // Past the left edge: the list starts at the left edge, the chart has no width.
    CRect list;
    dialog.GetList()->GetWindowRect(&list);
    dialog.ScreenToClient(&list);
    EXPECT_EQ(list.left, c.left);

    // A width dragged in the middle, then the double click: the list fills the window and comes back.
    Mouse(dialog, WM_LBUTTONDOWN, dialog.GetSplitterRect().left, 10);
    Mouse(dialog, WM_LBUTTONUP, c.right - 300, 10);
    // The 300 and 302 in the last check rest on this width.
    ASSERT_EQ(dialog.GetListWidth(), 300);
    // Addressed to the list's handle, not the dialog's: the dialog sees its child's double click
    // in PreTranslateMessage.
    MSG dbl{dialog.GetList()->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5)};
    EXPECT_TRUE(dialog.PreTranslateMessage(&dbl));
    EXPECT_FALSE(dialog.GetChart()->IsWindowVisible());
    dialog.GetList()->GetWindowRect(&list);
    dialog.ScreenToClient(&list);
    EXPECT_EQ(list, c);
    EXPECT_TRUE(dialog.GetSplitterRect().IsRectEmpty());
    EXPECT_TRUE(dialog.PreTranslateMessage(&dbl));
    EXPECT_TRUE(dialog.GetChart()->IsWindowVisible());
    // The width of 300 outlives the hidden chart: the strip returns two pixels wide just left of
    // it.
    EXPECT_EQ(dialog.GetSplitterRect(), CRect(c.right - 302, c.top, c.right - 300, c.bottom));
  });
}

TEST_F(DlgHistoryTrendTest, EscapeOnEitherViewClosesIt)
{
  for (bool onList : {false, true}) {
    SCOPED_TRACE(onList ? "list" : "chart");
    Run(Day(2), [&](CDlgHistoryTrend& dialog) {
      dialog.ShowWindow(SW_SHOW);
      CWnd* view = onList ? static_cast<CWnd*>(dialog.GetList()) : static_cast<CWnd*>(dialog.GetChart());
      view->SetFocus();
      QTest::keyClick(view->GetWidget(), Qt::Key_Escape);
      // Read before the hook returns, so the hook's own IDCANCEL cannot be what ended the dialog.
      EXPECT_TRUE(dialog.HasEnded());
    });
  }
}

}  // namespace

// The view tool bars of bands 2 to 4: their buttons, widths, clicks and states.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <vector>

#include "common/CommandIds.h"
#include "controls/toolbar/ChartBarView.h"
#include "controls/toolbar/DragHeadToolBar.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "controls/toolbar/TBIoviewTBar.h"
#include "controls/toolbar/TBKLineBars.h"
#include "ioview/IoViewManager.h"
#include "tests/ioview/IoViewStandIn.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "controls/toolbar/TBMenuButton.h"
#include "controls/toolbar/TBSelfDrawTBar.h"
#include "controls/toolbar/TBWndColorSetting.h"
#include "ioview/IoViewMainFrame.h"
#include "platform/gui/FrameWnd.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/toolbar/ToolBarFakes.h"

namespace {

using namespace toolbartest;

// Fixture that gives each test a visible 900 by 80 popup frame to hold tool bars, and a fake view
// frame that records the views asked for. The frame's window has to exist before a bar is made,
// since both makers pass it as parent. The bars also read and write global state (the colour
// settings and the g_TBarStauts records), so SetUp and TearDown put back what a test may have
// changed.
class ViewToolBarTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_TBWndColorSetting.ResetForTest();
    // A fatal failure here keeps the test body from running, so no bar is ever created under a
    // frame without a window.
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"bars", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 80), nullptr, 0));
  }
  void TearDown() override
  {
    // BusinessBarGradientEndsAt265WhileAKLineBarShows clears these two global flags. Left cleared,
    // they would change the painted width of the business bar in later tests of the same process.
    g_TBarStautsKLineCycle.m_bShow = true;
    g_TBarStautsKLineTool.m_bShow = true;
    // TearDown also runs when SetUp failed, and a test may leave its bars undestroyed, so the
    // frame is destroyed here only if it still has a window.
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
    g_TBWndColorSetting.ResetForTest();
  }
  // Creates the business-view bar at the frame's top left, tied to the recording view frame. The
  // tests never delete the bar: they destroy its window or leave that to the frame's destruction
  // in TearDown.
  CTBIoviewTBar* MakeBar(int width, int height = 30)
  {
    auto* bar = new CTBIoviewTBar(&frame, 1345);
    bar->SetViewFrame(&views);
    bar->CreateEx(0, nullptr, L"tb2", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &frame, 4662);
    return bar;
  }
  // A small bar of the frame asking the views of viewFrame, its window made.
  template <class Bar>
  Bar* MakeViewBar(int nBarId, const wchar_t* title, const CRect& rc, UINT nId, IToolBarFrame* viewFrame)
  {
    auto* bar = new Bar(&frame, nBarId);
    bar->SetViewFrame(viewFrame);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns the bar.
    EXPECT_TRUE(bar->CreateEx(0, nullptr, title, WS_CHILD | WS_VISIBLE, rc, &frame, nId));
    return bar;
  }
  // Counts the buttons the layout gave a cell. A button that does not fit keeps an empty rectangle
  // but can still be found by its id, so the lookup needs no null check here.
  static int Placed(CTBIoviewTBar* bar)
  {
    int n = 0;
    for (int id = 257; id <= 265; ++id)
      if (!bar->FindButtonById(id)->GetRect().IsRectEmpty()) ++n;
    return n;
  }

  // Declared before the frame, so it is constructed first and destroyed last.
  TempWorkDir dir;
  CFrameWnd frame;
  FakeViewFrame views;
};

TEST_F(ViewToolBarTest, BusinessBarHasNineCheckButtonsAndIs265Wide)
{
  CTBIoviewTBar* bar = MakeBar(300);
  // The recorded width is that of the contents, not of the 300-pixel window: 4 + 9 * 29 = 265,
  // each 24-pixel cell counting with its gap of 5.
  EXPECT_EQ(g_TBarStautsIoView.m_size.cx, 265);
  const wchar_t* captions[] = {L"个", L"券", L"基", L"报", L"K", L"闪", L"价", L"量", L"新"};
  for (int i = 0; i < 9; ++i) {
    CTBWndButton* b = bar->FindButtonById(257 + i);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetCaption(), CString(captions[i]));
    EXPECT_EQ(b->GetStyle(), (int)ETBT_Check);
  }
  EXPECT_EQ(bar->FindButtonById(261)->GetTip(), CString(L"K 线图"));
  bar->DestroyWindow();

  // Pairs of bar width and buttons placed. A button is placed once the bar reaches 20 pixels past
  // the button's left edge, less than its full cell. The first starts at 4, so 24 shows it and 23
  // does not; the ninth starts at 4 + 8 * 29 = 236, so 256 shows it and 255 leaves eight.
  const std::pair<int, int> widths[] = {{256, 9}, {255, 8}, {24, 1}, {23, 0}};
  for (const auto& [width, shown] : widths) {
    CTBIoviewTBar* b = MakeBar(width);
    EXPECT_EQ(Placed(b), shown) << width;
    b->DestroyWindow();
  }
}

TEST_F(ViewToolBarTest, ClicksAskTheFrameForTheViewAndNoActiveViewChecksNothing)
{
  CTBIoviewTBar* bar = MakeBar(300);
  for (int id = 257; id <= 265; ++id) {
    // The handler receives only the address of hdr, while the button travels in the enclosing
    // structure, so a whole T_TBWndNotify is filled in for each click.
    T_TBWndNotify notify{};
    notify.hdr.hwndFrom = bar->GetSafeHwnd();
    notify.hdr.code = (UINT)NM_CLICK;
    notify.wButtonID = (WORD)id;
    notify.pButton = bar->FindButtonById(id);
    EXPECT_EQ(bar->OnButtonClick(&notify.hdr), 1) << id;
  }
  // One command per click, in id order from 257 to 265; the button 261, for instance, asks for
  // 33351. The numbers are not ascending, so a swapped pair in the mapping shows up.
  EXPECT_EQ(views.commands, (std::vector<int>{33374, 33376, 33384, 33357, 33351, 33352, 33354, 33367, 33355}));
  T_TBWndNotify none{};
  none.wButtonID = 261;
  EXPECT_EQ(bar->OnButtonClick(&none.hdr), 0) << "no button in the notification";

  // Checked beforehand so that the update has something to clear; otherwise the loop below would
  // pass even if the update did nothing.
  bar->FindButtonById(261)->SetCheck(TRUE);
  bar->OnUpdateCmdUI(&frame, FALSE);
  for (int id = 257; id <= 265; ++id) {
    EXPECT_FALSE(bar->FindButtonById(id)->GetCheck()) << id;
    EXPECT_TRUE(bar->FindButtonById(id)->IsEnabled()) << id;
  }
  bar->DestroyWindow();
}

TEST_F(ViewToolBarTest, BusinessBarGradientEndsAt265WhileAKLineBarShows)
{
  struct Case
  {
    // Whether the period bar and the tools bar are marked as shown; either one is enough to stop
    // the painting at 265, and with neither it fills the 400-pixel bar.
    bool cycle, tools;
    int painted;
  };
  const Case cases[] = {{true, true, 265}, {false, true, 265}, {true, false, 265}, {false, false, 400}};
  for (const Case& c : cases) {
    g_TBarStautsKLineCycle.m_bShow = c.cycle;
    g_TBarStautsKLineTool.m_bShow = c.tools;
    CTBIoviewTBar* bar = MakeBar(400);
    EXPECT_EQ(bar->GetPaintedWidth(), c.painted);
    if (c.cycle && c.tools) {
      const QImage img = bar->GetWidget()->grab().toImage();
      ASSERT_TRUE(img.save(TestImagePath("business_bar.png")));
      EXPECT_EQ(img.pixel(10, 0) & 0xFFFFFF, 0xFFFFFFu) << "the white edge row";
      // Row 1 is compared because row 0 is the white edge. Columns 270 and 399 both lie past 265
      // and must match, and the next check makes sure column 10 differs from them, so a bar
      // painted in one flat colour would not pass.
      EXPECT_EQ(img.pixel(270, 1) & 0xFFFFFF, img.pixel(399, 1) & 0xFFFFFF) << "nothing painted past 265";
      EXPECT_NE(img.pixel(10, 1) & 0xFFFFFF, img.pixel(270, 1) & 0xFFFFFF);
    }
    bar->DestroyWindow();
  }
}

TEST_F(ViewToolBarTest, KLineBarsFollowTheActiveView)
{
  HsiModel model;
  CMerch* merch = model.merch;
  ASSERT_NE(merch, nullptr);
  merch->m_pMarket->m_iMarketKind = 5;

  // Hides the fixture's member of the same name: this frame has an active view that the test can
  // switch, which the states of both bars depend on.
  ActiveViewFrame views;
  auto* cycle = new CTBKLineCycleTBar(&frame, 1346);
  cycle->SetViewFrame(&views);
  cycle->CreateEx(0, nullptr, L"tb3", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 30), &frame, 4693);
  auto* tools = new CTBKLineToolsTBar(&frame, 1347);
  tools->SetViewFrame(&views);
  std::vector<UINT> posted;
  // Replaces the posting to the frame, so commands land in a vector and can be checked at once,
  // without running the message queue.
  tools->PostFrameCommand = [&](UINT c) { posted.push_back(c); };
  BOOL drawing = FALSE;
  // Reads the variable by reference at each call; it stays FALSE throughout this test.
  tools->IsDrawingBarShown = [&] { return drawing; };
  tools->CreateEx(0, nullptr, L"tb4", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), &frame, 4665);
  // 4 + 13 * 29 for the period buttons, plus 6 for one separator (1 pixel and its gap of 5), makes
  // 387.
  EXPECT_EQ(g_TBarStautsKLineCycle.m_size.cx, 387);
  // Nine buttons of 24-pixel cells: the seven tools, then the two price-mark tools of the floating drawing bar.
  EXPECT_EQ(CTBWnd2::ButtonWidth(tools->FindButtonById(274)), 24);
  EXPECT_EQ(g_TBarStautsKLineTool.m_size.cx, 4 + 9 * 29);

  FakeChartView kline(33351, merch);
  FakeChartView report(33357, merch);
  FakeChartView tick(33352, merch);
  FakeChartView news(33355, merch);
  const auto periods = {32790u, 32791u, 32792u, 32793u, 32794u, 32795u, 32796u, 32797u, 32799u, 32800u, 266u, 267u, 268u};
  const auto toolIds = {269u, 271u, 272u, 273u, 274u, 275u, 276u, 277u, 278u};

  struct Case
  {
    const char* name;
    FakeChartView* view;
    // The ids expected after an update, in the order of the id lists above, since whole vectors
    // are compared. Enabled and checked are independent: on the tick chart 269 is checked although
    // it is disabled.
    std::vector<UINT> cycleEnabled, cycleChecked, toolsEnabled, toolsChecked;
  };
  const std::vector<UINT> allPeriods = {32790, 32791, 32792, 32793, 32794, 32795, 32796, 32797, 32799, 32800, 266, 267, 268};
  const Case cases[] = {
      {"K-line on day bars", &kline, allPeriods, {32791}, {269, 271, 272, 273, 274, 275, 276, 277, 278}, {269}},
      {"report", &report, {}, {}, {269, 276}, {269}},
      {"tick chart", &tick, {}, {}, {276}, {269}},
      {"news", &news, {}, {}, {276}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    views.active = c.view;
    cycle->OnUpdateCmdUI(&frame, FALSE);
    tools->OnUpdateCmdUI(&frame, FALSE);
    EXPECT_EQ(EnabledOf(cycle, periods), c.cycleEnabled);
    EXPECT_EQ(CheckedOf(cycle, periods), c.cycleChecked);
    EXPECT_EQ(EnabledOf(tools, toolIds), c.toolsEnabled);
    EXPECT_EQ(CheckedOf(tools, toolIds), c.toolsChecked);
  }

  // No active view: the tools keep their states.
  views.active = nullptr;
  // The last case was the news view, which left only 276 enabled, and that is what must still be
  // found.
  tools->OnUpdateCmdUI(&frame, FALSE);
  EXPECT_EQ(EnabledOf(tools, toolIds), (std::vector<UINT>{276}));

  // Clicks on a K-line chart.
  views.active = &kline;
  cycle->OnUpdateCmdUI(&frame, FALSE);
  tools->OnUpdateCmdUI(&frame, FALSE);
  // The return values and the records are checked separately: the calls on the chart gather in
  // kline.calls, the grid click shows in kline.grid, and 276 ends up in posted.
  EXPECT_EQ(Click(cycle, 267), 1);
  EXPECT_EQ(Click(cycle, 32792), 0) << "the chart switches its period itself";
  EXPECT_EQ(Click(tools, 272), 1);
  EXPECT_EQ(Click(tools, 274), 0) << "moves never stay checked";
  EXPECT_EQ(Click(tools, 269), 1);
  EXPECT_FALSE(kline.grid);
  EXPECT_EQ(Click(tools, 276), 1);
  EXPECT_EQ(kline.calls, (std::vector<int>{109, 1, 3}));
  EXPECT_EQ(posted, (std::vector<UINT>{33495}));
  views.active = nullptr;
  EXPECT_EQ(Click(tools, 276), 1) << "no view: nothing posted";
  EXPECT_EQ(posted.size(), 1u);
  views.active = &kline;
  // The clicks may have altered the buttons, so both bars are brought back in line with the K-line
  // chart before their pictures are saved.
  cycle->OnUpdateCmdUI(&frame, FALSE);
  tools->OnUpdateCmdUI(&frame, FALSE);
  ASSERT_TRUE(cycle->GetWidget()->grab().toImage().save(TestImagePath("kline_cycle_bar.png")));
  ASSERT_TRUE(tools->GetWidget()->grab().toImage().save(TestImagePath("kline_tools_bar.png")));
  cycle->DestroyWindow();
  tools->DestroyWindow();
}

// A chart view with a window that records the commands reaching it.
class CommandRecordingView : public FakeChartView
{
public:
  using FakeChartView::FakeChartView;
  // The low word of wParam holds the command id. Returning TRUE reports the command as handled.
  BOOL OnCommand(WPARAM wParam, LPARAM) override
  {
    received.push_back(LOWORD(wParam));
    return TRUE;
  }
  std::vector<UINT> received;
};

// Covers the clicks that end as a command message to the active view's window. Period buttons send
// their own id, whereas 269 on a report sends ID_REPORT_GRID_LINES instead.
TEST_F(ViewToolBarTest, ClicksTheViewCarriesOutArePostedToItsWindow)
{
  HsiModel model;
  ActiveViewFrame views;
  auto* cycle = MakeViewBar<CTBKLineCycleTBar>(1346, L"tb3", CRect(0, 0, 400, 30), 4693, &views);
  auto* tools = MakeViewBar<CTBKLineToolsTBar>(1347, L"tb4", CRect(0, 30, 300, 60), 4665, &views);
  CommandRecordingView kline(33351, model.merch);
  CommandRecordingView report(33357, model.merch);
  // The views need real windows here, as a posted command is delivered to a window.
  for (CommandRecordingView* view : {&kline, &report})
    ASSERT_TRUE(view->Create(WS_CHILD, &frame, CRect(0, 60, 10, 70), 100));

  const struct
  {
    const char* name;
    CTBWnd2* bar;
    CommandRecordingView* view;
    int button;
    std::vector<UINT> received;  // by the view once the queue drains
  } cases[] = {
      {"a period on a K-line chart", cycle, &kline, 32792, {32792}},
      {"the month period on a K-line chart", cycle, &kline, 32800, {32800}},
      {"a period on a report: none", cycle, &report, 32792, {}},
      {"grid lines on a report", tools, &report, 269, {ID_REPORT_GRID_LINES}},
      {"grid lines on a K-line chart: the chart's own switch", tools, &kline, 269, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both views serve several cases, so what an earlier case delivered must not count in this
    // one.
    kline.received.clear();
    report.received.clear();
    // The buttons are enabled for the K-line chart, whatever view the click then meets.
    views.active = &kline;
    // The update has to come before the switch of view: with the report active it would disable
    // the period buttons, and the click would not reach the view check being tested.
    c.bar->OnUpdateCmdUI(&frame, FALSE);
    views.active = c.view;
    Click(c.bar, c.button);
    EXPECT_TRUE(kline.received.empty() && report.received.empty()) << "posted, not sent";
    // Gives an expected command up to four rounds to arrive. The further round after the loop lets
    // a surplus one show up, and is the only round when nothing is expected.
    for (int i = 0; i < 4 && c.view->received.size() < c.received.size(); ++i) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(c.view->received, c.received);
    EXPECT_TRUE((c.view == &kline ? report : kline).received.empty());
  }
  // The views are local objects, so their windows are destroyed before they go out of scope and
  // before TearDown destroys the parent frame.
  kline.DestroyWindow();
  report.DestroyWindow();
  cycle->DestroyWindow();
  tools->DestroyWindow();
}

TEST_F(ViewToolBarTest, DragHeadHasNothingAndGreyingBlendsTowardsTheColour)
{
  auto* head = new CDragHeadToolBar(&frame, 1354);
  ASSERT_TRUE(head->CreateEx(0, nullptr, L"tb2", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 24), &frame, 4662));
  CTBButtonArray buttons;
  head->GetButtons(buttons);
  EXPECT_EQ(buttons.GetSize(), 0);
  T_TBWndNotify notify{};
  EXPECT_EQ(head->OnButtonClick(&notify.hdr), 0);
  head->DestroyWindow();

  // White and black pixels greyed with weight 110 towards (r, g, b).
  const COLORREF colour = RGB(200, 100, 40);
  const COLORREF pixels[2] = {RGB(255, 255, 255), RGB(0, 0, 0)};
  // The weights are 110 for the pixel and 255 - 110 = 145 for the colour, but the sum is divided
  // by 256 and truncated. White gives (222, 166, 132), for red 57050 / 256 = 222; black gives
  // (113, 56, 22).
  const COLORREF expected[2] = {RGB((110 * 255 + 145 * 200) / 256, (110 * 255 + 145 * 100) / 256, (110 * 255 + 145 * 40) / 256),
                                RGB(145 * 200 / 256, 145 * 100 / 256, 145 * 40 / 256)};
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(2, 1, 1, 32, nullptr));
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.SetPixelV(0, 0, pixels[0]);
  dc.SetPixelV(1, 0, pixels[1]);
  // GDI allows a bitmap in only one device context at a time, so it is taken out before
  // MakeGreyedColor works on it.
  dc.SelectObject(old);
  // Two results are checked: the return value is the greyed colour of the first pixel, and the
  // second pixel, read back below, shows that the bitmap itself was changed.
  EXPECT_EQ(CNewToolBar::MakeGreyedColor(bitmap, 110, colour), expected[0]);
  old = dc.SelectObject(&bitmap);
  EXPECT_EQ(dc.GetPixel(1, 0), expected[1]);
  dc.SelectObject(old);
}

TEST_F(ViewToolBarTest, TheBarsOfTheFrameRenderTheirBackgroundsAndTheHoverBorder)
{
  // Three kinds of bar stacked in one frame as the re-bar rows hold them: the business-view bar, the K-line
  // period bar and the self-draw bar, all with pictures.
  CTBIoviewTBar* views2 = MakeBar(600);
  MakeViewBar<CTBKLineCycleTBar>(1346, L"tb3", CRect(0, 30, 600, 60), 4693, &views);
  MakeViewBar<CTBSelfDrawTBar>(1349, L"tb5", CRect(0, 60, 600, 90), 4663, &views);
  // SetUp made the frame 80 pixels high, while three rows of 30 need 90; without this the grab
  // would cut off the bottom of the third bar.
  frame.MoveWindow(0, 0, 600, 90);

  CTBWndButton* hovered = views2->FindButtonById(257);
  const CRect rc = hovered->GetRect();
  QTest::mouseMove(views2->GetWidget(), QPoint(1, 1));  // from off the button: a move onto it is a change
  QTest::mouseMove(views2->GetWidget(), QPoint(rc.CenterPoint().x, rc.CenterPoint().y));
  // Fatal, since without the hover state the border check below would say nothing about the
  // drawing.
  ASSERT_EQ(hovered->GetState(), (int)ETBS_Focus);
  const QImage img = frame.GetWidget()->grab().toImage();
  ASSERT_TRUE(img.save(TestImagePath("toolbar_frame_bars.png")));

  // Each bar: white in its top row and 0xC8C8C8 in its middle row, seen in the gap after the first cell.
  for (int top : {0, 30, 60}) {
    EXPECT_EQ(img.pixel(30, top) & 0xFFFFFF, 0xFFFFFFu) << "bar at " << top;
    EXPECT_EQ(img.pixel(30, top + 15) & 0xFFFFFF, 0xC8C8C8u) << "bar at " << top;
  }
  // The hover look of a picture button: a raised frame one pixel inside, its lower line grey 125.
  EXPECT_EQ(img.pixel(rc.CenterPoint().x, rc.bottom - 2) & 0xFFFFFF, 0x7D7D7Du);
  // Both buttons share the same top and bottom, so the same row is read: the cell ends at 27,
  // exclusive, and one pixel inside its last row 26 is row 25.
  EXPECT_NE(img.pixel(views2->FindButtonById(258)->GetRect().CenterPoint().x, rc.bottom - 2) & 0xFFFFFF, 0x7D7D7Du)
      << "the next button has no frame";
}

// Every button of the view tool bars has a 24-pixel cell, a gap of 5 after it, the row starting 4 pixels in, and
// shows its picture: the tool's PNG for the normal, pressed and hot looks and, on the K-line bars, its greyed PNG
// while disabled; the width told to the frame is that of the cells.
TEST_F(ViewToolBarTest, ViewBarsLayTheirButtonsIn24PixelCellsWithTheirPictures)
{
  auto* business = MakeViewBar<CTBIoviewTBar>(1345, L"tb2", CRect(0, 0, 600, 30), 4662, &views);
  auto* cycle = MakeViewBar<CTBKLineCycleTBar>(1346, L"tb3", CRect(0, 30, 600, 60), 4693, &views);
  auto* tools = MakeViewBar<CTBKLineToolsTBar>(1347, L"tb4", CRect(0, 60, 600, 90), 4665, &views);
  frame.MoveWindow(0, 0, 600, 90);
  const QImage img = frame.GetWidget()->grab().toImage();
  ASSERT_TRUE(img.save(TestImagePath("toolbar_view_bar_pictures.png")));
  const struct
  {
    CTBWnd2* bar;
    CTBarStauts* record;
    // Whether the bar has a separate picture for disabled buttons; the business bar uses its
    // normal one.
    bool greyed;
  } bars[] = {{business, &g_TBarStautsIoView, false}, {cycle, &g_TBarStautsKLineCycle, true},
              {tools, &g_TBarStautsKLineTool, true}};
  for (const auto& b : bars) {
    // Button rectangles are relative to their own bar, so the ink is looked for in a picture of
    // the bar alone, not in that of the frame.
    const QImage own = b.bar->GetWidget()->grab().toImage();
    CTBButtonArray buttons;
    b.bar->GetButtons(buttons);
    // Left edge expected for the next button. It moves by 29 after a button and by 6 after a
    // separator: 4, 33, 62 and so on.
    int x = 4;
    for (INT_PTR i = 0; i < buttons.GetSize(); ++i) {
      CTBWndButton* button = buttons[i];
      const CRect rc = button->GetRect();
      const int width = button->IsSeparator() ? 1 : 24;
      EXPECT_EQ(rc, CRect(x, 3, x + width, 27)) << button->GetTip().GetString();
      x += width + 5;
      if (button->IsSeparator()) continue;
      const int id = button->GetID();
      if (id == 277 || id == 278) continue;  // the price-mark tools have no picture of their own
      Gdiplus::Image *normal = nullptr, *pressed = nullptr, *hot = nullptr, *disabled = nullptr;
      button->GetImages(&normal, &pressed, &hot, &disabled);
      ASSERT_NE(normal, nullptr) << id;
      // Compares pointers: the looks must share one image object, not merely look alike.
      EXPECT_EQ(pressed, normal) << id;
      EXPECT_EQ(hot, normal) << id;
      EXPECT_EQ(disabled != normal, b.greyed) << id;
      // Some ink of the picture in the middle of the cell.
      int ink = 0;
      // Leaving out 4 pixels on each side keeps the 16 by 16 centre, away from any button border.
      // The bar's middle grey 0xC8 has lightness 200, well above the limit of 120, so that
      // background does not count as ink.
      for (int py = rc.top + 4; py < rc.bottom - 4; ++py)
        for (int px = rc.left + 4; px < rc.right - 4; ++px) ink += QColor(own.pixel(px, py)).lightness() < 120 ? 1 : 0;
      EXPECT_GT(ink, 4) << id;
    }
    // After the loop x includes the gap behind the last button, and so does the recorded width:
    // 265 for the business bar, whose last cell ends at 260.
    EXPECT_EQ(b.record->m_size.cx, x);
  }
}

}  // namespace

// The user's custom tool bars: buttons from the scheme, the flowing rows, the clicks, the state rules,
// the input box's history and the scheme's notices.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <vector>

#include "controls/toolbar/CustomToolScheme.h"
#include "controls/toolbar/TBCustomToolsBar.h"
#include "controls/toolbar/TBWndColorSetting.h"
#include "model/Market.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/FrameWnd.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/toolbar/ToolBarFakes.h"

namespace {

using namespace toolbartest;

T_CustomToolBar Bar(const wchar_t* name, std::vector<const wchar_t*> tools, int show = 1)
{
  return toolbartest::MakeToolBar(name, std::move(tools), show);
}

// What the bars hand to the frame: "post N", "run N", removed bars, typing flags.
struct FrameRecorder
{
  // One list for the different callbacks, so a test can check their order as well as their text.
  std::vector<CString> log;
  // The test sets these flags and the bar reads them through the link; lockMode below goes the
  // other way and keeps what the bar reported.
  BOOL quote = FALSE, news = FALSE, drawing = FALSE, page = FALSE, maximised = FALSE, locked = FALSE;
  BOOL lockMode = FALSE;

  // The callbacks capture this, so the recorder must not move or end while the link is installed.
  T_CustomBarFrameLink Link()
  {
    T_CustomBarFrameLink link;
    link.PostCommand = [this](UINT c) { log.push_back(CString::Formatted(L"post %u", c)); };
    link.RunCommand = [this](UINT c) { log.push_back(CString::Formatted(L"run %u", c)); };
    link.GetConnections = [this](BOOL& q, BOOL& n) { q = quote; n = news; };
    link.IsDrawingBarShown = [this] { return drawing; };
    // The return value tells whether there is an active page; its zoom and lock come back through
    // the two references.
    link.GetActivePage = [this](BOOL& m, BOOL& l) {
      m = maximised;
      l = locked;
      return page;
    };
    link.SetLockMode = [this](BOOL l) { lockMode = l; };
    link.SetTyping = [this](BOOL t) { log.push_back(t ? L"typing" : L"typed"); };
    link.OnBarRemoved = [this](const CString& name) { log.push_back(L"removed " + name); };
    return link;
  }
};

// Counts the zoom requests and ignores the window passed in, so the test can tell that the view
// frame was asked without having a real view to enlarge.
class ZoomFrame : public ActiveViewFrame
{
public:
  BOOL ToggleMaximizeView(CWnd*) override
  {
    ++toggles;
    return TRUE;
  }
  int toggles = 0;
};

class CustomToolBarTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_TBWndColorSetting.ResetForTest();
    // The link belongs to the class and not to one bar, so it has to be in place before a test
    // creates its first bar.
    CTBCustomToolsBar::SetFrameLink(recorder.Link());
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"bars", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 120), nullptr, 0));
  }
  void TearDown() override
  {
    // The frame goes first and takes any bar still open with it. Only then is the link emptied, so
    // a bar that calls the frame while closing still finds the recorder.
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
    CTBCustomToolsBar::SetFrameLink({});
    g_TBWndColorSetting.ResetForTest();
  }
  // Replaces the whole set, and bars that are already open react to it: a missing name removes its
  // bar, and a changed one rebuilds it.
  void SetBars(std::vector<T_CustomToolBar> bars)
  {
    CCustomToolBarMap map;
    for (auto& b : bars) map[b.m_StrName] = b;
    scheme.SetToolBars(map);
  }
  // Creates a bar as a child of the frame and gives it the fake view frame before its window
  // exists. The tests never delete the result; they end it with DestroyWindow or through a scheme
  // notice. The window check is an EXPECT because ASSERT can't be used in a function that returns
  // a value.
  CTBCustomToolsBar* MakeBar(const wchar_t* name, int width, int height = 24)
  {
    auto* bar = new CTBCustomToolsBar(&frame, 1350, name);
    bar->SetViewFrame(&views);
    EXPECT_TRUE(bar->CreateEx(0, nullptr, L"tb6", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &frame, 4664));
    return bar;
  }
  // Doesn't check the lookup, so the id must belong to a tool that the bar holds.
  static CRect RectOf(CTBCustomToolsBar* bar, int id) { return bar->FindButtonById(id)->GetRect(); }

  TempWorkDir dir;
  CCustomToolScheme scheme;
  FrameRecorder recorder;
  ZoomFrame views;
  CFrameWnd frame;
};

TEST_F(CustomToolBarTest, ButtonsComeFromTheSchemeAndFlowInRows)
{
  SetBars({Bar(L"input", {L"输入框"}), Bar(L"tools", {L"连线", L"更新屏幕", L"输入框", L"K线图"}),
           Bar(L"many", {L"连线", L"结束连线", L"更新屏幕", L"栏目设置", L"风格设置"})});

  // Only the input box: 152 pixels at the left and nothing to click.
  CTBCustomToolsBar* input = MakeBar(L"input", 400);
  ASSERT_NE(input->GetInputButton(), nullptr);
  ASSERT_NE(input->GetInputBox(), nullptr);
  EXPECT_FALSE(input->GetInputButton()->IsEnabled());
  // The box spans 4 to 156, which is 152 pixels; the button behind it lies one pixel further in on
  // each side, 5 to 155 and 3 to 21.
  EXPECT_EQ(input->GetInputBoxRect(), CRect(4, 2, 156, 22));
  EXPECT_EQ(input->GetInputButton()->GetRect(), CRect(5, 3, 155, 21));
  EXPECT_EQ(input->GetInputBox()->GetDlgCtrlID(), 99947);
  input->DestroyWindow();

  // Buttons: command ids, check style, tips from the catalogue names.
  CTBCustomToolsBar* tools = MakeBar(L"tools", 600, 48);
  ASSERT_NE(tools->FindButtonById(258), nullptr);
  EXPECT_EQ(tools->FindButtonById(258)->GetTip(), CString(L"连线"));
  EXPECT_EQ(tools->FindButtonById(281)->GetStyle(), (int)ETBT_Check);
  // Buttons are 24 wide with a gap of 5, so each starts 29 after the one before: 4, 33, then the
  // box at 62. The box ends at 214, and the next button follows 5 later at 219.
  EXPECT_EQ(RectOf(tools, 258), CRect(4, 0, 28, 24));
  EXPECT_EQ(RectOf(tools, 260), CRect(33, 0, 57, 24));
  EXPECT_EQ(tools->GetInputBoxRect(), CRect(62, 2, 214, 22));
  EXPECT_EQ(RectOf(tools, 281), CRect(219, 0, 243, 24));

  // The input box does not fit at the end of the first row: it starts the second.
  tools->MoveWindow(0, 0, 150, 48);
  EXPECT_EQ(RectOf(tools, 260), CRect(33, 0, 57, 24));
  // The first two buttons end at 57 and the box would reach 214, so it moves down one row of 24
  // pixels: top 2 becomes 26. It's wider than the bar even there, 156 against 150, but the first
  // item of a row is placed anyway.
  EXPECT_EQ(tools->GetInputBoxRect(), CRect(4, 26, 156, 46));
  // One row only: what does not fit stays in the list with no height.
  tools->MoveWindow(0, 0, 150, 24);
  // The box already finds no room in the only row, and the button behind it is left out as well,
  // although 24 pixels would still have fitted after the second button.
  EXPECT_EQ(tools->GetInputBoxRect().Height(), 0);
  EXPECT_EQ(RectOf(tools, 281).Height(), 0);
  EXPECT_NE(tools->FindButtonById(281), nullptr);
  tools->DestroyWindow();

  // Rows counted with 29 per button and 157 for the input box.
  CCustomToolBarMap bars;
  scheme.GetToolBars(bars, 1);
  struct Case
  {
    const wchar_t* name;
    int width, rows;
  };
  // The width must exceed the sum, not just equal it. "many" needs 5 * 29 = 145, so 145 gives two
  // rows and 146 one; "tools" needs 3 * 29 + 157 = 244. Width 0 counts as one row, and the input
  // box alone at width 100 counts as two.
  const Case cases[] = {{L"many", 145, 2}, {L"many", 146, 1}, {L"tools", 244, 2}, {L"tools", 245, 1},
                        {L"tools", 0, 1},  {L"input", 100, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(CTBCustomToolsBar::CountRows(bars[c.name], c.width), c.rows) << c.name << " " << c.width;
}

TEST_F(CustomToolBarTest, ClicksGoToTheFrameAndTheActiveView)
{
  HsiModel model;
  CMerch* merch = model.merch;
  ASSERT_NE(merch, nullptr);
  merch->m_pMarket->m_iMarketKind = 0;

  std::vector<const wchar_t*> all;
  for (int i = 0; i < CCustomToolScheme::kToolCount; ++i)
    if (i != 11) all.push_back(CCustomToolScheme::GetCatalog()[i].m_pszName);
  SetBars({Bar(L"all", all)});
  // Wide enough for a single row: 47 buttons at 29 plus 157 for an input box would come to 1520.
  CTBCustomToolsBar* bar = MakeBar(L"all", 2000);
  FakeChartView kline(33351, merch);
  views.active = &kline;
  // Sets the buttons' states for the K-line view before the clicks, because a disabled view button
  // ignores its click.
  bar->OnUpdateCmdUI(&frame, FALSE);

  struct Case
  {
    int id;
    int handled;
    const wchar_t* frameLog;  // what the frame saw, or null
  };
  // The handled column is what Click returns, and it is independent of the log: 297 returns 1 and
  // also posts a command, while 295 returns 0 and the frame sees nothing.
  const Case cases[] = {
      {257, 0, L"post 46959"}, {258, 0, L"run 46965"},  {259, 0, L"run 46966"},  {261, 0, L"run 32881"},
      {262, 0, L"run 32780"},  {263, 0, L"run 33568"},  {264, 0, L"run 33569"},  {265, 0, L"run 34012"},
      {267, 0, L"run 46804"},  {268, 0, L"post 46985"}, {269, 0, L"post 46986"}, {270, 0, L"post 34015"},
      {271, 0, L"post 34006"}, {272, 0, L"post 34007"}, {274, 0, L"post 47029"}, {297, 1, L"post 33495"},
      {291, 1, nullptr},       {292, 1, nullptr},       {293, 1, nullptr},       {295, 0, nullptr},
      {288, 1, nullptr},       {32792, 0, nullptr},     {281, 1, nullptr},       {285, 1, nullptr},
  };
  for (const Case& c : cases) {
    // Cleared per click, so the comparison proves that this click caused exactly one entry, or
    // none.
    recorder.log.clear();
    EXPECT_EQ(Click(bar, c.id), c.handled) << c.id;
    if (c.frameLog)
      EXPECT_EQ(recorder.log, std::vector<CString>{c.frameLog}) << c.id;
    else
      EXPECT_TRUE(recorder.log.empty()) << c.id;
  }
  // These lists and the calls below gather over the whole table in click order, so reordering the
  // cases changes what must be expected here.
  EXPECT_EQ(views.commands, (std::vector<int>{33351, 33355}));
  EXPECT_FALSE(kline.grid);
  EXPECT_TRUE(kline.cross);
  EXPECT_EQ(kline.calls, (std::vector<int>{1, 3, 109}));

  // "放大/还原" asks the frame; "粗体" inverts the flag before the frame reads it.
  EXPECT_EQ(Click(bar, 266), 0);
  EXPECT_EQ(views.toggles, 1);
  bar->SetBold(0);
  recorder.log.clear();
  EXPECT_EQ(Click(bar, 273), 0);
  EXPECT_EQ(bar->GetBold(), 1);
  EXPECT_EQ(recorder.log, std::vector<CString>{L"run 34017"});

  // A disabled view-dependent button does nothing; without a view the view buttons still ask the frame.
  bar->FindButtonById(291)->EnableButton(FALSE);
  // With the button enabled the same click returned 1 in the table above.
  EXPECT_EQ(Click(bar, 291), 0);
  views.active = nullptr;
  EXPECT_EQ(Click(bar, 297), 1);
  recorder.log.clear();
  // The click still counts as handled, but no command is posted, whereas with the K-line view
  // active this button posted 33495.
  EXPECT_EQ(Click(bar, 297), 1);
  EXPECT_TRUE(recorder.log.empty()) << "no view: no drawing tools";
  // The structure is zeroed, so it carries a valid command id but no button. The id alone must not
  // trigger the command.
  T_TBWndNotify none{};
  none.wButtonID = 258;
  EXPECT_EQ(bar->OnButtonClick(&none.hdr), 0) << "no button in the notification";
  bar->DestroyWindow();
}

TEST_F(CustomToolBarTest, StatesFollowTheActiveViewAndTheConnections)
{
  HsiModel model;
  CMerch* merch = model.merch;
  ASSERT_NE(merch, nullptr);

  SetBars({Bar(L"states", {L"连线", L"结束连线", L"放大/还原", L"锁定", L"前一页", L"K线图", L"商品报价", L"网格线",
                           L"放大", L"自画线", L"日线", L"周线", L"日连续线", L"月连续线"})});
  CTBCustomToolsBar* bar = MakeBar(L"states", 600);
  FakeChartView kline(33351, merch);
  FakeChartView tick(33352, merch);
  FakeChartView report(33357, merch);
  // EnabledOf and CheckedOf report in the order of this list, so the expected vectors below follow
  // it and not the numeric order.
  const auto ids = {258u, 259u, 266u, 267u, 268u, 281u, 280u, 291u, 293u, 297u, 32791u, 32799u, 287u, 289u};

  struct Case
  {
    const char* name;
    FakeChartView* view;
    int marketKind;
    std::vector<UINT> enabled, checked;
  };
  // The first two cases differ only in the market kind: 287 and 289 are enabled for kind 0 and not
  // for kind 1. In the tick case 291 is checked without being enabled, so the two states have to
  // be compared separately.
  const Case cases[] = {
      {"K-line of report type 0", &kline, 0, {258, 266, 267, 268, 281, 280, 291, 293, 297, 32791, 32799, 287, 289},
       {281, 291, 32791}},
      {"K-line of report type 1", &kline, 1, {258, 266, 267, 268, 281, 280, 291, 293, 297, 32791, 32799},
       {281, 291, 32791}},
      {"tick chart: grid shown, not enabled", &tick, 0, {258, 266, 267, 268, 281, 280, 297}, {291}},
      {"report", &report, 0, {258, 266, 267, 268, 281, 280, 291, 297}, {280, 291}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Market kind and view are set before the update call, since the states are compared only
    // after that one refresh.
    merch->m_pMarket->m_iMarketKind = c.marketKind;
    views.active = c.view;
    bar->OnUpdateCmdUI(&frame, FALSE);
    EXPECT_EQ(EnabledOf(bar, ids), c.enabled);
    EXPECT_EQ(CheckedOf(bar, ids), c.checked);
  }

  // Connections, the page's zoom and lock, the drawing bar, no view.
  recorder.quote = recorder.news = TRUE;
  recorder.page = recorder.maximised = recorder.locked = recorder.drawing = TRUE;
  views.active = nullptr;
  bar->OnUpdateCmdUI(&frame, FALSE);
  // With both connections up, 258 and 259 swap: 258 was enabled in each case above and 259 in
  // none. 268 is now disabled too, with no view active.
  EXPECT_EQ(EnabledOf(bar, {258, 259, 268}), (std::vector<UINT>{259}));
  // Zoom and lock come from the frame's page flags and so stay checked without a view; the view
  // buttons 281 and 280 have nothing to mark.
  EXPECT_EQ(CheckedOf(bar, {266, 267, 281, 280}), (std::vector<UINT>{266, 267}));
  EXPECT_TRUE(recorder.lockMode);
  // The drawing flag was set before, but its button 297 is looked at only now that a view is
  // active again.
  views.active = &report;
  bar->OnUpdateCmdUI(&frame, FALSE);
  EXPECT_EQ(CheckedOf(bar, {297}), (std::vector<UINT>{297}));
  ASSERT_TRUE(bar->GetWidget()->grab().toImage().save(TestImagePath("custom_tool_bar.png")));
  bar->DestroyWindow();
}

TEST_F(CustomToolBarTest, InputBoxKeepsAHistoryOfTwentyOnEnterGoingDown)
{
  SetBars({Bar(L"box", {L"连线", L"输入框"})});
  CTBCustomToolsBar* bar = MakeBar(L"box", 400);
  CComboBox* box = bar->GetInputBox();
  ASSERT_NE(box, nullptr);
  // Passes the message straight to PreTranslateMessage, so neither keyboard focus nor an event
  // loop is involved. The text is set first because the handler reads it from the box.
  auto press = [&](const wchar_t* text, UINT message) {
    box->SetWindowText(text);
    MSG msg{};
    msg.hwnd = box->GetSafeHwnd();
    msg.message = message;
    msg.wParam = VK_RETURN;
    bar->PreTranslateMessage(&msg);
  };
  press(L"600000", WM_KEYUP);
  press(L"600000", WM_CHAR);
  EXPECT_EQ(box->GetCount(), 0) << "only the key going down counts";
  // Adds 100 to 124, newest on top. With a limit of 20 the oldest five, 100 to 104, drop out,
  // which leaves 124 at position 0 and 105 at position 19.
  for (int i = 0; i < 25; ++i) press(CString::Formatted(L"%d", 100 + i), WM_KEYDOWN);
  EXPECT_EQ(box->GetCount(), 20);
  CString first, last;
  box->GetLBText(0, first);
  box->GetLBText(19, last);
  EXPECT_EQ(first, CString(L"124"));
  EXPECT_EQ(last, CString(L"105"));
  press(L"110", WM_KEYDOWN);
  EXPECT_EQ(box->GetCount(), 20) << "a text in the history is selected, not added";
  // The entry keeps its place instead of moving to the top: counting down from 124, the text 110
  // stands at 124 - 110 = 14.
  EXPECT_EQ(box->GetCurSel(), 14);
  press(L"", WM_KEYDOWN);
  // An empty text is not taken into the history.
  EXPECT_EQ(box->GetCount(), 20);
  EXPECT_EQ(recorder.log.back(), CString(L"typed"));
  bar->DestroyWindow();
}

TEST_F(CustomToolBarTest, SchemeNoticesRebuildOrRemoveTheBar)
{
  SetBars({Bar(L"a", {L"连线", L"输入框"}), Bar(L"b", {L"连线"})});
  CTBCustomToolsBar* a = MakeBar(L"a", 400);
  CTBCustomToolsBar* b = MakeBar(L"b", 400);
  // Kept because the bar goes away during the last SetBars; from then on the handle is used to ask
  // about the window, and the pointer a is left alone.
  const HWND aWnd = a->GetSafeHwnd();
  ASSERT_NE(a->GetInputBox(), nullptr);

  // Changed: "a" loses its input box and gains a button; "b" is not touched.
  CTBWndButton* bButton = b->FindButtonById(258);
  SetBars({Bar(L"a", {L"连线", L"风格设置"}), Bar(L"b", {L"连线"})});
  EXPECT_EQ(a->GetInputBox(), nullptr);
  EXPECT_NE(a->FindButtonById(262), nullptr);
  // The same button object as before, which shows that "b" was not rebuilt; an equal id alone
  // would not prove that.
  EXPECT_EQ(b->FindButtonById(258), bButton);

  // Removed: the frame is told before the window goes; the other bar stays.
  recorder.log.clear();
  // Leaving a name out of the new set is what removes its bar, and "b", passed unchanged, must
  // cause no entry in the log.
  SetBars({Bar(L"b", {L"连线"})});
  EXPECT_EQ(recorder.log, std::vector<CString>{L"removed a"});
  EXPECT_FALSE(IsWindow(aWnd));
  EXPECT_TRUE(IsWindow(b->GetSafeHwnd()));

  // A language switch leaves the tips at the catalogue texts.
  b->OnLanguageChanged();
  EXPECT_EQ(b->FindButtonById(258)->GetTip(), CString(L"连线"));
  // Only "b" is destroyed here, as the window of "a" already went with its removal from the
  // scheme.
  b->DestroyWindow();
}

}  // namespace

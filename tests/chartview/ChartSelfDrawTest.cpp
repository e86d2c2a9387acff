// User lines in the chart-view base: the line menu and its commands, "删除全部" per merchandise and the lines
// restored from the page, each to its own merchandise.
#include <gtest/gtest.h>

#include <memory>

#include "chart/SelfDrawCurve.h"
#include "chart/SelfDrawTool.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "model/Merch.h"
#include "platform/gui/CommonDialogs.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "ui/DlgSDBar.h"
#include "ui/DlgSetText.h"

using charttest::CChartHost;
using charttest::CTestChartView;

namespace {

// Gives each test a view with a main chart and one sub-chart. The current merchandise is a, while
// b exists only to own lines that must survive or be told apart. The sub-chart is added once the
// window exists, and the destructor detaches the view from the hub before the members are
// destroyed.
struct CLineFixture
{
  CLineFixture() : hub(&manager, nullptr, nullptr, nullptr)
  {
    hubtest::BuildModel(hub.m_MerchManager, {{0, {L"600000", L"600001"}}});
    view.SetViewData(&hub);
    EXPECT_TRUE(host.Create(view, 500, 400));
    EXPECT_TRUE(view.AddSubRegion(TRUE, FALSE));
    a = Merch(L"600000");
    b = Merch(L"600001");
    view.OnVDataMerchChanged(0, L"600000", a);
  }
  ~CLineFixture() { view.SetViewData(nullptr); }
  CMerch* Merch(const wchar_t* code)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, 0, merch);
    return merch;
  }
  // Puts a finished line straight into the region's array, without mouse input or the tool
  // selection. The returned pointer lets a test recognise the line later.
  CSelfDrawCurve* AddLine(CChartRegion* region, int tool, CMerch* merch)
  {
    auto* data = new T_SelfDrawData;
    data->m_eTool = tool;
    data->SetMerch(merch);
    auto* line = new CSelfDrawCurve(region);
    line->SetDrawData(data);
    region->GetSelfDrawCurves().Add(line);
    return line;
  }
  // Looks the region up on each call and relies on the sub-chart added in the constructor, as
  // index 0 is not checked.
  CChartRegion* Sub() { return view.GetSubRegions()[0].m_pSubRegionMain; }

  hubtest::FakeDataManager manager;
  CViewData hub;
  CChartHost host;
  CTestChartView view;
  CMerch* a = nullptr;
  CMerch* b = nullptr;
};

// Reads the popup at position 0, not the menu itself. Without a popup the result is empty, so the
// caller's size check fails before any text is read. Separators count as items too, so a size of
// three also means there are none.
std::vector<CString> MenuTexts(CNewMenu& menu)
{
  std::vector<CString> texts;
  CMenu* popup = menu.GetSubMenuAt(0);
  if (!popup) return texts;
  for (int i = 0; i < popup->GetMenuItemCount(); i++) {
    CString text;
    popup->GetMenuString(i, text, MF_BYPOSITION);
    texts.push_back(text);
  }
  return texts;
}

}  // namespace

TEST(ChartSelfDrawTest, LineMenuHasTheThreeCommands)
{
  struct Case
  {
    int tool;
    const wchar_t* deleteText;
  };
  // Tools 23, 24 and the out-of-the-way 99 share the general name 自画线, while 15, 5 and 25 each
  // bring their own text into the delete command.
  const Case cases[] = {{15, L"删除[江恩角度线]"}, {5, L"删除[黄金分割线]"}, {23, L"删除[自画线]"},
                        {24, L"删除[自画线]"},     {99, L"删除[自画线]"},     {25, L"删除[设置颜色]"}};
  CLineFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    // Lines of earlier rows stay in the region; this does no harm, as the menu is built for the
    // line passed in.
    CSelfDrawCurve* line = f.AddLine(f.view.m_pRegionMain, c.tool, f.a);
    CNewMenu menu;
    f.view.BuildSelfDrawMenu(menu, line);
    const std::vector<CString> texts = MenuTexts(menu);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], CString(L"设置颜色"));
    EXPECT_EQ(texts[1], CString(L"设置坐标"));
    EXPECT_EQ(texts[2], CString(c.deleteText));
    // Ties the text at position 2 to the command that it sends, so a right label on a wrong
    // command is caught.
    EXPECT_EQ(menu.GetSubMenuAt(0)->GetMenuItemID(2), KCmdSelfDrawDelete);
    menu.DestroyMenu();
  }
}

TEST(ChartSelfDrawTest, ColourAndDeleteCommands)
{
  CLineFixture f;
  CSelfDrawCurve* line = f.AddLine(f.Sub(), 0, f.a);
  int asked = 0;
  // Stands in for the colour dialog: it counts the calls, picks a colour and reports OK.
  platform::SetColorDialogHook([&](CHOOSECOLOR& cc) {
    asked++;
    cc.rgbResult = 0x123456;
    return (INT_PTR)IDOK;
  });
  // The commands work on the picked region and the selected line, so both are set first, and the
  // region must be the one that holds the line.
  f.view.SetPickedRegion(f.Sub());
  f.view.SetSelectedSelfDraw(line);
  f.view.OnSelfDrawCommand(KCmdSelfDrawColor);
  EXPECT_EQ(line->GetDrawData()->m_clrLine, 0x123456u);
  // The line is not touched after this. The view must also drop its selection, or the next command
  // would still have a line to work on.
  f.view.OnSelfDrawCommand(KCmdSelfDrawDelete);
  EXPECT_EQ(f.Sub()->GetSelfDrawCurves().GetSize(), 0);
  EXPECT_EQ(f.view.GetSelectedSelfDraw(), nullptr);
  f.view.OnSelfDrawCommand(KCmdSelfDrawColor);  // no selected line: nothing
  // Still one: the second colour command returned without opening the dialog.
  EXPECT_EQ(asked, 1);
  platform::SetColorDialogHook(nullptr);
}

TEST(ChartSelfDrawTest, DeleteAllTakesTheCurrentMerchandiseOnly)
{
  CLineFixture f;
  // Each of the two regions gets one line of a and one of b. Deleting all must walk both regions
  // and take only the lines of a, which leaves one line in each.
  f.AddLine(f.view.m_pRegionMain, 0, f.a);
  f.AddLine(f.view.m_pRegionMain, 1, f.b);
  f.AddLine(f.Sub(), 2, f.a);
  CSelfDrawCurve* keep = f.AddLine(f.Sub(), 3, f.b);
  f.view.RemoveSelfDrawCurves();
  ASSERT_EQ(f.view.m_pRegionMain->GetSelfDrawCurves().GetSize(), 1);
  EXPECT_EQ(f.view.m_pRegionMain->GetSelfDrawCurves()[0]->GetDrawData()->m_pMerch, f.b);
  ASSERT_EQ(f.Sub()->GetSelfDrawCurves().GetSize(), 1);
  EXPECT_EQ(f.Sub()->GetSelfDrawCurves()[0], keep);
}

TEST(ChartSelfDrawTest, RestoreGivesEachLineItsMerchandise)
{
  CLineFixture f;
  // Builds a line as it comes from the page, with market and code but no merchandise pointer, so
  // restoring has to look the merchandise up.
  auto saved = [](int marketId, const wchar_t* code) {
    auto data = std::make_unique<T_SelfDrawData>();
    data->m_eTool = 0;
    data->m_iMarketId = marketId;
    data->m_StrMerchCode = code;
    return data;
  };
  // The map key is the region: 0 for the main chart, 1 for the first sub-chart.
  f.view.m_mapSavedSelfDraws[0].push_back(saved(0, L"600001"));   // B's line
  f.view.m_mapSavedSelfDraws[0].push_back(saved(-1, L""));        // an older line: the current merchandise
  f.view.m_mapSavedSelfDraws[1].push_back(saved(0, L"999999"));   // unknown: dropped
  f.view.m_mapSavedSelfDraws[5].push_back(saved(0, L"600000"));   // no such sub-chart: freed
  f.view.RestoreSelfDrawCurves();
  const auto& main = f.view.m_pRegionMain->GetSelfDrawCurves();
  // Both lines under key 0 arrive in their saved order. The first belongs to b although a is
  // current; the second, with market -1, falls back to a.
  ASSERT_EQ(main.GetSize(), 2);
  EXPECT_EQ(main[0]->GetDrawData()->m_pMerch, f.b);
  EXPECT_EQ(main[1]->GetDrawData()->m_pMerch, f.a);
  EXPECT_EQ(f.Sub()->GetSelfDrawCurves().GetSize(), 0);
  // The map is emptied even of the entries that were dropped, so nothing is left to be restored a
  // second time.
  EXPECT_TRUE(f.view.m_mapSavedSelfDraws.empty());
}

TEST(ChartSelfDrawTest, TheFloatingBarsDeleteAllTakesTheActiveViewsLines)
{
  CLineFixture f;
  f.AddLine(f.view.m_pRegionMain, 0, f.a);
  f.AddLine(f.Sub(), 2, f.a);
  CSelfDrawCurve* keep = f.AddLine(f.Sub(), 3, f.b);
  // The bar asks this source for the view it acts on. The lambda refers to the fixture, so the
  // source is cleared at the end of the test.
  CDlgSDBar::SetActiveViewSource([&f] { return (CIoViewBase*)&f.view; });
  ToggleSelfDrawBar();
  CDlgSDBar* bar = CDlgSDBar::Current();
  ASSERT_NE(bar, nullptr);
  // SendMessage returns only after the command has been handled, so the result can be checked
  // right away.
  bar->SendMessage(WM_COMMAND, CDlgSDBar::KDeleteAllCommand, 0);
  EXPECT_EQ(f.view.m_pRegionMain->GetSelfDrawCurves().GetSize(), 0);
  ASSERT_EQ(f.Sub()->GetSelfDrawCurves().GetSize(), 1);
  EXPECT_EQ(f.Sub()->GetSelfDrawCurves()[0], keep);
  // A tool goes to the selection with the active chart view.
  bar->SendMessage(WM_COMMAND, CDlgSDBar::KFirstToolCommand + 1, 0);
  // The tool is the command's distance from KFirstToolCommand, here 1.
  EXPECT_EQ(CSelfDrawState::Instance().GetTool(), 1);
  // The bar, its view source, the chosen tool and the button callback are shared state that
  // outlives the fixture. They are reset here so that later tests start without them.
  bar->DestroyWindow();
  CDlgSDBar::SetActiveViewSource(nullptr);
  SelectSelfDrawTool(-1, nullptr);
  CSelfDrawState::Instance().m_releaseBarButtons = nullptr;
}

// What the chart engine asks of the view for a note and for the title line: the note's text through the text
// dialog (none on cancel), the interval's text of a data set (none for a set that is not there).
TEST(ChartSelfDrawTest, TheViewAsksTheNoteTextAndNamesTheInterval)
{
  CLineFixture f;
  const struct
  {
    INT_PTR answer;
    BOOL asked;
  } notes[] = {{IDOK, TRUE}, {IDCANCEL, FALSE}};
  for (const auto& c : notes) {
    SCOPED_TRACE(c.answer);
    // The hook fills in the text even when it answers cancel. The empty result expected for that
    // row therefore shows that the view takes the text only on OK.
    CDlgSetText::SetAnswerHook([&](CDlgSetText& dialog) {
      dialog.m_StrText = L"突破";
      return c.answer;
    });
    CString text;
    EXPECT_EQ(f.view.AskSelfDrawNoteText(text), c.asked);
    EXPECT_EQ(text, c.asked ? CString(L"突破") : CString());
  }
  CDlgSetText::SetAnswerHook(nullptr);

  int reused = 0;
  T_MerchNodeUserData* data = f.view.CreateMerchData(f.a, true, reused);
  ASSERT_NE(data, nullptr);
  // Intervals 1 and 5 have fixed texts. Interval 7 takes its number from the minutes, so 3 gives
  // 3分钟, and interval 8 from the days, so 4 gives 4日.
  const struct
  {
    int interval, minutes, days;
    const wchar_t* text;
  } intervals[] = {{1, 0, 0, L"日线"}, {5, 0, 0, L"30分钟"}, {7, 3, 0, L"3分钟"}, {8, 0, 4, L"4日"}};
  for (const auto& c : intervals) {
    SCOPED_TRACE(c.interval);
    // Changes the view's own record in place, so data set 0 gives a different text on each pass.
    data->m_eTimeIntervalFull = c.interval;
    data->m_iTimeUserMultipleMinutes = c.minutes;
    data->m_iTimeUserMultipleDays = c.days;
    CString text;
    EXPECT_TRUE(f.view.GetDataSetIntervalText(0, text));
    EXPECT_EQ(text, CString(c.text));
  }
  // Filled beforehand to show that a failed call leaves the caller's text as it was; only one data
  // set exists, so index 5 is out of range.
  CString none = L"x";
  EXPECT_FALSE(f.view.GetDataSetIntervalText(5, none));
  EXPECT_EQ(none, CString(L"x"));
}

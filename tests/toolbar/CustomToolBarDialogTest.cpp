// The tool-bar dialogs: which bars are shown (764) and what the custom bars hold (765).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "controls/toolbar/CustomToolScheme.h"
#include "controls/toolbar/DlgCustomToolBar.h"
#include "controls/toolbar/TBWnd2.h"
#include "controls/toolbar/TBWndColorSetting.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ReBar.h"
#include "platform/gui/Static.h"
#include "tests/common/LanguageFileScope.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/toolbar/ToolBarFakes.h"
#include "tests/common/TestImages.h"

namespace {

// show defaults to 1, so a test passes it only when a bar must start hidden or when the flag
// matters to the reader.
T_CustomToolBar DialogBar(const wchar_t* name, std::vector<const wchar_t*> tools, int show = 1)
{
  return toolbartest::MakeToolBar(name, std::move(tools), show);
}

// Copies the list texts into a vector, so that one comparison covers both their order and their
// number.
std::vector<CString> Texts(const CStringArray& a) { return std::vector<CString>(a.begin(), a.end()); }

std::vector<CString> ButtonNames(const T_CustomToolBar& bar)
{
  std::vector<CString> out;
  for (const T_ToolBtnInfo& b : bar.m_aButtons) out.push_back(b.m_StrName);
  return out;
}

// Brings each row's check state to 1 or 0, so a whole list compares with a literal such as {1, 1,
// 0, 1, 1}, read from the top row down.
std::vector<int> Checks(CListCtrl& list)
{
  std::vector<int> out;
  for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetCheck(i) ? 1 : 0);
  return out;
}

// Fixture with a real frame, a rebar of seven bands and a scheme kept in a temporary working
// directory. Message boxes never wait for a user: the hook records them and returns the answer set
// by the test.
class CustomToolBarDialogTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_TBWndColorSetting.ResetForTest();
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 300), nullptr, 0));
    ASSERT_TRUE(rebar.Create(&frame));
    // The loop index is both the insert position and the band number that the tests use, 0 to 6.
    // The pointers in bands own the child windows, so they must live as long as the rebar shows
    // them.
    for (int i = 0; i < 7; ++i) {
      bands.push_back(std::make_unique<CStatic>());
      bands.back()->Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &rebar, 100 + i);
      rebar.InsertBand(i, bands.back().get(), RBBS_NOGRIPPER, 24);
    }
    // The hook captures this and reads answer at the moment a box is raised, so a test can change
    // its reply between two calls. Text and type go into two parallel vectors, one entry each per
    // box.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      boxTypes.push_back(r.type);
      return answer;
    });
  }
  // Hooks and bar status flags outlive a single test. Both hooks are cleared because the message
  // box one points into this fixture, and the three flags go back to true because pressing OK in
  // the first dialog test turns view bars off.
  void TearDown() override
  {
    CDialog::SetModalTestHook(nullptr);
    platform::SetMessageBoxHook(nullptr);
    for (CTBarStauts* s : {&g_TBarStautsIoView, &g_TBarStautsKLineCycle, &g_TBarStautsKLineTool}) s->m_bShow = true;
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
  }
  // Replaces the scheme's bars as a whole. The map is keyed by name, so of two bars with the same
  // name in the list the later one would win.
  void SetBars(std::vector<T_CustomToolBar> list)
  {
    CCustomToolBarMap map;
    for (auto& b : list) map[b.m_StrName] = b;
    scheme.SetToolBars(map);
  }
  // The bars as the file holds them (the scheme reads its file again).
  CCustomToolBarMap Stored()
  {
    // Going through Initialize makes the result evidence of what was saved, not merely of what the
    // scheme still held in memory.
    scheme.Initialize(nullptr);
    CCustomToolBarMap map;
    scheme.GetToolBars(map, 1);
    return map;
  }

  // Declared before the scheme, so the directory exists when the scheme is constructed and is
  // still there when the scheme is destroyed.
  TempWorkDir dir;
  CCustomToolScheme scheme;
  CFrameWnd frame;
  CReBar rebar;
  std::vector<std::unique_ptr<CStatic>> bands;
  std::vector<CString> boxes;
  std::vector<UINT> boxTypes;
  int answer = IDOK;
};

TEST_F(CustomToolBarDialogTest, SetDialogListsFixedAndCustomBarsAndAppliesTheChecks)
{
  // No custom bars: five fixed rows; "全选" only when all five are checked.
  {
    // The band must be hidden before Create, since the dialog's check marks are expected to show
    // the band states found at that point.
    rebar.ShowBand(3, FALSE);
    CDlgCustomToolBarSet dlg;
    dlg.SetReBar(&rebar);
    ASSERT_TRUE(dlg.Create(CDlgCustomToolBarSet::IDD, &frame));
    CListCtrl& list = dlg.GetList();
    ASSERT_EQ(list.GetItemCount(), 5);
    const wchar_t* names[] = {L"常规", L"视图", L"K线周期", L"K线工具", L"自画线"};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(list.GetItemText(i, 0), CString::Formatted(L"%d", i + 1));
      EXPECT_EQ(list.GetItemText(i, 1), CString(names[i]));
    }
    // The vector counts from zero: the 0 at index 2 is the row numbered 3, K线周期, which stands for
    // band 3.
    EXPECT_EQ(Checks(list), (std::vector<int>{1, 1, 0, 1, 1})) << "band 3 hidden: row 3 unchecked";
    EXPECT_FALSE(dlg.GetAllChecked());
    dlg.DestroyWindow();
    rebar.ShowBand(3, TRUE);
    // A second dialog is built instead of refreshing the first, so the restored band is picked up
    // by a fresh fill.
    CDlgCustomToolBarSet all;
    all.SetReBar(&rebar);
    ASSERT_TRUE(all.Create(CDlgCustomToolBarSet::IDD, &frame));
    EXPECT_TRUE(all.GetAllChecked());
    all.DestroyWindow();
  }

  // Custom rows follow, numbered on, with their show flags; a click on a check box recomputes "全选".
  SetBars({DialogBar(L"zeta", {L"连线"}, 0), DialogBar(L"alpha", {L"连线"}, 1)});
  CDlgCustomToolBarSet dlg;
  dlg.SetReBar(&rebar);
  std::vector<std::pair<int, BOOL>> shown;
  // Records each callback in order; the check after OK compares the exact sequence, so an extra or
  // repeated report would fail too.
  dlg.OnBandShown = [&](int band, BOOL on) { shown.emplace_back(band, on); };
  ASSERT_TRUE(dlg.Create(CDlgCustomToolBarSet::IDD, &frame));
  dlg.ShowWindow(SW_SHOW);
  CListCtrl& list = dlg.GetList();
  ASSERT_EQ(list.GetItemCount(), 7);
  EXPECT_EQ(list.GetItemText(5, 0), CString(L"6"));
  // zeta was passed first but alpha is listed first: the custom rows follow the names in the map,
  // not the order in which the test gave them.
  EXPECT_EQ(list.GetItemText(5, 1), CString(L"alpha"));
  EXPECT_EQ(list.GetItemText(6, 1), CString(L"zeta"));
  EXPECT_EQ(Checks(list), (std::vector<int>{1, 1, 1, 1, 1, 1, 0}));
  EXPECT_FALSE(dlg.GetAllChecked());

  // Looks for the check box instead of assuming its place: at mid-height of row 6 the point moves
  // right one pixel at a time until the hit test names both the row and its state icon. If none is
  // found within 30 pixels, the assertion below stops the test before it clicks somewhere else.
  CRect item;
  ASSERT_TRUE(list.GetItemRect(6, &item, LVIR_BOUNDS));
  CPoint box(item.left + 2, item.CenterPoint().y);
  UINT flags = 0;
  for (; box.x < item.left + 30; ++box.x)
    if (list.HitTest(box, &flags) == 6 && (flags & LVHT_ONITEMSTATEICON)) break;
  ASSERT_TRUE(flags & LVHT_ONITEMSTATEICON);
  // A press and release sent to the list take the user's path. SetCheck would set the mark without
  // showing that a click also brings the dialog's overall check up to date.
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.x, box.y));
  list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(box.x, box.y));
  // Row 6 was the only unchecked one, so this single click takes the list from six of seven to
  // seven of seven.
  EXPECT_TRUE(list.GetCheck(6));
  EXPECT_TRUE(dlg.GetAllChecked()) << "every row is checked now";
  ASSERT_TRUE(dlg.GetWidget()->grab().toImage().save(TestImagePath("custom_toolbar_set_dialog.png")));

  // "全选" twice: all off, then all on.
  dlg.OnCheckAll();
  // The list was fully checked before the press, so the press clears it. The OK step below relies
  // on starting from seven unchecked rows.
  EXPECT_EQ(Checks(list), (std::vector<int>(7, 0)));

  // "确定": bands and view-bar flags follow the rows, band 1 hides with the last view bar, the custom
  // flags are saved.
  list.SetCheck(0, TRUE);
  // Row 6 is zeta, so the two custom bars swap their flags on OK: zeta goes from 0 to 1, and
  // alpha, left unchecked, from 1 to 0.
  list.SetCheck(6, TRUE);
  dlg.OnOK();
  EXPECT_TRUE(rebar.IsBandVisible(0));
  for (int band : {1, 2, 3, 4, 6}) EXPECT_FALSE(rebar.IsBandVisible(band)) << band;
  EXPECT_TRUE(rebar.IsBandVisible(5)) << "the feature bar has no row";
  EXPECT_FALSE(g_TBarStautsIoView.m_bShow);
  EXPECT_FALSE(g_TBarStautsKLineTool.m_bShow);
  // Five reports, one for each fixed row. Band 0 is reported although it was visible already,
  // while band 1, which only follows the view bars, and band 5 are not reported.
  EXPECT_EQ(shown, (std::vector<std::pair<int, BOOL>>{{0, TRUE}, {2, FALSE}, {3, FALSE}, {4, FALSE}, {6, FALSE}}));
  // Read back through the file, so the test fails if OK changes the flags in memory alone.
  CCustomToolBarMap stored = Stored();
  EXPECT_EQ(stored[L"alpha"].m_iShow, 0);
  EXPECT_EQ(stored[L"zeta"].m_iShow, 1);
  dlg.DestroyWindow();
}

TEST_F(CustomToolBarDialogTest, SetDialogOpensTheEditorAndRefillsAfterItsOk)
{
  SetBars({DialogBar(L"one", {L"连线"})});
  CDlgCustomToolBarSet dlg;
  dlg.SetReBar(&rebar);
  int layouts = 0;
  dlg.OnLayout = [&] { ++layouts; };
  ASSERT_TRUE(dlg.Create(CDlgCustomToolBarSet::IDD, &frame));
  // Stands in for the user inside the modal call that OnCustomize makes. A dialog of another type
  // is cancelled, which leaves the list at six rows and fails the count below.
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto* editor = dynamic_cast<CDlgCustomToolBar*>(&d);
    if (!editor) return IDCANCEL;
    // The name has to be in the edit box before OnNewBar, which takes it from there; OnOK then
    // hands the edited copy over.
    editor->GetNameEdit().SetWindowText(L"two");
    editor->OnNewBar();
    editor->OnOK();
    return IDOK;
  });
  dlg.OnCustomize();
  CDialog::SetModalTestHook(nullptr);
  // Five fixed rows plus "one" and "two" make seven. The new bar takes the last row because its
  // name sorts after "one".
  ASSERT_EQ(dlg.GetList().GetItemCount(), 7);
  EXPECT_EQ(dlg.GetList().GetItemText(6, 1), CString(L"two"));
  EXPECT_FALSE(dlg.GetList().GetCheck(6)) << "a new bar starts hidden";
  EXPECT_EQ(layouts, 1);
  dlg.DestroyWindow();
}

TEST_F(CustomToolBarDialogTest, EditorCreatesNamesExactlyAndWarnsOnEmptyOrTaken)
{
  SetBars({DialogBar(L"abc", {L"连线"})});
  CDlgCustomToolBar dlg;
  ASSERT_TRUE(dlg.Create(CDlgCustomToolBar::IDD, &frame));
  struct Case
  {
    const wchar_t* name;
    const wchar_t* message;  // null: created
  };
  // Blanks count as empty only when the name has nothing else. Otherwise the name is kept as
  // typed: "abc " is accepted beside "abc", and "  ab" keeps its leading blanks.
  const Case cases[] = {
      {L"   ", L"名称不能为空."},
      {L"", L"名称不能为空."},
      {L"abc", L"名称已存在, 请输入其他名称."},
      {L"abc ", nullptr},
      {L"  ab", nullptr},
  };
  for (const Case& c : cases) {
    // Cleared in each round, so a box left over from an earlier case can't pass for this one's.
    boxes.clear();
    dlg.GetNameEdit().SetWindowText(c.name);
    dlg.OnNewBar();
    if (c.message) {
      EXPECT_EQ(boxes, std::vector<CString>{c.message});
      continue;
    }
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(dlg.GetWorkingCopy().count(c.name), 1u);
    EXPECT_EQ(dlg.GetWorkingCopy().at(c.name).m_iShow, 0);
    CString selected;
    dlg.GetBarCombo().GetLBText(dlg.GetBarCombo().GetCurSel(), selected);
    EXPECT_EQ(selected, CString(c.name)) << "the new bar is the chosen one";
    EXPECT_EQ(dlg.GetAvailableList().GetCount(), 48) << "every tool is free";
    EXPECT_EQ(dlg.GetChosenList().GetCount(), 0);
  }
  // "abc" plus the two accepted names; the three refused attempts added nothing.
  EXPECT_EQ(dlg.GetWorkingCopy().size(), 3u);
  dlg.DestroyWindow();
}

TEST_F(CustomToolBarDialogTest, EditorMovesToolsBetweenTheLists)
{
  SetBars({DialogBar(L"bar", {L"连线", L"结束连线", L"更新屏幕"})});
  CDlgCustomToolBar dlg;
  ASSERT_TRUE(dlg.Create(CDlgCustomToolBar::IDD, &frame));
  CListBoxEx& left = dlg.GetAvailableList();
  CListBoxEx& right = dlg.GetChosenList();
  ASSERT_EQ(right.GetCount(), 3);
  // The catalogue has 48 tools and the bar holds 3 of them, which leaves 45 on the left.
  ASSERT_EQ(left.GetCount(), 45);
  CString third, fourth;
  left.GetText(2, third);
  left.GetText(3, fourth);
  EXPECT_EQ(third, CString(L"风格设置"));

  // "加入" of positions 2 and 3 with the caret on 3: appended in order, the left list selects 2.
  left.SetSel(2, TRUE);
  left.SetSel(3, TRUE);
  left.SetCaretIndex(3);
  dlg.OnAdd();
  // A reference into the dialog's working copy, so the later checks see each edit without fetching
  // the bar again. It holds only while this bar's entry stays in the map.
  const T_CustomToolBar& bar = dlg.GetWorkingCopy().at(L"bar");
  EXPECT_EQ(ButtonNames(bar), (std::vector<CString>{L"连线", L"结束连线", L"更新屏幕", third, fourth}));
  // m_iIndex is the tool's place in the catalogue, not its row. The bar's three tools stand before
  // this one and are absent from the left list, so row 2 is catalogue entry 2 + 3 = 5.
  EXPECT_EQ(bar.m_aButtons[3].m_iIndex, 5);
  EXPECT_EQ(left.GetCount(), 43);
  EXPECT_EQ(left.GetSelCount(), 1);
  EXPECT_TRUE(left.GetSel(2));

  // "上移" on the first entry, "下移" on the last and either with two selected do nothing.
  const std::vector<CString> before = ButtonNames(bar);
  // The list allows several selected rows and SetSel adds to the selection, so each step first
  // clears it with -1.
  right.SetSel(-1, FALSE);
  right.SetSel(0, TRUE);
  right.SetCaretIndex(0);
  dlg.OnMoveUp();
  right.SetSel(-1, FALSE);
  right.SetSel(4, TRUE);
  right.SetCaretIndex(4);
  dlg.OnMoveDown();
  // Row 4 is still selected from the step before, so this makes two selected rows, and both moves
  // must then leave the order alone.
  right.SetSel(3, TRUE);
  dlg.OnMoveUp();
  dlg.OnMoveDown();
  EXPECT_EQ(ButtonNames(bar), before);
  // One selected in the middle moves, list and bar alike.
  right.SetSel(-1, FALSE);
  right.SetSel(1, TRUE);
  right.SetCaretIndex(1);
  dlg.OnMoveDown();
  EXPECT_EQ(ButtonNames(bar), (std::vector<CString>{L"连线", L"更新屏幕", L"结束连线", third, fourth}));
  EXPECT_EQ(Texts(CDlgCustomToolBar::ListTexts(right)), ButtonNames(bar));
  // The selection travels with the moved tool, from row 1 to row 2, so pressing the button again
  // would move the same tool.
  EXPECT_TRUE(right.GetSel(2));
  dlg.ShowWindow(SW_SHOW);
  ASSERT_TRUE(dlg.GetWidget()->grab().toImage().save(TestImagePath("custom_toolbar_editor.png")));

  // "删除" puts the tool at the end of the left list; choosing the bar again restores catalogue order.
  right.SetSel(-1, FALSE);
  right.SetSel(0, TRUE);
  right.SetCaretIndex(0);
  dlg.OnRemove();
  CString last;
  left.GetText(left.GetCount() - 1, last);
  EXPECT_EQ(last, CString(L"连线"));
  // Rebuilds both lists from the working copy. The removed tool leaves the end of the left list
  // and returns to row 1, its place in the catalogue.
  dlg.FillLists();
  CString first;
  left.GetText(0, first);
  EXPECT_EQ(first, CString(L"盈亏试算表"));
  left.GetText(1, first);
  EXPECT_EQ(first, CString(L"连线"));

  // All in, all out.
  dlg.OnAddAll();
  EXPECT_EQ(left.GetCount(), 0);
  // The 4 tools still in the bar plus the 44 that were on the left.
  EXPECT_EQ(bar.m_aButtons.size(), 48u);
  dlg.OnRemoveAll();
  EXPECT_EQ(right.GetCount(), 0);
  EXPECT_TRUE(bar.m_aButtons.empty());
  EXPECT_EQ(left.GetCount(), 48);
  dlg.DestroyWindow();
}

// Both lists show a tool by its text in the current language; what is added is stored under the tool's name.
TEST_F(CustomToolBarDialogTest, EditorListsShowTheToolTextsOfTheCurrentLanguage)
{
  SetBars({DialogBar(L"bar", {L"连线"})});
  // Must come before the dialog is created, because the lists are filled with texts of the
  // language in force at that time. The ResID of each string is the tool's own name.
  CLanguageFileScope language(
      "<XMLDATA><Language LanguageID=\"1033\"><Resource><StringGroup>"
      "<String ResID=\"连线\" Content=\"Line\"/>"
      "<String ResID=\"风格设置\" Content=\"Style\"/>"
      "</StringGroup></Resource></Language></XMLDATA>",
      "<XMLDATA><Language Default=\"2052\">"
      "<LanguageItem Name=\"en.xml\" DescriptionCH=\"English\" DescriptionZH=\"英文\" Selected=\"1\" Id=\"1033\"/>"
      "</Language></XMLDATA>");
  // Stops here if the language files did not load; otherwise the failure would show up later as
  // untranslated texts.
  ASSERT_TRUE(CLanguage::Instance()->IsLanguageLoaded());
  CDlgCustomToolBar dlg;
  ASSERT_TRUE(dlg.Create(CDlgCustomToolBar::IDD, &frame));
  CListBoxEx& left = dlg.GetAvailableList();
  CListBoxEx& right = dlg.GetChosenList();
  EXPECT_EQ(Texts(CDlgCustomToolBar::ListTexts(right)), (std::vector<CString>{L"Line"}));
  const std::vector<CString> available = Texts(CDlgCustomToolBar::ListTexts(left));
  ASSERT_EQ(available.size(), 47u);
  const auto style = std::find(available.begin(), available.end(), CString(L"Style"));
  ASSERT_NE(style, available.end()) << "the left list is translated too";
  EXPECT_EQ(std::count(available.begin(), available.end(), CString(L"风格设置")), 0);

  // The row is found by its translated text, so the test doesn't depend on where the tool stands
  // in the list.
  const int at = (int)(style - available.begin());
  left.SetSel(at, TRUE);
  left.SetCaretIndex(at);
  dlg.OnAdd();
  const T_CustomToolBar& bar = dlg.GetWorkingCopy().at(L"bar");
  EXPECT_EQ(ButtonNames(bar), (std::vector<CString>{L"连线", L"风格设置"}));
  EXPECT_EQ(Texts(CDlgCustomToolBar::ListTexts(right)), (std::vector<CString>{L"Line", L"Style"}));
  dlg.DestroyWindow();
}

TEST_F(CustomToolBarDialogTest, EditorDeletesOnlyAfterYesAndHandsTheCopyOverOnOk)
{
  SetBars({DialogBar(L"a", {L"连线"}), DialogBar(L"b", {L"连线"}), DialogBar(L"c", {L"连线"})});
  // Keeps the exact bytes of the file after SetBars, read in binary so that no line ending is
  // converted. Cancel must leave precisely these bytes.
  const std::string file = [] {
    std::ifstream in(std::filesystem::path(CCustomToolScheme::GetFilePath().GetString()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();

  // "取消" after deleting a bar: the file and the scheme stay.
  {
    CDlgCustomToolBar dlg;
    ASSERT_TRUE(dlg.Create(CDlgCustomToolBar::IDD, &frame));
    // The combo lists the bars by name, so position 1 is "b".
    dlg.GetBarCombo().SetCurSel(1);
    answer = IDNO;
    dlg.OnDeleteBar();
    EXPECT_EQ(dlg.GetWorkingCopy().size(), 3u) << "No keeps the bar";
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), CString(L"确认删除"));
    // Compares the whole type value, so an added icon or default-button flag would fail as well.
    EXPECT_EQ(boxTypes.back(), (UINT)MB_YESNO) << "Yes and No, no icon";
    answer = IDYES;
    dlg.OnDeleteBar();
    EXPECT_EQ(dlg.GetWorkingCopy().count(L"b"), 0u);
    CString selected;
    dlg.GetBarCombo().GetLBText(dlg.GetBarCombo().GetCurSel(), selected);
    EXPECT_EQ(selected, CString(L"a")) << "the first remaining bar is chosen";
    dlg.OnCancel();
    dlg.DestroyWindow();
  }
  // Memory and file are checked separately, since Cancel could spare one of them and still change
  // the other.
  CCustomToolBarMap now;
  scheme.GetToolBars(now, 1);
  EXPECT_EQ(now.size(), 3u);
  {
    std::ifstream in(std::filesystem::path(CCustomToolScheme::GetFilePath().GetString()), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), file);
  }

  // Enter and Escape leave the dialog open; OK replaces the scheme's bars.
  CDlgCustomToolBar dlg(&frame);
  bool open = false;
  // Queued before DoModal blocks, and run once the dialog's own event loop starts. The captured
  // references stay valid because DoModal does not return until the lambda has called OnOK.
  QTimer::singleShot(0, [&] {
    dlg.GetBarCombo().SetCurSel(0);
    answer = IDYES;
    dlg.OnDeleteBar();
    QTest::keyClick(dlg.GetNameEdit().GetWidget(), Qt::Key_Return);
    QTest::keyClick(dlg.GetNameEdit().GetWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    // Taken after the pending events have run, so a close that a key press had merely queued would
    // be noticed too.
    open = dlg.GetWidget() && dlg.GetWidget()->isVisible();
    dlg.OnOK();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(open) << "Enter and Escape are swallowed";
  // now still holds the three bars from the Cancel part, so a size of 2 also shows that
  // GetToolBars replaces the map's content and doesn't add to it.
  scheme.GetToolBars(now, 1);
  EXPECT_EQ(now.size(), 2u);
  EXPECT_EQ(now.count(L"a"), 0u);
  EXPECT_EQ(Stored().size(), 2u);
}

}  // namespace

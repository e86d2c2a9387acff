// The formula manager over a library in a per-run folder: labels, the button table, the commands with the
// change codes the views receive, restore, sorting, selection mode, the selection kept across rebuilds, the
// cloud moves with their state machine and the leave questions.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/formula/FormulaLibTestSupport.h"
#include "tests/platform/gui/ControlTestSupport.h"
#include "ui/formula/DlgFormularManager.h"
#include "ui/formula/TaiKlineDlgEditScreenStock.h"

using namespace formula_lib_test;
typedef CDlgFormularManager CManager;

namespace {

// Every test starts with the system formulas MACD, KDJ (often) and KLINEA, the local user formulas
// MINE and ZED, and ORGF in the organisation cloud. Changes to the library that the first display
// should show come before Open; the helpers for views, rows and buttons use m_manager and so need
// Open first. Hooks answer the message boxes and the formula editor, so nothing waits for a user.
class ManagerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    // The answer is read from m_answer when a box appears, so a test can switch between yes and no
    // on the way. The hook holds a pointer to the fixture and must be removed before the fixture
    // goes.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      m_boxes.push_back(box.text);
      return m_answer;
    });
    WriteFile(m_folder.Path(&T_FormularPaths::m_strSys),
              PlainFile({Technical("系统指标", "趋势", Index("MACD", "close;", 0) + Index("KDJ", "open;", 1)),
                         OneLevel("系统五彩K线", 1, Index("KLINEA", "close>open;", 0))}));
    m_lib = &m_folder.Load(&m_hub);
    AddUser(L"MINE", L"close;", L"我的");
    AddUser(L"ZED", L"open;", L"最后");
    AddUser(L"ORGF", L"high;", L"机构的");
    // ORGF is first added as a local user formula and then moved, since the move works on a
    // formula that the library already has.
    ASSERT_TRUE(m_lib->ToOrgCloud(L"ORGF"));
    // Preparing the library may leave notices; the tests compare the whole list, so it has to
    // start empty.
    m_hub.m_aNotices.clear();
  }
  void TearDown() override
  {
    // The dialog goes first, while the library and the hub it points to still exist and the hooks
    // can still answer it.
    m_manager.reset();
    platform::SetMessageBoxHook(nullptr);
    CTaiKlineDlgEditScreenStock::SetAnswerHook(nullptr);
  }

  // Adds a formula to the sub-group 自编. The fatal check at the end leaves this helper only, not
  // the calling test.
  void AddUser(const wchar_t* name, const wchar_t* text, const wchar_t* desc, int kind = 0)
  {
    CFormularContent f;
    f.InitNew();
    // Both flags are cleared after InitNew has set its defaults, so the labels start without the
    // mark 常用.
    f.m_bNew = 0;
    f.m_bOften = 0;
    f.m_iKind = kind;
    f.m_strName = name;
    f.m_strContent = text;
    f.m_strDesc = desc;
    ASSERT_TRUE(m_lib->AddUserFormular(L"自编", &f));
  }
  // A second call replaces the dialog, and references to the earlier one, its lists and its trees
  // are dead from then on. Selection mode and hooks are set before Create so that they are in
  // place when the window is built.
  CManager& Open(bool select = false)
  {
    m_manager = std::make_unique<CManager>(nullptr, m_lib);
    m_manager->SetSelectMode(select);
    CManager::T_Hooks hooks;
    // The dialog's notices go into the record of the hub that the library was loaded with, so an
    // exact comparison also catches a notice that comes twice.
    hooks.Broadcast = [this](int code, const CString& name) { m_hub.m_aNotices.emplace_back(code, name.Str()); };
    // This only says whether the request went out. No answer follows by itself; a test delivers it
    // by calling the dialog's OnOrgDataUploaded or OnUserDataUploaded.
    hooks.UploadOrgFormulas = [this] { return m_uploadSent; };
    hooks.RequestCloudFormulas = [this] { ++m_requests; };
    m_manager->SetHooks(hooks);
    EXPECT_TRUE(m_manager->Create(CManager::IDD, nullptr));
    m_manager->ShowWindow(SW_SHOW);
    return *m_manager;
  }
  // For the list views only (all, user, organisation); the group and system views are trees and
  // are read by walking their nodes.
  std::vector<std::wstring> Labels(int view)
  {
    std::vector<std::wstring> out;
    CListCtrl& list = m_manager->GetList(view);
    for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemText(i, 0).Str());
    return out;
  }
  // Compares the complete label with its marks, so "MINE" does not find "MINE[常用]". Gives -1 when
  // no row matches.
  int Row(int view, const std::wstring& label)
  {
    const auto labels = Labels(view);
    const auto it = std::find(labels.begin(), labels.end(), label);
    return it == labels.end() ? -1 : (int)(it - labels.begin());
  }
  void View(int view)
  {
    // Indexed by the view number, so the order must stay all, group, system, user, organisation,
    // and view must lie between 0 and 4.
    const UINT ids[5] = {CManager::IDC_VIEW_ALL, CManager::IDC_VIEW_GROUP, CManager::IDC_VIEW_SYSTEM, CManager::IDC_VIEW_USER,
                         CManager::IDC_VIEW_ORG};
    m_manager->SendMessage(WM_COMMAND, MAKEWPARAM(ids[view], BN_CLICKED), 0);
  }
  // Selects a row and clicks it, as the user does.
  void Pick(int view, const std::wstring& label)
  {
    View(view);
    CListCtrl& list = m_manager->GetList(view);
    const int row = Row(view, label);
    // A missing label leaves this helper but not the test, so later checks of the test still run,
    // on the old selection.
    ASSERT_GE(row, 0) << label;
    // Earlier selections are cleared first, because the buttons follow the selection and a second
    // selected row would make the result unclear.
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Setting the state in code is not a mouse click, so the notification that a click would bring
    // is sent separately.
    Notify(view, NM_CLICK);
  }
  void Notify(int view, UINT code, int subItem = 0)
  {
    // In the same view order as the button ids above. The sender's window handle stays null, so
    // the control is known by its id alone.
    const UINT ids[5] = {CManager::IDC_LIST_ALL, CManager::IDC_TREE_GROUP, CManager::IDC_TREE_SYSTEM, CManager::IDC_LIST_USER,
                         CManager::IDC_LIST_ORG};
    NMLISTVIEW nm;
    nm.hdr = NMHDR{nullptr, ids[view], code};
    nm.iSubItem = subItem;
    m_manager->SendMessage(WM_NOTIFY, ids[view], (LPARAM)&nm);
  }
  // Sends the command straight to the dialog, past the button itself, so it arrives even when the
  // button is disabled; Enabled has to be checked separately.
  void Click(UINT id) { m_manager->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  CString Text(UINT id)
  {
    CString text;
    m_manager->GetDlgItemText((int)id, text);
    return text;
  }
  bool Enabled(UINT id) { return m_manager->GetDlgItem((int)id)->IsWindowEnabled() != 0; }
  // The dialog object lives on in m_manager after OK or Cancel, so closing is seen by the window
  // being hidden, and the chosen formula can still be asked for.
  bool Closed() { return !m_manager->IsWindowVisible(); }

  LibFolder m_folder;
  CRecordingHub m_hub;
  CFormularLib* m_lib = nullptr;
  std::unique_ptr<CManager> m_manager;
  std::vector<CString> m_boxes;
  int m_answer = IDYES;
  bool m_uploadSent = true;
  int m_requests = 0;
};

TEST_F(ManagerTest, LabelsAndTheButtonTable)
{
  // Works on a copy of the found formula. Saving a changed system formula makes a modified copy,
  // which gives the label its mark 已修改.
  CFormularContent macd(*m_lib->FindFormular(L"MACD"));
  macd.m_strContent = L"close*2;";
  ASSERT_TRUE(m_lib->SaveFormular(L"MACD", &macd));
  CFormularContent orgf(*m_lib->FindFormular(L"ORGF"));
  orgf.m_bOften = 1;
  ASSERT_TRUE(m_lib->SaveFormular(L"ORGF", &orgf));
  CManager& manager = Open();
  // The modified MACD keeps its place ahead of KDJ, the cloud formula comes before the local ones,
  // and the colour K-line comes last.
  EXPECT_EQ(Labels(CManager::ViewAll), (std::vector<std::wstring>{L"MACD[已修改]", L"KDJ[常用]", L"ORGF[常用][机构云]", L"MINE", L"ZED",
                                                                   L"KLINEA"}));
  // ORGF has left the local user formulas, so it is missing here and stands in the organisation
  // view instead.
  EXPECT_EQ(Labels(CManager::ViewUser), (std::vector<std::wstring>{L"MINE", L"ZED"}));
  EXPECT_EQ(Labels(CManager::ViewOrg), (std::vector<std::wstring>{L"ORGF[常用][机构云]"}));

  const struct
  {
    const wchar_t* label;
    bool del, modify, often, cloud;
    const wchar_t *delText, *cloudText;
  } cases[] = {
      {L"MACD[已修改]", true, true, true, false, L"恢复", L"机构云"},
      // A system formula without a modified copy disables 删除 and leaves its text as the last row left it.
      {L"KDJ[常用]", false, true, true, false, L"恢复", L"机构云"},
      {L"MINE", true, true, true, true, L"删除", L"机构云"},
      {L"ORGF[常用][机构云]", true, true, true, true, L"取消云", L"取消云"},
      {L"KLINEA", false, true, false, false, L"取消云", L"机构云"},
  };
  // The order of the cases matters, because the text of 删除 can be left over from the row before:
  // KDJ shows 恢复 after MACD, and KLINEA shows 取消云 after ORGF.
  for (const auto& c : cases) {
    Pick(CManager::ViewAll, c.label);
    EXPECT_EQ(Enabled(CManager::IDC_DELETE), c.del) << c.label;
    EXPECT_EQ(Enabled(CManager::IDC_MODIFY), c.modify) << c.label;
    EXPECT_EQ(Enabled(CManager::IDC_FAVOURITE), c.often) << c.label;
    EXPECT_EQ(Enabled(CManager::IDC_CLOUD), c.cloud) << c.label;
    if (c.delText) {
      EXPECT_EQ(Text(CManager::IDC_DELETE), c.delText) << c.label;
    }
    EXPECT_EQ(Text(CManager::IDC_CLOUD), c.cloudText) << c.label;
  }
  // The trees: groups by name, the system tree with the modified copy once.
  CTreeCtrl& system = manager.GetTree(CManager::ViewSystem);
  std::vector<std::wstring> systemNodes;
  // The loop follows the siblings and the recursion goes into the children; a null node ends both,
  // so leaves and an empty tree need no check. It is a std::function because the lambda calls
  // itself.
  std::function<void(HTREEITEM)> walk = [&](HTREEITEM node) {
    for (; node; node = system.GetNextSiblingItem(node)) {
      systemNodes.push_back(system.GetItemText(node).Str());
      walk(system.GetChildItem(node));
    }
  };
  walk(system.GetRootItem());
  EXPECT_NE(std::find(systemNodes.begin(), systemNodes.end(), L"MACD[已修改]"), systemNodes.end());
  // Together with the check before, this shows that the modified copy takes the place of the
  // original node instead of standing beside it.
  EXPECT_EQ(std::count(systemNodes.begin(), systemNodes.end(), L"MACD"), 0);

  View(CManager::ViewAll);
  manager.GetWidget()->grab().toImage().save(TestImagePath("manager.png"));
}

TEST_F(ManagerTest, AFormulaInBothCloudFilesCarriesBothCloudMarks)
{
  // One name in the user cloud file and in the organisation cloud file: the entry the search order finds
  // first (the organisation's) is labelled with both marks, in the lists and in the trees.
  AddUser(L"BOTH", L"low;", L"两处");
  // The move takes the local entry away, which frees the name for a second local BOTH that then
  // goes to the organisation's file.
  ASSERT_TRUE(m_lib->ToUserCloud(L"BOTH"));
  AddUser(L"BOTH", L"low;", L"两处");
  ASSERT_TRUE(m_lib->ToOrgCloud(L"BOTH"));
  CManager& manager = Open();
  EXPECT_GE(Row(CManager::ViewAll, L"BOTH[云指标][机构云]"), 0);
  EXPECT_GE(Row(CManager::ViewOrg, L"BOTH[云指标][机构云]"), 0);
  CTreeCtrl& groups = manager.GetTree(CManager::ViewGroup);
  bool found = false;
  std::function<void(HTREEITEM)> walk = [&](HTREEITEM node) {
    for (; node; node = groups.GetNextSiblingItem(node)) {
      // Once true, found stays true, so nodes visited later cannot undo a match.
      found = found || groups.GetItemText(node) == L"BOTH[云指标][机构云]";
      walk(groups.GetChildItem(node));
    }
  };
  walk(groups.GetRootItem());
  EXPECT_TRUE(found);
}

TEST_F(ManagerTest, RestoreDeleteModifyAndFavouriteSendTheirCodes)
{
  CFormularContent macd(*m_lib->FindFormular(L"MACD"));
  macd.m_strContent = L"close*2;";
  ASSERT_TRUE(m_lib->SaveFormular(L"MACD", &macd));
  // Saving the modified copy is preparation; its notices must not count as those of the restore.
  m_hub.m_aNotices.clear();
  Open();
  // Restore: the modified copy goes, the views hear of a change (2), the label loses its mark.
  Pick(CManager::ViewAll, L"MACD[已修改]");
  Click(CManager::IDC_DELETE);
  ASSERT_EQ(m_boxes.back(), L"确认恢复?");
  EXPECT_EQ(m_hub.m_aNotices, (std::vector<std::pair<int, std::wstring>>{{2, L"MACD"}}));
  // Row 0 again, so the restored original stands where the modified copy stood.
  EXPECT_EQ(Row(CManager::ViewAll, L"MACD"), 0);
  EXPECT_EQ(m_lib->FindFormular(L"MACD")->m_strContent, L"close;");

  // Delete: the views hear of the removal (3) while the formula is still in the library, then it goes.
  m_hub.m_aNotices.clear();
  bool presentWhenTold = false;
  // The whole set of hooks is replaced and only Broadcast is filled in, so for the rest of this
  // test no upload or download hook is set.
  m_manager->SetHooks([&] {
    CManager::T_Hooks hooks;
    hooks.Broadcast = [&](int code, const CString& name) {
      m_hub.m_aNotices.emplace_back(code, name.Str());
      // The library is asked during the notice itself, which is the one moment that shows whether
      // the views are told before or after the removal.
      presentWhenTold = m_lib->FindFormular(name) != nullptr;
    };
    return hooks;
  }());
  Pick(CManager::ViewAll, L"ZED");
  Click(CManager::IDC_DELETE);
  EXPECT_EQ(m_boxes.back(), L"确认删除?");
  EXPECT_EQ(m_hub.m_aNotices, (std::vector<std::pair<int, std::wstring>>{{3, L"ZED"}}));
  EXPECT_TRUE(presentWhenTold);
  EXPECT_EQ(m_lib->FindFormular(L"ZED"), nullptr);

  // Modify: parameters only 1, content 2, nothing nothing.
  const struct
  {
    // The two flags are what the editor reports back. The last case changes the description alone:
    // it is stored, but the views hear nothing.
    bool content, params;
    std::vector<std::pair<int, std::wstring>> notices;
  } edits[] = {{false, true, {{1, L"MINE"}}}, {true, false, {{2, L"MINE"}}}, {false, false, {}}};
  for (const auto& e : edits) {
    // Set again in each round, because the lambda refers to that round's entry of the table.
    CTaiKlineDlgEditScreenStock::SetAnswerHook([&](CTaiKlineDlgEditScreenStock& editor) {
      editor.m_bContentChanged = e.content;
      editor.m_bParamsChanged = e.params;
      editor.GetFormular()->m_strDesc = L"改过";
      return (INT_PTR)IDOK;
    });
    m_hub.m_aNotices.clear();
    Pick(CManager::ViewAll, L"MINE");
    Click(CManager::IDC_MODIFY);
    EXPECT_EQ(m_hub.m_aNotices, e.notices);
    EXPECT_EQ(m_lib->FindFormular(L"MINE")->m_strDesc, L"改过");
  }

  // A system formula marked 常用 gets a modified copy; no notice.
  m_hub.m_aNotices.clear();
  // MACD was restored above, so it carries its plain label here.
  Pick(CManager::ViewAll, L"MACD");
  Click(CManager::IDC_FAVOURITE);
  // The often mark of a system formula is kept in its modified copy, so both marks appear although
  // the content is unchanged.
  EXPECT_GE(Row(CManager::ViewAll, L"MACD[已修改][常用]"), 0);
  EXPECT_TRUE(m_hub.m_aNotices.empty());
}

TEST_F(ManagerTest, ModifyReportsAFailedCloudMoveButNotAFailedStore)
{
  // The modified-system file without a technical group cannot take the edited MACD: nothing is stored and
  // nothing is said. The organisation file without one cannot take MINE with 云指标 checked: the edit is
  // stored, the move is reported.
  WriteFile(m_folder.Path(&T_FormularPaths::m_strModify), PlainFile({OneLevel("only", 3, "")}));
  WriteFile(m_folder.Path(&T_FormularPaths::m_strOrgCloud), PlainFile({OneLevel("only", 3, "")}));
  // The library was already loaded in SetUp, so the replaced files count only after loading again.
  // ORGF goes with the old organisation file; MACD and MINE are all that this test needs.
  m_lib->LoadAll();
  Open();
  // The hook refers to this variable, so one hook serves both rounds: unchecked for MACD, checked
  // for MINE.
  bool cloud = false;
  CTaiKlineDlgEditScreenStock::SetAnswerHook([&](CTaiKlineDlgEditScreenStock& editor) {
    editor.GetFormular()->m_strDesc = L"改过";
    editor.m_bCloud = cloud ? 1 : 0;
    return (INT_PTR)IDOK;
  });
  m_boxes.clear();
  Pick(CManager::ViewAll, L"MACD");
  Click(CManager::IDC_MODIFY);
  EXPECT_TRUE(m_boxes.empty());
  // The failed store must leave no trace in memory either: the formula found afterwards still has
  // its empty description.
  EXPECT_EQ(m_lib->FindFormular(L"MACD")->m_strDesc, L"");
  cloud = true;
  Pick(CManager::ViewAll, L"MINE");
  Click(CManager::IDC_MODIFY);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], L"转为云指标失败！");
  EXPECT_EQ(m_lib->FindFormular(L"MINE")->m_strDesc, L"改过");
  // The failed move must not lose the formula; it stays among the local ones with the edit in it.
  EXPECT_TRUE(m_lib->FindFormular(L"MINE")->IsLocal());
}

TEST_F(ManagerTest, NewFormulasByKind)
{
  // Only the indicators come out with the mark 常用, although the hook never sets it; the other
  // kinds have a plain label. The cloud case stands last, so the four before it are checked while
  // nothing has made the dialog dirty.
  const struct
  {
    UINT command;
    int kind;
    const wchar_t* name;
    const wchar_t* label;
    bool cloud;
  } cases[] = {
      {CManager::ID_NEW_INDEX, 0, L"NEWIND", L"NEWIND[常用]", false},
      {CManager::ID_NEW_CONDITION, 2, L"NEWCDT", L"NEWCDT", false},
      {CManager::ID_NEW_TRADING, 3, L"NEWTRD", L"NEWTRD", false},
      {CManager::ID_NEW_CLRKLINE, 1, L"NEWCLR", L"NEWCLR", false},
      {CManager::ID_NEW_INDEX, 0, L"NEWORG", L"NEWORG[常用][机构云]", true},
  };
  CManager& manager = Open();
  for (const auto& c : cases) {
    CTaiKlineDlgEditScreenStock::SetAnswerHook([&](CTaiKlineDlgEditScreenStock& editor) {
      // Checked before the hook changes anything, so it tests the kind that the dialog gave the
      // new formula before opening the editor.
      EXPECT_EQ(editor.GetFormular()->m_iKind, c.kind);
      editor.GetFormular()->m_strName = c.name;
      editor.GetFormular()->m_strContent = L"close;";
      editor.m_bCloud = c.cloud;
      return (INT_PTR)IDOK;
    });
    m_hub.m_aNotices.clear();
    // A menu command has 0 in the high word, where a button click has its notification code.
    manager.SendMessage(WM_COMMAND, MAKEWPARAM(c.command, 0), 0);
    EXPECT_GE(Row(CManager::ViewAll, c.label), 0) << c.name;
    EXPECT_TRUE(m_hub.m_aNotices.empty());
    EXPECT_EQ(manager.IsCloudDirty(), c.cloud) << c.name;
  }
  // The current view selects the new formula.
  const int row = manager.GetList(CManager::ViewAll).GetNextItem(-1, LVNI_SELECTED);
  EXPECT_EQ(manager.GetList(CManager::ViewAll).GetItemText(row, 0), L"NEWORG[常用][机构云]");
}

TEST_F(ManagerTest, ANewIndicatorWithoutSubGroupGoesToZiBian)
{
  // Replaces the user file by one whose technical group has no sub-group at all, so the new
  // indicator finds no place ready for it.
  WriteFile(m_folder.Path(&T_FormularPaths::m_strUser), PlainFile({OneLevel("自编技术公式", 0, "")}));
  // Loading again gives the library that belongs to the new file, so m_lib is set anew. No dialog
  // is open yet that could still hold the earlier one.
  m_lib = &m_folder.Load(&m_hub);
  CManager& manager = Open();
  CTaiKlineDlgEditScreenStock::SetAnswerHook([](CTaiKlineDlgEditScreenStock& editor) {
    editor.GetFormular()->m_strName = L"LONE";
    editor.GetFormular()->m_strContent = L"close;";
    return (INT_PTR)IDOK;
  });
  manager.SendMessage(WM_COMMAND, MAKEWPARAM(CManager::ID_NEW_INDEX, 0), 0);
  ASSERT_NE(m_lib->FindFormular(L"LONE"), nullptr);
  CString group1, group2;
  // Reading the user file directly needs the shared lock. It is taken after the dialog has
  // finished its work and is held to the end of the test.
  auto lock = m_lib->LockShared();
  EXPECT_TRUE(m_lib->GetUserFile().GetGroupNamesOf(L"LONE", group1, group2));
  EXPECT_EQ(group2, L"自编");
}

TEST_F(ManagerTest, ColumnSortToggles)
{
  CManager& manager = Open();
  const struct
  {
    int column;
    std::vector<std::wstring> labels;
  } clicks[] = {
      {0, {L"ZED", L"MINE"}},
      {0, {L"MINE", L"ZED"}},
      {1, {L"MINE", L"ZED"}},  // 我的 < 最后 in code units; the direction stays ascending
  };
  for (const auto& c : clicks) {
    View(CManager::ViewUser);
    Notify(CManager::ViewUser, LVN_COLUMNCLICK, c.column);
    EXPECT_EQ(Labels(CManager::ViewUser), c.labels) << c.column;
  }
  (void)manager;
}

TEST_F(ManagerTest, SelectionKeptAcrossRebuilds)
{
  CManager& manager = Open();
  View(CManager::ViewUser);
  CListCtrl& user = manager.GetList(CManager::ViewUser);
  EXPECT_EQ(user.GetNextItem(-1, LVNI_SELECTED), 0);  // the first row, remembered
  Pick(CManager::ViewUser, L"ZED");
  Click(CManager::IDC_FAVOURITE);
  // The row is looked up again because the list was rebuilt. The label has changed from ZED to
  // ZED[常用], so a selection remembered by label text would have been lost.
  const int row = user.GetNextItem(-1, LVNI_SELECTED);
  EXPECT_EQ(user.GetItemText(row, 0), L"ZED[常用]");
  // No new pick in between: the button must act on the selection that the rebuild restored, and it
  // takes the mark off again.
  Click(CManager::IDC_FAVOURITE);
  EXPECT_EQ(user.GetItemText(user.GetNextItem(-1, LVNI_SELECTED), 0), L"ZED");
}

TEST_F(ManagerTest, SelectionModeChoosesByDoubleClickOrOK)
{
  CManager& manager = Open(true);
  EXPECT_FALSE(manager.GetDlgItem(CManager::IDC_NEW)->IsWindowVisible());
  bool edited = false;
  // Returning IDCANCEL leaves the formula unchanged; the hook only records that the editor was
  // opened.
  CTaiKlineDlgEditScreenStock::SetAnswerHook([&](CTaiKlineDlgEditScreenStock&) {
    edited = true;
    return (INT_PTR)IDCANCEL;
  });
  // A double click with the mouse still opens the editor, on the list and on a tree's formula node; 确定
  // chooses.
  CTreeCtrl& groups = manager.GetTree(CManager::ViewGroup);
  View(CManager::ViewGroup);
  HTREEITEM node = groups.GetRootItem();
  // Item data up to 2 marks a node that is no formula. The loop opens the first child each time
  // until it meets a formula, or ends with null when a branch is empty.
  while (node && groups.GetItemData(node) <= 2) {
    groups.Expand(node, TVE_EXPAND);
    node = groups.GetChildItem(node);
  }
  ASSERT_NE(node, nullptr);
  groups.EnsureVisible(node);
  // Pending layout and scrolling must be done before the rectangle is read, or the mouse would aim
  // at an old position.
  QApplication::processEvents();
  CRect nodeRect;
  // TRUE asks for the rectangle of the text alone, so its centre lies on the label and not in the
  // indent.
  ASSERT_TRUE(groups.GetItemRect(node, &nodeRect, TRUE));
  // Real mouse events go through the control, which has to turn them into its own notifications;
  // Notify would skip that part. A double click follows a complete press and release.
  guitest::SendMouse(guitest::Viewport(groups), QEvent::MouseButtonPress, QPoint(nodeRect.CenterPoint().x, nodeRect.CenterPoint().y));
  guitest::SendMouse(guitest::Viewport(groups), QEvent::MouseButtonRelease, QPoint(nodeRect.CenterPoint().x, nodeRect.CenterPoint().y));
  guitest::SendMouse(guitest::Viewport(groups), QEvent::MouseButtonDblClick, QPoint(nodeRect.CenterPoint().x, nodeRect.CenterPoint().y));
  EXPECT_TRUE(edited);
  EXPECT_FALSE(Closed());
  edited = false;
  Pick(CManager::ViewAll, L"MINE");
  CListCtrl& all = manager.GetList(CManager::ViewAll);
  CRect rowRect;
  all.GetItemRect(Row(CManager::ViewAll, L"MINE"), &rowRect, LVIR_BOUNDS);
  // The vertical middle of the rectangle picks the row; 40 only has to lie inside it horizontally.
  const QPoint row(40, rowRect.CenterPoint().y);
  guitest::SendMouse(guitest::Viewport(all), QEvent::MouseButtonPress, row);
  guitest::SendMouse(guitest::Viewport(all), QEvent::MouseButtonRelease, row);
  guitest::SendMouse(guitest::Viewport(all), QEvent::MouseButtonDblClick, row);
  EXPECT_TRUE(edited);
  EXPECT_FALSE(Closed());
  Click(IDOK);
  EXPECT_TRUE(Closed());
  // Asked after the dialog has closed, as a caller would do it.
  ASSERT_NE(manager.GetSelectedFormular(), nullptr);
  EXPECT_EQ(manager.GetSelectedFormular()->m_strName, L"MINE");

  // A group node chosen gives none.
  CManager& again = Open(true);
  View(CManager::ViewGroup);
  CTreeCtrl& tree = again.GetTree(CManager::ViewGroup);
  // The root of the group tree is a group, so OK still closes the dialog but there is no formula
  // to hand back.
  tree.SelectItem(tree.GetRootItem());
  Click(IDOK);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(again.GetSelectedFormular(), nullptr);
}

TEST_F(ManagerTest, CloudMovesAndTheLeaveQuestions)
{
  CManager& manager = Open();
  Pick(CManager::ViewAll, L"MINE");
  Click(CManager::IDC_CLOUD);
  EXPECT_TRUE(manager.IsCloudDirty());
  EXPECT_GE(Row(CManager::ViewAll, L"MINE[机构云]"), 0);
  // No new pick was made, so the move itself has to bring both button texts up to date.
  EXPECT_EQ(Text(CManager::IDC_CLOUD), L"取消云");
  EXPECT_EQ(Text(CManager::IDC_DELETE), L"取消云");

  m_answer = IDNO;
  // Cancel and OK ask different questions about the same unsent change; with the answer no, both
  // leave the dialog open.
  manager.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_FALSE(Closed());
  EXPECT_EQ(m_boxes.back(), L"您的修改的云指标未上传或者正在上传，确定退出？");
  Click(IDOK);
  EXPECT_FALSE(Closed());
  EXPECT_EQ(m_boxes.back(), L"您的修改的云指标未上传或者正在上传，确定不等待传输结果？");

  // Back out of the cloud through 删除 ("取消云"), into the same group.
  m_answer = IDYES;
  Pick(CManager::ViewAll, L"MINE[机构云]");
  Click(CManager::IDC_DELETE);
  EXPECT_GE(Row(CManager::ViewAll, L"MINE"), 0);
  CString group1, group2;
  {
    // The lock ends with this block, before the library is changed again below.
    auto lock = m_lib->LockShared();
    EXPECT_TRUE(m_lib->GetUserFile().GetGroupNamesOf(L"MINE", group1, group2));
  }
  EXPECT_EQ(group2, L"自编");

  // The button moves out of the organisation cloud only: a user cloud formula is refused and stays.
  ASSERT_TRUE(m_lib->ToUserCloud(L"ZED"));
  // ZED was moved in the library directly, without the dialog, so its lists must be refreshed
  // before the new label can be picked.
  manager.RefreshAll();
  for (UINT button : {(UINT)CManager::IDC_DELETE, (UINT)CManager::IDC_CLOUD}) {
    Pick(CManager::ViewAll, L"ZED[云指标]");
    Click(button);
    EXPECT_EQ(m_boxes.back(), L"转为云指标失败！");
    EXPECT_GE(Row(CManager::ViewAll, L"ZED[云指标]"), 0);
    // The refusal must come before any change: the formula is still in the user cloud, and the
    // second button meets the same state as the first.
    EXPECT_TRUE(m_lib->IsInUserCloud(L"ZED"));
  }
}

TEST_F(ManagerTest, UploadStateMachine)
{
  CManager& manager = Open();
  // Collects the ids of the running timers, so one comparison shows both that the expected timer
  // runs and that no other does.
  auto timers = [&] {
    std::vector<UINT_PTR> ids;
    for (const auto& t : platform::GetWindowTimers(manager.m_hWnd)) ids.push_back(t.id);
    return ids;
  };
  // An answer nobody asked for (an upload started elsewhere) is not reported.
  manager.OnUserDataUploaded();
  EXPECT_TRUE(m_boxes.empty());

  // Nothing changed: an upload leaves nothing to ask on leaving.
  Click(CManager::IDC_UPLOAD);
  // With no change to protect, the upload goes out and its time-out runs, but the dialog does not
  // enter the uploading state that the leave questions depend on.
  EXPECT_FALSE(manager.IsCloudUploading());
  EXPECT_EQ(timers(), (std::vector<UINT_PTR>{CManager::TIMER_UPLOAD_TIMEOUT}));
  manager.OnOrgDataUploaded();
  EXPECT_EQ(m_boxes.back(), L"上传机构云指标成功!");
  // The answer has to stop the time-out, or a failure would be reported after the success.
  EXPECT_TRUE(timers().empty());

  // After a change: uploading until the answer; a time-out reports and keeps asking on leaving.
  Pick(CManager::ViewAll, L"MINE");
  Click(CManager::IDC_CLOUD);
  Click(CManager::IDC_UPLOAD);
  EXPECT_TRUE(manager.IsCloudUploading());
  // The upload turns the dirty state into the uploading state; the two are not set together here.
  EXPECT_FALSE(manager.IsCloudDirty());
  // Delivers the tick at once instead of waiting for the time-out to run out.
  ASSERT_TRUE(platform::FireWindowTimer(manager.m_hWnd, CManager::TIMER_UPLOAD_TIMEOUT));
  EXPECT_EQ(m_boxes.back(), L"上传云指标超时失败！");
  EXPECT_TRUE(manager.IsCloudUploading());
  // A late answer is still accepted after the time-out, and the answer for the user's data alone
  // is enough to end the uploading state.
  manager.OnUserDataUploaded();
  EXPECT_EQ(m_boxes.back(), L"上传用户云指标成功!");
  EXPECT_FALSE(manager.IsCloudUploading());

  // Not sent: the failure message, nothing changes.
  m_uploadSent = false;
  Click(CManager::IDC_UPLOAD);
  EXPECT_EQ(m_boxes.back(), L"上传机构云指标失败!");
  // When the request was not sent there is no answer to wait for, so no time-out may be started.
  EXPECT_TRUE(timers().empty());

  // Two arrivals before the tick: one rebuild timer.
  manager.OnOrgDataReceived();
  manager.OnUserDataReceived();
  EXPECT_EQ(timers(), (std::vector<UINT_PTR>{CManager::TIMER_REBUILD}));
  ASSERT_TRUE(platform::FireWindowTimer(manager.m_hWnd, CManager::TIMER_REBUILD));
  // The tick stops its own timer, so two arrivals lead to one rebuild and not to a repeating one.
  EXPECT_TRUE(timers().empty());

  // Download with local changes asks first; No sends nothing.
  Pick(CManager::ViewAll, L"ZED");
  // Makes the dialog dirty again, which is the condition for the question before a download.
  Click(CManager::IDC_CLOUD);
  m_answer = IDNO;
  Click(CManager::IDC_DOWNLOAD);
  // The count of requests shows whether the download went out: still 0 after no, then 1 after yes.
  EXPECT_EQ(m_requests, 0);
  m_answer = IDYES;
  Click(CManager::IDC_DOWNLOAD);
  EXPECT_EQ(m_requests, 1);
}

}  // namespace

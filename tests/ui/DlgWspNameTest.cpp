// The workspace dialogs: the name checks of CDlgWspName (length, reserved words, hidden workspaces, names that
// would leave the workspace folder), overwriting a listed workspace, deleting one but never the current one;
// CDlgWorkSpaceSet's selection, restore button, the opening of a chosen file and the restoring of a shipped one.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWidget>

#include <filesystem>

#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestFolder.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "ui/DlgWorkSpaceSet.h"
#include "ui/DlgWspName.h"

namespace {

// Drives the two workspace dialogs as modeless windows: a test types or selects, calls the handler
// or sends the WM_COMMAND a click would send, then reads the dialog's public members. A shared
// base fixture hooks the message boxes, recording their texts and answering with a value the test
// can change. The name dialog gets its list from memory, while the open and restore dialog works
// on files in a temporary folder and reports through hooks that count and record. Both derived
// fixtures call the base SetUp first and the base TearDown last, so the box hook covers the whole
// life of their dialog.
T_WspFileInfo Info(const wchar_t* path, const wchar_t* title, const wchar_t* show, const wchar_t* version)
{
  T_WspFileInfo info;
  info.m_StrFilePath = path;
  info.m_StrFileTitle = title;
  info.m_StrShowName = show;
  info.m_StrVersion = version;
  return info;
}

class WorkspaceDialogTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    // The hook is global and captures this fixture, so TearDown has to clear it before the fixture
    // is gone.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return answer;
    });
  }
  void TearDown() override { platform::SetMessageBoxHook(nullptr); }

  std::vector<CString> boxes;
  // Yes by default, so a confirmation goes through unless a test sets IDNO first.
  int answer = IDYES;
};

class DlgWspNameTest : public WorkspaceDialogTest
{
protected:
  void SetUp() override
  {
    WorkspaceDialogTest::SetUp();
    // A named array is needed because the list takes its elements by non-const reference, which
    // temporaries cannot bind to. The hidden entry gets no row but still reserves its names.
    T_WspFileInfo infos[] = {Info(L"u/Mine.wsp", L"Mine", L"Mine", L"1.0"),
                             Info(L"u/std.v2.wsp", L"std.v2", L"标准", L"100.2"),  // hidden
                             Info(L"u/other.wsp", L"other", L"其他", L"1.0")};
    for (T_WspFileInfo& info : infos) list.Add(info);
    // The current path is written in another case than the listed u/Mine.wsp, so the tests depend
    // on paths being compared without regard to case.
    dialog.SetWorkspaces(list, L"U/MINE.WSP", L"qlnx");
    ASSERT_TRUE(dialog.Create(CDlgWspName::IDD, nullptr));
  }
  void TearDown() override
  {
    dialog.DestroyWindow();
    WorkspaceDialogTest::TearDown();
  }
  // An accepted name hides the dialog, so it is shown again before each OK; visibility afterwards
  // tells whether the name was refused. Clearing the boxes first makes their count belong to this
  // one attempt.
  void Ok(const wchar_t* typed)
  {
    boxes.clear();
    dialog.GetNameEdit().SetWindowText(typed);
    dialog.ShowWindow(SW_SHOW);
    dialog.OnOK();
  }
  // Setting the selection by program sends no LBN_SELCHANGE, so the notice a user's click would
  // cause is sent by hand.
  void Select(int row)
  {
    dialog.GetList().SetCurSel(row);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgWspName::IDC_LIST, LBN_SELCHANGE), 0);
  }

  CArray<T_WspFileInfo, T_WspFileInfo&> list;
  CDlgWspName dialog;
};

TEST_F(DlgWspNameTest, ListsTheVisibleWorkspacesWithTheirMarker)
{
  ASSERT_EQ(dialog.GetList().GetCount(), 2);
  CString text;
  // The hidden entry is skipped, so row 1 is the third workspace handed in. Rows therefore index
  // m_aPaths, not the original list.
  dialog.GetList().GetText(1, text);
  EXPECT_EQ(text, CString(L"其他"));
  EXPECT_EQ(dialog.GetList().GetItemRecord(0)->iMark, 10);
  EXPECT_EQ(dialog.m_aPaths, (std::vector<CString>{L"u/Mine.wsp", L"u/other.wsp"}));
  EXPECT_EQ(dialog.m_aHidden.size(), 1u);
  EXPECT_EQ(dialog.GetList().GetCurSel(), -1);

  // Rows are drawn in their colours on the grey of the list.
  dialog.ShowWindow(SW_SHOW);
  const QImage image = dialog.GetWidget()->grab().toImage();
  image.save(TestImagePath("DlgWspName.png"));
  CRect rc;
  dialog.GetList().GetWindowRect(&rc);
  dialog.ScreenToClient(&rc);
  const double ratio = image.devicePixelRatio();
  // The grab is in device pixels while the rectangle is in dialog coordinates, hence the ratio: at
  // 2.0 a point 6 below the top edge lies 12 pixels down. The mask drops the alpha byte before the
  // colours are compared.
  EXPECT_EQ(QColor(image.pixel(int((rc.right - 8) * ratio), int((rc.top + 6) * ratio))).rgb() & 0xFFFFFF, 0xC8C8C8u);
}

TEST_F(DlgWspNameTest, RefusesBadNamesWithTheirMessageAndStaysOpen)
{
  // Each row breaks one rule. Three spaces count as empty, so trimming comes before that check,
  // and the second row has 21 characters, one more than the longest name accepted.
  struct Case
  {
    const wchar_t* typed;
    const wchar_t* message;
  } cases[] = {
      {L"   ", L"名称不能为空!"},
      {L"123456789012345678901", L"名称过长!"},
      {L"a.wsp", L"名称中包含系统关键字,请重新命名!"},
      {L"x.cfm", L"名称中包含系统关键字,请重新命名!"},
      {L"默认一", L"名称中包含系统关键字,请重新命名!"},
      {L"mysystem", L"名称中包含系统关键字,请重新命名!"},
      {L"std", L"名称中包含系统关键字,请重新命名!"},   // a hidden workspace's title begins "std."
      {L"标准", L"名称中包含系统关键字,请重新命名!"},  // a hidden workspace's show name
      {L"../x", L"名称中包含系统关键字,请重新命名!"},
      {L"a/b", L"名称中包含系统关键字,请重新命名!"},
      {L"a\\b", L"名称中包含系统关键字,请重新命名!"},
      {L".x", L"名称中包含系统关键字,请重新命名!"},
      {L"a\tb", L"名称中包含系统关键字,请重新命名!"},
  };
  for (const Case& c : cases)
  {
    Ok(c.typed);
    // Exactly one box means the first failed check ends the attempt. The assertion also guards the
    // access to boxes[0] below.
    ASSERT_EQ(boxes.size(), 1u) << platform::WideToUtf8(c.typed);
    EXPECT_EQ(boxes[0], CString(c.message)) << platform::WideToUtf8(c.typed);
    EXPECT_TRUE(dialog.IsWindowVisible()) << platform::WideToUtf8(c.typed);
  }
}

TEST_F(DlgWspNameTest, AcceptsTwentyCharactersTrimmed)
{
  // With its spaces the text has 23 characters, so the limit of 20 can only be applied after
  // trimming.
  Ok(L"  12345678901234567890 ");
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(dialog.IsWindowVisible());
  EXPECT_EQ(dialog.m_StrName, CString(L"12345678901234567890"));
  // An empty target path means a new workspace; a path here would name the file to overwrite.
  EXPECT_EQ(dialog.m_StrTargetPath, CString());
}

TEST_F(DlgWspNameTest, ANameDifferingInCaseAsksToOverwriteThatWorkspace)
{
  answer = IDNO;
  Ok(L"mine");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"此文件已存在,是否覆盖?"));
  EXPECT_TRUE(dialog.IsWindowVisible());

  answer = IDYES;
  // Row 1 is the other workspace, yet the target below is row 0's file: the typed name decides
  // what is overwritten, not the selection.
  Select(1);  // whatever row is selected
  Ok(L"MINE");
  EXPECT_FALSE(dialog.IsWindowVisible());
  // The path comes from the matching list entry in its own spelling, neither from the typed MINE
  // nor from the current path U/MINE.WSP.
  EXPECT_EQ(dialog.m_StrTargetPath, CString(L"u/Mine.wsp"));
}

TEST_F(DlgWspNameTest, DeletesOtherWorkspacesButNeverTheCurrentOne)
{
  CAppTestFolder folder("dlg_wsp_delete");
  // The file must lie at the relative path the list holds for row 1, since the test checks that
  // this very file disappears.
  CAppTestFolder::Write("u/other.wsp", "x");
  auto press = [this] {
    boxes.clear();
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgWspName::IDC_DELETE, BN_CLICKED), 0);
  };
  // No row has been selected yet, so the click is answered with a request to select one.
  press();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"请选中需要删除的工作区文件"));

  Select(0);  // the current workspace, its path in another case
  press();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"不能删除当前正在使用的工作区文件"));
  EXPECT_FALSE(dialog.m_bDeleted);

  // The default answer IDYES confirms this deletion. The question quotes the show name, not the
  // file name.
  Select(1);
  press();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"确认删除文件: 其他 ?"));
  EXPECT_TRUE(dialog.m_bDeleted);
  EXPECT_FALSE(std::filesystem::exists("u/other.wsp"));
  EXPECT_EQ(dialog.GetList().GetCount(), 1);
  // The row and its path go together; if only one were removed, later rows would point at the
  // wrong file.
  EXPECT_EQ(dialog.m_aPaths.size(), 1u);
}

class DlgWorkSpaceSetTest : public WorkspaceDialogTest
{
protected:
  void SetUp() override
  {
    WorkspaceDialogTest::SetUp();
    folder = std::make_unique<CAppTestFolder>("dlg_wsp_set");
    // The shipped and the user's std.wsp share a name and differ in their version text, which
    // shows after a restore whose content is on disk. The third listed file, gone.wsp, is
    // deliberately not written.
    CAppTestFolder::Write("workspace/std.wsp", "<XMLDATA data=\"WorkSpace\" version=\"shipped\"/>");
    CAppTestFolder::Write("user/std.wsp", "<XMLDATA data=\"workspace\" version=\"mine\"/>");
    CAppTestFolder::Write("user/page.wsp", "<XMLDATA data=\"ChildFrame\"/>");
    // Paths and show names are parallel arrays: entry i of both describes row i.
    dialog.m_aPaths = {L"user/std.wsp", L"user/page.wsp", L"user/gone.wsp"};
    dialog.m_aShowNames = {L"标准", L"页面", L"没了"};
    T_WorkSpaceSetHooks hooks;
    hooks.GetCurrentWorkspace = [] { return CString(L"user/page.wsp"); };
    hooks.CloseAllPages = [this] { ++closed; };
    hooks.OpenWorkspace = [this](const CString& path) { opened.push_back(path); };
    hooks.GetSysWorkspaceFolder = [] { return CString(L"workspace"); };
    dialog.SetHooks(hooks);
    dialog.SetAppName(L"qlnx");
    ASSERT_TRUE(dialog.Create(CDlgWorkSpaceSet::IDD, nullptr));
    dialog.ShowWindow(SW_SHOW);
  }
  void TearDown() override
  {
    // The dialog goes before the folder, so its files exist as long as its window does.
    dialog.DestroyWindow();
    folder.reset();
    WorkspaceDialogTest::TearDown();
  }
  void Select(int row)
  {
    dialog.GetList().SetCurSel(row);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgWorkSpaceSet::IDC_LIST, LBN_SELCHANGE), 0);
  }

  std::unique_ptr<CAppTestFolder> folder;
  CDlgWorkSpaceSet dialog;
  int closed = 0;
  std::vector<CString> opened;
};

TEST_F(DlgWorkSpaceSetTest, SelectsTheCurrentWorkspaceAndEnablesRestoreForShippedFiles)
{
  dialog.GetWidget()->grab().toImage().save(TestImagePath("DlgWorkSpaceSet.png"));
  EXPECT_EQ(dialog.GetList().GetCurSel(), 1);
  // Restore depends on a file of the same name in the system folder: page.wsp and gone.wsp have
  // none there, std.wsp has.
  EXPECT_FALSE(dialog.GetRestoreButton().IsWindowEnabled());
  EXPECT_EQ(dialog.GetList().GetItemRecord(0)->iMark, 10);
  Select(0);
  EXPECT_TRUE(dialog.GetRestoreButton().IsWindowEnabled());
  Select(2);
  EXPECT_FALSE(dialog.GetRestoreButton().IsWindowEnabled());
}

TEST_F(DlgWorkSpaceSetTest, OpensOnlyWorkspaceDocuments)
{
  struct Case
  {
    int row;
    const wchar_t* message;
    size_t opened;
  } cases[] = {
      {1, L"文件解析出错,请选择其他工作区文件!", 0},
      {2, L"您所查看的页面文件不存在!", 0},
      {0, nullptr, 1},  // "data" compares without regard to case
  };
  for (const Case& c : cases)
  {
    boxes.clear();
    opened.clear();
    closed = 0;
    dialog.ShowWindow(SW_SHOW);
    Select(c.row);
    dialog.OnOK();
    // The pages are closed and the dialog hidden even when the file is then refused, so a failed
    // choice leaves no page open.
    EXPECT_EQ(closed, 1) << c.row;
    EXPECT_FALSE(dialog.IsWindowVisible()) << c.row;
    EXPECT_EQ(opened.size(), c.opened) << c.row;
    if (c.message)
    {
      ASSERT_EQ(boxes.size(), 1u) << c.row;
      EXPECT_EQ(boxes[0], CString(c.message));
    }
    else
    {
      EXPECT_TRUE(boxes.empty());
    }
  }
}

TEST_F(DlgWorkSpaceSetTest, RestoreReplacesTheUsersFileWithTheShippedOneAndOpensIt)
{
  Select(0);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgWorkSpaceSet::IDC_RESTORE, BN_CLICKED), 0);
  EXPECT_EQ(CAppTestFolder::Read("user/std.wsp"), "<XMLDATA data=\"WorkSpace\" version=\"shipped\"/>");
  EXPECT_EQ(closed, 1);
  // The path opened is the user's file, now holding the shipped content, and not the one in the
  // system folder. Restoring asks no question.
  EXPECT_EQ(opened, (std::vector<CString>{L"user/std.wsp"}));
  EXPECT_TRUE(boxes.empty());
}

}  // namespace

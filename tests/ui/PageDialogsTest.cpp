// The page dialogs driven as the user drives them: the name dialog's rows, its delete/restore button per row,
// its checks of the typed name; the open dialog's restore; the restore dialog; and the frame's commands that
// open them (33566 runs the new-page flow as 32905 does).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "app/MainFrame.h"
#include "ioview/CfmManager.h"
#include "ioview/MPIChildFrame.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "ui/DlgCfmName.h"
#include "ui/DlgOpenWorksheet.h"
#include "ui/DlgRestoreWkSpace.h"

namespace {

namespace fs = std::filesystem;

// The %s is a plain marker that PageText replaces, not a printf format. It stands inside the
// XMLDATA tag, so whatever goes there must be attribute text with its own leading space: "
// secret=\"1\"" gives data="ChildFrame" secret="1">.
const char* const KPage =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0.0.1\" app=\"tavrin\" data=\"ChildFrame\"%s>"
    "<ChildFrame name=\"p\" GroupId=\"1\"><TavrinView bActive=\"1\"><IoViewManager/></TavrinView></ChildFrame></XMLDATA>";

std::string PageText(const std::string& extra = "")
{
  std::string text = KPage;
  // The 2 is the length of "%s". With an empty extra the marker is simply removed, which leaves a
  // tag without further attributes.
  text.replace(text.find("%s"), 2, extra);
  return text;
}

// The path is relative, so it depends on the current directory. Its "trader" part has to match the
// user name that SetUp passes to Initialize.
fs::path UserFile(const std::string& name) { return fs::path("private/trader/workspace") / name; }

std::string PageUtf8(const CString& s) { return platform::WideToUtf8(s.Str()); }

// The open modal dialog of a class (its window may sit inside the frame the dialog draws around it).
template <class T>
T* FindModal()
{
  // Null means no modal dialog is up yet, or one of another class is. The timer callbacks below
  // take it as "try again at the next tick".
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return nullptr;
  if (auto* dialog = dynamic_cast<T*>(CWnd::FromWidget(modal, true))) return dialog;
  for (QWidget* child : modal->findChildren<QWidget*>())
    if (auto* dialog = dynamic_cast<T*>(CWnd::FromWidget(child))) return dialog;
  return nullptr;
}

// Each test starts from the same page files, a message box hook that records instead of showing,
// and a page manager initialised for "trader". Tests that need the main frame call MakeFrame
// themselves; the others create a dialog without a parent and send it commands directly.
class PageDialogsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    // The files cover the cases the dialogs tell apart: Board exists as a system page and as a
    // user's copy, 报价列表 as a system page without a copy, Mine as the user's own page, and Hidden
    // as an own page marked secret.
    TempWorkDir::WriteFile("workspace/Board.cfm", PageText());
    TempWorkDir::WriteFile("workspace/报价列表.cfm", PageText());
    TempWorkDir::WriteFile(UserFile("Board.cfm"), PageText());
    TempWorkDir::WriteFile(UserFile("Mine.cfu"), PageText());
    TempWorkDir::WriteFile(UserFile("Hidden.cfu"), PageText(" secret=\"1\""));
    // The hook reads answer when a box is raised, so a test can change it between two clicks. It
    // captures this, which is why TearDown has to remove it before the fixture goes.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r);
      return answer;
    });
    Pages().SetAppName(L"qlnx");
    Pages().Initialize(L"trader");
  }
  void TearDown() override
  {
    // The window is destroyed before its object is freed, and both before the page manager is
    // reset. The hook is removed last, so a box raised while the frame closes is still recorded
    // instead of blocking the run.
    if (frame)
    {
      frame->DestroyWindow();
      frame.reset();
    }
    Pages().Reset();
    platform::SetMessageBoxHook(nullptr);
  }
  static CCfmManager& Pages() { return CCfmManager::Instance(); }
  void MakeFrame()
  {
    T_MainFrameEnv env;
    env.GetAppName = [] { return CString(L"qlnx"); };
    frame = std::make_unique<CMainFrame>(env);
    ASSERT_TRUE(frame->LoadFrame());
    frame->MoveWindow(0, 0, 1000, 760);
    frame->ShowWindow(SW_SHOW);
  }
  static std::vector<CString> Rows(CListBox& list)
  {
    std::vector<CString> rows;
    for (int i = 0; i < list.GetCount(); ++i)
    {
      CString text;
      list.GetText(i, text);
      rows.push_back(text);
    }
    return rows;
  }
  // Gives the first row whose text matches exactly, or -1. Passed on to Select, a -1 would clear
  // the selection.
  static int RowOf(CListBox& list, const wchar_t* text)
  {
    for (int i = 0; i < list.GetCount(); ++i)
    {
      CString row;
      list.GetText(i, row);
      if (row == text) return i;
    }
    return -1;
  }
  // Selects a row as a click does: the selection, then its notification.
  static void Select(CDialog& dialog, CListBox& list, int row, UINT code = LBN_SELCHANGE)
  {
    // SetCurSel sends no notification of its own, so without the message below the dialog would
    // not learn of the new row and its buttons would keep their old state.
    list.SetCurSel(row);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), code), (LPARAM)list.GetSafeHwnd());
  }
  static void Click(CDialog& dialog, CButton& button)
  {
    // The command goes straight to the dialog, so it arrives even when the button is disabled.
    // Tests therefore check the enabled state separately. SendMessage returns after the handler
    // has run, so results can be checked at once.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED), (LPARAM)button.GetSafeHwnd());
  }

  // Declared first and so destroyed last, after the frame and the recorded boxes.
  TempWorkDir folder;
  std::vector<platform::MessageBoxRequest> boxes;
  int answer = IDOK;
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(PageDialogsTest, NameDialogListsOwnPagesThenSystemPagesWithoutSecretOnes)
{
  CDlgCfmName dialog;
  ASSERT_TRUE(dialog.Create(CDlgCfmName::IDD, nullptr));
  CListBoxEx& list = dialog.GetControls().m_List;
  const std::vector<CString> rows = Rows(list);
  // Five files give three rows: Board's two files share one row, and Hidden is left out.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], CString(L"Mine"));
  EXPECT_EQ(RowOf(list, L"Hidden"), -1);
  for (const wchar_t* system : {L"Board", L"报价列表"})
  {
    const int row = RowOf(list, system);
    // Row 0 is the own page, so system rows start at 1. The order of the two system pages is left
    // open. The assertion also stops the test before a row of -1 is used as an index.
    ASSERT_GE(row, 1) << PageUtf8(system);
    EXPECT_EQ(list.GetItemRecord(row)->iMark, KPageRowSystem);
    EXPECT_EQ(list.GetItemRecord(row)->clrText, RGB(0, 0, 255));
    EXPECT_EQ(list.GetItemRecord(row)->clrBk, RGB(200, 200, 200));
  }
  EXPECT_EQ(list.GetItemRecord(0)->iMark, KPageRowOwn);
  // Nothing is selected at the start, unlike in the open dialog, which starts on row 0.
  EXPECT_EQ(list.GetCurSel(), -1);
  CString caption;
  dialog.GetWindowText(caption);
  EXPECT_EQ(caption, CString(L"设置名称"));
  dialog.DestroyWindow();
}

TEST_F(PageDialogsTest, NameDialogButtonFollowsTheSelectedRow)
{
  CDlgCfmName dialog;
  ASSERT_TRUE(dialog.Create(CDlgCfmName::IDD, nullptr));
  T_NameListControls& c = dialog.GetControls();
  struct Case
  {
    const wchar_t* row;
    BOOL enabled;
    const wchar_t* text;
  };
  // Compares state and caption together, since the one button serves both delete and restore.
  auto check = [&](const char* what, BOOL enabled, const wchar_t* text) {
    CString shown;
    c.m_Delete.GetWindowText(shown);
    EXPECT_EQ(c.m_Delete.IsWindowEnabled(), enabled) << what;
    EXPECT_EQ(shown, CString(text)) << what;
  };
  check("no row", FALSE, L"删除");
  // An own page can be deleted, a system page with a user's copy can be restored, and a system
  // page without a copy offers neither, so the button goes back to a disabled 删除. That last case
  // follows Board, which shows that the caption is reset too.
  for (const Case& k : {Case{L"Mine", TRUE, L"删除"}, Case{L"Board", TRUE, L"恢复"}, Case{L"报价列表", FALSE, L"删除"}})
  {
    Select(dialog, c.m_List, RowOf(c.m_List, k.row));
    check(PageUtf8(k.row).c_str(), k.enabled, k.text);
  }
  dialog.DestroyWindow();
}

TEST_F(PageDialogsTest, NameDialogTrimsAndRefusesReservedNames)
{
  struct Case
  {
    const wchar_t* typed;
    const wchar_t* inMessage;  // null: accepted
  };
  // Names are trimmed before the checks: " mine " is refused as [mine], which also shows that case
  // is ignored against the existing Mine. Several others carry the refused part inside a longer
  // name, such as 默认 in a默认b. "  New page " passes and comes back as "New page".
  for (const Case& k : {Case{L"   ", nullptr}, Case{L" mine ", L"[mine]"}, Case{L"x.cfm.y", L"[x.cfm.y]"},
                        Case{L"a默认b", L"[a默认b]"}, Case{L"my qlnx", L"[my qlnx]"}, Case{L"systemic", L"[systemic]"},
                        Case{L" a/b", L"[a/b]"}, Case{L"..", L"[..]"}, Case{L"  New page ", nullptr}})
  {
    SCOPED_TRACE(PageUtf8(k.typed));
    boxes.clear();
    CDlgCfmName dialog;
    ASSERT_TRUE(dialog.Create(CDlgCfmName::IDD, nullptr));
    // Shown explicitly, because the checks below tell an accepted name from a refused one by
    // whether OK hid the dialog.
    dialog.ShowWindow(SW_SHOW);
    dialog.GetControls().m_Name.SetWindowText(k.typed);
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    // The blank case has a null inMessage just as the accepted one has, so it must be told apart
    // here. It gets a prompt with an information icon, not an error.
    const bool blank = CString(k.typed).Trim().IsEmpty();
    if (!k.inMessage && !blank)
    {
      EXPECT_TRUE(boxes.empty());
      EXPECT_FALSE(dialog.IsWindowVisible());
      EXPECT_EQ(dialog.GetName(), CString(L"New page"));
    }
    else
    {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_TRUE(dialog.IsWindowVisible());
      EXPECT_EQ(boxes[0].caption, CString(L"错误"));
      if (blank)
      {
        EXPECT_EQ(boxes[0].text, CString(L"请输入页面名称"));
        EXPECT_EQ(boxes[0].type & MB_ICONMASK, (UINT)MB_ICONINFORMATION);
      }
      else
      {
        EXPECT_NE(boxes[0].text.Find(k.inMessage), -1) << PageUtf8(boxes[0].text);
        EXPECT_EQ(boxes[0].type & MB_ICONMASK, (UINT)MB_ICONERROR);
      }
    }
    dialog.DestroyWindow();
  }
}

TEST_F(PageDialogsTest, DeletingAnOpenOwnPageLeavesItsFrameOpenUnnamed)
{
  MakeFrame();
  CMPIChildFrame* page = Pages().OpenCfm(L"Mine", false, 0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetCfmName(), CString(L"Mine"));
  CDlgCfmName dialog;
  ASSERT_TRUE(dialog.Create(CDlgCfmName::IDD, nullptr));
  T_NameListControls& c = dialog.GetControls();
  Select(dialog, c.m_List, RowOf(c.m_List, L"Mine"));
  // No comes first, to prove that the file survives it. The row stays selected, so the second
  // click acts on the same page with Yes.
  answer = IDNO;
  Click(dialog, c.m_Delete);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, CString(L"确认删除页面: Mine"));
  EXPECT_EQ(boxes[0].type & MB_DEFMASK, (UINT)MB_DEFBUTTON2);
  EXPECT_TRUE(fs::exists(UserFile("Mine.cfu")));
  answer = IDYES;
  Click(dialog, c.m_Delete);
  EXPECT_FALSE(fs::exists(UserFile("Mine.cfu")));
  EXPECT_EQ(RowOf(c.m_List, L"Mine"), -1);
  EXPECT_EQ(c.m_List.GetCurSel(), -1);
  EXPECT_FALSE(c.m_Delete.IsWindowEnabled());
  // Deleting removes the file and the row but not the open window: the frame is still counted, and
  // its empty name shows that it no longer belongs to a saved page.
  EXPECT_EQ(CCfmManager::GetOpenPageFrames().size(), 1u);
  EXPECT_TRUE(page->GetCfmName().IsEmpty());
  dialog.DestroyWindow();
}

TEST_F(PageDialogsTest, OpenDialogRestoresACopyKeepingItsRow)
{
  CDlgOpenWorksheet dialog;
  ASSERT_TRUE(dialog.Create(CDlgOpenWorksheet::IDD, nullptr));
  dialog.ShowWindow(SW_SHOW);
  T_OpenListControls& c = dialog.GetControls();
  EXPECT_EQ(c.m_List.GetCurSel(), 0);  // Mine: no copy, nothing to restore
  EXPECT_FALSE(c.m_Restore.IsWindowEnabled());
  const int board = RowOf(c.m_List, L"Board");
  Select(dialog, c.m_List, board);
  EXPECT_TRUE(c.m_Restore.IsWindowEnabled());
  answer = IDYES;
  Click(dialog, c.m_Restore);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, CString(L"提示"));
  // Restoring removes the user's copy and leaves the system file. The page therefore still exists,
  // keeps its row index, and has nothing more to restore.
  EXPECT_FALSE(fs::exists(UserFile("Board.cfm")));
  EXPECT_TRUE(fs::exists("workspace/Board.cfm"));
  EXPECT_EQ(RowOf(c.m_List, L"Board"), board);
  EXPECT_FALSE(c.m_Restore.IsWindowEnabled());
  // A double click chooses the row.
  Select(dialog, c.m_List, board, LBN_DBLCLK);
  EXPECT_FALSE(dialog.IsWindowVisible());
  EXPECT_EQ(dialog.GetName(), CString(L"Board"));
  dialog.DestroyWindow();
}

TEST_F(PageDialogsTest, OpenDialogAsksForARow)
{
  CDlgOpenWorksheet dialog;
  ASSERT_TRUE(dialog.Create(CDlgOpenWorksheet::IDD, nullptr));
  dialog.ShowWindow(SW_SHOW);
  // The dialog opens with row 0 selected, so the selection has to be cleared to reach the prompt.
  dialog.GetControls().m_List.SetCurSel(-1);
  dialog.SendMessage(WM_COMMAND, IDOK, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, CString(L"请选择打开的页面!"));
  EXPECT_EQ(boxes[0].caption, CString(L"请选择"));
  EXPECT_TRUE(dialog.IsWindowVisible());
  dialog.DestroyWindow();
}

TEST_F(PageDialogsTest, RestoreDialogWithoutCheckedRowsClosesWithoutAQuestion)
{
  CDlgRestoreWkSpace dialog;
  ASSERT_TRUE(dialog.Create(CDlgRestoreWkSpace::IDD, nullptr));
  dialog.ShowWindow(SW_SHOW);
  EXPECT_EQ(dialog.GetList().GetItemCount(), 2);
  dialog.SendMessage(WM_COMMAND, IDOK, 0);
  // With no row checked, OK closes the dialog without asking, and the user's copy of Board stays.
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(dialog.IsWindowVisible());
  EXPECT_TRUE(fs::exists(UserFile("Board.cfm")));
  dialog.DestroyWindow();
}

TEST_F(PageDialogsTest, RestoringTheActivePageReopensItFromTheSystemFile)
{
  MakeFrame();
  CMPIChildFrame* page = Pages().OpenCfm(L"Board", false, 0);
  ASSERT_NE(page, nullptr);
  // The user's copy takes precedence over the system file while it exists. The same search at the
  // end of the test must find nothing, which proves that the page was reopened from the other
  // file.
  ASSERT_NE(Pages().GetCfmOpenPath(L"Board").Find(L"/private/"), -1);
  // The frame's command: the dialog, its row of the active page checked, "恢复" and Yes.
  answer = IDYES;
  // The command below does not return until its modal dialog closes, so the timer must be running
  // beforehand. Its callback fires inside the dialog's own event loop and works the dialog from
  // there.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&poll] {
    auto* dlg = FindModal<CDlgRestoreWkSpace>();
    if (!dlg) return;
    // Stopped before OK is sent, so that a later tick cannot act on the dialog a second time.
    poll.stop();
    // A page's index in GetPages is used as its row in the list.
    for (int i = 0; i < (int)dlg->GetPages().size(); ++i)
      if (dlg->GetPages()[(size_t)i].m_strName == L"Board") dlg->GetList().SetCheck(i, TRUE);
    dlg->SendMessage(WM_COMMAND, IDOK, 0);
  });
  poll.start(5);
  frame->SendMessage(WM_COMMAND, ID_PAGE_RESTORE_SYSTEM, 0);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(fs::exists(UserFile("Board.cfm")));
  // The page is looked up again by name because the frame opened earlier may have been replaced.
  CMPIChildFrame* reopened = Pages().FindCfmFrame(L"Board");
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(Pages().GetCfmOpenPath(L"Board").Find(L"/private/"), -1);
}

TEST_F(PageDialogsTest, NewAndDeletePageCommandsMakeAndSaveANamedPage)
{
  // 删除屏幕 runs the same name dialog as 新设屏幕; its OK makes the page of the name typed too.
  MakeFrame();
  // The first case traces the whole path: " Fresh " typed, page named Fresh, saved as Fresh.cfu,
  // and found again as "fresh".
  const struct
  {
    UINT command;
    const wchar_t* typed;
    const wchar_t* name;
    const char* file;
    const wchar_t* otherCase;
  } cases[] = {{ID_PAGE_NEW, L" Fresh ", L"Fresh", "Fresh.cfu", L"fresh"},
               {ID_PAGE_DELETE, L"Other", L"Other", "Other.cfu", L"OTHER"}};
  // Counts across both cases, since the page of the first stays open during the second: one frame,
  // then two.
  size_t pages = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    QTimer poll;
    const wchar_t* typed = c.typed;
    QObject::connect(&poll, &QTimer::timeout, [&poll, typed] {
      auto* dlg = FindModal<CDlgCfmName>();
      if (!dlg) return;
      poll.stop();
      dlg->GetControls().m_Name.SetWindowText(typed);
      dlg->SendMessage(WM_COMMAND, IDOK, 0);
    });
    poll.start(5);
    frame->SendMessage(WM_COMMAND, c.command, 0);
    ASSERT_EQ(CCfmManager::GetOpenPageFrames().size(), ++pages);
    EXPECT_EQ(frame->GetActivePage()->GetCfmName(), CString(c.name));
    EXPECT_TRUE(fs::exists(UserFile(c.file)));
    // The status is a set of flags, so the own-page bit is masked out before comparing. The lookup
    // uses other letter case to show that names match regardless of it.
    EXPECT_EQ(Pages().GetCfmStatus(c.otherCase) & CCfmManager::KCfmOwnPage, CCfmManager::KCfmOwnPage);
  }
}

}  // namespace

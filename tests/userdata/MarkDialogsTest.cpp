// The mark manager and the text-mark dialog, driven without a modal loop: each is created modeless over a
// mark store on a file of the run; boxes are ticked, rows checked and buttons pressed through the dialog's
// own handlers. Popup menus and nested dialogs are answered by hooks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <fstream>

#include "features/userdata/MerchMarkManager.h"
#include "features/userdata/UserBlockManager.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WinApp.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestImages.h"
#include "tests/userdata/BlockTestModel.h"
#include "ui/DlgMarkManager.h"
#include "ui/DlgMarkText.h"

namespace {

// The initialiser runs before main, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object; the pointer exists only to give the call a place at
// namespace scope.
const auto* const g_markDialogsEnvironment = ::testing::AddGlobalTestEnvironment(new CGuiTestEnvironment);

// Keeps the codes in order of arrival, so a test can check both how often the block manager
// notified its observers and with which code.
class CMarkBlockCounter : public CObserverUserBlock
{
public:
  explicit CMarkBlockCounter(CSubjectUserBlock* subject) : CObserverUserBlock(subject) {}
  void OnUserBlockUpdate(int iCode) override { codes.push_back(iCode); }
  std::vector<int> codes;
};

class MarkDialogsTest : public ::testing::Test, public CBlockTestModel
{
protected:
  void SetUp() override
  {
    // Qt needs an application object before the first widget is made, so this comes ahead of any
    // dialog.
    EnsureGuiApplication();
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      boxes.push_back(box.text);
      return IDOK;
    });
    // Names are built from the codes, for example 名600000, which is what the name column and the
    // dialog caption are compared with.
    for (CMerch* m : {a[0], a[1], a[2], a[3], a[4], hk}) m->m_StrName = L"名" + m->m_StrCode;
    marks.SetMerchModel(&model);
    marks.SetTellDamaged(false);
    marks.LoadFile(CString(platform::Utf8ToWide((folder / "marks.xml").string())));
    // Each test begins with type 1 on 600000, 600001 and 600002, type 2 on a[3] and a text mark on
    // 00005. The row counts below follow from this: 3 rows for type 1, and 4 once type 0 or type 2
    // joins it.
    for (int i = 0; i < 3; ++i) marks.SetMark(a[i], 1);
    marks.SetMark(a[3], 2);
    marks.SetMark(hk, T_MarkData(0, L"港股观察"));
  }
  void TearDown() override
  {
    // The tests install hooks that capture their own locals by reference. Clearing them here,
    // which also happens after a failed ASSERT, keeps a later test from calling into a finished
    // one.
    platform::SetMessageBoxHook(nullptr);
    platform::SetPopupMenuHook(nullptr);
    CDialog::SetModalTestHook(nullptr);
  }
  // Column 0 holds the code, 1 the name and 2 the sign or word for the mark. Rows are returned in
  // display order.
  std::vector<CString> Column(CDlgMarkManager& dialog, int col)
  {
    std::vector<CString> out;
    for (int i = 0; i < dialog.GetList().GetItemCount(); ++i) out.push_back(dialog.GetList().GetItemText(i, col));
    return out;
  }
  void Tick(CDlgMarkManager& dialog, int type, bool on)
  {
    // The state is set before the handler is called, because the handler fills or empties the list
    // according to the box.
    dialog.GetTypeBox(type).SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
    dialog.OnTypeBox(type);
  }
  int MarkType(CMerch* merch)
  {
    // A merchandise without a mark is reported as kNone, so removal can be compared like any other
    // type.
    T_MarkData mark;
    return marks.GetMark(merch, mark) ? mark.m_iMarkType : T_MarkData::kNone;
  }

  // Declared ahead of the store, so the folder object outlives the store whose file lies in it.
  CTempFolder folder{"qlnx_markdlg"};
  CMerchMarkManager marks;
  std::vector<CString> boxes;
};

TEST_F(MarkDialogsTest, TypeBoxesFillAndEmptyTheListOnce)
{
  CDlgMarkManager dialog(nullptr, &marks);
  ASSERT_TRUE(dialog.Create(CDlgMarkManager::IDD, nullptr));
  EXPECT_EQ(dialog.GetList().GetItemCount(), 0);
  Tick(dialog, 1, true);
  auto codes = Column(dialog, 0);
  // Sorted before comparing, so the test does not depend on the order in which the rows of one
  // type are added.
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<CString>{L"600000", L"600001", L"600002"}));
  EXPECT_EQ(Column(dialog, 2), (std::vector<CString>(3, L"①")));
  Tick(dialog, 1, false);
  EXPECT_EQ(dialog.GetList().GetItemCount(), 0);
  Tick(dialog, 1, true);
  Tick(dialog, 1, true);  // a second fill adds no duplicate
  EXPECT_EQ(dialog.GetList().GetItemCount(), 3);
  Tick(dialog, 0, true);
  EXPECT_EQ(dialog.GetList().GetItemCount(), 4);
  // The last row is the new one: ticking a further type appends its rows behind those already
  // listed.
  EXPECT_EQ(Column(dialog, 1).back(), CString(L"名00005"));
  EXPECT_EQ(Column(dialog, 2).back(), CString(L"文字"));
}

TEST_F(MarkDialogsTest, ChangeMenuKeepsRowsRemovesAndWarns)
{
  CDlgMarkManager dialog(nullptr, &marks);
  ASSERT_TRUE(dialog.Create(CDlgMarkManager::IDD, nullptr));
  // Nothing ticked: a warning, no menu.
  int menus = 0;
  UINT answer = 0;
  CPoint at;
  // The answer is captured by reference and read when the menu opens, so each step below sets it
  // just before pressing the button. The counter shows whether a menu was opened at all.
  platform::SetPopupMenuHook([&](const CMenu& menu, int x, int y) {
    ++menus;
    at = CPoint(x, y);
    EXPECT_EQ(menu.GetMenuItemCount(), 9);
    return answer;
  });
  dialog.OnChangeMark();
  EXPECT_EQ(menus, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"请勾选需要改变标记的商品！"));
  dialog.OnAddToBlock();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], CString(L"请勾选要加入板块的商品！"));

  Tick(dialog, 1, true);
  const std::vector<CString> codes = Column(dialog, 0);
  // The row is looked up by code because its position is not assumed. A code that is not found
  // would give 3, which the next check catches.
  const int row = (int)(std::find(codes.begin(), codes.end(), CString(L"600001")) - codes.begin());
  ASSERT_LT(row, 3);
  dialog.GetList().SetCheck(row, TRUE);
  // ① to ② through the menu under the button: the row stays and shows ②, though only ① is ticked.
  answer = 46015;
  dialog.OnChangeMark();
  EXPECT_EQ(menus, 1);
  CRect button;
  dialog.GetChangeButton().GetWindowRect(&button);
  // The menu opens one pixel below the lower left corner of the button, in screen coordinates.
  EXPECT_EQ(at, CPoint(button.left, button.bottom + 1));
  // In the commands used here the type is the id less 46013: 46015 gives 2, 46016 gives 3 in the
  // next test, and 46013 itself is the text mark, type 0.
  EXPECT_EQ(MarkType(a[1]), 2);
  EXPECT_EQ(dialog.GetList().GetItemCount(), 3);
  EXPECT_EQ(dialog.GetList().GetItemText(row, 2), CString(L"②"));
  // Dismissed: nothing.
  answer = 0;
  dialog.OnChangeMark();
  EXPECT_EQ(MarkType(a[1]), 2);

  // "取消标记" on all three rows.
  dialog.OnCheckAll(TRUE);
  answer = 46012;
  dialog.OnChangeMark();
  // All three rows must go in one command, so removing a row while the list is being walked must
  // not skip the one after it.
  EXPECT_EQ(dialog.GetList().GetItemCount(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(MarkType(a[i]), T_MarkData::kNone) << i;
}

// The change menu acts on the ticked rows: the main window's update rules (which follow the active view's
// merchandise) neither check nor gray its items.
TEST_F(MarkDialogsTest, ChangeMenuIgnoresTheMainWindowsUpdateRules)
{
  CMDIFrameWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, L"main", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
  // One item is grayed and another checked on purpose, so if these rules reached the menu at least
  // one state below would differ from 0.
  frame.AddUpdateHandler(46012, 46019, [](CCmdUI* ui) {
    ui->Enable(ui->m_nID != 46015);
    ui->SetCheck(ui->m_nID == 46014);
  });
  CWinApp app;
  // Makes the frame the application's main window, the place from which its update rules could
  // reach the menu.
  app.m_pMainWnd = &frame;
  CDlgMarkManager dialog(nullptr, &marks);
  ASSERT_TRUE(dialog.Create(CDlgMarkManager::IDD, nullptr));
  Tick(dialog, 2, true);
  dialog.OnCheckAll(TRUE);
  std::vector<UINT> states;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) {
    // The states are read inside the hook, while the menu exists; the hook then answers with a
    // command as a user would.
    for (UINT id = 46012; id <= 46019; ++id) states.push_back(menu.GetMenuState(id, MF_BYCOMMAND));
    return UINT(46016);
  });
  dialog.OnChangeMark();
  // A state of 0 means enabled and unchecked, expected for all eight ids from 46012 to 46019.
  EXPECT_EQ(states, std::vector<UINT>(8, UINT(0)));
  EXPECT_EQ(MarkType(a[3]), 3);
  // The application gives up its pointer before the frame is destroyed, and the dialog is
  // destroyed ahead of the frame.
  app.m_pMainWnd = nullptr;
  dialog.DestroyWindow();
  frame.DestroyWindow();
}

TEST_F(MarkDialogsTest, TextCommandServesEveryTickedRowInTurn)
{
  CDlgMarkManager dialog(nullptr, &marks);
  ASSERT_TRUE(dialog.Create(CDlgMarkManager::IDD, nullptr));
  Tick(dialog, 1, true);
  Tick(dialog, 2, true);
  dialog.OnCheckAll(TRUE);
  // Four rows are listed and one is unticked, so exactly three text dialogs are expected.
  dialog.GetList().SetCheck(0, FALSE);
  std::vector<CMerch*> served;
  // Takes the place of the modal loop. The length of served after the push is the step number, so
  // the three dialogs are answered with a new text, a removal and a cancel in that order. Another
  // kind of dialog would be cancelled without being counted.
  CDialog::SetModalTestHook([&](CDialog& d) -> INT_PTR {
    auto* text = dynamic_cast<CDlgMarkText*>(&d);
    if (!text) return IDCANCEL;
    served.push_back(text->GetMerch());
    switch (served.size()) {
      case 1: text->GetEdit().SetWindowText(L"新文字"); text->OnOK(); return IDOK;  // refreshed
      case 2: text->OnDeleteMark(); return IDOK;                                     // removed
      default: text->EndDialog(IDCANCEL); return IDCANCEL;                           // left
    }
  });
  // Codes are noted before the command, since the removal shifts the rows: afterwards row 1 is
  // still before[1], but row 2 is before[3], as before[2] has gone.
  const std::vector<CString> before = Column(dialog, 0);
  dialog.ApplyMarkCommand(46013);
  ASSERT_EQ(served.size(), 3u);
  EXPECT_EQ(served[0]->m_StrCode, before[1]);
  EXPECT_EQ(served[1]->m_StrCode, before[2]);
  EXPECT_EQ(dialog.GetList().GetItemCount(), 3);
  EXPECT_EQ(dialog.GetList().GetItemText(1, 2), CString(L"文字"));
  EXPECT_EQ(dialog.GetList().GetItemText(2, 0), before[3]);
  EXPECT_EQ(MarkType(served[1]), T_MarkData::kNone);
}

TEST_F(MarkDialogsTest, AddToGroupSkipsMembersAndSavesOnce)
{
  // The stream is closed at the end of the statement, so the whole file is there for Load. The
  // group starts with 600001 as its only member.
  std::ofstream(folder / "user_blocks.xml", std::ios::binary)
    << "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA>\n"
       "<block name='自选一'><merch code='600001' market='1'/></block>\n</XMLDATA>\n";
  CUserBlockManager blocks;
  blocks.SetMerchModel(&model);
  blocks.SetFile(CString(platform::Utf8ToWide((folder / "user_blocks.xml").string())));
  ASSERT_EQ(blocks.Load(), 1);
  // Attached after the load, so only what adding to the group causes is counted.
  CMarkBlockCounter notices(&blocks);
  CDlgMarkManager dialog(nullptr, &marks, &blocks);
  // Answers the choice of a group without a dialog: the name goes into the argument, and 1 means
  // that one was chosen.
  dialog.SetChooseBlock([](CString& name) {
    name = L"自选一";
    return 1;
  });
  ASSERT_TRUE(dialog.Create(CDlgMarkManager::IDD, nullptr));
  Tick(dialog, 1, true);
  dialog.OnCheckAll(TRUE);
  dialog.OnAddToBlock();
  // Two merchandises are new to the group, yet observers hear one notice with code 1 for the whole
  // batch.
  EXPECT_EQ(notices.codes, std::vector<int>{1});
  CArray<CMerch*> members;
  blocks.GetBlockMerchs(L"自选一", members);
  ASSERT_EQ(members.GetSize(), 3);
  // The existing member keeps the first place and is not added again, so one old and two new
  // members make three.
  EXPECT_EQ(members[0], a[1]);
}

TEST_F(MarkDialogsTest, TextDialogLimitsEmptyTextDeleteAndCaption)
{
  CDlgMarkText dialog(nullptr, &marks);
  // Set before Create, because the caption and the initial text depend on the merchandise and are
  // already in place when Create returns.
  dialog.SetMerch(a[0]);  // numbered ①: the edit starts empty
  ASSERT_TRUE(dialog.Create(CDlgMarkText::IDD, nullptr));
  CString caption;
  dialog.GetWindowText(caption);
  EXPECT_EQ(caption, CString(L"标记文字 - 名600000[600000]"));
  CString text;
  dialog.GetEdit().GetWindowText(text);
  EXPECT_TRUE(text.IsEmpty());
  // Empty: no message, the dialog stays.
  dialog.OnOK();
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(dialog.GetSafeHwnd() != nullptr);
  EXPECT_EQ(MarkType(a[0]), 1);
  // 2049 characters refused; 2048 (one outside the basic plane) accepted and replacing ①.
  dialog.GetEdit().SetWindowText(CString(std::wstring(2049, L'字')));
  dialog.OnOK();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"文字标记内容不能超出2048个字符！"));
  EXPECT_EQ(MarkType(a[0]), 1);
  // The limit counts characters: 2047 plus one emoji is 2048. Where wchar_t has 16 bits the emoji
  // takes two units, so counting units would give 2049 and refuse the text.
  const std::wstring longest = std::wstring(2047, L'字') + L"\U0001F600";
  dialog.GetEdit().SetWindowText(CString(longest));
  dialog.OnOK();
  EXPECT_EQ(boxes.size(), 1u);
  // 1 stands for a stored text; the second dialog below gives 0 after a removal.
  EXPECT_EQ(dialog.GetResult(), 1);
  T_MarkData mark;
  ASSERT_EQ(marks.GetMark(a[0], mark), 1);
  EXPECT_EQ(mark, T_MarkData(0, CString(longest)));

  // A text mark opens with its text; "删除标记" removes it and gives 0.
  CDlgMarkText again(nullptr, &marks);
  again.SetMerch(hk);
  ASSERT_TRUE(again.Create(CDlgMarkText::IDD, nullptr));
  again.GetEdit().GetWindowText(text);
  EXPECT_EQ(text, CString(L"港股观察"));
  again.OnDeleteMark();
  EXPECT_EQ(again.GetResult(), 0);
  EXPECT_EQ(MarkType(hk), T_MarkData::kNone);

}

TEST_F(MarkDialogsTest, RenderedDialogs)
{
  CDlgMarkManager manager(nullptr, &marks);
  ASSERT_TRUE(manager.Create(CDlgMarkManager::IDD, nullptr));
  Tick(manager, 1, true);
  Tick(manager, 0, true);
  manager.GetList().SetCheck(1, TRUE);
  manager.ShowWindow(SW_SHOW);
  // The picture is taken after the window is shown, with both a numbered and a text mark listed
  // and one row ticked. The saved files are meant for looking at; only an empty picture of the
  // manager fails the test.
  const QImage managerPicture = manager.GetWidget()->grab().toImage();
  EXPECT_FALSE(managerPicture.isNull());
  managerPicture.save(TestImagePath("mark_manager.png"));
  CDlgMarkText text(nullptr, &marks);
  text.SetMerch(hk);
  ASSERT_TRUE(text.Create(CDlgMarkText::IDD, nullptr));
  text.ShowWindow(SW_SHOW);
  text.GetWidget()->grab().toImage().save(TestImagePath("mark_text.png"));
}

// Escape typed into the text edit closes the dialog as "取消" and changes nothing.
TEST_F(MarkDialogsTest, EscapeInTheTextEditCancels)
{
  CDlgMarkText dialog(nullptr, &marks);
  dialog.SetMerch(hk);
  bool sent = false;
  // A timer of 0 ms fires only once an event loop runs, here the one inside DoModal, so the key
  // arrives when the dialog and its edit exist.
  QTimer::singleShot(0, [&] {
    dialog.GetEdit().SetFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog.GetEdit().GetWidget(), &press);
    sent = true;
  });
  QTimer guard;
  guard.setSingleShot(true);
  // If Escape did not close the dialog, the loop would run forever. After five seconds this ends
  // it with 999, so the test fails on the result and does not hang.
  QObject::connect(&guard, &QTimer::timeout, [&] { dialog.EndDialog(999); });
  guard.start(5000);
  const INT_PTR result = dialog.DoModal();
  // Shows that the key was really delivered, so the cancel below cannot come from a dialog that
  // closed before it.
  EXPECT_TRUE(sent);
  EXPECT_EQ(result, (INT_PTR)IDCANCEL);
  T_MarkData mark;
  ASSERT_EQ(marks.GetMark(hk, mark), 1);
  EXPECT_EQ(mark, T_MarkData(0, L"港股观察"));
}

}  // namespace

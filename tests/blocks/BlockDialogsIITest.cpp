// The group dialogs over a store and a block configuration of the test: the removal choice, the owning-blocks
// window and the group manager with a scripted keyboard wizard.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/HotKey.h"
#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "ioview/IoViewMainFrame.h"
#include "model/BlockDesc.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/WindowFrame.h"
#include "tests/app/AppTestGui.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestImages.h"
#include "tests/userdata/BlockTestModel.h"
#include "ui/DlgAddGroupName.h"
#include "ui/DlgBelongBlock.h"
#include "ui/DlgGroupManager.h"
#include "ui/DlgRemoveFromBlock.h"
#include "ui/DlgSelectPlate.h"
#include "ui/DlgSyncExcel.h"

namespace {

// Registered during static initialisation, before main runs the tests. GoogleTest takes ownership
// of the environment and deletes it, so this pointer must not be deleted; it exists to give the
// call a place at namespace scope.
const auto* const g_blockDialogsEnvironment = ::testing::AddGlobalTestEnvironment(new CGuiTestEnvironment);

// The literals here are UTF-8, while the block configuration is handed over as GBK bytes, so each
// text makes the detour through wide characters.
std::string DialogsGbk(const char* utf8) { return platform::WideToGbk(platform::Utf8ToWide(utf8)); }
CString DialogsPath(const std::filesystem::path& p) { return CString(platform::Utf8ToWide(p.string())); }

// Reads the raw bytes, so a test can look for content that the loaded model does not show. A file
// that cannot be opened gives an empty string, and a later find then reports npos.
std::string DialogsSlurp(const std::filesystem::path& p)
{
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A keyboard wizard that records what the dialog asks of it; Enter sends the scripted choice to its owner.
class ScriptedWizard : public IKeyboardWizard
{
public:
  // Null while closed, although the window object lives on; the open flag, not the window handle,
  // says whether there is a wizard.
  CWnd* GetWizardWnd() override { return open ? &window : nullptr; }
  // As the program's one-shot wizard, an empty text closes it.
  void SetInputText(const CString& StrText) override
  {
    inputs.push_back(StrText);
    if (StrText.IsEmpty()) open = false;
  }
  void MoveSelection(BOOL bUp) override { moves.push_back(bUp); }
  void SetClosing(BOOL bClosing) override { closing = bClosing; }
  void SetEditBound(BOOL bBound) override { bound = bBound; }
  void OnEnterKey() override
  {
    // Counted before the check, so a test sees the Enter even when no choice is scripted and
    // nothing is sent.
    ++enters;
    if (owner && choice) {
      // A fresh heap copy for each Enter, passed as a raw pointer in the message. Nothing on this
      // side deletes it, and choice itself stays here for another Enter.
      auto* record = new CHotKey(*choice);
      // Must come before the send. SendMessage runs the owner's handler inside the call, and a
      // handler that clears its edit asks for the wizard again; with the flag still set it would
      // find the old one open instead of showing a new one.
      open = false;
      owner->SendMessage(0x500, (WPARAM)record, 0);
    }
  }

  CWnd window;
  bool open = false;
  CWnd* owner = nullptr;
  std::unique_ptr<CHotKey> choice;
  std::vector<CString> inputs;
  std::vector<BOOL> moves;
  // -1 tells "not called yet" from a real FALSE: a check that closing is false fails at -1,
  // because any nonzero value counts as true.
  BOOL closing = -1, bound = -1;
  int enters = 0;
};

// The main frame as the dialogs see it, with one wizard that is shown, handed out and closed
// again. Showing it notes the rectangle and mode and sets owner and open; GetKeyboardWizard then
// returns it until an empty text or a sent choice clears open.
class WizardFrame : public IIoViewMainFrame
{
public:
  int NextViewId() override { return ++ids; }
  void ShowKeyboardWizard(const RECT& rc, const CHotKey*, CWnd* pOwner, int iMode) override
  {
    // The window is made at the first showing and reused afterwards, since closing the wizard just
    // clears the flag and leaves the window in place.
    if (!wizard.window.GetSafeHwnd()) wizard.window.CreateEx(0, nullptr, L"wizard", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    placements.push_back(CRect(rc));
    modes.push_back(iMode);
    wizard.owner = pOwner;
    wizard.open = true;
  }
  IKeyboardWizard* GetKeyboardWizard() override { return wizard.open ? &wizard : nullptr; }
  void SetKeyboardWizardOwner(CWnd* pOwner, int) override { wizard.owner = pOwner; }
  CWnd* GetKeyboardWizardOwner() override { return wizard.owner; }
  CString GetAppName() override { return L"测试程序"; }

  ScriptedWizard wizard;
  std::vector<CRect> placements;
  std::vector<int> modes;
  int ids = 0;
};

// Gives each test its own folder, user group file, store and block configuration over the
// merchandise of CBlockTestModel. GoogleTest builds a new fixture object per test, so changes to
// groups do not leak from one test to the next.
class BlockDialogsIITest : public ::testing::Test, public CBlockTestModel
{
protected:
  void SetUp() override
  {
    // The dialogs are Qt widgets underneath, and a widget cannot be made before the application
    // object exists.
    EnsureGuiApplication();
    // Message boxes are recorded and answered at once instead of waiting for a user. The hook
    // holds this fixture's address, so TearDown has to remove it before the object goes. boxAnswer
    // is read when a box appears, so a test may change it at any time before.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      boxes.push_back(box.text);
      return boxAnswer;
    });
    a[0]->m_StrName = L"浦发银行";
    hk->m_StrName = L"汇丰控股";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // Load reads the file. The code 777777 is unknown to the model, so 自选一 shows two members
    // although the file lists three.
    std::ofstream(userFile, std::ios::binary | std::ios::trunc)
      << "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA>\n"
         "<block name='自选一' hotkey='zxy'><merch code='600000' market='1'/><merch code='00005' market='2002'/>"
         "<merch code='777777' market='1'/></block>\n"
         "<block name='自选二' hotkey='zxe'><merch code='600000' market='1'/></block>\n"
         "<block name='自选三' hotkey='zxs' server='1'><merch code='600000' market='1'/></block>\n"
         "<block name='空组' hotkey='kz'></block>\n</XMLDATA>\n";
    // The model goes in before Load, because the members of a group are pointers to its
    // merchandise, not bare codes.
    users.SetMerchModel(&model);
    users.SetFile(DialogsPath(userFile));
    ASSERT_EQ(users.Load(), 1);
    config = std::make_unique<CBlockConfig>(&users);
    config->SetMerchModel(&model);
    // Two blocks share the name 银行 under different collections (ids 100 and 200), which lets the
    // tests check what happens to equal names. Merchandise 600000 is in both and in the block 201,
    // 00005 just in 地产.
    ASSERT_EQ(config->LoadFromBytes(DialogsGbk(
                "<XMLDATA><b0 name=\"行业板块\" id=\"2\"><b1 n=\"银行\" id=\"100\"><m c=\"600000\" m=\"1\"/>"
                "<m c=\"600001\" m=\"1\"/></b1><b1 n=\"地产\" id=\"101\" s=\"1\"><m c=\"00005\" m=\"2002\"/></b1>"
                "</b0><b0 name=\"概念板块\" id=\"3\" s=\"1\"><b1 n=\"银行\" id=\"200\"><m c=\"600000\" m=\"1\"/></b1>"
                "<b1 n=\"分类\" id=\"201\" t=\"1\"><m c=\"600000\" m=\"1\"/></b1></b0></XMLDATA>")),
              1);
    SetIoViewMainFrame(&frame);
  }
  void TearDown() override
  {
    // The global pointer refers to a member of this fixture, so it is reset before the member is
    // destroyed; the two hooks are cleared so that they do not answer for a later test.
    SetIoViewMainFrame(nullptr);
    CDialog::SetModalTestHook(nullptr);
    platform::SetMessageBoxHook(nullptr);
  }

  // Reads the store, not a dialog's working copy, which makes it the check for what has really
  // been saved. An unknown group and an empty one both give an empty list, so existence needs its
  // own check.
  std::vector<CString> Codes(const CString& name)
  {
    std::vector<CString> codes;
    if (T_Block* block = users.FindBlockByName(name))
      for (INT_PTR i = 0; i < block->m_aMerchs.GetSize(); ++i) codes.push_back(block->m_aMerchs[i]->m_StrCode);
    return codes;
  }

  // The order of these members matters. userFile is built from folder, config holds the address of
  // users, and destruction runs backwards: config goes before users, and folder goes after both.
  CTempFolder folder{"qlnx_blockdialogs"};
  std::filesystem::path userFile = folder / "user_blocks.xml";
  CUserBlockManager users;
  std::unique_ptr<CBlockConfig> config;
  WizardFrame frame;
  std::vector<CString> boxes;
  int boxAnswer = IDOK;
};

// ---- removal ----

TEST_F(BlockDialogsIITest, RemovalListsTheGroupsHoldingTheMerchandise)
{
  CDlgRemoveFromBlock dialog(nullptr, config.get());
  dialog.SetMerch(a[0]);
  ASSERT_TRUE(dialog.Create(CDlgRemoveFromBlock::IDD, nullptr));
  CListCtrl& list = dialog.GetList();
  // 自选一, 自选二 and 自选三 hold 600000; 空组 has no members and gets no row. Column 0 shows the hot key,
  // column 1 the name.
  ASSERT_EQ(list.GetItemCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(list.GetCheck(i));
  EXPECT_EQ(list.GetItemText(0, 0), CString(L"zxy"));
  EXPECT_EQ(list.GetItemText(2, 1), CString(L"自选三"));
  CString caption;
  dialog.GetWindowText(caption);
  EXPECT_EQ(caption, CString(L"从自选股/板块中删除 [浦发银行]"));

  // OK with nothing ticked stays with its message.
  dialog.OnOK();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"您需要先选择要从哪些板块中移出！"));
  EXPECT_TRUE(dialog.IsWindowVisible() || dialog.GetSafeHwnd());

  // The low word of the parameter is the control id and a zero high word means a click, so this
  // takes the same way as the button. SendMessage returns after the handler has run, and the ticks
  // can be read at once.
  dialog.SendMessage(WM_COMMAND, CDlgRemoveFromBlock::IDC_TICK_ALL, 0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(list.GetCheck(i));
  dialog.SendMessage(WM_COMMAND, CDlgRemoveFromBlock::IDC_TICK_NONE, 0);
  EXPECT_FALSE(list.GetCheck(1));
  // Rows 0 and 2 with a gap between them: the result must be 自选一 and 自选三, so neither a range nor
  // the first n rows would pass.
  list.SetCheck(0);
  list.SetCheck(2);
  const QImage image = dialog.GetWidget()->grab().toImage();
  image.save(TestImagePath("remove_from_block.png"));
  dialog.OnOK();
  ASSERT_EQ(dialog.GetChosenNames().GetSize(), 2);
  EXPECT_EQ(dialog.GetChosenNames()[0], CString(L"自选一"));
  EXPECT_EQ(dialog.GetChosenNames()[1], CString(L"自选三"));
}

TEST_F(BlockDialogsIITest, RemovalOfAMerchandiseInNoGroupIsRefused)
{
  CDlgRemoveFromBlock dialog(nullptr, config.get());
  dialog.SetMerch(a[3]);
  // The refusal comes while the dialog is being created. Whether Create then reports success is
  // left open here; the message is what counts.
  const bool made = dialog.Create(CDlgRemoveFromBlock::IDD, nullptr);
  (void)made;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"该商品不属于任何自选板块！"));
  CStringArray names;
  EXPECT_EQ(CDlgRemoveFromBlock::ChooseBlocks(nullptr, names), 0);
}

// ---- owning blocks ----

struct BelongHost
{
  // The callbacks keep the address of this object, so it must outlive the dialog's use of them.
  // held plays the frame's hold on the dialog: IsHeld and Release compare pointers and do not
  // touch the dialog, which keeps them usable while it is closing.
  T_BelongBlockHost Make()
  {
    T_BelongBlockHost host;
    host.GetActiveMerch = [this] { return active; };
    host.ShowBlockInReport = [this](const T_BlockDesc& block) -> CIoViewReport* {
      // Stores a copy of the description, so it can be examined after the call has ended.
      shown.push_back(block);
      return nullptr;
    };
    host.IsHeld = [this](const CWnd* dialog) { return held == dialog; };
    host.Release = [this](const CWnd* dialog) {
      // A release by some other dialog leaves the current hold alone.
      if (held == dialog) held = nullptr;
    };
    return host;
  }
  CMerch* active = nullptr;
  const CWnd* held = nullptr;
  std::vector<T_BlockDesc> shown;
};

TEST_F(BlockDialogsIITest, OwningBlocksFollowTheActiveView)
{
  BelongHost host;
  host.active = a[0];
  auto* dialog = new CDlgBelongBlock(a[0], nullptr, host.Make(), config.get());
  ASSERT_TRUE(dialog->Create(CDlgBelongBlock::IDD, nullptr));
  // Until this assignment IsHeld answers false for the dialog, so it has to come before the first
  // timer tick is fired.
  host.held = dialog;
  CListCtrl& list = dialog->GetList();
  // By ascending id: the three groups' mirrors (from -2000 down), then 银行 once (ids 100 and 200: the lower);
  // the classification block is left out.
  std::vector<CString> names;
  for (int i = 0; i < list.GetItemCount(); ++i) names.push_back(list.GetItemText(i, 0));
  EXPECT_EQ(names, (std::vector<CString>{L"自选三", L"自选二", L"自选一", L"银行"}));
  ASSERT_EQ(list.GetItemCount(), 4);
  // The id travels as item data, and 100 shows that the lower of the two 银行 blocks was kept.
  // Column 1 is its collection and column 2 its member count: 600000 and 600001 make 2.
  EXPECT_EQ((int)list.GetItemData(3), 100);
  EXPECT_EQ(list.GetItemText(3, 1), CString(L"行业板块"));
  EXPECT_EQ(list.GetItemText(3, 2), CString(L"2"));
  CString caption;
  dialog->GetWindowText(caption);
  EXPECT_EQ(caption, CString(L"浦发银行(600000)所属板块"));
  dialog->GetWidget()->grab().toImage().save(TestImagePath("belong_block.png"));

  // The view changes: one tick later the list follows.
  host.active = hk;
  // Fires the timer by hand, so the test need not wait for real time. 00005 is in 自选一 and in 地产,
  // hence two rows afterwards.
  ASSERT_TRUE(platform::FireWindowTimer(dialog->m_hWnd, CDlgBelongBlock::KFollowTimer));
  names.clear();
  for (int i = 0; i < list.GetItemCount(); ++i) names.push_back(list.GetItemText(i, 0));
  EXPECT_EQ(names, (std::vector<CString>{L"自选一", L"地产"}));
  // No merchandise: the empty list under its own caption.
  host.active = nullptr;
  platform::FireWindowTimer(dialog->m_hWnd, CDlgBelongBlock::KFollowTimer);
  EXPECT_EQ(list.GetItemCount(), 0);
  dialog->GetWindowText(caption);
  EXPECT_EQ(caption, CString(L"该视图还没有关注商品"));
  // Unticked: nothing followed.
  host.active = a[1];
  dialog->GetFollowBox().SetCheck(BST_UNCHECKED);
  // SetCheck changes the mark without sending a click, so the command is sent separately to let
  // the dialog notice.
  dialog->SendMessage(WM_COMMAND, CDlgBelongBlock::IDC_FOLLOW, 0);
  platform::FireWindowTimer(dialog->m_hWnd, CDlgBelongBlock::KFollowTimer);
  EXPECT_EQ(list.GetItemCount(), 0);
  dialog->GetFollowBox().SetCheck(BST_CHECKED);
  dialog->SendMessage(WM_COMMAND, CDlgBelongBlock::IDC_FOLLOW, 0);
  platform::FireWindowTimer(dialog->m_hWnd, CDlgBelongBlock::KFollowTimer);
  ASSERT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(list.GetItemText(0, 0), CString(L"银行"));

  // Double click: a delivered block by id, a group by name.
  dialog->OpenRow(0);
  host.active = a[0];
  platform::FireWindowTimer(dialog->m_hWnd, CDlgBelongBlock::KFollowTimer);
  dialog->OpenRow(2);
  ASSERT_EQ(host.shown.size(), 2u);
  EXPECT_EQ(host.shown[0].m_eType, EBTLogicBlock);
  EXPECT_EQ(host.shown[0].m_iId, 100);
  EXPECT_EQ(host.shown[1].m_eType, EBTUserBlock);
  EXPECT_EQ(host.shown[1].m_StrBlockName, CString(L"自选一"));
  // Two, not three: the unknown code 777777 is not among the members passed on.
  EXPECT_EQ(host.shown[1].m_aMerchs.GetSize(), 2);

  // Esc closes: the frame lets go at once, the window goes.
  MSG esc{dialog->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_TRUE(dialog->PreTranslateMessage(&esc));
  // Polls the host and not the dialog, because the dialog pointer may no longer be valid once the
  // window has gone.
  ASSERT_TRUE(ProcessUntil([&] { return host.held == nullptr; }, 5000));
}

TEST_F(BlockDialogsIITest, OwningBlocksCloseByEnterAndTheButton)
{
  // One value serves as both the choice of the way and the failure text. VK_RETURN (13) and
  // IDCANCEL (2) differ, so the comparison below separates the two rounds.
  for (UINT how : {(UINT)VK_RETURN, (UINT)IDCANCEL}) {
    BelongHost host;
    auto* dialog = new CDlgBelongBlock(nullptr, nullptr, host.Make(), config.get());
    ASSERT_TRUE(dialog->Create(CDlgBelongBlock::IDD, nullptr));
    host.held = dialog;
    if (how == VK_RETURN) {
      MSG enter{dialog->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
      dialog->PreTranslateMessage(&enter);
    } else {
      dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }
    // The host is local to the round and the dialog's callbacks point into it, so the round must
    // not end before the dialog has let go.
    ASSERT_TRUE(ProcessUntil([&] { return host.held == nullptr; }, 5000)) << how;
  }
}

// ---- group manager ----

class GroupManagerTest : public BlockDialogsIITest
{
protected:
  // Selects rows of a list (only these).
  static void Select(CListCtrl& list, std::initializer_list<int> rows)
  {
    // Clears every row first, so the result does not depend on an earlier selection; an empty row
    // list therefore means "select nothing".
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
  // The codes as shown, in row order. This is the dialog's working copy, which may differ from the
  // store until OK.
  static std::vector<CString> ListCodes(CListCtrl& list)
  {
    std::vector<CString> codes;
    for (int i = 0; i < list.GetItemCount(); ++i) codes.push_back(list.GetItemText(i, 0));
    return codes;
  }
  // The source entry of a text.
  static int SourceEntry(CComboBox& combo, const CString& text)
  {
    // Gives the first match, or -1 when no entry has the text.
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString t;
      combo.GetLBText(i, t);
      if (t == text) return i;
    }
    return -1;
  }
  void ChooseSource(CDlgGroupManager& dialog, const CString& text)
  {
    const int entry = SourceEntry(dialog.GetSourceCombo(), text);
    // A failed ASSERT in a helper leaves just the helper. The calling test goes on with the source
    // chosen before.
    ASSERT_GE(entry, 0) << platform::WideToUtf8(text.GetString());
    dialog.GetSourceCombo().SetCurSel(entry);
    // Setting the selection from code sends no change notice, so the handler is called by hand;
    // without it the list would keep showing the former source.
    dialog.OnSourceSelChange();
  }
  void ChooseGroup(CDlgGroupManager& dialog, int i)
  {
    dialog.GetGroupCombo().SetCurSel(i);
    dialog.OnGroupSelChange();
  }
};

TEST_F(GroupManagerTest, SourcesGroupsAndTheLimit)
{
  CDlgGroupManager dialog(nullptr, &users, &model, config.get());
  ASSERT_TRUE(dialog.Create(CDlgGroupManager::IDD, nullptr));
  // Markets first, then the delivered blocks as "collection-block".
  CComboBox& sources = dialog.GetSourceCombo();
  CString text;
  sources.GetLBText(0, text);
  EXPECT_EQ(text, CString(L"上证A股"));
  // The three markets take entries 0 to 2, so a delivered block cannot come before entry 3. The
  // collection name in front keeps the two 银行 blocks apart.
  EXPECT_GE(SourceEntry(sources, L"行业板块-银行"), 3);
  EXPECT_GE(SourceEntry(sources, L"概念板块-银行"), 3);
  EXPECT_EQ(dialog.GetGroupCombo().GetCount(), 4);
  EXPECT_EQ(ListCodes(dialog.GetGroupList()), (std::vector<CString>{L"600000", L"00005"}));
  // Any group but the first, the server group included.
  EXPECT_FALSE(dialog.GetDeleteButton().IsWindowEnabled());
  for (int group : {1, 2, 3}) {
    ChooseGroup(dialog, group);
    EXPECT_TRUE(dialog.GetDeleteButton().IsWindowEnabled()) << group;
  }

  // Insertion below the selected row, in source order; what the group holds is not added again.
  ChooseGroup(dialog, 0);
  ChooseSource(dialog, L"上证A股");
  // Rows 0, 2 and 3 are 600000, 600002 and 600003. The first is already in the group and is
  // skipped; the others go in after the selected row 0, before 00005. The rows are named out of
  // order to show that the order of selecting has no influence.
  Select(dialog.GetSourceList(), {3, 0, 2});
  Select(dialog.GetGroupList(), {0});
  dialog.OnAddMerchs();
  EXPECT_EQ(ListCodes(dialog.GetGroupList()), (std::vector<CString>{L"600000", L"600002", L"600003", L"00005"}));

  // Moves stop at the ends.
  Select(dialog.GetGroupList(), {0});
  dialog.OnMoveUp();
  EXPECT_EQ(ListCodes(dialog.GetGroupList())[0], CString(L"600000"));
  // Nothing is selected anew here: the move relies on row 0 still being selected after the move up
  // that changed nothing.
  dialog.OnMoveDown();
  EXPECT_EQ(ListCodes(dialog.GetGroupList()), (std::vector<CString>{L"600002", L"600000", L"600003", L"00005"}));
  Select(dialog.GetGroupList(), {3});
  dialog.OnMoveDown();
  EXPECT_EQ(ListCodes(dialog.GetGroupList())[3], CString(L"00005"));

  // The limit: 199 + 1 accepted, 200 + 1 refused, a multiple add past 200 refused whole.
  for (int i = 0; i < 205; ++i) Add(2006, CString(std::to_wstring(10000 + i).c_str()));
  ChooseGroup(dialog, 3);  // 空组
  ChooseSource(dialog, L"创业板");
  Select(dialog.GetSourceList(), {});
  // Selected row by row, because the helper takes a fixed list of numbers. Rows 1 to 199 are 199
  // members, one below the limit.
  for (int r = 1; r <= 199; ++r) dialog.GetSourceList().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  dialog.OnAddMerchs();
  ASSERT_EQ(dialog.GetLocalMembers(3)->GetSize(), 199);
  Select(dialog.GetSourceList(), {200});
  dialog.OnAddMerchs();
  EXPECT_EQ(dialog.GetLocalMembers(3)->GetSize(), 200);
  EXPECT_TRUE(boxes.empty());
  // The group is at 200, so one more would make 201: it is refused with a message and the size
  // stays.
  Select(dialog.GetSourceList(), {201});
  dialog.OnAddMerchs();
  EXPECT_EQ(dialog.GetLocalMembers(3)->GetSize(), 200);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"超过最大商品限制, 操作不成功!"));
  // Row 199 is the last of 200, counted from 0. Removing it makes room for exactly one again.
  Select(dialog.GetGroupList(), {199});
  dialog.OnRemoveMerchs();
  dialog.OnRemoveMerchs();  // the refilled list has no selection: nothing more goes
  ASSERT_EQ(dialog.GetLocalMembers(3)->GetSize(), 199);
  // 199 + 2 = 201. One of the two would still fit, yet neither is taken.
  Select(dialog.GetSourceList(), {202, 203});
  dialog.OnAddMerchs();
  EXPECT_EQ(dialog.GetLocalMembers(3)->GetSize(), 199);
  EXPECT_EQ(boxes.size(), 2u);
  dialog.GetWidget()->grab().toImage().save(TestImagePath("group_manager.png"));
}

TEST_F(GroupManagerTest, TheServerGroupGoesByAClickOnDelete)
{
  CDlgGroupManager dialog(nullptr, &users, &model, config.get());
  ASSERT_TRUE(dialog.Create(CDlgGroupManager::IDD, nullptr));
  ChooseGroup(dialog, 2);  // 自选三, kept on the server
  ASSERT_TRUE(dialog.GetDeleteButton().IsWindowEnabled());
  // The default answer IDOK is not a yes, so the confirmation needs its own answer before the
  // click.
  boxAnswer = IDYES;
  // Clicks the widget instead of calling a handler, so the way from the button to the dialog is
  // tested too.
  QTest::mouseClick(dialog.GetDeleteButton().GetWidget(), Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"确认删除?"));
  // The group is gone from the store at once, without OK.
  EXPECT_EQ(users.FindBlockByName(L"自选三"), nullptr);
  EXPECT_EQ(dialog.GetGroupCombo().GetCount(), 3);
  // Index 2 stays selected and now means 空组, which moved up into the place of the deleted group.
  EXPECT_EQ(dialog.GetGroupCombo().GetCurSel(), 2);
}

TEST_F(GroupManagerTest, RemovalTakesTheLaterRepeat)
{
  users.AddMerchToBlock(a[1], L"自选二", 0);
  // Put straight into the member array to get the same merchandise twice in one group.
  users.FindBlockByName(L"自选二")->m_aMerchs.Add(a[0]);  // 600000, 600001, 600000
  CDlgGroupManager dialog(nullptr, &users, &model, config.get());
  ASSERT_TRUE(dialog.Create(CDlgGroupManager::IDD, nullptr));
  ChooseGroup(dialog, 1);
  ASSERT_EQ(ListCodes(dialog.GetGroupList()), (std::vector<CString>{L"600000", L"600001", L"600000"}));
  // The first 600000 is selected, but the one in row 2 goes. Taking the selected row itself would
  // leave 600001, 600000, so the order of the result tells the two apart.
  Select(dialog.GetGroupList(), {0});
  dialog.OnRemoveMerchs();
  EXPECT_EQ(ListCodes(dialog.GetGroupList()), (std::vector<CString>{L"600000", L"600001"}));
}

TEST_F(GroupManagerTest, OkStoresOnlyChangedGroupsOnceAndCancelNothing)
{
  struct Observer : CObserverUserBlock
  {
    using CObserverUserBlock::CObserverUserBlock;
    void OnUserBlockUpdate(int iCode) override { codes.push_back(iCode); }
    std::vector<int> codes;
  } observer(&users);
  {
    // Cancel after a move stores nothing; a new group made meanwhile stays.
    CDlgGroupManager dialog(nullptr, &users, &model, config.get());
    ASSERT_TRUE(dialog.Create(CDlgGroupManager::IDD, nullptr));
    // The move gives 00005, 600000 in the working copy. After Cancel the store must still have
    // 600000, 00005.
    Select(dialog.GetGroupList(), {0});
    dialog.OnMoveDown();
    // Takes the place of the modal loop: it fills in the name and confirms. Any other modal dialog
    // is answered with IDCANCEL, so an unexpected one does not block the test.
    CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
      auto* name = dynamic_cast<CDlgAddGroupName*>(&d);
      if (!name) return IDCANCEL;
      name->GetNameEdit().SetWindowText(L"新组");
      name->OnOK();
      return IDOK;
    });
    dialog.OnNewGroup();
    CDialog::SetModalTestHook(nullptr);
    EXPECT_EQ(dialog.GetGroupCombo().GetCount(), 5);
    EXPECT_EQ(dialog.GetGroupCombo().GetCurSel(), 4);
    dialog.OnCancel();
  }
  EXPECT_EQ(Codes(L"自选一"), (std::vector<CString>{L"600000", L"00005"}));
  ASSERT_NE(users.FindBlockByName(L"新组"), nullptr);
  EXPECT_EQ(users.FindBlockByName(L"新组")->m_iHeadType, 14);
  // Drops whatever notices the first part caused, so that the list afterwards holds just those of
  // the second dialog.
  observer.codes.clear();

  // OK: only 自选二 changed; one write, one notice; 自选一's unknown member stays in the file.
  CDlgGroupManager dialog(nullptr, &users, &model, config.get());
  ASSERT_TRUE(dialog.Create(CDlgGroupManager::IDD, nullptr));
  ChooseGroup(dialog, 1);
  ChooseSource(dialog, L"港股");
  // Row 0 of 港股 is 00005, which 自选二 does not hold yet; its members become 600000, 00005.
  Select(dialog.GetSourceList(), {0});
  dialog.OnAddMerchs();
  dialog.OnOK();
  EXPECT_EQ(dialog.GetSelectedGroupName(), CString(L"自选二"));
  EXPECT_EQ(observer.codes, (std::vector<int>{1}));
  EXPECT_EQ(Codes(L"自选二"), (std::vector<CString>{L"600000", L"00005"}));
  // Read from the file itself, because a code unknown to the model cannot be seen through the
  // members of the loaded group.
  const std::string file = DialogsSlurp(userFile);
  EXPECT_NE(file.find("777777"), std::string::npos);
}

TEST_F(GroupManagerTest, CodesGoThroughTheWizard)
{
  CDlgGroupManager dialog(nullptr, &users, &model, config.get());
  ASSERT_TRUE(dialog.Create(CDlgGroupManager::IDD, nullptr));
  ChooseGroup(dialog, 3);
  // Changing the text of an edit notifies its dialog, and that notice is what brings up the
  // wizard.
  dialog.GetCodeEdit().SetWindowText(L"60000");
  ASSERT_EQ(frame.modes, (std::vector<int>{0}));
  EXPECT_EQ(frame.wizard.owner, &dialog);
  EXPECT_FALSE(frame.wizard.closing);
  EXPECT_TRUE(frame.wizard.bound);
  ASSERT_FALSE(frame.wizard.inputs.empty());
  EXPECT_EQ(frame.wizard.inputs.back(), CString(L"60000"));
  CRect edit;
  dialog.GetCodeEdit().GetWindowRect(&edit);
  // The wizard sits on top of the edit, and its upper edge is measured from the edit's lower one.
  // For an edit from 300 to 320 the rectangle runs from 120 to 300.
  EXPECT_EQ(frame.placements[0].bottom, edit.top);
  EXPECT_EQ(frame.placements[0].top, edit.bottom - 200);

  // Up and Down go to the open wizard; Enter picks and the dialog stays open.
  MSG up{dialog.m_hWnd, WM_KEYDOWN, VK_UP, 0};
  // TRUE means the key was consumed and goes no further to the edit.
  EXPECT_TRUE(dialog.PreTranslateMessage(&up));
  EXPECT_EQ(frame.wizard.moves, (std::vector<BOOL>{TRUE}));
  // The choice is a merchandise given by code and market id, which the dialog has to find in the
  // model.
  frame.wizard.choice = std::make_unique<CHotKey>();
  frame.wizard.choice->m_eHotKeyType = CHotKey::EHKTMerch;
  frame.wizard.choice->m_StrParam1 = L"600004";
  frame.wizard.choice->m_iParam1 = 1;
  // With the wizard open, OK is passed on as its Enter. The choice comes back inside this call, so
  // the list is already updated when it returns. The second OnOK below finds the wizard closed and
  // stores the group.
  dialog.OnOK();
  EXPECT_EQ(frame.wizard.enters, 1);
  EXPECT_TRUE(dialog.IsWindowVisible() || dialog.GetSafeHwnd());
  EXPECT_EQ(ListCodes(dialog.GetGroupList()), (std::vector<CString>{L"600004"}));
  CString code;
  dialog.GetCodeEdit().GetWindowText(code);
  EXPECT_TRUE(code.IsEmpty());
  // The dialog's own clearing of the edit is a change like any other: it goes to a wizard, which an empty text
  // closes again.
  EXPECT_EQ(frame.modes, (std::vector<int>{0, 0}));
  EXPECT_EQ(frame.wizard.inputs.back(), CString());
  EXPECT_FALSE(frame.wizard.open);
  EXPECT_TRUE(Codes(L"空组").empty());  // stored only on OK
  dialog.OnOK();
  EXPECT_EQ(Codes(L"空组"), (std::vector<CString>{L"600004"}));
}

// ---- plate selection ----

std::vector<CString> PlateRows(CDlgSelectPlate& dialog)
{
  std::vector<CString> rows;
  for (int i = 0; i < dialog.GetList().GetItemCount(); ++i) rows.push_back(dialog.GetList().GetItemText(i, 0));
  return rows;
}

void PlateSelect(CDlgSelectPlate& dialog, int row)
{
  // Selects and focuses the row, the state a click leaves behind.
  dialog.GetList().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// A click on a tab as the control reports it.
void PlateTab(CDlgSelectPlate& dialog, int tab)
{
  // Setting the tab from code sends no notice, so the selection change is sent after it; the
  // dialog refills its list in response.
  dialog.GetTab().SetCurSel(tab);
  NMHDR change{dialog.GetTab().m_hWnd, CDlgSelectPlate::IDC_PLATE_TAB, TCN_SELCHANGE};
  dialog.SendMessage(WM_NOTIFY, CDlgSelectPlate::IDC_PLATE_TAB, (LPARAM)&change);
}

TEST_F(BlockDialogsIITest, PlateChoiceListsTheFirstCollectionAndTheMarkets)
{
  CDlgSelectPlate dialog(nullptr, config.get(), &model);
  ASSERT_TRUE(dialog.Create(CDlgSelectPlate::IDD, nullptr));
  dialog.ShowWindow(SW_SHOW);
  // Tab 0 is for the markets, tab 1 for the first collection, 行业板块, which is the one shown at the
  // start. The second collection has no tab.
  ASSERT_EQ(dialog.GetTab().GetItemCount(), 2);
  EXPECT_EQ(dialog.GetTab().GetCurSel(), 1);
  EXPECT_EQ(dialog.m_iMarketFlag, 0);
  EXPECT_EQ(PlateRows(dialog), (std::vector<CString>{L"银行", L"地产"}));
  LVITEM item{};
  item.mask = LVIF_IMAGE;
  item.iItem = 1;
  ASSERT_TRUE(dialog.GetList().GetItem(&item));
  EXPECT_EQ(item.iImage, 2);
  platform::FrameWidget(&dialog)->grab().toImage().save(TestImagePath("select_plate.png"));

  // OK without a choice warns and stays; Enter and Esc close nothing.
  dialog.OnOK();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"请选择一个物理板块或者市场!"));
  EXPECT_TRUE(dialog.IsWindowVisible());
  for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
    QTest::keyClick(dialog.GetList().GetWidget(), (Qt::Key)key);
    QTest::keyClick(dialog.GetList().GetWidget(), (Qt::Key)key, Qt::AltModifier);
    EXPECT_TRUE(dialog.IsWindowVisible()) << key;
  }
  EXPECT_EQ(boxes.size(), 1u);

  // The market tab lists every market of the model in model order.
  PlateTab(dialog, 0);
  EXPECT_EQ(dialog.m_iMarketFlag, 1);
  EXPECT_EQ(PlateRows(dialog), (std::vector<CString>{L"上证A股", L"港股", L"创业板"}));
  PlateSelect(dialog, 0);
  dialog.OnOK();
  EXPECT_FALSE(dialog.IsWindowVisible());
  // Row 0 of the market tab is the market with id 1, whose five members are those of a.
  EXPECT_EQ(dialog.m_iId, 1);
  EXPECT_EQ(dialog.m_StrName, CString(L"上证A股"));
  EXPECT_EQ(dialog.m_aMerchs.GetSize(), 5);
}

TEST_F(BlockDialogsIITest, PlateChoiceByDoubleClickAndTheMembersLater)
{
  // Runs in place of the modal loop. Row 1 is 地产; the notice carries the row as the list would
  // report it, and the id, name and members checked below show that the double click was taken. A
  // different dialog would make the cast throw.
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto& plate = dynamic_cast<CDlgSelectPlate&>(d);
    PlateSelect(plate, 1);
    NMITEMACTIVATE click{};
    click.hdr = {plate.GetList().m_hWnd, CDlgSelectPlate::IDC_PLATE_LIST, NM_DBLCLK};
    click.iItem = 1;
    plate.SendMessage(WM_NOTIFY, CDlgSelectPlate::IDC_PLATE_LIST, (LPARAM)&click);
    return IDOK;
  });
  CDlgSelectPlate dialog(nullptr, config.get(), &model);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_iMarketFlag, 0);
  EXPECT_EQ(dialog.m_iId, 101);
  EXPECT_EQ(dialog.m_StrName, CString(L"地产"));
  ASSERT_EQ(dialog.m_aMerchs.GetSize(), 1);
  EXPECT_EQ(dialog.m_aMerchs[0], hk);

  // Refreshing the members later by kind and id.
  const struct
  {
    int id, marketFlag, found, count;
  } cases[] = {{100, 0, 1, 2}, {101, 0, 1, 1}, {999, 0, 0, -1}, {2006, 1, 1, 1}, {1, 1, 1, 5}, {7, 1, 0, -1}};
  for (const auto& c : cases) {
    CArray<CMerch*> out;
    // One entry is put in beforehand to tell replacing from appending: for id 100 the size must be
    // 2, not 3. For an unknown id the single entry has to remain.
    out.Add(nullptr);
    EXPECT_EQ(CDlgSelectPlate::GetPlateMerchs(c.id, c.marketFlag, out, config.get(), &model), c.found) << c.id;
    EXPECT_EQ(out.GetSize(), c.found ? c.count : 1) << c.id;  // untouched when not found
  }
}

TEST_F(BlockDialogsIITest, PlateChoiceWithoutCollectionsHasOnlyTheMarketTab)
{
  // Nothing is loaded into this configuration, so there is no collection to make a tab of, and the
  // choice starts on the markets.
  CBlockConfig empty(&users);
  empty.SetMerchModel(&model);
  CDlgSelectPlate dialog(nullptr, &empty, &model);
  ASSERT_TRUE(dialog.Create(CDlgSelectPlate::IDD, nullptr));
  EXPECT_EQ(dialog.GetTab().GetItemCount(), 1);
  EXPECT_EQ(dialog.m_iMarketFlag, 1);
  EXPECT_EQ(PlateRows(dialog).size(), 3u);
}

// ---- Excel synchronisation ----

bool SyncHolds(const T_SyncExcelBlock& block, const CMerch* merch)
{
  // Compares pointers, so another object with the same market and code does not count.
  for (INT_PTR i = 0; i < block.m_Block.m_aMerchs.GetSize(); ++i)
    if (block.m_Block.m_aMerchs[i] == merch) return true;
  return false;
}

// Adds two blocks for the synchronisation dialog: 同步一 with the 5 merchandises of a, and 同步二 with
// those 5 and 5 more. That gives the figures in the captions: 2 blocks and 15 members, where a
// merchandise in both blocks counts twice.
class SyncExcelTest : public BlockDialogsIITest
{
protected:
  void SetUp() override
  {
    // Runs first, as it sets up the application and the store that the rest of the fixture relies
    // on.
    BlockDialogsIITest::SetUp();
    // Codes 600010 to 600014, clear of the 600000 to 600004 in use.
    for (int i = 0; i < 5; ++i) more[i] = Add(1, CString(L"60001") + CString(std::to_wstring(i).c_str()));
    for (int i = 1; i < 5; ++i) a[i]->m_StrName = CString(L"股票") + CString(std::to_wstring(i).c_str());
    T_SyncExcelBlock first, second;
    first.m_Block.m_StrName = L"同步一";
    for (CMerch* m : a) first.m_Block.m_aMerchs.Add(m);
    second.m_Block.m_StrName = L"同步二";
    for (CMerch* m : a) second.m_Block.m_aMerchs.Add(m);
    for (CMerch* m : more) second.m_Block.m_aMerchs.Add(m);
    // Just one block gets a heading, so a test can see that it survives the editing.
    second.m_aHeads.Add(T_HeadInfo(L"名称", 80));
    current.Add(first);
    current.Add(second);
  }
  void TearDown() override
  {
    // The menu hook is not among those the base class clears, and would go on answering in later
    // tests.
    platform::SetPopupMenuHook(nullptr);
    BlockDialogsIITest::TearDown();
  }
  static CString Caption(CDialog& d)
  {
    CString text;
    d.GetWindowText(text);
    return text;
  }
  // The right button on an item, the menu answering with the removal (or nothing).
  static void RightClick(CDlgSyncExcel& d, HTREEITEM item, bool choose = true)
  {
    // Answers the popup menu with the removal command, or with 0, which stands for a menu closed
    // without a choice.
    platform::SetPopupMenuHook([choose](const CMenu&, int, int) -> UINT { return choose ? CDlgSyncExcel::ID_SYNC_REMOVE : 0; });
    // An item under a closed parent is not visible and has no rectangle, so there would be no
    // point to click on.
    if (HTREEITEM parent = d.GetTree().GetParentItem(item)) d.GetTree().Expand(parent, TVE_EXPAND);
    CRect rc;
    d.GetTree().GetItemRect(item, &rc, TRUE);
    CPoint at = rc.CenterPoint();
    // The rectangle is relative to the tree, while the handler takes a screen position.
    d.GetTree().ClientToScreen(&at);
    d.OnTreeRightClick(at);
  }
  // The member item of a block (by position) or the block item itself (member -1).
  static HTREEITEM Item(CDlgSyncExcel& d, int block, int member)
  {
    // Walks from the root at each call, because a removal changes the tree and positions shift.
    // Gives null when the position is past the end, which the tests use to check that a block is
    // gone.
    HTREEITEM item = d.GetTree().GetRootItem();
    for (int i = 0; i < block && item; ++i) item = d.GetTree().GetNextSiblingItem(item);
    if (member < 0 || !item) return item;
    item = d.GetTree().GetChildItem(item);
    for (int i = 0; i < member && item; ++i) item = d.GetTree().GetNextSiblingItem(item);
    return item;
  }

  CMerch* more[5] = {};
  CArray<T_SyncExcelBlock> current;
};

TEST_F(SyncExcelTest, CaptionCountsAndRemovalsFollowTheTree)
{
  CDlgSyncExcel dialog;
  dialog.SetEditedBlocks(current);
  ASSERT_TRUE(dialog.Create(CDlgSyncExcel::IDD, nullptr));
  dialog.ShowWindow(SW_SHOW);
  EXPECT_EQ(Caption(dialog), CString(L"Excel同步管理(2-15)"));
  EXPECT_EQ(dialog.GetTree().GetItemText(Item(dialog, 1, -1)), CString(L"同步二"));
  EXPECT_EQ(dialog.GetTree().GetItemText(Item(dialog, 0, 0)), CString(L"浦发银行"));
  EXPECT_TRUE(dialog.GetTree().GetStyle() & TVS_HASLINES);
  dialog.GetTree().Expand(Item(dialog, 0, -1), TVE_EXPAND);
  dialog.GetWidget()->grab().toImage().save(TestImagePath("sync_excel.png"));

  // The menu left without a choice removes nothing.
  RightClick(dialog, Item(dialog, 1, 2), false);
  EXPECT_EQ(Caption(dialog), CString(L"Excel同步管理(2-15)"));
  // A member: out of its block only.
  RightClick(dialog, Item(dialog, 1, 2));
  EXPECT_EQ(Caption(dialog), CString(L"Excel同步管理(2-14)"));
  ASSERT_EQ(dialog.GetEditedBlocks()[1].m_Block.m_aMerchs.GetSize(), 9);
  // a[2] was taken out, so a[3] has moved up to position 2, while the same merchandise in 同步一 is
  // untouched.
  EXPECT_EQ(dialog.GetEditedBlocks()[1].m_Block.m_aMerchs[2], a[3]);
  EXPECT_EQ(dialog.GetEditedBlocks()[0].m_Block.m_aMerchs.GetSize(), 5);
  // The last member of a block takes the block with it.
  for (int i = 0; i < 4; ++i) RightClick(dialog, Item(dialog, 0, 0));
  EXPECT_EQ(Caption(dialog), CString(L"Excel同步管理(2-10)"));
  RightClick(dialog, Item(dialog, 0, 0));
  EXPECT_EQ(Caption(dialog), CString(L"Excel同步管理(1-9)"));
  EXPECT_EQ(dialog.GetTree().GetItemText(Item(dialog, 0, -1)), CString(L"同步二"));
  EXPECT_EQ(Item(dialog, 1, -1), nullptr);
  // A whole block.
  RightClick(dialog, Item(dialog, 0, -1));
  EXPECT_EQ(Caption(dialog), CString(L"Excel同步管理(0-0)"));
  EXPECT_EQ(dialog.GetEditedBlocks().GetSize(), 0);
}

TEST_F(SyncExcelTest, EditBlocksHandsBackOnlyAConfirmedChange)
{
  const struct
  {
    bool remove;
    INT_PTR answer;
    int result;
  } cases[] = {{false, IDOK, 0}, {true, IDOK, 1}, {true, IDCANCEL, 0}};
  for (const auto& c : cases) {
    CDialog::SetModalTestHook([&c](CDialog& d) -> INT_PTR {
      auto& sync = dynamic_cast<CDlgSyncExcel&>(d);
      // Takes a[0] out of 同步二, leaving 9 of its 10 members.
      if (c.remove) RightClick(sync, Item(sync, 1, 0));
      if (c.answer == IDOK) sync.OnOK(); else sync.OnCancel();
      return c.answer;
    });
    CArray<T_SyncExcelBlock> result;
    T_SyncExcelBlock marker;
    // The marker shows whether the result was written: it must still be there after a 0 and be
    // replaced by the two edited blocks after a 1.
    marker.m_Block.m_StrName = L"原样";
    result.Add(marker);
    CDlgSyncExcel dialog;
    EXPECT_EQ(dialog.EditBlocks(current, result), c.result) << c.remove << c.answer;
    if (c.result) {
      ASSERT_EQ(result.GetSize(), 2);
      EXPECT_EQ(result[1].m_Block.m_aMerchs.GetSize(), 9);
      EXPECT_EQ(result[1].m_aHeads.GetSize(), 1);
      EXPECT_FALSE(SyncHolds(result[1], a[0]));
    } else {
      ASSERT_EQ(result.GetSize(), 1);
      EXPECT_EQ(result[0].m_Block.m_StrName, CString(L"原样"));
    }
  }
  // Members compare as sets, by market and code when the pointers differ.
  CArray<T_SyncExcelBlock> reordered;
  reordered.Copy(current);
  // Swaps the first and the last of the ten members: the same set in another order, which is not a
  // change.
  std::swap(reordered[1].m_Block.m_aMerchs[0], reordered[1].m_Block.m_aMerchs[9]);
  EXPECT_FALSE(CDlgSyncExcel::IsChanged(reordered, current));
  CMerch twin(markets[1]);
  // A separate object with the market id and code of a[0]. A comparison by pointer alone would
  // call this a change.
  twin.m_iMarketId = a[0]->m_iMarketId;
  twin.m_StrCode = a[0]->m_StrCode;
  reordered[0].m_Block.m_aMerchs[0] = &twin;
  EXPECT_FALSE(CDlgSyncExcel::IsChanged(reordered, current));
  // The members still match, so the name by itself must be enough to count as a change.
  reordered[0].m_Block.m_StrName = L"别名";
  EXPECT_TRUE(CDlgSyncExcel::IsChanged(reordered, current));
}

TEST_F(SyncExcelTest, MovesToTheFrameCornerUnlessTheFrameHasNoSize)
{
  CWnd frameWnd;
  // A frame within the screen (windows are kept on the screen they open on).
  ASSERT_TRUE(frameWnd.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(60, 40, 760, 580), nullptr, 0));
  {
    CDlgSyncExcel dialog(&frameWnd);
    dialog.SetEditedBlocks(current);
    ASSERT_TRUE(dialog.Create(CDlgSyncExcel::IDD, &frameWnd));
    CRect own;
    dialog.GetWindowRect(&own);
    // The lower right corner of the dialog meets that of the frame, which spans 60, 40 to 760,
    // 580.
    EXPECT_EQ(own.right, 760);
    EXPECT_EQ(own.bottom, 580);
  }
  frameWnd.MoveWindow(0, 0, 0, 0);
  CDlgSyncExcel dialog(&frameWnd);
  ASSERT_TRUE(dialog.Create(CDlgSyncExcel::IDD, &frameWnd));
  CRect own;
  dialog.GetWindowRect(&own);
  // Moving to the corner of a frame of no size at 0, 0 would put the right edge at 0, so any other
  // value shows that the move was left out.
  EXPECT_NE(own.right, 0);
  frameWnd.DestroyWindow();
}

}  // namespace

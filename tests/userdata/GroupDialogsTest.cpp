// The group dialogs driven without modal loops: the settings dialog's checks, the add-to-group dialog's
// buttons and the group manager's edits, each against a store on a file of the test.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <fstream>

#include "common/HotKey.h"
#include "features/userdata/UserBlockManager.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestImages.h"
#include "tests/userdata/BlockTestModel.h"
#include "ui/DlgAddGroupName.h"
#include "ui/DlgAddToBlock.h"
#include "ui/DlgBlockSet.h"
#include "ui/DlgUserBlockManager.h"

namespace {

class GroupDialogsTest : public ::testing::Test, public CBlockTestModel
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      boxes.push_back(box.text);
      return answer;
    });
    std::ofstream(file, std::ios::binary)
      << "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA>\n"
         "<block name='默认组合' server='1'><merch code='600003' market='1'/><merch code='00005' market='2002'/></block>\n"
         "<block name='自选二' color='255'><merch code='600000' market='1'/><merch code='600001' market='1'/>"
         "<merch code='600002' market='1'/></block>\n</XMLDATA>\n";
    store.SetMerchModel(&model);
    store.SetFile(CString(platform::Utf8ToWide(file.string())));
    ASSERT_EQ(store.Load(), 1);
  }
  void TearDown() override
  {
    platform::SetMessageBoxHook(nullptr);
    CDialog::SetModalTestHook(nullptr);
  }

  std::vector<CString> Codes(const CString& name)
  {
    CArray<CMerch*> merchs;
    store.GetBlockMerchs(name, merchs);
    std::vector<CString> codes;
    for (INT_PTR i = 0; i < merchs.GetSize(); ++i) codes.push_back(merchs[i]->m_StrCode);
    return codes;
  }

  static QImage Grab(CWnd& wnd)
  {
    QWidget* widget = wnd.GetWidget();
    return widget ? widget->grab().toImage() : QImage();
  }

  CTempFolder folder{"qlnx_groupdlg"};
  std::filesystem::path file = folder / "user_blocks.xml";
  CUserBlockManager store;
  std::vector<CString> boxes;
  int answer = IDOK;
};

TEST_F(GroupDialogsTest, BlockSettingsCheckTheNameInOrder)
{
  markets[1]->m_StrName = L"上证A股";
  model.m_aBreeds[0]->m_StrName = L"上海";
  const struct
  {
    int mode;
    const wchar_t* opening;
    const wchar_t* name;
    const wchar_t* hotKey;  // null: what the name gives
    const wchar_t* refusal;  // null: accepted
  } cases[] = {
    {0, L"", L"", L"", L"名称或快捷键不能为空."},
    {0, L"", L"新组", L"", L"名称或快捷键不能为空."},
    {0, L"", L"一二三四五六七八九十一二三四五六七八九十", nullptr, nullptr},
    {0, L"", L"一二三四五六七八九十一二三四五六七八九十一", nullptr, L"名称过长"},
    {0, L"", L"上证a股", nullptr, L"与 [上海] [上证a股] 重复,不能添加."},
    {0, L"", L"自选二", nullptr, L"与已有板块名称重复."},
    {1, L"自选二", L"自选二", L"zxe", nullptr},
    {1, L"默认组合", L"自选二", nullptr, L"与已有板块名称重复."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.name));
    boxes.clear();
    CDlgBlockSet dialog;
    dialog.SetMerchModel(&model);
    dialog.SetBlockManager(&store);
    dialog.SetEditMode(c.mode);
    dialog.m_StrName = c.opening;
    ASSERT_TRUE(dialog.Create(CDlgBlockSet::IDD, nullptr));
    dialog.GetNameEdit().SetWindowText(c.name);
    if (c.hotKey) dialog.GetHotKeyEdit().SetWindowText(c.hotKey);
    dialog.OnOK();
    if (c.refusal) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], CString(c.refusal));
    } else {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(dialog.m_StrName, CString(c.name));
    }
  }
}

TEST_F(GroupDialogsTest, BlockSettingsHotKeyFollowsTheNameAndAClearedColourIsNone)
{
  CDlgBlockSet dialog;
  dialog.SetBlockManager(&store);
  dialog.SetMerchModel(&model);
  dialog.SetEditMode(0);
  dialog.SetColor(0x0000FF);
  dialog.SetHead(3);
  ASSERT_TRUE(dialog.Create(CDlgBlockSet::IDD, nullptr));
  EXPECT_EQ(dialog.GetHeadCombo().GetCurSel(), 3);
  EXPECT_EQ(dialog.GetShowColorCheck().GetCheck(), BST_CHECKED);
  EXPECT_TRUE(dialog.GetColorBox().IsWindowEnabled());
  dialog.GetNameEdit().SetWindowText(L"银行股");
  CString hotKey;
  dialog.GetHotKeyEdit().GetWindowText(hotKey);
  EXPECT_FALSE(hotKey.IsEmpty());
  testimages::RunFolder();
  Grab(dialog).save(TestImagePath("block_set.png"));
  dialog.GetShowColorCheck().SetCheck(BST_UNCHECKED);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgBlockSet::IDC_SHOW_COLOR, BN_CLICKED),
                     (LPARAM)dialog.GetShowColorCheck().m_hWnd);
  EXPECT_FALSE(dialog.GetColorBox().IsWindowEnabled());
  dialog.OnOK();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ((unsigned)dialog.GetColor(), 0xFF000000u);
  EXPECT_EQ(dialog.m_StrHotKey, hotKey);
}

TEST_F(GroupDialogsTest, GroupNameRefusesOnlyATakenName)
{
  struct Case
  {
    const wchar_t* name;
    bool ends;
  };
  // An empty name closes the dialog: the store then takes no group without a name.
  for (const Case& c : {Case{L"", true}, Case{L"新组", true}, Case{L"自选二", false}, Case{L"默认组合", false}}) {
    boxes.clear();
    CDlgAddGroupName dialog;
    dialog.SetBlockManager(&store);
    ASSERT_TRUE(dialog.Create(CDlgAddGroupName::IDD, nullptr));
    dialog.GetNameEdit().SetWindowText(c.name);
    dialog.OnOK();
    EXPECT_EQ(dialog.HasEnded() != FALSE, c.ends) << platform::WideToUtf8(c.name);
    EXPECT_EQ(boxes, c.ends ? std::vector<CString>{} : std::vector<CString>{L"与已存在组合重名, 请输入其他名称."});
  }
  T_Block unnamed;
  EXPECT_EQ(store.AddBlock(unnamed), 0);
  boxes.clear();
  // A name differing only in case is accepted in column-set mode.
  CDlgAddGroupName columns;
  columns.m_iMode = CDlgAddGroupName::ModeColumnSet;
  columns.m_aExistingNames.Add(L"Abc");
  ASSERT_TRUE(columns.Create(CDlgAddGroupName::IDD, nullptr));
  columns.GetNameEdit().SetWindowText(L"abc");
  columns.OnOK();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(columns.GetName(), CString(L"abc"));
}

TEST_F(GroupDialogsTest, AddToGroupButtonsNewGroupAndDelete)
{
  CDlgAddToBlock dialog(nullptr, &store);
  ASSERT_TRUE(dialog.Create(CDlgAddToBlock::IDD, nullptr));
  ASSERT_EQ(dialog.GetList().GetItemCount(), 2);
  // The first row, the server group, is selected: it cannot be deleted.
  EXPECT_EQ(dialog.GetList().GetNextItem(-1, LVNI_SELECTED), 0);
  EXPECT_TRUE(dialog.GetOkButton().IsWindowEnabled());
  EXPECT_FALSE(dialog.GetDeleteButton().IsWindowEnabled());
  dialog.GetList().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  dialog.GetList().SetItemState(0, 0, LVIS_SELECTED);
  EXPECT_TRUE(dialog.GetDeleteButton().IsWindowEnabled());

  // A new group is made through the name dialog, selected, and OK returns it.
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto* name = dynamic_cast<CDlgAddGroupName*>(&d);
    if (!name) return IDCANCEL;
    name->GetNameEdit().SetWindowText(L"新组");
    name->OnOK();
    return IDOK;
  });
  dialog.OnNewGroup();
  CDialog::SetModalTestHook(nullptr);
  ASSERT_NE(store.FindBlockByName(L"新组"), nullptr);
  ASSERT_EQ(dialog.GetList().GetItemCount(), 3);
  const int row = dialog.GetList().GetNextItem(-1, LVNI_SELECTED);
  EXPECT_EQ(dialog.GetList().GetItemText(row, 0), CString(L"新组"));
  testimages::RunFolder();
  Grab(dialog).save(TestImagePath("add_to_block.png"));

  // Delete asks first; No keeps the group.
  answer = IDNO;
  dialog.OnDeleteGroup();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"您确认删除板块[新组]？"));
  EXPECT_NE(store.FindBlockByName(L"新组"), nullptr);
  answer = IDYES;
  dialog.OnDeleteGroup();
  EXPECT_EQ(store.FindBlockByName(L"新组"), nullptr);
  EXPECT_EQ(dialog.GetList().GetItemCount(), 2);
  // The deleted row took the selection with it: no other row is chosen in its place.
  EXPECT_EQ(dialog.GetList().GetNextItem(-1, LVNI_SELECTED), -1);
  EXPECT_FALSE(dialog.GetOkButton().IsWindowEnabled());

  // OK hands back the selected group as stored.
  dialog.GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  dialog.GetList().SetItemState(1, 0, LVIS_SELECTED);
  dialog.OnOK();
  EXPECT_EQ(dialog.GetChosenBlock().m_StrName, CString(L"默认组合"));
}

TEST_F(GroupDialogsTest, ManagerEditsGoToTheStoreAndTheWizardFeedsIt)
{
  CDlgUserBlockManager dialog(nullptr, &store, &model);
  ASSERT_TRUE(dialog.Create(CDlgUserBlockManager::IDD, nullptr));
  EXPECT_TRUE(dialog.GetRoutingHolder().IsHeld());
  ASSERT_EQ(dialog.GetTree().GetCount(), 2u);
  // The first group is selected and listed; it is the server group, so it cannot be deleted.
  EXPECT_EQ(dialog.GetList().GetItemCount(), 2);
  EXPECT_FALSE(dialog.GetDeleteBlockButton().IsWindowEnabled());

  // The second group: three members, in its colour, each row under the name the interface shows (the
  // display name before the short name; nothing when the model knows no name).
  a[0]->m_StrText5 = L"浦发银行";
  a[0]->m_StrName = L"浦发";
  a[1]->m_StrName = L"白云机场";
  HTREEITEM second = dialog.GetTree().GetNextSiblingItem(dialog.GetTree().GetRootItem());
  dialog.GetTree().SelectItem(second);
  ASSERT_EQ(dialog.GetList().GetItemCount(), 3);
  EXPECT_EQ(dialog.GetList().GetItemText(0, 0), CString(L"浦发银行"));
  EXPECT_EQ(dialog.GetList().GetItemText(1, 0), CString(L"白云机场"));
  EXPECT_EQ(dialog.GetList().GetItemText(2, 0), CString());
  EXPECT_TRUE(dialog.GetDeleteBlockButton().IsWindowEnabled());
  testimages::RunFolder();
  const QImage image = Grab(dialog);
  image.save(TestImagePath("user_block_manager.png"));
  // Some text of the list is drawn in the group's red.
  bool red = false;
  for (int y = 0; y < image.height() && !red; ++y)
    for (int x = image.width() / 2; x < image.width() && !red; ++x) {
      const QColor c = image.pixelColor(x, y);
      red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }
  EXPECT_TRUE(red);

  // A merchandise from the wizard joins once; another kind of record is only freed.
  auto post = [&](int type, const wchar_t* code, int market) {
    auto* key = new CHotKey;
    key->m_eHotKeyType = type;
    key->m_StrParam1 = code;
    key->m_iParam1 = market;
    key->m_StrSummary = CString(code) + L" 金桥";
    dialog.SendMessage(CDlgUserBlockManager::UM_KeyboardResult, (WPARAM)key, 0);
  };
  post(CHotKey::EHKTMerch, L"600004", 1);
  post(CHotKey::EHKTMerch, L"600004", 1);
  post(CHotKey::EHKTBlock, L"600003", 1);
  EXPECT_EQ(Codes(L"自选二"), (std::vector<CString>{L"600000", L"600001", L"600002", L"600004"}));
  EXPECT_EQ(dialog.GetList().GetItemCount(), 4);
  EXPECT_EQ(dialog.GetList().GetItemText(3, 0), CString(L"600004 金桥"));  // the record's own text

  // Moves at the ends change nothing; a move in the middle reaches the file.
  dialog.GetList().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  dialog.OnMoveMerch(true);
  EXPECT_EQ(Codes(L"自选二").front(), CString(L"600000"));
  dialog.OnMoveMerch(false);
  EXPECT_EQ(Codes(L"自选二"), (std::vector<CString>{L"600001", L"600000", L"600002", L"600004"}));
  EXPECT_EQ(dialog.GetList().GetNextItem(-1, LVNI_SELECTED), 1);

  // Removing without a question.
  dialog.OnDeleteMerch(false);
  EXPECT_EQ(Codes(L"自选二"), (std::vector<CString>{L"600001", L"600002", L"600004"}));
  EXPECT_TRUE(boxes.empty());

  // A refused add (a name the settings dialog passed but the store cannot take) leaves no tree item.
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto* set = dynamic_cast<CDlgBlockSet*>(&d);
    if (!set) return IDCANCEL;
    set->m_StrName = L"新组";
    set->m_StrHotKey = L"xz";
    return IDOK;
  });
  dialog.OnAddBlock();
  EXPECT_EQ(dialog.GetTree().GetCount(), 3u);
  EXPECT_NE(store.FindBlockByName(L"新组"), nullptr);
  EXPECT_TRUE(dialog.GetRoutingHolder().IsHeld());  // taken back after the settings dialog
  CUserBlockManager empty;
  CDlgUserBlockManager refused(nullptr, &empty, &model);
  ASSERT_TRUE(refused.Create(CDlgUserBlockManager::IDD, nullptr));
  refused.OnAddBlock();
  EXPECT_EQ(refused.GetTree().GetCount(), 0u);
  CDialog::SetModalTestHook(nullptr);

  // Deleting asks first.
  dialog.GetTree().SelectItem(second);
  answer = IDYES;
  dialog.OnDeleteBlock();
  EXPECT_EQ(store.FindBlockByName(L"自选二"), nullptr);
  EXPECT_EQ(dialog.GetTree().GetCount(), 2u);

  // Esc lets the wizard and the routing go.
  dialog.OnCancel();
}

}  // namespace

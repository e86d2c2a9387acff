// The minimal block chooser and the group-name dialog, driven without a modal loop: each is created
// modeless, items are selected as a user would, and OK is pressed through the dialog's own handler.
#include <gtest/gtest.h>

#include <fstream>

#include "features/userdata/UserBlockManager.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/userdata/BlockTestModel.h"
#include "ui/BlockSelect.h"
#include "ui/DlgAddGroupName.h"

namespace {

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CGuiTestEnvironment);

class BlockDialogsTest : public ::testing::Test, public CBlockTestModel
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      boxes.push_back(box.text);
      return IDOK;
    });
    std::ofstream(file, std::ios::binary)
      << "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA>\n"
         "<block name='默认组合' server='1'><merch code='600003' market='1'/><merch code='00005' market='2002'/></block>\n"
         "<block name='自选二'/>\n</XMLDATA>\n";
    store.SetMerchModel(&model);
    store.SetFile(CString(platform::Utf8ToWide(file.string())));
    ASSERT_EQ(store.Load(), 1);
  }
  void TearDown() override { platform::SetMessageBoxHook(nullptr); }

  CTempFolder folder{"qlnx_blockdlg"};
  std::filesystem::path file = folder / "user_blocks.xml";
  CUserBlockManager store;
  std::vector<CString> boxes;
};

TEST_F(BlockDialogsTest, ChooserAnswersAMarketByIdWithItsMerchandise)
{
  T_BlockDesc none;
  CBlockSelect dialog(none, &model, nullptr, &store);
  ASSERT_TRUE(dialog.Create(CBlockSelect::IDD, nullptr));
  // Nothing chosen: OK says so and the dialog stays.
  EXPECT_EQ(dialog.GetTree().GetSelectedItem(), nullptr);
  dialog.OnOK();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"请您先选中板块"));
  EXPECT_TRUE(dialog.IsWindowVisible() || dialog.m_hWnd);

  // A breed item is no block.
  HTREEITEM breed = dialog.GetTree().GetRootItem();
  ASSERT_NE(breed, nullptr);
  EXPECT_EQ(dialog.GetTree().GetItemText(breed), CString(L"上海"));
  dialog.GetTree().SelectItem(breed);
  dialog.OnOK();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], CString(L"请您选择正确板块"));

  // Two markets share the name "创业板" elsewhere; the chooser goes by id.
  HTREEITEM gemItem = dialog.FindMarketItem(2006);
  ASSERT_NE(gemItem, nullptr);
  EXPECT_EQ(dialog.GetTree().GetItemText(gemItem), CString(L"创业板"));
  dialog.GetTree().SelectItem(gemItem);
  dialog.OnOK();
  const T_BlockDesc& desc = dialog.GetBlockDesc();
  EXPECT_EQ(desc.m_eType, EBTMarket);
  EXPECT_EQ(desc.m_iId, 2006);
  EXPECT_EQ(desc.m_pMarket, markets[2006]);
  EXPECT_EQ(desc.m_StrBlockName, CString(L"创业板"));
  // A market comes without a list of members: the report takes the market's own.
  EXPECT_EQ(desc.m_aMerchs.GetSize(), 0);
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(BlockDialogsTest, ChooserOpensOnTheGroupsPageAndAnswersAGroupByName)
{
  T_BlockDesc shown;
  shown.m_eType = EBTUserBlock;
  shown.m_StrBlockName = L"默认组合";
  CBlockSelect dialog(shown, &model, nullptr, &store);
  ASSERT_TRUE(dialog.Create(CBlockSelect::IDD, nullptr));
  // The groups' page, nothing chosen on it yet; its items are all leaves.
  EXPECT_EQ(dialog.GetActivePage(), dialog.GetKindPage(EBTUserBlock));
  EXPECT_EQ(dialog.GetActivePage()->GetTitle(), CString(L"用户板块"));
  EXPECT_EQ(dialog.GetTree().GetSelectedItem(), nullptr);
  HTREEITEM group = dialog.FindUserBlockItem(L"默认组合");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(dialog.GetTree().GetParentItem(group), nullptr);
  dialog.GetTree().SelectItem(group);
  dialog.OnOK();
  const T_BlockDesc& desc = dialog.GetBlockDesc();
  EXPECT_EQ(desc.m_eType, EBTUserBlock);
  EXPECT_EQ(desc.m_iId, -1);
  EXPECT_EQ(desc.m_StrBlockName, CString(L"默认组合"));
  // Named only: the report reads the group's members from the store.
  EXPECT_EQ(desc.m_aMerchs.GetSize(), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(BlockDialogsTest, GroupNameDialogRefusesNamesThatExist)
{
  struct Case
  {
    int mode;
    const wchar_t* name;
    const wchar_t* refusal;  // null: accepted
  };
  const Case cases[] = {
    {CDlgAddGroupName::ModeColumnSet, L"我的栏目", L"名称已存在, 请输入其他名称."},
    {CDlgAddGroupName::ModeColumnSet, L"我的栏目X", nullptr},
    {CDlgAddGroupName::ModeColumnSet, L"自选二", nullptr},  // groups do not count for column sets
    {CDlgAddGroupName::ModeGroup, L"自选二", L"与已存在组合重名, 请输入其他名称."},
    {CDlgAddGroupName::ModeGroup, L"自选三", nullptr},
  };
  for (const Case& c : cases) {
    boxes.clear();
    CDlgAddGroupName dialog;
    dialog.m_iMode = c.mode;
    dialog.m_aExistingNames.Add(L"我的栏目");
    dialog.SetBlockManager(&store);
    ASSERT_TRUE(dialog.Create(CDlgAddGroupName::IDD, nullptr));
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, CString(c.mode == CDlgAddGroupName::ModeColumnSet ? L"栏目名称" : L"组合名称"));
    dialog.GetNameEdit().SetWindowText(c.name);
    dialog.OnOK();
    if (c.refusal) {
      ASSERT_EQ(boxes.size(), 1u) << c.name;
      EXPECT_EQ(boxes[0], CString(c.refusal));
      EXPECT_TRUE(dialog.IsWindowVisible() || dialog.m_hWnd);
    } else {
      EXPECT_TRUE(boxes.empty()) << c.name;
      EXPECT_EQ(dialog.GetName(), CString(c.name));
    }
  }
}

}  // namespace

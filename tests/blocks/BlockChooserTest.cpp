// The block chooser over the process's block configuration: delivered blocks by collection, answered as
// kind 4 with their members; a block gone with a reload is refused.
#include <gtest/gtest.h>

#include "features/blocks/BlockConfig.h"
#include "features/blocks/BlockDescs.h"
#include "common/HotKey.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/userdata/BlockTestModel.h"
#include "ui/BlockSelect.h"

namespace {

const auto* const g_chooserEnvironment = ::testing::AddGlobalTestEnvironment(new CGuiTestEnvironment);

std::string ChooserGbk(const char* utf8) { return platform::WideToGbk(platform::Utf8ToWide(utf8)); }

class BlockChooserTest : public ::testing::Test, public CBlockTestModel
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      boxes.push_back(box.text);
      return IDOK;
    });
    config = CBlockConfig::Instance();
    config->SetMerchModel(&model);
    ASSERT_EQ(config->LoadFromBytes(ChooserGbk(
                "<XMLDATA><b0 name=\"行业板块\" id=\"2\"><b1 n=\"银行\" id=\"100\"><m c=\"600001\" m=\"1\"/>"
                "<m c=\"600002\" m=\"1\"/></b1><b1 n=\"地产\" id=\"101\" s=\"1\"><m c=\"00005\" m=\"2002\"/></b1>"
                "</b0></XMLDATA>")),
              1);
  }
  void TearDown() override
  {
    platform::SetMessageBoxHook(nullptr);
    CBlockConfig::DeleteInstance();
  }

  CBlockConfig* config = nullptr;
  std::vector<CString> boxes;
};

TEST_F(BlockChooserTest, DeliveredBlocksAreChosenByIdWithTheirMembers)
{
  T_BlockDesc shown;
  shown.m_eType = EBTLogicBlock;
  shown.m_iId = 100;
  CBlockSelect dialog(shown, &model);
  ASSERT_TRUE(dialog.Create(CBlockSelect::IDD, nullptr));
  HTREEITEM item = dialog.GetTree().GetSelectedItem();
  ASSERT_EQ(item, dialog.FindLogicBlockItem(100));
  EXPECT_EQ(dialog.GetTree().GetItemText(item), CString(L"银行"));
  // The collection itself is no block.
  dialog.GetTree().SelectItem(dialog.GetTree().GetParentItem(item));
  dialog.OnOK();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"请您选择正确板块"));
  dialog.GetTree().SelectItem(item);
  dialog.OnOK();
  const T_BlockDesc& desc = dialog.GetBlockDesc();
  EXPECT_EQ(desc.m_eType, EBTLogicBlock);
  EXPECT_EQ(desc.m_iId, 100);
  EXPECT_EQ(desc.m_StrBlockName, CString(L"银行"));
  ASSERT_EQ(desc.m_aMerchs.GetSize(), 2);
  EXPECT_EQ(desc.m_aMerchs[0], a[1]);
}

TEST_F(BlockChooserTest, ABlockGoneWithAReloadIsRefused)
{
  CBlockSelect dialog(T_BlockDesc(), &model);
  ASSERT_TRUE(dialog.Create(CBlockSelect::IDD, nullptr));
  HTREEITEM item = dialog.FindLogicBlockItem(101);
  ASSERT_NE(item, nullptr);
  config->LoadFromBytes("<XMLDATA/>");
  dialog.GetTree().SelectItem(item);
  dialog.OnOK();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"请您选择正确板块"));
}

TEST_F(BlockChooserTest, WizardEntriesNameTheirBlocks)
{
  CHotKey key;
  key.m_eHotKeyType = CHotKey::EHKTLogicBlock;
  key.m_iParam2 = 101;
  T_BlockDesc desc;
  ASSERT_TRUE(MakeWizardBlockDesc(key, desc));
  EXPECT_EQ(desc.m_eType, EBTLogicBlock);
  EXPECT_EQ(desc.m_StrBlockName, CString(L"地产"));
  ASSERT_EQ(desc.m_aMerchs.GetSize(), 1);
  EXPECT_EQ(desc.m_aMerchs[0], hk);
  key.m_iParam2 = 999;
  EXPECT_FALSE(MakeWizardBlockDesc(key, desc));
  key.m_eHotKeyType = CHotKey::EHKTMerch;
  EXPECT_FALSE(MakeWizardBlockDesc(key, desc));
}

}  // namespace

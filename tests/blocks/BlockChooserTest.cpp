// The block chooser over the process's block configuration: delivered blocks by collection, answered as
// kind 4 with their members; a block gone with a reload is refused.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "features/blocks/BlockConfig.h"
#include "features/blocks/BlockDescs.h"
#include "common/HotKey.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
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

TEST_F(BlockChooserTest, TheSheetOpensOnThePageOfTheShownKind)
{
  struct Case
  {
    int kind;
    int page;  // 0 markets, 1 delivered blocks, 2 groups
  };
  const Case cases[] = {{EBTMarket, 0}, {EBTLogicBlock, 1}, {EBTUserBlock, 2}, {EBTNone, 0}, {EBTSelectStock, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    T_BlockDesc shown;
    shown.m_eType = (E_BlockType)c.kind;
    CBlockSelect dialog(shown, &model);
    ASSERT_TRUE(dialog.Create(CBlockSelect::IDD, nullptr));
    EXPECT_EQ(dialog.GetActiveIndex(), c.page);
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"选择板块"));
    ASSERT_EQ(dialog.GetPageCount(), 3);
    EXPECT_EQ(dialog.GetPage(0)->GetTitle(), CString(L"物理板块"));
    EXPECT_EQ(dialog.GetPage(1)->GetTitle(), CString(L"股票板块"));
    EXPECT_EQ(dialog.GetPage(2)->GetTitle(), CString(L"用户板块"));
    // No Apply; OK and Cancel in its room.
    CWnd* apply = dialog.GetDlgItem(ID_APPLY_NOW);
    EXPECT_TRUE(!apply || (!apply->IsWindowVisible() && !apply->IsWindowEnabled()));
  }
}

TEST_F(BlockChooserTest, OkFollowsWhetherTheSelectionIsALeaf)
{
  CBlockSelect dialog(T_BlockDesc(), &model);
  ASSERT_TRUE(dialog.Create(CBlockSelect::IDD, nullptr));
  CWnd* ok = dialog.GetDlgItem(IDOK);
  ASSERT_NE(ok, nullptr);
  // Nothing selected: OK answers with a word.
  EXPECT_TRUE(ok->IsWindowEnabled());
  HTREEITEM market = dialog.FindMarketItem(2002);
  ASSERT_NE(market, nullptr);
  HTREEITEM breed = dialog.GetTree().GetParentItem(market);
  EXPECT_EQ(dialog.GetTree().GetItemText(breed), CString(L"香港"));
  dialog.GetTree().SelectItem(breed);
  EXPECT_FALSE(ok->IsWindowEnabled());
  dialog.GetTree().SelectItem(market);
  EXPECT_TRUE(ok->IsWindowEnabled());
  // The delivered blocks' page: a collection disables OK, a block enables it.
  HTREEITEM block = dialog.FindLogicBlockItem(100);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(dialog.GetActiveIndex(), 1);
  dialog.GetTree().SelectItem(dialog.GetTree().GetParentItem(block));
  EXPECT_EQ(dialog.GetTree().GetItemText(dialog.GetTree().GetSelectedItem()), CString(L"行业板块"));
  EXPECT_FALSE(ok->IsWindowEnabled());
  dialog.GetTree().SelectItem(block);
  EXPECT_TRUE(ok->IsWindowEnabled());

  testimages::RunFolder();
  QWidget* widget = dialog.GetWidget();
  ASSERT_NE(widget, nullptr);
  const QImage image = widget->grab().toImage();
  image.save(TestImagePath("block_chooser.png"));
  // The tree shows the strip's pictures: the blue of the block picture left of the collection's name.
  bool blue = false;
  for (int y = 30; y < 70 && y < image.height() && !blue; ++y)
    for (int x = 0; x < 60 && x < image.width() && !blue; ++x) {
      const QColor c = image.pixelColor(x, y);
      blue = c.blue() > 150 && c.red() < 100 && c.green() < 140;
    }
  EXPECT_TRUE(blue);

  // The OK button of the sheet chooses.
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(dialog.GetBlockDesc().m_eType, EBTLogicBlock);
  EXPECT_EQ(dialog.GetBlockDesc().m_iId, 100);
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

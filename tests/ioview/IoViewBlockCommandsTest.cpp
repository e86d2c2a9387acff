// The block commands of a view that is no chart, against the process's user-block store in a folder of the run:
// 35146 (Alt+Z) adds the view's merchandise (a report's selected rows) to the server group, 35148 (Ctrl+Z) to
// the group picked in the add-to-group dialog, 32870-32879 the view's own to the group of that index (32880
// adds nothing); each with one save and one notice; 35147 (Alt+D) takes it out of every group that holds it,
// asking nothing. A drawn
// merchandise name takes its group's colour, and the face's colour when the group has none (0xFF000000).
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "features/userdata/UserBlockManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "tests/ioview/IoViewStandIn.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/DC.h"
#include "platform/gui/Dialog.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "ui/DlgAddToBlock.h"
#include "ui/DlgRemoveFromBlock.h"
#include "features/blocks/BlockConfig.h"

namespace {

// Keeps the code of each update in order of arrival, so a test can check both how many notices
// came and what they said. Handing the subject to the base is all a test does to listen, and only
// updates after construction are counted.
class CBlockNoticeCounter : public CObserverUserBlock
{
public:
  explicit CBlockNoticeCounter(CSubjectUserBlock* subject) : CObserverUserBlock(subject) {}
  void OnUserBlockUpdate(int iCode) override { codes.push_back(iCode); }
  std::vector<int> codes;
};

// A view that shows several rows, as a report does with its selection.
class CRowsStandIn : public CIoViewStandIn
{
public:
  CRowsStandIn() : CIoViewStandIn(0) {}
  // Replaces what the list held and passes null entries through unchanged; the case of a row that
  // is gone depends on that.
  void GetShowingMerchs(CArray<CMerch*, CMerch*>& aMerchs) override
  {
    aMerchs.RemoveAll();
    for (CMerch* merch : rows) aMerchs.Add(merch);
  }
  // Borrowed pointers into the hub's model, set anew for each command and not freed here.
  std::vector<CMerch*> rows;
};

class IoViewBlockCommandsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    face.Init(nullptr);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it. The groups get the indexes 0 to 2 in file order; the colour -16777216
    // is 0xFF000000 as 32 bits, which means no colour.
    std::ofstream(file, std::ios::binary)
        << "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='tavrin' data='workspace'>\n"
           "<block name='默认组合' server='1' color='255'><merch code='600001' market='0'/></block>\n"
           "<block name='自选二' color='-16777216'><merch code='600002' market='0'/></block>\n"
           "<block name='自选三'/>\n</XMLDATA>\n";
    // The store is one instance for the whole process, so each test has to give it the model and
    // its own file before loading.
    store = CUserBlockManager::Instance();
    store->SetMerchModel(&hub.hub.m_MerchManager);
    store->SetFile(CString(platform::Utf8ToWide(file.string()).c_str()));
    ASSERT_EQ(store->Load(), 1);
    view.SetViewData(&hub.hub);
    ASSERT_TRUE(iotest::CreateIn(host, view));
    view.SetIoViewManager(&container);
    container.AddIoView(&view);
  }
  void TearDown() override
  {
    // The hooks capture locals of the test body by reference and must not stay installed once it
    // has returned.
    CDialog::SetModalTestHook(nullptr);
    CBlockConfig::DeleteInstance();
    container.DetachIoView(&view);
    // TearDown also runs when an assertion in SetUp failed, and then the window may not exist.
    if (view.GetSafeHwnd()) view.DestroyWindow();
    // The store outlives the fixture, so it must let go of the hub's model before the hub is
    // destroyed.
    store->SetMerchModel(nullptr);
    store->SetFile(CString());
  }
  // The codes of a group as a second store reads them from the file.
  std::vector<CString> Saved(const wchar_t* group)
  {
    // A fresh reader shows what really reached the disk; asking the shared store would also pass
    // for a change that was never saved.
    CUserBlockManager reader;
    reader.SetMerchModel(&hub.hub.m_MerchManager);
    reader.SetFile(CString(platform::Utf8ToWide(file.string()).c_str()));
    reader.Load();
    CArray<CMerch*> merchs;
    reader.GetBlockMerchs(group, merchs);
    std::vector<CString> codes;
    for (INT_PTR i = 0; i < merchs.GetSize(); ++i) codes.push_back(merchs[i]->m_StrCode);
    return codes;
  }

  // Members are destroyed in reverse order: the view goes before its container and host window,
  // and the hub it reads from goes after them. The file path is built from the folder and so has
  // to follow it.
  iotest::CFakeFrame frame;
  iotest::CTestHub hub;
  CFaceScheme face;
  CTempFolder folder{"qlnx_viewblocks"};
  std::filesystem::path file = folder / "user_blocks.xml";
  CUserBlockManager* store = nullptr;
  CWnd host;
  CIoViewManager container;
  CIoViewStandIn view{0};
};

TEST_F(IoViewBlockCommandsTest, CommandsAddTheViewsMerchandiseWithOneSaveAndOneNotice)
{
  CBlockNoticeCounter notices(store);
  // 600000 is in none of the three groups, so each command below has something to add.
  view.OnVDataMerchChanged(0, L"600000", hub.Merch(0, L"600000"));
  int dialogs = 0;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    ++dialogs;
    auto* chooser = dynamic_cast<CDlgAddToBlock*>(&dialog);
    if (!chooser) return IDCANCEL;
    // The third row, "自选三".
    CListCtrl& list = chooser->GetList();
    // The state of every row is written, not just that of row 2, so a selection the dialog made
    // itself cannot remain.
    for (int row = 0; row < list.GetItemCount(); ++row)
      list.SetItemState(row, row == 2 ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(list.GetItemText(2, 0), CString(L"自选三"));
    chooser->OnOK();
    return IDOK;
  });
  struct Case
  {
    const char* what;
    UINT id;
    const wchar_t* group;
    std::vector<CString> codes;
  };
  // Added codes are expected behind those already there, and the comparison is sensitive to order.
  // For the indexed command, 32871 - 32870 = 1, the second group in the file.
  const Case cases[] = {
      {"Alt+Z: the server group", 35146, L"默认组合", {L"600001", L"600000"}},
      {"Ctrl+Z: the group picked", 35148, L"自选三", {L"600000"}},
      {"32871: the second group", 32871, L"自选二", {L"600002", L"600000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    notices.codes.clear();
    // SendMessage returns only after the handler has run, so the file and the notices can be
    // checked at once.
    view.SendMessage(WM_COMMAND, c.id, 0);
    EXPECT_EQ(Saved(c.group), c.codes);
    EXPECT_EQ(notices.codes, (std::vector<int>{1}));
  }
  // Of the three commands only 35148 may ask for a group.
  EXPECT_EQ(dialogs, 1);

  // Cancel in the dialog adds nothing and says nothing.
  CDialog::SetModalTestHook([](CDialog& dialog) -> INT_PTR {
    dialog.EndDialog(IDCANCEL);
    return IDCANCEL;
  });
  notices.codes.clear();
  // 自选三 already holds 600000 by now, so a wrong add of that code might go unseen. 600002 is new to
  // the group and would show.
  view.OnVDataMerchChanged(0, L"600002", hub.Merch(0, L"600002"));
  view.SendMessage(WM_COMMAND, 35148, 0);
  EXPECT_TRUE(notices.codes.empty());
  EXPECT_EQ(Saved(L"自选三"), (std::vector<CString>{L"600000"}));
}

// 32870 + i adds to the group of index i for ten groups; 32880 would name an eleventh and adds nowhere.
TEST_F(IoViewBlockCommandsTest, TheEleventhGroupCommandAddsNothing)
{
  // Eight groups on top of the three from the file make eleven. The eleventh must exist, or 32880
  // adding nothing would prove nothing.
  for (int i = 4; i <= 11; ++i) {
    T_Block block;
    block.m_StrName.Format(L"自选%d", i);
    ASSERT_NE(store->AddBlock(block), 0);
  }
  CArray<T_Block> blocks;
  store->GetAllBlocks(blocks);
  ASSERT_EQ(blocks.GetSize(), 11);
  view.OnVDataMerchChanged(0, L"600000", hub.Merch(0, L"600000"));
  // Created after the groups were added, so that only the commands' notices are collected.
  CBlockNoticeCounter notices(store);
  view.SendMessage(WM_COMMAND, 32879, 0);
  // 32879 - 32870 = 9 is the last index that has a command. The name comes from the store's own
  // list, so the check doesn't assume where new groups are put.
  EXPECT_EQ(Saved(blocks[9].m_StrName), (std::vector<CString>{L"600000"}));
  notices.codes.clear();
  view.SendMessage(WM_COMMAND, 32880, 0);
  EXPECT_TRUE(Saved(blocks[10].m_StrName).empty());
  EXPECT_TRUE(notices.codes.empty());
}

TEST_F(IoViewBlockCommandsTest, GroupCommandsTakeEveryShownRowAndTheIndexedGroupTheViewsOwn)
{
  CRowsStandIn rows;
  rows.SetViewData(&hub.hub);
  ASSERT_TRUE(iotest::CreateIn(host, rows));
  // The view's own merchandise differs from every row shown below, so the saved codes tell which
  // of the two sources a command used.
  rows.OnVDataMerchChanged(0, L"600001", hub.Merch(0, L"600001"));
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    auto* chooser = dynamic_cast<CDlgAddToBlock*>(&dialog);
    if (!chooser) return IDCANCEL;
    CListCtrl& list = chooser->GetList();
    for (int row = 0; row < list.GetItemCount(); ++row)
      list.SetItemState(row, row == 2 ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    chooser->OnOK();
    return IDOK;
  });
  CBlockNoticeCounter notices(store);
  CMerch* first = hub.Merch(0, L"600000");
  CMerch* third = hub.Merch(0, L"600002");
  struct Case
  {
    const char* what;
    std::vector<CMerch*> shown;
    UINT id;
    const wchar_t* group;
    std::vector<CString> codes;
    size_t noticeCount;
  };
  // The cases share one store and build on each other. The first must leave the server group
  // untouched: one null row refuses the whole batch, the valid 600000 included. Only then does the
  // second case find 600001 alone and append both rows.
  const Case cases[] = {
      {"a last row that is gone: nothing", {first, nullptr}, 35146, L"默认组合", {L"600001"}, 0},
      {"Alt+Z: both rows, one notice", {first, third}, 35146, L"默认组合", {L"600001", L"600000", L"600002"}, 1},
      {"Ctrl+Z: both rows to the group picked", {first, third}, 35148, L"自选三", {L"600000", L"600002"}, 1},
      // The indexed group takes the view's own merchandise, not the rows.
      {"32871: the view's merchandise", {first}, 32871, L"自选二", {L"600002", L"600001"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rows.rows = c.shown;
    notices.codes.clear();
    rows.SendMessage(WM_COMMAND, c.id, 0);
    EXPECT_EQ(Saved(c.group), c.codes);
    // Two rows added by one command still give a single notice.
    EXPECT_EQ(notices.codes.size(), c.noticeCount);
  }
  // This view is local to the test and unknown to TearDown, so its window is closed here while the
  // host still exists.
  rows.DestroyWindow();
}

TEST_F(IoViewBlockCommandsTest, DrawnNamesTakeTheGroupsColourUnlessItHasNone)
{
  CMerch* red = hub.Merch(0, L"600001");    // in 默认组合, colour 255 (red)
  CMerch* none = hub.Merch(0, L"600002");   // in 自选二 only, no colour
  CMerch* plain = hub.Merch(0, L"600000");  // in no group
  // All three get the same name, so the pictures can differ only in colour.
  for (CMerch* m : {red, none, plain}) m->m_StrName = L"浦发银行";
  const COLORREF faceColour = view.GetIoViewColor(ESCVolume);
  auto draw = [&](CMerch* merch, const char* png) {
    QImage picture(120, 30, QImage::Format_RGB32);
    picture.fill(Qt::black);
    CDC dc;
    EXPECT_TRUE(dc.AttachImage(&picture));
    view.DrawMerchNameWithMark(&dc, merch, CRect(0, 0, 120, 30), FALSE, nullptr);
    dc.DeleteDC();
    picture.save(QString::fromStdString(iotest::PngPath(png)));
    return picture;
  };
  // Counts pixels whose channels each differ by less than 30, since smoothed glyph edges blend
  // with the ground. For RGB(255, 0, 0) that means red from 226 up and green and blue up to 29.
  auto count = [](const QImage& image, COLORREF colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - GetRValue(colour)) < 30 && std::abs(c.green() - GetGValue(colour)) < 30 &&
            std::abs(c.blue() - GetBValue(colour)) < 30)
          ++n;
      }
    return n;
  };
  // With a red face the checks for red and for the face's colour would contradict each other.
  ASSERT_NE(faceColour, RGB(255, 0, 0));
  const QImage inRed = draw(red, "view_name_group_colour.png");
  EXPECT_GT(count(inRed, RGB(255, 0, 0)), 10);
  const QImage inFace = draw(none, "view_name_no_group_colour.png");
  EXPECT_EQ(count(inFace, RGB(255, 0, 0)), 0);
  // Taken as a real colour, 0xFF000000 would draw black on the black ground, so enough pixels in
  // the face's colour show that it was read as none.
  EXPECT_GT(count(inFace, faceColour), 10);
  EXPECT_GT(count(draw(plain, "view_name_plain.png"), faceColour), 10);
}

TEST_F(IoViewBlockCommandsTest, AltDTakesTheMerchandiseOutOfEveryGroupThatHoldsIt)
{
  // With the server group from the file, 600001 is now in all three groups. The observer is
  // created later, so these adds are not counted.
  for (const wchar_t* group : {L"自选二", L"自选三"}) ASSERT_TRUE(store->AddMerchToBlock(hub.Merch(0, L"600001"), group, 1));
  view.OnVDataMerchChanged(0, L"600001", hub.Merch(0, L"600001"));
  CBlockNoticeCounter notices(store);
  int dialogs = 0;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    ++dialogs;
    dialog.EndDialog(IDCANCEL);
    return IDCANCEL;
  });
  view.SendMessage(WM_COMMAND, 35147, 0);
  CDialog::SetModalTestHook(nullptr);
  EXPECT_EQ(dialogs, 0);
  EXPECT_TRUE(Saved(L"默认组合").empty());
  EXPECT_EQ(Saved(L"自选二"), (std::vector<CString>{L"600002"}));
  EXPECT_TRUE(Saved(L"自选三").empty());
  // Removal gives one notice for each group that changed, unlike an add of several rows, which
  // gives one for the command.
  EXPECT_EQ(notices.codes, (std::vector<int>{1, 1, 1}));
  // In no group any more: nothing to remove, nothing saved or told.
  view.SendMessage(WM_COMMAND, 35147, 0);
  EXPECT_EQ(notices.codes.size(), 3u);
}

}  // namespace

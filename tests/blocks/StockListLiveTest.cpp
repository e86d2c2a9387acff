// The server group's stock list against marketsim after a login in this process, through the commands of a
// report showing the group: on a fresh data folder 下载组合 brings the demo account's seeded list into the server
// group; a group of three uploaded with 上传组合 ("上传组合成功." once), changed locally and downloaded again comes
// back as the three, in their order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/MainFrame.h"
#include "features/blocks/BlockDescs.h"
#include "features/userdata/UploadUserDataCenter.h"
#include "ioview/report/IoViewReport.h"
#include "model/BlockDesc.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/common/PrintCString.h"
#include "tools/marketsim/DemoUserBlocks.h"
#include "tools/marketsim/SimMarketData.h"

namespace {

using StockKeys = std::vector<std::pair<int, std::string>>;

StockKeys StockListKeys(const T_Block* block)
{
  StockKeys keys;
  if (block)
    for (INT_PTR i = 0; i < block->m_aMerchs.GetSize(); ++i)
      keys.emplace_back(block->m_aMerchs[i]->m_iMarketId,
                        platform::WideToUtf8(std::wstring(block->m_aMerchs[i]->m_StrCode.GetString())));
  return keys;
}

TEST(StockListLiveTest, SeededListThenUploadChangeAndDownloadBack)
{
  EnsureGuiApplication();
  CLiveLoginSession session("stocklist_live", 47);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  const StockKeys seeded = DemoServerStockMembers(session.Marketsim().Market().Data()->Catalog());
  ASSERT_EQ(seeded.size(), 20u);
  auto find = [&](const std::pair<int, std::string>& key) {
    CMerch* merch = nullptr;
    hub->m_MerchManager.FindMerch(CString(platform::Utf8ToWide(key.second).c_str()), key.first, merch);
    return merch;
  };
  ASSERT_TRUE(ProcessUntil(
    [&] {
      for (const auto& key : seeded)
        if (!find(key)) return false;
      return true;
    },
    30000));
  std::vector<CString> boxes;
  std::vector<platform::MessageBoxRequest> requests;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    requests.push_back(box);
    return IDOK;
  });
  CUserBlockManager* store = CUserBlockManager::Instance();
  CUploadUserDataCenter& centre = CUploadUserDataCenter::Instance();
  ASSERT_EQ(centre.GetHub(), hub);

  // The main frame: the hub's owner window, which takes the answers from here on.
  CMainFrame frame(MakeAppMainFrameEnv());
  ASSERT_TRUE(frame.LoadFrame());
  hub->SetOwnerWindow(frame.GetSafeHwnd());
  frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
  frame.MoveWindow(0, 0, 1000, 700);
  frame.ShowWindow(SW_SHOW);
  ASSERT_NE(frame.OpenNewPage(TRUE), nullptr);
  // A report showing the group, its command sent as its menu sends it.
  auto command = [&](const CString& group, UINT id) {
    T_BlockDesc desc;
    if (!MakeUserBlockDesc(group, desc)) return false;
    CIoViewReport* report = frame.ShowBlockInReport(desc);
    if (!report) return false;
    report->SendMessage(WM_COMMAND, id, 0);
    return true;
  };
  constexpr UINT kDownload = 33541, kUpload = 33542;

  // A fresh folder: its server group takes the seeded list.
  const T_Block* server = store->GetServerBlockName();
  ASSERT_NE(server, nullptr);
  const CString serverName = server->m_StrName;
  ASSERT_TRUE(command(serverName, kDownload));
  EXPECT_TRUE(centre.IsDownloadPending());
  ASSERT_TRUE(ProcessUntil([&] { return !centre.IsDownloadPending(); }, 15000));
  EXPECT_EQ(StockListKeys(store->FindBlockByName(serverName)), seeded);

  // Three members uploaded from a group of their own.
  const CString name = L"上传三只";
  T_Block group;
  group.m_StrName = name;
  group.m_StrHotKey = L"scsz";
  ASSERT_TRUE(store->AddBlock(group));
  const StockKeys three(seeded.begin() + 2, seeded.begin() + 5);
  for (const auto& key : three) ASSERT_TRUE(store->AddMerchToBlock(find(key), name, 1));
  ASSERT_TRUE(command(name, kUpload));
  EXPECT_NE(centre.GetPendingUploadId(), -1);
  ASSERT_TRUE(ProcessUntil([&] { return !boxes.empty(); }, 15000));
  EXPECT_EQ(boxes, (std::vector<CString>{L"上传组合成功."}));
  // A plain box of its own: no owner window (the frame stands open), the caption "消息", only OK.
  EXPECT_EQ(requests[0].owner, nullptr);
  EXPECT_EQ(requests[0].caption, CString(L"消息"));
  EXPECT_EQ(requests[0].type, (UINT)MB_OK);

  // Changed here, then downloaded: the three come back in their order.
  ASSERT_TRUE(store->RemoveMerchFromBlock(find(three[1]), name, 1));
  ASSERT_TRUE(store->AddMerchToBlock(find(seeded[10]), name, 1));
  ASSERT_TRUE(command(name, kDownload));
  ASSERT_TRUE(ProcessUntil([&] { return !centre.IsDownloadPending(); }, 15000));
  EXPECT_EQ(StockListKeys(store->FindBlockByName(name)), three);
  // The server group kept the seeded list; no second box came.
  EXPECT_EQ(StockListKeys(store->FindBlockByName(serverName)), seeded);
  EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace

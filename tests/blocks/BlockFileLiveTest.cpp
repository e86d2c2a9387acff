// The block file against marketsim after a login in this process: the first request carries CRC 0 and the
// file lands in config/ and loads (marketsim's collections, "沪深A股" as default block, the prefix block
// expanded); a changed file on the server is pushed, downloaded and reloaded before a listener; an industry
// block's initials typed in the keyboard wizard open the block in a report; the next start sends the CRC of
// its copy, hears "current" and keeps the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/KeyBoardDlg.h"
#include "app/MainFrame.h"
#include "common/PinyinInitials.h"
#include "features/blocks/BlockConfig.h"
#include "hub/ViewData.h"
#include "ioview/report/IoViewReport.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/core/Crc32.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/common/PrintCString.h"
#include "tools/marketsim/QuoteAnswers.h"
#include "tools/marketsim/SimMarketData.h"

namespace {

class CReloadWatch : public CBlockConfigListener
{
public:
  void OnBlockChanged(int, int) override {}
  void OnBlockConfigReload(int iStage) override { stages.push_back(iStage); }
  std::vector<int> stages;
};

std::string ReadLocalBlockFile()
{
  CBlockConfig* config = CBlockConfig::Peek();
  if (!config) return {};
  return CAppTestFolder::Read(platform::WideToUtf8(std::wstring(config->GetLocalFilePath().GetString())));
}

bool BlockFileLoaded()
{
  CBlockConfig* config = CBlockConfig::Peek();
  return config && config->IsLoaded() && config->FindBlock(7008) != nullptr;
}

void TypeInWizard(CMainFrame& frame, const CString& text)
{
  for (int i = 0; i < text.GetLength(); ++i) {
    CWnd* focus = CWnd::GetFocus();
    MSG msg{focus ? focus->m_hWnd : frame.m_hWnd, WM_CHAR, (WPARAM)text[i], 1};
    if (!frame.PreTranslateMessage(&msg) && focus) focus->SendMessage(WM_CHAR, msg.wParam, msg.lParam);
  }
}

void PressEnterInWizard(CMainFrame& frame)
{
  CWnd* focus = CWnd::GetFocus();
  MSG msg{focus ? focus->m_hWnd : frame.m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
  frame.PreTranslateMessage(&msg);
}

TEST(BlockFileLiveTest, DownloadedLoadedChangedShownAndKeptAcrossLogins)
{
  EnsureGuiApplication();
  CBlockConfig::DeleteInstance();
  std::string first;  // the server's file as a fresh marketsim has it
  {
    CLiveLoginSession session("blocks_live", 37);
    ASSERT_EQ(session.Start(), "");
    CQuoteAnswers& answers = session.Marketsim().Market().Data()->Answers();
    const CQuoteFiles& files = session.Marketsim().Market().Data()->Files();
    ASSERT_TRUE(ProcessUntil(BlockFileLoaded, 30000));
    // No local file: the request carried CRC 0, and the server's bytes are the local file now.
    EXPECT_EQ(answers.BlockFileRequests(), 1);
    EXPECT_EQ(answers.LastBlockFileCrc(), 0u);
    CBlockConfig* config = CBlockConfig::Peek();
    const CString path = config->GetLocalFilePath();
    EXPECT_EQ(path.Right(19), CString(L"config/BlockConfig.xml").Right(19));
    first = ReadLocalBlockFile();
    EXPECT_TRUE(first == files.BlockFile());

    // marketsim's four collections (and the user's groups), the default block, the prefix block expanded.
    for (const wchar_t* name : {L"常见分类", L"行业板块", L"港股板块", L"指数成份"})
      EXPECT_NE(config->FindCollectionByName(name), nullptr) << platform::WideToUtf8(name);
    CBlockLikeMarket* def = config->GetDefaultBlock();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_blockInfo.m_StrBlockName, CString(L"沪深A股"));
    EXPECT_EQ(config->FindBlock(-1), def);
    CBlockLikeMarket* prefix = config->FindBlock(7008);
    ASSERT_NE(prefix, nullptr);
    const CArray<CMerch*>& members = prefix->m_blockInfo.m_aSubMerchs;
    EXPECT_EQ(members.GetSize(), (INT_PTR)files.FindBlock(7008)->Members.size());
    EXPECT_EQ(members.GetSize(), 100);
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
      EXPECT_EQ(members[i]->m_iMarketId, 1);
      EXPECT_EQ(members[i]->m_StrCode.Left(4), CString(L"6000"));
    }

    // The main frame: the hub's owner window, which takes the answers from here on.
    CViewData* hub = session.Hub();
    CMainFrame frame(MakeAppMainFrameEnv());
    ASSERT_TRUE(frame.LoadFrame());
    hub->SetOwnerWindow(frame.GetSafeHwnd());
    frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
    frame.MoveWindow(0, 0, 1000, 700);
    frame.ShowWindow(SW_SHOW);

    // The server's file changes: the push brings a request with the local CRC, the download a reload.
    CReloadWatch watch;
    config->AddListener(&watch);
    const uint32_t before = platform::Crc32(files.BlockFile());
    const INT_PTR redChips = config->FindBlock(7900)->m_blockInfo.m_aSubMerchs.GetSize();
    // The push goes out on the quote server the terminal is connected to.
    CMarketSetup& market = session.Marketsim().Market();
    std::string server = "quote";
    for (const char* name : {"quote", "quote2"})
      if (market.Control(session.Marketsim().Sim(), std::string("connections ") + name) != "ok 0") server = name;
    ASSERT_EQ(market.Control(session.Marketsim().Sim(), "blockfile " + server + " change"), "ok");
    ASSERT_TRUE(ProcessUntil([&] { return watch.stages.size() >= 2; }, 30000));
    EXPECT_EQ(watch.stages, (std::vector<int>{0, 1}));
    EXPECT_EQ(answers.BlockFileRequests(), 2);
    EXPECT_EQ(answers.LastBlockFileCrc(), before);
    config = CBlockConfig::Peek();
    ASSERT_NE(config->FindBlock(7900), nullptr);
    EXPECT_EQ(config->FindBlock(7900)->m_blockInfo.m_aSubMerchs.GetSize(), redChips + 1);
    const std::string changed = ReadLocalBlockFile();
    EXPECT_TRUE(changed == files.BlockFile());
    EXPECT_NE(platform::Crc32(changed), before);
    config->RemoveListener(&watch);

    // An industry block's initials in the wizard, Enter: a report shows the block.
    CBlockLikeMarket* bank = config->FindBlockByName(L"银行板块");
    ASSERT_NE(bank, nullptr);
    const CString initials = GetPinyinInitials(L"银行板块");
    ASSERT_FALSE(initials.IsEmpty());
    ASSERT_NE(frame.OpenNewPage(TRUE), nullptr);
    CIoViewBase* view = frame.CreateIoView(33352, TRUE, nullptr);
    ASSERT_NE(view, nullptr);
    view->SetFocus();
    ASSERT_TRUE(ProcessUntil([&] { return CWnd::GetFocus() == view; }, 5000));
    TypeInWizard(frame, initials);
    CKeyBoardDlg* wizard = frame.GetKeyBoardDlg();
    ASSERT_NE(wizard, nullptr);
    ASSERT_FALSE(wizard->GetMatches().empty());
    EXPECT_EQ(wizard->GetMatches().front().m_eHotKeyType, CHotKey::EHKTLogicBlock);
    EXPECT_EQ(wizard->GetMatches().front().m_iParam2, bank->m_blockInfo.m_iBlockId);
    PressEnterInWizard(frame);
    CIoViewReport* report = nullptr;
    ASSERT_TRUE(ProcessUntil(
        [&] {
          report = dynamic_cast<CIoViewReport*>(frame.GetActiveIoView());
          return report && report->GetBlockDesc().m_eType == EBTLogicBlock;
        },
        10000));
    EXPECT_EQ(report->GetBlockDesc().m_iId, bank->m_blockInfo.m_iBlockId);
    EXPECT_EQ(report->GetBlockDesc().m_StrBlockName, CString(L"银行板块"));
    EXPECT_EQ(report->GetRowMerchs().GetSize(), bank->m_blockInfo.m_aSubMerchs.GetSize());
    frame.DestroyWindow();
    CBlockConfig::DeleteInstance();
  }

  // The next start has the file: the request carries its CRC, the answer is "current", the file stays.
  {
    CLiveLoginSession session("blocks_live", 37);
    CAppTestFolder::Write("config/BlockConfig.xml", first);
    ASSERT_EQ(session.Start(), "");
    CQuoteAnswers& answers = session.Marketsim().Market().Data()->Answers();
    ASSERT_TRUE(ProcessUntil([&] { return answers.BlockFileRequests() >= 1 && BlockFileLoaded(); }, 30000));
    EXPECT_EQ(answers.BlockFileRequests(), 1);
    EXPECT_EQ(answers.LastBlockFileCrc(), platform::Crc32(first));
    EXPECT_EQ(answers.BlockFileCurrentAnswers(), 1);
    EXPECT_TRUE(ReadLocalBlockFile() == first);
    EXPECT_NE(CBlockConfig::Peek()->FindBlock(7900), nullptr);
    CBlockConfig::DeleteInstance();
  }
}

}  // namespace

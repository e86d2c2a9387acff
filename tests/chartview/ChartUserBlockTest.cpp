// The chart views' user-block commands 32870-32879 against the user-block store in a folder of the run: the
// view's merchandise goes into the block named at the command's index, and the store's file has it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CmdUI.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/hub/ViewDataTestSupport.h"

using charttest::CChartHost;
using charttest::CTestChartView;

namespace {

// The store's observer: counts the change notices.
class CCountingObserver : public CObserverUserBlock
{
public:
  explicit CCountingObserver(CSubjectUserBlock* subject) : CObserverUserBlock(subject) {}
  void OnUserBlockUpdate(int iCode) override { codes.push_back(iCode); }
  std::vector<int> codes;
};

struct CUserBlockFixture
{
  CUserBlockFixture() : hub(&manager, nullptr, nullptr, nullptr)
  {
    hubtest::BuildModel(hub.m_MerchManager, {{1, {L"600000", L"600001"}}});
    std::ofstream(file, std::ios::binary)
        << "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='tavrin' data='workspace'>\n"
           "<block name='默认组合' server='1'><merch code='600001' market='1'/></block>\n"
           "<block name='自选二'/>\n<block name='自选三'/>\n</XMLDATA>\n";
    store = CUserBlockManager::Instance();
    store->SetMerchModel(&hub.m_MerchManager);
    store->SetFile(Path());
    EXPECT_EQ(store->Load(), 1);
    view.SetViewData(&hub);
    EXPECT_TRUE(host.Create(view, 400, 300));
  }
  ~CUserBlockFixture()
  {
    view.SetViewData(nullptr);
    store->SetMerchModel(nullptr);
    store->SetFile(CString());
  }
  CString Path() const { return CString(platform::Utf8ToWide(file.string()).c_str()); }
  CMerch* Merch(const wchar_t* code)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, 1, merch);
    return merch;
  }
  // The codes of a block as a second store reads them from the file.
  std::vector<CString> Saved(const wchar_t* block) const
  {
    CUserBlockManager reader;
    reader.SetMerchModel(&hub.m_MerchManager);
    reader.SetFile(Path());
    reader.Load();
    CArray<CMerch*> merchs;
    reader.GetBlockMerchs(block, merchs);
    std::vector<CString> codes;
    for (int i = 0; i < merchs.GetSize(); ++i) codes.push_back(merchs[i]->m_StrCode);
    return codes;
  }
  BOOL Enabled(UINT id)
  {
    CCmdUI ui(id, TRUE, FALSE, CString());
    view.OnUpdateMerchCmdUI(&ui);
    return ui.m_bEnabled;
  }

  hubtest::FakeDataManager manager;
  CViewData hub;
  CTempFolder folder{"qlnx_chartblocks"};
  std::filesystem::path file = folder / "user_blocks.xml";
  CUserBlockManager* store = nullptr;
  CChartHost host;
  CTestChartView view;
};

TEST(ChartUserBlockTest, CommandsAddTheMerchandiseToTheBlockAtTheirIndex)
{
  CUserBlockFixture f;
  CCountingObserver observer(f.store);
  // Without a merchandise the commands are off and change nothing.
  EXPECT_FALSE(f.Enabled(32871));
  f.view.SendMessage(WM_COMMAND, 32871, 0);
  EXPECT_TRUE(f.Saved(L"自选二").empty());

  f.view.OnVDataMerchChanged(1, L"600000", f.Merch(L"600000"));
  EXPECT_TRUE(f.Enabled(32870));
  EXPECT_TRUE(f.Enabled(32879));
  struct Case
  {
    const char* what;
    UINT id;
    const wchar_t* block;
    std::vector<CString> codes;
  };
  const Case cases[] = {
      {"the second block", 32871, L"自选二", {L"600000"}},
      {"the first block, with a member already", 32870, L"默认组合", {L"600001", L"600000"}},
      {"a member already there stays once", 32871, L"自选二", {L"600000"}},
      {"an index past the blocks does nothing", 32879, L"自选三", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.view.SendMessage(WM_COMMAND, c.id, 0);
    EXPECT_EQ(f.Saved(c.block), c.codes);
  }
  // Two additions, two notices of changed members.
  EXPECT_EQ(observer.codes, (std::vector<int>{1, 1}));

  // The view's own list, once filled, names the blocks; a region menu may set it.
  CArray<CString>& names = f.view.GetUserBlockNames();
  names.RemoveAll();
  names.Add(L"自选三");
  f.view.SendMessage(WM_COMMAND, 32870, 0);
  EXPECT_EQ(f.Saved(L"自选三"), (std::vector<CString>{L"600000"}));
  EXPECT_FALSE(f.view.AddToUserBlock(L"没有的板块"));
}

}  // namespace

// The frame's 组合设置 (47011) over a fake hub and the process's group store in a folder of the run: OK in the
// group manager shows the chosen group in the active quote report; Cancel leaves the report as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/MainFrame.h"
#include "features/userdata/UserBlockManager.h"
#include "ioview/IoViewBase.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/report/IoViewReport.h"
#include "model/BlockDesc.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/ioview/FrameTestSupport.h"
#include "ui/DlgGroupManager.h"

namespace {

constexpr int KGroupReportCmd = 33357;

// Gives the process-wide group store a file and the hub's merchandise model for the length of one
// test, then detaches both.
class MainFrameGroupCommandsTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it.
    std::ofstream(file, std::ios::binary)
        << "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='tavrin' data='workspace'>\n"
           "<block name='默认组合' server='1'><merch code='000001' market='0'/></block>\n"
           "<block name='自选二'><merch code='600000' market='0'/><merch code='000001' market='0'/></block>\n"
           "</XMLDATA>\n";
    store = CUserBlockManager::Instance();
    store->SetMerchModel(&hub->m_MerchManager);
    store->SetFile(CString(platform::Utf8ToWide(file.string()).c_str()));
    ASSERT_EQ(store->Load(), 1);
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    frame = frametest::StartFrame(hub.get());
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override
  {
    CDialog::SetModalTestHook(nullptr);
    // The frame goes first, while the store still has its model. The store outlives the fixture,
    // so its pointer into the hub must be cleared here.
    frametest::StopFrame(frame);
    store->SetMerchModel(nullptr);
    store->SetFile(CString());
  }

  // Must stay declared before the file path, which is built from it; members are initialised in
  // declaration order.
  CTempFolder folder{"qlnx_framegroups"};
  std::filesystem::path file = folder / "user_blocks.xml";
  CUserBlockManager* store = nullptr;
};

TEST_F(MainFrameGroupCommandsTest, GroupManagersOkShowsTheChosenGroupInTheActiveReport)
{
  CMPIChildFrame* page = frame->OpenNewPage(TRUE);
  ASSERT_NE(page, nullptr);
  auto* report = dynamic_cast<CIoViewReport*>(
    frame->CreateIoView(KGroupReportCmd, TRUE, &page->GetActiveMainViewPtr()->GetIoViewManager()));
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(frame->GetActiveIoView(), report);
  const CString before = report->GetBlockDesc().m_StrBlockName;

  // Cancel runs first, while the report still has its initial block. After OK the name would be
  // "自选二" and could no longer be compared with the earlier one.
  for (INT_PTR answer : {(INT_PTR)IDCANCEL, (INT_PTR)IDOK}) {
    int managers = 0;
    CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
      auto* manager = dynamic_cast<CDlgGroupManager*>(&dialog);
      // Some other dialog is cancelled without being counted, so the count below covers group
      // managers only.
      if (!manager) return IDCANCEL;
      ++managers;
      // Index 1 is the second entry, expected to be "自选二". Selecting from code sends no change
      // notice in Win32, so the handler is called by hand.
      manager->GetGroupCombo().SetCurSel(1);
      manager->OnGroupSelChange();
      if (answer == IDOK)
        manager->OnOK();
      else
        manager->OnCancel();
      return answer;
    });
    // SendMessage returns after the command has been handled, so the count and the report can be
    // checked at once.
    frame->SendMessage(WM_COMMAND, 47011, 0);
    EXPECT_EQ(managers, 1);
    if (answer == IDCANCEL) {
      EXPECT_EQ(report->GetBlockDesc().m_StrBlockName, before);
      continue;
    }
    EXPECT_EQ(report->GetBlockDesc().m_eType, EBTUserBlock);
    EXPECT_EQ(report->GetBlockDesc().m_StrBlockName, CString(L"自选二"));
    // Stops the test before the first element is read. That element must be 600000, which the file
    // lists ahead of 000001 in this group.
    ASSERT_EQ(report->GetBlockDesc().m_aMerchs.GetSize(), 2);
    EXPECT_EQ(report->GetBlockDesc().m_aMerchs[0]->m_StrCode, CString(L"600000"));
  }
}

}  // namespace

// The frame's arbitrage operations over the shipped page "套利报价表": the report made by its command and read
// back from its page, 套利设置 editing the report's selection or adding a model and then showing the report,
// ShowArbitrageReport selecting a model, the report's menu items forwarded to the active view.

#include <gtest/gtest.h>

#include <memory>

#include "app/MainFrame.h"
#include "features/alarms/ArbitrageManage.h"
#include "ioview/CfmManager.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/arbitrage/IoViewReportArbitrage.h"
#include "ioview/arbitrage/IoViewTrendArbitrage.h"
#include "model/Merch.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/app/ShippedPages.h"
#include "tests/common/TempWorkDir.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "ui/alarms/DlgArbitrage.h"

namespace {

class MainFrameArbitrageTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub(false));
    hubtest::BuildModel(hub->m_MerchManager, {{2007, {L"IF2501", L"IF2502", L"IH2501"}}});
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    CIoViewBase::SetDocumentViewData(hub.get());
    manage = std::make_unique<CArbitrageManage>(hub.get());
    manage->SetFilePath(CString((folder.Path() / "Arbitrage.xml").wstring()));
    manage->SetTellDamagedFile(false);
    CArbitrageManage::SetInstanceForTests(manage.get());
    ASSERT_EQ(CopyShippedPage("套利报价表.cfm"), "");
    pages = std::make_unique<CDemoPages>();
    T_MainFrameEnv env;
    env.GetViewData = [this] { return hub.get(); };
    env.GetAppName = [] { return CString(L"qlnx"); };
    frame = std::make_unique<CMainFrame>(env);
    ASSERT_TRUE(frame->LoadFrame());
    frame->MoveWindow(0, 0, 1000, 700);
    frame->ShowWindow(SW_SHOW);
  }
  void TearDown() override
  {
    CDialog::SetModalTestHook(nullptr);
    frametest::StopFrame(frame);
    pages.reset();
    CArbitrageManage::SetInstanceForTests(nullptr);
    manage.reset();
    CIoViewBase::SetDocumentViewData(nullptr);
    platform::SetMessageBoxHook(nullptr);
  }
  void Command(UINT id) { frame->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)id, 0), 0); }
  CMerch* Find(const CString& code)
  {
    CMerch* m = nullptr;
    hub->m_MerchManager.FindMerch(code, 2007, m);
    return m;
  }
  T_Arbitrage Diff(const CString& x, const CString& y)
  {
    T_Arbitrage m;
    m.m_eArbitrage = T_Arbitrage::EABTwoLeg;
    m.m_ePrice = T_Arbitrage::EAPDiff;
    m.m_ArbA.m_pMerch = Find(x);
    m.m_ArbB.m_pMerch = Find(y);
    return m;
  }
  CMPIChildFrame* ReportPage() { return CCfmManager::Instance().FindCfmFrame(L"套利报价表"); }
  CIoViewReportArbitrage* Report()
  {
    CMPIChildFrame* page = ReportPage();
    return page ? dynamic_cast<CIoViewReportArbitrage*>(
                      frame->FindIoViewInPage(KArbitrageReportCmd, page, FALSE, TRUE, -1))
                : nullptr;
  }

  TempWorkDir folder;
  std::unique_ptr<CArbitrageManage> manage;
  std::unique_ptr<CDemoPages> pages;
};

TEST_F(MainFrameArbitrageTest, TheReportComesFromItsPageAndShowsTheModels)
{
  manage->AddArbitrage(Diff(L"IF2501", L"IF2502"));
  manage->AddArbitrage(Diff(L"IF2502", L"IH2501"));
  // The view command makes the report in the active page.
  CMPIChildFrame* page = frame->OpenNewPage(TRUE);
  ASSERT_NE(page, nullptr);
  Command(KArbitrageReportCmd);
  iotest::DrainPosted();
  auto* made = dynamic_cast<CIoViewReportArbitrage*>(frame->FindIoViewInPage(KArbitrageReportCmd, page, FALSE, TRUE, -1));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetGrid().GetRowCount(), 3);
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
  // The shipped page holds one, read from its element.
  EXPECT_EQ(ReportPage(), nullptr);
  frame->OpenNamedPage(KArbitrageReportCmd);
  iotest::DrainPosted();
  ASSERT_NE(ReportPage(), nullptr);
  CIoViewReportArbitrage* report = Report();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetGrid().GetRowCount(), 3);
  EXPECT_FALSE(report->IsGridLinesShown());

  // The report brings a model up selected.
  const T_Arbitrage second = Diff(L"IF2502", L"IH2501");
  EXPECT_TRUE(frame->ShowArbitrageReport(&second, nullptr));
  ASSERT_NE(report->GetSelectedArbitrage(), nullptr);
  EXPECT_TRUE(*report->GetSelectedArbitrage() == second);
  // The arbitrage charts' pages do not exist without their view types: nothing opens, nothing breaks.
  if (!CIoViewManager::GetIoViewObjectByCmd(33371)) {
    EXPECT_FALSE(frame->ShowArbitrageView(33371, &second, report));
    frame->SwitchArbitrageView(&second, report);
  }
  EXPECT_EQ(Report(), report);
}

TEST_F(MainFrameArbitrageTest, SettingsEditTheSelectedModelOrAddOneAndShowTheReport)
{
  std::vector<std::pair<BOOL, bool>> dialogs;  // adding, with a model
  INT_PTR answer = IDCANCEL;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    if (auto* arb = dynamic_cast<CDlgArbitrage*>(&dialog)) dialogs.push_back({arb->IsAdding(), true});
    return answer;
  });
  // No arbitrage view active: a new model; OK opens the report's page.
  answer = IDOK;
  Command(46078);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_TRUE(dialogs[0].first);
  ASSERT_NE(ReportPage(), nullptr);
  CIoViewReportArbitrage* report = Report();
  ASSERT_NE(report, nullptr);

  // With the report active and a row selected, the same command edits that row's model.
  manage->AddArbitrage(Diff(L"IF2501", L"IF2502"));
  ASSERT_NE(report->GetSelectedArbitrage(), nullptr);
  ASSERT_EQ(frame->GetActiveIoView(), report);
  answer = IDCANCEL;
  Command(46078);
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_FALSE(dialogs[1].first);

  // The report's grid-line item reaches it through the frame.
  Command(KCmdArbitrageGridLines);
  iotest::DrainPosted();
  EXPECT_TRUE(report->IsGridLinesShown());
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
}

TEST_F(MainFrameArbitrageTest, TheTimeSharingViewShowsTheModelInItsSystemPage)
{
  ASSERT_EQ(CopyShippedPage("套利分时.cfm"), "");
  const T_Arbitrage model = Diff(L"IF2501", L"IF2502");
  // No such view in the active page: the system page "套利分时" comes up with the view holding the model.
  EXPECT_EQ(CCfmManager::Instance().FindCfmFrame(L"套利分时"), nullptr);
  ASSERT_TRUE(frame->ShowArbitrageView(33373, &model, nullptr));
  iotest::DrainPosted();
  CMPIChildFrame* page = CCfmManager::Instance().FindCfmFrame(L"套利分时");
  ASSERT_NE(page, nullptr);
  auto* view = dynamic_cast<CIoViewTrendArbitrage*>(frame->GetActiveIoView());
  ASSERT_NE(view, nullptr);
  T_Arbitrage held;
  ASSERT_TRUE(view->GetArbitrage(held));
  EXPECT_TRUE(held.IsSameModel(model));
  // A second model goes to the view of that page, not to a new one.
  const T_Arbitrage other = Diff(L"IF2502", L"IH2501");
  ASSERT_TRUE(frame->ShowArbitrageView(33373, &other, view));
  ASSERT_TRUE(view->GetArbitrage(held));
  EXPECT_TRUE(held.IsSameModel(other));
  EXPECT_EQ(CCfmManager::Instance().FindCfmFrame(L"套利分时"), page);
}

}  // namespace

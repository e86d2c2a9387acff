// The manager's cloud formulas against marketsim's quote server over loopback, through the data hub and the
// upload centres: a download brings the organisation's package (one rebuild for the answers), a converted
// formula is uploaded and answered, and under the noupload fault the time-out is reported (the test
// delivers timer 1001 instead of waiting 15 seconds).

#include <gtest/gtest.h>

#include <filesystem>

#include "features/userdata/UploadOrgDataCenter.h"
#include "features/userdata/UploadUserDataCenter.h"
#include "hub/ViewData.h"
#include "model/MmiCommUserData.h"
#include "libs/linkhub/CommManager.h"
#include "libs/porthub/ProxyInfo.h"
#include "libs/quotehub/DataManager.h"
#include "libs/storehub/OfflineDataManager.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/formula_ui/CloudTestLibrary.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/linkhub_runtime/SimHarness.h"
#include "tests/linkhub_runtime/TestDirectory.h"
#include "tools/marketsim/QuoteServer.h"
#include "ui/formula/DlgFormularManager.h"

using namespace hubtest;

namespace {

// The demo account belongs to the simulator's organisation 1.
class COrgDirectory : public CTestDirectory
{
public:
  void GetUserInfo(auth::_UserInfo* out) override
  {
    CTestDirectory::GetUserInfo(out);
    out->Org = 1;
  }
};

// Counts the answers the centres pass on, beside the manager.
struct CAnswerCounter : CUploadOrgDataListener, CUploadUserDataListener
{
  void OnOrgDataUploaded(const CMmiRespUploadOrgExData&) override {}
  void OnOrgDataReceived(const CMmiRespOrgExData&) override { ++orgReceived; }
  void OnUserDataUploaded(const CMmiRespUploadData&) override {}
  void OnUserDataReceived(const CMmiRespUserData&) override { ++userReceived; }
  int orgReceived = 0, userReceived = 0;
};

TEST(ManagerCloudLive, DownloadUploadAndTheTimeOut)
{
  EnsureGuiApplication();
  CSimHarness::Options options;
  options.quoteServers = 1;
  CSimHarness sim(options);
  COrgDirectory directory;
  for (int market : {0, 1, 1000}) {
    directory.AddService(100, market, 8, {CTestDirectory::Server(sim.QuotePort(0))});
    directory.AddMarketRight(market);
  }
  COfflineDataManager offline;
  CDataManager dataManager(nullptr, offline);
  ASSERT_NE(dataManager.Construct(), 0);
  CCommManager commManager(dataManager, &directory);
  dataManager.SetCommManager(&commManager);
  hubtest::AuthOwnerWnd owner;
  ASSERT_TRUE(owner.Make());
  CViewData hub(&dataManager, &offline, &directory, owner.m_hWnd);
  owner.hub = &hub;
  T_ViewDataHooks hooks;
  hooks.HandOnAnswer = [](const CMmiCommBase* answer, long, long serial) {
    CUploadOrgDataCenter::Instance().OnAnswer(answer) || CUploadUserDataCenter::Instance().OnAnswer(answer, serial);
  };
  hub.SetHooks(hooks);
  commManager.InitAllService(CProxyInfo(), L"demo", L"demo123");
  commManager.StartAllService(0);
  ASSERT_TRUE(ProcessUntil([&] { return owner.Count(UM_ViewData_ServiceConnected) >= 1; }));

  const auto library = cloudtest::MakeLibrary();
  CFormularLib* lib = cloudtest::Lib(library);
  CUploadOrgDataCenter::Instance().SetFormularLib(lib);
  CUploadUserDataCenter::Instance().SetFormularLib(lib);
  // Starting, the centres ask for the cloud files that are missing; their answers come first.
  CAnswerCounter counter;
  CUploadOrgDataCenter::Instance().AddListener(&counter);
  CUploadUserDataCenter::Instance().AddListener(&counter);
  const int orgAsked = cloudtest::IsOrgCloudFileMissing(lib) ? 1 : 0;
  const int userAsked = cloudtest::IsUserCloudFileMissing(lib) ? 1 : 0;
  ASSERT_EQ(CUploadOrgDataCenter::Instance().Init(&hub), 1);
  ASSERT_EQ(CUploadUserDataCenter::Instance().Init(&hub), 1);
  ASSERT_TRUE(ProcessUntil([&] { return counter.orgReceived >= orgAsked && counter.userReceived >= userAsked; }));

  std::vector<CString> boxes;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDYES;
  });
  {
    CDlgFormularManager manager(nullptr, lib);
    ASSERT_TRUE(manager.Create(CDlgFormularManager::IDD, nullptr));
    auto timers = [&] {
      std::vector<UINT_PTR> ids;
      for (const auto& t : platform::GetWindowTimers(manager.m_hWnd)) ids.push_back(t.id);
      return ids;
    };
    auto label = [&](const wchar_t* text) {
      CListCtrl& list = manager.GetList(CDlgFormularManager::ViewAll);
      for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemText(i, 0) == text) return i;
      return -1;
    };

    // Download: the organisation's package arrives and replaces the cloud file; both answers before the
    // tick give one rebuild.
    counter.orgReceived = counter.userReceived = 0;
    manager.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFormularManager::IDC_DOWNLOAD, BN_CLICKED), 0);
    ASSERT_TRUE(ProcessUntil([&] { return counter.orgReceived >= 1 && counter.userReceived >= 1; }));
    EXPECT_TRUE(cloudtest::IsInOrgCloud(lib, L"JGQS"));
    EXPECT_EQ(timers(), (std::vector<UINT_PTR>{CDlgFormularManager::TIMER_REBUILD}));
    EXPECT_EQ(label(L"JGQS[常用][机构云]"), -1);
    ASSERT_TRUE(platform::FireWindowTimer(manager.m_hWnd, CDlgFormularManager::TIMER_REBUILD));
    EXPECT_GE(label(L"JGQS[常用][机构云]"), 0);

    // Convert a formula and upload: the answer is reported once it arrives.
    CListCtrl& all = manager.GetList(CDlgFormularManager::ViewAll);
    const int row = label(L"MINE[常用]");
    ASSERT_GE(row, 0);
    all.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    manager.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFormularManager::IDC_CLOUD, BN_CLICKED), 0);
    ASSERT_TRUE(cloudtest::IsInOrgCloud(lib, L"MINE"));
    manager.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFormularManager::IDC_UPLOAD, BN_CLICKED), 0);
    EXPECT_TRUE(manager.IsCloudUploading());
    ASSERT_TRUE(ProcessUntil([&] { return !manager.IsCloudUploading(); }));
    EXPECT_EQ(boxes.back(), L"上传机构云指标成功!");

    // Under the noupload fault nothing answers; the time-out tick reports it.
    sim.Quote(0).InjectFault(ESF_NoUpload);
    manager.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFormularManager::IDC_UPLOAD, BN_CLICKED), 0);
    EXPECT_EQ(timers(), (std::vector<UINT_PTR>{CDlgFormularManager::TIMER_UPLOAD_TIMEOUT}));
    ASSERT_TRUE(platform::FireWindowTimer(manager.m_hWnd, CDlgFormularManager::TIMER_UPLOAD_TIMEOUT));
    EXPECT_EQ(boxes.back(), L"上传云指标超时失败！");
    sim.Quote(0).InjectFault(ESF_None);
  }
  platform::SetMessageBoxHook(nullptr);
  CUploadOrgDataCenter::Instance().SetFormularLib(nullptr);
  CUploadUserDataCenter::Instance().SetFormularLib(nullptr);
  CUploadOrgDataCenter::Instance().Init(nullptr);
  CUploadUserDataCenter::Instance().Init(nullptr);
  owner.hub = nullptr;
  commManager.StopAllService();
}

}  // namespace

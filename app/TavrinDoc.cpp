#include "app/TavrinDoc.h"
#include "ioview/info/CowBearState.h"

#include "ioview/formula/FormularComputeParent.h"

#include "app/LoginDlgAppServices.h"
#include "app/TavrinApp.h"
#include "common/PathTable.h"
#include "common/CommonUtil.h"
#include "features/alarms/ArbitrageManage.h"
#include "hub/MarketInfoFile.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "hub/ViewDataMessages.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Messages.h"
#include "libs/feedhub/NewsManager.h"
#include "libs/linkhub/CommManager.h"
#include "libs/quotehub/DataManager.h"
#include "trade/TradeContainerWnd.h"
#include "platform/gui/MessageBox.h"
#include "ui/DlgLogIn.h"
#include "ui/OptimizeServer.h"
#include "ui/OptimizeServerHubLink.h"
#include "features/userdata/UploadOrgDataCenter.h"
#include "features/userdata/UploadUserDataCenter.h"
#include "app/ReportUserBlocks.h"
#include "app/AHConfigFile.h"
#include "model/MmiCommExtend.h"
#include "features/blocks/BlockConfig.h"
#include "model/MmiCommSession.h"
#include "features/userdata/MerchMarkManager.h"
#include "ioview/report/ReportCellFill.h"
#include "features/userdata/UserBlockManager.h"

CTavrinDoc::CTavrinDoc() = default;

CTavrinDoc::~CTavrinDoc()
{
  ReleaseEngines();
  // The state holder's window goes with the document, before the application's window system.
  CCowBearState::DeleteInstance();
  delete m_pTradeContainer;
  m_pTradeContainer = nullptr;
}

BOOL CTavrinDoc::RunLoginDialog()
{
  if (m_pDlgLogin) return TRUE;
  CLoginDlgAppServices services(this);
  CDlgLogIn dialog(this, nullptr, &services);
  m_pDlgLogin = &dialog;
  const INT_PTR result = dialog.DoModal();
  m_pDlgLogin = nullptr;
  return result == IDOK;
}

BOOL CTavrinDoc::OnLogin() { return CreateEngines(); }

BOOL CTavrinDoc::CreateEngines()
{
  const HWND owner = m_pDlgLogin ? m_pDlgLogin->GetSafeHwnd() : nullptr;
  ReleaseEngines();

  m_pPassgateHelper = new CPassgateHelper;
  if (!m_StrLibraryFolder.IsEmpty()) m_pPassgateHelper->SetLibraryFolder(m_StrLibraryFolder);
  if (!m_pPassgateHelper->Load()) return FALSE;
  auth::iPassgate* client = m_pPassgateHelper->GetObject();

  m_pOfflineDataManager = &m_OfflineStore.emplace();
  if (m_pOfflineDataManager->Construct() == 0) return FALSE;

  m_pDataManager = new CDataManager(nullptr, *m_pOfflineDataManager);
  if (m_pDataManager->Construct() == 0) return FALSE;

  auth::iServiceDispose* services = client->GetParser();
  m_pCommManager = new CCommManager(*m_pDataManager, services);
  m_pNewsManager = new CNewsManager(nullptr);

  m_pViewData = new CViewData(m_pCommManager, m_pNewsManager, m_pDataManager, m_pOfflineDataManager, services, owner);
  const CSysConfig& config = AfxGetTavrinApp()->m_SysConfig;
  m_pViewData->SetWebService(config.m_StrWebServiceIp, config.m_iWebServicePort, config.m_StrWebServiceUrl);
  m_pViewData->SetHooks(MakeHubHooks());
  m_pAlarmCenter = std::make_unique<CAlarmCenter>(m_pViewData);
  m_pViewData->SetAlarmCenter(m_pAlarmCenter.get());
  CArbitrageManage::Instance().SetAlarmCenter(m_pAlarmCenter.get());
  CIoViewBase::SetDocumentViewData(m_pViewData);
  // The formulas' minutes since the open (fromOpen) count on the hub's server time.
  CFormularComputeParent::SetServerClock([]() -> int64_t {
    CViewData* hub = CIoViewBase::GetDocumentViewData();
    return hub ? hub->GetServerTime().GetTime() : 0;
  });
  if (!m_pViewData->Init()) return FALSE;

  client->InitNetwork();
  client->SetNotify(m_pViewData);

  m_pDataManager->SetCommManager(m_pCommManager);
  m_pDataManager->SetDataManagerNotify(m_pViewData);
  m_pNewsManager->SetNewsManagerNotifyObj(m_pViewData);
  return TRUE;
}

void CTavrinDoc::ReleaseEngines()
{
  // The server ranking outlives the chain: it must not keep the link managers about to go.
  if (m_pCommManager) COptimizeServer::SetLinks(nullptr, nullptr);
  // The authentication client's login thread calls the hub: it stops before the hub goes.
  if (m_pPassgateHelper)
  {
    if (auth::iPassgate* client = m_pPassgateHelper->GetObject()) client->StopLogin();
  }
  if (CIoViewBase::GetDocumentViewData() == m_pViewData) {
    CFormularComputeParent::SetServerClock(nullptr);
    CIoViewBase::SetDocumentViewData(nullptr);
  }
  if (m_pViewData)
  {
    // The upload centres outlive the document: they must not keep a hub that goes now.
    if (CUploadUserDataCenter::Instance().GetHub() == m_pViewData) CUploadUserDataCenter::Instance().Init(nullptr);
    if (CUploadOrgDataCenter::Instance().GetHub() == m_pViewData) CUploadOrgDataCenter::Instance().Init(nullptr);
    reportblocks::Install(false);
    if (CBlockConfig* blocks = CBlockConfig::Peek()) blocks->DetachModel();
    CUserBlockManager::DetachModel();
    CMerchMarkManager::AttachModel(nullptr);
  }
  // The trading window outlives the engines (the destructor deletes it afterwards): its order form leaves
  // the hub now.
  if (m_pTradeContainer) m_pTradeContainer->LeaveViewData();
  // The alarm centre saves its file and leaves the hub's listeners before the hub goes.
  if (m_pViewData) m_pViewData->SetAlarmCenter(nullptr);
  CArbitrageManage::Instance().SetAlarmCenter(nullptr);
  m_pAlarmCenter.reset();
  delete m_pViewData;
  m_pViewData = nullptr;
  delete m_pCommManager;
  m_pCommManager = nullptr;
  delete m_pNewsManager;
  m_pNewsManager = nullptr;
  CUploadUserDataCenter::Instance().SetDataManager(nullptr);
  delete m_pDataManager;
  m_pDataManager = nullptr;
  m_OfflineStore.reset();
  m_pOfflineDataManager = nullptr;
  if (m_pPassgateHelper)
  {
    if (auth::iPassgate* client = m_pPassgateHelper->GetObject()) client->StopLogin();
    m_pPassgateHelper->Unload();
    delete m_pPassgateHelper;
    m_pPassgateHelper = nullptr;
  }
}

void CTavrinDoc::InitUserSchemes()
{
  m_FaceScheme.Init(this);
  m_ReportScheme.Initialize();
  if (m_pViewData)
  {
    CUserBlockManager::InitForUser(&m_pViewData->m_MerchManager);
    CMerchMarkManager::AttachModel(&m_pViewData->m_MerchManager);
    SetReportMarkSource(GetMarkStoreReportSource());
    reportblocks::Install(true);
  }
  if (m_pCustomToolScheme) m_pCustomToolScheme->Initialize(this);
}

T_ViewDataHooks CTavrinDoc::MakeHubHooks()
{
  T_ViewDataHooks hooks;
  hooks.GetActiveServiceList = [this](std::vector<T_ActiveService>& out) {
    out.clear();
    if (!m_pCommManager) return;
    CArray<T_TinyServiceInfo, T_TinyServiceInfo&> active;
    m_pCommManager->GetActiveServiceList(active);
    for (int i = 0; i < active.GetSize(); ++i)
    {
      T_ActiveService service;
      service.m_iServiceId = active[i].iServiceId;
      for (int j = 0; j < active[i].aCommunicationIds.GetSize(); ++j)
        service.m_aCommIds.push_back(active[i].aCommunicationIds[j]);
      out.push_back(service);
    }
  };
  hooks.StopAllService = [this] {
    if (m_pCommManager) m_pCommManager->StopAllService();
  };
  hooks.SetStage = [this](int stage) {
    if (m_pCommManager) m_pCommManager->SetStage((E_COMMSTAGE)stage);
  };
  hooks.LoginDialogExists = [this] { return m_pDlgLogin != nullptr; };
  hooks.ShowLoginStatus = [this](const CString& text) {
    if (m_pDlgLogin) m_pDlgLogin->SetStatusText(text);
  };
  hooks.StepLoginProgress = [this] {
    if (m_pDlgLogin) m_pDlgLogin->StepProgress();
  };
  hooks.SetProgressRange = [this](int position, int upper) {
    if (m_pDlgLogin) m_pDlgLogin->SetProgressRange(position, upper);
  };
  hooks.UpdateControlsForState = [this](int state) {
    if (m_pDlgLogin) m_pDlgLogin->UpdateControlsForState(state);
  };
  // The second authentication pass copies the account typed in the login dialog into the document; the
  // links and the web service use it.
  hooks.GetLoginAccount = [this](CString& user, CString& password) {
    if (!m_StrLoginAccount.IsEmpty())
    {
      m_StrUserName = m_StrLoginAccount;
      m_StrUserPwd = m_StrLoginPwd;
    }
    user = m_StrUserName;
    password = m_StrUserPwd;
  };
  hooks.GetLoginProxy = [this](CProxyInfo& proxy) { proxy = m_ProxyInfo; };
  hooks.ClearLoginAccount = [this] {
    m_StrUserName.Empty();
    m_StrUserPwd.Empty();
  };
  // The block configuration: asked for at the end of the market synchronisation (with the CRC of the local
  // copy), answered or timed out, and loaded from the local file when the answer does not parse.
  auto blockConfig = [this] {
    CBlockConfig* config = CBlockConfig::Instance();
    if (config->GetViewData() != m_pViewData) config->SetViewData(m_pViewData);
    return config;
  };
  hooks.SendBlockListRequest = [this, blockConfig] {
    if (m_pViewData) blockConfig()->RequestLogicBlockFile(m_pViewData);
  };
  hooks.IsWaitingBlockList = [] { return CBlockConfig::IsWaitingBlockFile() != 0; };
  hooks.ParseBlockList = [blockConfig](const CMmiCommBase* answer) {
    const auto* file = answer && answer->m_eCommType == ECTRespLogicBlockFile
                           ? static_cast<const CMmiRespLogicBlockFile*>(answer)
                           : nullptr;
    return blockConfig()->OnLogicBlockFile(file, 1) != 0;
  };
  hooks.EndBlockListWait = [blockConfig] { blockConfig()->OnLogicBlockFile(nullptr, 0); };
  hooks.LoadLocalBlockFile = [blockConfig] {
    CBlockConfig* config = blockConfig();
    config->LoadFromFile(config->GetLocalFilePath());
  };
  hooks.IsBlockListOutOfDate = [blockConfig] { return blockConfig()->NeedsServerRefresh() != 0; };
  // A warning box and the web service's retry question, over the login dialog while it runs.
  hooks.ShowWarning = [this](const CString& text) {
    ::MessageBox(m_pDlgLogin ? m_pDlgLogin->GetSafeHwnd() : nullptr, text, AfxGetTavrinApp()->m_StrProgramName,
                 MB_ICONWARNING | MB_OK);
  };
  hooks.AskWebServiceRetry = [this](const CString& text) {
    return ::MessageBox(m_pDlgLogin ? m_pDlgLogin->GetSafeHwnd() : nullptr, text,
                        AfxGetTavrinApp()->m_StrProgramName, MB_ICONQUESTION | MB_OKCANCEL) == IDOK;
  };
  // The server ranking measures the quote servers the hub connects.
  COptimizeServerHubLink::InstallHooks(hooks, m_pCommManager, m_pDataManager, [this] { return m_pViewData; });
  // The upload centres take the user and organisation data answers; the rest goes on.
  auto previousAnswer = hooks.HandOnAnswer;
  hooks.HandOnAnswer = [this, previousAnswer, blockConfig](const CMmiCommBase* answer, long commId, long serial) {
    if (CUploadOrgDataCenter::Instance().OnAnswer(answer) || CUploadUserDataCenter::Instance().OnAnswer(answer, serial))
      return;
    // The A/H pair list: checked, written over the shared file, and the views told to read it again.
    if (answer && answer->m_eCommType == ECTRespAHsym) {
      const auto* ah = static_cast<const CMmiRespAHsym*>(answer);
      HandleAHConfigAnswer(ah->m_strAHData, GetAHConfigXmlPath(), [this] {
        if (m_pViewData && m_pViewData->GetOwnerWindow())
          ::PostMessage(m_pViewData->GetOwnerWindow(), UM_ViewData_AHConfig, 0, 0);
      });
      return;
    }
    // The server's block file changed: ask for it again with the CRC of the local copy.
    if (answer && answer->m_eCommType == ECTPushBlockFileUpdate && m_pViewData)
    {
      blockConfig()->RequestLogicBlockFile(m_pViewData);
      return;
    }
    // The alarm centre's cloud alarms: their answers, and its refusals among the error answers.
    if (answer && m_pAlarmCenter && answer->m_eCommType == ECTRespMonitor) {
      m_pAlarmCenter->OnMonitorAnswer(static_cast<const CMmiRespMonitor*>(answer), serial);
      return;
    }
    if (answer && m_pAlarmCenter && answer->m_eCommType == ECTRespError)
      m_pAlarmCenter->OnMonitorError(static_cast<const CMmiRespError*>(answer), serial);
    if (previousAnswer) previousAnswer(answer, commId, serial);
  };
  auto previousMarkets = hooks.OnMarketsInitialised;
  hooks.OnMarketsInitialised = [this, previousMarkets] {
    if (previousMarkets) previousMarkets();
    // The user's centre first, then the organisation's.
    CUploadUserDataCenter::Instance().SetDataManager(m_pDataManager);
    CUploadUserDataCenter::Instance().Init(m_pViewData);
    CUploadOrgDataCenter::Instance().Init(m_pViewData);
  };
  // After the login's data is complete: the keyboard wizard's merchandise entries, the related-merchandise lists
  // of the shared configuration folder and the market list file.
  hooks.OnLoginDataReady = [this] {
    if (!m_pViewData) return;
    m_pViewData->m_HotKeyList.BuildMerchHotKeys(m_pViewData->m_MerchManager);
    m_pViewData->LoadRelativeMerchLists(L"./config/");
    const CString path(platform::Utf8ToWide(GetMarketInfoXmlPath()));
    if (!path.IsEmpty()) CMarketInfoFile::Save(path, m_pViewData->m_MerchManager);
  };
  // The bull/bear state: its first answer makes the holder, whose timer asks again every two minutes.
  hooks.SetMarketState = [](int state) { CCowBearState::Instance()->SetState(state); };
  // While alarms are on, every alarm merchandise has its prices pushed.
  hooks.GetAlarmMerchs = [this](CArray<CMerch*, CMerch*>& out) {
    if (m_pAlarmCenter && m_pAlarmCenter->IsAlarmOn()) m_pAlarmCenter->GetAlarmMerchs(0, out);
  };
  hooks.MakeUserFolders = [](const CString& user) {
    CreateDirectoryPath(GetUserConfigPath(user));
    CreateDirectoryPath(GetUserWorkspacePath(user));
  };
  return hooks;
}

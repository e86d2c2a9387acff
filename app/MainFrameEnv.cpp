// The main frame's environment over the application's document and configuration.

#include "app/MainFrame.h"

#include <tinyxml.h>

#include <cwchar>

#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "platform/core/CodePage.h"
#include "platform/core/CommandLine.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/DesktopOpener.h"
#include "libs/feedhub/NewsManager.h"
#include "ui/DlgLogIn.h"
#include "ui/DlgPhaseSort.h"
#include "ui/OptimizeServer.h"

namespace {

// The "on" attribute of the system configuration's WNDSIZE element; 0 when the file, the element or the
// attribute is missing.
int ReadWndSizeOn()
{
  TiXmlDocument doc;
  if (!doc.LoadFile("config/sys_config.xml")) return 0;
  TiXmlElement* root = doc.RootElement();
  TiXmlElement* size = root ? root->FirstChildElement("WNDSIZE") : nullptr;
  const char* on = size ? size->Attribute("on") : nullptr;
  return on ? std::atoi(on) : 0;
}

CString ProgramFolder()
{
  wchar_t path[1024] = {0};
  const DWORD n = GetModuleFileName(nullptr, path, 1024);
  if (n == 0) return CString();
  CString folder(path);
  const int slash = folder.ReverseFind(L'/');
  return slash >= 0 ? folder.Left(slash + 1) : CString();
}

}  // namespace

T_MainFrameEnv MakeAppMainFrameEnv()
{
  T_MainFrameEnv env;
  env.HasDocument = [] { return GetAppDocument() != nullptr ? TRUE : FALSE; };
  env.GetViewData = []() -> CViewData* { return GetAppDocument() ? GetAppDocument()->m_pViewData : nullptr; };
  env.GetCommManager = []() -> CCommManager* { return GetAppDocument() ? GetAppDocument()->m_pCommManager : nullptr; };
  env.GetNewsManager = []() -> CAbsNewsManager* {
    return GetAppDocument() ? static_cast<CAbsNewsManager*>(GetAppDocument()->m_pNewsManager) : nullptr;
  };
  env.GetTradeContainer = []() -> CTradeContainerWnd* {
    return GetAppDocument() ? GetAppDocument()->m_pTradeContainer : nullptr;
  };
  env.GetAppName = [] { return AfxGetTavrinApp() ? AfxGetTavrinApp()->GetAppName() : CString(); };
  env.GetAutoLogin = [] { return GetAppDocument() && GetAppDocument()->m_bAutoLogin ? TRUE : FALSE; };
  env.SetAutoLogin = [](BOOL on) {
    CTavrinDoc* doc = GetAppDocument();
    if (!doc) return;
    doc->m_bAutoLogin = on ? 1 : 0;
    // The saved accounts file keeps the flag of the account the user logged in with.
    const CString account = doc->m_StrLoginAccount.IsEmpty() ? doc->m_StrUserName : doc->m_StrLoginAccount;
    CDlgLogIn::SetUserAutoLogin(account, on);
  };
  env.GetAccount = [] { return GetAppDocument() ? GetAppDocument()->m_StrUserName : CString(); };
  env.GetPassword = [] { return GetAppDocument() ? GetAppDocument()->m_StrUserPwd : CString(); };
  env.GetRanking = [] { return COptimizeServer::GetInstance(); };
  env.RenewRanking = [] {
    COptimizeServer::DestroyInstance();
    return COptimizeServer::GetInstance();
  };
  env.DeleteRanking = [] { COptimizeServer::DestroyInstance(); };
  env.GetProgramFolder = [] { return ProgramFolder(); };
  env.GetArguments = [] { return platform::GetCommandLineArguments(); };
  env.GetWndSizeOn = [] { return ReadWndSizeOn(); };
  env.GetCfMenu = [] { return AfxGetTavrinApp() ? AfxGetTavrinApp()->m_SysConfig.m_iCfMenu : 1; };
  env.GetAuthDirectory = []() -> auth::iServiceDispose* {
    CTavrinDoc* doc = GetAppDocument();
    auth::iPassgate* client = doc && doc->m_pPassgateHelper ? doc->m_pPassgateHelper->GetObject() : nullptr;
    return client ? client->GetParser() : nullptr;
  };
  env.GetPassgate = []() -> auth::iPassgate* {
    CTavrinDoc* doc = GetAppDocument();
    return doc && doc->m_pPassgateHelper ? doc->m_pPassgateHelper->GetObject() : nullptr;
  };
  env.GetPromptNet = [] { return AfxGetTavrinApp() ? AfxGetTavrinApp()->m_SysConfig.m_iPromptNet : 1; };
  env.GetWelcomeWord = [] { return AfxGetTavrinApp() ? AfxGetTavrinApp()->m_SysConfig.m_StrWelcomeWord : CString(); };
  env.OpenAddress = [](const CString& address) { return platform::OpenWebAddress(address) ? TRUE : FALSE; };
  env.OpenAddressReported = [](const CString& address, platform::WebOpenDone done) {
    platform::OpenWebAddressReported(address, std::move(done));
  };
  env.RunPhaseSortDialog = [](T_PhaseSortParam& out, const T_PhaseSortParam* initial) {
    return ::RunPhaseSortDialog(&out, initial);
  };
  return env;
}

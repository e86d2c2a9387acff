#include "app/TavrinApp.h"
#include "app/SoundPlayer.h"

#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>

#include "app/KLineFrameServices.h"
#include "controls/KeyRoutingScope.h"
#include "app/MainFrame.h"
#include "app/SingleInstanceGuard.h"
#include "app/TavrinDoc.h"
#include "common/AppAccount.h"
#include "common/DamagedFile.h"
#include "common/ShippedFiles.h"
#include "ioview/CfmManager.h"
#include "ioview/MPIDocTemplate.h"
#include "common/CommonUtil.h"
#include "common/Language.h"
#include "controls/menu/NewMenu.h"
#include "platform/core/Ini.h"
#include "common/PathTable.h"
#include "common/PrivateFontLoader.h"
#include "common/XmlEnvelope.h"
#include "hub/HubView.h"
#include "hub/ViewData.h"
#include "platform/core/CodePage.h"
#include "platform/core/CrashHandler.h"
#include "platform/core/Crc32.h"
#include "platform/core/File.h"
#include "platform/core/FileFind.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ProcessStart.h"
#include "platform/core/ReplaceFile.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/QtTranslations.h"
#include "platform/gui/Wnd.h"
#include "ui/DlgIE.h"
#include "ui/DlgLoginNotify.h"
#include "ui/OptimizeServer.h"

CTavrinApp theApp;

namespace {
// The application object in charge: the last one constructed that still exists (the program has one; a test
// may make its own for a while).
CTavrinApp* g_pCurrentApp = nullptr;
}  // namespace

namespace {

// "folder" + "/" when it lacks a separator at its end.
CString WithSeparator(const CString& folder)
{
  if (folder.IsEmpty()) return folder;
  const wchar_t last = folder[folder.GetLength() - 1];
  return last == L'/' || last == L'\\' ? folder : folder + L"/";
}

// A workspace path in the form the list keeps: absolute, "\\" separators, so the lookups compare like with like.
CString ListPath(const CString& path)
{
  CString result = path;
  if (result.Left(2) == L"./") result = platform::GetCurrentFolder() + result.Mid(1);
  result.Replace(L'/', L'\\');
  return result;
}

// The attributes of a workspace file's document element (empty texts and 0 when it cannot be read).
void ReadWorkspaceAttributes(const CString& path, T_WspFileInfo& info)
{
  TiXmlDocument doc;
  const TiXmlElement* root = LoadXmlFileW(doc, path) ? doc.RootElement() : nullptr;
  if (!root) return;
  if (const char* v = root->Attribute("version")) info.m_StrVersion = platform::Utf8ToWide(v);
  if (const char* v = root->Attribute("FileShowName")) info.m_StrShowName = platform::Utf8ToWide(v);
  if (const char* v = root->Attribute("readonly")) info.m_iReadOnly = std::atoi(v) > 0 ? 1 : 0;
}

// The "*.wsp" files of a folder, in name order.
void ListWorkspaceFiles(const CString& folder, std::vector<CString>& titles)
{
  CFileFind find;
  BOOL more = find.FindFile(WithSeparator(folder) + L"*.wsp");
  while (more)
  {
    more = find.FindNextFile();
    if (!find.IsDirectory()) titles.push_back(find.GetFileTitle());
  }
}

}  // namespace

namespace {

CString CurrentAppName()
{
  CTavrinApp* app = AfxGetTavrinApp();
  return app ? app->GetAppName() : CString();
}

}  // namespace

CTavrinApp::CTavrinApp() : m_StrProgramName(L"qlnx"), m_pPreviousApp(g_pCurrentApp)
{
  g_pCurrentApp = this;
  InstallKeyRoutingSwitch();
  SetAppCaptionSource(&CurrentAppName);
}

CTavrinApp::~CTavrinApp()
{
  ReleaseFrameAndDocument();
  if (g_pCurrentApp == this) g_pCurrentApp = m_pPreviousApp;
  if (!g_pCurrentApp) SetAppCaptionSource(nullptr);
}

void CTavrinApp::DestroyLooseWindows()
{
  DestroyLoginNotify();
  DestroyIEDialog();
  RemoveKLineFrameServices();
}

void CTavrinApp::ReleaseFrameAndDocument()
{
  // The main frame goes before the document whose hub it owns; the document releases the engine chain in its
  // order, first while the per-user paths still answer its account (what the engines save as they go, the
  // alarms, belongs to its user), then the paths stop asking this object. The login notice and the browser
  // dialog go with the windows.
  DestroyLooseWindows();
  if (m_OwnedMainWnd && m_OwnedMainWnd->GetSafeHwnd()) m_OwnedMainWnd->DestroyWindow();
  m_OwnedMainWnd.reset();
  m_pMainWnd = nullptr;
  // The start pages are kept; the session's page lists end with it.
  CCfmManager& pages = CCfmManager::Instance();
  if (!pages.GetUser().IsEmpty())
  {
    pages.SaveUserDefaultCfm();
    pages.Reset();
  }
  if (m_OwnedDocument)
  {
    m_OwnedDocument->ReleaseEngines();
    SetAccountNameSource(AccountNameSource());
  }
  m_OwnedDocument.reset();
  m_pDocument = nullptr;
}

BOOL CTavrinApp::InitInstance()
{
  // 1. One instance per program folder.
  if (!CheckSingleInstance()) return FALSE;
  // 2. Crash reports go to "dump/".
  CreateDirectoryPath(L"./dump/");
  platform::InstallCrashHandler(L"./dump");
  // 4. The offline cache of "vipdata" starts empty at every start (inside the data folder).
  DeleteDirectoryTree(L"./vipdata");
  // 5, 6. Private fonts, then the language table.
  InstallPrivateFonts();
  CLanguage::Instance()->Load(nullptr);
  ApplyQtTranslations();
  // 8. The image folder.
  CreateDirectoryPath(L"./image/");
  // 9. The system configuration.
  if (LoadSystemConfig()) m_StrProgramName = m_SysConfig.m_StrAppName;
  // 10. The look of the menus: style 2, then the profile's style, selection mode and gloom setting.
  ApplyMenuSettings();
  // The player of the alarm and trend-signal sounds.
  InstallSoundPlayer();

  // The page template of resource 128, which makes every page.
  m_pDocTemplate = std::make_unique<CMPIDocTemplate>(CMPIDocTemplate::KPageResourceId);
  // 12. The one document; the per-user paths follow its account from now on.
  m_OwnedDocument = std::make_unique<CTavrinDoc>();
  m_pDocument = m_OwnedDocument.get();
  SetAccountNameSource([this](CString& account) {
    if (!m_pDocument) return false;
    account = m_pDocument->m_StrUserName;
    return true;
  });

  // 13. The login; the engines are built while its dialog is open.
  if (!m_pDocument->RunLoginDialog()) return FALSE;
  // 14, 15. The user's folders and schemes.
  CreateDirectoryPath(GetUserConfigPath());
  CreateDirectoryPath(GetUserWorkspacePath());
  m_pDocument->InitUserSchemes();
  // 16. The page lists of the logged-in user and the start page.
  CCfmManager::Instance().SetAppName(GetAppName());
  CCfmManager::Instance().Initialize(m_pDocument->m_StrUserName);
  // 17 to 19. The main frame becomes the hub's and the ranking's owner window and starts.
  return CreateMainFrame();
}

BOOL CTavrinApp::ApplyQtTranslations()
{
  const CLanguage* language = CLanguage::Instance();
  const wchar_t* locale = language->IsEnglish() ? L"" : language->IsTraditionalChinese() ? L"zh_TW" : L"zh_CN";
  return platform::InstallQtTranslations(locale) ? TRUE : FALSE;
}

void CTavrinApp::ApplyMenuSettings()
{
  CNewMenu::SetMenuStyle(2);
  CNewMenu::SetMenuStyle((int)GetPrivateProfileInt(L"NewMenu", L"Style", 2, kAppProfileFile));
  CNewMenu::SetSelectionMode((int)GetPrivateProfileInt(L"NewMenu", L"Selection", 1, kAppProfileFile));
  CNewMenu::SetGloomIcons((int)GetPrivateProfileInt(L"NewMenu", L"Gloom", 1, kAppProfileFile));
}

BOOL CTavrinApp::CheckSingleInstance()
{
  m_pGuard = std::make_unique<CSingleInstanceGuard>(m_StrProgramPath.IsEmpty() ? platform::GetExecutablePath()
                                                                               : m_StrProgramPath);
  m_bSecondInstance = m_pGuard->Check() ? FALSE : TRUE;
  return !m_bSecondInstance;
}

BOOL CTavrinApp::CreateMainFrame()
{
  auto frame = std::make_unique<CMainFrame>(MakeAppMainFrameEnv());
  if (!frame->LoadFrame(CMainFrame::kFrameResourceId, WS_OVERLAPPEDWINDOW, nullptr, nullptr)) return FALSE;
  m_pMainWnd = frame.get();
  m_OwnedMainWnd = std::move(frame);
  CMainFrame* main = static_cast<CMainFrame*>(m_pMainWnd);
  InstallKLineFrameServices();
  if (m_pDocument && m_pDocument->m_pViewData) m_pDocument->m_pViewData->SetOwnerWindow(main->GetSafeHwnd());
  COptimizeServer::GetInstance()->SetOwnerWnd(main->GetSafeHwnd());
  main->SendMessage(UM_MainFrame_StartUp, 0, 0);
  main->RestoreWindowSize();
  main->ShowWindow(SW_SHOW);
  // 21. The user's start page, in the shown frame so that it opens maximised in the page area.
  main->OpenStartPage();
  main->UpdateWindow();
  main->SetFocus();
  // 23. The authentication service's message to the user, when it sent one.
  main->ShowAuthMessage();
  return TRUE;
}

int CTavrinApp::ExitInstance()
{
  if (m_bRestartAtExit && !m_bSecondInstance)
  {
    // The new instance must find the guard free: release it before the process starts.
    if (m_pGuard) m_pGuard->Release();
    // The starter takes the system's own path forms; the new instance works in the same data folder.
    const CString program = m_StrProgramPath.IsEmpty() ? platform::GetExecutablePath() : m_StrProgramPath;
    const CString nativeProgram = platform::Utf8ToWide(platform::NativePath(program)).c_str();
    const CString folder = platform::Utf8ToWide(platform::NativePath(platform::GetCurrentFolder())).c_str();
    platform::StartProcess(nativeProgram, {L"--data", folder}, folder);
  }
  // Windows and engine threads end here, while the GUI application still exists, rather than in the
  // destructor of the global object after it.
  ReleaseFrameAndDocument();
  UninstallSoundPlayer();
  // The program's own fonts are withdrawn while the GUI application still exists.
  UninstallPrivateFonts();
  return 0;
}

void CTavrinApp::ReleaseInstanceGuard()
{
  if (m_pGuard) m_pGuard->Release();
}

BOOL CTavrinApp::LoadSystemConfig()
{
  const CString path = platform::Utf8ToWide(GetSysConfigXmlPath());
  // A file that does not parse is the installation's to give back: kept aside, the user told, the shipped
  // copy read in its place. Without a shipped copy it is still kept aside and the defaults hold. Read silently,
  // the built-in account would answer the user's right password with 用户名或密码错误 (a plainly wrong result).
  if (!RestoreUnreadableShippedXml(path)) KeepUnparsableXmlFileAside(path);
  return m_SysConfig.Load(path);
}

void CTavrinApp::LoadUserWorkspaceList(const CString& user, bool& bFromSystem)
{
  bFromSystem = false;
  if (user.IsEmpty()) return;
  m_aWspFileInfo.RemoveAll();

  const CString userFolder = WithSeparator(GetUserWorkspacePath(user));
  std::vector<CString> titles;
  ListWorkspaceFiles(userFolder, titles);
  // A workspace of the user's that does not read is kept aside (the user told) before the exit's save could
  // write over it; the installation's copy takes its place at the next copy of the system workspaces.
  bool keptAside = false;
  for (const CString& title : titles) keptAside = KeepUnparsableXmlFileAside(userFolder + title + L".wsp") || keptAside;
  if (keptAside)
  {
    titles.clear();
    ListWorkspaceFiles(userFolder, titles);
  }
  const bool fromSystem = titles.empty();
  const CString sysFolder = WithSeparator(GetSysWorkspacePath());
  if (fromSystem) ListWorkspaceFiles(sysFolder, titles);
  bFromSystem = fromSystem;

  for (const CString& title : titles)
  {
    T_WspFileInfo info;
    info.m_StrFilePath = ListPath(userFolder + title + L".wsp");
    info.m_StrFileTitle = title;
    if (fromSystem) RestoreUnreadableShippedXml(sysFolder + title + L".wsp");
    ReadWorkspaceAttributes((fromSystem ? sysFolder : userFolder) + title + L".wsp", info);
    info.m_StrShowName.Trim();
    if (info.m_StrShowName.IsEmpty()) info.m_StrShowName = title;
    if (fromSystem) info.m_iReadOnly = 0;
    m_aWspFileInfo.Add(info);
  }
}

void CTavrinApp::LoadUserWorkspaceList(const CString& user, int& iDefault)
{
  bool fromSystem = false;
  LoadUserWorkspaceList(user, fromSystem);
  // The first workspace of the list is the default one (0 also when the list is empty, as the document's
  // login value starts).
  iDefault = 0;
}

T_WspFileInfo* CTavrinApp::FindWorkspaceByPath(const CString& path)
{
  CString wanted = path;
  wanted.TrimLeft();
  if (wanted.IsEmpty()) return nullptr;
  if (wanted.GetLength() > 2 && wanted[0] == L'.' && (wanted[1] == L'/' || wanted[1] == L'\\'))
  {
    CString current = platform::GetCurrentFolder();
    while (!current.IsEmpty() && current[current.GetLength() - 1] == L'\\') current = current.Left(current.GetLength() - 1);
    wanted = current + wanted.Mid(1);
  }
  for (int i = 0; i < m_aWspFileInfo.GetSize(); ++i)
  {
    T_WspFileInfo& entry = m_aWspFileInfo[i];
    CString candidate = wanted;
    if (entry.m_StrFilePath.Find(L'\\') < 0)
      candidate.Replace(L'\\', L'/');
    else
      candidate.Replace(L'/', L'\\');
    if (candidate == entry.m_StrFilePath) return &entry;
  }
  return nullptr;
}

T_WspFileInfo* CTavrinApp::FindWorkspaceByPath(const char* path)
{
  return path ? FindWorkspaceByPath(CString(platform::Utf8ToWide(path))) : nullptr;
}

int CTavrinApp::GetWorkspaceShowNames(CStringArray& out) const
{
  out.RemoveAll();
  for (int i = 0; i < m_aWspFileInfo.GetSize(); ++i) out.Add(m_aWspFileInfo[i].m_StrShowName);
  return (int)out.GetSize();
}

int CTavrinApp::GetWorkspacePaths(CStringArray& out) const
{
  out.RemoveAll();
  for (int i = 0; i < m_aWspFileInfo.GetSize(); ++i) out.Add(m_aWspFileInfo[i].m_StrFilePath);
  return (int)out.GetSize();
}

BOOL CTavrinApp::PreTranslateMessage(MSG* pMsg)
{
  // A character moved to the code box ends here: passed on as well, it would also be typed into the control
  // it was typed in (one key giving two inputs).
  if (IsKeyRoutingActive())
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd))
      if (frame->RouteCharToCodeEdit(pMsg)) return TRUE;
  return CWinApp::PreTranslateMessage(pMsg);
}

int CTavrinApp::GetNextFreeViewGroup(CViewData* pHub)
{
  bool used[17] = {};
  CViewData* hub = pHub ? pHub : m_pDocument ? m_pDocument->m_pViewData : nullptr;
  if (hub)
  {
    const auto& views = hub->GetIoViews();
    for (int i = 0; i < views.GetSize(); ++i)
    {
      const int group = views[i] ? views[i]->GetGroupId() : -1;
      if (group >= 1 && group <= 16) used[group] = true;
    }
  }
  for (int group = 1; group <= 16; ++group)
    if (!used[group]) return group;
  const CString text = CLanguage::Instance()->GetText(L"Tavrin_338_0", L"当前无可用分组号!此窗口下视图无分组");
  ::MessageBox(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr, text, m_StrProgramName, MB_ICONWARNING | MB_OK);
  return 0;
}

CTavrinApp* AfxGetTavrinApp() { return g_pCurrentApp ? g_pCurrentApp : &theApp; }

CTavrinDoc* GetAppDocument() { return AfxGetTavrinApp()->m_pDocument; }

void CopyUserWorkspaceFiles(const CString& user)
{
  CString name = user;
  if (name.IsEmpty() && GetAppDocument()) name = GetAppDocument()->m_StrUserName;
  if (name.IsEmpty()) return;
  const CString target = WithSeparator(GetUserWorkspacePath(name));
  CFileFind find;
  BOOL more = find.FindFile(WithSeparator(GetSysWorkspacePath()) + L"*");
  while (more)
  {
    more = find.FindNextFile();
    if (find.IsDirectory() || find.IsDots()) continue;
    const CString file = find.GetFileName();
    if (file.GetLength() >= 4 && file.Right(4).CompareNoCase(L".cfm") == 0) continue;
    // A damaged shipped workspace is taken back before the user gets a copy of it.
    if (file.GetLength() >= 4 && file.Right(4).CompareNoCase(L".wsp") == 0)
      RestoreUnreadableShippedXml(WithSeparator(GetSysWorkspacePath()) + file);
    CreateDirectoryPath(target);
    ::CopyFile(find.GetFilePath(), target + file, TRUE);
  }
}

void WriteUtf8TextFile(const char* path, const CString& text)
{
  if (!path || text.IsEmpty()) return;
  // Through a sibling temporary file: a program stopped during the save leaves the earlier file whole.
  platform::ReplaceFileContents(std::filesystem::u8path(path), platform::WideToUtf8(std::wstring(text.GetString())));
}

unsigned crc32(const void* bytes, size_t length)
{
  if (!bytes) return 0xFFFFFFFFu;
  return platform::Crc32(bytes, length);
}

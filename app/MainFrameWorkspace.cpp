// The main frame's workspace document: writing the main window and its unnamed pages into a ".wsp" file,
// reading one back, saving the current workspace, and the workspace commands.
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/MainFrame.h"
#include "controls/toolbar/TBWnd.h"
#include "app/TavrinApp.h"
#include "app/WorkspaceFile.h"
#include "common/Language.h"
#include "common/XmlEnvelope.h"
#include "ioview/FaceScheme.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/report/ReportScheme.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "common/PathTable.h"
#include "platform/gui/MessageBox.h"
#include "ui/DlgWorkSpaceSet.h"
#include "ui/DlgWspName.h"

namespace {

int IntAttribute(const TiXmlElement* element, const char* name)
{
  const char* value = element->Attribute(name);
  return value ? std::atoi(value) : 0;
}

}  // namespace

CString CMainFrame::GetDefaultWorkspaceText()
{
  // The default page for the rectangle (0, 0, 0, 0) of the page area.
  return BuildDefaultWorkspaceText(CMPIChildFrame::GetDefaultXml(FALSE, -24, -40, nullptr));
}

CString CMainFrame::WriteWorkSpace(const CString& StrPath, const CString& StrShowName, const CString& StrVersion,
                                   bool* pbWritten)
{
  if (pbWritten) *pbWritten = false;
  T_WorkspaceText parts;
  // Unnamed pages from the top of the stacking order; each page marks its own active view. The unnamed pages are
  // the workspace's own: a page a workspace file brings back has no page file, so a workspace that kept only the
  // named pages would lose them at its next save (a named page lives in its page file).
  for (CWnd* wnd : GetPagesInZOrder())
  {
    auto* page = dynamic_cast<CMPIChildFrame*>(wnd);
    if (!page || !page->GetCfmName().IsEmpty()) continue;
    parts.StrChildFrames += page->ToXml(parts.iWindowCounts);
    ++parts.iWindowCounts;
  }
  parts.StrShowName = StrShowName.IsEmpty() ? GetAppName() : StrShowName;
  parts.StrVersion = StrVersion;
  if (const T_WspFileInfo* entry = AfxGetTavrinApp()->FindWspFileInfo(StrPath))
  {
    parts.StrVersion = entry->m_StrVersion;
    parts.StrShowName = entry->m_StrShowName;
    parts.bReadOnly = entry->m_iReadOnly > 0;
  }
  GetWindowPlacement(&parts.Placement);
  parts.Placement.length = 44;
  if (CFaceScheme* store = CFaceScheme::Instance()) parts.iFaceEffectRange = store->FaceEffectRange;
  const CString text = BuildWorkspaceText(parts);
  const bool written = WriteWorkspaceFile(StrPath, text);
  if (pbWritten) *pbWritten = written;
  return text;
}

BOOL CMainFrame::LoadWorkSpace(const CString& StrPath)
{
  m_bExiting = 0;
  ShowPageLoadingNotice();
  m_bLoadingLayout = 1;
  // However the reading ends, the notice goes and the frame paints its edges again.
  struct T_LoadingEnd
  {
    CMainFrame* frame;
    ~T_LoadingEnd()
    {
      frame->ClosePageLoadingNotice();
      frame->EndLayoutLoading();
    }
  } loadingEnd{this};

  TiXmlDocument doc;
  const TiXmlElement* root = LoadXmlFileW(doc, StrPath.GetString()) ? doc.RootElement() : nullptr;
  TiXmlElement* main = root ? const_cast<TiXmlElement*>(root)->FirstChildElement() : nullptr;
  if (!main || std::string(main->Value()) != "MainFrame") return FALSE;

  const int counts = IntAttribute(main, "WindowCounts");
  WINDOWPLACEMENT placement;
  placement.length = 44;
  placement.flags = (UINT)IntAttribute(main, "flag");
  placement.ptMinPosition = POINT{IntAttribute(main, "ptMinPosition.x"), IntAttribute(main, "ptMinPosition.y")};
  placement.ptMaxPosition = POINT{IntAttribute(main, "ptMaxPosition.x"), IntAttribute(main, "ptMaxPosition.y")};
  placement.rcNormalPosition = RECT{IntAttribute(main, "NormalPosition.left"), IntAttribute(main, "NormalPosition.top"),
                                    IntAttribute(main, "NormalPosition.right"), IntAttribute(main, "NormalPosition.bottom")};
  // Whatever state the window was saved in, it opens maximised.
  placement.showCmd = SW_SHOWMAXIMIZED;
  if (main->Attribute("FaceEffectRange"))
    if (CFaceScheme* store = CFaceScheme::Instance()) store->FaceEffectRange = IntAttribute(main, "FaceEffectRange");
  if (m_bFirstPlacement)
  {
    SetWindowPlacement(&placement);
    m_bFirstPlacement = 0;
  }

  // The highest "zindex" first, so the page written first (the former top page) ends on top.
  bool complete = true;
  for (int z = counts - 1; z >= 0 && complete; --z)
  {
    for (TiXmlElement* child = main->FirstChildElement(); child && complete; child = child->NextSiblingElement())
    {
      if (std::string(child->Value()) != "ChildFrame" || !child->Attribute("zindex") ||
          IntAttribute(child, "zindex") != z)
        continue;
      CMPIChildFrame* page = CreatePageFrame();
      if (!page)
      {
        complete = false;
        break;
      }
      const BOOL read = page->FromXml(child);
      // The stored show command decides; showing the page first reports its size as a normal one.
      const BOOL maximized = page->IsMaximizedPage();
      page->ShowWindow(SW_SHOW);
      page->MDIActivate();
      if (maximized) MDIMaximize(page);
      if (CTavrinView* active = page->GetLoadedActiveView()) page->ActivateFirstView(active);
      if (!read) complete = false;
    }
  }
  if (!complete) return FALSE;
  // The pages' views asked for the wizard while they were made: it answers the frame again.
  SetKeyboardWizardOwner(nullptr, 6);
  // The chart views left their activation alone while the pages were built: the top page's active view is
  // activated again now that they stand.
  EndLayoutLoading();
  if (CMPIChildFrame* top = GetActivePage())
    if (auto* view = dynamic_cast<CTavrinView*>(top->GetActiveMainView())) top->ActivateFirstView(view);
  if (m_pMainToolBar) m_pMainToolBar->UpdateCurrentPage();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_FRAME);
  return TRUE;
}

BOOL CMainFrame::SaveWorkSpace(const CString& StrShowName, const CString& StrVersion)
{
  if (CFaceScheme* store = CFaceScheme::Instance())
  {
    CString text;
    store->SaveIoViewFace(text);
  }
  if (CReportScheme* scheme = CReportScheme::Instance()) scheme->SaveGridHead();
  CTavrinApp* app = AfxGetTavrinApp();
  const CString path = app->m_StrCurWsp;
  if (path.IsEmpty() || IsWorkspaceReadOnly(path)) return TRUE;
  CString name = StrShowName;
  if (name.IsEmpty())
    if (const T_WspFileInfo* entry = app->FindWspFileInfo(path)) name = entry->m_StrShowName;
  // The new text replaces the file whole; a failed write leaves the old file as it was.
  bool written = false;
  WriteWorkSpace(path, name, StrVersion, &written);
  if (!written)
  {
    ReportWorkspaceNotWritten(path);
    return FALSE;
  }
  RenameFileExtension(path, 2);
  return TRUE;
}

void CMainFrame::ReportWorkspaceNotWritten(const CString& StrPath)
{
  const CString text = CString(L"工作区文件无法写入: ") + StrPath;
  SetMessageText(text);
  MessageBox(text, GetAppName(), MB_OK | MB_ICONWARNING);
}

void CMainFrame::PrepareUserWorkspaces()
{
  const CString user = m_Env.GetAccount ? m_Env.GetAccount() : CString();
  CTavrinApp* app = AfxGetTavrinApp();
  bool fromSystem = false;
  app->LoadUserWorkspaceList(user, fromSystem);
  if (!fromSystem) return;
  CopyUserWorkspaceFiles(user);
  app->LoadUserWorkspaceList(user, fromSystem);
}

namespace {

constexpr UINT KCmdManageWorkspaces = 32902;
constexpr UINT KCmdNewWorkspace = 32903;
constexpr UINT KCmdSaveWorkspaceAs = 32904;
constexpr UINT KCmdSaveWorkspace = 33477;
constexpr UINT KWorkspaceCmdNewPage = 57648;

// A path beginning with "./" made absolute: the current folder in place of the dot.
CString AbsoluteWorkspacePath(const CString& StrPath)
{
  if (StrPath.Left(2) != L"./") return StrPath;
  CString path = platform::GetCurrentFolder() + StrPath.Mid(1);
  path.Replace(L'/', L'\\');
  return path;
}

// The version a new or renamed workspace takes: the shown version of the current one.
CString CurrentShowVersion()
{
  CTavrinApp* app = AfxGetTavrinApp();
  const T_WspFileInfo* entry = app->FindWspFileInfo(app->m_StrCurWsp);
  return entry ? entry->GetShowVersion() : CString();
}

}  // namespace

void CMainFrame::RegisterWorkspaceCommandHandlers()
{
  AddCommandHandler(KCmdManageWorkspaces, &CMainFrame::OnManageWorkspaces);
  AddCommandHandler(KCmdNewWorkspace, &CMainFrame::OnNewWorkspace);
  AddCommandHandler(KCmdSaveWorkspaceAs, &CMainFrame::OnSaveWorkspaceAs);
  AddCommandHandler(KCmdSaveWorkspace, &CMainFrame::OnSaveWorkspace);
}

void CMainFrame::OnSaveWorkspace() { SaveWorkSpace(CString(), CString()); }

// Asks for a workspace name with the user's workspaces listed; on OK, the name and the file it goes to.
bool CMainFrame::AskWorkspaceName(CString& StrName, CString& StrPath)
{
  PrepareUserWorkspaces();
  CTavrinApp* app = AfxGetTavrinApp();
  CDlgWspName dialog;
  dialog.m_iMark = 10;
  dialog.SetWorkspaces(app->m_aWspFileInfo, app->m_StrCurWsp, GetAppName());
  const CString user = m_Env.GetAccount ? m_Env.GetAccount() : CString();
  if (dialog.DoModal() != IDOK)
  {
    if (dialog.m_bDeleted) PrepareUserWorkspaces();
    return false;
  }
  StrName = dialog.m_StrName;
  StrPath = dialog.m_StrTargetPath.IsEmpty() ? GetUserWorkspacePath(user) + dialog.m_StrName + L".wsp"
                                             : dialog.m_StrTargetPath;
  return true;
}

void CMainFrame::OnNewWorkspace()
{
  CString name, path;
  if (!AskWorkspaceName(name, path))
  {
    if (m_pMainToolBar) m_pMainToolBar->RebuildPageButtons(TRUE);
    return;
  }
  CloseAllPages();
  const CString version = CurrentShowVersion();
  AfxGetTavrinApp()->m_StrCurWsp = AbsoluteWorkspacePath(path);
  // The file of an overwritten workspace is replaced by the write, never deleted first.
  SaveWorkSpace(name, version);
  PrepareUserWorkspaces();
  if (m_pMainToolBar) m_pMainToolBar->RebuildPageButtons(TRUE);
  PostMessage(WM_COMMAND, KWorkspaceCmdNewPage, 0);
}

void CMainFrame::OnSaveWorkspaceAs()
{
  CString name, path;
  if (!AskWorkspaceName(name, path))
  {
    if (m_pMainToolBar) m_pMainToolBar->RebuildPageButtons(TRUE);
    return;
  }
  const CString version = CurrentShowVersion();
  bool written = false;
  WriteWorkSpace(path, name, version, &written);
  if (!written)
  {
    ReportWorkspaceNotWritten(path);
    return;
  }
  AfxGetTavrinApp()->m_StrCurWsp = AbsoluteWorkspacePath(RenameFileExtension(path, 2));
  PrepareUserWorkspaces();
  if (m_pMainToolBar) m_pMainToolBar->RebuildPageButtons(TRUE);
}

void CMainFrame::OnManageWorkspaces()
{
  PrepareUserWorkspaces();
  CTavrinApp* app = AfxGetTavrinApp();
  CDlgWorkSpaceSet dialog;
  for (int i = 0; i < app->m_aWspFileInfo.GetSize(); ++i)
  {
    const T_WspFileInfo& info = app->m_aWspFileInfo[i];
    if (info.IsSystemVersion()) continue;
    dialog.m_aPaths.push_back(info.m_StrFilePath);
    dialog.m_aShowNames.push_back(info.m_StrShowName);
  }
  dialog.m_iMode = CDlgWorkSpaceSet::kModeWorkspaces;
  dialog.SetAppName(GetAppName());
  T_WorkSpaceSetHooks hooks;
  hooks.GetCurrentWorkspace = [] { return AfxGetTavrinApp()->m_StrCurWsp; };
  hooks.CloseAllPages = [this] { CloseAllPages(); };
  hooks.OpenWorkspace = [this](const CString& StrPath) {
    AfxGetTavrinApp()->m_StrCurWsp = StrPath;
    LoadWorkSpace(StrPath);
  };
  hooks.GetSysWorkspaceFolder = [] { return GetSysWorkspacePath(); };
  dialog.SetHooks(std::move(hooks));
  dialog.DoModal();
}

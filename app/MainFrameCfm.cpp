// The main frame's page files: pages built from their files, the start page, the page commands (new, open,
// save, save as, delete), closing a page with Ctrl+F4, and saving the named pages at exit.
#include <tinyxml.h>

#include <filesystem>
#include <map>
#include <vector>

#include "app/MainFrame.h"
#include "common/CommandIds.h"
#include "common/DamagedFile.h"
#include "common/Language.h"
#include "common/XmlEnvelope.h"
#include "common/detail/FsPath.h"
#include "hub/ViewData.h"
#include "ioview/CfmManager.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "ui/DlgCfmName.h"
#include "ui/DlgOpenWorksheet.h"
#include "ui/DlgRestoreWkSpace.h"

namespace {

constexpr UINT KCmdNewWindow = 57648;
constexpr UINT KCmdClosePage = 34501;

// Where the page file as it was went, to be added to a notice; empty when no copy was made.
CString KeptAsText(const CString& keptAs)
{
  if (keptAs.IsEmpty()) return CString();
  CString text = GetLanguageText(L"MainFrm_cfm_kept", L"，原页面文件已保留为“%k”");
  text.Replace(L"%k", keptAs.GetString());
  return text;
}

}  // namespace

void CMainFrame::RegisterCfmHandlers()
{
  AddCommandHandler(ID_PAGE_NEW, &CMainFrame::OnNewPage);
  AddCommandHandler(ID_PAGE_DELETE, &CMainFrame::OnDeletePage);
  AddCommandHandler(ID_PAGE_OPEN, &CMainFrame::OnOpenPage);
  AddCommandHandler(ID_PAGE_SAVE, &CMainFrame::OnSavePage);
  AddCommandHandler(ID_PAGE_SAVE_AS, &CMainFrame::OnSavePageAs);
  AddCommandHandler(ID_PAGE_RESTORE_SYSTEM, ID_PAGE_RESTORE_SYSTEM, [this](UINT) {
    CDlgRestoreWkSpace dialog;
    if (dialog.DoModal() != IDOK) return;
    const CString name = dialog.GetRestoredActivePage().m_strName;
    if (!name.IsEmpty()) OpenPageByName(name, TRUE);
  });
  AddUpdateHandler(ID_PAGE_SAVE, ID_PAGE_SAVE, &CMainFrame::OnUpdatePageCommand);
  AddUpdateHandler(ID_PAGE_SAVE_AS, ID_PAGE_SAVE_AS, &CMainFrame::OnUpdatePageCommand);
}

// ---- pages from their files ----

CMPIChildFrame* CMainFrame::OpenCfmFrame(const CString& StrCfmName, LPARAM lParam)
{
  return OpenPageFile(StrCfmName, lParam);
}

CMPIChildFrame* CMainFrame::OpenPageFile(const CString& StrName, LPARAM)
{
  CCfmManager& manager = CCfmManager::Instance();
  CPageOpenGuard& guard = manager.OpenGuard();
  const std::map<int, CMerch*> groups = CollectGroupMerchs();

  // The page's own layout when its file reads as a page; the default one otherwise.
  const CString path = manager.GetCfmOpenPath(StrName);
  TiXmlDocument file;
  TiXmlElement* layout = nullptr;
  const bool present = common_detail::FileExists(path);
  if (present && LoadXmlFileW(file, path.GetString(), TIXML_ENCODING_UTF8))
  {
    TiXmlElement* root = file.FirstChildElement();
    const char* data = root ? root->Attribute(GetXmlAttrData()) : nullptr;
    if (data && CString(platform::Utf8ToWide(data).c_str()).CompareNoCase(L"ChildFrame") == 0)
      layout = root->FirstChildElement();
  }
  bool complete = layout != nullptr;

  // A view that does not come back is left out of the page, and the file as it was is kept beside itself
  // before the page's next save can replace it.
  std::vector<CString> dropped;
  CString keptAs;
  auto keepFileAside = [&] {
    std::filesystem::path copy;
    if (keptAs.IsEmpty() && CopyDamagedFileAside(common_detail::ToFsPath(path), &copy))
      keptAs = CString(platform::Utf8ToWide(copy.filename().string()).c_str());
  };
  auto dropView = [&](TiXmlElement* view) {
    const char* type = view->Attribute("IoViewType");
    const CString typeName(platform::Utf8ToWide(type ? type : "").c_str());
    const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByXmlName(typeName);
    dropped.push_back(record ? record->m_StrLongName : typeName);
    view->Parent()->RemoveChild(view);
  };
  // The last run died opening this page: without the view it was reading, or, when it had read them all,
  // with the default layout. A run that ended while the page was settling, after every view had come back,
  // may have been ended from outside (killed, the machine went down) with nothing wrong in the page: the page
  // opens as it was saved once more, watched as the second such run, and only a second run in a row that
  // does not see it settle gives the default layout.
  int unfinished = -1;
  int runs = 0;
  const bool died = layout && guard.TakeUnfinished(path, &unfinished, &runs);
  const bool crashed = died && (unfinished >= 0 || runs >= 2);
  const int earlierRuns = died && !crashed ? runs : 0;
  if (crashed)
  {
    keepFileAside();
    if (TiXmlElement* view = CPageOpenGuard::FindView(file.RootElement(), unfinished))
      dropView(view);
    else
      layout = nullptr;
  }
  const bool watched = layout != nullptr;

  TiXmlDocument fallback;
  if (!layout)
  {
    CRect rc(-24, -40, 0, 0);
    if (CMPIChildFrame* active = GetActivePage())
    {
      active->GetWindowRect(&rc);
      if (CWnd* area = active->GetParent()) area->ScreenToClient(&rc);
    }
    fallback.Parse(platform::WideToUtf8(CMPIChildFrame::GetDefaultXml(FALSE, rc.left, rc.top, nullptr).Str()).c_str());
    layout = fallback.RootElement();
  }

  CMPIChildFrame* page = nullptr;
  for (;;)
  {
    // While the page reads its layout the frame leaves its edges unpainted; the flag clears however it ends.
    m_bLoadingLayout = 1;
    page = CreatePageFrame();
    if (!page)
    {
      EndLayoutLoading();
      return nullptr;
    }
    if (watched) guard.BeginReading(path, &file, earlierRuns);
    const BOOL read = page->FromXml(layout);
    const int failed = watched ? guard.GetFailedView() : -1;
    if (watched) guard.EndReading();
    EndLayoutLoading();
    TiXmlElement* bad = read ? nullptr : CPageOpenGuard::FindView(file.RootElement(), failed);
    if (!bad)
    {
      complete = read && complete;
      break;
    }
    // A view that failed to read ends the reading of its container: the page is read again without it.
    keepFileAside();
    dropView(bad);
    page->DestroyWindow();
  }
  page->SetChildFrameTitle(GetAppName(), FALSE);
  page->ShowWindow(SW_SHOW);
  page->MDIActivate();
  MDIMaximize(page);
  page->ActivateFirstView(page->GetLoadedActiveView());
  // The page shows what its groups show now, not the merchandise saved in its file.
  for (const auto& [group, merch] : groups) ShowGroupMerchInPage(page, group, merch);
  PostMessage(UM_MainFrame_ShowPage, reinterpret_cast<WPARAM>(page->GetSafeHwnd()), 0);
  page->StartRelayoutTimer();
  if (watched) page->WatchSettling(path);
  if (crashed || !dropped.empty())
  {
    CString views;
    for (const CString& name : dropped) views += (views.IsEmpty() ? L"" : L"、") + name;
    CString text = crashed && dropped.empty()
                       ? GetLanguageText(L"MainFrm_cfm_unfinished", L"页面“%s”上次未能打开，本次以默认布局打开")
                       : GetLanguageText(L"MainFrm_cfm_dropped", L"页面“%s”中的视图未能恢复，已略去: %v");
    text.Replace(L"%s", StrName.GetString());
    text.Replace(L"%v", views.GetString());
    MessageBox(text + KeptAsText(keptAs), GetAppName(), MB_OK | MB_ICONWARNING);
  }
  // A page without a file yet (an own page before its first save) is new, not broken.
  else if (present && !complete)
  {
    keepFileAside();
    CString text = GetLanguageText(L"MainFrm_cfm_partial", L"页面“%s”未能完整读入");
    text.Replace(L"%s", StrName.GetString());
    ShowNotAvailableText(text + KeptAsText(keptAs));
  }
  return page;
}

void CMainFrame::OpenPageByName(const CString& StrName, BOOL bReload)
{
  if (StrName.IsEmpty()) return;
  CCfmManager& manager = CCfmManager::Instance();
  CMPIChildFrame* open = manager.FindCfmFrame(StrName);
  if (!open || bReload)
    manager.OpenCfm(StrName, true, 0);
  else
    MDIActivate(open);
}

void CMainFrame::OpenStartPage()
{
  // The page the page lists selected for the user (its last page, else the default page); none without a name.
  OpenPageByName(CCfmManager::Instance().GetUserLastCfm().m_strName, FALSE);
}

// ---- saving and closing ----

void CMainFrame::ReportCfmWriteFailure()
{
  const CString failed = CCfmManager::Instance().GetLastWriteFailure();
  if (failed.IsEmpty()) return;
  CString text = GetLanguageText(L"MainFrm_cfm_write", L"页面文件无法写入:\r\n%s");
  text.Replace(L"%s", failed.GetString());
  MessageBox(text, GetAppName(), MB_OK | MB_ICONERROR);
}

BOOL CMainFrame::SaveNamedPages()
{
  CCfmManager& manager = CCfmManager::Instance();
  BOOL all = TRUE;
  for (CMPIChildFrame* page : CCfmManager::GetOpenPageFrames())
  {
    const CString name = page->GetCfmName();
    if (name.IsEmpty() || manager.SaveChildFrame(name, page)) continue;
    if (!manager.GetLastWriteFailure().IsEmpty())
    {
      all = FALSE;
      ReportCfmWriteFailure();
    }
  }
  return all;
}

void CMainFrame::CloseActivePageSaving()
{
  CMPIChildFrame* page = GetActivePage();
  if (!page)
  {
    MessageBox(GetLanguageText(L"MainFrm_4684_0", L"当前无可关闭窗口"), GetAppName(), MB_OK | MB_ICONWARNING);
    return;
  }
  CCfmManager& manager = CCfmManager::Instance();
  // The start page stays open, untouched.
  if (page == manager.FindLastCfmFrame()) return;
  const CString name = page->GetCfmName();
  if (!name.IsEmpty() && !manager.SaveChildFrame(name, page) && !manager.GetLastWriteFailure().IsEmpty())
  {
    // Its file could not be written: the page stays open rather than lose what it shows.
    ReportCfmWriteFailure();
    return;
  }
  page->DestroyWindow();
}

CString CMainFrame::RenameFileExtension(const CString& StrPath, int iKind)
{
  const wchar_t* ext = iKind == 1 ? L".xml" : iKind == 2 ? L".wsp" : iKind == 3 ? L".cfm" : nullptr;
  if (!ext || StrPath.GetLength() < 4) return CString();
  const CString renamed = StrPath.Left(StrPath.GetLength() - 4) + ext;
  if (renamed != StrPath)
  {
    std::error_code ec;
    std::filesystem::rename(common_detail::ToFsPath(StrPath), common_detail::ToFsPath(renamed), ec);
  }
  return renamed;
}

// ---- commands ----

void CMainFrame::OnNewPage()
{
  CDlgCfmName dialog;
  if (dialog.DoModal() != IDOK) return;
  SendMessage(WM_COMMAND, KCmdNewWindow, 0);
  CCfmManager& manager = CCfmManager::Instance();
  if (!manager.SaveActiveCfmAs(dialog.GetName())) ReportCfmWriteFailure();
}

void CMainFrame::OnDeletePage()
{
  // The same name dialog as a new page: own pages are deleted and copies restored in it, and its OK makes the
  // page of the name typed, as 新设屏幕 does.
  OnNewPage();
}

void CMainFrame::OnOpenPage()
{
  CDlgOpenWorksheet dialog(this);
  if (dialog.DoModal() != IDOK) return;
  const CString name = dialog.GetName();
  if (name.IsEmpty()) return;
  CCfmManager& manager = CCfmManager::Instance();
  if (CMPIChildFrame* open = manager.FindCfmFrame(name))
  {
    CString question = GetLanguageText(L"MainFrm_5221_0", L"您已经打开了页面: %s\r\n是否重新加载？");
    question.Replace(L"%s", name.GetString());
    if (MessageBox(question, GetAppName(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    {
      MDIActivate(open);
      return;
    }
  }
  manager.OpenCfm(name, true, 0);
}

void CMainFrame::OnSavePage()
{
  CMPIChildFrame* page = GetActivePage();
  if (!page) return;
  CCfmManager& manager = CCfmManager::Instance();
  if (!manager.FindCfm(page->GetCfmName()))
  {
    OnSavePageAs();
    return;
  }
  if (!manager.SaveActiveCfm()) ReportCfmWriteFailure();
}

void CMainFrame::OnSavePageAs()
{
  if (!GetActivePage()) return;
  CDlgCfmName dialog;
  if (dialog.DoModal() != IDOK) return;
  if (!CCfmManager::Instance().SaveActiveCfmAs(dialog.GetName())) ReportCfmWriteFailure();
}

void CMainFrame::OnUpdatePageCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(GetActivePage() != nullptr); }

// The main frame's page and view navigation: the page history that Esc walks (a saved page is closed once the
// user went back from it), closing all pages, lock mode,
// copying and pasting a view, the close-window command, and showing a page posted after it was opened.
#include <tinyxml.h>

#include <algorithm>

#include "app/MainFrame.h"
#include "ui/DlgF10.h"
#include "hub/ViewData.h"
#include "ioview/CfmManager.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "common/CommandIds.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Messages.h"

namespace {

constexpr UINT KCmdCloseAllPages = 35167;

// The chart system pages are never recorded: the user goes back from them, not to them.
const wchar_t* const kChartPageNames[] = {L"分时走势", L"K线分析"};

bool IsChartPageName(const CString& StrName)
{
  for (const wchar_t* name : kChartPageNames)
    if (StrName.CompareNoCase(name) == 0) return true;
  return false;
}

}  // namespace

void CMainFrame::RegisterNavigationHandlers()
{
  AddCommandHandler(KCmdCloseAllPages, &CMainFrame::CloseAllPages);
  AddCommandHandler(ID_LOCK_MODE, &CMainFrame::OnLockMode);
  AddCommandHandler(ID_EDIT_COPY, &CMainFrame::OnCopyView);
  AddCommandHandler(ID_EDIT_PASTE, &CMainFrame::OnPasteView);
  AddCommandHandler(ID_CLOSE_PANE, ID_CLOSE_PANE,
                    [this](UINT) { PostMessage(WM_COMMAND, ID_VIEW_CLOSE_PANE, 0); });
}

void CMainFrame::CloseAllPages()
{
  CCfmManager& manager = CCfmManager::Instance();
  CMPIChildFrame* start = manager.FindLastCfmFrame();
  for (CWnd* wnd : GetPagesInZOrder())
  {
    auto* page = dynamic_cast<CMPIChildFrame*>(wnd);
    if (!page || page == start) continue;
    const CString name = page->GetCfmName();
    if (!name.IsEmpty() && !manager.SaveChildFrame(name, page) && !manager.GetLastWriteFailure().IsEmpty())
    {
      // Its file could not be written: the page stays open rather than lose what it shows.
      ReportCfmWriteFailure();
      continue;
    }
    page->SendMessage(WM_CLOSE);
  }
  // The F10 window goes with the pages.
  if (CViewData* hub = Hub())
    if (auto* f10 = dynamic_cast<CDlgF10*>(hub->GetF10Window()))
    {
      f10->ShowWindow(SW_HIDE);
      f10->PostMessage(WM_CLOSE, 0, 0);
    }
}

int CMainFrame::PushPageHistory(CMPIChildFrame* pPage)
{
  if (!pPage || !pPage->GetSafeHwnd() || IsChartPageName(pPage->GetCfmName())) return 0;
  if (m_aPageHistory.empty() || m_aPageHistory.back() != pPage->GetSafeHwnd())
    m_aPageHistory.push_back(pPage->GetSafeHwnd());
  return 1;
}

BOOL CMainFrame::GoBackPage()
{
  CCfmManager& manager = CCfmManager::Instance();
  CMPIChildFrame* before = GetActivePage();
  const HWND beforeWnd = before ? before->GetSafeHwnd() : nullptr;
  const CString beforeName = before ? before->GetCfmName() : CString();
  // A saved page that is not one of those that stay open is closed once the user went back from it.
  bool closeBefore = !beforeName.IsEmpty() && manager.FindCfm(beforeName);
  for (const CString& stays : {CString(L"K线分析"), CString(L"分时走势"), CString(L"阶段排行"), CString(L"闪电图"),
                               manager.GetUserLastCfm().m_strName})
    closeBefore = closeBefore && (stays.IsEmpty() || beforeName.CompareNoCase(stays) != 0);

  // The newest entry that is still one of this frame's pages, other than the page Esc was pressed on.
  bool found = false;
  while (!m_aPageHistory.empty() && !found)
  {
    const HWND hwnd = m_aPageHistory.back();
    m_aPageHistory.pop_back();
    if (hwnd == beforeWnd || !::IsWindow(hwnd)) continue;
    auto* page = dynamic_cast<CMPIChildFrame*>(CWnd::FromHandle(hwnd));
    const std::vector<CWnd*> pages = GetPages();
    if (!page || std::find(pages.begin(), pages.end(), page) == pages.end()) continue;
    MDIActivate(page);
    page->BringWindowToTop();
    found = true;
  }
  if (!found) manager.OpenCfm(manager.GetUserLastCfm().m_strName, false, 0);

  CMPIChildFrame* after = GetActivePage();
  if (!before || after == before) return found ? TRUE : FALSE;
  // The page the user comes back to finds the merchandise the chart of the page left showed.
  if (CIoViewBase* chart = FindFirstChartView(before, nullptr))
    if (CMerch* merch = chart->GetMerch()) LocateMerchInPage(after, merch);
  if (closeBefore && ::IsWindow(beforeWnd))
  {
    if (!manager.SaveChildFrame(beforeName, before) && !manager.GetLastWriteFailure().IsEmpty())
    {
      ReportCfmWriteFailure();
      return TRUE;
    }
    before->PostMessage(WM_CLOSE);
  }
  return TRUE;
}

void CMainFrame::LocateMerchInPage(CMPIChildFrame* pPage, CMerch* pMerch)
{
  CViewData* hub = Hub();
  if (!pPage || !pMerch || !hub) return;
  const auto& views = hub->GetIoViews();
  for (int i = 0; i < views.GetSize(); ++i)
  {
    auto* view = dynamic_cast<CIoViewBase*>(views[i]);
    if (view && view->GetSafeHwnd() && CMPIChildFrame::FindPageOf(view) == pPage) view->LocateMerch(pMerch);
  }
}

void CMainFrame::OnLockMode()
{
  const BOOL lock = m_bLockMode ? FALSE : TRUE;
  if (CMPIChildFrame* page = GetActivePage()) page->SetMorvexLock(lock);
  SetLockMode(lock);
}

void CMainFrame::OnCopyView()
{
  m_iCopiedViewCmd = -1;
  m_StrCopiedViewXml.Empty();
  CIoViewBase* view = GetActiveIoView();
  if (!view) return;
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(view);
  m_iCopiedViewCmd = record ? record->m_iCmdId : -1;
  m_StrCopiedViewXml = view->ToXml();
}

void CMainFrame::OnPasteView()
{
  if (m_StrCopiedViewXml.IsEmpty() || m_iCopiedViewCmd < 1) return;
  CIoViewManager* target = nullptr;
  if (CIoViewBase* active = GetActiveIoView()) target = active->GetIoViewManager();
  if (!target)
    if (CTavrinView* main = GetActiveMainView()) target = &main->GetIoViewManager();
  if (!target) return;
  CString text;
  text.Format(L"<?xml version =\"%s\" encoding=\"utf-8\" ?> \n", L"1.0");
  text += m_StrCopiedViewXml;
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(text.Str()).c_str(), nullptr, TIXML_ENCODING_UTF8);
  TiXmlElement* root = doc.RootElement();
  if (!root) return;
  CIoViewBase* view = CreateIoViewFromXml(m_iCopiedViewCmd, TRUE, target, root, FALSE);
  if (!view) return;
  view->OnIoViewCreatedFromXml();
}

LRESULT CMainFrame::OnShowPage(WPARAM wParam, LPARAM)
{
  // A page built from its file shows itself once the frame has handled what came before; while the frame itself
  // is still hidden at start-up, its pages show with it.
  auto* page = dynamic_cast<CMPIChildFrame*>(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
  if (page && ::IsWindow(page->GetSafeHwnd()) && !page->IsWindowVisible() && IsWindowVisible())
  {
    page->ShowWindow(SW_SHOW);
    if (page->IsMaximizedPage()) MDIMaximize(page);
  }
  return 1;
}

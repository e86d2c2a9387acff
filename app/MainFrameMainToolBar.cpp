// CMainFrame: the main tool bar of band 0 and what it asks of the frame and the page manager.
#include <algorithm>

#include "app/MainFrame.h"
#include "controls/statusbar/StatusBarEx.h"
#include "controls/toolbar/TBWnd.h"
#include "ioview/CfmManager.h"
#include "ioview/IoViewBase.h"
#include "ioview/MPIChildFrame.h"

namespace {

std::vector<T_CfmFileInfo> ToList(const CCfmInfoMap& map)
{
  std::vector<T_CfmFileInfo> list;
  list.reserve(map.size());
  for (const auto& [name, info] : map) list.push_back(info);
  return list;
}

}  // namespace

// Runs on the UI thread, as long as the frame's window exists.
class CMainFrameTBWndHost : public ITBWndHost
{
public:
  explicit CMainFrameTBWndHost(CMainFrame* pFrame) : m_pFrame(pFrame) {}

  std::vector<T_CfmFileInfo> GetSystemPages() override
  {
    CCfmInfoMap map;
    CCfmManager::Instance().GetSystemCfms(map);
    return ToList(map);
  }
  std::vector<T_CfmFileInfo> GetUserOnlyPages() override
  {
    CCfmInfoMap map;
    CCfmManager::Instance().GetUserOwnCfms(map);
    return ToList(map);
  }
  BOOL GetPageInfo(const CString& strName, T_CfmFileInfo& info) override
  {
    return CCfmManager::Instance().FindCfm(strName, &info) ? TRUE : FALSE;
  }
  CString GetActivePageName() override
  {
    CMPIChildFrame* page = CCfmManager::Instance().GetActiveCfmFrame();
    return page ? page->GetCfmName() : CString();
  }
  BOOL OpenCfm(const CString& strName) override
  {
    return CCfmManager::Instance().OpenCfm(strName, false, 0) != nullptr;
  }
  int ClosePage(const CString& strName) override { return CCfmManager::Instance().CloseCfmFrames(strName, true); }
  BOOL ShowIoViewPage(int nViewType) override
  {
    CMPIChildFrame* page = m_pFrame->ShowViewInPage(nViewType, nullptr, TRUE);
    // A view brought to the top in a page that stays behind another is not shown: the page comes forward too.
    if (page && m_pFrame->GetActivePage() != page) m_pFrame->MDIActivate(page);
    return page != nullptr;
  }
  void ActivateNextPage() override
  {
    // The first page window below the active one in window order (the stacking order, the active page on
    // top): the page that was active before it.
    const std::vector<CWnd*> pages = m_pFrame->GetPagesInZOrder();
    CWnd* active = m_pFrame->MDIGetActive();
    auto at = std::find(pages.begin(), pages.end(), active);
    if (at == pages.end()) return;
    for (++at; at != pages.end(); ++at)
      if (auto* page = dynamic_cast<CMDIChildWnd*>(*at)) {
        m_pFrame->MDIActivate(page);
        return;
      }
  }
  IToolBarView* GetActiveIoView() override { return m_pFrame->GetActiveIoView(); }
  BOOL GetActivePageFlags(BOOL& bZoomed, BOOL& bLocked) override
  {
    CMPIChildFrame* page = m_pFrame->GetActivePage();
    if (!page) return FALSE;
    bZoomed = page->IsViewMaximized();
    bLocked = page->GetMorvexLock();
    return TRUE;
  }
  BOOL IsLockMode() override { return m_pFrame->IsLockMode(); }
  void SetLockMode(BOOL bLock) override
  {
    if (m_pFrame->IsLockMode() != bLock) m_pFrame->SetLockMode(bLock);
  }
  void ToggleLockMode() override { m_pFrame->OnLockMode(); }
  void ToggleMaximizeView(IToolBarView* pView) override
  {
    m_pFrame->ToggleMaximizeView(dynamic_cast<CIoViewBase*>(pView));
  }
  void GetConnectionFlags(BOOL& bQuote, BOOL& bNews) override
  {
    bQuote = bNews = FALSE;
    if (m_pFrame->m_pStatusBar) {
      bQuote = m_pFrame->m_pStatusBar->IsQuoteConnected();
      bNews = m_pFrame->m_pStatusBar->IsNewsConnected();
    }
  }
  CString GetAppName() override { return m_pFrame->GetAppName(); }

private:
  CMainFrame* m_pFrame;
};

void CMainFrame::CreateMainToolBar(LPCTSTR lpszWindowName, UINT nControlId)
{
  if (!m_pMainToolBarHost) m_pMainToolBarHost = std::make_unique<CMainFrameTBWndHost>(this);
  CTBWnd::SetPageKindSource(&CCfmManager::GetDefaultCfmIndex);
  auto* bar = new CTBWnd(this, 1344);
  bar->SetHost(m_pMainToolBarHost.get());
  // A failed window ends the object itself.
  if (!bar->CreateEx(0, nullptr, lpszWindowName, WS_CHILD | WS_VISIBLE, CRect(0, 0, 24, 24), &m_wndReBar, nControlId))
    return;
  m_pMainToolBar = bar;
  m_wndReBar.InsertBand(0, bar, RBBS_NOGRIPPER, 24);
}

CWnd* CMainFrame::GetCodeBox() const
{
  CComboBox* box = m_pMainToolBar ? m_pMainToolBar->GetCodeBox() : nullptr;
  return box && box->m_hWnd ? box : nullptr;
}

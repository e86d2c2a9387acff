// The main frame's view look-ups (the view of a kind that belongs with another view, in a page, of a class,
// a group's merchandise) and the two ways of showing a block in a quote report.
#include <algorithm>
#include <vector>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "controls/tabs/TabSplitWnd.h"
#include "features/blocks/BlockConfig.h"
#include "hub/ViewData.h"
#include "ioview/CfmManager.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/IoViewKLine.h"
#include "ioview/quote/IoViewSingleReportEx.h"
#include "ioview/report/IoViewReport.h"
#include "model/BlockDesc.h"
#include "model/Merch.h"

namespace {

constexpr int KCmdIoViewReport = 33357;

// The nearest ancestor main view of a window, or null.
CTavrinView* MainViewOf(CWnd* pWnd)
{
  for (CWnd* wnd = pWnd ? pWnd->GetParent() : nullptr; wnd; wnd = wnd->GetParent())
    if (auto* main = dynamic_cast<CTavrinView*>(wnd)) return main;
  return nullptr;
}

bool IsLiveWindow(CWnd* pWnd) { return pWnd && ::IsWindow(pWnd->GetSafeHwnd()); }

// Whether the view's own registry record is of the wanted kind: the same command, or with bDerived a class
// that is the wanted record's class or derives from it.
bool IsOfKind(CIoViewBase* pView, const T_IoViewObject* pWanted, BOOL bDerived)
{
  const T_IoViewObject* own = CIoViewManager::GetIoViewObject(pView);
  if (!own) return false;
  if (!bDerived) return own->m_iCmdId == pWanted->m_iCmdId;
  return own->m_pIoViewClass && own->m_pIoViewClass->IsDerivedFrom(pWanted->m_pIoViewClass);
}

// Whether the view's own record has the wanted class, or one derived from it with bDerived.
bool IsOfClass(CIoViewBase* pView, const T_IoViewObject* pWanted, BOOL bDerived)
{
  const T_IoViewObject* own = CIoViewManager::GetIoViewObject(pView);
  if (!own || !own->m_pIoViewClass) return false;
  if (bDerived) return own->m_pIoViewClass->IsDerivedFrom(pWanted->m_pIoViewClass);
  return own->m_pIoViewClass == pWanted->m_pIoViewClass;
}

// The candidate list of a look-up: views are appended once, in tiers; the set of views not yet taken keeps
// the registration order.
class CCandidates
{
public:
  explicit CCandidates(std::vector<CIoViewBase*> remaining) : m_remaining(std::move(remaining)) {}

  void Take(CIoViewBase* pView)
  {
    auto it = std::find(m_remaining.begin(), m_remaining.end(), pView);
    if (it == m_remaining.end()) return;
    m_remaining.erase(it);
    m_list.push_back(pView);
  }
  // The live views of a container other than those taken, in the container's order.
  void TakeContainer(CIoViewManager* pContainer)
  {
    if (!pContainer) return;
    for (int i = 0; i < pContainer->GetIoViewCount(); ++i) Take(pContainer->GetIoView(i));
  }
  // The remaining views that pass the test, visible ones first, then hidden ones.
  template <class Test>
  void TakeVisibleFirst(Test test)
  {
    std::vector<CIoViewBase*> visible, hidden;
    for (CIoViewBase* view : m_remaining)
      if (test(view)) (view->IsWindowVisible() ? visible : hidden).push_back(view);
    for (CIoViewBase* view : visible) Take(view);
    for (CIoViewBase* view : hidden) Take(view);
  }
  const std::vector<CIoViewBase*>& List() const { return m_list; }

private:
  std::vector<CIoViewBase*> m_remaining;
  std::vector<CIoViewBase*> m_list;
};

// The hub's registered business views whose windows exist, in registration order.
std::vector<CIoViewBase*> LiveIoViews(CViewData* pHub)
{
  std::vector<CIoViewBase*> views;
  if (!pHub) return views;
  const auto& all = pHub->GetIoViews();
  for (int i = 0; i < all.GetSize(); ++i)
    if (auto* view = dynamic_cast<CIoViewBase*>(all[i]); IsLiveWindow(view)) views.push_back(view);
  return views;
}

bool Contains(const std::vector<CIoViewBase*>& views, CIoViewBase* pView)
{
  return pView && std::find(views.begin(), views.end(), pView) != views.end();
}

// The tabbed splitter that is the first child of a page, or null.
CTabSplitWnd* PageTabSplitter(CMPIChildFrame* pPage)
{
  return pPage ? dynamic_cast<CTabSplitWnd*>(pPage->GetLayoutRoot()) : nullptr;
}

// A page that is minimised is restored; the page comes to the top.
void RaisePage(CMPIChildFrame* pPage)
{
  if (!pPage) return;
  if (pPage->IsIconic()) pPage->ShowWindow(SW_SHOWNORMAL);
  pPage->BringWindowToTop();
}

}  // namespace

CIoViewBase* CMainFrame::FindIoView(int iViewCmdId, CIoViewBase* pSource, BOOL bSameGroup, BOOL bVisibleOnly,
                                    BOOL bSamePage, BOOL bOtherContainer, BOOL bDerived)
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(iViewCmdId);
  if (!record || !record->m_pIoViewClass) return nullptr;
  const std::vector<CIoViewBase*> live = LiveIoViews(Hub());

  // A source is only looked at while it is a registered live view (a stale pointer is never touched).
  CIoViewBase* source = Contains(live, pSource) ? pSource : nullptr;
  CMPIChildFrame* sourcePage = nullptr;
  CIoViewManager* sourceContainer = nullptr;
  int sourceGroup = -1;
  if (source)
  {
    sourceGroup = source->GetGroupId();
    if (sourceGroup <= 0 && bSameGroup)
    {
      const bool kind = bDerived ? source->IsKindOf(record->m_pIoViewClass)
                                 : source->GetRuntimeClass() == record->m_pIoViewClass;
      return kind ? source : nullptr;
    }
    sourcePage = CMPIChildFrame::FindPageOf(source);
    sourceContainer = source->GetIoViewManager();
  }
  else if (bSamePage || bSameGroup || bOtherContainer)
    return nullptr;

  CCandidates candidates(live);
  // 1. the source and its container
  if (source)
  {
    candidates.Take(source);
    candidates.TakeContainer(sourceContainer);
  }
  // 2. the active view and its container: without a source, or from another container of the source's page
  CIoViewBase* active = GetActiveIoView();
  if (Contains(live, active) && active != source && active->GetIoViewManager() && active->GetGroupId() >= 0)
  {
    const bool wanted = !source || (active->GetIoViewManager() != sourceContainer &&
                                    CMPIChildFrame::FindPageOf(active) == sourcePage);
    if (wanted)
    {
      candidates.Take(active);
      candidates.TakeContainer(active->GetIoViewManager());
    }
  }
  if (source)
  {
    // 3. the source's group in its page; 4. the rest of its page
    candidates.TakeVisibleFirst([&](CIoViewBase* view) {
      return view->GetGroupId() == sourceGroup && CMPIChildFrame::FindPageOf(view) == sourcePage;
    });
    candidates.TakeVisibleFirst([&](CIoViewBase* view) { return CMPIChildFrame::FindPageOf(view) == sourcePage; });
  }
  // 5. every other view
  candidates.TakeVisibleFirst([](CIoViewBase*) { return true; });

  for (CIoViewBase* view : candidates.List())
  {
    if (!IsLiveWindow(view) || !IsOfKind(view, record, bDerived)) continue;
    if (source && bSameGroup && view->GetGroupId() != sourceGroup) continue;
    if (bVisibleOnly && !view->IsWindowVisible()) continue;
    if (bSamePage && CMPIChildFrame::FindPageOf(view) != sourcePage) continue;
    if (bOtherContainer && view->GetIoViewManager() == sourceContainer) continue;
    return view;
  }
  return nullptr;
}

CIoViewBase* CMainFrame::FindOrCreateIoView(int iViewCmdId, BOOL bCreate, BOOL bSameGroup, BOOL bVisibleOnly,
                                            BOOL bSamePage, BOOL bOtherContainer, BOOL bDerived)
{
  CIoViewBase* found = nullptr;
  if (CIoViewBase* active = GetActiveIoView())
    found = FindIoView(iViewCmdId, active, bSameGroup, bVisibleOnly, bSamePage, bOtherContainer, bDerived);
  if (!found && bCreate) found = CreateIoView(iViewCmdId, TRUE, nullptr);
  return found;
}

CIoViewBase* CMainFrame::FindIoViewInPage(int iViewCmdId, CMPIChildFrame* pPage, BOOL bVisibleOnly, BOOL bDerived,
                                          int iGroupId)
{
  CMPIChildFrame* page = pPage ? pPage : GetActivePage();
  if (!page) return nullptr;
  CIoViewBase* current = nullptr;
  if (CTavrinView* main = page->GetActiveMainViewPtr()) current = main->GetIoViewManager().GetActiveIoView();
  const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(iViewCmdId);
  if (!record || !record->m_pIoViewClass) return nullptr;

  std::vector<CIoViewBase*> inPage;
  for (CIoViewBase* view : LiveIoViews(Hub()))
    if (CMPIChildFrame::FindPageOf(view) == page) inPage.push_back(view);
  CCandidates candidates(inPage);
  std::vector<CIoViewBase*> list;
  if (IsLiveWindow(current)) list.push_back(current);
  candidates.Take(current);
  if (iGroupId >= 0)
    for (CIoViewBase* view : inPage)
      if (view->GetGroupId() == iGroupId) candidates.Take(view);
  candidates.TakeVisibleFirst([](CIoViewBase*) { return true; });
  for (CIoViewBase* view : candidates.List())
    if (std::find(list.begin(), list.end(), view) == list.end()) list.push_back(view);

  for (CIoViewBase* view : list)
  {
    if (bVisibleOnly && !view->IsWindowVisible()) continue;
    if (IsOfClass(view, record, bDerived)) return view;
  }
  return nullptr;
}

CIoViewBase* CMainFrame::FindViewOfClassInActivePage(CRuntimeClass* pViewClass)
{
  CMPIChildFrame* page = GetActivePage();
  if (!pViewClass || !page) return nullptr;
  CTabSplitWnd* splitter = PageTabSplitter(page);
  for (CIoViewBase* view : LiveIoViews(Hub()))
  {
    if (!view->IsKindOf(pViewClass) || CMPIChildFrame::FindPageOf(view) != page) continue;
    // In a tabbed page only the tab that is shown counts.
    if (splitter && splitter->GetTabPositionOfWindow(view) != splitter->GetCurTab() + 1) continue;
    return view;
  }
  return nullptr;
}

CIoViewReport* CMainFrame::FindReportInActivePage()
{
  return static_cast<CIoViewReport*>(FindViewOfClassInActivePage(RUNTIME_CLASS(CIoViewReport)));
}

BOOL CMainFrame::FindGroupMerch(int iGroupId, CMerch*& pMerch)
{
  pMerch = nullptr;
  if (iGroupId < 1) return FALSE;
  CViewData* hub = Hub();
  if (!hub) return FALSE;
  const auto& views = hub->GetIoViews();
  for (int i = 0; i < views.GetSize(); ++i)
  {
    IHubView* view = views[i];
    if (view && view->GetGroupId() == iGroupId && view->GetMerch())
    {
      pMerch = view->GetMerch();
      return TRUE;
    }
  }
  return hub->m_MerchManager.FindMerch(L"000001", 0, pMerch) && pMerch ? TRUE : FALSE;
}

CIoViewReport* CMainFrame::ShowBlockInReport(const T_BlockDesc& block)
{
  // A new report (into the remembered main view, or the active page) shows the block on top.
  auto createReport = [&]() -> CIoViewReport* {
    auto* report = dynamic_cast<CIoViewReport*>(CreateIoView(KCmdIoViewReport, TRUE, nullptr));
    if (!report) return nullptr;
    report->SetBlock(block);
    RaisePage(CMPIChildFrame::FindPageOf(report));
    report->BringToTop(block.m_StrBlockName);
    return report;
  };
  if (GetRememberedMainView()) return createReport();

  CIoViewBase* active = GetActiveIoView();
  CIoViewReport* target = dynamic_cast<CIoViewReport*>(active);
  if (!target && active && active->GetGroupId() > 0)
    target = dynamic_cast<CIoViewReport*>(FindIoView(KCmdIoViewReport, active, TRUE, FALSE, TRUE, TRUE, TRUE));
  else if (!target)
    target = FindReportInActivePage();
  if (!target) return createReport();

  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(target);
  RaisePage(page);
  // The nearest tabbed splitter above the report shows the tab that holds it.
  CTabSplitWnd* splitter = nullptr;
  for (CWnd* wnd = target->GetIoViewManager(); wnd && wnd != page; wnd = wnd->GetParent())
    if ((splitter = dynamic_cast<CTabSplitWnd*>(wnd))) break;
  if (splitter) splitter->ActivateTabOfWindow(target);

  // A zoomed pane of the active view would keep the report out of sight: the zoom is undone, unless the
  // two views lie in different tabs (the tab switch above already shows the report).
  active = GetActiveIoView();
  if (active && active != target && page && CMPIChildFrame::FindPageOf(active) == page)
  {
    CTavrinView* activeMain = MainViewOf(active);
    CTavrinView* targetMain = MainViewOf(target);
    const bool zoomed = activeMain && activeMain != targetMain && activeMain->IsWindowVisible() &&
                        page->GetMaximizedView() == activeMain;
    const bool otherTab = splitter && splitter->GetTabPositionOfWindow(active) != splitter->GetTabPositionOfWindow(target);
    if (zoomed && !otherTab) ToggleMaximizeView(activeMain);
  }

  if (CIoViewManager* container = target->GetIoViewManager())
  {
    const int index = container->FindIoView(target);
    if (index >= 0 && index != container->GetCurTab()) container->SelectIoView(index);
  }
  // The block shown again is still sorted anew and reloaded.
  if (!target->SetBlock(block)) target->ForceRequestViewData();
  target->BringToTop(block.m_StrBlockName);
  return target;
}

CString CMainFrame::GetHotBlockPageName() const
{
  const CTavrinApp* app = AfxGetTavrinApp();
  if (app && !app->m_SysConfig.m_StrHotBlockCfm.IsEmpty()) return app->m_SysConfig.m_StrHotBlockCfm;
  return L"hotblock";
}

void CMainFrame::ShowBlockInHotBlockPage(const T_BlockDesc& block)
{
  const CString name = GetHotBlockPageName();
  if (name.IsEmpty()) return;
  CCfmManager& manager = CCfmManager::Instance();
  CMPIChildFrame* page = manager.FindCfmFrame(name);
  if (page)
    MDIActivate(page);
  else
    page = manager.OpenCfm(name, true, 1);
  if (page && ShowBlockInHotBlockReport(page, block))
  {
    ShowHotBlockLeadMerch(block);
    return;
  }
  if (!page)
  {
    // No page came up: the active page's views still follow the block's leading merchandise.
    ShowHotBlockLeadMerch(block);
    return;
  }
  // A page just opened registers its views once its messages have run: the report takes the block then,
  // and its single-merchandise and K-line views the block's leading merchandise.
  m_pPendingHotBlock = std::make_unique<T_BlockDesc>(block);
  PostMessage(UM_MainFrame_ShowHotBlock, 0, 0);
}

CMerch* CMainFrame::FindHotBlockLeadMerch(const T_BlockDesc& block)
{
  // Only a configured block has statistics with a leading merchandise; a user block's descriptor has no id
  // (-1 would name the default block of the configuration, whose leader is not this block's).
  CBlockConfig* config = block.m_iId >= 0 ? CBlockConfig::Peek() : nullptr;
  CBlockLikeMarket* configured = config ? config->FindBlock(block.m_iId) : nullptr;
  if (!configured || configured->m_StrLeadMerch.IsEmpty()) return nullptr;
  return configured->m_blockInfo.FindMerchByCode(configured->m_StrLeadMerch);
}

void CMainFrame::ShowHotBlockLeadMerch(const T_BlockDesc& block)
{
  CViewData* hub = Hub();
  CIoViewBase* single = FindViewOfClassInActivePage(RUNTIME_CLASS(CIoViewSingleReportEx));
  CIoViewBase* kline = FindViewOfClassInActivePage(RUNTIME_CLASS(CIoViewKLine));
  CMerch* lead = FindHotBlockLeadMerch(block);
  if (!hub || !lead) return;
  // The single-merchandise view first, then the K-line view.
  if (single) hub->OnViewMerchChanged(single, lead);
  if (kline) hub->OnViewMerchChanged(kline, lead);
}

BOOL CMainFrame::ShowBlockInHotBlockReport(CMPIChildFrame* pPage, const T_BlockDesc& block)
{
  // The report of the page that came up, which is the active one; in a tabbed page only the shown tab counts.
  CIoViewReport* report = pPage ? FindReportInActivePage() : nullptr;
  if (!report || CMPIChildFrame::FindPageOf(report) != pPage) return FALSE;
  RaisePage(CMPIChildFrame::FindPageOf(report));
  report->BringToTop(block.m_StrBlockName);
  report->SetBlock(block);
  return TRUE;
}

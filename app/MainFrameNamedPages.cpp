// The main frame's system and named pages: the view commands whose views live in pages of their own (the
// system pages of the page manager and the named-page table), the pages that show a view for a merchandise,
// the chart views of a page and what the frame asks of the K-line view, and the page split lock (35166).
//
// Chart views are told by the view-type records: a view of the record of 33350 is a time-sharing view, one of
// 33351 a K-line view, whatever class the record makes today. What only a K-line chart can answer (its
// indicators, its periods, its own commands) is asked of a chart view (CIoViewChart); a view of the K-line
// record that is no chart answers "none".
#include <algorithm>

#include "app/MainFrame.h"
#include "common/Language.h"
#include "hub/ViewData.h"
#include "ioview/CfmManager.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewChart.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/PhaseSortParam.h"
#include "ioview/TavrinView.h"
#include "model/Merch.h"
#include "platform/gui/CmdUI.h"

namespace {

constexpr int KCmdTrend = 33350;
constexpr int KCmdKLine = 33351;
constexpr int KCmdPeriodRanking = 33369;
constexpr int KCmdQuoteList = 33357;  // the quote report, whose system page is the frame's report page
constexpr UINT KCmdLockPageSplit = 35166;
constexpr UINT KCmdSwitchKLineTrend = 46053;  // 内容切换 (F5)

// System page index of the commands that own one.
struct T_SystemPageCmd
{
  int m_iCmdId;
  int m_iIndex;
};
constexpr T_SystemPageCmd kSystemPageCmds[] = {
    {33350, 2}, {33351, 1}, {33355, 3}, {33357, 0}, {33369, 4}, {33371, 5}, {33372, 7}, {33373, 6},
};

// The named-page table of the process: built with the defaults, renamed with every language.
std::vector<T_NamedPageRecord> MakeNamedPageTable()
{
  struct T_Row
  {
    int cmd;
    const wchar_t* key;
    const wchar_t* name;
    BOOL create;
    int serve;
  };
  static constexpr T_Row kRows[] = {
      {33350, L"MainFrm_318_0", L"分时走势", TRUE, 33350},   {33351, L"MainFrm_319_0", L"K线分析", TRUE, 33351},
      {33352, L"MainFrm_320_0", L"闪电图", TRUE, 0},         {33354, L"MainFrm_321_0", L"K线分析", FALSE, 33350},
      {33358, L"MainFrm_322_0", L"热点挖掘", FALSE, 0},      {33359, L"MainFrm_323_0", L"K线分析", FALSE, 33351},
      {33361, L"MainFrm_324_0", L"K线分析", FALSE, 33351},   {33367, L"MainFrm_325_0", L"K线分析", FALSE, 33351},
      {33368, L"MainFrm_326_0", L"K线分析", FALSE, 33351},   {33369, L"MainFrm_327_0", L"阶段排行", TRUE, 0},
      {33372, L"MainFrm_328_0", L"套利报价表", TRUE, 33372}, {33387, L"MainFrm_329_0", L"认股证", TRUE, 0},
  };
  std::vector<T_NamedPageRecord> table;
  for (const T_Row& row : kRows)
  {
    T_NamedPageRecord record;
    record.m_iCmdId = row.cmd;
    record.m_pszKey = row.key;
    record.m_pszDefault = row.name;
    record.m_bCreate = row.create;
    record.m_iServeCmd = row.serve;
    record.m_StrName = row.name;
    table.push_back(record);
  }
  return table;
}

std::vector<T_NamedPageRecord> g_NamedPages = MakeNamedPageTable();

// The class a view command's record makes (null without a record).
CRuntimeClass* RecordClass(int iCmdId)
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(iCmdId);
  return record ? record->m_pIoViewClass : nullptr;
}

bool IsViewOfCommand(CIoViewBase* pView, int iCmdId, bool bExactClass)
{
  CRuntimeClass* cls = RecordClass(iCmdId);
  if (!pView || !cls) return false;
  return bExactClass ? pView->GetRuntimeClass() == cls : pView->IsKindOf(cls) != FALSE;
}

// The live business views of the hub whose page is pPage, in registration order.
std::vector<CIoViewBase*> ViewsOfPage(CViewData* hub, CMPIChildFrame* pPage)
{
  std::vector<CIoViewBase*> views;
  if (!hub || !pPage) return views;
  const auto& all = hub->GetIoViews();
  for (int i = 0; i < all.GetSize(); ++i)
  {
    auto* view = dynamic_cast<CIoViewBase*>(all[i]);
    if (view && ::IsWindow(view->GetSafeHwnd()) && CMPIChildFrame::FindPageOf(view) == pPage) views.push_back(view);
  }
  return views;
}

// The merchandise kind that the K-line indicator check tells apart; the model does not carry it yet, so no
// merchandise is of kind 3.
int MerchKind(CMerch* pMerch) { return CIoViewBase::GetMerchKind(pMerch); }

}  // namespace

// ---- tables ----

int CMainFrame::GetSystemPageIndex(int iCmdId)
{
  for (const T_SystemPageCmd& row : kSystemPageCmds)
    if (row.m_iCmdId == iCmdId) return row.m_iIndex;
  return -1;
}

const T_NamedPageRecord* CMainFrame::FindNamedPage(int iCmdId)
{
  for (const T_NamedPageRecord& record : g_NamedPages)
    if (record.m_iCmdId == iCmdId) return &record;
  return nullptr;
}

void CMainFrame::RefreshNamedPageNames()
{
  for (T_NamedPageRecord& record : g_NamedPages) record.m_StrName = GetLanguageText(record.m_pszKey, record.m_pszDefault);
}

void CMainFrame::RegisterNamedPageHandlers()
{
  AddCommandHandler(KCmdLockPageSplit, &CMainFrame::OnLockPageSplit);
  AddUpdateHandler(KCmdLockPageSplit, KCmdLockPageSplit, &CMainFrame::OnUpdateLockPage);
  AddCommandHandler(KCmdSwitchKLineTrend, KCmdSwitchKLineTrend, [this](UINT) { SwitchKLineTrendPage(nullptr); });
}

// ---- pages for view commands ----

CMPIChildFrame* CMainFrame::OpenSystemPage(int iCmdId, BOOL bCreate)
{
  CString name;
  const int index = GetSystemPageIndex(iCmdId);
  if (index < 0 || !CCfmManager::GetDefaultCfmName(index, name) || name.IsEmpty()) return nullptr;
  CCfmManager& manager = CCfmManager::Instance();
  CMPIChildFrame* page = manager.FindCfmFrame(name);
  if (page || !bCreate) return page;
  // The quote list becomes the frame's report page, placed at the page area's corner while it is made; the
  // time-sharing page, when it has to be made afresh, comes up in the middle of the page area.
  const bool report = iCmdId == KCmdQuoteList;
  const bool trend = iCmdId == KCmdTrend;
  if (report) m_bReportPageFlag = TRUE;
  if (trend) m_bOpeningTrendPage = TRUE;
  page = manager.OpenCfm(name, false, 0);
  if (!page) page = CreatePageWithView(name, iCmdId, TRUE, nullptr);
  if (trend)
  {
    m_bOpeningTrendPage = FALSE;
    if (page) m_hTrendPage = page->GetSafeHwnd();
  }
  if (report)
  {
    // A report page that did not come up leaves later pages their usual places.
    if (page && !m_pReportPage)
    {
      m_pReportPage = page;
      page->SetReportPage(TRUE);
    }
    m_bReportPageFlag = m_pReportPage ? TRUE : FALSE;
  }
  return page;
}

void CMainFrame::OnReportPageGone(CMPIChildFrame* pPage)
{
  if (!pPage || pPage != m_pReportPage) return;
  m_pReportPage = nullptr;
  m_bReportPageFlag = FALSE;
}

CMPIChildFrame* CMainFrame::ShowViewInPage(int iCmdId, CMerch* pMerch, BOOL bBringToTop)
{
  CMerch* merch = pMerch;
  if (!merch)
    if (CIoViewBase* active = GetActiveIoView()) merch = active->GetMerch();
  CMPIChildFrame* before = GetActivePage();
  CMPIChildFrame* page = OpenSystemPage(iCmdId, TRUE);
  if (!page) return nullptr;
  CIoViewBase* view = FindIoViewInPage(iCmdId, page, FALSE, TRUE, -1);
  if (merch && page->GetGroupId() > 0 && !(view && view->GetMerch() == merch))
    ShowGroupMerchInPage(page, page->GetGroupId(), merch);
  if (bBringToTop && view)
    view->BringToTop(CString());
  else
    MDIActivate(page);
  if (before && page != before) PushPageHistory(before);
  return page;
}

void CMainFrame::ShowGroupMerchInPage(CMPIChildFrame* pPage, int iGroupId, CMerch* pMerch)
{
  CViewData* hub = Hub();
  if (!pPage || !pMerch || !hub || iGroupId < 1) return;
  if (pPage->GetMorvexLock())
  {
    // The page is coming up: its lock mode puts its containers' groups in force for the group change.
    SetLockMode(TRUE);
    hub->OnGroupMerchChanged(iGroupId, pMerch);
    return;
  }
  CArray<IHubView*, IHubView*> views;
  for (CIoViewBase* view : ViewsOfPage(hub, pPage))
    if (view->GetMemberGroupId() == iGroupId) views.Add(view);
  hub->OnViewsMerchChanged(views, pMerch);
}

std::map<int, CMerch*> CMainFrame::CollectGroupMerchs()
{
  std::map<int, CMerch*> shown, lists;
  CViewData* hub = Hub();
  if (!hub) return shown;
  const auto& views = hub->GetIoViews();
  for (int i = 0; i < views.GetSize(); ++i)
  {
    auto* view = dynamic_cast<CIoViewBase*>(views[i]);
    const int group = view && ::IsWindow(view->GetSafeHwnd()) ? view->GetMemberGroupId() : -1;
    if (group <= 0) continue;
    if (CMerch* merch = view->GetMerch()) (view->IsOwnPageKeys() ? lists : shown)[group] = merch;
  }
  if (CIoViewBase* active = GetActiveIoView())
    if (CMerch* merch = active->GetMerch(); merch && active->GetMemberGroupId() > 0)
      shown[active->GetMemberGroupId()] = merch;
  for (const auto& [group, merch] : lists) shown.emplace(group, merch);
  return shown;
}

CMerch* CMainFrame::FindMerchForNewView(CIoViewBase* pView)
{
  CViewData* hub = Hub();
  if (!pView || !hub) return nullptr;
  const int group = pView->GetMemberGroupId();
  if (group > 0)
  {
    if (CIoViewBase* active = GetActiveIoView(); active && active != pView && active->GetMemberGroupId() == group)
      if (CMerch* merch = active->GetMerch()) return merch;
    for (CIoViewBase* view : ViewsOfPage(hub, CMPIChildFrame::FindPageOf(pView)))
      if (view != pView && view->GetMemberGroupId() == group)
        if (CMerch* merch = view->GetMerch()) return merch;
  }
  CMerch* merch = nullptr;
  if (!FindGroupMerch(pView->GetGroupId(), merch)) hub->m_MerchManager.FindMerch(L"000001", 0, merch);
  return merch;
}

BOOL CMainFrame::SwitchKLineTrendPage(CIoViewBase* pView)
{
  CIoViewBase* view = pView ? pView : GetActiveIoView();
  CMerch* merch = view ? view->GetMerch() : nullptr;
  if (!merch) return FALSE;
  // On the K-line page the time-sharing chart, on the time-sharing page the K-line chart; elsewhere a K-line
  // view leads to the K-line page and any other view to the time-sharing page.
  CMPIChildFrame* page = GetActivePage();
  const CString name = page ? page->GetCfmName() : CString();
  CString kline, trend;
  CCfmManager::GetDefaultCfmName(1, kline);
  CCfmManager::GetDefaultCfmName(2, trend);
  int target = dynamic_cast<CIoViewKLine*>(view) ? KCmdKLine : KCmdTrend;
  if (!name.IsEmpty() && name.CompareNoCase(kline) == 0)
    target = KCmdTrend;
  else if (!name.IsEmpty() && name.CompareNoCase(trend) == 0)
    target = KCmdKLine;
  return ShowViewInPageOk(target, merch, TRUE);
}

CMPIChildFrame* CMainFrame::FindChartPage(BOOL bCreate)
{
  for (CMPIChildFrame* page : CCfmManager::GetOpenPageFrames())
    for (int index : {2, 1})
    {
      CString name;
      if (CCfmManager::GetDefaultCfmName(index, name) && page->GetCfmName().CompareNoCase(name) == 0) return page;
    }
  return bCreate ? OpenSystemPage(KCmdTrend, TRUE) : nullptr;
}

CMPIChildFrame* CMainFrame::OpenPageWithMerch(const CString& StrName)
{
  CIoViewBase* active = GetActiveIoView();
  CMerch* merch = active ? active->GetMerch() : nullptr;
  CMPIChildFrame* before = GetActivePage();
  CMPIChildFrame* page = CCfmManager::Instance().OpenCfm(StrName, false, 0);
  if (!page) return nullptr;
  if (merch && page->GetGroupId() > 0) ShowGroupMerchInPage(page, page->GetGroupId(), merch);
  MDIActivate(page);
  if (before && page != before) PushPageHistory(before);
  return page;
}

CMPIChildFrame* CMainFrame::CreatePageWithView(const CString& StrName, int iCmdId, BOOL bSave, CMerch* pMerch)
{
  CCfmManager& manager = CCfmManager::Instance();
  if (manager.FindCfm(StrName)) return nullptr;
  // An empty page, saved under the name at once so that it is known by it while its view is made.
  if (!OpenNewPage(TRUE)) return nullptr;
  if (!manager.SaveActiveCfmAs(StrName))
  {
    ReportCfmWriteFailure();
    return nullptr;
  }
  CMPIChildFrame* page = manager.FindCfmFrame(StrName);
  if (!page) return nullptr;
  CIoViewBase* view = CreateIoView(iCmdId, TRUE, nullptr);
  if (view && pMerch && view->GetMerch() != pMerch)
    if (CViewData* hub = view->GetViewData()) hub->OnViewMerchChanged(view, pMerch);
  T_CfmFileInfo info;
  if (bSave && manager.FindCfm(StrName, &info))
  {
    // A page the program makes for a command is left out of the user's page lists.
    info.m_bSecret = true;
    manager.UpdateUserCfmAttributes(info);
  }
  if (!manager.SaveActiveCfm()) ReportCfmWriteFailure();
  return page;
}

int CMainFrame::OpenNamedPage(int iCmdId)
{
  // The two chart commands of the table show their chart through the chart service, not through a page.
  if (iCmdId == 33354 || iCmdId == 33367) return ShowChartView(iCmdId, 0) ? 1 : 0;
  if (iCmdId == KCmdPeriodRanking)
  {
    RunPeriodRanking(nullptr);
    return 1;
  }
  const T_NamedPageRecord* record = FindNamedPage(iCmdId);
  if (!record) return 0;
  CMPIChildFrame* page = record->m_iServeCmd ? ShowViewInPage(record->m_iServeCmd, nullptr, FALSE)
                                             : OpenPageWithMerch(record->m_StrName);
  CCfmManager& manager = CCfmManager::Instance();
  if (!page && manager.FindCfm(record->m_StrName)) return 0;
  if (!page && record->m_bCreate)
  {
    CMPIChildFrame* before = GetActivePage();
    CIoViewBase* active = GetActiveIoView();
    CMerch* merch = active ? active->GetMerch() : nullptr;
    page = CreatePageWithView(record->m_StrName, iCmdId, TRUE, merch);
    if (page && before) PushPageHistory(before);
  }
  if (!page) return 0;
  if (page->IsViewMaximized()) ToggleMaximizeActivePage(page);
  if (CIoViewBase* view = FindIoViewInPage(iCmdId, page, FALSE, TRUE, -1))
  {
    view->BringToTop(CString());
    return 1;
  }
  return 0;
}

// ---- period ranking ----

namespace {

// The period-ranking view of a page, null without one.
IPhaseSortView* FindPhaseSortView(CViewData* hub, CMPIChildFrame* pPage)
{
  for (CIoViewBase* view : ViewsOfPage(hub, pPage))
    if (auto* ranking = dynamic_cast<IPhaseSortView*>(view)) return ranking;
  return nullptr;
}

}  // namespace

int CMainFrame::RunPhaseSortDialog(T_PhaseSortParam& out, const T_PhaseSortParam* in)
{
  if (!m_Env.RunPhaseSortDialog) return 0;
  return m_Env.RunPhaseSortDialog(out, in);
}

int CMainFrame::RunPeriodRanking(const T_PhaseSortParam* pParam)
{
  // The caller's parameters, else those of an open ranking, else the saved defaults (null).
  T_PhaseSortParam shown;
  const T_PhaseSortParam* initial = pParam;
  if (!initial)
    if (IPhaseSortView* open = FindPhaseSortView(Hub(), OpenSystemPage(KCmdPeriodRanking, FALSE))) {
      shown = open->GetPhaseSortParam();
      initial = &shown;
    }
  if (!m_Env.RunPhaseSortDialog)
  {
    OnCommandNotAvailable(KCmdPeriodRanking);
    return 0;
  }
  T_PhaseSortParam chosen = initial ? *initial : shown;
  if (!m_Env.RunPhaseSortDialog(chosen, initial)) return 0;
  CMPIChildFrame* page = OpenSystemPage(KCmdPeriodRanking, TRUE);
  if (!page) return 1;
  MDIActivate(page);
  IPhaseSortView* ranking = FindPhaseSortView(Hub(), page);
  CIoViewBase* view = ranking ? dynamic_cast<CIoViewBase*>(ranking) : CreateIoView(KCmdPeriodRanking, TRUE, nullptr);
  if (!ranking) ranking = dynamic_cast<IPhaseSortView*>(view);
  if (!view || !ranking) return 1;
  view->BringToTop(CString());
  ranking->StartPhaseSort(chosen, TRUE, FALSE);
  ranking->SelectBlockTab();
  return 1;
}

// ---- chart views ----

void CMainFrame::CollectChartViews(std::vector<CIoViewBase*>& aViews, CMPIChildFrame* pPage, int iGroupId)
{
  std::vector<CIoViewBase*> trends, klines;
  for (CIoViewBase* view : ViewsOfPage(Hub(), pPage))
  {
    if (IsViewOfCommand(view, KCmdTrend, false))
      trends.push_back(view);
    else if (IsViewOfCommand(view, KCmdKLine, false))
      klines.push_back(view);
  }
  // Takes the views of a set that pass the test, in order, out of the set into the list.
  auto take = [&aViews](std::vector<CIoViewBase*>& set, auto&& test) {
    for (auto it = set.begin(); it != set.end();)
    {
      if (!test(*it))
      {
        ++it;
        continue;
      }
      aViews.push_back(*it);
      it = set.erase(it);
    }
  };
  auto visible = [](CIoViewBase* v) { return v->IsWindowVisible() != FALSE; };
  auto any = [](CIoViewBase*) { return true; };
  if (iGroupId != -1)
  {
    auto groupVisible = [&](CIoViewBase* v) { return v->GetGroupId() == iGroupId && visible(v); };
    auto group = [&](CIoViewBase* v) { return v->GetGroupId() == iGroupId; };
    take(trends, groupVisible);
    take(klines, groupVisible);
    take(trends, group);
    take(klines, group);
  }
  take(trends, visible);
  take(klines, visible);
  take(trends, any);
  take(klines, any);
}

CIoViewBase* CMainFrame::FindFirstChartView(CMPIChildFrame* pPage, CIoViewBase* pView)
{
  CMPIChildFrame* page = pPage ? pPage : GetActivePage();
  if (!page) return nullptr;
  std::vector<CIoViewBase*> views;
  CollectChartViews(views, page, pView ? pView->GetGroupId() : -1);
  return views.empty() ? nullptr : views.front();
}

CIoViewBase* CMainFrame::GetChartView(CIoViewBase* pView)
{
  CMPIChildFrame* page = pView ? CMPIChildFrame::FindPageOf(pView) : nullptr;
  if (!page) return nullptr;
  if (IsViewOfCommand(pView, KCmdTrend, true) || IsViewOfCommand(pView, KCmdKLine, true)) return pView;
  return FindFirstChartView(page, pView);
}

CIoViewBase* CMainFrame::GetActivePageView(CMPIChildFrame* pPage)
{
  CMPIChildFrame* page = pPage ? pPage : GetActivePage();
  CTavrinView* main = page ? page->GetActiveMainViewPtr() : nullptr;
  return main ? main->GetIoViewManager().GetActiveIoView() : nullptr;
}

BOOL CMainFrame::IsIndicatorShownInKLine(const CString& StrName, int iKindFilter)
{
  CMPIChildFrame* page = OpenSystemPage(KCmdKLine, FALSE);
  if (!page || page != GetActivePage()) return FALSE;
  CIoViewBase* view = nullptr;
  for (CIoViewBase* candidate : ViewsOfPage(Hub(), page))
    if (IsViewOfCommand(candidate, KCmdKLine, false))
    {
      view = candidate;
      break;
    }
  CMerch* merch = view ? view->GetMerch() : nullptr;
  if (!merch) return FALSE;
  const int kind = MerchKind(merch);
  if (!(iKindFilter == 0 || (iKindFilter < 0 && kind != 3) || (iKindFilter > 0 && kind == 3))) return FALSE;
  auto* kline = dynamic_cast<CIoViewKLine*>(view);
  if (!kline) return FALSE;
  CStringArray names;
  kline->GetShownIndexNames(names);
  return CIoViewChart::ContainsName(StrName, names);
}

void CMainFrame::SendToKLineView(int iCmd)
{
  CIoViewBase* view = FindIoViewInPage(KCmdKLine, GetActivePage(), FALSE, TRUE, -1);
  if (!view)
    if (CMPIChildFrame* page = OpenSystemPage(KCmdKLine, TRUE)) view = FindIoViewInPage(KCmdKLine, page, FALSE, TRUE, -1);
  auto* chart = dynamic_cast<CIoViewChart*>(view);
  if (!chart) return;
  // A negative command asks for the default indicator handling, which the K-line chart itself brings.
  if (iCmd >= 0) chart->PostMessage(WM_COMMAND, MAKEWPARAM((WORD)iCmd, 0), 0);
  chart->BringToTop(CString());
}

void CMainFrame::SwitchKLinePeriod(int)
{
  // Its periods are the K-line chart's own: a view of the K-line record that is no chart has none.
  CIoViewBase* view = FindIoViewInPage(KCmdKLine, GetActivePage(), FALSE, TRUE, -1);
  if (auto* chart = dynamic_cast<CIoViewChart*>(view)) chart->BringToTop(CString());
  if (auto* kline = dynamic_cast<CIoViewKLine*>(view)) kline->SwitchToNextInterval();
}

// ---- page split lock ----

void CMainFrame::OnLockPageSplit()
{
  CMPIChildFrame* page = GetActivePage();
  if (!page) return;
  T_CfmFileInfo info;
  if (CCfmManager::Instance().FindCfm(page->GetCfmName(), &info) && info.m_bLockSplit) return;
  page->SetLockSplit(!page->IsLockSplit());
}

void CMainFrame::OnUpdateLockPage(CCmdUI* pCmdUI)
{
  CMPIChildFrame* page = GetActivePage();
  T_CfmFileInfo info;
  const bool fixed = page && CCfmManager::Instance().FindCfm(page->GetCfmName(), &info) && info.m_bLockSplit;
  pCmdUI->Enable(page && !fixed && !page->IsViewMaximized());
  pCmdUI->SetText(GetLanguageText(L"MainFrm_9157_0", L"锁定页面设置"));
}

CIoViewBase* CMainFrame::ShowMerchInView(int iCmdId, CMerch* pMerch)
{
  // The view of the command in the active main view (made, or the one there), then the merchandise.
  CIoViewBase* view = CreateIoView(iCmdId, TRUE, nullptr);
  if (view && pMerch && view->GetMerch() != pMerch)
    if (CViewData* hub = Hub()) hub->OnViewMerchChanged(view, pMerch);
  return view;
}

void CMainFrame::OnTrendEnter(CIoViewBase* pTrendView)
{
  // From the time-sharing chart to the K-line page of the same merchandise.
  if (!pTrendView) return;
  CMerch* merch = pTrendView->GetMerch();
  CMPIChildFrame* page = ShowViewInPage(33351, merch, TRUE);
  // A page outside a group still shows the chart's merchandise in its K-line view.
  if (!page || !merch) return;
  CIoViewBase* kline = FindIoViewInPage(33351, page, FALSE, TRUE, -1);
  if (kline && kline->GetMerch() != merch)
    if (CViewData* hub = Hub()) hub->OnViewMerchChanged(kline, merch);
}

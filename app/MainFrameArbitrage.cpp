#include "app/MainFrame.h"
#include "features/alarms/ArbitrageManage.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/arbitrage/ArbitrageView.h"
#include "ioview/arbitrage/IoViewReportArbitrage.h"
#include "ui/alarms/DlgArbitrage.h"

namespace {

constexpr int KArbCmdKLine = 33371;
constexpr int KArbCmdReport = 33372;
constexpr int KArbCmdTrend = 33373;

// Whether the view is of the class the registry gives the command (false without a record).
bool IsArbitrageViewOf(CIoViewBase* pView, int iCmdId)
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(iCmdId);
  return pView && record && record->m_pIoViewClass && pView->IsKindOf(record->m_pIoViewClass);
}

// The model a view stands for: the report's selection, a chart's model.
bool ArbitrageOfView(CIoViewBase* pView, T_Arbitrage& out)
{
  if (auto* report = dynamic_cast<CIoViewReportArbitrage*>(pView)) {
    const T_Arbitrage* selected = report->GetSelectedArbitrage();
    if (!selected) return false;
    out = *selected;
    return true;
  }
  if (auto* chart = dynamic_cast<IArbitrageView*>(pView)) return chart->GetArbitrage(out) != FALSE;
  return false;
}

// The given model when it has leg A, else the view's.
bool ChooseArbitrage(const T_Arbitrage* pArbitrage, CIoViewBase* pView, T_Arbitrage& out)
{
  if (pArbitrage && pArbitrage->m_ArbA.m_pMerch) {
    out = *pArbitrage;
    return true;
  }
  return ArbitrageOfView(pView, out);
}

}  // namespace

void CMainFrame::OnArbitrageSetting()
{
  CArbitrageManage& manage = CArbitrageManage::Instance();
  if (!manage.IsLoaded()) manage.LoadArbitrages();
  T_Arbitrage current;
  const bool editing = ArbitrageOfView(GetActiveIoView(), current);
  CDlgArbitrage dialog(this);
  dialog.SetArbitrage(editing ? FALSE : TRUE, editing ? &current : nullptr);
  if (dialog.DoModal() != IDOK || !dialog.IsAdding()) return;
  // The report's page shows the new model; without the report's view type there is nothing to show.
  if (CIoViewManager::GetIoViewObjectByCmd(KArbCmdReport)) OpenNamedPage(KArbCmdReport);
}

CIoViewBase* CMainFrame::FindArbitrageView(int iCmdId, CIoViewBase* pView)
{
  if (!CIoViewManager::GetIoViewObjectByCmd(iCmdId)) return nullptr;
  CMPIChildFrame* page = pView ? CMPIChildFrame::FindPageOf(pView) : nullptr;
  if (!page) page = GetActivePage();
  CIoViewBase* found = page ? FindIoViewInPage(iCmdId, page, FALSE, TRUE, -1) : nullptr;
  if (found) return found;
  CMPIChildFrame* system = ShowViewInPage(iCmdId, nullptr, FALSE);
  return system ? FindIoViewInPage(iCmdId, system, FALSE, TRUE, -1) : nullptr;
}

BOOL CMainFrame::ShowArbitrageView(int iCmdId, const T_Arbitrage* pArbitrage, CIoViewBase* pView)
{
  if (iCmdId != KArbCmdKLine && iCmdId != KArbCmdReport && iCmdId != KArbCmdTrend) iCmdId = KArbCmdKLine;
  T_Arbitrage model;
  const bool hasModel = ChooseArbitrage(pArbitrage, pView, model);
  CIoViewBase* target = FindArbitrageView(iCmdId, pView);
  if (!target) return FALSE;
  if (hasModel && iCmdId != KArbCmdReport)
    if (auto* chart = dynamic_cast<IArbitrageView*>(target)) chart->SetArbitrage(model);
  target->BringToTop(CString());
  return TRUE;
}

void CMainFrame::ShowArbitrageChart(const T_Arbitrage* pArbitrage, CIoViewBase* pView)
{
  CIoViewBase* view = pView ? pView : GetActiveIoView();
  const int target = IsArbitrageViewOf(view, KArbCmdKLine) ? KArbCmdTrend : KArbCmdKLine;
  ShowArbitrageView(target, pArbitrage, view);
}

void CMainFrame::SwitchArbitrageView(const T_Arbitrage* pArbitrage, CIoViewBase* pView)
{
  // The K-line view goes on to the time-sharing view; the report and the time-sharing view to the K-lines.
  const int target = IsArbitrageViewOf(pView, KArbCmdKLine) ? KArbCmdTrend : KArbCmdKLine;
  ShowArbitrageView(target, pArbitrage, pView);
}

BOOL CMainFrame::ShowArbitrageReport(const T_Arbitrage* pArbitrage, CIoViewBase* pView)
{
  auto* report = dynamic_cast<CIoViewReportArbitrage*>(FindArbitrageView(KArbCmdReport, pView));
  if (!report) return FALSE;
  if (pArbitrage && pArbitrage->m_ArbA.m_pMerch) report->SelectArbitrage(*pArbitrage);
  report->BringToTop(CString());
  return TRUE;
}

void CMainFrame::OnArbitrageContentSwitch()
{
  CIoViewBase* view = GetActiveIoView();
  if (view && view->GetSafeHwnd()) ShowArbitrageChart(nullptr, view);
}

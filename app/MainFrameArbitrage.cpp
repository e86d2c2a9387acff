#include "app/MainFrame.h"
#include "features/alarms/ArbitrageManage.h"
#include "ioview/IoViewManager.h"
#include "ui/alarms/DlgArbitrage.h"

void CMainFrame::OnArbitrageSetting()
{
  CArbitrageManage& manage = CArbitrageManage::Instance();
  if (!manage.IsLoaded()) manage.LoadArbitrages();
  CDlgArbitrage dialog(this);
  dialog.SetArbitrage(TRUE, nullptr);
  if (dialog.DoModal() != IDOK || !dialog.IsAdding()) return;
  // The report's page shows the new model; without the report's view type there is nothing to show.
  if (CIoViewManager::GetIoViewObjectByCmd(33372)) OpenNamedPage(33372);
}

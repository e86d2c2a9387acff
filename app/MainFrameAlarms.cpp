// CMainFrame: the condition alarm window, made once and kept for the frame's life.

#include "app/MainFrame.h"
#include "hub/ViewData.h"
#include "ui/alarms/DlgAlarm.h"

void CMainFrame::ShowAlarmWindow(BOOL show)
{
  if (!m_hWnd) return;
  if (m_pDlgAlarm && m_pDlgAlarm->GetSafeHwnd()) {
    const bool visible = m_pDlgAlarm->IsWindowVisible();
    m_pDlgAlarm->ShowWindow(visible ? SW_HIDE : SW_SHOW);
    if (!visible) m_pDlgAlarm->SyncSwitches();
    return;
  }
  T_AlarmWindowHost host;
  host.ShowMerchInActiveView = [this](CMerch* merch) { ChangeViewMerch(merch); };
  host.SwitchArbitrageView = [this](const T_Arbitrage& model) { SwitchArbitrageView(&model, GetActiveIoView()); };
  host.GetMainWnd = [this]() -> CWnd* { return this; };
  auto dialog = std::make_unique<CDlgAlarm>(this, std::move(host), Hub());
  if (!dialog->Create(CDlgAlarm::IDD, this)) return;
  m_pDlgAlarm = std::move(dialog);
  if (show) m_pDlgAlarm->ShowWindow(SW_SHOW);
}

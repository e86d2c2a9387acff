// The main frame's block dialogs: 组合设置 (47011, Alt+G), 所属板块 (35141, Ctrl+R in the views), and the
// recent-merchandise window of the status bar's 最近 pane, and the synchronised blocks' dialog (35101).
#include "app/MainFrame.h"
#include "features/blocks/BlockDescs.h"
#include "ioview/IoViewBase.h"
#include "ioview/excel/IoViewSyncExcel.h"
#include "ioview/report/IoViewReport.h"
#include "ui/DlgBelongBlock.h"
#include "ui/DlgGroupManager.h"
#include "features/statistics/DlgBrokerWatch.h"
#include "ui/DlgRecentMerch.h"
#include "ui/screening/DlgIndexChooseStock.h"

void CMainFrame::RegisterBlockDialogHandlers()
{
  AddCommandHandler(35141, 35141, [this](UINT) { OnBelongBlock(); });
  AddCommandHandler(35101, 35101, [this](UINT) {
    if (CIoViewSyncExcel* sync = CIoViewSyncExcel::Instance(Hub())) sync->ShowSyncDialog();
  });
  AddCommandHandler(47011, 47011, [this](UINT) {
    CDlgGroupManager dialog(this);
    if (dialog.DoModal() != IDOK) return;
    // The chosen group goes into the active quote report.
    auto* report = dynamic_cast<CIoViewReport*>(GetActiveIoView());
    T_BlockDesc block;
    if (report && MakeUserBlockDesc(dialog.GetSelectedGroupName(), block)) report->SetBlock(block);
  });
}

void CMainFrame::OnBelongBlock()
{
  CIoViewBase* view = GetActiveIoView();
  if (!view) return;
  if (!m_pDlgBelongBlock) {
    T_BelongBlockHost host;
    host.GetActiveMerch = [this]() -> CMerch* {
      CIoViewBase* active = GetActiveIoView();
      return active ? active->GetMerch() : nullptr;
    };
    host.ShowBlockInReport = [this](const T_BlockDesc& block) { return ShowBlockInReport(block); };
    host.IsHeld = [this](const CWnd* dialog) { return m_pDlgBelongBlock == dialog; };
    host.Release = [this](const CWnd* dialog) {
      if (m_pDlgBelongBlock == dialog) m_pDlgBelongBlock = nullptr;
    };
    auto* dialog = new CDlgBelongBlock(view->GetMerch(), this, std::move(host));
    if (!dialog->Create(CDlgBelongBlock::IDD, this)) {
      delete dialog;
      return;
    }
    m_pDlgBelongBlock = dialog;
    dialog->CenterWindow(this);
  }
  m_pDlgBelongBlock->ShowWindow(SW_SHOW);
}

void CMainFrame::ShowRecentMerchWindow()
{
  if (m_pDlgRecentMerch) return;
  T_RecentMerchHost host;
  host.GetRecentMerchs = [this] { return m_aRecentMerchs; };
  host.GetHub = [this] { return Hub(); };
  host.OpenMerch = [this](CMerch* merch) { ShowWizardMerch(merch); };
  host.Release = [this](const CWnd* dialog) {
    if (m_pDlgRecentMerch == dialog) m_pDlgRecentMerch = nullptr;
  };
  auto* dialog = new CDlgRecentMerch(this, std::move(host));
  m_pDlgRecentMerch = dialog;
  if (!dialog->Create(CDlgRecentMerch::IDD, this)) {
    m_pDlgRecentMerch = nullptr;
    delete dialog;
    return;
  }
  dialog->ShowWindow(SW_SHOW);
}

void CMainFrame::ShowBrokerWatch()
{
  if (m_pDlgBrokerWatch) return;  // neither a second window nor the first one activated
  auto* dialog = new CDlgBrokerWatch([this](const CDlgBrokerWatch* gone) {
    if (m_pDlgBrokerWatch == gone) m_pDlgBrokerWatch = nullptr;
  });
  m_pDlgBrokerWatch = dialog;
  if (!dialog->Create(CDlgBrokerWatch::IDD, this)) {
    m_pDlgBrokerWatch = nullptr;
    delete dialog;
    return;
  }
  dialog->ShowWindow(SW_SHOW);
}

void CMainFrame::ShowIndexChooseStock()
{
  if (m_pDlgIndexChooseStock) {
    m_pDlgIndexChooseStock->ShowWindow(SW_RESTORE);
    m_pDlgIndexChooseStock->BringWindowToTop();
    return;
  }
  auto* dialog = new CDlgIndexChooseStock([this](const CDlgIndexChooseStock* gone) {
    if (m_pDlgIndexChooseStock == gone) m_pDlgIndexChooseStock = nullptr;
  });
  m_pDlgIndexChooseStock = dialog;
  if (!dialog->Create(CDlgIndexChooseStock::IDD, this)) {
    m_pDlgIndexChooseStock = nullptr;
    delete dialog;
    return;
  }
  dialog->CenterWindow();
  dialog->ShowWindow(SW_SHOW);
}

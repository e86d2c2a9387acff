// The main frame's page-loading notice: shown while a page is restored, closed when it is there.
#include "app/MainFrame.h"
#include "controls/DlgWait.h"

void CMainFrame::ShowPageLoadingNotice()
{
  if (m_pDlgWait || !m_hWnd) return;
  // The notice deletes itself after its window is gone and clears m_pDlgWait when it closes.
  auto* notice = new CDlgWait(this, &m_pDlgWait);
  if (!notice->Create(IDD_DLG_WAIT, this)) {
    delete notice;
    return;
  }
  m_pDlgWait = notice;
  notice->CenterWindow(this);
  notice->ShowWindow(SW_SHOWNA);
  notice->UpdateWindow();
}

void CMainFrame::ClosePageLoadingNotice()
{
  CDlgWait* notice = m_pDlgWait;
  if (!notice) return;
  notice->MoveWindow(0, 0, 0, 0);
  notice->PostMessage(WM_CLOSE);
  m_pDlgWait = nullptr;
  UpdateWindow();
}

/*
 * Hosts a CNewsShowView that fills the dialog and draws the article. The texts have to be set
 * before the dialog runs, since OnInitDialog hands them to the view once. The view's window
 * deletes its object, so OnDestroy and a failed creation both clear the pointer.
 */
#include "ui/DlgNews.h"

#include "platform/gui/DataExchange.h"
#include "ui/NewsShowView.h"

CDlgNews::CDlgNews(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  CRect all(0, 0, 437, 273);
  MapDialogRect(&all);
  SetInitialSize(all.Width(), all.Height());
}

CDlgNews::~CDlgNews()
{
  if (m_hWnd) DestroyWindow();
}

void CDlgNews::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  // Works in both directions; UpdateData(FALSE) in OnInitDialog copies the content into the hidden
  // edit.
  DDX_Text(pDX, IDC_NEWS_EDIT, m_strContent);
}

BOOL CDlgNews::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  // The resource's controls, hidden: the default button, the content's edit and a static.
  CRect ok(370, 252, 420, 266), edit(7, 195, 430, 266), text(7, 7, 430, 266);
  MapDialogRect(&ok);
  MapDialogRect(&edit);
  MapDialogRect(&text);
  m_ok.Create(L"OK", WS_CHILD | BS_DEFPUSHBUTTON, ok, this, IDOK);
  m_edit.Create(WS_CHILD | ES_MULTILINE | ES_READONLY, edit, this, IDC_NEWS_EDIT);
  m_static.Create(L"", WS_CHILD | SS_BLACKFRAME, text, this, IDC_NEWS_STATIC);
  m_static.ShowWindow(SW_HIDE);
  m_edit.ShowWindow(SW_HIDE);
  if (!m_strTitle.IsEmpty()) SetTitle(m_strTitle);

  if (!m_pView) m_pView = new CNewsShowView;
  if (!m_pView->m_hWnd) {
    CRect client;
    GetClientRect(&client);
    if (!m_pView->Create(this, client, 0)) {
      delete m_pView;  // never had a window: nothing deletes it otherwise
      m_pView = nullptr;
      // The dialog still opens, just without an article.
      return TRUE;
    }
  }
  m_pView->OnInitialUpdate();
  m_pView->Invalidate(FALSE);
  m_pView->ShowWindow(SW_SHOW);
  m_pView->ShowNewsArticle(m_strTitle, m_strTime, m_strContent);
  // A nonzero id means the timer is already running.
  if (m_nFocusTimer == 0) m_nFocusTimer = SetTimer(KFocusTimer, 100);
  UpdateData(FALSE);
  m_pView->SetFocus();
  return FALSE;  // the focus is set
}

void CDlgNews::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KFocusTimer) {
    // Takes the focus once more after opening; the timer is then stopped, so the user can move the
    // focus afterwards.
    if (m_pView && m_pView->m_hWnd) m_pView->SetFocus();
    KillTimer(KFocusTimer);
    m_nFocusTimer = 0;
  }
  CDialogEx::OnTimer(nIDEvent);
}

void CDlgNews::OnPaint(CDC*)
{
  // The view covers the client area.
}

void CDlgNews::OnSize(UINT nType, int cx, int cy)
{
  CDialogEx::OnSize(nType, cx, cy);
  // Sizing can happen before the view exists, hence the test.
  if (m_pView && m_pView->m_hWnd) m_pView->MoveWindow(0, 0, cx, cy);
}

void CDlgNews::OnDestroy()
{
  if (m_pView && m_pView->m_hWnd) m_pView->DestroyWindow();  // the view deletes itself
  m_pView = nullptr;
  CDialogEx::OnDestroy();
}

#include "ui/DlgIE.h"

#include "common/Language.h"
#include "ioview/IoViewMainFrame.h"
#include "platform/gui/DesktopOpener.h"

namespace {

// The one dialog. A plain pointer: it may still be asked for while the application object ends.
CDlgIE* g_pIEDialog = nullptr;

}  // namespace

CDlgIE::CDlgIE() : CDialogEx(IDD, nullptr)
{
  // 387 x 278 dialog units of "宋体" 10.
  SetDialogFont(L"宋体", 10);
  CRect size(0, 0, 387, 278);
  MapDialogRect(&size);
  SetInitialSize(size.Width(), size.Height());
  SetBlueStaticText(false);
}

CDlgIE::~CDlgIE()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgIE::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  ModifyStyle(0, WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  CRect edit(3, 1, 248, 131);
  MapDialogRect(&edit);
  // Hidden until a notice comes; links never open on their own: every click goes through OnLinkClick.
  m_RichEdit.Create(WS_CHILD | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | ES_WANTRETURN, edit, this,
                    IDC_RICHTEXT);
  m_RichEdit.SetBackgroundColor(FALSE, RGB(255, 255, 255));
  m_RichEdit.SetEventMask(m_RichEdit.GetEventMask() | ENM_LINK | ENM_MOUSEEVENTS | ENM_KEYEVENTS | ENM_SCROLLEVENTS);
  m_RichEdit.SendMessage(EM_AUTOURLDETECT, TRUE, 0);
  // The notice keeps 20 pixels from either side.
  m_RichEdit.SetTextSideMargins(20, 20);
  SetWindowText(m_StrTitle.IsEmpty() ? CString(L"浏览器") : m_StrTitle);
  EnsureBrowser();
  LayoutControls();
  return TRUE;
}

void CDlgIE::EnsureBrowser()
{
  if (m_pBrowser && m_pBrowser->GetSafeHwnd()) return;
  m_pBrowser = std::make_unique<CWebBrowser>();
  if (!m_pBrowser->Create(WS_CHILD, CRect(0, 0, 0, 0), this, IDC_BROWSER)) m_pBrowser.reset();
  LayoutControls();
}

void CDlgIE::Show(const CString& StrTitle, const CString& StrAddress, const CString& StrBody)
{
  m_StrTitle = StrTitle;
  m_StrAddress = StrAddress;
  m_StrBody = StrBody;
  if (!m_hWnd) return;
  SetWindowText(StrTitle);
  if (!StrAddress.IsEmpty() || StrBody.IsEmpty()) {
    // Web mode: an address wins over a text; without either the page is blank.
    m_RichEdit.ShowWindow(SW_HIDE);
    EnsureBrowser();
    if (!m_pBrowser) return;
    m_pBrowser->ShowWindow(SW_SHOW);
    m_pBrowser->SetFocus();
    m_pBrowser->Navigate(StrAddress);
    return;
  }
  m_RichEdit.ShowWindow(SW_SHOW);
  if (m_pBrowser) m_pBrowser->ShowWindow(SW_HIDE);
  m_RichEdit.SetFocus();
  const int language = m_iTemplateLanguage >= 0 ? m_iTemplateLanguage : CLanguage::Instance()->GetLanguageId();
  FillNoticeFromTemplate(m_RichEdit, GetNotifyTemplatePathFor(language), StrTitle, StrBody, &m_LastFill);
}

void CDlgIE::LayoutControls()
{
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  // Each control fills the dialog; the notice does also when the browser could not be made.
  if (m_pBrowser && m_pBrowser->GetSafeHwnd()) m_pBrowser->MoveWindow(&client);
  if (m_RichEdit.GetSafeHwnd()) m_RichEdit.MoveWindow(&client);
  Invalidate();
}

void CDlgIE::OnSize(UINT nType, int cx, int cy)
{
  CDialogEx::OnSize(nType, cx, cy);
  LayoutControls();
}

BOOL CDlgIE::OnLinkClick(const CString& StrLink)
{
  // Only a web address leaves the program, and only to the desktop's browser.
  return platform::OpenWebAddress(StrLink) ? TRUE : FALSE;
}

BOOL CDlgIE::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  CString link;
  if (ReadNoticeLink(m_RichEdit, IDC_RICHTEXT, lParam, link)) {
    OnLinkClick(link);
    if (pResult) *pResult = 1;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CDlgIE::OnCancel()
{
  m_pBrowser.reset();
  DestroyWindow();
}

void ShowIEDialog(const CString& StrTitle, const CString& StrAddress, const CString& StrBody)
{
  if (!g_pIEDialog) g_pIEDialog = new CDlgIE;  // ended by DestroyIEDialog
  CDlgIE& dialog = *g_pIEDialog;
  if (!dialog.GetSafeHwnd()) {
    IIoViewMainFrame* frame = GetIoViewMainFrame();
    if (!dialog.Create(CDlgIE::IDD, frame ? frame->GetMainFrameWnd() : nullptr)) return;
    dialog.CenterWindow();
  }
  dialog.Show(StrTitle, StrAddress, StrBody);
  dialog.ShowWindow(SW_SHOW);
}

CDlgIE* GetIEDialog() { return g_pIEDialog; }

void DestroyIEDialog()
{
  delete g_pIEDialog;
  g_pIEDialog = nullptr;
}

#pragma once
// CDlgIE: the browser and notice dialog ("浏览器", dialog 522), one modeless window for the whole program. An
// announcement of the status bar opens it (ShowIEDialog) with its title, web address and text: with an address,
// or without a text, it shows the page in a web browser (CWebBrowser, made on first need); otherwise a notice
// laid out from the rich-text template of the configuration folder ("notifyfiletemp_zh.rtf" under traditional
// Chinese, else "notifyfiletemp_ch.rtf"), its "context" replaced by the text and its "title" by the title,
// which is set bold (NoticeTemplate.h, the routine the login notice uses).
//
// The texts come from outside: a link clicked in a notice opens only when it is an http or https address, in
// the desktop's browser (platform::OpenWebAddress); the browser navigates only to http and https addresses.
//
// Cancel (Esc, the close box) destroys the window; the next ShowIEDialog makes it again.
//
// Runs on the UI thread.

#include <memory>

#include "controls/DialogEx.h"
#include "controls/OleRichEditCtrl.h"
#include "controls/WebBrowser.h"
#include "ui/NoticeTemplate.h"

class CDlgIE : public CDialogEx
{
public:
  enum
  {
    IDD = 522,
    IDC_RICHTEXT = 1161,
    IDC_BROWSER = 0xFFFF,  // the browser window's id (-1 as a control id)
  };

  CDlgIE();
  ~CDlgIE() override;

  // Shows the texts (kept also while there is no window).
  void Show(const CString& StrTitle, const CString& StrAddress, const CString& StrBody);
  void LayoutControls();
  // A link's text clicked in the notice: TRUE when it was an http or https address and was handed on.
  BOOL OnLinkClick(const CString& StrLink);

  // The language of the notice's template (-1: the UI's).
  void SetTemplateLanguage(int iLanguageId) { m_iTemplateLanguage = iLanguageId; }

  // ---- state for tests ----
  bool IsWebMode() const { return m_pBrowser && m_pBrowser->GetSafeHwnd() && m_pBrowser->IsWindowVisible(); }
  bool IsNoticeMode() const { return m_RichEdit.GetSafeHwnd() && m_RichEdit.IsWindowVisible(); }
  CWebBrowser* GetBrowser() const { return m_pBrowser.get(); }
  COleRichEditCtrl& GetRichEdit() { return m_RichEdit; }
  const T_NoticeFill& GetLastFill() const { return m_LastFill; }
  const CString& GetTitle() const { return m_StrTitle; }

protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
  void EnsureBrowser();

  CString m_StrTitle;
  CString m_StrAddress;
  CString m_StrBody;
  std::unique_ptr<CWebBrowser> m_pBrowser;
  COleRichEditCtrl m_RichEdit;
  T_NoticeFill m_LastFill;
  int m_iTemplateLanguage = -1;
};

// Creates the one dialog when needed (centred over the main window), shows the texts and the window.
void ShowIEDialog(const CString& StrTitle, const CString& StrAddress, const CString& StrBody);
// The one dialog (null before the first ShowIEDialog); DestroyIEDialog ends it (the application's end).
CDlgIE* GetIEDialog();
void DestroyIEDialog();

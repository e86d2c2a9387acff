#pragma once
// CWebBrowser: a child window of the layer that shows web pages (a Qt WebEngine view), with the operations the
// information windows use: Navigate, GoBack, GoForward, Refresh and GetLocationURL.
//
// What it shows is outside content, so the control keeps it in a box:
// - only http and https addresses are navigated to, whether asked for, linked, redirected to or submitted; an
//   empty address shows a blank page; any other address shows the control's error page instead;
// - downloads are refused; a link or a script that asks for a new window opens its page in place (when it is
//   an http or https address);
// - every browser uses one profile of the program's own, off the record (nothing is kept on disk), without
//   plugins, without local files reaching the network or other files;
// - a page that cannot be shown (no answer, a refused address) leaves an error page naming the address, and
//   the control reports it (GetLastError, and WM_NOTIFY KNotifyError to the parent); a server's answer with a
//   failing status (404 ...) shows the server's page and is reported the same way;
// - when the web engine cannot start (its render process ends at once, or the program runs as the super user
//   with the engine's sandbox on, where the engine would end the process) the control says so in its area
//   and the program goes on.
//
// A browser on a page that is not shown (behind a maximised page) draws nothing: SetShown(false) hides the
// engine's view and freezes its page (no script, no frames), SetShown(true) brings it back as it was. A
// navigation meanwhile still loads, unseen.
//
// The engine's pages are drawn by the processor (Qt Quick's software renderer), chosen before the first view is
// made unless the environment names a renderer: a page drawn through the graphics API turns the whole main window
// into one texture for the rest of the run, uploaded whole at every repaint of any view.
//
// Tests and CI run it offscreen; where they run as root the engine's sandbox is switched off for the test
// run only (QTWEBENGINE_DISABLE_SANDBOX in the test environment), never by the program itself.
//
// Runs on the UI thread.

#include <functional>

#include "platform/core/String.h"
#include "platform/gui/Wnd.h"

class QLabel;
class QWebEngineView;

class CWebBrowser : public CWnd
{
public:
  enum
  {
    KNotifyError = 1,     // WM_NOTIFY code: a page could not be shown
    KNotifyLoaded = 2,    // WM_NOTIFY code: a page finished loading
  };

  CWebBrowser();
  ~CWebBrowser() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // TRUE when the address was handed to the engine (http, https, or empty for a blank page); FALSE with the
  // error page for any other address.
  BOOL Navigate(const CString& StrUrl);
  void GoBack();
  void GoForward();
  void Refresh();
  // A page of one line of the program's own text (not an error).
  void ShowMessage(const CString& StrText);
  // The address shown (empty for the blank page and the error page).
  CString GetLocationURL() const;

  // The last error (empty after a page that loaded).
  const CString& GetLastError() const { return m_StrLastError; }
  // Counts of finished loads (for owners and tests waiting on a page).
  int GetLoadCount() const { return m_iLoads; }
  // TRUE from a navigation's start until its page finished (or failed).
  bool IsLoading() const { return m_bLoading; }
  bool IsEngineFailed() const { return m_bEngineFailed; }
  QWebEngineView* GetView() const { return m_pView; }

  // Whether the browser's page is shown (see above); a new browser is shown.
  void SetShown(bool bShown);
  bool IsShown() const { return m_bShown; }

  // http or https with a host.
  static bool IsAllowedAddress(const CString& StrUrl);

protected:
  void OnSize(UINT nType, int cx, int cy) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  void OnDestroy() override;

private:
  void ShowError(const CString& StrUrl, const CString& StrWhy);
  void ShowOwnPage(const CString& StrHeading, const CString& StrLine);
  enum E_LoadEnd
  {
    EL_Shown,    // the page is shown (a server's error page too)
    EL_Failed,   // nothing came: the error page goes up
    EL_Stopped,  // stopped, usually for the next navigation
  };
  void OnLoadFinished(E_LoadEnd end, int iHttpStatus);
  void OnEngineGone();
  void Notify(UINT code);
  // Frozen while hidden and idle; a load runs with the page active.
  void FollowShown();
  void WakeForLoad();

  QWebEngineView* m_pView = nullptr;  // a child of the window's widget
  QLabel* m_pFailure = nullptr;       // shown instead when the engine cannot start
  CString m_StrLastError;
  CString m_StrRequested;
  int m_iLoads = 0;
  bool m_bEngineFailed = false;
  bool m_bShowingError = false;
  bool m_bLoading = false;
  bool m_bShown = true;
};

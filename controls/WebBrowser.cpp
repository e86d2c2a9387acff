#include "controls/WebBrowser.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>
#include <QLabel>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/core/ProcessUser.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/QtBridge.h"

namespace {

bool IsWebScheme(const QUrl& url)
{
  const QString scheme = url.scheme().toLower();
  return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

// The program's one profile: off the record (no name, nothing on disk), no plugins, no local file reaching
// anything, downloads refused. It lives as long as the application.
QWebEngineProfile* OwnProfile()
{
  static QWebEngineProfile* profile = [] {
    auto* p = new QWebEngineProfile(QCoreApplication::instance());
    QWebEngineSettings* s = p->settings();
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    QObject::connect(p, &QWebEngineProfile::downloadRequested, [](QWebEngineDownloadRequest* download) {
      if (download) download->cancel();
    });
    return p;
  }();
  return profile;
}

// A page that goes only to web addresses, and opens what asks for a new window in place.
class CBoxedPage : public QWebEnginePage
{
public:
  explicit CBoxedPage(QObject* parent) : QWebEnginePage(OwnProfile(), parent) {}
  std::function<void(const QUrl& url)> refused;

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
  {
    (void)type;
    if (IsWebScheme(url) || url == QUrl(QStringLiteral("about:blank"))) return true;
    // The control's own error page comes as data; no other data address is taken.
    if (url.scheme() == QLatin1String("data")) {
      if (m_iOwnContent <= 0) return false;
      --m_iOwnContent;
      return true;
    }
    if (isMainFrame && refused) refused(url);
    return false;
  }
  QWebEnginePage* createWindow(WebWindowType) override
  {
    // A new window's first address is caught by a page of its own and opened here instead.
    auto* catcher = new CCatcherPage(this);
    return catcher;
  }

public:
  int m_iOwnContent = 0;  // error pages set but not yet navigated to

private:
  class CCatcherPage : public QWebEnginePage
  {
  public:
    explicit CCatcherPage(CBoxedPage* target) : QWebEnginePage(OwnProfile(), target), m_target(target) {}

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
      if (m_target && IsWebScheme(url)) m_target->setUrl(url);
      deleteLater();
      return false;
    }

  private:
    CBoxedPage* m_target;
  };
};

// Before the first view (the scene graph takes no other choice afterwards): the pages are drawn by the processor
// unless the environment names a renderer.
void ChooseRenderer()
{
  if (QQuickWindow::sceneGraphBackend() == QLatin1String("software")) return;
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

// The engine's sandbox does not start for the super user: the engine then ends the whole process. It runs
// there only when the sandbox was switched off on purpose (test runs, QTWEBENGINE_DISABLE_SANDBOX or the
// engine's --no-sandbox flag).
bool CanStartEngine()
{
  if (!platform::IsSuperUser()) return true;
  const char* off = std::getenv("QTWEBENGINE_DISABLE_SANDBOX");
  if (off && *off && std::strcmp(off, "0") != 0) return true;
  const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
  return flags && std::strstr(flags, "--no-sandbox");
}

}  // namespace

CWebBrowser::CWebBrowser() = default;

CWebBrowser::~CWebBrowser()
{
  if (m_hWnd) DestroyWindow();
}

bool CWebBrowser::IsAllowedAddress(const CString& StrUrl)
{
  return IsWebScheme(QUrl(platform::ToQString(StrUrl), QUrl::StrictMode));
}

BOOL CWebBrowser::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  if (!CreateEx(0, nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
  if (!CanStartEngine()) {
    OnEngineGone();
    return TRUE;
  }
  ChooseRenderer();
  m_pView = new QWebEngineView(GetWidget());
  auto* page = new CBoxedPage(m_pView);
  page->refused = [this](const QUrl& url) {
    ShowError(platform::FromQString(url.toString()), L"只能打开 http 或 https 网页");
  };
  m_pView->setPage(page);
  m_pView->setContextMenuPolicy(Qt::NoContextMenu);
  // The loading's end with its reason: a server's own error page (404 and the like) is its answer and stays,
  // reported with its status; a load stopped for the next one is no error.
  QObject::connect(page, &QWebEnginePage::loadingChanged, m_pView, [this](const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
      case QWebEngineLoadingInfo::LoadStartedStatus: m_bLoading = true; break;
      case QWebEngineLoadingInfo::LoadSucceededStatus: OnLoadFinished(EL_Shown, 0); break;
      case QWebEngineLoadingInfo::LoadStoppedStatus: OnLoadFinished(EL_Stopped, 0); break;
      case QWebEngineLoadingInfo::LoadFailedStatus:
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
          OnLoadFinished(EL_Shown, info.errorCode());
        else
          OnLoadFinished(EL_Failed, 0);
        break;
    }
  });
  QObject::connect(page, &QWebEnginePage::urlChanged, m_pView, [this](const QUrl& url) {
    if (IsWebScheme(url)) m_bShowingError = false;
  });
  QObject::connect(page, &QWebEnginePage::renderProcessTerminated, m_pView,
                   [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                     if (status != QWebEnginePage::NormalTerminationStatus) OnEngineGone();
                   });
  CRect client;
  GetClientRect(&client);
  m_pView->setGeometry(0, 0, client.Width(), client.Height());
  m_pView->show();
  return TRUE;
}

void CWebBrowser::SetShown(bool bShown)
{
  if (m_bShown == bShown) return;
  m_bShown = bShown;
  if (m_pView) m_pView->setVisible(bShown);
  FollowShown();
}

void CWebBrowser::FollowShown()
{
  QWebEnginePage* page = m_pView ? m_pView->page() : nullptr;
  if (!page) return;
  using State = QWebEnginePage::LifecycleState;
  // A page can only be frozen while it is not visible; a shown page comes back active by itself.
  const State wanted = !m_bShown && !m_bLoading ? State::Frozen : State::Active;
  if (page->lifecycleState() != wanted && (wanted == State::Active || !page->isVisible())) page->setLifecycleState(wanted);
}

void CWebBrowser::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  if (m_pView) m_pView->setGeometry(0, 0, cx, cy);
  if (m_pFailure) m_pFailure->setGeometry(0, 0, cx, cy);
}

// A window destroyed while it handles a message has its widget deleted later, and the engine's view and page
// with it: their signals (a load still running ends) must not reach this object, which may be gone by then.
void CWebBrowser::OnDestroy()
{
  if (m_pView) {
    if (QWebEnginePage* page = m_pView->page()) {
      QObject::disconnect(page, nullptr, m_pView, nullptr);
      if (auto* boxed = dynamic_cast<CBoxedPage*>(page)) boxed->refused = nullptr;
    }
    m_pView = nullptr;
  }
  m_pFailure = nullptr;
  CWnd::OnDestroy();
}

void CWebBrowser::OnSetFocus(CWnd* pOldWnd)
{
  CWnd::OnSetFocus(pOldWnd);
  if (m_pView) m_pView->setFocus();
}

void CWebBrowser::Notify(UINT code)
{
  CWnd* parent = GetParent();
  if (!parent || !m_hWnd) return;
  NMHDR header{};
  header.hwndFrom = m_hWnd;
  header.idFrom = (UINT_PTR)GetDlgCtrlID();
  header.code = code;
  parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void CWebBrowser::ShowOwnPage(const CString& StrHeading, const CString& StrLine)
{
  if (!m_pView) return;
  auto* page = static_cast<CBoxedPage*>(m_pView->page());
  const QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body style=\"font-family:sans-serif\">"
                                      "<h3>%1</h3><p>%2</p></body></html>")
                           .arg(platform::ToQString(StrHeading).toHtmlEscaped(), platform::ToQString(StrLine).toHtmlEscaped());
  m_bShowingError = true;
  ++page->m_iOwnContent;
  WakeForLoad();
  page->setHtml(html, QUrl(QStringLiteral("about:blank")));
}

void CWebBrowser::ShowError(const CString& StrUrl, const CString& StrWhy)
{
  m_StrLastError = StrWhy + L": " + StrUrl;
  ShowOwnPage(StrWhy, StrUrl);
  Notify(KNotifyError);
}

void CWebBrowser::ShowMessage(const CString& StrText)
{
  m_StrLastError.Empty();
  ShowOwnPage(StrText, CString());
}

BOOL CWebBrowser::Navigate(const CString& StrUrl)
{
  if (!m_pView) return FALSE;
  CString url = StrUrl;
  url.Trim();
  m_StrRequested = url;
  m_bLoading = true;
  WakeForLoad();  // a frozen page loads nothing
  if (url.IsEmpty()) {
    m_bShowingError = false;
    m_StrLastError.Empty();
    m_pView->setUrl(QUrl(QStringLiteral("about:blank")));
    return TRUE;
  }
  if (!IsAllowedAddress(url)) {
    ShowError(url, L"只能打开 http 或 https 网页");  // its own page loads in turn
    return FALSE;
  }
  m_bShowingError = false;
  m_StrLastError.Empty();
  m_pView->setUrl(QUrl(platform::ToQString(url), QUrl::StrictMode));
  return TRUE;
}

void CWebBrowser::GoBack()
{
  if (!m_pView) return;
  WakeForLoad();
  m_pView->back();
}

void CWebBrowser::GoForward()
{
  if (!m_pView) return;
  WakeForLoad();
  m_pView->forward();
}

void CWebBrowser::Refresh()
{
  if (!m_pView) return;
  WakeForLoad();
  m_pView->reload();
}

void CWebBrowser::WakeForLoad()
{
  QWebEnginePage* page = m_pView ? m_pView->page() : nullptr;
  if (page && page->lifecycleState() != QWebEnginePage::LifecycleState::Active)
    page->setLifecycleState(QWebEnginePage::LifecycleState::Active);
}

CString CWebBrowser::GetLocationURL() const
{
  if (!m_pView || m_bShowingError) return CString();
  const QUrl url = m_pView->url();
  return IsWebScheme(url) ? platform::FromQString(url.toString()) : CString();
}

void CWebBrowser::OnLoadFinished(E_LoadEnd end, int iHttpStatus)
{
  ++m_iLoads;
  m_bLoading = false;
  FollowShown();
  if (end == EL_Shown && iHttpStatus != 0) {
    m_StrLastError = CString::Formatted(L"网页无法显示 (HTTP %d): ", iHttpStatus) +
                     platform::FromQString(m_pView ? m_pView->url().toString() : QString());
    Notify(KNotifyError);
  } else if (end == EL_Failed && !m_bShowingError) {
    const QUrl url = m_pView ? m_pView->url() : QUrl();
    ShowError(url.isEmpty() ? m_StrRequested : platform::FromQString(url.toString()), L"网页无法显示");
  }
  Notify(KNotifyLoaded);
}

void CWebBrowser::OnEngineGone()
{
  m_bEngineFailed = true;
  m_StrLastError = L"网页引擎无法启动";
  if (!m_pFailure && GetWidget()) {
    m_pFailure = new QLabel(QStringLiteral("网页引擎无法启动, 无法显示网页。"), GetWidget());
    m_pFailure->setAlignment(Qt::AlignCenter);
    m_pFailure->setAutoFillBackground(true);
  }
  if (m_pFailure) {
    CRect client;
    GetClientRect(&client);
    m_pFailure->setGeometry(0, 0, client.Width(), client.Height());
    m_pFailure->show();
    m_pFailure->raise();
  }
  Notify(KNotifyError);
}

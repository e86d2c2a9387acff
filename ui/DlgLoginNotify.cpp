#include "ui/DlgLoginNotify.h"

#include <tinyxml.h>

#include <QApplication>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>

#include <cstdlib>
#include <string>

#include "app/TavrinApp.h"
#include "common/CommonUtil.h"
#include "common/Language.h"
#include "common/PathTable.h"
#include "common/XmlEnvelope.h"
#include "hub/ViewData.h"
#include "platform/core/CodePage.h"
#include "platform/gui/QtBridge.h"
#include "ui/AttachControl.h"

namespace {

const wchar_t* const kFileName = L"user_notifications.xml";
const long long kNoticeDaySeconds = 86400;

bool DefaultOpen(const CString& url)
{
  // The address goes on as it stands (already percent-encoded where needed); the wait cursor covers the time the
  // desktop takes to start its handler.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool opened = QDesktopServices::openUrl(QUrl(platform::ToQString(url), QUrl::StrictMode));
  QApplication::restoreOverrideCursor();
  return opened;
}

CDlgLoginNotify::LinkOpener& Opener()
{
  static CDlgLoginNotify::LinkOpener opener = DefaultOpen;
  return opener;
}

// The one notice. A plain pointer: it is still valid while the application object ends, after function statics
// may have gone.
CDlgLoginNotify* g_pLoginNotify = nullptr;

std::string Utf8(const CString& text) { return platform::WideToUtf8(std::wstring(text.GetString())); }

CString UserFilePath()
{
  const CString folder = GetUserConfigPath();
  return CreateDirectoryPath(folder) ? folder + kFileName : CString(kFileName);
}

// Plain text as HTML with the web addresses in it made links: http and https addresses and "www." names (which
// become http addresses). Other schemes stay plain text. Whether a link opens is decided again at the click.
QString LinkifiedHtml(const QString& text)
{
  static const QRegularExpression address(
      QStringLiteral("(?<![A-Za-z0-9])(?:https?://|www\\.)[A-Za-z0-9\\-._~:/?#\\[\\]@!$&*+,;=%()]+"),
      QRegularExpression::CaseInsensitiveOption);
  QString html;
  qsizetype done = 0;
  auto plain = [&html](const QString& part) { html += part.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")); };
  for (auto it = address.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    QString link = m.captured(0);
    // Punctuation that ends a sentence is not part of the address.
    while (!link.isEmpty() && QStringLiteral(".,;:!?)").contains(link.back())) link.chop(1);
    if (link.isEmpty()) continue;
    plain(text.mid(done, m.capturedStart(0) - done));
    const QString href = link.startsWith(QStringLiteral("www."), Qt::CaseInsensitive) ? QStringLiteral("http://") + link : link;
    html += QStringLiteral("<a href=\"%1\">%2</a>").arg(href.toHtmlEscaped(), link.toHtmlEscaped());
    done = m.capturedStart(0) + link.size();
  }
  plain(text.mid(done));
  return html;
}

}  // namespace

CDlgLoginNotify::CDlgLoginNotify() : CDlgLoginNotify(UserFilePath()) {}

CDlgLoginNotify::CDlgLoginNotify(const CString& filePath) : CDialogEx(IDD, nullptr), m_StrFilePath(filePath)
{
  SetInitialSize(620, 420);
  SetBlueStaticText(false);
}

CDlgLoginNotify::~CDlgLoginNotify()
{
  if (m_hWnd) DestroyWindow();
}

CDlgLoginNotify::LinkOpener CDlgLoginNotify::SetLinkOpener(LinkOpener opener)
{
  LinkOpener previous = Opener();
  Opener() = opener ? std::move(opener) : LinkOpener(DefaultOpen);
  return previous;
}

time_t CDlgLoginNotify::Now() const { return m_Clock ? m_Clock() : std::time(nullptr); }

bool CDlgLoginNotify::OnLinkClicked(const CString& url)
{
  if (!CViewData::IsOpenableLink(url)) return false;
  return Opener()(url);
}

CString CDlgLoginNotify::BuildNoticeHtml(const CString& title, const CString& text)
{
  // The title bold, 16 points, black; the text under it. Both are the server's plain text: nothing in them is
  // taken as markup.
  QString html = QStringLiteral("<div style=\"margin-left:20px; margin-right:20px;\">");
  if (!title.IsEmpty())
    html += QStringLiteral("<p style=\"font-size:16pt; font-weight:bold; color:#000000;\">%1</p>")
                .arg(platform::ToQString(title).toHtmlEscaped());
  html += QStringLiteral("<p style=\"font-size:11pt; color:#000000;\">%1</p></div>").arg(LinkifiedHtml(platform::ToQString(text)));
  return platform::FromQString(html);
}

BOOL CDlgLoginNotify::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  m_aControls.clear();
  SetWindowText(L"系统消息:");
  QWidget* parent = GetWidget();
  auto* view = AttachControl(m_aControls, new QTextBrowser(parent), IDC_RICHTEXT, QRect(10, 10, 600, 356));
  view->setReadOnly(true);
  // Links never navigate the view nor reach the desktop on their own: every click goes through the link rule.
  view->setOpenLinks(false);
  view->setOpenExternalLinks(false);
  view->setStyleSheet(QStringLiteral("QTextBrowser { background: #ffffff; color: #000000; }"));
  QObject::connect(view, &QTextBrowser::anchorClicked,
                   [this](const QUrl& url) { OnLinkClicked(platform::FromQString(url.toString(QUrl::FullyEncoded))); });
  m_NotToday.Create(L"今日不再提示", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(12, 380, 212, 406), this,
                    IDC_NOT_TODAY);
  m_NotToday.SetCheck(BST_CHECKED);
  m_bDoNotRemindToday = 1;
  m_Close.Create(L"关闭", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(520, 378, 610, 408), this, IDC_CLOSE);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  return TRUE;
}

BOOL CDlgLoginNotify::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (LOWORD(wParam) == IDC_NOT_TODAY && HIWORD(wParam) == BN_CLICKED) {
    m_bDoNotRemindToday = m_NotToday.GetCheck() == BST_CHECKED ? 1 : 0;
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgLoginNotify::OnOK() { CloseNotice(); }

void CDlgLoginNotify::OnCancel() { CloseNotice(); }

void CDlgLoginNotify::CloseNotice()
{
  SaveSuppression();
  if (m_hWnd) {
    ShowWindow(SW_HIDE);
    DestroyWindow();
  }
  m_aControls.clear();
  m_StrTitle.Empty();
  m_StrText.Empty();
}

void CDlgLoginNotify::ShowNotice(const CString& title, const CString& text, int force)
{
  m_StrTitle = title;
  m_StrText = text;
  if (!force && IsSuppressed()) return;
  if (!m_hWnd && !Create(IDD, nullptr)) return;
  FillFromTemplate();
  CenterWindow();
  ShowWindow(SW_SHOW);
  UpdateWindow();
  BringWindowToTop();
  CTavrinApp* app = AfxGetTavrinApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  if (main && main->GetWidget() && !main->GetWidget()->isActiveWindow()) main->GetWidget()->activateWindow();
  // The notice stays above the main window and takes the keyboard.
  BringWindowToTop();
  SetFocus();
}

void CDlgLoginNotify::FillFromTemplate()
{
  // The notice is laid out here rather than from the rich-text template files of the configuration folder.
  CWnd* viewWnd = GetDlgItem(IDC_RICHTEXT);
  if (auto* view = viewWnd ? qobject_cast<QTextBrowser*>(viewWnd->GetWidget()) : nullptr) {
    view->setHtml(platform::ToQString(BuildNoticeHtml(m_StrTitle, m_StrText)));
    view->moveCursor(QTextCursor::Start);
  }
  if (m_NotToday.m_hWnd) {
    m_NotToday.ShowWindow(SW_SHOW);
    m_NotToday.SetCheck(BST_CHECKED);
  }
  m_bDoNotRemindToday = 1;
}

int CDlgLoginNotify::IsSuppressed()
{
  if (m_StrTitle.IsEmpty() && m_StrText.IsEmpty()) return 1;
  TiXmlDocument doc;
  const TiXmlElement* found = FindOrAddNotification(doc, 0, 0);
  const char* show = found ? found->Attribute("isShow") : nullptr;
  return show && std::atoi(show) == 0 ? 1 : 0;
}

TiXmlElement* CDlgLoginNotify::LoadNotificationRoot(TiXmlDocument& doc)
{
  if (!LoadXmlFileW(doc, m_StrFilePath)) doc.Clear();
  doc.ClearError();
  TiXmlElement* root = doc.FirstChildElement(GetXmlRootName());
  if (root) return root;
  doc.Clear();
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
  auto* fresh = new TiXmlElement(GetXmlRootName());
  fresh->SetAttribute(GetXmlAttrVersion(), "1.0");
  fresh->SetAttribute(GetXmlAttrApp(), GetXmlAppName());
  fresh->SetAttribute(GetXmlAttrData(), "notification");
  doc.LinkEndChild(fresh);
  return fresh;
}

TiXmlElement* CDlgLoginNotify::FindOrAddNotification(TiXmlDocument& doc, int add, int hidden)
{
  TiXmlElement* root = doc.FirstChildElement(GetXmlRootName());
  if (!root) root = LoadNotificationRoot(doc);
  const std::string title = Utf8(m_StrTitle);
  const std::string text = Utf8(m_StrText);
  const long long now = (long long)Now();
  auto makeNotification = [&] {
    auto* element = new TiXmlElement("notification");
    element->SetAttribute("isShow", hidden ? "0" : "1");
    element->SetAttribute("title", title.c_str());
    if (!text.empty()) element->LinkEndChild(new TiXmlText(text.c_str()));
    return element;
  };

  TiXmlElement* day = root->FirstChildElement("time");
  while (day) {
    TiXmlElement* next = day->NextSiblingElement("time");
    const char* stamp = day->Attribute("time");
    if (!stamp) {
      day = next;
      continue;
    }
    if (std::atoll(stamp) / kNoticeDaySeconds != now / kNoticeDaySeconds) {
      root->RemoveChild(day);
      day = next;
      continue;
    }
    for (TiXmlElement* n = day->FirstChildElement("notification"); n; n = n->NextSiblingElement("notification")) {
      const char* t = n->Attribute("title");
      // A notice without text is recorded as an element without text, and found again as such.
      const char* body = n->GetText();
      if (t && title == t && text == (body ? body : "")) return n;
    }
    if (!add) return nullptr;
    return day->LinkEndChild(makeNotification())->ToElement();
  }
  if (!add) return nullptr;
  auto* fresh = new TiXmlElement("time");
  fresh->SetAttribute("time", std::to_string(now).c_str());
  root->LinkEndChild(fresh);
  return fresh->LinkEndChild(makeNotification())->ToElement();
}

void CDlgLoginNotify::SaveSuppression()
{
  if (!m_bDoNotRemindToday) return;
  TiXmlDocument doc;
  TiXmlElement* element = FindOrAddNotification(doc, 1, 1);
  if (!element) return;
  element->SetAttribute("isShow", "0");
  // The folder may have gone since the notice was made (or the working folder changed).
  CreateDirectoryPath(m_StrFilePath);
  SaveXmlFileW(doc, m_StrFilePath);
}

void ShowLoginNotify(const CString& title, const CString& text, int force)
{
  if (!g_pLoginNotify) g_pLoginNotify = new CDlgLoginNotify();
  g_pLoginNotify->ShowNotice(title, text, force);
}

CDlgLoginNotify* GetLoginNotify() { return g_pLoginNotify; }

void DestroyLoginNotify()
{
  delete g_pLoginNotify;
  g_pLoginNotify = nullptr;
}

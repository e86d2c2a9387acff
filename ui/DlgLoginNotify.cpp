#include "ui/DlgLoginNotify.h"

#include <tinyxml.h>

#include <QApplication>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QUrl>

#include <cstdlib>
#include <string>

#include "common/CommonUtil.h"
#include "common/DamagedFile.h"
#include "common/Language.h"
#include "common/PathTable.h"
#include "common/XmlEnvelope.h"
#include "hub/ViewData.h"
#include "platform/core/CodePage.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/WinApp.h"
#include "ui/NoticeTemplate.h"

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
  // Only web links go to the desktop: the text comes from the server, and a file or program link opened with
  // the shell would run what the server named (input handled unsafely).
  if (!CViewData::IsOpenableLink(url)) return false;
  return Opener()(url);
}

BOOL CDlgLoginNotify::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"系统消息:");
  // Links never reach the desktop on their own: every click goes through the link rule (OnNotify).
  m_RichEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                    CRect(10, 10, 610, 366), this, IDC_RICHTEXT);
  m_RichEdit.SetBackgroundColor(FALSE, RGB(255, 255, 255));
  m_RichEdit.SetEventMask(m_RichEdit.GetEventMask() | ENM_LINK | ENM_MOUSEEVENTS | ENM_KEYEVENTS | ENM_SCROLLEVENTS);
  m_RichEdit.SendMessage(EM_AUTOURLDETECT, TRUE, 0);
  m_NotToday.Create(L"今日不再提示", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(12, 380, 212, 406), this,
                    IDC_NOT_TODAY);
  m_NotToday.SetCheck(BST_CHECKED);
  m_bDoNotRemindToday = 1;
  m_Close.Create(L"关闭", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(520, 378, 610, 408), this, IDC_CLOSE);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  return TRUE;
}

BOOL CDlgLoginNotify::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_RICHTEXT && header->code == EN_LINK) {
    CString url;
    if (!ReadNoticeLink(m_RichEdit, IDC_RICHTEXT, lParam, url)) return FALSE;
    OnLinkClicked(url);
    if (pResult) *pResult = 1;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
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
  CWnd* main = AfxGetMainWnd();
  if (main && main->GetWidget() && !main->GetWidget()->isActiveWindow()) main->GetWidget()->activateWindow();
  // The notice stays above the main window and takes the keyboard.
  BringWindowToTop();
  SetFocus();
}

void CDlgLoginNotify::FillFromTemplate()
{
  if (m_RichEdit.m_hWnd) {
    const CString path = m_iTemplateLanguage >= 0 ? GetNotifyTemplatePathFor(m_iTemplateLanguage) : GetNotifyTemplatePath();
    T_NoticeFill fill;
    FillNoticeFromTemplate(m_RichEdit, path, m_StrTitle, m_StrText, &fill);
    m_TitleRange = fill.m_TitleRange;
    // The text keeps 20 pixels from either side.
    if (auto* edit = qobject_cast<QTextEdit*>(m_RichEdit.GetWidget())) {
      QTextFrameFormat frame = edit->document()->rootFrame()->frameFormat();
      frame.setLeftMargin(20);
      frame.setRightMargin(20);
      edit->document()->rootFrame()->setFrameFormat(frame);
    }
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
  // A file that does not read is kept aside (the user told): written over with today's notice alone, it would
  // be lost.
  KeepUnparsableXmlFileAside(m_StrFilePath);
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
      // A notice without text is recorded as an element without text, and found again as such (else 今日不再提示
      // would be ticked in vain: shown again at every login, a record added at each close).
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

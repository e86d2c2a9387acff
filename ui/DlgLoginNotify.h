#pragma once
// CDlgLoginNotify: the modeless notice "系统消息:" that shows the message the authentication service sent with
// its login reply (a title and a text) once the main frame is up. The message is laid out from the rich-text
// template of the configuration folder ("notifyfiletemp_zh.rtf" under the traditional Chinese UI, else
// "notifyfiletemp_ch.rtf"; NoticeTemplate.h): its "title" becomes the title (bold, 16 points), its "context" the
// text; without a usable template a line with the title over the text. Web addresses in it become links. A link opens only when it is an http or https
// address with a host (CViewData::IsOpenableLink); file:, javascript:, ftp:, program paths and anything else are
// ignored, whatever the server sent. The opener is replaceable (SetLinkOpener) so tests see what would open.
//
// The check box "今日不再提示" is ticked whenever a notice is filled; closing the notice with it ticked records the
// notice for the current UTC day in "user_notifications.xml" of the user's configuration folder, and the same
// title and text are then not shown again that day:
//
//   <?xml version="1.0" encoding="utf-8" standalone="yes" ?>
//   <XMLDATA version="1.0" app="tavrin" data="notification">
//     <time time="<seconds since 1970 when the day's element was made>">
//       <notification isShow="0" title="<title>">text</notification>
//     </time>
//   </XMLDATA>
//
// One process-wide instance (ShowLoginNotify creates it at its first call, after the login, so the user's folder
// is known; DestroyLoginNotify ends it). The window is created for each notice and destroyed when it closes.
//
// Runs on the UI thread.

#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "controls/DialogEx.h"
#include "controls/OleRichEditCtrl.h"
#include "platform/gui/Button.h"
#include "platform/core/String.h"

class TiXmlDocument;
class TiXmlElement;

class CDlgLoginNotify : public CDialogEx
{
public:
  enum
  {
    IDD = 452,
    IDC_RICHTEXT = 1161,
    IDC_NOT_TODAY = 1114,
    IDC_CLOSE = 1,  // IDOK
  };

  // Opens an address; true when it was handed on.
  using LinkOpener = std::function<bool(const CString& url)>;
  // Seconds since 1970-01-01 00:00 UTC.
  using Clock = std::function<time_t()>;

  // The notice of the logged-in user: its file lies in the user's configuration folder (created here); when the
  // folder cannot be created, the bare file name (the working directory).
  CDlgLoginNotify();
  // A notice whose records are kept in the file given.
  explicit CDlgLoginNotify(const CString& filePath);
  ~CDlgLoginNotify() override;

  // Shows title and text; unless forced, nothing is shown when both are empty or the user asked not to be
  // reminded of this notice today.
  void ShowNotice(const CString& title, const CString& text, int force);
  // 1 when title and text are both empty, or today's record of this notice says not to show it; else 0.
  int IsSuppressed();

  // The link rule: opens the address through the opener when it is an http or https address; true when opened.
  bool OnLinkClicked(const CString& url);

  // The opener links go to (default: the desktop's handler of the address). Returns the previous one; an empty
  // opener restores the default.
  static LinkOpener SetLinkOpener(LinkOpener opener);
  void SetClock(Clock clock) { m_Clock = std::move(clock); }
  // The language whose template is used (default -1: the UI's).
  void SetTemplateLanguage(int languageId) { m_iTemplateLanguage = languageId; }
  COleRichEditCtrl& GetRichEdit() { return m_RichEdit; }
  // Where the title went in the last fill ((-1, -1) without).
  const CHARRANGE& GetTitleRange() const { return m_TitleRange; }

  const CString& GetTitle() const { return m_StrTitle; }
  const CString& GetText() const { return m_StrText; }
  const CString& GetFilePath() const { return m_StrFilePath; }
  int GetDoNotRemindToday() const { return m_bDoNotRemindToday; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnOK() override;
  void OnCancel() override;

  // The record of today with this notice's title and text, loading the file into the document when it has no
  // root yet. Records of other days met on the way are removed from the document. With add, a missing record
  // is appended (isShow "0" when hidden, else "1"). Null when there is none.
  TiXmlElement* FindOrAddNotification(TiXmlDocument& doc, int add, int hidden);
  // Loads the file; a missing or broken file gives a document with the declaration and an empty root.
  TiXmlElement* LoadNotificationRoot(TiXmlDocument& doc);
  // On close: with the box ticked, records this notice as not to be shown again today and saves the file.
  void SaveSuppression();

private:
  // Lays the title and text into the template, and ticks the check box again.
  void FillFromTemplate();
  // Saves what the box asks for, hides and destroys the window; title and text are emptied.
  void CloseNotice();
  time_t Now() const;

  CString m_StrTitle;
  CString m_StrText;
  int m_bDoNotRemindToday = 1;
  CString m_StrFilePath;
  Clock m_Clock;
  int m_iTemplateLanguage = -1;
  CHARRANGE m_TitleRange{-1, -1};
  // The message: read-only, web addresses as links whose clicks go through the link rule.
  COleRichEditCtrl m_RichEdit;
  CButton m_NotToday;
  CButton m_Close;
};

// Shows a notice through the one instance, creating it at the first call. The main frame passes force 0.
void ShowLoginNotify(const CString& title, const CString& text, int force);
// The one instance, null before the first ShowLoginNotify (or after DestroyLoginNotify).
CDlgLoginNotify* GetLoginNotify();
// Ends the one instance and its window (at program exit).
void DestroyLoginNotify();

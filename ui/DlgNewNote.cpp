/*
 * Edits a copy of one diary entry held in m_Note. The caller fills m_Note after construction and
 * before DoModal; OnInitDialog spreads it over the controls, and OnOK checks the input and writes
 * it back. A failed check leaves m_Note as it was and the dialog open. Times are stored in UTC and
 * converted to the market's clock for the date picker, then back.
 */
#include "ui/DlgNewNote.h"

#include "common/Language.h"
#include "common/UtilTool.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "model/MarketTime.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "platform/core/Time.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WinApp.h"

CDlgNewNote::CDlgNewNote(CWnd* pParent, CMerchManager* merchs) : CDialogEx(IDD, pParent), m_pMerchs(merchs)
{
  ResetNoteInfo(m_Note);
  // The font is set before MapDialogRect because dialog units are measured by it; the other order
  // could give a wrong window size.
  SetDialogFont(L"宋体", 10);
  CRect rc(0, 0, 287, 222);
  MapDialogRect(&rc);
  SetInitialSize(rc.Width(), rc.Height());
}

CDlgNewNote::~CDlgNewNote()
{
  // The window goes while the control members still exist.
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgNewNote::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  const DWORD child = WS_CHILD | WS_VISIBLE;
  // Turns dialog units into pixels, so the positions below follow the font.
  auto du = [this](int l, int t, int r, int b) {
    CRect rc(l, t, r, b);
    MapDialogRect(&rc);
    return rc;
  };
  m_TitleLabel.Create(L"标题", child | SS_CENTERIMAGE, du(7, 7, 40, 19), this, IDC_TITLE_LABEL);
  m_Title.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, du(44, 7, 280, 19), this, IDC_TITLE);
  m_WeatherLabel.Create(L"天气情况:", child | SS_CENTERIMAGE, du(7, 25, 44, 37), this, IDC_WEATHER_LABEL);
  static const wchar_t* const KWeatherTexts[4] = {L"晴", L"阴", L"雨", L"雪"};
  for (int i = 0; i < 4; ++i) {
    // Only the first button opens the group and is a tab stop. The four form one group, in which
    // checking one clears the others.
    const DWORD group = i == 0 ? (WS_GROUP | WS_TABSTOP) : 0;
    // The ids run on from IDC_SUNNY in the order of the weather values, so snow, value 3, gets
    // 1344 and spans x 124 to 148.
    m_Weather[i].Create(KWeatherTexts[i], child | group | BS_AUTORADIOBUTTON, du(46 + i * 26, 25, 70 + i * 26, 37),
                        this, IDC_SUNNY + i);
  }
  m_DateLabel.Create(L"更改日期:", child | SS_CENTERIMAGE, du(164, 25, 204, 37), this, IDC_DATE_LABEL);
  m_Date.Create(child | WS_TABSTOP | DTS_RIGHTALIGN | DTS_SHORTDATEFORMAT, du(206, 24, 280, 38), this, IDC_DATE);
  m_Content.Create(child | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                   du(7, 43, 280, 196), this, IDC_CONTENT);
  m_Ok.Create(L"确定", child | WS_TABSTOP | BS_DEFPUSHBUTTON, du(168, 202, 220, 216), this, IDOK);
  m_Cancel.Create(L"取消", child | WS_TABSTOP | BS_PUSHBUTTON, du(228, 202, 280, 216), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  m_Title.SetWindowText(m_Note.m_StrTitle);
  m_Content.SetWindowText(m_Note.m_StrContent);
  // A stored value outside 0 to 3 shows as the first choice, so one button is always checked.
  const int weather = (m_Note.m_iWeather >= 0 && m_Note.m_iWeather <= 3) ? m_Note.m_iWeather : 0;
  for (int i = 0; i < 4; ++i) m_Weather[i].SetCheck(i == weather ? BST_CHECKED : BST_UNCHECKED);
  // The entry's UTC stamp is picked on the market's clock.
  m_Date.SetTime(PickerTimeOf(MarketTimeOfUtc(m_Note.m_Time.GetTime())));

  // An id of 0 marks an entry that has not been stored yet.
  CString caption = m_Note.m_uiId != 0 ? GetLanguageText(L"DlgNewNote_141_0", L"编辑投资日记")
                                       : GetLanguageText(L"DlgNewNote_145_0", L"撰写投资日记");
  const CString& code = m_Note.m_MerchKey.m_StrCode;
  if (!code.IsEmpty()) {
    CMerchManager* merchs = m_pMerchs;
    if (!merchs) {
      CViewData* hub = CIoViewBase::GetDocumentViewData();
      merchs = hub ? &hub->m_MerchManager : nullptr;
    }
    // With a manager the caption gains "[name-code]", or just "[code]" for an unknown code.
    // Without one it stays plain.
    if (merchs) {
      CMerch* merch = nullptr;
      CString text;
      if (merchs->FindMerch(code, m_Note.m_MerchKey.m_iMarketId, merch) && merch)
        text.Format(L"%s [%s-%s]", caption.GetString(), CUtilTool::GetMerchName(merch, 0).GetString(),
                    code.GetString());
      else
        text.Format(L"%s [%s]", caption.GetString(), code.GetString());
      caption = text;
    }
  }
  SetWindowText(caption);
  return TRUE;
}

// Leaves the dialog open with the whole text of the faulty field selected, so that typing replaces
// it.
void CDlgNewNote::Warn(const CString& StrText, CWnd& control)
{
  MessageBox(StrText, nullptr, MB_OK | MB_ICONWARNING);
  control.SetFocus();
  if (&control == &m_Title)
    m_Title.SetSel(0, -1);
  else
    m_Content.SetSel(0, -1);
}

// Runs all checks before it touches m_Note. The content may be empty, the title may not.
void CDlgNewNote::OnOK()
{
  CString title;
  m_Title.GetWindowText(title);
  CString content;
  m_Content.GetWindowText(content);
  // Lengths in characters as the user sees them (a character beyond the basic plane is one).
  const int titleLength = title.GetLength();
  const int contentLength = content.GetLength();
  CString text;
  // 63 characters pass and 64 do not; the message names the limit first and then the length
  // entered.
  if (titleLength > KMaxTitle) {
    text.Format(GetLanguageText(L"DlgNewNote_79_0", L"标题不能超出 %d 个字符，您输入了 %d 字符").GetString(), KMaxTitle,
                titleLength);
    Warn(text, m_Title);
    return;
  }
  if (title.IsEmpty()) {
    Warn(GetLanguageText(L"DlgNewNote_86_0", L"标题不能为空"), m_Title);
    return;
  }
  if (contentLength > KMaxContent) {
    text.Format(GetLanguageText(L"DlgNewNote_94_0", L"内容不能超出 %d 个字符，您输入了 %d 字符").GetString(),
                KMaxContent, contentLength);
    Warn(text, m_Content);
    return;
  }
  // Falls back to the first weather when no button is checked.
  m_Note.m_iWeather = 0;
  for (int i = 0; i < 4; ++i)
    if (m_Weather[i].GetCheck() == BST_CHECKED) m_Note.m_iWeather = i;
  CTime date;
  // Without a valid date in the picker the entry keeps its earlier stamp.
  if (m_Date.GetTime(date) == GDT_VALID) m_Note.m_Time = CGmtTime(UtcOfMarketTime(MarketTimeOfPicker(date)));
  m_Note.m_StrTitle = title;
  m_Note.m_StrContent = content;
  EndDialog(IDOK);
}

int EditUserNote(T_UserNoteInfo& note)
{
  CDlgNewNote dialog(AfxGetMainWnd());
  // The whole entry goes in and comes back, so fields the dialog does not edit, such as the id and
  // the merch key, keep their values.
  dialog.m_Note = note;
  if (dialog.DoModal() != IDOK) return 0;
  note = dialog.m_Note;
  return 1;
}

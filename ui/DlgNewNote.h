#pragma once
// CDlgNewNote: writes a new investment-diary entry or edits one (title, the day's weather, date, text). It only
// edits a copy; the caller stores the entry in the diary (CUserNoteMap). EditUserNote runs it modally.
//
// UI thread.

#include "controls/DialogEx.h"
#include "features/userdata/UserNoteMap.h"
#include "platform/gui/Button.h"
#include "platform/gui/DateTimeCtrl.h"
#include "platform/gui/Edit.h"
#include "platform/gui/RichEditCtrl.h"
#include "platform/gui/Static.h"

class CMerchManager;

class CDlgNewNote : public CDialogEx
{
public:
  enum
  {
    IDD = 509,
    IDC_CONTENT = 1161,
    IDC_TITLE_LABEL = 1339,
    IDC_TITLE = 1340,
    IDC_SUNNY = 1341,  // 1341 + weather, 0..3
    IDC_CLOUDY = 1342,
    IDC_RAIN = 1343,
    IDC_SNOW = 1344,
    IDC_DATE = 1346,
    IDC_WEATHER_LABEL = 1575,
    IDC_DATE_LABEL = 1576,
  };
  static constexpr int KMaxTitle = 63;
  static constexpr int KMaxContent = 8191;

  // merchs: where the caption looks the entry's code up; null: the document's.
  explicit CDlgNewNote(CWnd* pParent = nullptr, CMerchManager* merchs = nullptr);
  ~CDlgNewNote() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  T_UserNoteInfo m_Note;

  CEdit m_Title;
  CRichEditCtrl m_Content;
  CDateTimeCtrl m_Date;
  CButton m_Weather[4];

private:
  void Warn(const CString& StrText, CWnd& control);

  CMerchManager* m_pMerchs;
  CStatic m_TitleLabel;
  CStatic m_WeatherLabel;
  CStatic m_DateLabel;
  CButton m_Ok;
  CButton m_Cancel;
};

// Opens the dialog on a copy of the entry (parent: the main window). OK: the entry takes the dialog's values, 1;
// otherwise 0 and the entry is unchanged.
int EditUserNote(T_UserNoteInfo& note);

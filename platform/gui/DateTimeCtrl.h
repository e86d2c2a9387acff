#pragma once
// CDateTimeCtrl: a date or time picker over QDateEdit / QTimeEdit. DTS_TIMEFORMAT makes a time picker, any other
// style a date picker: "yyyy-MM-dd", or "yyyy年M月d日" with DTS_LONGDATEFORMAT; its calendar pops up below the field
// unless DTS_UPDOWN asks for arrows. DTS_RIGHTALIGN right-aligns the value in the field. DTS_SHOWNONE adds a check
// box before the field: cleared, the picker holds no value (GetTime answers GDT_NONE) and its field is disabled. A
// change of the value or of the box by the user sends DTN_DATETIMECHANGE (an NMDATETIMECHANGE) to the parent;
// SetTime and SetChecked send nothing. Times are local times.
//
// Runs on the UI thread.

#include "platform/core/Time.h"
#include "platform/gui/ControlWnd.h"

#define DTS_SHORTDATEFORMAT 0x0000L
#define DTS_UPDOWN 0x0001L
#define DTS_SHOWNONE 0x0002L
#define DTS_LONGDATEFORMAT 0x0004L
#define DTS_TIMEFORMAT 0x0009L
#define DTS_RIGHTALIGN 0x0020L

#define DTN_FIRST ((UINT)-740)
#define DTN_DATETIMECHANGE ((UINT)-759)

#define GDT_ERROR (-1)
#define GDT_VALID 0
#define GDT_NONE 1

struct NMDATETIMECHANGE
{
  NMHDR nmhdr;
  DWORD dwFlags = GDT_VALID;
  SYSTEMTIME st;
};

class QCheckBox;
class QDateTimeEdit;

class CDateTimeCtrl : public CControlWnd
{
public:
  CDateTimeCtrl() = default;
  ~CDateTimeCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // GDT_VALID with the value, or GDT_NONE while the check box is cleared.
  DWORD GetTime(CTime& timeDest) const;
  DWORD GetTime(SYSTEMTIME* pTimeDest) const;
  // A value (and the box checked), or nullptr to clear the box (DTS_SHOWNONE only). A date that does not exist
  // (30 February, month 13) is refused and changes nothing.
  BOOL SetTime(const CTime* pTimeNew);
  BOOL SetTime(const CTime& timeNew) { return SetTime(&timeNew); }
  BOOL SetTime(const SYSTEMTIME* pTimeNew);
  // Whether the box is checked (always TRUE without DTS_SHOWNONE).
  BOOL IsChecked() const;
  void SetChecked(BOOL bChecked);
  BOOL IsTimePicker() const { return (m_dwPickerStyle & DTS_TIMEFORMAT) == DTS_TIMEFORMAT; }

  // The value as the field shows it.
  CString GetDateText() const;

  // For tests and the dialogs: the Qt field.
  QDateTimeEdit* GetEditor() const { return m_pEditor; }

private:
  void SendChange();

  DWORD m_dwPickerStyle = 0;
  QCheckBox* m_pCheck = nullptr;
  QDateTimeEdit* m_pEditor = nullptr;
  bool m_bQuiet = false;
};

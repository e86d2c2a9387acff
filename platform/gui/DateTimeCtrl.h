#pragma once
// CDateTimeCtrl: a date picker over QDateEdit with its calendar pop-up (ControlWnd.h). DTS_SHORTDATEFORMAT
// (the default) shows "yyyy-MM-dd", DTS_LONGDATEFORMAT "yyyy年M月d日"; DTS_RIGHTALIGN right-aligns the date in the
// field (the calendar opens below it); DTS_UPDOWN shows arrows instead of the calendar. The control keeps a whole time: the date is what the user picks, the time of day is that
// of the last SetTime (midnight at first). Every change of the date by the user or by SetTime notifies the parent
// with DTN_DATETIMECHANGE (WM_NOTIFY, NMDATETIMECHANGE) when the date differs from the one shown before.
//
// Runs on the UI thread.

#include "platform/core/Time.h"
#include "platform/gui/ControlWnd.h"

#define DTS_SHORTDATEFORMAT 0x0000
#define DTS_UPDOWN 0x0001
#define DTS_LONGDATEFORMAT 0x0004
#define DTS_RIGHTALIGN 0x0020
#define GDT_ERROR -1
#define GDT_VALID 0
#define GDT_NONE 1
#define DTN_DATETIMECHANGE (0U - 760U + 1)

struct NMDATETIMECHANGE
{
  NMHDR nmhdr;
  DWORD dwFlags = GDT_VALID;
  SYSTEMTIME st{};
};

class CDateTimeCtrl : public CControlWnd
{
public:
  CDateTimeCtrl() = default;
  ~CDateTimeCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // GDT_VALID with the time shown (the picked date at the kept time of day).
  DWORD GetTime(CTime& timeDest) const;
  DWORD GetTime(SYSTEMTIME* pTimeDest) const;
  // A null time is refused (FALSE); dates outside 1601..9999 too.
  BOOL SetTime(const CTime* pTimeNew);
  BOOL SetTime(const CTime& timeNew) { return SetTime(&timeNew); }
  BOOL SetTime(const SYSTEMTIME* pTimeNew);
  // The displayed text.
  CString GetDateText() const;

private:
  void OnDateChanged();

  SYSTEMTIME m_Time{1970, 1, 4, 1, 0, 0, 0, 0};
  BOOL m_bSetting = FALSE;
};

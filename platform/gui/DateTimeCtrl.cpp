#include "platform/gui/DateTimeCtrl.h"

#include <QDateEdit>

#include "platform/gui/ControlHost.h"
#include "platform/gui/QtBridge.h"

namespace {

QDate DateOfSystemTime(const SYSTEMTIME& st) { return QDate(st.wYear, st.wMonth, st.wDay); }

}  // namespace

CDateTimeCtrl::~CDateTimeCtrl()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
  auto* edit = new platform::ControlHost<QDateEdit>(this, pParentWnd->GetWidget());
  edit->setCalendarPopup(!(dwStyle & DTS_UPDOWN));
  edit->setDisplayFormat((dwStyle & DTS_LONGDATEFORMAT) ? QStringLiteral("yyyy'年'M'月'd'日'") : QStringLiteral("yyyy-MM-dd"));
  edit->setMinimumDate(QDate(1601, 1, 1));
  edit->setMaximumDate(QDate(9999, 12, 31));
  edit->setAlignment((dwStyle & DTS_RIGHTALIGN) ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
  if (!CreateControl(edit, nullptr, dwStyle, 0, rect, pParentWnd, nID)) return FALSE;
  m_bSetting = TRUE;
  edit->setDate(DateOfSystemTime(m_Time));
  m_bSetting = FALSE;
  platform::ConnectControl(this, edit, &QDateEdit::dateChanged, [this](const QDate&) { OnDateChanged(); });
  return TRUE;
}

void CDateTimeCtrl::OnDateChanged()
{
  auto* edit = Widget<QDateEdit>();
  if (!edit) return;
  const QDate date = edit->date();
  if (date == DateOfSystemTime(m_Time)) return;
  m_Time.wYear = (WORD)date.year();
  m_Time.wMonth = (WORD)date.month();
  m_Time.wDay = (WORD)date.day();
  m_Time.wDayOfWeek = (WORD)(date.dayOfWeek() % 7);
  NMDATETIMECHANGE change;
  change.st = m_Time;
  NotifyParent(&change.nmhdr, DTN_DATETIMECHANGE);
}

DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* pTimeDest) const
{
  if (!pTimeDest) return (DWORD)GDT_ERROR;
  *pTimeDest = m_Time;
  return GDT_VALID;
}

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const
{
  timeDest = CTime(m_Time);
  return GDT_VALID;
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* pTimeNew)
{
  if (!pTimeNew) return FALSE;
  const QDate date = DateOfSystemTime(*pTimeNew);
  if (!date.isValid() || date.year() < 1601 || date.year() > 9999) return FALSE;
  const SYSTEMTIME before = m_Time;
  m_Time = *pTimeNew;
  m_Time.wDayOfWeek = (WORD)(date.dayOfWeek() % 7);
  m_Time.wMilliseconds = 0;
  if (auto* edit = Widget<QDateEdit>()) {
    m_bSetting = TRUE;
    edit->setDate(date);
    m_bSetting = FALSE;
  }
  if (date != DateOfSystemTime(before) && m_hWnd) {
    NMDATETIMECHANGE change;
    change.st = m_Time;
    NotifyParent(&change.nmhdr, DTN_DATETIMECHANGE);
  }
  return TRUE;
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew)
{
  if (!pTimeNew) return FALSE;
  SYSTEMTIME st{};
  if (!pTimeNew->GetAsSystemTime(st)) return FALSE;
  return SetTime(&st);
}

CString CDateTimeCtrl::GetDateText() const
{
  auto* edit = Widget<QDateEdit>();
  return edit ? platform::FromQString(edit->text()) : CString();
}
